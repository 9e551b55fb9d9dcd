// The customer P/L window's commands, panels, copies and printout, driven
// through its surface, its menus and the views the frame answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using PL = CCustomerPL2;

// Stands in for the frame in three roles at once: Open() offers this one object under each of the
// three interface types. Tests steer the window's answers by setting the public fields, usually
// before Open() or before a rebuild, and read back what the window reported through dumped and
// documentShowAllocations. The fields are plain data, so changing one notifies nobody.
class CustomerPL2CommandsStation : public CustomerPLStation, public CustomerPLCommandView, public CustomerPLCreditView {
public:
  // CustomerPLStation
  CustomerPositionCollection *PLPositions() override { return positions; }
  Securities *PLSecurities() override { return securities; }
  // rfind with position 0 is a prefix test, so ACC1, ACC2 and ACC3 are the trader's own accounts
  // while OTHER is not. The account combo test relies on that difference.
  bool IsMyCustomer(const std::string &account) override { return account.rfind("ACC", 0) == 0 || account == "DESK"; }
  bool IsMyAllocationAccount(const std::string &account) override { return account == "ALLOC"; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return base; }
  // Same currency, or no target at all, converts at 1. The one real pair is USD to EUR at 0.5, so
  // a converted 1,200 reads 600. Any other pair, EUR to USD included, gives 0, which would wipe
  // out an amount multiplied by it.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    if (from == to || to.empty())
      return 1;
    return from == "USD" && to == "EUR" ? 0.5 : 0;
  }
  std::string FormatRate(const std::string &from, const std::string &to) override { return from + ">" + to; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return true; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }
  // CustomerPLCommandView
  bool IsInHouseAccount(const std::string &account) override { return inHouse.count(account) != 0; }
  bool IsRiskAnalysisAccount(const std::string &account) override { return risk.count(account) != 0; }
  void DumpRiskCache(const std::string &account) override { dumped.push_back(account); }
  void SetDocumentShowAllocations(bool on) override { documentShowAllocations = on; }
  bool HasColorDialog() override { return true; }
  // Returning false plays the user's Cancel and leaves the caller's colours untouched. With
  // chosenColors set, the whole set is replaced, so a test has to fill in each colour it later
  // checks.
  bool ChooseColors(CustomerPLColorSet &colors, plat::WindowId) override {
    if (!chosenColors)
      return false;
    colors = *chosenColors;
    return true;
  }
  // CustomerPLCreditView
  bool IsCreditServerInUse() override { return serverInUse; }
  // An account without an entry in the map answers nullopt, which differs from an entry whose
  // figures are all defaults. The server panel test uses both.
  std::optional<CustomerPLServerFigures> ServerFigures(const std::string &account) override {
    const auto found = server.find(account);
    if (found == server.end())
      return std::nullopt;
    return found->second;
  }
  bool IsKnownAccount(const std::string &) override { return true; }
  std::string DeliveryInstruction(const std::string &) override { return "D"; }
  bool IsPMAEnabled() override { return true; }

  CustomerPositionCollection *positions = nullptr;
  Securities *securities = nullptr;
  std::string base = "USD";
  std::set<std::string> inHouse;
  std::set<std::string> risk;
  std::vector<std::string> dumped;
  // Optional so that a test can tell "never told" from "told false".
  std::optional<bool> documentShowAllocations;
  std::optional<CustomerPLColorSet> chosenColors;
  bool serverInUse = false;
  std::map<std::string, CustomerPLServerFigures> server;
};

// Plays the font dialog: an empty answer is Cancel and leaves the font as passed in, a set answer
// is the user's pick.
class CustomerPL2CommandsFonts : public plat::FontService {
public:
  bool ChooseFont(plat::FontChoice &font, plat::WindowId) override {
    if (!answer)
      return false;
    font = *answer;
    return true;
  }
  std::optional<plat::FontChoice> answer;
};

// Gives an empty string when the clipboard holds no text, so a test can compare against "" to show
// that nothing was copied.
std::string CustomerPL2CommandsClipboard(plat::FakeWindowServices &fakes) {
  std::string text;
  return fakes.clipboard.GetText(text) ? text : std::string();
}

// Wires one fake frame, one set of positions and one list of open windows together for each test.
// The usual order is Hold() for the data, then the station's fields, then Open(), then actions on
// surface or on the returned window. A change made to positions after Open() needs a rebuild, or a
// command that causes one, before it is looked for in the lists.
class CustomerPL2CommandsTest : public ::testing::Test, protected PositionsFixture {
protected:
  CustomerPL2CommandsTest() {
    fakes.services.SetLoop(&loop);
    fakes.services.SetFonts(&fonts);
    station.positions = &positions;
    station.securities = &securities;
    securities.stocks = true;
  }
  // Closes the windows in the destructor body, while the fakes, the station and the positions they
  // were given pointers to are still alive. Members and bases are destroyed after the body has
  // run.
  ~CustomerPL2CommandsTest() override { open.CloseAll(); }

  // Gives the account a start position and a price for the symbol. The price goes to two places,
  // the position fixture's facts and the quoted security, and both must agree or values and quotes
  // would differ. Money is the cash flow, negative for a purchase: 100 shares with -900 were
  // bought at 9 each, so at a price of 10 they show a profit of 100.
  void Hold(const std::string &account, const std::string &symbol, int64_t quantity, double money, double price) {
    SecurityFacts &facts = Security(symbol);
    facts.mark = facts.last = price;
    facts.currency = "USD";
    FakeQuotedSecurity &quoted = securities.Add(symbol);
    quoted.last = price;
    quoted.currencyCode = "USD";
    StartPosition(account, symbol, quantity, money);
  }
  // Opens a window and points surface at the dialog's surface, so after several calls surface no
  // longer refers to the earlier windows. Those must be driven through the returned pointers. The
  // context is local to the call, but what it offers are fixture members that outlive the windows.
  PL *Open(const std::string &accounts, int displayType = 3, int breakdown = 0, int view = 0) {
    WindowContext context(fakes.services);
    context.Offer<CustomerPLStation>(&station)
        .Offer<CCustomerPL2Vector>(&open)
        .Offer<CustomerPLCommandView>(&station)
        .Offer<CustomerPLCreditView>(&station);
    PL *window = PL::Open(context, {.accounts = accounts,
                                    .placement = {},
                                    .applyValues = true,
                                    .displayType = displayType,
                                    .breakdown = breakdown,
                                    .view = view});
    surface = fakes.dialogs.OpenSurface(PL::kIdd);
    return window;
  }
  // Picks the entry from the menu the button drops.
  void Pick(int button, int command) {
    // The pick has to be queued before the click, because the menu is dropped and answered while
    // the click is being handled.
    fakes.menus.picks = {command};
    surface->Click(button);
  }
  static std::vector<std::string> Keys(CListCtrlEx2 &list) {
    std::vector<std::string> keys;
    for (int row = 0; row < list.GetRowCount(); ++row)
      keys.push_back(list.GetRowKey(row));
    return keys;
  }
  // The tests read a width of 0 as a hidden column.
  int Width(CListCtrlEx2 &list, int column) { return list.GetHeaderCtrl().GetItem(column)->width; }

  testkit::StationEnv env;
  // Takes its clock from env, so env must stay declared above it.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CustomerPL2CommandsFonts fonts;
  FakeSecuritiesOf<FakeQuotedSecurity> securities;
  CustomerPL2CommandsStation station;
  // The list offered to each window. Changes that concern all windows, such as a new base
  // currency, are sent through it, and the fixture closes the windows through it.
  CCustomerPL2Vector open;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(CustomerPL2CommandsTest, TheAccountComboAndPrevSwapTheSelection) {
  Hold("ACC1", "IBM", 100, -900, 10);
  Hold("ACC2", "MSFT", 10, -150, 20);
  // Not one of the trader's accounts, so it must get no entry in the combo.
  Hold("OTHER", "XOM", 5, -50, 10);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  // The trader's accounts only; a group named as an account is shown as
  // the group.
  positions.GetOrAddGroup("ACC3")->AddMember("ACC2");
  // Now ACC3 is both an account with a position and the name of a group. Both were added after the
  // window opened, so the list must be refreshed when it drops, and the count may grow by one
  // entry, not two.
  Hold("ACC3", "IBM", 1, -10, 10);
  const int before = surface->GetCount(PL::kAccount);
  w->OnAccountDropDown();
  ASSERT_EQ(surface->GetCount(PL::kAccount), before + 1);
  // Indexes start at 0, so the old count is the index of the first entry added.
  EXPECT_EQ(surface->GetItemText(PL::kAccount, before), "GROUP-ACC3");

  surface->Choose(PL::kAccount, 2); // "ACC2"
  EXPECT_EQ(w->Selection(), "ACC2");
  EXPECT_EQ(w->PreviousSelection(), "ACC1");
  EXPECT_EQ(surface->GetTitle(), "ACC2 - Customer P/L");
  EXPECT_EQ(Keys(w->DetailList()), std::vector<std::string>{"MSFT"});

  surface->Click(PL::kPrev);
  EXPECT_EQ(w->Selection(), "ACC1");
  // Prev must move the combo along with the selection. Entry 0 is the empty one, which puts ACC1
  // at 1 and ACC2 at 2.
  EXPECT_EQ(surface->GetCurSel(PL::kAccount), 1);
  EXPECT_EQ(Keys(w->DetailList()), std::vector<std::string>{"IBM"});

  // The empty entry brings back the selection the window opened with.
  surface->Choose(PL::kAccount, 2);
  surface->Choose(PL::kAccount, 0);
  EXPECT_EQ(w->Selection(), "ACC1");
  EXPECT_EQ(w->PreviousSelection(), "ACC2");
}

// Prev swaps the current and the previous selection. Right after opening the previous one is
// empty, so the first click shows an empty window and stores ACC1 as previous, and the second
// click swaps it back in.
TEST_F(CustomerPL2CommandsTest, TheFirstPrevShowsNothingAndTheSecondComesBack) {
  Hold("ACC1", "IBM", 100, -900, 10);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  surface->Click(PL::kPrev);
  EXPECT_EQ(surface->GetTitle(), " - Customer P/L");
  EXPECT_EQ(w->DetailList().GetRowCount(), 0);
  EXPECT_EQ(surface->GetText(PL::kAccount), "");
  surface->Click(PL::kPrev);
  EXPECT_EQ(w->Selection(), "ACC1");
  EXPECT_EQ(w->DetailList().GetRowCount(), 1);
}

TEST_F(CustomerPL2CommandsTest, OriginalPLFollowsTheInHouseAttributeOfThePlainAccounts) {
  Hold("ACC1", "IBM", 100, -900, 10);
  Hold("ACC2", "IBM", 100, -900, 10);
  Account("ACC3");
  // The original display stays off when all the selected accounts are in-house and something was
  // held at the start. The second case drops the attribute from ACC2 alone, which is enough to
  // turn it on.
  struct Case {
    const char *selection;
    std::set<std::string> inHouse;
    bool original;
  } cases[] = {
      {"ACC1 ACC2", {"ACC1", "ACC2"}, false},
      {"ACC1 ACC2", {"ACC1"}, true},
      // Nothing held at the start: begin equity and cash sum to 0.
      {"ACC3", {"ACC3"}, true},
  };
  for (const Case &c : cases) {
    // Set before Open(), since the switch is checked straight after opening with no rebuild in
    // between.
    station.inHouse = c.inHouse;
    PL *w = Open(c.selection);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetSwitches().originalPandLDisplay, c.original) << c.selection << " " << c.inHouse.size();
    EXPECT_EQ(surface->GetCheck(PL::kOriginalPL), c.original ? plat::kBstChecked : plat::kBstUnchecked);
    surface->CloseBox();
  }
}

// Both accounts are risk accounts, so the pair fails to cause a dump because of the number
// selected, not the attribute. The pair goes first so that dumped can still be checked for being
// empty.
TEST_F(CustomerPL2CommandsTest, ARiskAccountOnItsOwnHasItsCacheDumped) {
  Hold("ACC1", "IBM", 100, -900, 10);
  Hold("ACC2", "IBM", 100, -900, 10);
  station.risk = {"ACC1", "ACC2"};
  ASSERT_NE(Open("ACC1 ACC2"), nullptr);
  EXPECT_TRUE(station.dumped.empty());
  ASSERT_NE(Open("ACC1"), nullptr);
  EXPECT_EQ(station.dumped, std::vector<std::string>{"ACC1"});
}

TEST_F(CustomerPL2CommandsTest, TheSummaryFiltersTheDetailList) {
  Hold("ACC1", "IBM", 100, -900, 10);
  Hold("ACC1", "MSFT", 10, -150, 20);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  const int msft = w->SummaryList().FindRow("MSFT", -1);
  ASSERT_GE(msft, 0);
  // The clicks run in order on one window, so each case starts from the filter the last one left.
  // Columns 0 and 1 filter by the row's symbol (mode 2), and a repeated click keeps the filter
  // instead of toggling it. Column 2 shows everything again (mode 1). The fourth case sets the
  // filter once more so that the click on no row, -1, has something to clear.
  struct Case {
    int row, column;
    int mode;
    std::vector<std::string> shown;
  } cases[] = {
      {msft, 0, 2, {"MSFT"}}, {msft, 1, 2, {"MSFT"}},      {msft, 2, 1, {"IBM", "MSFT"}},
      {msft, 1, 2, {"MSFT"}}, {-1, 0, 1, {"IBM", "MSFT"}},
  };
  for (const Case &c : cases) {
    w->OnSummaryClick(c.row, c.column);
    EXPECT_EQ(w->FilterMode(), c.mode) << c.row << "," << c.column;
    EXPECT_EQ(Keys(w->DetailList()), c.shown) << c.row << "," << c.column;
  }
  // A click on the list's first column reaches the same filter.
  w->SummaryList().OnRowPress(msft, true, 0);
  w->SummaryList().OnRowRelease(msft, true, 0, false, 5, 5);
  EXPECT_EQ(w->FilterMode(), 2);
  EXPECT_EQ(Keys(w->DetailList()), std::vector<std::string>{"MSFT"});
  w->OnSummaryItemChanged(msft);
  EXPECT_EQ(w->FilterText(), "MSFT");
  surface->Click(PL::kAllPositions);
  EXPECT_EQ(w->FilterMode(), 1);
  EXPECT_EQ(Keys(w->DetailList()), (std::vector<std::string>{"IBM", "MSFT"}));
}

TEST_F(CustomerPL2CommandsTest, ToolsSwitchesAreWrittenCheckedAndRebuild) {
  Hold("ACC1", "IBM", 100, -900, 10);
  Hold("ACC1", "MSFT", 10, -150, 20);
  // Takes MSFT from 10 to 0, a flat position that the two hiding switches can act on.
  positions.AddAdjustment("ACC1", "MSFT", -10, 200);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  // The switches add up, as none is turned off between cases. The first removes flat MSFT from the
  // detail list alone, the second from the summary too. The third ignores the adjustment, so MSFT
  // is back at 10 and appears in both lists although both hiding switches are still on.
  struct Case {
    int command;
    const char *key;
    std::vector<std::string> detail;
    std::vector<std::string> summary;
  } cases[] = {
      {PL::kCmdHideFlatDetails, "HideFlatPosDetails", {"IBM"}, {"IBM", "MSFT"}},
      {PL::kCmdHideFlatSummary, "HideFlatPosSummary", {"IBM"}, {"IBM"}},
      // Without the adjustments MSFT is held again.
      {PL::kCmdHideAdjustments, "HideAdjustments", {"IBM", "MSFT"}, {"IBM", "MSFT"}},
  };
  for (const Case &c : cases) {
    Pick(PL::kToolsMenu, c.command);
    // The default of -1 shows a key that was never written, which a default of 0 would hide in the
    // check for 0 further down.
    EXPECT_EQ(dov::GetIniInt(PL::kSection, c.key, -1), 1) << c.key;
    EXPECT_EQ(Keys(w->DetailList()), c.detail) << c.key;
    EXPECT_EQ(Keys(w->SummaryList()), c.summary) << c.key;
    // Starts as false, so a command missing from the menu fails the check as well.
    bool checked = false;
    for (const plat::PopupMenuItem &item : w->ToolsMenu())
      if (item.id == c.command)
        checked = item.checked;
    EXPECT_TRUE(checked) << c.key;
  }
  Pick(PL::kToolsMenu, PL::kCmdHideFlatDetails);
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "HideFlatPosDetails", -1), 0);
}

TEST_F(CustomerPL2CommandsTest, ShowNewAllocationsFlipsTheFileValueInEveryWindow) {
  Hold("ACC1", "IBM", 100, -900, 10);
  PL *a = Open("ACC1");
  PL *b = Open("ACC2");
  PL *c = Open("ACC3");
  ASSERT_TRUE(a && b && c);
  // Written after the windows opened, to fix the value that the next command flips: 0 in the file
  // must become 1, whatever the windows loaded.
  dov::WriteIniInt(PL::kSection, "ShowAllocations", 0);
  a->OnShowNewAllocations();
  for (PL *w : {a, b, c})
    EXPECT_TRUE(w->GetSwitches().showAllocations);
  EXPECT_EQ(station.documentShowAllocations, true);
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "ShowAllocations", -1), 1);
  // The other way from another window, whatever that window held.
  c->GetSwitches().showAllocations = false;
  // The file holds 1 and this window holds false. Flipping the window's own switch would give
  // true, so the expected false shows that the file's value is the one flipped.
  c->OnShowNewAllocations();
  for (PL *w : {a, b, c})
    EXPECT_FALSE(w->GetSwitches().showAllocations);
  EXPECT_EQ(station.documentShowAllocations, false);
}

TEST_F(CustomerPL2CommandsTest, ColumnsRoundingColoursAndFont) {
  // 31 paid for 3 shares averages 10.3333, which makes the rounding to two decimals visible as
  // 10.33.
  Hold("ACC1", "IBM", 3, -31, 10);
  PL *w = Open("ACC1", 3, 0, PL::kViewBuysAndSells);
  ASSERT_NE(w, nullptr);
  CListCtrlEx2 &detail = w->DetailList();
  Pick(PL::kToolsMenu, PL::kCmdShowAllColumns);
  // Showing all columns still leaves this one hidden, and likewise the cost column while the
  // station reports that cost of positions is off.
  EXPECT_EQ(Width(detail, PL::kColSymbolQuotes), 0);
  EXPECT_EQ(Width(detail, PL::kColInstr), 70);
  EXPECT_EQ(Width(detail, PL::kColStartPos), 70);
  EXPECT_EQ(Width(detail, PL::kColCostOfPos), 0) << "no cost of positions";
  EXPECT_EQ(Width(w->AccountList(), PL::kColSharesTraded), 70);
  // The header menu's entry reaches the window as 0x8037.
  surface->Click(PL::kNet);
  // The same command arriving as a window message. After the switch to Net and this second run,
  // the Instr column is expected to be hidden again.
  EXPECT_EQ(w->Dispatch(kWmShowAllColumns, 0, 0), 1);
  EXPECT_EQ(Width(detail, PL::kColInstr), 0);

  Pick(PL::kFileMenu, PL::kCmdRound2);
  EXPECT_EQ(w->AverageDecimals(), 2);
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "RoundAvgPriceTo", 0), 2);
  EXPECT_EQ(detail.GetCellText(0, PL::kColTotalAvg), "10.33");
  EXPECT_TRUE(w->FileMenu()[0].popup[0].checked);

  station.chosenColors = CustomerPLColorSet{
      .list = 0x111111, .longPos = 0x222222, .shortPos = 0x333333, .flatPos = 0x444444, .customer = 0x555555};
  Pick(PL::kToolsMenu, PL::kCmdSetColor);
  EXPECT_EQ(detail.GetBkColor(), 0x111111u);
  EXPECT_EQ(w->AccountList().GetBkColor(), 0x111111u);
  // The row is long 3 shares, so it takes the colour for long positions.
  EXPECT_EQ(detail.GetRowColor(0), 0x222222u);
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "CustomerColor", 0), 0x555555);
  // Cancel changes nothing.
  station.chosenColors.reset();
  Pick(PL::kToolsMenu, PL::kCmdSetColor);
  EXPECT_EQ(detail.GetBkColor(), 0x111111u);

  // A refused size drops the whole choice, so the face must not change either.
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 1000};
  Pick(PL::kToolsMenu, PL::kCmdSetFont);
  EXPECT_EQ(surface->control(PL::kDetail).font.face, "MS Sans Serif") << "a size the settings refuse";
  fonts.answer = plat::FontChoice{.face = "Arial", .points = 12};
  Pick(PL::kToolsMenu, PL::kCmdSetFont);
  for (const int id : {int(PL::kDetail), int(PL::kSummary), int(PL::kAccounts)})
    EXPECT_EQ(surface->control(id).font.face, "Arial") << id;
  // The size is stored in tenths of a point: 12 points become 120.
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "PointSize", 0), 120);
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "FontBold", -1), 0);
}

TEST_F(CustomerPL2CommandsTest, TheSplitterAndTheHiddenSummaryPlaceTheDetailList) {
  Hold("ACC1", "IBM", 100, -900, 10);
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  const plat::Rect separator = surface->GetControlRect(PL::kSeparator);
  const int width = separator.right - separator.left;
  // Read before the drag, because moving the splitter must leave the detail list's right edge
  // where it was.
  const int right = surface->GetControlRect(PL::kDetail).right;
  const int y = separator.top + 2;
  // Packs a point as Win32 mouse messages do, y in the high word and x in the low word. The mask
  // keeps the sign bits of a negative x out of y. The messages sent below are 0x0201 for left
  // button down, 0x0200 for mouse move and 0x0202 for left button up.
  const auto at = [](int x, int py) { return static_cast<plat::LParam>((py << 16) | (x & 0xFFFF)); };
  // A press outside the separator starts nothing.
  w->Dispatch(0x0201, 0, at(separator.left - 20, y));
  EXPECT_FALSE(w->IsSplitterDragging());
  w->Dispatch(0x0201, 0, at(separator.left + 1, y));
  EXPECT_TRUE(w->IsSplitterDragging());
  EXPECT_TRUE(surface->IsVisible(PL::kSeparator));
  w->Dispatch(0x0200, 0, at(separator.left + 60, y));
  // While dragging, the bar's left edge runs 6 pixels left of the pointer. The lists are checked
  // after the release.
  EXPECT_EQ(surface->GetControlRect(PL::kSeparator).left, separator.left + 60 - 6);
  w->Dispatch(0x0202, 0, at(separator.left + 60, y));
  EXPECT_FALSE(w->IsSplitterDragging());
  EXPECT_FALSE(surface->IsVisible(PL::kSeparator));
  // The summary ends at the release point and the detail list starts one bar width further right.
  // With a bar 6 wide that began at 200, a release at 260 ends the summary at 260 and starts the
  // detail list at 266.
  EXPECT_EQ(surface->GetControlRect(PL::kSummary).right, separator.left + 60);
  EXPECT_EQ(surface->GetControlRect(PL::kDetail).left, separator.left + 60 + width);
  EXPECT_EQ(surface->GetControlRect(PL::kDetail).right, right);

  // Taken while the summary is still shown, since the detail list has to grow to this edge once
  // the summary is hidden.
  const int summaryLeft = surface->GetControlRect(PL::kSummary).left;
  Pick(PL::kToolsMenu, PL::kCmdHideSummaryGrid);
  EXPECT_FALSE(surface->IsVisible(PL::kSummary));
  EXPECT_EQ(surface->GetControlRect(PL::kDetail).left, summaryLeft);
  EXPECT_EQ(dov::GetIniInt(PL::kSection, "HidePositionSummary", -1), 1);
  // No drag while the summary is hidden.
  w->Dispatch(0x0201, 0, at(surface->GetControlRect(PL::kSeparator).left + 1, y));
  EXPECT_FALSE(w->IsSplitterDragging());
}

TEST_F(CustomerPL2CommandsTest, TheEquityAndOwnCreditPanels) {
  Hold("ACC1", "IBM", 100, -1000, 12);
  Hold("ACC2", "IBM", 100, -1000, 12);
  CreditLimit("ACC1", 1000000, 0);
  station.risk = {"ACC1"};
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  CustomerPosition *position = positions.FindCustomer("ACC1");
  ASSERT_NE(position, nullptr);
  // Taken from the position itself, so that the test checks how the panel shows and subtracts
  // these amounts without fixing how they are worked out.
  const double limit = position->GetEffectiveGrossLimit();
  const double gross = position->GetLiquidity();
  // Begin equity is the start held at its value; the original display
  // (no account has the "InH" attribute) shows begin equity plus P/L.
  EXPECT_EQ(surface->GetText(PL::kBeginEquityValue), "1,200");
  // 100 shares at 12 are worth 1,200 against 1,000 paid, a P/L of 200. Begin equity of 1,200 plus
  // that P/L gives the current equity of 1,400.
  EXPECT_EQ(surface->GetText(PL::kCurrentPLValue), "200");
  EXPECT_EQ(surface->GetText(PL::kCurrentEquityValue), "1,400");
  EXPECT_EQ(surface->GetText(PL::kPctChangeValue), "_");
  EXPECT_EQ(surface->GetText(PL::kLmvValue), "1,200");
  EXPECT_EQ(surface->GetText(PL::kDeliveryValue), "D");
  EXPECT_EQ(surface->GetText(PL::kBuyingPowerLabel), "Gross Limit :");
  EXPECT_EQ(surface->GetText(PL::kBuyingPowerValue), dov::FormatWholeNumber(limit, true));
  EXPECT_EQ(surface->GetText(PL::kGrossPosLabel), "Gross Positions :");
  EXPECT_EQ(surface->GetText(PL::kRemainingValue), dov::FormatWholeNumber(limit - gross, true));
  EXPECT_TRUE(surface->IsVisible(PL::kTarv6Risk));

  // Base currency EUR: the market values are converted, the cash is not.
  open.OnBaseCurrencyChanged("EUR");
  EXPECT_EQ(surface->GetText(PL::kLmvValue), "600");
  EXPECT_EQ(surface->GetText(PL::kBeginEquityValue), "600");

  // Several accounts: the buying power alone.
  PL *both = Open("ACC1 ACC2");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(surface->GetText(PL::kBuyingPowerLabel), "Buying Power :");
  EXPECT_EQ(surface->GetText(PL::kGrossPosValue), "N/A");
  // The text is set to N/A and the control is hidden too, and the test holds the panel to both.
  EXPECT_FALSE(surface->IsVisible(PL::kGrossPosValue));
  EXPECT_FALSE(surface->IsVisible(PL::kTarv6Risk));

  // The server's check in use: the panel steps aside, and comes back.
  station.serverInUse = true;
  // Setting the flag tells the window nothing, so a rebuild is needed to make it ask the station
  // again.
  both->RebuildPositions(false);
  EXPECT_FALSE(surface->IsVisible(PL::kQelCreditBox));
  station.serverInUse = false;
  both->RebuildPositions(false);
  EXPECT_TRUE(surface->IsVisible(PL::kQelCreditBox));
}

TEST_F(CustomerPL2CommandsTest, TheServerPanelsShowTheServersFigures) {
  Hold("ACC1", "IBM", 100, -1000, 12);
  // Day buying power includes the adjustment: 100,000 + 1,000 = 101,000. The risk percentages are
  // taken of equity: 5,000 / 50,000 = 10% and 10,000 / 50,000 = 20%. Percentages are rounded,
  // 24.69 to 25%. The symbol text loses the part before the first bar and the bracketed numbers,
  // leaving AAA;BBB. In the second case a buying power of -1 and an equity of 0 show as "_", the
  // percentage that would divide by that equity stays empty, and "None" lists no symbols.
  struct Case {
    const char *name;
    CustomerPLServerFigures figures;
    // Expected text by control id. Controls left out of a case are not checked.
    std::map<int, std::string> texts;
  } cases[] = {
      {"figures",
       {.buyingPowerIncl = 100000,
        .buyingPowerExcl = 80000,
        .adjustment = 1000,
        .usedIncl = 25250,
        .usedExcl = 20000,
        .equity = 50000,
        .equityAdjustment = 0,
        .remainingIncl = 75750,
        .remainingExcl = 61000,
        .usedPctIncl = 25,
        .usedPctExcl = 24.69,
        .worstStress = -5000,
        .concentrationRisk = 10000,
        .concentrationText = "x|AAA[10]|BBB[5]"},
       {{PL::kDayBPIncl, "101,000"},
        {PL::kBPUsedIncl, "25,250"},
        {PL::kBPRemainingIncl, "75,750"},
        {PL::kBPPctIncl, "25%"},
        {PL::kBPPctExcl, "25%"},
        {PL::kStressEquityValue, "50,000 "},
        {PL::kNetMarketRiskValue, "(5,000)"},
        {PL::kNetMarketRiskPct, "10%"},
        {PL::kConcentrationPct, "20%"},
        {PL::kConcentrationSymbols, "AAA;BBB"}}},
      {"no buying power",
       {.buyingPowerIncl = -1, .usedIncl = 10, .equity = 0, .concentrationText = "None"},
       {{PL::kDayBPIncl, "_"},
        {PL::kBPRemainingIncl, "_"},
        {PL::kBPPctIncl, "_"},
        {PL::kStressEquityValue, "_"},
        {PL::kNetMarketRiskPct, ""},
        {PL::kConcentrationSymbols, ""}}},
  };
  for (const Case &c : cases) {
    station.server["ACC1"] = c.figures;
    PL *w = Open("ACC1");
    ASSERT_NE(w, nullptr);
    for (const auto &[id, text] : c.texts)
      EXPECT_EQ(surface->GetText(id), text) << c.name << " " << id;
    surface->CloseBox();
  }
  // Hide Accounts with No Trades: an account that used nothing leaves the
  // panel as it was.
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  // A marker the window would never write itself: if it is still there after the fill, the panel
  // was not touched.
  surface->SetText(PL::kBPUsedIncl, "kept");
  station.server["ACC1"] = CustomerPLServerFigures{};
  w->FillCreditServerPanel("ACC1", true);
  EXPECT_EQ(surface->GetText(PL::kBPUsedIncl), "kept");
  // The station has no entry for this name, so it answers nullopt, and the panel must stay as it
  // was even without the hiding flag.
  w->FillCreditServerPanel("NOBODY", false);
  EXPECT_EQ(surface->GetText(PL::kBPUsedIncl), "kept");
}

TEST_F(CustomerPL2CommandsTest, CopiesOfTheCurrentListAndOfLines) {
  Hold("ACC1", "IBM", 1000, -12345, 10);
  Hold("ACC1", "MSFT", 10, -150, 20);
  PL *w = Open("ACC1", 1, 0, 0);
  ASSERT_NE(w, nullptr);
  // Added after the window opened, hence the rebuild. It gives IBM a trade of today, 100 shares
  // for 1,100, beside the 1,000 held from the start.
  positions.AddAdjustment("ACC1", "IBM", 100, -1100);
  w->RebuildPositions(true);
  // Intraday, Net, USD: nine cells a row.
  surface->PressKey('C', 0);
  EXPECT_EQ(CustomerPL2CommandsClipboard(fakes), "") << "C without Ctrl copies nothing";
  // The Ctrl state is set on the fake keyboard as well as passed with the key, and is released
  // afterwards so that it does not affect later input.
  fakes.keyboard.ctrl = true;
  surface->PressKey('C', plat::kModCtrl);
  fakes.keyboard.ctrl = false;
  const std::string intraday = CustomerPL2CommandsClipboard(fakes);
  EXPECT_EQ(intraday.substr(0, intraday.find('\n')),
            "Symbol\tToday Position\tToday Avg ExPrice\tToday Cash Flow\tCurrent Price\tVWAP\tP/L\tCost vs "
            "VWAP\tCurrency\t");
  // The leading line break ties the match to the start of a row. Today's average is 1,100 / 100 =
  // 11.0000, without the start position.
  EXPECT_NE(intraday.find("\nIBM\t100\t11.0000\t-1100.00\t"), std::string::npos) << intraday;

  // With break down, both sides, EUR: every group and the base columns.
  w->SetPositionBreakdown(3, 1, PL::kViewBuysAndSells);
  open.OnBaseCurrencyChanged("EUR");
  const std::string text = w->CopyListText();
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "Symbol\tInstr\tStart Pos\tPrevious Price\tStart Pos MktVal\tToday Position\tToday Avg ExPrice\tToday "
            "Cash Flow\tTotal Position\tTotal Avg Cost\tTotal Cash Flow\tCurrent Price\tVWAP\tP/L\tCost vs "
            "VWAP\tCurrency\tP/L -EUR\tFX Rate");

  // The Account tab: the fixed header and ten cells a row, numbers cleaned.
  surface->Choose(PL::kTab, 1);
  const std::string accounts = w->CopyListText();
  EXPECT_EQ(accounts.substr(0, accounts.find('\n') + 1),
            "Customer\tBegin Eq\tP/L\tCurr Eq\t% Chg\tLong $\tShort $\tTotal $\tBuying Power $\tPMA Money\n");
  EXPECT_EQ(accounts.find(','), std::string::npos);
  EXPECT_EQ(accounts.find('('), std::string::npos);
  // One line break for the header and one for ACC1, the single account selected.
  EXPECT_EQ(std::count(accounts.begin(), accounts.end(), '\n'), 2);

  // Lines: the shown columns in the shown order, each cell cleaned.
  surface->Choose(PL::kTab, 0);
  w->SetPositionBreakdown(3, 0, 0);
  open.OnBaseCurrencyChanged("USD");
  plat::ListHeader &header = w->DetailList().GetHeaderCtrl();
  std::vector<int> order = header.GetOrderArray();
  // Symbol is taken out before it is put back behind P/L, so the array names each column once. It
  // is a copy of the order and takes effect through SetOrderArray.
  order.erase(std::find(order.begin(), order.end(), int(PL::kColSymbol)));
  order.insert(std::find(order.begin(), order.end(), int(PL::kColPL)) + 1, int(PL::kColSymbol));
  ASSERT_TRUE(header.SetOrderArray(order));
  const std::string lines = w->CopyLinesText({0});
  // The total is 1,000 + 100 = 1,100 shares for 12,345 + 1,100 = 13,445, an average of 12.2227. At
  // a price of 10 they are worth 11,000, a P/L of -2,445. The text has no thousands separators,
  // shows negatives with a minus sign, and has IBM right after the P/L.
  EXPECT_EQ(lines, "1100\t12.2227\t-13445.00\t10.0000\t_\t-2445.00\tIBM\t\tUSD\tN/A\n");

  w->OnEditCopyLine({});
  EXPECT_EQ(fakes.prompt.last().text, "There are no items to copy");
  // Masked, because kind can carry other flags next to the icon.
  EXPECT_EQ(fakes.prompt.last().kind & plat::kMbIconError, plat::kMbIconError);
}

TEST_F(CustomerPL2CommandsTest, ThePrintoutHeadsTheDetailListWithThePanels) {
  Hold("ACC1", "IBM", 100, -1000, 12);
  PL *w = Open("ACC1", 3, 0, PL::kViewSells);
  ASSERT_NE(w, nullptr);
  // The same holding as in the equity panel test, so the same 1,200, 200 and 1,400 appear. The
  // header is one fixed-width block: the amounts are padded to line up, so a change in spacing
  // fails here too.
  EXPECT_EQ(w->PrintHeaderText(), "\r\n\r\nP&&L for Customer = ACC1               View = SELLS VIEW\r\n\r\n"
                                  "Begin Net Liq Eq ($) :         1,200          Percent Change (%) :             _\r\n"
                                  "Combined P&L ($)     :           200\r\n"
                                  "Current Equity ($)   :         1,400          Buying Power ($) :             _\r\n");
  // The view's name comes from the four view buttons at the time of the call. With none checked
  // the name is empty, but the line is still written.
  for (const int id : {int(PL::kNet), int(PL::kBuys), int(PL::kSells), int(PL::kBuysAndSells)})
    surface->SetCheck(id, plat::kBstUnchecked);
  EXPECT_NE(w->PrintHeaderText().find("View = \r\n"), std::string::npos);
  // Printing must also work with no view button checked, and must produce a single document.
  w->OnFilePrint();
  ASSERT_EQ(fakes.printer.documents.size(), 1u);
}

} // namespace
} // namespace qel
