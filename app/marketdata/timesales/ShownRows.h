#pragma once
// The rows of a time-and-sales list in list order (oldest first), as
// pointers into the per-second buckets that own them. A trimmed front is
// kept as null entries so that indices held by an export stay valid.
//
// A day holds a million rows and late prints land anywhere in it, so the
// entries are kept in blocks: an insert moves at most one block and the
// starts of the blocks after it, never the whole day.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

struct TimeAndSalesRow;

class ShownRows {
public:
  ShownRows();
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  // Null for a trimmed entry; the index must be below size().
  TimeAndSalesRow *at(size_t index) const;
  void set(size_t index, TimeAndSalesRow *row);
  void push_back(TimeAndSalesRow *row);
  // Before the entry at index (index == size() appends).
  void insert(size_t index, TimeAndSalesRow *row);
  void clear();
  // The index after the last entry in [from, size()) whose time is not later
  // than hhmmss: entries of equal time stay before it. Entries must be in
  // time order from `from` on (null ones only before any row). A row's time
  // is taken when it enters the list.
  size_t UpperBoundByTime(size_t from, uint32_t hhmmss) const;

private:
  struct Place {
    size_t block;
    size_t offset;
  };
  // The row's time is kept beside it: a search by time reads the blocks,
  // never the rows scattered over the buckets.
  struct Entry {
    TimeAndSalesRow *row;
    uint32_t time;
  };
  Place Locate(size_t index) const;
  void Split(size_t block);
  static Entry MakeEntry(TimeAndSalesRow *row);

  std::vector<std::vector<Entry>> m_blocks;
  std::vector<size_t> m_starts; // index of each block's first entry
  size_t m_size = 0;
};

} // namespace qel
