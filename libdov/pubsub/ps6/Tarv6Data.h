#pragma once
// What the credit-limit server's account and position records share: the
// update counter, the quote client's look-ups a position needs, the base of
// both records and the per-value slots with their locks.
//
// Payloads are applied on the credit worker thread; the credit check reads
// single values on the user-interface thread. Every number, integer and text
// has a critical section of its own, taken for each read and write, so a
// reader sees each value whole; the 32-bit values and flags are atomics.
// Update numbers belong to the applying thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/core/Sync.h"

namespace dov {

class BinaryMessageReader;

// The update numbers of one family of records. The topic takes the next
// number before each payload and passes it to Apply; Reset takes one. Its
// owner (the credit engine) shares it with the topic; 0 means never changed.
class Tarv6UpdateCounter {
public:
  uint32_t Next() { return m_value.fetch_add(1, std::memory_order_relaxed) + 1; }
  uint32_t Current() const { return m_value.load(std::memory_order_relaxed); }

private:
  std::atomic<uint32_t> m_value{0};
};

// The credit quote client's look-ups that classify a position. Without one,
// prices and volatilities are 0 and no option root is found.
class Tarv6QuoteSource {
public:
  virtual ~Tarv6QuoteSource() = default;
  // Last price; 0 when none.
  virtual double GetPrice(std::string_view symbol) = 0;
  // Annual volatility in percent; 0 when none.
  virtual double GetVolatility(std::string_view symbol) = 0;
  // False for an empty root; else the mapped underlying (empty when the root
  // is unknown), the contract multiplier (100) and deliverable ratio (1).
  virtual bool GetOptionRoot(std::string_view root, std::string &underlying, double &multiplier, double &ratio) = 0;
};

// How a payload fared: applied (what the record does not hold is skipped as
// the coding allows), or malformed at offset, in which case nothing of it
// was applied.
struct Tarv6ApplyResult {
  bool ok = true;
  int32_t offset = 0;
  bool operator==(const Tarv6ApplyResult &) const = default;
};
inline void PrintTo(const Tarv6ApplyResult &r, std::ostream *os) {
  *os << (r.ok ? "applied" : "malformed at ") << (r.ok ? "" : std::to_string(r.offset));
}

class CTarv6Data {
public:
  CTarv6Data(std::string name, Tarv6UpdateCounter &counter) : m_name(std::move(name)), m_counter(counter) {}
  virtual ~CTarv6Data() = default;
  CTarv6Data(const CTarv6Data &) = delete;
  CTarv6Data &operator=(const CTarv6Data &) = delete;

  // Writes every value changed after since (selection bits: 0x1 account
  // values, 0x2 position values, 0x4 string list) into out, replacing its
  // content; the account's string list goes to list_image when given. Returns
  // the highest update number written, 0 (and out empty) when none.
  virtual uint32_t GetChanges(std::string &out, uint32_t since, uint32_t selection, std::string *list_image) = 0;
  // Applies a payload stamped with update. A malformed payload is dropped
  // whole and logged with its offset, never its bytes.
  virtual Tarv6ApplyResult Apply(std::string_view payload, uint32_t update) = 0;
  const std::string &GetName() const { return m_name; }
  // The record's key (the account name, or the position's symbol); fixed at
  // construction, so read without a lock.
  const std::string &GetKey() const { return m_name; }
  // Clears the server values; what keep_bits spare is the record's to say.
  virtual void Reset(uint32_t keep_bits) = 0;

  uint32_t GetHighestUpdate() const { return m_highest.load(std::memory_order_relaxed); }
  Tarv6UpdateCounter &Counter() const { return m_counter; }

protected:
  void RaiseHighest(uint32_t update) {
    if (update > m_highest.load(std::memory_order_relaxed))
      m_highest.store(update, std::memory_order_relaxed);
  }

private:
  const std::string m_name;
  Tarv6UpdateCounter &m_counter;
  std::atomic<uint32_t> m_highest{0};
};

namespace tarv6 {

// A value read and written under its own lock.
template <typename T> struct Locked {
  mutable plat::CriticalSection cs;
  T value{};
  uint32_t update = 0;

  T Get() const {
    plat::CriticalSectionLock lock(cs);
    return value;
  }
  void Set(const T &v) {
    plat::CriticalSectionLock lock(cs);
    value = v;
  }
  // Stores v when it differs (a double that is not a number always differs).
  bool Store(const T &v, uint32_t u) {
    plat::CriticalSectionLock lock(cs);
    if (v == value)
      return false;
    value = v;
    update = u;
    return true;
  }
};

// A 32-bit value read and written without a lock.
struct Word {
  std::atomic<uint32_t> value{0};
  uint32_t update = 0;

  uint32_t Get() const { return value.load(std::memory_order_relaxed); }
  void Set(uint32_t v) { value.store(v, std::memory_order_relaxed); }
  bool Store(uint32_t v, uint32_t u) {
    if (Get() == v)
      return false;
    Set(v);
    update = u;
    return true;
  }
};

// How a value of the field tables is coded.
enum class Kind : uint8_t {
  None,     // no value of the record: skipped by its type byte
  Number,   // double; codes 3-7; written smallest
  Integer,  // signed 64-bit; codes 3, 4, 5, 8
  Text,     // codes 0-2
  Signed32, // codes 3, 4, 5 keeping a code-5 value's sign; written as int32
  Unsigned, // codes 3, 4, 5; written unsigned
  Raw32,    // 4 bytes without a code
  Special,  // the record parses it itself
};

struct Field {
  Kind kind = Kind::None;
  uint8_t slot = 0;   // index among the record's values of its kind
  uint32_t bit = 0;   // change-flags bit
  double initial = 0; // numbers and integers; words take it as int64 bits
};

// How one value read went: read, not readable where it is (a wrong code: the
// record keeps its value and reads on), or running past the bytes there are
// (the payload is malformed).
enum class Read : uint8_t { Ok, Wrong, Past };

// Whether the coded value at the reader's position fits in what remains
// (codes above 8 are one byte). Nothing is consumed.
bool CodedValueFits(const BinaryMessageReader &reader);
// Skips one coded value of a code the record does not hold: the type byte,
// then its bytes (after a type above 8 nothing more). Past when it does not
// fit.
Read SkipValue(BinaryMessageReader &reader);
Read ReadNumber(BinaryMessageReader &reader, double &out);
Read ReadInteger(BinaryMessageReader &reader, int64_t &out);
Read ReadUnsigned(BinaryMessageReader &reader, uint32_t &out);
Read ReadText(BinaryMessageReader &reader, std::string &out);
Read ReadRaw32(BinaryMessageReader &reader, uint32_t &out);

// The plain values of a record (numbers, integers, texts, 32-bit words),
// indexed by their fields' slots; null when only checking. A record that
// keeps no texts skips its text fields by their type byte.
struct ValueSlots {
  Locked<double> *numbers = nullptr;
  Locked<int64_t> *integers = nullptr;
  Locked<std::string> *texts = nullptr;
  Word *words = nullptr;
  bool keeps_texts = false;
};

// Reads the value of a plain field (every kind but Special) and, with apply,
// stores it under update; changed tells whether the stored value changed.
Read ApplyPlainValue(BinaryMessageReader &reader, const Field &f, const ValueSlots &slots, bool apply, uint32_t update,
                     bool &changed);

// Walks the values of a section: a code byte in [first, last], then its
// value, until a byte outside the range (left unread) or the end. Plain
// fields are read by ApplyPlainValue, then with apply after(code, field,
// changed) runs; Special fields are read by special(code, field). On Past
// the reader is back at the value's code byte.
template <typename After, typename Special>
Read WalkValues(BinaryMessageReader &reader, const Field *fields, int first, int last, const ValueSlots &slots,
                bool apply, uint32_t update, After &&after, Special &&special);

// Appends the code and value of a plain field changed after since, in the
// smallest coding of its kind; its update number, or 0 when nothing was
// written (also for None, Special and fields without slots).
uint32_t AppendPlainChange(std::string &buffer, uint8_t code, const Field &f, const ValueSlots &slots, uint32_t since);

} // namespace tarv6

} // namespace dov

#include "libdov/pubsub/common/BinaryMessage.h"

template <typename After, typename Special>
dov::tarv6::Read dov::tarv6::WalkValues(BinaryMessageReader &reader, const Field *fields, int first, int last,
                                        const ValueSlots &slots, bool apply, uint32_t update, After &&after,
                                        Special &&special) {
  while (reader.Remaining() > 0) {
    const int32_t start = reader.Position();
    uint8_t code = 0;
    reader.ReadByte(code);
    if (code < first || code > last) {
      reader.Seek(start);
      return Read::Ok;
    }
    const Field &f = fields[code];
    Read r = Read::Ok;
    if (f.kind == Kind::Special) {
      r = special(code, f);
    } else {
      bool changed = false;
      r = ApplyPlainValue(reader, f, slots, apply, update, changed);
      if (r == Read::Ok && apply)
        after(code, f, changed);
    }
    if (r == Read::Past) {
      reader.Seek(start);
      return Read::Past;
    }
  }
  return Read::Ok;
}
