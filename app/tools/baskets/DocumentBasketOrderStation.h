#pragma once
// The document as the streaming desk's basket order box asks for it: who is
// sending, the customers' records, the box's settings as the document read
// them, destinations, the send path, notices, the basket definition to the
// router, currency rates, securities, the credit checks (the credit-limit
// server's batch check while it is up, the station's own position check)
// and the stock order bar a neutralizing order opens in.
#include <functional>
#include <optional>
#include <string>

#include "app/tools/baskets/DocumentStreamingDesk.h"
#include "app/tools/baskets/StreamingBasketOrder.h"

namespace qel {

class BatchCreditChecker;
class CustomerPositionCollection;
struct NoticeArgs;

// What the box reads beyond the desk's station; an empty member answers
// "none" (no record, nothing sent, no check).
struct BasketOrderStationParts {
  // The account's customer record, made when new; none for an account the
  // station cannot keep.
  std::function<std::optional<BasketOrderCustomer>(const std::string &account)> findOrAddCustomer;
  std::function<StreamingBasketOrderSettings()> settings;
  // The send path's checks and send; true when the order went out.
  std::function<bool(NewOrderRequest &request, const std::string &route)> sendNewOrder;
  std::function<void(const NoticeArgs &notice)> sendNotice;
  std::function<void(Basket &basket)> announceBasket;
  // The credit-limit processor's batch check (null: none).
  std::function<BatchCreditChecker *()> serverCredit;
  std::function<CustomerPositionCollection *()> positions;
  // The credit-limit server gate (none: the server counts as down).
  std::function<bool()> houseDeskBranch;
  std::function<bool()> tarv6Available;
  std::function<void(const std::string &text)> reportTarv6Down;
};

class DocumentBasketOrderStation final : public StreamingBasketOrderStation {
public:
  // Both outlive the station.
  DocumentBasketOrderStation(const StreamingDeskStation &station, const BasketOrderStationParts &parts)
      : m_station(station), m_parts(parts) {}

  std::string GetBranch() override;
  std::string GetStationId() override;
  std::string GetTraderId() override;
  std::string GetFirm() override;
  std::string GetDefaultCustomer() override;
  std::string GetDefaultCustomerForSymbol(const std::string &symbol) override;
  std::optional<BasketOrderCustomer> FindOrAddKtwCustomer(const std::string &account) override;
  StreamingBasketOrderSettings GetSettings() override;
  // The route as a basket line's.
  std::string ResolveDestination(const std::string &route, const std::string &symbol) override;
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override;
  void SendNotice(const std::string &text, int errorLevel, const std::string &branch, const std::string &station,
                  const std::string &customer) override;
  void SendBasketTypeXMessage(Basket &basket) override;
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override;
  Security *FindOrAddSecurity(const std::string &symbol) override;
  // None while no server is connected. The account's own check flags, else
  // the processor's defaults; a check that throws is a refusal (logged):
  // no answer is no permission.
  std::optional<BasketServerCreditAnswer> CheckOrdersOnServer(const dov::CreditCheckBatch &batch,
                                                              const std::string &account) override;
  // Without positions: no check (0).
  BasketLocalCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch) override;
  bool IsEstablishingTrade(const std::string &account, const std::string &side, int64_t quantity,
                           const std::string &symbol) override;
  bool OpenStockOrderBar(const std::string &side, const std::string &symbol, int32_t quantity,
                         const std::string &customer, const std::string &reference) override;
  bool IsHouseDeskBranch() override;
  bool IsTarv6Available() override;
  void ReportTarv6Down(const std::string &text) override;

private:
  const StreamingDeskStation &m_station;
  const BasketOrderStationParts &m_parts;
};

} // namespace qel
