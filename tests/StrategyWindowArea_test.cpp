// The strategies' window area on a document: connected through the window
// areas' lifecycle with the roles the program's start-up finds, it offers
// the strategy windows' views, is the strategies' window opener until it
// closes, and the windows the strategies ask for open by kind through the
// area's port with the views it offered.
#include "app/tools/windows/StrategyWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/strategy/StrategySelectionFacts.h"
#include "app/tools/windows/StrategyCommentary.h"
#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/tools/windows/StrategyWindowSource.h"
#include "app/tools/windows/VwapAdjust.h"
#include "app/tools/windows/VwapStatus.h"
#include "app/tools/windows/VwapTemplateEditor.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// The blotter's selection as the frame offers it.
class MarketSelection final : public StrategySelectionFacts {
public:
  bool SelectionHasMarketOrder() override { return market; }
  bool market = true;
};

// The window port: the kinds the area registered open for real over the
// views it offered, every other kind as the fake port answers it; the
// frame's own views are found through it.
class StrategyAreaPort final : public FakeDocumentWindows {
public:
  explicit StrategyAreaPort(plat::WindowServices &services) : context(services) {}
  void OpenCall(const WindowCall &call) override {
    if (kinds && kinds->Find(std::string(call.Kind())))
      return kinds->Open(call, context);
    FakeDocumentWindows::OpenCall(call);
  }
  void *FindView(std::type_index view) override { return frameViews.Get(view); }
  // As the frame's port closes a kind: every open window of it.
  int CloseByKind(const std::string &kind) override {
    int closed = 0;
    plat::WindowRegistry &windows = context.services.windows();
    while (plat::WindowId id = windows.FindByKind(kind))
      if (windows.Close(id))
        ++closed;
      else
        break;
    return closed + FakeDocumentWindows::CloseByKind(kind);
  }

  const WindowKinds *kinds = nullptr;
  WindowContext context;
  ViewSet frameViews;
};

class StrategyWindowAreaTest : public testkit::DocumentFixture {
protected:
  StrategyWindowAreaTest() {
    MakeDocument({.branch = "AB", .station = "ST1", .ports = false});
    m_doc->Modules().RunStep(StartupStep::kStrategyManager);
  }
};

TEST_F(StrategyWindowAreaTest, OffersTheStrategyViewsAndIsTheWindowOpenerUntilItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *slot = roles.Find<StrategyWindowsSlot>();
  ASSERT_NE(slot, nullptr);
  ASSERT_FALSE(slot->HasWindowOpener());
  plat::FakeWindowServices fakes;
  StrategyAreaPort port(fakes.services);
  AreaHostOverPort host(roles, port);
  WindowAreas areas;
  areas.Add(std::make_unique<StrategyWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  port.context.views = host.views;
  port.kinds = &host.kinds;
  // The area registered the strategy windows' kinds.
  for (const char *kind :
       {kVwapStatusKind.text, kVwapAdjustKind.text, kStrategyMessageBoxKind.text, kStrategyTemplateApplyKind.text,
        kVwapTemplateEditorKind.text, kMaxShowTemplateEditorKind.text, kStrategyCommentaryKind.text})
    EXPECT_NE(host.kinds.Find(kind), nullptr) << kind;
  EXPECT_TRUE(slot->HasWindowOpener());

  auto *opener = host.views.Find<StrategyWindowOpener>();
  auto *source = host.views.Find<StrategyWindowSource>();
  auto *desk = host.views.Find<StrategyTemplateDesk>();
  auto *apply = host.views.Find<StrategyApplySources>();
  auto *editor = host.views.Find<VwapTemplateEditorView>();
  ASSERT_TRUE(opener && source && desk && apply && editor);
  for (const bool offered : {host.views.Has(typeid(VwapStatusWindows)), host.views.Has(typeid(VwapAdjustView)),
                             host.views.Has(typeid(VwapRouteView)), host.views.Has(typeid(StrategyOpenDialogs)),
                             host.views.Has(typeid(StrategyRouteChoices))})
    EXPECT_TRUE(offered);
  // The views read the document's roles: who is trading, its templates and
  // its strategies.
  EXPECT_EQ(desk->BranchCode(), m_doc->GetBranch());
  EXPECT_EQ(editor->BranchCode(), "AB");
  EXPECT_TRUE(desk->IsMyBranch("AB"));
  EXPECT_FALSE(desk->IsMyBranch("XY"));
  EXPECT_EQ(desk->TemplateManager(), m_doc->GetStrategyTemplateManager());
  ASSERT_NE(m_doc->GetStrategyManager(), nullptr);
  EXPECT_EQ(source->FindStrategy(12345), nullptr);
  // The blotter's selection is the frame's: without it nothing is selected.
  EXPECT_FALSE(apply->SelectionHasMarketOrder());
  MarketSelection selection;
  port.frameViews.Offer<StrategySelectionFacts>(&selection);
  EXPECT_TRUE(apply->SelectionHasMarketOrder());
  selection.market = false;
  EXPECT_FALSE(apply->SelectionHasMarketOrder());

  // The strategies' windows open through the area's port: the alert box for
  // any strategy, the adjust window only for a running VWAP strategy.
  EXPECT_TRUE(opener->ShowStrategyMessage(12345, "Price must be different than order price.", "Price Change Error"));
  EXPECT_NE(fakes.dialogs.OpenSurface(CStrategyMessageBox::kIdd), nullptr);
  EXPECT_FALSE(opener->OpenVwapAdjust(12345));
  opener->OnStrategyGone(12345);

  areas.Close();
  // The box still up closed with the area, while its views were there.
  EXPECT_EQ(fakes.dialogs.OpenSurface(CStrategyMessageBox::kIdd), nullptr);
  EXPECT_FALSE(slot->HasWindowOpener());
  EXPECT_EQ(host.views.Find<StrategyWindowOpener>(), nullptr);
  EXPECT_EQ(host.views.Find<StrategyTemplateDesk>(), nullptr);
  EXPECT_EQ(host.views.Find<VwapAdjustView>(), nullptr);
}

} // namespace
} // namespace qel
