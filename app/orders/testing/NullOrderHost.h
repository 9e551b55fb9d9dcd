#pragma once
// Tests: the host of orders that no document follows. It hears nothing,
// knows no securities and answers every question as a station without a
// document would (no execution-only branch, plain-price and currency rules
// off, every account the trader's so notices keep their whole text).
#include <string>

#include "app/orders/OrderHost.h"

namespace qel {

class NullOrderHost final : public OrderHost {
public:
  void OnOrderQuantityChange(DotOrder *, int32_t) override {}
  void OnOrderCancelledChange(DotOrder *, int32_t) override {}
  bool IsExecutionOnlyAccount(const std::string &) const override { return false; }
  void MoveOrderExposure(DotOrder *, const std::string &, bool) override {}
  bool IsKnownAccount(const std::string &) const override { return true; }
  Securities *GetSecurities() override { return nullptr; }
  bool UsesPlainPrices() const override { return false; }
  bool IsKnownFxPair(const std::string &) const override { return false; }
  void FillOptionExpiryDay(OrderData *, dov::ZovevOrder *, dov::ZovevAdmin *, dov::ZovevReport *) override {}
  ParentOrderAccess *GetParentOrderAccess() override { return nullptr; }
};

} // namespace qel
