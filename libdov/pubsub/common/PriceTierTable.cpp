/*
 * Reads the tier text into a map from tier id to its list of bands, writes it back, and finds the
 * tick size for a price. Parse cuts the text at each ';' and keeps only complete entries, using
 * number readers that yield 0 for text without digits. Lookup picks the tier and leaves the choice
 * of band to LookupPriceTierBand, which relies on the order in which Parse appended the bands.
 */
#include "libdov/pubsub/common/PriceTierTable.h"

#include <charconv>

#include <fmt/format.h>

namespace dov {
namespace {

bool IsTierBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The decimal integer at the start of the text (blanks and a sign allowed);
// no digits give 0. Values beyond 32 bits saturate.
int64_t LeadingInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsTierBlank(text[i]))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  // The cap of 2^32 lies above INT32_MAX, so an oversized id or decimals count still fails the
  // range check in Parse instead of being cut to a plausible number. Capping at each digit also
  // keeps the multiplication by ten well inside 64 bits.
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 32);
  return negative ? -value : value;
}

// The decimal floating value at the start of the text; none gives 0. The C
// locale's form whatever the program's locale is.
double LeadingDouble(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsTierBlank(text[i]))
    ++i;
  // std::from_chars accepts a minus sign but no plus, so a plus is skipped by hand.
  if (i < text.size() && text[i] == '+')
    ++i;
  double value = 0;
  auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0.0;
}

std::string GeneralFloat(float value) {
  // Six significant digits in the shorter of fixed and exponent form: 1000000 becomes "1e+06",
  // which LeadingDouble reads back.
  char buffer[32];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}

} // namespace

void PrintTo(const PriceTierBand &band, std::ostream *os) {
  *os << "{" << band.lowestPrice << ", " << band.tickSize << ", " << band.decimals << "}";
}

bool PriceTierTable::Parse(std::string &input) {
  m_tiers.clear();
  // A moved-from string has an unspecified value, so the clear that follows is what guarantees the
  // caller an empty text.
  const std::string text = std::move(input);
  input.clear();
  constexpr size_t npos = std::string::npos;
  size_t position = 0;
  // An entry counts only once its ';' is found; a tail without one is ignored.
  for (size_t end = text.find(';', position); end != npos; position = end + 1, end = text.find(';', position)) {
    // Each separator is searched from the entry's start without stopping at
    // its ';', as the server's own reader does; well-formed tables never
    // notice.
    int64_t id = -1;
    // -1 means that the field was not found or was empty, which keeps a missing price apart from a
    // valid price of 0.
    float lowest = -1, tick = -1;
    int64_t decimals = 0;
    // In "1|2;3|0|0.01|2;" the first entry borrows bars from the second: it reads price 2, tick 0
    // and decimals 0, and is dropped. The next entry still starts right after the first ';', so
    // tier 3 is read whole.
    size_t bar1 = text.find('|', position);
    if (bar1 != npos && bar1 != position)
      id = LeadingInt(std::string_view(text).substr(position, bar1 - position));
    if (bar1 != npos) {
      size_t bar2 = text.find('|', bar1 + 1);
      std::string_view part = std::string_view(text).substr(bar1 + 1, bar2 == npos ? npos : bar2 - bar1 - 1);
      if (bar2 != npos && !part.empty())
        lowest = static_cast<float>(LeadingDouble(part));
      size_t bar3 = bar2 == npos ? npos : text.find('|', bar2 + 1);
      if (bar3 != npos) {
        std::string_view tickPart = std::string_view(text).substr(bar2 + 1, bar3 - bar2 - 1);
        if (!tickPart.empty())
          tick = static_cast<float>(LeadingDouble(tickPart));
        size_t decimalsEnd = text.find(';', bar3 + 1);
        std::string_view decimalsPart = std::string_view(text).substr(bar3 + 1, decimalsEnd - bar3 - 1);
        decimals = decimalsPart.empty() ? 0 : LeadingInt(decimalsPart);
      }
    }
    // The upper limits must be tested before the casts to 32 bits. A tick of 0 is stored, but a
    // lookup that ends on that band reports not found.
    if (id >= 0 && id <= INT32_MAX && lowest > -1 && tick > -1 && decimals > 0 && decimals <= INT32_MAX)
      m_tiers[static_cast<int32_t>(id)].push_back(PriceTierBand{lowest, tick, static_cast<int32_t>(decimals)});
  }
  return !m_tiers.empty();
}

// Appends to out without clearing it, so the caller decides what comes before the table.
void PriceTierTable::Format(std::string &out) const {
  for (const auto &[id, bands] : m_tiers)
    for (const PriceTierBand &band : bands)
      out +=
          fmt::format("{}|{}|{}|{};", id, GeneralFloat(band.lowestPrice), GeneralFloat(band.tickSize), band.decimals);
}

PriceTierLookup LookupPriceTierBand(std::span<const PriceTierBand> bands, double price) {
  PriceTierLookup result;
  // There is no early exit: each match overwrites the one before. With bands from 0 and from 1, a
  // price of 12 matches both and keeps the second. A price below all bands leaves the zeros, which
  // means not found.
  for (const PriceTierBand &band : bands) {
    if (price >= static_cast<double>(band.lowestPrice)) {
      result.tickSize = band.tickSize;
      result.decimals = band.decimals;
    }
  }
  result.found = result.tickSize > 0 && result.decimals > 0;
  return result;
}

PriceTierLookup PriceTierTable::Lookup(int32_t tierId, double price) const {
  // Uses find because operator[] would insert an empty tier and is not available on a const map.
  auto tier = m_tiers.find(tierId);
  if (tier == m_tiers.end())
    return {};
  return LookupPriceTierBand(tier->second, price);
}

} // namespace dov
