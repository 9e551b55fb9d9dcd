/*
 * Drives the price alert dialog through scripted sessions on fake controls, with a real
 * StockAlertManager over a fake host and store. Each test queues a script, opens the window
 * through its registered kind, and the script types, clicks and checks while the dialog runs. What
 * was saved is checked afterwards in the manager and the store, and what the trader was told in
 * the recorded prompts.
 */
#include "app/marketdata/windows/StockAlertDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/alerts/testing/FakeAlertQuotes.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Dlg = CStockAlert;

// Hands the dialog the same manager the test holds, so both see one set of alerts. EditPriceAlert
// answers false, meaning nothing saved, as these tests don't go through it.
class StockAlertDlgFakeStation final : public PriceAlertWindowsStation {
public:
  explicit StockAlertDlgFakeStation(StockAlertManager &manager) : alerts(manager) {}
  StockAlertManager *PriceAlertManager() override { return &alerts; }
  bool EditPriceAlert(const std::string &, plat::WindowId) override { return false; }
  Securities *PriceAlertSecurities() override { return &securities; }
  StockAlertManager &alerts;
  FakeSecurities securities;
};

class StockAlertDlgTest : public ::testing::Test {
protected:
  StockAlertDlgTest() {
    fakes.services.SetLoop(&loop);
    plat::SetLoop(&loop);
    // Needed before any Run: the kind's open function looks the station up in the context and
    // shows no dialog without it.
    context.Offer<PriceAlertWindowsStation>(&station);
    RegisterStockAlertWindow(kinds);
  }
  // Runs the dialog of the symbol with the script; its result code.
  int Run(const std::string &symbol, plat::ScriptedDialogRunner::Script script) {
    // The script must be queued first, because Open returns only after the dialog has ended.
    fakes.dialogs.QueueScript(std::move(script));
    return kinds.Open(kStockAlertKind, context, std::string(symbol)).code;
  }
  // Searches by text because the drop list is sorted. A name that isn't in the list leaves the
  // choice as it was.
  static void Pick(plat::FakeSurface &s, const std::string &field) {
    for (int i = 0; i < s.GetCount(Dlg::kField); ++i)
      if (s.GetItemText(Dlg::kField, i) == field)
        s.Choose(Dlg::kField, i);
  }
  static std::vector<std::string> Rows(const Dlg &d) {
    std::vector<std::string> out;
    for (int row = 0; row < d.List().RowCount(); ++row)
      out.push_back(d.List().CellText(row, 0) + "|" + d.List().CellText(row, 1) + "|" + d.List().CellText(row, 2) +
                    "|" + d.List().CellText(row, 3));
    return out;
  }

  // The order matters: the loop takes the clock of env, the manager takes host and store, the
  // station takes the manager and the context takes the fakes' services. Each must be built
  // before, and destroyed after, what refers to it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeAlertHost host;
  FakeAlertStore store;
  StockAlertManager manager{host, store};
  StockAlertDlgFakeStation station{manager};
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
};

TEST_F(StockAlertDlgTest, AFieldsValuesAreAddedAndSavedForTheGivenSymbol) {
  station.securities.Add("IBM").last = 187.5;
  const int code = Run("IBM", [&](plat::FakeSurface &s, plat::CDialogModel &d) {
    EXPECT_FALSE(s.IsEnabled(Dlg::kSymbol));
    EXPECT_EQ(s.GetCheck(Dlg::kStockRadio), plat::kBstChecked);
    Pick(s, "LAST PRICE");
    EXPECT_EQ(s.GetText(Dlg::kCurrent), "187.50");
    EXPECT_NE(manager.FindAlert("IBM"), nullptr) << "a field chosen for a given symbol makes its alert";
    s.Type(Dlg::kGreater, "190");
    s.Type(Dlg::kLess, "");
    s.Click(Dlg::kAdd);
    // The row keeps the text as typed, so the two blank cells stay blank until Save reads them.
    EXPECT_EQ(Rows(static_cast<Dlg &>(d)), (std::vector<std::string>{"LAST PRICE|190||"}));
    EXPECT_EQ(s.GetCurSel(Dlg::kField), 0);
    Pick(s, "NET CHANGE");
    s.Type(Dlg::kLess, "0");
    s.Click(Dlg::kAdd);
    EXPECT_EQ(Rows(static_cast<Dlg &>(d)).size(), 1u) << "all zero or empty: not added";
    // The refused Add left the field and the edits alone, so the "0" typed in the less-than edit
    // is still there and goes into the row with these two values.
    s.Type(Dlg::kGreater, "2");
    s.Type(Dlg::kEqual, "-1.5");
    s.Click(Dlg::kAdd);
    s.Type(Dlg::kComment, "BREAKOUT");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(code, plat::kIdOk);
  const StockAlert *alert = manager.FindAlert("IBM");
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->lastPrice.greater, 190);
  // The blank cell was read as 0, the "not used" mark of a last price.
  EXPECT_EQ(alert->lastPrice.less, 0);
  EXPECT_EQ(alert->netChange.greater, 2);
  EXPECT_EQ(alert->netChange.less, 0) << "a net change of 0 is a used threshold";
  EXPECT_EQ(alert->netChange.equal, -1.5);
  EXPECT_EQ(alert->comment, "BREAKOUT");
  EXPECT_EQ(store.Line("IBM"), alert->FormatString());

  // Opened again, the alert's fields are listed; an unused net change cell
  // is empty.
  Run("IBM", [&](plat::FakeSurface &s, plat::CDialogModel &d) {
    // Rows follow the field order of the dialog, not the order they were added in, so NET CHANGE
    // comes first. The blank last price cells return as 0.
    EXPECT_EQ(Rows(static_cast<Dlg &>(d)), (std::vector<std::string>{"NET CHANGE|2|0|-1.50", "LAST PRICE|190|0|0"}));
    EXPECT_EQ(s.GetText(Dlg::kComment), "BREAKOUT");
    s.Click(plat::kIdCancel);
  });
}

TEST_F(StockAlertDlgTest, AValueThatIsNoNumberIsToldAndNothingIsSaved) {
  const int code = Run("MSFT", [&](plat::FakeSurface &s, plat::CDialogModel &) {
    Pick(s, "BID SIZE");
    s.Type(Dlg::kGreater, "500");
    // Add lets this through because 500 alone is enough for a row; the bad text is found when Save
    // reads the cells.
    s.Type(Dlg::kLess, "lots");
    s.Click(Dlg::kAdd);
    s.Click(plat::kIdOk);
    // A refused Save keeps the dialog open, so the script has to cancel to end it.
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(code, plat::kIdCancel);
  ASSERT_FALSE(fakes.prompt.shown().empty());
  EXPECT_EQ(fakes.prompt.shown().back().text, "A value of BID SIZE is not a number.");
  // Choosing the field already made the alert in the manager, so the store is the place that shows
  // nothing was saved.
  EXPECT_EQ(store.Line("MSFT"), "(none)");
}

TEST_F(StockAlertDlgTest, ANewAlertRefusesASymbolThatHasOneAndTheButtonsAskForARow) {
  manager.FindOrAddAlert("IBM");
  Run("", [&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_TRUE(s.IsEnabled(Dlg::kSymbol));
    s.Type(Dlg::kSymbol, "IBM");
    // Leaving the edit is what starts the symbol check; typing alone does not.
    s.LeaveFocus(Dlg::kSymbol);
    EXPECT_EQ(s.GetText(Dlg::kSymbol), "");
    s.Click(Dlg::kModify);
    s.Click(Dlg::kDelete);
    s.Click(plat::kIdOk); // no symbol: stays open
    EXPECT_FALSE(s.modal_ended());
    s.Click(plat::kIdCancel);
  });
  std::vector<std::string> boxes;
  for (const plat::ShownPrompt &p : fakes.prompt.shown())
    boxes.push_back(p.text);
  // Exactly three messages: the Save without a symbol returns silently.
  EXPECT_EQ(boxes,
            (std::vector<std::string>{"There's already an alert for this symbol.  Select existing alert & 'Modify'.",
                                      "Please select an alert from the list before selecting 'Modify'",
                                      "Please select an alert from the list before selecting 'Delete'."}));
}

// The threshold edits step by a cent with '+' and '-', never below 0; for a
// net change, which can fall below 0, the signs are typed.
TEST_F(StockAlertDlgTest, PlusAndMinusStepAThresholdByACentExceptForANetChange) {
  Run("IBM", [&](plat::FakeSurface &s, plat::CDialogModel &) {
    Pick(s, "LAST PRICE");
    s.Type(Dlg::kGreater, "190");
    s.SetSel(Dlg::kGreater, -1, -1);
    s.TypeChars(Dlg::kGreater, "++");
    // Two steps of a cent: 190 to 190.01 to 190.02.
    EXPECT_EQ(s.GetText(Dlg::kGreater), "190.02");
    s.Type(Dlg::kLess, "0");
    s.SetSel(Dlg::kLess, -1, -1);
    s.TypeChars(Dlg::kLess, "-");
    EXPECT_EQ(s.GetText(Dlg::kLess), "0.00");
    Pick(s, "NET CHANGE");
    s.Type(Dlg::kEqual, "");
    // Choosing the net change let the edits take signs, so the minus lands in the text.
    s.TypeChars(Dlg::kEqual, "-1.5");
    EXPECT_EQ(s.GetText(Dlg::kEqual), "-1.5");
    s.Click(plat::kIdCancel);
  });
}

} // namespace
} // namespace qel
