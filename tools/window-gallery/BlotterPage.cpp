// Built apart from the other pages (no unity build): the blotter's row
// numbers and the tab bar's both name their tabs.
#include "tools/window-gallery/BlotterPage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/OrderRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/PlainOrderListViewHost.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "libdov/text/NewYorkTime.h"
#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

// The pane is attached under one constant and detached in ~GalleryBlotter under the other, so the
// two must be the same number; a mismatch stops the build here.
static_assert(kBlotterPageId == olvview::kBlotterPaneId);

namespace {

// The blotter pane over the demo day (resources/sample-day): its six orders
// as the day leaves them, on the Open tab, as the station shows them once the
// day is loaded.
class GalleryBlotterDocument : public BlotterDocument {
public:
  bool IsStartUpMode() override { return false; }
  bool IsMyCustomer(const std::string &) override { return true; }
  bool IsMyAllocationAccount(const std::string &) override { return false; }
  // The account answers above are fixed, so the version can stay constant.
  uint64_t AccountListsVersion() override { return 1; }
};

// Holds the objects the list control draws from, kept together so that they share one lifetime.
// Members are destroyed in reverse order of declaration: view, manager, factory, host, document,
// then orders and records. Reordering the fields changes that sequence.
struct GalleryBlotter {
  GalleryBlotter() = default;
  // The manager is given the address of document and the view is built on host, so a copy would
  // leave those parts tied to the original's members.
  GalleryBlotter(const GalleryBlotter &) = delete;
  GalleryBlotter &operator=(const GalleryBlotter &) = delete;
  // The window outlives the parts it keeps: the list lets go of the view
  // first.
  ~GalleryBlotter() {
    // Still null if the pane was never attached; then there is nothing to detach.
    if (surface)
      surface->AttachList(kBlotterPageId, nullptr);
  }

  // The orders outlive the rows, the rows the view.
  std::vector<std::unique_ptr<OrderData>> records;
  std::vector<std::unique_ptr<DotOrderImpl>> orders;
  GalleryBlotterDocument document;
  PlainOrderListViewHost host;
  std::unique_ptr<olvOrderRowFactory> factory;
  std::unique_ptr<olvItemManager> manager;
  std::unique_ptr<COrderListView> view;
  // Not owned; set once the list has been attached.
  plat::ControlSurface *surface = nullptr;

  struct DemoOrder {
    int sequence;
    const char *side;
    int quantity;
    const char *symbol;
    const char *price;
    const char *time;
    std::vector<std::pair<int, double>> fills; // quantity, price; negative: a bust
    int cancelled;
    bool rejected;
  };
  // Turns one table line into an order with its fills. The record is created first because the
  // order is constructed on a pointer to it; unique_ptr keeps that address fixed while the vectors
  // grow.
  void Add(const DemoOrder &demo, const plat::SystemTime &today) {
    records.push_back(std::make_unique<OrderData>());
    orders.push_back(std::make_unique<DotOrderImpl>(records.back().get()));
    DotOrderImpl &order = *orders.back();
    order.SetYear(today.wYear);
    order.SetMonth(today.wMonth);
    order.SetDay(today.wDay);
    order.SetTimeText(demo.time);
    order.SetBranch("QX");
    order.SetSequence(demo.sequence);
    order.SetSide(demo.side);
    order.SetQuantity(demo.quantity);
    order.SetSymbol(demo.symbol);
    order.SetPriceText(demo.price);
    order.SetRoute(demo.rejected ? "RTR" : "NYSE");
    // Busts count negatively in both sums. For F, fills of 300 and -100 at 12.1 give 200 executed
    // and a value of 3630 - 1210 = 2420, so the average is again 12.1.
    int executed = 0;
    double value = 0;
    for (const auto &[quantity, price] : demo.fills) {
      auto fill = std::make_unique<OrderFill>();
      // The fill itself carries a positive quantity; the sign survives only as the busted flag.
      fill->quantity = quantity < 0 ? -quantity : quantity;
      fill->price = price;
      fill->flags = quantity < 0 ? kFillBusted : 0;
      // Taken before the fill is added, so numbering starts at 1.
      fill->reportNumber2 = order.GetFillCount() + 1;
      order.AddFill(std::move(fill));
      executed += quantity;
      value += quantity * price;
    }
    order.SetExecutedQuantity(executed);
    // Orders without executions, such as GE, would divide by zero; their average price is left
    // unset.
    if (executed > 0)
      order.SetAveragePrice(value / executed);
    order.SetCancelledQuantity(demo.cancelled);
    order.SetFlagC(demo.rejected);
  }
};

} // namespace

// Creates the window, builds the orders, rows and view, then attaches the view to the list
// control. Returns false when the window cannot be created, before anything has been built.
bool MakeBlotterPane(BarWindow &window) {
  static const plat::DialogTemplate layout = [] {
    plat::DialogTemplate t;
    t.id = olvview::kBlotterPaneId;
    t.caption = "QEL";
    t.cx = 640;
    t.cy = 240;
    t.controls.push_back(plat::Ctl(olvview::kBlotterPaneId, plat::ControlKind::kListView, "", 0, 0, 640, 240));
    return t;
  }();
  if (!window.Create(layout, {}))
    return false;
  auto blotter = std::make_shared<GalleryBlotter>();
  plat::SystemTime today{};
  // One New York date is read for the whole table, so the six orders fall on the same day.
  dov::GetNewYorkSystemTime(today);
  const GalleryBlotter::DemoOrder demo[] = {
      {1, "BUY", 500, "IBM", "150.25", "09:30:02", {{200, 150.25}, {300, 150.25}}, 0, false},
      {2, "SL", 1000, "MSFT", "410.5", "09:30:04", {{400, 410.5}}, 0, false},
      {3, "BUY", 200, "GE", "170", "09:30:06", {}, 200, false},
      {4, "BUY", 300, "F", "12.1", "09:30:09", {{300, 12.1}, {-100, 12.1}}, 0, false},
      {5, "BUY", 100, "AAPL", "230", "09:30:16", {}, 0, false},
      {6, "BUY", 100, "XYZQ", "10", "09:30:18", {}, 100, true},
  };
  for (const auto &order : demo)
    blotter->Add(order, today);
  BlotterSettings settings;
  blotter->factory = std::make_unique<olvOrderRowFactory>(MakeOrderCellContext(settings, false, false), nullptr);
  blotter->manager = std::make_unique<olvItemManager>(&blotter->document, nullptr, *blotter->factory, settings);
  // The orders go in before the view is initialised with the manager, so its first refresh already
  // has rows to show.
  for (const auto &order : blotter->orders)
    blotter->manager->AddOrder(*order);
  blotter->view = std::make_unique<COrderListView>(blotter->host);
  blotter->view->OnInitialUpdate(blotter->manager.get(), nullptr);
  blotter->view->RefreshAllRows();
  window.Surface().AttachList(olvview::kBlotterPaneId, blotter->view.get());
  blotter->surface = &window.Surface();
  // The window shares ownership from here; without this the blotter would die on return and its
  // destructor would detach the list.
  window.Keep(blotter);
  return true;
}

} // namespace qel::gallery
