/*
 * Drives the stock quote watch window and its manager against fakes and checks what they show,
 * store and ask for. The fixture offers a recording station, scripted prompts and the list of open
 * watches in a WindowContext; tests make watches through Make or through WindowKinds. They then
 * call handlers directly, or press keys and click buttons on the fake surface, and read back list
 * cells, row data, ini values, clipboard text and the recorded calls. Pace and timers are tested
 * by advancing the manual loop by chosen milliseconds, so the numbers in those tests matter.
 */
#include "app/marketdata/windows/StockQuoteWatch.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/quotewatch/StockWatchRecord.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using SQW = CStockQuoteWatch;

// A stock with every figure the watch shows.
class StockQuoteWatchTestSecurity : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;
  double GetNetChange() const override { return netChange; }
  double GetPreviousClose() const override { return previousClose; }
  double GetVwap() const override { return vwap; }
  int GetVolume() const override { return volume; }
  int GetVAdCount() const override { return adv; }
  int GetTickDirection() const override { return tick; }
  // The two sizes are fixed, so the size column reads "3x4" in the column test.
  int GetBidSize() const override { return 3; }
  int GetAskSize() const override { return 4; }

  double netChange = 0;
  // While this is 0 the percent column shows "_", as there is no close to divide the net change
  // by.
  double previousClose = 0;
  double vwap = 0;
  int volume = 0;
  int adv = 0;
  // 255 stands outside the ticks 0 to 2: a fresh security has no tick picture and, under the tick
  // basis, the unchanged colour.
  int tick = 255;
};

// Turns the window's requests into short strings kept in call order, so that comparing one vector
// checks both what was asked and in which order. It refers to the securities without owning them,
// so they must outlive it.
class StockQuoteWatchTestStation : public StockQuoteWatchStation {
public:
  explicit StockQuoteWatchTestStation(Securities &securities) : m_securities(securities) {}
  Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &symbol) override { calls.push_back("current " + symbol); }
  void OpenStockPointNClick(const std::string &symbol, bool withChart) override {
    calls.push_back(std::string(withChart ? "pnc+chart " : "pnc ") + symbol);
  }
  void OpenOptionPointNClick(const std::string &symbol) override { calls.push_back("option pnc " + symbol); }
  // The price goes through std::to_string, which prints six decimals: a bid of 1234.5 is recorded
  // as "fill IBM 2 1234.500000".
  void FillTicketsFromQuote(const std::string &symbol, char side, double price) override {
    calls.push_back("fill " + symbol + " " + side + " " + std::to_string(price));
  }
  void DefinePriceAlert(const std::string &symbol, plat::WindowId) override { calls.push_back("alert " + symbol); }

  std::vector<std::string> calls;

private:
  Securities &m_securities;
};

// Plays the user: text answers are queued beforehand, and a colour choice is made by setting
// newColors.
class StockQuoteWatchTestPrompts : public QuoteWatchPrompts {
public:
  // The prompt is recorded as "title:initial" before an answer is looked for, so a cancelled
  // prompt leaves its trace too. An empty queue and a queued nullopt both act as a cancel.
  std::optional<std::string> AskText(const std::string &title, const std::string &, const std::string &initial, bool,
                                     plat::WindowId) override {
    asked.push_back(title + ":" + initial);
    if (answers.empty())
      return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Without newColors this is a cancel: false is returned and the caller's colours stay as they
  // were. separatorPicker is set in both cases.
  bool EditColors(QuoteWatchColors &colors, bool withSeparator, plat::WindowId) override {
    separatorPicker = withSeparator;
    if (!newColors)
      return false;
    colors = *newColors;
    return true;
  }

  // Taken from the front, one for each prompt. Tests assign the whole deque, which also drops
  // answers left over from before.
  std::deque<std::optional<std::string>> answers;
  std::vector<std::string> asked;
  std::optional<QuoteWatchColors> newColors;
  bool separatorPicker = false;
};

class StockQuoteWatchTest : public ::testing::Test {
protected:
  StockQuoteWatchTest() {
    // Securities post their changes through the program's loop.
    plat::SetLoop(&loop);
    // The windows' services run on the same loop as the securities' posted changes, so one
    // AdvanceMs moves both the messages and the window timers.
    fakes.services.SetLoop(&loop);
    // A fixed start time keeps the results independent of the machine's clock.
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    // The context is given the addresses of fixture members, so these have to stay alive for as
    // long as windows use it.
    context.Offer<StockQuoteWatchStation>(&station).Offer<CStockQuoteWatchVector>(&open).Offer<QuoteWatchPrompts>(
        &prompts);
    RegisterStockQuoteWatchWindow(kinds);
  }
  // A watch made as the layout restores it; the name given skips the prompt.
  SQW *Make(const std::string &list, bool visible = true, const std::string &name = "Techs") {
    // The key is left empty, so the watch takes the first free one: "Window0" for the first watch,
    // "Window1" for a second beside it.
    return MakeStockQuoteWatch(
        context, StockQuoteWatchSetup{.key = {}, .name = name, .storedList = list, .rect = {}, .visible = visible});
  }
  // Reads one column from top to bottom, so one comparison covers the number of rows, their order
  // and their texts.
  static std::vector<std::string> Column(SQW &w, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < w.List().GetItemCount(); ++row)
      cells.push_back(w.List().GetItemText(row, column));
    return cells;
  }
  // The downcast holds because the watches here are made with the fake window services.
  plat::FakeSurface &SurfaceOf(SQW &w) { return static_cast<plat::FakeSurface &>(w.Surface()); }
  // Returns the security itself, so that a test can change its figures later and call OnChange on
  // it.
  StockQuoteWatchTestSecurity &Quote(const std::string &symbol, double bid, double ask, double last) {
    StockQuoteWatchTestSecurity &s = securities.Add(symbol);
    s.bid = bid;
    s.ask = ask;
    s.last = last;
    return s;
  }
  // Compares the window alone and ignores the parameter it was registered with.
  static bool Listens(const Security &s, const SQW &w) {
    for (const auto &[window, parameter] : s.Listeners())
      if (window == w.GetSafeHwnd())
        return true;
    return false;
  }

  // Declared first because the loop is built on its clock, and so also destroyed after the loop.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeSecuritiesOf<StockQuoteWatchTestSecurity> securities;
  StockQuoteWatchTestStation station{securities};
  StockQuoteWatchTestPrompts prompts;
  // Declared before `fakes`, so the list still exists when the windows left open are closed at the
  // end of a test.
  CStockQuoteWatchVector open;
  WindowKinds kinds;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
};

// The lower-case "ibm" counts as the IBM already listed. The expected rows end at the separator:
// neither the overlong entry nor the SPY after it gets a row.
TEST_F(StockQuoteWatchTest, StoredListGivesRowsOnceEachAndSkipsWhatCannotBeASymbol) {
  SQW *w = Make("IBM|ibm|MSFT| |VERYLONGSYMBOL|SPY");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Column(*w, SQW::kColSymbol), (std::vector<std::string>{"IBM", "MSFT", " "}));
  std::set<std::string> symbols;
  w->GetSymbols(symbols);
  EXPECT_EQ(symbols, (std::set<std::string>{"IBM", "MSFT"}));
  // A separator row carries this mark in its item data, the place where a symbol row keeps its
  // colour. GetSymbols leaves such a row out.
  EXPECT_EQ(w->List().GetItemData(2), kQuoteWatchSeparatorMark);
  EXPECT_EQ(w->Key(), "Window0");
}

// The first watch starts from "Stocks". The second is given an empty list as well, but another
// watch is open by then, so it stays empty.
TEST_F(StockQuoteWatchTest, OnlyTheOnlyWatchStartsFromTheInputLists) {
  dov::WriteIniString("Input", "Stocks", "AA|BB|");
  SQW *first = Make("");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Column(*first, SQW::kColSymbol), (std::vector<std::string>{"AA", "BB"}));
  SQW *second = Make("");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->List().GetItemCount(), 0);
  EXPECT_EQ(second->Key(), "Window1");
  // "Stocks" still holds AA and BB at this point, so the single row CC shows that "QuoteWatchList"
  // goes before it. Both watches are closed first, or the new one would not be the only one.
  dov::WriteIniString("Input", "QuoteWatchList", "CC|");
  open.CloseWatch(first);
  open.CloseWatch(second);
  SQW *again = Make("");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Column(*again, SQW::kColSymbol), (std::vector<std::string>{"CC"}));
}

TEST_F(StockQuoteWatchTest, NamePromptDefaultsAndRefusals) {
  struct Case {
    std::optional<std::string> answer;
    std::string name;
  };
  // A cancel, a blank answer and a name with a comma all fall back on the default; outer blanks
  // are trimmed; 40 letters are cut to 31.
  const std::vector<Case> cases = {
      {std::nullopt, "QuoteWatch Window0"},
      {"   ", "QuoteWatch Window0"},
      {"  Banks  ", "Banks"},
      {"A,B", "QuoteWatch Window0"},
      {std::string(40, 'N'), std::string(31, 'N')},
  };
  // The watch is closed at the end of each round. Otherwise "Window0" would stay taken and the
  // default name of the next round would carry another key.
  for (const Case &c : cases) {
    prompts.answers = {c.answer};
    SQW *w = Make("IBM|", true, "");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Name(), c.name);
    EXPECT_EQ(SurfaceOf(*w).GetTitle(), c.name);
    EXPECT_EQ(prompts.asked.back(), "Enter Name:QuoteWatch Window0");
    open.CloseWatch(w);
  }
}

// A hidden watch costs its securities no listener. Showing it starts the listening, and the close
// box, which only hides it, ends the listening again.
TEST_F(StockQuoteWatchTest, ListensWhileShownOnly) {
  StockQuoteWatchTestSecurity &ibm = Quote("IBM", 10, 11, 10.5);
  SQW *hidden = Make("IBM| |", false);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(Listens(ibm, *hidden));
  hidden->ShowWindow(plat::kSwShowNormal);
  EXPECT_TRUE(Listens(ibm, *hidden));
  // The first showing refreshed the rows; the separator was never asked.
  EXPECT_EQ(hidden->List().GetItemText(0, SQW::kColBid), "10");
  // The separator's blank text must not reach the securities, where it would be looked up as if it
  // were a symbol.
  EXPECT_EQ(securities.Asked(" "), 0u);
  SurfaceOf(*hidden).CloseBox();
  EXPECT_FALSE(Listens(ibm, *hidden));
  EXPECT_FALSE(SurfaceOf(*hidden).IsWindowVisible());
  // Closing hides and keeps the watch in the list.
  EXPECT_EQ(open.size(), 1u);
}

TEST_F(StockQuoteWatchTest, AllWatchesShareTheTwoSecondPaceAndTheTimerCatchesUp) {
  StockQuoteWatchTestSecurity &ibm = Quote("IBM", 10, 11, 10.5);
  SQW *a = Make("IBM|");
  SQW *b = Make("IBM|", true, "Other");
  ASSERT_TRUE(a && b);
  // 2500 ms is past the shared two-second pace but short of the first 3-second tick, so the next
  // change is taken by a message and not by a timer.
  loop.AdvanceMs(2500);
  ibm.bid = 12;
  ibm.OnChange();
  // Delivers the posted change without moving the clock. The first watch refreshes and starts the
  // shared pace afresh, so the second can only mark its refresh as pending.
  loop.RunPending();
  // The first watch takes the change at once; the second within its own
  // 3-second tick.
  EXPECT_EQ(a->List().GetItemText(0, SQW::kColBid), "12");
  EXPECT_EQ(b->List().GetItemText(0, SQW::kColBid), "10");
  EXPECT_TRUE(b->RefreshPending());
  // 2500 + 600 = 3100 ms passes the tick at 3000. The tick serves the waiting refresh although the
  // shared one was just 500 ms before it.
  loop.AdvanceMs(600);
  EXPECT_EQ(b->List().GetItemText(0, SQW::kColBid), "12");
  EXPECT_FALSE(b->RefreshPending());
  // A hidden watch keeps its pending refresh until shown and ticked.
  b->ShowWindow(plat::kSwHide);
  ibm.bid = 13;
  // Called directly, because a hidden watch does not listen and OnChange would not reach it.
  b->OnPriceChange();
  // A whole tick period goes by, so the unchanged cell is due to the watch being hidden and not to
  // a tick that was still to come.
  loop.AdvanceMs(3000);
  EXPECT_EQ(b->List().GetItemText(0, SQW::kColBid), "12");
  EXPECT_TRUE(b->RefreshPending());
}

TEST_F(StockQuoteWatchTest, ColumnTextsAndRowColours) {
  StockQuoteWatchTestSecurity &s = Quote("IBM", 10, 11, 10.5);
  s.vwap = -1.23456;
  s.volume = 1234567;
  s.netChange = 0.5;
  SQW *w = Make("IBM|");
  ASSERT_NE(w, nullptr);
  w->RefreshRows();
  // Negative figures stand in parentheses without a minus sign, and VWAP is rounded to four
  // decimals: -1.23456 gives "(1.2346)".
  EXPECT_EQ(w->List().GetItemText(0, SQW::kColVwap), "(1.2346)");
  EXPECT_EQ(w->List().GetItemText(0, SQW::kColVolume), "1,234,567");
  EXPECT_EQ(w->List().GetItemText(0, SQW::kColAdv), "0");
  EXPECT_EQ(w->List().GetItemText(0, SQW::kColNetChangePercent), "_");
  EXPECT_EQ(w->List().GetItemText(0, SQW::kColSize), "3x4");
  // Basis "Net Change" (the default): up colour for a rise, unchanged for 0.
  EXPECT_EQ(w->List().GetItemData(0), w->Colors().up);
  // Setting the figure is not enough: the row keeps its old colour until RefreshRows reads the
  // security again.
  s.netChange = 0;
  w->RefreshRows();
  EXPECT_EQ(w->List().GetItemData(0), w->Colors().unchanged);
  EXPECT_EQ(w->List().GetStateImage(0), kQuoteWatchTickNone);
  // Tick 1 is a down tick. With a previous close of 10, a change of -0.5 is -5 percent, shown as
  // "(5.00)".
  s.tick = 1;
  s.previousClose = 10;
  s.netChange = -0.5;
  w->RefreshRows();
  EXPECT_EQ(w->List().GetItemText(0, SQW::kColNetChangePercent), "(5.00)");
  EXPECT_EQ(w->List().GetStateImage(0), kQuoteWatchTickDown);
  EXPECT_EQ(w->List().GetItemData(0), w->Colors().down);
}

// With the net change basis the tick is ignored: tick 0 with a change of -1 gives the down colour.
// With the tick basis the change is ignored: the same pair gives the up colour.
TEST_F(StockQuoteWatchTest, ColourRuleFollowsTheBasis) {
  const QuoteWatchColors net;
  QuoteWatchColors tick;
  tick.basis = QuoteWatchColorBasis::kTick;
  struct Case {
    // A reference, so `net` and `tick` above must outlive the table of cases.
    const QuoteWatchColors &colors;
    int tick;
    double change;
    plat::ColorRef expected;
  };
  const std::vector<Case> cases = {
      {net, 0, -1, net.down}, {net, 1, 1, net.up},     {net, 2, 0, net.unchanged},
      {tick, 0, -1, tick.up}, {tick, 1, 1, tick.down}, {tick, 255, 5, tick.unchanged},
  };
  for (const Case &c : cases)
    EXPECT_EQ(QuoteWatchRowColor(c.colors, c.tick, c.change), c.expected) << c.tick << " " << c.change;
  // Tick 0 is up, 1 is down and 2 is unchanged; 255 shows no picture.
  EXPECT_EQ(QuoteWatchTickImageOf(0), kQuoteWatchTickUp);
  EXPECT_EQ(QuoteWatchTickImageOf(2), kQuoteWatchTickUnchanged);
  EXPECT_EQ(QuoteWatchTickImageOf(255), kQuoteWatchTickNone);
}

// Each colour is judged by itself: the up colour is taken although others beside it are refused
// and fall back on their defaults.
TEST_F(StockQuoteWatchTest, StoredColoursAreReadWholeAndRefusedOutsideTheirRange) {
  dov::WriteIniString("QuoteWatch", "BackColor", "4278190080"); // the default's mark
  dov::WriteIniString("QuoteWatch", "UpColor", "255");
  dov::WriteIniString("QuoteWatch", "DownColor", "16777216"); // past 0xFFFFFF
  // The text must be a number to its end. "12x" is refused as a whole and not read as 12.
  dov::WriteIniString("QuoteWatch", "UnchangedColor", "12x");
  dov::WriteIniString("QuoteWatch", "SeparatorColor", "");
  const QuoteWatchColors read = ReadQuoteWatchColors("QuoteWatch", true);
  const QuoteWatchColors defaults;
  EXPECT_EQ(read.background, defaults.background);
  EXPECT_EQ(read.up, 255u);
  EXPECT_EQ(read.down, defaults.down);
  EXPECT_EQ(read.unchanged, defaults.unchanged);
  EXPECT_EQ(read.separator, defaults.separator);
}

// The cases share row 1, so each starts from what the one before left there. Text with a record
// character or too many letters brings a box; a symbol the securities refuse leaves the separator
// without one.
TEST_F(StockQuoteWatchTest, LabelEditsMakeSymbolsSeparatorsOrAreRefused) {
  Quote("IBM", 10, 11, 10.5);
  // Makes the fake securities decline this symbol, as a look-up that finds nothing.
  securities.refused.insert("NOPE");
  SQW *w = Make("IBM|");
  ASSERT_NE(w, nullptr);
  struct Case {
    std::string typed;
    std::string row;
    bool box;
  };
  const std::vector<Case> cases = {
      {"msft", "MSFT", false}, {"", " ", false},   {"NOPE", " ", false},
      {"A|B", " ", true},      {"A,B", " ", true}, {"ABCDEFGHIJKL", " ", true},
  };
  // No row is selected, and the separator lands after IBM as row 1, the row that the cases edit.
  w->OnInsertSeparator();
  for (const Case &c : cases) {
    // Forgets earlier boxes, so that a box found below belongs to this case.
    fakes.prompt.Clear();
    w->OnEndLabelEdit(1, c.typed, false);
    EXPECT_EQ(w->List().GetItemText(1, 0), c.row) << c.typed;
    EXPECT_EQ(!fakes.prompt.shown().empty(), c.box) << c.typed;
    // Turns the row back into a separator, since the following cases expect " " there.
    if (c.row == "MSFT")
      w->OnEndLabelEdit(1, "", false);
  }
  // Nothing here calls SaveWatch, so the record read back shows that the edits store it
  // themselves.
  EXPECT_EQ(StockWatchRecord{RestoreStockWatchRecord("Window0").value()}.storedList, "IBM| |");
  // A cancelled edit keeps the row as it was.
  w->OnEndLabelEdit(0, "ZZZ", true);
  EXPECT_EQ(w->List().GetItemText(0, 0), "IBM");
}

TEST_F(StockQuoteWatchTest, InsertDeleteAndMoveRebuildTheStoredList) {
  Quote("IBM", 10, 11, 10.5);
  Quote("SPY", 1, 2, 1.5);
  SQW *w = Make("IBM|SPY|");
  ASSERT_NE(w, nullptr);
  // The insert goes in at the selected row: with row 1 selected, MSFT takes its place and SPY
  // moves down to row 2.
  w->SelectRow(1);
  prompts.answers = {"msft"};
  w->OnInsertSymbol();
  EXPECT_EQ(Column(*w, 0), (std::vector<std::string>{"IBM", "MSFT", "SPY"}));
  EXPECT_EQ(w->StoredList(), "IBM|MSFT|SPY|");
  // The target counts positions before the row is taken out: with three rows, 3 means after the
  // last one, so IBM ends at the bottom.
  w->MoveRow(0, 3);
  EXPECT_EQ(Column(*w, 0), (std::vector<std::string>{"MSFT", "SPY", "IBM"}));
  // A move changes the rows only, until the next rebuild.
  EXPECT_EQ(w->StoredList(), "IBM|MSFT|SPY|");
  w->SelectRow(1);
  // Row 1 is SPY after the move. The delete rebuilds the stored list from the rows, and so also
  // takes in the order that the move left: "MSFT|IBM|".
  w->OnDeleteItem();
  EXPECT_EQ(w->StoredList(), "MSFT|IBM|");
  SurfaceOf(*w).CloseBox();
  const std::optional<StockWatchRecord> record = RestoreStockWatchRecord("Window0");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->storedList, "MSFT|IBM|");
  EXPECT_TRUE(record->visible); // still visible as it saved
  // The close box has hidden the window by now, so this second save stores it as not visible.
  open.SaveAndCloseAll();
  EXPECT_FALSE(RestoreStockWatchRecord("Window0")->visible);
  EXPECT_EQ(open.size(), 0u);
}

// Bid fills with side '2' at the bid, ask with side '1' at the ask, and last price fills nothing.
// All three first set the current security and open the point and click; the separator row does
// none of this.
TEST_F(StockQuoteWatchTest, DoubleClickOpensThePointAndClickAndFillsFromBidOrAsk) {
  Quote("IBM", 1234.5, 1235, 1234.75);
  SQW *w = Make("IBM| |");
  ASSERT_NE(w, nullptr);
  w->RefreshRows();
  w->OnDoubleClick(1, SQW::kColBid);
  EXPECT_TRUE(station.calls.empty());
  w->OnDoubleClick(0, SQW::kColBid);
  w->OnDoubleClick(0, SQW::kColAsk);
  w->OnDoubleClick(0, SQW::kColLast);
  EXPECT_EQ(station.calls, (std::vector<std::string>{"current IBM", "pnc IBM", "fill IBM 2 1234.500000", "current IBM",
                                                     "pnc IBM", "fill IBM 1 1235.000000", "current IBM", "pnc IBM"}));
}

TEST_F(StockQuoteWatchTest, RightClickMenuGreysSymbolCommandsOffASymbol) {
  SQW *w = Make("IBM| |");
  ASSERT_NE(w, nullptr);
  // One pick for each menu: the first chooses the alert, and the 0 for the second stands for a
  // menu closed without a choice.
  fakes.menus.picks = {SQW::kCmdSetAlert, 0};
  w->SelectRow(0);
  w->OnContextMenu(0);
  EXPECT_EQ(station.calls, (std::vector<std::string>{"alert IBM"}));
  w->OnContextMenu(1);
  const std::vector<plat::PopupMenuItem> &menu = fakes.menus.shown.back();
  ASSERT_EQ(menu.size(), 11u);
  // Row 1 is the separator, so the commands that need a symbol are grey, while the one at index 6
  // works without a symbol.
  EXPECT_TRUE(menu[0].grayed && menu[1].grayed && menu[2].grayed && menu[4].grayed);
  EXPECT_FALSE(menu[6].grayed);
  EXPECT_TRUE(menu[10].checked); // "Show Caption"
}

// The flag has one key for the stock watches and none per window, so a watch made after the change
// opens without a caption too.
TEST_F(StockQuoteWatchTest, ShowCaptionIsOneSettingForAllStockWatches) {
  SQW *w = Make("IBM|");
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SurfaceOf(*w).caption_bar());
  w->OnShowCaption();
  EXPECT_FALSE(SurfaceOf(*w).caption_bar());
  EXPECT_EQ(dov::GetIniInt("StockQuoteWatch", "ShowStockCaptionBar", 1), 0);
  SQW *next = Make("SPY|", true, "Next");
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(SurfaceOf(*next).caption_bar());
}

TEST_F(StockQuoteWatchTest, CopiesFollowTheShownColumnsInHeaderOrder) {
  // With no input lists stored, an empty list gives a watch without rows, which each copy answers
  // with its own box.
  SQW *empty = Make("", true, "Empty");
  ASSERT_NE(empty, nullptr);
  empty->OnCopySymbols();
  EXPECT_EQ(fakes.prompt.last().text, "There are no items to copy");
  empty->OnCopyAll();
  EXPECT_EQ(fakes.prompt.last().text, "There are no rows to copy");

  Quote("IBM", 10, 11, 10.5);
  SQW *w = Make("IBM| |");
  ASSERT_NE(w, nullptr);
  w->RefreshRows();
  w->OnCopySymbols();
  std::string copied;
  fakes.clipboard.GetText(copied);
  // The separator is copied as a line holding its single blank.
  EXPECT_EQ(copied, "Symbol\nIBM\n \n");

  plat::ListHeader &header = w->List().GetHeaderCtrl();
  // A column of width 0 counts as hidden. This leaves Symbol and Bid as the two columns to copy.
  for (int column = 0; column < header.GetItemCount(); ++column)
    header.GetItem(column)->width = column == SQW::kColBid || column == SQW::kColSymbol ? 60 : 0;
  // Puts Bid before Symbol. The copy follows this order and not the column numbers, and ends each
  // cell with a tab, the last one in a line included.
  header.SetOrderArray({5, 0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  w->OnCopyAll();
  fakes.clipboard.GetText(copied);
  EXPECT_EQ(copied, "Bid\tSymbol\t\n10\tIBM\t\n\t \t\n");

  // Rows are still there, but a hidden symbol column leaves OnCopySymbols nothing to take, and the
  // box has a different text from the one for an empty watch.
  header.GetItem(SQW::kColSymbol)->width = 0;
  w->OnCopySymbols();
  EXPECT_EQ(fakes.prompt.last().text, "There are no symbols to copy");
  w->OnShowAllColumns();
  for (int column = 0; column < header.GetItemCount(); ++column)
    EXPECT_EQ(header.GetItem(column)->width, 70);
}

TEST_F(StockQuoteWatchTest, SetColourWritesTheSixKeysAndRepaints) {
  SQW *w = Make("IBM|");
  ASSERT_NE(w, nullptr);
  // newColors is unset here, so the picker cancels; reading the key back as "none" shows that it
  // was not written at all.
  w->OnSetColor(); // cancelled: nothing changes
  EXPECT_EQ(dov::GetIniString("QuoteWatch", "BackColor", "none"), "none");
  QuoteWatchColors colors;
  colors.background = 0x112233;
  colors.separator = 0x445566;
  colors.basis = QuoteWatchColorBasis::kTick;
  prompts.newColors = colors;
  w->OnSetColor();
  EXPECT_TRUE(prompts.separatorPicker);
  EXPECT_EQ(w->Colors(), colors);
  EXPECT_EQ(dov::GetIniInt("QuoteWatch", "BackColor", 0), 0x112233);
  EXPECT_EQ(dov::GetIniInt("QuoteWatch", "SeparatorColor", 0), 0x445566);
  // The basis is stored as a number, 1 for kTick.
  EXPECT_EQ(dov::GetIniInt("QuoteWatch", "TextColorBasis", 0), 1);
  // The list draws the separators from its own copy of the colour, so that copy has to change as
  // well.
  EXPECT_EQ(w->List().m_crSeparator, 0x445566u);
}

// The entry's key is taken as it stands: "Window4" is used although "Window0" is free.
TEST_F(StockQuoteWatchTest, LayoutKindRestoresSavesAndNeverOpensAKeyTwice) {
  QuoteWatchEntry entry;
  entry.pos = {10, 20, 310, 220};
  entry.name = "Restored";
  entry.symbolList = "IBM|SPY|";
  entry.visible = false;
  entry.valid = true;
  EXPECT_TRUE(
      kinds.Open(kStockQuoteWatchLayout, context, LayoutOpenEntry<QuoteWatchEntry>{.key = "Window4", .entry = entry})
          .opened);
  ASSERT_EQ(open.size(), 1u);
  SQW *w = open.FindByKey("Window4");
  ASSERT_NE(w, nullptr);
  // The same key again is the open watch, shown or hidden as the record says.
  entry.visible = true;
  EXPECT_TRUE(
      kinds.Open(kStockQuoteWatchLayout, context, LayoutOpenEntry<QuoteWatchEntry>{.key = "Window4", .entry = entry})
          .opened);
  // Opening the key again made no second watch; the entry's visible flag was applied to the one
  // that is open.
  ASSERT_EQ(open.size(), 1u);
  EXPECT_TRUE(w->IsVisible());
  entry.visible = false;
  EXPECT_TRUE(
      kinds.Open(kStockQuoteWatchLayout, context, LayoutOpenEntry<QuoteWatchEntry>{.key = "Window4", .entry = entry})
          .opened);
  EXPECT_EQ(w->Name(), "Restored");
  EXPECT_FALSE(w->IsVisible());
  EXPECT_EQ(Column(*w, 0), (std::vector<std::string>{"IBM", "SPY"}));
  // The save request writes the record of the open watch without closing it.
  EXPECT_TRUE(kinds.Open(kStockQuoteWatchLayout, context, LayoutSave{}).opened);
  const std::optional<StockWatchRecord> record = RestoreStockWatchRecord("Window4");
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, (StockWatchRecord{.left = 10,
                                       .top = 20,
                                       .right = 310,
                                       .bottom = 220,
                                       .name = "Restored",
                                       .storedList = "IBM|SPY|",
                                       .visible = false}));
}

TEST_F(StockQuoteWatchTest, FifteenWatchesAtMost) {
  for (int n = 0; n < kMaxStockWatches; ++n)
    ASSERT_NE(Make("IBM|", false, "W" + std::to_string(n)), nullptr);
  // An empty key means that no slot is left, and Make answers that with null.
  EXPECT_EQ(open.GetFreeWindowKey(), "");
  EXPECT_EQ(Make("IBM|", false, "Extra"), nullptr);
  // Closing one in the middle frees its key, and the gap is handed out again.
  open.CloseWatch(open.FindByKey("Window3"));
  EXPECT_EQ(open.GetFreeWindowKey(), "Window3");
}

TEST_F(StockQuoteWatchTest, KeysOnTheListDeleteAndStartSymbolsButNotDuringALabelEdit) {
  Quote("IBM", 10, 11, 10.5);
  Quote("SPY", 1, 2, 1.5);
  SQW *w = Make("IBM|SPY|");
  ASSERT_NE(w, nullptr);
  plat::FakeSurface &s = SurfaceOf(*w);
  // The keys are meant for the list, so it gets the focus first.
  s.SetFocus(SQW::kList);
  w->SelectRow(0);
  EXPECT_TRUE(s.PressKey(0x2E)); // Delete
  EXPECT_EQ(Column(*w, 0), (std::vector<std::string>{"SPY"}));
  // A letter asks the new symbol, starting with the letter.
  prompts.answers = {"MSFT"};
  // No row is selected after the delete, so the new symbol goes to the end, behind SPY.
  EXPECT_TRUE(s.PressKey('M'));
  EXPECT_EQ(prompts.asked.back(), "Insert Symbol:M");
  EXPECT_EQ(Column(*w, 0), (std::vector<std::string>{"SPY", "MSFT"}));
  // While a label edit is open the keys are the edit's.
  w->OnBeginLabelEdit(0);
  // Counted before the keys are pressed, so the comparison shows that neither opened a prompt.
  const size_t asked = prompts.asked.size();
  // False means that the window did not take the key, which leaves it to the edit box.
  EXPECT_FALSE(s.PressKey('Q'));
  EXPECT_FALSE(s.PressKey(0x2E));
  EXPECT_EQ(prompts.asked.size(), asked);
  EXPECT_EQ(w->List().GetItemCount(), 2);
}

// The manager, over the same station.
class StockQuoteWatchManagerTest : public StockQuoteWatchTest {
protected:
  // Registers and opens the manager, then finds it by its dialog id. Gives null if no such dialog
  // came up, so callers assert on the result before using it.
  CStockQuoteWatchManager *OpenManager() {
    RegisterStockQuoteWatchManagerWindow(kinds);
    EXPECT_TRUE(kinds.Open(kStockQuoteWatchManagerKind, context, NoWindowRecord{}).opened);
    managerSurface = fakes.dialogs.OpenSurface(CStockQuoteWatchManager::kIdd);
    return managerSurface ? static_cast<CStockQuoteWatchManager *>(managerSurface->model()) : nullptr;
  }
  // Set by OpenManager. Once the manager is closed, ask fakes.dialogs again instead of using this
  // pointer.
  plat::FakeSurface *managerSurface = nullptr;
};

TEST_F(StockQuoteWatchManagerTest, CreateNewListsAHiddenWatchThatViewShows) {
  dov::WriteIniString("Input", "QuoteWatchList", "IBM|SPY|");
  CStockQuoteWatchManager *m = OpenManager();
  ASSERT_NE(m, nullptr);
  // A second opener brings the same manager up.
  EXPECT_TRUE(kinds.Open(kStockQuoteWatchManagerKind, context, NoWindowRecord{}).opened);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);
  // No row is selected yet, so View answers with a box.
  managerSurface->Click(CStockQuoteWatchManager::kView);
  EXPECT_EQ(fakes.prompt.last().text, CStockQuoteWatchManager::kSelectToView);
  prompts.answers = {"Morning"};
  managerSurface->Click(CStockQuoteWatchManager::kCreateNew);
  ASSERT_EQ(open.size(), 1u);
  SQW *w = open.Watches().front();
  EXPECT_FALSE(w->IsVisible());
  EXPECT_EQ(Column(*w, 0), (std::vector<std::string>{"IBM", "SPY"}));
  // The manager takes new watches into its list on a one-second beat, so the row can be counted on
  // only after this.
  loop.AdvanceMs(1000);
  ASSERT_EQ(m->List().GetItemCount(), 1);
  EXPECT_EQ(m->List().GetItemText(0, 0), "Morning");
  m->SelectRow(0);
  managerSurface->Click(CStockQuoteWatchManager::kView);
  EXPECT_TRUE(w->IsVisible());
  // A new name shows within a second.
  prompts.answers = {"Noon"};
  w->OnRename();
  loop.AdvanceMs(1000);
  EXPECT_EQ(m->List().GetItemText(0, 0), "Noon");
}

TEST_F(StockQuoteWatchManagerTest, DeleteClosesTheWatchAndEmptiesItsRecord) {
  CStockQuoteWatchManager *m = OpenManager();
  ASSERT_NE(m, nullptr);
  SQW *w = Make("IBM|");
  ASSERT_NE(w, nullptr);
  // Writes a record first, so that the delete has something to empty.
  w->SaveWatch();
  ASSERT_TRUE(RestoreStockWatchRecord("Window0"));
  managerSurface->Click(CStockQuoteWatchManager::kDelete);
  EXPECT_EQ(fakes.prompt.last().text, CStockQuoteWatchManager::kSelectToDelete);
  loop.AdvanceMs(1000);
  m->SelectRow(0);
  managerSurface->Click(CStockQuoteWatchManager::kDelete);
  EXPECT_EQ(open.size(), 0u);
  // The row is gone at once, without waiting for the next beat.
  EXPECT_EQ(m->List().GetItemCount(), 0);
  // Reads "" and not "missing": the key stays in the settings with an empty value.
  EXPECT_EQ(dov::GetIniString("QuoteWatch", "Window0", "missing"), "");
}

TEST_F(StockQuoteWatchManagerTest, PasteMakesAVisibleWatchFromTheClipboard) {
  CStockQuoteWatchManager *m = OpenManager();
  ASSERT_NE(m, nullptr);
  struct Case {
    std::string clipboard;
    std::vector<std::string> rows;
  };
  // Commas, semicolons and line ends split the text, blanks do not; "/" turns into a blank and
  // empty pieces are dropped. A piece of marks alone becomes a separator. An overlong piece is
  // skipped and SPY after it is kept, unlike in a stored list.
  const std::vector<Case> cases = {
      {"ibm, msft;;aapl/b", {"IBM", "MSFT", "AAPL B"}},
      {"IBM MSFT", {"IBM MSFT"}},
      {"IBM\n ./ \nVERYLONGSYMBOL\nSPY", {"IBM", " ", "SPY"}},
  };
  for (const Case &c : cases) {
    fakes.clipboard.SetText(c.clipboard);
    prompts.answers = {"Pasted"};
    managerSurface->Click(CStockQuoteWatchManager::kPaste);
    ASSERT_EQ(open.size(), 1u) << c.clipboard;
    SQW *w = open.Watches().front();
    EXPECT_TRUE(w->IsVisible());
    EXPECT_EQ(Column(*w, 0), c.rows) << c.clipboard;
    // Closed in each round, so that the next one again finds a single watch at the front.
    open.CloseWatch(w);
  }
  fakes.clipboard.SetText("");
  managerSurface->Click(CStockQuoteWatchManager::kPaste);
  EXPECT_EQ(fakes.prompt.last().text, kEmptyClipboardText);
}

// At the limit the three ways to make a watch each end in one box with the same text, and the
// number of watches stays as it was.
TEST_F(StockQuoteWatchManagerTest, FifteenWatchesRefuseNewOnesWithOneBox) {
  CStockQuoteWatchManager *m = OpenManager();
  ASSERT_NE(m, nullptr);
  for (int n = 0; n < kMaxStockWatches; ++n)
    ASSERT_NE(Make("IBM|", false, "W" + std::to_string(n)), nullptr);
  fakes.clipboard.SetText("SPY");
  // The casts give the list one element type, int, so it can be looped over.
  for (const int button :
       {static_cast<int>(CStockQuoteWatchManager::kCreateNew), static_cast<int>(CStockQuoteWatchManager::kPaste),
        static_cast<int>(CStockQuoteWatchManager::kImport)}) {
    fakes.prompt.Clear();
    managerSurface->Click(button);
    ASSERT_EQ(fakes.prompt.shown().size(), 1u) << button;
    EXPECT_EQ(fakes.prompt.last().text, kMaxStockWatchesText);
  }
  EXPECT_EQ(open.size(), static_cast<size_t>(kMaxStockWatches));
}

TEST_F(StockQuoteWatchManagerTest, ClosingTheManagerLeavesTheWatchesAndKeepsThePin) {
  OpenManager();
  ASSERT_NE(managerSurface, nullptr);
  ASSERT_NE(Make("IBM|"), nullptr);
  managerSurface->Click(CStockQuoteWatchManager::kPin);
  EXPECT_TRUE(managerSurface->top_most());
  EXPECT_EQ(dov::GetIniInt("QuoteWatch", "AlwaysOnTop", 0), 1);
  managerSurface->Click(plat::kIdCancel);
  // Asked of the dialogs and not of managerSurface, which was closed by the click above.
  EXPECT_EQ(fakes.dialogs.OpenSurface(CStockQuoteWatchManager::kIdd), nullptr);
  EXPECT_EQ(open.size(), 1u);
}

} // namespace
} // namespace qel
