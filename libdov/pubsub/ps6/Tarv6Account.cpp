/*
 * Turns the credit server's coded payloads into an account record, and writes the changes after a
 * given update number back in the same coding. A table indexed by value code gives each plain
 * value its kind, slot, change bit and initial value, and the getters, the parser, the writer and
 * the reset all work from it. Apply runs the parser twice over a payload, first to check and then
 * to store, so a malformed payload leaves the record as it was. Storing raises highest-update
 * numbers and change flags, and GetChanges compares those numbers with the caller's to decide what
 * to write. Positions, texts and scenario steps are held apart from the plain values, each under a
 * lock of its own.
 */
#include "libdov/pubsub/ps6/Tarv6Account.h"

#include <algorithm>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov {

namespace {

using tarv6::Field;
using tarv6::Kind;
using tarv6::Read;

constexpr const char *kTarv6AccountSource = "Shared\\DovCPlusPlus\\PubSub6Client";

// Lookups and parsing accept codes 102 to 199, but the table's last entry is 146, so the loops
// that initialise, reset or copy values stop there.
constexpr int kFirstCode = 102;
constexpr int kLastCode = 199;
constexpr int kLastValueCode = 146;
constexpr int kScenarioCode = 124;
constexpr uint32_t kScenarioBit = 0x4;
constexpr uint32_t kLimitBit = 0x1;

// Builds the table, indexed by code. A slot is an index into the account's array for that kind, so
// it must be unique there and below the array's size: 9 numbers, 14 integers, 2 texts, 18 words.
// Unsigned, Signed32 and Raw32 share the word array and so share one run of slots, 0 to 17. A new
// code needs a free slot, a larger array and a place in the write order.
constexpr std::array<Field, 200> MakeFields() {
  std::array<Field, 200> f{};
  auto number = [&f](int code, uint8_t slot, uint32_t bit) { f[code] = {Kind::Number, slot, bit, 0}; };
  auto integer = [&f](int code, uint8_t slot, uint32_t bit, double initial) {
    f[code] = {Kind::Integer, slot, bit, initial};
  };
  number(102, 0, 0x8);
  number(103, 1, 0x10);
  number(104, 2, 0x80);
  number(105, 3, 0x1);
  integer(106, 0, kLimitBit, -1);
  integer(107, 1, kLimitBit, -1);
  integer(108, 2, kLimitBit, -1);
  integer(109, 3, kLimitBit, -1);
  integer(110, 4, kLimitBit, -1);
  integer(111, 5, kLimitBit, -1);
  integer(112, 6, kLimitBit, -1);
  f[113] = {Kind::Text, 0, kLimitBit, 0};
  integer(114, 7, 0x100, 0);
  integer(115, 8, kLimitBit, -1);
  integer(116, 9, kLimitBit, -1);
  number(117, 4, 0x20);
  number(118, 5, 0x40);
  f[119] = {Kind::Unsigned, 0, 0x800, 0x40000};
  integer(120, 10, kLimitBit, 0);
  integer(121, 11, kLimitBit, 0);
  f[122] = {Kind::Unsigned, 1, 0x400, 0};
  number(123, 6, 0x2);
  f[kScenarioCode] = {Kind::Special, 0, kScenarioBit, 0};
  f[125] = {Kind::Unsigned, 2, 0x200, 0};
  number(126, 7, 0x8000);
  number(127, 8, 0x10000);
  f[128] = {Kind::Text, 1, 0x20000, 0};
  integer(129, 12, kLimitBit, 0);
  integer(130, 13, kLimitBit, 0);
  // Each pair is a value with a change bit of its own followed by its limit under the common limit
  // bit. For i = 2, code 135 takes slot 7 with bit 0x100000 and code 136 takes slot 8.
  const uint32_t value_bits[4] = {0x40000, 0x80000, 0x100000, 0x200000};
  for (int i = 0; i < 4; ++i) {
    f[131 + 2 * i] = {Kind::Raw32, static_cast<uint8_t>(3 + 2 * i), value_bits[i], -1};
    f[132 + 2 * i] = {Kind::Raw32, static_cast<uint8_t>(4 + 2 * i), kLimitBit, -1};
  }
  f[139] = {Kind::Raw32, 11, kLimitBit, -1};
  f[141] = {Kind::Signed32, 12, kLimitBit, -1};
  f[142] = {Kind::Signed32, 13, kLimitBit, -1};
  f[143] = {Kind::Signed32, 14, kLimitBit, -1};
  f[144] = {Kind::Raw32, 15, kLimitBit, -1};
  f[145] = {Kind::Raw32, 16, kLimitBit, -1};
  f[146] = {Kind::Signed32, 17, kLimitBit, -1};
  return f;
}

constexpr std::array<Field, 200> kFields = MakeFields();

// The order in which GetChanges writes the values.
constexpr std::array<uint8_t, 44> MakeWriteOrder() {
  // Codes 102 to 139 make 38 entries and the six listed ones bring it to 44, the array's exact
  // size. Code 140 is left out because it has no table entry, and 146 goes before 144 and 145.
  std::array<uint8_t, 44> order{};
  size_t n = 0;
  for (int code = 102; code <= 139; ++code)
    order[n++] = static_cast<uint8_t>(code);
  for (int code : {141, 142, 143, 146, 144, 145})
    order[n++] = static_cast<uint8_t>(code);
  return order;
}
constexpr std::array<uint8_t, 44> kWriteOrder = MakeWriteOrder();

// The three kinds that are stored in the account's word array.
bool IsWordKind(Kind k) { return k == Kind::Unsigned || k == Kind::Signed32 || k == Kind::Raw32; }

// The derived warning level: 80 % of the limit, truncated (a limit of -1
// gives 0).
int64_t WarningLevel(int64_t limit) { return static_cast<int64_t>(0.8 * static_cast<double>(limit)); }

void AppendSection(std::string &buffer, uint8_t code, std::string_view content) {
  AppendByte(buffer, code);
  AppendLengthPrefixed(buffer, content);
}

} // namespace

// ---- Position table ----------------------------------------------------------------

CTarv6PositionTable::~CTarv6PositionTable() {
  // The id list holds plain pointers to positions owned by the symbol map, so it is emptied before
  // the map destroys them.
  plat::CriticalSectionLock lock(m_cs);
  m_byId.clear();
  m_bySymbol.clear();
}

// The pointer stays valid after the lock is released, because positions are removed only when the
// table is destroyed.
CTarv6PositionData *CTarv6PositionTable::Find(std::string_view symbol) const {
  if (symbol.empty())
    return nullptr;
  plat::CriticalSectionLock lock(m_cs);
  const auto it = m_bySymbol.find(symbol);
  return it == m_bySymbol.end() ? nullptr : it->second.get();
}

// One hold of the lock covers both lookup and insertion, so two threads asking for the same new
// symbol get the same position.
CTarv6PositionData *CTarv6PositionTable::FindOrAdd(std::string_view symbol) {
  if (symbol.empty())
    return nullptr;
  plat::CriticalSectionLock lock(m_cs);
  const auto it = m_bySymbol.find(symbol);
  if (it != m_bySymbol.end())
    return it->second.get();
  auto position = std::make_unique<CTarv6PositionData>(std::string(symbol), m_counter, m_quotes);
  // Room grows in the steps 100, 200, 400 and so on. GetCapacity reports this figure, not the
  // vector's own capacity.
  if (m_byId.size() >= m_capacity) {
    m_capacity = m_capacity == 0 ? 100 : m_capacity * 2;
    m_byId.reserve(m_capacity);
  }
  // The id is the list's size before the append, so it equals the position's index and GetById can
  // look it up directly.
  position->SetId(static_cast<uint32_t>(m_byId.size()));
  // The plain pointer is taken before ownership moves into the map, since the unique_ptr is null
  // afterwards.
  CTarv6PositionData *raw = position.get();
  m_byId.push_back(raw);
  m_bySymbol.emplace(std::string(symbol), std::move(position));
  return raw;
}

CTarv6PositionData *CTarv6PositionTable::GetById(uint32_t id) const {
  plat::CriticalSectionLock lock(m_cs);
  return id < m_byId.size() ? m_byId[id] : nullptr;
}

uint32_t CTarv6PositionTable::GetCount() const {
  plat::CriticalSectionLock lock(m_cs);
  return static_cast<uint32_t>(m_byId.size());
}

uint32_t CTarv6PositionTable::GetCapacity() const {
  plat::CriticalSectionLock lock(m_cs);
  return m_capacity;
}

void CTarv6PositionTable::ResetAll(uint32_t keep_bits) {
  plat::CriticalSectionLock lock(m_cs);
  for (CTarv6PositionData *p : m_byId)
    p->Reset(keep_bits);
  // The highest number only rises. The account's Reset advances the counter before calling this,
  // so a later GetChanges with an older number looks into the table again.
  const uint32_t now = m_counter.Current();
  if (now > m_highest.load(std::memory_order_relaxed))
    m_highest.store(now, std::memory_order_relaxed);
}

// Walks the entries until the section is used up or a byte other than 1 turns up. The check and
// the storing pass both come through here, so they read the same coding.
Read CTarv6PositionTable::ApplySection(BinaryMessageReader &reader, uint32_t update, bool apply) {
  while (reader.Remaining() > 0) {
    const int32_t start = reader.Position();
    uint8_t marker = 0;
    reader.ReadByte(marker);
    if (marker != 1) {
      // Puts the byte back, so the reader stands at the first one that was not consumed.
      reader.Seek(start);
      return Read::Ok;
    }
    std::string symbol;
    const Read r = tarv6::ReadText(reader, symbol);
    if (r == Read::Past) {
      // Goes back to the entry's start, so the offset reported for a cut-off symbol is that of its
      // entry.
      reader.Seek(start);
      return Read::Past;
    }
    if (r == Read::Wrong) // no symbol: the section ends here
      return Read::Ok;
    // In a checking pass the position stays null and ApplyValues is given no target, so checking
    // creates no positions.
    CTarv6PositionData *position = apply ? FindOrAdd(symbol) : nullptr;
    if (apply && !position)
      return Read::Ok;
    if (CTarv6PositionData::ApplyValues(position, reader, update) == Read::Past)
      return Read::Past;
    if (apply) {
      if (update > m_highest.load(std::memory_order_relaxed))
        m_highest.store(update, std::memory_order_relaxed);
      // The touched ids have a lock of their own, so taking them does not wait for table lookups.
      // The id goes into the common set and into each reader's set, and since these are sets, a
      // position touched by several payloads before a take is listed once.
      plat::CriticalSectionLock lock(m_touchedCs);
      m_touched.insert(position->GetId());
      for (auto &[readerId, touched] : m_touchedByReader)
        touched.insert(position->GetId());
    }
  }
  return Read::Ok;
}

// Holds the table lock for the whole walk, so the list cannot grow during it. Positions with
// nothing newer than since are passed over, and 0 comes back when nothing was written.
uint32_t CTarv6PositionTable::AppendChanges(std::string &buffer, uint32_t since, uint32_t selection) const {
  uint32_t highest = 0;
  plat::CriticalSectionLock lock(m_cs);
  for (const CTarv6PositionData *p : m_byId) {
    if (p->GetHighestUpdate() > since)
      p->AppendChanges(buffer, since, selection, highest);
  }
  return highest;
}

// Swapping with an empty set hands over all ids and clears the original in one step under the
// lock, so an id added meanwhile is neither lost nor taken twice.
std::set<uint32_t> CTarv6PositionTable::TakeTouched() {
  plat::CriticalSectionLock lock(m_touchedCs);
  std::set<uint32_t> taken;
  taken.swap(m_touched);
  return taken;
}

namespace {

// The set is ordered, so its first element is the smallest. The caller holds the touched lock, and
// id is left unchanged when the set is empty.
bool TakeSmallest(std::set<uint32_t> &ids, uint32_t &id) {
  if (ids.empty())
    return false;
  id = *ids.begin();
  ids.erase(ids.begin());
  return true;
}

} // namespace

bool CTarv6PositionTable::TakeSmallestTouched(uint32_t &id) {
  plat::CriticalSectionLock lock(m_touchedCs);
  return TakeSmallest(m_touched, id);
}

uint32_t CTarv6PositionTable::AddTouchedReader() {
  plat::CriticalSectionLock lock(m_touchedCs);
  // Incrementing before use makes the first reader 1, which keeps 0 free.
  const uint32_t reader = ++m_lastReader;
  // Indexing creates the empty set. ApplySection fills only the sets already in the map, so a
  // reader sees nothing from before this point.
  m_touchedByReader[reader];
  return reader;
}

void CTarv6PositionTable::RemoveTouchedReader(uint32_t reader) {
  plat::CriticalSectionLock lock(m_touchedCs);
  m_touchedByReader.erase(reader);
}

bool CTarv6PositionTable::HasTouched(uint32_t reader) {
  plat::CriticalSectionLock lock(m_touchedCs);
  const auto found = m_touchedByReader.find(reader);
  return found != m_touchedByReader.end() && !found->second.empty();
}

// An unknown reader and one with nothing left both give false; HasTouched treats them alike too.
bool CTarv6PositionTable::TakeSmallestTouched(uint32_t reader, uint32_t &id) {
  plat::CriticalSectionLock lock(m_touchedCs);
  const auto found = m_touchedByReader.find(reader);
  return found != m_touchedByReader.end() && TakeSmallest(found->second, id);
}

// ---- String list ------------------------------------------------------------------

bool CTarv6StringList::Add(const std::string &text, uint32_t update) {
  plat::CriticalSectionLock lock(m_cs);
  // A text already present keeps its first update number, and returning before the counter is used
  // means a duplicate consumes no number.
  if (m_present.count(text))
    return false;
  if (update == 0)
    update = m_counter.Next();
  if (m_entries.size() >= m_capacity) {
    m_capacity = m_capacity == 0 ? 100 : m_capacity * 2;
    m_entries.reserve(m_capacity);
  }
  m_entries.push_back({text, update});
  m_present.insert(text);
  // An entry added with a lower number than an earlier one leaves the highest where it was.
  m_highest = std::max(m_highest, update);
  return true;
}

// Returns a copy, so the caller can walk it without holding the lock.
std::vector<CTarv6StringList::Entry> CTarv6StringList::GetEntries() const {
  plat::CriticalSectionLock lock(m_cs);
  return m_entries;
}

uint32_t CTarv6StringList::GetCount() const {
  plat::CriticalSectionLock lock(m_cs);
  return static_cast<uint32_t>(m_entries.size());
}

uint32_t CTarv6StringList::GetCapacity() const {
  plat::CriticalSectionLock lock(m_cs);
  return m_capacity;
}

uint32_t CTarv6StringList::GetHighestUpdate() const {
  plat::CriticalSectionLock lock(m_cs);
  return m_highest;
}

uint32_t CTarv6StringList::AppendImage(std::string &buffer, uint32_t since) const {
  plat::CriticalSectionLock lock(m_cs);
  // Entries stand in order of arrival, and everything from the first newer one to the end is
  // written, which relies on update numbers not falling along the list. With updates 3, 5, 5, 8
  // and since 4, the count written is 3, three texts follow and the result is 8.
  const auto first =
      std::find_if(m_entries.begin(), m_entries.end(), [since](const Entry &e) { return e.update > since; });
  if (first == m_entries.end())
    return 0;
  AppendUnsignedValue(buffer, static_cast<uint32_t>(m_entries.end() - first));
  uint32_t highest = 0;
  for (auto it = first; it != m_entries.end(); ++it) {
    AppendLengthPrefixed(buffer, it->text);
    highest = std::max(highest, it->update);
  }
  return highest;
}

// ---- Account ---------------------------------------------------------------------

CTarv6Account::CTarv6Account(std::string name, Tarv6UpdateCounter &counter, Tarv6QuoteSource *quotes)
    : CTarv6Data(std::move(name), counter), m_positions(counter, quotes), m_strings(counter) {
  InitValues();
}

CTarv6Account::~CTarv6Account() = default;

// Runs from the constructor. Update numbers are put to 0 after each Set so that initial values do
// not count as changes.
void CTarv6Account::InitValues() {
  for (int code = kFirstCode; code <= kLastValueCode; ++code) {
    const Field &f = kFields[code];
    switch (f.kind) {
    case Kind::Number:
      m_numbers[f.slot].Set(f.initial);
      m_numbers[f.slot].update = 0;
      break;
    case Kind::Integer:
      m_integers[f.slot].Set(static_cast<int64_t>(f.initial));
      m_integers[f.slot].update = 0;
      break;
    case Kind::Text:
      m_texts[f.slot].Set(std::string());
      m_texts[f.slot].update = 0;
      break;
    case Kind::Unsigned:
    case Kind::Signed32:
    case Kind::Raw32:
      // The step through int64_t matters for an initial value of -1: converting a negative double
      // straight to an unsigned type is undefined, while this way gives 0xFFFFFFFF, which Limit
      // and ValueLimitLimit cast back to -1.
      m_words[f.slot].Set(static_cast<uint32_t>(static_cast<int64_t>(f.initial)));
      m_words[f.slot].update = 0;
      break;
    default:
      break;
    }
  }
  // The warnings stay at -1 until code 106 or 108 arrives and ApplyValues derives them.
  m_warningIncl.Set(-1);
  m_warningExcl.Set(-1);
  {
    plat::CriticalSectionLock lock(m_scenarioCs);
    m_scenarios.clear();
    m_scenariosUpdate = 0;
  }
  m_changeFlags.store(0);
}

tarv6::ValueSlots CTarv6Account::Slots() const {
  // The slots are written only through the records' own locks and atomics.
  auto *self = const_cast<CTarv6Account *>(this);
  return {self->m_numbers.data(), self->m_integers.data(), self->m_texts.data(), self->m_words.data(), true};
}

// Both steps are needed: the flag tells which group of values changed, and the raised number is
// what GetChanges tests before it looks at any single value.
void CTarv6Account::MarkChanged(uint32_t bit, uint32_t update) {
  SetFlag(bit);
  RaiseHighest(update);
}

// The range is tested before the table is indexed. A code of another kind gives 0 as well, so
// GetNumber(106) is 0 whatever the limit is, because 106 is an integer.
double CTarv6Account::GetNumber(int code) const {
  if (code < kFirstCode || code > kLastCode || kFields[code].kind != Kind::Number)
    return 0;
  return m_numbers[kFields[code].slot].Get();
}

int64_t CTarv6Account::GetInteger(int code) const {
  if (code < kFirstCode || code > kLastCode || kFields[code].kind != Kind::Integer)
    return 0;
  return m_integers[kFields[code].slot].Get();
}

std::string CTarv6Account::GetText(int code) const {
  const tarv6::Locked<std::string> *slot = TextSlot(code);
  return slot ? slot->Get() : std::string();
}

// The pointer leads into the account itself, so it is valid as long as the account is; readers of
// the value still have to take the slot's lock.
const tarv6::Locked<std::string> *CTarv6Account::TextSlot(int code) const {
  if (code < kFirstCode || code > kLastCode || kFields[code].kind != Kind::Text)
    return nullptr;
  return &m_texts[kFields[code].slot];
}

uint32_t CTarv6Account::GetWord(int code) const {
  if (code < kFirstCode || code > kLastCode || !IsWordKind(kFields[code].kind))
    return 0;
  return m_words[kFields[code].slot].Get();
}

uint32_t CTarv6Account::GetUpdateNumber(int code) const {
  if (code < kFirstCode || code > kLastCode)
    return 0;
  const Field &f = kFields[code];
  switch (f.kind) {
  case Kind::Number: {
    plat::CriticalSectionLock lock(m_numbers[f.slot].cs);
    return m_numbers[f.slot].update;
  }
  case Kind::Integer: {
    plat::CriticalSectionLock lock(m_integers[f.slot].cs);
    return m_integers[f.slot].update;
  }
  case Kind::Text: {
    plat::CriticalSectionLock lock(m_texts[f.slot].cs);
    return m_texts[f.slot].update;
  }
  case Kind::Unsigned:
  case Kind::Signed32:
  case Kind::Raw32:
    return m_words[f.slot].update;
  // All scenario steps share one update number, so a change to one step counts as a change to code
  // 124 as a whole.
  case Kind::Special: {
    plat::CriticalSectionLock lock(m_scenarioCs);
    return m_scenariosUpdate;
  }
  default:
    return 0;
  }
}

double CTarv6Account::ScenarioValue(uint32_t index) const {
  plat::CriticalSectionLock lock(m_scenarioCs);
  const auto it = m_scenarios.find(index);
  return it == m_scenarios.end() ? 0 : it->second;
}

// Negative steps wrap to the unsigned keys under which the raw 32-bit values are stored: step -10
// is looked up as 4294967286.
double CTarv6Account::GetNetExposure(int step) const { return ScenarioValue(static_cast<uint32_t>(step)); }

double CTarv6Account::GetNetExposureChange(int step) const {
  plat::CriticalSectionLock lock(m_scenarioCs);
  const auto it = m_scenarios.find(static_cast<uint32_t>(step));
  if (it == m_scenarios.end())
    return 0;
  const auto zero = m_scenarios.find(0);
  // With -500 at step -10 and 200 at step 0 the change is -700; with no step 0 it is -500.
  return it->second - (zero == m_scenarios.end() ? 0 : zero->second);
}

std::map<uint32_t, double> CTarv6Account::ScenarioValues() const {
  plat::CriticalSectionLock lock(m_scenarioCs);
  return m_scenarios;
}

// Reads one values section. With a null target the same walk takes place but nothing is stored,
// which is how Apply checks a payload first.
Read CTarv6Account::ApplyValues(CTarv6Account *target, BinaryMessageReader &reader, uint32_t update) {
  tarv6::ValueSlots slots;
  slots.keeps_texts = true;
  if (target) {
    target->m_appliedSections.fetch_add(1, std::memory_order_relaxed);
    slots = target->Slots();
  }
  // Runs after a stored value. It uses target without a test, so it relies on WalkValues calling
  // it only when applying.
  const auto after = [&](uint8_t code, const Field &f, bool changed) {
    if (changed)
      target->MarkChanged(f.bit, update);
    // The warning is derived again each time its limit arrives, even when the limit is unchanged,
    // so the initial -1 gives way to a real level. A limit of 999 gives 799. The level is stored
    // with update number 0 and has no code, so GetChanges does not write it.
    if (code == 106 || code == 108) {
      auto &warning = code == 106 ? target->m_warningIncl : target->m_warningExcl;
      if (warning.Store(WarningLevel(target->m_integers[f.slot].Get()), 0))
        target->SetFlag(kLimitBit);
    }
  };
  // Handles code 124, a raw 32-bit step followed by a number. Both are read before the map is
  // touched, so a cut-off entry changes nothing. A NaN compares unequal to itself and is therefore
  // stored and marked each time.
  const auto scenario = [&](uint8_t, const Field &f) {
    uint32_t key = 0;
    double v = 0;
    Read r = tarv6::ReadRaw32(reader, key);
    if (r == Read::Ok)
      r = tarv6::ReadNumber(reader, v);
    if (r == Read::Ok && target) {
      plat::CriticalSectionLock lock(target->m_scenarioCs);
      const auto it = target->m_scenarios.find(key);
      if (it == target->m_scenarios.end() || !(it->second == v)) {
        target->m_scenarios[key] = v;
        target->m_scenariosUpdate = update;
        target->MarkChanged(f.bit, update);
      }
    }
    return r;
  };
  return tarv6::WalkValues(reader, kFields.data(), kFirstCode, kLastCode, slots, target != nullptr, update, after,
                           scenario);
}

// Walks the sections of a payload. With apply false it stores nothing, and on failure it returns
// the offset in the whole payload. A single leftover byte, a length type above 2 or a zero length
// ends the walk without an error.
Tarv6ApplyResult CTarv6Account::ParsePayload(std::string_view payload, uint32_t update, bool apply) {
  BinaryMessageReader reader(payload);
  while (reader.Remaining() >= 2) {
    const int32_t start = reader.Position();
    uint8_t code = 0, length_type = 0;
    reader.ReadByte(code);
    reader.ReadByte(length_type);
    if (length_type > 2)
      break;
    const int width = 1 << length_type;
    if (reader.Remaining() < width)
      return {false, start};
    uint32_t length = 0;
    // The length has its low byte first: the bytes 0x34 0x12 give 0x1234, or 4660.
    for (int i = 0; i < width; ++i) {
      uint8_t b = 0;
      reader.ReadByte(b);
      length |= static_cast<uint32_t>(b) << (8 * i);
    }
    if (length == 0)
      break;
    // This must come before the section is cut out. It also bounds the length by the int32_t
    // reader, so the cast in the final Seek cannot overflow.
    if (length > static_cast<uint32_t>(reader.Remaining()))
      return {false, start};
    const int32_t content = reader.Position();
    // The section gets a reader of its own that ends with it, so no value can run into the next
    // section. Its positions count from the section's start, hence the added content in the
    // offsets returned below.
    BinaryMessageReader section(payload.substr(static_cast<size_t>(content), length));
    switch (code) {
    case kTarv6PositionsSection:
      if (m_positions.ApplySection(section, update, apply) == Read::Past)
        return {false, content + section.Position()};
      if (apply)
        SetFlag(kTarv6PositionsBit);
      break;
    case kTarv6ValuesSection:
      if (ApplyValues(apply ? this : nullptr, section, update) == Read::Past)
        return {false, content + section.Position()};
      break;
    case kTarv6StringListSection: {
      uint32_t count = 0;
      const Read r = tarv6::ReadUnsigned(section, count);
      if (r == Read::Past)
        return {false, content};
      if (r == Read::Wrong) // not a list: nothing of it is applied
        break;
      // The count comes from the payload, but an oversized one cannot run on: once the section is
      // used up, the next round returns Past.
      for (uint32_t i = 0; i < count; ++i) {
        const int32_t at = section.Position();
        std::string text;
        const Read t = section.Remaining() == 0 ? Read::Past : tarv6::ReadText(section, text);
        if (t == Read::Past)
          return {false, content + at};
        if (t == Read::Wrong) // an empty text ends the list
          break;
        if (apply)
          m_strings.Add(text, update);
      }
      if (apply)
        SetFlag(kTarv6StringListBit);
      break;
    }
    default:
      break;
    }
    // Moves to the section's declared end however much of it was read, which also skips sections
    // with unknown codes.
    reader.Seek(content + static_cast<int32_t>(length));
  }
  return {};
}

Tarv6ApplyResult CTarv6Account::Apply(std::string_view payload, uint32_t update) {
  // Reader positions are int32_t, so a larger payload is refused before any parsing.
  if (payload.size() > static_cast<size_t>(INT32_MAX))
    return {false, 0};
  // This pass must stay first: the storing pass writes values as it goes and has no way to undo
  // them.
  const Tarv6ApplyResult checked = ParsePayload(payload, update, false);
  if (!checked.ok) {
    BugOutLog(1, kTarv6AccountSource, __LINE__, "CTarv6Account[%s]::Apply() malformed payload at offset %d, dropped",
              GetName().c_str(), checked.offset);
    return checked;
  }
  return ParsePayload(payload, update, true);
}

// Collects the three parts in separate buffers, because whether anything is written to out at all
// depends on the highest number found among them.
uint32_t CTarv6Account::GetChanges(std::string &out, uint32_t since, uint32_t selection, std::string *list_image) {
  out.clear();
  if (list_image)
    list_image->clear();

  std::string positions;
  uint32_t positions_highest = 0;
  if (since < m_positions.GetHighestUpdate())
    positions_highest = m_positions.AppendChanges(positions, since, selection);

  std::string values;
  uint32_t values_highest = 0;
  if (since < GetHighestUpdate() && (selection & kTarv6SelectAccount)) {
    auto wrote = [&values_highest](uint32_t u) { values_highest = std::max(values_highest, u); };
    const tarv6::ValueSlots slots = Slots();
    for (uint8_t code : kWriteOrder) {
      const Field &f = kFields[code];
      switch (f.kind) {
      case Kind::Special: {
        plat::CriticalSectionLock lock(m_scenarioCs);
        // One newer step causes all steps to be written, since they have only the shared number.
        if (m_scenariosUpdate > since) {
          for (const auto &[key, v] : m_scenarios) {
            AppendByte(values, kScenarioCode);
            AppendInt32(values, key);
            AppendNumberValue(values, v);
          }
          wrote(m_scenariosUpdate);
        }
        break;
      }
      default:
        wrote(tarv6::AppendPlainChange(values, code, f, slots, since));
        break;
      }
    }
  }

  uint32_t list_highest = 0;
  if (since < m_strings.GetHighestUpdate() && (selection & kTarv6SelectStringList)) {
    std::string image;
    // The image is built even when the caller passes no list_image, so the returned number still
    // covers the list.
    list_highest = m_strings.AppendImage(image, since);
    if (list_image)
      list_image->swap(image);
  }

  // The result is the highest number covered and can serve as the next since: 12 for positions, 15
  // for values and 0 for the list give 15. When all are 0, out stays empty; when only the list
  // changed, out holds just the name section.
  const uint32_t highest = std::max({positions_highest, values_highest, list_highest});
  if (highest == 0)
    return 0;
  AppendSection(out, kTarv6PositionsSection, GetName());
  if (positions_highest > 0)
    AppendSection(out, kTarv6PositionsSection, positions);
  if (!values.empty())
    AppendSection(out, kTarv6ValuesSection, values);
  return highest;
}

void CTarv6Account::Reset(uint32_t keep_bits) {
  // Comes first so that the number the position table rises to is newer than anything handed out
  // before.
  Counter().Next();
  m_positions.ResetAll(keep_bits);
  if ((keep_bits & 0x1) == 0) {
    for (int code = kFirstCode; code <= kLastValueCode; ++code) {
      if (code == 113 || code == 119)
        continue;
      const Field &f = kFields[code];
      switch (f.kind) {
      case Kind::Number:
        m_numbers[f.slot].Set(f.initial);
        break;
      case Kind::Integer:
        m_integers[f.slot].Set(static_cast<int64_t>(f.initial));
        break;
      case Kind::Text:
        m_texts[f.slot].Set(std::string());
        break;
      case Kind::Unsigned:
      case Kind::Signed32:
      case Kind::Raw32:
        m_words[f.slot].Set(static_cast<uint32_t>(static_cast<int64_t>(f.initial)));
        break;
      default:
        break;
      }
    }
    m_warningIncl.Set(-1);
    m_warningExcl.Set(-1);
    plat::CriticalSectionLock lock(m_scenarioCs);
    m_scenarios.clear();
  }
  // Set even when the keep bit left the account's own values alone, because the positions have
  // been through their reset either way.
  SetFlag(kTarv6ResetBit);
}

// Each getter takes and releases its own lock, so a payload applied during the copy can show in
// some values and not in others.
Tarv6AccountValues CTarv6Account::GetValues() const {
  Tarv6AccountValues v;
  v.name = GetName();
  for (int code = kFirstCode; code <= kLastValueCode; ++code) {
    switch (kFields[code].kind) {
    case Kind::Number:
      v.numbers[code] = GetNumber(code);
      break;
    case Kind::Integer:
      v.integers[code] = GetInteger(code);
      break;
    case Kind::Text:
      v.texts[code] = GetText(code);
      break;
    case Kind::Unsigned:
    case Kind::Signed32:
    case Kind::Raw32:
      v.words[code] = GetWord(code);
      break;
    default:
      break;
    }
  }
  v.scenarios = ScenarioValues();
  v.gross_warning_incl_open = GrossWarningInclOpen();
  v.gross_warning_excl_open = GrossWarningExclOpen();
  for (const auto &e : m_strings.GetEntries())
    v.strings.push_back(e.text);
  // The count is read once. Positions are not removed while the account lives, so every id below
  // it gives a non-null pointer even if more are added meanwhile.
  const uint32_t count = m_positions.GetCount();
  for (uint32_t id = 0; id < count; ++id)
    v.positions.push_back(m_positions.GetById(id)->GetValues());
  return v;
}

void PrintTo(const Tarv6AccountValues &v, std::ostream *os) {
  *os << "{account " << v.name;
  for (const auto &[code, value] : v.numbers)
    *os << " " << code << "=" << value;
  for (const auto &[code, value] : v.integers)
    *os << " " << code << "=" << value;
  for (const auto &[code, value] : v.texts)
    *os << " " << code << "='" << value << "'";
  // std::hex stays in force on a stream, so std::dec has to follow each word or the numbers after
  // it would print in hexadecimal.
  for (const auto &[code, value] : v.words)
    *os << " " << code << "=0x" << std::hex << value << std::dec;
  for (const auto &[index, value] : v.scenarios)
    *os << " scenario[" << index << "]=" << value;
  *os << " warnings " << v.gross_warning_incl_open << "/" << v.gross_warning_excl_open << " strings";
  for (const auto &s : v.strings)
    *os << " '" << s << "'";
  for (const auto &p : v.positions) {
    *os << " ";
    PrintTo(p, os);
  }
  *os << "}";
}

} // namespace dov
