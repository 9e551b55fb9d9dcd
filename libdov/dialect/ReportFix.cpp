#include "libdov/dialect/ReportFix.h"

#include <cstdio>
#include <cstring>

#include "libdov/log/BugOut.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/ZovevFix.h"

namespace dov {
namespace {

constexpr const char* kSource = "Shared\\DovCPlusPlus\\ReportFIX";
constexpr size_t kBuildBufferSize = 4096;

constexpr dialect::FlagBit kReportBits[] = {
    {0x1, 1u << 23},  {0x2, 1u << 22}, {0x4, 1u << 13},   {0x8, 1u << 12},   {0x10, 1u << 9},
    {0x20, 1u << 10}, {0x40, 1u << 11}, {0x80, 1u << 21}, {0x100, 1u << 19}, {0x200, 1u << 20},
};

constexpr dialect::ExecInstLetter kReportExecInst[] = {{'E', kRptDni}, {'F', kRptDnr}, {'G', kRptAon}, {'1', kRptNh}};

}  // namespace

std::string FormatRecordTransactTime(long date, long time) {
  unsigned long t = static_cast<unsigned long>(time < 0 ? 0 : time);
  char text[64];
  snprintf(text, sizeof text, "%08lu-%02lu:%02lu:%02lu", RecordDateToTransactDate(date), t / 10000, t / 100 % 100,
           t % 100);
  return text;
}

int CReportFIX::Parse(std::string_view text, bool raw) {
  int count = CDovFix::Parse(text, raw);
  AddParsedOrdType();
  double price = GetFieldDouble(44);
  double stop = GetFieldDouble(99);
  SetDoubleField(44, price, 6);
  SetDoubleField(99, stop, 6);
  price_type_.limit = price;
  price_type_.stop = stop;
  return count;
}

int CReportFIX::Format(std::string& out, bool raw) {
  SetField(35, "8");
  if (!HasField(151))
    SetField(151, "0");
  bool done = GetLeavesQty() == 0;
  SetFlagBit(10043, 3, done);
  const char* status = done ? "2" : "1";
  SetField(39, status);
  SetField(150, status);
  return CDovFix::Format(out, raw);
}

int CReportFIX::LoadFromReport(const ZovevReport& r) {
  if (!BeginRawBuffer(kBuildBufferSize))
    return -1;
  const uint32_t f = r.flags;
  const uint32_t inst = r.instrumentFlags;
  SetField(10038, r.text10038);
  SetExecInstFlags(f, kReportExecInst);
  if (r.letter9570)
    SetField(9570, std::string(1, r.letter9570));
  SetRecordBranch(r.branch);
  if (Has(inst, kInstCall)) {
    SetField(201, "1");
    SetField(167, "OPT");
  }
  if (Has(f, kRptCash))
    SetField(63, "1");
  if (Has(f, kRptClose))
    SetField(77, "C");
  if (Has(inst, kInstProduct2))
    SetField(460, "2");
  SetField(10001, r.routing2);
  SetDoubleIfNotZero(10046, r.price10046, 6);
  SetDoubleIfNotZero(10047, r.price10047, 6);
  if (Has(f, kRptCustomer))
    SetField(204, "0");
  SetField(207, r.exchange);
  SetRecordMaturity(r.maturityDay, r.maturityMonth, r.maturityYear);
  SetField(128, r.destination);
  if (Has(inst, kInstFuture))
    SetField(167, "FUT");
  SetField(76, r.giveUp);
  SetSide(dialect::GetFixSideCode(r.side.c_str()));
  SetTag9730(r.number9730);
  SetLeavesQty(r.leaves);
  SetField(9307, r.code9307);
  SetField(10039, r.text10039);
  SetField(10040, r.text10040);
  if (Has(f, kRptNextDay))
    SetField(63, "2");
  SetField(10045, r.text10045);
  char ord_type = r.priceType.GetFixOrdType();
  if (ord_type)
    SetField(40, std::string(1, ord_type));
  price_type_.AddFixOrdType(ord_type);
  SetDoubleIfNotZero(44, r.priceType.limit, 6);
  SetDoubleIfNotZero(99, r.priceType.stop, 6);
  SetField(10006, r.text10006);
  if (Has(f, kRptOpen))
    SetField(77, "O");
  if (Has(f, kRptFirm))
    SetField(204, "1");
  if (Has(f, kRptPossDupe))
    SetIntField(43, GetFieldInt(43) | 1);
  SetDoubleIfNotZero(31, r.lastPrice, 6);
  if (Has(inst, kInstPut)) {
    SetField(201, "0");
    SetField(167, "OPT");
  }
  SetLastShares(r.lastShares);
  if (r.date > 1009999)
    BugOutLog(1, kSource, __LINE__, "CReportFIX::LoadFromReport(): Report contains invalid date format (BrSeq:%s-%i)",
              r.branch.c_str(), r.sequence);
  SetField(60, FormatRecordTransactTime(r.date, r.time));
  SetSequence(r.sequence);
  SetTag10041(r.number10041);
  SetDoubleIfNotZero(202, r.strike, 4);
  SetSymbol(r.symbol.c_str());
  SetRecordTif(r.tif);
  SetTag10043Flags(f, kReportBits);
  for (int k = 0; k < 5 && !r.contras[k].code1.empty(); ++k) {
    const ZovevContra& contra = r.contras[k];
    SetField(10048 + 4 * k, contra.code1);
    SetIntField(10049 + 4 * k, contra.number1);
    SetField(10050 + 4 * k, contra.code2);
    SetIntField(10051 + 4 * k, contra.number2);
  }
  FinishRawBuffer([this](const std::string& built) { Parse(built, true); });
  return 0;
}

int CReportFIX::SaveToReport(ZovevReport& r) {
  using dialect::CutC;
  r.text10038 = CutC(GetFieldText(10038), 9);
  GetExecInstFlags(r.flags, kReportExecInst);
  r.letter9570 = GetFieldText(9570)[0];
  std::string branch = GetClOrdIDBranch();
  r.branch = dialect::Cut(branch.empty() ? std::string(GetFieldText(10033)) : branch, 7);
  SetBit(r.instrumentFlags, kInstCall, IsCall());
  char settlement = GetFieldText(63)[0];
  SetBit(r.flags, kRptCash, settlement == '1');
  char open_close = GetFieldText(77)[0];
  SetBit(r.flags, kRptClose, open_close == 'C');
  SetBit(r.instrumentFlags, kInstProduct2, GetFieldText(460)[0] == '2');
  r.routing2 = CutC(GetFieldText(10001), 7);
  r.price10046 = GetFieldDouble(10046);
  r.price10047 = GetFieldDouble(10047);
  char customer_or_firm = GetFieldText(204)[0];
  SetBit(r.flags, kRptCustomer, customer_or_firm == '0');
  r.exchange = CutC(GetFieldText(207), 4);
  r.maturityDay = static_cast<int32_t>(GetFieldInt(205));
  GetRecordMaturity(r.maturityMonth, r.maturityYear);
  r.destination = GetRecordDestination();
  SetBit(r.instrumentFlags, kInstFuture, strcmp(GetFieldText(167), "FUT") == 0);
  r.giveUp = CutC(GetFieldText(76), 7);
  r.side = dialect::Cut(dialect::GetSideWord(GetFieldText(54)[0], 0), 23);
  r.number9730 = static_cast<int32_t>(GetFieldInt(9730));
  r.leaves = static_cast<int32_t>(GetFieldInt(151));
  r.code9307 = CutC(GetFieldText(9307), 4);
  r.text10039 = CutC(GetFieldText(10039), 11);
  r.text10040 = CutC(GetFieldText(10040), 11);
  SetBit(r.flags, kRptNextDay, settlement == '2');
  r.text10045 = CutC(GetFieldText(10045), 35);
  price_type_.AddFixOrdType(SyncOrdType());
  SyncDoubleField(44, price_type_.limit);
  SyncDoubleField(99, price_type_.stop);
  r.priceType = price_type_;
  r.text10006 = CutC(GetFieldText(10006), 31);
  SetBit(r.flags, kRptOpen, open_close == 'O');
  SetBit(r.flags, kRptFirm, customer_or_firm == '1');
  SetBit(r.flags, kRptPossDupe, (GetFieldInt(43) & 1) != 0);
  r.lastPrice = GetFieldDouble(31);
  SetBit(r.instrumentFlags, kInstPut, IsPut());
  r.lastShares = static_cast<int32_t>(GetFieldInt(32));
  r.date = static_cast<int32_t>(GetTransactDate() % 1000000);
  r.time = static_cast<int32_t>(GetTransactTime());
  long sequence = GetClOrdIDSequence();
  r.sequence = static_cast<int32_t>(sequence > 0 ? sequence : GetFieldInt(10034));
  r.number10041 = static_cast<int32_t>(GetFieldInt(10041));
  r.strike = GetFieldDouble(202);
  r.symbol = dialect::Cut(GetFullSymbol(), 19);
  r.tif = GetRecordTif();
  GetTag10043Flags(r.flags, kReportBits);
  for (int k = 0; k < 5; ++k)
    r.contras[k] = ZovevContra{};
  for (int k = 0; k < 5 && HasField(10048 + 4 * k); ++k) {
    ZovevContra& contra = r.contras[k];
    contra.code1 = CutC(GetFieldText(10048 + 4 * k), 7);
    contra.number1 = static_cast<int32_t>(GetFieldInt(10049 + 4 * k));
    contra.code2 = CutC(GetFieldText(10050 + 4 * k), 7);
    contra.number2 = static_cast<int32_t>(GetFieldInt(10051 + 4 * k));
  }
  r.targetLocation = CutC(GetFieldText(143), 15);
  return 0;
}

}  // namespace dov
