#pragma once
// What orders, their records and their collections ask of the document: the
// hooks of the areas that follow an order's quantities and account
// (positions, conditional orders, account rules), the securities, the
// currency rule, the option expiry fill and the parent-order family. The
// document implements it and hands it to the order desk, whose collections
// hand it to each order they make; order code never sees the document.
#include <cstdint>
#include <string>

namespace qel {

class DotOrder;
class OrderData;
class ParentOrderAccess;
class Securities;
} // namespace qel

namespace dov {
struct ZovevOrder;
struct ZovevAdmin;
struct ZovevReport;
} // namespace dov

namespace qel {

class OrderHost {
public:
  virtual ~OrderHost() = default;
  // Called before the order stores its new quantity or cancelled quantity.
  virtual void OnOrderQuantityChange(DotOrder *order, int32_t change) = 0;
  virtual void OnOrderCancelledChange(DotOrder *order, int32_t change) = 0;
  // Orders of such a branch show their executions as their quantity.
  virtual bool IsExecutionOnlyAccount(const std::string &branch) const = 0;
  // Moves the order's open exposure to the account (replacing) or adds it to
  // the order's own account (not replacing).
  virtual void MoveOrderExposure(DotOrder *order, const std::string &account, bool replacing) = 0;
  // One of the trader's customer or allocation accounts.
  virtual bool IsKnownAccount(const std::string &account) const = 0;
  // The securities collection; null until the quote layer provides one.
  virtual Securities *GetSecurities() = 0;
  // Whether the station shows plain price texts ("12.50", not "12 1/2").
  virtual bool UsesPlainPrices() const = 0;
  // True when the currency is quoted with the dollar second (EUR/USD).
  virtual bool IsKnownFxPair(const std::string &text) const = 0;
  // Completes a missing option expiry day in the order's record and in the
  // given message records (each may be none), through the securities.
  virtual void FillOptionExpiryDay(OrderData *order, dov::ZovevOrder *record, dov::ZovevAdmin *admin,
                                   dov::ZovevReport *report) = 0;
  // The parent-order manager's answers; null until it installs them.
  virtual ParentOrderAccess *GetParentOrderAccess() = 0;
};

} // namespace qel
