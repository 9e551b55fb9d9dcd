/*
 * Drives single orders through their setters and through direct writes of their records, then
 * compares what the getters answer with fixed values or with a plain reference computation. An
 * order stands over a record it does not own and may have a host document; fakes for the document,
 * parent orders and allocations note what the order reports or supply what it asks for. Where a
 * getter may answer from a kept value, such as the order key, limit price or entry time, the tests
 * change the source behind the order's back and check that no stale value comes out. The clock is
 * faked throughout, because trade date and entry time depend on the current day.
 */
#include "app/orders/DotOrderImpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/testing/FakeAllocation.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "libdov/dialect/DovFix.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// One order over its own record.
struct TestOrder {
  // With no host given the order runs without a document, which is a supported state and not a
  // shortcut of the tests. Where a host is passed, the callers declare it before the order so that
  // it outlives it.
  explicit TestOrder(OrderHost *host = nullptr) : record(std::make_unique<OrderData>()), order(record.get(), host) {}
  // Declared before the order because members are built in this order and the order takes the
  // record's raw pointer. Tests also write the record directly to get past the setters.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

class DotOrderTest : public ::testing::Test {
protected:
  // 2026-01-05 14:30 UTC: 9:30 in New York, trade date 260105.
  plat::FakeClock m_clock;
  // Must follow the clock it refers to: it is then built after the clock and destroyed before it.
  plat::ScopedClock m_scoped{m_clock};
};

// The date part of the key is one character each for year, month and day. Year 24 gives 'Y' (A is
// 0), month 1 gives '1' and day 15 gives 'F', so the key starts with Y1F. Two-digit and four-digit
// forms of a year give the same letter; 2050 falls in the lower-case letters as 'y', and 2051
// gives '0'.
TEST_F(DotOrderTest, OrderKeyUsesTheKeyTextsOfTheCollections) {
  struct Case {
    int year;
    const char *branch;
    int sequence;
    const char *key;
  } const kCases[] = {
      {24, "ABC", 7, "Y1F-ABC-7"},
      {2024, "ABC", 7, "Y1F-ABC-7"},
      {2051, "ABC", 7, "01F-ABC-7"},
      {2050, "ABC", 7, "y1F-ABC-7"},
      // An order without a sequence is filed and found under one key.
      {24, "ABC", 0, "Y1F-ABC-!SEQ!"},
  };
  for (const Case &c : kCases) {
    TestOrder t;
    t.order.SetYear(c.year);
    t.order.SetMonth(1);
    t.order.SetDay(15);
    t.order.SetBranch(c.branch);
    t.order.SetSequence(c.sequence);
    EXPECT_EQ(t.order.GetOrderKey(), c.key) << c.year << " " << c.sequence;
  }
  // The branch and sequence key leaves out the date, so it can be made while year, month and day
  // are still unset.
  TestOrder t;
  t.order.SetBranch("ABC");
  t.order.SetSequence(7);
  EXPECT_EQ(t.order.GetBranchSequenceKey(), "ABC-7");
}

// The key kept with the order is the key its fields make after every change
// of them: through the setters, after a direct write of a field (the key is
// then made anew until it is made again), in a copy of the record.
TEST_F(DotOrderTest, TheKeptKeyFollowsEveryChangeOfItsFields) {
  TestOrder t;
  // Checks both ways to the key: the one stored with the record and the one the getter returns
  // must equal a key formatted from the fields now. The ASSERT leaves just this lambda when no key
  // is kept, which prevents the null dereference on the next line while the remaining steps still
  // run.
  const auto expect_kept = [&](const std::string &step) {
    const std::string *kept = t.record->KeptOrderKey();
    ASSERT_NE(kept, nullptr) << step;
    EXPECT_EQ(*kept, FormatOrderKey(*t.record)) << step;
    EXPECT_EQ(t.order.GetOrderKey(), FormatOrderKey(*t.record)) << step;
  };
  EXPECT_EQ(t.record->KeptOrderKey(), nullptr) << "a record made by no builder has no key yet";
  // An untouched record still yields a key: year 0 is 'A', month and day 0 are '0', the branch is
  // empty and a missing sequence is written as !SEQ!.
  EXPECT_EQ(t.order.GetOrderKey(), "A00--!SEQ!");
  // The steps run in order on one order and build on each other, so each key also depends on the
  // fields left by earlier steps. Reordering them changes the key expected after the loop.
  const std::pair<const char *, std::function<void()>> steps[] = {
      {"year", [&] { t.order.SetYear(26); }},
      {"month", [&] { t.order.SetMonth(12); }},
      {"day", [&] { t.order.SetDay(14); }},
      {"branch", [&] { t.order.SetBranch("AB"); }},
      {"sequence", [&] { t.order.SetSequence(7); }},
      {"four-digit year", [&] { t.order.SetYear(2026); }},
      {"a longer branch, cut to its width", [&] { t.order.SetBranch("ABCDEFGHIJ"); }},
      {"a ten-digit sequence (past a short string)", [&] { t.order.SetSequence(2147483647); }},
      {"no sequence", [&] { t.order.SetSequence(0); }},
      {"a negative sequence", [&] { t.order.SetSequence(-3); }},
      {"a year past the alphabet", [&] { t.order.SetYear(2051); }},
      {"an empty branch", [&] { t.order.SetBranch(""); }},
      {"a branch with a dash", [&] { t.order.SetBranch("A-1"); }},
      {"the sequence the branch's dash stood before", [&] { t.order.SetSequence(1); }},
      {"the same branch again", [&] { t.order.SetBranch("A-1"); }},
  };
  for (const auto &[step, change] : steps) {
    change();
    expect_kept(step);
  }
  // Traced from the last steps: year 2051 gives '0', month 12 gives 'C', day 14 gives 'E', then
  // come branch A-1 and sequence 1.
  EXPECT_EQ(t.order.GetOrderKey(), "0CE-A-1-1");

  // A field written past the order's setters: the kept key is not taken,
  // the key is made from the fields, as before.
  const std::pair<const char *, std::function<void()>> writes[] = {
      {"branch", [&] { t.record->branch = "A"; }},
      {"sequence", [&] { t.record->sequence = 11; }},
      {"year", [&] { t.record->orderYear = 24; }},
      {"month", [&] { t.record->orderMonth = 1; }},
      {"day", [&] { t.record->orderDay = 15; }},
      // 40 characters: the key is cut to 35 (the lookup buffer's size).
      {"a branch past the key's length", [&] { t.record->branch = std::string(40, 'B'); }},
  };
  for (const auto &[field, write] : writes) {
    // A valid key is made first, so that the null seen after the write comes from the changed
    // field and not from a key that was missing already.
    t.record->RemakeOrderKey();
    write();
    EXPECT_EQ(t.record->KeptOrderKey(), nullptr) << field;
    EXPECT_EQ(t.order.GetOrderKey(), FormatOrderKey(*t.record)) << field;
    // Remaking the key after the direct write brings the kept key back in step, and this must hold
    // for the cut key as well.
    t.record->RemakeOrderKey();
    expect_kept(field);
  }
  // The date part and its dash take 4 of the 35 characters, which leaves 31 for the branch.
  // Nothing of the sequence fits any more.
  EXPECT_EQ(t.order.GetOrderKey(), "Y1F-" + std::string(31, 'B'));

  // Copying carries the kept key along, and it must still count as valid against the copy's own
  // fields.
  const OrderData copy(*t.record);
  ASSERT_NE(copy.KeptOrderKey(), nullptr);
  EXPECT_EQ(*copy.KeptOrderKey(), FormatOrderKey(copy));
  // One record has had its key made and the other has not, though their fields are the same. They
  // must still compare equal, since the key is derived data.
  OrderData made;
  made.RemakeOrderKey();
  EXPECT_TRUE(made == OrderData()) << "the kept key takes no part in the record's equality";
}

// A two-digit year is widened by century: 24 becomes 2024 and 99 becomes 1999. The short date
// number keeps two year digits, as in 240115.
TEST_F(DotOrderTest, DatesAndNumericId) {
  TestOrder t;
  t.order.SetYear(24);
  t.order.SetMonth(1);
  t.order.SetDay(15);
  EXPECT_EQ(t.order.GetDateYyyymmdd(), 20240115);
  EXPECT_EQ(t.order.GetDateNumber(), 240115);
  EXPECT_EQ(t.order.GetFullYear(), 2024);
  t.order.SetYear(99);
  EXPECT_EQ(t.order.GetDateYyyymmdd(), 19990115);

  t.order.SetBranch("A1B");
  t.order.SetSequence(5);
  EXPECT_EQ(t.order.GetNumericId(), 63700005);
  // Large products wrap as the 32-bit arithmetic they always used, without a fault.
  t.order.SetBranch("~~~");
  // The exact value does not matter here, just that the calculation finishes and gives something
  // other than zero.
  EXPECT_NE(t.order.GetNumericId(), 0);
}

// Each text is longer than its field, so the expected values show the widths: 7 characters for the
// branch, 23 for the side, 19 for the symbol, 20 for the account, 15 for the route and 8 for the
// time text. The cut is by character count alone, so the side keeps its trailing blank.
TEST_F(DotOrderTest, SettersCutToTheRecordWidthsAndIgnoreNull) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  o.SetBranch("BRANCHXYZ");
  o.SetSide("SSHRT EXEMPT CROSS AND MORE");
  o.SetSymbol("A_VERY_LONG_SYMBOL_NAME");
  o.SetTimeInForce("GTCX");
  o.SetAccount("ACCOUNT-WITH-A-LONG-NAME");
  o.SetRoute("ROUTE-WITH-LONG-NAME");
  o.SetDeliverTo("NYSEX");
  o.SetClearingCode("ABCD");
  o.SetExtraItemG("GROUPX");
  o.SetShortCode("FIRMX");
  o.SetSecurityExchange("NYS");
  o.SetRoutingId("ROUTING1");
  o.SetOnBehalfOfSubId("TRADER1234");
  o.SetTimeText("09:30:00.5");
  EXPECT_EQ(o.GetBranch(), "BRANCHX");
  EXPECT_EQ(o.GetSide(), "SSHRT EXEMPT CROSS AND ");
  EXPECT_EQ(o.GetSymbol(), "A_VERY_LONG_SYMBOL_");
  EXPECT_EQ(o.GetTimeInForce(), "GTC");
  EXPECT_EQ(o.GetAccount(), "ACCOUNT-WITH-A-LONG-");
  EXPECT_EQ(o.GetRoute(), "ROUTE-WITH-LONG");
  EXPECT_EQ(o.GetDeliverTo(), "NYSE");
  EXPECT_EQ(o.GetClearingCode(), "ABC");
  EXPECT_EQ(o.GetExtraItemG(), "GROUP");
  EXPECT_EQ(o.GetShortCode(), "FIRM");
  EXPECT_EQ(o.GetSecurityExchange(), "NY");
  EXPECT_TRUE(o.HasSecurityExchange());
  EXPECT_EQ(o.GetRoutingId(), "ROUTING");
  EXPECT_EQ(o.GetOnBehalfOfSubId(), "TRADER123");
  EXPECT_EQ(o.GetTimeText(), "09:30:00");

  // Null means leave the field alone, unlike an empty text. The setters can share one loop because
  // their member pointers have the same type.
  for (auto set : {&DotOrderImpl::SetBranch, &DotOrderImpl::SetSide, &DotOrderImpl::SetSymbol,
                   &DotOrderImpl::SetAccount, &DotOrderImpl::SetRoute})
    (o.*set)(nullptr);
  EXPECT_EQ(o.GetBranch(), "BRANCHX");
  EXPECT_EQ(o.GetSide(), "SSHRT EXEMPT CROSS AND ");
  EXPECT_EQ(o.GetAccount(), "ACCOUNT-WITH-A-LONG-");
}

// The limit price can come from two places. With a text written straight into the record, the
// getter has to read the number from the text; after the setter has run, it answers with the limit
// stored at that time.
TEST_F(DotOrderTest, PriceTextCachesTheLimitPriceOnce) {
  TestOrder fresh;
  fresh.record->priceText = "12.5 STP";
  EXPECT_DOUBLE_EQ(fresh.order.GetLimitPrice(), 12.5);

  TestOrder cached;
  cached.order.SetPriceText("10");
  EXPECT_DOUBLE_EQ(cached.order.GetLimitPrice(), 10);
  cached.order.SetPriceText("12.5 STP");
  // A stop text replaces the shown text but not the stored limit, so the limit stays at 10
  // although the text now starts with 12.5. The first price text also stays as it was first set.
  EXPECT_DOUBLE_EQ(cached.order.GetLimitPrice(), 10);
  EXPECT_EQ(cached.order.GetPriceText(), "12.5 STP");
  EXPECT_EQ(cached.order.GetFirstPriceText(), "10");
  cached.order.SetPriceText("MKT");
  EXPECT_TRUE(cached.order.IsMarketPrice());
  EXPECT_DOUBLE_EQ(cached.order.GetLimitPriceValue(), 0);
  // Unlike the setters that ignore null, the price text setter takes null as an empty text.
  cached.order.SetPriceText(nullptr);
  EXPECT_EQ(cached.order.GetPriceText(), "");
  // Forty digits go in and 32 are kept, which is the width of the price text.
  cached.order.SetPriceText(std::string(40, '9').c_str());
  EXPECT_EQ(cached.order.GetPriceText().size(), 32u);
}

// The limit a price text reads as is kept with the text it was read from:
// setting a text, again or anew, leaves the record's limit as a read of the
// text gives it, whatever was written into the record between, and a stop
// text leaves the limit as it was.
TEST_F(DotOrderTest, SettingAPriceTextAgainReadsItsLimitAsTheTextGives) {
  // Neighbouring repeats matter here: the second "10" may be answered from the limit kept for that
  // text, but the record must still end up holding 10. The other entries mix stop texts, words
  // without a number, empty texts, negatives and an exponent form.
  const char *const texts[] = {"10",    "10",    "10.25", "10", "12.5 STP", "10", "MKT",      "MKT", "",  "",
                               "-0.05", "-0.05", "1e3",   "x",  "x",        "10", "10 STP 9", "10",  "0", "0"};
  // In the second pass the limit is overwritten with 777 after every text. Setting "10" again must
  // then bring back 10, while "12.5 STP" must leave 777 in place. Skipping the work because the
  // text is unchanged would fail the first of these.
  for (bool writtenBetween : {false, true}) {
    TestOrder t;
    for (const char *text : texts) {
      // Read before the setter runs, since this is the value a stop text has to preserve.
      const double before = t.record->limitPriceValue;
      t.order.SetPriceText(text);
      // The expectation is read from the stored text and not from the argument, so it follows
      // whatever the setter kept.
      const std::string &kept = t.record->priceText;
      const double expected =
          kept.find("STP") != std::string::npos ? before : dov::dialect::LeadingDouble(kept.c_str());
      EXPECT_EQ(t.record->limitPriceValue, expected) << text << " written between " << writtenBetween;
      if (writtenBetween)
        t.record->limitPriceValue = 777;
    }
  }
}

// Leaves are quantity minus cancelled minus executed: 300 - 100 - 150 = 50. They may go negative
// on an overfill, as 300 - 100 - 250 = -50 shows.
TEST_F(DotOrderTest, QuantitiesAndThePendingCancel) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  o.SetQuantity(300);
  o.SetPendingCancelQuantity(500);
  // The request for 500 is capped at the order's quantity of 300.
  EXPECT_EQ(o.GetPendingCancelQuantity(), 300);
  o.SetCancelledQuantity(100);
  o.SetExecutedQuantity(150);
  EXPECT_EQ(o.GetLeavesQuantity(), 50);
  // The cap is the full quantity and not the leaves: 50 shares are open, yet 300 is still
  // reported. Once the leaves reach 0, the pending cancel reads as 0.
  EXPECT_EQ(o.GetPendingCancelQuantity(), 300);
  o.SetExecutedQuantity(200);
  EXPECT_EQ(o.GetLeavesQuantity(), 0);
  EXPECT_EQ(o.GetPendingCancelQuantity(), 0);
  o.SetExecutedQuantity(250);
  EXPECT_EQ(o.GetLeavesQuantity(), -50);

  o.SetAveragePrice(10.5);
  // Executed quantity times average price: 250 x 10.5 = 2625.
  EXPECT_DOUBLE_EQ(o.GetExecutedValue(), 2625);
}

// The document is told the difference and not the new value, so a change must be worked out while
// the old value is still in the record. Going from 100 to 80 is reported as -20; storing first
// would make it 0.
TEST_F(DotOrderTest, TheDocumentHearsOfChangesBeforeTheyAreStored) {
  FakeOrderDocument doc;
  TestOrder t(&doc);
  DotOrderImpl &o = t.order;
  o.SetBranch("XO1");
  o.SetQuantity(100);
  o.SetQuantity(80);
  o.SetCancelledQuantity(30);
  o.SetAccount("ACC2");
  ASSERT_EQ(doc.hooks->quantityChanges.size(), 2u);
  EXPECT_EQ(doc.hooks->quantityChanges[1].change, -20);
  ASSERT_EQ(doc.hooks->cancelledChanges.size(), 1u);
  EXPECT_EQ(doc.hooks->cancelledChanges[0].change, 30);
  ASSERT_EQ(doc.hooks->moves.size(), 1u);
  EXPECT_EQ(doc.hooks->moves[0].account, "ACC2");
  EXPECT_TRUE(doc.hooks->moves[0].replacing);
  // A null account changes nothing, so no further move is reported to the document.
  o.SetAccount(nullptr);
  EXPECT_EQ(doc.hooks->moves.size(), 1u);

  // Execution-only branches show their executions as the quantity.
  doc.hooks->executionOnlyBranches.insert("XO1");
  o.SetExecutedQuantity(40);
  // The quantity set earlier was 80. With the branch listed as execution-only, the getter answers
  // with the 40 executed instead.
  EXPECT_EQ(o.GetQuantity(), 40);
}

// Differences are limited to the 32-bit range instead of wrapping. From -10 to 2147483647 the true
// change is 2147483657, one that does not fit, so the largest value is reported.
TEST_F(DotOrderTest, AbsurdQuantitiesFromTheRouterDoNotOverflow) {
  FakeOrderDocument doc;
  TestOrder t(&doc);
  DotOrderImpl &o = t.order;
  o.SetQuantity(-10);
  o.SetQuantity(INT32_MAX);
  EXPECT_EQ(doc.hooks->quantityChanges.back().change, INT32_MAX);
  o.SetExecutedQuantity(INT32_MIN);
  // Subtracting the most negative executed quantity would give 4294967295, so the leaves are held
  // at the largest 32-bit value.
  EXPECT_EQ(o.GetLeavesQuantity(), INT32_MAX);
  o.SetCancelledQuantity(INT32_MIN);
  o.SetCancelledQuantity(INT32_MAX);
  EXPECT_EQ(doc.hooks->cancelledChanges.back().change, INT32_MAX);

  TestOrder replaced(&doc);
  replaced.order.SetQuantity(INT32_MIN);
  replaced.order.SetExecutedQuantity(INT32_MAX);
  o.SetReplacedOrder(&replaced.order);
  EXPECT_EQ(o.GetChainQuantity(), INT32_MAX);
  // The executed sum over the chain fits here and is exact: -2147483648 + 2147483647 = -1.
  EXPECT_EQ(o.GetChainExecutedQuantity(), -1);
}

// The host pointer is null, so the getters that would ask the document fall back to empty, null or
// neutral answers.
TEST_F(DotOrderTest, WithoutADocumentNothingIsAsked) {
  TestOrder t;
  t.order.SetQuantity(10);
  t.order.SetAccount("ACC");
  EXPECT_EQ(t.order.GetAccount(), "ACC");
  EXPECT_EQ(t.order.GetSecurity(), nullptr);
  EXPECT_EQ(t.order.GetCurrency(), "");
  t.order.SetSymbol("VOD-L");
  t.record->currency = "GBX";
  // The record says GBX, but with no document there is no security to ask, and the multiplier
  // stays at 1. Compare the pence case with a document, where it is 0.01.
  EXPECT_DOUBLE_EQ(t.order.GetPriceMultiplier(), 1);
}

// c replaces b, which replaces a. Executions add up along the chain, 20 + 30 + 0 = 50, while the
// chain quantity is 100 and not the sum of the three quantities, since a replacement takes over
// from the order before it.
TEST_F(DotOrderTest, ChainQuantitiesWalkTheReplaceChain) {
  TestOrder a, b, c;
  a.order.SetQuantity(100);
  a.order.SetExecutedQuantity(20);
  b.order.SetQuantity(80);
  b.order.SetExecutedQuantity(30);
  c.order.SetQuantity(50);
  b.order.SetReplacedOrder(&a.order);
  c.order.SetReplacedOrder(&b.order);
  EXPECT_EQ(b.order.GetChainQuantity(), 100);
  EXPECT_EQ(c.order.GetChainQuantity(), 100);
  // Chain results are kept in the records of orders along the chain, so asking one order also
  // writes to others. The 50 kept with b is its own 30 plus the 20 of a.
  EXPECT_EQ(a.record->cachedQuantityA, 100);
  EXPECT_EQ(c.order.GetChainExecutedQuantity(), 50);
  EXPECT_EQ(b.record->cachedQuantityB, 50);

  // A replace link back into the chain must not loop for ever.
  a.order.SetReplacedOrder(&c.order);
  // The links now form a ring a, c, b, a. The walk has to end and still give the quantity found
  // before the ring was closed.
  EXPECT_EQ(c.order.GetChainQuantity(), 100);
  TestOrder self;
  self.order.SetQuantity(10);
  self.order.SetReplacedOrder(&self.order);
  // An order that replaces itself is the shortest ring, and its quantity must not be counted
  // twice.
  EXPECT_EQ(self.order.GetChainQuantity(), 10);
  EXPECT_EQ(self.order.GetChainExecutedQuantity(), 0);
}

// The working getters answer for the parent when the document can supply its totals, and for the
// order itself otherwise. Having a master order set is not enough for the parent's answer.
TEST_F(DotOrderTest, ParentOrdersAnswerForTheirChildren) {
  FakeOrderDocument doc;
  TestOrder t(&doc);
  t.order.SetQuantity(1000);
  t.order.SetExecutedQuantity(10);
  MasterOrder parent("P1", "IBM", "BUY");
  t.order.SetMasterOrder(&parent);
  // No parent-order manager yet: the order answers from itself.
  EXPECT_EQ(t.order.GetWorkingExecutedQuantity(), 10);
  EXPECT_EQ(t.order.GetWorkingOpenQuantity(), 990);

  // Building the fake attaches it to the document, so the same getters on the same order change
  // their answers from here on.
  FakeParentOrders parents{doc};
  parents.totals[&parent] = {800, 8000, 300, 1000, 0};
  // The total is 1000, with 800 executed and 300 cancelled, which would leave -100; the open
  // quantity is held at 0. This differs from an order's own leaves, which may be negative.
  EXPECT_EQ(t.order.GetWorkingOpenQuantity(), 0);
  EXPECT_EQ(t.order.GetWorkingExecutedQuantity(), 800);
  EXPECT_EQ(t.order.GetWorkingCancelledQuantity(), 300);
  EXPECT_EQ(t.order.GetWorkingTotalQuantity(), 1000);
  // Average price is value over executed quantity, 8000 / 800 = 10. With empty totals the quantity
  // is 0, and the answer must be 0 rather than a division by zero.
  EXPECT_DOUBLE_EQ(t.order.GetWorkingAveragePrice(), 10);
  parents.totals[&parent] = {};
  EXPECT_DOUBLE_EQ(t.order.GetWorkingAveragePrice(), 0);
}

// Compound sides have codes of their own and must be recognised as a whole: "SSHRT EXEMPT" is XT
// while "SSHRT" is T, and "SL PLUS" is P while "SL" is S. A side with no known code comes back
// unchanged, like HOLD.
TEST_F(DotOrderTest, SideForms) {
  struct Case {
    const char *side;
    bool cover;
    const char *code;
  } const kCases[] = {
      {"BUY MINUS", true, "CM"},     {"BUY", false, "B"},   {"BUY CROSS", false, "XB"},
      {"SSHRT EXEMPT", false, "XT"}, {"SSHRT", false, "T"}, {"SL PLUS", false, "P"},
      {"SL CROSS", false, "XS"},     {"SL", false, "S"},    {"HOLD", false, "HOLD"},
  };
  for (const Case &c : kCases) {
    TestOrder t;
    t.order.SetSide(c.side);
    t.order.SetToCover(c.cover);
    EXPECT_EQ(t.order.GetSideLetterCode(), c.code) << c.side;
  }
  TestOrder t;
  t.order.SetSide("BUY");
  t.order.SetToCover(true);
  // The cover flag shows in the text but not in the side code, which stays that of a buy.
  EXPECT_EQ(t.order.GetSideTextWithCover(), "BUY TO COVER");
  EXPECT_EQ(t.order.GetSideCode(), '1');
  EXPECT_TRUE(t.order.IsBuy());
  EXPECT_FALSE(t.order.IsSell());
}

// Currency symbols may arrive as a pair, as a pair with the word CURRENCY, or as one currency with
// that word. The quote form is the pair and the display form names the side that is not the
// dollar. For an option, the description is joined with underscores for quotes and with blanks for
// display, while blanks in a bond symbol stay as they are.
TEST_F(DotOrderTest, SymbolForms) {
  struct Case {
    char instrument;
    const char *symbol;
    const char *description;
    const char *quote;
    const char *display;
  } const kCases[] = {
      {'S', "IBM", "", "IBM", "IBM"},
      {'$', "EUR/USD CURRENCY", "", "EUR/USD", "EUR CURRENCY"},
      {'$', "USD/JPY", "", "USD/JPY", "JPY CURRENCY"},
      {'$', "EUR/USD", "", "EUR/USD", "EUR CURRENCY"},
      {'$', "JPY CURRENCY", "", "USD/JPY", "JPY CURRENCY"},
      {'C', "IBM", "CALL 15JAN24 150", "IBM_CALL_15JAN24_150", "IBM CALL 15JAN24 150"},
      {'B', "T 4.5 2030", "", "T 4.5 2030", "T 4.5 2030"},
  };
  for (const Case &c : kCases) {
    TestOrder t;
    t.order.SetInstrumentLetter(c.instrument);
    t.order.SetSymbol(c.symbol);
    t.order.SetOptionDescription(c.description);
    EXPECT_EQ(t.order.GetQuoteSymbol(), c.quote) << c.symbol;
    EXPECT_EQ(t.order.GetDisplaySymbol(), c.display) << c.symbol;
  }
}

// The place of the dollar depends on the currency: "JPY CURRENCY" is quoted as USD/JPY, but "EUR
// CURRENCY" as EUR/USD. The order's currency is then the second one of the pair.
TEST_F(DotOrderTest, CurrencyPairsQuotedWithTheDollarSecond) {
  FakeOrderDocument doc;
  TestOrder t(&doc);
  t.order.SetInstrumentLetter('$');
  t.order.SetSymbol("EUR CURRENCY");
  EXPECT_EQ(t.order.GetQuoteSymbol(), "EUR/USD");
  EXPECT_EQ(t.order.GetCurrency(), "USD");
  ASSERT_NE(t.order.GetSecurity(), nullptr);
  // The security is looked up by the quote form, not by the symbol as it was set.
  EXPECT_EQ(doc.securities->asked.back(), "EUR/USD");
}

TEST_F(DotOrderTest, CurrencyAndPriceMultiplier) {
  FakeOrderDocument doc;
  TestOrder away(&doc);
  away.order.SetRoute("MANUAL");
  away.order.SetCustomerExtra("T-ACC O-CAD");
  away.record->currency = "USD";
  // On this manual route the O- item of the customer extra wins over the currency in the record.
  EXPECT_EQ(away.order.GetCurrency(), "CAD");

  TestOrder pence(&doc);
  pence.order.SetSymbol("VOD-L");
  doc.securities->Add("VOD-L").currencyCode = "GBX";
  EXPECT_EQ(pence.order.GetCurrency(), "GBX");
  // GBX prices are in pence, so one unit of price is worth 0.01 of the main currency. Here the
  // currency comes from the security found for the symbol.
  EXPECT_DOUBLE_EQ(pence.order.GetPriceMultiplier(), 0.01);

  TestOrder option(&doc);
  option.order.SetInstrumentLetter('P');
  // An option price is per share and the contract stands for 100 of them.
  EXPECT_DOUBLE_EQ(option.order.GetPriceMultiplier(), 100);
  EXPECT_EQ(option.order.GetPutCall(), 'P');
}

// Several getters have to tell a value never set from one set to zero, and they do not all treat
// zero alike.
TEST_F(DotOrderTest, SettlementCapacityAndNumberTexts) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  t.record->settlementCode = '8';
  t.record->sellerDays = 5;
  EXPECT_EQ(o.GetSettlementTypeName(), "Sellers Option 5");
  t.record->sellerDays = 0;
  // With zero seller days the number is left off instead of showing "Sellers Option 0".
  EXPECT_EQ(o.GetSettlementTypeName(), "Sellers Option");
  t.record->settlementCode = 'x';
  EXPECT_EQ(o.GetSettlementTypeName(), "");

  o.SetCapacity(3);
  EXPECT_EQ(o.GetCapacityName(), "Riskless");
  EXPECT_FALSE(o.IsRisklessWithMarkup());
  // A markup of 0 still counts as given. The test just before, with no markup set, is false for
  // the same capacity.
  o.SetMarkup(0);
  EXPECT_TRUE(o.IsRisklessWithMarkup());
  o.SetCapacity(7);
  EXPECT_EQ(o.GetCapacityName(), "Unknown");
  o.SetCapacityLetter('R');
  EXPECT_TRUE(o.IsMarketMakerCapacity());
  o.SetCapacityLetter('A');
  EXPECT_FALSE(o.IsMarketMakerCapacity());

  EXPECT_EQ(o.GetPegDifferenceText(), "");
  EXPECT_EQ(o.GetMaxFloorText(), "");
  // A floor of 0 is shown as "0" and an unset one as empty. The discretion offset differs: there 0
  // also reads as empty.
  o.SetMaxFloor(0);
  EXPECT_EQ(o.GetMaxFloorText(), "0");
  o.SetPegDifference(1500);
  EXPECT_EQ(o.GetPegDifferenceText(), "1,500");
  o.SetDiscretionOffset(0);
  EXPECT_EQ(o.GetDiscretionOffsetText(), "");
}

TEST_F(DotOrderTest, ListenersAreKeptOncePerWindowAndParameter) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  const OrderListener *first = o.AddListener(7, 11);
  // Parameter 0 finds the listener the window already has, so no second one is added. Asking for
  // parameter 12 does add one, because the window has just 11 so far.
  EXPECT_EQ(o.AddListener(7, 0), first);
  EXPECT_EQ(o.AddListener(7, 11), first);
  o.AddListener(7, 12);
  o.AddListener(8, 0);
  EXPECT_EQ(o.GetListeners().size(), 3u);
  o.RemoveListener(7, 11);
  ASSERT_EQ(o.GetListeners().size(), 2u);
  // Removal takes out the one matching pair and leaves the rest in the order they were added.
  EXPECT_EQ(o.GetListeners().front().parameter, 12);
}

// Makes a fill ready to hand over to an order. The time is a number in HHMMSS form: 93005 reads as
// 09:30:05.
std::unique_ptr<OrderFill> Fill(int32_t quantity, double price, uint8_t flags = 0) {
  auto fill = std::make_unique<OrderFill>();
  fill->quantity = quantity;
  fill->price = price;
  fill->flags = flags;
  fill->time = 93005;
  return fill;
}

TEST_F(DotOrderTest, FillsByIndexAndByReference) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  o.SetSide("SSHRT*EXEMPT");
  EXPECT_EQ(o.GetFillCount(), 0);
  // Nothing has been added yet, so there may be no fills list at all, and the lookup must cope
  // with that.
  EXPECT_EQ(o.GetFillByReference("1234.0"), nullptr);
  EXPECT_EQ(o.AddFill(Fill(100, 10)), 0);
  o.AddFill(Fill(50, 10.5, kFillNextDay));
  o.AddFill(Fill(25, 11, kFillBusted));
  // The number after the dot is the index of the fill, so "1234.2" is the third one. A reference
  // without a dot, with an index past the end, empty or null finds nothing.
  EXPECT_EQ(o.GetFillByReference("1234.2"), o.GetFill(2));
  EXPECT_EQ(o.GetFillByReference("1234"), nullptr);
  EXPECT_EQ(o.GetFillByReference("1234.3"), nullptr);
  EXPECT_EQ(o.GetFillByReference(""), nullptr);
  EXPECT_EQ(o.GetFillByReference(nullptr), nullptr);

  EXPECT_EQ(o.GetFillStatusText(0), "SLD SHRT EXEMPT");
  EXPECT_EQ(o.GetFillStatusText(1), "ND");
  EXPECT_EQ(o.GetFillStatusText(2), "X");
  EXPECT_EQ(o.GetFillTimeText(0), "09:30:05");
  EXPECT_EQ(o.GetFillQuantity(1), 50);
  EXPECT_DOUBLE_EQ(o.GetFillPrice(1), 10.5);
  // Both neighbours of the valid range 0 to 2 are tried. Bad indexes give null, empty text, 0 or
  // false, so callers need not check the count first.
  for (int32_t bad : {-1, 3}) {
    EXPECT_EQ(o.GetFill(bad), nullptr);
    EXPECT_EQ(o.GetFillStatusText(bad), "");
    EXPECT_EQ(o.GetFillTimeText(bad), "");
    EXPECT_EQ(o.GetFillQuantity(bad), 0);
    EXPECT_EQ(o.GetFillTime(bad), 0);
    EXPECT_FALSE(o.IsFillFlagA(bad));
  }

  // A repeat of a known execution is recognised.
  auto repeat = Fill(100, 10, kFillPossDupe);
  // Taken before ownership moves into the order. The move hands over the pointer and leaves the
  // fill where it is, so the reference remains usable.
  OrderFill &added = *repeat;
  o.AddFill(std::move(repeat));
  EXPECT_TRUE(o.IsDuplicateFill(added));
  // Index 3 is the repeat itself, the fourth fill added. Its flag is a separate matter from the
  // comparison with the earlier fill of 100 at 10.
  EXPECT_TRUE(o.IsFillPossibleDuplicate(3));
}

// A fill's verb, as text and in place, for every kind of fill and form of
// the side: the flags first (next day, out, stopped, busted), then a
// corrected price, an admin fill, the execution form of a side in any case,
// and any other side word as it is.
TEST_F(DotOrderTest, AFillsVerbReadsInPlaceAsItsText) {
  struct Case {
    const char *side;
    uint8_t flags;
    double correctedPrice;
    bool fromAdmin;
    const char *verb;
  };
  // Rows with two flags fix the precedence: next day beats busted, and out beats stopped. Only
  // whole known sides are translated, in any case and with a blank or a star between the words, so
  // "bxx", "SLX" and "sell" come back as written. A corrected price of -0.0 counts as none, which
  // lets the admin mark '?' through.
  const Case cases[] = {
      {"BUY", 0, 0, false, "BOT"},
      {"buy", 0, 0, false, "BOT"},
      {"SL", 0, 0, false, "SLD"},
      {"sshrt", 0, 0, false, "SLD SHRT"},
      {"SSHRT EXEMPT", 0, 0, false, "SLD SHRT EXEMPT"},
      {"SSHRT*EXEMPT", 0, 0, false, "SLD SHRT EXEMPT"},
      {"SL PLUS", 0, 0, false, "SLD PLUS"},
      {"Sl*Plus", 0, 0, false, "SLD PLUS"},
      {"BUY MINUS", 0, 0, false, "BOT MINUS"},
      {"BUY*MINUS", 0, 0, false, "BOT MINUS"},
      {"bxx", 0, 0, false, "bxx"},
      {"sell", 0, 0, false, "sell"},
      {"bUy MiNuS", 0, 0, false, "BOT MINUS"},
      {"SLX", 0, 0, false, "SLX"},
      {"Zeta", 0, 0, false, "Zeta"},
      {"X", 0, 0, false, "X"},
      {"", 0, 0, false, ""},
      {"BUY", kFillNextDay | kFillBusted, 0, false, "ND"},
      {"BUY", kFillOut | kFillStopped, 0, false, "UR OUT"},
      {"SL", kFillStopped, 0, false, "UR STPD"},
      {"SL", kFillBusted, 2.5, true, "X"},
      {"SL", kFillPossDupe, 2.5, true, "CORRECTED PRICE"},
      {"SL", 0, -0.0, true, "?"},
      {"BUY", 0, 0, true, "?"},
  };
  for (const Case &c : cases) {
    TestOrder t;
    DotOrderImpl &o = t.order;
    o.SetSide(c.side);
    auto fill = Fill(100, 10, c.flags);
    fill->correctedPrice = c.correctedPrice;
    fill->fromAdmin = c.fromAdmin;
    o.AddFill(std::move(fill));
    // The flags are a uint8_t, which a stream would print as a character; the conversion makes
    // failures show a number.
    EXPECT_EQ(o.GetFillStatusText(0), c.verb) << c.side << " " << int{c.flags};
    EXPECT_EQ(o.GetFillStatusView(0), c.verb) << c.side << " " << int{c.flags};
    // The text, the view and the letter must agree. For an empty side the first character of the
    // verb is the terminator, so the expected letter is '\0', the same as for a bad index.
    EXPECT_EQ(o.GetFillStatusLetter(0), c.verb[0]) << c.side << " " << int{c.flags};
    for (int32_t bad : {-1, 1}) {
      EXPECT_EQ(o.GetFillStatusView(bad), "") << c.side;
      EXPECT_EQ(o.GetFillStatusLetter(bad), '\0') << c.side;
    }
  }
}

// One amount is read according to the commission type. As a total, 5 is simply 5; per share it is
// in cents, so 200 shares x 5 / 100 = 10; the table type gives 0 here.
TEST_F(DotOrderTest, Commission) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  o.SetExecutedQuantity(200);
  EXPECT_DOUBLE_EQ(o.GetCommission(), 0);
  o.SetCommissionAmount(5); // no fills list yet: ignored
  EXPECT_DOUBLE_EQ(o.GetCommissionAmount(), 0);
  // The commission amount is kept with the fills list, so a first fill has to exist before the
  // amount can be stored.
  o.AddFill(Fill(200, 10));
  o.SetCommissionAmount(5);
  o.SetCommissionType(kCommissionTotal);
  EXPECT_DOUBLE_EQ(o.GetCommission(), 5);
  o.SetCommissionType(kCommissionPerShare);
  EXPECT_DOUBLE_EQ(o.GetCommission(), 10);
  o.SetCommissionType(kCommissionTable);
  EXPECT_DOUBLE_EQ(o.GetCommission(), 0);
}

TEST_F(DotOrderTest, PurgeKeepsTheHistoryKindsAndDropsAnEmptyFillsList) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  for (char type : {'A', 'O', 'R', 'Z', 'X'}) {
    // The reference lives for one turn of the loop, yet its entry is read after the loop, so the
    // order must hold on to what it needs.
    RouterMessageRef ref = MakeRouterMessageRef(1, type, "text");
    o.AddAttachedEntry(&ref);
  }
  o.AddAttachedEntry(nullptr);
  // The null entry was not counted. Of the five entries the purge keeps three, and those close up
  // so that indexes run from 0 to 2 again.
  EXPECT_EQ(o.GetAttachedEntryCount(), 5);
  // A list without fills is put in place on purpose, to see the purge release it and leave the
  // pointer null.
  t.record->fills = std::make_unique<OrderFillList>();
  o.PurgeAttachedEntries();
  ASSERT_EQ(o.GetAttachedEntryCount(), 3);
  EXPECT_EQ(o.GetAttachedEntry(1)->type, 'R');
  EXPECT_EQ(o.GetAttachedEntry(3), nullptr);
  EXPECT_EQ(o.GetAttachedEntry(-1), nullptr);
  EXPECT_EQ(t.record->fills, nullptr);
}

TEST_F(DotOrderTest, RelatedAndReferringOrders) {
  TestOrder a, b;
  a.order.SetYear(24);
  a.order.SetMonth(1);
  a.order.SetDay(15);
  a.order.SetBranch("ABC");
  a.order.SetSequence(3);
  b.order.SetRelatedOrderKey("ABC-3");
  EXPECT_TRUE(b.order.HasRelatedOrderKey());
  b.order.SetRelatedOrder(&a.order);
  a.order.AddReferringOrder(&b.order);
  // Linking the order itself replaces the short key "ABC-3" by the full key, date part included.
  EXPECT_EQ(b.order.GetRelatedOrderKey(), "Y1F-ABC-3");
  EXPECT_EQ(a.order.GetReferringOrder(0), &b.order);
  EXPECT_EQ(a.order.GetReferringOrder(1), nullptr);
  // Clearing the link keeps the key, so the relation can still be named when the related order is
  // gone.
  b.order.SetRelatedOrder(nullptr);
  EXPECT_EQ(b.order.GetRelatedOrderKey(), "Y1F-ABC-3");
}

TEST_F(DotOrderTest, LetteredFlagsAreKeptApart) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  using Set = void (DotOrderImpl::*)(bool);
  using Get = bool (DotOrderImpl::*)();
  // Setter and getter pairs are walked by member pointer, so a new flag needs one more row to be
  // checked against the rest.
  const std::pair<Set, Get> kFlags[] = {
      {&DotOrderImpl::SetFlagA, &DotOrderImpl::GetFlagA},
      {&DotOrderImpl::SetFlagB, &DotOrderImpl::GetFlagB},
      {&DotOrderImpl::SetFlagC, &DotOrderImpl::GetFlagC},
      {&DotOrderImpl::SetFlagD, &DotOrderImpl::GetFlagD},
      {&DotOrderImpl::SetFlagE, &DotOrderImpl::GetFlagE},
      {&DotOrderImpl::SetFlagF, &DotOrderImpl::GetFlagF},
      {&DotOrderImpl::SetFlagG, &DotOrderImpl::GetFlagG},
      {&DotOrderImpl::SetToCover, &DotOrderImpl::IsToCover},
      {&DotOrderImpl::SetFromReport, &DotOrderImpl::IsFromReport},
      {&DotOrderImpl::SetFromOrderMessage, &DotOrderImpl::IsFromOrderMessage},
  };
  // One flag is raised at a time and every getter in the table is read. Two flags sharing a bit
  // would show up as a second true value; lowering the flag again keeps the turns independent.
  for (size_t i = 0; i < std::size(kFlags); ++i) {
    (o.*kFlags[i].first)(true);
    for (size_t j = 0; j < std::size(kFlags); ++j)
      EXPECT_EQ((o.*kFlags[j].second)(), j == i) << i << " " << j;
    (o.*kFlags[i].first)(false);
  }
}

TEST_F(DotOrderTest, AllocationFollowsAChildOrdersParent) {
  FakeOrderDocument doc;
  FakeParentOrders parents{doc};
  TestOrder child(&doc), parent(&doc);
  int entry_key = 0; // the child's entry in its parent is only a key here
  // The pointer does not refer to a real SlaveOrder, so it may be compared and used as a map key
  // but must not be dereferenced.
  SlaveOrder *slave = reinterpret_cast<SlaveOrder *>(&entry_key);
  child.order.SetSlaveOrder(slave);
  // The parent is found as a record and not as an order object. Entries added through the child
  // are therefore visible through the parent order standing over that record.
  parents.parents[slave] = parent.record.get();

  FakeAllocation allocation("AL1");
  child.order.SetAllocation(&allocation);
  child.order.AddAllocationEntry("ACC1", 100, 1000, nullptr, "", "", "");
  EXPECT_EQ(child.order.GetAllocationId(), "AL1");
  EXPECT_EQ(child.order.GetAllocationEntryCount(), 1);
  EXPECT_EQ(child.order.GetAllocationEntry(0)->account, "ACC1");
  // The one call on the child put an entry on both sides, and removing the allocation from the
  // child has to clear both again.
  EXPECT_EQ(parent.order.GetAllocationEntryCount(), 1);
  child.order.RemoveAllocation();
  EXPECT_EQ(child.order.GetAllocationId(), "");
  EXPECT_EQ(parent.order.GetAllocationEntryCount(), 0);
  EXPECT_EQ(child.order.GetAllocationEntry(0), nullptr);
}

// The order keeps what it answers of its dialect allocation (parts, change
// of customer) when it is linked, so the answers do not depend on the
// allocation outliving the order's link.
TEST_F(DotOrderTest, DialectAllocationFillsAndDetailsFollowTheParentTwin) {
  class Parted : public AllocationLink {
  public:
    Parted(int parts, bool change) : m_parts(parts), m_change(change) {}
    // The id is returned by reference into this object, so it dies with it. Text read from the
    // order after that must be the order's own copy.
    const std::string &GetId() const override { return m_id; }
    int GetPartCount() const override { return m_parts; }
    bool IsChangeOfCustomer() const override { return m_change; }

  private:
    std::string m_id = "BR1-WS01-4";
    int m_parts;
    bool m_change;
  };
  FakeOrderDocument doc;
  FakeParentOrders parents{doc};
  TestOrder child(&doc), parent(&doc);
  int entry_key = 0;
  SlaveOrder *slave = reinterpret_cast<SlaveOrder *>(&entry_key);
  child.order.SetSlaveOrder(slave);
  parents.parents[slave] = parent.record.get();

  child.order.AddAllocationFill("A", 30, 0.6, 0.02, "NET", "R1", "CPS");
  EXPECT_EQ(child.order.GetAllocationEntryCount(), 0) << "no fill without a linked allocation";
  {
    // Lives only inside this block. The checks after it would read a dead object if the order kept
    // a pointer instead of the answers.
    const Parted twoParts(2, false);
    child.order.SetTypeXAllocation(twoParts);
    child.order.AddAllocationFill("A", 30, 0.6, 0.02, "NET", "R1", "CPS");
  }
  EXPECT_EQ(child.order.GetTypeXAllocationId(), "BR1-WS01-4");
  EXPECT_TRUE(child.order.HasSeveralAllocationParts());
  EXPECT_EQ(child.order.GetAllocationFlag(), 0);
  ASSERT_EQ(parent.order.GetAllocationEntryCount(), 1);
  const OrderAllocationEntry &fill = *parent.order.GetAllocationEntry(0);
  EXPECT_EQ(fill.quantity, 30);
  EXPECT_DOUBLE_EQ(fill.ratio, 0.6);
  EXPECT_DOUBLE_EQ(fill.amount, 0.02);
  EXPECT_EQ(fill.text1 + "|" + fill.text2 + "|" + fill.text3, "NET|R1|CPS");
  child.order.ClearTypeXAllocation();
  // Clearing through the child reaches the parent's side too, and the kept answer about several
  // parts is reset with the link.
  EXPECT_EQ(parent.order.GetTypeXAllocationId(), "");
  EXPECT_FALSE(child.order.HasSeveralAllocationParts());

  const Parted change(1, true);
  child.order.SetTypeXAllocation(change);
  EXPECT_EQ(child.order.GetAllocationFlag(), 1);
  child.order.SetAllocationId("TRD01,5");
  EXPECT_EQ(child.order.GetMatchText(), "TRD01,5");
}

// An order of the trade date, 260105 on the fake clock, shows its time; one of another day shows
// its date as MM/DD/YY.
TEST_F(DotOrderTest, DateOrTimeTextAgainstTheTradeDate) {
  TestOrder today;
  today.order.SetYear(26);
  today.order.SetMonth(1);
  today.order.SetDay(5);
  today.order.SetTimeText("09:31:02");
  EXPECT_EQ(today.order.GetDateOrTimeText(), "09:31:02");

  TestOrder earlier;
  earlier.order.SetYear(25);
  earlier.order.SetMonth(12);
  earlier.order.SetDay(31);
  EXPECT_EQ(earlier.order.GetDateOrTimeText(), "12/31/25");
}

TEST_F(DotOrderTest, EntryTimeFromTheTimeText) {
  // Builds expected instants from plain numbers. The casts only narrow to the 16-bit fields, and
  // the values passed in the table all fit.
  auto file_time = [](int year, int month, int day, int hour, int minute, int second) {
    plat::SystemTime st;
    st.wYear = static_cast<uint16_t>(year);
    st.wMonth = static_cast<uint16_t>(month);
    st.wDay = static_cast<uint16_t>(day);
    st.wHour = static_cast<uint16_t>(hour);
    st.wMinute = static_cast<uint16_t>(minute);
    st.wSecond = static_cast<uint16_t>(second);
    plat::FileTime ft = 0;
    plat::SystemTimeToFileTime(st, ft);
    return ft;
  };
  // A time alone means today on the fake clock, and a date alone means midnight of that day. When
  // the year is missing it is taken from the clock, as in "3/4" and "12/25/". An expected 0 stands
  // for a text that gives no time.
  struct Case {
    const char *text;
    int64_t expected;
  } const kCases[] = {
      {"10:15:30", file_time(2026, 1, 5, 10, 15, 30)},
      {"10:15", file_time(2026, 1, 5, 10, 15, 0)},
      {"1/2/24", file_time(2024, 1, 2, 0, 0, 0)},
      {"1/2/99", file_time(1999, 1, 2, 0, 0, 0)},
      {"3/4", file_time(2026, 3, 4, 0, 0, 0)},
      {"13/40/24", 0},
      // Past 16 bits: refused, not wrapped into January or 00:01.
      {"65537/1/1", 0},
      {"10:65537", 0},
      {"soon", 0},
      {"", 0},
      // Read as the time text has always been read: leading blanks and a
      // sign are taken, a date wins over a time after it, and the reading
      // stops at the first separator that does not fit.
      {" 9:05:01", file_time(2026, 1, 5, 9, 5, 1)},
      {"+9: 05", file_time(2026, 1, 5, 9, 5, 0)},
      {"-1:05", 0},
      {"10:15:3.5", file_time(2026, 1, 5, 10, 15, 3)},
      {"10:15:xx", file_time(2026, 1, 5, 10, 15, 0)},
      {"1/2/3 4:5", file_time(2003, 1, 2, 0, 0, 0)},
      {"12/25/", file_time(2026, 12, 25, 0, 0, 0)},
      {"10", 0},
      {"10:", 0},
      {":10:15", 0},
      {"999999:15", 0},
      {"10:15:60", 0},
  };
  for (const Case &c : kCases) {
    TestOrder t;
    t.order.SetTimeText(c.text);
    EXPECT_EQ(t.order.GetEntryTime(), c.expected) << c.text;
  }
  TestOrder stamped;
  stamped.order.SetEntryFileTime(42);
  stamped.order.SetTimeText("10:15:30");
  // An entry time stamped on the order takes precedence over the time text, even when the text is
  // set later.
  EXPECT_EQ(stamped.order.GetEntryTime(), 42);
}

// The entry time as every text was read before the form every order is
// written in ("HH:MM:SS") was read on its own.
// Reads up to three whole numbers of a time text separated by `separator`,
// as the entry time has always been read ("%d/%d/%d", "%d:%d:%d"): blanks
// before each number and a sign are taken, and the reading stops at the first
// piece that does not fit. A number past six digits is refused rather than
// wrapped into range. Returns how many numbers were read. The blotter sorts
// by this on every row it files, so it stays clear of the scanf family.
int OldReadTimeNumbers(const char *text, char separator, int (&out)[3]) {
  // Entries of the output that are not reached keep what the caller put there. For "10:15:xx" the
  // result is 2 and the third number stays 0, which the caller takes as zero seconds. The
  // terminator is neither a separator nor a digit, so the pointer cannot run past the end.
  const char *p = text;
  for (int count = 0; count < 3; ++count) {
    if (count > 0) {
      if (*p != separator)
        return count;
      ++p;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
      ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
      negative = *p++ == '-';
    if (*p < '0' || *p > '9')
      return count;
    int value = 0;
    int digits = 0;
    // Digits past the sixth are consumed but not added, so the value cannot overflow however long
    // the number is. "1234567:1" counts seven digits and becomes 1000000, out of range for each
    // part.
    for (; *p >= '0' && *p <= '9'; ++p)
      if (++digits <= 6)
        value = value * 10 + (*p - '0');
    if (digits > 6)
      value = 1'000'000; // out of every range the callers accept, either sign
    out[count] = negative ? -value : value;
  }
  return 3;
}

// The yardstick for the entry time: it works everything out from the text and the clock on each
// call and keeps nothing, so it cannot go stale. It returns 0 when the text gives no time.
int64_t EntryTimeAsReadBefore(const std::string &text) {
  if (text.empty())
    return 0;
  constexpr plat::FileTime kDay = plat::kFileTimePerSecond * 86400;
  // Today's date is read only when the text does not carry all of it.
  auto now = [] { return plat::GetLocalFileTime(); };
  plat::SystemTime when;
  bool have_date = false;
  if (text.find('/') != std::string::npos) {
    int parts[3] = {0, 0, 0};
    int read = OldReadTimeNumbers(text.c_str(), '/', parts);
    int month = parts[0], day = parts[1], year = parts[2];
    // Checked before the narrowing below: a month of 65537 is no January.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 9999)
      read = 0;
    if (read >= 2) {
      if (read == 2) {
        plat::SystemTime today;
        plat::FileTimeToSystemTime(now(), today);
        year = today.wYear;
      } else if (year < 50)
        year += 2000;
      else if (year < 100)
        year += 1900;
      when.wYear = static_cast<uint16_t>(year);
      when.wMonth = static_cast<uint16_t>(month);
      when.wDay = static_cast<uint16_t>(day);
      have_date = true;
    }
  }
  // A date and a time cannot both be read: the first number is followed by
  // either '/' or ':'.
  if (!have_date && text.find(':') != std::string::npos) {
    int parts[3] = {0, 0, 0};
    const int read = OldReadTimeNumbers(text.c_str(), ':', parts);
    const int hour = parts[0], minute = parts[1], second = parts[2];
    if (read >= 2 && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59) {
      // Today at that time, local (a leap second is no time of the day).
      const plat::FileTime today = now();
      // Division rounds toward zero, so a negative time would be cut to the wrong midnight.
      if (today < 0)
        return 0;
      // Dividing and multiplying by a day drops the time of day and leaves local midnight. The
      // seconds are then added: 10:15:30 is 36000 + 900 + 30 = 36930. The 64-bit hour carries the
      // sum into 64 bits before the scaling.
      return today / kDay * kDay + (int64_t{hour} * 3600 + minute * 60 + second) * plat::kFileTimePerSecond;
    }
  }
  plat::FileTime result = 0;
  // February 30 passes the check for days 1 to 31, so the calendar is left to this conversion; if
  // it refuses, the result is 0.
  if (have_date && plat::SystemTimeToFileTime(when, result))
    return result;
  return 0;
}

TEST_F(DotOrderTest, EntryTimeReadsEveryTextAsTheGeneralReaderDid) {
  // Every form the text takes, odd and out-of-range ones among them.
  const char *const kTexts[] = {
      "10:15:30", "10:15", "00:00:00", "23:59:59", "24:00:00", "1/2/24", "1/2/99", "1/2/50", "1/2/49", "3/4", "2/29",
      "2/29/24", "2/29/25", "2/30/24", "12/31/99", "13/40/24", "0/1/24", "1/0/24", "1/32/24", "1/1/9999", "1/1/10000",
      "65537/1/1", "10:65537", "soon", "", " 9:05:01", "+9: 05", "-1:05", "10:15:3.5", "10:15:xx", "1/2/3 4:5",
      "12/25/", "10", "10:", ":10:15", "999999:15", "10:15:60", "10:-1", "1/", "/", ":", "9/9:9", "9:9/9", "1234567:1",
      // The written form and texts a character off it.
      "09:31:02", "99:99:99", "00:00:60", "23:60:00", "-1:15:30", " 9:15:30", "+9:15:30", "1a:15:30", "10:15:3a",
      "1/:15:30", "10:1/:30", "10:15:30 ", "10:15:3", "10-15-30", "10:15/30", "\xff\x30:15:30", "1 :15:30"};
  // Clock settings are given in UTC with an offset, because "today" has to be the local day. At
  // 23:30 UTC on January 5 with one hour added it is already January 6.
  struct Instant {
    int year, month, day, hour, minute, second;
    plat::FileTime offset; // local minus UTC
  } const kInstants[] = {
      {2026, 1, 5, 14, 30, 0, -5 * 3600 * plat::kFileTimePerSecond},
      {2026, 1, 5, 23, 59, 59, 0},
      {2026, 1, 6, 0, 0, 0, 0},
      // Local midnight passed but not UTC's, and the other way round.
      {2026, 1, 5, 23, 30, 0, 3600 * plat::kFileTimePerSecond},
      {2026, 1, 6, 0, 30, 0, -3600 * plat::kFileTimePerSecond},
      {2024, 2, 29, 12, 0, 0, 0},
      {2025, 12, 31, 23, 59, 59, 0},
  };
  auto setClock = [this](const Instant &at) {
    plat::SystemTime utc;
    utc.wYear = static_cast<uint16_t>(at.year);
    utc.wMonth = static_cast<uint16_t>(at.month);
    utc.wDay = static_cast<uint16_t>(at.day);
    utc.wHour = static_cast<uint16_t>(at.hour);
    utc.wMinute = static_cast<uint16_t>(at.minute);
    utc.wSecond = static_cast<uint16_t>(at.second);
    m_clock.SetUtc(utc);
    m_clock.SetLocalOffset(at.offset);
  };
  // One order read again and again as its text and the clock change: the
  // text written by its setter and in its record, each read twice.
  TestOrder kept;
  for (const Instant &at : kInstants) {
    setClock(at);
    for (const char *text : kTexts) {
      TestOrder fresh;
      fresh.order.SetTimeText(text);
      // Taken from the stored text, since the setter cuts to 8 characters: "1/1/10000" is kept as
      // "1/1/1000" and so names the year 1000.
      const int64_t expected = EntryTimeAsReadBefore(fresh.record->timeText);
      EXPECT_EQ(fresh.order.GetEntryTime(), expected) << text << " " << at.day << " " << at.hour;
      kept.order.SetTimeText(text);
      EXPECT_EQ(kept.order.GetEntryTime(), expected) << text;
      // The second read may be answered from what the first one kept and must not differ.
      EXPECT_EQ(kept.order.GetEntryTime(), expected) << text;
      // Writes past the setter, so a kept reading cannot rely on the setter to drop it; it has to
      // be checked against the text itself.
      kept.record->timeText = "08:00:00";
      EXPECT_EQ(kept.order.GetEntryTime(), EntryTimeAsReadBefore("08:00:00")) << text;
      kept.record->timeText = text;
      // The direct write is not cut to the field's width, so the expectation is worked out from
      // the whole text and may differ from the one above.
      EXPECT_EQ(kept.order.GetEntryTime(), EntryTimeAsReadBefore(text)) << text;
    }
  }
  // The same text read on, while the day turns and the zone moves.
  TestOrder day;
  day.order.SetTimeText("10:15:30");
  // The text is never set again here. A result kept from the previous instant would carry the
  // wrong day once local midnight has passed.
  for (const Instant &at : kInstants) {
    setClock(at);
    EXPECT_EQ(day.order.GetEntryTime(), EntryTimeAsReadBefore("10:15:30")) << at.day << " " << at.hour;
  }
  // The year comes from the clock, so the same text is a real date at the 2024 instant and no date
  // at those in 2025 and 2026.
  day.order.SetTimeText("2/29");
  for (const Instant &at : kInstants) {
    setClock(at);
    EXPECT_EQ(day.order.GetEntryTime(), EntryTimeAsReadBefore("2/29")) << at.year;
  }
  // A stamped entry time still wins, and the text read before it returns
  // once the stamp is cleared.
  day.order.SetEntryFileTime(42);
  EXPECT_EQ(day.order.GetEntryTime(), 42);
  // Zero means no stamp, so the getter goes back to the text, read with the clock as the last
  // instant left it.
  day.order.SetEntryFileTime(0);
  EXPECT_EQ(day.order.GetEntryTime(), EntryTimeAsReadBefore("2/29"));
}

TEST_F(DotOrderTest, ExtraItemsAndRouteTests) {
  TestOrder t;
  DotOrderImpl &o = t.order;
  o.SetCustomerExtra("T-ACC X-1");
  EXPECT_TRUE(o.HasExtraItemX());
  // An X item without anything after its dash counts as absent.
  o.SetCustomerExtra("T-ACC X-");
  EXPECT_FALSE(o.HasExtraItemX());
  o.SetExtraItemG("KX");
  EXPECT_TRUE(o.IsExtraItemGK());
  EXPECT_FALSE(o.IsExtraItemGA());
  o.SetExtraItemS("ST1");
  EXPECT_EQ(o.GetEffectiveItemS(), "ST1");
  o.SetAltItemS("ST9");
  // The alternative S item wins over the ordinary one when both are set.
  EXPECT_EQ(o.GetEffectiveItemS(), "ST9");
  o.SetRoute("AWY");
  EXPECT_TRUE(o.IsAwayRoute());
  o.SetRoute("ARCA");
  EXPECT_FALSE(o.IsAwayRoute());
  // Nine characters of this form are taken as a CUSIP rather than a ticker such as IBM.
  o.SetSymbol("123456789");
  EXPECT_TRUE(o.IsCusipSymbol());
  o.SetSymbol("IBM");
  EXPECT_FALSE(o.IsCusipSymbol());
  EXPECT_TRUE(o.IsStock());
}

} // namespace

} // namespace qel
