/*
 * Sends a two-leg spread through SendImportedSpread with fake ports and checks the result together
 * with what reached the fakes. ImportedSpread builds the spread for a given route, and the
 * fixture's Send binds the fakes into the ports. The first two tests pin the two message shapes, a
 * header followed by its legs or one element holding them. The last runs refusals and failures on
 * one shared fixture, so it resets the fakes before each case.
 */
#include "app/trading/windows/ImportSpreadSend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/orders/transmission/SpreadMessage.h"
#include "app/trading/spreads/testing/FakeSpreadImportViews.h"
#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

SpreadData ImportedSpread(const std::string &route) {
  SpreadData spread{.multiplier = 2,
                    .price = "-1.25",
                    .customer = "ACC1",
                    .route = route,
                    .branch = "BR1",
                    .timeInForce = "DAY",
                    .allOrNone = false,
                    .customerExtra = ""};
  SpreadLegData buy;
  buy.Parse("IBM_CALL_19JAN18_150_OPEN");
  buy.side = "BUY";
  buy.quantity = 1;
  SpreadLegData sell;
  sell.Parse("IBM_CALL_19JAN18_160_CLOSE");
  sell.side = "SL";
  sell.quantity = 1;
  spread.legs = {buy, sell};
  return spread;
}

class ImportSpreadSendTest : public ::testing::Test {
protected:
  ImportSpreadSendTest() {
    // These keys lack the _OPEN and _CLOSE endings of the legs parsed above.
    underlyings.underlyings = {{"IBM_CALL_19JAN18_150", "IBM"}, {"IBM_CALL_19JAN18_160", "IBM"}};
    checks.destinations["ARCA"] = "ARCAOPT";
  }
  ImportSendResult Send(const SpreadData &spread) {
    ImportSendPorts ports{.station = station,
                          .checks = checks,
                          .ids = ids,
                          .sends = sends,
                          .quotes = quotes,
                          .engine = engine,
                          .underlyings = &underlyings};
    return SendImportedSpread(spread, false, ports);
  }

  testkit::StationEnv env;
  FakeSpreadTicketStation station;
  FakeSpreadTicketChecks checks;
  FakeSpreadIds ids;
  FakeSpreadTicketSends sends;
  FakeSpreadQuotes quotes;
  FakeSpreadCreditEngine engine;
  FakeSpreadUnderlyings underlyings;
};

TEST_F(ImportSpreadSendTest, AnOrdinaryRouteGetsTheHeaderThenEachLegInOrder) {
  const ImportSendResult result = Send(ImportedSpread("ARCA"));
  EXPECT_EQ(result.kind, ImportSendResult::kSent) << result.error;
  // One header and two legs make three: the fake counts a leg here as well as in its list of legs.
  ASSERT_EQ(sends.sent.size(), 3u);
  EXPECT_EQ(sends.sent[0].destination, "ARCAOPT");
  const std::string &header = sends.sent[0].text;
  for (const char *part : {"Qty=\"2\"", "Prc=\"-1.25\"", "Brn=\"BR1\"", "Cus=\"ACC1\"", "Trd=\"TR1\"", "Sta=\"ST9\"",
                           "Grp=\"BAAA\"", "Tif=\"DAY\"", "Cnt=\"2\"", "Sym=\"IBM\""})
    EXPECT_NE(header.find(part), std::string::npos) << part << " in " << header;
  ASSERT_EQ(sends.legs.size(), 2u);
  EXPECT_EQ(sends.legs[0].side, "BUY");
  // Leg quantity 1 times the spread's multiplier 2.
  EXPECT_EQ(sends.legs[0].quantity, 2);
  EXPECT_EQ(sends.legs[1].side, "SL");
  EXPECT_EQ(sends.legs[0].destination, "ARCAOPT");
}

TEST_F(ImportSpreadSendTest, ASpreadRouteGetsOneElementHoldingTheLegs) {
  const ImportSendResult result = Send(ImportedSpread("ISEN"));
  EXPECT_EQ(result.kind, ImportSendResult::kSent) << result.error;
  ASSERT_EQ(sends.sent.size(), 1u);
  EXPECT_TRUE(sends.legs.empty());
  const std::string &element = sends.sent[0].text;
  // A search from position 0 backwards can match only at the start, so this tests how the element
  // begins.
  EXPECT_EQ(element.rfind("<Spread", 0), 0u) << element;
  EXPECT_NE(element.find("<Legs>"), std::string::npos) << element;
}

// Every refusal before anything left sends nothing; a failure midway says
// so, and what went stays out.
TEST_F(ImportSpreadSendTest, RefusalsAndFailures) {
  // legsAccepted is how many legs the fake takes before it refuses one; idsTaken is how many
  // spread ids the case is expected to use up.
  struct Case {
    const char *name;
    std::string route;
    std::string customer;
    int32_t multiplier;
    bool idsLeft;
    bool routerUp;
    int legsAccepted;
    ImportSendResult::Kind kind;
    std::string error;
    size_t sent;
    size_t idsTaken;
  };
  // Apart from the first, these cases use up an id although the send fails: the id is drawn before
  // a bad field, an oversized leg or a router that is down ends the send.
  const Case cases[] = {
      {"no id left", "ARCA", "ACC1", 2, false, true, 100, ImportSendResult::kNoSpreadId, "", 0, 0},
      {"an account that would break the element", "ARCA", "AC\"C1", 2, true, true, 100, ImportSendResult::kFailed,
       SpreadFieldRefusal("Customer"), 0, 1},
      {"a leg quantity past what an order carries", "ARCA", "ACC1", 2'000'000'000, true, true, 100,
       ImportSendResult::kFailed, kImportLegError, 0, 1},
      {"the router down", "ARCA", "ACC1", 2, true, false, 100, ImportSendResult::kFailed, kImportNotHookedUp, 0, 1},
      {"the router down on a spread route", "ISEN", "ACC1", 2, true, false, 100, ImportSendResult::kFailed,
       kImportNotHookedUp, 0, 1},
      {"the second leg refused", "ARCA", "ACC1", 2, true, true, 1, ImportSendResult::kFailed, kImportLegError, 2, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through the whole loop, so messages left from one case would be counted in
    // the next.
    sends.sent.clear();
    sends.legs.clear();
    sends.routerUp = c.routerUp;
    sends.legsAccepted = c.legsAccepted;
    ids.ids = c.idsLeft ? std::deque<std::string>{"BAAA", "BAAB"} : std::deque<std::string>{};
    SpreadData spread = ImportedSpread(c.route);
    spread.customer = c.customer;
    spread.multiplier = c.multiplier;
    // In the oversized case the first leg is 1 x 2,000,000,000, which still fits below
    // 2,147,483,647, and only this second one does not. Nothing sent there shows that the last leg
    // is checked before the header leaves.
    spread.legs[1].quantity = 2; // 2 x 2,000,000,000 does not fit an order's quantity
    const ImportSendResult result = Send(spread);
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.error, c.error);
    // With the second leg refused this is 2: the header and the first leg have already gone out.
    EXPECT_EQ(sends.sent.size(), c.sent);
    // Two ids less the one taken leave one; the case without ids starts and ends with none.
    EXPECT_EQ(ids.ids.size(), c.idsLeft ? 2 - c.idsTaken : 0u);
  }
}

} // namespace
} // namespace qel
