#include "tools/window-gallery/BondBookingPages.h"

#include "app/orders/windows/BondOrderOnTheStreet.h"
#include "tools/window-gallery/StreetBookingStation.h"

namespace qel::gallery {

namespace {

// Three executing brokers, the default clearing list; requests written for
// branch NYC.
StandInStreetStation &BondStation() {
  static StandInStreetStation station = [] {
    StandInStreetStation s;
    // Each name ends with a bar, the last one too.
    s.contraBrokers = "RUZA|GSCO|MLCO|";
    s.senderBranch = "NYC";
    return s;
  }();
  return station;
}

} // namespace

std::vector<Entry> BondBookingEntries() {
  return {
      {"bond-order-on-the-street", CBondOrderOnTheStreet::kIdd, "CBondOrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The same station supplies the roles and the second argument, so both see one state.
         return new CBondOrderOnTheStreet(s, RolesOf(BondStation()), BondStation());
       }},
  };
}

} // namespace qel::gallery
