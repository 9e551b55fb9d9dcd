#pragma once
// The customer P/L windows' view of the station: the customer positions,
// the securities, the trader's accounts, the base currency and its rates,
// the cost per unit of the starting positions. It keeps the open windows
// (CCustomerPL2Vector), which the positions, the allocations and the order
// appliers mark for refresh through it; hands the opener the layout's saved
// windows; keeps the recent list's lines of the P/L menu for the main
// window; and follows the base currency.
#include <functional>
#include <string>
#include <vector>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/ui/context/CustomerPLOpening.h"

namespace qel {

class AccountChecks;
class AccountSymbolIndex;
class ApplierRole;
class BaseCurrencyPairsSlot;
class CustomerPositionCollection;
class FlexPLStation;
class FoundationHost;
class QuoteSources;
class StartingPositionsSource;
struct DocumentSettings;
struct TraderRights;

class CustomerPLWindowsStation final : public CustomerPLStation,
                                       public CustomerPLOpener,
                                       public PositionWindows,
                                       public CustomerPLMenu,
                                       public CustomerPLFrameLinks,
                                       private BaseCurrencyListener {
public:
  // What the windows read; the pointers may be null (no positions, no
  // account index, no cost per unit, no opener, no rights, no base currency
  // listeners).
  struct Roles {
    AccountChecks &accounts;
    ApplierRole &customers;
    BaseCurrencyPairsSlot &baseCurrency;
    FoundationHost &foundation;
    QuoteSources &quotes;
    const DocumentSettings &settings;
    const TraderRights *rights = nullptr;
    BaseCurrencyListeners *listeners = nullptr;
    CustomerPositionCollection *positions = nullptr;
    AccountSymbolIndex *accountSymbols = nullptr;
    StartingPositionsSource *starting = nullptr;
    CustomerPLOpening *opener = nullptr;
  };
  // The opener takes the windows' refresh and the menu; the base currency's
  // slot is followed.
  explicit CustomerPLWindowsStation(Roles roles);
  // The windows close and what the opener and the base currency were handed
  // is taken back.
  ~CustomerPLWindowsStation() override;
  CustomerPLWindowsStation(const CustomerPLWindowsStation &) = delete;
  CustomerPLWindowsStation &operator=(const CustomerPLWindowsStation &) = delete;

  CCustomerPL2Vector &OpenWindows() { return m_open; }
  // The appliers' refresh requests (execution reports, admins) reach the
  // windows through these hooks, which the area adds to the document's.
  ApplierHooks &Hooks() { return m_hooks; }
  // The recent list's lines as the menu shows them after its own items.
  const std::vector<PLMenuEntry> &MenuEntries() const { return m_menuEntries; }
  // The blotter's and the commands' opener: the account's window with the
  // default display type.
  void OpenCustomerPL(const std::string &accounts);
  // The flexible P/L window's station (null: none); its allocation refresh
  // follows the customer P/L windows'.
  void SetFlexPL(FlexPLStation *flex);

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
  // PositionWindows: the P/L windows, the flexible P/L window (once handed
  // over), the stock and the option point-and-click windows (once the main
  // window hands them over) and the account-symbol index.
  void RefreshCustomerProfitLoss(const std::string &account, int flag) override;
  void RefreshStockPointNClick(const std::string &account) override;
  // The flexible P/L window hears of the fill through its station.
  void UpdateFlexibleProfitLoss(DotOrder &order, const std::string &secondAccount) override;
  void RefreshOptionPointNClick(const std::string &account) override;
  void AddAccountSymbol(const std::string &account, const std::string &symbol) override;
  // CustomerPLMenu
  void SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) override;
  // CustomerPLFrameLinks
  void SetStockPointNClickRefresh(std::function<void(const std::string &)> refresh) override;
  void SetOptionPointNClickRefresh(std::function<void(const std::string &)> refresh) override;
  void SetMenuSink(std::function<void(const std::vector<PLMenuEntry> &)> sink) override;

private:
  // The appliers' refresh requests (an execution report, an admin).
  class PLHooks final : public NullApplierHooks {
  public:
    explicit PLHooks(CCustomerPL2Vector &open) : m_windows(open) {}
    void RefreshCustomerPL(const std::string &account) override {
      if (!account.empty())
        m_windows.SetRefreshFlag(account, false);
    }

  private:
    CCustomerPL2Vector &m_windows;
  };
  void OnBaseCurrencyChanged(const std::string &currency) override { m_open.OnBaseCurrencyChanged(currency); }

  Roles m_roles;
  std::function<void(const std::string &)> m_stockPointNClick;
  std::function<void(const std::string &)> m_optionPointNClick;
  CCustomerPL2Vector m_open;
  PLHooks m_hooks{m_open};
  std::vector<PLMenuEntry> m_menuEntries;
  std::function<void(const std::vector<PLMenuEntry> &)> m_menuSink;
  FlexPLStation *m_flex = nullptr;
};

} // namespace qel
