/*
 * Drives the real pairs manager window on a fake surface and checks what it shows, writes and asks
 * for. One fake station stands behind the window's three ports: it answers from fields the tests
 * set and records the calls the tests read back. The fixture opens the window through its
 * registered kind, and the tests then click, type and press keys on the surface. Time stands still
 * until a test moves the manual loop, so a change made behind the window shows in the list only
 * after a tick. Templates are mostly added before the window is opened, and what the window does
 * to them is checked on the same objects.
 */
#include "app/tools/windows/ArbitrageManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "app/tools/pairs/testing/WavePairs.h"
#include "app/tools/windows/PairsManagerPorts.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using AM = CArbitrageManager;

// Answers the three ports from one object, so a test can set up and inspect everything in one
// place. It only refers to the two collections, which must outlive it.
class ArbitrageManagerFakeStation : public PairsManagerView, public PairsManagerDialogs, public PairDetailWindows {
public:
  ArbitrageManagerFakeStation(ArbTemplateCollection &templates, ArbCollection &pairs)
      : m_templates(templates), m_pairs(pairs) {}
  // Null stands for the time before the pairs exist. Since hasPairs can change while the window is
  // open, the window has to ask again and not settle for its first answer.
  ArbTemplateCollection *Templates() override { return hasPairs ? &m_templates : nullptr; }
  ArbCollection *Pairs() override { return hasPairs ? &m_pairs : nullptr; }
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // "ACC1" passes and "XACC" does not.
  bool IsMyCustomer(const std::string &account) override { return account.rfind("ACC", 0) == 0; }
  bool OptionsPermitted() override { return true; }
  std::string DocumentBranch() override { return "B12"; }
  std::string StationId() override { return "STA1"; }
  std::string TraderName() override { return "JDOE"; }
  bool CanTradeAnyAccount() override { return true; }
  std::string BaseCurrency() override { return "EUR"; }
  bool HasSelfLocate(const std::string &account) override { return account == selfLocating; }
  bool DefaultToLocated() override { return true; }
  PairsManagerOptions ReadOptions() override { return options; }
  // Writing replaces what ReadOptions returns, so the tests check station.options to see that a
  // switch was stored.
  void WriteOptions(const PairsManagerOptions &written) override { options = written; }

  // Flattens a request into one string that is easy to compare: key, then " new", " display" and
  // the pair key where they apply, as in "Window2 display" or "Window3 new".
  bool OpenPairTemplate(const std::string &windowKey, const PairTemplateRequest &request) override {
    templateWindows.push_back(windowKey + (request.isNew ? " new" : "") + (request.displayPair ? " display" : "") +
                              (request.pairKey.empty() ? "" : " " + request.pairKey));
    return true;
  }
  // Returns what the test has put in locate; left unset, it is an empty optional, meaning no
  // answer.
  std::optional<PairLocateAnswer> AskShortLocateCode(plat::WindowId) override { return locate; }
  std::optional<std::string> AskRequiredSpread(plat::WindowId, const std::string &title,
                                               const std::string &initial) override {
    spreadAsked.push_back(title + " " + initial);
    return spread;
  }
  // The three lists are joined with bars into one entry. ClearBlotterFilters writes to the same
  // vector, so the order of filtering and clearing can be checked too.
  bool FilterBlotter(const std::string &ids, const std::string &stations, const std::string &branches) override {
    filters.push_back(ids + "|" + stations + "|" + branches);
    return true;
  }
  void ClearBlotterFilters() override { filters.push_back("cleared"); }
  bool OpenPairDetail(const std::string &pairKey) override {
    details.push_back(pairKey);
    return true;
  }

  bool hasPairs = true;
  PairsManagerOptions options;
  std::string selfLocating;
  std::optional<PairLocateAnswer> locate;
  std::optional<std::string> spread;
  std::vector<std::string> templateWindows;
  std::vector<std::string> spreadAsked;
  std::vector<std::string> filters;
  std::vector<std::string> details;

private:
  ArbTemplateCollection &m_templates;
  ArbCollection &m_pairs;
};

// Monday 2026-01-05 15:00 UTC (10:00 in New York). Two legged pairs in the
// money at the wave quotes: A buys IBM against a sale of MSFT, B buys AAPL
// against a sale of ORCL.
class ArbitrageManagerTest : public ::testing::Test {
protected:
  ArbitrageManagerTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    plat::SetLoop(&loop);
    // The window services get the same loop as the platform, so timers and posted work all wait
    // for the test to run them.
    fakes.services.SetLoop(&loop);
    SetWavePairQuotes(host.AddSecurity("IBM"), host.AddSecurity("MSFT"));
    SetWavePairQuotes(host.AddSecurity("AAPL"), host.AddSecurity("ORCL"));
    host.sharedText = "EUR";
  }
  // The platform keeps a bare pointer to the loop, so it is cleared here, while the loop still
  // exists: the members are destroyed only after this body.
  ~ArbitrageManagerTest() override { plat::SetLoop(nullptr); }

  // Files a saved template whose spread condition holds at the wave quotes: the actual -4.95 is at
  // or above the required -5. Both legs use ACC1, which the station accepts as a customer of its
  // own. The collection owns the result, so the reference is good only until the template is
  // deleted.
  ArbTemplate &AddTemplate(const std::string &key, const std::string &description, const std::string &first = "IBM",
                           const std::string &second = "MSFT") {
    auto t = std::make_unique<ArbTemplate>(key);
    t->m_description = description;
    t->m_customer1 = t->m_customer2 = "ACC1";
    t->m_firm1 = t->m_firm2 = "DOV";
    t->m_accountIdCode1 = t->m_accountIdCode2 = 'A';
    t->m_route1 = t->m_route2 = "DEFAULT";
    t->m_item1.SetSymbol(first);
    t->m_item1.m_side = '1';
    t->m_item1.m_quantityType = 3;
    t->m_item1.m_quantityAmount = 500;
    t->m_item1.m_priceType = 4;
    t->m_item2.SetSymbol(second);
    t->m_item2.m_side = '2';
    t->m_item2.m_quantityType = 4;
    t->m_item2.m_quantityAmount = 100;
    t->m_item2.m_priceType = 5;
    t->m_minusDividedBy = 1;
    t->m_comparison = 4;
    t->m_requiredSpread = -5;
    t->m_bidAskLastSymbol1 = 2;
    t->m_bidAskLastSymbol2 = 1;
    t->m_sellFirstBuyFirstOrTogether = 2;
    // The move leaves t empty, so from here on the template is reached through the pointer that
    // Add returns.
    ArbTemplate *filed = templates.Add(std::move(t));
    // Saving puts the template in the host's settings, where the spread test later looks for the
    // edited value. EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_TRUE(filed->Save(host));
    return *filed;
  }

  // Returns null if the kind does not open, no surface has the dialog's id, or its model is of
  // another class; the tests assert on that before using the window. The surface is kept in the
  // fixture for the clicks and typing that follow.
  AM *Open() {
    WindowContext context(fakes.services);
    context.Offer<PairsManagerView>(&station);
    context.Offer<PairsManagerDialogs>(&station);
    context.Offer<PairDetailWindows>(&station);
    WindowKinds kinds;
    RegisterArbitrageManagerWindow(kinds);
    if (!kinds.Open(kArbitrageManagerKind, context, {}).opened)
      return nullptr;
    surface = fakes.dialogs.OpenSurface(AM::kIdd);
    if (!surface)
      return nullptr;
    loop.RunPending(); // the first refresh, posted at start-up
    return dynamic_cast<AM *>(surface->model());
  }
  // Finds the row by template key, as row numbers shift when the list is filtered or added to. A
  // missing row yields "<no row>" in each cell, so the comparison fails with a readable message
  // and row -1 is not read.
  std::vector<std::string> Cells(AM &w, const std::string &key, std::initializer_list<int> columns) {
    std::vector<std::string> cells;
    const int row = w.FindRow(key);
    for (const int column : columns)
      cells.push_back(row < 0 ? "<no row>" : w.List().GetItemText(row, column));
    return cells;
  }
  // Collects the texts of the prompts shown so far. The activation tests print them when no pair
  // was made, since a box usually tells why.
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &p : fakes.prompt.shown())
      texts.push_back(p.text);
    return texts;
  }
  // Presses the row with the flag that selects it; the spread test passes false instead to bring
  // up the menu. With kMkControl the row joins the selection, without it the row replaces the
  // selection.
  void Click(AM &w, const std::string &key, unsigned keys = 0) { w.List().OnRowPress(w.FindRow(key), true, keys); }
  // Moves the clock by one timer period, then runs what the timer has left pending, so the list is
  // up to date on return.
  void Tick() {
    loop.AdvanceMs(AM::kTimerPeriodMs);
    loop.RunPending();
  }

  // The order of these members matters: the loop takes the clock from env, the collections take
  // the host and the loop, and the station takes the collections. Destruction runs the other way
  // round, so each one goes before what it refers to.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakePairHost host;
  ArbCollection pairs{host, &loop};
  ArbTemplateCollection templates{host};
  ArbitrageManagerFakeStation station{templates, pairs};
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService scopedPrompt{fakes.prompt};
  plat::FakeSurface *surface = nullptr;
};

// A spread has four decimals and a comma at the thousands, but an exact zero is plain "0". The
// zero check looks at the value and not at the rounded text, so -0.00004 still comes out as
// "-0.0000".
TEST(ArbitrageManagerTexts, FiguresQuantitiesAndWholeNumbers) {
  using namespace pairsmanager;
  const struct {
    double value;
    const char *spread;
  } spreads[] = {{0, "0"}, {1.5, "1.5000"}, {12345.67891, "12,345.6789"}, {-4.95, "-4.9500"}, {-0.00004, "-0.0000"}};
  for (const auto &c : spreads)
    EXPECT_EQ(SpreadFigure(c.value), c.spread) << c.value;
  // Negative quantities stand in parentheses, which leaves the hyphen free to separate two legs:
  // -100 and 200 read "(100)-200".
  EXPECT_EQ(QuantityText(-1200), "(1,200)");
  EXPECT_EQ(QuantityText(0), "0");
  EXPECT_EQ(QuantityText(-100) + "-" + QuantityText(200), "(100)-200");
  EXPECT_EQ(WholeNumberText(0), "0");
  EXPECT_EQ(WholeNumberText(-1200), "(1,200)");
}

TEST_F(ArbitrageManagerTest, WithoutTemplatesTheListIsEmptyAndTheNoteSet) {
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->List().RowCount(), 0);
  EXPECT_NE(surface->GetText(AM::kCurrencyNote).find("totals in EUR, except"), std::string::npos);
  EXPECT_EQ(surface->GetTitle(), "Pairs Manager");
  EXPECT_EQ(w->List().ColumnCount(), AM::kColumnCount);
  // Opened again: the open window is raised, not a second one made.
  WindowContext context(fakes.services);
  // This context offers only two of the three ports, and opening still succeeds because the
  // existing window is used.
  context.Offer<PairsManagerView>(&station).Offer<PairsManagerDialogs>(&station);
  WindowKinds kinds;
  RegisterArbitrageManagerWindow(kinds);
  EXPECT_TRUE(kinds.Open(kArbitrageManagerKind, context, {}).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
}

// Opened before the pairs' start-up step made them: an empty list whose
// buttons do nothing, filled at the first tick after the pairs are there.
TEST_F(ArbitrageManagerTest, TheWindowWaitsForThePairs) {
  AddTemplate("Window0", "A");
  station.hasPairs = false;
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->List().RowCount(), 0);
  EXPECT_NE(surface->GetText(AM::kCurrencyNote).find("totals in EUR"), std::string::npos);
  // With both collections null, each of these buttons has to return quietly, without touching a
  // pair and without a box.
  for (const int button : {AM::kActivate, AM::kPause, AM::kDelete, AM::kPaste, AM::kFilter, AM::kSelectAll})
    surface->Click(button);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  station.hasPairs = true;
  Tick();
  EXPECT_EQ(w->List().RowCount(), 1);
  // Says that the two values are equal: once the pairs are there, the tick also hands them the
  // stored switch, which could not be passed on at opening.
  EXPECT_FALSE(pairs.NoOrdersOnCrossedQuote() != station.options.noOrdersOnCrossedQuote);
}

// The templates are added in reverse, so the row order checked below can come only from their
// keys.
TEST_F(ArbitrageManagerTest, ATemplateWithoutAPairShowsItsIdleDisplayPairLive) {
  AddTemplate("Window1", "B", "AAPL", "ORCL");
  AddTemplate("Window0", "A");
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->List().RowCount(), 2);
  EXPECT_EQ(w->RowKey(0), "Window0") << "the collection's key order";
  // -4.95 >= -5 holds, so the condition is met, yet the row stays "Not Active" with nothing
  // working or executed on either leg ("0-0").
  EXPECT_EQ(Cells(*w, "Window0",
                  {AM::kColDescription, AM::kColActual, AM::kColComp, AM::kColRequired, AM::kColWorking,
                   AM::kColExecuted, AM::kColUnhedged, AM::kColActive, AM::kColCustomer, AM::kColPreload}),
            (std::vector<std::string>{"A", "-4.9500", ">=", "-5.0000", "0-0", "0-0", "N", "Not Active", "ACC1", "0"}));
  // In the money: the green dollar and the light yellow, and nothing sent.
  const plat::CellLook look = w->List().CellLookOf(0, AM::kColDescription);
  EXPECT_EQ(look.image, AM::kImageGreenDollar);
  EXPECT_EQ(look.back, AM::kInTheMoneyBack);
  EXPECT_TRUE(host.sent.empty());
  // The display pair feeds the row's figures but does not count as a pair of the trader's.
  EXPECT_EQ(pairs.CountMine(), 0u);
  // Its legs are watched for the window until it closes.
  FakePairSecurity &ibm = host.AddSecurity("IBM");
  EXPECT_EQ(ibm.Listeners().size(), 1u);

  // Out of the money at the next tick: the grey dollar on white.
  host.AddSecurity("MSFT").bid = 31;
  // The higher bid lowers the spread by 1, from -4.95 to -5.95. Against the required -5 the
  // difference is -5.95 + 5 = -0.95, so the condition no longer holds.
  Tick();
  EXPECT_EQ(Cells(*w, "Window0", {AM::kColActual, AM::kColSpreadDiff}),
            (std::vector<std::string>{"-5.9500", "-0.9500"}));
  EXPECT_EQ(w->List().CellLookOf(w->FindRow("Window0"), 0).image, AM::kImageGreyDollar);
  EXPECT_EQ(w->List().CellLookOf(w->FindRow("Window0"), 0).back, AM::kPlainBack);

  surface->CloseBox();
  EXPECT_TRUE(ibm.Listeners().empty());
}

TEST_F(ArbitrageManagerTest, TheDetailsFollowTheSelectionAndActivateWorksThePair) {
  AddTemplate("Window0", "A");
  ArbTemplate &b = AddTemplate("Window1", "B", "AAPL", "ORCL");
  // A total set in the template itself is what later disables the preload field when this row is
  // in the selection.
  b.m_totalSharesSymbol1 = 300;
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(surface->IsEnabled(AM::kActivate)) << "nothing selected";

  Click(*w, "Window0");
  EXPECT_EQ(surface->GetText(AM::kDetailsGroup), "A - Details (not persisted when qel is restarted)");
  EXPECT_EQ(surface->GetText(AM::kSymbol), "IBM");
  EXPECT_EQ(surface->GetText(AM::kUnits), "shares of");
  EXPECT_EQ(surface->GetText(AM::kPreload), "0");
  EXPECT_TRUE(surface->IsEnabled(AM::kActivate));
  EXPECT_FALSE(surface->IsEnabled(AM::kPause)) << "no pair yet";
  // With the focus already in the preload field, the trader can type an amount and press Enter
  // right after choosing a row.
  EXPECT_EQ(surface->GetFocus(), AM::kPreload);

  // Several rows: a template with its own total takes the preload away.
  Click(*w, "Window1", plat::kMkControl);
  EXPECT_EQ(w->SelectedRows().size(), 2u);
  EXPECT_FALSE(surface->IsEnabled(AM::kPreload));
  // A plain click drops the second row, so the preload can be typed into again.
  Click(*w, "Window0");

  // Enter with a preload of exactly 1 does nothing; above 1 it activates.
  surface->Type(AM::kPreload, "1");
  surface->PressKey(plat::kVkReturn);
  EXPECT_EQ(pairs.CountMine(), 0u);
  EXPECT_FALSE(surface->destroyed()) << "Enter never closes the window";
  // The comma is accepted on input, and the amount counts as 1000.
  surface->Type(AM::kPreload, "1,000");
  surface->PressKey(plat::kVkReturn);
  ASSERT_EQ(pairs.CountMine(), 1u) << ::testing::PrintToString(Boxes());
  Arb *pair = w->Actions().PairOf(templates.Find("Window0"));
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->m_idle, 0);
  EXPECT_EQ(pair->m_started, 1);
  EXPECT_EQ(pair->m_branch, "B12");
  ASSERT_FALSE(pair->m_registrations.empty());
  // The pair knows the window by its handle. Closing the window has to remove this entry again,
  // which the last test checks.
  EXPECT_EQ(pair->m_registrations[0].window, w->GetSafeHwnd());
  // The window is back to nothing selected.
  EXPECT_TRUE(w->SelectedRows().empty());
  EXPECT_EQ(surface->GetText(AM::kPreload), "0");
  EXPECT_FALSE(surface->IsEnabled(AM::kActivate));

  Tick();
  // The cell writes the preload with a comma, while the edit field further down holds the bare
  // "1000".
  EXPECT_EQ(Cells(*w, "Window0", {AM::kColActive, AM::kColArbId, AM::kColPreload}),
            (std::vector<std::string>{"Active", pair->m_arbID, "1,000"}));
  Click(*w, "Window0");
  EXPECT_FALSE(surface->IsEnabled(AM::kActivate)) << "an active pair";
  EXPECT_FALSE(surface->IsEnabled(AM::kPreload));
  EXPECT_EQ(surface->GetText(AM::kPreload), "1000");
  EXPECT_TRUE(surface->IsEnabled(AM::kPause));

  // The row is still selected from the click above, so Pause, Pair P&L and Stop all act on this
  // pair, and the row is expected in bold.
  surface->Click(AM::kPause);
  EXPECT_EQ(pair->m_paused, 1);
  Tick();
  EXPECT_EQ(Cells(*w, "Window0", {AM::kColActive}), std::vector<std::string>{"Paused"});
  // A paused pair's row is in italics, bold as well while it is selected.
  const plat::CellLook pausedLook = w->List().CellLookOf(w->FindRow("Window0"), AM::kColActive);
  EXPECT_TRUE(pausedLook.italic);
  EXPECT_TRUE(pausedLook.bold);
  surface->Click(AM::kPairPL);
  // The detail window is opened by the pair's own key, not by the template's "Window0".
  EXPECT_EQ(station.details, std::vector<std::string>{pair->m_key});
  surface->Click(AM::kStop);
  // The pair stops at once, but its row says so only after the next tick.
  EXPECT_EQ(pair->m_active, 0);
  Tick();
  EXPECT_EQ(Cells(*w, "Window0", {AM::kColActive}), std::vector<std::string>{"Not Active"});
}

// Set Grid Font opens on the grid font with its style and keeps the
// trader's face, size, bold and italic.
TEST_F(ArbitrageManagerTest, TheGridFontKeepsTheStyleTheTraderChose) {
  // Stands in for the font dialog: it notes the font it was opened on, then overwrites it with the
  // prepared answer and reports that a choice was made.
  class GridFonts : public plat::FontService {
  public:
    bool ChooseFont(plat::FontChoice &font, plat::WindowId) override {
      shown.push_back(font);
      font = answer;
      return true;
    }
    plat::FontChoice answer;
    std::vector<plat::FontChoice> shown;
  } fonts;
  // Set before the window opens, so that the dialog has a stored style to start from.
  station.options.gridFontItalic = true;
  AddTemplate("Window0", "A");
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->List().RowCount(), 1);
  EXPECT_FALSE(w->List().CellLookOf(0, AM::kColActive).italic) << "a pair that is not paused is upright";
  fakes.services.SetFonts(&fonts);
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 12, .bold = true, .italic = false};
  w->Dispatch(plat::kWmCommand, AM::kCmdGridFont, 0);
  ASSERT_EQ(fonts.shown.size(), 1u);
  EXPECT_EQ(fonts.shown[0], (plat::FontChoice{.face = "MS Sans Serif", .points = 8, .bold = false, .italic = true}));
  EXPECT_EQ(station.options.gridTypeFace, "Arial");
  // The size is stored in tenths of a point, so 12 points become 120.
  EXPECT_EQ(station.options.gridPointSize, 120);
  EXPECT_TRUE(station.options.gridFontBold);
  EXPECT_FALSE(station.options.gridFontItalic);
  const plat::FontSpec &grid = surface->control(AM::kList).font;
  EXPECT_EQ(grid.face, "Arial");
  EXPECT_TRUE(grid.bold);
  EXPECT_FALSE(grid.italic);
  // The font service is local to this test and is destroyed before the fixture, so the services
  // must not keep pointing at it.
  fakes.services.SetFonts(nullptr);
}

TEST_F(ArbitrageManagerTest, ActiveOnlyKeepsTheRowsOfActivePairs) {
  AddTemplate("Window0", "A");
  AddTemplate("Window1", "B", "AAPL", "ORCL");
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  Click(*w, "Window0");
  surface->Type(AM::kPreload, "1000");
  surface->Click(AM::kActivate);
  ASSERT_EQ(pairs.CountMine(), 1u) << ::testing::PrintToString(Boxes());

  surface->Click(AM::kActiveOnly);
  EXPECT_TRUE(station.options.activeOnly) << "written back";
  // No time has to pass here: running the pending work is enough for the rows to be filtered.
  loop.RunPending();
  ASSERT_EQ(w->List().RowCount(), 1);
  EXPECT_EQ(w->RowKey(0), "Window0");

  // Stops the pair directly and not through the window, so the window can learn of it only at its
  // next tick.
  w->Actions().PairOf(templates.Find("Window0"))->StopArb("test");
  Tick();
  EXPECT_EQ(w->List().RowCount(), 0) << "a stopped pair loses its row at the next tick";
}

TEST_F(ArbitrageManagerTest, TheRequiredSpreadGoesToZeroOnlyThroughTheMenu) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  const int row = w->FindRow("Window0");
  // Only the required spread has an editor; the actual spread is calculated, and its cell offers
  // none.
  EXPECT_EQ(w->List().CellEditorOf(row, AM::kColRequired).valid_chars, "0123456789.-");
  EXPECT_EQ(w->List().CellEditorOf(row, AM::kColActual).kind, plat::ListSource::CellEditor::Kind::kNone);

  w->List().OnCellEditEnd(row, AM::kColRequired, "0", false);
  EXPECT_EQ(fakes.prompt.last().text, "Required spread may not be changed to zero by edit-in-place.  Please "
                                      "right-click to change the required spread to zero.");
  // The refused zero leaves the template at -5. An accepted value has to reach three places,
  // checked next: the template, its display pair and the saved settings.
  EXPECT_EQ(a.m_requiredSpread, -5);
  w->List().OnCellEditEnd(row, AM::kColRequired, "-4.5", false);
  EXPECT_EQ(a.m_requiredSpread, -4.5);
  EXPECT_EQ(w->Actions().FindDisplayArb(&a)->m_requiredSpread, -4.5);
  EXPECT_NE(host.settings.Find(kArbTemplateSection, "Window0")->find("-4.5"), std::string::npos);

  // The menu: its pair verbs greyed without a pair; the spread asked with
  // the template's value.
  station.spread = "0";
  // The pick is queued before the press because the fake menu answers at once, while the press is
  // still being handled.
  fakes.menus.picks = {AM::kCmdRequiredSpread};
  w->List().OnRowPress(row, false, 0);
  ASSERT_EQ(fakes.menus.shown.size(), 1u);
  const std::vector<plat::PopupMenuItem> &menu = fakes.menus.shown[0];
  ASSERT_EQ(menu.size(), 9u);
  EXPECT_EQ(menu[0].label, "Update &Required Spread...");
  EXPECT_TRUE(menu[5].grayed);
  EXPECT_FALSE(menu[0].grayed);
  EXPECT_EQ(station.spreadAsked, std::vector<std::string>{"A -4.50"});
  // The same zero that was refused in the cell is accepted here. The dialog was offered the
  // current value with two decimals, "-4.50".
  EXPECT_EQ(a.m_requiredSpread, 0);
  Tick();
  EXPECT_EQ(Cells(*w, "Window0", {AM::kColRequired}), std::vector<std::string>{"0"});
}

// For an ordinary account the code must equal the host's order key. A self-locating account may
// use another code, but an empty one and the word SELFLOC are refused with different boxes.
TEST_F(ArbitrageManagerTest, AShortLocateCodeIsAppliedOnlyWhenItMatches) {
  ArbTemplate &a = AddTemplate("Window0", "A");
  a.m_item2.m_side = '5'; // MSFT sold short
  // The short leg gets an account of its own, so it is that leg's account, ACC2, that decides
  // whether the self-locate rule applies.
  a.m_customer2 = "ACC2";
  host.orderKey = "K7Q2";
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  w->SelectRows({w->FindRow("Window0")});
  const struct {
    const char *what;
    bool selfLocating;
    const char *code;
    const char *box; // empty: applied
  } cases[] = {
      {"today's code", false, "K7Q2", ""},
      {"another code", false, "ZZZZ", "Short locate code not applied.  Code does not match."},
      {"no code", true, "", "Short locate code not applied.  Code does not match."},
      {"the self-locate word", true, "SELFLOC", "Illegal short locate code."},
      {"any code of a self-locating account", true, "WXYZ", ""},
  };
  for (const auto &c : cases) {
    fakes.prompt.Clear();
    // Each case starts from a known old code and an empty list of prompts, so a refusal shows as
    // "OLD" left in place and boxes do not carry over.
    a.m_locateCode = "OLD";
    station.selfLocating = c.selfLocating ? "ACC2" : "";
    station.locate = PairLocateAnswer{.code = c.code, .branch = "B12"};
    w->OnUpdateShortLocateCode();
    if (*c.box == 0) {
      EXPECT_TRUE(Boxes().empty()) << c.what;
      EXPECT_EQ(a.m_locateCode, c.code) << c.what;
      // An accepted code must reach the display pair as well as the template.
      EXPECT_EQ(w->Actions().FindDisplayArb(&a)->m_locateCode, c.code) << c.what;
    } else {
      EXPECT_EQ(Boxes(), std::vector<std::string>{c.box}) << c.what;
      EXPECT_EQ(a.m_locateCode, "OLD") << c.what;
    }
  }
}

TEST_F(ArbitrageManagerTest, FilterCopyPasteDeleteAndTheSwitches) {
  AddTemplate("Window0", "A");
  AddTemplate("Window1", "B", "AAPL", "ORCL");
  AM *w = Open();
  ASSERT_NE(w, nullptr);
  Click(*w, "Window1");
  surface->Click(AM::kFilter);
  EXPECT_EQ(fakes.prompt.last().text, "No active arbs to filter by.");
  surface->Type(AM::kPreload, "1000");
  surface->Click(AM::kActivate);
  ASSERT_EQ(pairs.CountMine(), 1u) << ::testing::PrintToString(Boxes());
  Arb *pair = w->Actions().PairOf(templates.Find("Window1"));
  // Activating cleared the selection, so both rows are chosen afresh.
  Click(*w, "Window0");
  Click(*w, "Window1", plat::kMkControl);
  surface->Click(AM::kFilter);
  surface->Click(AM::kClearFilter);
  // Two rows are selected, but only Window1 has an active pair, so a single id is passed. The
  // station and the trader's name share the second part, separated by a comma.
  EXPECT_EQ(station.filters, (std::vector<std::string>{pair->m_arbID + "|STA1,JDOE|B12", "cleared"}));

  // Copy and Paste: the copy's row, its description marked, and the
  // template window on it with its display pair.
  Click(*w, "Window0");
  surface->Click(AM::kCopy);
  surface->Click(AM::kPaste);
  // Window0 and Window1 are taken, so the copy gets the next key, and New after it gets Window3.
  ASSERT_NE(templates.Find("Window2"), nullptr);
  EXPECT_EQ(templates.Find("Window2")->m_description, "A*");
  EXPECT_EQ(Cells(*w, "Window2", {AM::kColDescription}), std::vector<std::string>{"A*"});
  EXPECT_EQ(station.templateWindows, std::vector<std::string>{"Window2 display"});
  surface->Click(AM::kNew);
  EXPECT_EQ(station.templateWindows.back(), "Window3 new");

  // Delete, confirmed: the template and its row go.
  Click(*w, "Window2");
  // The answer is queued before the click because the prompt is answered while Delete is still
  // running.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->Click(AM::kDelete);
  EXPECT_EQ(templates.Find("Window2"), nullptr);
  // Deleting removes the row at once, without waiting for a tick.
  EXPECT_EQ(w->FindRow("Window2"), -1);

  // The switches are written and passed on.
  surface->Click(AM::kNoCrossed);
  // This switch starts out on, so one click turns it off, both in the stored options and in the
  // pairs.
  EXPECT_FALSE(station.options.noOrdersOnCrossedQuote);
  EXPECT_FALSE(pairs.NoOrdersOnCrossedQuote());
  surface->Click(AM::kPin);
  EXPECT_TRUE(surface->top_most());
  EXPECT_TRUE(station.options.alwaysOnTop);

  // Closing lets go of the pair.
  const plat::WindowId id = w->GetSafeHwnd();
  // The handle is read before closing because the window object must not be used afterwards. The
  // pair belongs to the collection and lives on, so its registrations can still be checked.
  surface->CloseBox();
  for (const ArbRegistration &registration : pair->m_registrations)
    EXPECT_NE(registration.window, id);
}

} // namespace
} // namespace qel
