// The full FIX engine's side of the side-by-side benchmark, compiled apart:
// its headers need C++14.
#include "bench/quickfix_side_parse.h"

#include <quickfix/Message.h>

int QuickfixParseFieldCount(const std::string &text) {
  FIX::Message message(text, false);
  int count = 0;
  for (FIX::FieldMap::iterator it = message.begin(); it != message.end(); ++it)
    ++count;
  return count;
}

std::size_t QuickfixFormatLength(const std::string &text) {
  FIX::Message message(text, false);
  return message.toString().size();
}
