// The option analytics' input windows: the interest-rate and dividends
// dialogs over a real option position store (what they show, what they
// store and what they refuse), the short-sale stock rates, the calculator's
// figures against the analytics object, and the kinds that open them.
#include "app/positions/windows/OptionInputDialogs.h"

#include <fmt/printf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/testing/FakeOptionAnalyticsHost.h"
#include "app/positions/windows/OptionAnalyticsCalculatorDlg.h"
#include "app/positions/windows/OptionAnalyticsDividendsDlg.h"
#include "app/positions/windows/OptionAnalyticsInterestRateDlg.h"
#include "app/positions/windows/ShortSaleStockRateDlg.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/text/OleDate.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/DateTimePicker.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using plat::FakeSurface;
using RateDlg = COptionAnalyticsInterestRateDlg;
using DividendsDlg = COptionAnalyticsDividendsDlg;
using CalculatorDlg = COptionAnalyticsCalculatorDlg;

// Stands in for the station. It keeps the texts handed over for saving, so that tests can compare
// them, and answers the one-at-a-time rule from a plain set of open kinds.
class OptionInputDialogsTestStation : public OptionInputsStation {
public:
  explicit OptionInputDialogsTestStation(COptionPositions *optionStore) : store(optionStore) {}
  COptionPositions *OptionStore() override { return store; }
  void SaveStockRates(const std::string &value) override { saved.push_back(value); }
  // insert().second is false when the kind is already in the set, so a second dialog of that kind
  // is refused until EndInputDialog erases it.
  bool BeginInputDialog(const std::string &kind) override { return open.insert(kind).second; }
  void EndInputDialog(const std::string &kind) override { open.erase(kind); }

  // Not owned. The last test sets it to null to play a station that has no option analytics.
  COptionPositions *store;
  std::vector<std::string> saved;
  std::set<std::string> open;
};

// Fixture for the dialog tests: a real option position store over fake market data, with a
// hand-driven clock and fake window services. The constructor ties the fakes to the loop and the
// host to the securities before a dialog is built.
class OptionInputDialogsTest : public ::testing::Test {
protected:
  OptionInputDialogsTest() {
    fakes.services.SetLoop(&loop);
    securities.stocks = true;
    host.securities = &securities;
  }

  // The OLE date of a calendar day.
  static double Day(int year, int month, int day) {
    double date = 0;
    EXPECT_TRUE(dov::OleDateFromCalendar(year, month, day, date));
    return date;
  }
  // Sets the calendar day alone; the fields not named take their defaults. Tests that need a time
  // of day build the SystemTime themselves.
  static plat::SystemTime Date(int year, int month, int day) {
    return {.wYear = static_cast<uint16_t>(year),
            .wMonth = static_cast<uint16_t>(month),
            .wDay = static_cast<uint16_t>(day)};
  }
  // Reads back the day the picker shows as month/day/year without leading zeros, so 10 February
  // 2026 compares as "2/10/2026".
  static std::string Shown(const FakeSurface &s, int id) {
    const plat::SystemTime &t = s.picker(id).Shown();
    return std::to_string(t.wMonth) + "/" + std::to_string(t.wDay) + "/" + std::to_string(t.wYear);
  }
  void Price(const std::string &symbol, double last) { securities.Add(symbol).last = last; }

  // The order of these members matters, because they are built from top to bottom: the loop needs
  // the clock of env, the descriptions and the store need the host, and the station needs the
  // store. They are destroyed in reverse.
  testkit::StationEnv env; // 2026-01-05 14:30 UTC, 09:30 in New York
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeSecurities securities;
  FakeOptionAnalyticsHost host;
  OptionSymbolDescriptions descriptions{host};
  COptionPositions store{host, descriptions, env.path(), 1000};
  OptionInputDialogsTestStation station{&store};
};

// --- number texts

TEST_F(OptionInputDialogsTest, NumberTextsShowTwoDecimalsOnlyWhenTheValueHasNoMore) {
  struct Case {
    double value;
    const char *rate, *amount, *volatility;
  };
  // 0.12 and 5 become the whole numbers 12 and 500 when multiplied by 100, so they get two
  // decimals. 0.125 becomes 12.5 and 23.456 becomes 2345.6, so both fall through to "%lf" and its
  // six decimals.
  const Case cases[] = {
      {0.12, "0.12", "0.12", "0.12"},
      {0.125, "0.125000", "0.125000", "0.125000"},
      {5, "5.00", "5.00", "5.00"},
      {23.456, "23.456000", "23.456000", "23.456000"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FormatRateText(c.value), c.rate) << c.value;
    EXPECT_EQ(FormatAmountText(c.value), c.amount) << c.value;
    EXPECT_EQ(FormatVolatilityText(c.value), c.volatility) << c.value;
  }
}

TEST_F(OptionInputDialogsTest, StockRateTextsRoundToTwoDecimalsWithSeparators) {
  struct Case {
    double rate;
    const char *text;
  };
  // The underscore stands for a rate of exactly 0. A small rate such as 0.004 still shows as a
  // number, although it rounds to "0.00", and 0.006 rounds up to "0.01".
  const Case cases[] = {{0, "_"},        {2.5, "2.50"},   {3, "3.00"},    {1250.5, "1,250.50"},
                        {-1.5, "-1.50"}, {0.004, "0.00"}, {0.006, "0.01"}};
  for (const Case &c : cases)
    EXPECT_EQ(CShortSaleStockRateDlg::FormatStockRate(c.rate), c.text) << c.rate;
}

// --- the interest-rate dialog

TEST_F(OptionInputDialogsTest, InterestRatesShowTheCurveAndFillTheMarketRatesAsTheyCome) {
  // The expectations below tie the points to the rows: 30 days is kTerms[0] and 365 days is
  // kTerms[5]. The 60-day term gets no point, so its edit starts blank.
  store.SetInterestRatePoint(30, 4.5);
  store.SetInterestRatePoint(365, 4.125);
  store.SetUseDefaultInterestRates(true);
  // One quote out of the whole set is known at the start, which leaves the dialog waiting for the
  // others and keeps its timer running.
  Price("INT30D", 4.31);
  RateDlg dialog(fakes.services, store);
  // DoModal blocks until the dialog is over, so the script has to be queued first. It then runs
  // inside DoModal against the open dialog.
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    // The stored 4.5 is shown although the market quote is 4.31, so opening the dialog does not
    // replace a stored point with the quote.
    EXPECT_EQ(s.GetText(RateDlg::kTerms[0].edit), "4.50");
    EXPECT_EQ(s.GetText(RateDlg::kTerms[5].edit), "4.125000");
    EXPECT_EQ(s.GetText(RateDlg::kTerms[1].edit), "");
    EXPECT_EQ(s.GetText(RateDlg::kTerms[0].market), "[ 4.31 ]");
    EXPECT_EQ(s.GetText(RateDlg::kTerms[1].market), "[ 0.00 ]");
    EXPECT_EQ(s.GetCheck(RateDlg::kUseDefaults), plat::kBstChecked);
    EXPECT_FALSE(s.IsEnabled(RateDlg::kTerms[0].edit));
    EXPECT_TRUE(dialog.TimerRunning());
    // Quotes arrive: the statics and, with Use Defaults, the edits follow.
    Price("INT60D", 4.4);
    // The loop's clock moves by hand. One second is enough for the dialog to pick up the new
    // 60-day quote.
    loop.AdvanceMs(1000);
    EXPECT_EQ(s.GetText(RateDlg::kTerms[1].market), "[ 4.40 ]");
    EXPECT_EQ(s.GetText(RateDlg::kTerms[1].edit), "4.40");
    EXPECT_TRUE(dialog.TimerRunning());
    // Once all the symbols have a price there is nothing left to wait for, and the next tick is
    // expected to stop the timer.
    for (const InterestRateSymbol &rate : kInterestRateSymbols)
      Price(rate.symbol, 5);
    loop.AdvanceMs(1000);
    EXPECT_EQ(s.GetText(RateDlg::kTerms[8].market), "[ 5.00 ]");
    EXPECT_FALSE(dialog.TimerRunning());
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  // The dialog was cancelled after 5.00 had arrived as the market rate, so the stored 30-day point
  // must still be 4.5.
  EXPECT_DOUBLE_EQ(GetDefaultInterestRate(store, 30), 4.5);
}

TEST_F(OptionInputDialogsTest, InterestRatesOkStoresEveryTermAndAnEmptyOneAsZero) {
  store.SetInterestRatePoint(30, 4.5);
  store.SetUseDefaultInterestRates(true);
  RateDlg dialog(fakes.services, store);
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    s.Click(RateDlg::kUseDefaults); // now off: the edits open
    EXPECT_TRUE(s.IsEnabled(RateDlg::kTerms[0].edit));
    s.Type(RateDlg::kTerms[0].edit, "");
    // The blanks around the number are dropped before it is read, so this stores 4.75.
    s.Type(RateDlg::kTerms[1].edit, " 4.75 ");
    s.Type(RateDlg::kTerms[8].edit, "5.1");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  // GetDefaultInterestRate also returns 0 for a term without a point. This therefore proves that
  // the old 4.5 is gone, not that a point of 0 exists.
  EXPECT_DOUBLE_EQ(GetDefaultInterestRate(store, 30), 0);
  EXPECT_DOUBLE_EQ(GetDefaultInterestRate(store, 60), 4.75);
  EXPECT_DOUBLE_EQ(GetDefaultInterestRate(store, 1825), 5.1);
  EXPECT_FALSE(store.UsesDefaultInterestRates());
}

TEST_F(OptionInputDialogsTest, InterestRatesRefuseATextThatIsNoNumberAndKeepTheCurve) {
  store.SetInterestRatePoint(30, 4.5);
  store.SetUseDefaultInterestRates(false);
  // Taken after the setup, which may itself raise the version, so that the comparison at the end
  // covers the refused dialogs alone.
  const uint32_t version = store.GetRatesVersion();
  // "1.2.3" and "4.5x" begin with a valid number, so a reader that stopped at the first bad
  // character would let them through. "1e400" is well formed but too large for a double.
  for (const char *typed : {"abc", "1.2.3", "4.5x", "1e400"}) {
    RateDlg dialog(fakes.services, store);
    // Empties the record of prompts, so that the count of one below belongs to this text and not
    // to an earlier round.
    fakes.prompt.Clear();
    fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
      // A valid 3 goes in ahead of the bad row. If OK stored the terms while still reading them,
      // the 30-day point would end as 3 instead of 4.5.
      s.Type(RateDlg::kTerms[0].edit, "3");
      s.Type(RateDlg::kTerms[2].edit, typed);
      s.Click(plat::kIdOk);
      // A refused OK leaves the dialog open with the focus on the bad field, so the script must
      // cancel it to end the round.
      EXPECT_FALSE(s.modal_ended()) << typed;
      EXPECT_EQ(s.GetFocus(), RateDlg::kTerms[2].edit) << typed;
      s.Click(plat::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
    ASSERT_EQ(fakes.prompt.shown().size(), 1u) << typed;
    EXPECT_EQ(fakes.prompt.last().text, "The 90 - Day interest rate is not a valid number.");
  }
  EXPECT_DOUBLE_EQ(GetDefaultInterestRate(store, 30), 4.5);
  // An unchanged version also rules out a store that wrote the new rates and then put the old ones
  // back.
  EXPECT_EQ(store.GetRatesVersion(), version);
}

// --- the dividends dialog

TEST_F(OptionInputDialogsTest, DividendsShowTheStoredRecordAndListEveryStock) {
  C_Dividends *ibm = store.Get_StockDividends("IBM");
  // The two amounts cover both formats: 0.125 needs six decimals and 0.12 shows with two.
  ibm->SetDividend(0, Day(2026, 2, 10), 0.125);
  ibm->SetDividend(1, Day(2026, 5, 10), 0.12);
  ibm->m_defaultVolatility = 23.5;
  // Asking for the record creates it. MSFT therefore appears in the symbol box although no
  // dividend was ever set for it.
  store.Get_StockDividends("MSFT");
  // With a stored record and a known price the dialog has nothing to wait for, which is why the
  // timer is expected to be idle.
  Price("IBM", 150);
  DividendsDlg dialog(fakes.services, store, "IBM");
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.control(DividendsDlg::kSymbol).items, (std::vector<std::string>{"IBM", "MSFT"}));
    EXPECT_EQ(s.GetText(DividendsDlg::kSymbol), "IBM");
    EXPECT_EQ(s.GetText(DividendsDlg::kAmountIds[0]), "0.125000");
    EXPECT_EQ(Shown(s, DividendsDlg::kDateIds[0]), "2/10/2026");
    EXPECT_EQ(s.GetText(DividendsDlg::kAmountIds[1]), "0.12");
    EXPECT_EQ(s.GetText(DividendsDlg::kAmountIds[2]), "");
    EXPECT_EQ(Shown(s, DividendsDlg::kDateIds[2]), "1/5/2026"); // today in New York
    EXPECT_EQ(s.GetText(DividendsDlg::kVolatility), "23.50");
    EXPECT_EQ(s.GetCheck(DividendsDlg::kUseProjected), plat::kBstUnchecked);
    EXPECT_TRUE(s.IsEnabled(DividendsDlg::kAmountIds[0]));
    EXPECT_FALSE(dialog.TimerRunning());
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
}

TEST_F(OptionInputDialogsTest, DividendsUpdateRaisesTheVersionOnlyForARowThatChanged) {
  C_Dividends *ibm = store.Get_StockDividends("IBM");
  ibm->SetDividend(0, Day(2026, 2, 10), 0.5);
  int32_t start = ibm->m_version;
  DividendsDlg dialog(fakes.services, store, "IBM");
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    // The first update dates the empty slots today, as the rows show them.
    s.Click(DividendsDlg::kUpdate);
    EXPECT_DOUBLE_EQ(ibm->m_slots[4].date, Day(2026, 1, 5));
    // Read again after the first update, because dating the empty slots may have raised the
    // version. From here on the count starts from rows that match what is shown.
    start = ibm->m_version;
    s.Click(DividendsDlg::kUpdate);
    EXPECT_EQ(ibm->m_version, start) << "nothing changed";
    s.Type(DividendsDlg::kVolatility, "31");
    s.Click(DividendsDlg::kUpdate);
    EXPECT_EQ(ibm->m_version, start) << "the volatility raises no version";
    EXPECT_DOUBLE_EQ(ibm->m_defaultVolatility, 31);
    // Amount and date of one row change together, and OK is expected to raise the version by one
    // and not by two. Row 11 is the last, so its new date has no rows below to run down to.
    s.Type(DividendsDlg::kAmountIds[11], "0.75");
    s.EnterDateTime(DividendsDlg::kDateIds[11], Date(2026, 5, 11));
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(ibm->m_version, start + 1);
  EXPECT_DOUBLE_EQ(ibm->m_slots[11].amount, 0.75);
  EXPECT_DOUBLE_EQ(ibm->m_slots[11].date, Day(2026, 5, 11));
  EXPECT_DOUBLE_EQ(ibm->m_slots[0].amount, 0.5);
}

TEST_F(OptionInputDialogsTest, DividendsRefuseABadAmountAndStoreNothing) {
  C_Dividends *ibm = store.Get_StockDividends("IBM");
  ibm->SetDividend(0, Day(2026, 2, 10), 0.5);
  const int32_t start = ibm->m_version;
  // "-0.5" is a proper number but negative, which is refused for a dividend. The other two are not
  // numbers at all.
  for (const char *typed : {"-0.5", "x", "0.5.1"}) {
    DividendsDlg dialog(fakes.services, store, "IBM");
    fakes.prompt.Clear();
    fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
      // A good amount in the first row, ahead of the bad one, shows that nothing is stored until
      // all the rows have been read: slot 0 must keep 0.5.
      s.Type(DividendsDlg::kAmountIds[0], "0.9");
      s.Type(DividendsDlg::kAmountIds[3], typed);
      s.Click(plat::kIdOk);
      EXPECT_FALSE(s.modal_ended()) << typed;
      s.Click(plat::kIdCancel);
    });
    dialog.DoModal();
    // The message counts rows from 1, so index 3 is reported as row 4.
    EXPECT_EQ(fakes.prompt.last().text, "The dividend amount of row 4 is not a valid number.") << typed;
  }
  EXPECT_EQ(ibm->m_version, start);
  EXPECT_DOUBLE_EQ(ibm->m_slots[0].amount, 0.5);
}

TEST_F(OptionInputDialogsTest, DividendsExDateRunsDownToTheNextRowWithAnAmount) {
  store.Get_StockDividends("IBM");
  DividendsDlg dialog(fakes.services, store, "IBM");
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    // The amount in row 5 is the barrier. A date entered in row 2 fills rows 3 and 4 and stops
    // there, so row 5 keeps today's date, and row 1 above is not touched.
    s.Type(DividendsDlg::kAmountIds[5], "0.25");
    s.EnterDateTime(DividendsDlg::kDateIds[2], Date(2026, 3, 2));
    EXPECT_EQ(Shown(s, DividendsDlg::kDateIds[3]), "3/2/2026");
    EXPECT_EQ(Shown(s, DividendsDlg::kDateIds[4]), "3/2/2026");
    EXPECT_EQ(Shown(s, DividendsDlg::kDateIds[5]), "1/5/2026");
    EXPECT_EQ(Shown(s, DividendsDlg::kDateIds[1]), "1/5/2026");
    // The last row has nothing below it. Row 10 stays at today's date, which shows that dates do
    // not run upwards.
    s.EnterDateTime(DividendsDlg::kDateIds[11], Date(2026, 4, 2));
    EXPECT_EQ(Shown(s, DividendsDlg::kDateIds[10]), "1/5/2026");
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
}

TEST_F(OptionInputDialogsTest, NoDividendsStoresTwelveEmptySlotsAndDropsTheProjection) {
  // One projected dividend as the feed text gives it, date and amount joined by "&". It arrives in
  // the first row as "0.50".
  securities.Add("IBM").dividends = "3/15/2026&0.50";
  Price("IBM", 150);
  DividendsDlg dialog(fakes.services, store, "IBM");
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    // No record yet: the projected dividends are loaded and shown.
    EXPECT_EQ(s.GetCheck(DividendsDlg::kUseProjected), plat::kBstChecked);
    EXPECT_EQ(s.GetText(DividendsDlg::kAmountIds[0]), "0.50");
    EXPECT_FALSE(s.IsEnabled(DividendsDlg::kAmountIds[0]));
    // The click takes effect at once. The Cancel that follows does not bring the projection back,
    // as the checks after DoModal show.
    s.Click(DividendsDlg::kNoDividends);
    EXPECT_EQ(s.GetCheck(DividendsDlg::kUseProjected), plat::kBstUnchecked);
    EXPECT_FALSE(s.IsEnabled(DividendsDlg::kUseProjected));
    EXPECT_FALSE(s.IsEnabled(DividendsDlg::kAmountIds[0]));
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
  EXPECT_FALSE(store.HasFeedDividends("IBM"));
  const C_Dividends *ibm = store.FindStockDividends("IBM");
  // ASSERT ends the test here if there is no record, before the loop would follow a null pointer.
  ASSERT_NE(ibm, nullptr);
  for (const C_Dividends::Slot &slot : ibm->m_slots) {
    EXPECT_DOUBLE_EQ(slot.amount, 0);
    EXPECT_DOUBLE_EQ(slot.date, Day(2026, 1, 5));
  }
}

TEST_F(OptionInputDialogsTest, ProjectedDividendsWaitForThePriceAndGiveUpOnTheHundredAndTwentySecondTick) {
  // The stock has projected dividends but no price is set for it, so the dialog keeps waiting on
  // its timer.
  securities.Add("XYZ").dividends = "3/15/2026&0.50";
  DividendsDlg dialog(fakes.services, store, "XYZ");
  fakes.dialogs.QueueScript([&](FakeSurface &, plat::CDialogModel &) {
    EXPECT_TRUE(dialog.TimerRunning());
    // The timer ticks once a second, so 121 seconds give 121 ticks with the wait still on. The
    // extra second below is the one that ends it.
    loop.AdvanceMs(121 * 1000);
    EXPECT_TRUE(dialog.TimerRunning());
    EXPECT_EQ(dialog.Ticks(), 121);
    loop.AdvanceMs(1000);
    EXPECT_FALSE(dialog.TimerRunning()) << "the 122nd tick ends the wait";
    loop.AdvanceMs(5000);
    EXPECT_FALSE(dialog.TimerRunning()) << "and it does not start again";
  });
  dialog.DoModal();
}

TEST_F(OptionInputDialogsTest, AStockChosenInTheBoxIsShown) {
  store.Get_StockDividends("IBM")->SetDividend(0, Day(2026, 2, 10), 0.4);
  store.Get_StockDividends("MSFT")->SetDividend(0, Day(2026, 2, 20), 0.8);
  Price("IBM", 1);
  Price("MSFT", 1);
  // Opened without a symbol, so the amount rows start blank even though two stocks have records.
  DividendsDlg dialog(fakes.services, store, "");
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(DividendsDlg::kAmountIds[0]), "");
    // Index 1 is MSFT, the second entry of the box. Typing a symbol further down must load its
    // record just as choosing one does.
    s.Choose(DividendsDlg::kSymbol, 1);
    EXPECT_EQ(dialog.Symbol(), "MSFT");
    EXPECT_EQ(s.GetText(DividendsDlg::kAmountIds[0]), "0.80");
    s.Type(DividendsDlg::kSymbol, "IBM");
    EXPECT_EQ(s.GetText(DividendsDlg::kAmountIds[0]), "0.40");
    s.Click(plat::kIdCancel);
  });
  dialog.DoModal();
}

// --- the stock rates for short sales

TEST_F(OptionInputDialogsTest, StockRatesListTheTableAndApplyWritesItBack) {
  // MSFT is added first but expected second, so the list follows the symbols and not the order of
  // insertion. Its rate of 0 also covers the "_" text.
  store.SetShortSaleStockRate("MSFT", 0);
  store.SetShortSaleStockRate("IBM", 2.5);
  // This point supplies the rate that a newly added row starts with, seen below as "4.25".
  store.SetInterestRatePoint(30, 4.25);
  CShortSaleStockRateDlg dialog(fakes.services, store, station);
  fakes.dialogs.QueueScript([&](FakeSurface &, plat::CDialogModel &) {
    CEmbedCtrlsListCtrl &list = dialog.List();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0) + ":" + list.GetItemText(0, 1), "IBM:2.50");
    EXPECT_EQ(list.GetItemText(1, 0) + ":" + list.GetItemText(1, 1), "MSFT:_");
    // A new row: the symbol in upper case, the 30-day rate to start with.
    dialog.AddRow();
    list.OnCellEditEnd(2, 0, "aapl", false);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(2, 0), "AAPL");
    EXPECT_EQ(list.GetItemText(2, 1), "4.25");
    // A rate typed with separators.
    list.OnCellEditBegin(2, 1);
    list.OnCellEditEnd(2, 1, "1,250.5", false);
    EXPECT_EQ(list.GetItemText(2, 1), "1,250.50");
    // A text that is no number leaves the rate as it was.
    list.OnCellEditBegin(0, 1);
    // The text begins with a valid 2.5 but has a second decimal point, so it is refused as a
    // whole.
    list.OnCellEditEnd(0, 1, "2.5.5", false);
    EXPECT_EQ(list.GetItemText(0, 1), "2.50");
  });
  // The script pressed no button, and the modal call then reports Cancel. The edits made in the
  // list must not reach the store or the station.
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
  EXPECT_TRUE(station.saved.empty()) << "Cancel stores nothing";
  EXPECT_EQ(store.ShortSaleStockRates().count("AAPL"), 0u);

  // A second dialog starts again from the store. It lists two rows, and the added one is once more
  // row 2.
  CShortSaleStockRateDlg again(fakes.services, store, station);
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    again.AddRow();
    again.List().OnCellEditEnd(2, 0, "aapl", false);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(again.DoModal(), plat::kIdOk);
  ASSERT_EQ(station.saved.size(), 1u);
  // The saved text follows the rows as listed, with the new row last instead of sorted in. It
  // joins symbol and rate with ":" and rows with "|", and it keeps a rate of 0 as "_".
  EXPECT_EQ(station.saved[0], "IBM:2.50|MSFT:_|AAPL:4.25");
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("AAPL"), 4.25);
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("IBM"), 2.5);
}

TEST_F(OptionInputDialogsTest, StockRatesRefuseDuplicatesAndBadSymbols) {
  store.SetShortSaleStockRate("IBM", 2.5);
  store.SetShortSaleStockRate("MSFT", 1);
  CShortSaleStockRateDlg dialog(fakes.services, store, station);
  fakes.dialogs.QueueScript([&](FakeSurface &, plat::CDialogModel &) {
    CEmbedCtrlsListCtrl &list = dialog.List();
    // A new row naming a listed stock goes; the listed row is chosen.
    dialog.AddRow();
    // "msft" is compared in upper case and matches row 1. The list falls back to two rows and the
    // focus moves to the stock that was already there.
    list.OnCellEditEnd(2, 0, "msft", false);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.m_nFocusedItem, 1);
    EXPECT_TRUE(fakes.prompt.shown().empty());
    // An existing row renamed to another listed stock: told, and put back.
    list.OnCellEditBegin(0, 0);
    list.OnCellEditEnd(0, 0, "MSFT", false);
    EXPECT_EQ(list.GetItemText(0, 0), "IBM");
    // The prompts are not cleared again in this test. The later checks for a size of 1 therefore
    // mean that no further message was shown.
    ASSERT_EQ(fakes.prompt.shown().size(), 1u);
    EXPECT_EQ(fakes.prompt.last().text, CShortSaleStockRateDlg::kDuplicateText);
    EXPECT_EQ(fakes.prompt.last().caption, "QEL");
    // An existing row emptied is put back without a word.
    list.OnCellEditBegin(0, 0);
    // A lone blank counts as an empty symbol.
    list.OnCellEditEnd(0, 0, " ", false);
    EXPECT_EQ(list.GetItemText(0, 0), "IBM");
    EXPECT_EQ(fakes.prompt.shown().size(), 1u);
    // A new row with a refused symbol goes without a message.
    dialog.AddRow();
    list.OnCellEditEnd(2, 0, "A$B", false);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(fakes.prompt.shown().size(), 1u);
    // Remove takes the chosen row; nothing is stored until Apply.
    list.m_nFocusedItem = 0;
    dialog.RemoveSelected();
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("IBM"), 2.5);
  });
  dialog.DoModal();
}

TEST_F(OptionInputDialogsTest, ApplyingAnEmptyListEmptiesTheTableAndRaisesTheVersionOnlyWhenRatesWent) {
  CShortSaleStockRateDlg empty(fakes.services, store, station);
  uint32_t version = store.GetRatesVersion();
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) { s.Click(CShortSaleStockRateDlg::kApply); });
  // The script clicks Apply and then ends. The station still gets an empty text to save, although
  // the rates version stays the same because no rate was removed.
  empty.DoModal();
  EXPECT_EQ(store.GetRatesVersion(), version) << "nothing to empty";
  ASSERT_EQ(station.saved.size(), 1u);
  EXPECT_EQ(station.saved[0], "");

  store.SetShortSaleStockRate("IBM", 2.5);
  // Read again because setting IBM's rate may have raised the version. The later comparison must
  // see the removal alone.
  version = store.GetRatesVersion();
  CShortSaleStockRateDlg removing(fakes.services, store, station);
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    removing.List().m_nFocusedItem = 0;
    s.Click(CShortSaleStockRateDlg::kRemove);
    s.Click(plat::kIdOk);
  });
  removing.DoModal();
  EXPECT_TRUE(store.ShortSaleStockRates().empty());
  EXPECT_GT(store.GetRatesVersion(), version) << "the analytics must drop IBM's rate";
  // A removed stock reads as "not set" and not as 0, because 0 is itself a rate that the table can
  // hold.
  EXPECT_DOUBLE_EQ(store.GetShortSaleStockRate("IBM"), COptionAnalytics::kStockRateNotSet);
}

// --- the calculator

class OptionCalculatorTest : public OptionInputDialogsTest {
protected:
  // A modeless calculator over the store, opened for IBM at 100 and 25 %.
  CalculatorDlg &Open(const std::string &underlying = "IBM", double price = 100, double volatility = 25) {
    // The window is not deleted here. SetAutoDelete makes it delete itself when it is destroyed,
    // so the returned reference must not be used after the calculator closes.
    auto *window = new CalculatorDlg(fakes.services, &store, &windows, underlying, price, volatility);
    window->SetAutoDelete(true);
    EXPECT_TRUE(window->Create(0));
    windows.Add("Window1", window);
    return *window;
  }
  // Dereferences the surface found by the dialog's id, so it may be called only while a calculator
  // is open.
  FakeSurface &Surface() { return *fakes.dialogs.OpenSurface(CalculatorDlg::kIdd); }
  // The analytics object's own figures at the same inputs.
  COptionAnalytics Reference(double expiry, double volatility) {
    // Price 100, strike 105 and a 30-day rate of 4 are fixed here. A test that compares with this
    // object must give the calculator the same three inputs.
    COptionAnalytics reference;
    reference.ResetInputs();
    reference.SetInterestRate(30, 4);
    // The volatility is stored by whole days to expiry, and the cast drops the fraction. Valued on
    // 5 January 2026 at 09:30, an expiry on 20 March at 16:00 is 74.27 days away and is stored
    // under 74.
    reference.SetVolatility(static_cast<int32_t>(expiry - reference.m_valuationDate), volatility);
    EXPECT_TRUE(reference.ComputeGreeks(100, 105, expiry));
    return reference;
  }

  // As a member of the derived fixture it is destroyed before the store and the fake services that
  // the calculators were given.
  OptionCalculatorWindows windows;
};

TEST_F(OptionCalculatorTest, OpeningProposesThisMonthsExpiryAndTheStoredInputs) {
  store.SetInterestRatePoint(30, 4);
  // A stored rate of 0 is shown as a blank field, as the check of kRateIds[2] expects.
  store.SetInterestRatePoint(90, 0);
  C_Dividends *ibm = store.Get_StockDividends("IBM");
  ibm->SetDividend(3, Day(2026, 2, 10), 0.5); // fills the first row
  ibm->SetDividend(5, Day(2026, 5, 10), 0);   // no amount: skipped
  Open();
  FakeSurface &s = Surface();
  // The third Friday of January 2026 is the 16th, and the proposed expiry is the Saturday after
  // it.
  EXPECT_EQ(Shown(s, CalculatorDlg::kExpiration), "1/17/2026");
  EXPECT_EQ(s.picker(CalculatorDlg::kExpiration).Shown().wHour, 9); // New York time of day
  EXPECT_EQ(s.GetText(CalculatorDlg::kStockPrice), "100.0000");
  EXPECT_EQ(s.GetText(CalculatorDlg::kVolatility), "25.0000");
  EXPECT_EQ(s.GetText(CalculatorDlg::kRateIds[0]), "4.0000");
  EXPECT_EQ(s.GetText(CalculatorDlg::kRateIds[2]), "");
  EXPECT_EQ(s.GetText(CalculatorDlg::kDividendAmountIds[0]), "0.5000");
  EXPECT_EQ(Shown(s, CalculatorDlg::kDividendDateIds[0]), "2/10/2026");
  EXPECT_EQ(s.GetText(CalculatorDlg::kDividendAmountIds[1]), "");
  EXPECT_EQ(s.GetText(CalculatorDlg::kVolatilityLabel), "Volatility:");
  // In price mode a single volatility serves both sides, so the put field is hidden. The prices
  // are results there and cannot be typed.
  EXPECT_FALSE(s.IsVisible(CalculatorDlg::kPutVolatility));
  EXPECT_FALSE(s.IsEnabled(CalculatorDlg::kCallPrice));
  EXPECT_EQ(s.icon(), CalculatorDlg::kIcon);
}

TEST_F(OptionCalculatorTest, PriceModeShowsTheAnalyticsFigures) {
  store.SetInterestRatePoint(30, 4);
  Open();
  FakeSurface &s = Surface();
  s.Type(CalculatorDlg::kStrike, "105");
  s.EnterDateTime(CalculatorDlg::kExpiration, {.wYear = 2026, .wMonth = 3, .wDay = 20, .wHour = 16});
  s.Click(CalculatorDlg::kCalculate);
  // An OLE date counts days, so the time of day is a fraction: 16:00 adds 16/24. It has to equal
  // the hour entered in the picker for the figures to agree.
  double expiry = Day(2026, 3, 20) + 16.0 / 24;
  const COptionAnalytics reference = Reference(expiry, 25);
  EXPECT_EQ(s.GetText(CalculatorDlg::kCallPrice), fmt::sprintf("%0.02lf", reference.m_callValue));
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutPrice), fmt::sprintf("%0.02lf", reference.m_putValue));
  EXPECT_EQ(s.GetText(CalculatorDlg::kCallDelta), fmt::sprintf("%0.04lf", reference.m_callDelta));
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutGamma), fmt::sprintf("%0.04lf", reference.m_putGamma));
  EXPECT_EQ(s.GetText(CalculatorDlg::kCallTheta), fmt::sprintf("%0.04lf", reference.m_callTheta));
  // Guards the comparisons above, which would also hold if both sides had computed nothing but
  // zeros.
  EXPECT_GT(reference.m_callValue, 0);

  // Volatility 0: everything shown is "0".
  s.Type(CalculatorDlg::kVolatility, "0");
  s.Click(CalculatorDlg::kCalculate);
  for (const int id :
       {CalculatorDlg::kCallPrice, CalculatorDlg::kPutPrice, CalculatorDlg::kCallDelta, CalculatorDlg::kPutTheta})
    EXPECT_EQ(s.GetText(id), "0") << id;
}

TEST_F(OptionCalculatorTest, ImpliedModeFindsTheVolatilityOfTheTypedPrice) {
  store.SetInterestRatePoint(30, 4);
  Open();
  FakeSurface &s = Surface();
  s.Type(CalculatorDlg::kStrike, "105");
  s.EnterDateTime(CalculatorDlg::kExpiration, {.wYear = 2026, .wMonth = 3, .wDay = 20, .wHour = 16});
  s.Click(CalculatorDlg::kModeImplied);
  EXPECT_EQ(s.GetText(CalculatorDlg::kVolatilityLabel), "Call Volatility:");
  EXPECT_TRUE(s.IsVisible(CalculatorDlg::kPutVolatility));
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutVolatility), "0");
  // Computed at 30 while the calculator opened with 25, so finding 30 cannot come from the
  // volatility that was already in the field.
  const COptionAnalytics reference = Reference(Day(2026, 3, 20) + 16.0 / 24, 30);
  s.Type(CalculatorDlg::kCallPrice, fmt::sprintf("%0.02lf", reference.m_callValue));
  s.Click(CalculatorDlg::kCalculate);
  double volatility = 0;
  ASSERT_TRUE(sscanf(s.GetText(CalculatorDlg::kVolatility).c_str(), "%lf", &volatility) == 1);
  // The price was typed rounded to cents, so the volatility found from it can differ slightly from
  // 30. The tolerance allows for that.
  EXPECT_NEAR(volatility, 30, 0.2);
  EXPECT_NE(s.GetText(CalculatorDlg::kCallDelta), "0");
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutVolatility), "0") << "no put price: the put side stays 0";
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutDelta), "0");
}

TEST_F(OptionCalculatorTest, AnExpiryWithinADayShowsIntrinsicFigures) {
  store.SetInterestRatePoint(30, 4);
  Open();
  FakeSurface &s = Surface();
  // 20 hours ahead of 09:30 New York.
  s.EnterDateTime(CalculatorDlg::kExpiration, {.wYear = 2026, .wMonth = 1, .wDay = 6, .wHour = 5, .wMinute = 30});
  // With the stock at 100 the call is worth 100 - 90 = 10 and the put nothing. The call's delta is
  // shown as 100, not 1.
  s.Type(CalculatorDlg::kStrike, "90");
  s.Click(CalculatorDlg::kCalculate);
  EXPECT_EQ(s.GetText(CalculatorDlg::kCallPrice), "10.00");
  EXPECT_EQ(s.GetText(CalculatorDlg::kCallDelta), "100");
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutPrice), "0");
  // Now the put is in the money by 104.5 - 100 = 4.5, and its delta is -100.
  s.Type(CalculatorDlg::kStrike, "104.5");
  s.Click(CalculatorDlg::kCalculate);
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutPrice), "4.50");
  EXPECT_EQ(s.GetText(CalculatorDlg::kPutDelta), "-100");
  EXPECT_EQ(s.GetText(CalculatorDlg::kCallPrice), "0");
}

TEST_F(OptionCalculatorTest, TypedInputsReachThePricingAndBadOnesAreRefused) {
  store.SetInterestRatePoint(30, 4);
  CalculatorDlg &calculator = Open();
  FakeSurface &s = Surface();
  s.Type(CalculatorDlg::kStrike, "105");
  s.EnterDateTime(CalculatorDlg::kExpiration, {.wYear = 2026, .wMonth = 3, .wDay = 20, .wHour = 16});
  s.Type(CalculatorDlg::kShortStockRate, "  ");
  s.Click(CalculatorDlg::kCalculate);
  // An unset rate is a very large negative value, so blanks are not mistaken for a typed rate of
  // 0.
  EXPECT_LE(calculator.m_stockRate, -5e11) << "blanks leave the stock rate unset";
  const std::string plain = s.GetText(CalculatorDlg::kCallPrice);
  s.Type(CalculatorDlg::kShortStockRate, "1.5");
  s.Type(CalculatorDlg::kDividendAmountIds[0], "2");
  s.EnterDateTime(CalculatorDlg::kDividendDateIds[0], Date(2026, 2, 2));
  s.Click(CalculatorDlg::kCalculate);
  EXPECT_DOUBLE_EQ(calculator.m_stockRate, 1.5);
  // Row 0's date also ran down into the rows below, but those have no amount and so add no
  // dividend.
  EXPECT_EQ(calculator.m_dividends.size(), 1u);
  EXPECT_NE(s.GetText(CalculatorDlg::kCallPrice), plain) << "a dividend lowers the call";
  // Row 0's date ran down to the empty rows.
  EXPECT_EQ(Shown(s, CalculatorDlg::kDividendDateIds[8]), "2/2/2026");

  // Number parsers such as strtod accept "nan", so this checks that a value that is not finite is
  // refused. The figures of the previous calculation are cleared as well.
  s.Type(CalculatorDlg::kRateIds[1], "nan");
  s.Click(CalculatorDlg::kCalculate);
  EXPECT_EQ(fakes.prompt.last().text, "The interest rate is not a valid number.");
  EXPECT_EQ(s.GetText(CalculatorDlg::kCallPrice), "0");
}

TEST_F(OptionCalculatorTest, TheKindOpensOneCalculatorPerOpenerAndClosesIt) {
  WindowKinds kinds;
  RegisterOptionInputWindows(kinds);
  WindowContext context(fakes.services);
  context.Offer<OptionInputsStation>(&station).Offer<OptionCalculatorWindows>(&windows);
  const OptionCalculatorRequest request{.opener = "Window2", .underlying = "IBM", .price = 100, .volatility = 25};
  EXPECT_EQ(kinds.Open(kCalculatorDlgKind, context, request).code, 1);
  // The same opener asks again while its calculator is open. The code is 0 instead of 1 and the
  // counts stay at one.
  EXPECT_EQ(kinds.Open(kCalculatorDlgKind, context, request).code, 0);
  EXPECT_EQ(windows.Count(), 1u);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  OptionCalculatorRequest closing = request;
  closing.close = true;
  EXPECT_TRUE(kinds.Open(kCalculatorDlgKind, context, closing).opened);
  // Runs the work still queued on the loop before the calculators are counted, so that the closing
  // is complete.
  loop.RunPending();
  EXPECT_EQ(windows.Count(), 0u);
  // Its own close box forgets it too.
  kinds.Open(kCalculatorDlgKind, context, request);
  Surface().CloseBox();
  loop.RunPending();
  EXPECT_EQ(windows.Count(), 0u);
}

TEST_F(OptionInputDialogsTest, TheModalKindsRunOneAtATimeAndMarkTheOptionWindows) {
  WindowKinds kinds;
  RegisterOptionInputWindows(kinds);
  WindowContext context(fakes.services);
  context.Offer<OptionInputsStation>(&station);
  int marker = 0;
  // The marker's address merely serves as a key for an analytics window. Its entry is read back at
  // the end to see whether the dialog marked it.
  store.CustOptionPositions("ACC1")->AddAnalyticsWindow(&marker);
  // Puts the kind into the station's set by hand, which makes it look open without running a
  // dialog.
  station.open.insert(kInterestRateDlgKind.text);
  EXPECT_FALSE(kinds.Open(kInterestRateDlgKind, context, {}).opened) << "one is open";
  station.open.clear();
  fakes.dialogs.QueueScript([&](FakeSurface &s, plat::CDialogModel &) {
    // Checked from inside the dialog: the kind is registered while it runs, and the set must be
    // empty again once Open returns.
    EXPECT_EQ(station.open.count(kDividendsDlgKind.text), 1u);
    EXPECT_EQ(s.GetText(DividendsDlg::kSymbol), "IBM");
    s.Click(plat::kIdCancel);
  });
  const auto result = kinds.Open(kDividendsDlgKind, context, "IBM");
  EXPECT_TRUE(result.opened);
  EXPECT_TRUE(station.open.empty());
  EXPECT_EQ(store.FindCustOptionPositions("ACC1")->m_analyticsWindows.at(&marker), 2) << "marked changed";
  station.store = nullptr;
  EXPECT_FALSE(kinds.Open(kShortSaleStockRateDlgKind, context, {}).opened) << "no analytics, no dialog";
}

} // namespace
} // namespace qel
