// The allocation windows' area in the program: started as the station
// starts, after the spreads' area, it offers the allocation manager's view
// and the batch import's station over the document's roles; each window
// opens by its kind through the document's window port and from its menu
// command.
#include "app/tools/windows/AllocationWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/BlotterSelectionCommands.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/windows/AllocationImportDialog.h"
#include "app/tools/windows/AllocationManager.h"
#include "app/tools/windows/AllocationWindowViews.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

class AllocationWindowAreaTest : public ProgramWindowsTest {
protected:
  AllocationWindowAreaTest()
      : ProgramWindowsTest({.branch = "NY1", .debug_file = "day.txt", .trader = "jdoe", .home_branch = "BQZ"}) {}
};

// The area connects after the spreads' area and offers both views, which
// answer from the document's own store, orders, branch and trader.
TEST_F(AllocationWindowAreaTest, TheProgramsAreaOffersBothViewsOverTheDocument) {
  dov::WriteIniString("Input", "5LetterExtraCustDescription", "Memo");
  dov::WriteIniInt("Input", "ShowExtraCustomerField", 0);
  ASSERT_TRUE(Start());
  ASSERT_NE(app->Areas(), nullptr);
  const std::string graph = app->Areas()->Graph();
  const size_t allocations = graph.find(". Allocations\n");
  ASSERT_NE(allocations, std::string::npos) << graph;
  EXPECT_LT(graph.find(". Spreads\n"), allocations) << graph;

  auto *manager = FindWindowView<AllocationManagerView>(windows);
  auto *import = FindWindowView<AllocationImportStation>(windows);
  auto *spreads = FindWindowView<SpreadTicketStation>(windows);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(import, nullptr);
  ASSERT_NE(spreads, nullptr);
  AllocationStoreSource *store = app->Document()->Modules().Find<AllocationStoreSource>();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(manager->Store(), store->Store());
  EXPECT_EQ(manager->DetailsSettings(),
            (AllocationDetailsSettings{.showExtraCustomerField = false, .extraCustomerTitle = "Memo"}));
  EXPECT_EQ(import->Orders(), &app->Document()->Desk().MainOrders());
  EXPECT_EQ(import->GetBranch(), "BQZ");
  EXPECT_TRUE(import->IsHouseDeskBranch());
  EXPECT_FALSE(import->GetTraderId().empty());
  EXPECT_EQ(import->GetTraderId(), spreads->GetTraderId());
  EXPECT_EQ(import->CanTradeAccount(""), app->Document()->CanTradeAccount(""));
}

// Each window opens by its kind through the program's window port, over the
// area's views, and the import from its command too; the manager's command
// stays grey while the store holds no allocation.
TEST_F(AllocationWindowAreaTest, EachWindowOpensByItsKindAndFromItsCommand) {
  ASSERT_TRUE(Start());
  const struct {
    PlainWindowKind kind;
    int command;
    const char *caption;
    bool commandEnabled;
  } cases[] = {{kAllocationManagerKind, kCmdAllocationManager, CAllocationManager::kCaption, false},
               {kAllocationImportKind, kCmdImportBatchAllocation, "Batch Allocation", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kind.text);
    int ran = 0;
    const auto script = [&](plat::FakeSurface &s, plat::CDialogModel &) {
      ++ran;
      EXPECT_EQ(s.GetTitle(), c.caption);
      s.Click(plat::kIdCancel);
    };
    fakes.dialogs.QueueScript(script);
    EXPECT_TRUE(windows->Open(c.kind).opened);
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(app->Frame()->IsCommandEnabled(c.command), c.commandEnabled);
    if (!c.commandEnabled)
      continue;
    fakes.dialogs.QueueScript(script);
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(c.command, 0), 0);
    EXPECT_EQ(ran, 2);
  }
}

} // namespace
} // namespace qel
