#pragma once
// "Price Alert Notification": the alerts the once-a-second check found
// triggered, one row per symbol with the text of what its quote met. The
// trader dismisses them (seven hours), snoozes them for a chosen time, or
// opens an alert's definition by a double click. The check makes the window
// when none is open (and beeps); it deletes itself when closed.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/marketdata/windows/AlertPickedRows.h"

namespace qel {

class CStockAlertNotify;
class PriceAlertWindowsStation;

// The one open window, as its opener finds it: set while it lives.
struct StockAlertNotifyOpen {
  CStockAlertNotify *window = nullptr;
};

class CStockAlertNotify : public CSizingDialog {
public:
  enum : int {
    kIdd = 336,
    kIcon = 4,
    kList = 3330,
    kDismiss = 3331,
    kDismissAll = 3332,
    kSnooze = 3333,
    kSnoozeList = 3334,
    kNote = 3335,
  };
  enum Column : int { kColSymbol, kColAlert };
  static constexpr const char *kCaption = "Price Alert Notification";
  static constexpr const char *kPlacementSection = "Price Alert Notification";

  CStockAlertNotify(plat::WindowServices &services, PriceAlertWindowsStation &station,
                    std::shared_ptr<StockAlertNotifyOpen> open);
  ~CStockAlertNotify() override;
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "StockAlertNotify"; }

  // The symbol's row (case ignored) takes the text, or a row is appended.
  void AddAlertRow(const std::string &symbol, const std::string &text);
  // Shown in its normal state (a minimised window is restored) and repainted.
  void ShowNormal();

  class Rows final : public AlertPickedRows {
  public:
    int RowCount() const override { return static_cast<int>(lines.size()); }
    const std::vector<plat::ListColumn> &Columns() const override { return columns; }
    std::string CellText(int row, int column) const override;
    void OnRowDoubleClick(int row, int column, bool onExpander) override;
    void Changed() { NotifyReset(); }

    CStockAlertNotify *owner = nullptr;
    std::vector<plat::ListColumn> columns;
    std::vector<std::pair<std::string, std::string>> lines; // symbol, text
  };
  const Rows &List() const { return m_rows; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void PostNcDestroy() override;

private:
  void OnDismiss();
  void OnDismissAll();
  void OnSnooze();
  void OnEditSelected();
  // Each selected row's alert sleeps until the time; its row goes (a row
  // whose alert cannot be had stays). The window closes once empty.
  void SnoozeRows(const std::vector<int> &rows, bool sevenHours, const std::string &choice);
  void Close();

  PriceAlertWindowsStation &m_station;
  std::shared_ptr<StockAlertNotifyOpen> m_open;
  Rows m_rows;
  bool m_closed = false;
};

} // namespace qel
