/*
 * Answers a spreadsheet's reads of one security and leads on to the positions held in it.
 * GetPropIndex first turns a text into an index: negative for a property of the quote, positive
 * for a place in m_Positions, 0 for neither. FindOrAddLeafTopic passes positive ones on to the
 * position, while GetPropData attaches the topic to the manager and reads negative ones straight
 * from the security. Figures are not cached; OnPriceChange only moves a sequence number that
 * GetPropSeqNum reports.
 */
#include "app/automation/rtd/RtdSymbolTopic.h"

#include <algorithm>

#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdAcctTopic.h"
#include "app/automation/rtd/RtdDocument.h"
#include "app/automation/rtd/RtdKindHelpers.h"
#include "app/automation/rtd/RtdPositionTopics.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel::rtd {

namespace {

constexpr const char *kSymbolSource = "ExcelRtd";
// Positions past this place are not followed from a symbol.
constexpr int kMaxPositionPlace = 998;

// Entry i, counted from 0, stands for Prop -(i + 2): BidPrice is -2 and the closing ? is -25,
// kHelp. An insertion here without the same shift in the enum would give words the wrong figures.
const char *const kSymbolNames[] = {"BidPrice",      "AskPrice",  "LastPrice",    "BidSize",    "AskSize",
                                    "Tick",          "HighPrice", "LowPrice",     "ClosePrice", "CumulativeVolume",
                                    "VWAP",          "OpenPrice", "Remarks",      "NetChange",  "Name",
                                    "Currency",      "Symbol",    "OpenInterest", "Volatility", "AskVolatility",
                                    "BidVolatility", "AskDelta",  "BidDelta",     "?"};

bool IsOptionKey(const std::string &symbol) {
  return symbol.find("_CALL_") != std::string::npos || symbol.find("_PUT_") != std::string::npos;
}

} // namespace

RTD_SymbolTopic::RTD_SymbolTopic(const std::string &name, RTD_Topic *parent, int index)
    : RTD_Topic(name, parent, index) {
  m_SeqNum = TakeSeqNum(0);
}

RTD_SymbolTopic::~RTD_SymbolTopic() { Detach(); }

// The one place that changes m_pSec. Replacing a bound security, even by null, is logged but still
// done, and null leaves the name as it was. The name number moves only when the symbol really
// differs.
void RTD_SymbolTopic::PutSecurity(Security *security) {
  if (m_pSec && m_pSec != security)
    BugOutLog(1, kSymbolSource, __LINE__, "RTD_SymbolTopic[%s]::PutSecurity( 0x%p )  but m_pSec = 0x%p",
              GetDisplayName().c_str(), static_cast<void *>(security), static_cast<void *>(m_pSec));
  m_pSec = security;
  if (security && security->GetSymbol() != m_Name) {
    m_Name = security->GetSymbol();
    m_NameSeqNum = TakeSeqNum(m_NameSeqNum);
  }
}

void RTD_SymbolTopic::Attach() {
  if (m_Attached)
    return;
  ExcelRtdManager *manager = GetRtdManager();
  if (!manager)
    return;
  Security *security = m_pSec ? m_pSec : GetSecurityBySymbol(m_Name);
  // An unknown symbol leaves m_Attached false, so the next read looks it up again.
  if (!security)
    return;
  manager->AddSecurityTopic(this, security);
  m_Attached = true;
}

void RTD_SymbolTopic::Detach() {
  if (!m_Attached)
    return;
  m_Attached = false;
  if (ExcelRtdManager *manager = GetRtdManager())
    manager->RemoveSecurityTopic(this);
}

void RTD_SymbolTopic::Clear() { Detach(); }

void RTD_SymbolTopic::OnPriceChange() { m_PriceSeqNum = TakeSeqNum(m_PriceSeqNum); }

std::string RTD_SymbolTopic::GetPropName(int index) {
  if (index == kName)
    return GetDisplayName();
  return PropTableName(kSymbolNames, index);
}

// Order decides between equal words: the symbol's own name, then the fixed words, then position
// numbers, then accounts. An account named VWAP is thus reached only by its place. The word Symbol
// gives kName, not kSymbol, though both read the same text.
int RTD_SymbolTopic::GetPropIndex(const std::string &text) {
  if (SameText(text, GetDisplayName()) || SameText(text, "Symbol"))
    return kName;
  if (SameText(text, "Volume"))
    return kCumulativeVolume;
  if (int index = PropTableIndex(kSymbolNames, text))
    return index;
  // New position topics may have appeared since the last lookup, so the list is refreshed before a
  // number or an account is matched against it.
  GatherPositions();
  if (IsDigitsOnly(text)) {
    // A text of digits is taken as a place, never as an account name. 0 and numbers too large for
    // 32 bits are logged; with one position, 2 passes the range but still gives 0, silently.
    dov::NumberOr<int32_t> n = dov::ReadInt32InRange(text, "position number", 1, INT32_MAX);
    if (!n) {
      BugOutLog(2, kSymbolSource, __LINE__, "RTD_SymbolTopic[%s]::GetPropIndex() %s", GetPath().c_str(),
                n.error().Describe().c_str());
      return 0;
    }
    return *n <= static_cast<int32_t>(m_Positions.size()) ? *n : 0;
  }
  for (size_t p = 0; p < m_Positions.size(); ++p) {
    RTD_Topic *account = m_Positions[p]->GetParent();
    if (account && SameText(text, account->GetDisplayName()))
      return static_cast<int>(p + 1);
  }
  return 0;
}

void RTD_SymbolTopic::GetPropData(int index, RtdValue &value) {
  value = RtdValue::Text("");
  if (index == kHelp) {
    value = RtdValue::Text(LimitedHelp("chose one of: ", GetPropNameList(), 236, 255));
    return;
  }
  // Without the document its securities are gone.
  if (!GetRtdManager())
    return;
  // A topic that a client lets go stops hearing of quote changes; read
  // again, it hears of them again.
  if (!m_Name.empty() || m_pSec)
    Attach();
  // Index 0 is an unknown word and a positive one belongs to a position topic, so both stay empty
  // here.
  if (!m_pSec || index >= 0)
    return;
  Security &security = *m_pSec;
  // The lot is 64 bits wide so that its products do not overflow: 30,000,000 lots of 100 make
  // 3,000,000,000 shares, past the signed 32-bit limit.
  int64_t lot = security.GetLotSize();
  if (lot < 1)
    lot = 100;
  const auto *option = dynamic_cast<const OptionSecurity *>(m_pSec);
  switch (index) {
  case kName:
  case kSymbol:
    value = RtdValue::Text(security.GetSymbol());
    break;
  case kBidPrice:
    value = RtdValue::Double(security.GetBid());
    break;
  case kAskPrice:
    value = RtdValue::Double(security.GetAsk());
    break;
  case kLastPrice:
    value = RtdValue::Double(security.GetLast());
    break;
  case kBidSize:
    value = WholeValue(security.GetBidSize() * lot);
    break;
  case kAskSize:
    value = WholeValue(security.GetAskSize() * lot);
    break;
  case kTick: {
    int direction = security.GetTickDirection();
    value = RtdValue::Text(direction == 0 ? "+" : direction == 1 ? "-" : "");
    break;
  }
  case kHighPrice:
    value = RtdValue::Double(security.GetHigh());
    break;
  case kLowPrice:
    value = RtdValue::Double(security.GetLow());
    break;
  case kClosePrice: {
    double close = security.GetClose();
    value = RtdValue::Double(close != 0 ? close : security.GetPreviousClose());
    break;
  }
  case kCumulativeVolume:
    value = WholeValue(lot * security.GetVolumeLots());
    break;
  case kVWAP:
    value = RtdValue::Double(security.GetVwap());
    break;
  case kOpenPrice:
    value = RtdValue::Double(security.GetOpen());
    break;
  case kRemarks:
    value = RtdValue::Text(security.GetRemarks());
    break;
  case kNetChange:
    value = RtdValue::Double(security.GetNetChange());
    break;
  case kSecurityName:
    value = RtdValue::Text(security.GetName());
    break;
  case kCurrency:
    value = RtdValue::Text(security.GetCurrency());
    break;
  case kOpenInterest:
    value = RtdValue::Integer(security.GetOpenInterest());
    break;
  case kVolatility: {
    double volatility = 0;
    // Only an option key has a volatility: other names are not made into
    // option securities of the point-and-click list for nothing.
    ExcelRtdManager *manager = GetRtdManager();
    Securities *securities = manager ? manager->Document().GetSecurities() : nullptr;
    // The figure comes from the point-and-click security of this key, not from m_pSec, so a read
    // can add one there. A null or non-option result leaves 0.
    if (securities && !m_Name.empty() && IsOptionKey(m_Name))
      if (auto *pnc = dynamic_cast<OptionSecurity *>(securities->FindOrAddPNC(m_Name, kKindOption, "ExcelRtd")))
        volatility = pnc->CalcImpliedVolatility();
    value = RtdValue::Double(volatility);
    break;
  }
  case kAskVolatility:
    value = RtdValue::Double(option ? option->CalcAskVolatility() : 0);
    break;
  case kBidVolatility:
    value = RtdValue::Double(option ? option->CalcBidVolatility() : 0);
    break;
  case kAskDelta:
    value = RtdValue::Double(option ? option->CalcAskDelta() : 0);
    break;
  case kBidDelta:
    value = RtdValue::Double(option ? option->CalcBidDelta() : 0);
    break;
  default:
    break;
  }
}

int RTD_SymbolTopic::GetPropSeqNum(int index) {
  int seq = index == kName || index > 15 ? m_NameSeqNum : m_PriceSeqNum;
  return std::max(seq, m_SeqNum);
}

// Gathering runs again and again, so a position already listed is skipped. New ones go to the end,
// so a place once given keeps its meaning.
void RTD_SymbolTopic::AddPosition(RTD_PositionTopic *position) {
  if (position && std::find(m_Positions.begin(), m_Positions.end(), position) == m_Positions.end())
    m_Positions.push_back(position);
}

// Climbs to the root and collects the existing position topics in this symbol, without making any.
// A full pass may look at 99 x 599 = 59,301 positions; property words are matched earlier and skip
// it.
void RTD_SymbolTopic::GatherPositions() {
  RTD_Topic *top = this;
  while (top->GetParent())
    top = top->GetParent();
  auto *root = dynamic_cast<RTD_RootTopic *>(top);
  if (!root)
    return;
  const std::string name = GetDisplayName();
  RTD_TopicCollection &accounts = root->Accounts();
  for (int a = 1; a <= std::min(accounts.GetSize(), kMaxAccounts); ++a) {
    auto *account = dynamic_cast<RTD_AcctTopic *>(accounts.At(a));
    if (!account)
      continue;
    RTD_TopicCollection &positions = account->Positions();
    for (int p = 1; p <= std::min(positions.GetSize(), kMaxPositions); ++p) {
      auto *position = dynamic_cast<RTD_PositionTopic *>(positions.At(p));
      if (position && SameText(position->GetDisplayName(), name))
        AddPosition(position);
    }
  }
}

RTD_Topic *RTD_SymbolTopic::FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) {
  if (position < 0)
    return nullptr;
  if (position >= static_cast<int>(texts.size()))
    return this;
  int n = GetPropIndex(texts[static_cast<size_t>(position)]);
  // For Symbol, IBM, ABC, Position the text ABC may give place 1, and that position goes on from
  // the next text. A property or unknown word ends here, with this topic as the leaf.
  if (n >= 1 && n <= kMaxPositionPlace && n <= static_cast<int>(m_Positions.size()))
    return m_Positions[static_cast<size_t>(n - 1)]->FindOrAddLeafTopic(texts, position + 1);
  return this;
}

} // namespace qel::rtd
