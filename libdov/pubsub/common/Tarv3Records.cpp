#include "libdov/pubsub/common/Tarv3Records.h"

#include <cstring>

#include "libdov/text/NewYorkTime.h"

namespace dov {
namespace {

using C = FieldCoding;

#define FIELD(Values, tag, coding, groups, member)                                                                     \
  FieldSpec<Values> {                                                                                                  \
    tag, coding, groups, [](Values &v) -> void * { return &v.member; }                                                 \
  }
#define FIXED(Values, tag, groups, member, width)                                                                      \
  FieldSpec<Values> {                                                                                                  \
    tag, C::FixedText, groups, [](Values &v) -> void * { return v.member; }, width                                     \
  }
#define NESTED(Values, tag, groups, index)                                                                             \
  FieldSpec<Values> { tag, C::Nested, groups, nullptr, 0, index }

// Replaces a fixed text key in place; stamps it when it changed.
bool ReplaceFixedKey(char *field, size_t width, std::string_view key) {
  key = key.substr(0, width);
  if (std::string_view(field) == key)
    return false;
  std::memset(field, 0, width + 1);
  if (!key.empty())
    std::memcpy(field, key.data(), key.size());
  return true;
}

} // namespace

// ---- Tarv3MktMaker ----

Tarv3MktMaker::Tarv3MktMaker(std::string_view key) { ReplaceFixedKey(m_values.MMid, 16, key); }

const FieldTable<MktMakerValues> &Tarv3MktMaker::Table() {
  using V = MktMakerValues;
  constexpr uint32_t kBooks = 0xe7b810;
  static const FieldTable<V> table{
      FIELD(V, "9537", C::Char, 0x10, f9537),
      FIELD(V, "Ari", C::Int32, kBooks, Ari),
      FIELD(V, "Bri", C::Int32, kBooks, Bri),
      FIELD(V, "MAi", C::Byte, 0x10, MAi),
      FIELD(V, "MA", C::Double, kBooks, MA),
      FIELD(V, "MBi", C::Byte, 0x10, MBi),
      FIELD(V, "MB", C::Double, kBooks, MB),
      FIXED(V, "MMid", 0x10, MMid, 16),
      FIELD(V, "MMi", C::SharedText, 0x10, MMi),
      FIELD(V, "MMl", C::Char, 0x10, MMl),
      FIELD(V, "Mc", C::Byte, 0x10, Mc),
      FIELD(V, "Me", C::Byte, 0x10, Me),
      FIELD(V, "Mf", C::Byte, 0x10, Mf),
      FIELD(V, "Mn", C::Int32, 0x10, Mn),
      FIELD(V, "Ms", C::Byte, 0x10, Ms),
      FIELD(V, "Mt", C::Byte, 0x10, Mt),
      FIELD(V, "My", C::Int32, kBooks, My),
      FIELD(V, "Mz", C::Int32, kBooks, Mz),
      FIELD(V, "Qr", C::Byte, 0x10, Qr),
      FIELD(V, "Si", C::SharedText, 0x10, Si),
      FIELD(V, "Uqi", C::Byte, 0x10, Uqi),
      FIELD(V, "Uq", C::Byte, 0x810, Uq),
      FIELD(V, "eMl", C::Char, 0x10, eMl),
      FIELD(V, "Tdp", C::Double, 0x800, Tdp),
      FIELD(V, "Tdz", C::Int32, 0x800, Tdz),
      FIELD(V, "Etm", C::Timestamp, 0x800, Etm),
      FIELD(V, "Xtm", C::Timestamp, 0x800, Xtm),
      FIXED(V, "Ats", kBooks, Ats, 5),
      FIXED(V, "Bts", kBooks, Bts, 5),
      FieldSpec<V>{"mBq", C::Int32, 0, [](V &v) -> void * { return &v.mBq; }, 0, -1, false},
      FieldSpec<V>{"mSq", C::Int32, 0, [](V &v) -> void * { return &v.mSq; }, 0, -1, false},
  };
  return table;
}

void Tarv3MktMaker::SetKey(std::string_view key) {
  if (!ReplaceFixedKey(m_values.MMid, 16, key))
    return;
  uint32_t n = GetCurrentUpdateNumber();
  Stamp(Table().Find("MMid"), n);
}

// ---- Tarv3XpressSecurityStatus ----

const FieldTable<XpressStatusValues> &Tarv3XpressSecurityStatus::Table() {
  using V = XpressStatusValues;
  static const FieldTable<V> table{
      FIELD(V, "Xsts", C::UInt32, 0x400, Xsts),    FIELD(V, "Xhrn", C::Byte, 0x400, Xhrn),
      FIELD(V, "Xhpx", C::Double, 0x400, Xhpx),    FIELD(V, "Xlpx", C::Double, 0x400, Xlpx),
      FIELD(V, "Xbvl", C::Double, 0x400, Xbvl),    FIELD(V, "Xsvl", C::Double, 0x400, Xsvl),
      FIELD(V, "Xadj", C::Byte, 0x400, Xadj),      FIELD(V, "Xotm", C::Timestamp, 0x400, Xotm),
      FIELD(V, "Xoth", C::Timestamp, 0x400, Xoth), FIELD(V, "Xoti", C::Timestamp, 0x400, Xoti),
      FIELD(V, "Xotb", C::Timestamp, 0x400, Xotb), FIELD(V, "Xotj", C::Timestamp, 0x400, Xotj),
  };
  return table;
}

// ---- Tarv3Security ----

const FieldTable<SecurityValues> &Tarv3Security::Table() {
  using V = SecurityValues;
  using M = Tarv3Security;
  static const FieldTable<V> table{
      // The 'v' block.
      FIELD(V, "vAp", C::Double, 0x100082, vAp),
      FIELD(V, "vAz", C::Int32, 0x82, vAz),
      FIELD(V, "vBp", C::Double, 0x100082, vBp),
      FIELD(V, "vBz", C::Int32, 0x82, vBz),
      FIELD(V, "vCpv", C::Int32, 0x2, vCpv),
      FIELD(V, "vCp", C::Double, 0x82, vCp),
      FIELD(V, "vCv", C::Int32, 0x102, vCv),
      FIXED(V, "vXid", 0x2, vXid, 3),
      FIELD(V, "vHp", C::Double, 0x100002, vHp),
      FIELD(V, "vIv", C::Int32, 0x2, vIv),
      FIELD(V, "vLop", C::Double, 0x100002, vLop),
      FIELD(V, "vLp", C::Double, 0x100182, vLp),
      FIELD(V, "vLt", C::Int32, 0x182, vLt),
      FIELD(V, "vMk", C::Char, 0x2, vMk),
      FIELD(V, "vOpI", C::Double, 0x2, vOpI),
      FIELD(V, "vOp", C::Double, 0x100002, vOp),
      FIELD(V, "vSp", C::Double, 0x2, vSp),
      FIELD(V, "vTk", C::Byte, 0x82, vTk),
      FIELD(V, "vWap", C::Double, 0x102, vWap),
      FIELD(V, "vbB", C::Byte, 0x100002, vbB),
      FIELD(V, "vbA", C::Byte, 0x100002, vbA),
      FIELD(V, "vLP", C::Byte, 0x2, vLP),
      FIELD(V, "vYp", C::Double, 0x100002, vYp),
      FIELD(V, "VWv", C::Int32, 0x102, VWv),
      // The rest.
      FIELD(V, "Ac", C::Int32, 0x4, Ac),
      FIELD(V, "Ae", C::Byte, 0x4, Ae),
      FIELD(V, "Ak", C::Byte, 0x4, Ak),
      FIELD(V, "Amm", C::SharedText, 0xc, Amm),
      FIELD(V, "Api", C::Byte, 0x4, Api),
      FIELD(V, "Ap", C::Double, 0xc, Ap),
      FIELD(V, "Az", C::Int32, 0xc, Az),
      FIELD(V, "BBc", C::SharedText, 0x103, BBc),
      FIELD(V, "BBi", C::Byte, 0x4, BBi),
      FIELD(V, "BBm", C::Byte, 0x4, BBm),
      FIELD(V, "BBu", C::Int32, 0, BBu),
      FIELD(V, "Bc", C::Int32, 0x4, Bc),
      FIELD(V, "Be", C::Byte, 0x4, Be),
      FIELD(V, "Bk", C::Byte, 0x4, Bk),
      FIELD(V, "Bmm", C::SharedText, 0xc, Bmm),
      FIELD(V, "Bpi", C::Byte, 0x4, Bpi),
      FIELD(V, "Bp", C::Double, 0xc, Bp),
      FIELD(V, "Bz", C::Int32, 0xc, Bz),
      FIELD(V, "Cp", C::Double, 0x4, Cp),
      FIELD(V, "Cst", C::Byte, 0x4, Cst),
      FIELD(V, "Dp", C::Double, 0, Dp),
      FIELD(V, "Dt", C::Byte, 0, Dt),
      FIELD(V, "Hi", C::Double, 0x100000, Hi),
      FIELD(V, "Li", C::Byte, 0x4, Li),
      FIELD(V, "Lk", C::Byte, 0x4, Lk),
      FIELD(V, "Lo", C::Double, 0x100000, Lo),
      FIELD(V, "Lp", C::Double, 0xc, Lp),
      FIELD(V, "Ltm", C::Timestamp, 0xc, Ltm),
      FIELD(V, "Lt", C::Byte, 0x4, Lt),
      FIELD(V, "Nc", C::Double, 0x4, Nc),
      FIELD(V, "Ocl", C::Byte, 0x4, Ocl),
      FIELD(V, "Od", C::Byte, 0x4, Od),
      FIELD(V, "Qz", C::Int32, 0, Qz),
      FIELD(V, "ST", C::Byte, 0x100007, ST),
      FIELD(V, "Scls", C::Byte, 0x4, Scls),
      FIELD(V, "Snm", C::SharedText, 0x10008f, Snm),
      FIELD(V, "SosT", C::Byte, 0x4, SosT),
      FIELD(V, "SosZ", C::Int32, 0x4, SosZ),
      FIELD(V, "St", C::Byte, 0x4, St),
      FIXED(V, "Sym", 0x17b39f, Sym, 20),
      FIELD(V, "Tk", C::Byte, 0xc, Tk),
      FIELD(V, "U7", C::Byte, 0x4, U7),
      FIELD(V, "UpTm", C::Timestamp, 0x7b39e, UpTm),
      FIELD(V, "Vm", C::Int32, 0x4, Vm),
      FIELD(V, "Xs", C::Double, 0x4, Xs),
      FIELD(V, "X", C::Byte, 0x4, X),
      NESTED(V, "mmS", 0x10, M::kMmS),
      NESTED(V, "xpss", 0x400, M::kXpss),
      NESTED(V, "qss", 0x1000000, M::kQss),
      NESTED(V, "mcS", 0x1000, M::kMcS),
      NESTED(V, "noB", 0x2000, M::kNoB),
      NESTED(V, "arB", 0x8000, M::kArB),
      NESTED(V, "reB", 0x10000, M::kReB),
      NESTED(V, "inB", 0x20000, M::kInB),
      NESTED(V, "isB", 0x40000, M::kIsB),
      FIXED(V, "vCC", 0x103, vCC, 3),
      FIELD(V, "vZp", C::Double, 0x100003, vZp),
      NESTED(V, "xpq", 0x200000, M::kXpq),
      FIELD(V, "LAp", C::Double, 0x80000, LAp),
      FIELD(V, "LAz", C::Int32, 0x100000, LAz),
      FIELD(V, "LBp", C::Double, 0x80000, LBp),
      FIELD(V, "LBz", C::Int32, 0x80000, LBz),
      FIELD(V, "LAx", C::Byte, 0x80000, LAx),
      FIELD(V, "LBx", C::Byte, 0x80000, LBx),
      FIELD(V, "LAq", C::Byte, 0x80000, LAq),
      FIELD(V, "LBq", C::Byte, 0x80000, LBq),
      NESTED(V, "ndv", 0x400000, M::kNdv),
      NESTED(V, "iex", 0x800000, M::kIex),
      FIELD(V, "Div", C::SharedText, 0, Div),
      FIELD(V, "VAd", C::UInt32, 0x100183, VAd),
      FIELD(V, "TS", C::Int32, 0x100083, TS),
      FIELD(V, "Bt", C::Double, 0x100083, Bt),
      FIXED(V, "Exc", 0x100083, Exc, 6),
      FIELD(V, "CoS", C::Byte, 0x100083, CoS),
      FIELD(V, "vMT", C::SharedText, 0x100083, vMT),
  };
  return table;
}

Tarv3Security::Tarv3Security() { Wire(); }

Tarv3Security::Tarv3Security(std::string_view key) {
  Wire();
  ReplaceFixedKey(m_values.Sym, 20, key);
}

void Tarv3Security::Wire() {
  for (auto &book : m_books)
    book.SetParent(this);
  m_xpss.SetParent(this);
  m_qss.SetParent(this);
}

xxxIField *Tarv3Security::Nested(int index) {
  switch (index) {
  case kXpss:
    return &m_xpss;
  case kQss:
    return &m_qss;
  default:
    return &Makers(static_cast<Member>(index));
  }
}

MktMakerList &Tarv3Security::Makers(Member member) {
  static constexpr int kBookSlot[kMemberCount] = {0, -1, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  int slot = member >= 0 && member < kMemberCount ? kBookSlot[member] : -1;
  return m_books[slot < 0 ? 0 : slot];
}

const MktMakerList &Tarv3Security::Makers(Member member) const {
  return const_cast<Tarv3Security *>(this)->Makers(member);
}

void Tarv3Security::SetKey(std::string_view key) {
  if (!ReplaceFixedKey(m_values.Sym, 20, key))
    return;
  uint32_t n = GetCurrentUpdateNumber();
  Stamp(Table().Find("Sym"), n);
}

double Tarv3Security::GetTradeDateTime() {
  plat::FileTime ny = GetNewYorkTimeAsFileTime();
  constexpr plat::FileTime kPerDay = 86400 * plat::kFileTimePerSecond;
  plat::FileTime ofDay = ((ny % kPerDay) + kPerDay) % kPerDay;
  // Whole milliseconds, as the clock gives them.
  return static_cast<double>(ofDay / plat::kFileTimePerMs) / 1000.0;
}

bool Tarv3Security::MergeProbeField(int index, xxTextReader &reader, uint32_t n, MergeState &state) {
  static const int kBid = Table().Find("vBp");
  static const int kLast = Table().Find("vLp");
  if (index == kBid) {
    reader.ReadDouble();
    return true;
  }
  if (index != kLast)
    return false;
  double value = reader.ReadDouble();
  if (!(value == m_values.vLp)) {
    m_values.vBp = value;
    Stamp(kBid, n);
    m_values.vLp = GetTradeDateTime();
    Stamp(kLast, n);
    state.lastPriceMerged = true;
  }
  return true;
}

void Tarv3Security::StampProbeLastPrice(uint32_t n) {
  static const int kLast = Table().Find("vLp");
  m_values.vLp = GetTradeDateTime();
  Stamp(kLast, n);
}

// ---- Tarv3Quotes ----

const FieldTable<QuotesValues> &Tarv3Quotes::Table() {
  using V = QuotesValues;
  static const FieldTable<V> table{
      FIELD(V, "Name", C::SharedText, 0x20, Name),
      NESTED(V, "Tarv3Ss", 0x20, 0),
  };
  return table;
}

void Tarv3Quotes::SetKey(std::string_view key) {
  m_values.Name.Assign(key);
  uint32_t n = GetCurrentUpdateNumber();
  Stamp(0, n);
}

bool Tarv3Quotes::MergeSpecial(int index, xxTextReader &reader, uint32_t n, MergeState &) {
  if (index != 0)
    return false;
  // The root's name is replaced and stamped without comparing.
  m_values.Name.Assign(reader.TakeUntil('|', 1 << 30, 1 << 30));
  reader.Skip();
  Stamp(0, n);
  return true;
}

} // namespace dov
