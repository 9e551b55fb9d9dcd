/*
 * Keeps the numbers seen in a three-level bit table and decides from it whether a queue's message
 * is a repeat. DailySequences picks the map for the message's day, IsDuplicateMessage finds or
 * makes the queue's set in it, and TestAndSet splits the number into directory, block and bit,
 * making the levels on first use. Asking therefore also marks the number.
 */
#include "app/document/SequenceBitSet.h"

#include <new>
#include <utility>

namespace qel {

bool SequenceBitSet::TestAndSet(int32_t number) {
  if (number < 0)
    return false;
  const uint32_t n = static_cast<uint32_t>(number);
  if (n > m_highest)
    m_highest = n;
  std::unique_ptr<Directory> &directory = m_directories[n >> (kBlockBits + kDirectoryBits)];
  if (!directory) {
    directory.reset(new (std::nothrow) Directory());
    if (!directory)
      return false;
  }
  // Bits 16 to 23 of the number pick the block and bits 0 to 15 the bit in it: 65537 is directory
  // 0, block 1, word 0, mask 2.
  std::unique_ptr<Block> &block = (*directory)[(n >> kBlockBits) & ((1u << kDirectoryBits) - 1)];
  if (!block) {
    block.reset(new (std::nothrow) Block());
    if (!block)
      return false;
    ++m_blocks;
  }
  const uint32_t bit = n & ((1u << kBlockBits) - 1);
  uint32_t &word = (*block)[bit / 32];
  const uint32_t mask = 1u << (bit % 32);
  if (word & mask)
    return true;
  word |= mask;
  return false;
}

bool SequenceBitSet::Test(int32_t number) const {
  if (number < 0)
    return false;
  const uint32_t n = static_cast<uint32_t>(number);
  const std::unique_ptr<Directory> &directory = m_directories[n >> (kBlockBits + kDirectoryBits)];
  if (!directory)
    return false;
  const std::unique_ptr<Block> &block = (*directory)[(n >> kBlockBits) & ((1u << kDirectoryBits) - 1)];
  if (!block)
    return false;
  const uint32_t bit = n & ((1u << kBlockBits) - 1);
  return ((*block)[bit / 32] >> (bit % 32)) & 1u;
}

bool IsDuplicateMessage(ReceivedSequences &sequences, const std::string &queue, int32_t number) {
  if (queue.empty() || number < 0)
    return false;
  auto it = sequences.find(queue);
  if (it == sequences.end())
    it = sequences.try_emplace(queue).first;
  return it->second.TestAndSet(number);
}

bool DailySequences::IsDuplicate(int32_t day, const std::string &queue, int32_t number) {
  if (day == 0 || day == m_day)
    return IsDuplicateMessage(m_newest, queue, number);
  if (day > m_day) {
    // m_before takes the newest day seen so far, which need not be the calendar day before. The
    // clear makes sure that the moved-from map starts the new day empty.
    m_before = std::move(m_newest);
    m_newest.clear();
    m_dayBefore = m_day;
    m_day = day;
    return IsDuplicateMessage(m_newest, queue, number);
  }
  if (day == m_dayBefore)
    return IsDuplicateMessage(m_before, queue, number);
  return true;
}

} // namespace qel
