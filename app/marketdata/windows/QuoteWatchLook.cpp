/*
 * Turns a watch's settings section into its colours and grid font and back, and picks a row's text
 * colour and arrow. Colours are read one key at a time, so a bad value costs only its own key and
 * falls back to that key's default. The writers use the same keys in plain decimal; reader and
 * writer have to be given the same section and the same withSeparator to match. No state is kept
 * between calls.
 */
#include "app/marketdata/windows/QuoteWatchLook.h"

#include "app/foundation/SettingsTable.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {
namespace {

constexpr size_t kQuoteWatchLookFaceLimit = 31;
constexpr const char *kQuoteWatchLookSource = "QuoteWatchLook.cpp";
// The stored colour that stands for the default.
constexpr int64_t kQuoteWatchLookDefaultMarker = 0xFF000000LL;
constexpr int64_t kQuoteWatchLookColorMax = 0xFFFFFF;

// Keys named at run time: the section is the watch's.
constexpr NumberSettingRow kQuoteWatchLookPointRow = NumberRow("", "GridPointSize", "80", 10, 1000);

plat::ColorRef QuoteWatchLookColor(const std::string &section, const char *key, plat::ColorRef fallback) {
  const std::string text = ReadSettingIn(TextRow("", key), section);
  // An empty or blank text counts as no choice made, so it takes the fallback without a log line.
  if (text.find_first_not_of(" \t") == std::string::npos)
    return fallback;
  // The upper bound is the marker, not the largest colour, so that 4278190080 still parses and can
  // be told from a bad value. 255 passes as red (0x0000FF), while 16777216 parses too but lies one
  // past the colour limit and is refused below.
  const dov::NumberOr<int64_t> value = dov::ReadInt64InRange(text, key, 0, kQuoteWatchLookDefaultMarker);
  if (value && *value == kQuoteWatchLookDefaultMarker)
    return fallback;
  if (!value || *value > kQuoteWatchLookColorMax) {
    BugOutLog(1, kQuoteWatchLookSource, __LINE__, "[%s] %s \"%s\" is no colour; the default kept", section.c_str(), key,
              text.c_str());
    return fallback;
  }
  return static_cast<plat::ColorRef>(*value);
}

void QuoteWatchLookWriteNumber(const std::string &section, const char *key, int64_t value) {
  WriteSettingText(section.c_str(), key, std::to_string(value));
}

} // namespace

plat::FontSpec QuoteWatchFontSpec(const QuoteWatchFont &font) {
  plat::FontSpec look;
  look.face = font.face.substr(0, kQuoteWatchLookFaceLimit);
  look.height = plat::PointFontPixels(font.pointSizeTenths);
  look.bold = font.bold;
  look.italic = font.italic;
  return look;
}

plat::ColorRef QuoteWatchRowColor(const QuoteWatchColors &colors, int tickDirection, double netChange) {
  if (colors.basis == QuoteWatchColorBasis::kTick) {
    if (tickDirection == 0)
      return colors.up;
    if (tickDirection == 1)
      return colors.down;
    // Direction 2 and 255 (no quote yet) both end here, so the tick basis has no separate colour
    // for a missing quote.
    return colors.unchanged;
  }
  if (netChange > 0)
    return colors.up;
  if (netChange < 0)
    return colors.down;
  return colors.unchanged;
}

// The direction cannot serve as the image index: direction 0 is image 2, while image 0 means no
// arrow.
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

QuoteWatchColors ReadQuoteWatchColors(const std::string &section, bool withSeparator) {
  return ReadQuoteWatchColors(section, withSeparator, QuoteWatchColors{});
}

QuoteWatchColors ReadQuoteWatchColors(const std::string &section, bool withSeparator,
                                      const QuoteWatchColors &defaults) {
  // Starting from the defaults gives the separator a value when it is not read.
  QuoteWatchColors colors = defaults;
  colors.background = QuoteWatchLookColor(section, "BackColor", defaults.background);
  colors.up = QuoteWatchLookColor(section, "UpColor", defaults.up);
  colors.down = QuoteWatchLookColor(section, "DownColor", defaults.down);
  colors.unchanged = QuoteWatchLookColor(section, "UnchangedColor", defaults.unchanged);
  if (withSeparator)
    colors.separator = QuoteWatchLookColor(section, "SeparatorColor", defaults.separator);
  const int32_t basis = ReadSettingIn(NumberRow("", "TextColorBasis", "0", 0, 1), section);
  colors.basis = basis == 1 ? QuoteWatchColorBasis::kTick : QuoteWatchColorBasis::kNetChange;
  return colors;
}

void WriteQuoteWatchColors(const std::string &section, const QuoteWatchColors &colors, bool withSeparator) {
  QuoteWatchLookWriteNumber(section, "BackColor", colors.background);
  QuoteWatchLookWriteNumber(section, "UpColor", colors.up);
  QuoteWatchLookWriteNumber(section, "DownColor", colors.down);
  QuoteWatchLookWriteNumber(section, "UnchangedColor", colors.unchanged);
  // Without the separator its stored key is left as it was, so a watch that has none does not
  // overwrite it.
  if (withSeparator)
    QuoteWatchLookWriteNumber(section, "SeparatorColor", colors.separator);
  QuoteWatchLookWriteNumber(section, "TextColorBasis", colors.basis == QuoteWatchColorBasis::kTick ? 1 : 0);
}

QuoteWatchFont ReadQuoteWatchFont(const std::string &section) { return ReadQuoteWatchFont(section, QuoteWatchFont{}); }

QuoteWatchFont ReadQuoteWatchFont(const std::string &section, const QuoteWatchFont &defaults) {
  QuoteWatchFont font;
  font.face =
      ReadSettingIn(TextRow("", "GridTypeFace", defaults.face.c_str()), section).substr(0, kQuoteWatchLookFaceLimit);
  font.pointSizeTenths = ReadSettingIn(kQuoteWatchLookPointRow, section);
  // The bold and italic tests differ for negative numbers: a stored 700 gives bold and -1 does
  // not, while -1 under the italic key gives italic.
  font.bold = ReadSettingIn(NumberRow("", "GridFontBold", "0", INT32_MIN, INT32_MAX), section) > 0;
  font.italic = ReadSettingIn(NumberRow("", "GridFontItalic", "0", INT32_MIN, INT32_MAX), section) != 0;
  return font;
}

void WriteQuoteWatchFont(const std::string &section, const QuoteWatchFont &font) {
  // Cut the same way as on reading, so a face of 40 characters is stored as its first 31.
  WriteSettingText(section.c_str(), "GridTypeFace", font.face.substr(0, kQuoteWatchLookFaceLimit));
  QuoteWatchLookWriteNumber(section, "GridPointSize", font.pointSizeTenths);
  QuoteWatchLookWriteNumber(section, "GridFontBold", font.bold ? 1 : 0);
  QuoteWatchLookWriteNumber(section, "GridFontItalic", font.italic ? 1 : 0);
}

} // namespace qel
