/*
 * Moves execution reports between message text and the report record, in both directions. Loading
 * sets the fields in a build buffer and hands the built text to Parse, so a loaded report is
 * normalised like a received one. Saving reads the message through a field table, fills the record
 * and then decides whether the report is refused. The parse methods fill the price type member
 * from OrdType and the two prices, and saving relies on it, so a message must be parsed or loaded
 * first. Formatting derives the order status from the leaves quantity.
 */
#include "libdov/dialect/ReportFix.h"

#include <cstdio>
#include <cstring>

#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"

namespace dov {
namespace {

constexpr const char *kReportFixSource = "Shared\\DovCPlusPlus\\ReportFIX";
constexpr size_t kReportBuildBufferSize = 4096;

// Pairs a bit of tag 10043 with a record flag, such as 0x4 with bit 13. LoadFromReport and
// SaveToReport share the table, so a changed row alters both directions together.
constexpr dialect::FlagBit kReportBits[] = {
    {0x1, 1u << 23},  {0x2, 1u << 22},  {0x4, 1u << 13},  {0x8, 1u << 12},   {0x10, 1u << 9},
    {0x20, 1u << 10}, {0x40, 1u << 11}, {0x80, 1u << 21}, {0x100, 1u << 19}, {0x200, 1u << 20},
};

// Used for both loading and saving, like the table above: a letter in the message stands for one
// record flag.
constexpr dialect::ExecInstLetter kReportExecInst[] = {{'E', kRptDni}, {'F', kRptDnr}, {'G', kRptAon}, {'1', kRptNh}};

} // namespace

std::string FormatRecordTransactTime(long date, long time) {
  // A negative time becomes 0 and prints as 00:00:00; converted directly to unsigned it would turn
  // into a huge hour.
  unsigned long t = static_cast<unsigned long>(time < 0 ? 0 : time);
  char text[64];
  // The time is split by decimal places: 93005 gives 9, 30 and 5, written "09:30:05" with leading
  // zeros.
  snprintf(text, sizeof text, "%08lu-%02lu:%02lu:%02lu", RecordDateToTransactDate(date), t / 10000, t / 100 % 100,
           t % 100);
  return text;
}

int CReportFIX::Parse(std::string_view text, bool raw) {
  const int count = CDovFix::Parse(text, raw);
  NormaliseParsed();
  return count;
}

// Takes over a message that is already parsed instead of reading text again, then normalises it
// exactly as Parse does.
int CReportFIX::ParseFrom(const CDovFix &parsed) {
  const int count = CopyParse(parsed);
  NormaliseParsed();
  return count;
}

int CReportFIX::ParseForRecord(const CDovFix &parsed) {
  const int count = CopyParse(parsed);
  TakeParsedPriceType();
  return count;
}

// A price that does not read leaves the limit or stop as it was. The bad text stays in the
// message, where SaveToReport finds it and refuses the report.
void CReportFIX::TakeParsedPriceType() {
  AddParsedOrdType();
  if (const NumberOr<double> price = ReadPriceField(tag::kPrice))
    m_priceType.limit = *price;
  if (const NumberOr<double> stop = ReadPriceField(tag::kStopPx))
    m_priceType.stop = *stop;
}

void CReportFIX::NormaliseParsed() {
  AddParsedOrdType();
  // A price that is no price stays as it came: SaveToReport refuses it.
  if (const NumberOr<double> price = ReadPriceField(tag::kPrice)) {
    // The text is rewritten first and the value noted for it afterwards. The price type takes the
    // number as read, not one read back from the six decimals.
    SetDoubleField(tag::kPrice, *price, 6);
    KeepWrittenPrice(tag::kPrice, *price);
    m_priceType.limit = *price;
  }
  if (const NumberOr<double> stop = ReadPriceField(tag::kStopPx)) {
    SetDoubleField(tag::kStopPx, *stop, 6);
    KeepWrittenPrice(tag::kStopPx, *stop);
    m_priceType.stop = *stop;
  }
}

// Changes the message itself before writing it: the type, status and execution type are
// overwritten whatever they held.
int CReportFIX::Format(std::string &out, bool raw) {
  SetField(tag::kMsgType, "8");
  if (!HasField(tag::kLeavesQty))
    SetField(tag::kLeavesQty, "0");
  // An absent LeavesQty was just set to "0", so such a report counts as done and goes out with
  // status "2".
  bool done = GetLeavesQty() == 0;
  // The 3 is a bit number, giving mask 0x8. The bit follows done both ways, so a report with
  // leaves does not keep an old done mark.
  SetFlagBit(tag::kStatusBits, 3, done);
  const char *status = done ? "2" : "1";
  SetField(tag::kOrdStatus, status);
  SetField(tag::kExecType, status);
  return CDovFix::Format(out, raw);
}

int CReportFIX::LoadFromReport(const ZovevReport &r) {
  // Returns before any field is set when there is no build buffer.
  if (!BeginRawBuffer(kReportBuildBufferSize))
    return -1;
  const uint32_t f = r.flags;
  const uint32_t inst = r.instrumentFlags;
  LoadRecordHead(r.text10038, f, kReportExecInst);
  if (r.letter9570)
    SetField(tag::kReportLetter, std::string(1, r.letter9570));
  SetRecordBranch(r.branch);
  LoadRecordOption(Has(inst, kInstCall), '1');
  if (Has(f, kRptCash))
    SetField(tag::kSettlmntTyp, "1");
  if (Has(f, kRptClose))
    SetField(tag::kOpenClose, "C");
  if (Has(inst, kInstProduct2))
    SetField(tag::kProduct, "2");
  SetField(tag::kRouting2, r.routing2);
  SetDoubleIfNotZero(tag::kCorrectedPrice, r.price10046, 6);
  SetDoubleIfNotZero(tag::kConfirmedPrice, r.price10047, 6);
  if (Has(f, kRptCustomer))
    SetField(tag::kCustomerOrFirm, "0");
  SetField(tag::kSecurityExchange, r.exchange);
  LoadRecordPlace(r.maturityDay, r.maturityMonth, r.maturityYear, r.destination, Has(inst, kInstFuture));
  SetField(tag::kExecBroker, r.giveUp);
  SetSide(dialect::GetFixSideCode(r.side.c_str()));
  SetTag9730(r.number9730);
  SetLeavesQty(r.leaves);
  SetField(tag::kFirmCode, r.code9307);
  SetField(tag::kGiveUpHead, r.text10039);
  SetField(tag::kGiveUpTail, r.text10040);
  if (Has(f, kRptNextDay))
    SetField(tag::kSettlmntTyp, "2");
  SetField(tag::kMarketText, r.text10045);
  // A price type without an OrdType letter gives 0, and the tag is then left out.
  char ord_type = r.priceType.GetFixOrdType();
  if (ord_type)
    SetField(tag::kOrdType, std::string(1, ord_type));
  m_priceType.AddFixOrdType(ord_type);
  SetDoubleIfNotZero(tag::kPrice, r.priceType.limit, 6);
  SetDoubleIfNotZero(tag::kStopPx, r.priceType.stop, 6);
  SetField(tag::kPriceText, r.text10006);
  if (Has(f, kRptOpen))
    SetField(tag::kOpenClose, "O");
  if (Has(f, kRptFirm))
    SetField(tag::kCustomerOrFirm, "1");
  LoadRecordPossDupe(Has(f, kRptPossDupe));
  SetDoubleIfNotZero(tag::kLastPx, r.lastPrice, 6);
  LoadRecordOption(Has(inst, kInstPut), '0');
  SetLastShares(r.lastShares);
  LoadRecordTail(kReportFixSource, "CReportFIX::LoadFromReport", "Report", r.branch, r.sequence, r.date, r.time,
                 r.number10041, r.strike, r.symbol, r.tif);
  SetTag10043Flags(f, kReportBits);
  // Stops at the first contra with an empty first code, so contras after a gap are not sent. Each
  // contra takes four consecutive tags: the third one, k = 2, starts 8 above the first.
  for (int k = 0; k < 5 && !r.contras[k].code1.empty(); ++k) {
    const ZovevContra &contra = r.contras[k];
    SetField(tag::kContraCode1 + 4 * k, contra.code1);
    SetIntField(tag::kContraNumber1 + 4 * k, contra.number1);
    SetField(tag::kContraCode2 + 4 * k, contra.code2);
    SetIntField(tag::kContraNumber2 + 4 * k, contra.number2);
  }
  FinishRawBuffer([this](const std::string &built) { Parse(built, true); });
  return 0;
}

// Returns 0 when the report is good and 1 when it is refused. The record is filled in either case,
// with 0 for values that did not read, so the caller must go by the result and not by the record's
// contents.
int CReportFIX::SaveToReport(ZovevReport &r) {
  // The message's values, found in one walk.
  FieldTable fields(*this);
  using dialect::CutC;
  // Read before the price type is synchronised into tags 44 and 99, which
  // would write over a refused text.
  const NumberOr<double> limit = PriceOf(fields, tag::kPrice);
  const NumberOr<double> stop = PriceOf(fields, tag::kStopPx);
  const NumberOr<double> last_price = fields.Price(tag::kLastPx);
  const NumberOr<double> corrected_price = fields.Price(tag::kCorrectedPrice);
  const NumberOr<double> confirmed_price = fields.Price(tag::kConfirmedPrice);
  const NumberOr<double> strike = fields.NonNegativePrice(tag::kStrikePrice);
  // Puts 0 in the record for a price that did not read; the refusal check at the end still sees
  // the failed read itself.
  auto value = [](const NumberOr<double> &read) { return read.ok() ? *read : 0.0; };
  dialect::AssignCut(r.text10038, fields.Text(tag::kReportId), 9);
  GetExecInstFlags(r.flags, kReportExecInst);
  r.letter9570 = fields.Text(tag::kReportLetter)[0];
  std::string branch = GetClOrdIDBranch();
  // The branch inside the client order id comes first, and the separate tag is used only when that
  // one is empty. The sequence below is chosen the same way, with a positive number required.
  dialect::AssignCut(r.branch, branch.empty() ? std::string(fields.Text(tag::kBranch)) : branch, 7);
  SetBit(r.instrumentFlags, kInstCall, IsCall());
  // One character answers for both cash ('1') and next day ('2'), so a message can indicate at
  // most one of them. Open or close and customer or firm work alike.
  char settlement = fields.Text(tag::kSettlmntTyp)[0];
  SetBit(r.flags, kRptCash, settlement == '1');
  char open_close = fields.Text(tag::kOpenClose)[0];
  SetBit(r.flags, kRptClose, open_close == 'C');
  SetBit(r.instrumentFlags, kInstProduct2, fields.Text(tag::kProduct)[0] == '2');
  dialect::AssignCut(r.routing2, fields.Text(tag::kRouting2), 7);
  r.price10046 = value(corrected_price);
  r.price10047 = value(confirmed_price);
  char customer_or_firm = fields.Text(tag::kCustomerOrFirm)[0];
  SetBit(r.flags, kRptCustomer, customer_or_firm == '0');
  dialect::AssignCut(r.exchange, fields.Text(tag::kSecurityExchange), 4);
  r.maturityDay = static_cast<int32_t>(fields.Int(tag::kMaturityDay));
  GetRecordMaturity(r.maturityMonth, r.maturityYear);
  r.destination = GetRecordDestination();
  SetBit(r.instrumentFlags, kInstFuture, strcmp(fields.Text(tag::kSecurityType), "FUT") == 0);
  dialect::AssignCut(r.giveUp, fields.Text(tag::kExecBroker), 7);
  dialect::AssignCut(r.side, dialect::GetSideWord(fields.Text(tag::kSide)[0], 0), 23);
  r.number9730 = static_cast<int32_t>(fields.Int(tag::kReportNumber));
  const NumberOr<int32_t> leaves = fields.Quantity(tag::kLeavesQty);
  r.leaves = leaves.ok() ? *leaves : 0;
  dialect::AssignCut(r.code9307, fields.Text(tag::kFirmCode), 4);
  dialect::AssignCut(r.text10039, fields.Text(tag::kGiveUpHead), 11);
  dialect::AssignCut(r.text10040, fields.Text(tag::kGiveUpTail), 11);
  SetBit(r.flags, kRptNextDay, settlement == '2');
  dialect::AssignCut(r.text10045, fields.Text(tag::kMarketText), 35);
  m_priceType.AddFixOrdType(SyncOrdType());
  SyncDoubleField(tag::kPrice, m_priceType.limit);
  SyncDoubleField(tag::kStopPx, m_priceType.stop);
  // The price type was written back into the message.
  fields.WalkIfChanged();
  // Copied only after the order type and both prices were synchronised, so the record gets the
  // price type in its final state.
  r.priceType = m_priceType;
  dialect::AssignCut(r.text10006, fields.Text(tag::kPriceText), 31);
  SetBit(r.flags, kRptOpen, open_close == 'O');
  SetBit(r.flags, kRptFirm, customer_or_firm == '1');
  SetBit(r.flags, kRptPossDupe, (fields.Int(tag::kPossDupFlag) & 1) != 0);
  r.lastPrice = value(last_price);
  SetBit(r.instrumentFlags, kInstPut, IsPut());
  const NumberOr<int32_t> last_shares = fields.Quantity(tag::kLastShares);
  r.lastShares = last_shares.ok() ? *last_shares : 0;
  // Drops the century to get the record's six digits: 20180126 becomes 180126.
  r.date = static_cast<int32_t>(GetTransactDate() % 1000000);
  r.time = static_cast<int32_t>(GetTransactTime());
  long sequence = GetClOrdIDSequence();
  r.sequence = static_cast<int32_t>(sequence > 0 ? sequence : fields.Int(tag::kSequence));
  SaveRecordTail(r.number10041, r.strike, r.symbol, r.tif);
  // Must follow SaveRecordTail, which writes the strike without this check; here the non-negative
  // price read at the start replaces it.
  r.strike = value(strike);
  GetTag10043Flags(r.flags, kReportBits);
  // The five contras are cleared first so that a reused record does not keep old ones beyond those
  // this message carries.
  for (int k = 0; k < 5; ++k)
    r.contras[k] = ZovevContra{};
  // Ends at the first contra whose first code is absent, matching how the loader writes them
  // without gaps.
  for (int k = 0; k < 5 && fields.Has(tag::kContraCode1 + 4 * k); ++k) {
    ZovevContra &contra = r.contras[k];
    dialect::AssignCut(contra.code1, fields.Text(tag::kContraCode1 + 4 * k), 7);
    contra.number1 = static_cast<int32_t>(fields.Int(tag::kContraNumber1 + 4 * k));
    dialect::AssignCut(contra.code2, fields.Text(tag::kContraCode2 + 4 * k), 7);
    contra.number2 = static_cast<int32_t>(fields.Int(tag::kContraNumber2 + 4 * k));
  }
  dialect::AssignCut(r.targetLocation, fields.Text(tag::kTargetLocationID), 15);
  // A quantity that is signed or past 32 bits, or a price that is no price
  // ("12.5.3" is not 12.50), is no fill: the report is refused as a whole,
  // never applied with a wrapped or cut count or a made-up price.
  std::optional<dialect::FieldRefusal> refused;
  for (const NumberOr<int32_t> *read : {&last_shares, &leaves})
    dialect::NoteRefusal(refused, "quantity", *read);
  // The limit and stop were read for this check alone; the record's own prices come from the price
  // type.
  for (const NumberOr<double> *read : {&limit, &stop, &last_price, &corrected_price, &confirmed_price, &strike})
    dialect::NoteRefusal(refused, "price", *read);
  if (refused) {
    BugOutLog(1, kReportFixSource, __LINE__, "Report refused: %s", refused->error.Describe().c_str());
    return 1;
  }
  return 0;
}

} // namespace dov
