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

#include "app/blotter/ProbeSlots.h"

namespace qel {

template <class Row, auto NameOf> class RowNameMap {
public:
  // The row filed under name; null when there is none.
  Row *Find(std::string_view name) const {
    if (m_slots.Count() == 0)
      return nullptr;
    const size_t hash = Hash(name);
    for (size_t at = m_slots.Home(hash);; at = m_slots.Next(at)) {
      const Slot &slot = m_slots.At(at);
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
    m_slots.MakeRoomForOne();
    const std::string_view name = NameOfRow(*row);
    const size_t hash = Hash(name);
    size_t at = m_slots.Home(hash);
    for (; m_slots.At(at).row; at = m_slots.Next(at))
      if (m_slots.At(at).hash == hash && NameOfRow(*m_slots.At(at).row) == name)
        return false;
    m_slots.Fill(at, Slot{hash, row});
    return true;
  }

  // Takes row out when it is the row filed under its name.
  bool Erase(const Row *row) {
    if (!row || m_slots.Count() == 0)
      return false;
    const size_t hash = Hash(NameOfRow(*row));
    for (size_t at = m_slots.Home(hash); m_slots.At(at).row; at = m_slots.Next(at))
      if (m_slots.At(at).row == row) {
        m_slots.EraseAt(at);
        return true;
      }
    return false;
  }

  size_t Size() const { return m_slots.Count(); }
  bool Empty() const { return m_slots.Count() == 0; }

private:
  struct Slot {
    size_t hash = 0;
    Row *row = nullptr;
    bool Filled() const { return row != nullptr; }
    uint64_t HomeBits() const { return static_cast<uint64_t>(hash); }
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
  ProbeSlots<Slot> m_slots;
};

} // namespace qel
