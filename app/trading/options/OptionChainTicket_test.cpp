// The chain ticket's checks in the order Send runs them, the series text's
// parts and the customer-extra items of a chain order.
#include "app/trading/options/OptionChainTicket.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

// A ticket that passes each entry check. Every case starts from a fresh copy and spoils what it
// needs to, so a refusal can be traced to that change.
OptionChainTicketEntry OptionChainTicketGood() {
  OptionChainTicketEntry e;
  e.side = "BUY";
  e.callPut = "CALL";
  // Row 3 of 10 lies well inside the list, which leaves both ends for the cases to probe.
  e.selectedRow = 3;
  e.rowCount = 10;
  // Must equal the series below to the letter, or every later case would stop at the series
  // mismatch.
  e.rowSeries = "IBM 17JAN18 150";
  e.series = "IBM 17JAN18 150";
  // The blanks around the quantity and the price make the good case cover trimming as well.
  e.quantity = " 10 ";
  e.price = " 2.50 ";
  return e;
}

// The cases follow the order of the checks. The quantity "4294967306" is 2^32 + 10: cut to 32 bits
// it would turn into the valid 10, so its refusal shows that the reader checks the range. In "1O"
// the second character is a letter.
TEST(OptionChainTicketTest, EntryRefusalsInTheirOrder) {
  using namespace option_chain_text;
  using F = OptionOrderFocus;
  const struct {
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(OptionChainTicketEntry &);
    const char *text; // nullptr: accepted
    F focus;
  } cases[] = {
      {"good", [](OptionChainTicketEntry &) {}, nullptr, F::kNone},
      {"blocked wins over a missing side",
       [](OptionChainTicketEntry &e) {
         // Two faults at once: the permission text must come back, which pins that check ahead of
         // the side.
         e.optionTradingBlocked = true;
         e.side.clear();
       },
       option_order_text::kNotPermissioned, F::kNone},
      {"no side", [](OptionChainTicketEntry &e) { e.side = "B"; }, kMissingInstruction, F::kNone},
      {"no call or put", [](OptionChainTicketEntry &e) { e.callPut.clear(); }, kMissingCallPut, F::kNone},
      {"no row", [](OptionChainTicketEntry &e) { e.selectedRow = -1; }, kMissingSeriesInList, F::kNone},
      {"row at the count is no row", [](OptionChainTicketEntry &e) { e.selectedRow = 10; }, kMissingSeriesInList,
       F::kNone},
      {"no row object", [](OptionChainTicketEntry &e) { e.rowSeries.reset(); }, kMissingSeries, F::kNone},
      {"row moved under the ticket", [](OptionChainTicketEntry &e) { e.rowSeries = "IBM 17JAN18 155"; },
       kSeriesMismatch, F::kNone},
      {"quantity 0", [](OptionChainTicketEntry &e) { e.quantity = "0"; }, kBadQuantity, F::kQuantity},
      {"quantity not a number", [](OptionChainTicketEntry &e) { e.quantity = "1O"; }, kBadQuantity, F::kQuantity},
      {"quantity past 32 bits", [](OptionChainTicketEntry &e) { e.quantity = "4294967306"; }, kBadQuantity,
       F::kQuantity},
      {"over the master", [](OptionChainTicketEntry &e) { e.masterFree = 9; }, kOverMaster, F::kQuantity},
      {"exactly the master's", [](OptionChainTicketEntry &e) { e.masterFree = 10; }, nullptr, F::kNone},
      {"a master over-committed frees nothing", [](OptionChainTicketEntry &e) { e.masterFree = -5; }, kOverMaster,
       F::kQuantity},
      {"no price", [](OptionChainTicketEntry &e) { e.price = "   "; }, kMissingPrice, F::kPrice},
      {"CAB alone", [](OptionChainTicketEntry &e) { e.price = "CAB"; }, nullptr, F::kNone},
      {"CAB with a number", [](OptionChainTicketEntry &e) { e.price = "CAB 1.00"; }, option_order_text::kNothingWithCab,
       F::kPrice},
  };
  for (const auto &c : cases) {
    OptionChainTicketEntry entry = OptionChainTicketGood();
    c.change(entry);
    OptionChainTicketReads reads;
    const auto refusal = CheckOptionChainEntry(entry, reads);
    if (!c.text) {
      // The message dereferences refusal only when the expectation fails, and then there is a
      // refusal to read.
      EXPECT_FALSE(refusal) << c.name << ": " << refusal->text;
      // Every accepted case must keep the quantity at 10, as this line expects it for all of them.
      EXPECT_EQ(reads.quantity, 10) << c.name;
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference refusal; a failure here ends
    // the whole test and skips the remaining cases.
    ASSERT_TRUE(refusal) << c.name;
    EXPECT_EQ(refusal->text, c.text) << c.name;
    EXPECT_EQ(refusal->focus, c.focus) << c.name;
  }
}

// An empty normalized text stands for a price that could not be normalised: "CAB" gets past it,
// "2.5x" does not. "1.255" normalises but has three decimals, and it is the one row that expects
// the error box.
TEST(OptionChainTicketTest, NormalisedPriceRules) {
  const struct {
    const char *typed, *normalized;
    const char *refusal; // nullptr: accepted
    // Compared only for accepted rows; the refused rows leave it empty.
    const char *sent;
    OptionOrderBox box;
  } cases[] = {
      {"2.5", "2.50", nullptr, "2.50", OptionOrderBox::kTicket},
      {"CAB", "", nullptr, "CAB", OptionOrderBox::kTicket},
      {"2.5x", "", option_chain_text::kPriceError, "", OptionOrderBox::kTicket},
      {"1.255", "1.255", option_order_text::kTwoDecimals, "", OptionOrderBox::kError},
  };
  for (const auto &c : cases) {
    std::string price;
    const auto refusal = CheckOptionChainPrice(c.typed, c.normalized, price);
    if (!c.refusal) {
      EXPECT_FALSE(refusal) << c.typed;
      // What is sent is the normalised "2.50", not the typed "2.5"; for "CAB" it is the typed
      // text.
      EXPECT_EQ(price, c.sent) << c.typed;
      continue;
    }
    ASSERT_TRUE(refusal) << c.typed;
    EXPECT_EQ(refusal->text, c.refusal);
    EXPECT_EQ(refusal->box, c.box);
  }
}

// Branch and account share one table because their checks have the same shape. A hyphen is refused
// in the branch "AB-C" but accepted in the account "ACC_1-2", and the account that is too long has
// 21 characters.
TEST(OptionChainTicketTest, BranchAndAccountTexts) {
  using namespace option_order_text;
  const struct {
    // Picks the check to call and also the field expected to get the focus.
    bool branch;
    const char *text;
    const char *refusal;
    OptionOrderBox box;
  } cases[] = {
      {true, "ABC", nullptr, OptionOrderBox::kTicket},
      {true, "", option_chain_text::kNoBranch, OptionOrderBox::kTicket},
      {true, "ABCDE", kBranchTooLong, OptionOrderBox::kError},
      {true, "AB-C", kInvalidBranch, OptionOrderBox::kError},
      {false, "ACC_1-2", nullptr, OptionOrderBox::kTicket},
      {false, "", option_chain_text::kMissingCustomer, OptionOrderBox::kTicket},
      {false, "A23456789012345678901", kCustomerTooLong, OptionOrderBox::kError},
      {false, "ACC 1", kInvalidCustomer, OptionOrderBox::kError},
  };
  for (const auto &c : cases) {
    const auto refusal = c.branch ? CheckOptionChainBranch(c.text) : CheckOptionChainAccount(c.text);
    if (!c.refusal) {
      EXPECT_FALSE(refusal) << c.text;
      continue;
    }
    ASSERT_TRUE(refusal) << c.text;
    EXPECT_EQ(refusal->text, c.refusal);
    EXPECT_EQ(refusal->box, c.box);
    // Both checks name their field on every refusal, whichever box is shown.
    EXPECT_EQ(refusal->focus, c.branch ? OptionOrderFocus::kBranch : OptionOrderFocus::kAccount);
  }
}

// Expiries are HHMMSS as one number. From 10:15:00, good for 1:30 ends at 10:16:30, or 101630.
// Good for 900 minutes is 15 hours and would end at 01:15 the next day, so it is refused. Good
// till the present second is accepted, one second earlier is not, and 18:00:00 itself is already
// too late.
TEST(OptionChainTicketTest, TimedOrders) {
  using namespace option_order_text;
  // Value-initialised, so the seconds, which are not set below, are 0.
  plat::SystemTime now{};
  now.wYear = 2026;
  now.wMonth = 3;
  now.wDay = 13;
  now.wHour = 10;
  now.wMinute = 15;
  // Changes the time of day on a copy, so all good-till times fall on the same date as now.
  const auto at = [now](int hour, int minute, int second) {
    plat::SystemTime t = now;
    t.wHour = static_cast<uint16_t>(hour);
    t.wMinute = static_cast<uint16_t>(minute);
    t.wSecond = static_cast<uint16_t>(second);
    return t;
  };
  // The first two rows set no clock: a DAY order and an order on the wrong branch return before
  // the time is used.
  const struct {
    const char *name;
    OptionChainTimeEntry entry;
    const char *refusal;
    std::optional<int32_t> expiry;
  } cases[] = {
      {"day", {.tif = "DAY", .branch = "XYZ", .documentBranch = "ABC"}, nullptr, std::nullopt},
      {"timed away from the branch",
       {.tif = "GFT", .branch = "XYZ", .documentBranch = "ABC"},
       kTimedOnOwnBranch,
       std::nullopt},
      {"good for 1:30",
       {.tif = "GFT",
        .branch = "ABC",
        .documentBranch = "ABC",
        .gftMinutes = "1",
        .gftSeconds = "30",
        .newYorkNow = now},
       nullptr,
       101630},
      {"good for nothing",
       {.tif = "GFT", .branch = "ABC", .documentBranch = "ABC", .newYorkNow = now},
       kSpecifyGft,
       std::nullopt},
      {"good for past midnight",
       {.tif = "GFT", .branch = "ABC", .documentBranch = "ABC", .gftMinutes = "900", .newYorkNow = now},
       kSpecifyGft,
       std::nullopt},
      {"good till now",
       {.tif = "GTT", .branch = "ABC", .documentBranch = "ABC", .gttTime = at(10, 15, 0), .newYorkNow = now},
       nullptr,
       101500},
      {"good till before now",
       {.tif = "GTT", .branch = "ABC", .documentBranch = "ABC", .gttTime = at(10, 14, 59), .newYorkNow = now},
       kGttPassed,
       std::nullopt},
      {"good till six",
       {.tif = "GTT", .branch = "ABC", .documentBranch = "ABC", .gttTime = at(18, 0, 0), .newYorkNow = now},
       kGttAfterSix,
       std::nullopt},
      {"good till unset",
       {.tif = "GTT", .branch = "ABC", .documentBranch = "ABC", .newYorkNow = now},
       kSpecifyGtt,
       std::nullopt},
  };
  for (const auto &c : cases) {
    std::optional<int32_t> expiry;
    const auto refusal = CheckOptionChainTimeInForce(c.entry, expiry);
    // An accepted order is turned into an empty text, so one comparison covers both outcomes.
    EXPECT_EQ(refusal ? refusal->text : std::string(), c.refusal ? c.refusal : "") << c.name;
    // Checked for refusals too: a refused time must leave no expiry behind.
    EXPECT_EQ(expiry, c.expiry) << c.name;
  }
}

// Each accepted row lacks one condition of a refusal: the time in force is OPG, the route only
// starts with "MASTER", no max show is given, or the minimum is below the quantity. A minimum
// equal to the quantity is refused only when IOC and a route that takes minimums come together.
TEST(OptionChainTicketTest, MaxShowAndMinimumQuantity) {
  using namespace option_chain_text;
  const struct {
    const char *name;
    OptionChainShowEntry entry;
    const char *refusal;
  } cases[] = {
      {"max show on a master route",
       {.maxShow = "5", .tif = "DAY", .route = "XYZMASTER", .quantity = 10},
       kMaxShowMaster},
      {"max show on a master route at the open",
       {.maxShow = "5", .tif = "OPG", .route = "XYZMASTER", .quantity = 10},
       nullptr},
      {"max show on a route that only starts with master",
       {.maxShow = "5", .tif = "DAY", .route = "MASTERX", .quantity = 10},
       nullptr},
      {"no max show on a master route", {.tif = "DAY", .route = "XYZMASTER", .quantity = 10}, nullptr},
      {"min qty equal, IOC, taking route",
       {.minQuantity = "10", .tif = "IOC", .route = "ISE", .routeTakesMinQuantity = true, .quantity = 10},
       kMinQuantity},
      {"min qty equal, DAY",
       {.minQuantity = "10", .tif = "DAY", .route = "ISE", .routeTakesMinQuantity = true, .quantity = 10},
       nullptr},
      {"min qty equal, IOC, other route",
       {.minQuantity = "10", .tif = "IOC", .route = "ISE", .routeTakesMinQuantity = false, .quantity = 10},
       nullptr},
      {"min qty below", {.minQuantity = "9", .tif = "IOC", .routeTakesMinQuantity = true, .quantity = 10}, nullptr},
      {"max show no number", {.maxShow = "5x", .tif = "DAY", .route = "ISE", .quantity = 10}, kBadQuantity},
  };
  // Only the refusal is compared here; the numbers left in reads are not looked at.
  for (const auto &c : cases) {
    OptionChainShowReads reads;
    const auto refusal = CheckOptionChainShow(c.entry, reads);
    EXPECT_EQ(refusal ? refusal->text : std::string(), c.refusal ? c.refusal : "") << c.name;
  }
}

// Covers a series with a day, one without, and one with a root alone. The unknown month "XYZ"
// gives 0 but must not cost the day, year or strike around it. "DEC" is the last month in the
// table, at offset 33, so it gives 12.
TEST(OptionChainTicketTest, SeriesTextParts) {
  const struct {
    const char *series;
    const char *root;
    int day, month, year;
    double strike;
  } cases[] = {
      {"IBM 17JAN18 150.00", "IBM", 17, 1, 18, 150},
      {"IBM JAN18 150", "IBM", 0, 1, 18, 150},
      {"SPXW 20DEC26 4500.5", "SPXW", 20, 12, 26, 4500.5},
      {"IBM 17XYZ18 150", "IBM", 17, 0, 18, 150},
      {"IBM", "IBM", 0, 0, 0, 0},
  };
  for (const auto &c : cases) {
    const OptionChainSeriesParts p = ParseOptionChainSeries(c.series);
    EXPECT_EQ(p.root, c.root) << c.series;
    EXPECT_EQ(p.day, c.day) << c.series;
    EXPECT_EQ(p.month, c.month) << c.series;
    EXPECT_EQ(p.year, c.year) << c.series;
    // Allows for floating-point rounding, as the strike is read from text into a double.
    EXPECT_DOUBLE_EQ(p.strike, c.strike) << c.series;
  }
}

// The first row fills every field, so it fixes the order of all eight items. A max show of 10 on a
// quantity of 10 is left out. A typed "OD-5" beats the expiry day 17, whereas a typed "Z-X" gives
// way to "Z-GE", which lands after the note. The last row sets no expiry day, and its 0 is still
// written as "OD-0".
TEST(OptionChainTicketTest, CustomerExtraItems) {
  const struct {
    const char *name;
    OptionChainExtraItems items;
    const char *text;
  } cases[] = {
      {"every item in its order",
       {.description = "NOTE",
        .z = "GE",
        .dir = "AB",
        .expiry = 101630,
        .maxShow = 5,
        .minQuantity = 2,
        .quantity = 10,
        .expiryDay = 17,
        .groupId = "DAAB",
        .station = "STA1"},
       "NOTE Z-GE D-AB E-101630 M-5 MQ-2 OD-17 G-DAAB S-STA1"},
      {"a max show of the whole order is none", {.maxShow = 10, .quantity = 10, .expiryDay = 17}, "OD-17"},
      {"a typed OD item stays", {.description = "OD-5 NOTE", .quantity = 10, .expiryDay = 17}, "OD-5 NOTE"},
      {"a typed item of the same key is replaced", {.description = "Z-X NOTE", .z = "GE"}, "NOTE Z-GE OD-0"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(BuildOptionChainCustomerExtra(c.items), c.text) << c.name;
}

} // namespace
} // namespace qel
