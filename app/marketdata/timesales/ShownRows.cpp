#include "app/marketdata/timesales/ShownRows.h"

#include <algorithm>

#include "app/marketdata/timesales/TimeAndSalesRow.h"
#include "libdov/log/QelAssert.h"

namespace qel {
namespace {

// Small enough that an insert moves little, large enough that a million rows
// make few blocks to renumber.
constexpr size_t kShownBlockMax = 4096;

} // namespace

ShownRows::ShownRows() { clear(); }

void ShownRows::clear() {
  m_blocks.assign(1, {});
  m_blocks.front().reserve(kShownBlockMax);
  m_starts.assign(1, 0);
  m_size = 0;
}

ShownRows::Place ShownRows::Locate(size_t index) const {
  // The last block that starts at or before the index; appends go to the
  // last block, which may be empty only when it is the only one.
  const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), index);
  const size_t block = static_cast<size_t>(it - m_starts.begin()) - 1;
  return {block, index - m_starts[block]};
}

TimeAndSalesRow *ShownRows::at(size_t index) const {
  QEL_ASSERT(index < m_size, return nullptr);
  const Place p = Locate(index);
  return m_blocks[p.block][p.offset];
}

void ShownRows::set(size_t index, TimeAndSalesRow *row) {
  QEL_ASSERT(index < m_size, return );
  const Place p = Locate(index);
  m_blocks[p.block][p.offset] = row;
}

void ShownRows::push_back(TimeAndSalesRow *row) {
  if (m_blocks.back().size() >= kShownBlockMax) {
    m_blocks.emplace_back().reserve(kShownBlockMax);
    m_starts.push_back(m_size);
  }
  m_blocks.back().push_back(row);
  ++m_size;
}

void ShownRows::insert(size_t index, TimeAndSalesRow *row) {
  QEL_ASSERT(index <= m_size, index = m_size);
  if (index == m_size) {
    push_back(row);
    return;
  }
  const Place p = Locate(index);
  std::vector<TimeAndSalesRow *> &block = m_blocks[p.block];
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.offset), row);
  ++m_size;
  for (size_t b = p.block + 1; b < m_starts.size(); ++b)
    ++m_starts[b];
  if (block.size() > 2 * kShownBlockMax)
    Split(p.block);
}

void ShownRows::Split(size_t block) {
  std::vector<TimeAndSalesRow *> &full = m_blocks[block];
  const size_t half = full.size() / 2;
  std::vector<TimeAndSalesRow *> tail(full.begin() + static_cast<std::ptrdiff_t>(half), full.end());
  full.resize(half);
  const size_t start = m_starts[block] + half;
  m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
  m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(block) + 1, start);
}

size_t ShownRows::UpperBoundByTime(size_t from, uint32_t hhmmss) const {
  size_t lo = std::min(from, m_size);
  size_t hi = m_size;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const TimeAndSalesRow *row = at(mid);
    if (!row || row->Time() <= hhmmss)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

} // namespace qel
