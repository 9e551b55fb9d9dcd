// The "Print to ACT" dialog on a fake surface: its start from the pasted
// order, the clearing and send-time handlers, the OK checks, and the
// window's "ACT Config" run.
#include "app/trading/windows/PrintToACT.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/trading/windows/MessageBox.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Stands in for the station with a fixed New York time and a switch for the document, so a test's
// result does not depend on the real clock.
class PrintToActTestView : public PrintToActView {
public:
  bool DocumentReachable() override { return reachable; }
  // One-digit parts on purpose: 9, 5 and 7 must come out padded as "090507".
  plat::SystemTime NewYorkNow() override {
    plat::SystemTime now{};
    now.wHour = 9;
    now.wMinute = 5;
    now.wSecond = 7;
    return now;
  }
  bool reachable = true;
};

// Each test gets fresh fakes. A dialog is built on fakes.services and the view, so it must be a
// local of the test and end before the fixture does.
class PrintToActTest : public ::testing::Test {
protected:
  PrintToActTest() { fakes.services.SetLoop(&loop); }

  // The quantities leave 500 - 200 - 100 = 200 shares open, the number the other tests expect in
  // the dialog.
  static StockPncPastedOrder Order(bool buy) {
    StockPncPastedOrder order;
    order.key = "K1";
    order.account = "ACC1";
    order.sideText = buy ? "BUY" : "SL";
    order.buy = buy;
    order.quantity = 500;
    order.executed = 200;
    order.cancelled = 100;
    order.symbol = "IBM";
    order.priceText = "25.5";
    return order;
  }
  // Runs the dialog with the script; the result of the run.
  int Run(CPrintToACT &dialog, std::function<void(plat::FakeSurface &)> script) {
    // The script is captured by value, so the queued copy outlives this call's parameter. It has
    // to be queued before DoModal, which plays it while the dialog is up.
    fakes.dialogs.QueueScript([script](plat::FakeSurface &s, plat::CDialogModel &) { script(s); });
    return dialog.DoModal();
  }
  // Reads the constructor's own error box, which stays open without waiting. Refusals at OK are
  // found in fakes.prompt instead. An empty result means that no such box is open.
  std::string ErrBoxText() {
    plat::FakeSurface *box = fakes.dialogs.OpenSurface(CMessageBox::kIdd);
    return box ? box->GetTitle() + ": " + box->GetText(CMessageBox::kText) : std::string();
  }

  testkit::StationEnv env;
  // Takes its clock from env, so env must stay declared above it; members are built in the order
  // of declaration.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  PrintToActTestView view;
};

TEST_F(PrintToActTest, OpensOnTheOrdersLeavesWithTheDefaults) {
  CPrintToACT dialog(fakes.services, view, Order(true));
  EXPECT_EQ(ErrBoxText(), "");
  Run(dialog, [](plat::FakeSurface &s) {
    // The put-out shows the principal's side, the opposite of the customer's: a buy gives "SLD",
    // and the sell further down gives "BOT".
    EXPECT_EQ(s.GetText(CPrintToACT::kSide), "SLD");
    EXPECT_EQ(s.GetText(CPrintToACT::kQuantity), "200");
    EXPECT_EQ(s.GetText(CPrintToACT::kSymbol), "IBM");
    // The order's "25.5" is shown with at least two decimals.
    EXPECT_EQ(s.GetText(CPrintToACT::kPrice), "25.50");
    EXPECT_EQ(s.GetCheck(CPrintToACT::kExecutingParty), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(CPrintToACT::kNeither), plat::kBstChecked);
    EXPECT_EQ(s.GetText(CPrintToACT::kOurCapacity), "Principal");
    EXPECT_EQ(s.GetText(CPrintToACT::kContraCapacity), "None");
    EXPECT_EQ(s.GetCount(CPrintToACT::kL2), 9);
    EXPECT_EQ(s.GetCount(CPrintToACT::kRelatedMarketCenter), 21);
    // Send time in use: the trade time is empty and locked.
    EXPECT_EQ(s.GetCheck(CPrintToACT::kUseSendTime), plat::kBstChecked);
    EXPECT_FALSE(s.IsEnabled(CPrintToACT::kTradeTime));
    EXPECT_TRUE(s.IsEnabled(CPrintToACT::kClear));
  });

  CPrintToACT sell(fakes.services, view, Order(false));
  EXPECT_EQ(sell.m_values.side, "BOT");
}

TEST_F(PrintToActTest, NothingLeftOrNoDocumentKeepsTheDefaultsAndSaysWhy) {
  StockPncPastedOrder filled = Order(true);
  // 400 executed and 100 cancelled use up all 500, so the leaves are 0 and the constructor stops
  // before it fills the values.
  filled.executed = 400;
  CPrintToACT noLeaves(fakes.services, view, filled);
  EXPECT_EQ(ErrBoxText(), "No Leaves: Order quantity already filled or canceled");
  EXPECT_EQ(noLeaves.m_values.quantity, 0);
  EXPECT_EQ(noLeaves.m_values.side, "");

  // This order still has 200 open, so the box can come from the unreachable document alone.
  view.reachable = false;
  CPrintToACT noDocument(fakes.services, view, Order(true));
  EXPECT_EQ(ErrBoxText(), "Document not found: Could not get active document");
  EXPECT_EQ(noDocument.m_values.symbol, "");
}

TEST_F(PrintToActTest, AguLocksClearAndTheOthersFreeIt) {
  CPrintToACT dialog(fakes.services, view, Order(true));
  Run(dialog, [](plat::FakeSurface &s) {
    s.Click(CPrintToACT::kAgu);
    EXPECT_EQ(s.GetCheck(CPrintToACT::kClear), plat::kBstChecked);
    EXPECT_FALSE(s.IsEnabled(CPrintToACT::kClear));
    // AGU is clicked again in each pass so that Clear is locked before the other choice is tried.
    // Freeing it leaves its check in place.
    for (const int other : {CPrintToACT::kNeither, CPrintToACT::kQsr}) {
      s.Click(CPrintToACT::kAgu);
      s.Click(other);
      EXPECT_TRUE(s.IsEnabled(CPrintToACT::kClear)) << other;
      EXPECT_EQ(s.GetCheck(CPrintToACT::kClear), plat::kBstChecked) << other;
    }
  });
}

TEST_F(PrintToActTest, SendTimeOffShowsTheStoredTimeOrNewYorksNow) {
  CPrintToACT dialog(fakes.services, view, Order(true));
  Run(dialog, [](plat::FakeSurface &s) {
    // Send time is on by default, so this click turns it off. No time is stored yet, and the
    // view's New York time fills the field.
    s.Click(CPrintToACT::kUseSendTime);
    EXPECT_TRUE(s.IsEnabled(CPrintToACT::kTradeTime));
    EXPECT_EQ(s.GetText(CPrintToACT::kTradeTime), "090507");
  });
  // The values belong to the dialog object and last between runs, so a second run can start from a
  // stored time, which wins over the current one.
  dialog.m_values.useSendTime = 0;
  dialog.m_values.tradeTime = "101112";
  Run(dialog, [](plat::FakeSurface &s) {
    EXPECT_EQ(s.GetText(CPrintToACT::kTradeTime), "101112");
    s.Click(CPrintToACT::kUseSendTime);
    EXPECT_EQ(s.GetText(CPrintToACT::kTradeTime), "");
    EXPECT_FALSE(s.IsEnabled(CPrintToACT::kTradeTime));
  });
}

// Each case types one entry into a fresh dialog and presses OK. A refusal must show its text, put
// the focus on the field and leave the values as they were.
TEST_F(PrintToActTest, OkChecksKeepTheDialogOpenOnTheField) {
  struct Case {
    const char *name;
    std::function<void(plat::FakeSurface &)> typed;
    std::string box; // empty: OK closes
    int focus;
  };
  // The long quantity does not fit a signed 32-bit integer, whose largest value is 2147483647, and
  // gets the same answer as text that is no integer. The empty contra passes while Clear is
  // unchecked, but the first case shows that Clear makes it required.
  const Case cases[] = {
      {"clear without contra", [](plat::FakeSurface &s) { s.Click(CPrintToACT::kClear); },
       "Contra must be 4 characters long", CPrintToACT::kContra},
      {"three-letter contra", [](plat::FakeSurface &s) { s.Type(CPrintToACT::kContra, "ABC"); },
       "Contra must be 4 characters long", CPrintToACT::kContra},
      {"empty contra unchecked", [](plat::FakeSurface &) {}, "", 0},
      {"give up of five", [](plat::FakeSurface &s) { s.Type(CPrintToACT::kGiveUp, "ABCDE"); },
       "Give up must be 4 characters long", CPrintToACT::kGiveUp},
      {"five-digit trade time",
       [](plat::FakeSurface &s) {
         // The trade time is locked while send time is on, so it is freed before typing. "09300"
         // is one digit short of HHMMSS.
         s.Click(CPrintToACT::kUseSendTime);
         s.Type(CPrintToACT::kTradeTime, "09300");
       },
       "Trade Time format is HHMMSS in EST", CPrintToACT::kTradeTime},
      {"quantity past an order's", [](plat::FakeSurface &s) { s.Type(CPrintToACT::kQuantity, "99999999999"); },
       "Please enter an integer.", CPrintToACT::kQuantity},
      {"negative price", [](plat::FakeSurface &s) { s.Type(CPrintToACT::kPrice, "-1"); }, "Please enter a number.",
       CPrintToACT::kPrice},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    CPrintToACT dialog(fakes.services, view, Order(true));
    // Starts as true so that a refusal case fails if its script does not run.
    bool closed = true;
    int focus = 0;
    const int result = Run(dialog, [&](plat::FakeSurface &s) {
      s.Type(CPrintToACT::kContra, "");
      c.typed(s);
      s.Click(plat::kIdOk);
      // Taken before the Cancel below, which ends the dialog too and would hide whether OK had
      // closed it.
      closed = s.modal_ended();
      focus = s.GetFocus();
      if (!closed)
        s.Click(plat::kIdCancel);
    });
    if (c.box.empty()) {
      EXPECT_EQ(result, plat::kIdOk);
      EXPECT_TRUE(fakes.prompt.shown().empty());
      continue;
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(result, plat::kIdCancel);
    EXPECT_EQ(fakes.prompt.last().text, c.box);
    EXPECT_EQ(focus, c.focus);
    // The refused OK changed nothing the window reads.
    EXPECT_EQ(dialog.m_values.quantity, 200);
    EXPECT_EQ(dialog.m_values.contra, "");
    // In the first case Clear is checked on the screen when OK is refused, so the 0 proves that
    // the control's state did not reach the values.
    EXPECT_EQ(dialog.m_values.clear, 0);
  }
}

TEST_F(PrintToActTest, ActConfigCarriesTheTicketThroughTheDialog) {
  CPrintToACT dialog(fakes.services, view, Order(true));
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CPrintToACT::kQuantity), "300");
    EXPECT_EQ(s.GetText(CPrintToACT::kPrice), "25.75");
    s.Type(CPrintToACT::kQuantity, "250");
    s.Type(CPrintToACT::kPrice, "25.8");
    s.Click(plat::kIdOk);
  });
  // The ticket's "300.9" enters the dialog as 300, cut and not rounded, and the typed 25.8 returns
  // as "25.80".
  EXPECT_EQ(RunActConfig(&dialog, "25.75", "300.9"), (ActConfigTicket{250, "25.80"}));

  // Cancel leaves the ticket alone; no dialog does nothing.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  EXPECT_EQ(RunActConfig(&dialog, "26", "100"), std::nullopt);
  EXPECT_EQ(RunActConfig(nullptr, "26", "100"), std::nullopt);
  // Two runs for three calls: without a dialog the function returns before anything is run.
  EXPECT_EQ(fakes.dialogs.runs().size(), 2u);
}

} // namespace
} // namespace qel
