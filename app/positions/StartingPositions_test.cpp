/*
 * Drives StartingPositions with router elements, typed adjustments and waiting entries, then
 * checks what reached the customer positions, the symbol index and the securities. The fixture
 * joins the real index with fake securities and recording callbacks, so a test can also see the
 * refreshes and timer switches in the order they came. A security's reference price stays 0 until
 * the code under test sets one, which is how the tests tell a price given from a price withheld.
 */
#include "app/positions/StartingPositions.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/testing/PositionsFixture.h"

namespace qel {
namespace {

// A security that keeps what the starting positions give it.
class PricedSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  double referencePrice = 0;
  std::string referenceCurrency;
  std::string currencyOverride;
  std::string trade = "USD";

  // Both answers follow the kind field, so a test turns a security into an option by setting kind
  // alone.
  bool IsStock() const override { return kind == kKindStock; }
  bool IsOption() const override { return kind == kKindOption; }
  std::string GetCurrencyOfTrade() const override { return trade; }
  std::string GetCurrency() const override { return trade; }
  // Copies the currency text, so it must be non-null but need not outlive the call.
  void SetReferencePrice(double price, const char *currency) override {
    referencePrice = price;
    referenceCurrency = currency;
  }
  void SetCurrencyOverride(const char *text) override { currencyOverride = text; }
};

using PricedSecurities = FakeSecuritiesOf<PricedSecurity>;

// The member starting holds references to positions, which comes from the base class, and to
// index, which must stay declared above it so that it is built first.
class StartingPositionsTest : public ::testing::Test, protected PositionsFixture {
protected:
  StartingPositionsTest() {
    starting.SetSecurities(&securities);
    // EUR is the one currency quoted with the dollar second, and NOREC is the one account that
    // gets no customer record.
    starting.SetServices(StartingPositions::Services{
        .isKnownFxPair = [](const std::string &currency) { return currency == "EUR"; },
        .ensureCustomer = [](const std::string &account) { return account != "NOREC"; },
        .refreshProfitLoss = [this](const std::string &account) { refreshed.push_back(account); },
        .pendingTimer = [this](bool on) { timer.push_back(on); },
    });
  }

  // Walks from the customer to the item and on to the start line keyed by the account. Null comes
  // back when any of the three is absent, so the tests read null as "not held".
  const StartPositionLine *Line(const std::string &account, const std::string &symbol) {
    CustomerIndividual *customer = positions.FindCustomer(account.c_str());
    CustomerPositionItem *item = customer ? customer->FindItem(symbol) : nullptr;
    if (!item)
      return nullptr;
    auto found = item->GetStartLines().find(account);
    return found == item->GetStartLines().end() ? nullptr : found->second.get();
  }

  AccountSymbolIndex index;
  PricedSecurities securities;
  StartingPositions starting{positions, index};
  std::vector<std::string> refreshed;
  std::vector<bool> timer;
};

TEST_F(StartingPositionsTest, HoldingsLandWithBalancesCurrencyAndLimits) {
  ASSERT_EQ(starting.ParseStartingPosition(R"(<Position Acct="ACC1" Eqty="1000" Pwr="4000" USDCash="250">)"
                                           R"(<Pos Sym="IBM" Qty="200" Cost="-5000" SlQtyLmt="150"/>)"
                                           R"(<Pos Sym="BMW-GR" Qty="-10" Cost="900" Curr="EUR"/>)"
                                           R"(<Pos Sym="ZERO" Qty="0" Cost="0"/></Position>)"),
            0);
  CustomerIndividual *account = positions.FindCustomer("ACC1");
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->GetBuyingPower(), 4000);
  EXPECT_EQ(account->GetBeginningEquity(), 1000);
  EXPECT_EQ(account->GetUsdCashBalance(), 250);

  // The money keeps the sign it was sent with, and the currency is USD because this holding names
  // none.
  const StartPositionLine *ibm = Line("ACC1", "IBM");
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->quantity, 200);
  EXPECT_EQ(ibm->money, -5000);
  EXPECT_EQ(ibm->currency, "USD");
  EXPECT_EQ(ibm->sellQuantityLimit, 150);
  const StartPositionLine *bmw = Line("ACC1", "BMW-GR");
  ASSERT_NE(bmw, nullptr);
  EXPECT_EQ(bmw->currency, "EUR");
  EXPECT_EQ(bmw->sellQuantityLimit, -1) << "no limit given means none";

  // The cost per unit is the provisional price of a security with none.
  EXPECT_DOUBLE_EQ(securities.Add("IBM").referencePrice, 25);
  // The unit cost is the money over the quantity without the sign: 900 over -10 gives 90, as -5000
  // over 200 gives 25 for IBM. Add serves here to look up the security that the parse already
  // made.
  EXPECT_DOUBLE_EQ(securities.Add("BMW-GR").referencePrice, 90);
  EXPECT_EQ(securities.Add("BMW-GR").referenceCurrency, "EUR");
  EXPECT_EQ(securities.Add("ZERO").referencePrice, 0) << "a flat holding gives no price";
  EXPECT_NE(Line("ACC1", "ZERO"), nullptr) << "but is still held";

  // The account's set holds an empty symbol besides the three holdings, so code that walks it has
  // to expect that entry.
  EXPECT_EQ(index.Symbols("ACC1"), (std::set<std::string>{"", "IBM", "BMW-GR", "ZERO"}));
  // Three holdings in one element cause a single refresh of the account.
  EXPECT_EQ(refreshed, std::vector<std::string>{"ACC1"});
}

// The cost basis is recorded whether or not the security takes it as its price. LIVE already has a
// last price, so its reference price stays untouched while 100 over 10 is still kept as a basis of
// 10.
TEST_F(StartingPositionsTest, AKnownPriceAndPenceQuotesAreRespected) {
  securities.Add("LIVE").last = 31.5;
  securities.Add("VOD-LN").trade = "GBX";
  ASSERT_EQ(starting.ParseStartingPosition(R"(<Position Acct="A"><Pos Sym="LIVE" Qty="10" Cost="-100"/>)"
                                           R"(<Pos Sym="VOD-LN" Qty="100" Cost="-15000" Curr="GBP"/></Position>)"),
            0);
  EXPECT_EQ(securities.Add("LIVE").referencePrice, 0) << "a quoted security keeps its price";
  EXPECT_DOUBLE_EQ(starting.GetCostBasis("LIVE"), 10);
  // The security trades in GBX, so the unit cost of 15000 / 100 = 150 is divided by a further 100
  // to give 1.5.
  EXPECT_DOUBLE_EQ(securities.Add("VOD-LN").referencePrice, 1.5);
  EXPECT_DOUBLE_EQ(starting.GetCostBasis("VOD-LN"), 1.5);
}

// The fixture's isKnownFxPair decides which way round the pair goes: EUR is known and becomes
// EUR/USD, while JPY is not and becomes USD/JPY. A symbol that is not a currency holding only has
// its blank turned into an underscore.
TEST_F(StartingPositionsTest, CurrencyHoldingsBecomeDollarPairsAndBlanksUnderscores) {
  ASSERT_EQ(starting.ParseStartingPosition(R"(<Position Acct="FX"><Pos Sym="EUR CURRENCY" Qty="1000" Cost="-1100"/>)"
                                           R"(<Pos Sym="JPY CURRENCY" Qty="1000" Cost="-7"/>)"
                                           R"(<Pos Sym="IBM 261218C00150000" Qty="1" Cost="-300"/></Position>)"),
            0);
  EXPECT_NE(Line("FX", "EUR/USD"), nullptr);
  EXPECT_NE(Line("FX", "USD/JPY"), nullptr);
  EXPECT_NE(Line("FX", "IBM_261218C00150000"), nullptr);
}

TEST_F(StartingPositionsTest, ReplaceClearsWhatAppendKeeps) {
  ASSERT_EQ(starting.ParseStartingPosition(R"(<Position Acct="A"><Pos Sym="IBM" Qty="100" Cost="-2500"/></Position>)"),
            0);
  // Two accounts wait for the same symbol, so the later replace can show that it removes entries
  // by account and not by symbol.
  starting.AddPendingPosition("A", "MSFT", 50);
  starting.AddPendingPosition("B", "MSFT", 70);
  ASSERT_EQ(starting.ParseStartingPosition(
                R"(<Position Acct="A" Append="Y"><Pos Sym="AAPL" Qty="5" Cost="-900"/></Position>)"),
            0);
  EXPECT_NE(Line("A", "IBM"), nullptr);
  EXPECT_NE(Line("A", "AAPL"), nullptr);
  EXPECT_EQ(starting.Pending().size(), 2u);

  // Without Append the element replaces all that the account held: IBM goes, and AAPL ends at 7
  // rather than 5 + 7 = 12.
  ASSERT_EQ(starting.ParseStartingPosition(R"(<Position Acct="A"><Pos Sym="AAPL" Qty="7" Cost="-1200"/></Position>)"),
            0);
  EXPECT_EQ(Line("A", "IBM"), nullptr);
  ASSERT_NE(Line("A", "AAPL"), nullptr);
  EXPECT_EQ(Line("A", "AAPL")->quantity, 7);
  ASSERT_EQ(starting.Pending().size(), 1u) << "the account's waiting entries go with its positions";
  EXPECT_EQ(starting.Pending()[0].account, "B");
}

// The order of steps inside the parse shows in what survives. An element refused for its syntax,
// account or root name leaves the old holdings alone, whereas one refused for a bad holding has
// already cleared them.
TEST_F(StartingPositionsTest, BadElementsFailAndKeepOrClearAsTheStepSays) {
  ASSERT_EQ(starting.ParseStartingPosition(R"(<Position Acct="A"><Pos Sym="IBM" Qty="100" Cost="-2500"/></Position>)"),
            0);
  struct Case {
    const char *text;
    bool showTradesInCommGroup;
    bool ibmKept;
  };
  const Case cases[] = {
      {"<Position Acct=\"A\"", false, true},                             // does not parse
      {R"(<Position Eqty="1"/>)", false, true},                          // no account
      {R"(<Other Acct="A"/>)", true, true},                              // wrong name while checked
      {R"(<Position Acct="A"><Pos Qty="5"/></Position>)", false, false}, // holding without symbol
      {R"(<Position Acct="A"><Pos Sym="X" Qty="lots"/></Position>)", false, false},
      {R"(<Position Acct="A"><Hold Sym="X" Qty="5"/></Position>)", false, false},
  };
  // IBM is booked afresh in each round because the round before may have cleared it, and the name
  // check is put back off at the end so that every round starts alike.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(
        starting.ParseStartingPosition(R"(<Position Acct="A"><Pos Sym="IBM" Qty="100" Cost="-2500"/></Position>)"), 0);
    starting.SetShowTradesInCommGroup(c.showTradesInCommGroup);
    EXPECT_EQ(starting.ParseStartingPosition(c.text), -1);
    EXPECT_EQ(Line("A", "IBM") != nullptr, c.ibmKept);
    EXPECT_EQ(Line("A", "X"), nullptr) << "a holding that does not read is not booked";
    starting.SetShowTradesInCommGroup(false);
  }
  // With the check off, any root name is read.
  EXPECT_EQ(starting.ParseStartingPosition(R"(<Other Acct="C"><Pos Sym="IBM" Qty="1" Cost="-1"/></Other>)"), 0);
  // With the check on, PositionSub is accepted as a root name where Other was refused above.
  starting.SetShowTradesInCommGroup(true);
  EXPECT_EQ(starting.ParseStartingPosition(R"(<PositionSub Acct="D"><Pos Sym="IBM" Qty="1" Cost="-1"/></PositionSub>)"),
            0);
}

TEST_F(StartingPositionsTest, ManualAdjustments) {
  // An empty price, as in the second call, is accepted, while a price that is not a number is
  // refused further down. The two quantities add up on one item: 100 - 40 = 60.
  EXPECT_TRUE(starting.AdjustCustomerPosition("A", "_IBM_", "100", "25.5"));
  EXPECT_TRUE(starting.AdjustCustomerPosition("A", "IBM", "-40", ""));
  CustomerPositionItem *ibm = positions.FindCustomer("A")->FindItem("IBM");
  ASSERT_NE(ibm, nullptr) << "'_' reads as a blank and the symbol is trimmed";
  EXPECT_EQ(ibm->GetQuantity(1, 1, 1), 60);
  EXPECT_TRUE(starting.AdjustCustomerPosition("A", "IBM_CALL_JAN27_150", "2", "3"));
  EXPECT_NE(positions.FindCustomer("A")->FindItem("IBM_CALL_JAN27_150"), nullptr) << "options keep '_'";
  EXPECT_TRUE(index.Symbols("A").count("IBM"));

  EXPECT_FALSE(starting.AdjustCustomerPosition("NOREC", "IBM", "1", "1")) << "no customer record, no adjustment";
  EXPECT_FALSE(starting.AdjustCustomerPosition("A", "IBM", "ten", "1"));
  EXPECT_FALSE(starting.AdjustCustomerPosition("A", "IBM", "1", "abc"));
  EXPECT_FALSE(starting.AdjustCustomerPosition("A", "   ", "1", "1"));
  // None of the refused calls moved the quantity, so the texts are checked before anything is
  // booked.
  EXPECT_EQ(ibm->GetQuantity(1, 1, 1), 60);
}

// IBM and OPT get a price before the first pass and are booked by it. NEVER gets none and is there
// to use up its tries.
TEST_F(StartingPositionsTest, WaitingEntriesApplyOncePricedAndGiveUpAtTheTwentiethTry) {
  securities.Add("OPT").kind = kKindOption;
  starting.AddPendingPosition("A", "IBM", 100);
  starting.AddPendingPosition("A", "OPT", 2);
  starting.AddPendingPosition("B", "NEVER", 5);
  // Every entry added arms the timer again, even when it is already running.
  EXPECT_EQ(timer, std::vector<bool>({true, true, true}));

  securities.Add("IBM").last = 20;
  securities.Add("OPT").last = 1.5;
  EXPECT_TRUE(starting.ApplyPendingPositions());
  ASSERT_NE(Line("A", "IBM"), nullptr);
  // The money is the price times the quantity with the sign turned: 20 * 100 gives -2000. For the
  // option it is 1.5 * 2 * 100, which gives -300.
  EXPECT_EQ(Line("A", "IBM")->money, -2000);
  EXPECT_EQ(Line("A", "OPT")->money, -300) << "options count a hundred shares";
  EXPECT_EQ(Line("A", "IBM")->sellQuantityLimit, -1);
  ASSERT_EQ(starting.Pending().size(), 1u);

  // The pass above was the first, so this loop makes passes 2 to 19 and the call after it is the
  // twentieth, at which the entry is dropped.
  for (int pass = 2; pass < StartingPositions::kMaxPendingTries; ++pass)
    EXPECT_TRUE(starting.ApplyPendingPositions());
  EXPECT_FALSE(starting.ApplyPendingPositions()) << "given up at the twentieth try";
  EXPECT_TRUE(starting.Pending().empty());
  EXPECT_EQ(timer.back(), false) << "the timer stops when none waits";
  EXPECT_EQ(Line("B", "NEVER"), nullptr);
}

} // namespace
} // namespace qel
