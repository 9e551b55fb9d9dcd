// The hot-key window as the station opens it: the document's command makes
// one window over the document's own hot-key table, a second run brings it
// to the top, a key saved there sends at once through the document's
// hot-key send, a change of the strategy templates refills the open
// window's strategy list, and an open window closes with the station.
#include "app/ui/frame/testing/FakeFramePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/document/commands/HotKeyCommands.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/trading/windows/HotKeyOrder.h"
#include "app/ui/frame/BarApp.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {
namespace {

// The order router as the document's send path reaches it: every message
// is kept.
class StockTicketHotKeysRouterLink : public OrderRouterLink {
public:
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    sent.push_back(destination + " " + type + " " + body);
    return 0;
  }
  void RunTimerDuty() override {}
  std::vector<std::string> sent;
};

class StockTicketHotKeysTest : public ProgramWindowsTest {
protected:
  StockTicketHotKeysTest() : ProgramWindowsTest({.trader = "jdoe"}) { dov::WriteIniInt("Input", "HotKeyConfirm", 0); }

  bool Start() {
    if (!Launch())
      return false;
    // The router's logon answer would name the branch: an in-house desk,
    // whose orders need no credit server (this station has none).
    CBarDoc &doc = *app->Document();
    doc.Session().SetBranch("BQZ");
    doc.Modules().RunStep(StartupStep::kStrategyManager);
    doc.Modules().RunStep(StartupStep::kStrategyTemplates);
    doc.UpdateOutQueues("OUTQ_LCL_MSG BQZ DEFAULT nyse");
    doc.UpdateOutQueues("OUTQ_LCL_MSG BQZ NYSE nyse");
    return true;
  }
  void RunCommand(int id) { app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(id, 0), 0); }
  // The visible windows of the registry with this title.
  int ShownWithTitle(const std::string &title) {
    plat::WindowRegistry &registry = fakes.services.windows();
    int shown = 0;
    for (plat::WindowId id : registry.Enumerate())
      shown += registry.TitleOf(id) == title && registry.FindByTitle(title, true) == id ? 1 : 0;
    return shown;
  }
  // The keys the window's list shows.
  static std::vector<std::string> Rows(plat::FakeSurface &s) {
    std::vector<std::string> keys;
    const plat::ListSource *list = s.control(CHotKeyOrder::kList).list;
    for (int row = 0; list && row < list->RowCount(); ++row)
      keys.push_back(list->CellText(row, HotKeyOrderList::kKey));
    return keys;
  }
  static void Choose(plat::FakeSurface &s, int id, const std::string &text) {
    for (int i = 0; i < s.GetCount(id); ++i) {
      if (s.GetItemText(id, i) == text)
        return s.Choose(id, i);
    }
    ADD_FAILURE() << "no entry " << text << " in " << id;
  }
};

TEST_F(StockTicketHotKeysTest, TheCommandOpensOneWindowAndAKeySavedThereSendsAtOnce) {
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  EXPECT_TRUE(app->Frame()->IsCommandEnabled(kCmdHotKeyOrder));
  const size_t othersOpen = fakes.dialogs.OpenCount();
  RunCommand(kCmdHotKeyOrder);
  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CHotKeyOrder::kIdd);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetTitle(), "Hot Keys");
  EXPECT_EQ(ShownWithTitle("Hot Keys"), 1);
  // Again: the open window comes to the top, and there is still one.
  RunCommand(kCmdHotKeyOrder);
  EXPECT_EQ(fakes.dialogs.OpenCount(), othersOpen + 1);
  EXPECT_EQ(ShownWithTitle("Hot Keys"), 1);
  EXPECT_EQ(s->raised(), 1);

  // The trader programs Alt+B: buy 300 at market for ACC1 on NYSE.
  s->SetFocus(CHotKeyOrder::kPrefix);
  s->SetFocus(CHotKeyOrder::kSuffix);
  Choose(*s, CHotKeyOrder::kPrefix, "ALT");
  Choose(*s, CHotKeyOrder::kSuffix, "B");
  s->Click(CHotKeyOrder::kStock);
  s->Click(CHotKeyOrder::kLoadOnlyCheck);
  s->Click(CHotKeyOrder::kBuy);
  s->Type(CHotKeyOrder::kQuantityEdit, "300");
  s->Click(CHotKeyOrder::kMarket);
  s->Type(CHotKeyOrder::kAccountCombo, "ACC1");
  Choose(*s, CHotKeyOrder::kRouteCombo, "NYSE");
  s->Click(CHotKeyOrder::kSave);
  EXPECT_TRUE(fakes.prompt.shown().empty()) << fakes.prompt.last().text;
  ASSERT_EQ(Rows(*s), std::vector<std::string>{"ALTB"});

  // The document's own table holds it: no restart, no reload.
  const HotKeyMap &keys = doc.Tables().hotKeys;
  ASSERT_EQ(keys.count("ALTB"), 1u);
  EXPECT_EQ(keys.at("ALTB").securityType, 1);
  EXPECT_EQ(keys.at("ALTB").request->GetQuantity(), 300);
  EXPECT_EQ(keys.at("ALTB").request->GetBranch(), "BQZ");

  StockTicketHotKeysRouterLink link;
  PassingCheckSteps checks;
  doc.Side().SetOrderRouter(&link);
  doc.Transmission().UseCheckSteps(checks.Steps());
  EXPECT_TRUE(doc.SendHotKeyOrder("ALTB", "IBM"));
  ASSERT_EQ(link.sent.size(), 1u);
  const std::string &order = link.sent[0];
  EXPECT_EQ(order.rfind("NYSE ", 0), 0u) << order;
  for (const char *part : {"IBM", "ACC1", "300", "ZA-H"})
    EXPECT_NE(order.find(part), std::string::npos) << part << " in " << order;
  EXPECT_FALSE(doc.SendHotKeyOrder("ALTC", "IBM")) << "a key nobody programmed sends nothing";
  EXPECT_EQ(link.sent.size(), 1u);
  doc.Side().SetOrderRouter(nullptr);

  // Closed, the next run makes a new window listing the saved key.
  s->CloseBox();
  EXPECT_EQ(fakes.dialogs.OpenCount(), othersOpen);
  EXPECT_EQ(ShownWithTitle("Hot Keys"), 0);
  RunCommand(kCmdHotKeyOrder);
  plat::FakeSurface *again = fakes.dialogs.OpenSurface(CHotKeyOrder::kIdd);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Rows(*again), std::vector<std::string>{"ALTB"});
  EXPECT_EQ(again->raised(), 0);
}

TEST_F(StockTicketHotKeysTest, ATemplateChangeRefillsTheOpenWindowsStrategyList) {
  ASSERT_TRUE(Start());
  CBarDoc &doc = *app->Document();
  StrategyTemplateManager *manager = doc.GetStrategyTemplateManager();
  ASSERT_NE(manager, nullptr);
  RunCommand(kCmdHotKeyOrder);
  plat::FakeSurface *s = fakes.dialogs.OpenSurface(CHotKeyOrder::kIdd);
  ASSERT_NE(s, nullptr);
  auto strategies = [s] {
    std::vector<std::string> names;
    for (int i = 0; i < s->GetCount(CHotKeyOrder::kStrategyCombo); ++i)
      names.push_back(s->GetItemText(CHotKeyOrder::kStrategyCombo, i));
    return names;
  };
  EXPECT_EQ(strategies(), std::vector<std::string>{" "});
  struct Case {
    const char *name;
    const char *authoredBy;
    bool hideAway;
    bool listed;
  };
  // A template of another branch is hidden only while the manager hides
  // them.
  const std::vector<Case> cases = {
      {"MINE", "BQZ_JDOE", true, true},
      {"THEIRS", "NY1_ANN", true, false},
      {"SHARED", "NY1_BOB", false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetHideAwayBranchStrategies(c.hideAway);
    auto strategy = std::make_unique<StrategyTemplate_MaxShow>(manager);
    ASSERT_TRUE(strategy->SetName(c.name));
    strategy->SetAuthoredBy(c.authoredBy);
    manager->AddTemplate(std::move(strategy));
    const std::vector<std::string> names = strategies();
    EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.listed ? 1 : 0);
  }
  // The frame's slot itself, as the document calls it: an author changed
  // behind the manager's back shows once the list is filled again.
  manager->SetHideAwayBranchStrategies(true);
  StrategyTemplate *theirs = manager->FindTemplate("THEIRS");
  ASSERT_NE(theirs, nullptr);
  theirs->SetAuthoredBy("BQZ_ANN");
  std::vector<std::string> names = strategies();
  EXPECT_EQ(std::count(names.begin(), names.end(), "THEIRS"), 0);
  doc.Ports().windows->NotifyKind(kHotKeyOrderKind.text, WindowNote::kStrategyListChanged);
  names = strategies();
  EXPECT_EQ(std::count(names.begin(), names.end(), "THEIRS"), 1);

  // The station ends with the window open: it goes with the document, and
  // its place is kept for the next start.
  dov::WriteIniString("HotKey", "(check)", "");
  app->ExitInstance();
  app.reset();
  EXPECT_NE(dov::GetIniString("HotKey", "(check)", ""), "");
  EXPECT_NE(dov::GetIniString("HotKey", "Left", ""), "");
}

} // namespace
} // namespace qel
