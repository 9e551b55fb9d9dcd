#pragma once
// The sequence numbers already seen on one router queue, one bit each. A test
// costs two array steps whatever the number; memory is taken in small blocks
// only where numbers occur, so a queue numbered near 2^31 holds one block.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qel {

class SequenceBitSet {
public:
  // 65536 numbers (8 KiB) per block, 256 blocks per directory, 128
  // directories: every non-negative 32-bit number.
  static constexpr uint32_t kBlockBits = 16;
  static constexpr uint32_t kBlockWords = (1u << kBlockBits) / 32;
  static constexpr uint32_t kDirectoryBits = 8;

  // True when the number was already set; otherwise sets it and returns
  // false. A negative number is never a repeat and is not kept; when memory
  // cannot be had the number counts as new.
  bool TestAndSet(int32_t number);
  bool Test(int32_t number) const;
  uint32_t GetHighest() const { return m_highest; }
  size_t CountBlocks() const { return m_blocks; }

private:
  using Block = std::array<uint32_t, kBlockWords>;
  using Directory = std::array<std::unique_ptr<Block>, 1u << kDirectoryBits>;

  std::array<std::unique_ptr<Directory>, 1u << (31 - kBlockBits - kDirectoryBits)> m_directories;
  uint32_t m_highest = 0;
  size_t m_blocks = 0;
};

// Queue name to its numbers, one map per router.
using ReceivedSequences = std::map<std::string, SequenceBitSet, std::less<>>;

// True when the queue's number was seen before (and marks it seen). A missing
// queue name or a negative number is never a repeat.
bool IsDuplicateMessage(ReceivedSequences &sequences, const std::string &queue, int32_t number);

// The numbers seen by the New York day of the messages that carry them: the
// routers number each day's messages from 1 again. The day before the
// newest is kept too, so that a late repeat of it is still known; a message
// of an older day is taken as a repeat.
class DailySequences {
public:
  // day: the message's New York date as YYMMDD; 0 (no date) counts as the
  // newest day seen. True when the number was seen before (and marks it).
  bool IsDuplicate(int32_t day, const std::string &queue, int32_t number);
  int32_t NewestDay() const { return m_day; }
  ReceivedSequences &Newest() { return m_newest; }

private:
  int32_t m_day = 0;
  int32_t m_dayBefore = -1;
  ReceivedSequences m_newest;
  ReceivedSequences m_before;
};

} // namespace qel
