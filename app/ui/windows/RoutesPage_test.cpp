/*
 * Drives the routes settings page on a fake window surface, against a station held in memory.
 * Open() must run first in a test, because the helpers use the page and surface pointers it sets.
 * A test then acts through button clicks or direct calls on the page's lists, with name boxes and
 * prompts answered by scripts. The results are read from the page's rows, the recorded prompts,
 * the ini settings and what the fake station noted down. Edits stay in the page until Apply or OK
 * writes them and asks the station to reload.
 */
#include "app/ui/windows/RoutesPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/AskLineDialog.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The station's definitions and route table as the page reads them.
class RoutesPageFakeStation : public RoutesPageView {
public:
  std::vector<RoutesPagePing> PingRoutes() override { return ping; }
  std::vector<RoutesPageSpray> SprayRoutes() override { return spray; }
  std::vector<std::string> RouteNames() override {
    std::vector<std::string> names;
    for (const auto &[name, destination] : table)
      names.push_back(name);
    return names;
  }
  // An unknown route gives the same empty string as "NOWHERE", which is in the table without a
  // destination.
  std::string ResolveDestination(const std::string &route) override {
    for (const auto &[name, destination] : table)
      if (name == route)
        return destination;
    return {};
  }
  void ReloadRouteDefinitions() override {
    ++reloads;
    // What the station reads back is what the page wrote.
    reloadedPingCount = dov::GetIniInt("PingRouteConfig", "PingRouteCount", -1);
  }
  std::optional<std::vector<std::string>> PickRoutes(const std::vector<std::string> &offeredRoutes,
                                                     const std::vector<std::string> &chosen, plat::WindowId) override {
    // Both arguments are recorded before the canned answer goes back, so a test can check what the
    // picker was shown even when the pick is a cancel.
    offered = offeredRoutes;
    shownChosen = chosen;
    return pick;
  }

  // Definitions hold the bare name; the page shows it with the list's prefix, so "FAST" becomes
  // the row "Ping-FAST".
  std::vector<RoutesPagePing> ping = {{"FAST", true, {"ARCA", "BATS"}}};
  std::vector<RoutesPageSpray> spray = {{"WIDE", {"INET"}}};
  // The pairs are route name and destination. They cover plain routes, destinations that start or
  // end with "MASTER", one with no destination, and the page's own ping and spray routes.
  std::vector<std::pair<std::string, std::string>> table = {
      {"DEFAULT", "NYSE"}, {"ARCA", "ARCA"},           {"BATS", "BATS"},
      {"INET", "INET"},    {"ALGO", "MASTERALGO"},     {"DESK", "DESKMASTER"},
      {"NOWHERE", ""},     {"Ping-FAST", "Ping-FAST"}, {"Spray-WIDE", "Spray-WIDE"}};
  // nullopt stands for a cancelled picker, while an empty vector stands for one accepted with
  // nothing chosen.
  std::optional<std::vector<std::string>> pick;
  std::vector<std::string> offered;
  std::vector<std::string> shownChosen;
  int reloads = 0;
  // Starts at -2 so that "never reloaded" differs from -1, the fallback for a reload that finds no
  // count.
  int reloadedPingCount = -2;
};

class RoutesPageTest : public ::testing::Test {
protected:
  RoutesPageTest() { fakes.services.SetLoop(&loop); }
  // A failed ASSERT here leaves only Open(), not the test that called it. Calling it again points
  // page and surface at the new page.
  void Open() {
    page = MakeSettingsPage<CPageRoutes>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(CPageRoutes::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  CPageRoutes &Page() const { return *page; }
  const std::vector<RoutesPageRow> &Rows(RouteList which) const { return Page().model().Rows(which); }
  // Add, answering the name box with the text (nullopt: Cancel).
  void Add(RouteList which, const std::optional<std::string> &name) {
    // The script has to be queued before the click below, since the click is what brings up the
    // name box. The name is captured by value, so the script does not depend on the caller's
    // argument.
    fakes.dialogs.QueueScript([name](plat::FakeSurface &s, plat::CDialogModel &) {
      if (!name) {
        s.Click(plat::kIdCancel);
        return;
      }
      s.SetText(CAskLineDialog::kAnswer, *name);
      s.Click(plat::kIdOk);
    });
    surface->Click(which == RouteList::kPing ? CPageRoutes::kPingAdd : CPageRoutes::kSprayAdd);
  }
  // The user edits a row's name in place.
  void Rename(RouteList which, int row, const std::string &text, bool cancelled = false) {
    plat::ListSource &list = Page().list(which);
    // A cancelled edit hands back the text the editor started with, so the typed text is ignored
    // when cancelled is true.
    const std::string start = list.OnCellEditBegin(row, 0);
    list.OnCellEditEnd(row, 0, cancelled ? start : text, cancelled);
  }
  void Choose(RouteList which, int row) { Page().list(which).OnRowPress(row, true, 0); }

  testkit::StationEnv env;
  // The order of these members matters: the loop is built from env, the prompt service from fakes,
  // and the context from fakes and station, so each must be declared after what it uses.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  RoutesPageFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<RoutesPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  CPageRoutes *page = nullptr;
};

TEST_F(RoutesPageTest, OpensWithTheStationsDefinitionsAndHelp) {
  Open();
  EXPECT_EQ(surface->GetTitle(), "Routes");
  // The flag true reads "Yes" and the routes are joined by commas without spaces.
  EXPECT_EQ(Rows(RouteList::kPing), (std::vector<RoutesPageRow>{{"Ping-FAST", "Yes", "ARCA,BATS"}}));
  EXPECT_EQ(Rows(RouteList::kSpray), (std::vector<RoutesPageRow>{{"Spray-WIDE", "", "INET"}}));
  plat::ListSource &ping = Page().list(RouteList::kPing);
  ASSERT_EQ(ping.Columns().size(), 3u);
  EXPECT_EQ(ping.Columns()[0].title, "Name");
  EXPECT_EQ(ping.Columns()[1].title, "Rest");
  EXPECT_EQ(ping.Columns()[1].width, 50);
  EXPECT_EQ(ping.Columns()[2].title, "Routes");
  // The Routes column has no in-place editor; its content changes through the picker instead.
  EXPECT_EQ(ping.CellEditorOf(0, 2).kind, plat::ListSource::CellEditor::Kind::kNone);
  EXPECT_EQ(ping.DropDownItems(0, 1), (std::vector<std::string>{"No", "Yes"}));
  // Spray routes have no Rest column, so column 1 is Rest in the ping list but the routes in the
  // spray list.
  EXPECT_EQ(Page().list(RouteList::kSpray).Columns()[1].title, "Route");
  EXPECT_TRUE(surface->GetText(CPageRoutes::kPingHelp).starts_with("To add a new Ping Route:\n\nClick Add"));
  EXPECT_TRUE(surface->GetText(CPageRoutes::kSprayHelp).ends_with("will have the remaining Quantity sent to.\n\n"));
  EXPECT_FALSE(Page().model().IsModified());
}

// New names through Add: what the row becomes, and the box shown.
TEST_F(RoutesPageTest, NewNamesAreCleanedCheckedAndKeptUnique) {
  struct Case {
    RouteList list;
    std::optional<std::string> typed;
    std::vector<std::string> labels; // the list's labels afterwards
    bool modified;
    std::string box; // "" for none
  };
  // One letter over the limit of 22, counted without the "Ping-" prefix.
  const std::string long23(23, 'A');
  // Typed "PING-" and "Ping-" prefixes collapse into the single "Ping-" of the label, but a
  // lower-case "ping-" counts as part of the name. The spray list strips nothing, so
  // "Spray-Spray-X" stays whole. Names are compared without regard to case: "fast" adds no row
  // beside "FAST", and no box is shown for it.
  const Case cases[] = {
      {RouteList::kPing, std::nullopt, {"Ping-FAST"}, false, ""},
      {RouteList::kPing, "", {"Ping-FAST"}, false, ""},
      {RouteList::kPing, "fast", {"Ping-FAST"}, false, ""},
      {RouteList::kPing, "PING-Ping-Fast2", {"Ping-FAST", "Ping-Fast2"}, true, ""},
      {RouteList::kPing, "ping-Fast", {"Ping-FAST", "Ping-ping-Fast"}, true, ""},
      {RouteList::kPing, long23, {"Ping-FAST"}, false, "Maximum name length of 22 exceeded."},
      {RouteList::kPing,
       "A|B",
       {"Ping-FAST"},
       false,
       "Invalid route name.  Name may only contain letters, numbers, spaces, underscores, and dashes."},
      {RouteList::kSpray, "Spray-Spray-X", {"Spray-WIDE", "Spray-Spray-X"}, true, ""},
      {RouteList::kSpray, "wide", {"Spray-WIDE"}, false, ""},
      {RouteList::kSpray,
       "A,B",
       {"Spray-WIDE"},
       false,
       "Invalid route name.  Name may only contain letters, numbers, spaces, underscores, and dashes."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.value_or("(cancelled)"));
    // Clearing first makes last() speak for this case alone; with nothing shown its text is empty,
    // which matches a box of "".
    fakes.prompt.Clear();
    Open();
    Add(c.list, c.typed);
    std::vector<std::string> labels;
    for (const RoutesPageRow &row : Rows(c.list))
      labels.push_back(row.label);
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(Page().model().IsModified(), c.modified);
    EXPECT_EQ(surface->IsEnabled(CPageRoutes::kApply), c.modified);
    EXPECT_EQ(fakes.prompt.last().text, c.box);
    // Cancel drops the added row, so the next case starts again from the station's single ping and
    // spray definitions.
    surface->Click(plat::kIdCancel);
  }
}

TEST_F(RoutesPageTest, ANewRowTakesTheDefaultsAndADuplicateGivesWayToTheOldRow) {
  station.ping.push_back({"SLOW", false, {"INET"}});
  Open();
  Add(RouteList::kPing, "Quick");
  EXPECT_EQ(Rows(RouteList::kPing).back(), (RoutesPageRow{"Ping-Quick", "Yes", "DEFAULT"}));
  // Focus moves to Modify, the button that opens the route picker for the new row.
  EXPECT_EQ(surface->GetFocus(), CPageRoutes::kPingModify);
  // "slow" matches the existing "SLOW" at index 1, so that row is selected. The count stays at 3:
  // FAST, SLOW and Quick.
  Add(RouteList::kPing, "slow");
  EXPECT_EQ(Rows(RouteList::kPing).size(), 3u);
  EXPECT_EQ(Page().Selected(RouteList::kPing), 1);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  Add(RouteList::kSpray, "Even");
  EXPECT_EQ(Rows(RouteList::kSpray).back(), (RoutesPageRow{"Spray-Even", "", "DEFAULT"}));
}

TEST_F(RoutesPageTest, RenamingARowKeepsItsOldNameWhenRefused) {
  station.ping.push_back({"SLOW", false, {"INET"}});
  station.spray.push_back({"NARROW", {"ARCA"}});
  Open();
  // Differs from "Ping-FAST" in case only. Add passes over such a duplicate silently, but a rename
  // is refused with a box.
  Rename(RouteList::kPing, 1, "Ping-fast");
  EXPECT_EQ(Rows(RouteList::kPing)[1].label, "Ping-SLOW");
  EXPECT_EQ(fakes.prompt.last().text, "Please enter a unique name");
  EXPECT_EQ(fakes.prompt.last().caption, "Ping route - Error");
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  fakes.prompt.Clear();
  Rename(RouteList::kSpray, 1, "Spray-Wide");
  EXPECT_EQ(Rows(RouteList::kSpray)[1].label, "Spray-NARROW");
  EXPECT_EQ(fakes.prompt.last().text, "Please enter a unique name");
  // The two lists use the same text but different captions, so the earlier prompts are cleared to
  // check the spray one by itself.
  EXPECT_EQ(fakes.prompt.last().caption, "Error");
  fakes.prompt.Clear();
  // The prefix with no name after it is refused, as is the "*" in the next rename.
  Rename(RouteList::kPing, 1, "Ping-");
  EXPECT_EQ(Rows(RouteList::kPing)[1].label, "Ping-SLOW");
  Rename(RouteList::kPing, 1, "Ping-Bad*Name");
  EXPECT_EQ(Rows(RouteList::kPing)[1].label, "Ping-SLOW");
  // Enter or Esc on an unchanged name leaves the row as it was.
  Rename(RouteList::kPing, 0, "", true);
  EXPECT_EQ(Rows(RouteList::kPing)[0], (RoutesPageRow{"Ping-FAST", "Yes", "ARCA,BATS"}));
  // A row does not count as a duplicate of itself, so entering its own name again is accepted.
  Rename(RouteList::kPing, 0, "Ping-FAST");
  EXPECT_EQ(Rows(RouteList::kPing)[0].label, "Ping-FAST");
  // A rename touches the label only; the Rest flag and the routes stay with the row.
  Rename(RouteList::kPing, 1, "Ping-Slower");
  EXPECT_EQ(Rows(RouteList::kPing)[1], (RoutesPageRow{"Ping-Slower", "No", "INET"}));
}

TEST_F(RoutesPageTest, ThePickerOffersRoutesByListAndStoresTheOrderChosen) {
  Open();
  // Modify works on the selected row, so the row is pressed first.
  Choose(RouteList::kPing, 0);
  station.pick = std::vector<std::string>{"INET", "ARCA"};
  surface->Click(CPageRoutes::kPingModify);
  // Resolved destinations only; no "MASTER" ends, no ping route; the chosen
  // ones stay on their side; a ping route may use a spray route.
  EXPECT_EQ(station.offered, (std::vector<std::string>{"DEFAULT", "INET", "Spray-WIDE"}));
  EXPECT_EQ(station.shownChosen, (std::vector<std::string>{"ARCA", "BATS"}));
  // The routes are stored in the order picked, not in the order of the station's table.
  EXPECT_EQ(Rows(RouteList::kPing)[0].routes, "INET,ARCA");
  EXPECT_TRUE(Page().model().IsModified());

  // The spray list opens its picker by double click as well. Neither ping nor spray routes are
  // offered to it, and INET is left out because the row already uses it.
  station.pick = std::vector<std::string>{"BATS"};
  Page().list(RouteList::kSpray).OnRowDoubleClick(0, 1, false);
  EXPECT_EQ(station.offered, (std::vector<std::string>{"DEFAULT", "ARCA", "BATS"}));
  EXPECT_EQ(Rows(RouteList::kSpray)[0].routes, "BATS");

  // Cancel changes nothing.
  station.pick.reset();
  // Emptied so that a filled list afterwards proves the picker did open before it was cancelled.
  station.offered.clear();
  surface->Click(CPageRoutes::kSprayModify);
  EXPECT_FALSE(station.offered.empty());
  EXPECT_EQ(Rows(RouteList::kSpray)[0].routes, "BATS");
}

TEST_F(RoutesPageTest, APickerLeftEmptyDeletesTheRowOnlyWhenTheUserSaysSo) {
  Open();
  station.pick = std::vector<std::string>{};
  Choose(RouteList::kPing, 0);
  // The answer must be waiting before the click, because the question comes up while the click is
  // handled.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  surface->Click(CPageRoutes::kPingModify);
  EXPECT_EQ(fakes.prompt.last().text,
            "You have cannot have a Ping Route without any Routes.  Do you want to delete this Ping Route?");
  // Answering No keeps the former routes rather than storing the empty choice.
  EXPECT_EQ(Rows(RouteList::kPing)[0].routes, "ARCA,BATS");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->Click(CPageRoutes::kPingModify);
  EXPECT_TRUE(Rows(RouteList::kPing).empty());
  Choose(RouteList::kSpray, 0);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->Click(CPageRoutes::kSprayModify);
  EXPECT_EQ(fakes.prompt.last().text,
            "You have cannot have a Spray Route without any Routes. Do you want to delete this Spray Route?");
  EXPECT_TRUE(Rows(RouteList::kSpray).empty());
}

TEST_F(RoutesPageTest, ApplyRewritesBothSectionsInOrderAndReloads) {
  // PingRoute1 is seeded to be overwritten by the new second row. GroupID is a key the page does
  // not write, and it must survive Apply.
  dov::WriteIniString("PingRouteConfig", "PingRoute1", "Old|No|ARCA");
  dov::WriteIniString("PingRouteConfig", "GroupID", "7");
  Open();
  Add(RouteList::kPing, "Quick");
  // Column 1 of the ping list is Rest, so this turns FAST from Yes to No.
  Page().list(RouteList::kPing).OnDropDownEnd(0, 1, "No");
  Add(RouteList::kSpray, "Even");
  surface->Click(CPageRoutes::kApply);
  // The count goes before its entries and the ping section before the spray section.
  EXPECT_EQ(Page().KeysWritten(),
            (std::vector<std::string>{"PingRouteConfig/PingRouteCount", "PingRouteConfig/PingRoute0",
                                      "PingRouteConfig/PingRoute1", "SprayRouteConfig/SprayRouteCount",
                                      "SprayRouteConfig/SprayRoute0", "SprayRouteConfig/SprayRoute1"}));
  // The file keeps the bare name without "Ping-", with the fields split by "|" and the routes by
  // commas.
  EXPECT_EQ(dov::GetIniString("PingRouteConfig", "PingRoute0", ""), "FAST|No|ARCA,BATS");
  EXPECT_EQ(dov::GetIniString("PingRouteConfig", "PingRoute1", ""), "Quick|Yes|DEFAULT");
  EXPECT_EQ(dov::GetIniString("SprayRouteConfig", "SprayRoute1", ""), "Even|DEFAULT");
  EXPECT_EQ(dov::GetIniString("PingRouteConfig", "GroupID", ""), "7");
  EXPECT_EQ(station.reloads, 1);
  // The fake reads the count during the reload, so 2 shows that the settings were written before
  // the station was told.
  EXPECT_EQ(station.reloadedPingCount, 2);
  EXPECT_FALSE(surface->IsEnabled(CPageRoutes::kApply));

  // An emptied list writes a count of 0 and leaves the old entries unread.
  Choose(RouteList::kPing, 0);
  surface->Click(CPageRoutes::kPingDelete);
  // Deleting the first row moves the second one up, so index 0 is pressed again.
  Choose(RouteList::kPing, 0);
  surface->Click(CPageRoutes::kPingDelete);
  // OK saves as Apply does, which gives the second reload checked below.
  surface->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniInt("PingRouteConfig", "PingRouteCount", -1), 0);
  EXPECT_EQ(dov::GetIniString("PingRouteConfig", "PingRoute0", ""), "FAST|No|ARCA,BATS");
  EXPECT_EQ(station.reloads, 2);
}

TEST_F(RoutesPageTest, CancelLeavesTheFileAndTheStationAsTheyWere) {
  Open();
  Add(RouteList::kPing, "Quick");
  Choose(RouteList::kSpray, 0);
  surface->Click(CPageRoutes::kSprayDelete);
  surface->Click(plat::kIdCancel);
  // Getting the fallback "none" back shows that the count was not written at all.
  EXPECT_EQ(dov::GetIniString("PingRouteConfig", "PingRouteCount", "none"), "none");
  EXPECT_EQ(station.reloads, 0);
}

} // namespace
} // namespace qel
