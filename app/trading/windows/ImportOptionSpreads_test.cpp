/*
 * Drives the spread import window end to end against a scripted station, fake window services and
 * real workbook files in a temporary folder. A test usually writes a workbook, sets the station's
 * answers, then lets Run open the window, play a script in it and close it. Afterwards it compares
 * the boxes shown and the calls the station recorded. The station and the prompt outlive each
 * window, so a test that opens several must clear whatever it compares between runs. Answers to
 * questions have to be queued before the click that asks them.
 */
#include "app/trading/windows/ImportOptionSpreads.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/trading/spreads/testing/FakeSpreadImportViews.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using D = CImportOptionSpreads;

// Answers come from the public fields below, and the calls worth checking are kept in lists. A
// test sets the fields before Run and reads the lists after it; the lists grow over every window
// opened on the same station until a test clears them.
class ImportTestStation : public SpreadImportStation {
public:
  std::string GetBranch() override { return "BR1"; }
  bool CanTradeAllAccounts() override { return allAccounts; }
  std::optional<std::string> AskOpenFile(const std::string &filter) override {
    filters.push_back(filter);
    return path;
  }
  // The count rises before the answer is chosen, so a cancelled range question still counts as
  // asked. On a cancel both texts stay untouched.
  bool AskRange(std::string &first, std::string &last) override {
    ++rangeAsks;
    if (!rangeGiven)
      return false;
    first = rangeFirst;
    last = rangeLast;
    return true;
  }
  std::string DefaultOptionCustomer() override { return defaultCustomer; }
  // Whether the Located box may appear is thus chosen by the customer a test puts in its row.
  bool CanSelfLocate(const std::string &customer) override { return customer == "SELF"; }
  bool DefaultToLocated() override { return defaultToLocated; }
  bool DisallowAboveLimit() override { return disallowAboveLimit; }
  // Not being the house desk keeps the credit-server gate in force, so creditUp decides whether a
  // send gets past it.
  bool IsHouseDesk() override { return false; }
  bool IsTarv6Available() override { return creditUp; }
  void ReportTarv6Down(const std::string &text) override { refusals.push_back(text); }
  SpreadImportView *Checks() override { return &checks; }
  SpreadUnderlyingLookup *Underlyings() override { return &underlyings; }
  // Records who reached the credit check, in the order given. The verdict is whatever the test set
  // and does not depend on the spreads passed in.
  ImportCreditVerdict CheckCredit(const std::vector<SpreadData> &valid) override {
    for (const SpreadData &spread : valid)
      checkedCustomers.push_back(spread.customer);
    return verdict;
  }
  // The level leads the stored text, so one string comparison covers both: level 4 with "x" is
  // kept as "4 x".
  void SendNotice(const std::string &text, int level) override {
    notices.push_back(std::to_string(level) + " " + text);
  }
  // The attempt is recorded before its outcome is decided, so the sent list also holds spreads
  // that got no id or failed.
  ImportSendResult SendSpread(const SpreadData &spread, bool) override {
    sent.push_back(spread.customer + "/" + spread.branch + "/" + spread.timeInForce);
    // The size already includes this attempt. With idsLeft 1 the first spread gives 1 > 1, false,
    // and goes out; the second gives 2 > 1 and gets no id, as does every later one.
    if (sent.size() > idsLeft)
      return {.kind = ImportSendResult::kNoSpreadId};
    // The size is at least 1 here, so a failAt of 0 never matches.
    if (failAt == sent.size())
      return {.kind = ImportSendResult::kFailed,
              .error = "You are not hooked up to the server.  Error sending Spread Order."};
    return {};
  }

  std::optional<std::string> path;
  bool rangeGiven = true;
  std::string rangeFirst = "a2";
  std::string rangeLast = "r9";
  bool allAccounts = true;
  std::string defaultCustomer;
  bool defaultToLocated = true;
  bool disallowAboveLimit = false;
  bool creditUp = true;
  FakeSpreadImportView checks;
  FakeSpreadUnderlyings underlyings;
  ImportCreditVerdict verdict;
  // More than any test here sends, so the ids run out only where a test lowers this.
  size_t idsLeft = 100;
  size_t failAt = 0; // 1-based send that fails; 0 none
  int rangeAsks = 0;
  std::vector<std::string> filters;
  std::vector<std::string> refusals;
  std::vector<std::string> checkedCustomers;
  std::vector<std::string> notices;
  std::vector<std::string> sent;
};

// One workbook row: texts as inline strings, whole numbers as numbers.
std::string Row(int row, const std::vector<std::string> &cells) {
  // The caller gives the row number, so a test can leave gaps in the sheet. Cell texts are not
  // escaped, so they must not contain characters such as & or < that XML reserves.
  std::string xml = "<row r=\"" + std::to_string(row) + "\">";
  for (size_t i = 0; i < cells.size(); ++i) {
    // An empty cell is left out of the XML, but the index still advances, so the cells after it
    // keep their column: the customer at index 14 stays in column O even when the cells before it
    // are empty.
    if (cells[i].empty())
      continue;
    // One letter names the column, which limits a row to 26 cells, A to Z.
    const std::string ref = std::string(1, static_cast<char>('A' + i)) + std::to_string(row);
    // Only digits make a number cell. "100" is stored as a number, while "1.25" has a point and is
    // stored as text, so these tests feed prices to the import as text.
    const bool whole = cells[i].find_first_not_of("0123456789") == std::string::npos;
    xml += whole ? "<c r=\"" + ref + "\"><v>" + cells[i] + "</v></c>"
                 : "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + cells[i] + "</t></is></c>";
  }
  return xml + "</row>";
}

// A spread of two call legs for the customer, on route ISP.
std::vector<std::string> Spread(const std::string &multiplier, const std::string &customer,
                                const std::string &allOrNone = "") {
  // The columns are multiplier A, price B, four legs of three cells each from C to N, customer O,
  // route P and all-or-none Q. The third and fourth legs are blank here.
  return {multiplier,
          "1.25",
          "B",
          "1",
          "IBM_CALL_19JAN18_150_OPEN",
          "S",
          "1",
          "IBM_CALL_19JAN18_160_OPEN",
          "",
          "",
          "",
          "",
          "",
          "",
          customer,
          "ISP",
          allOrNone};
}

// Members are built in the order declared and destroyed in reverse, so the clock in env exists
// before the loop that runs on it. The dialog is local to Run and is gone before the services and
// station it refers to.
class ImportOptionSpreadsTest : public ::testing::Test {
protected:
  ImportOptionSpreadsTest() {
    fakes.services.SetLoop(&loop);
    // The keys are the leg symbols without their _OPEN ending, so the lookup must be made with
    // that part removed.
    station.underlyings.underlyings = {{"IBM_CALL_19JAN18_150", "IBM"}, {"IBM_CALL_19JAN18_160", "IBM"}};
  }
  void Workbook(const std::vector<std::string> &rows, const std::string &name = "Spreads.xlsx") {
    std::string xml;
    for (const std::string &row : rows)
      xml += row;
    const std::string path = folder.File(name);
    // A real file is written because the window opens the path itself through its reader; only the
    // file dialog is faked, by way of station.path.
    testkit::WriteAll(path, testing_workbook::ZipParts(testing_workbook::XlsxParts({xml})));
    station.path = path;
  }
  // Runs the window with the script, then closes it.
  void Run(std::function<void(plat::FakeSurface &, D &)> script) {
    // A fresh dialog for each run means the list starts empty, while the station keeps its state.
    D dialog(fakes.services, SpreadImportRoles::Of(station));
    // The script must be queued before DoModal, which plays it. A failed ASSERT inside a script
    // returns from that script only, so the closing click below still happens.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      // A full send has already ended the window, and then there is nothing left to cancel.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
  }
  // Texts come in the order shown, counted from the last Clear of the prompt.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  static std::vector<std::string> RowCells(D &dialog, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < dialog.List().GetColumnCount(); ++column)
      cells.push_back(dialog.List().GetItemText(row, column));
    return cells;
  }

  testkit::StationEnv env;
  testkit::TempDir folder{true};
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ImportTestStation station;
};

TEST_F(ImportOptionSpreadsTest, ImportKeepsTheGoodRowsAndReportsTheOthers) {
  // The default range a2 to r9 leaves out the heading in row 1. Of the five rows below it, 2 and 6
  // are kept, 3 is blank, and 4 and 5 are the two errors reported.
  Workbook({Row(1, {"Multiplier", "Price"}), Row(2, Spread("2", "C1")), Row(3, {}), // blank: skipped without an error
            Row(4, {"1", "1.00", "B", "1", "IBM_CALL_19JAN18_150_OPEN"}), Row(5, Spread("1", "C2", "MAYBE")),
            Row(6, Spread("3", "", "Y"))});
  Run([&](plat::FakeSurface &s, D &dialog) {
    // What the trader sees before any import: no spreads, Send greyed, and Located hidden because
    // no leg calls for it yet.
    EXPECT_EQ(s.GetText(D::kCount), "0");
    EXPECT_FALSE(s.IsEnabled(D::kSend));
    EXPECT_FALSE(s.IsVisible(D::kLocated));
    EXPECT_EQ(s.GetText(D::kTif), "DAY");
    EXPECT_EQ(s.GetText(D::kBranch), "BR1");
    s.Click(D::kImport);
    EXPECT_EQ(station.filters, (std::vector<std::string>{D::kFileFilter}));
    ASSERT_EQ(dialog.Spreads().size(), 2u);
    EXPECT_EQ(s.GetText(D::kCount), "2");
    EXPECT_TRUE(s.IsEnabled(D::kSend));
    EXPECT_TRUE(s.IsEnabled(D::kImport));
    const std::vector<std::string> first = RowCells(dialog, 0);
    ASSERT_EQ(first.size(), 17u);
    // The 17 list columns are five for the spread and three for each of four legs. Two legs
    // therefore fill 5 + 2 * 3 = 11 cells, and the twelfth, where a third leg would start, is
    // empty.
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 11),
              (std::vector<std::string>{"2", "1.25", "C1", "ISP", "No", "IBM_CALL_19JAN18_150_OPEN", "BUY", "1",
                                        "IBM_CALL_19JAN18_160_OPEN", "SL", "1"}));
    EXPECT_EQ(first[11], "");
    // This is sheet row 6: its "Y" is shown as Yes. Its missing customer does not make it an
    // error; the spread stays listed with a blank customer.
    EXPECT_EQ(RowCells(dialog, 1)[4], "Yes");
    EXPECT_EQ(RowCells(dialog, 1)[2], "");
  });
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].rfind("Errors occurred on '2' items.\n\n", 0), 0u) << boxes[0];
  EXPECT_NE(boxes[0].find("1 1.00 B 1 IBM_CALL_19JAN18_150_OPEN:Invalid number of legs\n"), std::string::npos)
      << boxes[0];
  // The row named is the sheet's own row 5, although it is the fourth of the range, and column 17
  // is Q, where the all-or-none cell stands.
  EXPECT_NE(boxes[0].find(":Could not get AllOrNone from row 5, column 17.\n"), std::string::npos) << boxes[0];
  // The row without a customer found no default customer either.
  EXPECT_EQ(boxes[1], D::kNoDefaultCustomerText);
}

// A range typed to the sheet's last cell reads what the sheet has.
TEST_F(ImportOptionSpreadsTest, ARangeToTheSheetsLastCellReadsTheSheet) {
  Workbook({Row(2, Spread("2", "C1")), Row(3, Spread("1", "C2"))});
  station.rangeFirst = "A2";
  // This is the last cell of an xlsx sheet, 16384 columns by 1048576 rows. Visiting every cell of
  // such a range would mean billions of lookups, so the read has to stop where the sheet's data
  // ends.
  station.rangeLast = "XFD1048576";
  Run([&](plat::FakeSurface &s, D &dialog) {
    s.Click(D::kImport);
    EXPECT_EQ(dialog.Spreads().size(), 2u);
  });
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

TEST_F(ImportOptionSpreadsTest, AShortStockLegOfASelfLocatingCustomerShowsLocated) {
  Workbook({Row(2, {"1", "1.25", "B", "1", "IBM_CALL_19JAN18_150_OPEN", "T", "100", "IBM", "", "", "", "", "", "",
                    "SELF", "ISP"})});
  struct Case {
    const char *name;
    bool defaultToLocated;
    int checked;
  };
  // The same workbook is imported twice. The leg and the customer make the box visible both times;
  // the setting decides only whether it starts ticked.
  for (const Case c :
       {Case{"checked by the setting", true, plat::kBstChecked}, Case{"shown unchecked", false, plat::kBstUnchecked}}) {
    SCOPED_TRACE(c.name);
    station.defaultToLocated = c.defaultToLocated;
    Run([&](plat::FakeSurface &s, D &dialog) {
      s.Click(D::kImport);
      EXPECT_EQ(dialog.Spreads().size(), 1u);
      EXPECT_TRUE(s.IsVisible(D::kLocated));
      EXPECT_EQ(s.GetCheck(D::kLocated), c.checked);
    });
  }
}

TEST_F(ImportOptionSpreadsTest, ImportRefusesWhatItCannotRead) {
  Workbook({Row(2, Spread("2", "C1"))});
  // Kept apart because the loop overwrites station.path for every case.
  const std::string workbook = *station.path;
  // The name passes the check for an Excel file and only the content fails, so this reaches the
  // reader's own refusal.
  testkit::WriteAll(folder.File("Broken.xls"), "not a workbook");
  struct Case {
    const char *name;
    std::optional<std::string> path;
    bool rangeGiven;
    std::string first, last;
    std::vector<std::string> boxes;
    int rangeAsks;
  };
  // The cases follow the order of the checks: file dialog, file name, opening the file, then the
  // range. A rangeAsks of 0 shows that the first three stop before the range question. "a2" with
  // "A2" is one cell, because case is ignored.
  const Case cases[] = {
      {"file dialog cancelled", std::nullopt, true, "A2", "R2", {}, 0},
      {"not a workbook name", folder.File("Spreads.csv"), true, "A2", "R2", {D::kNotExcelText}, 0},
      {"a file the reader cannot open", folder.File("Broken.xls"), true, "A2", "R2", {D::kNoExcelText}, 0},
      {"range cancelled", workbook, false, "", "", {}, 1},
      {"the same cell twice", workbook, true, "a2", "A2", {D::kBadRangeText}, 1},
      {"an empty cell", workbook, true, "A2", " ", {D::kBadRangeText}, 1},
      {"no cell at all", workbook, true, "A2", "2A", {D::kBadRangeText}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    station.rangeAsks = 0;
    station.path = c.path;
    station.rangeGiven = c.rangeGiven;
    station.rangeFirst = c.first;
    station.rangeLast = c.last;
    Run([&](plat::FakeSurface &s, D &dialog) {
      s.Click(D::kImport);
      EXPECT_TRUE(dialog.Spreads().empty());
      EXPECT_EQ(s.GetText(D::kCount), "0");
    });
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(station.rangeAsks, c.rangeAsks);
  }
}

// Three spreads imported, then sent: the gate, the credit verdict, the ids
// and the sends decide what goes and what stays in the list.
TEST_F(ImportOptionSpreadsTest, SendSendsTheEligibleSpreadsAndKeepsTheRest) {
  Workbook({Row(2, Spread("1", "C1")), Row(3, Spread("1", "C2")), Row(4, Spread("1", "C3"))});
  struct Case {
    const char *name;
    bool creditUp;
    std::vector<std::string> exceeded;
    size_t idsLeft;
    size_t failAt;
    std::vector<int> answers; // the questions' answers, in order
    std::vector<std::string> sent;
    std::vector<std::string> kept;
    std::string lastBox;
  };
  // When the ids run out, the remaining spreads are still tried, so all three appear as sent
  // attempts and C2 and C3 stay. A failure on the second send ends the loop instead: C3 is never
  // tried, yet it stays listed with C2.
  const Case cases[] = {
      {"all sent: the window closes", true, {}, 100, 0, {plat::kIdYes}, {"C1", "C2", "C3"}, {}, D::kSentText},
      {"no to the question", true, {}, 100, 0, {plat::kIdNo}, {}, {"C1", "C2", "C3"}, "Send imported spreads?"},
      {"credit server down", false, {}, 100, 0, {}, {}, {"C1", "C2", "C3"}, ""},
      {"one customer exceeded", true, {"C2"}, 100, 0, {plat::kIdYes, plat::kIdYes}, {"C1", "C3"}, {"C2"}, D::kSentText},
      {"the ids run out after the first",
       true,
       {},
       1,
       0,
       {plat::kIdYes},
       {"C1", "C2", "C3"}, // each asked for its id
       {"C2", "C3"},
       "2 of your spread orders were not sent, because you have sent your maximum allowable spread orders for the "
       "day.  Please call KTW for more information."},
      {"a failed send stops the rest",
       true,
       {},
       100,
       2,
       {plat::kIdYes},
       {"C1", "C2"},
       {"C2", "C3"},
       "You are not hooked up to the server.  Error sending Spread Order.\n\n2 of your spread orders were not "
       "sent."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    station.refusals.clear();
    station.sent.clear();
    station.creditUp = c.creditUp;
    // The whole verdict is reset first, so nothing from the previous case remains beside the
    // customers set next.
    station.verdict = {};
    station.verdict.exceeded = c.exceeded;
    station.idsLeft = c.idsLeft;
    station.failAt = c.failAt;
    std::vector<std::string> kept;
    bool closed = false;
    Run([&](plat::FakeSurface &s, D &dialog) {
      s.Click(D::kImport);
      ASSERT_EQ(dialog.Spreads().size(), 3u);
      // Typed in small letters on purpose: the sends below must carry BR2.
      s.Type(D::kBranch, "br2");
      for (const int answer : c.answers)
        fakes.prompt.QueueAnswer(answer);
      s.Click(D::kSend);
      // Read before the script ends, since Run then cancels a window that is still open and the
      // two endings could no longer be told apart.
      closed = s.modal_ended();
      // The list must be copied here, because the dialog no longer exists once Run returns.
      for (const SpreadData &spread : dialog.Spreads())
        kept.push_back(spread.customer);
      EXPECT_EQ(s.GetText(D::kCount), std::to_string(kept.size()));
      EXPECT_TRUE(s.IsEnabled(D::kImport));
    });
    std::vector<std::string> sentCustomers;
    for (const std::string &sent : station.sent) {
      EXPECT_EQ(sent.substr(sent.find('/')), "/BR2/DAY");
      sentCustomers.push_back(sent.substr(0, sent.find('/')));
    }
    EXPECT_EQ(sentCustomers, c.sent);
    EXPECT_EQ(kept, c.kept);
    // The window closes itself only when nothing is left in the list; otherwise it stays open for
    // another try.
    EXPECT_EQ(closed, c.kept.empty());
    EXPECT_EQ(station.refusals, c.creditUp ? std::vector<std::string>{} : std::vector<std::string>{D::kGateText});
    EXPECT_EQ(fakes.prompt.last().text, c.lastBox);
  }
}

TEST_F(ImportOptionSpreadsTest, TheCreditReportHoldsBackItsCustomersAndTellsTheRouter) {
  Workbook(
      {Row(2, Spread("1", "C1")), Row(3, Spread("1", "C2")), Row(4, Spread("1", "C3")), Row(5, Spread("2", "C4"))});
  // Only C4 has multiplier 2, so it alone raises the limit question.
  station.checks.singleOrderLimit = 150; // multiplier 2 is over it
  station.verdict.exceeded = {"C2"};
  station.verdict.approachingNoQuotes = {"C3"};
  station.verdict.noQuoteSymbols = {"IBM_CALL_19JAN18_160"};
  station.verdict.approaching = {"C1"};
  std::vector<std::string> kept;
  Run([&](plat::FakeSurface &s, D &dialog) {
    s.Click(D::kImport);
    // Drops any box of the import, so the indexes below count from the send question: 0 the
    // question, 1 the limit, 2 the report, 3 the final text.
    fakes.prompt.Clear();
    // Send?  Yes; the limit override: No, so C4 is invalid; the report: Yes.
    for (const int answer : {plat::kIdYes, plat::kIdNo, plat::kIdYes})
      fakes.prompt.QueueAnswer(answer);
    s.Click(D::kSend);
    for (const SpreadData &spread : dialog.Spreads())
      kept.push_back(spread.customer);
  });
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[1].rfind("Spread quantity multiplier for at least one spread exceeds your quantity limit.", 0), 0u);
  const std::string &report = boxes[2];
  EXPECT_EQ(report.rfind("The following order contains invalid data- \n2 1.25 2 ", 0), 0u) << report;
  EXPECT_NE(report.find(": Multiplier over limit\n"), std::string::npos) << report;
  EXPECT_NE(report.find("\n\nThe following customer(s) exceeded or will exceed their credit limit\nand their orders "
                        "will not be sent:\nC2\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("so their orders will not\nbe sent:\nC3\n\nSymbols with no quotes:\nIBM_CALL_19JAN18_160\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Their orders will be sent:\nC1\n"), std::string::npos) << report;
  // Four spreads less the invalid C4, less C2 and C3 held back by credit, leave one.
  EXPECT_NE(report.find("\n\nDo you want to send the 1 eligible order?"), std::string::npos) << report;
  // C4 is missing because the limit answer made it invalid before the credit check, which sees
  // valid spreads only.
  EXPECT_EQ(station.checkedCustomers, (std::vector<std::string>{"C1", "C2", "C3"}));
  ASSERT_EQ(station.notices.size(), 1u);
  EXPECT_EQ(station.notices[0].rfind("4 Spread Import Err: 2 1.25 2 ", 0), 0u) << station.notices[0];
  // No branch was typed this time, so the station's BR1 goes with the order.
  EXPECT_EQ(station.sent, (std::vector<std::string>{"C1/BR1/DAY"}));
  // Held back by credit first, then the invalid one.
  EXPECT_EQ(kept, (std::vector<std::string>{"C2", "C3", "C4"}));
  EXPECT_EQ(boxes[3], D::kSentText);
}

TEST_F(ImportOptionSpreadsTest, NothingToSendAndTheOverrideAskedOnce) {
  // The button is greyed without spreads; the send itself still refuses.
  Run([&](plat::FakeSurface &s, D &dialog) {
    EXPECT_FALSE(s.IsEnabled(D::kSend));
    // Called directly, because a click on the greyed button would not test the refusal inside the
    // send.
    dialog.OnSend();
  });
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"No spreads to send."}));

  Workbook({Row(2, Spread("2", "C1")), Row(3, Spread("3", "C2"))});
  station.checks.singleOrderLimit = 150;
  // Both spreads are over the limit. If going above it is allowed, one Yes covers both and both
  // are sent; if it is disallowed, the question never comes and neither is sent.
  for (const bool disallowed : {false, true}) {
    SCOPED_TRACE(disallowed ? "above the limit disallowed" : "override taken");
    fakes.prompt.Clear();
    station.sent.clear();
    station.disallowAboveLimit = disallowed;
    Run([&](plat::FakeSurface &s, D &) {
      s.Click(D::kImport);
      for (const int answer : {plat::kIdYes, plat::kIdYes, plat::kIdYes})
        fakes.prompt.QueueAnswer(answer);
      s.Click(D::kSend);
    });
    int asked = 0;
    for (const std::string &box : Boxes())
      asked += box.starts_with("Spread quantity multiplier") ? 1 : 0;
    EXPECT_EQ(asked, disallowed ? 0 : 1);
    EXPECT_EQ(station.sent.size(), disallowed ? 0u : 2u);
  }
}

} // namespace
} // namespace qel
