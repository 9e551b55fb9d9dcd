#include "libdov/dialect/AdminFix.h"

#include <cstring>

#include "libdov/log/BugOut.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/dialect/ReportFix.h"

namespace dov {
namespace {

constexpr const char* kSource = "Shared\\DovCPlusPlus\\AdminFIX";
constexpr size_t kBuildBufferSize = 4096;

constexpr dialect::FlagBit kAdminBits[] = {
    {0x1, 1u << 18},   {0x2, 1u << 17},    {0x8, 1u << 6},     {0x400, 1u << 5},
    {0x800, 1u << 11}, {0x1000, 1u << 12}, {0x2000, 1u << 14}, {0x4000, 1u << 15},
};

constexpr dialect::ExecInstLetter kAdminExecInst[] = {{'E', kAdmDni}, {'F', kAdmDnr}, {'G', kAdmAon}, {'1', kAdmNh}};

long TodayYymmdd() {
  plat::SystemTime now;
  if (!GetNewYorkSystemTime(now))
    return 0;
  return (now.wYear % 100) * 10000L + now.wMonth * 100L + now.wDay;
}

}  // namespace

// --- CAdminFIX

int CAdminFIX::Parse(std::string_view text, bool raw) {
  int count = CDovFix::Parse(text, raw);
  AddParsedOrdType();
  double stop = GetFieldDouble(99);
  SetDoubleField(99, stop, 6);
  price_type_.stop = stop;

  if (strcmp(GetFieldText(150), "5") == 0) {
    // A replaced order is reported as filled out and cancelled.
    SetFlagBit(10043, 3, true);
    SetField(39, "4");
    SetField(150, "4");
    SetFlagBit(10043, 10, true);
    RemoveField(151);
  }
  const char* exec_type = GetFieldText(150);
  if (strcmp(GetFieldText(35), "9") == 0)
    SetFlagBit(10043, 12, true);
  else if (strcmp(exec_type, "H") == 0 || strcmp(exec_type, "G") == 0)
    SetFlagBit(10043, 13, true);
  SetPrice(GetFieldDouble(PriceTag()));
  return count;
}

int CAdminFIX::Format(std::string& out, bool raw) {
  if (IsBust()) {
    SetField(35, "8");
    if (!HasField(39))
      SetField(39, "1");
    SetField(150, "H");
  } else if (IsCancelReject()) {
    SetField(35, "9");
  } else if (IsCanceled()) {
    SetField(35, "8");
    SetField(39, "4");
    SetField(150, "4");
  }
  if (!HasField(151))
    SetField(151, "0");
  return CDovFix::Format(out, raw);
}

void CAdminFIX::SetPrice(double x) {
  SetDoubleField(PriceTag(), x, 6);
  price_type_.limit = x;
}

double CAdminFIX::SyncPrice() {
  SyncDoubleField(PriceTag(), price_type_.limit);
  return price_type_.limit;
}

double CAdminFIX::SyncStopPrice() {
  SyncDoubleField(99, price_type_.stop);
  return price_type_.stop;
}

int CAdminFIX::LoadFromAdmin(const ZovevAdmin& r) {
  if (!BeginRawBuffer(kBuildBufferSize))
    return -1;
  const uint32_t f = r.flags;
  const bool busted = Has(f, kAdmBusted);
  SetField(10038, r.text10038);
  SetExecInstFlags(f, kAdminExecInst);
  SetRecordBranch(r.branch);
  if (Has(f, kAdmCall)) {
    SetField(201, "1");
    SetField(167, "OPT");
  }
  if (Has(f, kAdmCash))
    SetField(63, "1");
  if (Has(f, kAdmProduct2))
    SetField(460, "2");
  for (int k = 0; k < 5 && !r.contras[k].code1.empty(); ++k) {
    const ZovevAdminContra& contra = r.contras[k];
    SetField(10048 + 4 * k, contra.code1);
    SetDoubleField(10049 + 4 * k, contra.number, 6);
    SetField(10050 + 4 * k, contra.code2);
  }
  SetDoubleIfNotZero(10046, r.correctedPrice, 6);
  SetDoubleIfNotZero(10047, r.secondPrice, 6);
  SetRecordMaturity(r.maturityDay, r.maturityMonth, r.maturityYear);
  SetField(128, r.destination);
  if (Has(f, kAdmFuture))
    SetField(167, "FUT");
  SetSide(dialect::GetFixSideCode(r.side.c_str()));
  SetLeavesQty(r.leaves);
  SetField(9307, r.code9307);
  if (Has(f, kAdmNd))
    SetField(63, "2");
  on_price_type_ = r.onPriceType;
  SetField(10006, r.text10006);
  if (Has(f, kAdmPossDupe))
    SetIntField(43, GetFieldInt(43) | 1);
  SetDoubleIfNotZero(busted ? 31 : 44, r.priceType.limit, 6);
  if (Has(f, kAdmPut)) {
    SetField(201, "0");
    SetField(167, "OPT");
  }
  SetIntField(busted ? 32 : 38, r.quantity);
  if (r.date > 1009999)
    BugOutLog(1, kSource, __LINE__, "CAdminFIX::LoadFromAdmin(): Admin contains invalid date format (BrSeq:%s-%i)",
              r.branch.c_str(), r.sequence);
  SetField(60, FormatRecordTransactTime(r.date, r.time));
  SetSequence(r.sequence);
  SetTag10041(r.number10041);
  SetDoubleIfNotZero(202, r.strike, 4);
  SetSymbol(r.symbol.c_str());
  SetRecordTif(r.tif);
  SetTag10068(r.outQuantity);
  SetIntField(10069, r.number10069);
  SetDoubleIfNotZero(10070, r.stoppedPrice, 6);
  SetDoubleIfNotZero(99, r.priceType.stop, 6);
  char ord_type = r.priceType.GetFixOrdType();
  if (ord_type)
    SetField(40, std::string(1, ord_type));
  SetTag10043Flags(f, kAdminBits);
  FinishRawBuffer([this](const std::string& built) { Parse(built, true); });
  return 0;
}

int CAdminFIX::SaveToAdmin(ZovevAdmin& r) {
  using dialect::CutC;
  r.text10038 = CutC(GetFieldText(10038), 9);
  GetExecInstFlags(r.flags, kAdminExecInst);
  std::string branch = GetOrigClOrdIDBranch();
  if (branch.empty())
    branch = GetClOrdIDBranch();
  if (branch.empty())
    branch = GetFieldText(10033);
  r.branch = dialect::Cut(branch, 7);
  SetBit(r.flags, kAdmCall, IsCall());
  char settlement = GetFieldText(63)[0];
  SetBit(r.flags, kAdmCash, settlement == '1');
  SetBit(r.flags, kAdmProduct2, GetFieldText(460)[0] == '2');
  for (int k = 0; k < 5; ++k)
    r.contras[k] = ZovevAdminContra{};
  for (int k = 0; k < 5 && HasField(10048 + 4 * k); ++k) {
    ZovevAdminContra& contra = r.contras[k];
    contra.code1 = CutC(GetFieldText(10048 + 4 * k), 7);
    contra.number = static_cast<int32_t>(GetFieldInt(10049 + 4 * k));
    contra.code2 = CutC(GetFieldText(10050 + 4 * k), 7);
  }
  r.correctedPrice = GetFieldDouble(10046);
  r.secondPrice = GetFieldDouble(10047);
  r.maturityDay = static_cast<int8_t>(GetFieldInt(205));
  GetRecordMaturity(r.maturityMonth, r.maturityYear);
  r.destination = GetRecordDestination();
  SetBit(r.flags, kAdmFuture, strcmp(GetFieldText(167), "FUT") == 0);
  r.side = dialect::Cut(dialect::GetSideWord(GetFieldText(54)[0], IsBust() ? 0 : 1), 23);
  r.leaves = static_cast<int32_t>(GetFieldInt(151));
  r.code9307 = CutC(GetFieldText(9307), 4);
  SetBit(r.flags, kAdmNd, settlement == '2');
  r.onPriceType = on_price_type_;
  r.text10006 = CutC(GetFieldText(10006), 31);
  SetBit(r.flags, kAdmPossDupe, (GetFieldInt(43) & 1) != 0);
  price_type_.AddFixOrdType(SyncOrdType());
  price_type_.limit = SyncPrice();
  SetBit(r.flags, kAdmPut, IsPut());
  r.quantity = static_cast<int32_t>(IsBust() ? GetFieldInt(32) : GetFieldInt(38));
  long date = GetTransactDate() % 1000000;
  r.date = static_cast<int32_t>(date != 0 ? date : TodayYymmdd());
  r.time = static_cast<int32_t>(GetTransactTime());
  long sequence = GetOrigClOrdIDSequence();
  if (sequence <= 0)
    sequence = GetClOrdIDSequence();
  if (sequence <= 0)
    sequence = GetFieldInt(10034);
  r.sequence = static_cast<int32_t>(sequence);
  r.number10041 = static_cast<int32_t>(GetFieldInt(10041));
  r.strike = GetFieldDouble(202);
  r.symbol = dialect::Cut(GetFullSymbol(), 19);
  r.tif = GetRecordTif();
  r.outQuantity = static_cast<int32_t>(GetFieldInt(10068));
  r.number10069 = static_cast<int32_t>(GetFieldInt(10069));
  r.stoppedPrice = GetFieldDouble(10070);
  price_type_.stop = SyncStopPrice();
  r.priceType = price_type_;
  GetTag10043Flags(r.flags, kAdminBits);
  SetBit(r.flags, kAdmUrOut, IsCanceled());
  r.targetLocation = CutC(GetFieldText(143), 15);
  return 0;
}

// --- CRejectFIX

CRejectFIX::CRejectFIX() : order_(std::make_unique<CZovevFIX>(CZovevFIX::kOrder)) {}

int CRejectFIX::Parse(std::string_view text, bool raw) {
  int count = order_->ParseOrder(text, raw);
  const char* reason = order_->GetFieldText(58);
  if (*reason)
    SetField(58, reason);
  else
    RemoveField(58);
  return count;
}

std::string CRejectFIX::GetBranch() const {
  std::string branch = order_->GetClOrdIDBranch();
  return branch.empty() ? std::string(order_->GetFieldText(10033)) : branch;
}

std::string CRejectFIX::GetOrigBranch() const {
  std::string branch = order_->GetOrigClOrdIDBranch();
  return branch.empty() ? std::string(order_->GetFieldText(10035)) : branch;
}

long CRejectFIX::GetOrderQty() const { return order_->GetFieldInt(38); }

int CRejectFIX::Format(std::string& out, bool raw) {
  if (!HasField(35)) {
    long orig_sequence = order_->GetOrigClOrdIDSequence();
    if (orig_sequence <= 0)
      orig_sequence = order_->GetFieldInt(10036);
    long sequence = order_->GetClOrdIDSequence();
    if (sequence <= 0)
      sequence = order_->GetFieldInt(10034);
    char order_type = order_->GetFieldText(35)[0];
    if (order_type)
      SetField(35, std::string(1, order_type));
    else if (orig_sequence > 0 && !GetOrigBranch().empty())
      SetField(35, "9");
    else if (sequence > 0 && !GetBranch().empty())
      SetField(35, "8");
  }
  auto set_if_absent = [this](int tag, const char* value) {
    if (!HasField(tag))
      SetField(tag, value);
  };
  std::string type = GetFieldText(35);
  if (type == "D") {
    SetField(35, "8");
    type = "8";
  }
  if (type == "8") {
    set_if_absent(39, "8");
    set_if_absent(150, "8");
  } else if (type == "9") {
    set_if_absent(39, "0");
    set_if_absent(434, "1");
  } else if (type == "F" || type == "G") {
    SetField(35, "9");
    set_if_absent(39, "0");
    set_if_absent(434, type == "F" ? "1" : "2");
  } else if (type != "3") {
    SetField(35, "3");
  }

  std::string order_text;
  if (order_->Format(order_text, raw) <= 0) {
    out.clear();
    return 0;
  }
  CDovFix message;
  message.Parse(order_text, raw);
  for (int tag : {35, 39, 150, 434, 58}) {
    const char* value = GetField(tag);
    if (value && *value)
      message.SetField(tag, value);
  }
  return message.Format(out, raw);
}

std::string CRejectFIX::ToOrderText() { return order_->ToOrderText(); }

}  // namespace dov
