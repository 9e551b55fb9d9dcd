#pragma once
// The hub of generation 3, which carries stock quotes: it owns the topics
// (one per symbol, holding the record its owner supplies), the upstream
// publishers it receives data from, the downstream subscribers it serves when
// it also listens, and the access table of a serving manager. It chooses
// which publisher supplies which bits of which topic, relays control data
// both ways and reports to its owner through ps3ApplicationMaster. Everything
// runs on the loop thread; only the access table has a lock.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/net/NetNotices.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PriceTierTable.h"
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/ps3/Ps3External.h"
#include "libdov/pubsub/ps3/Ps3ManagerBase.h"
#include "libdov/pubsub/ps3/Ps3Types.h"
#include "platform/core/Sync.h"

namespace dov {

class ps3Manager final : public ps3Manager_base {
public:
  // Pending upstream messages are capped so that a slow logon cannot grow
  // them without end; what does not fit is dropped and logged.
  static constexpr size_t kMaxPendingMessages = 1000;
  static constexpr size_t kMaxPendingBytes = 1 << 20;
  static constexpr int kOpenFailed = 3;

  ps3Manager();
  ~ps3Manager() override;
  ps3Manager(const ps3Manager &) = delete;
  ps3Manager &operator=(const ps3Manager &) = delete;

  // ---- owner -----------------------------------------------------------------
  void PutApplicationMaster(ps3ApplicationMaster *master);
  // The name the station identity text carries ("Tarv3Client" when empty).
  void SetApplicationName(std::string name) { m_applicationName = std::move(name); }
  const std::string &GetApplicationName() const { return m_applicationName; }
  void SetSelectPublisherStrategy(ps3SelectPublisherStrategy *strategy) { m_strategy = strategy; }
  // Another keeper of the tick-size tables than the manager's own table.
  void SetTickSizeTables(ps3TickSizeTables *tables) { m_tickTables = tables; }
  // The tick-size tables as the quote server last sent them.
  const PriceTierTable &GetPriceTierTable() const { return m_priceTiers; }
  int OpenPublisher(const std::string &host, uint16_t port, const std::string &user, const std::string &password,
                    const std::string &branch, const std::string &trader, int cost_bias) override;
  int Listen(uint16_t port) override;
  uint16_t GetListenPort() const;
  // Who tells the user that the listener could not bind; without one the
  // failure is only logged. Not owned.
  void SetNotices(NetNotices *notices) { m_notices = notices; }
  // Where a listener binds (any address unless set): the tool serves loopback only.
  void SetListenAddress(uint32_t address) {
    m_listenAddress = address;
    m_listenAddressSet = true;
  }
  int Subscribe(std::string_view name, uint32_t mask) override;
  void UnsubscribeMask(std::string_view name, uint32_t mask) override;
  void UnsubscribeTopic(std::string_view name) override;
  int Shutdown() override;

  // ---- topics ----------------------------------------------------------------
  ps3TopicImpl *GetTopic(std::string_view name) override;
  ps3TopicImpl *FindTopic(std::string_view name) const override;
  ps3TopicImpl *GetTopicByIndex(int index) const override;
  int GetTopicCount() const override { return static_cast<int>(m_topics.size()); }
  void OnTopicUpdated(ps3TopicImpl *topic) override;
  // The program-wide update number of the quote records: one more on every
  // call. The generation-3 manager is its only writer.
  uint32_t NextCycle() override;
  uint32_t NextUpdateNumber() { return NextCycle(); }
  bool IsListedSymbol(std::string_view name) const override;

  // ---- sessions --------------------------------------------------------------
  ps3Publisher *CreatePublisher() override;
  ps3Subscriber *CreateSubscriber() override;
  void OnPublisherStateChange(ps3Publisher *publisher) override;
  void OnSubscriberStateChange(ps3Subscriber *subscriber) override;
  void OnSubscriberLogon(ps3Subscriber *subscriber) override;
  // Feed adaptors as publishers: the wrapper is appended to the publishers
  // and owned by the manager until it is removed; removing hands it back
  // (dropping it takes its publications off their topics). A state change of
  // an adaptor the manager does not know is logged and ignored.
  ps3Publisher *AddExternalPublisher(ps3ExternalPublisher *external) override;
  std::unique_ptr<ps3Publisher> RemoveExternalPublisher(ps3ExternalPublisher *external) override;
  void OnStateChange(ps3ExternalPublisher *external) override;
  int Reserved18() override { return 0; }
  int PurgeSessions() override;
  ps3Session *FindSession(std::string_view name) const override;
  ps3Session *GetSession(int index) const override;
  void CloseSession(std::string_view name) override;
  int KillSessionRequested(unsigned long session_number, std::string_view branch, std::string_view trader) override;
  void SubscribeAllTopics(ps3Subscriber *session, uint32_t mask) override;
  void UnsubscribeAllTopics(ps3Subscriber *session) override;
  int GetAllTopicsSessionCount() const override { return static_cast<int>(m_allTopics.size()); }
  ps3Subscriber *GetAllTopicsSession(int index) const override;
  int SumSubscriptions() override;
  void ReportSessionInfo() override;
  void BroadcastToSubscribers(std::string_view bytes) override;
  const std::vector<std::unique_ptr<ps3Publisher>> &Publishers() const { return m_publishers; }
  const std::vector<std::unique_ptr<ps3Subscriber>> &Subscribers() const { return m_subscribers; }
  void SetNewPublisherFlag(bool on) override { m_newPublisherFlag = on; }
  // The kill of a downstream session once: close, drop its subscriptions.
  void KillSubscriber(ps3Subscriber *subscriber);

  // ---- publisher choice and costs -------------------------------------------
  ps3Publisher *SelectPublisher(ps3TopicImpl *topic, uint32_t bit, int &cost, int bit_index) override;
  ps3Publisher *DefaultSelectPublisher(ps3TopicImpl *topic, uint32_t bit, int &cost, int bit_index);
  int RequestFromAllPublishers(ps3TopicImpl *topic, uint32_t mask) override;
  // A manager that is itself a source (a quote server's own feed) offers
  // this cost for every bit; 0 for none.
  void SetOwnCost(int cost) { m_ownCost = cost; }
  // Lowest non-zero cost of any publisher for the name (none: all topics).
  int GetCost(uint32_t mask, const std::string *name) override;
  void OnCostsChanged(uint32_t mask) override;
  void OnTopicCostChanged(std::string_view name, uint32_t mask, int cost) override;
  void ReassureAllTopics() override;
  void AddSymbolMaskProvider(std::string_view symbol, uint32_t mask) override;
  bool IsSymbolMaskProvided(std::string_view symbol, uint32_t mask) const override;
  size_t ClearSymbolMaskProviders() override;
  bool ClearSymbolMaskProviders(std::string_view symbol, uint32_t mask) override;
  void SetSymbolMaskNotFound(std::string_view symbol, uint32_t mask) override;
  bool IsSymbolMaskNotFound(std::string_view symbol, uint32_t mask) const override;
  bool IsRoot() const override { return m_root; }
  void SetRoot(bool root) override {
    if (!m_relayBlocked)
      m_root = root;
  }
  bool IsRelayBlocked() const override { return m_relayBlocked; }

  // ---- feeds down, probe, cycles ---------------------------------------------
  bool AllFeedsDown() override;
  int DisconnectClientsIfAllFeedsAreDown() override;
  void CheckFeedsDownTimer() override;
  void ResetProbeSubscription() override { m_probeSubscribed = false; }
  void OnProbeUpdate(ps3TopicImpl *topic) override;
  double GetProbeTransitExcess() const override { return m_probeFigure[0]; }
  double GetProbeAge() const override { return m_probeFigure[1]; }
  double GetProbeSourceExcess() const override { return m_probeFigure[2]; }
  void ResetCycleCounters() override { m_cycleCounter[0] = m_cycleCounter[1] = 0; }
  void CountCycle() override { ++m_cycleCounter[0]; }
  bool IsCycleComplete() override;

  // ---- limits ---------------------------------------------------------------
  int GetSubscriptionLimit() const override { return m_subscriptionLimit; }
  void SetSubscriptionLimit(int limit) override;
  void OnSubscriptionLimitExceeded(const std::string &line) override;

  // ---- forwarding -----------------------------------------------------------
  void ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type) override;
  void ForwardToSubscribers(ps3Subscriber *subscriber, std::string_view bytes, uint32_t version, uint8_t type) override;
  void ForwardToAllSubscribers(std::string_view bytes, uint32_t version, uint8_t type, bool force);
  KeyValueMap &TraderQuoteEntitlements() { return m_entitlements; }
  void BroadcastTraderQuoteEntitlements();
  // Loads deciphered tables from upstream and passes them on.
  void OnTickSizeTables(std::string_view text);
  void RelayTickSizeTables(std::string_view text);
  std::string GetTickSizeTablesText() const;
  size_t GetPendingUpstreamCount() const { return m_pending.Size(); }
  // Sends what waited for the first publisher's logon.
  void FlushPendingUpstream(ps3Publisher *publisher);

  // ---- access data ----------------------------------------------------------
  void SetAccessEntry(std::string_view key, std::string_view value) override;
  void ClearAccessTable();
  std::string GetAccessEntry(std::string_view key) const;
  size_t GetAccessEntryCount() const;
  bool PublishAccessData() override;
  void OnAccessData(std::string_view bytes, int version, ps3Publisher *session) override;
  // The version-2 form; there is no version-1 form.
  std::string GetAccessData(int version) const override;
  bool EncodeAccessData(std::string_view bytes, size_t out_length, std::string &out) override;
  bool DecodeAccessData(std::string_view letters, size_t out_length, std::string &out) const override;
  bool ParseUserIdPassword(std::string_view block, std::string &key, std::string &value) const override;
  bool AuthenticateUser(const std::string &user, const std::string &secret, bool &send_access_data, bool &exempt,
                        int version, ps3Subscriber *session) override;
  void WriteLogonStats(std::string_view text, int kind) override;
  std::string GetLogonStatsPath() const { return m_logonStats.Path(); }

  // ---- misc ------------------------------------------------------------------
  const std::string &GetServerName() const override { return m_serverName; }
  std::string GetApplicationText() override;
  // Keeps the user interface alive inside long loops; never dispatches
  // socket events, timers or posted messages, so nothing re-enters the
  // manager. This loop cannot tell input apart, so it does nothing.
  bool PumpMessages() override { return false; }
  void NotifyMasterReserved4(const void *first, const void *second) override;
  void NotifyMasterReserved8(const void *first, const void *second) override;
  bool IsShutDown() const { return m_shutDown; }
  unsigned long NextSessionNumber() { return ++m_sessionCounter; }

  // Statistics.
  void CountReceived(ps3Session *session, size_t bytes) override;
  void CountSent(ps3Session *session, size_t bytes) override;
  void CountTopicUpdate(ps3TopicImpl *topic, size_t bytes) override;
  void CountTopicBytesSent(ps3TopicImpl *topic, size_t bytes) override;
  struct Tally {
    uint64_t count = 0;
    uint64_t bytes = 0;
  };
  const Tally &ReceivedTally() const { return m_received; }
  const Tally &SentTally() const { return m_sent; }
  const Tally &UpdateTally() const { return m_updates; }
  const Tally &TopicSentTally() const { return m_topicSent; }

private:
  void SendToPublisher(ps3Publisher *publisher, const RelayQueue::Message &message);
  void SendPendingTo(ps3Publisher *publisher);
  ps3Session *SessionOf(ps3Publisher *publisher) const;

  std::map<std::string, std::unique_ptr<ps3TopicImpl>, std::less<>> m_topics;
  // Every frame names its topic. The same topics by a hash of the name in an
  // open table (at most half full): a look-up reads one slot and the topic's
  // own name, which the update reads next anyway, where the tree above reads
  // a dozen nodes and their keys.
  struct TopicSlot {
    uint64_t hash = 0;
    ps3TopicImpl *topic = nullptr;
  };
  static uint64_t HashTopicName(std::string_view name);
  void IndexTopic(ps3TopicImpl *topic);
  std::vector<TopicSlot> m_topicSlots;
  std::vector<std::unique_ptr<ps3Publisher>> m_publishers;
  std::vector<std::unique_ptr<ps3Subscriber>> m_subscribers;
  std::vector<ps3Subscriber *> m_allTopics;
  std::unique_ptr<ps3Subscriber> m_listener;
  uint32_t m_listenAddress = 0;
  bool m_listenAddressSet = false;
  NetNotices *m_notices = nullptr;
  ps3ApplicationMaster *m_master = nullptr;
  ps3SelectPublisherStrategy *m_strategy = nullptr;
  ps3TickSizeTables *m_tickTables = nullptr;
  PriceTierTable m_priceTiers;
  std::string m_applicationName;
  std::string m_listedSymbols = ";MSFT;CSCO;YHOO;BBBY;UGLY;";
  std::string m_serverName;
  Tally m_received, m_sent, m_updates, m_topicSent;
  int m_subscriptionSum = 0;
  bool m_root = false;
  bool m_relayBlocked = false;
  bool m_newPublisherFlag = false;
  bool m_shutDown = false;
  std::set<std::string> m_openKeys;
  bool m_allFeedsDown = false;
  int64_t m_lastFeedsDownCheck = 0;
  int m_subscriptionLimit = 0;
  int m_ownCost = 0;
  bool m_probeSubscribed = false;
  double m_probeFigure[3] = {0, 0, 0};
  double m_probeMin[2] = {0, 0};
  uint64_t m_probeCalls = 0;
  double m_probeLast[3] = {0, 0, 0};
  bool m_probeSampled = false;
  uint32_t m_cycleCounter[2] = {0, 0};
  unsigned long m_sessionCounter = 0;
  std::map<std::string, uint32_t, std::less<>> m_providers;
  std::map<std::string, uint32_t, std::less<>> m_notFound;
  RelayQueue m_pending{"Shared\\DovCPlusPlus\\PubSub3", "ps3Manager", kMaxPendingMessages, kMaxPendingBytes};
  KeyValueMap m_entitlements;

  mutable plat::CriticalSection m_accessLock;
  std::map<std::string, std::string, std::less<>> m_accessTable;
  std::string m_accessV2;
  LogonStatsFile m_logonStats{"Shared\\DovCPlusPlus\\PubSub3"};
};

// Toronto and Venture symbols (names ending "-T" or "-V") come only from the
// connected upstream server that calls itself "Activ", at cost 1; every other
// topic takes the manager's ordinary choice.
class ActivSelectPublisherStrategy : public ps3SelectPublisherStrategy {
public:
  explicit ActivSelectPublisherStrategy(ps3Manager *manager) : m_manager(manager) {}
  ps3Publisher *SelectPublisher(ps3TopicImpl *topic, uint32_t bit_mask, int &cost, int bit_index) override;

private:
  ps3Manager *m_manager;
};

} // namespace dov
