#pragma once
// "Book Foreign Exchange Trade": an over-the-counter currency trade booked as
// an order of the contra for the non-dollar currency at the entered rate,
// routed to "FXECHO". The two quantities and the rate stay consistent: a
// change of one works out the one changed longest ago from the other two.
#include <cstdint>
#include <string>

#include "app/trading/fx/FxBookingRules.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class FxBookingDesk;
class FxBookingOutlet;

class CBookFxTrade : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 337,
    kFirstLabel = 1659,
    kSecondLabel = 1660,
    kFirstCurrency = 3053,
    kSecondCurrency = 3060,
    kFirstQuantity = 3054,
    kSecondQuantity = 3058,
    kRate = 3062,
    kFlip = 2964,
    kSettlement = 3377,
    kContra = 3056,
    kAmerican = 3069,
    kEuropean = 3070,
    kTerms = 1733,
    kAccount = 1249,
    kBranchLabel = 1130,
    kBranch = 1133,
    kKeep = 1048,
    kBook = 1259,
    kReset = 1555,
  };
  static constexpr const char *kKind = kBookFxTradeKind.text;
  static constexpr int kTimerId = 559;

  // desk and outlet: the booking desk's two roles (one view offers both).
  CBookFxTrade(plat::WindowServices &services, FxBookingDesk &desk, FxBookingOutlet &outlet);
  static const plat::DialogTemplate &Template();
  // Found by kind: the desk book's area closes an open ticket while the
  // booking view it reads is there.
  std::string Kind() const override { return kKind; }

  void OnQuantityChanged(bool first);
  void OnRateChanged();
  void OnCurrencyChanged();
  void OnTermsChanged();
  void OnFlip();
  void OnSettlementDateChanged();
  void OnBookTrade();
  void OnReset();
  void RefreshTerms();
  // The quote symbol subscribed; empty while none.
  const std::string &QuoteSymbol() const { return m_quoteSymbol; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(uintptr_t timerId) override;

private:
  FxBookingRows Rows() const;
  FxBookingTerms Terms() const;
  void SubscribeQuote();
  void Recompute();
  void ApplyDefaultTerms();
  int32_t SettlementDate() const;
  void SetSettlementDate(int32_t date);
  void Refuse(const FxBookingRefusal &refusal);

  FxBookingDesk &m_desk;
  FxBookingOutlet &m_outlet;
  std::string m_quoteSymbol;
  bool m_dateChosen = false;
  bool m_refreshPending = false;
  int64_t m_firstStamp = 0;
  int64_t m_secondStamp = 0;
  int64_t m_rateStamp = 0;
  std::string m_firstPrevious;
  std::string m_secondPrevious;
  std::string m_ratePrevious;
};

void RegisterBookFxTradeWindow(WindowKinds &kinds);

} // namespace qel
