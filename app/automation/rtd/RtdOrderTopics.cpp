/*
 * Turns orders, single fills of orders and pairs into cell values, each property with a sequence
 * number that tells whether it changed. A topic is bound to its object by a setter or finds it by
 * name, and reads the live object at each request instead of keeping copies of the figures. Order
 * topics are filed with the manager, which calls them when their order changes; pair topics
 * compare figures on a timer. Both remember the last figures seen and raise the number of the
 * group that changed. Objects belong to the document, so without a manager no order or pair is
 * read.
 */
#include "app/automation/rtd/RtdOrderTopics.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cctype>

#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdDocument.h"
#include "app/automation/rtd/RtdKindHelpers.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel::rtd {

namespace {

constexpr const char *kOrderSource = "ExcelRtd";

// An order's report name keeps at most this much of the order name.
constexpr size_t kReportOrderNameWidth = 27;
// A pair topic's key is looked up cut to this width.
constexpr size_t kArbKeyWidth = 31;

// The entry at place n has property index -2 - n, so Symbol is -2 and Side -3. The order must
// match the index constants; a new word in the middle would shift all the indexes after it. Of two
// equal words a text lookup finds the first, while both indexes give the name back.
const char *const kOrderNames[] = {"Symbol",  "Side",    "Quantity", "Price",     "Account", "ExQuan", "ExPrice",
                                   "CxlQuan", "LvsQuan", "Route",    "OrderName", "Account", "CXTag",  "?"};
constexpr int kOrderLast = RTD_OrderTopic::kHelp;

const char *const kReportNames[] = {"ReportTime", "Symbol", "Side", "ExQuan", "ExPrice", "Account", "OrderName", "?"};
// The "?" is the eighth name, at place 7: -2 - 7 = -9. Adding a name before it moves this value
// too.
constexpr int kReportHelp = -9;

// The switches over pair properties use these indexes as bare numbers, from -2 for Description to
// -22 for AvgPrice2ForTheDay, so a change of order here has to be carried into GetPropData and
// GetPropSeqNum.
const char *const kArbNames[] = {"Description",
                                 "Symbol1",
                                 "Action1",
                                 "ExQuan1",
                                 "AvgPrice1",
                                 "WorkingQuantity1",
                                 "Symbol2",
                                 "Action2",
                                 "ExQuan2",
                                 "AvgPrice2",
                                 "WorkingQuantity2",
                                 "RequiredSpread",
                                 "ActualSpread",
                                 "ExecutedSpread",
                                 "PreLoadShares",
                                 "ArbStatus",
                                 "Details",
                                 "ExQuan1ForTheDay",
                                 "ExQuan2ForTheDay",
                                 "AvgPrice1ForTheDay",
                                 "AvgPrice2ForTheDay",
                                 "?"};

constexpr const char *kArbHelp =
    "valid values are: 'ArbID', 'Description', 'Symbol1', 'Action1', 'ExQuan1', 'AvgPrice1', 'WorkingQuantity1', "
    "'Symbol2', 'Action2', 'ExQuan2', 'AvgPrice2', 'WorkingQuantity2', 'RequiredSpread', 'ActualSpread', "
    "'ExecutedSpread', 'PreLoadShares', or 'ArbStatus'";

// Null without a manager, and also while the document has no order collection yet, so callers must
// check.
DotOrderCollection *Orders(RTD_Topic &topic) {
  ExcelRtdManager *manager = topic.GetRtdManager();
  return manager ? manager->Document().GetOrders() : nullptr;
}

} // namespace

// --- RTD_OrderTopic

RTD_OrderTopic::RTD_OrderTopic(const std::string &name, RTD_Topic *parent, int index) : RTD_Topic(name, parent, index) {
  // This number is a floor under the numbers of the single properties, because GetPropSeqNum
  // returns the larger of the two. A new topic's properties therefore all count as new.
  m_SeqNum = TakeSeqNum(0);
}

// The manager holds a plain pointer to an attached topic, so the topic has to be taken off its
// books before it is freed.
RTD_OrderTopic::~RTD_OrderTopic() { Detach(); }

void RTD_OrderTopic::Attach() {
  if (ExcelRtdManager *manager = GetRtdManager())
    manager->AddOrderTopic(this, m_pOrder);
  m_Attached = true;
}

void RTD_OrderTopic::Detach() {
  if (!m_Attached)
    return;
  // The manager files the topic under its name, which is still the order's.
  if (ExcelRtdManager *manager = GetRtdManager())
    manager->RemoveOrderTopic(this);
  m_Attached = false;
}

// Binds the topic to another order and marks its properties as changed. The old order is detached
// first, while m_Name is still the one the manager filed it under. With null the name stays, so a
// later read looks the order up by it again.
void RTD_OrderTopic::SetOrder(DotOrder *order) {
  if (order == m_pOrder)
    return;
  Detach();
  m_pOrder = order;
  if (!order)
    return;
  m_Name = order->GetOrderKey();
  int seq = TakeSeqNum(m_GeneralSeqNum);
  m_GeneralSeqNum = m_CancelSeqNum = m_RouteSeqNum = m_ExecSeqNum = seq;
  // An order with nothing left open is not filed for change calls; its values can still be read.
  if (order->GetWorkingOpenQuantity() >= 1 && GetRtdManager())
    Attach();
}

void RTD_OrderTopic::Clear() {
  if (m_pOrder) {
    // Has to come before the base class clears the topic, since the manager finds it by its name.
    Detach();
    m_pOrder = nullptr;
  }
  RTD_Topic::Clear();
}

std::string RTD_OrderTopic::GetPropName(int index) {
  if (index == kName)
    return GetDisplayName();
  return PropTableName(kOrderNames, index);
}

int RTD_OrderTopic::GetPropIndex(const std::string &text) {
  // The order's own name is accepted as a property word as well, and "OrderName" is caught here
  // before the table is searched, so both lead to kName.
  if (SameText(text, GetDisplayName()) || SameText(text, "OrderName"))
    return kName;
  return PropTableIndex(kOrderNames, text);
}

void RTD_OrderTopic::GetPropData(int index, RtdValue &value) {
  if (index == kHelp) {
    // The heading has 14 characters, so with the list cut to 236 the text is at most 250 and stays
    // under the limit of 255.
    value = RtdValue::Text(LimitedHelp("chose one of: ", GetPropNameList(), 236, 255));
    return;
  }
  // Without the document its orders are gone: nothing is read.
  if (!GetRtdManager()) {
    value = RtdValue::Text("");
    return;
  }
  if (!m_pOrder && !m_Name.empty()) {
    // A name the collection did not know when the topic was made may be
    // known now: watched whatever is left of it.
    if (DotOrderCollection *orders = Orders(*this)) {
      if (DotOrder *order = orders->FindOrderByKey(m_Name.c_str())) {
        m_pOrder = order;
        Attach();
      }
    }
  }
  value = RtdValue::Text("");
  // Property indexes are negative; 0 means no match, so from there up the cell stays empty.
  if (!m_pOrder || index >= 0)
    return;
  DotOrder &order = *m_pOrder;
  switch (index) {
  case kName:
  case kOrderName:
    value = RtdValue::Text(order.GetOrderKey());
    break;
  case kSymbol:
    value = RtdValue::Text(order.GetSymbol());
    break;
  case kSide:
    value = RtdValue::Text(order.GetSide());
    break;
  case kQuantity:
    value = RtdValue::Integer(order.GetQuantity());
    break;
  case kPrice:
    value = RtdValue::Text(order.GetPriceText());
    break;
  case kAccount:
  case kAccount2:
    value = RtdValue::Text(order.GetAccount());
    break;
  case kExQuan:
    value = PositiveWhole(order.GetWorkingExecutedQuantity());
    break;
  case kExPrice: {
    int32_t executed = order.GetWorkingExecutedQuantity();
    // The average is the executed value over the executed quantity, for example 3030 / 300 = 10.1.
    // With nothing executed the cell stays empty and the division is skipped.
    if (executed > 0)
      value = RtdValue::Double(order.GetWorkingExecutedValue() / executed);
    break;
  }
  case kCxlQuan:
    value = PositiveWhole(order.GetWorkingCancelledQuantity());
    break;
  case kLvsQuan:
    value = PositiveWhole(order.GetWorkingOpenQuantity());
    break;
  case kRoute:
    value = RtdValue::Text(order.GetRoute());
    break;
  case kCXTag:
    value = RtdValue::Text(FindTokenValue("CX", order.GetCustomerExtra().c_str()));
    break;
  default:
    break;
  }
}

int RTD_OrderTopic::GetPropSeqNum(int index) {
  int seq;
  // Indexes run downwards, so this range goes from kName to the first account column, the
  // properties that change just when another order is bound.
  if (index <= kName && index >= kAccount)
    seq = m_GeneralSeqNum;
  else if (index == kCxlQuan)
    seq = m_CancelSeqNum;
  else if (index == kRoute)
    seq = m_RouteSeqNum;
  else
    seq = m_ExecSeqNum;
  return std::max(seq, m_SeqNum);
}

void RTD_OrderTopic::OnOrderChange() {
  if (!m_pOrder)
    return;
  DotOrder &order = *m_pOrder;
  int cancelled = order.GetCancelledQuantity();
  int executed = order.GetExecutedQuantity();
  std::string route = order.GetRoute();
  // Changes found in one call share one number: if the route and the executed quantity both moved,
  // both groups get the same new number, and a call that finds nothing takes none.
  PassNumber pass(*this);
  if (cancelled != m_LastCancelled) {
    m_CancelSeqNum = pass.Take(m_CancelSeqNum);
    m_LastCancelled = cancelled;
  }
  if (route != m_LastRoute) {
    m_RouteSeqNum = pass.Take(m_RouteSeqNum);
    m_LastRoute = route;
  }
  if (executed != m_LastExecuted) {
    m_ExecSeqNum = pass.Take(m_ExecSeqNum);
    m_LastExecuted = executed;
  }
  if (!pass.Taken())
    return;
  // The related order's topics look at themselves too. They have stored
  // what they saw before they pass the check on, so two orders that name
  // each other stop after one round.
  if (DotOrder *related = order.GetRelatedOrder(); related && related != &order)
    if (ExcelRtdManager *manager = GetRtdManager())
      manager->NotifyOrderTopics(related);
}

// --- RTD_ReportTopic

RTD_ReportTopic::RTD_ReportTopic(const std::string &name, RTD_Topic *parent, int index)
    : RTD_Topic(name, parent, index) {
  m_SeqNum = TakeSeqNum(0);
}

void RTD_ReportTopic::SetReport(DotOrder *order, int reportNumber) {
  if (order == m_pOrder && reportNumber == m_ReportNumber)
    return;
  m_pOrder = order;
  // Without an order the number goes back to 0, so a later call with the same order and report is
  // not mistaken for no change.
  m_ReportNumber = order ? reportNumber : 0;
  if (!order)
    return;
  std::string name = order->GetOrderKey();
  // Only the order's part is cut, so the report number is always whole: a key of 30 characters and
  // report 2 give 27 characters and ".2".
  if (name.size() > kReportOrderNameWidth)
    name.resize(kReportOrderNameWidth);
  m_Name = name + "." + std::to_string(reportNumber);
  m_ReportSeqNum = TakeSeqNum(m_ReportSeqNum);
}

void RTD_ReportTopic::Clear() {
  m_pOrder = nullptr;
  m_ReportNumber = 0;
  RTD_Topic::Clear();
}

std::string RTD_ReportTopic::GetPropName(int index) {
  if (index == -1)
    return GetDisplayName();
  return PropTableName(kReportNames, index);
}

int RTD_ReportTopic::GetPropIndex(const std::string &text) {
  if (SameText(text, GetDisplayName()) || SameText(text, "ReportName"))
    return -1;
  return PropTableIndex(kReportNames, text);
}

void RTD_ReportTopic::GetPropData(int index, RtdValue &value) {
  if (index == kReportHelp) {
    value = RtdValue::Text(LimitedHelp("chose one of: ", GetPropNameList(), 236, 255));
    return;
  }
  value = RtdValue::Text("");
  if (!m_pOrder || index >= 0 || !GetRtdManager())
    return;
  DotOrder &order = *m_pOrder;
  // Reports count from 1 and fills from 0, so report 1 reads fill 0.
  const int32_t report = m_ReportNumber - 1;
  switch (index) {
  case -1:
    value = RtdValue::Text(m_Name);
    break;
  case -2:
    value = RtdValue::Text(order.GetFillTimeText(report));
    break;
  case -3:
    value = RtdValue::Text(order.GetSymbol());
    break;
  case -4:
    value = RtdValue::Text(order.GetFillStatusText(report));
    break;
  case -5:
    value = RtdValue::Integer(order.GetFillQuantity(report));
    break;
  case -6:
    value = RtdValue::Double(order.GetFillPrice(report));
    break;
  case -7:
    value = RtdValue::Text(order.GetAccount());
    break;
  case -8:
    value = RtdValue::Text(order.GetOrderKey());
    break;
  default:
    break;
  }
}

// A report has one number for all its properties; it moves when the topic is bound to another
// order or report.
int RTD_ReportTopic::GetPropSeqNum(int) { return std::max(m_ReportSeqNum, m_SeqNum); }

// --- RTD_ArbTopic

namespace {

struct LegFigures {
  double executed = 0;
  double money = 0;
  double dayExecuted = 0;
  double dayMoney = 0;
};

LegFigures Figures(const ArbItem &leg) {
  LegFigures f;
  f.executed = leg.m_executedQuantity;
  f.money = leg.m_executedMoney;
  // The day's figures are the stored total plus the current quantity: 500 before and 200 now give
  // 700. The sum is made in double.
  f.dayExecuted = static_cast<double>(leg.m_executedQuantityTotal) + leg.m_executedQuantity;
  f.dayMoney = leg.m_executedMoneyTotal + leg.m_executedMoney;
  return f;
}

// An average price, such as 12500 / 100 = 125. Zero quantity gives an empty cell instead of a
// division by zero, and so does a result of 0.
RtdValue Ratio(double money, double quantity) {
  return quantity == 0 ? RtdValue::Text("") : NonZeroDouble(money / quantity);
}

} // namespace

RTD_ArbTopic::RTD_ArbTopic(const std::string &name, RTD_Topic *parent, int index) : RTD_Topic(name, parent, index) {
  // May find nothing, as when the pairs are not loaded yet; reads and timer passes then try the
  // name again.
  m_pArb = FindArb(m_Name);
  int seq = TakeSeqNum(0);
  m_SeqNum = seq;
  m_GeneralSeqNum = m_Leg1WorkingSeqNum = m_Leg1ExecutedSeqNum = m_Leg2WorkingSeqNum = m_Leg2ExecutedSeqNum =
      m_SpreadSeqNum = seq;
  ResetSeen();
}

// With zeros as the last figures, the next timer pass reports whatever is not zero as changed.
void RTD_ArbTopic::ResetSeen() {
  m_LastLeg1Working = m_LastLeg1Executed = m_LastLeg2Working = m_LastLeg2Executed = m_LastState = 0;
  m_LastSpread = 0;
}

// Finds a pair by its place in the list or by its id, without regard to case. Null means no text,
// no pair list or no match, and callers keep the name so they can ask again.
Arb *RTD_ArbTopic::FindArb(const std::string &text) {
  if (text.empty())
    return nullptr;
  ExcelRtdManager *manager = GetRtdManager();
  ArbCollection *pairs = manager ? manager->Document().GetArbs() : nullptr;
  if (!pairs)
    return nullptr;
  std::string key = text.substr(0, kArbKeyWidth);
  for (char &c : key)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::vector<Arb *> all = pairs->GetAllPairs();
  // Digits alone are always a place counted from 1, so "2" is the second pair and is not tried as
  // an id. "0" is refused with a log line, while a place past the end gives null without one.
  if (IsDigitsOnly(key)) {
    dov::NumberOr<int32_t> position = dov::ReadInt32InRange(key, "pair number", 1, INT32_MAX);
    if (!position) {
      BugOutLog(2, kOrderSource, __LINE__, "RTD_ArbTopic[%s]::FindArb() %s", GetPath().c_str(),
                position.error().Describe().c_str());
      return nullptr;
    }
    return *position <= static_cast<int32_t>(all.size()) ? all[static_cast<size_t>(*position - 1)] : nullptr;
  }
  // The pair's full id (branch, station and the day's id) names it
  // everywhere; the day's id alone finds the first pair that has it.
  for (Arb *pair : all)
    if (pair && SameText(pair->GetArbID(), key))
      return pair;
  for (Arb *pair : all)
    if (pair && SameText(pair->GetArbIDText(), key))
      return pair;
  return nullptr;
}

void RTD_ArbTopic::SetArb(Arb *pair) {
  if (pair == m_pArb)
    return;
  m_pArb = pair;
  if (!pair)
    return;
  // The name becomes the full id, so a topic first asked for by place or by the day's id is known
  // by the full one from here on. As with orders, a null pair leaves the name in place.
  m_Name = pair->GetArbID();
  int seq = TakeSeqNum(m_GeneralSeqNum);
  m_GeneralSeqNum = m_Leg1WorkingSeqNum = m_Leg1ExecutedSeqNum = m_Leg2WorkingSeqNum = m_Leg2ExecutedSeqNum =
      m_SpreadSeqNum = seq;
  ResetSeen();
}

void RTD_ArbTopic::Clear() {
  RTD_Topic::Clear();
  m_pArb = nullptr;
  ResetSeen();
}

std::string RTD_ArbTopic::GetPropName(int index) {
  if (index == -1)
    return GetDisplayName();
  return PropTableName(kArbNames, index);
}

int RTD_ArbTopic::GetPropIndex(const std::string &text) {
  if (SameText(text, "ArbID"))
    return -1;
  return PropTableIndex(kArbNames, text);
}

void RTD_ArbTopic::GetPropData(int index, RtdValue &value) {
  // Help is answered before the pair is looked for, so it also shows for a name that fits no pair.
  if (index <= kHelp) {
    value = RtdValue::Text(kArbHelp);
    return;
  }
  // A slot that took this name after it was made has not looked for its
  // pair yet.
  if (!m_pArb && !m_Name.empty())
    m_pArb = FindArb(m_Name);
  value = RtdValue::Text("");
  if (index == -1) {
    // Without a pair the cell shows the name that was asked for, while the other figures stay
    // empty.
    value = RtdValue::Text(m_pArb ? m_pArb->GetArbID() : GetDisplayName());
    return;
  }
  if (!m_pArb || index >= 0 || !GetRtdManager())
    return;
  Arb &pair = *m_pArb;
  const ArbItem &leg1 = pair.m_item1;
  const ArbItem &leg2 = pair.m_item2;
  const LegFigures f1 = Figures(leg1);
  const LegFigures f2 = Figures(leg2);
  switch (index) {
  case -2:
    value = RtdValue::Text(pair.m_description);
    break;
  case -3:
    value = RtdValue::Text(leg1.GetSymbol());
    break;
  case -4:
    value = RtdValue::Text(leg1.IsBuySide() ? "Buy" : "Sell");
    break;
  case -5:
    value = NonZeroDouble(f1.executed);
    break;
  case -6:
    value = Ratio(f1.money, f1.executed);
    break;
  case -7:
    value = NonZeroDouble(leg1.m_workingQuantity);
    break;
  case -8:
    value = RtdValue::Text(leg2.GetSymbol());
    break;
  case -9:
    value = RtdValue::Text(leg2.IsBuySide() ? "Buy" : "Sell");
    break;
  case -10:
    value = NonZeroDouble(f2.executed);
    break;
  case -11:
    value = Ratio(f2.money, f2.executed);
    break;
  case -12:
    value = NonZeroDouble(leg2.m_workingQuantity);
    break;
  case -13:
    value = NonZeroDouble(pair.m_requiredSpread);
    break;
  case -14:
    value = NonZeroDouble(pair.m_currentSpread);
    break;
  case -15:
    value = NonZeroDouble(pair.CalculateExecutedSpread());
    break;
  case -16:
    value = NonZeroDouble(pair.m_totalSharesSymbol1);
    break;
  case -17:
    value = RtdValue::Text(pair.GetStatusText());
    break;
  case -18:
    if (pair.m_template)
      value = RtdValue::Text(pair.m_template->FormatDescription());
    break;
  case -19:
    value = NonZeroDouble(f1.dayExecuted);
    break;
  case -20:
    value = NonZeroDouble(f2.dayExecuted);
    break;
  case -21:
    value = Ratio(f1.dayMoney, f1.dayExecuted);
    break;
  case -22:
    value = Ratio(f2.dayMoney, f2.dayExecuted);
    break;
  default:
    break;
  }
}

int RTD_ArbTopic::GetPropSeqNum(int index) {
  int seq;
  switch (index) {
  case -5:
  case -6:
  case -19:
  case -21:
    seq = m_Leg1ExecutedSeqNum;
    break;
  case -10:
  case -11:
  case -20:
  case -22:
    seq = m_Leg2ExecutedSeqNum;
    break;
  case -15:
    // The executed spread rests on both legs, so a fill on either one must make it count as
    // changed; the later number does that.
    seq = std::max(m_Leg1ExecutedSeqNum, m_Leg2ExecutedSeqNum);
    break;
  case -14:
    seq = m_SpreadSeqNum;
    break;
  case -7:
    seq = m_Leg1WorkingSeqNum;
    break;
  case -12:
    seq = m_Leg2WorkingSeqNum;
    break;
  default:
    // The remaining properties, such as description, symbols and status, follow the general
    // number; an index outside the table gets the topic's own.
    seq = index >= kHelp && index <= 0 ? m_GeneralSeqNum : m_SeqNum;
    break;
  }
  return std::max(seq, m_SeqNum);
}

void RTD_ArbTopic::OnTimer() {
  plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // Passes that come too soon are dropped. The time is stored further down, after a pair is found,
  // so a topic without one looks again at the next timer call instead of waiting out the interval.
  if (now - m_LastCheck <= kCheckInterval)
    return;
  if (!m_pArb) {
    if (!m_Name.empty())
      m_pArb = FindArb(m_Name);
    else if (auto *root = dynamic_cast<RTD_RootTopic *>(m_pParent))
      root->RebuildArbTopics();
    // Asked again because the lookup may have failed, and the rebuild may or may not have bound a
    // pair to this slot.
    if (!m_pArb)
      return;
  }
  m_LastCheck = now;
  Arb &pair = *m_pArb;
  PassNumber pass(*this);
  // Stores the current figure and gives its group the pass's number if it differs from the last
  // one seen. When leg 1's working and executed quantities both move, both groups get the same
  // number.
  auto check = [&](auto &last, auto current, int &seq) {
    if (current != last) {
      last = current;
      seq = pass.Take(seq);
    }
  };
  check(m_LastLeg1Working, pair.m_item1.m_workingQuantity, m_Leg1WorkingSeqNum);
  check(m_LastLeg1Executed, pair.m_item1.m_executedQuantity, m_Leg1ExecutedSeqNum);
  check(m_LastLeg2Working, pair.m_item2.m_workingQuantity, m_Leg2WorkingSeqNum);
  check(m_LastLeg2Executed, pair.m_item2.m_executedQuantity, m_Leg2ExecutedSeqNum);
  check(m_LastSpread, pair.m_currentSpread, m_SpreadSeqNum);
  // A new status raises the general number, so the other properties in that group are sent again
  // with it.
  check(m_LastState, pair.m_status, m_GeneralSeqNum);
}

} // namespace qel::rtd
