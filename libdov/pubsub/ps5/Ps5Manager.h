#pragma once
// The hub of generation 5, which carries time and sales: trades, exchange
// quotes and best quotes per symbol, and historical queries over them. It
// owns the topics (one per symbol or query text, over the records its owner
// supplies), the upstream publishers, the downstream subscribers and the
// listening session when it serves other stations. It chooses which publisher
// supplies which bit of which topic per feed group, filters live data by
// interest and hands every item to its owner as typed calls, builds the
// historical queries, announces costs downstream and relays logons and access
// data between the two sides. Everything runs on the loop thread; only the
// access list has a lock.
#include <array>
#include <cstdint>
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
#include "libdov/pubsub/ps5/Ps5Query.h"
#include "libdov/pubsub/ps5/Ps5Types.h"
#include "libdov/pubsub/ps5/Ps5Wire.h"
#include "platform/core/Sync.h"

namespace dov {

struct ps5ServingTraits {
  using Owner = ps5Manager;
  using Publisher = ps5Publisher;
  using Subscriber = ps5Subscriber;
  using Session = ps5Session;
  using Topic = ps5TopicImpl;
  using ExternalFeed = ps5ExternalFeed;
  using Master = ps5ApplicationMaster;
  static constexpr const char *kSource = "Shared\\DovCPlusPlus\\PubSub5";
  static constexpr const char *kName = "ps5Manager";
  static constexpr uint8_t kAccessData = ps5wire::kAccessData;
  static constexpr int16_t kCostUnusable = kTarv5CostUnusable;
  static constexpr const char *kProbeTopic = kTarv5ProbeTopic;
  static constexpr uint32_t kProbeMask = kTarv5ProbeMask;
  static constexpr size_t kMaxPendingMessages = 1000;
  static constexpr size_t kMaxPendingBytes = 1 << 20;
};

class ps5Manager : private ServingPolicy<ps5ServingTraits> {
public:
  using Sessions = ServingSessions<ps5ServingTraits>;
  static constexpr int kOpenFailed = Sessions::kOpenFailed;
  static constexpr int kReapAfterSeconds = Sessions::kReapAfterSeconds;
  static constexpr size_t kMaxPendingMessages = ps5ServingTraits::kMaxPendingMessages;
  static constexpr size_t kMaxPendingBytes = ps5ServingTraits::kMaxPendingBytes;
  static constexpr int kBadName = -1;
  static constexpr int kNoRequestId = -2;

  ps5Manager();
  ~ps5Manager() override;
  ps5Manager(const ps5Manager &) = delete;
  ps5Manager &operator=(const ps5Manager &) = delete;

  ps5ApplicationMaster *GetApplicationMaster() const { return m_sessions.GetMaster(); }
  int OpenPublisher(const std::string &host, uint16_t port, const std::string &user, const std::string &password,
                    uint16_t option);
  void Shutdown();
  // Where request ids take the station id from (the station identity unless
  // set; an empty answer makes a fresh GUID text from random bytes).
  void SetStationIdSource(std::function<std::string()> source) { m_stationSource = std::move(source); }

  // ---- sessions, feeds, access list, probe, counters (its ServingSessions) -----------------
  void PutApplicationMaster(ps5ApplicationMaster *master) { m_sessions.PutApplicationMaster(master); }
  int Listen(uint16_t port) { return m_sessions.Listen(port); }
  int GetListenPort() const { return m_sessions.GetListenPort(); }
  void SetListenAddress(uint32_t address) { m_sessions.SetListenAddress(address); }
  void SetNotices(NetNotices *notices) { m_sessions.SetNotices(notices); }
  bool IsShutDown() const { return m_sessions.IsShutDown(); }
  ps5Publisher *CreatePublisher() { return m_sessions.CreatePublisher(); }
  ps5Publisher *CreatePublisher(ps5ExternalFeed *feed) { return m_sessions.CreatePublisher(feed); }
  void RemovePublisher(ps5ExternalFeed *feed) { m_sessions.RemovePublisher(feed); }
  ps5Subscriber *CreateSubscriber() { return m_sessions.CreateSubscriber(); }
  void NotifySessionState(ps5Session *session) { m_sessions.NotifySessionState(session); }
  int OnPublisherStateChange(ps5Publisher *publisher) { return m_sessions.OnPublisherStateChange(publisher); }
  void OnStateChange(ps5ExternalFeed *feed) { m_sessions.OnStateChange(feed); }
  ps5Session *FindSession(std::string_view name) const { return m_sessions.FindSession(name); }
  ps5Session *GetSession(int index) const { return m_sessions.GetSession(index); }
  const std::vector<std::unique_ptr<ps5Publisher>> &Publishers() const { return m_sessions.Publishers(); }
  const std::vector<std::unique_ptr<ps5Subscriber>> &Subscribers() const { return m_sessions.Subscribers(); }
  ps5Subscriber *GetListener() const { return m_sessions.GetListener(); }
  bool AllFeedsDown() { return m_sessions.AllFeedsDown(); }
  int DisconnectClientsIfAllFeedsAreDown() { return m_sessions.DisconnectClientsIfAllFeedsAreDown(); }
  void CheckFeeds() { m_sessions.CheckFeeds(); }
  void SetFeedCheck(bool on) { m_sessions.SetFeedCheck(on); }
  bool IsFeedRoutingMode() const { return m_sessions.IsFeedRoutingMode(); }
  void SetFeedRoutingMode(bool on) { m_sessions.SetFeedRoutingMode(on); }
  void SetRelayDisabled(bool on) { m_sessions.SetRelayDisabled(on); }
  bool IsRelayDisabled() const { return m_sessions.IsRelayDisabled(); }
  void ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type) {
    m_sessions.ForwardToSubscribers(bytes, version, type);
  }
  size_t GetPendingUpstreamCount() const { return m_sessions.GetPendingUpstreamCount(); }
  void RecordLogonStats(std::string_view bytes, int kind) { m_sessions.RecordLogonStats(bytes, kind); }
  std::string GetLogonStatsPath() const { return m_sessions.GetLogonStatsPath(); }
  void OnAccessData(std::string_view bytes, int version, ps5Publisher *publisher) {
    m_sessions.OnAccessData(bytes, version, publisher);
  }
  std::string GetAccessDataMessage(int version) const { return m_sessions.GetAccessDataMessage(version); }
  bool ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out) {
    return m_sessions.ScrambleLogonBlock(plain, out_length, out);
  }
  bool UnscrambleLogonBlock(std::string_view scrambled, size_t out_length, std::string &out) const {
    return m_sessions.UnscrambleLogonBlock(scrambled, out_length, out);
  }
  void SetUserPassword(std::string_view user, std::string_view password) { m_sessions.SetUserPassword(user, password); }
  std::string GetUserPassword(std::string_view user) const { return m_sessions.GetUserPassword(user); }
  void ClearAccessList() { m_sessions.ClearAccessList(); }
  size_t GetAccessListCount() const { return m_sessions.GetAccessListCount(); }
  bool PublishAccessList() { return m_sessions.PublishAccessList(); }
  void SetDistributionUserId(std::string id) { m_sessions.SetDistributionUserId(std::move(id)); }
  const std::string &GetDistributionUserId() const { return m_sessions.GetDistributionUserId(); }
  double GetRelayDelay() const { return m_sessions.GetRelayDelay(); }
  double GetProbeAge() const { return m_sessions.GetProbeAge(); }
  double GetFeedDelay() const { return m_sessions.GetFeedDelay(); }
  void ResetLatencyProbe() { m_sessions.ResetLatencyProbe(); }
  void ResetCycleCount() { m_sessions.ResetCycleCount(); }
  void CountCycle() { m_sessions.CountCycle(); }
  bool IsReportCycle() { return m_sessions.IsReportCycle(); }
  void CountTopicUpdate(ps5TopicImpl *topic, size_t bytes) { m_sessions.CountTopicUpdate(topic, bytes); }
  void CountReceived(ps5Session *session, size_t bytes) { m_sessions.CountReceived(session, bytes); }
  void CountTopicSent(ps5TopicImpl *topic, size_t bytes) { m_sessions.CountTopicSent(topic, bytes); }
  void CountSent(ps5Session *session, size_t bytes) { m_sessions.CountSent(session, bytes); }
  const ServingTally &ReceivedTally() const { return m_sessions.ReceivedTally(); }
  const ServingTally &SentTally() const { return m_sessions.SentTally(); }
  const ServingTally &UpdateTally() const { return m_sessions.UpdateTally(); }
  const ServingTally &TopicSentTally() const { return m_sessions.TopicSentTally(); }

  // ---- subscriptions and queries ------------------------------------------------------------
  int Subscribe(std::string_view name, uint32_t bits);
  int SubscribeTrades(std::string_view symbol, uint32_t &bits);
  int SubscribeQuotes(std::string_view symbol, uint32_t &bits);
  int SubscribeBestQuotes(std::string_view symbol, uint32_t &bits);
  int Unsubscribe(std::string_view name);
  int UnsubscribeMask(std::string_view name, uint32_t bits);
  struct QueryTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  };
  int RequestTradesByTime(std::string_view symbol, uint32_t bits, const QueryTime &start, const QueryTime &end,
                          std::string &request_id, std::string &query, unsigned long limit);
  int RequestQuotesByTime(std::string_view symbol, uint32_t bits, const QueryTime &start, const QueryTime &end,
                          std::string &request_id, std::string &query, unsigned long limit);
  int RequestByCount(std::string_view symbol, uint32_t bits, unsigned long first, unsigned long second,
                     std::string &request_id, std::string &query, unsigned long limit);
  int RequestIntervals(std::string_view symbol, uint32_t bits, unsigned long number, std::string &request_id,
                       std::string &query, unsigned long limit);
  int RequestIntervalsByCount(std::string_view symbol, uint32_t bits, unsigned long number, std::string &request_id,
                              std::string &query, unsigned long limit);
  bool MakeRequestId(std::string &out);
  bool IsServerListedSymbol(std::string_view symbol) const { return m_listed.IsServerListedSymbol(symbol); }
  ListedSymbolSets &ListedSymbols() { return m_listed; }
  const ListedSymbolSets &ListedSymbols() const { return m_listed; }

  // ---- topics ---------------------------------------------------------------------------------
  ps5TopicImpl *GetTopic(std::string_view name);
  ps5TopicImpl *FindTopic(std::string_view name) const;
  int GetTopicCount() const { return static_cast<int>(m_topics.size()); }
  void RemoveTopic(std::string name);
  void OnTopicData(ps5TopicImpl *topic, uint8_t data_type, uint8_t market_center, BinaryMessageReader &reader,
                   const std::string &extra);
  void DispatchToApplicationMaster(ps5ApplicationMaster *master, CTarv5Data *data, uint8_t data_type,
                                   uint8_t market_center, BinaryMessageReader &reader, const std::string &request_id);
  // Applies one topic data frame (type 0, the counted topic name, the data
  // type, the market center, a request id for reply items, the fields) to its
  // topic and hands it on: what an upstream session does with what it
  // receives, and what a serving program does with what it publishes. Data
  // of a topic not held, of a kind not known or with a name or id over its
  // bound is dropped; a frame a length or field runs past is malformed.
  enum DataResult { kDataApplied, kDataDropped, kDataMalformed };
  DataResult ApplyTopicData(std::string_view frame, size_t &bad_offset, const char *session = "?");
  // Whether every record or interval of a historical reply lies within the
  // message (from position on); bad_offset tells where one runs past it.
  static bool IsWellFormedReply(uint8_t data_type, std::string_view message, size_t position, size_t &bad_offset);
  void AssureDataSupply();
  bool GetSupplierName(std::string_view topic, uint32_t bits, std::string &out) const;

  int ReapSessions();
  void CloseSession(std::string_view name);
  static std::string GetProcessTag();

  // ---- costs and routing --------------------------------------------------------------------------
  struct Supplier {
    ps5Publisher *publisher = nullptr;
    int16_t cost = kTarv5CostNone;
  };
  Supplier &SupplierEntry(int group, int bit) {
    return m_suppliers[static_cast<size_t>(group)][static_cast<size_t>(bit & 31)];
  }
  // Clears the entries of the bits that name the publisher (all groups).
  void ForgetSupplier(ps5Publisher *publisher, uint32_t bits) override;
  ps5Publisher *SelectPublisher(ps5TopicImpl *topic, uint32_t bits, bool first_wins, int group);
  ps5Publisher *OverridePublisher(std::string_view symbol, uint32_t bits, bool &claimed, int16_t &cost);
  int16_t GetBestCost(uint32_t bits, const std::string *name);
  void SendTopicCost(std::string_view name, uint32_t bits, int16_t cost);
  void BroadcastCost(uint32_t bits);
  StockRootCode &StockCodes() { return m_stockCodes; }
  OptionRootCode &OptionCodes() { return m_optionCodes; }
  // Generation 5 counts a root with any character other than a letter as 0.
  uint32_t StockCode(std::string_view symbol);

  // ---- forwarding -------------------------------------------------------------------------------------
  void ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type);
  // Sends what waited for an upstream logon to a publisher that just
  // completed one.
  void FlushPendingUpstream(ps5Publisher *publisher);
  void ForwardToSubscriber(ps5Subscriber *subscriber, std::string_view bytes, uint32_t version, uint8_t type) override;
  void SendToPublishers(std::string_view bytes);
  void ForwardToAllSubscribers(std::string_view bytes);
  void ForwardNoticeToMaster(const void *a, const void *b, const void *c);
  void ForwardTextToMaster(const std::string &text, ps5Session *session);
  void ForwardEventToMaster(const void *a, const void *b, const void *c);

  // ---- access list, logons, limits ----------------------------------------------------------------------
  bool ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int kind,
                     ps5Subscriber *subscriber);
  uint32_t GetSubscriptionLimit() const { return m_subscriptionLimit; }
  void SetSubscriptionLimit(uint32_t limit);
  uint16_t GetOwnerValue() const { return m_ownerValue; }
  void SetOwnerValue(uint16_t v) { m_ownerValue = v; }

  // ---- probe, cycles ----------------------------------------------------------------------------------------
  void MeasureLatency();

  // ---- statistics ----------------------------------------------------------------------------------------------

private:
  int SubscribeWith(std::string_view symbol, uint32_t &bits, uint32_t listed, uint32_t other, bool option_case);
  int BuildQuery(std::string_view symbol, std::string &request_id, std::string &query, unsigned long limit,
                 const std::string &fields, uint32_t topic_bits, bool option, uint32_t option_number);
  void TouchQuery(std::string_view name, uint32_t bits, bool add);
  void CloseSubscriber(ps5Subscriber *subscriber);
  // ---- ServingPolicy ------------------------------------------------------------------------
  void CloseClient(ps5Subscriber *subscriber) override { CloseSubscriber(subscriber); }
  void DropClient(ps5Subscriber *subscriber) override;
  void SubscribeProbe() override { Subscribe(kTarv5ProbeTopic, kTarv5ProbeMask); }

  // First, so that the sessions go after everything else the manager holds.
  Sessions m_sessions{this, *this};
  std::array<std::array<Supplier, 32>, kTarv5FeedGroups> m_suppliers{};
  std::map<std::string, std::unique_ptr<ps5TopicImpl>, std::less<>> m_topics;
  uint16_t m_ownerValue = 0;
  StockRootCode m_stockCodes;
  OptionRootCode m_optionCodes;
  uint32_t m_subscriptionLimit = 0;
  std::string m_stationId;
  std::function<std::string()> m_stationSource;
  ListedSymbolSets m_listed;
};

extern template class ServingSessions<ps5ServingTraits>;

} // namespace dov
