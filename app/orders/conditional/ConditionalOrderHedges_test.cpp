/*
 * Drives delta-neutral hedges through a real ConditionalOrderManager, with a fake host, send side
 * and greeks around it. Each test makes a hedge, reports fills of an option order that carries the
 * hedge's tag, and then reads the orders the fake send side recorded. The fixture's manual loop
 * must be set before the manager is made and must outlast it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/conditional/CODeltaNeutral.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "app/orders/conditional/testing/FakeConditionalOrderTrading.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

namespace {

class HedgesHost : public FakeConditionalOrderHost {
public:
  // The manager asks the host for the send side on each Add, so the fixture can plug it in after
  // the host is built.
  ConditionalOrderTrading *GetTrading() override { return trading; }
  ConditionalOrderTrading *trading = nullptr;
};

// The option order the hedge follows, as the document holds it.
struct OptionOrder {
  OptionOrder(const std::string &side, int32_t quantity, const std::string &tag, const std::string &symbol = "IBMC")
      : record(std::make_unique<OrderData>()), order(record.get()) {
    record->branch = "BR1";
    record->sequence = 7;
    record->symbol = symbol;
    record->sideWord = side;
    record->quantity = quantity;
    // The tag travels in the customer extra as a "CO" token. The manager reads it back from there
    // to find the hedge that watches this order.
    record->customerExtra = "CO-" + tag;
  }
  // Declared before the order, which is built on the raw pointer to this record.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

class ConditionalOrderHedgesTest : public ::testing::Test {
protected:
  void SetUp() override {
    plat::SetLoop(&m_loop);
    m_host.trading = &m_trading;
    m_trading.greeks = &m_greeks;
    m_trading.securities["IBM"] = &m_ibm;
    m_trading.securities["IBMC"] = &m_call;
    // Bid 49.9 and ask 50.1 put the mid at 50.0, the price the first test expects the greeks to be
    // asked for.
    m_ibm.bid = 49.9;
    m_ibm.ask = 50.1;
    m_call.multiplier = 100;
    m_manager = std::make_unique<ConditionalOrderManager>(m_host);
  }
  void TearDown() override {
    // The manager goes while the loop is still set, because its destructor destroys its window
    // through that loop.
    m_manager.reset();
    plat::SetLoop(nullptr);
  }
  // A hedge of an option order; its tag into tag.
  CODeltaNeutral *Hedge(const char *templateSide, std::string &tag) {
    NewOrderRequest request;
    request.SetSymbol("IBM");
    request.SetSideText(templateSide);
    request.SetCustomer("ACCT1");
    request.SetBranch("BR1");
    request.SetTimeInForce("DAY");
    const std::string key = m_manager->AddDeltaNeutral(request, "DEFAULT", "IBMC", &tag);
    // When nothing was made the key is empty, FindOrder gives null and so does the cast.
    return dynamic_cast<CODeltaNeutral *>(m_manager->FindOrder(key));
  }
  // One execution as the document reports it, before it applies it.
  void Fill(OptionOrder &option, int32_t quantity) {
    // The manager hears of the fill while the record still shows the old executed count; the count
    // is raised only afterwards.
    m_manager->OnExecution(&option.order, quantity, 1.0);
    option.record->executed += quantity;
  }
  std::vector<std::string> SentOrders() const {
    std::vector<std::string> out;
    for (const auto &sent : m_trading.sent)
      out.push_back(sent.request.GetSideText() + " " + std::to_string(sent.request.GetQuantity()) + " " +
                    sent.request.GetSymbol());
    return out;
  }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop{m_clock};
  PricedTestSecurity m_ibm{"IBM"};
  PricedTestSecurity m_call{"IBMC", true};
  FakeGreeksCalculator m_greeks;
  FakeConditionalOrderTrading m_trading;
  HedgesHost m_host;
  std::unique_ptr<ConditionalOrderManager> m_manager;
};

// The target is filled contracts times 100 times delta, with the sign turned for a bought option,
// and each order is the step from the shares already hedged. Bought calls: 4 x 100 x 0.55 sells
// 220, then 10 x 100 x 0.55 is 550, so 330 more are sold. In "buy then sell" the hedge stands at
// +250 and the new target is -100, so 350 are sold.
TEST_F(ConditionalOrderHedgesTest, EachFillHedgesTheDifferenceAtTheCurrentDelta) {
  const struct {
    const char *name;
    const char *optionSide;
    const char *templateSide;
    int32_t optionQuantity;
    std::vector<std::pair<int32_t, double>> fills; // quantity, delta at the fill
    std::vector<std::string> sent;
    int hedged;
    int state;
  } cases[] = {
      {"bought calls", "BUY", "SL", 10, {{4, 0.55}, {6, 0.55}}, {"SL 220 IBM", "SL 330 IBM"}, -550, kCoDone},
      {"short template", "BUY", "SSHRT", 10, {{4, 0.55}, {6, 0.55}}, {"SSHRT 220 IBM", "SSHRT 330 IBM"}, -550, kCoDone},
      {"delta moves", "BUY", "SL", 10, {{5, 0.50}, {5, 0.60}}, {"SL 250 IBM", "SL 350 IBM"}, -600, kCoDone},
      {"sold put", "SL", "BUY", 5, {{5, -0.40}}, {"SL 200 IBM"}, -200, kCoDone},
      {"bought put", "BUY", "SL", 5, {{5, -0.40}}, {"BUY 200 IBM"}, 200, kCoDone},
      // A change of one share or less is never sent; the last fill then
      // leaves the hedge active.
      {"one share", "BUY", "SL", 3, {{1, 0.01}, {1, 0.01}, {1, 0.01}}, {"SL 2 IBM"}, -2, kCoActive},
      // After a buy, sales go out as "SL" whatever the template said.
      {"buy then sell", "BUY", "SSHRT", 10, {{5, -0.5}, {5, 0.1}}, {"BUY 250 IBM", "SL 350 IBM"}, -100, kCoDone},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    m_trading.sent.clear();
    std::string tag;
    CODeltaNeutral *hedge = Hedge(c.templateSide, tag);
    ASSERT_NE(hedge, nullptr);
    EXPECT_EQ(tag, "BR1-TRD-S1-" + hedge->GetId());
    OptionOrder option(c.optionSide, c.optionQuantity, tag);
    for (const auto &[quantity, delta] : c.fills) {
      // The delta is set before the fill, since the hedge is worked out while the fill is being
      // reported.
      m_greeks.delta[&m_call] = delta;
      Fill(option, quantity);
    }
    EXPECT_EQ(SentOrders(), c.sent);
    EXPECT_EQ(hedge->GetHedgedShares(), c.hedged);
    EXPECT_EQ(hedge->GetHedgedSharesShown(), c.hedged);
    EXPECT_EQ(hedge->GetState(nullptr), c.state);
    // Ends a hedge that is still active, as in "one share", before the next case starts; false
    // skips the question to the trader.
    hedge->CancelOrder(false);
  }
  EXPECT_EQ(m_greeks.prices.front(), 50.0) << "priced at the underlying's mid";
  for (auto &sent : m_trading.sent)
    EXPECT_EQ(sent.request.GetPriceText(), "MKT");
}

TEST_F(ConditionalOrderHedgesTest, NoGreeksWaitsForTheNextFillAndAnotherSymbolIsRefused) {
  std::string tag;
  CODeltaNeutral *hedge = Hedge("SL", tag);
  OptionOrder option("BUY", 10, tag);
  m_greeks.delta[&m_call] = 0.5;
  m_greeks.failing = true;
  // The 4 contracts are counted although no delta can be had, so the later fill of 2 hedges 6 x
  // 100 x 0.5 = 300 shares.
  Fill(option, 4);
  EXPECT_TRUE(m_trading.sent.empty());
  OptionOrder other("BUY", 10, tag, "MSFTC");
  m_greeks.failing = false;
  m_manager->OnExecution(&other.order, 5, 1.0);
  EXPECT_TRUE(m_trading.sent.empty()) << "another symbol under the same tag";
  Fill(option, 2);
  EXPECT_EQ(SentOrders(), (std::vector<std::string>{"SL 300 IBM"})) << "both fills, at once";
  EXPECT_EQ(hedge->GetOptionFilled(), 6);
  // The target covers the whole option order, 10 x 100 x 0.5 = 500 shares sold, not just the 6
  // contracts filled.
  EXPECT_EQ(hedge->GetTargetHedge(), -500);
  EXPECT_EQ(hedge->GetState(nullptr), kCoActive);
}

TEST_F(ConditionalOrderHedgesTest, AFailedHedgeStopsHedgingAndTellsTheTraderAfterwards) {
  std::string tag;
  CODeltaNeutral *hedge = Hedge("SL", tag);
  OptionOrder option("BUY", 10, tag);
  m_greeks.delta[&m_call] = 0.5;
  m_trading.sendSucceeds = false;
  Fill(option, 4);
  std::string text;
  EXPECT_EQ(hedge->GetState(&text), kCoFailed);
  EXPECT_EQ(text, "Failed to send order");
  EXPECT_EQ(hedge->GetHedgedShares(), 0) << "the failed attempt is not counted";
  ASSERT_EQ(m_trading.boxes.size(), 1u);
  EXPECT_NE(m_trading.boxes[0].find("SL 200 IBM"), std::string::npos) << m_trading.boxes[0];
  m_trading.sendSucceeds = true;
  Fill(option, 6);
  // The one entry is the failed attempt, which the fake records too.
  EXPECT_EQ(m_trading.sent.size(), 1u) << "no later execution is hedged";
  // A failed order counts as live: only the cancelled and done states do not.
  EXPECT_TRUE(m_manager->HasLiveOrders());
}

TEST_F(ConditionalOrderHedgesTest, TheEchoCarriesTheTagAndNothingIsMadeWithTheGateClosed) {
  std::string tag;
  CODeltaNeutral *hedge = Hedge("SL", tag);
  ASSERT_NE(hedge, nullptr);
  ASSERT_EQ(m_host.sent.size(), 1u);
  // The first id of the day is GAAA. It appears alone as Grp and as the end of the CO tag.
  EXPECT_EQ(m_host.sent[0].text, "<Conditional Acct=\"ACCT1\" Br=\"BR1\" CO=\"BR1-TRD-S1-GAAA\" Grp=\"GAAA\" "
                                 "OptSym=\"IBMC\" Quant=\"0\" Route=\"DEFAULT\" Sta=\"S1\" Sym=\"IBM\" TIF=\"DAY\" "
                                 "Tr=\"TRD\" Ty=\"DeltaNeutral\" />");
  m_trading.answerYes = false;
  EXPECT_FALSE(hedge->CancelOrder(true));
  EXPECT_EQ(m_trading.questions.back(), "Are you sure you want to cancel this delta neutral hedge?");

  m_host.gateOpen = false;
  // The old text shows that AddDeltaNeutral clears the tag even when it makes nothing.
  std::string none = "old";
  EXPECT_EQ(Hedge("SL", none), nullptr);
  EXPECT_EQ(none, "");
}

} // namespace

} // namespace qel
