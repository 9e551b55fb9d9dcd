#pragma once
// The pieces of a generation-5 manager that every part sees: the owner's
// callbacks (typed: trade part, records, data type, indicator, side letter),
// an external feed that stands in for an upstream connection, the session
// interface, the two records that join topics to sessions, and the callback
// interface of the time-and-sales service's clients.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/FeedSession.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "platform/core/Types.h"

namespace dov {

class ps5Manager;
class ps5TopicImpl;
class ps5Publisher;
class ps5Subscriber;

inline constexpr char kTarv5AllTopics[] = "!Quotes!*";
inline constexpr char kTarv5ProbeTopic[] = "XYZ";
inline constexpr uint32_t kTarv5ProbeMask = 0x404;
inline constexpr int16_t kTarv5CostUnusable = 800;
inline constexpr int16_t kTarv5CostNone = 999;
inline constexpr int kTarv5Connected = 10;
inline constexpr int kTarv5FeedGroups = 6;

// A session as the owner and the manager see it.
class ps5Session : public ServingSessionView {};

// The owner of a manager. GetTopicData must give a record for every name it
// is asked for (the record's symbol equal to the name); the data operations
// are called by the dispatch only.
class ps5ApplicationMaster {
public:
  virtual ~ps5ApplicationMaster() = default;
  virtual CTarv5Data *GetTopicData(const std::string &name) = 0;
  virtual void ReleaseTopicData(const std::string &name) = 0;
  virtual void OnSessionStateChange(ps5Session *session) = 0;
  virtual void OnClientLogon(const std::string &text) { (void)text; }
  virtual void OnServerNotice(const void *a, const void *b, const void *c) {
    (void)a;
    (void)b;
    (void)c;
  }
  // A server text (message type 14) of an upstream session.
  virtual void OnServerText(const std::string &text, ps5Session *session) {
    (void)text;
    (void)session;
  }
  virtual void OnAllFeedsDown() {}
  virtual void OnTrade(const std::string &symbol, const CTarv5Trade &trade, uint8_t data_type,
                       uint8_t trade_indicator) = 0;
  virtual void OnHistoricalTrade(const std::string &request_id, uint32_t request_number, const std::string &topic,
                                 const CTarv5Trade &trade, uint8_t data_type, uint8_t trade_indicator) = 0;
  virtual void OnHistoricalIntervalTrade(const std::string &request_id, uint32_t request_number,
                                         const std::string &topic, const CTarv5IntervalData &interval) = 0;
  virtual void OnQuote(const std::string &symbol, const CTarv5QuoteData &quote) = 0;
  virtual void OnBestQuote(const std::string &symbol, const CTarv5BestQuoteData &quote, char side) = 0;
  virtual void OnHistoricalQuote(const std::string &request_id, uint32_t request_number, const std::string &topic,
                                 const CTarv5QuoteData &quote) = 0;
  virtual void OnHistoricalBestQuote(const std::string &request_id, uint32_t request_number, const std::string &topic,
                                     const CTarv5BestQuoteData &quote, char side) = 0;
  // completion 0 for data type 136, 1 for 137.
  virtual void OnHistoricalRequestCompletion(const std::string &request_id, int completion, uint8_t data_type) = 0;
  virtual void OnMasterEvent(const void *a, const void *b, const void *c) {
    (void)a;
    (void)b;
    (void)c;
  }
};

// Another source of generation-5 data that stands in for an upstream
// connection: it carries the subscriptions, the state, the costs and the
// counters of its publisher session.
class ps5ExternalFeed {
public:
  virtual ~ps5ExternalFeed() = default;
  // The socket state it reports (10 connected); -1 for none.
  virtual int GetState() const = 0;
  virtual bool Subscribe(const std::string &name, uint32_t bits) = 0;
  virtual bool Unsubscribe(const std::string &name, uint32_t bits) = 0;
  virtual bool Drop(const std::string &name) = 0;
  virtual int16_t GetCost(const std::string *name, uint32_t mask) = 0;
  virtual std::string GetName() const = 0;
  virtual int64_t GetMessagesSent() const { return 0; }
  virtual int64_t GetMessagesReceived() const { return 0; }
  virtual int64_t GetBytesSent() const { return 0; }
  virtual int64_t GetBytesReceived() const { return 0; }
};

// One downstream session's interest in one topic.
struct ps5SubscriberLink {
  ps5Subscriber *session = nullptr;
  ps5TopicImpl *topic = nullptr;
  uint32_t mask = 0;
  uint32_t state = 0;
  uint8_t flag = 0;
};

enum : uint16_t { kTarv5LinkQueued = 1, kTarv5LinkSubscribePending = 2, kTarv5LinkUnsubscribePending = 4 };
enum : uint32_t { kTarv5SubscribeSent = 4, kTarv5UnsubscribeSent = 5 };

// One upstream session's supply of some bits of one topic.
struct ps5PublisherLink {
  ps5Publisher *publisher = nullptr;
  ps5TopicImpl *topic = nullptr;
  uint32_t subscribed = 0;
  uint32_t pending_subscribe = 0;
  uint32_t pending_unsubscribe = 0;
  plat::FileTime request_time = 0;
  uint16_t flags = kTarv5LinkQueued;
  std::array<int16_t, 32> costs{};
  int feed_group = 0;
  bool active = false;
  uint32_t last_request = 0;
};

class CTimeAndSalesClient;

// What a client needs of the service that serves it.
class CTimeAndSalesService {
public:
  // Forgets the client everywhere (its subscriptions and requests).
  virtual void RemoveClient(CTimeAndSalesClient *client) = 0;
  virtual ~CTimeAndSalesService() = default;
};

// The callback interface of the time-and-sales service; windows and
// strategies derive from it. Each default body logs once per object that the
// operation is not overridden. The arguments are those the manager hands its
// owner.
class CTimeAndSalesClient {
public:
  CTimeAndSalesClient() = default;
  CTimeAndSalesClient(const CTimeAndSalesClient &) = delete;
  CTimeAndSalesClient &operator=(const CTimeAndSalesClient &) = delete;
  // Tells a live service that the client goes; a service that goes first
  // detaches its clients (SetService(nullptr)).
  virtual ~CTimeAndSalesClient();
  void SetService(CTimeAndSalesService *service) { m_service = service; }
  CTimeAndSalesService *GetService() const { return m_service; }

  virtual void OnTrade(const std::string &symbol, const CTarv5Trade &trade, uint8_t data_type, uint8_t trade_indicator);
  virtual void OnHistoricalTrade(const std::string &request_id, uint32_t request_number, const std::string &topic,
                                 const CTarv5Trade &trade, uint8_t data_type, uint8_t trade_indicator);
  virtual void OnHistoricalIntervalTrade(const std::string &request_id, uint32_t request_number,
                                         const std::string &topic, const CTarv5IntervalData &interval);
  virtual void OnQuote(const std::string &symbol, const CTarv5QuoteData &quote);
  virtual void OnBestQuote(const std::string &symbol, const CTarv5BestQuoteData &quote, char side);
  virtual void OnHistoricalQuote(const std::string &request_id, uint32_t request_number, const std::string &topic,
                                 const CTarv5QuoteData &quote);
  virtual void OnHistoricalBestQuote(const std::string &request_id, uint32_t request_number, const std::string &topic,
                                     const CTarv5BestQuoteData &quote, char side);
  virtual void OnHistoricalRequestCompletion(const std::string &request_id, int completion, uint8_t data_type);

private:
  void LogOnce(int which, const char *operation);
  CTimeAndSalesService *m_service = nullptr;
  std::array<bool, 8> m_logged{};
};

} // namespace dov
