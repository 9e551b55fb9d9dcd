#pragma once
// The one-letter items of a text order record's customer line ("T-ACC
// C-X5 G-NY"), found in one walk: an order's copy takes six of them, and a
// look-up a key walked the line six times and made a string of each key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

class RecordLetterItems {
public:
  explicit RecordLetterItems(std::string_view text) {
    while (!text.empty()) {
      const size_t blank = text.find(' ');
      const std::string_view item = text.substr(0, blank);
      text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
      if (item.size() < 2 || item[1] != '-' || item[0] < 'A' || item[0] > 'Z')
        continue;
      const auto slot = static_cast<size_t>(item[0] - 'A');
      const uint32_t bit = uint32_t{1} << slot;
      if ((m_found & bit) != 0)
        continue; // the first item of a key counts
      m_found |= bit;
      m_values[slot] = item.substr(2, kValueLimit);
    }
  }

  // The value of the first item of the capital letter given, cut to the
  // record's 31 characters; empty when there is none.
  std::string_view Value(char letter) const {
    if (letter < 'A' || letter > 'Z')
      return {};
    const auto slot = static_cast<size_t>(letter - 'A');
    return (m_found & (uint32_t{1} << slot)) != 0 ? m_values[slot] : std::string_view();
  }
  std::string operator()(char letter) const { return std::string(Value(letter)); }

private:
  static constexpr size_t kValueLimit = 31;
  uint32_t m_found = 0;
  std::array<std::string_view, 26> m_values;
};

} // namespace qel
