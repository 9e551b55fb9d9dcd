/*
 * Opens the foreign-currency stock ticket on a desk that gives fixed quotes and accepts no orders.
 * Whatever stock or pair is asked for, the same prices come back, so the ticket has figures to
 * show without a market data source. The desk has no fields: listening, symbol history and
 * floating orders leave no trace, and each opening starts from the same answers.
 */
#include "tools/window-gallery/TradeInForeignCurrencyPages.h"

#include <string>
#include <vector>

#include "app/trading/windows/TradeInForeignCurrency.h"
#include "app/trading/windows/TradeInForeignCurrencyViews.h"

namespace qel::gallery {

namespace {

// BMW-D trades in euros at 80; EUR/USD is quoted 1.2000-1.2500.
class StandInForeignTicketDesk final : public ForeignCurrencyTicketView {
public:
  std::vector<std::string> CurrencyList() override { return {"EUR", "JPY", "GBP"}; }
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "ARCA"}; }
  std::vector<std::string> AccountChoices() override { return {"DEMO1", "DEMO2"}; }
  std::string DefaultCustomer() override { return "DEMO1"; }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "DEMO1"; }
  std::string DefaultLimitCurrency() override { return "USD"; }
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeEmptyAccount() override { return true; }
  // Of the currencies listed above, EUR and GBP answer true and JPY false. Any other text, "USD"
  // included, is false too.
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR" || currency == "GBP"; }
  // Listening is reported as successful, but nothing is registered and no update will follow.
  bool Listen(const std::string &, const std::string &, plat::WindowId) override { return true; }
  // The symbol is ignored. The line is a separate literal and is not built from the numbers, so a
  // change to the last price, bid, ask or net change must be made in both places.
  std::optional<ForeignStockQuote> StockQuote(const std::string &) override {
    return ForeignStockQuote{.tradeCurrency = "EUR",
                             .line = "BMW-D  80 +0.5  79.9-80.1 EUR",
                             .last = 80,
                             .bid = 79.9,
                             .ask = 80.1,
                             .netChange = 0.5,
                             .tick = 0};
  }
  // Echoes the symbol asked for, with the same rates for any pair. Taken as EUR/USD, the stock's
  // 80 euros come to 96 dollars at the bid of 1.20 and 100 at the ask of 1.25.
  std::optional<ForeignPairQuoteState> PairQuote(const std::string &symbol) override {
    return ForeignPairQuoteState{.symbol = symbol, .bid = 1.2, .ask = 1.25, .settlementDate = 20260107};
  }
  void StopListening(const std::string &, plat::WindowId) override {}
  // Routes stand for themselves: "DEFAULT" stays "DEFAULT".
  std::string ResolveDestination(const std::string &route, const std::string &) override { return route; }
  bool IsOffFloorOptionsOnly(const std::string &) override { return false; }
  std::string TraderId() override { return "DEMO"; }
  std::string StationId() override { return "ST1"; }
  void FillIdentity(NewOrderRequest &, const std::string &) override {}
  bool AutoFxPossible() override { return true; }
  // An empty id comes back and the order is not kept, which agrees with FindFloatingOrder finding
  // nothing and ChangeFloatingOrderPrice answering false.
  std::string AddFloatingOrder(const NewOrderRequest &, double, const std::string &, const NewOrderRequest &, bool,
                               bool) override {
    return {};
  }
  void AddToSymbolHistory(const std::string &) override {}
  void EnableOrderBar(bool) override {}
  std::optional<ForeignFloatingOrder> FindFloatingOrder(const std::string &) override { return std::nullopt; }
  bool ChangeFloatingOrderPrice(const std::string &, double) override { return false; }
};

StandInForeignTicketDesk &ForeignTicketStandIn() {
  static StandInForeignTicketDesk desk;
  return desk;
}

} // namespace

std::vector<Entry> TradeInForeignCurrencyEntries() {
  return {
      {"trade-in-foreign-currency", CTradeInForeignCurrencyDisplay::kIdd, "CTradeInForeignCurrencyDisplay",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The one desk fills both view arguments of the ticket, so both get their answers from
         // the same object.
         return new CTradeInForeignCurrencyDisplay(s, ForeignTicketStandIn(), ForeignTicketStandIn());
       }},
  };
}

} // namespace qel::gallery
