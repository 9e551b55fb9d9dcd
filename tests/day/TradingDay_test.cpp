// The whole trading day of trading.day: the station and its peers on one
// machine, with faults, and the ledger at the close. A failure names the
// event where station and ledger first part and keeps the day's logs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/day/DayScript.h"
#include "tests/day/TradingDay.h"

namespace {

TEST(TradingDayTest, TheDayEndsAsItsLedgerSays) {
  day::DayScript script;
  std::string error;
  // QEL_DAY_SCRIPT names another day to run.
  const char *other = std::getenv("QEL_DAY_SCRIPT");
  ASSERT_TRUE(day::ReadDayScriptFile(other != nullptr ? other : QEL_DAY_SCRIPT, script, error)) << error;
  // Logs of an earlier failed run would mislead.
  std::error_code ignored;
  std::filesystem::remove_all(QEL_DAY_LOGS, ignored);
  std::vector<std::string> faults;
  {
    day::TradingDay trading;
    faults = trading.Run(script);
    // QEL_DAY_KEEP_LOGS=1 keeps them after a good day too.
    const char *keep = std::getenv("QEL_DAY_KEEP_LOGS");
    if (keep != nullptr && std::string(keep) == "1" && faults.empty())
      trading.KeepLogs(QEL_DAY_LOGS);
    if (!faults.empty() || ::testing::Test::HasFailure()) {
      trading.KeepLogs(QEL_DAY_LOGS);
      ADD_FAILURE() << "the day's logs are kept in " << QEL_DAY_LOGS;
    }
  }
  for (const std::string &fault : faults)
    ADD_FAILURE() << fault;
}

} // namespace
