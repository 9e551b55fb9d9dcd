// The option analytics' input dialogs on the trading day's station: what the
// trader types in the dividends, stock rates and interest-rate dialogs,
// opened by kind as the frame opens them, moves the analytics the station
// computes from the quote machines, and the stock rates come back with the
// next run of the station.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/positions/options/OptionAnalytics.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionAnalyticsDividendsDlg.h"
#include "app/positions/windows/OptionAnalyticsInterestRateDlg.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/positions/windows/ShortSaleStockRateDlg.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayScript.h"
#include "tests/day/DayStation.h"

namespace {

// Drives the real dialogs through a scripted surface and reads their effect back from the
// document's own option store and calculator. StartDay opens the trader's day and ends in
// StartStation, which builds the fake windows, the dialog station and the context that Run needs,
// so it comes first in a test. QuoteTheMarket follows, because the call has no comparable price
// until stock, option and rates are in. Dialog and analytics share nothing but the document's
// COptionPositions, so a changed price shows that the typed value went through the store.
constexpr const char *kOptionDialogsCall = "DEF_CALL_MAR26_100";

// The station as the frame answers the dialogs: the document's store, the
// stock rates written where the document reads them at start.
class OptionDialogsDayStation : public qel::OptionInputsStation {
public:
  explicit OptionDialogsDayStation(qel::CBarDoc &doc) : m_doc(doc) {}
  // Looked up at each call and owned by the document, so the pointer lasts no longer than the
  // document does.
  qel::COptionPositions *OptionStore() override { return m_doc.Modules().Find<qel::COptionPositions>(); }
  void SaveStockRates(const std::string &value) override {
    dov::WriteIniString("OptionPointNClick", "StockRates", value);
  }
  // The insert succeeds only while the kind is not in the set, so a second begin of the same kind
  // answers false until EndInputDialog erases it.
  bool BeginInputDialog(const std::string &kind) override { return m_open.insert(kind).second; }
  void EndInputDialog(const std::string &kind) override { m_open.erase(kind); }

private:
  qel::CBarDoc &m_doc;
  std::set<std::string> m_open;
};

class OptionDialogs : public ::testing::Test {
protected:
  // A fatal assertion leaves only the function it stands in, so the tests wrap this call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  void StartDay() {
    // Quote runs its events on entry 0, so the quotes area has to stay the first one.
    m_areas.push_back(std::make_unique<day::DayQuotes>());
    m_station.SetAreas(&m_areas);
    ASSERT_TRUE(m_station.OpenTraderDay());
    m_station.Publish('X', "<QuoteAuth><User Br=\"" + m_station.Identity().branch + "\" Tr=\"" +
                               m_station.Identity().trader + "\" QF=\"0SOFX\"/></QuoteAuth>");
    ASSERT_NO_FATAL_FAILURE(StartStation());
  }
  void StartStation() {
    ASSERT_EQ(m_station.StartStation(), "");
    ASSERT_TRUE(m_station.RunUntil([&] { return !Doc().Router().IsStartupMode(); }, 60'000));
    m_fakes = std::make_unique<plat::FakeWindowServices>();
    m_fakes->services.SetLoop(&m_station.Loop());
    m_dialogStation = std::make_unique<OptionDialogsDayStation>(Doc());
    m_context = std::make_unique<qel::WindowContext>(m_fakes->services);
    m_context->Offer<qel::OptionInputsStation>(m_dialogStation.get());
    // Assigning an empty registry in the argument clears the kinds of an earlier StartStation, so
    // a second start in one test registers into an empty set.
    qel::RegisterOptionInputWindows(m_kinds = {});
  }
  qel::CBarDoc &Doc() { return *m_station.Document(); }
  // Fetched through the document at each use, so that after a restart the helpers reach the
  // modules of the document then running.
  qel::COptionPositions &Store() { return *Doc().Modules().Find<qel::COptionPositions>(); }
  qel::COptionAnalyticsCalculator &Calculator() { return *Doc().Modules().Find<qel::SharedOptionCalculator>()->Get(); }
  // Builds a one-line day script stamped with the station's present time and runs it. An empty
  // text means success; a parse error, a failed run or any count other than one event comes back
  // as text for ASSERT_EQ to print.
  std::string Quote(const std::string &event) {
    day::DayScript script;
    std::string error;
    if (!day::ParseDayScript(day::DayTimeText(m_station.NowMs()) + " quote " + event + "\n", script, error))
      return error;
    return script.events.size() == 1 ? m_areas.at(0)->Run(script.events[0], m_station) : "one event expected";
  }
  // The day's market: the nine rates, the stock and its call.
  void QuoteTheMarket() {
    for (const qel::InterestRateSymbol &rate : qel::kInterestRateSymbols)
      ASSERT_EQ(Quote(std::string("stock ") + rate.symbol + " bid=4 ask=4 last=4"), "");
    ASSERT_EQ(Quote("stock DEF bid=99.9 ask=100.1 last=100"), "");
    ASSERT_EQ(Quote(std::string("option ") + kOptionDialogsCall + " bid=5.9 ask=6.1"), "");
    ASSERT_TRUE(m_station.RunUntil([&] { return !Store().IsPollingRates(); }, 60'000));
  }
  double CallValue() {
    double value = 0;
    // The numeric arguments are the same at each call, so a difference between two results comes
    // from the dividends and rates the calculator takes from the document.
    EXPECT_EQ(Calculator().CalculatePrice(kOptionDialogsCall, 100, 30, value), 0);
    return value;
  }
  // Runs the kind's dialog with the script.
  qel::WindowAnswer<> Run(const qel::TextWindowKind &kind, const std::string &argument,
                          plat::ScriptedDialogRunner::Script script) {
    // The script has to be queued before Open, which runs the dialog to its end and returns its
    // answer.
    m_fakes->dialogs.QueueScript(std::move(script));
    return m_kinds.Open(kind, *m_context, argument);
  }
  // Plain kinds take no argument; the unused text keeps the call the same as for the text kinds.
  qel::WindowAnswer<> Run(const qel::PlainWindowKind &kind, const std::string &,
                          plat::ScriptedDialogRunner::Script script) {
    m_fakes->dialogs.QueueScript(std::move(script));
    return m_kinds.Open(kind, *m_context, {});
  }

  // Declared before the station, which is given this vector's address, so the areas are destroyed
  // after it.
  std::vector<std::unique_ptr<day::DayArea>> m_areas;
  day::DayStation m_station{"20260105"};
  std::unique_ptr<plat::FakeWindowServices> m_fakes;
  std::unique_ptr<OptionDialogsDayStation> m_dialogStation;
  std::unique_ptr<qel::WindowContext> m_context;
  qel::WindowKinds m_kinds;
};

TEST_F(OptionDialogs, ADividendTypedInTheDialogLowersTheCallTheStationPrices) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_NO_FATAL_FAILURE(QuoteTheMarket());
  const double before = CallValue();
  ASSERT_GT(before, 0);

  const auto result = Run(qel::kDividendsDlgKind, "DEF", [](plat::FakeSurface &s, plat::CDialogModel &) {
    using Dlg = qel::COptionAnalyticsDividendsDlg;
    // The feed projects none for DEF: the rows are the trader's.
    EXPECT_EQ(s.GetCheck(Dlg::kUseProjected), plat::kBstUnchecked);
    // 2 February 2026 lies between the station's day, 5 January, and the March expiry in the
    // call's name, so the dividend falls within the option's life.
    s.EnterDateTime(Dlg::kDateIds[0], {.wYear = 2026, .wMonth = 2, .wDay = 2});
    s.Type(Dlg::kAmountIds[0], "2");
    s.Type(Dlg::kVolatility, "31.5");
    s.Click(plat::kIdOk);
  });
  ASSERT_TRUE(result.opened);
  EXPECT_EQ(result.code, plat::kIdOk);
  // The same pointer is read again after the second dialog, so the check there relies on the store
  // keeping the record in place.
  const qel::C_Dividends *record = Store().FindStockDividends("DEF");
  ASSERT_NE(record, nullptr);
  EXPECT_DOUBLE_EQ(record->m_slots[0].amount, 2);
  EXPECT_DOUBLE_EQ(record->m_defaultVolatility, 31.5);
  const double after = CallValue();
  EXPECT_LT(after, before - 0.5) << "a $2 dividend before expiry lowers the call";

  // A refused amount leaves the dividend as it was.
  Run(qel::kDividendsDlgKind, "DEF", [](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Type(qel::COptionAnalyticsDividendsDlg::kAmountIds[0], "2..5");
    s.Click(plat::kIdOk);
    // OK with a refused amount does not end the dialog, so Cancel closes it; otherwise the script
    // would run out with the dialog still open.
    s.Click(plat::kIdCancel);
  });
  EXPECT_DOUBLE_EQ(record->m_slots[0].amount, 2);
  EXPECT_DOUBLE_EQ(CallValue(), after);
}

TEST_F(OptionDialogs, AStockRateAppliedInTheDialogMovesTheCallAndComesBackWithTheNextRun) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_NO_FATAL_FAILURE(QuoteTheMarket());
  const double before = CallValue();
  const auto result = Run(qel::kShortSaleStockRateDlgKind, "", [](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    // The cast holds because this script is queued for the stock rates kind alone; it gives access
    // to the grid, which is edited cell by cell.
    auto &rates = static_cast<qel::CShortSaleStockRateDlg &>(dialog);
    rates.AddRow();
    // Column 0 takes the symbol and column 1 the rate. The lower-case entry shows that the symbol
    // is stored in capitals, as the checks on \"DEF\" below expect.
    rates.List().OnCellEditEnd(0, 0, "def", false);
    rates.List().OnCellEditBegin(0, 1);
    rates.List().OnCellEditEnd(0, 1, "12", false);
    s.Click(plat::kIdOk);
  });
  ASSERT_TRUE(result.opened);
  EXPECT_DOUBLE_EQ(Store().GetShortSaleStockRate("DEF"), 12);
  // This is the text SaveStockRates received: symbol, colon and the rate with two decimals, so 12
  // becomes 12.00.
  EXPECT_EQ(dov::GetIniString("OptionPointNClick", "StockRates", ""), "DEF:12.00");
  EXPECT_GT(CallValue(), before + 0.5) << "a carry rate of 12 % raises the call";

  // Only the station is restarted, not the day: the areas and the opened trader day stay, and the
  // rate can reach the new run through the saved setting.
  m_station.EndStation();
  ASSERT_NO_FATAL_FAILURE(StartStation());
  EXPECT_DOUBLE_EQ(Store().GetShortSaleStockRate("DEF"), 12);
}

TEST_F(OptionDialogs, AnInterestRateTypedInTheDialogIsTheCurveTheStationsAnalyticsLoad) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_NO_FATAL_FAILURE(QuoteTheMarket());
  qel::CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends analytics(Store());
  ASSERT_TRUE(analytics.LoadRatesAndDividends("DEF"));
  // All nine rates were quoted at 4, so the point at 30 is 4 before the dialog is used.
  EXPECT_DOUBLE_EQ(analytics.m_interestRatePoints.at(30), 4);

  const auto result = Run(qel::kInterestRateDlgKind, "", [](plat::FakeSurface &s, plat::CDialogModel &) {
    using Dlg = qel::COptionAnalyticsInterestRateDlg;
    // The market's rates are all in: no wait, and Use Defaults shows them.
    EXPECT_EQ(s.GetText(Dlg::kTerms[0].market), "[ 4.00 ]");
    // A click toggles the box, so it is made only when the box is checked; the typed rate is meant
    // to count in place of the defaults.
    if (s.GetCheck(Dlg::kUseDefaults) == plat::kBstChecked)
      s.Click(Dlg::kUseDefaults);
    s.Type(Dlg::kTerms[0].edit, "2.75");
    s.Click(plat::kIdOk);
  });
  ASSERT_TRUE(result.opened);
  EXPECT_DOUBLE_EQ(Store().InterestRateCurve().at(30), 2.75);
  EXPECT_FALSE(Store().UsesDefaultInterestRates());
  // A second object is loaded because the first took its points from the store before the dialog
  // changed the curve.
  qel::CImpliedVolatilityWithOptionPositionAnalyticsDlgInterestAndDividends again(Store());
  ASSERT_TRUE(again.LoadRatesAndDividends("DEF"));
  EXPECT_DOUBLE_EQ(again.m_interestRatePoints.at(30), 2.75);
}

} // namespace
