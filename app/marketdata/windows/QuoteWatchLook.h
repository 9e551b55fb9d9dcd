#pragma once
// What the quote watch windows share of their look: the list colours of a
// watch's section (background, up, down, unchanged and separator, and the
// basis the text colour follows), the grid font, and the rule that picks a
// row's text colour and tick arrow from its security.
#include <cstdint>
#include <string>

#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

// The item data that marks a separator row; a row whose chosen colour is
// this value is painted like a separator too.
inline constexpr plat::ColorRef kQuoteWatchSeparatorMark = 0xC7C7C7;

// The state images of a row: none, red down arrow, blue up arrow, black
// left-pointing arrow.
enum QuoteWatchTickImage : int {
  kQuoteWatchTickNone = 0,
  kQuoteWatchTickDown = 1,
  kQuoteWatchTickUp = 2,
  kQuoteWatchTickUnchanged = 3,
};

enum class QuoteWatchColorBasis : int { kNetChange = 0, kTick = 1 };

struct QuoteWatchColors {
  plat::ColorRef background = 0xE1FFFF;
  plat::ColorRef up = 0xFF0000;
  plat::ColorRef down = 0x0000FF;
  plat::ColorRef unchanged = 0;
  plat::ColorRef separator = 0x808080;
  QuoteWatchColorBasis basis = QuoteWatchColorBasis::kNetChange;
  bool operator==(const QuoteWatchColors &) const = default;
};

// "GridTypeFace", "GridPointSize" (tenths of a point), "GridFontBold" and
// "GridFontItalic" of a watch's section.
struct QuoteWatchFont {
  std::string face = "MS Sans Serif";
  int32_t pointSizeTenths = 80;
  bool bold = false;
  bool italic = false;
  bool operator==(const QuoteWatchFont &) const = default;
};

// The font the surface takes: the face cut to 31 characters, the height in
// pixels of the point font.
plat::FontSpec QuoteWatchFontSpec(const QuoteWatchFont &font);

// A row's text colour: by the tick direction (0 up, 1 down, else unchanged)
// or by the sign of the net change.
plat::ColorRef QuoteWatchRowColor(const QuoteWatchColors &colors, int tickDirection, double netChange);
// The state image of a tick direction: 0 up, 1 down, 2 unchanged, anything
// else (255: no quote yet) none.
int QuoteWatchTickImageOf(int tickDirection);

// A watch section's look as stored: colours as decimal 0x00BBGGRR (empty or
// 0xFF000000: the default; anything else past 0xFFFFFF or no number is
// refused with a log line and the default kept), the font keys, and the
// basis 0 or 1. The separator colour is read only when withSeparator.
QuoteWatchColors ReadQuoteWatchColors(const std::string &section, bool withSeparator);
// The same over a watch's own defaults.
QuoteWatchColors ReadQuoteWatchColors(const std::string &section, bool withSeparator, const QuoteWatchColors &defaults);
void WriteQuoteWatchColors(const std::string &section, const QuoteWatchColors &colors, bool withSeparator);
QuoteWatchFont ReadQuoteWatchFont(const std::string &section);
QuoteWatchFont ReadQuoteWatchFont(const std::string &section, const QuoteWatchFont &defaults);
void WriteQuoteWatchFont(const std::string &section, const QuoteWatchFont &font);

} // namespace qel
