/*
 * Gives the settings pages three interfaces to one document, so a page can work through the
 * interface it needs without knowing CBarDoc. List settings come back by value and go in whole: a
 * page edits its own copy, and the document learns of the change when that copy is passed to the
 * matching setter. The object has no state beyond its reference to the document.
 */
#pragma once
// The document's answers to the settings pages (SettingsPageRoles.h): its
// start-up tables' lists, its servers and routes and its switches, over the
// document itself. Offered by the document's side with its other roles.
#include "app/foundation/SettingsPageRoles.h"

namespace qel {

class CBarDoc;

class BarDocSettingsPages final : public SettingsPageTables, public SettingsPageServers, public SettingsPageSwitches {
public:
  // Stores the reference and calls nothing on the document, so it can be made while the document
  // is still being built.
  explicit BarDocSettingsPages(CBarDoc &doc) : m_doc(doc) {}

  // SettingsPageTables
  std::vector<SettingsBooth> Booths() const override;
  void ReplaceBooths(const std::vector<SettingsBooth> &booths) override;
  std::vector<std::string> RecentSymbols() const override;
  // The caller supplies the bound along with the list.
  void ReplaceRecentSymbols(const std::vector<std::string> &symbols, size_t limit) override;
  SettingsPairs RouteOverrides() const override;
  void SetRouteOverrides(const SettingsPairs &overrides) override;
  std::vector<std::string> ProhibitedSymbols() const override;
  void SetProhibitedSymbols(const std::vector<std::string> &symbols) override;
  SettingsPairs InitialQuantityOverrides() const override;
  void SetInitialQuantityOverrides(const SettingsPairs &overrides) override;
  std::map<std::string, std::string> LinkageEntries() const override;
  void SetLinkageEntries(const std::map<std::string, std::string> &entries) override;
  // Switches one type per call, unlike the setters around it, which take a whole collection.
  void SetNoticeType(const std::string &type, bool on) override;
  SettingsPairs CustomerOverrides() const override;
  void SetCustomerOverrides(const SettingsPairs &overrides) override;

  // SettingsPageServers
  std::vector<std::pair<std::string, std::vector<std::string>>> SprayRoutes() const override;
  // Not const, unlike the getters beside it, so a page needs a mutable reference to ask.
  std::string ResolveDestination(const std::string &route) override;
  void ReloadRouteDefinitions() override;
  void SetHomeBranch(const std::string &branch) override;
  std::string StationId() const override;
  int64_t StoredTimeSkew() const override;
  void SetServerMachines(SettingsServers servers, const std::vector<std::string> &names) override;
  void SetMachineName(const std::string &name) override;
  void SetRouterBackups(const std::string &secondary, const std::string &tertiary) override;
  void ReconnectCredit() override;
  void ResendStationIdentification() override;
  void MakeOptionProcessor() override;

  // SettingsPageSwitches
  void ClearCustomerChoices() override;
  void SetPropAccounts(const std::vector<std::string> &accounts) override;
  bool IsMyCustomer(const std::string &account) override;
  std::string BaseCurrency() const override;
  bool SetBaseCurrency(const std::string &currency) override;
  void SetHighFrequencySweep(bool on) override;

private:
  // Not owned: the document must outlive this object.
  CBarDoc &m_doc;
};

} // namespace qel
