#include "app/document/SequenceBitSet.h"

#include <gtest/gtest.h>

#include <climits>

namespace qel {
namespace {

TEST(SequenceBitSetTest, FirstSightIsNewAndTheSecondARepeat) {
  SequenceBitSet set;
  for (int32_t n : {0, 1, 31, 32, 65535, 65536, 4'194'304, INT32_MAX}) {
    EXPECT_FALSE(set.TestAndSet(n)) << n;
    EXPECT_TRUE(set.TestAndSet(n)) << n;
    EXPECT_TRUE(set.Test(n)) << n;
  }
  EXPECT_FALSE(set.Test(2));
  EXPECT_EQ(set.GetHighest(), static_cast<uint32_t>(INT32_MAX));
}

TEST(SequenceBitSetTest, ANumberNear2To31CostsOneBlock) {
  SequenceBitSet set;
  set.TestAndSet(2'147'000'000);
  EXPECT_EQ(set.CountBlocks(), 1u);
  for (int32_t n = 1; n <= 100'000; ++n)
    set.TestAndSet(n);
  // 100,000 numbers from 1 span two blocks of 65,536.
  EXPECT_EQ(set.CountBlocks(), 3u);
}

TEST(SequenceBitSetTest, NegativeNumbersAndMissingQueuesAreNeverRepeats) {
  ReceivedSequences sequences;
  EXPECT_FALSE(IsDuplicateMessage(sequences, "Q", -1));
  EXPECT_FALSE(IsDuplicateMessage(sequences, "Q", -1));
  EXPECT_FALSE(IsDuplicateMessage(sequences, "", 5));
  EXPECT_FALSE(IsDuplicateMessage(sequences, "", 5));
  EXPECT_FALSE(IsDuplicateMessage(sequences, "Q", 5));
  EXPECT_TRUE(IsDuplicateMessage(sequences, "Q", 5));
  EXPECT_FALSE(IsDuplicateMessage(sequences, "R", 5));
}

// Each New York day numbers its messages from 1: a number of a new day is no
// repeat of the day before, a late repeat of the day before still is, and a
// message of an older day is taken as a repeat.
TEST(DailySequencesTest, NumbersBelongToTheirOwnDay) {
  DailySequences seen;
  const struct {
    int32_t day;
    int32_t number;
    bool repeat;
  } steps[] = {
      {261214, 1, false}, {261214, 2, false}, {261214, 2, true}, {0, 2, true},      // no date: the newest day
      {261215, 1, false}, {261215, 2, false}, {261215, 1, true}, {261214, 2, true}, // late repeat of the day before
      {261214, 3, false}, {0, 3, false},      {261215, 3, true}, {261213, 9, true}, // an older day
      {261216, 2, false}, {261214, 4, true},  {261215, 2, true},
  };
  for (const auto &step : steps)
    EXPECT_EQ(seen.IsDuplicate(step.day, "QUE1", step.number), step.repeat) << step.day << " " << step.number;
  EXPECT_EQ(seen.NewestDay(), 261216);
}

} // namespace
} // namespace qel
