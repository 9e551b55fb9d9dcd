// Day files replayed by the test router into a logged-on headless document:
// every order of the day gets its row in the blotter's registry, filed under
// its group, on its tab, with its state, colour class, cells and execution
// and bust rows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/blotter/GroupRows.h"
#include "app/blotter/OrderRows.h"
#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace blotter_rows {

using namespace qel;

class BlotterRowsDayTest : public testkit::DocumentFixture {
protected:
  ~BlotterRowsDayTest() override {
    m_doc.reset();
    SetActiveDocumentSource({});
    m_router.reset();
    m_loop.RunPending();
  }

  // The day file replayed as today's into a document of branch QX, station
  // DEMO; true once the order of `lastSequence` is in.
  bool Replay(const std::string &dayFile, int messages, int lastSequence, bool autoMoves = false) {
    dov::SetBugOutTraceLevel(1);
    if (autoMoves) {
      dov::WriteIniInt("Input", "AutoMoveToDone", 1);
      dov::WriteIniInt("Input", "AutoMoveToCancel", 1);
    }
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    const qel::tools::TestRouterOptions options = testkit::DemoDayRouterOptions();
    m_router = std::make_unique<tools::TestRouter>(options);
    EXPECT_EQ(m_router->LoadDayFile(dayFile), messages);
    if (m_router->Start(0) != 0)
      return false;
    m_doc = std::make_unique<CBarDoc>();
    SetActiveDocumentSource([this]() -> FoundationHost * { return &m_doc->Foundation(); },
                            [this] { return m_doc.get(); });
    testkit::LogOnDocument(*m_doc, m_ports.Ports(), testkit::DemoLogon(m_router->GetPortOffset()));
    // The collections of the trading tools, as the document's start-up
    // makes them, over an empty files folder.
    testkit::MakeToolCollections(*m_doc, m_env.path());
    m_doc->Modules().RunStep(StartupStep::kOrderLists);
    m_date = testkit::TodayDateKey();
    if (!m_loop.RunUntil([&] { return Order(lastSequence) != nullptr; }, 60'000, 10))
      return false;
    // The rest of the day; the rows are filed but, in start-up mode, not
    // laid out.
    m_loop.RunUntil([] { return false; }, 2'000, 10);
    if (!Manager() || !m_doc->Router().IsStartupMode())
      return false;
    m_rowsInStartUp = Manager()->GetRowCount();
    // Caught up: start-up ends and the next tick lays out every row shown.
    if (!m_loop.RunUntil([&] { return !m_doc->Router().IsStartupMode(); }, 60'000, 10))
      return false;
    m_loop.RunUntil([] { return false; }, 1'000, 10);
    return true;
  }

  DotOrder *Order(int sequence) { return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date, "QX", sequence); }
  olvItemManager *Manager() {
    DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>();
    return rows ? rows->Manager() : nullptr;
  }

  std::unique_ptr<tools::TestRouter> m_router;
  int m_date = 0;
  int32_t m_rowsInStartUp = -1;
};

std::string Dump(olvItem &row) {
  std::string text = "kind " + std::to_string(row.GetKind()) + " tab " + std::to_string(row.GetTab()) + " open " +
                     std::to_string(row.IsOpen()) + " done " + std::to_string(row.IsDone()) + " cxl " +
                     std::to_string(row.IsCancelled()) + " colour " + std::to_string(row.GetColorClass()) + " parent " +
                     std::to_string(row.GetParent() ? row.GetParent()->GetKind() : -1) + " |";
  for (int column : {olvColumn::kOrderName, olvColumn::kSeq, olvColumn::kQuan, olvColumn::kLvsQuan, olvColumn::kExQuan,
                     olvColumn::kCxlQuan, olvColumn::kStatus})
    text += row.GetText(column) + "|";
  return text + " desc " + row.GetDescription();
}

// The state flags a row has: exactly one of open, done and cancelled.
enum class Is { open, done, cxl };
// The kind of a stand-alone order's row.
constexpr int kPlain = kOlvStandAloneOrder;

// One order's row as the blotter files it.
struct RowWant {
  int sequence;
  int parentKind;         // kind of the row it is filed under
  std::string parentName; // the group row's name cell ("" for the root)
  int kind;
  Is state;
  int colorClass;
  const char *leaves, *executed, *cancelledText, *status;
  std::vector<int> children; // kinds of its execution and bust rows
};

void CheckRows(olvItemManager &manager, const std::function<DotOrder *(int)> &order, const std::vector<RowWant> &want) {
  for (const RowWant &w : want) {
    SCOPED_TRACE("QX " + std::to_string(w.sequence));
    DotOrder *o = order(w.sequence);
    ASSERT_NE(o, nullptr);
    olvItem *row = o->GetBlotterItem();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(manager.FindItemByOrder(o), row);
    ASSERT_NE(row->GetParent(), nullptr);
    EXPECT_EQ(row->GetParent()->GetKind(), w.parentKind);
    EXPECT_EQ(row->GetParent()->GetText(olvColumn::kOrderName), w.parentName);
    EXPECT_EQ(row->GetKind(), w.kind);
    EXPECT_EQ(row->IsOpen(), w.state == Is::open);
    EXPECT_EQ(row->IsDone(), w.state == Is::done);
    EXPECT_EQ(row->IsCancelled(), w.state == Is::cxl);
    EXPECT_EQ(row->GetColorClass(), w.colorClass);
    EXPECT_EQ(row->GetText(olvColumn::kLvsQuan), w.leaves);
    EXPECT_EQ(row->GetText(olvColumn::kExQuan), w.executed);
    EXPECT_EQ(row->GetText(olvColumn::kCxlQuan), w.cancelledText);
    EXPECT_EQ(row->GetText(olvColumn::kStatus), w.status);
    EXPECT_EQ(row->GetText(olvColumn::kSeq), std::to_string(w.sequence));
    std::vector<int> children;
    for (int i = 0; i < row->GetChildCount(); ++i) {
      olvItem *child = row->GetChild(i);
      children.push_back(child->GetKind());
      // Execution and bust rows are never open and follow their order's tab.
      EXPECT_FALSE(child->IsOpen());
      EXPECT_EQ(child->GetTab(), row->GetTab());
      EXPECT_EQ(child->GetOrderLink() ? child->GetOrderLink()->order : nullptr, o);
    }
    EXPECT_EQ(children, w.children);
  }
}

TEST_F(BlotterRowsDayTest, SampleDayRowsStatesAndExecutions) {
  ASSERT_TRUE(Replay(QEL_SAMPLE_DAY_DIR "/day.txt", 24, 6));
  const std::vector<RowWant> want = {
      // Filled 200 + 300: done, two execution rows.
      {1, kOlvRoot, "", kPlain, Is::done, kColorDoneOrder, "", "500", "", "Done", {kOlvExecution, kOlvExecution}},
      // A sell 400 of 1,000 filled: open in the sell colour.
      {2, kOlvRoot, "", kPlain, Is::open, kColorOpenSellOrder, "600", "400", "", "Partial", {kOlvExecution}},
      // Cancelled out by the router without a fill.
      {3, kOlvRoot, "", kPlain, Is::cxl, kColorCxlOrder, "", "", "200", "Cxl", {}},
      // Filled 300, 100 busted: open again with 100 leaves, a fill and a bust row.
      {4, kOlvRoot, "", kPlain, Is::open, kColorOpenOrder, "100", "200", "", "Partial", {kOlvExecution, kOlvBust}},
      {5, kOlvRoot, "", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      // Rejected: its quantity counts as cancelled.
      {6, kOlvRoot, "", kPlain, Is::cxl, kColorCxlOrder, "", "", "100", "Cxl", {}},
  };
  CheckRows(
      *Manager(), [this](int sequence) { return Order(sequence); }, want);
  // The bust row shows the busted quantity as negative.
  olvItem *bust = Order(4)->GetBlotterItem()->GetChild(1);
  EXPECT_EQ(bust->GetText(olvColumn::kExQuan), "-100");
  EXPECT_EQ(Order(4)->GetBlotterItem()->GetChild(0)->GetText(olvColumn::kExQuan), "300");
  // Six order rows, three execution rows and one bust row, and the root.
  EXPECT_EQ(Manager()->GetItemCount(), 11u);
  // The demo day's orders carry no account; its first message gives the
  // trader every account: no row is hidden by the account filter, and after
  // start-up the six order rows show, collapsed, under the root.
  EXPECT_LE(m_rowsInStartUp, 1);
  EXPECT_EQ(Manager()->GetRowCount(), 7);
  for (int sequence = 1; sequence <= 6; ++sequence)
    EXPECT_FALSE(Order(sequence)->GetBlotterItem()->IsForeign()) << sequence;
}

TEST_F(BlotterRowsDayTest, SampleDayWithTheAutoMovesFilesDoneAndCancelledTabs) {
  ASSERT_TRUE(Replay(QEL_SAMPLE_DAY_DIR "/day.txt", 24, 6, true));
  const struct {
    int sequence;
    int16_t tab;
  } want[] = {{1, kTabDone}, {2, kTabOpen}, {3, kTabCancelled}, {4, kTabOpen}, {5, kTabOpen}, {6, kTabCancelled}};
  int onOpenTab = 0;
  for (const auto &w : want) {
    olvItem *row = Order(w.sequence)->GetBlotterItem();
    ASSERT_NE(row, nullptr) << w.sequence;
    EXPECT_EQ(row->GetTab(), w.tab) << w.sequence;
    for (int i = 0; i < row->GetChildCount(); ++i)
      EXPECT_EQ(row->GetChild(i)->GetTab(), w.tab) << w.sequence;
    onOpenTab += w.tab == kTabOpen;
  }
  EXPECT_EQ(onOpenTab, 3);
}

// A cancel-replace chain of text orders: at each step the acknowledged
// replacement and its original name each other, and the order details
// window, from any order of the chain, lists the whole chain in its order.
TEST_F(BlotterRowsDayTest, TextReplaceChainLinksEachOriginalAndItsReplacement) {
  ASSERT_TRUE(Replay(QEL_BLOTTER_DAY_DIR "/day.txt", 42, 20));
  const std::vector<DotOrder *> chain = {Order(17), Order(18), Order(19)};
  for (DotOrder *order : chain)
    ASSERT_NE(order, nullptr);
  for (size_t i = 0; i < chain.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(chain[i]->GetReplacedOrderAck(), i == 0 ? nullptr : chain[i - 1]);
    EXPECT_EQ(chain[i]->GetReplacingOrderAck(), i + 1 == chain.size() ? nullptr : chain[i + 1]);
  }
  DocumentBlotterLogic *details = m_doc->Modules().Find<DocumentBlotterLogic>();
  ASSERT_NE(details, nullptr);
  for (DotOrder *start : chain) {
    SCOPED_TRACE(start->GetSequence());
    DotOrder *first = start;
    for (int guard = 0; details->PreviousInChain(*first) && guard < 10; ++guard)
      first = details->PreviousInChain(*first);
    std::vector<DotOrder *> listed = {first};
    for (DotOrder *next = details->NextInChain(*first); next && listed.size() < 10; next = details->NextInChain(*next))
      listed.push_back(next);
    EXPECT_EQ(listed, chain);
  }
}

// Groups hear of an order before the blotter does: the first order of a new
// basket and of a new list sits under its group's row after its first
// message, without waiting for another update to move it there.
TEST_F(BlotterRowsDayTest, FirstOrderOfANewGroupSitsUnderItsRowAtOnce) {
  ASSERT_TRUE(Replay(QEL_BLOTTER_DAY_DIR "/day.txt", 42, 20));
  const std::string letters = dov::EncodeDateLetters(2000 + m_date / 10000, m_date / 100 % 100, m_date % 100);
  dov::RouterMessageHeader header;
  header.queue_name = "ORDERS";
  header.year = m_date / 10000;
  header.month = m_date / 100 % 100;
  header.day = m_date % 100;
  header.hour = 11;
  header.type = 'X';
  const struct {
    int sequence;
    const char *account;
    int groupKind;
  } cases[] = {{31, "DEMO01.DEMO.MY", kOlvBasket}, {32, "DEMO01.DEMO.PX", kOlvLizt}};
  dov::ScopedTraceLines trace;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.account);
    header.number = 100 + c.sequence;
    m_doc->Appliers().ParseDovFix("<DOVFIX 35=\"D\" 54=\"1\" 55=\"IBM\" 40=\"2\" 44=\"150\" 59=\"0\" 38=\"100\" "
                                  "116=\"DEMO\" 60=\"" +
                                      std::to_string(20000000 + m_date) + "-11:00:00\" 11=\"" + letters + "-QX-" +
                                      std::to_string(c.sequence) + "\" 115=\"" + c.account + "\" 11000=\"S-DEMO\"/>",
                                  header, 0);
    DotOrder *order = Order(c.sequence);
    ASSERT_NE(order, nullptr);
    olvItem *row = order->GetBlotterItem();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetParent(), nullptr);
    EXPECT_EQ(row->GetParent()->GetKind(), c.groupKind);
  }
  EXPECT_FALSE(trace.Has("filed under its group late"));
}

// The router's copy of an order sent to the parent-order queue comes on the
// station's queue, and only its acknowledgement names "MASTER": the order's
// row, made from the copy, becomes a parent-order row under its list's row.
// A router that sends the copy under the destination's queue makes it a
// parent order from the copy on: its row is a parent-order row from the
// start.
TEST_F(BlotterRowsDayTest, AnOrderAcknowledgedToTheParentQueueGetsAParentRow) {
  ASSERT_TRUE(Replay(QEL_BLOTTER_DAY_DIR "/day.txt", 42, 20));
  const std::string letters = dov::EncodeDateLetters(2000 + m_date / 10000, m_date / 100 % 100, m_date % 100);
  const struct Form {
    int sequence;
    const char *copyQueue; // of the copy's header
    int kindAfterCopy;     // of the order's row
  } forms[] = {{33, "ORDERS", kOlvStandAloneOrder}, {34, "MASTER", kOlvMasterOrder}};
  dov::RouterMessageHeader header;
  header.year = m_date / 10000;
  header.month = m_date / 100 % 100;
  header.day = m_date % 100;
  header.hour = 11;
  header.type = 'X';
  dov::ScopedTraceLines trace;
  for (const Form &form : forms) {
    SCOPED_TRACE(form.copyQueue);
    const std::string fields = "54=\"1\" 55=\"IBM\" 40=\"2\" 44=\"150\" 59=\"0\" 38=\"100\" 116=\"DEMO\" 60=\"" +
                               std::to_string(20000000 + m_date) + "-11:00:00\" 11=\"" + letters + "-QX-" +
                               std::to_string(form.sequence) + "\" 115=\"DEMO01.DEMO.PX\" 11000=\"S-DEMO\"";
    struct Step {
      const char *queue;   // of the message's header
      const char *message; // the message's own fields
      int kind;            // of the order's row after it
    } const steps[] = {{form.copyQueue, "35=\"D\"", form.kindAfterCopy},
                       {"ORDERS", "35=\"8\" 150=\"0\" 39=\"0\" 143=\"MASTER\"", kOlvMasterOrder}};
    for (const Step &step : steps) {
      SCOPED_TRACE(step.message);
      header.queue_name = step.queue;
      ++header.number;
      m_doc->Appliers().ParseDovFix("<DOVFIX " + std::string(step.message) + " " + fields + "/>", header, 0);
      DotOrder *order = Order(form.sequence);
      ASSERT_NE(order, nullptr);
      olvItem *row = order->GetBlotterItem();
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->GetKind(), step.kind);
      EXPECT_EQ(Manager()->FindItemByOrder(order), row);
      ASSERT_NE(row->GetParent(), nullptr);
      EXPECT_EQ(row->GetParent()->GetKind(), kOlvLizt);
    }
  }
  EXPECT_TRUE(trace.Has("filed as a parent order"));
}

TEST_F(BlotterRowsDayTest, GroupDayFilesEveryOrderUnderItsGroup) {
  ASSERT_TRUE(Replay(QEL_BLOTTER_DAY_DIR "/day.txt", 42, 20));
  // Group rows of today's baskets and lists are named by today's date code.
  const std::string today = EncodeDateCode(20000000 + m_date);
  const std::string basketMZ = today + "-QX-DEMO_MZ";
  const std::string pair = "QX-DEMO-AAB1";
  const std::vector<RowWant> want = {
      // The basket collection makes a basket for each basket id it meets,
      // that of another station too.
      {1, kOlvBasket, basketMZ, kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      {2, kOlvBasket, basketMZ, kPlain, Is::open, kColorOpenSellOrder, "200", "", "", "Open", {}},
      {3, kOlvBasket, today + "-QX-OTHER_BQ", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      {4, kOlvLizt, today + "-QX-DEMO_PQ", kPlain, Is::open, kColorOpenOrder, "300", "", "", "Open", {}},
      // The two legs of one pair; the filled leg is done.
      {5, kOlvPair, pair, kPlain, Is::done, kColorDoneOrder, "", "100", "", "Done", {kOlvExecution}},
      {6, kOlvPair, pair, kPlain, Is::open, kColorOpenSellOrder, "100", "", "", "Open", {}},
      // The spread collection files the spread's leg under the spread's row.
      {7, kOlvSpreadOrder, "QX-DEMO-BSP1", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      // An order of a cross group makes the cross (a plain buy, not a leg)
      // and sits under the cross's row.
      {8, kOlvCrossOrder, "QX-DEMO-CCR1", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      // The ping group's order makes the day's ping order and sits under its
      // row, as the spray group's order makes the day's spray order.
      {9, kOlvPing, "Ping", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      {10, kOlvSpray, "Spray", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      // An order naming an order list (tag 66), not yet acknowledged: under
      // the list's row.
      {20, kOlvOrderList, today + "-QX-OL1", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Pending", {}},
      // A child met before its parent: under a parent row made by name.
      {11, kOlvMasterOrder, "P1", kOlvSlaveOrder, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      // An unknown group letter: at the top.
      {12, kOlvRoot, "", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {}},
      // Filled 100, all busted: open again, a fill and a bust row.
      {13, kOlvRoot, "", kPlain, Is::open, kColorOpenOrder, "100", "", "", "Open", {kOlvExecution, kOlvBust}},
  };
  CheckRows(
      *Manager(), [this](int sequence) { return Order(sequence); }, want);
  // The group rows are the real kinds over the collections' objects, with
  // the figures of their lines: both sides of a basket count their shares.
  olvItem *basketRow = Order(1)->GetBlotterItem()->GetParent();
  olvItem *listRow = Order(4)->GetBlotterItem()->GetParent();
  olvItem *pairRow = Order(5)->GetBlotterItem()->GetParent();
  olvItem *orderListRow = Order(20)->GetBlotterItem()->GetParent();
  ASSERT_NE(dynamic_cast<olvBasket *>(basketRow), nullptr);
  ASSERT_NE(dynamic_cast<olvLizt *>(listRow), nullptr);
  ASSERT_NE(dynamic_cast<olvPair *>(pairRow), nullptr);
  ASSERT_NE(dynamic_cast<olvOrderList *>(orderListRow), nullptr);
  EXPECT_EQ(Manager()->FindGroupItemForOrder(kOlvBasket, *Order(2)), basketRow);
  EXPECT_NE(Order(3)->GetBlotterItem()->GetParent(), basketRow);
  const struct {
    olvItem *row;
    int column;
    const char *text;
  } cells[] = {
      {basketRow, olvColumn::kSide, "BUY"},      {basketRow, olvColumn::kLvsQuan, "300"},
      {basketRow, olvColumn::kQuan, "300"},      {basketRow, olvColumn::kSymbol, "Basket_MZ_DEMO MZ"},
      {basketRow, olvColumn::kAcct, "DEMO01"},   {basketRow, olvColumn::kStatus, "Open"},
      {listRow, olvColumn::kLvsQuan, "300"},     {listRow, olvColumn::kAcct, "DEMO01"},
      {listRow, olvColumn::kStatus, "Open"},     {pairRow, olvColumn::kSide, "PAIR"},
      {pairRow, olvColumn::kSymbol, "IBM/MSFT"}, {pairRow, olvColumn::kLvsQuan, "0-100"},
      {pairRow, olvColumn::kExQuan, "100-0"},    {pairRow, olvColumn::kStatus, "Open"},
  };
  for (const auto &c : cells)
    EXPECT_EQ(c.row->GetText(c.column), c.text) << c.row->GetText(olvColumn::kOrderName) << " column " << c.column;
  // Descriptions: an open order by its own figures, a finished one in the
  // execution form with what was done.
  const struct {
    int sequence;
    const char *description;
  } descriptions[] = {
      {1, "[-]  BUY 100 IBM @ 150 for DEMO01 MZ"}, {5, "[-]  BOT 100 IBM @ 150 for DEMO01 AAB1"},
      {13, "[-]  BUY 100 F @ 12.1 for DEMO01"},    {17, "[-]  BOT 0 F @ 0 for DEMO01"},
      {19, "[-]  BUY 200 F @ 12 for DEMO01"},
  };
  for (const auto &d : descriptions)
    EXPECT_EQ(Order(d.sequence)->GetBlotterItem()->GetDescription(), d.description) << d.sequence;
  // Nothing was laid out during start-up; the first tick after it laid out
  // the top-level rows (the group rows and the orders at the top; every row
  // is collapsed but the cross's, as desk group rows start open) on the open
  // tab, each on its own line.
  EXPECT_LE(m_rowsInStartUp, 1);
  std::set<olvItem *> shown;
  for (int32_t line = 1; line < Manager()->GetRowCount(); ++line) {
    olvItem *row = Manager()->GetRowItem(line);
    ASSERT_NE(row, nullptr) << line;
    EXPECT_EQ(row->GetDisplayLine(), line);
    if (row == Order(8)->GetBlotterItem())
      EXPECT_EQ(row->GetParent()->GetKind(), kOlvCrossOrder) << line;
    else if (row == Order(10)->GetBlotterItem())
      EXPECT_EQ(row->GetParent()->GetKind(), kOlvSpray) << line;
    else if (row == Order(9)->GetBlotterItem())
      EXPECT_EQ(row->GetParent()->GetKind(), kOlvPing) << line;
    else
      EXPECT_EQ(row->GetParent(), &Manager()->GetRoot()) << line;
    shown.insert(row);
  }
  // Orders 12, 13, 17, 18, 19 at the top; the two baskets, the list,
  // order-list, pair, spread, cross, spray and ping rows, the cross's order
  // 8, the spray's order 10 and the ping's order 9 under their rows (desk
  // group rows start open) and the two parent rows.
  EXPECT_EQ(shown.size(), 19u);
  EXPECT_EQ(Manager()->GetRowCount(), 20);
  EXPECT_EQ(shown.count(Order(7)->GetBlotterItem()->GetParent()), 1u) << "the spread row";
  for (int sequence : {8, 9, 10, 12, 13, 17, 18, 19})
    EXPECT_EQ(shown.count(Order(sequence)->GetBlotterItem()), 1u) << sequence;
  // A parent order of the parent queue with two children, the first met
  // before its parent: both children sit under the parent's one row.
  olvItem *parentRow = Order(14)->GetBlotterItem();
  ASSERT_NE(parentRow, nullptr);
  EXPECT_EQ(parentRow->GetKind(), kOlvMasterOrder);
  EXPECT_EQ(parentRow->GetParent(), &Manager()->GetRoot());
  for (int sequence : {15, 16}) {
    olvItem *child = Order(sequence)->GetBlotterItem();
    ASSERT_NE(child, nullptr) << sequence;
    EXPECT_EQ(child->GetKind(), kOlvSlaveOrder) << sequence;
    EXPECT_EQ(child->GetParent(), parentRow) << sequence;
  }
  EXPECT_EQ(parentRow->GetChildCount(), 2);
  // Both legs share one pair row.
  EXPECT_EQ(Order(5)->GetBlotterItem()->GetParent(), Order(6)->GetBlotterItem()->GetParent());
  EXPECT_EQ(Order(5)->GetBlotterItem()->GetParent()->GetChildCount(), 2);
}

} // namespace blotter_rows
