/*
 * Appends messages to an open text block, compresses each block with zlib once it is full, and
 * finds message i again by binary search over the blocks' first numbers. A message's bounds are
 * its own end offset and that of the one before it. Reads of sealed messages go through a
 * one-block cache that const calls change, so two threads must not read one book at once.
 */
#include "tools/peers/router/RouterDayBook.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace qel::tools {

// The cache is not copied: the new book starts without one and inflates again when asked.
RouterDayBook::RouterDayBook(const RouterDayBook &other)
    : m_sealed(other.m_sealed), m_open(other.m_open), m_count(other.m_count) {}

RouterDayBook &RouterDayBook::operator=(const RouterDayBook &other) {
  if (this != &other) {
    m_sealed = other.m_sealed;
    m_open = other.m_open;
    m_count = other.m_count;
    m_cachedBlock = SIZE_MAX;
    m_cache = {};
  }
  return *this;
}

void RouterDayBook::push_back(const std::string &message) {
  m_open.text += message;
  m_open.ends.push_back(static_cast<uint32_t>(m_open.text.size()));
  ++m_count;
  if (m_open.text.size() >= kBlockBytes)
    Seal();
}

void RouterDayBook::Seal() {
  SealedBlock block;
  // m_count already includes the open messages: 120 in all with 20 of them open gives a first of
  // 100.
  block.first = m_count - m_open.ends.size();
  block.inflatedSize = m_open.text.size();
  uLongf size = compressBound(static_cast<uLong>(m_open.text.size()));
  block.bytes.resize(size);
  // The fastest level: the messages repeat themselves so much that it takes
  // nearly all there is to take.
  if (compress2(block.bytes.data(), &size, reinterpret_cast<const Bytef *>(m_open.text.data()),
                static_cast<uLong>(m_open.text.size()), Z_BEST_SPEED) == Z_OK) {
    block.bytes.resize(size);
  } else {
    block.deflated = false;
    block.bytes.assign(m_open.text.begin(), m_open.text.end());
  }
  block.bytes.shrink_to_fit();
  block.ends = std::move(m_open.ends);
  block.ends.shrink_to_fit();
  m_sealed.push_back(std::move(block));
  m_open = {};
  m_open.text.reserve(kBlockBytes + 512);
}

const RouterDayBook::OpenBlock &RouterDayBook::Inflated(size_t index) const {
  if (m_cachedBlock == index)
    return m_cache;
  const SealedBlock &block = m_sealed[index];
  // Cleared before the cache is overwritten, so that a block that fails to inflate is not taken
  // for a cached one by the next call.
  m_cachedBlock = SIZE_MAX;
  m_cache.text.resize(block.inflatedSize);
  if (block.deflated) {
    uLongf size = static_cast<uLongf>(block.inflatedSize);
    if (uncompress(reinterpret_cast<Bytef *>(m_cache.text.data()), &size, block.bytes.data(),
                   static_cast<uLong>(block.bytes.size())) != Z_OK ||
        size != block.inflatedSize)
      throw std::runtime_error("a block of the router's book does not inflate");
  } else {
    std::copy(block.bytes.begin(), block.bytes.end(), m_cache.text.begin());
  }
  m_cache.ends = block.ends;
  m_cachedBlock = index;
  return m_cache;
}

size_t RouterDayBook::StoredBytes() const {
  size_t bytes =
      m_open.text.capacity() + m_open.ends.capacity() * sizeof(uint32_t) + m_sealed.capacity() * sizeof(SealedBlock);
  for (const SealedBlock &block : m_sealed)
    bytes += block.bytes.capacity() + block.ends.capacity() * sizeof(uint32_t);
  return bytes;
}

std::string RouterDayBook::operator[](size_t i) const {
  const OpenBlock *block = &m_open;
  size_t at = i - (m_count - m_open.ends.size());
  if (i < m_count - m_open.ends.size()) {
    // With first numbers 0, 100 and 250 and i = 120, the search stops at 250; one step back is
    // block 1, where the message is number 20 from 0.
    const auto after = std::upper_bound(m_sealed.begin(), m_sealed.end(), i,
                                        [](size_t n, const SealedBlock &b) { return n < b.first; });
    const size_t index = static_cast<size_t>(after - m_sealed.begin()) - 1;
    at = i - m_sealed[index].first;
    block = &Inflated(index);
  }
  const size_t start = at == 0 ? 0 : block->ends[at - 1];
  return block->text.substr(start, block->ends[at] - start);
}

} // namespace qel::tools
