/*
 * Passes the current colors to a typed dialog and turns its answer into new colors, or into no
 * value when the dialog did not open or ended with a code other than 1. Callers can then keep what
 * they had.
 */
#include "app/marketdata/windows/QuoteWatchColorChoices.h"

#include "app/ui/context/ColorChoiceRequests.h"

namespace qel {

std::optional<QuoteWatchColors> ChooseQuoteWatchColors(TypedWindowOpening &windows, const QuoteWatchColors &colors,
                                                       bool withSeparator) {
  const QuoteWatchColorChoice given{.background = colors.background,
                                    .up = colors.up,
                                    .down = colors.down,
                                    .unchanged = colors.unchanged,
                                    .separator = colors.separator,
                                    .basis = static_cast<int>(colors.basis),
                                    .showSeparator = withSeparator};
  const auto result = windows.Open(kQuoteWatchColorKind, given);
  if (!result.opened || result.code != 1)
    return std::nullopt;
  const QuoteWatchColorChoice *chosen = &result.output;
  // Starts from the caller's colors, so the separator stays as it was when the dialog was opened
  // without it.
  QuoteWatchColors taken = colors;
  taken.background = chosen->background;
  taken.up = chosen->up;
  taken.down = chosen->down;
  taken.unchanged = chosen->unchanged;
  if (withSeparator)
    taken.separator = chosen->separator;
  // The basis travels as a number: 1 means tick, and any other value becomes net change.
  taken.basis = chosen->basis == 1 ? QuoteWatchColorBasis::kTick : QuoteWatchColorBasis::kNetChange;
  return taken;
}

// The default color goes along as a separate value; the result is the color the dialog returns.
std::optional<plat::ColorRef> ChooseQuoteWatchBackground(TypedWindowOpening &windows, plat::ColorRef defaultColor,
                                                         plat::ColorRef current) {
  const BackgroundColorChoice given{.defaultColor = defaultColor, .color = current};
  const auto result = windows.Open(kBackgroundColorKind, given);
  if (!result.opened || result.code != 1)
    return std::nullopt;
  return result.output.color;
}

} // namespace qel
