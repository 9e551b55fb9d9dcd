/*
 * Drives SendImportedSpread with a fake behind each port and then reads what reached the fakes.
 * The fixture holds one spread that can be sent; a test changes one thing about it or about a fake
 * and sends it. Covered are the two message shapes, the failure outcomes with the number of
 * messages that had left by then, and the self-locate item of a short stock leg. The fakes collect
 * what they are sent, so a test that sends more than once resets them in between.
 */
#include "app/trading/spreads/ImportedSpreadSend.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/spreads/testing/FakeSpreadImportViews.h"
#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {

namespace {

// The symbol text holds neither side nor quantity, so both are set after Parse.
SpreadLegData ImportLeg(const std::string &text, const std::string &side, int32_t quantity) {
  SpreadLegData leg;
  leg.Parse(text);
  leg.side = side;
  leg.quantity = quantity;
  return leg;
}

// The cases change the fixture's fakes, so its members are open to them.
class ImportedSpreadSendTest : public ::testing::Test {
public:
  ImportedSpreadSendTest() {
    // Keyed without the open/close word, the form GetOptionKey gives.
    m_underlyings.underlyings = {{"IBM_CALL_19JAN18_150", "IBM"}, {"IBM_CALL_19JAN18_160", "IBM"}};
    m_spread.multiplier = 3;
    m_spread.price = "-1.25";
    m_spread.customer = "C1";
    m_spread.route = "DEFAULT";
    m_spread.branch = "ABC";
    m_spread.timeInForce = "DAY";
    m_spread.customerExtra = "OT-5";
    // Ratios 1 and 2 with multiplier 3 give leg quantities 3 and 6, so a leg sent with its bare
    // ratio would show.
    m_spread.legs = {ImportLeg("IBM_CALL_19JAN18_150_OPEN", "BUY", 1),
                     ImportLeg("IBM_CALL_19JAN18_160_CLOSE", "SL", 2)};
  }
  ImportedSpreadSend Send(bool located = false) { return SendImportedSpread(m_spread, located, m_ports); }

  plat::ScriptedPromptService m_prompts;
  // Declared after the prompt service it is built from, since members are constructed in
  // declaration order.
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  FakeSpreadTicketStation m_station;
  FakeSpreadTicketChecks m_checks;
  FakeSpreadCreditEngine m_engine;
  FakeSpreadQuotes m_quotes;
  FakeSpreadTicketSends m_sends;
  FakeSpreadIds m_ids;
  FakeSpreadUnderlyings m_underlyings;
  // Holds references to the fakes, so assigning a fresh value to a fake, as in m_sends = {},
  // changes what the ports see without rebuilding them.
  ImportedSpreadPorts m_ports{.station = m_station,
                              .checks = m_checks,
                              .engine = m_engine,
                              .quotes = m_quotes,
                              .sends = m_sends,
                              .ids = m_ids,
                              .underlyings = &m_underlyings};
  SpreadData m_spread;
};

TEST_F(ImportedSpreadSendTest, AnOrdinaryRouteGetsThePlainHeaderThenEachLeg) {
  const ImportedSpreadSend sent = Send();
  EXPECT_EQ(sent.outcome, ImportedSpreadOutcome::Sent);
  EXPECT_EQ(sent.spreadId, "BAAA");
  // One header and two leg orders; the legs are recorded a second time in their own list.
  ASSERT_EQ(m_sends.sent.size(), 3u);
  EXPECT_EQ(m_sends.sent[0].destination, "XISP");
  // Qty is the multiplier 3, Cnt the two legs and Grp the spread id, which the leg instruction
  // below repeats as G-BAAA.
  EXPECT_EQ(m_sends.sent[0].text, "<Spread MTy=\"N\" Qty=\"3\" Prc=\"-1.25\" Brn=\"ABC\" Cus=\"C1\" Trd=\"TR1\" "
                                  "Sta=\"ST9\" Grp=\"BAAA\" Aon=\"N\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x");
  ASSERT_EQ(m_sends.legs.size(), 2u);
  EXPECT_EQ(m_sends.legs[0].side, "BUY");
  EXPECT_EQ(m_sends.legs[0].quantity, 3);
  EXPECT_EQ(m_sends.legs[0].symbol, "IBM_CALL_19JAN18_150");
  EXPECT_EQ(m_sends.legs[1].side, "SL");
  // Ratio 2 times multiplier 3.
  EXPECT_EQ(m_sends.legs[1].quantity, 6);
  EXPECT_EQ(m_sends.legs[1].instruction, "G-BAAA Z-M S-ST9 OT-5");
}

TEST_F(ImportedSpreadSendTest, ASpreadRouteGetsOneElement) {
  // A destination that counts as a spread route, so the legs go inside the header's message.
  m_spread.route = "ISEN";
  EXPECT_EQ(Send().outcome, ImportedSpreadOutcome::Sent);
  ASSERT_EQ(m_sends.sent.size(), 1u);
  const auto element = dov::XmlElement::Parse(m_sends.sent[0].text);
  ASSERT_TRUE(element);
  ASSERT_TRUE(element->FindNthChild("Legs", 0));
  EXPECT_EQ(element->FindNthChild("Legs", 0)->CountChildren("DOVFIX"), 2u);
  // The legs must not go a second time as orders of their own.
  EXPECT_TRUE(m_sends.legs.empty());
}

TEST_F(ImportedSpreadSendTest, EveryFailureIsReportedAndWhatCannotBeBuiltSendsNothing) {
  using Change = std::function<void(ImportedSpreadSendTest &)>;
  struct Case {
    const char *what;
    Change change;
    ImportedSpreadOutcome outcome;
    const char *error;
    // Messages the fake recorded, header included: when the second leg is refused, the header and
    // the first leg make 2.
    size_t sent;
  };
  const Case cases[] = {
      {"ids used up", [](auto &t) { t.m_ids.ids.clear(); }, ImportedSpreadOutcome::NoSpreadId, "", 0},
      {"a price that breaks the message", [](auto &t) { t.m_spread.price = "1\"2"; }, ImportedSpreadOutcome::NotBuilt,
       "Invalid character in Price.  Spread NOT SENT.", 0},
      {"no customer record", [](auto &t) { t.m_checks.noRecord = true; }, ImportedSpreadOutcome::NotBuilt,
       "Error sending Leg Order.", 0},
      {"a leg without quantity", [](auto &t) { t.m_spread.legs[1].quantity = 0; }, ImportedSpreadOutcome::NotBuilt,
       "Error sending Leg Order.", 0},
      {"router down", [](auto &t) { t.m_sends.routerUp = false; }, ImportedSpreadOutcome::NotSent,
       "You are not hooked up to the server.  Error sending Spread Order.", 0},
      {"spread route down", [](auto &t) { t.m_spread.route = "ISEN", t.m_sends.routerUp = false; },
       ImportedSpreadOutcome::NotSent, "You are not hooked up to the server.  Error sending Spread Order.", 0},
      {"second leg refused", [](auto &t) { t.m_sends.legsAccepted = 1; }, ImportedSpreadOutcome::PartlySent,
       "Error sending Leg Order.", 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // A change may edit the shared spread, so it is saved here and put back at the end of the
    // round. Fresh fakes likewise undo a router that was down, a leg limit or an emptied id list.
    const SpreadData saved = m_spread;
    m_sends = {};
    m_ids = {};
    m_checks.noRecord = false;
    c.change(*this);
    const ImportedSpreadSend sent = Send();
    EXPECT_EQ(sent.outcome, c.outcome);
    EXPECT_EQ(sent.error, c.error);
    EXPECT_EQ(m_sends.sent.size(), c.sent);
    m_spread = saved;
  }
}

TEST_F(ImportedSpreadSendTest, AShortStockLegSelfLocatesOnlyForACustomerThatMay) {
  m_spread.legs[1] = ImportLeg("IBM", "SSHRT", 100);
  // The item needs both the "Located" box and a customer allowed to self-locate: the first run has
  // both, and each of the other two lacks one.
  m_checks.customers["C1"] = {.selfLocate = true};
  ASSERT_EQ(Send(true).outcome, ImportedSpreadOutcome::Sent);
  EXPECT_NE(m_sends.legs[1].instruction.find("A-SELFLOC"), std::string::npos);
  // Without this, index 1 would still be the leg of the run before.
  m_sends = {};
  ASSERT_EQ(Send(false).outcome, ImportedSpreadOutcome::Sent);
  EXPECT_EQ(m_sends.legs[1].instruction.find("A-SELFLOC"), std::string::npos);
  m_sends = {};
  m_checks.customers["C1"] = {.selfLocate = false};
  ASSERT_EQ(Send(true).outcome, ImportedSpreadOutcome::Sent);
  EXPECT_EQ(m_sends.legs[1].instruction.find("A-SELFLOC"), std::string::npos);
}

} // namespace

} // namespace qel
