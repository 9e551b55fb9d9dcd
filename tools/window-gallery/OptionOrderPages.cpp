#include "tools/window-gallery/OptionOrderPages.h"

#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/testing/FakeOptionLadderView.h"

namespace qel::gallery {

namespace {

// A trader of branch NYC who picks accounts, IBM options quoted, routes of
// both classes; nothing leaves the page.
class OptionOrderPagesStation final : public OptionOrderTicketView {
public:
  OptionOrderTicketSettings TicketSettings() override {
    return {.openClose = "O", .defaultOptionCustomer = "DEMO1", .defaultStockSymbol = "IBM"};
  }
  bool OptionTradingBlocked() override { return false; }
  std::string Branch() override { return "NYC"; }
  bool CanTradeAccounts() override { return true; }
  RequestSender Sender() override { return {.traderId = "JSMITH", .station = "ST1"}; }
  std::vector<std::string> AccountChoices() override { return {"DEMO1", "DEMO2", "HEDGE7"}; }
  std::vector<std::string> RecentSymbols() override { return {"IBM", "MSFT", "SPY"}; }
  void EnableOrderBar(bool) override {}
  std::vector<std::string> OptionRouteNames() override { return {"DEFAULT", "CBOE", "ISEN"}; }
  std::string ResolveOptionDestination(const std::string &route, const std::string &) override { return route; }
  bool IsAllOrNoneRoute(const std::string &route) override { return route == "ISEN"; }
  std::string RouteValue(const std::string &) override { return {}; }
  std::optional<std::string> FindOrAddOption(const std::string &key, const std::string &) override {
    return key + "  Bid 2.45  Ask 2.55  Last 2.50  Vol 1,204";
  }
  void AdviseOption(const std::string &, plat::WindowId) override {}
  void UnadviseOption(const std::string &, plat::WindowId) override {}
  void SetCurrentSecurity(const std::string &) override {}
  std::string UnderlyingOf(const std::string &) override { return "IBM"; }
  const Security *FindOption(const std::string &) override { return nullptr; }
  bool SendHotKeyOrder(const std::string &, const std::string &) override { return false; }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "DEMO1"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    return KtwCustomer{.account = account};
  }
  void AddCustomerToLists(const std::string &) override {}
  void AddCustomerChoice(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  char OpenCloseFor(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string NormalizePriceText(const std::string &text) override { return text; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
};

OptionOrderPagesStation &OptionOrderStation() {
  static OptionOrderPagesStation station;
  return station;
}

// The ladder's station: DEMO1 long 5 of the IBM March 150 calls, with a
// working bid among the exchanges'.
FakeOptionLadderView &OptionLadderStation() {
  static FakeOptionLadderView station = [] {
    FakeOptionLadderView made;
    made.orders[{"DEMO1", FakeOptionLadderView::kSeries}] = {
        {.name = "260320-NYC-7", .instrument = 'C', .buy = true, .priceText = "2.50", .leaves = 3}};
    made.positions[{"DEMO1", FakeOptionLadderView::kSeries}] = 5;
    made.routeNames["260320-NYC-7"] = "CBOE";
    return made;
  }();
  return station;
}

} // namespace

std::vector<Entry> OptionOrderEntries() {
  return {
      {"option-order", COptionOrder::kIdd, "COptionOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new COptionOrder(s, OptionOrderStation()); }},
      {"option-ladder", COptionPointNClickLite::kIdd, "COptionPointNClickLite",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *ladder = new COptionPointNClickLite(s, OptionLadderStation(), OptionOrderStation(), nullptr, "Window0");
         ladder->ShowOnOpen(
             {.underlying = "IBM", .optionBase = "IBM", .series = FakeOptionLadderView::kSeries, .account = "DEMO1"});
         return ladder;
       }},
  };
}

} // namespace qel::gallery
