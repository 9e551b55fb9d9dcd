/*
 * Opens the currency booking ticket over a desk that supplies currencies, accounts and one quote,
 * and through which no booking goes out. MayBook, ConfirmTransmit and SendNewOrder each answer
 * false, so changing one of them leaves the other two refusing. The desk is a function static,
 * shared by the page's openings.
 */
#include "tools/window-gallery/BookFxTradePages.h"

#include <string>
#include <vector>

#include "app/trading/windows/BookFxTrade.h"
#include "app/trading/windows/BookFxTradeViews.h"

namespace qel::gallery {

namespace {

// A desk whose EUR/USD quote reads 1.1720-1.1722; every booking is refused.
class StandInFxBookingDesk final : public FxBookingView {
public:
  std::vector<std::string> CurrencyList() override { return {"EUR", "GBP", "JPY", "CHF"}; }
  std::vector<std::string> DealerAccounts() override { return {"FX_DEALER", "FX_DEALER_UK"}; }
  std::vector<std::string> ContraChoices() override { return {"DEMO1", "DEMO2"}; }
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeEmptyAccount() override { return true; }
  // EUR and GBP are quoted in dollars per unit; JPY and CHF fall to the other case.
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR" || currency == "GBP"; }
  int32_t NewYorkToday() override { return 20260105; }
  int64_t NewYorkStamp() override { return 1; }
  std::optional<FxBookingQuote> FindQuote(const std::string &) override {
    // The same quote comes back whatever currency is asked. The second text is the inverse of the
    // first with the sides swapped: 1 / 1.1722 = 0.8531 and 1 / 1.1720 = 0.8532, so the two must
    // be changed together.
    return FxBookingQuote{"EUR/USD      1.1720-1.1722", "USD/EUR      0.8531-0.8532", 20260107};
  }
  void EnableOrderBar(bool) override {}
  bool IsAccountStopped(const std::string &) override { return false; }
  bool IsOffFloorOptionsOnly(const std::string &) override { return false; }
  bool MayBook() override { return false; }
  void ReportTarv6Down(const std::string &) override {}
  bool ConfirmOrderTransmit() override { return true; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  std::string TraderId() override { return "DEMO"; }
  std::string FirmCode() override { return "DOV"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &) override { return std::nullopt; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
};

StandInFxBookingDesk &FxBookingStandIn() {
  static StandInFxBookingDesk desk;
  return desk;
}

} // namespace

std::vector<Entry> BookFxTradeEntries() {
  return {
      {"book-fx-trade", CBookFxTrade::kIdd, "CBookFxTrade",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // One desk fills both parameters, so they cannot disagree.
         return new CBookFxTrade(s, FxBookingStandIn(), FxBookingStandIn());
       }},
  };
}

} // namespace qel::gallery
