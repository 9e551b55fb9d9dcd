#include "tools/window-gallery/OptionOrderPages.h"

#include <optional>
#include <string>
#include <vector>

#include "app/trading/options/OptionChainModel.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/trading/windows/StockPncTicketPane.h"

namespace qel::gallery {

namespace {

// A trader of branch NYC who picks accounts, IBM options quoted, routes of
// both classes; nothing leaves the page.
class OptionOrderPagesStation final : public OptionOrderTicketView {
public:
  OptionOrderTicketSettings TicketSettings() override {
    // The default customer is also in AccountChoices and the default symbol in RecentSymbols; keep
    // them so when changing either list.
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
  // Of the routes offered above, ISEN gives true and DEFAULT and CBOE give false, so both cases
  // can be picked.
  bool IsAllOrNoneRoute(const std::string &route) override { return route == "ISEN"; }
  std::string RouteValue(const std::string &) override { return {}; }
  // Accepts any key, even an empty one, and appends the same quote text to it. The figures
  // therefore don't depend on the option, and the optional is never empty.
  std::optional<std::string> FindOrAddOption(const std::string &key, const std::string &) override {
    return key + "  Bid 2.45  Ask 2.55  Last 2.50  Vol 1,204";
  }
  void AdviseOption(const std::string &, plat::WindowId) override {}
  void UnadviseOption(const std::string &, plat::WindowId) override {}
  void SetCurrentSecurity(const std::string &) override {}
  std::string UnderlyingOf(const std::string &) override { return "IBM"; }
  // Null even for an option that FindOrAddOption has just accepted: a caller can get quote text
  // here but no Security.
  const Security *FindOption(const std::string &) override { return nullptr; }
  bool SendHotKeyOrder(const std::string &, const std::string &) override { return false; }
  int HotKeyKind(const std::string &) override { return 0; }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "DEMO1"; }
  // Accepts any account, including those not in AccountChoices. Only the account is filled in; the
  // other fields keep their defaults.
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    return KtwCustomer{.account = account};
  }
  void AddCustomerToLists(const std::string &) override {}
  void AddCustomerChoice(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  // The null character, not the digit '0'.
  char OpenCloseFor(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string NormalizePriceText(const std::string &text) override { return text; }
  // Refuses every order, and SendNewOrder below reports failure too, so an order goes nowhere even
  // if this answer is changed to true.
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
};

OptionOrderPagesStation &OptionOrderStation() {
  static OptionOrderPagesStation station;
  return station;
}

// The ladder's station: the IBM March 150 calls quoted on three
// exchanges, DEMO1 long 5 with a working bid; nothing is cancelled.
class OptionLadderPagesStation final : public OptionLadderView, public OptionChainFeedView {
public:
  // The one series with a quote. The topic, ReadChainQuote and the opening requests of both
  // ladders share this constant, so they can't drift apart.
  static constexpr const char *kSeries = "IBM_CALL_20MAR26_150";

  OptionLadderPagesStation() {
    // The topic lists a call and a put, but ReadChainQuote knows only the call, so the put is an
    // option in the chain without a quote.
    m_topic = {.symbol = "IBM", .roots = {"IBM"}, .options = {kSeries, "IBM_PUT_20MAR26_150"}};
    m_quote.kind = 1;
    m_quote.day = 20;
    // The best bid is 2.45, on BOX alone. The best ask is 2.55, on both BOX and MIAX, whose sizes
    // add up to 48. The page thus has a best price from one exchange and one shared by two.
    m_quote.exchanges = {{.exchange = "AMEX", .bid = 2.40, .bidSize = 25, .ask = 2.60, .askSize = 15},
                         {.exchange = "BOX", .bid = 2.45, .bidSize = 12, .ask = 2.55, .askSize = 40},
                         {.exchange = "MIAX", .bid = 2.35, .bidSize = 60, .ask = 2.55, .askSize = 8}};
  }
  bool IsOptionFeedUp() const override { return true; }
  const OptionChainTopic *FindChainTopic(const std::string &symbol) const override {
    return symbol == "IBM" ? &m_topic : nullptr;
  }
  // On false the quote is left untouched, so a caller must test the result before reading it. On
  // true the whole quote is copied, and later changes to the copy don't reach m_quote.
  bool ReadChainQuote(const std::string &optionSymbol, OptionChainQuote &quote) const override {
    if (optionSymbol != kSeries)
      return false;
    quote = m_quote;
    return true;
  }
  bool ReadChainSeries(const std::string &optionSymbol, OptionChainSeriesRef &,
                       OptionChainSeriesFigures &figures) const override {
    // The helper is given this object as its feed, so the figures can be drawn from the same
    // m_quote that ReadChainQuote returns. The series reference goes unused.
    return ReadChainSeriesThroughQuote(*this, optionSymbol, figures);
  }
  OptionChainUnderlyingQuote ReadUnderlyingQuote(const std::string &) const override {
    // The same for every symbol: the last price of 150.10 lies midway between bid and ask, just
    // above the strike of 150.
    return {.last = 150.10, .bid = 150.05, .ask = 150.15};
  }

  OptionLadderSettings LadderSettings() override { return {}; }
  // This object is both the ladder's view and its feed, so the pointer is never null and lives as
  // long as the view.
  const OptionChainFeedView *LadderFeed() override { return this; }
  void SubscribeLadder(const std::string &, const std::string &, plat::WindowId) override {}
  void UnsubscribeLadder(const std::string &, const std::string &, plat::WindowId) override {}
  void SubscribeSeries(const std::string &, const std::string &, plat::WindowId, bool) override {}
  // Only DEMO1 has an order; other accounts, HEDGE7 among them, get an empty list. The bid of 2.50
  // lies between the best bid of 2.45 and the best ask of 2.55, a price at which no exchange
  // quotes, so the order needs a level of its own.
  std::vector<LadderOwnOrder> OwnOrders(const std::string &account, const std::string &) override {
    if (account != "DEMO1")
      return {};
    return {{.name = "260320-NYC-7", .instrument = 'C', .buy = true, .priceText = "2.50", .leaves = 3}};
  }
  int64_t Position(const std::string &account, const std::string &) override { return account == "DEMO1" ? 5 : 0; }
  std::string OrderRouteName(const std::string &) override { return "CBOE"; }
  bool CancelOrderByName(const std::string &, bool, plat::WindowId) override { return false; }
  LadderLevelColours LevelColours() override { return {0xC0FFC0, 0xC0FFFF, 0xFFE0C0, 0xE0C0FF, 0xC0E0FF, 0xFFC0C0}; }
  // Both arguments are ignored, so every series gets these same figures.
  std::optional<LadderGreeks> SeriesGreeks(const std::string &, double) override {
    return LadderGreeks{.delta = 0.52, .gamma = 0.04, .impliedVolatility = 23.8};
  }
  bool OpenTimeAndSales(const std::string &, const std::string &) override { return false; }
  bool SwitchTimeAndSales(const std::string &, const std::string &) override { return false; }

private:
  OptionChainTopic m_topic;
  OptionChainQuote m_quote;
};

OptionLadderPagesStation &OptionLadderStation() {
  static OptionLadderPagesStation station;
  return station;
}

// A parent buying 40 of the calls for HEDGE7, 12 of them worked by
// children still open; nothing is sent.
class OptionLadderPagesMasters final : public StockPncMasterView {
public:
  static constexpr const char *kKey = "M-NYC-41";

  // Offers the one parent whatever the argument, so the list is never empty.
  std::vector<StockPncMasterFacts> EligibleMasters(const std::string &) override { return {Master()}; }
  std::optional<StockPncMasterFacts> FindMaster(const std::string &key) override {
    // Wrapping Master() in an optional gives both branches a common type; without it the
    // expression wouldn't compile. An unknown key gives an empty result.
    return key == kKey ? std::optional(Master()) : std::nullopt;
  }
  bool IsPriceOutside(const std::string &, const std::string &, const std::string &) override { return false; }
  bool SendChild(const std::string &, SlaveOrderParams &) override { return false; }
  std::string ResolveChildDestination(const std::string &route, const std::string &) override { return route; }
  void SendNotice(const std::string &) override {}
  StockPncMasterSettings MasterSettings() override { return {}; }

private:
  // Made afresh at each call, so callers get their own copy and can't alter the parent. The
  // account has to match the one the linked ladder opens with.
  static StockPncMasterFacts Master() {
    return {.key = kKey,
            .name = "260320-NYC-41",
            .symbol = "IBM",
            .side = "BUY",
            .priceText = "2.50",
            .account = "HEDGE7",
            .branch = "NYC",
            .available = 40,
            .openOnOpen = 12,
            .openClose = 'O'};
  }
};

OptionLadderPagesMasters &OptionLadderMasters() {
  static OptionLadderPagesMasters masters;
  return masters;
}

} // namespace

std::vector<Entry> OptionOrderEntries() {
  return {
      {"option-order", COptionOrder::kIdd, "COptionOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // RolesOf passes the ticket station in its several roles; the ladders below take their
         // ticket roles from the same object.
         return new COptionOrder(s, RolesOf(OptionOrderStation()));
       }},
      {"option-ladder", COptionPointNClickLite::kIdd, "COptionPointNClickLite",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *ladder =
             new COptionPointNClickLite(s, OptionLadderStation(), RolesOf(OptionOrderStation()), nullptr, "Window0");
         // Called before the window is returned, so the gallery receives a ladder that already has
         // its request. The account is the one with an order and a position of 5.
         ladder->ShowOnOpen({.underlying = "IBM",
                             .optionBase = "IBM",
                             .series = OptionLadderPagesStation::kSeries,
                             .account = "DEMO1"});
         return ladder;
       }},
      {"option-ladder-linked", COptionPointNClickLite::kIdd, "COptionPointNClickLite",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *ladder =
             new COptionPointNClickLite(s, OptionLadderStation(), RolesOf(OptionOrderStation()), nullptr, "Window1");
         // Set before ShowOnOpen, since the request that follows carries a masterKey and this
         // object is what can look it up.
         ladder->SetMasters(&OptionLadderMasters());
         // The account and key are those of the parent from Master(). For HEDGE7 the ladder's
         // station has no orders and a position of 0, so what shows here beyond the quotes is the
         // parent's.
         ladder->ShowOnOpen({.underlying = "IBM",
                             .optionBase = "IBM",
                             .series = OptionLadderPagesStation::kSeries,
                             .account = "HEDGE7",
                             .masterKey = OptionLadderPagesMasters::kKey});
         return ladder;
       }},
  };
}

} // namespace qel::gallery
