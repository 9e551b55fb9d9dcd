#pragma once
// The station's end of one connection to a time-and-sales server (or to a
// station that serves generation 5): it logs on with the encrypted handshake,
// learns the server's costs, sends the subscribe and unsubscribe requests of
// the topics routed to it, decodes the topic data it receives into the
// topics' records and hands them on, and keeps the listed-symbol sets,
// routing announcements and access data its server sends. A publisher may
// instead stand for an external feed, which then carries its subscriptions
// and state.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/ps5/Ps5Types.h"

namespace dov {

struct ps5PublisherTraits {
  using Session = ps5Session;
  using ExternalFeed = ps5ExternalFeed;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub5";
  static constexpr const char *kName = "ps5Publisher";
  static constexpr const char *kAllTopics = kTarv5AllTopics;
  static constexpr int kConnected = kTarv5Connected;
};

class ps5Publisher : public ServingPublisherSession<ps5PublisherTraits> {
public:
  static constexpr int kHeartbeatSeconds = 31;
  static constexpr size_t kMaxRanges = 4096;

  explicit ps5Publisher(ps5Manager *manager, ps5ExternalFeed *feed = nullptr);
  ~ps5Publisher() override;

  // ---- requests of the topics ----------------------------------------------------------
  int Subscribe(ps5PublisherLink *link);
  int Unsubscribe(ps5PublisherLink *link, uint32_t bits);
  int UnsubscribeAll(ps5PublisherLink *link);
  void DropTopic(ps5PublisherLink *link);
  int16_t GetCost(const std::string *name, uint32_t mask);
  void SendPendingRequests();
  void AddLink(ps5PublisherLink *link) { links_.insert(link); }
  void ForgetLink(ps5PublisherLink *link);
  size_t GetRequestQueueCount() const { return queue_.size(); }
  size_t GetRemovalQueueCount() const { return removal_.size(); }

  void SetLogonOption(uint16_t option) { logon_option_ = option; }

  // ---- logon ------------------------------------------------------------------------------------
  bool Logon(bool version2) override;
  bool OnChallenge(std::string_view enciphered);
  bool IsLoggedOn() const { return logged_on_; }
  int GetZiruVersion() const { return ziru_version_; }

  bool WasConnected() const { return was_connected_; }
  void SetWasConnected(bool on) { was_connected_ = on; }
  bool HasClosed() const { return went_down_; }
  uint32_t GetLoad() const { return static_cast<uint32_t>(links_.size()); }
  int GetFeedGroup() const { return feed_group_; }
  uint32_t GetLetterMask() const { return letter_mask_; }
  const std::map<uint32_t, std::pair<uint16_t, uint16_t>> &StockRanges() const { return stock_ranges_; }
  const std::map<uint32_t, std::pair<uint32_t, uint32_t>> &OptionRanges() const { return option_ranges_; }

  // ---- ps5Session ----------------------------------------------------------------------
  int GetActiveSubscriptionCount() override;
  size_t GetQueuedCount() const override { return SendRingCount(); }
  plat::FileTime GetLastActivityTime() const override { return last_data_time_; }
  bool IsPublisher() const override { return true; }

  // The receive step, for the tests, the benchmark and the fuzz target.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }
  // Deletes the finished query topics this session no longer supplies.
  void RemoveQueryTopics();
  // The timer step (heartbeat and removal of finished query topics).
  void Tick() { OnSessionTimer(0); }

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  int OnAcceptRequest(plat::Socket) override;
  int OnAcceptRequestWithNewSocket(plat::Socket, const plat::SockAddrIn &) override;
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam wparam, plat::LParam lparam) override;
  // Generation-5 links carry no acknowledgements.
  void SendAck() override {}

private:
  void Dispatch(std::string_view message);
  void OnTopicData(std::string_view message);
  void OnCostMessage(const std::string &name, uint32_t bits, int16_t cost);
  void OnPublicKey(std::string_view payload);
  void OnRouting(uint8_t type, std::string_view message);
  void OnLost();
  void QueueLink(ps5PublisherLink *link);
  void ResetTopicData(ps5PublisherLink *link);
  void ZeroCosts(ps5PublisherLink *link, uint32_t bits);
  std::string IdentityText() const;

  ps5Manager *manager_;
  std::set<ps5PublisherLink *> links_;
  std::deque<ps5PublisherLink *> queue_;
  std::deque<ps5PublisherLink *> removal_;
  bool removing_ = false;
  uint16_t logon_option_ = 0;
  plat::FileTime last_data_time_ = 0;
  int previous_state_ = Uninitialized;
  bool went_down_ = false;
  bool was_connected_ = false;
  bool key_wrap_failed_ = false;
  bool logged_on_ = false;
  bool sent_version1_ = false;
  int ziru_version_ = 0;
  int feed_group_ = 0;
  uint32_t letter_mask_ = 0;
  std::map<uint32_t, std::pair<uint16_t, uint16_t>> stock_ranges_;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> option_ranges_;
  int64_t count_time_ = 0;
  int cached_count_ = 0;
  bool count_valid_ = false;
};

extern template class ServingPublisherSession<ps5PublisherTraits>;

} // namespace dov
