#pragma once
// The window kinds of the stock and option tickets that book trades done on
// the street. Each open makes a new modeless ticket on the desktop (any
// number may be open), which deletes itself when its window goes.
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class WindowKinds;

// The tickets read the document through their view: the station closes the
// open ones of these kinds (their windows' kinds) before the document goes.
inline constexpr const char *kStreetBookingKinds[] = {kStockOrderOnTheStreetKind.text, kOptionOrderOnTheStreetKind.text,
                                                      kBondOrderOnTheStreetKind.text};

// The stock and the option ticket (kinds in app/ui/context/ToolWindowKinds.h),
// both over the StreetBookingView the context offers.
void RegisterStreetBookingWindows(WindowKinds &kinds);

} // namespace qel
