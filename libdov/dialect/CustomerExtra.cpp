/*
 * Reads and edits blank-separated "key-value" texts by plain scanning, keeping no state between
 * calls. FindValue and Replace first cut their text and key to the caller's Limits, while Take
 * edits the whole text in place. An item matches only when the full key stands at its start with
 * '-' right after it, so "T" passes over "TA-TRADER1".
 */
#include "libdov/dialect/CustomerExtra.h"

#include <algorithm>

namespace dov::customer_extra {

// The result is a view into the caller's text and must not outlive it. A first match with nothing
// after its '-' ends the search and reads like no item at all.
std::string_view FindValue(std::string_view text, std::string_view key, const Limits &limits) {
  text = text.substr(0, std::min(text.size(), limits.text));
  key = key.substr(0, std::min(key.size(), limits.key));
  while (!text.empty()) {
    const size_t blank = text.find(' ');
    const std::string_view item = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // The size test comes first: it keeps the index in range and passes over the empty items that
    // doubled blanks leave.
    if (item.size() > key.size() && item[key.size()] == '-' && item.substr(0, key.size()) == key) {
      std::string_view value = item.substr(key.size() + 1);
      return value.substr(0, std::min(value.size(), limits.value));
    }
  }
  return {};
}

// Characters past limits.text are missing from the result; the appended item is not counted
// against that limit.
std::string Replace(std::string_view source, std::string_view key, std::string_view value, const Limits &limits) {
  std::string text(source.substr(0, std::min(source.size(), limits.text)));
  std::string prefix(key.substr(0, std::min(key.size(), limits.key)));
  prefix += '-';
  const size_t search_end = std::min(text.size(), limits.search);
  for (size_t pos = 0; pos < search_end;) {
    const size_t blank = text.find(' ', pos);
    const size_t item_end = blank == std::string::npos ? text.size() : blank;
    const size_t prefix_end = pos + prefix.size();
    const bool within = !limits.whole_prefix || prefix_end <= search_end;
    if (within && prefix_end <= item_end && text.compare(pos, prefix.size(), prefix) == 0) {
      size_t erase_end = item_end;
      // All the blanks go with the item: "T-OLD   TA-TR" loses characters 0 to 7 and starts at
      // "TA-TR".
      while (erase_end < text.size() && text[erase_end] == ' ')
        ++erase_end;
      text.erase(pos, erase_end - pos);
      break;
    }
    if (blank == std::string::npos)
      break;
    pos = blank + 1;
  }
  if (!value.empty()) {
    if (!text.empty() && text.back() != ' ')
      text += ' ';
    text += prefix;
    text += value;
  }
  if (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

std::string Take(std::string &text, std::string_view key) {
  std::string head(key);
  head += '-';
  size_t cut = std::string::npos;
  size_t item = std::string::npos;
  if (text.compare(0, head.size(), head) == 0) {
    cut = item = 0;
  } else {
    // The leading blank keeps "Z" from matching inside "XZ-AB". In "X-1 Z-AB Y-2" cut is 3, item 4
    // and end 8, which leaves "X-1 Y-2".
    cut = text.find(" " + head);
    if (cut != std::string::npos)
      item = cut + 1;
  }
  if (cut == std::string::npos)
    return {};
  size_t end = text.find(' ', item);
  if (end == std::string::npos)
    end = text.size();
  std::string value = text.substr(item + head.size(), end - item - head.size());
  text.erase(cut, end - cut);
  return value;
}

} // namespace dov::customer_extra
