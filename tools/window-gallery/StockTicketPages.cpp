/*
 * Makes the gallery entries for the locate window, the stock order bar and the extended stock
 * ticket, with the desks that answer them. The locate view fills its book by feeding it messages
 * through the ordinary message handler, while the two order desks answer from constants. The
 * extended desk has no order entry of its own: it borrows that of the bar's desk, so both tickets
 * work from the same settings and default account. Calls that would send something report failure
 * or zero. Each desk is a function static and outlives the dialogs that refer to it.
 */
#include "tools/window-gallery/StockTicketPages.h"

#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/StockOrderBar.h"
#include "app/trading/windows/StockOrderExtended.h"

namespace qel::gallery {

namespace {

// A station with a locate book of the day: one request waiting, one
// reserved, one confirmed, one rejected; nothing is sent.
class StockTicketPagesLocateView final : public StockLocateView {
public:
  // Both members have initialisers and so are ready before this body runs. The messages are fed in
  // the order a station would receive them, and all carry the same receipt time.
  StockTicketPagesLocateView() {
    const plat::FileTime now = m_now;
    m_book.OnLocateMessage(now, R"(<StockLocate Acct="ACC1" ClOrdID="S1LAAA" Qty="500" Sym="IBM" Tr="ABC.JD" )"
                                R"(Tm="2026-01-05_09-30-00.000" Type="REQ" />)");
    // This request must come before the reply below. The reply names neither symbol nor account,
    // so MSFT and ACC1 can be known only from here, matched by the order id S1LAAB.
    m_book.OnLocateMessage(now, R"(<StockLocate Acct="ACC1" ClOrdID="S1LAAB" Qty="1000" Sym="MSFT" Tr="ABC.JD" )"
                                R"(Type="REQ" />)");
    m_book.OnLocateMessage(now, R"(<StockLocate ClOrdID="S1LAAB" LocCode="R7" ExecTyp="0" LastQty="1000" )"
                                R"(Qty="1000" Pr="0.05" OrderID="OID9" Tm="2026-01-05_09-31-12.250" Type="RESP" />)");
    // This confirmation has no request before it, so it carries its own symbol, account and
    // quantity: 300 asked and 300 filled.
    m_book.OnLocateMessage(now, R"(<StockLocate ClOrdID="S1LAAC" Sym="AAPL" Qty="300" Pr="0.02" CumQty="300" )"
                                R"(Acct="ACC2" Type="CONF" />)");
    // The rejection has no earlier request either and brings its symbol along, but no account and
    // no quantity; expect those to be unknown for this row.
    m_book.OnLocateMessage(now, R"(<StockLocate ClOrdID="S1LAAD" LocCode="NONE" ExecTyp="8" Sym="GME" Type="RESP" />)");
  }
  // The book is owned by the view; callers get a pointer that lasts as long as the view does.
  StockLocateMgr *Locates() override { return &m_book; }
  bool HasRouterClient() override { return false; }
  std::string GetBranch() override { return "ABC"; }
  std::string TraderId() override { return "JD"; }
  std::string StationId() override { return "S1"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  std::vector<std::string> Customers() override { return {"ACC1", "ACC2"}; }
  std::string DefaultCustomer() override { return "ACC1"; }
  // Agrees with HasRouterClient above: without a router client, every attempt to send is answered
  // as having no session. Change the two together.
  int SendLocate(const RouterLocate &) override { return RouterOutbox::kNoSession; }
  plat::SystemTime NewYorkNow() override { return {}; }

private:
  // The LL suffix makes the product 64 bits wide; 10,000,000,000 would overflow a 32-bit int.
  // Declared before the book, whose clock reads it.
  plat::FileTime m_now = 1000LL * 10000000;
  // The clock captures this, so it reads the time of this very object. A copied view would carry a
  // clock still bound to the first one; the single static below avoids that. Time stands still, so
  // the requests do not age while the page is open.
  StockLocateMgr m_book{[this] { return m_now; }};
};

StockTicketPagesLocateView &StockTicketPagesLocates() {
  // Built on the first call, which is when the messages are read into the book. Changes made to
  // the book through one dialog are still there when the page is opened again.
  static StockTicketPagesLocateView view;
  return view;
}

// A desk on branch ABC with three stock routes and two accounts; nothing is
// sent.
class StockTicketPagesBarDesk final : public OrderEntryView, public StockOrderBarView {
public:
  // Only the default customer departs from the default settings. It must be one of the names in
  // CustomerChoices, and it repeats what GetDefaultAccountForSymbol answers.
  StockTicketPagesBarDesk() { m_settings.defaultCustomer = "ACC1"; }
  const OrderEntrySettings &Settings() const override { return m_settings; }
  void SetCurrentSecurity(const std::string &) override {}
  std::string GetDefaultAccountForSymbol(const std::string &) override { return "ACC1"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &) override { return std::nullopt; }
  bool IsSelfLocating(const std::string &) override { return false; }
  std::string GetBranch() override { return "ABC"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  void AddCustomerToLists(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  // A route is its own destination here, so "ARCA" stays "ARCA" and even "DEFAULT" is passed back
  // unchanged.
  std::string ResolveDestination(const std::string &route, const std::string &) override { return route; }
  bool IsForeignExchange(const std::string &) override { return false; }
  std::string GetForeignExchangeSuffix(const std::string &) override { return {}; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return {}; }
  std::string RouteForKey(const std::string &) override { return {}; }
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  std::string SprayRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  // The text comes back as typed, so this desk corrects no price and turns none down.
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &) override { return {}; }
  bool AskQvrInformation(NewOrderRequest &, std::string &, std::string &) override { return false; }
  // Declines every confirmation, and SendNewOrder below fails as well, so an order stops here even
  // if a caller skips the question.
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return false; }
  void PostClear() override {}
  int SendOrderMessage(const TextOrderArgs &) override { return 0; }
  bool CheckAccountStopped(const std::string &) override { return false; }
  // Prices and instructions are returned untouched; the two flags make no difference.
  std::string NormalizePriceText(const std::string &text, bool, bool) override { return text; }
  std::string NormalizeInstructionText(std::string &text, bool) override { return text; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, bool) override {
    return {};
  }
  // One object plays all the order entry roles, so the roles refer back to this desk and must not
  // outlive it.
  OrderEntryRoles Orders() override { return OrderEntryRoles::Of(*this); }
  StockOrderBarSettings BarSettings() override { return {}; }
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "ARCA", "NYSE"}; }
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2"}; }
  // The bar gets a code here while the extended desk answers the same question with an empty
  // string, so the two pages cover both cases.
  std::string CustomerExtraEntryCode(const std::string &) override { return "M"; }
  int Ask(const std::string &, const std::string &, uint32_t) override { return 0; }
  bool SendHotKeyOrder(const std::string &, const std::string &) override { return false; }
  int HotKeyKind(const std::string &) override { return 0; }
  void OpenStockPointNClick(const std::string &) override {}
  // The symbol is ignored, so the line reads IBM whatever is asked for, and there is no symbol for
  // which a quote is missing.
  std::optional<StockOrderBarQuote> FindQuote(const std::string &) override {
    return StockOrderBarQuote{.line = "IBM 125.40 x 125.45  Last 125.42", .tick = 0};
  }
  const Security *HotKeySecurity(const std::string &) override { return nullptr; }

private:
  OrderEntrySettings m_settings;
};

StockTicketPagesBarDesk &StockTicketPagesBar() {
  static StockTicketPagesBarDesk desk;
  return desk;
}

// The stock order ticket on the same desk, with IBM's quote; nothing is
// sent.
class StockTicketPagesExtendedDesk final : public StockOrderExtendedView {
public:
  std::string CustomerExtraEntryCode(const std::string &) override { return {}; }
  int Ask(const std::string &, const std::string &, uint32_t) override { return 0; }
  std::string ResolveRoute(const std::string &route, const std::string &, bool, bool) override { return route; }
  // Two codes in one string, parted by a bar. SaveUserLocates drops what it is given, so these two
  // come back at the next read whatever was edited.
  std::string UserLocates() override { return "LOC1|LOC2"; }
  void SaveUserLocates(const std::string &) override {}
  bool BlockWithNoLocateCode() override { return false; }
  std::string MakeTodayOrderKey(const std::string &, const std::string &) override { return {}; }
  void Notify(const std::string &) override {}
  bool SendRouterMessage(const std::string &, const NewOrderRequest &) override { return false; }
  // Goes through the accessor rather than a stored reference, so the bar's desk is built on demand
  // and the ticket page works even if the bar page was not opened first.
  OrderEntryRoles Orders() override { return OrderEntryRoles::Of(StockTicketPagesBar()); }
  StockOrderExtendedSettings TicketSettings() override { return {.defaultStockSymbol = "IBM"}; }
  // The bar's three routes plus LIQUID, so the two route lists differ in length.
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "ARCA", "NYSE", "LIQUID"}; }
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2"}; }
  const Security *HotKeySecurity(const std::string &) override { return nullptr; }
  std::optional<StockOrderExtendedQuote> FindQuote(const std::string &) override {
    // The text line repeats the numbers below it; change both or the page contradicts itself. A
    // net change of 0.42 on a last price of 125.42 puts the earlier close at 125.00.
    return StockOrderExtendedQuote{.line = "IBM 125.40 x 125.45  Last 125.42",
                                   .tick = 0,
                                   .netChange = 0.42,
                                   .last = 125.42,
                                   .bid = 125.40,
                                   .ask = 125.45};
  }
  bool RouteSupportsMinQuantity(const std::string &) override { return true; }
  bool SendHotKeyOrder(const std::string &, const std::string &) override { return false; }
  int HotKeyKind(const std::string &) override { return 0; }
  void TicketShown(bool) override {}
};

StockTicketPagesExtendedDesk &StockTicketPagesExtended() {
  static StockTicketPagesExtendedDesk desk;
  return desk;
}

} // namespace

std::vector<Entry> StockTicketEntries() {
  return {
      {"stock-locate", CStockLocateDlg::kIdd, "CStockLocateDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CStockLocateDlg(s, StockTicketPagesLocates());
       }},
      {"stock-order-bar", CStockOrderBar::kIdd, "CStockOrderBar",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The bar opens on IBM, the symbol that the desk's fixed quote line names.
         return new CStockOrderBar(s, StockTicketPagesBar(), "Window0", "IBM", {}, nullptr);
       }},
      {"stock-order-extended", CStockOrderExtended::kIdd, "CStockOrderExtended",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The ticket takes its collaborators as a set of roles, all of them filled by the one
         // static desk, which therefore has to live longer than the ticket.
         return new CStockOrderExtended(s, StockOrderExtendedRoles::Of(StockTicketPagesExtended()));
       }},
  };
}

} // namespace qel::gallery
