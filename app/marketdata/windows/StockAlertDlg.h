#pragma once
// "Price Alert": the definition of one symbol's price alert, a field at a
// time (ask, bid, sizes, net change, high, low, last) with its greater-than,
// less-than and equal-to values, listed and saved together with an optional
// comment. Opened with a symbol by the windows that work on it (the symbol
// fixed), or empty for a new alert.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/PriceEdit.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class PriceAlertWindowsStation;
class QuoteWatchKindsDialogs;
class Security;
class StockAlert;
class WindowKinds;

class CStockAlert : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 331,
    kIcon = 4,
    kGroup = 3340,
    kStockRadio = 3341,
    kOptionRadio = 3342,
    kSymbol = 3343,
    kCommentLabel = 3344,
    kComment = 3345,
    kIfThe = 3346,
    kField = 3347,
    kCurrent = 3348,
    kBecomes = 3349,
    kGreaterLabel = 3350,
    kGreater = 3351,
    kLessLabel = 3352,
    kLess = 3353,
    kEqualLabel = 3354,
    kEqual = 3355,
    kAdd = 3356,
    kClear = 3357,
    kModify = 3358,
    kDelete = 3359,
    kDeleteAll = 3360,
    kList = 3361,
    kTimer = 459,
    kTimerPeriodMs = 3000,
  };
  enum Column : int { kColField, kColGreater, kColLess, kColEqual };
  static constexpr const char *kKind = kStockAlertKind.text;
  static constexpr const char *kCaption = "Price Alert";

  // dialogs (may be null): the option symbol entry.
  CStockAlert(plat::WindowServices &services, PriceAlertWindowsStation &station, QuoteWatchKindsDialogs *dialogs,
              std::string symbol);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  class Rows final : public plat::ListSource {
  public:
    int RowCount() const override { return static_cast<int>(lines.size()); }
    const std::vector<plat::ListColumn> &Columns() const override { return columns; }
    std::string CellText(int row, int column) const override;
    plat::CellLook CellLookOf(int row, int column) const override;
    void OnRowPress(int row, bool left, unsigned keys) override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;
    void Changed() { NotifyReset(); }

    CStockAlert *owner = nullptr;
    std::vector<plat::ListColumn> columns;
    std::vector<std::array<std::string, 4>> lines;
    std::set<int> selected;
  };
  const Rows &List() const { return m_rows; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;

private:
  void FillAlertList();
  void OnFieldChosen();
  void OnSymbolKillFocus();
  void OnNumberKillFocus(int id);
  void RefreshCurrentValue();
  void OnAdd();
  void OnModify();
  void OnDelete();
  void OnOptionRadio();
  void OnStockRadio();
  std::string ChosenField() const;
  Security *FindSecurity();

  PriceAlertWindowsStation &m_station;
  QuoteWatchKindsDialogs *m_dialogs;
  std::string m_symbol;
  bool m_symbolGiven;
  Rows m_rows;
  // "greater than", "less than" and "equal to": '+' and '-' step by a cent.
  CPriceEdit m_greater;
  CPriceEdit m_less;
  CPriceEdit m_equal;
};

void RegisterStockAlertWindow(WindowKinds &kinds);

} // namespace qel
