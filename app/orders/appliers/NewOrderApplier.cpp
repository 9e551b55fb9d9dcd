// New orders, order copies and acknowledgements from the router, and the
// order an admin names before the station knows it.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <fmt/printf.h>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderHost.h"
#include "app/orders/appliers/OrderAppliers.h"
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

const char *const kSource = "app\\document\\NewOrderApplier";

std::string Item(const dov::ZovevOrder &record, const char *key) {
  return std::string(dov::customer_extra::FindValue(record.customerExtra, key, dov::customer_extra::kRecordRead));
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

std::string TrimZeros(std::string text) {
  if (text.find('.') == std::string::npos)
    return text;
  while (!text.empty() && text.back() == '0')
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  return text;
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
  return std::string(text) + " " + TrimZeros(dov::FormatPriceText(strike));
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

DotOrder *OrderAppliers::AppendToOrders(dov::ZovevOrder &record, std::string_view orderText, TraceHandle &trace,
                                        char kind, const dov::RouterMessageHeader *header, std::string_view messageText,
                                        dov::CZovevFIX *message) {
  const bool cancel = (record.flags & dov::kOrdCxl) != 0;
  const bool replace = (record.changeFlags & dov::kChgCxl) != 0;
  const bool status = (record.flags & dov::kOrdAdmin) != 0;
  const bool put = (record.flags & dov::kOrdPut) != 0;
  const bool call = (record.flags & dov::kOrdCall) != 0;

  // 1. Orders of ignored branches, accounts or symbols.
  const std::string &testedBranch = cancel ? record.replacedBranch : record.branch;
  if (IsIgnoredOrder(testedBranch, record.onBehalfOfCompId, record.symbol, false)) {
    if (kind == 'K')
      m_ignored.try_emplace(dov::FormatOrderKey(record.date, record.branch.c_str(), record.sequence),
                            record.onBehalfOfCompId + "|" + record.onBehalfOfSubId + "|" + record.destination);
    Discard(trace);
    return nullptr;
  }
  // 2.
  const plat::FileTime messageTime = header ? dov::SystemTimeRecordToFileTime(header) : 0;
  char instrument = InstrumentLetter(put, call, record.symbol);
  if (!Item(record, "AI").empty())
    instrument = 'B';
  std::string priceText = record.priceText;
  if (priceText.empty())
    dov::FormatPriceTypeText(record.priceType, priceText);

  OrderMatchQuery original;
  original.branch = record.replacedBranch.c_str();
  original.sequence = record.replacedSequence;
  original.date = record.replacedDate;
  original.symbol = record.symbol.c_str();
  original.side = record.side.c_str();
  original.timeInForce = record.tif.c_str();
  original.instrumentLetter = instrument;
  original.strike = record.strike;

  // 3. A status copy only joins the original's history.
  if (status) {
    OrderMatchQuery q = original;
    q.quantity = record.quantity;
    q.priceText = priceText.c_str();
    DotOrder *found = m_orders.FindMatchingOrder(q);
    if (found)
      Attach(found, trace);
    else
      Discard(trace);
    return nullptr;
  }

  // 4. The order a cancel or replace names.
  DotOrder *orig = (cancel || replace) ? m_orders.FindMatchingOrder(original) : nullptr;
  const std::string zItem = Item(record, "Z");
  if (orig && kind == 'O') {
    if (replace && orig->GetMasterOrder()) {
      Attach(orig, trace);
      return nullptr;
    }
    int32_t add = record.quantity;
    const int32_t leaves = static_cast<int32_t>(orig->GetLeavesQuantity());
    if ((record.flags & dov::kOrdBal) != 0 && add > leaves)
      add = leaves;
    orig->SetPendingCancelQuantity(std::min(orig->GetQuantity(), orig->GetPendingCancelQuantity() + add));
    m_hooks->AddOrderToBlotter(*orig);
    // Another trader's cancel or change of an order of a ping route or a
    // cross: the station stops working the group.
    const std::string group = orig->GetExtraItemG();
    if (!group.empty() && m_groupHooks.pingRoutes && m_groupHooks.pingRoutes->HaltPingRouteOrder(group))
      Box("A cancel was received on an outstanding ping route order from another trader.  The ping route order is "
          "halted.",
          "PING ROUTE ERROR");
    if (!group.empty() && m_groupHooks.crosses &&
        m_groupHooks.crosses->HaltCross(MakeCrossKey(orig->GetEffectiveItemS(), group)))
      Box("A cancel was received on an outstanding cross order from another trader.  The cross order is halted.",
          "CROSS ERROR");
  } else if (orig && kind == 'K') {
    const bool parent = orig->GetMasterOrder() != nullptr;
    if (parent && m_settings.beepOnCancelOrChange && orig->GetBranch() != "BQZ" && orig->GetBranch() != "QWD")
      PlaySound("MasterOrder");
    const bool parentRequest = parent && (zItem.find('P') != std::string::npos || m_settings.autoCancelOrChange);
    if (cancel) {
      m_hooks->NotifyOrderUpdate(*orig);
      if (parentRequest)
        ProcessMasterOrderChangeOrCancelRequest(header, orderText, record, orig);
    }
    if (replace && parent) {
      orig->SetPriceText(priceText.c_str());
      if (zItem.find('P') != std::string::npos)
        orig->SetFirstPriceText(priceText.c_str());
      m_hooks->AddOrderToBlotter(*orig);
      Attach(orig, trace);
      m_hooks->NotifyOrderUpdate(*orig);
      if (parentRequest)
        ProcessMasterOrderChangeOrCancelRequest(header, orderText, record, orig);
      return nullptr;
    }
  }
  // 5. Cancels end here.
  if (cancel) {
    if (orig) {
      Attach(orig, trace);
      if (message && !message->GetClOrdID().empty())
        orig->SetNoteText(message->GetClOrdID());
    } else {
      Discard(trace);
    }
    return nullptr;
  }

  // 6. The order itself.
  OrderMatchQuery own;
  own.branch = record.branch.c_str();
  own.sequence = record.sequence;
  own.date = record.date;
  own.symbol = record.symbol.c_str();
  own.side = record.side.c_str();
  own.quantity = record.quantity;
  own.priceText = priceText.c_str();
  own.instrumentLetter = instrument;
  own.strike = record.strike;
  DotOrder *order = m_orders.FindMatchingOrder(own);
  if (record.quantity < 100 && !put && !call && kind == 'K') {
    OrderMatchQuery q = own;
    q.priceText = nullptr;
    order = m_orders.FindMatchingOrder(q);
  }
  // 7.
  if (!order) {
    if (!messageText.empty() && replace && !put && !call && kind == 'K') {
      OrderMatchQuery q = own;
      q.quantity = 0;
      order = m_orders.FindMatchingOrder(q);
      if (!order) {
        q.priceText = nullptr;
        order = m_orders.FindMatchingOrder(q);
      }
    }
    if (!order) {
      const std::string text(messageText.empty() ? orderText : messageText);
      order = m_orders.AddOrderFromZovevOrder(record, text.c_str());
      if (!order) {
        BugOutLog(1, kSource, __LINE__, "CBarDoc::AppendToOrders() could not add order %s-%d", record.branch.c_str(),
                  record.sequence);
        return nullptr;
      }
      if (cancel || replace) {
        OrderMatchQuery q = original;
        q.instrumentLetter = order->GetInstrumentLetter();
        DotOrder *before = m_orders.FindMatchingOrder(q);
        if (before && before != order) {
          order->SetReplacedOrder(before);
          before->SetReplacingOrder(order);
        }
      }
    }
  }
  OrderData &data = *order->GetOrderData();
  // 8, 9.
  m_orders.Host().FillOptionExpiryDay(&data, &record, nullptr, nullptr);
  if (order->GetAuxStamp() == 0)
    order->SetAuxStamp(messageTime);
  // 10.
  if (kind == 'K') {
    const std::string locate = Item(record, "A");
    if (!order->IsFromReport() && order->GetSide().find("SSHRT") != std::string::npos && order->IsStock() &&
        !locate.empty() && locate != "SELFLOC" && !order->GetMasterOrder()) {
      auto it = m_easyToBorrow.find(order->GetSymbol());
      if (it != m_easyToBorrow.end())
        it->second.orders.insert(order);
    }
    order->SetFromReport(true);
    order->SetEntryFileTime(messageTime);
    m_hooks->OnConditionalOrderUpdate(*order);
  }
  // 11. What only the dialect message carries.
  if (message) {
    auto text = [&](int tag) { return std::string(message->GetFieldText(tag)); };
    if (!text(dov::tag::kOrdType).empty())
      order->SetOrdTypeText(text(dov::tag::kOrdType));
    const std::string execInst = text(dov::tag::kExecInst);
    if (!execInst.empty()) {
      order->SetExecInstText(execInst);
      order->SetNotHeld(execInst.find('1') != std::string::npos);
    }
    // A peg, discretion or floor that does not read keeps the order's own,
    // not a 0 the router never sent.
    auto whole = [&](int tag, int32_t min, auto set) {
      if (text(tag).empty())
        return;
      const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(
          text(tag), "tag " + std::to_string(tag), min, std::numeric_limits<int32_t>::max(), dov::ReadMode::kPrefix);
      if (read)
        set(*read);
      else
        BugOutLog(1, kSource, __LINE__, "CBarDoc::AppendToOrders() %s", read.error().Describe().c_str());
    };
    whole(dov::tag::kPegDifference, std::numeric_limits<int32_t>::min(),
          [&](int32_t v) { order->SetPegDifference(v); });
    whole(dov::tag::kDiscretionOffset, std::numeric_limits<int32_t>::min(),
          [&](int32_t v) { order->SetDiscretionOffset(v); });
    whole(dov::tag::kMaxFloor, 0, [&](int32_t v) { order->SetMaxFloor(v); });
    if (!text(dov::tag::kListID).empty())
      order->SetListId(text(dov::tag::kListID));
    if (!text(dov::tag::kCmta).empty())
      order->SetTag10029(text(dov::tag::kCmta));
    if (!text(dov::tag::kTag5358Text).empty())
      order->SetTag5358(text(dov::tag::kTag5358Text));
    const std::string capacity = text(dov::tag::kOrderCapacity);
    if (!capacity.empty()) {
      order->SetCapacityText(CapacityName(capacity));
    } else {
      const std::string customerOrFirm = text(dov::tag::kCustomerOrFirm);
      if (customerOrFirm == "1")
        order->SetCapacityText("Firm");
      else if (customerOrFirm == "0")
        order->SetCapacityText("Customer");
    }
    order->SetSettlementText(order->GetSettlementTypeName());
    if (!text(dov::tag::kRisklessPrice).empty())
      order->SetMarkup(message->GetFieldDouble(dov::tag::kRisklessPrice));
    if (kind == 'O' && !text(dov::tag::kText).empty())
      order->SetFreeText(text(dov::tag::kText));
  }
  // 12, 13.
  if (replace)
    order->SetFlagE(true);
  Attach(order, trace);
  // 14.
  if (header) {
    const int32_t hhmmss = header->hour * 10000 + header->minute * 100 + header->second;
    order->SetTimeNumber(hhmmss);
    char timeText[16];
    std::snprintf(timeText, sizeof timeText, "%02d:%02d:%02d", header->hour % 100, header->minute % 100,
                  header->second % 100);
    order->SetTimeText(timeText);
  }
  // 15. The record's fields.
  order->SetQuantity(record.quantity);
  order->SetRoutingId(record.routing.c_str());
  order->SetDeliverTo(record.destination.c_str());
  order->SetSide(record.side.c_str());
  std::string shownPrice = priceText;
  if (shownPrice.empty() && record.priceType.limit <= 0 && (record.priceType.flags & dov::kPriceMkt) == 0 &&
      !Item(record, "P").empty())
    shownPrice = "PEG";
  order->SetPriceText(shownPrice.c_str());
  order->SetTimeInForce(record.tif.c_str());
  order->SetOnBehalfOfSubId(record.onBehalfOfSubId.c_str());
  order->SetAccount(record.onBehalfOfCompId.c_str());
  order->SetRoute(record.targetLocation.c_str());
  if (!record.marketMakerId.empty())
    order->SetShortCode(record.marketMakerId.c_str());
  order->SetCustomerExtra(record.customerExtra);
  order->SetExtraItemT(Item(record, "T"));
  order->SetExtraItemC(Item(record, "C"));
  order->SetRelatedOrderKey(Item(record, "R"));
  order->SetExtraItemU(Item(record, "U"));
  data.thirdIdentityPart = record.onBehalfOfLocation.substr(0, 3);
  order->SetExtraItemG(Item(record, "G").c_str());
  order->SetExtraItemS(Item(record, "S"));
  // 16. Options.
  if (put || call) {
    if (record.maturityYear > 0)
      order->SetExpiryYear(record.maturityYear);
    if (record.maturityDay > 0)
      order->SetExpiryDay(record.maturityDay);
    order->SetOptionExpiryText(
        ExpiryText(record.maturityMonth, record.maturityDay, record.maturityYear, record.strike));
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
      if (DotOrder *before = m_orders.FindMatchingOrder(original)) {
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
  // 17. The customer record.
  CustomerRecord *customer = FindKtwCustomer(record.onBehalfOfCompId);
  if (!customer) {
    customer = FindOrAddKtwCustomer(record.onBehalfOfCompId);
    if (customer)
      FillCustomer(*customer, record.capacity, record.destination);
  }
  if (customer && order->GetCapacityLetter() == 0)
    order->SetCapacityLetter(customer->capacity);
  // 18, 19.
  order->SetToCover(record.flag3 != 0);
  // 20. A reject that came before its order.
  const std::string pendingKey = PendingRejectKey(record.date, record.branch, record.sequence);
  if (m_rejectedKeys.erase(pendingKey) != 0) {
    order->SetFlagC(true);
    order->SetFromReport(true);
    order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
  }
  // 21.
  if (replace && orig)
    order->SetAltItemS(orig->GetEffectiveItemS());
  // 22.
  m_hooks->NotifyOrderUpdate(*order);
  m_hooks->AddOrderToBlotter(*order);
  if (m_groupHooks.streamingQuotes)
    m_groupHooks.streamingQuotes->OnOrderUpdate(*order);
  if (m_ownOrderCheck && m_hooks->IsMyBranch(order->GetBranch()) && order->GetExtraItemS() == m_facts.StationId())
    m_ownOrderCheck(*order);
  // 24.
  const bool parent = order->GetMasterOrder() != nullptr;
  if (order->IsFromReport() || parent) {
    if (order->GetAveragePrice() != 0)
      m_hooks->RefreshCustomerPL(order->GetAccount());
    m_hooks->UpdatePositionWindows(*order);
    if (m_groupHooks.streamingQuotes)
      m_groupHooks.streamingQuotes->OnOrderUpdate(*order);
  }
  // 25. A confirmed parent order.
  if (parent && order->IsFromReport()) {
    PlaySound("MasterOrder");
    if (m_settings.showMasterOrderPopup && IsRecentMessage(header, 5) && m_hooks->IsKnownAccount(order->GetAccount())) {
      char text[256];
      std::snprintf(text, sizeof text, "%s %d\r\n%s %d %s at %s", order->GetBranch().c_str(), order->GetSequence(),
                    order->GetSide().c_str(), order->GetQuantity(), order->GetDisplaySymbol().c_str(),
                    order->GetPriceText().c_str());
      Box(text, "Master Order Ack");
    }
    // The replay starts no strategy.
    if (!m_facts.IsStartupMode())
      StartPreassignedStrategy(*order, Item(record, "Q"), header);
    if (zItem.find('Z') != std::string::npos)
      m_parentOrders.try_emplace(order->GetOrderKey(), order);
  }
  // 27. The router's copy of an order: the station's clock against the router's.
  const std::string linked = Item(record, "X");
  if (kind == 'O') {
    MeasureTimeSkew(messageTime);
    // This station's principal cross: the desk book acknowledges it while it
    // is fresh.
    if (!linked.empty() && order->GetExtraItemS() == m_facts.StationId() && order->GetBranch() == m_facts.Branch() &&
        m_groupHooks.crosses && m_groupHooks.crosses->HasDeskBook() && !messageText.empty() &&
        order->GetCapacityLetter() == 'P' &&
        dov::GetNewYorkTimeAsFileTime() - GetCurrentTimeSkew() - messageTime < 100'000'000)
      m_groupHooks.crosses->SendPrincipalOrRisklessCrossOrderAck(*order, messageText);
  }
  // 28.
  if (kind == 'K') {
    if (replace) {
      if (m_rejectedReplaceKeys.count(PendingRejectKey(record.date, order->GetBranch(), order->GetSequence())) != 0) {
        order->SetFlagC(true);
        order->SetFromReport(true);
        order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
        m_hooks->AddOrderToBlotter(*order);
      }
      OrderMatchQuery q = original;
      q.instrumentLetter = order->GetInstrumentLetter();
      DotOrder *before = m_orders.FindMatchingOrder(q);
      if (before && before != order) {
        before->SetReplacingOrderAck(order);
        order->SetReplacedOrderAck(before);
        if (order->GetFlagC())
          before->SetPendingCancelQuantity(0);
        m_hooks->AddOrderToBlotter(*before);
      }
    }
    if (order->HasRelatedOrderKey()) {
      const std::string name = dov::EncodeDateLetters(order->GetFullYear(), order->GetMonth(), order->GetDay()) + "-" +
                               order->GetRelatedOrderKey();
      if (DotOrder *related = m_orders.FindOrderByKey(name.c_str()); related && related != order) {
        order->SetRelatedOrder(related);
        related->AddReferringOrder(order);
      }
      if (m_settings.useBookQueue && m_groupHooks.crosses && m_groupHooks.crosses->HasDeskBook())
        m_groupHooks.crosses->AddReferringOrderToBookOrder(name, *order);
    }
    if (!linked.empty()) {
      if (DotOrder *other = m_orders.FindOrderByKey(linked.c_str()); other && other != order) {
        order->SetBookLinkedOrder(other);
        other->SetBookLinkingOrder(order);
      }
    }
    if (parent && zItem.find('D') != std::string::npos && m_groupHooks.strategies)
      m_groupHooks.strategies->OnRecvNewOrder(*order);
    const std::string cancelAt = Item(record, "E");
    if (m_measuredSkew != -1 && order->GetTimeInForce() == "DAY" && m_hooks->IsMyBranch(order->GetBranch()) &&
        order->GetOnBehalfOfSubId() == m_facts.Trader() && !cancelAt.empty()) {
      const dov::NumberOr<int32_t> hhmmss =
          dov::ReadInt32InRange(cancelAt, "cancel-at time (E)", 0, 235959, dov::ReadMode::kPrefix);
      if (hhmmss)
        m_timedCancels.try_emplace(order->GetOrderKey(),
                                   TimedCancel{order, false, DateTimeToFileTime(order->GetDateNumber(), *hhmmss)});
      else
        BugOutLog(1, kSource, __LINE__, "CBarDoc::AppendToOrders() no timed cancel: %s",
                  hhmmss.error().Describe().c_str());
    }
  }
  // 29. The station's own orders wait for their acknowledgement.
  if (!m_facts.Trader().empty() && strcasecmp(order->GetOnBehalfOfSubId().c_str(), m_facts.Trader().c_str()) == 0 &&
      order->GetExtraItemS() == m_facts.StationId() && !order->IsFromReport())
    m_unacknowledged.insert(order);
  else
    m_unacknowledged.erase(order);
  return order;
}

DotOrder *OrderAppliers::AppendToOrdersFromAdmin(dov::ZovevAdmin &admin, std::string_view originalText) {
  BugOutLog(3, kSource, __LINE__, "CBarDoc::AppendToOrders called");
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
  DotOrder *order = m_orders.FindMatchingOrder(q);
  if (!order) {
    OrderMatchQuery r = q;
    r.route = nullptr;
    order = m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    OrderMatchQuery r = q;
    r.instrumentLetter = 0;
    order = m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    const std::string text(originalText);
    order = m_orders.AddNewOrder(admin.branch.c_str(), admin.sequence, admin.date, admin.tif.c_str(), text.c_str());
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
  m_orders.Host().FillOptionExpiryDay(order->GetOrderData(), nullptr, &admin, nullptr);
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
  } else if ((m_groupHooks.strategies && m_groupHooks.strategies->HasStrategy(order)) || item.empty()) {
    text = fmt::sprintf("Strategy %s exists or strategy data '%s' invalid, strategy not applied '%s'",
                        m_groupHooks.strategies && m_groupHooks.strategies->HasStrategy(order) ? "running" : "none",
                        item, key);
  } else {
    const size_t dash = item.find('-');
    const std::string refnum = item.substr(0, std::min<size_t>(dash, 7));
    const std::string branch = dash == std::string::npos ? std::string() : item.substr(dash + 1, 15);
    const std::string trader = order.GetOnBehalfOfSubId();
    notice = true;
    if (refnum.empty() || branch.empty() || !m_hooks->IsMyBranch(branch) || trader != m_facts.Trader() ||
        order.GetExtraItemS() != m_facts.StationId()) {
      text =
          fmt::sprintf("Branch '%s', refnum '%s', trader '%s', strategy not applied '%s'", branch, refnum, trader, key);
    } else if (!m_groupHooks.strategies) {
      // Without a strategy manager the template stays filed.
      text = fmt::sprintf("Strategy template '%s' or strategy manager '%s' are NULL, strategy not applied '%s'", refnum,
                          "(none)", key);
    } else {
      // A template number that is no number or does not fit finds no template.
      const dov::NumberOr<int32_t> number = dov::ReadInt32(refnum, "strategy template", dov::ReadMode::kPrefix);
      std::shared_ptr<const PreassignedStrategy> strategy =
          m_groupHooks.takePreassigned && number ? m_groupHooks.takePreassigned(*number) : nullptr;
      if (!strategy) {
        text = fmt::sprintf("Pre-assigned strategy template not found '%s', strategy not applied '%s'", refnum, key);
      } else {
        const std::string code = order.GetClearingCode();
        const bool list = order.GetMasterOrder() && !code.empty() && static_cast<unsigned char>(code[0]) >= 'N';
        m_groupHooks.strategies->StartPreassignedStrategy(order, *strategy, list ? 3 : 2);
        return;
      }
    }
  }
  BugOutLog(2, kSource, __LINE__, "CBarDoc::AppendToOrders %s", text.c_str());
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
  if (!m_hooks->SendToRouter("NOTICE", 'X', StationAppliers::FormatNotice(m_facts.Identity(), args)))
    BugOutLog(1, kSource, __LINE__, "CBarDoc::AppendToOrders notice not sent: %s", text.c_str());
}

} // namespace qel
