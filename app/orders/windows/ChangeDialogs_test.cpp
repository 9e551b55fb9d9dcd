/*
 * Checks the change dialogs at two levels: tables of inputs run straight through the rule
 * functions, then the dialogs themselves opened on a fake window surface. A dialog test builds the
 * order's facts, queues a script, and calls DoModal, during which the script types, clicks and
 * reads controls; the results are then read from the dialog's members. The script has to be queued
 * before DoModal and has to end the dialog with OK or Cancel. The fixture's fakes and view outlive
 * a single table row, so rows that look at prompts or recorded calls clear them first.
 */
#include "app/orders/windows/ChangeDialogs.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Answers the details dialog from plain public fields, so a test sets the routes, the quote or the
// parent check before it opens the dialog.
class ChangeDlgTestView : public OrderChangeView {
public:
  std::vector<std::pair<std::string, std::string>> RouteList(bool option) override {
    return option ? optionRoutes : stockRoutes;
  }
  // DEFAULT is settled before the list is searched, because its destination depends on whether the
  // order is a child. The DEFAULT entry in the list therefore does not decide the answer here.
  std::string ResolveDestination(const std::string &route, const std::string &, bool, bool child) override {
    if (route == "DEFAULT")
      return child ? childDefault : "ARCX";
    for (const auto &[name, destination] : stockRoutes)
      if (name == route)
        return destination;
    // A destination names itself.
    return route;
  }
  std::optional<ChangeQuote> QuoteOf(const ChangeOrderFacts &) override { return quote; }
  ParentPriceCheck CheckParentPrice(const ChangeOrderFacts &, const std::string &price,
                                    const std::string &discretion) override {
    // Price and discretion are kept as one text per call, so a single comparison proves both the
    // arguments and the number of calls.
    asked.push_back(price + "|" + discretion);
    return parent;
  }

  // ARCA and DEFAULT share the destination ARCX on purpose: that is what lets the tests tell a
  // change of route name from a change of destination. Ping-A and Spray-B are there to be left out
  // of the dialog's list.
  std::vector<std::pair<std::string, std::string>> stockRoutes{
      {"ARCA", "ARCX"},   {"DEFAULT", "ARCX"},  {"DESK MASTER", "DESKMASTER"},
      {"Ping-A", "PING"}, {"STINGY", "STINGY"}, {"Spray-B", "SPRAY"}};
  std::vector<std::pair<std::string, std::string>> optionRoutes{{"CBOE", "CBOE"}};
  std::string childDefault = "ARCX";
  // The midpoint of this quote is 12.15, so bid, ask and midpoint can be told apart in a stepped
  // price.
  std::optional<ChangeQuote> quote = ChangeQuote{12.10, 12.20};
  ParentPriceCheck parent{true, false, "10"};
  std::vector<std::string> asked;
};

// A half-filled buy whose figures agree: 500 executed plus 500 leaves is the quantity of 1000,
// with nothing cancelled. The customer extra holds a peg to the bid (P-B), a max show of 200
// (M-200) and a discretion of 1 cent for 100 shares (I-1Q100). The expected numbers below are
// worked out from these values.
ChangeOrderFacts WorkingStockOrder() {
  ChangeOrderFacts o;
  o.name = "A7K-BR1-42";
  o.branch = "BR1";
  o.sequence = 42;
  o.symbol = "IBM";
  o.displaySymbol = "IBM";
  o.priceText = "10";
  o.sideText = "Buy";
  o.quantity = 1000;
  o.executed = 500;
  o.leaves = 500;
  o.timeInForce = "DAY";
  o.route = "ARCX";
  o.customerExtra = "P-B M-200 I-1Q100";
  return o;
}

class ChangeDialogsTest : public ::testing::Test {
protected:
  // The body runs after all members are built, so the loop exists by the time the services are
  // given its address.
  ChangeDialogsTest() { fakes.services.SetLoop(&loop); }

  // Declaration order matters: the loop is built from env.clock, and the fakes, which are given
  // the loop, are destroyed before it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ChangeDlgTestView view;
};

TEST(ChangeDialogRulesTest, RelatedOrderItemReplacesTheOldOneAndNeverPassesTheLimit) {
  struct Case {
    const char *name;
    std::string extra;
    std::string related;
    std::optional<std::string> expected;
  };
  const std::string nearlyFull(90, 'X');
  // The new item goes to the end, even when the old one stood in the middle. The limit is judged
  // on the finished text: 90 characters plus " R-AB" make exactly 95 and pass, while "ABC" makes
  // 96 and gives nullopt. In the last row the old extra is 103 characters long, but dropping its
  // item first leaves 66.
  const Case cases[] = {
      {"the item in the middle", "P-B R-XYZ-3 I-1Q100", "ABC-12", "P-B I-1Q100 R-ABC-12"},
      {"no item yet", "P-B I-1Q100", "ABC-12", "P-B I-1Q100 R-ABC-12"},
      {"an empty extra", "", "ABC-12", "R-ABC-12"},
      {"the only item, blanks around", "  R-OLD-1  ", "NEW-2", "R-NEW-2"},
      {"another item ending in R- stays", "PR-1 XR-2", "N-3", "PR-1 XR-2 R-N-3"},
      {"exactly at the limit", std::string(90, 'X'), "AB", nearlyFull + " R-AB"},
      {"one past the limit", std::string(90, 'X'), "ABC", std::nullopt},
      {"a long old item makes room", std::string(60, 'X') + " R-" + std::string(40, 'Y'), "Z-1",
       std::string(60, 'X') + " R-Z-1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithRelatedOrderItem(c.extra, c.related), c.expected);
  }
}

TEST(ChangeDialogRulesTest, PegAndDiscretionItemsReadAndRebuild) {
  struct PegCase {
    std::string item;
    char base;
    bool up;
    bool down;
    std::string cents;
  };
  // An offset without a minus counts as up, and without any offset neither direction is set. The
  // offset is read even when the base letter is unknown, as "X5" shows.
  const PegCase pegs[] = {
      {"", 0, false, false, ""},      {"B", 'B', false, false, ""}, {"A3", 'A', true, false, "3"},
      {"M-2", 'M', false, true, "2"}, {"X5", 0, true, false, "5"},
  };
  for (const PegCase &c : pegs) {
    SCOPED_TRACE(c.item);
    const PegChoice peg = ReadPegItem(c.item);
    EXPECT_EQ(peg.base, c.base);
    EXPECT_EQ(peg.up, c.up);
    EXPECT_EQ(peg.down, c.down);
    EXPECT_EQ(peg.cents, c.cents);
  }
  EXPECT_EQ(BuildPegItem('A', false, 3), "A3");
  EXPECT_EQ(BuildPegItem('M', true, 2), "M-2");
  // With no cents there is nothing to go down by, so the minus is dropped as well.
  EXPECT_EQ(BuildPegItem('B', true, 0), "B");
  EXPECT_EQ(BuildPegItem(0, true, 4), "");

  EXPECT_EQ(SplitDiscretionItem("1Q100"), std::make_pair(std::string("1"), std::string("100")));
  // Without a 'Q' the whole text is the cents and the quantity stays empty.
  EXPECT_EQ(SplitDiscretionItem("0.5"), std::make_pair(std::string("0.5"), std::string()));
  EXPECT_EQ(BuildDiscretionItem(1, 100), "1Q100");
  // A whole number is written without decimals and a fraction with two, so an item read as "0.5"
  // is not rebuilt letter for letter.
  EXPECT_EQ(BuildDiscretionItem(0.5, 0), "0.50Q0");
  EXPECT_EQ(BuildDiscretionItem(0, 100), "");
}

TEST(ChangeDialogRulesTest, QuantityRulesAndPriceStepping) {
  ChangeOrderFacts o = WorkingStockOrder();
  // Giving up 200 of the 500 leaves takes 200 off the quantity of 1000. The reverse rule below
  // gets back to 300 from 800.
  EXPECT_EQ(NewQuantityFromLeaves(300, o), 800);
  EXPECT_EQ(NewQuantityFromLeaves(0, ChangeOrderFacts{.quantity = 100, .leaves = 500}), 0);
  EXPECT_EQ(LeavesFromNewQuantity(800, o), 300);
  // 400 is less than the 500 already executed, so the leaves would be -100 and come out as 0.
  EXPECT_EQ(LeavesFromNewQuantity(400, o), 0);
  // The fraction is cut off, not rounded: 300.9 is 300.
  EXPECT_EQ(ReadEditCount("300.9"), 300);
  EXPECT_EQ(ReadEditCount(" 12 "), 12);
  EXPECT_EQ(ReadEditCount("-5"), std::nullopt);
  EXPECT_EQ(ReadEditCount("1e3"), std::nullopt);
  // The result type could hold this number, but it is beyond a 32-bit quantity and is refused like
  // a text that is no count.
  EXPECT_EQ(ReadEditCount("99999999999"), std::nullopt);

  struct Case {
    std::string text;
    bool up;
    std::string side;
    std::string expected;
  };
  const ChangeQuote quote{12.10, 12.20};
  // A market or peg price becomes the quote itself, with no 0.01 added: a buy's MKT gives 12.20
  // and not 12.21. The last two rows show the floor at 0 and the suffixes put into their fixed
  // order, OB before WOW, whatever order they were typed in.
  const Case cases[] = {
      {"MKT", true, "Buy", "12.20"}, {"MKT", false, "Sell", "12.10"},
      {"PEG", true, "X", "12.15"},   {"10 STP CLO", true, "Buy", "10.01 STP CLO"},
      {"0", false, "Buy", "0.00"},   {"10.5 WOW OB", false, "Buy", "10.49 OB WOW"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StepChangePriceText(c.text, c.up, c.side, quote), c.expected);
  }
}

TEST_F(ChangeDialogsTest, ChangeQuantityFollowsTheLeavesOnlyForAParent) {
  struct Case {
    const char *name;
    bool parent;
    int cancelled;
    std::string newQuantityAfter;
    bool newQuantityEnabled;
  };
  // The new quantity follows the leaves for both parents, 1000 - 200 = 800, but cancels lock its
  // edit against typing. An ordinary order keeps showing 1000.
  const Case cases[] = {
      {"an ordinary order", false, 0, "1000", false},
      {"a parent order", true, 0, "800", true},
      {"a parent with cancels", true, 50, "800", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChangeOrderFacts o = WorkingStockOrder();
    o.parent = c.parent;
    o.cancelled = c.cancelled;
    CChangeQuantity dialog(fakes.services, o);
    // The script captures by reference and runs inside DoModal, while the row and the dialog are
    // still alive.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      // The title shows branch and sequence only, without the date code that starts the order's
      // name.
      EXPECT_EQ(s.GetText(CChangeQuantity::kBranchSeq), "BR1-42");
      EXPECT_EQ(s.GetText(CChangeQuantity::kLeaves), "500");
      EXPECT_EQ(s.GetText(CChangeQuantity::kNewQuantity), "1000");
      EXPECT_EQ(s.IsEnabled(CChangeQuantity::kNewQuantity), c.newQuantityEnabled);
      s.SetText(CChangeQuantity::kLeaves, "300");
      // The new quantity is worked out when the leaves edit loses the focus, so the script has to
      // leave it before reading the result.
      s.LeaveFocus(CChangeQuantity::kLeaves);
      EXPECT_EQ(s.GetText(CChangeQuantity::kNewQuantity), c.newQuantityAfter);
      s.Click(plat::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_nNewLeaves, 300);
  }
}

TEST_F(ChangeDialogsTest, ChangeQuantitySpinsStepByKindAndStopAtZero) {
  struct Case {
    const char *name;
    char instrument;
    std::vector<bool> presses; // true: up
    std::string leaves;
  };
  // From 500 leaves, one stock step up gives 600 and two option steps down give 480. The fifth of
  // the six stock steps down reaches 0, and the sixth has to stay there.
  const Case cases[] = {
      {"a stock steps 100", 'S', {true}, "600"},
      {"an option steps 10", 'C', {false, false}, "480"},
      {"never below 0", 'S', {false, false, false, false, false, false}, "0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ChangeOrderFacts o = WorkingStockOrder();
    o.instrument = c.instrument;
    CChangeQuantity dialog(fakes.services, o);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      for (bool up : c.presses)
        s.Spin(CChangeQuantity::kLeavesSpin, up);
      EXPECT_EQ(s.GetText(CChangeQuantity::kLeaves), c.leaves);
      // An ordinary order's new quantity stays as it was.
      EXPECT_EQ(s.GetText(CChangeQuantity::kNewQuantity), "1000");
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  }
}

// Without a focus change the new quantity's own handler has not run when OK arrives, so OK has to
// apply the edit itself: 1200 less 500 executed is 700. Otherwise the old 500 leaves would be
// handed back.
TEST_F(ChangeDialogsTest, ChangeQuantityOkAppliesTheNewQuantityItHasTheFocusOf) {
  ChangeOrderFacts o = WorkingStockOrder();
  o.parent = true;
  CChangeQuantity dialog(fakes.services, o);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.SetFocus(CChangeQuantity::kNewQuantity);
    s.SetText(CChangeQuantity::kNewQuantity, "1200");
    // Enter, so the edit keeps the focus until OK.
    s.PressKey(plat::kVkReturn);
  });
  ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.m_nNewLeaves, 700);
}

TEST_F(ChangeDialogsTest, ChangePriceNormalisesOrRefusesTheTypedPrice) {
  struct Case {
    const char *name;
    std::string typed;
    std::string refusal; // empty: closes with OK
    std::string priceText;
  };
  // A fraction gets its own message, apart from other unreadable text. An accepted price is
  // rewritten: 10.50 loses its trailing zero and keeps its STP.
  const Case cases[] = {
      {"a fraction", "10 1/2", "Please enter a decimal number.  Fractions not allowed.", ""},
      {"a stop", "10.50 STP", "", "10.5 STP"},
      {"market", "MKT", "", "MKT"},
      {"no price", "abc", "Invalid price.", ""},
      {"nothing", "", "Missing Price", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The prompt record belongs to the fixture, so without this the check for an empty record
    // would see boxes from earlier rows.
    fakes.prompt.Clear();
    CChangePrice dialog(fakes.services, WorkingStockOrder());
    dialog.m_strPriceText = "10";
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &d) {
      EXPECT_EQ(s.GetText(CChangePrice::kPrice), "10");
      // The order names no related order, so the edit for it stays hidden and OK leaves
      // m_newRelatedOrder unset.
      EXPECT_FALSE(s.IsVisible(CChangePrice::kRelated));
      s.SetText(CChangePrice::kPrice, c.typed);
      s.Click(plat::kIdOk);
      if (!c.refusal.empty()) {
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(fakes.prompt.last().text, c.refusal);
        // A refusal puts the focus back on the edit at fault and leaves the dialog usable, as the
        // Market button then shows.
        EXPECT_EQ(s.GetFocus(), CChangePrice::kPrice);
        s.Click(CChangePrice::kMarket);
        EXPECT_EQ(s.GetText(CChangePrice::kPrice), "MKT");
        s.Click(plat::kIdCancel);
      }
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(result, c.refusal.empty() ? plat::kIdOk : plat::kIdCancel);
    if (c.refusal.empty()) {
      EXPECT_EQ(dialog.m_strPriceText, c.priceText);
      EXPECT_TRUE(fakes.prompt.shown().empty());
    }
    EXPECT_FALSE(dialog.m_newRelatedOrder);
  }
}

TEST_F(ChangeDialogsTest, ChangePriceEditsTheRelatedOrderItem) {
  struct Case {
    const char *name;
    std::string extra;
    std::string typed;
    std::optional<std::string> related;
    std::string newExtra;
    std::string refusal;
  };
  // Blanks around the typed text are trimmed. An unchanged or an empty edit counts as no change,
  // so emptying it does not remove the reference. "ABCDEFGH" is within the 15 characters of a
  // change request but would make the extra 99 long; "ABCDEFGHIJ-12345" is 16 long and fails the
  // shorter limit. An "x" as refusal means that a box is expected but its wording is not compared.
  const Case cases[] = {
      {"a new reference", "P-B R-XYZ-3 I-1Q100", " ABC-12 ", "ABC-12", "P-B I-1Q100 R-ABC-12", ""},
      {"the same reference", "P-B R-XYZ-3", "XYZ-3", std::nullopt, "", ""},
      {"an empty edit", "P-B R-XYZ-3", "", std::nullopt, "", ""},
      {"too long for the order", std::string(88, 'X') + " R-XYZ-3", "ABCDEFGH", std::nullopt, "",
       "The related order does not fit in the order's customer extra (95 characters).  Nothing was changed."},
      {"too long for a change request", "R-XYZ-3", "ABCDEFGHIJ-12345", std::nullopt, "",
       "The related order may hold at most 15 characters."},
      {"a forged text", "R-XYZ-3", "A\"B", std::nullopt, "", "x"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    ChangeOrderFacts o = WorkingStockOrder();
    o.customerExtra = c.extra;
    o.relatedOrder = "XYZ-3";
    CChangePrice dialog(fakes.services, o);
    dialog.m_strPriceText = "10";
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &d) {
      EXPECT_TRUE(s.IsVisible(CChangePrice::kRelated));
      EXPECT_EQ(s.GetText(CChangePrice::kRelated), "XYZ-3");
      // The price is valid in each row, so a refusal can come only from the related order.
      s.SetText(CChangePrice::kPrice, "10.25");
      s.SetText(CChangePrice::kRelated, c.typed);
      s.Click(plat::kIdOk);
      if (!c.refusal.empty()) {
        EXPECT_FALSE(d.Ended());
        if (c.refusal != "x")
          EXPECT_EQ(fakes.prompt.last().text, c.refusal);
        EXPECT_EQ(s.GetFocus(), CChangePrice::kRelated);
        s.Click(plat::kIdCancel);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.refusal.empty() ? plat::kIdOk : plat::kIdCancel);
    // The related order and the rebuilt extra go together: after a refusal or an unchanged edit,
    // neither is set.
    EXPECT_EQ(dialog.m_newRelatedOrder, c.related);
    EXPECT_EQ(dialog.m_newCustomerExtra, c.newExtra);
  }
}

TEST_F(ChangeDialogsTest, ChangeOrderDetailsOpensOnTheOrdersValues) {
  ChangeOrderFacts o = WorkingStockOrder();
  // Peg and max show items both contain "M-": "P-M-2" is a midpoint peg 2 cents down, and "M-200"
  // is the max show. The checks below prove that they are not mixed up.
  o.customerExtra = "P-M-2 M-200 I-1Q100";
  CChangeOrderDetails dialog(fakes.services, view, o);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    std::vector<std::string> routes;
    for (int i = 0; i < s.GetCount(CChangeOrderDetails::kRoute); ++i)
      routes.push_back(s.GetItemText(CChangeOrderDetails::kRoute, i));
    EXPECT_EQ(routes, (std::vector<std::string>{"ARCA", "DEFAULT", "DESK MASTER", "STINGY"}));
    // The last name whose destination is the order's.
    EXPECT_EQ(s.GetItemText(CChangeOrderDetails::kRoute, s.GetCurSel(CChangeOrderDetails::kRoute)), "DEFAULT");
    EXPECT_EQ(s.GetText(CChangeOrderDetails::kMaxShow), "200");
    EXPECT_EQ(s.GetCheck(CChangeOrderDetails::kPegMid), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(CChangeOrderDetails::kPegDown), plat::kBstChecked);
    EXPECT_EQ(s.GetCheck(CChangeOrderDetails::kPegUp), plat::kBstUnchecked);
    EXPECT_EQ(s.GetText(CChangeOrderDetails::kPegCents), "2");
    EXPECT_EQ(s.GetText(CChangeOrderDetails::kDiscrCents), "1");
    EXPECT_EQ(s.GetText(CChangeOrderDetails::kDiscrQuantity), "100");
    EXPECT_EQ(s.GetText(CChangeOrderDetails::kPrice), "10");
    // The quantity is an amount to add or take away, not a new total, so it opens at 0 with More
    // chosen.
    EXPECT_EQ(s.GetText(CChangeOrderDetails::kQuantity), "0");
    EXPECT_EQ(s.GetCheck(CChangeOrderDetails::kMore), plat::kBstChecked);
    // The toggles: one of a set at most, a second click clears.
    s.Click(CChangeOrderDetails::kPegBid);
    EXPECT_EQ(s.GetCheck(CChangeOrderDetails::kPegMid), plat::kBstUnchecked);
    s.Click(CChangeOrderDetails::kPegBid);
    EXPECT_EQ(s.GetCheck(CChangeOrderDetails::kPegBid), plat::kBstUnchecked);
    // Up and down form a set of their own, apart from the three bases: choosing up clears the down
    // read from the order.
    s.Click(CChangeOrderDetails::kPegUp);
    EXPECT_EQ(s.GetCheck(CChangeOrderDetails::kPegDown), plat::kBstUnchecked);
    // The spin on a market price starts from the ask of a buy.
    s.Click(CChangeOrderDetails::kMarket);
    s.Spin(CChangeOrderDetails::kPriceSpin, true);
    EXPECT_EQ(s.GetText(CChangeOrderDetails::kPrice), "12.20");
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
}

TEST_F(ChangeDialogsTest, ChangeOrderDetailsRefusesOrHandsBackTheChange) {
  struct Case {
    const char *name;
    std::string price;
    std::string quantity;
    bool less;
    std::string route;
    std::string refusal; // empty: OK
    std::string peg;
    int32_t newLeaves;
  };
  // Routes are compared by destination, so moving from DEFAULT to ARCA, both ARCX, is no change.
  // Taking away all 500 leaves is refused, since nothing would be left working; adding 100 gives
  // 600. The peg "B" comes unchanged from the order's extra, and refused rows leave it blank
  // because the results are not read after Cancel.
  const Case cases[] = {
      {"every value as it was", "10", "0", false, "DEFAULT", "No changes made.", "", 0},
      {"the same destination by another name", "10", "0", false, "ARCA", "No changes made.", "", 0},
      {"less by all the leaves", "10", "500", true, "DEFAULT", "Invalid quantity (too low).", "", 0},
      {"no price", "abc", "0", false, "DEFAULT", "Invalid price.", "", 0},
      {"a new price", "10.05", "0", false, "DEFAULT", "", "B", 500},
      {"more shares and a new route", "10", "100", false, "STINGY", "", "B", 600},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    ChangeOrderFacts o = WorkingStockOrder();
    CChangeOrderDetails dialog(fakes.services, view, o);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &d) {
      s.SetText(CChangeOrderDetails::kPrice, c.price);
      s.SetText(CChangeOrderDetails::kQuantity, c.quantity);
      if (c.less)
        s.Click(CChangeOrderDetails::kLess);
      s.SelectString(CChangeOrderDetails::kRoute, c.route);
      s.Click(plat::kIdOk);
      if (!c.refusal.empty()) {
        EXPECT_FALSE(d.Ended());
        EXPECT_EQ(fakes.prompt.last().text, c.refusal);
        s.Click(plat::kIdCancel);
      }
    });
    ASSERT_EQ(dialog.DoModal(), c.refusal.empty() ? plat::kIdOk : plat::kIdCancel);
    if (!c.refusal.empty())
      continue;
    // The route is handed back as the name chosen, not as its destination.
    EXPECT_EQ(dialog.m_strRoute, c.route);
    EXPECT_EQ(dialog.m_strPeg, c.peg);
    EXPECT_EQ(dialog.m_strDiscr, "1Q100");
    EXPECT_EQ(dialog.m_strMaxShow, "200");
    EXPECT_EQ(dialog.m_strTif, "DAY");
    EXPECT_EQ(dialog.m_nNewLeaves, c.newLeaves);
    // These two stay at the figures the dialog opened with, even in the row where the new leaves
    // are 600.
    EXPECT_EQ(dialog.m_nLeavesAtOpen, 500);
    EXPECT_EQ(dialog.m_nExecutedAtOpen, 500);
  }
}

TEST_F(ChangeDialogsTest, ChangeOrderDetailsOfAChildAsksWhenOutsideItsParent) {
  struct Case {
    const char *name;
    ParentPriceCheck parent;
    std::string defaultDestination;
    int answer; // 0: no box expected
    bool closes;
    bool offersDefault;
  };
  // A box is expected only when the parent was found and the price is outside its own; an
  // unreachable parent lets the change through unasked. The "no" row also sends DEFAULT to
  // DESKMASTER, which takes DEFAULT off a child's list.
  const Case cases[] = {
      {"inside", {true, false, "10"}, "ARCX", 0, true, true},
      {"outside, yes", {true, true, "9.5"}, "ARCX", plat::kIdYes, true, true},
      {"outside, no", {true, true, "9.5"}, "DESKMASTER", plat::kIdNo, false, false},
      {"no parent reachable", {false, false, ""}, "ARCX", 0, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    view.asked.clear();
    view.parent = c.parent;
    view.childDefault = c.defaultDestination;
    // An answer is queued only where a box is due, so the other rows show that the dialog closes
    // without asking.
    if (c.answer)
      fakes.prompt.QueueAnswer(c.answer);
    ChangeOrderFacts o = WorkingStockOrder();
    o.child = true;
    o.route = "ARCX";
    CChangeOrderDetails dialog(fakes.services, view, o);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &d) {
      std::vector<std::string> routes;
      for (int i = 0; i < s.GetCount(CChangeOrderDetails::kRoute); ++i)
        routes.push_back(s.GetItemText(CChangeOrderDetails::kRoute, i));
      // A child may not be routed to a master, so the DESK MASTER entry the view returns has to be
      // missing here.
      for (const std::string &name : routes)
        EXPECT_FALSE(name.ends_with("MASTER")) << name;
      EXPECT_EQ(std::find(routes.begin(), routes.end(), "DEFAULT") != routes.end(), c.offersDefault);
      // The price has to differ from the order's 10, or OK would stop at "No changes made." before
      // reaching the parent check.
      s.SetText(CChangeOrderDetails::kPrice, "10.30");
      s.Click(plat::kIdOk);
      if (!c.closes) {
        EXPECT_FALSE(d.Ended());
        s.Click(plat::kIdCancel);
      }
    });
    EXPECT_EQ(dialog.DoModal(), c.closes ? plat::kIdOk : plat::kIdCancel);
    // The parent is asked exactly once per OK, with the discretion still carrying its "I-" prefix.
    EXPECT_EQ(view.asked, std::vector<std::string>{"10.30|I-1Q100"});
    if (c.answer) {
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.last().text, "Your price is outside the Master Order (" + c.parent.parentPrice +
                                              ") price, are you sure you want to continue?");
      // The second button is No, so pressing Enter without reading does not accept a price outside
      // the parent's.
      EXPECT_NE(fakes.prompt.last().kind & plat::kMbDefButton2, 0u);
    } else {
      EXPECT_TRUE(fakes.prompt.shown().empty());
    }
  }
}

} // namespace
} // namespace qel
