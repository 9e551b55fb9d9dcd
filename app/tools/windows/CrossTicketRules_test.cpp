#include "app/tools/windows/CrossTicketRules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

namespace {

using Items = std::vector<std::string>;

// The whole venue record is compared through its defaulted equality, so the order of the types and
// each switch are checked along with the preselected type.
TEST(CrossTicketRules, StockVenuesOfferTheirTypesAndControls) {
  struct Case {
    const char *destination;
    // Kept apart from the venue record because the two can differ: A-RUZA is offered yet has the
    // empty record, the same one a refused destination gets.
    bool offered;
    StockCrossVenue venue;
  } const kCases[] = {
      {"NYC-CBSX", true, {.types = {"Qualified Contingent Order"}, .capacity = true, .giveUpWhenSet = true}},
      {"XMRDX",
       true,
       {.types = {"Qualified Contingent Order", "Average Price Trade", "Inside NBBO"},
        .selected = "Inside NBBO",
        .capacity = true}},
      {"MLMEX",
       true,
       {.types = {"Qualified Contingent Order", "Inside NBBO", "TWAP Exception", "VWAP Exception"},
        .selected = "Inside NBBO",
        .capacity = true,
        .forcesCross = true}},
      {"A-RUZA", true, {}},
      {"MXMORDL", true, {}},
      {"AUTOEX", true, {}},
      // Compared on the end, case-sensitively.
      {"CBSX-A", false, {}},
      {"cbsx", false, {}},
      {"", false, {}},
  };
  // The destination is streamed after each expectation so that a failure names its row.
  for (const Case &c : kCases) {
    EXPECT_EQ(IsStockCrossDestination(c.destination), c.offered) << c.destination;
    EXPECT_EQ(StockCrossVenueOf(c.destination), c.venue) << c.destination;
  }
}

// Checks that list position and value belong together: the three XISP types sit at indexes 0, 1
// and 2 and so have the values 1, 2 and 4.
TEST(CrossTicketRules, OptionVenuesNameTheirTypesWithPowersOfTwo) {
  EXPECT_TRUE(IsOptionCrossDestination("XISP"));
  EXPECT_TRUE(IsOptionCrossDestination("AUTOM"));
  // CBSX is a stock venue and is absent from the option list.
  EXPECT_FALSE(IsOptionCrossDestination("CBSX"));
  EXPECT_EQ(OptionCrossTypesOf("XISP"),
            (Items{"Solicitation/Customer Match", "Facilitation", "Price Improvement Mechanism"}));
  EXPECT_EQ(OptionCrossTypesOf("AUTOM"), (Items{"PIXL", "Solicitation"}));
  // RUZA is an option venue without types, so an empty list does not mean that crosses are refused
  // there.
  EXPECT_TRUE(OptionCrossTypesOf("RUZA").empty());
  EXPECT_EQ(OptionCrossTypeValue(0), 1);
  EXPECT_EQ(OptionCrossTypeValue(1), 2);
  EXPECT_EQ(OptionCrossTypeValue(2), 4);
  // A negative index must give 0 and not reach the shift.
  EXPECT_EQ(OptionCrossTypeValue(-1), 0);
  EXPECT_TRUE(OptionCrossTypeRequired("AUTOM"));
  // XISP offers types but does not insist on one; AUTOM is the destination that does.
  EXPECT_FALSE(OptionCrossTypeRequired("XISP"));
}

// Apart from the TWAP rows both legs are expected to carry the same code. The midpoint is 0 in the
// other rows because only the TWAP type reads it.
TEST(CrossTicketRules, StockTypeCodesFollowTheDestinationAndTheMidpoint) {
  struct Case {
    const char *destination;
    const char *type;
    double midpoint;
    double price;
    // The rows give the buy code first and the sell code second; an empty pair means that neither
    // leg carries a code.
    CrossTypeCodes codes;
  } const kCases[] = {
      {"CBSX", "", 0, 10, {}},
      {"CBSX", "Qualified Contingent Order", 0, 10, {"CB-Q", "CB-Q"}},
      {"MRDX", "Inside NBBO", 0, 10, {"CB-N", "CB-N"}},
      {"MRDX", "Average Price Trade", 0, 10, {"CB-A", "CB-A"}},
      {"MLMEX", "VWAP Exception", 0, 0, {"CB-M", "CB-M"}},
      {"XTAL", "Inside NBBO", 0, 10, {"CB-N", "CB-N"}},
      // A price below the midpoint makes the sell side the reference side.
      {"MLMEX", "TWAP Exception", 10.05, 10, {"CB-T", "CB-S"}},
      {"MLMEX", "TWAP Exception", 10, 10, {"CB-S", "CB-T"}},
      {"MLMEX", "TWAP Exception", 9.95, 10, {"CB-S", "CB-T"}},
      // Other venues carry no code even with a type.
      {"RUZA", "Inside NBBO", 0, 10, {}},
  };
  // The midpoint is part of the failure text because the three TWAP rows share destination, type
  // and price and differ in nothing else.
  for (const Case &c : kCases)
    EXPECT_EQ(StockCrossTypeCodes(c.destination, c.type, c.midpoint, c.price), c.codes)
        << c.destination << " " << c.type << " " << c.midpoint;
  // The reverse direction, from an item letter to the type name; a letter without a type gives an
  // empty text.
  EXPECT_EQ(StockCrossTypeOfItem("S"), "TWAP Exception");
  EXPECT_EQ(StockCrossTypeOfItem("Q"), "Qualified Contingent Order");
  EXPECT_EQ(StockCrossTypeOfItem("X"), "");
}

// Sets present, which a default key leaves false. A case that leaves a key out therefore tests an
// order that does not exist, while an open quantity of 0 tests one that exists but is done.
CrossOrderKey Key(const char *branch, int32_t sequence, int32_t open) {
  return {.branch = branch, .sequence = sequence, .openQuantity = open, .present = true};
}

// Covers who is named when several orders are linked. Fields left out of a row keep their
// defaults, so an agency row has a mark-up of -1 and no principal order.
TEST(CrossTicketRules, LegReferencesNameTheWorkingOrders) {
  struct Case {
    const char *name;
    CrossReferenceFacts facts;
    // Order counts here: the order's own reference, then the principal's, then the mark-up.
    Items items;
  } const kCases[] = {
      {"agency", {.capacity = 1, .self = Key("AB", 7, 100)}, {"R-AB-7"}},
      {"agency, replaced", {.capacity = 1, .self = Key("AB", 7, 100), .replacement = Key("AB", 9, 50)}, {"R-AB-9"}},
      {"agency, replacement done",
       {.capacity = 1, .self = Key("AB", 7, 100), .replacement = Key("AB", 9, 0)},
       {"R-AB-7"}},
      {"agency, nothing open", {.capacity = 1, .self = Key("AB", 7, 0)}, {}},
      {"principal", {.capacity = 2, .markup = 0.5, .self = Key("AB", 7, 100)}, {}},
      {"riskless without mark-up", {.capacity = 3, .markup = -1, .self = Key("AB", 7, 100)}, {}},
      {"riskless",
       {.capacity = 3, .markup = 0.025, .self = Key("AB", 7, 100), .principal = Key("PR", 3, 100)},
       {"R-AB-7", "RO-PR-3", "RT-0.025"}},
      {"riskless, the replacement's principal first",
       {.capacity = 3,
        .markup = 0.5,
        .self = Key("AB", 7, 100),
        .replacement = Key("AB", 8, 100),
        .replacementPrincipal = Key("PR", 4, 10),
        .principal = Key("PR", 3, 100)},
       {"R-AB-8", "RO-PR-4", "RT-0.50"}},
      {"riskless, nothing open but the mark-up", {.capacity = 3, .markup = 0, .self = Key("AB", 7, 0)}, {"RT-0"}},
  };
  // The case name is printed on a failure, since the facts themselves have no readable output.
  for (const Case &c : kCases)
    EXPECT_EQ(BuildCrossLegReferences(c.facts), c.items) << c.name;
}

// Runs the reading and the building together on an actual order instead of hand-made facts.
TEST(CrossTicketRules, ReferencesAreReadFromTheOrderAndItsLinks) {
  // Declared before the order, which holds a pointer to it, so that it is destroyed after the
  // order.
  OrderData record;
  DotOrderImpl order(&record, nullptr);
  order.SetBranch("AB");
  order.SetSequence(7);
  // With 300 ordered and no fills set, the order counts as open; without an open quantity the
  // reference would be missing. No links are set either, so the item has to come from the order
  // itself.
  order.SetQuantity(300);
  order.SetCapacity(1);
  EXPECT_EQ(BuildCrossLegReferences(ReadCrossReferenceFacts(&order)), (Items{"R-AB-7"}));
  // A null order must pass through both functions and end as an empty list, not as a crash.
  EXPECT_TRUE(BuildCrossLegReferences(ReadCrossReferenceFacts(nullptr)).empty());
}

// Each expectation gives the complete joined text, so a blank too many or a cut item would be
// noticed as well.
TEST(CrossTicketRules, AnItemThatWouldPassTheLimitIsLeftOutWhole) {
  const std::string ninety(90, 'x');
  // Exactly the limit fits.
  EXPECT_EQ(JoinCrossExtraItems({ninety, "R-A"}, "buy"), ninety + " R-A");
  // The middle item would bring the text to 97 characters and is dropped, yet the shorter one
  // after it is still taken. This shows that joining goes on after a dropped item.
  EXPECT_EQ(JoinCrossExtraItems({ninety, "R-AB-1", "R-B"}, "buy"), ninety + " R-B");
  // An item of 96 characters is too long even alone. Since nothing was written for it, the next
  // item starts the text without a leading blank.
  EXPECT_EQ(JoinCrossExtraItems({std::string(96, 'y'), "CB-N"}, "buy"), "CB-N");
  // Empty items must leave no trace, neither a leading nor a trailing blank.
  EXPECT_EQ(JoinCrossExtraItems({"", "CB-N", ""}, "buy"), "CB-N");
  // The mark-up keeps its blank also when it comes first.
  EXPECT_EQ(JoinCrossExtraItems({"RT-0.5"}, "buy"), " RT-0.5");
  // Behind another item the mark-up gets a single blank, not one as separator and a second of its
  // own.
  EXPECT_EQ(JoinCrossExtraItems({"CB-N", "RT-0"}, "buy"), "CB-N RT-0");
}

// Uses different branches on the two sides, AB and PR against CD, so that a reference landing in
// the wrong leg is visible at once.
TEST(CrossTicketRules, StockLegExtrasKeepEachSidesReferencesApart) {
  const Items buyRefs{"R-AB-7", "RO-PR-3", "RT-0.5"};
  const Items sellRefs{"R-CD-2"};
  // Without codes the sell leg is derived from the buy leg's items; none of the three buy
  // references may come along.
  EXPECT_EQ(StockCrossLegExtras({}, buyRefs, sellRefs),
            (CrossLegExtras{.buy = "R-AB-7 RO-PR-3 RT-0.5", .sell = "R-CD-2"}));
  EXPECT_EQ(StockCrossLegExtras({"CB-Q", "CB-Q"}, buyRefs, {}),
            (CrossLegExtras{.buy = "CB-Q R-AB-7 RO-PR-3 RT-0.5", .sell = "CB-Q"}));
  // Different codes on the two legs, as the TWAP type produces them, must stay with their own
  // side.
  EXPECT_EQ(StockCrossLegExtras({"CB-T", "CB-S"}, {}, sellRefs),
            (CrossLegExtras{.buy = "CB-T", .sell = "CB-S R-CD-2"}));
  EXPECT_EQ(StockCrossLegExtras({}, {}, {}), (CrossLegExtras{}));
}

// The two calls swap the originator and the side that has references, so both flags are seen in
// both states.
TEST(CrossTicketRules, OptionLegExtrasCarryTheExpiryAndTheOriginator) {
  EXPECT_EQ(OptionCrossLegExtras(19, true, false, {"R-AB-7"}, {}),
            (CrossLegExtras{.buy = "OD-19 SC-1A R-AB-7", .sell = "OD-19 SC-2A"}));
  // Day 0, the unknown expiry, is still written as an item.
  EXPECT_EQ(OptionCrossLegExtras(0, false, true, {}, {"R-CD-2"}),
            (CrossLegExtras{.buy = "OD-0 SC-2A", .sell = "OD-0 SC-1A R-CD-2"}));
}

// The control numbers 5, 6 and 7 are arbitrary; they show that each check hands back the number it
// was given. The pairs of lengths 19 and 20, and 20 and 21, sit on either side of a limit.
TEST(CrossTicketRules, EntryChecksRefuseWithTheTicketsTexts) {
  const std::string branchText = "Invalid Branch is entered.  Branch may only contain letters and numbers.";
  const std::string symbolText = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
  // Starts with two blanks because the check appends it directly to the general symbol text.
  const std::string foreignText = "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
  const std::string customerText =
      "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
  // The checks already run while the table is being built; the loop below just compares the stored
  // results.
  struct Case {
    std::optional<CrossRefusal> got;
    std::optional<CrossRefusal> want;
  } const kCases[] = {
      {CheckCrossBranch("AB12", 5), std::nullopt},
      {CheckCrossBranch("", 5), CrossRefusal{"No Branch.", false, 5}},
      {CheckCrossBranch("AB123", 5), CrossRefusal{"Maximum Branch length exceeded.", true, 5}},
      {CheckCrossBranch("A-1", 5), CrossRefusal{branchText, true, 5}},
      {CheckCrossSymbol(std::string(19, 'A'), 6), std::nullopt},
      {CheckCrossSymbol(std::string(20, 'A'), 6), CrossRefusal{"Maximum Symbol length exceeded.", true, 6}},
      {CheckCrossSymbol("", 6), CrossRefusal{"Missing Symbol.", false, 6}},
      {CheckCrossSymbol("BRK B", 6), std::nullopt},
      {CheckCrossSymbol("RY-T.A", 6), std::nullopt},
      {CheckCrossSymbol("BRK.B", 6), CrossRefusal{symbolText, true, 6}},
      {CheckCrossSymbol("RY-T#", 6), CrossRefusal{symbolText + foreignText, true, 6}},
      {CheckCrossCustomer(std::string(20, 'c'), "Missing Buy Customer", 7), std::nullopt},
      {CheckCrossCustomer(std::string(21, 'c'), "Missing Buy Customer", 7),
       CrossRefusal{"Maximum Customer length exceeded.", true, 7}},
      {CheckCrossCustomer("", "Missing Sell Customer", 7), CrossRefusal{"Missing Sell Customer", false, 7}},
      {CheckCrossCustomer("AC_1-2", "Missing Buy Customer", 7), std::nullopt},
      {CheckCrossCustomer("AC 1", "Missing Buy Customer", 7), CrossRefusal{customerText, true, 7}},
      {CheckCrossCustomer("AC\"1", "Missing Buy Customer", 7), CrossRefusal{customerText, true, 7}},
  };
  // Rows have no name, so the index identifies a failing one, counted from 0.
  for (size_t i = 0; i < std::size(kCases); ++i)
    EXPECT_EQ(kCases[i].got, kCases[i].want) << "case " << i;
}

// In the refused rows the text column holds the trimmed entry, because the price read keeps it
// next to the refusal.
TEST(CrossTicketRules, PricesAreNormalisedOrRefused) {
  struct Case {
    const char *typed;
    const char *text;
    // Null means that the price is expected to be accepted.
    const char *refusal;
  } const kCases[] = {
      {"  ", "", "Missing Price."},
      {" 10.25 ", "10.25", nullptr},
      {"MKT", "MKT", nullptr},
      {"0", "0", "Error in Price Field."},
      {"-1", "-1", "Error in Price Field."},
      {"1x.2.3", "1x.2.3", "Error in Price Field."},
  };
  for (const Case &c : kCases) {
    const CrossPriceRead read = ReadCrossPrice(c.typed, false, 9);
    EXPECT_EQ(read.text, c.text) << c.typed;
    // Has to be an ASSERT: the lines below dereference the refusal, which would be undefined
    // behaviour if it were missing. A mismatch ends the test at this row.
    ASSERT_EQ(read.refusal.has_value(), c.refusal != nullptr) << c.typed;
    if (c.refusal) {
      EXPECT_EQ(read.refusal->text, c.refusal);
      EXPECT_EQ(read.refusal->control, 9);
    }
  }
  // A price word is valid as text but has no number, so it reads as 0.
  EXPECT_EQ(CrossPriceNumber("MKT"), 0);
  EXPECT_EQ(CrossPriceNumber("10.5"), 10.5);
}

// Answers each account's check from a table; records who was asked whether
// the trade establishes a position.
class TableCredit : public SpreadLocalCredit {
public:
  // Derives the name from the account with an "N-" in front. The test can then tell whether the
  // later establishing call receives this name or the bare account.
  int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &, std::string &name,
                       std::string &detail) override {
    name = "N-" + account;
    detail = "detail of " + account;
    // An account missing from the map is inserted with 0, which the credit check treats as neither
    // a stop nor a warning.
    return results[account];
  }
  // Gives the same answer for both sides and notes the call, so the order and number of the
  // questions can be checked afterwards.
  bool IsEstablishingTrade(const std::string &name, const std::string &side, int64_t, const std::string &) override {
    asked.push_back(name + "/" + side);
    return establishing;
  }
  std::map<std::string, int> results;
  // True by default, so that limits have an effect unless a test turns it off.
  bool establishing = true;
  Items asked;
};

// Rows combine the two sides' results: 1 passes, 2 warns, 3 and 4 stop. The box is compared in
// full, which also fixes which accounts are listed and that the buy side comes first.
TEST(CrossTicketRules, CreditRefusesOrWarnsOnlyForEstablishingTrades) {
  const CrossCreditCheck check{.quantity = 100,
                               .symbol = "IBM",
                               .amount = 10,
                               .buy = {.side = "Buy", .customer = "B1"},
                               .sell = {.side = "Sell", .customer = "S1"}};
  // Ends with a line break, and each listed side begins with another, which puts an empty line
  // before every account in the box.
  const std::string exceeded = "You have exceeded your credit limit in one of your entry accounts, or these trades "
                               "would make you exceed your limit.  Cross not sent.\r\n";
  const std::string approaching = "You are approaching your credit limit in one of your entry accounts.\r\n";
  struct Case {
    int buy;
    int sell;
    bool establishing;
    bool go;
    std::string box;
  } const kCases[] = {
      {1, 1, true, true, ""},
      {2, 1, true, true, approaching + "\r\nB1\r\ndetail of B1"},
      {3, 2, true, false, exceeded + "\r\nB1\r\ndetail of B1"},
      {3, 3, true, false, exceeded + "\r\nB1\r\ndetail of B1\r\nS1\r\ndetail of S1"},
      {1, 4, true, false, exceeded + "\r\nS1\r\ndetail of S1"},
      // Nothing establishes a position: neither refused nor warned.
      {3, 3, false, true, ""},
  };
  for (const Case &c : kCases) {
    // A fresh object per row keeps the recorded questions and results of one row out of the next.
    TableCredit credit;
    credit.results = {{"B1", c.buy}, {"S1", c.sell}};
    credit.establishing = c.establishing;
    const CrossCreditVerdict verdict = CheckCrossCredit(check, credit);
    EXPECT_EQ(verdict.go, c.go) << c.buy << "/" << c.sell;
    EXPECT_EQ(verdict.box, c.box) << c.buy << "/" << c.sell;
  }
  // A separate run for the recorded calls: the buy side warns and nothing establishes a position,
  // so both sides have to be asked before the warning is dropped.
  TableCredit credit;
  credit.results = {{"B1", 2}, {"S1", 1}};
  credit.establishing = false;
  CheckCrossCredit(check, credit);
  // The "N-" shows that the name filled in by the limit check is what gets passed on, not the
  // customer from the check record.
  EXPECT_EQ(credit.asked, (Items{"N-B1/Buy", "N-S1/Sell"}));
}

// Sets nearly every field of a leg once, then fills the same request again with a sparse leg to
// see that nothing is left over.
TEST(CrossTicketRules, StockLegRequestCarriesTheCrossAndTheSide) {
  NewOrderRequest request;
  FillStockCrossLeg(request, {.common = {.quantity = 300,
                                         .priceText = "10.25",
                                         .destination = "NYC-CBSX",
                                         .trader = "TR1",
                                         .crossId = "CAAB",
                                         .station = "ST1"},
                              .symbol = "IBM",
                              .settlement = "NEXT DAY",
                              .side = "SSHRT CROSS",
                              .branch = "AB",
                              .customer = "S1",
                              .giveUp = std::string("GU1  "),
                              .capacity = 'P',
                              .deliverTo = "DOV",
                              .located = true,
                              .extra = "CB-Q R-CD-2"});
  EXPECT_EQ(request.GetQuantity(), 300);
  EXPECT_EQ(request.GetSymbol(), "IBM");
  EXPECT_EQ(request.GetPriceText(), "10.25");
  EXPECT_EQ(request.GetRoute(), "NYC-CBSX");
  EXPECT_EQ(request.GetTimeInForce(), "DAY");
  EXPECT_EQ(request.GetPingID(), "CAAB");
  EXPECT_EQ(request.GetStation(), "ST1");
  // Both settlement flags are read, since "NEXT DAY" must set its own and leave the cash flag
  // alone.
  EXPECT_TRUE(request.HasFlag(kReqNextDaySettlement));
  EXPECT_FALSE(request.HasFlag(kReqCashSettlement));
  EXPECT_EQ(request.GetSideText(), "SSHRT CROSS");
  EXPECT_EQ(request.GetBranch(), "AB");
  EXPECT_EQ(request.GetCustomer(), "S1");
  // The leg gave the broker with two trailing blanks, which have to be gone here.
  EXPECT_STREQ(request.Fields().execBroker, "GU1");
  EXPECT_EQ(request.GetCapacity(), 'P');
  // The locate text is read from the raw field it ends up in.
  EXPECT_STREQ(request.Fields().itemA, "SELFLOC");
  EXPECT_EQ(request.GetOtherItems(), "CB-Q R-CD-2");

  // Neither give-up nor locate is set this time. The empty fields checked below prove that the
  // request is cleared before it is filled, as both held a value from the first leg.
  FillStockCrossLeg(request,
                    {.common = {.quantity = 1, .priceText = "MKT"}, .symbol = "IBM", .settlement = "T PLUS 2"});
  EXPECT_EQ(request.Fields().sellerDays, 2);
  EXPECT_STREQ(request.Fields().itemA, "");
  EXPECT_STREQ(request.Fields().execBroker, "");
}

// Runs the option fill twice over: first for what is read out of the symbol text, then for the
// flags that depend on the account letter.
TEST(CrossTicketRules, OptionLegRequestReadsTheSeriesFromTheSymbol) {
  struct Case {
    const char *symbol;
    // Empty where the symbol cannot be split into its four parts, because then the request gets no
    // symbol either.
    const char *underlying;
    bool call;
    int day;
    int month;
    int year;
    double strike;
  } const kCases[] = {
      {"XYZ_CALL_19JAN18_50", "XYZ", true, 19, 1, 18, 50},
      {"XYZ PUT JAN18 42.5", "XYZ", false, 0, 1, 18, 42.5},
      // Without four parts no series and no symbol.
      {"XYZ_CALL_19JAN18", "", false, 0, 0, 0, 0},
  };
  for (const Case &c : kCases) {
    NewOrderRequest request;
    // The leg is a temporary with most fields left at their defaults, so the checks concentrate on
    // the series.
    FillOptionCrossLeg(request,
                       {.common = {.quantity = 10, .priceText = "1.5", .crossId = "CAAC"}, .symbol = c.symbol});
    EXPECT_EQ(request.GetSymbol(), c.underlying) << c.symbol;
    EXPECT_EQ(request.HasFlag(kReqCall), c.call) << c.symbol;
    // The sum of day and month tells whether a series was expected. For "XYZ PUT JAN18 42.5" it is
    // 0 + 1, so the put flag must be set; in the last row it is 0 and neither call nor put may
    // appear.
    EXPECT_EQ(request.HasFlag(kReqPut), !c.call && c.day + c.month > 0) << c.symbol;
    EXPECT_EQ(request.GetMaturityDay(), c.day) << c.symbol;
    EXPECT_EQ(request.GetMaturityMonth(), c.month) << c.symbol;
    EXPECT_EQ(request.GetMaturityYear(), c.year) << c.symbol;
    EXPECT_EQ(request.GetStrike(), c.strike) << c.symbol;
    // The cross ID is expected in every row, even where the symbol gave no series, since the
    // common part is filled before the symbol is read.
    EXPECT_EQ(request.GetPingID(), "CAAC");
  }
  // One row per letter with the three flags it should produce; 'A' stands for the letters without
  // special treatment.
  struct Kind {
    char rule80a;
    bool firm;
    bool customer;
    bool marker;
  } const kKinds[] = {
      {'P', true, false, false}, {'A', false, true, false}, {'W', false, true, true}, {'*', false, true, true}};
  for (const Kind &k : kKinds) {
    NewOrderRequest request;
    FillOptionCrossLeg(request, {.symbol = "XYZ_CALL_19JAN18_50", .rule80a = k.rule80a, .openClose = 'C'});
    EXPECT_EQ(request.HasFlag(kReqFirm), k.firm) << k.rule80a;
    EXPECT_EQ(request.HasFlag(kReqCustomer), k.customer) << k.rule80a;
    EXPECT_EQ(request.HasFlag(kReqBDMarker), k.marker) << k.rule80a;
    EXPECT_EQ(request.GetOpenClose(), 'C');
  }
}

// Gathers the small text helpers and the open/close choice, each checked with a few direct calls.
TEST(CrossTicketRules, OpenCloseTextsAndSymbols) {
  // The positions' letter must win even though the button says the opposite, here and in the next
  // line.
  EXPECT_EQ(CrossOpenClose('C', true, false), 'C');
  EXPECT_EQ(CrossOpenClose('O', false, true), 'O');
  EXPECT_EQ(CrossOpenClose(0, true, false), 'O');
  // 'X' is not an answer the rule accepts, so the close button decides.
  EXPECT_EQ(CrossOpenClose('X', false, true), 'C');
  EXPECT_EQ(CrossOpenClose(0, false, false), 0);
  EXPECT_EQ(CrossConfirmText(12500, "IBM", "10.25", "CAAB"),
            "Cross 12,500 of IBM @ 10.25\nCross ID CAAB\n\nDo you wish to continue?");
  EXPECT_EQ(OptionCrossUnderlying("XYZ_CALL_19JAN18_50"), "XYZ");
  // A blank ends the underlying just as the underscore does in the line above.
  EXPECT_EQ(OptionCrossUnderlying("XYZ CALL"), "XYZ");
  // The item sits between two others, so the value has to stop at the next blank.
  EXPECT_EQ(CrossExtraItem("CB-N SC-1A R-AB-1", "SC"), "1A");
  EXPECT_EQ(CrossExtraItem("CB-N", "SC"), "");
}

} // namespace

} // namespace qel
