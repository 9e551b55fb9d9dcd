// The pairs' window area on the pair station: connected through the window
// areas' lifecycle with the roles the program's start-up finds, its stations
// answer from the document's roles, the pairs manager, detail and template
// windows open over the views it offers, the pair account change moves the
// pair's orders, and the windows close (the views taken back) when the area
// closes.
#include "app/tools/windows/PairsWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/PairWindowRequests.h"
#include "app/tools/windows/ArbitrageDetail.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "app/tools/windows/ArbitrageTemplate.h"
#include "app/tools/windows/PairsManagerPorts.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/context/CommandWindows.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/PairStation.h"

namespace qel {
namespace {

class PairsWindowAreaOnStation : public testkit::PairStationTest {};

// The main blotter's column filters as the manager's Orders button sets them.
class PairsWindowAreaBlotter final : public BlotterColumnFilters {
public:
  void SetColumnFilters(const std::string *symbol, const std::string *id, const std::string *trader,
                        const std::string *branch, const std::string *account) override {
    const auto text = [](const std::string *column) { return column ? *column : std::string("<none>"); };
    filters.push_back({text(symbol), text(id), text(trader), text(branch), text(account)});
  }
  void ClearFilters() override { ++clears; }
  std::vector<std::vector<std::string>> filters;
  int clears = 0;
};

std::vector<std::string> PairsWindowAreaTitles(plat::FakeWindowServices &fakes) {
  std::vector<std::string> titles;
  plat::WindowRegistry &windows = fakes.services.windows();
  for (const plat::WindowId window : windows.Enumerate())
    titles.push_back(windows.TitleOf(window));
  return titles;
}

bool PairsWindowAreaShows(plat::FakeWindowServices &fakes, const std::string &prefix) {
  for (const std::string &title : PairsWindowAreaTitles(fakes))
    if (title.starts_with(prefix))
      return true;
  return false;
}

// The manager's station reads the station's branch, id, trader and rights
// and the trader's customers as the document answers them; its Orders
// button narrows the blotter the frame offers to the pair's columns.
TEST_F(PairsWindowAreaOnStation, TheManagersStationAnswersFromTheDocumentsRoles) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  CBarDoc &doc = *m_station.Document();
  AreaHostOverPort host(FindWindowAreaRoles(doc), m_station.Ports().windows);
  PairsWindowAreaBlotter blotter;
  host.views.Offer<BlotterColumnFilters>(&blotter);
  WindowAreas areas;
  areas.Add(std::make_unique<PairsWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  PairsManagerView *view = host.views.Find<PairsManagerView>();
  PairsManagerDialogs *dialogs = host.views.Find<PairsManagerDialogs>();
  PairTemplateView *templates = host.views.Find<PairTemplateView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(dialogs, nullptr);
  ASSERT_NE(templates, nullptr);
  EXPECT_EQ(view->DocumentBranch(), doc.GetBranch());
  EXPECT_EQ(view->StationId(), m_station.Identity().station);
  EXPECT_EQ(view->TraderName(), m_station.Identity().trader);
  EXPECT_EQ(view->CanTradeAnyAccount(), doc.CanTradeAccount(""));
  EXPECT_TRUE(view->OptionsPermitted());
  EXPECT_EQ(view->Pairs(), Pairs());
  EXPECT_EQ(view->Templates(), doc.GetArbTemplates());
  EXPECT_EQ(templates->Pairs(), Pairs());
  EXPECT_EQ(templates->Templates(), doc.GetArbTemplates());
  for (const std::string account : {"ACC1", "THEIRS", ""}) {
    EXPECT_EQ(view->IsMyCustomer(account), doc.IsMyCustomer(account)) << account;
    EXPECT_FALSE(view->HasSelfLocate(account)) << account;
  }

  ASSERT_TRUE(dialogs->FilterBlotter("7", "STA1", "B12"));
  EXPECT_EQ(blotter.filters, (std::vector<std::vector<std::string>>{{"", "7", "STA1", "B12", ""}}));
  dialogs->ClearBlotterFilters();
  EXPECT_EQ(blotter.clears, 1);
  areas.Close();
  EXPECT_EQ(host.views.Find<PairsManagerView>(), nullptr);
  EXPECT_EQ(host.views.Find<PairTemplateView>(), nullptr);
}

// The document's Pairs Manager command opens the manager through the area's
// slot, the manager's row opens the pair's detail window through the area's
// station, and the template window opens over the area's view; closing the
// area closes all three while the pairs are there.
TEST_F(PairsWindowAreaOnStation, ThePairWindowsOpenThroughTheAreaAndCloseWithIt) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30.10, 30.15)); // out of the money
  Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  Settle();
  CBarDoc &doc = *m_station.Document();
  AreaHostOverPort host(FindWindowAreaRoles(doc), m_station.Ports().windows);
  RegisterArbitrageManagerWindow(host.kinds);
  RegisterArbitrageDetailWindow(host.kinds);
  RegisterArbitrageTemplateWindow(host.kinds);
  WindowAreas areas;
  areas.Add(std::make_unique<PairsWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  // The program's window port opens the kinds over the views the areas
  // offered.
  WindowContext context{host.fakes.services};
  context.views = host.views;
  for (const char *kind : {kArbitrageManagerKind.text, kPairTemplateWindowKind.text})
    m_station.Ports().windows.callAnswers[kind] = [&](const WindowCall &call) { host.kinds.Open(call, context); };

  PairsManagerWindow *slot = host.views.Find<PairsManagerWindow>();
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->ShowPairsManager().shown);
  plat::FakeSurface *manager = host.fakes.dialogs.OpenSurface(CArbitrageManager::kIdd);
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(PairsWindowAreaShows(host.fakes, CArbitrageManager::kCaption));

  PairDetailWindows *details = host.views.Find<PairDetailWindows>();
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(details->OpenPairDetail(pair->m_key));
  plat::FakeSurface *detail = host.fakes.dialogs.OpenSurface(CArbitrageDetail::kIdd);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->GetTitle(), "Pairs Detail - IBM v MSFT");
  EXPECT_FALSE(details->OpenPairDetail("NO_SUCH_PAIR"));

  PairsManagerDialogs *dialogs = host.views.Find<PairsManagerDialogs>();
  ASSERT_NE(dialogs, nullptr);
  ASSERT_TRUE(dialogs->OpenPairTemplate("Window0", PairTemplateRequest{}));
  EXPECT_TRUE(PairsWindowAreaShows(host.fakes, CArbitrageTemplate::kCaption))
      << ::testing::PrintToString(PairsWindowAreaTitles(host.fakes));

  areas.Close();
  EXPECT_FALSE(PairsWindowAreaShows(host.fakes, CArbitrageManager::kCaption));
  EXPECT_FALSE(PairsWindowAreaShows(host.fakes, "Pairs Detail"));
  EXPECT_FALSE(PairsWindowAreaShows(host.fakes, CArbitrageTemplate::kCaption))
      << ::testing::PrintToString(PairsWindowAreaTitles(host.fakes));
  EXPECT_EQ(host.views.Find<PairsManagerWindow>(), nullptr);
  EXPECT_EQ(host.views.Find<PairDetailWindows>(), nullptr);
  for (const char *kind : {kArbitrageManagerKind.text, kPairTemplateWindowKind.text})
    m_station.Ports().windows.callAnswers.erase(kind);
}

// "Change Customer for Pair" once the router heard of it: the area's
// station moves each of the pair's orders through the blotter's change of
// customer, then asks whether the pair's next orders (and its template)
// take the account; a No leaves them on the old one.
TEST_F(PairsWindowAreaOnStation, ThePairAccountChangeMovesTheOrdersThenAsksForTheNextOnes) {
  ASSERT_NO_FATAL_FAILURE(StartWith({LeggedTemplate("Window0")}));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
  ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 30, 30.15)); // in the money
  Arb *pair = Activate("Window0", 1000);
  ASSERT_NE(pair, nullptr);
  WaitBooked("IBM", 0);
  CBarDoc &doc = *m_station.Document();
  AreaHostOverPort host(FindWindowAreaRoles(doc), m_station.Ports().windows);
  WindowAreas areas;
  areas.Add(std::make_unique<PairsWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  ArbChangeCustWindow *change = host.views.Find<ArbChangeCustWindow>();
  ASSERT_NE(change, nullptr);
  const PairCustomerChoice choice{
      .ok = true, .branch = pair->m_branch, .station = pair->m_stationID, .pairId = pair->m_arbID, .customer = "ACC2"};
  const std::string question = "Use account ACC2 for the next orders of the pair IBM v MSFT?";
  const struct {
    int answer;
    const char *kept;
  } cases[] = {{plat::kIdNo, "ACC1"}, {plat::kIdYes, "ACC2"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.kept);
    const size_t before = m_station.Router(false)->Received().size();
    host.fakes.prompt.QueueAnswer(c.answer);
    change->ChangePairAccount(choice);
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          const auto &received = m_station.Router(false)->Received();
          for (size_t i = before; i < received.size(); ++i)
            if (received[i].body.find("ACC2") != std::string::npos)
              return true;
          return false;
        },
        30'000))
        << "the pair's order moves to the account";
    EXPECT_EQ(host.fakes.prompt.last().text, question);
    EXPECT_EQ(pair->m_customer1, c.kept);
    EXPECT_EQ(pair->m_customer2, c.kept);
    ASSERT_NE(pair->m_template, nullptr);
    EXPECT_EQ(pair->m_template->m_customer1, c.kept);
  }
  areas.Close();
  EXPECT_EQ(host.views.Find<ArbChangeCustWindow>(), nullptr);
}

} // namespace
} // namespace qel
