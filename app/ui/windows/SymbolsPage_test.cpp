/*
 * Drives the symbols settings page through a fake dialog surface and checks what comes out: entry
 * refusals, the lists and calls reaching a recording station, and the ini values Apply stores. The
 * rule test calls the page model directly; the others use a fixture whose Open builds the page,
 * then type and click by control id. Ini values the page should load have to be written before
 * Open. The fake station's fields serve both directions: their defaults are what the page loads,
 * and after Apply they hold what it sent back.
 */
#include "app/ui/windows/SymbolsPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using SymbolsPageWindow = CPageSymbol;

// Each setter appends a tag to calls, so a test can check the order in which Apply talks to the
// station as well as the final values. Getters leave no trace.
class SymbolsFakeStation : public SymbolsPageView {
public:
  std::vector<std::string> RecentSymbols() override { return recent; }
  // The empty, "-FAST" and "-WIDE" names are bait: the page must leave them out and offer just
  // INET and ARCA.
  std::vector<std::string> RouteNames() override { return {"INET", "", "Ping-FAST", "Spray-WIDE", "ARCA"}; }
  std::vector<SymbolRouteOverride> RouteOverrides() override { return overrides; }
  std::vector<std::string> ProhibitedSymbols() override { return prohibited; }
  void SetStockListMax(int given) override {
    max = given;
    calls.push_back("max");
  }
  // The symbol is part of the tag, so an empty default is still recorded, as "show:".
  void ShowDefaultSymbol(const std::string &symbol) override { calls.push_back("show:" + symbol); }
  void ReplaceRecentSymbols(const std::vector<std::string> &symbols) override {
    recent = symbols;
    calls.push_back("recent");
  }
  void SetCurrentSymbol(const std::string &symbol) override { calls.push_back("current:" + symbol); }
  void SetRestrictStockTrading(bool on) override {
    restrict = on;
    calls.push_back("restrict");
  }
  void ReplaceRouteOverrides(const std::vector<SymbolRouteOverride> &given) override {
    overrides = given;
    calls.push_back("overrides");
  }
  void ReplaceProhibitedSymbols(const std::vector<std::string> &symbols) override {
    prohibited = symbols;
    calls.push_back("prohibited");
  }

  std::vector<std::string> recent = {"MSFT", "IBM"};
  std::vector<SymbolRouteOverride> overrides = {{"IBM", "ARCA"}};
  std::vector<std::string> prohibited = {"ZZ*"};
  int max = 0;
  bool restrict = false;
  std::vector<std::string> calls;
};

class SymbolsPageTest : public ::testing::Test {
protected:
  SymbolsPageTest() { fakes.services.SetLoop(&loop); }
  // Page and surface stay null until this has run, so a test calls it before Items, Add or any
  // click.
  void Open() {
    page = MakeSettingsPage<SymbolsPageWindow>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(SymbolsPageWindow::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  // Reads the rows from top to bottom, so comparing the result checks the order as well as the
  // content.
  std::vector<std::string> Items(int list) const {
    std::vector<std::string> items;
    for (int i = 0; i < surface->GetCount(list); ++i)
      items.push_back(surface->GetItemText(list, i));
    return items;
  }
  void Add(int edit, int button, const std::string &text) {
    surface->Type(edit, text);
    surface->Click(button);
  }

  // Declaration order matters here, because members are built in it: the loop needs the
  // environment's clock, the prompt service needs the fakes, and the context needs both the fakes
  // and the station.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  SymbolsFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<SymbolsPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  SymbolsPageWindow *page = nullptr;
};

TEST(SymbolsPageRules, StockAndProhibitedEntriesAndTheListMax) {
  const std::vector<std::string> listed = {"IBM", "MSFT"};
  const std::string invalid = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
  const std::string foreign = "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
  const std::string wild = "  And you may use a comma, asterisk, or question mark for wild card searches.";
  // A case runs one symbol through both rules; nullopt means that the rule accepts it.
  struct Case {
    std::string symbol;
    std::optional<std::string> stock;
    std::optional<std::string> prohibited;
  };
  // Nineteen characters pass as a stock and twenty do not, while the prohibited rule takes both. A
  // dash brings in the wider foreign character set: "BRK.B" is refused, yet "BRK.B-" passes. Wild
  // cards pass only as prohibited entries, except the comma, which has its own refusal there.
  // "ibm" collides with the listed "IBM", so duplicates are found regardless of case.
  const Case cases[] = {
      {std::string(19, 'A'), std::nullopt, std::nullopt},
      {std::string(20, 'A'), "Maximum Symbol length exceeded.", std::nullopt},
      {"BRK-B.&*/", std::nullopt, std::nullopt},
      {"BRK.B", invalid, invalid + wild},
      {"BRK.B-", std::nullopt, std::nullopt},
      {"AB*", invalid, std::nullopt},
      {"A?C", invalid, std::nullopt},
      {"A,B", invalid, "A prohibited symbol may not hold ',' or '|'."},
      {"A|B", invalid, invalid + wild},
      {"A|B-", invalid + foreign, invalid + foreign + wild},
      {"ibm", "The symbol 'ibm' already exists in the symbol list",
       "The symbol 'ibm' already exists in the symbol list"},
  };
  // A maximum of 10 against two listed symbols keeps the full-list refusal out of these cases.
  for (const Case &c : cases) {
    EXPECT_EQ(SymbolsPageModel::StockRefusal(c.symbol, listed, 10), c.stock) << c.symbol;
    EXPECT_EQ(SymbolsPageModel::ProhibitedRefusal(c.symbol, listed), c.prohibited) << c.symbol;
  }
  // Two symbols are listed and the maximum is 2, so a valid new symbol is refused for lack of
  // room.
  EXPECT_EQ(SymbolsPageModel::StockRefusal("AAPL", listed, 2),
            "Maximum number of stocks in list.  Please delete an existing entry before selecting 'Add'.");

  std::string refusal;
  // Both ends of the range are accepted, and so are blanks around the number.
  for (const char *good : {"1", "100", " 10 "})
    EXPECT_TRUE(SymbolsPageModel::ListMax(good, refusal)) << good;
  for (const char *bad : {"0", "101", "", "ten", "-5"}) {
    // Cleared for each input, so that a message left by the one before cannot satisfy the check.
    refusal.clear();
    EXPECT_FALSE(SymbolsPageModel::ListMax(bad, refusal)) << bad;
    EXPECT_EQ(refusal, "Please enter an integer between 1 and 100.") << bad;
  }
  // The given order is kept, INET before ARCA; the page's route list shows them sorted.
  EXPECT_EQ(SymbolsPageModel::OfferedRoutes({"INET", "", "Ping-FAST", "Spray-WIDE", "ARCA"}),
            (std::vector<std::string>{"INET", "ARCA"}));
}

TEST_F(SymbolsPageTest, LoadShowsTheStationsListsAndOnlyListedDefaults) {
  // Stored in lower case on purpose: the page must still select the listed "IBM", and Apply then
  // stores that spelling.
  dov::WriteIniString("Rir", "DefaultStockSymbol", "ibm");
  // QQQ is not among the station's recent symbols, so the option box ends up with no selection
  // (-1).
  dov::WriteIniString("Rir", "DefaultOptionSymbol", "QQQ");
  dov::WriteIniString("Input", "StockListMax", "25");
  Open();
  EXPECT_EQ(surface->GetTitle(), "Symbols");
  EXPECT_EQ(surface->GetText(SymbolsPageWindow::kListMax), "25");
  EXPECT_EQ(Items(SymbolsPageWindow::kStockList), (std::vector<std::string>{"IBM", "MSFT"}));
  // The leading empty row lets the user choose to have no default.
  EXPECT_EQ(Items(SymbolsPageWindow::kDefaultSymbol), (std::vector<std::string>{"", "IBM", "MSFT"}));
  EXPECT_EQ(
      surface->GetItemText(SymbolsPageWindow::kDefaultSymbol, surface->GetCurSel(SymbolsPageWindow::kDefaultSymbol)),
      "IBM");
  EXPECT_EQ(surface->GetCurSel(SymbolsPageWindow::kDefaultOption), -1);
  EXPECT_EQ(Items(SymbolsPageWindow::kOverrideRoute), (std::vector<std::string>{"ARCA", "INET"}));
  // Row 0 is the IBM override, and column 1 holds its route.
  EXPECT_EQ(page->overrides().CellText(0, 1), "ARCA");
  EXPECT_EQ(Items(SymbolsPageWindow::kProhibitedList), (std::vector<std::string>{"ZZ*"}));
  // Filling the controls while loading must not count as an edit by the user.
  EXPECT_FALSE(page->IsModified());

  // A default option not in the list is stored empty by the next apply.
  ASSERT_TRUE(page->Apply());
  // The fallback "x" tells a key stored empty from a key that is absent, which would read back as
  // "x".
  EXPECT_EQ(dov::GetIniString("Rir", "DefaultOptionSymbol", "x"), "");
  EXPECT_EQ(dov::GetIniString("Rir", "DefaultStockSymbol", ""), "IBM");
}

TEST_F(SymbolsPageTest, ListsAreEditedAndApplyReplacesTheStationsLists) {
  Open();
  // With two symbols listed, a maximum of 3 leaves room for one: AAPL goes in and GE is refused.
  // The limit comes from the edit box as it stands, before any Apply.
  surface->Type(SymbolsPageWindow::kListMax, "3");
  Add(SymbolsPageWindow::kStockEdit, SymbolsPageWindow::kStockAdd, "  AAPL ");
  // The blanks around the typed text are gone, and the symbol lands in sorted position.
  EXPECT_EQ(Items(SymbolsPageWindow::kStockList), (std::vector<std::string>{"AAPL", "IBM", "MSFT"}));
  EXPECT_EQ(Items(SymbolsPageWindow::kDefaultSymbol), (std::vector<std::string>{"", "AAPL", "IBM", "MSFT"}));
  // Adding a stock refreshes the default symbol box but not the default option box, which keeps
  // its entries from Open.
  EXPECT_EQ(Items(SymbolsPageWindow::kDefaultOption), (std::vector<std::string>{"", "IBM", "MSFT"}));
  EXPECT_EQ(surface->GetText(SymbolsPageWindow::kStockEdit), "");
  Add(SymbolsPageWindow::kStockEdit, SymbolsPageWindow::kStockAdd, "GE");
  EXPECT_EQ(fakes.prompt.last().text,
            "Maximum number of stocks in list.  Please delete an existing entry before selecting 'Add'.");
  // 101 would leave plenty of room for GE, so this refusal is about the maximum itself.
  surface->Type(SymbolsPageWindow::kListMax, "101");
  Add(SymbolsPageWindow::kStockEdit, SymbolsPageWindow::kStockAdd, "GE");
  EXPECT_EQ(fakes.prompt.last().text, "Please enter an integer between 1 and 100.");
  EXPECT_EQ(surface->GetCount(SymbolsPageWindow::kStockList), 3);
  // The same bad maximum stops Apply. The exact call list checked after OK shows that this attempt
  // sent the station nothing.
  EXPECT_FALSE(page->Apply());
  surface->Type(SymbolsPageWindow::kListMax, "2");

  // Row 1 of the sorted AAPL, IBM, MSFT. Deleting it brings the list down to the new maximum of 2.
  surface->Choose(SymbolsPageWindow::kStockList, 1); // IBM
  surface->Click(SymbolsPageWindow::kStockDelete);
  EXPECT_EQ(Items(SymbolsPageWindow::kStockList), (std::vector<std::string>{"AAPL", "MSFT"}));
  EXPECT_EQ(Items(SymbolsPageWindow::kDefaultSymbol), (std::vector<std::string>{"", "AAPL", "MSFT"}));

  // Overrides: a second row for a symbol is not added; an empty route adds nothing.
  surface->Type(SymbolsPageWindow::kOverrideSymbol, "MSFT");
  // Routes are sorted, so row 1 is INET.
  surface->Choose(SymbolsPageWindow::kOverrideRoute, 1);
  surface->Click(SymbolsPageWindow::kOverrideAdd);
  // IBM already has an override to ARCA; adding it again with INET leaves the old row and its
  // route as they were.
  surface->Type(SymbolsPageWindow::kOverrideSymbol, "ibm");
  surface->Choose(SymbolsPageWindow::kOverrideRoute, 1);
  surface->Click(SymbolsPageWindow::kOverrideAdd);
  EXPECT_EQ(page->OverrideRows(), (std::vector<SymbolRouteOverride>{{"IBM", "ARCA"}, {"MSFT", "INET"}}));
  // No override row is selected, so the click only prompts.
  surface->Click(SymbolsPageWindow::kOverrideDelete);
  EXPECT_EQ(fakes.prompt.last().text, "Please select an override entry from the list before selecting 'Delete'");

  Add(SymbolsPageWindow::kProhibitedEdit, SymbolsPageWindow::kProhibitedAdd, "A?C");
  // The message quotes 'ZZ*', not the typed 'zz*': the page turns the entry into capitals before
  // checking it, while the bare rule quotes the text it is given.
  Add(SymbolsPageWindow::kProhibitedEdit, SymbolsPageWindow::kProhibitedAdd, "zz*");
  EXPECT_EQ(fakes.prompt.last().text, "The symbol 'ZZ*' already exists in the symbol list");
  surface->Click(SymbolsPageWindow::kRestrict);

  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  // The maximum has to come before the recent symbols, because the real station cuts that list to
  // the maximum already stored. No default was chosen, so "show:" and "current:" carry an empty
  // symbol.
  EXPECT_EQ(station.calls,
            (std::vector<std::string>{"max", "show:", "recent", "current:", "restrict", "overrides", "prohibited"}));
  EXPECT_EQ(station.max, 2);
  EXPECT_EQ(station.recent, (std::vector<std::string>{"AAPL", "MSFT"}));
  EXPECT_TRUE(station.restrict);
  EXPECT_EQ(station.prohibited, (std::vector<std::string>{"A?C", "ZZ*"}));
  EXPECT_EQ(dov::GetIniString("Input", "StockListMax", ""), "2");
  // Every entry ends with '|', the last one too; an override puts a comma between symbol and
  // route.
  EXPECT_EQ(dov::GetIniString("Input", "Stocks", ""), "AAPL|MSFT|");
  EXPECT_EQ(dov::GetIniString("Input", "RestrictStockTrading", ""), "1");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultRouteOverrides", ""), "IBM,ARCA|MSFT,INET|");
  EXPECT_EQ(dov::GetIniString("Input", "ProhibitedSymbols", ""), "A?C|ZZ*|");
}

TEST_F(SymbolsPageTest, DeleteAllAsksAndEmptyListsAreStoredEmpty) {
  Open();
  // First round, answering No: the stock list keeps its two rows. The answer is queued before the
  // click because the prompt takes it while the click is handled.
  for (int button : {SymbolsPageWindow::kStockDeleteAll, SymbolsPageWindow::kOverrideDeleteAll,
                     SymbolsPageWindow::kProhibitedDeleteAll}) {
    fakes.prompt.QueueAnswer(plat::kIdNo);
    surface->Click(button);
  }
  EXPECT_EQ(surface->GetCount(SymbolsPageWindow::kStockList), 2);
  // The clicks mark the page as modified even though the answers were No.
  EXPECT_TRUE(page->IsModified());
  for (int button : {SymbolsPageWindow::kStockDeleteAll, SymbolsPageWindow::kOverrideDeleteAll,
                     SymbolsPageWindow::kProhibitedDeleteAll}) {
    fakes.prompt.QueueAnswer(plat::kIdYes);
    surface->Click(button);
  }
  EXPECT_EQ(fakes.prompt.last().text, "Are you sure you want to delete all of the prohibited symbols?");
  // The default boxes keep their entries until the page opens again.
  EXPECT_EQ(surface->GetCount(SymbolsPageWindow::kDefaultSymbol), 3);
  ASSERT_TRUE(page->Apply());
  // The default keys and the emptied lists are written as well, in exactly this order.
  EXPECT_EQ(page->KeysWritten(),
            (std::vector<std::string>{"Input/StockListMax", "Rir/DefaultStockSymbol", "Input/Stocks",
                                      "Input/RestrictStockTrading", "Rir/DefaultOptionSymbol",
                                      "Input/DefaultRouteOverrides", "Input/ProhibitedSymbols"}));
  EXPECT_TRUE(station.recent.empty());
  EXPECT_TRUE(station.overrides.empty());
  EXPECT_TRUE(station.prohibited.empty());
  EXPECT_EQ(dov::GetIniString("Input", "Stocks", "x"), "");
  EXPECT_TRUE(OpenSymbolsPage(context));
}

} // namespace
} // namespace qel
