#pragma once
// The cash balances of a customer P/L window's account or group, one row per
// currency: the balance of the window's view, the rate to the base currency
// and the base-currency equivalent. Each P/L window keeps at most one, shows
// it again on its next "Cash Bal Details" and refreshes it on every rebuild;
// its close button only hides it. A double click opens an FX ticket for the
// currency against the dollar; Ctrl+C copies the rows.
#include <string>

#include "app/foundation/windows/SizingDialog.h"
#include "app/positions/windows/PLListLook.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class CustomerPosition;
struct CurrencyBalance;

// What the dialog reads of the station and opens through it.
class MoneyBalancesView {
public:
  virtual ~MoneyBalancesView() = default;
  // The document's base currency ("BaseCurrency" of "Currency").
  virtual std::string BaseCurrency() = 0;
  // 0 when there is no rate.
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) = 0;
  // The router's out-queues name an "FXTRADE" queue.
  virtual bool IsFxTradeAvailable() = 0;
  // The FX ticket's last pair ("LastCurrency" of "FxTrade", "EUR/USD" at first).
  virtual std::string LastCurrencyPair() = 0;
  virtual std::string MakeUsdPairSymbol(const std::string &currency) = 0;
  // The FX ticket for the pair, with the account filled in.
  virtual void OpenFxTrade(const std::string &pair, const std::string &account) = 0;
  virtual PLListLook ListLook() = 0;
};

class CMoneyBalancesDlg : public CSizingDialog {
public:
  enum : int { kIdd = 444, kList = 3547, kEditCopy = 57634 };
  static constexpr const char *kLayout = "MoneyBalance";
  static constexpr const char *kNothingToCopyText = "There are no items in the Cash Balances to copy";
  // The P/L window's title is followed by this one.
  static constexpr const char *kTitleSuffix = " - Cash Balance Details";

  // baseCurrency: the P/L window's (the fourth column's title).
  CMoneyBalancesDlg(plat::WindowServices &services, MoneyBalancesView &view, std::string baseCurrency);
  static const plat::DialogTemplate &Template();

  // Fills or refreshes the rows for the P/L window's view (1 intraday, 2
  // starting, 3 total); a null position changes nothing. Rows of currencies
  // that no longer qualify stay.
  bool SetPosition(const CustomerPosition *position, int view);
  // The currency's row, found or appended; -1 without a window.
  int UpdateCurrencyRow(const std::string &currency, const CurrencyBalance &balance, int view);
  void OnDblClkList(int row);
  void OnEditCopy();
  // The text Ctrl+C puts on the clipboard.
  std::string CopyText() const;

  CListCtrlEx &List() { return m_list; }

protected:
  bool OnInitDialog() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;
  void OnCancel() override { ShowWindow(plat::kSwHide); }

private:
  // The list tells its owner of a double click on a row.
  class BalancesList final : public CListCtrlEx {
  public:
    BalancesList(plat::WindowServices &services, CMoneyBalancesDlg &owner) : CListCtrlEx(services), m_owner(owner) {}
    void OnRowDoubleClick(int row, int /*column*/, bool /*on_expander*/) override { m_owner.OnDblClkList(row); }

  private:
    CMoneyBalancesDlg &m_owner;
  };

  MoneyBalancesView &m_view;
  const CustomerPosition *m_pPosition = nullptr;
  BalancesList m_list;
  std::string m_strBaseCurrency;
};

} // namespace qel
