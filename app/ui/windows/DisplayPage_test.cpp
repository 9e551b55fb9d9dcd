/*
 * Tests the display settings page at two levels: the model's static functions called with plain
 * values, and the whole page opened on a fake surface that the tests click and read. One fake
 * object stands in for the station, the frame and the tools, and logs the calls that change
 * something into a single list, so a test can check their order across all three. Settings go
 * through the real ini functions, so a test writes the keys it needs before opening the page and
 * reads them back after OK or Cancel. Page tests call Open first, because it sets the page and
 * surface pointers they use.
 */
#include "app/ui/windows/DisplayPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Queries such as BaseCurrency or TabsOnTop leave no entry in the log, so a test that compares the
// whole list sees just the commands. The public fields are the knobs: a test sets them before the
// page reads them.
class DisplayPageFakes final : public DisplayPageStation, public DisplayPageFrame, public DisplayPageTools {
public:
  // DisplayPageStation
  std::string BaseCurrency() override { return currency; }
  // Logs the attempt before deciding, so a refused switch still shows up in the log. Choosing the
  // currency already held returns false as well, since nothing changed.
  bool SetBaseCurrency(const std::string &text) override {
    calls.push_back("currency " + text);
    if (refuseCurrency || text == currency)
      return false;
    currency = text;
    return true;
  }
  std::string PLDisplayType() override { return plType; }
  void SetPLDisplayType(const std::string &type) override {
    plType = type;
    calls.push_back("pl " + type);
  }
  bool HeaderClickDisabled() override { return headerClickDisabled; }
  // Only logs: headerClickDisabled keeps its value. The sign tells whether header clicks sort, so
  // disabled = false gives "header+".
  void SetHeaderClickDisabled(bool disabled) override { calls.push_back(disabled ? "header-" : "header+"); }
  void SetBlotterFlags(const DisplayBlotterFlags &given) override {
    flags = given;
    calls.push_back("flags");
  }

  // DisplayPageFrame
  bool TabsOnTop() override { return tabsOnTop; }
  void SetAlwaysOnTop(bool on) override { calls.push_back(on ? "topmost+" : "topmost-"); }
  void SetGridlines(bool on) override { calls.push_back(on ? "grid+" : "grid-"); }
  void ShowToolBars(bool onTop) override { calls.push_back(onTop ? "tabs-top" : "tabs-bottom"); }
  void ShowStatusBar(bool on) override { calls.push_back(on ? "status+" : "status-"); }
  void LockToolBars(bool lock) override { calls.push_back(lock ? "lock+" : "lock-"); }
  void SaveToolBars() override { calls.push_back("save-bars"); }
  void LoadToolBars() override { calls.push_back("load-bars"); }
  void OrderToolBars(const std::vector<int> &ids) override {
    bandOrder = ids;
    calls.push_back("order-bars");
  }
  void ResetToolBars() override { calls.push_back("reset-bars"); }
  std::vector<DisplaySkin> Skins() override { return skins; }
  void ApplySkin(const std::string &name, const std::string &color, const std::string &font) override {
    calls.push_back("skin " + name + "/" + color + "/" + font);
  }
  void RemoveSkin() override { calls.push_back("plain"); }
  void RescanSkins() override { calls.push_back("rescan"); }

  // DisplayPageTools
  bool SelectColumns(plat::WindowId) override { return columnsConfirmed; }
  void ResetColumns() override { calls.push_back("reset-columns"); }
  void SaveColumnSelection() override { calls.push_back("save-columns"); }
  std::optional<DisplayPageFont> BlotterFont() override { return blotterFont; }
  // The font setters change the held font without a log entry, so tests check them through
  // blotterFont and quoteFont.
  void SetBlotterFont(const DisplayPageFont &font) override { blotterFont = font; }
  std::optional<DisplayPageFont> QuoteLineFont() override { return quoteFont; }
  void SetQuoteLineFont(const DisplayPageFont &font) override { quoteFont = font; }
  // Keeps both lists it was given, available first and chosen second, then returns the scripted
  // answer. With picked left unset this acts as a cancelled picker.
  std::optional<std::vector<std::string>> PickToolBars(const std::vector<std::string> &available,
                                                       const std::vector<std::string> &chosen,
                                                       plat::WindowId) override {
    offered = {available, chosen};
    return picked;
  }
  void ShowOrderColours(plat::WindowId) override { calls.push_back("colours"); }

  std::string currency = "USD";
  bool refuseCurrency = false;
  std::string plType;
  bool headerClickDisabled = false;
  // Differs from the false default in DisplayFields, so a loaded value of true can only have come
  // from the frame.
  bool tabsOnTop = true;
  bool columnsConfirmed = false;
  DisplayBlotterFlags flags;
  std::vector<int> bandOrder;
  // Deliberately out of alphabetical order and with Black2 listed twice, so the page tests can
  // tell sorting and the dropping of repeats from plain copying.
  std::vector<DisplaySkin> skins = {
      {"Windows Vista Style", {{"Blue", "Normal Size"}, {"Black2", "Normal Size"}, {"Black2", "Large Size"}}},
      {"Office 2007 Style", {{"Black", "Normal Size"}, {"Silver", "Normal Size"}}},
  };
  std::optional<DisplayPageFont> blotterFont = DisplayPageFont{"Arial", 100, true, false};
  std::optional<DisplayPageFont> quoteFont = DisplayPageFont{"Arial", 100, false, false};
  std::optional<std::vector<std::string>> picked;
  std::pair<std::vector<std::string>, std::vector<std::string>> offered;
  std::vector<std::string> calls;
};

// A scripted font dialog: answer is what the user picks, and an unset answer means cancel.
class DisplayPageFontPicker final : public plat::FontService {
public:
  bool ChooseFont(plat::FontChoice &font, plat::WindowId) override {
    // Recorded before the answer is looked at, so opened shows the starting font even when the
    // dialog is cancelled, and stays empty when the dialog never opened.
    opened = font;
    if (!answer)
      return false;
    font = *answer;
    return true;
  }
  std::optional<plat::FontChoice> answer;
  plat::FontChoice opened;
};

class DisplayPageTest : public ::testing::Test {
protected:
  // The page's font buttons reach the picker through these services, so it must be in place before
  // a page opens.
  DisplayPageTest() {
    fakes.services.SetLoop(&loop);
    fakes.services.SetFonts(&fonts);
  }
  // Returns void because ASSERT_NE needs that. Each call replaces both pointers, so after a second
  // Open the test works on the new page.
  void Open() {
    page = MakeSettingsPage<CPageDisplay>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(CPageDisplay::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  // Reads the rows in display order, so a comparison also checks how the list is sorted.
  std::vector<std::string> Items(int id) const {
    std::vector<std::string> items;
    for (int i = 0; i < surface->GetCount(id); ++i)
      items.push_back(surface->GetItemText(id, i));
    return items;
  }
  DisplayFields Loaded() { return DisplayPageModel::Load(station, station); }

  // Members are built in this order and some need earlier ones: the loop takes env's clock,
  // prompts takes the prompt in fakes, and context takes the services and the address of station.
  // Keep the providers above their users.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  DisplayPageFontPicker fonts;
  DisplayPageFakes station;
  const WindowContext context = WindowContext(fakes.services)
                                    .Offer<DisplayPageStation>(&station)
                                    .Offer<DisplayPageFrame>(&station)
                                    .Offer<DisplayPageTools>(&station);
  plat::FakeSurface *surface = nullptr;
  CPageDisplay *page = nullptr;
};

TEST_F(DisplayPageTest, LoadShowsDefaultsAndTheDocumentsValues) {
  DisplayFields f = Loaded();
  EXPECT_FALSE(f.alwaysOnTop);
  EXPECT_TRUE(f.showGridlines);
  EXPECT_TRUE(f.showStatusBar);
  EXPECT_FALSE(f.lockToolBars);
  EXPECT_TRUE(f.tabsOnTop);
  EXPECT_EQ(f.toolBars, DisplayPageModel::kDefaultToolBars);
  EXPECT_EQ(f.blotter, DisplayBlotterFlags{});
  EXPECT_EQ(f.baseCurrency, "USD");
  EXPECT_EQ(f.plDisplayType, "Total Pos with Break Down");

  // The currency is matched ignoring case; one the list lacks leaves the
  // combo empty; a known display type is kept.
  const std::pair<std::string, std::string> currencies[] = {{"gbp", "GBP"}, {"SEK", ""}, {"", ""}};
  // The shown text is the list's own spelling, so "gbp" comes back as "GBP".
  for (const auto &[held, shown] : currencies) {
    station.currency = held;
    EXPECT_EQ(Loaded().baseCurrency, shown) << held;
  }
  station.plType = "Intraday Pos";
  EXPECT_EQ(Loaded().plDisplayType, "Intraday Pos");
}

TEST(DisplayPageRules, BranchesToolBarsAndSkinVariants) {
  // Repeats are dropped too: the second NY1 adds nothing, and the first occurrence fixes the
  // order.
  EXPECT_EQ(DisplayPageModel::Branches(" NY1 , ,LDN,NY1,, "), (std::vector<std::string>{"NY1", "LDN"}));
  EXPECT_TRUE(DisplayPageModel::Branches("  ").empty());

  // A name that is no known tool bar, here "Mine", survives in the chosen list. It takes nothing
  // from the available list, which is the eight default names less Display and Entry Order.
  const std::vector<std::string> chosen = DisplayPageModel::ChosenToolBars(" Display |Entry Order||Mine");
  EXPECT_EQ(chosen, (std::vector<std::string>{"Display", "Entry Order", "Mine"}));
  EXPECT_EQ(DisplayPageModel::AvailableToolBars(chosen),
            (std::vector<std::string>{"General Order", "Basket", "List", "P/L", "Point N Click", "Quote Watch"}));
  // Unknown names take no position; the comparison is exact.
  EXPECT_EQ(DisplayPageModel::BandOrder("Display|Entry Order|Mine|quote watch|Quote Watch"),
            (std::vector<int>{2, 0, 7}));

  // Skin A comes twice, so its variants must be gathered from both entries. Blue/Large adds no
  // colour but adds the size Large, and the last entry adds Green; the order is that of first
  // appearance, unsorted.
  const std::vector<DisplaySkin> skins = {{"A", {{"Blue", "Normal"}, {"Black", "Normal"}, {"Blue", "Large"}}},
                                          {"B", {{"Red", "Small"}}},
                                          {"A", {{"Green", "Normal"}}}};
  const auto [colors, sizes] = DisplayPageModel::SkinVariants(skins, "A");
  EXPECT_EQ(colors, (std::vector<std::string>{"Blue", "Black", "Green"}));
  EXPECT_EQ(sizes, (std::vector<std::string>{"Normal", "Large"}));
  EXPECT_TRUE(DisplayPageModel::SkinVariants(skins, "C").first.empty());
}

// Drives Apply without a window, on loaded fields with a few changes. The returned keys and the
// call log are separate lists, so the test fixes the order within each but not between them.
TEST_F(DisplayPageTest, ApplyWritesInOrderShowsNamedBarsAndKeepsAnEmptyCurrencyFromTheSwitch) {
  DisplayFields f = Loaded();
  f.alwaysOnTop = true;
  f.toolBars = "Display|Entry Order|Mine";
  f.baseCurrency = "";
  f.blotter.showOpenShares = true;
  const std::vector<std::string> keys = DisplayPageModel::Apply(f, station, station, station);

  // "Currency/BaseCurrency" is absent because the combo text was empty. A Show key is written for
  // each known bar, chosen or not.
  const std::vector<std::string> expected = {
      "Rir/AlwaysOnTop",
      "OrderListView/ShowGridlines",
      "Display/DisableViewHeaderLClick",
      "Rir/OpenDoneOnTop",
      "Rir/ShowStatusBar",
      "ToolBar/Lock",
      "Toolbar/SaveSelectedToolbars",
      "ToolBarOrderEntry/Show",
      "ToolBarOrderGeneral/Show",
      "ToolBarDisplay/Show",
      "ToolBarBasket/Show",
      "ToolBarList/Show",
      "ToolBarPL/Show",
      "ToolBarPnc/Show",
      "ToolBarQuoteWatch/Show",
      "Rir/ShowShareTotal",
      "Rir/ShowOpenShares",
      "Rir/AbbreviateInstruction",
      "Rir/AutoExpandMasterOrders",
      "QelChart/UseIntegratedCharting",
      "PLWindow/DefaultDisplayType",
      "Skin/Name",
      "Skin/Color",
      "Skin/Font",
  };
  EXPECT_EQ(keys, expected);
  // The arrangement is saved and loaded again before the bands are ordered, so the reload cannot
  // undo the new order. There is no "save-columns" since no columns were picked, and no skin call,
  // as the skin step here only writes keys.
  EXPECT_EQ(station.calls,
            (std::vector<std::string>{"topmost+", "grid+", "header+", "tabs-top", "status+", "lock-", "save-bars",
                                      "load-bars", "order-bars", "flags", "pl Total Pos with Break Down"}));
  // The default of -1 keeps a key that was never written from passing as a hidden bar's 0.
  const std::pair<const char *, int> shown[] = {
      {"ToolBarOrderEntry", 1}, {"ToolBarOrderGeneral", 0}, {"ToolBarDisplay", 1}, {"ToolBarBasket", 0},
      {"ToolBarList", 0},       {"ToolBarPL", 0},           {"ToolBarPnc", 0},     {"ToolBarQuoteWatch", 0}};
  for (const auto &[section, value] : shown)
    EXPECT_EQ(dov::GetIniInt(section, "Show", -1), value) << section;
  // Display is at position 2 of the band names and Entry Order at 0, in the order of the text.
  // "Mine" has no band and is left out, though the stored text keeps it.
  EXPECT_EQ(station.bandOrder, (std::vector<int>{2, 0}));
  EXPECT_EQ(dov::GetIniString("Toolbar", "SaveSelectedToolbars", ""), "Display|Entry Order|Mine");
  EXPECT_TRUE(station.flags.showOpenShares);
  // No skin chosen and none stored: the applied defaults.
  EXPECT_EQ(dov::GetIniString("Skin", "Name", ""), "Office 2007 Style");
  EXPECT_EQ(dov::GetIniString("Skin", "Color", ""), "Black");
  EXPECT_EQ(dov::GetIniString("Skin", "Font", ""), "Normal Size");
  EXPECT_EQ(station.currency, "USD");
}

// Each row writes the two stored lists, opens a new page and compares visibility. The group shows
// when at least one list holds a branch, and each list shows or hides together with its label.
TEST_F(DisplayPageTest, BranchGroupShowsOnlyTheListsThatHoldBranches) {
  struct Case {
    const char *onlyShow;
    const char *executionsOnly;
    bool group, first, second;
  };
  const Case cases[] = {
      {"", "", false, false, false},
      {" NY1 , ,LDN ", "", true, true, false},
      {"", "TOR", true, false, true},
  };
  for (const Case &c : cases) {
    // Must come before Open, because the page fills its lists while opening.
    dov::WriteIniString("Router", "OnlyShowTheseBranches", c.onlyShow);
    dov::WriteIniString("Router", "BranchesToShowExecutionsOnly", c.executionsOnly);
    Open();
    EXPECT_EQ(surface->IsVisible(CPageDisplay::kBranches), c.group) << c.onlyShow << c.executionsOnly;
    EXPECT_EQ(surface->IsVisible(CPageDisplay::kOnlyShow), c.first);
    EXPECT_EQ(surface->IsVisible(CPageDisplay::kOnlyShowLabel), c.first);
    EXPECT_EQ(surface->IsVisible(CPageDisplay::kExecutionsOnly), c.second);
    EXPECT_EQ(surface->IsVisible(CPageDisplay::kExecutionsOnlyLabel), c.second);
    // The stored text names NY1 first, but the box sorts its rows, so LDN leads.
    if (c.first)
      EXPECT_EQ(Items(CPageDisplay::kOnlyShow), (std::vector<std::string>{"LDN", "NY1"}));
    // Closes this page so that the next row starts with a new one.
    surface->Click(plat::kIdCancel);
  }
  EXPECT_EQ(dov::GetIniString("Router", "OnlyShowTheseBranches", "?"), "");
}

TEST_F(DisplayPageTest, SkinsFillFromTheStoredOneApplyOnChoiceAndRemoveEmptiesTheKeys) {
  dov::WriteIniString("Skin", "Name", "Windows Vista Style");
  dov::WriteIniString("Skin", "Color", "Black2");
  dov::WriteIniString("Skin", "Font", "Large Size");
  Open();
  EXPECT_EQ(Items(CPageDisplay::kSkins), (std::vector<std::string>{"Office 2007 Style", "Windows Vista Style"}));
  // The stored skin fills the colour and font boxes but is not selected in the list, so opening
  // the page applies no skin.
  EXPECT_EQ(surface->GetCurSel(CPageDisplay::kSkins), -1);
  EXPECT_EQ(Items(CPageDisplay::kSkinColors), (std::vector<std::string>{"Black2", "Blue"}));
  EXPECT_EQ(surface->GetText(CPageDisplay::kSkinColors), "Black2");
  EXPECT_EQ(surface->GetText(CPageDisplay::kSkinFonts), "Large Size");
  // Filling the boxes while opening must not count as a change by the user.
  EXPECT_FALSE(page->IsModified());

  // Choosing a skin fills its variants, selects the first and applies at once.
  surface->Choose(CPageDisplay::kSkins, 0);
  EXPECT_EQ(station.calls.back(), "skin Office 2007 Style/Black/Normal Size");
  // Row 1 of the colours is Silver; the skin and the font keep their current choice, and all three
  // go to the frame together.
  surface->Choose(CPageDisplay::kSkinColors, 1);
  EXPECT_EQ(station.calls.back(), "skin Office 2007 Style/Silver/Normal Size");
  EXPECT_TRUE(page->IsModified());

  surface->Click(CPageDisplay::kRemoveSkin);
  EXPECT_EQ(station.calls.back(), "plain");
  EXPECT_EQ(dov::GetIniString("Skin", "Name", "?"), "");
  EXPECT_EQ(surface->GetCurSel(CPageDisplay::kSkins), -1);
  EXPECT_EQ(surface->GetCount(CPageDisplay::kSkinColors), 0);
  // OK after a removal must leave the keys empty rather than write the default skin, which Apply
  // does when nothing is stored.
  surface->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("Skin", "Color", "?"), "");

  // Refresh empties the boxes, removes the skin and rescans.
  Open();
  // Drops the entries from opening and from the earlier steps, so the comparison below sees the
  // refresh alone.
  station.calls.clear();
  surface->Click(CPageDisplay::kRefreshSkins);
  EXPECT_EQ(station.calls, (std::vector<std::string>{"plain", "rescan"}));
  EXPECT_EQ(surface->GetCount(CPageDisplay::kSkinColors), 0);
  // The skin list is filled again after the scan, while the colour box stays empty because no skin
  // is selected.
  EXPECT_EQ(surface->GetCount(CPageDisplay::kSkins), 2);
  surface->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("Skin", "Name", "?"), "");
  EXPECT_EQ(dov::GetIniString("Skin", "Font", "?"), "");
}

TEST_F(DisplayPageTest, ToolBarButtonsResetAtOnceAndTheTextIsStoredOnlyOnApply) {
  dov::WriteIniString("Toolbar", "SaveSelectedToolbars", "P/L|Basket");
  Open();
  surface->Click(CPageDisplay::kResetToolBars);
  EXPECT_EQ(station.calls.back(), "reset-bars");
  // The reset has already reached the frame, and cancelling does not take it back; the stored text
  // was never touched.
  surface->Click(plat::kIdCancel);
  EXPECT_EQ(dov::GetIniString("Toolbar", "SaveSelectedToolbars", ""), "P/L|Basket");

  Open();
  station.picked = std::vector<std::string>{"Quote Watch", "P/L"};
  surface->Click(CPageDisplay::kSelectToolBars);
  EXPECT_EQ(station.offered.second, (std::vector<std::string>{"P/L", "Basket"}));
  // Eight default names less the two chosen ones.
  EXPECT_EQ(station.offered.first.size(), 6u);
  // The page joins the picked names with "|" in the picker's order and holds the text until apply.
  EXPECT_EQ(page->ToolBarText(), "Quote Watch|P/L");
  surface->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("Toolbar", "SaveSelectedToolbars", ""), "Quote Watch|P/L");
  // Quote Watch is band 7 and P/L is band 5, so the picked order, not the band order, decides the
  // positions.
  EXPECT_EQ(station.bandOrder, (std::vector<int>{7, 5}));
}

TEST_F(DisplayPageTest, FontsAndColumnResetStoreAtOnceWithoutMarkingThePage) {
  Open();
  // The face is longer than what gets stored: 40 characters go in and the first 31 are kept.
  fonts.answer = plat::FontChoice{.face = std::string(40, 'F'), .points = 12};
  surface->Click(CPageDisplay::kSetFont);
  EXPECT_EQ(fonts.opened.face, "Arial");
  // The page converts between tenths of a point and whole points: 100 opens the dialog at 10, and
  // the answer of 12 is stored as 120.
  EXPECT_EQ(fonts.opened.points, 10);
  EXPECT_EQ(dov::GetIniString("Input", "TypeFace", ""), std::string(31, 'F'));
  EXPECT_EQ(dov::GetIniString("Input", "PointSize", ""), "120");
  EXPECT_EQ(dov::GetIniString("Input", "isBold", ""), "1");
  EXPECT_EQ(dov::GetIniString("Input", "isItalic", ""), "0");
  EXPECT_EQ(station.blotterFont->pointSizeTenths, 120);

  fonts.answer = plat::FontChoice{.face = "Courier New", .points = 9};
  surface->Click(CPageDisplay::kQuoteFont);
  EXPECT_EQ(dov::GetIniString("Input", "QuoteTypeFace", ""), "Courier New");
  EXPECT_EQ(dov::GetIniString("Input", "QuotePointSize", ""), "90");
  EXPECT_EQ(station.quoteFont->face, "Courier New");

  // Without a blotter the font dialog does not open.
  station.blotterFont.reset();
  // Cleared so that the empty face below proves the picker was not opened again.
  fonts.opened = {};
  surface->Click(CPageDisplay::kSetFont);
  EXPECT_EQ(fonts.opened.face, "");

  surface->Click(CPageDisplay::kResetColumns);
  EXPECT_EQ(station.calls.back(), "reset-columns");
  EXPECT_FALSE(page->IsModified());
  surface->Click(plat::kIdOk);
  // The picker was never used, so it is the column reset that makes apply save the columns, even
  // though the page does not count as modified. The search is by value because apply logs other
  // calls around it.
  EXPECT_NE(std::find(station.calls.begin(), station.calls.end(), "save-columns"), station.calls.end());
}

TEST_F(DisplayPageTest, ARefusedCurrencyLeavesTheComboOnTheOneInForce) {
  // Set before Open, which reads the currency in force into the combo.
  station.currency = "EUR";
  Open();
  EXPECT_EQ(surface->GetText(CPageDisplay::kBaseCurrency), "EUR");
  station.refuseCurrency = true;
  const std::vector<std::string> items = Items(CPageDisplay::kBaseCurrency);
  EXPECT_EQ(items.front(), "AUD");
  surface->Choose(CPageDisplay::kBaseCurrency, 0);
  EXPECT_TRUE(page->IsModified());
  // Apply reports success even though the station refused the switch: the combo goes back to EUR,
  // and the currency key is missing from the keys written.
  EXPECT_TRUE(page->Apply());
  EXPECT_EQ(surface->GetText(CPageDisplay::kBaseCurrency), "EUR");
  EXPECT_EQ(std::count(page->KeysWritten().begin(), page->KeysWritten().end(), "Currency/BaseCurrency"), 0);

  station.refuseCurrency = false;
  // The refusal put the combo back on EUR, so AUD has to be chosen again before OK can switch to
  // it.
  surface->Choose(CPageDisplay::kBaseCurrency, 0);
  surface->Click(plat::kIdOk);
  EXPECT_EQ(station.currency, "AUD");
}

} // namespace
} // namespace qel
