#pragma once
// Who the station is: its id, branch and trader, as the station's modules
// read them.
#include <string>

namespace qel {

// Who the station is, as the router's messages name it.
struct StationIdentity {
  std::string stationId;
  std::string branch;
  std::string trader;
};

} // namespace qel
