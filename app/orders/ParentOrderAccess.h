#pragma once
// What an order reads of the parent-order family it belongs to: a parent
// order's quantities over its children, and the record of a child order's
// parent. The parent-order manager installs the answers in the document
// (OrderHost::GetParentOrderAccess); until then a parent order answers from
// its own record and a child has no parent record.
#include <cstdint>

namespace qel {

class MasterOrder;
class SlaveOrder;
class OrderData;

class ParentOrderAccess {
public:
  virtual ~ParentOrderAccess() = default;
  virtual int32_t GetExecutedQuantity(const MasterOrder &parent) = 0;
  virtual double GetExecutedValue(const MasterOrder &parent) = 0;
  virtual int32_t GetCancelledQuantity(const MasterOrder &parent) = 0;
  virtual int32_t GetTotalQuantity(const MasterOrder &parent) = 0;
  // Open quantity of the children that are day orders.
  virtual int32_t GetOpenQuantityIntraday(const MasterOrder &parent) = 0;
  // The record of the parent order that owns the child; null when the child
  // names no owner.
  virtual OrderData *GetParentOrderData(const SlaveOrder &child) = 0;
};

// Where the order host keeps that access, as the parent orders' module fills
// it: when its manager is made (an access another module set first stays)
// and emptied before the manager goes.
class ParentOrderAccessSlot {
public:
  virtual ~ParentOrderAccessSlot() = default;
  virtual ParentOrderAccess *GetParentOrderAccess() = 0;
  virtual void SetParentOrderAccess(ParentOrderAccess *access) = 0;
};

} // namespace qel
