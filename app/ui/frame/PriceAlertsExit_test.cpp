#include "app/ui/frame/PriceAlertsExit.h"

#include <gtest/gtest.h>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/marketdata/alerts/StockAlertsModule.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

namespace {

// The close command warns while an alert is enabled, never before the
// alerts are read or after they are gone; an alert made by a lookup and
// never saved counts too.
TEST(PriceAlertsExitTest, CountsTheEnabledAlertsOfTheDocument) {
  testkit::StationEnv env;
  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scopedPrompts{prompts};
  PriceAlertsExit none(nullptr);
  EXPECT_EQ(none.ActiveCount(), 0);

  CBarDoc doc;
  PriceAlertsExit exit(doc.Modules().Find<PriceAlertCount>());
  EXPECT_EQ(exit.ActiveCount(), 0) << "no alerts before their step";
  ASSERT_TRUE(dov::WriteIniString("StockAlerts", "IBM", "0,0,0,0,0,0,0,100,0,0,0,0,0,999,999,999,0,0,0,0,0,0,0,0,0,,"));
  doc.Modules().RunStep(StartupStep::kStockAlerts);
  StockAlertsModule *alerts = doc.Modules().Find<StockAlertsModule>();
  ASSERT_NE(alerts, nullptr);
  EXPECT_EQ(exit.ActiveCount(), 0) << "a disabled alert does not count";
  alerts->Manager()->FindOrAddAlert("MSFT");
  EXPECT_EQ(exit.ActiveCount(), 1);
  doc.Modules().Close(ClosingPart::kStockAlerts);
  EXPECT_EQ(exit.ActiveCount(), 0);
  exit.SetAlerts(nullptr);
  EXPECT_EQ(exit.ActiveCount(), 0);
}

} // namespace

} // namespace qel
