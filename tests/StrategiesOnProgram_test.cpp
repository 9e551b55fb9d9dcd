// The strategies' windows in the running program: the strategies open
// their windows through the strategies' window area once the frame is up,
// the VWAP template editor opens by kind over the document, and the strategy
// manager command runs its dialog.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/tools/windows/StrategyWindowArea.h"
#include "app/tools/windows/StrategyWindowSource.h"
#include "app/tools/windows/VwapSettingControls.h"
#include "app/tools/windows/VwapTemplateEditor.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// The strategies open their windows through the frame once it is up: the
// recorder that stands in for headless runs is replaced by the strategies'
// window area.
TEST_F(BarAppTest, TheStrategiesOpenTheirWindowsThroughTheFrame) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentWindows *port = app->Document()->Ports().windows;
  ASSERT_NE(port, nullptr);
  StrategyWindowOpener *windows = port->Find<StrategyWindowOpener>();
  StrategyWindowSource *source = port->Find<StrategyWindowSource>();
  ASSERT_NE(windows, nullptr);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->FindStrategy(12345), nullptr);
  // The alert box and the adjust window open through the frame's kinds: the
  // box shows for any strategy (it marks only a live one), the adjust window
  // only for a running VWAP strategy.
  EXPECT_TRUE(windows->ShowStrategyMessage(12345, "Price must be different than order price.", "Price Change Error"));
  EXPECT_FALSE(windows->OpenVwapAdjust(12345));
}

// The VWAP template editor opens by kind over the document: the strategies'
// window area registers the kind as it connects and takes it back as it
// closes. This document is built without the strategy templates: a save
// says the template cannot be saved and the window stays open.
TEST_F(BarAppTest, TheVwapTemplateEditorOpensByKindOverTheDocument) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  DocumentWindows *ports = app->Document()->Ports().windows;
  ASSERT_NE(ports, nullptr);
  ASSERT_NE(app->Areas(), nullptr);
  const std::string graph = app->Areas()->Graph();
  const size_t strategies = graph.find(". Strategies\n");
  ASSERT_NE(strategies, std::string::npos) << graph;
  const size_t kinds = graph.find("kinds: ", strategies);
  EXPECT_NE(graph.substr(kinds, graph.find('\n', kinds) - kinds).find("VwapTemplateEditor"), std::string::npos)
      << graph;
  ASSERT_TRUE(ports->HasKind("VwapTemplateEditor"));
  ASSERT_EQ(app->Document()->GetStrategyTemplateManager(), nullptr);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    EXPECT_EQ(s.GetItemText(vwapctl::kRoute, s.GetCurSel(vwapctl::kRoute)), "");
    s.Type(CStrategyVwap::kName, "frame test");
    s.Click(vwapctl::kTimeSlice);
    s.Click(vwapctl::kPriceMarket);
    s.Click(CStrategyVwap::kSave);
    EXPECT_EQ(fakes.prompt.last().text, vwaptext::kNotSaved);
    EXPECT_FALSE(dialog.Ended());
    s.Click(plat::kIdCancel);
  });
  const auto result = ports->Open(kVwapTemplateEditorKind, StrategyEditorRequest{.name = {}});
  EXPECT_TRUE(result.opened);
  EXPECT_EQ(result.code, plat::kIdCancel);
  // The program's areas close as its exit closes them.
  app->Areas()->Close();
  EXPECT_FALSE(ports->HasKind("VwapTemplateEditor"));
}

// The strategy manager command is live in the station: the frame runs its
// dialog over the document (whose template manager comes with the
// strategies' start-up step; before it the list is empty).
TEST_F(BarAppTest, TheStrategyManagerCommandIsLiveAndRunsItsDialog) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  DocumentModules &modules = app->Document()->Modules();
  EXPECT_TRUE(modules.IsCommandEnabled(kCmdStrategyManager));
  const StrategyTemplateManager *templates = app->Document()->GetStrategyTemplateManager();
  const size_t listed = templates ? templates->Templates().size() : 0;
  bool ran = false;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    ran = true;
    EXPECT_EQ(static_cast<CStrategyManager &>(dialog).List().GetItemCount(), static_cast<int>(listed));
    EXPECT_EQ(s.GetTitle(), "Strategy Manager");
    s.Click(plat::kIdCancel);
  });
  EXPECT_TRUE(modules.OnCommand(kCmdStrategyManager));
  EXPECT_TRUE(ran);
}

} // namespace
} // namespace qel
