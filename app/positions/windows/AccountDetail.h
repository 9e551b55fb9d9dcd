#pragma once
// "Account Detail": one row per account and per account group of the
// trader, setting gross money, profit and loss and the Reg T figures against
// the credit limits. Two tabs: the station's own figures from the customer
// positions, and (only with a credit-limit processor) the figures the
// credit-limit server publishes. The server tab refreshes every second; the
// station tab only on demand (tab change, "Refresh", the hide box). A
// modeless top-level window; OK and close destroy it, so the command makes a
// fresh one next time.
#include <cstdint>
#include <string>

#include "app/foundation/windows/SizingDialog.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/core/Types.h"

namespace dov {
class CTarv6Account;
}

namespace qel {

class CustomerPosition;
class CustomerPositionCollection;

// The window kind (and its placement section).

// What the account detail window reads of the station.
class AccountDetailView {
public:
  virtual ~AccountDetailView() = default;
  // The customer positions; null while the station has none.
  virtual CustomerPositionCollection *DetailPositions() = 0;
  // The trader's customer or allocation account (a group by its name).
  virtual bool IsMyAccount(const std::string &name) = 0;
  virtual bool IsKnownAccount(const std::string &name) = 0;
  // The document's base currency (empty: US dollars).
  virtual std::string BaseCurrency() = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // Portfolio margin is switched on ("EnablePMA") and the account's customer
  // record takes part in it.
  virtual bool IsPortfolioMarginAccount(const std::string &account) = 0;
  // The credit-limit processor exists (the server tab is offered).
  virtual bool HasCreditProcessor() = 0;
  // The server's record of the account or group; null without a processor
  // or for an empty name.
  virtual dov::CTarv6Account *FindServerAccount(const std::string &name) = 0;
  // When the server's latest update arrived; 0 before the first.
  virtual plat::FileTime ServerTimeStamp() = 0;
};

class CAccountDetail : public CSizingDialog {
public:
  enum : int {
    kIdd = 158,
    kStationList = 1098,
    kServerList = 3542,
    kAsOf = 1360,
    kNote = 1132,
    kTab = 3120,
    kHideAccounts = 3591,
    kRefresh = 1391,
  };
  enum : uintptr_t { kRefreshTimer = 563 };
  static constexpr uint32_t kRefreshMs = 1000;
  static constexpr const char *kTitle = "Account Detail";
  static constexpr const char *kSection = "AccountDetail";
  static constexpr const char *kServerLayout = "AccountDetailTarv6";
  static constexpr const char *kHideKey = "HideAccountsWithNoTrades";
  static constexpr const char *kGroupPrefix = "GROUP - ";

  CAccountDetail(plat::WindowServices &services, AccountDetailView &view, const std::string &currency = {});
  ~CAccountDetail() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kAccountDetailKind.text; }

  // Opens the window, or shows the visible one and brings it to the top.
  static bool Open(WindowContext &context);

  // Rebuilds the list of the tab (0 station, 1 server; any other: nothing).
  void Refresh(int tab);
  // Stores the currency and writes the note.
  void SetCurrencyNote(const std::string &currency);
  // One server row for the account or group; none for a name that is not
  // the trader's, that the server has no record of, or (hide on) that has
  // neither gross money nor a start position.
  void AddServerRow(const std::string &name, bool hide, bool isGroup);

  void OnRefresh() { Refresh(m_nCurrentTab); }
  void OnHideAccounts();
  void OnSelChangeTab();
  // A double click on a station row: a group's members in a box.
  void OnDblClkList(int row);

  int CurrentTab() const { return m_nCurrentTab; }
  // Accounts and groups with neither money nor limits at the last station
  // refresh.
  int EmptyCount() const { return m_emptyCount; }
  CListCtrlEx &StationList() { return m_stationList; }
  CListCtrlEx &ServerList() { return m_serverList; }

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t timer) override;
  void OnClose() override;
  void OnOK() override { OnClose(); }
  void OnCancel() override { OnClose(); }

private:
  class StationRows final : public CListCtrlEx {
  public:
    StationRows(plat::WindowServices &services, CAccountDetail &owner) : CListCtrlEx(services), m_owner(owner) {}
    void OnRowDoubleClick(int row, int /*column*/, bool /*on_expander*/) override { m_owner.OnDblClkList(row); }

  private:
    CAccountDetail &m_owner;
  };

  void SetUpList(CListCtrlEx &list, int id, const char *layout, bool server);
  void FillStationList(bool hide, double rate);
  void AddStationRow(CustomerPosition &position, bool hide, double rate);
  void AddStationGroupRow(CustomerPosition &group, bool hide, double rate);
  std::string FillServerList(bool hide);
  bool HideChecked() const;

  AccountDetailView &m_view;
  int m_nCurrentTab = 0;
  std::string m_currency;
  StationRows m_stationList;
  CListCtrlEx m_serverList;
  int m_emptyCount = 0;
};

// The window's row in the window registry ("AccountDetail").
class WindowKinds;
void RegisterAccountDetailWindow(WindowKinds &kinds);

} // namespace qel
