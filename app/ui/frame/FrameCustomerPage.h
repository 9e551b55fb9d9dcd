#pragma once
// The Customer settings page's view of the station: the document's customer
// choices, default accounts, default-account overrides and proprietary
// accounts, the send path's copies of the defaults and overrides, and the
// main order bar's customer.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/CustomerPage.h"

namespace qel {

struct TransmissionSettings;

// What start-up hands the page of the document and the main window.
struct FrameCustomerPageParts {
  std::function<bool(const std::string &)> isMyCustomer;
  // The document's own rules for a new choice and for the lists behind the
  // customer checks.
  std::function<void(const std::string &)> addCustomerChoice;
  std::function<void(const std::string &)> addCustomerToLists;
  // The main order bar shows and chooses the stock default.
  std::function<void(const std::string &)> setBarCustomer;
  // The send path takes a change of its settings.
  std::function<void(const std::function<void(TransmissionSettings &)> &)> changeSendPath;
};

class FrameCustomerPage final : public CustomerPageView {
public:
  FrameCustomerPage(const FrameDocumentRoles &roles, FrameCustomerPageParts parts)
      : m_roles(roles), m_parts(std::move(parts)) {}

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
  void AddChoice(const std::string &account);
  void ChangeSendPath(const std::function<void(TransmissionSettings &)> &change);

  const FrameDocumentRoles m_roles;
  FrameCustomerPageParts m_parts;
};

} // namespace qel
