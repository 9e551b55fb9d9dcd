/*
 * Runs the four cancel dialogs modally against fake window services, with one view object standing
 * in for the station. A test sets the view's data, queues a script and calls DoModal or opens a
 * window kind; the script then plays the user on the fake surface, checking controls, typing and
 * clicking a button that ends the dialog. After that the test reads the dialog's members or the
 * kind's output, the last prompt, and what the view recorded. The script has to be queued before
 * the dialog runs, and in the table tests the view and the prompt outlive a case, so leftovers are
 * cleared or deliberately added up.
 */
#include "app/trading/windows/CancelDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>

#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Implements the three station interfaces in one object. CanTradeAccount and IsMyBranch are
// declared alike in more than one base, so a single override answers for all of them and a change
// here reaches the basket and list choosers together.
class CancelDlgTestView : public CancelDialogView, public BasketChooserView, public LiztChooserView {
public:
  std::string LogonBranch() const override { return "BR1"; }
  std::string TraderId() const override { return "JS"; }
  bool ConfirmCancel() const override { return confirm; }
  std::vector<std::string> StockRouteNames() const override { return stockRoutes; }
  std::vector<std::string> OptionRouteNames() const override { return optionRoutes; }
  // Logs the question before answering it, so a test can check which lookups were made and in what
  // order, including those that found nothing. Picking "OPT1" with no symbol logs "OPT1//stock",
  // which finds nothing and returns "", then "OPT1//option", which returns "OPX".
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override {
    resolved.push_back(route + "/" + symbol + (option ? "/option" : "/stock"));
    const auto &table = option ? optionDestinations : stockDestinations;
    const auto found = table.find(route);
    return found == table.end() ? std::string() : found->second;
  }
  // An empty account stands for the question whether the trader may trade all accounts, and
  // allAccounts answers it. A named account is accepted whatever that flag says.
  bool CanTradeAccount(const std::string &account) override { return account.empty() ? allAccounts : true; }
  std::string Firm() const override { return "KTW"; }
  std::vector<std::string> CustomerAccounts() const override { return {"ACC1", "ACC2"}; }
  std::string DefaultCustomer() const override { return defaultCustomer; }
  // BasketChooserView
  std::vector<BasketListing> ListBaskets() override { return baskets; }
  bool IsMyBranch(const std::string &branch) override { return branch == "BR1"; }
  // Counts holds less releases per basket id, starting from zero on first use. One still held
  // reads 1, a balanced one 0, and one released twice would go to -1, so both a leak and a double
  // release show.
  void HoldBasket(const BasketListing &b) override { ++holds[b.basketId]; }
  void ReleaseBasket(const BasketListing &b) override { --holds[b.basketId]; }
  // LiztChooserView
  std::vector<LiztListing> ListLizts() override { return lists; }

  bool confirm = true;
  bool allAccounts = true;
  // Holds the awkward names on purpose: a ping route, a spray route, an empty name and "ARCA"
  // twice. Tests that keep this default also check that the stock names are filtered and listed
  // once.
  std::vector<std::string> stockRoutes{"DEFAULT", "ARCA", "Ping-X", "Spray-Y", "", "ARCA"};
  std::vector<std::string> optionRoutes{"OPT1", "ARCA"};
  // Routes missing from these tables resolve to an empty destination. "ARCA" is announced as an
  // option route too but has a destination only as a stock route.
  std::map<std::string, std::string> stockDestinations{{"DEFAULT", "DEF"}, {"ARCA", "ARC"}};
  std::map<std::string, std::string> optionDestinations{{"OPT1", "OPX"}};
  std::string defaultCustomer;
  std::vector<std::string> resolved;
  std::vector<BasketListing> baskets;
  std::map<std::string, int> holds;
  std::vector<LiztListing> lists;
};

// Members are built in the order declared: loop takes env's clock, so env must come before it.
// Destruction runs backwards, so the services in fakes go before the loop they were given.
class CancelDialogsTest : public ::testing::Test {
protected:
  CancelDialogsTest() { fakes.services.SetLoop(&loop); }

  static std::vector<std::string> Items(const plat::FakeSurface &s, int id) {
    std::vector<std::string> items;
    for (int i = 0, n = s.GetCount(id); i < n; ++i)
      items.push_back(s.GetItemText(id, i));
    return items;
  }

  // Answers -1 for a text that is not listed. Passed on to Choose, that clears the selection
  // instead of picking a row, so a misspelt route shows up as nothing chosen.
  static int IndexOf(const plat::FakeSurface &s, int id, const std::string &text) {
    const std::vector<std::string> items = Items(s, id);
    const auto found = std::find(items.begin(), items.end(), text);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  CancelDlgTestView view;
};

// Checks the state before the user touches anything. The expected route list is "*" first, then
// stock and option names merged, sorted and without repeats. Ping and spray names are dropped from
// the stock side only: "Ping-X" goes while "Ping-O" stays. With no routes announced, "*" is still
// there to be selected.
TEST_F(CancelDialogsTest, CancelAllOpensWithTheStartValuesAndTheRouteList) {
  struct Case {
    const char *name;
    bool allAccounts;
    bool confirm;
    std::vector<std::string> stock;
    std::vector<std::string> option;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"ping, spray and empty names left out, options kept",
       true,
       true,
       {"DEFAULT", "ARCA", "Ping-X", "Spray-Y", "", "ARCA"},
       {"OPT1", "ARCA", "Ping-O"},
       {"*", "ARCA", "DEFAULT", "OPT1", "Ping-O"}},
      {"no routes at all", false, false, {}, {}, {"*"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    view.allAccounts = c.allAccounts;
    view.confirm = c.confirm;
    view.stockRoutes = c.stock;
    view.optionRoutes = c.option;
    CCancelAll dialog(fakes.services, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(Items(s, CCancelAll::kRoute), c.listed);
      EXPECT_EQ(s.GetCurSel(CCancelAll::kRoute), 0);
      EXPECT_EQ(s.GetText(CCancelAll::kBranch), "BR1");
      // The branch field and its label show only for a trader who may trade all accounts, yet the
      // text is filled in both cases, since the caller reads m_strBranch either way.
      EXPECT_EQ(s.IsVisible(CCancelAll::kBranch), c.allAccounts);
      EXPECT_EQ(s.IsVisible(CCancelAll::kBranchLabel), c.allAccounts);
      EXPECT_EQ(s.GetText(CCancelAll::kAccount), "*");
      EXPECT_EQ(s.GetText(CCancelAll::kTrader), "JS");
      EXPECT_EQ(s.GetText(CCancelAll::kSeqFrom), "1");
      EXPECT_EQ(s.GetText(CCancelAll::kSeqTo), "*");
      EXPECT_EQ(s.GetText(CCancelAll::kBasket), "*");
      EXPECT_EQ(s.GetCheck(CCancelAll::kConfirmEach), c.confirm ? plat::kBstChecked : plat::kBstUnchecked);
      EXPECT_EQ(s.GetCheck(CCancelAll::kAllBuys), plat::kBstChecked);
      EXPECT_EQ(s.GetCheck(CCancelAll::kMexLocal), plat::kBstUnchecked);
      EXPECT_EQ(s.GetCheck(CCancelAll::kListed), plat::kBstChecked);
      s.Click(plat::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
    // Hidden or not, the logon branch is handed over.
    EXPECT_EQ(dialog.m_strBranch, "BR1");
    EXPECT_EQ(dialog.m_strRoute, "*");
  }
}

// Checks the resolving order through the log kept by the view: the stock destination is asked
// first and the option one only when that comes back empty. A name neither side knows still closes
// with OK and leaves m_strRoute empty, so the caller has to tell "" from "*", which stands for all
// routes.
TEST_F(CancelDialogsTest, CancelAllResolvesThePickedRouteAndTrimsTheTexts) {
  struct Case {
    const char *name;
    std::string route; // picked by name; empty: left at "*"
    std::string account;
    std::string basket;
    std::string expectedRoute;
    std::string expectedAccount;
    std::string expectedBasket;
  };
  const Case cases[] = {
      {"a stock route", "ARCA", "ACC1", "*", "ARC", "ACC1", "*"},
      {"an option route after the stock try", "OPT1", " ACC1 ", "", "OPX", "ACC1", ""},
      {"a name that resolves nowhere", "Ping-O", "*", "AB", "", "*", "AB"},
      {"all routes", "", "   ", "*", "*", "", "*"},
  };
  // "Ping-O" has to be an option route here: as a stock name it would be left out of the list and
  // could not be picked. It has no destination in either table, so both lookups fail.
  view.optionRoutes = {"OPT1", "Ping-O"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CCancelAll dialog(fakes.services, view);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      if (!c.route.empty())
        s.Choose(CCancelAll::kRoute, IndexOf(s, CCancelAll::kRoute, c.route));
      s.Type(CCancelAll::kAccount, c.account);
      s.Type(CCancelAll::kBasket, c.basket);
      // A click toggles the box. The sells box starts checked and ends at 0, the global box starts
      // unchecked and ends at 1, while the untouched buys box keeps its 1.
      s.Click(CCancelAll::kAllSells);
      s.Click(CCancelAll::kMexGlobal);
      s.Click(plat::kIdOk);
      // Read after the OK click, this shows that the trimmed text also goes back into the control:
      // " ACC1 " becomes "ACC1", and three blanks become an empty text rather than "*".
      EXPECT_EQ(s.GetText(CCancelAll::kAccount), c.expectedAccount);
    });
    ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
    EXPECT_EQ(dialog.m_strRoute, c.expectedRoute);
    EXPECT_EQ(dialog.m_strAccount, c.expectedAccount);
    EXPECT_EQ(dialog.m_strBasket, c.expectedBasket);
    EXPECT_EQ(dialog.m_bAllBuys, 1);
    EXPECT_EQ(dialog.m_bAllSells, 0);
    EXPECT_EQ(dialog.m_bMexGlobal, 1);
  }
  // The view is shared by the cases, so the log runs on over the whole table. "ARCA" takes one
  // lookup because the stock side answers, "OPT1" and "Ping-O" take two each, and "*" takes none.
  // The symbol part is empty because no symbol was typed.
  EXPECT_EQ(view.resolved, (std::vector<std::string>{"ARCA//stock", "OPT1//stock", "OPT1//option", "Ping-O//stock",
                                                     "Ping-O//option"}));
}

TEST_F(CancelDialogsTest, CancelAllCancelledHandsNothingOver) {
  CCancelAll dialog(fakes.services, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Choose(CCancelAll::kRoute, IndexOf(s, CCancelAll::kRoute, "ARCA"));
    s.Click(plat::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdCancel);
}

// Defaults that pass all the checks of the free cancel, so a case needs to state only the field it
// spoils. A new required field in the dialog needs a valid default here, or the accepted cases
// start to fail.
struct FreeCancelDlgTestFields {
  std::string branch = "BR1";
  std::string sequence = "42";
  std::string giveUp = "KTW";
  bool date = true;
  std::string customer = "ACC1";
  std::string instruction = "BUY";
  std::string quantity = "100";
  std::string symbol = "IBM";
  std::string price = "10.5";
  std::string leaves = "100";
  std::string route = "ARCA";
};

TEST_F(CancelDialogsTest, FreeCancelChecksItsFieldsInOrder) {
  struct Case {
    const char *name;
    FreeCancelDlgTestFields fields;
    std::string refusal; // empty: closes with OK
    int focus;
  };
  // Starts from a fresh set of valid fields, applies the one change and returns the copy, so no
  // case inherits another's bad value.
  auto with = [](auto change) {
    FreeCancelDlgTestFields f;
    change(f);
    return f;
  };
  using F = FreeCancelDlgTestFields;
  // Pairs each spoiled field with the text of the refusal and the control that must get the focus.
  // Only the first refusal has two bad fields, a blank branch and an empty sequence; getting the
  // branch text there proves that the branch is checked earlier. The sequence must be a whole
  // positive int: "99999999999" exceeds 2147483647, and "4X" is refused, not read as 4.
  const Case cases[] = {
      {"all filled", F{}, "", 0},
      {"a blank branch fails first", with([](F &f) {
         f.branch = "   ";
         f.sequence = "";
       }),
       "Please enter a valid branch.", CFreeCancel::kBranch},
      {"a zero sequence", with([](F &f) { f.sequence = "0"; }), "Please enter a valid Sequence number.",
       CFreeCancel::kSequence},
      {"a negative sequence", with([](F &f) { f.sequence = "-4"; }), "Please enter a valid Sequence number.",
       CFreeCancel::kSequence},
      {"a sequence past its type", with([](F &f) { f.sequence = "99999999999"; }),
       "Please enter a valid Sequence number.", CFreeCancel::kSequence},
      {"a sequence that is no number", with([](F &f) { f.sequence = "4X"; }), "Please enter a valid Sequence number.",
       CFreeCancel::kSequence},
      {"no give-up", with([](F &f) { f.giveUp = ""; }), "Please enter a give-up.", CFreeCancel::kGiveUp},
      {"no date", with([](F &f) { f.date = false; }), "Please enter a valid date.", CFreeCancel::kDate},
      {"no customer", with([](F &f) { f.customer = ""; }), "Please enter a customer.", CFreeCancel::kCustomer},
      {"no instruction", with([](F &f) { f.instruction = " "; }), "Please enter an instruction.",
       CFreeCancel::kInstruction},
      {"no quantity", with([](F &f) { f.quantity = ""; }), "Please enter a quantity.", CFreeCancel::kQuantity},
      {"no symbol", with([](F &f) { f.symbol = ""; }), "Please enter a symbol.", CFreeCancel::kSymbol},
      {"no price", with([](F &f) { f.price = ""; }), "Please enter a price.", CFreeCancel::kPrice},
      {"no leaves", with([](F &f) { f.leaves = ""; }), "Please enter a lvs quantity.", CFreeCancel::kLeaves},
      {"a route that resolves to nothing", with([](F &f) { f.route = "NOWHERE"; }), "Please select a route.",
       CFreeCancel::kRoute},
      {"a quote in the customer", with([](F &f) { f.customer = "AC\"C"; }), CFreeCancel::kInvalidText,
       CFreeCancel::kCustomer},
      {"an element bracket in the symbol", with([](F &f) { f.symbol = "IBM>"; }), CFreeCancel::kInvalidText,
       CFreeCancel::kSymbol},
      // An equals sign ends nothing in a router message: the value runs to its
      // closing quote or separator.
      {"an equals sign in the price is carried as typed", with([](F &f) { f.price = "1=2"; }), "", 0},
      {"a control character in the give-up", with([](F &f) { f.giveUp = "K\tW"; }), CFreeCancel::kInvalidText,
       CFreeCancel::kGiveUp},
  };
  // Listed but absent from the destination tables, so it can be picked and still resolve to
  // nothing. Without it the route case would pick row -1 and test an empty selection instead.
  view.stockRoutes.push_back("NOWHERE");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Needed for each case: an accepted entry expects an empty last text, and a refusal left from
    // the case before would be compared instead.
    fakes.prompt.Clear();
    CFreeCancel dialog(fakes.services, view);
    int focus = -1;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      const F &f = c.fields;
      s.Type(CFreeCancel::kBranch, f.branch);
      s.Type(CFreeCancel::kSequence, f.sequence);
      s.Type(CFreeCancel::kGiveUp, f.giveUp);
      if (!f.date)
        s.CheckDateTime(CFreeCancel::kDate, false);
      s.Type(CFreeCancel::kCustomer, f.customer);
      s.Type(CFreeCancel::kInstruction, f.instruction);
      s.Type(CFreeCancel::kQuantity, f.quantity);
      s.Type(CFreeCancel::kSymbol, f.symbol);
      s.Type(CFreeCancel::kPrice, f.price);
      s.Type(CFreeCancel::kLeaves, f.leaves);
      s.Choose(CFreeCancel::kRoute, IndexOf(s, CFreeCancel::kRoute, f.route));
      s.Click(plat::kIdOk);
      // A refused OK leaves the dialog open, which is when the focus can be read. Cancel then ends
      // it, so refused cases return kIdCancel below.
      if (!s.modal_ended()) {
        focus = s.GetFocus();
        s.Click(plat::kIdCancel);
      }
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    if (c.refusal.empty()) {
      EXPECT_EQ(result, plat::kIdOk);
      continue;
    }
    EXPECT_EQ(result, plat::kIdCancel);
    EXPECT_EQ(focus, c.focus);
    EXPECT_NE(fakes.prompt.last().kind & plat::kMbSystemModal, 0u);
  }
}

// Follows one entry from the opening values to the members. The route list differs from the mass
// cancel's: no "*" row and no option routes, with "DEFAULT" selected. The customer list begins
// with an empty row, and the station's default customer is the one chosen.
TEST_F(CancelDialogsTest, FreeCancelOpensWithTheStationsValuesAndHandsOverTheParticulars) {
  view.defaultCustomer = "ACC2";
  CFreeCancel dialog(fakes.services, view);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(CFreeCancel::kGiveUp), "KTW");
    EXPECT_EQ(s.GetText(CFreeCancel::kBranch), "BR1");
    EXPECT_EQ(Items(s, CFreeCancel::kRoute), (std::vector<std::string>{"ARCA", "DEFAULT"}));
    EXPECT_EQ(s.GetText(CFreeCancel::kRoute), "DEFAULT");
    EXPECT_EQ(s.GetText(CFreeCancel::kTif), "DAY");
    EXPECT_EQ(Items(s, CFreeCancel::kCustomer), (std::vector<std::string>{"", "ACC1", "ACC2"}));
    EXPECT_EQ(s.GetText(CFreeCancel::kCustomer), "ACC2");
    s.Type(CFreeCancel::kSequence, " 42 ");
    s.EnterDateTime(CFreeCancel::kDate, plat::SystemTime{.wYear = 2026, .wMonth = 3, .wDay = 9});
    s.Choose(CFreeCancel::kTif, IndexOf(s, CFreeCancel::kTif, "IOC"));
    // Typed in lower case on purpose, as is the symbol: the members come back as "SL STP" and
    // "IBM". The blanks around the sequence are dropped in the same way, " 42 " giving 42.
    s.Type(CFreeCancel::kInstruction, "sl stp");
    s.Type(CFreeCancel::kQuantity, "500");
    s.Type(CFreeCancel::kSymbol, "ibm");
    s.Type(CFreeCancel::kPrice, "12.25");
    s.Type(CFreeCancel::kLeaves, "200");
    s.Click(plat::kIdOk);
  });
  ASSERT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.m_strBranch, "BR1");
  EXPECT_EQ(dialog.m_nSequence, 42);
  EXPECT_EQ(dialog.m_strGiveUp, "KTW");
  EXPECT_EQ(std::vector<int>({dialog.m_nYear, dialog.m_nMonth, dialog.m_nDay}), std::vector<int>({2026, 3, 9}));
  EXPECT_EQ(dialog.m_strTif, "IOC");
  EXPECT_EQ(dialog.m_strCustomer, "ACC2");
  EXPECT_EQ(dialog.m_strInstruction, "SL STP");
  EXPECT_EQ(dialog.m_strSymbol, "IBM");
  EXPECT_EQ(dialog.m_strPrice, "12.25");
  EXPECT_EQ(dialog.m_strLeaves, "200");
  EXPECT_EQ(dialog.m_strRoute, "DEF");
  // The destination is asked for with the symbol in its final form, "IBM" and not "ibm". The last
  // lookup being a stock one also shows that no option try followed.
  EXPECT_EQ(view.resolved.back(), "DEFAULT/IBM/stock");
}

TEST_F(CancelDialogsTest, CancelBasketListsTheWorkingBasketsAndHoldsThemWhileOpen) {
  // One basket for each rule. AA is partly done (40 of 100) and listed; AB is fully done (100 of
  // 100) and skipped; AC is listed although done equals total, because a basket with nothing in it
  // does not count as done; ZZ belongs to another branch and appears only for an all-accounts
  // trader.
  view.baskets = {
      {.branch = "BR1", .station = "ST1", .basketId = "AA", .number = 1, .total = 100, .done = 40},
      {.branch = "BR1", .station = "ST1", .basketId = "AB", .number = 2, .total = 100, .done = 100},
      {.branch = "BR1", .station = "ST1", .basketId = "AC", .number = 3, .total = 0, .done = 0, .current = true},
      {.branch = "BR9", .station = "ST9", .basketId = "ZZ", .number = 12, .total = 10, .done = 0},
  };
  struct Case {
    const char *name;
    bool allAccounts;
    std::vector<std::string> listed;
    int choose; // -2: keep the preselection; -1: clear it
    int button;
    std::optional<std::string> chosen;
    std::string refusal;
  };
  // The row texts follow the listing format: "BR1" padded to four, a blank, "ST1" right-aligned in
  // four, a blank, the id, three blanks and the number. In the last case row 0 is selected but
  // Cancel is clicked, so no basket may be handed over.
  const Case cases[] = {
      {"the current basket preselected", false, {"BR1   ST1 AA   1", "BR1   ST1 AC   3"}, -2, plat::kIdOk, "AC", ""},
      {"another branch's basket for an all-accounts trader",
       true,
       {"BR1   ST1 AA   1", "BR1   ST1 AC   3", "BR9   ST9 ZZ   12"},
       2,
       plat::kIdOk,
       "ZZ",
       ""},
      {"nothing selected",
       false,
       {"BR1   ST1 AA   1", "BR1   ST1 AC   3"},
       -1,
       plat::kIdOk,
       std::nullopt,
       "Please Select a Basket."},
      {"cancelled", false, {"BR1   ST1 AA   1", "BR1   ST1 AC   3"}, 0, plat::kIdCancel, std::nullopt, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    view.holds.clear();
    view.allAccounts = c.allAccounts;
    CCancelBasket dialog(fakes.services, view, true);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(Items(s, CCancelBasket::kBasketList), c.listed);
      EXPECT_EQ(view.holds["AA"], 1);
      EXPECT_EQ(s.GetCheck(CCancelBasket::kConfirmEach), plat::kBstChecked);
      if (c.choose >= -1)
        s.Choose(CCancelBasket::kBasketList, c.choose);
      // The box starts checked because the dialog is built with true, so this click clears it and
      // a chosen basket comes back with m_bConfirmEach 0.
      s.Click(CCancelBasket::kConfirmEach);
      s.Click(c.button);
      if (!s.modal_ended()) {
        EXPECT_EQ(s.GetFocus(), CCancelBasket::kBasketList);
        // A refused OK must not release the baskets, since the user can still pick one from the
        // open list.
        EXPECT_EQ(view.holds["AA"], 1);
        s.Click(plat::kIdCancel);
      }
    });
    dialog.DoModal();
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    EXPECT_EQ(dialog.m_pBasket.has_value(), c.chosen.has_value());
    if (c.chosen) {
      EXPECT_EQ(dialog.m_pBasket->basketId, *c.chosen);
      EXPECT_EQ(dialog.m_bConfirmEach, 0);
    }
    // Checked while the dialog object still exists, so the releases must come from closing it by
    // OK or Cancel and not from its destructor. Nothing may remain held, whichever button ended
    // it.
    for (const auto &[id, count] : view.holds)
      EXPECT_EQ(count, 0) << id;
  }
}

TEST_F(CancelDialogsTest, CancelListOffersTheTradersListsWithTheCurrentOneChosen) {
  // The other branch's list sits in the middle, so for a trader limited to BR1 the rows no longer
  // match the collection: PQ is third here but row 1 in the dialog. Picking by row has to go
  // through the filtered lists.
  view.lists = {{.branch = "BR1", .station = "ST1", .listId = "PA"},
                {.branch = "BR9", .station = "ST9", .listId = "PZ"},
                {.branch = "BR1", .station = "ST1", .listId = "PQ"}};
  struct Case {
    const char *name;
    bool allAccounts;
    std::optional<LiztListing> current;
    std::vector<std::string> listed;
    int preselected;
    int choose; // -2: keep the preselection; -1: clear it
    std::optional<std::string> chosen;
    std::string refusal;
  };
  // The last case passes a current list that the branch filter hides. It must not be chosen
  // unseen: no row is selected, and OK is refused until the user picks one.
  const Case cases[] = {
      {"the current list chosen",
       false,
       LiztListing{.branch = "BR1", .station = "ST1", .listId = "PQ", .listDate = 0},
       {"BR1   ST1 PA", "BR1   ST1 PQ"},
       1,
       -2,
       "PQ",
       ""},
      {"another branch's list for an all-accounts trader",
       true,
       std::nullopt,
       {"BR1   ST1 PA", "BR9   ST9 PZ", "BR1   ST1 PQ"},
       -1,
       1,
       "PZ",
       ""},
      {"a current list the trader may not see",
       false,
       LiztListing{.branch = "BR9", .station = "ST9", .listId = "PZ", .listDate = 0},
       {"BR1   ST1 PA", "BR1   ST1 PQ"},
       -1,
       -2,
       std::nullopt,
       "Please Select a List."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fakes.prompt.Clear();
    view.allAccounts = c.allAccounts;
    CCancelLizt dialog(fakes.services, view, false, c.current);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(Items(s, CCancelLizt::kListList), c.listed);
      EXPECT_EQ(s.GetCurSel(CCancelLizt::kListList), c.preselected);
      EXPECT_EQ(s.GetCheck(CCancelLizt::kConfirmEach), plat::kBstUnchecked);
      if (c.choose >= -1)
        s.Choose(CCancelLizt::kListList, c.choose);
      // Starts unchecked here, as the dialog is built with false, so one click gives
      // m_bConfirmEach 1.
      s.Click(CCancelLizt::kConfirmEach);
      s.Click(plat::kIdOk);
      if (!s.modal_ended()) {
        EXPECT_EQ(s.GetFocus(), CCancelLizt::kListList);
        s.Click(plat::kIdCancel);
      }
    });
    dialog.DoModal();
    EXPECT_EQ(fakes.prompt.last().text, c.refusal);
    EXPECT_EQ(dialog.m_pLizt.has_value(), c.chosen.has_value());
    if (c.chosen) {
      EXPECT_EQ(dialog.m_pLizt->listId, *c.chosen);
      EXPECT_EQ(dialog.m_bConfirmEach, 1);
    }
  }
}

// The group cancels as the document opens them by kind: only over their
// choosers, the check box started from "Basket" "ConfirmOrderTransmit", the
// current list chosen, and the group picked (or none) in the output.
TEST_F(CancelDialogsTest, TheCancelKindsAnswerTheGroupPickedOverTheirChoosers) {
  WindowKinds kinds;
  RegisterTradingWindows(kinds);
  // Offers neither chooser, so both kinds must report that they cannot open. No script is queued
  // for the Open call either, as no dialog is to appear.
  WindowContext bare(fakes.services);
  EXPECT_FALSE(kinds.CanOpen(kCancelBasketKind.text, bare));
  EXPECT_FALSE(kinds.CanOpen(kCancelLiztKind.text, bare));
  EXPECT_FALSE(kinds.Open(kCancelLiztKind, bare, {}).opened);

  WindowContext context(fakes.services);
  // The template argument names the interface under which the same view object is offered; each
  // kind needs its own chooser.
  context.Offer<BasketChooserView>(&view).Offer<LiztChooserView>(&view);
  view.baskets = {{.branch = "BR1", .station = "ST1", .basketId = "AB"}};
  view.lists = {{.branch = "BR1", .station = "ST1", .listId = "PA"},
                {.branch = "BR1", .station = "ST1", .listId = "PQ"}};
  // Written before the kind is opened, because the check box takes its starting state from this
  // setting. The script leaves the box alone, so askFirst in the output is the setting carried
  // through: 1 gives true here, and 0 gives false for the list below.
  dov::WriteIniInt("Basket", "ConfirmOrderTransmit", 1);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCheck(CCancelBasket::kConfirmEach), plat::kBstChecked);
    s.Choose(CCancelBasket::kBasketList, 0);
    s.Click(plat::kIdOk);
  });
  const auto basket = kinds.Open(kCancelBasketKind, context, {});
  EXPECT_TRUE(basket.opened);
  EXPECT_EQ(basket.output,
            (CancelBasketChoice{.ok = true, .branch = "BR1", .station = "ST1", .basketId = "AB", .askFirst = true}));

  dov::WriteIniInt("Basket", "ConfirmOrderTransmit", 0);
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetCheck(CCancelLizt::kConfirmEach), plat::kBstUnchecked);
    // Row 1 is PQ, the list named by the key passed to Open. The script chooses nothing itself, so
    // the output shows that the preselected row alone is enough for OK.
    EXPECT_EQ(s.GetCurSel(CCancelLizt::kListList), 1);
    s.Click(plat::kIdOk);
  });
  const auto list =
      kinds.Open(kCancelLiztKind, context, {.current = ListKey{.branch = "BR1", .station = "ST1", .listId = "PQ"}});
  EXPECT_EQ(list.output,
            (CancelListChoice{.ok = true, .branch = "BR1", .station = "ST1", .listId = "PQ", .askFirst = false}));

  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  const auto cancelled = kinds.Open(kCancelLiztKind, context, {});
  // A cancelled dialog still counts as opened, with ok false in its output. That separates a user
  // who backed out from a kind that could not open at all, as with the bare context above.
  EXPECT_TRUE(cancelled.opened);
  EXPECT_FALSE(cancelled.output.ok);
}

} // namespace
} // namespace qel
