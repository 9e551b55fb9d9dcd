#pragma once
// The part of a serving manager that generations 4 and 5 keep alike: the
// upstream publishers, the downstream subscribers and the listening session
// with their lifecycle (open once per host and port, reap what ended, find,
// index, close by name), the all-feeds-down check, the relay of messages
// upstream and downstream, the access list and the logon statistics, the
// latency probe figures, the report cycles and the traffic counters.
//
// A manager derives from ServingManager<itself, its traits, its interface>;
// the interface is the abstract manager its sessions see (or an empty class),
// so operations here with its signatures implement it. The traits name the
// generation's types and texts:
//   Publisher, Subscriber, Session, Topic, ExternalFeed, Master;
//   kSource (the log source), kName ("ps4Manager"), kAccessData (the
//   access-data message type), kCostUnusable, kMaxPendingMessages and
//   kMaxPendingBytes (the cap of the pending upstream queue).
// The manager supplies:
//   ForgetSupplier(publisher, bits): a publisher going away is no supplier;
//   CloseSubscriber(subscriber): a close by name;
//   DropClient(subscriber): a client dropped because every feed is down;
//   Subscribe(name, bits): for the latency probe topic;
//   ForwardToSubscriber(subscriber, bytes, version, type).
// Everything runs on the loop thread; only the access list has a lock.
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

class NoManagerInterface {};

template <class Derived, class Traits, class Interface = NoManagerInterface> class ServingManager : public Interface {
public:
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

  ServingManager(const ServingManager &) = delete;
  ServingManager &operator=(const ServingManager &) = delete;

  // ---- owner --------------------------------------------------------------------------
  void PutApplicationMaster(Master *master) {
    master_ = master;
    BugOutLog(4, Traits::kSource, __LINE__, "%s::PutApplicationMaster( 0x%p )", Traits::kName,
              static_cast<void *>(master));
  }
  int Listen(uint16_t port);
  int GetListenPort() const;
  // Where a listener binds (any address unless set).
  void SetListenAddress(uint32_t address) {
    listen_address_ = address;
    listen_address_set_ = true;
  }
  // Who tells the user that the listener could not bind (the program's
  // boxes); without one the failure is only logged. Not owned.
  void SetNotices(NetNotices *notices) { notices_ = notices; }
  bool IsShutDown() const { return shut_down_; }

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
  const std::vector<std::unique_ptr<Publisher>> &Publishers() const { return publishers_; }
  const std::vector<std::unique_ptr<Subscriber>> &Subscribers() const { return subscribers_; }
  Subscriber *GetListener() const { return listener_.get(); }

  // ---- feeds --------------------------------------------------------------------------
  bool AllFeedsDown();
  // Ordinary clients are dropped so that they can fail over to another
  // server; distribution peers stay, and so does a logon still pending.
  int DisconnectClientsIfAllFeedsAreDown();
  void CheckFeeds();
  void SetFeedCheck(bool on) { feed_check_ = on; }
  bool IsFeedRoutingMode() const { return feed_routing_; }
  void SetFeedRoutingMode(bool on) {
    if (!relay_disabled_)
      feed_routing_ = on;
  }
  void SetRelayDisabled(bool on) { relay_disabled_ = on; }
  bool IsRelayDisabled() const { return relay_disabled_; }

  // ---- forwarding ---------------------------------------------------------------------
  // To every distribution peer whose logon is done and that speaks the version.
  void ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type);
  size_t GetPendingUpstreamCount() const { return pending_.Size(); }

  // ---- access list, logons ------------------------------------------------------------
  void RecordLogonStats(std::string_view bytes, int kind);
  std::string GetLogonStatsPath() const { return logon_stats_.Path(); }
  void OnAccessData(std::string_view bytes, int version, Publisher *publisher);
  // The plain version-2 access list; the version-1 copy is never kept.
  std::string GetAccessDataMessage(int version) const {
    if (version != 2)
      return {};
    plat::CriticalSectionLock lock(access_lock_);
    return access_v2_;
  }
  bool ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out) {
    return logonwire::ScrambleToday(plain, out_length, out);
  }
  // No version-1 credential is ever accepted.
  bool UnscrambleLogonBlock(std::string_view, size_t, std::string &) const { return false; }
  void SetUserPassword(std::string_view user, std::string_view password) { access_list_.Set(user, password); }
  std::string GetUserPassword(std::string_view user) const { return access_list_.Get(user); }
  void ClearAccessList() { access_list_.Clear(); }
  size_t GetAccessListCount() const { return access_list_.Count(); }
  bool PublishAccessList();
  // The distribution user id (empty matches nobody; one too long for the
  // logon block is dropped).
  void SetDistributionUserId(std::string id) {
    distribution_user_ = id.size() > AccessList::kMaxCredential ? std::string() : std::move(id);
  }
  const std::string &GetDistributionUserId() const { return distribution_user_; }

  // ---- probe, cycles ------------------------------------------------------------------
  double GetRelayDelay() const { return latency_[0]; }
  double GetProbeAge() const { return latency_[1]; }
  double GetFeedDelay() const { return latency_[3]; }
  void ResetLatencyProbe() { probe_subscribed_ = false; }
  void ResetCycleCount() { cycle_counter_ = cycle_calls_ = 0; }
  void CountCycle() { ++cycle_counter_; }
  // True at the first call since a reset, at the call that matches the cycle
  // count and, from 3 cycles on, half way.
  bool IsReportCycle() {
    const uint32_t before = cycle_calls_++;
    if (before == 0 || cycle_calls_ == cycle_counter_)
      return true;
    return cycle_counter_ >= 3 && cycle_calls_ == (cycle_counter_ + 1) / 2;
  }

  // ---- statistics ---------------------------------------------------------------------
  void CountTopicUpdate(Topic *, size_t bytes) { updates_.Add(bytes); }
  void CountReceived(Session *, size_t bytes) { received_.Add(bytes); }
  void CountTopicSent(Topic *, size_t bytes) { topic_sent_.Add(bytes); }
  void CountSent(Session *, size_t bytes) { sent_.Add(bytes); }
  const Tally &ReceivedTally() const { return received_; }
  const Tally &SentTally() const { return sent_; }
  const Tally &UpdateTally() const { return updates_; }
  const Tally &TopicSentTally() const { return topic_sent_; }

protected:
  static constexpr int64_t kFeedCheckUnits = 150000000; // 15 seconds of 100 ns

  ServingManager() = default;
  ~ServingManager();

  Derived &self() { return static_cast<Derived &>(*this); }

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

  std::vector<std::unique_ptr<Publisher>> publishers_;
  // Publishers of external feeds taken out of the list; deleted with the
  // manager.
  std::vector<std::unique_ptr<Publisher>> removed_;
  std::vector<std::unique_ptr<Subscriber>> subscribers_;
  std::unique_ptr<Subscriber> listener_;
  uint32_t listen_address_ = 0;
  bool listen_address_set_ = false;
  NetNotices *notices_ = nullptr;
  Master *master_ = nullptr;
  Tally received_, sent_, updates_, topic_sent_;
  bool feed_routing_ = false;
  std::set<std::string> session_keys_;
  bool relay_disabled_ = false;
  bool shut_down_ = false;
  bool feed_check_ = false;
  int64_t last_feed_check_ = 0;
  RelayQueue pending_{Traits::kSource, Traits::kName, Traits::kMaxPendingMessages, Traits::kMaxPendingBytes};
  bool probe_subscribed_ = false;
  // Relay delay, probe age, relay delay base, feed delay, feed delay base.
  std::array<double, 5> latency_{};
  uint64_t probe_calls_ = 0;
  std::array<double, 3> probe_last_{};
  uint32_t cycle_counter_ = 0;
  uint32_t cycle_calls_ = 0;
  mutable plat::CriticalSection access_lock_;
  AccessList access_list_;
  std::string distribution_user_;
  LogonStatsFile logon_stats_{Traits::kSource};

private:
  void KeepAccessData(const std::string &plain) {
    plat::CriticalSectionLock lock(access_lock_);
    v2logon::Wipe(access_v2_);
    access_v2_ = plain;
  }

  std::string access_v2_;
};

} // namespace dov
