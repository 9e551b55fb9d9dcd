#pragma once
// The binary quote records of the option, future and currency feed. Every
// topic of that feed owns one CTarv4Option: the topic's own quote fields
// (tags 102-131), its option series or dealer quotes (CTarv4OptionData
// entries, tags 2-16) and five append-only name lists (blocks 200-204).
// Upstream payloads are applied with Decode; each downstream subscription is
// sent what changed since its last send, filtered by its interest bits, with
// Encode. Every field remembers the update number of its last change, so an
// unchanged value is never sent twice.
//
// Payload layout: blocks of {tag byte, width code 0/1/2, length in 1/2/4
// bytes little-endian, content}. Inside, values are a type byte and the
// value: 0-2 a counted string, 3/4/5 an unsigned 8/16/32-bit number, 6 a
// float holding the value times 100, 7 a double. A zero-length block or a
// width code above 2 ends a payload; anything that runs past its block or
// message makes the whole payload malformed, and nothing of it is applied.
//
// No locks: records live on the user-interface thread with their topics.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/pubsub/ps4/Ps4Types.h"

namespace qel {

// The program-wide update number of the feed's records. The topics advance
// it before every payload; the records take fresh numbers from it when they
// clear fields or add names without a number of their own. 0 means never.
// The pub/sub library keeps the program's counter; tests count on their own.
class Tarv4UpdateCounter {
public:
  virtual ~Tarv4UpdateCounter() = default;
  virtual uint32_t Next() { return ++m_value; }
  virtual uint32_t Current() const { return m_value; }

private:
  uint32_t m_value = 0;
};

// One field of a record. Which member is used follows the tag's kind.
struct Tarv4Field {
  double number = 0;
  uint32_t whole = 0; // unsigned and byte values
  std::string text;
  uint32_t updated = 0;
  bool operator==(const Tarv4Field &) const = default;
};
void PrintTo(const Tarv4Field &field, std::ostream *os);

enum class Tarv4Kind : uint8_t { None, Text, Number, Unsigned, Byte, Raw32 };

// The feed's records as the generation-4 topics see them.
using CTarv4Data = dov::CTarv4Data;

// The securities see the attached record under this name.
class OptionRecord {
protected:
  ~OptionRecord() = default;
};

class Tarv4Reader;

// One named sub-quote of a topic: an option series, or a dealer's quote of
// a currency.
class CTarv4OptionData : public CTarv4Data {
public:
  static constexpr int kFirstTag = 2;
  static constexpr int kLastTag = 16;

  CTarv4OptionData(std::string name, Tarv4UpdateCounter &counter);

  uint32_t Encode(std::string &out, uint32_t since, uint32_t mask) override;
  // A payload of fields alone.
  bool Decode(std::string_view payload, uint32_t update, size_t &badOffset) override;
  std::string GetName() const override { return m_name; }
  const std::string &Name() const { return m_name; }
  void ClearUnsupplied(uint32_t mask) override;
  // The ClearUnsupplied step with the number it stamped.
  uint32_t ClearUnsuppliedStamp(uint32_t mask);

  // Reads fields (tag bytes 2-100) until the first other byte or the end.
  // False when a value runs past the reader's end.
  bool DecodeFields(Tarv4Reader &reader, uint32_t update);
  // The series marker, the name and every field changed since `since` whose
  // gate meets `mask`; nothing when no field passes. `newest` is raised to
  // the newest number written.
  void AppendFields(std::string &buffer, uint32_t since, uint32_t mask, uint32_t &newest) const;

  uint32_t Newest() const { return m_newest; }
  const Tarv4Field &Field(int tag) const {
    return tag >= kFirstTag && tag <= kLastTag ? m_fields[tag - kFirstTag] : NoField();
  }
  double GetNumber(int tag) const { return Field(tag).number; }
  uint32_t GetUnsigned(int tag) const { return Field(tag).whole; }
  const std::string &GetText(int tag) const { return Field(tag).text; }
  void ResetFields();

private:
  static const Tarv4Field &NoField();

  std::string m_name;
  Tarv4UpdateCounter &m_counter;
  uint32_t m_newest = 0;
  Tarv4Field m_fields[kLastTag - kFirstTag + 1];
};

// One series' prices and sizes (tags 4, 3, 8 and 7) at a glance: a
// record keeps them side by side for all its series, so that a reader of
// many records' series touches little memory.
struct Tarv4SeriesTop {
  double bid = 0;
  double ask = 0;
  uint32_t bidSize = 0;
  uint32_t askSize = 0;
  bool named = false; // the series has a name
  bool operator==(const Tarv4SeriesTop &) const = default;
};

// The option series (or dealer quotes) of one record, in order of arrival.
class COptions {
public:
  explicit COptions(Tarv4UpdateCounter &counter) : m_counter(counter) {}
  COptions(const COptions &) = delete;
  COptions &operator=(const COptions &) = delete;

  // Reads series while the next byte is the marker 1 and a name follows.
  // False when a series runs past the reader's end.
  bool Load(Tarv4Reader &reader, uint32_t update);
  CTarv4OptionData *FindOrAdd(const std::string &symbol);
  CTarv4OptionData *Find(const std::string &symbol) const;

  int32_t Count() const { return static_cast<int32_t>(m_array.size()); }
  size_t Capacity() const { return m_array.capacity(); }
  uint32_t Newest() const { return m_newest; }
  void RaiseNewest(uint32_t update) {
    if (update > m_newest)
      m_newest = update;
  }
  const std::vector<std::unique_ptr<CTarv4OptionData>> &Entries() const { return m_array; }
  // Each entry's top, in the entries' order, as the record's payloads and
  // clearings left the entries (an entry decoded on its own is not seen).
  const std::vector<Tarv4SeriesTop> &Tops() const { return m_tops; }
  void RefreshTops();

private:
  size_t FindOrAddAt(const std::string &symbol);
  void RefreshTop(size_t index);

  struct Slot {
    CTarv4OptionData *entry;
    size_t index; // in m_array
  };
  Tarv4UpdateCounter &m_counter;
  std::map<std::string, Slot, std::less<>> m_map;
  std::vector<std::unique_ptr<CTarv4OptionData>> m_array;
  std::vector<Tarv4SeriesTop> m_tops;
  size_t m_next = 0; // the entry after the last found
  // Walks the series' fields of a payload's dry run.
  std::unique_ptr<CTarv4OptionData> m_check;
  uint32_t m_newest = 0;
};

// An append-only list of names, each stamped with the update that added it.
class CTarv4NameList {
public:
  struct Entry {
    std::string name;
    uint32_t added = 0;
    bool operator==(const Entry &) const = default;
  };

  explicit CTarv4NameList(Tarv4UpdateCounter &counter) : m_counter(counter) {}
  // The new entry; null when the name is already listed. An update of 0
  // takes a fresh number from the counter.
  const Entry *Add(const std::string &name, uint32_t update);
  // Up to `count` counted names from the reader; the list's end, an empty
  // name or a bad width code ends it early. False when a name runs past the
  // reader's end.
  bool Load(Tarv4Reader &reader, uint32_t count, uint32_t update);
  bool Contains(std::string_view name) const { return m_index.find(name) != m_index.end(); }

  int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
  uint32_t Newest() const { return m_newest; }
  const std::vector<Entry> &Entries() const { return m_entries; }

private:
  Tarv4UpdateCounter &m_counter;
  std::vector<Entry> m_entries;
  std::map<std::string, size_t, std::less<>> m_index;
  uint32_t m_newest = 0;
};

class CTarv4Option final : public CTarv4Data, public OptionRecord {
public:
  static constexpr int kFirstTag = 102;
  static constexpr int kLastTag = 131;
  static constexpr int kListCount = 5; // blocks 200-204

  // The New York time of day in seconds that the latency probe "XYZ"
  // stamps; the New York clock unless another is given.
  using TimeOfDay = std::function<double()>;

  CTarv4Option(std::string name, Tarv4UpdateCounter &counter, TimeOfDay timeOfDay = {});
  CTarv4Option(const CTarv4Option &) = delete;
  CTarv4Option &operator=(const CTarv4Option &) = delete;

  // The whole type-0 message: the byte 0, the name, then the blocks 0, 101
  // and 200-204 that have content.
  uint32_t Encode(std::string &out, uint32_t since, uint32_t mask) override;
  // What follows the name in a type-0 message.
  bool Decode(std::string_view payload, uint32_t update, size_t &badOffset) override;
  bool Decode(const void *bytes, int32_t length, uint32_t update) {
    size_t badOffset = 0;
    return Decode(std::string_view(static_cast<const char *>(bytes), length > 0 ? static_cast<size_t>(length) : 0),
                  update, badOffset);
  }
  std::string GetName() const override { return m_name; }
  const std::string &Name() const { return m_name; }
  void ClearUnsupplied(uint32_t mask) override;
  uint32_t GetInstrumentFlags() const override { return GetUnsigned(128); }
  bool GetProbeTimes(double &first, double &second, double &receipt) const override;
  void ResetFields();

  uint32_t Newest() const { return m_newest; }
  // Raised by every payload applied to the record, every clearing and
  // reset, its series included: a reader that keeps what it read of the
  // record reads again when the count moved. Never 0.
  uint64_t Changes() const { return m_changes; }
  const Tarv4Field &Field(int tag) const {
    return tag >= kFirstTag && tag <= kLastTag ? m_fields[tag - kFirstTag] : NoField();
  }
  double GetNumber(int tag) const { return Field(tag).number; }
  uint32_t GetUnsigned(int tag) const { return Field(tag).whole; }
  uint8_t GetByte(int tag) const { return static_cast<uint8_t>(Field(tag).whole); }
  const std::string &GetText(int tag) const { return Field(tag).text; }
  bool IsProbe() const { return m_probe; }

  COptions &Options() { return m_options; }
  const COptions &Options() const { return m_options; }
  // Lists of blocks 200 (index 0) to 204 (index 4).
  const CTarv4NameList &NameList(int index) const { return m_lists[index]; }
  CTarv4NameList &NameList(int index) { return m_lists[index]; }

  // Parsed from the name at construction, e.g. IBM_PUT_19JAN18_150.
  int GetOptionKind() const { return m_kind; } // 0 none, 1 call, 2 put
  int GetExpirationMonth() const { return m_month; }
  int GetExpirationDay() const { return m_day; }
  int GetExpirationYear() const { return m_year; }
  double GetStrike() const { return m_strike; }
  const std::string &GetUnderlying() const { return m_underlying; }

private:
  bool DecodeFields(Tarv4Reader &reader, uint32_t update, bool &sawLast);
  bool DecodeBlocks(const void *bytes, int32_t length, uint32_t update, bool apply, int32_t &badOffset);
  void Stamp(int tag, uint32_t update);
  void ParseName();
  static const Tarv4Field &NoField();

  std::string m_name;
  Tarv4UpdateCounter &m_counter;
  TimeOfDay m_timeOfDay;
  uint32_t m_newest = 0;
  uint64_t m_changes = 1;
  Tarv4Field m_fields[kLastTag - kFirstTag + 1];
  bool m_probe = false;
  COptions m_options;
  CTarv4NameList m_lists[kListCount];
  int m_kind = 0;
  int m_month = 0;
  int m_day = 0;
  int m_year = 0;
  double m_strike = 0;
  std::string m_underlying;
};

// Value writers: the shortest coded form of a number.
void AppendNumberValue(std::string &buffer, double value);
void AppendUnsignedValue(std::string &buffer, uint32_t value);

// The kind and interest gate of a record field; {None, 0} for other tags.
struct Tarv4Tag {
  Tarv4Kind kind = Tarv4Kind::None;
  uint32_t gate = 0;
};
Tarv4Tag OptionTag(int tag);
Tarv4Tag OptionDataTag(int tag);

// True for an option symbol text: "PUT" with " PUT " or "_PUT_", or "CALL"
// with " CALL " or "_CALL_".
bool IsPutCallText(std::string_view text);

// The New York time of day in seconds (with milliseconds) by the program's
// clock and its correction.
double NewYorkTimeOfDaySeconds();

} // namespace qel
