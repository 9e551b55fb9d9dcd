// Every applied order change goes through the document's order-update
// fan-out: 100,000 updates of 10,000 acknowledged orders (plain, basket,
// list, pair, parent and child orders in turn) through
// CBarDoc::NotifyOrderUpdate, the group followers counting fakes and the
// blotter's rows the document's own. The orders come as the appliers make
// them: stamped with their entry time and filed in the blotter by the
// new-order path before any update, so that the updates refresh rows. Each
// run's end is checked (each follower told as often as its orders changed,
// each order bound once, each order's row there), and a run that ends wrong
// fails.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/orders/BasketLists.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderUpdateSlots.h"

using namespace qel;

namespace {

constexpr int kOrders = 10000;
constexpr int kUpdates = 100000;

enum Kind { kPlain, kBasket, kList, kPair, kParent, kChild, kKinds };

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

struct BenchOrder {
  explicit BenchOrder(Kind k) : kind(k), order(&record) {
    record.account = "ACC1";
    record.symbol = "IBM";
    record.sideWord = "BUY";
    record.quantity = 300;
    record.itemS = "ST1";
    record.answeredByRouter = true; // acknowledged: bound on its first update
    // 09:30 New York on a winter day, a second apart, as the router's
    // acknowledgements stamp them.
    static int64_t entry = 134'000'000'000'000'000LL;
    entry += 10'000'000;
    record.answerTime = entry;
    switch (kind) {
    case kBasket:
      record.account = "ACC1.TR1.AB";
      break;
    case kList:
      record.account = "ACC1.TR1.NC";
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
  Kind kind;
  OrderData record;
  DotOrderImpl order;
};

void BM_OrderUpdatesThroughTheFanOut(benchmark::State &state) {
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
    std::vector<std::unique_ptr<BenchOrder>> orders;
    orders.reserve(kOrders);
    for (int n = 0; n < kOrders; ++n)
      orders.push_back(std::make_unique<BenchOrder>(static_cast<Kind>(n % kKinds)));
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
BENCHMARK(BM_OrderUpdatesThroughTheFanOut)->Unit(benchmark::kMillisecond);

} // namespace
