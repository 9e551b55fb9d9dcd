/*
 * Builds the request list the first time a request arrives and carries calls between it, the desk
 * book and the rest of the station. AddItem makes the desk, the list and the window through
 * EnsureWindow; RemoveItem, ShowNormal and SavePlacement only touch a window that is already
 * there. Calls toward the book router go through Controller(), looked up afresh each time, so a
 * desk book without a model yields an empty text or 0. ViewOf for a DotOrder records each view it
 * hands out in m_orders, and the cross ticket, order bar and chain window calls need that record
 * to get from a view back to its order.
 */
#include "app/tools/windows/DeskBookNotifyStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/MainFramePost.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/tools/deskbook/BookActions.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kBookNotifySource = "DeskBookNotifyStation.cpp";
// The out-queue routes the street side of an accepted request goes by.
constexpr const char *kBookNotifyStockRoute = "BOOKSTOCK";
constexpr const char *kBookNotifyOptionRoute = "BOOKOPTION";
// The main window's command that puts the focus in the order bar's
// instruction box, and its message that clears the order bar (wParam 1).
constexpr int kBookNotifyFocusInstruction = 20316;
constexpr uint32_t kBookNotifyClearOrderBar = 0x81F4;

} // namespace

DeskBookNotifyStation::DeskBookNotifyStation(plat::WindowServices &services, const Roles &roles)
    : m_services(services), m_roles(roles) {}

DeskBookNotifyStation::~DeskBookNotifyStation() {
  // Teardown runs opposite to EnsureWindow: the surface is destroyed while the window object and
  // the list behind it still exist.
  if (m_window && m_window->HasSurface())
    m_window->DestroyWindow();
  // The window goes before the list whose rows it shows.
  m_window.reset();
  // The list holds on to *m_bookDesk, so it is released before the desk.
  m_list.reset();
  m_bookDesk.reset();
}

QelBookController *DeskBookNotifyStation::Controller() {
  // The model is asked for on every call and not kept, because the desk book may have none;
  // callers must be ready for null.
  BookOrdersModel *model = m_roles.desk.Model();
  return model != nullptr ? &model->Controller() : nullptr;
}

CBookNotify *DeskBookNotifyStation::EnsureWindow() {
  // m_window is set last and doubles as the mark that all three objects exist. When the model is
  // null nothing has been made yet, so a later request simply tries again.
  if (m_window)
    return m_window.get();
  BookOrdersModel *model = m_roles.desk.Model();
  if (model == nullptr)
    return nullptr;
  // The order is fixed: the list is given the desk by reference, and the window is given the list.
  m_bookDesk = std::make_unique<BookNotifyDesk>(*this, *model, *this);
  m_list = std::make_unique<BookNotifyList>(model->Controller(), *m_bookDesk, *this);
  m_window = std::make_unique<CBookNotify>(m_services, *m_list, *this);
  // Made hidden: the first row shows it.
  if (!m_window->Create(0))
    BugOutLog(1, kBookNotifySource, __LINE__, "CBookNotify::Create() the request list could not be made");
  // The object is returned even when Create failed, so a non-null result does not promise a
  // surface. ShowNormal, SavePlacement and ShowError test HasSurface for that reason.
  return m_window.get();
}

CBookOrders *DeskBookNotifyStation::BookWindow() { return m_roles.book.Window(); }

// ---- BookRequestList

void DeskBookNotifyStation::AddItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
                                    const BookRequest *originalRequest, const std::string &timeText) {
  // EnsureWindow gives null only while the desk book has no model; the request is then logged and
  // not listed.
  if (CBookNotify *window = EnsureWindow())
    window->AddRequestItem(order, request, originalOfChange, originalRequest, timeText);
  else
    BugOutLog(1, kBookNotifySource, __LINE__, "CBookNotify::AddItem() no desk book for request %s",
              request.text.c_str());
}

void DeskBookNotifyStation::RemoveItem(const std::string &requestName) {
  // A removal never makes the window: without one there are no rows to take away.
  if (m_window)
    m_window->RemoveRequestItem(requestName);
}

void DeskBookNotifyStation::ShowNormal() {
  // An empty list stays hidden even when the caller asks for it to be shown.
  if (!m_window || !m_window->HasSurface() || !m_window->HasRequests())
    return;
  m_window->ShowWindow(plat::kSwShowNormal);
  m_window->Rows().Invalidate();
}

void DeskBookNotifyStation::SavePlacement(const std::string &) {
  if (m_window && m_window->HasSurface())
    m_window->SaveWindowPlacement(CBookNotify::kName);
}

// ---- BookNotifyStation

std::string DeskBookNotifyStation::Trader() { return m_roles.foundation.GetTraderName(); }

std::string DeskBookNotifyStation::ClaimerKey() {
  // An empty key means there is no controller to ask, the same convention as NowText.
  QelBookController *controller = Controller();
  return controller != nullptr ? controller->Station().ClaimerKey() : std::string();
}

std::string DeskBookNotifyStation::NowText() {
  QelBookController *controller = Controller();
  return controller != nullptr ? controller->Station().NowText() : std::string();
}

int DeskBookNotifyStation::SendBookAnswer(const RouterBookAnswer &answer) {
  QelBookController *controller = Controller();
  return controller != nullptr ? controller->Station().SendBookAnswer(answer) : 0;
}

int DeskBookNotifyStation::SendBookClaim(const RouterBookClaim &claim) {
  QelBookController *controller = Controller();
  return controller != nullptr ? controller->Station().SendBookClaim(claim) : 0;
}

void DeskBookNotifyStation::ShowError(const std::string &caption, const std::string &text) {
  BugOutLog(1, kBookNotifySource, __LINE__, "CBookNotify error %s: %s", caption.c_str(), text.c_str());
  // The log line above is written first, so the error leaves a trace even when there is no surface
  // to show the message box on.
  if (m_window && m_window->HasSurface())
    m_window->MessageBox(text, caption, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void DeskBookNotifyStation::ShowBookMessage(const std::string &text) {
  if (QelBookController *controller = Controller())
    controller->Station().ShowBookMessage(text);
  else
    BugOutLog(1, kBookNotifySource, __LINE__, "QelBookMessageBox(%s)", text.c_str());
}

ActPutOutContext DeskBookNotifyStation::PutOutContext() {
  ActPutOutContext context;
  context.trader = Trader();
  if (QelBookController *controller = Controller())
    context.stationId = controller->Station().StationId();
  plat::SystemTime now{};
  // The day put in the context is New York's, not the machine's. At 23:30 on 3 March in Los
  // Angeles it is 02:30 on 4 March in New York, so day is 4. If the conversion fails, year, month
  // and day keep the values ActPutOutContext starts with.
  if (plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), now)) {
    context.year = now.wYear;
    context.month = now.wMonth;
    context.day = now.wDay;
  }
  return context;
}

// ---- BookNotifyStreet

void DeskBookNotifyStation::CancelOrder(DotOrder &order) { m_roles.commands.CancelOrder(&order, false); }

bool DeskBookNotifyStation::AutoCancelRelatedOnCancel() {
  // With no book window the switch reads as off, so related orders are not cancelled
  // automatically; the change switch below follows the same rule.
  CBookOrders *book = BookWindow();
  return book != nullptr && book->AutoCancelOnCancel();
}

bool DeskBookNotifyStation::AutoCancelRelatedOnChange() {
  CBookOrders *book = BookWindow();
  return book != nullptr && book->AutoCancelOnChange();
}

// The element is filed under the order's name, so a second one for the same name replaces the
// first.
void DeskBookNotifyStation::StorePutOut(const std::string &orderName, const std::string &element) {
  // Completed and sent by the execution of the order that names it.
  m_roles.appliers.WaitingTradeReports()[orderName] = element;
}

// Returns 0 when the reject was sent, 1 when it was not, and 2 when RejectHelper answers
// kBranchOnly or no desk actions are set. A result outside the three cases counts as not sent.
int DeskBookNotifyStation::RejectRequest(BookOrderView &order, const std::string &claimerKey, const std::string &reason,
                                         const std::string &requestText, const std::string &orderName) {
  // The answer carries the desk's own claimer key (the controller's station).
  (void)claimerKey;
  if (m_deskActions == nullptr) {
    // Nothing is sent, and the trader is told so rather than left believing
    // it went out.
    BugOutLog(1, kBookNotifySource, __LINE__, "CBookNotify::OnReject() no reject for %s (%s)", orderName.c_str(),
              order.Name().c_str());
    ShowError("Reject", "Could not reject '" + orderName + "': the desk's reject is not available.");
    return 2;
  }
  const BookRejectGiven given{.message = requestText, .originalKey = orderName};
  switch (m_deskActions->RejectHelper(&order, reason, &given)) {
  case BookRejectResult::kSent:
    return 0;
  case BookRejectResult::kNotSent:
    return 1;
  case BookRejectResult::kBranchOnly:
    return 2;
  }
  return 1;
}

// ---- BookNotifyWindowHost

BookOrderView &DeskBookNotifyStation::ViewOf(BookOrder &order) {
  // Before the first request there is no m_bookDesk, so the view comes from the DotOrder overload,
  // which also records it for OrderOf.
  if (m_bookDesk)
    return m_bookDesk->ViewOf(order);
  return ViewOf(order.Order());
}

std::optional<std::string> DeskBookNotifyStation::AskText(const std::string &title, const std::string &prompt,
                                                          const std::string &initial, int decimals, double maxValue) {
  // The sign of decimals picks the kind of input. With decimals 2 and maxValue 100 the dialog runs
  // in decimal mode with 100 as its maximum; with decimals 0 it takes free text and maxValue is
  // ignored.
  const int mode = decimals > 0 ? CUserInputDlg::kDecimal : CUserInputDlg::kText;
  CUserInputDlg dialog(m_services, title, prompt, initial, decimals <= 0, mode, false, false, 2);
  if (decimals > 0)
    dialog.m_dMaxValue = maxValue;
  const plat::WindowId owner = m_window ? m_window->GetSafeHwnd() : plat::WindowId{};
  // Leaving the dialog without OK gives nullopt, which callers can tell apart from an empty text
  // that was confirmed.
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return dialog.m_strInput;
}

void DeskBookNotifyStation::OpenCrossOrder(BookOrderView &first, BookOrderView *second) {
  DotOrder *firstOrder = OrderOf(first);
  // The second leg is optional, and a second view that ViewOf never recorded also becomes null
  // here; only the first leg is required.
  DotOrder *secondOrder = second != nullptr ? OrderOf(*second) : nullptr;
  if (firstOrder == nullptr) {
    BugOutLog(1, kBookNotifySource, __LINE__, "CBookNotify: no cross ticket for %s", first.Name().c_str());
    return;
  }
  // The first leg alone decides between the option and the stock ticket.
  const auto &kind = firstOrder->IsOption() ? kOptionCrossOrderKind : kStockCrossOrderKind;
  if (!m_roles.windows.Open(kind, CrossTicketOrders{firstOrder, secondOrder}).opened)
    BugOutLog(1, kBookNotifySource, __LINE__, "CBookNotify: no %s ticket for %s", kind.text, first.Name().c_str());
}

void DeskBookNotifyStation::LoadOrderIntoOrderBar(BookOrderView &order) {
  // A view that m_orders does not know is passed over without a message.
  if (DotOrder *dot = OrderOf(order))
    LoadOrderBar(*dot, kBookNotifyStockRoute);
}

void DeskBookNotifyStation::OpenOptionPointNClick(BookOrderView &order) {
  DotOrder *dot = OrderOf(order);
  if (!dot)
    return;
  // The chain window on the order's underlying works what is left of it on
  // the desk book's option queue.
  if (m_pointNClick) {
    m_pointNClick->OpenPointNClickForSymbol(dot, m_roles.appliers.Destinations().ClassQueue(kBookNotifyOptionRoute),
                                            true);
    return;
  }
  // A station without the chain windows' openers keeps it on the order bar.
  BugOutLog(2, kBookNotifySource, __LINE__, "CBookNotify: no option window opener for %s", order.Name().c_str());
  // The fallback keeps the option route, unlike LoadOrderIntoOrderBar, which loads its order with
  // the stock route.
  LoadOrderBar(*dot, kBookNotifyOptionRoute);
}

void DeskBookNotifyStation::FocusOrderBar() {
  // The command number goes in the low word and 0 in the high word, the form a menu command has.
  // While there is no frame the request is dropped.
  if (MainFramePost *frame = m_roles.station.Frame())
    frame->PostToFrame(plat::kWmCommand, plat::MakeWParam(kBookNotifyFocusInstruction, 0), 0);
}

void DeskBookNotifyStation::ResetOrderBar() {
  if (MainFramePost *frame = m_roles.station.Frame())
    frame->PostToFrame(kBookNotifyClearOrderBar, 1, 0);
}

void DeskBookNotifyStation::LoadOrderBar(DotOrder &order, const char *routeKey) {
  // The request carries a pointer to the order, not a copy of it.
  m_roles.windows.Open(kOrderBarKind, OrderBarLoadRequest{.order = &order, .routeKey = routeKey});
}

// ---- BookOrderViews

BookOrderView &DeskBookNotifyStation::ViewOf(DotOrder &order) {
  BookOrderView &view = m_roles.desk.ViewOf(order);
  // Written on every call, so if a view comes back for a different order the latest order wins.
  m_orders[&view] = &order;
  return view;
}

DotOrder *DeskBookNotifyStation::FindBookOrder(const std::string &name) {
  // Through the book, which also knows an earlier day's order by the name
  // it keeps it under today.
  BookOrdersModel *model = m_roles.desk.Model();
  BookOrder *record = model != nullptr ? model->FindOrder(name) : nullptr;
  return record != nullptr ? &record->Order() : nullptr;
}

BookOrder *DeskBookNotifyStation::FindBookRecord(DotOrder &order) {
  BookOrdersModel *model = m_roles.desk.Model();
  return model != nullptr ? model->FindRecord(order) : nullptr;
}

DotOrder *DeskBookNotifyStation::OrderOf(BookOrderView &view) const {
  // The lookup goes by the view's address, so a view made elsewhere gives null and each caller has
  // to check for it.
  const auto found = m_orders.find(&view);
  return found == m_orders.end() ? nullptr : found->second;
}

} // namespace qel
