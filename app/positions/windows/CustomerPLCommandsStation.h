#pragma once
// What the customer P/L windows' commands and panels read of the station:
// the accounts' customer records (the "InH" attribute, the risk-analysis
// mark, the delivery instruction), the risk-analysis cache, the document's
// "Show New Allocations", and the credit-limit server's figures, answered
// from the roles of the document's modules.
#include <functional>
#include <optional>
#include <string>

#include "app/positions/windows/CustomerPLViews.h"

namespace plat {
class WindowServices;
}

namespace qel {

class ApplierRole;
class AreaWindows;
class KnownAccounts;
class NewAllocationsSwitch;
class CCustomerPL2Vector;
class CustomerPLStation;
class CustomerPositionCollection;
class PMAReportServices;
struct DocumentSettings;

class CustomerPLCommandsStation final : public CustomerPLCommandView, public CustomerPLCreditView {
public:
  // "&Customer P/L..." of the main menu.
  static constexpr int kCustomerPLCommand = 20026;

  // The roles it answers from; positions, risk and windows may be null
  // (none in the station); the colour dialog opens by kind on windows.
  struct Roles {
    ApplierRole &customers;
    KnownAccounts &accounts;
    NewAllocationsSwitch &allocations;
    const DocumentSettings &settings;
    CustomerPositionCollection *positions = nullptr;
    PMAReportServices *risk = nullptr;
    AreaWindows *windows = nullptr;
  };
  explicit CustomerPLCommandsStation(const Roles &roles)
      : m_customers(roles.customers), m_accounts(roles.accounts), m_allocations(roles.allocations),
        m_settings(roles.settings), m_positions(roles.positions), m_risk(roles.risk), m_windows(roles.windows) {}

  // "&Customer P/L...": the customer and group chooser over the main
  // window, then the chosen selection's window through `open`.
  static void OnCustomerPL(plat::WindowServices &services, CustomerPLStation &station, CCustomerPL2Vector &windows,
                           plat::WindowId parent, const std::function<void(const std::string &)> &open);

  // CustomerPLCommandView
  bool IsInHouseAccount(const std::string &account) override;
  bool IsRiskAnalysisAccount(const std::string &account) override;
  void DumpRiskCache(const std::string &account) override;
  void SetDocumentShowAllocations(bool on) override;
  // The station has no colour dialog of the window's yet.
  bool HasColorDialog() override;
  // "Set Color": the colours go in, and after OK the chosen ones come back.
  bool ChooseColors(CustomerPLColorSet &colors, plat::WindowId owner) override;
  // CustomerPLCreditView
  bool IsCreditServerInUse() override;
  std::optional<CustomerPLServerFigures> ServerFigures(const std::string &account) override;
  bool IsKnownAccount(const std::string &account) override;
  std::string DeliveryInstruction(const std::string &account) override;
  bool IsPMAEnabled() override;

private:
  ApplierRole &m_customers;
  KnownAccounts &m_accounts;
  NewAllocationsSwitch &m_allocations;
  const DocumentSettings &m_settings;
  CustomerPositionCollection *m_positions;
  PMAReportServices *m_risk;
  AreaWindows *m_windows;
};

} // namespace qel
