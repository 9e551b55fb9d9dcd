/*
 * Tests the credit engine both by direct calls and by whole order checks, comparing the returned
 * code, the result and the message. Most tests first apply server data with Profile, Position or
 * ApplyTo, since an account without it is refused with -24. The fixture supplies the engine with
 * quotes, exposure and a clock that a test can steer. Its result and message are shared by all
 * checks of a test, so expectations must directly follow the check they concern. The lock-rank
 * test needs no engine, and the last test runs checks while a second thread writes records.
 */
#include "libdov/credit/CreditLimitCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/credit/testing/CreditEngineFixture.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/log/testing/ScopedTraceLines.h"

namespace dov {
namespace {

using namespace dov::testing;

class CreditEngineTest : public CreditEngineFixture {};

TEST_F(CreditEngineTest, AccountsAreFoundByExactNameAndAskedForOnce) {
  CreditCheckAccount *a = engine->GetOrAddCheckAccount("ACC1");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(a, engine->GetOrAddCheckAccount("ACC1"));
  // Two calls for the same name leave one request, so a repeated lookup must not ask for the topic
  // again.
  EXPECT_EQ(std::vector<std::string>{"ACC1"}, quotes->requests);
  EXPECT_EQ("ACC1", a->GetName());
  EXPECT_EQ(a, engine->FindAccount("ACC1"));
  EXPECT_EQ(nullptr, engine->FindAccount("acc1"));
  EXPECT_EQ(nullptr, engine->FindAccount(""));
  EXPECT_EQ(nullptr, engine->GetOrAddCheckAccount(""));
  EXPECT_EQ(nullptr, engine->GetOrAddServerAccount(""));
  EXPECT_EQ(engine.get(), a->GetEngine()); // each account answers to its own engine
}

TEST_F(CreditEngineTest, TheServerAccountListDoublesWhenFull) {
  for (int i = 0; i < 100; ++i)
    engine->GetOrAddServerAccount("A" + std::to_string(i));
  // The hundred records just fill the list. The next one needs room, and the capacity goes from
  // 100 to 200, not to 101.
  EXPECT_EQ(100u, engine->GetServerAccountCapacity());
  engine->GetOrAddServerAccount("A100");
  EXPECT_EQ(101u, engine->GetServerAccountCount());
  EXPECT_EQ(200u, engine->GetServerAccountCapacity());
}

TEST_F(CreditEngineTest, ReadersWithoutServerDataGiveTheirDefaults) {
  // Built directly with no server record, so each reader must cope with null. A missing order
  // limit or value limit reads as -1, while a missing margin limit or current value reads as 0.
  CreditCheckAccount empty(nullptr, engine.get());
  EXPECT_EQ(-1, empty.GetMaxOrderQuantity());
  EXPECT_EQ(-1, empty.GetMaxOrderMoney());
  EXPECT_EQ(0, empty.GetMarginLimitInclOpen());
  EXPECT_TRUE(empty.HasMarginLimits());
  EXPECT_EQ("", empty.GetGroupName());
  EXPECT_EQ(-1, empty.GetValueLimit(0));
  EXPECT_EQ(0, empty.GetValueLimitCurrent(0));
  // Now there is a record, but it holds a single value. The reader of that value returns 7, and
  // the others still fall back to their defaults.
  CreditCheckAccount *a = Profile("ACC1", RawWordValue(131, 7));
  EXPECT_EQ(-1, a->GetValueLimit(4));
  EXPECT_EQ(7, a->GetValueLimitCurrent(0));
  EXPECT_TRUE(a->HasMarginLimits());
}

TEST_F(CreditEngineTest, ScenarioChangesAreTakenFromBucketZero) {
  CTarv6Account *record = engine->GetOrAddServerAccount("ACC1");
  EXPECT_EQ(0, tarv6read::GetScenarioChange(*record, 3));
  std::string values;
  // Bucket 0 is the base that is subtracted: 410 - 100 = 310 and -300.5 - 100 = -400.5. A bucket
  // the record lacks gives 0, not 0 - 100.
  for (auto [bucket, value] : {std::pair<int, double>{0, 100}, {3, 410}, {-2, -300.5}}) {
    values += PayloadCode(124);
    // The cast keeps the bit pattern of a negative bucket, so -2 is found again as -2 below.
    AppendInt32(values, static_cast<uint32_t>(bucket));
    AppendNumberValue(values, value);
  }
  ApplyTo(*record, AccountValues(values));
  EXPECT_DOUBLE_EQ(310, tarv6read::GetScenarioChange(*record, 3));
  EXPECT_DOUBLE_EQ(-400.5, tarv6read::GetScenarioChange(*record, -2));
  EXPECT_DOUBLE_EQ(0, tarv6read::GetScenarioChange(*record, 5));
}

TEST_F(CreditEngineTest, StopFlagOnlyCountsOnceTheRecordHasIt) {
  // The account exists from here on but has no flag word yet, which must read as not stopped.
  engine->GetOrAddCheckAccount("ACC1");
  EXPECT_FALSE(engine->IsAccountStoppedByServer("ACC1"));
  Profile("ACC1", WordValue(119, kAccountStopped));
  EXPECT_TRUE(engine->IsAccountStoppedByServer("ACC1"));
  EXPECT_FALSE(engine->IsAccountStoppedByServer("NOPE"));
}

TEST_F(CreditEngineTest, ArgumentsAndConnectionAreCheckedFirst) {
  Profile("ACC1");
  // A marker value: a refusal for bad arguments must leave the result's value as the caller had
  // it.
  result.value = 42;
  EXPECT_EQ(-17, CheckOrderOnEngine(engine.get(), "ACC1", "IBM", "", 0, '1', 10, result, message, 0, 0, 0, 0));
  EXPECT_EQ("Invalid Data", message);
  EXPECT_EQ(42, result.value);
  EXPECT_EQ(-17, Check("", "IBM", "", 10, '1', 10));
  // The arguments are valid here, so it is the null engine that gives -14. An engine whose quotes
  // are not live gives the same code.
  EXPECT_EQ(-14, CheckOrderOnEngine(nullptr, "ACC1", "IBM", "", 10, '1', 10, result, message, 0, 0, 0, 0));
  EXPECT_EQ("Not Connected to Credit Limit System", message);
  quotes->live = false;
  EXPECT_EQ(-14, Check("ACC1", "IBM", "", 10, '1', 10));
  quotes->live = true;
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 10, '1', 10));
  EXPECT_EQ("", message);
}

TEST_F(CreditEngineTest, OrderKeys) {
  EXPECT_EQ("IBM-S-ARCA", MakeCreditOrderKey("IBM", '2', "ARCA"));
  EXPECT_EQ("IBM-B", MakeCreditOrderKey("IBM", '1', nullptr));
  EXPECT_EQ("IBM-B", MakeCreditOrderKey("IBM", '3', ""));
  EXPECT_EQ("IBM-S", MakeCreditOrderKey("IBM", '5', ""));
}

TEST_F(CreditEngineTest, UnknownAccountsAreNotProfiledUntilTheirDataComes) {
  EXPECT_EQ(-24, Check("NEW", "IBM", "", 10, '1', 10));
  EXPECT_EQ("CUSTOMER NOT PROFILED", result.reason);
  // The refusal above created no check account, so checking mistyped names does not fill the
  // table.
  EXPECT_EQ(nullptr, engine->FindAccount("NEW")); // kept out

  quotes->keep_unknown_out = false;
  EXPECT_EQ(-24, Check("NEW", "IBM", "", 10, '1', 10));
  ASSERT_NE(nullptr, engine->FindAccount("NEW"));
  // The check itself asked for the account's data, which is how a later check can pass once the
  // data arrives.
  EXPECT_EQ(std::vector<std::string>{"NEW"}, quotes->requests);
  // Known now, but never checked against a record the server has not filled.
  EXPECT_EQ(-24, Check("NEW", "IBM", "", 10, '1', 10));
  Profile("NEW");
  EXPECT_EQ(1, Check("NEW", "IBM", "", 10, '1', 10));
}

TEST_F(CreditEngineTest, TheGroupIsCheckedAfterTheAccountAndMustBeProfiled) {
  // The account's own quantity limit is 1000 and the group's will be 5. An order for 10 passes the
  // account and fails the group, while one for 2000 already fails the account. result.account
  // tells which of them refused.
  Profile("ACC1", TextValue(113, "GRP") + Int64Value(107, 1000));
  EXPECT_EQ(-24, Check("ACC1", "IBM", "", 10, '1', 10));
  EXPECT_EQ("GRP", result.account);
  CreditCheckAccount *group = Profile("GRP", Int64Value(107, 5));
  EXPECT_TRUE(group->IsGroupAccount());
  EXPECT_EQ(-6, Check("ACC1", "IBM", "", 10, '1', 10));
  EXPECT_EQ("GRP", result.account);
  EXPECT_EQ(5, result.limit);
  EXPECT_EQ("Quantity > Max Order Quantity Limit Limit Exceeded 5", result.reason);
  // The account's own refusal comes first.
  EXPECT_EQ(-6, Check("ACC1", "IBM", "", 2000, '1', 10));
  EXPECT_EQ("ACC1", result.account);
}

TEST_F(CreditEngineTest, TheGroupStandsInForTheAccountsMissingLimits) {
  Profile("ACC1", TextValue(113, "GRP"));
  Profile("GRP", Int64Value(109, 1000));
  // The account has no max order money of its own: the group's 1000 holds,
  // and the group itself refuses as well.
  EXPECT_EQ(-7, Check("ACC1", "IBM", "", 200, '1', 10));
  // The order's money is 200 * 10 = 2000, against the 1000 taken from the group.
  EXPECT_EQ(1000, result.limit);
  EXPECT_EQ(2000, result.value);
}

TEST_F(CreditEngineTest, AnExceptionInACheckRefusesWithALoggedIssue) {
  CreateBugFileIfMissing();
  Profile("ACC1");
  // The exception is thrown inside the check and must not reach the caller: it becomes code -11,
  // and its text goes to the log.
  quotes->throw_on_price = true;
  EXPECT_EQ(-11, Check("ACC1", "IBM", "", 10, '1', 10));
  EXPECT_EQ("Credit Limit Issue", result.reason);
  std::ifstream log(GetBugFilePath());
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(std::string::npos,
            text.str().find("Error*!*CCreditLimitCheck::CheckOrder() exception checking ACC1 IBM: price feed broken"));
}

TEST_F(CreditEngineTest, SellLongRuleNeedsAPosition) {
  Profile("ACC1", WordValue(119, 0x1));
  Position(engine->FindAccount("ACC1"), "IBM", Int64Value(2, 100));
  // Selling exactly the 100 held is allowed and 101 is refused. A symbol without a position counts
  // as nothing held, so even 1 is refused.
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 100, '2', 10, creditflag::kNewOrder | creditflag::kNoTickCheck));
  EXPECT_EQ(-10, Check("ACC1", "IBM", "", 101, '2', 10, creditflag::kNewOrder | creditflag::kNoTickCheck));
  EXPECT_EQ(-10, Check("ACC1", "MSFT", "", 1, '2', 10, creditflag::kNewOrder | creditflag::kNoTickCheck));
  EXPECT_EQ("Sell Long Check Failed", result.reason);
  // Not a new order, or checks off: the rule does not run.
  EXPECT_EQ(1, Check("ACC1", "MSFT", "", 1, '2', 10));
}

TEST_F(CreditEngineTest, BatchSidesMapExactlyAndUnknownSidesAreInvalid) {
  // Case matters: SSHRT gives '5' but sshrt gives 0. Text outside the upper-case codes is not
  // always refused, as Sell and Bx still map to a side.
  const std::pair<const char *, char> sides[] = {
      {"BUY", '1'},          {"SL", '2'},   {"BUY MINUS", '3'}, {"SL PLUS", '4'}, {"SSHRT", '5'},
      {"SSHRT EXEMPT", '6'}, {"Sell", '2'}, {"Bx", '1'},        {"sshrt", 0},     {"", 0}};
  for (const auto &[text, code] : sides)
    EXPECT_EQ(code, MapBatchSide(text)) << text;

  Profile("ACC1");
  CreditCheckBatch batch;
  batch.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  // One order with an unknown side makes the whole batch invalid, although the first order is
  // good. An empty batch is invalid too.
  batch.AddOrder("sshrt", 10, "IBM", 10, "ACC1");
  EXPECT_EQ(-17, CheckOrdersOnEngine(engine.get(), batch, result, message, creditflag::kNoTickCheck));
  EXPECT_EQ("Invalid Data", message);
  EXPECT_EQ(-17, CheckOrdersOnEngine(engine.get(), CreditCheckBatch(), result, message, 0));
}

TEST_F(CreditEngineTest, BatchMarginRulesJudgeTheWholeBatchAtItsLastOrder) {
  // Two orders make 600 + 600 = 1200, above the limit of 1000, though each alone would stay below
  // it.
  exposure.requirement = 600; // each order adds 600 to the symbol's requirement
  Profile("ACC1", Int64Value(106, 1000));
  Position(engine->FindAccount("ACC1"), "IBM", Int64Value(2, 1));
  CreditCheckBatch batch;
  batch.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  batch.AddOrder("BUY", 10, "IBM", 10, "ACC1");
  EXPECT_EQ(-18, CheckOrdersOnEngine(engine.get(), batch, result, message, 0));
  EXPECT_EQ(1200, result.value);
  EXPECT_EQ(1000, result.limit);
  // Checked one at a time, the first passes.
  EXPECT_EQ(1, Check("ACC1", "IBM", "", 10, '1', 10));

  // The batch's sum is judged at its last order even when that order only
  // reduces a position: a closing sale at the end never lets the buys
  // before it past the limit.
  exposure.requirement = -1;
  Position(engine->FindAccount("ACC1"), "IBM", Int64Value(2, 1000));
  CreditCheckBatch over;
  over.AddOrder("BUY", 200, "IBM", 10, "ACC1"); // adds 2000
  over.AddOrder("SL", 200, "IBM", 10, "ACC1");  // reduces the long position
  EXPECT_EQ(-18, CheckOrdersOnEngine(engine.get(), over, result, message, 0));
  EXPECT_EQ(2000, result.value);
  CreditCheckBatch within;
  within.AddOrder("BUY", 50, "IBM", 10, "ACC1"); // adds 500
  within.AddOrder("SL", 200, "IBM", 10, "ACC1");
  EXPECT_EQ(1, CheckOrdersOnEngine(engine.get(), within, result, message, 0));
}

TEST_F(CreditEngineTest, ABatchWarningEndsTheBatch) {
  // 900 of 1000 is 90 percent, past the default warning level of 80 but still within the limit, so
  // the first order gives a warning and not a refusal. Getting -2 instead of -6 shows that the
  // second order was never judged.
  Profile("ACC1", Int64Value(108, 1000) + NumberValue(103, 900) + Int64Value(107, 5));
  CreditCheckBatch batch;
  batch.AddOrder("BUY", 1, "IBM", 10, "ACC1");
  batch.AddOrder("BUY", 100, "IBM", 10, "ACC1"); // would be refused -6
  EXPECT_EQ(-2, CheckOrdersOnEngine(engine.get(), batch, result, message, 0));
  EXPECT_EQ("Warning GrossLimit_ExcludeOpenOrders_At_80_Percent Limit Exceeded 1000", result.reason);
}

TEST_F(CreditEngineTest, ReportedReasonsCarryTheLimit) {
  Profile("ACC1", WordValue(119, 0x40000));
  CreditCheckAccount *a = engine->FindAccount("ACC1");
  Position(a, "IBM", NumberValue(17, 100));
  // With 100 in the position the highest accepted price is 115.00, so a limit price of 123.47 is
  // refused. The reason shows the limit as a price with two decimals.
  EXPECT_EQ(-39, Check("ACC1", "IBM", "", 10, '1', 123.47, creditflag::kLimitOrder | creditflag::kNoTickCheck));
  EXPECT_EQ("Aggressive Price Check Failed Limit Exceeded 115.00", result.reason);
}

// Caught in every build: the trace reports the lock and it is taken anyway.
TEST(CreditLockRankTest, LocksTakenOutOfOrderAreReported) {
  CreditRankedLock engine_lock(CreditLockRank::Engine);
  CreditRankedLock table_lock(CreditLockRank::AccountTable);
  CreditRankedLock interval_a(CreditLockRank::Innermost);
  CreditRankedLock interval_b(CreditLockRank::Innermost);
  {
    CreditLockGuard a(engine_lock);
    CreditLockGuard b(table_lock);
    CreditLockGuard again(engine_lock); // re-entry is fine
    // Only asks and takes nothing. The innermost rank lies above both held locks, so it is
    // allowed.
    EXPECT_TRUE(CreditLockOrderAllows(interval_a));
  }
  {
    // Locks of their own: the ranks are what is checked, and the same two
    // locks taken both ways would be a real inversion to ThreadSanitizer.
    CreditRankedLock other_engine(CreditLockRank::Engine);
    CreditRankedLock other_table(CreditLockRank::AccountTable);
    dov::ScopedTraceLines trace;
    {
      // The table lock is taken first, so the engine lock, of lower rank, comes too late. The
      // guards have their own scope so that both locks are left before the next block.
      CreditLockGuard b(other_table);
      EXPECT_FALSE(CreditLockOrderAllows(other_engine));
      CreditLockGuard a(other_engine);
    }
    EXPECT_TRUE(trace.Has("credit engine lock taken out of order"));
    EXPECT_TRUE(trace.Has("lock of rank 1 taken out of order"));
  }
  {
    dov::ScopedTraceLines trace;
    {
      CreditLockGuard a(interval_a);
      // Two locks of equal rank have no fixed order between them, so holding one already rules out
      // the other.
      EXPECT_FALSE(CreditLockOrderAllows(interval_b));
      CreditLockGuard b(interval_b);
    }
    EXPECT_TRUE(trace.Has("lock of rank 4 taken out of order"));
  }
  // The held locks are remembered per thread. An entry left behind for any lock but engine_lock
  // itself would make this false.
  EXPECT_TRUE(CreditLockOrderAllows(engine_lock)); // every lock was left
}

// The worker writes server records while the user-interface thread checks
// orders against them.
TEST_F(CreditEngineTest, ChecksRunWhileTheWorkerUpdatesRecords) {
  // The worker below only moves this limit between 1,000,000 and 1,000,006, so an order for 10
  // must pass whichever update it meets.
  Profile("ACC1", Int64Value(107, 1'000'000));
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    // The pointer may be kept across the loop, because records live as long as the engine even
    // while the table grows.
    CTarv6Account *record = engine->GetOrAddServerAccount("ACC1");
    for (int i = 0; !stop.load(); ++i) {
      ApplyTo(*record, AccountValues(NumberValue(102, i) + Int64Value(107, 1'000'000 + i % 7)));
      ApplyTo(*record, PositionEntries("IBM", Int64Value(2, i % 100) + NumberValue(17, 10 + i % 3)));
      // Adds up to 50 new names, so the table itself also changes during the checks.
      engine->GetOrAddServerAccount("W" + std::to_string(i % 50));
    }
  });
  for (int i = 0; i < 300; ++i) {
    // EXPECT rather than ASSERT matters here: an early return would destroy a thread not yet
    // joined, which ends the program.
    EXPECT_EQ(1, Check("ACC1", "IBM", "", 10, '1', 10));
    // Steps over the default interval of one second, so the 300 equal orders do not pile up
    // against its maximum count of 5.
    env.clock.AdvanceMs(1000);
  }
  // Must come before the join, since the worker loops until it sees this.
  stop = true;
  worker.join();
}

} // namespace
} // namespace dov
