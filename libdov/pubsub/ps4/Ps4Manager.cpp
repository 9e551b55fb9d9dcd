/*
 * Ties together the generation 4 topics, publishers, subscribers and the application master.
 * Topics are created on demand by GetTopic from the master's data and are owned here, while
 * m_sessions holds the sessions and the relay queue. Subscriptions go from a topic to publisher
 * links, and updates come back through the topic to the master. Supply and routing are decided by
 * comparing publisher costs, and changes are broadcast to subscribers whose logon is complete.
 * Shutdown has to take sessions, suppliers and topics down in order, because they refer to each
 * other by plain pointers.
 */
#include "libdov/pubsub/ps4/Ps4Manager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/ServingSessionsImpl.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "libdov/pubsub/ps4/Ps4Subscriber.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

// Generates the template's members in this source file, which is why the Impl header with their
// definitions is included above.
template class ServingSessions<ps4ServingTraits>;

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
constexpr const char *kLimitsFile = "ClientSubscriptionLimits.txt";
constexpr const char *kMappingFile = "OptionSymbolMappingActive.txt";
constexpr size_t kMaxLimitLine = 4094;

} // namespace

ps4Manager::ps4Manager() {
  m_sessions.SetRelayDisabled(IsTarv4RelayDisabled());
  m_sessions.SetFeedCheck(IsTarv4FeedCheckOn());
  m_sessions.KeepDistributionUserId(GetTarv4DistributionUserId());
  LoadClientSubscriptionLimits();
  // The presence of the file is the switch; its content is not read. The name is relative, so the
  // working directory decides which file is found.
  if (std::FILE *f = std::fopen(kMappingFile, "r")) {
    std::fclose(f);
    m_optionSymbolMapping = true;
    BugOutLog(2, kSource, __LINE__, "%s", "ps4Manager() OptionSymbolMappingActive");
  }
}

ps4Manager::~ps4Manager() {
  // An explicit Shutdown has already released everything, so the destructor does not run it a
  // second time.
  if (!m_sessions.IsShutDown())
    Shutdown();
}

bool ps4Manager::IsOtherIndexSymbol(const std::string &symbol) const {
  // A test function that was set replaces the built-in pair of names; it does not add to it.
  if (m_indexTest)
    return m_indexTest(symbol);
  return symbol == "DOWJONES" || symbol == "DOWDTX";
}

std::string ps4Manager::GetProcessTag() const {
  // Built at the first call and shared by all managers of the process.
  static const std::string tag = std::to_string(plat::GetCurrentProcessId());
  return tag;
}

// ---- owner -----------------------------------------------------------------------------

int ps4Manager::OpenPublisher(const std::string &host, uint16_t port, const std::string &user,
                              const std::string &password, const std::string &text_a, const std::string &text_b,
                              uint16_t option) {
  ps4Publisher *p = m_sessions.AddPublisherOnce(host, port, user, password, option);
  if (!p)
    return kOpenFailed;
  // Set before the open, so the texts are in place by the time the session may need them for its
  // logon.
  p->SetLogonTexts(text_a, text_b);
  return p->OpenSession(host.c_str(), port);
}

int ps4Manager::Subscribe(std::string_view name, uint32_t bits) {
  // A name that GetTopic refuses is passed over quietly; the result is 0 either way.
  if (ps4TopicImpl *topic = GetTopic(name))
    topic->AssureDataSupply(bits);
  return 0;
}

int ps4Manager::Unsubscribe(std::string_view name) {
  if (ps4TopicImpl *topic = GetTopic(name))
    topic->WithdrawAllLinks();
  return 0;
}

void ps4Manager::UnsubscribeMask(std::string_view name, uint32_t bits) {
  ps4TopicImpl *topic = GetTopic(name);
  if (!topic)
    return;
  // The pointers are copied first, so the calls to the publishers do not run while the topic's own
  // list is being walked.
  std::vector<ps4PublisherLink *> links;
  for (auto &link : topic->Links())
    links.push_back(link.get());
  for (ps4PublisherLink *link : links)
    if (link->publisher)
      link->publisher->Unsubscribe(link, bits);
  // Removes just the given bits: interest 0x14 without 0x4 leaves 0x10.
  topic->SetInterestMask(topic->GetInterestMask() & ~bits);
}

// Marked first, so the destructor sees that the work is done. Subscribers report while they still
// exist, then the sessions go. The default suppliers are reset next because they point at
// publishers, and the deferred set is emptied before the topics it points at are destroyed.
int ps4Manager::Shutdown() {
  m_sessions.MarkShutDown();
  for (auto &s : m_sessions.Subscribers())
    s->ReportSessionInfo();
  m_sessions.CloseAndDeleteSessions();
  for (auto &s : m_defaultSuppliers)
    s = Supplier{};
  m_deferred.clear();
  m_topics.clear();
  m_sessions.ForgetKeysAndPending();
  return 0;
}

// ---- topics ------------------------------------------------------------------------------

ps4TopicImpl *ps4Manager::GetTopic(std::string_view name) {
  // Known names return at once, without asking the master, so they are found even when no master
  // is set.
  if (const auto it = m_topics.find(name); it != m_topics.end())
    return it->second.get();
  // New topics need a master and a name of 1 to kMaxTopicName bytes; otherwise the caller gets
  // null and must test for it.
  if (!m_sessions.GetMaster() || name.empty() || name.size() > ps4wire::kMaxTopicName)
    return nullptr;
  const std::string text(name);
  CTarv4Data *data = m_sessions.GetMaster()->GetTopicData(text);
  if (!data) {
    BugOutLog(1, kSource, __LINE__,
              "ps4Manager::GetTopic('%s') ApplicationMaster->GetTopicData('%s') returned NULL. This is not allowed!! "
              "The ApplicationMaster must always return a good object to this call!!",
              text.c_str(), text.c_str());
    return nullptr;
  }
  auto topic = std::make_unique<ps4TopicImpl>(this, data);
  ps4TopicImpl *raw = topic.get();
  // The key is the topic's own name, which need not equal the requested one. If that key is
  // already taken, try_emplace keeps the old entry, the new topic is destroyed on return, and the
  // caller receives the old one.
  const std::string key = raw->GetName();
  auto [it, added] = m_topics.try_emplace(key, std::move(topic));
  return it->second.get();
}

// Pure lookup: unlike GetTopic it creates nothing and does not call the master.
ps4TopicImpl *ps4Manager::FindTopic(std::string_view name) const {
  const auto it = m_topics.find(name);
  return it == m_topics.end() ? nullptr : it->second.get();
}

void ps4Manager::OnTopicData(ps4Topic *topic) {
  if (m_sessions.GetMaster() && topic)
    m_sessions.GetMaster()->OnTopicUpdate(topic->GetData());
}

void ps4Manager::AssureDataSupply() {
  for (auto &[name, topic] : m_topics)
    topic->ReassureSupply();
}

void ps4Manager::DeferUpdate(ps4TopicImpl *topic) {
  // The flag is set just when the insert was new, so deferring the same topic twice has no further
  // effect.
  if (topic && m_deferred.insert(topic).second)
    topic->SetDeferred(true);
}

void ps4Manager::UndeferUpdate(ps4Topic *topic) { m_deferred.erase(topic); }

void ps4Manager::ProcessDeferredUpdates() {
  // Works on a copy because OnUpdate may lead to UndeferUpdate, which erases from the set and
  // would invalidate an iterator over it. The loop itself removes nothing from the set.
  const std::vector<ps4Topic *> topics(m_deferred.begin(), m_deferred.end());
  for (ps4Topic *t : topics)
    t->OnUpdate();
}

// ---- sessions ----------------------------------------------------------------------------------

int ps4Manager::ReapSessions() { return m_sessions.ReapEndedSessions(); }

void ps4Manager::CloseSubscriber(ps4Subscriber *s) {
  // Makes a repeated close harmless: the mark is set at the end, after the connection is closed
  // and the topics are released.
  if (s->IsClosedByManager())
    return;
  s->DoClose();
  s->ReleaseAllTopics();
  s->MarkClosedByManager();
}

int ps4Manager::CloseSession(std::string_view name) {
  m_sessions.CloseSessionsNamed(name);
  // An operator's edit of the limits file takes effect at the next close.
  LoadClientSubscriptionLimits();
  return 0;
}

// ---- costs and supply ----------------------------------------------------------------------------

void ps4Manager::ForgetSupplier(ps4Publisher *publisher, uint32_t bits) {
  // Bits 5 means entries 0 and 2. With a publisher given, an entry is cleared only if it names
  // that publisher; with null the chosen entries are cleared whoever supplies them.
  for (int b = 0; b < 32; ++b)
    if ((bits & (1u << b)) && (!publisher || m_defaultSuppliers[static_cast<size_t>(b)].publisher == publisher))
      m_defaultSuppliers[static_cast<size_t>(b)] = Supplier{};
}

// Picks the lowest cost and, among equal costs, the lowest load; on a full tie the earlier
// publisher stays. With cost and load 100/5, 100/3 and 50/9 the choice moves from the first to the
// second to the third. Returns null when no connected publisher gets below the starting limits.
ps4Publisher *ps4Manager::SelectPublisher(ps4Topic *topic, uint32_t bits) {
  ps4Publisher *choice = nullptr;
  int best_cost = 9999;
  uint32_t best_load = 99999;
  for (auto &p : m_sessions.Publishers()) {
    if (!p->IsConnectedForSupply())
      continue;
    const int cost = p->GetCost(topic ? &topic->GetName() : nullptr, bits);
    if (cost == best_cost && p->GetLoad() < best_load) {
      choice = p.get();
      best_load = p->GetLoad();
    } else if (cost < best_cost) {
      choice = p.get();
      best_cost = cost;
      // The load must follow the new choice, or the next equal cost would be compared with the
      // load of a publisher already passed over.
      best_load = p->GetLoad();
    }
  }
  return choice;
}

int16_t ps4Manager::GetBestCost(uint32_t bits, const std::string *name) {
  if (m_sessions.Publishers().empty())
    return kTarv4CostNone;
  int best = 32000;
  for (auto &p : m_sessions.Publishers()) {
    const int cost = p->GetCost(name, bits);
    // A cost of 0 is skipped, not taken as the cheapest: 0, 300 and 120 give 120. Values from
    // 32000 up do not count either, which keeps the result inside 16 bits.
    if (cost != 0 && cost < best)
      best = cost;
  }
  return static_cast<int16_t>(best < 32000 ? best : kTarv4CostNone);
}

void ps4Manager::SendTopicCost(std::string_view name, uint32_t mask, int16_t cost) {
  ps4TopicImpl *topic = GetTopic(name);
  if (!topic)
    return;
  // The cost goes to this topic's subscribers for the mask, not to every session as in
  // BroadcastCost.
  topic->SendToSubscribers(mask, ps4wire::MakeCostMessage(name, mask, cost));
}

void ps4Manager::SendToConnectedSubscribers(std::string_view message) {
  // Sessions still in their logon are left out, so no broadcast reaches them before it is
  // finished.
  for (auto &s : m_sessions.Subscribers())
    if (s->IsConnected() && !s->IsLogonPending())
      s->Send(message);
}

void ps4Manager::BroadcastCost(uint32_t bits) {
  if (bits == 0)
    return;
  // The null name asks for the cost of the bits in general, matching the topic name that stands
  // for all topics.
  SendToConnectedSubscribers(ps4wire::MakeCostMessage(kTarv4AllTopics, bits, GetBestCost(bits, nullptr)));
}

// ---- symbol routing ---------------------------------------------------------------------------------

ps4Publisher *ps4Manager::OverridePublisher(std::string_view symbol, int bit, bool &claimed_out, int16_t &cost) {
  // There are three outcomes: a publisher with its cost; null with claimed_out false when nobody
  // claims the symbol; and null with claimed_out true when it is claimed but no claimant costs
  // less than kTarv4CostUnusable.
  claimed_out = false;
  cost = kTarv4CostUnusable;
  if (symbol.empty())
    return nullptr;
  ps4Publisher *choice = nullptr;
  bool claimed = false;
  // A bit outside 0 to 31 gives mask 0, since shifting a 32-bit value that far is undefined.
  const uint32_t bit_mask = bit >= 0 && bit < 32 ? 1u << bit : 0;
  const std::string name(symbol);
  // kind 0: letter step (no log), 1: override symbol, 2: code range.
  const auto consider = [&](ps4Publisher *p, int kind) {
    claimed = true;
    const int16_t c = p->GetCost(nullptr, bit_mask);
    // cost starts at the unusable value and can only fall. Equal costs keep the earlier publisher,
    // and a claim alone does not make a choice.
    if (c >= cost)
      return;
    cost = c;
    choice = p;
    if (kind == 1)
      BugOutLog(4, kSource, __LINE__, "OverridePublisher(%s,0x%X) -> Symbol Override %s", name.c_str(), bit_mask,
                p->NameText());
    else if (kind == 2)
      BugOutLog(4, kSource, __LINE__, "OverridePublisher(%s,0x%X) -> %s", name.c_str(), bit_mask, p->NameText());
  };
  // The cast matters because toupper is undefined for negative char values. Bit 0 of the letter
  // mask is "A", so "c" and "C" both test bit 2.
  const unsigned char first = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(symbol[0])));
  if (first >= 'A' && first <= 'Z')
    for (auto &p : m_sessions.Publishers())
      if (p->GetLetterMask() & (1u << (first - 'A')))
        consider(p.get(), 0);
  // Runs even after the letter step found a publisher, so a cheaper override symbol can replace
  // that choice. Names with "_" and bit 32 skip it.
  if (symbol.find('_') == std::string_view::npos && bit != 32)
    for (auto &p : m_sessions.Publishers())
      if (p->OverrideSymbols().count(name))
        consider(p.get(), 1);
  // From here on a step runs only while nothing has been chosen, so an earlier choice is not
  // undercut by a code range. Both ends of a range belong to it.
  if (!claimed || !choice) {
    const uint32_t code = m_stockCodes.GetCode(symbol);
    for (auto &p : m_sessions.Publishers())
      for (const auto &[index, range] : p->StockRanges())
        if (range.first <= code && code <= range.second)
          consider(p.get(), 2);
  }
  if (!claimed || !choice) {
    const uint32_t code = m_optionCodes.GetClassCode(symbol);
    for (auto &p : m_sessions.Publishers())
      for (const auto &[index, range] : p->OptionRanges())
        if (range.first <= code && code <= range.second)
          consider(p.get(), 2);
  }
  if (!claimed || !choice) {
    // Last attempt, over the same option ranges as the step before but with the full code in place
    // of the class code.
    const uint32_t code = m_optionCodes.GetCode(symbol);
    for (auto &p : m_sessions.Publishers())
      for (const auto &[index, range] : p->OptionRanges())
        if (range.first <= code && code <= range.second)
          consider(p.get(), 2);
  }
  if (claimed && !choice)
    claimed_out = true;
  return choice;
}

void ps4Manager::SendSymbolRanges(ps4Subscriber *session) {
  if (!session)
    return;
  for (auto &p : m_sessions.Publishers())
    for (const auto &[index, range] : p->OptionRanges())
      if (range.second != 0 && session->IsConnected())
        session->Send(ps4wire::MakeSymbolRange(index, range.first, range.second));
}

void ps4Manager::BroadcastSymbolRanges(ps4Publisher *publisher) {
  for (const auto &[index, range] : publisher->OptionRanges())
    if (range.second != 0)
      SendToConnectedSubscribers(ps4wire::MakeSymbolRange(index, range.first, range.second));
}

void ps4Manager::BroadcastOverrideSymbols(ps4Publisher *publisher) {
  // With no symbols nothing is sent, so subscribers do not get an empty list.
  if (publisher->OverrideSymbols().empty())
    return;
  const std::vector<std::string> symbols(publisher->OverrideSymbols().begin(), publisher->OverrideSymbols().end());
  SendToConnectedSubscribers(ps4wire::MakeOverrideSymbols(symbols));
}

void ps4Manager::BroadcastSymbolRangeUpdate(int number) {
  SendToConnectedSubscribers(ps4wire::MakeRangeUpdate());
  BugOutLog(3, kSource, __LINE__, "ps4Manager::BroadcastSymbolRangeUpdate(%d)", number);
}

void ps4Manager::SendOverrideSymbols(ps4Subscriber *session) {
  std::vector<std::string> symbols;
  // Joins the symbols of all publishers into one message; a symbol held by two publishers appears
  // twice.
  for (auto &p : m_sessions.Publishers())
    symbols.insert(symbols.end(), p->OverrideSymbols().begin(), p->OverrideSymbols().end());
  if (!symbols.empty() && session && session->IsConnected())
    session->Send(ps4wire::MakeOverrideSymbols(symbols));
}

// ---- forwarding ---------------------------------------------------------------------------------------

void ps4Manager::ForwardToSubscriber(ps4Subscriber *subscriber, std::string_view bytes, uint32_t version,
                                     uint8_t type) {
  if (!subscriber || bytes.empty())
    return;
  // Other versions get the bytes as they are and type is ignored; version 2 goes through the
  // enciphered path, which needs it.
  if (version != 2) {
    subscriber->Send(bytes);
    BugOutLog(3, kSource, __LINE__, "%s", "Sent ps4Manager::ForwardToSubscriber() to version 1");
    return;
  }
  m_sessions.SendEnciphered(subscriber, bytes, type);
}

void ps4Manager::ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) {
  if (m_sessions.IsRelayDisabled() || m_sessions.Publishers().empty())
    return;
  ps4Publisher *first = m_sessions.Publishers().front().get();
  // Upstream traffic goes to the first publisher alone. If its version is lower than the
  // message's, the message is dropped and not queued, whereas a publisher that is not yet logged
  // on just delays it.
  if (static_cast<uint32_t>(first->GetZiruVersion()) < version)
    return;
  if (!first->IsLoggedOn()) {
    m_sessions.QueueUpstream(bytes, version, type);
    return;
  }
  // Older queued messages must leave before the new one, or the order would change.
  FlushPendingUpstream(first);
  m_sessions.SendToPublisher(first, RelayQueue::Message{std::string(bytes), version, type}, false);
}

void ps4Manager::FlushPendingUpstream(ps4Publisher *publisher) {
  // Limited to the first publisher, the same one ForwardToPublishers uses. The empty test has to
  // stand before front(), which is undefined on an empty list.
  if (m_sessions.IsRelayDisabled() || m_sessions.Publishers().empty() ||
      m_sessions.Publishers().front().get() != publisher || !publisher->IsLoggedOn())
    return;
  m_sessions.SendPendingTo(publisher);
}

void ps4Manager::PublishTraderQuoteEntitlements() {
  const std::string text = FormatTraderQuoteEntitlements();
  if (!text.empty())
    ForwardToSubscribers(text, 2, ps4wire::kEntitlements);
}

void ps4Manager::ForwardTextToMaster(const void *a, const void *b, const void *c) {
  // Server text requires a first argument, while ForwardEventToMaster passes on a null one.
  if (m_sessions.GetMaster() && a)
    m_sessions.GetMaster()->OnServerText(a, b, c);
}

void ps4Manager::ForwardEventToMaster(const void *a, const void *b, const void *c) {
  if (m_sessions.GetMaster())
    m_sessions.GetMaster()->OnMasterEvent(a, b, c);
}

// ---- access list, logons, limits ------------------------------------------------------------------

bool ps4Manager::ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int version,
                               ps4Subscriber *subscriber) {
  // Version 2 proves the password with a digest of the challenge, version 1
  // sends it; nothing else logs on.
  if (version != 1 && version != 2)
    return false;
  return m_sessions.CheckListedLogon(user, secret, peer, version == 2, subscriber);
}

bool ps4Manager::SplitLogonBlock(std::string_view block, std::string &user, std::string &password) const {
  // The qualifier selects the free function; without it the name would find this member and call
  // itself without end.
  return dov::SplitLogonBlock(block, user, password);
}

int ps4Manager::GetClientSubscriptionLimit(std::string_view user) const {
  const auto it = m_limits.find(user);
  // 0 is the answer for a user without an entry.
  return it == m_limits.end() ? 0 : static_cast<int>(it->second);
}

void ps4Manager::LoadClientSubscriptionLimits() {
  // Cleared before the file is opened, so a missing file leaves no limits in force and entries
  // deleted from the file disappear on reload.
  m_limits.clear();
  std::ifstream in(kLimitsFile, std::ios::binary);
  if (!in)
    return;
  std::string line;
  const auto take = [&](std::string_view piece) {
    std::string user;
    long limit = 0;
    if (!ps4wire::ParseLimitLine(piece, user, limit))
      return;
    // If a user is listed twice, the later line wins.
    m_limits[user] = limit;
    BugOutLog(2, kSource, __LINE__, "ps4Manager() ClientSubscriptionCountLimits[%s]=%ld", user.c_str(), limit);
  };
  while (std::getline(in, line)) {
    // A longer line is read in pieces, each piece taken as a line.
    for (size_t at = 0; at < line.size() || at == 0; at += kMaxLimitLine) {
      // A line of 5000 bytes is taken as 4094 and then 906. An empty line still runs once because
      // of the test for 0, and a line of exactly 4094 stops after its single piece.
      take(std::string_view(line).substr(at, kMaxLimitLine));
      if (line.size() <= kMaxLimitLine)
        break;
    }
  }
  BugOutLog(2, kSource, __LINE__,
            "ps4Manager::LoadClientSubscriptionLimits() read ClientSubscriptionLimits.txt, loaded %lu subscripion "
            "limits",
            static_cast<unsigned long>(m_limits.size()));
}

// ---- probe, cycles -----------------------------------------------------------------------------------

void ps4Manager::MeasureLatency() {
  // Uses GetTopic, so the first measurement creates the probe topic if a master is set.
  ps4TopicImpl *topic = GetTopic(kTarv4ProbeTopic);
  if (!topic || !topic->GetData())
    return;
  double t1 = 0, t2 = 0, t3 = 0;
  const bool have = topic->GetData()->GetProbeTimes(t1, t2, t3);
  // Called even when no probe times were available; the flag tells the sampler so.
  m_sessions.SampleLatency(have, t1, t2, t3);
}

} // namespace dov
