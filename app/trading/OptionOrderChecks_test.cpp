/*
 * Runs the option ticket's checks through tables of cases: the entry check, the price check, the
 * customer-extra text, the filling of an order request and the expiration test. The entry rows
 * start from one entry that passes and change only what the row is about, so a refusal can be
 * traced to that change. Expected refusals carry the text, the field to focus and the kind of box,
 * while an empty optional means the entry goes through. The entry check also hands back what it
 * read (quantity, strike, expiry) through an out parameter, which a separate test looks at. Clock
 * times are fixed, so no result depends on when the tests run.
 */
#include "app/trading/OptionOrderChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"

namespace qel {
namespace {

// The date is fixed at 10 March 2026 and only the time of day varies, so two times made here
// compare by their clock time alone. The expiration test also counts on that date when it moves
// the day and the month.
plat::SystemTime OptionOrderChecksTime(int hour, int minute, int second) {
  plat::SystemTime t{};
  t.wYear = 2026;
  t.wMonth = 3;
  t.wDay = 10;
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  return t;
}

// A buy to open 10 IBM calls, strike 150, at 2.50 for ACC1, day order, on a
// station whose trader picks accounts and types branch AB12.
OptionOrderEntry OptionOrderChecksEntry() {
  // The fields not named here keep their defaults, and the rows below switch them on one at a
  // time. Designated initialisers must follow the order in which OptionOrderEntry declares its
  // members. The branch equals documentBranch, so a timed order passes the own-branch rule until a
  // row changes one of them.
  return {.canTradeAccounts = true,
          .branch = "AB12",
          .documentBranch = "AB12",
          .buy = true,
          .call = true,
          .open = true,
          .quantity = "10",
          .symbol = "IBM",
          .strike = "150",
          .account = "ACC1",
          .tif = "DAY",
          .newYorkNow = OptionOrderChecksTime(10, 0, 0),
          .price = "2.50"};
}

// One row of the entry table: change edits a fresh copy of the passing entry, and refusal is what
// the check must then return, with nullopt for an entry that passes.
struct OptionOrderChecksCase {
  const char *name;
  std::function<void(OptionOrderEntry &)> change;
  std::optional<OptionOrderRefusal> refusal;
  // Handed to the check as its second argument. Only the two rows about the extra text turn it
  // off: typed text is then refused, while a blank extra still passes.
  bool extraAllowed = true;
};

TEST(OptionOrderChecks, EachCheckRefusesWithItsTextFocusAndBox) {
  using namespace option_order_text;
  using F = OptionOrderFocus;
  using B = OptionOrderBox;
  // The box defaults to kError, so only the timed-order rows and the refused extra have to name
  // another one.
  const auto refuse = [](std::string text, F focus, B box = B::kError) {
    return OptionOrderRefusal{.text = std::move(text), .focus = focus, .box = box};
  };
  // Several rows sit right at a limit. A symbol of 19 characters passes and one of 20 does not.
  // The quantity 4294967306 is 2^32 + 10, so a reader that wrapped at 32 bits would see a harmless
  // 10. The strike 1e999 is larger than a double can hold, and the quantity "1O" ends in a letter.
  const std::vector<OptionOrderChecksCase> cases = {
      {"ready", [](OptionOrderEntry &) {}, std::nullopt},
      {"blocked", [](OptionOrderEntry &e) { e.optionTradingBlocked = true; }, refuse(kNotPermissioned, F::kNone)},
      {"no branch", [](OptionOrderEntry &e) { e.branch = "  "; }, refuse(kNoBranch, F::kBranch)},
      {"long branch", [](OptionOrderEntry &e) { e.branch = "ABCDE"; }, refuse(kBranchTooLong, F::kBranch)},
      {"bad branch", [](OptionOrderEntry &e) { e.branch = "A-1"; }, refuse(kInvalidBranch, F::kBranch)},
      {"branch not asked without account choice",
       [](OptionOrderEntry &e) {
         // Both fields have to change: an empty branch passes only because this trader cannot
         // choose accounts. The "no branch" row shows the refusal when the choice is there.
         e.canTradeAccounts = false;
         e.branch = "";
       },
       std::nullopt},
      {"both sides", [](OptionOrderEntry &e) { e.sell = true; }, refuse(kMissingInstruction, F::kNone)},
      {"no side", [](OptionOrderEntry &e) { e.buy = false; }, refuse(kMissingInstruction, F::kNone)},
      {"both kinds", [](OptionOrderEntry &e) { e.put = true; }, refuse(kPutOrCall, F::kNone)},
      {"no open or close", [](OptionOrderEntry &e) { e.open = false; }, refuse(kOpenOrClose, F::kNone)},
      {"zero quantity", [](OptionOrderEntry &e) { e.quantity = "0"; }, refuse(kBadQuantity, F::kQuantity)},
      {"quantity not a number", [](OptionOrderEntry &e) { e.quantity = "1O"; }, refuse(kBadQuantity, F::kQuantity)},
      {"quantity past 32 bits", [](OptionOrderEntry &e) { e.quantity = "4294967306"; },
       refuse(kBadQuantity, F::kQuantity)},
      {"no symbol", [](OptionOrderEntry &e) { e.symbol = ""; }, refuse(kMissingSymbol, F::kSymbol)},
      {"long symbol", [](OptionOrderEntry &e) { e.symbol = std::string(20, 'A'); }, refuse(kSymbolTooLong, F::kSymbol)},
      {"19 characters", [](OptionOrderEntry &e) { e.symbol = std::string(19, 'A'); }, std::nullopt},
      {"mark in symbol", [](OptionOrderEntry &e) { e.symbol = "IB.M"; }, refuse(kInvalidSymbol, F::kSymbol)},
      {"foreign symbol's slash", [](OptionOrderEntry &e) { e.symbol = "BT-A/B"; }, std::nullopt},
      {"foreign symbol's other mark", [](OptionOrderEntry &e) { e.symbol = "BT-A$"; },
       refuse(std::string(kInvalidSymbol) + kForeignSymbol, F::kSymbol)},
      {"tab but no blank", [](OptionOrderEntry &e) { e.symbol = "IB\tM"; }, std::nullopt},
      {"blank", [](OptionOrderEntry &e) { e.symbol = "IB M"; }, refuse(kSymbolSpaces, F::kSymbol)},
      {"zero strike", [](OptionOrderEntry &e) { e.strike = "0"; }, refuse(kMissingStrike, F::kStrike)},
      {"strike not a number", [](OptionOrderEntry &e) { e.strike = "1e999"; }, refuse(kMissingStrike, F::kStrike)},
      {"no account", [](OptionOrderEntry &e) { e.account = " "; }, refuse(kMissingCustomer, F::kAccount)},
      {"long account", [](OptionOrderEntry &e) { e.account = std::string(21, 'A'); },
       refuse(kCustomerTooLong, F::kAccount)},
      {"bad account", [](OptionOrderEntry &e) { e.account = "AC.1"; }, refuse(kInvalidCustomer, F::kAccount)},
      {"extra refused", [](OptionOrderEntry &e) { e.extra = "X%"; }, refuse("", F::kExtra, B::kOwn), false},
      {"empty extra not asked", [](OptionOrderEntry &e) { e.extra = "  "; }, std::nullopt, false},
      {"GTT off branch",
       [](OptionOrderEntry &e) {
         // XY differs from documentBranch, which is still AB12. No gttTime is set either, yet the
         // branch refusal is expected, so the branch rule has to run before the time is asked for.
         e.tif = "GTT";
         e.branch = "XY";
       },
       refuse(kTimedOnOwnBranch, F::kTif, B::kTicket)},
      {"GFT empty", [](OptionOrderEntry &e) { e.tif = "GFT"; }, refuse(kSpecifyGft, F::kMinutes, B::kTicket)},
      {"GFT seconds alone",
       [](OptionOrderEntry &e) {
         // The minutes stay empty here: seconds alone are enough for a GFT order.
         e.tif = "GFT";
         e.gftSeconds = "30";
       },
       std::nullopt},
      {"GFT minutes not a number",
       [](OptionOrderEntry &e) {
         e.tif = "GFT";
         e.gftMinutes = "-5";
       },
       refuse(kSpecifyGft, F::kMinutes, B::kTicket)},
      {"GFT past the day's end",
       [](OptionOrderEntry &e) {
         // 23:59:00 plus 60 seconds is 24:00:00, which is already the next day. The sum must be
         // refused and not wrapped round to 00:00:00.
         e.tif = "GFT";
         e.newYorkNow = OptionOrderChecksTime(23, 59, 0);
         e.gftSeconds = "60";
       },
       refuse(kSpecifyGft, F::kMinutes, B::kTicket)},
      {"GTT without time", [](OptionOrderEntry &e) { e.tif = "GTT"; }, refuse(kSpecifyGtt, F::kTime, B::kTicket)},
      {"GTT passed",
       [](OptionOrderEntry &e) {
         // One second before the entry's New York time of 10:00:00.
         e.tif = "GTT";
         e.gttTime = OptionOrderChecksTime(9, 59, 59);
       },
       refuse(kGttPassed, F::kTime, B::kTicket)},
      {"GTT 17:59:59",
       [](OptionOrderEntry &e) {
         // The last second that is accepted. The next row, one second later, is refused, so
         // 18:00:00 itself lies outside the limit.
         e.tif = "GTT";
         e.gttTime = OptionOrderChecksTime(17, 59, 59);
       },
       std::nullopt},
      {"GTT 18:00:00",
       [](OptionOrderEntry &e) {
         e.tif = "GTT";
         e.gttTime = OptionOrderChecksTime(18, 0, 0);
       },
       refuse(kGttAfterSix, F::kTime, B::kTicket)},
      {"no price", [](OptionOrderEntry &e) { e.price = ""; }, refuse(kMissingPrice, F::kPrice)},
      {"CAB alone", [](OptionOrderEntry &e) { e.price = "CAB"; }, std::nullopt},
      {"CAB and a price", [](OptionOrderEntry &e) { e.price = "CAB 1.05"; }, refuse(kNothingWithCab, F::kPrice)},
  };
  for (const OptionOrderChecksCase &c : cases) {
    // Each row edits its own copy, so no change carries over into the next one.
    OptionOrderEntry entry = OptionOrderChecksEntry();
    c.change(entry);
    OptionOrderReads reads;
    EXPECT_EQ(CheckOptionOrderEntry(entry, c.extraAllowed, reads), c.refusal) << c.name;
  }
}

// A GFT expiry is the New York time plus the typed span: 15:58:40 plus 2 minutes 25 seconds is
// 16:01:05, expected as the number 160105. The figures are chosen so that the seconds carry into
// the minutes and the minutes into the hour.
TEST(OptionOrderChecks, ReadsTheTimedOrdersExpiry) {
  using namespace option_order_text;
  OptionOrderEntry entry = OptionOrderChecksEntry();
  entry.tif = "GFT";
  entry.newYorkNow = OptionOrderChecksTime(15, 58, 40);
  entry.gftMinutes = "2";
  entry.gftSeconds = "25";
  OptionOrderReads reads;
  // ASSERT stops the test here, since the reads below mean nothing once the entry has been
  // refused.
  ASSERT_EQ(CheckOptionOrderEntry(entry, true, reads), std::nullopt);
  EXPECT_EQ(reads.expiry, 160105);
  EXPECT_EQ(reads.quantity, 10);
  EXPECT_EQ(reads.strike, 150);

  // The same entry and reads are used again. The GFT minutes and seconds are still filled in, and
  // a GTT order must ignore them and take 17:30:00 as given.
  entry.tif = "GTT";
  entry.gttTime = OptionOrderChecksTime(17, 30, 0);
  ASSERT_EQ(CheckOptionOrderEntry(entry, true, reads), std::nullopt);
  EXPECT_EQ(reads.expiry, 173000);

  // reads still holds 173000 from the GTT order, so this shows that the check clears an old expiry
  // when the order is not timed.
  entry.tif = "DAY";
  ASSERT_EQ(CheckOptionOrderEntry(entry, true, reads), std::nullopt);
  EXPECT_EQ(reads.expiry, std::nullopt);
}

TEST(OptionOrderChecks, PriceAfterNormalisingKeepsTwoDecimals) {
  using namespace option_order_text;
  using F = OptionOrderFocus;
  struct Case {
    const char *normalized;
    bool ob;
    std::optional<OptionOrderRefusal> refusal;
    // The price text expected afterwards, on refused rows too: "1.255" is refused for its third
    // decimal but is still handed back.
    const char *price;
  };
  const std::vector<Case> cases = {
      {"", false, OptionOrderRefusal{.text = kPriceError, .focus = F::kPrice}, ""},
      {"1.255", false, OptionOrderRefusal{.text = kTwoDecimals}, "1.255"},
      {"1.25", true, std::nullopt, "1.25 OB"},
      {"MKT", false, std::nullopt, "MKT"},
  };
  for (const Case &c : cases) {
    std::string price;
    EXPECT_EQ(CheckOptionOrderPrice(c.normalized, c.ob, price), c.refusal) << c.normalized;
    EXPECT_EQ(price, c.price) << c.normalized;
  }
}

TEST(OptionOrderChecks, CustomerExtraPutsTheTicketsItemsFirst) {
  using namespace option_order_text;
  struct Case {
    // The time as an hour-minute-second number. A morning time has only five digits, and the text
    // must pad it: 90500 becomes E-090500.
    std::optional<int32_t> expiry;
    const char *routeValue;
    const char *extra;
    const char *text;
  };
  const std::vector<Case> cases = {
      {153000, "", "", "E-153000 OD-19"},
      {std::nullopt, "", "", "OD-19"},
      // Typed OD- items give way to the ticket's; typed E- items only to a
      // timed order's own.
      {std::nullopt, "", "OD-3 E-101010 NOTE", "OD-19 E-101010 NOTE"},
      {90500, "", "OD-3 E-101010 NOTE", "E-090500 OD-19 NOTE"},
      {std::nullopt, "XCBO", "NOTE", "OD-19 D-XCBO NOTE"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(BuildOptionCustomerExtra(c.expiry, 19, c.routeValue, c.extra), c.text) << c.extra;
  // The result is held to 95 characters, fewer than the 120 typed here.
  EXPECT_EQ(BuildOptionCustomerExtra(std::nullopt, 19, "", std::string(120, 'W')).size(), 95u);
}

TEST(OptionOrderChecks, FillTakesCapacityOpenCloseAndTheBoxesAsShown) {
  using namespace option_order_text;
  struct Case {
    char capacity;
    char position;
    uint32_t flags;
    char openClose;
  };
  // The fill below always says open, so the position letter shows which one wins: 'C' overrides
  // it, while no letter and the unknown 'X' both fall back to 'O'.
  const std::vector<Case> cases = {
      {'P', 0, kReqFirm, 'O'},
      {'A', 'C', kReqCustomer, 'C'},
      {'W', 'X', kReqCustomer | kReqBDMarker, 'O'},
      {'*', 'O', kReqCustomer | kReqBDMarker, 'O'},
  };
  for (const Case &c : cases) {
    NewOrderRequest request;
    OptionOrderFill fill{.buy = true,
                         .call = true,
                         .open = true,
                         .positionOpenClose = c.position,
                         .optionKey = "IBM_CALL_19JUN26_150",
                         .account = "ACC1",
                         .quantity = 10,
                         .customer = {.account = "ACC1", .clearingFirm = "DOV", .capacity = c.capacity},
                         .trader = "TR1",
                         .branch = "AB12",
                         .tif = "DAY",
                         .destination = "XCBO",
                         .customerExtra = "OD-19",
                         .covered = true,
                         .allOrNone = true};
    FillOptionOrderRequest(request, fill);
    // Masks out the other flags, such as kReqCall, so that only the capacity bits are compared. A
    // capacity bit set by mistake fails the row as surely as a missing one.
    const uint32_t capacity = kReqFirm | kReqCustomer | kReqBDMarker;
    EXPECT_EQ(request.GetFlags() & capacity, c.flags) << c.capacity;
    EXPECT_EQ(request.GetOpenClose(), c.openClose) << c.capacity;
    EXPECT_TRUE(request.HasFlag(kReqCall));
    EXPECT_TRUE(request.HasFlag(kReqCovered));
    EXPECT_FALSE(request.HasFlag(kReqUncovered));
    EXPECT_TRUE(request.HasFlag(kReqAllOrNone));
    EXPECT_EQ(request.GetSideText(), "BUY");
    EXPECT_EQ(request.GetRoute(), "XCBO");
    // The fill above gives symbol, maturity day and strike only inside its option key, so these
    // three checks show that the key is taken apart.
    EXPECT_EQ(request.GetSymbol(), "IBM");
    EXPECT_EQ(request.GetMaturityDay(), 19);
    EXPECT_EQ(request.GetStrike(), 150);
  }
}

TEST(OptionOrderChecks, ExpirationBeforeNewYorksTodayHasPassed) {
  using namespace option_order_text;
  const plat::SystemTime today = OptionOrderChecksTime(0, 0, 0);
  plat::SystemTime chosen = today;
  EXPECT_FALSE(IsOptionExpirationPast(chosen, today));
  chosen.wDay = 9;
  EXPECT_TRUE(IsOptionExpirationPast(chosen, today));
  // The date is now 9 April. Its day is still below today's 10, so comparing days without the
  // month would wrongly call it past.
  chosen.wMonth = 4;
  EXPECT_FALSE(IsOptionExpirationPast(chosen, today));
}

} // namespace
} // namespace qel
