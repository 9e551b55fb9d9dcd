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
#include "libdov/pubsub/common/ServingSessions.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/common/TraderQuoteEntitlements.h"
#include "libdov/pubsub/ps4/Ps4ManagerBase.h"
#include "libdov/pubsub/ps4/Ps4Topic.h"
#include "libdov/pubsub/ps4/Ps4Types.h"
#include "libdov/pubsub/ps4/Ps4Wire.h"
#include "platform/core/Sync.h"

namespace dov {

struct ps4ServingTraits {
  using Owner = ps4Manager_base;
  using Publisher = ps4Publisher;
  using Subscriber = ps4Subscriber;
  using Session = ps4Session;
  using Topic = ps4Topic;
  using ExternalFeed = ps4ExternalFeed;
  using Master = ps4ApplicationMaster;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub4";
  static constexpr const char *kName = "ps4Manager";
  static constexpr uint8_t kAccessData = ps4wire::kAccessData;
  static constexpr int16_t kCostUnusable = kTarv4CostUnusable;
  static constexpr const char *kProbeTopic = kTarv4ProbeTopic;
  static constexpr uint32_t kProbeMask = kTarv4ProbeMask;
  // Pending upstream messages are capped so that a slow logon cannot grow
  // them without end; what does not fit is dropped and logged.
  static constexpr size_t kMaxPendingMessages = 1000;
  static constexpr size_t kMaxPendingBytes = 1 << 20;
};

class ps4Manager final : public ps4Manager_base,
                         public TraderQuoteEntitlmentMgrBase,
                         private ServingPolicy<ps4ServingTraits> {
public:
  using Sessions = ServingSessions<ps4ServingTraits>;
  static constexpr int kOpenFailed = Sessions::kOpenFailed;
  static constexpr int kReapAfterSeconds = Sessions::kReapAfterSeconds;
  static constexpr size_t kMaxPendingMessages = ps4ServingTraits::kMaxPendingMessages;
  static constexpr size_t kMaxPendingBytes = ps4ServingTraits::kMaxPendingBytes;
  static constexpr size_t kMaxCredential = AccessList::kMaxCredential;

  ps4Manager();
  ~ps4Manager() override;
  ps4Manager(const ps4Manager &) = delete;
  ps4Manager &operator=(const ps4Manager &) = delete;

  void SetApplicationName(std::string name) { m_applicationName = std::move(name); }
  std::string GetApplicationName() const override { return m_applicationName; }
  int OpenPublisher(const std::string &host, uint16_t port, const std::string &user, const std::string &password,
                    const std::string &text_a, const std::string &text_b, uint16_t option) override;
  int Subscribe(std::string_view name, uint32_t bits) override;
  int Unsubscribe(std::string_view name) override;
  void UnsubscribeMask(std::string_view name, uint32_t bits);
  int Shutdown() override;
  int Reserved15() override { return 0; }
  // Index symbols other than SPX for the session reports ("DOWJONES" and
  // "DOWDTX" without one).
  void SetOtherIndexSymbolTest(std::function<bool(const std::string &)> test) { m_indexTest = std::move(test); }
  bool IsOtherIndexSymbol(const std::string &symbol) const override;
  // Nasdaq index symbols, for the entitlement letter "Q" (none unless set).
  void SetNasdaqIndexSymbolTest(std::function<bool(const std::string &)> test) { m_nasdaqTest = std::move(test); }
  bool IsNasdaqIndexSymbol(const std::string &symbol) const override { return m_nasdaqTest && m_nasdaqTest(symbol); }
  // Which downstream clients have their subscriptions narrowed to their
  // trader quote entitlements (see ps4wire::EntitlementCheckApplies); 0,
  // the default, grants every requested bit.
  void SetEntitlementCheckMode(int mode) { m_entitlementCheck = mode; }
  int GetEntitlementCheckMode() const override { return m_entitlementCheck; }

  // ---- sessions, feeds, access list, probe, counters (its ServingSessions) -------
  void PutApplicationMaster(ps4ApplicationMaster *master) { m_sessions.PutApplicationMaster(master); }
  int Listen(uint16_t port) override { return m_sessions.Listen(port); }
  int GetListenPort() const override { return m_sessions.GetListenPort(); }
  void SetListenAddress(uint32_t address) { m_sessions.SetListenAddress(address); }
  void SetNotices(NetNotices *notices) { m_sessions.SetNotices(notices); }
  bool IsShutDown() const { return m_sessions.IsShutDown(); }
  ps4Publisher *CreatePublisher() override { return m_sessions.CreatePublisher(); }
  ps4Publisher *CreatePublisher(ps4ExternalFeed *feed) override { return m_sessions.CreatePublisher(feed); }
  void RemovePublisher(ps4ExternalFeed *feed) override { m_sessions.RemovePublisher(feed); }
  ps4Subscriber *CreateSubscriber() override { return m_sessions.CreateSubscriber(); }
  void NotifySessionState(ps4Session *session) override { m_sessions.NotifySessionState(session); }
  int OnPublisherStateChange(ps4Publisher *publisher) override { return m_sessions.OnPublisherStateChange(publisher); }
  void OnStateChange(ps4ExternalFeed *feed) override { m_sessions.OnStateChange(feed); }
  ps4Session *FindSession(std::string_view name) const override { return m_sessions.FindSession(name); }
  ps4Session *GetSession(int index) const override { return m_sessions.GetSession(index); }
  const std::vector<std::unique_ptr<ps4Publisher>> &Publishers() const { return m_sessions.Publishers(); }
  const std::vector<std::unique_ptr<ps4Subscriber>> &Subscribers() const { return m_sessions.Subscribers(); }
  ps4Subscriber *GetListener() const { return m_sessions.GetListener(); }
  bool AllFeedsDown() override { return m_sessions.AllFeedsDown(); }
  int DisconnectClientsIfAllFeedsAreDown() override { return m_sessions.DisconnectClientsIfAllFeedsAreDown(); }
  void CheckFeeds() override { m_sessions.CheckFeeds(); }
  void SetFeedCheck(bool on) { m_sessions.SetFeedCheck(on); }
  bool IsFeedRoutingMode() const override { return m_sessions.IsFeedRoutingMode(); }
  void SetFeedRoutingMode(bool on) override { m_sessions.SetFeedRoutingMode(on); }
  void SetRelayDisabled(bool on) { m_sessions.SetRelayDisabled(on); }
  bool IsRelayDisabled() const { return m_sessions.IsRelayDisabled(); }
  void ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type) {
    m_sessions.ForwardToSubscribers(bytes, version, type);
  }
  size_t GetPendingUpstreamCount() const { return m_sessions.GetPendingUpstreamCount(); }
  void RecordLogonStats(std::string_view bytes, int kind) override { m_sessions.RecordLogonStats(bytes, kind); }
  std::string GetLogonStatsPath() const { return m_sessions.GetLogonStatsPath(); }
  void OnAccessData(std::string_view bytes, int version, ps4Publisher *publisher) override {
    m_sessions.OnAccessData(bytes, version, publisher);
  }
  std::string GetAccessDataMessage(int version) const override { return m_sessions.GetAccessDataMessage(version); }
  bool ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out) override {
    return m_sessions.ScrambleLogonBlock(plain, out_length, out);
  }
  bool UnscrambleLogonBlock(std::string_view scrambled, size_t out_length, std::string &out) const override {
    return m_sessions.UnscrambleLogonBlock(scrambled, out_length, out);
  }
  void SetUserPassword(std::string_view user, std::string_view password) override {
    m_sessions.SetUserPassword(user, password);
  }
  std::string GetUserPassword(std::string_view user) const { return m_sessions.GetUserPassword(user); }
  void ClearAccessList() { m_sessions.ClearAccessList(); }
  size_t GetAccessListCount() const { return m_sessions.GetAccessListCount(); }
  bool PublishAccessList() override { return m_sessions.PublishAccessList(); }
  void SetDistributionUserId(std::string id) { m_sessions.SetDistributionUserId(std::move(id)); }
  const std::string &GetDistributionUserId() const { return m_sessions.GetDistributionUserId(); }
  double GetRelayDelay() const override { return m_sessions.GetRelayDelay(); }
  double GetProbeAge() const override { return m_sessions.GetProbeAge(); }
  double GetFeedDelay() const override { return m_sessions.GetFeedDelay(); }
  void ResetLatencyProbe() override { m_sessions.ResetLatencyProbe(); }
  void ResetCycleCount() override { m_sessions.ResetCycleCount(); }
  void CountCycle() override { m_sessions.CountCycle(); }
  bool IsReportCycle() override { return m_sessions.IsReportCycle(); }
  void CountTopicUpdate(ps4Topic *topic, size_t bytes) override { m_sessions.CountTopicUpdate(topic, bytes); }
  void CountReceived(ps4Session *session, size_t bytes) override { m_sessions.CountReceived(session, bytes); }
  void CountTopicSent(ps4Topic *topic, size_t bytes) override { m_sessions.CountTopicSent(topic, bytes); }
  void CountSent(ps4Session *session, size_t bytes) override { m_sessions.CountSent(session, bytes); }
  const ServingTally &ReceivedTally() const { return m_sessions.ReceivedTally(); }
  const ServingTally &SentTally() const { return m_sessions.SentTally(); }
  const ServingTally &UpdateTally() const { return m_sessions.UpdateTally(); }
  const ServingTally &TopicSentTally() const { return m_sessions.TopicSentTally(); }

  // ---- topics -------------------------------------------------------------------
  ps4TopicImpl *GetTopic(std::string_view name) override;
  ps4TopicImpl *FindTopic(std::string_view name) const override;
  int GetTopicCount() const override { return static_cast<int>(m_topics.size()); }
  void OnTopicData(ps4Topic *topic) override;
  void AssureDataSupply() override;
  // Topics whose notification waits; nothing in the library defers one.
  void DeferUpdate(ps4TopicImpl *topic);
  void UndeferUpdate(ps4Topic *topic) override;
  void ProcessDeferredUpdates() override;

  int ReapSessions() override;
  int CloseSession(std::string_view name) override;
  std::string GetProcessTag() const override;
  unsigned long NextSessionIndex() { return ++m_sessionCounter; }

  // ---- costs and supply ------------------------------------------------------------
  Supplier &DefaultSupplier(int bit) override { return m_defaultSuppliers[static_cast<size_t>(bit & 31)]; }
  // With no publisher the bits' entries go whoever holds them (a cost
  // announced anew for a bit, so that a cheaper server that comes later is
  // chosen again).
  void ForgetSupplier(ps4Publisher *publisher, uint32_t bits) override;
  ps4Publisher *SelectPublisher(ps4Topic *topic, uint32_t bits) override;
  int16_t GetBestCost(uint32_t bits, const std::string *name) override;
  void SendTopicCost(std::string_view name, uint32_t mask, int16_t cost) override;
  void BroadcastCost(uint32_t bits) override;
  bool IsOptionSymbolMappingActive() const override { return m_optionSymbolMapping; }

  // ---- symbol routing -----------------------------------------------------------------
  ps4Publisher *OverridePublisher(std::string_view symbol, int bit, bool &claimed, int16_t &cost) override;
  void SendSymbolRanges(ps4Subscriber *session) override;
  void BroadcastSymbolRanges(ps4Publisher *publisher) override;
  void BroadcastOverrideSymbols(ps4Publisher *publisher) override;
  void BroadcastSymbolRangeUpdate(int number) override;
  void SendOverrideSymbols(ps4Subscriber *session) override;
  StockRootCode &StockCodes() { return m_stockCodes; }
  OptionRootCode &OptionCodes() { return m_optionCodes; }

  // ---- forwarding -------------------------------------------------------------------
  void ForwardToSubscriber(ps4Subscriber *subscriber, std::string_view bytes, uint32_t version, uint8_t type) override;
  void ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) override;
  void FlushPendingUpstream(ps4Publisher *publisher) override;
  void PublishTraderQuoteEntitlements() override;
  TraderQuoteEntitlmentMgrBase &QuoteEntitlements() override { return *this; }
  void ForwardTextToMaster(const void *a, const void *b, const void *c) override;
  void ForwardEventToMaster(const void *a, const void *b, const void *c) override;

  // ---- access list, logons, limits --------------------------------------------------
  bool ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int version,
                     ps4Subscriber *subscriber) override;
  bool SplitLogonBlock(std::string_view block, std::string &user, std::string &password) const override;
  int GetClientSubscriptionLimit(std::string_view user) const override;
  void LoadClientSubscriptionLimits() override;

  // ---- probe, cycles ------------------------------------------------------------------
  void MeasureLatency() override;

private:
  // ---- ServingPolicy --------------------------------------------------------------------
  void CloseClient(ps4Subscriber *subscriber) override { CloseSubscriber(subscriber); }
  void DropClient(ps4Subscriber *subscriber) override { CloseSubscriber(subscriber); }
  void SubscribeProbe() override { Subscribe(kTarv4ProbeTopic, kTarv4ProbeMask); }

  void SendToConnectedSubscribers(std::string_view message);
  void CloseSubscriber(ps4Subscriber *subscriber);

  // First, so that the sessions go after everything else the manager holds.
  Sessions m_sessions{this, *this};
  std::array<Supplier, 32> m_defaultSuppliers{};
  std::map<std::string, std::unique_ptr<ps4TopicImpl>, std::less<>> m_topics;
  bool m_optionSymbolMapping = false;
  std::string m_applicationName;
  StockRootCode m_stockCodes;
  OptionRootCode m_optionCodes;
  std::map<std::string, long, std::less<>> m_limits;
  unsigned long m_sessionCounter = 0;
  std::set<ps4Topic *> m_deferred;
  std::function<bool(const std::string &)> m_indexTest;
  std::function<bool(const std::string &)> m_nasdaqTest;
  int m_entitlementCheck = 0;
};

extern template class ServingSessions<ps4ServingTraits>;

} // namespace dov
