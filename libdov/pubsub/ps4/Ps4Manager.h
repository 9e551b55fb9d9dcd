#pragma once
// The hub of generation 4, which carries option, future and currency quotes:
// it owns the topics (one per symbol, over the record its owner supplies),
// the upstream publishers, the downstream subscribers and the listening
// session when it serves other stations. It chooses which publisher supplies
// which bit of which topic (by cost, or by the symbol ranges of a distribution
// tree), announces costs downstream, relays logons, access data and
// entitlements between the two sides, and tells its owner of topic data and
// session events. Everything runs on the loop thread; only the access list has
// a lock.
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/common/RootCodes.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/common/TraderQuoteEntitlements.h"
#include "libdov/pubsub/ps4/Ps4Types.h"
#include "platform/core/Sync.h"

namespace dov {

class ps4Manager : public TraderQuoteEntitlmentMgrBase {
public:
  // Pending upstream messages are capped so that a slow logon cannot grow
  // them without end; what does not fit is dropped and logged.
  static constexpr size_t kMaxPendingMessages = 1000;
  static constexpr size_t kMaxPendingBytes = 1 << 20;
  static constexpr int kOpenFailed = 3;
  static constexpr int kReapAfterSeconds = 300;
  static constexpr size_t kMaxCredential = 16;

  ps4Manager();
  ~ps4Manager() override;
  ps4Manager(const ps4Manager &) = delete;
  ps4Manager &operator=(const ps4Manager &) = delete;

  // ---- owner ------------------------------------------------------------------
  void PutApplicationMaster(ps4ApplicationMaster *master);
  void SetApplicationName(std::string name) { application_name_ = std::move(name); }
  std::string GetApplicationName() const { return application_name_; }
  int OpenPublisher(const std::string &host, uint16_t port, const std::string &user, const std::string &password,
                    const std::string &text_a, const std::string &text_b, uint16_t option);
  int Listen(uint16_t port);
  int GetListenPort() const;
  // Where a listener binds (any address unless set).
  void SetListenAddress(uint32_t address) {
    listen_address_ = address;
    listen_address_set_ = true;
  }
  int Subscribe(std::string_view name, uint32_t bits);
  int Unsubscribe(std::string_view name);
  void UnsubscribeMask(std::string_view name, uint32_t bits);
  int Shutdown();
  bool IsShutDown() const { return shut_down_; }
  // Index symbols other than SPX for the session reports ("DOWJONES" and
  // "DOWDTX" without one).
  void SetOtherIndexSymbolTest(std::function<bool(const std::string &)> test) { index_test_ = std::move(test); }
  bool IsOtherIndexSymbol(const std::string &symbol) const;
  // Nasdaq index symbols, for the entitlement letter "Q" (none unless set).
  void SetNasdaqIndexSymbolTest(std::function<bool(const std::string &)> test) { nasdaq_test_ = std::move(test); }
  bool IsNasdaqIndexSymbol(const std::string &symbol) const { return nasdaq_test_ && nasdaq_test_(symbol); }
  // Which downstream clients have their subscriptions narrowed to their
  // trader quote entitlements (see ps4wire::EntitlementCheckApplies); 0,
  // the default, grants every requested bit.
  void SetEntitlementCheckMode(int mode) { entitlement_check_ = mode; }
  int GetEntitlementCheckMode() const { return entitlement_check_; }

  // ---- topics -------------------------------------------------------------------
  ps4TopicImpl *GetTopic(std::string_view name);
  ps4TopicImpl *FindTopic(std::string_view name) const;
  int GetTopicCount() const { return static_cast<int>(topics_.size()); }
  void OnTopicData(ps4TopicImpl *topic);
  void AssureDataSupply();
  // Topics whose notification waits; nothing in the library defers one.
  void DeferUpdate(ps4TopicImpl *topic);
  void UndeferUpdate(ps4TopicImpl *topic);
  void ProcessDeferredUpdates();

  // ---- sessions -------------------------------------------------------------------
  ps4Publisher *CreatePublisher();
  ps4Publisher *CreatePublisher(ps4ExternalFeed *feed);
  void RemovePublisher(ps4ExternalFeed *feed);
  ps4Subscriber *CreateSubscriber();
  void NotifySessionState(ps4Session *session);
  int OnPublisherStateChange(ps4Publisher *publisher);
  void OnStateChange(ps4ExternalFeed *feed);
  int ReapSessions();
  ps4Session *FindSession(std::string_view name) const;
  ps4Session *GetSession(int index) const;
  int CloseSession(std::string_view name);
  const std::vector<std::unique_ptr<ps4Publisher>> &Publishers() const { return publishers_; }
  const std::vector<std::unique_ptr<ps4Subscriber>> &Subscribers() const { return subscribers_; }
  ps4Subscriber *GetListener() const { return listener_.get(); }
  std::string GetProcessTag() const;
  unsigned long NextSessionIndex() { return ++session_counter_; }

  // ---- costs and supply ------------------------------------------------------------
  struct Supplier {
    ps4Publisher *publisher = nullptr;
    int16_t cost = kTarv4CostNone;
  };
  Supplier &DefaultSupplier(int bit) { return default_suppliers_[static_cast<size_t>(bit & 31)]; }
  // A publisher going away is forgotten as a supplier; with no publisher the
  // bits' entries go whoever holds them (a cost announced anew for a bit,
  // so that a cheaper server that comes later is chosen again).
  void ForgetDefaultSupplier(ps4Publisher *publisher, uint32_t bits);
  ps4Publisher *SelectPublisher(ps4TopicImpl *topic, uint32_t bits);
  int16_t GetBestCost(uint32_t bits, const std::string *name);
  void SendTopicCost(std::string_view name, uint32_t mask, int16_t cost);
  void BroadcastCost(uint32_t bits);
  bool AllFeedsDown();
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
  bool IsOptionSymbolMappingActive() const { return option_symbol_mapping_; }

  // ---- symbol routing -----------------------------------------------------------------
  ps4Publisher *OverridePublisher(std::string_view symbol, int bit, bool &claimed, int16_t &cost);
  void SendSymbolRanges(ps4Subscriber *session);
  void BroadcastSymbolRanges(ps4Publisher *publisher);
  void BroadcastOverrideSymbols(ps4Publisher *publisher);
  void BroadcastSymbolRangeUpdate(int number);
  void SendOverrideSymbols(ps4Subscriber *session);
  StockRootCode &StockCodes() { return stock_codes_; }
  OptionRootCode &OptionCodes() { return option_codes_; }

  // ---- forwarding -------------------------------------------------------------------
  void ForwardToSubscriber(ps4Subscriber *subscriber, std::string_view bytes, uint32_t version, uint8_t type);
  void ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type);
  void ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type);
  // Sends what waited for the first publisher's logon.
  void FlushPendingUpstream(ps4Publisher *publisher);
  size_t GetPendingUpstreamCount() const { return pending_.Size(); }
  void PublishTraderQuoteEntitlements() override;
  void ForwardTextToMaster(const void *a, const void *b, const void *c);
  void ForwardEventToMaster(const void *a, const void *b, const void *c);

  // ---- access list, logons, limits --------------------------------------------------
  bool ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int version,
                     ps4Subscriber *subscriber);
  void RecordLogonStats(std::string_view bytes, int kind);
  std::string GetLogonStatsPath() const { return logon_stats_.Path(); }
  void OnAccessData(std::string_view bytes, int version, ps4Publisher *publisher);
  // The plain version-2 access list; the version-1 copy is never kept.
  std::string GetAccessDataMessage(int version) const;
  bool ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out);
  bool UnscrambleLogonBlock(std::string_view scrambled, size_t out_length, std::string &out) const;
  bool SplitLogonBlock(std::string_view block, std::string &user, std::string &password) const;
  void SetUserPassword(std::string_view user, std::string_view password);
  std::string GetUserPassword(std::string_view user) const;
  void ClearAccessList();
  size_t GetAccessListCount() const;
  bool PublishAccessList();
  // The distribution user id of this manager (read from the settings when
  // the manager is built; empty matches nobody).
  void SetDistributionUserId(std::string id);
  const std::string &GetDistributionUserId() const { return distribution_user_; }
  int GetClientSubscriptionLimit(std::string_view user) const;
  void LoadClientSubscriptionLimits();

  // ---- probe, cycles ------------------------------------------------------------------
  void MeasureLatency();
  double GetRelayDelay() const { return latency_[0]; }
  double GetProbeAge() const { return latency_[1]; }
  double GetFeedDelay() const { return latency_[3]; }
  void ResetLatencyProbe() { probe_subscribed_ = false; }
  void ResetCycleCount() { cycle_counter_ = cycle_calls_ = 0; }
  void CountCycle() { ++cycle_counter_; }
  bool IsReportCycle();

  // ---- statistics ---------------------------------------------------------------------
  struct Tally {
    uint32_t count = 0;
    uint64_t bytes = 0;
  };
  void CountTopicUpdate(ps4TopicImpl *topic, size_t bytes);
  void CountReceived(ps4Session *session, size_t bytes);
  void CountTopicSent(ps4TopicImpl *topic, size_t bytes);
  void CountSent(ps4Session *session, size_t bytes);
  const Tally &ReceivedTally() const { return received_; }
  const Tally &SentTally() const { return sent_; }
  const Tally &UpdateTally() const { return updates_; }
  const Tally &TopicSentTally() const { return topic_sent_; }

private:
  using Pending = RelayQueue::Message;
  void SendToPublisher(ps4Publisher *publisher, const Pending &message, bool prefixed);
  void SendToConnectedSubscribers(std::string_view message);
  void CloseSubscriber(ps4Subscriber *subscriber);

  std::array<Supplier, 32> default_suppliers_{};
  std::map<std::string, std::unique_ptr<ps4TopicImpl>, std::less<>> topics_;
  std::vector<std::unique_ptr<ps4Publisher>> publishers_;
  std::vector<std::unique_ptr<ps4Publisher>> removed_;
  std::vector<std::unique_ptr<ps4Subscriber>> subscribers_;
  std::unique_ptr<ps4Subscriber> listener_;
  uint32_t listen_address_ = 0;
  bool listen_address_set_ = false;
  ps4ApplicationMaster *master_ = nullptr;
  Tally received_, sent_, updates_, topic_sent_;
  bool feed_routing_ = false;
  std::set<std::string> session_keys_;
  bool relay_disabled_ = false;
  bool shut_down_ = false;
  bool feed_check_ = false;
  bool option_symbol_mapping_ = false;
  int64_t last_feed_check_ = 0;
  std::string application_name_;
  StockRootCode stock_codes_;
  OptionRootCode option_codes_;
  std::map<std::string, long, std::less<>> limits_;
  RelayQueue pending_{"Shared\\DovCPlusPlus\\PubSub4", "ps4Manager", kMaxPendingMessages, kMaxPendingBytes};
  bool probe_subscribed_ = false;
  // Relay delay, probe age, relay delay base, feed delay, feed delay base.
  std::array<double, 5> latency_{};
  uint64_t probe_calls_ = 0;
  std::array<double, 3> probe_last_{};
  uint32_t cycle_counter_ = 0;
  uint32_t cycle_calls_ = 0;
  unsigned long session_counter_ = 0;
  std::set<ps4TopicImpl *> deferred_;
  std::function<bool(const std::string &)> index_test_;
  std::function<bool(const std::string &)> nasdaq_test_;
  int entitlement_check_ = 0;

  mutable plat::CriticalSection access_lock_;
  AccessList access_list_;
  std::string access_v2_;
  std::string distribution_user_;
  LogonStatsFile logon_stats_{"Shared\\DovCPlusPlus\\PubSub4"};
};

} // namespace dov
