#pragma once
// The station's end of one connection to an upstream generation-4 quote
// server (or to a station that serves as a distribution server): it logs on
// with the encrypted handshake, learns the server's costs, sends the
// subscribe and unsubscribe requests of the topics routed to it in batches,
// applies the topic data it receives and keeps the routing information,
// access data and entitlements its server sends. A publisher may instead stand
// for an external feed, which then carries its subscriptions and state.
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/net/Sockit2me.h"
#include "libdov/pubsub/common/ServingSession.h"
#include "libdov/pubsub/ps4/Ps4Types.h"

namespace dov {

struct ps4PublisherTraits {
  using Session = ps4Session;
  using ExternalFeed = ps4ExternalFeed;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
  static constexpr const char *kName = "ps4Publisher";
  static constexpr const char *kAllTopics = kTarv4AllTopics;
  static constexpr int kConnected = kTarv4Connected;
};

class ps4Publisher : public ServingPublisherSession<ps4PublisherTraits> {
public:
  static constexpr int kHeartbeatSeconds = 30;
  static constexpr size_t kBatch = 100;
  static constexpr size_t kDrainAbove = 500;
  // Code ranges a server may set (each of stock and option codes); a range
  // of a new index beyond them is dropped.
  static constexpr size_t kMaxRanges = 4096;

  explicit ps4Publisher(ps4Manager_base *manager, ps4ExternalFeed *feed = nullptr);
  ~ps4Publisher() override;

  // ---- requests of the topics ---------------------------------------------------
  int Subscribe(ps4PublisherLink *link);
  int Unsubscribe(ps4PublisherLink *link, uint32_t bits);
  int UnsubscribeAll(ps4PublisherLink *link);
  void SendPendingRequests(bool all);
  int16_t GetCost(const std::string *name, uint32_t mask);
  void AddLink(ps4PublisherLink *link) { links_.insert(link); }
  void ForgetLink(ps4PublisherLink *link);
  size_t GetRequestQueueCount() const { return queue_.size(); }

  // The "Br" and "Au" items of the identification text.
  void SetLogonTexts(const std::string &branch, const std::string &user_text);
  void SetLogonOption(uint16_t option) { logon_option_ = option; }

  // ---- logon --------------------------------------------------------------------------
  bool Logon(bool version2) override;
  bool LogonChallenge(std::string_view enciphered);
  void SendClientVersion();
  bool IsLoggedOn() const { return logged_on_; }
  int GetZiruVersion() const { return ziru_version_; }

  bool WasConnected() const { return was_connected_; }
  void SetWasConnected(bool on) { was_connected_ = on; }
  bool HasClosed() const { return has_closed_; }
  uint32_t GetLoad() const { return static_cast<uint32_t>(links_.size()); }
  uint32_t GetLetterMask() const { return letter_mask_; }
  const std::set<std::string> &OverrideSymbols() const { return overrides_; }
  const std::map<uint32_t, std::pair<uint16_t, uint16_t>> &StockRanges() const { return stock_ranges_; }
  const std::map<uint32_t, std::pair<uint32_t, uint32_t>> &OptionRanges() const { return option_ranges_; }
  int GetHeartbeatsSent() const { return heartbeats_sent_; }

  // ---- ps4Session ----------------------------------------------------------------------
  int GetActiveSubscriptionCount() override;
  size_t GetQueuedCount() const override { return SendRingCount(); }
  plat::FileTime GetLastActivityTime() const override { return last_data_time_; }
  bool IsPublisher() const override { return true; }

  // The receive step, for the tests, the benchmark and the fuzz target.
  void Receive(const char *bytes, size_t length) { OnReceive(bytes, length); }

protected:
  void OnSessionTimer(int timer_kind) override;
  void OnStateChange(int new_state) override;
  int OnAcceptRequest(plat::Socket) override { return -1; }
  int OnAcceptRequestWithNewSocket(plat::Socket, const plat::SockAddrIn &) override { return -1; }
  void OnReceive(const char *bytes, size_t length) override;
  void OnUserMessage(plat::WParam wparam, plat::LParam lparam) override;
  // Generation-4 links carry no acknowledgements.
  void SendAck() override {}

private:
  void Dispatch(std::string_view message);
  void OnTopicData(std::string_view message);
  void OnCostMessage(const std::string &name, uint32_t bits, int16_t cost);
  void OnPublicKey(std::string_view payload);
  void OnRouting(uint8_t type, std::string_view message);
  void OnLost();
  void Post();
  void QueueLink(ps4PublisherLink *link);

  ps4Manager_base *manager_;
  std::set<ps4PublisherLink *> links_;
  std::deque<ps4PublisherLink *> queue_;
  std::string branch_;
  std::string user_text_;
  uint16_t logon_option_ = 0;
  plat::FileTime last_data_time_ = 0;
  int previous_state_ = Uninitialized;
  std::atomic<uint32_t> posted_{0};
  bool went_down_ = false;
  bool has_closed_ = false;
  bool was_connected_ = false;
  bool key_wrap_failed_ = false;
  bool logged_on_ = false;
  bool sent_version1_ = false;
  int ziru_version_ = 0;
  uint32_t letter_mask_ = 0;
  std::map<uint32_t, std::pair<uint16_t, uint16_t>> stock_ranges_;
  std::map<uint32_t, std::pair<uint32_t, uint32_t>> option_ranges_;
  std::set<std::string> overrides_;
  int64_t count_time_ = 0;
  int cached_count_ = 0;
  int heartbeats_sent_ = 0;
};

extern template class ServingPublisherSession<ps4PublisherTraits>;

} // namespace dov
