#pragma once
// The window kinds of the stock and option tickets that book trades done on
// the street. Each open makes a new modeless ticket on the desktop (any
// number may be open), which deletes itself when its window goes.
#include "app/foundation/WindowKind.h"

namespace qel {

class WindowKinds;

// The stock ticket, for a symbol copied into it (bound when its box is next
// left; empty: none), and the bond ticket.
inline constexpr TextWindowKind kStockOrderOnTheStreetKind{"StockOrderOnTheStreet"};
inline constexpr const char *kOptionOrderOnTheStreetKind = "OptionOrderOnTheStreet";
inline constexpr PlainWindowKind kBondOrderOnTheStreetKind{"BondOrderOnTheStreet"};
// The tickets read the document through their view: the station closes the
// open ones of these kinds (their windows' kinds) before the document goes.
inline constexpr const char *kStreetBookingKinds[] = {kStockOrderOnTheStreetKind.text, kOptionOrderOnTheStreetKind,
                                                      kBondOrderOnTheStreetKind.text};

// The stock ticket and "OptionOrderOnTheStreet" (the
// argument: a chain's series text, "IBM 17JAN20 150"; the input: its put or
// call word as a std::string), both over the StreetBookingView the context
// offers.
void RegisterStreetBookingWindows(WindowKinds &kinds);

} // namespace qel
