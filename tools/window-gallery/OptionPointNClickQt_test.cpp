// The option chain window on the Qt host: the host tells the focused box it
// loses the focus while it takes the window down, after the window has let
// its underlying go and emptied its line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "app/trading/windows/OptionPointNClick.h"
#include "libdov/settings/IniSettings.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tests/testkit/StationEnv.h"
#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {
namespace {

class OptionPointNClickQt : public ::testing::Test {
protected:
  OptionPointNClickQt() { plat::SetLoop(&loop); }
  ~OptionPointNClickQt() override { plat::SetLoop(nullptr); }

  testkit::StationEnv env;
  plat::QtLoop loop;
  plat::QtWindowHost host{&loop};
};

// Closed with the focus in its symbol box, the window stays closed: the box
// losing the focus subscribes nothing and writes no line, so the next start
// does not reopen it.
TEST_F(OptionPointNClickQt, AWindowClosedWithTheFocusInItsSymbolBoxStaysClosed) {
  const Entry *entry = FindEntry("option-point-n-click");
  ASSERT_NE(entry, nullptr);
  auto *window = dynamic_cast<COptionPointNClick *>(Open(*entry, host.services()));
  ASSERT_NE(window, nullptr);
  auto *surface = dynamic_cast<plat::QtSurface *>(&window->Surface());
  ASSERT_NE(surface, nullptr);
  ASSERT_NE(dov::GetIniString(COptionPointNClick::kSection, "Gallery", ""), "");
  QWidget *box = surface->Widget(COptionPointNClick::kSymbol);
  QApplication::setActiveWindow(surface->dialog());
  box->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
  window->Close();
  EXPECT_EQ(dov::GetIniString(COptionPointNClick::kSection, "Gallery", "?"), "");
}

} // namespace
} // namespace qel::gallery
