/*
 * Drives the customer P/L window through fake window services, a stub station and fake securities,
 * and checks what its lists, header, title and controls show. A test typically quotes symbols,
 * books positions and then opens a window, which receives its station and the list of open windows
 * through a WindowContext. Cash is signed, negative for a purchase, so the expected P/L is total
 * position times current price plus total cash. Time comes from a manual loop, so refreshes on the
 * timer happen when a test advances it. The last two tests start from the registered window kind
 * rather than from the window's own Open.
 */
#include "app/positions/windows/CustomerPL2.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using PL = CCustomerPL2;

// Answers the window's questions from public fields, so a test can change a field between two
// steps and the next question gets the new answer. The positions and securities pointers are
// borrowed and stay null until the fixture's constructor sets them.
class CustomerPL2TestStation : public CustomerPLStation {
public:
  CustomerPositionCollection *PLPositions() override { return positions; }
  Securities *PLSecurities() override { return securities; }
  bool IsMyCustomer(const std::string &account) override { return mine.count(account) != 0; }
  bool IsMyAllocationAccount(const std::string &account) override { return allocation.count(account) != 0; }
  bool IsStartupMode() override { return startup; }
  std::string BaseCurrency() override { return base; }
  // The key is the two codes joined, so direction matters: "USDEUR" in the map answers USD to EUR,
  // while EUR to USD still gives 0. Equal codes give 1 without a look at the map.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    if (from == to)
      return 1;
    const auto found = rates.find(from + to);
    return found == rates.end() ? 0 : found->second;
  }
  std::string FormatRate(const std::string &from, const std::string &to) override { return from + ">" + to; }
  // The count comes first because indexing the map directly would insert a zero cost for a symbol
  // that was merely asked about.
  double CostPerUnit(const std::string &symbol) override { return costs.count(symbol) ? costs[symbol] : 0; }
  bool CostOfPositionEnabled() override { return costEnabled; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }

  CustomerPositionCollection *positions = nullptr;
  Securities *securities = nullptr;
  // Not a condition for opening a window: the group test below opens one that names ACC9 and one
  // for a long unknown word, and neither is in this set.
  std::set<std::string> mine{"ACC1", "ACC2", "ACC3"};
  std::set<std::string> allocation;
  bool startup = false;
  std::string base = "USD";
  std::map<std::string, double> rates;
  std::map<std::string, double> costs;
  bool costEnabled = false;
};

// Records the entries it is handed and opens nothing, so a test can tell handing over a saved
// entry from opening a window.
class CustomerPL2TestOpener : public CustomerPLOpener {
public:
  void OpenCustomerPLWindow(const PlWindowEntry &saved) override { opened.push_back(saved); }
  std::vector<PlWindowEntry> opened;
};

class CustomerPL2Test : public ::testing::Test, protected PositionsFixture {
protected:
  // The loop is attached before a test body can open a window, so that AdvanceMs drives the
  // window's timer. The station gets the addresses of the fixture's own collections, which
  // therefore must outlive every use of it.
  CustomerPL2Test() {
    fakes.services.SetLoop(&loop);
    station.positions = &positions;
    station.securities = &securities;
    securities.stocks = true;
  }
  // The windows are closed in the destructor's body, while the station, the fake services and the
  // loop are still alive; the members are destroyed only after it.
  ~CustomerPL2Test() override { open.CloseAll(); }

  // A stock the positions value at `mark` and the window quotes at `last`.
  void Quote(const std::string &symbol, double mark, double last, const std::string &currency = "USD") {
    // Two separate sources are filled here: these facts serve the positions, and the fake quoted
    // security serves the window. Passing different values for mark and last would let the two
    // disagree.
    SecurityFacts &facts = Security(symbol);
    facts.mark = facts.last = mark;
    facts.currency = currency;
    FakeQuotedSecurity &quoted = securities.Add(symbol);
    quoted.last = last;
    quoted.currencyCode = currency;
  }
  // The defaults give display type 3, breakdown 1 and view 0, the setting in which start, today
  // and total figures are shown together. The tests check the returned pointer before using it and
  // never delete it.
  PL *Open(const std::string &accounts, int displayType = 3, int breakdown = 1, int view = 0) {
    WindowContext context(fakes.services);
    context.Offer<CustomerPLStation>(&station).Offer<CCustomerPL2Vector>(&open);
    PL *window = PL::Open(context, {.accounts = accounts,
                                    .placement = {},
                                    .applyValues = true,
                                    .displayType = displayType,
                                    .breakdown = breakdown,
                                    .view = view});
    // Overwritten at every call, so a test that opens several windows must check the surface of
    // one before it opens the next.
    surface = fakes.dialogs.OpenSurface(PL::kIdd);
    return window;
  }
  // The detail rows as symbol and the cells of the columns asked.
  static std::vector<std::vector<std::string>> Cells(CListCtrlEx2 &list, const std::vector<int> &columns) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.GetRowCount(); ++row) {
      std::vector<std::string> cells;
      for (int column : columns)
        cells.push_back(list.GetCellText(row, column));
      rows.push_back(cells);
    }
    return rows;
  }

  // The loop is built from this environment's clock, so env has to stay declared above it: members
  // are constructed in order of declaration and destroyed in reverse.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeSecuritiesOf<FakeQuotedSecurity> securities;
  CustomerPL2TestStation station;
  CCustomerPL2Vector open;
  plat::FakeSurface *surface = nullptr;
};

// Covers a long, a short and a flat position side by side. For IBM, 100 shares for -1000 and 50
// for -550 make 150 shares and -1550 in cash; at 12 that is 1800 - 1550 = 250 of P/L, and the
// average is 1550 / 150 = 10.3333. MSFT is short 10 with 250 received, so at 20 it shows 250 - 200
// = 50.
TEST_F(CustomerPL2Test, DetailRowsShowThePositionsFiguresAndColours) {
  Quote("IBM", 12, 12);
  Quote("MSFT", 20, 20);
  Quote("XOM", 0, 0);
  StartPosition("ACC1", "IBM", 100, -1000);
  positions.AddAdjustment("ACC1", "IBM", 50, -550);
  StartPosition("ACC1", "MSFT", -10, 250);
  // Flat today: sold what it held at the start.
  StartPosition("ACC1", "XOM", 10, -80);
  // The position ends at 0, so its P/L is just the cash, -80 + 90 = 10, whatever the price. Price
  // 0 makes the current-price cell fall back to 80 / 10 = 8.
  positions.AddAdjustment("ACC1", "XOM", -10, 90);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetTitle(), "ACC1 - Customer P/L");
  CListCtrlEx2 &detail = w->DetailList();
  const std::vector<int> columns = {PL::kColSymbol,    PL::kColStartPos,  PL::kColTodayPos,     PL::kColTotalPos,
                                    PL::kColPrevPrice, PL::kColTodayAvg,  PL::kColTotalAvg,     PL::kColStartValue,
                                    PL::kColTodayCash, PL::kColTotalCash, PL::kColCurrentPrice, PL::kColPL,
                                    PL::kColSellLimit};
  EXPECT_EQ(
      Cells(detail, columns),
      (std::vector<std::vector<std::string>>{
          {"IBM", "100", "50", "150", "10.0000", "11.0000", "10.3333", "-1,000.00", "-550.00", "-1,550.00", "12.0000",
           "250.00", "N/A"},
          {"MSFT", "-10", "0", "-10", "25.0000", "_", "25.0000", "250.00", "_", "250.00", "20.0000", "50.00", "N/A"},
          // No price: the account's own average stands in.
          {"XOM", "10", "-10", "0", "8.0000", "9.0000", "_", "-80.00", "90.00", "10.00", "8.0000", "10.00", "N/A"},
      }))
      << "rows in symbol order; the flat row shown while HideFlatPosDetails is off";
  // The row indexes follow the symbol order checked above: 0 is IBM, 1 is MSFT and 2 is XOM.
  const auto &colors = w->GetColors();
  EXPECT_EQ(detail.GetRowColor(0), colors.longPos);
  EXPECT_EQ(detail.GetRowColor(1), colors.shortPos);
  EXPECT_EQ(detail.GetRowColor(2), colors.flatPos);
  EXPECT_EQ(
      Cells(w->SummaryList(), {0, 1, 2}),
      (std::vector<std::vector<std::string>>{{"IBM", "250.00", "0"}, {"MSFT", "50.00", "0"}, {"XOM", "10.00", "0"}}));

  // Intraday only: the start columns go and the flat row has a position.
  w->SetPositionBreakdown(1, 0, 0);
  // A hidden column stays in the header with width 0, so column indexes keep their meaning in each
  // breakdown.
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColStartPos)->width, 0);
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColTodayPos)->width, 80);
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColTotalPos)->width, 0);
  EXPECT_EQ(surface->GetText(PL::kDisplayType), "Intraday Pos");
  // XOM traded -10 today, so with the start position left out it counts as short instead of flat.
  // The row is looked up by symbol because the set of rows has changed.
  EXPECT_EQ(detail.GetRowColor(detail.FindRow("XOM", -1)), colors.shortPos);
  EXPECT_EQ(detail.FindRow("MSFT", -1), -1) << "no trade today in MSFT";
}

// Follows how the account text becomes a selection: a GROUP- word is replaced by its members, and
// the group itself is remembered only when it is the sole word. The sums are 100 + 300 = 400
// shares and -900 - 3300 = -4200 in cash, which gives an average of 10.5 and, at 10, a P/L of 4000
// - 4200 = -200.
TEST_F(CustomerPL2Test, AGroupSumsItsMembersAndSeveralAccountsHaveNoSellLimit) {
  Quote("IBM", 10, 10);
  positions.AddStartPosition("ACC1", "IBM", 100, -900, "USD", 500);
  // The -1 must not enter the group's sell limit: the expected cell is 500, not 499.
  positions.AddStartPosition("ACC2", "IBM", 300, -3300, "USD", -1);
  CustomerGroup *group = positions.GetOrAddGroup("DESK");
  group->AddMember("ACC1");
  group->AddMember("ACC2");

  PL *w = Open("GROUP-DESK");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Selection(), "ACC1 ACC2");
  EXPECT_EQ(w->Group(), group);
  EXPECT_EQ(surface->GetTitle(), "GROUP-DESK (ACC1 ACC2) - Customer P/L");
  EXPECT_EQ(
      Cells(w->DetailList(), {PL::kColTotalPos, PL::kColTotalAvg, PL::kColTotalCash, PL::kColPL, PL::kColSellLimit}),
      (std::vector<std::vector<std::string>>{{"400", "10.5000", "-4,200.00", "-200.00", "500"}}));

  // The same accounts without the group: no sell limit to show.
  PL *plain = Open("ACC1 ACC2 ACC9");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Group(), nullptr);
  // ACC9 holds nothing, so the total stays at 400. The sell limit turns to N/A because several
  // accounts are selected without a group.
  EXPECT_EQ(Cells(plain->DetailList(), {PL::kColTotalPos, PL::kColSellLimit}),
            (std::vector<std::vector<std::string>>{{"400", "N/A"}}));

  // A group named with an account keeps no group; an unknown group is
  // skipped and the rest still counts.
  PL *mixed = Open("ACC3 GROUP-NONE GROUP-DESK");
  ASSERT_NE(mixed, nullptr);
  // The selection text keeps the order in which the words were given, with the group's members put
  // in its place, while Accounts() is a sorted set.
  EXPECT_EQ(mixed->Selection(), "ACC3 ACC1 ACC2");
  EXPECT_EQ(mixed->Accounts(), (std::set<std::string>{"ACC1", "ACC2", "ACC3"}));
  EXPECT_EQ(mixed->Group(), nullptr);

  // A member already named is not added twice; a word of 40 characters
  // names the account of its first 31.
  PL *named = Open("ACC1 GROUP-DESK");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->Selection(), "ACC1 ACC2");
  PL *longWord = Open(std::string(40, 'A'));
  ASSERT_NE(longWord, nullptr);
  EXPECT_EQ(longWord->Accounts(), (std::set<std::string>{std::string(31, 'A')}));
}

// The start position of 100 counts as a buy and today's -40 as a sell, so the same symbol fills
// two rows and neither is netted against the other. The view is passed at opening, and the check
// box and the instruction column must already agree with it.
TEST_F(CustomerPL2Test, BuysAndSellsShowEachSideOnItsOwnRow) {
  Quote("IBM", 10, 10);
  StartPosition("ACC1", "IBM", 100, -900);
  positions.AddAdjustment("ACC1", "IBM", -40, 420);
  PL *w = Open("ACC1", 3, 1, PL::kViewBuysAndSells);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetCheck(PL::kBuysAndSells), plat::kBstChecked);
  EXPECT_EQ(w->DetailList().GetHeaderCtrl().GetItem(PL::kColInstr)->width, 75);
  EXPECT_FALSE(surface->IsEnabled(PL::kCloseout));
  EXPECT_EQ(Cells(w->DetailList(), {PL::kColInstr, PL::kColTotalPos, PL::kColTotalCash}),
            (std::vector<std::vector<std::string>>{{"BUY", "100", "-900.00"}, {"SELL", "-40", "420.00"}}));
  // The second argument is the row after which the search starts: -1 searches from the top and
  // finds the BUY row, and 0 goes on to the SELL row. Code that needs both sides has to search
  // twice.
  EXPECT_EQ(w->DetailList().FindRow("IBM", -1), 0);
  EXPECT_EQ(w->DetailList().FindRow("IBM", 0), 1);
}

// Shows the difference between the two kinds of rebuild. With false, a row that is no longer
// produced stays in the list with its position set to zero; with true, the list is made afresh and
// the row is gone.
TEST_F(CustomerPL2Test, RowsARebuildNoLongerMakesKeepZeroUntilAFullRebuild) {
  Quote("IBM", 10, 10);
  Quote("MSFT", 20, 20);
  StartPosition("ACC1", "IBM", 100, -900);
  StartPosition("ACC1", "MSFT", 10, -150);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  // Set after the window was opened, so MSFT already has a row when its position becomes flat and
  // the switch starts to leave it out.
  w->GetSwitches().hideFlatPosDetails = true;
  positions.AddAdjustment("ACC1", "MSFT", -10, 200);
  w->RebuildPositions(false);
  // The cash cell still shows -150.00 from the earlier build. Today's 200 has not been added,
  // which shows that only the position of the leftover row was touched.
  EXPECT_EQ(Cells(w->DetailList(), {PL::kColSymbol, PL::kColTotalPos, PL::kColTotalCash}),
            (std::vector<std::vector<std::string>>{{"IBM", "100", "-900.00"}, {"MSFT", "0", "-150.00"}}));
  w->RebuildPositions(true);
  EXPECT_EQ(Cells(w->DetailList(), {PL::kColSymbol}), (std::vector<std::vector<std::string>>{{"IBM"}}));
  // Net view with HideFlatPosSummary: an underlying whose rows sum to no
  // position leaves the summary, whatever its P/L.
  w->GetSwitches().hideFlatPosSummary = true;
  // MSFT still has -150 + 200 = 50 of P/L here, so its absence from the summary follows from the
  // position alone.
  w->RebuildPositions(true);
  EXPECT_EQ(Cells(w->SummaryList(), {0}), (std::vector<std::vector<std::string>>{{"IBM"}}));
}

// Rebuilds are throttled: a price change soon after a rebuild is noted as pending and left to the
// timer, and a later one is handled at once. The rebuild time stamp is what tells the two apart,
// so the manual clock must move between the checks.
TEST_F(CustomerPL2Test, PriceChangesAndMarksWaitForTheTimerWithinTwoSeconds) {
  Quote("IBM", 10, 10);
  StartPosition("ACC1", "IBM", 100, -900);
  PL *w = Open("ACC1");
  PL *other = Open("ACC2");
  ASSERT_TRUE(w && other);
  const plat::FileTime built = w->LastRebuild();

  loop.AdvanceMs(1500);
  // Only 1.5 seconds have passed since the window was built, so the message sets the pending flag
  // and leaves the time stamp alone.
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_TRUE(w->IsPricePending());
  EXPECT_EQ(w->LastRebuild(), built);

  // Marks reach the windows of the account only; a full mark sticks.
  open.SetRefreshFlag("ACC1", true);
  // The second mark asks for a light refresh and must not cancel the full one requested just
  // before.
  open.SetRefreshFlag("ACC1", false);
  EXPECT_TRUE(w->IsDirty());
  EXPECT_TRUE(w->IsFullRequested());
  EXPECT_FALSE(other->IsDirty());

  // Nothing rebuilds while the station replays the day.
  station.startup = true;
  // The timer has time to run here, yet the marks must survive: they are kept for the first tick
  // after startup ends and not dropped.
  loop.AdvanceMs(3000);
  EXPECT_EQ(w->LastRebuild(), built);
  EXPECT_TRUE(w->IsDirty());
  station.startup = false;
  loop.AdvanceMs(3000);
  EXPECT_GT(w->LastRebuild(), built);
  // One rebuild settles all three requests together, so none of them may cause another.
  EXPECT_FALSE(w->IsDirty() || w->IsFullRequested() || w->IsPricePending());

  // More than 2 seconds after a rebuild a price change rebuilds at once.
  securities.Add("IBM").last = 11;
  loop.AdvanceMs(2100);
  // Read after the clock has moved, so the increase checked below can come only from the
  // dispatched message and not from a timer tick.
  const plat::FileTime before = w->LastRebuild();
  w->Dispatch(kMsgSecurityChanged, 0, 0);
  EXPECT_GT(w->LastRebuild(), before);
  EXPECT_EQ(w->DetailList().GetCellText(0, PL::kColCurrentPrice), "11.0000");

  // Unlike SetRefreshFlag this names no account, so the window of ACC2 is marked as well.
  open.OnAllocationsChanged();
  EXPECT_TRUE(w->IsAllocationChanged() && w->IsFullRequested());
  EXPECT_TRUE(other->IsAllocationChanged());
}

// The trade-currency P/L is 100 * 12 - 1000 = 200, and the rate of 0.5 makes 100 of it in EUR. The
// base columns always exist, with width 0 while the base currency is that of the trades, and a
// change of base must update caption, width and cells together.
TEST_F(CustomerPL2Test, BaseCurrencyConvertsTheTotalsAndShowsItsColumns) {
  Quote("IBM", 12, 12);
  StartPosition("ACC1", "IBM", 100, -1000);
  station.rates["USDEUR"] = 0.5;
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  CListCtrlEx2 &detail = w->DetailList();
  EXPECT_FALSE(surface->IsVisible(PL::kCurrencyLabel));
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColPLBase)->caption, "P/L (USD)");
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColPLBase)->width, 0);
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColFxRate)->width, 0);

  open.OnBaseCurrencyChanged("EUR");
  EXPECT_TRUE(surface->IsVisible(PL::kCurrencyLabel));
  EXPECT_EQ(surface->GetText(PL::kCurrencyLabel), "Currency: EUR");
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColPLBase)->caption, "P/L (EUR)");
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColPLBase)->width, 90);
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColFxRate)->width, 90);
  EXPECT_EQ(detail.GetCellText(0, PL::kColPL), "200.00");
  EXPECT_EQ(detail.GetCellText(0, PL::kColPLBase), "100.00");
  EXPECT_EQ(detail.GetCellText(0, PL::kColFxRate), "USD>EUR");
  // rfind with position 0 can match only at the start of the text, so this checks the prefix and
  // leaves the rest of the note open.
  EXPECT_EQ(surface->GetText(PL::kNoteLine).rfind("Positions expressed in currency of trade, totals in EUR,", 0), 0u);

  // The saved layout keeps the neutral title.
  w->Dispatch(plat::kWmClose, 0, 0);
  // Closing saves the column under "P/L (Base)" although its caption now reads "P/L (EUR)"; a key
  // that followed the caption would lose the saved layout at the next change of currency.
  EXPECT_EQ(dov::GetIniString("CustPLPosition", "P/L (Base)", "").empty(), false);
}

// The settings are written before the window is opened because opening is what reads and corrects
// them. A value of 7 decimals is refused, 4 is used instead, and 4 is also stored.
TEST_F(CustomerPL2Test, SettingsOutsideTheirRangeFallBackAndAreWrittenBack) {
  dov::WriteIniString(PL::kSection, "RoundAvgPriceTo", "7");
  dov::WriteIniString(PL::kSection, "ReuseOptionPnc", "1");
  Quote("IBM", 10, 10);
  StartPosition("ACC1", "IBM", 3, -31);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->AverageDecimals(), 4);
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "RoundAvgPriceTo", 0), 4);
  // Getting the default back proves that the key was removed, since a stored value, here "1",
  // would have been returned.
  EXPECT_EQ(dov::GetIniString(PL::kSection, "ReuseOptionPnc", "gone"), "gone");
  EXPECT_EQ(w->DetailList().GetCellText(0, PL::kColTotalAvg), "10.3333");
  // Rows already built keep their text until a rebuild formats them again; a light one is enough.
  // The average is 31 / 3, so 10.3333 becomes 10.33.
  w->SetAverageDecimals(2);
  w->RebuildPositions(false);
  EXPECT_EQ(w->DetailList().GetCellText(0, PL::kColTotalAvg), "10.33");
}

// The cost is 9 a share, the same as the 900 paid for 100 shares, so the P/L at 10 stays 100.
// Turning the feature on before opening is what gives the cost column its width.
TEST_F(CustomerPL2Test, TheCostColumnsSplitRealizedFromUnrealized) {
  station.costEnabled = true;
  station.costs["IBM"] = 9;
  Quote("IBM", 10, 10);
  StartPosition("ACC1", "IBM", 100, -900);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  CListCtrlEx2 &detail = w->DetailList();
  EXPECT_EQ(detail.GetHeaderCtrl().GetItem(PL::kColCostOfPos)->width, 75);
  EXPECT_EQ(detail.GetCellText(0, PL::kColCostOfPos), "9.0000");
  EXPECT_EQ(detail.GetCellText(0, PL::kColPL), "100.00");
  // Several accounts: the cost columns stay empty.
  PL *both = Open("ACC1 ACC2");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->DetailList().GetCellText(0, PL::kColCostOfPos), "");
}

// The Misc settings page's note: the open windows' average prices take the
// decimals; a text that is no number, or a number out of the window's range,
// changes nothing.
TEST_F(CustomerPL2Test, TheSettingsPagesNoteSetsTheAveragePriceDecimals) {
  WindowKinds kinds;
  RegisterCustomerPLWindow(kinds);
  WindowContext context(fakes.services);
  context.Offer<CustomerPLStation>(&station).Offer<CCustomerPL2Vector>(&open);
  ASSERT_TRUE(kinds.Open(kCustomerPLKind, context, std::string("ACC1")).opened);
  ASSERT_EQ(open.Windows().size(), 1u);
  PL *w = open.Windows().front();
  // The cases run in order on one window, so a refused text expects the value left by the case
  // before it: "x" and "" keep 3, while "99" and "-1" keep 2. "2 " shows that a trailing blank is
  // accepted.
  const struct {
    std::string argument;
    int decimals;
  } cases[] = {{"3", 3}, {"x", 3}, {"", 3}, {"2 ", 2}, {"99", 2}, {"-1", 2}, {"4", 4}};
  for (const auto &entry : cases) {
    kinds.Notify(kCustomerPLKind.text, context, WindowNote::kAveragePriceDecimals, entry.argument);
    EXPECT_EQ(w->AverageDecimals(), entry.decimals) << "'" << entry.argument << "'";
  }
  // Another note leaves them.
  kinds.Notify(kCustomerPLKind.text, context, WindowNote::kOrderBarsOnTop, "2");
  // The text "2" would be a valid number of decimals, so the value staying at 4 shows that the
  // kind of note is checked and not just its argument.
  EXPECT_EQ(w->AverageDecimals(), 4);
}

// One kind registration answers several requests, chosen by the type of the argument: an account
// text opens or raises a window, a layout entry goes to the opener, and LayoutOpenWindows returns
// the open windows as entries.
TEST_F(CustomerPL2Test, TheKindRaisesAnOpenWindowListsEntriesAndHandsSavedOnesToTheOpener) {
  CustomerPL2TestOpener opener;
  WindowKinds kinds;
  RegisterCustomerPLWindow(kinds);
  WindowContext context(fakes.services);
  context.Offer<CustomerPLStation>(&station).Offer<CCustomerPL2Vector>(&open).Offer<CustomerPLOpener>(&opener);

  ASSERT_TRUE(kinds.Open(kCustomerPLKind, context, std::string("ACC1")).opened);
  ASSERT_EQ(open.Windows().size(), 1u);
  PL *w = open.Windows().front();
  EXPECT_FALSE(w->IsDirty());
  ASSERT_TRUE(kinds.Open(kCustomerPLKind, context, std::string("ACC1")).opened);
  EXPECT_EQ(open.Windows().size(), 1u);
  // Raising the existing window also marks it for a refresh. It was not dirty just before, so the
  // mark comes from the second request.
  EXPECT_TRUE(w->IsDirty());

  const PlWindowEntry saved{
      .account = "ACC2", .rect = {10, 20, 310, 220}, .positionView = 2, .breakDown = 0, .viewSelector = 1};
  // The entry goes to the recording opener and adds no window, which is why a window with the same
  // values is opened directly below before the list is asked for.
  EXPECT_TRUE(kinds.Open(kCustomerPlLayout, context, LayoutOpenEntry<PlWindowEntry>{.key = {}, .entry = saved}).opened);
  EXPECT_EQ(opener.opened, std::vector<PlWindowEntry>{saved});

  CCustomerPL2 *placed = PL::Open(
      context,
      {.accounts = "ACC2", .placement = saved.rect, .applyValues = true, .displayType = 2, .breakdown = 0, .view = 1});
  ASSERT_NE(placed, nullptr);
  const auto listed = kinds.Open(kCustomerPlLayout, context, LayoutOpenWindows{});
  ASSERT_TRUE(listed.opened);
  const std::vector<PlWindowEntry> *entries = &listed.output;
  // The two entries are the ACC1 window and the placed one, with the latest opened at the back.
  // Its display type 2 and view 1 return as positionView and viewSelector.
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ(entries->back().account, "ACC2");
  EXPECT_EQ(entries->back().positionView, 2);
  EXPECT_EQ(entries->back().viewSelector, 1);

  // Closing takes the window out of the list.
  placed->Dispatch(plat::kWmClose, 0, 0);
  EXPECT_EQ(open.Windows().size(), 1u);
}

} // namespace
} // namespace qel
