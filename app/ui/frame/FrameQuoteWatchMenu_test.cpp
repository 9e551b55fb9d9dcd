// The saved integrated quote watches at the end of the "&Quotes" menu.
#include "app/ui/frame/FrameQuoteWatchMenu.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

// Plays the document's part: it keeps the last menu it was given, null included, so a test can see
// the menu join and leave. Filling does nothing.
class FrameQuoteWatchMenuFill : public IntegratedQuoteWatchMenuFill {
public:
  void FillIntegratedQuoteWatchMenu() override {}
  void SetIntegratedQuoteWatchMenu(IntegratedQuoteWatchMenu *target) override { menu = target; }
  IntegratedQuoteWatchMenu *menu = nullptr;
};

TEST(FrameQuoteWatchMenu, TailListsTheNamedWatchesBeforeTheNewCommand) {
  using Items = FrameQuoteWatchMenu::MenuItems;
  // With no watches there is a single separator. With watches a second one divides them from the
  // new command, so two watches give five items.
  EXPECT_EQ(FrameQuoteWatchMenu::TailItems({}), (Items{{0, ""}, {20525, "New Integrated Quote Watch..."}}));
  EXPECT_EQ(
      FrameQuoteWatchMenu::TailItems({{20534, "Techs..."}, {20537, "Oil..."}}),
      (Items{{0, ""}, {20534, "Techs..."}, {20537, "Oil..."}, {0, ""}, {20525, "New Integrated Quote Watch..."}}));
}

TEST(FrameQuoteWatchMenu, TheMenuJoinsTheDocumentAndLeavesItWhenItGoes) {
  FrameQuoteWatchMenuFill fill;
  std::vector<FrameQuoteWatchMenu::MenuItems> tails;
  {
    FrameQuoteWatchMenu menu([&tails](const FrameQuoteWatchMenu::MenuItems &items) { tails.push_back(items); }, &fill);
    ASSERT_EQ(fill.menu, &menu);
    fill.menu->SetIntegratedQuoteWatchEntries({{20535, "Banks..."}});
    // The size is asserted because the next check indexes into the vector; item 0 there is the
    // separator, so the watch is item 1.
    ASSERT_EQ(tails.size(), 1u);
    EXPECT_EQ(tails[0][1], (std::pair<int, std::string>{20535, "Banks..."}));
  }
  // The inner block has ended, so the menu's destructor has already run.
  EXPECT_EQ(fill.menu, nullptr);
}

} // namespace
} // namespace qel
