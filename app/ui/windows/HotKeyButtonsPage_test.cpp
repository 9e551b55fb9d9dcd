/*
 * Exercises the HotKeys page in two layers. The HotKeyButtonsPageRules tests drive the model
 * alone: stored text goes in through the ini settings, and the rows and the text written back are
 * compared. The HotKeyButtonsPageTest fixture opens the real window over fake services and works
 * it through its surface and list source. A fake station supplies the hot keys and counts the
 * reloads that Apply asks for.
 */
#include "app/ui/windows/HotKeyButtonsPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class HotKeyButtonsFakeStation : public HotKeyButtonsPageView {
public:
  std::vector<std::pair<std::string, int>> HotKeys() override { return keys; }
  void ReloadHotKeyButtons() override { ++reloads; }
  // F5 stands before AltB on purpose of the row order: the rows must come out by name, not in the
  // order given. ShiftX has type 0 and must appear under neither kind.
  std::vector<std::pair<std::string, int>> keys = {{"F5", 1}, {"AltB", 1}, {"CtrlO", 2}, {"F9", 2}, {"ShiftX", 0}};
  int reloads = 0;
};

class HotKeyButtonsPageTest : public ::testing::Test {
protected:
  HotKeyButtonsPageTest() { fakes.services.SetLoop(&loop); }
  // A failed ASSERT leaves Open() alone, not the test that called it, so a test has to check
  // surface again before using it.
  void Open() {
    page = MakeSettingsPage<CPageHotKeyButtonSettings>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(CPageHotKeyButtonSettings::kIdd);
    ASSERT_NE(surface, nullptr);
  }

  testkit::StationEnv env;
  // Built from env.clock, so env must stay declared above it; likewise fakes and station stand
  // above the members that refer to them.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  HotKeyButtonsFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<HotKeyButtonsPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  CPageHotKeyButtonSettings *page = nullptr;
};

TEST(HotKeyButtonsPageRules, SecurityTypesAndButtonChoices) {
  // The match is on exact case: "PointNClick" gives 1 while "pointnclick" gives 0.
  const std::pair<const char *, int> kinds[] = {
      {"Option Order", 2},
      {"Option PointNClick", 2},
      {"Option PointNClick Lite", 2},
      {"Stock Order", 1},
      {"PointNClick", 1},
      {"Stock Order Bar", 1},
      {"pointnclick", 0},
      {"", 0},
  };
  for (const auto &[kind, type] : kinds)
    EXPECT_EQ(HotKeyButtonsPageModel::SecurityTypeOf(kind), type) << kind;
  EXPECT_EQ(HotKeyButtonsPageModel::ButtonChoices(),
            (std::vector<std::string>{"", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST(HotKeyButtonsPageRules, StoredItemsFillTheKindsRowsAndEveryRowIsWrittenBack) {
  testkit::StationEnv env;
  HotKeyButtonsFakeStation station;
  struct Case {
    const char *name;
    const char *kind;
    const char *stored;
    std::vector<HotKeyButtonRow> rows;
    const char *written;
  };
  // In the second case "f5" finds the key F5, the empty piece and GONE add no row, and "altb;;"
  // leaves AltB blank. In the third, the bare "F5" sets nothing and the fourth field "extra" is
  // dropped.
  const Case cases[] = {
      {"nothing stored", "PointNClick", "", {{"AltB", "", ""}, {"F5", "", ""}}, "AltB;;|F5;;|"},
      {"stored in another case, gone keys and empty pieces skipped",
       "PointNClick",
       "f5;Buy;3||GONE;X;1|altb;;|",
       {{"AltB", "", ""}, {"F5", "Buy", "3"}},
       "AltB;;|F5;Buy;3|"},
      {"short and long items",
       "PointNClick",
       "F5|AltB;S;2;extra|",
       {{"AltB", "S", "2"}, {"F5", "", ""}},
       "AltB;S;2|F5;;|"},
      {"the option kind",
       "Option PointNClick Lite",
       "F9;Sell;10|",
       {{"CtrlO", "", ""}, {"F9", "Sell", "10"}},
       "CtrlO;;|F9;Sell;10|"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Three of the cases share the PointNClick key, so each one overwrites what the case before it
    // stored.
    dov::WriteIniString(HotKeyButtonsPageModel::kSection, c.kind, c.stored);
    HotKeyButtonsPageModel model;
    model.Load(c.kind, station.HotKeys());
    EXPECT_EQ(model.Rows(), c.rows);
    EXPECT_EQ(model.StoredValue(), c.written);
  }
}

TEST(HotKeyButtonsPageRules, LabelsAndButtonNumbers) {
  testkit::StationEnv env;
  HotKeyButtonsFakeStation station;
  station.keys = {{"A1", 1}, {"B1", 1}, {"C1", 1}};
  HotKeyButtonsPageModel model;
  model.Load("PointNClick", station.HotKeys());
  // The labels go to the same row in turn. The last one taken is the empty label, and the refused
  // ones after it must leave it in place.
  const std::pair<const char *, bool> labels[] = {
      {"Buy1", true}, {"abcDE", true}, {"", true}, {"ABCDEF", false}, {"A B", false}, {"A;B", false}, {"A|", false},
  };
  for (const auto &[label, taken] : labels)
    EXPECT_EQ(model.SetAbbreviation(0, label), taken) << label;
  EXPECT_EQ(model.Rows()[0].abbreviation, "");
  // With three hot keys the rows are 0 to 2, so 3 is the first row past the end.
  EXPECT_FALSE(model.SetAbbreviation(3, "X"));

  // A number held by another row is taken from it; none is held twice.
  ASSERT_TRUE(model.SetButton(0, "3"));
  ASSERT_TRUE(model.SetButton(2, "3"));
  EXPECT_EQ(model.StoredValue(), "A1;;|B1;;|C1;;3|");
  // None can be held by several rows at once, so clearing rows 1 and 0 must not take the 3 from
  // row 2.
  ASSERT_TRUE(model.SetButton(1, ""));
  ASSERT_TRUE(model.SetButton(0, ""));
  EXPECT_EQ(model.Rows()[2].button, "3");
  EXPECT_FALSE(model.SetButton(0, "11"));
  EXPECT_FALSE(model.SetButton(0, "0"));
  EXPECT_FALSE(model.SetButton(-1, "1"));
}

TEST_F(HotKeyButtonsPageTest, ThePageEditsTheKindShownAndApplyLeavesTheOtherKindAlone) {
  dov::WriteIniString("HotKeyButtons", "Option PointNClick Lite", "F9;Sell;10|");
  dov::WriteIniString("HotKeyButtons", "PointNClick", "F5;Buy;1|");
  Open();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "HotKeys");
  EXPECT_EQ(surface->GetText(CPageHotKeyButtonSettings::kWindowKind), "Option PointNClick Lite");
  plat::ListSource &rows = page->rows();
  // The option kind has CtrlO and F9, in that order, so the stored F9 item shows in row 1.
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.CellText(1, 0), "F9");
  EXPECT_EQ(rows.CellText(1, 1), "Sell");
  EXPECT_EQ(rows.CellText(1, 2), "10");
  // The name is read-only; the label is typed, the number picked.
  EXPECT_EQ(rows.CellEditorOf(0, 0).kind, plat::ListSource::CellEditor::Kind::kNone);
  EXPECT_EQ(rows.CellEditorOf(0, 1).limit, 5);
  EXPECT_EQ(rows.CellEditorOf(0, 2).kind, plat::ListSource::CellEditor::Kind::kDropDown);
  EXPECT_EQ(rows.DropDownItems(0, 2).size(), 11u);
  EXPECT_TRUE(rows.DropDownItems(0, 1).empty());

  // Typed on the option kind, then the kind switched: the typing is lost.
  rows.OnCellEditEnd(0, 1, "Cls", false);
  EXPECT_TRUE(page->IsModified());
  // Index 1 is "PointNClick", the second of the sorted kinds. The switch loads the rows anew from
  // the settings.
  surface->Choose(CPageHotKeyButtonSettings::kWindowKind, 1);
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.CellText(0, 0), "AltB");
  EXPECT_EQ(rows.CellText(1, 1), "Buy");

  rows.OnCellEditEnd(0, 1, "Bid", false);
  rows.OnCellEditEnd(0, 1, "TOOLONG", false); // refused with a beep
  rows.OnDropDownEnd(0, 2, "1");              // takes 1 from F5
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  // AltB took button 1, so F5 keeps its label "Buy" but has no number left.
  EXPECT_EQ(dov::GetIniString("HotKeyButtons", "PointNClick", ""), "AltB;Bid;1|F5;Buy;|");
  // Still the value stored at the start: "Cls" was dropped by the switch and never written.
  EXPECT_EQ(dov::GetIniString("HotKeyButtons", "Option PointNClick Lite", ""), "F9;Sell;10|");
  EXPECT_EQ(station.reloads, 1);
}

TEST_F(HotKeyButtonsPageTest, OpensOnceAndNotWithoutTheStation) {
  // This context offers no HotKeyButtonsPageView, so the page must refuse to open.
  EXPECT_FALSE(OpenHotKeyButtonsPage(WindowContext(fakes.services)));
  ASSERT_TRUE(OpenHotKeyButtonsPage(context));
  ASSERT_TRUE(OpenHotKeyButtonsPage(context));
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
}

} // namespace
} // namespace qel
