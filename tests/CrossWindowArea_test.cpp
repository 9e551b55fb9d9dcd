// The cross windows' area in the program: started as the station starts, it
// offers the cross tickets' view with the list of open tickets, the cross
// import's station and the crosses module's view, after the option spreads'
// and the order bar's areas whose views it is built on; each cross window
// opens by its kind through the document's window port and from its menu
// command, the order bar is off while a ticket is open, and the open tickets
// close with the program.
#include "app/tools/windows/CrossWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/CrossTicketCommands.h"
#include "app/tools/crosses/CrossImportView.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/windows/CrossTicketViews.h"
#include "app/tools/windows/CrossTickets.h"
#include "app/tools/windows/ImportCrossDlg.h"
#include "app/ui/context/DialogKinds.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

class CrossWindowAreaTest : public ProgramWindowsTest {
protected:
  CrossWindowAreaTest() : ProgramWindowsTest({.branch = "NY1", .debug_file = "day.txt"}) {}
};

// The area connects after the areas whose views it reads and offers the
// views the cross kinds need; the crosses module's view is the module's own.
TEST_F(CrossWindowAreaTest, TheProgramsAreaOffersTheCrossWindowsViewsAfterTheViewsItReads) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  ASSERT_TRUE(Start());
  ASSERT_NE(app->Areas(), nullptr);
  const std::string graph = app->Areas()->Graph();
  const size_t crosses = graph.find(". Crosses\n");
  ASSERT_NE(crosses, std::string::npos) << graph;
  for (const char *before : {". Spreads\n", ". Order entry\n"}) {
    SCOPED_TRACE(before);
    const size_t at = graph.find(before);
    ASSERT_NE(at, std::string::npos) << graph;
    EXPECT_LT(at, crosses) << graph;
  }
  EXPECT_NE(Offered<CrossTicketView>(), nullptr);
  EXPECT_NE(Offered<CrossTicketWindows>(), nullptr);
  EXPECT_NE(Offered<CrossImportStation>(), nullptr);
  auto *module = app->Document()->Modules().Find<CrossView>();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Offered<CrossView>(), module);
  EXPECT_EQ(&Offered<CrossTicketView>()->TicketCrosses(), module);
}

// The cross tickets open from the menu's commands over the views the program
// offers: the order bar is off while one is open, and the tickets close
// with the program.
TEST_F(CrossWindowAreaTest, TheCrossTicketsOpenFromTheirCommandsOverTheProgramsViews) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("BQZ"); };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  for (const auto &[command, template_id] : {std::pair<int, int>{kCmdStockCrossOrder, CStockCrossDlg::kIdd},
                                             std::pair<int, int>{kCmdOptionCrossOrder, COptionCrossDlg::kIdd}}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(app->Frame()->IsCommandEnabled(command));
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
    plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(template_id);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->GetText(CCrossTicket::kBuyBranch), "BQZ");
    EXPECT_FALSE(app->Frame()->OrderBar().IsEnabled());
  }
  // A second command brings the open ticket forward.
  const size_t open = fakes.dialogs.OpenCount();
  app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdStockCrossOrder, 0), 0);
  EXPECT_EQ(fakes.dialogs.OpenCount(), open);
  // Empty, the stock ticket refuses with its first check.
  fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd)->Click(CCrossTicket::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Missing Instruction.");
  app->ExitInstance();
  EXPECT_EQ(fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionCrossDlg::kIdd), nullptr);
  app.reset();
}

// Each cross window opens by its kind through the document's window port:
// the tickets into the area's list of open tickets, one of each kind, with
// the branch the document answers; the import runs modal over the area's
// station; the list closes what is open.
TEST_F(CrossWindowAreaTest, EachCrossWindowOpensByItsKindThroughTheProgramsArea) {
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("BQZ"); };
  dov::WriteIniString("Debug", "Trader", "jdoe");
  ASSERT_TRUE(Start());
  auto *open = Offered<CrossTicketWindows>();
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(windows->Open(kStockCrossOrderKind, std::string()).opened);
  EXPECT_TRUE(windows->Open(kOptionCrossOrderKind, std::string()).opened);
  ASSERT_NE(open->Stock(), nullptr);
  ASSERT_NE(open->Option(), nullptr);
  for (int template_id : {static_cast<int>(CStockCrossDlg::kIdd), static_cast<int>(COptionCrossDlg::kIdd)}) {
    SCOPED_TRACE(template_id);
    plat::FakeSurface *ticket = fakes.dialogs.OpenSurface(template_id);
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->GetText(CCrossTicket::kBuyBranch), "BQZ");
  }
  EXPECT_FALSE(app->Frame()->OrderBar().IsEnabled());
  // The stock kind again raises the one ticket.
  CStockCrossDlg *stock = open->Stock();
  EXPECT_TRUE(windows->Open(kStockCrossOrderKind, std::string()).opened);
  EXPECT_EQ(open->Stock(), stock);

  bool ran = false;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &, plat::CDialogModel &dialog) {
    ran = dynamic_cast<CImportCrossDlg *>(&dialog) != nullptr;
  });
  EXPECT_TRUE(windows->Open(kImportCrossKind).opened);
  EXPECT_TRUE(ran) << "the import ran over the area's station";
  ASSERT_FALSE(fakes.dialogs.runs().empty());
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CImportCrossDlg::kIdd);

  open->CloseAll();
  EXPECT_EQ(open->Stock(), nullptr);
  EXPECT_EQ(open->Option(), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CStockCrossDlg::kIdd), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(COptionCrossDlg::kIdd), nullptr);
}

} // namespace
} // namespace qel
