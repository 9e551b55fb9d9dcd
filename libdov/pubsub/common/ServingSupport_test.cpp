#include "libdov/pubsub/common/ServingSupport.h"

#include <gtest/gtest.h>

namespace dov {
namespace {

TEST(ServingSupport, RelayQueueIsCappedByCountAndBytes) {
  RelayQueue q("test", "owner", 3, 10);
  EXPECT_TRUE(q.Push("abcd", 2, 5));
  EXPECT_TRUE(q.Push("efgh", 1, 255));
  EXPECT_FALSE(q.Push("ijk", 2, 5)); // 11 bytes: over
  EXPECT_TRUE(q.Push("ij", 2, 5));
  EXPECT_FALSE(q.Push("", 2, 5)); // a fourth message: over
  EXPECT_EQ(3u, q.Size());
  EXPECT_EQ(10u, q.Bytes());
  const RelayQueue::Message first = q.Pop();
  EXPECT_EQ("abcd", first.bytes);
  EXPECT_EQ(2u, first.version);
  EXPECT_EQ(5, first.type);
  EXPECT_EQ(6u, q.Bytes());
  q.Clear();
  EXPECT_TRUE(q.Empty());
  EXPECT_EQ(0u, q.Bytes());
}

TEST(ServingSupport, ReapClockWaitsForDownSessionsUnlessClosed) {
  struct Case {
    bool up, down, busy, closed, listening;
    bool first, later;
  };
  const Case cases[] = {
      {true, true, false, false, false, false, false},   // connected
      {false, false, false, false, false, false, false}, // never down
      {false, true, true, false, false, false, false},   // lookup in progress
      {false, true, false, true, false, true, true},     // closed on purpose
      {false, true, false, false, true, false, false},   // a listener waits for its close
      {false, true, false, false, false, false, true},   // down: after the wait
  };
  for (const Case &c : cases) {
    ReapClock clock;
    EXPECT_EQ(c.first, clock.IsDead(c.up, c.down, c.busy, c.closed, c.listening, 1000, 300));
    EXPECT_FALSE(c.down && !c.closed && !c.up && !c.busy && !c.listening &&
                 clock.IsDead(c.up, c.down, c.busy, c.closed, c.listening, 1300, 300));
    EXPECT_EQ(c.later, clock.IsDead(c.up, c.down, c.busy, c.closed, c.listening, 1301, 300));
  }
}

TEST(ServingSupport, AccessListKeepsSixteenCharacterCredentials) {
  AccessList list;
  list.Set("jdoe", "pw");
  list.Set("seventeen-chars-x", "pw");
  list.Set("x", "seventeen-chars-x");
  list.Set("", "pw");
  EXPECT_EQ(1u, list.Count());
  std::string blocks;
  ASSERT_TRUE(list.FormatBlocks(blocks));
  AccessList copy;
  copy.ReplaceFromBlocks(blocks);
  EXPECT_EQ("pw", copy.Get("jdoe"));
  EXPECT_EQ("", copy.Get("nobody"));
  copy.Clear();
  EXPECT_FALSE(copy.FormatBlocks(blocks));
}

} // namespace
} // namespace dov
