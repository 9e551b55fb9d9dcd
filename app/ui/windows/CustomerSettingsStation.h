#pragma once
// The Customer settings page's station: the document's customer choices,
// default accounts, default-account overrides and proprietary accounts, the
// send path's copies of the defaults and overrides, and the main order
// bar's customer.
#include <string>
#include <vector>

#include "app/ui/windows/CustomerPage.h"
#include "app/ui/windows/SettingsPageParts.h"

namespace qel {

class CustomerSettingsStation final : public CustomerPageView {
public:
  explicit CustomerSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

  std::vector<std::string> CustomerChoices() override;
  bool IsMyCustomer(const std::string &account) override;
  std::vector<CustomerOverride> CustomerOverrides() override;
  std::vector<std::string> PropAccounts() override;
  void SetCustomerListMax(int max) override;
  void ReplaceCustomerChoices(const std::vector<std::string> &accounts) override;
  void SetDefaultCustomer(CustomerDefault which, const std::string &account) override;
  void ReplaceCustomerOverrides(const std::vector<CustomerOverride> &overrides) override;
  void SetCostOfPosition(bool on) override;
  void ReplacePropAccounts(const std::vector<std::string> &added, const std::vector<std::string> &kept) override;

private:
  SettingsPageParts m_parts;
};

} // namespace qel
