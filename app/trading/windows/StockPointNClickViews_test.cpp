// What a stock point-and-click window shows beside its book and how the
// trader chooses it, on a fake surface: the caption, position line and
// position panel from the station, the menus, the books and the "N" box,
// the NYSE book's hours, and the panes' widths.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/MessageBoxes.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/StockPointNClickDisplay.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The book and the station: one record a symbol; positions by account.
class StockPointNClickViewsStation final : public StockPointNClickView,
                                           public StockPointNClickDisplayView,
                                           public StockPointNClickLinksView {
public:
  // The captions map doubles as the list of symbols with a record: one found there gets an empty
  // book, any other gets false.
  bool ReadBook(const std::string &symbol, const std::string &, StockPncBookInput &input) override {
    if (!captions.count(symbol))
      return false;
    input = {};
    return true;
  }
  // MSFT is the one NASDAQ symbol here, so a test picks the NASDAQ branch by its symbol.
  bool IsNasdaqSymbol(const std::string &symbol) override { return symbol == "MSFT"; }
  std::string QuoteLine(const std::string &) override { return {}; }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  // No service means the pane can be switched on and off without a history request.
  StockPncTnsService *TimeAndSales() override { return nullptr; }
  uint32_t NewYorkTimeOfDay() override { return 110000; }
  StockPncBookColours BookColours() override { return {}; }
  std::string DefaultAccount(const std::string &) override { return "ACCT1"; }
  bool HasFirstRouterMessage() override { return false; }

  // Fills in the name and the tag and leaves the symbol, key and link fields as the window set
  // them, so the "Linked ID" part of a caption comes from the window itself.
  bool ReadCaption(const std::string &symbol, StockPncCaptionFacts &facts) override {
    const auto found = captions.find(symbol);
    if (found == captions.end())
      return false;
    facts.name = found->second;
    facts.tierTag = std::string("[Q]");
    return true;
  }
  bool ReadPosition(const std::string &account, const std::string &symbol, StockPncPosition &position) override {
    // Positions are keyed by account, a blank and symbol, as in "ACCT1 IBM"; a test must write the
    // key in that form.
    const auto found = positions.find(account + " " + symbol);
    if (found == positions.end())
      return false;
    position = found->second;
    return true;
  }
  bool IsDuringMarketHours() override { return marketOpen; }
  bool IsAmexListed(const std::string &symbol) override { return amex.count(symbol) != 0; }
  void OpenLinkedChart(const std::string &key, const std::string &symbol) override {
    linkCalls.push_back("chart " + key + " " + symbol);
  }
  void OpenLinkedTimeAndSales(const std::string &key, const std::string &symbol) override {
    linkCalls.push_back("tns " + key + " " + symbol);
  }
  // Branch and master are added only when they are not empty, so a plain ticket call reads "ticket
  // Window0 MSFT ACCT1".
  void ShowLinkedTicket(const std::string &key, const std::string &symbol, const std::string &account,
                        const std::string &branch, const std::string &masterKey) override {
    linkCalls.push_back("ticket " + key + " " + symbol + " " + account + (branch.empty() ? "" : " " + branch) +
                        (masterKey.empty() ? "" : " master " + masterKey));
  }
  bool OpenLinkedOptionWindow(const std::string &key, const std::string &symbol) override {
    linkCalls.push_back("option " + key + " " + symbol);
    return true;
  }
  // Names the links in a fixed order, whatever order they were opened in. With a ticket link the
  // word "master" is written even if the key is empty, which leaves a blank at the end of the
  // text.
  void FollowSymbol(const std::string &key, const StockPncLinks &links, const std::string &symbol,
                    const std::string &account, const std::string &branch, const std::string &masterKey) override {
    linkCalls.push_back("follow " + key + " " + symbol + (links.chart ? " chart" : "") +
                        (links.timeAndSales ? " tns" : "") + (links.option ? " option" : "") +
                        (links.ticket ? " ticket " + account + " " + branch + " master " + masterKey : ""));
  }

  // The starting records: one listed, one NASDAQ and one dashed symbol. AAPL is left out, and the
  // test for a symbol without a record depends on that.
  std::map<std::string, std::string> captions{{"IBM", "IBM CORP"}, {"MSFT", "MICROSOFT"}, {"VOD-L", "VODAFONE"}};
  std::map<std::string, StockPncPosition> positions;
  bool marketOpen = true;
  std::set<std::string> amex;
  void OpenPriceAlertsManager() override { linkCalls.push_back("alerts"); }
  void EditPriceAlert(const std::string &symbol) override { linkCalls.push_back("alert " + symbol); }
  bool HasPriceAlert(const std::string &symbol) override { return alerts.count(symbol) != 0; }
  void DeletePriceAlerts(const std::string &symbol) override { alerts.erase(symbol); }
  void CopyToOrderOnTheStreet(const std::string &symbol) override { linkCalls.push_back("street " + symbol); }
  void OpenStockLocate(const std::string &symbol) override { linkCalls.push_back("locate " + symbol); }
  std::string NasdaqRoutingHelp() override { return "routing help"; }
  // The text is recorded before the answer is given, so a refused send counts in newsTexts as
  // well.
  bool SendToNewsClient(const std::string &text) override {
    newsTexts.push_back(text);
    return newsClient;
  }

  // One log for the calls to linked windows, in the order they came, so a test can check order and
  // absence. Deleting alerts is not logged; it shows in the alerts set.
  std::vector<std::string> linkCalls;
  std::set<std::string> alerts;
  std::vector<std::string> newsTexts;
  // False stands for a client that is not running, and is the answer unless a test changes it.
  bool newsClient = false;
};

class StockPointNClickViewsTest : public ::testing::Test {
protected:
  // The settings are written before a window is opened. Toronto, Mexico and Pink Sheet are not
  // among the books switched on, and the tests of unavailable books use that.
  StockPointNClickViewsTest() {
    fakes.services.SetLoop(&loop);
    for (const char *key : {"NYSEOpenBook", "ArcaBook", "NsdqBook", "BatsUsBook", "IEXTops"})
      dov::WriteIniString("PointNClick", key, "1");
    dov::WriteIniString("Rir", "ShowPointNClick", "1");
    // One station object serves as book, display and links view, so a change to its maps is seen
    // through all three.
    set.SetDisplayView(&station);
    set.SetLinksView(&station);
    context.Offer<StockPointNClickView>(&station).Offer<CStockPointNClickVector>(&set);
    RegisterStockPointNClickWindow(kinds);
  }
  // The windows are closed in the destructor's body, while the station, the fake services and the
  // context still exist; closing may call back into them.
  ~StockPointNClickViewsTest() override { set.CloseAll(); }

  // The newest window is the last in the set. The reference is good until that window is closed.
  CStockPointNClick &Open(const std::string &symbol) {
    kinds.Open(kStockPointNClickKind, context, std::string(symbol));
    return *set.Windows().back();
  }
  // The cast holds because the context hands out fakes.services, whose surfaces are fakes.
  static plat::FakeSurface &SurfaceOf(CStockPointNClick &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  // The default "?" tells a key that was not written from one holding an empty or zero value.
  static std::string Saved(const char *key) { return dov::GetIniString("PointNClick", key, "?"); }
  // Reads the line in the settings and not the window's memory, so it shows whether a change was
  // really saved.
  static int Field(const std::string &window, int field) {
    return ParseStockPointNClickEntry(Saved(window.c_str()), 1).field[static_cast<size_t>(field)];
  }

  // The order of the members counts: loop uses env.clock and context uses fakes.services, so both
  // sources must be built first and destroyed last.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  StockPointNClickViewsStation station;
  CStockPointNClickVector set;
  WindowKinds kinds;
  WindowContext context{fakes.services};
};

TEST_F(StockPointNClickViewsTest, CaptionPositionLineAndPanelFollowTheStation) {
  // The figures agree with each other: 1,500 sold at 20.50 makes 30,750, and the start holds 1,000
  // for 20,000.
  station.positions["ACCT1 IBM"] = {.todayQuantity = -1500,
                                    .todayAverage = 20.5,
                                    .startQuantity = 1000,
                                    .startMoney = 20000,
                                    .todayMoney = 30750,
                                    .todayProfitLoss = 150,
                                    .netProfitLoss = -75};
  CStockPointNClick &w = Open("IBM");
  plat::FakeSurface &s = SurfaceOf(w);
  EXPECT_EQ(w.Caption(), "IBM CORP   [Q]");
  EXPECT_EQ(s.GetTitle(), "IBM CORP   [Q]");
  // A short position is shown in brackets without a minus sign, so -1500 reads "(1,500)".
  EXPECT_EQ(s.GetText(CStockPointNClick::kStatusBar), "(1,500) IBM @ $20.50 for ACCT1");
  // The panel is off for a new window: its boxes stay hidden and empty.
  EXPECT_FALSE(s.IsVisible(CStockPointNClick::kPositionNet));
  EXPECT_EQ(s.GetText(CStockPointNClick::kPositionNet), "");

  w.RunViewCommand(CStockPointNClick::kCmdShowPosition);
  EXPECT_TRUE(s.IsVisible(CStockPointNClick::kPositionNet));
  EXPECT_EQ(s.GetText(CStockPointNClick::kPositionStart), "Start\n1,000\n20,000.00\n");
  EXPECT_EQ(s.GetText(CStockPointNClick::kPositionIntraday), "Intraday\n(1,500)\n30,750.00\n150.00");
  // Net is start plus today: 1,000 - 1,500 = -500 shares and 20,000 + 30,750 = 50,750. The loss of
  // 75 is bracketed too.
  EXPECT_EQ(s.GetText(CStockPointNClick::kPositionNet), "Net\n(500)\n50,750.00\n(75.00)");
  // The panel choice is stored both in the window's own line and in the shared setting, and both
  // must have changed.
  EXPECT_EQ(Field(w.Key(), 34), 1);
  EXPECT_EQ(Saved("ShowPositionPanel"), "1");

  // A fill flattens the position: the line and boxes follow at the next
  // refresh.
  station.positions["ACCT1 IBM"] = {.todayQuantity = 0, .todayAverage = 0};
  // The window does not notice the station's new figures by itself; this call makes it read them.
  set.RefreshWindowsForAccount("ACCT1", "");
  EXPECT_EQ(s.GetText(CStockPointNClick::kStatusBar), "0 IBM @ $0 for ACCT1");
  // The second record leaves the start fields at zero: the quantity is printed as 0 and the money
  // as "_".
  EXPECT_EQ(s.GetText(CStockPointNClick::kPositionStart), "Start\n0\n_\n");

  // "Show Orders" off: no position line.
  w.RunViewCommand(CStockPointNClick::kCmdShowOrders);
  // The line becomes empty as well as hidden, so an old position cannot reappear when the bar is
  // shown again.
  EXPECT_EQ(w.PositionLine(), "");
  EXPECT_FALSE(s.IsVisible(CStockPointNClick::kStatusBar));
}

TEST_F(StockPointNClickViewsTest, NoRecordLeavesTheTextsAndANewSymbolClearsThem) {
  CStockPointNClick &w = Open("IBM");
  EXPECT_EQ(w.Caption(), "IBM CORP   [Q]");
  // The record goes: the caption stays as it was.
  station.captions.erase("IBM");
  w.UpdateQuoteDisplay();
  EXPECT_EQ(w.Caption(), "IBM CORP   [Q]");
  // No item of the account: no line, boxes at zero.
  EXPECT_EQ(w.PositionLine(), "");
  // A symbol without a record: the old caption is not left standing.
  w.EnterSymbol("AAPL");
  // Keeping the old caption is right only while the symbol stays the same. After a change it would
  // name the wrong stock, so both the stored caption and the title must be empty.
  EXPECT_EQ(w.Caption(), "");
  EXPECT_EQ(SurfaceOf(w).GetTitle(), "");
}

TEST_F(StockPointNClickViewsTest, BooksMenuSelectAllAndNone) {
  dov::WriteIniString("PointNClick", "TorontoBook", "0");
  CStockPointNClick &w = Open("IBM");
  // Items are looked up by label, so the test does not depend on their order; the unlabelled
  // divider simply lands under the empty label.
  std::map<std::string, std::pair<bool, bool>> items; // label: grayed, checked
  for (const plat::PopupMenuItem &item : w.BooksMenu())
    items[item.label] = {item.grayed, item.checked};
  EXPECT_EQ(items["Toronto"], std::make_pair(true, false));
  EXPECT_EQ(items["Arca"], std::make_pair(false, true));
  // NYSE is not greyed in any setting; here it is also available and therefore ticked.
  EXPECT_EQ(items["NYSE"], std::make_pair(false, true));

  // Starting from nothing makes the next step prove that "Select All" itself turned the books on.
  w.RunViewCommand(CStockPointNClick::kCmdSelectNone);
  const StockPncBooks none = w.Books();
  EXPECT_FALSE(none.regional || none.nyse || none.arca || none.bats || none.nasdaq || none.pink || none.toronto ||
               none.mexico || none.iex);
  EXPECT_EQ(Field(w.Key(), 10), 0);
  // Select All turns every available book on, and no other.
  w.RunViewCommand(CStockPointNClick::kCmdSelectAll);
  const StockPncBooks all = w.Books();
  EXPECT_TRUE(all.regional && all.nyse && all.arca && all.bats && all.nasdaq && all.iex);
  // Toronto was set to 0 above, and Mexico and Pink Sheet were not enabled by the fixture.
  EXPECT_FALSE(all.toronto || all.mexico || all.pink);
  EXPECT_EQ(Field(w.Key(), 9), 1);
  // A greyed book picked anyway stays off.
  w.RunViewCommand(CStockPointNClick::kCmdToronto);
  EXPECT_FALSE(w.Books().toronto);
}

TEST_F(StockPointNClickViewsTest, TheNBoxByKindOfSymbol) {
  struct Case {
    const char *symbol;
    bool nyse, regional, nasdaq;
  };
  // Checked: a listed symbol shows the NYSE book alone; a NASDAQ symbol its
  // Nasdaq book; a foreign one keeps its books.
  const std::vector<Case> cases = {
      {"IBM", true, false, false},
      {"MSFT", true, true, true},
      {"VOD-L", true, true, true},
  };
  // Each case gets a fresh window with its starting books. For MSFT and VOD-L the expected flags
  // equal the starting ones, which shows that the tick left them alone.
  for (const Case &c : cases) {
    CStockPointNClick &w = Open(c.symbol);
    // The check is set first and the handler called after it, because OnNyseToggle reads the box
    // to learn the new state.
    SurfaceOf(w).SetCheck(CStockPointNClick::kNyseToggle, 1);
    w.OnNyseToggle();
    EXPECT_EQ(w.Books().nyse, c.nyse) << c.symbol;
    EXPECT_EQ(w.Books().regional, c.regional) << c.symbol;
    EXPECT_EQ(w.Books().nasdaq, c.nasdaq) << c.symbol;
    w.Close();
  }
  // Unchecked on a listed symbol: every other book back, NYSE off.
  CStockPointNClick &w = Open("IBM");
  SurfaceOf(w).SetCheck(CStockPointNClick::kNyseToggle, 0);
  w.OnNyseToggle();
  EXPECT_FALSE(w.Books().nyse);
  // The books that return are those that are available: the fixture switched on Arca and Nasdaq.
  EXPECT_TRUE(w.Books().regional && w.Books().arca && w.Books().nasdaq);
  EXPECT_EQ(SurfaceOf(w).GetCheck(CStockPointNClick::kNyseToggle), 0);
}

TEST_F(StockPointNClickViewsTest, TheNyseBookOnlyInTheSessionUnlessKeptOutsideHours) {
  // The session must be closed before the window opens, as the NYSE book is already gone when Open
  // returns.
  station.marketOpen = false;
  CStockPointNClick &w = Open("IBM");
  EXPECT_FALSE(w.Books().nyse);
  dov::WriteIniString("PointNClick", "ShowNYSEBookOutsideHours", "1");
  CStockPointNClick &kept = Open("IBM");
  EXPECT_TRUE(kept.Books().nyse);
  // A further refresh must not drop the book either, since the hours are checked again while the
  // window lives.
  kept.UpdateQuoteDisplay();
  EXPECT_TRUE(kept.Books().nyse);
}

TEST_F(StockPointNClickViewsTest, PanesShareTheWidthAndTheViewChoicesAreKept) {
  CStockPointNClick &w = Open("IBM");
  plat::FakeSurface &s = SurfaceOf(w);
  const plat::Size client = s.GetClientSize();
  // The expected widths come from the same function the window uses, so the test checks that they
  // are applied, not how they are worked out.
  const StockPncPaneWidths widths = StockPncWidths(client.cx, true, {});
  EXPECT_EQ(s.GetControlRect(CStockPointNClick::kBidList).Width(), widths.list);
  EXPECT_EQ(s.GetControlRect(CStockPointNClick::kTnsList).Width(), widths.tns);
  // The time and sales off: the lists share the width.
  w.RunViewCommand(CStockPointNClick::kCmdTimeOfSales);
  EXPECT_FALSE(w.ShowsTimeAndSales());
  // Without the time and sales pane each of the two lists takes half of the client width.
  EXPECT_EQ(s.GetControlRect(CStockPointNClick::kAskList).Width(), client.cx / 2);
  // Not saved by its command: the next save takes it.
  EXPECT_EQ(Field(w.Key(), 7), 1);

  // A panel toggled from the menu is saved in the line.
  w.RunViewCommand(CStockPointNClick::kCmdShowHitTake);
  EXPECT_EQ(w.PanelMask(), "1101");
  EXPECT_EQ(ParseStockPointNClickEntry(Saved(w.Key().c_str()), 1).format, "1101");
  // Saving the panel writes the whole line, so the earlier time and sales choice, still 1 above,
  // is now stored as 0.
  EXPECT_EQ(Field(w.Key(), 7), 0);

  // The ladder view is kept for the next window.
  w.RunViewCommand(CStockPointNClick::kCmdLadderView);
  // The view is kept under a shared key and not in the first window's line, which is how a window
  // for another symbol can start with it.
  EXPECT_EQ(Saved("LadderViewTemp"), "1");
  CStockPointNClick &next = Open("MSFT");
  EXPECT_TRUE(next.LadderView());
  EXPECT_TRUE(SurfaceOf(next).IsVisible(CStockPointNClick::kLadderList));
  EXPECT_NE(Saved("LatestWindowWidth"), "?");
}

TEST_F(StockPointNClickViewsTest, EnterResetsTheBooksForTheNewSymbol) {
  // The two added symbols differ only in the AMEX list, so the NYSE flag in the second case can
  // come from nothing else.
  station.amex = {"AMX"};
  station.captions["AMX"] = "AMEX LISTED";
  station.captions["XYZ"] = "XYZ INC";
  struct Case {
    const char *what;
    const char *resetBooks;
    bool marketOpen;
    const char *symbol;
    bool regional, nyse, arca;
  };
  const std::vector<Case> cases = {
      {"a listed symbol in the session", "1", true, "XYZ", true, true, true},
      {"an AMEX listing has no NYSE book", "1", true, "AMX", true, false, true},
      {"after hours the NYSE book stays off", "1", false, "XYZ", true, false, true},
      {"without ResetBooks the choices stay", "0", true, "XYZ", false, false, false},
  };
  for (const Case &c : cases) {
    dov::WriteIniString("PointNClick", "ResetBooks", c.resetBooks);
    station.marketOpen = c.marketOpen;
    CStockPointNClick &w = Open("IBM");
    // With each book off beforehand, a flag that is on after Enter must have been set by the
    // reset; in the last case nothing sets one.
    w.RunViewCommand(CStockPointNClick::kCmdSelectNone);
    // The blanks around the symbol check the trim: the subscribed symbol must come out without
    // them.
    SurfaceOf(w).SetText(CStockPointNClick::kSymbol, std::string("  ") + c.symbol + " ");
    w.OnSymbolEnter();
    // The symbol changes in each case, including the one where ResetBooks is off: the setting
    // governs the books and not the subscription.
    EXPECT_EQ(w.SubscribedSymbol(), c.symbol) << c.what;
    EXPECT_EQ(w.Books().regional, c.regional) << c.what;
    EXPECT_EQ(w.Books().nyse, c.nyse) << c.what;
    EXPECT_EQ(w.Books().arca, c.arca) << c.what;
    // IEX is never reset.
    EXPECT_FALSE(w.Books().iex) << c.what;
    EXPECT_EQ(Field(w.Key(), 8), c.regional ? 1 : 0) << c.what;
    w.Close();
  }
  // "DefaultToMBP" is applied at each Enter.
  dov::WriteIniString("PointNClick", "DefaultToMBP", "1");
  CStockPointNClick &w = Open("IBM");
  SurfaceOf(w).SetText(CStockPointNClick::kSymbol, "XYZ");
  // MBP follows its setting although ResetBooks is still 0 from the last case, so the two do not
  // depend on each other.
  w.OnSymbolEnter();
  EXPECT_EQ(SurfaceOf(w).GetCheck(CStockPointNClick::kMbp), 1);
  EXPECT_EQ(Field(w.Key(), 29), 1);
}

TEST_F(StockPointNClickViewsTest, LinkedWindowsFollowTheSymbolAndComeBackWithTheLine) {
  CStockPointNClick &w = Open("");
  // No symbol: nothing opens.
  w.OnChart();
  w.OnTimeAndSales();
  w.OnExtendedTicket();
  // The handlers must stop before setting a link flag as well as before opening a window, or the
  // next symbol would be sent to windows that do not exist.
  EXPECT_TRUE(station.linkCalls.empty());
  EXPECT_FALSE(w.Links().Any());

  w.EnterSymbol("IBM");
  EXPECT_EQ(w.Caption(), "IBM CORP   [Q]");
  w.OnChart();
  w.OnTimeAndSales();
  // This is the first window of the test, so its key is "Window0", and the same key goes into each
  // call.
  EXPECT_EQ(station.linkCalls, (std::vector<std::string>{"chart Window0 IBM", "tns Window0 IBM"}));
  // The caption gains its link part at once because the handlers refresh after setting the flag.
  EXPECT_EQ(w.Caption(), "IBM CORP   [Q] - Linked ID 0");
  EXPECT_EQ(Field("Window0", 20), 1);
  EXPECT_EQ(Field("Window0", 21), 1);
  w.EnterSymbol("MSFT");
  // A new symbol gives one call that names the open links, not one call for each window.
  EXPECT_EQ(station.linkCalls.back(), "follow Window0 MSFT chart tns");
  w.OnExtendedTicket();
  EXPECT_EQ(station.linkCalls.back(), "ticket Window0 MSFT ACCT1");
  // The account and the branch the trader types follow into it.
  SurfaceOf(w).Type(StockPncTicketPane::kAccount, "ACC9");
  EXPECT_EQ(station.linkCalls.back(), "ticket Window0 MSFT ACC9");
  SurfaceOf(w).Type(StockPncTicketPane::kBranch, "QQQ");
  EXPECT_EQ(station.linkCalls.back(), "ticket Window0 MSFT ACC9 QQQ");
  // A new symbol refills it with the same account and branch.
  w.EnterSymbol("IBM");
  // The window has no linked master, so the text ends in "master" and a blank.
  EXPECT_EQ(station.linkCalls.back(), "follow Window0 IBM chart tns ticket " +
                                          SurfaceOf(w).GetText(StockPncTicketPane::kAccount) + " QQQ master ");

  // The layout brings the links back with the line.
  const StockPointNClickEntry entry = ParseStockPointNClickEntry(Saved("Window0"), 1);
  const StockPointNClickSetup restored = StockPointNClickSetupFromEntry("Window0", entry);
  EXPECT_TRUE(restored.links.chart && restored.links.timeAndSales && !restored.links.option);
}

// The option window button opens the symbol's option window under the
// window key, and the line keeps the link.
TEST_F(StockPointNClickViewsTest, OptionWindowButtonOpensTheLinkedOptionWindow) {
  CStockPointNClick &w = Open("");
  w.OnOptionWindow();
  EXPECT_TRUE(station.linkCalls.empty());
  w.EnterSymbol("IBM");
  // Clicking the control instead of calling the handler also tests that RegisterViewCommands tied
  // the button to it.
  static_cast<plat::FakeSurface &>(w.Surface()).Click(CStockPointNClick::kOptionWindow);
  EXPECT_EQ(station.linkCalls.back(), "option Window0 IBM");
  // The station answers true to the open call, and the link is recorded only on that answer.
  EXPECT_TRUE(w.Links().option);
  EXPECT_EQ(Field("Window0", 25), 1);
}

TEST_F(StockPointNClickViewsTest, SettingsReadAgainReachTheListsAndTheNBox) {
  dov::WriteIniString("PointNClick", "GridTypeFace", "Courier New");
  dov::WriteIniString("PointNClick", "GridPointSize", "120");
  dov::WriteIniString("PointNClick", "GridFontBold", "1");
  CStockPointNClick &w = Open("IBM");
  plat::FakeSurface &s = SurfaceOf(w);
  // A size of 120 is 12 points: (120 * 96 + 360) / 720 is 16.5, which integer division cuts to 16.
  const plat::FontSpec grid{.face = "Courier New", .height = 16, .bold = true, .italic = false, .underline = false};
  EXPECT_EQ(s.control(CStockPointNClick::kBidList).font, grid);
  EXPECT_EQ(s.control(CStockPointNClick::kTnsList).font, grid);
  EXPECT_TRUE(s.IsEnabled(CStockPointNClick::kNyseToggle));
  // No test line wrote this key; the "0" comes from the write-back when the settings were read.
  EXPECT_EQ(Saved("ShowNYSEBookOutsideHours"), "0");

  // A size out of range is refused: the default stands and the file keeps
  // the value for the trader to mend. Without the NYSE book a listed
  // symbol's "N" box is off.
  dov::WriteIniString("PointNClick", "GridPointSize", "100000");
  dov::WriteIniString("PointNClick", "NYSEOpenBook", "0");
  w.LoadSettings();
  // 100000 lies outside 1 to 720, so the default of 80 applies: (80 * 96 + 360) / 720 gives 11.
  EXPECT_EQ(s.control(CStockPointNClick::kAskList).font.height, 11);
  EXPECT_EQ(Saved("GridPointSize"), "100000");
  // IBM is not a NASDAQ symbol and has no dash, so the box depends on the NYSE book alone.
  EXPECT_FALSE(s.IsEnabled(CStockPointNClick::kNyseToggle));
  EXPECT_FALSE(w.Books().nyse);
  // A NASDAQ symbol keeps it.
  w.EnterSymbol("MSFT");
  w.LoadSettings();
  EXPECT_TRUE(s.IsEnabled(CStockPointNClick::kNyseToggle));
}

TEST_F(StockPointNClickViewsTest, AlwaysOnTopFollowsItsBox) {
  CStockPointNClick &w = Open("IBM");
  plat::FakeSurface &s = SurfaceOf(w);
  // A click both turns the check over and runs the handler, so the second click must take the
  // window down again.
  s.Click(CStockPointNClick::kAlwaysOnTop);
  EXPECT_TRUE(s.top_most());
  s.Click(CStockPointNClick::kAlwaysOnTop);
  EXPECT_FALSE(s.top_most());
}

TEST_F(StockPointNClickViewsTest, AlertsAndTheBookingTicketFromTheMenu) {
  CStockPointNClick &empty = Open("");
  empty.RunViewCommand(CStockPointNClick::kCmdDeleteAlert);
  EXPECT_EQ(fakes.prompt.last().text, "No Symbol.");
  EXPECT_EQ(fakes.prompt.last().caption, "Delete Alert");
  empty.RunViewCommand(CStockPointNClick::kCmdOrderOnTheStreet);
  EXPECT_EQ(fakes.prompt.last().text, "Symbol is empty.  Nothing to copy.");
  // Both commands stopped at their message and reached no linked window.
  EXPECT_TRUE(station.linkCalls.empty());

  CStockPointNClick &w = Open("IBM");
  w.RunViewCommand(CStockPointNClick::kCmdDeleteAlert);
  EXPECT_EQ(fakes.prompt.last().text, "No alerts exist for IBM.");
  EXPECT_EQ(fakes.prompt.last().caption, "Alerts");
  station.alerts = {"IBM"};
  // "No": the alerts stay; "Yes": they go.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  w.RunViewCommand(CStockPointNClick::kCmdDeleteAlert);
  EXPECT_EQ(fakes.prompt.last().text, "Are you sure you want to delete all alerts for IBM?");
  EXPECT_EQ(station.alerts.count("IBM"), 1u);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  w.RunViewCommand(CStockPointNClick::kCmdDeleteAlert);
  EXPECT_EQ(station.alerts.count("IBM"), 0u);

  w.RunViewCommand(CStockPointNClick::kCmdPriceAlertsManager);
  w.RunViewCommand(CStockPointNClick::kCmdCreateModifyAlert);
  w.RunViewCommand(CStockPointNClick::kCmdOrderOnTheStreet);
  // The exact list also shows that asking about alerts and deleting them added nothing to the log.
  EXPECT_EQ(station.linkCalls, (std::vector<std::string>{"alerts", "alert IBM", "street IBM"}));

  // Help: the exchange letters of the symbol's country (boxes of the
  // program, owned by no window).
  plat::ScriptedPromptService help;
  // The help boxes go to the program's current prompt service and not to the window's. The scope
  // is declared after the service it installs, so it ends first and no pointer to a dead object is
  // left.
  const plat::ScopedPromptService scope(help);
  w.RunViewCommand(CStockPointNClick::kCmdExchangeCodes);
  EXPECT_EQ(help.last().text, BuildExchangeCodeHelpText(0, 0));
  // RY-T has no record at the station, but the help needs only the subscribed symbol to choose the
  // Canadian list.
  w.EnterSymbol("RY-T");
  w.RunViewCommand(CStockPointNClick::kCmdExchangeCodes);
  EXPECT_EQ(help.last().text, BuildExchangeCodeHelpText(0, 1));
  w.RunViewCommand(CStockPointNClick::kCmdTimeAndSalesHelp);
  EXPECT_EQ(help.last().caption, "Color Codes for Time and Sales");
}

TEST_F(StockPointNClickViewsTest, LocateRoutingHelpAndTheNewsClientFromTheWindow) {
  CStockPointNClick &w = Open("IBM");
  w.RunViewCommand(CStockPointNClick::kCmdWindowStockLocate);
  EXPECT_EQ(station.linkCalls, (std::vector<std::string>{"locate IBM"}));
  w.RunViewCommand(CStockPointNClick::kCmdNasdaqRoutingHelp);
  EXPECT_EQ(fakes.prompt.last().text, "routing help");
  EXPECT_EQ(fakes.prompt.last().caption, "About NASDAQ Routing");

  // The outside client only when it is the provider: it follows each new
  // symbol silently, and the news button tells when none took it.
  EXPECT_TRUE(station.newsTexts.empty());
  dov::WriteIniString("News", "Provider", "NewsEdge");
  w.EnterSymbol("MSFT");
  // The "0" is the number cut from the key "Window0". The station refused this text, yet the
  // change of symbol went on.
  EXPECT_EQ(station.newsTexts, (std::vector<std::string>{"NewsEdgev8,LinkedID0,MSFT"}));
  // Earlier boxes are cleared so that an empty list proves the accepted send showed none.
  fakes.prompt.Clear();
  station.newsClient = true;
  w.OnNews();
  EXPECT_TRUE(fakes.prompt.shown().empty());
  station.newsClient = false;
  w.OnNews();
  EXPECT_EQ(fakes.prompt.last().text, "You must open your NewsEdge client to get News Update.");
  // One text came from entering the symbol and two from the button; the refused ones count too, as
  // they were sent before the answer was known.
  EXPECT_EQ(station.newsTexts.size(), 3u);
}

} // namespace
} // namespace qel
