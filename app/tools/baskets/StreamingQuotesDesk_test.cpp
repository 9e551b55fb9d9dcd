/*
 * Runs streaming quotes desks against the fixture's fake hosts, order sink, prompts and clock, and
 * checks what their controls, basket lines and registrations show. Most tests prepare the hosts
 * first, since a desk reads them while it opens, then call its event handlers directly and compare
 * control texts. Desks opened in one test share the desk list and the quote register, so the order
 * of opening decides who gets the market maker route and how many users a quote has. The last test
 * drives the template manager over the same list.
 */
#include "app/tools/baskets/StreamingQuotesDesk.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/baskets/StreamingQuoteManager.h"
#include "app/tools/baskets/testing/StreamingQuotesDeskFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {
namespace {

using StreamingQuotesDeskTest = StreamingQuotesDeskFixture;

// Reads the cells from top to bottom in display order, so comparing a column checks the sorting as
// well as the texts.
std::vector<std::string> DeskColumn(const StreamingQuotesDesk &desk, int32_t column) {
  std::vector<std::string> cells;
  for (size_t row = 0; row < desk.GetBasketRowCount(); ++row)
    cells.push_back(desk.GetBasketCellText(row, column));
  return cells;
}

// Expected values are the sides first, then the route name. The sides come from the first pair of
// parentheses, so "ARCAQTS (MM) (SELL)" gives "MM". A missing closing parenthesis is tolerated,
// and outer spaces stay in the name unless trimming is asked for.
TEST(StreamingRouteTextParse, SidesAndRouteName) {
  const struct {
    const char *text;
    bool trim;
    StreamingRouteText expected;
  } cases[] = {
      {"ARCA", false, {"", "ARCA"}},
      {"ARCA (BUY)", false, {"BUY", "ARCA"}},
      {"ARCAQTS (MM) (SELL)", false, {"MM", "ARCAQTS"}},
      {"NSDQ (SELL", false, {"SELL", "NSDQ"}},
      {"  ARCA (BUY)  ", true, {"BUY", "ARCA"}},
      {" ARCA ", false, {"", " ARCA "}},
      {"", false, {"", ""}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParseStreamingRouteText(c.text, c.trim), c.expected) << c.text;
}

TEST_F(StreamingQuotesDeskTest, OpeningFillsTheControlsAndRegistersTheQuoteAndListeners) {
  // These settings must stand before Open, because the desk reads them while it opens.
  m_host.symbolCustomers["SPY"] = "MA1";
  m_quoteHost.ini[{"StreamingQuotesSPY", "SuspendIfCrossed"}] = 1;
  m_host.ini[{"StreamingQuotes", "ShowAdjusted"}] = 1;
  m_host.ini[{"Basket", "DecimalPlaces"}] = 3;
  auto desk = Open();

  // Each route name is offered plain, then with BUY and with SELL. The sides are appended even to
  // a name that already carries "(MM)".
  EXPECT_EQ(desk->Control(sqdesk::kRoute).entries,
            (std::vector<std::string>{"ARCA", "ARCA (BUY)", "ARCA (SELL)", "ARCAQTS (MM)", "ARCAQTS (MM) (BUY)",
                                      "ARCAQTS (MM) (SELL)", "NSDQ", "NSDQ (BUY)", "NSDQ (SELL)"}));
  EXPECT_EQ(desk->GetRouteText(), "ARCAQTS (MM)");
  EXPECT_EQ(desk->GetQuoteSides(), "MM");
  EXPECT_EQ(desk->GetCaption(), "SPY ARCAQTS - Streaming Quotes");

  const DeskControl &account = desk->Control(sqdesk::kAccount);
  EXPECT_EQ(account.entries, (std::vector<std::string>{"ACC1", "ACC2", "MA1"}));
  // The account set for SPY wins the selection, while the default customer stays the first one,
  // ACC1.
  EXPECT_EQ(account.text, "MA1");
  EXPECT_EQ(desk->GetDefaultCustomer(), "ACC1");

  // Templates in byte order of their keys.
  EXPECT_EQ(desk->Control(sqdesk::kTemplate).entries, (std::vector<std::string>{"Wide", "Basic", "Offer only"}));
  // Templates are listed, but none is chosen until the user picks one.
  EXPECT_EQ(desk->Control(sqdesk::kTemplate).selection, -1);

  StreamingQuote *quote = desk->GetQuote();
  ASSERT_NE(quote, nullptr);
  EXPECT_EQ(m_register.GetUserCount(quote), 1);
  EXPECT_EQ(quote->GetKey(), "__SPY_");
  // The check mark comes from the section of this underlying, "StreamingQuotesSPY", not from the
  // general "StreamingQuotes" section that holds ShowAdjusted.
  EXPECT_TRUE(desk->Control(sqdesk::kSuspendIfCrossed).checked);
  // Window 77 listens to both basket members and to the underlying, but SPY gets no basket line of
  // its own, hence three symbols here and two lines below.
  EXPECT_EQ(m_host.advised, (std::set<std::pair<plat::WindowId, std::string>>{{77, "IBM"}, {77, "MSFT"}, {77, "SPY"}}));
  ASSERT_EQ(desk->BasketLines().size(), 2u);
  EXPECT_EQ(desk->BasketLines().at("MSFT").templateQuantity, 200);

  EXPECT_TRUE(desk->IsShowAdjusted());
  EXPECT_TRUE(desk->Control(sqdesk::kShowAdjusted).checked);
  EXPECT_EQ(desk->GetDecimalPlaces(), 3);
  EXPECT_EQ(desk->GetTotalsCurrency(), "USD");
  EXPECT_EQ(desk->Control(sqdesk::kCurrencyLine).text,
            "Positions expressed in currency of trade, totals in USD, except where noted.  Go to Help | About "
            "Currency on the main window for more on currency and exchange rates.");

  // What the desk never runs stays disabled; the quote buttons wait.
  for (int32_t id :
       {sqdesk::kUseFixedQuote, sqdesk::kFixedBid, sqdesk::kFixedOfferSize, sqdesk::kAlwaysOnBid, sqdesk::kNeverImprove,
        sqdesk::kNeverImproveCents, sqdesk::kSuspendIfCrossed, sqdesk::kIndicesFromFile, sqdesk::kShort,
        sqdesk::kAccept, sqdesk::kDiscard, sqdesk::kSuspendAll, sqdesk::kCancelAll, sqdesk::kCancelAllSymbols,
        sqdesk::kLevels[1].bidAmount, sqdesk::kLevels[3].offerSize, sqdesk::kLevels[0].s, sqdesk::kLevels[2].r})
    EXPECT_FALSE(desk->Control(id).enabled) << id;
  // Only the first level takes amounts. The later levels were checked as disabled above.
  for (int32_t id : {sqdesk::kLevels[0].bidAmount, sqdesk::kLevels[0].offerSize, sqdesk::kTemplate, sqdesk::kRoute,
                     sqdesk::kAccount})
    EXPECT_TRUE(desk->Control(id).enabled) << id;
  EXPECT_EQ(desk->Control(sqdesk::kCancelAll).text, "Cancel All");

  // The first refresh offers Accept for a quote not started.
  desk->OnTimer(kStreamingQuotesDeskTimer);
  // Accept was disabled right after opening, so it is the timer's refresh that enables it.
  EXPECT_TRUE(desk->Control(sqdesk::kAccept).enabled);
  EXPECT_EQ(desk->Control(sqdesk::kQuotesStatus).text, "Not Started");
  EXPECT_EQ(desk->Control(sqdesk::kTradingStatus).text, "");
}

// The market maker route is held per underlying and only while a desk is on it. Each Open
// therefore depends on the routes of the desks opened before it.
TEST_F(StreamingQuotesDeskTest, OnlyOneDeskOfAnUnderlyingTakesTheMarketMakerRoute) {
  auto first = Open(m_template, 77);
  auto second = Open(m_template, 78);
  // A different underlying is not affected by the SPY desk on the same route.
  auto other = Open(MakeBasketTemplate("QQQ"), 79);
  EXPECT_EQ(first->GetRouteText(), "ARCAQTS (MM)");
  EXPECT_EQ(second->GetRouteText(), "ARCA");
  EXPECT_EQ(second->GetCaption(), "SPY ARCA - Streaming Quotes");
  EXPECT_EQ(other->GetRouteText(), "ARCAQTS (MM)");
  // Desks of one underlying share its quote.
  EXPECT_EQ(first->GetQuote(), second->GetQuote());
  EXPECT_EQ(m_register.GetUserCount(first->GetQuote()), 2);

  // Once the first moved off the route, a new desk takes it again.
  first->OnRouteSelChange(0);
  // Entry 0 of the route list is plain "ARCA", so no SPY desk is left on ARCAQTS when the third
  // one opens.
  auto third = Open(m_template, 80);
  EXPECT_EQ(third->GetRouteText(), "ARCAQTS (MM)");

  // With no market maker route on offer, the desk starts on the first name in the host's order,
  // here NSDQ and not ARCA.
  m_host.routeNames = {"NSDQ", "ARCA"};
  auto plain = Open(MakeBasketTemplate("DIA"), 81);
  EXPECT_EQ(plain->GetRouteText(), "NSDQ");
}

// The same market is shown twice, first plain and then adjusted. The plain differences are basket
// minus underlying: last 507 - 500.25 = 6.75, and ask 515 - 500.50 = 14.50. The bids are equal,
// and the zero shows as "_".
TEST_F(StreamingQuotesDeskTest, FairValueFiguresPlainAndAdjusted) {
  // Adjusted values: 50 index points off every total (delta 10 -> 5 points).
  auto basketTemplate = MakeBasketTemplate("SPY");
  // Operation 'S' takes the amount off: 50 over 10 deltas lowers the index by 5, so a bid of 500
  // becomes 495.
  basketTemplate->m_fillAdjustments.push_back({.amount = 50, .operation = 'S', .comment = "", .currency = "USD"});
  auto desk = Open(basketTemplate);
  Basket &basket = *desk->GetQuote()->GetBasket();
  BasketCollection &baskets = m_quoteHost.baskets;
  baskets.SetSecurities(&m_quoteHost.securities);
  // Two baskets of 10 deltas each give the 20.00 basket deltas expected below. The underlying has
  // no position, so the net is the same.
  Basket *sent = baskets.CreateFromTemplate(basketTemplate, "NY", "ST1", 2);
  ASSERT_NE(sent, nullptr);
  sent->SetSideCode('B');
  baskets.UpdatePosition("NY", "ST1", "SPY", "BUY", 10, 2, "ACC1", sent->GetBasketId(), sent->GetBasketDate());
  // Entry 0 selects ACC1, the account under which the position was just booked.
  desk->OnAccountSelChange(0);
  ASSERT_EQ(desk->GetQuote()->GetAccount(), "ACC1");

  desk->OnShowAdjusted(false);
  EXPECT_EQ(m_host.ini.at({"StreamingQuotes", "ShowAdjusted"}), 0);
  // The basket's own totals stay unadjusted. The adjustment is applied to the figures shown, not
  // stored in the index.
  EXPECT_EQ(basket.Totals().bidIndex, 500);
  const std::pair<int32_t, const char *> plain[] = {
      {sqdesk::kName, "SPYB.BSK"},
      {sqdesk::kDescription, "Index basket"},
      {sqdesk::kDivisor, "4"},
      {sqdesk::kDeltas, "10"},
      {sqdesk::kType, "CapWeighted"},
      {sqdesk::kNumIssues, "2"},
      {sqdesk::kNumShares, "300"},
      {sqdesk::kUnderlyingDeltas, "0"},
      {sqdesk::kBasketDeltas, "20.00"},
      {sqdesk::kNetDeltas, "20.00"},
      {sqdesk::kUnderlyingLast, "500.25"},
      {sqdesk::kUnderlyingBid, "500.00"},
      {sqdesk::kUnderlyingAsk, "500.50"},
      {sqdesk::kBasketLast, "507"},
      {sqdesk::kBasketBid, "500"},
      {sqdesk::kBasketAsk, "515"},
      {sqdesk::kDiffLast, "6.7500"},
      {sqdesk::kDiffBid, "_"},
      {sqdesk::kDiffAsk, "14.5000"},
      // The arbitrage cells price the adjusted basket either way.
      {sqdesk::kBuyBasketSellUnderlying, "-10.0000"},
      {sqdesk::kSellBasketBuyUnderlying, "-5.5000"},
  };
  for (const auto &[id, text] : plain)
    EXPECT_EQ(desk->Control(id).text, text) << id;

  desk->OnShowAdjusted(true);
  EXPECT_EQ(m_host.ini.at({"StreamingQuotes", "ShowAdjusted"}), 1);
  // All three basket figures drop by 5 and the differences follow: 502 - 500.25 = 1.75, 495 - 500
  // = -5 and 510 - 500.50 = 9.50. Buying the basket at 510 and selling the underlying at 500 gives
  // -10. Selling the basket at 495 and buying the underlying at 500.50 gives -5.50. These two
  // amounts match the plain view and only their format changes.
  const std::pair<int32_t, const char *> adjusted[] = {
      {sqdesk::kBasketLast, "502.00"},
      {sqdesk::kBasketBid, "495.00"},
      {sqdesk::kBasketAsk, "510.00"},
      {sqdesk::kDiffLast, "1.75"},
      {sqdesk::kDiffBid, "(5.00)"},
      {sqdesk::kDiffAsk, "9.50"},
      {sqdesk::kBuyBasketSellUnderlying, "(10.00)"},
      {sqdesk::kSellBasketBuyUnderlying, "(5.50)"},
  };
  for (const auto &[id, text] : adjusted)
    EXPECT_EQ(desk->Control(id).text, text) << id;
}

// A line's deviation is the net position from orders minus the shares that the sent baskets call
// for. The four symbols cover a positive, a negative and a zero deviation, a missing bid and a
// missing security.
TEST_F(StreamingQuotesDeskTest, BasketLinesCountTheTradersOrdersOfThisBasketAgainstTheIndexPosition) {
  auto basketTemplate = MakeBasketTemplate("SPY");
  basketTemplate->AddItem("XYZ", 50);  // no security
  basketTemplate->AddItem("ORCL", 10); // no bid: its last prices the money
  m_quoteHost.securities.refused = {"XYZ"};
  // The figures are bid, ask and last, so ORCL has no bid but does have a last of 7.
  Quote("ORCL", 0, 7.5, 7);
  m_quoteHost.allCustomers = false;
  m_quoteHost.myCustomers = {"ACC1"};
  // Only the first two orders count, 300 - 50 = 250. The others are left out for their branch,
  // their account and their basket reference, in that order.
  m_host.positions[{"ACC1", "IBM"}] = {
      {.branch = "NY", .account = "ACC1", .buy = true, .quantity = 300, .basketReference = "SPY"},
      {.branch = "NY", .account = "ACC1", .buy = false, .quantity = 50, .basketReference = "SPY"},
      {.branch = "LDN", .account = "ACC1", .buy = true, .quantity = 1000, .basketReference = "SPY"},
      {.branch = "NY", .account = "ACC9", .buy = true, .quantity = 1000, .basketReference = "SPY"},
      {.branch = "NY", .account = "ACC1", .buy = true, .quantity = 700, .basketReference = "QQQ"},
  };
  m_host.positions[{"ACC1", "XYZ"}] = {
      {.branch = "NY", .account = "ACC1", .buy = true, .quantity = 100, .basketReference = "SPY"}};
  m_host.positions[{"ACC1", "ORCL"}] = {
      {.branch = "NY", .account = "ACC1", .buy = true, .quantity = 30, .basketReference = "SPY"}};
  auto desk = Open(basketTemplate);
  BasketCollection &baskets = m_quoteHost.baskets;
  // Two baskets are sent, so each line's basket position is twice its template quantity: 2 x 100 =
  // 200 for IBM.
  Basket *sent = baskets.CreateFromTemplate(basketTemplate, "NY", "ST1", 2);
  ASSERT_NE(sent, nullptr);
  sent->SetSideCode('B');
  baskets.UpdatePosition("NY", "ST1", "SPY", "BUY", 10, 2, "ACC1", sent->GetBasketId(), sent->GetBasketDate());
  desk->OnAccountSelChange(0);
  desk->CalculateFairValue();

  // IBM is 250 - 200 = 50, at the bid of 10 makes 500. MSFT is 0 - 400 = -400, at the ask of 20.50
  // makes -8200. ORCL is 30 - 20 = 10, at the last of 7 makes 70. XYZ comes out even, so it needs
  // no price.
  const std::map<std::string, std::tuple<int32_t, double, double, double>> expected = {
      // net position, basket position, deviation, deviation money
      {"IBM", {250, 200, 50, 500}},    // bid for a positive deviation
      {"MSFT", {0, 400, -400, -8200}}, // ask otherwise
      {"ORCL", {30, 20, 10, 70}},      // no bid: the last
      {"XYZ", {100, 100, 0, 0}},
  };
  for (const auto &[symbol, figures] : expected) {
    const StreamingBasketLine &line = desk->BasketLines().at(symbol);
    EXPECT_EQ(std::make_tuple(line.netPosition, line.basketPosition, line.deviation, line.deviationMoney), figures)
        << symbol;
  }
  ASSERT_EQ(desk->GetBasketRowCount(), 4u);
  EXPECT_EQ(DeskColumn(*desk, 0), (std::vector<std::string>{"IBM", "MSFT", "ORCL", "XYZ"}));
  EXPECT_EQ(DeskColumn(*desk, 1), (std::vector<std::string>{"100", "200", "10", "50"}));
  // ORCL's bid of zero shows as "_", while XYZ, having no security, shows an empty cell.
  EXPECT_EQ(DeskColumn(*desk, 3), (std::vector<std::string>{"10.0000", "20.0000", "_", ""}));
  EXPECT_EQ(DeskColumn(*desk, 5), (std::vector<std::string>{"50.00", "-400.00", "10.00", "0"}));
  EXPECT_EQ(DeskColumn(*desk, 6), (std::vector<std::string>{"500.00", "-8,200.00", "70.00", "0"}));

  // Sorting by the deviations goes by their size.
  const struct {
    int32_t column;
    bool ascending;
    std::vector<std::string> order;
  } sorts[] = {
      {5, true, {"XYZ", "ORCL", "IBM", "MSFT"}},
      {5, false, {"MSFT", "IBM", "ORCL", "XYZ"}},
      {6, true, {"XYZ", "ORCL", "IBM", "MSFT"}},
      // A line without a security never comes before another.
      {3, true, {"ORCL", "IBM", "MSFT", "XYZ"}},
      {3, false, {"MSFT", "IBM", "ORCL", "XYZ"}},
      {1, false, {"MSFT", "IBM", "XYZ", "ORCL"}},
      {9, true, {"IBM", "MSFT", "ORCL", "XYZ"}},
  };
  // Each sort starts from the order the one before left behind. No two lines tie in the columns
  // used, so the results do not depend on that. Column 9 does not exist and falls back to the
  // symbol.
  for (const auto &sort : sorts) {
    desk->SortBasketList(sort.column, sort.ascending);
    EXPECT_EQ(DeskColumn(*desk, 0), sort.order) << sort.column << " " << sort.ascending;
  }

  // The basket order box neutralizes the deviations of the rows shown.
  desk->SortBasketList(5, false);
  std::vector<std::pair<std::string, double>> handed;
  for (const NeutralizeLine &line : desk->GetNeutralizeLines())
    handed.emplace_back(line.symbol, line.deviation);
  // The lines are handed over in display order with their signs kept, although the sort itself
  // ignored the signs.
  EXPECT_EQ(handed,
            (std::vector<std::pair<std::string, double>>{{"MSFT", -400}, {"IBM", 50}, {"ORCL", 10}, {"XYZ", 0}}));
  // Row 3 is the last of the four, XYZ. Row 9 is past the end and is dropped without an error.
  const std::vector<NeutralizeLine> selected = desk->GetNeutralizeLines({3, 9});
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].symbol, "XYZ");
  EXPECT_FALSE(selected[0].stock); // no security
}

// The wait is counted from the last recompute, not from the last change.
TEST_F(StreamingQuotesDeskTest, SecurityChangesRecomputeAtMostEveryThreeSecondsTheTimerAlways) {
  auto desk = Open();
  QuotedSecurity &spy = Quote("SPY", 500, 500.5, 500.25);
  desk->OnSecurityChanged();
  // The first change is computed at once and its time is stored. The steps below are measured from
  // it.
  EXPECT_EQ(desk->GetLastRecompute(), plat::GetSystemTimeAsFileTime());

  const struct {
    uint64_t afterMs;
    double last;
    const char *shown;
  } steps[] = {
      {2000, 501, "500.25"},
      {1000, 502, "500.25"}, // exactly 3 seconds: still waits
      {1, 503, "503.00"},
  };
  // The advances add up to 2000, 3000 and 3001 ms. The two ignored changes do not restart the
  // wait, otherwise the third, 1 ms after the second, would be ignored too.
  for (const auto &step : steps) {
    m_clock.AdvanceMs(step.afterMs);
    spy.last = step.last;
    desk->OnSecurityChanged();
    EXPECT_EQ(desk->Control(sqdesk::kUnderlyingLast).text, step.shown) << step.last;
  }
  spy.last = 504;
  // No time has passed since the recompute that showed 503, so only the timer's disregard of the
  // wait can bring up 504.
  desk->OnTimer(kStreamingQuotesDeskTimer);
  EXPECT_EQ(desk->Control(sqdesk::kUnderlyingLast).text, "504.00");
}

TEST_F(StreamingQuotesDeskTest, TotalsCurrencyFollowsTheUnderlyingWhenItHasASecurity) {
  m_host.baseCurrency = "GBP";
  auto desk = Open();
  EXPECT_EQ(desk->GetTotalsCurrency(), "USD");
  // SPY has a security, whose currency beats both the host's base currency and one set from
  // outside.
  desk->SetTotalsCurrency("EUR", true);
  EXPECT_EQ(desk->GetTotalsCurrency(), "USD");

  // The refusal must be in place before the desk opens, so that IDX gets no security and the
  // totals fall back to the base currency.
  m_quoteHost.securities.refused = {"IDX"};
  auto index = Open(MakeBasketTemplate("IDX"), 78);
  EXPECT_EQ(index->GetTotalsCurrency(), "GBP");
  // The list passes the currency to both desks, but only the one without a security for its
  // underlying takes it.
  m_desks.SetTotalsCurrency("EUR");
  EXPECT_EQ(index->GetTotalsCurrency(), "EUR");
  EXPECT_NE(index->Control(sqdesk::kCurrencyLine).text.find("totals in EUR,"), std::string::npos);
  EXPECT_NE(desk->Control(sqdesk::kCurrencyLine).text.find("totals in USD,"), std::string::npos);
}

TEST_F(StreamingQuotesDeskTest, ClosingAsksStopsBothOrdersAndGivesTheQuoteBack) {
  auto first = Open(m_template, 77);
  auto second = Open(m_template, 78);
  SelectTemplate(*first, "Basic");
  ASSERT_TRUE(first->OnAccept());
  // Accepting sends two orders, the bid and the offer, and closing has to cancel both.
  ASSERT_EQ(m_orders.added.size(), 2u);
  StreamingQuote *quote = first->GetQuote();

  // One scripted refusal comes first: the desk stays open, nothing is cancelled and it remains in
  // the list. The second attempt is agreed to.
  m_prompts.answers = {false};
  EXPECT_FALSE(first->OnCancel());
  EXPECT_TRUE(m_orders.cancelled.empty());
  EXPECT_EQ(m_desks.Desks().size(), 2u);

  EXPECT_TRUE(first->OnCancel());
  EXPECT_EQ(m_prompts.shown, (std::vector<std::string>{"ask QEL: Close window & stop Streaming Quotes?",
                                                       "ask QEL: Close window & stop Streaming Quotes?"}));
  // The bid first, then the offer.
  EXPECT_EQ(m_orders.cancelled, (std::vector<std::string>{first->GetBidOrderKey(), first->GetOfferOrderKey()}));
  EXPECT_TRUE(first->IsClosing());
  EXPECT_EQ(first->GetQuote(), nullptr);
  EXPECT_EQ(m_desks.Desks(), (std::vector<StreamingQuotesDesk *>{second.get()}));
  // The quote lives on because the second desk still uses it. The pointer was taken before
  // closing, as the closed desk no longer gives it out.
  EXPECT_EQ(m_register.GetUserCount(quote), 1);
  // Window 77 has given up its listeners, and those of window 78 for the same symbols are
  // untouched.
  EXPECT_EQ(m_host.advised, (std::set<std::pair<plat::WindowId, std::string>>{{78, "IBM"}, {78, "MSFT"}, {78, "SPY"}}));
  // A late timer tick or button press on a closed desk must be harmless, since the object outlives
  // its window here.
  first->OnTimer(kStreamingQuotesDeskTimer);
  EXPECT_FALSE(first->OnAccept());

  // The last user's close deletes the quote; the button asks nothing.
  second->OnCloseAndStop();
  EXPECT_EQ(m_register.Count(), 0u);
  EXPECT_TRUE(m_host.advised.empty());
  EXPECT_EQ(m_prompts.shown.size(), 2u);
}

// Every handler must cope with having neither quote nor basket: the calls below neither send
// orders nor open windows.
TEST_F(StreamingQuotesDeskTest, ADeskWithoutTemplateShowsAndSendsNothing) {
  auto desk = Open(nullptr);
  EXPECT_EQ(desk->GetQuote(), nullptr);
  EXPECT_EQ(m_register.Count(), 0u);
  desk->OnTimer(kStreamingQuotesDeskTimer);
  desk->CalculateFairValue();
  EXPECT_FALSE(desk->OnAccept());
  desk->OnCancelAll();
  desk->OnLaunchPnc();
  EXPECT_TRUE(m_orders.added.empty());
  EXPECT_TRUE(m_host.opened.empty());
  EXPECT_EQ(desk->Control(sqdesk::kName).text, "");
  // With no basket there is no quote to object to, so the check passes.
  EXPECT_TRUE(desk->CheckBasketQuotes());
}

TEST_F(StreamingQuotesDeskTest, QuoteBookShowsTheFloatingOrdersItFinds) {
  auto desk = Open();
  desk->UpdateQuoteBook();
  // Before Accept there are no floating orders, so the book has no row at all.
  EXPECT_TRUE(desk->GetQuoteBook().empty());

  SelectTemplate(*desk, "Basic");
  ASSERT_TRUE(desk->OnAccept());
  // Only the bid can be found so far, so the row appears with empty offer cells. The price is
  // shown to two decimals, 499.953 as 499.95.
  m_orders.figures[desk->GetBidOrderKey()] = {.price = 499.953, .size = 500};
  desk->UpdateQuoteBook();
  ASSERT_EQ(desk->GetQuoteBook().size(), 1u);
  EXPECT_EQ(desk->GetQuoteBook()[0], (StreamingQuoteBookRow{"", "499.95", "500", "", ""}));
  // The offer joins the existing row instead of adding a second one.
  m_orders.figures[desk->GetOfferOrderKey()] = {.price = 515.05, .size = 600};
  desk->UpdateQuoteBook();
  EXPECT_EQ(desk->GetQuoteBook()[0], (StreamingQuoteBookRow{"", "499.95", "500", "515.05", "600"}));
}

TEST_F(StreamingQuotesDeskTest, AccountMaxPositionAndButtonsOfTheWindow) {
  auto desk = Open();
  StreamingQuote &quote = *desk->GetQuote();
  desk->OnAccountSelChange(1);
  EXPECT_EQ(quote.GetAccount(), "ACC2");
  EXPECT_EQ(desk->Control(sqdesk::kAccount).text, "ACC2");

  dov::ScopedTraceLines trace;
  const struct {
    const char *text;
    int32_t maximum;
    bool refused;
  } cases[] = {
      {"1000", 1000, false}, {"", -1, false},    {"500", 500, false},        {"abc", 500, true},
      {"-5", 500, true},     {"1.5", 500, true}, {"99999999999", 500, true}, {" 0 ", 0, false},
  };
  // The cases build on each other: a refused text keeps the 500 accepted before it and shows one
  // message. An empty text sets -1, and spaces around a number are allowed. Signs, fractions,
  // letters and numbers too large for the field are refused.
  for (const auto &c : cases) {
    m_prompts.shown.clear();
    desk->SetControlText(sqdesk::kMaxPosition, c.text);
    desk->OnMaxPositionKillFocus();
    EXPECT_EQ(quote.GetMaxPosition(), c.maximum) << c.text;
    EXPECT_EQ(m_prompts.shown.size(), c.refused ? 1u : 0u) << c.text;
  }
  EXPECT_TRUE(trace.Has("\"99999999999\" refused"));
  // A refusal asks for the focus to return to the field, and the accepted " 0 " after it does not
  // withdraw that request.
  EXPECT_EQ(desk->GetFocusRequest(), sqdesk::kMaxPosition);

  desk->OnLaunchPnc();
  desk->OnTemplates();
  EXPECT_EQ(m_host.opened, (std::vector<std::string>{"PNC SPY", "Templates 77"}));
}

TEST_F(StreamingQuotesDeskTest, DeskListFindsCountsAndRefreshes) {
  auto first = Open(m_template, 77);
  auto second = Open(m_template, 78);
  m_desks.Add(nullptr);
  EXPECT_EQ(m_desks.Desks().size(), 2u);
  // The second desk is on ARCA because the first already took the market maker route for SPY.
  EXPECT_EQ(m_desks.Find("SPY", "ARCA"), second.get());
  EXPECT_EQ(m_desks.Find("SPY", "ARCAQTS (MM)"), first.get());
  EXPECT_EQ(m_desks.Find("SPY", ""), nullptr);
  // The underlying is compared with its case, so "spy" finds nothing.
  EXPECT_EQ(m_desks.Find("spy", "ARCA"), nullptr);

  // Templates are looked up by key here, while SelectTemplate goes by the name shown: "Template0"
  // is the one called "Wide".
  const StreamingQuoteTemplate *wide = m_templates.Find("Template0");
  EXPECT_EQ(m_desks.CountTemplateUse(wide), 0);
  SelectTemplate(*first, "Wide");
  SelectTemplate(*second, "Wide");
  EXPECT_EQ(m_desks.CountTemplateUse(wide), 2);
  EXPECT_EQ(m_desks.CountTemplateUse(nullptr), 0);
  EXPECT_EQ(m_desks.CountTemplateUse(m_templates.Find("Template1")), 0);

  // The list is now first, second, first. Remove drops only the earliest entry, which leaves
  // second, first.
  m_desks.Add(first.get());
  m_desks.Remove(first.get());
  EXPECT_EQ(m_desks.Desks(), (std::vector<StreamingQuotesDesk *>{second.get(), first.get()}));
}

// The template manager reaches the open desks through their list.
class DeskManagerPorts : public StreamingQuoteManagerPrompts, public StreamingQuoteTemplateEditorRunner {
public:
  void ShowMessage(const std::string &text) override { messages.push_back(text); }
  bool RunTemplateEditor(StreamingQuoteTemplate *quoteTemplate) override {
    // A null template means that a new one is wanted. Editing an existing one, or having no
    // createNew set, counts as cancelled.
    return !quoteTemplate && createNew && createNew();
  }
  std::vector<std::string> messages;
  std::function<bool()> createNew;
};

TEST_F(StreamingQuotesDeskTest, TheTemplateManagerSeesWhatTheDesksUse) {
  auto first = Open(m_template, 77);
  auto second = Open(m_template, 78);
  SelectTemplate(*first, "Wide");
  DeskManagerPorts ports;
  // Adds a fourth template to the store and reports success as the editor would after saving.
  ports.createNew = [this] { return AddQuoteTemplate("Template2", "Narrow", {}, -1).m_strKey == "Template2"; };
  StreamingQuoteManagerCore manager(m_templates, ports, ports, m_desks);

  // Entry 0 is "Wide", which the first desk has selected, so the manager refuses and the store
  // keeps its three templates.
  manager.OnDelete(0);
  EXPECT_EQ(ports.messages, (std::vector<std::string>{"Cannot delete a currently active template."}));
  EXPECT_EQ(m_templates.Count(), 3u);

  // A new template reaches every desk, whose choice starts again.
  manager.OnCreateNew();
  EXPECT_EQ(second->Control(sqdesk::kTemplate).entries,
            (std::vector<std::string>{"Wide", "Basic", "Offer only", "Narrow"}));
  // Refilling the list dropped the first desk's selection, so "Wide" is no longer in use and the
  // same deletion now goes through.
  EXPECT_EQ(first->GetSelectedQuoteTemplate(), nullptr);
  manager.OnDelete(0);
  EXPECT_EQ(first->Control(sqdesk::kTemplate).entries, (std::vector<std::string>{"Basic", "Offer only", "Narrow"}));
}

} // namespace
} // namespace qel
