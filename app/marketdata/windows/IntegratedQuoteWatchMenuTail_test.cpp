// The saved integrated quote watches at the end of the "&Quotes" menu.
#include "app/marketdata/windows/IntegratedQuoteWatchMenuTail.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

class QuoteWatchMenuTailFill : public IntegratedQuoteWatchMenuFill {
public:
  void FillIntegratedQuoteWatchMenu() override {}
  // Keeps the last target, so a test can see both the joining and the withdrawal.
  void SetIntegratedQuoteWatchMenu(IntegratedQuoteWatchMenu *target) override { menu = target; }
  IntegratedQuoteWatchMenu *menu = nullptr;
};

TEST(IntegratedQuoteWatchMenuTail, TailListsTheNamedWatchesBeforeTheNewCommand) {
  using Items = IntegratedQuoteWatchMenuTail::MenuItems;
  // Without watches there is one separator and the new command, not two separators.
  EXPECT_EQ(IntegratedQuoteWatchMenuTail::TailItems({}), (Items{{0, ""}, {20525, "New Integrated Quote Watch..."}}));
  EXPECT_EQ(
      IntegratedQuoteWatchMenuTail::TailItems({{20534, "Techs..."}, {20537, "Oil..."}}),
      (Items{{0, ""}, {20534, "Techs..."}, {20537, "Oil..."}, {0, ""}, {20525, "New Integrated Quote Watch..."}}));
}

TEST(IntegratedQuoteWatchMenuTail, TheMenuJoinsTheDocumentAndLeavesItWhenItGoes) {
  QuoteWatchMenuTailFill fill;
  std::vector<IntegratedQuoteWatchMenuTail::MenuItems> tails;
  {
    // The inner scope ends the menu while the fill still lives, so its withdrawal can be checked
    // afterwards.
    IntegratedQuoteWatchMenuTail menu(
        [&tails](const IntegratedQuoteWatchMenuTail::MenuItems &items) { tails.push_back(items); }, &fill);
    // Asserted, not just expected, because the next line calls through this pointer.
    ASSERT_EQ(fill.menu, &menu);
    fill.menu->SetIntegratedQuoteWatchEntries({{20535, "Banks..."}});
    ASSERT_EQ(tails.size(), 1u);
    // Index 1, because the leading separator takes index 0.
    EXPECT_EQ(tails[0][1], (std::pair<int, std::string>{20535, "Banks..."}));
  }
  EXPECT_EQ(fill.menu, nullptr);
}

} // namespace
} // namespace qel
