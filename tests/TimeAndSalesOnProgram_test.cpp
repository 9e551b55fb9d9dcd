// The time-and-sales windows in the running program: opened by kind, asked
// to query again after a failover, and closed with the program keeping their
// records for the next start.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// The document opens a time-and-sales window by kind; after the service
// connected again the quote processors' requery reaches it through the
// window port, and it queries again at its next 5-second tick.
TEST_F(BarAppTest, TimeAndSalesWindowsOpenByKindAndQueryAgainAfterAFailover) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  ASSERT_TRUE(windows->HasKind(CTimeAndSalesDlg::kKind));
  ASSERT_TRUE(windows->Open(kTimeAndSalesKind, std::string("IBM")).opened);
  const plat::WindowId id = fakes.services.windows().FindByKind(CTimeAndSalesDlg::kKind);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(fakes.services.windows().TitleOf(id), "IBM - Time And Sales");
  EXPECT_EQ(dov::GetIniString(CTimeAndSalesDlg::kSection, "Window0", ""), "0,0,0,0,IBM,");
  auto *host = app->Document()->Modules().Find<TimeAndSalesHost>();
  ASSERT_NE(host, nullptr);
  host->RequeryTimeAndSalesWindows();
  loop.AdvanceMs(6000);
  EXPECT_TRUE(fakes.services.windows().Exists(id));
  // The program's end closes it and keeps its record (with the place its
  // 5-second tick noted) for the next start.
  const std::string record = dov::GetIniString(CTimeAndSalesDlg::kSection, "Window0", "");
  EXPECT_TRUE(record.ends_with(",IBM,")) << record;
  app->ExitInstance();
  app.reset();
  EXPECT_EQ(dov::GetIniString(CTimeAndSalesDlg::kSection, "Window0", ""), record);
}

} // namespace
} // namespace qel
