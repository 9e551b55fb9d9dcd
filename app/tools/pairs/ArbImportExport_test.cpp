/*
 * Drives the pair-line import and export against a fake host and compares the results with literal
 * text and field values. Import tests start from one acceptable row held as a map from column
 * number to cell text, change some cells, join the cells with commas and hand the line to
 * ValidateImportLine. They then look at four places: the returned template, the error text, the
 * register and the settings writes recorded by the host. Export tests compare whole lines or split
 * them at the tabs. The last test joins both directions by feeding exported lines back into the
 * import.
 */
#include "app/tools/pairs/ArbImportExport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"

namespace qel {
namespace {

// A legged pair as a worksheet row: buy 500 IBM at the bid against a sale
// of MSFT at 100 % of the fills at the ask, entered buy first.
std::map<int, std::string> ArbImportGoodRow() {
  // Columns 31 to 34 and 43 to 50 are left out and so become empty cells, which the import takes.
  // The quantity types fit the entry order: B in column 28 sends the buy first, so leg 1 has a
  // fixed quantity (S, 500) and leg 2, sent second, is the percentage (P, 100). Changing column
  // 13, 20 or 28 alone can therefore bring up the messages about percentages as well.
  return {{1, "1"},     {2, "A"},  {3, "IBM"}, {4, "0"},        {5, "M"},     {6, "1"},     {7, "B"},
          {8, "MSFT"},  {9, "0"},  {10, "GE"}, {11, "-5"},      {12, "B"},    {13, "S"},    {14, "500"},
          {15, "B"},    {16, "0"}, {17, "0"},  {18, "DEFAULT"}, {19, "S"},    {20, "P"},    {21, "100"},
          {22, "A"},    {23, "0"}, {24, "0"},  {25, "DEFAULT"}, {26, "Tech"}, {27, "ACC1"}, {28, "B"},
          {29, "1000"}, {30, "0"}, {35, "0"},  {36, "0"},       {37, "None"}, {38, "0"},    {39, "0"},
          {40, "None"}, {41, "0"}, {42, "0"}};
}

// Walks all 50 columns whatever the map holds, so a missing column still keeps its place as an
// empty cell and the later ones do not shift. A comma also follows the last cell, just as the
// export ends its last value with a tab.
std::string ArbImportJoin(const std::map<int, std::string> &cells) {
  std::string line;
  for (int column = 1; column <= kArbLineColumnCount; ++column) {
    const auto found = cells.find(column);
    line += (found == cells.end() ? std::string() : found->second) + ",";
  }
  return line;
}

class ArbImportLineTest : public ::testing::Test {
protected:
  // ACC1 is the complete customer; NOCODE lacks the identification code and NOFIRM the firm, so
  // each one fails exactly one of the two checks made after the customer is found. Of the
  // destinations, NYSE is accepted as a route, while MAST and NOWHERE, which maps to an empty
  // name, are refused. DEFAULT is accepted without being entered here.
  ArbImportLineTest() {
    host.customers["ACC1"] = {.account = "ACC1", .firm = "DOV", .accountIdCode = 'A'};
    host.customers["NOCODE"] = {.account = "NOCODE", .firm = "DOV"};
    host.customers["NOFIRM"] = {.account = "NOFIRM", .accountIdCode = 'B'};
    host.destinations["NYSE"] = "NYSEQ";
    host.destinations["MAST"] = "MASTER01";
    host.destinations["NOWHERE"] = "";
  }
  // ValidateImportLine appends to the error text, so both outputs are reset first; otherwise a
  // second import in the same test would be compared with the messages of the first. The register
  // and the recorded writes are not reset and build up over a test.
  ArbTemplate *Import(const std::string &line) {
    details.clear();
    skip = false;
    return ValidateImportLine(templates, line, details, skip);
  }

  // Must stay above the collection: members are constructed in the order they are declared, and
  // the collection is given this host when it is built. It is also destroyed after the collection.
  FakePairHost host;
  ArbTemplateCollection templates{host};
  std::string details;
  bool skip = false;
};

TEST_F(ArbImportLineTest, AGoodRowBecomesAStoredTemplateUnderTheNextFreeKey) {
  // Takes the first key, so that the import has to move on to Window1. The different description
  // keeps this template clear of the uniqueness check.
  templates.Add(std::make_unique<ArbTemplate>("Window0"))->m_description = "OTHER";
  // The blanks around the line must be dropped before the checks; the leading ones would otherwise
  // end up in the multiplier field.
  ArbTemplate *made = Import("  " + ArbImportJoin(ArbImportGoodRow()) + "  ");
  ASSERT_NE(made, nullptr) << details;
  EXPECT_FALSE(skip);
  EXPECT_EQ(details, "");
  EXPECT_EQ(made->m_windowKey, "Window1");
  EXPECT_EQ(templates.Find("Window1"), made);
  // The line is upper-cased whole: the description too.
  EXPECT_EQ(made->m_description, "TECH");
  EXPECT_EQ(made->m_item1.m_symbol, "IBM");
  EXPECT_EQ(made->m_item1.m_side, '1');
  EXPECT_EQ(made->m_item1.m_quantityType, 3);
  EXPECT_EQ(made->m_item1.m_quantityAmount, 500);
  EXPECT_EQ(made->m_item2.m_side, '2');
  EXPECT_EQ(made->m_item2.m_quantityType, 4);
  EXPECT_EQ(made->m_requiredSpread, -5);
  EXPECT_EQ(made->m_comparison, 4);
  EXPECT_EQ(made->m_sellFirstBuyFirstOrTogether, 2);
  EXPECT_EQ(made->m_totalSharesSymbol1, 1000);
  EXPECT_EQ(made->m_customer2, "ACC1") << "an empty second customer is the first";
  EXPECT_EQ(made->m_firm1, "DOV");
  EXPECT_EQ(made->m_accountIdCode2, 'A');
  EXPECT_TRUE(templates.ContainsSymbol("MSFT"));
  // The template added by hand above caused no write, so the single one recorded here belongs to
  // the import.
  ASSERT_EQ(host.settings.writes.size(), 1u);
  EXPECT_EQ(host.settings.writes[0], std::make_pair(std::string("Window1"), made->Format()));
}

TEST_F(ArbImportLineTest, HeaderLinesAndLinesThatAreNoPairLinesAreSkipped) {
  const std::string header = FormatArbExportHeader();
  // The import splits at commas. With its tabs left in, the header would be skipped for having no
  // comma, and its recognition as a header would go untested.
  std::string commaHeader = header;
  for (char &c : commaHeader)
    if (c == '\t')
      c = ',';
  // In turn: the full header, a header known by its first name alone and in lower case, a line
  // without a comma, an empty first field, a first field of blanks, and an empty line.
  for (const std::string &line : {commaHeader, std::string("multiplier1,A,IBM"), std::string("1 A IBM"),
                                  std::string(",A,IBM,0"), std::string("   ,A"), std::string("")}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Import(line), nullptr);
    EXPECT_TRUE(skip);
    EXPECT_EQ(details, "");
  }
  EXPECT_TRUE(templates.Templates().empty());
  EXPECT_TRUE(host.settings.writes.empty());
}

TEST_F(ArbImportLineTest, EachRefusedFieldAddsItsMessageAndNothingIsStored) {
  struct Case {
    // Column number to cell text, laid over the good row. It can also fill a column that the good
    // row leaves out, such as 43.
    std::map<int, std::string> change;
    std::string messages; // empty: the row is taken
  };
  // These five texts recur or are combined below. Two percentage legs give the first one; if the
  // leg sent first is among them, the next is added to it. A row with no P leg gives the third
  // and, when one leg goes out second, the fourth.
  const std::string both = "Cannot select a percentage for both Symbol 1 and Symbol 2.  ";
  const std::string first = "Cannot select a percentage for the side which will be sent first.  ";
  const std::string neither = "Must select a percentage for either Symbol 1 or Symbol 2.  ";
  const std::string second = "Must select a percentage for the side which will be sent second.  ";
  const std::string noMax = "Quantity Type for Symbol 1 does not support Max & Rounding Type.  ";
  // Some neighbouring rows mark a boundary. A fixed quantity of 10.5 is refused but a percentage
  // of 12.5 is taken; 3000000000 is above the largest 32-bit signed value, 2147483647; a
  // description of 32 characters is refused and one of 31 taken. With P on both legs, entry B
  // yields two messages but T only one, since then no leg is sent first. OB on leg 1 beside P on
  // leg 2 is accepted, so OB does not count as a second percentage.
  const Case cases[] = {
      {{{1, "1.2.3"}}, "Invalid Multiplier for Symbol 1.  "},
      {{{1, "+2"}}, "Invalid Multiplier for Symbol 1.  "},
      {{{1, "1e5"}}, "Invalid Multiplier for Symbol 1.  "},
      {{{1, "-1"}}, "Invalid Multiplier for Symbol 1.  "},
      {{{6, "-10"}}, "Invalid Multiplier for Symbol 2.  "},
      {{{6, ""}}, ""},
      {{{2, "X"}}, "Invalid Bid/Ask/Last for Symbol 1.  "},
      {{{3, "IB$M"}}, "Invalid Symbol 1.  "},
      {{{3, "ABCDEFGHIJKLMNOPQRST"}}, "Invalid Symbol 1.  "},
      {{{3, "BP-L"}}, ""},
      {{{3, ""}}, "Invalid Symbol 1.  "},
      {{{4, "1-"}}, "Invalid Cash for Symbol 1.  "},
      {{{5, "Q"}}, "Invalid Operand.  "},
      {{{7, ""}}, "Invalid Bid/Ask/Last for Symbol 2.  "},
      // An index formula needs neither a price letter nor a price type of
      // its second symbol.
      {{{5, "I"}, {7, ""}, {22, "ZZ"}}, ""},
      {{{22, ""}}, "Invalid Price Type for Symbol 2.  "},
      {{{15, ""}}, "Invalid Price Type for Symbol 1.  "},
      {{{10, "EQ"}}, "Invalid Comparison.  "},
      {{{11, "five"}}, "Invalid Required Spread.  "},
      {{{12, "C"}}, ""},
      {{{12, "Q"}}, "Invalid Side for Symbol 1.  "},
      {{{19, ""}}, "Invalid Side for Symbol 2.  "},
      {{{13, "Z"}}, "Invalid Quantity Type for Symbol 1.  "},
      {{{14, "10.5"}}, "Invalid Quantity for Symbol 1.  "},
      {{{14, "3000000000"}}, "Invalid Quantity for Symbol 1.  "},
      {{{14, "-500"}}, "Invalid Quantity for Symbol 1.  "},
      {{{21, "-1"}}, "Invalid Quantity for Symbol 2.  "},
      {{{21, "12.5"}}, ""},
      {{{16, "5"}, {17, "0.5"}}, "Please select either cents or percent for Symbol 1.  "},
      {{{23, "-3"}, {24, "1"}}, "Please select either cents or percent for Symbol 2.  "},
      {{{24, "x"}}, "Please select either cents or percent for Symbol 2.  "},
      {{{16, "-3"}}, ""},
      {{{18, "MAST"}}, "Invalid Route for Symbol 1.  "},
      {{{25, "NOWHERE"}}, "Invalid Route for Symbol 2.  "},
      {{{18, "NYSE"}}, ""},
      {{{27, "NOBODY"}, {43, "ACC1"}}, "Invalid Customer1.  "},
      {{{27, "AC C1"}, {43, "ACC1"}}, "Invalid Customer1.  "},
      {{{27, "NOCODE"}, {43, "ACC1"}}, "No Account Identification Code defined for this Customer.  "},
      {{{27, "NOFIRM"}, {43, "ACC1"}}, "No Firm defined for this Customer.  "},
      // An empty second customer is the first one, checked again.
      {{{27, "NOBODY"}}, "Invalid Customer1.  Invalid Customer2.  "},
      {{{43, "NOBODY"}}, "Invalid Customer2.  "},
      {{{28, "Q"}}, "Invalid Enter Type.  "},
      {{{30, "2"}}, "Invalid Enter Type.  "},
      {{{13, "S"}, {31, "100"}}, noMax},
      {{{32, "U"}}, noMax},
      {{{13, "OB"}, {31, "200"}, {32, "UD"}}, ""},
      {{{13, "OA"}, {32, "U"}}, "Missing maximum number of shares of other side for Symbol 1.  "},
      {{{13, "OB"}, {31, "200"}, {32, "UP"}}, "Invalid Rounding type for Symbol 1.  "},
      {{{20, "OA"}, {33, "100"}, {34, "NR"}}, neither + second},
      {{{28, "T"}, {35, "1"}}, "Both Orders Simultaneously does not support Improve Price.  "},
      {{{35, "7"}}, ""},
      {{{36, "5"}}, "Bid/Offer First does not support Change Price.  "},
      {{{28, "T"}, {36, "5"}}, ""},
      {{{28, "T"}, {46, "5"}}, "Both Orders Simultaneously does not support Always Bid or Offer.  "},
      {{{28, "T"}, {46, "150"}}, ""},
      {{{13, "P"}}, both + first},
      {{{13, "P"}, {28, "T"}}, both},
      {{{20, "S"}}, neither + second},
      {{{20, "S"}, {28, "S"}}, neither + second},
      {{{26, "A DESCRIPTION OF THIRTY TWO CHRS"}},
       "Arb Template not saved: Description is longer than 31 characters.  "},
      {{{26, "A DESCRIPTION OF THIRTY ONE CHR"}}, ""},
      {{{37, "midpoint"}, {38, "1.25"}, {44, "3"}, {46, "2.5"}, {47, "eur"}, {49, "200"}}, ""},
      // Messages of one line run on in the order of the columns.
      {{{1, "x"}, {10, ""}, {43, "NOBODY"}},
       "Invalid Multiplier for Symbol 1.  Invalid Comparison.  Invalid Customer2.  "},
  };
  int n = 0;
  for (const Case &c : cases) {
    std::map<int, std::string> cells = ArbImportGoodRow();
    for (const auto &[column, text] : c.change)
      cells[column] = text;
    // Accepted rows stay in the register for the rest of the loop, so each row needs a description
    // of its own; with a shared one, later rows would fail as duplicates. The text is in capitals
    // because the import upper-cases the line and the expected error text repeats it.
    const std::string description = "ROW" + std::to_string(++n);
    if (!c.change.count(26))
      cells[26] = description;
    const std::string shown = c.change.count(26) ? cells[26] : description;
    SCOPED_TRACE(ArbImportJoin(cells));
    // Counted anew for each row, because the rows accepted earlier are still registered. A refused
    // row must leave this count and the number of writes unchanged.
    const size_t before = templates.Templates().size();
    const size_t writes = host.settings.writes.size();
    ArbTemplate *made = Import(ArbImportJoin(cells));
    EXPECT_FALSE(skip);
    if (c.messages.empty()) {
      EXPECT_NE(made, nullptr);
      EXPECT_EQ(details, "");
      EXPECT_EQ(templates.Templates().size(), before + 1);
    } else {
      EXPECT_EQ(made, nullptr);
      // Compared as a whole, so the order of the messages and the two blanks that end each of them
      // are fixed too.
      EXPECT_EQ(details, shown + " - " + c.messages + "\r\n");
      EXPECT_EQ(templates.Templates().size(), before);
      EXPECT_EQ(host.settings.writes.size(), writes);
    }
  }
}

// Covers columns where an odd value does not fail the row but is replaced. A new check that
// refuses such a value would turn away rows that are accepted today.
TEST_F(ArbImportLineTest, TakenValuesOfTheLooserColumns) {
  std::map<int, std::string> cells = ArbImportGoodRow();
  cells[5] = "I";
  cells[7] = "ZZ";
  cells[12] = "C";
  cells[16] = "-3";
  cells[29] = "-40";
  cells[35] = "7";
  cells[37] = "midpoint";
  cells[38] = "1.25";
  cells[44] = "3";
  cells[45] = "0";
  cells[46] = "150";
  cells[47] = "eur";
  cells[49] = "200";
  ArbTemplate *made = Import(ArbImportJoin(cells));
  ASSERT_NE(made, nullptr) << details;
  EXPECT_EQ(made->m_minusDividedBy, 5);
  // The letter ZZ is unknown, but an index formula (I, stored as 5) does not use this column, so
  // the field stays 0 instead of failing the row.
  EXPECT_EQ(made->m_bidAskLastSymbol2, 0);
  EXPECT_EQ(made->m_item1.m_side, '1');
  // C is stored in two fields: the side of an ordinary buy, '1', plus this flag. The export needs
  // both to write C again.
  EXPECT_EQ(made->m_item1.m_toCover, 1);
  EXPECT_EQ(made->m_item1.m_centsUpOrDown, -3);
  EXPECT_EQ(made->m_totalSharesSymbol1, 0) << "kept only above 0";
  EXPECT_EQ(made->m_improvePriceIfSpreadPermits, 0) << "0 to 2, else the default";
  EXPECT_EQ(made->m_fxTypeSymbol1, 4);
  EXPECT_EQ(made->m_fxRateSymbol1, 1.25);
  // Any number but 0 seems enough to switch this on: 3 is stored as 1, while 0 in the next column
  // stays 0.
  EXPECT_EQ(made->m_item1.m_autoFx, 1);
  EXPECT_EQ(made->m_item2.m_autoFx, 0);
  // Being replaced by 0, a value of 150 also passes with entry type T in the table above, where 5
  // is refused.
  EXPECT_EQ(made->m_alwaysBidOfferMaxPct, 0) << "above 100: the default";
  EXPECT_EQ(made->m_item1.m_forcedCurrency, "EUR");
  EXPECT_EQ(made->m_maxShow1, "200");
}

TEST_F(ArbImportLineTest, TwoRowsOfOneDescriptionTakeTheFirstOnly) {
  std::map<int, std::string> cells = ArbImportGoodRow();
  ASSERT_NE(Import(ArbImportJoin(cells)), nullptr);
  // Differs from the first row in case alone. Upper-casing turns it into TECH, so the two
  // descriptions collide.
  cells[26] = "tECH";
  EXPECT_EQ(Import(ArbImportJoin(cells)), nullptr);
  EXPECT_EQ(details, "TECH - Arb Template Descriptions must be unique.\r\n");
  EXPECT_EQ(templates.Templates().size(), 1u);
}

TEST_F(ArbImportLineTest, ARefusedWriteIsAFailedLineNotATemplate) {
  host.settings.refuseWrites = true;
  EXPECT_EQ(Import(ArbImportJoin(ArbImportGoodRow())), nullptr);
  EXPECT_EQ(details, "TECH - Arb Template not saved.  \r\n");
  // The template must not remain in the register when its settings write fails, or the register
  // would hold a pair that the settings do not. The failure is reported twice, in the error text
  // and in one message box.
  EXPECT_TRUE(templates.Templates().empty());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("cannot be updated"), std::string::npos);
}

TEST_F(ArbImportLineTest, NoFreeKeyMakesNoTemplate) {
  // Uses up every key from 0 to kArbTemplateKeyCount - 1. The line must then count as failed, not
  // skipped, so that the caller has an error to show.
  for (int n = 0; n < kArbTemplateKeyCount; ++n)
    templates.Add(std::make_unique<ArbTemplate>(MakeArbWindowKey(n)));
  EXPECT_EQ(Import(ArbImportJoin(ArbImportGoodRow())), nullptr);
  EXPECT_FALSE(skip);
  EXPECT_NE(details, "");
  EXPECT_TRUE(host.settings.writes.empty());
}

// ---------------------------------------------------------------- export

ArbTemplate ArbExportLegged() {
  // Gives most columns a value that differs from its default, so that a swapped or shifted column
  // shows up in the expected line. Leg 2 leaves its rounding, automatic currency and forced
  // currency unset to show how empty cells are written.
  ArbTemplate t("Window4");
  t.m_description = "IBM v MSFT";
  t.m_customer1 = "ACC1";
  t.m_customer2 = "ACC2";
  t.m_route1 = "DEFAULT";
  t.m_route2 = "NYSE";
  t.m_item1.SetSymbol("IBM");
  t.m_item1.m_side = '1';
  t.m_item1.m_toCover = 1;
  t.m_item1.m_quantityType = 5;
  t.m_item1.m_quantityAmount = 500;
  t.m_item1.m_quantityMaxForOBOA = 300;
  t.m_item1.m_roundingForOBOA = 4;
  t.m_item1.m_priceType = 4;
  t.m_item1.m_centsUpOrDown = -2;
  t.m_item1.m_autoFx = 1;
  t.m_item1.m_forcedCurrency = "EUR";
  t.m_item2.SetSymbol("MSFT");
  t.m_item2.m_side = '6';
  t.m_item2.m_quantityType = 4;
  t.m_item2.m_quantityAmount = 100;
  t.m_item2.m_quantityMaxForOBOA = 77; // not shown: no maximum for a percentage
  t.m_item2.m_priceType = 2;
  t.m_item2.m_percentUpOrDown = 1.5;
  t.m_multiplier1 = 1;
  t.m_multiplier2 = 0.5;
  t.m_cashComponentSymbol2 = -1.25;
  t.m_bidAskLastSymbol1 = 2;
  t.m_bidAskLastSymbol2 = 3;
  t.m_minusDividedBy = 2;
  t.m_comparison = 2;
  t.m_requiredSpread = -5;
  t.m_sellFirstBuyFirstOrTogether = 3;
  // Differs on purpose from the 1200 passed to the export below: column 29 must show the argument,
  // not this field.
  t.m_totalSharesSymbol1 = 900;
  t.m_confirm = 1;
  t.m_improvePriceIfSpreadPermits = 2;
  t.m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 30;
  t.m_fxTypeSymbol1 = 4;
  t.m_fxRateSymbol1 = 1.1;
  t.m_fxRateModifierSymbol1 = 0.0005;
  t.m_alwaysBidOfferMaxPct = 2.5;
  t.m_maxShow2 = "300";
  return t;
}

TEST(ArbExportLine, HeaderAndLineAreTheColumnsByteForByte) {
  // Unlike a template line, the header has no tab after its last name.
  EXPECT_EQ(FormatArbExportHeader(),
            "Multiplier1\tBidAskLastSymbol1\tSymbol1\tCashComponentSymbol1\tMinusDividedBy\tMultiplier2\t"
            "BidAskLastSymbol2\tSymbol2\tCashComponentSymbol2\tComparison\tRequiredSpread\tSide1\tQuantityType1\t"
            "QuantityAmount1\tPrice1\tCentsUpOrDown1\tPercentUpOrDown1\tRoute1\tSide2\tQuantityType2\t"
            "QuantityAmount2\tPrice2\tCentsUpOrDown2\tPercentUpOrDown2\tRoute2\tDescription\tCustomer1\t"
            "SellFirstBuyFirstOrTogether\tTotalSharesSymbol1\tConfirm\tQuantityMaxForOB/OA1\tRoundingForOB/OA1\t"
            "QuantityMaxForOB/OA2\tRoundingForOB/OA2\tImprovePriceIfSpreadPermits\t"
            "SecondsToWaitToChangePriceIfRequiredSpreadPermits\tFXTypeSymbol1\tFXRateSymbol1\t"
            "FXRateModifierSymbol1\tFXTypeSymbol2\tFXRateSymbol2\tFXRateModifierSymbol2\tCustomer2\tAutoFx1\t"
            "AutoFx2\tAlwaysBidOfferMaxPct\tForcedCurrency1\tForcedCurrency2\tMaxShow1\tMaxShow2\n");
  // Shows the number format as well: whole values have no decimals, 0.5 and 1.1 are filled up to
  // two (0.50, 1.10), and 0.0005 keeps all four. Side '1' with the cover flag becomes C, and the
  // 77 set as leg 2's maximum leaves column 33 empty.
  EXPECT_EQ(FormatArbExportLine(ArbExportLegged(), 1200),
            "1\tA\tIBM\t0\tD\t0.50\tL\tMSFT\t-1.25\tLE\t-5\tC\tOB\t500\tB\t-2\t0\tDEFAULT\tX\tP\t100\tMC\t0\t1.50\t"
            "NYSE\tIBM v MSFT\tACC1\tS\t1200\t1\t300\tUD\t\t\t2\t30\tMidpoint\t1.10\t0.0005\tNone\t0\t0\tACC2\t1\t\t"
            "2.50\tEUR\t\t\t300\t\n");
}

TEST(ArbExportLine, CodesOutsideTheirTablesAreLeftEmpty) {
  ArbTemplate t("Window0");
  t.m_item1.m_side = '9';
  // Type 3 is a fixed quantity, so the maximum and rounding set next must leave columns 31 and 32
  // empty although both hold values.
  t.m_item1.m_quantityType = 3;
  t.m_item1.m_quantityMaxForOBOA = 100;
  t.m_item1.m_roundingForOBOA = 2;
  t.m_bidAskLastSymbol1 = 7;
  t.m_alwaysBidOfferMaxPct = 0.01;
  const std::string line = FormatArbExportLine(t, 0);
  std::vector<std::string> cells;
  size_t start = 0;
  // The search call moves start past the tab just found, so each cell runs from there to the next
  // tab. The newline after the last tab is never added as a cell, which makes 50 tabs give 50
  // cells.
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start = tab + 1))
    cells.push_back(line.substr(start, tab - start));
  // Stops the test on a wrong count, since the checks below index into the vector.
  ASSERT_EQ(cells.size(), 50u);
  EXPECT_EQ(line.substr(line.size() - 2), "\t\n");
  for (int column : {2, 5, 10, 12, 15, 19, 20, 22, 28, 31, 32, 33, 34, 44, 45, 46})
    EXPECT_EQ(cells[static_cast<size_t>(column - 1)], "") << column;
  EXPECT_EQ(cells[29], "0");
  EXPECT_EQ(cells[36], "None");
}

// What the export writes, the import reads back into the same stored line.
TEST_F(ArbImportLineTest, AnExportedTemplateImportsBackIntoTheSameLine) {
  // The fixture knows no ACC2, and the legged pair names it as its second customer; without this
  // entry the import would refuse the row.
  host.customers["ACC2"] = {.account = "ACC2", .firm = "DOV", .accountIdCode = 'C'};
  ArbTemplate legged = ArbExportLegged();
  // This change and the next two remove what cannot survive the trip: the import upper-cases the
  // description, the export leaves out a maximum for a percentage leg, and a wait before changing
  // the price is refused for a pair that sends one leg first.
  legged.m_description = "IBM V MSFT";
  legged.m_item2.m_quantityMaxForOBOA = 0;
  legged.m_secondsToWaitToChangePriceIfRequiredSpreadPermits = 0;
  ArbTemplate index("Window9");
  index.m_description = "INDEX";
  index.m_customer1 = index.m_customer2 = "ACC1";
  index.m_route1 = index.m_route2 = "DEFAULT";
  index.m_item1.SetSymbol("SPY");
  index.m_item1.m_side = '2';
  index.m_item1.m_quantityType = 4;
  index.m_item1.m_quantityAmount = 12.5;
  index.m_item1.m_priceType = 6;
  index.m_item2.SetSymbol("SPX");
  index.m_item2.m_side = '1';
  index.m_item2.m_quantityType = 2;
  index.m_item2.m_quantityAmount = 10;
  // As an index formula, this pair may leave the price letter and price type of its second symbol
  // unset. Both are exported as empty cells, which the import would refuse under another operand.
  index.m_minusDividedBy = 5;
  index.m_bidAskLastSymbol1 = 1;
  index.m_comparison = 3;
  index.m_sellFirstBuyFirstOrTogether = 1;
  index.m_fxTypeSymbol2 = 5;
  index.m_fxRateSymbol2 = 1.3456;
  for (ArbTemplate *original : {&legged, &index}) {
    SCOPED_TRACE(original->m_description);
    // Column 29 is filled from the argument, so the template's own total is passed to make the
    // comparison at the end of the loop possible.
    std::string line = FormatArbExportLine(*original, original->m_totalSharesSymbol1);
    // Works because no value used here contains a comma; one inside a description would shift all
    // the columns after it.
    for (char &c : line)
      if (c == '\t')
        c = ',';
    ArbTemplate *made = Import(line);
    ASSERT_NE(made, nullptr) << details;
    // The originals are never added to the register, so their descriptions cannot clash with the
    // imported ones. Comparing the stored form covers the fields it contains without listing them
    // here.
    EXPECT_EQ(made->Format(), original->Format());
    EXPECT_EQ(made->m_totalSharesSymbol1, original->m_totalSharesSymbol1);
  }
}

} // namespace
} // namespace qel
