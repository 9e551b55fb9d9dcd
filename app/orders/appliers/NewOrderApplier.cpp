// New orders, order copies and acknowledgements from the router, and the
// order an admin names before the station knows it.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include <fmt/printf.h>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderHost.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/RecordLetterItems.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "libdov/dialect/CustomerExtra.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

const char *const kNewOrderApplierSource = "app\\document\\NewOrderApplier";

std::string Item(const dov::ZovevOrder &record, const char *key) {
  return std::string(dov::customer_extra::FindValue(record.customerExtra, key, dov::customer_extra::kRecordRead));
}

// True when a setter given text as a C string would store field: a
// fixed-width one stores the text up to its first null, cut to the width.
// Walked here, byte by byte: the fields are a few characters long.
bool StoresAgain(std::string_view field, std::string_view text, size_t width) {
  const size_t n = field.size();
  if (n > width || n > text.size())
    return false;
  for (size_t i = 0; i < n; ++i) {
    if (field[i] != text[i] || field[i] == '\0')
      return false;
  }
  return n == width || n == text.size() || text[n] == '\0';
}

const char *OrNull(const std::string &text) { return text.empty() ? nullptr : text.c_str(); }

std::string PendingRejectKey(int32_t date, const std::string &branch, int32_t sequence) {
  return std::to_string(date) + "-" + branch + "-" + std::to_string(sequence);
}

std::string CapacityName(const std::string &code) {
  if (code == "R")
    return "Riskless Principal";
  if (code == "I")
    return "Individual";
  if (code == "P")
    return "Principal";
  if (code == "W")
    return "Agent for Other Member";
  if (code == "A")
    return "Agency";
  if (code == "G")
    return "Proprietary";
  return code;
}

std::string ExpiryText(int32_t month, int32_t day, int32_t year, double strike) {
  static const char kMonths[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const std::string name = month >= 1 && month <= 12 ? std::string(kMonths + (month - 1) * 3, 3) : std::string();
  char text[64];
  if (day > 0 && year > 0)
    std::snprintf(text, sizeof text, "%02d%s%02d", day, name.c_str(), year % 100);
  else if (day > 0)
    std::snprintf(text, sizeof text, "%02d%s", day, name.c_str());
  else if (year > 0)
    std::snprintf(text, sizeof text, "%s%02d", name.c_str(), year % 100);
  else
    std::snprintf(text, sizeof text, "%s", name.c_str());
  return std::string(text) + " " + dov::TrimTrailingZeros(dov::FormatPriceText(strike));
}

plat::FileTime DateTimeToFileTime(int32_t date, int32_t hhmmss) {
  dov::RouterMessageHeader h;
  h.year = date / 10000 % 100;
  h.month = date / 100 % 100;
  h.day = date % 100;
  h.hour = hhmmss / 10000;
  h.minute = hhmmss / 100 % 100;
  h.second = hhmmss % 100;
  return dov::SystemTimeRecordToFileTime(&h);
}

} // namespace

// One order message as AppendToOrders works it: the message, what its steps
// work out of it and the orders they find.
struct OrderAppliers::OrderMessage {
  dov::ZovevOrder &record;
  std::string_view orderText;
  TraceHandle &trace;
  char kind;
  const dov::RouterMessageHeader *header;
  std::string_view messageText;
  dov::CZovevFIX *message;
  // The parse of messageText as it came, when the caller made one.
  const dov::CDovFix *parsed;
  bool cancel = (record.flags & dov::kOrdCxl) != 0;
  bool replace = (record.changeFlags & dov::kChgCxl) != 0;
  bool status = (record.flags & dov::kOrdAdmin) != 0;
  bool put = (record.flags & dov::kOrdPut) != 0;
  bool call = (record.flags & dov::kOrdCall) != 0;
  plat::FileTime messageTime = 0;
  char instrument = 0;
  std::string priceText{};
  std::string zItem{};
  // The key and filters of the order a cancel or replace names.
  OrderMatchQuery original{};
  DotOrder *orig = nullptr;
  DotOrder *order = nullptr;
  CustomerRecord *customer = nullptr;
  bool parent = false;
  std::string linked{}; // the "X" item: the name of a linked order
  bool added = false;   // the order was made from the record by this message
};

DotOrder *OrderAppliers::AppendToOrders(dov::ZovevOrder &record, std::string_view orderText, TraceHandle &trace,
                                        char kind, const dov::RouterMessageHeader *header, std::string_view messageText,
                                        dov::CZovevFIX *message, const dov::CDovFix *parsed) {
  OrderMessage m{.record = record,
                 .orderText = orderText,
                 .trace = trace,
                 .kind = kind,
                 .header = header,
                 .messageText = messageText,
                 .message = message,
                 .parsed = parsed};
  if (SkipIgnoredOrder(m))
    return nullptr;
  ReadMessageFacts(m);
  if (m.status) {
    FileStatusCopy(m);
    return nullptr;
  }
  if (ApplyToOriginalOrder(m))
    return nullptr;
  if (m.cancel) {
    EndCancel(m);
    return nullptr;
  }
  FindOwnOrder(m);
  if (!m.order && !FindReplacementOrAddOrder(m))
    return nullptr;
  FillExpiryAndFirstStamp(m);
  if (m.kind == 'K')
    ConfirmAcknowledgedOrder(m);
  if (m.message)
    CopyDialectFields(m);
  MarkReplaceAndAttach(m);
  SetTimeOfDay(m);
  CopyRecordFields(m);
  if (m.put || m.call)
    CopyOptionFields(m);
  FillCustomerRecord(m);
  m.order->SetToCover(m.record.flag3 != 0);
  ApplyPendingReject(m);
  if (m.replace && m.orig)
    m.order->SetAltItemS(m.orig->GetEffectiveItemS());
  NotifyOrderFollowers(m);
  RefreshConfirmedOrderViews(m);
  if (m.parent && m.order->IsFromReport())
    ApplyConfirmedParent(m);
  m.linked = Item(m.record, "X");
  if (m.kind == 'O')
    ApplyRouterCopy(m);
  if (m.kind == 'K')
    ApplyAcknowledgement(m);
  TrackUnacknowledged(*m.order);
  return m.order;
}

// 1. Orders of ignored branches, accounts or symbols: an ignored
// acknowledgement is remembered by its key.
bool OrderAppliers::SkipIgnoredOrder(OrderMessage &m) {
  const dov::ZovevOrder &record = m.record;
  const std::string &testedBranch = m.cancel ? record.replacedBranch : record.branch;
  if (!IsIgnoredOrder(testedBranch, record.onBehalfOfCompId, record.symbol, false))
    return false;
  if (m.kind == 'K')
    m_tables.m_ignored.try_emplace(dov::FormatOrderKey(record.date, record.branch.c_str(), record.sequence),
                                   record.onBehalfOfCompId + "|" + record.onBehalfOfSubId + "|" + record.destination);
  Discard(m.trace);
  return true;
}

// 2. The message time, the instrument letter, the price text and the key of
// the order a cancel or replace names.
void OrderAppliers::ReadMessageFacts(OrderMessage &m) {
  const dov::ZovevOrder &record = m.record;
  m.messageTime = m.header ? dov::SystemTimeRecordToFileTime(m.header) : 0;
  m.instrument = InstrumentLetter(m.put, m.call, record.symbol);
  if (!Item(record, "AI").empty())
    m.instrument = 'B';
  m.priceText = record.priceText;
  if (m.priceText.empty())
    dov::FormatPriceTypeText(record.priceType, m.priceText);
  m.zItem = Item(record, "Z");

  OrderMatchQuery &original = m.original;
  original.branch = record.replacedBranch.c_str();
  original.sequence = record.replacedSequence;
  original.date = record.replacedDate;
  original.symbol = record.symbol.c_str();
  original.side = record.side.c_str();
  original.timeInForce = record.tif.c_str();
  original.instrumentLetter = m.instrument;
  original.strike = record.strike;
}

// 3. A status copy only joins the original's history.
void OrderAppliers::FileStatusCopy(OrderMessage &m) {
  OrderMatchQuery q = m.original;
  q.quantity = m.record.quantity;
  q.priceText = m.priceText.c_str();
  DotOrder *found = m_links.m_orders.FindMatchingOrder(q);
  if (found)
    Attach(found, m.trace);
  else
    Discard(m.trace);
}

// 4. The order a cancel or replace names: the router's copy of another
// trader's cancel takes its quantity off and halts the group the order
// belongs to; its acknowledgement tells the parent-order requests. True when
// a parent order was changed in place and no replacement is made.
bool OrderAppliers::ApplyToOriginalOrder(OrderMessage &m) {
  m.orig = (m.cancel || m.replace) ? m_links.m_orders.FindMatchingOrder(m.original) : nullptr;
  DotOrder *orig = m.orig;
  const dov::ZovevOrder &record = m.record;
  if (orig && m.kind == 'O') {
    if (m.replace && orig->GetMasterOrder()) {
      Attach(orig, m.trace);
      return true;
    }
    int32_t add = record.quantity;
    const int32_t leaves = static_cast<int32_t>(orig->GetLeavesQuantity());
    if ((record.flags & dov::kOrdBal) != 0 && add > leaves)
      add = leaves;
    orig->SetPendingCancelQuantity(std::min(orig->GetQuantity(), orig->GetPendingCancelQuantity() + add));
    m_links.m_hooks.followers.AddOrderToBlotter(*orig);
    // Another trader's cancel or change of an order of a ping route or a
    // cross: the station stops working the group.
    const std::string group = orig->GetExtraItemG();
    if (!group.empty() && m_links.m_groupHooks.pingRoutes && m_links.m_groupHooks.pingRoutes->HaltPingRouteOrder(group))
      Box("A cancel was received on an outstanding ping route order from another trader.  The ping route order is "
          "halted.",
          "PING ROUTE ERROR");
    if (!group.empty() && m_links.m_groupHooks.crosses &&
        m_links.m_groupHooks.crosses->HaltCross(MakeCrossKey(orig->GetEffectiveItemS(), group)))
      Box("A cancel was received on an outstanding cross order from another trader.  The cross order is halted.",
          "CROSS ERROR");
  } else if (orig && m.kind == 'K') {
    const bool parent = orig->GetMasterOrder() != nullptr;
    if (parent && m_settings.beepOnCancelOrChange && orig->GetBranch() != "BQZ" && orig->GetBranch() != "QWD")
      PlaySound("MasterOrder");
    const bool parentRequest = parent && (m.zItem.find('P') != std::string::npos || m_settings.autoCancelOrChange);
    if (m.cancel) {
      m_links.m_hooks.followers.NotifyOrderUpdate(*orig, nullptr, nullptr);
      if (parentRequest)
        ProcessMasterOrderChangeOrCancelRequest(m.header, m.orderText, record, orig);
    }
    if (m.replace && parent) {
      orig->SetPriceText(m.priceText.c_str());
      if (m.zItem.find('P') != std::string::npos)
        orig->SetFirstPriceText(m.priceText.c_str());
      m_links.m_hooks.followers.AddOrderToBlotter(*orig);
      Attach(orig, m.trace);
      m_links.m_hooks.followers.NotifyOrderUpdate(*orig, nullptr, nullptr);
      if (parentRequest)
        ProcessMasterOrderChangeOrCancelRequest(m.header, m.orderText, record, orig);
      return true;
    }
  }
  return false;
}

// 5. Cancels end here: the original keeps the message and the cancel's
// ClOrdID.
void OrderAppliers::EndCancel(OrderMessage &m) {
  if (!m.orig) {
    Discard(m.trace);
    return;
  }
  Attach(m.orig, m.trace);
  if (m.message && !m.message->GetClOrdID().empty())
    m.orig->SetNoteText(m.message->GetClOrdID());
}

// 6. The order itself, by its own key; the router may reword the price of
// an acknowledged order below 100 shares.
void OrderAppliers::FindOwnOrder(OrderMessage &m) {
  const dov::ZovevOrder &record = m.record;
  OrderMatchQuery own = OwnOrderQuery(m);
  m.order = m_links.m_orders.FindMatchingOrder(own);
  if (record.quantity < 100 && !m.put && !m.call && m.kind == 'K') {
    own.priceText = nullptr;
    m.order = m_links.m_orders.FindMatchingOrder(own);
  }
}

// 7. An acknowledged replacement may carry another quantity or price;
// otherwise the order is new, and a replacement is linked to its original.
// False when the collection could not add it.
bool OrderAppliers::FindReplacementOrAddOrder(OrderMessage &m) {
  dov::ZovevOrder &record = m.record;
  if (!m.messageText.empty() && m.replace && !m.put && !m.call && m.kind == 'K') {
    OrderMatchQuery q = OwnOrderQuery(m);
    q.quantity = 0;
    m.order = m_links.m_orders.FindMatchingOrder(q);
    if (!m.order) {
      q.priceText = nullptr;
      m.order = m_links.m_orders.FindMatchingOrder(q);
    }
  }
  if (m.order)
    return true;
  // The order takes the attributes of the message's parse; a text the caller
  // did not parse (a text form's order, read as far as it reads as the
  // dialect) is parsed here.
  const dov::CDovFix *parsed = m.parsed;
  dov::CDovFix own;
  if (!parsed) {
    own.Parse(m.messageText.empty() ? m.orderText : m.messageText, false);
    parsed = &own;
  }
  m.order = m_links.m_orders.AddOrderFromZovevOrder(record, parsed);
  m.added = m.order != nullptr;
  if (!m.order) {
    BugOutLog(1, kNewOrderApplierSource, __LINE__, "CBarDoc::AppendToOrders() could not add order %s-%d",
              record.branch.c_str(), record.sequence);
    return false;
  }
  if (m.cancel || m.replace) {
    OrderMatchQuery q = m.original;
    q.instrumentLetter = m.order->GetInstrumentLetter();
    DotOrder *before = m_links.m_orders.FindMatchingOrder(q);
    if (before && before != m.order) {
      m.order->SetReplacedOrder(before);
      before->SetReplacingOrder(m.order);
    }
  }
  return true;
}

OrderMatchQuery OrderAppliers::OwnOrderQuery(const OrderMessage &m) {
  const dov::ZovevOrder &record = m.record;
  OrderMatchQuery own;
  own.branch = record.branch.c_str();
  own.sequence = record.sequence;
  own.date = record.date;
  own.symbol = record.symbol.c_str();
  own.side = record.side.c_str();
  own.quantity = record.quantity;
  own.priceText = m.priceText.c_str();
  own.instrumentLetter = m.instrument;
  own.strike = record.strike;
  return own;
}

// 8, 9. A missing option expiry day; the time of the first message about
// the order.
void OrderAppliers::FillExpiryAndFirstStamp(OrderMessage &m) {
  m_links.m_orders.Host().FillOptionExpiryDay(m.order->GetOrderData(), &m.record, nullptr, nullptr);
  if (m.order->GetAuxStamp() == 0)
    m.order->SetAuxStamp(m.messageTime);
}

// 10. The router confirmed the order: a located short sale counts against
// its easy-to-borrow quantity, and the conditional orders hear of it.
void OrderAppliers::ConfirmAcknowledgedOrder(OrderMessage &m) {
  DotOrder *order = m.order;
  const std::string locate = Item(m.record, "A");
  if (!order->IsFromReport() && order->GetSide().find("SSHRT") != std::string::npos && order->IsStock() &&
      !locate.empty() && locate != "SELFLOC" && !order->GetMasterOrder()) {
    auto it = m_tables.m_easyToBorrow.find(order->GetSymbol());
    if (it != m_tables.m_easyToBorrow.end())
      it->second.orders.insert(order);
  }
  order->SetFromReport(true);
  order->SetEntryFileTime(m.messageTime);
  m_links.m_hooks.conditional.OnConditionalOrderUpdate(*order);
}

// 11. What only the dialect message carries, read from one walk over what
// the message holds.
void OrderAppliers::CopyDialectFields(OrderMessage &m) {
  DotOrder *order = m.order;
  dov::CZovevFIX *message = m.message;
  const dov::CDovFix::FieldTable fields(*message);
  auto text = [&](int tag) { return fields.Text(tag); };
  if (const char *ordType = text(dov::tag::kOrdType); *ordType)
    order->SetOrdTypeText(ordType);
  if (const std::string_view execInst = text(dov::tag::kExecInst); !execInst.empty()) {
    order->SetExecInstText(std::string(execInst));
    order->SetNotHeld(execInst.find('1') != std::string_view::npos);
  }
  // A peg, discretion or floor that does not read keeps the order's own,
  // not a 0 the router never sent.
  auto whole = [&](int tag, int32_t min, auto set) {
    const char *value = text(tag);
    if (!*value)
      return;
    const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(
        value, "tag " + std::to_string(tag), min, std::numeric_limits<int32_t>::max(), dov::ReadMode::kPrefix);
    if (read)
      set(*read);
    else
      BugOutLog(1, kNewOrderApplierSource, __LINE__, "CBarDoc::AppendToOrders() %s", read.error().Describe().c_str());
  };
  whole(dov::tag::kPegDifference, std::numeric_limits<int32_t>::min(), [&](int32_t v) { order->SetPegDifference(v); });
  whole(dov::tag::kDiscretionOffset, std::numeric_limits<int32_t>::min(),
        [&](int32_t v) { order->SetDiscretionOffset(v); });
  whole(dov::tag::kMaxFloor, 0, [&](int32_t v) { order->SetMaxFloor(v); });
  if (const char *listId = text(dov::tag::kListID); *listId)
    order->SetListId(listId);
  if (const char *cmta = text(dov::tag::kCmta); *cmta)
    order->SetTag10029(cmta);
  if (const char *tag5358 = text(dov::tag::kTag5358Text); *tag5358)
    order->SetTag5358(tag5358);
  if (const char *capacity = text(dov::tag::kOrderCapacity); *capacity) {
    order->SetCapacityText(CapacityName(capacity));
  } else {
    const std::string_view customerOrFirm = text(dov::tag::kCustomerOrFirm);
    if (customerOrFirm == "1")
      order->SetCapacityText("Firm");
    else if (customerOrFirm == "0")
      order->SetCapacityText("Customer");
  }
  order->SetSettlementText(order->GetSettlementTypeName());
  if (*text(dov::tag::kRisklessPrice))
    order->SetMarkup(message->GetFieldDouble(dov::tag::kRisklessPrice));
  if (const char *freeText = text(dov::tag::kText); m.kind == 'O' && *freeText)
    order->SetFreeText(freeText);
}

// 12, 13. A replacement is marked; the order keeps the message.
void OrderAppliers::MarkReplaceAndAttach(OrderMessage &m) {
  if (m.replace)
    m.order->SetFlagE(true);
  Attach(m.order, m.trace);
}

// 14. The order's time of day is the message's.
void OrderAppliers::SetTimeOfDay(OrderMessage &m) {
  const dov::RouterMessageHeader *header = m.header;
  if (!header)
    return;
  const int32_t hhmmss = header->hour * 10000 + header->minute * 100 + header->second;
  m.order->SetTimeNumber(hhmmss);
  char timeText[16];
  const int parts[] = {header->hour % 100, header->minute % 100, header->second % 100};
  if (parts[0] >= 0 && parts[1] >= 0 && parts[2] >= 0) {
    // Every order message comes through here: the digits are written in
    // place of the formatted print, which only a negative part still needs.
    char *out = timeText;
    for (const int part : parts) {
      *out++ = static_cast<char>('0' + part / 10);
      *out++ = static_cast<char>('0' + part % 10);
      *out++ = ':';
    }
    out[-1] = '\0';
  } else {
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", parts[0], parts[1], parts[2]);
  }
  m.order->SetTimeText(timeText);
}

// 15. The record's fields. A brand-new order was read from this same record
// a moment ago: there a setter is left out when its field holds already
// what it would store, so storing it again would change nothing and tell no
// one of anything (an equal quantity is a change of none, an equal account
// no move of exposure). The price is always set: it also reads the limit and
// keeps the first price; so is the customer line, whose comparison costs what
// storing it does. A known order takes every setter.
void OrderAppliers::CopyRecordFields(OrderMessage &m) {
  const dov::ZovevOrder &record = m.record;
  DotOrder *order = m.order;
  const OrderData *fresh = m.added && !m_everyCopiedField ? order->GetOrderData() : nullptr;
  if (!fresh || fresh->quantity != record.quantity)
    order->SetQuantity(record.quantity);
  if (!fresh || !StoresAgain(fresh->routingCode, record.routing, order_width::kRoutingCode))
    order->SetRoutingId(record.routing.c_str());
  if (!fresh || !StoresAgain(fresh->destinationFirm, record.destination, order_width::kDestinationFirm))
    order->SetDeliverTo(record.destination.c_str());
  if (!fresh || !StoresAgain(fresh->sideWord, record.side, order_width::kSideWord))
    order->SetSide(record.side.c_str());
  const RecordLetterItems items(record.customerExtra);
  std::string shownPrice = m.priceText;
  if (shownPrice.empty() && record.priceType.limit <= 0 && (record.priceType.flags & dov::kPriceMkt) == 0 &&
      !items.Value('P').empty())
    shownPrice = "PEG";
  order->SetPriceText(shownPrice.c_str());
  if (!fresh || !StoresAgain(fresh->timeInForce, record.tif, order_width::kTimeInForce))
    order->SetTimeInForce(record.tif.c_str());
  if (!fresh || !StoresAgain(fresh->trader, record.onBehalfOfSubId, order_width::kTrader))
    order->SetOnBehalfOfSubId(record.onBehalfOfSubId.c_str());
  // The exposure moves to the account as given, uncut: only the very text
  // the order holds is no move.
  if (!fresh || !StoresAgain(fresh->account, record.onBehalfOfCompId, std::string_view::npos))
    order->SetAccount(record.onBehalfOfCompId.c_str());
  if (!fresh || !StoresAgain(fresh->targetLocation, record.targetLocation, order_width::kTargetLocation))
    order->SetRoute(record.targetLocation.c_str());
  if (!record.marketMakerId.empty() &&
      (!fresh || !StoresAgain(fresh->marketMakerId, record.marketMakerId, order_width::kMarketMakerId)))
    order->SetShortCode(record.marketMakerId.c_str());
  order->SetCustomerExtra(record.customerExtra);
  if (!fresh || fresh->itemT != items.Value('T'))
    order->SetExtraItemT(items('T'));
  if (!fresh || fresh->itemC != items.Value('C'))
    order->SetExtraItemC(items('C'));
  if (!fresh || fresh->itemR != items.Value('R'))
    order->SetRelatedOrderKey(items('R'));
  if (!fresh || fresh->itemU != items.Value('U'))
    order->SetExtraItemU(items('U'));
  if (!fresh || fresh->thirdIdentityPart != std::string_view(record.onBehalfOfLocation).substr(0, 3))
    order->GetOrderData()->thirdIdentityPart = record.onBehalfOfLocation.substr(0, 3);
  if (!fresh || !StoresAgain(fresh->itemG, items.Value('G'), order_width::kItemG))
    order->SetExtraItemG(items('G').c_str());
  if (!fresh || fresh->itemS != items.Value('S'))
    order->SetExtraItemS(items('S'));
}

// 16. Options: expiry, flags, the account and trader of the original when
// the record has none, and the capacity letter.
void OrderAppliers::CopyOptionFields(OrderMessage &m) {
  dov::ZovevOrder &record = m.record;
  DotOrder *order = m.order;
  if (record.maturityYear > 0)
    order->SetExpiryYear(record.maturityYear);
  if (record.maturityDay > 0)
    order->SetExpiryDay(record.maturityDay);
  order->SetOptionExpiryText(ExpiryText(record.maturityMonth, record.maturityDay, record.maturityYear, record.strike));
  if ((record.flags & dov::kOrdBd) != 0) {
    order->SetBd(true);
    record.capacity = '*';
  }
  if (record.flags & dov::kOrdCust)
    order->SetCustomer(true);
  if (record.flags & dov::kOrdFirm)
    order->SetFirm(true);
  if (record.flags & dov::kOrdCvrd)
    order->SetCovered(true);
  if (record.flags & dov::kOrdUncvrd)
    order->SetUncovered(true);
  const bool originalKnown = !record.replacedBranch.empty() && record.replacedSequence > 0 && record.replacedDate > 0;
  if (originalKnown && (record.onBehalfOfCompId.empty() || record.onBehalfOfSubId.empty())) {
    if (DotOrder *before = m_links.m_orders.FindMatchingOrder(m.original)) {
      if (record.onBehalfOfCompId.empty()) {
        record.onBehalfOfCompId = before->GetAccount();
        order->SetAccount(record.onBehalfOfCompId.c_str());
      }
      if (record.onBehalfOfSubId.empty()) {
        record.onBehalfOfSubId = before->GetOnBehalfOfSubId();
        order->SetOnBehalfOfSubId(record.onBehalfOfSubId.c_str());
      }
    }
  }
  const CustomerRecord *known = FindKtwCustomer(record.onBehalfOfCompId);
  record.capacity = known ? known->capacity : ((record.flags & dov::kOrdCust) ? 'A' : 'P');
  order->SetCapacityLetter(record.capacity);
}

// 17. The customer record: made on the account's first order with its
// capacity letter and deliver-to code; the order takes the record's letter
// when it has none.
void OrderAppliers::FillCustomerRecord(OrderMessage &m) {
  const dov::ZovevOrder &record = m.record;
  m.customer = FindKtwCustomer(record.onBehalfOfCompId);
  if (!m.customer) {
    m.customer = FindOrAddKtwCustomer(record.onBehalfOfCompId);
    if (m.customer)
      FillCustomer(*m.customer, record.capacity, record.destination);
  }
  if (m.customer && m.order->GetCapacityLetter() == 0)
    m.order->SetCapacityLetter(m.customer->capacity);
}

// 20. A reject that came before its order. Mostly none is waiting: the key
// is made only when one is.
void OrderAppliers::ApplyPendingReject(OrderMessage &m) {
  if (m_tables.m_rejectedKeys.empty())
    return;
  const std::string pendingKey = PendingRejectKey(m.record.date, m.record.branch, m.record.sequence);
  if (m_tables.m_rejectedKeys.erase(pendingKey) == 0)
    return;
  DotOrder *order = m.order;
  order->SetFlagC(true);
  order->SetFromReport(true);
  order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
}

// 22, 23. Everything that follows orders hears of it; the station's own
// orders also go to the basket and list ids.
void OrderAppliers::NotifyOrderFollowers(OrderMessage &m) {
  DotOrder &order = *m.order;
  m_links.m_hooks.followers.NotifyOrderUpdate(order, nullptr, nullptr);
  m_links.m_hooks.followers.AddOrderToBlotter(order);
  if (m_links.m_groupHooks.streamingQuotes)
    m_links.m_groupHooks.streamingQuotes->OnOrderUpdate(order);
  if (m_links.m_ownOrderCheck && m_links.m_hooks.accounts.IsMyBranch(order.GetBranch()) &&
      order.GetExtraItemS() == m_links.m_facts.StationId())
    m_links.m_ownOrderCheck(order);
}

// 24. A confirmed or parent order: the customer's P/L and the position
// windows follow.
void OrderAppliers::RefreshConfirmedOrderViews(OrderMessage &m) {
  DotOrder &order = *m.order;
  m.parent = order.GetMasterOrder() != nullptr;
  if (!order.IsFromReport() && !m.parent)
    return;
  if (order.GetAveragePrice() != 0)
    m_links.m_hooks.followers.RefreshCustomerPL(order.GetAccount());
  m_links.m_hooks.followers.UpdatePositionWindows(order);
  if (m_links.m_groupHooks.streamingQuotes)
    m_links.m_groupHooks.streamingQuotes->OnOrderUpdate(order);
}

// 25. A confirmed parent order: its sound, its pop-up, its pre-assigned
// strategy (never during the replay) and its place among the parents.
void OrderAppliers::ApplyConfirmedParent(OrderMessage &m) {
  DotOrder *order = m.order;
  PlaySound("MasterOrder");
  if (m_settings.showMasterOrderPopup && IsRecentMessage(m.header, 5) &&
      m_links.m_hooks.accounts.IsKnownAccount(order->GetAccount())) {
    char text[256];
    std::snprintf(text, sizeof text, "%s %d\r\n%s %d %s at %s", order->GetBranch().c_str(), order->GetSequence(),
                  order->GetSide().c_str(), order->GetQuantity(), order->GetDisplaySymbol().c_str(),
                  order->GetPriceText().c_str());
    Box(text, "Master Order Ack");
  }
  if (!m_links.m_facts.IsStartupMode())
    StartPreassignedStrategy(*order, Item(m.record, "Q"), m.header);
  if (m.zItem.find('Z') != std::string::npos)
    m_tables.m_parentOrders.try_emplace(order->GetOrderKey(), order);
}

// 27. The router's copy of an order: the station's clock against the
// router's; this station's principal cross is acknowledged by the desk book
// while it is fresh.
void OrderAppliers::ApplyRouterCopy(OrderMessage &m) {
  DotOrder *order = m.order;
  MeasureTimeSkew(m.messageTime);
  if (!m.linked.empty() && order->GetExtraItemS() == m_links.m_facts.StationId() &&
      order->GetBranch() == m_links.m_facts.Branch() && m_links.m_groupHooks.crosses &&
      m_links.m_groupHooks.crosses->HasDeskBook() && !m.messageText.empty() && order->GetCapacityLetter() == 'P' &&
      dov::GetNewYorkTimeAsFileTime() - GetCurrentTimeSkew() - m.messageTime < 100'000'000)
    m_links.m_groupHooks.crosses->SendPrincipalOrRisklessCrossOrderAck(*order, m.messageText);
}

// 28. The acknowledgement: the replacement and its original, the related
// and linked orders, a new parent for the strategies, a timed cancel.
void OrderAppliers::ApplyAcknowledgement(OrderMessage &m) {
  if (m.replace)
    LinkAcknowledgedReplacement(m);
  LinkRelatedOrder(*m.order);
  if (!m.linked.empty())
    LinkBookOrder(*m.order, m.linked);
  if (m.parent && m.zItem.find('D') != std::string::npos && m_links.m_groupHooks.strategies)
    m_links.m_groupHooks.strategies->OnRecvNewOrder(*m.order);
  ArmTimedCancel(m);
}

// 28.1 A replacement the router refused before: rejected again; the
// original and the replacement name each other.
void OrderAppliers::LinkAcknowledgedReplacement(OrderMessage &m) {
  DotOrder *order = m.order;
  if (!m_tables.m_rejectedReplaceKeys.empty() && m_tables.m_rejectedReplaceKeys.count(PendingRejectKey(
                                                     m.record.date, order->GetBranch(), order->GetSequence())) != 0) {
    order->SetFlagC(true);
    order->SetFromReport(true);
    order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
    m_links.m_hooks.followers.AddOrderToBlotter(*order);
  }
  OrderMatchQuery q = m.original;
  q.instrumentLetter = order->GetInstrumentLetter();
  DotOrder *before = m_links.m_orders.FindMatchingOrder(q);
  if (before && before != order) {
    before->SetReplacingOrderAck(order);
    order->SetReplacedOrderAck(before);
    if (order->GetFlagC())
      before->SetPendingCancelQuantity(0);
    m_links.m_hooks.followers.AddOrderToBlotter(*before);
  }
}

// 28.2 The order its related-order key names, and the desk book's order of
// that name.
void OrderAppliers::LinkRelatedOrder(DotOrder &order) {
  if (!order.HasRelatedOrderKey())
    return;
  const std::string name =
      dov::EncodeDateLetters(order.GetFullYear(), order.GetMonth(), order.GetDay()) + "-" + order.GetRelatedOrderKey();
  if (DotOrder *related = m_links.m_orders.FindOrderByKey(name.c_str()); related && related != &order) {
    order.SetRelatedOrder(related);
    related->AddReferringOrder(&order);
  }
  if (m_settings.useBookQueue && m_links.m_groupHooks.crosses && m_links.m_groupHooks.crosses->HasDeskBook())
    m_links.m_groupHooks.crosses->AddReferringOrderToBookOrder(name, order);
}

// 28.3 The order the "X" item names.
void OrderAppliers::LinkBookOrder(DotOrder &order, const std::string &linked) {
  if (DotOrder *other = m_links.m_orders.FindOrderByKey(linked.c_str()); other && other != &order) {
    order.SetBookLinkedOrder(other);
    other->SetBookLinkingOrder(&order);
  }
}

// 28.5 A day order of this trader with a cancel time ("E" item) is
// cancelled then, once the station's clock is known.
void OrderAppliers::ArmTimedCancel(OrderMessage &m) {
  DotOrder *order = m.order;
  const std::string cancelAt = Item(m.record, "E");
  if (m_clock.m_measuredSkew == -1 || order->GetTimeInForce() != "DAY" ||
      !m_links.m_hooks.accounts.IsMyBranch(order->GetBranch()) ||
      order->GetOnBehalfOfSubId() != m_links.m_facts.Trader() || cancelAt.empty())
    return;
  const dov::NumberOr<int32_t> hhmmss =
      dov::ReadInt32InRange(cancelAt, "cancel-at time (E)", 0, 235959, dov::ReadMode::kPrefix);
  if (hhmmss)
    m_tables.m_timedCancels.try_emplace(order->GetOrderKey(),
                                        TimedCancel{order, false, DateTimeToFileTime(order->GetDateNumber(), *hhmmss)});
  else
    BugOutLog(1, kNewOrderApplierSource, __LINE__, "CBarDoc::AppendToOrders() no timed cancel: %s",
              hhmmss.error().Describe().c_str());
}

// 29. The station's own orders wait for their acknowledgement.
void OrderAppliers::TrackUnacknowledged(DotOrder &order) {
  if (!m_links.m_facts.Trader().empty() &&
      strcasecmp(order.GetOnBehalfOfSubId().c_str(), m_links.m_facts.Trader().c_str()) == 0 &&
      order.GetExtraItemS() == m_links.m_facts.StationId() && !order.IsFromReport())
    m_tables.m_unacknowledged.insert(&order);
  else
    m_tables.m_unacknowledged.erase(&order);
}

DotOrder *OrderAppliers::AppendToOrdersFromAdmin(dov::ZovevAdmin &admin, std::string_view originalText) {
  BugOutLog(3, kNewOrderApplierSource, __LINE__, "CBarDoc::AppendToOrders called");
  // An admin without its order's details cannot make the order.
  if (admin.branch.empty() || admin.symbol.empty() || admin.side.empty())
    return nullptr;
  const bool put = (admin.flags & dov::kAdmPut) != 0;
  const bool call = (admin.flags & dov::kAdmCall) != 0;
  const char instrument = InstrumentLetter(put, call, admin.symbol);
  std::string priceText = admin.text10006;
  if (priceText.empty())
    dov::FormatPriceTypeText(admin.priceType, priceText);
  OrderMatchQuery q;
  q.branch = admin.branch.c_str();
  q.sequence = admin.sequence;
  q.date = admin.date;
  q.symbol = admin.symbol.c_str();
  q.side = admin.side.c_str();
  q.priceText = priceText.c_str();
  q.timeInForce = admin.tif.c_str();
  q.instrumentLetter = instrument;
  q.strike = admin.strike;
  q.route = OrNull(admin.targetLocation);
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  if (!order) {
    OrderMatchQuery r = q;
    r.route = nullptr;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    OrderMatchQuery r = q;
    r.instrumentLetter = 0;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    const std::string text(originalText);
    order =
        m_links.m_orders.AddNewOrder(admin.branch.c_str(), admin.sequence, admin.date, admin.tif.c_str(), text.c_str());
    if (!order)
      return nullptr;
  }
  if (put || call) {
    order->SetOptionExpiryText(ExpiryText(admin.maturityMonth, admin.maturityDay, admin.maturityYear, admin.strike));
    order->SetInstrumentLetter(instrument);
  }
  char timeText[16];
  std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", admin.time / 10000 % 100, admin.time / 100 % 100,
                admin.time % 100);
  order->SetTimeText(timeText);
  order->SetTimeNumber(admin.time);
  order->SetYear(admin.date / 10000);
  order->SetMonth(admin.date / 100 % 100);
  order->SetDay(admin.date % 100);
  order->SetDeliverTo(admin.destination.c_str());
  order->SetBranch(admin.branch.c_str());
  order->SetSide(admin.side.c_str());
  order->SetRoute(admin.targetLocation.c_str());
  order->SetTimeInForce(admin.tif.c_str());
  order->SetSymbol(admin.symbol.c_str());
  order->SetSequence(admin.sequence);
  order->SetQuantity(std::abs(admin.quantity));
  order->SetPriceText(priceText.c_str());
  order->SetNotHeld((admin.flags & dov::kAdmNh) != 0);
  m_links.m_orders.Host().FillOptionExpiryDay(order->GetOrderData(), nullptr, &admin, nullptr);
  return order;
}

// A confirmed parent order that names a pre-assigned strategy ("Q" item:
// refnum and branch joined by '-') has it started, once, while the order is
// fresh; every refusal is logged, and those about the strategy data also go
// to the router as a notice.
void OrderAppliers::StartPreassignedStrategy(DotOrder &order, const std::string &item,
                                             const dov::RouterMessageHeader *header) {
  const std::string key = order.GetOrderKey();
  std::string text;
  bool notice = false;
  if (!IsRecentMessage(header, 2)) {
    text = fmt::sprintf("Order sent more than 2 minutes ago, strategy not applied '%s'", key);
  } else if ((m_links.m_groupHooks.strategies && m_links.m_groupHooks.strategies->HasStrategy(order)) || item.empty()) {
    text = fmt::sprintf(
        "Strategy %s exists or strategy data '%s' invalid, strategy not applied '%s'",
        m_links.m_groupHooks.strategies && m_links.m_groupHooks.strategies->HasStrategy(order) ? "running" : "none",
        item, key);
  } else {
    const size_t dash = item.find('-');
    const std::string refnum = item.substr(0, std::min<size_t>(dash, 7));
    const std::string branch = dash == std::string::npos ? std::string() : item.substr(dash + 1, 15);
    const std::string trader = order.GetOnBehalfOfSubId();
    notice = true;
    if (refnum.empty() || branch.empty() || !m_links.m_hooks.accounts.IsMyBranch(branch) ||
        trader != m_links.m_facts.Trader() || order.GetExtraItemS() != m_links.m_facts.StationId()) {
      text =
          fmt::sprintf("Branch '%s', refnum '%s', trader '%s', strategy not applied '%s'", branch, refnum, trader, key);
    } else if (!m_links.m_groupHooks.strategies) {
      // Without a strategy manager the template stays filed.
      text = fmt::sprintf("Strategy template '%s' or strategy manager '%s' are NULL, strategy not applied '%s'", refnum,
                          "(none)", key);
    } else {
      // A template number that is no number or does not fit finds no template.
      const dov::NumberOr<int32_t> number = dov::ReadInt32(refnum, "strategy template", dov::ReadMode::kPrefix);
      std::shared_ptr<const PreassignedStrategy> strategy =
          m_links.m_groupHooks.takePreassigned && number ? m_links.m_groupHooks.takePreassigned(*number) : nullptr;
      if (!strategy) {
        text = fmt::sprintf("Pre-assigned strategy template not found '%s', strategy not applied '%s'", refnum, key);
      } else {
        const std::string code = order.GetClearingCode();
        const bool list = order.GetMasterOrder() && !code.empty() && static_cast<unsigned char>(code[0]) >= 'N';
        m_links.m_groupHooks.strategies->StartPreassignedStrategy(order, *strategy, list ? 3 : 2);
        return;
      }
    }
  }
  BugOutLog(2, kNewOrderApplierSource, __LINE__, "CBarDoc::AppendToOrders %s", text.c_str());
  if (!notice)
    return;
  NoticeArgs args;
  args.text = text;
  args.errorLevel = 1;
  args.branch = order.GetBranch();
  args.station = order.GetExtraItemS();
  args.customer = order.GetAccount();
  args.symbol = order.GetSymbol();
  args.price = order.GetPriceText();
  args.quantity = order.GetQuantity();
  const ApplierIdentity identity = m_links.m_facts.Identity();
  if (!m_links.m_hooks.outlets.SendNotice(
          {.trader = identity.trader, .stationId = identity.stationId, .branch = identity.branch, .notice = args}))
    BugOutLog(1, kNewOrderApplierSource, __LINE__, "CBarDoc::AppendToOrders notice not sent: %s", text.c_str());
}

} // namespace qel
