/*
 * Connects the book window to the blotter, the document and the desk book. Construction registers
 * this object with the desk as its windows, and destruction undoes that before closing the window.
 * In between, book messages cause the hidden window to be made, the window's station calls filter
 * the blotter or open orders through the frame's ports, and selected blotter orders are handed to
 * the book's model.
 */
#include "app/ui/frame/FrameBookOrders.h"

#include <vector>

#include "app/blotter/olvItem.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/ui/frame/BarDocFrame.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// The book queue the orders taken in from the blotter are routed to.
constexpr TextSettingRow kFrameBookQueueRow = TextRow("Rir", "BookQueue", "");
// The out-queue route of the book's street-side stock orders.
constexpr const char *kFrameBookStockRoute = "BOOKSTOCK";

} // namespace

FrameBookOrders::FrameBookOrders(CBarDoc &doc, const FrameDocumentRoles &roles, DeskBookWindowSlots &desk,
                                 COrderListView &blotter, FramePorts &ports)
    : m_doc(doc), m_roles(roles), m_desk(desk), m_blotter(blotter), m_ports(ports) {
  m_desk.SetWindows(this);
}

// Unregistering comes first, so the desk no longer holds a pointer to this object while its window
// is being torn down.
FrameBookOrders::~FrameBookOrders() {
  m_desk.SetWindows(nullptr);
  // The window goes before the book it shows.
  m_windows.Close();
  m_desk.SetBookDisplay(nullptr);
}

void FrameBookOrders::OfferTo(FramePorts &ports, bool on) {
  ports.Offer<BookOrdersWindows>(on ? &m_windows : nullptr);
  ports.Offer<BookOrdersStation>(on ? this : nullptr);
  // With no model yet, switching on offers null here, the same as taking the view back, so the
  // offer has to be made once the desk has its book.
  ports.Offer<BookOrdersModel>(on ? m_desk.Model() : nullptr);
}

std::string FrameBookOrders::Branch() { return m_doc.GetBranch(); }

bool FrameBookOrders::IsHouseDeskBranch() { return qel::IsHouseDeskBranch(m_doc.GetBranch()); }

int32_t FrameBookOrders::Today() {
  // The collection's day is yymmdd, its year read as the orders read theirs.
  const int32_t date = m_roles.mainOrders.GetTradeDate();
  // A yymmdd value has at most six digits, so anything from 1000000 up already carries its century
  // and is returned as it is.
  if (date >= 1000000)
    return date;
  // Years 00 to 49 fall in the 2000s and 50 to 99 in the 1900s: 240307 has year 24 and gives
  // 20240307, while 991231 gives 19991231.
  const int32_t year = date / 10000;
  return (year < 50 ? 20000000 : 19000000) + date;
}

bool FrameBookOrders::IsHalted(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The cast yields null both for an unknown symbol and for a security that is not a stock, and
  // either one is answered as not halted.
  const auto *stock =
      securities != nullptr ? dynamic_cast<const StockSecurity *>(securities->Find(symbol, kKindStock)) : nullptr;
  return stock != nullptr && stock->IsHalted();
}

void FrameBookOrders::FilterBlotter(const std::string &symbol, const std::string &branch, const std::string &account) {
  // An empty account is passed as null rather than as a pointer to empty text; symbol and branch
  // are passed on even when empty.
  m_blotter.SetColumnFilters(&symbol, nullptr, nullptr, &branch, account.empty() ? nullptr : &account);
}

void FrameBookOrders::ClearBlotterFilters() { m_blotter.ClearFilters(); }

void FrameBookOrders::ShowOrderDetails(DotOrder &order) { m_ports.ShowOrderDetails(&order); }

void FrameBookOrders::TakeBlotterSelection() {
  BookOrdersModel *model = m_desk.Model();
  if (model == nullptr)
    return;
  // Rows without an item or an order are skipped, so the list holds no nulls and the total logged
  // below counts orders, not selected rows.
  std::vector<DotOrder *> selected;
  for (olvItem *item : m_blotter.SelectedRowItems())
    if (item != nullptr)
      if (DotOrder *order = item->GetOrder())
        selected.push_back(order);
  WindowContext context = m_ports.Context();
  OrderMessagesView *messages = context.Find<OrderMessagesView>();
  // The callbacks capture this object and a raw messages pointer, so they must not be kept beyond
  // this call. Without a messages view, reading a trace gives no text instead of failing.
  const BookTakeInPorts ports{.viewOf = [this](DotOrder &order) -> BookOrderView & { return m_desk.ViewOf(order); },
                              .bookQueue = ReadSetting(kFrameBookQueueRow),
                              .readTrace = [messages](const RouterMessageRef &entry) -> std::optional<std::string> {
                                return messages != nullptr ? messages->ReadRouterMessage(entry.number) : std::nullopt;
                              }};
  const int taken = TakeStationOrdersIntoBook(*model, selected, ports);
  BugOutLog(4, "QEL", __LINE__, "CBookOrders::PasteOrders %d of %d selected orders taken into the book", taken,
            static_cast<int>(selected.size()));
}

void FrameBookOrders::OnBookMessage(const RouterMessage &) {
  // The first book message makes the hidden window; later ones find it.
  if (m_windows.Window() != nullptr)
    return;
  // The message itself is not read here; it serves as the trigger. While no window exists, each
  // further message tries again, so a failed attempt is logged but not final.
  WindowContext context = m_ports.Context();
  if (m_windows.Open(context, false) == nullptr)
    BugOutLog(2, "QEL", __LINE__, "CBarDoc::ShowBookOrders() the book window could not be made");
}

void FrameBookOrders::LoadStreetOrder(DotOrder &bookOrder) { m_ports.LoadOrderBar(&bookOrder, kFrameBookStockRoute); }

} // namespace qel
