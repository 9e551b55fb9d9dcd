#pragma once
// Where orders and the user meet the positions: every applied order change
// is linked to its account's position and the windows that show the
// account are told; the user corrects a position through the profit/loss
// adjustment dialog.
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class CustomerPositionCollection;
class DotOrder;
class OrderEntryDialogs;

// The windows that show accounts. The window layer implements it; without
// it nothing is refreshed.
class PositionWindows {
public:
  virtual ~PositionWindows() = default;
  // The customer P/L windows showing the account are marked for refresh.
  virtual void RefreshCustomerProfitLoss(const std::string &account, int flag) = 0;
  virtual void RefreshStockPointNClick(const std::string &account) = 0;
  virtual void UpdateFlexibleProfitLoss(DotOrder &order, const std::string &secondAccount) = 0;
  virtual void RefreshOptionPointNClick(const std::string &account) = 0;
  // The account-to-symbol index.
  virtual void AddAccountSymbol(const std::string &account, const std::string &symbol) = 0;
};

class PositionUpdates {
public:
  PositionUpdates(CustomerPositionCollection &positions, bool showTradesInCommGroup)
      : m_positions(positions), m_showTradesInCommGroup(showTradesInCommGroup) {}

  // "Positions" "ShowTradesInCommGroup", from the document's settings.
  void SetShowTradesInCommGroup(bool on) { m_showTradesInCommGroup = on; }
  void SetWindows(PositionWindows *windows) { m_windows = windows; }
  void SetDialogs(OrderEntryDialogs *dialogs) { m_dialogs = dialogs; }

  void UpdatePositionWindows(DotOrder *order, const char *secondAccount);
  // Opens the adjustment dialog filled in; applies what the user confirms.
  void MakeCustomerPositionAdjustment(const std::string &account, const std::string &symbol, int32_t quantity,
                                      const std::function<void(const std::string &)> &errorBox);
  // A manual adjustment from texts; false when a text is not a number.
  bool ApplyPositionAdjustment(const std::string &account, const std::string &symbol, const std::string &quantity,
                               const std::string &averagePrice);

private:
  CustomerPositionCollection &m_positions;
  bool m_showTradesInCommGroup;
  PositionWindows *m_windows = nullptr;
  OrderEntryDialogs *m_dialogs = nullptr;
};

} // namespace qel
