/*
 * Checks the text-order record that FillZovevOrder builds from a working order. Each test sets
 * fields on an OrderData record, lets the order copy them out and compares the result, covering
 * open quantity, exchange and ids, the split between stock and option fields, text widths and the
 * reset of a used record. Two tests also format the result back to text, which ties the copied
 * fields to what is finally written.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// A working order over its own record; the record's fields are set directly
// so a test can give texts longer than the setters would keep.
struct ZovevTestOrder {
  // The instrument is not set here, and the stock test relies on such an order counting as a
  // stock. The date parts 26, 1 and 5 are what the replaced date 260105 is later checked against.
  ZovevTestOrder() : record(std::make_unique<OrderData>()), order(record.get()) {
    record->branch = "BR1";
    record->sequence = 42;
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->priceText = "25.5";
    record->timeInForce = "DAY";
    record->quantity = 1000;
  }
  // Turns the stock order into an opening call, written in the order text as JAN27 150. Tests that
  // need a put or a closing order change the letters afterwards.
  void MakeCall() {
    record->instrument = 'C';
    record->openClose = 'O';
    record->maturityDay = 17;
    record->maturityMonth = 1;
    record->maturityYear = 27;
    record->strike = 150;
  }
  // Starts from a new record and reads the order as it stands at the call, so a test can change a
  // field and fill again without leftovers from the first result.
  dov::ZovevOrder Fill() {
    dov::ZovevOrder r;
    order.FillZovevOrder(r);
    return r;
  }
  // Must stay ahead of the order, whose constructor argument is this pointer's raw address; the
  // other way round, it would be read before it is set.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

class DotOrderZovevTest : public ::testing::Test {
protected:
  // Declared before m_scoped, which is built from it and so has to be destroyed first.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

// The row with 90 executed and 20 cancelled of 100 shows that the floor at zero applies to the
// sum: neither number alone exceeds the order, yet 100 - 90 - 20 is -10.
TEST_F(DotOrderZovevTest, QuantityIsTheOpenPartForStockAndOptionLeg) {
  struct Case {
    bool option;
    int32_t ordered, executed, cancelled, expected;
  } const kCases[] = {
      {false, 1000, 300, 100, 600},
      {false, 500, 0, 0, 500},
      {false, 200, 150, 50, 0},
      {true, 1000, 300, 100, 600},
      {true, 10, 0, 4, 6},
      // Over-executed: nothing is open, and the record never asks for less than nothing.
      {false, 100, 120, 0, 0},
      {false, 100, 90, 20, 0},
      {true, 10, 12, 0, 0},
  };
  for (const Case &c : kCases) {
    ZovevTestOrder t;
    if (c.option)
      t.MakeCall();
    t.record->quantity = c.ordered;
    t.record->executed = c.executed;
    t.record->cancelled = c.cancelled;
    const dov::ZovevOrder r = t.Fill();
    EXPECT_EQ(r.quantity, c.expected) << c.ordered << "/" << c.executed << "/" << c.cancelled;
    // The leg of an option change carries the same open part, never the
    // ordered quantity.
    EXPECT_EQ(r.changedQuantity, c.option ? c.expected : 0) << c.ordered;
  }
}

// "NX" passes on its first letter, while "Q" and "-" drop the exchange but keep the ids. The row
// without ids shows that "N" alone is not enough, and the long ids are cut to 7 characters.
TEST_F(DotOrderZovevTest, PrimaryExchangeRoutingAndBoothGoOnlyWithARoutingOrBoothId) {
  struct Case {
    const char *routing, *booth, *exchange;
    const char *wantExchange, *wantRouting, *wantBooth;
  } const kCases[] = {
      {"", "BTH1", "N", "N", "", "BTH1"}, {"", "BTH1", "Q", "", "", "BTH1"},
      {"RT1", "", "A", "A", "RT1", ""},   {"RT1", "BTH1", "NX", "NX", "RT1", "BTH1"},
      {"", "", "N", "", "", ""},          {"ROUTING99", "BOOTH9999", "N", "N", "ROUTING", "BOOTH99"},
      {"RT1", "", "-", "", "RT1", ""},
  };
  for (const Case &c : kCases) {
    ZovevTestOrder t;
    t.record->routingCode = c.routing;
    t.record->boothCode = c.booth;
    t.record->listingLetters = c.exchange;
    const dov::ZovevOrder r = t.Fill();
    EXPECT_EQ(r.exchange, c.wantExchange) << c.routing << "|" << c.booth << "|" << c.exchange;
    EXPECT_EQ(r.routing, c.wantRouting) << c.routing << "|" << c.booth;
    EXPECT_EQ(r.booth, c.wantBooth) << c.routing << "|" << c.booth;
  }
}

TEST_F(DotOrderZovevTest, StockCarriesCapacityAndNoOptionFields) {
  ZovevTestOrder t;
  t.record->capacityLetter = 'P';
  // Option-only properties left on a stock order's record stay out of its copy.
  t.record->firm = true;
  // These are set on purpose: with the record's defaults, the zero checks below would pass even if
  // the copy ignored the instrument.
  t.record->covered = true;
  t.record->openClose = 'O';
  t.record->maturityDay = 17;
  t.record->maturityMonth = 1;
  t.record->strike = 150;
  t.record->allOrNone = true;
  t.record->notHeld = true;
  const dov::ZovevOrder r = t.Fill();
  EXPECT_EQ(r.capacity, 'P');
  // The mask gathers the bits written only for options, so one comparison catches a stray one. The
  // next check shows that the general flags still go through for a stock.
  const uint32_t optionBits = dov::kOrdPut | dov::kOrdCall | dov::kOrdOpen | dov::kOrdClose | dov::kOrdFirm |
                              dov::kOrdCust | dov::kOrdNmem | dov::kOrdPrin | dov::kOrdCvrd | dov::kOrdUncvrd |
                              dov::kOrdBd;
  EXPECT_EQ(r.flags & optionBits, 0u);
  EXPECT_EQ(r.flags & (dov::kOrdAon | dov::kOrdNh), dov::kOrdAon | dov::kOrdNh);
  EXPECT_EQ(r.maturityDay, 0);
  EXPECT_EQ(r.maturityMonth, 0);
  EXPECT_EQ(r.strike, 0);
  EXPECT_EQ(r.changeFlags, 0u);
  EXPECT_TRUE(r.changedSide.empty());
  EXPECT_TRUE(r.changedSymbol.empty());

  // Neither a currency nor a bond order is a stock: no capacity letter.
  t.record->instrument = '$';
  // The capacity letter is still 'P' on this order, so the 0 comes from the instrument alone.
  EXPECT_EQ(t.Fill().capacity, 0);
}

TEST_F(DotOrderZovevTest, OptionCarriesItsFieldsAndLegButNoCapacity) {
  struct Case {
    char instrument, openClose;
    uint32_t kindBit, openBit, legKind, legOpen;
  } const kCases[] = {
      {'C', 'O', dov::kOrdCall, dov::kOrdOpen, dov::kChgCall, dov::kChgOpen},
      {'P', 'C', dov::kOrdPut, dov::kOrdClose, dov::kChgPut, dov::kChgClose},
  };
  for (const Case &c : kCases) {
    ZovevTestOrder t;
    t.MakeCall();
    t.record->instrument = c.instrument;
    t.record->openClose = c.openClose;
    // Given to an option so that the capacity check below proves the letter is held back, not
    // merely absent.
    t.record->capacityLetter = 'P';
    t.record->customer = true;
    t.record->uncovered = true;
    t.record->doNotReduce = true;
    t.record->quantity = 10;
    t.record->executed = 3;
    t.record->priceText = "2.5";
    const dov::ZovevOrder r = t.Fill();
    EXPECT_EQ(r.capacity, 0) << c.instrument;
    const uint32_t want = c.kindBit | c.openBit | dov::kOrdCust | dov::kOrdUncvrd | dov::kOrdDnr;
    // Compares the whole word instead of masking it, so an extra bit fails as surely as a missing
    // one. The leg's word is checked the same way.
    EXPECT_EQ(r.flags, want) << c.instrument;
    EXPECT_EQ(r.changeFlags, c.legKind | c.legOpen | dov::kChgCust | dov::kChgUncvrd | dov::kChgDnr) << c.instrument;
    EXPECT_EQ(r.maturityDay, 17);
    EXPECT_EQ(r.maturityMonth, 1);
    EXPECT_EQ(r.maturityYear, 27);
    EXPECT_EQ(r.strike, 150);
    // The leg repeats the order's line.
    EXPECT_EQ(r.changedSide, "BUY");
    // Of 10 ordered, 3 are executed, which leaves 7 open.
    EXPECT_EQ(r.changedQuantity, 7);
    EXPECT_EQ(r.changedSymbol, "IBM");
    EXPECT_EQ(r.changedPriceType, r.priceType);
    // Equality with the order's price would also hold if both were empty; the limit of 2.5 shows
    // that the text was really read.
    EXPECT_EQ(r.changedPriceType.limit, 2.5);
    EXPECT_EQ(r.changedText, "2.5");
    EXPECT_EQ(r.changedTif, "DAY");
    EXPECT_EQ(r.changedMaturityDay, 17);
    EXPECT_EQ(r.changedMaturityMonth, 1);
    EXPECT_EQ(r.changedMaturityYear, 27);
    EXPECT_EQ(r.changedStrike, 150);
  }
}

// A put's leg marks itself PUT and nothing else; outside a cancel line the
// mark adds no word, so the text the router reads is the same as without it.
TEST_F(DotOrderZovevTest, PutLegCarriesOnlyThePutMark) {
  ZovevTestOrder t;
  t.MakeCall();
  t.record->instrument = 'P';
  // Neither 'O' nor 'C', so both the open and the close bit stay off and the put bit is the only
  // one left to compare.
  t.record->openClose = 0;
  t.record->quantity = 10;
  dov::ZovevOrder r = t.Fill();
  EXPECT_EQ(r.flags, dov::kOrdPut);
  EXPECT_EQ(r.changeFlags, dov::kChgPut);
  const std::string text = dov::FormatZovevOrderText(r);
  // The line with quantity, symbol, maturity, strike and price stands twice, once for the order
  // and once for its leg. The price text "25.5" comes out as 25.50 because it is formatted from
  // the parsed number. The last line names the changed order, its date 26, 1, 5 written as 010526.
  EXPECT_EQ(text,
            "BR1 !SEQ!\n\nBUY PUT\n10 IBM JAN27 150 25.50\nDAY\n10 IBM JAN27 150 25.50\nDAY\n\nRE BR1 42/010526\n");
  r.changeFlags = 0;
  EXPECT_EQ(dov::FormatZovevOrderText(r), text);
}

TEST_F(DotOrderZovevTest, TextsAreCutAtTheRecordWidths) {
  // 64 characters exceed the widest field checked below, which is 31, so each text made from it
  // has to be cut.
  const std::string longText(64, 'X');
  ZovevTestOrder t;
  t.record->destinationFirm = longText;
  t.record->branch = longText;
  t.record->sideWord = longText;
  t.record->symbol = longText;
  t.record->timeInForce = longText;
  t.record->changedRoutingText = longText;
  t.record->account = longText;
  t.record->trader = longText;
  t.record->thirdIdentityPart = longText;
  t.record->targetLocation = longText;
  t.record->priceText = longText;
  t.record->boothCode = longText;
  t.record->routingCode = longText;
  // Has to begin with a floor exchange's letter, or the exchange would be left out and its width
  // could not be checked. The ids set above are needed for the same reason.
  t.record->listingLetters = "NYSEX";
  const dov::ZovevOrder r = t.Fill();
  // The rows refer to the texts inside the filled record, so that record must outlive the table.
  struct Width {
    const char *name;
    const std::string &text;
    size_t width;
  } const kWidths[] = {
      {"deliver-to", r.destination, 7},
      {"branch", r.branch, 7},
      {"side", r.side, 23},
      {"symbol", r.symbol, 19},
      {"time in force", r.tif, 3},
      {"booth message", r.changedRouting, 31},
      {"account", r.onBehalfOfCompId, 20},
      {"trader", r.onBehalfOfSubId, 9},
      {"basket id", r.onBehalfOfLocation, 3},
      {"route", r.targetLocation, 15},
      {"price text", r.priceText, 31},
      {"booth id", r.booth, 7},
      {"routing id", r.routing, 7},
      {"primary exchange", r.exchange, 3},
      {"referenced branch", r.replacedBranch, 7},
  };
  for (const Width &w : kWidths)
    EXPECT_EQ(w.text.size(), w.width) << w.name;
  EXPECT_EQ(r.exchange, "NYS");
  // A price text that does not read leaves the price numbers empty.
  EXPECT_EQ(r.priceType, dov::OrderPriceType{});
}

TEST_F(DotOrderZovevTest, RecordIsResetAndNamesTheOrderItChanges) {
  ZovevTestOrder t;
  t.record->account = "ACC1";
  t.record->trader = "TR1";
  t.record->thirdIdentityPart = "AB";
  t.record->targetLocation = "NSDQ";
  t.record->changedRoutingText = "CALL ME";
  t.record->sellerDays = 3;
  t.record->priceText = "24 STP 25";
  // Filled with leftovers and passed to FillZovevOrder directly, because the Fill helper starts
  // from a new record and could not show the reset.
  dov::ZovevOrder r;
  r.leaves = 5;
  r.customerExtra = "X-1";
  r.flags = dov::kOrdPossDupe;
  r.giveUp = "OLD";
  t.order.FillZovevOrder(r);
  EXPECT_EQ(r.leaves, 0);
  EXPECT_EQ(r.customerExtra, "") << "an order without extra items leaves the record without";
  // The copy has no line that writes the possible-duplicate bit, so only the reset can have
  // removed it.
  EXPECT_EQ(r.flags, 0u);
  EXPECT_EQ(r.giveUp, "");
  EXPECT_EQ(r.replacedBranch, "BR1");
  EXPECT_EQ(r.replacedSequence, 42);
  // Year, month and day are packed as digits: 26, 01, 05.
  EXPECT_EQ(r.replacedDate, 260105);
  EXPECT_EQ(r.sequence, 0) << "the change gets its own sequence";
  EXPECT_EQ(r.onBehalfOfCompId, "ACC1");
  EXPECT_EQ(r.onBehalfOfSubId, "TR1");
  EXPECT_EQ(r.onBehalfOfLocation, "AB");
  EXPECT_EQ(r.targetLocation, "NSDQ");
  EXPECT_EQ(r.changedRouting, "CALL ME");
  EXPECT_EQ(r.sellerDays, 3);
  EXPECT_EQ(r.priceText, "24 STP 25");
  // Formatting the parsed numbers gives back the same words, so both 24 and the stop at 25 were
  // read, not just kept as text.
  EXPECT_EQ(dov::FormatOrderPrice(r.priceType, 0, true), "24 STP 25");

  t.record->customerExtra = "G-A0001 S-ST1";
  // The same order is filled again after the extra items are set, which covers the branch that the
  // empty text skipped above.
  EXPECT_EQ(t.Fill().customerExtra, "G-A0001 S-ST1");
}

} // namespace

} // namespace qel
