#pragma once
// The dialogs the blotter's order actions open, as slots with result
// records: the frame fills the slots with its modal dialogs, tests script
// them. An empty slot, or one that answers nothing, counts as cancelled.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class DotOrder;

// CChangeCustOnOrder: one order moving to another account.
struct ChangeCustOnOrderRequest {
  std::string orderLabel; // branch and sequence, "%s %d"
  std::string currentAccount;
  DotOrder *order = nullptr;
};
struct ChangeCustOnOrderResult {
  std::string account;
  std::string basis;
  std::string rep;
  std::string commission;
  std::string extraCustomer;
  char openClose = 0; // 'O', 'C', anything else: neither
};

// CChangeCustomerMulti: several orders; the account may be "<NO CHANGE>".
struct ChangeCustomerMultiResult {
  std::string account;
  std::string basis;
  std::string rep;
  std::string commission;
  char openClose = 0;
};
inline constexpr const char *kNoCustomerChange = "<NO CHANGE>";

// CChooseAllocate: branch, side ('B', 'S' or ' ') and symbol of the orders
// to allocate.
struct ChooseAllocateRequest {
  std::string branch;
  char side = 'B';
  std::string symbol;
};
using ChooseAllocateResult = ChooseAllocateRequest;

// CAllocateOrders: the orders and the share of each account.
struct AllocateOrdersResult {
  std::vector<DotOrder *> orders;
  // One line per account: account ('_' written '*'), blank, "[", shares or
  // percentage, "]", "$", commission, "(", rep, ")", basis word, "_", extra.
  std::vector<std::string> shareLines;
  int32_t percentage = 0; // non-zero: the shares are percentages
  double totalQuantity = 0;
};

// CShortLocateCode: a locate code of at most 4 letters or digits and the
// branch it was made for.
struct ShortLocateCodeResult {
  std::string code;
  std::string branch;
};

struct BlotterActionDialogs {
  std::function<std::optional<ChangeCustOnOrderResult>(const ChangeCustOnOrderRequest &)> changeCustOnOrder;
  // The flag: every selected order is an option order.
  std::function<std::optional<ChangeCustomerMultiResult>(bool allOptions)> changeCustomerMulti;
  std::function<std::optional<ChooseAllocateResult>(const ChooseAllocateRequest &)> chooseAllocate;
  std::function<std::optional<AllocateOrdersResult>(const ChooseAllocateResult &)> allocateOrders;
  // Pre-filled with the order's current locate code.
  std::function<std::optional<ShortLocateCodeResult>(const std::string &code)> shortLocateCode;
};

} // namespace qel
