#pragma once
// The components that follow orders, as the document's order-update fan-out
// reaches them. Each group of orders (baskets, lists, pairs, spreads,
// crosses, the hit-bid windows, option exercises, order lists, ping routes,
// parent and child orders) lands with its own module, which fills its slot
// here; an empty slot means the document holds no such collection yet, and
// orders of that group reach nobody. The registry is offered early through
// the module context, so the group modules connected later find it.
#include <cstdint>

namespace dov {
struct ZovevAdmin;
struct ZovevReport;
} // namespace dov

namespace qel {

class BasketCollectionPort;
class DotOrder;
class LiztCollectionPort;
class MasterOrder;
class SlaveOrder;

// The pairs collection: a leg of a pair changed (group letter 'A').
class PairOrderFollower {
public:
  virtual ~PairOrderFollower() = default;
  virtual void OnOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) = 0;
};

// The spread collection: a leg of a spread (group letter 'B').
class SpreadOrderFollower {
public:
  virtual ~SpreadOrderFollower() = default;
  virtual void AddLegOrder(DotOrder &order) = 0;
};

// The cross collection: an order of a cross (group letter 'C').
class CrossOrderFollower {
public:
  virtual ~CrossOrderFollower() = default;
  virtual void FindOrAddCross(DotOrder &order) = 0;
};

// The open option or stock point-and-click windows: a hit-bid or take-offer
// order sent from one of them (group letter 'D').
class HitBidWindowList {
public:
  virtual ~HitBidWindowList() = default;
  virtual void OnHitBidTakeOfferOrder(DotOrder &order) = 0;
};

// Where the option chain windows follow their sweeps: the holder of the
// day's sweep ids takes the option hit-bid slot, records each order's id and
// hands the order on to the follower set here (none: nobody follows).
class OptionHitBidFollowerSlot {
public:
  virtual ~OptionHitBidFollowerSlot() = default;
  virtual void SetOptionHitBidFollower(HitBidWindowList *windows) = 0;
  virtual bool HasOptionHitBidFollower() const = 0;
};

// Where the stock point-and-click windows follow their sweeps, as the option
// chain windows do: the stock orders of the hit-bid slot are handed on to
// the follower set here (none: nobody follows).
class StockHitBidFollowerSlot {
public:
  virtual ~StockHitBidFollowerSlot() = default;
  virtual void SetStockHitBidFollower(HitBidWindowList *windows) = 0;
  virtual bool HasStockHitBidFollower() const = 0;
};

// The program's record of option exercise ids (group letter 'E').
class ExerciseIdRecord {
public:
  virtual ~ExerciseIdRecord() = default;
  virtual void RecordOptionExerciseOrder(DotOrder &order) = 0;
};

// The order-list collection: an order that names an order list (tag 66).
class OrderListFollower {
public:
  virtual ~OrderListFollower() = default;
  virtual void FindOrCreateForOrder(DotOrder &order) = 0;
};

// The ping-route orders in progress (group letter 'F').
class PingRouteFollower {
public:
  virtual ~PingRouteFollower() = default;
  virtual void UpdatePingRouteOrder(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) = 0;
};

// The parent-order manager, as far as binding orders to their parent and
// child records goes.
class ParentOrderLinks {
public:
  virtual ~ParentOrderLinks() = default;
  // The parent record of a parent-queue order, found or made.
  virtual MasterOrder *GetMasterOrder(DotOrder &order) = 0;
  // The parent that a child order's "Y-" item names; null when none.
  virtual MasterOrder *GetMasterOfSlave(DotOrder &order) = 0;
  // The parent's record of the child order, found or made.
  virtual SlaveOrder *FindOrAddSlave(MasterOrder &parent, DotOrder &order) = 0;
  // The child record takes the order's new state and tells its parent.
  virtual void OnOrderUpdate(SlaveOrder &child, DotOrder &order) = 0;
  // What a parent order has open: its day children's open quantity plus
  // what is still free to send.
  virtual int32_t GetOpenQuantity(MasterOrder &parent) = 0;
};

// What the fan-out found of an order's groups as it told them of a change.
struct OrderGroupFacts {
  // The order names a group: a basket or list id, a group letter or an
  // order-list id. When it names none, no group holds it.
  bool namesAGroup = true;
};

// The blotter's rows: every new order of the day and every applied change
// of an order.
class BlotterOrderFollower {
public:
  virtual ~BlotterOrderFollower() = default;
  virtual void AddOrder(DotOrder &order) = 0;
  // facts: what the fan-out found of the order's groups, as the order stands.
  virtual void OnOrderUpdate(DotOrder &order, const OrderGroupFacts &facts) = 0;
};

// The registry the group modules fill (pointers not owned; null empties a
// slot). Basket and list orders go to the landed collections themselves.
class OrderUpdateSlots {
public:
  void SetBaskets(BasketCollectionPort *baskets) { m_baskets = baskets; }
  void SetLists(LiztCollectionPort *lists) { m_lists = lists; }
  void SetPairs(PairOrderFollower *pairs) { m_pairs = pairs; }
  void SetSpreads(SpreadOrderFollower *spreads) { m_spreads = spreads; }
  void SetCrosses(CrossOrderFollower *crosses) { m_crosses = crosses; }
  void SetOptionHitBidWindows(HitBidWindowList *windows) { m_optionWindows = windows; }
  void SetStockHitBidWindows(HitBidWindowList *windows) { m_stockWindows = windows; }
  void SetExerciseIds(ExerciseIdRecord *ids) { m_exerciseIds = ids; }
  void SetOrderLists(OrderListFollower *lists) { m_orderLists = lists; }
  void SetPingRoutes(PingRouteFollower *pingRoutes) { m_pingRoutes = pingRoutes; }
  void SetParentOrders(ParentOrderLinks *parents) { m_parents = parents; }
  void SetBlotter(BlotterOrderFollower *blotter) { m_blotter = blotter; }

  BasketCollectionPort *Baskets() const { return m_baskets; }
  LiztCollectionPort *Lists() const { return m_lists; }
  PairOrderFollower *Pairs() const { return m_pairs; }
  SpreadOrderFollower *Spreads() const { return m_spreads; }
  CrossOrderFollower *Crosses() const { return m_crosses; }
  HitBidWindowList *OptionHitBidWindows() const { return m_optionWindows; }
  HitBidWindowList *StockHitBidWindows() const { return m_stockWindows; }
  ExerciseIdRecord *ExerciseIds() const { return m_exerciseIds; }
  OrderListFollower *OrderLists() const { return m_orderLists; }
  PingRouteFollower *PingRoutes() const { return m_pingRoutes; }
  ParentOrderLinks *ParentOrders() const { return m_parents; }
  BlotterOrderFollower *Blotter() const { return m_blotter; }

private:
  BasketCollectionPort *m_baskets = nullptr;
  LiztCollectionPort *m_lists = nullptr;
  PairOrderFollower *m_pairs = nullptr;
  SpreadOrderFollower *m_spreads = nullptr;
  CrossOrderFollower *m_crosses = nullptr;
  HitBidWindowList *m_optionWindows = nullptr;
  HitBidWindowList *m_stockWindows = nullptr;
  ExerciseIdRecord *m_exerciseIds = nullptr;
  OrderListFollower *m_orderLists = nullptr;
  PingRouteFollower *m_pingRoutes = nullptr;
  ParentOrderLinks *m_parents = nullptr;
  BlotterOrderFollower *m_blotter = nullptr;
};

} // namespace qel
