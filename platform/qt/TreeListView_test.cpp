#include "platform/qt/TreeListView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "platform/qt/ListHeaderView.h"
#include "platform/qt/ListSourceModel.h"
#include "platform/ui/controls/TreeSelection.h"

namespace plat {
namespace {

// Two parents of two children each, expanded: six rows; the selection is
// the tree's.
class SixRows : public ListSource, public TreeNoticeSink {
public:
  explicit SixRows(int parents = 2, int children = 2, int width = 120) : columns{{"Name", width}, {"Qty", 60}} {
    for (int parent = 0; parent < parents; ++parent) {
      const TreeItem top = tree.InsertItem(kNoTreeItem);
      for (int child = 0; child < children; ++child)
        tree.InsertItem(top);
      tree.Expand(top, true);
    }
  }
  int RowCount() const override { return static_cast<int>(tree.VisibleItems().size()); }
  const std::vector<ListColumn> &Columns() const override { return columns; }
  std::string CellText(int row, int column) const override {
    return "row " + std::to_string(row) + (column ? " qty" : "");
  }
  bool IsTree() const override { return true; }
  TreeRowState TreeRowOf(int row) const override {
    const TreeRowInfo info = tree.VisibleRows().at(row);
    return {info.level, info.has_children, info.expanded};
  }
  void OnBandStart(bool left, unsigned keys) override { selection.BandStart(left, keys); }
  void OnBandFirstMove() override { selection.BandFirstMove(); }
  void OnBandRows(int first, int last) override { selection.SelectInRows(first, last); }
  void OnBandEnd(bool drawn) override { selection.BandEnd(drawn); }
  void OnBandCancel() override { selection.BandCancel(); }
  void OnRowKey(int virtual_key, unsigned keys) override { selection.OnKeyDown(virtual_key, keys); }
  void OnListEvent(const ListEvent &event) override {
    if (event.kind == ListEvent::kHeaderClick) {
      clicked = event.column;
      NotifyHeaderChanged();
    }
  }
  ListHeaderLook HeaderLook() const override {
    ListHeaderLook look;
    look.sort_column = clicked;
    look.sort_ascending = false;
    return look;
  }
  int clicked = -1;
  intptr_t OnTreeNotice(const TreeNotice &notice) override {
    codes.push_back(notice.code);
    return 0;
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    const std::vector<TreeItem> items = tree.VisibleItems();
    for (int row = 0; row < static_cast<int>(items.size()); ++row)
      if (tree.IsSelected(items[row]))
        rows.push_back(row);
    return rows;
  }
  std::vector<ListColumn> columns;
  TreeControl tree;
  TreeSelection selection{tree, *this};
  std::vector<int> codes;
};

void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// A plain list of three rows that records how its presses end.
class PlainRowsSource : public ListSource {
public:
  int RowCount() const override { return 3; }
  const std::vector<ListColumn> &Columns() const override { return columns; }
  std::string CellText(int row, int) const override { return "row " + std::to_string(row); }
  void OnRowPress(int row, bool left, unsigned) override {
    events.push_back("press " + std::to_string(row) + (left ? " left" : " right"));
  }
  void OnRowRelease(int row, bool left, unsigned keys, bool dragged, int, int) override {
    events.push_back("release " + std::to_string(row) + (left ? " left" : " right") + (dragged ? " dragged" : "") +
                     (keys & kMkControl ? " ctrl" : ""));
  }
  void OnRowDrop(int row, bool inside) override {
    drops.push_back("drop " + std::to_string(row) + (inside ? "" : " outside"));
  }
  std::vector<ListColumn> columns{{"Name", 120}};
  std::vector<std::string> events;
  std::vector<std::string> drops;
};

void PlainRowsMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, modifiers);
  QApplication::sendEvent(target, &event);
}

// A drag let go is told as a drop: on a row, between or past the rows, or
// outside the list.
TEST(ControlKitListsQtPlain, ADragLetGoIsADropOnARowOrOutside) {
  PlainRowsSource source;
  QTableView view;
  view.resize(300, 300);
  ListSourceModels models;
  AttachListSource(view, 1, &source, models);
  view.show();
  QApplication::processEvents();
  QWidget *viewport = view.viewport();
  const auto middle = [&view](int row) { return QPoint(40, view.rowViewportPosition(row) + view.rowHeight(row) / 2); };
  const auto drag = [&](QPoint to) {
    PlainRowsMouse(viewport, QEvent::MouseButtonPress, middle(0), Qt::LeftButton);
    PlainRowsMouse(viewport, QEvent::MouseMove, to, Qt::LeftButton);
    PlainRowsMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton);
  };
  drag(middle(2));
  drag(QPoint(40, view.rowViewportPosition(2) + view.rowHeight(2) + 30));
  drag(QPoint(-50, middle(1).y()));
  EXPECT_EQ(source.drops, (std::vector<std::string>{"drop 2", "drop -1", "drop -1 outside"}));
}

// A plain list's source hears how each press on a row ended: the click and
// the right click that its row menus and click notices wait for, and a drag
// once, at the press point. A press under the last row tells nothing.
TEST(ControlKitListsQtPlain, EachPressOnARowEndsInOneRelease) {
  PlainRowsSource source;
  PlainRowsSource other; // outlives the models, which let go of it last
  QTableView view;
  view.resize(300, 300);
  ListSourceModels models;
  AttachListSource(view, 1, &source, models);
  view.show();
  QApplication::processEvents();
  QWidget *viewport = view.viewport();
  const auto middle = [&view](int row) { return QPoint(40, view.rowViewportPosition(row) + view.rowHeight(row) / 2); };

  PlainRowsMouse(viewport, QEvent::MouseButtonPress, middle(1), Qt::LeftButton, Qt::ControlModifier);
  PlainRowsMouse(viewport, QEvent::MouseButtonRelease, middle(1), Qt::LeftButton, Qt::ControlModifier);
  PlainRowsMouse(viewport, QEvent::MouseButtonPress, middle(2), Qt::RightButton);
  PlainRowsMouse(viewport, QEvent::MouseButtonRelease, middle(2), Qt::RightButton);
  PlainRowsMouse(viewport, QEvent::MouseButtonPress, middle(0), Qt::LeftButton);
  PlainRowsMouse(viewport, QEvent::MouseMove, middle(0) + QPoint(0, 40), Qt::LeftButton);
  PlainRowsMouse(viewport, QEvent::MouseMove, middle(0) + QPoint(0, 60), Qt::LeftButton);
  PlainRowsMouse(viewport, QEvent::MouseButtonRelease, middle(0) + QPoint(0, 60), Qt::LeftButton);
  const QPoint below(40, view.rowViewportPosition(2) + view.rowHeight(2) + 30);
  PlainRowsMouse(viewport, QEvent::MouseButtonPress, below, Qt::RightButton);
  PlainRowsMouse(viewport, QEvent::MouseButtonRelease, below, Qt::RightButton);
  const std::vector<std::string> releases = [&source] {
    std::vector<std::string> out;
    for (const std::string &event : source.events)
      if (event.rfind("release", 0) == 0)
        out.push_back(event);
    return out;
  }();
  EXPECT_EQ(releases, (std::vector<std::string>{"release 1 left ctrl", "release 2 right", "release 0 left dragged"}));
  // Attached again, the list's releases go to the new source only.
  AttachListSource(view, 1, &other, models);
  QApplication::processEvents();
  PlainRowsMouse(viewport, QEvent::MouseButtonPress, middle(1), Qt::LeftButton);
  PlainRowsMouse(viewport, QEvent::MouseButtonRelease, middle(1), Qt::LeftButton);
  EXPECT_EQ(source.events.size(), 6u);
  EXPECT_EQ(other.events.back(), "release 1 left");
}

TEST(ControlKitListsQtTree, RubberBandSelectsTheRowsItCrosses) {
  SixRows source;
  QTableView view;
  view.resize(300, 400);
  ListSourceModels models;
  AttachListSource(view, 1, &source, models);
  view.show();
  QApplication::processEvents();
  QWidget *viewport = view.viewport();
  ASSERT_EQ(view.selectionMode(), QAbstractItemView::NoSelection);

  // From empty space under the last row up into the middle of row 2.
  const int row2 = view.rowViewportPosition(2) + view.rowHeight(2) / 2;
  const QPoint below(150, view.rowViewportPosition(5) + view.rowHeight(5) + 40);
  ASSERT_LT(below.y(), viewport->height());
  Mouse(viewport, QEvent::MouseButtonPress, below, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, {150, below.y() - 20}, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, {140, row2}, Qt::LeftButton);
  EXPECT_EQ(source.SelectedRows(), (std::vector<int>{2, 3, 4, 5}));
  // Back down past row 4: rows 2 and 3 are no longer crossed.
  Mouse(viewport, QEvent::MouseMove, {140, view.rowViewportPosition(4) + 2}, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseButtonRelease, {140, view.rowViewportPosition(4) + 2}, Qt::NoButton);
  EXPECT_EQ(source.SelectedRows(), (std::vector<int>{4, 5}));
  ASSERT_FALSE(source.codes.empty());
  EXPECT_EQ(source.codes.back(), kNmClick);

  // A click on empty space clears the selection.
  Mouse(viewport, QEvent::MouseButtonPress, below, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseButtonRelease, below, Qt::NoButton);
  EXPECT_TRUE(source.SelectedRows().empty());

  // The arrows reach the source's rules: Down takes the first row, Shift+Down
  // extends.
  for (Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, modifiers);
    QApplication::sendEvent(&view, &key);
  }
  EXPECT_EQ(source.SelectedRows(), (std::vector<int>{0, 1}));

  // A header click reaches the source, and the header shows its arrow.
  QHeaderView *header = view.horizontalHeader();
  const QPoint second(header->sectionViewportPosition(1) + 10, header->height() / 2);
  Mouse(header->viewport(), QEvent::MouseButtonPress, second, Qt::LeftButton);
  Mouse(header->viewport(), QEvent::MouseButtonRelease, second, Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(source.clicked, 1);
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST(ControlKitListsQtTree, RubberBandPastTheEdgeScrollsWhileThePointerStaysOutside) {
  SixRows source(2, 2, 1500); // six rows, far wider than the view
  QTableView view;
  view.resize(300, 400);
  ListSourceModels models;
  AttachListSource(view, 1, &source, models);
  view.show();
  QApplication::processEvents();
  QWidget *viewport = view.viewport();
  QScrollBar *sideways = view.horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0);

  // From under the last row to the right of the list, then held there.
  const int row1 = view.rowViewportPosition(1) + 2;
  const QPoint below(100, view.rowViewportPosition(5) + view.rowHeight(5) + 30);
  const QPoint outside(viewport->width() + 20, row1);
  Mouse(viewport, QEvent::MouseButtonPress, below, Qt::LeftButton);
  Mouse(viewport, QEvent::MouseMove, outside, Qt::LeftButton);
  const int after_move = sideways->value();
  EXPECT_GT(after_move, 0);
  QElapsedTimer waited;
  waited.start();
  while (sideways->value() < after_move + 3 * sideways->singleStep() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_GE(sideways->value(), after_move + 3 * sideways->singleStep());
  Mouse(viewport, QEvent::MouseButtonRelease, outside, Qt::NoButton);
  EXPECT_EQ(source.SelectedRows(), (std::vector<int>{1, 2, 3, 4, 5}));

  // Released: no more scrolling.
  const int released = sideways->value();
  waited.restart();
  while (waited.elapsed() < 200)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(sideways->value(), released);
}

} // namespace
} // namespace plat

namespace plat {
namespace {

// A plain list keeps the view's selection and hears the gestures: a press
// with the keys held, and a double click.
class GestureRows : public ListSource {
public:
  int RowCount() const override { return 3; }
  const std::vector<ListColumn> &Columns() const override { return columns; }
  std::string CellText(int row, int) const override { return "row " + std::to_string(row); }
  void OnRowPress(int row, bool left, unsigned keys) override {
    presses.push_back(std::to_string(row) + (left ? "L" : "R") + std::to_string(keys));
  }
  void OnRowDoubleClick(int row, int column, bool) override {
    doubles.push_back(std::to_string(row) + "," + std::to_string(column));
  }
  std::vector<ListColumn> columns{{"Name", 120}};
  std::vector<std::string> presses;
  std::vector<std::string> doubles;
};

TEST(ControlKitListsQtPlain, PressesAndDoubleClicksReachAPlainListsSource) {
  GestureRows source;
  QTableView view;
  view.resize(300, 200);
  ListSourceModels models;
  AttachListSource(view, 1, &source, models);
  view.show();
  QApplication::processEvents();
  const QPoint row1(20, view.rowViewportPosition(1) + view.rowHeight(1) / 2);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(row1), view.viewport()->mapToGlobal(QPointF(row1)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(row1), view.viewport()->mapToGlobal(QPointF(row1)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &release);
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(row1), view.viewport()->mapToGlobal(QPointF(row1)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &twice);
  ASSERT_FALSE(source.presses.empty());
  // (The keys are the application's modifier state of the moment.)
  EXPECT_EQ(source.presses.front().substr(0, 2), "1L");
  EXPECT_EQ(source.doubles, std::vector<std::string>{"1,0"});
  // Reattached to nothing, the view no longer reaches the source.
  AttachListSource(view, 1, nullptr, models);
  source.presses.clear();
  QApplication::sendEvent(view.viewport(), &press);
  EXPECT_TRUE(source.presses.empty());
}

// Widths at the windows' dialog font grow with the view's font; a list that
// shares out its own width gives the view's pixels, which stay as given,
// both ways.
class SharedWidthRows : public GestureRows {
public:
  ListHeaderLook HeaderLook() const override { return {.view_pixels = view_pixels}; }
  void OnListEvent(const ListEvent &event) override {
    if (event.kind == ListEvent::kWidthChanged)
      reported = event.value;
  }
  bool view_pixels = false;
  int reported = -1;
};

TEST(ControlKitListsQtPlain, AListOfTheViewsPixelsKeepsItsWidthsAtAnyFont) {
  for (const bool viewPixels : {false, true}) {
    SCOPED_TRACE(viewPixels);
    SharedWidthRows source;
    source.view_pixels = viewPixels;
    QTableView view;
    QFont font = view.font();
    font.setPixelSize(24);
    view.setFont(font);
    ListSourceModels models;
    AttachListSource(view, 1, &source, models);
    auto *header = dynamic_cast<ListHeaderView *>(view.horizontalHeader());
    ASSERT_NE(header, nullptr);
    header->setFont(font);
    QApplication::processEvents();
    if (viewPixels)
      EXPECT_EQ(header->sectionSize(0), 120);
    else
      EXPECT_GT(header->sectionSize(0), 120);
    header->resizeSection(0, 150);
    EXPECT_EQ(source.reported == 150, viewPixels) << source.reported;
    AttachListSource(view, 1, nullptr, models);
  }
}

// A list draws grid lines between its cells unless its look hides them; a
// later change of the look reaches the view.
class GridRows : public GestureRows {
public:
  ListHeaderLook HeaderLook() const override { return {.hide_grid = hide_grid}; }
  void SetHideGrid(bool hide) {
    hide_grid = hide;
    NotifyHeaderChanged();
  }
  bool hide_grid = false;
};

TEST(ControlKitListsQtPlain, AListsLookDecidesItsGridLines) {
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    GridRows source;
    source.hide_grid = hide;
    QTableView view;
    ListSourceModels models;
    AttachListSource(view, 1, &source, models);
    EXPECT_EQ(view.showGrid(), !hide);
    source.SetHideGrid(!hide);
    EXPECT_EQ(view.showGrid(), hide);
    AttachListSource(view, 1, nullptr, models);
  }
}

// A list that draws its selection in its cells' looks shows that one
// highlight: the view's own selected and current row paint nothing over it.
class SelfDrawnRows : public GestureRows {
public:
  CellLook CellLookOf(int row, int) const override {
    return row == 1 ? CellLook{.text = kSelectionText, .back = kSelectionBack} : CellLook{};
  }
  bool DrawsOwnSelection() const override { return self_drawn; }
  bool self_drawn = true;
};

TEST(ControlKitListsQtPlain, ASelfDrawnListShowsOnlyItsOwnHighlight) {
  for (const bool selfDrawn : {true, false}) {
    SCOPED_TRACE(selfDrawn);
    SelfDrawnRows source;
    source.self_drawn = selfDrawn;
    QTableView view;
    view.resize(300, 200);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setItemDelegate(new ListSourceDelegate(&view));
    ListSourceModels models;
    AttachListSource(view, 1, &source, models);
    view.show();
    view.setFocus();
    QApplication::processEvents();
    // The view's own current and selected row is row 0; the source's is row 1.
    view.selectRow(0);
    QApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    const auto pixel = [&](int row) { return image.pixelColor(60, view.rowViewportPosition(row) + 3); };
    const QColor own(kSelectionBack & 0xFF, (kSelectionBack >> 8) & 0xFF, (kSelectionBack >> 16) & 0xFF);
    EXPECT_EQ(pixel(1), own);
    EXPECT_EQ(pixel(0) == view.palette().color(QPalette::Base), selfDrawn) << pixel(0).name().toStdString();
    AttachListSource(view, 1, nullptr, models);
  }
}

} // namespace
} // namespace plat
