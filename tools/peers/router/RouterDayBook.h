#pragma once
// The messages of one router day, in publishing order, kept to be sent again
// to any station that asks from an earlier number. A long day holds hundreds
// of thousands of them, nearly all alike: the newest stay as plain text, and
// every full block of older ones is kept deflated, to be inflated again only
// when a station asks that far back.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace qel::tools {

class RouterDayBook {
public:
  RouterDayBook() = default;
  RouterDayBook(const RouterDayBook &other);
  RouterDayBook &operator=(const RouterDayBook &other);
  RouterDayBook(RouterDayBook &&) noexcept = default;
  RouterDayBook &operator=(RouterDayBook &&) noexcept = default;
  ~RouterDayBook() = default;

  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  void push_back(const std::string &message);
  // Message i (from 0); i below size().
  std::string operator[](size_t i) const;
  // The bytes the book holds for its messages, deflated or not.
  size_t StoredBytes() const;

  class const_iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string;

    const_iterator(const RouterDayBook *book, size_t at) : m_book(book), m_at(at) {}
    std::string operator*() const { return (*m_book)[m_at]; }
    const_iterator &operator++() {
      ++m_at;
      return *this;
    }
    bool operator==(const const_iterator &other) const { return m_at == other.m_at; }

  private:
    const RouterDayBook *m_book;
    size_t m_at;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, m_count}; }

private:
  // A block is sealed once its texts reach this many bytes.
  static constexpr size_t kBlockBytes = 64 * 1024;

  struct SealedBlock {
    size_t first = 0;     // the number (from 0) of its first message
    bool deflated = true; // else the bytes are the plain text
    std::vector<unsigned char> bytes;
    std::vector<uint32_t> ends; // each message's end in the inflated text
    size_t inflatedSize = 0;
  };
  // The messages of a block as plain text: their texts one after another.
  struct OpenBlock {
    std::string text;
    std::vector<uint32_t> ends;
  };

  void Seal();
  const OpenBlock &Inflated(size_t block) const;

  std::vector<SealedBlock> m_sealed;
  OpenBlock m_open;
  size_t m_count = 0;
  // The sealed block read last, inflated (stations read on in order).
  mutable OpenBlock m_cache;
  mutable size_t m_cachedBlock = SIZE_MAX;
};

} // namespace qel::tools
