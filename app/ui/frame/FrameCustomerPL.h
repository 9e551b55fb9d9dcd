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
class FrameFlexPL;
class CustomerPositionCollection;
class StartingPositionsSource;

class FrameCustomerPL final : public CustomerPLStation,
                              public CustomerPLOpener,
                              public PositionWindows,
                              public CustomerPLMenu,
                              private BaseCurrencyListener {
public:
  // What the start-up finds for the windows besides the roles; each may be
  // null (no positions, no account index, no cost per unit, no opener).
  struct Sources {
    CustomerPositionCollection *positions = nullptr;
    AccountSymbolIndex *accountSymbols = nullptr;
    StartingPositionsSource *starting = nullptr;
    CustomerPLOpening *opener = nullptr;
  };
  // The opener takes the windows' refresh and the menu; the base currency's
  // slot is followed.
  FrameCustomerPL(CBarDoc &doc, const FrameDocumentRoles &roles, Sources sources);
  // The windows close and what the opener and the base currency were handed
  // is taken back.
  ~FrameCustomerPL() override;
  FrameCustomerPL(const FrameCustomerPL &) = delete;
  FrameCustomerPL &operator=(const FrameCustomerPL &) = delete;

  CCustomerPL2Vector &OpenWindows() { return m_open; }
  // The appliers' refresh requests (execution reports, admins) reach the
  // windows through these hooks, which the start-up adds to the document's.
  ApplierHooks &Hooks() { return m_hooks; }
  // The recent list's lines as the menu shows them after its own items.
  const std::vector<PLMenuEntry> &MenuEntries() const { return m_menuEntries; }
  // The blotter's and the commands' opener: the account's window with the
  // default display type.
  void OpenCustomerPL(const std::string &accounts);
  // The flexible P/L window's frame (null: none); its allocation refresh
  // follows the customer P/L windows'.
  void SetFlexPL(FrameFlexPL *flex);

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
  // PositionWindows: the P/L windows, the flexible P/L window (once the
  // frame hands it over), the stock and the option point-and-click windows
  // (once the frame hands them over) and the account-symbol index.
  void RefreshCustomerProfitLoss(const std::string &account, int flag) override;
  void RefreshStockPointNClick(const std::string &account) override {
    if (m_stockPointNClick)
      m_stockPointNClick(account);
  }
  void SetStockPointNClickRefresh(std::function<void(const std::string &)> refresh) {
    m_stockPointNClick = std::move(refresh);
  }
  // The flexible P/L window hears of the fill through its frame.
  void UpdateFlexibleProfitLoss(DotOrder &order, const std::string &secondAccount) override;
  void RefreshOptionPointNClick(const std::string &account) override {
    if (m_optionPointNClick)
      m_optionPointNClick(account);
  }
  void SetOptionPointNClickRefresh(std::function<void(const std::string &)> refresh) {
    m_optionPointNClick = std::move(refresh);
  }
  void AddAccountSymbol(const std::string &account, const std::string &symbol) override;
  // CustomerPLMenu
  void SetPLMenuEntries(const std::vector<PLMenuEntry> &entries) override;
  // Where the entries are shown (the main window's "&P/L" menu); it gets
  // the entries so far at once.
  void SetMenuSink(std::function<void(const std::vector<PLMenuEntry> &)> sink);

private:
  std::function<void(const std::string &)> m_stockPointNClick;
  std::function<void(const std::string &)> m_optionPointNClick;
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

  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Sources m_sources;
  CCustomerPL2Vector m_open;
  PLHooks m_hooks{m_open};
  std::vector<PLMenuEntry> m_menuEntries;
  std::function<void(const std::vector<PLMenuEntry> &)> m_menuSink;
  FrameFlexPL *m_flex = nullptr;
};

} // namespace qel
