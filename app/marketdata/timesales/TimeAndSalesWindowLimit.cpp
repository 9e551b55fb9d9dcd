/*
 * Describes the setting as one constant row of section, key, default and upper bound, and reads it
 * through that row.
 */
#include "app/marketdata/timesales/TimeAndSalesWindowLimit.h"

#include "app/foundation/WindowCountRow.h"

namespace qel {

namespace {

constexpr NumberSettingRow kTimeAndSalesExpireRow =
    WindowCountRow<kTimeAndSalesMaxWindows>("TimeAndSalesDlg", "Expire", "5");

} // namespace

int GetTimeAndSalesExpire() { return ReadSetting(kTimeAndSalesExpireRow); }

} // namespace qel
