/*
 * Tests how a leg's symbol text is taken apart, which legs and spreads the checks refuse, and how
 * workbook rows become spreads. Helpers build a good leg, spread or row, and most cases change one
 * thing in a fresh copy, so the expected code or text pins a single rule. The spread checks run
 * against fake station and securities views with a scripted prompt service, while the row tests
 * hand ReadSpreadRow cells made in memory. Where input has several faults, the expected value also
 * fixes which one is reported.
 */
#include "app/trading/spreads/ImportedSpread.h"

#include <gtest/gtest.h>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/trading/spreads/testing/FakeSpreadImportViews.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {

namespace {

// Nothing is checked here, so a test can make legs with sides and quantities that Check must
// refuse.
SpreadLegData Leg(const std::string &text, const std::string &side, int32_t quantity) {
  SpreadLegData leg;
  leg.Parse(text);
  leg.side = side;
  leg.quantity = quantity;
  return leg;
}

// A missing closing underscore leaves a field empty even when its text is there:
// IBM_CALL_19JAN18_150 has no strike, and IBM_CALL_19JAN18 has no expiration. A text without an
// underscore is the exception, as the whole of it is the symbol.
TEST(SpreadLegDataTest, ParseTakesAFieldOnlyWhenAnUnderscoreClosesIt) {
  struct Case {
    const char *text;
    const char *key, *symbol, *expiration, *strike;
    int putCall, openClose;
  };
  // An unknown word does not stop the parsing: with FOO in the put/call place that field stays 2,
  // yet expiration and strike are still read. OPEN_X is not an open/close word, so a sixth part
  // leaves that field at 2 as well. A lone underscore closes an empty symbol, so the key is kept
  // while the symbol is empty.
  const Case cases[] = {
      {" ibm_call_19jan18_150_open ", "IBM_CALL_19JAN18_150_OPEN", "IBM", "19JAN18", "150", 0, 0},
      {"IBM_PUT_19JAN18_150.5_CLOSE", "IBM_PUT_19JAN18_150.5_CLOSE", "IBM", "19JAN18", "150.5", 1, 1},
      {"IBM_CALL_19JAN18_150", "IBM_CALL_19JAN18_150", "IBM", "19JAN18", "", 0, 2},
      {"IBM_CALL_19JAN18", "IBM_CALL_19JAN18", "IBM", "", "", 0, 2},
      {"IBM_FOO_19JAN18_150_OPEN_X", "IBM_FOO_19JAN18_150_OPEN_X", "IBM", "19JAN18", "150", 2, 2},
      {"IBM", "IBM", "IBM", "", "", 2, 2},
      {"_", "_", "", "", "", 2, 2},
      {"", "", "", "", "", 2, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    SpreadLegData leg;
    leg.Parse(c.text);
    EXPECT_EQ(leg.key, c.key);
    EXPECT_EQ(leg.symbol, c.symbol);
    EXPECT_EQ(leg.expiration, c.expiration);
    EXPECT_EQ(leg.strike, c.strike);
    EXPECT_EQ(leg.putCall, c.putCall);
    EXPECT_EQ(leg.openClose, c.openClose);
  }
  SpreadLegData leg = Leg("IBM_CALL_19JAN18_150_OPEN", "BUY", 2);
  // Only the open/close word is dropped, so the strike, which Parse needs that word's underscore
  // to find, stays in the key.
  EXPECT_EQ(leg.GetOptionKey(), "IBM_CALL_19JAN18_150");
  EXPECT_EQ(leg.Describe(), "IBM_CALL_19JAN18_150_OPEN BUY 2");
  EXPECT_EQ(Leg("IBM", "SL", 100).GetOptionKey(), "IBM");
}

// The reason numbers are not the order of the checks. IBM_CALL_19JAN18_150 parses with neither a
// strike nor an open/close word and gives 6, not 4, so open/close is looked at before the strike.
TEST(SpreadLegDataTest, CheckRefusesWhatALegOrderCouldNotCarry) {
  struct Case {
    const char *text;
    const char *side;
    int32_t quantity;
    int reason;
  };
  // An expiration needs a two-digit day that is not 00. The short sale sides pass for a stock leg
  // only: SSHRT is good for IBM and gives 2 for an option. An empty text counts as a stock leg and
  // fails for its missing symbol.
  const Case cases[] = {
      {"IBM_CALL_19JAN18_150_OPEN", "BUY", 1, 0},
      {"IBM_PUT_01JAN18_150_CLOSE", "SL", 3, 0},
      {"IBM_CALL_JAN18_150_OPEN", "BUY", 1, 3},
      {"IBM_CALL_00JAN18_150_OPEN", "BUY", 1, 3},
      {"IBM_CALL_X9JAN18_150_OPEN", "BUY", 1, 3},
      {"IBM_CALL_19JAN18_150", "BUY", 1, 6},
      {"IBM_CALL_19JAN18__OPEN", "BUY", 1, 4},
      {"IBM_FOO_19JAN18_150_OPEN", "BUY", 1, 5},
      {"IBM_CALL_19JAN18_150_OPEN", "SSHRT", 1, 2},
      {"IBM_CALL_19JAN18_150_OPEN", "", 1, 2},
      {"IBM_CALL_19JAN18_150_OPEN", "BUY", 0, 1},
      {"IBM_CALL_19JAN18_150_OPEN", "BUY", -1, 1},
      {"IBM", "SSHRT", 100, 0},
      {"IBM", "SSHRT EXEMPT", 100, 0},
      {"IBM", "BUY MINUS", 100, 2},
      {"", "BUY", 1, 7},
      {"_CALL_19JAN18_150_OPEN", "BUY", 1, 7},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.side + " " + std::to_string(c.quantity));
    EXPECT_EQ(Leg(c.text, c.side, c.quantity).Check(), c.reason);
  }
}

class SpreadDataTest : public ::testing::Test {
protected:
  SpreadDataTest() {
    // The MSFT key is there for the case that mixes two underlyings.
    m_underlyings.underlyings = {
        {"IBM_CALL_19JAN18_150", "IBM"}, {"IBM_CALL_19JAN18_160", "IBM"}, {"MSFT_CALL_19JAN18_50", "MSFT"}};
  }
  // A spread that passes each check, made anew on every call so that a case can spoil its own
  // copy.
  static SpreadData Spread() {
    SpreadData spread;
    spread.multiplier = 10;
    spread.price = "-1.25";
    spread.customer = "ACCT_1";
    spread.route = "ISP";
    spread.branch = "ABC";
    spread.timeInForce = "DAY";
    spread.legs = {Leg("IBM_CALL_19JAN18_150_OPEN", "BUY", 1), Leg("IBM_CALL_19JAN18_160_OPEN", "SL", 1)};
    return spread;
  }
  // Takes the spread by value because IsValid may fill in the route and the customer. A test that
  // wants to see those defaults has to call IsValid on its own object.
  int Valid(SpreadData spread, bool overrideLimit = false) {
    return spread.IsValid(overrideLimit, &m_view, &m_underlyings);
  }

  plat::ScriptedPromptService m_prompts;
  // Catches the message boxes the customer checks show, so that the tests can read them and no
  // real box opens.
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  FakeSpreadImportView m_view;
  FakeSpreadUnderlyings m_underlyings;
};

TEST_F(SpreadDataTest, IsValidStopsAtTheFirstFailureInItsOrder) {
  struct Case {
    const char *what;
    void (*change)(SpreadData &);
    int code;
  };
  // At ratio 1, 101 spreads count as 10100 and exceed the limit of 10000, while 100 spreads reach
  // it exactly and pass. INT32_MAX must also give 2, which a product wrapped to 32 bits might not.
  // Ratios 2 and 4 share the divisor 2 and are refused, 2 and 3 do not; beside a stock leg the
  // rule does not apply, as 2 and 50 pass. Code 11 stands for a wrong number of legs as well as
  // for a bad leg.
  const Case cases[] = {
      {"good", [](SpreadData &) {}, 0},
      {"multiplier 0", [](SpreadData &s) { s.multiplier = 0; }, 1},
      {"multiplier 0 before an empty price", [](SpreadData &s) { s.multiplier = 0, s.price.clear(); }, 1},
      {"multiplier 101 over 10000", [](SpreadData &s) { s.multiplier = 101; }, 2},
      {"multiplier 100 at the limit", [](SpreadData &s) { s.multiplier = 100; }, 0},
      {"huge multiplier", [](SpreadData &s) { s.multiplier = INT32_MAX; }, 2},
      {"empty price", [](SpreadData &s) { s.price.clear(); }, 3},
      {"three decimals", [](SpreadData &s) { s.price = "1.255"; }, 4},
      {"junk price", [](SpreadData &s) { s.price = "1.2.5"; }, 4},
      {"word price", [](SpreadData &s) { s.price = "CHEAP"; }, 4},
      {"debit market", [](SpreadData &s) { s.price = "-MKT"; }, 0},
      {"stop price", [](SpreadData &s) { s.price = "1.25 STP"; }, 4},
      {"blank price", [](SpreadData &s) { s.price = " "; }, 4},
      {"zero price", [](SpreadData &s) { s.price = "0"; }, 0},
      {"market price", [](SpreadData &s) { s.price = "MKT"; }, 0},
      {"bad customer extra", [](SpreadData &s) { s.customerExtra = "G-\"1"; }, 7},
      {"customer extra", [](SpreadData &s) { s.customerExtra = "OT-5 Q-1"; }, 0},
      {"route to a non-spread destination", [](SpreadData &s) { s.route = "NYSE"; }, 8},
      {"unknown route", [](SpreadData &s) { s.route = "NOPE"; }, 8},
      {"empty route without a spread queue", [](SpreadData &s) { s.route.clear(); }, 8},
      {"empty customer without default", [](SpreadData &s) { s.customer.clear(); }, 9},
      {"customer of 21", [](SpreadData &s) { s.customer = std::string(21, 'A'); }, 10},
      {"customer of 20", [](SpreadData &s) { s.customer = "AB_-" + std::string(16, '9'); }, 0},
      {"customer with a dot", [](SpreadData &s) { s.customer = "A.B"; }, 10},
      {"empty branch", [](SpreadData &s) { s.branch.clear(); }, 12},
      {"empty TIF", [](SpreadData &s) { s.timeInForce.clear(); }, 13},
      {"one leg", [](SpreadData &s) { s.legs.pop_back(); }, 11},
      {"five legs", [](SpreadData &s) { s.legs.resize(5, s.legs[0]); }, 11},
      {"a bad leg", [](SpreadData &s) { s.legs[1].side = "SSHRT"; }, 11},
      {"ratios 2 and 4", [](SpreadData &s) { s.legs[0].quantity = 2, s.legs[1].quantity = 4; }, 14},
      {"ratios 2 and 3", [](SpreadData &s) { s.legs[0].quantity = 2, s.legs[1].quantity = 3; }, 0},
      {"ratio 2 beside a stock leg", [](SpreadData &s) { s.legs[0].quantity = 2, s.legs[1] = Leg("IBM", "SL", 50); },
       0},
      {"two stock legs",
       [](SpreadData &s) {
         // The legs are not bad ones, which would give 11; it is the pair of stock legs that gives
         // 6.
         s.legs = {Leg("IBM", "BUY", 100), Leg("IBM", "SSHRT", 100)};
       },
       6},
      {"two underlyings", [](SpreadData &s) { s.legs[1] = Leg("MSFT_CALL_19JAN18_50_OPEN", "SL", 1); }, 5},
      {"no securities yet",
       [](SpreadData &s) {
         // XYZ is not in the fixture's underlyings, so neither leg has one to compare. Two missing
         // underlyings must not pass as equal, hence the same code as for two different ones.
         s.legs[1] = Leg("XYZ_CALL_19JAN18_50_OPEN", "SL", 1), s.legs[0] = s.legs[1],
         s.legs[0].key = "XYZ_CALL_19JAN18_40_OPEN";
       },
       5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SpreadData spread = Spread();
    c.change(spread);
    EXPECT_EQ(Valid(spread), c.code);
  }
}

TEST_F(SpreadDataTest, DefaultsFillTheRouteAndCustomerAndTheLimitFollowsTheUnderlying) {
  // With this queue announced an empty route is filled with ISP. Without it, and without a default
  // customer, the same empty fields give codes 8 and 9 in the table above.
  m_view.spreadOutQueue = true;
  m_view.defaultCustomer = "DEF1";
  SpreadData spread = Spread();
  spread.route.clear();
  spread.customer.clear();
  // Called directly, not through Valid, because the filled-in fields are read afterwards.
  EXPECT_EQ(spread.IsValid(false, &m_view, &m_underlyings), 0);
  EXPECT_EQ(spread.route, "ISP");
  EXPECT_EQ(spread.customer, "DEF1");

  SpreadData over = Spread();
  over.multiplier = 101;
  EXPECT_EQ(Valid(over, true), 0) << "the trader overrode the limit";
  // The same 101 spreads do not give 2 here: the limit check is skipped without a view, and the
  // next thing to fail is the route, which cannot be resolved.
  EXPECT_EQ(over.IsValid(false, nullptr, &m_underlyings), 8) << "without a document the limit is not known";
  m_view.singleOrderLimit = 1000000;
  // Both option keys now lead to a currency pair, so 101 spreads pass without the override.
  m_underlyings.underlyings["IBM_CALL_19JAN18_150"] = "EUR/USD";
  m_underlyings.underlyings["IBM_CALL_19JAN18_160"] = "EUR/USD";
  m_view.singleOrderLimit = 0;
  EXPECT_EQ(Valid(over), 0) << "currencies have no share limit";
}

TEST_F(SpreadDataTest, OnlyTheCustomerChecksShowBoxes) {
  SpreadData longCustomer = Spread();
  longCustomer.customer = std::string(21, 'A');
  EXPECT_EQ(Valid(longCustomer), 10);
  // Exactly one box, so a customer that is too long is not also reported for its characters.
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  EXPECT_EQ(m_prompts.last().text, "Maximum Customer length exceeded.");
  SpreadData badCustomer = Spread();
  badCustomer.customer = "A B";
  EXPECT_EQ(Valid(badCustomer), 10);
  EXPECT_EQ(m_prompts.last().text,
            "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.");
  // Drops the boxes shown so far; what is checked next is that a missing price adds none.
  m_prompts.Clear();
  SpreadData noPrice = Spread();
  noPrice.price.clear();
  EXPECT_EQ(Valid(noPrice), 3);
  EXPECT_TRUE(m_prompts.shown().empty());
}

TEST_F(SpreadDataTest, TextsAndDescription) {
  EXPECT_EQ(SpreadData::GetErrorText(0), "No error");
  EXPECT_EQ(SpreadData::GetErrorText(9), "Customer is empty, but no default customer selected");
  EXPECT_EQ(SpreadData::GetErrorText(14), "Leg ratios not in lowest terms");
  // 14 is the last code with a text of its own; numbers past either end get the fallback.
  EXPECT_EQ(SpreadData::GetErrorText(15), "Unknown error");
  EXPECT_EQ(SpreadData::GetErrorText(-1), "Unknown error");
  SpreadData spread = Spread();
  spread.allOrNone = true;
  spread.customerExtra = "OT-5";
  // Multiplier, price, number of legs, each leg, customer, route, Y for all or none, and the
  // customer extra. The branch and the time in force are not in the text.
  EXPECT_EQ(spread.Describe(),
            "10 -1.25 2 IBM_CALL_19JAN18_150_OPEN BUY 1 IBM_CALL_19JAN18_160_OPEN SL 1 ACCT_1 ISP Y OT-5");
}

// Fills both number fields, while a float cell below leaves whole at 0, so a reader has to go by
// the kind.
WorkbookCell Int(int64_t value) {
  return {.kind = CellKind::kInt, .whole = value, .number = double(value), .text = {}};
}
WorkbookCell Float(double value) { return {.kind = CellKind::kFloat, .whole = 0, .number = value, .text = {}}; }
WorkbookCell Text(std::string text) { return {.kind = CellKind::kText, .text = std::move(text)}; }
WorkbookCell Empty() { return {}; }
// Carries a text too, so it is the kind that must make the row fail.
WorkbookCell Error() { return {.kind = CellKind::kError, .text = "#N/A"}; }

// Columns by 0-based index: 0 multiplier, 1 price, then four legs of instruction, quantity and
// symbol starting at 2, 5, 8 and 11, then 14 customer, 15 route, 16 all or none and 17 customer
// extra. Lower case and outer blanks are there on purpose, to show the normalising.
std::vector<WorkbookCell> GoodRow() {
  return {Int(10),
          Text("-1.25"),
          Text("b"),
          Int(1),
          Text("ibm_call_19jan18_150_open"),
          Text("S"),
          Int(1),
          Text("IBM_CALL_19JAN18_160_OPEN"),
          Empty(),
          Empty(),
          Empty(),
          Empty(),
          Empty(),
          Empty(),
          Text(" acct1 "),
          Text("isp"),
          Text("yes"),
          Text("OT-5")};
}

TEST(SpreadRowTest, AGoodRowGivesANormalisedSpread) {
  const SpreadRowRead read = ReadSpreadRow(GoodRow(), 3, 1);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.spread.multiplier, 10);
  EXPECT_EQ(read.spread.price, "-1.25");
  EXPECT_EQ(read.spread.customer, "ACCT1");
  EXPECT_EQ(read.spread.route, "ISP");
  EXPECT_TRUE(read.spread.allOrNone);
  EXPECT_EQ(read.spread.customerExtra, "OT-5");
  ASSERT_EQ(read.spread.legs.size(), 2u);
  // Compares the whole leg, so the fields Parse derives from the symbol must agree as well as side
  // and quantity.
  EXPECT_EQ(read.spread.legs[0], Leg("IBM_CALL_19JAN18_150_OPEN", "BUY", 1));
  EXPECT_EQ(read.spread.legs[1], Leg("IBM_CALL_19JAN18_160_OPEN", "SL", 1));
  EXPECT_FALSE(read.shortStockLeg);
  EXPECT_FALSE(read.defaultCustomer);
  // The row text keeps the instruction as it stands in the cell, "b", not the side BUY it is
  // mapped to.
  EXPECT_EQ(read.rowText.substr(0, 10), "10 -1.25 b");
}

TEST(SpreadRowTest, BadCellsMakeTheRowAnErrorWithTheFirstCause) {
  struct Case {
    const char *what;
    // The texts count from the sheet instead: the rows are read with first column 2, so index 0 is
    // reported as column 2 and index 16 as column 18.
    size_t column; // 0-based
    WorkbookCell cell;
    const char *error;
  };
  // Numbers are refused, not rounded or cut: 2.5 is not a multiplier, and 2 to the power 40 is
  // 1099511627776, whose low 32 bits would read as 0. Overlong texts are likewise refused, not
  // shortened. NAN and inf are there because common number parsers accept them as numbers.
  const Case cases[] = {
      {"error cell", 1, Error(), "Error reading cell (row 3,col 3)"},
      {"fractional multiplier", 0, Float(2.5), "Error reading Multiplier (row 3, col2)"},
      {"multiplier past 32 bits", 0, Int(int64_t{1} << 40), "Error reading Multiplier (row 3, col2)"},
      {"text multiplier", 0, Text("ten"), "Error reading Multiplier (row 3, col2)"},
      {"long price", 1, Text(std::string(32, '1')), "Error reading Price (row 3, col 3)"},
      {"negative multiplier", 0, Int(-10), "Error reading Multiplier (row 3, col2)"},
      {"zero multiplier", 0, Text("0"), "Error reading Multiplier (row 3, col2)"},
      {"empty multiplier", 0, Empty(), "Error reading Multiplier (row 3, col2)"},
      {"price NAN", 1, Text("NAN"), "Error reading Price (row 3, col 3)"},
      {"price inf", 1, Text("inf"), "Error reading Price (row 3, col 3)"},
      {"price word", 1, Text("CHEAP"), "Error reading Price (row 3, col 3)"},
      {"negative ratio", 3, Int(-1), "Could not get Quantity (row 3, col 5)"},
      {"text ratio", 3, Text("1x"), "Could not get Quantity (row 3, col 5)"},
      {"long instruction", 2, Text(std::string(16, 'B')), "Could not get Instruction (row 3, col 4)"},
      {"long symbol", 4, Text(std::string(64, 'I')), "Could not get symbol for leg (row 3, col 6)"},
      {"all or none word", 16, Text("MAYBE"), "Could not get AllOrNone from row 3, column 18."},
      {"long customer", 14, Text(std::string(33, 'A')), "Cell too long (row 3, col 16)"},
      {"long route", 15, Text(std::string(16, 'R')), "Cell too long (row 3, col 17)"},
      {"long customer extra", 17, Text(std::string(256, 'E')), "Cell too long (row 3, col 19)"},
      {"one leg", 7, Empty(), "Invalid number of legs"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<WorkbookCell> row = GoodRow();
    row[c.column] = c.cell;
    // Emptying the symbol alone would leave a leg with an instruction and a quantity, which still
    // counts, so its other two cells are emptied too.
    if (std::string(c.what) == "one leg")
      row[5] = Empty(), row[6] = Empty();
    EXPECT_EQ(ReadSpreadRow(row, 3, 2).error, c.error);
  }
  // A float that is whole reads as the number.
  std::vector<WorkbookCell> row = GoodRow();
  row[0] = Float(7);
  EXPECT_EQ(ReadSpreadRow(row, 3, 1).spread.multiplier, 7);
}

TEST(SpreadRowTest, BlankRowsAndLegsAndDefaultsAndShortStock) {
  // Cells that hold only blanks trim to nothing, so the row counts as blank and not as one with
  // errors.
  EXPECT_TRUE(ReadSpreadRow({Empty(), Empty(), Text("  ")}, 1, 1).rowText.empty());
  EXPECT_TRUE(ReadSpreadRow({}, 1, 1).rowText.empty());

  std::vector<WorkbookCell> row = GoodRow();
  // T becomes SSHRT, and with the stock symbol two cells on it sets the short stock flag.
  row[5] = Text("T");
  row[6] = Int(100);
  row[7] = Text("IBM");
  // A missing customer is no error at this stage: the row only notes that the default applies.
  row[14] = Empty();
  // An empty cell means no, while a word that is neither yes nor no was an error above.
  row[16] = Empty();
  const SpreadRowRead read = ReadSpreadRow(row, 1, 1);
  EXPECT_EQ(read.error, "");
  EXPECT_TRUE(read.shortStockLeg);
  EXPECT_TRUE(read.defaultCustomer);
  EXPECT_FALSE(read.spread.allOrNone);
  ASSERT_EQ(read.spread.legs.size(), 2u);
  EXPECT_EQ(read.spread.legs[1].side, "SSHRT");

  // A leg with only a quantity is still a leg, with no side: the checks refuse it later.
  row = GoodRow();
  // Index 9 is the quantity of the third leg, whose instruction and symbol stay empty.
  row[9] = Int(1);
  const SpreadRowRead partial = ReadSpreadRow(row, 1, 1);
  ASSERT_EQ(partial.spread.legs.size(), 3u);
  EXPECT_EQ(partial.spread.legs[2].side, "");
  EXPECT_NE(partial.spread.legs[2].Check(), 0);

  // A short row ends after its legs.
  row = GoodRow();
  // Eight cells end with the second leg's symbol; the customer, route, all or none and extra cells
  // may be absent without an error.
  row.resize(8);
  EXPECT_EQ(ReadSpreadRow(row, 1, 1).error, "");
}

} // namespace

} // namespace qel
