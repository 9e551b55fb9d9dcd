#pragma once
// "Trade Filter Setup": the price, size and condition clauses of a
// time-and-sales window's trade filter, shown from the window's filter and
// read back on OK.
#include "app/marketdata/timesales/TradeFilter.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CPriceSizeRangeFilter : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 307,
    kPriceOn = 2698,
    kPriceOp1 = 2688,
    kPrice1 = 2689,
    kPriceJoin = 2690,
    kPriceOp2 = 2691,
    kPrice2 = 2692,
    kSizeOn = 2699,
    kSizeOp1 = 2693,
    kSize1 = 2694,
    kSizeJoin = 2695,
    kSizeOp2 = 2696,
    kSize2 = 2697,
    kConditionOn = 3987,
    kConditionMode = 3989,
    kConditionText = 3988,
  };
  static constexpr const char *kCaption = "Trade Filter Setup";

  // owner: the filter the dialog starts from.
  CPriceSizeRangeFilter(plat::WindowServices &services, const TradeFilter &owner);
  static const plat::DialogTemplate &Template();
  // The filter read on OK (cleared before).
  const TradeFilter &Filter() const { return m_filter; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  // A bound's edit: false (and a box) when the text is no number in range.
  bool ReadPrice(int id, const char *field, double &value);
  bool ReadSize(int id, const char *field, uint32_t &value);

  TradeFilter m_owner;
  TradeFilter m_filter;
};

} // namespace qel
