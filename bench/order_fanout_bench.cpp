// Every applied order change goes through the document's order-update
// fan-out, CBarDoc::NotifyOrderUpdate. 10,000 acknowledged orders (plain,
// basket, list, pair, parent and child orders in turn), stamped with their
// entry time and filed in the blotter by the new-order path before any
// update, as the appliers make them.
//
// BM_OrderUpdatesThroughTheFanOut/kinds:0 and kinds:1 (plain orders only, or
// the six kinds in turn): 100,000 updates, each one a change of its
// order as a day brings them (the acknowledgement's order number, partial
// fills, a quantity raised by a replace, a cancel asked and refused, and at
// the end the last fill or a cancel of what is left), the orders' changes
// interleaved as their reports arrive; the followers the document's own
// (baskets, lists, pairs, parent orders, the blotter's rows) and the
// blotter's view attached to the rows. Each run's end is checked (each
// parent and child bound, each basket and list order in its group, each row
// showing its order's end and one execution row a fill), and a run that ends
// wrong fails.
//
// BM_UnchangedOrdersToCountingFollowers: what the case above measured before
// it changed its orders: 100,000 updates that change nothing, no view, the
// group followers counting fakes; kept for the figures before.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/blotter/windows/PlainOrderListViewHost.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/DocumentModule.h"
#include "app/orders/BasketLists.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/OrderUpdateSlots.h"
#include "bench/RunFolder.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/ManualLoop.h"

using namespace qel;

namespace {

constexpr int kOrders = 10000;
constexpr int kUpdates = 100000;
// Each order's life: its updates come in these steps, one step of every
// order before the next step of any.
constexpr int kSteps = kUpdates / kOrders;
constexpr int32_t kOrderQuantity = 500;
constexpr int32_t kRaisedQuantity = 600;
constexpr int32_t kFillQuantity = 100;

enum Kind { kPlain, kBasket, kList, kPair, kParent, kChild, kKinds };

enum Step {
  kAcknowledged,   // the router's order number
  kFirstFill,      // 100
  kSecondFill,     // 100
  kQuantityRaised, // a replace to 600
  kThirdFill,      // 100
  kCancelAsked,    // the leaves pending cancel
  kCancelRefused,  // nothing pending any more
  kFourthFill,     // 100
  kFifthFill,      // 100
  kEnded,          // even orders: the last 100 filled; odd orders: 100 cancelled
};
static_assert(kEnded + 1 == kSteps);

struct BenchOrder {
  BenchOrder(Kind k, int n) : kind(k), order(&record) {
    record.branch = "AB";
    record.account = "ACC1";
    record.symbol = "IBM";
    record.sideWord = "BUY";
    record.quantity = kOrderQuantity;
    record.itemS = "ST1";
    record.answeredByRouter = true; // acknowledged: bound on its first update
    // 09:30 New York on a winter day, a second apart, as the router's
    // acknowledgements stamp them.
    record.answerTime = 134'000'000'000'000'000LL + static_cast<int64_t>(n + 1) * 10'000'000;
    // 26 baskets and 26 lists of about 64 orders each.
    const char group = static_cast<char>('A' + (n / kKinds) % 26);
    switch (kind) {
    case kBasket:
      record.account = std::string("ACC1.TR1.A") + group;
      break;
    case kList:
      record.account = std::string("ACC1.TR1.N") + group;
      break;
    case kPair:
      record.itemG = "AAAAB";
      break;
    case kParent:
      record.targetLocation = "NYMASTER";
      break;
    case kChild:
      record.customerExtra = "Y-P";
      break;
    default:
      break;
    }
  }
  bool EndsCancelled() const { return (record.answerTime / 10'000'000) % 2 != 0; }
  Kind kind;
  OrderData record;
  DotOrderImpl order;
};

// Plain orders only, or the six kinds in turn.
std::vector<std::unique_ptr<BenchOrder>> MakeOrders(bool everyKind = true) {
  std::vector<std::unique_ptr<BenchOrder>> orders;
  orders.reserve(kOrders);
  for (int n = 0; n < kOrders; ++n)
    orders.push_back(std::make_unique<BenchOrder>(everyKind ? static_cast<Kind>(n % kKinds) : kPlain, n));
  return orders;
}

// A fill as the report appliers record it, made before the timing starts.
std::unique_ptr<OrderFill> MakeFill(int n, int step) {
  auto fill = std::make_unique<OrderFill>();
  fill->time = 93000 + step;
  fill->quantity = kFillQuantity;
  fill->price = 25.5 + 0.01 * step;
  fill->reportNumber = n * kSteps + step + 1;
  fill->reportNumber2 = fill->reportNumber;
  fill->execId = "E" + std::to_string(fill->reportNumber);
  return fill;
}

bool IsFill(int step, bool endsCancelled) {
  return step == kFirstFill || step == kSecondFill || step == kThirdFill || step == kFourthFill || step == kFifthFill ||
         (step == kEnded && !endsCancelled);
}

// The change a report of this step makes to its order.
void ApplyStep(BenchOrder &o, int step, std::unique_ptr<OrderFill> &fill) {
  DotOrder &order = o.order;
  switch (step) {
  case kAcknowledged:
    order.SetNumberText("N" + std::to_string(o.record.answerTime % 1'000'000'000));
    return;
  case kQuantityRaised:
    order.SetQuantity(kRaisedQuantity);
    return;
  case kCancelAsked:
    order.SetPendingCancelQuantity(static_cast<int32_t>(order.GetLeavesQuantity()));
    return;
  case kCancelRefused:
    order.SetPendingCancelQuantity(0);
    return;
  case kEnded:
    if (o.EndsCancelled()) {
      order.SetCancelledQuantity(static_cast<int32_t>(order.GetLeavesQuantity()));
      return;
    }
    break;
  default:
    break;
  }
  const double price = fill->price;
  const int32_t before = order.GetExecutedQuantity();
  order.AddFill(std::move(fill));
  order.SetAveragePrice((order.GetAveragePrice() * before + price * kFillQuantity) / (before + kFillQuantity));
  order.SetExecutedQuantity(before + kFillQuantity);
}

std::string GroupIdOf(DotOrder &order) { return order.GetAccount().substr(order.GetAccount().size() - 2); }

// What is wrong at the end of a day of changes, or "".
std::string CheckChangedDay(CBarDoc &doc, const std::vector<std::unique_ptr<BenchOrder>> &orders) {
  OrderUpdateSlots &slots = *doc.Modules().Find<OrderUpdateSlots>();
  olvItemManager *manager = doc.Modules().Find<DocumentBlotterRows>()->Manager();
  if (!manager)
    return "the document has no blotter rows";
  for (const auto &o : orders) {
    DotOrder &order = o->order;
    const int32_t executed = o->EndsCancelled() ? 5 * kFillQuantity : 6 * kFillQuantity;
    const int32_t cancelled = kRaisedQuantity - executed;
    if (order.GetExecutedQuantity() != executed || order.GetCancelledQuantity() != (o->EndsCancelled() ? cancelled : 0))
      return "an order did not end as its reports said";
    olvItem *row = manager->FindItemByOrder(&order);
    if (!row)
      return "an order has no row in the blotter";
    // A parent order's row is its parent record's; the others show their
    // own fills, one execution row a fill.
    if (o->kind != kParent &&
        (row->GetInt(olvColumn::kExQuan) != executed || row->GetChildCount() != order.GetFillCount()))
      return "a row does not show its order's fills";
    switch (o->kind) {
    case kParent:
      if (!order.GetMasterOrder())
        return "a parent order has no parent record";
      break;
    case kChild:
      if (!order.GetSlaveOrder())
        return "a child order is not bound to a parent";
      break;
    case kBasket:
      if (!slots.Baskets() ||
          !slots.Baskets()->HasBasketID(order.GetBranch(), order.GetEffectiveStationID(), GroupIdOf(order)))
        return "a basket order's basket was not made";
      break;
    case kList:
      if (!slots.Lists() ||
          !slots.Lists()->HasListID(order.GetBranch(), order.GetEffectiveStationID(), GroupIdOf(order)))
        return "a list order's list was not made";
      break;
    default:
      break;
    }
  }
  return {};
}

void BM_OrderUpdatesThroughTheFanOut(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  const RunFolder folder("qel_order_fanout_bench");
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  std::string wrong;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CBarDoc>();
    // The group collections the start-up makes, over the run's own (empty)
    // folder.
    doc->Modules().RunStep(FilesStep::kBaskets, folder.Path().string());
    doc->Modules().RunStep(FilesStep::kLizts, folder.Path().string());
    doc->Modules().RunStep(StartupStep::kArbs);
    std::vector<std::unique_ptr<BenchOrder>> orders = MakeOrders(state.range(0) != 0);
    OrderUpdateSlots &slots = *doc->Modules().Find<OrderUpdateSlots>();
    BlotterOrderFollower *rows = slots.Blotter();
    if (!rows || !slots.Baskets() || !slots.Lists()) {
      wrong = "the document has no blotter rows";
      break;
    }
    // Each group is made by its first order's first update, and the rows of
    // its later orders are filed under it; here every row is filed before
    // the updates, so the groups are made first.
    for (int n = 0; n < kKinds * 26; ++n) {
      BenchOrder &o = *orders[n];
      if (o.kind == kBasket)
        slots.Baskets()->FindOrLoadForOrder(o.order);
      else if (o.kind == kList)
        slots.Lists()->FindOrLoadForOrder(o.order);
    }
    // The new-order path files each order's row before its first update.
    for (const auto &o : orders)
      rows->AddOrder(o->order);
    // The first order filed builds the registry afresh: the view takes the
    // one the rows hold now, as the program's registry listener hands it.
    olvItemManager *manager = doc->Modules().Find<DocumentBlotterRows>()->Manager();
    if (!manager) {
      wrong = "the document has no blotter registry";
      break;
    }
    PlainOrderListViewHost host;
    COrderListView view(host);
    view.OnInitialUpdate(manager, nullptr);
    // The parents come first, so every child finds one.
    for (const auto &o : orders)
      if (o->kind == kParent) {
        doc->NotifyOrderUpdate(&o->order, nullptr, nullptr);
        break;
      }
    std::vector<std::unique_ptr<OrderFill>> fills(kUpdates);
    for (int u = 0; u < kUpdates; ++u)
      if (IsFill(u / kOrders, orders[u % kOrders]->EndsCancelled()))
        fills[u] = MakeFill(u % kOrders, u / kOrders);
    state.ResumeTiming();

    for (int u = 0; u < kUpdates; ++u) {
      BenchOrder &o = *orders[u % kOrders];
      ApplyStep(o, u / kOrders, fills[u]);
      doc->NotifyOrderUpdate(&o.order, nullptr, nullptr);
    }

    state.PauseTiming();
    wrong = CheckChangedDay(*doc, orders);
    view.ReleaseRegistry();
    doc.reset();
    orders.clear();
    state.ResumeTiming();
    if (!wrong.empty())
      break;
  }
  plat::SetLoop(nullptr);
  if (!wrong.empty())
    state.SkipWithError(wrong.c_str());
  state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_OrderUpdatesThroughTheFanOut)->ArgName("kinds")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct CountingBaskets : BasketCollectionPort {
  bool HasBasketID(const std::string &, const std::string &, const std::string &) const override { return false; }
  void FindOrLoadForOrder(DotOrder &) override { ++told; }
  long told = 0;
};

struct CountingLists : LiztCollectionPort {
  bool HasListID(const std::string &, const std::string &, const std::string &) const override { return false; }
  void FindOrLoadForOrder(DotOrder &) override { ++told; }
  long told = 0;
};

struct CountingPairs : PairOrderFollower {
  void OnOrderUpdate(DotOrder &, const dov::ZovevAdmin *, const dov::ZovevReport *) override { ++told; }
  long told = 0;
};

// One parent record for every parent order; children find the first.
struct CountingParents : ParentOrderLinks {
  MasterOrder *GetMasterOrder(DotOrder &order) override {
    ++parentsBound;
    std::unique_ptr<MasterOrder> &parent = parents[&order];
    if (!parent) {
      parent = std::make_unique<MasterOrder>("P", order.GetSymbol(), order.GetSide());
      parent->SetOrder(&order);
      if (!first)
        first = parent.get();
    }
    return parent.get();
  }
  MasterOrder *GetMasterOfSlave(DotOrder &) override {
    ++childrenBound;
    return first;
  }
  SlaveOrder *FindOrAddSlave(MasterOrder &parent, DotOrder &) override {
    children.push_back(std::make_unique<SlaveOrder>(&parent));
    return children.back().get();
  }
  void OnOrderUpdate(SlaveOrder &, DotOrder &) override { ++childUpdates; }
  int32_t GetOpenQuantity(MasterOrder &) override { return 0; }

  long parentsBound = 0;
  long childrenBound = 0;
  long childUpdates = 0;
  MasterOrder *first = nullptr;
  std::map<DotOrder *, std::unique_ptr<MasterOrder>> parents;
  std::vector<std::unique_ptr<SlaveOrder>> children;
};

void BM_UnchangedOrdersToCountingFollowers(benchmark::State &state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CBarDoc>();
    CountingBaskets baskets;
    CountingLists lists;
    CountingPairs pairs;
    CountingParents parents;
    OrderUpdateSlots &slots = *doc->Modules().Find<OrderUpdateSlots>();
    slots.SetBaskets(&baskets);
    slots.SetLists(&lists);
    slots.SetPairs(&pairs);
    slots.SetParentOrders(&parents);
    std::vector<std::unique_ptr<BenchOrder>> orders = MakeOrders();
    // The new-order path files each order's row before its first update.
    BlotterOrderFollower *rows = slots.Blotter();
    if (!rows) {
      state.SkipWithError("the document has no blotter rows");
      break;
    }
    for (const auto &o : orders)
      rows->AddOrder(o->order);
    // The parents come first, so every child finds one.
    for (const auto &o : orders)
      if (o->kind == kParent) {
        doc->NotifyOrderUpdate(&o->order, nullptr, nullptr);
        break;
      }
    const long parentsBefore = parents.parentsBound;
    state.ResumeTiming();

    for (int u = 0; u < kUpdates; ++u)
      doc->NotifyOrderUpdate(&orders[u % kOrders]->order, nullptr, nullptr);

    state.PauseTiming();
    std::array<long, kKinds> updates{};
    for (int u = 0; u < kUpdates; ++u)
      ++updates[orders[u % kOrders]->kind];
    std::array<long, kKinds> ordersOf{};
    for (const auto &o : orders)
      ++ordersOf[o->kind];
    const bool right = baskets.told == updates[kBasket] && lists.told == updates[kList] &&
                       pairs.told == updates[kPair] && parents.parentsBound - parentsBefore == ordersOf[kParent] - 1 &&
                       parents.childrenBound == ordersOf[kChild] && parents.childUpdates == updates[kChild];
    olvItemManager *manager = doc->Modules().Find<DocumentBlotterRows>()->Manager();
    bool filed = manager != nullptr;
    for (const auto &o : orders)
      filed = filed && manager->FindItemByOrder(&o->order) != nullptr;
    if (!filed) {
      state.SkipWithError("an order has no row in the blotter");
      break;
    }
    if (!right) {
      state.SkipWithError("a follower was told a wrong number of times");
      break;
    }
    doc.reset();
    orders.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kUpdates);
}
BENCHMARK(BM_UnchangedOrdersToCountingFollowers)->Unit(benchmark::kMillisecond);

} // namespace
