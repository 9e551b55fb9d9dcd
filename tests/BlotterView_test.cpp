// The blotter view over a replayed day: the group day replayed by the test
// router into a logged-on headless document, the view built over the
// document's registry and blotter logic, rows picked by the pointer as the
// list reports it, the row menu read as it would show, and commands from the
// menu, the accelerators and the send path's port read back at the router.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/PlainOrderListViewHost.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeStockQuoteHost.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDay.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace blotter_view {

using namespace qel;

// The frame's side of the view, as far as these tests look at it.
class BvFrameHost : public PlainOrderListViewHost {
public:
  explicit BvFrameHost(CBarDoc &doc) : m_doc(doc) {}
  bool IsStartUpMode() override { return m_doc.Router().IsStartupMode(); }
  // The sort dialog answers OK with keys when the test gave them.
  bool RunSortDialog(ColumnLayout &layout, const plat::ListHeader &) override {
    if (sortKeys.empty())
      return false;
    for (size_t key = 0; key < 3 && key < sortKeys.size(); ++key) {
      layout.m_nSortColumn[key] = sortKeys[key].first;
      layout.m_bSortAscending[key] = sortKeys[key].second;
    }
    return true;
  }

  std::vector<std::pair<int, bool>> sortKeys;

private:
  CBarDoc &m_doc;
};

// The popup menu: what was shown, and the entry the trader picks.
class BvMenus : public COrderListView::SelectionHost {
public:
  int TrackPopupMenu(const std::vector<COrderListView::MenuEntry> &menu, int, int) override {
    shown = menu;
    return pick;
  }
  void RouteCommand(int command) override {
    routed.push_back(command);
    if (route)
      route(command);
  }
  bool ConfirmOrderTransmit() override { return false; }
  // The document's securities as the frame reads them, found or added
  // under "QEL".
  std::optional<double> RealTimePrice(const std::string &symbol, bool bid) override {
    Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
    if (!security)
      return std::nullopt;
    return bid ? security->GetBid() : security->GetAsk();
  }
  void ShowError(const std::string &text) override { errors.push_back(text); }

  int pick = 0;
  std::vector<COrderListView::MenuEntry> shown;
  std::vector<int> routed;
  std::vector<std::string> errors;
  Securities *securities = nullptr;
  // The document's command handlers, as the frame's routing reaches them.
  std::function<void(int)> route;
};

std::vector<int> BvCommands(const std::vector<COrderListView::MenuEntry> &menu, bool grayed) {
  std::vector<int> ids;
  for (const auto &entry : menu) {
    if (!entry.popup.empty())
      for (int id : BvCommands(entry.popup, grayed))
        ids.push_back(id);
    else if (entry.id != 0 && entry.grayed == grayed)
      ids.push_back(entry.id);
  }
  return ids;
}

class BlotterViewDayTest : public testkit::DocumentFixture {
protected:
  ~BlotterViewDayTest() override {
    m_view.reset();
    m_frameHost.reset();
    m_doc.reset();
    SetActiveDocumentSource({});
    m_router.reset();
    m_loop.RunPending();
  }

  // The group day replayed as today's into a document of branch QX, station
  // DEMO, past its start-up; then the view over its rows.
  bool Replay() {
    dov::SetBugOutTraceLevel(1);
    // Finished orders move to their own tabs.
    dov::WriteIniInt("Input", "AutoMoveToDone", 1);
    dov::WriteIniInt("Input", "AutoMoveToCancel", 1);
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    const qel::tools::TestRouterOptions options = testkit::DemoDayRouterOptions();
    m_router = std::make_unique<tools::TestRouter>(options);
    EXPECT_EQ(m_router->LoadDayFile(QEL_BLOTTER_DAY_DIR "/day.txt"), 42);
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<CBarDoc>();
    SetActiveDocumentSource([this]() -> FoundationHost * { return &m_doc->Foundation(); },
                            [this] { return m_doc.get(); });
    testkit::LogOnDocument(*m_doc, m_ports.Ports(), testkit::DemoLogon(m_router->GetPortOffset()));
    testkit::MakeToolCollections(*m_doc, m_env.path());
    m_doc->Modules().RunStep(StartupStep::kOrderLists);
    m_date = testkit::TodayDateKey();
    if (!m_loop.RunUntil([&] { return Order(20) != nullptr; }, 60'000, 10))
      return false;
    if (!m_loop.RunUntil([&] { return !m_doc->Router().IsStartupMode(); }, 60'000, 10))
      return false;
    m_loop.RunUntil([] { return false; }, 1'000, 10);
    BlotterLogicModule *module = m_doc->Modules().Find<BlotterLogicModule>();
    if (!Manager() || !module || !module->Logic())
      return false;
    m_frameHost = std::make_unique<BvFrameHost>(*m_doc);
    m_view = std::make_unique<COrderListView>(*m_frameHost);
    m_view->OnInitialUpdate(Manager(), module->Logic());
    m_view->SetSelectionHost(&m_menus);
    ShowTab(kTabOpen);
    return true;
  }

  DotOrder *Order(int sequence) { return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date, "QX", sequence); }
  olvItemManager *Manager() {
    DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }
  // The registry lays the tab's rows out as the view shows them.
  void ShowTab(int16_t tab) {
    Manager()->SetViewFilter(tab);
    Manager()->LayOutAll();
  }
  std::vector<std::string> ShownNames() {
    std::vector<std::string> names;
    for (int32_t row = 0; row < Manager()->GetRowCount(); ++row)
      if (olvItem *item = Manager()->GetRowItem(row))
        names.push_back(item->GetText(olvColumn::kOrderName));
    return names;
  }
  int LineOf(int sequence) {
    DotOrder *order = Order(sequence);
    olvItem *row = order ? order->GetBlotterItem() : nullptr;
    return row ? row->GetDisplayLine() : -1;
  }
  // A left press and release on the row, as the list reports them.
  void Click(int sequence, unsigned keys = 0) {
    const int line = LineOf(sequence);
    m_view->OnRowPress(line, true, keys);
    m_view->OnRowRelease(line, true, keys, false, 200, 5);
  }
  std::vector<tools::StationMessage> SentTo(const std::string &destination, size_t from) const {
    std::vector<tools::StationMessage> out;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].destination == destination)
        out.push_back(received[i]);
    return out;
  }
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }

  std::unique_ptr<tools::TestRouter> m_router;
  std::unique_ptr<BvFrameHost> m_frameHost;
  std::unique_ptr<COrderListView> m_view;
  BvMenus m_menus;
  int m_date = 0;
};

TEST_F(BlotterViewDayTest, TabsShowTheirRows) {
  ASSERT_TRUE(Replay());
  // QX 12 and the last of the replace chain, QX 19, work at the top of the
  // open tab; QX 17 and QX 18, replaced and out, are on the cancelled tab.
  const std::vector<std::string> open = ShownNames();
  for (int sequence : {12, 19})
    EXPECT_NE(std::find(open.begin(), open.end(), Order(sequence)->GetOrderKey()), open.end()) << sequence;
  EXPECT_EQ(std::find(open.begin(), open.end(), Order(17)->GetOrderKey()), open.end());
  ShowTab(kTabCancelled);
  const std::vector<std::string> cancelled = ShownNames();
  for (int sequence : {17, 18})
    EXPECT_NE(std::find(cancelled.begin(), cancelled.end(), Order(sequence)->GetOrderKey()), cancelled.end())
        << sequence;
  EXPECT_EQ(std::find(cancelled.begin(), cancelled.end(), Order(12)->GetOrderKey()), cancelled.end());
}

TEST_F(BlotterViewDayTest, RightClickGivesTheMenuOfTheSelection) {
  ASSERT_TRUE(Replay());
  // The working buy of IBM: the buy menu with the launchers appended; a
  // plain stock limit keeps the cent steps.
  const int ibm = LineOf(12);
  m_view->OnRowPress(ibm, false, 0);
  EXPECT_EQ(m_view->OnRClick(ibm, 100, 100), 242);
  const std::vector<int> shown = BvCommands(m_menus.shown, false);
  for (int id :
       {20016, 20017, 20343, 20342, 20223, 20222, 20220, 20015, 20077, 20331, 20336, 20312, 21070, 20302, 20359})
    EXPECT_NE(std::find(shown.begin(), shown.end(), id), shown.end()) << id;
  EXPECT_TRUE(BvCommands(m_menus.shown, true).empty());

  // With the buy of F as well: the menu of several working orders.
  Click(19, 0x08);
  EXPECT_EQ(m_view->GetSelectedOrders(), (std::vector<DotOrder *>{Order(12), Order(19)}));
  EXPECT_EQ(m_view->OnRClick(ibm, 100, 100), 243);

  // A replaced order on the cancelled tab: the menu of finished orders.
  ShowTab(kTabCancelled);
  const int out = LineOf(17);
  m_view->OnRowPress(out, false, 0);
  EXPECT_EQ(m_view->OnRClick(out, 100, 100), 446);
}

// The document's enablers read the view's selection flags: the replace
// chain's command is offered for the last order of a chain only, and the
// street and short-locate commands follow the view's own flags.
TEST_F(BlotterViewDayTest, TheDocumentsCommandsFollowTheViewsSelectionFlags) {
  ASSERT_TRUE(Replay());
  m_doc->Side().SetOrderCommandPorts(OrderCommandPorts{.blotter = m_view.get()});
  const std::vector<int> commands = m_doc->Modules().CommandIds();
  auto enabled = [&](int command) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), command), commands.end()) << "no command " << command;
    return m_doc->Modules().IsCommandEnabled(command);
  };
  Click(19);
  ASSERT_EQ(m_view->GetSelectedOrders(), (std::vector<DotOrder *>{Order(19)}));
  EXPECT_TRUE(m_view->IsSelectionAllInChain());
  EXPECT_TRUE(enabled(20259)) << "Cancel Replace Chain";
  Click(12);
  ASSERT_EQ(m_view->GetSelectedOrders(), (std::vector<DotOrder *>{Order(12)}));
  EXPECT_FALSE(m_view->IsSelectionAllInChain());
  EXPECT_FALSE(enabled(20259));
  // A routed limit order is neither manual nor a short sale.
  EXPECT_FALSE(m_view->IsSelectionAllManual());
  EXPECT_FALSE(enabled(20084)) << "Fill Order on the Street";
  EXPECT_FALSE(m_view->IsSelectionAllShortSale());
  EXPECT_FALSE(enabled(20381)) << "Apply Short Locate Code";
}

TEST_F(BlotterViewDayTest, CancelFromTheMenuReachesTheRouter) {
  ASSERT_TRUE(Replay());
  const int ibm = LineOf(12);
  m_view->OnRowPress(ibm, false, 0);
  m_menus.pick = 20015;
  m_ports.notifier.answers = {plat::kIdYes, plat::kIdYes};
  const size_t before = m_router->Received().size();
  EXPECT_EQ(m_view->OnRClick(ibm, 100, 100), 242);
  auto cancels = [&] {
    std::vector<std::string> out;
    const auto &received = m_router->Received();
    for (size_t i = before; i < received.size(); ++i)
      if (received[i].body.find("Order Cancel Request") != std::string::npos)
        out.push_back(received[i].body);
    return out;
  };
  ASSERT_TRUE(m_loop.RunUntil([&] { return !cancels().empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunUntil([] { return false; }, 500, 10);
  ASSERT_EQ(cancels().size(), 1u) << Seen(before);
  EXPECT_NE(cancels()[0].find("-QX-12\""), std::string::npos) << cancels()[0];
  EXPECT_NE(cancels()[0].find("55=\"IBM\""), std::string::npos) << cancels()[0];
  EXPECT_TRUE(m_view->GetSelectedItems().empty());
}

TEST_F(BlotterViewDayTest, AcceleratorsRunOnlyWhatTheTableEnables) {
  ASSERT_TRUE(Replay());
  const size_t before = m_router->Received().size();
  // Nothing selected, then an order that is out: Cancel by its key sends
  // nothing.
  EXPECT_TRUE(m_view->OnSelectionCommand(20015));
  ShowTab(kTabCancelled);
  Click(17);
  ASSERT_EQ(m_view->GetSelectedOrders(), (std::vector<DotOrder *>{Order(17)}));
  EXPECT_FALSE(m_view->IsCommandEnabled(20015));
  EXPECT_TRUE(m_view->OnSelectionCommand(20015));
  m_loop.RunUntil([] { return false; }, 500, 10);
  EXPECT_EQ(m_router->Received().size(), before) << Seen(before);
}

TEST_F(BlotterViewDayTest, HeaderClicksSortTheRows) {
  ASSERT_TRUE(Replay());
  // The order rows at the top of the open tab, by symbol.
  auto symbols = [&] {
    std::vector<std::string> out;
    for (int32_t row = 0; row < Manager()->GetRowCount(); ++row)
      if (olvItem *item = Manager()->GetRowItem(row);
          item && item->GetOrder() && item->GetParent() == &Manager()->GetRoot())
        out.push_back(item->GetText(olvColumn::kSymbol));
    return out;
  };
  ASSERT_TRUE(m_view->OnHeaderItemClick(olvColumn::kSymbol));
  Manager()->LayOutAll();
  const std::vector<std::string> ascending = symbols();
  ASSERT_GE(ascending.size(), 2u);
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end())) << ::testing::PrintToString(ascending);
  EXPECT_NE(ascending.front(), ascending.back());
  // The same column again turns the direction.
  ASSERT_TRUE(m_view->OnHeaderItemClick(olvColumn::kSymbol));
  Manager()->LayOutAll();
  const std::vector<std::string> descending = symbols();
  EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend())) << ::testing::PrintToString(descending);
}

TEST_F(BlotterViewDayTest, TheSortDialogOrdersTheRowsByItsKeys) {
  ASSERT_TRUE(Replay());
  auto topOrders = [&] {
    std::vector<std::pair<std::string, int>> out;
    for (int32_t row = 0; row < Manager()->GetRowCount(); ++row)
      if (olvItem *item = Manager()->GetRowItem(row);
          item && item->GetOrder() && item->GetParent() == &Manager()->GetRoot())
        out.emplace_back(item->GetText(olvColumn::kSymbol), item->GetInt(olvColumn::kQuan));
    return out;
  };
  // Symbol descending, then quantity ascending.
  m_frameHost->sortKeys = {{olvColumn::kSymbol, false}, {olvColumn::kQuan, true}, {olvColumn::kPrice, true}};
  const int ibm = LineOf(12);
  m_view->OnRowPress(ibm, true, 0);
  m_view->OnSortOrders();
  Manager()->LayOutAll();
  const auto rows = topOrders();
  ASSERT_GE(rows.size(), 2u);
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_GE(rows[i - 1].first, rows[i].first) << i;
    if (rows[i - 1].first == rows[i].first)
      EXPECT_LE(rows[i - 1].second, rows[i].second) << i;
  }
  EXPECT_EQ(m_view->GetColumnLayout()->m_nSortColumn[0], olvColumn::kSymbol);
}

TEST_F(BlotterViewDayTest, ColumnFiltersShowTheMatchingRows) {
  ASSERT_TRUE(Replay());
  // The filter bar's edit of the symbol column, as the list reports it.
  m_view->OnListEvent({.kind = plat::ListEvent::kFilterChanged, .column = olvColumn::kSymbol, .text = "IBM"});
  Manager()->LayOutAll();
  std::vector<std::string> shown;
  for (int32_t row = 1; row < Manager()->GetRowCount(); ++row)
    if (olvItem *item = Manager()->GetRowItem(row); item && item->GetOrder())
      shown.push_back(item->GetText(olvColumn::kSymbol));
  ASSERT_FALSE(shown.empty());
  for (const std::string &symbol : shown)
    EXPECT_EQ(symbol, "IBM");
  const std::vector<std::string> filtered = ShownNames();
  EXPECT_NE(std::find(filtered.begin(), filtered.end(), Order(12)->GetOrderKey()), filtered.end());
  EXPECT_EQ(std::find(filtered.begin(), filtered.end(), Order(19)->GetOrderKey()), filtered.end());
  EXPECT_TRUE(m_view->HasColumnFilter());

  // Clearing the filters shows the F orders again.
  m_view->ClearFilters();
  Manager()->LayOutAll();
  const std::vector<std::string> all = ShownNames();
  EXPECT_NE(std::find(all.begin(), all.end(), Order(19)->GetOrderKey()), all.end());
  EXPECT_FALSE(m_view->HasColumnFilter());
}

// A house-desk station (no credit server needed for price changes) with
// working orders of its own, each with its row.
class BlotterViewHouseDeskTest : public testkit::RouterDayTest {
protected:
  ~BlotterViewHouseDeskTest() override {
    if (m_doc)
      if (DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>())
        rows->SetRegistryListener({});
    m_view.reset();
    m_frameHost.reset();
    m_doc.reset();
    m_feed.reset();
    m_quoteServer.reset();
  }

  bool Start() {
    m_router = std::make_unique<tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
    if (m_router->Start(0) != 0)
      return false;
    // The send path's own price filter and the send confirmation are not
    // what is looked at here.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);
    dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
    m_doc = std::make_unique<CBarDoc>();
    testkit::LogOnDocument(*m_doc, DocumentPorts{&m_ports.notifier, &m_ports.frame, nullptr},
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    // The account checks pass: what is looked at is what the view sends.
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    BlotterLogicModule *module = m_doc->Modules().Find<BlotterLogicModule>();
    if (!module || !module->Logic() || !Rows())
      return false;
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG BQZ TR1 ACC1"));
    if (!m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count("ACC1") != 0; }, 30'000, 10))
      return false;
    m_frameHost = std::make_unique<BvFrameHost>(*m_doc);
    m_view = std::make_unique<COrderListView>(*m_frameHost);
    // As the frame does: the view follows the registry, which the rows
    // build again once the document's settings are read (the first tick or
    // the first order, whichever comes first).
    COrderListView *view = m_view.get();
    olvBusinessLogic *logic = module->Logic();
    m_doc->Modules().Find<DocumentBlotterRows>()->SetRegistryListener([view, logic](olvItemManager *manager) {
      view->ReleaseRegistry();
      if (manager)
        view->OnInitialUpdate(manager, logic);
    });
    m_view->SetSelectionHost(&m_menus);
    return StartQuotes();
  }
  // The document's securities fed by the stock quote processor from the
  // local quote server.
  bool StartQuotes() {
    m_quoteServer = std::make_unique<tools::QuoteServer>(tools::QuoteServerOptions{});
    const std::string users = m_env.File("users.txt");
    std::ofstream(users) << "LSR7639 HB8TN4KM\n";
    chmod(users.c_str(), 0600);
    std::string error;
    if (m_quoteServer->LoadUsersFile(users, error) != 1 || m_quoteServer->Start(0) != 0)
      return false;
    m_quoteHost.port = m_quoteServer->GetPort();
    m_quoteHost.machines = {"127.0.0.1"};
    m_quoteHost.entitlements.Set(QuoteService::StockLevel1);
    Securities *securities = m_doc->Quotes().GetSecurities();
    if (!securities)
      return false;
    securities->SetEntitlements(&m_quoteHost.entitlements);
    m_feed = std::make_unique<CStockQuoteProcessor>(m_quoteHost);
    m_feed->SetSecuritiesSink(securities);
    m_feed->ConnectToPriceServer({});
    m_menus.securities = securities;
    return m_loop.RunUntil([&] { return m_feed->IsConnected(); }, 30'000, 10);
  }
  // The quote server publishes a bid and an ask; true once the document's
  // security shows them.
  bool Quote(const std::string &symbol, double bid, double ask) {
    Security *security = m_doc->Quotes().GetSecurities()->FindOrAdd(symbol, "QEL", 0, false);
    if (!security)
      return false;
    if (!m_loop.RunUntil(
            [&] {
              for (const std::string &s : m_quoteServer->SessionSubscriptions())
                if (s.find(": " + symbol + ",") != std::string::npos)
                  return true;
              return false;
            },
            30'000, 10))
      return false;
    if (!m_quoteServer->Publish(symbol + "={vBp=" + std::to_string(bid) + "|vAp=" + std::to_string(ask) + "|}"))
      return false;
    return m_loop.RunUntil([&] { return security->GetBid() == bid && security->GetAsk() == ask; }, 30'000, 10);
  }
  olvItemManager *Rows() const {
    DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }
  // An open buy of 300 at price on INET for ACC1, laid out on the open tab.
  DotOrder *OpenOrder(int32_t sequence, const std::string &symbol, const std::string &price) {
    DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol(symbol.c_str());
    order->SetPriceText(price.c_str());
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    order->SetDeliverTo("DOV");
    order->SetCapacityLetter('A');
    order->GetOrderData()->itemS = "ST1";
    order->GetOrderData()->trader = "TR1";
    if (!Rows()->FindItemByOrder(order))
      m_doc->Modules().Find<DocumentBlotterRows>()->AddOrder(*order);
    Rows()->SetViewFilter(kTabOpen);
    return order;
  }
  void Click(DotOrder *order, unsigned keys = 0) {
    const int line = order->GetBlotterItem()->GetDisplayLine();
    m_view->OnRowPress(line, true, keys);
    m_view->OnRowRelease(line, true, keys, false, 200, 5);
  }
  // The prices of the replaces the router received since from.
  std::vector<std::string> Replaces(size_t from) const {
    std::vector<std::string> out;
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i) {
      const std::string &body = received[i].body;
      const size_t at = body.find("\nRE BQZ ");
      if (at == std::string::npos)
        continue;
      const size_t line = body.rfind("\n300 ", at);
      out.push_back(line == std::string::npos ? body : body.substr(line + 1, body.find('\n', line + 1) - line - 1));
    }
    return out;
  }
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : m_ports.notifier.boxes)
      all += "[" + box.text + "]";
    const auto &received = m_router->Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }

  PassingCheckSteps m_checkSteps;
  plat::ScopedCryptContainers m_containers;
  FakeStockQuoteHost m_quoteHost;
  std::unique_ptr<tools::QuoteServer> m_quoteServer;
  std::unique_ptr<CStockQuoteProcessor> m_feed;
  std::unique_ptr<BvFrameHost> m_frameHost;
  std::unique_ptr<COrderListView> m_view;
  BvMenus m_menus;
};

TEST_F(BlotterViewHouseDeskTest, CentStepsAndQuotePricesReachTheRouter) {
  ASSERT_TRUE(Start());
  DotOrder *ibm = OpenOrder(1, "IBM", "20");
  DotOrder *msft = OpenOrder(2, "MSFT", "30");
  m_ports.notifier.answers = {plat::kIdYes, plat::kIdYes, plat::kIdYes, plat::kIdYes};

  // The send path's port, as the document's "Up 1 Cent" calls it.
  Click(ibm);
  size_t before = m_router->Received().size();
  m_view->StepPriceOnSelectedOrders(1, false);
  ASSERT_TRUE(m_loop.RunUntil([&] { return !Replaces(before).empty(); }, 30'000, 10)) << Seen(before);
  EXPECT_EQ(Replaces(before), (std::vector<std::string>{"300 IBM 20.01"})) << Seen(before);

  // Join the Offer by its accelerator, at the quote server's ask.
  ASSERT_TRUE(Quote("MSFT", 30.1, 30.25));
  Click(msft);
  before = m_router->Received().size();
  EXPECT_TRUE(m_view->OnSelectionCommand(20223));
  ASSERT_TRUE(m_loop.RunUntil([&] { return !Replaces(before).empty(); }, 30'000, 10))
      << Seen(before) << ::testing::PrintToString(m_menus.errors);
  EXPECT_EQ(Replaces(before), (std::vector<std::string>{"300 MSFT 30.25"})) << Seen(before);
  EXPECT_TRUE(m_view->GetSelectedItems().empty());

  // Hit the Bid on IBM then MSFT with no quote for IBM: stopped at once,
  // the trader told, both rows still selected.
  Click(ibm);
  Click(msft, 0x08);
  before = m_router->Received().size();
  EXPECT_TRUE(m_view->OnSelectionCommand(20222));
  m_loop.RunUntil([] { return false; }, 500, 10);
  EXPECT_TRUE(Replaces(before).empty()) << Seen(before);
  EXPECT_EQ(m_menus.errors, (std::vector<std::string>{"Order not sent.  Could not obtain real-time price."}));
  EXPECT_EQ(m_view->GetSelectedOrders(), (std::vector<DotOrder *>{ibm, msft}));

  // Hit the Bid on MSFT alone: its bid.
  Click(msft);
  before = m_router->Received().size();
  EXPECT_TRUE(m_view->OnSelectionCommand(20222));
  ASSERT_TRUE(m_loop.RunUntil([&] { return !Replaces(before).empty(); }, 30'000, 10)) << Seen(before);
  EXPECT_EQ(Replaces(before), (std::vector<std::string>{"300 MSFT 30.10"})) << Seen(before);
}

TEST_F(BlotterViewHouseDeskTest, MenuCommandsReachTheRouterThroughTheDocumentsHandlers) {
  ASSERT_TRUE(Start());
  // The document's commands act on this view, as the frame wires them.
  m_doc->Side().SetOrderCommandPorts(OrderCommandPorts{.blotter = m_view.get()});
  const std::vector<DocumentCommandEntry> entries = m_doc->Side().OrderCommandEntries();
  m_menus.route = [&entries](int command) {
    for (const DocumentCommandEntry &entry : entries)
      if (entry.id == command && (!entry.enabled || entry.enabled()))
        entry.handler();
  };
  DotOrder *ibm = OpenOrder(1, "IBM", "20");
  m_ports.notifier.answers = {plat::kIdYes, plat::kIdYes};
  const int line = ibm->GetBlotterItem()->GetDisplayLine();
  m_view->OnRowPress(line, false, 0);
  // "Change Limit > Up 10 Cents" of the buy menu.
  m_menus.pick = 20338;
  const size_t before = m_router->Received().size();
  EXPECT_EQ(m_view->OnRClick(line, 5, 5), 242);
  EXPECT_EQ(m_menus.routed, (std::vector<int>{20338}));
  ASSERT_TRUE(m_loop.RunUntil([&] { return !Replaces(before).empty(); }, 30'000, 10)) << Seen(before);
  EXPECT_EQ(Replaces(before), (std::vector<std::string>{"300 IBM 20.10"})) << Seen(before);
}

} // namespace blotter_view
