/*
 * Runs a pair through its whole life against fake services and checks what the user sees, what is
 * cancelled or sent, and which figures remain. A ready-made pair in a fake host is the common
 * start; the tests change one setting at a time and compare the recorded boxes, notices, cancels
 * and send requests exactly. Answers to questions are queued in the host before the call that asks
 * them. Table-driven tests whose cases would disturb each other build a new pair for each case,
 * while the others share the fixture's pair.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/foundation/LetterCodes.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// The kind of box used for both the leg-up question and the realignment question. The pre-market
// question differs, so its test spells the flags out.
constexpr uint32_t kQuestion = plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal;
constexpr uint32_t kErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

// Boxes are compared as a whole, so the title has to match the one the life cycle passes, as well
// as the text and the kind.
FakePairHost::Box Box(const std::string &text, uint32_t kind = plat::kMbOk) { return {text, "QEL", kind}; }

struct ReadyPair {
  // IBM bought 1,000 a wave against MSFT sold at 50 percent of it, in the
  // money at a spread of 100 - 50.10 >= 2; both customers known. Idle: the
  // tests look at the life cycle, not at the waves.
  ReadyPair() {
    // The key joins branch, station and id, and the tests expect it wherever the collection or a
    // security request names the pair.
    pair.m_branch = "B12";
    pair.m_stationID = "STA1";
    pair.m_arbID = "AAAB";
    pair.m_key = "B12_STA1_AAAB";
    pair.m_description = "IBM/MSFT";
    pair.m_customer1 = "ACC1";
    pair.m_customer2 = "ACC2";
    // With codes and firms filled in, CheckActivation never consults the customer records; tests
    // of that path clear one of them first.
    pair.m_accountIdCode1 = 'A';
    pair.m_accountIdCode2 = 'A';
    pair.m_firm1 = "DOV";
    pair.m_firm2 = "DOV";
    pair.m_route1 = "NSDQ";
    pair.m_route2 = "NYSE";
    pair.m_minusDividedBy = 1;
    pair.m_comparison = 4;
    pair.m_requiredSpread = 2;
    pair.m_bidAskLastSymbol1 = 1;
    pair.m_bidAskLastSymbol2 = 2;
    pair.m_sellFirstBuyFirstOrTogether = 2;
    // The sides are character codes held in an integer. Type 4 makes MSFT the percent leg at 50
    // percent of IBM, and both price types lie within the accepted range of 1 to 6.
    SetLeg(pair.m_item1, "IBM", '1', 3, 1000, 4);
    SetLeg(pair.m_item2, "MSFT", '2', 4, 50, 5);
    // The securities must exist in the host before RefreshLegSecurities looks them up, so that the
    // legs are bound to these very objects. Tests can then change a quote through ibm or msft and
    // the pair sees it.
    ibm = &Quote("IBM", 100, 100.10);
    msft = &Quote("MSFT", 50, 50.10);
    pair.RefreshLegSecurities();
  }

  static void SetLeg(ArbItem &leg, const std::string &symbol, int32_t side, int32_t quantityType, double amount,
                     int32_t priceType) {
    leg.SetSymbol(symbol);
    leg.m_side = side;
    leg.m_quantityType = quantityType;
    leg.m_quantityAmount = amount;
    leg.m_priceType = priceType;
  }
  // The last price is the midpoint, 100.05 for IBM and 50.05 for MSFT, so it can be told apart
  // from the bid and ask in the send requests. The sizes are nonzero because activation refuses a
  // leg with none on either side.
  FakePairSecurity &Quote(const std::string &symbol, double bid, double ask, int kind = kKindStock) {
    FakePairSecurity &security = host.AddSecurity(symbol, kind);
    security.bid = bid;
    security.ask = ask;
    security.last = (bid + ask) / 2;
    security.bidSize = 5;
    security.askSize = 5;
    return security;
  }
  static FakePairOrder Working(const std::string &key, int32_t quantity) {
    FakePairOrder order;
    order.securityKey = key;
    order.quantity = quantity;
    return order;
  }
  std::vector<std::string> NoticeTexts() const {
    std::vector<std::string> texts;
    for (const NoticeArgs &notice : host.notices)
      texts.push_back(notice.text);
    return texts;
  }

  // The order of these members matters: the owner is built on the host and the pair on the owner,
  // and they are destroyed in reverse, so the pair never outlives what it refers to.
  FakePairHost host;
  FakeArbOwner owner{host};
  Arb pair{&owner};
  FakePairSecurity *ibm = nullptr;
  FakePairSecurity *msft = nullptr;
  // An order without any settings, for the case where merely holding one must block activation.
  FakePairOrder held;
};

// Deriving from ReadyPair gives each test a newly built pair and lets it use the members directly.
// Cases that need their own pair create a local ReadyPair named t beside it.
class ArbLifeCycleTest : public ::testing::Test, public ReadyPair {};

// ---------------------------------------------------------------- securities

TEST_F(ArbLifeCycleTest, LegsAreBoundToTheSecurityOfTheirSymbolOnce) {
  EXPECT_EQ(pair.m_item1.m_security, ibm);
  EXPECT_EQ(pair.m_item2.m_security, msft);
  EXPECT_EQ(host.securityAsks.back(), (FakePairHost::SecurityAsk{"MSFT", "B12_STA1_AAAB", 0}));

  // The fixture has already bound both legs, so a second refresh with unchanged symbols must not
  // ask again.
  const size_t asks = host.securityAsks.size();
  pair.RefreshLegSecurities();
  EXPECT_EQ(host.securityAsks.size(), asks);

  // A changed symbol makes the bound security stale, and only that leg is looked up again.
  pair.m_item2.SetSymbol("IBM_CALL_19JAN18_150");
  pair.RefreshLegSecurities();
  EXPECT_EQ(host.securityAsks.back(), (FakePairHost::SecurityAsk{"IBM_CALL_19JAN18_150", "B12_STA1_AAAB", 0}));
  EXPECT_EQ(pair.m_item2.m_security->GetSymbol(), "IBM_CALL_19JAN18_150");
}

// ---------------------------------------------------------------- checks

TEST_F(ArbLifeCycleTest, ActivationChecksStopAtTheFirstMissingSetting) {
  struct Case {
    const char *name;
    std::function<void(Arb &)> change;
    std::string refusal; // empty: the pair passes
  };
  const std::vector<Case> cases = {
      {"complete", [](Arb &) {}, ""},
      {"no first symbol", [](Arb &p) { p.m_item1.SetSymbol(""); }, "Missing Symbol1."},
      {"no second symbol", [](Arb &p) { p.m_item2.SetSymbol(""); }, "Missing Symbol2."},
      {"second leg ignored without quantity",
       [](Arb &p) {
         p.m_item2.SetSymbol("");
         p.m_minusDividedBy = 5;
         p.m_item2.m_quantityAmount = 0;
         p.m_item2.m_side = 0;
         p.m_item2.m_priceType = 0;
       },
       ""},
      {"second leg ignored with a quantity",
       [](Arb &p) {
         p.m_item2.SetSymbol("");
         p.m_minusDividedBy = 5;
       },
       "Missing Symbol2."},
      {"same symbols", [](Arb &p) { p.m_item2.SetSymbol("IBM"); }, "Symbol 1 and Symbol 2 are the same."},
      {"no first side", [](Arb &p) { p.m_item1.m_side = 0; }, "You need to select Buy/Sell for Symbol 1"},
      // Checked before the first wave too: the first hedge order would go
      // out without a side or a limit.
      {"no second side", [](Arb &p) { p.m_item2.m_side = 0; }, "You need to select Buy/Sell for Symbol 2"},
      {"no second side, second leg at zero percent",
       [](Arb &p) {
         p.m_item2.m_side = 0;
         p.m_item2.m_quantityAmount = 0;
       },
       ""},
      {"no first limit", [](Arb &p) { p.m_item1.m_priceType = 0; }, "You must select a limit for Symbol 1"},
      {"first limit past the list", [](Arb &p) { p.m_item1.m_priceType = 7; }, "You must select a limit for Symbol 1"},
      {"no second limit", [](Arb &p) { p.m_item2.m_priceType = 0; }, "You must select a limit for Symbol 2"},
      {"no first firm, no customer record", [](Arb &p) { p.m_firm1.clear(); }, "Missing Agent or Firm for Customer1."},
      {"no second code, no customer record", [](Arb &p) { p.m_accountIdCode2 = 0; },
       "Missing Agent or Firm for Customer2."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Every case works on its own copy, so a change cannot leak into the next one. Codes and firms
    // are set explicitly, which keeps the customer checks from refusing first whatever the copy
    // carries over.
    Arb copy(&owner, pair);
    copy.m_accountIdCode1 = pair.m_accountIdCode1;
    copy.m_accountIdCode2 = pair.m_accountIdCode2;
    copy.m_firm1 = pair.m_firm1;
    copy.m_firm2 = pair.m_firm2;
    c.change(copy);
    host.boxes.clear();
    EXPECT_EQ(copy.CheckActivation(), c.refusal.empty());
    if (c.refusal.empty())
      EXPECT_TRUE(host.boxes.empty());
    else
      EXPECT_EQ(host.boxes, std::vector<FakePairHost::Box>{Box(c.refusal)});
  }
}

// One missing value makes the record replace both: customer 1 has code 'A' but no firm, and ends
// with 'B' and "XYZ". Customer 2 is complete at that point, so its record without a firm does no
// harm until its code is cleared.
TEST_F(ArbLifeCycleTest, AgentAndFirmComeFromTheCustomerRecord) {
  host.customers["ACC1"] = {.account = "ACC1", .firm = "XYZ", .accountIdCode = 'B'};
  host.customers["ACC2"] = {.account = "ACC2", .firm = "", .accountIdCode = 'C'};
  pair.m_firm1.clear();
  EXPECT_TRUE(pair.CheckActivation());
  EXPECT_EQ(pair.m_accountIdCode1, 'B');
  EXPECT_EQ(pair.m_firm1, "XYZ");

  // A record without a firm leaves it missing.
  pair.m_accountIdCode2 = 0;
  EXPECT_FALSE(pair.CheckActivation());
  EXPECT_EQ(host.boxes.back(), Box("Missing Agent or Firm for Customer2."));
}

// ---------------------------------------------------------------- activation

TEST_F(ArbLifeCycleTest, ActivationWorksOutTheHedgeTotalAndStartsWatching) {
  ASSERT_TRUE(pair.ActivateArb(1000));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(pair.m_totalSharesSymbol1, 1000);
  EXPECT_EQ(pair.m_totalSharesSymbol2, 500);
  EXPECT_EQ(pair.m_active, 1);
  EXPECT_EQ(pair.m_paused, 0);
  EXPECT_EQ(pair.m_status, kArbBeingMonitored);
  EXPECT_EQ(owner.advised, std::vector<std::string>{"B12_STA1_AAAB"});
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text,
            "Arb::ActivateArb() B12_STA1_AAAB.  Send total of 1000 shares of IBM, and 500 shares of MSFT.");
  EXPECT_EQ(host.notices[0].errorLevel, 1);
  EXPECT_EQ(host.notices[0].branch, "B12");
  EXPECT_EQ(host.notices[0].station, "STA1");
}

// The amount is 50 percent throughout, so only the kinds of the legs change the result. A put
// hedge turns 500 shares into 5 contracts, and a call driver turns 1000 contracts into 50000 hedge
// shares.
TEST_F(ArbLifeCycleTest, HedgeTotalsCountContractsAsHundredShares) {
  struct Case {
    const char *driver;
    const char *hedge;
    int32_t total;
    int32_t hedgeTotal;
  };
  const std::vector<Case> cases = {
      {"IBM", "MSFT", 1000, 500},
      {"IBM", "MSFT_PUT_19JAN18_50", 1000, 5},
      {"IBM_CALL_19JAN18_150", "MSFT", 1000, 50000},
      {"IBM", "MSFT", 999, 500}, // 499.5 rounds up
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hedge);
    // A pair that is active once would carry its state into the next case, so each activation runs
    // on a new copy with an id of its own.
    Arb fresh(&owner, pair);
    fresh.m_arbID = "AAAC";
    fresh.m_key = "B12_STA1_AAAC";
    fresh.m_item1.SetSymbol(c.driver);
    fresh.m_item2.SetSymbol(c.hedge);
    // Both symbols are quoted before the legs are bound again, since a leg bound to a security
    // without prices would be refused before its total is worked out.
    Quote(c.driver, 100, 100.10);
    Quote(c.hedge, 50, 50.10);
    fresh.RefreshLegSecurities();
    ASSERT_TRUE(fresh.ActivateArb(c.total));
    EXPECT_EQ(fresh.m_totalSharesSymbol1, c.total);
    EXPECT_EQ(fresh.m_totalSharesSymbol2, c.hedgeTotal);
  }
}

// Whatever the reason for refusing, the pair must stay idle: not active, not paused, no total,
// nothing advised and no notice. Orders already held and a total of 0 are refused without a box.
// An amount of 1e12 percent of 1000 gives 1e13, which no 32-bit quantity can hold.
TEST_F(ArbLifeCycleTest, ActivationRefusalsChangeNothingElse) {
  struct Case {
    const char *name;
    std::function<void(ReadyPair &)> change;
    std::vector<FakePairHost::Box> boxes;
    int32_t total = 1000;
  };
  const std::vector<Case> cases = {
      {"not fully defined", [](ReadyPair &t) { t.pair.m_comparison = 0; }, {Box("Arb IBM/MSFT not fully defined.")}},
      {"no quote", [](ReadyPair &t) { t.ibm->bid = 0; }, {Box("Arb IBM/MSFT quote not available.")}},
      {"no currency quote",
       [](ReadyPair &t) {
         t.pair.m_item1.m_autoFx = 1;
         t.pair.m_fxTypeSymbol1 = 1;
       },
       {Box("Arb IBM/MSFT FX quote not available.")}},
      {"legs already hold orders", [](ReadyPair &t) { t.pair.m_item2.m_orders.push_back(&t.held); }, {}},
      {"no total", [](ReadyPair &) {}, {}, 0},
      {"hedge total past the quantity range",
       [](ReadyPair &t) { t.pair.m_item2.m_quantityAmount = 1e12; },
       {Box("Arb IBM/MSFT not fully defined.")}},
      {"a setting missing",
       [](ReadyPair &t) { t.pair.m_item1.m_side = 0; },
       {Box("You need to select Buy/Sell for Symbol 1")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The changes reach into quotes as well as the pair, so a whole new host is built for each
    // case.
    ReadyPair t;
    c.change(t);
    EXPECT_FALSE(t.pair.ActivateArb(c.total));
    EXPECT_EQ(t.host.boxes, c.boxes);
    EXPECT_EQ(t.pair.m_active, 0);
    EXPECT_EQ(t.pair.m_paused, 0);
    EXPECT_EQ(t.pair.m_totalSharesSymbol1, 0);
    EXPECT_TRUE(t.owner.advised.empty());
    EXPECT_TRUE(t.host.notices.empty());
  }
}

// This is the one refusal that changes the pair: it stays monitored but is paused, and the pause
// sends its own notice. The second half gives a currency leg the same zero sizes and expects
// activation to go through, which also shows that a paused pair can be activated.
TEST_F(ArbLifeCycleTest, ZeroQuoteSizesPauseThePairButNotForACurrencyPair) {
  msft->bidSize = 0;
  msft->askSize = 0;
  EXPECT_FALSE(pair.ActivateArb(1000));
  EXPECT_EQ(host.boxes, std::vector<FakePairHost::Box>{Box("Arb bid and ask size are zero for MSFT.")});
  EXPECT_EQ(pair.m_status, kArbBeingMonitored);
  EXPECT_EQ(pair.m_paused, 1);
  EXPECT_EQ(pair.m_active, 0);
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Arb::PauseArb(IBM/MSFT) Pause for ID AAAB"});

  FakePairSecurity &euro = Quote("EUR/USD", 1.08, 1.09, kKindCurrency);
  euro.bidSize = 0;
  euro.askSize = 0;
  pair.m_item2.SetSymbol("EUR/USD");
  pair.RefreshLegSecurities();
  EXPECT_TRUE(pair.ActivateArb(1000));
}

TEST_F(ArbLifeCycleTest, APairWithoutAnIdIsNotActivated) {
  std::string id = "AAAA";
  // Walks the letter codes from AAAA until they wrap round to AAAA again, marking each one as
  // used, so that no id is left to hand out.
  do {
    owner.idsInUse.insert(id);
    id = NextLetterCode(id);
  } while (id != "AAAA");
  // The pair's own id is cleared because activation asks for a new one only when there is none.
  pair.m_arbID.clear();
  pair.m_key.clear();
  EXPECT_FALSE(pair.ActivateArb(1000));
  EXPECT_EQ(host.boxes, std::vector<FakePairHost::Box>{Box("No pair id available")});
  EXPECT_EQ(pair.m_active, 0);
  EXPECT_TRUE(owner.advised.empty());
}

TEST_F(ArbLifeCycleTest, APairAcrossTwoOtherCurrenciesIsNotSent) {
  // Base currency euro, IBM traded in pounds: the spread has rates to show,
  // but no hedge trades pounds into euros.
  host.sharedText = "EUR";
  host.conversionRates[{"USD", "EUR"}] = 0.92;
  ibm->currency = "GBP";
  for (const char *tier : {"GBP/USD_Tarv5_TT+3", "GBP/USD_Tarv6_TT+3", "GBP/USD_Tarv7_TT+3"})
    Quote(tier, 1.25, 1.26, kKindCurrency);
  pair.m_fxTypeSymbol1 = 1;
  msft->currency = "EUR";

  EXPECT_FALSE(pair.ActivateArb(1000));
  // The box text is the same as for an undefined spread, so the status is what tells the two
  // apart: monitored means the spread was worked out and the refusal came from the currencies.
  EXPECT_EQ(pair.m_status, kArbBeingMonitored); // the figures are defined
  EXPECT_EQ(host.boxes, std::vector<FakePairHost::Box>{Box("Arb IBM/MSFT not fully defined.")});
  EXPECT_EQ(pair.m_active, 0);
}

// ---------------------------------------------------------------- pause and stop

TEST_F(ArbLifeCycleTest, PauseCancelsTheDrivingOrdersAndAsksAboutTheHedge) {
  struct Case {
    const char *name;
    int32_t hedgeWorking;
    int32_t hedgeFxWorking;
    std::vector<int> answers;
    bool asked;
    bool hedgeCancelled;
  };
  const std::vector<Case> cases = {
      {"nothing working on the hedge", 0, 0, {}, false, false},
      {"leg up, stop it", 300, 0, {plat::kIdYes}, true, true},
      {"leg up, keep it", 300, 0, {plat::kIdNo}, true, false},
      {"currency hedge working", 0, 20000, {plat::kIdYes}, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReadyPair t;
    FakePairOrder driving = Working("IBM", 1000);
    // Differs from the order above only in being a currency order, and it is missing from the
    // expected cancels below.
    FakePairOrder currency = Working("IBM", 1000);
    currency.currency = true;
    FakePairOrder hedging = Working("MSFT", 300);
    t.pair.m_active = 1;
    t.pair.m_item1.m_orders = {&driving, &currency};
    t.pair.m_item2.m_orders = {&hedging};
    t.pair.m_item2.m_workingQuantity = c.hedgeWorking;
    t.pair.m_item2.m_fxWorkingQuantity = c.hedgeFxWorking;
    t.host.answers = c.answers;

    t.pair.PauseArb(true);
    EXPECT_EQ(t.pair.m_paused, 1);
    // The driver's order comes first because it is cancelled before the question about the hedge
    // is asked.
    std::vector<PairOrderView *> cancelled = {&driving};
    if (c.hedgeCancelled)
      cancelled.push_back(&hedging);
    EXPECT_EQ(t.host.cancelled, cancelled);
    std::vector<FakePairHost::Box> boxes;
    if (c.asked) {
      boxes.push_back(
          Box("Pausing Arb: IBM/MSFT\r\n\r\nYou have a leg up, do you want to stop the second leg?", kQuestion));
    }
    EXPECT_EQ(t.host.boxes, boxes);
    EXPECT_EQ(t.NoticeTexts(), std::vector<std::string>{"Arb::PauseArb(IBM/MSFT) Pause for ID AAAB"});
    EXPECT_EQ(t.host.notices[0].errorLevel, 1);
  }

  // Resuming is checked on the fixture's own pair, which needs no answers because only a pause can
  // ask something.
  pair.m_paused = 1;
  pair.PauseArb(false);
  EXPECT_EQ(pair.m_paused, 0);
  EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"Arb::PauseArb(IBM/MSFT) Unpause for ID AAAB"});
}

// The hedge has 300 working, which would raise the leg-up question on a pause; a stop cancels it
// without a box. The orders must be cancelled before completion moves them into the history, where
// the driver's order is found at the end.
TEST_F(ArbLifeCycleTest, StopCancelsBothLegsWithoutAskingAndCompletes) {
  ASSERT_TRUE(pair.ActivateArb(1000));
  FakePairOrder driving = Working("IBM", 1000);
  FakePairOrder hedging = Working("MSFT", 300);
  pair.m_item1.m_orders = {&driving};
  pair.m_item2.m_orders = {&hedging};
  pair.m_item2.m_workingQuantity = 300;
  pair.m_paused = 1;
  // Removes the activation notice, so that the list below holds only what the stop sends.
  host.notices.clear();

  pair.StopArb("Order reject");
  EXPECT_EQ(host.cancelled, (std::vector<PairOrderView *>{&driving, &hedging}));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_EQ(pair.m_status, kArbComplete);
  EXPECT_EQ(pair.m_active, 0);
  EXPECT_EQ(pair.m_paused, 0);
  EXPECT_EQ(owner.unadvised, std::vector<std::string>{"B12_STA1_AAAB"});
  EXPECT_EQ(NoticeTexts(),
            std::vector<std::string>{"Arb::StopArb() B12_STA1_AAAB - IBM/MSFT (IBM,MSFT) Order reject."});
  EXPECT_EQ(pair.m_item1.m_historyOrders, std::vector<PairOrderView *>{&driving});
}

// ---------------------------------------------------------------- completion

TEST_F(ArbLifeCycleTest, CompletionMovesTheRunIntoTheTotals) {
  FakePairOrder first = Working("IBM", 1000);
  FakePairOrder second = Working("IBM", 500);
  ArbItem &leg = pair.m_item1;
  leg.m_historyOrders = {&second};
  leg.m_orders = {&first};
  leg.m_executedQuantity = 900;
  leg.m_executedMoney = 90000;
  leg.m_cancelledQuantity = 100;
  leg.m_fxExecutedQuantity = 81000;
  leg.m_fxExecutedMoney = 90000;
  leg.m_executedQuantityTotal = 500;
  leg.m_executedMoneyTotal = 50000;
  leg.m_cancelledQuantityTotal = 10;
  leg.m_fxExecutedQuantityTotal = 45000;
  leg.m_fxExecutedMoneyTotal = 50000;
  leg.m_workingQuantity = 3;
  leg.m_orderedQuantity = 1000;
  leg.m_fxWorkingQuantity = 4;
  leg.m_lastSentPrice = 100;
  leg.m_lastSentQuantity = 1000;
  leg.m_sentOrderCount = 2;
  leg.m_fxRetries = 1;
  pair.m_active = 1;
  pair.m_totalSharesSymbol1 = 1000;
  pair.m_totalSharesSymbol2 = 500;
  pair.m_driverWaveQuantity = 1000;
  pair.m_hedgeWaveQuantity = 500;
  pair.m_driverSentQuantity = 1000;
  pair.m_hedgeSentQuantity = 400;
  pair.m_awaitingHedgeAck = 1;
  pair.m_driverExecutedInWave = 900;
  pair.m_hedgeExecutedInWave = 400;
  pair.m_driverCancelledInWave = 100;
  pair.m_hedgeCancelledInWave = 100;
  pair.m_legUpSince = 5;
  pair.m_legUpAlerted = 1;

  // While another pair completes, this one waits its turn.
  owner.completing = true;
  pair.CompleteArb();
  EXPECT_EQ(owner.queuedCompletions, std::vector<std::string>{"B12_STA1_AAAB"});
  EXPECT_EQ(pair.m_active, 1);
  EXPECT_EQ(leg.m_executedQuantity, 900);

  owner.completing = false;
  pair.CompleteArb();
  // The collection has to be released again, or the next completion would be queued.
  EXPECT_FALSE(owner.completing);
  EXPECT_EQ(pair.m_status, kArbComplete);
  EXPECT_EQ(pair.m_active, 0);
  for (int32_t figure :
       {pair.m_totalSharesSymbol1, pair.m_totalSharesSymbol2, pair.m_driverWaveQuantity, pair.m_hedgeWaveQuantity,
        pair.m_driverSentQuantity, pair.m_hedgeSentQuantity, pair.m_driverExecutedInWave, pair.m_hedgeExecutedInWave,
        pair.m_driverCancelledInWave, pair.m_hedgeCancelledInWave}) {
    EXPECT_EQ(figure, 0);
  }
  EXPECT_EQ(pair.m_awaitingHedgeAck, 0);
  EXPECT_EQ(pair.m_legUpSince, 0);
  EXPECT_EQ(pair.m_legUpAlerted, 0);
  // The earlier run's order stays in front of the one just completed.
  EXPECT_EQ(leg.m_historyOrders, (std::vector<PairOrderView *>{&second, &first}));
  EXPECT_TRUE(leg.m_orders.empty());
  // The totals are 500 + 900 shares, 50000 + 90000 in money, 10 + 100 cancelled and 45000 + 81000
  // in currency.
  EXPECT_EQ(leg.m_executedQuantityTotal, 1400);
  EXPECT_EQ(leg.m_executedMoneyTotal, 140000);
  EXPECT_EQ(leg.m_cancelledQuantityTotal, 110);
  EXPECT_EQ(leg.m_fxExecutedQuantityTotal, 126000);
  EXPECT_EQ(leg.m_fxExecutedMoneyTotal, 140000);
  for (int32_t figure : {leg.m_workingQuantity, leg.m_orderedQuantity, leg.m_cancelledQuantity, leg.m_executedQuantity,
                         leg.m_fxWorkingQuantity, leg.m_fxExecutedQuantity, leg.m_lastSentQuantity,
                         leg.m_sentOrderCount, leg.m_fxRetries}) {
    EXPECT_EQ(figure, 0);
  }
  EXPECT_EQ(leg.m_executedMoney, 0);
  EXPECT_EQ(leg.m_fxExecutedMoney, 0);
  EXPECT_EQ(leg.m_lastSentPrice, 0);

  // A total past 32 bits keeps its value; the run's figures still move.
  leg.m_orders = {&first};
  leg.m_executedQuantity = 10;
  // Adding 10 to a total 5 below the maximum would pass it, so the total is kept, yet the run's
  // own figure is still cleared.
  leg.m_executedQuantityTotal = kArbQuantityMax - 5;
  pair.CompleteArb();
  EXPECT_EQ(leg.m_executedQuantityTotal, kArbQuantityMax - 5);
  EXPECT_EQ(leg.m_executedQuantity, 0);
}

// ---------------------------------------------------------------- realignment

class ArbRealignTest : public ArbLifeCycleTest {
protected:
  // MSFT (leg 2) is the percent leg, IBM the other.
  void Executed(int32_t percentLeg, int32_t otherLeg) {
    pair.m_item2.m_executedQuantityTotal = percentLeg / 2;
    pair.m_item2.m_executedQuantity = percentLeg - percentLeg / 2;
    pair.m_item1.m_executedQuantityTotal = otherLeg;
    pair.m_item1.m_executedQuantity = 0;
  }
};

// The wanted ratio is 0.5. At 600 to 1000 the other leg needs 1200, so 200 IBM are offered; at 400
// to 1000 the percent leg needs 500, so 100 MSFT. With nothing on the other leg, 400 calls for
// 800. Four contracts count as 400 shares, which leaves exactly one contract missing.
TEST_F(ArbRealignTest, TheShortLegIsOfferedItsMissingQuantity) {
  struct Case {
    const char *name;
    const char *percentSymbol;
    int32_t percentExecuted;
    int32_t otherExecuted;
    std::string question;
  };
  const std::vector<Case> cases = {
      {"other leg ahead", "MSFT", 600, 1000,
       "Arb IBM/MSFT is out of alignment by 10.00%.  To realign, do you wish to BUY 200 shares of symbol IBM?"},
      {"percent leg short", "MSFT", 400, 1000,
       "Arb IBM/MSFT is out of alignment by -10.00%.  To realign, do you wish to SL 100 shares of symbol MSFT?"},
      {"nothing on the other leg", "MSFT", 400, 0,
       "Arb IBM/MSFT is out of alignment by -50.00%.  To realign, do you wish to BUY 800 shares of symbol IBM?"},
      {"option percent leg ahead", "MSFT_PUT_19JAN18_50", 6, 1000,
       "Arb IBM/MSFT is out of alignment by 10.00%.  To realign, do you wish to BUY 200 shares of symbol IBM?"},
      {"option percent leg short", "MSFT_PUT_19JAN18_50", 4, 1000,
       "Arb IBM/MSFT is out of alignment by -10.00%.  To realign, do you wish to SL 1 contracts of symbol "
       "MSFT_PUT_19JAN18_50?"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    host.boxes.clear();
    pair.m_item2.SetSymbol(c.percentSymbol);
    Executed(c.percentExecuted, c.otherExecuted);
    // Declining keeps the case to the question itself: the second box confirms that nothing went
    // out.
    host.answers = {plat::kIdNo};
    pair.RealignArb();
    const std::vector<FakePairHost::Box> boxes = {Box(c.question, kQuestion),
                                                  Box("Arb IBM/MSFT realignment not sent.")};
    EXPECT_EQ(host.boxes, boxes);
  }
  EXPECT_TRUE(host.sent.empty());
}

// Each case starts from 600 against 1000, a pair that would be offered 200 shares, so an empty
// send list is due to the change and not to a pair that needs nothing. The boxes are compared in
// full, which also shows that the realignment question was not reached.
TEST_F(ArbRealignTest, RealignmentRefusals) {
  struct Case {
    const char *name;
    std::function<void(ReadyPair &)> change;
    std::vector<int> answers;
    std::vector<FakePairHost::Box> boxes;
  };
  const std::vector<Case> cases = {
      {"no percent leg",
       [](ReadyPair &t) { t.pair.m_item2.m_quantityType = 3; },
       {},
       {Box("Arb::RealignArb(): Can't find item with Percent for 'IBM/MSFT' Pair.  Pair NOT realigned.", kErrorBox)}},
      {"orders open",
       [](ReadyPair &t) { t.pair.m_item1.m_workingQuantity = 100; },
       {},
       {Box("Arb IBM/MSFT has open orders.  No realignment sent.")}},
      {"currency orders open",
       [](ReadyPair &t) { t.pair.m_item2.m_fxWorkingQuantity = 100; },
       {},
       {Box("Arb IBM/MSFT has open orders.  No realignment sent.")}},
      {"pre-market, declined",
       [](ReadyPair &t) { t.host.beforeOpen = true; },
       {plat::kIdNo},
       {Box("Sending orders pre-market may result in an unfavorable fill.  Do you wish to continue?",
            plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2)}},
      {"active", [](ReadyPair &t) { t.pair.m_active = 1; }, {}, {Box("Arb IBM/MSFT is active.  No realignment sent.")}},
      {"aligned",
       [](ReadyPair &t) {
         t.pair.m_item2.m_executedQuantity = 500;
         t.pair.m_item1.m_executedQuantity = 1000;
       },
       {},
       {Box("Arb::RealignArb(): Quantity would be less than 1 for for Arb IBM/MSFT realignment order.  No realignment "
            "of driver or hedge leg sent.",
            kErrorBox)}},
      // A zero percent leg that executed has no size to align with.
      {"zero percent",
       [](ReadyPair &t) {
         t.pair.m_item2.m_quantityAmount = 0;
         t.pair.m_item2.m_executedQuantity = 10;
         t.pair.m_item1.m_executedQuantity = 1000;
       },
       {},
       {Box("Arb::RealignArb(): Arb IBM/MSFT realignment not sent.", kErrorBox)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReadyPair t;
    t.pair.m_item2.m_executedQuantity = 600;
    t.pair.m_item1.m_executedQuantity = 1000;
    c.change(t);
    t.host.answers = c.answers;
    t.pair.RealignArb();
    EXPECT_EQ(t.host.boxes, c.boxes);
    EXPECT_TRUE(t.host.sent.empty());
  }
}

// Follows an accepted realignment into the send request. In market hours the price is MKT, except
// for the symbol with the M suffix; otherwise a buy takes the ask of 100.10 and a sell the bid of
// 50. Route and customer must belong to the leg that is traded.
TEST_F(ArbRealignTest, TheRealignmentOrderGoesAtTheMarketOrAtTheFarSide) {
  struct Case {
    const char *name;
    int32_t percentExecuted;
    const char *otherSymbol;
    bool beforeOpen;
    bool afterClose;
    std::string price;
    std::string side;
    std::string symbol;
    int32_t quantity;
    std::string route;
  };
  const std::vector<Case> cases = {
      {"market hours", 600, "IBM", false, false, "MKT", "BUY", "IBM", 200, "NSDQ"},
      {"market hours, Mexican symbol", 600, "ABC-M", false, false, "100.10", "BUY", "ABC-M", 200, "NSDQ"},
      {"pre-market", 600, "IBM", true, false, "100.10", "BUY", "IBM", 200, "NSDQ"},
      {"after the close, selling the percent leg", 400, "IBM", false, true, "50", "SL", "MSFT", 100, "NYSE"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReadyPair t;
    t.pair.m_item1.SetSymbol(c.otherSymbol);
    t.Quote(c.otherSymbol, 100, 100.10);
    t.pair.RefreshLegSecurities();
    t.msft->bid = 50;
    t.pair.m_item2.m_executedQuantity = c.percentExecuted;
    t.pair.m_item1.m_executedQuantity = 1000;
    t.owner.legPrice1 = 100;
    t.owner.legPrice2 = 50;
    t.host.beforeOpen = c.beforeOpen;
    t.host.afterClose = c.afterClose;
    t.host.destinations = {{"NSDQ", "NSDQ"}, {"NYSE", "NYSE"}};
    // Only the pre-market case uses both answers, one for the warning about the open and one for
    // the realignment; the others need just the first.
    t.host.answers = {plat::kIdYes, plat::kIdYes};

    t.pair.RealignArb();
    ASSERT_EQ(t.host.sent.size(), 1u);
    const SendRequest &sent = t.host.sent[0];
    EXPECT_EQ(sent.side, c.side);
    EXPECT_EQ(sent.quantity, c.quantity);
    EXPECT_EQ(sent.symbol, c.symbol);
    EXPECT_EQ(sent.priceText, c.price);
    EXPECT_EQ(sent.route, c.route);
    EXPECT_EQ(sent.timeInForce, "DAY");
    EXPECT_EQ(sent.branch, "B12");
    EXPECT_EQ(sent.customer, c.symbol == "MSFT" ? "ACC2" : "ACC1");
    EXPECT_EQ(sent.priceNumber, c.symbol == "MSFT" ? 50.05 : 100.05); // the last price
    EXPECT_EQ(sent.rateLimitFlag, 0);
    EXPECT_TRUE(sent.creditCheck);
    EXPECT_FALSE(sent.limitCheck);
    EXPECT_TRUE(sent.sideCheck);
    EXPECT_FALSE(sent.modification);
    // The text order is a realignment order at the price the checks saw.
    EXPECT_NE(sent.orderText.find("Z-N"), std::string::npos) << sent.orderText;
    EXPECT_NE(sent.orderText.find(c.price), std::string::npos) << sent.orderText;
    // The money limit is asked about the last price, whatever price the order carries: 200 at
    // 100.05 for IBM, 100 at 50.05 for MSFT.
    EXPECT_EQ(t.host.dollarLimitAmounts, std::vector<double>{c.quantity * sent.priceNumber});
    EXPECT_EQ(t.NoticeTexts().back(),
              "Arb::RealignArb(): sending " + std::to_string(c.quantity) + " of " + c.symbol + " for ID AAAB");
    // Sent until it comes back: the realignment does not complete early.
    const ArbItem &leg = c.symbol == "MSFT" ? t.pair.m_item2 : t.pair.m_item1;
    EXPECT_EQ(leg.m_sentOrderCount, 1);
  }
}

// The user has said yes here, so what stops the order is a check, a missing price or the router.
// Each pair is again at 600 against 1000, which means buying 200 IBM.
TEST_F(ArbRealignTest, ARealignmentTheChecksOrTheSendRefuseGoesNowhere) {
  struct Case {
    const char *name;
    std::function<void(ReadyPair &)> change;
    std::vector<FakePairHost::Box> lastBoxes;
    bool sent;
  };
  const std::string notSent = "Arb IBM/MSFT realignment not sent.";
  const std::vector<Case> cases = {
      {"share limit", [](ReadyPair &t) { t.host.shareLimitOk = false; }, {Box(notSent)}, false},
      {"money limit", [](ReadyPair &t) { t.host.dollarLimitOk = false; }, {Box(notSent)}, false},
      {"money limit after an agreed share limit",
       [](ReadyPair &t) {
         t.host.dollarLimitOk = false;
         t.host.shareLimitOverridden = true;
       },
       {},
       true},
      {"no quote after the close",
       [](ReadyPair &t) {
         t.host.afterClose = true;
         t.ibm->ask = 0;
       },
       {Box("Arb::RealignArb(): Cannot determine price for Arb IBM/MSFT realignment order.  No realignment sent.",
            kErrorBox)},
       false},
      {"send path refuses",
       [](ReadyPair &t) { t.host.sendResult = 0; },
       {Box("Arb::RealignArb(): Arb IBM/MSFT realignment not sent.", kErrorBox)},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ReadyPair t;
    t.pair.m_item2.m_executedQuantity = 600;
    t.pair.m_item1.m_executedQuantity = 1000;
    t.owner.legPrice1 = 100;
    t.host.answers = {plat::kIdYes};
    c.change(t);
    t.pair.RealignArb();
    // The first box is the realignment question, the same in every case, so only what follows it
    // is compared.
    const std::vector<FakePairHost::Box> lastBoxes(t.host.boxes.begin() + 1, t.host.boxes.end());
    EXPECT_EQ(lastBoxes, c.lastBoxes);
    EXPECT_EQ(t.host.sent.size(), c.sent ? 1u : 0u);
    EXPECT_EQ(t.pair.m_item1.m_sentOrderCount, c.sent && t.host.sendResult == 1 ? 1 : 0);
  }
}

} // namespace
} // namespace qel
