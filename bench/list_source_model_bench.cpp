// A 10,000-row list in a table view through the one list model: each update
// changes 1,000 cells and the view repaints; the time per update must stay
// well under a frame (16 ms). And a 100,000-row list shown with its filter
// header: the first paint asks only for the rows in sight, within a frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <memory>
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

// One application for every benchmark of the program. It is never
// destroyed: the benchmark library's main returns before any of our code
// could, and an application torn down among the exit-time destructors
// crashes Qt.
void NeedApplication() {
  static QApplication *app = nullptr;
  if (app)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "list_source_model_bench";
  static char *argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
}

void BM_ListSourceModelUpdate(benchmark::State &state) {
  NeedApplication();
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

// 100,000 orders under a two-line header with a filter edit per column; it
// notes the rows whose cells are asked.
class Orders : public plat::ListSource {
public:
  Orders() {
    for (const char *title : {"Symbol", "Side", "Order Quantity", "Price", "Time", "Account", "Route", "Status"})
      m_columns.push_back({title, 90, plat::ColumnAlign::kLeft, false});
    m_columns[0].filter = "IBM";
    m_columns[0].caption_bold = true;
  }
  int RowCount() const override { return kRows; }
  const std::vector<plat::ListColumn> &Columns() const override { return m_columns; }
  std::string CellText(int row, int column) const override {
    m_first = std::min(m_first, row);
    m_last = std::max(m_last, row);
    return std::to_string(row * 10 + column);
  }
  plat::ListHeaderLook HeaderLook() const override {
    plat::ListHeaderLook look;
    look.lines = 2;
    look.filter_bar = true;
    look.movable = true;
    look.sort_column = 2;
    return look;
  }
  void ForgetAsked() const {
    m_first = kRows;
    m_last = -1;
  }
  int Asked() const { return m_last < m_first ? 0 : m_last - m_first + 1; }

  static constexpr int kRows = 100'000;

private:
  std::vector<plat::ListColumn> m_columns;
  mutable int m_first = kRows;
  mutable int m_last = -1;
};

void BM_FilteredListFirstPaint(benchmark::State &state) {
  NeedApplication();
  Orders orders;
  int asked = 0;
  int visible = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plat::ListSourceModels models;
    auto view = std::make_unique<QTableView>();
    view->verticalHeader()->hide();
    view->setItemDelegate(new plat::ListSourceDelegate(view.get()));
    plat::AttachListSource(*view, 1, &orders, models);
    view->resize(1000, 700);
    orders.ForgetAsked();
    state.ResumeTiming();
    view->show();
    QApplication::processEvents(); // lays the view out and paints it once
    state.PauseTiming();
    asked = orders.Asked();
    visible = view->rowAt(view->viewport()->height() - 1) - view->rowAt(0) + 1;
    if (view->rowAt(view->viewport()->height() - 1) < 0)
      visible = orders.kRows;
    view.reset();
    state.ResumeTiming();
  }
  state.counters["rows_asked"] = asked;
  state.counters["rows_visible"] = visible;
  if (asked == 0 || asked > visible + 1)
    state.SkipWithError(
        ("the first paint asked for " + std::to_string(asked) + " rows, " + std::to_string(visible) + " in sight")
            .c_str());
}
BENCHMARK(BM_FilteredListFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace
