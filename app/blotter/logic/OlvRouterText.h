#pragma once
// What the blotter's allocation and change-of-account texts may carry in a
// trader's field: the router reads them as they are, so a field holding a
// quote, an angle bracket, an ampersand or a control character (or a blank,
// where the record is cut at blanks) is refused, never escaped.
#include <string>

namespace qel {

inline bool IsRouterSafeField(const std::string &value, bool blankSeparated) {
  for (const char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '<' || c == '>' || c == '&' || u < 0x20 || u == 0x7f)
      return false;
    if (blankSeparated && c == ' ')
      return false;
  }
  return true;
}

// The refusal shown to the trader, naming the order and the field.
inline std::string RefusedFieldText(const std::string &order, const std::string &field) {
  return "Order " + order + ": the " + field +
         " holds a character the router does not take (a quote, '<', '>', '&', a control character or a "
         "blank). Nothing was sent.";
}

} // namespace qel
