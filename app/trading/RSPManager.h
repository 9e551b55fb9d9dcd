#pragma once
// Quotes on a stock from the order router's RSP provider: the manager hands
// out quote ids ("HAAAA" on, each once a local day, section "RSP"), sends
// the quote request ("R") to "RSPQ" and the order on a quote ("D") to the
// quote's name, keeps the open requests and hands each answer ("S") to the
// window that asked. One manager per document; windows reach it through
// RSPQuoteDesk.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace dov {
class CDovFix;
class CDovFixExt;
} // namespace dov

namespace qel {

class RSPManager;
struct RouterRspMessage;

// A window that asks for quotes. It is filed with the manager that sent its
// requests and leaves it when destroyed, so no answer reaches a closed
// window.
class RSPInfoClient {
public:
  virtual void OnQuote(const dov::CDovFixExt &answer) = 0;
  virtual ~RSPInfoClient();

private:
  friend class RSPManager;
  RSPManager *m_rspManager = nullptr;
};

// What the manager needs of the document: who the trader is and the
// router's admin send (1 sent).
class RSPStation {
public:
  virtual ~RSPStation() = default;
  virtual std::string LogonBranch() = 0;
  virtual std::string TraderName() = 0;
  virtual std::string StationId() = 0;
  virtual int SendRspMessage(const RouterRspMessage &message) = 0;
};

// The security a request or an order names. quantity is rounded to the
// nearest share; sideCode is the dialect's side ("1" buy...), empty: none.
struct RSPSecurityFields {
  std::string symbol{};
  std::string securityId{};
  std::string exchange{};
  std::string currency{};
  double quantity = 0;
  std::string sideCode{};
};

// What windows ask of the manager.
class RSPQuoteDesk {
public:
  virtual ~RSPQuoteDesk() = default;
  virtual std::string GetQuoteID() = 0;
  virtual bool SendQuoteRequest(RSPInfoClient &client, const RSPSecurityFields &security,
                                const std::string &quoteId) = 0;
  virtual bool SendOrder(const std::string &destination, const RSPSecurityFields &security, const std::string &quoteId,
                         const std::string &onBehalfOf) = 0;
};

class RSPManager final : public RSPQuoteDesk {
public:
  static constexpr const char *kQuoteDestination = "RSPQ";
  // The open requests kept per client, the most recent ones.
  static constexpr size_t kMaxOpenPerClient = 100;

  // station null: no document; nothing is sent.
  explicit RSPManager(RSPStation *station) : m_station(station) {}
  ~RSPManager() override;
  RSPManager(const RSPManager &) = delete;
  RSPManager &operator=(const RSPManager &) = delete;

  // The next quote id; empty when the day's ids are used up (logged).
  std::string GetQuoteID() override;
  // Files the request under the client (even when the send fails) and sends
  // it; true when sent.
  bool SendQuoteRequest(RSPInfoClient &client, const RSPSecurityFields &security, const std::string &quoteId) override;
  bool SendOrder(const std::string &destination, const RSPSecurityFields &security, const std::string &quoteId,
                 const std::string &onBehalfOf) override;
  // An answer of the router: to the client that filed its request.
  void OnQuoteMessage(std::string_view text);
  // Drops every open request of the client.
  void RemoveClient(RSPInfoClient &client);

  // The request messages as sent, without sending (empty when refused).
  std::string FormatQuoteRequest(const RSPSecurityFields &security, const std::string &requestId);
  std::string FormatOrder(const RSPSecurityFields &security, const std::string &quoteId, const std::string &onBehalfOf);
  // The same messages filled for the outbox; false when refused.
  bool FillQuoteRequest(dov::CDovFix &message, const RSPSecurityFields &security, const std::string &requestId);
  bool FillOrder(dov::CDovFix &message, const RSPSecurityFields &security, const std::string &quoteId,
                 const std::string &onBehalfOf);

  size_t OpenRequestCount() const { return m_open.size(); }

private:
  RSPStation *m_station;
  // quote request id -> client; client -> its requests, oldest first (the
  // last is its most recent).
  std::map<std::string, RSPInfoClient *> m_open;
  std::map<RSPInfoClient *, std::deque<std::string>> m_clients;
};

// The settlement date of a request or an order made now: three days on,
// two more when that is a Saturday or a Sunday ("%Y%m%d", local date).
std::string RSPSettlementDate();

} // namespace qel
