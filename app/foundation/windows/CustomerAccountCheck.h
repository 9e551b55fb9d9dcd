#pragma once
// What the dialogs that move orders, spreads and crosses to another customer
// read of the station, and the account rules, layout and customer box they
// share.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"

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

// A net-price confirmation choice of the change-customer and allocation
// dialogs: the text the box shows and the code the order carries.
struct NetPriceConfirmChoice {
  const char *text;
  const char *code;
};
// The choices in the box's order; the first is the profile's own.
const std::vector<NetPriceConfirmChoice> &NetPriceConfirmChoices();

// The layout of a dialog that picks one listing (a list, a pair, a cross)
// under its group and names the new customer: the listing box, the customer
// box (with its own extra style), OK and Cancel.
plat::DialogTemplate ChangeCustomerChooserTemplate(int id, const std::string &caption, const std::string &group,
                                                   int listBox, int customerBox, uint32_t customerStyle);

// The customer box lists the station's accounts with the default customer
// typed in.
void FillChangeCustomerBox(plat::ControlSurface &surface, int customerBox, const CustomerDialogView &customers);

// After the listing box is filled: the listing chosen (-1: none) is selected
// and the customer box takes the focus. The dialog's OnInitDialog answer:
// true when it leaves the focus to the window.
bool ChooseChangeCustomerListing(plat::ControlSurface &surface, int listBox, int customerBox, int chosen);

} // namespace qel
