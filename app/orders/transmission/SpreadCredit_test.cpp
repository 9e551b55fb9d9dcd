/*
 * Drives CheckSpreadCredit through a scripted server, a scripted local check and a recording
 * notice sink, then compares the returned decision with the boxes and notices left behind. The
 * fixture hands the same three objects to every run made through its helper, so a test steers a
 * run by setting their public fields and reads their counters afterwards. With the server
 * connected its code decides and the local check stays untouched; disconnected or null, the local
 * verdict decides together with the question whether a leg establishes. State lasts through one
 * test, so the table loops clear what the previous row recorded.
 */
#include "app/orders/transmission/SpreadCredit.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

namespace {

class ScriptedServer : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return connected; }
  // Only "KNOWN" has flags of its own. Any other account yields nullopt, which makes the check
  // fall back to the default, so 0x100 or 0x200 in usedFlags shows which source was taken.
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const override {
    if (account == "KNOWN")
      return 0x100;
    return std::nullopt;
  }
  uint32_t GetDefaultCheckFlags() const override { return 0x200; }
  int CheckOrders(const dov::CreditCheckBatch &, dov::CreditCheckResult &, std::string &text, uint32_t flags) override {
    // Counted before the throw, so a call that fails still shows in calls, while usedFlags, text
    // and code are left alone.
    ++calls;
    if (throws)
      throw std::runtime_error("session gone");
    usedFlags = flags;
    text = "Account limit";
    return code;
  }
  bool connected = true;
  bool throws = false;
  int code = 1;
  int calls = 0;
  uint32_t usedFlags = 0;
};

// Answers with the verdict and the set of establishing symbols that a test puts in, and records
// which account and which names it was asked about.
class ScriptedLocal : public SpreadLocalCredit {
public:
  int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &, std::string &name,
                       std::string &detail) override {
    ++calls;
    checkedAccount = account;
    // An empty decidingName leaves the name empty, and the check then has to ask about the account
    // instead.
    name = decidingName;
    detail = "IBM over";
    return verdict;
  }
  bool IsEstablishingTrade(const std::string &name, const std::string &, int64_t, const std::string &symbol) override {
    askedNames.push_back(name);
    // The symbol alone decides; side and quantity are ignored. A test can therefore make one leg
    // establish and leave the other alone.
    return establishing.count(symbol) > 0;
  }
  int verdict = 1;
  int calls = 0;
  std::string decidingName;
  std::string checkedAccount;
  // Empty by default, so no leg establishes and even verdict 3 or 4 lets the spread go until a
  // test inserts a symbol.
  std::set<std::string> establishing;
  std::vector<std::string> askedNames;
};

// GoogleTest builds a new fixture for each test, so counters and scripted answers start from their
// defaults every time.
class SpreadCreditTest : public ::testing::Test {
protected:
  SpreadCreditTest() {
    // The legs differ in symbol, which is what lets the local check tell them apart.
    m_batch.AddOrder("Buy", 10, "IBM_CALL_19JAN18_150", 2.5, "A1", "ISEN");
    m_batch.AddOrder("SL", 10, "IBM_CALL_19JAN18_160", 1.5, "A1", "ISEN");
  }
  bool Check(const SpreadCreditRequest &request) {
    return CheckSpreadCredit(m_batch, request, {.server = &m_server, .local = m_local, .notices = m_notices});
  }
  // The confirmation starts and ends with a line feed on purpose: the box keeps both after a line
  // feed of its own, while the notice shows each of the three as a blank, giving "limit.  Trade
  // 10" and a blank at the end.
  SpreadCreditRequest Request(SpreadCreditCaller caller) {
    return {.caller = caller,
            .account = "A1",
            .branch = "ABC",
            .station = "ST9",
            .priceText = "-1.25",
            .destination = "ISEN",
            .confirmation = "\nTrade 10 of Spread @ 1.25 Debit:\n"};
  }

  dov::CreditCheckBatch m_batch;
  ScriptedServer m_server;
  ScriptedLocal m_local;
  RecordingUserNotices m_notices;
};

// Code 1 passes silently, while -1 and -2 pass with a notice and no box. Codes 0, 2 and -11 refuse
// with both. The -11 row shows that a negative sign alone is no pass.
TEST_F(SpreadCreditTest, ServerCodesDecideWithNoticesForAllButAPlainPass) {
  struct Case {
    SpreadCreditCaller caller;
    int code;
    bool go;
    const char *box; // empty for none
    const char *notice;
  };
  const Case cases[] = {
      {SpreadCreditCaller::Ticket, 1, true, "", ""},
      {SpreadCreditCaller::Ticket, -1, true, "",
       "Tarv6 (QEL) SPREAD Credit Check: Account limit.  Trade 10 of Spread @ 1.25 Debit: "},
      {SpreadCreditCaller::Ticket, -2, true, "",
       "Tarv6 (QEL) SPREAD Credit Check: Account limit.  Trade 10 of Spread @ 1.25 Debit: "},
      {SpreadCreditCaller::Ticket, 0, false,
       "Tarv6 (QEL) SPREAD Credit Check Error: Account limit.\n\nTrade 10 of Spread @ 1.25 Debit:\n",
       "Tarv6 (QEL) SPREAD Credit Check Error: Account limit.  Trade 10 of Spread @ 1.25 Debit: "},
      {SpreadCreditCaller::PriceChange, -1, true, "", "Tarv6 Credit Check: Account limit."},
      {SpreadCreditCaller::PriceChange, -11, false, "Tarv6 Credit Check Error: Account limit.",
       "Tarv6 Credit Check Error: Account limit."},
      {SpreadCreditCaller::PriceChange, 2, false, "Tarv6 Credit Check Error: Account limit.",
       "Tarv6 Credit Check Error: Account limit."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    // The sink keeps adding, so without clearing, the size checks below would count the boxes and
    // notices of earlier rows.
    m_notices.boxes.clear();
    m_notices.notices.clear();
    m_server.code = c.code;
    EXPECT_EQ(Check(Request(c.caller)), c.go);
    ASSERT_EQ(m_notices.boxes.size(), std::string(c.box).empty() ? 0u : 1u);
    if (!m_notices.boxes.empty())
      EXPECT_EQ(m_notices.boxes[0].text, c.box);
    ASSERT_EQ(m_notices.notices.size(), std::string(c.notice).empty() ? 0u : 1u);
    if (!m_notices.notices.empty()) {
      EXPECT_EQ(m_notices.notices[0].text, c.notice);
      EXPECT_EQ(m_notices.notices[0].errorLevel, 1);
      EXPECT_EQ(m_notices.notices[0].branch, "ABC");
      EXPECT_EQ(m_notices.notices[0].station, "ST9");
      EXPECT_EQ(m_notices.notices[0].customer, "A1");
    }
  }
  // The local counter is never reset in the loop, so one call in any row would show here.
  EXPECT_EQ(m_local.calls, 0) << "a connected server decides alone";
}

// The market-order check adds the bit 0x40 to whichever flags were chosen: 0x200 becomes 0x240 and
// 0x100 becomes 0x140. "-MKT" is no exact match and keeps 0x200, as does "MKT" sent to XRUZA.
TEST_F(SpreadCreditTest, FlagsAreTheAccountsOrTheDefaultAndAMarketSpreadOffADeskRouteAsksMore) {
  struct Case {
    const char *account;
    const char *price;
    const char *destination;
    uint32_t flags;
  };
  const Case cases[] = {
      {"KNOWN", "-1.25", "ISEN", 0x100}, {"A1", "-1.25", "ISEN", 0x200}, {"A1", "MKT", "ISEN", 0x240},
      {"KNOWN", "MKT", "ISEN", 0x140},   {"A1", "MKT", "XRUZA", 0x200},  {"A1", "-MKT", "ISEN", 0x200},
      {"A1", "MKT", "NYSE", 0x240}, // floor routes are not desk routes here
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.price + " " + c.destination);
    SpreadCreditRequest request = Request(SpreadCreditCaller::Ticket);
    request.account = c.account;
    request.priceText = c.price;
    request.destination = c.destination;
    // The scripted code stays 1, so each row passes and only the flags differ.
    EXPECT_TRUE(Check(request));
    EXPECT_EQ(m_server.usedFlags, c.flags);
  }
}

TEST_F(SpreadCreditTest, AServerThatThrowsOrIsMissingNeverLetsTheSpreadGoUnchecked) {
  m_server.throws = true;
  EXPECT_FALSE(Check(Request(SpreadCreditCaller::Ticket)));
  ASSERT_EQ(m_notices.boxes.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // wording after the prefix is left open.
  EXPECT_EQ(m_notices.boxes[0].text.rfind("Tarv6 (QEL) SPREAD Credit Check Error: ", 0), 0u);

  // A disconnected server or none at all: the station's own check decides.
  m_server.throws = false;
  m_server.connected = false;
  // The throwing call above was counted, so the counter goes back to zero for the later check that
  // an unconnected server is not asked.
  m_server.calls = 0;
  m_local.verdict = 3;
  // Verdict 3 refuses only with an establishing leg; with this set empty both runs below would
  // return true.
  m_local.establishing = {"IBM_CALL_19JAN18_150"};
  EXPECT_FALSE(Check(Request(SpreadCreditCaller::Ticket)));
  EXPECT_EQ(CheckSpreadCredit(m_batch, Request(SpreadCreditCaller::Ticket),
                              {.server = nullptr, .local = m_local, .notices = m_notices}),
            false);
  EXPECT_EQ(m_server.calls, 0);
  // One call comes from the disconnected server and one from the null server.
  EXPECT_EQ(m_local.calls, 2);
}

// Verdict 2 warns and lets the spread go, 3 and 4 refuse it, and 0, 1 and the unlisted 5 pass
// without a box. Where no leg establishes, 3 and 4 also pass silently.
TEST_F(SpreadCreditTest, LocalVerdictsWarnOrStopOnlyWhenALegEstablishes) {
  m_server.connected = false;
  // Only the ticket puts this in front; the re-pricing rows expect the same sentences without it.
  const std::string ticket = "QEL SPREAD Credit Check:  ";
  const std::string approaching = "You are approaching your credit limit in this account.\r\n\r\nIBM over";
  const std::string exceeded = "You have exceeded your credit limit in this account, or these trades would make you "
                               "exceed your limit.  Spread not sent.\r\n\r\nIBM over";
  const std::string unknown = "You are approaching your credit limit in this account, and we are unable to determine "
                              "the current market price of at least one leg of the spread.  Spread not sent.\r\n\r\n"
                              "IBM over";
  struct Case {
    SpreadCreditCaller caller;
    int verdict;
    bool establishing;
    bool go;
    std::string box;
  };
  const Case cases[] = {
      {SpreadCreditCaller::Ticket, 0, true, true, ""},
      {SpreadCreditCaller::Ticket, 1, true, true, ""},
      {SpreadCreditCaller::Ticket, 2, true, true, ticket + approaching},
      {SpreadCreditCaller::Ticket, 3, true, false, ticket + exceeded},
      {SpreadCreditCaller::Ticket, 4, true, false, ticket + unknown},
      {SpreadCreditCaller::Ticket, 3, false, true, ""},
      {SpreadCreditCaller::Ticket, 4, false, true, ""},
      {SpreadCreditCaller::PriceChange, 2, true, true, approaching},
      {SpreadCreditCaller::PriceChange, 3, true, false, exceeded},
      {SpreadCreditCaller::PriceChange, 4, true, false, unknown},
      {SpreadCreditCaller::PriceChange, 5, true, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.verdict);
    m_notices.boxes.clear();
    m_local.verdict = c.verdict;
    // Each row sets the legs anew, or a symbol from an earlier row would turn the "no leg
    // establishes" rows into refusals. The symbol inserted is the second leg's, so a check that
    // stopped after the first leg would fail.
    m_local.establishing.clear();
    if (c.establishing)
      m_local.establishing.insert("IBM_CALL_19JAN18_160");
    EXPECT_EQ(Check(Request(c.caller)), c.go);
    ASSERT_EQ(m_notices.boxes.size(), c.box.empty() ? 0u : 1u);
    if (!c.box.empty())
      EXPECT_EQ(m_notices.boxes[0].text, c.box);
    // Local verdicts speak through boxes alone. The notices are not cleared between rows, so one
    // sent by any row fails here.
    EXPECT_TRUE(m_notices.notices.empty());
    EXPECT_EQ(m_local.checkedAccount, "A1");
  }
}

// No leg is marked as establishing, so verdict 3 still lets the spread go, and the recorded names
// show who was asked about: the deciding group when the check named one, otherwise the request's
// account.
TEST_F(SpreadCreditTest, TheGroupThatDecidedIsAskedAboutEstablishingTrades) {
  m_server.connected = false;
  m_local.verdict = 3;
  m_local.decidingName = "GROUP - G1";
  EXPECT_TRUE(Check(Request(SpreadCreditCaller::Ticket)));
  ASSERT_FALSE(m_local.askedNames.empty());
  EXPECT_EQ(m_local.askedNames[0], "GROUP - G1");
  m_local.decidingName.clear();
  // Emptied so that the first entry below belongs to the second run.
  m_local.askedNames.clear();
  EXPECT_TRUE(Check(Request(SpreadCreditCaller::Ticket)));
  ASSERT_FALSE(m_local.askedNames.empty());
  EXPECT_EQ(m_local.askedNames[0], "A1");
}

} // namespace

} // namespace qel
