/*
 * Runs the client side of one pubsub session, over a socket or through an external feed. After
 * connecting, the server's challenge leads to Logon(), and its acceptance to cost queries for the
 * 32 mask bits and the chosen downloads; topic data, costs and values then pass through
 * HandleMessage() to the manager and its topics. In the other direction, links carry pending
 * subscribe and unsubscribe bits, which SendPendingRequests() turns into messages. Links are
 * shared with their topics, so whichever side removes one has to go through ForgetLink(). When a
 * connection is lost, OnStateChange() clears its costs and links and lets the topics look for
 * another supplier.
 */
#include "libdov/pubsub/ps6/Ps6Publisher.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Topic.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/crypto/Crypt.h"

namespace dov {

namespace {

constexpr const char *kPs6PublisherSource = "Shared\\DovCPlusPlus\\PubSub6Client";
constexpr int64_t kHeartbeatAfterSeconds = 30;
constexpr int64_t kRecountSeconds = 16;
constexpr size_t kMaxIdText = 1023;
// Bit 31 is the last one asked about after a logon, so a cost that includes it is taken as the end
// of the round of answers.
constexpr uint32_t kLastBit = 0x80000000u;

// How a counted text read went: read, of length 0 (does not read, which the
// protocol ignores), or past the message or of an unknown width (malformed).
enum class Counted : uint8_t { Ok, Empty, Past };

// The text is preceded by a width byte and a length, lowest byte first: width 0, 1 or 2 means 1, 2
// or 4 length bytes. The bytes 0, 3, 'I', 'B', 'M' give "IBM", and width 1 followed by 0x2C, 0x01
// means 300 characters.
Counted ReadCounted(BinaryMessageReader &reader, std::string &out) {
  uint8_t width = 0;
  if (!reader.ReadByte(width) || width > 2)
    return Counted::Past;
  uint32_t length = 0;
  const int bytes = width == 0 ? 1 : (width == 1 ? 2 : 4);
  for (int i = 0; i < bytes; ++i) {
    uint8_t b = 0;
    if (!reader.ReadByte(b))
      return Counted::Past;
    length |= static_cast<uint32_t>(b) << (8 * i);
  }
  if (length == 0)
    return Counted::Empty;
  // Compared before the resize, so that a length taken from the wire can't allocate more than the
  // message holds. It also means the reads below can't run out.
  if (length > static_cast<uint32_t>(reader.Remaining()))
    return Counted::Past;
  out.resize(length);
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t b = 0;
    reader.ReadByte(b);
    out[i] = static_cast<char>(b);
  }
  return Counted::Ok;
}

// The bytes are overwritten first because clear() only sets the length to zero and leaves the old
// characters in the buffer.
void Wipe(std::string &text) {
  if (!text.empty())
    plat::CryptWipe(text.data(), text.size());
  text.clear();
}

// Types 12-19 carry batches of the single-value types 4-11.
constexpr uint8_t kFirstBatch = 12;
constexpr uint8_t kLastBatch = 19;
// Each batch type is its single type plus 8, in the listed cases too: 13 gives 5 and 18 gives 10.
uint8_t SingleTypeOfBatch(uint8_t type) {
  switch (type) {
  case 17:
    return 9;
  case 18:
    return 10;
  case 19:
    return 11;
  default:
    return static_cast<uint8_t>(type - 8); // 12-16 → 4-8
  }
}
bool IsTextType(uint8_t single) { return single == 9 || single == 10; }

} // namespace

// Adds the characters of date, user and password in turn into eight byte sums that wrap at 256.
// The date has eight digits, so it fills each sum once and the user starts again at the first.
// With date 12152026, user "A" and password "B", the first sum is 0x31 + 0x41 = 0x72 and the
// second 0x32 + 0x42 = 0x74. A missing user or password gives 0, which callers take as no key.
uint64_t MakeTarv6SessionKey(std::string_view user, std::string_view password, const plat::SystemTime &ny) {
  if (user.empty() || password.empty())
    return 0;
  char date[32];
  std::snprintf(date, sizeof date, "%02u%02u%04u", static_cast<unsigned>(ny.wMonth), static_cast<unsigned>(ny.wDay),
                static_cast<unsigned>(ny.wYear));
  uint8_t sums[8] = {};
  size_t position = 0;
  const auto add = [&](std::string_view text) {
    for (char ch : text)
      sums[position++ % 8] += static_cast<uint8_t>(ch);
  };
  add(date);
  add(user);
  add(password);
  uint64_t key = 0;
  // Goes from the last sum to the first, so that the first ends up in the lowest byte of the key.
  for (int i = 7; i >= 0; --i)
    key = (key << 8) | sums[i];
  plat::CryptWipe(sums, sizeof sums);
  return key;
}

namespace ps6wire {

// Subscribe, unsubscribe and cost query share this layout: the type byte, the name with its
// length, then the 32-bit mask. Only the type byte tells them apart.
std::string MakeSubscribe(uint8_t type, std::string_view name, uint32_t bits) {
  std::string message(1, static_cast<char>(type));
  AppendLengthPrefixed(message, name);
  return AppendInt32(message, bits);
}

std::string MakeCostQuery(uint32_t bit) { return MakeSubscribe(kCostQuery, kTarv6AllTopics, bit); }

std::string MakeDownloadRequest(uint32_t code) {
  std::string message(1, static_cast<char>(kDownload));
  return AppendInt32(message, code);
}

} // namespace ps6wire

ps6Publisher::ps6Publisher(ps6Manager *manager, ps6ExternalFeed *feed) : m_manager(manager), m_feed(feed) {
  // Starting from the present keeps the first heartbeat from being due at once.
  m_lastSendTime = NowSeconds();
  m_activeCountTime = m_lastSendTime;
}

ps6Publisher::~ps6Publisher() {
  // Each topic removes its links of this session, which calls ForgetLink.
  std::set<ps6TopicImpl *> topics;
  // The topics are collected first because RemovePublisherLink() changes m_links through
  // ForgetLink(), which would upset a loop over that set. Being a set, it also visits a topic once
  // even if several links lead to it.
  for (ps6PublisherLink *link : m_links)
    if (link->topic)
      topics.insert(link->topic);
  for (ps6TopicImpl *topic : topics)
    topic->RemovePublisherLink(this);
  m_links.clear();
  m_requestQueue.clear();
  WipeSecrets();
}

int64_t ps6Publisher::NowSeconds() const { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

void ps6Publisher::WipeSecrets() {
  Wipe(m_password);
  Wipe(m_passwordCopy);
  Wipe(m_challenge);
}

// With a feed the socket state of this object means nothing, so the feed's state decides. The rest
// of the class should ask here and not GetState().
bool ps6Publisher::IsConnected() const { return m_feed ? m_feed->GetState() == connected : GetState() == connected; }

std::string ps6Publisher::GetName() const {
  if (m_feed)
    return m_feed->GetName();
  const std::string &name = GetCurrentServerName();
  return name.empty() ? m_host : name;
}

int ps6Publisher::GetActiveSubscriptionCount() {
  const int64_t now = NowSeconds();
  // The count may be up to 16 seconds old. A cached zero is not trusted that long and is counted
  // again on each call, so the first active link shows at once.
  if (now - m_activeCountTime >= kRecountSeconds || m_cachedActiveCount == 0) {
    int n = 0;
    for (const ps6PublisherLink *link : m_links)
      if (link->active)
        ++n;
    m_cachedActiveCount = n;
    m_activeCountTime = now;
  }
  return m_cachedActiveCount;
}

void ps6Publisher::SetCredentials(std::string user, std::string password, uint16_t logon_option) {
  WipeSecrets();
  m_user = std::move(user);
  // The copy has to be taken before the move on the next line empties the parameter.
  m_passwordCopy = password;
  m_password = std::move(password);
  m_logonOption = logon_option;
}

void ps6Publisher::SetDataDownloadRequestMask(uint32_t mask) {
  m_downloadMask = mask;
  BugOutLog(2, kPs6PublisherSource, __LINE__, "ps6Publisher()::SetDataDownloadRequestMask(%xX)", mask);
}

void ps6Publisher::CloseByManager() {
  Close();
  m_closedByManager = true;
}

// The send time is updated even when sending fails, so the heartbeat interval restarts either way.
// Bytes are counted only on success.
bool ps6Publisher::Send(const std::string &message) {
  const int rc = SendData(message.data(), static_cast<int>(message.size()));
  m_lastSendTime = NowSeconds();
  if (rc != 0)
    return false;
  m_manager->CountSent(this, message.size());
  return true;
}

// ---- the loop's hooks ------------------------------------------------------------------

int ps6Publisher::TakeQueuedSubscriptions() {
  // Before the logon is accepted the requests wait; answering 0 keeps the
  // loop from waking for a socket that is merely writable.
  if (!m_loggedOn)
    return 0;
  ps6Request request;
  while (m_manager->PopRequest(request)) {
    // A request without a name or with an empty mask is taken off the queue and dropped.
    if (!request.name.empty() && request.mask != 0) {
      m_manager->Subscribe(request.name, request.mask);
      ++m_requestsHandedOver;
    }
    // Looked at again after each request: if the link went down meanwhile, the remaining requests
    // stay in the manager's queue.
    if (!m_loggedOn)
      break;
  }
  return static_cast<int>(m_manager->GetRequestCount());
}

void ps6Publisher::OnTimer() {
  const int64_t now = NowSeconds();
  if (m_feed) {
    m_lastSendTime = now; // a feed keeps its own link alive
  } else if (IsConnected()) {
    // Strictly more than 30 seconds, so 30 waits and 31 sends. The absolute value also brings a
    // heartbeat when the system clock has been set far back, instead of a long silence.
    if (std::llabs(now - m_lastSendTime) > kHeartbeatAfterSeconds)
      Send(std::string(1, static_cast<char>(ps6wire::kHeartbeat)));
  } else {
    m_lastSendTime = now;
  }
  if (m_sendRequested) {
    m_sendRequested = false;
    SendPendingRequests(true);
  }
  m_manager->CheckFeeds();
}

void ps6Publisher::OnReceive(const char *bytes, int length) {
  // A negative length becomes an empty message, which HandleMessage() ignores. Cast directly to
  // size_t it would become a huge one.
  HandleMessage(std::string_view(bytes, length > 0 ? static_cast<size_t>(length) : 0));
}

// The first byte is the type, and the handlers read what follows. The result is false only when a
// malformed message has closed the link; the caller should then stop using the connection.
bool ps6Publisher::HandleMessage(std::string_view message) {
  if (message.empty())
    return true;
  m_manager->CountReceived(this, message.size());
  const auto type = static_cast<uint8_t>(message[0]);
  BinaryMessageReader reader(message.substr(1));
  Fault fault = Fault::None;
  switch (type) {
  case 0:
    fault = OnTopicData(reader, message.substr(1));
    break;
  case 1:
    fault = OnCost(reader);
    break;
  case 2:
    OnLogonAccepted();
    break;
  case 3:
    fault = OnChallenge(reader);
    break;
  case 20:
    fault = OnListChange(reader);
    break;
  default:
    // Types outside 4 to 19 that have no case above are ignored with the link left up, so a newer
    // kind of message does no harm here.
    if (type >= 4 && type <= 11)
      fault = OnValue(type, reader, false);
    else if (type >= kFirstBatch && type <= kLastBatch)
      fault = OnValue(type, reader, true);
    break;
  }
  if (fault == Fault::None)
    return true;
  // The reader starts behind the type byte, so 1 is added to give the offset in the whole message.
  BugOutLog(1, kPs6PublisherSource, __LINE__,
            "ps6Publisher[%s]::OnReceive() malformed message type %u at offset %ld, closing", GetName().c_str(),
            static_cast<unsigned>(type), static_cast<long>(reader.Position()) + 1);
  CloseForRetry();
  return false;
}

// ---- receive path -----------------------------------------------------------------------

ps6Publisher::Fault ps6Publisher::OnTopicData(BinaryMessageReader &reader, std::string_view body) {
  std::string name;
  const Counted got = ReadCounted(reader, name);
  if (got == Counted::Past)
    return Fault::Malformed;
  if (got == Counted::Empty || reader.Remaining() == 0)
    return Fault::None;
  ps6TopicImpl *topic = m_manager->GetTopic(name);
  // A refused topic is no fault of the server: its data is skipped and the link stays open.
  if (!topic)
    return Fault::None;
  const int32_t start = reader.Position();
  const Tarv6ApplyResult result = topic->Update(body.substr(static_cast<size_t>(start)));
  if (!result.ok) {
    // The topic reports its offset relative to the part it was given, so the start of that part is
    // added back for the log line in HandleMessage().
    reader.Seek(start + result.offset);
    return Fault::Malformed;
  }
  reader.Seek(reader.Length());
  m_lastDataTime = plat::GetSystemTimeAsFileTime();
  return Fault::None;
}

ps6Publisher::Fault ps6Publisher::OnCost(BinaryMessageReader &reader) {
  std::string name;
  const Counted got = ReadCounted(reader, name);
  if (got == Counted::Past)
    return Fault::Malformed;
  // Mask and cost are read before the empty name is dealt with, so that a message cut short counts
  // as malformed even when its name is empty.
  uint32_t bits = 0;
  uint8_t low = 0, high = 0;
  if (!reader.ReadInt32(bits) || !reader.ReadByte(low) || !reader.ReadByte(high))
    return Fault::Malformed;
  if (got == Counted::Empty)
    return Fault::None;
  // The low byte comes first, and going through uint16_t keeps the sign bit: 0x10 then 0x27 is
  // 0x2710, or 10000, and 0xFF twice is -1.
  OnCostMessage(name, bits, static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8))));
  return Fault::None;
}

ps6Publisher::Fault ps6Publisher::OnChallenge(BinaryMessageReader &reader) {
  std::string text;
  const Counted got = ReadCounted(reader, text);
  if (got == Counted::Past || text.size() > ps6wire::kMaxChallenge) {
    Wipe(text);
    return Fault::Malformed;
  }
  if (got == Counted::Empty)
    return Fault::None;
  // Each challenge replaces the last and starts a logon of its own, since the digest depends on
  // it.
  Wipe(m_challenge);
  m_challenge = std::move(text);
  Logon();
  return Fault::None;
}

void ps6Publisher::DeliverNumber(uint8_t type, std::string name, double number) {
  ++m_valuesReceived;
  switch (type) {
  case 4:
    m_manager->OnNumberValueA(std::move(name), number);
    break;
  case 5:
    m_manager->OnNumberValueB(std::move(name), number);
    break;
  case 6:
    m_manager->OnNumberValueC(std::move(name), number);
    break;
  case 7:
    m_manager->OnNumberValueD(std::move(name), number);
    break;
  case 8:
    m_manager->OnNumberValueE(std::move(name), number);
    break;
  // OnValue() passes only 4 to 8 and 11 to this method, so the default case is type 11.
  default:
    m_manager->OnNumberValueF(std::move(name), number);
    break;
  }
}

void ps6Publisher::DeliverText(uint8_t type, std::string name, std::string text) {
  ++m_valuesReceived;
  // The letters run against the numbers here: 9 goes to B and 10 to A.
  if (type == 9)
    m_manager->OnTextValueB(std::move(name), std::move(text));
  else
    m_manager->OnTextValueA(std::move(name), std::move(text));
}

ps6Publisher::Fault ps6Publisher::OnValue(uint8_t type, BinaryMessageReader &reader, bool batch) {
  const uint8_t single = batch ? SingleTypeOfBatch(type) : type;
  do {
    std::string name;
    if (reader.Remaining() == 0)
      return Fault::None;
    const Counted got = ReadCounted(reader, name);
    if (got == Counted::Past)
      return Fault::Malformed;
    // An empty name quietly ends the message, including the rest of a batch, while an empty text
    // after a good name counts as malformed below.
    if (got == Counted::Empty)
      return Fault::None;
    // A value that does not read ends a batch there: what came before stays
    // applied, and the link is closed.
    if (IsTextType(single)) {
      std::string text;
      if (ReadCounted(reader, text) != Counted::Ok)
        return Fault::Malformed;
      DeliverText(single, std::move(name), std::move(text));
    } else {
      double number = 0;
      if (!reader.ReadNumber(number))
        return Fault::Malformed;
      DeliverNumber(single, std::move(name), number);
    }
  } while (batch && reader.Remaining() > 0);
  return Fault::None;
}

ps6Publisher::Fault ps6Publisher::OnListChange(BinaryMessageReader &reader) {
  uint8_t kind = 0;
  // Kinds 0 and 1 change a set and carry keys alone; 2 and 3 change a map and carry key and value
  // pairs. The even kinds pass 'A' on and the odd ones 'R'. An unknown kind is ignored without
  // closing the link.
  if (!reader.ReadByte(kind) || kind > 3)
    return Fault::None;
  // The whole list is read before any of it is handed on, so that a
  // malformed message changes nothing.
  std::vector<std::pair<std::string, std::string>> items;
  while (reader.Remaining() > 0) {
    std::string key, value;
    Counted got = ReadCounted(reader, key);
    if (got == Counted::Past)
      return Fault::Malformed;
    if (got == Counted::Empty)
      break;
    if (kind >= 2) {
      got = ReadCounted(reader, value);
      if (got == Counted::Past)
        return Fault::Malformed;
      // An empty key or value ends the list, but the items read before it are still handed on.
      // Just the malformed case drops them all.
      if (got == Counted::Empty)
        break;
    }
    items.emplace_back(std::move(key), std::move(value));
  }
  const char operation = (kind == 0 || kind == 2) ? 'A' : 'R';
  for (auto &[key, value] : items) {
    if (kind < 2)
      m_manager->OnSetChange(operation, std::move(key));
    else
      m_manager->OnMapChange(operation, std::move(key), std::move(value));
  }
  return Fault::None;
}

void ps6Publisher::Logon() {
  m_ziruVersion = 0;
  // The id text is built at the first logon and reused by later ones of this session.
  if (m_idText.empty())
    QelID::MakeLogonIdText("Tarv6Client", m_user.c_str(), m_idText, kMaxIdText + 1, nullptr, nullptr);
  if (m_idText.size() > kMaxIdText)
    m_idText.resize(kMaxIdText);
  // Password and challenge are joined only to make the digest. The block carries the digest and
  // not the password, and the joined text is wiped straight away.
  std::string text = m_password + m_challenge;
  uint64_t digest = m_manager->MakeLogonDigest(text);
  Wipe(text);
  std::string block = BuildLogonBlock(m_user, digest, m_idText);
  digest = 0;
  std::string enciphered;
  if (m_manager->EncryptLogonBlock(block, enciphered)) {
    std::string message(1, static_cast<char>(ps6wire::kLogon));
    AppendLengthPrefixed(message, enciphered);
    Send(message);
    Wipe(message);
  } else {
    BugOutLog(1, kPs6PublisherSource, __LINE__, "ps6Publisher[%s]::Logon() the logon block could not be enciphered",
              GetName().c_str());
  }
  // Both strings are wiped whether or not the block could be enciphered.
  Wipe(block);
  Wipe(enciphered);
  m_lastSendTime = NowSeconds();
}

void ps6Publisher::OnLogonAccepted() {
  if (m_ziruVersion == 0)
    m_ziruVersion = 1;
  // Set before anything else is sent, because TakeQueuedSubscriptions() leaves requests waiting
  // until it is true.
  m_loggedOn = true;
  BugOutLog(2, kPs6PublisherSource, __LINE__, "ps6Publisher[%s]::OnReceive() logon accepted", GetName().c_str());
  if (m_logonFollower)
    m_logonFollower();
  if (m_encryptionWanted) {
    uint64_t key = MakeSessionKey();
    if (key != 0) {
      // The announcement goes out before the cipher for this key is made, so the server can read
      // it and knows that what follows is enciphered.
      std::string on(1, static_cast<char>(ps6wire::kEncryptionOn));
      AppendInt32(on, 1);
      Send(on);
      if (!CreateSessionCipher(key))
        BugOutLog(1, kPs6PublisherSource, __LINE__, "ps6Publisher[%s]::OnReceive() the link cipher could not be made",
                  GetName().c_str());
      key = 0;
    }
  }
  // One query for each bit, in ascending order, so that bit 31 is asked last. OnCostMessage()
  // relies on this when it takes a cost for that bit as the end of the round.
  for (int b = 0; b < 32; ++b)
    Send(ps6wire::MakeCostQuery(1u << b));
  // Only the lowest eight mask bits are used. A mask of 5 requests the first download code and the
  // one two above it.
  for (uint32_t i = 0; i < 8; ++i)
    if (m_downloadMask & (1u << i))
      Send(ps6wire::MakeDownloadRequest(ps6wire::kFirstDownloadCode + i));
}

uint64_t ps6Publisher::MakeSessionKey() {
  if (m_user.empty() || m_password.empty())
    return 0;
  // The user name is changed to upper case in the member itself, so a later logon sends it in that
  // form too. The key also depends on the New York date, so both ends must agree on the day.
  for (char &ch : m_user)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  return MakeTarv6SessionKey(m_user, m_password, ny);
}

void ps6Publisher::OnCostMessage(const std::string &name, uint32_t bits, int16_t cost) {
  if (bits == 0 || name.empty())
    return;
  // A cost for all topics is this session's default, kept per bit in m_costs. A cost for a named
  // topic goes to the link further down and leaves the defaults alone.
  if (name == kTarv6AllTopics) {
    uint32_t changed = 0;
    for (int b = 0; b < 32; ++b) {
      const uint32_t bit = 1u << b;
      if (!(bits & bit) || m_costs[static_cast<size_t>(b)] == cost)
        continue;
      m_costs[static_cast<size_t>(b)] = cost;
      changed |= bit;
      ps6Manager::Supplier &entry = m_manager->DefaultSupplier(b);
      // If this session was the default supplier for the bit, the choice rested on the old cost,
      // so it is cleared and made anew.
      if (entry.publisher == this)
        entry = ps6Manager::Supplier{};
    }
    if (changed)
      m_manager->BroadcastCost(changed);
    // Done even when no cost changed, since the end of the round is what matters: supply is
    // arranged, the bit is broadcast, and clients are dropped if no feed is up.
    if (bits & kLastBit) {
      m_manager->AssureDataSupply();
      m_manager->BroadcastCost(kLastBit);
      m_manager->DisconnectClientsIfAllFeedsAreDown();
    }
    return;
  }
  ps6TopicImpl *topic = m_manager->GetTopic(name);
  if (!topic)
    return;
  ps6PublisherLink *link = topic->FindPublisherLink(this);
  // A cost may arrive for a topic this session has not been asked for. The link is then made just
  // to hold it.
  if (!link)
    link = topic->AddPublisherLink(this, bits);
  link->subscribed |= bits;
  for (int b = 0; b < 32; ++b)
    if (bits & (1u << b))
      link->costs[static_cast<size_t>(b)] = cost;
  // Only bits that somebody wants are worth choosing a supplier for: with a cost for mask 6 and
  // interest in 3, only bit value 2 is looked at.
  if (const uint32_t wanted = bits & topic->GetInterestMask())
    topic->AssureDataSupply(wanted);
  m_manager->SendTopicCost(name, bits, m_manager->GetBestCost(bits, &name));
}

// ---- requests ---------------------------------------------------------------------------------

int16_t ps6Publisher::GetCost(const std::string *name, uint32_t mask) {
  ps6PublisherLink *link = nullptr;
  if (name)
    if (ps6TopicImpl *topic = m_manager->FindTopic(*name))
      link = topic->FindPublisherLink(this);
  if (m_feed) {
    const int16_t cost = m_feed->GetCost(name, mask);
    if (link) {
      // A mask of 0 stands for whatever the link has subscribed.
      const uint32_t bits = mask ? mask : link->subscribed;
      for (int b = 0; b < 32; ++b)
        if (bits & (1u << b))
          link->costs[static_cast<size_t>(b)] = cost;
    }
    if (!name)
      for (int b = 0; b < 32; ++b)
        if ((mask & (1u << b)) && m_costs[static_cast<size_t>(b)] < cost)
          m_costs[static_cast<size_t>(b)] = cost;
    return cost;
  }
  if (link && link->active) {
    const uint32_t bits = mask ? mask : link->subscribed;
    int highest = 0;
    // For several bits the answer is the dearest of them: costs 10 and 20 give 20. If no usable
    // cost is found, the search falls through to the session's defaults.
    for (int b = 0; b < 32; ++b) {
      const int c = link->costs[static_cast<size_t>(b)];
      if ((bits & (1u << b)) && c < 32000 && c > highest)
        highest = c;
    }
    if (highest != 0)
      return static_cast<int16_t>(highest);
  }
  // A cost not yet announced (0) does not count.
  int highest = 0;
  for (int b = 0; b < 32; ++b) {
    const int c = m_costs[static_cast<size_t>(b)];
    if ((mask & (1u << b)) && c > 0 && c < kTarv6CostNone && c > highest)
      highest = c;
  }
  return static_cast<int16_t>(highest ? highest : kTarv6CostNone);
}

int ps6Publisher::Subscribe(ps6PublisherLink *link) {
  if (m_feed) {
    // The bits move from pending to subscribed only if the feed accepts them; otherwise they stay
    // pending.
    if (IsConnected() && link->topic && link->pending_subscribe &&
        m_feed->Subscribe(link->topic->GetName(), link->pending_subscribe)) {
      link->subscribed |= link->pending_subscribe;
      link->pending_subscribe = 0;
    }
  } else if (IsConnected()) {
    // An unsubscribe still waiting has to go out first. SendPendingRequests() sends a link's
    // subscribe before its unsubscribe, so together in one pass the old unsubscribe would cancel
    // the new request.
    if (link->flags & kTarv6LinkUnsubscribePending)
      SendPendingRequests(true);
    link->flags |= kTarv6LinkQueued | kTarv6LinkSubscribePending;
    m_requestQueue.push_back(link);
    SendPendingRequests(true);
  }
  link->active = true;
  return 0;
}

int ps6Publisher::UnsubscribeAll(ps6PublisherLink *link) {
  // A waiting subscribe is sent first, so that its bits move into link->subscribed and are covered
  // by the unsubscribe made from it below.
  if (!m_feed && (link->flags & kTarv6LinkSubscribePending) && IsConnected())
    SendPendingRequests(true);
  link->pending_unsubscribe = link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  if (m_feed) {
    m_feed->Unsubscribe(link->topic ? link->topic->GetName() : std::string(), link->pending_unsubscribe);
    for (int b = 0; b < 32; ++b)
      if (link->subscribed & (1u << b))
        link->costs[static_cast<size_t>(b)] = 0;
    link->subscribed = 0;
    link->pending_unsubscribe = 0;
    link->active = false;
    return 0;
  }
  link->flags |= kTarv6LinkUnsubscribePending;
  if (link->active && link->topic) {
    // Reset() gets the interest bits without those given up: interest 7 with 1 unsubscribed passes
    // 6. The topic is then told, so that the change reaches its readers.
    link->topic->GetData()->Reset(link->topic->GetInterestMask() & ~link->pending_unsubscribe);
    link->topic->OnUpdate();
  }
  for (int b = 0; b < 32; ++b)
    if (link->subscribed & (1u << b))
      link->costs[static_cast<size_t>(b)] = 0;
  m_requestQueue.push_back(link);
  link->active = false;
  if (IsConnected())
    SendPendingRequests(true);
  return 0;
}

int ps6Publisher::Unsubscribe(ps6PublisherLink *link, uint32_t bits) {
  // Bits that are not subscribed are left out: with 5 subscribed, a request to drop 6 leaves 4
  // pending. If nothing remains, the answer is -1 and nothing is sent.
  link->pending_unsubscribe |= bits & link->subscribed;
  if (link->pending_unsubscribe == 0)
    return -1;
  if (m_feed) {
    // Kept in a local because the link's own fields are brought up to date before the feed is
    // called.
    const uint32_t pending = link->pending_unsubscribe;
    for (int b = 0; b < 32; ++b)
      if (pending & (1u << b))
        link->costs[static_cast<size_t>(b)] = 0;
    link->subscribed &= ~pending;
    link->pending_unsubscribe = 0;
    if (m_feed->Unsubscribe(link->topic ? link->topic->GetName() : std::string(), pending) && link->subscribed == 0)
      link->active = false;
    return 0;
  }
  link->flags |= kTarv6LinkUnsubscribePending;
  if (link->active && link->topic) {
    link->topic->GetData()->Reset(link->topic->GetInterestMask() & ~link->pending_unsubscribe);
    link->topic->OnUpdate();
  }
  for (int b = 0; b < 32; ++b)
    if (link->pending_unsubscribe & (1u << b))
      link->costs[static_cast<size_t>(b)] = 0;
  // The link stays active while any bit is left: 7 subscribed with 4 pending leaves 3. The
  // subscribed mask itself changes when the message is sent.
  if ((link->subscribed & ~link->pending_unsubscribe) == 0)
    link->active = false;
  m_requestQueue.push_back(link);
  if (IsConnected())
    SendPendingRequests(true);
  return 0;
}

void ps6Publisher::SendPendingRequests(bool all) {
  (void)all; // the queue is always emptied
  while (!m_requestQueue.empty()) {
    ps6PublisherLink *link = m_requestQueue.front();
    m_requestQueue.pop_front();
    // ForgetLink() leaves a null where a removed link was queued.
    if (!link)
      continue;
    link->flags &= static_cast<uint16_t>(~kTarv6LinkQueued);
    const std::string name = link->topic ? link->topic->GetName() : std::string();
    // The flags are cleared as they are served, so a link that was queued twice sends nothing the
    // second time.
    if (link->flags & kTarv6LinkSubscribePending) {
      link->flags &= static_cast<uint16_t>(~kTarv6LinkSubscribePending);
      if (link->pending_subscribe) {
        link->last_request = kTarv6LinkSubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        const uint32_t bits = link->pending_subscribe;
        link->subscribed |= bits;
        // The link's masks are settled before Send(), so whatever looks at the link during the
        // call sees these bits as already requested.
        link->pending_subscribe = 0;
        Send(ps6wire::MakeSubscribe(ps6wire::kSubscribe, name, bits));
      }
    }
    if (link->flags & kTarv6LinkUnsubscribePending) {
      link->flags &= static_cast<uint16_t>(~kTarv6LinkUnsubscribePending);
      if (link->pending_unsubscribe) {
        link->last_request = kTarv6LinkUnsubscribeSent;
        link->request_time = plat::GetSystemTimeAsFileTime();
        const uint32_t bits = link->pending_unsubscribe;
        link->subscribed &= ~bits;
        link->pending_unsubscribe = 0;
        Send(ps6wire::MakeSubscribe(ps6wire::kUnsubscribe, name, bits));
      }
    }
  }
}

int ps6Publisher::ReleaseAllLinks() {
  // The queue holds plain pointers to links that the topics are about to remove, so it is emptied
  // first. The count is also taken beforehand, as m_links shrinks during the removal.
  m_requestQueue.clear();
  const int count = static_cast<int>(m_links.size());
  std::set<ps6TopicImpl *> topics;
  for (ps6PublisherLink *link : m_links)
    if (link->topic)
      topics.insert(link->topic);
  for (ps6TopicImpl *topic : topics)
    topic->RemovePublisherLink(this);
  m_links.clear();
  return count;
}

void ps6Publisher::ForgetLink(ps6PublisherLink *link) {
  m_links.erase(link);
  // Queue entries are set to null and not erased, which keeps the others in place. Without this
  // the queue would keep pointing at a link its topic has removed.
  for (auto &queued : m_requestQueue)
    if (queued == link)
      queued = nullptr;
}

// ---- state ------------------------------------------------------------------------------------

void ps6Publisher::OnStateChange() {
  if (IsConnected()) {
    m_closedByManager = false;
    m_wentDown = false;
    m_lastSendTime = NowSeconds();
    m_ziruVersion = 0;
    // A reconnected session has to log on again, so requests in the manager's queue wait until the
    // new logon is accepted.
    m_loggedOn = false;
    // The server speaks first, with its challenge.
    m_manager->OnPublisherStateChange(this);
    m_previousStateMarker = 10;
    SendPendingRequests(true);
    return;
  }
  m_loggedOn = false;
  m_requestQueue.clear();
  Wipe(m_challenge);
  // The marker is 10 after a connection was up and 11 once its loss has been handled. The clearing
  // below therefore runs once per lost connection and not after an attempt that never connected.
  if (m_previousStateMarker == 10) {
    uint32_t collected = kLastBit;
    for (int b = 0; b < 32; ++b) {
      if (m_costs[static_cast<size_t>(b)] < kTarv6CostUnusable) {
        m_costs[static_cast<size_t>(b)] = kTarv6CostUnusable;
        collected |= 1u << b;
      }
      ps6Manager::Supplier &entry = m_manager->DefaultSupplier(b);
      if (entry.publisher == this)
        entry = ps6Manager::Supplier{};
    }
    m_manager->BroadcastCost(collected);
    // Works on a copy because the calls in the loop can change m_links. The check at the top of
    // the loop skips a link that has been removed meanwhile.
    const std::vector<ps6PublisherLink *> links(m_links.begin(), m_links.end());
    for (ps6PublisherLink *link : links) {
      if (!m_links.count(link))
        continue;
      ps6TopicImpl *topic = link->topic;
      if (link->active && topic) {
        // Saved now because UnsubscribeAll() and the lines after it clear the link, while the
        // search for a new supplier at the end still needs the bits.
        const uint32_t former = link->subscribed;
        topic->GetData()->Reset(topic->GetInterestMask() & ~former);
        topic->OnUpdate();
        UnsubscribeAll(link);
        if (strcasecmp(topic->GetName().c_str(), kTarv6ProbeTopic) == 0)
          m_manager->ResetLatencyProbe();
        for (int b = 0; b < 32; ++b)
          if (former & (1u << b))
            link->costs[static_cast<size_t>(b)] = 0;
        link->flags = 0;
        link->subscribed = link->pending_subscribe = link->pending_unsubscribe = 0;
        // Comes after the link's costs and masks are cleared, so that the topic does not choose by
        // what this session offered before.
        topic->AssureDataSupply(former);
      } else {
        for (int b = 0; b < 32; ++b)
          if (link->subscribed & (1u << b))
            link->costs[static_cast<size_t>(b)] = 0;
        link->flags = 0;
      }
    }
    // UnsubscribeAll() queued links while there was no connection to send them on. They are
    // dropped, so that a later connection does not start by sending stale requests.
    m_requestQueue.clear();
  }
  m_manager->OnPublisherStateChange(this);
  m_previousStateMarker = 11;
  m_wentDown = true;
}

} // namespace dov
