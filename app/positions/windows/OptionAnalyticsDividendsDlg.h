#pragma once
// "Option Analytics Dividends": one stock's twelve dividends and its default
// volatility as option analytics use them, or the dividends the quote feed
// projects for it, or none. Modal; the stock is chosen in its combo box
// (the stocks that have a record are listed). While the projected dividends
// wait for the stock's first price, a timer loads them again when it comes
// (giving up after about two minutes).
#include <cstdint>
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class COptionPositions;

class COptionAnalyticsDividendsDlg : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 232,
    kSymbol = 2190,
    kVolatilityGroup = 2191,
    kVolatility = 2189,
    kNoDividends = 2304,
    kUseProjected = 2541,
    kDividendsGroup = 2130,
    kUpdate = 2123,
  };
  static constexpr int kRows = 12;
  static constexpr uintptr_t kTimer = 1078;
  static constexpr uint32_t kTimerPeriodMs = 1000;
  static constexpr int kMaxTicks = 120;
  static constexpr const char *kTitle = "Option Analytics Dividends";
  // Row r: its ex-date picker and its amount edit.
  static const int kDateIds[kRows];
  static const int kAmountIds[kRows];

  // symbol: the stock shown first; may be empty.
  COptionAnalyticsDividendsDlg(plat::WindowServices &services, COptionPositions &store, std::string symbol);
  static const plat::DialogTemplate &Template();

  // Stores the rows and the default volatility in the stock's record; false
  // (the user told) when a typed number is refused, and nothing is stored.
  bool Update();
  const std::string &Symbol() const { return m_symbol; }
  bool TimerRunning() const { return m_timer != 0; }
  int Ticks() const { return m_ticks; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(uintptr_t timerId) override;

private:
  // mayWait: a stock without a record may start the wait for its price
  // (not when the wait itself ends).
  void Show(const std::string &symbol, bool mayWait = true);
  void OnSymbolTyped();
  void OnSymbolChosen();
  void OnDateChanged(int row);
  void OnNoDividends();
  void OnUseProjected();
  void ClearRow(int row);
  void EnableRows(bool enable);
  void StartTimerUnlessPriced();
  void StopTimer();
  bool AmountIsPositive(int row) const;

  COptionPositions &m_store;
  std::string m_symbol;
  uintptr_t m_timer = 0;
  int m_ticks = 0;
};

} // namespace qel
