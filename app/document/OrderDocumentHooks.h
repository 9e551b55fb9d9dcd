#pragma once
// What orders and their collections ask of the document when an order's
// quantities or account change, and what the notice list asks about
// accounts. The positions, conditional orders and account rules behind the
// answers belong to their own areas, which install their hooks in the
// document; without hooks nothing moves and no account is known. Which
// branches are execution-only is the document's own answer, from its
// settings alone.
#include <cstdint>
#include <string>

namespace qel {

class DotOrder;

class OrderDocumentHooks {
public:
  virtual ~OrderDocumentHooks() = default;
  // Called before the order stores its new quantity or cancelled quantity.
  virtual void OnOrderQuantityChange(DotOrder &order, int32_t change) = 0;
  virtual void OnOrderCancelledChange(DotOrder &order, int32_t change) = 0;
  // Moves the order's open exposure to the account (replacing) or adds it to
  // the order's own account (not replacing).
  virtual void MoveOrderExposure(DotOrder &order, const std::string &account, bool replacing) = 0;
  // One of the trader's customer or allocation accounts.
  virtual bool IsKnownAccount(const std::string &account) = 0;
};

} // namespace qel
