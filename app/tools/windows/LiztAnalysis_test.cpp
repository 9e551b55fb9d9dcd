/*
 * Drives the list analysis window through fakes and checks what it shows and what it asks of the
 * station. One recording view answers all four roles: its public fields set the answers, and its
 * string logs and kept requests show which calls arrived. The fixture builds a two-item list,
 * makes it current and offers the view together with a window slot, so a test adds its own lists
 * and sets the current key before it opens the window. Tests then click on the fake surface or
 * call the window directly, and read back cells, prompts and logs. Time moves by the test's own
 * steps of the clock or the loop.
 */
#include "app/tools/windows/LiztAnalysis.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/MasterOrder.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/ordertext/ZovevText.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using LA = CLiztAnalysis;

// The station as the window reads it: every call it makes is recorded.
class LiztAnalysisTestView final : public LiztAnalysisView {
public:
  // Keeps references, so the collection and the securities must outlive the view; the fixture
  // declares both before it.
  LiztAnalysisTestView(LiztCollection &lizts, Securities &securities) : m_lizts(lizts), m_securities(securities) {}

  LiztCollection *Lizts() override { return &m_lizts; }
  Securities *ListSecurities() override { return &m_securities; }
  std::string CurrentListKey() override { return currentKey; }
  // Builds the same key shape the fixture writes by hand, such as "BR1_ST1_NB", so a list chosen
  // in the window is read back through CurrentListKey.
  void SetCurrentList(const std::string &branch, const std::string &station, const std::string &listId) override {
    currentKey = branch + "_" + station + "_" + listId;
  }
  std::string BaseCurrency() override { return "USD"; }
  // The lookup key is the two codes run together and works in one direction: an entry "USDEUR"
  // answers USD to EUR, while EUR to USD gives 0, the unknown rate. Equal currencies give 1 before
  // the lookup and need no entry.
  double CurrencyRate(const std::string &from, const std::string &to) override {
    if (from == to)
      return 1;
    const auto found = rates.find(from + to);
    return found == rates.end() ? 0 : found->second;
  }
  std::string FormatRate(const std::string &from, const std::string &to) override { return from + "/" + to; }
  bool IsNasdaqSymbol(const std::string &symbol) override { return nasdaq.count(symbol) != 0; }
  bool IsAfterMarketClose() override { return afterClose; }
  // Both filters go into one string with a bar between them, so "|NB" means no symbol filter and
  // list NB.
  void SetBlotterFilters(const std::string &symbols, const std::string &listId) override {
    filters.push_back(symbols + "|" + listId);
  }

  // An empty account is the one case refused. The self-locate flag is read at the moment of the
  // call, so a test can set it up to the send.
  std::optional<LiztSendCustomer> FindOrAddCustomer(const std::string &account, const std::string &) override {
    if (account.empty())
      return std::nullopt;
    return LiztSendCustomer{.firm = "FIRM1", .rule80a = 'A', .capacityCode = 'A', .selfLocate = selfLocate};
  }
  std::string TraderId() override { return "TR1"; }
  char OpenCloseLetter(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  // Echoes the route, so an order routed to MASTER also has MASTER as its destination.
  std::string ResolveDestination(const std::string &route, const std::string &) override { return route; }
  std::string OptionRouteValue(const std::string &) override { return {}; }
  bool DefaultToLocated() override { return defaultToLocated; }
  // VWAP1 is the one template known here; a name such as NOPE takes the path of an unknown
  // template.
  bool StrategyTemplateExists(const std::string &name) override { return name == "VWAP1"; }
  // Increments before it answers: the counter starts at 6, so the first link taken is 7.
  int NextStrategyLink() override { return ++link; }
  void AddPreassignedStrategyReference(int number, const std::string &name, const std::string &branch,
                                       const std::string &account) override {
    links.push_back(std::to_string(number) + " " + name + " " + branch + " " + account);
  }
  // The request is recorded before the refusal is decided, so a refused order still counts in
  // sends. Tests tell a refusal by what does not follow it, such as a missing link.
  int SendMessageToRouter(const SendRequest &request) override {
    sends.push_back(request);
    return refuseSymbols.count(request.symbol) ? 0 : 1;
  }
  void AddToSymbolHistory(const std::string &) override {}
  void AddCustomerChoice(const std::string &account) override { choices.push_back(account); }

  bool ConfirmCancel() override { return true; }
  // A key that is not in the map is answered with null, as for an order that is gone.
  DotOrder *FindOrder(const std::string &key) override {
    const auto found = orders.find(key);
    return found == orders.end() ? nullptr : found->second;
  }
  // The suffix " ask" shows that the confirm flag came through as true.
  void CancelOrder(DotOrder &order, bool confirm, plat::WindowId) override {
    actions.push_back("cancel " + order.GetOrderKey() + (confirm ? " ask" : ""));
  }
  void ChangeOrder(DotOrder &order, plat::WindowId) override { actions.push_back("change " + order.GetOrderKey()); }
  bool RunChangeLizt(const LiztOrderSet &set, plat::WindowId) override {
    actions.push_back("change list " + std::to_string(set.size()));
    return true;
  }
  void EndChangeLizt() override {}
  void OpenStockPointNClick(const std::string &symbol) override { actions.push_back("pnc " + symbol); }
  // Answers as a cancelled chooser does, so no strategy is picked through this view.
  std::optional<StrategyApplyChoice> ChooseStrategy(plat::WindowId) override { return std::nullopt; }
  std::optional<int32_t> AskPartialQuantity(int32_t, int32_t) override { return std::nullopt; }

  bool CanApplyStrategy(const LiztOrderSet &) override { return canApply; }
  bool AllOrdersHaveStrategy(const LiztOrderSet &) override { return haveStrategy; }
  bool AllStrategiesRunning(const LiztOrderSet &) override { return running; }
  // Logs the direction and the number of orders, not which orders: "run 1" is one order set
  // running.
  void SetStrategyState(bool run, const LiztOrderSet &set) override {
    actions.push_back(std::string(run ? "run " : "pause ") + std::to_string(set.size()));
  }
  void ResetStrategy(bool, const LiztOrderSet &) override {}
  void RemoveStrategy(bool, const LiztOrderSet &) override {}
  void AdjustStrategy(const LiztOrderSet &) override {}
  void ApplyStrategy(const StrategyApplyChoice &, bool, const LiztOrderSet &, int32_t) override {}
  // The log keeps flags and count apart: "children 2 preset" is two orders, not on the street,
  // with the market choice preset.
  void SendManualChildOrders(bool street, const LiztOrderSet &set, bool preset, plat::WindowId) override {
    actions.push_back(std::string("children ") + (street ? "street " : "") + std::to_string(set.size()) +
                      (preset ? " preset" : ""));
  }

  std::string currentKey;
  std::map<std::string, double> rates;
  std::set<std::string> nasdaq;
  std::set<std::string> refuseSymbols;
  std::map<std::string, DotOrder *> orders;
  bool afterClose = false;
  bool selfLocate = false;
  bool defaultToLocated = false;
  bool canApply = true;
  bool haveStrategy = true;
  bool running = false;
  // The last link number taken; NextStrategyLink counts on from here.
  int link = 6;
  std::vector<SendRequest> sends;
  std::vector<std::string> links;
  std::vector<std::string> choices;
  std::vector<std::string> filters;
  std::vector<std::string> actions;

private:
  LiztCollection &m_lizts;
  Securities &m_securities;
};

// List NA of branch BR1, station ST1, for account ACCT1: IBM bought (1000
// at 10.5, quoted 10 / 11, last 10.5) and MSFT sold at market on the close
// with no target.
class LiztAnalysisTest : public ::testing::Test {
protected:
  // The clock and the loop are set before any window opens, because the window's timer and its
  // quote ages depend on them.
  LiztAnalysisTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    fakes.services.SetLoop(&loop);
    list = AddList("NA", "Tech");
    Item("IBM", 'B', 1000, 10.5);
    // The zero target is deliberate test data: it drives the cells that show "0" or "_" instead of
    // a computed value. The price of -1 together with the on-close flag is shown as "MKT CLO".
    LiztItem *msft = Item("MSFT", 'S', 0, -1);
    msft->m_targetOnClose = true;
    // IBM is the one security the fixture adds; a test that needs another quote adds it itself.
    FakeSecurity &ibm = station.securities.Add("IBM");
    ibm.bid = 10;
    ibm.ask = 11;
    ibm.last = 10.5;
    // Must name the list before Open, since the window takes its first list from this key.
    view.currentKey = "BR1_ST1_NA";
  }
  // The window is destroyed in the destructor body, while the view, the lists and the services it
  // was opened over still exist; the members go after the body ends. The slot is empty when no
  // window is open.
  ~LiztAnalysisTest() override {
    if (slot.window)
      slot.window->DestroyWindow();
  }

  // Branch and station are the same for each list made here, so keys differ in the id alone.
  // Description and file name together give the combo text, as in "Other - NB.LST".
  Lizt *AddList(const std::string &id, const std::string &description) {
    auto made = std::make_unique<Lizt>(&lizts, &station);
    made->m_Branch = "BR1";
    made->m_StationID = "ST1";
    made->m_ListID = id;
    made->m_ListName = id + ".LST";
    made->m_Description = description;
    made->m_Customer = "ACCT1";
    return lizts.Add(made);
  }
  // Without a list given, the item goes into the fixture's own list NA. The target is a double so
  // that tests can pass fractions such as 0.4.
  LiztItem *Item(const std::string &symbol, char side, double target, double price, Lizt *in = nullptr) {
    LiztItem *item = (in ? in : list)->AddItem(symbol, target);
    item->m_side = side;
    item->m_targetPrice = price;
    return item;
  }
  // Lists, items and the current key have to be ready before this call. The surface is fetched
  // after the window is made, and stays null in a test that never opens one.
  LA *Open() {
    WindowContext context(fakes.services);
    // The same view is offered once under each role type, because the window asks for the roles
    // separately.
    context.Offer<LiztAnalysisLists>(&view)
        .Offer<LiztAnalysisSends>(&view)
        .Offer<LiztAnalysisOrderActions>(&view)
        .Offer<LiztAnalysisStrategyActions>(&view)
        .Offer<LiztAnalysisSlot>(&slot);
    LA *window = LA::Open(context);
    surface = fakes.dialogs.OpenSurface(LA::kIdd);
    return window;
  }
  // Finds the row by symbol, so the item has to be shown in the tree at the time of the call.
  std::string Cell(LA &window, const std::string &symbol, int column) {
    return window.Tree().GetItemColumnText(window.RowOf(symbol), column);
  }
  // The text of the order record a send carried, for its items.
  static bool Carries(const SendRequest &request, const std::string &text) {
    return request.orderText.find(text) != std::string::npos;
  }

  // The order of these members matters: the loop takes the clock of env, the collection takes the
  // station, and the view takes both the collection and the station's securities. Members are
  // destroyed in reverse, so each goes before what it refers to.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeListStation station;
  LiztCollection lizts{station};
  LiztAnalysisTestView view{lizts, station.securities};
  // Remembers the open window. A second open through the same slot can therefore find the first
  // one, and the destructor can close it.
  LiztAnalysisSlot slot;
  Lizt *list = nullptr;
  plat::FakeSurface *surface = nullptr;
};

TEST_F(LiztAnalysisTest, ShowsTheCurrentListItemByItemWithItsOrders) {
  ListTestOrder order("IBM", "BUY", 1000);
  order.record->executed = 250;
  order.record->averagePrice = 10.25;
  // Added before the window opens, so the first fill already has the order: 250 of 1000 executed
  // gives 25.00 percent complete and 750 pending.
  list->FindItem("IBM")->AddOrder(order.order, *list);
  LA *window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(surface, nullptr);

  EXPECT_EQ(surface->GetText(LA::kFileName), "NA.LST");
  EXPECT_EQ(surface->GetText(LA::kListId), "NA");
  EXPECT_EQ(surface->GetText(LA::kAccount), "ACCT1");
  EXPECT_EQ(surface->GetText(LA::kTotalIssues), "2");
  EXPECT_EQ(window->DisplayOrder(), (std::vector<std::string>{"IBM", "MSFT"}));
  EXPECT_EQ(window->Tree().m_header.GetItem(LA::kProjPnLBaseColumn)->caption, "Proj P&L (USD)");

  struct Case {
    const char *symbol;
    int column;
    const char *text;
  } const kCases[] = {
      {"IBM", LA::kInstrColumn, "BUY"},
      {"IBM", LA::kTargetQuanColumn, "1000"},
      {"IBM", LA::kCommQuanColumn, "1000"},
      {"IBM", LA::kExQuanColumn, "250"},
      {"IBM", LA::kPendExQuanColumn, "750"},
      {"IBM", LA::kCompleteColumn, "25.00"},
      {"IBM", LA::kSizeColumn, "0x0"},
      {"IBM", LA::kCurrencyColumn, "USD"},
      {"IBM", LA::kStateColumn, "Active"},
      // A zero target shows "0" and nothing valued; market on the close.
      {"MSFT", LA::kInstrColumn, "SL"},
      {"MSFT", LA::kTargetQuanColumn, "0"},
      {"MSFT", LA::kCompleteColumn, "0"},
      {"MSFT", LA::kFillCostColumn, "_"},
      {"MSFT", LA::kGainColumn, "_"},
      {"MSFT", LA::kProjPnLColumn, "_"},
      {"MSFT", LA::kVsVwapColumn, "_"},
      {"MSFT", LA::kTentLimitColumn, "MKT CLO"},
  };
  // The message names symbol and column, since all cases fail on the same source line.
  for (const Case &c : kCases)
    EXPECT_EQ(Cell(*window, c.symbol, c.column), c.text) << c.symbol << " column " << c.column;

  // The order's own row under its item.
  CTreeCtrlEx &tree = window->Tree();
  // The order hangs as a child row under the item's row and repeats its figures, as IBM has just
  // this one order.
  const std::vector<TreeItem> &children = tree.Tree().Children(window->RowOf("IBM"));
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(tree.GetItemColumnText(children[0], LA::kCompleteColumn), "25.00");
  EXPECT_EQ(tree.GetItemColumnText(children[0], LA::kCxlQuanColumn), "0");
  EXPECT_EQ(tree.GetItemColumnText(children[0], LA::kPendExQuanColumn), "750");
}

// Seven items go in and four orders come out, in list order. The three left out do not make the
// send fail: it still returns true.
TEST_F(LiztAnalysisTest, SendsEveryItemAsAParentOrderToMaster) {
  view.selfLocate = true;
  view.defaultToLocated = true;
  Lizt *sent = AddList("NB", "Send");
  // A target is rounded to whole shares: 0.5 becomes 1 and is sent, while the 0.4 of the next item
  // becomes 0 and is left out. Side C goes out as a plain BUY.
  Item("AAA", 'C', 0.5, 20, sent);
  Item("BBB", 'B', 0.4, 20, sent);
  LiztItem *ccc = Item("CCC", 'H', 200, -1, sent);
  ccc->m_targetOnClose = true;
  // The letter Q matches no side, so this item must not appear among the sends.
  Item("DDD", 'Q', 100, 20, sent);
  Item("EEE", 'B', 300, 12.25, sent)->m_Strategy = "VWAP1";
  // A price of 0 without the on-close flag is sent as "MKT". The template name is unknown here, so
  // the order goes out without a strategy link.
  Item("FFF", 'X', 300, 0, sent)->m_Strategy = "NOPE";
  // The symbol with a dollar sign is left out of the sends as well.
  Item("G$H", 'B', 100, 5, sent);
  // Gives EEE a last price, which the send takes as its benchmark because the item has none.
  station.securities.Add("EEE").last = 12;
  view.currentKey = "BR1_ST1_NB";
  LA *window = Open();
  ASSERT_NE(window, nullptr);

  ASSERT_TRUE(window->SendAllOrdersToMaster());
  struct Expected {
    const char *symbol;
    const char *side;
    int32_t quantity;
    const char *price;
  } const kExpected[] = {
      {"AAA", "BUY", 1, "20"},
      {"CCC", "SSHRT", 200, "MKT CLO"},
      {"EEE", "BUY", 300, "12.25"},
      {"FFF", "SSHRT EXEMPT", 300, "MKT"},
  };
  // Has to stop the test on a wrong count, because the loop below indexes sends by the expected
  // rows.
  ASSERT_EQ(view.sends.size(), std::size(kExpected));
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    const SendRequest &request = view.sends[i];
    const Expected &e = kExpected[i];
    EXPECT_EQ(request.symbol, e.symbol);
    EXPECT_EQ(request.side, e.side) << e.symbol;
    EXPECT_EQ(request.quantity, e.quantity) << e.symbol;
    EXPECT_EQ(request.priceText, e.price) << e.symbol;
    EXPECT_EQ(request.route, "MASTER");
    EXPECT_EQ(request.customer, "ACCT1");
    EXPECT_EQ(request.timeInForce, "DAY");
    EXPECT_TRUE(request.sideCheck);
    EXPECT_TRUE(Carries(request, "NB")) << request.orderText;
  }
  // Buy to cover carries the instruction 3, the short sale its self-locate,
  // the known template its link; the unknown template none.
  EXPECT_TRUE(Carries(view.sends[0], "3")) << view.sends[0].orderText;
  EXPECT_TRUE(Carries(view.sends[1], "A-SELFLOC")) << view.sends[1].orderText;
  {
    // Parses the record text back and reads the order type from its own field; the parse returns 0
    // on success. The item marked for the close carries type 5.
    dov::CZovevFIX probe(dov::CZovevFIX::kOrder);
    ASSERT_EQ(dov::ParseZovevText(probe, view.sends[1].orderText), 0);
    EXPECT_STREQ(probe.GetFieldText(dov::tag::kOrdType), "5") << view.sends[1].orderText;
  }
  // The link text holds the number taken, 7, and the branch. The item with the unknown template
  // has no such text.
  EXPECT_TRUE(Carries(view.sends[2], "Q-7-BR1")) << view.sends[2].orderText;
  EXPECT_FALSE(Carries(view.sends[3], "Q-")) << view.sends[3].orderText;
  // Two items name a template, but one reference is recorded: the one for the template that
  // exists.
  EXPECT_EQ(view.links, (std::vector<std::string>{"7 VWAP1 BR1 ACCT1"}));
  // Four orders went out for the same account, yet it is added to the choices once.
  EXPECT_EQ(view.choices, (std::vector<std::string>{"ACCT1"}));
  // The benchmark of an item without one is the last price.
  EXPECT_DOUBLE_EQ(sent->FindItem("EEE")->m_benchPrice, 12);
  // A send also stamps the list's saved time, so it is no longer zero.
  EXPECT_NE(sent->m_lastSaved, 0);
}

TEST_F(LiztAnalysisTest, SelfLocateOnlyWithTheSettingOn) {
  // The account allows self-locate but the setting is off. Both are needed before a short sale
  // carries the self-locate text; the previous test has both on.
  view.selfLocate = true;
  view.defaultToLocated = false;
  Lizt *sent = AddList("NB", "Send");
  Item("CCC", 'H', 200, 20, sent);
  view.currentKey = "BR1_ST1_NB";
  LA *window = Open();
  ASSERT_TRUE(window->SendAllOrdersToMaster());
  ASSERT_EQ(view.sends.size(), 1u);
  EXPECT_FALSE(Carries(view.sends[0], "SELFLOC"));
}

// One window is used for three sends while the list changes under it, which shows that items and
// account are read anew at each send.
TEST_F(LiztAnalysisTest, RefusesAListWithoutItemsOrAccountAndKeepsTheLinkOfARefusedOrder) {
  Lizt *empty = AddList("NC", "Empty");
  view.currentKey = "BR1_ST1_NC";
  LA *window = Open();
  EXPECT_FALSE(window->SendAllOrdersToMaster());
  EXPECT_EQ(fakes.prompt.last().text, "No list items to send.");
  EXPECT_EQ(fakes.prompt.last().caption, "QEL");

  // Now there is an item but no account, so the send stops at the customer and no request reaches
  // the router.
  Item("EEE", 'B', 100, 10, empty)->m_Strategy = "VWAP1";
  empty->m_Customer.clear();
  EXPECT_FALSE(window->SendAllOrdersToMaster());
  EXPECT_EQ(fakes.prompt.last().text, "Customer not added.");
  EXPECT_TRUE(view.sends.empty());

  // A refusal by the send path links no strategy.
  empty->m_Customer = "ACCT1";
  view.refuseSymbols = {"EEE"};
  // Returns true although the one order was refused: the result says the list was worked through,
  // not that orders were accepted. The refused order is in sends, but no strategy reference is
  // recorded for it.
  EXPECT_TRUE(window->SendAllOrdersToMaster());
  EXPECT_EQ(view.sends.size(), 1u);
  EXPECT_TRUE(view.links.empty());
}

TEST_F(LiztAnalysisTest, SelectionButtonsFollowTheSideBoxes) {
  Item("XXX", 'X', 10, 1);
  Item("QQQQ", 'B', 10, 1);
  view.nasdaq = {"QQQQ"};
  LA *window = Open();
  // The box starts checked, so one click turns it off.
  surface->Click(LA::kSells); // Sells off
  surface->Click(LA::kSelectAll);
  const auto selected = [&] {
    std::vector<std::string> symbols;
    CTreeCtrlEx &tree = window->Tree();
    // Walks the selection from row to row until the tree answers that there is no further item.
    for (TreeItem row = tree.GetFirstSelectedItem(); row != plat::kNoTreeItem; row = tree.GetNextSelectedItem(row))
      symbols.push_back(tree.GetItemColumnText(row, 0));
    // Sorted so that the comparison does not depend on the order of the rows.
    std::sort(symbols.begin(), symbols.end());
    return symbols;
  };
  // X ignores both boxes; MSFT (a sale) stays out.
  EXPECT_EQ(selected(), (std::vector<std::string>{"IBM", "QQQQ", "XXX"}));
  // Replaces the selection instead of adding to it: of the three rows selected before, just the
  // Nasdaq symbol stays.
  surface->Click(LA::kSelectOtc);
  EXPECT_EQ(selected(), (std::vector<std::string>{"QQQQ"}));
  surface->Click(LA::kSelectListed);
  EXPECT_EQ(selected(), (std::vector<std::string>{"IBM", "XXX"}));
  // Clears the selection and also checks the Sells box again, which was turned off at the start.
  surface->Click(LA::kSelectReset);
  EXPECT_TRUE(selected().empty());
  EXPECT_EQ(surface->GetCheck(LA::kSells), 1);
}

TEST_F(LiztAnalysisTest, ChoosingAnotherListTurnsSelectedIntoEntireList) {
  AddList("NB", "Other");
  LA *window = Open();
  surface->Click(LA::kFilterSelected);
  ASSERT_EQ(surface->GetCheck(LA::kFilterSelected), 1);
  // Looks the entry up by its text, so the test does not depend on where the combo places the
  // list.
  for (int i = 0; i < surface->GetCount(LA::kListCombo); ++i)
    if (surface->GetItemText(LA::kListCombo, i) == "Other - NB.LST")
      surface->Choose(LA::kListCombo, i);
  EXPECT_EQ(window->CurrentList()->m_ListID, "NB");
  EXPECT_EQ(surface->GetCheck(LA::kFilterSelected), 0);
  EXPECT_EQ(surface->GetCheck(LA::kFilterEntire), 1);
  // The symbol part is empty, so the blotter is filtered by the new list alone and keeps no
  // symbols of the old selection.
  EXPECT_EQ(view.filters.back(), "|NB");
}

TEST_F(LiztAnalysisTest, RightClickMenusAndWhatTheyGrey) {
  MasterOrder parent("ST1-BR1-1", "IBM", "BUY");
  ListTestOrder order("IBM", "BUY", 1000);
  // The master order makes this a child of a parent order; the MSFT order below has none. That
  // difference decides which menu a row gets.
  order.order.SetMasterOrder(&parent);
  list->FindItem("IBM")->AddOrder(order.order, *list);
  ListTestOrder plain("MSFT", "SL", 100);
  list->FindItem("MSFT")->AddOrder(plain.order, *list);
  LA *window = Open();
  CTreeCtrlEx &tree = window->Tree();
  // Turns a menu into short strings for comparison: "-" for a separator, which has id 0, and "~"
  // before the id of a greyed entry.
  const auto entries = [](const std::vector<plat::PopupMenuItem> &menu) {
    std::vector<std::string> shown;
    for (const plat::PopupMenuItem &entry : menu)
      shown.push_back(entry.id == 0 ? "-" : (entry.grayed ? "~" : "") + std::to_string(entry.id));
    return shown;
  };

  // An order row: menu 243, without the entries this window does not handle.
  const TreeItem orderRow = tree.Tree().Children(window->RowOf("MSFT")).at(0);
  // The menu is built for the selected row, so the row has to be selected first.
  tree.Tree().SelectCaret(orderRow);
  EXPECT_EQ(entries(window->RightClickMenu()),
            (std::vector<std::string>{"20016", "20017", "20015", "-", "20258", "20183"}));

  // An item row whose parent order's strategy runs: menu 247.
  view.running = true;
  tree.Tree().SelectCaret(window->RowOf("IBM"));
  EXPECT_EQ(entries(window->RightClickMenu()),
            (std::vector<std::string>{"20232", "20216",  "~20231", "20217",  "~20244", "20229", "20262", "20326",
                                      "20241", "20230",  "-",      "20430",  "20428",  "-",     "20240", "20249",
                                      "-",     "~20016", "~20017", "~20015", "-",      "20258", "20183"}));
  // After the close nothing is applied or executed; a paused one cannot be
  // paused again.
  view.running = false;
  // The menu asks the view again each time it is built, so changing the flags is enough and the
  // window need not be reopened.
  view.afterClose = true;
  EXPECT_EQ(entries(window->RightClickMenu()),
            (std::vector<std::string>{"~20232", "~20216", "~20231", "~20217", "20244", "20229", "20262", "20326",
                                      "20241",  "20230",  "-",      "20430",  "20428", "-",     "20240", "20249",
                                      "-",      "~20016", "~20017", "~20015", "-",     "20258", "20183"}));

  // An item whose orders are all parent orders opens no point-and-click.
  window->OnListCommand(LA::kCmdStockPnc);
  EXPECT_TRUE(view.actions.empty());
  // IBM is still the selected row and has one order behind it, hence "run 1".
  window->OnListCommand(LA::kCmdExecuteStrategy);
  EXPECT_EQ(view.actions, (std::vector<std::string>{"run 1"}));
}

TEST_F(LiztAnalysisTest, TheRightClickMenuOpensWhereTheClickWasAndPrints) {
  LA *window = Open();
  CTreeCtrlEx &tree = window->Tree();
  const plat::Rect at = surface->GetControlScreenRect(LA::kTree);
  tree.RowsChanged();
  ASSERT_GT(tree.RowCount(), 0);
  const int row = 0;
  // The pick is queued before the click, because the menu takes its answer from here when it
  // opens.
  fakes.menus.picks = {LA::kCmdPrint};
  // Press and release together make the right click; 30 and 40 are its offset inside the tree,
  // which the menu position adds to the tree's screen corner.
  tree.OnRowPress(row, false, 0);
  tree.OnRowRelease(row, false, 0, false, 30, 40);
  loop.RunPending();
  // The tree's notice, as the frame delivers it.
  if (fakes.menus.points.empty())
    window->Dispatch(kTreeRightClickMessage, 0, 0);
  ASSERT_EQ(fakes.menus.points.size(), 1u);
  EXPECT_EQ(fakes.menus.points[0], std::make_pair(at.left + 30, at.top + 40));
  ASSERT_FALSE(fakes.menus.shown[0].empty());
  EXPECT_EQ(fakes.menus.shown[0].back().label, "&Print...");
  // A job, a document or a shown print dialog each count as proof that the command reached the
  // printer.
  EXPECT_FALSE(fakes.printer.jobs.empty() && fakes.printer.documents.empty() && fakes.printer.dialogs_shown.empty())
      << "the pick printed the list";
}

TEST_F(LiztAnalysisTest, CommandsOnAnEmptySelectionSayWhy) {
  LA *window = Open();
  struct Case {
    int command;
    const char *text;
  } const kCases[] = {
      {LA::kCmdCancelOrder, "No orders to cancel."},    {LA::kCmdChangeQuantity, "No orders to change."},
      {LA::kCmdChangePrice, "No orders to change."},    {LA::kCmdPauseStrategy, "No orders selected."},
      {LA::kCmdSendManualChild, "No orders selected."},
  };
  for (const Case &c : kCases) {
    window->OnListCommand(c.command);
    EXPECT_EQ(fakes.prompt.last().text, c.text) << c.command;
  }
  // The prompt takes the place of the action: none of these commands reached the view.
  EXPECT_TRUE(view.actions.empty());

  // Orders selected, but no committed quantity: no price change either.
  ListTestOrder plain("IBM", "BUY", 0);
  list->FindItem("IBM")->AddOrder(plain.order, *list);
  // The order was added after the window opened, so the window is refilled before the row is
  // selected.
  window->FillListCombo();
  window->Tree().SelectItem(window->RowOf("IBM"), plat::kTvisSelected, plat::kTvisSelected);
  // The loop above already produced the same text for this command; without clearing, the old
  // prompt could satisfy the check below.
  fakes.prompt.Clear();
  window->OnListCommand(LA::kCmdChangePrice);
  EXPECT_EQ(fakes.prompt.last().text, "No orders to change.");
}

TEST_F(LiztAnalysisTest, CopyGivesTheHeaderAnEmptyLineAndOneRowPerItem) {
  LA *window = Open();
  const std::string text = window->CopyText();
  // The header line ends in "\r\n" and the empty line adds another "\n". The header is thus the
  // text up to position firstRow + 2, and the rows start at firstRow + 3.
  const size_t firstRow = text.find("\r\n\n");
  ASSERT_NE(firstRow, std::string::npos);
  EXPECT_EQ(text.substr(0, firstRow + 2), LA::kCopyHeader);
  const std::string rows = text.substr(firstRow + 3);
  // Two items give one line break: it stands between the rows and not after the last.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1);
  EXPECT_NE(rows.back(), '\n');
  EXPECT_EQ(rows.substr(0, 8), "IBM\tBUY\t");
  // Twenty tabs separate 21 fields in the first row.
  EXPECT_EQ(std::count(rows.begin(), rows.begin() + static_cast<long>(rows.find('\n')), '\t'), 20);

  // The copy key counts with Ctrl held, so the modifier is set before the key press. The clipboard
  // must then hold the same text CopyText returned.
  fakes.keyboard.ctrl = true;
  surface->PressKey('C');
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_EQ(copied, text);
}

TEST_F(LiztAnalysisTest, HiddenCompletedItemsComeBackAtTheEnd) {
  LA *window = Open();
  LiztItem *ibm = list->FindItem("IBM");
  // Prior executions count towards the target: 1000 of 1000 makes IBM complete without any order.
  // MSFT with its zero target is not treated as completed and stays visible.
  ibm->m_priorQuanExec = 1000;
  ibm->m_priorValExec = 10000;
  surface->Click(LA::kHideCompleted);
  EXPECT_EQ(window->RowOf("IBM"), plat::kNoTreeItem);
  EXPECT_NE(window->RowOf("MSFT"), plat::kNoTreeItem);
  surface->Click(LA::kHideCompleted);
  // The row is looked up again, since the earlier one was taken out of the tree when the item was
  // hidden.
  const TreeItem row = window->RowOf("IBM");
  ASSERT_NE(row, plat::kNoTreeItem);
  // Bold marks the completed item.
  EXPECT_EQ(window->Tree().GetItemData(row)->bold, 1);
  // Its prior executions under it.
  EXPECT_EQ(window->Tree().GetItemColumnText(window->Tree().Tree().Children(row).at(0), 0), "PRIOR");
}

TEST_F(LiztAnalysisTest, TheBaseCurrencyRenamesColumnsAndConvertsTotals) {
  LA *window = Open();
  view.rates["USDEUR"] = 0.5;
  window->SetBaseCurrency("EUR", true);
  EXPECT_EQ(window->Tree().m_header.GetItem(LA::kExecPnLBaseColumn)->caption, "Exec P&L (EUR)");
  EXPECT_NE(surface->GetText(LA::kCurrencyNote).find("totals in EUR,"), std::string::npos);
  // No quote for the currency: the base cells and totals show "_".
  window->SetBaseCurrency("JPY", true);
  // JPY has no entry in rates, so the rate is 0. The window shows "_" for that instead of a
  // converted amount of zero.
  EXPECT_EQ(surface->GetText(LA::kFillCost), "_");
  EXPECT_EQ(Cell(*window, "IBM", LA::kProjPnLBaseColumn), "_");
}

TEST_F(LiztAnalysisTest, TheAnalysisTabShowsTheTargetValuesInPlaceOfTheTotals) {
  Open();
  EXPECT_TRUE(surface->IsVisible(LA::kFillCost));
  EXPECT_FALSE(surface->IsVisible(LA::kLastBuys));
  EXPECT_EQ(surface->GetText(LA::kTargetedCompleteMoney), "N/A") << "no percentages on the Net tab";
  // Entry 4 is the tab that swaps the controls. The two sets are checked in full: one has to be
  // hidden while the other is shown.
  surface->Choose(LA::kTab, 4);
  for (const int id : LA::TabControls(false))
    EXPECT_FALSE(surface->IsVisible(id)) << id;
  for (const int id : LA::TabControls(true))
    EXPECT_TRUE(surface->IsVisible(id)) << id;
  // 1000 IBM at the last 10.50.
  EXPECT_EQ(surface->GetText(LA::kLastBuys), "10,500.00");
  // Going back to another tab has to undo the swap.
  surface->Choose(LA::kTab, 1);
  EXPECT_TRUE(surface->IsVisible(LA::kFillCost));
  EXPECT_FALSE(surface->IsVisible(LA::kBenchBuy));
}

// The timer sends the child orders of every row once when an opener asks,
// with the dialogs' "Market" choice preset; the Send button sends those of
// the selection, or says why it cannot.
TEST_F(LiztAnalysisTest, ChildOrdersGoThroughTheBlottersDialogs) {
  MasterOrder ibmParent("ST1-BR1-1", "IBM", "BUY");
  ListTestOrder ibm("IBM", "BUY", 1000);
  ibm.order.SetMasterOrder(&ibmParent);
  list->FindItem("IBM")->AddOrder(ibm.order, *list);
  MasterOrder msftParent("ST1-BR1-2", "MSFT", "SL");
  ListTestOrder msft("MSFT", "SL", 500);
  msft.order.SetMasterOrder(&msftParent);
  list->FindItem("MSFT")->AddOrder(msft.order, *list);
  LA *window = Open();
  // The button depends on the parent orders, not on a selection; without a selection it is enabled
  // but answers with a prompt.
  EXPECT_TRUE(surface->IsEnabled(LA::kSend)) << "every item has its parent order";

  surface->Click(LA::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Please select one or more items to send.");
  // Set the way an opener would ask for it. The timer step takes both rows without any selection
  // and clears the flag, so the next step sends nothing more.
  window->m_bAutoSendChildOrders = true;
  window->OnTimerStep();
  EXPECT_EQ(view.actions, (std::vector<std::string>{"children 2 preset"}));
  EXPECT_FALSE(window->m_bAutoSendChildOrders);
  window->OnTimerStep();
  EXPECT_EQ(view.actions.size(), 1u) << "once";

  // One row whose target is met: nothing is offered.
  CTreeCtrlEx &tree = window->Tree();
  tree.SelectAll(false);
  // With a target of 0 nothing is left to send for MSFT, so the button explains this instead of
  // opening a dialog.
  list->FindItem("MSFT")->m_targetQuantity = 0;
  tree.Tree().SelectCaret(window->RowOf("MSFT"));
  surface->Click(LA::kSend);
  EXPECT_EQ(fakes.prompt.last().text, "Target quantity met for this item.");
  EXPECT_EQ(fakes.prompt.last().caption, "QEL");
  tree.Tree().SelectCaret(window->RowOf("IBM"));
  surface->Click(LA::kSend);
  // No "preset" here: the button leaves the market choice alone, while the timer presets it.
  EXPECT_EQ(view.actions.back(), "children 1");
}

// A quote within 3 seconds of the newest change shown waits for the timer.
TEST_F(LiztAnalysisTest, QuoteChangesWaitForTheTimerWithinThreeSeconds) {
  LA *window = Open();
  // Add answers the security that already exists, as the window's one listener on it shows.
  FakeSecurity &ibm = station.securities.Add("IBM");
  ASSERT_EQ(ibm.Listeners().size(), 1u);
  ibm.last = 12;
  env.clock.AdvanceMs(1000);
  // The new price alone changes nothing on screen. The change notice and the dispatched message
  // are what make the window look, and after 1 second it still holds the update back.
  ibm.OnChange();
  window->Dispatch(LA::kMsgQuoteChanged, 0, 0);
  EXPECT_EQ(Cell(*window, "IBM", LA::kLastColumn), "10.5000") << "not yet";
  // One timer period later the waiting change is shown without a further quote.
  loop.AdvanceMs(LA::kTimerPeriodMs);
  EXPECT_EQ(Cell(*window, "IBM", LA::kLastColumn), "12.0000");
  // Past 3 seconds a quote shows at once.
  ibm.last = 13;
  // Four seconds is beyond the 3-second wait, so the message itself updates the cell and no timer
  // step is needed.
  env.clock.AdvanceMs(4000);
  ibm.OnChange();
  window->Dispatch(LA::kMsgQuoteChanged, 0, 0);
  EXPECT_EQ(Cell(*window, "IBM", LA::kLastColumn), "13.0000");
}

TEST_F(LiztAnalysisTest, ALoneOpenerReusesTheVisibleWindow) {
  LA *first = Open();
  ASSERT_NE(first, nullptr);
  AddList("NB", "Other");
  // Changed before the second open, so that the reused window has another list to switch to.
  view.currentKey = "BR1_ST1_NB";
  WindowContext context(fakes.services);
  context.Offer<LiztAnalysisLists>(&view)
      .Offer<LiztAnalysisSends>(&view)
      .Offer<LiztAnalysisOrderActions>(&view)
      .Offer<LiztAnalysisStrategyActions>(&view)
      .Offer<LiztAnalysisSlot>(&slot);
  // The slot already holds a visible window, so the same pointer comes back, now showing the list
  // that is current.
  EXPECT_EQ(LA::Open(context), first);
  EXPECT_EQ(first->CurrentList()->m_ListID, "NB");
}

} // namespace
} // namespace qel
