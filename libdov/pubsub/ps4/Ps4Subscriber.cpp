#include "libdov/pubsub/ps4/Ps4Subscriber.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/ServingSessionImpl.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

template class ServingSubscriberSession<ps4Subscriber, ps4SubscriberTraits>;

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
constexpr uint32_t kPleaseSend = 1;
// Identification texts and reports a distribution peer passes up.
constexpr size_t kMaxRelayedText = 1024;

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

const std::string &ComputerName() {
  static const std::string name = [] {
    std::string n = plat::GetComputerName();
    BugOutLog(2, kSource, __LINE__, "ps4Subscriber::ps4Subscriber() ServerName '%s'", n.c_str());
    return n;
  }();
  return name;
}

unsigned long NextSessionIndex() {
  static std::atomic<unsigned long> counter{0};
  return ++counter;
}

} // namespace

ps4Subscriber::ps4Subscriber(ps4Manager_base *manager, bool listener) : ServingSubscriberSession(manager, listener) {
  ComputerName();
  session_index_ = NextSessionIndex();
  heartbeat_time_ = NowSeconds();
  if (!listener_)
    cipher_ready_ = cipher_.Init(true) && !cipher_.GetPublicKeyBlob().empty();
  BugOutLog(2, kSource, __LINE__, "Sockit2me_Base::SetSendWouldBlockRetrySecs[%s] %lu", GetName().c_str(), 3ul);
  BugOutLog(2, kSource, __LINE__, "Sockit2me_Base::SetNo_FD_READ_RetrySecs[%s] %lu", GetName().c_str(), 3ul);
}

ps4Subscriber::~ps4Subscriber() {
  ReportSessionInfo();
  ReleaseAllTopics();
  v2logon::Wipe(challenge_);
}

int ps4Subscriber::Send(std::string_view bytes) {
  const int rc = SendData(bytes.data(), bytes.size());
  if (rc == 0) {
    ++messages_sent_;
    bytes_sent_ += static_cast<int64_t>(bytes.size());
  }
  return rc;
}

// ---- accepting and state ----------------------------------------------------------------

void ps4Subscriber::OnStateChange(int new_state) {
  const std::string &name = GetSessionName();
  if (name.empty() || name[0] == '?')
    return;
  if (new_state == Connected) {
    auth_pending_ = true;
    closed_ = down_ = false;
    heartbeat_time_ = connect_time_ = NowSeconds();
    ziru_version_ = 0;
    message_count_ = 0;
    v2logon::Wipe(challenge_);
    cipher_.SetInstanceName(name);
  } else {
    ReportSessionInfo();
    ReleaseAllTopics();
  }
  manager_->NotifySessionState(this);
  if (new_state != Connected)
    down_ = true;
}

void ps4Subscriber::OnSessionTimer(int) {
  const int64_t now = NowSeconds();
  if (GetState() != Connected) {
    heartbeat_time_ = now;
    return;
  }
  if (auth_pending_ && !listener_ && std::llabs(now - connect_time_) > v2logon::kLogonTimeoutSeconds) {
    Refuse("no logon within 60 seconds");
    return;
  }
  // Nothing, not even a heartbeat, goes to a client before its logon.
  if (!auth_pending_ && std::llabs(now - heartbeat_time_) > kHeartbeatSeconds) {
    Send(std::string(1, static_cast<char>(ps4wire::kHeartbeat)));
    ++heartbeats_sent_;
    heartbeat_time_ = now;
  }
}

void ps4Subscriber::Refuse(const char *why) {
  BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() %s, session will be disconnected", GetName().c_str(),
            why);
  CloseOnce();
}

int ps4Subscriber::ReleaseAllTopics() {
  queue_.clear();
  pending_.clear();
  const std::vector<ps4Subscription *> held(held_.begin(), held_.end());
  for (ps4Subscription *s : held) {
    held_.erase(s);
    if (s->topic)
      s->topic->RemoveSubscription(this);
  }
  return static_cast<int>(held.size());
}

void ps4Subscriber::ForgetHeld(ps4Subscription *subscription) {
  held_.erase(subscription);
  if (pending_.erase(subscription))
    std::replace(queue_.begin(), queue_.end(), subscription, static_cast<ps4Subscription *>(nullptr));
}

bool ps4Subscriber::IsDead() {
  return reap_.IsDead(IsConnected(), down_, GetState() == Connecting, closed_, listener_, NowSeconds(),
                      ps4Manager_base::kReapAfterSeconds);
}

// ---- receiving -------------------------------------------------------------------------------

void ps4Subscriber::OnReceive(const char *bytes, size_t length) {
  if (closed_)
    return;
  ++message_count_;
  ++messages_received_;
  bytes_received_ += static_cast<int64_t>(length);
  manager_->CountReceived(this, length);
  const std::string_view message(bytes, length);
  const uint8_t type = length == 0 ? 254 : static_cast<uint8_t>(bytes[0]);
  // A fault in a message's handling must not end the program.
  try {
    if (message == ps4wire::kAck) {
      // Generation 4 has no acknowledgements; one that comes is only counted.
      ++acks_received_;
    } else if (!auth_pending_) {
      // What waited for the upstream logon of a station below comes with
      // the relay prefix and a zero byte before its type.
      if (message.size() > ps4wire::kRelayPrefix.size() + 1 &&
          message.substr(0, ps4wire::kRelayPrefix.size()) == ps4wire::kRelayPrefix &&
          message[ps4wire::kRelayPrefix.size()] == '\0') {
        const std::string_view inner = message.substr(ps4wire::kRelayPrefix.size() + 1);
        Dispatch(inner, static_cast<uint8_t>(inner[0]));
      } else {
        Dispatch(message, type);
      }
      return;
    } else if (length > v2logon::kMaxFrameBeforeLogon) {
      Refuse("message too large before logon");
      return;
    } else if (type == ps4wire::kLogon || type == ps4wire::kResponse || type == ps4wire::kSessionKey) {
      Dispatch(message, type);
    } else if (type == ps4wire::kSubscribe || type == ps4wire::kUnsubscribe) {
      Refuse("subscription request before logon");
      return;
    }
    // Anything else before the logon (cost queries among them) is dropped.
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() failed; message dropped", GetName().c_str());
  }
  if (!auth_pending_ || closed_)
    return;
  if (ziru_version_ == 2) {
    if (message_count_ > static_cast<uint32_t>(v2logon::kMaxMessagesBeforeLogon)) {
      BugOutLog(1, kSource, __LINE__,
                "ps4Subscriber[%s]::OnReceive() Session will be disconnected, Version = 2 msgcount %lu MsgType %u "
                "MsgSize %ld",
                GetName().c_str(), static_cast<unsigned long>(message_count_), static_cast<unsigned>(type),
                static_cast<long>(length));
      CloseOnce();
    }
  } else {
    BugOutLog(1, kSource, __LINE__,
              "ps4Subscriber[%s]::OnReceive() Session will be disconnected, msgcount %lu MsgType %u version %lu "
              "MsgSize %ld",
              GetName().c_str(), static_cast<unsigned long>(message_count_), static_cast<unsigned>(type),
              static_cast<unsigned long>(ziru_version_), static_cast<long>(length));
    CloseOnce();
  }
}

void ps4Subscriber::Dispatch(std::string_view message, uint8_t type) {
  switch (type) {
  case ps4wire::kSubscribe:
  case ps4wire::kUnsubscribe:
  case ps4wire::kCostQueryV1:
  case ps4wire::kCostQuery: {
    ps4wire::Reader reader(message, 1);
    std::string name;
    uint32_t bits = 0;
    const auto r = reader.ReadCounted(name);
    if (r == ps4wire::Reader::kMalformed || (r == ps4wire::Reader::kOk && !reader.ReadU32(bits)))
      return Malformed(type, reader.Position());
    if (r != ps4wire::Reader::kOk)
      return;
    if (name.size() > ps4wire::kMaxTopicName) {
      BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() msg type %u topic name of %lu bytes dropped",
                GetName().c_str(), static_cast<unsigned>(type), static_cast<unsigned long>(name.size()));
      return;
    }
    if (type == ps4wire::kSubscribe) {
      OnSubscribeRequest(name, bits);
      if (bits & (0x200 | 0x800)) {
        if (name.size() > 14 && name.compare(0, 14, "CFE_CFE_VX_CF_") == 0)
          facts_.vix_subscribed = true;
        if (name.find("C_FUTURE_") != std::string::npos)
          facts_.c_future_subscribed = true;
      }
      if ((bits & 0x40) && (name == "SPX" || manager_->IsOtherIndexSymbol(name)))
        facts_.index_subscribed = true;
    } else if (type == ps4wire::kUnsubscribe) {
      OnUnSubscribeRequest(name, bits);
    } else if (type == ps4wire::kCostQuery || ziru_version_ == 1) {
      SendCosts(name, bits);
    }
    return;
  }
  case ps4wire::kLogon:
    return OnLogon(message);
  case ps4wire::kResponse:
    return OnResponse(message);
  case ps4wire::kSessionKey:
    return OnSessionKey(message);
  case ps4wire::kClientVersion: {
    ps4wire::Reader reader(message, 1);
    uint32_t version = 0;
    if (!reader.ReadU32(version))
      return Malformed(type, reader.Position());
    client_version_ = version;
    BugOutLog(2, kSource, __LINE__, "ps4Subscriber::OnReceive(%s) Client Version %lu", GetName().c_str(),
              static_cast<unsigned long>(version));
    return;
  }
  default:
    return;
  }
}

void ps4Subscriber::OnLogon(std::string_view message) {
  BugOutLog(3, kSource, __LINE__, "ps4Subscriber::OnReceive(%s) received msg type 2 Legacy Connection Authentication",
            GetName().c_str());
  if (!auth_pending_) {
    // A distribution peer passes on a version-1 logon of one of its clients.
    if (!peer_ || message.size() <= ps4wire::kScrambledBlockSize)
      return;
    std::string_view text = message.substr(1 + ps4wire::kScrambledBlockSize);
    text = text.substr(0, std::min(text.find('\0'), kMaxRelayedText));
    std::string relayed(message.substr(0, 1 + ps4wire::kScrambledBlockSize));
    relayed += ps4wire::AddServerSuffix(text, ComputerName(), manager_->GetProcessTag(), session_index_, true);
    if (manager_->IsFeedRoutingMode())
      manager_->RecordLogonStats(std::string_view(relayed).substr(1), 1);
    else
      manager_->ForwardToPublishers(relayed, 1, ps4wire::kAccessDataV1Relay);
    v2logon::Wipe(relayed);
    return;
  }
  bool key_problem = false;
  if (ziru_version_ == 0 && ps4wire::IsVersion2Logon(message) && cipher_ready_) {
    BugOutLog(3, kSource, __LINE__, "ps4Subscriber::OnReceive(%s) received msg type 2 ZIRU version 2 logon",
              GetName().c_str());
    ziru_version_ = 2;
    if (!cipher_.GetPublicKeyBlob().empty()) {
      std::string out;
      AppendByte(out, ps4wire::kPublicKey);
      out += v2logon::PublicKeyPayload(cipher_);
      Send(out);
      return;
    }
    BugOutLog(3, kSource, __LINE__, "ps4Subscriber::OnReceive(%s) RSA Public Key problem", GetName().c_str());
    key_problem = true;
  }
  if (ziru_version_ == 0 || key_problem) {
    BugOutLog(3, kSource, __LINE__, "ps4Subscriber::OnReceive(%s) received msg type 2 version 1 logon",
              GetName().c_str());
    ziru_version_ = 1;
  }
  if (ziru_version_ == 1) {
    // Version-1 credentials cannot be read here: nobody logs on that way.
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() version 1 logon invalid", GetName().c_str());
    CloseOnce();
  }
}

void ps4Subscriber::OnSessionKey(std::string_view message) {
  BugOutLog(3, kSource, __LINE__, "ps4Subscriber::OnReceive(%s) received msg type 6 Encrypted Session Key",
            GetName().c_str());
  // One key per logon, and only after our public key went out.
  if (!auth_pending_ || ziru_version_ != 2 || key_ready_) {
    Report_ZIRU_Version_2_Problem();
    return;
  }
  std::string out;
  const char *why = "";
  if (!v2logon::AcceptSessionKey(cipher_, message.substr(1), challenge_, out, why)) {
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() session key refused: %s", GetName().c_str(), why);
    Report_ZIRU_Version_2_Problem();
    return;
  }
  key_ready_ = true;
  std::string message5;
  AppendByte(message5, ps4wire::kChallenge);
  message5 += out;
  Send(message5);
}

void ps4Subscriber::OnResponse(std::string_view message) {
  BugOutLog(3, kSource, __LINE__,
            "ps4Subscriber::OnReceive(%s) received msg type 5 Connection Authentication Challenge/Response - Process "
            "Response",
            GetName().c_str());
  ps4wire::Reader reader(message, 1);
  std::string enciphered;
  const auto r = reader.ReadCounted(enciphered);
  if (r == ps4wire::Reader::kMalformed)
    return Malformed(ps4wire::kResponse, reader.Position());
  if (r != ps4wire::Reader::kOk)
    return;
  if (!auth_pending_) {
    // Identification texts and reports of a distribution peer's own clients.
    std::string text;
    if (!peer_ || !key_ready_ || !v2logon::Decipher(cipher_, enciphered, text) || text.size() > kMaxRelayedText)
      return;
    text = text.substr(0, text.find('\0'));
    if (!text.empty())
      OnIdentity(std::move(text), false);
    return;
  }
  v2logon::Response response;
  if (!key_ready_ || challenge_.size() != 8 || !v2logon::ReadResponse(cipher_, enciphered, response)) {
    Report_ZIRU_Version_2_Problem();
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() version 2 logon invalid", GetName().c_str());
    CloseOnce();
    return;
  }
  bool peer = false;
  const bool ok = manager_->ValidateLogon(response.user, response.digest, peer, 2, this);
  v2logon::Wipe(challenge_);
  if (!ok) {
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() version 2 logon rejected, Id '%s'",
              GetName().c_str(), response.user.c_str());
    user_ = response.user;
    CloseOnce();
    return;
  }
  peer_ = peer;
  if (!peer_)
    user_ = response.user;
  BugOutLog(3, kSource, __LINE__, "Client '%s' authenticated on '%s' via ZIRU version 2 userid '%s' mUserId '%s'",
            GetRemoteHostName().c_str(), GetName().c_str(), response.user.c_str(), user_.c_str());
  OnIdentity(response.identity, true);
}

void ps4Subscriber::OnIdentity(std::string text, bool accepted) {
  text = ps4wire::AddServerSuffix(text, ComputerName(), manager_->GetProcessTag(), session_index_, false);
  if (accepted && !peer_) {
    const auto fields = ps4wire::ParseQelIdText(text);
    const auto au = fields.find("Au");
    const auto an = fields.find("An");
    if (au != fields.end() && an != fields.end()) {
      authorised_user_ = au->second;
      application_ = an->second;
      const auto br = fields.find("Br");
      branch_ = br != fields.end() && !br->second.empty() ? br->second : "DURUZ4";
      entitlements_ = manager_->QuoteEntitlements().LookupTraderQuoteEntitlement(branch_, authorised_user_);
    }
  }
  if (manager_->IsFeedRoutingMode())
    manager_->RecordLogonStats(text, 2);
  else
    manager_->ForwardToPublishers(text, 2, ps4wire::kResponse);
  if (!accepted)
    return;
  identity_ = text;
  auth_pending_ = false;
  SendLogonData();
}

void ps4Subscriber::SendLogonData() {
  if (peer_) {
    std::string access = manager_->GetAccessDataMessage(2);
    if (access.empty())
      BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnReceive() Missing version 2 access list",
                GetName().c_str());
    else
      manager_->ForwardToSubscriber(this, access, 2, ps4wire::kAccessData);
    v2logon::Wipe(access);
    const std::string entitlements = manager_->QuoteEntitlements().FormatTraderQuoteEntitlements();
    if (!entitlements.empty())
      manager_->ForwardToSubscriber(this, entitlements, 2, ps4wire::kEntitlements);
  }
  if (manager_->IsFeedRoutingMode()) {
    manager_->SendSymbolRanges(this);
    manager_->SendOverrideSymbols(this);
  }
}

// ---- requests ---------------------------------------------------------------------------------

void ps4Subscriber::OnSubscribeRequest(const std::string &name, uint32_t bits) {
  if (name.empty() || bits == 0) {
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnSubscribeRequest('%s',%X) Invalid Subscribe Request",
              GetName().c_str(), name.c_str(), bits);
    return;
  }
  if (!user_.empty()) {
    const int limit = manager_->GetClientSubscriptionLimit(user_);
    if (limit > 0 && static_cast<int>(held_.size()) >= limit) {
      if (!limit_logged_) {
        limit_logged_ = true;
        BugOutLog(3, kSource, __LINE__,
                  "ps4Subscriber::OnSubscribeRequest(%s) UserId '%s' Subscription Limit Exceeded %lu",
                  GetName().c_str(), user_.c_str(), static_cast<unsigned long>(limit));
      }
      return;
    }
  }
  const uint32_t granted = bits & GetEntitledMask(name);
  if (granted == 0) {
    BugOutLog(3, kSource, __LINE__, "ps4Subscriber[%s]::OnSubscribeRequest('%s',%X) not entitled", GetName().c_str(),
              name.c_str(), bits);
    return;
  }
  ps4Topic *topic = manager_->GetTopic(name);
  if (!topic)
    return;
  topic->AddSubscription(this, granted);
  granted_ |= granted;
}

uint32_t ps4Subscriber::GetEntitledMask(const std::string &name) const {
  if (peer_ || name == kTarv4ProbeTopic ||
      !ps4wire::EntitlementCheckApplies(manager_->GetEntitlementCheckMode(), branch_, authorised_user_))
    return 0xFFFFFFFFu;
  // The table as it is now: a new table from upstream applies to the next
  // request without a new logon.
  return ps4wire::EntitledMask(manager_->QuoteEntitlements().LookupTraderQuoteEntitlement(branch_, authorised_user_),
                               manager_->IsOtherIndexSymbol(name), manager_->IsNasdaqIndexSymbol(name));
}

void ps4Subscriber::TakeInstrumentFlags(CTarv4Data *data) {
  if (data)
    facts_.instrument_flags |= data->GetInstrumentFlags() & (0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000);
}

void ps4Subscriber::OnUnSubscribeRequest(const std::string &name, uint32_t bits) {
  if (name.empty() || bits == 0) {
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnUnSubscribeRequest('%s',%X) Invalid UnSubscribe Request",
              GetName().c_str(), name.c_str(), bits);
    return;
  }
  // A topic that does not exist holds no subscription of this session.
  ps4Topic *topic = manager_->FindTopic(name);
  if (!topic)
    return;
  TakeInstrumentFlags(topic->GetData());
  ps4Subscription *s = topic->FindSubscription(this);
  if (!s)
    return;
  const uint32_t left = s->mask & ~bits;
  if (left != 0) {
    s->mask = left;
    topic->ReleaseUnneeded(this);
    return;
  }
  topic->RemoveSubscription(this);
}

void ps4Subscriber::SendCosts(const std::string &name, uint32_t bits) {
  const bool all = name == kTarv4AllTopics;
  ps4Topic *topic = all ? nullptr : manager_->FindTopic(name);
  std::map<int16_t, uint32_t> by_cost;
  for (int b = 0; b < 32; ++b) {
    const uint32_t bit = 1u << b;
    if (!(bits & bit))
      continue;
    int16_t cost = 0;
    if (topic)
      cost = topic->AverageCost(bit);
    if (cost == 0)
      cost = manager_->GetBestCost(bit, all ? nullptr : &name);
    by_cost[cost] |= bit;
  }
  for (const auto &[cost, group] : by_cost)
    Send(ps4wire::MakeCostMessage(name, group, cost));
  if (!by_cost.empty())
    heartbeat_time_ = NowSeconds();
}

void ps4Subscriber::SendQuotesCosts() {
  for (int b = 0; b < 32 && IsConnected(); ++b)
    Send(ps4wire::MakeCostMessage(kTarv4AllTopics, 1u << b, manager_->GetBestCost(1u << b, nullptr)));
  heartbeat_time_ = NowSeconds();
}

// ---- topic data -------------------------------------------------------------------------------

void ps4Subscriber::Post() {
  uint32_t expected = 0;
  if (!posted_.compare_exchange_strong(expected, 1))
    return;
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop || !GetWindow() || !loop->PostMessage(GetWindow(), kUserMessage, kPleaseSend, 0)) {
    BugOutLog(2, kSource, __LINE__, "%s", "ps4Subscriber::Post: NotifyApp returned FALSE!");
    posted_.store(0);
  }
}

void ps4Subscriber::QueueTopicUpdate(ps4Subscription *subscription) {
  if (!IsConnected() || auth_pending_)
    return;
  if (subscription->resend_all) {
    subscription->resend_all = false;
    SendCosts(subscription->topic->GetName(), subscription->mask);
    return;
  }
  if (!pending_.insert(subscription).second)
    return;
  queue_.push_back(subscription);
  Post();
}

void ps4Subscriber::SendQueuedTopics() {
  if (SendRingCount() != 0)
    return;
  size_t taken = 0;
  while (!queue_.empty() && taken < kBatch) {
    ps4Subscription *s = queue_.front();
    queue_.pop_front();
    if (!s || pending_.erase(s) == 0)
      continue;
    ++taken;
    std::string out;
    s->topic->GetChanges(out, s->last_sent, s->mask);
    if (out.empty())
      continue;
    const size_t size = out.size();
    auto buffer = std::make_unique<char[]>(size + 1);
    std::memcpy(buffer.get(), out.data(), size);
    buffer[size] = 0;
    s->topic->CountSent(size);
    if (SendData(buffer, size) == 0) {
      ++messages_sent_;
      bytes_sent_ += static_cast<int64_t>(size);
    }
    manager_->CountSent(this, size);
  }
  if (!queue_.empty())
    Post();
  if (taken) {
    last_send_time_ = plat::GetSystemTimeAsFileTime();
    heartbeat_time_ = NowSeconds();
  }
}

void ps4Subscriber::OnUserMessage(plat::WParam wparam, plat::LParam) {
  if (wparam != kPleaseSend)
    return;
  uint32_t expected = 1;
  posted_.compare_exchange_strong(expected, 0);
  try {
    SendQueuedTopics();
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "ps4Subscriber[%s]::OnPostedNotification() failed; the session goes on",
              GetName().c_str());
  }
}

void ps4Subscriber::OnSendQueueEmpty() {
  if (!queue_.empty())
    Post();
}

// ---- session report -------------------------------------------------------------------------------

void ps4Subscriber::ReportSessionInfo() {
  if (report_written_ || listener_ || granted_ == 0)
    return;
  report_written_ = true;
  for (const std::string &id : GetTarv4ReportExemptIds())
    if (user_ == id)
      return;
  for (ps4Subscription *s : held_)
    if (s->topic)
      TakeInstrumentFlags(s->topic->GetData());
  facts_.granted = granted_;
  plat::SystemTime local{};
  const plat::FileTime sent = last_send_time_ ? last_send_time_ : plat::GetSystemTimeAsFileTime();
  plat::FileTimeToSystemTime(sent + plat::GetClock().LocalOffset(sent), local);
  const std::string report = ps4wire::BuildSessionReport(identity_, facts_, GetRemoteHostName(), GetState() == Closed,
                                                         local.wHour, local.wMinute, local.wSecond);
  if (report.empty())
    return;
  if (manager_->IsFeedRoutingMode())
    manager_->RecordLogonStats(report, 2);
  else
    manager_->ForwardToPublishers(report, 2, ps4wire::kResponse);
}

} // namespace dov
