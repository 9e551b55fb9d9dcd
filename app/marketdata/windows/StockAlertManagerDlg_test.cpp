/*
 * Plays scripted clicks on the modal alert list over fakes and checks the rows, the stored alerts
 * and the prompts that follow. The fixture makes two alerts and registers the window kind; Run
 * queues a script and then opens the dialog, which plays it. Each script ends with the cancel
 * command, so the modal call returns and the checks after it can run. One test follows the alert
 * commands, the other the column layout across two openings.
 */
#include "app/marketdata/windows/StockAlertManagerDlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/alerts/testing/FakeAlertQuotes.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Mgr = CStockAlertManager;

class StockAlertManagerDlgFakeStation final : public PriceAlertWindowsStation {
public:
  explicit StockAlertManagerDlgFakeStation(StockAlertManager &manager) : alerts(manager) {}
  StockAlertManager *PriceAlertManager() override { return &alerts; }
  // An empty symbol asks for a new alert. The fake saves one as "NEW", so the dialog has a third
  // row to show, and returns true as for a saved edit.
  bool EditPriceAlert(const std::string &symbol, plat::WindowId) override {
    edited.push_back(symbol);
    if (symbol.empty())
      alerts.SaveAlert(*alerts.FindOrAddAlert("NEW"));
    return true;
  }
  Securities *PriceAlertSecurities() override { return nullptr; }
  StockAlertManager &alerts;
  std::vector<std::string> edited;
};

class StockAlertManagerDlgTest : public ::testing::Test {
protected:
  StockAlertManagerDlgTest() {
    fakes.services.SetLoop(&loop);
    plat::SetLoop(&loop);
    context.Offer<PriceAlertWindowsStation>(&station);
    RegisterStockAlertManagerWindow(kinds);
    // The expected rows come in symbol order, not in the order the two alerts are added here.
    manager.FindOrAddAlert("MSFT");
    manager.FindOrAddAlert("IBM");
  }
  static std::vector<std::string> Rows(const Mgr &m) {
    std::vector<std::string> out;
    for (int row = 0; row < m.List().RowCount(); ++row)
      out.push_back(m.List().CellText(row, 0) + " " + m.List().CellText(row, 1));
    return out;
  }
  void Run(plat::ScriptedDialogRunner::Script script) {
    // The script must be queued before Open, because Open comes back only after the dialog has
    // ended.
    fakes.dialogs.QueueScript(std::move(script));
    EXPECT_TRUE(kinds.Open(kStockAlertManagerKind, context, NoWindowRecord{}).opened);
  }

  // Members are built in this order: the loop needs env's clock, the manager its host and store,
  // the station the manager, and the context the services.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeAlertHost host;
  FakeAlertStore store;
  StockAlertManager manager{host, store};
  StockAlertManagerDlgFakeStation station{manager};
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
};

TEST_F(StockAlertManagerDlgTest, TheListEnablesDisablesAndDeletesTheChosenAlerts) {
  Run([&](plat::FakeSurface &s, plat::CDialogModel &d) {
    const Mgr &m = static_cast<Mgr &>(d);
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"IBM YES", "MSFT YES"}));
    // Nothing is selected yet, so this click changes no alert and only raises the message checked
    // after the script.
    s.Click(Mgr::kDisable);
    plat::PressRow(s, Mgr::kList, 0);
    plat::PressRow(s, Mgr::kList, 1, plat::kMkControl);
    s.Click(Mgr::kDisable);
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"IBM NO", "MSFT NO"}));
    EXPECT_EQ(store.Line("IBM").substr(0, 2), "0,");
    s.Click(Mgr::kEnableAll);
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"IBM YES", "MSFT YES"}));
    s.Click(Mgr::kNew);
    EXPECT_EQ(Rows(m).size(), 3u);
    // After the new alert there are three rows, so row 1 is the middle one; deleting it leaves the
    // first alert and "NEW".
    plat::PressRow(s, Mgr::kList, 1);
    s.Click(Mgr::kDelete);
    EXPECT_EQ(Rows(m), (std::vector<std::string>{"IBM YES", "NEW YES"}));
    s.Click(Mgr::kDeleteAll);
    EXPECT_TRUE(Rows(m).empty());
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(manager.Count(), 0u);
  EXPECT_EQ(station.edited, (std::vector<std::string>{""}));
  ASSERT_FALSE(fakes.prompt.shown().empty());
  EXPECT_EQ(fakes.prompt.shown()[0].text, "Please select an alert from the list before selecting 'Disable'");
}

// The list's columns move and keep their places and widths under
// "StockAlertManager" from one opening to the next.
TEST_F(StockAlertManagerDlgTest, TheColumnsKeepTheirPlacesAndWidths) {
  Run([&](plat::FakeSurface &s, plat::CDialogModel &d) {
    const Mgr &m = static_cast<Mgr &>(d);
    EXPECT_TRUE(m.List().HeaderLook().movable);
    // The trader drags "Enabled" to the front and widens "Symbol".
    plat::ListSource *list = s.control(Mgr::kList).list;
    ASSERT_NE(list, nullptr);
    // The order lists column numbers from left to right: {1, 0} puts column 1 first and column 0,
    // "Symbol", second.
    list->OnListEvent({.kind = plat::ListEvent::kOrderChanged, .order = {1, 0}});
    list->OnListEvent({.kind = plat::ListEvent::kWidthChanged, .column = 0, .value = 90});
    s.Click(plat::kIdCancel);
  });
  // The entry starts with the place and the width of "Symbol": place 1 after the drag, then 90.
  EXPECT_EQ(dov::GetIniString(Mgr::kColumnLayout, "Symbol", ""), "1;90;0;0;;0;");
  Run([&](plat::FakeSurface &s, plat::CDialogModel &d) {
    const Mgr &m = static_cast<Mgr &>(d);
    EXPECT_EQ(m.List().HeaderLook().order, (std::vector<int>{1, 0}));
    EXPECT_EQ(m.List().Columns()[0].width, 90);
    s.Click(plat::kIdCancel);
  });
}

} // namespace
} // namespace qel
