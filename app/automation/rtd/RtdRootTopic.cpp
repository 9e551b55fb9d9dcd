/*
 * Resolves a request from the top of the topic tree: the first text picks a collection or the root
 * itself, the second names a topic in that collection, and the rest is left to that topic. A topic
 * that is still free is a slot waiting for its object; symbols are bound by slot number, orders
 * and pairs by a pass that deals objects without a topic to the free slots. The host supplies the
 * factories and binding functions for the kinds, and the code copes when one is absent. The tick
 * runs the accounts and pairs and repeats the order pass.
 */
#include "app/automation/rtd/RtdRootTopic.h"

#include <fmt/printf.h>

#include <cstring>
#include <strings.h>

#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdDocument.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/OleDate.h"
#include "platform/core/Clock.h"

namespace qel::rtd {

namespace {

constexpr const char *kRootSource = "ExcelRtdDataImpl";
// The root's order slots are refilled at most this often from the tick.
constexpr plat::FileTime kOrderRebuildInterval = 50'000'000; // 5 s

struct Word {
  const char *text;
  int index;
};

// The root's words, any letter case. "root" (its own name) reads as the
// accounts.
constexpr Word kWords[] = {
    {"Acct", RTD_RootTopic::kPropAcct},
    {"Account", RTD_RootTopic::kPropAcct},
    {"Cust", RTD_RootTopic::kPropAcct},
    {"Customer", RTD_RootTopic::kPropAcct},
    {"root", -1},
    {"Symbol", RTD_RootTopic::kPropSymbol},
    {"Stock", RTD_RootTopic::kPropSymbol},
    {"Quote", RTD_RootTopic::kPropSymbol},
    {"Order", RTD_RootTopic::kPropOrder},
    {"Arb", RTD_RootTopic::kPropArb},
    {"Clock", RTD_RootTopic::kPropClock},
    {"Time", RTD_RootTopic::kPropClock},
    {"Schema", RTD_RootTopic::kPropSchema},
    {"Help", RTD_RootTopic::kPropHelp},
    {"?", RTD_RootTopic::kPropHelp},
};

// A throw-away topic of a kind, for its schema; none when the kind is not
// in this build.
std::string KindSchema(const RTD_TopicCollection::Factory &factory, const char *placeholder, RTD_Topic &parent,
                       int level) {
  // Without a factory the placeholder line alone stands for the kind. Otherwise the topic lives
  // just for this call and enters no collection; level must not be negative, as it becomes a tab
  // count.
  if (!factory)
    return std::string(static_cast<size_t>(level), '\t') + placeholder + "\r\n";
  std::unique_ptr<RTD_Topic> topic = factory(placeholder, &parent, 0);
  return topic ? topic->GetSchema(level) : std::string();
}

} // namespace

std::string RtdVersionText() { return fmt::sprintf("Qel.RTD      rev.%d", kRtdRevision); }

RTD_RootTopic::RTD_RootTopic(ExcelRtdHost &host)
    : RTD_Topic("root", nullptr, 0), m_host(host), m_Accounts(*this, "m_Accounts", host.kinds.account),
      m_Symbols(*this, "m_Symbols", host.kinds.symbol), m_Orders(*this, "m_Orders", host.kinds.order),
      m_Arbs(*this, "m_Arbs", host.kinds.arb) {
  m_ReturnZeros = host.returnZeros;
}

RTD_RootTopic::~RTD_RootTopic() = default;

// May be null; the lookups and rebuild passes below check it before they use the document.
ExcelRtdManager *RTD_RootTopic::GetRtdManager() { return m_host.manager; }

std::string RTD_RootTopic::GetPropName(int index) {
  switch (index) {
  case -1:
    return GetDisplayName();
  case kPropAcct:
    return "Acct";
  case kPropSymbol:
    return "Symbol";
  case kPropOrder:
    return "Order";
  case kPropArb:
    return "Arb";
  case kPropClock:
    return "Clock";
  case kPropSchema:
    return "Schema";
  case kPropHelp:
    return "?";
  default:
    return "";
  }
}

// An unknown word gives 0. FindOrAddLeafTopic() then returns the root and GetPropData(0) answers
// with the help text, so a mistyped first word such as "Tme" shows the list of choices.
int RTD_RootTopic::GetPropIndex(const std::string &text) {
  for (const Word &word : kWords)
    if (strcasecmp(word.text, text.c_str()) == 0)
      return word.index;
  return 0;
}

std::string RTD_RootTopic::HelpText() { return "choose one of: " + GetPropNameList(); }

void RTD_RootTopic::GetPropData(int index, RtdValue &value) {
  switch (index) {
  case kPropAcct:
    value = RtdValue::Text(GetDisplayName());
    return;
  case kPropClock: {
    // The local time to the second.
    plat::FileTime local = plat::GetLocalFileTime();
    // File time counts units of 100 ns, so 10'000'000 is one second: 25'000'000 loses its
    // remainder of 5'000'000 and becomes 20'000'000. Reads within the same second thus give the
    // same value.
    local -= local % 10'000'000;
    value = RtdValue::Date(dov::OleDateFromFileTime(local));
    return;
  }
  case kPropSchema:
    value = RtdValue::Text("copy this to Notepad \r\n\r\nSchema for " + RtdVersionText() + "\r\n" + GetSchema(0));
    return;
  case kPropHelp:
  case 0:
    value = RtdValue::Text(HelpText());
    return;
  default:
    BugOutLog(1, kRootSource, __LINE__, "RTD_RootTopic::GetPropData( %d ) unknown prop index ??", index);
    value = RtdValue::Text("");
    return;
  }
}

// The root's words stand at level + 1 tabs and the topics under them at level + 2, so level 0
// gives one and two tabs.
std::string RTD_RootTopic::GetSchema(int level) {
  const RtdTopicKinds &kinds = m_host.kinds;
  std::string tabs1(static_cast<size_t>(level + 1), '\t');
  std::string text;
  text += tabs1 + "'Clock'\r\n";
  text += tabs1 + "'Schema'\r\n";
  text += tabs1 + "'Acct'\r\n";
  text += KindSchema(kinds.account, "<any Account Acronym> (or index number)", *this, level + 2);
  text += tabs1 + "'Symbol'\r\n";
  text += KindSchema(kinds.symbol, "<any Stock Symbol> (or index number)", *this, level + 2);
  text += tabs1 + "'Order'\r\n";
  text += KindSchema(kinds.order, "<any OrderName> (or index number)", *this, level + 2);
  text += tabs1 + "'Arb'\r\n";
  text += KindSchema(kinds.arb, "<any Pairs Arb ID> (or index number)", *this, level + 2);
  return text;
}

// Slots are numbered from 1. Symbol and order topics get no tick from here; for orders only the
// binding is repeated, and the wait counts from the last pass, whether the tick or a lookup
// started it.
void RTD_RootTopic::OnTimer() {
  for (int p = 1; p <= m_Accounts.GetSize(); ++p)
    m_Accounts.At(p)->OnTimer();
  for (int p = 1; p <= m_Arbs.GetSize(); ++p)
    m_Arbs.At(p)->OnTimer();
  if (plat::GetSystemTimeAsFileTime() - m_LastOrderRebuild > kOrderRebuildInterval)
    RebuildOrderTopics();
}

// For {"Order", "2", "ExQuan"} at position 0, "Order" picks the collection, "2" finds or adds the
// topic, and that topic resolves the rest from position 2. With no text left the root is the leaf;
// a negative position, or a symbol, order or pair word with no name after it, gives null.
RTD_Topic *RTD_RootTopic::FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) {
  if (position < 0)
    return nullptr;
  if (position >= static_cast<int>(texts.size()))
    return this;
  switch (GetPropIndex(texts[static_cast<size_t>(position)])) {
  case -1:
  case kPropAcct:
    return m_Accounts.FindOrAddLeafTopic(texts, position + 1);
  case kPropSymbol: {
    if (position + 1 >= static_cast<int>(texts.size()))
      return nullptr;
    RTD_Topic *topic = m_Symbols.FindOrAddTopic(texts[static_cast<size_t>(position + 1)]);
    if (!topic)
      return nullptr;
    // The slot's own number picks the security: slot 3 takes the third of the main list. If there
    // is none the slot stays free, and the next lookup tries again.
    if (topic->IsFree()) {
      if (std::optional<std::string> symbol = GetSecurity(topic->GetIndex())) {
        if (Security *security = GetSecurityBySymbol(*symbol)) {
          topic->PutSecurity(security);
          m_Symbols.RenameTopic(*topic);
        }
      }
    }
    return topic->FindOrAddLeafTopic(texts, position + 2);
  }
  case kPropOrder: {
    if (position + 1 >= static_cast<int>(texts.size()))
      return nullptr;
    RTD_Topic *topic = m_Orders.FindOrAddTopic(texts[static_cast<size_t>(position + 1)]);
    if (!topic)
      return nullptr;
    // Does not wait for the tick or its interval, so a new cell can have its order at once if one
    // is left to bind.
    if (topic->IsFree())
      RebuildOrderTopics();
    return topic->FindOrAddLeafTopic(texts, position + 2);
  }
  case kPropArb: {
    if (position + 1 >= static_cast<int>(texts.size()))
      return nullptr;
    RTD_Topic *topic = m_Arbs.FindOrAddTopic(texts[static_cast<size_t>(position + 1)]);
    if (!topic)
      return nullptr;
    if (topic->IsFree())
      RebuildArbTopics();
    return topic->FindOrAddLeafTopic(texts, position + 2);
  }
  default: // the clock, the schema, help and unknown words
    return this;
  }
}

// n counts from 1, so 1 is list[0]; a number outside the list or an empty entry gives nothing.
std::optional<std::string> RTD_RootTopic::GetSecurity(int n) {
  BugOutLog(4, kRootSource, __LINE__, "RTD_RootTopic::GetSecurity( %d )", n);
  ExcelRtdManager *manager = GetRtdManager();
  if (!manager)
    return std::nullopt;
  Securities *securities = manager->Document().GetSecurities();
  if (!securities)
    return std::nullopt;
  const std::vector<Security *> &list = securities->MainList();
  if (n < 1 || n > static_cast<int>(list.size()) || !list[static_cast<size_t>(n - 1)])
    return std::nullopt;
  return list[static_cast<size_t>(n - 1)]->GetSymbol();
}

// Counts along the collection to the n-th account, from 1; past the end the name is empty.
std::string RTD_RootTopic::GetAccountName(int n) {
  ExcelRtdManager *manager = GetRtdManager();
  CustomerPositionCollection *positions = manager ? manager->Document().GetPositions() : nullptr;
  if (!positions || n < 1)
    return "";
  int position = 0;
  for (const auto &[account, individual] : positions->Individuals())
    if (++position == n)
      return account;
  return "";
}

void RTD_RootTopic::RebuildOrderTopics() {
  // Stamped before the early returns, so a pass that finds nothing to do also starts the interval
  // again.
  m_LastOrderRebuild = plat::GetSystemTimeAsFileTime();
  const RtdTopicKinds &kinds = m_host.kinds;
  if (kinds.bindAccountOrders)
    for (int p = 1; p <= m_Accounts.GetSize(); ++p)
      kinds.bindAccountOrders(*m_Accounts.At(p));
  ExcelRtdManager *manager = GetRtdManager();
  DotOrderCollection *orders = manager ? manager->Document().GetOrders() : nullptr;
  if (!orders || !kinds.setOrder)
    return;
  // Moves forward only, since no slot is released during the pass. With slot 1 holding A and slots
  // 2 and 3 free, orders A, B, C, D go as follows: A is skipped, B takes 2, C takes 3, and D ends
  // the pass. Slots are added by requests, never here.
  int free = 1;
  int32_t count = orders->GetOrderCount();
  for (int32_t n = 0; n < count; ++n) {
    DotOrder *order = orders->GetOrderAt(n);
    // An order whose key already names a topic is passed over, so repeated passes do not give it a
    // second slot.
    if (!order || m_Orders.FindTopic(order->GetOrderKey()))
      continue;
    while (free <= m_Orders.GetSize() && !m_Orders.At(free)->IsFree())
      ++free;
    if (free > m_Orders.GetSize())
      return;
    RTD_Topic &slot = *m_Orders.At(free);
    kinds.setOrder(slot, *order);
    m_Orders.RenameTopic(slot);
    ++free;
  }
}

// Deals pairs to free slots in the same way as the orders, keyed by pair ID. It keeps no time and
// OnTimer() does not call it; a lookup that meets a free pair topic does.
void RTD_RootTopic::RebuildArbTopics() {
  const RtdTopicKinds &kinds = m_host.kinds;
  ExcelRtdManager *manager = GetRtdManager();
  ArbCollection *pairs = manager ? manager->Document().GetArbs() : nullptr;
  if (!pairs || !kinds.setArb)
    return;
  int free = 1;
  for (Arb *pair : pairs->GetAllPairs()) {
    if (!pair || m_Arbs.FindTopic(pair->GetArbID()))
      continue;
    while (free <= m_Arbs.GetSize() && !m_Arbs.At(free)->IsFree())
      ++free;
    if (free > m_Arbs.GetSize())
      return;
    RTD_Topic &slot = *m_Arbs.At(free);
    kinds.setArb(slot, *pair);
    m_Arbs.RenameTopic(slot);
    ++free;
  }
}

} // namespace qel::rtd
