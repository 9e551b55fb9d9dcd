/*
 * Exercises the Stock PNC settings page on two levels. The rule, load, apply and news-list checks
 * call StockPncPageModel and NewsProviderList directly, with a temporary station standing behind
 * the settings; the window checks open CPagePointNClick on a fake surface, then type, choose and
 * click by control id. Results are read back from three places: the stored settings keys, the
 * controls and prompts, and the call log of the fake station. That log keeps call order, so a test
 * can check the sequence in which an apply tells the station about its changes.
 */
#include "app/ui/windows/StockPncPage.h"

#include <gtest/gtest.h>

#include "app/foundation/ProgramUtil.h"
#include "app/ui/windows/NewsProviderDialog.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Stands in for the station behind the page. The setters append a short word to one shared log,
// while the overrides are also kept, so a page opened later would load what the last apply handed
// over.
class StockPncFakeStation final : public StockPncPageView {
public:
  std::vector<std::string> RouteNames() override { return routes; }
  std::vector<std::pair<std::string, std::string>> InitialQuantityOverrides() override { return overrides; }
  // Logs the bare word without the rows; a test that cares about the contents reads the overrides
  // field instead.
  void SetInitialQuantityOverrides(const std::vector<std::pair<std::string, std::string>> &given) override {
    overrides = given;
    calls.push_back("overrides");
  }
  void SetOtcDefaultRoute(const std::string &route) override { calls.push_back("otc " + route); }
  void SetOtcImprovementRoute(const std::string &route) override { calls.push_back("improve " + route); }
  void ReloadColorScheme() override { calls.push_back("scheme"); }
  // The flag is folded into the log word: "reload+" means always on top, "reload-" means not.
  void ReloadStockPointNClicks(bool alwaysOnTop) override { calls.push_back(alwaysOnTop ? "reload+" : "reload-"); }
  void ShowUserOrderColours(plat::WindowId) override { calls.push_back("colours"); }

  // Holds what the route filter has to drop (an empty name, a "Ping-" and a "Spray-" route) and is
  // deliberately out of name order. The quick-route box therefore shows ARCA, BATS, EDGX, INET,
  // NSDQ. RUZA is missing here although it is among the default quick destinations.
  std::vector<std::string> routes = {"ARCA", "Ping-FAST", "", "INET", "Spray-WIDE", "BATS", "NSDQ", "EDGX"};
  std::vector<std::pair<std::string, std::string>> overrides = {{"IBM", "200"}};
  std::vector<std::string> calls;
};

// Members are built in declaration order and the order matters: the loop takes its clock from the
// environment, the prompt scope takes the prompt from the fakes, and the context takes both the
// fakes and the station. Move one above what it uses and it would be built on an object that does
// not exist yet.
class StockPncPageTest : public ::testing::Test {
protected:
  StockPncPageTest() { fakes.services.SetLoop(&loop); }
  // Points page and surface at the newly opened window, so pointers saved from an earlier opening
  // go stale on a second call. A failed ASSERT here leaves this helper but not the test that
  // called it.
  void Open() {
    page = MakeSettingsPage<CPagePointNClick>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(CPagePointNClick::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  std::vector<std::string> Items(int id) const { return ListBoxItems(*surface, id); }
  // Gives -1 for a text that is not listed, the same value the tests use to clear a list's
  // selection.
  int IndexOf(int id, const std::string &text) const {
    const std::vector<std::string> items = Items(id);
    const auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
  }
  // The news dialog answers with the address (and the name when it is
  // asked for one), then OK.
  void AnswerNewsDialog(const std::string &name, const std::string &address) {
    // Must be queued before the click that opens the dialog. The strings are captured by value
    // because the script runs after this function has returned. When the name edit is disabled the
    // name argument goes unused, so callers expecting that pass "".
    fakes.dialogs.QueueScript([name, address](plat::FakeSurface &s, plat::CDialogModel &) {
      if (s.IsEnabled(CEditNewsProviderDlg::kName))
        s.Type(CEditNewsProviderDlg::kName, name);
      s.Type(CEditNewsProviderDlg::kAddress, address);
      s.Click(plat::kIdOk);
    });
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  StockPncFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<StockPncPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  CPagePointNClick *page = nullptr;
};

TEST(StockPncPageRules, ListTextsFormatsRoutesAndQuantities) {
  EXPECT_EQ(StockPncPageModel::ListEntries("500|1000|25"), (std::vector<std::string>{"500", "1000"}));
  // Three bars make three entries, so empty pieces at the front and between bars are kept.
  EXPECT_EQ(StockPncPageModel::ListEntries("|A||"), (std::vector<std::string>{"", "A", ""}));
  EXPECT_EQ(StockPncPageModel::ListEntries(std::string(40, 'R') + "|", 31),
            (std::vector<std::string>{std::string(31, 'R')}));
  EXPECT_EQ(StockPncPageModel::ListText({"ARCA", "INET"}), "ARCA|INET|");
  EXPECT_EQ(StockPncPageModel::ListText({}), "");

  // The "0101" row shows that the stored text is really read, since its result differs from the
  // "1100" fallback that the last three rows get for their wrong length.
  const std::pair<const char *, std::array<bool, 4>> formats[] = {{"1100", {true, true, false, false}},
                                                                  {"0101", {false, true, false, true}},
                                                                  {"10", {true, true, false, false}},
                                                                  {"", {true, true, false, false}},
                                                                  {"11111", {true, true, false, false}}};
  for (const auto &[stored, boxes] : formats)
    EXPECT_EQ(StockPncPageModel::DefaultFormat(stored), boxes) << stored;
  EXPECT_EQ(StockPncPageModel::DefaultFormatText({false, true, true, false}), "0110");

  // The prefix test respects case: "Ping-X" is dropped and "ping-z" stays.
  EXPECT_EQ(StockPncPageModel::OfferedRoutes({"ARCA", "Ping-X", "", "Spray-Y", "ping-z"}),
            (std::vector<std::string>{"ARCA", "ping-z"}));

  // Empty text counts as 0, while surrounding blanks and the thousands comma are ignored. A
  // negative number and a text without a number both give none here, yet Apply treats the two
  // differently for the OTC max show.
  const std::pair<const char *, std::optional<std::string>> quantities[] = {
      {"", "0"},        {" 500 ", "500"},     {"500.50", "500.5"},  {"1,000", "1000"},
      {"0.25", "0.25"}, {"-5", std::nullopt}, {"abc", std::nullopt}};
  for (const auto &[typed, text] : quantities)
    EXPECT_EQ(StockPncPageModel::QuantityText(typed), text) << typed;
}

TEST_F(StockPncPageTest, NewsProvidersStartFromTheBuiltInsAndApplyRewritesTheWholeSection) {
  NewsProviderList news;
  news.Load();
  EXPECT_EQ(news.Chosen(), "Yahoo");
  EXPECT_EQ(news.Names(), (std::vector<std::string>{"CNN", "Google", "NewsEdge", "Yahoo"}));
  // Five keys: "Provider" and one address key for each of the four built-ins.
  EXPECT_EQ(news.Write("Yahoo").size(), 5u);
  std::map<std::string, std::string> section;
  ReadIniSection("News", section);
  EXPECT_EQ(section.size(), 5u);
  EXPECT_EQ(section["Provider"], "Yahoo");
  EXPECT_EQ(section["NewsEdgeURL"], "NewsEdgeClient");

  dov::WriteIniString("News", "ReutersURL", "https://reuters.example/q?s=##SYMB##");
  // The key suffix is matched with case, so "OtherUrl" does not become a provider, whereas
  // "ReutersURL" does. Like "Junk", it is ignored on load and disappears when the section is
  // emptied for the next write.
  dov::WriteIniString("News", "OtherUrl", "https://other.example/##SYMB##");
  dov::WriteIniString("News", "YahooURL", "https://mine.example/y?s=##SYMB##");
  dov::WriteIniString("News", "Provider", "Reuters");
  dov::WriteIniString("News", "Junk", "kept until the next apply");
  news.Load();
  EXPECT_EQ(news.Chosen(), "Reuters");
  EXPECT_EQ(news.Table().at("Yahoo"), "https://mine.example/y?s=##SYMB##");
  EXPECT_EQ(news.Names(), (std::vector<std::string>{"CNN", "Google", "NewsEdge", "Reuters", "Yahoo"}));
  EXPECT_TRUE(NewsProviderList::IsBuiltIn("yahoo"));
  EXPECT_FALSE(NewsProviderList::IsBuiltIn("Reuters"));
  // An entry with an empty template is written empty and not listed.
  news.Set("Blank", "");
  EXPECT_EQ(news.Names().size(), 5u);
  news.Write("CNN");
  // Emptied so that the checks below rest on the second read alone.
  section.clear();
  ReadIniSection("News", section);
  EXPECT_EQ(section.count("Junk"), 0u);
  EXPECT_EQ(section.count("OtherUrl"), 0u);
  EXPECT_EQ(section["BlankURL"], "");
  EXPECT_EQ(section["Provider"], "CNN");
}

TEST_F(StockPncPageTest, LoadShowsDefaultsAndWritesTheTimeAndSalesColumnsBackAtOnce) {
  // A stored scheme that is not on the list falls back to "Pastel", the first of ColorSchemes(),
  // and not to the "Single" that a fresh StockPncFields holds.
  dov::WriteIniString("PointNClick", "ColorScheme", "Classic");
  dov::WriteIniString("PointNClick", "1Click", "0");
  // Stored as on, but it loads as off because one-click itself is off; the default has no meaning
  // without its switch.
  dov::WriteIniString("PointNClick", "1ClickDefault", "1");
  // Outside the range 0 to 2, so it loads as 0.
  dov::WriteIniString("PointNClick", "UseDisplayedQty", "7");
  // A stored route is matched by its beginning and without case: "ed" finds EDGX. "NONE" begins no
  // offered route and leaves the improvement queue empty.
  dov::WriteIniString("PointNClick", "DefaultOTCQueName", "ed");
  dov::WriteIniString("PointNClick", "QueNameForOTCMarketImprovement", "NONE");
  const StockPncFields f = StockPncPageModel::Load(station);
  EXPECT_EQ(f.colorScheme, "Pastel");
  EXPECT_FALSE(f.oneClickDefault);
  EXPECT_EQ(f.useDisplayedQuantity, 0);
  EXPECT_EQ(f.initialQuantity, "500");
  EXPECT_EQ(f.incrementQuantity, "0");
  EXPECT_EQ(f.otcMaxShow, "100");
  EXPECT_EQ(f.depthOfMarket, "10");
  EXPECT_EQ(f.hitBidMaxQuantity, "5000");
  EXPECT_EQ(f.otcDefaultQueue, "EDGX");
  EXPECT_EQ(f.otcImprovementQueue, "");
  EXPECT_EQ(f.customQuantities, (std::vector<std::string>{"500", "1000", "2500"}));
  // Quick destinations are not checked against the station's routes: RUZA is kept although the
  // station does not offer it.
  EXPECT_EQ(f.quickDestinations, (std::vector<std::string>{"ARCA", "BATS", "INET", "RUZA"}));
  EXPECT_EQ(f.overrides, station.overrides);
  // None of these keys was set above, so a "1" read with an empty fallback proves that Load itself
  // wrote them.
  for (const char *key : {"TNSShowLastPrice", "TNSShowLastMktCntr", "TNSShowLastSize", "TNSShowLastTime"})
    EXPECT_EQ(dov::GetIniString("PointNClick", key, ""), "1") << key;
}

TEST_F(StockPncPageTest, ApplyStoresInOrderAndRefusesANegativeOtcMaxShowAfterTheQuantities) {
  StockPncFields f = StockPncPageModel::Load(station);
  NewsProviderList news;
  news.Load();
  struct Case {
    const char *otc;
    bool refused;
    const char *stored;
  };
  // Of these, a negative number is refused and leaves the old "100" in place. "abc" is stored as
  // typed, a blank is trimmed to empty, and 0 is accepted as the lower bound.
  const Case cases[] = {{"-5", true, "100"}, {"abc", false, "abc"}, {" ", false, ""}, {"0", false, "0"}};
  for (const Case &c : cases) {
    dov::WriteIniString("PointNClick", "OtcMaxShowQuantity", "100");
    f.otcMaxShow = c.otc;
    // The two quantities are normalised in opposite directions: an increment of "0" is stored as
    // empty, and an empty initial quantity is stored as "0".
    f.incrementQuantity = "0";
    f.initialQuantity = "";
    const StockPncPageModel::ApplyResult result = StockPncPageModel::Apply(f, news, "Yahoo", station);
    EXPECT_EQ(result.refusal.has_value(), c.refused) << c.otc;
    EXPECT_EQ(dov::GetIniString("PointNClick", "OtcMaxShowQuantity", "?"), c.stored) << c.otc;
    EXPECT_EQ(dov::GetIniString("PointNClick", "InitialQuantity", "?"), "0");
    EXPECT_EQ(dov::GetIniString("PointNClick", "IncrementQuantityOverride", "?"), "");
    if (c.refused) {
      EXPECT_EQ(result.refusal->text, "Please enter a Otc Maxshow Quantity greater than or equal to 0.");
      EXPECT_EQ(result.refusal->focus, CPagePointNClick::kOtcMaxShow);
      // A refusal stops the apply partway without undoing it. The keys before the OTC max show,
      // the increment last, are already written and stay written.
      EXPECT_EQ(result.keysWritten.back(), "PointNClick/IncrementQuantityOverride");
    }
  }

  // The accepted cases in the loop above also logged their station calls, so the log starts afresh
  // for the exact comparison below.
  station.calls.clear();
  f.otcMaxShow = "200";
  f.alwaysOnTop = true;
  f.oneClick = false;
  f.oneClickDefault = true;
  f.otcImprovementQueue = "";
  f.overrides = {{"MSFT", "1000"}, {"IBM", "200"}};
  const StockPncPageModel::ApplyResult result = StockPncPageModel::Apply(f, news, "Google", station);
  ASSERT_FALSE(result.refusal);
  // INET is what Load chose, as this test sets no default queue. The empty improvement queue
  // produces no "improve" call at all.
  EXPECT_EQ(station.calls, (std::vector<std::string>{"scheme", "otc INET", "overrides", "reload+"}));
  EXPECT_EQ(dov::GetIniString("PointNClick", "1ClickDefault", ""), "0");
  // Rows are stored as symbol, comma, quantity, bar, in the order given and not sorted.
  EXPECT_EQ(dov::GetIniString("Input", "DefaultInitQtyOverrides", ""), "MSFT,1000|IBM,200|");
  EXPECT_EQ(dov::GetIniString("PointNClick", "CustomQuantity", ""), "500|1000|2500|");
  EXPECT_EQ(dov::GetIniString("News", "Provider", ""), "Google");
  EXPECT_EQ(result.keysWritten.front(), "PointNClick/AlwaysOnTop");
  EXPECT_EQ(result.keysWritten.back(), "News/YahooURL");
}

TEST_F(StockPncPageTest, ListButtonsKeepTheirLimitsAndTheOneClickDefaultFollowsItsSwitch) {
  Open();
  EXPECT_EQ(Items(CPagePointNClick::kQuickRoute), (std::vector<std::string>{"ARCA", "BATS", "EDGX", "INET", "NSDQ"}));
  // The list starts with the four default destinations, so EDGX fills it to its limit of five and
  // NSDQ is then turned away with a prompt.
  surface->Choose(CPagePointNClick::kQuickRoute, IndexOf(CPagePointNClick::kQuickRoute, "EDGX"));
  surface->Click(CPagePointNClick::kQuickAdd);
  EXPECT_EQ(surface->GetCount(CPagePointNClick::kQuickList), 5);
  surface->Choose(CPagePointNClick::kQuickRoute, IndexOf(CPagePointNClick::kQuickRoute, "NSDQ"));
  surface->Click(CPagePointNClick::kQuickAdd);
  EXPECT_EQ(fakes.prompt.last().text, "Maximum number of Destinations in Quick List.  Please delete an existing entry "
                                      "before selecting 'Add'.");
  EXPECT_EQ(surface->GetCount(CPagePointNClick::kQuickList), 5);

  // The three default quantities already fill this list, so the limit prompt comes before anything
  // is typed.
  surface->Click(CPagePointNClick::kCustomAdd);
  EXPECT_EQ(fakes.prompt.last().text,
            "Maximum number of Custom Quantities in List.  Please delete an existing entry before selecting 'Add'.");
  surface->Choose(CPagePointNClick::kCustomList, 0);
  surface->Click(CPagePointNClick::kCustomDelete);
  // Becomes "1000", which is already listed, so nothing is added and the count stays at two. That
  // leaves room for the "0" that follows, which goes to the end because this list keeps the order
  // of entry.
  surface->Type(CPagePointNClick::kCustomEntry, "1,000");
  surface->Click(CPagePointNClick::kCustomAdd);
  EXPECT_EQ(Items(CPagePointNClick::kCustomList), (std::vector<std::string>{"1000", "2500"}));
  surface->Type(CPagePointNClick::kCustomEntry, "0");
  surface->Click(CPagePointNClick::kCustomAdd);
  EXPECT_EQ(Items(CPagePointNClick::kCustomList), (std::vector<std::string>{"1000", "2500", "0"}));

  EXPECT_TRUE(surface->IsEnabled(CPagePointNClick::kOneClickDefault));
  surface->Click(CPagePointNClick::kOneClickDefault);
  surface->Click(CPagePointNClick::kOneClick);
  EXPECT_FALSE(surface->IsEnabled(CPagePointNClick::kOneClickDefault));
  EXPECT_EQ(surface->GetCheck(CPagePointNClick::kOneClickDefault), plat::kBstUnchecked);

  // Overrides: a listed symbol is not added twice; a separator is refused.
  surface->Type(CPagePointNClick::kOverrideSymbol, "ibm");
  surface->Type(CPagePointNClick::kOverrideQuantity, "300");
  surface->Click(CPagePointNClick::kOverrideAdd);
  EXPECT_EQ(page->Overrides().size(), 1u);
  // Either separator inside an entry would split the stored "symbol,quantity|" text in the wrong
  // place.
  surface->Type(CPagePointNClick::kOverrideSymbol, "A|B");
  surface->Click(CPagePointNClick::kOverrideAdd);
  EXPECT_EQ(fakes.prompt.last().text, "An entry may not hold ',' or '|'.");
  // The quantity is not typed again. The two adds that failed left 300 in its edit, and a
  // successful add is what resets it to 0.
  surface->Type(CPagePointNClick::kOverrideSymbol, "MSFT");
  surface->Click(CPagePointNClick::kOverrideAdd);
  EXPECT_EQ(page->Overrides().back(), (SymbolOverride{"MSFT", "300"}));
  EXPECT_EQ(surface->GetText(CPagePointNClick::kOverrideQuantity), "0");
  // Answers the confirmation for deleting every row, so both rows survive. No row is selected
  // afterwards, which is why the single delete prompts.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  surface->Click(CPagePointNClick::kOverrideDeleteAll);
  EXPECT_EQ(page->Overrides().size(), 2u);
  surface->Click(CPagePointNClick::kOverrideDelete);
  EXPECT_EQ(fakes.prompt.last().text, "Please select an override entry from the list before selecting 'Delete'");

  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  // EDGX sits between BATS and INET although it was added last: the quick list is kept in name
  // order, unlike the custom quantities.
  EXPECT_EQ(dov::GetIniString("PointNClick", "QuickDestList", ""), "ARCA|BATS|EDGX|INET|RUZA|");
  EXPECT_EQ(dov::GetIniString("PointNClick", "CustomQuantity", ""), "1000|2500|0|");
  EXPECT_EQ(dov::GetIniString("PointNClick", "1ClickDefault", ""), "0");
  EXPECT_EQ(station.overrides, (std::vector<std::pair<std::string, std::string>>{{"IBM", "200"}, {"MSFT", "300"}}));
}

TEST_F(StockPncPageTest, TheNewsListAddsModifiesAndDeletesThroughTheProviderDialog) {
  // The stored provider is found by its beginning and without case, so "goo" selects Google. That
  // is a built-in, hence Delete is disabled while Modify is not.
  dov::WriteIniString("News", "Provider", "goo");
  Open();
  EXPECT_EQ(Items(CPagePointNClick::kNewsList), (std::vector<std::string>{"CNN", "Google", "NewsEdge", "Yahoo"}));
  EXPECT_EQ(ListBoxChoice(*surface, CPagePointNClick::kNewsList), "Google");
  EXPECT_FALSE(surface->IsEnabled(CPagePointNClick::kNewsDelete));
  EXPECT_TRUE(surface->IsEnabled(CPagePointNClick::kNewsModify));

  // Added, not selected; a second add of the name replaces its template.
  surface->Type(CPagePointNClick::kNewsName, "Reuters");
  AnswerNewsDialog("", "https://reuters.example/q?s=##SYMB##");
  surface->Click(CPagePointNClick::kNewsAdd);
  EXPECT_EQ(surface->GetText(CPagePointNClick::kNewsName), "");
  EXPECT_EQ(ListBoxChoice(*surface, CPagePointNClick::kNewsList), "Google");
  // The first add cleared the page's name edit, so this time the dialog asks for the name and the
  // script supplies it.
  AnswerNewsDialog("Reuters", "https://reuters.example/v2?s=##SYMB##");
  surface->Click(CPagePointNClick::kNewsAdd);
  EXPECT_EQ(Items(CPagePointNClick::kNewsList).size(), 5u);
  EXPECT_EQ(page->News().Table().at("Reuters"), "https://reuters.example/v2?s=##SYMB##");
  // Adding or replacing a provider does not mark the page as modified.
  EXPECT_FALSE(page->IsModified());

  // A built-in modified to an empty template leaves the list; the next
  // entry is selected.
  surface->Choose(CPagePointNClick::kNewsList, IndexOf(CPagePointNClick::kNewsList, "NewsEdge"));
  AnswerNewsDialog("", "");
  surface->Click(CPagePointNClick::kNewsModify);
  EXPECT_EQ(Items(CPagePointNClick::kNewsList), (std::vector<std::string>{"CNN", "Google", "Reuters", "Yahoo"}));
  // NewsEdge stood at index 2, and Reuters moves up into that place. Deleting Reuters does the
  // same for Yahoo, which is then the selected provider that OK stores.
  EXPECT_EQ(ListBoxChoice(*surface, CPagePointNClick::kNewsList), "Reuters");
  EXPECT_TRUE(surface->IsEnabled(CPagePointNClick::kNewsDelete));
  surface->Click(CPagePointNClick::kNewsDelete);
  EXPECT_EQ(ListBoxChoice(*surface, CPagePointNClick::kNewsList), "Yahoo");

  surface->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("News", "Provider", ""), "Yahoo");
  EXPECT_EQ(dov::GetIniString("News", "ReutersURL", "?"), "?");
  // The "?" fallback shows that the key is absent, not merely empty. Modifying to an empty
  // template thus removes the entry from the table, unlike Set with an empty template, which still
  // writes an empty key.
  EXPECT_EQ(dov::GetIniString("News", "NewsEdgeURL", "?"), "?");

  // Reopened, the built-in is back with its template.
  Open();
  EXPECT_EQ(IndexOf(CPagePointNClick::kNewsList, "NewsEdge"), 2);
  // Applying with no provider selected still leaves "Yahoo" stored.
  surface->SetCurSel(CPagePointNClick::kNewsList, -1);
  surface->Click(plat::kIdOk);
  EXPECT_EQ(dov::GetIniString("News", "Provider", ""), "Yahoo");
}

TEST_F(StockPncPageTest, TheGridFontIsStoredAtOnceAndARefusedApplyKeepsThePageOpen) {
  class StockPncFonts final : public plat::FontService {
  public:
    bool ChooseFont(plat::FontChoice &font, plat::WindowId) override {
      // Keeps the font the page passed in, then answers with a different one, so the test can
      // check both directions.
      opened = font;
      font = {.face = "Tahoma", .points = 9};
      return true;
    }
    plat::FontChoice opened;
  } fonts;
  fakes.services.SetFonts(&fonts);
  Open();
  surface->Click(CPagePointNClick::kGridFont);
  EXPECT_EQ(fonts.opened, (plat::FontChoice{.face = "MS Sans Serif", .points = 8}));
  EXPECT_EQ(dov::GetIniString("PointNClick", "GridTypeFace", ""), "Tahoma");
  // The size is stored in tenths of a point: 9 points become "90".
  EXPECT_EQ(dov::GetIniString("PointNClick", "GridPointSize", ""), "90");
  EXPECT_TRUE(page->IsModified());
  // Cancel does not take the font back, because it was stored when the font dialog closed and not
  // on apply.
  surface->Click(plat::kIdCancel);
  EXPECT_EQ(dov::GetIniString("PointNClick", "GridTypeFace", ""), "Tahoma");

  Open();
  surface->Type(CPagePointNClick::kOtcMaxShow, "-1");
  surface->Click(plat::kIdOk);
  EXPECT_FALSE(surface->destroyed());
  EXPECT_EQ(surface->GetFocus(), CPagePointNClick::kOtcMaxShow);
  // The depth is checked after the OTC max show has been stored, so this refusal still leaves the
  // new "50" in the settings.
  surface->Type(CPagePointNClick::kDepthOfMarket, "x1");
  surface->Type(CPagePointNClick::kOtcMaxShow, "50");
  surface->Click(plat::kIdOk);
  EXPECT_EQ(fakes.prompt.last().text, "\"Depth of Market :\" must be a number of 0 or more.");
  EXPECT_EQ(dov::GetIniString("PointNClick", "OtcMaxShowQuantity", ""), "50");
  // The page is still open after the second refusal, so its colour button works and the request
  // reaches the station.
  surface->Click(CPagePointNClick::kColors);
  EXPECT_EQ(station.calls.back(), "colours");
}

} // namespace
} // namespace qel
