// The blotter view's selection flags over a large selection.
//   SelectionFlags: 10,000 selected rows of a 100,000-order blotter (stock
//     and option orders, a tenth of them parent orders, a few finished and
//     market orders), every flag of the command state computed afresh as a
//     right click or the tool bar asks for them. The run checks the flags
//     it ends with; a wrong answer fails it.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/orders/MasterOrder.h"
#include "app/ui/controls/ColumnLayout.h"

using namespace qel;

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

class SelBenchViewHost : public OrderListViewHost {
public:
  bool HasDocument() override { return true; }
  bool IsStartUpMode() override { return false; }
  bool DisableViewHeaderLClick() override { return false; }
  std::optional<BlotterQuote> QuoteByIndex(int32_t) override { return std::nullopt; }
  void UnadviseQuotes(int32_t, plat::WindowId, int64_t) override {}
  std::string QuoteTextOf(const std::string &) override { return {}; }
  std::optional<double> StrategyValueOf(DotOrder &) override { return std::nullopt; }
  void SetCopiedOrders(const std::vector<DotOrder *> &) override {}
  bool PostToReporter(DotOrder *, const std::string &) override { return false; }
  DotOrder *FindOrderByKey(const std::string &) override { return nullptr; }
  std::vector<DotOrder *> AllOrders() override { return {}; }
  bool RunColumnPicker(const std::vector<std::string> &, const std::vector<std::string> &, std::string &,
                       std::string &) override {
    return false;
  }
  bool RunSortDialog(ColumnLayout &, const plat::ListHeader &) override { return false; }
};

struct SelBenchDay {
  SelBenchDay() : manager(&document, &blotterView, factory, BlotterSettings{}), logic(host), view(viewHost) {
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
  SelBenchViewHost viewHost;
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
