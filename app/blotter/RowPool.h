#pragma once
// Memory for the rows a registry makes by the thousand (an order row for
// every order, an execution or a bust row for every fill): slots of a few
// fixed sizes carved from large blocks, so that a day's rows lie together
// in the order they were filed and a walk over them reads memory in turn;
// a freed slot is taken again by the next row of its size, and every block
// is released with the pool. The registry owns one and outlives every row it
// made from it. One thread only, as the registry.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace qel {

class RowPool {
public:
  RowPool() = default;
  ~RowPool();
  RowPool(const RowPool &) = delete;
  RowPool &operator=(const RowPool &) = delete;

  // size bytes aligned for any row; sizes past the largest slot come from
  // the global heap. In line where a freed slot or the current block has
  // room: every new row, each fill's among them, takes one.
  void *Allocate(std::size_t size) {
    const std::size_t k = ClassOf(size);
    if (k <= kClasses) {
      if (FreeSlot *slot = m_free[k]) {
        m_free[k] = slot->next;
        --m_freeCount;
        return slot;
      }
      if (const std::size_t bytes = k * kGrain; m_left >= bytes)
        return Carve(bytes);
    }
    return AllocateElsewhere(size);
  }
  // A pointer Allocate gave for this size.
  void Free(void *memory, std::size_t size);

  // Slots made so far and slots free now (tests).
  std::size_t SlotsMade() const { return m_made; }
  std::size_t SlotsFree() const { return m_freeCount; }

private:
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kClasses = 28; // slots up to 448 bytes
  static constexpr std::size_t kBlockBytes = 64 * 1024;
  struct FreeSlot {
    FreeSlot *next;
  };
  static std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
  // The next bytes of the current block (which has them).
  void *Carve(std::size_t bytes) {
    void *slot = m_next;
    m_next += bytes;
    m_left -= bytes;
    ++m_made;
    return slot;
  }
  // A slot from a new block, or the heap's memory for a size past the
  // largest slot.
  void *AllocateElsewhere(std::size_t size);

  std::array<FreeSlot *, kClasses + 1> m_free{};
  std::vector<std::unique_ptr<std::byte[]>> m_blocks;
  std::byte *m_next = nullptr;
  std::size_t m_left = 0;
  std::size_t m_made = 0;
  std::size_t m_freeCount = 0;
};

// A row kind whose rows may come from their registry's pool: made with
// `new (pool) Kind(...)` they take a slot of it, made the usual way they
// come from the heap, and either way `delete` (the owning pointer's) gives
// the memory back where it came from.
struct PooledRow {
  static void *operator new(std::size_t size, RowPool &pool) {
    return Place(pool.Allocate(size + kHeader), &pool, size + kHeader);
  }
  static void *operator new(std::size_t size);
  // A constructor that throws.
  static void operator delete(void *memory, RowPool &pool);
  static void operator delete(void *memory, std::size_t size);

private:
  // Each pooled row is preceded by the pool it came from (null: the heap)
  // and the bytes taken for it, in a header that keeps the row aligned as
  // the heap would.
  struct Header {
    RowPool *pool;
    std::size_t bytes;
  };
  static constexpr std::size_t kHeader = alignof(std::max_align_t);
  static_assert(kHeader >= sizeof(Header));
  static Header &HeaderOf(void *row) { return *reinterpret_cast<Header *>(static_cast<std::byte *>(row) - kHeader); }
  static void *Place(void *block, RowPool *pool, std::size_t bytes) {
    void *row = static_cast<std::byte *>(block) + kHeader;
    HeaderOf(row) = {pool, bytes};
    return row;
  }
};

} // namespace qel
