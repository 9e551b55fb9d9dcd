/*
 * Serves the desk book's fill, bust, reject, cancel and forward actions with facts, questions to
 * the trader and sends. The constructor hands this one object to DeskBookActions three times: as
 * the source of order and quote facts, as the prompts, and as the host that opens or sends
 * forwarded orders. Two pieces of state last between calls: the quote subscription with its
 * message window, and the trade report record of the order last asked about. Orders arrive as
 * BookOrder, and the DotOrder behind each one supplies much of the answer.
 */
#include "app/tools/windows/DeskBookActionsStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/PropAccountList.h"
#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/deskbook/BookCrossPairs.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/deskbook/QelBookController.h"
#include "app/trading/pnc/ActConfig.h"
#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/PrintToACT.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

constexpr const char *kDeskBookActionsSource = "DeskBookActionsStation.cpp";
// The book's question box: the trader answers before anything is sent.
constexpr uint32_t kDeskBookQuestion = plat::kMbYesNo | plat::kMbIconQuestion;
constexpr uint32_t kDeskBookErrorBox = plat::kMbOk | plat::kMbIconWarning;
// The route a single forwarded order opens its window on: the station keeps
// no route text of its own for it, and none selects "DEFAULT".
constexpr const char *kDeskBookForwardRoute = "DEFAULT";

// "BOT" or "SLD", as the fill and bust dialogs name the desk's side.
std::string DeskBookSideWord(DotOrder &order) { return order.IsBuy() ? "BOT" : "SLD"; }

// A street order under a book order's name as the related-orders list
// shows it.
BookRelatedOrder DeskBookRelatedRow(DotOrder &street) {
  BookRelatedOrder row;
  row.name = street.GetOrderKey();
  row.timeText = street.GetTimeText();
  row.sideText = street.GetSideTextWithCover();
  row.quantity = street.GetQuantity();
  row.symbol = street.GetDisplaySymbol();
  row.account = street.GetAccount();
  row.route = street.GetRoute();
  row.averagePrice = street.GetAveragePrice();
  RelatedOrderFacts &facts = row.facts;
  facts.rejected = street.GetFlagC();
  facts.executed = street.GetExecutedQuantity();
  facts.open = static_cast<int32_t>(street.GetLeavesQuantity());
  facts.pendingCancel = street.GetPendingCancelQuantity();
  facts.cancelled = street.GetCancelledQuantity();
  facts.total = street.GetQuantity();
  // A rejected order never counts as acknowledged and open, whatever it has left: 300 open with
  // the flag set gives false, 300 without it gives true.
  facts.acknowledgedOpen = !facts.rejected && facts.open > 0;
  facts.priceText = street.GetPriceText();
  // The replacing price is filled in only when a replacing order exists, so readers should test
  // hasReplacing first.
  if (DotOrder *replacing = street.GetReplacingOrder()) {
    facts.hasReplacing = true;
    facts.replacingPriceText = replacing->GetPriceText();
  }
  return row;
}

// The trade report dialog's station: the document is there while the desk
// book is, and the dialog reads New York's date.
class DeskBookTradeReportStation final : public PrintToActView {
public:
  bool DocumentReachable() override { return true; }
  plat::SystemTime NewYorkNow() override {
    plat::SystemTime now;
    dov::GetNewYorkSystemTime(now);
    return now;
  }
};

} // namespace

// The actions exist only if the desk has a model; otherwise m_actions stays null. The three
// closing arguments are this object in the three parts marked off by the headings below.
DeskBookActionsStation::DeskBookActionsStation(plat::WindowServices &services, const Roles &roles)
    : m_services(services), m_roles(roles) {
  if (BookOrdersModel *model = m_roles.desk.Model())
    m_actions =
        std::make_unique<DeskBookActions>(m_services, *model, model->Controller().Station(), *this, *this, *this);
}

DeskBookActionsStation::~DeskBookActionsStation() {
  // The order matters: StopQuotes needs the window's id to unadvise the security, so the window
  // goes second. Its callback captures this, so it must not outlive the object.
  StopQuotes();
  if (m_quoteWindow != 0)
    if (plat::MessageLoop *loop = m_services.loop())
      loop->DestroyWindow(m_quoteWindow);
}

// --- BookDeskHost

BookOrderView &DeskBookActionsStation::ViewOf(BookOrder &order) { return m_roles.desk.ViewOf(order.Order()); }

std::string DeskBookActionsStation::PriceText(BookOrder &order) { return order.Order().GetPriceText(); }

// Prices a fill from the current quote in steps. With bid 2.00 and ask 2.10, an option bought
// gives 2.10 and one sold gives 2.00; if that side is not above zero, the last price is used, as
// it is for a stock. Without quote facts the answer is 0.
double DeskBookActionsStation::QuotePrice(BookOrder &order) {
  const std::optional<SecurityFacts> facts = QuoteFactsOf(order.Order().GetSecurity());
  if (!facts)
    return 0;
  // An option fills at the side's model price; a stock at the last.
  if (order.Order().IsOption()) {
    const double side = order.Order().IsBuy() ? facts->ask : facts->bid;
    if (side > 0)
      return side;
  }
  return facts->last;
}

bool DeskBookActionsStation::StreetSideOpen(BookOrder &order) {
  // The parent is reached through the order the main book holds under this name, not through the
  // order passed in. A missing order, a missing master or nothing open on the master all answer
  // false.
  DotOrder *own = m_roles.orders.MainOrders().FindOrder(order.Name().c_str());
  if (own == nullptr || !own->HasMasterOrder())
    return false;
  MasterOrder *parent = own->GetMasterOrder();
  return parent != nullptr && parent->GetMasterOpenQuantity() > 0;
}

BookFillFacts DeskBookActionsStation::FillFacts(BookOrder &order) {
  DotOrder &dot = order.Order();
  BookOrderView &view = ViewOf(order);
  BookFillFacts facts;
  facts.name = order.Name();
  facts.sideWord = DeskBookSideWord(dot);
  facts.symbol = dot.GetDisplaySymbol();
  facts.buy = dot.IsBuy();
  // The open quantity, price and capacity come from the desk's view of the order, while the leaves
  // quantity comes from the order itself, narrowed to 32 bits.
  facts.openQuantity = view.LeavesQuantity();
  facts.leavesQuantity = static_cast<int32_t>(dot.GetLeavesQuantity());
  facts.price = view.Price();
  facts.capacity = view.Capacity();
  return facts;
}

BookBustFacts DeskBookActionsStation::BustFacts(BookOrder &order) {
  DotOrder &dot = order.Order();
  BookBustFacts facts;
  facts.name = order.Name();
  facts.sideWord = DeskBookSideWord(dot);
  facts.symbol = dot.GetDisplaySymbol();
  facts.executedTotal = order.TotalExecutedQuantity();
  return facts;
}

std::optional<BookRelatedGroup> DeskBookActionsStation::RelatedGroup(BookOrder &order) {
  DotOrder &dot = order.Order();
  // Index 0 decides whether there is a group at all, so an order without street orders gives
  // nullopt and not an empty group. The loop below runs to the first null: three street orders are
  // read at 0, 1 and 2, and index 3 ends it.
  if (dot.GetReferringOrder(0) == nullptr)
    return std::nullopt;
  BookRelatedGroup group;
  group.name = order.Name();
  for (int32_t i = 0; DotOrder *street = dot.GetReferringOrder(i); ++i)
    group.orders.push_back(DeskBookRelatedRow(*street));
  return group;
}

std::vector<std::string> DeskBookActionsStation::PropAccounts() {
  // A missing account list gives an empty vector, the same answer as a list with no accounts in
  // it.
  return m_roles.props != nullptr ? m_roles.props->GetPropAccounts() : std::vector<std::string>();
}

bool DeskBookActionsStation::IsMyCustomer(const std::string &account) {
  // Without a customer check, every account is answered as not the trader's own.
  return m_roles.customers != nullptr && m_roles.customers->IsMyCustomer(account);
}

std::optional<BookFillQuote> DeskBookActionsStation::Quote(BookOrder &order) {
  const Security *security = order.Order().GetSecurity();
  if (security == nullptr)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  BookFillQuote quote;
  quote.bid = facts.bid;
  quote.ask = facts.ask;
  quote.bidSize = static_cast<int>(facts.bidSize);
  quote.askSize = static_cast<int>(facts.askSize);
  quote.last = facts.last;
  double tick = 0;
  int decimals = 0;
  // The tick depends on the price level, so it is asked for at the last price, or at the bid when
  // there is no last: last 0 and bid 4.95 asks at 4.95. The quote's tick is replaced only by a
  // positive one from a successful lookup.
  if (security->GetTickSize(quote.last > 0 ? quote.last : quote.bid, tick, decimals) && tick > 0)
    quote.tick = tick;
  return quote;
}

// The listener's parameter the fill dialog's security is advised with.
constexpr int64_t kDeskBookQuoteListener = 1;

// Holds one subscription at a time. The previous one is dropped before any test, so passing an
// empty function just stops listening, and each early return leaves nothing subscribed.
void DeskBookActionsStation::ListenToQuotes(BookOrder &order, std::function<void()> changed) {
  StopQuotes();
  if (!changed)
    return;
  Security *security = order.Order().GetSecurity();
  plat::MessageLoop *loop = m_services.loop();
  if (security == nullptr || loop == nullptr)
    return;
  // The window is made on the first subscription and reused by later ones; StopQuotes leaves it in
  // place for the destructor to destroy.
  if (m_quoteWindow == 0)
    m_quoteWindow = loop->CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam, plat::LParam parameter) -> plat::LResult {
          // A change posted before the dialog stopped listening finds no one.
          if (message != kMsgSecurityChanged || parameter != kDeskBookQuoteListener || !m_quoteChanged)
            return 0;
          // The dialog may stop listening from inside its answer.
          const std::function<void()> answer = m_quoteChanged;
          // StopQuotes clears m_quoteChanged, so the call runs on the local copy, which lives
          // until the answer returns.
          answer();
          return 0;
        },
        "QelBookFillQuotes");
  if (m_quoteWindow == 0)
    return;
  security->Advise(m_quoteWindow, kDeskBookQuoteListener);
  m_quoteSecurity = security;
  m_quoteChanged = std::move(changed);
}

// Can be called with nothing subscribed, and then only clears the fields. Unadvise takes the same
// window and parameter as Advise did. The security is held by plain pointer, so it has to outlive
// the subscription.
void DeskBookActionsStation::StopQuotes() {
  if (m_quoteSecurity != nullptr && m_quoteWindow != 0)
    m_quoteSecurity->Unadvise(m_quoteWindow, kDeskBookQuoteListener);
  m_quoteSecurity = nullptr;
  m_quoteChanged = {};
}

bool DeskBookActionsStation::HasTradeReport(BookOrder &order) {
  // The dialog asks again at each "ACT Config": the record keeps the
  // trader's choices for as long as the same order's report is asked for.
  if (m_tradeReport && m_tradeReportOrder == order.Name())
    return true;
  if (!m_tradeReportStation)
    m_tradeReportStation = std::make_unique<DeskBookTradeReportStation>();
  const StockPncPastedOrder pasted = StockPncPastedOrderOf(order.Order());
  // There is one record at a time, keyed by order name. Asking for order A, then B, then A again
  // builds A's record anew, without the choices made the first time.
  m_tradeReport = std::make_unique<CPrintToACT>(m_services, *m_tradeReportStation, pasted);
  m_tradeReportOrder = order.Name();
  ActConfig config;
  // The account's saved settings go in only when the record is new and Load answers 1. Applying
  // them on reuse as well could overwrite what the trader has since chosen.
  if (config.Load(pasted.account) == 1)
    ApplyActConfig(config, m_tradeReport->m_values);
  return true;
}

bool DeskBookActionsStation::EditTradeReport(BookOrder &order, int32_t &quantity, double &price) {
  if (!HasTradeReport(order))
    return false;
  // The fill dialog's figures go in; on OK the dialog's come back.
  PrintToActValues &values = m_tradeReport->m_values;
  values.price = price;
  values.quantity = quantity;
  // The caller's quantity and price change only on OK. If 500 at 10.25 goes in and the trader
  // makes it 400, OK hands back 400 at 10.25, while a cancel leaves the caller with 500.
  if (m_tradeReport->DoModal() != plat::kIdOk)
    return false;
  quantity = values.quantity;
  price = values.price;
  return true;
}

int64_t DeskBookActionsStation::NowFileTime() { return dov::GetNewYorkTimeAsFileTime(); }

// --- BookActionPrompts

bool DeskBookActionsStation::AskYesNo(const std::string &text) {
  // Only Yes counts as consent; any other result answers false.
  return m_services.prompt().MessageBox(0, text, "QELbook", kDeskBookQuestion) == plat::kIdYes;
}

bool DeskBookActionsStation::AskRejectReason(std::string &reason) {
  CUserInputDlg dialog(m_services, "Reject", "Enter reject reason", "Please call KTW for assistance", true);
  // The caller's reason is written only on OK, so a cancelled dialog leaves it as it was.
  if (dialog.DoModal() != plat::kIdOk)
    return false;
  reason = dialog.m_strInput;
  return true;
}

// --- BookForwardHost

bool DeskBookActionsStation::IsOption(BookOrder &order) { return order.Order().IsOption(); }

// Chooses between three windows: the cross ticket for an order with a cross key, the option window
// for other options, and the order bar for other stocks. The cross test has to come first, or one
// leg of a cross would open as a single order. The cross and option branches report failure in a
// message box; the order bar branch writes it to the log.
void DeskBookActionsStation::OpenForOrder(BookOrder &order) {
  DotOrder &dot = order.Order();
  if (!MakeBookCrossKey(order).empty()) {
    // The cross as it reached the book: both its legs are book orders, so
    // the book's own pairing finds them (the station's crosses hold only
    // crosses its own orders make).
    BookOrdersModel *model = m_roles.desk.Model();
    const BookCrossPairs::Legs *legs = model ? model->CrossPairs().Find(MakeBookCrossKey(order)) : nullptr;
    // Both legs must be in the book before a ticket opens. No model, no pair under this key and a
    // pair with one leg all end here.
    if (!legs || !legs->first || !legs->second) {
      ShowError("The cross of " + order.Name() + " has no other side here.  Not forwarded.", "QEL");
      return;
    }
    const auto &kind = dot.IsOption() ? kOptionCrossOrderKind : kStockCrossOrderKind;
    // The legs go in the order the pairing holds them, whichever one the trader picked; the picked
    // order decides only between the stock and the option ticket.
    if (!m_roles.windows.Open(kind, CrossTicketOrders{&legs->first->Order(), &legs->second->Order()}).opened)
      ShowError("Order " + order.Name() + " cannot be opened here: no cross ticket.", "QEL");
    return;
  }
  if (dot.IsOption()) {
    if (m_pointNClick) {
      m_pointNClick->OpenPointNClickForSymbol(&dot, kDeskBookForwardRoute, false);
      return;
    }
    ShowError("Order " + order.Name() + " cannot be opened here: no option window.", "QEL");
    return;
  }
  const auto loaded =
      m_roles.windows.Open(kOrderBarKind, OrderBarLoadRequest{.order = &dot, .routeKey = kDeskBookForwardRoute});
  // Success takes both an opened window and a code of 1; a bar that opened with any other code is
  // logged as not loaded.
  if (!loaded.opened || loaded.code != 1)
    BugOutLog(2, kDeskBookActionsSource, __LINE__, "Forward: %s could not be loaded into the order bar",
              order.Name().c_str());
}

// Copies the stock or option routes as name and destination pairs, in the table's own order, so
// the caller holds a list of its own.
std::vector<std::pair<std::string, std::string>> DeskBookActionsStation::RouteAliases(bool option) {
  const DestinationTable &destinations = m_roles.appliers.Destinations();
  std::vector<std::pair<std::string, std::string>> routes;
  for (const auto &[name, destination] : option ? destinations.OptionRoutes() : destinations.StockRoutes())
    routes.emplace_back(name, destination);
  return routes;
}

std::string DeskBookActionsStation::MakeCrossId() {
  // An empty id means there is no crosses view. SendForwardOrder leaves the request's ping id
  // alone when the cross id is empty.
  return m_roles.crosses ? m_roles.crosses->MakeCrossID() : std::string();
}

std::string DeskBookActionsStation::DefaultCustomer(bool option) {
  const DocumentSettings &settings = m_roles.station.Settings();
  // An option uses its own default customer only when one is set. With that setting empty and the
  // general one "A1", stocks and options both get "A1"; if both are empty, so is the answer.
  if (option && !settings.defaultOptionCustomer.empty())
    return settings.defaultOptionCustomer;
  return settings.defaultCustomer;
}

bool DeskBookActionsStation::SendForwardOrder(BookOrder &order, const BookForwardFields &fields) {
  // Without the order entry role there is nothing to send through, so this fails before a request
  // is built.
  if (m_roles.entry == nullptr) {
    BugOutLog(1, kDeskBookActionsSource, __LINE__, "Forward: no send path for %s", order.Name().c_str());
    return false;
  }
  const RequestSender sender{.traderId = m_roles.foundation.GetTraderName(),
                             .station = m_roles.foundation.GetStationId(),
                             .branch = m_roles.foundation.GetBranch()};
  NewOrderRequest request;
  // FromOrder comes first and fills the request from the book order and this station's identity.
  // The setters then lay the trader's forward fields over it; run earlier, their values could be
  // overwritten.
  request.FromOrder(order.Order(), sender);
  request.SetBranch(fields.branch);
  request.SetCustomer(fields.account);
  request.SetStation(fields.stationId);
  // An empty cross id is not written, so the request keeps whatever FromOrder gave it.
  if (!fields.crossId.empty())
    request.SetPingID(fields.crossId);
  request.SetOtherItems(fields.customerExtra);
  // Every check of the send path applies, as for an order typed in.
  return m_roles.entry->SendNewOrder(request, {.route = fields.destination, .rateLimitFlag = 0});
}

std::optional<std::string> DeskBookActionsStation::AskRoute(const std::vector<std::string> &routes,
                                                            const std::string &initial) {
  CUserInputDropdownDlg dialog(m_services, "Routes", "Enter the destination for the selected orders", routes, initial);
  // Cancel gives nullopt, which keeps it distinct from an OK with an empty selection.
  if (dialog.DoModal() != plat::kIdOk)
    return std::nullopt;
  return dialog.m_strSelection;
}

void DeskBookActionsStation::ShowError(const std::string &text, const std::string &title) {
  m_services.prompt().MessageBox(0, text, title, kDeskBookErrorBox);
}

std::optional<BookFreeformCancel> DeskBookActionsStation::AskFreeformCancel() {
  // The dialog needs the cancels role by reference, so without it no dialog is shown. The caller
  // gets nullopt, as it does after a cancel.
  if (m_roles.cancels == nullptr)
    return std::nullopt;
  CFreeCancel dialog(m_services, *m_roles.cancels);
  if (dialog.DoModal() != plat::kIdOk)
    return std::nullopt;
  // The fields are copied out after OK because the dialog is a local and ends with this call.
  BookFreeformCancel cancel;
  cancel.branch = dialog.m_strBranch;
  cancel.sequence = dialog.m_nSequence;
  cancel.giveUp = dialog.m_strGiveUp;
  cancel.year = dialog.m_nYear;
  cancel.month = dialog.m_nMonth;
  cancel.day = dialog.m_nDay;
  cancel.timeInForce = dialog.m_strTif;
  cancel.customer = dialog.m_strCustomer;
  cancel.instruction = dialog.m_strInstruction;
  cancel.quantity = dialog.m_strQuantity;
  cancel.symbol = dialog.m_strSymbol;
  cancel.price = dialog.m_strPrice;
  cancel.leaves = dialog.m_strLeaves;
  cancel.route = dialog.m_strRoute;
  return cancel;
}

// The same name SendForwardOrder puts on its requests as the trader id.
std::string DeskBookActionsStation::TraderName() { return m_roles.foundation.GetTraderName(); }

} // namespace qel
