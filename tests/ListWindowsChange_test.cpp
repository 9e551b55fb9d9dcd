// The list price change on a document logged on to the local test router:
// the change window moves each open order of the chosen list to its new
// price, and the router receives one cancel/replace per order, the replaced
// order named in it; an order already done and one whose confirmation the
// trader refuses stay as they are.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/windows/ChangeLizt.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

using ListWindowsSend = testkit::RouterDayTest;

// The change window's station over the document, as the frame answers it;
// no quote feed, no positions, confirmations from a set of symbols.
class ListChangeTestView final : public qel::ChangeLiztView {
public:
  explicit ListChangeTestView(qel::CBarDoc &doc) : m_doc(doc) {}
  qel::LiztCollection *Lizts() override {
    qel::ListsModule *lists = m_doc.Modules().Find<qel::ListsModule>();
    return lists ? lists->Lizts() : nullptr;
  }
  std::optional<qel::ChangeLiztKey> CurrentList() override { return current; }
  bool IsMyBranch(const std::string &branch) override { return branch == "BQZ"; }
  bool CanTradeAccount(const std::string &) override { return false; }
  bool IsQuoteFeedConnected() override { return false; }
  bool ConfirmEachOrderDefault() override { return confirmEach; }
  bool ConfirmOrderTransmit() override { return false; }
  qel::Securities *GetSecurities() override { return m_doc.Quotes().GetSecurities(); }
  qel::DotOrder *FindOrder(const std::string &key) override {
    return m_doc.Desk().MainOrders().FindOrderByKey(key.c_str());
  }
  qel::SpreadLocalCredit *LocalCredit() override { return nullptr; }
  qel::MissingPricesResult RunMissingPricesAlert(const std::string &, const std::string &, const std::string &,
                                                 const std::string &, const std::string &) override {
    return {};
  }
  qel::LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  bool ConfirmOrder(const qel::NewOrderRequest &request) override { return confirmed.count(request.GetSymbol()) != 0; }
  qel::RequestSender Sender() override {
    return {.traderId = "TR1", .station = "ST1", .branch = "BQZ", .branches = {}};
  }
  int SendMessageToRouter(qel::SendRequest request) override {
    const int sent = m_doc.SendMessageToRouter(std::move(request));
    results.push_back(sent);
    return sent;
  }

  std::optional<qel::ChangeLiztKey> current;
  bool confirmEach = false;
  std::set<std::string> confirmed;
  std::vector<int> results;

private:
  qel::CBarDoc &m_doc;
};

// The document of branch BQZ, station ST1, on the router, with trader TR1's
// customer ACC1.
class ListChangeTestDesk {
public:
  ListChangeTestDesk(std::unique_ptr<qel::CBarDoc> &doc, qel::tools::TestRouter &router, plat::ManualLoop &loop,
                     int date, std::string folder)
      : m_doc(doc), m_router(router), m_loop(loop), m_date(date), m_folder(std::move(folder)) {}
  ~ListChangeTestDesk() {
    view.reset();
    m_doc.reset();
  }

  bool Start() {
    // No quote feed here: the price filter, which needs quotes, is off.
    dov::WriteIniString("Input", "PriceFilterOn", "0");
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&notifier, &m_frame, &m_windows},
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router.GetPortOffset()});
    fakes.services.SetLoop(&m_loop);
    m_doc->Modules().RunStep(qel::FilesStep::kLizts, m_folder);
    view = std::make_unique<ListChangeTestView>(*m_doc);
    qel::RegisterChangeLiztWindow(m_kinds);
    m_context.views.Offer<qel::ChangeLiztView>(view.get());
    m_router.Publish(m_router.MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG BQZ TR1 ACC1"));
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count("ACC1") != 0; }, 30'000, 10);
  }
  // An open order of list PA routed to INET, filed in the list as the
  // appliers file it.
  qel::DotOrder *ListOrder(int32_t sequence, const char *side, const char *symbol, const char *price) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide(side);
    order->SetQuantity(300);
    order->SetSymbol(symbol);
    order->SetPriceText(price);
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    order->SetClearingCode("PA");
    order->GetOrderData()->itemS = "ST1";
    order->GetOrderData()->trader = "TR1";
    qel::ListsModule *lists = m_doc->Modules().Find<qel::ListsModule>();
    qel::LiztCollection *collection = lists ? lists->Lizts() : nullptr;
    qel::Lizt *list = collection ? collection->FindOrLoadForOrder(*order) : nullptr;
    if (list)
      list->m_IOriginatedThisList = true;
    return list ? order : nullptr;
  }
  // Runs the change window with the script; its result.
  int Change(std::function<void(plat::FakeSurface &)> script) {
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s); });
    return m_kinds.Open(qel::kChangeLiztKind, m_context, {}).code;
  }
  // The cancel/replace bodies the router received after `from`.
  std::vector<std::string> Replaces(size_t from) const {
    std::vector<std::string> bodies;
    const auto &received = m_router.Received();
    for (size_t i = from; i < received.size(); ++i)
      if (received[i].body.find("RE BQZ ") != std::string::npos)
        bodies.push_back(received[i].destination + "|" + received[i].body);
    return bodies;
  }
  std::string Seen() const {
    std::string all;
    for (int sent : view->results)
      all += "<" + std::to_string(sent) + ">";
    for (const auto &message : m_router.Received())
      all += "{" + message.destination + ":" + message.body + "}";
    for (const auto &box : notifier.boxes)
      all += "[" + box.text + "]";
    for (const auto &box : fakes.prompt.shown())
      all += "[" + box.text + "]";
    return all;
  }

  qel::FakeUserNotifier notifier;
  plat::FakeWindowServices fakes;
  std::unique_ptr<ListChangeTestView> view;

private:
  std::unique_ptr<qel::CBarDoc> &m_doc;
  qel::tools::TestRouter &m_router;
  plat::ManualLoop &m_loop;
  int m_date;
  std::string m_folder;
  qel::FakeMainFrameSink m_frame;
  qel::FakeDocumentWindows m_windows;
  qel::WindowKinds m_kinds;
  qel::WindowContext m_context{fakes.services};
};

TEST_F(ListWindowsSend, AListPriceChangeReplacesEachOpenOrderAtItsNewPrice) {
  m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
  ASSERT_EQ(m_router->Start(0), 0);
  ListChangeTestDesk desk(m_doc, *m_router, m_loop, m_date, m_env.path());
  ASSERT_TRUE(desk.Start());
  ASSERT_TRUE(desk.ListOrder(1, "BUY", "IBM", "20"));
  ASSERT_TRUE(desk.ListOrder(2, "SL", "MSFT", "30.5"));
  qel::DotOrder *done = desk.ListOrder(3, "BUY", "ORCL", "15");
  ASSERT_TRUE(done);
  done->GetOrderData()->executed = 300;
  desk.view->current = qel::ChangeLiztKey{.branch = "BQZ", .station = "ST1", .listId = "PA"};

  // Order Price, two cents more aggressive: the buy goes up, the sale down.
  const size_t before = m_router->Received().size();
  const int result = desk.Change([](plat::FakeSurface &s) {
    EXPECT_EQ(s.GetCurSel(qel::CChangeLizt::kListChooser), 0);
    s.Click(qel::CChangeLizt::kOrderPrice);
    s.Click(qel::CChangeLizt::kMore);
    s.Type(qel::CChangeLizt::kCents, "2");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(result, plat::kIdOk) << desk.Seen();
  ASSERT_TRUE(m_loop.RunUntil([&] { return desk.Replaces(before).size() >= 2; }, 30'000, 10)) << desk.Seen();
  m_loop.RunPending();
  EXPECT_EQ(desk.view->results, (std::vector<int>{1, 1}));
  const std::vector<std::string> replaces = desk.Replaces(before);
  ASSERT_EQ(replaces.size(), 2U) << desk.Seen();
  // Each body is the order at its new price and its open quantity, the
  // replaced order's price after CXL and its branch and sequence after RE.
  struct Expected {
    const char *line;
    const char *cancelled;
    const char *replaced;
  };
  const Expected expected[] = {{"300 IBM 20.02\n", "\nCXL 20\n", "RE BQZ 1/"},
                               {"300 MSFT 30.48\n", "\nCXL 30.50\n", "RE BQZ 2/"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(replaces[i]);
    EXPECT_EQ(replaces[i].substr(0, 5), "INET|");
    EXPECT_NE(replaces[i].find(expected[i].line), std::string::npos);
    EXPECT_NE(replaces[i].find(expected[i].cancelled), std::string::npos);
    EXPECT_NE(replaces[i].find(expected[i].replaced), std::string::npos);
    EXPECT_NE(replaces[i].find("ACC1"), std::string::npos);
  }

  // Confirm Each Order: the refused confirmation leaves MSFT alone.
  desk.view->confirmEach = true;
  desk.view->confirmed = {"IBM"};
  const size_t second = m_router->Received().size();
  desk.Change([](plat::FakeSurface &s) {
    s.Click(qel::CChangeLizt::kMarket);
    s.Click(plat::kIdOk);
  });
  ASSERT_TRUE(m_loop.RunUntil([&] { return !desk.Replaces(second).empty(); }, 30'000, 10)) << desk.Seen();
  m_loop.RunPending();
  const std::vector<std::string> market = desk.Replaces(second);
  ASSERT_EQ(market.size(), 1U) << desk.Seen();
  EXPECT_NE(market[0].find("300 IBM MKT"), std::string::npos) << market[0];
}

} // namespace
