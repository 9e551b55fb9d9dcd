// The foreign ordinary, the credit-limit server and the average daily
// volume steps.
#include <gtest/gtest.h>

#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"
#include "libdov/settings/IniSettings.h"

namespace qel {
namespace {

// One step and one settings object serve all rows, so the rows depend on their order: the first
// declines, the second accepts and ticks the box, and the third is no longer asked.
TEST(ForeignOrdinaryStepTest, AskedUntilTheTraderSaysNotToAskAgain) {
  SendPathFixture f;
  f.host.securities.Add("ABCDF");
  TransmissionSettings settings;
  ForeignOrdinaryStep step(settings, f.host);
  SendContext context = f.StockOrder();
  context.request.symbol = "ABCDF";
  const struct {
    int result;
    bool dontAskAgain;
    SendVerdict verdict;
    // Running total of questions shown, not a count for the row. It stays at 2 in the last row,
    // where the scripted answer 2 would have stopped the order had it been asked.
    size_t asked;
  } cases[] = {{2, false, SendVerdict::kStop, 1}, {1, true, SendVerdict::kGo, 2}, {2, false, SendVerdict::kGo, 2}};
  for (const auto &c : cases) {
    f.host.dialogs.userInput.result = c.result;
    f.host.dialogs.userInput.dontAskAgain = c.dontAskAgain;
    EXPECT_EQ(step.Run(context), c.verdict);
    EXPECT_EQ(f.host.dialogs.userInputTitles.size(), c.asked);
  }
  EXPECT_FALSE(settings.foreignStockInUsdQuery);
  // The fallback is 1, so reading 0 proves that the choice was written to the settings and not
  // just held in memory.
  EXPECT_EQ(dov::GetIniInt("Input", "ForeignStockInUSDQuery", 1), 0);
  SendContext other = f.StockOrder();
  EXPECT_EQ(step.Run(other), SendVerdict::kGo);
}

// The report must carry side, quantity, symbol, price, customer and route, so that the unsent
// order can be identified from the text alone.
TEST(CreditServerStepTest, DownStopsWithTheOrderInTheReport) {
  for (bool up : {true, false}) {
    SendPathFixture f;
    // The step needs only the server's state.
    FakeCreditServerState server;
    server.tarv6Up = up;
    SendContext context = f.StockOrder();
    CreditServerStep step(server);
    EXPECT_EQ(step.Run(context), up ? SendVerdict::kGo : SendVerdict::kStop);
    if (!up) {
      EXPECT_EQ(server.tarv6Reports,
                std::vector<std::string>{"Tarv6 connection is down - BUY 100 IBM 10.45 for ACCT1 to NYSE NOT SENT."});
    }
  }
}

// The order is for 100 shares. A volume of 900 gives a limit of 90 and stops it; 1000 gives
// exactly 100 and passes. The other rows switch the rule off through a zero volume or another
// branch.
TEST(AverageDailyVolumeStepTest, OnlyAQvStockOrderOverATenthStops) {
  const struct {
    const char *branch;
    int64_t volume;
    SendVerdict verdict;
  } cases[] = {{"QVR", 900, SendVerdict::kStop},
               {"QVR", 1000, SendVerdict::kGo},
               {"QVR", 0, SendVerdict::kGo},
               {"ABC", 900, SendVerdict::kGo}};
  for (const auto &c : cases) {
    SendPathFixture f;
    SendContext context = f.StockOrder();
    context.request.branch = c.branch;
    context.security->averageDailyVolume = c.volume;
    AverageDailyVolumeStep step(f.host);
    EXPECT_EQ(step.Run(context), c.verdict) << c.branch << " " << c.volume;
    if (c.verdict == SendVerdict::kStop) {
      EXPECT_EQ(f.host.boxes.back().text,
                "Order quantity 100 is greater than 10 percent of ADV (900 shares).  Order discarded.");
    }
  }
}

} // namespace
} // namespace qel
