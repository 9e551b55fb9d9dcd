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

} // namespace
} // namespace qel
