/*
 * Supplies slots when neither a free list nor the current block can, and takes freed slots back by
 * size class. A header ahead of each row tells delete whether pool or heap gets the memory.
 */
#include "app/blotter/RowPool.h"

#include <new>

namespace qel {

RowPool::~RowPool() = default;

void *RowPool::AllocateElsewhere(std::size_t size) {
  const std::size_t k = ClassOf(size);
  if (k > kClasses)
    return ::operator new(size);
  const std::size_t bytes = k * kGrain;
  // What is left of the old block is given up: 32 bytes cannot hold a 48-byte slot.
  if (m_left < bytes) {
    // Left as the heap gives it: every slot is a row's to construct.
    m_blocks.emplace_back(new std::byte[kBlockBytes]);
    m_next = m_blocks.back().get();
    m_left = kBlockBytes;
  }
  return Carve(bytes);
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

void *PooledRow::operator new(std::size_t size) { return Place(::operator new(size + kHeader), nullptr, 0); }

// The zero is ignored; the header holds the size.
void PooledRow::operator delete(void *memory, RowPool &) { PooledRow::operator delete (memory, std::size_t{0}); }

void PooledRow::operator delete(void *memory, std::size_t) {
  if (!memory)
    return;
  // Read before Free, which writes its list link over these bytes.
  const Header header = HeaderOf(memory);
  void *block = static_cast<std::byte *>(memory) - kHeader;
  if (header.pool)
    header.pool->Free(block, header.bytes);
  else
    ::operator delete(block);
}

} // namespace qel
