// The cross's mode, types, aggressor, share, question and router texts.
#include "app/trading/pnc/StockPncCrossPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// A valid set in which each value differs, so a value written to the wrong attribute shows up. The
// refusal cases change one field of it at a time.
StockPncCrossParties StockPncCrossPlanParties() {
  StockPncCrossParties p;
  p.quantity = 1000;
  p.priceText = "10.01";
  p.buyBranch = "BB1";
  p.sellBranch = "SB1";
  p.buyCustomer = "BUYER";
  p.sellCustomer = "SELLER";
  p.trader = "JOE";
  p.station = "ST1";
  p.crossId = "X0001";
  p.symbol = "IBM";
  return p;
}

TEST(StockPncCrossPlanTest, RouteDecidesModeSweepAndType) {
  struct Case {
    std::string route, resolved;
    bool exempt, riskless;
    // Filled by position: sweepAndPrint, skipSweep, sweep, carriesType, notes. Reordering the
    // struct's fields would change what the rows below mean.
    StockPncCrossMode mode;
  } cases[] = {
      {"NYC-SWPPRNT", "NYC-SWPPRNT", false, false, {true, false, true, false, ""}},
      {"NYC-SWPPRNT", "NYC-SWPPRNT", true, false, {true, true, false, false, "NoSweep;"}},
      {"NYC-SWPPRNT", "NYC-SWPPRNT", true, true, {true, true, false, false, "RisklessConfig;"}},
      // Exempt and riskless only skip a print's sweep.
      {"XXARCA", "XXARCA", true, true, {false, false, true, false, ""}},
      {"CROSS", "XXCBSX", false, false, {false, false, false, true, ""}},
      {"CROSS", "XXTAL", false, false, {false, false, false, true, ""}},
      {"CROSS", "XXCHX", false, false, {false, false, false, false, ""}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DecideCrossMode(c.route, c.resolved, c.exempt, c.riskless), c.mode) << c.route << " " << c.resolved;
}

TEST(StockPncCrossPlanTest, FirstCheckedTypeInTableOrder) {
  // Two-day with QC yields "CB-Q" although two-day is named first, because the type table's order
  // decides. The last two rows give no type: the route takes none, or nothing is checked.
  struct Case {
    std::vector<int> checked;
    bool carries;
    std::string code;
    bool market;
    std::string peg;
  } cases[] = {
      {{kCrossTypeNbbo}, true, "CB-N", false, ""},
      {{kCrossTypeMidpoint}, true, "CB-M", true, ""},
      {{kCrossTypeTwoDay, kCrossTypeQualifiedContingent}, true, "CB-Q", false, ""},
      {{kCrossTypeOfferPeg}, true, "CB-P", false, "A"},
      {{kCrossTypeBidPeg}, true, "CB-P", false, "B"},
      {{kCrossTypeCash}, true, "CB-C", false, ""},
      {{kCrossTypeNextDay}, true, "CB-X", false, ""},
      {{kCrossTypeSweep}, true, "CB-S", false, ""},
      {{kCrossTypeNbbo}, false, "", false, ""},
      {{}, true, "", false, ""},
  };
  for (const Case &c : cases) {
    const auto type = ChooseCrossType(c.checked, c.carries);
    // No type compares as an empty code, so a case expecting "" fails if a type comes back; the
    // other fields are read only when there is one.
    EXPECT_EQ(type ? type->code : std::string(), c.code);
    if (type) {
      EXPECT_EQ(type->market, c.market) << c.code;
      EXPECT_EQ(type->pegField, c.peg) << c.code;
    }
  }
}

TEST(StockPncCrossPlanTest, AggressorAndSweepAndCrossCodes) {
  using Side = StockPncSweepSide;
  // The market is 10.00 to 10.02, midpoint 10.01. In "swept asks" the price of 10.00 alone would
  // point to the seller, so the row shows the sweep side taking priority.
  struct Case {
    const char *name;
    Side sweepSide;
    double price;
    bool security, shortSale;
    Side aggressor;
    std::string buyCode, sellCode;
  } cases[] = {
      {"swept asks", Side::kBuy, 10.0, true, false, Side::kBuy, "CB-S", "CB-T"},
      {"swept bids", Side::kSell, 10.0, true, false, Side::kSell, "CB-T", "CB-S"},
      {"below the midpoint", Side::kNone, 10.00, true, false, Side::kSell, "CB-T", "CB-S"},
      {"below the midpoint, short", Side::kNone, 10.00, true, true, Side::kSellShort, "CB-T", "CB-S"},
      {"at the midpoint", Side::kNone, 10.01, true, false, Side::kBuy, "CB-S", "CB-T"},
      {"no security", Side::kNone, 10.00, false, false, Side::kNone, "CB-S", "CB-T"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const Side aggressor = CrossAggressor(c.sweepSide, c.price, c.security, 10.00, 10.02, c.shortSale);
    EXPECT_EQ(aggressor, c.aggressor);
    // Each pair must split into one "CB-S" and one "CB-T"; without an aggressor the buy order
    // takes "CB-S".
    EXPECT_EQ(SweepAndCrossCode("BUY CROSS", aggressor), c.buyCode);
    // The sell word follows the short flag; both words begin with S, and only that letter is
    // compared with the aggressor's word.
    EXPECT_EQ(SweepAndCrossCode(c.shortSale ? "SSHRT CROSS" : "SL CROSS", aggressor), c.sellCode);
  }
}

TEST(StockPncCrossPlanTest, SweepShareAgainstItsLimit) {
  // 300 of 1000 shares were swept, which is 30 percent; a zero quantity must return 0 rather than
  // divide.
  EXPECT_DOUBLE_EQ(SweepShare(1000, 700), 30.0);
  EXPECT_DOUBLE_EQ(SweepShare(0, 0), 0.0);
  EXPECT_EQ(SweepShareRefusal(30.0, 10.0), "Sweep percent of 30.00% exceeds limit of 10.00%.  Order discarded.");
  // A share exactly at the limit is accepted; only a larger one is refused.
  EXPECT_EQ(SweepShareRefusal(10.0, 10.0), std::nullopt);
}

TEST(StockPncCrossPlanTest, QuestionsOfACrossAndAPrint) {
  StockPncCrossQuestion cross;
  cross.quantity = 1200;
  cross.symbol = "IBM";
  cross.priceText = "10.05";
  cross.sweepSide = StockPncSweepSide::kBuy;
  cross.sweeps = {{"EDGX", 100, 10.02}, {"ARCA", 400, 10.03}};
  cross.crossId = "X0001";
  // Quantities are grouped by thousands and sweep prices have four decimals, while the cross price
  // stays as given: "10.05" next to "10.0200".
  EXPECT_EQ(BuildCrossQuestion(cross), "Cross 1,200 of IBM @ 10.05\nAfter BUY\nEDGX: 100 @ 10.0200\n"
                                       "ARCA: 400 @ 10.0300\n\nCross ID X0001\n\nDo you wish to continue?");

  StockPncCrossQuestion print;
  print.sweepAndPrint = true;
  print.quantity = 1000;
  print.symbol = "IBM";
  print.priceText = "10.05";
  print.crossId = "X0002";
  EXPECT_EQ(BuildCrossQuestion(print),
            "Print 1,000 of IBM @ 10.05\nRisk Percentage=0.00%\nPrint ID X0002\n\nDo you wish to continue?");
  print.skipSweep = true;
  print.riskless = true;
  EXPECT_EQ(BuildCrossQuestion(print),
            "Print 1,000 of IBM @ 10.05\nRiskless: Skipping sweep\nPrint ID X0002\n\nDo you wish to continue?");
  // Cleared first, because with both flags set both reason lines would appear.
  print.riskless = false;
  print.regNmsExempt = true;
  EXPECT_EQ(BuildCrossQuestion(print), "Print 1,000 of IBM @ 10.05\nReg NMS exempt: Skipping sweep\nPrint ID "
                                       "X0002\n\nDo you wish to continue?");
}

TEST(StockPncCrossPlanTest, CrossMessageAndSnapshotRefuseUnsafeValues) {
  EXPECT_EQ(BuildCrossMessage(StockPncCrossPlanParties()).text,
            "<Cross MTy=\"N\" Qty=\"1000\" Prc=\"10.01\" BrnBuy=\"BB1\" BrnSl=\"SB1\" CusBuy=\"BUYER\" "
            "CusSl=\"SELLER\" Trd=\"JOE\" Sta=\"ST1\" Grp=\"X0001\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x");
  dov::XmlElement snapshot("CrossSnapshot");
  EXPECT_EQ(SetCrossSnapshotAttributes(snapshot, StockPncCrossPlanParties(), "SWPPRINT"), "");
  EXPECT_EQ(*snapshot.GetAttribute("Dest"), "SWPPRINT");
  // No thousands separator here, unlike the question, where the same quantity reads "1,000".
  EXPECT_EQ(*snapshot.GetAttribute("Quan"), "1000");
  EXPECT_EQ(*snapshot.GetAttribute("SellCust"), "SELLER");

  // One changed field for each case. The byte 0x7f is 127, one past the highest accepted value of
  // 126.
  const std::pair<void (*)(StockPncCrossParties &), const char *> cases[] = {
      {[](StockPncCrossParties &p) { p.sellCustomer = "A\"B"; }, "Sell Customer"},
      {[](StockPncCrossParties &p) { p.buyBranch = "<B>"; }, "Buy Branch"},
      {[](StockPncCrossParties &p) { p.symbol = "AT&T"; }, "Symbol"},
      {[](StockPncCrossParties &p) { p.buyCustomer = "\x7f"; }, "Buy Customer"},
  };
  for (const auto &[change, field] : cases) {
    // A new valid set for each case keeps the previous bad value from naming the refused field.
    StockPncCrossParties p = StockPncCrossPlanParties();
    change(p);
    const StockPncCrossText message = BuildCrossMessage(p);
    EXPECT_EQ(message.text, "");
    EXPECT_EQ(message.refusedField, field);
    dov::XmlElement refused("CrossSnapshot");
    EXPECT_EQ(SetCrossSnapshotAttributes(refused, p, "XXTAL"), field);
    // The check comes before the first attribute is set, so a refused snapshot stays empty, not
    // half filled.
    EXPECT_TRUE(refused.GetAttributes().empty());
  }
}

TEST(StockPncCrossPlanTest, RisklessOrPerConfigAnswersByItsButtons) {
  plat::ScriptedPromptService prompt;
  // Installs the scripted service for the call without a prompt argument, which takes its service
  // from GetPromptService(). It is declared after prompt and so destroyed first, while the service
  // it refers to still exists.
  plat::ScopedPromptService scope(prompt);
  prompt.QueueButton("Riskless");
  prompt.QueueButton("Per Config");
  prompt.QueueButton("Cancel");
  // The answers are queued by caption, so they rely on the replaced captions, while the results
  // are still the Yes, No and Cancel codes.
  EXPECT_EQ(AskRisklessOrPerConfig(3, "Print 100 of IBM"), plat::kIdYes);
  EXPECT_EQ(AskRisklessOrPerConfig(3, "Print 100 of IBM"), plat::kIdNo);
  EXPECT_EQ(AskRisklessOrPerConfig(3, "Print 100 of IBM"), plat::kIdCancel);
  EXPECT_TRUE(prompt.unmatched().empty());
  EXPECT_EQ(prompt.last().caption, "QEL");
  EXPECT_EQ(prompt.last().kind, plat::kMbYesNoCancel | plat::kMbIconQuestion);
  EXPECT_EQ(prompt.last().owner, 3u);
}

TEST(StockPncCrossPlanTest, RecentLocateCodes) {
  // Adding "K" to ten codes drops "A", the oldest. Moving "C" within a full list drops nothing,
  // since it is taken out before it is appended. In "A||B" the empty entry vanishes, and an empty
  // list gives no leading bar.
  struct Case {
    std::string list, code, result;
  } cases[] = {
      {"", "L1", "L1"},
      {"L1|L2|L3", "L2", "L1|L3|L2"},
      {"A|B|C|D|E|F|G|H|I|J", "K", "B|C|D|E|F|G|H|I|J|K"},
      {"A|B|C|D|E|F|G|H|I|J", "C", "A|B|D|E|F|G|H|I|J|C"},
      {"A||B", "C", "A|B|C"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(UpdateUserLocates(c.list, c.code), c.result) << c.list;
}

} // namespace
} // namespace qel
