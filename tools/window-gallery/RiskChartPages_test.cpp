// The option risk charts painted by the Qt host, offscreen: the curves the
// model computed are on the screen where it put them, and a press of the
// left button in a chart reaches the model as its readout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

#include "app/positions/windows/OptionAnalyticsChartsDlg.h"
#include "platform/qt/DrawListWidget.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tests/testkit/StationEnv.h"
#include "tools/window-gallery/RiskChartPages.h"

namespace qel {
namespace {

// Fixture that installs its own Qt loop as the platform's loop for one test. The destructor clears
// it before the members go, so the platform is not left with a pointer to a destroyed loop.
class OptionRiskCharts : public ::testing::Test {
protected:
  OptionRiskCharts() { plat::SetLoop(&loop); }
  ~OptionRiskCharts() override { plat::SetLoop(nullptr); }
  // Handling one event can post others, so several passes are made, not just one.
  static void Settle() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  // The gallery's charts window over its stand-in position, shown.
  COptionAnalyticsChartsDlg *Open() {
    const std::vector<gallery::Entry> pages = gallery::RiskChartEntries();
    auto *window = dynamic_cast<COptionAnalyticsChartsDlg *>(pages.at(0).make(host.services()));
    if (!window)
      return nullptr;
    // The window frees itself once destroyed, so a test must not use the pointer after
    // DestroyWindow.
    window->SetAutoDelete(true);
    if (!window->Create(0))
      return nullptr;
    window->ShowWindow(plat::kSwShowNormal);
    window->Surface().MoveWindow({40, 40, 940, 640});
    Settle();
    return window;
  }
  // Returns the first polyline drawn with the pen, or null. The pointer refers into the list and
  // is good only while that list is unchanged.
  static const plat::DrawItem *Curve(const plat::DrawList &list, plat::ColorRef pen) {
    for (const plat::DrawItem &item : list.items)
      if (item.shape == plat::DrawShape::kPolyline && item.pen == pen)
        return &item;
    return nullptr;
  }

  // Order matters: the host is built on the address of the loop and has to be destroyed before it.
  testkit::StationEnv env;
  plat::QtLoop loop;
  plat::QtWindowHost host{&loop};
};

TEST_F(OptionRiskCharts, CurvesArePaintedWhereTheModelPutThem) {
  COptionAnalyticsChartsDlg *window = Open();
  ASSERT_NE(window, nullptr);
  auto *surface = dynamic_cast<plat::QtSurface *>(&window->Surface());
  ASSERT_NE(surface, nullptr);
  plat::DrawListWidget *painter =
      plat::DrawListWidget::For(surface->Widget(COptionAnalyticsChartsDlg::kChartArea), false);
  ASSERT_NE(painter, nullptr);
  ASSERT_TRUE(window->Layout().charts) << "the window is large enough for both charts";
  // The widget must hold the very drawing the model produced; the pixel checks below then test the
  // painting alone.
  EXPECT_EQ(painter->list(), window->LastDrawing());

  const QImage image = painter->grab().toImage();
  // The last price curve (more volatility, magenta) and the last date curve
  // (cyan) are drawn over everything of their charts.
  struct Probe {
    plat::ColorRef pen;
    QColor color;
  };
  for (const Probe &probe :
       {Probe{kChartPriceColors[2], QColor(255, 0, 255)}, Probe{kChartDateColors[2], QColor(0, 255, 255)}}) {
    const plat::DrawItem *curve = Curve(window->LastDrawing(), probe.pen);
    ASSERT_NE(curve, nullptr);
    // Five points are the fewest for which the three probes differ from each other and from the
    // ends: indexes 1, 2 and 3.
    ASSERT_GE(curve->points.size(), 5u);
    for (size_t i : {size_t{1}, curve->points.size() / 2, curve->points.size() - 2}) {
      const plat::DrawPoint at = curve->points[i];
      // Checked first because a pixel outside the image has no meaningful colour to compare.
      ASSERT_TRUE(image.rect().contains(at.x, at.y)) << at.x << "," << at.y;
      EXPECT_EQ(image.pixelColor(at.x, at.y), probe.color) << "point " << i << " at " << at.x << "," << at.y;
    }
  }
  // The background is black away from the charts.
  EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), QColor(0, 0, 0));
  // Destroyed and settled here, while the host and the loop still exist to handle the resulting
  // events.
  window->DestroyWindow();
  Settle();
}

TEST_F(OptionRiskCharts, LeftButtonInAChartShowsTheReadout) {
  COptionAnalyticsChartsDlg *window = Open();
  ASSERT_NE(window, nullptr);
  auto *surface = dynamic_cast<plat::QtSurface *>(&window->Surface());
  ASSERT_NE(surface, nullptr);
  QWidget *control = surface->Widget(COptionAnalyticsChartsDlg::kChartArea);
  const OptionChartLayout &l = window->Layout();
  // A third of the way across and a quarter of the way down the first plot, well inside the upper
  // price chart whose readout is checked below.
  const QPointF at(l.left + l.plotWidth / 3, l.top + l.gap + l.plotHeight / 4);
  QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers before it returns, so an event on the stack is enough.
  QApplication::sendEvent(control, &press);
  Settle();
  EXPECT_TRUE(window->Frame().readout[kChartPriceUpper]);
  // The frame's flag shows that the model took the press; this looks for the result in the
  // drawing. rfind with position 0 tests whether the text starts with the label.
  bool shown = false;
  for (const plat::DrawItem &item : window->LastDrawing().items)
    shown = shown || item.text.rfind("Stk Pr ", 0) == 0;
  EXPECT_TRUE(shown);
  // The buttons argument is the state after the event, so the release names the left button but
  // reports none held.
  QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(control, &release);
  window->DestroyWindow();
  Settle();
}

} // namespace
} // namespace qel
