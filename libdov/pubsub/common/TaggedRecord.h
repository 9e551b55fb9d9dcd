#pragma once
// Records of named fields in the compact text of the stock quote feed.
//
// A record is filled by merging text into it: every field the text names
// whose value differs takes the new value and is stamped with the update
// number of that merge. A record is written by encoding the fields stamped
// after a threshold whose group is in the reader's mask, so a writer hands on
// only what changed. Text form:
//   record      '{' field* '}'  or '|' alone for a deleted record
//   field       tag '=' value
//   scalar      characters then '|'; a nested record or collection is its
//               own brace group with no '|' after it
//   collection  '{' (key '=' record)* '}'
//   keyed text  key '=' record   (what EncodeText writes, DecodeText reads)
// There is no escaping. Merging never fails: a number that does not convert
// is 0, long texts are cut, unknown tags are skipped, and the end of the text,
// a NUL or a byte 0xFF where a tag or key is expected ends the merge. Nothing
// is read past the text. Numbers are read and written in the C locale.
//
// Records and collections are used by one thread (the quote sessions'); no
// lock is taken.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "libdov/pubsub/common/PackedTimestamp.h"

namespace dov {

// The program-wide update number of the tagged-field records: starts at 1;
// only the generation-3 manager advances it, by one per applied update.
uint32_t CurrentTaggedUpdateNumber();
uint32_t NextTaggedUpdateNumber();

// A variable text shared by reference between records and copied on write.
// A holder without a buffer is the absent text, which compares different from
// every text, the empty one included.
class SharedText {
public:
  void Assign(std::string_view text) { m_text = std::make_shared<const std::string>(text); }
  void Release() { m_text.reset(); }
  void Share(const SharedText &other) { m_text = other.m_text; }
  bool IsAbsent() const { return !m_text; }
  const std::string &Text() const;
  // CompareSharedText: true when both hold equal texts.
  bool SameAs(const SharedText &other) const { return m_text && other.m_text && *m_text == *other.m_text; }
  bool SharesBufferWith(const SharedText &other) const { return m_text && m_text == other.m_text; }

private:
  std::shared_ptr<const std::string> m_text;
};

// A cursor over one text; every read stops at its end.
class xxTextReader {
public:
  explicit xxTextReader(std::string_view text) : m_text(text.data()), m_length(static_cast<int32_t>(text.size())) {}

  char Peek() const { return AtEnd() ? '\0' : m_text[m_position]; }
  bool AtEnd() const { return !m_text || m_position >= m_length; }
  void Skip() {
    if (!AtEnd())
      ++m_position;
  }
  int32_t Position() const { return m_position; }

  // Consumes at most maxConsume characters up to (not including) stop and
  // returns the first maxKeep of them.
  std::string_view TakeUntil(char stop, int maxConsume, int maxKeep) {
    if (!m_text)
      return {};
    // Every tag and value of a merge passes here: one bounded scan, where a
    // test of the end and the bound for each character cost more than the
    // characters themselves.
    const char *begin = m_text + m_position;
    const char *end = begin + std::clamp<int64_t>(int64_t{m_length} - m_position, 0, std::max(maxConsume, 0));
    const char *at = begin;
    while (at != end && *at != stop)
      ++at;
    const auto taken = static_cast<int32_t>(at - begin);
    m_position += taken;
    return std::string_view(begin, static_cast<size_t>(std::min(taken, maxKeep)));
  }
  // A tag or key: at most maxConsume characters up to '=', the first maxKeep
  // kept; the '=' is consumed when it ends them.
  std::string_view TakeName(int maxConsume, int maxKeep) {
    std::string_view name = TakeUntil('=', maxConsume, maxKeep);
    if (Peek() == '=')
      Skip();
    return name;
  }
  void SkipBlanks();

  // Signed decimal of the first 14 of at most 15 characters up to '|'
  // (leading blanks and a sign; no digits give 0). The '|' is left.
  int64_t ReadInt();
  // The first 35 of at most 36 characters up to '|', then one more skipped.
  double ReadDouble();
  // Up to '|' (left) into the holder.
  void ReadSharedText(SharedText &holder);
  // Up to '|' (left): a 7-character code, or a date-time text taken as UTC;
  // an unreadable text leaves out as it was.
  void ReadTimestamp(PackedTimestamp &out);

private:
  const char *m_text;
  int32_t m_position = 0;
  int32_t m_length;
};

// The character stream that encodings write to.
class xxTextWriter {
public:
  explicit xxTextWriter(std::string &out) : m_out(out) {}
  void Write(std::string_view text) { m_out.append(text); }
  void Put(char c) { m_out.push_back(c); }
  void WriteInt(int64_t value);
  void WriteUInt(uint64_t value);
  // "%.12g" then '|'.
  void WriteDoubleField(double value);
  size_t Length() const { return m_out.size(); }

private:
  std::string &m_out;
};

// Anything that stands as a field value: records and field collections.
class xxxIField {
public:
  virtual ~xxxIField() = default;
  virtual int32_t AddRef() = 0;
  // Drops a reference; a record destroys itself at zero. Collections are
  // members of their record and are destroyed with it.
  virtual int32_t Release() = 0;
  virtual uint32_t GetLatestUpdate(uint32_t mask) const = 0;
  virtual uint32_t GetUpdateNumber() const = 0;
  // Raises the update number to n (never lowers it) and passes n upward.
  virtual void Touch(uint32_t n) = 0;
  // The root's is the program-wide update number.
  virtual uint32_t GetCurrentUpdateNumber() const = 0;
  virtual xxxIField *GetParent() const = 0;
  virtual void SetParent(xxxIField *parent) = 0;
  // Merges the text at the reader with update number n.
  virtual void Decode(xxTextReader &reader, uint32_t n) = 0;
  // Writes what changed after threshold in the groups of mask; returns the
  // highest update number among what it considered.
  virtual uint32_t Encode(xxTextWriter &out, uint32_t threshold, uint32_t mask) const = 0;
  virtual std::string GetKey() const = 0;
};

class xxIObject : public xxxIField {
public:
  virtual bool IsDeleted() const = 0;
  virtual void SetDeleted(bool deleted) = 0;
  // key '=' record, or nothing when no more than an empty group or a '|'
  // would follow the key; threshold is raised to the last update carried.
  virtual std::optional<std::string> EncodeText(uint32_t &threshold, uint32_t mask) const = 0;
  // The same text appended to out (false, out as it was, for nothing), so
  // that a writer of many records needs no text of each.
  virtual bool AppendText(std::string &out, uint32_t &threshold, uint32_t mask) const = 0;
  // The key is the text before the first '='; n 0 means the current number.
  virtual void DecodeText(std::string_view text, uint32_t n) = 0;
  // A new record of the same kind with the values and no update numbers
  // (one reference, owned by the caller).
  virtual xxIObject *Clone() const = 0;
  virtual void SetKey(std::string_view key) = 0;
  virtual void OnTouched() {}
};

// The state every record shares.
class xxObject_base : public xxIObject {
public:
  xxObject_base() = default;
  xxObject_base(const xxObject_base &) = default;
  xxObject_base &operator=(const xxObject_base &) = default;

  int32_t AddRef() override { return ++m_refs; }
  uint32_t GetUpdateNumber() const override { return m_update; }
  // Nested members pass their numbers up this way, so the highest number
  // given here bounds every member's.
  void Touch(uint32_t n) override;
  uint32_t GetCurrentUpdateNumber() const override;
  xxxIField *GetParent() const override { return m_parent; }
  void SetParent(xxxIField *parent) override { m_parent = parent; }
  bool IsDeleted() const override { return m_deleted; }
  void SetDeleted(bool deleted) override;
  int32_t RefCount() const { return m_refs; }

protected:
  // Touch for a change of the record itself (a field, the key, the deletion):
  // it leaves the members' bound alone.
  void RaiseUpdate(uint32_t n);

  int32_t m_refs = 1;
  uint32_t m_update = 0;
  xxxIField *m_parent = nullptr;
  bool m_deleted = false;
  // The highest number given to Touch: no nested member is stamped later, so
  // a write pass past it asks none of them (they lie out in the record).
  uint32_t m_membersBound = 0;
};

// How a field travels in the text.
enum class FieldCoding : uint8_t { Int32, UInt32, Byte, Char, Double, SharedText, FixedText, Timestamp, Nested };

// One field of a record kind: its tag (without '='), coding, group bits (0:
// always written), where its value lives in the kind's value block, and for
// nested members the index of the member.
template <class Values> struct FieldSpec {
  std::string_view tag;
  FieldCoding coding;
  uint32_t groups;
  void *(*at)(Values &);
  uint8_t width = 0;   // characters of a fixed text
  int8_t nested = -1;  // member index of a nested field
  bool written = true; // false: merged, never written
};

// The fields of a record kind in writing order, with a lookup by tag.
template <class Values> class FieldTable {
public:
  // At most this many fields, numbered in blocks of kBlock.
  static constexpr size_t kMaxFields = 128;
  static constexpr size_t kBlock = 16;
  static constexpr size_t kBlocks = kMaxFields / kBlock;

  FieldTable(std::initializer_list<FieldSpec<Values>> specs) : m_specs(specs) {
    for (size_t i = 0; i < m_specs.size() && i < kMaxFields; ++i) {
      const auto bit = static_cast<uint16_t>(1u << (i % kBlock));
      if (!m_specs[i].written)
        continue;
      if (m_specs[i].coding == FieldCoding::Nested)
        m_nested[i / kBlock] |= bit;
      else
        m_scalars[i / kBlock] |= bit;
    }
    for (size_t i = 0; i < m_specs.size(); ++i) {
      const std::string_view tag = m_specs[i].tag;
      if (tag.size() > kShortTag) {
        m_index.emplace(tag, static_cast<int>(i));
        continue;
      }
      // The first spelling of a tag wins, as in the map.
      const ShortTag key = Pack(tag);
      size_t slot = SlotOf(key);
      while (m_slots[slot].index >= 0 && !(m_slots[slot].key == key))
        slot = (slot + 1) % kSlots;
      if (m_slots[slot].index < 0)
        m_slots[slot] = {key, static_cast<int>(i)};
    }
  }
  // Every merged field asks: the short tags (all but a few) are found by
  // their bytes in an open table, without hashing a text.
  int Find(std::string_view tag) const {
    if (tag.size() <= kShortTag) {
      const ShortTag key = Pack(tag);
      for (size_t slot = SlotOf(key);; slot = (slot + 1) % kSlots) {
        const Slot &at = m_slots[slot];
        if (at.index < 0)
          return -1;
        if (at.key == key)
          return at.index;
      }
    }
    auto it = m_index.find(tag);
    return it == m_index.end() ? -1 : it->second;
  }
  const FieldSpec<Values> &operator[](size_t i) const { return m_specs[i]; }
  size_t size() const { return m_specs.size(); }
  // The written fields of a block, one bit each from its first field: the
  // scalars, and the nested members (whose numbers lie with the members).
  uint16_t WrittenScalars(size_t block) const { return m_scalars[block]; }
  uint16_t WrittenNested(size_t block) const { return m_nested[block]; }

private:
  static constexpr size_t kShortTag = 8;
  // Twice the most fields a kind has: a probe ends at a free slot.
  static constexpr size_t kSlots = 256;
  struct ShortTag {
    uint64_t bytes = 0;
    size_t length = 0;
    bool operator==(const ShortTag &) const = default;
  };
  struct Slot {
    ShortTag key;
    int index = -1;
  };
  static ShortTag Pack(std::string_view tag) {
    ShortTag key;
    // By hand: a copy whose length only the tag knows is a library call.
    for (size_t i = 0; i < tag.size(); ++i)
      key.bytes |= uint64_t{static_cast<uint8_t>(tag[i])} << (8 * i);
    key.length = tag.size();
    return key;
  }
  static size_t SlotOf(const ShortTag &key) {
    return static_cast<size_t>(((key.bytes ^ key.length) * 0x9E3779B97F4A7C15ULL) >> 56);
  }

  std::vector<FieldSpec<Values>> m_specs;
  std::array<uint16_t, kBlocks> m_scalars{};
  std::array<uint16_t, kBlocks> m_nested{};
  std::array<Slot, kSlots> m_slots{};
  std::unordered_map<std::string_view, int> m_index;
};

// Merging and writing one scalar of a value block (shared by every kind).
struct ScalarCoding {
  // Reads the value at the reader (and the '|' after it); true when it
  // differs from the stored one, which it then replaces.
  static bool Merge(FieldCoding coding, void *value, uint8_t width, xxTextReader &reader);
  static void Write(FieldCoding coding, const void *value, xxTextWriter &out);
  // Puts the initial value back; true when that changed the field.
  static bool Reset(FieldCoding coding, void *value, const void *initial, uint8_t width);
};

// A record kind T built over a field table: T supplies
//   using Values = ...;              the value block
//   static const FieldTable<Values> &Table();
//   xxxIField *Nested(int index);    its nested members
// and may replace the hooks below by declaring its own (making this base a
// friend when they are not public); they are found at compile time, as the
// kinds are final, so that the merge and the write pass call them inline.
template <class T, class Values> class xxObject : public xxObject_base {
public:
  static constexpr size_t kMaxFields = FieldTable<Values>::kMaxFields;

  int32_t Release() override {
    int32_t left = --m_refs;
    if (left <= 0) {
      delete this;
      return 0;
    }
    return left;
  }
  uint32_t GetLatestUpdate(uint32_t) const override { return m_update; }

  void Decode(xxTextReader &reader, uint32_t n) override;
  uint32_t Encode(xxTextWriter &out, uint32_t threshold, uint32_t mask) const override;
  std::optional<std::string> EncodeText(uint32_t &threshold, uint32_t mask) const override;
  bool AppendText(std::string &out, uint32_t &threshold, uint32_t mask) const override;
  void DecodeText(std::string_view text, uint32_t n) override;
  xxIObject *Clone() const override;

  const Values &GetValues() const { return m_values; }
  uint32_t GetFieldUpdate(std::string_view tag) const;
  // Puts back the initial value of every scalar field written for none of
  // the kept bits (fields written always stay), stamping what changed, so
  // that readers see data that no supplier sends any more go empty.
  void ClearFieldsOutside(uint32_t keepMask, uint32_t n);

protected:
  // Hooks of a kind: a field merged its own way (true when handled), a rule
  // after a braced merge, and a field the kind holds back from a mask that
  // its groups take (a field goes with a mask when its groups are 0 or share
  // a bit with it, and the kind does not hold it back). What the hooks of
  // one merge share is the kind's MergeState, made for each merge on its
  // stack rather than kept in the record, which a merge finds cold.
  struct MergeState {};
  bool MergeSpecial(int, xxTextReader &, uint32_t, MergeState &) { return false; }
  void AfterMerge(uint32_t, MergeState &) {}
  bool HeldBack(int, uint32_t) const { return false; }

  static bool GroupsTake(uint32_t groups, uint32_t mask) { return groups == 0 || (groups & mask) != 0; }
  bool Eligible(const FieldSpec<Values> &spec, int index, uint32_t mask) const {
    return GroupsTake(spec.groups, mask) && !Self().HeldBack(index, mask);
  }
  void MergeScalar(const FieldSpec<Values> &spec, int index, xxTextReader &reader, uint32_t n);
  // Every write of a field's update number goes through here, so that the
  // block's highest number stays an upper bound of its fields'.
  void SetStamp(int index, uint32_t n) {
    m_stamps[static_cast<size_t>(index)] = n;
    uint32_t &block = m_stampBlocks[static_cast<size_t>(index) / kStampBlock];
    block = std::max(block, n);
  }
  void Stamp(int index, uint32_t n) {
    SetStamp(index, n);
    RaiseUpdate(n);
  }
  // One bit for each field of the block stamped after the threshold, found
  // in one pass over the block's line of numbers: a write pass then visits
  // the few fields that changed, not the whole block.
  uint32_t LaterInBlock(size_t block, uint32_t threshold) const {
    const uint32_t *stamps = m_stamps.data() + block * kStampBlock;
    uint32_t later = 0;
    for (size_t k = 0; k < kStampBlock; ++k)
      later |= static_cast<uint32_t>(stamps[k] > threshold) << k;
    return later;
  }
  T &Self() { return static_cast<T &>(*this); }
  const T &Self() const { return static_cast<const T &>(*this); }
  xxxIField *NestedAt(int index) { return Self().Nested(index); }
  const xxxIField *NestedAt(int index) const { return const_cast<T &>(Self()).Nested(index); }

  // The highest update number of each block of kStampBlock fields, beside
  // the record's header: a write pass skips a block stamped no later than
  // its threshold without reading the block's own numbers, which lie further
  // into the record.
  static constexpr size_t kStampBlock = FieldTable<Values>::kBlock;
  std::array<uint32_t, FieldTable<Values>::kBlocks> m_stampBlocks{};
  Values m_values{};
  // A block's numbers in one line of their own (which starts the record on
  // a line too).
  alignas(kStampBlock * sizeof(uint32_t)) std::array<uint32_t, kMaxFields> m_stamps{};
};

// A field whose value is a keyed collection of records T, in the order they
// were added; keys compare byte by byte. The collection holds one reference
// of each element.
template <class T> class xxxFieldColl final : public xxxIField {
public:
  xxxFieldColl() = default;
  xxxFieldColl(const xxxFieldColl &) = delete;
  xxxFieldColl &operator=(const xxxFieldColl &) = delete;
  ~xxxFieldColl() override { Clear(); }

  int32_t AddRef() override { return ++m_refs; }
  int32_t Release() override { return --m_refs; }
  uint32_t GetLatestUpdate(uint32_t mask) const override {
    uint32_t latest = 0;
    for (const T *item : m_items)
      latest = std::max(latest, item->GetLatestUpdate(mask));
    return latest;
  }
  uint32_t GetUpdateNumber() const override { return m_update; }
  void Touch(uint32_t n) override {
    if (n > m_update) {
      m_update = n;
      if (m_parent)
        m_parent->Touch(n);
    }
  }
  uint32_t GetCurrentUpdateNumber() const override {
    return m_parent ? m_parent->GetCurrentUpdateNumber() : CurrentTaggedUpdateNumber();
  }
  xxxIField *GetParent() const override { return m_parent; }
  void SetParent(xxxIField *parent) override { m_parent = parent; }
  void Decode(xxTextReader &reader, uint32_t n) override;
  uint32_t Encode(xxTextWriter &out, uint32_t threshold, uint32_t mask) const override;
  std::string GetKey() const override { return {}; }

  T *Find(std::string_view key) const {
    auto it = m_byKey.find(key);
    return it == m_byKey.end() ? nullptr : it->second;
  }
  // A new element is made with the key and touched with the current number.
  T *FindOrCreate(std::string_view key) {
    if (T *found = Find(key))
      return found;
    T *item = new T(key);
    // A kind may cut the key; the cut key can already be filed.
    if (T *filed = Find(item->GetKey())) {
      item->Release();
      return filed;
    }
    item->SetParent(this);
    Add(item);
    item->Touch(GetCurrentUpdateNumber());
    return item;
  }
  // Takes the caller's reference. An element whose key is already filed is
  // not taken: its reference is dropped and the filed element stays.
  bool Add(T *item) {
    auto [it, added] = m_byKey.try_emplace(item->GetKey(), item);
    if (added)
      m_items.push_back(item);
    else if (it->second != item)
      item->Release();
    return added;
  }
  size_t Clear() {
    size_t count = m_items.size();
    for (T *item : m_items)
      item->Release();
    m_items.clear();
    m_byKey.clear();
    return count;
  }
  const std::vector<T *> &Items() const { return m_items; }
  size_t size() const { return m_items.size(); }

private:
  int32_t m_refs = 0;
  uint32_t m_update = 0;
  xxxIField *m_parent = nullptr;
  std::vector<T *> m_items;
  std::map<std::string, T *, std::less<>> m_byKey;
};

// Owns one reference of a record.
template <class T> class RecordRef {
public:
  RecordRef() = default;
  explicit RecordRef(T *adopted) : p_(adopted) {}
  RecordRef(const RecordRef &other) : p_(other.p_) {
    if (p_)
      p_->AddRef();
  }
  RecordRef &operator=(RecordRef other) {
    std::swap(p_, other.p_);
    return *this;
  }
  ~RecordRef() {
    if (p_)
      p_->Release();
  }
  T *get() const { return p_; }
  T *operator->() const { return p_; }
  T &operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

private:
  T *p_ = nullptr;
};

// ---- template definitions ----

template <class T, class Values>
void xxObject<T, Values>::MergeScalar(const FieldSpec<Values> &spec, int index, xxTextReader &reader, uint32_t n) {
  if (ScalarCoding::Merge(spec.coding, spec.at(m_values), spec.width, reader))
    Stamp(index, n);
}

template <class T, class Values> void xxObject<T, Values>::Decode(xxTextReader &reader, uint32_t n) {
  char first = reader.Peek();
  if (reader.AtEnd() || (first != '{' && first != '|'))
    return;
  if (first == '|') {
    SetDeleted(true);
    return;
  }
  reader.Skip();
  const auto &table = T::Table();
  typename T::MergeState state{};
  for (;;) {
    char c = reader.Peek();
    if (c == '}') {
      reader.Skip();
      break;
    }
    if (c == '\0' || c == '\xff')
      break;
    std::string_view tag = reader.TakeName(32, 31);
    // A tag is a few characters: looked through in place, not by a call.
    size_t bar = 0;
    while (bar < tag.size() && tag[bar] != '|')
      ++bar;
    if (bar < tag.size()) {
      // The tail of a value that was not consumed.
      tag.remove_prefix(bar + 1);
      if (!tag.empty() && tag.front() == '}') {
        reader.Skip();
        break;
      }
    }
    int index = table.Find(tag);
    if (index < 0)
      continue;
    if (Self().MergeSpecial(index, reader, n, state))
      continue;
    const auto &spec = table[index];
    if (spec.coding == FieldCoding::Nested) {
      // A table row whose member the record does not have is read as an
      // unknown tag.
      xxxIField *nested = NestedAt(spec.nested);
      if (!nested)
        continue;
      nested->Decode(reader, n);
      nested->Touch(n);
    } else {
      MergeScalar(spec, index, reader, n);
    }
  }
  Self().AfterMerge(n, state);
}

template <class T, class Values>
uint32_t xxObject<T, Values>::Encode(xxTextWriter &out, uint32_t threshold, uint32_t mask) const {
  if (m_deleted) {
    out.Put('|');
    return 0;
  }
  out.Put('{');
  uint32_t result = 0;
  const auto &table = T::Table();
  const bool membersLater = m_membersBound > threshold;
  const size_t blocks = (table.size() + kStampBlock - 1) / kStampBlock;
  for (size_t block = 0; block < blocks; ++block) {
    // A block stamped no later than the threshold has no scalar to write,
    // and a record touched no later by its members has no member to write.
    uint32_t fields = membersLater ? table.WrittenNested(block) : 0u;
    if (m_stampBlocks[block] > threshold)
      fields |= LaterInBlock(block, threshold) & table.WrittenScalars(block);
    for (; fields != 0; fields &= fields - 1) {
      const size_t i = block * kStampBlock + static_cast<size_t>(std::countr_zero(fields));
      const auto &spec = table[i];
      const xxxIField *nested = nullptr;
      uint32_t stamp = 0;
      if (spec.coding == FieldCoding::Nested) {
        // Asked for its number only when the mask takes it.
        if (!Eligible(spec, static_cast<int>(i), mask))
          continue;
        nested = NestedAt(spec.nested);
        if (!nested)
          continue;
        stamp = nested->GetUpdateNumber();
        if (stamp <= threshold)
          continue;
      } else {
        stamp = m_stamps[i];
        if (stamp <= threshold || !Eligible(spec, static_cast<int>(i), mask))
          continue;
      }
      out.Write(spec.tag);
      out.Put('=');
      if (nested)
        nested->Encode(out, threshold, mask);
      else
        ScalarCoding::Write(spec.coding, spec.at(const_cast<Values &>(m_values)), out);
      result = std::max(result, stamp);
    }
  }
  out.Put('}');
  return result;
}

template <class T, class Values>
bool xxObject<T, Values>::AppendText(std::string &out, uint32_t &threshold, uint32_t mask) const {
  const size_t start = out.size();
  out += Self().GetKey();
  out.push_back('=');
  const size_t record = out.size();
  xxTextWriter writer(out);
  const uint32_t last = Encode(writer, threshold, mask);
  if (out.size() - record <= 2) {
    out.resize(start);
    return false;
  }
  threshold = last;
  return true;
}

template <class T, class Values>
std::optional<std::string> xxObject<T, Values>::EncodeText(uint32_t &threshold, uint32_t mask) const {
  std::string text;
  // Room for a key and a few changed fields in one allocation.
  text.reserve(96);
  if (!AppendText(text, threshold, mask))
    return std::nullopt;
  return text;
}

template <class T, class Values> void xxObject<T, Values>::DecodeText(std::string_view text, uint32_t n) {
  xxTextReader reader(text);
  std::string_view key = reader.TakeName(128, 127);
  SetKey(key);
  if (n == 0)
    n = GetCurrentUpdateNumber();
  Decode(reader, n);
}

template <class T, class Values> xxIObject *xxObject<T, Values>::Clone() const {
  std::string text;
  xxTextWriter out(text);
  Encode(out, 0, 0x7fffff);
  T *copy = new T();
  xxTextReader reader(text);
  copy->Decode(reader, 0);
  copy->Touch(0);
  return copy;
}

template <class T, class Values> uint32_t xxObject<T, Values>::GetFieldUpdate(std::string_view tag) const {
  int index = T::Table().Find(tag);
  if (index < 0)
    return 0;
  const auto &spec = T::Table()[index];
  return spec.coding == FieldCoding::Nested ? NestedAt(spec.nested)->GetUpdateNumber() : m_stamps[index];
}

template <class T, class Values> void xxObject<T, Values>::ClearFieldsOutside(uint32_t keepMask, uint32_t n) {
  static const Values initial{};
  const auto &table = T::Table();
  for (size_t i = 0; i < table.size(); ++i) {
    const auto &spec = table[i];
    if (!spec.written || spec.coding == FieldCoding::Nested || spec.groups == 0 || (spec.groups & keepMask))
      continue;
    if (ScalarCoding::Reset(spec.coding, spec.at(m_values), spec.at(const_cast<Values &>(initial)), spec.width))
      Stamp(static_cast<int>(i), n);
  }
}

template <class T> void xxxFieldColl<T>::Decode(xxTextReader &reader, uint32_t n) {
  reader.SkipBlanks();
  if (reader.Peek() != '{')
    return;
  reader.Skip();
  for (;;) {
    char c = reader.Peek();
    if (c == '}')
      break;
    if (c == '\0' || c == '\xff')
      return;
    reader.SkipBlanks();
    std::string_view key = reader.TakeName(256, 255);
    if (auto bar = key.find('|'); bar != std::string_view::npos) {
      key.remove_prefix(bar + 1);
      if (!key.empty() && key.front() == '}')
        break;
    }
    if (reader.Peek() == '|') {
      if (T *found = Find(key))
        found->SetDeleted(true);
      reader.Skip();
      continue;
    }
    // The key view points into the reader's text, which the element's merge
    // does not change.
    FindOrCreate(key)->Decode(reader, n);
  }
  reader.Skip();
}

template <class T> uint32_t xxxFieldColl<T>::Encode(xxTextWriter &out, uint32_t threshold, uint32_t mask) const {
  out.Put('{');
  uint32_t result = 0;
  for (const T *item : m_items) {
    uint32_t latest = item->GetLatestUpdate(mask);
    if (latest > threshold) {
      out.Write(item->GetKey());
      out.Put('=');
      item->Encode(out, threshold, mask);
    }
    result = std::max(result, latest);
  }
  out.Put('}');
  return result;
}

} // namespace dov
