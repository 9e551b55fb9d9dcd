// The quote watches in the running program: the Quote Watch menu opens the
// option, index and currency watches, an integrated watch opens by its
// section and is raised again, the option feed's refresh reaches the open
// option watch, the watches go with the station, and the open watches keep
// their symbols shown for the option windows.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/windows/CurrencyQuoteWatchEx.h"
#include "app/marketdata/windows/IndexQuoteWatch.h"
#include "app/marketdata/windows/IntegratedQuoteWatch.h"
#include "app/marketdata/windows/OptionQuoteWatch.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/ShownSymbols.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

TEST_F(BarAppTest, TheQuoteWatchMenuOpensTheOptionIndexAndCurrencyWatches) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  dov::WriteIniString("Input", "OptionQuoteWatchList", "IBM_CALL_JAN18_150|");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_EQ(windows->Open(kCurrencyQuoteWatchLayout, LayoutOpenWindows{}).code, 0);

  for (const int command : {20131, 20180, 20399})
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd);
  ASSERT_NE(option, nullptr);
  ASSERT_NE(fakes.dialogs.OpenSurface(CIndexQuoteWatch::kIdd), nullptr);
  ASSERT_NE(fakes.dialogs.OpenSurface(CCurrencyQuoteWatchEx::kIdd), nullptr);
  // What the layout asks when it saves: the option and index watches by their
  // captions, the currency watch by its kind.
  EXPECT_TRUE(windows->IsTitleVisible("Option Quote Watch"));
  EXPECT_TRUE(windows->IsTitleVisible("Index Quote Watch"));
  EXPECT_EQ(windows->Open(kCurrencyQuoteWatchLayout, LayoutOpenWindows{}).code, 1);
  // The menu again raises the open window.
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(20131, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd), option);

  // The option feed's refresh reaches the open watch: its series listens again.
  auto *quotes = app->Document()->Modules().Find<QuoteSources>();
  ASSERT_NE(quotes, nullptr);
  Security *series = quotes->GetSecurities()->Find("IBM_CALL_JAN18_150", kKindOption);
  ASSERT_NE(series, nullptr);
  const plat::WindowId watch = option->model()->GetSafeHwnd();
  series->Unadvise(watch, 0);
  windows->NotifyKind(COptionQuoteWatch::kKind, WindowNote::kOptionQuotesRenewed);
  EXPECT_EQ(series->Listeners(), (std::vector<Security::Listener>{{watch, 0}}));

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd), nullptr) << "the watches go with the station";
  EXPECT_EQ(fakes.dialogs.OpenSurface(CCurrencyQuoteWatchEx::kIdd), nullptr);
}

TEST_F(BarAppTest, TheStationOpensAnIntegratedQuoteWatchByItsSectionAndRaisesItAgain) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  dov::WriteIniString("IQW3", "DisplayName", "Tech");
  dov::WriteIniString("IQW3", "Symbols", "IBM||MSFT");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  // As the layout restores it and the saved watch's command opens it.
  const IntegratedQuoteWatchOpen saved{.section = "IQW3", .command = 20536};
  ASSERT_TRUE(windows->Open(kIntegratedQuoteWatchKind, saved).opened);
  plat::FakeSurface *watch = fakes.dialogs.OpenSurface(CIntegratedQuoteWatch::kIdd);
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->GetTitle(), "Quote Watch - Tech");
  // The layout's save finds it by its title.
  EXPECT_TRUE(windows->FindByTitle("Quote Watch - Tech"));
  auto *quotes = app->Document()->Modules().Find<QuoteSources>();
  ASSERT_NE(quotes, nullptr);
  Security *ibm = quotes->GetSecurities()->Find("IBM", 0);
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->Listeners(), (std::vector<Security::Listener>{{watch->model()->GetSafeHwnd(), 0}}));
  // Opened again, the same window comes to the front.
  EXPECT_TRUE(windows->Open(kIntegratedQuoteWatchKind, saved).opened);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CIntegratedQuoteWatch::kIdd), watch);

  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CIntegratedQuoteWatch::kIdd), nullptr) << "the watch goes with the station";
  EXPECT_EQ(dov::GetIniString("IQW3", "Symbols", ""), "IBM||MSFT");
}

// Whether a symbol is still shown, through the program's window kinds: the
// option watch while visible for an option, the integrated watch for a
// stock; the option windows' views ask it before letting quotes go.
TEST_F(BarAppTest, TheOpenWatchesKeepTheirSymbolsShownForTheOptionWindows) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  dov::WriteIniInt("Tip", "StartUp", 1); // no tip at start-up
  dov::WriteIniString("Input", "OptionQuoteWatchList", "IBM_CALL_JAN18_150|");
  dov::WriteIniString("IQW3", "DisplayName", "Tech");
  dov::WriteIniString("IQW3", "Symbols", "IBM||MSFT");
  env_password = "s3cret";
  ASSERT_TRUE(Start());
  auto *shown = app->Document()->Modules().Find<ShownSymbols>();
  ASSERT_NE(shown, nullptr);
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  EXPECT_FALSE(shown->IsSymbolShownElsewhere("IBM_CALL_JAN18_150", COptionPointNClick::kKind));
  EXPECT_FALSE(shown->IsSymbolShownElsewhere("MSFT", COptionPointNClick::kKind));

  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(20131, 0), 0);
  plat::FakeSurface *option = fakes.dialogs.OpenSurface(COptionQuoteWatch::kIdd);
  ASSERT_NE(option, nullptr);
  ASSERT_TRUE(windows->Open(kIntegratedQuoteWatchKind, {.section = "IQW3", .command = 20536}).opened);
  struct Case {
    const char *symbol;
    bool shown;
  } const cases[] = {{"IBM_CALL_JAN18_150", true}, {"MSFT", true}, {"IBM", true}, {"AAPL", false}};
  for (const Case &c : cases)
    EXPECT_EQ(shown->IsSymbolShownElsewhere(c.symbol, COptionPointNClick::kKind), c.shown) << c.symbol;
  option->model()->ShowWindow(plat::kSwHide);
  EXPECT_FALSE(shown->IsSymbolShownElsewhere("IBM_CALL_JAN18_150", COptionPointNClick::kKind))
      << "a hidden option watch shows nothing";
}

} // namespace
} // namespace qel
