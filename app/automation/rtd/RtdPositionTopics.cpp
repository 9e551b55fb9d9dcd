/*
 * Serves one position of an account: its own figures, and below it topics for its sides, orders
 * and reports. The position item is looked up through the parent on first need and kept until the
 * topic is cleared. OnTimer binds orders and reports to existing slots at an interval, then
 * compares the figures with those last seen and gives the changed ones a new sequence number,
 * which the owner is told of. GetPropData reads the item afresh, so the remembered figures serve
 * the comparison alone. Slots are reused, and after a topic's name changes its collection must be
 * told through RenameTopic.
 */
#include "app/automation/rtd/RtdPositionTopics.h"

#include <algorithm>
#include <iterator>

#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdKindHelpers.h"
#include "app/automation/rtd/RtdOrderTopics.h"
#include "app/orders/DotOrder.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel::rtd {

namespace {

constexpr const char *kPositionSource = "ExcelRtd";

// In the order they are matched; "Symbol" is the display name's.
constexpr PropWord kPositionWords[] = {
    {"Symbol", -1},
    {"Position", RTD_PositionTopic::kPosition},
    {"Quantity", RTD_PositionTopic::kPosition},
    {"Quan", RTD_PositionTopic::kPosition},
    {"IntraDayPosition", RTD_PositionTopic::kIntraDayPosition},
    {"IntraDayMoney", RTD_PositionTopic::kIntraDayMoney},
    {"Money", RTD_PositionTopic::kIntraDayMoney},
    {"IntraDayAvgPrice", RTD_PositionTopic::kIntraDayAvgPrice},
    {"Price", RTD_PositionTopic::kIntraDayAvgPrice},
    {"AvgPrice", RTD_PositionTopic::kAvgPrice},
    {"StartingPosition", RTD_PositionTopic::kStartingPosition},
    {"Symbol", RTD_PositionTopic::kSymbol},
    {"Order", RTD_PositionTopic::kOrder},
    {"Account", RTD_PositionTopic::kAccount},
    {"Report", RTD_PositionTopic::kReport},
    {"?", RTD_PositionTopic::kHelp},
};

// Looked up by property index, so the order of entries matters. Synonyms such as "Quan" or "Money"
// belong in the word table alone, and GetPropName answers kName before it gets here.
const char *const kPositionNames[] = {"Position",
                                      "IntraDayPosition",
                                      "IntraDayMoney",
                                      "IntraDayAvgPrice",
                                      "AvgPrice",
                                      "StartingPosition",
                                      "Symbol",
                                      "Order",
                                      "Account",
                                      "Report",
                                      "?"};

// Several words share an index: Quantity and Position are -2, AvgPrice and Price are -3. "Side"
// stands for both -1 and -5; both show the side's name, but only -1 follows the name's sequence
// number.
constexpr PropWord kSideWords[] = {
    {"Side", -1},  {"Quantity", -2}, {"Position", -2}, {"AvgPrice", -3},
    {"Price", -3}, {"Symbol", -4},   {"Side", -5},     {"?", -6},
};
// Starts at index -2, because -1 is answered with the display name; the five entries stand for -2
// to -6.
const char *const kSideNames[] = {"Quantity", "AvgPrice", "Symbol", "Side", "?"};

// The inverse of SideName, in any case of the text; 0 means the text names no side. The codes 'S'
// and 's' differ in case alone, so the codes themselves must be compared exactly.
char SideFromName(const std::string &name) {
  if (SameText(name, "Buy"))
    return 'B';
  if (SameText(name, "Sell"))
    return 'S';
  if (SameText(name, "SellShort"))
    return 's';
  if (SameText(name, "BuyToCover"))
    return 'c';
  return 0;
}

plat::FileTime PositionNow() { return plat::GetSystemTimeAsFileTime(); }

} // namespace

// Reduces an order's side text to one of the codes that SideName knows, or 0 if the text is empty.
char SideClassOf(DotOrder &order) {
  std::string side = order.GetSide();
  if (side.empty())
    return 0;
  if (side[0] == 'B')
    return order.IsToCover() ? 'c' : 'B';
  // Has to come before the first-letter rule, which would otherwise turn "SSHRT" into 'S' and
  // count short sales as plain sales.
  if (SameText(side, "SSHRT"))
    return 's';
  // "SL" becomes 'S'. A text starting with some other letter gives that letter, which UpdateSides
  // matches with no side and so ignores.
  return side[0];
}

// These texts are also the names of the side topics, so SideFromName must accept each of them. An
// unknown code gives an empty text and not null, since callers build strings from the result.
const char *SideName(char side) {
  switch (side) {
  case 'B':
    return "Buy";
  case 'S':
    return "Sell";
  case 's':
    return "SellShort";
  case 'c':
    return "BuyToCover";
  default:
    return "";
  }
}

// --- RTD_PositionTopic

RTD_PositionTopic::RTD_PositionTopic(const std::string &name, RTD_Topic *parent, int index)
    : RTD_Topic(name, parent, index), m_Sides(*this, "m_Sides", TopicFactory<RTD_PositionSideTopic>()),
      m_Reports(*this, "m_Reports", TopicFactory<RTD_ReportTopic>()),
      m_Orders(*this, "m_Orders", TopicFactory<RTD_OrderTopic>()) {
  m_SeqNum = TakeSeqNum(0);
}

RTD_PositionTopic::~RTD_PositionTopic() = default;

PositionOwner *RTD_PositionTopic::Owner() const { return dynamic_cast<PositionOwner *>(m_pParent); }

// Returns the kept item or searches for it by number or name. A failed search is not remembered,
// so the next call tries again and finds a position that has appeared since.
CustomerPositionItem *RTD_PositionTopic::GetCustomerPositionItem() {
  if (IsFree())
    return nullptr;
  if (m_pItem)
    return m_pItem;
  PositionOwner *owner = Owner();
  CustomerPosition *account = owner ? owner->GetAccount() : nullptr;
  if (!account)
    return nullptr;
  CustomerPositionItem *item = nullptr;
  std::string name = GetDisplayName();
  // "#3" means the third item of the account in the container's order. A lone "#" has no digits
  // after it and is searched for as a name.
  if (name.size() > 1 && name[0] == '#' && IsDigitsOnly(name.substr(1))) {
    // The range check turns "#0" or a number too large for 32 bits into a logged error and no
    // item.
    dov::NumberOr<int32_t> n = dov::ReadInt32InRange(name.substr(1), "position number", 1, INT32_MAX);
    if (!n) {
      BugOutLog(2, kPositionSource, __LINE__, "RTD_PositionTopic[%s]::GetCustomerPositionItem() %s", GetPath().c_str(),
                n.error().Describe().c_str());
      return nullptr;
    }
    const auto &items = account->Items();
    // A number past the end leaves the item null; numbers count from 1, hence the step of n - 1
    // from the beginning.
    if (*n <= static_cast<int32_t>(items.size()))
      item = std::next(items.begin(), *n - 1)->second.get();
  } else {
    item = account->FindItem(m_Name);
  }
  if (item)
    SetCustomerPositionItem(item);
  // Returns the member and not the item just found, because SetCustomerPositionItem refuses one
  // without a symbol.
  return m_pItem;
}

// The first item bound stays: a different one offered later is logged and ignored until the topic
// is cleared or the bound item has lost its symbol.
void RTD_PositionTopic::SetCustomerPositionItem(CustomerPositionItem *item) {
  if (!item)
    return;
  if (item->GetSymbol().empty()) {
    BugOutLog(1, kPositionSource, __LINE__,
              "RTD_PositionTopic[%s]::SetCustomerPositionItem( 0x%p ) but this position's m_Symbol is NULL",
              GetPath().c_str(), static_cast<void *>(item));
    return;
  }
  if (m_pItem && m_pItem->GetSymbol().empty())
    m_pItem = nullptr;
  if (m_pItem) {
    if (m_pItem != item)
      BugOutLog(1, kPositionSource, __LINE__,
                "RTD_PositionTopic[%s]::SetCustomerPositionItem( 0x%p ) BUT I already have 0x%p  symbols: "
                "<%s>-vs-<%s>",
                GetPath().c_str(), static_cast<void *>(item), static_cast<void *>(m_pItem), item->GetSymbol().c_str(),
                m_pItem->GetSymbol().c_str());
    return;
  }
  m_pItem = item;
  // A topic without a name takes the item's symbol, and the stored path is dropped because it was
  // built from the old name. One named "#3" keeps that name.
  if (m_Name.empty()) {
    m_Name = item->GetSymbol();
    m_Path.clear();
  }
  // A new item makes all these figures new at once, so they share one number.
  int seq = TakeSeqNum(m_NameSeqNum);
  m_NameSeqNum = m_PositionSeqNum = m_IntraDayPositionSeqNum = m_IntraDayMoneySeqNum = m_IntraDayAvgPriceSeqNum =
      m_AvgPriceSeqNum = m_StartingPositionSeqNum = seq;
  // Must follow the assignment of m_pItem: the sides come from its orders, and a side topic
  // created there asks this topic for the item in its constructor.
  UpdateSides();
}

void RTD_PositionTopic::UpdateSides() {
  if (!m_pItem)
    return;
  // The sides are collected first, so ten buy orders lead to one AddSide call, and sides are added
  // in a fixed order whatever the order of the orders.
  bool present[4] = {false, false, false, false};
  static constexpr char kSideOrder[4] = {'B', 'S', 's', 'c'};
  for (DotOrder *order : m_pItem->GetOrders()) {
    if (!order)
      continue;
    char side = SideClassOf(*order);
    for (int n = 0; n < 4; ++n)
      if (side == kSideOrder[n])
        present[n] = true;
  }
  for (int n = 0; n < 4; ++n)
    if (present[n])
      AddSide(SideName(kSideOrder[n]), kSideOrder[n]);
}

// Makes sure that a side present among the orders has a topic, preferring a free slot to a new
// one. A side already in use is left alone.
void RTD_PositionTopic::AddSide(const char *name, char side) {
  if (RTD_Topic *named = m_Sides.FindTopic(name)) {
    if (!named->IsFree())
      return;
    // Cleared by its last client but still filed under the side's name.
    if (auto *sideTopic = dynamic_cast<RTD_PositionSideTopic *>(named)) {
      // Empties the name and files the slot anew, so the side's name no longer leads to it and the
      // loop below can give it out like any other free slot.
      sideTopic->SetSide(nullptr, 0);
      m_Sides.RenameTopic(*sideTopic);
    }
  }
  for (int p = 1; p <= m_Sides.GetSize(); ++p) {
    RTD_Topic *topic = m_Sides.At(p);
    if (!topic->IsFree())
      continue;
    if (auto *sideTopic = dynamic_cast<RTD_PositionSideTopic *>(topic)) {
      sideTopic->SetSide(m_pItem, side);
      m_Sides.RenameTopic(*sideTopic);
      return;
    }
  }
  // With no free slot, the collection makes a topic from the name; its constructor derives the
  // side code from that name.
  m_Sides.FindOrAddTopic(name);
}

// Puts orders that have no topic yet into free slots. It creates no slots, so orders beyond those
// that clients have asked for stay unbound.
void RTD_PositionTopic::BindOrders() {
  CustomerPositionItem *item = GetCustomerPositionItem();
  if (!item)
    return;
  // Stamped after the item is known, so a topic still without one tries again at the next timer
  // call and does not wait out the interval.
  m_LastOrderBind = PositionNow();
  // Moves forward only, as slots already passed are in use; one walk over the slots serves all
  // orders.
  int free = 1;
  for (DotOrder *order : item->GetOrders()) {
    if (!order || m_Orders.FindTopic(order->GetOrderKey()))
      continue;
    while (free <= m_Orders.GetSize() && !m_Orders.At(free)->IsFree())
      ++free;
    if (free > m_Orders.GetSize())
      return;
    if (auto *topic = dynamic_cast<RTD_OrderTopic *>(m_Orders.At(free))) {
      topic->SetOrder(order);
      m_Orders.RenameTopic(*topic);
    }
    ++free;
  }
}

// Rebuilds the report slots from scratch, in time order across the orders. A report from another
// order may belong before those already shown and shift them, so adding at the end would not do.
void RTD_PositionTopic::BindReports() {
  m_LastReportBind = PositionNow();
  struct Report {
    DotOrder *order;
    int32_t index;
    int32_t time;
  };
  std::vector<Report> reports;
  if (CustomerPositionItem *item = GetCustomerPositionItem()) {
    for (DotOrder *order : item->GetOrders()) {
      if (!order)
        continue;
      int32_t count = order->GetFillCount();
      for (int32_t n = 0; n < count; ++n) {
        // Unreported outs and stops ("UR OUT", "UR STPD") are no reports.
        std::string side = order->GetFillStatusText(n);
        if (!side.empty() && side[0] == 'U')
          continue;
        // The index counts skipped entries too: if the second of three fills is an unreported out,
        // the order's reports are numbered 1 and 3.
        reports.push_back({order, n, order->GetFillTime(n)});
      }
    }
  }
  // Stable, so reports with equal times keep the order in which they were gathered and do not swap
  // slots between rebuilds.
  std::stable_sort(reports.begin(), reports.end(), [](const Report &a, const Report &b) { return a.time < b.time; });
  for (int p = 1; p <= m_Reports.GetSize(); ++p) {
    RTD_Topic *topic = m_Reports.At(p);
    // All slots are emptied and filed anew before any is filled, so no old report name still leads
    // to a slot that is about to show another. Without an item they simply stay empty.
    topic->Clear();
    m_Reports.RenameTopic(*topic);
  }
  size_t next = 0;
  for (int p = 1; p <= m_Reports.GetSize() && next < reports.size(); ++p) {
    auto *topic = dynamic_cast<RTD_ReportTopic *>(m_Reports.At(p));
    if (!topic || !topic->IsFree())
      continue;
    topic->SetReport(reports[next].order, reports[next].index + 1);
    m_Reports.RenameTopic(*topic);
    ++next;
  }
}

// Compares the figures with those last seen and numbers the changed ones. With 300 at the start
// and 200 today the position is 500; buying 100 more changes position and intraday position under
// one number and leaves the starting position's number alone.
void RTD_PositionTopic::CheckChanges() {
  CustomerPositionItem *item = GetCustomerPositionItem();
  if (!item)
    return;
  const double start = static_cast<double>(item->GetStartQuantity());
  const double today = static_cast<double>(item->GetTodayNetQuantity());
  // The three arrays run in parallel, so a figure must hold the same place in each.
  const double values[6] = {
      start + today, today, item->GetTodayMoney(1), item->GetAveragePrice(1, 1, 0), item->GetAveragePrice(1, 3, 0),
      start};
  double *last[6] = {&m_LastPosition,         &m_LastIntraDayPosition, &m_LastIntraDayMoney,
                     &m_LastIntraDayAvgPrice, &m_LastAvgPrice,         &m_LastStartingPosition};
  int *seq[6] = {&m_PositionSeqNum,         &m_IntraDayPositionSeqNum, &m_IntraDayMoneySeqNum,
                 &m_IntraDayAvgPriceSeqNum, &m_AvgPriceSeqNum,         &m_StartingPositionSeqNum};
  PassNumber pass(*this);
  for (int n = 0; n < 6; ++n) {
    if (values[n] != *last[n]) {
      *last[n] = values[n];
      *seq[n] = pass.Take(*seq[n]);
    }
  }
  // Without a change neither the sides nor the owner are touched; otherwise the owner receives the
  // same number as the figures.
  if (!pass.Taken())
    return;
  if (!m_Name.empty())
    UpdateSides();
  if (PositionOwner *owner = Owner())
    owner->OnPositionChanged(pass.Number());
}

void RTD_PositionTopic::OnTimer() {
  if (!GetRtdManager())
    return;
  plat::FileTime now = PositionNow();
  // Binding comes before the checks. CheckChanges may add sides, and as they are visited last, a
  // new one is looked at in the same timer call.
  if (now - m_LastOrderBind > kBindInterval)
    BindOrders();
  if (now - m_LastReportBind > kBindInterval)
    BindReports();
  CheckChanges();
  for (int p = 1; p <= m_Sides.GetSize(); ++p)
    if (auto *side = dynamic_cast<RTD_PositionSideTopic *>(m_Sides.At(p)))
      side->CheckChanges();
}

// Counts sides in use; the collection's size also includes free slots.
int RTD_PositionTopic::CountSides() const {
  int count = 0;
  for (int p = 1; p <= m_Sides.GetSize(); ++p)
    if (!m_Sides.At(p)->IsFree())
      ++count;
  return count;
}

// Dropping the item makes the next lookup go by whatever name the slot gets, and zeroing the
// remembered figures keeps the old position's values out of the next comparison.
void RTD_PositionTopic::Clear() {
  RTD_Topic::Clear();
  m_pItem = nullptr;
  m_LastPosition = m_LastIntraDayPosition = m_LastIntraDayMoney = m_LastIntraDayAvgPrice = m_LastAvgPrice =
      m_LastStartingPosition = 0;
  ClearSubTopics();
}

void RTD_PositionTopic::ClearSubTopics() {
  m_Sides.ClearAll();
  m_Orders.ClearAll();
  m_Reports.ClearAll();
}

std::string RTD_PositionTopic::GetPropName(int index) {
  if (index == kName)
    return GetDisplayName();
  return PropTableName(kPositionNames, index);
}

int RTD_PositionTopic::GetPropIndex(const std::string &text) {
  // The topic's own name goes first, so the text "ibm" on a topic shown as IBM means the name
  // property.
  if (SameText(text, GetDisplayName()))
    return kName;
  return MatchPropWord(kPositionWords, text);
}

void RTD_PositionTopic::GetPropData(int index, RtdValue &value) {
  value = RtdValue::Text("");
  if (index == kHelp) {
    value = RtdValue::Text("choose from: " + GetPropNameList());
    return;
  }
  // Without the document the figures behind the item are gone.
  CustomerPositionItem *item = GetRtdManager() ? GetCustomerPositionItem() : nullptr;
  const bool zeros = ReturnZeros();
  // A zero quantity stays empty text unless zeros are asked for. Money and prices do not pass
  // through here and show 0 either way.
  auto whole = [&](int64_t n) {
    if (n != 0 || zeros)
      value = WholeValue(n);
  };
  if (!item) {
    if (!zeros)
      return;
    // Without an item, quantities become integers and money and prices doubles. Indexes are
    // negative, so the range below runs down from kIntraDayMoney to kAvgPrice.
    if (index == kPosition || index == kIntraDayPosition || index == kStartingPosition)
      value = RtdValue::Integer(0);
    else if (index <= kIntraDayMoney && index >= kAvgPrice)
      value = RtdValue::Double(0);
    return;
  }
  switch (index) {
  case kName:
  case kSymbol:
    value = RtdValue::Text(GetDisplayName());
    break;
  case kPosition:
    whole(item->GetStartQuantity() + item->GetTodayNetQuantity());
    break;
  case kIntraDayPosition:
    whole(item->GetTodayNetQuantity());
    break;
  case kIntraDayMoney:
    value = RtdValue::Double(item->GetTodayMoney(1));
    break;
  case kIntraDayAvgPrice:
    value = RtdValue::Double(item->GetAveragePrice(1, 1, 0));
    break;
  case kAvgPrice:
    value = RtdValue::Double(item->GetAveragePrice(1, 3, 0));
    break;
  case kStartingPosition:
    whole(item->GetStartQuantity());
    break;
  case kAccount:
    if (m_pParent)
      value = RtdValue::Text(m_pParent->GetDisplayName());
    break;
  default:
    break;
  }
}

int RTD_PositionTopic::GetPropSeqNum(int index) {
  int seq = m_SeqNum;
  switch (index) {
  case kName:
    seq = m_NameSeqNum;
    break;
  case kPosition:
    seq = m_PositionSeqNum;
    break;
  case kIntraDayPosition:
    seq = m_IntraDayPositionSeqNum;
    break;
  case kIntraDayMoney:
    seq = m_IntraDayMoneySeqNum;
    break;
  case kIntraDayAvgPrice:
    seq = m_IntraDayAvgPriceSeqNum;
    break;
  case kAvgPrice:
    seq = m_AvgPriceSeqNum;
    break;
  case kStartingPosition:
    seq = m_StartingPositionSeqNum;
    break;
  case kReport:
    seq = m_ReportSeqNum;
    break;
  default:
    break;
  }
  // The topic's general number is a floor: with 12 for the position and 15 for the topic the
  // result is 15. Properties without a number of their own use the general one.
  return std::max(seq, m_SeqNum);
}

// Walks the rest of a path from the given position. Text that leads nowhere ends at this topic, so
// the client still gets a leaf; null comes back for a negative position alone.
RTD_Topic *RTD_PositionTopic::FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) {
  if (position < 0)
    return nullptr;
  if (position >= static_cast<int>(texts.size()))
    return this;
  const std::string &text = texts[static_cast<size_t>(position)];
  int index = GetPropIndex(text);
  if (index == kOrder || index == kReport) {
    RTD_TopicCollection &collection = index == kOrder ? m_Orders : m_Reports;
    // The word "Order" or "Report" is used up here, so the collection starts at the text after it.
    RTD_Topic *leaf = collection.FindOrAddLeafTopic(texts, position + 1);
    return leaf ? leaf : this;
  }
  if (index < 0)
    return this;
  // A single digit from 1 to 9 picks a side by number, whereas a side's name is handed over at the
  // same position because it is itself the collection's key.
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') {
    RTD_Topic *side = m_Sides.FindOrAddTopic(text);
    return side ? side : this;
  }
  if (SideFromName(text) != 0) {
    RTD_Topic *side = m_Sides.FindOrAddLeafTopic(texts, position);
    return side ? side : this;
  }
  return this;
}

// --- RTD_PositionSideTopic

RTD_PositionSideTopic::RTD_PositionSideTopic(const std::string &name, RTD_Topic *parent, int index)
    : RTD_Topic(name, parent, index), m_Side(SideFromName(m_Name)) {
  // The side code comes from the name, so a topic made under a number such as "1" has code 0 and
  // shows nothing until SetSide gives it a side.
  if (auto *position = dynamic_cast<RTD_PositionTopic *>(parent))
    m_pItem = position->GetCustomerPositionItem();
  int seq = TakeSeqNum(0);
  m_SeqNum = m_NameSeqNum = m_QuantitySeqNum = m_AvgPriceSeqNum = m_CreatedSeqNum = seq;
}

// Binds the slot if an item or a side is given, and otherwise empties it. The name follows the
// side code, so the caller must file the topic anew in its collection afterwards.
void RTD_PositionSideTopic::SetSide(CustomerPositionItem *item, char side) {
  if (item || side) {
    m_pItem = item;
    m_Side = side;
    m_NameSeqNum = TakeSeqNum(m_NameSeqNum);
    m_Name = SideName(side);
    int seq = TakeSeqNum(m_NameSeqNum);
    m_NameSeqNum = m_QuantitySeqNum = m_AvgPriceSeqNum = seq;
    return;
  }
  m_pItem = nullptr;
  m_Side = 0;
  int seq = TakeSeqNum(m_NameSeqNum);
  m_NameSeqNum = m_QuantitySeqNum = m_AvgPriceSeqNum = seq;
  m_Name.clear();
}

void RTD_PositionSideTopic::Clear() {
  RTD_Topic::Clear();
  m_pItem = nullptr;
  m_LastQuantity = 0;
  m_LastAvgPrice = 0;
  m_Side = 0;
}

// Asks the position again while there is no item, so a side bound before its position was found
// catches up later.
CustomerPositionItem *RTD_PositionSideTopic::Item() {
  if (!m_pItem)
    if (auto *position = dynamic_cast<RTD_PositionTopic *>(m_pParent))
      m_pItem = position->GetCustomerPositionItem();
  return m_pItem;
}

RTD_PositionSideTopic::Totals RTD_PositionSideTopic::Sum() {
  Totals totals;
  CustomerPositionItem *item = Item();
  if (!item || !m_Side)
    return totals;
  for (DotOrder *order : item->GetOrders()) {
    if (!order || SideClassOf(*order) != m_Side)
      continue;
    int32_t executed = order->GetExecutedQuantity();
    totals.quantity += executed;
    totals.money += order->GetAveragePrice() * executed;
  }
  return totals;
}

void RTD_PositionSideTopic::CheckChanges() {
  Totals totals = Sum();
  // The test keeps a side without executions from dividing by zero; its average is 0.
  double average = totals.quantity >= 1 ? totals.money / static_cast<double>(totals.quantity) : 0;
  PassNumber pass(*this);
  if (totals.quantity != m_LastQuantity) {
    m_LastQuantity = totals.quantity;
    m_QuantitySeqNum = pass.Take(m_QuantitySeqNum);
  }
  if (average != m_LastAvgPrice) {
    m_LastAvgPrice = average;
    m_AvgPriceSeqNum = pass.Take(m_AvgPriceSeqNum);
  }
}

std::string RTD_PositionSideTopic::GetPropName(int index) {
  if (index == -1)
    return GetDisplayName();
  return PropTableName(kSideNames, index);
}

int RTD_PositionSideTopic::GetPropIndex(const std::string &text) {
  if (SameText(text, GetDisplayName()) || (!m_Name.empty() && text == m_Name))
    return -1;
  return MatchPropWord(kSideWords, text);
}

void RTD_PositionSideTopic::GetPropData(int index, RtdValue &value) {
  value = RtdValue::Text("");
  if (index == -6) {
    value = RtdValue::Text(LimitedHelp("Enter one of: ", GetPropNameList(), 492, 512));
    return;
  }
  if (!GetRtdManager() || !m_Side || !Item())
    return;
  switch (index) {
  case -1:
  case -5:
    value = RtdValue::Text(SideName(m_Side));
    break;
  case -2: {
    int64_t quantity = Sum().quantity;
    // Sales and short sales show as negative quantities, so 300 sold reads -300; Sum itself stays
    // unsigned in meaning, which keeps the average price positive.
    value = WholeValue(m_Side == 'S' || m_Side == 's' ? -quantity : quantity);
    break;
  }
  case -3: {
    Totals totals = Sum();
    value = RtdValue::Double(totals.quantity >= 1 ? totals.money / static_cast<double>(totals.quantity) : 0);
    break;
  }
  case -4:
    if (m_pParent)
      value = RtdValue::Text(m_pParent->GetName());
    break;
  default:
    break;
  }
}

int RTD_PositionSideTopic::GetPropSeqNum(int index) {
  int seq = m_SeqNum;
  if (index == -1)
    seq = m_NameSeqNum;
  else if (index == -2)
    seq = m_QuantitySeqNum;
  else if (index == -3)
    seq = m_AvgPriceSeqNum;
  return std::max(seq, m_SeqNum);
}

} // namespace qel::rtd
