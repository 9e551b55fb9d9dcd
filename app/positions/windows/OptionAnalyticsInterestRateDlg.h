#pragma once
// "Option Analytics Interest Rates": the nine default interest-rate points
// that every option analytics reads, and whether they follow the market's
// rate quotes ("Use Defaults"), with each term's market rate beside it while
// the quotes come in. Modal; what it stores every option window reads again.
#include <cstdint>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class COptionPositions;

class COptionAnalyticsInterestRateDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 235, kGroup = 2192, kUseDefaults = 2541 };
  static constexpr uintptr_t kTimer = 1077;
  static constexpr uint32_t kTimerPeriodMs = 1000;
  static constexpr const char *kTitle = "Option Analytics Interest Rates";

  // One term: its label, its rate edit and the static of its market rate
  // (the term's days and quote symbol are kInterestRateSymbols').
  struct Term {
    const char *label;
    int edit;
    int market;
  };
  static const Term kTerms[9];

  COptionAnalyticsInterestRateDlg(plat::WindowServices &services, COptionPositions &store);
  static const plat::DialogTemplate &Template();

  bool TimerRunning() const { return m_timer != 0; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(uintptr_t timerId) override;

private:
  void OnUseDefaults();
  void StopTimer();
  // The market rate of the term's quote symbol; 0 while it has none.
  double MarketRate(int term);

  COptionPositions &m_store;
  uintptr_t m_timer = 0;
};

} // namespace qel
