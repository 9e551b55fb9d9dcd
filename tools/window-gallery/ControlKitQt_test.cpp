// The station's controls on the Qt host, as the gallery pages hold them:
// typed keys reach the control's model and never the widget, a stray letter
// lands in the next field, an up-down click steps its buddy.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tests/testkit/StationEnv.h"
#include "tools/window-gallery/ControlKitPages.h"

namespace qel::gallery {
namespace {
namespace kitqt {

void Type(QWidget *w, const QString &text) {
  for (const QChar c : text) {
    const int key = c.isDigit()    ? Qt::Key_0 + c.digitValue()
                    : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                   : 0;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
    QApplication::processEvents(); // a character posted on arrives before the next key
  }
}

class ControlKitQtPages : public ::testing::Test {
protected:
  ControlKitQtPages() { plat::SetLoop(&loop); }
  ~ControlKitQtPages() override {
    if (page && page->HasSurface())
      page->DestroyWindow();
    plat::SetLoop(nullptr);
  }
  plat::QtSurface *OpenPage(const char *name) {
    const Entry *entry = FindEntry(name);
    page = entry ? Open(*entry, host.services()) : nullptr;
    return page ? dynamic_cast<plat::QtSurface *>(&page->Surface()) : nullptr;
  }

  testkit::StationEnv env;
  plat::QtLoop loop;
  plat::QtWindowHost host{&loop};
  plat::CDialogModel *page = nullptr;
};

TEST_F(ControlKitQtPages, ALetterTypedIntoAQuantityEditLandsInTheNextField) {
  plat::QtSurface *surface = OpenPage("price-spin");
  ASSERT_NE(surface, nullptr);
  auto *quantity = qobject_cast<QLineEdit *>(surface->Widget(kPageQuantity));
  auto *symbol = qobject_cast<QComboBox *>(surface->Widget(kPageSymbol));
  ASSERT_TRUE(quantity && symbol);
  ASSERT_EQ(quantity->text(), QStringLiteral("2,500"));
  surface->SetSel(kPageQuantity, -1, -1);
  Type(quantity, QStringLiteral("5"));
  EXPECT_EQ(quantity->text(), QStringLiteral("25,005")); // regrouped by the model, typed by nobody else
  EXPECT_EQ(surface->GetCaret(kPageQuantity), 6);
  Type(quantity, QStringLiteral("ib"));
  EXPECT_EQ(quantity->text(), QStringLiteral("25,005"));
  EXPECT_EQ(surface->GetFocus(), kPageSymbol);
  EXPECT_EQ(symbol->currentText(), QStringLiteral("IB")); // upper-cased by the combo's style
}

// A press on the menu button drops menu 132 below it, at its lower-left
// corner; the entry picked reaches the window, a dismissed menu gives 0.
TEST_F(ControlKitQtPages, AMenuButtonPressDropsThePriceSourcesBelowIt) {
  plat::QtSurface *surface = OpenPage("menu-button");
  ASSERT_NE(surface, nullptr);
  auto *button = qobject_cast<QAbstractButton *>(surface->Widget(kPageMenuButton));
  ASSERT_NE(button, nullptr);
  const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
  QStringList entries;
  QPoint shownAt;
  const auto pick = [&](const QString &entry) {
    QTimer::singleShot(0, [&, entry] {
      auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
      if (!menu)
        return;
      shownAt = menu->pos();
      entries.clear();
      for (QAction *action : menu->actions())
        entries << action->text();
      for (QAction *action : menu->actions())
        if (action->text() == entry) {
          // As the user picks: the entry highlighted, then Enter.
          menu->setActiveAction(action);
          QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
          QApplication::sendEvent(menu, &enter);
          return;
        }
      menu->close();
    });
  };
  pick(QStringLiteral("From Ask Prices"));
  button->click();
  EXPECT_EQ(entries, (QStringList{"From Bid Prices", "From Ask Prices", "From Last Prices",
                                  "From Prev Day's Close Prices", "From Midpoint"}));
  EXPECT_EQ(shownAt, corner);
  EXPECT_EQ(surface->GetText(kPageMenuChoice), "20093");
  pick(QString()); // closed without a pick
  button->click();
  EXPECT_EQ(surface->GetText(kPageMenuChoice), "0");
}

TEST_F(ControlKitQtPages, AnUpDownClickStepsItsBuddy) {
  plat::QtSurface *surface = OpenPage("price-spin");
  ASSERT_NE(surface, nullptr);
  const auto arrow = [&](int spin, const char *name) {
    return surface->Widget(spin)->findChild<QToolButton *>(QString::fromLatin1(name));
  };
  ASSERT_TRUE(arrow(kPagePriceSpin, "up") && arrow(kPageQuantitySpin, "down"));
  arrow(kPagePriceSpin, "up")->click();
  EXPECT_EQ(surface->GetText(kPagePrice), "12.51 STP");
  arrow(kPageQuantitySpin, "down")->click();
  arrow(kPageQuantitySpin, "down")->click();
  EXPECT_EQ(surface->GetText(kPageQuantity), "2,300");
  EXPECT_EQ(surface->GetFocus(), kPageQuantity);
}

} // namespace kitqt
} // namespace
} // namespace qel::gallery
