// The integrated quote watch on the option feed: the real securities fed by
// the option quote processor from the local generation-4 quote server on
// loopback, the watch opened by kind and driven through its test surface on
// the platform clock. An option, an index and a currency pair tick side by
// side; scrolling moves the listening rows, and closing lets go of them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/OptionFeedOnLoopback.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The station as the watch reads it: the real securities; the windows a row
// opens are recorded.
class IntegratedQuoteWatchWindowsStation final : public IntegratedQuoteWatchStation {
public:
  explicit IntegratedQuoteWatchWindowsStation(Securities &securities) : m_securities(securities) {}
  Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenStockPointNClick(const std::string &symbol, bool) override { opened.push_back("pnc " + symbol); }
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series) override {
    opened.push_back("option " + underlying + " " + series);
  }
  void OpenFxOrder(const std::string &pair) override { opened.push_back("fx " + pair); }
  void FillTicketsFromQuote(const std::string &, char, double) override {}
  void DefinePriceAlert(const std::string &, plat::WindowId) override {}
  void RefillWatchMenu() override {}

  std::vector<std::string> opened;

private:
  Securities &m_securities;
};

class IntegratedQuoteWatchWindows : public ::testing::Test {
protected:
  IntegratedQuoteWatchWindows() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_fakes.services.SetLoop(&m_loop);
    m_entitlements.Set(QuoteService::Options);
    m_entitlements.Set(QuoteService::Currencies);
    m_entitlements.Set(QuoteService::SpxIndex);
    m_entitlements.Set(QuoteService::NasdaqIndex);
    m_securities.SetEntitlements(&m_entitlements);
    InstallOptionFeedKinds(m_securities);
    m_context.Offer<IntegratedQuoteWatchStation>(&m_station).Offer<CIntegratedQuoteWatchVector>(&m_open);
    RegisterIntegratedQuoteWatchWindow(m_kinds);
  }
  ~IntegratedQuoteWatchWindows() override {
    m_open.CloseAll();
    m_feed.Stop();
    plat::ClearLoop(&m_loop);
  }

  void StartFeed(const std::string &updates) {
    ASSERT_TRUE(m_feed.Start(m_env, m_loop, m_host, m_securities, updates));
  }
  bool RunUntil(const std::function<bool()> &done) { return m_loop.RunUntil(done, 20000, 50); }
  CIntegratedQuoteWatch *Open(int number, const std::string &symbols) {
    const std::string section = "IQW" + std::to_string(number);
    dov::WriteIniString(section.c_str(), "Symbols", symbols.c_str());
    const IntegratedQuoteWatchOpen request{.section = section,
                                           .command = CIntegratedQuoteWatch::kFirstWatchCommand + number};
    if (!m_kinds.Open(kIntegratedQuoteWatchKind, m_context, request).opened)
      return nullptr;
    return m_open.FindBySection(section);
  }
  bool Listens(const CIntegratedQuoteWatch &watch, const std::string &symbol, int kind) {
    Security *security = m_securities.Find(symbol, kind);
    if (!security)
      return false;
    for (const auto &listener : security->Listeners())
      if (listener.first == watch.GetSafeHwnd())
        return true;
    return false;
  }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  FakeQuoteEntitlements m_entitlements;
  FakeOptionQuoteHost m_host;
  Securities m_securities;
  IntegratedQuoteWatchWindowsStation m_station{m_securities};
  CIntegratedQuoteWatchVector m_open;
  WindowKinds m_kinds;
  testkit::OptionFeedOnLoopback m_feed;
  // Last but the context: its runner closes the windows still open first.
  plat::FakeWindowServices m_fakes;
  WindowContext m_context{m_fakes.services};
};

TEST_F(IntegratedQuoteWatchWindows, OptionIndexAndCurrencyRowsTickWithTheServer) {
  ASSERT_NO_FATAL_FAILURE(StartFeed("IBM_CALL_JAN18_150|104=2.2|106=2.0\n"
                                    "SPX|104=5951|106=5950\n"
                                    "USD/EUR|104=0.8|106=0.5\n"));
  CIntegratedQuoteWatch *watch = Open(2, "IBM_CALL_JAN18_150|SPX||USD/EUR");
  ASSERT_NE(watch, nullptr);
  using W = CIntegratedQuoteWatch;
  ASSERT_TRUE(RunUntil([&] {
    return watch->CellText(0, W::kColBid) == "2" && watch->CellText(1, W::kColBid) == "5950" &&
           watch->CellText(3, W::kColBid) == "0.50";
  })) << watch->CellText(0, W::kColBid)
      << " " << watch->CellText(1, W::kColBid) << " " << watch->CellText(3, W::kColBid);
  // The option shows its blanks; the separator shows nothing.
  EXPECT_EQ(watch->CellText(0, W::kColSymbol), "IBM CALL JAN18 150");
  EXPECT_EQ(watch->CellText(2, W::kColBid), "");

  ASSERT_TRUE(m_feed.server->Publish("IBM_CALL_JAN18_150|106=2.05"));
  ASSERT_TRUE(m_feed.server->Publish("SPX|106=5955"));
  ASSERT_TRUE(m_feed.server->Publish("USD/EUR|106=0.4"));
  ASSERT_TRUE(RunUntil([&] {
    return watch->CellText(0, W::kColBid) == "2.05" && watch->CellText(1, W::kColBid) == "5955" &&
           watch->CellText(3, W::kColBid) == "0.40";
  })) << watch->CellText(0, W::kColBid)
      << " " << watch->CellText(1, W::kColBid) << " " << watch->CellText(3, W::kColBid);

  // A double click on the pair opens its FX order window.
  watch->OnDoubleClick(3, W::kColBid);
  EXPECT_EQ(m_station.opened, (std::vector<std::string>{"fx USD/EUR"}));

  // Closed, the watch listens no more and keeps its list.
  Security *call = m_securities.Find("IBM_CALL_JAN18_150", kKindOption);
  Security *spx = m_securities.Find("SPX", kKindOption);
  ASSERT_TRUE(call && spx);
  m_fakes.windows.Close(m_fakes.windows.FindByKind(W::kKind));
  EXPECT_EQ(m_open.size(), 0u);
  EXPECT_TRUE(call->Listeners().empty());
  EXPECT_TRUE(spx->Listeners().empty());
  EXPECT_EQ(dov::GetIniString("IQW2", "Symbols", ""), "IBM_CALL_JAN18_150|SPX||USD/EUR");
}

TEST_F(IntegratedQuoteWatchWindows, OnlyTheRowsOnScreenListenAfterAChangeAndScrollingMovesThem) {
  std::string updates;
  std::string symbols;
  for (int strike = 100; strike < 130; ++strike) {
    const std::string series = "IBM_CALL_JAN18_" + std::to_string(strike);
    updates += series + "|104=" + std::to_string(strike - 90) + "|106=1\n";
    symbols += (symbols.empty() ? "" : "|") + series;
  }
  ASSERT_NO_FATAL_FAILURE(StartFeed(updates));
  CIntegratedQuoteWatch *watch = Open(3, symbols);
  ASSERT_NE(watch, nullptr);
  using W = CIntegratedQuoteWatch;
  ASSERT_TRUE(RunUntil([&] { return watch->CellText(29, W::kColAsk) == "39"; })) << watch->CellText(29, W::kColAsk);
  // The page shows rows 0 to 9; a change of the rows withdraws the open
  // advisements and advises the page.
  watch->List().OnPageShown(0, 9);
  watch->SelectRow(-1);
  watch->OnAddSeparator();
  EXPECT_TRUE(Listens(*watch, "IBM_CALL_JAN18_100", kKindOption));
  EXPECT_FALSE(Listens(*watch, "IBM_CALL_JAN18_125", kKindOption));
  watch->List().OnPageShown(20, 9);
  EXPECT_FALSE(Listens(*watch, "IBM_CALL_JAN18_100", kKindOption));
  EXPECT_TRUE(Listens(*watch, "IBM_CALL_JAN18_125", kKindOption));
  // A row off the page stays as it was; a row on it ticks.
  ASSERT_TRUE(m_feed.server->Publish("IBM_CALL_JAN18_100|104=77"));
  ASSERT_TRUE(m_feed.server->Publish("IBM_CALL_JAN18_125|104=88"));
  ASSERT_TRUE(RunUntil([&] { return watch->CellText(25, W::kColAsk) == "88"; })) << watch->CellText(25, W::kColAsk);
  EXPECT_EQ(watch->CellText(0, W::kColAsk), "10");
  // Scrolled back, the row is refilled at once.
  watch->List().OnPageShown(0, 9);
  EXPECT_EQ(watch->CellText(0, W::kColAsk), "77");
}

} // namespace
} // namespace qel
