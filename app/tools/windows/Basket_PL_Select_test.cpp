/*
 * Drives the sent-basket list through fake dialogs, keyboard, menus and clipboard, while the
 * baskets come from a real BasketCollection. The fixture fills the collection and the quotes,
 * Open() builds the window from a context, and the tests then act on it by clicks, keys,
 * dispatched messages or direct calls. What the window asks of the station goes to a recording
 * view, so commands and P&L openings are checked as strings. Time moves only when a test advances
 * the clock or the loop. Baskets have to be added before Open() to be listed at once; later ones
 * wait for the timer.
 */
#include "app/tools/windows/Basket_PL_Select.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using PLS = CBasket_PL_Select;

// Answers for the station with fixed identity, rates from a map, and two logs in place of real
// commands and windows. It borrows the collection and the securities, so both must outlive it.
class SentListView : public SentBasketsView {
public:
  explicit SentListView(BasketCollection &baskets, Securities &securities)
      : m_baskets(baskets), m_securities(securities) {}
  // Goes through the program's own CollectionBaskets, so key order comes from the collection and
  // not from the order in which a test adds its baskets.
  std::vector<Basket *> SentBaskets() override { return CollectionBaskets(&m_baskets); }
  Securities *BasketSecurities() override { return &m_securities; }
  std::string StationId() const override { return "ST1"; }
  bool IsMyBranch(const std::string &branch) const override { return branch == "NY"; }
  std::string BaseCurrency() const override { return baseCurrency; }
  // The key is the two codes run together: USD to EUR looks up "USDEUR" and gives 0.5. A pair not
  // in the map gives 0, the contract's value for an unknown rate. "USDUSD" is not in the map
  // either, so dollar figures must come out without a known rate from here.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    const auto found = rates.find(from + to);
    return found == rates.end() ? 0 : found->second;
  }
  // Logged as number, space, basket id, for example "20046 AB", so one comparison checks the
  // command, its basket and the order.
  void StartBasketCommand(Basket &basket, int command) override {
    commands.push_back(std::to_string(command) + " " + basket.GetBasketId());
  }
  // Keeps only the title, which already names the basket, station and branch, and reports success.
  bool OpenBasketPL(Basket &, const std::string &title) override {
    opened.push_back(title);
    return true;
  }

  std::string baseCurrency = "USD";
  std::map<std::string, double> rates{{"USDEUR", 0.5}};
  std::vector<std::string> commands;
  std::vector<std::string> opened;

private:
  BasketCollection &m_baskets;
  Securities &m_securities;
};

// Monday 2026-01-05 10:00 UTC, as the station's clock.
class SentBasketListTest : public ::testing::Test {
protected:
  // The loop is handed to the window services before any window exists, so that the list's timer
  // runs when a test advances the loop. The folder must exist before a bench file is saved or the
  // directory is counted.
  SentBasketListTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 10});
    fakes.services.SetLoop(&loop);
    settings.values["FilesDirectory"] = folder;
    std::filesystem::create_directories(folder);
    baskets.SetSecurities(&securities);
    Quote("IBM", 10, 11, 10.5);
    Quote("SAP", 50, 52, 51);
  }

  // Sets the prices and tells no window. A test that wants the list to notice must dispatch the
  // change message itself.
  void Quote(const std::string &symbol, double bid, double ask, double last) {
    QuotedSecurity &q = securities.Add(symbol);
    q.bid = bid;
    q.ask = ask;
    q.last = last;
  }
  // A basket of the collection buying 100 IBM (and 10 SAP when asked).
  Basket *AddBasket(const std::string &id, const std::string &branch = "NY", const std::string &station = "ST1",
                    bool withSap = false) {
    // The collection takes ownership at Add; the pointer handed back is borrowed and stays usable
    // while the basket remains in the collection. At the opening quotes the basket is worth 100 x
    // 10.5 = 1,050 at last, or 1,050 + 10 x 51 = 1,560 with SAP.
    std::unique_ptr<Basket> made = baskets.MakeBasket();
    made->SetBranch(branch);
    made->SetStationId(station);
    made->SetBasketDate(20260105);
    made->SetBasketId(id);
    made->SetSideCode('B');
    made->SetShares(1);
    made->SetDescription("desc " + id);
    made->AddItem("IBM", 100);
    if (withSap)
      made->AddItem("SAP", 10);
    return baskets.Add(std::move(made));
  }
  // Returns the window registered in `open`, which is null if none was made, so callers assert on
  // it first. `surface` is looked up again on each call, because a reopened list has a new one.
  PLS *Open() {
    WindowContext context(fakes.services);
    context.Offer<SentBasketsView>(&view).Offer<BasketMoneyWindows>(&open);
    EXPECT_TRUE(PLS::Open(context));
    surface = fakes.dialogs.OpenSurface(PLS::kIdd);
    return open.SentBaskets();
  }
  // Holds one cell per row from top to bottom, so comparing it with a list checks the number of
  // rows and their order as well as the text.
  std::vector<std::string> Column(PLS &w, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < static_cast<int>(w.Rows().size()); ++row)
      cells.push_back(w.GetCellText(row, column));
    return cells;
  }
  // Counts just the folder's own entries whose extension is exactly ".Bch"; the comparison adds 1
  // or 0.
  size_t BenchFiles() const {
    size_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      count += entry.path().extension() == ".Bch";
    return count;
  }

  // Declaration order matters: the loop needs the clock, the collection needs its services and
  // settings, and the view needs the collection and the securities. Destruction runs the other way
  // round.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  std::string folder = env.File("benches/");
  FakeBasketServices basketServices;
  MapBasketSettings settings;
  QuotedSecurities securities;
  BasketCollection baskets{basketServices, settings};
  SentListView view{baskets, securities};
  BasketMoneyWindows open;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(SentBasketListTest, RowsShowEverySentBasketWithMarksAndConvertedMoney) {
  AddBasket("AB");              // this station, the trader's branch
  AddBasket("AC", "LN");        // this station, another branch
  AddBasket("AD", "NY", "st1"); // another station (the id differs in case)
  AddBasket("AE")->SetAnalysisOnly(true);
  AddBasket("AF")->SetPreview(true);
  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  // Five baskets give three rows: the analysis-only and the preview basket are left out. LN sorts
  // before NY, so AC leads although AB was added first, and AB is row 1 in the money checks below.
  EXPECT_EQ(Column(*w, PLS::kName),
            (std::vector<std::string>{"*    LN  ST1 AC   20260105", "$    NY  ST1 AB   20260105",
                                      ".    NY  st1 AD   20260105"}));
  EXPECT_EQ(w->GetCellText(0, PLS::kDate), "1/5/2026");
  EXPECT_EQ(w->GetCellText(0, PLS::kInstr), "BUY");
  EXPECT_EQ(w->GetCellText(0, PLS::kTime), "") << "a basket never sent has no time";
  EXPECT_EQ(w->GetCellText(9, PLS::kBranch), "") << "outside the rows";
  // The first 56 characters end just after "USD,"; the rest of the note is left unchecked.
  EXPECT_EQ(surface->GetText(PLS::kNote).substr(0, 56), "Positions expressed in currency of trade, totals in USD,");

  // 100 IBM at bid 10, ask 11, last 10.5: in dollars, then in euros at 0.5
  // a dollar, then at no known rate. "% Complete" is never converted.
  struct Case {
    const char *currency;
    std::vector<std::string> cells; // last, bid, ask value; % complete
  };
  const Case cases[] = {
      {"USD", {"1,050.00", "1,000.00", "1,100.00", "_"}},
      {"EUR", {"525.00", "500.00", "550.00", "_"}},
      {"JPY", {"_", "_", "_", "_"}},
  };
  // The same window is switched from one currency to the next, so each pass also shows that
  // figures are converted from dollars and not from the previous display: 1,050 x 0.5 = 525, and a
  // rate of 0 draws "_".
  for (const Case &c : cases) {
    SCOPED_TRACE(c.currency);
    w->OnBaseCurrencyChanged(c.currency, true);
    EXPECT_EQ(w->DisplayCurrency(), c.currency);
    const std::vector<std::string> cells = {w->GetCellText(1, PLS::kLastValue), w->GetCellText(1, PLS::kBidValue),
                                            w->GetCellText(1, PLS::kAskValue),
                                            w->GetCellText(1, PLS::kPercentComplete)};
    EXPECT_EQ(cells, c.cells);
  }
  surface->Click(plat::kIdCancel);
}

TEST_F(SentBasketListTest, QuoteBurstsRecalculateABasketOnceEveryTwoSeconds) {
  Basket *basket = AddBasket("AB");
  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetCellText(0, PLS::kLastValue), "1,050.00");
  // Both change messages carry the basket's address in lParam.
  const plat::LParam parameter = reinterpret_cast<plat::LParam>(basket);

  Quote("IBM", 10, 11, 12);
  env.clock.AdvanceMs(1000);
  w->Dispatch(PLS::kMsgLineQuoteChanged, 0, parameter);
  EXPECT_EQ(w->GetCellText(0, PLS::kLastValue), "1,050.00") << "within 2 seconds of the last recalculation";
  // Now 2.5 seconds after the calculation at opening but only 1.5 after the refused message. The
  // refresh goes through, so a refused message must not restart the 2 seconds. The new value is
  // 100 x 12.
  env.clock.AdvanceMs(1500);
  w->Dispatch(kMsgBasketChanged, 0, parameter);
  EXPECT_EQ(w->GetCellText(0, PLS::kLastValue), "1,200.00");

  // A message naming no listed basket reads nothing through its pointer.
  env.clock.AdvanceMs(5000);
  // With 5 seconds gone the throttle cannot be what keeps the old figure; a recalculation would
  // show 1,300.00. The address belongs to no basket, so it may only be compared with the listed
  // ones, never followed.
  Quote("IBM", 10, 11, 13);
  w->Dispatch(kMsgBasketChanged, 0, 0x1234);
  EXPECT_EQ(w->GetCellText(0, PLS::kLastValue), "1,200.00");
  surface->Click(plat::kIdCancel);
}

TEST_F(SentBasketListTest, TimerListsNewBasketsInSortOrderAndNeverDropsRows) {
  AddBasket("AC");
  Basket *benchmark = AddBasket("AA");
  benchmark->SetAnalysisOnly(true);
  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  w->SortBy(PLS::kId, false);
  // Only AC is listed; the analysis-only AA is held back until its flag is cleared.
  ASSERT_EQ(w->Rows().size(), 1u);

  AddBasket("AD");
  AddBasket("AB");
  benchmark->SetAnalysisOnly(false); // its first order arrived
  // One timer period picks up the two new baskets and the one that has just qualified. They must
  // land in the chosen descending order, not at the end.
  loop.AdvanceMs(PLS::kTimerPeriodMs);
  EXPECT_EQ(Column(*w, PLS::kId), (std::vector<std::string>{"AD", "AC", "AB", "AA"}));

  w->SortBy(PLS::kColumnCount, true); // no such column: ignored
  w->SortBy(PLS::kDescr, true);
  EXPECT_EQ(Column(*w, PLS::kId), (std::vector<std::string>{"AA", "AB", "AC", "AD"}));
  EXPECT_EQ(Column(*w, PLS::kDescr), (std::vector<std::string>{"desc AA", "desc AB", "desc AC", "desc AD"}));
  surface->Click(plat::kIdCancel);
}

TEST_F(SentBasketListTest, SortingByMoneyUsesTheStoredFigures) {
  AddBasket("AA");
  AddBasket("AB", "NY", "ST1", true); // adds 10 SAP: the larger value
  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  // AB holds 1,560 against 1,050 for AA, so descending order puts it first.
  w->SortBy(PLS::kLastValue, false);
  EXPECT_EQ(Column(*w, PLS::kId), (std::vector<std::string>{"AB", "AA"}));
  w->SortBy(PLS::kLastValue, true);
  EXPECT_EQ(Column(*w, PLS::kId), (std::vector<std::string>{"AA", "AB"}));
  // The selection moves with its basket.
  w->SelectRows({1});
  w->SortBy(PLS::kLastValue, false);
  EXPECT_EQ(w->SelectedRows(), (std::set<int>{0}));
  surface->Click(plat::kIdCancel);
}

TEST_F(SentBasketListTest, TypeAheadMatchesTheBasketIdFromTheStartRowRound) {
  for (const char *id : {"AB", "AC", "BA", "BB"})
    AddBasket(id);
  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  struct Case {
    const char *text;
    int start;
    int row;
  };
  // The rows are AB, AC, BA, BB. The start row itself counts ("a" from 1 gives 1), and the search
  // wraps ("a" from 2 gives 0). Text longer than the id and empty text match nothing, while a
  // start beyond the last row still finds BA at 2.
  const Case cases[] = {{"a", 0, 0},    {"a", 1, 1}, {"a", 2, 0},  {"bb", 0, 3}, {"Bb", 3, 3},
                        {"abc", 0, -1}, {"", 0, -1}, {"z", 0, -1}, {"b", 9, 2}};
  for (const Case &c : cases)
    EXPECT_EQ(w->FindRow(c.text, c.start), c.row) << c.text << " from " << c.start;

  // Typed in the list: each key moves on to the next match, round.
  for (const int expected : {2, 3, 2}) {
    w->List().OnRowKey('B', 0);
    EXPECT_EQ(w->SelectedRows(), (std::set<int>{expected}));
  }
  w->List().OnRowKey('Z', 0);
  EXPECT_EQ(w->SelectedRows(), (std::set<int>{2})) << "no match keeps the selection";
  surface->Click(plat::kIdCancel);
}

TEST_F(SentBasketListTest, CopyWritesTheHeaderAndTheSelectedRowsInColumnOrder) {
  AddBasket("AA");
  AddBasket("AB");
  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  const std::string header =
      "Name\tBranch\tStationID\tID\tDate\tTime\tInstr\tQuan\tDescr\tCustomer\tFill Cost\tAdj Fill Cost\t"
      "Index Fill Cost\tIndex Adj Fill Cost\t% Complete\tLast Index\tBid Index\tAsk Index\tLast $ Value\t"
      "Bid $ Value\tAsk $ Value\tExec $\tExec P&L\tExec Value\tGain (Slippage)\tUnderlying";
  std::string text;

  // The shortcuts are pressed with the focus on the list and Ctrl held down in the fake keyboard.
  surface->SetFocus(PLS::kList);
  fakes.keyboard.ctrl = true;
  surface->PressKey('C');
  ASSERT_TRUE(fakes.clipboard.GetText(text));
  EXPECT_EQ(text, header) << "no selection: the header alone";

  surface->PressKey('A');
  EXPECT_EQ(w->SelectedRows(), (std::set<int>{0, 1}));
  fakes.keyboard.ctrl = false;
  w->SelectRows({1});
  surface->Click(PLS::kCopy);
  ASSERT_TRUE(fakes.clipboard.GetText(text));
  // Column 0 is spelled out and the others are taken from the window. Lines are joined by "\r\n"
  // with none after the last.
  std::string row = "$    NY  ST1 AB   20260105";
  for (int column = 1; column < PLS::kColumnCount; ++column)
    row += "\t" + w->GetCellText(1, column);
  EXPECT_EQ(text, header + "\r\n" + row);
  // Literal values back up the cells read from the window itself. The two tabs in a row are the
  // empty time of a basket never sent.
  EXPECT_NE(row.find("\tAB\t1/5/2026\t\tBUY\t1\tdesc AB\t"), std::string::npos);
  surface->Click(plat::kIdCancel);
}

TEST_F(SentBasketListTest, OkAndTheBasketCommandsNeedASelection) {
  AddBasket("AA");
  AddBasket("AB", "LN", "ST9");
  PLS *w = Open();
  ASSERT_NE(w, nullptr);

  // Without a selection OK shows the error and puts the focus back on the list, whereas the basket
  // commands below send nothing to the view.
  surface->Click(plat::kIdOk);
  EXPECT_EQ(fakes.prompt.last().text, PLS::kSelectFirst);
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbIconError | plat::kMbSystemModal);
  EXPECT_EQ(surface->GetFocus(), PLS::kList);
  w->OnChangeBasket();
  w->OnCancelBasket();
  EXPECT_TRUE(view.commands.empty()) << "logged only";

  w->SelectRows({0, 1});
  // OK opens one P&L window per selected row, in row order, and leaves the list open for the steps
  // that follow.
  surface->Click(plat::kIdOk);
  // The rows go by branch first: LN's basket comes first.
  EXPECT_EQ(view.opened, (std::vector<std::string>{"Basket P&L - AB ST9@LN", "Basket P&L - AA ST1@NY"}));

  // The context menu's entries act on the first selected basket.
  fakes.menus.picks = {PLS::kChangeBasket, PLS::kBackOutBasket, PLS::kCancelBasket, 0};
  for (int i = 0; i < 4; ++i)
    w->OnContextMenu();
  EXPECT_EQ(view.commands, (std::vector<std::string>{"20046 AB", "20047 AB", "20044 AB"}));
  ASSERT_FALSE(fakes.menus.shown.empty());
  EXPECT_EQ(fakes.menus.shown[0].size(), 3u);
  surface->Click(plat::kIdCancel);
}

TEST_F(SentBasketListTest, ClosingGivesTheReferencesBackAndKeepsEveryBenchFile) {
  Basket *first = AddBasket("AA");
  Basket *second = AddBasket("AB");
  ASSERT_EQ(first->SaveBenchFile(), 0);
  ASSERT_EQ(second->SaveBenchFile(), 0);
  ASSERT_EQ(BenchFiles(), 2u);
  // Taken before the list opens, so the checks measure the list's own reference whatever the
  // collection holds.
  const int32_t held = first->GetRefCount();

  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(first->GetRefCount(), held + 1);
  EXPECT_EQ(first->GetListenerCount(), 1u);
  EXPECT_EQ(fakes.windows.FindByTitle(PLS::kTitle, true) != 0, true);

  // A second command raises the open list.
  PLS *again = Open();
  EXPECT_EQ(again, w);
  EXPECT_EQ(fakes.dialogs.OpenCount(), 1u);

  surface->CloseBox();
  // From here `w` must not be used; the registry has forgotten the window. The baskets and their
  // files stay, as the list only returns what it took.
  EXPECT_EQ(open.SentBaskets(), nullptr);
  EXPECT_EQ(first->GetRefCount(), held);
  EXPECT_EQ(first->GetListenerCount(), 0u);
  EXPECT_EQ(baskets.Count(), 2u);
  EXPECT_EQ(BenchFiles(), 2u);

  // A list destroyed without its Cancel (the program ending) lets go too.
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(first->GetRefCount(), held + 1);
  // This path skips OnCancel, so the reference and the listener have to be released by the
  // destruction itself, and exactly once.
  open.SentBaskets()->DestroyWindow();
  EXPECT_EQ(open.SentBaskets(), nullptr);
  EXPECT_EQ(first->GetRefCount(), held);
  EXPECT_EQ(first->GetListenerCount(), 0u);
  EXPECT_EQ(BenchFiles(), 2u);
}

TEST_F(SentBasketListTest, PinKeepsTheWindowOnTopAndRemembersIt) {
  PLS *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(surface->top_most());
  surface->Click(PLS::kPin);
  EXPECT_TRUE(surface->top_most());
  surface->Click(plat::kIdCancel);
  // `surface` now belongs to the second window, whose pin was never clicked, so its state can only
  // come from what the first one left behind.
  Open();
  EXPECT_TRUE(surface->top_most()) << "the next list opens on top";
  surface->Click(plat::kIdCancel);
}

} // namespace
} // namespace qel
