/*
 * Makes the gallery entries for the trailing-stop and stop-order dialogs. Each factory builds its
 * dialog over a shared station and then writes the order details straight into the dialog's public
 * fill record before handing it out. The station creates securities on demand and keeps them, and
 * all their prices derive from one last-trade figure.
 */
#include "tools/window-gallery/StopOrderPages.h"

#include <map>
#include <memory>
#include <string>

#include "app/marketdata/securities/Security.h"
#include "app/orders/windows/StopOrderDialogs.h"

namespace qel::gallery {

namespace {

// A quoted security: its last trade, and the previous close without one.
class StandInStopSecurity final : public Security {
public:
  StandInStopSecurity(const std::string &symbol, double last) : Security(symbol.c_str()), m_last(last) {}
  // An underscore in the symbol is the whole test: "IBM" is a stock, and a symbol containing '_'
  // is an option. IsOption and GetType build on this answer, so the three cannot disagree.
  bool IsStock() const override { return GetSymbol().find('_') == std::string::npos; }
  bool IsOption() const override { return !IsStock(); }
  int GetType() const override { return IsStock() ? kKindStock : kKindOption; }
  // Bid and ask lie a cent either side of the last trade: 141.37 gives 141.36 by 141.38, with the
  // mid at the last.
  double GetBid() const override { return m_last - 0.01; }
  double GetAsk() const override { return m_last + 0.01; }
  double GetLastTrade() const override { return m_last; }
  double GetLast() const override { return m_last; }
  double GetMid() const override { return m_last; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  double m_last;
};

// A trader who may trade every account, with a few stock and option routes
// (among them the ping and spray routes the dialogs leave out).
class StandInStopStation final : public StopOrderDialogView {
public:
  std::vector<std::string> StockRouteNames() override { return {"DEFAULT", "ARCA", "NSDQ", "Ping-FAST", "Spray-ALL"}; }
  std::vector<std::string> OptionRouteNames() override { return {"DEFAULT", "CBOE", "ISE"}; }
  bool CanTradeAccount(const std::string &) override { return true; }
  Security *FindOrAddSecurity(const std::string &symbol) override {
    // Indexing creates an empty slot for a new symbol, which is then filled once; later calls
    // return the same object. The station owns it, and its address stays put as the map grows.
    auto &slot = m_securities[symbol];
    if (!slot)
      slot = std::make_unique<StandInStopSecurity>(symbol, symbol == "IBM" ? 141.37 : 3.10);
    return slot.get();
  }
  ControlKitView *ControlKit() override { return nullptr; }

private:
  std::map<std::string, std::unique_ptr<StandInStopSecurity>> m_securities;
};

StandInStopStation &StopStation() {
  static StandInStopStation station;
  return station;
}

} // namespace

std::vector<Entry> StopOrderEntries() {
  return {
      {"trailing-stop-input", CTrailingStopInput::kIdd, "CTrailingStopInput",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CTrailingStopInput(s, StopStation());
         // Assigned after construction, so the dialog's constructor cannot have seen these values;
         // they must be in place before the dialog is shown.
         dialog->m_fill = {.side = "Buy",
                           .quantity = 10,
                           .symbol = "IBM CALL 19JAN18 150",
                           .orderPrice = {},
                           .branch = "NYC",
                           .account = {}};
         // Must follow the assignment above, which replaces the whole record and would reset this
         // price to its default.
         dialog->m_fill.priceValue = 0.25;
         return dialog;
       }},
      {"stop-order-input", CStopOrderInput::kIdd, "CStopOrderInput",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CStopOrderInput(s, StopStation());
         // No price is given here, neither as text nor as a value, unlike on the trailing-stop
         // page.
         dialog->m_fill = {
             .side = "Sell", .quantity = 500, .symbol = "IBM", .orderPrice = {}, .branch = "NYC", .account = {}};
         return dialog;
       }},
  };
}

} // namespace qel::gallery
