// Execution reports: a fill finds or makes its order, counts once, and moves
// the executed quantity, the average price and the positions.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderFills.h"
#include "app/orders/OrderHost.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kReportApplierSource = "app\\document\\ReportApplier";

// The words of a blank-separated list, without empty ones.
std::vector<std::string> SplitConditionWords(const std::string &text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at)
      words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

} // namespace

// fill is already in the order's list when this runs, so both loops have to step over it or it
// would match itself. The ExecID pass covers the whole list first, so a certain match is found
// before the looser key is tried.
bool OrderAppliers::IsRepeatedFill(DotOrder &order, OrderFill &fill) {
  // A repeat is judged against executions only: outs, stops, nothing-done
  // entries and busts share the list but are no fills. The same ExecID is
  // the same execution whatever its flags; otherwise a possible duplicate
  // never counts twice, whichever copy comes first.
  const FillDuplicateKey key = fill.DuplicateKeyValue();
  for (int32_t i = 0; i < order.GetFillCount(); ++i) {
    OrderFill *earlier = order.GetFill(i);
    if (!earlier || earlier == &fill || earlier->fromAdmin || earlier->duplicate)
      continue;
    if (!fill.execId.empty() && earlier->execId == fill.execId)
      return true;
  }
  for (int32_t i = 0; i < order.GetFillCount(); ++i) {
    OrderFill *earlier = order.GetFill(i);
    if (!earlier || earlier == &fill || earlier->fromAdmin || earlier->DuplicateKeyValue() != key)
      continue;
    if (fill.IsPossibleDuplicate())
      return true;
    // One flagged copy absorbs one unflagged original. If the flagged copy came first and was
    // counted, the original that follows is the repeat, and matched marks the copy as used. A
    // further unflagged fill with the same key then counts as a new execution.
    if (earlier->IsPossibleDuplicate() && !earlier->matched) {
      earlier->matched = true;
      return true;
    }
  }
  // Two unflagged fills with equal keys but different ExecIDs both count; they are taken as
  // separate executions.
  return false;
}

// The order is returned only when the fill was counted. Null covers refusals, but also a repeat
// that was stored on its order and an order with a MasterOrder, so it does not mean that nothing
// changed.
DotOrder *OrderAppliers::AppendToReports(int32_t lineTime, dov::ZovevReport &report, TraceHandle &trace,
                                         const dov::RouterMessageHeader *header, std::string_view messageText,
                                         const std::string &execId) {
  // A fill is never negative: the readers refuse a signed count, and a record
  // built elsewhere is checked before anything is touched.
  if (report.lastShares < 0) {
    BugOutLog(1, kReportApplierSource, __LINE__, "CBarDoc::AppendToReports() refused: negative fill quantity %d",
              report.lastShares);
    return nullptr;
  }
  // 1.
  const plat::FileTime messageTime = header ? dov::SystemTimeRecordToFileTime(header) : 0;
  int32_t date = report.date;
  // A "GT" order may be filled days after it was entered. The search then has to use the order's
  // own date, since the report's date would miss it.
  if (report.tif.find("GT") != std::string::npos) {
    if (DotOrder *gtc = m_links.m_orders.FindGtcOrderForReport(report, 0))
      date = gtc->GetDateNumber();
  }
  // 2.
  const char instrument = InstrumentLetter((report.instrumentFlags & dov::kInstPut) != 0,
                                           (report.instrumentFlags & dov::kInstCall) != 0, report.symbol);
  // q keeps a pointer into this string and is used until the last search, so it must be a named
  // local and not a temporary.
  const std::string sideWord = dov::dialect::GetSideWord(dov::dialect::GetFixSideCode(report.side.c_str()), 1);
  OrderMatchQuery q;
  q.branch = report.branch.c_str();
  q.sequence = report.sequence;
  q.date = date;
  q.symbol = report.symbol.c_str();
  q.side = sideWord.c_str();
  q.quantity = report.lastShares;
  q.priceText = report.text10006.c_str();
  q.timeInForce = report.tif.c_str();
  q.instrumentLetter = instrument;
  q.strike = report.strike;
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  // A partial fill rarely equals the order's quantity, so the quantity is dropped next and stays
  // out of all later searches. The price text and the time in force are then left out one at a
  // time, and the last try keeps only branch, sequence, date, symbol and side, with the symbol
  // optional for currencies.
  if (!order) {
    q.quantity = 0;
    order = m_links.m_orders.FindMatchingOrder(q);
  }
  if (!order) {
    OrderMatchQuery r = q;
    r.priceText = nullptr;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    OrderMatchQuery r = q;
    r.timeInForce = nullptr;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    OrderMatchQuery r;
    r.branch = q.branch;
    r.sequence = q.sequence;
    r.date = q.date;
    r.symbol = q.symbol;
    r.side = q.side;
    order = m_links.m_orders.FindMatchingOrder(r);
    if (!order && IsCurrencySymbol(report.symbol)) {
      r.symbol = nullptr;
      order = m_links.m_orders.FindMatchingOrder(r);
    }
  }
  // An executed quantity is 32 bits wide: a fill that would carry it past
  // that is refused, never wrapped into a negative execution.
  if (order && int64_t{order->GetExecutedQuantity()} + report.lastShares > INT32_MAX) {
    BugOutLog(1, kReportApplierSource, __LINE__,
              "CBarDoc::AppendToReports() refused: %d more on %d executed passes 32 bits", report.lastShares,
              order->GetExecutedQuantity());
    return nullptr;
  }
  // 3.
  const bool possDupe = (report.flags & dov::kRptPossDupe) != 0;
  if (!order) {
    if (possDupe) {
      // Nothing is made for a possible duplicate of an order the station does
      // not know; it is listed so the fill is never lost unseen.
      BugOutLog(1, kReportApplierSource, __LINE__,
                "CBarDoc::AppendToReports() possible duplicate of an unknown order: %.*s",
                static_cast<int>(messageText.size()), messageText.data());
      AddNotice("POSS DUPE of an unknown order: " + std::string(messageText));
      if (m_settings.showDupPopUp && IsRecentMessage(header, 5))
        Box("Possible duplicate of an unknown order:\n" + std::string(messageText), "POS DUPE");
      return nullptr;
    }
    order = AppendToOrdersFromReport(report, messageText);
    if (!order) {
      BugOutLog(4, kReportApplierSource, __LINE__, "CBarDoc::AppendToReports() could not create a renegade order");
      return nullptr;
    }
    order->SetAuxStamp(messageTime);
  }
  // 4.
  if (IsIgnoredOrder(report.branch, order->GetAccount(), report.symbol, true)) {
    Discard(trace);
    return nullptr;
  }
  // 5, 6.
  order->SetFromReport(true);
  // A parent order is marked as reported but takes no fill here, so its average price and
  // positions stay untouched.
  if (order->GetMasterOrder())
    return nullptr;
  // 7.
  if (report.flags & dov::kRptDone)
    order->SetPendingCancelQuantity(0);
  // 8.
  auto made = OrderFill::FromReportRecord(report, execId);
  // An order without a side gives 0, because indexing into the empty text would not yield a side
  // letter.
  made->sideLetter = order->GetSide().empty() ? 0 : order->GetSide()[0];
  // The reference is taken before the move, since made is empty afterwards. The order then owns
  // the fill, and the duplicate marks below are written through this reference.
  OrderFill &fill = *made;
  order->AddFill(std::move(made));
  Attach(order, trace);
  // 9.
  if (!FindKtwCustomer(order->GetAccount())) {
    if (CustomerRecord *customer = FindOrAddKtwCustomer(order->GetAccount()))
      FillCustomer(*customer, order->GetCapacityLetter(), order->GetDeliverTo());
  }
  // 11.
  if (possDupe && m_settings.showDupPopUp && IsRecentMessage(header, 5) &&
      m_links.m_hooks.accounts.IsKnownAccount(order->GetAccount()))
    Box("Possible duplicate report:\n" + std::string(messageText), "POS DUPE");
  // 12. A fill counts once.
  if (IsRepeatedFill(*order, fill)) {
    fill.duplicate = true;
    fill.matched = true;
    return nullptr;
  }
  // 13. Average price, in double, never dividing by zero.
  const int32_t executed = order->GetExecutedQuantity();
  // The old average is weighted with the shares executed before this fill: 300 at 10.00 and 100
  // more at 10.40 give (3000 + 1040) / 400 = 10.10. A total of 0 arises when a fill of no shares
  // meets an order with nothing executed.
  const int64_t total = int64_t{executed} + report.lastShares;
  if (total == 0)
    order->SetAveragePrice(0);
  else
    order->SetAveragePrice((order->GetAveragePrice() * executed + double(report.lastShares) * report.lastPrice) /
                           static_cast<double>(total));
  // 14, 15.
  m_links.m_hooks.followers.ApplyExecutionToPositions(*order, report.lastShares, report.lastPrice);
  order->SetExecutedQuantity(static_cast<int32_t>(total));
  // 16, 17, 18.
  if (order->GetLeavesQuantity() < 1)
    ForgetClosedOrder(*order);
  if (!order->GetAccount().empty())
    m_links.m_hooks.followers.RefreshCustomerPL(order->GetAccount());
  m_links.m_hooks.followers.NotifyOrderUpdate(*order, nullptr, &report);
  m_links.m_hooks.followers.AddOrderToBlotter(*order);
  if (m_links.m_groupHooks.streamingQuotes)
    m_links.m_groupHooks.streamingQuotes->OnOrderUpdate(*order);
  // 19.
  CompleteTradeReport(*order, report);
  // 20, 21.
  m_links.m_hooks.followers.UpdatePositionWindows(*order);
  // Boxes are shown only for recent messages and known accounts, so reading in old messages
  // doesn't bring up a box for each finished order.
  if (order->GetWorkingOpenQuantity() < 1 && IsRecentMessage(header, 5) &&
      m_links.m_hooks.accounts.IsKnownAccount(order->GetAccount())) {
    auto executedBox = [this](DotOrder &done, const std::string &side, const char *title) {
      char text[256];
      std::snprintf(text, sizeof text, "%s %d\r\n%s %d %s at $%s", done.GetBranch().c_str(), done.GetSequence(),
                    side.c_str(), done.GetWorkingExecutedQuantity(), done.GetDisplaySymbol().c_str(),
                    dov::FormatPrice4(done.GetWorkingAveragePrice(), false).c_str());
      Box(text, title);
    };
    if (m_settings.showExecutedPopup)
      executedBox(*order, report.side, "Executed");
    // The last child done leaves its parent nothing to work.
    SlaveOrder *child = m_settings.showMasterExecutedPopup ? order->GetSlaveOrder() : nullptr;
    MasterOrder *parent = child ? child->GetMaster() : nullptr;
    DotOrder *parentOrder = parent ? parent->GetOrder() : nullptr;
    if (parentOrder) {
      // Read as this fill left them, whoever has heard of it yet.
      child->ClearCachedQuantities();
      parent->InvalidateCachedQuantities();
    }
    if (parentOrder && parent->GetLeavesQuantity() < 1)
      executedBox(*parentOrder, parentOrder->GetSide(), "Master Order Fully Executed");
  }
  // 22.
  m_links.m_hooks.followers.AddReport(report, order, lineTime, messageText);
  return order;
}

// A trade report waits under the name held in the order's "X" item and is sent with the first
// counted fill that finds it. Time and date are filled in only where absent, while price and
// quantity are always taken from this fill and not from the order's average or total.
void OrderAppliers::CompleteTradeReport(DotOrder &order, const dov::ZovevReport &report) {
  const std::string name = dov::dialect::FindTokenValue("X", order.GetCustomerExtra().c_str());
  if (name.empty())
    return;
  auto it = m_tables.m_waitingTradeReports.find(name);
  if (it == m_tables.m_waitingTradeReports.end())
    return;
  // The text is moved out before the entry is erased, since erasing destroys it. The entry goes
  // before parsing and sending, so each waiting report gets one attempt, and a failure is not
  // tried again by the next fill.
  const std::string stored = std::move(it->second);
  m_tables.m_waitingTradeReports.erase(it);
  auto element = dov::XmlElement::Parse(stored);
  if (!element) {
    BugOutLog(1, kReportApplierSource, __LINE__,
              "CBarDoc::AppendToReports() waiting trade report of '%s' does not read", name.c_str());
    return;
  }
  // Time is packed as digits: 93005 splits into 9, 30 and 05. The remainders by 100 in the formats
  // below keep each part to two digits.
  const int h = report.time / 10000, m = report.time / 100 % 100, s = report.time % 100;
  char text[64];
  const std::string *trdTm = element->GetAttribute("TrdTm");
  if (!trdTm || trdTm->empty()) {
    std::snprintf(text, sizeof text, "%02i%02i%02i", h % 100, m % 100, s % 100);
    element->SetAttribute("TrdTm", text);
  }
  const std::string *dtTm = element->GetAttribute("DtTm");
  if (!dtTm || dtTm->empty()) {
    std::snprintf(text, sizeof text, "%02i/%02i/%04i %02i:%02i:%02i", order.GetMonth() % 100, order.GetDay() % 100,
                  order.GetFullYear() % 10000, h % 100, m % 100, s % 100);
    element->SetAttribute("DtTm", text);
  }
  element->SetAttribute("ExPrc", dov::FormatPriceText(report.lastPrice).substr(0, 32));
  element->SetAttribute("ExQuan", std::to_string(report.lastShares));
  // The bounds are 9:30:00 included and 16:00:00 excluded, so a fill at exactly 160000 gets the
  // extra condition. "5" is added only if it is not there yet: "T" becomes "T 5", and "T 5" stays.
  if (report.time < 93000 || report.time >= 160000) {
    const std::string *conditions = element->GetAttribute("TrCond");
    std::vector<std::string> words = SplitConditionWords(conditions ? *conditions : std::string());
    if (std::find(words.begin(), words.end(), "5") == words.end())
      words.push_back("5");
    std::string joined;
    for (const std::string &word : words)
      joined += (joined.empty() ? "" : " ") + word;
    element->SetAttribute("TrCond", joined);
  }
  if (!m_links.m_hooks.outlets.SendTradeReport(
          {.queue = m_settings.readActPutOutQueue ? m_settings.readActPutOutQueue() : "ACTPU", .report = *element})) {
    const std::string failure = "Could not send ACT message for '" + name + "'";
    BugOutLog(1, kReportApplierSource, __LINE__, "CBarDoc::AppendToReports() %s", failure.c_str());
    Box(failure, "ACT Print error");
  }
}

// Searches once more, without a quantity and under the report's own date, before a new order is
// made, so the order returned may be one that already existed.
DotOrder *OrderAppliers::AppendToOrdersFromReport(dov::ZovevReport &report, std::string_view messageText) {
  const char instrument = InstrumentLetter((report.instrumentFlags & dov::kInstPut) != 0,
                                           (report.instrumentFlags & dov::kInstCall) != 0, report.symbol);
  const std::string sideWord = dov::dialect::GetSideWord(dov::dialect::GetFixSideCode(report.side.c_str()), 1);
  OrderMatchQuery q;
  q.branch = report.branch.c_str();
  q.sequence = report.sequence;
  q.date = report.date;
  q.symbol = report.symbol.c_str();
  q.side = sideWord.c_str();
  q.priceText = report.text10006.c_str();
  q.timeInForce = report.tif.c_str();
  q.instrumentLetter = instrument;
  q.strike = report.strike;
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  if (!order) {
    // The view need not end in a NUL, so it is copied into a string before it is passed as a C
    // string.
    const std::string text(messageText);
    order = m_links.m_orders.AddOrderFromReport(report, text.c_str());
    if (!order)
      return nullptr;
  }
  order->SetFromReport(true);
  auto it = m_tables.m_ignored.find(order->GetOrderKey());
  if (it != m_tables.m_ignored.end()) {
    // The stored text holds up to three parts split by bars: account, sub id and deliver-to.
    // "ACC|SUB|NY" sets all three. For "ACC|SUB" second is npos, and the oversized length is cut
    // by substr to what remains, giving "SUB"; "ACC" alone sets just the account.
    const std::string &stored = it->second;
    const size_t first = stored.find('|');
    const size_t second = first == std::string::npos ? std::string::npos : stored.find('|', first + 1);
    order->SetAccount(stored.substr(0, first).c_str());
    if (first != std::string::npos)
      order->SetOnBehalfOfSubId(stored.substr(first + 1, second - first - 1).c_str());
    if (second != std::string::npos)
      order->SetDeliverTo(stored.substr(second + 1).c_str());
  }
  m_links.m_orders.Host().FillOptionExpiryDay(order->GetOrderData(), nullptr, nullptr, &report);
  return order;
}

} // namespace qel
