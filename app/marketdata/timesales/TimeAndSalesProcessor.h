#pragma once
// The time-and-sales service: trade by trade and quote by quote streams of
// symbols for windows and strategies, and the day's history on request. It
// owns a generation-5 manager and the records its topics carry, connects to
// the broker's quote machines with the application logon (moving on when one
// stays unreachable), keeps which client wants which symbol with which data
// mask and which client asked which query, and hands every notice of the
// manager to the clients that asked for it. The document makes one; a
// strategy may make a private one. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/feeds/FeedProcessor.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Types.h"
#include "platform/core/Types.h"

namespace qel {

// Where the processors of one program are in the quote-machine list, and
// when the last of them tried a machine: shared by the document's processor
// and every strategy's, so that they walk the list together and each switch
// gives the next machine its full wait.
using TimeAndSalesConnectState = FeedWalkState;

// What the service reads of the document and asks of its windows.
class TimeAndSalesHost {
public:
  virtual ~TimeAndSalesHost() = default;
  // The non-empty quote machines in order: primary, backup, second backup.
  virtual std::vector<std::string> GetQuoteMachines() const = 0;
  // "TimeAndSalesPortNumber" of section "Router" (2756 unless set).
  virtual int GetTimeAndSalesPort() const = 0;
  // A quote machine is left only after the first router message arrived.
  virtual bool HasFirstRouterMessage() const = 0;
  virtual TimeAndSalesConnectState &GetTimeAndSalesConnectState() = 0;
  // After a connect: every open time-and-sales window shows its own symbol
  // again and runs its query once more at its next timer tick.
  virtual void RequeryTimeAndSalesWindows() = 0;
};

// The records of the topics by name; a record lives until its topic goes.
class CTarv5Quotes {
public:
  // The record of the name, made when new; null for an empty name.
  dov::CTarv5Data *GetOrAdd(const std::string &name);
  dov::CTarv5Data *Find(const std::string &name) const;
  void Release(const std::string &name);
  size_t Count() const { return m_records.size(); }

private:
  std::map<std::string, std::unique_ptr<dov::CTarv5Data>, std::less<>> m_records;
};

class CTimeAndSalesProcessor : public dov::ps5ApplicationMaster, public dov::CTimeAndSalesService {
public:
  static constexpr int kBadArgument = -100;
  static constexpr int kNothingReleased = -101;

  struct Request {
    dov::CTimeAndSalesClient *client = nullptr;
    std::string query; // the topic the manager subscribed, kept to cancel it
  };

  // The host outlives the processor.
  explicit CTimeAndSalesProcessor(TimeAndSalesHost &host);
  // Detaches every client it knows before the manager goes; clients are not
  // called.
  ~CTimeAndSalesProcessor() override;
  CTimeAndSalesProcessor(const CTimeAndSalesProcessor &) = delete;
  CTimeAndSalesProcessor &operator=(const CTimeAndSalesProcessor &) = delete;

  // ---- clients ----
  // Makes this the client's service. A client that subscribes or asks
  // without a service gets this one, so that its destructor takes it out of
  // the tables; the clients served are detached when the processor goes.
  void Attach(dov::CTimeAndSalesClient *client);
  // 0, -100 for a bad argument, or the manager's result.
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client);
  int SubscribeBestQuotes(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client);
  // -100 for a bad argument or a symbol never subscribed, -101 when the
  // server need not be told, else the manager's result.
  int UnsubscribeClient(const std::string &symbol, dov::CTimeAndSalesClient *client);
  int RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                              const plat::SystemTime &start, const plat::SystemTime &end,
                              dov::CTimeAndSalesClient *client, unsigned long resultLimit);
  int RequestHistoricalQuotes(std::string &requestId, const std::string &symbol, unsigned long first,
                              unsigned long second, dov::CTimeAndSalesClient *client);
  int RequestIntervalTrades(std::string &requestId, const std::string &symbol, unsigned long number,
                            dov::CTimeAndSalesClient *client, unsigned long resultLimit);
  // Forgets the client everywhere: its queries are cancelled and what only
  // it wanted is withdrawn at the server.
  void RemoveClient(dov::CTimeAndSalesClient *client) override;
  const Request *FindRequest(const std::string &requestId) const;
  // The OR of the masks the client asked for the symbol (0 none).
  uint32_t GetClientMask(const std::string &symbol, const dov::CTimeAndSalesClient *client) const;
  size_t GetRequestCount() const { return m_requests.size(); }

  // ---- connecting ----
  void Arm() { m_feed.Arm(); }
  bool IsArmed() const { return m_feed.IsArmed(); }
  // Connects to the next machine of the document's list; only while armed.
  void ConnectToQuoteServer();
  void Connect(const std::string &host, int port);
  // Closes every upstream session.
  void CloseSessions();
  // Closes, arms and connects again; only after the first router message.
  void SwitchQuoteMachine();
  bool IsConnected();
  const std::string &GetQuoteMachine() const { return m_feed.GetMachine(); }

  dov::ps5Manager &Manager() { return m_manager; }
  CTarv5Quotes &Quotes() { return m_quotes; }

  // ---- the generation-5 manager's owner ----
  dov::CTarv5Data *GetTopicData(const std::string &name) override;
  void ReleaseTopicData(const std::string &name) override;
  void OnSessionStateChange(dov::ps5Session *session) override;
  void OnTrade(const std::string &symbol, const dov::CTarv5Trade &trade, uint8_t dataType,
               uint8_t tradeIndicator) override;
  void OnHistoricalTrade(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                         const dov::CTarv5Trade &trade, uint8_t dataType, uint8_t tradeIndicator) override;
  void OnHistoricalIntervalTrade(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                                 const dov::CTarv5IntervalData &interval) override;
  void OnQuote(const std::string &symbol, const dov::CTarv5QuoteData &quote) override;
  void OnBestQuote(const std::string &symbol, const dov::CTarv5BestQuoteData &quote, char side) override;
  void OnHistoricalQuote(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                         const dov::CTarv5QuoteData &quote) override;
  void OnHistoricalBestQuote(const std::string &requestId, uint32_t requestNumber, const std::string &topic,
                             const dov::CTarv5BestQuoteData &quote, char side) override;
  void OnHistoricalRequestCompletion(const std::string &requestId, int completion, uint8_t dataType) override;

private:
  using ClientMasks = std::map<dov::CTimeAndSalesClient *, uint32_t>;
  template <typename Call>
  void DeliverLive(const std::string &symbol, uint32_t (*wants)(uint32_t, char, bool), char marketCenter, Call call);
  template <typename Call> void DeliverHistorical(const std::string &requestId, Call call);
  int Subscribe(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client, bool trades);
  int StoreRequest(int result, const std::string &requestId, const std::string &query,
                   dov::CTimeAndSalesClient *client);
  void Adopt(dov::CTimeAndSalesClient *client);

  TimeAndSalesHost &m_host;
  // The records outlive the manager's topics, which point at them.
  CTarv5Quotes m_quotes;
  dov::ps5Manager m_manager;
  std::map<std::string, Request> m_requests;
  std::map<std::string, ClientMasks> m_subscriptions;
  std::set<dov::CTimeAndSalesClient *> m_attached;
  // The generation-5 sessions and the walk over the quote machines (the
  // program's shared walk); refer to m_manager, declared before them.
  std::unique_ptr<FeedSessions> m_sessions;
  FeedProcessor m_feed;
};

} // namespace qel
