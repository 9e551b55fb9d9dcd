/*
 * Builds the colour tables from fixed values: a scheme name selects the stock or option table, and
 * a number selects the position table. The functions keep no state and return a new table on each
 * call, so holding on to a loaded table is up to the caller. Unknown scheme names end in a
 * computed blue gradient.
 */
#include "app/foundation/PointNClickColors.h"

namespace qel {

namespace {

using plat::Rgb;

// The single-hue steps lower red and green by 25 each time; blue stays 255.
constexpr plat::ColorRef PointNClickColorsSingleHue(int step) {
  // Step 0 gives 225 and step 6, the last stock entry, gives 75. Steps above 9 would go negative
  // and wrap in the uint8_t, so a longer table needs a smaller decrement.
  const auto level = static_cast<uint8_t>(225 - 25 * step);
  return Rgb(level, level, 255);
}

// Widens six single colours into pairs with equal halves, for schemes that make no difference
// between first and second.
OptionPointNClickColors PointNClickColorsBoth(const std::array<plat::ColorRef, 6> &colors) {
  OptionPointNClickColors table{};
  for (size_t i = 0; i < colors.size(); ++i)
    table[i] = {colors[i], colors[i]};
  return table;
}

// Shared by the "Primary" option scheme and the alternate position table, so an edit here changes
// both.
constexpr std::array<plat::ColorRef, 6> kPointNClickColorsPrimarySix = {
    Rgb(255, 255, 0), Rgb(0, 255, 0), Rgb(0, 255, 255), Rgb(255, 0, 0), Rgb(192, 192, 192), Rgb(255, 255, 255)};

} // namespace

StockPointNClickColors StockPointNClickColorTable(const std::string &scheme) {
  if (scheme == "Pastel")
    return {Rgb(128, 192, 255), Rgb(192, 192, 192), Rgb(255, 255, 128), Rgb(255, 210, 166),
            Rgb(192, 255, 128), Rgb(170, 170, 255), Rgb(255, 192, 203)};
  if (scheme == "Primary")
    return {Rgb(255, 255, 0),   Rgb(0, 255, 0),   Rgb(0, 255, 255), Rgb(255, 0, 0),
            Rgb(192, 192, 192), Rgb(255, 128, 0), Rgb(255, 0, 255)};
  StockPointNClickColors table{};
  for (size_t i = 0; i < table.size(); ++i)
    table[i] = PointNClickColorsSingleHue(static_cast<int>(i));
  return table;
}

OptionPointNClickColors OptionPointNClickColorTable(const std::string &scheme) {
  if (scheme == "Pastel")
    return PointNClickColorsBoth({Rgb(192, 222, 255), Rgb(255, 255, 192), Rgb(224, 224, 224), Rgb(224, 255, 192),
                                  Rgb(204, 204, 255), Rgb(255, 224, 255)});
  if (scheme == "Primary")
    return PointNClickColorsBoth(kPointNClickColorsPrimarySix);
  std::array<plat::ColorRef, 6> single{};
  for (size_t i = 0; i < single.size(); ++i)
    single[i] = PointNClickColorsSingleHue(static_cast<int>(i));
  return PointNClickColorsBoth(single);
}

OptionPointNClickColors OptionPositionColorTable(int alternate) {
  if (alternate != 0)
    return PointNClickColorsBoth(kPointNClickColorsPrimarySix);
  // The first colours repeat the "Pastel" option table, and each second one is a stronger shade of
  // its first. The values are written out separately, so a change to one table does not reach the
  // other.
  return {{{Rgb(192, 222, 255), Rgb(128, 192, 255)},
           {Rgb(255, 255, 192), Rgb(255, 255, 128)},
           {Rgb(224, 224, 224), Rgb(192, 192, 192)},
           {Rgb(224, 255, 192), Rgb(192, 255, 128)},
           {Rgb(204, 204, 255), Rgb(170, 170, 255)},
           {Rgb(255, 224, 255), Rgb(255, 204, 255)}}};
}

} // namespace qel
