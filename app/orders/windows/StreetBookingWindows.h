#pragma once
// The window kinds of the stock and option tickets that book trades done on
// the street. Each open makes a new modeless ticket on the desktop (any
// number may be open), which deletes itself when its window goes.
namespace qel {

class WindowKinds;

inline constexpr const char *kStockOrderOnTheStreetKind = "StockOrderOnTheStreet";
inline constexpr const char *kOptionOrderOnTheStreetKind = "OptionOrderOnTheStreet";
inline constexpr const char *kBondOrderOnTheStreetKind = "BondOrderOnTheStreet";
// The tickets read the document through their view: the station closes the
// open ones of these kinds (their windows' kinds) before the document goes.
inline constexpr const char *kStreetBookingKinds[] = {kStockOrderOnTheStreetKind, kOptionOrderOnTheStreetKind,
                                                      kBondOrderOnTheStreetKind};

// "StockOrderOnTheStreet" (the argument: a symbol copied into the ticket,
// bound when its box is next left) and "OptionOrderOnTheStreet" (the
// argument: a chain's series text, "IBM 17JAN20 150"; the input: its put or
// call word as a std::string), both over the StreetBookingView the context
// offers.
void RegisterStreetBookingWindows(WindowKinds &kinds);

} // namespace qel
