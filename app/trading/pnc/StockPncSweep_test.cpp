// The sweep's progress line over the reports of its child orders.
#include "app/trading/pnc/StockPncSweep.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

using Update = StockPncSweepProgress::Update;

TEST(StockPncSweepTest, NoLineUntilEveryOrderOfTheRoundIsReported) {
  StockPncSweepProgress sweep;
  sweep.StartRound(3, 1000);
  EXPECT_EQ(sweep.OnOrder({"O1", 100, 0}, true), Update{});
  EXPECT_EQ(sweep.OnOrder({"O2", 200, 0}, true), Update{});
  // O1 again: still two orders.
  EXPECT_EQ(sweep.OnOrder({"O1", 0, 100}, true), Update{});
  EXPECT_EQ(sweep.OnOrder({"O3", 300, 0}, true),
            (Update{.text = "Targ:1,000  Comm:600  Exec:100  Open:500", .roundDone = false, .maxQuantity = 0}));
  // Everything fills: the round is done, the Max Qty box gets the rest.
  sweep.OnOrder({"O2", 0, 200}, true);
  EXPECT_EQ(sweep.OnOrder({"O3", 0, 300}, true),
            (Update{.text = "Targ:1,000  Comm:600  Exec:600  Open:0", .roundDone = true, .maxQuantity = 400}));
  EXPECT_EQ(sweep.CompletedExecuted(), 600);
  EXPECT_EQ(sweep.ExpectedOrders(), 0);

  // A second round overfills the target: the box never goes below 0.
  sweep.StartRound(1, 1000);
  EXPECT_EQ(sweep.OnOrder({"O4", 0, 500}, true),
            (Update{.text = "Targ:1,000  Comm:1,100  Exec:1,100  Open:0", .roundDone = true, .maxQuantity = 0}));
}

TEST(StockPncSweepTest, ZerosSendingAndTheBoxOff) {
  StockPncSweepProgress sweep;
  // A target of 0 shows as "_", the others as "0".
  sweep.StartRound(1, 0);
  EXPECT_EQ(sweep.OnOrder({"O1", 0, 0}, true).text, "Targ:_  Comm:0  Exec:0  Open:0");

  // While the round is still going out, nothing is shown.
  sweep.StartRound(1, 500);
  sweep.SetSending(true);
  EXPECT_EQ(sweep.OnOrder({"O2", 500, 0}, true), Update{});
  sweep.SetSending(false);
  EXPECT_EQ(sweep.OnOrder({"O2", 500, 0}, true).text, "Targ:500  Comm:500  Exec:0  Open:500");
  // "Update Max Shares when Sweep Complete" unchecked: the line is emptied
  // and the order not taken.
  EXPECT_EQ(sweep.OnOrder({"O3", 0, 500}, false), Update{});
  EXPECT_EQ(sweep.OnOrder({"O2", 0, 500}, true).maxQuantity, 0);
}

} // namespace
} // namespace qel
