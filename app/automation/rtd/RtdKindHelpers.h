#pragma once
// Small pieces the topic kinds share: text matching without regard to case,
// the help texts' length limits and the value forms of numbers.
#include <cstdint>
#include <limits>
#include <string>
#include <strings.h>

#include "app/automation/rtd/RtdServer.h"

namespace qel::rtd {

inline bool SameText(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }
inline bool SameText(const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// head + list, the list cut to listMax characters and the whole to totalMax.
inline std::string LimitedHelp(const char *head, std::string list, size_t listMax, size_t totalMax) {
  if (list.size() > listMax)
    list.resize(listMax);
  std::string text = head + list;
  if (text.size() > totalMax)
    text.resize(totalMax);
  return text;
}

// A whole number as a cell value: an integer while it fits 32 bits, else a
// double (a cell never shows a wrapped figure).
inline RtdValue WholeValue(int64_t n) {
  if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
    return RtdValue::Integer(static_cast<int32_t>(n));
  return RtdValue::Double(static_cast<double>(n));
}

// A number that reads as an empty cell when it is 0, whatever the
// ReturnZeros setting.
inline RtdValue NonZeroDouble(double d) { return d == 0 ? RtdValue::Text("") : RtdValue::Double(d); }
inline RtdValue PositiveWhole(int64_t n) { return n > 0 ? WholeValue(n) : RtdValue::Text(""); }

// A text of decimal digits only.
inline bool IsDigitsOnly(const std::string &text) {
  if (text.empty())
    return false;
  for (char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}

} // namespace qel::rtd
