#pragma once
// The sessions of a serving manager (generations 4 and 5): the upstream
// publishers, the downstream subscribers and the listening session with
// their lifecycle (open once per host and port, reap what ended, find,
// index, close by name), the all-feeds-down check, the relay of messages
// upstream and downstream, the access list and the logon statistics, the
// latency probe figures, the report cycles and the traffic counters.
//
// A manager holds one ServingSessions<its traits> as a member and forwards
// to it; what differs between the generations it answers through
// ServingPolicy (the cost rule when a publisher goes, how a client is
// closed or dropped, the probe topic's subscription, the codec of a
// message relayed downstream). The traits name the generation's types and
// texts:
//   Owner (what the sessions are made with), Publisher, Subscriber,
//   Session, Topic, ExternalFeed, Master;
//   kSource (the log source), kName ("ps4Manager"), kAccessData (the
//   access-data message type), kCostUnusable, kProbeTopic, kProbeMask,
//   kMaxPendingMessages and kMaxPendingBytes (the cap of the pending
//   upstream queue).
// The bodies are in ServingSessionsImpl.h; each manager's source
// instantiates them. Everything runs on the loop thread; only the access
// list has a lock.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/net/NetNotices.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Process.h"
#include "platform/core/Sync.h"

namespace dov {

// One pair of the traffic counters: messages and their bytes.
struct ServingTally {
  uint32_t count = 0;
  uint64_t bytes = 0;
  // Empty messages are not counted.
  void Add(size_t n) {
    if (n > 0) {
      ++count;
      bytes += n;
    }
  }
};

// The key under which an upstream session is opened once: "%s_%ld".
std::string ServingSessionKey(const std::string &host, long port);

// Current New York time of day in seconds, as the latency probe counts.
double NewYorkSecondsOfDay();

// What a generation's manager decides for its sessions.
template <class Traits> class ServingPolicy {
public:
  using Publisher = typename Traits::Publisher;
  using Subscriber = typename Traits::Subscriber;

  // A publisher going away (or told to forget bits) is no supplier of them.
  virtual void ForgetSupplier(Publisher *publisher, uint32_t bits) = 0;
  // A close by name.
  virtual void CloseClient(Subscriber *subscriber) = 0;
  // A client dropped because every feed is down.
  virtual void DropClient(Subscriber *subscriber) = 0;
  // The latency probe topic is subscribed at the first upstream connect.
  virtual void SubscribeProbe() = 0;
  // A message relayed to one distribution peer, in the peer's codec.
  virtual void ForwardToSubscriber(Subscriber *subscriber, std::string_view bytes, uint32_t version, uint8_t type) = 0;

protected:
  virtual ~ServingPolicy() = default;
};

template <class Traits> class ServingSessions {
public:
  using Owner = typename Traits::Owner;
  using Publisher = typename Traits::Publisher;
  using Subscriber = typename Traits::Subscriber;
  using Session = typename Traits::Session;
  using Topic = typename Traits::Topic;
  using ExternalFeed = typename Traits::ExternalFeed;
  using Master = typename Traits::Master;
  using Tally = ServingTally;

  static constexpr int kOpenFailed = 3;
  // A session seen disconnected goes after this many seconds.
  static constexpr int kReapAfterSeconds = 300;

  // The owner is what the sessions are made with; both outlive this.
  ServingSessions(Owner *owner, ServingPolicy<Traits> &policy);
  ~ServingSessions();
  ServingSessions(const ServingSessions &) = delete;
  ServingSessions &operator=(const ServingSessions &) = delete;

  // ---- owner --------------------------------------------------------------------------
  void PutApplicationMaster(Master *master) {
    m_master = master;
    BugOutLog(4, Traits::kSource, __LINE__, "%s::PutApplicationMaster( 0x%p )", Traits::kName,
              static_cast<void *>(master));
  }
  int Listen(uint16_t port);
  int GetListenPort() const;
  // Where a listener binds (any address unless set).
  void SetListenAddress(uint32_t address) {
    m_listenAddress = address;
    m_listenAddressSet = true;
  }
  // Who tells the user that the listener could not bind (the program's
  // boxes); without one the failure is only logged. Not owned.
  void SetNotices(NetNotices *notices) { m_notices = notices; }
  bool IsShutDown() const { return m_shutDown; }

  // ---- sessions -----------------------------------------------------------------------
  Publisher *CreatePublisher();
  Publisher *CreatePublisher(ExternalFeed *feed);
  void RemovePublisher(ExternalFeed *feed);
  Subscriber *CreateSubscriber();
  void NotifySessionState(Session *session);
  int OnPublisherStateChange(Publisher *publisher);
  void OnStateChange(ExternalFeed *feed);
  // Compares the name with the listener, each publisher and each subscriber;
  // the first equal one wins.
  Session *FindSession(std::string_view name) const;
  // 0 is the listener when there is one, then the publishers, then the
  // subscribers.
  Session *GetSession(int index) const;
  const std::vector<std::unique_ptr<Publisher>> &Publishers() const { return m_publishers; }
  const std::vector<std::unique_ptr<Subscriber>> &Subscribers() const { return m_subscribers; }
  Subscriber *GetListener() const { return m_listener.get(); }

  // ---- feeds --------------------------------------------------------------------------
  bool AllFeedsDown();
  // Ordinary clients are dropped so that they can fail over to another
  // server; distribution peers stay, and so does a logon still pending.
  int DisconnectClientsIfAllFeedsAreDown();
  void CheckFeeds();
  void SetFeedCheck(bool on) { m_feedCheck = on; }
  bool IsFeedRoutingMode() const { return m_feedRouting; }
  void SetFeedRoutingMode(bool on) {
    if (!m_relayDisabled)
      m_feedRouting = on;
  }
  void SetRelayDisabled(bool on) { m_relayDisabled = on; }
  bool IsRelayDisabled() const { return m_relayDisabled; }

  // ---- forwarding ---------------------------------------------------------------------
  // To every distribution peer whose logon is done and that speaks the version.
  void ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type);
  size_t GetPendingUpstreamCount() const { return m_pending.Size(); }

  // ---- access list, logons ------------------------------------------------------------
  void RecordLogonStats(std::string_view bytes, int kind);
  std::string GetLogonStatsPath() const { return m_logonStats.Path(); }
  void OnAccessData(std::string_view bytes, int version, Publisher *publisher);
  // The plain version-2 access list; the version-1 copy is never kept.
  std::string GetAccessDataMessage(int version) const {
    if (version != 2)
      return {};
    plat::CriticalSectionLock lock(m_accessLock);
    return m_accessV2;
  }
  bool ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out) {
    return logonwire::ScrambleToday(plain, out_length, out);
  }
  // No version-1 credential is ever accepted.
  bool UnscrambleLogonBlock(std::string_view, size_t, std::string &) const { return false; }
  void SetUserPassword(std::string_view user, std::string_view password) { m_accessList.Set(user, password); }
  std::string GetUserPassword(std::string_view user) const { return m_accessList.Get(user); }
  void ClearAccessList() { m_accessList.Clear(); }
  size_t GetAccessListCount() const { return m_accessList.Count(); }
  bool PublishAccessList();
  // The distribution user id (empty matches nobody; one too long for the
  // logon block is dropped).
  void SetDistributionUserId(std::string id) {
    m_distributionUser = id.size() > AccessList::kMaxCredential ? std::string() : std::move(id);
  }
  const std::string &GetDistributionUserId() const { return m_distributionUser; }

  // ---- probe, cycles ------------------------------------------------------------------
  double GetRelayDelay() const { return m_latency[0]; }
  double GetProbeAge() const { return m_latency[1]; }
  double GetFeedDelay() const { return m_latency[3]; }
  void ResetLatencyProbe() { m_probeSubscribed = false; }
  void ResetCycleCount() { m_cycleCounter = m_cycleCalls = 0; }
  void CountCycle() { ++m_cycleCounter; }
  // True at the first call since a reset, at the call that matches the cycle
  // count and, from 3 cycles on, half way.
  bool IsReportCycle() {
    const uint32_t before = m_cycleCalls++;
    if (before == 0 || m_cycleCalls == m_cycleCounter)
      return true;
    return m_cycleCounter >= 3 && m_cycleCalls == (m_cycleCounter + 1) / 2;
  }

  // ---- statistics ---------------------------------------------------------------------
  void CountTopicUpdate(Topic *, size_t bytes) { m_updates.Add(bytes); }
  void CountReceived(Session *, size_t bytes) { m_received.Add(bytes); }
  void CountTopicSent(Topic *, size_t bytes) { m_topicSent.Add(bytes); }
  void CountSent(Session *, size_t bytes) { m_sent.Add(bytes); }
  const Tally &ReceivedTally() const { return m_received; }
  const Tally &SentTally() const { return m_sent; }
  const Tally &UpdateTally() const { return m_updates; }
  const Tally &TopicSentTally() const { return m_topicSent; }

  // ---- what the manager's own operations use -------------------------------------------
  Master *GetMaster() const { return m_master; }
  void MarkShutDown() { m_shutDown = true; }
  // The distribution user id as the settings give it.
  void KeepDistributionUserId(std::string id) { m_distributionUser = std::move(id); }
  // Queues a message for the upstream logon to complete.
  void QueueUpstream(std::string_view bytes, uint32_t version, uint8_t type) { m_pending.Push(bytes, version, type); }
  // Forgets every session key and what waited upstream (a shutdown).
  void ForgetKeysAndPending() {
    m_sessionKeys.clear();
    m_pending.Clear();
  }

  // The common start of opening an upstream session: none when the host and
  // port are open already or a credential is empty.
  Publisher *AddPublisherOnce(const std::string &host, uint16_t port, const std::string &user,
                              const std::string &password, uint16_t option);

  // Deletes the sessions that ended and returns how many remain (the
  // listener counted).
  int ReapEndedSessions();

  // Closes every session of that name (exact compare); a publisher's key is
  // given up, so that it may be opened again.
  void CloseSessionsNamed(std::string_view name);

  // Closes the listener, every publisher and every subscriber, then deletes
  // them; what waited upstream and the session keys go too.
  void CloseAndDeleteSessions();

  // A version-2 message for a publisher: enciphered, after the relay prefix
  // and a zero byte when it waited for the logon; any other sent unchanged.
  void SendToPublisher(Publisher *publisher, const RelayQueue::Message &message, bool prefixed);

  // Sends what waited upstream to a publisher whose logon is done.
  void SendPendingTo(Publisher *publisher);

  // The type byte and the enciphered bytes; nothing when the cipher fails.
  static void SendEnciphered(Subscriber *subscriber, std::string_view bytes, uint8_t type);

  // Whether a listed user's secret verifies: the digest of the session's
  // challenge, or (digest off) the plain secret. peer is set for the
  // distribution user id only.
  bool CheckListedLogon(const std::string &user, const std::string &secret, bool &peer, bool digest,
                        Subscriber *subscriber);

  // The probe record's three times of day: first (from the source), second
  // (from the last server), receipt. A sample counts when each is later
  // than the last accepted one; the first sets the bases.
  void SampleLatency(bool have, double t1, double t2, double t3);

private:
  static constexpr int64_t kFeedCheckUnits = 150000000; // 15 seconds of 100 ns

  void KeepAccessData(const std::string &plain) {
    plat::CriticalSectionLock lock(m_accessLock);
    v2logon::Wipe(m_accessV2);
    m_accessV2 = plain;
  }

  Owner *m_owner;
  ServingPolicy<Traits> &m_policy;
  std::vector<std::unique_ptr<Publisher>> m_publishers;
  // Publishers of external feeds taken out of the list; deleted with the
  // manager.
  std::vector<std::unique_ptr<Publisher>> m_removed;
  std::vector<std::unique_ptr<Subscriber>> m_subscribers;
  std::unique_ptr<Subscriber> m_listener;
  uint32_t m_listenAddress = 0;
  bool m_listenAddressSet = false;
  NetNotices *m_notices = nullptr;
  Master *m_master = nullptr;
  Tally m_received, m_sent, m_updates, m_topicSent;
  bool m_feedRouting = false;
  std::set<std::string> m_sessionKeys;
  bool m_relayDisabled = false;
  bool m_shutDown = false;
  bool m_feedCheck = false;
  int64_t m_lastFeedCheck = 0;
  RelayQueue m_pending{Traits::kSource, Traits::kName, Traits::kMaxPendingMessages, Traits::kMaxPendingBytes};
  bool m_probeSubscribed = false;
  // Relay delay, probe age, relay delay base, feed delay, feed delay base.
  std::array<double, 5> m_latency{};
  uint64_t m_probeCalls = 0;
  std::array<double, 3> m_probeLast{};
  uint32_t m_cycleCounter = 0;
  uint32_t m_cycleCalls = 0;
  mutable plat::CriticalSection m_accessLock;
  AccessList m_accessList;
  std::string m_distributionUser;
  LogonStatsFile m_logonStats{Traits::kSource};
  std::string m_accessV2;
};

} // namespace dov
