#include "tools/window-gallery/FxTradePages.h"

#include <string>
#include <vector>

#include "app/trading/windows/FxTrade.h"
#include "app/trading/windows/FxTradeViews.h"

namespace qel::gallery {

namespace {

// Two dealers quote EUR/USD for value on 7 January; every send is declined.
class StandInFxTradeDesk final : public FxTradeView {
public:
  double PairMid(const std::string &, const std::string &) override { return 1.1721; }
  bool Listen(const std::string &, const std::string &, plat::WindowId) override { return true; }
  void StopListening(const std::string &, plat::WindowId) override {}
  // The best prices come from different dealers: NATIXIS has the higher bid, 1.17205 against
  // 1.1720, and BMO the lower offer, 1.17215 against 1.1722. Halfway between those two lies
  // 1.1721, the value PairMid returns, so a change to one of these prices calls for a look at the
  // mid. The symbol is ignored, so another pair would get the same quotes.
  std::vector<DealerQuote> DealerQuotes(const std::string &) override {
    return {{.name = "NATIXIS",
             .bid = 1.17205,
             .offer = 1.1722,
             .valueDate = 20260107,
             .bidTime = 93015,
             .offerTime = 93015,
             .quoteId = "N1"},
            {.name = "BMO",
             .bid = 1.1720,
             .offer = 1.17215,
             .valueDate = 20260107,
             .bidTime = 93016,
             .offerTime = 93016123,
             .quoteId = "B1"}};
  }
  std::optional<CurrencySecurityQuote> SecurityQuote(const std::string &) override { return std::nullopt; }
  std::vector<std::string> AccountChoices() override { return {"DEMO1", "DEMO2"}; }
  std::string DefaultFxCustomer() override { return "DEMO1"; }
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeEmptyAccount() override { return true; }
  bool IsStartingUp() override { return false; }
  void RememberDisplayMode(int) override {}
  void EnableOrderBar(bool) override {}
  CurrencyDealers Dealers() override { return {}; }
  // Refusing here is the first stop for an order; SendMessageToRouter is the second, since it
  // drops the request and returns 0.
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  std::string TraderId() override { return "DEMO"; }
  CurrencyOrderIdentity Identity(const std::string &, const std::string &) override { return {}; }
  bool IsOffFloorOptionsOnly(const std::string &) override { return false; }
  std::string SecurityKey(const NewOrderRequest &) override { return {}; }
  int SendMessageToRouter(SendRequest) override { return 0; }
};

// The desk is made on first use and lives until the program ends, so the roles given to a window
// do not outlast it.
StandInFxTradeDesk &FxTradeStandIn() {
  static StandInFxTradeDesk desk;
  return desk;
}

} // namespace

std::vector<Entry> FxTradeEntries() {
  return {
      {"fx-trade", CFxTrade::kIdd, "CFxTrade",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CFxTrade(s, FxTradeRoles::Of(FxTradeStandIn()), nullptr, "Window0", "EUR/USD", {});
       }},
  };
}

} // namespace qel::gallery
