// The customer P/L window's order actions and row links: the close-out
// list, the tickets of one selected row, the row menu, the double clicks
// and the risk buttons, against recording desks. The rows are written into
// the detail list as a rebuild leaves them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLOwnedDialogs.h"
#include "app/positions/windows/MarginRequirementsDlg.h"
#include "app/positions/windows/MoneyBalancesDlg.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using PL = CCustomerPL2;

// IsOption answers from its own field, separate from the isStock flag the fixture sets, so a test
// that wants an option must set both. An empty underlying means the security names no underlying
// symbol.
class CustomerPL2OrdersSecurity : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;
  bool IsOption() const override { return option; }
  std::string GetUnderlyingSymbol() const override { return underlying; }
  bool option = false;
  std::string underlying;
};

// Every currency rate is 1, so money figures reach the window unscaled. The two pointers are
// borrowed: the fixture constructor aims them at its own members before a window opens.
class CustomerPL2OrdersStation : public CustomerPLStation {
public:
  CustomerPositionCollection *PLPositions() override { return positions; }
  Securities *PLSecurities() override { return securities; }
  bool IsMyCustomer(const std::string &) override { return true; }
  // The set starts empty, so no account counts as an allocation account until a test fills it.
  bool IsMyAllocationAccount(const std::string &account) override { return allocation.count(account) != 0; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return "USD"; }
  double CurrencyRate(const std::string &, const std::string &) override { return 1; }
  std::string FormatRate(const std::string &, const std::string &) override { return "1"; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }
  CustomerPositionCollection *positions = nullptr;
  Securities *securities = nullptr;
  std::set<std::string> allocation;
};

// Records what the window asks, as one line per call.
class CustomerPL2OrdersDesk : public CustomerPLOrderDesk, public CustomerPLLinkDesk {
public:
  std::string DefaultCustomer() override { return defaultCustomer; }
  std::string DefaultOptionCustomer() override { return defaultOptionCustomer; }
  // The logon branch and the desk branch differ on purpose: an expected "LGN" or "DOC" in a ticket
  // or list shows which of the two the window asked for.
  std::string LogonBranch() override { return "LGN"; }
  std::string Branch() override { return "DOC"; }
  bool CenterForCloseout() override { return centre; }
  // The list is recorded before the answer is given, so a refused save still adds an entry to
  // lists.
  bool FileCloseoutList(const CustomerPLCloseoutList &list) override {
    lists.push_back(list);
    return saves;
  }
  void OpenStockOrderBar(const CustomerPLCloseout &closeout) override { bars.push_back(closeout); }
  // Records the ticket first and then gives the prepared answer, so a kNoFreeSlot answer also
  // leaves an entry in options.
  CustomerPLOptionTicket OpenOptionTicket(const CustomerPLCloseout &closeout) override {
    options.push_back(closeout);
    return optionAnswer;
  }
  bool RunStopDialog(const CustomerPLStopFill &fill, plat::WindowId) override {
    stops.push_back(fill);
    return true;
  }
  // The branch stands in quotes so that an empty one shows as '' in the recorded line and cannot
  // be mistaken for a missing word.
  void AllocateFromWindow(const std::string &branch, const std::string &side, const std::string &symbol) override {
    calls.push_back("allocate '" + branch + "' " + side + " " + symbol);
  }
  void ExerciseOptions(const std::string &account, const std::string &symbol, int32_t quantity,
                       plat::WindowId) override {
    calls.push_back("exercise " + account + " " + symbol + " " + std::to_string(quantity));
  }
  void SetCurrentSecurity(const std::string &symbol) override { calls.push_back("current " + symbol); }
  void OpenStockPointNClick(const std::string &symbol, const std::string &account) override {
    calls.push_back("stock pnc " + symbol + " '" + account + "'");
  }
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series, bool reuse,
                             const std::string &account) override {
    calls.push_back("option pnc " + underlying + " '" + series + "' " + (reuse ? "reuse" : "new") + " '" + account +
                    "'");
  }
  void ShowInOptionPointNClickLite(const std::string &symbol, const std::string &account) override {
    calls.push_back("lite " + symbol + " '" + account + "'");
  }
  void OpenFxTrade(const std::string &pair, const std::string &account) override {
    calls.push_back("fx " + pair + " '" + account + "'");
  }
  void OpenAccountWindow(const std::string &account) override { calls.push_back("pl " + account); }
  bool ExerciseEnabled() override { return exerciseEnabled; }
  bool IsInHouseCustomer(const std::string &account) override { return inHouse.count(account) != 0; }
  bool MayTradeOptions() override { return true; }
  // Kept as a whole request, not as a text line, so a test can compare the group and the account
  // list apart.
  void OpenQelRiskAnalysis(const CustomerPLRiskRequest &request) override { risks.push_back(request); }
  void OpenTarv6RiskAnalysis(const std::string &account) override { calls.push_back("tarv6 '" + account + "'"); }

  std::string defaultCustomer = "DEF1";
  // Empty by default, which makes an exercise from a window of several accounts fall back to
  // defaultCustomer.
  std::string defaultOptionCustomer;
  bool centre = false;
  bool saves = true;
  bool exerciseEnabled = true;
  std::set<std::string> inHouse{"ACC1"};
  CustomerPLOptionTicket optionAnswer = CustomerPLOptionTicket::kPrefilled;
  std::vector<CustomerPLCloseoutList> lists;
  std::vector<CustomerPLCloseout> bars;
  std::vector<CustomerPLCloseout> options;
  std::vector<CustomerPLStopFill> stops;
  std::vector<CustomerPLRiskRequest> risks;
  std::vector<std::string> calls;
};

// What the cash balances and margin windows read: one rate for every
// currency, and a station without its credit processor.
class CustomerPL2OrdersBalances : public MoneyBalancesView, public MarginRequirementsView {
public:
  std::string BaseCurrency() override { return "USD"; }
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool IsFxTradeAvailable() override { return false; }
  std::string LastCurrencyPair() override { return "EUR/USD"; }
  std::string MakeUsdPairSymbol(const std::string &currency) override { return currency + "/USD"; }
  void OpenFxTrade(const std::string &, const std::string &) override {}
  PLListLook ListLook() override { return {}; }
  bool HasCreditProcessor() override { return false; }
  dov::CreditCheckAccount *FindCreditAccount(const std::string &) override { return nullptr; }
  // No value at all, which differs from an empty list of lines.
  std::optional<std::vector<MarginPositionLine>> PositionLines(const std::string &) override { return std::nullopt; }
  std::string RegtReportExt() override { return {}; }
  void WriteRegtReportExt(const std::string &) override {}
  std::string WorkingFolder() override { return "/work"; }
  bool SaveTextFile(const std::string &, const std::string &) override { return false; }
};

constexpr const char *kCustomerPL2OrdersOption = "IBM_CALL_21DEC18_100";

// The windows, desk, station and dialogs are all members here, and windows hold pointers into
// them. The order of the members therefore matters: what is declared first is destroyed last.
class CustomerPL2OrdersTest : public ::testing::Test, protected PositionsFixture {
protected:
  CustomerPL2OrdersTest() {
    fakes.services.SetLoop(&loop);
    station.positions = &positions;
    station.securities = &securities;
    securities.stocks = true;
    securities.Add("IBM");
    // The reference is filled in after Add returns, and the underlying must match the stock's
    // symbol, because the stock point-and-click of an option row is expected to open the
    // underlying.
    CustomerPL2OrdersSecurity &option = securities.Add(kCustomerPL2OrdersOption);
    option.isStock = false;
    option.option = true;
    option.underlying = "IBM";
    securities.Add("EUR/USD").isStock = false;
  }
  // The destructor body runs before any member is destroyed, so a closing window can still reach
  // the station, the desk and plDialogs.
  ~CustomerPL2OrdersTest() override { open.CloseAll(); }

  // Every window gets the same station, window list and desk, so calls from several windows land
  // in one recorder. The value of owned is read here; a test that wants the kept windows must set
  // it before calling Open.
  PL *Open(const std::string &accounts) {
    WindowContext context(fakes.services);
    context.Offer<CustomerPLStation>(&station)
        .Offer<CCustomerPL2Vector>(&open)
        .Offer<CustomerPLOrderDesk>(&desk)
        .Offer<CustomerPLLinkDesk>(&desk)
        .Offer<CustomerPLOwnedWindows>(owned);
    // Display type 3 with view 0 is the state in which the close-out tests file a list without
    // first being refused for the view.
    PL *window = PL::Open(
        context,
        {.accounts = accounts, .placement = {}, .applyValues = true, .displayType = 3, .breakdown = 0, .view = 0});
    // Each Open replaces surface with the surface fetched for the latest window. A test that still
    // needs an earlier window's controls must save the pointer before opening the next one.
    surface = fakes.dialogs.OpenSurface(PL::kIdd);
    return window;
  }
  // A detail row as a rebuild leaves it.
  static int Row(PL &w, const std::string &symbol, const std::string &total, const std::string &instr = "-") {
    CListCtrlEx2 &detail = w.DetailList();
    // The row count before the insert is the index of the new row, so rows are appended and the
    // returned indexes stay in call order.
    const int row = detail.InsertRow(detail.GetRowCount(), symbol);
    detail.SetCellText(row, PL::kColTotalPos, total);
    detail.SetCellText(row, PL::kColInstr, instr);
    return row;
  }
  static void Select(PL &w, int row) {
    // SelectRow adds to what is already selected, as the ticket test uses to select two rows.
    // Without this clearing, a second Select would leave two rows selected and the ticket commands
    // would do nothing.
    w.DetailList().ClearSelection();
    w.DetailList().SelectRow(row, true);
  }
  // Flattens a menu into text, with "-" for an item of id 0 and a suffix for a greyed one, so that
  // order, separators and greying are all checked by one vector comparison.
  static std::vector<std::string> Labels(const std::vector<plat::PopupMenuItem> &menu) {
    std::vector<std::string> labels;
    for (const plat::PopupMenuItem &item : menu)
      labels.push_back(item.id == 0 ? "-" : item.label + (item.grayed ? " (grayed)" : ""));
    return labels;
  }

  testkit::StationEnv env;
  // Built from env's clock, so env has to be declared above it.
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeSecuritiesOf<CustomerPL2OrdersSecurity> securities;
  CustomerPL2OrdersStation station;
  CustomerPL2OrdersDesk desk;
  CCustomerPL2Vector open;
  // Null except in the test of the kept windows.
  CustomerPLOwnedWindows *owned = nullptr;
  plat::FakeSurface *surface = nullptr;
  // Made by the tests of the windows a P/L window keeps; they outlive it.
  CustomerPL2OrdersBalances plViews;
  // Declared after plViews, the station and the fakes it is built on, so it is destroyed before
  // them.
  std::unique_ptr<CustomerPLOwnedDialogs> plDialogs;
};

TEST_F(CustomerPL2OrdersTest, ThePositionTextReadsAsAWholeNumber) {
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  // Parentheses make the number negative and commas are dropped: "(1,500)" reads -1500. Text that
  // is no whole number reads 0, as "12abc" does, and so does 99,999,999,999, which lies beyond the
  // 2,147,483,647 an int32_t can hold.
  const struct {
    const char *text;
    int32_t position;
  } kCases[] = {{"(1,500)", -1500}, {"2,000", 2000}, {"_", 0}, {"", 0}, {"99,999,999,999", 0}, {"12abc", 0}};
  for (const auto &c : kCases) {
    // Rows pile up over the loop, so each case reads the position through the index of its own
    // row.
    const int row = Row(*w, "IBM", c.text);
    EXPECT_EQ(w->PositionOf(row), c.position) << c.text;
  }
}

// Five rows go in and two items come out. The currency pair is neither stock nor option, the "_"
// row has no position, and the last symbol is refused by the securities.
TEST_F(CustomerPL2OrdersTest, TheCloseoutListClosesEveryStockAndOptionRow) {
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  Row(*w, "IBM", "100");
  Row(*w, kCustomerPL2OrdersOption, "(5)");
  Row(*w, "EUR/USD", "1,000");
  Row(*w, "MSFT", "_");
  // Refused before the row is used, so the window meets a row with a real quantity whose security
  // cannot be had.
  securities.refused.insert("GONE");
  Row(*w, "GONE", "10");
  // Typed in lower case; the list is expected to carry "AB".
  surface->SetText(PL::kBranch, "ab");
  surface->Click(PL::kCloseout);
  ASSERT_EQ(desk.lists.size(), 1u);
  // An item holds the size of the position without its sign, and the side that closes it: 100 long
  // becomes 'S' 100, and the short "(5)" becomes 'B' 5. The items keep the order of the rows.
  EXPECT_EQ(desk.lists[0],
            (CustomerPLCloseoutList{.branch = "AB",
                                    .customer = "ACC1",
                                    .description = "CloseOut Stocks for Customer ACC1",
                                    .items = {{.symbol = "IBM", .quantity = 100, .side = 'S'},
                                              {.symbol = kCustomerPL2OrdersOption, .quantity = 5, .side = 'B'}}}));
  EXPECT_FALSE(surface->IsEnabled(PL::kCloseout)) << "disabled until the view changes";
  EXPECT_TRUE(fakes.prompt.shown().empty());

  // The branch edit's text is used only for 1 to 4 letters or digits.
  const struct {
    const char *typed;
    const char *branch;
  } kBranches[] = {{"AB12", "AB12"}, {"ABCDE", "DOC"}, {"A-1", "DOC"}, {"  ", "DOC"}};
  for (const auto &c : kBranches) {
    surface->SetText(PL::kBranch, c.typed);
    // Calls the handler directly, as the button was disabled by the first list. "AB12" is the
    // longest text accepted; five characters, a hyphen or blanks fall back to the desk's branch
    // "DOC".
    w->OnExportForCloseout();
    EXPECT_EQ(desk.lists.back().branch, c.branch) << c.typed;
  }
}

// Walks the checks in the order the handler makes them: the view, then the question about several
// accounts, then whether there is anything to close, and last the saving of the file.
TEST_F(CustomerPL2OrdersTest, TheCloseoutRefusesOutsideNetAndAsksForSeveralAccounts) {
  PL *w = Open("ACC1 ACC2 ACC3");
  ASSERT_NE(w, nullptr);
  Row(*w, "IBM", "(300)");

  // The buys view shows one side of the trading and not the position left over, so no question is
  // asked and no list is filed.
  w->SetPositionBreakdown(3, 0, PL::kViewBuys);
  w->OnExportForCloseout();
  EXPECT_EQ(fakes.prompt.last().text, "Only allowed when looking at Net View.");
  EXPECT_TRUE(desk.lists.empty());

  w->SetPositionBreakdown(3, 0, PL::kViewNet);
  // Written again after the two view changes; the list filed further down is expected to hold a
  // single item of 300.
  Row(*w, "IBM", "(300)");
  // The answer must be queued before the call, because the prompt is asked and answered inside the
  // handler.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  w->OnExportForCloseout();
  const plat::ShownPrompt asked = fakes.prompt.last();
  EXPECT_EQ(asked.caption, "QEL");
  // The second button is the default, so pressing Enter without reading answers No and files
  // nothing.
  EXPECT_EQ(asked.kind, plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2);
  EXPECT_NE(asked.text.find("more than one customer account"), std::string::npos);
  EXPECT_TRUE(desk.lists.empty());
  EXPECT_TRUE(surface->IsEnabled(PL::kCloseout)) << "No leaves the button enabled";

  // Yes: the default trading account's list; the buy closes the short.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  w->OnExportForCloseout();
  ASSERT_EQ(desk.lists.size(), 1u);
  // With three accounts in the window none of them can stand for the list, so the customer comes
  // from the desk's DefaultCustomer.
  EXPECT_EQ(desk.lists[0].customer, "DEF1");
  EXPECT_EQ(desk.lists[0].items, (std::vector<CustomerPLCloseoutItem>{{"IBM", 300, 'B'}}));

  // Nothing to close, and a list that cannot be saved.
  w->DetailList().DeleteAllRows();
  // A currency row is not a close-out item, so the list comes out empty although the detail list
  // has a row.
  Row(*w, "EUR/USD", "100");
  // Yes is still needed here: the question about several accounts comes before the check for an
  // empty list.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  w->OnExportForCloseout();
  EXPECT_EQ(fakes.prompt.last().text, "No items to close out.");
  EXPECT_EQ(desk.lists.size(), 1u);
  Row(*w, "IBM", "100");
  // The desk still receives the list and then reports the failure, so this step checks the message
  // and not the number of lists.
  desk.saves = false;
  fakes.prompt.QueueAnswer(plat::kIdYes);
  w->OnExportForCloseout();
  EXPECT_EQ(fakes.prompt.last().text, "Cannot save List File.");
}

TEST_F(CustomerPL2OrdersTest, TheTicketsCloseTheSelectedRow) {
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  const int stock = Row(*w, "IBM", "(1,500)");
  const int option = Row(*w, kCustomerPL2OrdersOption, "2,000");
  const int flat = Row(*w, "MSFT", "_");

  // Nothing without exactly one selected row, or without a position.
  w->OnCloseOutStock();
  w->DetailList().SelectRow(stock, true);
  // Now two rows are selected, which is as useless to a ticket as none: the command cannot tell
  // which one to close.
  w->DetailList().SelectRow(option, true);
  w->OnCloseOutStock();
  // Exactly one row is selected this time, but its "_" reads as position 0, so there is no side
  // and no quantity for a ticket.
  Select(*w, flat);
  w->OnCloseOutStock();
  w->OnStopOrder();
  EXPECT_TRUE(desk.bars.empty());
  EXPECT_TRUE(desk.stops.empty());

  Select(*w, stock);
  // The desk's answer decides centreOver: the window's own handle when true, and 0 in the option
  // ticket below, where it is false.
  desk.centre = true;
  w->OnCloseOutStock();
  ASSERT_EQ(desk.bars.size(), 1u);
  // A short position is closed by buying: "(1,500)" becomes side "Buy" with the positive quantity
  // 1500. The stock ticket leaves the underlying empty.
  EXPECT_EQ(desk.bars[0], (CustomerPLCloseout{.side = "Buy",
                                              .symbol = "IBM",
                                              .quantity = 1500,
                                              .account = "ACC1",
                                              .centreOver = w->GetSafeHwnd(),
                                              .underlying = {},
                                              .reuse = false}));
  w->OnStopOrder();
  w->OnTrailingStop();
  ASSERT_EQ(desk.stops.size(), 2u);
  // The branch is the logon branch "LGN", not the "DOC" that the close-out list falls back to. The
  // trigger is 0, so the ticket opens without a price taken from the row.
  EXPECT_EQ(desk.stops[0], (CustomerPLStopFill{.trailing = false,
                                               .side = "Buy",
                                               .quantity = 1500,
                                               .symbol = "IBM",
                                               .trigger = 0,
                                               .route = "DEFAULT",
                                               .timeInForce = "DAY",
                                               .branch = "LGN",
                                               .openClose = "CLOSE",
                                               .account = "ACC1"}));
  EXPECT_TRUE(desk.stops[1].trailing);

  Select(*w, option);
  desk.centre = false;
  // Written before the command so that the ticket is expected with reuse false; the
  // point-and-click test writes 1 and expects the opposite.
  dov::WriteIniInt("OptionPointNClick", "Reuse", 0);
  w->OnOpenOptionPointNClick();
  ASSERT_EQ(desk.options.size(), 1u);
  // A long option is closed by selling, and here the ticket also carries the underlying of the
  // option's security.
  EXPECT_EQ(desk.options[0], (CustomerPLCloseout{.side = "Sell",
                                                 .symbol = kCustomerPL2OrdersOption,
                                                 .quantity = 2000,
                                                 .account = "ACC1",
                                                 .centreOver = 0,
                                                 .underlying = "IBM",
                                                 .reuse = false}));
  // The desk decides that no ticket window is free; the window's part is to turn that answer into
  // the error prompt.
  desk.optionAnswer = CustomerPLOptionTicket::kNoFreeSlot;
  w->OnOpenOptionPointNClick();
  EXPECT_EQ(fakes.prompt.last().text, "Maximum number of Option Point-n-Clicks are currently displayed.");
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// Allocation names the side that built the position, the reverse of the tickets: 100 long gives
// "Buy" here but "Sell" for a close-out.
TEST_F(CustomerPL2OrdersTest, AllocateAndExerciseTakeTheRowsSideAndTheWindowsAccount) {
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  // A flat row gives an empty side. Text in the Instr column other than "-" wins over the sign, as
  // the last case shows with a long 100 that is passed on as "SELL".
  const struct {
    const char *total;
    const char *instr;
    const char *side;
  } kSides[] = {{"100", "-", "Buy"}, {"(100)", "-", "Sell"}, {"_", "-", ""}, {"100", "SELL", "SELL"}};
  for (const auto &c : kSides) {
    w->DetailList().DeleteAllRows();
    // The list was just emptied, so the new row is the only one and the command cannot pick up the
    // row of an earlier case.
    Select(*w, Row(*w, "IBM", c.total, c.instr));
    w->OnAllocate();
    EXPECT_EQ(desk.calls.back(), std::string("allocate '' ") + c.side + " IBM") << c.total << " " << c.instr;
  }

  // The account: the one account, else the default option account, else
  // the default account; the quantity as the row reads it.
  w->DetailList().DeleteAllRows();
  Select(*w, Row(*w, kCustomerPL2OrdersOption, "(5)"));
  w->OnExerciseOption();
  // Unlike a ticket, the exercise passes the quantity with its sign, so the short "(5)" arrives as
  // -5.
  EXPECT_EQ(desk.calls.back(), std::string("exercise ACC1 ") + kCustomerPL2OrdersOption + " -5");
  PL *two = Open("ACC1 ACC2");
  ASSERT_NE(two, nullptr);
  Select(*two, Row(*two, kCustomerPL2OrdersOption, "5"));
  two->OnExerciseOption();
  // Two accounts give no single one to use and the default option account is still empty, so the
  // default account is taken. Once "OPT1" is set below, it comes first.
  EXPECT_EQ(desk.calls.back(), std::string("exercise DEF1 ") + kCustomerPL2OrdersOption + " 5");
  desk.defaultOptionCustomer = "OPT1";
  two->OnExerciseOption();
  EXPECT_EQ(desk.calls.back(), std::string("exercise OPT1 ") + kCustomerPL2OrdersOption + " 5");
}

TEST_F(CustomerPL2OrdersTest, TheRowMenuOffersWhatTheRowAndWindowAllow) {
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  const int stock = Row(*w, "IBM", "100");
  const int option = Row(*w, kCustomerPL2OrdersOption, "5");
  const int shortOption = Row(*w, kCustomerPL2OrdersOption, "(5)");
  const int currency = Row(*w, "EUR/USD", "100");
  using Menu = std::vector<std::string>;
  // These five entries open the menu of every row tested here. A currency row gets no more than
  // these.
  const Menu first = {"&Stock PNC...", "&Option PNC...", "Option PNC &Lite...", "-", "Copy line"};
  // Appends a case's own entries to a copy of the common ones, so first stays unchanged for the
  // next comparison.
  const auto with = [&first](Menu more) {
    Menu menu = first;
    menu.insert(menu.end(), more.begin(), more.end());
    return menu;
  };
  EXPECT_EQ(Labels(w->PositionMenu(stock)),
            with({"-", "Allocate...", "-", "Close Out Position...", "Stop Order...", "Trailing Stop..."}));
  EXPECT_EQ(Labels(w->PositionMenu(option)), with({"-", "E&xercise Option...", "Allocate...", "-",
                                                   "Close Out Position...", "Stop Order...", "Trailing Stop..."}));
  // Index 6 is the exercise entry: five common entries take 0 to 4, the separator is 5. A short
  // option cannot be exercised by its holder, so the entry is shown greyed.
  EXPECT_EQ(Labels(w->PositionMenu(shortOption))[6], "E&xercise Option... (grayed)") << "the position reads -5";
  EXPECT_EQ(Labels(w->PositionMenu(currency)), first);
  // The option's close-out is 20435, the stock's 20052.
  EXPECT_EQ(w->PositionMenu(option)[9].id, PL::kCmdCloseOutOption);
  EXPECT_EQ(w->PositionMenu(stock)[8].id, PL::kCmdCloseOutStock);

  // Exercise needs every condition: each case takes one away.
  const struct {
    const char *name;
    int displayType;
    int view;
    bool enabled;
    const char *inHouse;
  } kExercise[] = {{"all hold", 3, PL::kViewNet, true, "ACC1"},
                   {"intraday", 1, PL::kViewNet, true, "ACC1"},
                   {"switched off", 3, PL::kViewNet, false, "ACC1"},
                   {"not in house", 3, PL::kViewNet, true, "ACC9"},
                   {"buys view", 3, PL::kViewBuys, true, "ACC1"}};
  for (const auto &c : kExercise) {
    // Set before the row is written, because the list is then emptied and filled with one known
    // long option at row 0.
    w->SetPositionBreakdown(c.displayType, 0, c.view);
    w->DetailList().DeleteAllRows();
    Row(*w, kCustomerPL2OrdersOption, "5");
    desk.exerciseEnabled = c.enabled;
    desk.inHouse = {c.inHouse};
    const std::vector<plat::PopupMenuItem> menu = w->PositionMenu(0);
    // Stops the test before menu[6] is read from a menu that is too short.
    ASSERT_GT(menu.size(), 6u) << c.name;
    EXPECT_EQ(menu[6].grayed, std::string(c.name) != "all hold") << c.name;
  }

  // Two accounts: exercise and allocate, no tickets; an allocation account:
  // no tickets and no exercise, a stock still allocates.
  PL *two = Open("ACC1 ACC2");
  ASSERT_NE(two, nullptr);
  // The last loop case left exercising enabled and "ACC1" in house, and the row is long, so the
  // greying here comes from the window having two accounts.
  EXPECT_EQ(Labels(two->PositionMenu(Row(*two, kCustomerPL2OrdersOption, "5"))),
            with({"-", "E&xercise Option... (grayed)", "Allocate..."}));
  // Set before Open, so the window finds its account among the allocation accounts from the start.
  station.allocation = {"ALLOC1"};
  PL *alloc = Open("ALLOC1");
  ASSERT_NE(alloc, nullptr);
  ASSERT_TRUE(alloc->IsAllocationAccount());
  EXPECT_EQ(Labels(alloc->PositionMenu(Row(*alloc, "IBM", "100"))), with({"-", "Allocate..."}));
  // For an allocation account an option row loses the allocate entry as well, which leaves just
  // the common ones.
  EXPECT_EQ(Labels(alloc->PositionMenu(Row(*alloc, kCustomerPL2OrdersOption, "5"))), first);
}

// Nothing is selected beforehand, so the ticket at the end proves that the click itself selected
// the row before the picked command ran.
TEST_F(CustomerPL2OrdersTest, ARightClickSelectsTheRowAndRunsThePickedCommand) {
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  Row(*w, "IBM", "100");
  const int row = Row(*w, "MSFT", "(200)");
  // The menu runs inside the release handler, so the choice has to be prepared before the click.
  fakes.menus.picks = {PL::kCmdCloseOutStock};
  w->DetailList().OnRowPress(row, false, 0);
  w->DetailList().OnRowRelease(row, false, 0, false, 40, 50);
  EXPECT_EQ(w->DetailList().GetSelectedRows(), std::vector<int>{row});
  ASSERT_EQ(fakes.menus.points.size(), 1u);
  // The menu opens at the position given with the release.
  EXPECT_EQ(fakes.menus.points[0], (std::pair<int, int>{40, 50}));
  ASSERT_EQ(desk.bars.size(), 1u);
  // The command worked on the clicked second row: its "(200)" is short, hence the side "Buy",
  // while the first row would have given "Sell".
  EXPECT_EQ(desk.bars[0].symbol, "MSFT");
  EXPECT_EQ(desk.bars[0].side, "Buy");
  // Below the last row: no menu.
  w->DetailList().OnRowRelease(-1, false, 0, false, 40, 90);
  EXPECT_EQ(fakes.menus.shown.size(), 1u);
}

TEST_F(CustomerPL2OrdersTest, ThePointAndClickCommandsAndDoubleClicksOpenTheRowsWindows) {
  PL *w = Open("ACC1");
  ASSERT_NE(w, nullptr);
  const int stock = Row(*w, "IBM", "100");
  const int option = Row(*w, kCustomerPL2OrdersOption, "5");
  const int currency = Row(*w, "EUR/USD", "100");
  // With reuse set to 1 the recorded option calls must read "reuse" and not "new".
  dov::WriteIniInt("OptionPointNClick", "Reuse", 1);
  // Each command first makes the row's symbol current and then opens its window, and the
  // comparison covers that order. An option row opens the stock window on its underlying; a stock
  // row opens the option window with an empty series; the Lite window takes the row's symbol as it
  // is.
  const struct {
    int row;
    void (PL::*command)();
    std::vector<std::string> calls;
  } kCases[] = {
      {stock, &PL::OnStockPNC, {"current IBM", "stock pnc IBM 'ACC1'"}},
      {option, &PL::OnStockPNC, {std::string("current ") + kCustomerPL2OrdersOption, "stock pnc IBM 'ACC1'"}},
      {stock, &PL::OnOptionPNC, {"current IBM", "option pnc IBM '' reuse 'ACC1'"}},
      {option,
       &PL::OnOptionPNC,
       {std::string("current ") + kCustomerPL2OrdersOption,
        std::string("option pnc IBM '") + kCustomerPL2OrdersOption + "' reuse 'ACC1'"}},
      {currency, &PL::OnOptionPNCLite, {"current EUR/USD", "lite EUR/USD 'ACC1'"}},
  };
  for (const auto &c : kCases) {
    // The desk keeps calls from case to case, so they are cleared to compare one command's calls
    // alone.
    desk.calls.clear();
    Select(*w, c.row);
    (w->*c.command)();
    EXPECT_EQ(desk.calls, c.calls) << c.row;
  }
  // The kind of security chooses the window: stock, option or currency trade. The currency case
  // does not set the current symbol. Row 7 lies beyond the three rows and must do nothing.
  const struct {
    int row;
    std::vector<std::string> calls;
  } kDoubleClicks[] = {
      {stock, {"current IBM", "stock pnc IBM 'ACC1'"}},
      {option,
       {std::string("current ") + kCustomerPL2OrdersOption,
        std::string("option pnc IBM '") + kCustomerPL2OrdersOption + "' reuse 'ACC1'"}},
      {currency, {"fx EUR/USD 'ACC1'"}},
      {7, {}},
  };
  for (const auto &c : kDoubleClicks) {
    desk.calls.clear();
    w->DetailList().OnRowDoubleClick(c.row, 1, false);
    EXPECT_EQ(desk.calls, c.calls) << c.row;
  }

  // An account row opens that account's own window.
  desk.calls.clear();
  w->AccountList().InsertRow(0, "ACC1");
  w->AccountList().OnRowDoubleClick(0, 0, false);
  // Row 1 holds no account, so this double click must add no call to the single one expected.
  w->AccountList().OnRowDoubleClick(1, 0, false);
  EXPECT_EQ(desk.calls, std::vector<std::string>{"pl ACC1"});
}

TEST_F(CustomerPL2OrdersTest, TheRiskButtonsTakeTheWindowsAccountsOrGroup) {
  // The group and its members must exist before "GROUP-DESK" is opened, since the window is opened
  // by the group's name.
  CustomerGroup *group = positions.GetOrAddGroup("DESK");
  group->AddMember("ACC1");
  group->AddMember("ACC2");
  PL *grouped = Open("GROUP-DESK");
  ASSERT_NE(grouped, nullptr);
  surface->Click(PL::kQelRisk);
  // The Tarv6 button shows only with the risk server; its handler is the same.
  grouped->OnTarv6RiskAnalysis();
  // The group window's selection is its members': another pair of accounts.
  PL *two = Open("ACC1 ACC3");
  ASSERT_NE(two, nullptr);
  // Two accounts without a group are passed as an account list, with the group left empty; the
  // group window above does the reverse and leaves the list empty.
  two->OnQelRiskAnalysis();
  two->OnTarv6RiskAnalysis();
  EXPECT_EQ(fakes.prompt.last().text, "You can only select one customer");
  EXPECT_EQ(fakes.prompt.last().kind, plat::kMbOk | plat::kMbIconError);
  PL *one = Open("ACC4");
  ASSERT_NE(one, nullptr);
  one->OnTarv6RiskAnalysis();
  EXPECT_EQ(desk.risks,
            (std::vector<CustomerPLRiskRequest>{{.group = "DESK", .accounts = {}, .groups = {}},
                                                {.group = {}, .accounts = {"ACC1", "ACC3"}, .groups = {}}}));
  // The middle entry comes from the window of two accounts: after its prompt the desk is still
  // called, with an empty account.
  EXPECT_EQ(desk.calls, (std::vector<std::string>{"tarv6 'DESK'", "tarv6 ''", "tarv6 'ACC4'"}));
}

TEST_F(CustomerPL2OrdersTest, EachWindowKeepsOneCashAndOneMarginWindowForItsLife) {
  plDialogs = std::make_unique<CustomerPLOwnedDialogs>(fakes.services, plViews, plViews, station);
  CustomerPLOwnedDialogs &dialogs = *plDialogs;
  // Has to come before the first Open, which hands this pointer to the window through its context.
  owned = &dialogs;
  StartPosition("ACC1", "USD/USD", 0, 5000); // the dollar cash
  PL *one = Open("ACC1");
  ASSERT_NE(one, nullptr);
  // Opening the second window later in the test replaces surface, and the first window's buttons
  // are still pressed after that.
  plat::FakeSurface *plSurface = surface;
  // The first "Cash Bal Details" makes the window, titled and filled.
  plSurface->Click(PL::kCashBalDetails);
  CMoneyBalancesDlg *cash = dialogs.CashBalances(*one);
  ASSERT_NE(cash, nullptr);
  ASSERT_TRUE(cash->HasSurface());
  EXPECT_TRUE(cash->Surface().IsWindowVisible());
  EXPECT_EQ(cash->Surface().GetTitle(), "ACC1 - Cash Balance Details");
  // The starting count is kept because the exact number of rows is not the point; the rebuild
  // below must add exactly one.
  const int rows = cash->List().GetItemCount();
  EXPECT_GT(rows, 0);
  // Its close button only hides it; the next press shows the same window.
  fakes.dialogs.OpenSurface(CMoneyBalancesDlg::kIdd)->CloseBox();
  EXPECT_FALSE(cash->Surface().IsWindowVisible());
  plSurface->Click(PL::kCashBalDetails);
  // The same pointer as before proves that the window was shown again and not made anew.
  EXPECT_EQ(dialogs.CashBalances(*one), cash);
  EXPECT_TRUE(cash->Surface().IsWindowVisible());
  // Each rebuild hands it the position again: a new currency's row joins.
  StartPosition("ACC1", "EUR/USD", 1000, -1100);
  // The position is changed first and the rebuild run second; the cash window is not told
  // directly, so the new row shows that the rebuild passed the position on.
  one->RebuildPositions(true);
  EXPECT_EQ(cash->List().GetItemCount(), rows + 1);

  // "Calc Reg-T" makes the margin window; without the credit processor the
  // one account's total is 0.
  plSurface->SetText(PL::kRegTValue, "stale");
  plSurface->Click(PL::kCalcRegT);
  CMarginRequirementsDlg *margin = dialogs.MarginRequirements(*one);
  ASSERT_NE(margin, nullptr);
  EXPECT_TRUE(margin->Surface().IsWindowVisible());
  EXPECT_EQ(margin->Surface().GetTitle(), std::string("ACC1") + CMarginRequirementsDlg::kTitleSuffix);
  EXPECT_EQ(plSurface->GetText(PL::kRegTValue), dov::FormatWholeNumber(0, true));
  // A window of two accounts (its button is greyed; a selection change
  // runs it again) gets a margin window of its own and no total.
  PL *two = Open("ACC1 ACC2");
  ASSERT_NE(two, nullptr);
  surface->SetText(PL::kRegTValue, "stale");
  // Called on the dialogs directly because the button is greyed for two accounts and a click would
  // not reach it.
  dialogs.CalcRegT(*two);
  ASSERT_NE(dialogs.MarginRequirements(*two), nullptr);
  EXPECT_NE(dialogs.MarginRequirements(*two), margin);
  // Several accounts get an empty text, which is distinct from the formatted zero of the single
  // account.
  EXPECT_EQ(surface->GetText(PL::kRegTValue), "");

  // Closing the P/L window destroys its own windows and no other's.
  plSurface->CloseBox();
  EXPECT_EQ(dialogs.CashBalances(*one), nullptr);
  EXPECT_EQ(dialogs.MarginRequirements(*one), nullptr);
  // The second window is still open, so its margin window must outlive the closing of the first.
  EXPECT_NE(dialogs.MarginRequirements(*two), nullptr);
  // Done here and not left to the fixture's destructor, so that the effect on the second window's
  // margin window can still be checked.
  open.CloseAll();
  EXPECT_EQ(dialogs.MarginRequirements(*two), nullptr);
}

} // namespace
} // namespace qel
