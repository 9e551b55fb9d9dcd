// The order-list analysis tree at its largest: 1,000 parents of 100 child
// rows (100,000 items) arrive collapsed and unsorted; the trader expands
// them all and clicks a column, which sorts every level; the view then asks
// for the flat rows. Goal: under 50 ms for the three together.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "app/ui/controls/TreeCtrlEx.h"

namespace {

constexpr int kParents = 1000;
constexpr int kChildren = 100;

// Names with numbers ("Order 517"), quantities with thousands separators,
// prices with two decimals, in random order.
void Fill(qel::CTreeFrameEx &frame, std::mt19937 &random) {
  qel::CTreeCtrlEx &tree = frame.m_tree;
  std::uniform_int_distribution<int> number(1, 99999), cents(100, 99999);
  auto quantity = [&] {
    const int q = number(random) * 10;
    return q >= 1000 ? std::to_string(q / 1000) + "," + std::to_string(1000 + q % 1000).substr(1) : std::to_string(q);
  };
  auto price = [&] {
    const int c = cents(random);
    return std::to_string(c / 100) + "." + std::to_string(100 + c % 100).substr(1);
  };
  for (int p = 0; p < kParents; ++p) {
    const plat::TreeItem parent = tree.InsertItem("List " + std::to_string(number(random)));
    tree.SetItemText(parent, 1, quantity());
    tree.SetItemText(parent, 2, price());
    for (int c = 0; c < kChildren; ++c) {
      const plat::TreeItem child = tree.InsertItem("Order " + std::to_string(number(random)), parent);
      tree.SetItemText(child, 1, quantity());
      tree.SetItemText(child, 2, price());
    }
  }
}

// Arg: the column clicked (0 natural order of names, 1 whole numbers, 2
// decimals).
void BM_TreeExpandSortFlatten(benchmark::State &state) {
  const int column = static_cast<int>(state.range(0));
  std::mt19937 random(42);
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // No saved layout: the settings file is not what is measured.
    auto frame = std::make_unique<qel::CTreeFrameEx>();
    frame->m_tree.InsertColumn(0, "Symbol", qel::kTreeAlignLeft, 120);
    frame->m_tree.InsertColumn(1, "Quantity", qel::kTreeAlignRight, 80);
    frame->m_tree.InsertColumn(2, "Price", qel::kTreeAlignRight, 80);
    frame->m_tree.SetColumnTypes({0xFF, qel::kTreeTypeWhole, qel::kTreeTypeDecimal});
    Fill(*frame, random);
    state.ResumeTiming();

    frame->m_tree.ExpandAll();
    frame->OnHeaderItemClick(column);
    rows = frame->m_tree.RowCount();

    state.PauseTiming();
    // The end state: every row shown, each level in the arrow's order (the
    // first column starts with the up arrow, so its first click descends).
    const qel::CTreeCtrlEx &tree = frame->m_tree;
    const int direction = tree.m_header.GetColumnImage(column) == 0 ? 1 : -1;
    const uint8_t type = column == 0 ? 0xFF : column == 1 ? qel::kTreeTypeWhole : qel::kTreeTypeDecimal;
    const char *wrong = rows == kParents * (kChildren + 1) ? nullptr : "not every row is shown";
    for (int row = 1; row < rows && !wrong; ++row) {
      const plat::TreeRowState a = tree.TreeRowOf(row - 1);
      const plat::TreeRowState b = tree.TreeRowOf(row);
      if (a.level == 1 && b.level == 1 &&
          qel::CTreeCtrlEx::CompareTexts(tree.CellText(row - 1, column), tree.CellText(row, column), type) * direction >
              0)
        wrong = "a level is out of order";
    }
    frame.reset();
    if (wrong) {
      state.SkipWithError(wrong);
      break;
    }
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_TreeExpandSortFlatten)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
