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

#include "app/blotter/ProbeSlots.h"

namespace qel {

template <class Key, class Value> class PointerMap {
  static_assert(std::is_pointer_v<Key> && std::is_pointer_v<Value>, "keys and values are pointers");

public:
  // The value filed under key; null when there is none.
  Value Find(Key key) const {
    if (!key || m_slots.Count() == 0)
      return nullptr;
    for (size_t at = m_slots.Home(Bits(key));; at = m_slots.Next(at)) {
      const Slot &slot = m_slots.At(at);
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
    m_slots.MakeRoomForOne();
    size_t at = m_slots.Home(Bits(key));
    for (; m_slots.At(at).key; at = m_slots.Next(at))
      if (m_slots.At(at).key == key)
        return false;
    m_slots.Fill(at, Slot{key, value});
    return true;
  }

  bool Erase(Key key) {
    if (!key || m_slots.Count() == 0)
      return false;
    for (size_t at = m_slots.Home(Bits(key)); m_slots.At(at).key; at = m_slots.Next(at))
      if (m_slots.At(at).key == key) {
        m_slots.EraseAt(at);
        return true;
      }
    return false;
  }

  // Erases every entry for which erase(key, value) is true.
  template <class Predicate> void EraseIf(Predicate erase) {
    for (size_t at = 0; at < m_slots.Capacity();) {
      // An erase moves a later entry of the run into this slot: it is
      // looked at again. Entries moved round the end of the array into
      // slots already passed were looked at (and kept) before.
      const Slot &slot = m_slots.At(at);
      if (slot.key && erase(slot.key, slot.value))
        m_slots.EraseAt(at);
      else
        ++at;
    }
  }

  size_t Size() const { return m_slots.Count(); }
  bool Empty() const { return m_slots.Count() == 0; }

private:
  // The address's bits: the multiply's high bits pick the slot, so the
  // alignment zeros of the address do not.
  static uint64_t Bits(Key key) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)); }
  struct Slot {
    Key key = nullptr;
    Value value = nullptr;
    bool Filled() const { return key != nullptr; }
    uint64_t HomeBits() const { return Bits(key); }
  };

  ProbeSlots<Slot> m_slots;
};

} // namespace qel
