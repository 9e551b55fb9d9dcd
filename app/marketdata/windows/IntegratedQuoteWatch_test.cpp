/*
 * Drives real watch windows over fake securities, windows, menus, prompts and settings. The
 * fixture offers the station, the dialogs and the set of open watches to a window context and
 * opens watches through the registered kind, after writing their symbols to the settings. Tests
 * then call the window's handlers or use its fake surface, and check the rows, the stored list,
 * the listeners on each security and the calls the station recorded. Posted messages take effect
 * only when the manual loop is run.
 */
#include "app/marketdata/windows/IntegratedQuoteWatch.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/quotewatch/IndexTables.h"
#include "app/marketdata/quotewatch/WatchLists.h"
#include "app/marketdata/windows/IntegratedQuoteWatchViews.h"
#include "app/marketdata/windows/testing/QuoteWatchKindsFakes.h"
#include "app/ui/context/LayoutEntries.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

using IntegratedQW = CIntegratedQuoteWatch;

// A security whose kind, name and average volume are plain fields, so a test sets them directly.
class IntegratedQuoteWatchTestSecurity : public QuoteWatchKindsFakeSecurity {
public:
  using QuoteWatchKindsFakeSecurity::QuoteWatchKindsFakeSecurity;
  bool IsCurrency() const override { return currency; }
  bool IsMultileg() const override { return multileg; }
  bool IsOption() const override { return option; }
  std::string GetName() const override { return name; }
  int GetVAdCount() const override { return adv; }
  bool currency = false, multileg = false, option = false;
  std::string name;
  int adv = 0;
};

// Writes each request down as text in one list, so a test can check the order of calls as well as
// their arguments. Menu refills are counted apart and do not disturb that list.
class IntegratedQuoteWatchTestStation : public IntegratedQuoteWatchStation {
public:
  explicit IntegratedQuoteWatchTestStation(Securities &securities) : m_securities(securities) {}
  Securities *WatchSecurities() override { return &m_securities; }
  void SetCurrentSecurity(const std::string &symbol) override { calls.push_back("current " + symbol); }
  void OpenStockPointNClick(const std::string &symbol, bool withChart) override {
    calls.push_back(std::string(withChart ? "pnc+chart " : "pnc ") + symbol);
  }
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series) override {
    calls.push_back("option pnc " + underlying + " " + series);
  }
  void OpenFxOrder(const std::string &pair) override { calls.push_back("fx " + pair); }
  void FillTicketsFromQuote(const std::string &symbol, char side, double price) override {
    // to_string writes six decimals, so a price of 10.5 is recorded as 10.500000.
    calls.push_back("fill " + symbol + " " + side + " " + std::to_string(price));
  }
  void DefinePriceAlert(const std::string &symbol, plat::WindowId) override { calls.push_back("alert " + symbol); }
  void RefillWatchMenu() override { ++menuRefills; }

  std::vector<std::string> calls;
  int menuRefills = 0;

private:
  Securities &m_securities;
};

// Gives prepared answers in place of the trader and keeps what was offered, so a test can check
// both sides of a dialog.
class IntegratedQuoteWatchTestDialogs : public IntegratedQuoteWatchDialogs {
public:
  std::optional<std::string> AskText(const std::string &, const std::string &prompt, const std::string &initial, bool,
                                     plat::WindowId) override {
    // Prompt and first text are joined by a colon, as in "Enter stock or FX symbol:A".
    asked.push_back(prompt + ":" + initial);
    // An empty queue answers like Cancel, as does a queued nullopt; the latter lets a cancel stand
    // between two answers.
    if (texts.empty())
      return std::nullopt;
    std::optional<std::string> answer = texts.front();
    texts.pop_front();
    return answer;
  }
  std::optional<std::string> EnterOptionSymbol(plat::WindowId) override { return option; }
  std::optional<QuoteWatchColors> ChooseColors(const QuoteWatchColors &, const QuoteWatchColors &defaults,
                                               plat::WindowId) override {
    offeredDefaults = defaults;
    return colors;
  }
  std::optional<IntegratedQuoteWatchColumnPick>
  PickColumns(const std::vector<std::string> &hidden, const std::vector<std::string> &shown, plat::WindowId) override {
    offeredHidden = hidden;
    offeredShown = shown;
    return pick;
  }

  std::deque<std::optional<std::string>> texts;
  std::vector<std::string> asked;
  std::optional<std::string> option;
  std::optional<QuoteWatchColors> colors;
  QuoteWatchColors offeredDefaults;
  std::optional<IntegratedQuoteWatchColumnPick> pick;
  std::vector<std::string> offeredHidden, offeredShown;
};

class IntegratedQuoteWatchTest : public ::testing::Test {
protected:
  // Sets a fixed time, makes the manual loop current for both the services and the platform, and
  // offers the views before any watch is opened, since the kind refuses to open without them.
  IntegratedQuoteWatchTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    fakes.services.SetLoop(&loop);
    plat::SetLoop(&loop);
    context.Offer<IntegratedQuoteWatchStation>(&station)
        .Offer<IntegratedQuoteWatchDialogs>(&dialogs)
        .Offer<CIntegratedQuoteWatchVector>(&open);
    RegisterIntegratedQuoteWatchWindow(kinds);
  }
  // Opens a watch by number, or returns null when the kind refuses. Without symbols the stored
  // list is left alone, so a test can open what an earlier close or delete left behind.
  IntegratedQW *Open(int number, const char *symbols = nullptr) {
    const std::string section = IntegratedWatchSection(number);
    if (symbols)
      dov::WriteIniString(section.c_str(), "Symbols", symbols);
    if (!kinds
             .Open(kIntegratedQuoteWatchKind, context,
                   IntegratedQuoteWatchOpen{.section = section, .command = IntegratedQW::kFirstWatchCommand + number})
             .opened)
      return nullptr;
    // Taken again at each open, because the surface of an earlier window may be gone.
    surface = fakes.dialogs.OpenSurface(IntegratedQW::kIdd);
    return open.FindBySection(section);
  }
  static std::vector<std::string> Symbols(const IntegratedQW &w) {
    std::vector<std::string> symbols;
    for (const IntegratedQuoteWatchRow &row : w.Rows())
      symbols.push_back(row.symbol);
    return symbols;
  }
  static std::vector<std::string> Cells(const IntegratedQW &w, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < IntegratedQW::kColumnCount; ++column)
      cells.push_back(w.CellText(row, column));
    return cells;
  }
  // True only if this window listens to the symbol under exactly this row index, so a row that
  // moved but kept its old index is noticed.
  bool Listens(const IntegratedQW &w, const std::string &symbol, int64_t index) {
    Security *security = securities.Find(symbol, 0);
    if (!security)
      return false;
    for (const auto &listener : security->Listeners())
      if (listener.first == w.GetSafeHwnd() && listener.second == index)
        return true;
    return false;
  }
  // Adds up this window's listeners symbol by symbol. Use it on lists without repeats: a symbol in
  // two listening rows would be visited twice and count four.
  size_t ListenerCount(const IntegratedQW &w) {
    size_t count = 0;
    for (const std::string &symbol : Symbols(w))
      if (Security *security = securities.Find(symbol, 0))
        for (const auto &listener : security->Listeners())
          count += listener.first == w.GetSafeHwnd() ? 1 : 0;
    return count;
  }
  // The default text tells a key that is absent from one that is present but empty.
  std::string Stored(int number) {
    return dov::GetIniString(IntegratedWatchSection(number).c_str(), "Symbols", "<none>");
  }
  // ManySymbols(3) gives "S0|S1|S2", so symbol Sn starts in row n.
  static std::string ManySymbols(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
      text += (i ? "|S" : "S") + std::to_string(i);
    return text;
  }

  testkit::StationEnv env;
  // Runs on the environment's clock, so env has to be declared before it.
  plat::ManualLoop loop{env.clock};
  FakeSecuritiesOf<IntegratedQuoteWatchTestSecurity> securities;
  IntegratedQuoteWatchTestStation station{securities};
  IntegratedQuoteWatchTestDialogs dialogs;
  CIntegratedQuoteWatchVector open;
  WindowKinds kinds;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  // Built on the fake services, so it is declared after them.
  WindowContext context{fakes.services};
  plat::FakeSurface *surface = nullptr;
};

TEST_F(IntegratedQuoteWatchTest, NewWatchesStartWithTheirNameAndOnlyTheFirstOfAFreshFileWithSymbols) {
  struct Case {
    int number;
    int otherNamed; // a watch given a name beforehand; 0 none
    std::vector<std::string> symbols;
  };
  // Watch 1 gets the starting symbols only if no watch has a name; with watch 5 named it starts
  // empty, as does watch 3 even in a fresh file.
  const Case cases[] = {
      {1, 0, {"DOWJONES", "NDX.", "SPX", "", "IBM", "T", "WMT", "XOM"}},
      {1, 5, {}},
      {3, 0, {}},
  };
  for (const Case &c : cases) {
    // The trace number holds both inputs: 105 is watch 1 with watch 5 named.
    SCOPED_TRACE(c.number * 100 + c.otherNamed);
    // Every name is written again for each case, since opening a watch stores one: the first case
    // leaves watch 1 named, and the file would no longer be fresh.
    for (int n = 1; n <= IntegratedQW::kMaxWatches; ++n)
      dov::WriteIniString(IntegratedWatchSection(n).c_str(), "DisplayName", n == c.otherNamed ? "Other" : "");
    // Closing the previous case saved its list; without this the second case would open with the
    // first one's symbols.
    dov::WriteIniString(IntegratedWatchSection(c.number).c_str(), "Symbols", "");
    IntegratedQW *w = Open(c.number);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Symbols(*w), c.symbols);
    const std::string name = "Window " + std::to_string(c.number);
    EXPECT_EQ(w->DisplayName(), name);
    EXPECT_EQ(surface->GetTitle(), "Quote Watch - " + name);
    EXPECT_EQ(dov::GetIniString(w->Section().c_str(), "DisplayName", ""), name);
    EXPECT_EQ(w->Colors(), IntegratedQW::DefaultColors());
    EXPECT_EQ(w->Font().face, "Lucida Console");
    // Watch 1 is used twice in a row, and a watch still open would only be raised.
    open.CloseAll();
  }
}

TEST_F(IntegratedQuoteWatchTest, OpenAdvisementsAreWithdrawnByTheFirstChangeAndOnlyVisibleRowsListenAfter) {
  IntegratedQW *w = Open(2, ManySymbols(40).c_str());
  ASSERT_NE(w, nullptr);
  // Every row listens from the start, each under its own index.
  EXPECT_EQ(w->AdvisedSet().size(), 40u);
  EXPECT_TRUE(Listens(*w, "S35", 35));
  // The second number is added to the first and the end is included: 0 and 5 make rows 0 to 5, six
  // rows.
  w->List().OnPageShown(0, 5);
  // The range moved from nothing advised-by-range to 0..5: rows 6.. were
  // advised at open and stay until the first change of the rows.
  w->SelectRow(-1);
  w->OnAddSeparator();
  // With nothing selected the separator went to the end, as row 40, so the first rows kept their
  // indexes.
  EXPECT_EQ(w->AdvisedSet(), (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_FALSE(Listens(*w, "S35", 35));
  EXPECT_EQ(ListenerCount(*w), 6u);
  EXPECT_EQ(w->VisibleTop(), 0);
  EXPECT_EQ(w->VisibleBottom(), 5);

  // Scrolling advises what came into view and withdraws what left it; a
  // row coming into view is filled at once.
  securities.Add("S12").last = 12.5;
  w->List().OnPageShown(10, 5);
  EXPECT_EQ(w->AdvisedSet(), (std::set<int32_t>{10, 11, 12, 13, 14, 15}));
  EXPECT_FALSE(Listens(*w, "S0", 0));
  EXPECT_TRUE(Listens(*w, "S12", 12));
  EXPECT_EQ(w->CellText(12, IntegratedQW::kColLast), "12.50");
  // The bottom is clamped to the last row (40 symbols and a separator).
  w->List().OnPageShown(38, 5);
  // 38 + 5 = 43 is cut to 40, the last row. That row is the separator, which has no security, so
  // only 38 and 39 are advised.
  EXPECT_EQ(w->AdvisedSet(), (std::set<int32_t>{38, 39}));
  EXPECT_EQ(w->VisibleBottom(), 40);
  EXPECT_EQ(ListenerCount(*w), 2u);
}

TEST_F(IntegratedQuoteWatchTest, NoticesRefreshOnlyAdvisedRowsFromTheirOwnSecurity) {
  IntegratedQW *w = Open(2, "IBM|MSFT");
  ASSERT_NE(w, nullptr);
  IntegratedQuoteWatchTestSecurity &ibm = securities.Add("IBM");
  ibm.last = 101;
  // The notice reaches the window through the loop, so the cell is checked after the loop has run.
  ibm.OnChange();
  loop.RunPending();
  EXPECT_EQ(w->CellText(0, IntegratedQW::kColLast), "101");
  // A notice that names no row, or a row not advised now, changes nothing.
  w->PostMessage(kMsgSecurityChanged, 0, 7);
  w->PostMessage(kMsgSecurityChanged, 0, -1);
  loop.RunPending();
  // Row 1 alone is in view, yet row 0 keeps its advisement from the open until the sort withdraws
  // it. IBM already stands before MSFT, so the sort moves nothing.
  w->List().OnPageShown(1, 0);
  w->OnSortColumn(IntegratedQW::kColSymbol, true); // a change of the rows: only row 1 advised now
  ibm.last = 105;
  w->OnPriceChange(0);
  // The security is at 105 by now; the old 101 shows that a row not advised is left alone.
  EXPECT_EQ(w->CellText(0, IntegratedQW::kColLast), "101");
  EXPECT_EQ(w->AdvisedSet(), (std::set<int32_t>{1}));
}

TEST_F(IntegratedQuoteWatchTest, CellsFollowTheColumnTable) {
  IntegratedQW *w = Open(2, "ML|SP|IBM||GONE");
  securities.refused.insert("GONE");
  ASSERT_NE(w, nullptr);
  w->List().OnPageShown(0, 10);
  IntegratedQuoteWatchTestSecurity &ml = securities.Add("ML");
  // When the bid is negative the two prices trade places and lose their sign: bid -1.50 with ask
  // -1.40 shows 1.40 Cr under Bid and 1.50 Cr under Ask. SP, at -0.10 and 0.05, shows 0.05 Db and
  // 0.10 Cr: a negative price reads Cr, a positive one Db.
  ml.bid = -1.50;
  ml.ask = -1.40;
  IntegratedQuoteWatchTestSecurity &sp = securities.Add("SP");
  sp.bid = -0.10;
  sp.ask = 0.05;
  IntegratedQuoteWatchTestSecurity &ibm = securities.Add("IBM");
  // A whole price shows no decimals (1500), another one two (1.50).
  ibm.bid = 1500;
  ibm.ask = 1.5;
  // -1.234 on a previous close of 100 is -1.234 percent, shown as (1.23): parentheses stand for
  // the minus sign.
  ibm.netChange = -1.234;
  ibm.prevClose = 100;
  ibm.name = "  International Business Machines ";
  ibm.volume = 2500;
  ibm.bidSize = 3;
  ibm.askSize = 4;
  // Calling the handler directly refreshes the cells without the loop; both rows and prices must
  // exist by then.
  for (int row = 0; row < 3; ++row)
    w->OnPriceChange(row);
  struct Case {
    int row;
    int column;
    const char *text;
  };
  // Besides plain values, the table covers a separator, whose cells are empty, a symbol without a
  // security, which shows zero or "_", and a column one past the last, which gives empty text.
  const Case cases[] = {
      {0, IntegratedQW::kColBid, "1.40 Cr"},
      {0, IntegratedQW::kColAsk, "1.50 Cr"},
      {1, IntegratedQW::kColBid, "0.05 Db"},
      {1, IntegratedQW::kColAsk, "0.10 Cr"},
      {2, IntegratedQW::kColBid, "1500"},
      {2, IntegratedQW::kColAsk, "1.50"},
      {2, IntegratedQW::kColNetChangePercent, "(1.23)"},
      {2, IntegratedQW::kColDescription, "International Business Machines"},
      {2, IntegratedQW::kColSize, "3x4"},
      {2, IntegratedQW::kColVolume, "2500"},
      {0, IntegratedQW::kColNetChangePercent, "_"},
      {3, IntegratedQW::kColSymbol, ""},
      {3, IntegratedQW::kColLast, ""},
      {4, IntegratedQW::kColSymbol, "GONE"},
      {4, IntegratedQW::kColLast, "0"},
      {4, IntegratedQW::kColNetChangePercent, "_"},
      {4, IntegratedQW::kColRemarks, ""},
      {2, IntegratedQW::kColumnCount, ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(w->CellText(c.row, c.column), c.text) << c.row << "/" << c.column;
  // A separator is painted in the separator colour, a row by its net change.
  w->SelectRow(-1);
  EXPECT_EQ(w->CellLook(3, IntegratedQW::kColLast).back, IntegratedQW::DefaultColors().separator);
  // IBM's net change is negative, hence the colour for down.
  EXPECT_EQ(w->CellLook(2, IntegratedQW::kColLast).text, IntegratedQW::DefaultColors().down);
  EXPECT_EQ(w->CellLook(4, IntegratedQW::kColLast).text, IntegratedQW::DefaultColors().unchanged);
  EXPECT_EQ(Cells(*w, 3), std::vector<std::string>(IntegratedQW::kColumnCount, ""));
}

TEST_F(IntegratedQuoteWatchTest, SortingKeepsSeparatorsAndSortsEachGroupAloneThenSaves) {
  // Nine rows in three groups; the two empty entries are separators.
  IntegratedQW *w = Open(2, "C|A|B||Z|X||N|M");
  ASSERT_NE(w, nullptr);
  const std::pair<const char *, double> lasts[] = {{"A", 3}, {"B", 1}, {"C", 2}, {"Z", 5},
                                                   {"X", 9}, {"N", 0}, {"M", 7}};
  for (const auto &[symbol, last] : lasts)
    securities.Add(symbol).last = last;
  // The prices were set after the open, so each row is refreshed before it is sorted by them.
  for (int row = 0; row < 9; ++row)
    w->OnPriceChange(row);
  // The header click reaches the window through its posted sort message.
  w->List().OnHeaderClick(IntegratedQW::kColLast);
  w->List().OnHeaderClick(IntegratedQW::kColLast);
  loop.RunPending();
  // After two clicks on one header the order is descending: 3, 2, 1, then 9, 5, then 7, 0. The
  // separators stay at rows 3 and 6.
  EXPECT_EQ(Symbols(*w), (std::vector<std::string>{"A", "C", "B", "", "X", "Z", "", "M", "N"}));
  EXPECT_EQ(Stored(2), "A|C|B||X|Z||M|N");
  w->OnSortColumn(IntegratedQW::kColSymbol, true);
  EXPECT_EQ(Stored(2), "A|B|C||X|Z||M|N");
}

TEST_F(IntegratedQuoteWatchTest, AddingRowsInsertsAtTheSelectionAndSavesEvenWhenNothingWasAdded) {
  IntegratedQW *w = Open(2, "A|B|C|D");
  ASSERT_NE(w, nullptr);
  // Row 3 is D, and a new row goes in before the selected one.
  w->SelectRow(3);
  w->OnAddSeparator();
  EXPECT_EQ(Stored(2), "A|B|C||D");
  w->SelectRow(-1);
  w->OnAddSeparator();
  // With nothing selected the separator goes to the end, stored as a closing bar.
  EXPECT_EQ(Stored(2), "A|B|C||D|");

  // One answer for each of the three calls below: accepted after trimming and upper-casing,
  // cancelled, and refused.
  dialogs.texts = {std::string(" ibm "), std::nullopt, std::string("X|Y")};
  w->SelectRow(0);
  w->OnAddStockOrFx();
  EXPECT_EQ(Symbols(*w).front(), "IBM");
  // The new row has its security at once, without waiting for a notice.
  EXPECT_EQ(w->Rows().front().security, securities.Find("IBM", 0));
  // Spoils the stored list, so the expected text can come back only if the cancelled call saves.
  dov::WriteIniString("IQW2", "Symbols", "stale");
  w->OnAddStockOrFx(); // cancelled: no row, but the list is saved
  EXPECT_EQ(Stored(2), "IBM|A|B|C||D|");
  // The bar divides entries in the stored list, so a symbol containing one would read back as two.
  w->OnAddStockOrFx(); // a separator character: refused with a box
  EXPECT_EQ(Stored(2), "IBM|A|B|C||D|");
  EXPECT_NE(fakes.prompt.last().text.find("',' or '|'"), std::string::npos);

  // An option in its shown spelling is kept with underscores.
  w->SelectRow(-1);
  w->AddSymbol("IBM 260117 CALL 100");
  // The row shows spaces, while the request for the security and the stored list use underscores.
  EXPECT_EQ(Symbols(*w).back(), "IBM 260117 CALL 100");
  EXPECT_EQ(securities.asked.back(), "IBM_260117_CALL_100");
  EXPECT_EQ(Stored(2), "IBM|A|B|C||D||IBM_260117_CALL_100");
  EXPECT_TRUE(w->ContainsSymbol("IBM"));

  // Index menus: a picked description adds its symbol.
  const std::vector<plat::PopupMenuItem> edit = w->EditMenu();
  const plat::PopupMenuItem &index = edit[0].popup[2];
  ASSERT_EQ(index.label, "Index");
  // The asserts stop the test before an empty popup is indexed.
  ASSERT_FALSE(index.popup.empty());
  ASSERT_FALSE(index.popup[0].popup.empty());
  const size_t before = w->Rows().size();
  w->OnAddIndex(index.popup[0].popup[0].id);
  EXPECT_EQ(w->Rows().size(), before + 1);
  w->OnAddIndex(kOtherIndexMenuLastId); // no such item: nothing
  EXPECT_EQ(w->Rows().size(), before + 1);
}

TEST_F(IntegratedQuoteWatchTest, TypingALetterStartsANewRowAndEditingToEmptyMakesASeparator) {
  IntegratedQW *w = Open(2, "A|B");
  ASSERT_NE(w, nullptr);
  // The new row takes the selected place, so AAPL becomes row 1, listens under 1 and pushes B to
  // row 2.
  w->SelectRow(1);
  dialogs.texts = {std::string("aapl")};
  EXPECT_TRUE(w->OnListKey('A', false));
  EXPECT_EQ(dialogs.asked.back(), "Enter stock or FX symbol:A");
  EXPECT_EQ(Symbols(*w), (std::vector<std::string>{"A", "AAPL", "B"}));
  EXPECT_EQ(w->SelectedRow(), 1);
  EXPECT_TRUE(Listens(*w, "AAPL", 1));
  EXPECT_EQ(Stored(2), "A|AAPL|B");
  EXPECT_FALSE(w->OnListKey('A', true)); // with Ctrl or Alt: the list's own
  // Escape in the box: the row stays a separator.
  w->SelectRow(0);
  // The only queued text has been used, so the box answers as if cancelled. The row inserted at 0
  // remains, and the stored list starts with a bar.
  EXPECT_TRUE(w->OnListKey('Q', false));
  EXPECT_EQ(Stored(2), "|A|AAPL|B");

  w->OnBeginLabelEdit(2);
  // AAPL now sits in row 2 and stops listening while its label is being edited.
  EXPECT_FALSE(Listens(*w, "AAPL", 2));
  // Blanks count as empty, so the row becomes a separator and has no security.
  w->OnEndLabelEdit(2, "  ");
  EXPECT_EQ(Stored(2), "|A||B");
  EXPECT_EQ(w->Rows()[2].security, nullptr);
}

TEST_F(IntegratedQuoteWatchTest, DraggingMovesARowAndSelectsIt) {
  struct Case {
    int from;
    int drop;
    const char *stored;
    int selected;
  };
  // A drop at 7, past the last row, or at a negative row puts the dragged row at the end, index 6.
  // A drop at 2 puts F before C, at index 2.
  const Case cases[] = {
      {0, 7, "B|C|D|E|F|G|A", 6},
      {5, 2, "A|B|F|C|D|E|G", 2},
      {1, -3, "A|C|D|E|F|G|B", 6},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored);
    IntegratedQW *w = Open(2, "A|B|C|D|E|F|G");
    ASSERT_NE(w, nullptr);
    w->MoveDraggedRow(c.from, c.drop);
    EXPECT_EQ(Stored(2), c.stored);
    EXPECT_EQ(w->SelectedRow(), c.selected);
    // A watch left open would only be raised by the next case, and the fresh list would go unread.
    open.CloseAll();
  }
}

TEST_F(IntegratedQuoteWatchTest, DeleteWindowAsksThenForgetsTheWatch) {
  IntegratedQW *w = Open(4, "A|B");
  ASSERT_NE(w, nullptr);
  // A stored colour, so the checks below can show that more than the name and symbols is cleared.
  dov::WriteIniString("IQW4", "BackColor", "255");
  // Answering No leaves the window open; the assert also guards the second call on it.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  w->OnDeleteWindow();
  ASSERT_EQ(open.size(), 1u);
  fakes.prompt.QueueAnswer(plat::kIdYes);
  // After Yes the window is gone, so w is not used again until it is assigned anew.
  w->OnDeleteWindow();
  EXPECT_EQ(fakes.prompt.last().text, "Are you sure you want to delete this Quote Watch window?");
  EXPECT_EQ(open.size(), 0u);
  for (const char *key : {"DisplayName", "Symbols", "BackColor", "GridTypeFace", "Left"})
    EXPECT_EQ(dov::GetIniString("IQW4", key, "<none>"), "") << key;
  EXPECT_EQ(station.menuRefills, 1);
  EXPECT_TRUE(securities.Find("A", 0)->Listeners().empty());
  // The number is free again: the next open starts as new, with the
  // platform's face for the emptied font name.
  w = Open(4);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DisplayName(), "Window 4");
  // The emptied list stays empty, because the starting symbols belong to watch 1.
  EXPECT_TRUE(w->Rows().empty());
  EXPECT_EQ(w->Colors(), IntegratedQW::DefaultColors());
  EXPECT_EQ(w->Font().face, "");
}

TEST_F(IntegratedQuoteWatchTest, RowsOpenTheirTradingWindows) {
  // The closing bar makes row 5 a separator.
  IntegratedQW *w = Open(2, "IBM|EUR/USD|ML|SPX|IBM 260117 CALL 100|");
  ASSERT_NE(w, nullptr);
  IntegratedQuoteWatchTestSecurity &ibm = securities.Add("IBM");
  ibm.bid = 10;
  ibm.ask = 10.5;
  securities.Add("EUR/USD").currency = true;
  IntegratedQuoteWatchTestSecurity &ml = securities.Add("ML");
  // A multileg symbol opens the option window of its underlying, so QQQ is set here for the calls
  // expected below.
  ml.multileg = true;
  ml.underlying = "QQQ";
  IntegratedQuoteWatchTestSecurity &option = securities.Add("IBM 260117 CALL 100");
  option.option = true;
  option.underlying = "IBM";
  struct Case {
    int row;
    int column;
    std::vector<std::string> calls;
  };
  // A click on the ask fills a buy at the ask, 10.5; one on the bid fills a sell at the bid, 10;
  // other columns open the window without a price. The multileg row makes first itself and then
  // its underlying current, and the separator does nothing.
  const Case cases[] = {
      {0, IntegratedQW::kColAsk, {"current IBM", "pnc IBM", "fill IBM 1 10.500000"}},
      {0, IntegratedQW::kColBid, {"current IBM", "pnc IBM", "fill IBM 2 10.000000"}},
      {0, IntegratedQW::kColLast, {"current IBM", "pnc IBM"}},
      {1, IntegratedQW::kColBid, {"current EUR/USD", "fx EUR/USD"}},
      {2, IntegratedQW::kColSymbol, {"current ML", "current QQQ", "option pnc QQQ ML"}},
      {5, IntegratedQW::kColSymbol, {}},
  };
  for (const Case &c : cases) {
    // Each case compares the whole list, so the calls of the one before are dropped.
    station.calls.clear();
    w->OnDoubleClick(c.row, c.column);
    EXPECT_EQ(station.calls, c.calls) << c.row;
  }
  station.calls.clear();
  w->SelectRow(4);
  w->OnStockPnc(true);
  w->OnSetAlert();
  // For an option row the stock window opens on the underlying, IBM, while the alert is set on the
  // option itself.
  EXPECT_EQ(station.calls, (std::vector<std::string>{"current IBM", "pnc+chart IBM", "alert IBM 260117 CALL 100"}));
}

TEST_F(IntegratedQuoteWatchTest, TheRightClickMenuGreysWhatNeedsARow) {
  IntegratedQW *w = Open(2, "IBM|");
  ASSERT_NE(w, nullptr);
  // Collects the ids of greyed items in menu order, at the top level only.
  auto grayed = [](const std::vector<plat::PopupMenuItem> &menu) {
    std::vector<int> ids;
    for (const plat::PopupMenuItem &item : menu)
      if (item.grayed)
        ids.push_back(item.id);
    return ids;
  };
  EXPECT_TRUE(grayed(w->RightClickMenu(0)).empty());
  // A separator greys four commands; a click on no row greys one more, since there is nothing to
  // act on.
  EXPECT_EQ(grayed(w->RightClickMenu(1)), (std::vector<int>{20258, 20357, 20257, 20332}));
  EXPECT_EQ(grayed(w->RightClickMenu(-1)), (std::vector<int>{20258, 20357, 20257, 20332, 20528}));
  // A pick runs the command: Show Caption Bar turns the shared flag over.
  fakes.menus.picks = {IntegratedQW::kCmdShowCaption};
  w->OnRightClick(-1);
  EXPECT_FALSE(surface->caption_bar());
  // The caption flag is stored in a section common to the watches, while staying on top is stored
  // in the watch's own, IQW2.
  EXPECT_EQ(dov::GetIniString("IntegratedQuoteWatch", "ShowCaptionBar", ""), "0");
  fakes.menus.picks = {IntegratedQW::kCmdAlwaysOnTop};
  surface->Click(IntegratedQW::kToolsMenu);
  EXPECT_TRUE(surface->top_most());
  EXPECT_EQ(dov::GetIniString("IQW2", "AlwaysOnTop", ""), "1");
  EXPECT_TRUE(w->ToolsMenu()[0].checked);
}

TEST_F(IntegratedQuoteWatchTest, ToolsKeepColoursAndPickColumns) {
  IntegratedQW *w = Open(2, "IBM");
  ASSERT_NE(w, nullptr);
  QuoteWatchColors chosen = IntegratedQW::DefaultColors();
  chosen.background = 0x112233;
  chosen.separator = 0x445566;
  dialogs.colors = chosen;
  w->OnSetColor();
  // The watch offers its defaults along with its current colours, whatever the dialog does with
  // them.
  EXPECT_EQ(dialogs.offeredDefaults, IntegratedQW::DefaultColors());
  // Colours are stored as decimal text.
  EXPECT_EQ(dov::GetIniString("IQW2", "BackColor", ""), std::to_string(0x112233));
  EXPECT_EQ(dov::GetIniString("IQW2", "SeparatorColor", ""), std::to_string(0x445566));

  dialogs.pick = IntegratedQuoteWatchColumnPick{.selected = {"Last", "Symbol", "Vol"}, .available = {"Bid"}};
  w->OnSelectColumns();
  EXPECT_EQ(dialogs.offeredShown.front(), "Symbol");
  EXPECT_EQ(dialogs.offeredHidden.front(), "Incr Vol");
  const plat::ListHeader &header = w->List().GetHeaderCtrl();
  const std::vector<int> order = header.GetOrderArray();
  // Checked first, because the next line takes four elements.
  ASSERT_GE(order.size(), 4u);
  // The picked columns come first in their picked order, followed by the available ones.
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4),
            (std::vector<int>{IntegratedQW::kColLast, IntegratedQW::kColSymbol, IntegratedQW::kColVolume,
                              IntegratedQW::kColBid}));
  EXPECT_EQ(header.GetItem(IntegratedQW::kColVolume)->width, 70);
  // A hidden column stays in the header with width 0, so column numbers do not shift. Description,
  // in neither list, has width 0 too.
  EXPECT_EQ(header.GetItem(IntegratedQW::kColBid)->width, 0);
  EXPECT_EQ(header.GetItem(IntegratedQW::kColDescription)->width, 0);

  w->OnCopySymbols();
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  // A heading line, then one symbol to a line.
  EXPECT_EQ(copied, "Symbol\nIBM\n");
}

TEST_F(IntegratedQuoteWatchTest, TheKindReusesOpenWatchesPicksFreeNumbersAndRefusesOthers) {
  IntegratedQW *w = Open(3, "A");
  ASSERT_NE(w, nullptr);
  // The same section again raises the open watch, so the count stays at one.
  EXPECT_TRUE(
      kinds.Open(kIntegratedQuoteWatchKind, context, IntegratedQuoteWatchOpen{.section = "IQW3", .command = 20536})
          .opened);
  EXPECT_EQ(open.size(), 1u);
  // 0 and 16 lie outside 1 to 15, "IQW03" is not how the section of 3 is spelt, and the last two
  // have no number or the wrong prefix.
  for (const char *bad : {"IQW0", "IQW16", "IQW03", "IQWx", "QuoteWatch"})
    EXPECT_FALSE(
        kinds.Open(kIntegratedQuoteWatchKind, context, IntegratedQuoteWatchOpen{.section = bad, .command = 0}).opened)
        << bad;
  // "New..." takes the first number without a name (watch 3 has one now).
  dov::WriteIniString("IQW1", "DisplayName", "Mine");
  ASSERT_TRUE(kinds
                  .Open(kIntegratedQuoteWatchKind, context,
                        IntegratedQuoteWatchOpen{.section = {}, .command = int{IntegratedQW::kNewWatchCommand}})
                  .opened);
  ASSERT_NE(open.FindBySection("IQW2"), nullptr);
  // Only the new watch refills the menu; opening or raising watch 3 did not.
  EXPECT_EQ(station.menuRefills, 1);
  const plat::Rect placed = fakes.dialogs.OpenSurface(IntegratedQW::kIdd)->window_rect();
  EXPECT_EQ(placed.right - placed.left, 1100);
  EXPECT_EQ(placed.bottom - placed.top, 230);
  const auto count = kinds.Open(kIntegratedQuoteWatchLayout, context, LayoutOpenWindows{});
  // Watches 2 and 3 are open, and the count arrives in code.
  EXPECT_EQ(count.code, 2);
  EXPECT_TRUE(open.AnyContains("A"));
}

TEST_F(IntegratedQuoteWatchTest, ClosingSavesTheListAndStopsListening) {
  IntegratedQW *w = Open(2, "A||B");
  ASSERT_NE(w, nullptr);
  // Emptied behind the window's back, so "A||B" can come only from the save on closing.
  dov::WriteIniString("IQW2", "Symbols", "");
  // The window goes with its close box, so w is not used after this.
  surface->CloseBox();
  EXPECT_EQ(Stored(2), "A||B");
  EXPECT_EQ(open.size(), 0u);
  EXPECT_TRUE(securities.Find("A", 0)->Listeners().empty());
  EXPECT_TRUE(securities.Find("B", 0)->Listeners().empty());
}

TEST_F(IntegratedQuoteWatchTest, RenameWritesTheNameAndRefillsTheMenu) {
  IntegratedQW *w = Open(2, "A");
  ASSERT_NE(w, nullptr);
  // One answer per rename: accepted after trimming, cancelled, and refused for its bar.
  dialogs.texts = {std::string(" Tech "), std::nullopt, std::string("a|b")};
  w->OnRenameWindow();
  EXPECT_EQ(surface->GetTitle(), "Quote Watch - Tech");
  EXPECT_EQ(dov::GetIniString("IQW2", "DisplayName", ""), "Tech");
  w->OnRenameWindow();
  w->OnRenameWindow();
  EXPECT_EQ(w->DisplayName(), "Tech");
  // Each of the three calls refills the menu, the cancelled and the refused one included; the open
  // itself added none.
  EXPECT_EQ(station.menuRefills, 3);
}

} // namespace
} // namespace qel
