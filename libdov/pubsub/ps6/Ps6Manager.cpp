/*
 * Routes work between the owner, the topics and the server sessions of the credit link.
 * Subscribing finds or makes a topic over the owner's record and lets it ask for supply, and
 * SelectPublisher picks a connected session by cost and then by load. Events from sessions and
 * topics go on to the owner through m_master and are dropped when it is null. Only the request
 * queue is locked; topics, sessions and counters rely on staying on one thread. Pointers to
 * sessions are also held by the topics and the default suppliers, so ForgetPublisher must run
 * before a single session is taken out.
 */
#include "libdov/pubsub/ps6/Ps6Manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/pubsub/ps6/Ps6Topic.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

namespace {

constexpr int64_t kFeedCheckUnits = 150000000; // 15 seconds of 100 ns
constexpr uint32_t kShutdownWaitMs = 100;

// OpenPublisher and CloseSession must build the same key for the same session, so both use this:
// host "cred1" and port 7000 give "cred1_7000". The host is cut at 300 characters and compared as
// spelled, case included.
std::string SessionKey(const std::string &host, long port) {
  char key[320];
  std::snprintf(key, sizeof key, "%.300s_%ld", host.c_str(), port);
  return key;
}

} // namespace

// No method changes the cipher's key words later, so a manager keeps the date key word it was
// built with.
ps6Manager::ps6Manager(const CreditLogonConstants &constants, uint32_t key_word_b) : m_cipher(constants, key_word_b) {}

ps6Manager::~ps6Manager() {
  // The owner usually holds the manager and is going away itself: the
  // closing sessions must not call it back.
  m_master = nullptr;
  if (!m_shutDown)
    Shutdown();
}

// ---- request queue -----------------------------------------------------------------

void ps6Manager::QueueRequest(std::string name, uint32_t mask) {
  plat::CriticalSectionLock lock(m_lock);
  // Equal requests are not merged; each is handed out in its turn.
  m_requests.push_back({std::move(name), mask});
}

// Leaves out untouched when nothing waits.
bool ps6Manager::PopRequest(ps6Request &out) {
  plat::CriticalSectionLock lock(m_lock);
  if (m_requests.empty())
    return false;
  out = std::move(m_requests.front());
  m_requests.pop_front();
  return true;
}

ps6Request ps6Manager::PopRequest() {
  ps6Request request;
  PopRequest(request);
  return request;
}

// The count can be out of date once the lock is released, so a consumer should go by PopRequest's
// result.
size_t ps6Manager::GetRequestCount() const {
  plat::CriticalSectionLock lock(m_lock);
  return m_requests.size();
}

// ---- owner ----------------------------------------------------------------------------

ps6Publisher *ps6Manager::OpenPublisher(const std::string &host, const std::string &text_a, const std::string &text_b,
                                        long port, const std::string &user, const std::string &password,
                                        uint16_t option) {
  // All refusals come before a session is made, so a refused call leaves nothing behind.
  const std::string key = SessionKey(host, port);
  if (m_sessionKeys.count(key) || user.empty() || password.empty() || m_shutDown)
    return nullptr;
  ps6Publisher *publisher = CreatePublisher();
  if (!publisher)
    return nullptr;
  // The key stays taken until CloseSession gives it back; a lost connection alone does not free
  // the host and port.
  m_sessionKeys.insert(key);
  std::string upper = user;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char &ch : upper)
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // Credentials and address are set first, so that the session has them when resolving starts.
  publisher->SetCredentials(std::move(upper), password, option);
  publisher->SetHostAndPort(host, port);
  publisher->ResolveHost(host.c_str(), static_cast<int>(port), text_a.c_str(), text_b.c_str());
  return publisher;
}

int ps6Manager::Subscribe(std::string_view name, uint32_t bits) {
  // Makes the topic if it is new. The result is 0 even when no topic can be had.
  if (ps6TopicImpl *topic = GetTopic(name))
    topic->AssureDataSupply(bits);
  return 0;
}

int ps6Manager::Unsubscribe(std::string_view name) {
  if (ps6TopicImpl *topic = GetTopic(name))
    topic->WithdrawAllLinks();
  return 0;
}

int ps6Manager::Shutdown() {
  // Set before the closes, so that OpenPublisher and the feed form of CreatePublisher refuse
  // anything asked for while they run. The flag is not cleared again.
  m_shutDown = true;
  bool closed_socket = false;
  for (auto &p : m_publishers) {
    // A feed's session is not closed here, only deleted below with the rest.
    if (p->GetExternalFeed())
      continue;
    // The socket is looked at before Close, which may give it up. One open socket is enough to
    // need the wait.
    closed_socket = closed_socket || p->GetSocket() != plat::kInvalidSocket;
    p->Close();
  }
  // The closes go out before the sessions and their buffers are freed.
  if (closed_socket)
    plat::Sleep(kShutdownWaitMs);
  // Topics go first: they hand their links back to the sessions.
  m_topics.clear();
  // Left to the destructor, members would go in reverse order of declaration, and the sessions
  // would be deleted before the topics that still link to them.
  m_publishers.clear();
  m_removed.clear();
  return 0;
}

// ---- topics ------------------------------------------------------------------------------

ps6TopicImpl *ps6Manager::GetTopic(std::string_view name) {
  // A known topic is returned even without an owner; only making a new one needs m_master.
  if (const auto it = m_topics.find(name); it != m_topics.end())
    return it->second.get();
  if (!m_master || name.empty() || name.size() > ps6wire::kMaxName)
    return nullptr;
  CTarv6Data *data = m_master->GetTopicData(std::string(name));
  if (!data)
    return nullptr;
  auto topic = std::make_unique<ps6TopicImpl>(this, data);
  // The topic is filed under its own name, which may differ from the one asked for. If that name
  // is already present, try_emplace keeps the older topic, the new one is dropped on return, and
  // the caller gets the older.
  const std::string key = topic->GetName();
  auto [it, added] = m_topics.try_emplace(key, std::move(topic));
  return it->second.get();
}

ps6TopicImpl *ps6Manager::FindTopic(std::string_view name) const {
  const auto it = m_topics.find(name);
  return it == m_topics.end() ? nullptr : it->second.get();
}

void ps6Manager::OnTopicData(ps6TopicImpl *topic) {
  if (m_master && topic)
    m_master->OnTopicUpdate(topic->GetData());
}

void ps6Manager::AssureDataSupply() {
  for (auto &[name, topic] : m_topics)
    topic->ReassureSupply();
}

// ---- sessions ----------------------------------------------------------------------------------

ps6Publisher *ps6Manager::CreatePublisher() {
  // The manager owns the session. The returned pointer stays good when the vector grows, since
  // only the unique_ptr moves, not the session.
  m_publishers.push_back(std::make_unique<ps6Publisher>(this));
  return m_publishers.back().get();
}

ps6Publisher *ps6Manager::CreatePublisher(ps6ExternalFeed *feed) {
  if (m_shutDown || !feed)
    return nullptr;
  m_publishers.push_back(std::make_unique<ps6Publisher>(this, feed));
  return m_publishers.back().get();
}

void ps6Manager::RemovePublisher(ps6ExternalFeed *feed) {
  // The test on feed keeps a null argument from matching a session that has no feed.
  const auto it = std::find_if(m_publishers.begin(), m_publishers.end(),
                               [&](const auto &p) { return feed && p->GetExternalFeed() == feed; });
  if (it == m_publishers.end())
    return;
  // Must come before the move, which leaves the vector's pointer empty. The session itself lives
  // on in m_removed, so a call still running inside it can finish.
  ForgetPublisher(it->get());
  m_removed.push_back(std::move(*it));
  m_publishers.erase(it);
}

void ps6Manager::OnStateChange(ps6ExternalFeed *feed) {
  for (auto &p : m_publishers)
    if (feed && p->GetExternalFeed() == feed) {
      p->OnFeedStateChange();
      // Leaves at once, because the call above can lead back to RemovePublisher and change the
      // vector under the loop.
      return;
    }
}

void ps6Manager::NotifySessionState(ps6Session *session) {
  if (m_master)
    m_master->OnSessionStateChange(session);
}

// The owner hears of this session's change first, and of all feeds being down only after it.
int ps6Manager::OnPublisherStateChange(ps6Publisher *publisher) {
  if (m_master && publisher)
    m_master->OnSessionStateChange(publisher);
  return DisconnectClientsIfAllFeedsAreDown();
}

void ps6Manager::ForgetPublisher(ps6Publisher *publisher) {
  // Clears both places that hold the session's pointer, the default suppliers and the topics'
  // links, so that none is left when it is deleted.
  for (auto &entry : m_defaultSuppliers)
    if (entry.publisher == publisher)
      entry = Supplier{};
  for (auto &[name, topic] : m_topics)
    topic->RemovePublisherLink(publisher);
}

int ps6Manager::ReapSessions() {
  for (auto it = m_publishers.begin(); it != m_publishers.end();) {
    ps6Publisher *p = it->get();
    // A session that merely lost its connection stays in the list; it must also have been closed
    // by the manager and have gone down.
    if (!p->IsConnected() && p->ClosedByManager() && p->WentDown()) {
      ForgetPublisher(p);
      it = m_publishers.erase(it);
    } else {
      ++it;
    }
  }
  return static_cast<int>(m_publishers.size());
}

ps6Session *ps6Manager::FindSession(std::string_view name) const {
  for (auto &p : m_publishers)
    if (p->GetName() == name)
      return p.get();
  return nullptr;
}

// An index holds only until a session is reaped or removed, since the later ones then move down.
ps6Session *ps6Manager::GetSession(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_publishers.size())
    return nullptr;
  return m_publishers[static_cast<size_t>(index)].get();
}

int ps6Manager::CloseSession(std::string_view name) {
  for (auto &p : m_publishers) {
    if (p->GetName() != name)
      continue;
    p->CloseByManager();
    // The key is freed at once, so the same host and port can be opened again while the old
    // session still waits for ReapSessions.
    m_sessionKeys.erase(SessionKey(p->GetHost(), p->GetPort()));
  }
  return 0;
}

// Id 4660 gives 52, then 8, then 1, which reads "q81". The loop body runs before its test, so id 0
// gives "0" and not an empty text. A 64-bit id needs at most 11 digits, so the limit of 15 cuts
// nothing.
std::string ps6Manager::FormatProcessTag(uint64_t id) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_.";
  std::string text;
  do {
    text.push_back(kDigits[id % 64]);
    id /= 64;
  } while (id != 0 && text.size() < 15);
  return text;
}

std::string ps6Manager::GetProcessTag() const {
  static const std::string tag = FormatProcessTag(static_cast<uint64_t>(plat::GetCurrentProcessId()));
  return tag;
}

// ---- costs and supply ----------------------------------------------------------------------------

ps6Publisher *ps6Manager::SelectPublisher(ps6TopicImpl *topic, uint32_t bits) {
  // The lowest cost wins, and the lower load decides between equal costs: with cost and load 20/5,
  // 10/8 and 10/3 the third is chosen. A full tie keeps the earlier session, and a cost above 9999
  // is never chosen.
  ps6Publisher *choice = nullptr;
  int best_cost = 9999;
  int best_load = 99999;
  for (auto &p : m_publishers) {
    if (!p->IsConnected())
      continue;
    const int cost = p->GetCost(topic ? &topic->GetName() : nullptr, bits);
    const int load = p->GetActiveSubscriptionCount();
    if (cost == best_cost && load < best_load) {
      choice = p.get();
      best_load = load;
    } else if (cost < best_cost) {
      choice = p.get();
      best_cost = cost;
      best_load = load;
    }
  }
  return choice;
}

int16_t ps6Manager::GetBestCost(uint32_t bits, const std::string *name) {
  // Asks every session, connected or not, and ignores costs of 0 or less. 32000 stands for nothing
  // found, which also keeps the result within 16 bits.
  if (m_publishers.empty())
    return kTarv6CostNone;
  int best = 32000;
  for (auto &p : m_publishers) {
    const int cost = p->GetCost(name, bits);
    if (cost > 0 && cost < best)
      best = cost;
  }
  return static_cast<int16_t>(best < 32000 ? best : kTarv6CostNone);
}

// Its one effect is that GetTopic makes the topic if it is new.
void ps6Manager::SendTopicCost(std::string_view name, uint32_t mask, int16_t cost) {
  (void)GetTopic(name);
  (void)mask;
  (void)cost;
}

bool ps6Manager::AllFeedsDown() {
  for (auto &p : m_publishers) {
    if (!p->IsConnected())
      continue;
    // One usable cost on one connected session is enough to count as up. With no sessions at all
    // the feeds count as down, and the owner is told on every call while that lasts, not just on
    // the change.
    for (int16_t c : p->Costs())
      if (c < kTarv6CostUnusable)
        return false;
  }
  if (m_master)
    m_master->OnAllFeedsDown();
  return true;
}

int ps6Manager::DisconnectClientsIfAllFeedsAreDown() {
  (void)AllFeedsDown();
  return 0;
}

void ps6Manager::CheckFeeds() {
  if (m_feedCheck) {
    const int64_t now = GetNewYorkTimeAsFileTime();
    // m_lastFeedCheck starts at 0, so the first call after switching the check on runs it straight
    // away. OnTimer below is called each time, whether the check is on or off.
    if (now - m_lastFeedCheck > kFeedCheckUnits) {
      m_lastFeedCheck = now;
      DisconnectClientsIfAllFeedsAreDown();
    }
  }
  if (m_master)
    m_master->OnTimer();
}

// Counts its own calls, so ask once per cycle. It is true on the first call, on the call that
// matches the cycle count, and, from a count of 3, on the middle one: with 5 cycles, calls 1, 3
// and 5.
bool ps6Manager::IsReportCycle() {
  const uint32_t before = m_cycleCalls++;
  if (before == 0 || m_cycleCalls == m_cycleCounter)
    return true;
  return m_cycleCounter >= 3 && m_cycleCalls == (m_cycleCounter + 1) / 2;
}

// ---- statistics -------------------------------------------------------------------------------------

void ps6Manager::CountTopicUpdate(ps6TopicImpl *, size_t bytes) {
  // The tallies are totals for the whole link; the topic or session passed in is not used.
  ++m_updates.count;
  m_updates.bytes += bytes;
}
void ps6Manager::CountReceived(ps6Session *, size_t bytes) {
  ++m_received.count;
  m_received.bytes += bytes;
}
void ps6Manager::CountTopicSent(ps6TopicImpl *, size_t bytes) {
  ++m_topicSent.count;
  m_topicSent.bytes += bytes;
}
void ps6Manager::CountSent(ps6Session *, size_t bytes) {
  ++m_sent.count;
  m_sent.bytes += bytes;
}

// ---- values -------------------------------------------------------------------------------------------

void ps6Manager::OnNumberValueA(std::string name, double number) {
  // This and the value calls below take their texts by value and move them on, so handing them to
  // the owner adds no copy here.
  if (m_master)
    m_master->OnNumberValueA(std::move(name), number);
}
void ps6Manager::OnNumberValueB(std::string name, double number) {
  if (m_master)
    m_master->OnNumberValueB(std::move(name), number);
}
void ps6Manager::OnTextValueA(std::string name, std::string text) {
  if (m_master)
    m_master->OnTextValueA(std::move(name), std::move(text));
}
void ps6Manager::OnNumberValueC(std::string name, double number) {
  if (m_master)
    m_master->OnNumberValueC(std::move(name), number);
}
void ps6Manager::OnNumberValueD(std::string name, double number) {
  if (m_master)
    m_master->OnNumberValueD(std::move(name), number);
}
void ps6Manager::OnNumberValueE(std::string name, double number) {
  if (m_master)
    m_master->OnNumberValueE(std::move(name), number);
}
void ps6Manager::OnTextValueB(std::string name, std::string text) {
  if (m_master)
    m_master->OnTextValueB(std::move(name), std::move(text));
}
void ps6Manager::OnNumberValueF(std::string name, double number) {
  if (m_master)
    m_master->OnNumberValueF(std::move(name), number);
}
// The operation character is passed on unread; its meaning is left to the sender and the owner.
void ps6Manager::OnSetChange(char operation, std::string text) {
  if (m_master)
    m_master->OnSetChange(operation, std::move(text));
}
void ps6Manager::OnMapChange(char operation, std::string key, std::string value) {
  if (m_master)
    m_master->OnMapChange(operation, std::move(key), std::move(value));
}

} // namespace dov
