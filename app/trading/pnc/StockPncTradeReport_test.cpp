// Trade-report defaults, the "Print to ACT" values and checks, and the
// put-out element.
#include "app/trading/pnc/StockPncTradeReport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "libdov/settings/IniSettings.h"
#include "libdov/text/XmlElement.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// A half-worked order: 500 less 200 executed and 100 cancelled leaves 200. Executed and cancelled
// differ from each other and from the leaves, so a mixed-up field would show.
StockPncPastedOrder StockPncTradeReportOrder(bool buy) {
  StockPncPastedOrder order;
  order.key = "K1";
  order.account = "ACC1";
  order.branch = "ABC";
  order.sequence = 42;
  order.sideText = buy ? "BUY" : "SL";
  order.buy = buy;
  order.quantity = 500;
  order.executed = 200;
  order.cancelled = 100;
  order.symbol = "IBM";
  order.priceText = "123.5";
  return order;
}

// Branch and sequence join to "ABC42". The one-digit month and day show the zero padding, and the
// two branches differ so that the Br attribute tells which one was picked.
StockPncPutOutFacts StockPncTradeReportFacts() {
  StockPncPutOutFacts facts;
  facts.trader = "JOE";
  facts.stationId = "ST1";
  facts.year = 2025;
  facts.month = 3;
  facts.day = 3;
  facts.orderBranch = "ABC";
  facts.orderSequence = 42;
  facts.orderSideText = "BUY";
  facts.orderBuy = true;
  facts.buyBranch = "BB1";
  facts.sellBranch = "SB1";
  return facts;
}

// The put-out's attributes, parsed back.
std::map<std::string, std::string> StockPncTradeReportAttributes(const std::string &text) {
  // Text that does not parse gives one entry under an empty name, which no attribute can have, so
  // a lookup for an expected attribute finds it absent. The map also loses the written order,
  // which is why that order is tested on the whole text elsewhere.
  const auto element = dov::XmlElement::Parse(text);
  if (!element)
    return {{"", "does not parse"}};
  std::map<std::string, std::string> attributes;
  for (const auto &[name, value] : element->GetAttributes())
    attributes[name] = value;
  return attributes;
}

// The expected side is the house's: "SLD" against a customer's buy, "BOT" against a sell. Where a
// box is expected, side and quantity must still be at their defaults.
TEST(StockPncTradeReportTest, DialogStartsFromThePastedOrdersLeaves) {
  struct Case {
    const char *name;
    StockPncPastedOrder order;
    bool document;
    std::string side;
    int32_t quantity;
    std::optional<PrintToActBox> box;
  };
  StockPncPastedOrder filled = StockPncTradeReportOrder(true);
  // 400 executed and 100 cancelled make exactly 500, the boundary at which nothing is left.
  filled.executed = 400;
  const Case cases[] = {
      {"buy", StockPncTradeReportOrder(true), true, "SLD", 200, std::nullopt},
      {"sell", StockPncTradeReportOrder(false), true, "BOT", 200, std::nullopt},
      {"nothing left", filled, true, "", 0, PrintToActBox{"Order quantity already filled or canceled", "No Leaves"}},
      {"no document", StockPncTradeReportOrder(true), false, "", 0,
       PrintToActBox{"Could not get active document", "Document not found"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const PrintToActStart start = MakePrintToActValues(c.order, c.document);
    EXPECT_EQ(start.values.side, c.side);
    EXPECT_EQ(start.values.quantity, c.quantity);
    EXPECT_EQ(start.box, c.box);
    // These defaults must hold on all paths, with or without a box.
    EXPECT_EQ(start.values.ourCapacity, "Principal");
    EXPECT_EQ(start.values.contraCapacity, "None");
    EXPECT_EQ(start.values.useSendTime, 1);
    // Symbol and price are filled in only when the order has something left and the document is
    // there.
    if (!c.box) {
      EXPECT_EQ(start.values.symbol, "IBM");
      EXPECT_DOUBLE_EQ(start.values.price, 123.5);
    }
  }
}

// Each case starts from a default record, which passes, and sets just the values it is about.
TEST(StockPncTradeReportTest, ChecksOfTheDialogsOkInOrder) {
  struct Case {
    const char *name;
    // Lambdas without captures convert to plain function pointers, so the table needs no
    // std::function.
    void (*change)(PrintToActValues &);
    std::optional<PrintToActRefusal> refusal;
  };
  // The last two cases guard the rules between checks: "x" as trade time passes because
  // useSendTime is 1 by default, and with both contra and give up too short the contra refusal
  // comes back, as it is tested first.
  const Case cases[] = {
      {"defaults pass", [](PrintToActValues &) {}, std::nullopt},
      {"clear needs a contra", [](PrintToActValues &v) { v.clear = 1; },
       PrintToActRefusal{"Contra must be 4 characters long", 3514}},
      {"clear with a contra", [](PrintToActValues &v) { v.clear = 1, v.contra = "ABCD"; }, std::nullopt},
      {"short contra", [](PrintToActValues &v) { v.contra = "ABC"; },
       PrintToActRefusal{"Contra must be 4 characters long", 3514}},
      {"give up of five", [](PrintToActValues &v) { v.giveUp = "ABCDE"; },
       PrintToActRefusal{"Give up must be 4 characters long", 3500}},
      {"contra give up", [](PrintToActValues &v) { v.contraGiveUp = "AB"; },
       PrintToActRefusal{"Contra Give up must be 4 characters long", 3501}},
      {"clearing number", [](PrintToActValues &v) { v.clearingNumber = "123"; },
       PrintToActRefusal{"Clearing # must be 4 numbers long. Prepend zeros is necessary.", 3504}},
      {"contra clearing number", [](PrintToActValues &v) { v.contraClearingNumber = "12345"; },
       PrintToActRefusal{"Contra Clearing # must be 4 characters long. Prepend zeros is necessary.", 3505}},
      {"five-digit trade time", [](PrintToActValues &v) { v.useSendTime = 0, v.tradeTime = "09300"; },
       PrintToActRefusal{"Trade Time format is HHMMSS in EST", 3512}},
      {"trade time with letters", [](PrintToActValues &v) { v.useSendTime = 0, v.tradeTime = "09a000"; },
       PrintToActRefusal{"Trade Time format is HHMMSS in EST", 3512}},
      {"trade time unused", [](PrintToActValues &v) { v.tradeTime = "x"; }, std::nullopt},
      {"first failure wins", [](PrintToActValues &v) { v.giveUp = "A", v.contra = "B"; },
       PrintToActRefusal{"Contra must be 4 characters long", 3514}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PrintToActValues values;
    c.change(values);
    EXPECT_EQ(CheckPrintToAct(values), c.refusal);
  }
}

// Compares the whole text, so order, blanks and skipped attributes are all fixed here. The side is
// "BOT" while the facts describe a buy order: Action follows the dialog's side, whereas Br follows
// the order and takes the sell branch, "SB1". The symbol keeps its blank in Symbol and has an
// underscore in Name.
TEST(StockPncTradeReportTest, PutOutWritesItsAttributesInOrder) {
  PrintToActValues v;
  v.side = "BOT";
  v.quantity = 100;
  v.symbol = "BRK A";
  v.price = 123.5;
  v.contra = "CNTR";
  v.report = 1;
  v.giveUp = "GIVE";
  v.clearingNumber = "0123";
  v.contraClearingNumber = "0456";
  v.contraGiveUp = "CGUP";
  const StockPncPutOut putOut = BuildActPutOut(v, StockPncTradeReportFacts());
  EXPECT_EQ(putOut.refusedField, "");
  // The price keeps two decimals (the house's trimmed four-decimal price),
  // so the date is cut to its first digit.
  EXPECT_EQ(putOut.text, "<ActPutOut Tr=\"JOE\" Sta=\"ST1\" Name=\"BRK_A-B-100-123.50-0\" Action=\"BOT\" "
                         "Symbol=\"BRK A\" TrdDt=\"03032025\" Rep=\"Y\" TrCond=\"0\" Contra=\"CNTR\" PrtyRl=\"M\" "
                         "Cap=\"P\" GU=\"GIVE\" BrSeq=\"ABC42\" Clr=\"0123\" ContraGU=\"CGUP\" ContraClr=\"0456\" "
                         "CompID=\"0456\" Br=\"SB1\" />");
  // The call writes the branch sequence back into the values; the contra one stays empty because
  // no clearing choice is set.
  EXPECT_EQ(v.branchSequence, "ABC42");
  EXPECT_EQ(v.contraBranchSequence, "");
}

// Each case changes the dialog's values or the facts and lists the attributes it is about; others
// are not compared.
TEST(StockPncTradeReportTest, PutOutOptionalAttributes) {
  struct Case {
    const char *name;
    void (*change)(PrintToActValues &, StockPncPutOutFacts &);
    std::map<std::string, std::string> present; // "" value: must be absent
  };
  const Case cases[] = {
      {"ISO alone", [](PrintToActValues &v, StockPncPutOutFacts &) { v.l2 = "3 -ISO"; }, {{"TrCond", "0 3"}}},
      {"L3 and L4",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.l3 = "T - Pre/Post Mkt Trd", v.l4 = "R - RA $ Away"; },
       {{"TrCond", "0 5  16 "}}},
      {"all three",
       [](PrintToActValues &v, StockPncPutOutFacts &) {
         // Traced: "0", then " 6" for 'F', " I " for 'Z' and " 18 " for 'X'. The two blanks in the
         // middle come from the end of level 3 and the start of level 4.
         v.l2 = "F -Intmkt Sweep", v.l3 = "Z - Sold (SLD)", v.l4 = "X - RX Opt Exc";
       },
       {{"TrCond", "0 6 I  18 "}}},
      {"riskless never reports",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.report = 1, v.ourCapacity = "Riskless"; },
       {{"Rep", "N"}, {"Cap", "R"}}},
      {"principal reports", [](PrintToActValues &v, StockPncPutOutFacts &) { v.report = 1; }, {{"Rep", "Y"}}},
      {"contra capacity",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.contraCapacity = "Agent"; },
       {{"ContraCap", "A"}}},
      {"contra capacity none",
       [](PrintToActValues &, StockPncPutOutFacts &) {},
       {{"ContraCap", ""}, {"ContraBrSeq", ""}}},
      {"AGU",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.clearingChoice = 1, v.clear = 1; },
       {{"AGU", "Y"}, {"QSR", ""}, {"Clear", "Y"}, {"ContraBrSeq", "ABC42"}}},
      {"QSR",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.clearingChoice = 2; },
       {{"QSR", "Y"}, {"AGU", ""}, {"Clear", ""}, {"ContraBrSeq", "ABC42"}}},
      {"clearing price",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.clearingPrice = 12.5; },
       {{"ClrPrc", "12.500000"}}},
      {"no clearing price", [](PrintToActValues &, StockPncPutOutFacts &) {}, {{"ClrPrc", ""}}},
      {"trade time",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.useSendTime = 0, v.tradeTime = "093015"; },
       {{"TrdTm", "093015"}, {"DtTm", "03/03/2025 09:30:15"}}},
      {"send time",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.tradeTime = "093015"; },
       {{"TrdTm", ""}, {"DtTm", ""}}},
      {"market centre",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.relatedMarketCenter = " 3 - NYSE TRF"; },
       {{"RelatedMktCntr", "3"}}},
      {"contra party, exempt",
       [](PrintToActValues &v, StockPncPutOutFacts &) { v.role = 1, v.tradeThroughExempt = 1; },
       {{"PrtyRl", "O"}, {"TrdThruEx", "Y"}}},
      {"short customer order",
       [](PrintToActValues &, StockPncPutOutFacts &f) { f.orderSideText = "SSHRT", f.orderBuy = false; },
       {{"Ss", "S"}, {"Br", "BB1"}}},
      {"buy order with Short",
       [](PrintToActValues &, StockPncPutOutFacts &f) { f.crossShort = true; },
       {{"Ss", "S"}, {"Br", "SB1"}}},
      {"sell order with Short",
       [](PrintToActValues &, StockPncPutOutFacts &f) {
         // On a sell order the house buys, so the "Short" box must add no mark; the side text "SL"
         // does not contain "SHRT" either.
         f.orderSideText = "SL", f.orderBuy = false, f.crossShort = true;
       },
       {{"Ss", ""}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    PrintToActValues v;
    // A base that the cases build on; the change runs afterwards and may override it.
    v.side = "SLD";
    v.quantity = 100;
    v.symbol = "IBM";
    v.price = 10;
    // A fresh copy per case, so that a change to the facts cannot reach the next one.
    StockPncPutOutFacts facts = StockPncTradeReportFacts();
    c.change(v, facts);
    const auto attributes = StockPncTradeReportAttributes(BuildActPutOut(v, facts).text);
    for (const auto &[name, value] : c.present) {
      const auto it = attributes.find(name);
      // An attribute written with an empty value, such as GU here, would be found in the map, so
      // an empty expectation stands for absence and not for an empty text.
      if (value.empty())
        EXPECT_EQ(it, attributes.end()) << name;
      else
        EXPECT_EQ(it == attributes.end() ? "(absent)" : it->second, value) << name;
    }
  }
}

// Covers the quote, both angle brackets, the ampersand, a byte above 127 and 127 itself, the first
// value past the allowed range.
TEST(StockPncTradeReportTest, ValuesThatWouldBreakTheElementAreRefusedByField) {
  // A bad symbol is met first in the Name attribute, which is made from it and reports the same
  // field name, "Symbol".
  const std::pair<void (*)(PrintToActValues &), std::string> cases[] = {
      {[](PrintToActValues &v) { v.contra = "A\"B"; }, "Contra"},
      {[](PrintToActValues &v) { v.giveUp = "<GU>"; }, "Give Up"},
      {[](PrintToActValues &v) { v.contraGiveUp = "A&B"; }, "Contra Give Up"},
      {[](PrintToActValues &v) { v.symbol = "I\x80M"; }, "Symbol"},
      {[](PrintToActValues &v) {
         // The literal is split because a hex escape takes in all hex digits that follow: "\x7f23"
         // would be read as one escape.
         v.clearingNumber = "1\x7f"
                            "23";
       },
       "Clearing #"},
  };
  for (const auto &[change, field] : cases) {
    SCOPED_TRACE(field);
    PrintToActValues v;
    // Side and symbol are set before the change so that the symbol case can replace the good one.
    v.side = "SLD";
    v.symbol = "IBM";
    change(v);
    const StockPncPutOut putOut = BuildActPutOut(v, StockPncTradeReportFacts());
    // No part of the element may come back, although attributes before and after the refused one
    // were accepted.
    EXPECT_EQ(putOut.text, "");
    EXPECT_EQ(putOut.refusedField, field);
  }
}

// Takes the defaults through the settings file and back, then tries a stored value and account
// names that must be refused.
TEST(StockPncTradeReportTest, DefaultsSaveAndApplyBack) {
  testkit::TempDir dir{true};
  ActConfig none;
  // An account with nothing saved loads as 0, the same answer as for a refused record.
  EXPECT_EQ(none.Load("ACC1"), 0);

  // All seven values differ from the dialog's defaults, so a value lost on the way to the file or
  // back cannot pass unnoticed.
  PrintToActValues chosen;
  chosen.role = 1;
  chosen.contra = "CNTR";
  chosen.clearingChoice = 2;
  chosen.clear = 1;
  chosen.report = 1;
  chosen.giveUp = "GIVE";
  chosen.contraGiveUp = "CGUP";
  ASSERT_TRUE(ActConfigFromDialog(chosen).Save("ACC1"));
  // Reads the raw entries to fix the section name, "ActConfig_" and the account, and the key
  // names; a rename would leave defaults already saved unread. AGUSQR holds the clearing choice.
  EXPECT_EQ(dov::GetIniString("ActConfig_ACC1", "AGUSQR", ""), "2");
  EXPECT_EQ(dov::GetIniString("ActConfig_ACC1", "contraGiveUp", ""), "CGUP");

  // A new record, so that what is compared below can only have come from the file.
  ActConfig loaded;
  ASSERT_EQ(loaded.Load("ACC1"), 1);
  PrintToActValues applied;
  ApplyActConfig(loaded, applied);
  EXPECT_EQ(applied.role, 1);
  EXPECT_EQ(applied.contra, "CNTR");
  EXPECT_EQ(applied.clearingChoice, 2);
  EXPECT_EQ(applied.clear, 1);
  EXPECT_EQ(applied.report, 1);
  EXPECT_EQ(applied.giveUp, "GIVE");
  EXPECT_EQ(applied.contraGiveUp, "CGUP");

  // A choice past its range is refused whole, never clamped.
  dov::WriteIniString("ActConfig_ACC1", "AGUSQR", "3");
  EXPECT_EQ(loaded.Load("ACC1"), 0);
  // The record held "CNTR" from the load above, so this shows that a refused load also clears what
  // was there.
  EXPECT_EQ(loaded.contra, "");

  // An account that would end the section's name is never written.
  EXPECT_FALSE(ActConfigFromDialog(chosen).Save("A]B"));
  // The same choices were saved for "ACC1", so it is the account that is refused, here for being
  // empty.
  EXPECT_FALSE(ActConfigFromDialog(chosen).Save(""));
  // Loading turns the same name down, answering 0 as for an account without defaults.
  EXPECT_EQ(loaded.Load("A]B"), 0);
}

} // namespace
} // namespace qel
