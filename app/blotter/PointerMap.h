#pragma once
// A hashed map from one pointer to another, kept in a single array of slots
// (open addressing, linear probing, at most half full). A look-up reads the
// slot the key's hash picks and the few after it; a node-based map reads a
// bucket, then a node and the next, each a cache miss when the map holds a
// day of 100,000 rows. Null keys and values are never stored: a null value
// is what Find answers for a key that is not there.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace qel {

template <class Key, class Value> class PointerMap {
  static_assert(std::is_pointer_v<Key> && std::is_pointer_v<Value>, "keys and values are pointers");

public:
  // The value filed under key; null when there is none.
  Value Find(Key key) const {
    if (!key || m_count == 0)
      return nullptr;
    for (size_t at = Home(key);; at = Next(at)) {
      const Slot &slot = m_slots[at];
      if (slot.key == key)
        return slot.value;
      if (!slot.key)
        return nullptr;
    }
  }

  // Files value under key, as std::map::emplace does: false, and the map
  // unchanged, when the key is there already (or the key or value is null).
  bool Insert(Key key, Value value) {
    if (!key || !value)
      return false;
    if ((m_count + 1) * 2 > m_slots.size())
      Grow();
    size_t at = Home(key);
    for (; m_slots[at].key; at = Next(at))
      if (m_slots[at].key == key)
        return false;
    m_slots[at] = {key, value};
    ++m_count;
    return true;
  }

  bool Erase(Key key) {
    if (!key || m_count == 0)
      return false;
    for (size_t at = Home(key); m_slots[at].key; at = Next(at))
      if (m_slots[at].key == key) {
        EraseAt(at);
        return true;
      }
    return false;
  }

  // Erases every entry for which erase(key, value) is true.
  template <class Predicate> void EraseIf(Predicate erase) {
    for (size_t at = 0; at < m_slots.size();) {
      // An erase moves a later entry of the run into this slot: it is
      // looked at again. Entries moved round the end of the array into
      // slots already passed were looked at (and kept) before.
      if (m_slots[at].key && erase(m_slots[at].key, m_slots[at].value))
        EraseAt(at);
      else
        ++at;
    }
  }

  size_t Size() const { return m_count; }
  bool Empty() const { return m_count == 0; }

private:
  struct Slot {
    Key key = nullptr;
    Value value = nullptr;
  };

  size_t Home(Key key) const {
    // Fibonacci hashing: the product's high bits, so the alignment zeros of
    // the address do not pick the slot.
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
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
      if (slot.key) {
        size_t at = Home(slot.key);
        while (m_slots[at].key)
          at = Next(at);
        m_slots[at] = slot;
      }
  }

  // Empties a slot and moves back the entries after it that a probe from
  // their home would no longer reach past the gap, so no tombstone is kept.
  void EraseAt(size_t hole) {
    const size_t mask = m_slots.size() - 1;
    for (size_t at = Next(hole); m_slots[at].key; at = Next(at)) {
      const size_t home = Home(m_slots[at].key);
      // The entry may fill the hole when the hole lies on its probe path,
      // from its home up to where it stands.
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
