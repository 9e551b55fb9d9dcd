/*
 * Converts admin events between FIX text and the ZovevAdmin record, and builds the reject message
 * for an order. The parse methods and LoadFromAdmin end in NormaliseParsed, which marks the kind
 * of event in the status bits and puts the limit and stop prices into m_priceType. Those bits then
 * decide which tags hold price and quantity, so they have to be set before a price is read or
 * written. SaveToAdmin reads the tags back, fills the record and reports at the end whether a
 * number was refused. CRejectFIX keeps the rejected order in an object of its own and lays its own
 * status tags over that order's text when it formats.
 */
#include "libdov/dialect/AdminFix.h"

#include <cstring>

#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"

namespace dov {
namespace {

constexpr const char *kSource = "Shared\\DovCPlusPlus\\AdminFIX";
constexpr size_t kBuildBufferSize = 4096;

// Pairs a bit of tag 10043 with a bit of the record's flags. The two numberings differ, so neither
// value can be copied across: 0x2000 in the tag is 1u << 14 (0x4000) in the record, while 0x4000
// in the tag is 1u << 15.
constexpr dialect::FlagBit kAdminBits[] = {
    {0x1, 1u << 18},   {0x2, 1u << 17},    {0x8, 1u << 6},     {0x400, 1u << 5},
    {0x800, 1u << 11}, {0x1000, 1u << 12}, {0x2000, 1u << 14}, {0x4000, 1u << 15},
};

// Read in both directions: LoadFromAdmin turns flags into letters and SaveToAdmin turns letters
// into flags. DNI, AON and NH together give "EG1".
constexpr dialect::ExecInstLetter kAdminExecInst[] = {{'E', kAdmDni}, {'F', kAdmDnr}, {'G', kAdmAon}, {'1', kAdmNh}};

// New York's date as one number, 260105 for 5 January 2026. It is 0 when the time cannot be had,
// and SaveToAdmin then stores that 0 as the date.
long TodayYymmdd() {
  plat::SystemTime now;
  if (!GetNewYorkSystemTime(now))
    return 0;
  return (now.wYear % 100) * 10000L + now.wMonth * 100L + now.wDay;
}

} // namespace

// --- CAdminFIX

int CAdminFIX::Parse(std::string_view text, bool raw) {
  const int count = CDovFix::Parse(text, raw);
  NormaliseParsed();
  return count;
}

int CAdminFIX::ParseFrom(const CDovFix &parsed) {
  const int count = CopyParse(parsed);
  NormaliseParsed();
  return count;
}

int CAdminFIX::ParseForRecord(const CDovFix &parsed) {
  const int count = CopyParse(parsed);
  // With false, a price of "25.5" stays "25.5" in its tag instead of becoming "25.500000";
  // m_priceType gets 25.5 either way.
  NormaliseParsed(false);
  return count;
}

// The steps depend on their order. A replaced order is rewritten first, then the kind bits are
// set, and the price comes last because PriceTag asks IsBust which tag to read.
void CAdminFIX::NormaliseParsed(bool pricesWrittenBack) {
  AddParsedOrdType();
  // A price that is no price stays as it came: SaveToAdmin refuses it.
  if (const NumberOr<double> stop = ReadPriceField(tag::kStopPx)) {
    if (pricesWrittenBack) {
      SetDoubleField(tag::kStopPx, *stop, 6);
      KeepWrittenPrice(tag::kStopPx, *stop);
    }
    m_priceType.stop = *stop;
  }

  // SetFlagBit takes bit numbers, not masks: bits 3 and 10 are 0x8 and 0x400, so a message without
  // other bits ends with 0x408 in the tag.
  if (strcmp(GetFieldText(tag::kExecType), "5") == 0) {
    // A replaced order is reported as filled out and cancelled.
    SetFlagBit(tag::kStatusBits, 3, true);
    SetField(tag::kOrdStatus, "4");
    SetField(tag::kExecType, "4");
    SetFlagBit(tag::kStatusBits, 10, true);
    // Whatever quantity came with the replacement is dropped here; Format later writes "0" because
    // the tag is absent.
    RemoveField(tag::kLeavesQty);
  }
  // Read after the rewrite above, so a replaced order shows "4" here and is not taken for a bust
  // or correction.
  const char *exec_type = GetFieldText(tag::kExecType);
  // MsgType is asked first: a "9" that also carries ExecType "H" becomes a cancel reject and gets
  // no bust bit.
  if (strcmp(GetFieldText(tag::kMsgType), "9") == 0)
    SetFlagBit(tag::kStatusBits, 12, true);
  else if (strcmp(exec_type, "H") == 0 || strcmp(exec_type, "G") == 0)
    SetFlagBit(tag::kStatusBits, 13, true);
  // Has to follow the kind bits. With ExecType "G" and LastPx "25.5", bit 13 is already set, so
  // tag 31 is read and not tag 44.
  if (const NumberOr<double> price = ReadPriceField(PriceTag())) {
    if (pricesWrittenBack)
      SetPrice(*price);
    else
      m_priceType.limit = *price;
  }
}

// Writes the status tags into the message itself before formatting, so they stay changed after the
// call. A bust is tested before a cancel reject, and that before a cancel, so a message with
// several bits takes the first kind that matches.
int CAdminFIX::Format(std::string &out, bool raw) {
  if (IsBust()) {
    SetField(tag::kMsgType, "8");
    // A bust keeps an OrdStatus it came with, but its ExecType is overwritten, so a correction
    // that came as "G" goes out as "H".
    if (!HasField(tag::kOrdStatus))
      SetField(tag::kOrdStatus, "1");
    SetField(tag::kExecType, "H");
  } else if (IsCancelReject()) {
    SetField(tag::kMsgType, "9");
  } else if (IsCanceled()) {
    SetField(tag::kMsgType, "8");
    SetField(tag::kOrdStatus, "4");
    SetField(tag::kExecType, "4");
  }
  if (!HasField(tag::kLeavesQty))
    SetField(tag::kLeavesQty, "0");
  return CDovFix::Format(out, raw);
}

// The tag is chosen at the moment of the call. A price set before the bust bit goes to tag 44 and
// is not moved to tag 31 when the bit is set later.
void CAdminFIX::SetPrice(double x) {
  SetDoubleField(PriceTag(), x, 6);
  KeepWrittenPrice(PriceTag(), x);
  m_priceType.limit = x;
}

// Can write the price tag from m_priceType, so a caller that must judge the text as it came has to
// read it first, as SaveToAdmin does.
double CAdminFIX::SyncPrice() {
  SyncDoubleField(PriceTag(), m_priceType.limit);
  return m_priceType.limit;
}

double CAdminFIX::SyncStopPrice() {
  SyncDoubleField(tag::kStopPx, m_priceType.stop);
  return m_priceType.stop;
}

// The setters build a raw text, which FinishRawBuffer hands to Parse, so a message made from a
// record gets the same normalising as one that was received. Returns -1 when the buffer cannot be
// started, otherwise 0.
int CAdminFIX::LoadFromAdmin(const ZovevAdmin &r) {
  if (!BeginRawBuffer(kBuildBufferSize))
    return -1;
  const uint32_t f = r.flags;
  // Taken from the record's flags because the tag's bust bit is not written until near the end,
  // too late for the choice of price and quantity tags.
  const bool busted = Has(f, kAdmBusted);
  LoadRecordHead(r.text10038, f, kAdminExecInst);
  SetRecordBranch(r.branch);
  LoadRecordOption(Has(f, kAdmCall), '1');
  if (Has(f, kAdmCash))
    SetField(tag::kSettlmntTyp, "1");
  if (Has(f, kAdmProduct2))
    SetField(tag::kProduct, "2");
  // The contra tags lie four apart, so entry 2 starts at kContraCode1 + 8. The first entry with an
  // empty code1 ends the list, and entries after it are not written.
  for (int k = 0; k < 5 && !r.contras[k].code1.empty(); ++k) {
    const ZovevAdminContra &contra = r.contras[k];
    SetField(tag::kContraCode1 + 4 * k, contra.code1);
    SetDoubleField(tag::kContraNumber1 + 4 * k, contra.number, 6);
    SetField(tag::kContraCode2 + 4 * k, contra.code2);
  }
  // A zero price leaves its tag out; SaveToAdmin reads an absent price as 0, so the value survives
  // the round trip.
  SetDoubleIfNotZero(tag::kCorrectedPrice, r.correctedPrice, 6);
  SetDoubleIfNotZero(tag::kConfirmedPrice, r.secondPrice, 6);
  LoadRecordPlace(r.maturityDay, r.maturityMonth, r.maturityYear, r.destination, Has(f, kAdmFuture));
  SetSide(dialect::GetFixSideCode(r.side.c_str()));
  SetLeavesQty(r.leaves);
  SetField(tag::kFirmCode, r.code9307);
  if (Has(f, kAdmNd))
    SetField(tag::kSettlmntTyp, "2");
  // Kept in the object alone. A save from this same object returns it, but one parsed from the
  // formatted text does not have it.
  m_onPriceType = r.onPriceType;
  SetField(tag::kPriceText, r.text10006);
  LoadRecordPossDupe(Has(f, kAdmPossDupe));
  SetDoubleIfNotZero(busted ? tag::kLastPx : tag::kPrice, r.priceType.limit, 6);
  LoadRecordOption(Has(f, kAdmPut), '0');
  SetIntField(busted ? tag::kLastShares : tag::kOrderQty, r.quantity);
  LoadRecordTail(kSource, "CAdminFIX::LoadFromAdmin", "Admin", r.branch, r.sequence, r.date, r.time, r.number10041,
                 r.strike, r.symbol, r.tif);
  SetTag10068(r.outQuantity);
  SetIntField(tag::kAdminNumber, r.number10069);
  SetDoubleIfNotZero(tag::kStoppedPrice, r.stoppedPrice, 6);
  SetDoubleIfNotZero(tag::kStopPx, r.priceType.stop, 6);
  char ord_type = r.priceType.GetFixOrdType();
  if (ord_type)
    SetField(tag::kOrdType, std::string(1, ord_type));
  // Has to come before FinishRawBuffer: Parse finds the bust bit in the built text and so takes
  // the price from LastPx.
  SetTag10043Flags(f, kAdminBits);
  FinishRawBuffer([this](const std::string &built) { Parse(built, true); });
  return 0;
}

// Returns 0 for a good record and 1 for a refused one. The record is filled in both cases, with 0
// in place of each refused number, so the caller must look at the result before using it.
int CAdminFIX::SaveToAdmin(ZovevAdmin &r) {
  // The message's values, found in one walk.
  FieldTable fields(*this);
  using dialect::CutC;
  // Read before the price type is synchronised into its tags, which would
  // write over a refused text.
  const NumberOr<double> limit = PriceOf(fields, PriceTag());
  const NumberOr<double> stop = PriceOf(fields, tag::kStopPx);
  const NumberOr<double> corrected_price = fields.Price(tag::kCorrectedPrice);
  const NumberOr<double> confirmed_price = fields.Price(tag::kConfirmedPrice);
  const NumberOr<double> stopped_price = fields.Price(tag::kStoppedPrice);
  const NumberOr<double> strike = fields.NonNegativePrice(tag::kStrikePrice);
  auto value = [](const NumberOr<double> &read) { return read.ok() ? *read : 0.0; };
  dialect::AssignCut(r.text10038, fields.Text(tag::kReportId), 9);
  GetExecInstFlags(r.flags, kAdminExecInst);
  // The original order's ID comes first, then the message's own ID, then the branch tag. The
  // sequence below follows the same order, so both normally come from the same ID: "a15-ABC-12"
  // gives ABC and 12.
  std::string branch = GetOrigClOrdIDBranch();
  if (branch.empty())
    branch = GetClOrdIDBranch();
  if (branch.empty())
    branch = fields.Text(tag::kBranch);
  dialect::AssignCut(r.branch, branch, 7);
  SetBit(r.flags, kAdmCall, IsCall());
  char settlement = fields.Text(tag::kSettlmntTyp)[0];
  SetBit(r.flags, kAdmCash, settlement == '1');
  SetBit(r.flags, kAdmProduct2, fields.Text(tag::kProduct)[0] == '2');
  // Clears all five entries first, so a record that is used again keeps no contras from an earlier
  // message.
  for (int k = 0; k < 5; ++k)
    r.contras[k] = ZovevAdminContra{};
  // The first missing code ends the list: with entries 0 and 2 in the message, only entry 0 is
  // saved.
  for (int k = 0; k < 5 && fields.Has(tag::kContraCode1 + 4 * k); ++k) {
    ZovevAdminContra &contra = r.contras[k];
    dialect::AssignCut(contra.code1, fields.Text(tag::kContraCode1 + 4 * k), 7);
    contra.number = static_cast<int32_t>(fields.Int(tag::kContraNumber1 + 4 * k));
    dialect::AssignCut(contra.code2, fields.Text(tag::kContraCode2 + 4 * k), 7);
  }
  r.correctedPrice = value(corrected_price);
  r.secondPrice = value(confirmed_price);
  const NumberOr<int32_t> maturity_day = fields.MaturityDay(tag::kMaturityDay);
  r.maturityDay = static_cast<int8_t>(maturity_day.ok() ? *maturity_day : 0);
  GetRecordMaturity(r.maturityMonth, r.maturityYear);
  r.destination = GetRecordDestination();
  SetBit(r.flags, kAdmFuture, strcmp(fields.Text(tag::kSecurityType), "FUT") == 0);
  // The second argument selects the wording. Side "1" becomes "BOT" for a bust, which speaks of an
  // execution, and "BUY" for other admins.
  dialect::AssignCut(r.side, dialect::GetSideWord(fields.Text(tag::kSide)[0], IsBust() ? 0 : 1), 23);
  const NumberOr<int32_t> leaves = fields.Quantity(tag::kLeavesQty);
  r.leaves = leaves.ok() ? *leaves : 0;
  dialect::AssignCut(r.code9307, fields.Text(tag::kFirmCode), 4);
  SetBit(r.flags, kAdmNd, settlement == '2');
  r.onPriceType = m_onPriceType;
  dialect::AssignCut(r.text10006, fields.Text(tag::kPriceText), 31);
  SetBit(r.flags, kAdmPossDupe, (fields.Int(tag::kPossDupFlag) & 1) != 0);
  m_priceType.AddFixOrdType(SyncOrdType());
  m_priceType.limit = SyncPrice();
  // The price type was written back into the message.
  fields.WalkIfChanged();
  SetBit(r.flags, kAdmPut, IsPut());
  const NumberOr<int32_t> quantity = fields.Quantity(IsBust() ? tag::kLastShares : tag::kOrderQty);
  r.quantity = quantity.ok() ? *quantity : 0;
  // Drops the century, so 20260105 becomes 260105. A message without a date takes today's.
  long date = GetTransactDate() % 1000000;
  r.date = static_cast<int32_t>(date != 0 ? date : TodayYymmdd());
  r.time = static_cast<int32_t>(GetTransactTime());
  long sequence = GetOrigClOrdIDSequence();
  if (sequence <= 0)
    sequence = GetClOrdIDSequence();
  if (sequence <= 0)
    sequence = fields.Int(tag::kSequence);
  r.sequence = static_cast<int32_t>(sequence);
  SaveRecordTail(r.number10041, r.strike, r.symbol, r.tif);
  // Has to stay after SaveRecordTail, which is handed r.strike too: the strike read at the top,
  // with signs refused, is the one that counts.
  r.strike = value(strike);
  const NumberOr<int32_t> out_quantity = fields.Quantity(tag::kOutQty);
  r.outQuantity = out_quantity.ok() ? *out_quantity : 0;
  r.number10069 = static_cast<int32_t>(fields.Int(tag::kAdminNumber));
  r.stoppedPrice = value(stopped_price);
  m_priceType.stop = SyncStopPrice();
  fields.WalkIfChanged();
  // Copied only now, when order type, limit and stop have each been synchronised above.
  r.priceType = m_priceType;
  GetTag10043Flags(r.flags, kAdminBits);
  // Follows the bits from the tag because an OrdStatus of "4" makes an admin cancelled even when
  // 0x400 is not set.
  SetBit(r.flags, kAdmUrOut, IsCanceled());
  dialect::AssignCut(r.targetLocation, fields.Text(tag::kTargetLocationID), 15);
  // A bust or admin whose quantity is signed or past 32 bits, whose maturity
  // day is no day or whose price is no price is refused as a whole: "-100"
  // would otherwise undo real fills, "12.5.3" reprice them at 12.50.
  std::optional<dialect::FieldRefusal> refused;
  for (const NumberOr<int32_t> *read : {&quantity, &leaves, &out_quantity, &maturity_day})
    dialect::NoteRefusal(refused, "quantity", *read);
  for (const NumberOr<double> *read : {&limit, &stop, &corrected_price, &confirmed_price, &stopped_price, &strike})
    dialect::NoteRefusal(refused, "price", *read);
  if (refused) {
    BugOutLog(1, kSource, __LINE__, "Admin refused: %s", refused->error.Describe().c_str());
    return 1;
  }
  return 0;
}

// --- CRejectFIX

CRejectFIX::CRejectFIX() : m_order(std::make_unique<CZovevFIX>(CZovevFIX::kOrder)) {}

int CRejectFIX::Parse(std::string_view text, bool raw) {
  const int count = m_order->ParseOrder(text, raw);
  TakeOrderText();
  return count;
}

int CRejectFIX::ParseFrom(const CDovFix &parsed) {
  const int count = m_order->ParseOrderFrom(parsed);
  TakeOrderText();
  return count;
}

// Removes the reject's Text when the order has none, so an object parsed a second time does not
// show the earlier order's reason.
void CRejectFIX::TakeOrderText() {
  const char *reason = m_order->GetFieldText(tag::kText);
  if (*reason)
    SetField(tag::kText, reason);
  else
    RemoveField(tag::kText);
}

std::string CRejectFIX::GetBranch() const {
  std::string branch = m_order->GetClOrdIDBranch();
  return branch.empty() ? std::string(m_order->GetFieldText(tag::kBranch)) : branch;
}

std::string CRejectFIX::GetOrigBranch() const {
  std::string branch = m_order->GetOrigClOrdIDBranch();
  return branch.empty() ? std::string(m_order->GetFieldText(tag::kOrigBranch)) : branch;
}

long CRejectFIX::GetOrderQty() const { return m_order->GetFieldInt(tag::kOrderQty); }

// Settles the reject's own type and status first, then writes the order and replaces those tags in
// the copy. Returns 0 with an empty text when the order cannot be written.
int CRejectFIX::Format(std::string &out, bool raw) {
  // A type already set on the reject is kept. Otherwise the order's own type is used; without one,
  // an original ID points to a cancel ("9") and a plain ID to an order ("8"). If none of these
  // applies, the type becomes "3" below.
  if (!HasField(tag::kMsgType)) {
    long orig_sequence = m_order->GetOrigClOrdIDSequence();
    if (orig_sequence <= 0)
      orig_sequence = m_order->GetFieldInt(tag::kOrigSequence);
    long sequence = m_order->GetClOrdIDSequence();
    if (sequence <= 0)
      sequence = m_order->GetFieldInt(tag::kSequence);
    char order_type = m_order->GetFieldText(tag::kMsgType)[0];
    if (order_type)
      SetField(tag::kMsgType, std::string(1, order_type));
    else if (orig_sequence > 0 && !GetOrigBranch().empty())
      SetField(tag::kMsgType, "9");
    else if (sequence > 0 && !GetBranch().empty())
      SetField(tag::kMsgType, "8");
  }
  auto set_if_absent = [this](int tag, const char *value) {
    if (!HasField(tag))
      SetField(tag, value);
  };
  // A copy, because the tag is overwritten in the branches below while "F" and "G" must still be
  // told apart: an order of type "G" goes out as "9" with CxlRejResponseTo "2".
  std::string type = GetFieldText(tag::kMsgType);
  if (type == "D") {
    SetField(tag::kMsgType, "8");
    type = "8";
  }
  if (type == "8") {
    set_if_absent(tag::kOrdStatus, "8");
    set_if_absent(tag::kExecType, "8");
  } else if (type == "9") {
    set_if_absent(tag::kOrdStatus, "0");
    set_if_absent(tag::kCxlRejResponseTo, "1");
  } else if (type == "F" || type == "G") {
    SetField(tag::kMsgType, "9");
    set_if_absent(tag::kOrdStatus, "0");
    set_if_absent(tag::kCxlRejResponseTo, type == "F" ? "1" : "2");
  } else if (type != "3") {
    SetField(tag::kMsgType, "3");
  }

  std::string order_text;
  if (m_order->Format(order_text, raw) <= 0) {
    out.clear();
    return 0;
  }
  // The tags are replaced in a second message, so m_order stays the order as it was parsed. Empty
  // values are skipped and leave the order's own in place.
  CDovFix message;
  message.Parse(order_text, raw);
  for (int32_t t : {tag::kMsgType, tag::kOrdStatus, tag::kExecType, tag::kCxlRejResponseTo, tag::kText}) {
    const char *value = GetField(t);
    if (value && *value)
      message.SetField(t, value);
  }
  return message.Format(out, raw);
}

std::string CRejectFIX::ToOrderText() { return m_order->ToOrderText(); }
std::string CRejectFIX::ToOrderText(const OrderTextOptions &options) { return m_order->ToOrderText(options); }

} // namespace dov
