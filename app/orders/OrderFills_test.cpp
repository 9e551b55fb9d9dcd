/*
 * Drives the fill list, the router-message references and the allocation list through their public
 * calls and checks the results against tables of cases. The duplicate tests share one path: a
 * helper builds a fill, the list takes it, and the list is then asked about that same entry, since
 * the rule works on entries already added. The answers depend on marks left by earlier answers, so
 * the order of adds and questions is part of each case. Other tests build fills from report and
 * admin messages, compare the numeric key with the key text, and prune or copy reference lists.
 */
#include "app/orders/OrderFills.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/orders/testing/FakeAllocation.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

class OrderFillsTest : public ::testing::Test {
protected:
  // Reset on both sides of a test, so that it neither starts from tables filled by an earlier one
  // nor leaves its own behind.
  void SetUp() override { dov::dialect_testing::ResetProcessTables(); }
  void TearDown() override { dov::dialect_testing::ResetProcessTables(); }

  plat::FakeClock m_clock;
  // Built from m_clock, so it must stay declared after it: members are constructed in declaration
  // order and destroyed in reverse.
  plat::ScopedClock m_scoped{m_clock};
};

// With the defaults, fills share the key "100-25.500000-7" and differ only in the
// possible-duplicate mark; a test passes other values to get a separate key.
std::unique_ptr<OrderFill> Execution(bool possDupe, int32_t quantity = 100, double price = 25.5, int32_t number2 = 7) {
  auto fill = std::make_unique<OrderFill>();
  fill->quantity = quantity;
  fill->price = price;
  fill->reportNumber2 = number2;
  if (possDupe)
    fill->flags = kFillPossDupe;
  return fill;
}

// Adds the reports in turn, as the hub does, and answers which were repeats.
std::vector<bool> Duplicates(OrderFillList &list, const std::vector<bool> &possDupes) {
  std::vector<bool> result;
  for (bool possDupe : possDupes) {
    int index = list.Add(Execution(possDupe));
    // Asked before the next report is added, because the answer marks entries as matched and the
    // following answers read those marks.
    result.push_back(list.IsDuplicate(*list.Get(index)));
  }
  return result;
}

// In the fifth case the first marked copy is new and the plain report uses it up. The later marked
// copy repeats a known execution and, being a duplicate itself, leaves nothing to consume, so the
// last plain report counts as new.
TEST_F(OrderFillsTest, RepeatedReportsOfOneExecution) {
  struct Case {
    const char *name;
    std::vector<bool> possDupes;
    std::vector<bool> duplicates;
  } cases[] = {
      {"two plain reports are two executions", {false, false}, {false, false}},
      {"a marked repeat of a known execution", {false, true}, {false, true}},
      {"a marked copy first, then the report itself, then a new execution", {true, false, false}, {false, true, false}},
      {"two marked copies", {true, true}, {false, true}},
      {"a marked copy consumed once, a later marked copy, a new execution",
       {true, false, true, false},
       {false, true, true, false}},
      {"each marked copy is consumed by one report", {true, true, false, false}, {false, true, true, false}},
  };
  for (const Case &c : cases) {
    OrderFillList list;
    EXPECT_EQ(Duplicates(list, c.possDupes), c.duplicates) << c.name;
  }
}

// Short lists are matched by a scan and long ones through an index; the rule
// must not change where one gives way to the other.
TEST_F(OrderFillsTest, LongListsFollowTheSameRule) {
  // The counts surround the scan limit of 32. Starting from 31, the first check below runs with 32
  // entries and the second with 33, so the list passes from scan to index between a marked copy's
  // neighbours; 80 is past the limit throughout the checks.
  for (int earlier : {3, 31, 32, 33, 80}) {
    OrderFillList list;
    // The quantity i gives these fills distinct keys, so none repeats another. Quantity 2 exists
    // even in the shortest list, and 1000 lies above the longest.
    for (int i = 1; i <= earlier; ++i)
      ASSERT_FALSE(list.IsDuplicate(*list.Get(list.Add(Execution(false, i)))));
    auto add = [&](bool possDupe, int32_t quantity) {
      return list.IsDuplicate(*list.Get(list.Add(Execution(possDupe, quantity))));
    };
    EXPECT_TRUE(add(true, 2)) << earlier << ": a marked repeat of a known execution";
    EXPECT_FALSE(add(true, 1000)) << earlier << ": a marked copy of a new one";
    EXPECT_TRUE(add(false, 1000)) << earlier << ": its report consumes the copy";
    EXPECT_FALSE(add(false, 1000)) << earlier << ": a further report is a new execution";
    // Entries judged duplicates stay in the list; the flag, not removal, keeps them from being
    // applied.
    EXPECT_EQ(list.GetCount(), earlier + 4);
  }
}

TEST_F(OrderFillsTest, DuplicateRuleRecordsItsAnswerInTheEntries) {
  OrderFillList list;
  EXPECT_FALSE(list.IsDuplicate(*list.Get(list.Add(Execution(true)))));
  EXPECT_TRUE(list.IsDuplicate(*list.Get(list.Add(Execution(false)))));
  // The earlier copy is matched but not a duplicate, as it is the one that counts; the later
  // report carries both flags. With both matched, neither can pair with a further report.
  EXPECT_TRUE(list.Get(0)->matched) << "the marked copy is used up";
  EXPECT_FALSE(list.Get(0)->duplicate);
  EXPECT_TRUE(list.Get(1)->duplicate);
  EXPECT_TRUE(list.Get(1)->matched);
}

TEST_F(OrderFillsTest, OnlyEntriesWithTheSameKeyAreCompared) {
  struct Case {
    int32_t quantity;
    double price;
    int32_t number2;
    bool duplicate;
  } cases[] = {
      {100, 25.5, 7, true},  {200, 25.5, 7, false},      {100, 25.51, 7, false},
      {100, 25.5, 8, false}, {100, 25.5000001, 7, true}, // the key keeps six decimals
  };
  for (const Case &c : cases) {
    OrderFillList list;
    // Added without asking about it: being in the list is enough for a later marked fill to find
    // it.
    list.Add(Execution(false));
    int index = list.Add(Execution(true, c.quantity, c.price, c.number2));
    EXPECT_EQ(list.IsDuplicate(*list.Get(index)), c.duplicate) << c.quantity << " " << c.price << " " << c.number2;
  }
  EXPECT_EQ(Execution(false, 100, 25.5, 7)->DuplicateKey(), "100-25.500000-7");
}

// The index files fills under the key's numbers; two fills must share them
// exactly when their key texts are equal, at rounding ties, signs, very large
// prices and non-numbers too.
TEST_F(OrderFillsTest, DuplicateKeyNumbersAgreeWithTheKeyText) {
  auto fill = [](double price) {
    OrderFill f;
    f.quantity = 100;
    f.reportNumber2 = 7;
    f.price = price;
    return f;
  };
  auto agree = [&](double a, double b) {
    const OrderFill fa = fill(a);
    const OrderFill fb = fill(b);
    // Compares the two verdicts, not the keys, so a pair with different texts must also have
    // different numbers. Merging two executions fails here just as splitting one does.
    EXPECT_EQ(fa.DuplicateKey() == fb.DuplicateKey(), fa.DuplicateKeyValue() == fb.DuplicateKeyValue())
        << fa.DuplicateKey() << " / " << fb.DuplicateKey();
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // For instance, -1e-9 and -4e-7 both print "-0.000000", apart from the "0.000000" of 1e-9, while
  // -6e-7 prints "-0.000001". 1/128 is exactly 0.0078125, a true tie that goes to the even
  // "0.007812". From 2^33 up, neighbouring doubles lie more than a millionth apart; 2^43 in
  // millionths is about 8.8e18, close to the int64_t limit.
  const double samples[] = {
      0,
      -0.0,
      1e-9,
      -1e-9,
      -4e-7,
      -6e-7,
      25.5,
      25.5000001,
      25.4999996,
      1.0 / 128,
      0.0078121,
      0.007813,
      100 + 1.0 / 128,
      100.007812,
      100.007813,
      -1.0 / 128,
      -0.007812,
      0.0000005,
      0.0000015,
      1e6 + 0.0000005,
      0x1p33,
      0x1p33 - 1e-7,
      0x1p43,
      std::nextafter(0x1p43, 0.0),
      1e300,
      inf,
      -inf,
      nan,
      -nan,
  };
  // Samples also meet themselves, which matters for NaN: it is unequal to itself as a double, yet
  // must give one key.
  for (double a : samples) {
    for (double b : samples)
      agree(a, b);
    // Each price against its neighbouring doubles.
    agree(a, std::nextafter(a, inf));
    agree(a, std::nextafter(a, -inf));
  }
  // Prices around every half millionth of a range, where "%f" must round
  // ties to even and the product with 1e6 may err.
  for (int i = 0; i < 2000; ++i) {
    // Steps of 7919 millionths spread the prices; i = 1 gives 0.0079195, checked against its
    // neighbouring doubles and against 0.007919 and 0.007920. The largest product, 1999 * 7919 =
    // 15830081, fits an int.
    const double half = (i * 7919 % 100000000 + 0.5) / 1e6;
    agree(half, std::nextafter(half, inf));
    agree(half, std::nextafter(half, -inf));
    agree(half, (i * 7919 % 100000000) / 1e6);
    agree(half, (i * 7919 % 100000000 + 1) / 1e6);
  }
}

TEST_F(OrderFillsTest, CopyOfTheListIsSeparateAndFiledAgain) {
  OrderFillList list;
  list.commissionAmount = 12.5;
  list.commissionBasis = kCommissionPerShare;
  // No answer is asked for here, so the marked fill is copied while still unmatched and the copy
  // can use it up.
  list.Add(Execution(true));
  OrderFillList copy(list);
  EXPECT_DOUBLE_EQ(copy.commissionAmount, 12.5);
  EXPECT_EQ(copy.commissionBasis, kCommissionPerShare);
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_NE(copy.Get(0), list.Get(0));

  int index = copy.Add(Execution(false));
  EXPECT_TRUE(copy.IsDuplicate(*copy.Get(index))) << "the copy's index finds the copied entry";
  EXPECT_TRUE(copy.Get(0)->matched);
  // An index still pointing at the original's entries would set the mark here instead of in the
  // copy.
  EXPECT_FALSE(list.Get(0)->matched) << "the original is untouched";
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.Get(1), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
}

TEST_F(OrderFillsTest, FillFromAReportRecordAndMessage) {
  dov::ZovevReport report;
  report.time = 143005;
  report.lastShares = 300;
  report.number9730 = 55;
  report.lastPrice = 25.5;
  report.price10046 = 25.75;
  report.number10041 = 7;
  report.flags = dov::kRptPossDupe;
  report.side = "BOT";
  auto fill = OrderFill::FromReportRecord(report, "EX1");
  EXPECT_EQ(fill->time, 143005);
  EXPECT_EQ(fill->quantity, 300);
  EXPECT_EQ(fill->leaves, 0);
  EXPECT_EQ(fill->reportNumber, 55);
  EXPECT_DOUBLE_EQ(fill->price, 25.5);
  EXPECT_DOUBLE_EQ(fill->correctedPrice, 25.75);
  EXPECT_EQ(fill->reportNumber2, 7);
  EXPECT_EQ(fill->flags, kFillPossDupe);
  EXPECT_FALSE(fill->fromAdmin);
  // The record's side "BOT" is not turned into a letter, whereas the message below yields 'B' from
  // its tag 54.
  EXPECT_EQ(fill->sideLetter, 0) << "left for the hub";
  EXPECT_EQ(fill->execId, "EX1");

  dov::CReportFIX message;
  message.Parse(R"(<DOVFIX 11="a15-ABC-12" 35="8" 17="EX2" 54="1" 32="300" 31="25.5" 10041="7" 9730="55" )"
                R"(60="20260105-14:30:05" 43="1"/>)",
                false);
  auto fromMessage = OrderFill::FromReportMessage(message);
  EXPECT_EQ(fromMessage->execId, "EX2");
  EXPECT_EQ(fromMessage->quantity, 300);
  EXPECT_DOUBLE_EQ(fromMessage->price, 25.5);
  EXPECT_EQ(fromMessage->reportNumber2, 7);
  EXPECT_EQ(fromMessage->reportNumber, 55);
  // Tag 60 carries date and time; only the time is kept, 14:30:05 becoming 143005.
  EXPECT_EQ(fromMessage->time, 143005);
  EXPECT_EQ(fromMessage->flags, kFillPossDupe);
  EXPECT_EQ(fromMessage->sideLetter, 'B');
}

// A bust takes the stop price when there is one (12 rather than the limit 10), otherwise the
// limit. A stopped order takes the stopped price, and a plain out has price 0.
TEST_F(OrderFillsTest, FillFromAnAdminMessage) {
  struct Case {
    const char *name;
    uint32_t flags;
    double limit, stop, stopped;
    int32_t out;
    uint8_t fillFlags;
    double price;
    int32_t quantity;
  } cases[] = {
      {"bust of a stop order", dov::kAdmBusted, 10, 12, 0, 0, kFillBusted, 12, 0},
      {"bust of a limit order", dov::kAdmBusted, 10, 0, 0, 0, kFillBusted, 10, 0},
      {"order out", dov::kAdmUrOut, 10, 0, 0, 300, kFillOut, 0, 300},
      {"order stopped", 0, 10, 0, 10.5, 0, kFillStopped, 10.5, 0},
      {"out next day, a repeat", dov::kAdmUrOut | dov::kAdmNd | dov::kAdmPossDupe, 0, 0, 0, 50,
       kFillOut | kFillNextDay | kFillPossDupe, 0, 50},
  };
  for (const Case &c : cases) {
    dov::ZovevAdmin admin;
    admin.branch = "ABC";
    admin.sequence = 12;
    admin.date = 260105;
    admin.time = 101500;
    admin.side = "SL";
    // Differs from the out quantities 300 and 50, so a fill that took the order's quantity would
    // be noticed; a bust must show 0.
    admin.quantity = 500;
    admin.symbol = "IBM";
    admin.flags = c.flags;
    admin.priceType = dov::OrderPriceType{0, c.limit, c.stop};
    admin.stoppedPrice = c.stopped;
    admin.outQuantity = c.out;
    admin.leaves = 200;
    admin.correctedPrice = 9.5;
    dov::CAdminFIX message;
    ASSERT_EQ(message.LoadFromAdmin(admin), 0) << c.name;
    auto fill = OrderFill::FromAdminMessage(message);
    EXPECT_EQ(fill->flags, c.fillFlags) << c.name;
    EXPECT_DOUBLE_EQ(fill->price, c.price) << c.name;
    EXPECT_EQ(fill->quantity, c.quantity) << c.name;
    EXPECT_TRUE(fill->fromAdmin) << c.name;
    EXPECT_EQ(fill->time, 101500) << c.name;
    EXPECT_EQ(fill->sideLetter, 'S') << c.name;
    EXPECT_EQ(fill->reportNumber, 0) << c.name;
    EXPECT_EQ(fill->reportNumber2, 0) << c.name;
    EXPECT_DOUBLE_EQ(fill->correctedPrice, 9.5) << c.name;
  }
}

TEST_F(OrderFillsTest, PruningKeepsTheKindsAnOrderShowsLater) {
  RouterMessageRefList list;
  // The list's size before each push serves as the record number, so the letters get 0 to 8 and
  // the surviving numbers show which items were kept and in what order.
  for (char type : {'A', 'N', 'X', 'B', 'E', 'K', 'R', 'L', '\0'})
    list.push_back(MakeRouterMessageRef(static_cast<int32_t>(list.size()), type, ""));
  RouterMessageRefList copy = CopyRouterMessageRefs(list);
  PruneRouterMessageRefs(list);
  std::string kept;
  std::vector<int32_t> numbers;
  for (const RouterMessageRef &ref : list) {
    kept += ref.type;
    numbers.push_back(ref.number);
  }
  EXPECT_EQ(kept, "AXEKR");
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 2, 4, 5, 6}));
  EXPECT_EQ(copy.size(), 9u) << "a copy is its own list";

  ClearRouterMessageRefs(copy);
  EXPECT_TRUE(copy.empty());
  RouterMessageRefList none;
  PruneRouterMessageRefs(none);
  EXPECT_TRUE(none.empty());
}

// Only the first "GTC" decides: "GTCX GTC " gives 0 although the second one is followed by a
// blank. Text ending right after the letters gives 0 too, and lower case does not match.
TEST_F(OrderFillsTest, GoodTillCancelledMark) {
  struct Case {
    const char *text;
    uint8_t gtc;
  } cases[] = {
      {"BUY 100 IBM 25 GTC DAY", 1},
      {"GTC\r\n", 1},
      {"GTC\n", 1},
      {"GTCX", 0},
      {"GTCX GTC ", 0},
      {"ends in GTC", 0},
      {"", 0},
      {"gtc ", 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(IsGtcMessageText(c.text), c.gtc) << c.text;
    EXPECT_EQ(MakeRouterMessageRef(3, 'A', c.text).gtc, c.gtc) << c.text;
  }
  RouterMessageRef unset;
  EXPECT_EQ(unset.number, -1);
}

TEST_F(OrderFillsTest, AllocationListFilesEveryEntryByAccount) {
  // Declared before the list, which hands back this very pointer, so the allocation outlives it.
  FakeAllocation allocation("AL1");
  OrderAllocationList list(&allocation);
  EXPECT_EQ(list.GetAllocationId(), "AL1");
  EXPECT_EQ(list.GetAllocation(), &allocation);
  auto entry = [](const char *account, int32_t quantity) {
    auto e = std::make_unique<OrderAllocationEntry>();
    e->account = account;
    e->quantity = quantity;
    return e;
  };
  EXPECT_EQ(list.Add(entry("ACC1", 100)), 0);
  EXPECT_EQ(list.Add(entry("ACC2", 50)), 1);
  // A repeated account gets its own entry and the next index; quantities are not merged, and the
  // lookup below returns 100 before 25.
  EXPECT_EQ(list.Add(entry("ACC1", 25)), 2);
  std::vector<OrderAllocationEntry *> acc1 = list.FindByAccount("ACC1");
  ASSERT_EQ(acc1.size(), 2u);
  EXPECT_EQ(acc1[0]->quantity, 100);
  EXPECT_EQ(acc1[1]->quantity, 25);
  EXPECT_TRUE(list.FindByAccount("NONE").empty());
  EXPECT_EQ(list.Get(3), nullptr);

  OrderAllocationEntry blank;
  EXPECT_EQ(blank.account, "");
  EXPECT_EQ(blank.quantity, 0);
  EXPECT_DOUBLE_EQ(blank.amount, 0);
  EXPECT_EQ(blank.reference, nullptr);
  EXPECT_EQ(OrderAllocationList(nullptr).GetAllocationId(), "");
}

} // namespace

} // namespace qel
