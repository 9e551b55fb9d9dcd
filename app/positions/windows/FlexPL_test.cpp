/*
 * Tests the Flex P/L window from outside: orders and positions go in through fakes, and cell
 * texts, colours, prompts, saved settings and recorded calls come out. The fixture owns the fakes
 * and offers them to the window through a WindowContext, so a test may change station, quote or
 * desk fields while the window is open. A change shows only after something makes the window read
 * again, such as Go, a checkbox, a notice or a timer tick. Settings that the window reads on
 * opening have to be written before Open(). Time is that of a manual loop, so timer work happens
 * only when a test advances it.
 */
#include "app/positions/windows/FlexPL.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLOrderViews.h"
#include "app/ui/context/FlexPLKind.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Flex = CFlexPL;

// A quoted security whose answers are plain public fields. The getters read them on every call, so
// a test can change a price under an open window and then send the notice.
class FlexPLTestSecurity : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;
  bool IsOption() const override { return option; }
  bool IsCurrency() const override { return currency; }
  double GetMarkPrice() const override { return mark; }
  double GetVwap() const override { return vwap; }
  double GetMultiplier() const override { return contract; }
  std::string GetUnderlyingSymbol() const override { return underlying; }
  // A security without a code counts as a USD one, so only a test about foreign currency has to
  // set it.
  std::string GetCurrencyText() const override { return currencyCode.empty() ? "USD" : currencyCode; }
  bool option = false;
  bool currency = false;
  double mark = 0;
  double vwap = 0;
  double contract = 0;
  std::string underlying;
};

// Plays three of the window's sources in one object, so that orders, accounts and filter rights
// come from the same state. The two pointers are borrowed from the fixture and have to be set
// before a window opens.
class FlexPLTestStation : public CustomerPLStation, public FlexPLOrderSource, public FlexPLFilterDesk {
public:
  // CustomerPLStation
  CustomerPositionCollection *PLPositions() override { return positions; }
  Securities *PLSecurities() override { return securities; }
  // An empty account is not the trader's own. Other accounts are, unless a test puts them in
  // strangers, so most tests need no account set-up.
  bool IsMyCustomer(const std::string &account) override { return !account.empty() && !strangers.count(account); }
  bool IsMyAllocationAccount(const std::string &account) override { return allocation.count(account) != 0; }
  bool IsStartupMode() override { return startup; }
  std::string BaseCurrency() override { return base; }
  // The rate key is the two codes joined, "EURGBP" for EUR to GBP, and one direction does not
  // supply the other. Equal codes or an empty source give 1.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    if (from == to || from.empty())
      return 1;
    const auto found = rates.find(from + to);
    // An unknown pair gives 0, which is no usable rate, rather than 1, which would pass a foreign
    // amount off as converted.
    return found == rates.end() ? 0 : found->second;
  }
  // Joins the raw arguments, so an expected cell of ">USD" shows that the source currency arrived
  // empty, while "EUR>GBP" would show both codes.
  std::string FormatRate(const std::string &from, const std::string &to) override { return from + ">" + to; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "DOC"; }
  bool CanTradeAnyAccount() override { return true; }
  // FlexPLOrderSource
  int FlexOrderCount() override { return static_cast<int>(orders.size()); }
  // An index out of range returns false and leaves the caller's order untouched. The negative test
  // comes first because the index is cast to size_t below.
  bool FlexOrderAt(int index, FlexPLOrder &order) override {
    if (index < 0 || index >= FlexOrderCount())
      return false;
    order = orders[static_cast<size_t>(index)];
    return true;
  }
  // The leg is written only when the id is found, so a caller has to look at the result before it
  // uses the leg.
  bool FindTrackedParent(const std::string &id, FlexPLPairLeg &leg) override {
    const auto found = parents.find(id);
    if (found == parents.end())
      return false;
    leg = found->second;
    return true;
  }
  // An account without an entry gives no ids at all, which differs from an entry whose ids are
  // empty texts.
  std::optional<FlexPLCustomerIds> CustomerIds(const std::string &account) override {
    const auto found = ids.find(account);
    return found == ids.end() ? std::nullopt : std::optional<FlexPLCustomerIds>(found->second);
  }
  bool IsKnownFxPair(const std::string &) override { return true; }
  // FlexPLFilterDesk
  std::string HomeBranch() override { return "HOME"; }
  std::string LogonTrader() override { return "TRD"; }
  bool ViewsAllQueues() override { return allQueues; }
  bool AllocationSupport() override { return true; }
  // Counts instead of showing anything, so a test can prove that a later Go added no second
  // warning.
  void ShowBranchStartWarning() override { ++branchWarnings; }

  CustomerPositionCollection *positions = nullptr;
  Securities *securities = nullptr;
  std::set<std::string> strangers;
  std::set<std::string> allocation;
  bool startup = false;
  std::string base = "USD";
  std::map<std::string, double> rates;
  // Read by index through FlexOrderAt. Adding an order here tells the window nothing; it needs a
  // notice or a rebuild as well. Adding may also move the elements, so a reference to one is good
  // only until the next push_back.
  std::vector<FlexPLOrder> orders;
  std::map<std::string, FlexPLPairLeg> parents;
  std::map<std::string, FlexPLCustomerIds> ids;
  bool allQueues = false;
  int branchWarnings = 0;
};

// Stands in for the windows that a row can open. Each request of interest is kept as a closeout or
// as a line of text, in call order, and the other methods do nothing or give a fixed answer.
class FlexPLTestDesk : public CustomerPLOrderDesk, public CustomerPLLinkDesk {
public:
  std::string DefaultCustomer() override { return "DEF1"; }
  std::string DefaultOptionCustomer() override { return {}; }
  std::string LogonBranch() override { return "LGN"; }
  std::string Branch() override { return "DOC"; }
  bool CenterForCloseout() override { return false; }
  bool FileCloseoutList(const CustomerPLCloseoutList &) override { return true; }
  void OpenStockOrderBar(const CustomerPLCloseout &closeout) override { bars.push_back(closeout); }
  // The closeout is recorded before the answer is given, so a test sees the request even when
  // optionAnswer refuses it.
  CustomerPLOptionTicket OpenOptionTicket(const CustomerPLCloseout &closeout) override {
    options.push_back(closeout);
    return optionAnswer;
  }
  bool RunStopDialog(const CustomerPLStopFill &, plat::WindowId) override { return false; }
  // The side stands in quotes so that an empty one can be seen in the recorded text.
  void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) override {
    calls.push_back("allocate " + branch + " '" + side + "' " + symbol);
  }
  void ExerciseOptions(const std::string &, const std::string &, int32_t, plat::WindowId) override {}
  void SetCurrentSecurity(const std::string &symbol) override { calls.push_back("current " + symbol); }
  void OpenStockPointNClick(const std::string &symbol, const std::string &account) override {
    calls.push_back("stock pnc " + symbol + " '" + account + "'");
  }
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series, bool reuse,
                             const std::string &account) override {
    calls.push_back("option pnc " + underlying + " '" + series + "' " + (reuse ? "reuse" : "new") + " '" + account +
                    "'");
  }
  void ShowInOptionPointNClickLite(const std::string &, const std::string &) override {}
  void OpenFxTrade(const std::string &pair, const std::string &account) override {
    calls.push_back("fx " + pair + " '" + account + "'");
  }
  void OpenAccountWindow(const std::string &account) override { calls.push_back("pl " + account); }
  bool ExerciseEnabled() override { return false; }
  bool IsInHouseCustomer(const std::string &) override { return false; }
  bool MayTradeOptions() override { return true; }
  void OpenQelRiskAnalysis(const CustomerPLRiskRequest &) override {}
  void OpenTarv6RiskAnalysis(const std::string &) override {}

  CustomerPLOptionTicket optionAnswer = CustomerPLOptionTicket::kPrefilled;
  std::vector<CustomerPLCloseout> bars;
  std::vector<CustomerPLCloseout> options;
  std::vector<std::string> calls;
};

// A filled order as the collection gives it.
FlexPLOrder FlexPLTestOrder(const std::string &symbol, const std::string &side, int32_t quantity, double price,
                            const std::string &account = "ACC1") {
  FlexPLOrder order;
  order.symbol = order.displaySymbol = order.quoteSymbol = symbol;
  order.account = account;
  order.branch = "BR1";
  order.trader = "TRD";
  order.side = order.instruction = side;
  order.name = "ORD-" + symbol;
  order.executedQuantity = quantity;
  // The value is positive for either side: selling 40 at 11 gives 440. Whether it adds to or takes
  // from the money column follows from the side.
  order.executedValue = quantity * price;
  order.averagePrice = price;
  // One execution covers the whole quantity, with the side's first letter as status, 'B' or 'S'.
  // An empty side gives 0, because front() on an empty string is undefined.
  order.executions = {{.price = price, .quantity = quantity, .status = side.empty() ? char(0) : side.front()}};
  return order;
}

// Sets up one window with its fakes for each test. The positions collection and the helpers
// StartPosition and Account come from PositionsFixture.
class FlexPLTest : public ::testing::Test, protected PositionsFixture {
protected:
  // The loop is set before any window exists, so its timers run on manual time. The account filter
  // starts as "*" because three empty filters would make the window fill in its own defaults on
  // opening.
  FlexPLTest() {
    fakes.services.SetLoop(&loop);
    station.positions = &positions;
    station.securities = &securities;
    securities.stocks = true;
    // Filters that take every account of the trader.
    Filters("", "", "*", "", "", "");
  }
  // The window goes first, while the station, desk, quotes and loop it points to are still alive;
  // members are destroyed only after this body has run.
  ~FlexPLTest() override { holder.CloseAll(); }

  // Writes the saved filters, not the edit fields. It therefore works before Open(); for an open
  // window use Go.
  static void Filters(const std::string &branch, const std::string &trader, const std::string &account,
                      const std::string &symbol, const std::string &owner, const std::string &broker) {
    dov::WriteIniString("FlexPL", "Branch", branch);
    dov::WriteIniString("FlexPL", "Trader", trader);
    dov::WriteIniString("FlexPL", "Customer", account);
    dov::WriteIniString("FlexPL", "SymbolString", symbol);
    dov::WriteIniString("FlexPL", "OwnerIDString", owner);
    dov::WriteIniString("FlexPL", "IntroducingBrokerID", broker);
  }
  // Sets mark and last price alike. The reference that comes back lets a test flag the security as
  // option or currency, or move its price later.
  FlexPLTestSecurity &Quote(const std::string &symbol, double mark) {
    FlexPLTestSecurity &security = securities.Add(symbol);
    security.mark = security.last = mark;
    return security;
  }
  // Opens the window with everything it can use on offer. The result may be null, so each test
  // asserts it before going on.
  Flex *Open() {
    WindowContext context(fakes.services);
    context.Offer<CustomerPLStation>(&station)
        .Offer<FlexPLOrderSource>(&station)
        .Offer<FlexPLFilterDesk>(&station)
        .Offer<CFlexPLHolder>(&holder)
        .Offer<CustomerPLOrderDesk>(&desk)
        .Offer<CustomerPLLinkDesk>(&desk);
    Flex *window = Flex::Open(context);
    // The surface exists only once the window has been opened, so the helpers that type or click
    // need Open() first.
    surface = fakes.dialogs.OpenSurface(Flex::kIdd);
    return window;
  }
  // Types the filters and presses Go.
  void Go(Flex &w, const std::string &branch, const std::string &trader, const std::string &account,
          const std::string &symbol = {}, const std::string &owner = {}, const std::string &broker = {}) {
    // All six fields are written on every call. A filter left out of the call is cleared, not kept
    // from the Go before.
    surface->SetText(Flex::kBranch, branch);
    surface->SetText(Flex::kTrader, trader);
    surface->SetText(Flex::kAccount, account);
    surface->SetText(Flex::kSymbol, symbol);
    surface->SetText(Flex::kOwnerId, owner);
    surface->SetText(Flex::kBrokerId, broker);
    w.OnGo();
  }
  void Click(Flex &w, int id, bool on) {
    // The command message carries only the control's id, so the new check state has to be on the
    // surface before it is dispatched.
    surface->SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked);
    w.Dispatch(plat::kWmCommand, plat::MakeWParam(static_cast<uint16_t>(id), 0), 0);
  }
  // Returns the rows in display order. Comparing the whole result thus also checks the number of
  // rows and their sorting.
  static std::vector<std::vector<std::string>> Cells(Flex &w, const std::vector<int> &columns) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < w.List().GetRowCount(); ++row) {
      std::vector<std::string> cells;
      for (const int column : columns)
        cells.push_back(w.List().GetCellText(row, column));
      rows.push_back(cells);
    }
    return rows;
  }
  static void Select(Flex &w, int row) {
    // Selecting a row may add to the selection, so it is cleared first to leave exactly one row.
    w.List().ClearSelection();
    w.List().SelectRow(row, true);
  }
  static std::vector<std::string> Labels(const std::vector<plat::PopupMenuItem> &menu) {
    std::vector<std::string> labels;
    // Separators are the items with id 0. Writing them as "-" lets a test compare the grouping of
    // the menu along with its labels.
    for (const plat::PopupMenuItem &item : menu)
      labels.push_back(item.id == 0 ? "-" : item.label);
    return labels;
  }

  // The order of the members matters: the loop takes its clock from env, and destruction runs
  // backwards, so env outlives all that follows it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeSecuritiesOf<FlexPLTestSecurity> securities;
  FlexPLTestStation station;
  FlexPLTestDesk desk;
  CFlexPLHolder holder;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(FlexPLTest, OrdersMergeIntoOneRowPerPositionWithItsFigures) {
  Quote("IBM", 12);
  FlexPLTestSecurity &option = Quote("IBM_CALL_21DEC18_100", 1.60);
  option.option = true;
  station.orders = {
      FlexPLTestOrder("IBM", "Buy", 100, 10),
      FlexPLTestOrder("IBM", "Sell", 40, 11, "ACC2"),
      FlexPLTestOrder("MSFT", "Buy", 0, 20), // nothing executed: no row
      FlexPLTestOrder("IBM_CALL_21DEC18_100", "Buy", 2, 1.50),
      FlexPLTestOrder("XOM", "Sell", 10, 5), // no price: no P/L while not flat
  };
  // The security's own contract field stays 0, so the 100 that turns 2 * 1.50 into (300.00) comes
  // from the order.
  station.orders[3].multiplier = 100;
  station.orders[3].isOption = true;
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Flex P/L");
  const std::vector<int> columns = {Flex::kColSymbol, Flex::kColExQuan, Flex::kColExPrice, Flex::kColExMoney,
                                    Flex::kColPL,     Flex::kColPLBase, Flex::kColFxRate};
  EXPECT_EQ(Cells(*w, columns), (std::vector<std::vector<std::string>>{
                                    {"IBM", "60", "9.3333", "(560.00)", "160.00", "160.00", ">USD"},
                                    {"IBM_CALL_21DEC18_100", "2", "1.5000", "(300.00)", "20.00", "20.00", ">USD"},
                                    {"XOM", "(10)", "5.0000", "50.00", "_", "_", ">USD"},
                                }));
  // Five orders make three rows: the two IBM orders share one although their accounts differ, and
  // MSFT has none.
  EXPECT_EQ(surface->GetText(Flex::kEntries), "3");
  // Long blue, short red.
  EXPECT_EQ(w->List().GetRowColor(0), 0xFF0000u);
  // Colour values hold red in the low byte, as a Windows COLORREF does, so 0x0000FF is red and
  // 0xFF0000 blue.
  EXPECT_EQ(w->List().GetRowColor(2), 0x0000FFu);
  EXPECT_TRUE(w->IsSymbolListed("XOM"));
  EXPECT_FALSE(w->IsSymbolListed("MSFT"));
}

// IBM is bought for 1000 and sold for 1100, so its flat row keeps 100 whatever the mark is. MSFT
// reaches the same figure from its mark, 10 * (30 - 20).
TEST_F(FlexPLTest, FlatRowsShowTheirCashAndHideOnRequest) {
  Quote("IBM", 12);
  Quote("MSFT", 30);
  station.orders = {FlexPLTestOrder("IBM", "Buy", 100, 10), FlexPLTestOrder("IBM", "Sell", 100, 11),
                    FlexPLTestOrder("MSFT", "Buy", 10, 20)};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(*w, {Flex::kColSymbol, Flex::kColExQuan, Flex::kColPL}),
            (std::vector<std::vector<std::string>>{{"IBM", "0", "100.00"}, {"MSFT", "10", "100.00"}}));
  EXPECT_EQ(w->List().GetRowColor(0), 0u);
  Click(*w, Flex::kHideFlat, true);
  // This choice is saved in the PLWindow section, not in FlexPL as the row modes are.
  EXPECT_EQ(dov::GetIniInt("PLWindow", "HideFlatPos", -1), 1);
  EXPECT_EQ(Cells(*w, {Flex::kColSymbol}), (std::vector<std::vector<std::string>>{{"MSFT"}}));
}

// The block of 300 at 10 splits into 200 and 100. With a mark of 11 each share gains 1, which
// gives 200.00 and 100.00, and the money splits into 2,000 and 1,000.
TEST_F(FlexPLTest, NewAllocationsMakeARowPerAllocatedAccount) {
  Quote("IBM", 11);
  FlexPLOrder order = FlexPLTestOrder("IBM", "Buy", 300, 10, "BLOCK");
  order.allocations = {{.account = "ACC1", .quantity = 100}, {.account = "ACC2", .quantity = 200}};
  station.orders = {order};
  // Only the block account has an owner id. The empty owner cells below show that the allocated
  // rows do not inherit it.
  station.ids["BLOCK"] = {.ownerId = "OWN1", .brokerId = ""};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan, Flex::kColCust}), (std::vector<std::vector<std::string>>{{"300", ""}}));
  Click(*w, Flex::kShowAllocations, true);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan, Flex::kColCust, Flex::kColExMoney, Flex::kColPL, Flex::kColOwnerId}),
            (std::vector<std::vector<std::string>>{{"200", "ACC2", "(2,000.00)", "200.00", ""},
                                                   {"100", "ACC1", "(1,000.00)", "100.00", ""}}));
  // A column is hidden by a width of 0, so 70 proves that the account column came into view
  // together with the allocations.
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(Flex::kColCust)->width, 70);
  // Allocated orders have no owner id: an owner filter leaves them out.
  Go(*w, "", "", "*", "", "OWN*");
  EXPECT_TRUE(w->DisplayList().empty());
}

// The stranger's 5 shares are left out in every mode, so the merged row shows 100 + 50 = 150 and
// not 155.
TEST_F(FlexPLTest, AccountsSplitRowsOnlyWhenFilteredOrAsked) {
  Quote("IBM", 10);
  station.orders = {FlexPLTestOrder("IBM", "Buy", 100, 10, "ACC1"), FlexPLTestOrder("IBM", "Buy", 50, 10, "ACC2"),
                    FlexPLTestOrder("IBM", "Buy", 5, 10, "STRANGER")};
  station.strangers = {"STRANGER"};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan, Flex::kColCust}), (std::vector<std::vector<std::string>>{{"150", ""}}));
  Click(*w, Flex::kShowEachAccount, true);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan, Flex::kColCust}),
            // Rows that sort equal enter in front of each other.
            (std::vector<std::vector<std::string>>{{"50", "ACC2"}, {"100", "ACC1"}}));
  EXPECT_EQ(dov::GetIniInt("FlexPL", "ShowEachCustomer", -1), 1);
  // Switched off again so that the split after the next Go can only come from the account filter.
  Click(*w, Flex::kShowEachAccount, false);
  // An active account filter splits the rows too, though the column stays empty.
  Go(*w, "", "", "ACC*");
  EXPECT_EQ(w->DisplayList().size(), 2u);
  EXPECT_EQ(dov::GetIniString("FlexPL", "Customer", ""), "ACC*");
}

TEST_F(FlexPLTest, FilterTestTable) {
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  // The station knows an owner id for ACC1, yet the cases that pass a null or empty id expect a
  // failure: the match goes by the argument and does not look the id up.
  station.ids["ACC1"] = {.ownerId = "OWN1", .brokerId = "IB7"};
  // An empty id is not the same argument as a null pointer, so both get a case; an active owner
  // filter turns both down.
  const std::string own = "OWN1", none;
  // The first five fields are typed into the window, the rest describe the order that is tested
  // against them. Here other is a second account, and one match of the two is enough.
  struct Case {
    const char *branch, *trader, *account, *symbol, *owner;
    std::string orderAccount, orderSymbol, other;
    const std::string *ownerId;
    bool expected;
  };
  const Case cases[] = {
      // "*" is no filter at all.
      {"*", "*", "*", "*", "", "ZZZ", "ANY", "", nullptr, true},
      // Two patterns; case does not matter.
      {"", "", "", "AB*,C?D", "", "ACC1", "ab1", "", nullptr, true},
      {"", "", "", "AB*,C?D", "", "ACC1", "CXD", "", nullptr, true},
      {"", "", "", "AB*,C?D", "", "ACC1", "CD", "", nullptr, false},
      // An empty account passes; the other account may match instead.
      {"", "", "ACC9", "", "", "", "IBM", "", nullptr, true},
      {"", "", "ACC9", "", "", "ACC1", "IBM", "", nullptr, false},
      {"", "", "ACC9", "", "", "ACC1", "IBM", "ACC9", nullptr, true},
      // An active owner filter fails an order without the id.
      {"", "", "", "", "OWN*", "ACC1", "IBM", "", nullptr, false},
      {"", "", "", "", "OWN*", "ACC1", "IBM", "", &none, false},
      {"", "", "", "", "OWN*", "ACC1", "IBM", "", &own, true},
  };
  for (const Case &c : cases) {
    // There are no orders, so Go serves only to make the typed filters the active ones; the check
    // below then asks the window directly.
    Go(*w, c.branch, c.trader, c.account, c.symbol, c.owner);
    EXPECT_EQ(w->MatchesFilters("BR1", "TRD", c.orderAccount, c.orderSymbol, c.ownerId, nullptr, c.other, nullptr),
              c.expected)
        << c.account << " " << c.symbol << " " << c.owner << " / " << c.orderAccount << " " << c.orderSymbol;
  }
}

// The parent's 300 and the children's 100 + 200 describe the same shares. A quantity of 300 means
// that one side was counted, while 600 would mean both.
TEST_F(FlexPLTest, ParentsAndChildrenCountOncePerMode) {
  Quote("IBM", 10);
  FlexPLOrder parent = FlexPLTestOrder("IBM", "Buy", 300, 10);
  parent.isParent = true;
  FlexPLOrder child1 = FlexPLTestOrder("IBM", "Buy", 100, 10);
  child1.isChild = true;
  FlexPLOrder child2 = FlexPLTestOrder("IBM", "Buy", 200, 10);
  // The executions that follow must agree with the order's own 200: 250 bought less the 50 of the
  // 'X' entry. If the entry marked as not counted came in, its 999 shares would spoil both
  // quantity and money.
  child2.isChild = true;
  // A cancelled correction counts against the buy; one fill is not counted.
  child2.executions = {{.price = 10, .quantity = 250, .status = 'B'},
                       {.price = 10, .quantity = 50, .status = 'X'},
                       {.price = 11, .quantity = 999, .status = 'B', .counted = false}};
  station.orders = {parent, child1, child2};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan}), (std::vector<std::vector<std::string>>{{"300"}}));
  Click(*w, Flex::kShowEachExPrice, true);
  EXPECT_EQ(w->DisplayMode(), Flex::Mode::kEachExPrice);
  EXPECT_EQ(dov::GetIniInt("FlexPL", "ShowEachExPrice", -1), 1);
  // The row modes exclude each other, so choosing one stores 0 for another instead of leaving its
  // old value.
  EXPECT_EQ(dov::GetIniInt("FlexPL", "ShowEachPosition", -1), 0);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan, Flex::kColExMoney}),
            (std::vector<std::vector<std::string>>{{"300", "(3,000.00)"}}));
}

// The start position and the fill make 100 + 50 = 150 shares for -1000 - 550 = -1550. At a mark of
// 12 the P/L is 1800 - 1550 = 250.
TEST_F(FlexPLTest, StartRowsKeepTheirOwnKeysUnderBranchFilter) {
  Quote("IBM", 12);
  Quote("MSFT", 20);
  StartPosition("ACC1", "IBM", 100, -1000);
  StartPosition("ACC1", "MSFT", 10, 0); // no start money: left out
  station.orders = {FlexPLTestOrder("IBM", "Buy", 50, 11)};
  // The choice is saved by its visible text and has to match it; a text the window does not know
  // falls back to intraday positions.
  dov::WriteIniString("FlexPL", "ShowPositions", "Total Positions");
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(*w, {Flex::kColSymbol, Flex::kColExQuan, Flex::kColExMoney, Flex::kColPL}),
            (std::vector<std::vector<std::string>>{{"IBM", "150", "(1,550.00)", "250.00"}}));
  // Start rows are not filtered by branch, and never merge with order rows then.
  Go(*w, "BR*", "", "");
  EXPECT_EQ(Cells(*w, {Flex::kColSymbol, Flex::kColExQuan}),
            (std::vector<std::vector<std::string>>{{"IBM", "100"}, {"IBM", "50"}}));
}

TEST_F(FlexPLTest, HeaderClickSortsThroughTheWindow) {
  Quote("A", 1);
  Quote("B", 1);
  Quote("C", 1);
  station.orders = {FlexPLTestOrder("A", "Buy", 1, 1), FlexPLTestOrder("B", "Buy", 1, 1),
                    FlexPLTestOrder("C", "Buy", 1, 1)};
  // The numbers are picked to tell numeric from text order: as text, 10 and 100 would come before
  // 9.
  station.orders[0].sequence = 10;
  station.orders[1].sequence = 9;
  station.orders[2].sequence = 100;
  // One row per order is needed, since the test compares the sequence number of each single order.
  dov::WriteIniInt("FlexPL", "ShowEachOrder", 1);
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(*w, {Flex::kColSeq}), (std::vector<std::vector<std::string>>{{"10"}, {"9"}, {"100"}}));
  w->List().OnHeaderClick(Flex::kColSeq);
  // The click only posts the sort to the window, so the list changes once the loop has run.
  loop.RunPending();
  EXPECT_EQ(Cells(*w, {Flex::kColSeq}), (std::vector<std::vector<std::string>>{{"9"}, {"10"}, {"100"}}));
  w->List().OnHeaderClick(Flex::kColSeq);
  loop.RunPending();
  EXPECT_EQ(Cells(*w, {Flex::kColSeq}), (std::vector<std::vector<std::string>>{{"100"}, {"10"}, {"9"}}));
}

// Follows one window through time. A price notice acts at once if the last pass is long enough
// ago, and is otherwise kept for the timer; a fill that passes the filters always waits for the
// timer.
TEST_F(FlexPLTest, PriceNoticesAndFillsWaitForTheTimer) {
  FlexPLTestSecurity &ibm = Quote("IBM", 10);
  station.orders = {FlexPLTestOrder("IBM", "Buy", 100, 10)};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  // The P/L is 100 * (10 - 10) = 0, and zero shows as "_", the same text as for a row without a
  // price.
  EXPECT_EQ(Cells(*w, {Flex::kColPL}), (std::vector<std::vector<std::string>>{{"_"}}));
  // Long after the last pass: re-priced at once.
  loop.AdvanceMs(4000);
  // Changing the mark alone does nothing to the list; the notice on the next line makes the window
  // read it. The new P/L is 100 * (11 - 10) = 100.
  ibm.mark = 11;
  w->OnSymbolPriceChange("IBM");
  EXPECT_EQ(Cells(*w, {Flex::kColPL}), (std::vector<std::vector<std::string>>{{"100.00"}}));
  // 2 seconds later only marked; the timer's next tick prices it.
  loop.AdvanceMs(2000);
  ibm.mark = 12;
  w->OnSymbolPriceChange("IBM");
  EXPECT_TRUE(w->IsPandLPending());
  EXPECT_EQ(Cells(*w, {Flex::kColPL}), (std::vector<std::vector<std::string>>{{"100.00"}}));
  loop.AdvanceMs(3000);
  EXPECT_FALSE(w->IsPandLPending());
  EXPECT_EQ(Cells(*w, {Flex::kColPL}), (std::vector<std::vector<std::string>>{{"200.00"}}));

  // A fill that passes the filters rebuilds on the next tick; one that does not, never.
  Go(*w, "", "", "ACC1");
  station.orders.push_back(FlexPLTestOrder("IBM", "Buy", 7, 10, "ACC2"));
  // The filter wants ACC1 and the fill belongs to ACC2, so the window turns it down and its 7
  // shares stay out of the later totals.
  EXPECT_FALSE(w->OnOrderPositionChange(station.orders.back(), ""));
  station.orders.push_back(FlexPLTestOrder("IBM", "Buy", 5, 10, "ACC1"));
  // Goes through the holder, which passes the fill on to the open window. The cell still reads 100
  // afterwards, because the notice only marks a rebuild.
  holder.OnOrderPositionChange(station.orders.back(), "");
  EXPECT_TRUE(w->IsRebuildPending());
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan}), (std::vector<std::vector<std::string>>{{"100"}}));
  loop.AdvanceMs(3000);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan}), (std::vector<std::vector<std::string>>{{"105"}}));
  // Nothing rebuilds while the station replays the day.
  station.startup = true;
  // This is the only request for the rebuild; the order added next comes without a notice. The
  // request has to outlive the start-up phase for the last check to see 110.
  holder.OnAllocationsChanged();
  station.orders.push_back(FlexPLTestOrder("IBM", "Buy", 5, 10, "ACC1"));
  loop.AdvanceMs(6000);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan}), (std::vector<std::vector<std::string>>{{"105"}}));
  // No new notice follows, so 105 + 5 = 110 shows that the waiting request was kept and not
  // dropped.
  station.startup = false;
  loop.AdvanceMs(3000);
  EXPECT_EQ(Cells(*w, {Flex::kColExQuan}), (std::vector<std::vector<std::string>>{{"110"}}));
}

// The limit itself still passes without a question: 5000 rows open silently, and the 5001st brings
// up the prompt.
TEST_F(FlexPLTest, MoreThanFiveThousandRowsAsksFirst) {
  // Each order has a symbol of its own, since orders in the same symbol would merge and never
  // reach the limit.
  for (int i = 0; i < Flex::kMaxRows; ++i)
    station.orders.push_back(FlexPLTestOrder("S" + std::to_string(i), "Buy", 1, 1));
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_EQ(w->DisplayList().size(), 5000u);
  station.orders.push_back(FlexPLTestOrder("LAST", "Buy", 1, 1));
  // The answer has to be queued before OnGo, because the prompt is shown and answered within that
  // call.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  w->OnGo();
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().caption, "Flex P&L");
  EXPECT_NE(fakes.prompt.last().text.find("Number of entries of 5001 exceeds"), std::string::npos);
  // Answering No leaves an empty list and a count of 0, not the first 5000 rows.
  EXPECT_EQ(w->List().GetRowCount(), 0);
  EXPECT_EQ(surface->GetText(Flex::kEntries), "0");
  fakes.prompt.QueueAnswer(plat::kIdYes);
  w->OnGo();
  EXPECT_EQ(w->List().GetRowCount(), 5001);
}

TEST_F(FlexPLTest, OpeningReadsItsSettings) {
  // A first open: the branch, default account and trader.
  Filters("", "", "", "", "", "");
  // A stored 7 is replaced by 4 and a timer interval of 100 by 500. Both replacements are written
  // back, so the settings file agrees with the window from then on.
  dov::WriteIniInt("PLWindow", "RoundAvgPriceTo", 7);
  dov::WriteIniInt("FlexPL", "TimerInterval", 100);
  dov::WriteIniInt("FlexPL", "ShowEachOrder", 1);
  dov::WriteIniInt("FlexPL", "ShowEachPosition", 1);
  dov::WriteIniString("FlexPL", "ShowPositions", "Nothing like it");
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(surface->GetText(Flex::kBranch), "DOC");
  EXPECT_EQ(surface->GetText(Flex::kAccount), "DEF1");
  EXPECT_EQ(surface->GetText(Flex::kTrader), "TRD");
  EXPECT_EQ(w->AverageDecimals(), 4);
  EXPECT_EQ(dov::GetIniInt("PLWindow", "RoundAvgPriceTo", -1), 4);
  EXPECT_EQ(w->TimerPeriod(), 500);
  EXPECT_EQ(dov::GetIniInt("FlexPL", "TimerInterval", -1), 500);
  // Two row modes are stored as on, and the window can use only one: each order wins over each
  // position.
  EXPECT_EQ(w->DisplayMode(), Flex::Mode::kEachOrder);
  EXPECT_EQ(surface->GetText(Flex::kPositionsChoice), "Intraday Positions");
  EXPECT_EQ(dov::GetIniString("PLWindow", "PLColor", ""), "14811135");
}

// The tracking order sells 100 MSFT for 2000 and the tracked one bought 50 IBM for 500, so the
// pair row shows 2000 - 500 = 1,500.00. At the marks the legs offset each other, 50 * 2 against
// 100 * -1.
TEST_F(FlexPLTest, ConditionalModeHidesColumnsAndShowsPairs) {
  Quote("IBM", 12);
  Quote("MSFT", 21);
  FlexPLOrder tracking = FlexPLTestOrder("MSFT", "Sell", 100, 20);
  tracking.isParent = true;
  tracking.name = "TRACKER";
  tracking.trackedOrderId = "LIST 1234";
  // A copy that differs only in the id it tracks. Were it taken too, the list would hold more than
  // the one pair.
  FlexPLOrder skipped = tracking;
  skipped.trackedOrderId = "LIST 12"; // a two-character tail is passed over
  station.orders = {tracking, skipped};
  // The tracked leg is found by the full id, prefix included. Its symbol comes first in the
  // "IBM/MSFT" cell, ahead of the tracking order's own.
  station.parents["LIST 1234"] = {.name = "TRACKED",
                                  .symbol = "IBM",
                                  .displaySymbol = "IBM",
                                  .quoteSymbol = "IBM",
                                  .side = "Buy",
                                  .executedQuantity = 50,
                                  .executedValue = 500};
  // Stored as on together with the conditional mode, to show that the mode unchecks and disables
  // the box without losing the user's choice.
  dov::WriteIniInt("FlexPL", "ShowEachInstruction", 1);
  dov::WriteIniInt("FlexPL", "ShowConditionalOrders", 1);
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Cells(*w, {Flex::kColSymbol, Flex::kColExMoney, Flex::kColSymbolQuotes, Flex::kColPL}),
            (std::vector<std::vector<std::string>>{{"IBM/MSFT", "1,500.00", "", "_"}}));
  for (const int column : {1, 2, 3, 6, 10, 11, 12, 13, 14, 15})
    EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(column)->width, 0) << column;
  EXPECT_FALSE(surface->IsEnabled(Flex::kShowEachInstruction));
  EXPECT_EQ(surface->GetCheck(Flex::kShowEachInstruction), plat::kBstUnchecked);
  Click(*w, Flex::kShowEachPosition, true);
  EXPECT_TRUE(surface->IsEnabled(Flex::kShowEachInstruction));
  // The checkmark returns although nothing has clicked this box, so the earlier choice was
  // remembered.
  EXPECT_EQ(surface->GetCheck(Flex::kShowEachInstruction), plat::kBstChecked);
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(Flex::kColExQuan)->width, 60);
}

// Two separate checks made by Go: a user who sees all queues must give a filter, and a branch
// filter together with start positions brings a warning.
TEST_F(FlexPLTest, GoChecksTheQueueAndWarnsOfBranchWithStartPositions) {
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  // Set after Open(), so that only Go meets the rule.
  station.allQueues = true;
  station.orders = {FlexPLTestOrder("IBM", "Buy", 1, 1)};
  Go(*w, "", "", "");
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, "ALL Queue users must enter at least one filter.");
  EXPECT_TRUE(w->DisplayList().empty());
  Go(*w, "", "", "ACC1");
  EXPECT_EQ(w->DisplayList().size(), 1u);
  EXPECT_EQ(station.branchWarnings, 0);
  // Choosing on the surface sends no message by itself. The selection has to be in place before
  // the change notice below makes the window read it.
  surface->SetCurSel(Flex::kPositionsChoice, 2);
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(Flex::kPositionsChoice, plat::kCbnSelChange), 0);
  EXPECT_EQ(dov::GetIniString("FlexPL", "ShowPositions", ""), "Total Positions");
  Go(*w, "BR1", "", "ACC1");
  EXPECT_EQ(station.branchWarnings, 1);
  // The window stays open, so the setting must be read on each Go. The key has to keep exactly
  // this spelling to be found.
  dov::WriteIniInt("FlexPL", "ConfimBranchStartPos", 0);
  Go(*w, "BR1", "", "ACC1");
  EXPECT_EQ(station.branchWarnings, 1);
}

TEST_F(FlexPLTest, CopiesReadTheCellsAsShown) {
  Quote("IBM", 0);
  station.orders = {FlexPLTestOrder("IBM", "Sell", 1500, 822.99)};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  // P/L (Base) is shown but never copied.
  ASSERT_GT(w->List().GetHeaderCtrl().GetItem(Flex::kColPLBase)->width, 0);
  w->OnEditCopy();
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_EQ(copied, "Symbol\tExQuan\tExPrice\tExMoney\tPL\tVWAP\t\n"
                    "IBM\t-1500\t822.9900\t1234485.00\t_\t_\t\n");
  // Copying a line works on the selection and takes more columns than the full copy, among them
  // the base P/L, the currency and the rate. It also has no heading line.
  Select(*w, 0);
  w->OnEditCopyLine();
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_EQ(copied, "IBM\t-1500\t822.9900\t1234485.00\t_\t_\t_\tUSD\t>USD\t\t\n");
  w->List().ClearSelection();
  w->OnEditCopyLine();
  EXPECT_EQ(fakes.prompt.last().text, "There are no items to copy");
}

TEST_F(FlexPLTest, RowMenuOffersWhatTheFilterAllows) {
  Quote("IBM", 10);
  Quote("EUR/USD", 1.1).currency = true;
  station.orders = {FlexPLTestOrder("IBM", "Buy", 2000, 10), FlexPLTestOrder("EUR/USD", "Sell", 1500, 1.1)};
  station.allocation = {"ALLOC1"};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  // These entries appear for every row tested here. The cases add only the tail, which depends on
  // the account filter and on the kind of row.
  const std::vector<std::string> base = {"&Stock PNC...", "&Option PNC...", "Option PNC &Lite...", "-", "Copy line"};
  struct Case {
    const char *account;
    int row;
    std::vector<std::string> tail;
  };
  // Allocation accepts a pattern, but closing out needs one exact account, since it has to know
  // whose position to close. A list with an allocation account in it offers neither. EUR/USD sorts
  // before IBM and so is row 0.
  const std::vector<Case> cases = {
      {"AC*", 1, {"-", "Allocate..."}},
      {"ACC1", 1, {"-", "Allocate...", "-", "Close Out Position..."}},
      {"ACC1,ALLOC1", 1, {}},
      {"ACC1", 0, {}}, // the currency pair
  };
  for (const Case &c : cases) {
    Go(*w, "", "", c.account);
    std::vector<std::string> want = base;
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    ASSERT_EQ(w->List().GetRowCount(), 2) << c.account;
    EXPECT_EQ(Labels(w->RowMenu(c.row)), want) << c.account << " row " << c.row;
  }
  // Close-out and allocation read the quantity cell.
  Go(*w, "", "", "ACC1");
  Select(*w, 0);
  w->OnCloseOutStockPosition();
  Select(*w, 1);
  w->OnCloseOutStockPosition();
  ASSERT_EQ(desk.bars.size(), 2u);
  // The close-out takes the opposite side: the short cell "(1,500)" becomes a Buy of 1500, and the
  // long 2,000 a Sell.
  EXPECT_EQ(desk.bars[0],
            (CustomerPLCloseout{.side = "Buy", .symbol = "EUR/USD", .quantity = 1500, .account = "ACC1"}));
  EXPECT_EQ(desk.bars[1], (CustomerPLCloseout{.side = "Sell", .symbol = "IBM", .quantity = 2000, .account = "ACC1"}));
  // With "-" in this cell the allocation goes out as 'Buy' for the long row. The next Go fills the
  // cells afresh, and the second request has an empty side.
  w->List().SetCellText(1, Flex::kColInstr, "-");
  w->OnAllocate();
  Go(*w, "", "", "ACC1");
  Select(*w, 1);
  w->OnAllocate();
  // The branch is the DOC of station and desk, not the BR1 that the orders carry.
  EXPECT_EQ(desk.calls, (std::vector<std::string>{"allocate DOC 'Buy' IBM", "allocate DOC '' IBM"}));
  EXPECT_EQ(w->PrintHeaderText(), "\r\n\r\nFlex P&&L for Branch = , Trader = , Customer = ACC1, Symbol = \r\n\r\n");
  // The currency pair's price is written in full, not to the decimals.
  EXPECT_EQ(w->List().GetCellText(0, Flex::kColExPrice), "1.10");
}

TEST_F(FlexPLTest, OptionCloseOutGoesToThePointAndClickWindows) {
  FlexPLTestSecurity &option = Quote("IBM_CALL_21DEC18_100", 2);
  option.option = true;
  option.underlying = "IBM";
  station.orders = {FlexPLTestOrder("IBM_CALL_21DEC18_100", "Sell", 3, 2)};
  station.orders[0].isOption = true;
  station.orders[0].multiplier = 100;
  // One exact account is what makes the close-out entry available. It is written before Open(), so
  // no Go is needed.
  Filters("", "", "ACC1", "", "", "");
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Labels(w->RowMenu(0)).back(), "Close Out Position...");
  // Stock and option close-outs share the same label, so the command id is what tells them apart.
  EXPECT_EQ(w->RowMenu(0).back().id, Flex::kCmdCloseOutOption);
  Select(*w, 0);
  // Makes the desk refuse the ticket, so that the request is still recorded and the window has to
  // tell the user why nothing opened.
  desk.optionAnswer = CustomerPLOptionTicket::kNoFreeSlot;
  w->OnCloseOutOptionPosition();
  ASSERT_EQ(desk.options.size(), 1u);
  EXPECT_EQ(desk.options[0].side, "Buy");
  EXPECT_EQ(desk.options[0].quantity, 3);
  EXPECT_EQ(desk.options[0].underlying, "IBM");
  EXPECT_EQ(fakes.prompt.last().text, "Maximum number of Option Point-n-Clicks are currently displayed.");
  w->OnOptionPointNClick();
  // The account is empty although the filter names ACC1. With a row per account, as in the
  // double-click test, the account is passed along.
  EXPECT_EQ(desk.calls.back(), "option pnc IBM 'IBM_CALL_21DEC18_100' reuse ''");
}

TEST_F(FlexPLTest, DoubleClicksOpenTheRowsWindows) {
  Quote("IBM", 10);
  station.orders = {FlexPLTestOrder("IBM", "Buy", 10, 10)};
  // The account column is filled only when accounts are shown one by one, and the double-clicks
  // below need its text.
  dov::WriteIniInt("FlexPL", "ShowEachCustomer", 1);
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  w->OnRowDoubleClick(0, Flex::kColCust);
  w->OnRowDoubleClick(0, Flex::kColSymbol);
  // There is only one row, so row 5 does not exist; the click must add nothing to the recorded
  // calls.
  w->OnRowDoubleClick(5, Flex::kColSymbol);
  EXPECT_EQ(desk.calls, (std::vector<std::string>{"pl ACC1", "current IBM", "stock pnc IBM 'ACC1'"}));
}

// Checks static helpers that need no window. The local desk is a customer group and hides the
// fixture's desk in this test.
TEST_F(FlexPLTest, ChooserSelectionBecomesAnAccountFilter) {
  Account("ACC1");
  Account("ACC2");
  CustomerGroup *desk = positions.GetOrAddGroup("DESK");
  ASSERT_NE(desk, nullptr);
  desk->AddMember("ACC1");
  desk->AddMember("ACC2");
  // ACC1 is named directly and again through its group, yet appears once. The space at the end
  // adds no empty entry.
  EXPECT_EQ(Flex::AccountsFromSelection("ACC1 GROUP-DESK ", &positions), "ACC1,ACC2");
  // An unknown group contributes nothing, while a plain account is taken without being looked up
  // in the collection.
  EXPECT_EQ(Flex::AccountsFromSelection("GROUP-NONE ACC3", &positions), "ACC3");
  // Parentheses mean a negative number, commas are skipped, and the "_" of an empty figure reads
  // as 0.
  EXPECT_EQ(Flex::QuantityFromText("(1,500)"), -1500);
  EXPECT_EQ(Flex::QuantityFromText("2,000"), 2000);
  EXPECT_EQ(Flex::QuantityFromText("_"), 0);
}

// The gain is 10 * (12 - 10) = 20 EUR, which at the rate of 0.5 makes 10 GBP.
TEST_F(FlexPLTest, BaseCurrencyRenamesTheColumnAndCloseKeepsTheNeutralName) {
  FlexPLTestSecurity &bmw = Quote("BMW", 12);
  bmw.currencyCode = "EUR";
  station.rates["EURGBP"] = 0.5;
  station.orders = {FlexPLTestOrder("BMW", "Buy", 10, 10)};
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  // The station still answers USD as its base, so the new currency reaches the window through this
  // argument alone.
  holder.OnBaseCurrencyChanged("GBP");
  EXPECT_EQ(w->List().GetHeaderCtrl().GetItem(Flex::kColPLBase)->caption, "P/L (GBP)");
  EXPECT_EQ(Cells(*w, {Flex::kColPL, Flex::kColPLBase, Flex::kColCurrency}),
            (std::vector<std::vector<std::string>>{{"20.00", "10.00", "EUR"}}));
  EXPECT_NE(surface->GetText(Flex::kNote).find("totals in GBP,"), std::string::npos);
  // Closing stores the column under its neutral name, so the entry is found again whatever the
  // base currency is next time. The fixture's destructor calls CloseAll once more, then with no
  // window left.
  holder.CloseAll();
  EXPECT_EQ(holder.Window(), nullptr);
  EXPECT_NE(dov::GetIniString("FlexPl", "P/L (Base)", ""), "");
  EXPECT_EQ(dov::GetIniString("FlexPl", "P/L (GBP)", ""), "");
}

TEST_F(FlexPLTest, FieldsHideAndComeBack) {
  Flex *w = Open();
  ASSERT_NE(w, nullptr);
  // Taken before the panel is hidden, to show that the list grows upwards and keeps its lower edge
  // instead of moving as a whole.
  const plat::Rect before = surface->GetControlRect(Flex::kList);
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(Flex::kToggleFields, 0), 0);
  EXPECT_TRUE(w->FieldsHidden());
  EXPECT_EQ(surface->GetText(Flex::kToggleFields), "Show fields");
  for (const int id : {int(Flex::kBranch), int(Flex::kGo), int(Flex::kShowEachOrder), int(Flex::kHint)})
    EXPECT_FALSE(surface->IsVisible(id)) << id;
  // The list takes the panel's room.
  EXPECT_EQ(surface->GetControlRect(Flex::kList).top, surface->GetControlRect(Flex::kBranch).top);
  EXPECT_EQ(surface->GetControlRect(Flex::kList).bottom, before.bottom);
  w->Dispatch(plat::kWmCommand, plat::MakeWParam(Flex::kToggleFields, 0), 0);
  EXPECT_EQ(surface->GetText(Flex::kToggleFields), "Hide fields");
  EXPECT_TRUE(surface->IsVisible(Flex::kBranch));
}

// The filter desk and both order desks are left out of this context, so the window has to open
// without them.
TEST_F(FlexPLTest, KindOpensOneWindow) {
  WindowKinds kinds;
  RegisterFlexPLWindow(kinds);
  WindowContext context(fakes.services);
  context.Offer<CustomerPLStation>(&station).Offer<FlexPLOrderSource>(&station).Offer<CFlexPLHolder>(&holder);
  EXPECT_TRUE(kinds.Open(kFlexPLKind, context, NoWindowRecord{}).opened);
  CFlexPL *first = holder.Window();
  ASSERT_NE(first, nullptr);
  // A second request also reports success, but by way of the existing window; the holder keeps the
  // same pointer.
  EXPECT_TRUE(kinds.Open(kFlexPLKind, context, NoWindowRecord{}).opened);
  EXPECT_EQ(holder.Window(), first);
  EXPECT_TRUE(kinds.Open(kFlexPlLayout, context, LayoutOpenWindows{}).opened);
  // The station's shut-down destroys it by title: the holder lets go all
  // the same.
  first->DestroyWindow();
  EXPECT_EQ(holder.Window(), nullptr);
  // The same call was answered as opened while the window existed. With none left and an empty
  // layout record, it is not.
  EXPECT_FALSE(kinds.Open(kFlexPlLayout, context, LayoutOpenWindows{}).opened);
}

} // namespace
} // namespace qel
