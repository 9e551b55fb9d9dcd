/*
 * Drives the import of stock crosses from raw cells or pasted text up to accepted rows, then the
 * workbook handed out for filling in. Reader tests compare a whole CrossImportRow, so a value
 * landing in the wrong column fails as surely as a missing one. Tests of the checks send rows
 * through Check, which runs ValidateCrossImportRow against a fake station and gathers accepted
 * rows and errors side by side. Messages are compared as one full text, which pins their order and
 * their once-per-key rule as well as their wording. The sheet test writes a real file and reads it
 * back through WorkbookReader.
 */
#include "app/tools/crosses/CrossImportRows.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/crosses/CrossImportSheet.h"
#include "app/tools/crosses/testing/FakeCrossImportStation.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

WorkbookCell Text(const std::string &text) { return {.kind = CellKind::kText, .text = text}; }
// The value is held both as whole and as number, while a Float cell fills number alone.
WorkbookCell Int(int64_t value) { return {.kind = CellKind::kInt, .whole = value, .number = double(value)}; }
WorkbookCell Float(double value) { return {.kind = CellKind::kFloat, .number = value}; }
WorkbookCell Other(const std::string &text) { return {.kind = CellKind::kOther, .text = text}; }
// The code sits in text just as a text cell's content does, so the kind alone tells the two apart.
WorkbookCell Error(const std::string &code) { return {.kind = CellKind::kError, .text = code}; }
WorkbookCell Empty() { return {}; }

using FakeCrossFacts = FakeCrossImportStation;

// A row that passes the checks as it stands, so a test that spoils one field knows which fault
// refused it. The symbol is in lower case to exercise normalising, and the price is a number
// because the type Inside NBBO does not go with an empty or worded price.
CrossImportRow GoodRow() {
  CrossImportRow row;
  row.instruction = "Cross";
  row.quantity = 100;
  row.symbol = "ibm";
  row.price = "10.25";
  row.buyCustomer = "ACC1";
  row.sellCustomer = "ACC2";
  row.route = "CB";
  row.type = "Inside NBBO";
  return row;
}

// What one import leaves behind: the accepted rows in input order and the errors of the refused
// ones.
struct Checked {
  std::vector<CrossImportRow> accepted;
  CrossImportErrors errors;
};

// One CrossImportErrors serves the whole list, since a message is held back only when its key was
// added to the same object before. The reader's error flag is passed as false, so a refusal here
// comes from the checks themselves.
Checked Check(const std::vector<CrossImportRow> &rows, FakeCrossFacts &facts, bool qvr = false) {
  Checked out;
  for (const CrossImportRow &row : rows)
    ValidateCrossImportRow(row, false, qvr, facts, out.errors, out.accepted);
  return out;
}

// ---- reading cells and lines

TEST(CrossImportCellsTest, EachColumnTakesOnlyTheKindsOfCellItReads) {
  // The cells run from column A; columns past the end of the list count as not filled. expect is
  // the whole row, including on a failed read, where the field at fault keeps its default.
  struct Case {
    const char *what;
    std::vector<WorkbookCell> cells;
    bool qvr;
    bool error;
    CrossImportRow expect;
  };
  // The price is MKT so that cases about other columns stay clear of number formatting.
  CrossImportRow base;
  base.instruction = "Cross";
  base.quantity = 100;
  base.symbol = "IBM";
  base.price = "MKT";
  // Changes a copy, so base stays the same for the cases that follow.
  const auto with = [&](auto change) {
    CrossImportRow row = base;
    change(row);
    return row;
  };
  // Two outcomes for a cell of the wrong kind are kept apart here. In the quantity and price
  // columns it marks the row as an error; in the customer and text columns it is passed over and
  // the row stays good. An error cell marks the row wherever these cases place it.
  const std::vector<Case> cases = {
      {"whole quantity", {Text("Cross"), Int(100), Text("IBM"), Text("MKT")}, false, false, base},
      {"floating quantity is cut", {Text("Cross"), Float(100.9), Text("IBM"), Text("MKT")}, false, false, base},
      {"quantity as text", {Text("Cross"), Text(" 100 "), Text("IBM"), Text("MKT")}, false, false, base},
      {"a grouped quantity text is not read as 1",
       {Text("Cross"), Text("1,000"), Text("IBM"), Text("MKT")},
       false,
       true,
       with([](CrossImportRow &r) { r.quantity = 0; })},
      {"quantity past 32 bits",
       {Text("Cross"), Float(5e9), Text("IBM"), Text("MKT")},
       false,
       true,
       with([](CrossImportRow &r) { r.quantity = 0; })},
      {"an empty quantity",
       {Text("Cross"), Empty(), Text("IBM"), Text("MKT")},
       false,
       true,
       with([](CrossImportRow &r) { r.quantity = 0; })},
      {"a yes/no quantity",
       {Text("Cross"), Other("TRUE"), Text("IBM"), Text("MKT")},
       false,
       true,
       with([](CrossImportRow &r) { r.quantity = 0; })},
      {"an error cell is skipped and marks the row",
       {Text("Cross"), Int(100), Error("#N/A"), Text("MKT")},
       false,
       true,
       with([](CrossImportRow &r) { r.symbol.clear(); })},
      {"a whole price", {Text("Cross"), Int(100), Text("IBM"), Int(12)}, false, false, with([](CrossImportRow &r) {
         // A whole number keeps no decimals, while a floating 10.5 becomes 10.50 with two.
         r.price = "12";
       })},
      {"a floating price",
       {Text("Cross"), Int(100), Text("IBM"), Float(10.5)},
       false,
       false,
       with([](CrossImportRow &r) { r.price = "10.50"; })},
      {"a date as price",
       {Text("Cross"), Int(100), Text("IBM"), Other("2026-01-05")},
       false,
       true,
       with([](CrossImportRow &r) { r.price.clear(); })},
      {"numeric customers",
       {Text("Cross"), Int(100), Text("IBM"), Text("MKT"), Int(12345), Float(7.5)},
       false,
       false,
       with([](CrossImportRow &r) {
         // Account numbers typed as numbers follow the same formatting as prices: 12345 stays
         // whole and 7.5 gains a second decimal.
         r.buyCustomer = "12345";
         r.sellCustomer = "7.50";
       })},
      {"a yes/no customer is ignored",
       {Text("Cross"), Int(100), Text("IBM"), Text("MKT"), Other("FALSE")},
       false,
       false,
       base},
      {"a number in a text column is ignored",
       {Text("Cross"), Int(100), Text("IBM"), Text("MKT"), Empty(), Empty(), Empty(), Empty(), Int(1234)},
       false,
       false,
       base},
      {"QVR times from day fractions",
       {Text("Cross"), Int(100), Text("IBM"), Text("MKT"), Empty(), Empty(), Empty(), Empty(), Empty(), Empty(),
        Empty(), Empty(), Empty(), Text("Chat"), Float(0.75), Text("Phone"), Text("09:30:00")},
       true,
       false,
       with([](CrossImportRow &r) {
         // 0.75 of a day is 18 hours, hence 18:00:00. The sell time is a text cell and is taken
         // over as it stands.
         r.infoSourceBuy = "Chat";
         r.infoTimeBuy = "18:00:00";
         r.infoSourceSell = "Phone";
         r.infoTimeSell = "09:30:00";
       })},
      {"QVR columns are ignored off the QVR branch",
       {Text("Cross"), Int(100), Text("IBM"), Text("MKT"), Empty(), Empty(), Empty(), Empty(), Empty(), Empty(),
        Empty(), Empty(), Empty(), Text("Chat"), Float(0.75)},
       false,
       false,
       base},
  };
  // The cases share one loop, so the name is printed with a failure to tell which one broke.
  for (const Case &c : cases) {
    const CrossImportRawRow read = ReadCrossSheetRow(c.cells, c.qvr);
    EXPECT_EQ(read.error, c.error) << c.what;
    EXPECT_EQ(read.row, c.expect) << c.what;
  }
}

TEST(CrossImportCellsTest, TheRawTextHoldsEveryReadableCellSoABlankRowIsSkipped) {
  // The error cell adds nothing, not even a second blank between its neighbours. 1.5 keeps its
  // short form here, although the same number read as a price would become 1.50.
  EXPECT_EQ(ReadCrossSheetRow({Text("Cross"), Int(100), Error("#REF!"), Float(1.5), Other("TRUE")}, false).rawText,
            "Cross 100 1.5 TRUE");
  // A cell holding blanks alone must count as empty too; otherwise a row that looks blank would be
  // checked and refused for its missing fields.
  EXPECT_EQ(ReadCrossSheetRow({Empty(), Empty(), Text("  ")}, false).rawText, "");
}

// Both separators are covered: semicolons in the first line and tabs in the second.
TEST(CrossImportClipboardTest, FieldsGoToTheirColumnsAndTheFirstFourAreRequired) {
  // Four fields are enough. The columns after them stay empty and do not mark the row.
  CrossImportRawRow read = ReadCrossClipboardLine("Cross;100;IBM;MKT", false);
  EXPECT_FALSE(read.error);
  EXPECT_EQ(read.row.instruction, "Cross");
  EXPECT_EQ(read.row.quantity, 100);
  EXPECT_EQ(read.row.buyCustomer, "");
  EXPECT_EQ(read.row.route, "");

  // Fifteen of the seventeen QVR fields are given, so the line ends at the buy time and the two
  // sell fields must come out empty.
  read =
      ReadCrossClipboardLine("Short\t200\tMSFT\t10.5\tB1\tS1\tCB\tSweep\tBR2\tBR3\tCASH\tA\tP\tChat\t10:00:00", true);
  EXPECT_FALSE(read.error);
  // The quantity is stored as a number, so this also shows ColumnText turning it back into text.
  EXPECT_EQ(read.row.ColumnText(kCrossColQty), "200");
  for (const auto &[column, text] : std::vector<std::pair<int, std::string>>{{kCrossColSellCust, "S1"},
                                                                             {kCrossColRoute, "CB"},
                                                                             {kCrossColType, "Sweep"},
                                                                             {kCrossColSellBranch, "BR3"},
                                                                             {kCrossColSettlement, "CASH"},
                                                                             {kCrossColContraCap, "P"},
                                                                             {kCrossColInfoTimeBuy, "10:00:00"},
                                                                             {kCrossColInfoSourceSell, ""}})
    EXPECT_EQ(read.row.ColumnText(column), text) << column;

  // In turn: an empty quantity, a line that ends before the price, a quantity that is no number,
  // and an empty instruction.
  for (const char *line : {"Cross;;IBM;MKT", "Cross;100;IBM", "Cross;abc;IBM;MKT", ";100;IBM;MKT"})
    EXPECT_TRUE(ReadCrossClipboardLine(line, false).error) << line;
}

TEST(CrossImportClipboardTest, LinesLoseTheirTrailingBlanksAndALongLineIsMarkedNotCut) {
  // The fixed start is 18 characters, so 238 more make 256, one past kCrossImportLineLimit.
  const std::string longLine = "Cross;100;IBM;MKT;" + std::string(238, 'A');
  ASSERT_EQ(longLine.size(), 256u);
  const std::string exact = longLine.substr(0, 255);
  // 255 characters of which one takes two bytes in UTF-8.
  const std::string wide = "\xC3\xA9" + exact.substr(1);
  // The long line gets a trailing tab and carriage return to show that these are gone from the
  // returned text. The two line feeds in a row give one empty line, and the last line feed opens
  // no further line, which makes five.
  const std::vector<CrossClipboardLine> lines =
      SplitCrossClipboardText("Cross;100;IBM;MKT\t\t \r\n\n" + longLine + "\t\r\n" + exact + "\n" + wide + "\n");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], (CrossClipboardLine{"Cross;100;IBM;MKT", false}));
  EXPECT_EQ(lines[1], (CrossClipboardLine{"", false}));
  // The marked line keeps all 256 characters, so nothing of it is lost to whoever reports it.
  EXPECT_EQ(lines[2], (CrossClipboardLine{longLine, true}));
  EXPECT_FALSE(lines[3].tooLong);
  // This line has 256 bytes but 255 characters, so the limit has to be counted in characters.
  EXPECT_FALSE(lines[4].tooLong);
  EXPECT_TRUE(SplitCrossClipboardText("").empty());
}

TEST(CrossImportClipboardTest, TextThatIsNotUtf8IsReadAsLatin1) {
  // The same word comes out of both encodings: the two bytes C3 BC pass through, and the single
  // byte FC is widened to them.
  EXPECT_EQ(CrossClipboardTextToUtf8("Z\xC3\xBCrich"), "Z\xC3\xBCrich");
  EXPECT_EQ(CrossClipboardTextToUtf8("Z\xFCrich"), "Z\xC3\xBCrich");
  // A lone lead byte at the end, an overlong form and a surrogate are no UTF-8.
  EXPECT_EQ(CrossClipboardTextToUtf8("a\xC3"), "a\xC3\x83");
  // Falling back applies to each byte on its own: C0 becomes C3 80 and AF becomes C2 AF.
  EXPECT_EQ(CrossClipboardTextToUtf8("\xC0\xAF"), "\xC3\x80\xC2\xAF");
  EXPECT_EQ(CrossClipboardTextToUtf8("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");
}

// ---- the checks

TEST(CrossImportChecksTest, AGoodRowIsNormalisedGivenItsSidesAndRoutedToItsDestination) {
  // The row is made untidy on purpose: blanks around the instruction, a lower-case customer, no
  // sell customer and needless zeros in the price.
  FakeCrossFacts facts;
  CrossImportRow row = GoodRow();
  row.instruction = " short exempt ";
  row.buyCustomer = "acc1";
  row.sellCustomer = "";
  row.type = "inside nbbo";
  row.price = "10.2500";
  const Checked out = Check({row}, facts);
  ASSERT_EQ(out.accepted.size(), 1u) << out.errors.Text();
  const CrossImportRow &got = out.accepted[0];
  EXPECT_EQ(got.instruction, "SHORT EXEMPT");
  EXPECT_EQ(got.buySide, "BUY CROSS");
  // The instruction shapes the sell side alone; the buy side is still a plain BUY CROSS for a
  // short exempt row.
  EXPECT_EQ(got.sellSide, "SSHRT EXEMPT CROSS");
  EXPECT_EQ(got.symbol, "IBM");
  EXPECT_EQ(got.price, "10.25");
  EXPECT_EQ(got.buyCustomer, "ACC1");
  // An empty customer is filled from the station's default instead of being refused.
  EXPECT_EQ(got.sellCustomer, "DEF1");
  // The type keeps its spelling, so matching it to number 1 has to disregard case.
  EXPECT_EQ(got.type, "inside nbbo");
  EXPECT_EQ(got.typeNumber, 1);
  // The route now holds the destination found for CB, and the type code is later derived from that
  // text.
  EXPECT_EQ(got.route, "XCBSX");
  EXPECT_EQ(got.buyBranch, "BR1");
  EXPECT_EQ(got.sellBranch, "BR1");
  EXPECT_EQ(facts.securities, std::vector<std::string>{"IBM"});
  EXPECT_EQ(out.errors.Count(), 0);
}

// Every row lacks a price, and two of them also have a bad quantity.
TEST(CrossImportChecksTest, EachKindOfErrorIsToldOnceWhileEveryRowCounts) {
  FakeCrossFacts facts;
  std::vector<CrossImportRow> rows(10, GoodRow());
  for (CrossImportRow &row : rows)
    row.price.clear();
  rows[3].quantity = 0;
  // This row's own quantity never shows up in the text: the message is keyed by its kind, so the 0
  // of the row before it has already used the key.
  rows[4].quantity = -5;
  const Checked out = Check(rows, facts);
  EXPECT_TRUE(out.accepted.empty());
  // A row with several faults still counts once, so ten rows give 10, although rows 3 and 4 fail
  // three checks each.
  EXPECT_EQ(out.errors.Count(), 10);
  // The empty price also fails the numeric check of an Inside NBBO cross.
  EXPECT_EQ(out.errors.Text(), "A required field is empty. The first four fields must not be empty.\n"
                               "Price must be numeric when type other than \"Midpoint\" is specified.\n"
                               "Invalid Quantity 0.\n");
  EXPECT_EQ(CrossImportResultText(out.errors), "Errors occurred on '10' items.\n\n" + out.errors.Text());
  // A refused row must not make its symbol's security known to the station.
  EXPECT_TRUE(facts.securities.empty());
}

TEST(CrossImportChecksTest, RowsAreRefusedWithTheMessageOfTheirFault) {
  // change is a plain function pointer, so the lambdas of the table may not capture anything.
  struct Case {
    const char *what;
    void (*change)(CrossImportRow &);
    std::string message; // empty: refused without a message of its own
  };
  const std::vector<Case> cases = {
      {"instruction Sell", [](CrossImportRow &r) { r.instruction = "Sell"; },
       "Invalid instruction \"SELL\". Use \"Cross\", \"Short\" or \"Short Exempt\".\n"},
      {"a currency pair", [](CrossImportRow &r) { r.symbol = "EUR/USD"; },
       "Invalid symbol \"EUR/USD\". Only stock symbols are supported.\n"},
      {"a symbol with a dot and no dash", [](CrossImportRow &r) { r.symbol = "BRK.B"; }, "Invalid Symbol \"BRK.B\".\n"},
      {"a symbol of 20 characters", [](CrossImportRow &r) { r.symbol = std::string(20, 'A'); },
       "Invalid Symbol \"" + std::string(20, 'A') + "\".\n"},
      {"a buy customer with a blank", [](CrossImportRow &r) { r.buyCustomer = "AC 1"; },
       "Invalid Buy Customer \"AC 1\".\n"},
      {"a sell customer with a blank", [](CrossImportRow &r) { r.sellCustomer = "AC 2"; }, ""},
      {"a buy customer without a record", [](CrossImportRow &r) { r.buyCustomer = "NOREC"; }, ""},
      {"a route without a destination", [](CrossImportRow &r) { r.route = "NOWHERE"; },
       "Bad Route: \"NOWHERE\".\nCannot specify type with route \"NOWHERE\".\n"},
      {"a route off the cross codes", [](CrossImportRow &r) { r.route = "ARCA"; },
       "Bad Route: \"ARCA\".\nCannot specify type with route \"ARCA\".\n"},
      {"a CBSX route without a type", [](CrossImportRow &r) { r.type.clear(); },
       "Invalid Type. Choose \"Inside NBBO\", \"Qualified\", \"Sweep\" or \"Midpoint\" for route \"CB\".\n"},
      {"Midpoint at a price", [](CrossImportRow &r) { r.type = "Midpoint"; },
       "Type Midpoint requires price to be MKT.\n"},
      {"an MLMEX route with Sweep",
       [](CrossImportRow &r) {
         // The message repeats the route as it was typed, ML, and not the destination it resolves
         // to.
         r.route = "ML";
         r.type = "Sweep";
       },
       "Cannot specify type with route \"ML\".\n"},
      {"a TAL route is never a cross route",
       [](CrossImportRow &r) {
         // The row keeps the type Inside NBBO from GoodRow, yet the text expected here speaks of
         // the route and the capacity alone.
         r.route = "TL";
         r.ourCapacity = "A";
       },
       "Bad Route: \"TL\".\nCannot specify capacity with route \"TL\".\n"},
      {"a branch of five characters", [](CrossImportRow &r) { r.sellBranch = "ABCDE"; }, "Invaild branch \"ABCDE\".\n"},
      {"a capacity other than A or P", [](CrossImportRow &r) { r.contraCapacity = "x"; },
       "Invalid capacity \"X\". It must be 'A' or 'P'\n"},
  };
  for (const Case &c : cases) {
    // Each case gets a new station and new errors, so a key used by one case cannot silence the
    // next.
    FakeCrossFacts facts;
    // This is one of the cases with an empty message: the row is counted as refused, yet no text
    // explains it.
    facts.unknownCustomers = {"NOREC"};
    CrossImportRow row = GoodRow();
    c.change(row);
    const Checked out = Check({row}, facts);
    EXPECT_TRUE(out.accepted.empty()) << c.what;
    // Checked apart from the text, because a refusal without a message would otherwise look the
    // same as no refusal.
    EXPECT_EQ(out.errors.Count(), 1) << c.what;
    EXPECT_EQ(out.errors.Text(), c.message) << c.what;
  }
}

// Walks through type numbers 2 to 7 and the rows without a type; number 1 is covered by the good
// row above.
TEST(CrossImportChecksTest, TheRouteFamilyDecidesTheTypeNumber) {
  struct Case {
    const char *route;
    const char *type;
    const char *price;
    int32_t number;
    const char *code;
  };
  // Different numbers can share a code: Midpoint on CB is 3, VWAP Exception on ML is 5, and both
  // give CB-M. A row without a type gets number 0 and no code, which the MR and RZ routes accept.
  const std::vector<Case> cases = {
      {"CB", "Midpoint", "MKT", 3, "CB-M"},
      {"CB", "sweep", "10", 2, "CB-S"},
      {"CB", "Qualified", "10", 4, "CB-Q"},
      {"ML", "VWAP Exception", "10", 5, "CB-M"},
      {"ML", "twap exception", "10", 6, "CB-S"},
      {"MR", "Average Price Trade", "10", 7, "CB-A"},
      {"MR", "", "MKT", 0, ""},
      {"RZ", "", "10", 0, ""},
  };
  for (const Case &c : cases) {
    FakeCrossFacts facts;
    CrossImportRow row = GoodRow();
    row.route = c.route;
    row.type = c.type;
    row.price = c.price;
    const Checked out = Check({row}, facts);
    // Stops the test at a refused row, since the lines below read accepted[0].
    ASSERT_EQ(out.accepted.size(), 1u) << c.route << " " << c.type << ": " << out.errors.Text();
    EXPECT_EQ(out.accepted[0].typeNumber, c.number) << c.type;
    // The code is asked with the route of the accepted row, which is the destination by then; the
    // name typed in the sheet is not what the function matches on.
    EXPECT_EQ(GetCrossTypeCode(out.accepted[0].route, out.accepted[0].typeNumber), c.code) << c.type;
  }
}

TEST(CrossImportChecksTest, MessagesKeyedByAValueAreToldOncePerValueAndHideNoOtherKind) {
  FakeCrossFacts facts;
  // Both customers of GoodRow are stopped, so all three rows are refused for the same two accounts
  // and each account is told once.
  facts.stopped = {"ACC1", "ACC2"};
  std::vector<CrossImportRow> rows(3, GoodRow());
  // ACC is a part of ACC1 and ACC2. A test for repeats that searched the message text, instead of
  // comparing keys, would take the route for already told.
  rows[1].route = "ACC";
  rows[2].route = "ACC";
  rows[2].buyBranch = "ABCDEF";
  const Checked out = Check(rows, facts);
  // The route "ACC" is in the text already (in the stopped accounts), yet its
  // own message is still told.
  EXPECT_EQ(out.errors.Text(), "Account stopped \"ACC1\".\nAccount stopped \"ACC2\".\nBad Route: \"ACC\".\n"
                               "Cannot specify type with route \"ACC\".\nInvaild branch \"ABCDEF\".\n");
  // The third row adds just its branch message, but it still counts as a refused row.
  EXPECT_EQ(out.errors.Count(), 3);
}

TEST(CrossImportChecksTest, QvrSourcesDecideWhetherTheTimeIsChecked) {
  struct Case {
    const char *source;
    const char *time;
    bool accepted;
    const char *keptTime;
  };
  // Discretionary needs no time: the bad 25:00:00 is dropped, not refused. Chat and phone do need
  // one, and phone shows that case does not matter. Fax is not a known source, so even a good time
  // does not save the row.
  const std::vector<Case> cases = {
      {"Discretionary", "25:00:00", true, ""},
      {"Chat", "25:00:00", false, ""},
      {"phone", "09:30:05", true, "09:30:05"},
      {"Fax", "09:30:05", false, ""},
  };
  for (const Case &c : cases) {
    FakeCrossFacts facts;
    CrossImportRow row = GoodRow();
    // Both sides get the same source and time, because an empty source on either side would refuse
    // the row by itself.
    row.infoSourceBuy = row.infoSourceSell = c.source;
    row.infoTimeBuy = row.infoTimeSell = c.time;
    const Checked out = Check({row}, facts, true);
    ASSERT_EQ(out.accepted.size(), c.accepted ? 1u : 0u) << c.source << ": " << out.errors.Text();
    if (c.accepted)
      EXPECT_EQ(out.accepted[0].infoTimeSell, c.keptTime) << c.source;
  }
  // The buy side has a known source with a bad hour and the sell side has no source at all, so one
  // row yields both QVR messages.
  FakeCrossFacts facts;
  CrossImportRow row = GoodRow();
  row.infoSourceBuy = "Chat";
  row.infoTimeBuy = "25:00:00";
  EXPECT_EQ(Check({row}, facts, true).errors.Text(),
            "QVR Time Error Value: (25:00:00) Please format time as HH:MM:SS \n"
            "QVR Error Value: () Please select an appropriate icon from the dropdown.\n");
}

TEST(CrossImportChecksTest, TimesAndCodesFollowTheirTables) {
  // 0.3958449074 of a day is 34200.99999936 seconds. Cutting that would give 09:30:00, so the
  // expected 09:30:01 requires rounding to the nearest second. A negative value is no time and
  // gives an empty text.
  for (const auto &[value, text] : std::vector<std::pair<double, std::string>>{
           {0.5, "12:00:00"}, {0.75, "18:00:00"}, {0.0, "00:00:00"}, {0.3958449074, "09:30:01"}, {-0.1, ""}})
    EXPECT_EQ(ExcelDayFractionToTime(value), text) << value;
  // Comparisons with NaN are false, so a range test written as value below zero would let it
  // through.
  EXPECT_EQ(ExcelDayFractionToTime(std::numeric_limits<double>::quiet_NaN()), "");

  // The form is strict as well as the range: two digits in each part, colons between them and
  // nothing after the seconds.
  for (const auto &[time, good] : std::vector<std::pair<std::string, bool>>{{"23:59:59", true},
                                                                            {"00:00:00", true},
                                                                            {"24:00:00", false},
                                                                            {"12:60:00", false},
                                                                            {"9:30:00", false},
                                                                            {"09-30-00", false},
                                                                            {"09:3a:00", false},
                                                                            {"09:30:000", false}}) {
    CrossImportErrors errors;
    EXPECT_EQ(ValidateQvrTime(time, errors), good) << time;
  }

  EXPECT_EQ(GetCrossTypeCode("XCBSX", 2), "CB-S");
  EXPECT_EQ(GetCrossTypeCode("XTAL", 1), "CB-N");
  // The ending is matched by exact case here, while IsCrossRouteDestination below takes either
  // case.
  EXPECT_EQ(GetCrossTypeCode("xcbsx", 2), "");
  EXPECT_EQ(GetCrossTypeCode("XCBSX", 8), "");
  // XRUZA has none of the endings that carry a type code, so even a valid number gives nothing.
  EXPECT_EQ(GetCrossTypeCode("XRUZA", 1), "");
  EXPECT_TRUE(IsCrossRouteDestination("abc-autoex"));
  // The two tests differ on purpose in what they cover: XTAL has type codes, as shown above, but
  // is not a cross route.
  EXPECT_FALSE(IsCrossRouteDestination("XTAL"));
  EXPECT_TRUE(CompareQvrBranch("QVR"));
  EXPECT_FALSE(CompareQvrBranch("qvr"));
}

// ---- the new workbook

TEST(CrossImportSheetTest, TheNewWorkbookReadsBackWithTitlesListsAndRoutes) {
  // Two of the six names survive, in sorted order. Ping-CB and Spray-1 are left out although their
  // destinations end with CBSX and MRDX, and the lower-case xcbsx does not count as a match.
  const std::vector<std::string> routes = CrossSheetRouteNames({{"ZED", "ZZCBSX"},
                                                                {"Ping-CB", "PCBSX"},
                                                                {"Spray-1", "SMRDX"},
                                                                {"ARCA", "ARCA"},
                                                                {"lower", "xcbsx"},
                                                                {"ALPHA", "AMLMEX"}});
  EXPECT_EQ(routes, (std::vector<std::string>{"ALPHA", "ZED"}));

  testkit::TempDir dir;
  // Both layouts go through a real file, so the writer and the reader have to agree on them.
  for (const bool qvr : {false, true}) {
    const std::string path = dir.File(qvr ? "qvr.xlsx" : "plain.xlsx");
    std::string error;
    ASSERT_TRUE(WriteWorkbook(path, CrossImportWorkbook(qvr, routes), error)) << error;
    const WorkbookReader reader;
    WorkbookSheet titles;
    // With no sheet named, the first one is read; the later call passes 1 to get the sheet that
    // holds the lists.
    ASSERT_TRUE(reader.ReadFile(path, titles, error)) << error;
    ASSERT_EQ(titles.ColumnCount(), qvr ? 17 : 13);
    EXPECT_EQ(titles.At(0, 0).text, "Instr");
    EXPECT_EQ(titles.At(0, 12).text, "ContraCap.");
    if (qvr)
      EXPECT_EQ(titles.At(0, 16).text, "InfoTimeSell");
    WorkbookSheet lists;
    ASSERT_TRUE(reader.ReadFile(path, lists, error, std::nullopt, 1)) << error;
    // Row 0 is the heading, so row 3 is the third instruction and matches cell A4 of the list
    // range below.
    EXPECT_EQ(lists.At(3, 0).text, "SHORT EXEMPT");
    EXPECT_EQ(lists.At(1, 1).text, "ALPHA");
    EXPECT_EQ(lists.At(2, 1).text, "ZED");
    // The type list starts with an empty entry, so a type can be taken back by choosing it. That
    // entry counts in the range C2 to C9.
    EXPECT_EQ(lists.At(1, 2).kind, CellKind::kEmpty);
    EXPECT_EQ(lists.At(8, 2).text, "TWAP Exception");
    EXPECT_EQ(lists.At(4, 3).text, "T PLUS 2");
    EXPECT_EQ(lists.At(3, 4).text, "P");
    // The sixth column is filled for QVR alone; the plain workbook has nothing there.
    EXPECT_EQ(lists.At(4, 5).text, qvr ? "Discretionary" : "");
  }

  const std::vector<WorkbookSheetSpec> plain = CrossImportWorkbook(false, routes);
  std::vector<std::string> formulas;
  for (const WorkbookListValidation &list : plain[0].validations)
    formulas.push_back(list.listFormula);
  // The route range follows the number of routes: two names end it at B3. A list that gains or
  // loses an entry must move its range too, or the sheet would offer a blank or hide the last
  // entry.
  EXPECT_EQ(formulas, (std::vector<std::string>{"=Sheet2!$A$2:$A$4", "=Sheet2!$B$2:$B$3", "=Sheet2!$C$2:$C$9",
                                                "=Sheet2!$D$2:$D$5", "=Sheet2!$E$2:$E$4"}));
  // The QVR sheet has six lists even when there is no route to offer.
  EXPECT_EQ(CrossImportWorkbook(true, {})[0].validations.size(), 6u);
}

} // namespace

} // namespace qel
