/*
 * Runs the quote panels and the combos page on real Qt widgets and checks what gets painted,
 * clicked and shown. The fixture installs a Qt loop and a window host and supplies a fake
 * securities list. Two tests put a panel on a one-control dialog of their own, and the third opens
 * the gallery's page by name. Posted messages and paints are handled only while Qt processes
 * events, so each test calls Settle before it checks a result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>

#include "app/ui/controls/QuoteInfo.h"
#include "app/ui/controls/testing/FakeControlKitView.h"
#include "libdov/settings/IniSettings.h"
#include "platform/qt/DrawListWidget.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tools/window-gallery/Gallery.h"

namespace qel {
namespace {

enum { kQuoteLineId = 1826 };

// A single control fills the dialog, so the tests can find the panel's widget by one id.
const plat::DialogTemplate &QuoteLineTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9134;
    t.caption = "Quote line";
    t.cx = 400;
    t.cy = 20;
    t.controls = {plat::Ctl(kQuoteLineId, plat::ControlKind::kStatic, "", 0, 0, 400, 14)};
    return t;
  }();
  return tmpl;
}

class ControlKitQtQuotes : public ::testing::Test {
protected:
  // The body runs after the members are built, so the loop it installs already exists. The
  // destructor removes the loop before the members go, which keeps the global pointer from
  // outliving it.
  ControlKitQtQuotes() {
    plat::SetLoop(&loop);
    view.securities = &securities;
  }
  ~ControlKitQtQuotes() override { plat::SetLoop(nullptr); }
  // Handling one event can post another, such as a message that leads to a repaint, so the queue
  // gets several passes.
  static void Settle() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }

  testkit::StationEnv env;
  plat::QtLoop loop;
  // Takes the loop's address and therefore has to stay declared after it; members are destroyed in
  // reverse order, so the host goes first.
  plat::QtWindowHost host{&loop};
  FakeSecuritiesOf<QuoteSecurity> securities;
  FakeControlKitView view;
};

TEST_F(ControlKitQtQuotes, AQuoteChangeRepaintsOnlyTheChangedFields) {
  QuoteSecurity &ibm = securities.Add("IBM");
  ibm.last = 142.57;
  ibm.close = 141.80;
  ibm.bid = 142.55;
  ibm.ask = 142.58;
  ibm.volume = 3456700;
  auto *dialog = new plat::CDialogModel(host.services(), QuoteLineTemplate());
  dialog->SetAutoDelete(true);
  ASSERT_TRUE(dialog->Create(0));
  dialog->ShowWindow(plat::kSwShowNormal);
  CQuoteInfoBlotter panel(&view);
  panel.Attach(dialog->Surface(), kQuoteLineId, &host.services());
  panel.SetSymbol("IBM", true);
  Settle();
  auto *surface = dynamic_cast<plat::QtSurface *>(&dialog->Surface());
  ASSERT_NE(surface, nullptr);
  plat::DrawListWidget *painter = plat::DrawListWidget::For(surface->Widget(kQuoteLineId), false);
  ASSERT_NE(painter, nullptr);
  EXPECT_GE(painter->paints(), 1);
  // Forgets the first full paint, so that the checks below see only what the quote change causes.
  painter->ResetPainted();

  ibm.bid = 142.56; // the same width: the bid's value alone
  // Changing the field tells the panel nothing by itself; the message makes it read the quote
  // again.
  loop.PostMessage(panel.QuoteWindow(), kMsgSecurityChanged, 0, 0);
  Settle();
  const plat::Rect bid = panel.GetField(4).m_valueRect;
  EXPECT_GE(painter->paints(), 1);
  // The bounding box covers everything painted since the reset, so equality proves that no pixel
  // outside the bid's value was touched.
  EXPECT_EQ(painter->painted().boundingRect(), QRect(bid.left, bid.top, bid.Width(), bid.Height()));
  EXPECT_EQ(painter->list().Find(9)->text, "142.56");

  painter->ResetPainted();
  loop.PostMessage(panel.QuoteWindow(), kMsgSecurityChanged, 0, 0); // nothing moved
  Settle();
  // The message came with unchanged values, so the panel must compare them with what it shows and
  // not repaint.
  EXPECT_EQ(painter->paints(), 0);

  // The panel lives on the stack and the dialog deletes itself, so the panel lets go before its
  // window is destroyed.
  panel.Detach();
  dialog->DestroyWindow();
}

TEST_F(ControlKitQtQuotes, AClickOnTheTierPictureReachesThePanelAndOpensTheTierPage) {
  QuoteSecurity &otc = securities.Add("ABCD");
  otc.tier = 99; // caveat emptor: the picture with a warning
  dov::WriteIniString("Display", "OtcTierPage", "https://tiers.example/markets");
  plat::RecordingShell shell;
  plat::ShellService *host_shell = &host.services().shell();
  // The recording shell is local to this test, so the host's own one is kept above and put back at
  // the end. Otherwise the host would be left pointing at a dead object.
  host.services().SetShell(&shell);
  auto *dialog = new plat::CDialogModel(host.services(), QuoteLineTemplate());
  dialog->SetAutoDelete(true);
  ASSERT_TRUE(dialog->Create(0));
  dialog->ShowWindow(plat::kSwShowNormal);
  CQuoteInfo panel(&view);
  panel.Attach(*dialog, kQuoteLineId);
  panel.SetSymbol("ABCD");
  Settle();
  auto *surface = dynamic_cast<plat::QtSurface *>(&dialog->Surface());
  ASSERT_NE(surface, nullptr);
  QWidget *control = surface->Widget(kQuoteLineId);
  const plat::Rect tier = panel.GetField(CQuoteInfo::kTierField).m_valueRect;
  // A click is a press followed by a release. The release reports no buttons held, because Qt
  // gives the state after the event.
  const auto click = [&](int x, int y) {
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &release);
    Settle();
  };
  // The miss comes first, while the list of opened pages is still empty, and shows that the
  // picture alone reacts and not the whole panel.
  click(tier.right + 3, tier.top + 1); // beside the picture
  EXPECT_TRUE(shell.opened.empty());
  click((tier.left + tier.right) / 2, (tier.top + tier.bottom) / 2);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"https://tiers.example/markets"}));

  panel.Detach();
  dialog->DestroyWindow();
  host.services().SetShell(host_shell);
}

TEST_F(ControlKitQtQuotes, APointerOverAComboTooNarrowForItsTextShowsTheWholeTextInATip) {
  plat::CDialogModel *page = gallery::Open(*gallery::FindEntry("symbol-combos"), host.services());
  ASSERT_NE(page, nullptr);
  Settle();
  auto *surface = dynamic_cast<plat::QtSurface *>(&page->Surface());
  ASSERT_NE(surface, nullptr);
  QComboBox *wide = nullptr;
  // The page has several combos, so the right one is found by its text. The customer combo lists
  // the same account but has ACCT1 selected, so it does not match.
  for (QComboBox *combo : surface->dialog()->findChildren<QComboBox *>())
    if (combo->currentText() == QStringLiteral("HEDGE-FUND-MASTER-ACCOUNT-07"))
      wide = combo;
  // A Qt combo has a line edit only when it is editable, and the event below needs one as its
  // target.
  ASSERT_TRUE(wide && wide->lineEdit());
  // The move comes to the combo's edit, in the edit's coordinates.
  const QPointF at(4, 4);
  QMouseEvent move(QEvent::MouseMove, at, wide->lineEdit()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(wide->lineEdit(), &move);
  Settle();
  EXPECT_EQ(QToolTip::text(), QStringLiteral("HEDGE-FUND-MASTER-ACCOUNT-07"));
  page->DestroyWindow();
}

} // namespace
} // namespace qel
