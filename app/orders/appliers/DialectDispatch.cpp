// Messages of the order dialect from the router, sorted by message type and
// execution type to the appliers, with refused cancels and replaces,
// replacements and restatements prepared for them.
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderFills.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

const char *const kDialectDispatchSource = "app\\document\\DialectDispatch";

// The branch and sequence of a ClOrdID, or of its fallback tags.
struct KeyParts {
  std::string branch;
  int32_t sequence = 0;
};

KeyParts OwnKey(const dov::CDovFix &m) {
  KeyParts k{m.GetClOrdIDBranch(), static_cast<int32_t>(m.GetClOrdIDSequence())};
  if (k.branch.empty())
    k.branch = std::string(m.GetFieldText(dov::tag::kBranch)).substr(0, 7);
  if (k.sequence <= 0)
    k.sequence = static_cast<int32_t>(m.GetFieldInt(dov::tag::kSequence));
  return k;
}

KeyParts OriginalKey(const dov::CDovFix &m) {
  KeyParts k{m.GetOrigClOrdIDBranch(), static_cast<int32_t>(m.GetOrigClOrdIDSequence())};
  if (k.branch.empty())
    k.branch = std::string(m.GetFieldText(dov::tag::kOrigBranch)).substr(0, 7);
  if (k.sequence <= 0)
    k.sequence = static_cast<int32_t>(m.GetFieldInt(dov::tag::kOrigSequence));
  return k;
}

// The date of TransactTime's first eight characters; 0 without more.
int32_t TransactDate(const dov::CDovFix &m) {
  const std::string text = m.GetFieldText(dov::tag::kTransactTime);
  if (text.size() <= 8)
    return 0;
  return std::atoi(text.substr(0, 8).c_str());
}

// Everything executed on an order and its earlier versions.
int32_t ExecutedAcrossVersions(DotOrder &order) {
  return order.GetExecutedQuantity() + order.GetChainExecutedQuantity();
}

// A cancel-replace: the record cancels the original it names and asks for
// what is left of the message's quantity once the original's executions are
// taken off. The original (null when not known here) is returned.
DotOrder *MarkReplacementOf(DotOrderCollection &orders, dov::ZovevOrder &record, dov::CZovevFIX &message) {
  OrderMatchQuery q;
  q.branch = record.replacedBranch.c_str();
  q.sequence = record.replacedSequence;
  q.date = record.replacedDate;
  DotOrder *original = orders.FindMatchingOrder(q);
  record.changeFlags |= dov::kChgCxl;
  record.flags &= ~dov::kOrdCxl;
  if (original) {
    record.cancelPrice = original->GetLimitPrice();
    record.quantity =
        static_cast<int32_t>(message.GetFieldInt(dov::tag::kOrderQty)) - ExecutedAcrossVersions(*original);
    record.leaves = record.quantity;
  }
  return original;
}

// The station's text of an order read from a dialect message, as the appliers
// read it: only an acknowledged cancel or replace takes it (a parent order's
// request files it with its notice). An order copy or any other
// acknowledgement is applied from the record and the message, so no text is
// written for it.
std::string OrderTextToApply(const dov::ZovevOrder &record, char kind) {
  const bool cancelOrReplace = (record.flags & dov::kOrdCxl) != 0 || (record.changeFlags & dov::kChgCxl) != 0;
  if (kind != 'K' || !cancelOrReplace)
    return {};
  return dov::FormatZovevOrderText(record);
}

void SetOrRemove(dov::CDovFix &m, int tag, const std::string &value) {
  if (value.empty())
    m.RemoveField(tag);
  else
    m.SetField(tag, value);
}

// A reject kills its order whatever its quantity says, so a field that does
// not read is told once and the reject applied with the rest.
void ReadRejectedOrder(dov::CZovevFIX &inner, dov::ZovevOrder &record) {
  if (const std::optional<dov::dialect::FieldRefusal> refused = inner.ReadZovevOrder(record))
    BugOutLog(1, kDialectDispatchSource, __LINE__, "CBarDoc::ParseDovFix reject applied without its %s: %s",
              refused->kind, refused->error.Describe().c_str());
}

} // namespace

// The admin part (CAdminFIX) or the report part (CReportFIX) of a dialect
// message, read into its text record; a part that does not read is logged
// and noticed, and the caller applies nothing.
template <typename Record>
bool OrderAppliers::ReadDialectPart(const dov::CDovFix &parsed, std::string_view text, Record &record) {
  constexpr bool kAdmin = std::is_same_v<Record, dov::ZovevAdmin>;
  static_assert(kAdmin || std::is_same_v<Record, dov::ZovevReport>);
  std::conditional_t<kAdmin, dov::CAdminFIX, dov::CReportFIX> part;
  // The part is dropped once its record is read: its prices are not written
  // back into it.
  bool read = part.ParseForRecord(parsed) >= 1;
  if (read) {
    if constexpr (kAdmin)
      read = part.SaveToAdmin(record) == 0;
    else
      read = part.SaveToReport(record) == 0;
  }
  if (!read)
    ParseFailed(kAdmin ? "admin" : "report", text);
  return read;
}

void OrderAppliers::ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header, int32_t lineTime) {
  // 1, 2. The text is parsed once; every step takes its copy of the parse.
  dov::CDovFix parsed;
  const int count = parsed.Parse(text, false);
  // 3.
  if (count < 1) {
    ParseFailed("message", text);
    return;
  }
  // 4.
  TraceHandle trace = NewTrace(text, header);
  // 5. The kind's tags are the parse's: the order message below writes back
  // only the order type and the prices.
  const char *execType = parsed.GetFieldText(dov::tag::kExecType);
  if (!*execType)
    execType = parsed.GetFieldText(dov::tag::kOrdStatus);
  const char msgType = parsed.GetFieldText(dov::tag::kMsgType)[0];
  // A fill, an out or a bust reads its report or admin part from the parse
  // and takes no more than the ExecID of the message: no order message is
  // made for it.
  const bool partOnly = msgType == '8' && ReadsItsPartAlone(*execType) && !m_orderMessageForEveryKind;
  if (partOnly) {
    DispatchPartOnlyReport(*execType, parsed, parsed, text, header, lineTime, trace);
    if (trace && m_links.m_store)
      m_links.m_store->KeepOrphan(std::move(trace));
    return;
  }
  // The order message: the parse with its order type and prices taken into
  // its price type as the order readers take them (only the order record's
  // read looks at its prices' texts).
  dov::CZovevFIX message;
  message.ParseOrderForRecord(parsed);
  DotOrder *applied = nullptr;
  switch (msgType) {
  case '3':
  case '9':
    DispatchRejectMessage(parsed, message, text, header, trace);
    break;
  case '8':
    DispatchExecutionReport(*execType, parsed, message, text, header, lineTime, trace);
    break;
  case 'A':
    break;
  case 'D':
  case 'E':
  case 'F':
  case 'G': {
    // 8. The router's copy of an order message.
    dov::ZovevOrder record;
    if (message.ToZovevOrder(record) != 0) {
      ParseFailed("order", text);
      return;
    }
    record.targetLocation = header.queue_name.substr(0, 15);
    if (record.date == 0)
      record.date = header.year % 100 * 10000 + header.month * 100 + header.day;
    if (record.time == 0)
      record.time = header.hour * 10000 + header.minute * 100 + header.second;
    if (msgType == 'G') {
      MarkReplacementOf(m_links.m_orders, record, message);
    } else if (msgType == 'F') {
      record.flags |= dov::kOrdCxl;
    }
    const std::string rendered = OrderTextToApply(record, 'O');
    applied = AppendToOrders(record, rendered, trace, 'O', &header, text, &message, &parsed);
    break;
  }
  case 'L':
    m_links.m_hooks.outlets.OnOrderListMessage(text);
    break;
  case 'S':
    m_links.m_hooks.outlets.OnQuoteMessage(text);
    break;
  default:
    BugOutLog(4, kDialectDispatchSource, __LINE__, "CBarDoc::ParseDovFix unsupported msgtype '%c' for '%.*s'", msgType,
              static_cast<int>(text.size()), text.data());
    break;
  }
  if (msgType == '8' && (*execType == '0' || *execType == '6' || *execType == 'E'))
    applied = DispatchAck(*execType, parsed, message, text, header, trace);
  // 9.
  if (applied)
    applied->SetFromOrderMessage(true);
  if (trace && m_links.m_store)
    m_links.m_store->KeepOrphan(std::move(trace));
}

DotOrder *OrderAppliers::DispatchAck(char execType, const dov::CDovFix &parsed, dov::CZovevFIX &message,
                                     std::string_view text, const dov::RouterMessageHeader &header,
                                     TraceHandle &trace) {
  dov::ZovevOrder record;
  if (message.ToZovevOrder(record) != 0) {
    ParseFailed("order", text);
    return nullptr;
  }
  if (execType == 'E') {
    DotOrder *original = MarkReplacementOf(m_links.m_orders, record, message);
    OrderMatchQuery r;
    r.branch = record.branch.c_str();
    r.sequence = record.sequence;
    r.date = record.date;
    DotOrder *replacement = m_links.m_orders.FindMatchingOrder(r);
    if (replacement && std::fabs(record.priceType.limit - replacement->GetLimitPrice()) > 0.0000001) {
      BugOutLog(1, kDialectDispatchSource, __LINE__, "CBarDoc::ParseDovFix(): Limit price mismatch with message '%.*s'",
                static_cast<int>(text.size()), text.data());
      record.priceType.limit = replacement->GetLimitPrice();
      record.priceText.clear();
    }
    if (DotOrder *from = replacement ? replacement : original) {
      record.onBehalfOfCompId = from->GetAccount();
      record.account = from->GetAccount().substr(0, 19);
      record.onBehalfOfSubId = from->GetOnBehalfOfSubId();
    }
  } else if (execType == '6') {
    record.flags |= dov::kOrdCxl;
  }
  const std::string rendered = OrderTextToApply(record, 'K');
  return AppendToOrders(record, rendered, trace, 'K', &header, text, &message, &parsed);
}

void OrderAppliers::DispatchExecutionReport(char execType, const dov::CDovFix &parsed, dov::CZovevFIX &message,
                                            std::string_view text, const dov::RouterMessageHeader &header,
                                            int32_t lineTime, TraceHandle &trace) {
  switch (execType) {
  case '0':
  case '6':
  case 'E':
    return; // acknowledgements: DispatchAck
  case '1':
  case '2':
  case '4':
  case 'H':
    DispatchPartOnlyReport(execType, parsed, message, text, header, lineTime, trace);
    return;
  case '5':
    ApplyReplacedReport(parsed, message, text, header);
    return;
  case '8':
    ApplyRejectedReport(parsed, message, text, header, trace);
    return;
  case 'D':
    ApplyRestatedReport(message, trace);
    return;
  case 'G':
    ApplyCorrectionReport(parsed, message, text, header, lineTime, trace);
    return;
  default:
    BugOutLog(4, kDialectDispatchSource, __LINE__,
              "CBarDoc::ParseDovFix unsupported status '%c' for execution report '%.*s'", execType,
              static_cast<int>(text.size()), text.data());
    return;
  }
}

bool OrderAppliers::ReadsItsPartAlone(char execType) {
  return execType == '1' || execType == '2' || execType == '4' || execType == 'H';
}

void OrderAppliers::DispatchPartOnlyReport(char execType, const dov::CDovFix &parsed, const dov::CDovFix &idFrom,
                                           std::string_view text, const dov::RouterMessageHeader &header,
                                           int32_t lineTime, TraceHandle &trace) {
  if (execType == '1' || execType == '2')
    ApplyFillReport(parsed, idFrom.GetExecID(), text, header, lineTime, trace);
  else
    ApplyOutReport(parsed, text, header, trace);
}

// Partly or fully filled: the report part counts the shares.
void OrderAppliers::ApplyFillReport(const dov::CDovFix &parsed, const std::string &execId, std::string_view text,
                                    const dov::RouterMessageHeader &header, int32_t lineTime, TraceHandle &trace) {
  dov::ZovevReport record;
  if (!ReadDialectPart(parsed, text, record))
    return;
  if (DotOrder *order = AppendToReports(lineTime, record, trace, &header, text, execId))
    order->SetFromOrderMessage(true);
}

// Cancelled or cancel pending: the admin part.
void OrderAppliers::ApplyOutReport(const dov::CDovFix &parsed, std::string_view text,
                                   const dov::RouterMessageHeader &header, TraceHandle &trace) {
  dov::ZovevAdmin record;
  if (!ReadDialectPart(parsed, text, record))
    return;
  if (DotOrder *order = AppendAdmin(record, text, trace, &header, text))
    order->SetFromOrderMessage(true);
}

// Replaced: the original is out for what moved, the replacement stands.
void OrderAppliers::ApplyReplacedReport(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                                        const dov::RouterMessageHeader &header) {
  dov::ZovevOrder record;
  if (message.ToZovevOrder(record) != 0) {
    ParseFailed("order", text);
    return;
  }
  dov::ZovevAdmin adminRecord;
  if (!ReadDialectPart(parsed, text, adminRecord))
    return;
  OrderMatchQuery q;
  q.branch = adminRecord.branch.c_str();
  q.sequence = adminRecord.sequence;
  q.date = adminRecord.date;
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  if (!order && adminRecord.tif == "GTC") {
    q.date = record.replacedDate;
    order = m_links.m_orders.FindMatchingOrder(q);
  }
  bool skip = false;
  if (order) {
    adminRecord.quantity = order->GetQuantity();
    std::string priceText = order->GetPriceText();
    dov::ParseOrderTypeWords(adminRecord.priceType, priceText.c_str());
    skip = order->GetMasterOrder() && order->GetChainQuantity() == record.quantity;
  }
  if (!skip) {
    TraceHandle none;
    AppendAdmin(adminRecord, text, none, &header, text);
  }
  record.changeFlags |= dov::kChgCxl;
  record.flags &= ~dov::kOrdCxl;
  record.quantity = static_cast<int32_t>(message.GetFieldInt(dov::tag::kLeavesQty));
  TraceHandle second = NewTrace(text, header);
  if (DotOrder *replacement = AppendToOrders(record, text, second, 'K', &header, text, &message, &parsed))
    replacement->SetFromOrderMessage(true);
  if (second && m_links.m_store)
    m_links.m_store->KeepOrphan(std::move(second));
}

// Rejected: the notice and the pop-up, then the reject filed with its order.
void OrderAppliers::ApplyRejectedReport(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                                        const dov::RouterMessageHeader &header, TraceHandle &trace) {
  const std::string reason = message.GetFieldText(dov::tag::kText);
  dov::CRejectFIX reject;
  if (reject.ParseFrom(parsed) < 1)
    ParseFailed("reject", text);
  dov::CZovevFIX &inner = reject.Order();
  SetOrRemove(inner, dov::tag::kTargetLocationID, message.GetFieldText(dov::tag::kTargetLocationID));
  if (inner.GetTransactDate() == 0)
    inner.SetTransactDate((2000 + header.year % 100) * 10000 + header.month * 100 + header.day);
  if (inner.GetTransactTime() == 0)
    inner.SetTransactTime(header.hour * 10000 + header.minute * 100 + header.second);
  std::string orderText = reject.ToOrderText();
  if (orderText.empty())
    orderText = "NULL";
  dov::ZovevOrder record;
  ReadRejectedOrder(inner, record);
  record.flags &= ~dov::kOrdAdmin;
  std::string price;
  dov::FormatPriceTypeText(record.priceType, price);
  char rejectText[512];
  std::snprintf(rejectText, sizeof rejectText, "Reject of order %s-%d:\r\n%s %d of %s at %s\r\n%s",
                record.branch.c_str(), record.sequence, record.side.c_str(), record.quantity, record.symbol.c_str(),
                price.c_str(), reason.empty() ? "Reject Message" : reason.c_str());
  // Filed with the rejected order, so that the trader whose account it is
  // sees it.
  PostNotice({.header = &header,
              .message = std::string(text),
              .noticeText = rejectText,
              .order = &record,
              .account = record.onBehalfOfCompId});
  m_links.m_hooks.outlets.ShowRejectPopup(rejectText, record.onBehalfOfCompId, dov::SystemTimeRecordToFileTime(&header),
                                          record.symbol, record.quantity, reason == "REJ-STOCK NOT EASY TO BORROW");
  if (DotOrder *order = AppendReject(record, orderText, trace, &header, text))
    order->SetFromOrderMessage(true);
}

// Restated: only a new symbol is taken.
void OrderAppliers::ApplyRestatedReport(dov::CZovevFIX &message, TraceHandle &trace) {
  const KeyParts own = OwnKey(message);
  OrderMatchQuery q;
  q.branch = own.branch.c_str();
  q.sequence = own.sequence;
  q.date = TransactDate(message);
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  std::string symbol = message.GetFieldText(dov::tag::kSymbol);
  const std::string suffix = message.GetFieldText(dov::tag::kSymbolSfx);
  if (!suffix.empty())
    symbol += " " + suffix;
  if (order && message.GetFieldInt(dov::tag::kExecRestatementReason) == 101 && !symbol.empty())
    order->SetSymbol(symbol.c_str());
  Attach(order, trace);
}

// A trade correction: its admin part reprices the corrected shares, its
// report part is filed with the order without counting them again.
void OrderAppliers::ApplyCorrectionReport(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                                          const dov::RouterMessageHeader &header, int32_t lineTime,
                                          TraceHandle &trace) {
  dov::ZovevAdmin adminRecord;
  if (!ReadDialectPart(parsed, text, adminRecord))
    return;
  // The corrected shares keep their count: the admin part is a price
  // correction of the executions, never a bust and a new fill.
  adminRecord.flags &= ~dov::kAdmBusted;
  const dov::NumberOr<int32_t> corrected = message.ReadQuantityField(dov::tag::kLastShares);
  if (!corrected) {
    BugOutLog(1, kDialectDispatchSource, __LINE__, "Correction refused: %s", corrected.error().Describe().c_str());
    ParseFailed("correction", text);
    return;
  }
  adminRecord.quantity = *corrected;
  if (adminRecord.correctedPrice == 0) {
    const dov::NumberOr<double> last = message.ReadPriceField(dov::tag::kLastPx);
    if (!last) {
      BugOutLog(1, kDialectDispatchSource, __LINE__, "Correction refused: %s", last.error().Describe().c_str());
      ParseFailed("correction", text);
      return;
    }
    adminRecord.correctedPrice = *last;
  }
  // Both parts are read before either is applied: a report part refused
  // after its admin part was booked would leave the shares repriced alone.
  dov::ZovevReport record;
  if (!ReadDialectPart(parsed, text, record))
    return;
  DotOrder *order = AppendAdmin(adminRecord, text, trace, &header, text);
  if (order) {
    auto fill = OrderFill::FromReportRecord(record, {});
    fill->sideLetter = order->GetSide().empty() ? 0 : order->GetSide()[0];
    fill->duplicate = true;
    fill->matched = true;
    fill->fromAdmin = true;
    order->AddFill(std::move(fill));
    TraceHandle second = NewTrace(text, header);
    Attach(order, second);
    m_links.m_hooks.followers.AddReport(record, order, lineTime, text);
    order->SetFromOrderMessage(true);
  }
}

void OrderAppliers::DispatchRejectMessage(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                                          const dov::RouterMessageHeader &header, TraceHandle &trace) {
  // 6.1
  const std::string responseTo = message.GetFieldText(dov::tag::kCxlRejResponseTo);
  const std::string reason = message.GetFieldText(dov::tag::kText);
  dov::CRejectFIX reject;
  if (reject.ParseFrom(parsed) < 1)
    BugOutLog(1, kDialectDispatchSource, __LINE__, "CBarDoc::ParseDovFix reject parse failed for '%.*s'",
              static_cast<int>(text.size()), text.data());
  dov::CZovevFIX &inner = reject.Order();
  SetOrRemove(inner, dov::tag::kTargetLocationID, message.GetFieldText(dov::tag::kTargetLocationID));
  if (inner.GetTransactDate() == 0)
    inner.SetTransactDate((2000 + header.year % 100) * 10000 + header.month * 100 + header.day);
  if (inner.GetTransactTime() == 0)
    inner.SetTransactTime(header.hour * 10000 + header.minute * 100 + header.second);
  // 6.2 A refused cancel, as an admin of the original.
  const KeyParts original = OriginalKey(message);
  const long originalDate = message.GetOrigOrderDate();
  if (!original.branch.empty() && original.sequence > 0 && originalDate > 0) {
    dov::ZovevAdmin record;
    if (!ReadDialectPart(parsed, text, record))
      return;
    if (DotOrder *order = m_links.m_orders.FindOrderByDateKey(record.date, record.branch.c_str(), record.sequence)) {
      record.quantity = order->GetQuantity();
      std::string priceText = order->GetPriceText();
      dov::ParseOrderTypeWords(record.priceType, priceText.c_str());
    }
    TraceHandle none;
    AppendAdmin(record, text, none, &header, text);
  }
  if (responseTo != "2")
    return;
  // 6.3 A refused cancel/replace: the replacement is rejected.
  OrderMatchQuery o;
  o.branch = original.branch.c_str();
  o.sequence = original.sequence;
  o.date = static_cast<int32_t>(originalDate);
  DotOrder *before = original.branch.empty() ? nullptr : m_links.m_orders.FindMatchingOrder(o);
  const KeyParts own = OwnKey(message);
  OrderMatchQuery r;
  r.branch = own.branch.c_str();
  r.sequence = own.sequence;
  r.date = TransactDate(message);
  DotOrder *replacement = own.branch.empty() ? nullptr : m_links.m_orders.FindMatchingOrder(r);
  if (before) {
    inner.SetTag10007(before->GetLimitPrice());
    const long quantity = message.GetFieldInt(dov::tag::kOrderQty);
    inner.SetOrderQty(quantity - ExecutedAcrossVersions(*before));
    inner.SetLeavesQty(quantity);
  }
  if (DotOrder *from = replacement ? replacement : before) {
    std::string priceText = from->GetPriceText();
    dov::ParseOrderTypeWords(inner.PriceType(), priceText.c_str());
    SetOrRemove(inner, dov::tag::kDeliverToCompID, from->GetDeliverTo());
    SetOrRemove(inner, dov::tag::kTargetLocationID, from->GetRoute());
    const char side = dov::dialect::GetFixSideCode(from->GetSide().c_str());
    inner.SetSide(side);
    inner.SetSymbol(from->GetSymbol().c_str());
    SetOrRemove(inner, 115, from->GetAccount());
    SetOrRemove(inner, 47, std::string(1, from->GetCapacityLetter()));
    SetOrRemove(inner, 116, from->GetOnBehalfOfSubId());
    inner.SetCustomerExtra(from->GetCustomerExtra().c_str());
  }
  // 6.4
  inner.SetFlagBit(dov::tag::kOrderStatusBits, 0, false);
  dov::ZovevOrder record;
  ReadRejectedOrder(inner, record);
  record.changeFlags |= dov::kChgCxl;
  record.flags &= ~dov::kOrdCxl;
  // 6.5
  std::string orderText = reject.ToOrderText();
  if (orderText.empty())
    orderText = "NULL";
  const std::string why = reason.empty() ? "Reject Message" : reason;
  PostNotice({.header = &header,
              .message = orderText,
              .noticeText = why,
              .order = &record,
              .account = record.onBehalfOfCompId});
  m_links.m_hooks.outlets.ShowRejectPopup(orderText, record.onBehalfOfCompId, dov::SystemTimeRecordToFileTime(&header),
                                          record.symbol, record.quantity, false);
  TraceHandle second = NewTrace(text, header);
  if (DotOrder *order = AppendReject(record, orderText, second, &header, text))
    order->SetFromOrderMessage(true);
  if (second && m_links.m_store)
    m_links.m_store->KeepOrphan(std::move(second));
  (void)trace;
}

} // namespace qel
