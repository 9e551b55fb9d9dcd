#pragma once
// The customer P/L windows' view of the station: the customer positions,
// the securities, the trader's accounts, the base currency and its rates,
// the cost per unit of the starting positions. It keeps the open windows
// (CCustomerPL2Vector), which the positions, the allocations and the order
// appliers mark for refresh through it; hands the document's opener the
// layout's saved windows; shows the recent list's lines of the P/L menu;
// and follows the base currency.
#include <string>
#include <vector>

#include "app/document/BaseCurrencySwitch.h"
#include "app/document/commands/CustomerPLCommands.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class AccountSymbolIndex;
class CBarDoc;
class StartingPositionsSource;

class FrameCustomerPL final : public CustomerPLStation,
                              public CustomerPLOpener,
                              public PositionWindows,
                              public CustomerPLMenu,
                              private BaseCurrencyListener {
public:
  FrameCustomerPL(CBarDoc &doc, const FrameDocumentRoles &roles);
  // The windows close and every hook the station was handed is taken back.
  ~FrameCustomerPL() override;
  FrameCustomerPL(const FrameCustomerPL &) = delete;
  FrameCustomerPL &operator=(const FrameCustomerPL &) = delete;

  CCustomerPL2Vector &OpenWindows() { return m_open; }
  // The recent list's lines as the menu shows them after its own items.
  const std::vector<PLMenuEntry> &MenuEntries() const { return m_menuEntries; }
  // The blotter's and the commands' opener: the account's window with the
  // default display type.
  void OpenCustomerPL(const std::string &accounts);

  // CustomerPLStation
  CustomerPositionCollection *PLPositions() override;
  Securities *PLSecurities() override;
  bool IsMyCustomer(const std::string &account) override;
  bool IsMyAllocationAccount(const std::string &account) override;
  bool IsStartupMode() override;
  std::string BaseCurrency() override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  std::string FormatRate(const std::string &from, const std::string &to) override;
  double CostPerUnit(const std::string &symbol) override;
  bool CostOfPositionEnabled() override;
  bool IsHouseDeskBranch() override;
  std::string Branch() override;
  bool CanTradeAnyAccount() override;
  // CustomerPLOpener
  void OpenCustomerPLWindow(const PlWindowEntry &saved) override;
  // PositionWindows: the P/L windows and the account-symbol index; the
  // point-and-click and flexible P/L windows are not in the station.
  void RefreshCustomerProfitLoss(const std::string &account, int flag) override;
  void RefreshStockPointNClick(const std::string &) override {}
  void UpdateFlexibleProfitLoss(DotOrder &, const std::string &) override {}
  void RefreshOptionPointNClick(const std::string &) override {}
  void AddAccountSymbol(const std::string &account, const std::string &symbol) override;
  // CustomerPLMenu
  void SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) override { m_menuEntries = entries; }

private:
  // The appliers' refresh requests (an execution report, an admin).
  class Hooks final : public NullApplierHooks {
  public:
    explicit Hooks(CCustomerPL2Vector &open) : m_windows(open) {}
    void RefreshCustomerPL(const std::string &account) override {
      if (!account.empty())
        m_windows.SetRefreshFlag(account, false);
    }

  private:
    CCustomerPL2Vector &m_windows;
  };
  void OnBaseCurrencyChanged(const std::string &currency) override { m_open.OnBaseCurrencyChanged(currency); }

  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  CustomerPLCommands *m_commands = nullptr;
  AccountSymbolIndex *m_accountSymbols = nullptr;
  StartingPositionsSource *m_starting = nullptr;
  CCustomerPL2Vector m_open;
  Hooks m_hooks{m_open};
  std::vector<PLMenuEntry> m_menuEntries;
};

} // namespace qel
