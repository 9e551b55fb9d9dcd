// The lists' window area on a document logged on to the test router:
// connected through the window areas' lifecycle with the roles the
// program's start-up finds, its stations answer from the document's roles
// and the views the frame offers, List Analysis opens through the area's
// slot over its views and fills the base currency's slot, and at the close
// the window goes and every view and slot is taken back.
#include "app/tools/windows/ListWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/UserSession.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/DocumentModule.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/tools/windows/LiztCreate.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/CommandWindows.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class ListWindowAreaOnRouter : public testkit::DocumentOnRouter {
protected:
  // The day's lists over a folder of their own.
  void StartLists() { m_doc->Modules().RunStep(FilesStep::kLizts, m_lists.path()); }

  testkit::TempDir m_lists;
};

// The main blotter's column filters as List Analysis sets them.
class ListWindowAreaBlotter final : public BlotterColumnFilters {
public:
  void SetColumnFilters(const std::string *symbol, const std::string *id, const std::string *trader,
                        const std::string *branch, const std::string *account) override {
    const auto text = [](const std::string *column) { return column ? *column : std::string("<none>"); };
    filters.push_back({text(symbol), text(id), text(trader), text(branch), text(account)});
  }
  void ClearFilters() override {}
  std::vector<std::vector<std::string>> filters;
};

// The editor's and the price change's station read the station's branch,
// id, logon branch and the trader's rights as the document answers them,
// and the current list is the list commands' own; List Analysis narrows the
// blotter the frame offers to its symbols and list.
TEST_F(ListWindowAreaOnRouter, ItsStationsAnswerFromTheDocumentsRolesUntilItCloses) {
  m_doc->Appliers().OnTraderCustomerListMessage("TRCUST ABC TRADER1 ACC1");
  StartLists();
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *listeners = roles.Find<BaseCurrencyListeners>();
  ASSERT_NE(listeners, nullptr);
  AreaHostOverPort host(roles, m_ports.windows);
  ListWindowAreaBlotter blotter;
  host.views.Offer<BlotterColumnFilters>(&blotter);
  WindowAreas areas;
  areas.Add(std::make_unique<ListWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  EXPECT_NE(listeners->GetListener(BaseCurrencySlot::kListAnalysis), nullptr);

  LiztCreateView *editor = host.views.Find<LiztCreateView>();
  ChangeLiztView *change = host.views.Find<ChangeLiztView>();
  LiztAnalysisLists *analysis = host.views.Find<LiztAnalysisLists>();
  LiztAnalysisSends *sends = host.views.Find<LiztAnalysisSends>();
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(change, nullptr);
  ASSERT_NE(analysis, nullptr);
  ASSERT_NE(sends, nullptr);
  ASSERT_NE(host.views.Find<LiztAnalysisOrderActions>(), nullptr);
  ASSERT_NE(host.views.Find<LiztAnalysisStrategyActions>(), nullptr);
  ASSERT_NE(host.views.Find<LiztManagerWindow>(), nullptr);
  EXPECT_EQ(editor->GetBranch(), m_doc->GetBranch());
  EXPECT_EQ(editor->LogonBranch(), m_doc->Session().GetBranch());
  EXPECT_EQ(editor->StationId(), m_doc->Session().GetStationId());
  EXPECT_NE(editor->Lizts(), nullptr);
  EXPECT_EQ(analysis->Lizts(), editor->Lizts());
  EXPECT_EQ(sends->TraderId(), m_doc->Session().GetTraderName());
  EXPECT_EQ(analysis->BaseCurrency(), "USD");
  for (const std::string account : {"ACC1", "THEIRS", ""})
    EXPECT_EQ(editor->CanTradeAccount(account), m_doc->CanTradeAccount(account)) << account;
  for (const std::string &branch : {m_doc->GetBranch(), std::string("ZZZ")})
    EXPECT_EQ(change->IsMyBranch(branch), m_doc->IsMyBranch(branch)) << branch;
  // No strategy links, confirmation or dialogs offered: nothing is linked
  // or confirmed, and a missing price cancels the change.
  EXPECT_FALSE(editor->StrategyTemplates().has_value());
  EXPECT_EQ(change->RunMissingPricesAlert("text", "title", "1", "2", "3").choice, 3);

  EXPECT_FALSE(change->CurrentList().has_value());
  editor->MakeCurrentList("ABC", "STA1", "L7");
  ASSERT_TRUE(change->CurrentList().has_value());
  EXPECT_EQ(change->CurrentList()->listId, "L7");
  EXPECT_EQ(analysis->CurrentListKey(), "ABC_STA1_L7");

  analysis->SetBlotterFilters("IBM", "L7");
  EXPECT_EQ(blotter.filters, (std::vector<std::vector<std::string>>{{"IBM", "L7", "", "", ""}}));

  areas.Close();
  EXPECT_EQ(listeners->GetListener(BaseCurrencySlot::kListAnalysis), nullptr);
  EXPECT_EQ(host.views.Find<LiztCreateView>(), nullptr);
  EXPECT_EQ(host.views.Find<LiztAnalysisLists>(), nullptr);
  EXPECT_EQ(host.views.Find<LiztAnalysisStrategyActions>(), nullptr);
  EXPECT_EQ(host.views.Find<LiztManagerWindow>(), nullptr);
}

// The document's List Analysis command opens the one window through the
// area's slot over the views it offers; asked again it shows the open one,
// and the area's close closes it.
TEST_F(ListWindowAreaOnRouter, ListAnalysisOpensThroughTheAreaAndClosesWithIt) {
  StartLists();
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  host.fakes.services.SetLoop(&m_loop);
  RegisterLiztAnalysisWindow(host.kinds);
  WindowAreas areas;
  areas.Add(std::make_unique<ListWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  WindowContext context{host.fakes.services};
  context.views = host.views;
  m_ports.windows.callAnswers[kLiztAnalysisKind.text] = [&](const WindowCall &call) { host.kinds.Open(call, context); };

  LiztAnalysisWindow *slot = host.views.Find<LiztAnalysisWindow>();
  LiztAnalysisSlot *open = host.views.Find<LiztAnalysisSlot>();
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(slot->ShowLiztAnalysis().shown);
  ASSERT_NE(open->window, nullptr);
  CLiztAnalysis *window = open->window;
  EXPECT_NE(host.fakes.dialogs.OpenSurface(CLiztAnalysis::kIdd), nullptr);
  ASSERT_TRUE(slot->ShowLiztAnalysis().shown);
  EXPECT_EQ(open->window, window) << "the open window is shown again";

  // The slot goes with the area's station: the window is closed first.
  areas.Close();
  EXPECT_EQ(host.fakes.dialogs.OpenSurface(CLiztAnalysis::kIdd), nullptr);
  EXPECT_EQ(host.views.Find<LiztAnalysisSlot>(), nullptr);
  EXPECT_EQ(host.views.Find<LiztAnalysisWindow>(), nullptr);
  m_ports.windows.callAnswers.erase(kLiztAnalysisKind.text);
}

} // namespace
} // namespace qel
