// The price alerts wired into a headless document: the start-up step reads
// the alerts and subscribes their symbols, the one-second timer checks them
// during market hours once the day's replay is over, the frame's count is
// the enabled alerts, and the ".Close" step lets them go.
#include "app/marketdata/alerts/StockAlertsModule.h"

#include <gtest/gtest.h>

#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentTimers.h"
#include "app/marketdata/alerts/testing/AlertsDay.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// An ask size below 100: met also while the symbol has no quote (size 0).
constexpr const char *kAskSizeBelow100 = "1,0,0,0,0,0,0,100,0,0,0,0,0,999,999,999,0,0,0,0,0,0,0,0,0,watch,";

class StockAlertsWiringTest : public testkit::DocumentFixture {
protected:
  StockAlertsWiringTest() {
    MakeDocument({.ports = false});
    m_module = m_doc->Modules().Find<StockAlertsModule>();
  }
  // The document goes while the trace and the scripted prompts are still in
  // force.
  ~StockAlertsWiringTest() override { m_doc.reset(); }
  void SetNewYork(int hour, int minute) { SetAlertsDayInNewYork(m_env.clock, hour, minute); }
  bool Reported(const std::string &text) const { return m_trace.Has(text); }

  dov::ScopedTraceLines m_trace;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  StockAlertsModule *m_module = nullptr;
};

TEST_F(StockAlertsWiringTest, TheStepReadsTheAlertsAndTheTimerChecksThem) {
  ASSERT_NE(nullptr, m_module);
  EXPECT_EQ(nullptr, m_module->Manager());
  EXPECT_EQ(0, m_module->ActiveCount());
  ASSERT_TRUE(dov::WriteIniString("StockAlerts", "IBM", kAskSizeBelow100));
  ASSERT_TRUE(dov::WriteIniString("StockAlerts", "GE", "1,2,3"));
  m_doc->Modules().RunStep(StartupStep::kStockAlerts);
  ASSERT_NE(nullptr, m_module->Manager());
  EXPECT_EQ(1u, m_module->Manager()->Count());
  EXPECT_EQ("", dov::GetIniString("StockAlerts", "GE", "(none)")) << "the line that does not load is blanked";
  EXPECT_EQ(1, m_module->ActiveCount());

  // During the replay of the day nothing is reported; after it, at once.
  SetNewYork(10, 0);
  ASSERT_TRUE(m_doc->Modules().OnTimer(DocumentTimers::kTimedCancelTimer));
  const std::string text = "StockAlertManager::CheckAlerts() [IBM] Ask Size '0' Less Than '100'.  (watch)";
  EXPECT_FALSE(Reported(text));
  m_doc->EndStartupMode();
  m_doc->Modules().OnTimer(DocumentTimers::kTimedCancelTimer);
  EXPECT_TRUE(Reported(text));
  // Outside market hours it stays quiet.
  SetNewYork(16, 0);
  m_module->Manager()->FindAlert("IBM")->comment = "after";
  m_doc->Modules().OnTimer(DocumentTimers::kTimedCancelTimer);
  EXPECT_FALSE(Reported("(after)"));

  m_doc->Modules().Close(ClosingPart::kStockAlerts);
  EXPECT_EQ(nullptr, m_module->Manager());
  EXPECT_EQ(0, m_module->ActiveCount());
  m_doc->Modules().OnTimer(DocumentTimers::kTimedCancelTimer);
}

} // namespace
} // namespace qel
