#pragma once
// The single array of slots the registry's hashed maps keep (open
// addressing, linear probing, at most half full): the high bits of a
// Fibonacci multiply pick an entry's home slot, and an erase moves later
// entries back so that no tombstone is kept. A Slot is a small value with
// `bool Filled() const` and `uint64_t HomeBits() const` (the bits its home
// is taken from); a default Slot is empty.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace qel {

template <class Slot> class ProbeSlots {
public:
  size_t Count() const { return m_count; }
  size_t Capacity() const { return m_slots.size(); }

  size_t Home(uint64_t bits) const { return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift); }
  size_t Next(size_t at) const { return (at + 1) & (m_slots.size() - 1); }
  const Slot &At(size_t at) const { return m_slots[at]; }

  // Makes room for one more entry, growing the array while it would be more
  // than half full.
  void MakeRoomForOne() {
    if ((m_count + 1) * 2 > m_slots.size())
      Grow();
  }
  // Fills the empty slot at.
  void Fill(size_t at, const Slot &slot) {
    m_slots[at] = slot;
    ++m_count;
  }

  // Empties a slot and moves back the entries after it that a probe from
  // their home would no longer reach past the gap.
  void EraseAt(size_t hole) {
    const size_t mask = m_slots.size() - 1;
    for (size_t at = Next(hole); m_slots[at].Filled(); at = Next(at)) {
      const size_t home = Home(m_slots[at].HomeBits());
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

private:
  void Grow() {
    std::vector<Slot> old = std::move(m_slots);
    const size_t size = old.empty() ? kFirstSize : old.size() * 2;
    m_slots.assign(size, Slot{});
    m_shift = 64;
    for (size_t s = size; s > 1; s >>= 1)
      --m_shift;
    for (const Slot &slot : old)
      if (slot.Filled()) {
        size_t at = Home(slot.HomeBits());
        while (m_slots[at].Filled())
          at = Next(at);
        m_slots[at] = slot;
      }
  }

  static constexpr size_t kFirstSize = 16;
  std::vector<Slot> m_slots;
  size_t m_count = 0;
  unsigned m_shift = 64;
};

} // namespace qel
