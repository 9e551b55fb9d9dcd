/*
 * Builds the stock and option street tickets when the gallery calls their factories, each on a new
 * ticket object whose answers come through RolesOf from one shared station.
 */
#include "tools/window-gallery/StreetBookingPages.h"

#include "app/orders/windows/OptionOrderOnTheStreet.h"
#include "app/orders/windows/OrderOnTheStreet.h"
#include "tools/window-gallery/StreetBookingStation.h"

namespace qel::gallery {

namespace {

// Two executing and two clearing brokers, three recent symbols, every
// account self-locating.
StandInStreetStation &StreetStation() {
  // The lambda runs once, on the first call, so both pages and later openings see the same station
  // and its reference stays valid until the program exits.
  static StandInStreetStation station = [] {
    StandInStreetStation s;
    s.clearingBrokers = "DOV|PERS|";
    s.recentSymbols = {"IBM", "MSFT", "XYZ"};
    s.selfLocating = true;
    return s;
  }();
  return station;
}

} // namespace

std::vector<Entry> StreetBookingEntries() {
  return {
      {"order-on-the-street", COrderOnTheStreet::kIdd, "COrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The symbol is copied in before the ticket is returned.
         auto *ticket = new COrderOnTheStreet(s, RolesOf(StreetStation()));
         ticket->CopySymbol("IBM");
         return ticket;
       }},
      {"option-order-on-the-street", COptionOrderOnTheStreet::kIdd, "COptionOrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new COptionOrderOnTheStreet(s, RolesOf(StreetStation()));
       }},
  };
}

} // namespace qel::gallery
