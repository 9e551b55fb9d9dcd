#include "app/foundation/windows/CustomerAccountCheck.h"

#include <cctype>

#include <fmt/printf.h>

#include "platform/ui/kernel/Prompt.h"

namespace qel {

std::optional<std::string> CheckChangeCustomerAccount(CustomerDialogView &view, const std::string &account,
                                                      bool allowNoChange) {
  if (account.empty())
    return std::string(kCustomerMissingText);
  if (allowNoChange && account == "<NO CHANGE>")
    return std::nullopt;
  if (account.size() > 20)
    return std::string("Maximum Customer length exceeded.");
  for (const char c : account)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
      return std::string("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, "
                         "and dashes.");
  if (!view.AllocationAll() && !view.IsMyCustomer(account))
    return fmt::sprintf("CBarDoc::CheckPermissionToTrade(): You are not authorized to trade in customer account %s.  "
                        "Order not sent.",
                        account);
  return std::nullopt;
}

const std::vector<NetPriceConfirmChoice> &NetPriceConfirmChoices() {
  static const std::vector<NetPriceConfirmChoice> choices = {
      {"As profiled in database", "Prof"},
      {"Include commission and trading fees when computing net price", "CommFee"},
      {"Include commission when computing net price, but charge separately for trading fees", "Comm"},
      {"Confirm the net price as specified below and do not pass through trading fees", "NetPrc"},
      {"Confirm the net price as specified below and continue to pass through trading fees", "NetPrcFee"},
      {"Do not confirm net price", "NoConf"},
  };
  return choices;
}

plat::DialogTemplate ChangeCustomerChooserTemplate(int id, const std::string &caption, const std::string &group,
                                                   int listBox, int customerBox, uint32_t customerStyle) {
  using plat::ControlKind;
  using plat::Ctl;
  plat::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.cx = 186;
  t.cy = 88;
  t.controls = {
      Ctl(-1, ControlKind::kGroup, group, 6, 4, 174, 32),
      Ctl(listBox, ControlKind::kDropList, "", 14, 16, 158, 80, plat::kCsVScroll),
      Ctl(-1, ControlKind::kStatic, "New Customer :", 8, 46, 56, 8),
      Ctl(customerBox, ControlKind::kCombo, "", 66, 44, 96, 80,
          plat::kCsBorder | plat::kCsAutoScroll | plat::kCsSorted | plat::kCsVScroll | customerStyle),
      Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 32, 66, 50, 14, plat::kCsDefault),
      Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 104, 66, 50, 14),
  };
  return t;
}

void FillChangeCustomerBox(plat::ControlSurface &surface, int customerBox, const CustomerDialogView &customers) {
  surface.ResetContent(customerBox);
  for (const std::string &account : customers.CustomerAccounts())
    surface.AddString(customerBox, account);
  surface.SetText(customerBox, customers.DefaultCustomer());
}

bool ChooseChangeCustomerListing(plat::ControlSurface &surface, int listBox, int customerBox, int chosen) {
  if (chosen < 0)
    return true;
  surface.SetCurSel(listBox, chosen);
  surface.SetFocus(customerBox);
  return false;
}

} // namespace qel
