#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "app/ui/controls/QuoteInfo.h"
#include "app/ui/controls/testing/FakeControlKitView.h"
#include "platform/qt/DrawListWidget.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

enum { kQuoteLineId = 1826 };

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
  ControlKitQtQuotes() {
    plat::SetLoop(&loop);
    view.securities = &securities;
  }
  ~ControlKitQtQuotes() override { plat::SetLoop(nullptr); }
  static void Settle() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }

  testkit::StationEnv env;
  plat::QtLoop loop;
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
  painter->ResetPainted();

  ibm.bid = 142.56; // the same width: the bid's value alone
  loop.PostMessage(panel.QuoteWindow(), kMsgSecurityChanged, 0, 0);
  Settle();
  const plat::Rect bid = panel.GetField(4).m_valueRect;
  EXPECT_GE(painter->paints(), 1);
  EXPECT_EQ(painter->painted().boundingRect(), QRect(bid.left, bid.top, bid.Width(), bid.Height()));
  EXPECT_EQ(painter->list().Find(9)->text, "142.56");

  painter->ResetPainted();
  loop.PostMessage(panel.QuoteWindow(), kMsgSecurityChanged, 0, 0); // nothing moved
  Settle();
  EXPECT_EQ(painter->paints(), 0);

  panel.Detach();
  dialog->DestroyWindow();
}

} // namespace
} // namespace qel
