/*
 * Drives the ticket as a modal dialog on fake window services and compares what it sent, asked and
 * showed. One station double plays both the order bar's view and the ticket's own, and records
 * sends, share totals, money sums and quote listening in order. Run opens a new ticket for each
 * script, but the station and the prompt last for the whole test. Tests that loop over cases
 * therefore clear the prompt before each one.
 */
#include "app/trading/windows/ScaleOrder.h"
#include "app/ui/context/testing/QuietTicketChecks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/trading/fx/testing/FakeFxCredit.h"
#include "app/trading/windows/ScaleOrderViews.h"
#include "app/ui/context/OrderEntryView.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using ScaleTicket = CScaleOrder;

// The order bar's view and the ticket's own, answered as a small desk would.
class ScaleOrderTestStation : public OrderEntryView, public ScaleOrderView, public QuietTicketChecks {
public:
  // DEF1 is the account the ticket is expected to open with, and so the one in the expected
  // orders.
  ScaleOrderTestStation() { settings.defaultCustomer = "DEF1"; }
  // OrderEntryView
  const OrderEntrySettings &Settings() const override { return settings; }
  void SetCurrentSecurity(const std::string &) override {}
  // Differs from DEF1 on purpose of comparison: had the symbol's default replaced the account, the
  // expected order texts would no longer match.
  std::string GetDefaultAccountForSymbol(const std::string &) override { return "SYMCUST"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    return KtwCustomer{.account = account};
  }
  bool IsSelfLocating(const std::string &account) override { return selfLocating.count(account) != 0; }
  std::string GetBranch() override { return "BR1"; }
  bool CanTradeAccount(const std::string &) override { return false; }
  void AddCustomerToLists(const std::string &) override {}
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  // DEFAULT turns into NSDQ, so an order recorded with NSDQ shows that the route was resolved
  // before the send.
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    return route == "DEFAULT" ? "NSDQ" : route;
  }
  bool IsForeignExchange(const std::string &) override { return false; }
  std::string GetForeignExchangeSuffix(const std::string &) override { return {}; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return {}; }
  std::string RouteForKey(const std::string &) override { return {}; }
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  std::string SprayRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text == "LAST" ? "12.5" : text;
  }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &) override { return {}; }
  bool AskQvrInformation(NewOrderRequest &, std::string &, std::string &) override { return true; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return false; }
  void PostClear() override {}
  // ScaleOrderView
  ScaleOrderSettings Settings() override { return {}; }
  std::vector<std::string> AccountChoices() override { return {"ACCT1", "DEF1"}; }
  // Of these five the ticket should offer two, DEFAULT and ARCA; the Ping- and Spray- names and
  // the empty one must drop out.
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "Ping-ONE", "Spray-TWO", "ARCA", ""}; }
  std::optional<ScaleOrderQuote> FindQuote(const std::string &symbol) override {
    if (symbol == "NOQUOTE")
      return std::nullopt;
    // Only the line's text follows lastText; the numeric last stays 10, so a test can move the
    // displayed quote without changing the price figures.
    return ScaleOrderQuote{.line = symbol + " " + lastText + " +0.10", .netChange = 0.1, .last = 10};
  }
  void ListenToQuote(const std::string &symbol, plat::WindowId, bool listen) override {
    listens.push_back((listen ? "+" : "-") + symbol);
  }
  bool CheckShareLimit(int32_t total, bool &, const std::string &, const std::string &, const std::string &,
                       const std::string &, const std::string &) override {
    // Recorded before the comparison, so a refused total is in the list as well.
    totals.push_back(total);
    return total <= shareLimit;
  }
  bool CheckDollarLimits(double money, const std::string &, int32_t, const std::string &, const std::string &,
                         const std::string &) override {
    monies.push_back(money);
    return true;
  }
  BatchCreditChecker *CreditServer() override { return nullptr; }
  SpreadLocalCredit &LocalCredit() override { return local; }
  UserNotices &Notices() override { return notices; }
  std::string Station() override { return "ST1"; }
  int SendOrderMessage(const TextOrderArgs &args) override {
    // The order is recorded before its result is decided, so a refused send counts in the list
    // too: with failAt 3 the list holds three entries, of which two were accepted.
    sent.push_back(args.side + " " + args.quantityText + " " + args.symbol + " " + args.priceText + " " +
                   args.customer + " " + args.route + " [" + args.branch + "]");
    return sent.size() == failAt ? 0 : 1;
  }
  const OrderEntryRoles &Entry() override { return m_roles; }
  // Initialised before the members declared below it, so RolesOf may bind to this object but must
  // not read those members yet.
  OrderEntryRoles m_roles = RolesOf(*this);

  OrderEntrySettings settings;
  std::set<std::string> selfLocating;
  int32_t shareLimit = 1000000;
  // Counts sends from 1. As the list is never empty when compared, 0 means that no send fails.
  size_t failAt = 0;
  FakeFxLocalCredit local;
  FakeFxNotices notices;
  std::vector<int32_t> totals;
  std::vector<double> monies;
  std::vector<std::string> sent;
  std::vector<std::string> history;
  std::string lastText = "10.00";
  std::vector<std::string> listens;
};

class ScaleOrderTest : public ::testing::Test {
protected:
  ScaleOrderTest() { fakes.services.SetLoop(&loop); }
  // The script is queued before DoModal, which plays it; the ticket and the script are captured by
  // reference and live until Run returns.
  void Run(std::function<void(plat::FakeSurface &, ScaleTicket &)> script) {
    ScaleTicket ticket(fakes.services, station.Entry(), station);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      script(s, ticket);
      // A refused or stopped series leaves the ticket open, so it is cancelled here to let DoModal
      // return. This also runs the ticket's closing steps, such as the end of quote listening.
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    ticket.DoModal();
  }
  // Takes the side as a control id and the rest as typed text, so that bad input can be entered
  // too. No focus change is simulated; a test that needs one uses LeaveFocus itself.
  static void Fill(plat::FakeSurface &s, int side, const char *quantity, const char *symbol, const char *price,
                   const char *count, const char *increment) {
    s.Click(side);
    s.SetText(ScaleTicket::kQuantity, quantity);
    s.SetText(ScaleTicket::kSymbol, symbol);
    s.SetText(ScaleTicket::kPrice, price);
    s.SetText(ScaleTicket::kNumber, count);
    s.SetText(ScaleTicket::kIncrement, increment);
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }

  // The order matters: the loop uses the clock of env, and the fakes hold a pointer to the loop.
  // Members are destroyed in reverse, so each outlives its user.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  ScaleOrderTestStation station;
};

TEST_F(ScaleOrderTest, ABuySeriesStepsDownAndCloses) {
  Run([&](plat::FakeSurface &s, ScaleTicket &ticket) {
    EXPECT_EQ(s.GetText(ScaleTicket::kIncrement), "0.01");
    EXPECT_EQ(s.GetText(ScaleTicket::kAccount), "DEF1");
    // Ping- and Spray- routes are never offered.
    EXPECT_EQ(s.GetCount(ScaleTicket::kRoute), 2);
    Fill(s, ScaleTicket::kBuy, "100", "IBM", "10", "5", "0.25");
    EXPECT_EQ(s.GetText(ScaleTicket::kPriceLabel), "Highest Price :");
    s.Click(ScaleTicket::kSend);
    EXPECT_TRUE(s.modal_ended());
    EXPECT_EQ(ticket.OrdersSent(), 5);
  });
  EXPECT_EQ(station.sent,
            (std::vector<std::string>{"BUY 100 IBM 10 DEF1 NSDQ [BR1]", "BUY 100 IBM 9.75 DEF1 NSDQ [BR1]",
                                      "BUY 100 IBM 9.5 DEF1 NSDQ [BR1]", "BUY 100 IBM 9.25 DEF1 NSDQ [BR1]",
                                      "BUY 100 IBM 9 DEF1 NSDQ [BR1]"}));
  // The limit is asked once for the whole series, 5 orders of 100 shares making 500, and not once
  // for each order.
  EXPECT_EQ(station.totals, std::vector<int32_t>{500});
  ASSERT_EQ(station.monies.size(), 1u);
  // Each order counts at its own price: the five prices add up to 47.5, giving 4750, where five
  // orders at the first price would give 5000.
  EXPECT_DOUBLE_EQ(station.monies[0], 100 * (10 + 9.75 + 9.5 + 9.25 + 9));
}

// The quote line follows the symbol's ticks while the ticket is open.
TEST_F(ScaleOrderTest, TheQuoteLineFollowsTheSymbolsTicks) {
  Run([&](plat::FakeSurface &s, ScaleTicket &ticket) {
    s.Type(ScaleTicket::kSymbol, "IBM");
    // Leaving the field is what makes the ticket fetch the quote and start listening; typing alone
    // is not relied on.
    s.LeaveFocus(ScaleTicket::kSymbol);
    EXPECT_EQ(s.GetText(ScaleTicket::kQuoteLine), "IBM 10.00 +0.10");
    station.lastText = "10.05";
    // Hands the message straight to the ticket, which must ask for the quote again and so pick up
    // the new text.
    ticket.Dispatch(0x802A, 0, 0);
    EXPECT_EQ(s.GetText(ScaleTicket::kQuoteLine), "IBM 10.05 +0.10");
    s.Type(ScaleTicket::kSymbol, "MSFT");
    s.LeaveFocus(ScaleTicket::kSymbol);
  });
  // The old symbol is dropped before the new one is heard. The last entry comes from the cancel in
  // Run, so closing must end the listening as well.
  EXPECT_EQ(station.listens, (std::vector<std::string>{"+IBM", "-IBM", "+MSFT", "-MSFT"}));
}

TEST_F(ScaleOrderTest, SeriesStopsWithTheirTexts) {
  struct Case {
    const char *name;
    const char *price;
    const char *count;
    size_t failAt;
    size_t sent;
    const char *box;
  };
  // In the first case the prices run 0.5, 0.25 and then 0, so two orders go and the third is held
  // back. In the second the third send is refused but still recorded, hence 3.
  const Case cases[] = {
      {"prices reaching 0", "0.5", "4", 0, 2,
       "2 of 4 orders sent.  Next Order Price would be invalid.  No more orders will be sent."},
      {"a send refused midway", "10", "5", 3, 3, "Error sending order.  Scale order will not continue."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    station.sent.clear();
    station.failAt = c.failAt;
    Run([&](plat::FakeSurface &s, ScaleTicket &) {
      Fill(s, ScaleTicket::kBuy, "100", "IBM", c.price, c.count, "0.25");
      s.Click(ScaleTicket::kSend);
      EXPECT_FALSE(s.modal_ended());
    });
    EXPECT_EQ(station.sent.size(), c.sent);
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
  }
}

TEST_F(ScaleOrderTest, ASecondSendAfterAPartialSeriesAsksFirst) {
  // The first order goes and the second is refused, so the ticket counts 1 while the station
  // records 2.
  station.failAt = 2;
  fakes.prompt.QueueAnswer(plat::kIdOk); // the send error
  fakes.prompt.QueueAnswer(plat::kIdNo); // do not start again
  Run([&](plat::FakeSurface &s, ScaleTicket &ticket) {
    Fill(s, ScaleTicket::kSell, "100", "IBM", "10", "3", "0.5");
    EXPECT_EQ(s.GetText(ScaleTicket::kPriceLabel), "Lowest Price :");
    s.Click(ScaleTicket::kSend);
    EXPECT_EQ(ticket.OrdersSent(), 1);
    s.Click(ScaleTicket::kSend);
  });
  // Still the two attempts of the first Send: after the answer No the second Send must add none.
  EXPECT_EQ(station.sent.size(), 2u);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1], "The last series stopped after 1 of 3 orders.  Start again from the first price?");
}

TEST_F(ScaleOrderTest, RefusalsSendNothing) {
  struct Case {
    const char *name;
    const char *price;
    const char *count;
    const char *increment;
    const char *symbol;
    int32_t shareLimit;
    const char *box;
  };
  // In the third case 2000000000 orders of 100 shares make 200000000000. Cut to 32 bits that would
  // be -1863462912, which would pass under the limit of 1000000, so the total must be tested
  // before it is narrowed.
  const Case cases[] = {
      {"market", "MKT", "2", "0.1", "IBM", 1000000, "Scale Orders may not be sent at MKT."},
      {"negative increment", "10", "2", "-0.5", "IBM", 1000000, "Invalid Increment."},
      {"total past 32 bits", "10", "2000000000", "0.1", "IBM", 1000000,
       "Total scale order quantity exceeds your limit."},
      {"no quote", "10", "2", "0.1", "NOQUOTE", 1000000,
       "A quote is required to check credit limit.  Please try again.  Scale order NOT sent."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    station.shareLimit = c.shareLimit;
    Run([&](plat::FakeSurface &s, ScaleTicket &) {
      Fill(s, ScaleTicket::kBuy, "100", c.symbol, c.price, c.count, c.increment);
      s.Click(ScaleTicket::kSend);
      EXPECT_FALSE(s.modal_ended());
    });
    // The list is not cleared between cases, so a single stray send would also fail the cases
    // after it.
    EXPECT_TRUE(station.sent.empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
  }
}

TEST_F(ScaleOrderTest, LocatedFollowsShortSalesOfSelfLocatingAccounts) {
  station.selfLocating = {"SELF"};
  station.settings.defaultToLocated = true;
  Run([&](plat::FakeSurface &s, ScaleTicket &) {
    // The account is set before the side is clicked, as the click decides from both whether the
    // located box shows.
    s.SetText(ScaleTicket::kAccount, "SELF");
    s.Click(ScaleTicket::kSellShort);
    EXPECT_TRUE(s.IsVisible(ScaleTicket::kLocated));
    EXPECT_EQ(s.GetCheck(ScaleTicket::kLocated), plat::kBstChecked);
    s.Click(ScaleTicket::kBuy);
    EXPECT_FALSE(s.IsVisible(ScaleTicket::kLocated));
    // Hiding the box must also clear it, so that a tick from the short sale does not stay on under
    // a buy.
    EXPECT_EQ(s.GetCheck(ScaleTicket::kLocated), plat::kBstUnchecked);
  });
}

} // namespace
} // namespace qel
