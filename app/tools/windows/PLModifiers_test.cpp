/*
 * Drives the modifiers dialog through a scripted fake surface and checks the figures it shows and
 * the list it leaves behind. The fixture builds a priced basket, a fake view with fixed exchange
 * rates and the record of open money windows. Run builds a dialog over a test's own list and plays
 * a script while the dialog is modal; Set and Rows are the scripts' way to fill in rows and read
 * them back. A script that presses neither Save nor Cancel ends with the cancel result, which
 * several tests rely on.
 */
#include "app/tools/windows/PLModifiers.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using PLM = CPLModifiers;

// The two rates are deliberately not inverses of each other (1 / 1.10 is about 0.91, not 0.5), so
// a conversion made in the wrong direction gives a different figure and fails the test.
class PLModifiersFakeView : public PLModifiersView {
public:
  std::string BaseCurrency() const override { return baseCurrency; }
  double CurrencyRate(const std::string &from, const std::string &to) override {
    if (from == to)
      return 1;
    // The key is both codes joined, such as "EURUSD". A pair that is not in the map gives 0, which
    // stands for "no rate" in the JPY and GBP rows below.
    const auto found = rates.find(from + to);
    return found == rates.end() ? 0 : found->second;
  }
  std::string baseCurrency = "USD";
  std::map<std::string, double> rates{{"EURUSD", 1.10}, {"USDEUR", 0.5}};
};

// One row as the trader sets it: the operation's entry, the amount typed
// (nothing when empty) and the currency chosen (none when empty).
struct PLModifiersRow {
  int operation;
  std::string amount;
  std::string currency;
};

class PLModifiersTest : public ::testing::Test {
protected:
  // A buy basket of 1000 IBM at an ask of 10: a fill cost of 10,000 USD.
  PLModifiersTest() {
    // The bid differs from the ask, so a fill cost taken from the wrong side would read 9,900
    // instead of 10,000.
    QuotedSecurity &ibm = securities.Add("IBM");
    ibm.bid = 9.9;
    ibm.ask = 10;
    ibm.last = 10;
    basket.SetSideCode('B');
    // With one share, the cost per unit equals the cost of the whole basket. The test of several
    // units changes this number.
    basket.SetShares(1);
    basket.AddItem("IBM", 1000);
    basket.Subscribe(securities);
    basket.Recalculate();
  }
  int Run(std::vector<FillAdjustment> &modifiers, const Basket *source,
          const std::function<void(plat::FakeSurface &, PLM &)> &script) {
    PLM dialog(fakes.services, view, modifiers, source, &open);
    // The script is queued before DoModal because that call returns only once the dialog has
    // ended. The lambda holds the script and the dialog by reference; both outlive the call.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s, dialog); });
    return dialog.DoModal();
  }
  static void Set(plat::FakeSurface &s, int row, const PLModifiersRow &set) {
    const PLM::RowIds &ids = PLM::kRows[static_cast<size_t>(row)];
    // The operation goes first: it decides whether the currency is enabled, and choosing None
    // resets the amount, so an amount typed earlier would be lost. An empty amount or currency
    // leaves that control as it is.
    s.Choose(ids.operation, set.operation);
    if (!set.amount.empty())
      s.Type(ids.amount, set.amount);
    if (!set.currency.empty())
      for (int i = 0; i < s.GetCount(ids.currency); ++i)
        if (s.GetItemText(ids.currency, i) == set.currency)
          s.Choose(ids.currency, i);
  }
  // "Add 50.000000 fee EUR" for each row: operation, amount, comment and
  // the currency shown ("-" while it is disabled).
  static std::vector<std::string> Rows(const plat::FakeSurface &s) {
    // An empty comment still leaves its two separators, hence the double space in "Mult 2.000000
    // -". The "-" hides the text of a disabled currency, so a row's string does not tell which
    // currency it still holds.
    std::vector<std::string> rows;
    for (const PLM::RowIds &ids : PLM::kRows)
      rows.push_back(s.GetText(ids.operation) + " " + s.GetText(ids.amount) + " " + s.GetText(ids.comment) + " " +
                     (s.IsEnabled(ids.currency) ? s.GetText(ids.currency) : "-"));
    return rows;
  }

  // The order of these members matters: the basket is constructed with the services and subscribes
  // to the securities, so both are declared before it and destroyed after it.
  FakeBasketServices services;
  QuotedSecurities securities;
  Basket basket{services, nullptr};
  PLModifiersFakeView view;
  BasketMoneyWindows open;
  plat::FakeWindowServices fakes;
};

// The first case pins the order of the rows: (10,000 + 50 x 1.10) x 2 = 20,110, while doubling
// first would give 20,055. In the euro case the basket's 10,000 USD becomes 5,000 at 0.5, and the
// 1,000 USD added becomes 500, which makes 5,500.
TEST_F(PLModifiersTest, RowsApplyInOrderToTheFillCostInTheBaseCurrency) {
  struct Case {
    const char *name;
    std::string base;
    std::vector<PLModifiersRow> rows;
    const char *fillCost;
    const char *adjusted;
  };
  const Case cases[] = {
      {"add 50 EUR at 1.10, then double", "USD", {{PLM::kAdd, "50", "EUR"}, {PLM::kMult, "2", ""}}, "10,000", "20,110"},
      {"no currency: the base one", "USD", {{PLM::kSub, "100", ""}}, "10,000", "9,900"},
      {"a division by 0 changes nothing", "USD", {{PLM::kDiv, "0", ""}, {PLM::kDiv, "4", ""}}, "10,000", "2,500"},
      {"no rate: the row adds nothing", "USD", {{PLM::kAdd, "50", "JPY"}}, "10,000", "10,000"},
      {"negatives in parentheses", "USD", {{PLM::kMult, "-1", ""}}, "10,000", "(10,000)"},
      {"None rows are skipped", "USD", {{PLM::kNone, "", ""}, {PLM::kAdd, "1e3", "USD"}}, "10,000", "11,000"},
      {"shown in euros", "EUR", {{PLM::kAdd, "1000", "USD"}}, "5,000", "5,500"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.baseCurrency = c.base;
    // Each case starts from an empty list, so the adjusted cost must equal the fill cost until the
    // script sets its first row.
    std::vector<FillAdjustment> modifiers;
    const int result = Run(modifiers, &basket, [&](plat::FakeSurface &s, PLM &d) {
      EXPECT_EQ(s.GetTitle(), "Basket P&L Modifiers");
      EXPECT_EQ(open.PLModifiers(), &d);
      EXPECT_EQ(s.GetText(PLM::kFillCost), c.fillCost);
      EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), c.fillCost) << "no modifier: adjusted is the fill cost";
      for (size_t row = 0; row < c.rows.size(); ++row)
        Set(s, static_cast<int>(row), c.rows[row]);
      EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), c.adjusted);
      EXPECT_NE(s.GetText(PLM::kNote).find("totals in " + c.base + ", except where noted."), std::string::npos);
    });
    EXPECT_EQ(result, plat::kIdCancel);
    EXPECT_TRUE(modifiers.empty()) << "Cancel leaves the list";
    // The dialog takes itself off the record of open windows when it ends; a pointer left there
    // would outlive the dialog, which is local to Run.
    EXPECT_EQ(open.PLModifiers(), nullptr);
  }
}

// Eight modifiers meet six rows, so the last two have no controls. Save must write the rows back
// and then append those two unchanged, or opening and saving a long list would cut it short.
TEST_F(PLModifiersTest, SaveReplacesTheListWithTheRowsAndKeepsThoseNeverShown) {
  std::vector<FillAdjustment> modifiers = {
      {.amount = 50, .operation = 'A', .comment = "fee", .currency = "EUR"},
      {.amount = 2, .operation = 'M', .comment = "", .currency = "USD"},
      {.amount = 10, .operation = 'S', .comment = "rebate", .currency = ""},
      {.amount = 4, .operation = 'D', .comment = "", .currency = ""},
      {.amount = 1, .operation = 'A', .comment = "", .currency = "CAD"},
      {.amount = 3, .operation = 'M', .comment = "x3", .currency = ""},
      {.amount = 7, .operation = 'A', .comment = "seventh", .currency = "USD"},
      {.amount = 2, .operation = 'D', .comment = "eighth", .currency = ""},
  };
  const int result = Run(modifiers, nullptr, [&](plat::FakeSurface &s, PLM &d) {
    // The third modifier has no currency and its row shows the base one, USD. The second has USD
    // stored but shows "-", because a multiplication takes no currency.
    const std::vector<std::string> shown = {
        "Add 50.000000 fee EUR", "Mult 2.000000  -",  "Sub 10.000000 rebate USD",
        "Div 4.000000  -",       "Add 1.000000  CAD", "Mult 3.000000 x3 -",
    };
    EXPECT_EQ(Rows(s), shown);
    // A template's list: no basket, no fill cost.
    EXPECT_EQ(s.GetText(PLM::kFillCost), "_");
    EXPECT_EQ(d.FillCost(), 0);
    // Row 2 to None: its amount goes and its currency is disabled; row 1 to
    // Mult keeps the currency it shows; row 6's amount changes.
    Set(s, 1, {PLM::kNone, "", ""});
    Set(s, 0, {PLM::kMult, "", ""});
    // Choosing an operation moves the focus to that row's amount, ready for typing.
    EXPECT_EQ(s.GetFocus(), PLM::kRows[0].amount);
    s.Type(PLM::kRows[5].amount, "5");
    EXPECT_EQ(Rows(s)[0], "Mult 50.000000 fee -");
    EXPECT_EQ(Rows(s)[1], "None 0.00  -");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(result, plat::kIdOk);
  // Eight entries become seven because the None row is dropped and the rows below it move up. The
  // first keeps EUR although Mult disables its currency. The rebate gains the USD its row showed,
  // while the division's empty currency stays empty.
  const std::vector<FillAdjustment> saved = {
      {.amount = 50, .operation = 'M', .comment = "fee", .currency = "EUR"},
      {.amount = 10, .operation = 'S', .comment = "rebate", .currency = "USD"},
      {.amount = 4, .operation = 'D', .comment = "", .currency = ""},
      {.amount = 1, .operation = 'A', .comment = "", .currency = "CAD"},
      {.amount = 5, .operation = 'M', .comment = "x3", .currency = ""},
      {.amount = 7, .operation = 'A', .comment = "seventh", .currency = "USD"},
      {.amount = 2, .operation = 'D', .comment = "eighth", .currency = ""},
  };
  EXPECT_EQ(modifiers, saved);
}

// Six multiplications by 1 fill the visible rows and change nothing, so the whole difference comes
// from the seventh: 100 EUR x 1.10 = 110, giving 10,110.
TEST_F(PLModifiersTest, ModifiersPastTheSixthCountInTheAdjustedFillCost) {
  std::vector<FillAdjustment> modifiers(6,
                                        FillAdjustment{.amount = 1, .operation = 'M', .comment = "", .currency = ""});
  modifiers.push_back({.amount = 100, .operation = 'A', .comment = "", .currency = "EUR"});
  Run(modifiers, &basket, [&](plat::FakeSurface &s, PLM &d) {
    EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), "10,110");
    EXPECT_DOUBLE_EQ(d.AdjustedFillCost(), 10110);
  });
}

// The basket applies its modifiers to one unit of itself; the dialog shows
// the figure the basket P&L window will show after Save.
TEST_F(PLModifiersTest, ABasketOfSeveralUnitsIsAdjustedPerUnit) {
  struct Case {
    double shares;
    double ask;
    const char *fillCost;
    const char *adjusted;
  };
  const Case cases[] = {
      {4, 10, "10,000", "10,400"}, // (10,000 / 4 + 100) x 4
      {0, 10, "10,000", "10,100"}, // no shares: one unit
      {4, 0, "_", "_"},            // no fill cost: nothing to adjust
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.shares);
    // The fixture's basket carries over from one case to the next, so each case sets both the
    // shares and the price and recalculates before the dialog opens.
    basket.SetShares(c.shares);
    securities.Add("IBM").ask = c.ask;
    securities.Add("IBM").last = c.ask;
    basket.Recalculate();
    std::vector<FillAdjustment> modifiers = {{.amount = 100, .operation = 'A', .comment = "", .currency = "USD"}};
    Run(modifiers, &basket, [&](plat::FakeSurface &s, PLM &) {
      EXPECT_EQ(s.GetText(PLM::kFillCost), c.fillCost);
      EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), c.adjusted);
    });
    // The 100 is held in the local list, not in the basket, so the basket's adjusted cost must
    // still come out as the plain fill cost.
    basket.CalculateIndexValues();
    EXPECT_EQ(dov::FormatWholeNumber(basket.Totals().money.adjustedProjectedCost, true), c.fillCost)
        << "the basket's own figure is unchanged until Save";
  }
}

TEST_F(PLModifiersTest, ResetAsksThenReloadsTheRowsFromTheUnchangedList) {
  std::vector<FillAdjustment> modifiers = {{.amount = 50, .operation = 'A', .comment = "fee", .currency = "EUR"}};
  const std::vector<FillAdjustment> original = modifiers;
  for (const int answer : {plat::kIdNo, plat::kIdYes}) {
    SCOPED_TRACE(answer);
    fakes.prompt.Clear();
    // The answer is queued before the click, since the question is asked and answered inside it.
    // Clearing the prompt first makes the count of one box hold for both passes.
    fakes.prompt.QueueAnswer(answer);
    Run(modifiers, &basket, [&](plat::FakeSurface &s, PLM &) {
      const std::vector<std::string> opening = Rows(s);
      Set(s, 0, {PLM::kSub, "75", "GBP"});
      Set(s, 1, {PLM::kMult, "3", ""});
      const std::vector<std::string> changed = Rows(s);
      s.Click(PLM::kReset);
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.last().text,
                "Are you sure you want to cancel all\r\nchanges and revert back to the\r\noriginal settings?");
      EXPECT_EQ(Rows(s), answer == plat::kIdYes ? opening : changed);
      // After Yes, the reloaded row gives 10,000 + 50 x 1.10 = 10,055. After No, the typed rows
      // stand: the 75 GBP has no rate and takes off nothing, then the multiplication by 3 gives
      // 30,000.
      EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), answer == plat::kIdYes ? "10,055" : "30,000");
    });
    EXPECT_EQ(modifiers, original);
  }
}

// A refused Save shows one box, puts the focus on the control at fault and leaves the dialog open
// with the caller's list untouched.
TEST_F(PLModifiersTest, SaveRefusesWhatTheFilesCannotKeep) {
  struct Case {
    const char *name;
    PLModifiersRow row;
    std::string comment;
    const char *box;
    int focus;
  };
  const Case cases[] = {
      {"an amount that is no number", {PLM::kAdd, "12x", "EUR"}, "", "Please enter a number.", PLM::kRows[0].amount},
      {"an amount past a double", {PLM::kMult, "1e999", ""}, "", "Please enter a number.", PLM::kRows[0].amount},
      {"a ';' in the comment", {PLM::kAdd, "12", "EUR"}, "a;b", "A comment cannot hold a ';'.", PLM::kRows[0].comment},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    std::vector<FillAdjustment> modifiers = {{.amount = 2, .operation = 'M', .comment = "", .currency = ""}};
    const int result = Run(modifiers, &basket, [&](plat::FakeSurface &s, PLM &) {
      Set(s, 0, c.row);
      // A figure made up from a half-typed amount is never shown.
      const std::string adjusted = s.GetText(PLM::kAdjustedFillCost);
      if (!c.comment.empty())
        s.Type(PLM::kRows[0].comment, c.comment);
      s.Click(plat::kIdOk);
      ASSERT_EQ(fakes.prompt.shown().size(), 1u);
      EXPECT_EQ(fakes.prompt.last().text, c.box);
      EXPECT_EQ(s.GetFocus(), c.focus);
      EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), adjusted);
    });
    // The cancel result comes from the script running out after the refused click. Had Save gone
    // through, the result would be kIdOk.
    EXPECT_EQ(result, plat::kIdCancel) << "the dialog stayed open";
    EXPECT_EQ(modifiers.size(), 1u);
    EXPECT_EQ(modifiers[0].operation, 'M');
  }
}

TEST_F(PLModifiersTest, ABaseCurrencyChangeWhileOpenShowsBothAmountsInIt) {
  std::vector<FillAdjustment> modifiers = {{.amount = 2, .operation = 'M', .comment = "", .currency = ""}};
  Run(modifiers, &basket, [&](plat::FakeSurface &s, PLM &) {
    EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), "20,000");
    // The view's own base currency stays USD here, so the new figures must come from the currency
    // passed in this call: 10,000 x 0.5 = 5,000, doubled to 10,000.
    open.OnBasketPLsCurrency("EUR");
    EXPECT_EQ(s.GetText(PLM::kFillCost), "5,000");
    EXPECT_EQ(s.GetText(PLM::kAdjustedFillCost), "10,000");
    // 56 is the length of the expected text up to and including the comma after EUR; change the
    // two together.
    EXPECT_EQ(s.GetText(PLM::kNote).substr(0, 56), "Positions expressed in currency of trade, totals in EUR,");
  });
}

TEST_F(PLModifiersTest, OperationNamesAndLetters) {
  const std::pair<const char *, char> known[] = {
      {"Add", 'A'}, {"Sub", 'S'}, {"Mult", 'M'}, {"Div", 'D'}, {"None", 'N'}};
  for (const auto &[name, letter] : known) {
    EXPECT_EQ(PLM::OperationLetter(name), letter);
    EXPECT_EQ(PLM::OperationName(letter), name);
  }
  // Case is ignored, but the whole name has to match: "Multiply" gives 0 and not 'M'. In the other
  // direction an unknown letter gives an empty name.
  EXPECT_EQ(PLM::OperationLetter("mULT"), 'M');
  EXPECT_EQ(PLM::OperationLetter("Multiply"), 0);
  EXPECT_EQ(PLM::OperationName('X'), "");
}

} // namespace
} // namespace qel
