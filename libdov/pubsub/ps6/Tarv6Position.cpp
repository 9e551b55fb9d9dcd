/*
 * Keeps one symbol's position as numbered values, fed by binary update messages, and writes
 * changed values out again tagged by the same codes. One table gives value codes a storage kind,
 * slot, change bit and start value, and the code that initialises, reads, applies, sends and
 * resets the values works from it. Construction sets the start values, then derives instrument
 * kind, strike, underlying and price step from the symbol and an optional quote source. An
 * incoming payload is parsed twice, first without a target, so that a malformed one changes
 * nothing. Stored changes carry update numbers, which later decide what a reader still has to be
 * sent.
 */
#include "libdov/pubsub/ps6/Tarv6Position.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/text/NumberReaders.h"

namespace dov {

namespace {

using tarv6::Field;
using tarv6::Kind;
using tarv6::Read;

constexpr const char *kTarv6PositionSource = "Shared\\DovCPlusPlus\\PubSub6Client";

// Codes are both the tag bytes of a message and the indexes of kPositionFields, so the table needs
// kLastPositionCode + 1 = 101 elements. Reading accepts codes up to 100, while the loops over the
// position's own values end at 46, the last code the table fills.
constexpr int kFirstPositionCode = 2;
constexpr int kLastPositionCode = 100;
constexpr int kCurrencyCode = 20;
constexpr int kPositionScenarioCode = 24;
constexpr int kBuyCountCode = 36;
constexpr int kSellCountCode = 37;
constexpr int kBothCountsCode = 38;
constexpr uint32_t kPositionScenarioBit = 0x4;

// Builds one entry per code: kind, slot, change bit, start value. Slots count separately for
// integers, numbers and words, and must be unique within their array and below its size (7, 17 and
// 13 in the class). A new field therefore needs a free slot and, often, a larger array. Bits may
// be shared: codes 2, 11, 15, 16, 20, 23 and 25 all raise 0x1, so a flag alone does not tell which
// value changed.
constexpr std::array<Field, 101> MakePositionFields() {
  std::array<Field, 101> f{};
  auto integer = [&f](int code, uint8_t slot, uint32_t bit) { f[code] = {Kind::Integer, slot, bit, 0}; };
  auto number = [&f](int code, uint8_t slot, uint32_t bit, double initial = 0) {
    f[code] = {Kind::Number, slot, bit, initial};
  };
  integer(2, 0, 0x1);
  integer(3, 1, 0x10000);
  integer(4, 2, 0x20000);
  integer(5, 3, 0x40000);
  integer(6, 4, 0x20);
  integer(7, 5, 0x40);
  number(8, 0, 0x8);
  number(9, 1, 0x10);
  number(10, 2, 0x80);
  number(11, 3, 0x1);
  number(12, 4, 0x200);
  number(13, 5, 0x400);
  number(14, 6, 0x800);
  number(15, 7, 0x1, 1.0);
  number(16, 8, 0x1);
  number(17, 9, 0x2000);
  number(18, 10, 0x4000);
  integer(19, 6, 0x100);
  f[kCurrencyCode] = {Kind::Special, 0, 0x1, 0};
  number(21, 11, 0x8000);
  number(22, 12, 0x2);
  number(23, 13, 0x1);
  f[kPositionScenarioCode] = {Kind::Special, 0, kPositionScenarioBit, 0};
  number(25, 14, 0x1, 1.0);
  number(26, 15, 0x80000);
  number(27, 16, 0x100000);
  f[28] = {Kind::Unsigned, 0, 0x200000, 0};
  // The start value -1 is stored as 0xFFFFFFFF and reads back as -1 through the int32_t accessors.
  f[29] = {Kind::Raw32, 1, 0x400000, -1};
  f[33] = {Kind::Signed32, 2, 0x800000, -1};
  f[34] = {Kind::Signed32, 3, 0x1000000, 0};
  f[35] = {Kind::Signed32, 4, 0x2000000, 0};
  // The count codes have no slot, because their values live in m_counts. Code 38 carries both
  // sides, so its bit is the union of the other two: 0x1000000 | 0x2000000 = 0x3000000. Codes 34
  // and 35 raise these same two bits.
  f[kBuyCountCode] = {Kind::Special, 0, 0x1000000, 0};
  f[kSellCountCode] = {Kind::Special, 0, 0x2000000, 0};
  f[kBothCountsCode] = {Kind::Special, 0, 0x3000000, 0};
  // Slots continue after code 35's slot 4: code 39 gets 5 and code 46 gets 12, the last element of
  // m_words. Odd codes share one change bit and even codes the other.
  for (int code = 39; code <= 46; ++code)
    f[code] = {Kind::Unsigned, static_cast<uint8_t>(5 + code - 39), (code % 2) ? 0x4000000u : 0x8000000u, 0};
  return f;
}

// Evaluated at compile time, so the table is ready before any static constructor runs, and an
// index beyond it in MakePositionFields would not compile.
constexpr std::array<Field, 101> kPositionFields = MakePositionFields();

// Puts the first character in the lowest byte: "USD" becomes 0x445355. The text must have at least
// three characters, which ApplyValues checks. The casts through uint8_t keep a character above
// 0x7F from sign-extending over the other bytes.
uint32_t PackCurrency(std::string_view text) {
  return static_cast<uint8_t>(text[0]) | (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16);
}

// Stops at the first zero byte, so the initial 0 gives an empty text. ApplyValues refuses texts
// with a zero character, so a stored currency comes back whole.
std::string UnpackCurrency(uint32_t packed) {
  std::string text;
  for (int i = 0; i < 3 && ((packed >> (8 * i)) & 0xFF) != 0; ++i)
    text.push_back(static_cast<char>((packed >> (8 * i)) & 0xFF));
  return text;
}

// Both lists are built and sorted once, on first use, under the thread-safe initialisation of
// local statics. Sorting here is what binary_search depends on, so entries can be added in any
// order. The views point at string literals and stay valid for the whole run.
const std::vector<std::string_view> &SortedList(bool inverse) {
  static const std::vector<std::string_view> lists[2] = {
      [] {
        std::vector<std::string_view> v = {
            "BZQ",  "DAG", "DGT", "DIA", "DVY", "EWV",  "FAS",  "FAZ",  "IEF",  "IJH",  "IJJ", "IJK",  "IJR",  "IJS",
            "IJT",  "IOO", "ISI", "IVE", "IVV", "IVW",  "IWB",  "IWC",  "IWD",  "IWF",  "IWM", "IWN",  "IWO",  "IWP",
            "IWR",  "IWS", "IWV", "IWW", "IWZ", "IYY",  "JKD",  "JKE",  "JKG",  "JKH",  "JKI", "JKJ",  "JKK",  "JKL",
            "LHB",  "LQD", "MDY", "NY",  "NYC", "OEF",  "ONEQ", "PEY",  "PRFZ", "PWC",  "PWO", "QID",  "QLD",  "QQEW",
            "QQQ",  "RSP", "RUT", "SDS", "SHY", "SPX",  "SPY",  "SPYG", "SQQQ", "SSO",  "TLT", "TMW",  "TQQQ", "TZA",
            "URE",  "UYG", "VB",  "VBK", "VBR", "VCIT", "VCLT", "VCSH", "VEU",  "VGIT", "VGK", "VGLT", "VIG",  "VIX",
            "VMBS", "VO",  "VOE", "VOT", "VPL", "VTI",  "VTV",  "VUG",  "VV",   "VWO",  "VXF", "VXX",  "VYM"};
        std::sort(v.begin(), v.end());
        return v;
      }(),
      [] {
        std::vector<std::string_view> v = {
            "FAZ",   "TYP",   "BGZ",   "TZA",   "MWN",   "DOG",   "SH",    "MYY",   "SBB",   "PSQ",   "RWM",   "SPXU",
            "HXD-T", "HED-T", "HFD-T", "HGD-T", "HMD-T", "HOD-T", "HND-T", "HBD-T", "HQD-T", "HDD-T", "HJD-T", "HAD-T",
            "BIS",   "BRIS",  "BXDB",  "COWS",  "DDG",   "DGLD",  "DLBS",  "DMM",   "DNO",   "DOY",   "DPK",   "DSLV",
            "DSTJ",  "DSXJ",  "DUG",   "DUST",  "DXD",   "EDZ",   "EEV",   "EFU",   "EFZ",   "ERY",   "EUM",   "EUO",
            "EWV",   "FXP",   "GASX",  "GLL",   "INDZ",  "IPAL",  "IPLT",  "KRS",   "KOLD",  "LHB",   "MATS",  "MZZ",
            "PST",   "QID",   "QLD",   "REK",   "RETS",  "REW",   "RINF",  "RSW",   "RUSS",  "RXD",   "SAGG",  "SBM",
            "SCC",   "SCO",   "SDD",   "SDK",   "SDOW",  "SDP",   "SDS",   "SEF",   "SFK",   "SICK",  "SIJ",   "SJB",
            "SJH",   "SJL",   "SKF",   "SKK",   "SMDD",  "SMN",   "SOXS",  "SQQQ",  "SRS",   "SRTY",  "SSG",   "SZK",
            "TBF",   "TBT",   "TBX",   "TBZ",   "TLL",   "TMV",   "TOTS",  "TPS",   "TWM",   "TYBS",  "TYNS",  "TYO",
            "TWQ",   "UDN",   "YCS",   "YXI",   "ZSL",   "AGA",   "BOM",   "DDP",   "DEE",   "DGZ",   "DRR",   "DTO",
            "DTUS",  "DTYS",  "DZZ",   "EMSA",  "IVOP",  "JGBS",  "JGBD",  "MFSA",  "MLPS",  "ROSA",  "RTSA",  "SBND",
            "SFSA",  "SZO",   "UDNT",  "XXV",   "XIV",   "ZIV",   "VIX",   "TVIX",  "VXAZN", "VXAPL", "VXGS",  "VXGOG",
            "VXIBM", "EVZ",   "GVZ",   "OVX",   "VXEEM", "VXSLV", "VXFXI", "VXGDX", "VXEWZ", "VXXLE", "SRVX",  "BVZ",
            "VXD",   "VXN",   "VXO",   "VXV",   "VPD",   "VPN",   "VTY",   "ICJ",   "JCJ",   "KCJ",   "VXX",   "VXZ",
            "VVIX",  "HSD-T", "UVXY"};
        std::sort(v.begin(), v.end());
        return v;
      }(),
  };
  return lists[inverse ? 1 : 0];
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Daily-move factors by price when no volatility is known.
double DailyMoveFactor(double price, bool option) {
  // The bounds are exclusive: a price of exactly 25 gets the second factor, and exactly 5 the
  // last. Options differ from other products in that last band alone.
  if (price > 25)
    return 0.01259881645458344;
  if (price > 10)
    return 0.020995927621563302;
  if (price > 5)
    return 0.0314970411364586;
  return option ? 0.06236414145018803 : 0.0629940822729172;
}

// About the square root of 252; dividing a yearly volatility by it gives the volatility of one
// day.
constexpr double kSqrtTradingDays = 15.874507;

} // namespace

bool IsInverseProduct(std::string_view symbol) {
  const auto &list = SortedList(true);
  return std::binary_search(list.begin(), list.end(), symbol);
}

bool IsIndexProduct(std::string_view symbol) {
  const auto &list = SortedList(false);
  return std::binary_search(list.begin(), list.end(), symbol);
}

bool HasHyphen(const char *text) { return text && std::strchr(text, '-') != nullptr; }

CTarv6PositionData::CTarv6PositionData(std::string symbol, Tarv6UpdateCounter &counter, Tarv6QuoteSource *quotes)
    : CTarv6Data(std::move(symbol), counter) {
  // The order matters: InitValues overwrites the multiplier, strike, prices and attributes that
  // Classify stores.
  InitValues();
  Classify(quotes);
}

CTarv6PositionData::~CTarv6PositionData() = default;

void CTarv6PositionData::InitValues() {
  for (int code = kFirstPositionCode; code <= 46; ++code) {
    const Field &f = kPositionFields[code];
    switch (f.kind) {
    case Kind::Integer:
      // Zeroing the update number after Set leaves the start value unstamped, so it does not count
      // as a change.
      m_integers[f.slot].Set(static_cast<int64_t>(f.initial));
      m_integers[f.slot].update = 0;
      break;
    case Kind::Number:
      m_numbers[f.slot].Set(f.initial);
      m_numbers[f.slot].update = 0;
      break;
    case Kind::Unsigned:
    case Kind::Signed32:
    case Kind::Raw32:
      // The step through int32_t is needed because converting a negative double straight to an
      // unsigned type is undefined.
      m_words[f.slot].Set(static_cast<uint32_t>(static_cast<int32_t>(f.initial)));
      m_words[f.slot].update = 0;
      break;
    default:
      break;
    }
  }
  m_currency.store(0);
  m_currencyUpdate = 0;
  {
    plat::CriticalSectionLock lock(m_countsCs);
    m_counts.clear();
    m_countsHighest = 0;
  }
  m_changeFlags.store(0);
}

// Runs once, from the constructor. Kinds can overlap, since the future and CF tests follow the
// option and currency tests independently; m_isPlain stays true when none of them matches.
void CTarv6PositionData::Classify(Tarv6QuoteSource *quotes) {
  const std::string &s = GetName();
  uint32_t attributes = 0;
  // Stored first because Price() is read back below for the price step of a symbol that is no
  // option.
  if (quotes)
    m_numbers[kPositionFields[17].slot].Set(quotes->GetPrice(s));
  // SQQQ is in both lists and gets 0x2 | 0x10 = 0x12. The lists hold no entry with a blank, so an
  // option's full symbol cannot match here; its underlying is looked up further down.
  if (IsInverseProduct(s))
    attributes |= kPositionInverse;
  if (IsIndexProduct(s))
    attributes |= kPositionIndex;
  if (s.find('-') != std::string::npos)
    attributes |= kPositionHyphen;

  // Option and currency symbols need a blank after at least one character. The right counts only
  // as a separate word with a blank on both sides, so a symbol that ends in " CALL" is not taken
  // as an option.
  const size_t blank = s.find(' ');
  if (blank != std::string::npos && blank != 0) {
    if (Contains(s, " CALL "))
      m_optionRight = 'C';
    else if (Contains(s, " PUT "))
      m_optionRight = 'P';
    if (m_optionRight != 0) {
      m_isOption = true;
      m_isPlain = false;
    }
    if (m_isOption) {
      double multiplier = 100;
      double ratio = 1;
      // Splits at most eight words from the first 63 characters, and runs of blanks count as one.
      // In "SPY A B 450 CALL C" the fourth word, 450, becomes the strike.
      const std::string head = s.substr(0, 63);
      std::vector<std::string> words;
      size_t pos = 0;
      while (words.size() < 8) {
        pos = head.find_first_not_of(' ', pos);
        if (pos == std::string::npos)
          break;
        const size_t end = head.find(' ', pos);
        words.push_back(head.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        // After the last word this is npos; the next search then returns npos too and ends the
        // loop.
        pos = end;
      }
      // The strike word of the symbol; one that is no price (or "1e400")
      // is no strike.
      if (words.size() >= 4) {
        const NumberOr<double> strike = ReadNonNegativePrice(words[3], "strike", ReadMode::kPrefix);
        m_numbers[kPositionFields[16].slot].Set(strike ? *strike : 0);
      }
      m_underlying = s.substr(0, blank);
      if (quotes) {
        std::string mapped;
        double root_multiplier = 100;
        double root_ratio = 1;
        // The text before the first blank is the underlying unless the quote source maps it to
        // another symbol. An empty name or a factor that is not positive keeps the default: the
        // text itself, multiplier 100, ratio 1.
        if (quotes->GetOptionRoot(m_underlying, mapped, root_multiplier, root_ratio)) {
          if (!mapped.empty())
            m_underlying = mapped;
          if (root_multiplier > 0)
            multiplier = root_multiplier;
          if (root_ratio > 0)
            ratio = root_ratio;
        }
        // Must follow the mapping, so that the price is that of the final underlying.
        m_numbers[kPositionFields[18].slot].Set(quotes->GetPrice(m_underlying));
      }
      m_numbers[kPositionFields[15].slot].Set(multiplier);
      m_numbers[kPositionFields[25].slot].Set(ratio);
      // An option takes the inverse and index bits from its underlying: one on SPY gets 0x10.
      if (IsInverseProduct(m_underlying))
        attributes |= kPositionInverse;
      if (IsIndexProduct(m_underlying))
        attributes |= kPositionIndex;
    } else if (Contains(s, " CURRENCY")) {
      m_isCurrency = true;
      m_isPlain = false;
      m_numbers[kPositionFields[15].slot].Set(0.1);
    }
  }
  // This test stands outside the blank check, so "FUTURE_" marks a future even in a symbol without
  // blanks. The first Contains is a quick way out for most symbols, as the second condition
  // implies it.
  if (Contains(s, "FUTURE") && (Contains(s, "FUTURE ") || Contains(s, "FUTURE_"))) {
    m_isFuture = true;
    m_isPlain = false;
    if (Contains(s, "CFE_CFE_"))
      m_isCfeFuture = true;
  }
  // "CFE_CFE_" contains "_CF", so a symbol marked as a CFE future is also marked here.
  if (Contains(s, "CF") && (Contains(s, " CF") || Contains(s, "_CF"))) {
    m_isCf = true;
    m_isPlain = false;
  }
  m_words[kPositionFields[28].slot].Set(attributes);

  // An option's step comes from its underlying's price. Without a quote source the price is still
  // 0, and the step keeps its start value 0.
  double p = 0;
  if (m_isOption) {
    if (!m_underlying.empty())
      p = UnderlyingPrice();
  } else {
    p = Price();
  }
  if (p > 0) {
    const double volatility = quotes ? quotes->GetVolatility(m_isOption ? m_underlying : s) : 0;
    // Volatility is in percent per year. At price 30 and volatility 20 the daily move is 20 / 100
    // / 15.874507 * 30 = 0.378, and the step 0.3 * 0.378 = 0.113. With no volatility the factor
    // for prices above 25 gives the same result.
    double daily = volatility > 0 ? volatility / 100 / kSqrtTradingDays * p : p * DailyMoveFactor(p, m_isOption);
    // The floor keeps a step from falling below 0.3 * 0.01 = 0.003 for very low prices.
    daily = std::max(daily, 0.01);
    m_numbers[kPositionFields[23].slot].Set(0.3 * daily);
  }
}

// The range test must come first, since the code indexes the table. A code of another kind gives
// 0, just as a stored zero does.
int64_t CTarv6PositionData::GetInteger(int code) const {
  if (code < kFirstPositionCode || code > kLastPositionCode || kPositionFields[code].kind != Kind::Integer)
    return 0;
  return m_integers[kPositionFields[code].slot].Get();
}

double CTarv6PositionData::GetNumber(int code) const {
  if (code < kFirstPositionCode || code > kLastPositionCode || kPositionFields[code].kind != Kind::Number)
    return 0;
  return m_numbers[kPositionFields[code].slot].Get();
}

// ApplyValues writes through this view and the const AppendChanges reads through it, which is why
// constness is cast away here.
tarv6::ValueSlots CTarv6PositionData::Slots() const {
  // The slots are written only through the records' own locks and atomics;
  // a position keeps no texts.
  auto *self = const_cast<CTarv6PositionData *>(this);
  return {self->m_numbers.data(), self->m_integers.data(), nullptr, self->m_words.data(), false};
}

uint32_t CTarv6PositionData::GetWord(int code) const {
  if (code < kFirstPositionCode || code > kLastPositionCode)
    return 0;
  const Kind k = kPositionFields[code].kind;
  if (k != Kind::Unsigned && k != Kind::Signed32 && k != Kind::Raw32)
    return 0;
  return m_words[kPositionFields[code].slot].Get();
}

uint32_t CTarv6PositionData::GetUpdateNumber(int code) const {
  if (code < kFirstPositionCode || code > kLastPositionCode)
    return 0;
  const Field &f = kPositionFields[code];
  switch (f.kind) {
  case Kind::Integer: {
    plat::CriticalSectionLock lock(m_integers[f.slot].cs);
    return m_integers[f.slot].update;
  }
  case Kind::Number: {
    plat::CriticalSectionLock lock(m_numbers[f.slot].cs);
    return m_numbers[f.slot].update;
  }
  case Kind::Unsigned:
  case Kind::Signed32:
  case Kind::Raw32:
    return m_words[f.slot].update;
  default:
    break;
  }
  if (code == kCurrencyCode)
    return m_currencyUpdate;
  if (code == kPositionScenarioCode) {
    plat::CriticalSectionLock lock(m_scenarioCs);
    return m_scenariosUpdate;
  }
  // Codes 36, 37 and 38 share one number, the highest update that changed a count of any exchange.
  plat::CriticalSectionLock lock(m_countsCs);
  return m_countsHighest;
}

std::string CTarv6PositionData::Currency() const { return UnpackCurrency(m_currency.load()); }

// Returns a copy, so the caller can walk the entries without holding the lock.
std::map<uint32_t, Tarv6ScenarioEntry> CTarv6PositionData::ScenarioEntries() const {
  plat::CriticalSectionLock lock(m_scenarioCs);
  return m_scenarios;
}

bool CTarv6PositionData::GetStepRecord(int step, Tarv6ScenarioEntry &out) const {
  plat::CriticalSectionLock lock(m_scenarioCs);
  // Entries are keyed by the raw 32 bits of the message, so a negative step must be cast the same
  // way: -10 looks up 0xFFFFFFF6.
  const auto it = m_scenarios.find(static_cast<uint32_t>(step));
  if (it == m_scenarios.end())
    return false;
  out = it->second;
  return true;
}

bool CTarv6PositionData::GetExchangeCounts(const std::string &exchange, int32_t &buy, int32_t &sell) const {
  plat::CriticalSectionLock lock(m_countsCs);
  const auto it = m_counts.find(exchange);
  if (it == m_counts.end())
    return false;
  buy = it->second.buy;
  sell = it->second.sell;
  return true;
}

// Flags accumulate: SetFlag ORs the bit in, and within this class only InitValues, at
// construction, sets them back to zero.
void CTarv6PositionData::MarkChanged(uint32_t bit, uint32_t update) {
  SetFlag(bit);
  RaiseHighest(update);
}

// One parser serves the check and the real pass, so both agree on where each value ends. Every
// branch must therefore read its bytes with or without a target; a skipped read would make the
// next byte be taken for a code.
Read CTarv6PositionData::ApplyValues(CTarv6PositionData *target, BinaryMessageReader &reader, uint32_t update) {
  tarv6::ValueSlots slots;
  if (target) {
    target->m_appliedSections.fetch_add(1, std::memory_order_relaxed);
    slots = target->Slots();
  }
  // Dereferences target without a test, so changed must not be true in a checking pass.
  const auto after = [&](uint8_t, const Field &f, bool changed) {
    if (changed)
      target->MarkChanged(f.bit, update);
  };
  const auto special = [&](uint8_t code, const Field &f) {
    Read r = Read::Ok;
    if (code == kCurrencyCode) {
      std::string text;
      r = tarv6::ReadText(reader, text);
      // A readable text of another length, or one with a zero character, is consumed and ignored
      // without failing the payload. An unchanged currency keeps its old update number and is not
      // sent again.
      if (r == Read::Ok && target && text.size() == 3 && text.find('\0') == std::string::npos) {
        const uint32_t packed = PackCurrency(text);
        if (target->m_currency.load() != packed) {
          target->m_currency.store(packed);
          target->m_currencyUpdate = update;
          target->MarkChanged(f.bit, update);
        }
      }
    } else if (code == kPositionScenarioCode) {
      uint32_t index = 0;
      Tarv6ScenarioEntry e;
      // A record is index, price, second and quantity in this order. It is stored only when all
      // four could be read, so a cut-off record leaves the old entry as it was.
      r = tarv6::ReadRaw32(reader, index);
      if (r == Read::Ok)
        r = tarv6::ReadNumber(reader, e.price);
      if (r == Read::Ok)
        r = tarv6::ReadNumber(reader, e.second);
      if (r == Read::Ok)
        r = tarv6::ReadInteger(reader, e.quantity);
      if (r == Read::Ok && target) {
        {
          plat::CriticalSectionLock lock(target->m_scenarioCs);
          Tarv6ScenarioEntry &stored = target->m_scenarios[index];
          if (!(stored == e)) {
            stored = e;
            // One number covers the whole scenario table, and it is taken from the counter, not
            // from the update argument.
            target->m_scenariosUpdate = target->Counter().Current();
            target->RaiseHighest(target->m_scenariosUpdate);
          }
        }
        // Raised for every complete record, even one equal to the stored entry; the update number
        // moves only on a difference.
        target->SetFlag(f.bit);
      }
    } else {
      std::string nested;
      r = tarv6::ReadText(reader, nested);
      if (r != Read::Ok) {
        // An empty nested text is nothing to apply.
        return r == Read::Wrong ? Read::Ok : r;
      }
      // The nested text holds the exchange name, then the buy count unless the code is 37, then
      // the sell count unless it is 36. If it is too short, no count is applied, but the walk goes
      // on, because the outer reader has already passed the whole text.
      BinaryMessageReader inner(nested);
      std::string key;
      uint32_t buy = 0, sell = 0;
      bool ok = inner.ReadString(key);
      if (ok && code != kSellCountCode)
        ok = inner.ReadInt32(buy);
      if (ok && code != kBuyCountCode)
        ok = inner.ReadInt32(sell);
      if (ok && target) {
        plat::CriticalSectionLock lock(target->m_countsCs);
        Tarv6ExchangeCount &c = target->m_counts[key];
        bool changed = false;
        // The two sides are stamped separately, so that AppendChanges can send one alone. Code 36
        // with 3 sets buy to 3 and leaves the sell count and its number untouched.
        if (code != kSellCountCode && c.buy != static_cast<int32_t>(buy)) {
          c.buy = static_cast<int32_t>(buy);
          c.buy_update = update;
          changed = true;
        }
        if (code != kBuyCountCode && c.sell != static_cast<int32_t>(sell)) {
          c.sell = static_cast<int32_t>(sell);
          c.sell_update = update;
          changed = true;
        }
        if (changed) {
          target->m_countsHighest = std::max(target->m_countsHighest, update);
          // The bit belongs to the code, not the side: code 38 raises both bits even when one
          // count alone changed.
          target->MarkChanged(f.bit, update);
        }
      }
    }
    return r;
  };
  return tarv6::WalkValues(reader, kPositionFields.data(), kFirstPositionCode, kLastPositionCode, slots,
                           target != nullptr, update, after, special);
}

Tarv6ApplyResult CTarv6PositionData::Apply(std::string_view payload, uint32_t update) {
  BinaryMessageReader check(payload);
  // The first pass stores nothing, so a payload is applied whole or not at all. Only Past rejects
  // it; a byte outside 2-100 merely ends the walk. The second pass reads the same bytes from the
  // start, so its result needs no test.
  if (ApplyValues(nullptr, check, update) == Read::Past) {
    BugOutLog(1, kTarv6PositionSource, __LINE__,
              "CTarv6PositionData[%s]::Apply() malformed value at offset %d, payload dropped", GetName().c_str(),
              check.Position());
    return {false, check.Position()};
  }
  BinaryMessageReader reader(payload);
  ApplyValues(this, reader, update);
  return {};
}

void CTarv6PositionData::AppendChanges(std::string &buffer, uint32_t since, uint32_t selection,
                                       uint32_t &highest) const {
  // Marker and symbol are written even when no value follows; GetChanges depends on highest to
  // tell that case.
  AppendByte(buffer, 1);
  AppendLengthPrefixed(buffer, GetName());
  if ((selection & 0x2) == 0)
    return;
  auto wrote = [&highest](uint32_t update) { highest = std::max(highest, update); };
  const tarv6::ValueSlots slots = Slots();
  for (int code = kFirstPositionCode; code <= 46; ++code) {
    const Field &f = kPositionFields[code];
    switch (f.kind) {
    case Kind::Special:
      if (code == kCurrencyCode) {
        if (m_currencyUpdate > since) {
          AppendByte(buffer, kCurrencyCode);
          AppendCountedString(buffer, UnpackCurrency(m_currency.load()).c_str());
          wrote(m_currencyUpdate);
        }
      } else if (code == kPositionScenarioCode) {
        plat::CriticalSectionLock lock(m_scenarioCs);
        if (m_scenariosUpdate > since) {
          // The entries share one update number, so a single changed entry sends the whole table.
          // The unsigned keys put steps 0 to 10 before the negative ones.
          for (const auto &[index, e] : m_scenarios) {
            AppendByte(buffer, kPositionScenarioCode);
            AppendInt32(buffer, index);
            AppendNumberValue(buffer, e.price);
            AppendNumberValue(buffer, e.second);
            AppendInt64Value(buffer, e.quantity);
          }
          wrote(m_scenariosUpdate);
        }
      } else if (code == kBuyCountCode) {
        // Handles all three count codes at once; the loop's turns for 37 and 38 write nothing.
        // With since 10, a buy_update of 12 and a sell_update of 9, the exchange goes out as code
        // 36 with its buy count alone, and highest becomes at least 12.
        plat::CriticalSectionLock lock(m_countsCs);
        if (m_countsHighest > since) {
          for (const auto &[key, c] : m_counts) {
            const bool buy = c.buy_update > since;
            const bool sell = c.sell_update > since;
            if (!buy && !sell)
              continue;
            std::string nested;
            AppendLengthPrefixed(nested, key);
            if (buy)
              AppendInt32(nested, static_cast<uint32_t>(c.buy));
            if (sell)
              AppendInt32(nested, static_cast<uint32_t>(c.sell));
            AppendByte(buffer, static_cast<uint8_t>(buy && sell ? kBothCountsCode
                                                    : buy       ? kBuyCountCode
                                                                : kSellCountCode));
            AppendLengthPrefixed(buffer, nested);
            // A side that was not sent counts as 0 here, so highest covers just what is in the
            // buffer.
            wrote(std::max(buy ? c.buy_update : 0, sell ? c.sell_update : 0));
          }
        }
      }
      break;
    default:
      wrote(tarv6::AppendPlainChange(buffer, static_cast<uint8_t>(code), f, slots, since));
      break;
    }
  }
}

uint32_t CTarv6PositionData::GetChanges(std::string &out, uint32_t since, uint32_t selection, std::string *) {
  out.clear();
  uint32_t highest = 0;
  AppendChanges(out, since, selection, highest);
  // A highest of 0 means that no value was written, either because none is newer than since or
  // because selection lacks 0x2. The marker and symbol are then dropped, so an unchanged position
  // gives an empty text.
  if (highest == 0)
    out.clear();
  return highest;
}

void CTarv6PositionData::Reset(uint32_t keep_bits) {
  // The counter advances even when the keep bit leaves the values alone.
  Counter().Next();
  if (keep_bits & 0x2)
    return;
  for (int code = kFirstPositionCode; code <= 46; ++code) {
    const Field &f = kPositionFields[code];
    switch (f.kind) {
    case Kind::Integer:
      m_integers[f.slot].Set(0);
      break;
    case Kind::Number:
      m_numbers[f.slot].Set(f.initial);
      break;
    case Kind::Signed32:
    case Kind::Raw32:
    case Kind::Unsigned:
      // Code 28 is spared because it holds the bits Classify derived from the symbol, and nothing
      // would derive them again.
      if (code != 28)
        m_words[f.slot].Set(static_cast<uint32_t>(static_cast<int32_t>(f.initial)));
      break;
    default:
      break;
    }
  }
  {
    plat::CriticalSectionLock lock(m_scenarioCs);
    m_scenarios.clear();
  }
  {
    plat::CriticalSectionLock lock(m_countsCs);
    m_counts.clear();
  }
  SetFlag(kTarv6ResetBit);
}

// Values are read one after another, each under its own lock, so an Apply on another thread can
// fall between two of them. Zero values get map entries too, so two results hold the same codes
// and compare value by value.
Tarv6PositionValues CTarv6PositionData::GetValues() const {
  Tarv6PositionValues v;
  v.symbol = GetName();
  for (int code = kFirstPositionCode; code <= 46; ++code) {
    switch (kPositionFields[code].kind) {
    case Kind::Integer:
      v.integers[code] = GetInteger(code);
      break;
    case Kind::Number:
      v.numbers[code] = GetNumber(code);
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
  v.currency = Currency();
  v.scenarios = ScenarioEntries();
  v.exchange_counts = ExchangeCounts();
  return v;
}

std::map<std::string, std::pair<int32_t, int32_t>> CTarv6PositionData::ExchangeCounts() const {
  std::map<std::string, std::pair<int32_t, int32_t>> counts;
  plat::CriticalSectionLock lock(m_countsCs);
  // The source is already in key order, so the hint at the end makes each insertion cheap while
  // the lock is held.
  for (const auto &[key, c] : m_counts)
    counts.emplace_hint(counts.end(), key, std::make_pair(c.buy, c.sell));
  return counts;
}

void PrintTo(const Tarv6PositionValues &v, std::ostream *os) {
  *os << "{symbol " << v.symbol;
  for (const auto &[code, value] : v.integers)
    *os << " " << code << "=" << value;
  for (const auto &[code, value] : v.numbers)
    *os << " " << code << "=" << value;
  // Words print in hexadecimal, so a -1 shows as 0xffffffff. The switch back to decimal is needed
  // because std::hex stays in force on the stream and would change the scenario and count figures
  // below.
  for (const auto &[code, value] : v.words)
    *os << " " << code << "=0x" << std::hex << value << std::dec;
  *os << " currency " << v.currency;
  // The index prints unsigned, so step -10 appears as 4294967286.
  for (const auto &[index, e] : v.scenarios)
    *os << " scenario[" << index << "]=" << e.price << "," << e.second << "," << e.quantity;
  for (const auto &[key, c] : v.exchange_counts)
    *os << " count[" << key << "]=" << c.first << "/" << c.second;
  *os << "}";
}

} // namespace dov
