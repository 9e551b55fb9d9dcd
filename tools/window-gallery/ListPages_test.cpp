#include "tools/window-gallery/ListPages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include "libdov/settings/IniSettings.h"
#include "platform/qt/ListHeaderView.h"
#include "platform/qt/ListSourceModel.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tests/testkit/StationEnv.h"

namespace qel::gallery {
namespace {

// The QApplication is the gallery tests' (their global environment).
class ControlKitListsQtTest : public ::testing::Test {
protected:
  ControlKitListsQtTest() { plat::SetLoop(&loop); }
  ~ControlKitListsQtTest() override { plat::SetLoop(nullptr); }

  // Opens a list page on the Qt host; the view of its list.
  QTableView *OpenPage(ListCtrlExPage *&page) {
    page = new ListCtrlExPage(host.services(), "Orders");
    page->SetAutoDelete(true);
    if (!page->Create(0))
      return nullptr;
    page->ShowWindow(plat::kSwShowNormal);
    auto *surface = dynamic_cast<plat::QtSurface *>(&page->Surface());
    QApplication::processEvents();
    return surface ? surface->dialog()->findChild<QTableView *>() : nullptr;
  }

  static void Spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
      QApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  testkit::StationEnv env;
  plat::QtLoop loop;
  plat::QtWindowHost host{&loop};
};

TEST_F(ControlKitListsQtTest, AHeaderDragAndAResizeAreSavedAtOnceAndANewWindowReadsThemBack) {
  ListCtrlExPage *page = nullptr;
  QTableView *view = OpenPage(page);
  ASSERT_NE(view, nullptr);
  auto *header = dynamic_cast<plat::ListHeaderView *>(view->horizontalHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->sectionsMovable());
  EXPECT_EQ(header->sortIndicatorSection(), 2);

  header->moveSection(header->visualIndex(0), 3); // Symbol to the fourth place
  EXPECT_EQ(dov::GetIniString("Orders", "Symbol", ""), "1;70;0;0;IBM MSFT AAPL GE T;0;");
  EXPECT_EQ(dov::GetIniString("Orders", "Price", ""), "0;70;1;0;;1;");
  header->resizeSection(1, 123);
  // Kept as a width at the windows' dialog font, shown at the list's own.
  EXPECT_EQ(dov::GetIniString("Orders", "Side", ""), "2;" + std::to_string(header->SourceWidth(123)) + ";2;0;;0;");
  // A sort rebuilds the rows; the header keeps what the user made of it.
  page->List().OnHeaderClick(3);
  QApplication::processEvents();
  EXPECT_EQ(header->sectionSize(1), 123);
  EXPECT_EQ(header->visualIndex(0), 3);
  EXPECT_EQ(header->sortIndicatorSection(), 3);
  page->DestroyWindow();
  QApplication::processEvents();

  ListCtrlExPage *again = nullptr;
  view = OpenPage(again);
  ASSERT_NE(view, nullptr);
  header = dynamic_cast<plat::ListHeaderView *>(view->horizontalHeader());
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->visualIndex(0), 3);
  EXPECT_EQ(header->sectionSize(1), header->ShownWidth(header->SourceWidth(123)));
  EXPECT_EQ(again->List().m_nSortColumn, 2);
  EXPECT_EQ(again->List().m_bSortAscending, 0);
  again->DestroyWindow();
  QApplication::processEvents();
}

TEST_F(ControlKitListsQtTest, TypingIntoAFilterEditReachesTheListAfterTheTypingPause) {
  ListCtrlExPage *page = nullptr;
  QTableView *view = OpenPage(page);
  ASSERT_NE(view, nullptr);
  auto *header = dynamic_cast<plat::ListHeaderView *>(view->horizontalHeader());
  ASSERT_NE(header, nullptr);
  QLineEdit *edit = header->FilterEdit(1);
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isVisible());
  EXPECT_GE(edit->geometry().top(), header->CaptionHeight());
  for (const char *key : {"B", "S"}) {
    QKeyEvent press(QEvent::KeyPress, key[0], Qt::NoModifier, QString::fromLatin1(key));
    QApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(edit->text(), "BS");
  Spin(500);
  EXPECT_EQ(page->List().GetHeaderCtrl().GetItem(1)->filter, "");
  Spin(800);
  EXPECT_EQ(page->List().GetHeaderCtrl().GetItem(1)->filter, "BS");
  // Reported, not saved: the layout takes it at the next header change.
  EXPECT_EQ(dov::GetIniString("Orders", "Side", ""), "1;45;2;0;;0;");
  page->List().OnHeaderReleaseCapture();
  EXPECT_EQ(dov::GetIniString("Orders", "Side", ""), "1;45;2;0;BS;0;");
  page->DestroyWindow();
  QApplication::processEvents();
}

// The model shows what the list holds: the check boxes, the separator row's
// colour, the marked caption and the bold column.
TEST_F(ControlKitListsQtTest, TheModelShowsCheckBoxesRowColoursAndCaptions) {
  ListCtrlExPage *page = nullptr;
  QTableView *view = OpenPage(page);
  ASSERT_NE(view, nullptr);
  QAbstractItemModel *model = view->model();
  CListCtrlEx &list = page->List();
  int separator = -1;
  for (int r = 0; r < list.GetItemCount(); ++r)
    if (list.GetItemData(r) == plat::kSeparatorRowData)
      separator = r;
  ASSERT_GE(separator, 0);
  EXPECT_EQ(model->data(model->index(separator, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_FALSE(model->data(model->index(separator, 0), Qt::CheckStateRole).isValid());
  const int row = separator == 0 ? 1 : 0;
  const bool checked = list.GetCheck(row);
  EXPECT_EQ(model->data(model->index(row, 0), Qt::CheckStateRole).toInt(), checked ? Qt::Checked : Qt::Unchecked);
  EXPECT_TRUE(model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(list.GetCheck(row), !checked);
  EXPECT_TRUE(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
  EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
  EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::FontRole).isValid());
  EXPECT_TRUE(model->data(model->index(row, 3), Qt::FontRole).value<QFont>().bold());
  page->DestroyWindow();
  QApplication::processEvents();
}

// The list's owner hears of a scroll by the bar or the wheel before the rows
// move (it hides the controls it floats over them).
TEST_F(ControlKitListsQtTest, ScrollingTellsTheOwnerFirst) {
  std::vector<std::pair<uint32_t, int>> heard; // message, first row in sight
  QTableView view;
  CListCtrlEx list(host.services());
  list.InsertColumn(0, "Symbol");
  for (int r = 0; r < 200; ++r)
    list.InsertItem(r, "S" + std::to_string(r));
  // Only the scroll notices count: a busy machine may deliver others (a
  // pointer entering the view, a page shown) in between.
  const plat::WindowId owner = loop.CreateWindow([&](plat::WindowId, uint32_t m, plat::WParam, plat::LParam) {
    if (m == static_cast<uint32_t>(kWmListVScroll) || m == static_cast<uint32_t>(kWmListWheel))
      heard.emplace_back(m, view.rowAt(0));
    return plat::LResult{0};
  });
  list.SetParent(owner);
  plat::ListSourceModels models;
  plat::AttachListSource(view, 1, &list, models);
  view.resize(300, 200);
  view.show();
  QApplication::processEvents();
  view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QWheelEvent wheel(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, static_cast<uint32_t>(kWmListVScroll));
  EXPECT_EQ(heard[0].second, 0); // before the rows moved
  EXPECT_EQ(heard[1].first, static_cast<uint32_t>(kWmListWheel));
  EXPECT_GT(heard[1].second, 0);
  EXPECT_GT(view.rowAt(0), heard[1].second);
  // A column sized or aligned keeps the rows where the user scrolled them.
  const int top = view.rowAt(0);
  view.horizontalHeader()->resizeSection(0, 150);
  list.m_nMenuColumn = 0;
  list.OnHeaderCommand(kIdJustifyRight);
  QApplication::processEvents();
  EXPECT_EQ(view.rowAt(0), top);
  EXPECT_EQ(view.horizontalHeader()->sectionSize(0), 150);
  EXPECT_EQ(view.model()->data(view.model()->index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  plat::AttachListSource(view, 1, nullptr, models);
  loop.DestroyWindow(owner);
}

} // namespace
} // namespace qel::gallery
