#pragma once
// The records of the generation-3 stock quote feed, on the tagged-field
// framework: the stock quote record of a symbol (Tarv3Security) with its
// market-maker and book entries (Tarv3MktMaker) and exchange statuses
// (Tarv3XpressSecurityStatus), all under the root record of the stock quote
// processor (Tarv3Quotes).
//
// Two sets of quote fields travel side by side: the displays read the tags
// that begin with 'v'; most others are carried, merged and passed on.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/TaggedRecord.h"

namespace dov {

// Group bits of the subscription masks that the records test.
enum : uint32_t {
  kGroupOtcLevel1 = 0x4000,      // 'v' fields of over-the-counter types
  kGroupStatusList = 0x400,      // exchange statuses
  kGroupNasdaqStatus = 0x1000000 // the embedded status
};

struct MktMakerValues {
  double MB = 0, MA = 0;
  char MMid[17] = {};
  SharedText MMi;
  int32_t Mz = 0, My = 0, Ari = 0;
  SharedText Si;
  int32_t Bri = 0, Mn = 0;
  char f9537 = ' ', eMl = ' ';
  uint8_t MBi = 255, MAi = 255, Ms = 255, Mf = 255, Mt = 255;
  char MMl = ' ';
  uint8_t Me = 255, Qr = 255, Mc = 255, Uqi = 255, Uq = 255;
  double Tdp = 0;
  int32_t Tdz = 0;
  PackedTimestamp Etm, Xtm;
  char Ats[6] = {}, Bts[6] = {};
  int32_t mBq = 0, mSq = 0;
};

// One entry of a market-maker or book collection, keyed by participant id.
class Tarv3MktMaker final : public xxObject<Tarv3MktMaker, MktMakerValues> {
public:
  using Values = MktMakerValues;
  Tarv3MktMaker() = default;
  explicit Tarv3MktMaker(std::string_view key);
  static const FieldTable<Values> &Table();
  xxxIField *Nested(int) { return nullptr; }

  std::string GetKey() const override { return m_values.MMid; }
  void SetKey(std::string_view key) override;

  double Bid() const { return m_values.MB; }
  double Ask() const { return m_values.MA; }
  int32_t BidSize() const { return m_values.Mz; }
  int32_t AskSize() const { return m_values.My; }
  // Market makers and book entries are created by merges; tests and the
  // quote server fill them the same way.
  Values &MutableValues() { return m_values; }
};

struct XpressStatusValues {
  uint32_t Xsts = 0;
  uint8_t Xhrn = 0;
  double Xhpx = 0, Xlpx = 0, Xbvl = 0, Xsvl = 0;
  uint8_t Xadj = 0;
  PackedTimestamp Xotm, Xoth, Xoti, Xotb, Xotj;
};

// An exchange's trading status of one security, keyed by its source
// ("MDX1", "MDX2", "ARCA"). Readers take a copy of the values before they
// format a status.
class Tarv3XpressSecurityStatus final : public xxObject<Tarv3XpressSecurityStatus, XpressStatusValues> {
public:
  using Values = XpressStatusValues;
  Tarv3XpressSecurityStatus() = default;
  explicit Tarv3XpressSecurityStatus(std::string_view key) : m_key(key) {}
  static const FieldTable<Values> &Table();
  xxxIField *Nested(int) { return nullptr; }

  std::string GetKey() const override { return m_key; }
  void SetKey(std::string_view key) override { m_key = std::string(key); }
  Values Snapshot() const { return m_values; }

private:
  std::string m_key;
};

using MktMakerList = xxxFieldColl<Tarv3MktMaker>;
using XpressStatusList = xxxFieldColl<Tarv3XpressSecurityStatus>;

struct SecurityValues {
  // What a level-1 update merges and its write pass reads lies together at
  // the front: the symbol, the security type (which decides who is sent the
  // 'v' block), the bid, ask and last with their sizes in the first 64
  // bytes, then the rest of the 'v' block.
  char Sym[21] = {};
  uint8_t ST = 255;
  char vXid[4] = {};
  char vMk = ' ';
  uint8_t vTk = 255, vbB = 255, vbA = 255, vLP = 255;
  double vBp = 0, vAp = 0, vLp = 0;
  int32_t vBz = 0, vAz = 0;
  double vCp = 0, vHp = 0, vLop = 0, vOp = 0, vOpI = 0, vSp = 0, vWap = 0, vYp = 0;
  int32_t vLt = 0, vCv = 0, vCpv = 0, vIv = 0, VWv = 0;
  // The rest.
  double Dp = 0, Cp = 0, Bp = 0, Lp = 0, Ap = 0;
  PackedTimestamp Ltm;
  double Nc = 0, Hi = 0, Lo = 0, Xs = 0, LAp = 0, LBp = 0;
  PackedTimestamp UpTm;
  double vZp = 0;
  char vCC[4] = {};
  int32_t Qz = 0, LAz = 0, LBz = 0;
  SharedText BBc, Amm;
  int32_t SosZ = 0, BBu = 0, Bz = 0, Vm = 0;
  SharedText Snm, Bmm;
  int32_t Az = 0, Ac = 0, Bc = 0;
  uint8_t Ocl = 255, Dt = 255, Scls = 255, SosT = 255;
  uint8_t Lk = 255, BBm = 255, Ak = 255, Api = 255, Lt = 255, Be = 255, U7 = 255, Bk = 255, Bpi = 255, Li = 255,
          Ae = 255, Cst = 255, X = 255, St = 255, Tk = 255, Od = 255, BBi = 255;
  uint8_t LAx = 255, LBx = 255, LAq = 255, LBq = 255;
  SharedText Div;
  uint32_t VAd = 0;
  int32_t TS = -1;
  double Bt = 0;
  char Exc[7] = {};
  uint8_t CoS = 255;
  SharedText vMT;
};

// The stock quote record of one symbol, keyed by its symbol. Like every
// record it starts a line (its update numbers do), so that a level-1 update
// meets the header, its values and their numbers in three lines.
class Tarv3Security final : public xxObject<Tarv3Security, SecurityValues> {
public:
  using Values = SecurityValues;
  // The nested members in declared order.
  enum Member { kMmS, kXpss, kQss, kMcS, kNoB, kArB, kReB, kInB, kIsB, kXpq, kNdv, kIex, kMemberCount };

  Tarv3Security();
  explicit Tarv3Security(std::string_view key);
  Tarv3Security(const Tarv3Security &) = delete;
  Tarv3Security &operator=(const Tarv3Security &) = delete;
  static const FieldTable<Values> &Table();
  xxxIField *Nested(int index);

  std::string GetKey() const override { return m_values.Sym; }
  void SetKey(std::string_view key) override;
  const char *Symbol() const { return m_values.Sym; }

  const MktMakerList &Makers(Member member) const;
  MktMakerList &Makers(Member member);
  XpressStatusList &Statuses() { return m_xpss; }
  const XpressStatusList &Statuses() const { return m_xpss; }
  Tarv3XpressSecurityStatus &NasdaqStatus() { return m_qss; }
  const Tarv3XpressSecurityStatus &NasdaqStatus() const { return m_qss; }

  // New York time of day in seconds (milliseconds as the fraction): the last
  // price of the latency probe symbol "XYZ".
  static double GetTradeDateTime();

private:
  friend class xxObject<Tarv3Security, SecurityValues>;
  // The first 24 fields of the table are the 'v' block.
  static constexpr int kVBlockFields = 24;
  static bool IsOverTheCounterType(uint8_t type) { return type == 16 || type == 17 || type == 37 || type == 39; }

  // The probe's state of one merge: whether it stored a last price.
  struct MergeState {
    bool lastPriceMerged = false;
  };
  // Only the probe symbol merges its own way; every merged field asks.
  bool MergeSpecial(int index, xxTextReader &reader, uint32_t n, MergeState &state) {
    return IsProbe() && MergeProbeField(index, reader, n, state);
  }
  void AfterMerge(uint32_t n, MergeState &state) {
    if (IsProbe() && !state.lastPriceMerged)
      StampProbeLastPrice(n);
  }
  // The 'v' block of an over-the-counter type goes only with its own bit.
  bool HeldBack(int index, uint32_t mask) const {
    return index < kVBlockFields && IsOverTheCounterType(m_values.ST) && !(mask & kGroupOtcLevel1);
  }
  bool MergeProbeField(int index, xxTextReader &reader, uint32_t n, MergeState &state);
  void StampProbeLastPrice(uint32_t n);
  void Wire();
  bool IsProbe() const {
    // "XYZ" in any case, read in place. Only 'X' and 'x' give 'x' with the
    // case bit set, and so on.
    const char *s = m_values.Sym;
    return (s[0] | 0x20) == 'x' && (s[1] | 0x20) == 'y' && (s[2] | 0x20) == 'z' && s[3] == '\0';
  }

  std::array<MktMakerList, 10> m_books;
  XpressStatusList m_xpss;
  Tarv3XpressSecurityStatus m_qss;
};

struct QuotesValues {
  SharedText Name;
};

// The root record of the stock quote processor: every stock quote record of
// the run, by symbol.
class Tarv3Quotes final : public xxObject<Tarv3Quotes, QuotesValues> {
public:
  using Values = QuotesValues;
  Tarv3Quotes() { m_securities.SetParent(this); }
  explicit Tarv3Quotes(std::string_view key) : Tarv3Quotes() { m_values.Name.Assign(key); }
  static const FieldTable<Values> &Table();
  xxxIField *Nested(int) { return &m_securities; }

  std::string GetKey() const override { return m_values.Name.Text(); }
  void SetKey(std::string_view key) override;

  // The topic-data lookup: the record of a symbol, created when missing.
  Tarv3Security *FindOrCreate(std::string_view symbol) { return m_securities.FindOrCreate(symbol); }
  Tarv3Security *Find(std::string_view symbol) const { return m_securities.Find(symbol); }
  xxxFieldColl<Tarv3Security> &Securities() { return m_securities; }

private:
  friend class xxObject<Tarv3Quotes, QuotesValues>;
  bool MergeSpecial(int index, xxTextReader &reader, uint32_t n, MergeState &state);

  xxxFieldColl<Tarv3Security> m_securities;
};

} // namespace dov
