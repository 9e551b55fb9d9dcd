#pragma once
// What the dialogs that move orders, spreads and crosses to another customer
// read of the station, and the account rules they share.
#include <optional>
#include <string>
#include <vector>

namespace qel {

inline constexpr const char *kCustomerMissingText = "Missing Customer.";

// What the change-customer dialogs read of the station.
class CustomerDialogView {
public:
  virtual ~CustomerDialogView() = default;
  virtual std::vector<std::string> CustomerAccounts() const = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  // The document's allocation-all switch: every account may be named.
  virtual bool AllocationAll() const = 0;
  virtual std::string TraderId() const = 0;
  // The commission-change permission, or an in-house desk user.
  virtual bool MayChangeCommission() const = 0;
  // "Input" "ShowExtraCustomerField" (default 1) and
  // "5LetterExtraCustDescription" (default "Extra").
  virtual bool ShowExtraCustomerField() const = 0;
  virtual std::string ExtraCustomerLabel() const = 0;
  // "Input" "DefaultCustomer".
  virtual std::string DefaultCustomer() const = 0;
};

// The account rules of the change-customer dialogs: the refusal text, or
// nullopt when the account passes. "<NO CHANGE>" passes when allowed.
std::optional<std::string> CheckChangeCustomerAccount(CustomerDialogView &view, const std::string &account,
                                                      bool allowNoChange);

} // namespace qel
