#pragma once
// The checks the send path runs that belong to the limit, permission and
// credit code: one slot each. The document fills them when that code is
// installed. A slot left empty refuses the order (and logs why), except the
// customer registration, which is then skipped; a check that throws refuses.
#include <cstdint>
#include <functional>
#include <string>

#include "app/positions/SecurityFacts.h"

namespace qel {

class DotOrder;

// What the credit step of the send path sees of the order. The step may
// rewrite the order text's side line.
struct CreditStepRequest {
  std::string *orderText = nullptr;
  std::string side;
  int32_t quantity = 0;
  std::string symbol;
  std::string priceText;
  std::string customer;
  std::string route;
  std::string branch;
  std::string timeInForce;
  std::string destination;
  double priceNumber = 0;
  bool isMaster = false;
  bool isSpread = false;
  bool runSideResolution = false;
  bool runCreditChecks = false;
  bool modification = false;
  char openClose = 0; // 'O', 'C' or 0 for options
  DotOrder *original = nullptr;
};

struct TransmissionChecks {
  // (customer, all-allocation switch, silent) -> permitted; shows its own
  // refusal.
  std::function<bool(const std::string &, bool, bool)> CheckPermissionToTrade;
  // (branch) -> the trader may send for it.
  std::function<bool(const std::string &)> CanTradeBranch;
  // (quantity, out overridden, side, symbol, price text, route, preset text,
  // silent) -> within the limit (or confirmed).
  std::function<bool(int32_t, bool &, const std::string &, const std::string &, const std::string &,
                     const std::string &, const std::string &, bool)>
      CheckShareLimit;
  // (amount, side, quantity, symbol, price text, preset text, silent,
  // customer) -> within the limit (or confirmed).
  std::function<bool(double, const std::string &, int32_t, const std::string &, const std::string &,
                     const std::string &, bool, const std::string &)>
      CheckDollarLimits;
  // (customer) -> stopped (it has reported already).
  std::function<bool(const std::string &)> CheckAccountStopped;
  // The side resolution and credit checks -> passed.
  std::function<bool(CreditStepRequest &)> CreditStep;
  // (customer, forced): registers the account with the credit session.
  std::function<void(const std::string &, bool)> AddCustomerToLists;
};

} // namespace qel
