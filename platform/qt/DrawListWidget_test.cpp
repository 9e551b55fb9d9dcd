/*
 * Checks the draw list painter in two ways: through a live widget on a shown window, and by
 * calling the paint functions on a QImage and reading pixels back. The widget tests need the event
 * loop to run, so the fixture shows its window and Settle pumps events before results are read.
 * The last test covers the font table that supplies the fonts of items.
 */
#include "platform/qt/DrawListWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <memory>

#include "platform/qt/FontTable.h"
#include "platform/ui/controls/Pictures.h"

namespace plat {
namespace {

// Widgets need exactly one QApplication, so an existing one is reused and otherwise one is made on
// first call. It is never deleted and so outlives the fixtures.
QApplication &App() {
  if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
    return *app;
  // QApplication keeps referring to argc and argv as long as it lives, so they must be static and
  // not locals.
  static int argc = 1;
  static char name[] = "draw-list-test";
  static char *argv[] = {name, nullptr};
  static auto *app = new QApplication(argc, argv);
  return *app;
}

DrawItem Text(int key, Rect rect, std::string text, ColorRef color = kDefaultColor) {
  DrawItem item;
  item.key = key;
  item.rect = rect;
  item.text = std::move(text);
  item.text_color = color;
  item.align = kDtCenter;
  return item;
}

class ControlKitQtDrawList : public ::testing::Test {
protected:
  // The application has to exist before the first widget. The label belongs to the window, and a
  // painter made on it belongs to the label, so destroying the window frees them all.
  ControlKitQtDrawList() {
    App();
    window = std::make_unique<QWidget>();
    window->resize(300, 60);
    control = new QLabel(window.get());
    control->setGeometry(10, 10, 200, 20);
    window->show();
    QApplication::processEvents();
  }
  // Repaints are queued, and handling one event may post another, so the loop is run several
  // times.
  void Settle() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  std::unique_ptr<QWidget> window;
  QLabel *control = nullptr;
};

TEST_F(ControlKitQtDrawList, AnUpdateRepaintsOnlyItsItems) {
  DrawListWidget *painter = DrawListWidget::For(control, true);
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(DrawListWidget::For(control, false), painter); // one painter per control
  EXPECT_EQ(painter->geometry(), control->rect());
  DrawList list;
  list.items = {Text(1, {0, 0, 50, 20}, "10.05"), Text(2, {50, 0, 100, 20}, "9.95"), Text(3, {100, 0, 150, 20}, "_")};
  painter->SetList(list);
  Settle();
  EXPECT_GE(painter->paints(), 1);
  // Drops the first full paint from the record, so that what follows measures the update alone.
  painter->ResetPainted();

  painter->UpdateItems({Text(2, {50, 0, 100, 20}, "9.96", Rgb(255, 0, 0))});
  Settle();
  EXPECT_GE(painter->paints(), 1);
  // An exact match, so repainting a neighbour or the whole 200-pixel control would fail here.
  EXPECT_EQ(painter->painted().boundingRect(), QRect(50, 0, 50, 20));
  EXPECT_EQ(painter->list().Find(2)->text, "9.96");

  // The value is painted where the item says, in its colour.
  QImage image = painter->grab().toImage();
  // Glyph edges are smoothed into the background, so any mostly red pixel counts instead of pure
  // 255, 0, 0.
  bool red = false;
  for (int x = 50; x < 100 && !red; ++x)
    for (int y = 0; y < 20 && !red; ++y)
      red = image.pixelColor(x, y).red() > 150 && image.pixelColor(x, y).green() < 100;
  EXPECT_TRUE(red);
  // Follows the control's size.
  control->resize(220, 24);
  // The resize reaches the painter through the event filter it installed on the label.
  Settle();
  EXPECT_EQ(painter->geometry(), control->rect());
}

// Plot lines land at the plot origin, keep within their clip, and a hatch
// leaves gaps that show what lies below.
TEST_F(ControlKitQtDrawList, LinesAndHatchesPaintAtThePlotOriginWithinTheirClip) {
  // Nothing here uses a widget; the items are painted straight onto an image. Origin (10, 50) puts
  // the hatch at x 10 to 30, y 10 to 50.
  App();
  DrawList list;
  list.plot_origin = {10, 50};
  DrawItem hatch;
  hatch.shape = DrawShape::kHatch;
  hatch.plot = true;
  hatch.rect = {0, -40, 20, 0};
  hatch.fill = Rgb(0, 0, 0);
  // Runs from (40, 40) to (100, 40) in the image, while its clip ends at 10 + 60 = 70, so column
  // 69 is the last one painted.
  DrawItem line = PlotLine(2, 30, -10, 90, -10, Rgb(255, 0, 0), 3);
  line.clip = {0, -40, 60, 0};
  // Lands at (70, 5), (80, 5) and (80, 15), clear of the hatch and the red line.
  DrawItem curve = PlotPolyline(3, {{60, -45}, {70, -45}, {70, -35}}, Rgb(0, 0, 255), 1);
  list.items = {hatch, line, curve};
  QImage image(100, 60, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  for (const DrawItem &item : list.items)
    PaintDrawItem(p, list, item, QFont());
  p.end();
  // Exact colours can be compared because the painter draws these shapes without antialiasing.
  auto isRed = [&](int x, int y) { return image.pixelColor(x, y) == QColor(255, 0, 0); };
  EXPECT_TRUE(isRed(45, 40));  // (35, -10) of the plot
  EXPECT_TRUE(isRed(69, 41));  // the pen is 3 pixels wide
  EXPECT_FALSE(isRed(75, 40)); // past the clip
  // The three-pixel pen covers rows 39 to 41, so row 45 stays clear.
  EXPECT_FALSE(isRed(45, 45));
  // The polyline's corner and both of its legs.
  auto isBlue = [&](int x, int y) { return image.pixelColor(x, y) == QColor(0, 0, 255); };
  EXPECT_TRUE(isBlue(75, 5));
  EXPECT_TRUE(isBlue(80, 5));
  EXPECT_TRUE(isBlue(80, 12));
  EXPECT_FALSE(isBlue(75, 12));
  int black = 0;
  int white = 0;
  // Walks just the hatch's 20 by 40 = 800 pixels. The limits are loose, since the exact pattern is
  // Qt's; both lines and gaps have to show.
  for (int x = 10; x < 30; ++x)
    for (int y = 10; y < 50; ++y)
      (image.pixelColor(x, y) == QColor(0, 0, 0) ? black : white) += 1;
  EXPECT_GT(black, 20);
  EXPECT_GT(white, 200);
  EXPECT_EQ(image.pixelColor(5, 30), QColor(255, 255, 255)); // left of the hatch
}

TEST_F(ControlKitQtDrawList, PicturesPaintInsideTheirStripSize) {
  const std::pair<int, int> strips[] = {
      {kPicTickStrip, 1}, {kPicTickStrip, 2}, {kPicFlagStrip, 4}, {kPicTierStrip, 4}, {kPicKeypadBack, 0}};
  for (auto [resource, index] : strips) {
    SCOPED_TRACE(resource);
    const PictureSize size = StripImageSize(resource);
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Painting at (8, 8) leaves a margin on every side, so a stray pixel above or left of the
    // picture is caught too.
    PaintPicture(p, {resource, index}, 8, 8);
    p.end();
    // Grows to the bounding box of the pixels that are no longer white; white parts of a picture
    // are not seen by it.
    QRect touched;
    for (int x = 0; x < 64; ++x)
      for (int y = 0; y < 64; ++y)
        if (image.pixel(x, y) != qRgb(255, 255, 255))
          touched |= QRect(x, y, 1, 1);
    EXPECT_FALSE(touched.isEmpty());
    EXPECT_TRUE(QRect(8, 8, size.cx, size.cy).contains(touched))
        << touched.x() << "," << touched.y() << " " << touched.width() << "x" << touched.height();
  }
}

TEST_F(ControlKitQtDrawList, FontTableMapsTheWindowsFaces) {
  struct Case {
    const char *face;
    QFont::StyleHint hint;
    bool fixed;
  };
  const Case cases[] = {{"MS Sans Serif", QFont::SansSerif, false},
                        {"ms sans serif", QFont::SansSerif, false},
                        {"Small Fonts", QFont::SansSerif, false},
                        {"Fixedsys", QFont::Monospace, true},
                        {"Arial", QFont::Helvetica, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.face);
    ASSERT_NE(FindFontFace(c.face), nullptr);
    QFont font = TableFont({c.face, 13, true, false}, QApplication::font());
    EXPECT_EQ(font.styleHint(), c.hint);
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());
    if (c.fixed) {
      // QFontInfo describes the font Qt really picked, so this depends on a fixed-pitch font being
      // installed.
      EXPECT_TRUE(QFontInfo(font).fixedPitch());
    }
  }
  // A raster face keeps a readable size; an unknown face is a family name.
  EXPECT_EQ(TableFont({"Small Fonts", 4}, QApplication::font()).pixelSize(), 6);
  EXPECT_EQ(FindFontFace("Tahoma"), nullptr);
  // Height 0 asks for no size, so just the family is checked.
  EXPECT_EQ(TableFont({"Tahoma", 0}, QApplication::font()).families().value(0), QStringLiteral("Tahoma"));
}

} // namespace
} // namespace plat
