#pragma once
// The document's keeper of parent orders and the one place where child
// orders are built and sent, cancelled and re-priced. Parents are made on
// first need, filed by key and live until the manager goes.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/foundation/RouteTables.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/ParentOrderAccess.h"
#include "platform/core/Types.h"

namespace qel {

class DotOrder;
class MasterSlaveHost;
class NewOrderRequest;
class OrderHost;

// The request as the order stands: side, symbol, quantity, price, time in
// force, route and the option series.
void FillFromOrder(NewOrderRequest &request, DotOrder &order);

// The details of a custom change re-sent after the child's cancel.
struct SlaveChangeRequest {
  int32_t addedQuantity = 0;
  std::string route; // 11 characters
  std::string peg;
  std::string discretion;
  std::string maxShow;
  std::string timeInForce;
  std::string priceText;
};

class MasterSlaveManager final : public ParentOrderSender, public ParentOrderAccess {
public:
  // orders: the document's order answers a parent prices market children
  // with (may be null).
  MasterSlaveManager(MasterSlaveHost &host, OrderHost *orders = nullptr);
  ~MasterSlaveManager() override;
  MasterSlaveManager(const MasterSlaveManager &) = delete;
  MasterSlaveManager &operator=(const MasterSlaveManager &) = delete;

  // The parent of a parent-queue order, made and filed when missing; a
  // parent filed without an order is bound to it.
  MasterOrder *GetMasterOrder(DotOrder &order);
  MasterOrder *FindMasterOrder(const std::string &name, const std::string &symbol, const std::string &side) const;
  // The parent of the key (MasterOrder::GetKey); null when it is gone.
  MasterOrder *FindMasterOrderByKey(const std::string &key) const;
  MasterOrder *FindOrAddMasterOrder(const std::string &name, const std::string &symbol, const std::string &side);
  // The parent the child order's "Y-" item names; null without the item.
  MasterOrder *GetMasterOfSlave(DotOrder &order);
  // Files the parent under its key (taking it); the filed one when the key
  // is taken.
  MasterOrder *AddMasterOrder(std::unique_ptr<MasterOrder> parent);
  DotOrder *FindMasterDotOrder(const std::string &name, const std::string &symbol, const std::string &side);
  size_t GetMasterCount() const { return m_parents.size(); }
  // Every order bound to a parent or child forgets it; the owner calls it
  // before the manager goes while the orders stay.
  void ReleaseOrderLinks();

  // --- ParentOrderSender
  SlaveOrder *SendNewOrder(MasterOrder &parent, SlaveOrderParams &params) override;
  bool CancelSlave(SlaveOrder &child) override;
  SlaveOrder *ChangeOrderPrice(SlaveOrder &child, double price) override;
  void RaiseStrategyKey(int32_t key) override;
  int32_t GetStrategyKeyFloor() const { return m_strategyKeyFloor; }

  // Re-sends a cancelled child's open quantity with the changed details;
  // true when sent.
  bool SendSlaveOrder(SlaveOrder &child, int32_t quantity, const SlaveChangeRequest &change);

  // --- ParentOrderAccess
  int32_t GetExecutedQuantity(const MasterOrder &parent) override;
  double GetExecutedValue(const MasterOrder &parent) override;
  int32_t GetCancelledQuantity(const MasterOrder &parent) override;
  int32_t GetTotalQuantity(const MasterOrder &parent) override;
  int32_t GetOpenQuantityIntraday(const MasterOrder &parent) override;
  OrderData *GetParentOrderData(const SlaveOrder &child) override;

private:
  // Undoes a failed send: the child's quantity goes to 0 and, when it is
  // still the last child, the child goes.
  void DropFailedChild(MasterOrder &parent, SlaveOrder *child);
  void PauseStrategyAfterFailure(MasterOrder &parent);
  SlaveOrder *FileChild(MasterOrder &parent, NewOrderRequest &request, int32_t quantity, int32_t strategyKey);

  MasterSlaveHost &m_host;
  OrderHost *m_orders;
  std::unordered_map<std::string, std::unique_ptr<MasterOrder>> m_parents;
  int32_t m_strategyKeyFloor = 0;
};

// Destinations that take a minimum quantity (the "MQ-" item): those ending,
// case and all, in one of the venues that accept one.
bool RouteSupportsMinQuantity(const std::string &destination);
// New York time of a UTC file time, by the platform's daylight rule.
plat::FileTime UtcToNewYorkTime(plat::FileTime utc);

} // namespace qel
