#include "app/marketdata/windows/QuoteWatchLook.h"

namespace qel {
namespace {

constexpr size_t kQuoteWatchLookFaceLimit = 31;

} // namespace

plat::FontSpec QuoteWatchFontSpec(const QuoteWatchFont &font) {
  plat::FontSpec spec;
  spec.face = font.face.substr(0, kQuoteWatchLookFaceLimit);
  // Tenths of a point at 96 dots to the inch, rounded.
  spec.height = static_cast<int>((static_cast<int64_t>(font.pointSizeTenths) * 96 + 360) / 720);
  spec.bold = font.bold;
  spec.italic = font.italic;
  return spec;
}

plat::ColorRef QuoteWatchRowColor(const QuoteWatchColors &colors, int tickDirection, double netChange) {
  if (colors.basis == QuoteWatchColorBasis::kTick) {
    if (tickDirection == 0)
      return colors.up;
    if (tickDirection == 1)
      return colors.down;
    return colors.unchanged;
  }
  if (netChange > 0)
    return colors.up;
  if (netChange < 0)
    return colors.down;
  return colors.unchanged;
}

int QuoteWatchTickImageOf(int tickDirection) {
  switch (tickDirection) {
  case 0:
    return kQuoteWatchTickUp;
  case 1:
    return kQuoteWatchTickDown;
  case 2:
    return kQuoteWatchTickUnchanged;
  default:
    return kQuoteWatchTickNone;
  }
}

} // namespace qel
