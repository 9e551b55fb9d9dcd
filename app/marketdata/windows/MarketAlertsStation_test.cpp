// The notification window for the price alert check: handed to the alerts'
// slot while the quote watches' area has it, made on the first triggered
// alert (the check then beeps), shown again while open, taken back when the
// area lets go; a double click's definition runs through the window port.
#include "app/marketdata/windows/MarketAlertsStation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class MarketAlertsSlot final : public PriceAlertWindowsSlot {
public:
  // With no alert manager behind the slot, the test makes the notification calls itself, in the
  // order a check would.
  StockAlertManager *PriceAlerts() override { return nullptr; }
  void SetPriceAlertNotification(PriceAlertNotification *given) override { window = given; }
  bool HasPriceAlertNotification() const override { return window != nullptr; }
  PriceAlertNotification *window = nullptr;
};

class MarketAlertsQuotes final : public QuoteSources {
public:
  Securities *GetSecurities() override { return nullptr; }
  CStockQuoteProcessor *Stock() override { return nullptr; }
  COptionFutureQuoteProcessor *Option() override { return nullptr; }
  CTimeAndSalesProcessor *TimeAndSales() override { return nullptr; }
};

class MarketAlertsWindows final : public AreaWindows {
public:
  bool HasKind(const std::string &) const override { return true; }
  int CloseByKind(const std::string &) override { return 0; }
  void SetKindCloser(const std::string &, std::function<int()>) override {}
  void NotifyKind(const std::string &, WindowNote) override {}
  void NotifyKind(const std::string &, WindowNote, const std::string &) override {}
  void NotifyAll(WindowNote, const std::string &) override {}
  void *FindView(std::type_index) const override { return nullptr; }
  // Stores the kind and text as one string and marks the call opened with kIdOk when the kind is
  // the stock alert. Those are the two conditions EditPriceAlert needs to return true.
  void OpenCall(const WindowCall &call) override {
    opened.push_back(std::string(call.Kind()) + " " + (call.Text() ? *call.Text() : std::string()));
    call.Mark(call.Is(kStockAlertKind), plat::kIdOk);
  }
  std::vector<std::string> opened;
};

TEST(MarketAlertsStation, TheNotificationWindowIsMadeOnceShownAgainAndTakenBack) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::SetLoop(&loop);
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  // The slot, quotes and windows are declared outside the inner block because the station keeps
  // references to them and calls the slot in its destructor.
  MarketAlertsSlot slot;
  MarketAlertsQuotes quotes;
  MarketAlertsWindows windows;
  {
    MarketAlertsStation alerts(fakes.services, windows, quotes, &slot);
    ASSERT_EQ(slot.window, &alerts);
    // Nothing has been opened yet, so the station reports that there is no window to show.
    EXPECT_FALSE(alerts.ShowOpenWindow());
    alerts.OpenWindow();
    alerts.Beep();
    ASSERT_NE(alerts.OpenNotification(), nullptr);
    alerts.AddAlertRow("IBM", "Last Price '101' Greater Than '100'.  ");
    // The symbol differs from the row before only in case, so it lands in the same row: the count
    // stays 1 and the text changes from '101' to '102'.
    alerts.AddAlertRow("ibm", "Last Price '102' Greater Than '100'.  ");
    EXPECT_EQ(alerts.OpenNotification()->List().RowCount(), 1);
    EXPECT_EQ(alerts.OpenNotification()->List().CellText(0, CStockAlertNotify::kColAlert),
              "Last Price '102' Greater Than '100'.  ");
    EXPECT_TRUE(alerts.ShowOpenWindow());
    // The single beep comes from the direct Beep call; opening the window, adding rows and showing
    // it again add none.
    EXPECT_EQ(fakes.sound.beeps.size(), 1u);
    EXPECT_TRUE(alerts.EditPriceAlert("IBM", 0));
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"StockAlert IBM"}));
  }
  // Work left queued by the closing window runs before the open dialogs are counted.
  loop.RunPending();
  EXPECT_EQ(slot.window, nullptr);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
  // The loop is a local variable, so its registration is withdrawn before it goes out of scope.
  plat::ClearLoop(&loop);
}

} // namespace
} // namespace qel
