/*
 * Drives the notification window through the real alert check, with fake quotes and a clock the
 * tests move. The fake station is both what the window asks for alerts and edits and what
 * CheckAlerts reports to, so a triggered alert opens the window, beeps and adds a row. The tests
 * then press rows and buttons on the fake surface and read the rows, the snooze times and the
 * edited symbols. Closing needs a run of the loop before the shared window pointer is checked.
 */
#include "app/marketdata/windows/StockAlertNotify.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/alerts/testing/FakeAlertQuotes.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Notify = CStockAlertNotify;

// The station of the window, and the document's check reporting to it as
// the frame does.
class StockAlertNotifyFakeStation final : public PriceAlertWindowsStation, public PriceAlertNotification {
public:
  StockAlertNotifyFakeStation(plat::WindowServices &windowServices, StockAlertManager &manager)
      : services(windowServices), alerts(manager) {}
  StockAlertManager *PriceAlertManager() override { return &alerts; }
  // Records the symbol and answers with saveEdits, so a test chooses between a cancelled edit
  // (false, the default) and a saved one.
  bool EditPriceAlert(const std::string &symbol, plat::WindowId) override {
    edited.push_back(symbol);
    return saveEdits;
  }
  Securities *PriceAlertSecurities() override { return nullptr; }
  // False says that no window is open. The shared pointer decides it: the window's constructor
  // sets it and its end clears it.
  bool ShowOpenWindow() override {
    if (!open->window)
      return false;
    open->window->ShowNormal();
    return true;
  }
  void OpenWindow() override {
    auto *window = new Notify(services, *this, open);
    // No one keeps the pointer made here, so the window has to delete itself; the station reaches
    // it later only through open.
    window->SetAutoDelete(true);
    window->Create(0);
    window->ShowNormal();
  }
  void Beep() override { ++beeps; }
  void AddAlertRow(const std::string &symbol, const std::string &text) override {
    // Needs an open window, as the pointer is not checked: ShowOpenWindow must have returned true
    // or OpenWindow must have run before.
    open->window->AddAlertRow(symbol, text);
  }

  plat::WindowServices &services;
  StockAlertManager &alerts;
  std::shared_ptr<StockAlertNotifyOpen> open = std::make_shared<StockAlertNotifyOpen>();
  std::vector<std::string> edited;
  bool saveEdits = false;
  int beeps = 0;
};

// 10:00 in New York on a Monday: the check runs.
class StockAlertNotifyTest : public ::testing::Test {
protected:
  StockAlertNotifyTest() {
    // New York is five hours behind UTC in January, so 15:00 UTC gives 10:00 there.
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    fakes.services.SetLoop(&loop);
    // The loop is set for the window services and also as the platform's own, so both run on the
    // clock the tests move.
    plat::SetLoop(&loop);
  }
  // IBM's alert of a last price above 100, and its quote at 101.
  StockAlert &IbmAbove100() {
    StockAlert *alert = manager.FindOrAddAlert("IBM");
    // The quote of 101 is above the limit of 100, so the next check finds the alert triggered. The
    // reference returned lets a test read snoozedUntil later.
    alert->lastPrice.greater = 100;
    host.Quote("IBM").last = 101;
    return *alert;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    // Without an open window the result is empty, the same as for a window with no rows; tests
    // that care check the pointer as well.
    if (Notify *w = station.open->window)
      for (int row = 0; row < w->List().RowCount(); ++row)
        out.push_back(w->List().CellText(row, Notify::kColSymbol) + ": " + w->List().CellText(row, Notify::kColAlert));
    return out;
  }
  plat::FakeSurface *Surface() { return fakes.dialogs.OpenSurface(Notify::kIdd); }

  // The order matters: the loop takes env's clock, the manager takes host and store, and the
  // station, last, takes the services and the manager.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeAlertHost host;
  FakeAlertStore store;
  StockAlertManager manager{host, store};
  plat::FakeWindowServices fakes;
  StockAlertNotifyFakeStation station{fakes.services, manager};
};

TEST_F(StockAlertNotifyTest, AnAlertFiresOnceSnoozesAndFiresAgain) {
  IbmAbove100();
  manager.CheckAlerts(station);
  ASSERT_NE(station.open->window, nullptr);
  EXPECT_EQ(station.beeps, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"IBM: Last Price '101' Greater Than '100'.  "}));
  // Every second while it triggers: the same row, no new window, no beep.
  manager.CheckAlerts(station);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(station.beeps, 1);

  // Snoozed for 5 minutes: the row goes, the empty window closes.
  plat::FakeSurface *surface = Surface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetItemText(Notify::kSnoozeList, surface->GetCurSel(Notify::kSnoozeList)), "5 minutes");
  plat::PressRow(*surface, Notify::kList, 0);
  surface->Click(Notify::kSnooze);
  // The click only starts the closing; the pointer is checked after the pending work of the loop
  // has run.
  loop.RunPending();
  EXPECT_EQ(station.open->window, nullptr);
  // Four minutes are 240 seconds, less than the 300 of the snooze, so the alert must stay quiet.
  // The 61 seconds added below make 301, just past its end.
  env.clock.AdvanceMs(4 * 60 * 1000);
  manager.CheckAlerts(station);
  EXPECT_EQ(station.open->window, nullptr) << "still snoozed";
  env.clock.AdvanceMs(61 * 1000);
  manager.CheckAlerts(station);
  ASSERT_NE(station.open->window, nullptr);
  EXPECT_EQ(station.beeps, 2) << "a new window beeps";
  EXPECT_EQ(Rows().size(), 1u);
}

TEST_F(StockAlertNotifyTest, DismissAndSnoozeAskForARowAndDismissSleepsSevenHours) {
  StockAlert &ibm = IbmAbove100();
  StockAlert *msft = manager.FindOrAddAlert("MSFT");
  msft->bidPrice.less = 50;
  host.Quote("MSFT").bid = 40;
  manager.CheckAlerts(station);
  ASSERT_EQ(Rows().size(), 2u);
  plat::FakeSurface *surface = Surface();
  // Both buttons are pressed with no row selected, so each gives its message and no alert is put
  // to sleep.
  surface->Click(Notify::kDismiss);
  surface->Click(Notify::kSnooze);
  std::vector<std::string> boxes;
  for (const plat::ShownPrompt &p : fakes.prompt.shown())
    boxes.push_back(p.text);
  EXPECT_EQ(boxes, (std::vector<std::string>{"Please select an alert from the list before selecting 'Dismiss'.",
                                             "Please select an alert from the list before selecting 'Snooze'."}));
  // Row 0 is the alert on the last price; dismissing it must leave the other row and the other
  // alert's time untouched.
  plat::PressRow(*surface, Notify::kList, 0);
  surface->Click(Notify::kDismiss);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"MSFT: Bid Price '40' Less Than '50'.  "}));
  // The clock does not move by itself, so the difference from now is exactly the dismiss time.
  EXPECT_EQ(ibm.snoozedUntil - dov::GetLocalNewYorkFileTime(), AlertSnooze::kRestOfDay);
  EXPECT_EQ(msft->snoozedUntil, 0);
  // Dismiss All empties and closes the window.
  surface->Click(Notify::kDismissAll);
  loop.RunPending();
  EXPECT_EQ(station.open->window, nullptr);
  EXPECT_NE(msft->snoozedUntil, 0);
}

TEST_F(StockAlertNotifyTest, ADoubleClickOpensTheDefinitionAndASavedOneLeavesTheList) {
  IbmAbove100();
  manager.CheckAlerts(station);
  plat::FakeSurface *surface = Surface();
  // saveEdits is still false: the definition opens, but the row must stay.
  plat::DoubleClickCell(*surface, Notify::kList, 0, Notify::kColAlert);
  EXPECT_EQ(station.edited, (std::vector<std::string>{"IBM"}));
  EXPECT_EQ(Rows().size(), 1u) << "cancelled: the row stays";
  station.saveEdits = true;
  plat::DoubleClickCell(*surface, Notify::kList, 0, Notify::kColAlert);
  EXPECT_TRUE(Rows().empty());
}

} // namespace
} // namespace qel
