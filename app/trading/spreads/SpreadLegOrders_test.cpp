/*
 * Checks leg building for ticket and import spreads through the finished leg, the builder's
 * record, or both. Fake quotes and a fake credit engine supply the answers the builder asks for.
 * Several tests build legs in a row with one builder, because what must not leak from one leg to
 * the next is a main rule of the shared record. The remembered locate list is tested separately,
 * as a plain text function.
 */
#include "app/trading/spreads/SpreadLegOrders.h"

#include <gtest/gtest.h>

#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "libdov/ordertext/ZovevText.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {

namespace {

class SpreadLegOrdersTest : public ::testing::Test {
protected:
  SpreadLegOrdersTest() {
    // The only series with a quote, keyed with underscores as the builder looks it up. Legs in any
    // other series therefore get no OD value.
    m_quotes.legs["IBM_CALL_19JAN18_150"] = {.bid = 1, .ask = 1.2, .contractSize = 100, .expirationDay = 19};
  }
  // The default destination is an ordinary route, so legs come back without dialect text. The firm
  // has 8 characters on purpose, one more than the record keeps.
  SpreadLegHeader Header(const std::string &destination = "XISP") {
    return {.firm = "DOVFIRM1",
            .branch = "ABC",
            .trader = "TR1",
            .account = "ACCT1",
            .timeInForce = "DAY",
            .destination = destination,
            .allOrNone = true,
            .spreadId = "BAAA",
            .station = "ST9"};
  }
  // Wraps the instruction text in a throwaway record, so items are read with the same function the
  // builder uses. The tests take an empty result to mean that the item is not there.
  static std::string Item(const std::string &instruction, const char *key) {
    dov::ZovevOrder record;
    record.customerExtra = instruction;
    return dov::GetCustomerExtraValue(key, record);
  }

  plat::ScriptedPromptService m_prompts;
  // Declared after the service it refers to, so it is destroyed first and never outlives it.
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  FakeSpreadQuotes m_quotes;
  FakeSpreadCreditEngine m_engine;
};

TEST_F(SpreadLegOrdersTest, AnOptionLegCarriesItsSeriesSideAndSpreadItems) {
  SpreadLegBuilder builder(SpreadLegStyle::Ticket, m_quotes, m_engine);
  // StartSpread has to come first; it would wipe anything a leg had written.
  builder.StartSpread(Header());
  builder.SetRule80a('A');
  const auto built =
      builder.BuildLeg({.side = "B", .quantity = 5, .displaySymbol = "IBM CALL 19JAN18 150", .openClose = "O"});
  ASSERT_TRUE(built);
  EXPECT_EQ(built->send.side, "BUY");
  EXPECT_EQ(built->send.quantity, 5);
  EXPECT_EQ(built->send.symbol, "IBM_CALL_19JAN18_150");
  EXPECT_EQ(built->send.account, "ACCT1");
  EXPECT_EQ(built->send.destination, "XISP");
  EXPECT_EQ(built->send.branch, "ABC");
  EXPECT_EQ(Item(built->send.instruction, "G"), "BAAA");
  EXPECT_EQ(Item(built->send.instruction, "S"), "ST9");
  // Taken from the quote's expirationDay, not from the "19" in the symbol.
  EXPECT_EQ(Item(built->send.instruction, "OD"), "19");
  EXPECT_EQ(Item(built->send.instruction, "Z"), "") << "the ticket's legs carry no Z";
  EXPECT_TRUE(built->dialect.empty()) << "not a spread route";
  EXPECT_FALSE(built->send.text.empty());
  // A reference to the builder's live record, so it shows the state after the latest leg and
  // changes with the next BuildLeg.
  const dov::ZovevOrder &record = builder.Record();
  EXPECT_EQ(record.symbol, "IBM");
  EXPECT_EQ(record.destination, "DOVFIRM") << "the firm is cut to its 7 characters";
  EXPECT_EQ(record.onBehalfOfSubId, "TR1");
  EXPECT_EQ(record.maturityDay, 19);
  EXPECT_EQ(record.maturityMonth, 1);
  EXPECT_EQ(record.maturityYear, 18);
  EXPECT_EQ(record.strike, 150);
  EXPECT_EQ(record.priceType.flags, dov::kPriceSpread);
  EXPECT_NE(record.flags & dov::kOrdCall, 0u);
  EXPECT_NE(record.flags & dov::kOrdOpen, 0u);
  EXPECT_NE(record.flags & dov::kOrdAon, 0u);
  EXPECT_NE(record.flags & dov::kOrdCust, 0u);

  // The next leg starts from cleared option flags.
  const auto sale =
      builder.BuildLeg({.side = "S", .quantity = 10, .displaySymbol = "IBM PUT 21FEB19 140.5", .openClose = "C"});
  ASSERT_TRUE(sale);
  EXPECT_EQ(sale->send.side, "SL");
  // The first leg set both flags in the same record, so this fails if BuildLeg stops clearing
  // them.
  EXPECT_EQ(builder.Record().flags & (dov::kOrdCall | dov::kOrdOpen), 0u);
  EXPECT_NE(builder.Record().flags & (dov::kOrdPut | dov::kOrdClose), 0u);
  EXPECT_EQ(builder.Record().strike, 140.5);
  EXPECT_EQ(Item(sale->send.instruction, "OD"), "") << "a series without a quote has no day";
}

TEST_F(SpreadLegOrdersTest, CapacityOpenCloseAndStockLegs) {
  // After an option leg each bit in "set" must be present and each bit in "clear" absent.
  struct Case {
    char rule80a;
    uint32_t set;
    uint32_t clear;
  };
  const Case cases[] = {
      {'P', dov::kOrdFirm, dov::kOrdCust | dov::kOrdBd},
      {'W', dov::kOrdCust | dov::kOrdBd, dov::kOrdFirm},
      {'*', dov::kOrdCust | dov::kOrdBd, dov::kOrdFirm},
      {'A', dov::kOrdCust, dov::kOrdFirm | dov::kOrdBd},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.rule80a);
    // A new builder for each letter, so no flag from an earlier case can help a later one pass.
    SpreadLegBuilder builder(SpreadLegStyle::Ticket, m_quotes, m_engine);
    builder.StartSpread(Header());
    builder.SetRule80a(c.rule80a);
    ASSERT_TRUE(
        builder.BuildLeg({.side = "B", .quantity = 1, .displaySymbol = "IBM CALL 19JAN18 150", .openClose = "O"}));
    // Comparing with the whole mask demands every bit: 'W' needs both the customer and the
    // broker-dealer flag.
    EXPECT_EQ(builder.Record().flags & c.set, c.set);
    EXPECT_EQ(builder.Record().flags & c.clear, 0u);
    // Built straight after the option with the same builder. Stock does not go through FillOption,
    // so the capacity flags must be gone and the letter must stand in the capacity field instead.
    const auto stock = builder.BuildLeg({.side = "S", .quantity = 100, .displaySymbol = "IBM", .openClose = "N/A"});
    ASSERT_TRUE(stock);
    EXPECT_EQ(builder.Record().capacity, c.rule80a);
    EXPECT_EQ(builder.Record().symbol, "IBM");
    EXPECT_EQ(builder.Record().flags & (dov::kOrdFirm | dov::kOrdCust | dov::kOrdBd), 0u);
    // The option leg before it wrote 19, so an empty value shows that the stock leg replaced it.
    EXPECT_EQ(Item(stock->send.instruction, "OD"), "");
  }

  // The credit engine's decision beats the cell.
  m_engine.autoOpenClose["IBM_CALL_19JAN18_150"] = 'C';
  SpreadLegBuilder builder(SpreadLegStyle::Ticket, m_quotes, m_engine);
  builder.StartSpread(Header());
  ASSERT_TRUE(
      builder.BuildLeg({.side = "B", .quantity = 1, .displaySymbol = "IBM CALL 19JAN18 150", .openClose = "O"}));
  // The cell says "O" and the engine 'C'. Masking both flags proves that close is set and that
  // open is not set beside it.
  EXPECT_EQ(builder.Record().flags & (dov::kOrdOpen | dov::kOrdClose), dov::kOrdClose);
}

TEST_F(SpreadLegOrdersTest, CrossLettersLocatesAndTheCombinedOrderBelongToTheirLegOnly) {
  SpreadLegBuilder builder(SpreadLegStyle::Ticket, m_quotes, m_engine);
  builder.StartSpread(Header());
  // Legs hold only a pointer to this order, so it must live until the BuildLeg calls are done.
  const SpreadCombinedOrder combined{.branch = "XYZ", .sequence = 42, .sideLetter = 'B'};
  const auto buy = builder.BuildLeg({.side = "B",
                                     .quantity = 1,
                                     .displaySymbol = "IBM CALL 19JAN18 150",
                                     .openClose = "O",
                                     .crossLetter = "1A",
                                     .combined = &combined});
  ASSERT_TRUE(buy);
  EXPECT_EQ(buy->send.side, "BUY CROSS");
  EXPECT_EQ(Item(buy->send.instruction, "SC"), "1A");
  // Branch, dash and sequence; the item is written because the order's 'B' matches the leg's side.
  EXPECT_EQ(Item(buy->send.instruction, "R"), "XYZ-42");
  // Read from the live record, while the line above reads the text captured in the built leg. The
  // cleanup must empty the first and leave the second alone.
  EXPECT_EQ(Item(builder.Record().customerExtra, "R"), "") << "taken out after its leg";

  // Switches party in mid-spread, as a cross does for its contra legs. The spread's items stay in
  // the record.
  builder.SetParty("DEF", "CONTRA1");
  // Side "T" counts as 'S', which does not match the combined order's 'B', so no related order is
  // expected. The blanks around the locate code test the trimming.
  const auto shortSale = builder.BuildLeg({.side = "T",
                                           .quantity = 100,
                                           .displaySymbol = "IBM",
                                           .crossLetter = "2A",
                                           .combined = &combined,
                                           .located = true,
                                           .locateCode = " LOC1 "});
  ASSERT_TRUE(shortSale);
  EXPECT_EQ(shortSale->send.side, "SSHRT CROSS");
  EXPECT_EQ(shortSale->send.account, "CONTRA1");
  EXPECT_EQ(shortSale->send.branch, "DEF");
  EXPECT_EQ(Item(shortSale->send.instruction, "R"), "") << "the order was a buy";
  EXPECT_EQ(Item(shortSale->send.instruction, "A"), "SELFLOC");
  EXPECT_EQ(Item(shortSale->send.instruction, "AX"), "LOC1");
  EXPECT_EQ(builder.LocateCodes(), std::vector<std::string>{"LOC1"});

  // Located is set, but a plain sale is not a short sale, so both items written by the leg before
  // must be emptied and not written again.
  const auto after = builder.BuildLeg({.side = "S", .quantity = 100, .displaySymbol = "IBM", .located = true});
  ASSERT_TRUE(after);
  EXPECT_EQ(Item(after->send.instruction, "A"), "");
  EXPECT_EQ(Item(after->send.instruction, "AX"), "");
}

TEST_F(SpreadLegOrdersTest, ALegNoOrderCouldCarryIsNotBuilt) {
  // One builder serves all five cases. Each refusal returns before the record is changed, so the
  // cases do not affect each other.
  SpreadLegBuilder builder(SpreadLegStyle::Ticket, m_quotes, m_engine);
  builder.StartSpread(Header());
  EXPECT_FALSE(builder.BuildLeg({.side = "B", .quantity = 1, .displaySymbol = ""}));
  EXPECT_FALSE(builder.BuildLeg({.side = "B", .quantity = 0, .displaySymbol = "IBM"}));
  EXPECT_FALSE(builder.BuildLeg({.side = "B", .quantity = -3, .displaySymbol = "IBM"}));
  // The symbol contains double quotes, which the symbol check refuses; quantity and side are fine.
  EXPECT_FALSE(builder.BuildLeg({.side = "B", .quantity = 1, .displaySymbol = "IBM\" 38=\"9"}));
  // Symbol and quantity are acceptable here, so only the '<' in the locate code can cause the
  // refusal.
  EXPECT_FALSE(
      builder.BuildLeg({.side = "T", .quantity = 1, .displaySymbol = "IBM", .located = true, .locateCode = "A<B"}));
}

TEST_F(SpreadLegOrdersTest, ASpreadRouteLegIsItsDialectText) {
  SpreadLegBuilder builder(SpreadLegStyle::Ticket, m_quotes, m_engine);
  // The same leg as in the first test, with only the destination changed to a spread route, so the
  // dialect text comes from the route alone.
  builder.StartSpread(Header("ISEN"));
  const auto built =
      builder.BuildLeg({.side = "B", .quantity = 5, .displaySymbol = "IBM CALL 19JAN18 150", .openClose = "O"});
  ASSERT_TRUE(built);
  EXPECT_TRUE(built->dialect.starts_with("<DOVFIX")) << built->dialect;
  EXPECT_NE(built->dialect.find("Pending"), std::string::npos);
}

TEST_F(SpreadLegOrdersTest, TheImportKeepsItsOwnItemsAndYearRule) {
  SpreadLegBuilder builder(SpreadLegStyle::Import, m_quotes, m_engine);
  SpreadLegHeader header = Header();
  // OT, OD, G and A are taken. "XYZ-1" has its dash at 3, "-Q" has it at 0, and "Q-" has nothing
  // after it, so these three are skipped.
  header.customerExtra = "OT-5 OD-3 G-OWN XYZ-1 -Q Q- A-B";
  builder.StartSpread(header);
  builder.SetRule80a('A');
  const auto option =
      builder.BuildLeg({.side = "BUY", .quantity = 1, .displaySymbol = "IBM CALL JAN18 150", .openClose = "OPEN"});
  ASSERT_TRUE(option);
  EXPECT_EQ(option->send.side, "BUY") << "no letter mapping, no cross";
  EXPECT_EQ(Item(option->send.instruction, "Z"), "M");
  EXPECT_EQ(Item(option->send.instruction, "G"), "OWN") << "the spread's own items win";
  EXPECT_EQ(Item(option->send.instruction, "OT"), "5");
  // The spread's own OD keeps the builder from writing a quote's day or an empty value over it.
  EXPECT_EQ(Item(option->send.instruction, "OD"), "3");
  EXPECT_EQ(Item(option->send.instruction, "XYZ"), "") << "a name of three characters is no item";
  EXPECT_EQ(builder.Record().maturityYear, 18) << "month and year: 5 characters";
  EXPECT_NE(builder.Record().flags & dov::kOrdOpen, 0u);

  const auto shortStock = builder.BuildLeg({.side = "SSHRT", .quantity = 100, .displaySymbol = "IBM", .located = true});
  ASSERT_TRUE(shortStock);
  // The located short sale replaces the spread's "A-B" in its own instruction only; the record is
  // back at "B" once BuildLeg returns.
  EXPECT_EQ(Item(shortStock->send.instruction, "A"), "SELFLOC");
  EXPECT_EQ(Item(builder.Record().customerExtra, "A"), "B") << "the spread's own value comes back after the leg";

  // The expiry has 9 characters, which the import's year rule does not accept. The expected 0 also
  // shows that the 18 from the first leg was cleared.
  const auto oddYear =
      builder.BuildLeg({.side = "SL", .quantity = 1, .displaySymbol = "IBM CALL 19JAN2018 150", .openClose = "CLOSE"});
  ASSERT_TRUE(oddYear);
  EXPECT_EQ(builder.Record().maturityYear, 0);
}

TEST(RememberLocateCodeTest, TheCodeMovesToTheEndAndTheOldestGo) {
  struct Case {
    const char *before;
    const char *code;
    const char *after;
  };
  // The cases cover an empty list, a reused code, empty entries that are dropped, and the limit of
  // 10. In the last one "5" moves to the end of 12 codes, and then "1" and "2" fall off the front.
  const Case cases[] = {
      {"", "X", "X"},
      {"A|B", "A", "B|A"},
      {"A||B|", "C", "A|B|C"},
      {"1|2|3|4|5|6|7|8|9|10", "11", "2|3|4|5|6|7|8|9|10|11"},
      {"1|2|3|4|5|6|7|8|9|10|11|12", "5", "3|4|6|7|8|9|10|11|12|5"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(RememberLocateCode(c.before, c.code), c.after);
  }
}

} // namespace

} // namespace qel
