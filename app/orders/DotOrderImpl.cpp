#include "app/orders/DotOrderImpl.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::string Cut(std::string text, size_t max = kTextLimit) {
  if (text.size() > max)
    text.resize(max);
  return text;
}

bool Contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

void SetFixed(std::string &field, const char *text, size_t width) {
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

DotOrderImpl::DotOrderImpl(OrderData *record, OrderHost *host, int32_t tradeDate)
    : record_(record), host_(host), tradeDate_(tradeDate) {
  if (host && record)
    record->host = host;
}

// The parent-order manager's answers, through the document.
ParentOrderAccess *DotOrderImpl::ParentAccess() const { return host_ ? host_->GetParentOrderAccess() : nullptr; }
DotOrderImpl::~DotOrderImpl() = default;

// --- What the blotter shows of every order

std::string DotOrderImpl::GetRoute() { return record_->targetLocation; }

int32_t DotOrderImpl::GetDateYyyymmdd() {
  int32_t year = record_->orderYear;
  if (year < 50)
    year += 2000;
  else if (year < 100)
    year += 1900;
  return year * 10000 + record_->orderMonth * 100 + record_->orderDay;
}

int32_t DotOrderImpl::GetDateNumber() {
  return record_->orderYear * 10000 + record_->orderMonth * 100 + record_->orderDay;
}

int32_t DotOrderImpl::GetYear() { return record_->orderYear; }
void DotOrderImpl::SetYear(int32_t year) { record_->orderYear = static_cast<int16_t>(year); }
int32_t DotOrderImpl::GetFullYear() {
  return record_->orderYear < 2000 ? record_->orderYear + 2000 : record_->orderYear;
}
int32_t DotOrderImpl::GetMonth() { return record_->orderMonth; }
void DotOrderImpl::SetMonth(int32_t month) { record_->orderMonth = static_cast<int16_t>(month); }
int32_t DotOrderImpl::GetDay() { return record_->orderDay; }
void DotOrderImpl::SetDay(int32_t day) { record_->orderDay = static_cast<int16_t>(day); }
std::string DotOrderImpl::GetBranch() { return record_->branch; }
int32_t DotOrderImpl::GetSequence() { return record_->sequence; }
std::string DotOrderImpl::GetSide() { return record_->sideWord; }
int32_t DotOrderImpl::GetQuantity() { return record_->quantity; }
std::string DotOrderImpl::GetSymbol() { return record_->symbol; }
std::string DotOrderImpl::GetPriceText() { return record_->priceText; }
std::string DotOrderImpl::GetTimeInForce() { return record_->timeInForce; }
char DotOrderImpl::GetInstrumentLetter() { return record_->instrument; }

int32_t DotOrderImpl::GetAttachedEntryCount() { return static_cast<int32_t>(record_->routerMessages.size()); }

const RouterMessageRef *DotOrderImpl::GetAttachedEntry(int32_t index) {
  if (index < 0 || index >= GetAttachedEntryCount())
    return nullptr;
  return &record_->routerMessages[static_cast<size_t>(index)];
}

void DotOrderImpl::AddAttachedEntry(const RouterMessageRef *entry) {
  if (entry)
    record_->routerMessages.push_back(*entry);
}

void DotOrderImpl::PurgeAttachedEntries() {
  PruneRouterMessageRefs(record_->routerMessages);
  if (record_->fills && record_->fills->GetCount() == 0)
    record_->fills.reset();
}

// --- Desk book

double DotOrderImpl::GetLimitPriceValue() { return GetLimitPrice(); }
long DotOrderImpl::GetLeavesQuantity() const { return LeavesOf(); }
std::string DotOrderImpl::GetSideWord() const { return record_->sideWord; }

int32_t DotOrderImpl::LeavesOf() const {
  return Clamped(int64_t{record_->quantity} - record_->cancelled - record_->executed);
}

// --- Identity

std::string DotOrderImpl::GetOrderKey() { return FormatOrderKey(*record_); }
std::string DotOrderImpl::GetBranchSequenceKey() { return FormatBranchSequenceKey(*record_); }

const std::string &DotOrderImpl::GetOptionExpiryText() { return record_->seriesText; }
void DotOrderImpl::SetOptionExpiryText(const std::string &text) { record_->seriesText = text; }
const std::string &DotOrderImpl::GetOptionDescription() { return record_->optionDescription; }
void DotOrderImpl::SetOptionDescription(const std::string &text) { record_->optionDescription = text; }

int32_t DotOrderImpl::GetNumericId() {
  uint32_t product = 1;
  for (size_t i = 0; i < 3; ++i) {
    int32_t c = i < record_->branch.size() ? static_cast<signed char>(record_->branch[i]) : 0;
    if (c > 'A')
      c -= 64;
    product *= static_cast<uint32_t>(c);
  }
  return static_cast<int32_t>(product * 10000u + static_cast<uint32_t>(record_->sequence));
}

void DotOrderImpl::SetRoute(const char *route) {
  SetFixed(record_->targetLocation, route, order_width::kTargetLocation);
}
int32_t DotOrderImpl::GetTimeNumber() { return record_->time; }
void DotOrderImpl::SetTimeNumber(int32_t hhmmss) { record_->time = hhmmss; }
const std::string &DotOrderImpl::GetTimeText() { return record_->timeText; }
void DotOrderImpl::SetTimeText(const char *text) { SetFixed(record_->timeText, text, order_width::kTimeText); }
int64_t DotOrderImpl::GetAuxStamp() { return record_->lastMessageTime; }
void DotOrderImpl::SetAuxStamp(int64_t fileTime) { record_->lastMessageTime = fileTime; }
int64_t DotOrderImpl::GetEntryFileTime() { return record_->answerTime; }
void DotOrderImpl::SetEntryFileTime(int64_t fileTime) { record_->answerTime = fileTime; }
void DotOrderImpl::SetBranch(const char *branch) { SetFixed(record_->branch, branch, order_width::kBranch); }
void DotOrderImpl::SetSequence(int32_t sequence) { record_->sequence = sequence; }

// --- Side

char DotOrderImpl::GetSideCode() { return dov::dialect::GetFixSideCode(record_->sideWord.c_str()); }
void DotOrderImpl::SetSide(const char *side) { SetFixed(record_->sideWord, side, order_width::kSideWord); }
bool DotOrderImpl::IsBuy() { return !record_->sideWord.empty() && record_->sideWord[0] == 'B'; }
bool DotOrderImpl::IsSell() { return !record_->sideWord.empty() && record_->sideWord[0] == 'S'; }

std::string DotOrderImpl::GetSideTextWithCover() {
  std::string text = Cut(record_->sideWord);
  if (record_->flag3)
    text += " TO COVER";
  return Cut(text);
}

std::string DotOrderImpl::GetSideLetterCode() {
  const std::string &side = record_->sideWord;
  if (IsBuy()) {
    std::string code = record_->flag3 ? "C" : Contains(side, "CROSS") ? "XB" : "B";
    if (Contains(side, "MINUS"))
      code += "M";
    return code;
  }
  if (IsSell()) {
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
  if (OrderHost *doc = host_)
    doc->OnOrderQuantityChange(this, Clamped(int64_t{quantity} - record_->quantity));
  record_->quantity = quantity;
}

namespace {

// The order and the orders it replaces, nearest first; a replace link back
// into the chain ends it there, as if that order replaced none.
std::vector<DotOrder *> ReplaceChain(DotOrder *first) {
  std::vector<DotOrder *> chain{first};
  for (DotOrder *next = first->GetReplacedOrder(); next; next = next->GetReplacedOrder()) {
    if (std::find(chain.begin(), chain.end(), next) != chain.end())
      break;
    chain.push_back(next);
  }
  return chain;
}

} // namespace

int32_t DotOrderImpl::GetChainQuantity() {
  std::vector<DotOrder *> chain = ReplaceChain(this);
  int32_t value = chain.back()->GetQuantity();
  chain.back()->SetChainQuantity(value);
  for (size_t i = chain.size() - 1; i-- > 0;) {
    DotOrder *replaced = chain[i + 1];
    value =
        Clamped(int64_t{chain[i]->GetQuantity()} + replaced->GetExecutedQuantity() + value - replaced->GetQuantity());
    chain[i]->SetChainQuantity(value);
  }
  return value;
}

void DotOrderImpl::SetChainQuantity(int32_t quantity) { record_->cachedQuantityA = quantity; }

int32_t DotOrderImpl::GetChainExecutedQuantity() {
  std::vector<DotOrder *> chain = ReplaceChain(this);
  int32_t value = 0;
  for (size_t i = chain.size(); i-- > 0;) {
    value = Clamped(int64_t{value} + chain[i]->GetWorkingExecutedQuantity());
    chain[i]->SetChainExecutedQuantity(value);
  }
  return value;
}

void DotOrderImpl::SetChainExecutedQuantity(int32_t quantity) { record_->cachedQuantityB = quantity; }

int32_t DotOrderImpl::GetExecutedQuantity() { return record_->executed; }

void DotOrderImpl::SetExecutedQuantity(int32_t quantity) {
  record_->executed = quantity;
  if (LeavesOf() <= 0 && record_->pendingCancel > 0)
    record_->pendingCancel = 0;
  OrderHost *doc = host_;
  if (doc && doc->IsExecutionOnlyAccount(record_->branch))
    SetQuantity(record_->executed);
}

double DotOrderImpl::GetExecutedValue() { return record_->executed * record_->averagePrice; }
double DotOrderImpl::GetAveragePrice() { return record_->averagePrice; }
void DotOrderImpl::SetAveragePrice(double price) { record_->averagePrice = price; }

double DotOrderImpl::GetCommission() {
  const OrderFillList *fills = record_->fills.get();
  if (record_->executed == 0 || !fills)
    return 0;
  if (fills->commissionBasis == kCommissionTotal)
    return fills->commissionAmount;
  if (fills->commissionBasis == kCommissionPerShare)
    return fills->commissionAmount / 100 * record_->executed;
  return 0;
}

void DotOrderImpl::SetNumberText(const std::string &text) { record_->commissionText = text; }
const std::string &DotOrderImpl::GetNumberText() { return record_->commissionText; }
double DotOrderImpl::GetCommissionAmount() { return record_->fills ? record_->fills->commissionAmount : 0; }

void DotOrderImpl::SetCommissionAmount(double amount) {
  if (record_->fills)
    record_->fills->commissionAmount = amount;
}

int32_t DotOrderImpl::GetCommissionType() { return record_->fills ? record_->fills->commissionBasis : 0; }

void DotOrderImpl::SetCommissionType(int32_t type) {
  if (record_->fills)
    record_->fills->commissionBasis = type;
}

int32_t DotOrderImpl::GetCancelledQuantity() { return record_->cancelled; }

void DotOrderImpl::SetCancelledQuantity(int32_t quantity) {
  if (OrderHost *doc = host_)
    doc->OnOrderCancelledChange(this, Clamped(int64_t{quantity} - record_->cancelled));
  record_->cancelled = quantity;
}

int32_t DotOrderImpl::GetPendingCancelQuantity() { return record_->pendingCancel; }
void DotOrderImpl::SetPendingCancelQuantity(int32_t quantity) {
  record_->pendingCancel = std::min(record_->quantity, quantity);
}

void DotOrderImpl::SetPegDifference(int32_t value) { record_->pegDifference = value; }
int32_t DotOrderImpl::GetPegDifference() { return record_->pegDifference; }
std::string DotOrderImpl::GetPegDifferenceText() {
  return record_->pegDifference < 1 ? std::string() : IntegerText(record_->pegDifference);
}
void DotOrderImpl::SetDiscretionOffset(int32_t value) { record_->discretionOffset = value; }
int32_t DotOrderImpl::GetDiscretionOffset() { return record_->discretionOffset; }
std::string DotOrderImpl::GetDiscretionOffsetText() {
  return record_->discretionOffset < 1 ? std::string() : IntegerText(record_->discretionOffset);
}
void DotOrderImpl::SetMaxFloor(int32_t value) { record_->maxFloor = value; }
int32_t DotOrderImpl::GetMaxFloor() { return record_->maxFloor; }
std::string DotOrderImpl::GetMaxFloorText() {
  return record_->maxFloor < 0 ? std::string() : IntegerText(record_->maxFloor);
}

// --- Symbol and security

void DotOrderImpl::SetSymbol(const char *symbol) { SetFixed(record_->symbol, symbol, order_width::kSymbol); }

std::string DotOrderImpl::GetDisplaySymbol() {
  const std::string &symbol = record_->symbol;
  switch (record_->instrument) {
  case 'S':
    return symbol;
  case '$': {
    if (symbol.size() > 3 && symbol[3] == '/' && Contains(symbol, "USD")) {
      std::string code = symbol.compare(0, 4, "USD/") == 0 ? symbol.substr(4, 3) : symbol.substr(0, 3);
      return Cut(code + " CURRENCY");
    }
    return Cut(symbol);
  }
  case 'C':
  case 'P':
    return Cut(symbol + " " + record_->optionDescription);
  default:
    return Cut(symbol);
  }
}

std::string DotOrderImpl::GetQuoteSymbol() {
  const std::string &symbol = record_->symbol;
  switch (record_->instrument) {
  case 'S':
    return symbol;
  case '$': {
    if (!Contains(symbol, " CURRENCY"))
      return Cut(symbol);
    if (symbol.size() == 16)
      return symbol.substr(0, 7);
    if (symbol.size() == 12) {
      OrderHost *doc = host_;
      std::string code = symbol.substr(0, 3);
      return doc && doc->IsKnownFxPair(symbol) ? code + "/USD" : "USD/" + code;
    }
    return Cut(symbol);
  }
  case 'C':
  case 'P': {
    std::string text = Cut(symbol + " " + record_->optionDescription);
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
  }
  default:
    return Cut(symbol);
  }
}

const std::string &DotOrderImpl::GetOptionSecurityName() { return record_->GetSecurityKey(); }

Security *DotOrderImpl::GetSecurity() {
  OrderHost *doc = host_;
  if (!doc || !doc->GetSecurities())
    return nullptr;
  return doc->GetSecurities()->FindOrAdd(GetQuoteSymbol(), kSecuritySource, 0, false);
}

std::string DotOrderImpl::GetCurrency() {
  if (IsAwayRoute())
    return dov::dialect::FindTokenValue("O", record_->customerExtra.c_str());
  if (record_->instrument == '$')
    return "USD";
  return record_->GetCurrency();
}

double DotOrderImpl::GetPriceMultiplier() {
  if (IsOption())
    return 100;
  if (host_ && Contains(record_->symbol, "-") && GetCurrency() == "GBX")
    return 0.01;
  return 1;
}

// --- Customer-extra items

void DotOrderImpl::SetExtraItemU(const std::string &value) { record_->itemU = value; }
const std::string &DotOrderImpl::GetExtraItemU() { return record_->itemU; }
const std::string &DotOrderImpl::GetExtraItemD() { return record_->itemD; }
bool DotOrderImpl::HasExtraItemX() {
  return !dov::dialect::FindTokenValue("X", record_->customerExtra.c_str()).empty();
}
const std::string &DotOrderImpl::GetCustomerExtra() { return record_->customerExtra; }
void DotOrderImpl::SetCustomerExtra(const std::string &text) { record_->customerExtra = text; }
const std::string &DotOrderImpl::GetExtraItemG() { return record_->itemG; }
void DotOrderImpl::SetExtraItemG(const char *text) { SetFixed(record_->itemG, text, order_width::kItemG); }
const std::string &DotOrderImpl::GetExtraItemT() { return record_->itemT; }
void DotOrderImpl::SetExtraItemT(const std::string &value) { record_->itemT = value; }
const std::string &DotOrderImpl::GetExtraItemC() { return record_->itemC; }
void DotOrderImpl::SetExtraItemC(const std::string &value) { record_->itemC = value; }
const std::string &DotOrderImpl::GetExtraItemS() { return record_->itemS; }
void DotOrderImpl::SetExtraItemS(const std::string &value) { record_->itemS = value; }
const std::string &DotOrderImpl::GetAltItemS() { return record_->stationOverride; }
void DotOrderImpl::SetAltItemS(const std::string &value) { record_->stationOverride = value; }
const std::string &DotOrderImpl::GetEffectiveItemS() {
  return record_->stationOverride.empty() ? record_->itemS : record_->stationOverride;
}
const std::string &DotOrderImpl::GetExtraItemCG() { return record_->itemCG; }

bool DotOrderImpl::IsExtraItemGA() { return !record_->itemG.empty() && record_->itemG[0] == 'A'; }
bool DotOrderImpl::IsExtraItemGB() { return !record_->itemG.empty() && record_->itemG[0] == 'B'; }
bool DotOrderImpl::IsExtraItemGC() { return !record_->itemG.empty() && record_->itemG[0] == 'C'; }
bool DotOrderImpl::IsExtraItemGD() { return !record_->itemG.empty() && record_->itemG[0] == 'D'; }
bool DotOrderImpl::IsExtraItemGE() { return !record_->itemG.empty() && record_->itemG[0] == 'E'; }
bool DotOrderImpl::IsExtraItemGF() { return !record_->itemG.empty() && record_->itemG[0] == 'F'; }
bool DotOrderImpl::IsExtraItemGK() { return !record_->itemG.empty() && record_->itemG[0] == 'K'; }
bool DotOrderImpl::HasZFlagC() { return record_->zItemC; }
bool DotOrderImpl::HasZFlagN() { return record_->zItemN; }
bool DotOrderImpl::HasZFlagY() { return record_->zItemY; }
bool DotOrderImpl::HasZFlagZ() { return record_->zItemZ; }
bool DotOrderImpl::HasExtraItemIMP() { return record_->impItem; }

// --- Prices

void DotOrderImpl::SetPriceText(const char *text) {
  record_->priceText.clear();
  SetFixed(record_->priceText, text, order_width::kPriceText);
  if (!Contains(record_->priceText, "STP"))
    record_->limitPriceValue = TextValue(record_->priceText);
  if (record_->firstPriceText.empty())
    record_->firstPriceText = record_->priceText;
}

const std::string &DotOrderImpl::GetFirstPriceText() { return record_->firstPriceText; }
void DotOrderImpl::SetFirstPriceText(const char *text) {
  SetFixed(record_->firstPriceText, text, order_width::kPriceText);
}
bool DotOrderImpl::IsMarketPrice() { return Contains(record_->priceText, "MKT"); }
double DotOrderImpl::GetReferencePrice() { return record_->stopPrice; }
void DotOrderImpl::SetReferencePrice(double price) { record_->stopPrice = price; }

double DotOrderImpl::GetLimitPrice() {
  if (record_->limitPriceValue == kLimitPriceNotComputed)
    record_->limitPriceValue = TextValue(record_->priceText);
  return record_->limitPriceValue;
}

// --- Account, capacity and identity texts

void DotOrderImpl::SetTimeInForce(const char *tif) { SetFixed(record_->timeInForce, tif, order_width::kTimeInForce); }
const std::string &DotOrderImpl::GetAccount() { return record_->account; }

void DotOrderImpl::SetAccount(const char *account) {
  if (!account)
    return;
  if (OrderHost *doc = host_)
    doc->MoveOrderExposure(this, account, true);
  SetFixed(record_->account, account, order_width::kAccount);
}

void DotOrderImpl::SetCapacityLetter(char letter) { record_->capacityLetter = letter; }
char DotOrderImpl::GetCapacityLetter() { return record_->capacityLetter; }
bool DotOrderImpl::IsMarketMakerCapacity() {
  char c = record_->capacityLetter;
  return c != 0 && std::strchr("LORTXZ", c) != nullptr;
}
const std::string &DotOrderImpl::GetOnBehalfOfSubId() { return record_->trader; }
void DotOrderImpl::SetOnBehalfOfSubId(const char *text) { SetFixed(record_->trader, text, order_width::kTrader); }
const std::string &DotOrderImpl::GetDeliverTo() { return record_->destinationFirm; }
void DotOrderImpl::SetDeliverTo(const char *text) {
  SetFixed(record_->destinationFirm, text, order_width::kDestinationFirm);
}
const std::string &DotOrderImpl::GetClearingCode() { return record_->thirdIdentityPart; }
void DotOrderImpl::SetClearingCode(const char *text) {
  SetFixed(record_->thirdIdentityPart, text, order_width::kThirdIdentityPart);
}
const std::string &DotOrderImpl::GetListId() { return record_->listId; }
void DotOrderImpl::SetListId(const std::string &text) { record_->listId = text; }
bool DotOrderImpl::HasListId() { return !record_->listId.empty(); }
const std::string &DotOrderImpl::GetTag10029() { return record_->cmtaText; }
void DotOrderImpl::SetTag10029(const std::string &text) { record_->cmtaText = text; }
const std::string &DotOrderImpl::GetTag5358() { return record_->tag5358Text; }
void DotOrderImpl::SetTag5358(const std::string &text) { record_->tag5358Text = text; }
const std::string &DotOrderImpl::GetCapacityText() { return record_->capacityText; }
void DotOrderImpl::SetCapacityText(const std::string &text) { record_->capacityText = text; }
const std::string &DotOrderImpl::GetSettlementText() { return record_->settlementText; }
void DotOrderImpl::SetSettlementText(const std::string &text) { record_->settlementText = text; }
const std::string &DotOrderImpl::GetShortCode() { return record_->marketMakerId; }
void DotOrderImpl::SetShortCode(const char *text) {
  SetFixed(record_->marketMakerId, text, order_width::kMarketMakerId);
}
const std::string &DotOrderImpl::GetTag5152() { return record_->boothCode; }
const std::string &DotOrderImpl::GetNoteText() { return record_->cancelRequestId; }
void DotOrderImpl::SetNoteText(const std::string &text) { record_->cancelRequestId = text; }
const std::string &DotOrderImpl::GetTag10026() { return record_->changedRoutingText; }
const std::string &DotOrderImpl::GetMatchText() { return record_->allocationId; }
void DotOrderImpl::SetMatchText(const std::string &text) { record_->allocationId = text; }
void DotOrderImpl::SetOrdTypeText(const std::string &text) { record_->ordTypeText = text; }
const std::string &DotOrderImpl::GetOrdTypeText() { return record_->ordTypeText; }
void DotOrderImpl::SetExecInstText(const std::string &text) { record_->execInstText = text; }
const std::string &DotOrderImpl::GetExecInstText() { return record_->execInstText; }
void DotOrderImpl::SetFreeText(const std::string &text) { record_->messageText = text; }
const std::string &DotOrderImpl::GetFreeText() { return record_->messageText; }
void DotOrderImpl::SetSenderSubId(const std::string &text) { record_->senderSubId = text; }
const std::string &DotOrderImpl::GetSenderSubId() { return record_->senderSubId; }
const std::string &DotOrderImpl::GetSecurityExchange() { return record_->listingLetters; }
void DotOrderImpl::SetSecurityExchange(const char *text) {
  SetFixed(record_->listingLetters, text, order_width::kListingLetters);
}
bool DotOrderImpl::HasSecurityExchange() {
  const std::string &letters = record_->listingLetters;
  return !letters.empty() && (letters[0] == 'N' || letters[0] == 'A');
}
const std::string &DotOrderImpl::GetRoutingId() { return record_->routingCode; }
void DotOrderImpl::SetRoutingId(const char *text) { SetFixed(record_->routingCode, text, order_width::kRoutingCode); }
OrderData *DotOrderImpl::GetOrderData() { return record_; }

void DotOrderImpl::SetCapacity(int32_t capacity) { record_->capacityCode = capacity; }
int32_t DotOrderImpl::GetCapacity() { return record_->capacityCode; }

std::string DotOrderImpl::GetCapacityName() {
  switch (record_->capacityCode) {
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

bool DotOrderImpl::IsRisklessWithMarkup() { return record_->capacityCode == 3 && record_->muValue >= 0; }
double DotOrderImpl::GetMarkup() { return record_->muValue; }
void DotOrderImpl::SetMarkup(double markup) { record_->muValue = markup; }

// --- Instrument

bool DotOrderImpl::IsCusipSymbol() {
  const std::string &symbol = record_->symbol;
  return symbol.size() == 9 && isdigit(static_cast<unsigned char>(symbol[0]));
}
bool DotOrderImpl::IsStock() { return record_->instrument == 'S'; }
bool DotOrderImpl::IsOption() { return record_->instrument == 'C' || record_->instrument == 'P'; }
bool DotOrderImpl::IsBond() { return record_->instrument == 'B'; }
bool DotOrderImpl::IsCurrency() { return record_->instrument == '$'; }
void DotOrderImpl::SetInstrumentLetter(char letter) { record_->instrument = letter; }
char DotOrderImpl::GetPutCall() { return IsOption() ? record_->instrument : 0; }
char DotOrderImpl::GetOpenClose() { return record_->openClose; }
void DotOrderImpl::SetOpenClose(char letter) { record_->openClose = letter; }
double DotOrderImpl::GetStrike() { return record_->strike; }
void DotOrderImpl::SetStrike(double strike) { record_->strike = strike; }
int32_t DotOrderImpl::GetExpiryDay() { return record_->maturityDay; }
void DotOrderImpl::SetExpiryDay(int32_t day) { record_->maturityDay = static_cast<int16_t>(day); }
int32_t DotOrderImpl::GetExpiryMonth() { return record_->maturityMonth; }
void DotOrderImpl::SetExpiryMonth(int32_t month) { record_->maturityMonth = static_cast<int16_t>(month); }
int32_t DotOrderImpl::GetExpiryYear() { return record_->maturityYear; }
void DotOrderImpl::SetExpiryYear(int32_t year) { record_->maturityYear = static_cast<int16_t>(year); }
bool DotOrderImpl::IsAwayRoute() {
  const std::string &route = record_->targetLocation;
  return route == "AWY" || route.compare(0, 3, "MAN") == 0;
}

// --- Flags

bool DotOrderImpl::IsFromReport() { return record_->answeredByRouter; }
void DotOrderImpl::SetFromReport(bool on) { record_->answeredByRouter = on; }
bool DotOrderImpl::HasTag10072() { return record_->tag10072Set; }
bool DotOrderImpl::GetFlagA() { return record_->stateFlagA; }
void DotOrderImpl::SetFlagA(bool on) { record_->stateFlagA = on; }
bool DotOrderImpl::GetFlagB() { return record_->shownInBlotter; }
void DotOrderImpl::SetFlagB(bool on) { record_->shownInBlotter = on; }
bool DotOrderImpl::GetFlagC() { return record_->ended; }
void DotOrderImpl::SetFlagC(bool on) { record_->ended = on; }
bool DotOrderImpl::GetFlagD() { return record_->linked; }
void DotOrderImpl::SetFlagD(bool on) { record_->linked = on; }
bool DotOrderImpl::GetFlagE() { return record_->marked; }
void DotOrderImpl::SetFlagE(bool on) { record_->marked = on; }
bool DotOrderImpl::GetFlagF() { return record_->cancelRequested; }
void DotOrderImpl::SetFlagF(bool on) { record_->cancelRequested = on; }
bool DotOrderImpl::GetFlagG() { return record_->priceChangeSent; }
void DotOrderImpl::SetFlagG(bool on) { record_->priceChangeSent = on; }
bool DotOrderImpl::IsFromOrderMessage() { return record_->fromMessage; }
void DotOrderImpl::SetFromOrderMessage(bool on) { record_->fromMessage = on; }
char DotOrderImpl::GetIndicatorLetter() { return record_->originLetter; }
void DotOrderImpl::SetIndicatorLetter(char letter) { record_->originLetter = letter; }
bool DotOrderImpl::IsNonMember() { return record_->nonMember; }
bool DotOrderImpl::IsPrincipal() { return record_->principal; }
bool DotOrderImpl::IsCovered() { return record_->covered; }
void DotOrderImpl::SetCovered(bool on) { record_->covered = on; }
bool DotOrderImpl::IsUncovered() { return record_->uncovered; }
void DotOrderImpl::SetUncovered(bool on) { record_->uncovered = on; }
bool DotOrderImpl::IsCashSettlement() { return record_->cashSettlement; }
bool DotOrderImpl::IsNextDaySettlement() { return record_->nextDaySettlement; }
bool DotOrderImpl::IsToCover() { return record_->flag3; }
void DotOrderImpl::SetToCover(bool on) { record_->flag3 = on; }
bool DotOrderImpl::IsAllOrNone() { return record_->allOrNone; }
bool DotOrderImpl::IsDoNotReduce() { return record_->doNotReduce; }
void DotOrderImpl::SetDoNotReduce(bool on) { record_->doNotReduce = on; }
bool DotOrderImpl::IsDoNotIncrease() { return record_->doNotIncrease; }
void DotOrderImpl::SetDoNotIncrease(bool on) { record_->doNotIncrease = on; }
bool DotOrderImpl::IsTryToScale() { return record_->tryToScale; }
bool DotOrderImpl::IsNotHeld() { return record_->notHeld; }
void DotOrderImpl::SetNotHeld(bool on) { record_->notHeld = on; }
bool DotOrderImpl::IsBd() { return record_->brokerDealer; }
void DotOrderImpl::SetBd(bool on) { record_->brokerDealer = on; }
bool DotOrderImpl::IsFirm() { return record_->firm; }
void DotOrderImpl::SetFirm(bool on) { record_->firm = on; }
bool DotOrderImpl::IsCustomer() { return record_->customer; }
void DotOrderImpl::SetCustomer(bool on) { record_->customer = on; }

// --- Settlement

int32_t DotOrderImpl::GetSellerDays() { return record_->sellerDays; }
char DotOrderImpl::GetSettlementType() { return record_->settlementCode; }

std::string DotOrderImpl::GetSettlementTypeName() {
  static const char *const kNames[] = {"Regular", "Cash",        "Next Day",       "T+2", "T+3", "T+4",
                                       "Future",  "When Issued", "Sellers Option", "T+5"};
  char code = record_->settlementCode;
  std::string name = code >= '0' && code <= '9' ? kNames[code - '0'] : "";
  if (record_->sellerDays > 0)
    name += " " + IntegerText(record_->sellerDays);
  return Cut(name);
}

// --- Links

bool DotOrderImpl::HasSlaveOrder() { return record_->slaveOrder != nullptr; }
bool DotOrderImpl::HasMasterOrder() { return record_->masterOrder != nullptr; }
MasterOrder *DotOrderImpl::GetMasterOrder() { return record_->masterOrder; }
void DotOrderImpl::SetMasterOrder(MasterOrder *parent) { record_->masterOrder = parent; }
SlaveOrder *DotOrderImpl::GetSlaveOrder() { return record_->slaveOrder; }
void DotOrderImpl::SetSlaveOrder(SlaveOrder *child) { record_->slaveOrder = child; }
Arb *DotOrderImpl::GetArb() { return record_->arb; }
void DotOrderImpl::SetArb(Arb *pair) { record_->arb = pair; }
DotOrder *DotOrderImpl::GetReplacedOrderAck() { return replacedOrderAck_; }
void DotOrderImpl::SetReplacedOrderAck(DotOrder *order) { replacedOrderAck_ = order; }
DotOrder *DotOrderImpl::GetReplacedOrder() { return replacedOrder_; }
void DotOrderImpl::SetReplacedOrder(DotOrder *order) { replacedOrder_ = order; }
DotOrder *DotOrderImpl::GetReplacingOrder() { return replacingOrder_; }
void DotOrderImpl::SetReplacingOrder(DotOrder *order) { replacingOrder_ = order; }
DotOrder *DotOrderImpl::GetReplacingOrderAck() { return replacingOrderAck_; }
void DotOrderImpl::SetReplacingOrderAck(DotOrder *order) { replacingOrderAck_ = order; }
bool DotOrderImpl::HasRelatedOrderKey() { return !record_->itemR.empty(); }
void DotOrderImpl::SetRelatedOrderKey(const std::string &key) { record_->itemR = key; }
const std::string &DotOrderImpl::GetRelatedOrderKey() { return record_->itemR; }
DotOrder *DotOrderImpl::GetRelatedOrder() { return relatedOrder_; }

void DotOrderImpl::SetRelatedOrder(DotOrder *order) {
  relatedOrder_ = order;
  if (order)
    record_->itemR = order->GetOrderKey();
}

DotOrder *DotOrderImpl::GetReferringOrder(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= referringOrders_.size())
    return nullptr;
  return referringOrders_[static_cast<size_t>(index)];
}

void DotOrderImpl::AddReferringOrder(DotOrder *order) { referringOrders_.push_back(order); }
DotOrder *DotOrderImpl::GetBookLinkedOrder() { return bookLinkedOrder_; }
void DotOrderImpl::SetBookLinkedOrder(DotOrder *order) { bookLinkedOrder_ = order; }
DotOrder *DotOrderImpl::GetBookLinkingOrder() { return bookLinkingOrder_; }
void DotOrderImpl::SetBookLinkingOrder(DotOrder *order) { bookLinkingOrder_ = order; }
AllocationLink *DotOrderImpl::GetAllocationObject() { return allocationObject_; }
void DotOrderImpl::SetAllocationObject(AllocationLink *allocation) { allocationObject_ = allocation; }

// --- Fills

int32_t DotOrderImpl::AddFill(std::unique_ptr<OrderFill> fill) {
  if (!fill)
    return -1;
  return record_->AddFill(std::move(fill));
}

bool DotOrderImpl::IsDuplicateFill(OrderFill &fill) { return record_->fills && record_->fills->IsDuplicate(fill); }
int32_t DotOrderImpl::GetFillCount() { return record_->fills ? record_->fills->GetCount() : 0; }

OrderFill *DotOrderImpl::GetFill(int32_t index) { return record_->fills ? record_->fills->Get(index) : nullptr; }
const OrderFill *DotOrderImpl::FillAt(int32_t index) const {
  return record_->fills ? record_->fills->Get(index) : nullptr;
}

OrderFill *DotOrderImpl::GetFillByReference(const char *reference) {
  if (!reference || !*reference || !record_->fills)
    return nullptr;
  const char *point = std::strchr(reference, '.');
  if (!point)
    return nullptr;
  long index = dov::dialect::LeadingLong(point + 1);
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

std::string DotOrderImpl::GetFillStatusText(int32_t index) {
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
  static const struct {
    const char *side;
    const char *execution;
  } kForms[] = {{"BUY", "BOT"},
                {"SL", "SLD"},
                {"SSHRT", "SLD SHRT"},
                {"SSHRT EXEMPT", "SLD SHRT EXEMPT"},
                {"SSHRT*EXEMPT", "SLD SHRT EXEMPT"},
                {"SL PLUS", "SLD PLUS"},
                {"SL*PLUS", "SLD PLUS"},
                {"BUY MINUS", "BOT MINUS"},
                {"BUY*MINUS", "BOT MINUS"}};
  for (const auto &row : kForms)
    if (strcasecmp(record_->sideWord.c_str(), row.side) == 0)
      return row.execution;
  return record_->sideWord;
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
  if (!record_->slaveOrder || !access)
    return nullptr;
  OrderData *parent = access->GetParentOrderData(*record_->slaveOrder);
  return parent == record_ ? nullptr : parent;
}

std::string DotOrderImpl::GetAllocationId() {
  return record_->allocation ? record_->allocation->GetAllocationId() : std::string();
}

void DotOrderImpl::SetAllocation(const AllocationLink *allocation) {
  record_->AttachAllocation(allocation);
  if (OrderData *parent = ParentRecord())
    parent->AttachAllocation(allocation);
}

void DotOrderImpl::AddAllocationEntry(const std::string &account, int32_t quantity, double amount,
                                      const CCustomerShare *reference, const std::string &text1,
                                      const std::string &text2, const std::string &text3) {
  record_->AddAllocationEntry(account, quantity, amount, reference, text1, text2, text3);
  if (OrderData *parent = ParentRecord())
    parent->AddAllocationEntry(account, quantity, amount, reference, text1, text2, text3);
}

int32_t DotOrderImpl::GetAllocationEntryCount() { return record_->allocation ? record_->allocation->GetCount() : 0; }

OrderAllocationEntry *DotOrderImpl::GetAllocationEntry(int32_t index) {
  return record_->allocation ? record_->allocation->Get(index) : nullptr;
}

void DotOrderImpl::RemoveAllocation() {
  record_->DetachAllocation();
  if (OrderData *parent = ParentRecord())
    parent->DetachAllocation();
}

// The allocation list holds no detail parts yet; the allocations bring them.
bool DotOrderImpl::HasSeveralAllocationParts() { return false; }
int32_t DotOrderImpl::GetAllocationFlag() { return 0; }

int32_t DotOrderImpl::ReservedNumberA() { return 0; }
std::string DotOrderImpl::ReservedTextA() { return {}; }
std::string DotOrderImpl::ReservedTextB() { return {}; }
int32_t DotOrderImpl::ReservedNumberB() { return 0; }

// --- Listeners

const OrderListener *DotOrderImpl::AddListener(plat::WindowId window, plat::LParam parameter) {
  for (const OrderListener &listener : listeners_)
    if (listener.window == window && (parameter == 0 || parameter == listener.parameter))
      return &listener;
  listeners_.push_back({window, parameter});
  return &listeners_.back();
}

void DotOrderImpl::RemoveListener(plat::WindowId window, plat::LParam parameter) {
  listeners_.remove_if([&](const OrderListener &l) { return l.window == window && l.parameter == parameter; });
}

// --- Working quantities

int32_t DotOrderImpl::GetWorkingExecutedQuantity() {
  if (ParentOrderAccess *access = record_->masterOrder ? ParentAccess() : nullptr)
    return access->GetExecutedQuantity(*record_->masterOrder);
  return record_->executed;
}

double DotOrderImpl::GetWorkingExecutedValue() {
  if (ParentOrderAccess *access = record_->masterOrder ? ParentAccess() : nullptr)
    return access->GetExecutedValue(*record_->masterOrder);
  return GetExecutedValue();
}

int32_t DotOrderImpl::GetWorkingCancelledQuantity() {
  if (ParentOrderAccess *access = record_->masterOrder ? ParentAccess() : nullptr)
    return access->GetCancelledQuantity(*record_->masterOrder);
  return record_->cancelled;
}

int32_t DotOrderImpl::GetWorkingOpenQuantity() {
  if (ParentOrderAccess *access = record_->masterOrder ? ParentAccess() : nullptr) {
    const MasterOrder &parent = *record_->masterOrder;
    int64_t open = int64_t{access->GetTotalQuantity(parent)} -
                   (int64_t{access->GetCancelledQuantity(parent)} + access->GetExecutedQuantity(parent));
    return Clamped(std::max<int64_t>(open, 0));
  }
  return LeavesOf();
}

int32_t DotOrderImpl::GetWorkingIntradayOpenQuantity() {
  if (ParentOrderAccess *access = record_->masterOrder ? ParentAccess() : nullptr)
    return access->GetOpenQuantityIntraday(*record_->masterOrder);
  return LeavesOf();
}

int32_t DotOrderImpl::GetWorkingTotalQuantity() {
  if (ParentOrderAccess *access = record_->masterOrder ? ParentAccess() : nullptr)
    return access->GetTotalQuantity(*record_->masterOrder);
  return record_->quantity;
}

double DotOrderImpl::GetWorkingAveragePrice() {
  if (!record_->masterOrder || !ParentAccess())
    return record_->averagePrice;
  int32_t executed = GetWorkingExecutedQuantity();
  return executed == 0 ? 0 : GetWorkingExecutedValue() / executed;
}

// --- Times

std::string DotOrderImpl::GetDateOrTimeText() {
  if (GetDateNumber() < (tradeDate_ ? tradeDate_ : NewYorkTradeDate())) {
    int year = record_->orderYear > 2000 ? record_->orderYear - 2000 : record_->orderYear;
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", record_->orderMonth, record_->orderDay, year);
    return Cut(text);
  }
  return Cut(record_->timeText, 9);
}

int64_t DotOrderImpl::GetEntryTime() {
  if (record_->answerTime > 0)
    return record_->answerTime;
  const std::string &text = record_->timeText;
  if (text.empty())
    return 0;
  plat::SystemTime now;
  plat::GetLocalTime(now);
  plat::SystemTime when;
  bool have_date = false;
  bool have_time = false;
  if (Contains(text, "/")) {
    int month = 0, day = 0, year = 0;
    int read = std::sscanf(text.c_str(), "%d/%d/%d", &month, &day, &year);
    // Checked before the narrowing below: a month of 65537 is no January.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0 || year > 9999)
      read = 0;
    if (read >= 2) {
      if (read == 2)
        year = now.wYear;
      else if (year < 50)
        year += 2000;
      else if (year < 100)
        year += 1900;
      when.wYear = static_cast<uint16_t>(year);
      when.wMonth = static_cast<uint16_t>(month);
      when.wDay = static_cast<uint16_t>(day);
      have_date = true;
    }
  }
  if (Contains(text, ":")) {
    int hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%d:%d:%d", &hour, &minute, &second) >= 2 && hour >= 0 && hour <= 23 && minute >= 0 &&
        minute <= 59 && second >= 0 && second <= 60) {
      if (!have_date) {
        when = now;
        when.wMilliseconds = 0;
      }
      when.wHour = static_cast<uint16_t>(hour);
      when.wMinute = static_cast<uint16_t>(minute);
      when.wSecond = static_cast<uint16_t>(second);
      have_time = true;
    }
  }
  plat::FileTime result = 0;
  if ((have_date || have_time) && plat::SystemTimeToFileTime(when, result))
    return result;
  return 0;
}

} // namespace qel
