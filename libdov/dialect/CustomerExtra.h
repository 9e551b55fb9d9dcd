#pragma once
// The customer-extra text (tag 11000 of a message, the customer line of a text
// order, the items an order request keeps): blank-separated items, each a
// key, '-' and a value ("T-ACC TA-TRADER1 Z-AC"). One reader and one editor
// serve every holder; each holder reads and writes within its own cut-offs.
#include <cstddef>
#include <string>
#include <string_view>

namespace dov::customer_extra {

inline constexpr size_t kNoLimit = static_cast<size_t>(-1);

struct Limits {
  size_t text = kNoLimit;  // characters of the text looked at
  size_t key = kNoLimit;   // characters of the key used
  size_t value = kNoLimit; // characters of a value returned
  // Replace: an item is replaced only when it begins within this many
  // characters of the text, or, with whole_prefix, when its key and '-' end
  // within them; a later item of the same key stays and the new one is added.
  size_t search = kNoLimit;
  bool whole_prefix = false;
};

// A message's items (CDovFix::GetCustomerExtraItem / SetCustomerExtraItem).
inline constexpr Limits kMessageRead{.text = 255, .key = 14, .value = 63};
inline constexpr Limits kMessageWrite{.text = 255, .key = 15, .search = 127};
// A token of a customer-extra text (FindTokenValue).
inline constexpr Limits kTokenRead{.text = 255, .key = 14, .value = 31};
// The items of a text order record (the record's customer line is a line of
// at most 127 characters).
inline constexpr Limits kRecordRead{.value = 31};
inline constexpr Limits kRecordWrite{.key = 15, .search = 127, .whole_prefix = true};

// The value of the first item whose key is key; empty when none.
std::string_view FindValue(std::string_view text, std::string_view key, const Limits &limits);

// The text with the key's first item (and the blanks after it) removed and,
// for a non-empty value, "key-value" appended after one blank; one trailing
// blank is dropped.
std::string Replace(std::string_view text, std::string_view key, std::string_view value, const Limits &limits);

// Takes the key's first item out of the text and returns its value (empty
// when there is none). The blank before the item goes with it; an item at
// the start leaves the blank after it. Order requests merge letters this way.
std::string Take(std::string &text, std::string_view key);

} // namespace dov::customer_extra
