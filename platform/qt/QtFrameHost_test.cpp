#include "platform/qt/QtFrameHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>

#include <filesystem>

#include "platform/qt/QtLoop.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {
namespace {

enum { kTabs = 10, kLine = 11, kListA = 12, kListB = 13, kPane1 = 20, kPane2 = 21 };

const DialogTemplate &FrameTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 2;
    t.caption = "Frame";
    t.controls = {
        Ctl(kTabs, ControlKind::kDropList, "", 0, 0, 10, 10),  Ctl(kLine, ControlKind::kStatic, "", 0, 0, 10, 10),
        Ctl(kListA, ControlKind::kListView, "", 0, 0, 10, 10), Ctl(kListB, ControlKind::kListView, "", 0, 0, 10, 10),
        Ctl(kPane1, ControlKind::kStatic, "", 0, 0, 10, 10),   Ctl(kPane2, ControlKind::kStatic, "", 0, 0, 10, 10)};
    return t;
  }();
  return tmpl;
}

class FrameModel : public CWndModel {
public:
  explicit FrameModel(WindowServices &services) : CWndModel(services) {
    OnCommand(
        kTabs, [this] { ++tab_changes; }, kCbnSelChange);
    OnCommand(77, [this] { ++command77; });
  }
  void OnClose() override { ++close_requests; }
  int tab_changes = 0;
  int command77 = 0;
  int close_requests = 0;
};

class Rows : public ListSource {
public:
  int RowCount() const override { return 2; }
  const std::vector<ListColumn> &Columns() const override {
    static const std::vector<ListColumn> columns = {{"A", 50}};
    return columns;
  }
  std::string CellText(int row, int) const override { return row == 0 ? "one" : "two"; }
};

class QtFrameHostTest : public ::testing::Test {
protected:
  QtFrameHostTest() {
    SetLoop(&loop);
    services.SetLoop(&loop);
    EXPECT_TRUE(host.CreateFrame(model, FrameTemplate(), {kPane1, kPane2}));
  }
  ~QtFrameHostTest() override {
    if (host.Surface() && model.HasSurface())
      host.Surface()->DestroyWindow();
    SetLoop(nullptr);
  }
  QtLoop loop;
  WindowServices services;
  FrameModel model{services};
  QtFrameHost host;
};

TEST_F(QtFrameHostTest, TabsListsAndPanesAreTheModelsControls) {
  ControlSurface &s = *host.Surface();
  for (const char *text : {"Open", "Done", "Cancel", "Messages"})
    s.AddString(kTabs, text);
  s.SetCurSel(kTabs, 0);
  EXPECT_EQ(model.tab_changes, 0); // set from code: no notification
  EXPECT_EQ(s.GetCount(kTabs), 4);
  Rows rows;
  s.AttachList(kListA, &rows);
  s.Show(kListB, true);
  EXPECT_TRUE(s.IsVisible(kListB));
  EXPECT_FALSE(s.IsVisible(kListA));
  s.SetText(kPane1, "Orders");
  s.SetImage(kPane1, 160);
  EXPECT_EQ(s.GetText(kPane1), "Orders"); // the light keeps the text beside it
  s.SetText(kPane1, "Orders");
  EXPECT_EQ(s.GetText(kPane1), "Orders");
  EXPECT_GT(s.MeasureText(kPane1, "Orders", 1000).cx, 0);
  // The user picks a tab.
  for (QWidget *w : QApplication::allWidgets())
    if (auto *tabs = qobject_cast<QTabBar *>(w))
      tabs->setCurrentIndex(3);
  EXPECT_EQ(model.tab_changes, 1);
  EXPECT_EQ(s.GetCurSel(kTabs), 3);
  s.AttachList(kListA, nullptr);
}

TEST_F(QtFrameHostTest, BandsComeBackAsApplied) {
  host.SetToolBars({{0, "First", {{77, "Go"}}}, {1, "Second", {{78, "Stay"}}}, {2, "Third", {}}});
  std::vector<FrameBand> bands = {{1, 0, false, false, true}, {0, 0, false, true, true}, {2, 0, true, false, true}};
  host.ApplyBands(bands);
  host.Surface()->ShowWindow(kSwShowNormal);
  QApplication::processEvents();
  std::vector<FrameBand> read = host.ReadBands();
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].id, 1);
  std::map<int, FrameBand> by_id;
  for (const FrameBand &b : read)
    by_id[b.id] = b;
  EXPECT_TRUE(by_id[0].hidden);
  EXPECT_TRUE(by_id[2].locked);
  EXPECT_FALSE(by_id[1].hidden);
  // A tool bar button sends its command once the bar is enabled.
  host.EnableToolBar(0, true);
  for (QWidget *w : QApplication::allWidgets())
    if (auto *bar = qobject_cast<QToolBar *>(w); bar && bar->windowTitle() == "First")
      bar->actions().front()->trigger();
  EXPECT_EQ(model.command77, 1);
}

TEST_F(QtFrameHostTest, CloseBoxAsksTheModelAndSnapshotIsAPicture) {
  host.Surface()->ShowWindow(kSwShowNormal);
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->windowTitle() == "Frame")
      w->close();
  EXPECT_EQ(model.close_requests, 1);
  EXPECT_TRUE(host.Surface()->IsWindowVisible());
  const std::string path = (std::filesystem::temp_directory_path() / "qel-frame-host-test.png").string();
  ASSERT_TRUE(host.SaveSnapshot(path));
  EXPECT_GT(QFileInfo(QString::fromStdString(path)).size(), 0);
  std::filesystem::remove(path);
}

TEST_F(QtFrameHostTest, SplashShowsAndTakesItsOpacity) {
  Size size;
  ASSERT_TRUE(host.ShowSplash(152, size));
  EXPECT_GT(size.cx, 0);
  EXPECT_TRUE(host.SetSplashOpacity(128));
  host.CloseSplash();
  EXPECT_FALSE(host.SetSplashOpacity(128));
}

} // namespace
} // namespace plat
