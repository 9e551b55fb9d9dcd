/*
 * Shows one account as a tree of topics: properties have negative indexes, positions positive
 * ones. FindOrAddLeafTopic() takes the client's texts one at a time, fills in positions first, and
 * hands the rest to a position, an order or a numbered side. GetAccount() underlies the lookups:
 * it finds the account once and keeps the pointer until Clear(), which must run before a slot
 * serves another account. Figures are read afresh on each request, and the sequence numbers say
 * which may have changed. A side topic stores no side but asks its account for the n-th one on
 * each read.
 */
#include "app/automation/rtd/RtdAcctTopic.h"

#include <cctype>
#include <cmath>

#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdDocument.h"
#include "app/automation/rtd/RtdKindHelpers.h"
#include "app/automation/rtd/RtdOrderTopics.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel::rtd {

namespace {

constexpr const char *kAcctSource = "ExcelRtd";
// An acronym is looked up cut to this width.
constexpr size_t kAccountWidth = 31;

// In the order of Prop, from -2 down to -14: the third entry, for example, is kSymbolSideSequence,
// -4. The index comes from the place in this table, so the two lists must change together. kName
// and kHelp are dealt with before the table is consulted.
const char *const kAcctNames[] = {"IntradayGrossMoney",
                                  "TotalProfitLoss",
                                  "SymbolSideSequence",
                                  "AccountAcronym",
                                  "Order",
                                  "BeginningEquity",
                                  "CurrentEquity",
                                  "LMV",
                                  "SMV",
                                  "CashBalance",
                                  "CurrentGrossMoney",
                                  "StartingBuyingPower",
                                  "RemainingBuyingPower"};

constexpr const char *kAcctHelp =
    "valid values are: 'Account', 'IntradayGrossMoney', 'TotalProfitLoss', 'SymbolSideSequence', 'AccountAcronym', "
    "'Order', 'BeginningEquity', 'CurrentEquity', 'LMV', 'SMV', 'CashBalance', 'CurrentGrossMoney', "
    "'StartingBuyingPower', 'RemainingBuyingPower', or a stock symbol";

// The positive value of the digits a text begins with; 0 for none or one
// that does not fit (logged).
int LeadingNumber(const std::string &text, const char *field) {
  // A sign, a blank or a letter in front gives 0 without a log entry; only digits that don't fit
  // are logged. Text after the digits is ignored, so "12AB" gives 12.
  if (text.empty() || text[0] < '0' || text[0] > '9')
    return 0;
  dov::NumberOr<int32_t> n = dov::ReadInt32InRange(text, field, 0, INT32_MAX, dov::ReadMode::kPrefix);
  if (!n) {
    BugOutLog(2, kAcctSource, __LINE__, "RTD_AcctTopic::FindOrAddLeafTopic() %s", n.error().Describe().c_str());
    return 0;
  }
  return *n;
}

plat::FileTime AcctNow() { return plat::GetSystemTimeAsFileTime(); }

} // namespace

RTD_AcctTopic::RTD_AcctTopic(const std::string &name, RTD_Topic *parent, int index)
    : RTD_Topic(name, parent, index), m_Positions(*this, "m_Positions", TopicFactory<RTD_PositionTopic>()),
      m_SymbolSideSequences(*this, "m_SymbolSideSequences", TopicFactory<RTD_SymbolSideSequenceTopic>()),
      m_Orders(*this, "m_Orders", TopicFactory<RTD_OrderTopic>()) {
  int seq = TakeSeqNum(0);
  m_SeqNum = m_NameSeqNum = m_LongSeqNum = m_ShortSeqNum = seq;
  // A numbered slot has no name yet and stays empty here; GetAccount() names it on first need.
  if (!m_Name.empty()) {
    AddAllPositions();
    BindOrders();
  }
}

RTD_AcctTopic::~RTD_AcctTopic() = default;

CustomerPosition *RTD_AcctTopic::GetAccount() {
  ExcelRtdManager *manager = GetRtdManager();
  // Tested before the cached pointer, so that an account is not handed out once the manager is
  // gone.
  if (!manager)
    return nullptr;
  if (m_pAccount)
    return m_pAccount;
  if (m_Name.empty()) {
    auto *root = dynamic_cast<RTD_RootTopic *>(m_pParent);
    std::string name = root && m_Index >= 0 ? root->GetAccountName(m_Index) : std::string();
    // This also covers a parent that is not the root, so root is not null below.
    if (name.empty())
      return nullptr;
    m_Name = name;
    m_Path.clear();
    m_NameSeqNum = TakeSeqNum(m_NameSeqNum);
    // Renamed in the collection after m_Name is set, so that the account can then be found by its
    // acronym as well as by its number.
    root->Accounts().RenameTopic(*this);
  }
  // Only the lookup key is cut and put in upper case; m_Name keeps its spelling. "abc1" is looked
  // up as "ABC1", and a name of 40 characters by its first 31.
  std::string key = m_Name.substr(0, kAccountWidth);
  for (char &c : key)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  CustomerPositionCollection *positions = manager->Document().GetPositions();
  if (key.empty() || !positions)
    return nullptr;
  // A miss is not remembered: m_pAccount stays null and the next call looks again.
  m_pAccount = positions->FindCustomer(key.c_str());
  if (m_pAccount)
    BugOutLog(4, kAcctSource, __LINE__, "RTD_RootTopic::GetAccount( \"%s\" )", key.c_str());
  return m_pAccount;
}

// Does not tell long from short: both numbers move, so LMV, SMV and every figure that uses
// GetValueSeqNum() count as changed.
void RTD_AcctTopic::OnPositionChanged(int seq) { m_LongSeqNum = m_ShortSeqNum = seq; }

void RTD_AcctTopic::AddAllPositions() {
  // Stamped even if no account is found, so OnTimer() waits the full interval before it tries
  // again.
  m_LastPositionFill = AcctNow();
  CustomerPosition *account = GetAccount();
  if (!account)
    return;
  for (const auto &[symbol, item] : account->Items()) {
    if (symbol.empty() || m_Positions.FindTopic(symbol))
      continue;
    BugOutLog(4, kAcctSource, __LINE__, "RTD_AcctTopic[%s]::AddAllPositions() item =\"%s\"", GetPath().c_str(),
              symbol.c_str());
    // At most one named topic is made per call, while any number of free slots can be filled. With
    // three unseen symbols and no free slot, it takes three calls to show them all.
    if (AddPosition(item.get()) == 2)
      return;
  }
}

int RTD_AcctTopic::AddPosition(CustomerPositionItem *item) {
  if (!item || item->GetSymbol().empty())
    return 0;
  const std::string &symbol = item->GetSymbol();
  if (m_Positions.FindTopic(symbol))
    return 0;
  // Free slots come first, so a position the client asked for by number gets an item before a new
  // topic is added at the end.
  for (int p = 1; p <= m_Positions.GetSize(); ++p) {
    RTD_Topic *topic = m_Positions.At(p);
    if (!topic->IsFree())
      continue;
    if (auto *position = dynamic_cast<RTD_PositionTopic *>(topic)) {
      position->SetCustomerPositionItem(item);
      // Has to follow the setting of the item: FindTopic() must find the slot by its symbol, or
      // the same position would be added twice.
      m_Positions.RenameTopic(*position);
      return 1;
    }
  }
  if (auto *position = dynamic_cast<RTD_PositionTopic *>(m_Positions.FindOrAddTopic(symbol)))
    position->SetCustomerPositionItem(item);
  // Returned whether or not the new topic took the item; AddAllPositions() stops in both cases.
  return 2;
}

void RTD_AcctTopic::BindOrders() {
  CustomerPosition *account = GetAccount();
  ExcelRtdManager *manager = GetRtdManager();
  DotOrderCollection *orders = manager ? manager->Document().GetOrders() : nullptr;
  if (!account || !orders)
    return;
  // Moves only forward, so one pass over the orders fills the free slots in ascending order. With
  // slot 1 taken and 2 and 3 free, the first unseen order goes to 2 and the next to 3. No topic is
  // made here; once the slots run out, the remaining orders are left.
  int free = 1;
  int32_t count = orders->GetOrderCount();
  for (int32_t n = 0; n < count; ++n) {
    DotOrder *order = orders->GetOrderAt(n);
    // The last test keeps an order that already has a topic from taking a second slot.
    if (!order || !account->HasMember(order->GetAccount()) || m_Orders.FindTopic(order->GetOrderKey()))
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

RTD_Topic *RTD_AcctTopic::FindOrAddOrderTopic(const std::vector<std::string> &texts, int position) {
  if (position < 0 || position >= static_cast<int>(texts.size()))
    return this;
  const std::string &text = texts[static_cast<size_t>(position)];
  // Only the leading digits are tested, but the whole text goes to the collection. Text that
  // begins with a letter or with 0 ends at the account itself.
  if (LeadingNumber(text, "order number") <= 0)
    return this;
  RTD_Topic *topic = m_Orders.FindOrAddTopic(text);
  if (!topic)
    return this;
  // A free slot is filled in turn with the others, so it stays free if there are too few orders. A
  // named topic is looked up by its key, and if that finds nothing the next request tries again.
  if (topic->IsFree()) {
    BindOrders();
  } else if (auto *orderTopic = dynamic_cast<RTD_OrderTopic *>(topic); orderTopic && !orderTopic->GetOrder()) {
    ExcelRtdManager *manager = GetRtdManager();
    DotOrderCollection *orders = manager ? manager->Document().GetOrders() : nullptr;
    if (DotOrder *order = orders ? orders->FindOrderByKey(topic->GetName().c_str()) : nullptr)
      orderTopic->SetOrder(order);
  }
  return topic;
}

RTD_PositionSideTopic *RTD_AcctTopic::GetPositionSide(int n) {
  if (n < 1)
    return nullptr;
  // Sides in the positions already passed. With positions of 2, 1 and 3 sides and n = 4, the
  // totals run 2, 3, 6; the third position reaches n, and its side 4 - 3 = 1 is the answer.
  int before = 0;
  for (int p = 1; p <= m_Positions.GetSize(); ++p) {
    auto *position = dynamic_cast<RTD_PositionTopic *>(m_Positions.At(p));
    // The count ends at the first free slot rather than skipping it.
    if (!position || position->IsFree())
      return nullptr;
    int total = before + position->CountSides();
    if (total >= n)
      return dynamic_cast<RTD_PositionSideTopic *>(position->Sides().At(n - before));
    before = total;
  }
  return nullptr;
}

void RTD_AcctTopic::OnTimer() {
  if (!GetRtdManager())
    return;
  if (AcctNow() - m_LastPositionFill > kFillInterval)
    AddAllPositions();
  // The size is read after the refill, so positions just added get this tick too.
  for (int p = 1; p <= m_Positions.GetSize(); ++p)
    m_Positions.At(p)->OnTimer();
}

void RTD_AcctTopic::Clear() {
  RTD_Topic::Clear();
  // Otherwise GetAccount() would return the old account before looking at the slot's new name.
  m_pAccount = nullptr;
  // Zero makes the next OnTimer() look for positions at once instead of after 3 s.
  m_LastPositionFill = 0;
  ClearSubTopics();
}

void RTD_AcctTopic::ClearSubTopics() {
  for (int p = 1; p <= m_Positions.GetSize(); ++p) {
    RTD_Topic *topic = m_Positions.At(p);
    topic->Clear();
    // The topics stay in the list under their numbers, so each one has to be filed again after
    // Clear() to keep the lookup by name in step.
    m_Positions.RenameTopic(*topic);
    topic->ClearSubTopics();
  }
  // The slot may be taken by another account next: its orders and sides
  // must not show this one's.
  m_Orders.ClearAll();
  m_SymbolSideSequences.ClearAll();
}

std::string RTD_AcctTopic::GetPropName(int index) {
  if (index == kName)
    return GetDisplayName();
  if (index == kHelp)
    return "?";
  if (index > 0) {
    RTD_Topic *position = m_Positions.At(index);
    return position ? position->GetDisplayName() : "";
  }
  return PropTableName(kAcctNames, index);
}

int RTD_AcctTopic::GetPropIndex(const std::string &text) {
  // The order of the tests decides what a text means: property names come before symbols, so a
  // stock called "LMV" is read as the property and can only be reached by its number.
  if (SameText(text, "Account"))
    return kName;
  if (text == "?")
    return kHelp;
  if (int index = PropTableIndex(kAcctNames, text))
    return index;
  if (IsDigitsOnly(text)) {
    dov::NumberOr<int32_t> n = dov::ReadInt32InRange(text, "position number", 1, INT32_MAX);
    if (!n) {
      BugOutLog(2, kAcctSource, __LINE__, "RTD_AcctTopic[%s]::GetPropIndex() %s", GetPath().c_str(),
                n.error().Describe().c_str());
      return 0;
    }
    // Digits always mean a position number, never a symbol. One beyond the list gives 0, the same
    // as not found.
    return *n <= m_Positions.GetSize() ? *n : 0;
  }
  RTD_Topic *position = m_Positions.FindTopic(text);
  return position && !text.empty() ? position->GetIndex() : 0;
}

void RTD_AcctTopic::GetPropData(int index, RtdValue &value) {
  // The answer for an unknown index, or when there is no account.
  value = RtdValue::Text("");
  if (index == kHelp) {
    value = RtdValue::Text(kAcctHelp);
    return;
  }
  // Called ahead of the name branch because it can give an unnamed slot its name.
  CustomerPosition *account = GetAccount();
  if (index == kName) {
    value = RtdValue::Text(GetDisplayName());
    return;
  }
  if (!account)
    return;
  const double grossLimit = account->Limits().gross;
  switch (index) {
  case kAccountAcronym:
    value = RtdValue::Text(GetDisplayName());
    return;
  case kSymbolSideSequence:
    value = RtdValue::Text("must be followed by a sequence number");
    return;
  case kOrder:
    value = RtdValue::Text("must be followed by an Order-Name or Order index number");
    return;
  case kIntradayGrossMoney:
    value = NonZeroDouble(account->GetGrossMoney(1, 0));
    return;
  case kTotalProfitLoss: {
    // A beginning equity of 0 counts as not set, and GetEquity(2) takes its place. If that is
    // 100,000 and GetEquity(3) is 101,500, the result is 1,500. kBeginningEquity uses the same
    // fallback, so the two figures agree.
    double beginning = account->GetBeginningEquity();
    if (beginning == 0)
      beginning = account->GetEquity(2);
    value = NonZeroDouble(account->GetEquity(3) - beginning);
    return;
  }
  case kBeginningEquity: {
    double beginning = account->GetBeginningEquity();
    value = NonZeroDouble(beginning != 0 ? beginning : account->GetEquity(2));
    return;
  }
  case kCurrentEquity:
    value = NonZeroDouble(account->GetEquity(3));
    return;
  case kLMV:
    value = NonZeroDouble(account->GetLongMarketValue(3, 0));
    return;
  case kSMV:
    value = NonZeroDouble(account->GetShortMarketValue(3, 0));
    return;
  case kCashBalance:
    value = NonZeroDouble(account->GetCash(3));
    return;
  case kCurrentGrossMoney:
    value = NonZeroDouble(account->GetLiquidity());
    return;
  case kStartingBuyingPower:
    // With no gross limit the cell stays empty.
    if (grossLimit != 0) {
      account->GetLiquidity(); // the starting gross as now computed
      value = NonZeroDouble(account->GetEffectiveGrossLimit());
    }
    return;
  case kRemainingBuyingPower: {
    // A statement of its own, so that it runs before GetEffectiveGrossLimit(), which depends on
    // what it computes. An effective limit of 400,000 with 150,000 used gives 250,000; with no
    // limit the answer is -150,000.
    double used = account->GetLiquidity();
    value = NonZeroDouble(grossLimit != 0 ? account->GetEffectiveGrossLimit() - used : -used);
    return;
  }
  default:
    return;
  }
}

int RTD_AcctTopic::GetPropSeqNum(int index) {
  int seq = m_SeqNum;
  if (index == kName)
    seq = m_NameSeqNum;
  else if (index == kLMV)
    seq = m_LongSeqNum;
  else if (index == kSMV)
    seq = m_ShortSeqNum;
  else if (index <= kIntradayGrossMoney && index >= kRemainingBuyingPower)
    // The cash balance is part of the equity: it changes with the positions.
    seq = GetValueSeqNum();
  // m_SeqNum is a floor under every property, so raising it marks them all as changed. With
  // m_SeqNum 9, long 12 and short 7, LMV gives 12, SMV 9 and the equity figures 12.
  return std::max(seq, m_SeqNum);
}

RTD_Topic *RTD_AcctTopic::FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) {
  if (position < 0)
    return nullptr;
  // Done on every request, so that the symbol or number looked up below can match a position
  // opened since the last one.
  AddAllPositions();
  if (position >= static_cast<int>(texts.size()))
    return this;
  const std::string &text = texts[static_cast<size_t>(position)];
  // This word and "Order" are also in the property table, so they must be caught before
  // GetPropIndex(), whose negative index would end the walk at the account.
  if (SameText(text, "SymbolSideSequence")) {
    if (position + 1 >= static_cast<int>(texts.size()))
      return this;
    const std::string &number = texts[static_cast<size_t>(position + 1)];
    if (LeadingNumber(number, "side number") <= 0)
      return this;
    RTD_Topic *side = m_SymbolSideSequences.FindOrAddTopic(number);
    return side ? side : this;
  }
  if (SameText(text, "Order"))
    return FindOrAddOrderTopic(texts, position + 1);
  int index = GetPropIndex(text);
  if (index < 0)
    return this;
  // Index 0 means not known yet, so a topic is made under the text. With two positions, "5" gets a
  // topic of its own that can be filled later.
  RTD_Topic *topic = index > 0 ? m_Positions.At(index) : m_Positions.FindOrAddTopic(text);
  return topic ? topic->FindOrAddLeafTopic(texts, position + 1) : this;
}

// --- RTD_SymbolSideSequenceTopic

namespace {

RTD_PositionSideTopic *SideOf(RTD_Topic &topic) {
  auto *account = dynamic_cast<RTD_AcctTopic *>(topic.GetParent());
  // Looked up on each read, so the same number can show another side once the positions change.
  // GetPositionSide() does not check for the manager itself, hence the test here.
  return account && topic.GetRtdManager() ? account->GetPositionSide(topic.GetIndex()) : nullptr;
}

} // namespace

RTD_SymbolSideSequenceTopic::RTD_SymbolSideSequenceTopic(const std::string &name, RTD_Topic *parent, int index)
    : RTD_Topic(name, parent, index) {
  m_SeqNum = TakeSeqNum(0);
}

std::string RTD_SymbolSideSequenceTopic::GetPropName(int index) {
  switch (index) {
  case -1:
    return GetDisplayName();
  case -2:
    return "Symbol";
  case -3:
    return "Side";
  case -4:
    return "Sequence";
  case -5:
    return "?";
  default:
    return "";
  }
}

int RTD_SymbolSideSequenceTopic::GetPropIndex(const std::string &text) {
  // The topic's own number or name stands for the topic itself and is tried before the property
  // names.
  if (text == GetDisplayName() || (!m_Name.empty() && text == m_Name))
    return -1;
  for (int index = -2; index >= -5; --index)
    if (SameText(text, GetPropName(index)))
      return index;
  return 0;
}

void RTD_SymbolSideSequenceTopic::GetPropData(int index, RtdValue &value) {
  value = RtdValue::Text("");
  RTD_PositionSideTopic *side = SideOf(*this);
  if (!side)
    return;
  switch (index) {
  // The name and the sequence are the same text, as the topic is named by its number.
  case -1:
  case -4:
    value = RtdValue::Text(GetDisplayName());
    break;
  case -2:
    if (side->GetParent())
      value = RtdValue::Text(side->GetParent()->GetName());
    break;
  case -3:
    value = RtdValue::Text(SideName(side->GetSide()));
    break;
  default:
    break;
  }
}

int RTD_SymbolSideSequenceTopic::GetPropSeqNum(int) {
  // Any position change in the account can shift which side has this number, so all properties
  // follow the account's number rather than that of one side.
  auto *account = dynamic_cast<RTD_AcctTopic *>(m_pParent);
  return account ? std::max(account->GetValueSeqNum(), m_SeqNum) : m_SeqNum;
}

} // namespace qel::rtd
