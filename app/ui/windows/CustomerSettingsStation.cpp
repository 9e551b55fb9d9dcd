#include "app/ui/windows/CustomerSettingsStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/PropAccountList.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/ui/windows/SettingsMainWindow.h"

namespace qel {

std::vector<std::string> CustomerSettingsStation::CustomerChoices() { return m_parts.choices.GetCustomerChoices(); }

bool CustomerSettingsStation::IsMyCustomer(const std::string &account) {
  return m_parts.switches.IsMyCustomer(account);
}

std::vector<CustomerOverride> CustomerSettingsStation::CustomerOverrides() {
  const SettingsPairs overrides = m_parts.tables.CustomerOverrides();
  return {overrides.begin(), overrides.end()};
}

std::vector<std::string> CustomerSettingsStation::PropAccounts() { return m_parts.propAccounts.GetPropAccounts(); }

void CustomerSettingsStation::SetCustomerListMax(int max) { m_parts.station.Settings().customerListMax = max; }

void CustomerSettingsStation::ReplaceCustomerChoices(const std::vector<std::string> &accounts) {
  // Each through the document's own rule for a new choice.
  m_parts.switches.ClearCustomerChoices();
  for (const std::string &account : accounts)
    m_parts.lists.AddCustomerChoice(account, false);
}

void CustomerSettingsStation::SetDefaultCustomer(CustomerDefault which, const std::string &account) {
  DocumentSettings &s = m_parts.station.Settings();
  switch (which) {
  case CustomerDefault::kStock:
    s.defaultCustomer = account;
    ChangeSendPathSettings(m_parts.transmission, [&account](TransmissionSettings &t) { t.defaultCustomer = account; });
    if (m_parts.mainWindow)
      m_parts.mainWindow->SetBarAccount(account);
    break;
  case CustomerDefault::kOption:
    s.defaultOptionCustomer = account;
    ChangeSendPathSettings(m_parts.transmission,
                           [&account](TransmissionSettings &t) { t.defaultOptionCustomer = account; });
    break;
  case CustomerDefault::kCurrency:
    s.defaultFxCustomer = account;
    ChangeSendPathSettings(m_parts.transmission,
                           [&account](TransmissionSettings &t) { t.defaultFxCustomer = account; });
    break;
  }
  // The document's lists behind the customer checks take it.
  m_parts.lists.AddCustomerToLists(account, false);
}

void CustomerSettingsStation::ReplaceCustomerOverrides(const std::vector<CustomerOverride> &overrides) {
  std::string text;
  for (const auto &[symbol, account] : overrides)
    text += symbol + "," + account + "|";
  m_parts.tables.SetCustomerOverrides({overrides.begin(), overrides.end()});
  ChangeSendPathSettings(m_parts.transmission, [&text](TransmissionSettings &t) { t.defaultCustomerOverrides = text; });
}

void CustomerSettingsStation::SetCostOfPosition(bool on) { m_parts.station.Settings().costOfPositionEnabled = on; }

void CustomerSettingsStation::ReplacePropAccounts(const std::vector<std::string> &added,
                                                  const std::vector<std::string> &kept) {
  for (const std::string &account : added)
    m_parts.lists.AddCustomerChoice(account, false);
  m_parts.switches.SetPropAccounts(kept);
}

} // namespace qel
