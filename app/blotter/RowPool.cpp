#include "app/blotter/RowPool.h"

#include <new>

namespace qel {

namespace {

// Each pooled row is preceded by the pool it came from (null: the heap) and
// the bytes taken for it, in a header that keeps the row aligned as the heap
// would.
struct Header {
  RowPool *pool;
  std::size_t bytes;
};
constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(Header));

Header &HeaderOf(void *row) { return *reinterpret_cast<Header *>(static_cast<std::byte *>(row) - kHeader); }

void *Place(void *block, RowPool *pool, std::size_t bytes) {
  void *row = static_cast<std::byte *>(block) + kHeader;
  HeaderOf(row) = {pool, bytes};
  return row;
}

} // namespace

RowPool::~RowPool() = default;

void *RowPool::Allocate(std::size_t size) {
  const std::size_t k = ClassOf(size);
  if (k > kClasses)
    return ::operator new(size);
  if (FreeSlot *slot = m_free[k]) {
    m_free[k] = slot->next;
    --m_freeCount;
    return slot;
  }
  const std::size_t bytes = k * kGrain;
  if (m_left < bytes) {
    // Left as the heap gives it: every slot is a row's to construct.
    m_blocks.emplace_back(new std::byte[kBlockBytes]);
    m_next = m_blocks.back().get();
    m_left = kBlockBytes;
  }
  void *slot = m_next;
  m_next += bytes;
  m_left -= bytes;
  ++m_made;
  return slot;
}

void RowPool::Free(void *memory, std::size_t size) {
  if (!memory)
    return;
  const std::size_t k = ClassOf(size);
  if (k > kClasses) {
    ::operator delete(memory);
    return;
  }
  auto *slot = static_cast<FreeSlot *>(memory);
  slot->next = m_free[k];
  m_free[k] = slot;
  ++m_freeCount;
}

void *PooledRow::operator new(std::size_t size, RowPool &pool) {
  return Place(pool.Allocate(size + kHeader), &pool, size + kHeader);
}

void *PooledRow::operator new(std::size_t size) { return Place(::operator new(size + kHeader), nullptr, 0); }

void PooledRow::operator delete(void *memory, RowPool &) { PooledRow::operator delete (memory, std::size_t{0}); }

void PooledRow::operator delete(void *memory, std::size_t) {
  if (!memory)
    return;
  const Header header = HeaderOf(memory);
  void *block = static_cast<std::byte *>(memory) - kHeader;
  if (header.pool)
    header.pool->Free(block, header.bytes);
  else
    ::operator delete(block);
}

} // namespace qel
