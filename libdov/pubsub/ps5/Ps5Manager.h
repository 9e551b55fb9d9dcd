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
#include "libdov/pubsub/common/ServingSupport.h"
#include "libdov/pubsub/ps5/Ps5Query.h"
#include "libdov/pubsub/ps5/Ps5Types.h"
#include "platform/core/Sync.h"

namespace dov {

class ps5Manager {
public:
  static constexpr size_t kMaxPendingMessages = 1000;
  static constexpr size_t kMaxPendingBytes = 1 << 20;
  static constexpr int kOpenFailed = 3;
  static constexpr int kReapAfterSeconds = 300;
  static constexpr int kBadName = -1;
  static constexpr int kNoRequestId = -2;

  ps5Manager();
  ~ps5Manager();
  ps5Manager(const ps5Manager &) = delete;
  ps5Manager &operator=(const ps5Manager &) = delete;

  // ---- owner ------------------------------------------------------------------------------
  void PutApplicationMaster(ps5ApplicationMaster *master);
  ps5ApplicationMaster *GetApplicationMaster() const { return master_; }
  int OpenPublisher(const std::string &host, uint16_t port, const std::string &user, const std::string &password,
                    uint16_t option);
  int Listen(uint16_t port);
  int GetListenPort() const;
  void SetListenAddress(uint32_t address) {
    listen_address_ = address;
    listen_address_set_ = true;
  }
  void Shutdown();
  bool IsShutDown() const { return shut_down_; }
  // Where request ids take the station id from (the station identity unless
  // set; an empty answer makes a fresh GUID text from random bytes).
  void SetStationIdSource(std::function<std::string()> source) { station_source_ = std::move(source); }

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
  bool IsServerListedSymbol(std::string_view symbol) const { return listed_.IsServerListedSymbol(symbol); }
  ListedSymbolSets &ListedSymbols() { return listed_; }
  const ListedSymbolSets &ListedSymbols() const { return listed_; }

  // ---- topics ---------------------------------------------------------------------------------
  ps5TopicImpl *GetTopic(std::string_view name);
  ps5TopicImpl *FindTopic(std::string_view name) const;
  int GetTopicCount() const { return static_cast<int>(topics_.size()); }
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

  // ---- sessions ---------------------------------------------------------------------------------
  ps5Publisher *CreatePublisher();
  ps5Publisher *CreatePublisher(ps5ExternalFeed *feed);
  void RemovePublisher(ps5ExternalFeed *feed);
  ps5Subscriber *CreateSubscriber();
  void NotifySessionState(ps5Session *session);
  int OnPublisherStateChange(ps5Publisher *publisher);
  void OnStateChange(ps5ExternalFeed *feed);
  int ReapSessions();
  ps5Session *FindSession(std::string_view name) const;
  ps5Session *GetSession(int index) const;
  void CloseSession(std::string_view name);
  const std::vector<std::unique_ptr<ps5Publisher>> &Publishers() const { return publishers_; }
  const std::vector<std::unique_ptr<ps5Subscriber>> &Subscribers() const { return subscribers_; }
  ps5Subscriber *GetListener() const { return listener_.get(); }
  static std::string GetProcessTag();

  // ---- costs and routing --------------------------------------------------------------------------
  struct Supplier {
    ps5Publisher *publisher = nullptr;
    int16_t cost = kTarv5CostNone;
  };
  Supplier &SupplierEntry(int group, int bit) {
    return suppliers_[static_cast<size_t>(group)][static_cast<size_t>(bit & 31)];
  }
  // Clears the entries of the bits that name the publisher (all groups).
  void ForgetSupplier(ps5Publisher *publisher, uint32_t bits);
  ps5Publisher *SelectPublisher(ps5TopicImpl *topic, uint32_t bits, bool first_wins, int group);
  ps5Publisher *OverridePublisher(std::string_view symbol, uint32_t bits, bool &claimed, int16_t &cost);
  int16_t GetBestCost(uint32_t bits, const std::string *name);
  void SendTopicCost(std::string_view name, uint32_t bits, int16_t cost);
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
  StockRootCode &StockCodes() { return stock_codes_; }
  OptionRootCode &OptionCodes() { return option_codes_; }
  // Generation 5 counts a root with any character other than a letter as 0.
  uint32_t StockCode(std::string_view symbol);

  // ---- forwarding -------------------------------------------------------------------------------------
  void ForwardToPublishers(std::string_view bytes, uint32_t version, uint8_t type);
  // Sends what waited for an upstream logon to a publisher that just
  // completed one.
  void FlushPendingUpstream(ps5Publisher *publisher);
  size_t GetPendingUpstreamCount() const { return pending_.Size(); }
  void ForwardToSubscribers(std::string_view bytes, uint32_t version, uint8_t type);
  void ForwardToSubscriber(ps5Subscriber *subscriber, std::string_view bytes, uint32_t version, uint8_t type);
  void SendToPublishers(std::string_view bytes);
  void ForwardToAllSubscribers(std::string_view bytes);
  void ForwardNoticeToMaster(const void *a, const void *b, const void *c);
  void ForwardTextToMaster(const std::string &text, ps5Session *session);
  void ForwardEventToMaster(const void *a, const void *b, const void *c);

  // ---- access list, logons, limits ----------------------------------------------------------------------
  bool ValidateLogon(const std::string &user, const std::string &secret, bool &peer, int kind,
                     ps5Subscriber *subscriber);
  void RecordLogonStats(std::string_view bytes, int kind);
  std::string GetLogonStatsPath() const { return logon_stats_.Path(); }
  void OnAccessData(std::string_view bytes, int version, ps5Publisher *publisher);
  // The plain version-2 access list; the version-1 copy is never kept.
  std::string GetAccessDataMessage(int version) const;
  bool ScrambleLogonBlock(std::string_view plain, size_t out_length, std::string &out);
  bool UnscrambleLogonBlock(std::string_view scrambled, size_t out_length, std::string &out) const;
  void SetUserPassword(std::string_view user, std::string_view password) { access_list_.Set(user, password); }
  std::string GetUserPassword(std::string_view user) const { return access_list_.Get(user); }
  void ClearAccessList() { access_list_.Clear(); }
  size_t GetAccessListCount() const { return access_list_.Count(); }
  bool PublishAccessList();
  void SetDistributionUserId(std::string id);
  const std::string &GetDistributionUserId() const { return distribution_user_; }
  uint32_t GetSubscriptionLimit() const { return subscription_limit_; }
  void SetSubscriptionLimit(uint32_t limit);
  uint16_t GetOwnerValue() const { return owner_value_; }
  void SetOwnerValue(uint16_t v) { owner_value_ = v; }

  // ---- probe, cycles ----------------------------------------------------------------------------------------
  void MeasureLatency();
  double GetRelayDelay() const { return latency_[0]; }
  double GetProbeAge() const { return latency_[1]; }
  double GetFeedDelay() const { return latency_[3]; }
  void ResetCycleCount() { cycle_counter_ = cycle_calls_ = 0; }
  void CountCycle() { ++cycle_counter_; }
  bool IsReportCycle();

  // ---- statistics ----------------------------------------------------------------------------------------------
  struct Tally {
    uint32_t count = 0;
    uint64_t bytes = 0;
  };
  void CountTopicUpdate(ps5TopicImpl *topic, size_t bytes);
  void CountReceived(ps5Session *session, size_t bytes);
  void CountTopicSent(ps5TopicImpl *topic, size_t bytes);
  void CountSent(ps5Session *session, size_t bytes);
  const Tally &ReceivedTally() const { return received_; }
  const Tally &SentTally() const { return sent_; }
  const Tally &UpdateTally() const { return updates_; }
  const Tally &TopicSentTally() const { return topic_sent_; }

private:
  int SubscribeWith(std::string_view symbol, uint32_t &bits, uint32_t listed, uint32_t other, bool option_case);
  int BuildQuery(std::string_view symbol, std::string &request_id, std::string &query, unsigned long limit,
                 const std::string &fields, uint32_t topic_bits, bool option, uint32_t option_number);
  void TouchQuery(std::string_view name, uint32_t bits, bool add);
  void SendToPublisher(ps5Publisher *publisher, const RelayQueue::Message &message, bool prefixed);
  void CloseSubscriber(ps5Subscriber *subscriber);

  std::array<std::array<Supplier, 32>, kTarv5FeedGroups> suppliers_{};
  std::map<std::string, std::unique_ptr<ps5TopicImpl>, std::less<>> topics_;
  std::vector<std::unique_ptr<ps5Publisher>> publishers_;
  std::vector<std::unique_ptr<ps5Publisher>> removed_;
  std::vector<std::unique_ptr<ps5Subscriber>> subscribers_;
  std::unique_ptr<ps5Subscriber> listener_;
  uint32_t listen_address_ = 0;
  bool listen_address_set_ = false;
  ps5ApplicationMaster *master_ = nullptr;
  Tally received_, sent_, updates_, topic_sent_;
  bool feed_routing_ = false;
  LogonStatsFile logon_stats_{"Shared\\DovCPlusPlus\\PubSub5"};
  mutable plat::CriticalSection access_lock_;
  std::string access_v2_;
  AccessList access_list_;
  std::string distribution_user_;
  std::set<std::string> session_keys_;
  bool relay_disabled_ = false;
  bool shut_down_ = false;
  bool feed_check_ = false;
  uint16_t owner_value_ = 0;
  int64_t last_feed_check_ = 0;
  StockRootCode stock_codes_;
  OptionRootCode option_codes_;
  uint32_t subscription_limit_ = 0;
  RelayQueue pending_{"Shared\\DovCPlusPlus\\PubSub5", "ps5Manager", kMaxPendingMessages, kMaxPendingBytes};
  std::string station_id_;
  std::function<std::string()> station_source_;
  bool probe_subscribed_ = false;
  std::array<double, 5> latency_{};
  uint64_t probe_calls_ = 0;
  std::array<double, 3> probe_last_{};
  uint32_t cycle_counter_ = 0;
  uint32_t cycle_calls_ = 0;
  ListedSymbolSets listed_;
};

} // namespace dov
