// The blotter's order actions on the local test router: a day with open
// orders, the rows of the document's registry selected directly and acted on
// through the document's blotter logic; what the router received is read
// back field by field.
#include "tests/BlotterActionsStation.h"

#include <gtest/gtest.h>

#include <any>

namespace {

using BlotterActionsOnRouterTest = testkit::BlotterActionsOnRouterTest;

TEST_F(BlotterActionsOnRouterTest, SingleAndGroupCancelsReachTheRouterAfterTheGroupQuestion) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::olvItem *one = OpenOrder(1);
  qel::olvItem *two = OpenOrder(2);
  qel::olvItem *three = OpenOrder(3);
  ASSERT_TRUE(one && two && three);

  // One row: the order's own confirmation, answered Yes.
  m_ports.notifier.answers = {plat::kIdYes};
  size_t before = m_router->Received().size();
  m_logic->CancelOrders({one});
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  auto sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 1u) << Seen(before);
  EXPECT_TRUE(Cancels(sent[0], 1)) << sent[0].body;

  // Two rows: the one group question, then each cancel without its own.
  const size_t boxes = m_ports.notifier.boxes.size();
  m_ports.notifier.answers = {plat::kIdYes};
  before = m_router->Received().size();
  m_logic->CancelOrders({two, three});
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("INET", before).size() >= 2; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 2u) << Seen(before);
  EXPECT_TRUE(Cancels(sent[0], 2)) << sent[0].body;
  EXPECT_TRUE(Cancels(sent[1], 3)) << sent[1].body;
  ASSERT_EQ(m_ports.notifier.boxes.size(), boxes + 1);
  EXPECT_EQ(m_ports.notifier.boxes.back().text, "Cancel selected orders?");

  // No to the group question: nothing goes.
  qel::olvItem *four = OpenOrder(4);
  qel::olvItem *five = OpenOrder(5);
  m_ports.notifier.answers = {plat::kIdNo};
  before = m_router->Received().size();
  m_logic->CancelOrders({four, five});
  m_loop.RunPending();
  EXPECT_TRUE(SentTo("INET", before).empty()) << Seen(before);
}

TEST_F(BlotterActionsOnRouterTest, CustomerChangeSendsItsCheckedAllocationAndTheChangeRecord) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  ASSERT_TRUE(MakeCustomer("ACC2"));
  qel::olvItem *row = OpenOrder(7);
  ASSERT_NE(row, nullptr);
  std::vector<qel::ChangeCustOnOrderRequest> asked;
  m_dialogs.changeCustOnOrder = [&](const qel::ChangeCustOnOrderRequest &request) {
    asked.push_back(request);
    return std::optional<qel::ChangeCustOnOrderResult>(
        qel::ChangeCustOnOrderResult{.account = "ACC2", .basis = "Cents/Share", .rep = "JS", .commission = "0.02"});
  };
  m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk};
  size_t before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({row}, true);
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("AWY", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].orderLabel, "BQZ 7");
  EXPECT_EQ(asked[0].currentAccount, "ACC1");

  // The change form of the allocation element to "ALLOC", then the record.
  const auto allocation = SentTo("ALLOC", before);
  ASSERT_EQ(allocation.size(), 1u) << Seen(before);
  EXPECT_EQ(allocation[0].type, 'X');
  EXPECT_EQ(allocation[0].body.rfind("<Allocation ", 0), 0u) << allocation[0].body;
  EXPECT_NE(allocation[0].body.find("Acct=\"ACC2\""), std::string::npos) << allocation[0].body;
  const auto change = SentTo("AWY", before);
  ASSERT_EQ(change.size(), 1u) << Seen(before);
  EXPECT_EQ(change[0].type, 'L');
  EXPECT_NE(change[0].body.find("CC_LCL_MSG"), std::string::npos) << change[0].body;
  EXPECT_NE(change[0].body.find("BQZ 7 IBM "), std::string::npos) << change[0].body;
  EXPECT_NE(change[0].body.find(" ACC2 "), std::string::npos) << change[0].body;
  EXPECT_NE(change[0].body.find(" Cents/Share 0.02 JS"), std::string::npos) << change[0].body;

  // An option order on an ISP route: the "<CUSTCHG" element to the route,
  // and no change record.
  qel::olvItem *option = OpenOrder(8, "IBM 240119C00150000", "ISPX");
  ASSERT_NE(option, nullptr);
  option->GetOrder()->SetInstrumentLetter('C');
  before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({option}, true);
  ASSERT_TRUE(m_loop.RunUntil([&] { return m_router->Received().size() > before; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto &received = m_router->Received();
  ASSERT_EQ(received.size(), before + 1) << Seen(before);
  EXPECT_EQ(received[before].type, 'X');
  const std::string &element = received[before].body;
  EXPECT_EQ(element.rfind("<CUSTCHG BR=\"BQZ\" SEQ=\"8\" SYM=\"IBM_240119C00150000\" DT=\"", 0), 0u) << element;
  EXPECT_NE(element.find("\" CU=\"ACC2\" EXCU=\"NOEXCUST\" BAS=\"Cents/Share\" COM=\"0.02\" REP=\"JS\"  /> x"),
            std::string::npos)
      << element;
  EXPECT_TRUE(SentTo("AWY", before).empty());

  // A field the router would read as markup is refused before anything goes.
  m_dialogs.changeCustOnOrder = [](const qel::ChangeCustOnOrderRequest &) {
    return std::optional<qel::ChangeCustOnOrderResult>(qel::ChangeCustOnOrderResult{.account = "ACC2", .rep = "J<S"});
  };
  before = m_router->Received().size();
  m_logic->ChangeCustomerOnOrders({row}, true);
  m_loop.RunPending();
  EXPECT_EQ(m_router->Received().size(), before) << Seen(before);
}

TEST_F(BlotterActionsOnRouterTest, AllocationSendsItsElementThenTheOrderAndShareRecords) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::olvItem *a = OpenOrder(11);
  qel::olvItem *b = OpenOrder(12);
  ASSERT_TRUE(a && b);
  a->GetOrder()->SetExecutedQuantity(300);
  b->GetOrder()->SetExecutedQuantity(300);
  std::vector<qel::ChooseAllocateRequest> chosen;
  m_dialogs.chooseAllocate = [&](const qel::ChooseAllocateRequest &request) {
    chosen.push_back(request);
    return std::optional<qel::ChooseAllocateResult>(request);
  };
  // Enough accounts that the share record goes in two parts.
  std::vector<std::string> lines;
  for (int i = 0; i < 6; ++i)
    lines.push_back("ACC" + std::to_string(i + 1) + " [100]$0.02(JS)Cents/Share_NOEX");
  m_dialogs.allocateOrders = [&](const qel::ChooseAllocateResult &) {
    return std::optional<qel::AllocateOrdersResult>(qel::AllocateOrdersResult{
        .orders = {a->GetOrder(), b->GetOrder()}, .shareLines = lines, .percentage = 0, .totalQuantity = 600});
  };
  m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk, plat::kIdOk};
  const size_t before = m_router->Received().size();
  m_logic->AllocateSelectedOrders({a, b});
  ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("AWY", before).size() >= 3; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].branch, "BQZ");
  EXPECT_EQ(chosen[0].side, 'B');
  EXPECT_EQ(chosen[0].symbol, "IBM");

  // The element first, in its parts, to "ALLOC".
  const auto element = SentTo("ALLOC", before);
  ASSERT_FALSE(element.empty()) << Seen(before);
  for (const auto &part : element) {
    EXPECT_EQ(part.type, 'X');
    EXPECT_LE(part.body.size(), 4096u);
  }
  EXPECT_NE(element[0].body.find("<Allocation "), std::string::npos) << element[0].body;

  // The order record, then the share record cut into parts at 176
  // characters, each part counting its own lines.
  const auto records = SentTo("AWY", before);
  ASSERT_EQ(records.size(), 3u) << Seen(before);
  EXPECT_EQ(records[0].type, 'L');
  EXPECT_NE(records[0].body.find("LCL_MSG_ALOC_OL"), std::string::npos) << records[0].body;
  EXPECT_NE(records[0].body.find("\nBQZ TR1 S  2\nBQZ 11 IBM "), std::string::npos) << records[0].body;
  EXPECT_NE(records[0].body.find("\nBQZ 12 IBM "), std::string::npos) << records[0].body;
  const struct {
    const char *count;
    const char *first;
    const char *last;
  } parts[] = {{"\nBQZ TR1 S  5\n", "ACC1 100 0.02 JS 1 NOEX\n", "ACC5 100 0.02 JS 1 NOEX\n"},
               {"\nBQZ TR1 S  1\n", "ACC6 100 0.02 JS 1 NOEX\n", "ACC6 100 0.02 JS 1 NOEX\n"}};
  for (size_t i = 0; i < 2; ++i) {
    const std::string &body = records[i + 1].body;
    EXPECT_NE(body.find("LCL_MSG_ALOC_CS"), std::string::npos) << body;
    EXPECT_NE(body.find(std::string(parts[i].count) + parts[i].first), std::string::npos) << body;
    EXPECT_EQ(body.substr(body.size() - std::string(parts[i].last).size()), parts[i].last) << body;
  }
}

// A text price change goes to the order's route as its change text; what
// the router then reports of the order (a fill, then the rest out) moves
// the row with it.
TEST_F(BlotterActionsOnRouterTest, TextPriceChangeReachesTheRouterAndTheRowFollowsTheFillAndTheOut) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ConnectCredit());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::olvItem *row = OpenOrder(21);
  ASSERT_NE(row, nullptr);
  m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk};
  const size_t before = m_router->Received().size();
  m_logic->SendTextPriceChange(row, "20.5");
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  const auto sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 1u) << Seen(before);
  EXPECT_NE(sent[0].body.find("\nBUY\n300 IBM 20.5\nDAY A\nCXL 20\n"), std::string::npos) << sent[0].body;
  EXPECT_NE(sent[0].body.find("\nRE BQZ 21/"), std::string::npos) << sent[0].body;

  qel::DotOrder *order = row->GetOrder();
  ASSERT_NE(order, nullptr);
  Publish('R', RouterText(1, 'R', "INET\nBQZ 21\nBOT\n100 IBM 20\nDAY\n"));
  ASSERT_TRUE(m_loop.RunUntil([&] { return order->GetExecutedQuantity() == 100; }, 30'000, 10)) << Seen(before);
  qel::olvItem *filled = Rows()->FindItemByOrder(order);
  ASSERT_NE(filled, nullptr);
  EXPECT_TRUE(filled->IsOpen());
  Publish('A', RouterText(2, 'A', "BQZ 21\nBUY 300 IBM 20\nUR OUT\nDAY\n"));
  ASSERT_TRUE(m_loop.RunUntil([&] { return order->GetLeavesQuantity() == 0; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  EXPECT_EQ(order->GetCancelledQuantity(), 200);
  qel::olvItem *out = Rows()->FindItemByOrder(order);
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(out->IsOpen());
  EXPECT_TRUE(out->IsDone()) << "something was executed";
}

// The credit server passes an allocation whose every share is within the
// receiving accounts' limits and refuses one that is not: nothing of the
// refused one goes to the router.
TEST_F(BlotterActionsOnRouterTest, CreditServerPassesOneAllocationAndRefusesAnother) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ConnectCredit());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  m_dialogs.chooseAllocate = [](const qel::ChooseAllocateRequest &request) {
    return std::optional<qel::ChooseAllocateResult>(request);
  };
  const struct {
    const char *what;
    std::vector<std::string> lines;
    bool passes;
  } cases[] = {
      {"within the limits", {"ACC2 [100]$0.02(JS)Cents/Share_NOEX", "ACC3 [200]$0.02(JS)Cents/Share_NOEX"}, true},
      {"to a stopped account", {"ACC4 [300]$0.02(JS)Cents/Share_NOEX"}, false},
  };
  int sequence = 30;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    qel::olvItem *row = OpenOrder(++sequence);
    ASSERT_NE(row, nullptr);
    row->GetOrder()->SetExecutedQuantity(300);
    m_dialogs.allocateOrders = [&](const qel::ChooseAllocateResult &) {
      return std::optional<qel::AllocateOrdersResult>(qel::AllocateOrdersResult{
          .orders = {row->GetOrder()}, .shareLines = c.lines, .percentage = 0, .totalQuantity = 300});
    };
    m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk, plat::kIdOk};
    const size_t boxes = m_prompts.shown().size();
    const size_t before = m_router->Received().size();
    m_logic->AllocateSelectedOrders({row});
    if (c.passes) {
      ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("AWY", before).size() >= 2; }, 30'000, 10)) << Seen(before);
      m_loop.RunPending();
      EXPECT_FALSE(SentTo("ALLOC", before).empty()) << Seen(before);
      EXPECT_NE(SentTo("ALLOC", before)[0].body.find("Acct=\"ACC3\""), std::string::npos);
    } else {
      // The refusal comes back from the credit session's worker: wait for
      // its box, then nothing of the allocation may have gone out.
      m_loop.RunUntil([&] { return m_prompts.shown().size() > boxes; }, 30'000, 10);
      m_loop.RunPending();
      EXPECT_TRUE(SentTo("ALLOC", before).empty()) << Seen(before);
      EXPECT_TRUE(SentTo("AWY", before).empty()) << Seen(before);
      ASSERT_EQ(m_prompts.shown().size(), boxes + 1) << Seen(before);
      EXPECT_EQ(m_prompts.last().text.rfind(
                    "Tarv6 ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - ACC4 (", 0),
                0u)
          << m_prompts.last().text;
    }
  }
}

// A change kept for after an order's cancel (the cancel-then-resend form)
// is dropped when the router refuses that cancel, so the order's later out
// sends nothing at the price given up on.
TEST_F(BlotterActionsOnRouterTest, KeptChangeIsNotSentAfterTheCancelWasRefusedAndTheOrderLaterWentOut) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(MakeCustomer("ACC1"));
  qel::olvItem *row = OpenOrder(41);
  ASSERT_NE(row, nullptr);
  qel::DotOrder *order = row->GetOrder();
  auto *host = m_doc->Modules().Find<qel::DocumentBlotterLogic>();
  ASSERT_NE(host, nullptr);
  size_t before = m_router->Received().size();
  ASSERT_TRUE(host->CancelOrder(*order));
  qel::NewOrderRequest change;
  ASSERT_TRUE(host->BuildChangeRequest(*order, "20.5", change));
  host->StoreStingyResend(*order, change);
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  ASSERT_TRUE(Cancels(SentTo("INET", before)[0], 41)) << Seen(before);

  const auto &parked = m_doc->Appliers().CustomChanges();
  ASSERT_EQ(parked.count(order->GetOrderKey()), 1u);
  Publish('A', RouterText(1, 'A', "BQZ 41\nBUY 300 IBM 20\nTLTC\nDAY\n"));
  ASSERT_TRUE(m_loop.RunUntil([&] { return parked.empty(); }, 30'000, 10)) << Seen(before);

  before = m_router->Received().size();
  Publish('A', RouterText(2, 'A', "BQZ 41\nBUY 300 IBM 20\nUR OUT\nDAY\n"));
  ASSERT_TRUE(m_loop.RunUntil([&] { return order->GetLeavesQuantity() == 0; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  EXPECT_TRUE(SentTo("INET", before).empty()) << Seen(before);
  EXPECT_TRUE(parked.empty());
}

// A stingy change: the order is cancelled, and its out sends the new order
// at the new price for what went out, once.
TEST_F(BlotterActionsOnRouterTest, KeptChangeIsSentOnceWhenTheCancelIsOut) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ConnectCredit());
  ASSERT_TRUE(MakeCustomer("ACC2"));
  qel::olvItem *row = OpenOrder(42);
  ASSERT_NE(row, nullptr);
  qel::DotOrder *order = row->GetOrder();
  // An account the credit server knows: the new order is checked in full.
  order->SetAccount("ACC2");
  auto *host = m_doc->Modules().Find<qel::DocumentBlotterLogic>();
  ASSERT_NE(host, nullptr);
  size_t before = m_router->Received().size();
  ASSERT_TRUE(host->CancelOrder(*order));
  qel::NewOrderRequest change;
  ASSERT_TRUE(host->BuildChangeRequest(*order, "20.5", change));
  host->StoreStingyResend(*order, change);
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();
  ASSERT_TRUE(Cancels(SentTo("INET", before)[0], 42)) << Seen(before);

  before = m_router->Received().size();
  Publish('A', RouterText(1, 'A', "BQZ 42\nBUY 300 IBM 20\nUR OUT 300\nDAY\n"));
  ASSERT_TRUE(m_loop.RunUntil([&] { return !SentTo("INET", before).empty(); }, 30'000, 10)) << Seen(before);
  m_loop.RunUntil([] { return false; }, 1'000, 10);
  const std::vector<qel::tools::StationMessage> sent = SentTo("INET", before);
  ASSERT_EQ(sent.size(), 1u) << Seen(before);
  // A new order of the dialect, not a replace of the order that went out.
  EXPECT_EQ(sent[0].type, 'X') << Seen(before);
  for (const char *field : {" 35=\"D\"", " 54=\"1\"", " 38=\"300\"", " 55=\"IBM\"", " 44=\"20.500000\""})
    EXPECT_NE(sent[0].body.find(field), std::string::npos) << field << Seen(before);
  EXPECT_EQ(sent[0].body.find(" 41="), std::string::npos) << Seen(before);
  EXPECT_EQ(order->GetLeavesQuantity(), 0);
  EXPECT_TRUE(m_doc->Appliers().CustomChanges().empty());
}

// The group day beside the demo day: a basket, a list and a pair of station
// DEMO, replayed as today's into a document of branch QX with the trading
// tools' collections made as the start-up makes them.
class BlotterActionsOnGroupDayTest : public testkit::DocumentFixture {
protected:
  ~BlotterActionsOnGroupDayTest() override {
    m_doc.reset();
    m_router.reset();
    m_loop.RunPending();
  }

  bool Replay() {
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    const qel::tools::TestRouterOptions options = testkit::DemoDayRouterOptions();
    m_router = std::make_unique<qel::tools::TestRouter>(options);
    if (m_router->LoadDayFile(QEL_SAMPLE_DAY_DIR "/../blotter-day/day.txt") <= 0 || m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, m_ports.Ports(), testkit::DemoLogon(m_router->GetPortOffset()));
    testkit::MakeToolCollections(*m_doc, m_env.path());
    m_date = testkit::TodayDateKey();
    qel::BlotterLogicModule *module = m_doc->Modules().Find<qel::BlotterLogicModule>();
    m_logic = module ? module->Logic() : nullptr;
    return m_logic && m_loop.RunUntil([&] { return Order(20) != nullptr; }, 60'000, 10) &&
           m_loop.RunUntil([&] { return !m_doc->Router().IsStartupMode(); }, 60'000, 10);
  }
  qel::DotOrder *Order(int sequence) { return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date, "QX", sequence); }
  qel::olvItem *GroupRowOf(int sequence) {
    qel::DotOrder *order = Order(sequence);
    return order && order->GetBlotterItem() ? order->GetBlotterItem()->GetParent() : nullptr;
  }

  std::unique_ptr<qel::tools::TestRouter> m_router;
  qel::olvBusinessLogic *m_logic = nullptr;
  int m_date = 0;
};

// A single basket or list row makes its group the current one and hands
// the group's own cancel to the main window; a pair row's pause, resume
// and stop reach the pair.
TEST_F(BlotterActionsOnGroupDayTest, GroupRowsReachTheirOwnCommandsAndThePairIsSteered) {
  ASSERT_TRUE(Replay());
  qel::olvItem *basketRow = GroupRowOf(1);
  qel::olvItem *listRow = GroupRowOf(4);
  qel::olvItem *pairRow = GroupRowOf(5);
  ASSERT_TRUE(basketRow && listRow && pairRow);
  ASSERT_EQ(basketRow->GetKind(), qel::kOlvBasket);
  ASSERT_EQ(listRow->GetKind(), qel::kOlvLizt);
  ASSERT_EQ(pairRow->GetKind(), qel::kOlvPair);

  const struct {
    const char *what;
    qel::olvItem *row;
    plat::WParam command;
  } groups[] = {{"basket", basketRow, 20044}, {"list", listRow, 20060}};
  for (const auto &g : groups) {
    SCOPED_TRACE(g.what);
    const size_t posts = m_ports.frame.posts.size();
    m_logic->CancelOrders({g.row});
    ASSERT_EQ(m_ports.frame.posts.size(), posts + 1);
    EXPECT_EQ(m_ports.frame.posts.back().message, static_cast<uint32_t>(plat::kWmCommand));
    EXPECT_EQ(m_ports.frame.posts.back().wparam, g.command);
  }
  // "Cancel List..." as the main window runs it: the cancel window opens
  // with the row's list chosen.
  struct CancelListWindows : qel::FakeDocumentWindows {
    CancelListWindows() {
      Answer(qel::kCancelLiztKind, {[this](const qel::CancelLiztRequest &request) {
               shown.push_back(request.current);
               return qel::WindowAnswer<qel::CancelListChoice>{
                   .opened = true, .code = 2, .output = qel::CancelListChoice{}};
             }});
    }
    std::vector<std::optional<qel::ListKey>> shown;
  } windows;
  m_doc->Side().SetPorts(qel::DocumentPorts{&m_ports.notifier, &m_ports.frame, &windows});
  ASSERT_TRUE(m_doc->Modules().OnCommand(static_cast<int>(m_ports.frame.posts.back().wparam)));
  m_doc->Side().SetPorts(m_ports.Ports());
  ASSERT_EQ(windows.shown.size(), 1u);
  EXPECT_EQ(windows.shown[0], (qel::ListKey{.branch = "QX", .station = "DEMO", .listId = "PQ"}));

  qel::BasketsModule *baskets = m_doc->Modules().Find<qel::BasketsModule>();
  ASSERT_TRUE(baskets && baskets->Engine());
  qel::Basket *current = baskets->Engine()->Book().GetCurrentBasket();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current, baskets->Engine()->Collection()->FindByParts("QX", m_date + 20000000, "DEMO", "MZ"));

  qel::PairsModule *pairs = m_doc->Modules().Find<qel::PairsModule>();
  ASSERT_TRUE(pairs && pairs->Engine() && pairs->Engine()->Collection());
  qel::Arb *pair = pairs->Engine()->Collection()->Find("QX", "DEMO", "AAB1");
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(m_logic->AnyKnownPair({pairRow}));
  m_logic->PairsCommand({pairRow}, 0);
  EXPECT_EQ(pair->m_paused, 1);
  m_logic->PairsCommand({pairRow}, 1);
  EXPECT_EQ(pair->m_paused, 0);
  m_logic->PairsCommand({pairRow}, 2);
  EXPECT_EQ(pair->GetStatus(), qel::kArbComplete);
}

} // namespace
