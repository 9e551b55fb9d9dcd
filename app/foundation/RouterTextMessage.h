#pragma once
// One message an area hands to the router whole: where it goes, its kind
// letter and its text. Built with designated initialisers, so a destination
// and a text (both strings) cannot trade places at a call.
#include <string>

namespace qel {

// A text message of its own kind letter ('L' records, 'J' identity, 'X' an
// element, or the message an area built whole and hands over with its
// letter).
struct RouterTextMessage {
  std::string destination = {};
  char kind = 'L';
  std::string text = {};
};

} // namespace qel
