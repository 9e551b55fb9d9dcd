/*
 * Implements an order as an object laid over an OrderData record that it points to and does not
 * free; most calls read or write one field of that record, so other holders of the record see the
 * change at once. The record pointer is used without a check and must stay valid for as long as
 * calls reach it. The host is optional, and it hears of quantity, cancelled and account changes
 * before the record takes the new value. When the record has a master order, the working
 * quantities are asked of the parent-order manager; when it has a slave order, allocation changes
 * are repeated on the parent's record. The links to replaced, related and book-linked orders live
 * in this object, not in the record, and the chain totals walk the replaced links from the oldest
 * order forward.
 */
#include "app/orders/DotOrderImpl.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderHost.h"
#include "app/orders/ParentOrderAccess.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

// The record's one-byte marks behind the order's lettered flags:
//   A stateFlagA, B shownInBlotter, C ended (rejected), D linked,
//   E marked (replace mark), F cancelRequested, G priceChangeSent;
// the to-cover flag is the record's flag3 (tag 10031).

namespace {

constexpr const char *kSecuritySource = "QEL";
// Texts the order makes are at most this long.
constexpr size_t kTextLimit = 35;

// The text comes in by value, so the caller's string stays whole. A text of 35 characters or fewer
// passes unchanged; a longer one keeps its first 35.
std::string Cut(std::string text, size_t max = kTextLimit) {
  if (text.size() > max)
    text.resize(max);
  return text;
}

// Finds the part anywhere in the text and minds capitals, so "SHRT" is found in "SSHRT EXEMPT" but
// not in "sshrt".
bool Contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// A null text leaves the field as it was, so the setters that go through here treat null as no
// change. An empty text is not null and is passed on. A setter where null has to mean something
// else must deal with it first, as SetPriceText does.
template <class Field> void SetFixed(Field &field, const char *text, size_t width) {
  if (text)
    OrderData::SetFixedText(field, text, width);
}

// The number of a text as the runtime's atof reads it.
double TextValue(const std::string &text) { return dov::dialect::LeadingDouble(text.c_str()); }

std::string IntegerText(int32_t value) { return dov::FormatInteger(value, false); }

// Router quantities are whatever the message says; sums of them must not
// overflow.
int32_t Clamped(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

// Neither pointer is taken over. A trade date of 0 is allowed and makes GetDateOrTimeText ask for
// the New York trade date each time instead.
DotOrderImpl::DotOrderImpl(OrderData *record, OrderHost *host, int32_t tradeDate)
    : m_creationNumber(OrderData::NextCreationNumber()), m_record(record), m_host(host), m_tradeDate(tradeDate) {
  // The record learns its host only when both are given; an order built without a host leaves
  // whatever host the record already had.
  if (host && record)
    record->host = host;
}

// The parent-order manager's answers, through the document.
ParentOrderAccess *DotOrderImpl::ParentAccess() const { return m_host ? m_host->GetParentOrderAccess() : nullptr; }
DotOrderImpl::~DotOrderImpl() = default;

// --- What the blotter shows of every order

std::string DotOrderImpl::GetRoute() { return m_record->targetLocation; }

// Two-digit years are split at 50: year 24 with month 3 and day 5 gives 20240305, and year 87
// gives 1987. Years of 100 and more are used as stored.
int32_t DotOrderImpl::GetDateYyyymmdd() {
  int32_t year = m_record->orderYear;
  if (year < 50)
    year += 2000;
  else if (year < 100)
    year += 1900;
  return year * 10000 + m_record->orderMonth * 100 + m_record->orderDay;
}

// Takes the year exactly as stored and adds no century, unlike GetDateYyyymmdd: 5 March gives
// 240305 when the record holds year 24 and 20240305 when it holds 2024.
int32_t DotOrderImpl::GetDateNumber() {
  return m_record->orderYear * 10000 + m_record->orderMonth * 100 + m_record->orderDay;
}

int32_t DotOrderImpl::GetYear() { return m_record->orderYear; }
// Year, month, day, branch and sequence are each followed by a remake of the order key. The field
// has to be written first, because the key is made again from the record; a new setter for one of
// these parts must do the same or the key goes stale.
void DotOrderImpl::SetYear(int32_t year) {
  m_record->orderYear = static_cast<int16_t>(year);
  m_record->RemakeOrderKey();
}
int32_t DotOrderImpl::GetFullYear() {
  return m_record->orderYear < 2000 ? m_record->orderYear + 2000 : m_record->orderYear;
}
int32_t DotOrderImpl::GetMonth() { return m_record->orderMonth; }
void DotOrderImpl::SetMonth(int32_t month) {
  m_record->orderMonth = static_cast<int16_t>(month);
  m_record->RemakeOrderKey();
}
int32_t DotOrderImpl::GetDay() { return m_record->orderDay; }
void DotOrderImpl::SetDay(int32_t day) {
  m_record->orderDay = static_cast<int16_t>(day);
  m_record->RemakeOrderKey();
}
std::string DotOrderImpl::GetBranch() { return m_record->branch; }
int32_t DotOrderImpl::GetSequence() { return m_record->sequence; }
std::string DotOrderImpl::GetSide() { return m_record->sideWord; }
int32_t DotOrderImpl::GetQuantity() { return m_record->quantity; }
std::string DotOrderImpl::GetSymbol() { return m_record->symbol; }
std::string DotOrderImpl::GetPriceText() { return m_record->priceText; }
std::string DotOrderImpl::GetTimeInForce() { return m_record->timeInForce; }
char DotOrderImpl::GetInstrumentLetter() { return m_record->instrument; }

int32_t DotOrderImpl::GetAttachedEntryCount() { return static_cast<int32_t>(m_record->routerMessages.size()); }

// The pointer leads into the record's own list. Do not keep it across AddAttachedEntry or
// PurgeAttachedEntries, which may move or drop entries.
const RouterMessageRef *DotOrderImpl::GetAttachedEntry(int32_t index) {
  if (index < 0 || index >= GetAttachedEntryCount())
    return nullptr;
  return &m_record->routerMessages[static_cast<size_t>(index)];
}

// Stores a copy of what the entry holds, so the caller's object may go away afterwards; null is
// ignored.
void DotOrderImpl::AddAttachedEntry(const RouterMessageRef *entry) {
  if (entry)
    m_record->routerMessages.push_back(*entry);
}

// Also drops a fill list that has no fills. The commission amount and basis are kept in that list,
// so they go with it and their getters answer 0 from then on.
void DotOrderImpl::PurgeAttachedEntries() {
  PruneRouterMessageRefs(m_record->routerMessages);
  if (m_record->fills && m_record->fills->GetCount() == 0)
    m_record->fills.reset();
}

// --- Desk book

double DotOrderImpl::GetLimitPriceValue() { return GetLimitPrice(); }
long DotOrderImpl::GetLeavesQuantity() const { return LeavesOf(); }
std::string DotOrderImpl::GetSideWord() const { return m_record->sideWord; }

// Quantity less cancelled less executed: 1000 with 200 cancelled and 300 executed leaves 500. The
// sum is done in 64 bits and then clamped. It can be negative when the executed and cancelled
// parts exceed the quantity, so callers compare with <= 0 and not with == 0.
int32_t DotOrderImpl::LeavesOf() const {
  return Clamped(int64_t{m_record->quantity} - m_record->cancelled - m_record->executed);
}

// --- Identity

std::string DotOrderImpl::GetOrderKey() {
  // A key the record has kept wins over one formatted from its present fields; the formatting is
  // the fallback for a record that keeps none.
  if (const std::string *kept = m_record->KeptOrderKey())
    return *kept;
  return FormatOrderKey(*m_record);
}
std::string DotOrderImpl::GetBranchSequenceKey() { return FormatBranchSequenceKey(*m_record); }

const std::string &DotOrderImpl::GetOptionExpiryText() { return m_record->seriesText; }
void DotOrderImpl::SetOptionExpiryText(const std::string &text) { m_record->seriesText = text; }
const std::string &DotOrderImpl::GetOptionDescription() { return m_record->optionDescription; }
void DotOrderImpl::SetOptionDescription(const std::string &text) { m_record->optionDescription = text; }

// Multiplies the values of the first three branch characters and puts the sequence behind them:
// branch "BCD" gives 2 * 3 * 4 = 24, and with sequence 15 the number is 240015. The product does
// not depend on the order of the letters, so "DCB" gives the same number; this is no unique key.
int32_t DotOrderImpl::GetNumericId() {
  uint32_t product = 1;
  for (size_t i = 0; i < 3; ++i) {
    // A branch shorter than three characters supplies 0 for the missing ones, which makes the
    // whole product 0 and leaves the sequence alone as the result.
    int32_t c = i < m_record->branch.size() ? static_cast<signed char>(m_record->branch[i]) : 0;
    if (c > 'A')
      c -= 64;
    // The arithmetic is unsigned because a large product may wrap, and overflow of a signed number
    // would be undefined.
    product *= static_cast<uint32_t>(c);
  }
  return static_cast<int32_t>(product * 10000u + static_cast<uint32_t>(m_record->sequence));
}

void DotOrderImpl::SetRoute(const char *route) {
  SetFixed(m_record->targetLocation, route, order_width::kTargetLocation);
}
int32_t DotOrderImpl::GetTimeNumber() { return m_record->time; }
void DotOrderImpl::SetTimeNumber(int32_t hhmmss) { m_record->time = hhmmss; }
const std::string &DotOrderImpl::GetTimeText() { return m_record->timeText; }
void DotOrderImpl::SetTimeText(const char *text) { SetFixed(m_record->timeText, text, order_width::kTimeText); }
int64_t DotOrderImpl::GetAuxStamp() { return m_record->lastMessageTime; }
void DotOrderImpl::SetAuxStamp(int64_t fileTime) { m_record->lastMessageTime = fileTime; }
int64_t DotOrderImpl::GetEntryFileTime() { return m_record->answerTime; }
// A value above zero takes precedence over the time text in GetEntryTime; with zero or less the
// text decides.
void DotOrderImpl::SetEntryFileTime(int64_t fileTime) { m_record->answerTime = fileTime; }
void DotOrderImpl::SetBranch(const char *branch) {
  SetFixed(m_record->branch, branch, order_width::kBranch);
  m_record->RemakeOrderKey();
}
void DotOrderImpl::SetSequence(int32_t sequence) {
  m_record->sequence = sequence;
  m_record->RemakeOrderKey();
}

// --- Side

char DotOrderImpl::GetSideCode() { return dov::dialect::GetFixSideCode(m_record->sideWord.c_str()); }
void DotOrderImpl::SetSide(const char *side) { SetFixed(m_record->sideWord, side, order_width::kSideWord); }
// IsBuy and IsSell look at the first letter alone, a capital, so "BUY MINUS" is a buy and "SSHRT"
// is a sell. A side that starts with any other character is neither.
bool DotOrderImpl::IsBuy() { return !m_record->sideWord.empty() && m_record->sideWord[0] == 'B'; }
bool DotOrderImpl::IsSell() { return !m_record->sideWord.empty() && m_record->sideWord[0] == 'S'; }

// "BUY" with the to-cover flag gives "BUY TO COVER". The second cut is needed because the nine
// added characters can push a long side word past the limit again.
std::string DotOrderImpl::GetSideTextWithCover() {
  std::string text = Cut(m_record->sideWord);
  if (m_record->flag3)
    text += " TO COVER";
  return Cut(text);
}

// Buys give B, XB for a cross or C to cover, with M added for a minus order, so "BUY MINUS" to
// cover gives "CM". Sells give a single code from the first test that fits. A side that is neither
// comes back as its own text, cut to the limit.
std::string DotOrderImpl::GetSideLetterCode() {
  const std::string &side = m_record->sideWord;
  if (IsBuy()) {
    // The to-cover flag outranks the cross: a crossing buy that covers gives C and not XB.
    std::string code = m_record->flag3 ? "C" : Contains(side, "CROSS") ? "XB" : "B";
    if (Contains(side, "MINUS"))
      code += "M";
    return code;
  }
  if (IsSell()) {
    // EXEMPT has to be tested before SHRT, since "SSHRT EXEMPT" contains both and would otherwise
    // come out as T.
    if (Contains(side, "EXEMPT"))
      return "XT";
    if (Contains(side, "SHRT"))
      return "T";
    if (Contains(side, "PLUS"))
      return "P";
    return Contains(side, "CROSS") ? "XS" : "S";
  }
  return Cut(side);
}

// --- Quantities

void DotOrderImpl::SetQuantity(int32_t quantity) {
  // The host is told the difference before the new quantity is stored: going from 500 to 800
  // reports 300. If the record were written first, the difference would come out as 0. The
  // difference is clamped because two far-apart quantities can exceed 32 bits.
  if (OrderHost *doc = m_host)
    doc->OnOrderQuantityChange(this, Clamped(int64_t{quantity} - m_record->quantity));
  m_record->quantity = quantity;
}

namespace {

// The order and the orders it replaces, nearest first; a replace link back
// into the chain ends it there, as if that order replaced none.
std::vector<DotOrder *> ReplaceChain(DotOrder *first) {
  // The chain starts with the order itself, so it is never empty, and callers may use back()
  // without a check.
  std::vector<DotOrder *> chain{first};
  for (DotOrder *next = first->GetReplacedOrder(); next; next = next->GetReplacedOrder()) {
    // Without this test a ring of links would loop forever. If A replaces B and B replaces A, the
    // chain is A, B and stops.
    if (std::find(chain.begin(), chain.end(), next) != chain.end())
      break;
    chain.push_back(next);
  }
  return chain;
}

} // namespace

// Works out what the order and its predecessors amount to together. Each step takes the order's
// own quantity, what the replaced order executed, and the amount by which the replaced order's
// chain total exceeds its own quantity. An order for 1000 that executed 300 and was replaced by
// 700 gives 700 + 300 + 1000 - 1000 = 1000. If that one executes 200 and is replaced by 600, the
// result is 600 + 200 + 1000 - 700 = 1100.
int32_t DotOrderImpl::GetChainQuantity() {
  std::vector<DotOrder *> chain = ReplaceChain(this);
  // The last in the chain replaces nothing that counts, so its total is its plain quantity, and
  // the sum is built from there.
  int32_t value = chain.back()->GetQuantity();
  chain.back()->SetChainQuantity(value);
  // Runs from the second oldest order to this one, because each step needs the total of the order
  // it replaced. A chain of one skips the loop. Each order on the way has its total stored, so
  // this getter writes to the other records as well.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    DotOrder *replaced = chain[i + 1];
    value =
        Clamped(int64_t{chain[i]->GetQuantity()} + replaced->GetExecutedQuantity() + value - replaced->GetQuantity());
    chain[i]->SetChainQuantity(value);
  }
  return value;
}

void DotOrderImpl::SetChainQuantity(int32_t quantity) { m_record->cachedQuantityA = quantity; }

// A running sum from the oldest order to this one, stored in each order as it passes: executions
// of 300, 200 and 0 store 300, 500 and 500. It adds the working executed quantities, so an order
// under a master order counts with the figure of its parent.
int32_t DotOrderImpl::GetChainExecutedQuantity() {
  std::vector<DotOrder *> chain = ReplaceChain(this);
  int32_t value = 0;
  for (size_t i = chain.size(); i-- > 0;) {
    value = Clamped(int64_t{value} + chain[i]->GetWorkingExecutedQuantity());
    chain[i]->SetChainExecutedQuantity(value);
  }
  return value;
}

void DotOrderImpl::SetChainExecutedQuantity(int32_t quantity) { m_record->cachedQuantityB = quantity; }

int32_t DotOrderImpl::GetExecutedQuantity() { return m_record->executed; }

// Replaces the executed total; it does not add to it. The order of the steps matters, as the
// leaves must be taken with the new total.
void DotOrderImpl::SetExecutedQuantity(int32_t quantity) {
  m_record->executed = quantity;
  // Nothing is left to cancel once the order is filled or cancelled in full, so a pending cancel
  // is dropped here.
  if (LeavesOf() <= 0 && m_record->pendingCancel > 0)
    m_record->pendingCancel = 0;
  OrderHost *doc = m_host;
  // For these accounts the order quantity follows what was executed. It goes through SetQuantity
  // and not straight to the field so that the host hears of the difference.
  if (doc && doc->IsExecutionOnlyAccount(m_record->branch))
    SetQuantity(m_record->executed);
}

double DotOrderImpl::GetExecutedValue() { return m_record->executed * m_record->averagePrice; }
double DotOrderImpl::GetAveragePrice() { return m_record->averagePrice; }
void DotOrderImpl::SetAveragePrice(double price) { m_record->averagePrice = price; }

// Nothing is due before the first execution or without a fill list. A basis other than total or
// per share also gives 0.
double DotOrderImpl::GetCommission() {
  const OrderFillList *fills = m_record->fills.get();
  if (m_record->executed == 0 || !fills)
    return 0;
  // A total is due in full from the first executed share on, whatever part of the order is done.
  if (fills->commissionBasis == kCommissionTotal)
    return fills->commissionAmount;
  // The per-share amount is divided by 100 before it is multiplied: an amount of 2.5 on 1000
  // executed shares gives 25.
  if (fills->commissionBasis == kCommissionPerShare)
    return fills->commissionAmount / 100 * m_record->executed;
  return 0;
}

void DotOrderImpl::SetNumberText(const std::string &text) { m_record->commissionText = text; }
const std::string &DotOrderImpl::GetNumberText() { return m_record->commissionText; }
double DotOrderImpl::GetCommissionAmount() { return m_record->fills ? m_record->fills->commissionAmount : 0; }

// The amount is kept in the fill list. While the record has no list the call does nothing and
// GetCommissionAmount stays at 0; the same holds for the commission type.
void DotOrderImpl::SetCommissionAmount(double amount) {
  if (m_record->fills)
    m_record->fills->commissionAmount = amount;
}

int32_t DotOrderImpl::GetCommissionType() { return m_record->fills ? m_record->fills->commissionBasis : 0; }

void DotOrderImpl::SetCommissionType(int32_t type) {
  if (m_record->fills)
    m_record->fills->commissionBasis = type;
}

int32_t DotOrderImpl::GetCancelledQuantity() { return m_record->cancelled; }

void DotOrderImpl::SetCancelledQuantity(int32_t quantity) {
  // As in SetQuantity, the host gets the difference before the record changes: 200 cancelled going
  // to 500 reports 300.
  if (OrderHost *doc = m_host)
    doc->OnOrderCancelledChange(this, Clamped(int64_t{quantity} - m_record->cancelled));
  m_record->cancelled = quantity;
}

int32_t DotOrderImpl::GetPendingCancelQuantity() { return m_record->pendingCancel; }
void DotOrderImpl::SetPendingCancelQuantity(int32_t quantity) {
  // Capped by the whole order quantity and not by the leaves: asking for 800 on an order of 500
  // keeps 500. The cap uses the quantity at this moment, and a later change of quantity does not
  // apply it again.
  m_record->pendingCancel = std::min(m_record->quantity, quantity);
}

void DotOrderImpl::SetPegDifference(int32_t value) { m_record->pegDifference = value; }
int32_t DotOrderImpl::GetPegDifference() { return m_record->pegDifference; }
// Zero and negative differences show as an empty text, and so do discretion offsets. The max floor
// differs: there 0 is a value to show and only a negative number gives an empty text.
std::string DotOrderImpl::GetPegDifferenceText() {
  return m_record->pegDifference < 1 ? std::string() : IntegerText(m_record->pegDifference);
}
void DotOrderImpl::SetDiscretionOffset(int32_t value) { m_record->discretionOffset = value; }
int32_t DotOrderImpl::GetDiscretionOffset() { return m_record->discretionOffset; }
std::string DotOrderImpl::GetDiscretionOffsetText() {
  return m_record->discretionOffset < 1 ? std::string() : IntegerText(m_record->discretionOffset);
}
void DotOrderImpl::SetMaxFloor(int32_t value) { m_record->maxFloor = value; }
int32_t DotOrderImpl::GetMaxFloor() { return m_record->maxFloor; }
std::string DotOrderImpl::GetMaxFloorText() {
  return m_record->maxFloor < 0 ? std::string() : IntegerText(m_record->maxFloor);
}

// --- Symbol and security

void DotOrderImpl::SetSymbol(const char *symbol) { SetFixed(m_record->symbol, symbol, order_width::kSymbol); }

// The symbol as people read it. GetQuoteSymbol below gives the form used to look up the security,
// and the two differ for currencies and options.
std::string DotOrderImpl::GetDisplaySymbol() {
  const std::string &symbol = m_record->symbol;
  switch (m_record->instrument) {
  case 'S':
    return symbol;
  case '$': {
    // The length is tested first so that symbol[3] exists. The code that is not the leading dollar
    // is shown: "EUR/USD" gives "EUR CURRENCY" and "USD/JPY" gives "JPY CURRENCY".
    if (symbol.size() > 3 && symbol[3] == '/' && Contains(symbol, "USD")) {
      std::string code = symbol.compare(0, 4, "USD/") == 0 ? symbol.substr(4, 3) : symbol.substr(0, 3);
      return Cut(code + " CURRENCY");
    }
    return Cut(symbol);
  }
  case 'C':
  case 'P':
    return Cut(symbol + " " + m_record->optionDescription);
  default:
    return Cut(symbol);
  }
}

std::string DotOrderImpl::GetQuoteSymbol() {
  const std::string &symbol = m_record->symbol;
  switch (m_record->instrument) {
  case 'S':
    return symbol;
  case '$': {
    // Turns the worded form back into a pair; a symbol without the word is taken to be one
    // already.
    if (!Contains(symbol, " CURRENCY"))
      return Cut(symbol);
    // Sixteen characters are a seven-character pair followed by " CURRENCY": "EUR/USD CURRENCY"
    // gives "EUR/USD".
    if (symbol.size() == 16)
      return symbol.substr(0, 7);
    // Twelve characters are a single code followed by " CURRENCY". The host decides on which side
    // the dollar stands: "EUR CURRENCY" gives "EUR/USD" if the host knows the symbol and "USD/EUR"
    // if not. Without a host the dollar comes first.
    if (symbol.size() == 12) {
      OrderHost *doc = m_host;
      std::string code = symbol.substr(0, 3);
      return doc && doc->IsKnownFxPair(symbol) ? code + "/USD" : "USD/" + code;
    }
    return Cut(symbol);
  }
  case 'C':
  case 'P': {
    // The text is cut first and the blanks are replaced afterwards: symbol "ABC" with the
    // description "JAN 50" gives "ABC_JAN_50".
    std::string text = Cut(symbol + " " + m_record->optionDescription);
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
  }
  default:
    return Cut(symbol);
  }
}

const std::string &DotOrderImpl::GetOptionSecurityName() { return m_record->GetSecurityKey(); }

// Looks the security up by the quote symbol, not by the display symbol. The answer is null without
// a host or while the host has no securities, so callers must test it.
Security *DotOrderImpl::GetSecurity() {
  OrderHost *doc = m_host;
  if (!doc || !doc->GetSecurities())
    return nullptr;
  return doc->GetSecurities()->FindOrAdd(GetQuoteSymbol(), kSecuritySource, 0, false);
}

// The route is tested first: an away order takes its currency from item O of the customer-extra
// text, even when the instrument is a currency. The record's own currency is the last resort.
std::string DotOrderImpl::GetCurrency() {
  if (IsAwayRoute())
    return dov::dialect::FindTokenValue("O", m_record->customerExtra.c_str());
  if (m_record->instrument == '$')
    return "USD";
  return m_record->GetCurrency();
}

double DotOrderImpl::GetPriceMultiplier() {
  if (IsOption())
    return 100;
  // GBX is pence, so 0.01 turns such a price into pounds: 250 becomes 2.50. The test needs a host
  // and a dash in the symbol, and the currency is worked out only when both are there.
  if (m_host && Contains(m_record->symbol, "-") && GetCurrency() == "GBX")
    return 0.01;
  return 1;
}

// --- Customer-extra items

void DotOrderImpl::SetExtraItemU(const std::string &value) { m_record->itemU = value; }
const std::string &DotOrderImpl::GetExtraItemU() { return m_record->itemU; }
const std::string &DotOrderImpl::GetExtraItemD() { return m_record->itemD; }
// Reads the customer-extra text anew on each call, so it follows SetCustomerExtra. An item X with
// an empty value counts as absent.
bool DotOrderImpl::HasExtraItemX() {
  return !dov::dialect::FindTokenValue("X", m_record->customerExtra.c_str()).empty();
}
const std::string &DotOrderImpl::GetCustomerExtra() { return m_record->customerExtra; }
void DotOrderImpl::SetCustomerExtra(const std::string &text) { m_record->customerExtra = text; }
const std::string &DotOrderImpl::GetExtraItemG() { return m_record->itemG; }
void DotOrderImpl::SetExtraItemG(const char *text) { SetFixed(m_record->itemG, text, order_width::kItemG); }
const std::string &DotOrderImpl::GetExtraItemT() { return m_record->itemT; }
void DotOrderImpl::SetExtraItemT(const std::string &value) { m_record->itemT = value; }
const std::string &DotOrderImpl::GetExtraItemC() { return m_record->itemC; }
void DotOrderImpl::SetExtraItemC(const std::string &value) { m_record->itemC = value; }
const std::string &DotOrderImpl::GetExtraItemS() { return m_record->itemS; }
void DotOrderImpl::SetExtraItemS(const std::string &value) { m_record->itemS = value; }
const std::string &DotOrderImpl::GetAltItemS() { return m_record->stationOverride; }
void DotOrderImpl::SetAltItemS(const std::string &value) { m_record->stationOverride = value; }
// The station override wins whenever it is not empty; clearing it through SetAltItemS brings item
// S back.
const std::string &DotOrderImpl::GetEffectiveItemS() {
  return m_record->stationOverride.empty() ? m_record->itemS : m_record->stationOverride.str();
}
const std::string &DotOrderImpl::GetExtraItemCG() { return m_record->itemCG; }

// This test and the ones below look at the first letter of item G, so at most one of them is true
// at a time, and none is when the item is empty.
bool DotOrderImpl::IsExtraItemGA() { return !m_record->itemG.empty() && m_record->itemG[0] == 'A'; }
bool DotOrderImpl::IsExtraItemGB() { return !m_record->itemG.empty() && m_record->itemG[0] == 'B'; }
bool DotOrderImpl::IsExtraItemGC() { return !m_record->itemG.empty() && m_record->itemG[0] == 'C'; }
bool DotOrderImpl::IsExtraItemGD() { return !m_record->itemG.empty() && m_record->itemG[0] == 'D'; }
bool DotOrderImpl::IsExtraItemGE() { return !m_record->itemG.empty() && m_record->itemG[0] == 'E'; }
bool DotOrderImpl::IsExtraItemGF() { return !m_record->itemG.empty() && m_record->itemG[0] == 'F'; }
bool DotOrderImpl::IsExtraItemGK() { return !m_record->itemG.empty() && m_record->itemG[0] == 'K'; }
bool DotOrderImpl::HasZFlagC() { return m_record->zItemC; }
bool DotOrderImpl::HasZFlagN() { return m_record->zItemN; }
bool DotOrderImpl::HasZFlagY() { return m_record->zItemY; }
bool DotOrderImpl::HasZFlagZ() { return m_record->zItemZ; }
bool DotOrderImpl::HasExtraItemIMP() { return m_record->impItem; }

// --- Prices

void DotOrderImpl::SetPriceText(const char *text) {
  // SetFixed skips a null text, so the old price is cleared first; a null then empties the price
  // instead of leaving the former one in place.
  m_record->priceText.clear();
  SetFixed(m_record->priceText, text, order_width::kPriceText);
  // A text with STP in it does not touch the limit value, which keeps what it held before. For
  // other texts the value is brought up to date here, so GetLimitPrice need not read the text
  // again.
  if (!Contains(m_record->priceText, "STP"))
    m_record->limitPriceValue = LimitOfPriceText();
  // The first price that is not empty stays: setting "10.50" and then "10.75" leaves "10.50" here.
  // Later calls do not move it; SetFirstPriceText does.
  if (m_record->firstPriceText.empty())
    m_record->firstPriceText = m_record->priceText;
}

// Remembers the last text read and its number, so that setting the same price again costs a
// comparison and no parsing.
double DotOrderImpl::LimitOfPriceText() {
  const std::string &text = m_record->priceText;
  // The kept mark tells a memory that was never filled from one that holds an empty text.
  // Comparing the text itself also catches a price changed directly in the record.
  if (!m_readLimit.kept || m_readLimit.text != text)
    m_readLimit = {.text = text, .value = TextValue(text), .kept = true};
  return m_readLimit.value;
}

const std::string &DotOrderImpl::GetFirstPriceText() { return m_record->firstPriceText; }
void DotOrderImpl::SetFirstPriceText(const char *text) {
  SetFixed(m_record->firstPriceText, text, order_width::kPriceText);
}
bool DotOrderImpl::IsMarketPrice() { return Contains(m_record->priceText, "MKT"); }
double DotOrderImpl::GetReferencePrice() { return m_record->stopPrice; }
void DotOrderImpl::SetReferencePrice(double price) { m_record->stopPrice = price; }

// Reads the price text on first use and stores the result. The marker kLimitPriceNotComputed means
// that no value has been worked out yet; it is compared exactly, which holds because it is
// assigned and not calculated.
double DotOrderImpl::GetLimitPrice() {
  if (m_record->limitPriceValue == kLimitPriceNotComputed)
    m_record->limitPriceValue = TextValue(m_record->priceText);
  return m_record->limitPriceValue;
}

// --- Account, capacity and identity texts

void DotOrderImpl::SetTimeInForce(const char *tif) { SetFixed(m_record->timeInForce, tif, order_width::kTimeInForce); }
const std::string &DotOrderImpl::GetAccount() { return m_record->account; }

void DotOrderImpl::SetAccount(const char *account) {
  // Null must return here, before the host is called; the null test in SetFixed would come too
  // late for that.
  if (!account)
    return;
  // The host moves the exposure while the order still carries the old account. Once the account is
  // overwritten, the order no longer tells where the exposure came from.
  if (OrderHost *doc = m_host)
    doc->MoveOrderExposure(this, account, true);
  SetFixed(m_record->account, account, order_width::kAccount);
}

void DotOrderImpl::SetCapacityLetter(char letter) { m_record->capacityLetter = letter; }
char DotOrderImpl::GetCapacityLetter() { return m_record->capacityLetter; }
bool DotOrderImpl::IsMarketMakerCapacity() {
  char c = m_record->capacityLetter;
  // The test for 0 is needed because strchr also finds the terminating zero, so an order with no
  // capacity letter would count as a market maker.
  return c != 0 && std::strchr("LORTXZ", c) != nullptr;
}
const std::string &DotOrderImpl::GetOnBehalfOfSubId() { return m_record->trader; }
void DotOrderImpl::SetOnBehalfOfSubId(const char *text) { SetFixed(m_record->trader, text, order_width::kTrader); }
const std::string &DotOrderImpl::GetDeliverTo() { return m_record->destinationFirm; }
void DotOrderImpl::SetDeliverTo(const char *text) {
  SetFixed(m_record->destinationFirm, text, order_width::kDestinationFirm);
}
const std::string &DotOrderImpl::GetClearingCode() { return m_record->thirdIdentityPart; }
void DotOrderImpl::SetClearingCode(const char *text) {
  SetFixed(m_record->thirdIdentityPart, text, order_width::kThirdIdentityPart);
}
const std::string &DotOrderImpl::GetListId() { return m_record->listId; }
void DotOrderImpl::SetListId(const std::string &text) { m_record->listId = text; }
bool DotOrderImpl::HasListId() { return !m_record->listId.empty(); }
const std::string &DotOrderImpl::GetTag10029() { return m_record->cmtaText; }
void DotOrderImpl::SetTag10029(const std::string &text) { m_record->cmtaText = text; }
const std::string &DotOrderImpl::GetTag5358() { return m_record->tag5358Text; }
void DotOrderImpl::SetTag5358(const std::string &text) { m_record->tag5358Text = text; }
const std::string &DotOrderImpl::GetCapacityText() { return m_record->capacityText; }
void DotOrderImpl::SetCapacityText(const std::string &text) { m_record->capacityText = text; }
const std::string &DotOrderImpl::GetSettlementText() { return m_record->settlementText; }
void DotOrderImpl::SetSettlementText(const std::string &text) { m_record->settlementText = text; }
const std::string &DotOrderImpl::GetShortCode() { return m_record->marketMakerId; }
void DotOrderImpl::SetShortCode(const char *text) {
  SetFixed(m_record->marketMakerId, text, order_width::kMarketMakerId);
}
const std::string &DotOrderImpl::GetTag5152() { return m_record->boothCode; }
const std::string &DotOrderImpl::GetNoteText() { return m_record->cancelRequestId; }
// The note text is held in the record's cancelRequestId, so a write here changes what other
// readers of that field see.
void DotOrderImpl::SetNoteText(const std::string &text) { m_record->cancelRequestId = text; }
const std::string &DotOrderImpl::GetTag10026() { return m_record->changedRoutingText; }
const std::string &DotOrderImpl::GetMatchText() { return m_record->allocationId; }
// Held in the record's allocationId, the same field SetAllocationId writes, so the later of the
// two calls wins.
void DotOrderImpl::SetMatchText(const std::string &text) { m_record->allocationId = text; }
void DotOrderImpl::SetOrdTypeText(const std::string &text) { m_record->ordTypeText = text; }
const std::string &DotOrderImpl::GetOrdTypeText() { return m_record->ordTypeText; }
void DotOrderImpl::SetExecInstText(const std::string &text) { m_record->execInstText = text; }
const std::string &DotOrderImpl::GetExecInstText() { return m_record->execInstText; }
void DotOrderImpl::SetFreeText(const std::string &text) { m_record->messageText = text; }
const std::string &DotOrderImpl::GetFreeText() { return m_record->messageText; }
void DotOrderImpl::SetSenderSubId(const std::string &text) { m_record->senderSubId = text; }
const std::string &DotOrderImpl::GetSenderSubId() { return m_record->senderSubId; }
const std::string &DotOrderImpl::GetSecurityExchange() { return m_record->listingLetters; }
void DotOrderImpl::SetSecurityExchange(const char *text) {
  SetFixed(m_record->listingLetters, text, order_width::kListingLetters);
}
// True for letters that start with N or A; other listing letters are present in the record but
// answer false here.
bool DotOrderImpl::HasSecurityExchange() {
  const std::string &letters = m_record->listingLetters;
  return !letters.empty() && (letters[0] == 'N' || letters[0] == 'A');
}
const std::string &DotOrderImpl::GetRoutingId() { return m_record->routingCode; }
void DotOrderImpl::SetRoutingId(const char *text) { SetFixed(m_record->routingCode, text, order_width::kRoutingCode); }
OrderData *DotOrderImpl::GetOrderData() { return m_record; }

void DotOrderImpl::SetCapacity(int32_t capacity) { m_record->capacityCode = capacity; }
int32_t DotOrderImpl::GetCapacity() { return m_record->capacityCode; }

std::string DotOrderImpl::GetCapacityName() {
  switch (m_record->capacityCode) {
  case 1:
    return "Agency";
  case 2:
    return "Principal";
  case 3:
    return "Riskless";
  default:
    return "Unknown";
  }
}

// A markup of 0 counts as one that was given; a negative value reads as none.
bool DotOrderImpl::IsRisklessWithMarkup() { return m_record->capacityCode == 3 && m_record->muValue >= 0; }
double DotOrderImpl::GetMarkup() { return m_record->muValue; }
void DotOrderImpl::SetMarkup(double markup) { m_record->muValue = markup; }

// --- Instrument

bool DotOrderImpl::IsCusipSymbol() {
  const std::string &symbol = m_record->symbol;
  return symbol.size() == 9 && isdigit(static_cast<unsigned char>(symbol[0]));
}
bool DotOrderImpl::IsStock() { return m_record->instrument == 'S'; }
bool DotOrderImpl::IsOption() { return m_record->instrument == 'C' || m_record->instrument == 'P'; }
bool DotOrderImpl::IsBond() { return m_record->instrument == 'B'; }
bool DotOrderImpl::IsCurrency() { return m_record->instrument == '$'; }
void DotOrderImpl::SetInstrumentLetter(char letter) { m_record->instrument = letter; }
// Gives the instrument letter itself, C or P, and 0 for anything that is not an option.
char DotOrderImpl::GetPutCall() { return IsOption() ? m_record->instrument : 0; }
char DotOrderImpl::GetOpenClose() { return m_record->openClose; }
void DotOrderImpl::SetOpenClose(char letter) { m_record->openClose = letter; }
double DotOrderImpl::GetStrike() { return m_record->strike; }
void DotOrderImpl::SetStrike(double strike) { m_record->strike = strike; }
int32_t DotOrderImpl::GetExpiryDay() { return m_record->maturityDay; }
void DotOrderImpl::SetExpiryDay(int32_t day) { m_record->maturityDay = static_cast<int16_t>(day); }
int32_t DotOrderImpl::GetExpiryMonth() { return m_record->maturityMonth; }
void DotOrderImpl::SetExpiryMonth(int32_t month) { m_record->maturityMonth = static_cast<int16_t>(month); }
int32_t DotOrderImpl::GetExpiryYear() { return m_record->maturityYear; }
void DotOrderImpl::SetExpiryYear(int32_t year) { m_record->maturityYear = static_cast<int16_t>(year); }
// "AWY" must match in full, while for "MAN" the first three characters are enough, so "MAN1" is
// away too. A route shorter than three characters compares as different and does no harm.
bool DotOrderImpl::IsAwayRoute() {
  const std::string &route = m_record->targetLocation;
  return route == "AWY" || route.compare(0, 3, "MAN") == 0;
}

// --- Flags

bool DotOrderImpl::IsFromReport() { return m_record->answeredByRouter; }
void DotOrderImpl::SetFromReport(bool on) { m_record->answeredByRouter = on; }
bool DotOrderImpl::HasTag10072() { return m_record->tag10072Set; }
bool DotOrderImpl::GetFlagA() { return m_record->stateFlagA; }
void DotOrderImpl::SetFlagA(bool on) { m_record->stateFlagA = on; }
bool DotOrderImpl::GetFlagB() { return m_record->shownInBlotter; }
void DotOrderImpl::SetFlagB(bool on) { m_record->shownInBlotter = on; }
bool DotOrderImpl::GetFlagC() { return m_record->ended; }
void DotOrderImpl::SetFlagC(bool on) { m_record->ended = on; }
bool DotOrderImpl::GetFlagD() { return m_record->linked; }
void DotOrderImpl::SetFlagD(bool on) { m_record->linked = on; }
bool DotOrderImpl::GetFlagE() { return m_record->marked; }
void DotOrderImpl::SetFlagE(bool on) { m_record->marked = on; }
bool DotOrderImpl::GetFlagF() { return m_record->cancelRequested; }
void DotOrderImpl::SetFlagF(bool on) { m_record->cancelRequested = on; }
bool DotOrderImpl::GetFlagG() { return m_record->priceChangeSent; }
void DotOrderImpl::SetFlagG(bool on) { m_record->priceChangeSent = on; }
bool DotOrderImpl::IsFromOrderMessage() { return m_record->fromMessage; }
void DotOrderImpl::SetFromOrderMessage(bool on) { m_record->fromMessage = on; }
char DotOrderImpl::GetIndicatorLetter() { return m_record->originLetter; }
void DotOrderImpl::SetIndicatorLetter(char letter) { m_record->originLetter = letter; }
bool DotOrderImpl::IsNonMember() { return m_record->nonMember; }
bool DotOrderImpl::IsPrincipal() { return m_record->principal; }
bool DotOrderImpl::IsCovered() { return m_record->covered; }
void DotOrderImpl::SetCovered(bool on) { m_record->covered = on; }
bool DotOrderImpl::IsUncovered() { return m_record->uncovered; }
void DotOrderImpl::SetUncovered(bool on) { m_record->uncovered = on; }
bool DotOrderImpl::IsCashSettlement() { return m_record->cashSettlement; }
bool DotOrderImpl::IsNextDaySettlement() { return m_record->nextDaySettlement; }
bool DotOrderImpl::IsToCover() { return m_record->flag3; }
// The flag shows up in two texts: GetSideTextWithCover adds its words, and GetSideLetterCode turns
// a buy into C.
void DotOrderImpl::SetToCover(bool on) { m_record->flag3 = on; }
bool DotOrderImpl::IsAllOrNone() { return m_record->allOrNone; }
bool DotOrderImpl::IsDoNotReduce() { return m_record->doNotReduce; }
void DotOrderImpl::SetDoNotReduce(bool on) { m_record->doNotReduce = on; }
bool DotOrderImpl::IsDoNotIncrease() { return m_record->doNotIncrease; }
void DotOrderImpl::SetDoNotIncrease(bool on) { m_record->doNotIncrease = on; }
bool DotOrderImpl::IsTryToScale() { return m_record->tryToScale; }
bool DotOrderImpl::IsNotHeld() { return m_record->notHeld; }
void DotOrderImpl::SetNotHeld(bool on) { m_record->notHeld = on; }
bool DotOrderImpl::IsBd() { return m_record->brokerDealer; }
void DotOrderImpl::SetBd(bool on) { m_record->brokerDealer = on; }
bool DotOrderImpl::IsFirm() { return m_record->firm; }
void DotOrderImpl::SetFirm(bool on) { m_record->firm = on; }
bool DotOrderImpl::IsCustomer() { return m_record->customer; }
void DotOrderImpl::SetCustomer(bool on) { m_record->customer = on; }

// --- Settlement

int32_t DotOrderImpl::GetSellerDays() { return m_record->sellerDays; }
char DotOrderImpl::GetSettlementType() { return m_record->settlementCode; }

// The code is a digit that picks the name by position, so '1' gives "Cash" and '7' gives "When
// Issued". Seller days above zero are added behind it: code '8' with 30 days gives "Sellers Option
// 30".
std::string DotOrderImpl::GetSettlementTypeName() {
  static const char *const kNames[] = {"Regular", "Cash",        "Next Day",       "T+2", "T+3", "T+4",
                                       "Future",  "When Issued", "Sellers Option", "T+5"};
  char code = m_record->settlementCode;
  // The range is tested before the table is indexed; a code that is not a digit gives an empty
  // name. A new name must go at the position of its digit.
  std::string name = code >= '0' && code <= '9' ? kNames[code - '0'] : "";
  if (m_record->sellerDays > 0)
    name += " " + IntegerText(m_record->sellerDays);
  return Cut(name);
}

// --- Links

bool DotOrderImpl::HasSlaveOrder() { return m_record->slaveOrder != nullptr; }
bool DotOrderImpl::HasMasterOrder() { return m_record->masterOrder != nullptr; }
MasterOrder *DotOrderImpl::GetMasterOrder() { return m_record->masterOrder; }
void DotOrderImpl::SetMasterOrder(MasterOrder *parent) { m_record->masterOrder = parent; }
SlaveOrder *DotOrderImpl::GetSlaveOrder() { return m_record->slaveOrder; }
void DotOrderImpl::SetSlaveOrder(SlaveOrder *child) { m_record->slaveOrder = child; }
Arb *DotOrderImpl::GetArb() { return m_record->arb; }
void DotOrderImpl::SetArb(Arb *pair) { m_record->arb = pair; }
DotOrder *DotOrderImpl::GetReplacedOrderAck() { return m_replacedOrderAck; }
void DotOrderImpl::SetReplacedOrderAck(DotOrder *order) { m_replacedOrderAck = order; }
DotOrder *DotOrderImpl::GetReplacedOrder() { return m_replacedOrder; }
// Sets this side alone; the other order's replacing link is not touched, so a caller that wants
// both directions sets both. The chain totals follow this link, and the one set by
// SetReplacedOrderAck plays no part in them.
void DotOrderImpl::SetReplacedOrder(DotOrder *order) { m_replacedOrder = order; }
DotOrder *DotOrderImpl::GetReplacingOrder() { return m_replacingOrder; }
void DotOrderImpl::SetReplacingOrder(DotOrder *order) { m_replacingOrder = order; }
DotOrder *DotOrderImpl::GetReplacingOrderAck() { return m_replacingOrderAck; }
void DotOrderImpl::SetReplacingOrderAck(DotOrder *order) { m_replacingOrderAck = order; }
bool DotOrderImpl::HasRelatedOrderKey() { return !m_record->itemR.empty(); }
void DotOrderImpl::SetRelatedOrderKey(const std::string &key) { m_record->itemR = key; }
const std::string &DotOrderImpl::GetRelatedOrderKey() { return m_record->itemR; }
DotOrder *DotOrderImpl::GetRelatedOrder() { return m_relatedOrder; }

// Copies the other order's key as it is now, so a later change to that order's date, branch or
// sequence is not followed. Passing null clears the pointer but keeps the key, and
// HasRelatedOrderKey can still be true with no related order at hand.
void DotOrderImpl::SetRelatedOrder(DotOrder *order) {
  m_relatedOrder = order;
  if (order)
    m_record->itemR = order->GetOrderKey();
}

DotOrder *DotOrderImpl::GetReferringOrder(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_referringOrders.size())
    return nullptr;
  return m_referringOrders[static_cast<size_t>(index)];
}

// Appends without looking for the order first, so the same order added twice takes two places.
void DotOrderImpl::AddReferringOrder(DotOrder *order) { m_referringOrders.push_back(order); }
DotOrder *DotOrderImpl::GetBookLinkedOrder() { return m_bookLinkedOrder; }
void DotOrderImpl::SetBookLinkedOrder(DotOrder *order) { m_bookLinkedOrder = order; }
DotOrder *DotOrderImpl::GetBookLinkingOrder() { return m_bookLinkingOrder; }
void DotOrderImpl::SetBookLinkingOrder(DotOrder *order) { m_bookLinkingOrder = order; }
AllocationLink *DotOrderImpl::GetAllocationObject() { return m_allocationObject; }
void DotOrderImpl::SetAllocationObject(AllocationLink *allocation) { m_allocationObject = allocation; }

// --- Fills

int32_t DotOrderImpl::AddFill(std::unique_ptr<OrderFill> fill) {
  if (!fill)
    return -1;
  return m_record->AddFill(std::move(fill));
}

bool DotOrderImpl::IsDuplicateFill(OrderFill &fill) { return m_record->fills && m_record->fills->IsDuplicate(fill); }
int32_t DotOrderImpl::GetFillCount() { return m_record->fills ? m_record->fills->GetCount() : 0; }

OrderFill *DotOrderImpl::GetFill(int32_t index) { return m_record->fills ? m_record->fills->Get(index) : nullptr; }
// The getters for one fill go through here and answer zero, false or an empty text when there is
// no list or no such fill.
const OrderFill *DotOrderImpl::FillAt(int32_t index) const {
  return m_record->fills ? m_record->fills->Get(index) : nullptr;
}

// The number behind the first point is the index of the fill, counted from 0: a reference ending
// in ".2" names the third fill. No text, no point or an index outside the list gives null. What
// stands before the point is not compared with this order.
OrderFill *DotOrderImpl::GetFillByReference(const char *reference) {
  if (!reference || !*reference || !m_record->fills)
    return nullptr;
  const char *point = std::strchr(reference, '.');
  if (!point)
    return nullptr;
  long index = dov::dialect::LeadingLong(point + 1);
  // Checked as a long, before the cast below, so that a huge number cannot be narrowed into a
  // valid index.
  if (index < 0 || index >= GetFillCount())
    return nullptr;
  return GetFill(static_cast<int32_t>(index));
}

std::string DotOrderImpl::GetFillTimeText(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill ? dov::FormatTimeOfDay(fill->time) : std::string();
}

int32_t DotOrderImpl::GetFillTime(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill ? fill->time : 0;
}

bool DotOrderImpl::IsFillPossibleDuplicate(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill && fill->IsPossibleDuplicate();
}

bool DotOrderImpl::IsFillFlagB(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill && fill->matched;
}

bool DotOrderImpl::IsFillFlagA(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill && fill->duplicate;
}

std::string DotOrderImpl::GetFillStatusText(int32_t index) { return std::string(GetFillStatusView(index)); }

// The tests are ranked and the first that fits wins, so a next-day fill that is also busted shows
// "ND". The view points at constant texts or at the record's side word and must not be kept past a
// change of side; GetFillStatusText makes a copy for that.
std::string_view DotOrderImpl::GetFillStatusView(int32_t index) {
  const OrderFill *fill = FillAt(index);
  if (!fill)
    return {};
  if (fill->flags & kFillNextDay)
    return "ND";
  if (fill->flags & kFillOut)
    return "UR OUT";
  if (fill->flags & kFillStopped)
    return "UR STPD";
  if (fill->flags & kFillBusted)
    return "X";
  if (fill->correctedPrice != 0)
    return "CORRECTED PRICE";
  if (fill->fromAdmin)
    return "?";
  // Side words and the words their executions are shown with: "BUY" becomes "BOT" and "SSHRT"
  // becomes "SLD SHRT".
  static const struct {
    const char *side;
    std::string_view execution;
  } kForms[] = {{"BUY", "BOT"},
                {"SL", "SLD"},
                {"SSHRT", "SLD SHRT"},
                {"SSHRT EXEMPT", "SLD SHRT EXEMPT"},
                {"SSHRT*EXEMPT", "SLD SHRT EXEMPT"},
                {"SL PLUS", "SLD PLUS"},
                {"SL*PLUS", "SLD PLUS"},
                {"BUY MINUS", "BOT MINUS"},
                {"BUY*MINUS", "BOT MINUS"}};
  // Whole words are compared without regard to capitals, so "sl plus" gives "SLD PLUS". A side
  // word with no row is shown as it stands.
  for (const auto &row : kForms)
    if (strcasecmp(m_record->sideWord.c_str(), row.side) == 0)
      return row.execution;
  return m_record->sideWord;
}

// The first letter of what GetFillStatusView shows, found without the table where possible. The
// tests must keep the same order as there; a new status needs a place in both, or the letter and
// the text will disagree.
char DotOrderImpl::GetFillStatusLetter(int32_t index) {
  const OrderFill *fill = FillAt(index);
  if (!fill)
    return '\0';
  if (fill->flags & kFillNextDay)
    return 'N';
  if (fill->flags & (kFillOut | kFillStopped))
    return 'U';
  if (fill->flags & kFillBusted)
    return 'X';
  if (fill->correctedPrice != 0)
    return 'C';
  if (fill->fromAdmin)
    return '?';
  // Every execution form starts with the letter of its side word in
  // capitals, so a side word that starts with any other letter than a
  // small 'b' or 's' gives its own first letter, matched to a form or not.
  const std::string &side = m_record->sideWord;
  const char first = side.empty() ? '\0' : side[0];
  // A small letter needs the table: "buy" matches a row and gives B from "BOT", while an unmatched
  // word with a small first letter gives that small letter.
  if (first != 'b' && first != 's')
    return first;
  const std::string_view verb = GetFillStatusView(index);
  return verb.empty() ? '\0' : verb[0];
}

int32_t DotOrderImpl::GetFillQuantity(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill ? fill->quantity : 0;
}

int32_t DotOrderImpl::GetFillNumberB(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill ? fill->reportNumber : 0;
}

double DotOrderImpl::GetFillPrice(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill ? fill->price : 0;
}

int32_t DotOrderImpl::GetFillNumberA(int32_t index) {
  const OrderFill *fill = FillAt(index);
  return fill ? fill->leaves : 0;
}

// --- Allocation

OrderData *DotOrderImpl::ParentRecord() {
  ParentOrderAccess *access = ParentAccess();
  if (!m_record->slaveOrder || !access)
    return nullptr;
  OrderData *parent = access->GetParentOrderData(*m_record->slaveOrder);
  // A parent that shares this record counts as none; otherwise callers would apply the same change
  // to it twice.
  return parent == m_record ? nullptr : parent;
}

std::string DotOrderImpl::GetAllocationId() {
  return m_record->allocation ? m_record->allocation->GetAllocationId() : std::string();
}

// The order's own record comes first and then the parent's, if there is one, so the two stay in
// step; AddAllocationEntry and RemoveAllocation work the same way.
void DotOrderImpl::SetAllocation(const AllocationLink *allocation) {
  m_record->AttachAllocation(allocation);
  if (OrderData *parent = ParentRecord())
    parent->AttachAllocation(allocation);
}

void DotOrderImpl::AddAllocationEntry(const std::string &account, int32_t quantity, double amount,
                                      const CCustomerShare *reference, const std::string &text1,
                                      const std::string &text2, const std::string &text3) {
  m_record->AddAllocationEntry(account, quantity, amount, reference, text1, text2, text3);
  if (OrderData *parent = ParentRecord())
    parent->AddAllocationEntry(account, quantity, amount, reference, text1, text2, text3);
}

int32_t DotOrderImpl::GetAllocationEntryCount() { return m_record->allocation ? m_record->allocation->GetCount() : 0; }

OrderAllocationEntry *DotOrderImpl::GetAllocationEntry(int32_t index) {
  return m_record->allocation ? m_record->allocation->Get(index) : nullptr;
}

void DotOrderImpl::RemoveAllocation() {
  m_record->DetachAllocation();
  if (OrderData *parent = ParentRecord())
    parent->DetachAllocation();
}

bool DotOrderImpl::HasSeveralAllocationParts() {
  return m_record->allocation && m_record->allocation->GetPartCount() >= 2;
}

int32_t DotOrderImpl::GetAllocationFlag() {
  return m_record->allocation && m_record->allocation->IsChangeOfCustomer() ? 1 : 0;
}

// Writes the record's text field. GetAllocationId reads the attached allocation and not this
// field, so it does not give back what is set here; GetMatchText does.
void DotOrderImpl::SetAllocationId(const std::string &id) { m_record->allocationId = id; }

std::string DotOrderImpl::GetTypeXAllocationId() { return GetAllocationId(); }

void DotOrderImpl::SetTypeXAllocation(const AllocationLink &allocation) { SetAllocation(&allocation); }

void DotOrderImpl::AddAllocationFill(const std::string &account, int32_t quantity, double ratio, double commission,
                                     const std::string &extra, const std::string &rep,
                                     const std::string &commissionType) {
  // Each record gets an entry of its own because the allocation takes the entry over. A record
  // without an allocation is skipped, so the fill may land in one of the two and not in the other.
  auto add = [&](OrderData &record) {
    if (!record.allocation)
      return;
    auto entry = std::make_unique<OrderAllocationEntry>();
    entry->account = account;
    entry->quantity = quantity;
    entry->ratio = ratio;
    entry->amount = commission;
    entry->text1 = extra;
    entry->text2 = rep;
    entry->text3 = commissionType;
    record.allocation->Add(std::move(entry));
  };
  add(*m_record);
  if (OrderData *parent = ParentRecord())
    add(*parent);
}

void DotOrderImpl::ClearTypeXAllocation() { RemoveAllocation(); }

int32_t DotOrderImpl::ReservedNumberA() { return 0; }
std::string DotOrderImpl::ReservedTextA() { return {}; }
std::string DotOrderImpl::ReservedTextB() { return {}; }
int32_t DotOrderImpl::ReservedNumberB() { return 0; }

// --- Listeners

const OrderListener *DotOrderImpl::AddListener(plat::WindowId window, plat::LParam parameter) {
  // A parameter of 0 accepts any entry of the window: if the window is registered with 7, adding
  // it with 0 returns that entry. Adding it with 8 makes a second one.
  for (const OrderListener &listener : m_listeners)
    if (listener.window == window && (parameter == 0 || parameter == listener.parameter))
      return &listener;
  m_listeners.push_back({window, parameter});
  return &m_listeners.back();
}

// Here both values must match exactly and 0 is no wildcard: removing with 0 leaves an entry
// registered with 7 in place. Pointers from AddListener to a removed entry become invalid.
void DotOrderImpl::RemoveListener(plat::WindowId window, plat::LParam parameter) {
  m_listeners.remove_if([&](const OrderListener &l) { return l.window == window && l.parameter == parameter; });
}

// --- Working quantities

int32_t DotOrderImpl::GetWorkingExecutedQuantity() {
  // The manager is asked for only when there is a master order. Without one, or without a manager,
  // the order's own figure is used; the other working quantities decide in the same way.
  if (ParentOrderAccess *access = m_record->masterOrder ? ParentAccess() : nullptr)
    return access->GetExecutedQuantity(*m_record->masterOrder);
  return m_record->executed;
}

double DotOrderImpl::GetWorkingExecutedValue() {
  if (ParentOrderAccess *access = m_record->masterOrder ? ParentAccess() : nullptr)
    return access->GetExecutedValue(*m_record->masterOrder);
  return GetExecutedValue();
}

int32_t DotOrderImpl::GetWorkingCancelledQuantity() {
  if (ParentOrderAccess *access = m_record->masterOrder ? ParentAccess() : nullptr)
    return access->GetCancelledQuantity(*m_record->masterOrder);
  return m_record->cancelled;
}

// With a parent, the open part is its total less cancelled and executed: 1000 less 200 and 300
// gives 500.
int32_t DotOrderImpl::GetWorkingOpenQuantity() {
  if (ParentOrderAccess *access = m_record->masterOrder ? ParentAccess() : nullptr) {
    const MasterOrder &parent = *m_record->masterOrder;
    // Computed in 64 bits and held at 0 when the parent is overfilled. The fallback to LeavesOf
    // has no such floor and may be negative.
    int64_t open = int64_t{access->GetTotalQuantity(parent)} -
                   (int64_t{access->GetCancelledQuantity(parent)} + access->GetExecutedQuantity(parent));
    return Clamped(std::max<int64_t>(open, 0));
  }
  return LeavesOf();
}

int32_t DotOrderImpl::GetWorkingIntradayOpenQuantity() {
  if (ParentOrderAccess *access = m_record->masterOrder ? ParentAccess() : nullptr)
    return access->GetOpenQuantityIntraday(*m_record->masterOrder);
  return LeavesOf();
}

int32_t DotOrderImpl::GetWorkingTotalQuantity() {
  if (ParentOrderAccess *access = m_record->masterOrder ? ParentAccess() : nullptr)
    return access->GetTotalQuantity(*m_record->masterOrder);
  return m_record->quantity;
}

// Under a parent the average is worked out from its executed value and quantity: 30150 over 300
// shares gives 100.5.
double DotOrderImpl::GetWorkingAveragePrice() {
  if (!m_record->masterOrder || !ParentAccess())
    return m_record->averagePrice;
  int32_t executed = GetWorkingExecutedQuantity();
  // Nothing executed gives 0 instead of a division by zero.
  return executed == 0 ? 0 : GetWorkingExecutedValue() / executed;
}

// --- Times

std::string DotOrderImpl::GetDateOrTimeText() {
  if (GetDateNumber() < (m_tradeDate ? m_tradeDate : NewYorkTradeDate())) {
    // Brings the year down to two digits: 5 March 2024 shows as "03/05/24".
    int year = m_record->orderYear > 2000 ? m_record->orderYear - 2000 : m_record->orderYear;
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", m_record->orderMonth, m_record->orderDay, year);
    return Cut(text);
  }
  return Cut(m_record->timeText, 9);
}

namespace {

// Reads up to three whole numbers of a time text separated by `separator`,
// as the entry time has always been read ("%d/%d/%d", "%d:%d:%d"): blanks
// before each number and a sign are taken, and the reading stops at the first
// piece that does not fit. A number past six digits is refused rather than
// wrapped into range. Returns how many numbers were read. The blotter sorts
// by this on every row it files, so it stays clear of the scanf family.
int ReadTimeNumbers(const char *text, char separator, int (&out)[3]) {
  // Numbers that were not read leave their place in the output untouched, so callers fill it with
  // zeros first: "9:30" returns 2 and the seconds stay 0.
  const char *p = text;
  for (int count = 0; count < 3; ++count) {
    if (count > 0) {
      // The separator must follow the number directly, with no blank before it, whereas blanks
      // after it are skipped below.
      if (*p != separator)
        return count;
      ++p;
    }
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
      ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
      negative = *p++ == '-';
    if (*p < '0' || *p > '9')
      return count;
    int value = 0;
    int digits = 0;
    // Digits past the sixth are still stepped over but no longer added, so the value cannot
    // overflow. Leading zeros count as digits as well.
    for (; *p >= '0' && *p <= '9'; ++p)
      if (++digits <= 6)
        value = value * 10 + (*p - '0');
    if (digits > 6)
      value = 1'000'000; // out of every range the callers accept, either sign
    out[count] = negative ? -value : value;
  }
  return 3;
}

} // namespace

// Gives the answer time when there is one, otherwise the moment the time text names, in file-time
// units. Zero means that neither gives a usable time, so callers must not take it for a real one.
int64_t DotOrderImpl::GetEntryTime() {
  if (m_record->answerTime > 0)
    return m_record->answerTime;
  const std::string &text = m_record->timeText;
  if (text.empty())
    return 0;
  constexpr plat::FileTime kDay = plat::kFileTimePerSecond * 86400;
  // Today's date is read only when the text does not carry all of it.
  auto now = [] { return plat::GetLocalFileTime(); };
  // Today at hour:minute:second, local.
  const auto todayAt = [&](int hour, int minute, int second) -> int64_t {
    const plat::FileTime today = now();
    if (today < 0)
      return 0;
    // The whole-number division drops the time of day and leaves today's local midnight, to which
    // the given time is added: 09:30:00 adds 34200 seconds.
    return today / kDay * kDay + (int64_t{hour} * 3600 + minute * 60 + second) * plat::kFileTimePerSecond;
  };
  // The form every order's text is written in, "HH:MM:SS": the blotter reads
  // it for each new order row it files, and the general reader below takes
  // most of that. These are the numbers it reads from that form.
  if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
    // The difference is unsigned, so a character below '0' wraps to a very large number and the
    // single test for at most 9 turns away both sides.
    const auto digit = [&text](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(text[at]) - '0'); };
    const unsigned digits[6] = {digit(0), digit(1), digit(3), digit(4), digit(6), digit(7)};
    // A text of this shape with something other than a digit in it, such as " 9:30:00", is left to
    // the general reader below, which accepts the blank.
    if (std::all_of(std::begin(digits), std::end(digits), [](unsigned d) { return d <= 9; })) {
      const int hour = static_cast<int>(digits[0] * 10 + digits[1]);
      const int minute = static_cast<int>(digits[2] * 10 + digits[3]);
      const int second = static_cast<int>(digits[4] * 10 + digits[5]);
      // A leap second is no time of the day.
      return hour <= 23 && minute <= 59 && second <= 59 ? todayAt(hour, minute, second) : 0;
    }
  }
  plat::SystemTime when;
  bool have_date = false;
  // A slash means a date, month first. It is tried before the time form.
  if (text.find('/') != std::string::npos) {
    int parts[3] = {0, 0, 0};
    int read = ReadTimeNumbers(text.c_str(), '/', parts);
    int month = parts[0], day = parts[1], year = parts[2];
    // Checked before the narrowing below: a month of 65537 is no January.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 9999)
      read = 0;
    // Month and day are enough: "3/5" takes the current year. A year that is given is split at 50
    // as in GetDateYyyymmdd, so 24 becomes 2024 and 87 becomes 1987.
    if (read >= 2) {
      if (read == 2) {
        plat::SystemTime today;
        plat::FileTimeToSystemTime(now(), today);
        year = today.wYear;
      } else if (year < 50)
        year += 2000;
      else if (year < 100)
        year += 1900;
      when.wYear = static_cast<uint16_t>(year);
      when.wMonth = static_cast<uint16_t>(month);
      when.wDay = static_cast<uint16_t>(day);
      have_date = true;
    }
  }
  // A date and a time cannot both be read: the first number is followed by
  // either '/' or ':'.
  if (!have_date && text.find(':') != std::string::npos) {
    int parts[3] = {0, 0, 0};
    // Hours and minutes are required and the seconds are optional; when absent they stay at the 0
    // set above.
    const int read = ReadTimeNumbers(text.c_str(), ':', parts);
    const int hour = parts[0], minute = parts[1], second = parts[2];
    // A leap second is no time of the day.
    if (read >= 2 && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59)
      return todayAt(hour, minute, second);
  }
  plat::FileTime result = 0;
  // The checks above take a day of 31 for any month, so the conversion has the last word, and a
  // date it refuses ends as 0.
  if (have_date && plat::SystemTimeToFileTime(when, result))
    return result;
  return 0;
}

} // namespace qel
