/*
 * Checks that a QuoteWatchOpenEntry points its slot at its window while it lives and, when it
 * ends, clears the slot only if it still holds that window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/marketdata/windows/QuoteWatchKindsDialog.h"

namespace qel {
namespace {

struct OpenEntryTestSlots {
  int *first = nullptr;
  int *second = nullptr;
};
using OpenEntryTestEntry = QuoteWatchOpenEntry<int, OpenEntryTestSlots>;

TEST(QuoteWatchOpenEntry, HoldsTheSlotWhileTheWindowLivesAndLeavesAnotherWindowsEntry) {
  auto open = std::make_shared<OpenEntryTestSlots>();
  int older = 0;
  int newer = 0;
  {
    // The optional lets reset() end the entry at a chosen point, so the slot can be looked at
    // straight afterwards.
    std::optional<OpenEntryTestEntry> first(std::in_place, open, &OpenEntryTestSlots::first, &older);
    EXPECT_EQ(open->first, &older);
    EXPECT_EQ(open->second, nullptr);
    first.reset();
    EXPECT_EQ(open->first, nullptr);
  }
  // A second window of the kind takes the slot: the first one's end leaves it.
  std::optional<OpenEntryTestEntry> first(std::in_place, open, &OpenEntryTestSlots::first, &older);
  std::optional<OpenEntryTestEntry> second(std::in_place, open, &OpenEntryTestSlots::first, &newer);
  EXPECT_EQ(open->first, &newer);
  first.reset();
  EXPECT_EQ(open->first, &newer);
  // The slot still holds this entry's own window, so ending it does clear the slot.
  second.reset();
  EXPECT_EQ(open->first, nullptr);
}

} // namespace
} // namespace qel
