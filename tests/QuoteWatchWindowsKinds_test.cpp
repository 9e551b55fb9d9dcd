// The option, index and currency quote watches on the option feed: the real
// securities fed by the option quote processor from the local
// generation-4 quote server on loopback, the windows opened by kind and
// driven through their test surfaces on the platform clock. Each watch
// shows the server's quotes, ticks when the server publishes, and lets go
// of its securities when it closes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/OptionQuoteWatch.h"
#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/OptionFeedOnLoopback.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The station as the watches read it: the real securities; a pair is quoted
// once the feed gave it a bid or an ask.
class QuoteWatchWindowsKindsStation final : public QuoteWatchKindsStation {
public:
  explicit QuoteWatchWindowsKindsStation(Securities &securities) : m_securities(securities) {}
  Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &) override {}
  void OpenOptionPointNClick(const std::string &, const std::string &) override {}
  bool HasQuoteSource(const Security &security) override { return security.GetBid() != 0 || security.GetAsk() != 0; }

private:
  Securities &m_securities;
};

// The option feed's window refresh reaches the open watches by kind.
class QuoteWatchWindowsKindsHost final : public FakeOptionQuoteHost {
public:
  std::function<void()> onRefresh;
  void RefreshOptionWindows() override {
    FakeOptionQuoteHost::RefreshOptionWindows();
    if (onRefresh)
      onRefresh();
  }
};

class QuoteWatchWindowsKinds : public ::testing::Test {
protected:
  QuoteWatchWindowsKinds() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    m_fakes.services.SetLoop(&m_loop);
    m_entitlements.Set(QuoteService::Options);
    m_entitlements.Set(QuoteService::Currencies);
    m_entitlements.Set(QuoteService::SpxIndex);
    m_entitlements.Set(QuoteService::NasdaqIndex);
    m_securities.SetEntitlements(&m_entitlements);
    InstallOptionFeedKinds(m_securities);
    m_context.Offer<QuoteWatchKindsStation>(&m_station);
    RegisterQuoteWatchKinds(m_kinds, m_open);
    m_host.onRefresh = [this] {
      for (const char *kind : {COptionQuoteWatch::kKind, CIndexQuoteWatch::kKind, CCurrencyQuoteWatchEx::kKind})
        m_kinds.Notify(kind, m_context, WindowNote::kOptionQuotesRenewed);
    };
  }
  ~QuoteWatchWindowsKinds() override {
    m_feed.Stop();
    plat::ClearLoop(&m_loop);
  }

  void StartFeed(const std::string &updates) {
    ASSERT_TRUE(m_feed.Start(m_env, m_loop, m_host, m_securities, updates));
  }
  bool RunUntil(const std::function<bool()> &done) { return m_loop.RunUntil(done, 20000, 50); }
  bool Open(const char *kind) { return m_kinds.Open(PlainWindowKind(kind), m_context, {}).opened; }

  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  FakeQuoteEntitlements m_entitlements;
  QuoteWatchWindowsKindsHost m_host;
  Securities m_securities;
  QuoteWatchWindowsKindsStation m_station{m_securities};
  std::shared_ptr<QuoteWatchKindsOpen> m_open = std::make_shared<QuoteWatchKindsOpen>();
  WindowKinds m_kinds;
  testkit::OptionFeedOnLoopback m_feed;
  // Last but the context: its runner closes the windows still open first.
  plat::FakeWindowServices m_fakes;
  WindowContext m_context{m_fakes.services};
};

TEST_F(QuoteWatchWindowsKinds, EachWatchKindTicksWithTheServer) {
  ASSERT_NO_FATAL_FAILURE(StartFeed("IBM_CALL_JAN18_150|104=2.2|106=2.0\n"
                                    "SPX|104=5951|106=5950\n"
                                    "USD/EUR|104=0.8|106=0.5\n"));
  dov::WriteIniString("Input", "OptionQuoteWatchList", "IBM_CALL_JAN18_150|");
  dov::WriteIniString("Input", "IndexQuoteWatchList", "SPX|");
  dov::WriteIniString(CCurrencyQuoteWatchEx::kSection, "CurrencyList", "USD/EUR|EUR/USD|");
  for (const char *kind : {COptionQuoteWatch::kKind, CIndexQuoteWatch::kKind, CCurrencyQuoteWatchEx::kKind})
    ASSERT_TRUE(Open(kind)) << kind;
  COptionQuoteWatch &option = *m_open->option;
  CIndexQuoteWatch &index = *m_open->index;
  CCurrencyQuoteWatchEx &currency = *m_open->currency;

  const auto cell = [](CQuoteWatchKindsDialog &w, int row, int column) { return w.List().GetItemText(row, column); };
  ASSERT_TRUE(RunUntil([&] {
    return cell(option, 0, COptionQuoteWatch::kColBid) == "2" && cell(index, 0, CIndexQuoteWatch::kColBid) == "5950" &&
           cell(currency, 0, CCurrencyQuoteWatchEx::kColBid) == "0.50";
  })) << cell(option, 0, COptionQuoteWatch::kColBid)
      << " " << cell(index, 0, CIndexQuoteWatch::kColBid) << " " << cell(currency, 0, CCurrencyQuoteWatchEx::kColBid);
  // EUR/USD has no quotes of its own: it shows its inverse's reciprocals.
  EXPECT_EQ(cell(currency, 1, CCurrencyQuoteWatchEx::kColBid), "2");
  EXPECT_EQ(cell(currency, 1, CCurrencyQuoteWatchEx::kColAsk), "1.25");

  ASSERT_TRUE(m_feed.server->Publish("IBM_CALL_JAN18_150|106=2.05"));
  ASSERT_TRUE(m_feed.server->Publish("SPX|106=5955"));
  ASSERT_TRUE(m_feed.server->Publish("USD/EUR|106=0.4"));
  ASSERT_TRUE(RunUntil([&] {
    return cell(option, 0, COptionQuoteWatch::kColBid) == "2.05" &&
           cell(index, 0, CIndexQuoteWatch::kColBid) == "5955" &&
           cell(currency, 1, CCurrencyQuoteWatchEx::kColBid) == "2.50";
  })) << cell(option, 0, COptionQuoteWatch::kColBid)
      << " " << cell(index, 0, CIndexQuoteWatch::kColBid) << " " << cell(currency, 1, CCurrencyQuoteWatchEx::kColBid);

  // Closed, the watches listen no more.
  Security *call = m_securities.Find("IBM_CALL_JAN18_150", kKindOption);
  Security *spx = m_securities.Find("SPX", kKindOption);
  ASSERT_TRUE(call && spx);
  for (const char *kind : {COptionQuoteWatch::kKind, CIndexQuoteWatch::kKind, CCurrencyQuoteWatchEx::kKind})
    m_fakes.windows.Close(m_fakes.windows.FindByKind(kind));
  EXPECT_EQ(m_open->option, nullptr);
  EXPECT_EQ(m_open->index, nullptr);
  EXPECT_EQ(m_open->currency, nullptr);
  EXPECT_TRUE(call->Listeners().empty());
  EXPECT_TRUE(spx->Listeners().empty());
}

TEST_F(QuoteWatchWindowsKinds, TheFeedsRefreshReachesTheOpenOptionWatch) {
  ASSERT_NO_FATAL_FAILURE(StartFeed("IBM_CALL_JAN18_150|104=2.2|106=2.0\n"));
  dov::WriteIniString("Input", "OptionQuoteWatchList", "IBM_CALL_JAN18_150|");
  ASSERT_TRUE(Open(COptionQuoteWatch::kKind));
  COptionQuoteWatch &option = *m_open->option;
  ASSERT_TRUE(RunUntil([&] { return option.List().GetItemText(0, COptionQuoteWatch::kColBid) == "2"; }));
  Security *call = m_securities.Find("IBM_CALL_JAN18_150", kKindOption);
  ASSERT_NE(call, nullptr);
  // A listener lost (the feed moved machines): the feed's refresh brings the
  // watch back on the security's list.
  call->Unadvise(option.GetSafeHwnd(), 0);
  m_host.RefreshOptionWindows();
  EXPECT_EQ(call->Listeners().size(), 1u);
  ASSERT_TRUE(m_feed.server->Publish("IBM_CALL_JAN18_150|106=2.1"));
  ASSERT_TRUE(RunUntil([&] { return option.List().GetItemText(0, COptionQuoteWatch::kColBid) == "2.10"; }));
}

} // namespace
} // namespace qel
