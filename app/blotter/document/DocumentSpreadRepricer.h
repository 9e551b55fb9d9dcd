#pragma once
// The document's answers to the spread price change: the spread and its legs
// from the spread collection and the main order book, the day's spread ids,
// the option routes, the leg requests and security prices, the spread credit
// check with its boxes posted through the conditional orders' trading side
// (they come up after the cancel event's delivery), the credit server's
// gate, and the sends through the send path and the router's door.
#include <optional>
#include <string>

#include "app/orders/conditional/COSpreadPriceChange.h"

namespace qel {

class ApplierRole;
class BatchCreditChecker;
class ConditionalOrderManager;
class CreditServerState;
class MainOrderBook;
class OrderCommandBooks;
class QuoteSources;
class SendRole;
class SpreadCollectionSource;
class SpreadIdSource;
class StationFactsRole;

class DocumentSpreadRepricer final : public SpreadRepriceDesk {
public:
  // What it reads, each null while no module offers it.
  struct Parts {
    StationFactsRole *station = nullptr;
    SendRole *send = nullptr;
    OrderCommandBooks *commandHost = nullptr;
    CreditServerState *services = nullptr;
    ApplierRole *appliers = nullptr;
    QuoteSources *quotes = nullptr;
    BatchCreditChecker *credit = nullptr;
    MainOrderBook *orders = nullptr;
    SpreadCollectionSource *spreads = nullptr;
    SpreadIdSource *ids = nullptr;
    ConditionalOrderManager *conditional = nullptr;
  };
  void Bind(const Parts &parts) { m_parts = parts; }

  // The spread of the station and group as the price change reads it; none
  // without a spread collection or such a spread.
  std::optional<RepriceSpread> FindSpreadOf(const std::string &station, const std::string &group);

  std::optional<RepriceSpread> FindSpread(const std::string &key) override;
  DotOrder *FindOrder(const std::string &orderKey) override;
  std::string MakeSpreadId() override;
  std::string GetTraderId() override;
  std::string GetStationId() override;
  std::string RouteOfOutQueue(const std::string &destination) override;
  NewOrderRequest LegRequest(DotOrder &leg) override;
  double CreditPrice(const std::string &securityKey) override;
  bool CheckCredit(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request) override;
  bool PassesCreditGate(const std::string &branch) override;
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override;
  int SendReplacement(const RouterSpreadReplacement &spread) override;
  void ShowError(const std::string &text) override;
  bool AskYesNo(const std::string &question) override;

private:
  Parts m_parts;
};

} // namespace qel
