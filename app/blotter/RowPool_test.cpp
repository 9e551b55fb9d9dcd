#include "app/blotter/RowPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace qel {

namespace {

// A pooled kind with a virtual destructor, deleted through its base as the
// registry deletes rows.
struct Base {
  virtual ~Base() = default;
};

template <std::size_t N> struct Pooled : Base, PooledRow {
  explicit Pooled(int *alive = nullptr) : m_alive(alive) {
    std::memset(bytes, 0x5a, sizeof bytes);
    if (m_alive)
      ++*m_alive;
  }
  ~Pooled() override {
    if (m_alive)
      --*m_alive;
  }
  int *m_alive;
  unsigned char bytes[N];
};

// Two kinds of one size, one of which never gets made.
struct Throws : Base, PooledRow {
  Throws() { throw std::runtime_error("no row"); }
  int *m_unused = nullptr;
};
struct SameSize : Base, PooledRow {
  int *m_unused = nullptr;
};

bool Aligned(const void *p) { return reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t) == 0; }

TEST(RowPoolTest, RowsOfEachSizeAreAlignedApartAndTakeFreedSlotsAgain) {
  RowPool pool;
  int alive = 0;
  std::vector<std::unique_ptr<Base>> rows;
  std::set<const void *> seen;
  for (int i = 0; i < 3000; ++i) {
    Base *row = nullptr;
    switch (i % 4) {
    case 0:
      row = new (pool) Pooled<8>(&alive);
      break;
    case 1:
      row = new (pool) Pooled<100>(&alive);
      break;
    case 2:
      row = new (pool) Pooled<250>(&alive);
      break;
    default:
      // Past the largest slot: from the heap, through the pool.
      row = new (pool) Pooled<1000>(&alive);
      break;
    }
    EXPECT_TRUE(Aligned(row));
    EXPECT_TRUE(seen.insert(row).second) << "row " << i << " shares its memory";
    rows.emplace_back(row);
  }
  EXPECT_EQ(alive, 3000);
  const std::size_t made = pool.SlotsMade();
  EXPECT_EQ(made, 2250u);
  // Every other row goes (those of 8 and 250 bytes, all pooled); as many
  // new rows of the same sizes take their slots again, and no new slot is
  // carved.
  for (std::size_t i = 0; i < rows.size(); i += 2)
    rows[i].reset();
  EXPECT_EQ(alive, 1500);
  EXPECT_EQ(pool.SlotsFree(), 1500u);
  for (std::size_t i = 0; i < rows.size(); i += 2)
    rows[i].reset(i % 4 == 0 ? static_cast<Base *>(new (pool) Pooled<8>(&alive))
                             : static_cast<Base *>(new (pool) Pooled<250>(&alive)));
  EXPECT_EQ(pool.SlotsMade(), made);
  EXPECT_EQ(pool.SlotsFree(), 0u);
  rows.clear();
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(pool.SlotsFree(), made);
}

TEST(RowPoolTest, ARowMadeTheUsualWayGoesBackToTheHeap) {
  RowPool pool;
  int alive = 0;
  {
    std::unique_ptr<Base> heap = std::make_unique<Pooled<40>>(&alive);
    std::unique_ptr<Base> pooled(new (pool) Pooled<40>(&alive));
    EXPECT_TRUE(Aligned(heap.get()));
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(pool.SlotsMade(), 1u);
  EXPECT_EQ(pool.SlotsFree(), 1u);
}

TEST(RowPoolTest, ARowWhoseConstructorThrowsGivesItsSlotBack) {
  RowPool pool;
  EXPECT_THROW((void)new (pool) Throws, std::runtime_error);
  EXPECT_EQ(pool.SlotsMade(), 1u);
  EXPECT_EQ(pool.SlotsFree(), 1u);
  // The slot is the next row's of its size.
  std::unique_ptr<Base> next(new (pool) SameSize);
  EXPECT_EQ(pool.SlotsFree(), 0u);
  EXPECT_EQ(pool.SlotsMade(), 1u);
}

} // namespace

} // namespace qel
