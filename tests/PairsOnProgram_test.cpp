// The pairs' windows in the running program: the one "Pairs Manager" opened
// by its command and closed before the pairs go, and "Change Customer for
// Pair" starting on the pair the blotter made current.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/olvItem.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/document/OrderClassification.h"
#include "app/document/commands/PairCommands.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/windows/ArbChangeCust.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// Command 20179 opens the one "Pairs Manager" over the document's pairs
// through the frame's slot; the command again raises it, and it closes
// before the pairs go.
TEST_F(BarAppTest, ThePairsManagerCommandOpensTheOneManager) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentModules &modules = app->Document()->Modules();
  ASSERT_TRUE(modules.IsCommandEnabled(kCmdPairsManager));
  const auto managers = [this] {
    const std::vector<plat::WindowId> open = fakes.windows.Enumerate();
    return std::count_if(open.begin(), open.end(), [this](plat::WindowId window) {
      return fakes.windows.TitleOf(window) == CArbitrageManager::kCaption;
    });
  };
  EXPECT_TRUE(modules.OnCommand(kCmdPairsManager));
  const plat::WindowId shown = fakes.windows.FindByTitle(CArbitrageManager::kCaption, true);
  ASSERT_NE(shown, 0u);
  EXPECT_TRUE(modules.OnCommand(kCmdPairsManager));
  EXPECT_EQ(managers(), 1);
  app->ExitInstance();
  app.reset();
  EXPECT_EQ(fakes.windows.FindByTitle(CArbitrageManager::kCaption), 0u);
}

// "Change Customer for Pair" starts on the pair the blotter's selection made
// the document's current one.
TEST_F(BarAppTest, ThePairAccountChangeStartsOnTheBlottersCurrentPair) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  const FrameDocumentRoles roles = FindFrameDocumentRoles(*app->Document());
  ASSERT_NE(roles.pairs, nullptr);
  ASSERT_NE(roles.currentGroups, nullptr);
  DocumentPairs *engine = roles.pairs->Engine();
  ASSERT_NE(engine, nullptr);
  engine->MakeCollection(); // the start-up step of the day's pairs
  ArbCollection *pairs = engine->Collection();
  ASSERT_NE(pairs, nullptr);
  // The trader's branch, as the router settings page changes to it.
  OrderClassification *classification = app->Document()->Modules().Find<OrderClassification>();
  ASSERT_NE(classification, nullptr);
  const std::string branch = "NY1";
  classification->AppendBranch(branch);
  for (const char *id : {"PAAA", "PAAB"}) {
    auto made = std::make_unique<Arb>(pairs);
    made->m_branch = branch;
    made->m_stationID = "ST1";
    made->m_arbID = id;
    made->m_key = branch + "_ST1_" + id;
    ASSERT_NE(pairs->Add(made), nullptr);
  }
  // The document's change-pair-account slot, as the pairs' area offers it
  // on the program's window port.
  ArbChangeCustWindow *window = FindWindowView<ArbChangeCustWindow>(app->Document()->Ports().windows);
  ASSERT_NE(window, nullptr);
  ArbChangeCustWindow &dialogs = *window;
  std::vector<int> chosen;
  const auto pick = [&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCount(CArbChangeCust::kPairList), 2) << "the day's pairs of the trader's branch";
    chosen.push_back(s.GetCurSel(CArbChangeCust::kPairList));
    s.Click(plat::kIdCancel);
  };
  fakes.dialogs.QueueScript(pick);
  EXPECT_FALSE(dialogs.RunArbChangeCust().ok);
  ASSERT_TRUE(
      roles.currentGroups->SetCurrentGroup({.kind = kOlvPair, .branch = branch, .station = "ST1", .id = "PAAB"}));
  fakes.dialogs.QueueScript(pick);
  EXPECT_FALSE(dialogs.RunArbChangeCust().ok);
  EXPECT_EQ(chosen, (std::vector<int>{-1, 1})) << "nothing chosen before, then the current pair";
}

} // namespace
} // namespace qel
