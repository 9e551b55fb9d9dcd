#pragma once
// The credit-limit server's record of one account: limits, money amounts,
// attributes, a list of texts and the account's positions. The account's
// topic hands it every payload on the credit worker thread (Apply); the
// credit check and the account windows read single values at any time on
// the user-interface thread. GetChanges writes what changed after an update
// number back in the same coding.
//
// A payload is a run of sections: a code byte (0 positions, 101 account
// values, 200 string list, others skipped), a length type (0, 1, 2), a 1-,
// 2- or 4-byte length and that many bytes. Each section is parsed within its
// length; a section, text or value running past what there is makes the
// payload malformed, and a malformed payload is dropped whole.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libdov/pubsub/ps6/Tarv6Data.h"
#include "libdov/pubsub/ps6/Tarv6Position.h"

namespace dov {

// Section codes of an account payload.
inline constexpr uint8_t kTarv6PositionsSection = 0;
inline constexpr uint8_t kTarv6ValuesSection = 101;
inline constexpr uint8_t kTarv6StringListSection = 200;

// Selection bits of GetChanges.
inline constexpr uint32_t kTarv6SelectAccount = 0x1;
inline constexpr uint32_t kTarv6SelectPositions = 0x2;
inline constexpr uint32_t kTarv6SelectStringList = 0x4;

// Change-flags bits of an account besides the value bits.
inline constexpr uint32_t kTarv6PositionsBit = 0x2000;
inline constexpr uint32_t kTarv6StringListBit = 0x4000;

// Account attribute bits.
inline constexpr uint32_t kAccountStopped = 0x800;
inline constexpr uint32_t kAccountIgnoreCostOnly = 0x2000; // stress ignores the positions' cost-only attribute

class CTarv6PositionTable {
public:
  CTarv6PositionTable(Tarv6UpdateCounter &counter, Tarv6QuoteSource *quotes) : m_counter(counter), m_quotes(quotes) {}
  ~CTarv6PositionTable();
  CTarv6PositionTable(const CTarv6PositionTable &) = delete;
  CTarv6PositionTable &operator=(const CTarv6PositionTable &) = delete;

  // Null for an empty symbol or one not present.
  CTarv6PositionData *Find(std::string_view symbol) const;
  // Creates the position the first time; null for an empty symbol. Ids run
  // 0, 1, 2 ... in order of first appearance and never change.
  CTarv6PositionData *FindOrAdd(std::string_view symbol);
  // Null past the count.
  CTarv6PositionData *GetById(uint32_t id) const;
  uint32_t GetCount() const;
  uint32_t GetCapacity() const;
  // Reset of every position in id order; then the table's highest update
  // number rises to the counter.
  void ResetAll(uint32_t keep_bits);
  // Applies a positions section (entries: byte 1, symbol, values). With
  // apply false only checks it. Past: malformed at the reader's position.
  tarv6::Read ApplySection(BinaryMessageReader &reader, uint32_t update, bool apply);
  // Entries of the positions changed after since, in id order.
  uint32_t AppendChanges(std::string &buffer, uint32_t since, uint32_t selection) const;
  uint32_t GetHighestUpdate() const { return m_highest.load(std::memory_order_relaxed); }
  // Ids that payloads touched since the last take.
  std::set<uint32_t> TakeTouched();
  // Takes the smallest touched id out of the set; false when it is empty.
  bool TakeSmallestTouched(uint32_t &id);
  // Readers of their own: each has a set of the ids touched since it was
  // added, filled by the same payloads, so that two readers of one account
  // both see every change. A reader id is never 0.
  uint32_t AddTouchedReader();
  void RemoveTouchedReader(uint32_t reader);
  // As above, from the reader's own set; false for an unknown reader.
  bool TakeSmallestTouched(uint32_t reader, uint32_t &id);
  bool HasTouched(uint32_t reader);

private:
  Tarv6UpdateCounter &m_counter;
  Tarv6QuoteSource *m_quotes;
  mutable plat::CriticalSection m_cs;
  std::map<std::string, std::unique_ptr<CTarv6PositionData>, std::less<>> m_bySymbol;
  std::vector<CTarv6PositionData *> m_byId;
  uint32_t m_capacity = 0;
  std::atomic<uint32_t> m_highest{0};
  plat::CriticalSection m_touchedCs;
  std::set<uint32_t> m_touched;
  std::map<uint32_t, std::set<uint32_t>> m_touchedByReader;
  uint32_t m_lastReader = 0;
};

class CTarv6StringList {
public:
  struct Entry {
    std::string text;
    uint32_t update = 0;
  };
  explicit CTarv6StringList(Tarv6UpdateCounter &counter) : m_counter(counter) {}
  // False when the text is present. An update of 0 takes the counter's next.
  bool Add(const std::string &text, uint32_t update);
  std::vector<Entry> GetEntries() const;
  uint32_t GetCount() const;
  uint32_t GetCapacity() const;
  uint32_t GetHighestUpdate() const;
  // The image after since: a count, then the texts; highest written or 0.
  uint32_t AppendImage(std::string &buffer, uint32_t since) const;

private:
  Tarv6UpdateCounter &m_counter;
  mutable plat::CriticalSection m_cs;
  std::vector<Entry> m_entries;
  uint32_t m_capacity = 0;
  std::set<std::string, std::less<>> m_present;
  uint32_t m_highest = 0;
};

// Every value of an account at one moment, for comparisons and windows.
struct Tarv6AccountValues {
  std::string name;
  std::map<int, double> numbers;   // by code
  std::map<int, int64_t> integers; // by code
  std::map<int, std::string> texts;
  std::map<int, uint32_t> words; // by code (119, 122, 125, 131-146)
  std::map<uint32_t, double> scenarios;
  int64_t gross_warning_incl_open = -1;
  int64_t gross_warning_excl_open = -1;
  std::vector<std::string> strings;
  std::vector<Tarv6PositionValues> positions; // in id order
  bool operator==(const Tarv6AccountValues &) const = default;
};
void PrintTo(const Tarv6AccountValues &v, std::ostream *os);

class CTarv6Account : public CTarv6Data {
public:
  // quotes may be null; positions classify their symbols with it.
  CTarv6Account(std::string name, Tarv6UpdateCounter &counter, Tarv6QuoteSource *quotes = nullptr);
  ~CTarv6Account() override;

  // Writes section 0 holding the name, then the positions part (section 0)
  // and the values part (section 101); the string list's image goes to
  // list_image.
  uint32_t GetChanges(std::string &out, uint32_t since, uint32_t selection, std::string *list_image) override;
  Tarv6ApplyResult Apply(std::string_view payload, uint32_t update) override;
  // Resets the positions (their own keep bit), then unless keep bit 0x1 the
  // account's values but ParentAccount and AccountAttributes.
  void Reset(uint32_t keep_bits) override;

  // Applies one values section (codes 102-199) from the reader until a byte
  // outside them; target null only checks.
  static tarv6::Read ApplyValues(CTarv6Account *target, BinaryMessageReader &reader, uint32_t update);

  double GetNumber(int code) const;
  int64_t GetInteger(int code) const;
  std::string GetText(int code) const;
  uint32_t GetWord(int code) const;
  uint32_t GetUpdateNumber(int code) const;
  Tarv6AccountValues GetValues() const;

  double GrossInclOpen() const { return GetNumber(102); }
  double GrossExclOpen() const { return GetNumber(103); }
  double ProfitLoss() const { return GetNumber(104); }
  double StartValue() const { return GetNumber(105); }
  int64_t GrossLimitInclOpen() const { return GetInteger(106); }
  int64_t MaxOrderQuantity() const { return GetInteger(107); }
  int64_t GrossLimitExclOpen() const { return GetInteger(108); }
  int64_t MaxOrderMoney() const { return GetInteger(109); }
  int64_t Limit110() const { return GetInteger(110); }
  int64_t GrossLimitBySymbol() const { return GetInteger(111); }
  int64_t LossLimit() const { return GetInteger(112); }
  std::string ParentAccount() const { return GetText(113); }
  int64_t SharesTraded() const { return GetInteger(114); }
  int64_t Limit115() const { return GetInteger(115); }
  int64_t SameSideSymbolExchangePerSecondMax() const { return GetInteger(116); }
  double Amount117() const { return GetNumber(117); }
  double Amount118() const { return GetNumber(118); }
  uint32_t AccountAttributes() const { return GetWord(119); }
  int64_t EquityBase() const { return GetInteger(120); }
  int64_t Amount121() const { return GetInteger(121); }
  uint32_t Value122() const { return GetWord(122); }
  double Amount123() const { return GetNumber(123); }
  uint32_t Value125() const { return GetWord(125); }
  double Amount126() const { return GetNumber(126); }
  double Amount127() const { return GetNumber(127); }
  std::string ConcentrationText() const { return GetText(128); }
  template <typename F> void ReadConcentrationText(F &&read) const { ReadText(128, std::forward<F>(read)); }
  // Calls read with a text value in place, under that value's lock, so that
  // a long text is searched without being copied; an unknown code reads as
  // empty. read runs under the lock: it takes no other lock and is short.
  template <typename F> void ReadText(int code, F &&read) const {
    const tarv6::Locked<std::string> *slot = TextSlot(code);
    if (!slot) {
      read(std::string_view());
      return;
    }
    plat::CriticalSectionLock lock(slot->cs);
    read(std::string_view(slot->value));
  }
  int64_t NetExposureEquity() const { return GetInteger(129); }
  int64_t EquityAdjustment() const { return GetInteger(130); }
  // Pair i (0-3) of codes 131-138.
  int32_t ValueLimitValue(int i) const { return static_cast<int32_t>(GetWord(131 + 2 * i)); }
  int32_t ValueLimitLimit(int i) const { return static_cast<int32_t>(GetWord(132 + 2 * i)); }
  // Codes 139, 141-146.
  int32_t Limit(int code) const { return static_cast<int32_t>(GetWord(code)); }
  int64_t GrossWarningInclOpen() const { return m_warningIncl.Get(); }
  int64_t GrossWarningExclOpen() const { return m_warningExcl.Get(); }
  // The value of scenario index, or 0.
  double ScenarioValue(uint32_t index) const;
  std::map<uint32_t, double> ScenarioValues() const;

  // ---- the figures the account and risk windows read, by meaning ----------
  // Each takes that value's own lock (a 32-bit word is read without one);
  // limits are -1 when not set.
  std::string GetParent() const { return ParentAccount(); }
  double GetGrossInclOpen() const { return GrossInclOpen(); }
  double GetGrossExclOpen() const { return GrossExclOpen(); }
  double GetProfitAndLoss() const { return ProfitLoss(); }
  double GetStartPosition() const { return StartValue(); }
  // The base of the equity the risk window shows with the P/L: the server's
  // equity base, sent as a whole number.
  int64_t GetEquity() const { return EquityBase(); }
  double GetConcentrationExposure() const { return Amount123(); }
  // The account's P/L after a fall, and after a rise, of 15 % of every price.
  double GetProfitAndLossDown15() const { return Amount126(); }
  double GetProfitAndLossUp15() const { return Amount127(); }
  uint32_t GetAttributes() const { return AccountAttributes(); }
  int64_t GetGrossLimitInclOpen() const { return GrossLimitInclOpen(); }
  int64_t GetGrossLimitExclOpen() const { return GrossLimitExclOpen(); }
  int64_t GetGrossLimitBySymbol() const { return GrossLimitBySymbol(); }
  int64_t GetLossLimit() const { return LossLimit(); }
  int64_t GetSharesTraded() const { return SharesTraded(); }
  int64_t GetSameSideMax() const { return SameSideSymbolExchangePerSecondMax(); }
  int64_t GetMaxSharesPerOrder() const { return MaxOrderQuantity(); }
  int64_t GetNotionalPerOrder() const { return MaxOrderMoney(); }
  // The net market exposure at a step (-10 to +10), 0 when the server sent
  // none for it; the change is against step 0 (none there counts as 0), 0
  // when the step has no value. Both figures of a change come from one hold
  // of the step map's lock.
  double GetNetExposure(int step) const;
  double GetNetExposureChange(int step) const;
  // The position table read by index; a slot past the count is null.
  uint32_t GetPositionCount() const { return m_positions.GetCount(); }
  CTarv6PositionData *GetPosition(uint32_t index) const { return m_positions.GetById(index); }
  // Takes the smallest index of the positions that payloads changed since
  // they were last taken; false when none are left.
  bool TakeChangedPosition(uint32_t &index) { return m_positions.TakeSmallestTouched(index); }
  // A reader of the changed positions of its own (a risk window): starts
  // empty, and takes its changes without taking them from anyone else.
  uint32_t AddChangedPositionsReader() { return m_positions.AddTouchedReader(); }
  void RemoveChangedPositionsReader(uint32_t reader) { m_positions.RemoveTouchedReader(reader); }
  bool TakeChangedPosition(uint32_t reader, uint32_t &index) { return m_positions.TakeSmallestTouched(reader, index); }
  bool HasChangedPositions(uint32_t reader) { return m_positions.HasTouched(reader); }

  CTarv6PositionTable &Positions() { return m_positions; }
  const CTarv6PositionTable &Positions() const { return m_positions; }
  CTarv6StringList &Strings() { return m_strings; }
  const CTarv6StringList &Strings() const { return m_strings; }

  uint32_t GetChangeFlags() const { return m_changeFlags.load(std::memory_order_relaxed); }
  int32_t GetAppliedSections() const { return m_appliedSections.load(std::memory_order_relaxed); }

  // The stress arithmetic's totals by scenario index (with the server's
  // scenario values, and of the orders alone); the credit check's thread
  // only.
  std::map<int32_t, double> &ServerScenarioTotals() { return m_serverTotals; }
  std::map<int32_t, double> &OrderScenarioTotals() { return m_orderTotals; }
  // The credit check's working amounts by symbol, under their lock.
  plat::CriticalSection &WorkingLock() { return m_workingCs; }
  std::map<std::string, double> &WorkingAmounts() { return m_working; }

private:
  void InitValues();
  tarv6::ValueSlots Slots() const;
  // The slot of a text code; none for a code that is no text.
  const tarv6::Locked<std::string> *TextSlot(int code) const;
  void MarkChanged(uint32_t bit, uint32_t update);
  void SetFlag(uint32_t bit) { m_changeFlags.fetch_or(bit, std::memory_order_relaxed); }
  Tarv6ApplyResult ParsePayload(std::string_view payload, uint32_t update, bool apply);

  std::array<tarv6::Locked<double>, 9> m_numbers;
  std::array<tarv6::Locked<int64_t>, 14> m_integers;
  std::array<tarv6::Locked<std::string>, 2> m_texts;
  std::array<tarv6::Word, 18> m_words;
  tarv6::Locked<int64_t> m_warningIncl;
  tarv6::Locked<int64_t> m_warningExcl;
  mutable plat::CriticalSection m_scenarioCs;
  std::map<uint32_t, double> m_scenarios;
  uint32_t m_scenariosUpdate = 0;
  std::atomic<uint32_t> m_changeFlags{0};
  std::atomic<int32_t> m_appliedSections{0};
  CTarv6PositionTable m_positions;
  CTarv6StringList m_strings;
  std::map<int32_t, double> m_serverTotals;
  std::map<int32_t, double> m_orderTotals;
  plat::CriticalSection m_workingCs;
  std::map<std::string, double> m_working;
};

} // namespace dov
