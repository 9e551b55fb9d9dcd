/*
 * Exercises the option position store through its public calls and the rows it keeps. Customer
 * positions go in through the positions fixture, a refresh turns them into rows grouped by
 * customer key and underlying, and Recalculate prices those rows from the store's rates, dividends
 * and volatilities. Other tests follow the timer work, the version counters that tell when inputs
 * moved, and the subscriptions. The store is given plain seconds as its time, counting from 1000,
 * while date-based logic reads the fake clock.
 */
#include "app/positions/options/OptionPositions.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/positions/testing/PositionsFixture.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// An order of an account in an option, over its own record.
struct StoreOrder {
  // An order with executed equal to quantity is finished, one with executed 0 is still working;
  // the test on flat positions rests on that difference.
  StoreOrder(const std::string &account, const std::string &side, const std::string &symbol, int32_t quantity,
             int32_t executed)
      : record(std::make_unique<OrderData>()), order(record.get()) {
    record->account = account;
    record->sideWord = side;
    record->symbol = symbol;
    record->quantity = quantity;
    record->executed = executed;
    record->averagePrice = executed ? 1.0 : 0;
    record->priceText = "1";
  }
  // Declared before the order, which is built on a bare pointer to it, so it is made first and
  // destroyed last.
  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
};

class OptionPositionsTest : public ::testing::Test, protected PositionsFixture {
protected:
  OptionPositionsTest() {
    securities.stocks = true;
    host.securities = &securities;
    host.customers = &positions;
    host.underlyings["XYZ"] = "XYZ";
  }

  // The row of a customer key and underlying; null when there is none.
  CPositionEntry *Row(const std::string &key, const std::string &underlying, const std::string &rowKey) {
    // Uses the finding calls, which make nothing; CustOptionPositions and OptionPositionEntries
    // would create what they do not find and hide a missing row.
    CCustOptionPositions *customer = store.FindCustOptionPositions(key);
    COptionPositionEntries *entries = customer ? customer->FindOptionPositionEntries(underlying) : nullptr;
    if (!entries)
      return nullptr;
    auto found = entries->m_rowsByKey.find(rowKey);
    return found == entries->m_rowsByKey.end() ? nullptr : found->second;
  }

  // The parts below hold references upward: the descriptions to the host, the store to both. The
  // clock is replaced before they are made.
  plat::FakeClock clock; // 2026-01-05 14:30 UTC, a Monday
  plat::ScopedClock scopedClock{clock};
  FakeSecurities securities;
  FakeOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, "", 1000};
};

// --- rows from their keys

TEST_F(OptionPositionsTest, RowKeysGiveDescriptionExpiryAndStrike) {
  struct Case {
    const char *key;
    const char *description;
    double strike;
    int day, month, year;
  };
  // A key is root, date and strike. The date is a month and year, with or without a day in front:
  // JAN24 leaves the day 0, 19JAN24 sets it to 19. A bad part costs the ones that hang on it but
  // not the rest: ABC24 still yields the year 2024, with month and strike 0.
  const Case cases[] = {
      {"XYZ_JAN24_150", "XYZ JAN24 150", 150, 0, 1, 2024},
      {"XYZ_19JAN24_150", "XYZ 19JAN24 150", 150, 19, 1, 2024},
      {"XYZ_JAN24_12.5", "XYZ JAN24 12.5", 12.5, 0, 1, 2024},
      {"XYZ_ABC24_150", "XYZ ABC24", 0, 0, 0, 2024}, // no such month: no strike
      {"XYZ_JAN00_150", "XYZ JAN00", 0, 0, 0, 0},    // year 0: nothing more
      {"XYZ_JANXX_150", "XYZ JANXX", 0, 0, 0, 0},    // no year at all
      {"XYZ_JA_150", "XYZ", 0, 0, 0, 0},             // neither date form
      {"XYZ_JAN24_", "", 0, 0, 0, 0},                // nothing after the second "_"
      {"XYZ", "", 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    CPositionEntry row(c.key, store.Months());
    EXPECT_EQ(row.m_shortDescription, c.description) << c.key;
    EXPECT_DOUBLE_EQ(row.m_strike, c.strike) << c.key;
    EXPECT_EQ(row.m_expiryDay, c.day) << c.key;
    EXPECT_EQ(row.m_expiryMonth, c.month) << c.key;
    EXPECT_EQ(row.m_expiryYear, c.year) << c.key;
    EXPECT_EQ(row.m_key, c.key);
    EXPECT_TRUE(row.m_defaultVolatility);
    EXPECT_EQ(row.m_color, 0xFFDEC0u);
    EXPECT_EQ(row.m_settings[0], 1);
  }
}

TEST_F(OptionPositionsTest, LongDescriptionOnlyFromAConfirmedExpiryOfTheSameMonth) {
  COptionPositionEntries *entries = store.CustOptionPositions("A1")->OptionPositionEntries("XYZ");
  OptionModelRecord option;
  ASSERT_TRUE(dov::OleDateFromCalendar(2024, 1, 19, option.expiryDate));
  CPositionEntry *guessed = entries->PositionEntry("XYZ_JAN24_150", option);
  EXPECT_EQ(guessed->m_longDescription, "") << "the expiry came from the symbol";
  option.expiryConfirmed = true;
  // The same key now gets the full date, because the expiry is confirmed and falls in the key's
  // month. A key with its own day, 19JAN24, and one of another month, FEB24, keep it empty.
  EXPECT_EQ(entries->PositionEntry("XYZ_JAN24_150", option)->m_longDescription, "XYZ JAN 19 2024 150");
  EXPECT_EQ(entries->PositionEntry("XYZ_19JAN24_150", option)->m_longDescription, "");
  EXPECT_EQ(entries->PositionEntry("XYZ_FEB24_150", option)->m_longDescription, "");
  EXPECT_EQ(entries->PositionEntry("", option), nullptr);
}

TEST_F(OptionPositionsTest, ColumnTexts) {
  CPositionEntry row("XYZ_JAN24_150", store.Months());
  row.m_callContracts = 3;
  row.m_putContracts = -2;
  row.m_callValue = 1.5;
  row.m_putValue = -0.25;
  // Deltas are held in percent, so 55 is shown as 0.55. In the texts below a negative value goes
  // in parentheses, while negative contracts and deltas keep a minus sign.
  row.m_callDelta = 55;
  row.m_putDelta = -45;
  row.m_volatility = 30;
  row.m_underlyingVolatility = 30;
  EXPECT_EQ(row.GetColumnText(0), "30.00");
  EXPECT_FALSE(row.m_star);
  EXPECT_EQ(row.GetColumnText(1), "3");
  EXPECT_EQ(row.GetColumnText(2), "1.50");
  EXPECT_EQ(row.GetColumnText(3), "0.55");
  EXPECT_EQ(row.GetColumnText(4), "XYZ JAN24 150");
  EXPECT_EQ(row.GetColumnText(5), "-2");
  EXPECT_EQ(row.GetColumnText(6), "(0.25)");
  EXPECT_EQ(row.GetColumnText(7), "-0.45");
  // The columns run from 0 to 7; a number outside gives an empty text.
  EXPECT_EQ(row.GetColumnText(8), "");
  EXPECT_EQ(row.GetColumnText(-1), "");
  row.m_longDescription = "XYZ JAN 19 2024 150";
  EXPECT_EQ(row.GetColumnText(4), "XYZ JAN 19 2024 150");

  // The row's own volatility, away from the stock's, is starred.
  row.SetOwnVolatility(25);
  EXPECT_EQ(row.GetColumnText(0), "25.00*");
  EXPECT_TRUE(row.m_star);
  // A plain field write cannot update m_star, so the star is decided anew when column 0 is read,
  // by comparing the two volatilities; that the row was given its own volatility does not matter.
  row.m_volatility = 30;
  EXPECT_EQ(row.GetColumnText(0), "30.00");
  EXPECT_FALSE(row.m_star);
  row.m_callContracts = 0;
  EXPECT_EQ(row.GetColumnText(1), "_");
}

// --- positions into rows

TEST_F(OptionPositionsTest, CallsAndPutsOfOneSeriesShareARow) {
  // Both symbols lose their CALL or PUT word and become the row key XYZ_JAN24_150.
  StartPosition("A1", "XYZ_CALL_JAN24_150", 3, -300);
  StartPosition("A1", "XYZ_PUT_JAN24_150", -2, 200);
  StartPosition("A1", "XYZ", 500, -5000);
  StartPosition("A1", "ABC_CALL_JAN24_10", 1, -100); // root not known yet
  // An empty symbol refreshes the account's positions together, and an empty key makes the account
  // its own key.
  store.RefreshCustomerPositions("A1", "", "");
  CPositionEntry *row = Row("A1", "XYZ", "XYZ_JAN24_150");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_callContracts, 3);
  EXPECT_EQ(row->m_putContracts, -2);
  EXPECT_EQ(row->m_shortDescription, "XYZ JAN24 150");
  EXPECT_DOUBLE_EQ(row->m_strike, 150);
  EXPECT_EQ(row->m_expiryMonth, 1);
  EXPECT_EQ(row->m_expiryYear, 2024);
  COptionPositionEntries *entries = store.FindCustOptionPositions("A1")->FindOptionPositionEntries("XYZ");
  EXPECT_EQ(entries->m_rows.size(), 1u);
  EXPECT_EQ(entries->m_stockQuantity, 500);
  // The options are not priced yet, so the delta is just that of the 500 shares.
  EXPECT_DOUBLE_EQ(entries->m_positionDelta, 500);
  EXPECT_EQ(store.FindCustOptionPositions("A1")->FindOptionPositionEntries("ABC"), nullptr);
  EXPECT_EQ(host.underlyingAsks["ABC"], 1) << "the quote server is asked for the root";

  // Without the option quote processor nothing is refreshed.
  host.optionQuotes = false;
  StartPosition("A1", "XYZ_CALL_JAN24_150", 5, -500);
  store.RefreshCustomerPositions("A1", "XYZ_CALL_JAN24_150", "");
  EXPECT_EQ(row->m_callContracts, 3);
}

TEST_F(OptionPositionsTest, ACombinedKeyAddsThePartnersQuantityOfTheSameSymbol) {
  StartPosition("OPT1", "XYZ_CALL_JAN24_150", 3, -300);
  StartPosition("EQ1", "XYZ_CALL_JAN24_150", 2, -200);
  StartPosition("EQ1", "XYZ_PUT_JAN24_150", 4, -400);
  const std::string key = "OPT1___EQ1";
  // Walks the positions of OPT1 and adds the partner's quantity of the same symbol, 3 + 2 = 5. The
  // put is held only by EQ1, so it waits for a refresh of that account.
  store.RefreshCustomerPositions("OPT1", "", key);
  CPositionEntry *row = Row(key, "XYZ", "XYZ_JAN24_150");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_callContracts, 5);
  EXPECT_EQ(row->m_putContracts, 0) << "only EQ1 holds the put";
  store.RefreshCustomerPositions("EQ1", "", key);
  // Still 5: a refresh sets the total anew instead of adding to it, so repeating one does not
  // inflate the row.
  EXPECT_EQ(row->m_callContracts, 5);
  EXPECT_EQ(row->m_putContracts, 4);
  EXPECT_EQ(store.Partners().at("OPT1"), key);
  EXPECT_EQ(store.Partners().at("EQ1"), key);
  EXPECT_EQ(store.FindCustOptionPositions("OPT1"), nullptr);
}

TEST_F(OptionPositionsTest, FlatPositionsWithFinishedOrdersMakeNoRowAndZeroAShownOne) {
  // Bought and sold out within the day: no row.
  StoreOrder bought("A1", "BUY", "XYZ_CALL_JAN24_100", 2, 2);
  StoreOrder sold("A1", "SL", "XYZ_CALL_JAN24_100", 2, 2);
  positions.AddOrder(&bought.order, nullptr, nullptr);
  positions.AddOrder(&sold.order, nullptr, nullptr);
  // Held at the start of the day and sold out: the shown row goes to 0.
  StartPosition("A1", "XYZ_PUT_JAN24_150", 3, -300);
  store.RefreshCustomerPositions("A1", "", "");
  CPositionEntry *shown = Row("A1", "XYZ", "XYZ_JAN24_150");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->m_putContracts, 3);
  StoreOrder closing("A1", "SL", "XYZ_PUT_JAN24_150", 3, 3);
  positions.AddOrder(&closing.order, nullptr, nullptr);
  // 3 held less 3 sold is 0. A flat position makes no row, but one already shown must be set to 0
  // or it would go on showing 3.
  store.RefreshCustomerPositions("A1", "XYZ_PUT_JAN24_150", "");
  EXPECT_EQ(shown->m_putContracts, 0);
  EXPECT_EQ(Row("A1", "XYZ", "XYZ_JAN24_100"), nullptr);

  // A working order: the flat position gets its row with 0 contracts.
  StoreOrder working("A1", "BUY", "XYZ_CALL_JAN24_100", 5, 0);
  positions.AddOrder(&working.order, nullptr, nullptr);
  // Nothing of the 5 is executed, so the quantity is still 0, but the working order is enough to
  // make the row.
  store.RefreshCustomerPositions("A1", "XYZ_CALL_JAN24_100", "");
  CPositionEntry *row = Row("A1", "XYZ", "XYZ_JAN24_100");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_callContracts, 0);
}

// --- the document's timer

TEST_F(OptionPositionsTest, PendingRefreshesWaitForAWindowOfTheKey) {
  StartPosition("OPT1", "XYZ_CALL_JAN24_150", 3, -300);
  StartPosition("EQ1", "XYZ_CALL_JAN24_150", 2, -200);
  const std::string key = "OPT1___EQ1";
  CCustOptionPositions *customer = store.CustOptionPositions(key);
  store.AddAccountSymbol("EQ1", "XYZ_CALL_JAN24_150");
  store.AddAccountSymbol("OTHER", "XYZ");
  // OTHER is part of no customer key the store has, so its symbol is not kept.
  EXPECT_EQ(store.PendingRefreshes().size(), 1u);
  store.RunPendingRefreshes();
  // A refresh whose key has no window is taken off the list undone, not kept for later.
  EXPECT_TRUE(store.PendingRefreshes().empty());
  EXPECT_EQ(Row(key, "XYZ", "XYZ_JAN24_150"), nullptr) << "no window shows the key";

  int window = 0;
  customer->AddAnalyticsWindow(&window);
  store.AddAccountSymbol("OPT1", "XYZ_CALL_JAN24_150");
  // One second after the store's start the rate polling is not due, yet the pending refresh runs
  // on this beat.
  store.OnTimer(1001);
  CPositionEntry *row = Row(key, "XYZ", "XYZ_JAN24_150");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_callContracts, 5);
  EXPECT_EQ(customer->m_analyticsWindows.at(&window), 2);
  EXPECT_TRUE(store.PendingRefreshes().empty());
}

TEST_F(OptionPositionsTest, RatePollingEvery16SecondsUntilAllNineArePriced) {
  for (size_t n = 0; n < 8; ++n)
    securities.Add(kInterestRateSymbols[n].symbol).last = 4.0 + n * 0.1;
  store.PollInterestRates(1010); // too soon after the start
  EXPECT_TRUE(store.InterestRateCurve().empty());
  // 1016 - 1000 is exactly 16, which is enough; the next poll then counts from 1016, so 1031 is
  // one second short and 1032 is due.
  store.PollInterestRates(1016);
  EXPECT_EQ(store.InterestRateCurve().size(), 8u);
  EXPECT_DOUBLE_EQ(store.InterestRateCurve().at(30), 4.0);
  EXPECT_TRUE(store.IsPollingRates());
  securities.Add("INT5Y").last = 5.5;
  store.PollInterestRates(1031);
  // The curve is keyed by days: INT5Y sits at 5 * 365 = 1825.
  EXPECT_EQ(store.InterestRateCurve().count(1825), 0u);
  store.PollInterestRates(1032);
  EXPECT_DOUBLE_EQ(store.InterestRateCurve().at(1825), 5.5);
  EXPECT_FALSE(store.IsPollingRates());
  const uint32_t version = store.GetRatesVersion();
  securities.Add("INT30D").last = 9;
  store.PollInterestRates(2000);
  EXPECT_EQ(store.GetRatesVersion(), version) << "polling has stopped";

  COptionPositions own{host, descriptions, "", 1000};
  own.SetUseDefaultInterestRates(false);
  own.PollInterestRates(2000);
  EXPECT_TRUE(own.InterestRateCurve().empty()) << "the user's own rates are not polled";
}

// --- rates and dividends

TEST_F(OptionPositionsTest, RatesVersionMovesOnlyOnARealChange) {
  // A term must be above 0 days; 0 and -3 are refused without moving the version.
  store.SetInterestRatePoint(0, 5);
  store.SetInterestRatePoint(-3, 5);
  EXPECT_TRUE(store.InterestRateCurve().empty());
  EXPECT_EQ(store.GetRatesVersion(), 0u);
  store.SetInterestRatePoint(30, 5);
  store.SetInterestRatePoint(30, 5 + 5e-8);
  EXPECT_EQ(store.GetRatesVersion(), 1u);
  store.SetInterestRatePoint(60, 0); // a new point at 0 is no change
  EXPECT_EQ(store.GetRatesVersion(), 1u);
  // The point at 60 is stored all the same, although the version did not move.
  EXPECT_EQ(store.InterestRateCurve().size(), 2u);
  store.SetInterestRatePoint(30, std::nan(""));
  EXPECT_DOUBLE_EQ(store.InterestRateCurve().at(30), 5);

  // -1e12 means that no rate is recorded, so a caller must test for it before using the number.
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("IBM"), -1e12);
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate(""), -1e12);
  store.SetShortSaleStockRate("IBM", 1.5);
  store.SetShortSaleStockRate("IBM", 1.5 + 5e-9);
  store.SetShortSaleStockRate("", 2);
  // One step for the 30-day rate and one for IBM: the curve and the short-sale rates share this
  // counter.
  EXPECT_EQ(store.GetRatesVersion(), 2u);
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("IBM"), 1.5);
}

TEST_F(OptionPositionsTest, DividendSlotsAndTheirVersion) {
  C_Dividends dividends;
  dividends.SetDividend(12, 46000, 1);
  dividends.SetDividend(-1, 46000, 1);
  EXPECT_EQ(dividends.m_version, 0);
  dividends.SetDividend(0, 46000, 0.5);
  dividends.SetDividend(0, 46000, 0.5 + 5e-8);
  EXPECT_EQ(dividends.m_version, 1);
  dividends.SetDividend(11, 46001, 0.5);
  EXPECT_EQ(dividends.m_version, 2);

  EXPECT_EQ(store.FindStockDividends("IBM"), nullptr);
  // Asked for through a customer's entries, yet the record is the store's own, the one
  // FindStockDividends returns.
  C_Dividends *made = store.CustOptionPositions("A1")->OptionPositionEntries("IBM")->Get_StockDividends("IBM");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made, store.FindStockDividends("IBM"));
  EXPECT_EQ(made->m_version, 0);
}

TEST_F(OptionPositionsTest, ProjectedDividendsFillFutureSlotsAndClearTheRest) {
  // Today in New York is 5 January 2026.
  C_Dividends *record = store.Get_StockDividends("IBM");
  record->SetDividend(1, 46100, 0.7);
  record->SetDividend(5, 46200, 0.9);
  // Items are parted by semicolons, and an item's place in the text is its slot, counting from 0.
  // The first is still to come and fills slot 0, the second is past and leaves slot 1, and slot 5
  // has no item and is cleared.
  securities.Add("IBM").dividends = "3/15/2026&0.50;12/1/2025&0.40";
  EXPECT_EQ(store.FindStockDividendsInPositions("IBM"), record);
  double march = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 3, 15, march));
  EXPECT_DOUBLE_EQ(record->m_slots[0].date, march);
  EXPECT_DOUBLE_EQ(record->m_slots[0].amount, 0.5);
  EXPECT_DOUBLE_EQ(record->m_slots[1].amount, 0.7) << "a past dividend leaves its slot as it was";
  EXPECT_DOUBLE_EQ(record->m_slots[5].date, 0);
  EXPECT_DOUBLE_EQ(record->m_slots[5].amount, 0);
  EXPECT_TRUE(store.HasFeedDividends("IBM"));
  EXPECT_EQ(securities.asked.back(), "IBM");
  EXPECT_EQ(securities.clients.back(), "COptionPositions");

  // A bad item is passed over (it still takes its slot); no text, no record.
  securities.Add("MSFT").dividends = "1/x/2026&1;2/1/2026&-;3/1/2026&0.25";
  C_Dividends *msft = store.FindStockDividendsInPositions("MSFT");
  ASSERT_NE(msft, nullptr);
  EXPECT_DOUBLE_EQ(msft->m_slots[0].amount, 0);
  EXPECT_DOUBLE_EQ(msft->m_slots[2].amount, 0.25);
  securities.Add("AAPL");
  EXPECT_EQ(store.FindStockDividendsInPositions("AAPL"), nullptr);
  EXPECT_FALSE(store.HasFeedDividends("AAPL"));
  EXPECT_EQ(store.FindStockDividendsInPositions(""), nullptr);
}

TEST_F(OptionPositionsTest, InputsVersionOfNoSymbolLoadsNothing) {
  // The empty symbol is answered before the store loads itself.
  EXPECT_EQ(store.GetInputsVersion(""), 0u);
  EXPECT_FALSE(store.IsLoaded());
}

TEST_F(OptionPositionsTest, LastPricesAndTheRateSymbolsSubscriptions) {
  securities.Add("IBM").last = 101.5;
  EXPECT_DOUBLE_EQ(store.GetSecurityLastPrice("IBM"), 101.5);
  EXPECT_DOUBLE_EQ(store.GetSecurityLastPrice("NONE"), 0);
  EXPECT_DOUBLE_EQ(store.GetSecurityLastPrice(""), 0);

  FakePriceFeed feed;
  securities.SetStockFeed(&feed);
  store.SubscribeRateSymbols();
  ASSERT_EQ(securities.asked.size(), 9u);
  EXPECT_EQ(securities.asked[0], "INT30D");
  EXPECT_EQ(securities.asked[8], "INT5Y");
  EXPECT_EQ(securities.clients, std::vector<std::string>(9, "COptionPositions"));
  store.UnsubscribeRateSymbols();
  ASSERT_EQ(feed.calls.size(), 9u);
  EXPECT_EQ(feed.calls[0].op, "unsub");
  EXPECT_EQ(feed.calls[0].symbol, "INT30D");

  securities.asked.clear();
  securities.clients.clear();
  SubscribeInterestRateSymbols(host);
  EXPECT_EQ(securities.asked.front(), "INT30D");
  EXPECT_EQ(securities.clients.front(), "");

  host.securities = nullptr;
  EXPECT_DOUBLE_EQ(store.GetSecurityLastPrice("IBM"), 0);
}

TEST_F(OptionPositionsTest, PositionsPastThirtyTwoBitsAreRefused) {
  dov::ScopedTraceLines trace;
  StartPosition("A1", "XYZ_CALL_JAN24_150", 2'000'000'000, -1);
  StartPosition("B1", "XYZ_CALL_JAN24_150", 2'000'000'000, -1);
  // Each quantity fits on its own, but 2,000,000,000 twice is 4,000,000,000, above the 32-bit
  // limit of 2,147,483,647. The sum is refused as a whole: no row is made and a trace line tells
  // why.
  store.RefreshCustomerPositions("A1", "", "A1___B1");
  EXPECT_EQ(Row("A1___B1", "XYZ", "XYZ_JAN24_150"), nullptr);
  EXPECT_TRUE(trace.Has("past 32 bits"));
}

// --- pricing the rows

TEST_F(OptionPositionsTest, RecalculatePricesTheRowsAndSumsTheBook) {
  host.stockValues["XYZ"] = 1; // the root delivers one share a share
  store.SetInterestRatePoint(30, 5);
  store.SetInterestRatePoint(365, 5);
  store.Get_StockDividends("XYZ")->m_defaultVolatility = 25;
  COptionPositionEntries *entries = store.CustOptionPositions("A1")->OptionPositionEntries("XYZ");
  entries->m_stockQuantity = 100;
  CPositionEntry *own = entries->PositionEntry("XYZ_JAN27_100");
  own->m_callContracts = 2;
  own->m_putContracts = -1;
  own->SetOwnVolatility(30);
  CPositionEntry *stock = entries->PositionEntry("XYZ_JAN27_120");
  stock->m_callContracts = 1;
  entries->Recalculate(100);

  EXPECT_DOUBLE_EQ(own->m_volatility, 30);
  EXPECT_DOUBLE_EQ(stock->m_volatility, 25) << "a row without its own takes the stock's";
  EXPECT_DOUBLE_EQ(own->m_underlyingVolatility, 25);
  EXPECT_GT(own->m_callValue, 0);
  EXPECT_GT(own->m_putValue, 0);
  EXPECT_GT(own->m_callDelta, 0);
  EXPECT_LT(own->m_callDelta, 100);
  EXPECT_LT(own->m_putDelta, 0);
  EXPECT_GT(own->m_putDelta, -100);
  EXPECT_GT(own->m_callValue, stock->m_callValue) << "the lower strike is worth more";
  EXPECT_EQ(entries->m_callContracts, 3);
  EXPECT_EQ(entries->m_putContracts, -1);
  // One contract covers 100 shares and deltas are in percent, so contracts times delta is already
  // in shares: 2 contracts at 55 would add 110. The put is held short, so its negative delta is
  // subtracted and raises the total.
  const double delta = 100 + 2 * own->m_callDelta - own->m_putDelta + stock->m_callDelta;
  EXPECT_NEAR(entries->m_positionDelta, delta, 1e-9);
  EXPECT_GT(entries->m_positionGamma, 0);

  // The scenario at today's price and volatility is the book just priced.
  double scenarioDelta = 0;
  const double value = entries->PositionValueAt(100, 0, 0, scenarioDelta);
  // The shares give 100 * 100; the option values are per share, hence the factor 100 on the
  // contracts.
  EXPECT_NEAR(value, 100 * 100 + 100 * (2 * own->m_callValue - own->m_putValue + stock->m_callValue), 1e-6);
  EXPECT_NEAR(scenarioDelta, delta, 1e-9);
  double upDelta = 0;
  EXPECT_GT(entries->PositionValueAt(100, 10, 0, upDelta), value) << "long more calls than puts: vega is long";

  // No price, no values: the rows' results are cleared, the contracts stay.
  for (double price : {0.0, -5.0, std::nan("")}) {
    // Zero, negative and NaN prices have the same outcome: results of the last pricing must not
    // linger. The delta falls back to the 100 shares, while the scenario gives 0 even for those.
    entries->Recalculate(price);
    EXPECT_DOUBLE_EQ(own->m_callValue, 0);
    EXPECT_DOUBLE_EQ(own->m_putDelta, 0);
    EXPECT_DOUBLE_EQ(entries->m_positionDelta, 100);
    EXPECT_EQ(entries->m_callContracts, 3);
    EXPECT_DOUBLE_EQ(entries->PositionValueAt(price, 0, 0, scenarioDelta), 0);
    EXPECT_DOUBLE_EQ(scenarioDelta, 0);
  }
}

// A market whose rates are at or below zero prices its options: those
// rates are rates, not missing ones.
TEST_F(OptionPositionsTest, RatesAtOrBelowZeroPriceTheRows) {
  host.stockValues["XYZ"] = 1;
  store.SetInterestRatePoint(30, 0);
  store.SetInterestRatePoint(365, -0.5);
  COptionPositionEntries *entries = store.CustOptionPositions("A1")->OptionPositionEntries("XYZ");
  CPositionEntry *row = entries->PositionEntry("XYZ_JAN27_100");
  row->m_callContracts = 1;
  row->SetOwnVolatility(30);
  entries->Recalculate(100);
  // The points arrive in the entries unaltered, 0 and -0.5 included, and the row still gets a
  // value from them.
  EXPECT_EQ(entries->m_interestRatePoints, (std::map<int32_t, double>{{30, 0}, {365, -0.5}}));
  EXPECT_GT(row->m_callValue, 0);
  EXPECT_GT(row->m_callDelta, 0);
}

TEST_F(OptionPositionsTest, RecalculateReloadsTheInputsOnlyWhenARateOrDividendMoved) {
  host.stockValues["XYZ"] = 1;
  store.SetInterestRatePoint(30, 5);
  COptionPositionEntries *entries = store.CustOptionPositions("A1")->OptionPositionEntries("XYZ");
  entries->PositionEntry("XYZ_JAN27_100")->SetOwnVolatility(30);
  entries->Recalculate(100);
  EXPECT_EQ(entries->m_interestRatePoints.size(), 1u);
  entries->m_interestRatePoints[60] = 9; // not the store's: stays until a change
  entries->Recalculate(100);
  EXPECT_EQ(entries->m_interestRatePoints.count(60), 1u);
  store.SetInterestRatePoint(90, 5);
  entries->Recalculate(100);
  EXPECT_EQ(entries->m_interestRatePoints.count(60), 0u);
  EXPECT_EQ(entries->m_interestRatePoints.size(), 2u);

  C_Dividends *dividends = store.Get_StockDividends("XYZ");
  double june = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 6, 1, june));
  // A dividend moves its record's own version, not the rates' one, and the next Recalculate must
  // notice it too.
  dividends->SetDividend(0, june, 0.5);
  entries->Recalculate(100);
  EXPECT_EQ(entries->m_dividends.size(), 1u);
  // The short-sale rate counts on the rates version, so this change alone brings the new stock
  // rate in.
  store.SetShortSaleStockRate("XYZ", 1.5);
  entries->Recalculate(100);
  EXPECT_DOUBLE_EQ(entries->m_stockRate, 1.5);
  EXPECT_EQ(entries->m_exerciseStyle, 'A');
}

} // namespace
} // namespace qel
