/*
 * Carries the Customer settings page's reads and changes to the document's settings and tables,
 * with the callbacks in m_parts reaching the send path and the order bar. A changed default or
 * override is written to the document first and then passed to the copies kept elsewhere. An empty
 * callback skips its step or leaves it to a plain fallback.
 */
#include "app/ui/frame/FrameCustomerPage.h"

#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/transmission/OrderTransmission.h"

namespace qel {

std::vector<std::string> FrameCustomerPage::CustomerChoices() { return m_roles.tables.customerChoices; }

bool FrameCustomerPage::IsMyCustomer(const std::string &account) {
  // With no check handed in, every account counts as the trader's own.
  return !m_parts.isMyCustomer || m_parts.isMyCustomer(account);
}

std::vector<CustomerOverride> FrameCustomerPage::CustomerOverrides() {
  return {m_roles.tables.customerOverrides.begin(), m_roles.tables.customerOverrides.end()};
}

std::vector<std::string> FrameCustomerPage::PropAccounts() { return m_roles.tables.propAccounts; }

void FrameCustomerPage::SetCustomerListMax(int max) { m_roles.settings.customerListMax = max; }

void FrameCustomerPage::AddChoice(const std::string &account) {
  if (m_parts.addCustomerChoice)
    m_parts.addCustomerChoice(account);
  else
    m_roles.tables.AddCustomerChoice(account, false);
}

// The changes passed here capture the caller's locals by reference, so changeSendPath has to run
// them before it returns and must not store them.
void FrameCustomerPage::ChangeSendPath(const std::function<void(TransmissionSettings &)> &change) {
  if (m_parts.changeSendPath)
    m_parts.changeSendPath(change);
}

void FrameCustomerPage::ReplaceCustomerChoices(const std::vector<std::string> &accounts) {
  // Clearing first drops the accounts missing from the new list; the others come back through
  // AddChoice.
  m_roles.tables.customerChoices.clear();
  for (const std::string &account : accounts)
    AddChoice(account);
}

void FrameCustomerPage::SetDefaultCustomer(CustomerDefault which, const std::string &account) {
  DocumentSettings &s = m_roles.settings;
  switch (which) {
  case CustomerDefault::kStock:
    s.defaultCustomer = account;
    ChangeSendPath([&account](TransmissionSettings &t) { t.defaultCustomer = account; });
    if (m_parts.setBarCustomer)
      m_parts.setBarCustomer(account);
    break;
  case CustomerDefault::kOption:
    s.defaultOptionCustomer = account;
    ChangeSendPath([&account](TransmissionSettings &t) { t.defaultOptionCustomer = account; });
    break;
  case CustomerDefault::kCurrency:
    s.defaultFxCustomer = account;
    ChangeSendPath([&account](TransmissionSettings &t) { t.defaultFxCustomer = account; });
    break;
  }
  if (m_parts.addCustomerToLists)
    m_parts.addCustomerToLists(account);
}

void FrameCustomerPage::ReplaceCustomerOverrides(const std::vector<CustomerOverride> &overrides) {
  m_roles.tables.customerOverrides.clear();
  std::string text;
  // Overrides of ABC to ACC1 and XYZ to ACC2 give the text ABC,ACC1|XYZ,ACC2|, with a bar after
  // the last pair too.
  for (const auto &[symbol, account] : overrides) {
    m_roles.tables.customerOverrides[symbol] = account;
    text += symbol + "," + account + "|";
  }
  ChangeSendPath([&text](TransmissionSettings &t) { t.defaultCustomerOverrides = text; });
}

void FrameCustomerPage::SetCostOfPosition(bool on) { m_roles.settings.costOfPositionEnabled = on; }

void FrameCustomerPage::ReplacePropAccounts(const std::vector<std::string> &added,
                                            const std::vector<std::string> &kept) {
  // Being added only makes an account a customer choice; the proprietary accounts become exactly
  // the kept list, so a new one has to be in both.
  for (const std::string &account : added)
    AddChoice(account);
  m_roles.tables.propAccounts = kept;
}

} // namespace qel
