/*
 * Exercises a streaming quote and the register that shares such quotes, with a fake host, clock
 * and loop in place of the real surroundings. The fixture builds quotes on one SPY template and
 * feeds them through the host's branches, customers, positions, securities and settings. Orders
 * reach a quote either from the host's position list when the account is set or through
 * OnOrderUpdate, directly or by way of the register. The tests then check the position, limit,
 * state and prices the quote derives. The timer test stands outside the fixture because it needs
 * its own loop and settings that exist before the register does.
 */
#include "app/tools/baskets/StreamingQuote.h"

#include <memory>

#include <gtest/gtest.h>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// An order together with the record it reads from. Tests change the record after construction, for
// example its account, and the order shows the new value on the next update.
struct QuoteOrder {
  QuoteOrder(const std::string &side, const std::string &symbol, const std::string &account, const std::string &branch,
             int32_t executed)
      : record(std::make_unique<OrderData>()), order(record.get()) {
    record->sideWord = side;
    record->symbol = symbol;
    record->account = account;
    record->branch = branch;
    // The quantity stays 100 above the executed amount, so an order with 300 executed has a
    // quantity of 400. The expected positions follow the executed amount, not this one.
    record->quantity = executed + 100;
    record->executed = executed;
  }
  // Must be declared before order: members are initialised in declaration order, and order is
  // built from this record's pointer.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

std::shared_ptr<BasketTemplate> SpyTemplate() {
  auto t = std::make_shared<BasketTemplate>();
  t->m_name = "SPYB.BSK";
  t->m_underlying = "SPY";
  t->m_customer = "ACC1";
  t->m_currency = "USD";
  t->m_divisor = 10;
  t->m_delta = 1;
  t->m_weighting = 0;
  t->AddItem("IBM", 100);
  t->AddItem("MSFT", 200);
  return t;
}

class StreamingQuoteTest : public ::testing::Test {
protected:
  // Branches that count as the trader's own. An order from another branch, such as LDN, must stay
  // out of a quote's position.
  StreamingQuoteTest() { m_host.myBranches = {"NY", "BOS"}; }

  std::unique_ptr<StreamingQuote> MakeQuote(const std::string &route = "ARCA") {
    return std::make_unique<StreamingQuote>(m_register, m_template, "NY", "ST1", "U1", route);
  }

  plat::FakeClock m_clock;
  // Declared after the clock it installs, so it is destroyed first and never outlives it.
  plat::ScopedClock m_scoped{m_clock};
  FakeStreamingQuoteHost m_host;
  // Holds the host declared above. The null loop means no timer runs in the fixture tests.
  StreamingQuoteCollection m_register{m_host, nullptr};
  std::shared_ptr<BasketTemplate> m_template = SpyTemplate();
};

TEST_F(StreamingQuoteTest, ANewQuoteIsNotStartedWithItsOwnBasketAndNoLimit) {
  auto quote = MakeQuote();
  EXPECT_EQ(quote->GetStateText(), "Not Started");
  EXPECT_EQ(quote->GetPosition(), 0);
  EXPECT_EQ(quote->GetMaxPosition(), -1);
  // With position 0 and limit -1 a plain comparison would report 0 as over the limit, so -1 has to
  // be treated as no limit.
  EXPECT_FALSE(quote->IsOverMaxPosition());
  EXPECT_EQ(quote->GetSymbol(), "SPY");
  ASSERT_NE(quote->GetBasket(), nullptr);
  EXPECT_EQ(quote->GetBasket()->GetItemCount(), 2u);
  EXPECT_EQ(quote->GetBasket()->GetShares(), 1.0);
  EXPECT_NE(quote->GetSecurity(), nullptr);
  // The private basket never takes a basket id of the day.
  EXPECT_TRUE(quote->GetBasket()->GetBasketId().empty());
  EXPECT_EQ(m_host.baskets.Count(), 0u);
  // The one setting written back at once.
  EXPECT_EQ(m_host.ini.at({"StreamingQuotesSPY", "SuspendIfBasketInsideUnderlying"}), 0);
}

TEST_F(StreamingQuoteTest, StateTextsAndKeys) {
  // The last two entries lie just outside the range 0 to 5 and must give an empty text instead of
  // failing.
  const std::pair<int32_t, const char *> states[] = {{0, "Not Started"},
                                                     {1, "Error from VORI"},
                                                     {2, "Not Active"},
                                                     {3, "Suspended"},
                                                     {4, "Exceeded Max Position - Suspended"},
                                                     {5, "Active Quoting"},
                                                     {6, ""},
                                                     {-1, ""}};
  for (const auto &[state, text] : states)
    EXPECT_EQ(StreamingQuote::GetStateText(state), text) << state;
  // An empty route still leaves its separator, hence the trailing underscore. The ST1 argument
  // given to MakeQuote takes no part in the key.
  EXPECT_EQ(StreamingQuote::MakeKey("NY", "U1", "SPY", ""), "NY_U1_SPY_");
  EXPECT_EQ(MakeQuote("ARCA")->GetKey(), "NY_U1_SPY_ARCA");
}

TEST_F(StreamingQuoteTest, OrdersOfTheSymbolAccountAndTradersBranchesMakeThePosition) {
  QuoteOrder buy("BUY", "SPY", "ACC1", "BOS", 300);       // another branch of the trader's
  QuoteOrder sell("SL", "SPY", "ACC1", "NY", 100);        // plain sale
  QuoteOrder shortSale("SSHRT", "SPY", "ACC1", "NY", 50); // never moves the position
  QuoteOrder otherAccount("BUY", "SPY", "ACC2", "NY", 1000);
  QuoteOrder foreignBranch("BUY", "SPY", "ACC1", "LDN", 1000);
  // Filled before the quote is made, so the position is complete right after SetAccount without
  // any update call. The order of ACC2 is left out and arrives later through OnOrderUpdate.
  m_host.positions[{"ACC1", "SPY"}] = {&buy.order, &sell.order, &shortSale.order, &foreignBranch.order};

  auto quote = MakeQuote();
  quote->SetAccount("ACC1");
  // 300 bought less 100 sold gives 200. The short sale of 50 adds nothing, yet it is kept in the
  // list, which is why three orders are expected below.
  EXPECT_EQ(quote->GetPosition(), 200);
  EXPECT_EQ(quote->GetOrders().size(), 3u);

  quote->OnOrderUpdate(&otherAccount.order);
  EXPECT_EQ(quote->GetPosition(), 200);

  // An order that stops matching leaves the list.
  buy.record->account = "ACC2";
  quote->OnOrderUpdate(&buy.order);
  // Without the 300 bought only the sale of 100 counts, so the position turns to -100.
  EXPECT_EQ(quote->GetPosition(), -100);
  EXPECT_EQ(quote->GetOrders().size(), 2u);

  // Accounts that are not the trader's customers count nothing.
  m_host.allCustomers = false;
  m_host.myCustomers = {"ACC9"};
  // Returns true only when the position changes: -100 becomes 0 here, and the second call finds 0
  // again and returns false.
  EXPECT_TRUE(quote->RecalculatePosition());
  EXPECT_EQ(quote->GetPosition(), 0);
  EXPECT_FALSE(quote->RecalculatePosition());
}

TEST_F(StreamingQuoteTest, MaximumPositionIsStrictOnTheNetDeltasWithTheIndexPosition) {
  auto quote = MakeQuote();
  quote->SetAccount("ACC1");
  quote->SetMaxPosition(1000);
  m_host.baskets.UpdatePosition("NY", "ST1", "SPY", "SL", 1.0, 1000, "ACC1", "AA", 20260105);
  ASSERT_NE(m_host.baskets.FindPosition("SPY", "ACC1"), nullptr);
  // Net deltas add the index position to the quote's own orders. The limit applies to their size
  // without the sign, so -1000 is still allowed at a maximum of 1000.
  EXPECT_DOUBLE_EQ(quote->GetNetDeltas(), -1000);
  EXPECT_FALSE(quote->IsOverMaxPosition());

  // One more share sold takes the net from -1000 to -1001, the first value beyond the limit.
  QuoteOrder sell("SL", "SPY", "ACC1", "NY", 1);
  quote->OnOrderUpdate(&sell.order);
  EXPECT_DOUBLE_EQ(quote->GetNetDeltas(), -1001);
  EXPECT_TRUE(quote->IsOverMaxPosition());
}

TEST_F(StreamingQuoteTest, ActivationKeepsOnlyLevelsWithASize) {
  auto quote = MakeQuote();
  StreamingQuoteLevels levels;
  levels[0] = {0.05, 0.06, 500, 500};
  levels[1] = {0.10, -1.0, 200, 0}; // one side only: kept as passed
  // Prices alone do not keep a level: with both sizes 0 the 0.20 values are dropped and the level
  // compares equal to a default one.
  levels[2] = {0.20, 0.20, 0, 0};   // no size: stays unset
  ASSERT_TRUE(quote->SetFloatingQuote(levels, 3));
  EXPECT_EQ(quote->GetState(), StreamingQuote::kActiveQuoting);
  EXPECT_EQ(quote->GetLevels()[0], levels[0]);
  EXPECT_EQ(quote->GetLevels()[1], levels[1]);
  EXPECT_EQ(quote->GetLevels()[2], StreamingQuoteLevel{});
  EXPECT_EQ(quote->GetNeverImproveCents(), 3);
  // Exact equality works because the time comes from the fixture's fake clock, not from the
  // running system.
  EXPECT_EQ(quote->GetActivatedTime(), plat::GetSystemTimeAsFileTime());
}

TEST_F(StreamingQuoteTest, IndexValuesForTheFloatingOrdersComeFromTheQuotesBasket) {
  QuotedSecurity &ibm = m_host.securities.Add("IBM");
  ibm.bid = 100;
  ibm.ask = 101;
  ibm.last = 100.5;
  QuotedSecurity &msft = m_host.securities.Add("MSFT");
  msft.bid = 50;
  msft.ask = 51;
  msft.last = 50.5;
  auto quote = MakeQuote();
  // Taken by reference once and read again after the link attempt, so the same object must keep
  // serving the basket's values.
  BasketIndexValues &values = quote->GetIndexValues();
  values.CalculateIndexValues();
  // Rules out the case where both sides of the next comparison are 0 and match without any price
  // having been calculated.
  EXPECT_GT(values.GetBidValue(), 0);
  EXPECT_DOUBLE_EQ(values.GetBidValue(), quote->GetBasketBid());
  EXPECT_DOUBLE_EQ(values.GetAskValue(), quote->GetBasketAsk());
  EXPECT_LT(values.GetBidValue(), values.GetAskValue());
  EXPECT_EQ(values.GetCurrency(), "USD");
  EXPECT_EQ(values.GetSymbols(), (std::vector<std::string>{"IBM", "MSFT"}));

  // No workbook link can be made here: the quote keeps its basket's values.
  EXPECT_FALSE(quote->LinkExcel("quotes.xlsx", "B2", "C2"));
  EXPECT_FALSE(quote->IsExcelLinked());
  EXPECT_DOUBLE_EQ(values.GetBidValue(), quote->GetBasketBid());
  EXPECT_DOUBLE_EQ(values.GetAskValue(), quote->GetBasketAsk());
}

TEST_F(StreamingQuoteTest, TheRegisterSharesOneQuotePerKeyAndDeletesItWithItsLastUser) {
  StreamingQuote *first = m_register.Add(MakeQuote(""));
  // The key already exists, so the register returns the first quote and raises its user count to
  // 2. The newly made quote is not the one in use, and callers must go on with the returned
  // pointer.
  StreamingQuote *second = m_register.Add(MakeQuote(""));
  EXPECT_EQ(first, second);
  EXPECT_EQ(m_register.Count(), 1u);
  EXPECT_EQ(m_register.GetUserCount(first), 2);

  // A changed route does not hide the quote from Remove.
  first->SetRoute("ARCA");
  // Drops the count from 2 to 1, so the quote stays and the pointer remains valid.
  m_register.Remove(first);
  EXPECT_EQ(m_register.Count(), 1u);
  EXPECT_FALSE(m_register.HasActiveQuotes());
  // Even empty levels make the quote active, which lets the last Remove show that an active quote
  // is deleted too.
  first->SetFloatingQuote({}, -1);
  EXPECT_TRUE(m_register.HasActiveQuotes());
  // The last user leaves and the quote is deleted, so first must not be used from here on.
  m_register.Remove(first);
  EXPECT_EQ(m_register.Count(), 0u);
  EXPECT_FALSE(m_register.HasActiveQuotes());
  EXPECT_EQ(m_register.GetAutoExText("SPY"), "");
}

TEST_F(StreamingQuoteTest, TheRegisterHandsAnOrderOnlyToQuotesOfItsSymbol) {
  StreamingQuote *quote = m_register.Add(MakeQuote());
  quote->SetAccount("ACC1");
  QuoteOrder other("BUY", "QQQ", "ACC1", "NY", 100);
  QuoteOrder spy("BUY", "SPY", "ACC1", "NY", 100);
  EXPECT_EQ(m_register.OnOrderUpdate(&other.order), 0);
  EXPECT_EQ(quote->GetPosition(), 0);
  m_register.OnOrderUpdate(spy.order);
  EXPECT_EQ(quote->GetPosition(), 100);
  EXPECT_EQ(m_register.OnOrderUpdate(nullptr), 0);
  // The register is a fixture member and outlives the local orders, so the quote is removed while
  // the order it was given still exists.
  m_register.Remove(quote);
}

TEST(StreamingQuoteRegisterTimer, SettingsAreWrittenBackAndTheTimerRunsOnTheLoop) {
  plat::ManualLoop loop;
  FakeStreamingQuoteHost host;
  // Set before the register is built, because the period is read during construction.
  host.ini[{"StreamingQuoteTemplate", "TempSQInterval2"}] = 500;
  {
    StreamingQuoteCollection quotes(host, &loop);
    EXPECT_EQ(quotes.GetTimerPeriod(), 500);
    // This setting was absent, so the register wrote its default of 1, while the existing 500 is
    // kept.
    EXPECT_EQ(host.ini.at({"StreamingQuoteTemplate", "HeartbeatInterval"}), 1);
    EXPECT_EQ(host.ini.at({"StreamingQuoteTemplate", "TempSQInterval2"}), 500);
    // Covers four periods of 500 ms. The block then destroys the register while the loop lives on,
    // so a timer left behind would run in the later advance.
    loop.AdvanceMs(2000);
  }
  // A period that is not positive leaves the register without a timer.
  host.ini[{"StreamingQuoteTemplate", "TempSQInterval2"}] = 0;
  StreamingQuoteCollection idle(host, &loop);
  EXPECT_EQ(idle.GetTimerPeriod(), 0);
  loop.AdvanceMs(2000);
}

} // namespace
} // namespace qel
