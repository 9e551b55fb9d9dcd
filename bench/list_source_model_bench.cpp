// A 10,000-row list in a table view through the one list model: each update
// changes 1,000 cells and the view repaints; the time per update must stay
// well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include <random>
#include <string>
#include <vector>

#include "platform/qt/ListSourceModel.h"

namespace {

class Quotes : public plat::ListSource {
public:
  Quotes() : m_cells(kRows * kColumns) {
    for (int c = 0; c < kColumns; ++c)
      m_columns.push_back({"Col" + std::to_string(c), 80, plat::ColumnAlign::kRight, false});
    for (size_t i = 0; i < m_cells.size(); ++i)
      m_cells[i] = static_cast<double>(i % 997) / 8.0;
  }
  int RowCount() const override { return kRows; }
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override {
    return std::to_string(m_cells[static_cast<size_t>(row) * kColumns + column]);
  }
  plat::CellLook CellLookOf(int row, int) const override {
    plat::CellLook look;
    look.text = row % 2 ? plat::Rgb(0, 128, 0) : plat::Rgb(200, 0, 0);
    look.bold = row % 7 == 0;
    return look;
  }
  // Changes n cells at random places, telling the viewers row by row.
  void Tick(std::mt19937 &random, int n) {
    std::uniform_int_distribution<int> row(0, kRows - 1), column(0, kColumns - 1);
    for (int i = 0; i < n; ++i) {
      const int r = row(random);
      m_cells[static_cast<size_t>(r) * kColumns + column(random)] += 0.01;
      NotifyRowsChanged(r, r);
    }
  }

  static constexpr int kRows = 10'000;
  static constexpr int kColumns = 10;

private:
  std::vector<plat::ListColumn> m_columns;
  std::vector<double> m_cells;
};

void BM_ListSourceModelUpdate(benchmark::State &state) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "list_source_model_bench";
  static char *argv[] = {name, nullptr};
  QApplication app(argc, argv);
  Quotes quotes;
  plat::ListSourceModel model(quotes);
  QTableView view;
  view.setItemDelegate(new plat::ListSourceDelegate(&view));
  view.setModel(&model);
  view.resize(1000, 700);
  view.show();
  QApplication::processEvents();
  std::mt19937 random(42);
  for (auto _ : state) {
    quotes.Tick(random, 1000);
    view.viewport()->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_ListSourceModelUpdate)->Unit(benchmark::kMillisecond);

} // namespace
