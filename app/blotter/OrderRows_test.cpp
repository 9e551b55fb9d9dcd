#include "app/blotter/OrderRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/cells/ExecutionCells.h"
#include "app/blotter/cells/OrderRowCells.h"
#include "app/blotter/olvBasicItems.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/FakeOrderRowHost.h"
#include "app/blotter/testing/PooledOrderRows.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/testing/FakeAllocation.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class OrderRowsTest : public ::testing::Test {
protected:
  olvItemManager &Manager(BlotterSettings settings = {}) {
    m_manager = std::make_unique<olvItemManager>(&m_document, &m_view, m_factory, std::move(settings));
    return *m_manager;
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  FakeBlotterDocument m_document;
  FakeBlotterView m_view;
  FakeOrderRowHost m_host;
  olvOrderRowFactory m_factory{OrderCellContext{}, &m_host};
  // An order's allocation, which outlives the orders that point at it.
  FakeAllocation m_allocation{"ALX"};
  TestOrders m_orders;
  std::unique_ptr<olvItemManager> m_manager;
};

TEST_F(OrderRowsTest, StandAloneRowFollowsItsOrder) {
  olvItemManager &manager = Manager();
  DotOrderImpl &order = m_orders.Make({.quantity = 300});
  olvItem *row = manager.AddOrder(order);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetKind(), kOlvStandAloneOrder);
  EXPECT_EQ(row->GetImage(), 0);
  EXPECT_EQ(row->GetText(olvColumn::kStatus), "Pending");
  EXPECT_EQ(row->GetBackColor(), 0xC0C0C0u);
  EXPECT_EQ(row->GetText(olvColumn::kQuan), "300");
  EXPECT_EQ(row->GetInt(olvColumn::kQuan), 300);

  order.GetOrderData()->answeredByRouter = true;
  row->Refresh();
  EXPECT_EQ(row->GetText(olvColumn::kStatus), "Open");
  EXPECT_EQ(row->GetBackColor(), manager.GetColor(kColorBackground));

  order.SetExecutedQuantity(100);
  row->Refresh();
  EXPECT_EQ(row->GetText(olvColumn::kStatus), "Partial");

  order.SetExecutedQuantity(300);
  row->Refresh();
  EXPECT_TRUE(row->IsDone());
  EXPECT_EQ(row->GetText(olvColumn::kStatus), "Done");
}

TEST_F(OrderRowsTest, ExecutionAndBustRowsUnderTheOrder) {
  olvItemManager &manager = Manager();
  DotOrderImpl &order = m_orders.Make({.quantity = 300, .executed = 100});
  TestOrders::AddFill(order, 100);
  TestOrders::AddFill(order, 50, kFillNextDay);
  TestOrders::AddFill(order, 100, kFillBusted);
  olvItem *row = manager.AddOrder(order);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetChildCount(), 2);
  olvItem *execution = nullptr;
  olvItem *bust = nullptr;
  for (int i = 0; i < 2; ++i)
    (row->GetChild(i)->GetKind() == kOlvExecution ? execution : bust) = row->GetChild(i);
  ASSERT_NE(execution, nullptr);
  ASSERT_NE(bust, nullptr);
  const std::string name = order.GetOrderKey();
  EXPECT_EQ(execution->GetText(olvColumn::kOrderName), name + ".1");
  EXPECT_EQ(bust->GetText(olvColumn::kOrderName), name + ".3");
  EXPECT_EQ(execution->GetText(olvColumn::kExQuan), "100");
  EXPECT_EQ(bust->GetText(olvColumn::kExQuan), "-100");
  EXPECT_EQ(execution->GetInt(olvColumn::kExQuan), 100);
  EXPECT_EQ(execution->GetImage(), 14);
  EXPECT_EQ(bust->GetImage(), 15);
  EXPECT_EQ(execution->GetContextMenu(), 0);
  EXPECT_EQ(execution->GetOrderLink(), row->GetOrderLink());
  // The order is open; its execution is done and its bust neither.
  EXPECT_TRUE(row->IsOpen());
  EXPECT_FALSE(execution->IsOpen());
  EXPECT_TRUE(execution->IsDone());
  EXPECT_FALSE(bust->IsOpen());
  EXPECT_FALSE(bust->IsDone());
  EXPECT_EQ(execution->GetTab(), row->GetTab());
  EXPECT_EQ(bust->GetTab(), row->GetTab());
  EXPECT_EQ(execution->GetTextColor(), manager.GetColor(kColorDoneOrder));
  order.GetOrderData()->allocationId = "AL1";
  EXPECT_EQ(execution->GetTextColor(), manager.GetColor(kColorAllocatedOrder));
  EXPECT_EQ(bust->GetTextColor(), manager.GetColor(kColorDoneOrder));

  // A refresh without new executions adds nothing.
  row->Refresh();
  EXPECT_EQ(row->GetChildCount(), 2);
}

// An execution row keeps its fill's time from when it was made: fills that
// arrive one by one (times equal, earlier and later, prices equal, a bust
// among them) are inserted where they sort, each row's time is what its
// fill reads, and the rows stand as a full sort of them stands, under each
// sort of the blotter.
TEST_F(OrderRowsTest, ExecutionRowsKeepTheirFillTimesAndSortAsTheFillsRead) {
  struct Fill {
    int32_t time;
    double price;
    uint8_t flags;
  };
  const Fill fills[] = {
      {93001, 10, 0}, {93001, 10, 0}, {93000, 10, 0},           {93002, 10.5, 0},
      {93001, 10, 0}, {93000, 9, 0},  {93001, 10, kFillBusted}, {93002, 10.5, 0},
  };
  struct Case {
    int column;
    bool descending;
  };
  const Case cases[] = {
      {olvColumn::kTime, false}, {olvColumn::kTime, true}, {olvColumn::kPrice, false}, {olvColumn::kExQuan, false}};
  for (const Case &c : cases) {
    olvItemManager &manager = Manager();
    manager.SetSortColumn(olvColumn::kTree);
    manager.SetSortColumn(c.column);
    if (c.descending)
      manager.SetSortColumn(c.column);
    DotOrderImpl &order = m_orders.Make({.quantity = 1000});
    olvItem *row = manager.AddOrder(order);
    ASSERT_NE(row, nullptr);
    for (const Fill &f : fills) {
      auto fill = std::make_unique<OrderFill>();
      fill->time = f.time;
      fill->quantity = 100;
      fill->price = f.price;
      fill->flags = f.flags;
      fill->reportNumber2 = order.GetFillCount() + 1;
      order.AddFill(std::move(fill));
      order.SetExecutedQuantity(order.GetExecutedQuantity() + 100);
      row->Refresh();
    }
    ASSERT_EQ(row->GetChildCount(), 8) << c.column;
    std::vector<olvItem *> inserted;
    for (int i = 0; i < row->GetChildCount(); ++i) {
      olvItem *child = row->GetChild(i);
      inserted.push_back(child);
      if (child->GetKind() == kOlvExecution)
        EXPECT_EQ(child->GetTime(olvColumn::kTime),
                  ExecutionRowTime(*child->GetOrderLink(), static_cast<olvExecution *>(child)->GetIndex()));
    }
    std::vector<olvItem *> sorted = inserted;
    manager.SortRows(sorted);
    EXPECT_EQ(inserted, sorted) << c.column;
    if (c.column == olvColumn::kTime && !c.descending) {
      // Equal times keep the fills' order.
      std::vector<int32_t> indexes;
      for (olvItem *child : inserted)
        indexes.push_back(static_cast<olvExecution *>(child)->GetIndex());
      EXPECT_EQ(indexes, (std::vector<int32_t>{2, 5, 0, 1, 4, 6, 3, 7}));
    }
  }
}

// Fill rows of one order part on their names' numbers as the names' texts
// do, whatever the numbers' lengths: one digit against two, a number against
// the longer ones it starts, nines against the next power of ten, the
// largest index, and the first fill against the rest.
TEST_F(OrderRowsTest, FillRowNamesCompareAsTheirTexts) {
  olvItemManager &manager = Manager();
  DotOrderImpl &order = m_orders.Make({.quantity = 300});
  olvItem *row = manager.AddOrder(order);
  ASSERT_NE(row, nullptr);
  const int32_t kIndexes[] = {0, 1, 8, 9, 10, 11, 18, 19, 98, 99, 100, 108, 998, 999, 1009, 99999, 100000, 2147483646};
  std::vector<std::unique_ptr<olvItem>> rows;
  for (int32_t index : kIndexes) {
    rows.push_back(m_factory.MakeExecution(manager, *row, kOlvExecution, index));
    rows.push_back(m_factory.MakeExecution(manager, *row, kOlvBust, index));
  }
  const auto sign = [](int n) { return n < 0 ? -1 : (n > 0 ? 1 : 0); };
  for (const auto &a : rows)
    for (const auto &b : rows) {
      const std::string textA = a->GetText(olvColumn::kOrderName);
      const std::string textB = b->GetText(olvColumn::kOrderName);
      ASSERT_EQ(sign(a->Compare(*b, olvColumn::kOrderName)), sign(olvCompareNoCase(textA, textB)))
          << textA << " against " << textB;
      ASSERT_EQ(a->Compare(*b, olvColumn::kOrderName), a->olvItem::Compare(*b, olvColumn::kOrderName))
          << textA << " against " << textB;
    }
}

// Fill rows compared where they read alike: every pair of rows among the
// executions and busts of two orders (eleven fills each, so that the
// names' numbers run past one digit: ".10" before ".2"; times, quantities,
// prices and fill numbers alike and apart), two rows of one fill (they tie
// on every cell), a row of the same fill made under another cell context
// (other destination names) and the order rows themselves, on every column
// and the three text cells past the view's columns: the comparison is the
// base's. And the rows filed under each order row stand as a stable sort
// by the base comparison and creation order puts them, under six header
// clicks.
TEST_F(OrderRowsTest, FillRowsCompareAsTheirCellsDo) {
  // Two orders of eleven fills each, filed in the manager made now under
  // the header clicks given.
  const auto fileTwoOrders = [this](std::initializer_list<int> clicks) {
    olvItemManager &manager = Manager();
    for (int column : clicks)
      manager.SetSortColumn(column);
    std::vector<olvItem *> orderRows;
    for (int o = 0; o < 2; ++o) {
      DotOrderImpl &order = m_orders.Make({.sequence = 7 + o, .quantity = 5000});
      order.SetRoute("ARCA");
      olvItem *row = manager.AddOrder(order);
      EXPECT_NE(row, nullptr);
      if (!row)
        break;
      orderRows.push_back(row);
      for (int i = 0; i < 11; ++i) {
        auto fill = std::make_unique<OrderFill>();
        fill->time = 93000 + (i % 3) * (o + 1);
        fill->quantity = 100 + 50 * (i % 2);
        fill->price = i % 4 == 0 ? 10.25 : 10;
        fill->flags = i % 5 == 3 ? kFillBusted : 0;
        fill->reportNumber2 = i % 3 == 0 ? 1 : order.GetFillCount() + 1;
        order.AddFill(std::move(fill));
        order.SetExecutedQuantity(order.GetExecutedQuantity() + 100);
        row->Refresh();
      }
    }
    return orderRows;
  };
  {
    const std::vector<olvItem *> orderRows = fileTwoOrders({});
    ASSERT_EQ(orderRows.size(), 2u);
    olvItemManager &manager = *m_manager;
    std::vector<olvItem *> rows = orderRows;
    for (olvItem *row : orderRows)
      for (int i = 0; i < row->GetChildCount(); ++i)
        rows.push_back(row->GetChild(i));
    ASSERT_EQ(rows.size(), 24u);
    OrderCellContext named;
    named.destinationNames["ARCA"] = "Archipelago";
    olvOrderRowFactory other{named, &m_host};
    olvItem &first = *orderRows[0];
    std::vector<std::unique_ptr<olvItem>> loose;
    loose.push_back(m_factory.MakeExecution(manager, first, kOlvExecution, 0));
    loose.push_back(m_factory.MakeExecution(manager, first, kOlvExecution, 0));
    loose.push_back(m_factory.MakeExecution(manager, first, kOlvBust, 3));
    loose.push_back(other.MakeExecution(manager, first, kOlvExecution, 0));
    for (const auto &row : loose)
      rows.push_back(row.get());
    std::vector<int> columns;
    for (int column = 0; column < olvColumn::kViewColumnCount; ++column)
      columns.push_back(column);
    columns.insert(columns.end(), {olvColumn::kSide, olvColumn::kEnteringStation, olvColumn::kStation});
    for (olvItem *a : rows)
      for (olvItem *b : rows)
        for (int column : columns)
          ASSERT_EQ(a->Compare(*b, column), a->olvItem::Compare(*b, column))
              << a->GetText(olvColumn::kOrderName) << " against " << b->GetText(olvColumn::kOrderName) << " on "
              << column;
    // A fill row answers the walk of the keys itself, as the base walks its
    // Compare: the registry's default keys, a time turned, the name first,
    // keys the rows tie on before the one that parts them (the fill's own
    // numbers, its price), columns that compare nothing, a key twice, and
    // no key.
    const std::vector<std::vector<olvSortKey>> keyLists = {
        {{5, true}, {3, true}, {4, true}, {1, true}, {8, true}, {7, true}, {6, true}, {9, true}, {10, true}},
        {{olvColumn::kTime, false}, {olvColumn::kOrderName, true}},
        {{olvColumn::kOrderName, false}, {olvColumn::kTime, true}},
        {{olvColumn::kSymbol, true}, {olvColumn::kQuan, true}, {olvColumn::kExQuan, false}, {olvColumn::kTime, true}},
        {{olvColumn::kAcct, true}, {olvColumn::kLvsQuan, true}, {olvColumn::kWorkingQuan, false}},
        {{olvColumn::kExPrice, true}, {olvColumn::kPrice, false}, {olvColumn::kDest, true}},
        {{olvColumn::kTree, true}, {olvColumn::kDateKey, true}, {olvColumn::kFirstExtraField, true}, {2, false}},
        {{olvColumn::kSide, true}, {olvColumn::kStation, false}, {olvColumn::kSeq, true}, {olvColumn::kSeq, false}},
        {},
    };
    for (const auto &keys : keyLists)
      for (olvItem *a : rows)
        for (olvItem *b : rows)
          ASSERT_EQ(a->CompareOnKeys(*b, keys), a->olvItem::CompareOnKeys(*b, keys))
              << a->GetText(olvColumn::kOrderName) << " against " << b->GetText(olvColumn::kOrderName) << " on "
              << keys.size() << " keys from " << (keys.empty() ? 0 : keys[0].column);
    // The cells that part them: the names, the Dest cell under two contexts.
    EXPECT_EQ(loose[0]->Compare(*loose[1], olvColumn::kOrderName), 0);
    EXPECT_LT(loose[0]->Compare(*loose[2], olvColumn::kOrderName), 0);
    EXPECT_NE(loose[3]->Compare(*loose[0], olvColumn::kDest), 0);
  }
  const std::initializer_list<int> kClicks[] = {
      {},
      {olvColumn::kOrderName},
      {olvColumn::kExQuan},
      {olvColumn::kExQuan, olvColumn::kExQuan},
      {olvColumn::kExPrice, olvColumn::kLvsQuan},
      {olvColumn::kTime, olvColumn::kTime},
  };
  for (const auto &clicks : kClicks) {
    const std::vector<olvItem *> orderRows = fileTwoOrders(clicks);
    olvItemManager &manager = *m_manager;
    const auto &keys = manager.GetSortColumns();
    const auto before = [&](olvItem *a, olvItem *b) {
      for (size_t k = 0; k + 1 < static_cast<size_t>(olvItemManager::kSortKeyCount); ++k) {
        const auto at = keys.begin() + static_cast<std::ptrdiff_t>(k);
        if (std::find(keys.begin(), at, keys[k]) != at)
          continue;
        if (const int result = a->olvItem::Compare(*b, keys[k]); result != 0)
          return manager.GetSortAscending()[k] ? result < 0 : result > 0;
      }
      return a->GetSerial() < b->GetSerial();
    };
    for (olvItem *row : orderRows) {
      std::vector<olvItem *> filed;
      for (int i = 0; i < row->GetChildCount(); ++i)
        filed.push_back(row->GetChild(i));
      ASSERT_EQ(filed.size(), 11u);
      std::vector<olvItem *> sorted = filed;
      std::sort(sorted.begin(), sorted.end(), before);
      EXPECT_EQ(filed, sorted) << clicks.size();
    }
  }
}

// A mixed day of fills, run in two registries of the same orders: in one
// the order rows give every fill row its tab again on each refresh (as
// they did when each new fill row made them forget the tab the rows were
// last given), in the other a new fill row takes its order row's tab as it
// is filed. Acks, partial fills, fills that tie on every cell, busts,
// next-day fills and corrected prices (no row), cancels, replaces, user
// moves and a tab switch: after every update every row of the two reads
// alike (kind, each cell, state, tab, account mark, place), and so does it
// after a re-sort by every column a fill row shows.
TEST_F(OrderRowsTest, FillRowsTakeTheirOrderRowsTabAsTheyAreFiled) {
  BlotterSettings settings;
  settings.autoMoveToDone = true;
  settings.autoMoveToCancel = true;
  FakeBlotterView oldView;
  // The orders outlive the registry that files them.
  TestOrders oldOrders;
  olvItemManager &manager = Manager(settings);
  olvItemManager old(&m_document, &oldView, m_factory, settings);
  constexpr int kOrders = 5;
  std::vector<DotOrderImpl *> newSide;
  std::vector<DotOrderImpl *> oldSide;
  const char *sides[] = {"BUY", "SL", "sshrt", "BUY MINUS", "SL PLUS"};
  for (int i = 0; i < kOrders; ++i) {
    const TestOrderSpec spec{.sequence = 10 + i, .side = sides[i], .quantity = 600, .symbol = i % 2 ? "ABC" : "XYZ"};
    newSide.push_back(&m_orders.Make(spec));
    oldSide.push_back(&oldOrders.Make(spec));
  }
  enum Step { kAck, kFill, kTieFill, kBust, kNextDay, kCorrected, kCancel, kReplace, kMoveToOpen, kMoveToDone };
  struct Update {
    int order;
    Step step;
  };
  const Update day[] = {
      {0, kAck},        {1, kAck},       {2, kAck},        {3, kAck},     {4, kAck},        {0, kFill},
      {0, kTieFill},    {1, kFill},      {0, kTieFill},    {2, kNextDay}, {2, kFill},       {1, kBust},
      {3, kFill},       {3, kCorrected}, {0, kFill},       {0, kFill},    {0, kFill},       {4, kCancel},
      {1, kReplace},    {1, kFill},      {2, kMoveToDone}, {2, kFill},    {0, kMoveToOpen}, {0, kBust},
      {3, kFill},       {3, kFill},      {3, kFill},       {3, kFill},    {3, kFill},       {3, kTieFill},
      {2, kMoveToOpen}, {2, kBust},      {4, kFill},       {1, kFill},    {1, kFill},       {1, kFill},
  };
  const auto apply = [](DotOrderImpl &order, Step step, int at) {
    const auto addFill = [&order, at](int quantity, uint8_t flags, double corrected) {
      auto fill = std::make_unique<OrderFill>();
      fill->time = 93000 + at % 3;
      fill->quantity = quantity;
      fill->price = 10 + (at % 2) * 0.25;
      fill->flags = flags;
      fill->correctedPrice = corrected;
      fill->reportNumber2 = order.GetFillCount() + 1;
      order.AddFill(std::move(fill));
    };
    switch (step) {
    case kAck:
      order.GetOrderData()->answeredByRouter = true;
      break;
    case kFill:
    case kTieFill:
      if (step == kTieFill && order.GetFillCount() > 0) {
        // Alike in every cell to the fill before it.
        auto fill = std::make_unique<OrderFill>(*order.GetFill(order.GetFillCount() - 1));
        fill->reportNumber2 = order.GetFillCount() + 1;
        order.AddFill(std::move(fill));
      } else {
        addFill(100, 0, 0);
      }
      order.SetExecutedQuantity(order.GetExecutedQuantity() + 100);
      break;
    case kBust:
      addFill(100, kFillBusted, 0);
      order.SetExecutedQuantity(order.GetExecutedQuantity() - 100);
      break;
    case kNextDay:
      addFill(50, kFillNextDay, 0);
      break;
    case kCorrected:
      addFill(100, 0, 10.5);
      break;
    case kCancel:
      order.SetCancelledQuantity(order.GetQuantity() - order.GetExecutedQuantity());
      break;
    case kReplace:
      order.SetQuantity(400);
      order.SetPriceText("10.25");
      break;
    case kMoveToOpen:
    case kMoveToDone:
      break;
    }
  };
  std::function<void(olvItem &, olvItem &, const std::string &)> same = [&](olvItem &a, olvItem &b,
                                                                            const std::string &when) {
    ASSERT_EQ(a.GetKind(), b.GetKind()) << when;
    for (int column = olvColumn::kFirstHidden; column < olvColumn::kViewColumnCount; ++column)
      EXPECT_EQ(a.GetText(column), b.GetText(column)) << when << " column " << column;
    EXPECT_EQ(a.GetTime(olvColumn::kTime), b.GetTime(olvColumn::kTime)) << when;
    EXPECT_EQ(a.GetState(), b.GetState()) << when << " " << a.GetText(olvColumn::kOrderName);
    EXPECT_EQ(a.GetTab(), b.GetTab()) << when << " " << a.GetText(olvColumn::kOrderName);
    EXPECT_EQ(a.IsForeign(), b.IsForeign()) << when;
    EXPECT_EQ(a.IsFilteredOut(), b.IsFilteredOut()) << when;
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount()) << when << " " << a.GetText(olvColumn::kOrderName);
    for (int i = 0; i < a.GetChildCount(); ++i) {
      // Every fill row holds its order row's tab.
      if (a.GetChild(i)->FollowsParent())
        EXPECT_EQ(a.GetChild(i)->GetTab(), a.GetTab()) << when << " child " << i;
      same(*a.GetChild(i), *b.GetChild(i), when + " child " + std::to_string(i));
    }
  };
  int at = 0;
  for (const Update &u : day) {
    const std::string when = "update " + std::to_string(at);
    apply(*newSide[u.order], u.step, at);
    apply(*oldSide[u.order], u.step, at);
    for (auto [registry, order] : {std::pair{&manager, newSide[u.order]}, std::pair{&old, oldSide[u.order]}}) {
      olvItem *row = registry->FindItemByOrder(order);
      if (!row) {
        ASSERT_NE(registry->AddOrder(*order), nullptr) << when;
        continue;
      }
      if (u.step == kMoveToOpen)
        row->SetMovedToOpen(true);
      if (u.step == kMoveToDone)
        row->SetMovedToDone(true);
      // The old way: the tab the fill rows were last given is forgotten.
      if (registry == &old)
        row->ForgetChildrenTab();
      row->Refresh();
      registry->RefilterItem(row);
      registry->RecheckAccountFilter(row);
    }
    if (at == 20) {
      manager.SetViewFilter(kTabDone);
      old.SetViewFilter(kTabDone);
    }
    same(manager.GetRoot(), old.GetRoot(), when);
    ++at;
  }
  for (int column : {olvColumn::kTime, olvColumn::kOrderName, olvColumn::kInstr, olvColumn::kQuan, olvColumn::kExQuan,
                     olvColumn::kExPrice, olvColumn::kPrice, olvColumn::kLvsQuan, olvColumn::kWorkingQuan,
                     olvColumn::kAcct, olvColumn::kSymbol, olvColumn::kTime}) {
    std::function<void(olvItem &)> sortAll = [&sortAll](olvItem &parent) {
      parent.SortChildren();
      for (int i = 0; i < parent.GetChildCount(); ++i)
        sortAll(*parent.GetChild(i));
    };
    for (olvItemManager *registry : {&manager, &old}) {
      registry->SetSortColumn(column);
      registry->Sort();
      sortAll(registry->GetRoot());
      registry->LayOutAll();
    }
    same(manager.GetRoot(), old.GetRoot(), "sorted on " + std::to_string(column));
  }
}

// A fill's new row takes its order row's kept account verdict only while
// the order's account cell reads the account that verdict was given for; an
// order's one allocation entry is its account cell; the lists' answer for
// every account ("ALL") and its withdrawal reach the rows at once.
TEST_F(OrderRowsTest, AccountVerdictsFollowTheAccountCellAndTheLists) {
  m_document.allAccountsMine = false;
  m_document.customers = {"A100"};
  m_document.steadyLists = true;
  olvItemManager &manager = Manager();
  DotOrderImpl &order = m_orders.Make({.quantity = 300});
  olvItem *row = manager.AddOrder(order);
  ASSERT_FALSE(row->IsForeign());

  // The account moves before the order row is asked again: the fill's row
  // is not given the order row's verdict for the old account.
  order.SetAccount("B200");
  TestOrders::AddFill(order, 60);
  row->Refresh();
  ASSERT_EQ(row->GetChildCount(), 1);
  olvItem *fill = row->GetChild(0);
  EXPECT_EQ(fill->GetText(olvColumn::kAcct), "B200");
  EXPECT_TRUE(fill->IsForeign());
  manager.RecheckAccountFilter(row);
  EXPECT_TRUE(row->IsForeign());
  // The account the same: the next fill's row takes the order row's answer.
  const int asked = m_document.customerQuestions;
  TestOrders::AddFill(order, 40, kFillBusted);
  row->Refresh();
  ASSERT_EQ(row->GetChildCount(), 2);
  EXPECT_TRUE(row->GetChild(0)->IsForeign() && row->GetChild(1)->IsForeign());
  EXPECT_EQ(m_document.customerQuestions, asked);

  // One allocation entry: its account is the cell, and the verdict its.
  order.SetAllocation(&m_allocation);
  order.AddAllocationEntry("A100", 100, 1050.0, nullptr, "", "", "");
  ASSERT_EQ(row->GetText(olvColumn::kAcct), "A100");
  manager.RecheckAccountFilter(row);
  EXPECT_FALSE(row->IsForeign());
  manager.RecheckAccountFilter(fill);
  EXPECT_FALSE(fill->IsForeign());

  // Two entries: the order's own account again. Every account the
  // trader's, then not.
  order.AddAllocationEntry("C301", 1, 1.0, nullptr, "", "", "");
  order.SetAccount("C300");
  m_document.allAccountsMine = true;
  ++m_document.listsVersion;
  manager.RecheckAccountFilter(row);
  manager.RecheckAccountFilter(fill);
  EXPECT_FALSE(row->IsForeign());
  EXPECT_FALSE(fill->IsForeign());
  m_document.allAccountsMine = false;
  ++m_document.listsVersion;
  manager.RecheckAccountFilter(row);
  manager.RecheckAccountFilter(fill);
  EXPECT_TRUE(row->IsForeign());
  EXPECT_TRUE(fill->IsForeign());
}

// Whether a row's account cell reads an account is answered in place of
// making the cell's text: for every kind of cell (the order rows' account
// cell, the plain rows' account field, a kind's own text) and every kind of
// order account, the answer is the one the cell's text gives, on the order
// row and on its fill's row.
TEST_F(OrderRowsTest, AnAccountCellReadsAnAccountAsItsTextDoes) {
  struct Order {
    const char *name;
    const char *account;
    std::vector<const char *> entries; // allocation entries' accounts
  } const kOrders[] = {
      {"an account", "A100", {}},
      {"in small letters", "a100", {}},
      {"none", "", {}},
      {"one allocation entry", "A100", {"C300"}},
      {"one allocation entry without an account", "A100", {""}},
      {"two allocation entries", "A100", {"C300", "C301"}},
      {"one entry, no account of its own", "", {"C300"}},
  };
  const char *const kAsked[] = {"A100", "a100", "", "A10", "A1000", "C300", "C301", "B100"};
  olvBasicItemFactory plain;
  FakeItemFactory own;
  const std::pair<const char *, olvItemFactory *> kFactories[] = {
      {"order rows", &m_factory}, {"plain rows", &plain}, {"rows of their own text", &own}};
  for (const auto &[kind, factory] : kFactories) {
    for (const Order &o : kOrders) {
      SCOPED_TRACE(std::string(kind) + ", " + o.name);
      olvItemManager manager(&m_document, &m_view, *factory, BlotterSettings{});
      DotOrderImpl &order = m_orders.Make({.quantity = 300, .account = o.account});
      if (!o.entries.empty()) {
        order.SetAllocation(&m_allocation);
        for (const char *entry : o.entries)
          order.AddAllocationEntry(entry, 100, 1050.0, nullptr, "", "", "");
      }
      TestOrders::AddFill(order, 60);
      olvItem *row = manager.AddOrder(order);
      ASSERT_NE(row, nullptr);
      row->Refresh();
      std::vector<olvItem *> rows = {row};
      if (row->GetChildCount() > 0)
        rows.push_back(row->GetChild(0));
      for (olvItem *r : rows)
        for (const char *asked : kAsked)
          EXPECT_EQ(r->AccountCellIs(asked), r->GetText(olvColumn::kAcct) == asked)
              << (r == row ? "order row" : "fill row") << " asked " << asked;
    }
  }
}

// Child-order and parent-order rows show their order's account cell as a
// plain order row does, and are marked by it: for every kind of account
// (a customer's, an allocation account, one allocation entry's, a foreign
// one, every account the trader's and then not), in a pass over the rows
// and outside one, each row and its fill's row is hidden exactly when its
// account cell names none of the trader's accounts, before and after the
// lists change; the cell is compared in place as its text reads.
TEST_F(OrderRowsTest, ChildAndParentOrderRowsAreMarkedByTheirAccountCell) {
  struct Account {
    const char *name;
    const char *account;
    const char *entry; // the one allocation entry's account, if any
  } const kAccounts[] = {
      {"a customer's", "A100", nullptr},
      {"an allocation account", "E500", nullptr},
      {"a foreign one", "B200", nullptr},
      {"one entry names a customer", "B200", "A100"},
      {"one entry names a foreign one", "A100", "B200"},
  };
  enum class Kind { kChild, kParent, kParentWithoutOrder };
  const std::pair<const char *, Kind> kKinds[] = {{"child-order row", Kind::kChild},
                                                  {"parent-order row", Kind::kParent},
                                                  {"parent row, no order", Kind::kParentWithoutOrder}};
  for (const bool inPass : {false, true})
    for (const auto &[kindName, kind] : kKinds)
      for (const Account &a : kAccounts) {
        SCOPED_TRACE(std::string(kindName) + ", " + a.name + (inPass ? ", in a pass" : ""));
        FakeBlotterDocument document;
        document.allAccountsMine = false;
        document.customers = {"A100"};
        document.allocationAccounts = {"E500"};
        document.steadyLists = true;
        olvItemManager manager(&document, &m_view, m_factory, BlotterSettings{});
        DotOrderImpl &order = m_orders.Make({.quantity = 300, .account = a.account});
        if (a.entry) {
          order.SetAllocation(&m_allocation);
          order.AddAllocationEntry(a.entry, 100, 1050.0, nullptr, "", "", "");
        }
        TestOrders::AddFill(order, 60);
        std::unique_ptr<olvItem> parent = m_factory.MakeMasterOrder(
            manager, &manager.GetRoot(), kind == Kind::kParent ? &order : nullptr, "PAR1-7", "XYZ", "BUY");
        std::unique_ptr<olvItem> child;
        if (kind == Kind::kChild)
          child = m_factory.MakeSlaveOrder(manager, *parent, order);
        olvItem &row = child ? *child : *parent;
        const auto mine = [&](const std::string &account) {
          return document.allAccountsMine || document.customers.count(account) != 0 ||
                 document.allocationAccounts.count(account) != 0;
        };
        const auto check = [&](const char *when) {
          std::optional<olvItemManager::VerdictRound> round;
          if (inPass)
            round.emplace(manager);
          row.Refresh();
          manager.RecheckAccountFilter(&row);
          const std::string text = row.GetText(olvColumn::kAcct);
          EXPECT_TRUE(row.AccountCellIs(text)) << when;
          EXPECT_FALSE(row.AccountCellIs(text + "X")) << when;
          EXPECT_EQ(row.IsForeign(), !mine(text)) << when << ", the row reads " << text;
          for (int i = 0; i < row.GetChildCount(); ++i) {
            olvItem *fill = row.GetChild(i);
            EXPECT_EQ(fill->IsForeign(), !mine(fill->GetText(olvColumn::kAcct))) << when << ", fill " << i;
          }
        };
        check("made");
        document.allAccountsMine = true;
        ++document.listsVersion;
        check("every account the trader's");
        document.allAccountsMine = false;
        ++document.listsVersion;
        check("no longer every account");
        document.customers.insert("B200");
        ++document.listsVersion;
        TestOrders::AddFill(order, 40);
        check("a customer added as the order fills");
        if (kind != Kind::kParentWithoutOrder)
          EXPECT_EQ(row.GetChildCount(), 2);
      }
}

// A day of orders and fills while the trader's accounts change, through the
// order rows and through the plain kinds: after every step each order and
// execution row is hidden exactly when its account cell names none of the
// trader's accounts, as a check of every row from scratch finds, and the
// laid-out lines are those of the rows that are not hidden. Each update runs
// once as a pass of its own (as the document's rows run it, a verdict found
// in the pass standing for the rest of it) and once without: the marks, the
// lines and the lists' questions are the same after every step.
TEST_F(OrderRowsTest, AccountMarksFollowTheListsAndTheOrdersThroughADay) {
  olvBasicItemFactory plain;
  for (olvItemFactory *factory : {static_cast<olvItemFactory *>(&m_factory), static_cast<olvItemFactory *>(&plain)}) {
    std::vector<std::string> seen[2];
    for (const bool inRounds : {false, true}) {
      SCOPED_TRACE(factory == &plain ? "plain rows" : "order rows");
      SCOPED_TRACE(inRounds ? "in passes" : "no passes");
      FakeBlotterDocument document;
      document.allAccountsMine = false;
      document.customers = {"A100"};
      document.steadyLists = true;
      TestOrders made;
      olvItemManager manager(&document, &m_view, *factory, BlotterSettings{});
      const char *accounts[] = {"A100", "B200", "C300", "A100", "D400", "B200"};
      std::vector<DotOrderImpl *> orders;
      for (int i = 0; i < 6; ++i) {
        orders.push_back(&made.Make({.sequence = i + 1, .quantity = 900, .account = accounts[i]}));
        TestOrders::AddFill(*orders.back(), 10);
        manager.AddOrder(*orders.back());
        manager.FindItemByOrder(orders.back())->SetExpanded(true);
      }
      // As the fan-out tells the rows of an applied change.
      auto update = [&](DotOrderImpl &order) {
        std::optional<olvItemManager::VerdictRound> round;
        if (inRounds)
          round.emplace(manager);
        olvItem *row = manager.FindItemByOrder(&order);
        {
          olvItemManager::HeldLock lock(manager);
          row->Refresh();
        }
        manager.RefilterItem(row);
        manager.RecheckAccountFilter(row);
      };
      auto fill = [&](int which, uint8_t flags = 0) {
        TestOrders::AddFill(*orders[static_cast<size_t>(which)], 20, flags);
        update(*orders[static_cast<size_t>(which)]);
      };
      auto replace = [&](int which, const char *account) {
        orders[static_cast<size_t>(which)]->SetAccount(account);
        update(*orders[static_cast<size_t>(which)]);
      };
      // As the lists' owner tells the rows of a change for an account.
      auto listsChanged = [&](const char *account) {
        ++document.listsVersion;
        manager.RecheckAccountRows(account);
      };
      auto mine = [&](const std::string &account) {
        return document.allAccountsMine || document.customers.count(account) != 0 ||
               document.allocationAccounts.count(account) != 0;
      };
      FakeAllocation allocation{"ALX"};
      struct Step {
        const char *what;
        std::function<void()> change;
      };
      const Step steps[] = {
          {"filed", [] {}},
          {"a foreign order fills", [&] { fill(1); }},
          {"an order of a customer fills", [&] { fill(0); }},
          {"a customer added",
           [&] {
             document.customers.insert("B200");
             listsChanged("B200");
           }},
          {"the customer's other order fills and a fill is busted",
           [&] {
             fill(5);
             fill(1, kFillBusted);
           }},
          {"a replace moves an order to a foreign account", [&] { replace(0, "E500"); }},
          {"a replace moves a foreign order to a customer's account", [&] { replace(2, "B200"); }},
          {"a replace moves an order to a foreign account as it fills",
           [&] {
             orders[3]->SetAccount("F600");
             fill(3);
           }},
          {"an allocation account added",
           [&] {
             document.allocationAccounts.insert("E500");
             listsChanged("E500");
           }},
          {"the customer removed",
           [&] {
             document.customers.erase("B200");
             listsChanged("B200");
           }},
          {"every account the trader's",
           [&] {
             document.allAccountsMine = true;
             listsChanged("ALL");
           }},
          {"a foreign order fills while every account is the trader's", [&] { fill(4); }},
          {"no longer every account",
           [&] {
             document.allAccountsMine = false;
             listsChanged("ALL");
           }},
          {"the allocation account removed",
           [&] {
             document.allocationAccounts.erase("E500");
             listsChanged("E500");
           }},
          {"one allocation entry names a customer",
           [&] {
             orders[4]->SetAllocation(&allocation);
             orders[4]->AddAllocationEntry("A100", 100, 1050.0, nullptr, "", "", "");
             update(*orders[4]);
           }},
          {"the customer added again while its orders fill",
           [&] {
             document.customers.insert("B200");
             fill(5);
             listsChanged("B200");
           }},
          {"acknowledged, cancelled and changed in quantity",
           [&] {
             update(*orders[0]);
             orders[2]->SetCancelledQuantity(100);
             update(*orders[2]);
             orders[1]->SetQuantity(1200);
             update(*orders[1]);
           }},
          {"an account replaced twice and filled between",
           [&] {
             replace(1, "A100");
             fill(1);
             replace(1, "G700");
             fill(1);
           }},
          {"the lists change between two fills of an order",
           [&] {
             fill(2);
             document.customers.insert("G700");
             ++document.listsVersion;
             fill(1);
             document.customers.erase("G700");
             ++document.listsVersion;
             fill(1);
           }},
          {"the whole of an order filled",
           [&] {
             orders[5]->SetExecutedQuantity(900);
             fill(5);
           }},
      };
      for (const Step &step : steps) {
        step.change();
        m_clock.AdvanceMs(1000);
        manager.OnTimer();
        for (DotOrderImpl *order : orders) {
          olvItem *row = manager.FindItemByOrder(order);
          ASSERT_NE(row, nullptr) << step.what;
          const bool hidden = !mine(row->GetText(olvColumn::kAcct));
          EXPECT_EQ(row->IsForeign(), hidden) << step.what << ", order " << order->GetSequence();
          EXPECT_EQ(row->GetDisplayLine() >= 0, !hidden) << step.what << ", order " << order->GetSequence();
          for (int i = 0; i < row->GetChildCount(); ++i) {
            olvItem *child = row->GetChild(i);
            EXPECT_EQ(child->IsForeign(), !mine(child->GetText(olvColumn::kAcct)))
                << step.what << ", order " << order->GetSequence() << ", fill " << i;
            EXPECT_EQ(child->GetDisplayLine() >= 0, !hidden)
                << step.what << ", order " << order->GetSequence() << ", fill " << i;
          }
        }
        std::string marks = std::string(step.what) + ": " + std::to_string(document.customerQuestions);
        for (DotOrderImpl *order : orders) {
          olvItem *row = manager.FindItemByOrder(order);
          marks += " | " + std::to_string(row->IsForeign()) + std::to_string(row->GetDisplayLine());
          for (int i = 0; i < row->GetChildCount(); ++i)
            marks += " " + std::to_string(row->GetChild(i)->IsForeign()) +
                     std::to_string(row->GetChild(i)->GetDisplayLine());
        }
        seen[inRounds ? 1 : 0].push_back(marks);
      }
    }
    EXPECT_EQ(seen[0], seen[1]);
  }
}

// The rows of an account the lists changed for are found as the lists are
// asked: case-blind, and by the account cell (an order's one allocation
// entry) as well as the order's account; "ALL" finds every row, another
// account none of them.
TEST_F(OrderRowsTest, TheRowsOfAnAccountTheListsChangedForAreFoundAsTheListsAreAsked) {
  struct CaseBlindDocument : FakeBlotterDocument {
    bool IsMyCustomer(const std::string &account) override {
      return FakeBlotterDocument::IsMyCustomer(UpperCopy(account));
    }
  } document;
  document.allAccountsMine = false;
  document.steadyLists = true;
  olvItemManager manager(&document, &m_view, m_factory, BlotterSettings{});
  DotOrderImpl &lower = m_orders.Make({.sequence = 1, .account = "b200"});
  DotOrderImpl &allocated = m_orders.Make({.sequence = 2, .account = "X100"});
  allocated.SetAllocation(&m_allocation);
  allocated.AddAllocationEntry("C300", 100, 1050.0, nullptr, "", "", "");
  DotOrderImpl &other = m_orders.Make({.sequence = 3, .account = "D400"});
  for (DotOrderImpl *order : {&lower, &allocated, &other}) {
    TestOrders::AddFill(*order, 10);
    manager.AddOrder(*order);
    ASSERT_TRUE(manager.FindItemByOrder(order)->IsForeign());
  }
  struct Step {
    const char *granted; // to the customers; "ALL": every account
    const char *told;    // the account the rows hear of
    bool lower, allocated, other;
  };
  const Step steps[] = {
      {"E500", "E500", true, true, true},   {"B200", "B200", false, true, true}, {"C300", "c300", false, false, true},
      {"D400", "F600", false, false, true}, {"ALL", "ALL", false, false, false},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.told);
    if (std::string(step.granted) == "ALL")
      document.allAccountsMine = true;
    else
      document.customers.insert(step.granted);
    ++document.listsVersion;
    manager.RecheckAccountRows(step.told);
    const std::pair<DotOrderImpl *, bool> rows[] = {
        {&lower, step.lower}, {&allocated, step.allocated}, {&other, step.other}};
    for (const auto &[order, hidden] : rows) {
      olvItem *row = manager.FindItemByOrder(order);
      EXPECT_EQ(row->IsForeign(), hidden) << order->GetSequence();
      EXPECT_EQ(row->GetChild(0)->IsForeign(), hidden) << order->GetSequence() << ", its fill";
    }
  }
}

TEST_F(OrderRowsTest, DescriptionsOfOrderRows) {
  olvItemManager &manager = Manager();
  DotOrderImpl &working = m_orders.Make({.sequence = 1, .quantity = 500, .extra = "FC-3 ES-0 M-100"});
  working.SetRoute("DARK1");
  olvItem *row = manager.AddOrder(working);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetDescription(), "[-]  BUY 500 XYZ @ 10.5 ( Max:100 Algo:TWAP Agro:Patient )  for A100");
  EXPECT_EQ(row->GetSummary(), row->GetDescription());

  DotOrderImpl &done = m_orders.Make({.sequence = 2, .side = "SL", .quantity = 500, .executed = 500});
  done.SetAveragePrice(120.5);
  olvItem *doneRow = manager.AddOrder(done);
  ASSERT_NE(doneRow, nullptr);
  EXPECT_EQ(doneRow->GetDescription(), "[-]  SLD 500 XYZ @ 120.50 for A100");
}

TEST_F(OrderRowsTest, QuotesFollowThePage) {
  olvItemManager &manager = Manager();
  DotOrderImpl &order = m_orders.Make({});
  olvItem *row = manager.AddOrder(order);
  ASSERT_NE(row, nullptr);
  row->OnPageVisibilityChanged(true);
  EXPECT_EQ(m_host.advised.count({"XYZ/OlvStandAloneOrder", row->GetSerial()}), 1u);
  manager.SetCachedCell(row, olvColumn::kLastPrice, "10.5");
  row->OnPageVisibilityChanged(false);
  EXPECT_TRUE(m_host.advised.empty());
  EXPECT_FALSE(manager.HasCachedCells(row));
}

TEST_F(OrderRowsTest, ParentOrderRowFromItsParentOrder) {
  BlotterSettings settings;
  olvItemManager &manager = Manager(settings);
  DotOrderImpl &own = m_orders.Make({.quantity = 1000, .executed = 400, .cancelled = 100});
  own.GetOrderData()->answeredByRouter = true;
  MasterOrder parent("PAR1-7", "XYZ", "SL");
  parent.SetOrder(&own);
  m_host.parents["PAR1-7"] = &parent;
  olvItem *row = manager.AddMasterOrderByName("PAR1-7", "XYZ", "SL", &manager.GetRoot());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetKind(), kOlvMasterOrder);
  EXPECT_FALSE(row->IsExpanded());
  EXPECT_EQ(row->GetText(olvColumn::kOrderName), "PAR1-7");
  EXPECT_EQ(row->GetText(olvColumn::kBranch), "PAR1");
  EXPECT_EQ(row->GetText(olvColumn::kQuan), "1,000");
  EXPECT_EQ(row->GetText(olvColumn::kExQuan), "400");
  EXPECT_EQ(row->GetText(olvColumn::kCxlQuan), "100");
  EXPECT_EQ(row->GetImage(), 11);
  EXPECT_EQ(row->GetContextMenu(), 247);
  EXPECT_EQ(row->GetInt(olvColumn::kLvsQuan), 500);

  m_host.pendingChanges.insert(&parent);
  EXPECT_EQ(row->GetBackColor(), kColorPendingParentChange);
}

// Order rows, as fill rows, take their memory from the registry's pool, so
// that a day's rows lie together in the order they were filed: a removed
// row's slots are taken again by the next rows of their sizes.
TEST_F(OrderRowsTest, OrderRowsComeFromTheRegistrysPoolAndGiveTheirSlotsBack) {
  olvItemManager &manager = Manager();
  DotOrderImpl &own = m_orders.Make({.quantity = 1000});
  MasterOrder parent("PAR1-7", "XYZ", "SL");
  parent.SetOrder(&own);
  m_host.parents["PAR1-7"] = &parent;
  ASSERT_NE(manager.AddMasterOrderByName("PAR1-7", "XYZ", "SL", &manager.GetRoot()), nullptr);
  DotOrderImpl &order = m_orders.Make({.quantity = 300, .executed = 100});
  TestOrders::AddFill(order, 100);
  ExpectOrderRowsReusePoolSlots(manager, order, m_orders.Make({.quantity = 200}));
}

TEST_F(OrderRowsTest, ParentRowsStartExpandedWithTheSetting) {
  OrderCellContext context;
  context.autoExpandMasterOrders = true;
  olvOrderRowFactory factory{context, &m_host};
  olvItemManager manager(&m_document, &m_view, factory, BlotterSettings{});
  olvItem *row = manager.AddMasterOrderByName("P-1", "XYZ", "BUY", &manager.GetRoot());
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsExpanded());
  EXPECT_EQ(row->GetImage(), 1); // no parent order known
  EXPECT_EQ(row->GetText(olvColumn::kOrderName), "P-1");
  EXPECT_EQ(row->GetText(olvColumn::kSymbol), "XYZ");
  EXPECT_EQ(row->GetText(olvColumn::kInstr), "BUY");
  EXPECT_EQ(manager.FindItemByKey("P-1"), row);
  EXPECT_EQ(row->GetText(olvColumn::kStatus), "Open");
}

TEST_F(OrderRowsTest, BoldRowsAndChildRows) {
  olvItemManager &manager = Manager();
  DotOrderImpl &leg = m_orders.Make({.sequence = 1});
  olvItem *legRow = manager.AddOrder(leg);
  ASSERT_NE(legRow, nullptr);
  EXPECT_FALSE(legRow->IsBold());
  m_host.leadLeg = "XYZ";
  EXPECT_TRUE(legRow->IsBold());
  m_host.leadLeg = "ABC";
  EXPECT_FALSE(legRow->IsBold());

  DotOrderImpl &childOrder = m_orders.Make({.sequence = 2, .quantity = 300, .extra = "Y-P-1.1"});
  olvItem *parentRow = manager.AddMasterOrderByName("P-1", "XYZ", "BUY", &manager.GetRoot());
  ASSERT_NE(parentRow, nullptr);
  EXPECT_TRUE(parentRow->IsBold());
  olvItem *childRow = manager.AddSlaveOrder(childOrder, parentRow);
  ASSERT_NE(childRow, nullptr);
  EXPECT_EQ(childRow->GetKind(), kOlvSlaveOrder);
  EXPECT_EQ(childRow->GetParent(), parentRow);
  EXPECT_EQ(childRow->GetImage(), 12);
  EXPECT_FALSE(childRow->IsBold());
  EXPECT_EQ(childRow->GetText(olvColumn::kQuan), "300");
  // No parent order to re-price through.
  auto *child = static_cast<olvSlaveOrder *>(childRow);
  EXPECT_FALSE(child->ChangeSlavePrice("10.1"));
  int asked = 0;
  EXPECT_FALSE(child->ChangePriceWithDialog([&](DotOrder &) {
    ++asked;
    return std::optional<std::string>("10.1");
  }));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(manager.GetRoot().GetContextMenu(), 0);
  EXPECT_EQ(manager.GetRoot().GetDescription(), "");
}

TEST_F(OrderRowsTest, ContextOfABlotterStartedNow) {
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = 6;
  utc.wHour = 3; // 22:00 of the 5th in New York
  m_clock.SetUtc(utc);
  BlotterSettings settings;
  settings.extraFields = {{"RF", "Ref", 1}, {"Q", "Qty", 2}};
  const OrderCellContext context = MakeOrderCellContext(settings, true, false);
  EXPECT_EQ(context.today, 260105);
  plat::SystemTime midnight;
  ASSERT_TRUE(plat::FileTimeToSystemTime(static_cast<plat::FileTime>(context.todayStart), midnight));
  EXPECT_EQ(std::make_tuple(midnight.wDay, midnight.wHour, midnight.wMinute), std::make_tuple(5, 0, 0));
  EXPECT_EQ(context.extraFieldTags, (std::vector<std::string>{"RF", "Q"}));
  EXPECT_TRUE(context.abbreviateInstruction);
  EXPECT_FALSE(context.autoExpandMasterOrders);
}

// Records the re-prices a parent hands down.
class RecordingSender : public ParentOrderSender {
public:
  SlaveOrder *SendNewOrder(MasterOrder &, SlaveOrderParams &) override { return nullptr; }
  bool CancelSlave(SlaveOrder &) override { return false; }
  SlaveOrder *ChangeOrderPrice(SlaveOrder &child, double price) override {
    prices.push_back(price);
    return &child;
  }
  void RaiseStrategyKey(int32_t) override {}
  std::vector<double> prices;
};

TEST_F(OrderRowsTest, ChildRowsRepriceThroughTheirParent) {
  olvItemManager &manager = Manager();
  RecordingSender sender;
  MasterOrder parent("PAR-1", "XYZ", "BUY");
  parent.SetManager(&sender);
  m_host.parents["PAR-1"] = &parent;
  DotOrderImpl &childOrder = m_orders.Make({.quantity = 300, .extra = "Y-PAR-1.1"});
  SlaveOrder *slave = parent.FindOrAddSlave(childOrder);
  ASSERT_NE(slave, nullptr);
  childOrder.SetSlaveOrder(slave);
  auto *row = dynamic_cast<olvSlaveOrder *>(manager.AddSlaveOrder(childOrder, &manager.GetRoot()));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetSlaveOrder(), slave);
  EXPECT_TRUE(row->ChangeSlavePrice("10.25"));
  EXPECT_TRUE(row->ChangePriceWithDialog([](DotOrder &) { return std::optional<std::string>("MKT"); }));
  EXPECT_FALSE(row->ChangePriceWithDialog([](DotOrder &) { return std::optional<std::string>(); }));
  EXPECT_EQ(sender.prices, (std::vector<double>{10.25, 0}));
  childOrder.SetSlaveOrder(nullptr);
}

// A strategy of a given kind with its settings text.
class KindStrategy final : public Strategy {
public:
  KindStrategy(StrategyTemplate &source, int32_t kind, const std::string &name, const std::string &settings)
      : Strategy(source), m_kind(kind) {
    m_Name = name;
    Properties().SetProperty("$Description", settings);
  }
  void Start() override {}
  void OnTimer() override {}
  int32_t GetStrategyType() const override { return m_kind; }

private:
  int32_t m_kind;
};

TEST_F(OrderRowsTest, ParentRowsShowTheirStrategy) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::SetLoop(&loop);
  FakeStrategyHost strategyHost;
  strategyHost.programFolder = env.path() + "/";
  auto strategies = std::make_unique<StrategyManager>(RolesOf(strategyHost));
  StrategyTemplateManager templates(strategies.get(), env.File("StrategyTemplates"));
  StrategyTemplate source(&templates);
  {
    olvItemManager &manager = Manager();
    const struct {
      int32_t kind;
      int image;
    } kCases[] = {{1, 8}, {2, 8}, {3, 9}, {4, 10}, {7, 19}, {5, 1}};
    for (const auto &c : kCases) {
      const std::string name = "P-" + std::to_string(c.kind);
      MasterOrder parent(name, "XYZ", "BUY");
      m_host.parents[name] = &parent;
      KindStrategy strategy(source, c.kind, "VWAP " + std::to_string(c.kind), "Start 09:30 End 16:00");
      olvItem *row = manager.AddMasterOrderByName(name, "XYZ", "BUY", &manager.GetRoot());
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->GetImage(), 11) << "no strategy yet";
      ASSERT_TRUE(parent.AddStrategy(strategy));
      EXPECT_EQ(row->GetImage(), c.image) << c.kind;
      EXPECT_EQ(row->GetText(olvColumn::kStrategy), "VWAP " + std::to_string(c.kind));
      EXPECT_EQ(row->GetSummary(), "Start 09:30 End 16:00");
      parent.RemoveStrategyKey(strategy.GetKey());
      manager.RemoveOlvItem(name);
    }
  }
  m_manager.reset();
  strategies->DestroyMembers();
  plat::SetLoop(nullptr);
}

// The rows of the root in their sorted order; a long list (eight rows or
// more) takes the registry's keyed sort.
std::vector<olvItem *> TopRows(olvItemManager &manager) {
  std::vector<olvItem *> rows;
  for (int i = 0; i < manager.GetRoot().GetChildCount(); ++i)
    rows.push_back(manager.GetRoot().GetChild(i));
  return rows;
}

// Sorted ascending by column as the primary key, whatever the key was.
void SortAscendingBy(olvItemManager &manager, int column) {
  manager.SetSortColumn(olvColumn::kTree);
  manager.SetSortColumn(column);
  manager.Sort();
}

void ExpectInComparisonOrder(olvItemManager &manager, const std::string &what) {
  const std::vector<olvItem *> rows = TopRows(manager);
  for (size_t i = 0; i + 1 < rows.size(); ++i)
    EXPECT_LT(manager.CompareItems(rows[i], rows[i + 1]), 0) << what << " at " << i;
}

TEST_F(OrderRowsTest, ARowThatChangedSortsByItsNewCell) {
  // The row sorted first is changed so that it sorts last ("Partial" after
  // "Open"); the sort after its refresh reads the new cell, not the one kept
  // from the sort before.
  struct Case {
    const char *what;
    int column;
    std::function<void(DotOrderImpl &)> change;
  };
  const Case cases[] = {
      {"quantity", olvColumn::kQuan, [](DotOrderImpl &order) { order.SetQuantity(90000); }},
      {"symbol", olvColumn::kSymbol, [](DotOrderImpl &order) { order.SetSymbol("ZZZ"); }},
      {"price", olvColumn::kPrice, [](DotOrderImpl &order) { order.SetPriceText("99.5"); }},
      {"status", olvColumn::kStatus, [](DotOrderImpl &order) { order.SetExecutedQuantity(50); }},
      {"executed", olvColumn::kExQuan, [](DotOrderImpl &order) { order.SetExecutedQuantity(50); }},
  };
  for (const Case &c : cases) {
    olvItemManager &manager = Manager();
    std::vector<DotOrderImpl *> orders;
    for (int i = 0; i < 12; ++i) {
      DotOrderImpl &order = m_orders.Make({.sequence = i + 1,
                                           .quantity = 100 * (i + 1),
                                           .symbol = "S" + std::to_string(10 + i),
                                           .price = std::to_string(10 + i) + ".25"});
      order.GetOrderData()->answeredByRouter = true;
      orders.push_back(&order);
      manager.AddOrder(order)->Refresh();
    }
    SortAscendingBy(manager, c.column);
    ExpectInComparisonOrder(manager, c.what);
    olvItem *first = TopRows(manager).front();
    c.change(static_cast<DotOrderImpl &>(*first->GetOrder()));
    first->Refresh();
    SortAscendingBy(manager, c.column);
    ExpectInComparisonOrder(manager, c.what);
    EXPECT_EQ(TopRows(manager).back(), first) << c.what;
  }
}

TEST_F(OrderRowsTest, TimesWithoutTheirDateSortAsOneDayAfterMidnight) {
  // Unanswered orders: their time cells, a time of day alone, read as
  // today's. A row read again after midnight sorts among rows read before
  // it as a fresh read of them all would put it.
  olvItemManager &manager = Manager();
  std::vector<olvItem *> rows;
  for (int i = 0; i < 10; ++i) {
    DotOrderImpl &order = m_orders.Make({.sequence = i + 1});
    order.SetTimeText(("09:0" + std::to_string(i) + ":00").c_str());
    rows.push_back(manager.AddOrder(order));
  }
  SortAscendingBy(manager, olvColumn::kTime);
  ASSERT_EQ(TopRows(manager).front(), rows[0]);
  m_clock.AdvanceMs(24 * 3600 * 1000);
  rows[0]->Refresh();
  SortAscendingBy(manager, olvColumn::kTime);
  EXPECT_EQ(TopRows(manager), rows);
}

TEST_F(OrderRowsTest, QuoteCellsAreReadAgainAtEverySort) {
  std::map<std::string, double> last;
  m_factory.Context().quotes = [&last](DotOrder &order) -> std::optional<OrderQuoteFigures> {
    return OrderQuoteFigures{.last = last[order.GetSymbol()]};
  };
  olvItemManager &manager = Manager();
  for (int i = 0; i < 10; ++i) {
    const std::string symbol = "Q" + std::to_string(i);
    last[symbol] = 10 + i;
    manager.AddOrder(m_orders.Make({.sequence = i + 1, .symbol = symbol}));
  }
  SortAscendingBy(manager, olvColumn::kLastPrice);
  EXPECT_EQ(TopRows(manager).front()->GetText(olvColumn::kSymbol), "Q0");
  // The quotes move; no row changes.
  last["Q0"] = 50;
  last["Q9"] = 1;
  SortAscendingBy(manager, olvColumn::kLastPrice);
  ExpectInComparisonOrder(manager, "last price");
  EXPECT_EQ(TopRows(manager).front()->GetText(olvColumn::kSymbol), "Q9");
  EXPECT_EQ(TopRows(manager).back()->GetText(olvColumn::kSymbol), "Q0");
}

TEST_F(OrderRowsTest, TextsSharingTheirFirstLettersSortAsTheyCompare) {
  // Texts that end within, at and past their first eight letters, equal
  // there, in both cases.
  const char *symbols[] = {"ABCDEFGH",  "abcdefg", "ABCDEFGHI", "abcdefgh", "ABCDEFG", "abcdefghZ",
                           "abcdefgh0", "B",       "abcdefgh!", "",         "abc",     "ABCDEFGHIJKLMNOPQ"};
  olvItemManager &manager = Manager();
  for (int i = 0; i < 12; ++i)
    manager.AddOrder(m_orders.Make({.sequence = i + 1, .symbol = symbols[i]}));
  for (int clicks = 0; clicks < 2; ++clicks) {
    manager.SetSortColumn(olvColumn::kSymbol);
    manager.Sort();
    ExpectInComparisonOrder(manager, clicks ? "descending" : "ascending");
  }
}

TEST_F(OrderRowsTest, ARowHiddenByItsOrderTypeAfterAChangeLeavesTheLayout) {
  olvItemManager &manager = Manager();
  std::vector<DotOrderImpl *> orders;
  for (int i = 0; i < 3; ++i)
    orders.push_back(&m_orders.Make({.sequence = i + 1}));
  std::vector<olvItem *> rows;
  for (DotOrderImpl *order : orders)
    rows.push_back(manager.AddOrder(*order));
  manager.LayOutAll();
  ASSERT_EQ(manager.GetRowCount(), 4);
  orders[1]->SetInstrumentLetter('L');
  rows[1]->Refresh();
  manager.LayOutAll();
  EXPECT_EQ(manager.GetRowCount(), 3);
  EXPECT_LT(rows[1]->GetDisplayLine(), 0);
  orders[1]->SetInstrumentLetter('S');
  rows[1]->Refresh();
  manager.LayOutAll();
  EXPECT_EQ(manager.GetRowCount(), 4);
}

} // namespace
} // namespace qel
