#pragma once
// Rows by their whole name, in a single array of slots (open addressing,
// linear probing, at most half full) that holds each entry's hash and row.
// The name itself is the row's own (NameOf, a function or a member function
// of the row, gives it; it must stay the same while the row is filed): a day of 100,000 rows then makes no node and no
// second copy of each name, as a node-based map of strings does. Null rows
// are never filed.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace qel {

template <class Row, auto NameOf> class RowNameMap {
public:
  // The row filed under name; null when there is none.
  Row *Find(std::string_view name) const {
    if (m_count == 0)
      return nullptr;
    const size_t hash = Hash(name);
    for (size_t at = Home(hash);; at = Next(at)) {
      const Slot &slot = m_slots[at];
      if (!slot.row)
        return nullptr;
      if (slot.hash == hash && NameOfRow(*slot.row) == name)
        return slot.row;
    }
  }

  // Files row under its name, as std::unordered_map::emplace does: false,
  // and the map unchanged, when a row of that name is filed already (or the
  // row is null).
  bool Insert(Row *row) {
    if (!row)
      return false;
    if ((m_count + 1) * 2 > m_slots.size())
      Grow();
    const std::string_view name = NameOfRow(*row);
    const size_t hash = Hash(name);
    size_t at = Home(hash);
    for (; m_slots[at].row; at = Next(at))
      if (m_slots[at].hash == hash && NameOfRow(*m_slots[at].row) == name)
        return false;
    m_slots[at] = {hash, row};
    ++m_count;
    return true;
  }

  // Takes row out when it is the row filed under its name.
  bool Erase(const Row *row) {
    if (!row || m_count == 0)
      return false;
    const size_t hash = Hash(NameOfRow(*row));
    for (size_t at = Home(hash); m_slots[at].row; at = Next(at))
      if (m_slots[at].row == row) {
        EraseAt(at);
        return true;
      }
    return false;
  }

  size_t Size() const { return m_count; }
  bool Empty() const { return m_count == 0; }

private:
  struct Slot {
    size_t hash = 0;
    Row *row = nullptr;
  };

  static std::string_view NameOfRow(const Row &row) { return std::string_view(std::invoke(NameOf, row)); }
  // Names are short (an order key is at most 35 characters): eight bytes a
  // multiply, the last few one by one, each step folded so that every byte
  // reaches the high bits Home takes.
  static size_t Hash(std::string_view name) {
    uint64_t hash = 0x9E3779B97F4A7C15ull ^ name.size();
    const char *at = name.data();
    size_t left = name.size();
    for (; left >= 8; at += 8, left -= 8) {
      uint64_t word;
      std::memcpy(&word, at, 8);
      hash = (hash ^ word) * 0xBF58476D1CE4E5B9ull;
      hash ^= hash >> 31;
    }
    if (left > 0) {
      uint64_t word = 0;
      for (size_t i = 0; i < left; ++i)
        word |= static_cast<uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
      hash = (hash ^ word) * 0x94D049BB133111EBull;
      hash ^= hash >> 29;
    }
    return static_cast<size_t>(hash);
  }
  // The hash's high bits after a Fibonacci multiply pick the slot.
  size_t Home(size_t hash) const {
    return static_cast<size_t>((static_cast<uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> m_shift);
  }
  size_t Next(size_t at) const { return (at + 1) & (m_slots.size() - 1); }

  void Grow() {
    std::vector<Slot> old = std::move(m_slots);
    const size_t size = old.empty() ? kFirstSize : old.size() * 2;
    m_slots.assign(size, Slot{});
    m_shift = 64;
    for (size_t s = size; s > 1; s >>= 1)
      --m_shift;
    for (const Slot &slot : old)
      if (slot.row) {
        size_t at = Home(slot.hash);
        while (m_slots[at].row)
          at = Next(at);
        m_slots[at] = slot;
      }
  }

  // Empties a slot and moves back the entries after it that a probe from
  // their home would no longer reach past the gap, so no tombstone is kept.
  void EraseAt(size_t hole) {
    const size_t mask = m_slots.size() - 1;
    for (size_t at = Next(hole); m_slots[at].row; at = Next(at)) {
      const size_t home = Home(m_slots[at].hash);
      if (((at - home) & mask) >= ((at - hole) & mask)) {
        m_slots[hole] = m_slots[at];
        hole = at;
      }
    }
    m_slots[hole] = Slot{};
    --m_count;
  }

  static constexpr size_t kFirstSize = 16;
  std::vector<Slot> m_slots;
  size_t m_count = 0;
  unsigned m_shift = 64;
};

} // namespace qel
