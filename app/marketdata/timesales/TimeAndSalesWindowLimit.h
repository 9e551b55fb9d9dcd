#pragma once
// How many time-and-sales windows may be open at once. The menu opener, the
// point-and-click windows' opener and the layout restore all ask here, so a
// value in the settings file counts the same way for each of them.

namespace qel {

// At most this many windows, whatever the settings say.
constexpr int kTimeAndSalesMaxWindows = 10;

// "TimeAndSalesDlg"/"Expire" (default 5): a value above 10 counts as 10, 0
// or below opens none; a value that is no number is refused (logged) and
// the default stands.
int GetTimeAndSalesExpire();

} // namespace qel
