// The blotter view over a day of 100,000 orders (the real order rows, every
// one on the Open tab, a third of them executed):
//   VisiblePageThroughTheListModel: a page of 60 rows by the 42 shown
//     columns, each cell asked by the one list model as a paint asks it
//     (text, colours, font), and the tree column's level and expand box.
//   QuoteChangesOnVisibleRows: 1,000 quote notices for rows of the page,
//     each compared with the row's cached cells, the moved cells cached
//     again and marked for repaint.
//   ShownOrdersText: the clipboard text of every shown row.
//   SelectionFlags: 10,000 selected rows of a 100,000-order blotter (stock
//     and option orders, a tenth of them parent orders, a few finished and
//     market orders), every flag of the command state computed afresh as a
//     right click or the tool bar asks for them.
// Each run checks its end state (cells answered, cells marked, lines, the
// flags it ends with); a wrong end fails the run.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <QApplication>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/OrderRows.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/PlainOrderListViewHost.h"
#include "app/blotter/windows/testing/FakeOrderListViewHost.h"
#include "app/orders/MasterOrder.h"
#include "app/ui/controls/ColumnLayout.h"
#include "platform/loop/ManualLoop.h"
#include "platform/qt/ListSourceModel.h"

using namespace qel;

namespace {

constexpr int kViewOrders = 100000;
constexpr int kViewPageRows = 60;
constexpr int kViewShownColumns = 42;
constexpr int kViewQuoteChanges = 1000;

// The application is made once and never destroyed: Qt torn down among the
// exit-time destructors crashes.
void ViewBenchNeedApplication() {
  static QApplication *app = nullptr;
  if (app)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "blotter_view_bench";
  static char *argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
}

TestOrderSpec ViewBenchSpec(int i) {
  TestOrderSpec spec;
  spec.sequence = i + 1;
  spec.symbol = fmt::format("S{}", i % 500);
  spec.side = i % 2 ? "SL" : "BUY";
  spec.quantity = 100 + (i % 10) * 100;
  spec.price = fmt::format("{}.25", 10 + i % 90);
  spec.account = fmt::format("A{}", i % 2000);
  spec.executed = i % 3 == 0 ? spec.quantity / 2 : 0;
  spec.cancelled = i % 17 == 0 && spec.executed == 0 ? spec.quantity : 0;
  return spec;
}

// The day's blotter: orders, the real order rows laid out on the Open tab,
// and the view over them with its first 42 columns shown.
class ViewBenchDay {
public:
  ViewBenchDay() : m_loop() {
    plat::SetLoop(&m_loop);
    std::vector<DotOrderImpl *> orders;
    for (int i = 0; i < kViewOrders; ++i)
      orders.push_back(&m_orders.Make(ViewBenchSpec(i)));
    BlotterSettings settings;
    OrderCellContext cells = MakeOrderCellContext(settings, false, false);
    cells.quotes = [this](DotOrder &) -> std::optional<OrderQuoteFigures> {
      return OrderQuoteFigures{m_quote.last, m_quote.ask, m_quote.bid, m_quote.mark};
    };
    m_factory = std::make_unique<olvOrderRowFactory>(std::move(cells), nullptr);
    m_manager = std::make_unique<olvItemManager>(&m_document, nullptr, *m_factory, settings);
    for (DotOrderImpl *order : orders)
      m_manager->AddOrder(*order);
    m_view = std::make_unique<COrderListView>(m_host);
    m_view->OnInitialUpdate(m_manager.get(), nullptr);
    // The picker's default list: the first 42 columns shown, the rest not.
    for (int column = 0; column < m_view->Header().GetItemCount(); ++column)
      m_view->Header().GetItem(column)->width = column < kViewShownColumns ? 60 : 0;
    m_view->SetPage(1000, kViewPageRows - 1);
    m_view->RefreshVisibleRows();
  }
  ~ViewBenchDay() {
    m_view.reset();
    m_manager.reset();
    plat::SetLoop(nullptr);
  }

  COrderListView &View() { return *m_view; }
  olvItemManager &Manager() { return *m_manager; }
  FakeOrderListViewHost &Host() { return m_host; }
  BlotterQuote &Quote() { return m_quote; }

private:
  plat::ManualLoop m_loop;
  TestOrders m_orders;
  FakeBlotterDocument m_document;
  FakeOrderListViewHost m_host;
  BlotterQuote m_quote{10.25, 10.3, 10.2, 10.25};
  std::unique_ptr<olvOrderRowFactory> m_factory;
  std::unique_ptr<olvItemManager> m_manager;
  std::unique_ptr<COrderListView> m_view;
};

ViewBenchDay &Day() {
  static ViewBenchDay *day = new ViewBenchDay(); // kept to the end, as the application
  return *day;
}

void BM_VisiblePageThroughTheListModel(benchmark::State &state) {
  ViewBenchNeedApplication();
  COrderListView &view = Day().View();
  plat::ListSourceModel model(view);
  const int top = view.GetTopIndex();
  for (auto _ : state) {
    int answered = 0;
    for (int row = top; row < top + kViewPageRows; ++row) {
      benchmark::DoNotOptimize(view.TreeRowOf(row));
      for (int column = 0; column < kViewShownColumns; ++column) {
        const QModelIndex index = model.index(row, column);
        const QVariant text = model.data(index, Qt::DisplayRole);
        benchmark::DoNotOptimize(model.data(index, Qt::ForegroundRole));
        benchmark::DoNotOptimize(model.data(index, Qt::BackgroundRole));
        benchmark::DoNotOptimize(model.data(index, Qt::FontRole));
        answered += text.isValid();
      }
    }
    if (answered != kViewPageRows * kViewShownColumns) {
      state.SkipWithError("a cell of the page was not answered");
      return;
    }
  }
  if (model.data(model.index(top, olvColumn::kSymbol), Qt::DisplayRole).toString().isEmpty())
    state.SkipWithError("the page shows no symbol");
}
BENCHMARK(BM_VisiblePageThroughTheListModel)->Unit(benchmark::kMillisecond);

void BM_QuoteChangesOnVisibleRows(benchmark::State &state) {
  ViewBenchDay &day = Day();
  COrderListView &view = day.View();
  const int first = view.GetFirstVisibleRow();
  std::vector<int64_t> keys;
  for (int row = first; row < first + kViewPageRows; ++row)
    keys.push_back(static_cast<int64_t>(day.Manager().GetRowItem(row)->GetSerial()));
  int64_t round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view.TakeInvalidatedCells();
    ++round;
    state.ResumeTiming();
    for (int i = 0; i < kViewQuoteChanges; ++i) {
      // Every notice moves the last price by a cent, the rest stay.
      const double last = 10.0 + static_cast<double>((round * kViewQuoteChanges + i) % 500) / 100.0;
      day.Host().quotes[7] = {last, 10.3, 10.2, 10.25};
      view.OnSecurityChanged(7, keys[static_cast<size_t>(i) % keys.size()]);
    }
    state.PauseTiming();
    const auto marked = view.TakeInvalidatedCells();
    const bool lastMarked = std::count_if(marked.begin(), marked.end(), [](const auto &cell) {
                              return cell.second == olvColumn::kLastPrice;
                            }) == kViewQuoteChanges;
    state.ResumeTiming();
    if (!lastMarked) {
      state.SkipWithError("a moved last price was not marked");
      return;
    }
  }
}
BENCHMARK(BM_QuoteChangesOnVisibleRows)->Unit(benchmark::kMillisecond);

void BM_ShownOrdersText(benchmark::State &state) {
  COrderListView &view = Day().View();
  for (auto _ : state) {
    const std::string text = view.GetShownOrdersText();
    if (std::count(text.begin(), text.end(), '\n') != view.RowCount() + 1) {
      state.SkipWithError("a shown row is missing from the text");
      return;
    }
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ShownOrdersText)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

constexpr int kSelBenchOrders = 100000;
constexpr int kSelBenchSelected = 10000;

// An order row that also answers its leaves (cell 13) and side (cell -4).
class SelBenchRow : public TestOrderRow {
public:
  using TestOrderRow::TestOrderRow;
  std::string GetText(int column) override {
    DotOrder *order = GetOrder();
    if (order && column == olvColumn::kLvsQuan)
      return std::to_string(order->GetQuantity() - order->GetExecutedQuantity() - order->GetCancelledQuantity());
    return TestOrderRow::GetText(column);
  }
};

struct SelBenchDay {
  SelBenchDay() : manager(&document, &blotterView, factory, BlotterSettings{}), logic(host.Roles()), view(viewHost) {
    host.parentOrders = true;
    // The view lays the (still empty) open tab out first; the rows are put
    // on the list after.
    view.OnInitialUpdate(&manager, &logic);
    for (int i = 0; i < kSelBenchOrders; ++i) {
      TestOrderSpec spec;
      spec.sequence = i + 1;
      spec.quantity = 100 + (i % 10) * 100;
      spec.symbol = "S" + std::to_string(i % 500);
      spec.side = i % 3 == 0 ? "SELL" : "BUY";
      spec.price = "MKT";
      if (i % 50 != 0) {
        spec.price = "20.";
        spec.price.append(std::to_string(i % 100));
      }
      spec.executed = i % 4 == 3 ? spec.quantity / 2 : 0;
      DotOrderImpl &order = orders.Make(spec);
      order.SetInstrumentLetter(i % 10 == 9 ? 'C' : 'S');
      if (i % 10 == 2) {
        parents.push_back(std::make_unique<MasterOrder>("P" + std::to_string(i), spec.symbol, "BUY"));
        order.SetMasterOrder(parents.back().get());
      }
      rows.push_back(std::make_unique<SelBenchRow>(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder));
      order.SetBlotterItem(rows.back().get());
      manager.SetRow(i, rows.back().get());
    }
    manager.SetRowCount(kSelBenchOrders);
    // One row in ten, spread over the whole blotter and over the kinds.
    const int stride = kSelBenchOrders / kSelBenchSelected;
    for (int i = 0; i < kSelBenchSelected; ++i)
      view.SetRowSelected(i * stride + i % stride, true);
  }

  FakeBlotterDocument document;
  FakeBlotterView blotterView;
  FakeItemFactory factory;
  olvItemManager manager;
  TestOrders orders;
  std::vector<std::unique_ptr<MasterOrder>> parents;
  std::vector<std::unique_ptr<SelBenchRow>> rows;
  FakeBlotterLogicHost host;
  olvBusinessLogic logic;
  PlainOrderListViewHost viewHost;
  COrderListView view;
};

void BM_SelectionFlags(benchmark::State &state) {
  SelBenchDay day;
  if (day.view.GetSelectedOrderItems().size() != static_cast<size_t>(kSelBenchSelected)) {
    state.SkipWithError("selection not made");
    return;
  }
  for (auto _ : state) {
    day.view.MarkSelectionStale();
    const COrderListView::CommandState command = day.view.GetCommandState();
    benchmark::DoNotOptimize(command.flags.m_bSelAllOpen);
  }
  // All open, parents among them but not all, market
  // orders among them, stock and options on many symbols.
  day.view.MarkSelectionStale();
  const COrderListView::CommandState end = day.view.GetCommandState();
  const COrderListView::SelectionFlags &f = end.flags;
  const bool ok = end.commandRows == static_cast<size_t>(kSelBenchSelected) && f.m_bSelAllOpen && f.m_bSelAnyOpen &&
                  f.m_bSelAnyParent && !f.m_bSelAllParent && f.m_bSelAnyMarket && !f.m_bSelAllPlainLimit &&
                  f.m_bSelAnyStock && f.m_bSelAllStockOrOption && !f.m_bSelSameUnderlying && !f.m_bSelCrossable &&
                  !f.m_bSelAllExecuted && !f.m_bSelAllDone && !f.m_bSelAnyCrossLeg;
  if (!ok)
    state.SkipWithError("wrong selection flags");
  state.SetItemsProcessed(state.iterations() * kSelBenchSelected);
}
BENCHMARK(BM_SelectionFlags)->Unit(benchmark::kMillisecond);

} // namespace
