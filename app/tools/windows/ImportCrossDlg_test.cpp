/*
 * Drives the import dialog through fake window services and checks the list, the boxes shown, and
 * the elements and legs that the fake view and station recorded. Run builds a new dialog, queues a
 * script that plays the user and opens the dialog modally. A test whose import reaches the range
 * question calls AnswerRange before Run, because Run queues that answer behind the main script.
 * The fakes belong to the fixture, so boxes and elements add up over several runs in one test
 * unless they are cleared.
 */
#include "app/tools/windows/ImportCrossDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/foundation/windows/ExcelRange.h"
#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/tools/crosses/testing/FakeCrossImportStation.h"
#include "app/tools/crosses/testing/FakeCrossView.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using CrossDlg = CImportCrossDlg;

// A station whose boxes can act while they are open.
class CrossBoxHookStation : public FakeCrossImportStation {
public:
  std::function<void()> onBox;
  int ShowBox(const std::string &text, uint32_t kind) override {
    // The hook runs while the box counts as open, before the base class deals with it, so a test
    // can click or send again at that moment.
    if (onBox)
      onBox();
    return FakeCrossImportStation::ShowBox(text, kind);
  }
};

// A sheet row of cells from column A: numbers as numbers, the rest as text.
std::string CrossSheetRowXml(int row, const std::vector<std::string> &cells) {
  std::string xml = "<row r=\"" + std::to_string(row) + "\">";
  char column = 'A';
  for (const std::string &cell : cells) {
    // The letter advances before the empty test, so an empty cell keeps its place: "Cross", "",
    // "IBM" in row 2 become A2 and C2.
    const std::string ref = std::string(1, column++) + std::to_string(row);
    if (cell.empty())
      continue;
    // Only digits and dots make a number: 10.25 is written as a value, MKT as an inline string. An
    // empty text would also pass this test, which is why it has been skipped above.
    const bool number = cell.find_first_not_of("0123456789.") == std::string::npos;
    xml += number ? "<c r=\"" + ref + "\"><v>" + cell + "</v></c>"
                  : "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + cell + "</t></is></c>";
  }
  return xml + "</row>";
}

// Holds the fakes and the helpers that the tests share. Most of what a test checks is recorded in
// these members, so it can still be read after Run has destroyed its dialog.
class ImportCrossDlgTest : public ::testing::Test {
protected:
  ImportCrossDlgTest() {
    fakes.services.SetLoop(&loop);
    // Group ids are handed out in this order: two crosses take CAAA and CAAB, and a cross sent
    // again takes CAAC.
    view.ids = {"CAAA", "CAAB", "CAAC"};
  }
  void Workbook(const std::vector<std::string> &rows) {
    std::string xml;
    for (const std::string &row : rows)
      xml += row;
    // The fake file question answers with this path, so the next click on Import reads the
    // workbook written here.
    station.openPath = folder.File("Crosses.xlsx");
    testkit::WriteAll(*station.openPath, testing_workbook::ZipParts(testing_workbook::XlsxParts({xml})));
  }
  // The range question the next run asks: records what it proposed and
  // answers with the range (nothing: cancelled).
  void AnswerRange(std::optional<std::pair<std::string, std::string>> range) {
    // An empty range is itself an answer, a cancelled question, so a separate flag tells whether
    // any answer is due.
    m_range = range;
    m_rangeAsked = true;
  }
  void QueueRangeAnswer() {
    if (!m_rangeAsked)
      return;
    // One AnswerRange serves one run; a later Run without a new call queues nothing.
    m_rangeAsked = false;
    // The range is copied into the script, so a later AnswerRange cannot change an answer that is
    // already queued.
    fakes.dialogs.QueueScript([this, range = m_range](plat::FakeSurface &s, plat::CDialogModel &) {
      // The proposal has to be read before the fields are overwritten below.
      proposed = {s.GetText(CExcelRange::kFirstCell), s.GetText(CExcelRange::kSecondCell)};
      if (!range) {
        s.Click(plat::kIdCancel);
        return;
      }
      s.SetText(CExcelRange::kFirstCell, range->first);
      s.SetText(CExcelRange::kSecondCell, range->second);
      s.Click(plat::kIdOk);
    });
  }
  void Run(std::function<void(plat::FakeSurface &, CrossDlg &)> script) {
    // The dialog lives only as long as this call. A test that needs its rows afterwards has to
    // copy them inside the script.
    CrossDlg dialog(fakes.services, CrossImportRoles::Of(station), view);
    // Queued before the range answer because scripts are taken in the order the dialogs open: the
    // import window first, the range question from inside its Import click.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, dialog);
      // Noted before the closing click below, so ended tells whether the script itself closed the
      // window, as a complete send does.
      ended = s.modal_ended();
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    QueueRangeAnswer();
    dialog.DoModal();
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  static std::vector<std::string> ListRow(CrossDlg &dialog, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < dialog.List().GetColumnCount(); ++column)
      cells.push_back(dialog.List().GetItemText(row, column));
    return cells;
  }
  void PasteTwoCrosses(plat::FakeSurface &s) {
    // Two crosses with four different customers, A1 and B1, then A2 and B2. The tests below count
    // their credit checks and legs from this.
    fakes.clipboard.SetText("Cross;100;IBM;10.25;A1;B1;MR\r\nShort;200;MSFT;MKT;A2;B2;MR\r\n");
    s.Click(CrossDlg::kPaste);
  }

  // Must stay ahead of loop, which takes the clock from env when it is constructed.
  testkit::StationEnv env;
  testkit::TempDir folder{true};
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CrossBoxHookStation station;
  FakeCrossView view;
  std::pair<std::string, std::string> proposed;
  bool ended = false;
  std::optional<std::pair<std::string, std::string>> m_range;
  bool m_rangeAsked = false;
};

TEST_F(ImportCrossDlgTest, ImportReadsTheRangeAndListsTheRowsThatPassTheChecks) {
  // Rows 3 and 4 lack a price, which makes two faulty items that share one text. Row 5 does not
  // exist in the sheet and is passed over as blank, so only rows 2 and 6 are listed.
  Workbook({CrossSheetRowXml(1, {"Instr", "Qty", "Symbol", "Price"}),
            CrossSheetRowXml(2, {"Cross", "100", "ibm", "10.25", "A1", "B1", "MR"}),
            CrossSheetRowXml(3, {"Cross", "100", "IBM", "", "A1", "B1", "MR"}),
            CrossSheetRowXml(4, {"Short", "300", "IBM", "", "A1", "B1", "MR"}),
            CrossSheetRowXml(6, {"Short Exempt", "50.7", "MSFT", "MKT", "", "", "MR", "", "", "", "CASH"})});
  // Lower case is typed on purpose; the dialog raises it before parsing. The end lies past the
  // proposed M4, or row 6 would not be read.
  AnswerRange(std::make_pair("a2", "m6"));
  Run([&](plat::FakeSurface &s, CrossDlg &dialog) {
    EXPECT_EQ(dialog.List().GetColumnCount(), 13);
    s.Click(CrossDlg::kImport);
    EXPECT_EQ(station.filters, std::vector<std::string>{CrossDlg::kFileFilter});
    // The filled run of column A ends at row 4.
    EXPECT_EQ(proposed, std::make_pair(std::string("A2"), std::string("M4")));
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_EQ(s.GetText(CrossDlg::kCount), "2");
    // The list shows the checked values and not the typed ones: ibm has become IBM, and the route
    // MR appears as XMRDX.
    EXPECT_EQ(ListRow(dialog, 0), (std::vector<std::string>{"CROSS", "100", "IBM", "10.25", "A1", "B1", "XMRDX", "",
                                                            "BR1", "BR1", "", "", ""}));
    EXPECT_EQ(ListRow(dialog, 1)[0], "SHORT EXEMPT");
    // The quantity 50.7 loses its fraction, and the account left empty in the sheet is filled with
    // a default.
    EXPECT_EQ(ListRow(dialog, 1)[1], "50");
    EXPECT_EQ(ListRow(dialog, 1)[4], "DEF1");
  });
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Errors occurred on '2' items.\n\nA required field is empty. The first "
                                              "four fields must not be empty.\n"});
  EXPECT_EQ(fakes.prompt.shown()[0].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

TEST_F(ImportCrossDlgTest, FilesAndRangesTheImportCannotReadAreRefusedWithTheirText) {
  struct Case {
    const char *what;
    std::string file;
    std::string content;
    std::optional<std::pair<std::string, std::string>> range;
    std::vector<std::string> boxes;
  };
  const std::string good = testing_workbook::ZipParts(
      testing_workbook::XlsxParts({CrossSheetRowXml(1, {"Cross", "100", "IBM", "MKT", "", "", "MR"})}));
  const std::vector<Case> cases = {
      {"a document", "orders.doc", "x", std::nullopt, {CrossDlg::kNotExcelText}},
      {"a broken workbook", "broken.xlsx", "not a zip", std::nullopt, {CrossDlg::kNoExcelText}},
      {"a cancelled range", "good.xlsx", good, std::nullopt, {}},
      {"the same cell twice", "good.xlsx", good, std::make_pair("A1", "a1"), {CrossDlg::kBadRangeText}},
      {"an empty end", "good.xlsx", good, std::make_pair("A1", " "), {CrossDlg::kBadRangeText}},
      {"no cell at all", "good.xlsx", good, std::make_pair("A1", "M0"), {CrossDlg::kBadRangeText}},
      {"a comma-separated file", "good.csv", "Cross,100,IBM,MKT,,,MR\n", std::make_pair("A1", "M1"), {}},
  };
  for (const Case &c : cases) {
    // All the cases share one fake prompt, so the boxes of the case before have to go first.
    fakes.prompt.Clear();
    station.openPath = folder.File(c.file);
    testkit::WriteAll(*station.openPath, c.content);
    // Only the files named good get as far as the range question. For the others no answer may be
    // queued, since no range dialog opens to take it.
    if (c.file.starts_with("good"))
      AnswerRange(c.range);
    size_t rows = 0;
    Run([&](plat::FakeSurface &s, CrossDlg &dialog) {
      s.Click(CrossDlg::kImport);
      rows = dialog.Rows().size();
    });
    EXPECT_EQ(Boxes(), c.boxes) << c.what;
    // The comma-separated file is the only case with an accepted range, A1 to M1, which is one
    // row. A cancelled range leaves no row and shows no box either.
    EXPECT_EQ(rows, c.what == std::string("a comma-separated file") ? 1u : 0u) << c.what;
  }
}

TEST_F(ImportCrossDlgTest, TheProposedRangeEndsWhereTheJumpDownFromA1Lands) {
  const auto sheetOf = [](std::vector<int32_t> filledRows) {
    WorkbookSheet sheet;
    // The row numbers are zero-based, so row 6 is the cell A7.
    for (int32_t row : filledRows)
      sheet.Put(row, 0) = {.kind = CellKind::kText, .text = "x"};
    return sheet;
  };
  // Rows 0 to 9999 put the end of the run at row 10000 of the sheet, the first address with six
  // characters.
  std::vector<int32_t> long_run(10000);
  for (int32_t i = 0; i < 10000; ++i)
    long_run[static_cast<size_t>(i)] = i;
  EXPECT_EQ(ProposedCrossRangeEnd(sheetOf({0, 1, 2, 3, 4}), false), "M5");
  EXPECT_EQ(ProposedCrossRangeEnd(sheetOf({0, 1, 2, 3, 4}), true), "Q5");
  EXPECT_EQ(ProposedCrossRangeEnd(sheetOf({0, 6, 7}), false), "M7");
  // A single filled cell lands on the sheet's last row, whose address is also too long to propose.
  EXPECT_EQ(ProposedCrossRangeEnd(sheetOf({0}), false), "");
  EXPECT_EQ(ProposedCrossRangeEnd(sheetOf(long_run), false), "");
  EXPECT_EQ(ProposedCrossRangeEnd(sheetOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), false), "M11");
}

TEST_F(ImportCrossDlgTest, PasteReadsUtf8OrLatin1AndRefusesALongLineWhole) {
  // The text before the spaces has 23 characters, so the line comes to 23 + 240 + 1 = 264, over
  // the limit of 255.
  const std::string longLine = "Cross;100;IBM;MKT;;;MR;" + std::string(240, ' ') + "X";
  // The lone byte FC is not valid UTF-8, so the text is read as Latin-1 and the symbol comes back
  // as the two bytes C3 BC. The empty line at the end adds no error.
  fakes.clipboard.SetText("Cross;100;IBM;MKT;;;MR\nCross;50;Z\xFC;MKT;;;MR\n" + longLine + "\n\n");
  Run([&](plat::FakeSurface &s, CrossDlg &dialog) {
    s.Click(CrossDlg::kPaste);
    EXPECT_EQ(dialog.Rows().size(), 1u);
    EXPECT_EQ(s.GetText(CrossDlg::kCount), "1");
  });
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Errors occurred on '2' items.\n\nInvalid Symbol \"Z\xC3\xBC\".\n" +
                                              std::string(CrossDlg::kLongLineText)});

  // Nothing on the clipboard: an empty list and no box.
  fakes.prompt.Clear();
  fakes.clipboard.ClearText();
  Run([&](plat::FakeSurface &s, CrossDlg &dialog) {
    // Two good rows are pasted first, to show that pasting from an empty clipboard clears the list
    // and does not leave it as it was.
    PasteTwoCrosses(s);
    fakes.clipboard.ClearText();
    s.Click(CrossDlg::kPaste);
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_EQ(s.GetText(CrossDlg::kCount), "0");
  });
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ImportCrossDlgTest, SendAsksThenSendsEveryRowAsAWholeCrossAndCloses) {
  Run([&](plat::FakeSurface &s, CrossDlg &) {
    // With no rows the send stops before the question, so this box is number 0 and the first
    // confirmation is number 1.
    s.Click(CrossDlg::kSend);
    EXPECT_EQ(Boxes(), std::vector<std::string>{CrossDlg::kNoOrdersText});
    PasteTwoCrosses(s);
    // After No nothing has left, the window stays open and Send is enabled again, which lets the
    // same rows go out with the second answer.
    fakes.prompt.QueueAnswer(plat::kIdNo);
    s.Click(CrossDlg::kSend);
    EXPECT_TRUE(view.elements.empty());
    EXPECT_FALSE(s.modal_ended());
    EXPECT_TRUE(s.IsEnabled(CrossDlg::kSend));
    fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(CrossDlg::kSend);
  });
  EXPECT_TRUE(ended);
  EXPECT_EQ(fakes.prompt.shown()[1].text, CrossDlg::kConfirmText);
  EXPECT_EQ(fakes.prompt.shown()[1].caption, CrossDlg::kConfirmTitle);
  ASSERT_EQ(view.elements.size(), 2u);
  EXPECT_NE(view.elements[1].element.find("Grp=\"CAAB\" Tif=\"DAY\" Cnt=\"2\" Sym=\"MSFT\""), std::string::npos);
  // Each cross sends a buy leg and then a sell leg, so index 3 is the sell leg of the second
  // cross, the short one.
  ASSERT_EQ(station.legs.size(), 4u);
  EXPECT_EQ(station.legs[3].side, "SSHRT CROSS");
  EXPECT_EQ(station.server.askedFlags.size(), 4u);
}

TEST_F(ImportCrossDlgTest, ARefusedCustomerSendsNothingAndASecondSendIsRefusedWhileItsBoxIsOpen) {
  // Without the confirmation the credit check comes straight after the click. The entry for B2
  // makes that check refuse the customer.
  station.confirm = false;
  station.server.codes["B2"] = 0;
  int clicks = 0;
  Run([&](plat::FakeSurface &s, CrossDlg &dialog) {
    PasteTwoCrosses(s);
    station.onBox = [&] {
      EXPECT_FALSE(s.IsEnabled(CrossDlg::kSend));
      // Only the first box starts another send, which would otherwise call itself without end if
      // the guard failed. OnSend is called directly because the button is disabled at that moment.
      if (clicks++ == 0)
        dialog.OnSend();
    };
    s.Click(CrossDlg::kSend);
    EXPECT_TRUE(s.IsEnabled(CrossDlg::kSend));
    // A refused credit check keeps both rows, so the user can try again.
    EXPECT_EQ(dialog.Rows().size(), 2u);
  });
  EXPECT_FALSE(ended);
  EXPECT_TRUE(view.elements.empty());
  EXPECT_TRUE(station.legs.empty());
  // One credit check of the four customers despite the second click.
  EXPECT_EQ(station.server.batchSizes.size(), 4u);
  ASSERT_EQ(station.boxes.size(), 2u);
  EXPECT_NE(station.boxes[1].find("\nB2\n\nNo orders in this import will be sent"), std::string::npos);
}

TEST_F(ImportCrossDlgTest, ALegThatFailsLeavesTheWindowOpenWithTheRowsNotSent) {
  station.confirm = false;
  // The sell leg of the second cross fails after the first cross has gone out, so the send ends
  // early with one row left.
  station.failingLegs = {"SSHRT CROSS B2"};
  Run([&](plat::FakeSurface &s, CrossDlg &dialog) {
    PasteTwoCrosses(s);
    s.Click(CrossDlg::kSend);
    ASSERT_EQ(dialog.Rows().size(), 1u);
    EXPECT_EQ(dialog.Rows()[0].symbol, "MSFT");
    EXPECT_EQ(s.GetText(CrossDlg::kCount), "1");
    EXPECT_EQ(ListRow(dialog, 0)[2], "MSFT");
    // Sent again, the first cross does not go twice.
    station.failingLegs.clear();
    s.Click(CrossDlg::kSend);
  });
  EXPECT_TRUE(ended);
  // The half-sent group CAAB is cancelled, and the second send uses a new group id for the same
  // cross.
  EXPECT_EQ(view.cancelledGroups, std::vector<std::string>{"STA1_CAAB"});
  ASSERT_EQ(view.elements.size(), 4u);
  EXPECT_NE(view.elements[3].element.find("Grp=\"CAAC\""), std::string::npos);
  EXPECT_NE(view.elements[3].element.find("Sym=\"MSFT\""), std::string::npos);
}

TEST_F(ImportCrossDlgTest, CreateSheetWritesTheWorkbookWhereTheUserChoseAndOpensIt) {
  station.routes = {{"CROSSNOW", "XCBSX"}, {"ARCA", "ARCA"}};
  // The branch is set before Run because the dialog reads it once, while it is being initialized.
  station.branch = "QVR";
  Run([&](plat::FakeSurface &s, CrossDlg &dialog) {
    EXPECT_EQ(dialog.List().GetColumnCount(), 17);
    s.Click(CrossDlg::kCreateSheet); // cancelled
    // Until this line the fake has no path to give, so the click above acts as a cancelled
    // question. Both clicks still record their filter.
    station.savePath = folder.File("New.xlsx");
    s.Click(CrossDlg::kCreateSheet);
  });
  EXPECT_EQ(station.filters, (std::vector<std::string>{CrossDlg::kSheetFilter, CrossDlg::kSheetFilter}));
  ASSERT_EQ(fakes.shell.opened, std::vector<std::string>{*station.savePath});
  const WorkbookReader reader;
  WorkbookSheet sheet;
  std::string error;
  ASSERT_TRUE(reader.ReadFile(*station.savePath, sheet, error, std::nullopt, 1)) << error;
  // Of the two routes only CROSSNOW is written to this column; the cell below it is empty.
  EXPECT_EQ(sheet.At(1, 1).text, "CROSSNOW");
  EXPECT_EQ(sheet.At(2, 1).kind, CellKind::kEmpty);
  EXPECT_EQ(sheet.At(0, 5).text, "InfoSource");

  // A file that cannot be written is told, and nothing opens.
  fakes.shell.opened.clear();
  // The folder named missing is never created, so the write fails before anything can be opened.
  station.savePath = folder.File("missing/New.xlsx");
  Run([&](plat::FakeSurface &s, CrossDlg &) { s.Click(CrossDlg::kCreateSheet); });
  EXPECT_TRUE(fakes.shell.opened.empty());
  EXPECT_EQ(Boxes().back(), CrossDlg::kNoExcelText);
}

} // namespace
} // namespace qel
