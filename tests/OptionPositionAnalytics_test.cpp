// The option position analytics window on the trading day's station: the
// window reopens from its saved line through the station's frame adapter,
// finds its series in the option feed's chain from the generation-4 quote
// server, and its quote line and valuation price follow the underlying's
// prices from the generation-3 one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/DocumentRoles.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/PositionAdjustments.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/windows/OptionAnalyticsViews.h"
#include "app/positions/windows/OptionPositionAnalyticsDlg.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayScript.h"
#include "tests/day/DayStation.h"

namespace {

class OptionPositionAnalytics : public ::testing::Test {
protected:
  void SetUp() override {
    m_areas.push_back(std::make_unique<day::DayQuotes>());
    m_station.SetAreas(&m_areas);
    ASSERT_TRUE(m_station.OpenTraderDay());
    m_station.Publish('X', "<QuoteAuth><User Br=\"" + m_station.Identity().branch + "\" Tr=\"" +
                               m_station.Identity().trader + "\" QF=\"0SOFX\"/></QuoteAuth>");
    ASSERT_EQ(m_station.StartStation(), "");
    ASSERT_TRUE(m_station.RunUntil([&] { return !Doc().Router().IsStartupMode(); }, 60'000));
    m_fakes.services.SetLoop(&m_station.Loop());
    m_frame = std::make_unique<qel::OptionAnalyticsViews>(
        *Doc().Modules().Find<qel::QuoteSources>(), *Doc().Modules().Find<qel::StationRole>(),
        *Doc().Modules().Find<qel::StationRole>(),
        qel::OptionAnalyticsViews::Sources{.store = Doc().Modules().Find<qel::COptionPositions>(),
                                           .positions = Doc().Modules().Find<qel::CustomerPositionCollection>(),
                                           .adjustments = Doc().Modules().Find<qel::PositionAdjustments>()});
    qel::RegisterOptionAnalyticsWindow(m_kinds);
  }
  void TearDown() override { m_frame.reset(); }

  qel::CBarDoc &Doc() { return *m_station.Document(); }
  day::DayQuotes &Quotes() { return static_cast<day::DayQuotes &>(*m_areas.at(0)); }
  std::string Quote(const std::string &event) {
    day::DayScript script;
    std::string error;
    if (!day::ParseDayScript(day::DayTimeText(m_station.NowMs()) + " quote " + event + "\n", script, error))
      return error;
    return script.events.size() == 1 ? m_areas.at(0)->Run(script.events[0], m_station) : "one event expected";
  }
  qel::WindowAnswer<std::vector<qel::AnalyticsEntry>> Open(const std::string &key, const std::string &line) {
    qel::WindowContext context(m_fakes.services);
    context.Offer<qel::OptionAnalyticsStation>(m_frame.get())
        .Offer<qel::OptionAnalyticsQuotes>(m_frame.get())
        .Offer<qel::OptionAnalyticsOpeners>(m_frame.get())
        .Offer<qel::COptionPositionAnalyticsDlgVector>(&m_frame->OpenWindows());
    return m_kinds.Open(qel::kOptionAnalyticsLayout, context,
                        qel::LayoutOpenEntry<qel::AnalyticsEntry>{.key = key, .entry = qel::ParseAnalyticsEntry(line)});
  }
  static std::string Text(qel::COptionPositionAnalyticsDlg &window, int id) { return window.Surface().GetText(id); }

  std::vector<std::unique_ptr<day::DayArea>> m_areas;
  day::DayStation m_station{"20260105"};
  plat::FakeWindowServices m_fakes;
  std::unique_ptr<qel::OptionAnalyticsViews> m_frame;
  qel::WindowKinds m_kinds;
};

TEST_F(OptionPositionAnalytics, TheWindowFindsItsSeriesInTheChainAndItsFiguresFollowTheUnderlying) {
  // The underlying DEF lists its root DEF (block 201), the root its options
  // (block 200).
  ASSERT_EQ(Quotes().PublishLine(4, "DEF", "DEF|200=DEF_CALL_MAR26_100,DEF_PUT_MAR26_100,DEF_CALL_MAR26_110|201=DEF"),
            "");
  ASSERT_EQ(Quote("stock DEF bid=99.9 ask=100.1 last=100"), "");
  m_station.RunUntil([] { return false; }, 2'000);

  // The pricing inputs the rate and dividend dialogs would give.
  qel::COptionPositions &store = *Doc().Modules().Find<qel::COptionPositions>();
  store.SetInterestRatePoint(30, 4);
  store.Get_StockDividends("DEF")->m_defaultVolatility = 25;
  dov::WriteIniString(qel::kOptionPositionAnalyticsKind, "Expire", "5");
  ASSERT_TRUE(Open("Window0", "10,20,700,400,1,DEF,ACC1,-1,-1,").opened);
  qel::COptionPositionAnalyticsDlg *window = m_frame->OpenWindows().FindByKey("Window0");
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Entries(), nullptr);
  window->Entries()->PositionEntry("DEF_MAR26_100")->m_callContracts = 10;
  ASSERT_TRUE(m_station.RunUntil([&] { return window->Grid().RowCount() == 2; }, 10'000)) << window->Grid().RowCount();
  ASSERT_TRUE(m_station.RunUntil([&] { return window->ModelPrice() == 100; }, 10'000)) << window->ModelPrice();
  EXPECT_EQ(window->Grid().CellText(0, 1), "10");
  EXPECT_EQ(window->Grid().CellText(0, 4), "DEF MAR26 100");
  EXPECT_EQ(Text(*window, qel::COptionPositionAnalyticsDlg::kNetCalls), "10");
  EXPECT_NE(Text(*window, qel::COptionPositionAnalyticsDlg::kQuoteLine).find("DEF 100"), std::string::npos);
  // The feed announced the root, so its series are valued: the call's
  // theoretical value and delta are figures, not the unvalued "_".
  ASSERT_TRUE(m_station.RunUntil([&] { return window->Grid().CellText(0, 2) != "_"; }, 10'000));
  EXPECT_GT(std::stod(window->Grid().CellText(0, 2)), 0) << window->Grid().CellText(0, 2);
  EXPECT_NE(window->Grid().CellText(0, 3), "_");

  // The underlying moves: the quote line and the price the series are
  // valued at follow within the window's one-second step.
  ASSERT_EQ(Quote("stock DEF bid=109.9 ask=110.1 last=110"), "");
  ASSERT_TRUE(m_station.RunUntil([&] { return window->ModelPrice() == 110; }, 10'000)) << window->ModelPrice();
  EXPECT_NE(Text(*window, qel::COptionPositionAnalyticsDlg::kQuoteLine).find("DEF 110"), std::string::npos);
  // A quote inside the spread but away from the last: the mid.
  ASSERT_EQ(Quote("stock DEF bid=111 ask=113 last=110"), "");
  ASSERT_TRUE(m_station.RunUntil([&] { return window->ModelPrice() == 112; }, 10'000)) << window->ModelPrice();

  // At the end of the day the window's line stays for the next start.
  m_frame->OpenWindows().CloseAll();
  EXPECT_EQ(dov::GetIniString(qel::kOptionPositionAnalyticsKind, "Window0", ""), "10,20,700,400,1,DEF,ACC1,-1,-1,ACC1");
}

} // namespace
