// The List Analysis window on a document logged on to the test router: a
// list read from its file is shown through the station the frame gives the
// window, and sent item by item as parent orders to "MASTER"; the router
// records one new order per item, filed under the list's id.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/NeutralizeLists.h"
#include "app/document/commands/ListCommands.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPLOrdersStation.h"
#include "app/tools/baskets/CloseoutLists.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/windows/LiztAnalysis.h"
#include "app/tools/windows/LiztAnalysisStation.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaWindowsOverPort.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// The order entry's strategy links, without templates.
class ListWindowsSendStrategies final : public qel::OrderEntryStrategies {
public:
  std::optional<qel::StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  // A fixed answer, whatever the test clock shows, so the hour a test runs at cannot change what
  // the strategy links report. The other links are constant too: link number 0, and preassigned
  // references are dropped.
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
};

// Holds the document, its router and the List Analysis station for one test. SetUp writes settings
// only; a test must call Start itself and assert its result before it opens a window, because
// m_frame and the router are null until then.
class ListAnalysisSend : public testkit::RouterDayTest {
protected:
  // The order matters. The station holds references to roles found in the document, so it goes
  // before the document; left to ordinary member destruction it would outlive them. The document
  // goes before the router it is logged on to, and the loop then runs whatever the teardown left
  // queued.
  ~ListAnalysisSend() override {
    m_frame.reset();
    m_doc.reset();
    m_router.reset();
    m_loop.RunPending();
  }
  // The base fixture is set up first, then the settings are written, so they are in place before
  // Start builds the document.
  void SetUp() override {
    RouterDayTest::SetUp();
    dov::WriteIniString("Basket", "FilesDirectory", m_data.path());
    // No quote server here: the price filter would have no quote to check.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);
  }

  // List NB of branch BQZ, station ST1, for ACC1: IBM bought 1000 at 20, MSFT sold 400
  // at the market on the close (a row marks its on-close target in its last
  // column), ORCL bought to cover 0.4 (not sent).
  void WriteList() {
    // The file's name without its extension is the key the test later opens the list by.
    const std::string path = m_data.File("BQZ_ST1_NB.LST");
    {
      // The inner scope closes the stream before the file's time is set. A flush at a later close
      // would stamp the file with the machine's time again. Binary mode keeps the written line
      // ends as they are.
      std::ofstream out(path, std::ios::binary);
      // A row begins with symbol, side, quantity and price. MSFT has -1 as its price and 1 in the
      // last column, which comes out at the router as "MKT CLO"; IBM has 20 and 0 and comes out as
      // a limit of 20.
      out << "ListName=BQZ_ST1_NB.LST\r\nDescription=Tech\r\nCustomer=ACC1\r\nBranch=BQZ\r\nStationID=ST1\r\n"
             "ListID=NB\r\nListDate=0\r\nIndexArb=0\r\nIOriginatedThisList=1\r\n\r\nCopyright=x\r\nSaved=x\r\n\r\n\r\n"
             "Symbol; side; targetQuantity\r\nIBM; B;1000;20;0;0;0;0;0;;;0;0;;0\r\nMSFT; "
             "S;400;-1;0;0;0;0;0;;;0;0;;1\r\n"
             "ORCL; C;0.4;15;0;0;0;0;0;;;0;0;;0\r\n";
    }
    // Written today, so that the day's scan reads it.
    const int64_t now = plat::UnixSecondsFromFileTime(m_env.clock.UtcNow());
    // Access and modification time both take the test clock's second, not the machine's, since the
    // document lives on the test clock.
    const struct timespec times[2] = {{now, 0}, {now, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  // Brings up router, list file, document, logon and station, in that order. It returns false when
  // the router does not start or the customer list does not arrive in time. Being non-void it
  // cannot use the fatal assertions itself, so callers wrap it in ASSERT_TRUE.
  bool Start() {
    qel::tools::TestRouterOptions options = testkit::EncipheredRouterOptions("TR1_BQZ");
    // The router must be running before the logon below, which asks it for its port offset.
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    if (m_router->Start(0) != 0)
      return false;
    // The file has to exist before the kLizts step further down is given the directory.
    WriteList();
    m_fakes.services.SetLoop(&m_loop);
    m_doc = std::make_unique<qel::CBarDoc>();
    // The document gets its ports before its start-up steps run; the logon is later given ports
    // from the same source.
    m_doc->Side().SetPorts(m_ports.Ports());
    m_doc->Modules().RunStep(qel::StartupStep::kMasterSlaveManager);
    // The step takes the directory directly, the same one SetUp wrote under "Basket", so both ways
    // of finding the lists agree.
    m_doc->Modules().RunStep(qel::FilesStep::kLizts, m_data.path());
    m_doc->Modules().RunStep(qel::StartupStep::kOrderLists);
    // A house desk branch passes the credit-server gate without a credit
    // server.
    testkit::LogOnDocument(*m_doc, m_ports.Ports(),
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router->GetPortOffset()});
    // On line once the router's customer list for the trader is applied.
    m_router->Publish(m_router->MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG BQZ TR1 ACC1"));
    // Publishing only queues the message for the document, so the loop runs until its effect
    // shows: ACC1 among the applied customers.
    if (!m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count("ACC1") != 0; }, 30'000, 10))
      return false;
    // The station over the roles the program's start-up finds, as the lists'
    // window area builds it.
    const qel::ViewSet roles = qel::FindWindowAreaRoles(*m_doc);
    // The roles taken by reference are dereferenced without a check, so each must be present in
    // the set; the last three below are handed over as pointers.
    qel::StationRole &station = *roles.Find<qel::StationRole>();
    m_frame = std::make_unique<qel::LiztAnalysisStation>(
        m_fakes.services,
        qel::LiztAnalysisStation::Roles{.currency = *roles.Find<qel::BaseCurrencyPairsSlot>(),
                                        .listeners = *roles.Find<qel::BaseCurrencyListeners>(),
                                        .quotes = *roles.Find<qel::QuoteSources>(),
                                        .foundation = *roles.Find<qel::FoundationHost>(),
                                        .send = *roles.Find<qel::SendRole>(),
                                        .customers = *roles.Find<qel::ApplierRole>(),
                                        .credit = *roles.Find<qel::CreditSessionLink>(),
                                        .appliers = *roles.Find<qel::OrderAppliers>(),
                                        .station = station,
                                        .stationLists = station,
                                        .currentSecurity = *roles.Find<qel::CurrentSecuritySwitch>(),
                                        .orders = *roles.Find<qel::MainOrderBook>(),
                                        .commands = *roles.Find<qel::OrderCommands>(),
                                        .lists = roles.Find<qel::ListBooks>(),
                                        .current = roles.Find<qel::CurrentListChoice>(),
                                        .pointNClick = roles.Find<qel::PointNClickOpening>()},
        qel::LiztAnalysisStation::Links{.windows = m_windows, .strategies = &m_strategies});
    // Without this registration m_kinds would have no List Analysis kind for OpenRequest to open.
    qel::RegisterLiztAnalysisWindow(m_kinds);
    return true;
  }
  qel::WindowAnswer<> Open(const qel::LiztAnalysisRequest &request) { return OpenRequest(request); }

public:
  // Public, unlike Open, because the window port defined below is no subclass of the fixture and
  // still has to open the window on it. The context lives for this call only, while the slot
  // belongs to m_frame, so a test can read the window from it afterwards.
  qel::WindowAnswer<> OpenRequest(const qel::LiztAnalysisRequest &request) {
    qel::WindowContext context(m_fakes.services);
    // The one station object is offered under four interfaces, each under its own type, and its
    // slot as a fifth entry.
    context.Offer<qel::LiztAnalysisLists>(m_frame.get())
        .Offer<qel::LiztAnalysisSends>(m_frame.get())
        .Offer<qel::LiztAnalysisOrderActions>(m_frame.get())
        .Offer<qel::LiztAnalysisStrategyActions>(m_frame.get())
        .Offer<qel::LiztAnalysisSlot>(&m_frame->Slot());
    return m_kinds.Open(qel::kLiztAnalysisKind, context, request);
  }

protected:
  // Picks out the received messages that carry order text, whatever their destination, so an order
  // sent astray is counted too and shows up in the checks. The pointers are borrowed from the
  // router's record; the tests collect them anew after the loop has run.
  std::vector<const qel::tools::StationMessage *> NewOrders() {
    std::vector<const qel::tools::StationMessage *> orders;
    for (const qel::tools::StationMessage &message : m_router->Received())
      if (message.body.find("<DOVFIX") != std::string::npos || message.body.find("35=") != std::string::npos)
        orders.push_back(&message);
    return orders;
  }

  plat::ScriptedPromptService m_prompts;
  // Declared after m_prompts, which it refers to, so it is destroyed first.
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  testkit::TempDir m_data;
  plat::FakeWindowServices m_fakes;
  ListWindowsSendStrategies m_strategies;
  qel::WindowKinds m_kinds;
  qel::AreaWindowsOverPort m_windows{m_ports.windows};
  // Built in Start, once the document has the roles it refers to, and released first in the
  // destructor.
  std::unique_ptr<qel::LiztAnalysisStation> m_frame;
};

TEST_F(ListAnalysisSend, AListGoesOutAsParentOrdersToMaster) {
  ASSERT_TRUE(Start());
  // The key names the list to show, and sendAll sends its items without a click on the window.
  const auto shown = Open({.listKey = "BQZ_ST1_NB", .sendAll = true});
  ASSERT_TRUE(shown.opened);
  EXPECT_EQ(shown.code, 1);
  // The open call reaches the window through the slot offered in the context, so the slot is where
  // the test finds it.
  qel::CLiztAnalysis *window = m_frame->Slot().window;
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->CurrentList(), nullptr);
  EXPECT_EQ(window->CurrentList()->m_ListID, "NB");

  // Waits for at least two orders; the exact count is checked later. The lambda after the
  // assertion builds its dump of all received messages only when the wait fails.
  ASSERT_TRUE(m_loop.RunUntil([&] { return NewOrders().size() >= 2; }, 30'000, 10)) << [&] {
    std::string seen;
    for (const qel::tools::StationMessage &message : m_router->Received())
      seen += message.destination + " " + message.type + " " + message.body + "\n";
    return seen;
  }();
  // Gives a surplus order time to arrive. Without it the count of exactly two could pass merely
  // because the check came early.
  m_loop.AdvanceMs(200);
  const std::vector<const qel::tools::StationMessage *> orders = NewOrders();
  ASSERT_EQ(orders.size(), 2u) << "ORCL's 0.4 shares round to no order";
  // Values as FIX writes them: side 1 buys and 2 sells, order type 2 is a limit and 5 is market on
  // close. The rows follow the order of the list file, and the loop below pairs them with the
  // orders by index, so the order of arrival is checked as well.
  struct Expected {
    const char *symbol;
    const char *side;
    const char *quantity;
    const char *price;
    const char *orderType;
  } const kExpected[] = {{"IBM", "1", "1000", "20", "2"}, {"MSFT", "2", "400", "MKT CLO", "5"}};
  for (size_t i = 0; i < orders.size(); ++i) {
    const qel::tools::StationMessage &message = *orders[i];
    dov::CZovevFIX order;
    // A result above zero means the body was parsed; the field checks below would say nothing
    // about an order that was not.
    ASSERT_GT(order.ParseOrder(message.body, false, true), 0) << message.body;
    EXPECT_NE(message.destination.find("MASTER"), std::string::npos) << message.destination;
    // The string comparison accepts a null pointer and counts it as different, so an absent field
    // fails the check and does not crash the test.
    EXPECT_STREQ(order.GetFieldText(dov::tag::kSymbol), kExpected[i].symbol) << message.body;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kSide), kExpected[i].side) << message.body;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOrderQty), kExpected[i].quantity) << message.body;
    // The sale at the market on the close reaches the router as such.
    EXPECT_STREQ(order.GetFieldText(dov::tag::kPriceText), kExpected[i].price) << message.body;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOrdType), kExpected[i].orderType) << message.body;
    // The list's id is the account's third identity part.
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOnBehalfOfLocation), "NB") << message.body;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOnBehalfOfCompID), "ACC1") << message.body;
    EXPECT_NE(std::string(order.GetFieldText(dov::tag::kCustomerExtra)).find("S-ST1"), std::string::npos)
        << message.body;
  }
  // The list is saved with the benchmarks the send set.
  EXPECT_NE(window->CurrentList()->m_lastSaved, 0);

  // A second opener reuses the window.
  const auto again = Open({});
  EXPECT_TRUE(again.opened);
  // The second request named no list and no send; the same pointer in the slot shows that no new
  // window took the first one's place.
  EXPECT_EQ(m_frame->Slot().window, window);
}

// The List Analysis kind as the frame's window port opens it for the
// close-out lists; every other kind as the fake port has it.
class ListAnalysisSendWindows final : public qel::FakeDocumentWindows {
public:
  // Keeps a reference to the running test, so it must be a local of that test or otherwise not
  // outlive it.
  explicit ListAnalysisSendWindows(ListAnalysisSend &test) : m_test(test) {}
  void OpenCall(const qel::WindowCall &call) override;

private:
  ListAnalysisSend &m_test;
};

// A customer P/L window's close-out: the list is filed among the day's
// lists under the next id of the series and sent from the List Analysis
// window, one parent order per position to "MASTER" on the closing side.
TEST_F(ListAnalysisSend, ACustomerPLCloseoutIsFiledAndSentFromTheListWindow) {
  // The path under test runs from the P/L station's FileCloseoutList through the sink to the
  // window port, whose OpenCall leads back to this fixture's OpenRequest and so to the same slot
  // as in the test above.
  ASSERT_TRUE(Start());
  qel::ListBooks *books = m_doc->Modules().Find<qel::ListBooks>();
  ASSERT_NE(books, nullptr);
  // Declared before the sink and the station that reach it by reference, so it is destroyed after
  // them.
  ListAnalysisSendWindows windows(*this);
  qel::ListCommands *listCommands = m_doc->Modules().Find<qel::ListCommands>();
  // The close-out lists over this test's window port.
  struct TestCloseoutLists final : qel::CloseoutListsSource {
    // The struct owns the sink and lends it out as a plain pointer.
    std::unique_ptr<qel::NeutralizeListSink> sink;
    qel::NeutralizeListSink *CloseoutLists() override { return sink.get(); }
  } closeoutLists;
  // The commands and the window port are passed as functions, which the sink can call when it
  // needs them; the list books are passed directly.
  closeoutLists.sink = qel::MakeNeutralizeLists(
      *books, [listCommands] { return listCommands; }, [&windows] { return &windows; }, true);
  qel::AreaWindowsOverPort areaWindows(windows);
  // The station works over the document's real roles, while its windows and close-out lists are
  // the ones made here.
  qel::CustomerPLOrdersStation orders(
      qel::CustomerPLOrdersStation::Roles{.windows = areaWindows,
                                          .foundation = *m_doc->Modules().Find<qel::FoundationHost>(),
                                          .customers = *m_doc->Modules().Find<qel::ApplierRole>(),
                                          .settings = m_doc->Modules().Find<qel::StationRole>()->Settings(),
                                          .closeoutLists = &closeoutLists,
                                          .positions = &m_doc->Positions()});
  // The side is already the closing one: 300 IBM with 'S' must reach the router as side 2, and 200
  // MSFT with 'B' as side 1.
  const qel::CustomerPLCloseoutList closeout{
      .branch = "BQZ",
      .customer = "ACC1",
      .description = "Close out ACC1",
      .items = {{.symbol = "IBM", .quantity = 300, .side = 'S'}, {.symbol = "MSFT", .quantity = 200, .side = 'B'}}};
  ASSERT_TRUE(orders.FileCloseoutList(closeout));
  // A window in the fixture's slot shows that the request came through OpenCall and was not taken
  // by the fake port.
  qel::CLiztAnalysis *window = m_frame->Slot().window;
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->CurrentList(), nullptr);
  EXPECT_EQ(window->CurrentList()->m_Description, "Close out ACC1");
  // The file written by Start already uses NB, so the new list must have another id.
  EXPECT_NE(window->CurrentList()->m_ListID, "NB");

  // The NB list was loaded but never opened for sending in this test, so the two orders awaited
  // are those of the close-out list.
  ASSERT_TRUE(m_loop.RunUntil([&] { return NewOrders().size() >= 2; }, 30'000, 10));
  m_loop.AdvanceMs(200);
  const std::vector<const qel::tools::StationMessage *> sent = NewOrders();
  ASSERT_EQ(sent.size(), 2u);
  // Each row holds symbol, side and quantity, in the order of the close-out's items.
  const char *const kSides[][3] = {{"IBM", "2", "300"}, {"MSFT", "1", "200"}};
  for (size_t i = 0; i < sent.size(); ++i) {
    dov::CZovevFIX order;
    ASSERT_GT(order.ParseOrder(sent[i]->body, false, true), 0) << sent[i]->body;
    EXPECT_NE(sent[i]->destination.find("MASTER"), std::string::npos) << sent[i]->destination;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kSymbol), kSides[i][0]) << sent[i]->body;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kSide), kSides[i][1]) << sent[i]->body;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOrderQty), kSides[i][2]) << sent[i]->body;
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOnBehalfOfCompID), "ACC1") << sent[i]->body;
    // The id is generated when the list is filed, so it is compared with the list on show and not
    // with a fixed text.
    EXPECT_STREQ(order.GetFieldText(dov::tag::kOnBehalfOfLocation), window->CurrentList()->m_ListID.c_str())
        << sent[i]->body;
  }
}

// RequestOf gives null when the call is for another kind, and the fake port then handles it. For a
// List Analysis call the fixture opens the real window, and its answer goes back through the call
// object, since the method itself returns nothing.
void ListAnalysisSendWindows::OpenCall(const qel::WindowCall &call) {
  const qel::LiztAnalysisRequest *request = call.RequestOf(qel::kLiztAnalysisKind);
  if (!request)
    return FakeDocumentWindows::OpenCall(call);
  call.Answer(qel::kLiztAnalysisKind, m_test.OpenRequest(*request));
}

} // namespace
