/*
 * Joins upstream publishers and downstream subscribers through the topics they share, and owns all
 * three. Subscribe builds a topic around the master's record, so a master must be set first;
 * SelectPublisher then names the source for a topic's bit by cost and load. Publisher state
 * changes come in through OnPublisherStateChange, which refreshes the clients' costs and ends
 * client sessions once no feed offers a usable cost. Entitlements, tick-size tables and access
 * data are kept here and passed down, enciphered for each client. Several lists hold raw pointers
 * to these objects, so the order in which Shutdown and PurgeSessions drop them matters.
 */
#include "libdov/pubsub/ps3/Ps3Manager.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/TaggedRecord.h"
#include "libdov/pubsub/ps3/Ps3Access.h"
#include "libdov/pubsub/ps3/Ps3Publisher.h"
#include "libdov/pubsub/ps3/Ps3Subscriber.h"
#include "libdov/pubsub/ps3/Ps3Topic.h"
#include "libdov/pubsub/ps3/Ps3Wire.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub3";
constexpr int64_t kFeedsDownRecheck = 150'000'000; // 15 s in 100 ns

// Applied only where a cost is written into a line for clients; choices between publishers use the
// full value.
int CapCost(int cost) { return cost > kCostHighestSent ? kCostHighestSent : cost; }

} // namespace

ps3Manager::ps3Manager() {
  char name[320];
  std::snprintf(name, sizeof name, "%s(%d)", plat::GetComputerName().c_str(),
                static_cast<int>(plat::GetCurrentProcessId()));
  m_serverName = name;
  BugOutLog(2, kSource, __LINE__, "%s", "ps3Manager::ps3Manager() PERFMON_MEASUREMENT not supported");
}

ps3Manager::~ps3Manager() {
  // An owner may have called Shutdown already; the flag keeps the session report and the closing
  // from running twice.
  if (!m_shutDown)
    Shutdown();
  // Shutdown leaves the access table alone, so its secrets are overwritten here.
  ClearAccessTable();
}

void ps3Manager::PutApplicationMaster(ps3ApplicationMaster *master) {
  m_master = master;
  BugOutLog(4, kSource, __LINE__, "ps3Manager::PutApplicationMaster( 0x%p )", static_cast<void *>(master));
}

std::string ps3Manager::GetApplicationText() { return m_master ? m_master->GetApplicationText() : std::string(); }

void ps3Manager::NotifyMasterReserved4(const void *first, const void *second) {
  // A null first argument is dropped here, whereas NotifyMasterReserved8 passes it on.
  if (m_master && first)
    m_master->OnReserved4(first, second);
}

void ps3Manager::NotifyMasterReserved8(const void *first, const void *second) {
  if (m_master)
    m_master->OnReserved8(first, second);
}

// ---- topics ------------------------------------------------------------------------

ps3TopicImpl *ps3Manager::GetTopic(std::string_view name) {
  // Looked up before the checks, so a topic that exists is found even without a master; only a new
  // one needs a master and a valid name.
  if (ps3TopicImpl *found = FindTopic(name))
    return found;
  if (!m_master || !ps3wire::IsValidTopicName(name))
    return nullptr;
  const std::string key(name);
  ps3TopicData *data = m_master->GetTopicData(key);
  if (!data) {
    BugOutLog(1, kSource, __LINE__,
              "ps3Manager::GetTopic('%s') ApplicationMaster->GetTopicData('%s') returned NULL. This is not allowed!! "
              "The ApplicationMaster must always return a good object to this call!!",
              key.c_str(), key.c_str());
    return nullptr;
  }
  auto topic = std::make_unique<ps3TopicImpl>(this, data);
  ps3TopicImpl *raw = topic.get();
  // The map key is the name the record reports, not the one asked for. If that name is taken, the
  // new topic is destroyed on return and the caller gets the earlier one.
  const std::string reported = raw->GetName();
  // A record that names itself other than asked must not replace a topic.
  auto [slot, inserted] = m_topics.try_emplace(reported, nullptr);
  if (!inserted)
    return slot->second.get();
  slot->second = std::move(topic);
  // Indexed after it is in the map, because IndexTopic sizes its table by the number of topics
  // there.
  IndexTopic(raw);
  return raw;
}

// FNV-1a over the bytes of the name. The closing shift folds high bits into the low ones, which
// are the ones that pick the slot.
uint64_t ps3Manager::HashTopicName(std::string_view name) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : name)
    hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ULL;
  return hash ^ (hash >> 29);
}

void ps3Manager::IndexTopic(ps3TopicImpl *topic) {
  // Keeps the table at most half full, so that a search reaches an empty slot and ends. The 513th
  // topic makes 1026 > 1024, and the table grows to bit_ceil(2052) = 4096 slots.
  if ((m_topics.size()) * 2 > m_topicSlots.size()) {
    // Grown to four times the topics, every topic placed again.
    m_topicSlots.assign(std::max<size_t>(1024, std::bit_ceil(m_topics.size() * 4)), TopicSlot{});
    // The calls below cannot grow the table again, as it now has at least four times the topics.
    // The new topic is left out of the loop and placed once, further down.
    for (const auto &[name, each] : m_topics)
      if (each.get() != topic)
        IndexTopic(each.get());
  }
  const uint64_t hash = HashTopicName(topic->GetName());
  // The slot count is a power of two, so size - 1 serves as a mask in place of a division.
  const size_t mask = m_topicSlots.size() - 1;
  size_t at = static_cast<size_t>(hash) & mask;
  while (m_topicSlots[at].topic)
    at = (at + 1) & mask;
  m_topicSlots[at] = {hash, topic};
}

ps3TopicImpl *ps3Manager::FindTopic(std::string_view name) const {
  if (m_topicSlots.empty())
    return nullptr;
  const uint64_t hash = HashTopicName(name);
  const size_t mask = m_topicSlots.size() - 1;
  for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
    const TopicSlot &slot = m_topicSlots[at];
    // An empty slot proves the name absent. That holds because topics are not taken out one by
    // one: Shutdown clears the slots and the map together. Removing a single topic would break the
    // search for those placed after it.
    if (!slot.topic)
      return nullptr;
    // The stored hash is compared first, so names are compared only when the hashes agree.
    if (slot.hash == hash && slot.topic->GetName() == name)
      return slot.topic;
  }
}

ps3TopicImpl *ps3Manager::GetTopicByIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(m_topics.size()))
    return nullptr;
  // The position counts from the start of the map, so an index is good only until the next topic
  // is added.
  auto it = m_topics.begin();
  std::advance(it, index);
  return it->second.get();
}

uint32_t ps3Manager::NextCycle() { return NextTaggedUpdateNumber(); }

void ps3Manager::OnTopicUpdated(ps3TopicImpl *topic) {
  if (m_master)
    m_master->OnTopicUpdate(topic->GetData());
}

bool ps3Manager::IsListedSymbol(std::string_view name) const {
  // Keeps the probe text, with its two semicolons, within 63 characters.
  if (name.size() > 61)
    return false;
  // The list is one text with semicolons around each symbol, so ";IBM;" finds that entry and not a
  // longer symbol that contains IBM.
  std::string probe = ";";
  probe.append(name);
  probe += ';';
  return m_listedSymbols.find(probe) != std::string::npos;
}

int ps3Manager::Subscribe(std::string_view name, uint32_t mask) {
  // Tested before GetTopic, so that a refused option name does not create a topic.
  if (ps3wire::IsOptionTopicName(name))
    return -1;
  ps3TopicImpl *topic = GetTopic(name);
  if (!topic)
    return -1;
  topic->AssureDataSupply(mask);
  return 0;
}

void ps3Manager::UnsubscribeMask(std::string_view name, uint32_t mask) {
  ps3TopicImpl *topic = FindTopic(name);
  if (!topic)
    return;
  // More than one publisher can hold a publication of the topic, as RequestFromAllPublishers makes
  // them, so each is asked to release the bits. The requested mask is reduced afterwards even if
  // none was found; otherwise ReassureAllTopics would ask for the bits again.
  for (auto &publisher : m_publishers)
    if (TopicPublication *p = topic->FindPublication(publisher.get()))
      publisher->UnsubscribeMask(p, mask);
  topic->SetRequestedMask(topic->GetRequestedMask() & ~mask);
}

void ps3Manager::UnsubscribeTopic(std::string_view name) {
  ps3TopicImpl *topic = FindTopic(name);
  if (!topic)
    return;
  for (auto &publisher : m_publishers)
    if (TopicPublication *p = topic->FindPublication(publisher.get())) {
      publisher->Unsubscribe(p);
      // Cleared after Unsubscribe, which is given only the publication and so has to find the bits
      // to release in it.
      p->mask = 0;
    }
  topic->SetRequestedMask(0);
}

// ---- sessions ----------------------------------------------------------------------

ps3Publisher *ps3Manager::CreatePublisher() {
  m_publishers.push_back(std::make_unique<ps3Publisher>(this));
  ps3Publisher *p = m_publishers.back().get();
  // Read once, at creation: a later change of the flag does not reach publishers that exist
  // already.
  if (m_newPublisherFlag)
    p->SetUseSecondUserId(true);
  return p;
}

ps3Publisher *ps3Manager::AddExternalPublisher(ps3ExternalPublisher *external) {
  if (!external)
    return nullptr;
  m_publishers.push_back(std::make_unique<ps3Publisher>(this, external));
  return m_publishers.back().get();
}

std::unique_ptr<ps3Publisher> ps3Manager::RemoveExternalPublisher(ps3ExternalPublisher *external) {
  for (auto it = m_publishers.begin(); it != m_publishers.end(); ++it) {
    if (external && (*it)->GetExternal() == external) {
      // Moved out before the erase, which would otherwise destroy the wrapper the caller is to
      // receive.
      std::unique_ptr<ps3Publisher> publisher = std::move(*it);
      m_publishers.erase(it);
      return publisher;
    }
  }
  return nullptr;
}

void ps3Manager::OnStateChange(ps3ExternalPublisher *external) {
  for (auto &p : m_publishers) {
    if (external && p->GetExternal() == external) {
      p->OnExternalStateChange();
      return;
    }
  }
  BugOutLog(1, kSource, __LINE__, "ps3Manager::OnStateChange(Publisher_External(%p)) Publisher NOT FOUND !?!?",
            static_cast<const void *>(external));
}

ps3Subscriber *ps3Manager::CreateSubscriber() {
  m_subscribers.push_back(std::make_unique<ps3Subscriber>(this, false));
  return m_subscribers.back().get();
}

int ps3Manager::Listen(uint16_t port) {
  // The listener is made once and used again by later calls. A listen address is handed over only
  // when it is made, the notices at each call.
  if (!m_listener) {
    m_listener = std::make_unique<ps3Subscriber>(this, true);
    if (m_listenAddressSet)
      m_listener->SetListenAddress(m_listenAddress);
  }
  m_listener->SetNotices(m_notices);
  return m_listener->DoListen(port);
}

uint16_t ps3Manager::GetListenPort() const { return m_listener ? m_listener->GetListenPort() : 0; }

int ps3Manager::OpenPublisher(const std::string &host, uint16_t port, const std::string &user,
                              const std::string &password, const std::string &branch, const std::string &trader,
                              int cost_bias) {
  char key[320];
  // One session for each server and port: host "q1" and port 4000 give "q1_4000", and a second
  // open with that key fails. CloseSession builds the same text to free the key, so the two
  // formats have to stay alike.
  std::snprintf(key, sizeof key, "%s_%ld", host.c_str(), static_cast<long>(port));
  if (m_openKeys.count(key) || user.empty() || password.empty())
    return kOpenFailed;
  ps3Publisher *p = CreatePublisher();
  if (!p)
    return kOpenFailed;
  // Entered before the session opens and kept if opening fails; CloseSession or Shutdown takes it
  // out.
  m_openKeys.insert(key);
  p->SetCostBias(static_cast<int16_t>(cost_bias));
  p->SetCredentials(user, password);
  p->SetIdentity(branch, trader);
  return p->OpenSession(host.c_str(), port);
}

ps3Session *ps3Manager::SessionOf(ps3Publisher *publisher) const { return publisher; }

void ps3Manager::OnSubscriberStateChange(ps3Subscriber *subscriber) {
  if (m_master)
    m_master->OnSessionStateChange(subscriber);
}

void ps3Manager::OnSubscriberLogon(ps3Subscriber *subscriber) {
  if (m_master)
    m_master->OnSubscriberLogon(subscriber);
}

void ps3Manager::OnPublisherStateChange(ps3Publisher *publisher) {
  if (m_master)
    m_master->OnSessionStateChange(publisher);
  const bool connected = publisher->IsConnected();
  if (!m_probeSubscribed && connected) {
    // Set before the call, so that a state change arriving while Subscribe runs does not ask for
    // the probe topic a second time.
    m_probeSubscribed = true;
    Subscribe(kProbeTopicName, kProbeMask);
  }
  // Only a fall from connected sends the refresh. A publisher that never got through and goes on
  // trying causes none.
  if (connected) {
    publisher->SetWasConnected(true);
  } else if (publisher->WasConnected()) {
    publisher->SetWasConnected(false);
    for (auto &s : m_subscribers)
      if (s->IsConnected() && !s->InFirstMessage())
        s->SendCostRefresh();
  }
  // Runs after a connect as well, since AllFeedsDown is also what takes m_allFeedsDown back.
  DisconnectClientsIfAllFeedsAreDown();
}

// Gives the answer and records it: m_allFeedsDown switches CheckFeedsDownTimer on and off. The
// master is told at each call that finds no feed, not just at the first.
bool ps3Manager::AllFeedsDown() {
  // A manager with a feed of its own is up while that feed offers a usable cost.
  if (m_ownCost > 0 && m_ownCost < kCostUnusable) {
    m_allFeedsDown = false;
    return false;
  }
  for (auto &p : m_publishers) {
    if (!p->IsConnected())
      continue;
    // Being connected is not enough; at least one of the publisher's costs has to lie below
    // kCostUnusable.
    for (int16_t c : p->AllTopicsCosts())
      if (c < kCostUnusable) {
        m_allFeedsDown = false;
        return false;
      }
  }
  m_allFeedsDown = true;
  BugOutLog(3, kSource, __LINE__, "%s", "ps3Manager::AllFeedsDown() All feeds are down");
  if (m_master)
    m_master->OnAllFeedsDown();
  return true;
}

int ps3Manager::DisconnectClientsIfAllFeedsAreDown() {
  if (!AllFeedsDown())
    return 0;
  int count = 0;
  for (auto &s : m_subscribers) {
    // Sessions that receive access data are spared, and so are those already killed or still in
    // their first message. The count covers only the sessions ended by this call.
    if (s->SendsAccessData() || s->IsKilled() || s->InFirstMessage())
      continue;
    BugOutLog(3, kSource, __LINE__,
              "ps3Manager::DisconnectClientsIfAllFeedsAreDown() All feeds are down. Subscriber session '%s' will be "
              "shutdown",
              s->GetName().c_str());
    s->KillSession();
    ++count;
  }
  return count;
}

void ps3Manager::CheckFeedsDownTimer() {
  if (!m_allFeedsDown)
    return;
  const int64_t now = GetNewYorkTimeAsFileTime();
  // Repeats the check while the feeds stay down, which also ends clients that joined after the
  // fall. However often the timer calls, the check runs at most once in 15 seconds.
  if (now - m_lastFeedsDownCheck > kFeedsDownRecheck) {
    m_lastFeedsDownCheck = now;
    DisconnectClientsIfAllFeedsAreDown();
  }
}

void ps3Manager::KillSubscriber(ps3Subscriber *subscriber) {
  if (subscriber)
    subscriber->KillSession();
}

int ps3Manager::PurgeSessions() {
  if (m_listener && m_listener->IsReapable())
    m_listener.reset();
  for (auto it = m_publishers.begin(); it != m_publishers.end();) {
    ps3Publisher *p = it->get();
    // All three must hold. A publisher that lost its connection by itself was not closed by the
    // manager, so it stays and can connect again.
    if (!p->IsConnected() && p->ClosedByManager() && p->LeftConnected()) {
      it = m_publishers.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_subscribers.begin(); it != m_subscribers.end();) {
    if ((*it)->IsReapable()) {
      // m_allTopics holds raw pointers, so the session leaves it before it is destroyed.
      UnsubscribeAllTopics(it->get());
      it = m_subscribers.erase(it);
    } else {
      ++it;
    }
  }
  // The sessions still held, with the listener as one; 0 tells the caller that all are gone.
  return static_cast<int>(m_publishers.size() + m_subscribers.size()) + (m_listener ? 1 : 0);
}

ps3Session *ps3Manager::FindSession(std::string_view name) const {
  if (m_listener && m_listener->GetName() == name)
    return m_listener.get();
  for (auto &p : m_publishers)
    if (p->GetName() == name)
      return p.get();
  for (auto &s : m_subscribers)
    if (s->GetName() == name)
      return s.get();
  return nullptr;
}

ps3Session *ps3Manager::GetSession(int index) const {
  if (index < 0)
    return nullptr;
  // One index runs over the listener, the publishers and the subscribers. With a listener, 2
  // publishers and 3 subscribers, index 4 becomes 3 here and 1 after the publishers, which is the
  // second subscriber.
  if (m_listener) {
    if (index == 0)
      return m_listener.get();
    --index;
  }
  if (index < static_cast<int>(m_publishers.size()))
    return m_publishers[static_cast<size_t>(index)].get();
  index -= static_cast<int>(m_publishers.size());
  if (index < static_cast<int>(m_subscribers.size()))
    return m_subscribers[static_cast<size_t>(index)].get();
  return nullptr;
}

void ps3Manager::CloseSession(std::string_view name) {
  if (m_listener && m_listener->GetName() == name)
    m_listener->KillSession();
  for (auto &p : m_publishers) {
    // The loop goes on after a match, so each publisher of that name is closed, and subscribers of
    // that name after them.
    if (p->GetName() != name)
      continue;
    p->SetGracefulClose(false);
    // Marked before closing, so that a state change reported during DoClose already finds the
    // mark. PurgeSessions keeps an unmarked publisher.
    p->MarkClosedByManager();
    p->DoClose();
    char key[320];
    std::snprintf(key, sizeof key, "%s_%ld", p->GetHost().c_str(), static_cast<long>(p->GetPort()));
    // Frees host and port for another OpenPublisher.
    m_openKeys.erase(key);
  }
  for (auto &s : m_subscribers) {
    if (s->GetName() != name)
      continue;
    s->SetGracefulClose(false);
    s->KillSession();
  }
}

int ps3Manager::KillSessionRequested(unsigned long session_number, std::string_view branch, std::string_view trader) {
  for (auto &s : m_subscribers) {
    if (s->GetSessionNumber() != session_number)
      continue;
    // The number finds the session, and branch and trader have to confirm it; a number that
    // belongs to somebody else closes nothing.
    if (!s->Matches(branch, trader))
      return -1;
    // Sent before the session is killed, as nothing could be sent after. Version 1 makes
    // ForwardToSubscribers pass the bytes on as they are.
    ForwardToSubscribers(s.get(), ps3wire::MakeRemoteDisconnect("Account is already logged on."), 1,
                         ps3wire::kTypeRemoteDisconnect);
    s->KillSession();
    const std::string b(branch), t(trader);
    BugOutLog(2, kSource, __LINE__, "ps3Manager::KillSessionRequested: killed session %d, Br=%s, Trader=%s",
              static_cast<int>(session_number), b.c_str(), t.c_str());
    return 0;
  }
  return -1;
}

int ps3Manager::Shutdown() {
  m_shutDown = true;
  // Reported while the subscribers still exist; further down they are destroyed.
  ReportSessionInfo();
  if (m_listener)
    m_listener->DoClose();
  for (auto &p : m_publishers)
    p->DoClose();
  for (auto &s : m_subscribers)
    s->DoClose();
  // Raw pointers go before what they point to: this list before the subscribers, the hash slots
  // before the topics. Sessions go before topics, because a publisher being destroyed takes its
  // publications off topics that must still be there.
  m_allTopics.clear();
  m_listener.reset();
  m_publishers.clear();
  m_subscribers.clear();
  m_topicSlots.clear();
  m_topics.clear();
  m_openKeys.clear();
  m_pending.Clear();
  return 0;
}

void ps3Manager::SubscribeAllTopics(ps3Subscriber *session, uint32_t mask) {
  // A session already listed is left as it is, so a second call with another mask changes nothing.
  if (std::find(m_allTopics.begin(), m_allTopics.end(), session) != m_allTopics.end())
    return;
  m_allTopics.push_back(session);
  for (auto &[name, topic] : m_topics)
    topic->AddSubscription(session, mask);
}

void ps3Manager::UnsubscribeAllTopics(ps3Subscriber *session) {
  // Only the list entry goes; subscriptions already made on the topics are not touched here.
  m_allTopics.erase(std::remove(m_allTopics.begin(), m_allTopics.end(), session), m_allTopics.end());
}

ps3Subscriber *ps3Manager::GetAllTopicsSession(int index) const {
  if (index < 0 || index >= static_cast<int>(m_allTopics.size()))
    return nullptr;
  return m_allTopics[static_cast<size_t>(index)];
}

int ps3Manager::SumSubscriptions() {
  int sum = 0;
  for (auto &s : m_subscribers)
    sum += s->GetSubscribedTopicCount();
  m_subscriptionSum = sum;
  return sum;
}

void ps3Manager::ReportSessionInfo() {
  for (auto &s : m_subscribers)
    s->ReportSessionInfo();
}

void ps3Manager::BroadcastToSubscribers(std::string_view bytes) {
  if (bytes.empty())
    return;
  for (auto &s : m_subscribers)
    if (s->IsConnected())
      s->Send(bytes);
}

// ---- choice and costs -----------------------------------------------------------------

ps3Publisher *ps3Manager::SelectPublisher(ps3TopicImpl *topic, uint32_t bit, int &cost, int bit_index) {
  // A strategy replaces the built-in choice entirely. One that wants to fall back has to call
  // DefaultSelectPublisher, since calling this method would lead straight back to the strategy.
  if (m_strategy)
    return m_strategy->SelectPublisher(topic, bit, cost, bit_index);
  return DefaultSelectPublisher(topic, bit, cost, bit_index);
}

ps3Publisher *ps3Manager::DefaultSelectPublisher(ps3TopicImpl *topic, uint32_t bit, int &cost, int bit_index) {
  if (m_publishers.empty())
    return nullptr;
  // The lowest cost wins, and a tie goes to the publisher with fewer publications. Costs 10, 5, 5
  // with loads 3, 8, 2 select the third: the second takes the lead with 5, and the third ties at a
  // load of 2 < 8.
  cost = 9999;
  ps3Publisher *best = nullptr;
  ps3Publisher *fallback = nullptr;
  int best_load = 99999;
  for (auto &owned : m_publishers) {
    ps3Publisher *p = owned.get();
    if (!p->IsConnected())
      continue;
    int c = 0;
    if (!topic) {
      c = p->GetCost(nullptr, bit);
    } else if (bit_index > 31 || bit_index < 0) {
      c = p->GetCost(&topic->GetName(), bit);
    } else {
      // On a root manager, a publisher that itself provides the symbol's bit is taken at once if
      // its cost is usable, without looking at the rest. Any other publisher with providers is
      // passed over, and the bit is noted as not found if no provider is registered for it.
      if (m_root) {
        const bool provided = IsSymbolMaskProvided(topic->GetName(), bit);
        if (provided && p->IsProvidedBySelf(topic->GetName(), bit)) {
          const int own = p->GetCost(&topic->GetName(), bit);
          if (own < kCostUnusable) {
            cost = own;
            return p;
          }
        }
        if (p->HasProviders()) {
          if (!provided)
            SetSymbolMaskNotFound(topic->GetName(), bit);
          continue;
        }
      }
      if (topic->MaySelectPublisher(p, bit_index)) {
        c = p->GetCost(&topic->GetName(), bit);
      } else {
        // Above the starting cost of 9999, so a publisher the topic rules out cannot become the
        // best. The first of them is returned when nobody else qualifies, and cost is then still
        // 9999.
        c = 10000;
        if (!fallback)
          fallback = p;
      }
    }
    const int load = p->GetPublicationCount();
    if (c == cost && load < best_load) {
      best = p;
      best_load = load;
    }
    if (c < cost) {
      cost = c;
      best = p;
      best_load = load;
    }
  }
  return best ? best : fallback;
}

int ps3Manager::RequestFromAllPublishers(ps3TopicImpl *topic, uint32_t mask) {
  int n = 0;
  for (auto &p : m_publishers) {
    if (!p->IsConnected())
      continue;
    TopicPublication *pub = topic->AddPublication(p.get(), mask);
    // Makes sure the publication holds the bits, whether it is new or was there before, by the
    // time Subscribe passes it on.
    pub->mask |= mask;
    p->Subscribe(pub);
    ++n;
  }
  return n;
}

int ps3Manager::GetCost(uint32_t mask, const std::string *name) {
  // Costs of 0 or less are left out, and 32000 marks that nothing was found. An own cost of 50
  // with publishers at 0 and 20 gives 20; with no positive cost below 32000 the answer is
  // kCostNone.
  int best = m_ownCost > 0 ? m_ownCost : 32000;
  for (auto &p : m_publishers) {
    const int c = p->GetCost(name, mask);
    if (c > 0 && c < best)
      best = c;
  }
  return best >= 32000 ? kCostNone : best;
}

void ps3Manager::OnCostsChanged(uint32_t mask) {
  // A null name asks for the cost over all topics, and the one line serves every client.
  const std::string line = ps3wire::FormatQueryAnswer(kAllTopicsName, mask, CapCost(GetCost(mask, nullptr)));
  for (auto &s : m_subscribers)
    if (s->IsConnected() && !s->InFirstMessage())
      s->Send(line);
}

void ps3Manager::OnTopicCostChanged(std::string_view name, uint32_t mask, int cost) {
  if (name.empty())
    return;
  // GetTopic and not FindTopic: a cost for a name not known yet creates its topic.
  ps3TopicImpl *topic = GetTopic(name);
  if (!topic)
    return;
  topic->SendText(mask, ps3wire::FormatQueryAnswer(name, mask, CapCost(cost)));
}

void ps3Manager::ReassureAllTopics() {
  for (auto &[name, topic] : m_topics) {
    if (ps3wire::IsOptionTopicName(name))
      continue;
    topic->ClearChoiceMemory();
    uint32_t supplied = 0;
    for (auto &p : topic->Publications())
      if (p->published)
        supplied |= p->mask;
    // Only published publications count as supply. With 0x82 requested and 0x80 published, just
    // 0x2 is asked for again.
    const uint32_t unsupplied = topic->GetRequestedMask() & ~supplied;
    if (unsupplied)
      topic->AssureDataSupply(unsupplied);
  }
}

void ps3Manager::AddSymbolMaskProvider(std::string_view symbol, uint32_t mask) {
  if (symbol.empty() || mask == 0)
    return;
  m_providers[std::string(symbol)] |= mask;
}

bool ps3Manager::IsSymbolMaskProvided(std::string_view symbol, uint32_t mask) const {
  if (symbol.empty())
    return false;
  const auto it = m_providers.find(symbol);
  // One common bit is enough: a mask of 0x82 counts as provided when only 0x80 is registered.
  return it != m_providers.end() && (it->second & mask);
}

size_t ps3Manager::ClearSymbolMaskProviders() {
  const size_t n = m_providers.size();
  m_providers.clear();
  BugOutLog(3, kSource, __LINE__, "ClearSymbolMaskProviders() %lu SymbolMaskProviders cleared",
            static_cast<unsigned long>(n));
  return n;
}

bool ps3Manager::ClearSymbolMaskProviders(std::string_view symbol, uint32_t mask) {
  if (symbol.empty())
    return false;
  const auto it = m_providers.find(symbol);
  if (it == m_providers.end())
    return false;
  // Taking 0x80 from 0x82 leaves 0x2. A mask wider than the entry leaves 0 in the map, which
  // IsSymbolMaskProvided reads as not provided.
  if (it->second == mask)
    m_providers.erase(it);
  else
    it->second &= ~mask;
  const std::string s(symbol);
  BugOutLog(3, kSource, __LINE__, "ClearSymbolMaskProviders(%s,%lu)", s.c_str(), static_cast<unsigned long>(mask));
  return true;
}

void ps3Manager::SetSymbolMaskNotFound(std::string_view symbol, uint32_t mask) {
  if (symbol.empty() || mask == 0)
    return;
  m_notFound[std::string(symbol)] |= mask;
}

bool ps3Manager::IsSymbolMaskNotFound(std::string_view symbol, uint32_t mask) const {
  if (symbol.empty() || mask == 0)
    return false;
  const auto it = m_notFound.find(symbol);
  return it != m_notFound.end() && (it->second & mask);
}

// ---- probe and cycles ---------------------------------------------------------------------

void ps3Manager::OnProbeUpdate(ps3TopicImpl *topic) {
  const uint64_t call = m_probeCalls++;
  // The first update only raises the call count; its times are not read.
  if (call == 0)
    return;
  double a = 0, b = 0, c = 0;
  if (!topic->GetData()->GetProbeTimes(a, b, c))
    return;
  // All three times have to move forward together. The test is written as a negation so that a
  // time that is not a number is dropped as well.
  if (!(a > m_probeLast[0] && b > m_probeLast[1] && c > m_probeLast[2]))
    return;
  m_probeLast[0] = a;
  m_probeLast[1] = b;
  m_probeLast[2] = c;
  const double d1 = c - b;
  const double d2 = c - a;
  // The first sample only sets the two minima; the figures start with the next one.
  if (!m_probeSampled) {
    m_probeSampled = true;
    m_probeMin[0] = d1;
    m_probeMin[1] = d2;
    return;
  }
  m_probeMin[0] = std::min(m_probeMin[0], d1);
  m_probeMin[1] = std::min(m_probeMin[1], d2);
  // The trade-date clock in days.
  const double now = static_cast<double>(GetNewYorkTimeAsFileTime()) / (86400.0 * plat::kFileTimePerSecond);
  // Figures 0 and 2 are the excess over the smallest difference so far, which removes a constant
  // offset between the times. Differences of 5, 3 and 4 in a row give 4 - 3 = 1 for the last.
  // Figure 1 is the age of c, so c has to be in days on the same clock as now.
  m_probeFigure[0] = std::max(0.0, d1 - m_probeMin[0]);
  m_probeFigure[1] = std::max(0.0, now - c);
  m_probeFigure[2] = std::max(0.0, d2 - m_probeMin[1]);
}

bool ps3Manager::IsCycleComplete() {
  // Counts its own calls against the target in m_cycleCounter[0]. The answer is true at the first
  // call, at the target and, from a target of 3 on, halfway: a target of 5 gives true at calls 1,
  // 3 and 5.
  const uint32_t before = m_cycleCounter[1]++;
  const uint32_t second = m_cycleCounter[1];
  const uint32_t first = m_cycleCounter[0];
  return before == 0 || second == first || (first >= 3 && second == (first + 1) / 2);
}

// ---- limits ------------------------------------------------------------------------------------

void ps3Manager::SetSubscriptionLimit(int limit) {
  m_subscriptionLimit = limit;
  // 0 stands for no limit. Any other value applies at once to the clients present, and one that
  // holds exactly the limit is ended too, unless it is exempt.
  if (limit == 0)
    return;
  for (auto &s : m_subscribers)
    if (!s->IsExempt() && s->GetSubscribedTopicCount() >= limit)
      s->KillSession();
}

void ps3Manager::OnSubscriptionLimitExceeded(const std::string &line) {
  if (m_master)
    m_master->OnSubscriptionLimitExceeded(line);
}

// ---- forwarding ------------------------------------------------------------------------------

void ps3Manager::SendToPublisher(ps3Publisher *publisher, const RelayQueue::Message &message) {
  size_t sent = message.bytes.size();
  // Enciphered only at this point, so a message that waited in the queue is kept plain and goes
  // out under the session key in force when it is sent.
  if (message.version == 2) {
    std::string cipher;
    if (!publisher->Encipher(message.bytes, cipher))
      return;
    std::string payload;
    AppendLengthPrefixed(payload, cipher);
    const std::string wire = ps3wire::MakeClientBinary(message.type, payload);
    sent = wire.size();
    publisher->SendData(wire.data(), wire.size());
  } else {
    if (message.bytes.empty())
      return;
    publisher->SendData(message.bytes.data(), message.bytes.size());
  }
  BugOutLog(3, kSource, __LINE__, "ps3Manager::ForwardToPublishers() Sent msg type %u size %lu to Pub %s",
            static_cast<unsigned>(message.type), static_cast<unsigned long>(sent), publisher->GetName().c_str());
}

void ps3Manager::ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) {
  if (m_relayBlocked || m_publishers.empty())
    return;
  ps3Publisher *first = m_publishers.front().get();
  // Only the first publisher in the list receives forwarded messages. One of a version above the
  // publisher's is dropped here, before it could enter the queue.
  if (static_cast<uint32_t>(first->GetAuthenticationVersion()) < version)
    return;
  if (!first->IsLoggedOn()) {
    m_pending.Push(bytes, version, type);
    return;
  }
  // What waited goes first, so that the new message does not overtake it.
  SendPendingTo(first);
  SendToPublisher(first, RelayQueue::Message{std::string(bytes), version, type});
}

void ps3Manager::FlushPendingUpstream(ps3Publisher *publisher) {
  // The queue belongs to the front publisher, so a logon of any other one leaves it waiting.
  if (m_relayBlocked || m_publishers.empty() || m_publishers.front().get() != publisher || !publisher->IsLoggedOn())
    return;
  SendPendingTo(publisher);
}

void ps3Manager::SendPendingTo(ps3Publisher *publisher) {
  // What waited is sent in order; a message of a version the publisher does
  // not speak is dropped.
  while (!m_pending.Empty()) {
    const RelayQueue::Message message = m_pending.Pop();
    if (static_cast<uint32_t>(publisher->GetAuthenticationVersion()) >= message.version)
      SendToPublisher(publisher, message);
  }
}

void ps3Manager::ForwardToSubscribers(ps3Subscriber *subscriber, std::string_view bytes, uint32_t version,
                                      uint8_t type) {
  if (!subscriber || bytes.empty())
    return;
  if (version != 2) {
    subscriber->Send(bytes);
    BugOutLog(3, kSource, __LINE__, "ps3Manager::ForwardToSubscribers() Sent msg type %u size %lu to Pub %s",
              static_cast<unsigned>(type), static_cast<unsigned long>(bytes.size()), subscriber->GetName().c_str());
    return;
  }
  std::string cipher;
  // Without a ready session key the message is dropped; it is not sent in plain instead.
  if (!subscriber->IsSessionKeyReady() || !subscriber->Encipher(bytes, cipher))
    return;
  std::string payload;
  AppendLengthPrefixed(payload, cipher);
  const std::string wire = ps3wire::MakeServerBinary(type, payload);
  subscriber->Send(wire);
  BugOutLog(3, kSource, __LINE__, "ps3Manager::ForwardToSubscribers() Sent msg type %u size %lu to Pub %s",
            static_cast<unsigned>(type), static_cast<unsigned long>(wire.size()), subscriber->GetName().c_str());
}

void ps3Manager::ForwardToAllSubscribers(std::string_view bytes, uint32_t version, uint8_t type, bool force) {
  for (auto &s : m_subscribers) {
    // With force, clients that receive no access data are reached too, as the tick-size tables
    // need. A client still in its first message or not connected is passed over either way.
    if (!(s->SendsAccessData() || force) || s->InFirstMessage() || !s->IsConnected())
      continue;
    if (static_cast<uint32_t>(s->GetConnectionVersion()) < version)
      continue;
    ForwardToSubscribers(s.get(), bytes, version, type);
  }
}

void ps3Manager::BroadcastTraderQuoteEntitlements() {
  const std::string text = FormatKeyValueList(m_entitlements);
  if (text.empty())
    return;
  for (auto &s : m_subscribers)
    if (s->SendsAccessData() && !s->InFirstMessage() && s->GetConnectionVersion() == 2)
      ForwardToSubscribers(s.get(), text, 2, ps3wire::kTypeEntitlements);
}

void ps3Manager::OnTickSizeTables(std::string_view text) {
  bool read = false;
  if (m_tickTables) {
    // When m_tickTables is set, it does the reading, and GetTickSizeTablesText formats from it as
    // well; m_priceTiers is used only without it.
    read = m_tickTables->Parse(text);
  } else {
    // A table that cannot be read leaves the one in use.
    PriceTierTable parsed;
    std::string copy(text);
    read = parsed.Parse(copy);
    if (read)
      m_priceTiers = std::move(parsed);
  }
  if (!read) {
    BugOutLog(1, kSource, __LINE__, "%s", "ps3Manager::OnTickSizeTables() tables could not be read, kept the old ones");
    return;
  }
  // Clients get the tables now in use, formatted afresh, not the text that came in.
  RelayTickSizeTables(GetTickSizeTablesText());
}

void ps3Manager::RelayTickSizeTables(std::string_view text) {
  if (!text.empty())
    ForwardToAllSubscribers(text, 2, ps3wire::kTypeTickTables, true);
}

std::string ps3Manager::GetTickSizeTablesText() const {
  if (m_tickTables)
    return m_tickTables->Format();
  std::string text;
  if (!m_priceTiers.empty())
    m_priceTiers.Format(text);
  return text;
}

// ---- statistics ----------------------------------------------------------------------------------

void ps3Manager::CountReceived(ps3Session *, size_t bytes) {
  // Sizes of 0 are left out, here and in the three counters below, so that the count stands for
  // transfers that carried bytes.
  if (bytes) {
    ++m_received.count;
    m_received.bytes += bytes;
  }
}

void ps3Manager::CountSent(ps3Session *, size_t bytes) {
  if (bytes) {
    ++m_sent.count;
    m_sent.bytes += bytes;
  }
}

void ps3Manager::CountTopicUpdate(ps3TopicImpl *, size_t bytes) {
  if (bytes) {
    ++m_updates.count;
    m_updates.bytes += bytes;
  }
}

void ps3Manager::CountTopicBytesSent(ps3TopicImpl *, size_t bytes) {
  if (bytes) {
    ++m_topicSent.count;
    m_topicSent.bytes += bytes;
  }
}

// ---- access data ------------------------------------------------------------------------------

void ps3Manager::SetAccessEntry(std::string_view key, std::string_view value) {
  if (key.empty())
    return;
  plat::CriticalSectionLock lock(m_accessLock);
  // Key and value are cut to 16 characters, the two halves of a 32-byte access block. Keys that
  // share their first 16 characters therefore share one entry.
  std::string &slot = m_accessTable[std::string(key.substr(0, 16))];
  // The old value is overwritten first, since a shorter new one would leave its tail in the
  // buffer.
  ps3access::Wipe(slot);
  slot.assign(value.substr(0, 16));
}

void ps3Manager::ClearAccessTable() {
  plat::CriticalSectionLock lock(m_accessLock);
  for (auto &[key, value] : m_accessTable)
    ps3access::Wipe(value);
  m_accessTable.clear();
  ps3access::Wipe(m_accessV2);
}

// Hands out a copy, which the caller has to wipe after use as AuthenticateUser does. An empty
// result means an unknown key or an empty value.
std::string ps3Manager::GetAccessEntry(std::string_view key) const {
  plat::CriticalSectionLock lock(m_accessLock);
  const auto it = m_accessTable.find(key);
  return it == m_accessTable.end() ? std::string() : it->second;
}

size_t ps3Manager::GetAccessEntryCount() const {
  plat::CriticalSectionLock lock(m_accessLock);
  return m_accessTable.size();
}

bool ps3Manager::PublishAccessData() {
  plat::CriticalSectionLock lock(m_accessLock);
  if (m_accessTable.empty())
    return false;
  ps3access::Wipe(m_accessV2);
  // Kept in plain form for GetAccessData; ForwardToSubscribers enciphers it anew with each
  // client's own key.
  m_accessV2 = ps3access::FormatAccessBlocks(m_accessTable);
  for (auto &s : m_subscribers)
    if (s->SendsAccessData() && !s->InFirstMessage() && s->GetConnectionVersion() == 2)
      ForwardToSubscribers(s.get(), m_accessV2, 2, ps3wire::kTypeAccessData);
  return true;
}

void ps3Manager::OnAccessData(std::string_view bytes, int version, ps3Publisher *session) {
  // The version-1 form cannot be read here and is never kept.
  if (version != 2 || !session || bytes.empty())
    return;
  std::string plain;
  // Deciphered before the table is touched, so a failure leaves the old entries in force.
  if (!session->Decipher(bytes, plain))
    return;
  {
    plat::CriticalSectionLock lock(m_accessLock);
    for (auto &[key, value] : m_accessTable)
      ps3access::Wipe(value);
    m_accessTable.clear();
    // Only whole blocks are read: 70 bytes give those at 0 and 32, and the last 6 are passed over.
    // A block that does not parse or has no key is skipped.
    for (size_t at = 0; at + 32 <= plain.size(); at += 32) {
      std::string key, value;
      if (ParseUserIdPassword(std::string_view(plain).substr(at, 32), key, value) && !key.empty())
        m_accessTable[key] = value;
      ps3access::Wipe(value);
    }
    ps3access::Wipe(m_accessV2);
    m_accessV2 = plain;
  }
  // Sent from the local copy after the lock is released; the copy is wiped once the last client
  // has been served.
  for (auto &s : m_subscribers)
    if (s->SendsAccessData() && !s->InFirstMessage() && s->GetConnectionVersion() == 2)
      ForwardToSubscribers(s.get(), plain, 2, ps3wire::kTypeAccessData);
  ps3access::Wipe(plain);
}

std::string ps3Manager::GetAccessData(int version) const {
  if (version != 2)
    return {};
  plat::CriticalSectionLock lock(m_accessLock);
  return m_accessV2;
}

bool ps3Manager::EncodeAccessData(std::string_view bytes, size_t out_length, std::string &out) {
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  uint32_t salt[2] = {0, 0};
  if (!plat::GetRandomBytes(salt, sizeof salt)) {
    salt[0] = static_cast<uint32_t>(plat::GetTickCount64());
    salt[1] = static_cast<uint32_t>(plat::GetSystemTimeAsFileTime());
  }
  return ps3access::EncodeAccessData(bytes, out_length, GetAccessScramblerStart(),
                                     ps3access::ScramblerDateText(ny.wDayOfWeek, ny.wYear, ny.wMonth, ny.wDay), salt[0],
                                     salt[1], out);
}

bool ps3Manager::DecodeAccessData(std::string_view, size_t, std::string &) const { return false; }

bool ps3Manager::ParseUserIdPassword(std::string_view block, std::string &key, std::string &value) const {
  return SplitLogonBlock(block, key, value);
}

bool ps3Manager::AuthenticateUser(const std::string &user, const std::string &secret, bool &send_access_data,
                                  bool &exempt, int version, ps3Subscriber *session) {
  // Nobody without a name or a password, and nobody the table does not know.
  if (user.empty() || secret.empty())
    return false;
  std::string stored = GetAccessEntry(user);
  if (stored.empty())
    return false;
  bool ok = false;
  if (version == 2) {
    // In version 2 the secret is the MD5 digest of challenge and stored password, joined in the
    // order AnswerChallenge uses. Without an 8-byte challenge ok stays false and the logon is
    // refused.
    if (session && session->GetChallenge().size() == 8) {
      std::string digest;
      CQelEncryptionAlgorithms hasher;
      if (hasher.MD5_Hash(session->GetChallenge() + stored, digest))
        ok = ps3access::SecretsEqual(digest, secret);
      ps3access::Wipe(digest);
    }
  } else {
    ok = ps3access::SecretsEqual(stored, secret);
  }
  // Wiped before the result is tested, so that a refused logon overwrites it too.
  ps3access::Wipe(stored);
  if (!ok)
    return false;
  const std::string reserved1 = GetReservedUserName(1);
  const std::string reserved2 = GetReservedUserName(2);
  // Both reserved names receive access data, and the second is also exempt. The flags are only
  // raised here, so the caller has to set them to false beforehand.
  if ((!reserved1.empty() && user == reserved1) || (!reserved2.empty() && user == reserved2)) {
    send_access_data = true;
    if (!reserved2.empty() && user == reserved2)
      exempt = true;
  }
  return true;
}

void ps3Manager::WriteLogonStats(std::string_view text, int kind) {
  m_logonStats.Open(GetIniPath());
  // Kind 1 is a version-1 logon text, which this manager cannot read; it is
  // never written (it would hold a password).
  if (kind != 2)
    return;
  const std::string record(text);
  // The master hears of records with text only, while WriteIdentity receives an empty one as well.
  if (!record.empty() && m_master)
    m_master->OnClientIdentified(record);
  m_logonStats.WriteIdentity(record);
}

// ---- the Activ strategy -------------------------------------------------------------------------

ps3Publisher *ActivSelectPublisherStrategy::SelectPublisher(ps3TopicImpl *topic, uint32_t bit_mask, int &cost,
                                                            int bit_index) {
  if (!m_manager)
    return nullptr;
  if (topic) {
    const std::string &name = topic->GetName();
    // What follows the last dash decides: "ABC-T" and "A-B-V" take the branch below, while "ABC"
    // and "ABC-X" go to the default choice.
    const size_t dash = name.rfind('-');
    if (dash != std::string::npos) {
      const std::string suffix = name.substr(dash + 1);
      if (suffix == "T" || suffix == "V") {
        cost = 1;
        for (auto &p : m_manager->Publishers())
          if (p->IsConnected() && p->GetServerInfoName() == "Activ")
            return p.get();
        // No fallback to the default choice: with no such publisher connected, these topics get
        // none.
        return nullptr;
      }
    }
  }
  return m_manager->DefaultSelectPublisher(topic, bit_mask, cost, bit_index);
}

} // namespace dov
