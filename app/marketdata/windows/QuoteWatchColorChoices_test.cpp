// The quote watches' colour dialogs as the stations open them by kind: the
// colours go in, the chosen ones come back only after OK, and the separator
// is taken only when its picker was shown.
#include "app/marketdata/windows/QuoteWatchColorChoices.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "app/ui/context/ColorChoiceRequests.h"

namespace qel {
namespace {

// A window port without the colour dialogs: every kind is answered as not
// opened.
class NoColorWindows : public TypedWindowOpening {
public:
  void OpenCall(const WindowCall &) override {}
};

// Answers the two colour kinds with a scripted code and choice.
class QuoteWatchColorWindows final : public NoColorWindows {
public:
  void OpenCall(const WindowCall &call) override {
    if (const QuoteWatchColorChoice *asked = call.RequestOf(kQuoteWatchColorKind)) {
      given = *asked;
      call.Answer(kQuoteWatchColorKind, {.opened = true, .code = code, .output = chosen});
      return;
    }
    if (const BackgroundColorChoice *asked = call.RequestOf(kBackgroundColorKind)) {
      background = *asked;
      call.Answer(
          kBackgroundColorKind,
          {.opened = true, .code = code, .output = BackgroundColorChoice{.defaultColor = 1, .color = 0x123456}});
      return;
    }
    NoColorWindows::OpenCall(call);
  }
  int code = 1;
  QuoteWatchColorChoice chosen{.background = 1, .up = 2, .down = 3, .unchanged = 4, .separator = 5, .basis = 1};
  QuoteWatchColorChoice given{};
  BackgroundColorChoice background{};
};

TEST(QuoteWatchColorChoices, TheChosenColoursComeBackOnlyAfterOk) {
  QuoteWatchColorWindows windows;
  const QuoteWatchColors current{};
  for (const bool withSeparator : {true, false}) {
    SCOPED_TRACE(withSeparator);
    const std::optional<QuoteWatchColors> taken = ChooseQuoteWatchColors(windows, current, withSeparator);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(windows.given.background, current.background);
    EXPECT_EQ(windows.given.showSeparator, withSeparator);
    EXPECT_EQ(taken->up, 2u);
    EXPECT_EQ(taken->unchanged, 4u);
    EXPECT_EQ(taken->basis, QuoteWatchColorBasis::kTick);
    EXPECT_EQ(taken->separator, withSeparator ? 5u : current.separator);
  }
  EXPECT_EQ(ChooseQuoteWatchBackground(windows, 0xE1FFFF, 0xABCDEF), 0x123456u);
  EXPECT_EQ(windows.background.defaultColor, 0xE1FFFFu);
  EXPECT_EQ(windows.background.color, 0xABCDEFu);
  windows.code = 2; // cancelled
  EXPECT_FALSE(ChooseQuoteWatchColors(windows, current, true).has_value());
  EXPECT_FALSE(ChooseQuoteWatchBackground(windows, 0, 0).has_value());
  // A station without the dialog answers no choice.
  NoColorWindows none;
  EXPECT_FALSE(ChooseQuoteWatchColors(none, current, false).has_value());
}

} // namespace
} // namespace qel
