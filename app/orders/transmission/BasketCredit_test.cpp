/*
 * Runs the basket credit check against a scripted server and a real position collection, with
 * notices and boxes recorded instead of shown. The server tests drive the verdict through the
 * returned code or an exception. The local tests mark the server as disconnected and set up limits
 * and positions, so that the answers queued for the boxes decide the outcome.
 */
#include "app/orders/transmission/BasketCredit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Stands in for the credit-limit server. Only the account KNOWN has flags of its own, so other
// accounts show the fallback to the default flags. An exception is thrown before the flags are
// recorded, so usedFlags keeps its earlier value then.
class ScriptedBatchChecker : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return connected; }
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const override {
    if (account == "KNOWN")
      return 0x100;
    return std::nullopt;
  }
  uint32_t GetDefaultCheckFlags() const override { return 0x200; }
  int CheckOrders(const dov::CreditCheckBatch &, dov::CreditCheckResult &, std::string &text, uint32_t flags) override {
    if (throws)
      throw std::runtime_error("session gone");
    usedFlags = flags;
    text = "Account limit";
    return code;
  }
  bool connected = true;
  bool throws = false;
  int code = 1;
  uint32_t usedFlags = 0;
};

// Members are built in the order they are declared: the clock has to precede its scope, and the
// check comes last because it takes references to the others and the address of the server.
class BasketCreditTest : public ::testing::Test {
protected:
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeSenderIdentity m_identity;
  RecordingUserNotices m_notices;
  PositionsFixture m_held;
  CustomerPositionCollection &m_positions = m_held.positions;
  ScriptedBatchChecker m_server;
  BasketCreditCheck m_check{m_identity, m_notices, m_positions, &m_server};
};

TEST_F(BasketCreditTest, ServerCodesGiveGoOrStopWithNoticesAndBoxes) {
  struct Case {
    int code;
    bool go;
    const char *text; // of the notice; empty for none
  };
  // Covers both sides of each boundary: -2 still goes while -3 stops, and 1 is the only code
  // without a notice.
  const Case cases[] = {
      {1, true, ""},
      {-1, true, "Tarv6 (QEL) BASKET Credit Check: Account limit."},
      {-2, true, "Tarv6 (QEL) BASKET Credit Check: Account limit."},
      {-3, false, "Tarv6 (QEL) BASKET Credit Check Error: Account limit."},
      {0, false, "Tarv6 (QEL) BASKET Credit Check Error: Account limit."},
      {2, false, "Tarv6 (QEL) BASKET Credit Check Error: Account limit."},
  };
  dov::CreditCheckBatch batch;
  batch.AddOrder("BUY", 100, "IBM", 25, "A1");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    // The recorder keeps adding entries, so each case starts from empty lists for the counts below
    // to hold.
    m_notices.notices.clear();
    m_notices.boxes.clear();
    m_server.code = c.code;
    const BasketCreditVerdict verdict = m_check.Check(batch, "A1", 0x4, BasketCreditCaller::Send);
    EXPECT_EQ(verdict.outcome, c.go ? BasketCreditOutcome::Go : BasketCreditOutcome::Stop);
    // A1 has no flags of its own: default 0x200 with the extra 0x4 gives 0x204.
    EXPECT_EQ(m_server.usedFlags, 0x204u);
    // This must be an ASSERT, because the checks below read the first notice.
    ASSERT_EQ(m_notices.notices.size(), std::string(c.text).empty() ? 0u : 1u);
    if (!m_notices.notices.empty()) {
      EXPECT_EQ(m_notices.notices[0].text, c.text);
      EXPECT_EQ(m_notices.notices[0].errorLevel, 1);
      EXPECT_EQ(m_notices.notices[0].customer, "A1");
      EXPECT_EQ(m_notices.notices[0].branch, "ABC");
    }
    // A passing code with a notice, such as -1, still shows no box; only a stop does.
    EXPECT_EQ(m_notices.boxes.size(), c.go ? 0u : 1u);
  }
  // The account's 0x100 is used alone, without the default 0x200.
  m_check.Check(batch, "KNOWN", 0, BasketCreditCaller::Change);
  EXPECT_EQ(m_server.usedFlags, 0x100u);
}

TEST_F(BasketCreditTest, AServerThatCannotAnswerStopsAndNeverFallsBack) {
  m_held.CreditLimit("A1", 1000000, -100000);
  m_server.throws = true;
  dov::CreditCheckBatch batch;
  batch.AddOrder("BUY", 100, "IBM", 25, "A1");
  EXPECT_EQ(m_check.Check(batch, "A1", 0, BasketCreditCaller::Send).outcome, BasketCreditOutcome::Stop);
  ASSERT_EQ(m_notices.boxes.size(), 1u);
  // Only the server path's message contains this text, so finding it shows that the local check
  // did not take over.
  EXPECT_NE(m_notices.boxes[0].text.find(" Error: "), std::string::npos);
}

TEST_F(BasketCreditTest, LocalCheckLeavesOutEstablishingOrdersOnlyWhenAsked) {
  m_server.connected = false;
  m_held.CreditLimit("A1", 1000, -100000);
  m_held.StartPosition("A1", "IBM", 20, -200);
  // Two sales of IBM reduce the position, one purchase of GE establishes.
  dov::CreditCheckBatch mixed;
  mixed.AddOrder("SL", 10, "IBM", 10, "A1");
  mixed.AddOrder("SL", 10, "IBM", 10, "A1");
  mixed.AddOrder("BUY", 200, "GE", 10, "A1");

  // Of three orders one is establishing, so the question offers 3 - 1 = 2 of 3, and OK accepts the
  // partial send.
  m_notices.boxAnswers = {plat::kIdOk};
  BasketCreditVerdict verdict = m_check.Check(mixed, "A1", 0, BasketCreditCaller::Send);
  EXPECT_EQ(verdict.outcome, BasketCreditOutcome::GoWithoutEstablishing);
  EXPECT_EQ(verdict.decidingName, "A1");
  ASSERT_EQ(m_notices.boxes.size(), 1u);
  EXPECT_NE(m_notices.boxes[0].text.find("only 2 of 3 total orders will be sent"), std::string::npos)
      << m_notices.boxes[0].text;
  EXPECT_NE(m_notices.boxes[0].kind & plat::kMbOkCancel, 0u);

  // The same batch as a back-out gets the wording that mentions cancels, and Cancel stops all of
  // it.
  m_notices.boxAnswers = {plat::kIdCancel};
  EXPECT_EQ(m_check.Check(mixed, "A1", 0, BasketCreditCaller::BackOut).outcome, BasketCreditOutcome::Stop);
  EXPECT_NE(m_notices.boxes.back().text.find("only 2 of 3 total backout orders, and all cancel orders"),
            std::string::npos);

  // Every order establishing: the send stops, the back-out may send its
  // cancels only.
  dov::CreditCheckBatch buys;
  // One order, and it is establishing, so both counts are 1 and the branch for a fully
  // establishing basket is taken.
  buys.AddOrder("BUY", 200, "GE", 10, "A1");
  // A change is treated like a send: the box only informs, and the basket stops whatever the
  // answer.
  EXPECT_EQ(m_check.Check(buys, "A1", 0, BasketCreditCaller::Change).outcome, BasketCreditOutcome::Stop);
  EXPECT_NE(m_notices.boxes.back().text.find("no orders will be sent"), std::string::npos);
  // For a back-out the same batch raises a question, so an answer has to be queued first.
  m_notices.boxAnswers = {plat::kIdOk};
  EXPECT_EQ(m_check.Check(buys, "A1", 0, BasketCreditCaller::BackOut).outcome,
            BasketCreditOutcome::GoWithoutEstablishing);
  EXPECT_NE(m_notices.boxes.back().text.find("only cancels will be sent"), std::string::npos);

  // Nothing establishing, or nothing at all: no message.
  const size_t shown = m_notices.boxes.size();
  dov::CreditCheckBatch sells;
  sells.AddOrder("SL", 10, "IBM", 10, "A1");
  EXPECT_EQ(m_check.Check(sells, "A1", 0, BasketCreditCaller::Send).outcome, BasketCreditOutcome::Go);
  // The total is 0, which passes before any message is chosen.
  EXPECT_EQ(m_check.Check(dov::CreditCheckBatch{}, "A1", 0, BasketCreditCaller::Send).outcome, BasketCreditOutcome::Go);
  EXPECT_EQ(m_notices.boxes.size(), shown);
}

TEST_F(BasketCreditTest, LocalWarningShowsABoxAndGoes) {
  m_server.connected = false;
  m_held.CreditLimit("A1", 1000, -100000);
  m_held.StartPosition("A1", "IBM", 20, -200);
  dov::CreditCheckBatch warn;
  // Buying more of a stock already held counts as establishing; otherwise the check would return
  // before the warning box.
  warn.AddOrder("BUY", 98, "IBM", 10, "A1");
  EXPECT_EQ(m_check.Check(warn, "A1", 0, BasketCreditCaller::Send).outcome, BasketCreditOutcome::Go);
  ASSERT_EQ(m_notices.boxes.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
  // fixed warning followed directly by the reason.
  EXPECT_EQ(
      m_notices.boxes[0].text.rfind("You are approaching your credit limit in this account.\r\n\r\nGross Money", 0), 0u)
      << m_notices.boxes[0].text;
}

} // namespace

} // namespace qel
