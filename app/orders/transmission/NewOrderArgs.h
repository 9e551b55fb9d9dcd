#pragma once
// How a new order is handed to the send path: where it goes, the three
// switches the checks take, and the two answers to the QVR question. Named
// fields, because the two answers are both texts and once travelled swapped.
#include <string>

namespace qel {

struct NewOrderArgs {
  std::string route = {}; // a destination, a symbolic route or a ';' list
  int rateLimitFlag = 0;  // 1: counted for the message-rate window
  bool creditCheck = true;
  bool limitCheck = true;
  std::string infoTime = {};   // QVR information time: the "MT" item
  std::string infoSource = {}; // QVR information source: the "MS" item
};

} // namespace qel
