#include "app/marketdata/alerts/StockAlertManager.h"

#include <gtest/gtest.h>

#include <string>

#include "app/marketdata/alerts/IniStockAlertStore.h"
#include "app/marketdata/alerts/testing/AlertsDay.h"
#include "app/marketdata/alerts/testing/FakeAlertQuotes.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Profile.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

constexpr const char *kIbmLine = "1,0.0000,101.0000,0.0000,0.0000,0.0000,0.0000,0,0,0,0,0,0,999.0000,999.0000,999.0000,"
                                 "0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,0.0000,note,";

class StockAlertManagerTest : public ::testing::Test {
protected:
  void SetNewYork(int hour, int minute, int second = 0) { SetAlertsDayInNewYork(env.clock, hour, minute, second); }
  std::string Trace() const {
    std::string trace;
    for (const std::string &l : traceLines.Lines())
      trace += l;
    return trace;
  }

  testkit::StationEnv env;
  dov::ScopedTraceLines traceLines;
  FakeAlertHost host;
  FakeAlertStore store;
  RecordingAlertNotification window;
};

TEST_F(StockAlertManagerTest, TheSectionLoadsAndABadLineIsBlanked) {
  const std::string longSymbol(64, 'L');
  store.entries = {{"IBM", kIbmLine},      {"  GE \t", std::string("  ") + kIbmLine + " \r\n"},
                   {"BAD", "1,2,3"},       {"EMPTY", ""},
                   {longSymbol, kIbmLine}, {"XX", kIbmLine}};
  host.refused = {"XX"};
  StockAlertManager manager(host, store);

  ASSERT_EQ(3u, manager.Count());
  ASSERT_NE(nullptr, manager.FindAlert("GE"));
  EXPECT_EQ(kIbmLine, manager.FindAlert("GE")->FormatString());
  EXPECT_EQ(&host.Quote("IBM"), manager.FindAlert("IBM")->security);
  EXPECT_EQ(nullptr, manager.FindAlert("XX")->security) << "kept, though it never reports";
  EXPECT_EQ(nullptr, manager.FindAlert("BAD"));
  EXPECT_EQ("", store.Line("BAD")) << "the entry that does not load is blanked";
  EXPECT_EQ(kIbmLine, store.Line(longSymbol)) << "a key past 63 characters is left alone";
  EXPECT_EQ(nullptr, manager.FindAlert(longSymbol.substr(0, 63)));
  const std::string trace = Trace();
  EXPECT_NE(trace.find("StockAlert::LoadString() '1,2,3' Catch!"), std::string::npos) << trace;
  EXPECT_NE(trace.find("a symbol of 64 characters"), std::string::npos) << trace;
}

TEST_F(StockAlertManagerTest, OperationsWriteTheSectionAsTheWindowsNeed) {
  store.entries = {{"IBM", kIbmLine}, {"GE", kIbmLine}};
  StockAlertManager manager(host, store);

  // An alert made by a lookup lives in memory only, yet counts as enabled.
  StockAlert *phantom = manager.FindOrAddAlert("MSFT");
  ASSERT_NE(nullptr, phantom);
  EXPECT_EQ(phantom, manager.FindOrAddAlert("MSFT"));
  EXPECT_EQ(1, phantom->enabled);
  EXPECT_EQ(&host.Quote("MSFT"), phantom->security);
  EXPECT_EQ("(none)", store.Line("MSFT"));
  EXPECT_EQ(3, manager.GetEnabledCount());

  manager.SetAllEnabled(0);
  EXPECT_EQ(0, manager.GetEnabledCount());
  EXPECT_EQ('0', store.Line("MSFT")[0]);
  EXPECT_EQ('0', store.Line("IBM")[0]);
  phantom->enabled = 1;
  EXPECT_TRUE(manager.SaveAlert(*phantom));
  EXPECT_EQ('1', store.Line("MSFT")[0]);

  manager.DeleteAlert("NONE");
  EXPECT_EQ("(none)", store.Line("NONE"));
  manager.DeleteAlert("GE");
  EXPECT_EQ(nullptr, manager.FindAlert("GE"));
  EXPECT_EQ("", store.Line("GE"));

  manager.DeleteAllAlerts();
  EXPECT_EQ(0u, manager.Count());
  EXPECT_TRUE(store.entries.empty());

  store.refuseWrites = true;
  EXPECT_FALSE(manager.SaveAlert(StockAlert("T")));
  EXPECT_NE(Trace().find("StockAlertManager::SaveAlert(T) the line was not written"), std::string::npos);
}

TEST_F(StockAlertManagerTest, TheCheckReportsDuringMarketHoursOnly) {
  store.entries = {{"MSFT", kIbmLine}, {"IBM", kIbmLine}, {"GE", kIbmLine}};
  StockAlertManager manager(host, store);
  manager.FindAlert("GE")->enabled = 0;
  for (const char *symbol : {"IBM", "MSFT", "GE"})
    host.Quote(symbol).ask = 102;

  struct Case {
    int hour, minute;
    bool startup;
    size_t rows;
  };
  const Case cases[] = {{9, 29, false, 0}, {15, 59, false, 2}, {16, 0, false, 0}, {10, 0, true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << (c.startup ? " start-up" : ""));
    SetNewYork(c.hour, c.minute);
    host.startupMode = c.startup;
    RecordingAlertNotification fresh;
    manager.CheckAlerts(fresh);
    EXPECT_EQ(c.rows, fresh.rows.size());
  }

  // In symbol order; the window is made (with the beep) once, then shown.
  host.startupMode = false;
  SetNewYork(10, 0);
  manager.CheckAlerts(window);
  manager.CheckAlerts(window);
  EXPECT_EQ(1, window.opened);
  EXPECT_EQ(1, window.beeps);
  EXPECT_EQ(1, window.shown);
  ASSERT_EQ(4u, window.rows.size());
  EXPECT_EQ("IBM", window.rows[0].first);
  EXPECT_EQ("MSFT", window.rows[1].first);
  EXPECT_EQ("Ask Price '102' Greater Than '101'.   (note)", window.rows[0].second);

  // A snoozed alert reports again at the first check at or after its end.
  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  manager.FindAlert("IBM")->snoozedUntil = now + 5 * 60 * plat::kFileTimePerSecond;
  window.rows.clear();
  SetNewYork(10, 4, 59);
  manager.CheckAlerts(window);
  ASSERT_EQ(1u, window.rows.size());
  EXPECT_EQ("MSFT", window.rows[0].first);
  SetNewYork(10, 5);
  window.rows.clear();
  manager.CheckAlerts(window);
  EXPECT_EQ(2u, window.rows.size());

  // Nothing triggered: no window is touched.
  for (const char *symbol : {"IBM", "MSFT"})
    host.Quote(symbol).ask = 100;
  RecordingAlertNotification quiet;
  manager.CheckAlerts(quiet);
  EXPECT_EQ(0, quiet.opened);
}

TEST_F(StockAlertManagerTest, TheSettingsSectionIsReadWhole) {
  // Far more alerts than the section's old 32,766 bytes held: none is lost
  // and none is read from a cut line.
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(dov::WriteIniString(IniStockAlertStore::kSection, "SYM" + std::to_string(i), kIbmLine));
  IniStockAlertStore ini;
  {
    StockAlertManager manager(host, ini);
    EXPECT_EQ(400u, manager.Count());
    EXPECT_EQ(kIbmLine, manager.FindAlert("SYM399")->FormatString());
    manager.DeleteAlert("SYM7");
  }
  EXPECT_EQ("", dov::GetIniString(IniStockAlertStore::kSection, "SYM7", "(none)"));
  {
    StockAlertManager manager(host, ini);
    EXPECT_EQ(399u, manager.Count());
    manager.DeleteAllAlerts();
  }
  std::string left;
  plat::GetPrivateProfileSection(IniStockAlertStore::kSection, left, 1000, dov::GetIniPath());
  EXPECT_EQ(std::string::npos, left.find("SYM")) << "the section is empty";
}

} // namespace
} // namespace qel
