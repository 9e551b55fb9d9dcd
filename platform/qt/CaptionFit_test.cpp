/*
 * Tests caption fitting on real Qt widgets, first on hand-placed boxes and then through a dialog
 * that the window host lays out. Both tests collect the cut captions, let the controls be widened
 * and expect an empty list afterwards. The first calls WidenToCaption itself; the second expects
 * ShowWindow to have done it. No width is written down as an expected number, so the results do
 * not hang on one exact font.
 */
#include "platform/qt/CaptionFit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include "platform/qt/ListSourceModel.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {
namespace {

// Qt allows one application object per process, so an existing one is reused. The arguments are
// static because QApplication keeps references to them for its whole life.
QApplication &CaptionFitApp() {
  if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
    return *app;
  static int argc = 1;
  static char name[] = "caption-fit-test";
  static char *argv[] = {name, nullptr};
  static auto *app = new QApplication(argc, argv);
  return *app;
}

// Flattens each entry to "class text" for comparing, and checks on the way that every reported
// need really exceeds its room.
std::vector<std::string> CutTexts(const std::vector<CutCaption> &cut) {
  std::vector<std::string> out;
  for (const CutCaption &c : cut) {
    out.push_back(c.kind + " " + c.text);
    EXPECT_GT(c.need, c.room) << c.text;
  }
  return out;
}

// One titled column and one without a title, to cover both answers of HeaderSectionNeed.
class FitColumns : public ListSource {
public:
  int RowCount() const override { return 1; }
  const std::vector<ListColumn> &Columns() const override { return columns; }
  std::string CellText(int, int) const override { return "x"; }
  std::vector<ListColumn> columns = {{"Status", 4, ColumnAlign::kLeft, false}, {"", 4, ColumnAlign::kLeft, false}};
};

// Planted boxes too small for their captions, beside ones that fit: the
// check names exactly the cut ones, a hidden control not among them.
TEST(CaptionFit, TheCheckNamesEveryCaptionItsBoxCuts) {
  CaptionFitApp();
  FitColumns rows; // outlives the list's model
  QWidget window;
  window.resize(600, 400);
  // The boxes may overlap, since the check reads sizes and never looks at painted pixels.
  const auto place = [](QWidget *w, int x, int width) { w->setGeometry(x, 10, width, 24); };
  place(new QLabel("Customer P/L", &window), 0, 20);
  place(new QLabel("Customer P/L", &window), 0, 300);
  place(new QPushButton("&Send", &window), 0, 24);
  place(new QPushButton("&Send", &window), 0, 200);
  place(new QRadioButton("Principal", &window), 0, 40);
  place(new QRadioButton("Principal", &window), 0, 300);
  place(new QCheckBox("Agree", &window), 0, 30);
  auto *hidden = new QLabel("Hidden text", &window);
  place(hidden, 0, 5);
  // Its box of 5 pixels would be reported if the hidden state were ignored.
  hidden->hide();
  auto *wrapped = new QLabel("A long note that wraps", &window);
  // Wrapped text has no one-line width, so this label is passed over, and WidenToCaption answers
  // true without touching it.
  wrapped->setWordWrap(true);
  place(wrapped, 0, 300);
  auto *table = new QTableView(&window);
  table->setGeometry(0, 50, 400, 200);
  table->setModel(new ListSourceModel(rows, table));
  table->horizontalHeader()->resizeSection(0, 10);
  // Very narrow as well, but an empty title needs 0 pixels, so this section must not appear in the
  // result.
  table->horizontalHeader()->resizeSection(1, 5);
  // The comparison depends on order: children come in the order they were created, and the header,
  // nested in the table, comes last. The button's text keeps its '&' here, although the measuring
  // leaves it out.
  EXPECT_EQ(CutTexts(FindCutCaptions(window)),
            (std::vector<std::string>{"QLabel Customer P/L", "QPushButton &Send", "QRadioButton Principal",
                                      "QCheckBox Agree", "QHeaderView Status"}));
  // Given what they lack, the cut controls fit.
  for (QWidget *w : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (w != hidden)
      EXPECT_TRUE(WidenToCaption(*w));
  // WidenToCaption does not resize header sections, so the test does. Room equal to need counts as
  // fitting.
  table->horizontalHeader()->resizeSection(0, HeaderSectionNeed(*table->horizontalHeader(), 0));
  EXPECT_EQ(CutTexts(FindCutCaptions(window)), std::vector<std::string>{});
}

enum { kFitPl = 1001, kFitSend = 1002, kFitPrincipal = 1003, kFitList = 1004, kFitRight = 1005 };

const DialogTemplate &NarrowTemplate() {
  static const DialogTemplate tmpl = [] {
    DialogTemplate t;
    t.id = 902;
    t.caption = "Narrow";
    t.cx = 220;
    t.cy = 140;
    t.controls = {
        Ctl(kFitPl, ControlKind::kStatic, "Customer P/L", 5, 5, 20, 8),
        Ctl(kFitRight, ControlKind::kStatic, "Unrealized:", 60, 5, 12, 8, kCsRight),
        Ctl(kFitSend, ControlKind::kButton, "Send", 5, 20, 14, 14),
        Ctl(kFitPrincipal, ControlKind::kRadio, "Principal", 5, 40, 16, 10),
        Ctl(kFitList, ControlKind::kListView, "", 5, 60, 200, 70),
    };
    return t;
  }();
  return tmpl;
}

class NarrowDialog : public CDialogModel {
public:
  explicit NarrowDialog(WindowServices &services) : CDialogModel(services, NarrowTemplate()) {}
  // The list is attached by pointer, so the rows are a member and last as long as the dialog
  // object.
  FitColumns rows;

protected:
  bool OnInitDialog() override {
    // The window gives the button a font of its own: that is the one measured.
    Surface().SetFont(kFitSend, FontSpec{.face = "", .height = 16, .bold = true});
    Surface().AttachList(kFitList, &rows);
    return true;
  }
};

// The host lays a window out from its table, then, before it is first
// seen, widens each control whose caption the font it got would cut.
TEST(CaptionFit, TheHostWidensACutCaptionWithTheFontTheControlGot) {
  CaptionFitApp();
  QtLoop loop;
  SetLoop(&loop);
  {
    // The inner scope ends the dialog first, then the host, and only after that is the loop unset.
    QtWindowHost host{&loop};
    NarrowDialog dialog(host.services());
    ASSERT_TRUE(dialog.Create());
    auto *surface = dynamic_cast<QtSurface *>(&dialog.Surface());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(CutTexts(FindCutCaptions(*surface->dialog())).size(), 4u) << "cut as the table draws them";
    // A copy taken before showing, to compare with the geometry after the host has widened the
    // label.
    const QRect right = surface->Widget(kFitRight)->geometry();
    dialog.ShowWindow(kSwShowNormal);
    EXPECT_EQ(CutTexts(FindCutCaptions(*surface->dialog())), std::vector<std::string>{});
    // A right-aligned label keeps its right edge.
    EXPECT_EQ(surface->Widget(kFitRight)->geometry().right(), right.right());
    // The left edge must have moved, or an unchanged label would pass the check of the right edge
    // too.
    EXPECT_LT(surface->Widget(kFitRight)->geometry().left(), right.left());
    dialog.DestroyWindow();
  }
  SetLoop(nullptr);
}

} // namespace
} // namespace plat
