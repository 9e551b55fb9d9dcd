/*
 * Builds the one gallery entry that opens CLiztAnalysis on fixed data. A single view object owns
 * the station, the list collection and one order record, and its constructor fills them before a
 * window can read them. The window gets its roles through RolesOf over that view, so lists,
 * prices, rates and order actions all lead back to it. Its answers are constants or come from
 * those members, and the calls that would send, cancel or change an order have no effect. The view
 * is shared, so what one window changes in the list is still there for the next.
 */
#include "tools/window-gallery/LiztAnalysisPages.h"

#include <memory>
#include <optional>
#include <string>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/tools/lists/ListServices.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/windows/LiztAnalysis.h"

namespace qel::gallery {

namespace {

// The price getters all derive from m_last, so they can't disagree: a last of 131.25 gives a bid
// of 131.23, an ask of 131.27 and a mid of 131.25, halfway between. Nothing sets m_last after
// construction, so the quote never moves.
class LiztPageSecurity final : public Security {
public:
  LiztPageSecurity(const std::string &symbol, double last) : Security(symbol.c_str()), m_last(last) {}
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return m_last - 0.02; }
  double GetAsk() const override { return m_last + 0.02; }
  double GetLastTrade() const override { return m_last; }
  double GetLast() const override { return m_last; }
  double GetMid() const override { return m_last; }
  int GetBidSize() const override { return 300; }
  int GetAskSize() const override { return 500; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  double m_last;
};

// The page's securities: a fixed price per symbol, none for others.
class LiztPageSecurities final : public Securities {
public:
  // Adds nothing: an unknown symbol gives null just as in Find, so a caller must test the result.
  // The 0 is a filler, as the overload it reaches ignores the kind.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override { return Find(symbol, 0); }
  // The null test must come first, because making a std::string from a null pointer is undefined.
  // The explicit std::string also selects the other overload; passing the bare pointer on would
  // call this one again without end.
  Security *Find(const char *symbol, int kind) override { return symbol ? Find(std::string(symbol), kind) : nullptr; }
  // The match is exact and case-sensitive, so "ibm" finds nothing. The pointers refer to members:
  // they live as long as this object and must not be deleted.
  Security *Find(const std::string &symbol, int) override {
    if (symbol == "IBM")
      return &m_ibm;
    if (symbol == "MSFT")
      return &m_msft;
    if (symbol == "ORCL")
      return &m_orcl;
    return nullptr;
  }

private:
  LiztPageSecurity m_ibm{"IBM", 131.25};
  LiztPageSecurity m_msft{"MSFT", 310.10};
  LiztPageSecurity m_orcl{"ORCL", 118.40};
};

// Rates are 1, posts go nowhere, settings are the defaults.
class LiztPageStation final : public ListStation {
public:
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  // Returns true without queuing anything, so a caller that tests the result goes on as if the
  // message had been posted.
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return true; }
  std::string ReadSetting(const std::string &, const std::string &, const std::string &fallback) override {
    return fallback;
  }
  void WriteSetting(const std::string &, const std::string &, const std::string &) override {}
  Securities *GetSecurities() override { return &securities; }

  // Public so that the view can hand out the same object that GetSecurities gives; both ways then
  // lead to the same prices.
  LiztPageSecurities securities;
};

// The station as the window reads it: one list, nothing sent.
class LiztPageView final : public LiztAnalysisView {
public:
  LiztPageView() {
    // Both addresses are usable here because the members are constructed before this body starts.
    auto list = std::make_unique<Lizt>(&m_lizts, &m_station);
    list->m_Branch = "NY";
    list->m_StationID = "ST1";
    list->m_ListID = "NB";
    // The name is branch, station and list id joined by underscores, plus an extension.
    // CurrentListKey returns the same text without the extension, so the fields above, this name
    // and that key must change together.
    list->m_ListName = "NY_ST1_NB.LST";
    list->m_Description = "Technology rebalance";
    list->m_Customer = "ACCT1";
    const struct {
      const char *symbol;
      char side;
      double target;
      double price;
    } items[] = {{"IBM", 'B', 20000, 131}, {"MSFT", 'S', 25000, 310.5}, {"ORCL", 'H', 5000, -1}};
    for (const auto &item : items) {
      LiztItem *added = list->AddItem(item.symbol, item.target);
      added->m_side = item.side;
      added->m_targetPrice = item.price;
      // A price that isn't positive gives a benchmark of 0. ORCL therefore keeps -1 as its target
      // price and gets 0 here, while IBM gets 131 in both fields.
      added->m_benchPrice = item.price > 0 ? item.price : 0;
    }
    // Filled before the order is attached, so AddOrder can already read final values through
    // m_order: 2000 of 5000 shares done, which leaves 3000 open on the order and is a tenth of the
    // item's target of 20000.
    m_record.symbol = "IBM";
    m_record.sideWord = "BUY";
    m_record.quantity = 5000;
    m_record.executed = 2000;
    m_record.averagePrice = 131.10;
    m_record.branch = "NY";
    m_record.sequence = 12;
    m_record.itemS = "ST1";
    // Needs the IBM item that the loop above added, so a change of symbol there must be made here
    // too. The order itself stays a member of this view.
    list->FindItem("IBM")->AddOrder(m_order, *list);
    // Kept last: Add receives the owning pointer itself and can empty it, so list must not be used
    // after this line.
    m_lizts.Add(list);
  }

  LiztCollection *Lizts() override { return &m_lizts; }
  Securities *ListSecurities() override { return &m_station.securities; }
  std::string CurrentListKey() override { return "NY_ST1_NB"; }
  void SetCurrentList(const std::string &, const std::string &, const std::string &) override {}
  std::string BaseCurrency() override { return "USD"; }
  double CurrencyRate(const std::string &, const std::string &) override { return 1; }
  std::string FormatRate(const std::string &, const std::string &) override { return "1.0000"; }
  // MSFT gives true and the other two symbols of the list give false, so both answers occur on the
  // page.
  bool IsNasdaqSymbol(const std::string &symbol) override { return symbol == "MSFT"; }
  bool IsAfterMarketClose() override { return false; }
  void SetBlotterFilters(const std::string &, const std::string &) override {}

  std::optional<LiztSendCustomer> FindOrAddCustomer(const std::string &, const std::string &) override {
    return std::nullopt;
  }
  std::string TraderId() override { return "TR1"; }
  // The result is the null character, not the digit '0'.
  char OpenCloseLetter(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  std::string ResolveDestination(const std::string &route, const std::string &) override { return route; }
  std::string OptionRouteValue(const std::string &) override { return {}; }
  bool DefaultToLocated() override { return false; }
  bool StrategyTemplateExists(const std::string &) override { return false; }
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  int SendMessageToRouter(const SendRequest &) override { return 0; }
  void AddToSymbolHistory(const std::string &) override {}
  void AddCustomerChoice(const std::string &) override {}

  // Agrees without asking anyone. CancelOrder below is empty, so the consent changes no order.
  bool ConfirmCancel() override { return true; }
  DotOrder *FindOrder(const std::string &) override { return nullptr; }
  void CancelOrder(DotOrder &, bool, plat::WindowId) override {}
  void ChangeOrder(DotOrder &, plat::WindowId) override {}
  bool RunChangeLizt(const LiztOrderSet &, plat::WindowId) override { return false; }
  void EndChangeLizt() override {}
  void OpenStockPointNClick(const std::string &) override {}
  std::optional<StrategyApplyChoice> ChooseStrategy(plat::WindowId) override { return std::nullopt; }
  std::optional<int32_t> AskPartialQuantity(int32_t, int32_t) override { return std::nullopt; }

  bool CanApplyStrategy(const LiztOrderSet &) override { return false; }
  bool AllOrdersHaveStrategy(const LiztOrderSet &) override { return false; }
  bool AllStrategiesRunning(const LiztOrderSet &) override { return false; }
  void SetStrategyState(bool, const LiztOrderSet &) override {}
  void ResetStrategy(bool, const LiztOrderSet &) override {}
  void RemoveStrategy(bool, const LiztOrderSet &) override {}
  void AdjustStrategy(const LiztOrderSet &) override {}
  void ApplyStrategy(const StrategyApplyChoice &, bool, const LiztOrderSet &, int32_t) override {}
  void SendManualChildOrders(bool, const LiztOrderSet &, bool, plat::WindowId) override {}

private:
  // Members are constructed in this order: the collection is built from m_station and the order
  // from the address of m_record, so each must stay below the one it uses. Destruction runs the
  // other way round.
  LiztPageStation m_station;
  LiztCollection m_lizts{m_station};
  OrderData m_record;
  DotOrderImpl m_order{&m_record};
};

// The view is built at the first call and kept until the program ends, so references and pointers
// into it stay good while windows come and go.
LiztPageView &LiztView() {
  static LiztPageView view;
  return view;
}

} // namespace

std::vector<Entry> LiztAnalysisEntries() {
  return {
      {"list-analysis", CLiztAnalysis::kIdd, "CLiztAnalysis",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The view is reached only inside the lambda, so listing the entries builds nothing; the
         // first opening of the page does. The caller gets the new window as a raw pointer.
         return new CLiztAnalysis(s, RolesOf(LiztView()), "USD");
       }},
  };
}

} // namespace qel::gallery
