#include "app/marketdata/timesales/ShownRows.h"

#include <algorithm>

#include "app/marketdata/timesales/TimeAndSalesRow.h"
#include "libdov/log/QelAssert.h"

namespace qel {
namespace {

// Small enough that an insert moves little, large enough that a million rows
// make few blocks to renumber.
constexpr size_t kShownBlockMax = 2048;

} // namespace

ShownRows::ShownRows() { clear(); }

ShownRows::Entry ShownRows::MakeEntry(TimeAndSalesRow *row) { return {row, row ? row->Time() : 0}; }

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
  return m_blocks[p.block][p.offset].row;
}

void ShownRows::set(size_t index, TimeAndSalesRow *row) {
  QEL_ASSERT(index < m_size, return );
  const Place p = Locate(index);
  Entry &e = m_blocks[p.block][p.offset];
  // A trimmed entry keeps its time, so the list stays in time order.
  e.row = row;
  if (row)
    e.time = row->Time();
}

void ShownRows::push_back(TimeAndSalesRow *row) {
  if (m_blocks.back().size() >= kShownBlockMax) {
    m_blocks.emplace_back().reserve(kShownBlockMax);
    m_starts.push_back(m_size);
  }
  m_blocks.back().push_back(MakeEntry(row));
  ++m_size;
}

void ShownRows::insert(size_t index, TimeAndSalesRow *row) {
  QEL_ASSERT(index <= m_size, index = m_size);
  if (index == m_size) {
    push_back(row);
    return;
  }
  const Place p = Locate(index);
  std::vector<Entry> &block = m_blocks[p.block];
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.offset), MakeEntry(row));
  ++m_size;
  for (size_t b = p.block + 1; b < m_starts.size(); ++b)
    ++m_starts[b];
  if (block.size() > 2 * kShownBlockMax)
    Split(p.block);
}

void ShownRows::Split(size_t block) {
  std::vector<Entry> &full = m_blocks[block];
  const size_t half = full.size() / 2;
  std::vector<Entry> tail(full.begin() + static_cast<std::ptrdiff_t>(half), full.end());
  full.resize(half);
  const size_t start = m_starts[block] + half;
  m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(tail));
  m_starts.insert(m_starts.begin() + static_cast<std::ptrdiff_t>(block) + 1, start);
}

size_t ShownRows::UpperBoundByTime(size_t from, uint32_t hhmmss) const {
  if (from >= m_size)
    return m_size;
  const auto later = [hhmmss](const Entry &e) { return e.row && e.time > hhmmss; };
  // The first block from `from`'s whose last entry is later, then the first
  // later entry in it.
  const Place start = Locate(from);
  size_t lo = start.block;
  size_t hi = m_blocks.size();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const std::vector<Entry> &b = m_blocks[mid];
    if (b.empty() || !later(b.back()))
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == m_blocks.size())
    return m_size;
  const std::vector<Entry> &b = m_blocks[lo];
  const size_t first = lo == start.block ? start.offset : 0;
  const auto it = std::partition_point(b.begin() + static_cast<std::ptrdiff_t>(first), b.end(),
                                       [&](const Entry &e) { return !later(e); });
  return m_starts[lo] + static_cast<size_t>(it - b.begin());
}

} // namespace qel
