// The list manager and the list cancel through the frame's dialogs on a
// document logged on to the local test router: the list the trader picks in
// the manager becomes the current list, the cancel window offers it first,
// and the router receives one cancel for each open order of that list only.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/windows/LiztManager.h"
#include "app/tools/windows/LiztManagerViews.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/TradingDialogRolesOf.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

using ListWindowsSend = testkit::RouterDayTest;

// The frame's window port for the list windows: the manager through the
// lists' area's views, the cancel window through the trading windows' kind,
// over the frame's dialogs' list chooser.
class ListCancelTestWindows : public qel::FakeDocumentWindows, public qel::LiztManagerWindow {
public:
  ListCancelTestWindows() {
    OfferSelf<qel::LiztManagerWindow>(this);
    qel::RegisterTradingWindows(m_kinds);
    Answer(qel::kCancelLiztKind, {[this](const qel::CancelLiztRequest &request) {
             if (!dialogs || !services)
               return qel::WindowAnswer<qel::CancelListChoice>{};
             qel::WindowContext context(*services);
             context.Offer<qel::LiztChooserView>(&dialogs->LiztChooser());
             return m_kinds.Open(qel::kCancelLiztKind, context, request);
           }});
  }
  qel::ListManagerChoice RunLiztManager() override {
    return manager ? manager->RunLiztManager() : qel::ListManagerChoice{};
  }
  qel::TradingDialogs *dialogs = nullptr;
  qel::LiztManagerViews *manager = nullptr;
  plat::WindowServices *services = nullptr;

private:
  qel::WindowKinds m_kinds;
};

// The document of branch BQZ, station ST1, on the router, with the frame's
// dialogs over fake window services.
class ListCancelTestDesk {
public:
  // folder: the day's data folder, where the lists are kept.
  ListCancelTestDesk(std::unique_ptr<qel::CBarDoc> &doc, qel::tools::TestRouter &router, plat::ManualLoop &loop,
                     int date, std::string folder)
      : m_doc(doc), m_router(router), m_loop(loop), m_date(date), m_folder(std::move(folder)) {}

  bool Start() {
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, qel::DocumentPorts{&notifier, &m_frame, &windows},
                           {.trader = "TR1",
                            .branch = "BQZ",
                            .station = "ST1",
                            .queue = "ORDERS",
                            .password = "pw",
                            .portOffset = m_router.GetPortOffset()});
    fakes.services.SetLoop(&m_loop);
    m_dialogs =
        std::make_unique<qel::TradingDialogs>(fakes.services, qel::TradingDialogRolesOf(*m_doc), m_owner.GetSafeHwnd());
    windows.dialogs = m_dialogs.get();
    windows.services = &fakes.services;
    // The list manager over the roles the program's start-up finds, modal
    // over the main window.
    const qel::ViewSet roles = qel::FindWindowAreaRoles(*m_doc);
    m_manager = std::make_unique<qel::LiztManagerViews>(
        fakes.services,
        qel::LiztManagerViews::Roles{.lists = roles.Find<qel::ListBooks>(),
                                     .templates = roles.Find<qel::StrategyTemplateSource>()},
        qel::LiztManagerViews::Links{}, m_owner.GetSafeHwnd());
    windows.manager = m_manager.get();
    // The day's lists, as the start-up makes them over the data folder.
    m_doc->Modules().RunStep(qel::FilesStep::kLizts, m_folder);
    m_router.Publish(m_router.MakeMessage("ORDERS", "RTR", 'L', "TC_LCL_MSG BQZ TR1 ACC1"));
    return m_loop.RunUntil([&] { return m_doc->Appliers().CustomerSet().count("ACC1") != 0; }, 30'000, 10);
  }
  // The document tears down through the ports held here: it goes first.
  ~ListCancelTestDesk() {
    windows.dialogs = nullptr;
    windows.manager = nullptr;
    m_manager.reset();
    m_dialogs.reset();
    m_doc.reset();
  }
  // An open order of the list, filed in the list as the appliers file it;
  // the list is marked as made at this station.
  qel::Lizt *ListOrder(int32_t sequence, const char *symbol, const char *listId) {
    qel::DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("BQZ", sequence, m_date % 1000000, "DAY", nullptr);
    order->SetSide("BUY");
    order->SetQuantity(300);
    order->SetSymbol(symbol);
    order->SetPriceText("20");
    order->SetRoute("INET");
    order->SetAccount("ACC1");
    order->SetClearingCode(listId);
    order->GetOrderData()->itemS = "ST1";
    order->GetOrderData()->trader = "TR1";
    qel::ListsModule *lists = m_doc->Modules().Find<qel::ListsModule>();
    qel::LiztCollection *collection = lists ? lists->Lizts() : nullptr;
    qel::Lizt *list = collection ? collection->FindOrLoadForOrder(*order) : nullptr;
    if (list) {
      list->m_IOriginatedThisList = true;
      list->m_ListName = "BQZ_ST1_" + std::string(listId) + ".Lst";
    }
    return list;
  }
  // The sequence numbers of the order cancels received after `from`, and
  // every body received, for the failure texts.
  std::vector<int> CancelledSequences(size_t from) const {
    std::vector<int> sequences;
    const auto &received = m_router.Received();
    for (size_t i = from; i < received.size(); ++i) {
      const std::string &body = received[i].body;
      const size_t at = body.find("RE BQZ ");
      if (received[i].type == 'O' && body.find("\nCXL ") != std::string::npos && at != std::string::npos)
        sequences.push_back(std::stoi(body.substr(at + 7)));
    }
    return sequences;
  }
  std::string Seen(size_t from) const {
    std::string all;
    for (const auto &box : notifier.boxes)
      all += "[" + box.text + "]";
    for (const auto &box : fakes.prompt.shown())
      all += "[" + box.text + "]";
    const auto &received = m_router.Received();
    for (size_t i = from; i < received.size(); ++i)
      all += "{" + received[i].destination + ":" + received[i].body + "}";
    return all;
  }

  qel::FakeUserNotifier notifier;
  ListCancelTestWindows windows;
  plat::FakeWindowServices fakes;

private:
  std::unique_ptr<qel::CBarDoc> &m_doc;
  qel::tools::TestRouter &m_router;
  plat::ManualLoop &m_loop;
  int m_date;
  std::string m_folder;
  qel::FakeMainFrameSink m_frame;
  plat::CWndModel m_owner{fakes.services};
  std::unique_ptr<qel::TradingDialogs> m_dialogs;
  std::unique_ptr<qel::LiztManagerViews> m_manager;
};

TEST_F(ListWindowsSend, TheListPickedInTheManagerIsCancelledOrderByOrder) {
  m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
  ASSERT_EQ(m_router->Start(0), 0);
  ListCancelTestDesk desk(m_doc, *m_router, m_loop, m_date, m_env.path());
  ASSERT_TRUE(desk.Start());
  ASSERT_TRUE(desk.ListOrder(1, "IBM", "PA"));
  ASSERT_TRUE(desk.ListOrder(2, "MSFT", "PA"));
  ASSERT_TRUE(desk.ListOrder(3, "IBM", "PQ"));

  // The manager lists both lists; the trader clicks PQ, then PA, and closes.
  ASSERT_TRUE(m_doc->Modules().IsCommandEnabled(qel::kCmdListManager));
  std::vector<std::string> shown;
  desk.fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &dialog) {
    auto &manager = static_cast<qel::CLiztManager &>(dialog);
    for (int row = 0; row < manager.List().GetItemCount(); ++row)
      shown.push_back(manager.List().GetItemText(row, 0));
    manager.List().OnRowPress(1, true, 0);
    manager.List().OnRowPress(0, true, 0);
    s.Click(plat::kIdCancel);
  });
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdListManager));
  EXPECT_EQ(shown, (std::vector<std::string>{"BQZ_ST1_PA.Lst", "BQZ_ST1_PQ.Lst"}));

  // The cancel window offers PA first; OK cancels its two open orders, each
  // without a question of its own, after the one question about the list.
  ASSERT_TRUE(m_doc->Modules().IsCommandEnabled(qel::kCmdCancelList));
  int preselected = -1;
  desk.fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    preselected = s.GetCurSel(qel::CCancelLizt::kListList);
    if (s.GetCheck(qel::CCancelLizt::kConfirmEach) == plat::kBstChecked)
      s.Click(qel::CCancelLizt::kConfirmEach);
    s.Click(plat::kIdOk);
  });
  desk.notifier.answers = {plat::kIdYes};
  const size_t before = m_router->Received().size();
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdCancelList));
  ASSERT_TRUE(m_loop.RunUntil([&] { return desk.CancelledSequences(before).size() >= 2; }, 30'000, 10))
      << desk.Seen(before);
  m_loop.RunPending();
  EXPECT_EQ(preselected, 0);
  ASSERT_FALSE(desk.notifier.boxes.empty());
  EXPECT_EQ(desk.notifier.boxes.front().text,
            "You are about to CANCEL\n\nList ID BQZ_ST1_PA.Lst\n\nDo you wish to continue?");
  EXPECT_EQ(desk.CancelledSequences(before), (std::vector<int>{1, 2})) << desk.Seen(before);
  for (size_t i = before; i < m_router->Received().size(); ++i) {
    const std::string &body = m_router->Received()[i].body;
    if (body.find("\nCXL ") == std::string::npos)
      continue;
    EXPECT_NE(body.find("ACC1"), std::string::npos) << body;
    EXPECT_EQ(body.find("RE BQZ 3"), std::string::npos) << body;
  }
}

TEST_F(ListWindowsSend, APastedListWithAFaultyLineSendsNothingAndSaysWhichLine) {
  m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions("TR1_BQZ"));
  ASSERT_EQ(m_router->Start(0), 0);
  ListCancelTestDesk desk(m_doc, *m_router, m_loop, m_date, m_env.path());
  ASSERT_TRUE(desk.Start());
  desk.fakes.clipboard.SetText("B\t1,000\tIBM\t20.50\tC1\tNOSUCH\r\nS\t500\tGE\r\n");
  desk.fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(qel::CLiztManager::kPasteFromExcel);
    s.Click(plat::kIdCancel);
  });
  const size_t before = m_router->Received().size();
  ASSERT_TRUE(m_doc->Modules().OnCommand(qel::kCmdListManager));
  m_loop.RunPending();
  ASSERT_FALSE(desk.fakes.prompt.shown().empty());
  EXPECT_EQ(desk.fakes.prompt.shown().front().text,
            "Errors occurred on '1' items.\n\nInvalid Strategy: B\t1,000\tIBM\t20.50\tC1\tNOSUCH\n");
  EXPECT_EQ(m_router->Received().size(), before) << desk.Seen(before);
}

} // namespace
