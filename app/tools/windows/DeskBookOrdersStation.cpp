/*
 * Answers the book window's questions about the station and opens or feeds other windows on its
 * behalf. The constructor registers the object with the desk book, whose messages then arrive at
 * OnBookMessage and make the window when there is none. The blotter, the securities and the desk
 * book's model may each be missing, and the methods that use them then do nothing or answer false.
 */
#include "app/tools/windows/DeskBookOrdersStation.h"

#include <optional>
#include <vector>

#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// The book queue the orders taken in from the blotter are routed to.
constexpr TextSettingRow kDeskBookQueueRow = TextRow("Rir", "BookQueue", "");
// The out-queue route of the book's street-side stock orders.
constexpr const char *kDeskBookStockRoute = "BOOKSTOCK";

} // namespace

DeskBookOrdersStation::DeskBookOrdersStation(const Roles &roles) : m_roles(roles) { m_roles.desk.SetWindows(this); }

DeskBookOrdersStation::~DeskBookOrdersStation() {
  // Unregistering comes first, so the desk book no longer calls this object while its window is
  // closing.
  m_roles.desk.SetWindows(nullptr);
  // The window goes before the book it shows.
  m_windows.Close();
  m_roles.desk.SetBookDisplay(nullptr);
}

std::string DeskBookOrdersStation::Branch() { return m_roles.foundation.GetBranch(); }

bool DeskBookOrdersStation::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_roles.foundation.GetBranch()); }

int32_t DeskBookOrdersStation::Today() {
  // The collection's day is yymmdd, its year read as the orders read theirs.
  const int32_t date = m_roles.orders.MainOrders().GetTradeDate();
  // Eight-digit dates pass through unchanged; six-digit ones get a century. 240315 has year 24 and
  // becomes 20240315, while 991231 has year 99 and becomes 19991231.
  if (date >= 1000000)
    return date;
  const int32_t year = date / 10000;
  return (year < 50 ? 20000000 : 19000000) + date;
}

bool DeskBookOrdersStation::IsHalted(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The cast gives null both for an unknown symbol and for a security that is not a StockSecurity,
  // so either one reads as not halted.
  const auto *stock =
      securities != nullptr ? dynamic_cast<const StockSecurity *>(securities->Find(symbol, kKindStock)) : nullptr;
  return stock != nullptr && stock->IsHalted();
}

void DeskBookOrdersStation::FilterBlotter(const std::string &symbol, const std::string &branch,
                                          const std::string &account) {
  if (m_roles.blotter != nullptr)
    m_roles.blotter->FilterOrders(symbol, branch, account);
}

void DeskBookOrdersStation::ClearBlotterFilters() {
  if (m_roles.blotter != nullptr)
    m_roles.blotter->ClearOrderFilters();
}

void DeskBookOrdersStation::ShowOrderDetails(DotOrder &order) { m_roles.windows.Open(kOrderDetailsKind, &order); }

void DeskBookOrdersStation::TakeBlotterSelection() {
  BookOrdersModel *model = m_roles.desk.Model();
  if (model == nullptr || m_roles.blotter == nullptr)
    return;
  const std::vector<DotOrder *> selected = m_roles.blotter->SelectedOrders();
  OrderMessagesView *messages = m_roles.windows.FindOffered<OrderMessagesView>();
  DeskBookWindowSlots &desk = m_roles.desk;
  // The explicit return type matters: without it the lambda would return a copy of the view
  // instead of the desk's own object.
  const BookTakeInPorts ports{.viewOf = [&desk](DotOrder &order) -> BookOrderView & { return desk.ViewOf(order); },
                              .bookQueue = ReadSetting(kDeskBookQueueRow),
                              .readTrace = [messages](const RouterMessageRef &entry) -> std::optional<std::string> {
                                // With no message view on offer each trace reads as nullopt, and
                                // the orders are still passed on to be taken in.
                                return messages != nullptr ? messages->ReadRouterMessage(entry.number) : std::nullopt;
                              }};
  // The count taken may be lower than the number selected, so the log gives both.
  const int taken = TakeStationOrdersIntoBook(*model, selected, ports);
  BugOutLog(4, "QEL", __LINE__, "CBookOrders::PasteOrders %d of %d selected orders taken into the book", taken,
            static_cast<int>(selected.size()));
}

void DeskBookOrdersStation::OnBookMessage(const RouterMessage &) {
  // The first book message makes the hidden window; later ones find it.
  if (m_windows.Window() != nullptr)
    return;
  // The "hide" argument asks for the window without showing it. As long as Window() stays null,
  // each further book message tries again.
  if (!m_roles.windows.Open(kBookOrdersKind, "hide").opened)
    BugOutLog(2, "QEL", __LINE__, "CBarDoc::ShowBookOrders() the book window could not be made");
}

void DeskBookOrdersStation::LoadStreetOrder(DotOrder &bookOrder) {
  m_roles.windows.Open(kOrderBarKind, OrderBarLoadRequest{.order = &bookOrder, .routeKey = kDeskBookStockRoute});
}

} // namespace qel
