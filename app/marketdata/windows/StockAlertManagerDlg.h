#pragma once
// "Price Alert Manager": every price alert by symbol with whether it is
// enabled; alerts are made, changed, enabled, disabled and deleted here, one
// by one or all at once. Modal.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/windows/AlertPickedRows.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/controls/SourceColumnLayout.h"

namespace qel {

class PriceAlertWindowsStation;
class WindowKinds;

class CStockAlertManager : public CSizingDialog {
public:
  enum : int {
    kIdd = 332,
    kIcon = 4,
    kGroup = 3370,
    kList = 3371,
    kNew = 3372,
    kModify = 3373,
    kEnable = 3374,
    kDisable = 3375,
    kDelete = 3376,
    kEnableAll = 3377,
    kDisableAll = 3378,
    kDeleteAll = 3379,
    kNote = 3380,
  };
  static constexpr const char *kKind = kStockAlertManagerKind.text;
  static constexpr const char *kCaption = "Price Alert Manager";
  static constexpr const char *kPlacementSection = "StockAlertManagerPos";
  static constexpr const char *kColumnLayout = "StockAlertManager";

  CStockAlertManager(plat::WindowServices &services, PriceAlertWindowsStation &station);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  class Rows final : public AlertPickedRows {
  public:
    int RowCount() const override { return static_cast<int>(lines.size()); }
    const std::vector<plat::ListColumn> &Columns() const override { return columns; }
    std::string CellText(int row, int column) const override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;
    // Columns are dragged to other places; the layout keeps places and widths.
    plat::ListHeaderLook HeaderLook() const override;
    void OnListEvent(const plat::ListEvent &event) override;
    void Changed() { NotifyReset(); }

    CStockAlertManager *owner = nullptr;
    std::vector<plat::ListColumn> columns;
    std::unique_ptr<SourceColumnLayout> layout;      // from the window's start
    std::vector<std::pair<std::string, bool>> lines; // symbol, enabled
  };
  const Rows &List() const { return m_rows; }
  void RefreshList();

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  std::vector<std::string> SelectedSymbols() const;
  void OnNew();
  void OnModify();
  void OnDelete();
  void OnSetEnabled(bool enabled);
  void OnSetAllEnabled(bool enabled);
  void OnDeleteAll();

  PriceAlertWindowsStation &m_station;
  Rows m_rows;
};

void RegisterStockAlertManagerWindow(WindowKinds &kinds);

} // namespace qel
