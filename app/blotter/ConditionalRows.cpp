/*
 * Turns conditional orders into blotter rows whose cells are worked out on demand from the order's
 * request, the quotes, the child rows or the working order. GetText asks the kind's Cell, where a
 * kind's own answers come before those of SharedCell, and an empty text generally means that the
 * next source may answer. GetInt reads numbers back out of that text, so the colours and the money
 * cell depend on what the cells print. UpdateState settles the children before the row itself,
 * using tests that the floating kinds replace with ones that also look at the working order.
 */
#include "app/blotter/ConditionalRows.h"

#include <fmt/printf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/blotter/DeskRows.h"
#include "app/blotter/GroupRows.h"
#include "app/blotter/olvItemManager.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kConditionalRequester = "OlvConditionalOrder";
constexpr size_t kConditionalCellLimit = 127;

// A fixed-size text field of a request: up to its first zero, never past it.
template <size_t N> std::string RequestFieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

std::string PlainDigits(int64_t value) { return std::to_string(value); }

// A sum or a quantity with separators, whole even past 32 bits.
std::string CountWithSeparators(int64_t value) {
  // The range is tested before the cast: 3000000000 would become -1294967296 as an int32_t.
  if (value >= INT32_MIN && value <= INT32_MAX)
    return dov::FormatInteger(static_cast<int32_t>(value), false);
  std::string text = std::to_string(value);
  dov::InsertThousandsSeparators(text);
  return text;
}

std::string ConditionalQuoteText(double value) {
  // Zero is recognised after formatting, so whatever prints as "0" gives a blank cell.
  std::string text = dov::FormatPriceText(value);
  return text == "0" ? std::string() : text;
}

// Called once, when the row is constructed, so the time cell keeps that moment through later
// refreshes.
std::string NewYorkClockText() {
  plat::SystemTime when{};
  if (!plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), when))
    return "00:00:00";
  return fmt::sprintf("%02i:%02i:%02i", when.wHour, when.wMinute, when.wSecond);
}

// The working order is finished: no leaves, and something executed or
// cancelled.
bool IsWorkingOrderFinished(DotOrder &order) {
  // An order with 0 in all three quantities counts as unfinished, which keeps its floating row
  // open.
  return order.GetLeavesQuantity() <= 0 && (order.GetExecutedQuantity() > 0 || order.GetCancelledQuantity() > 0);
}

} // namespace

// --- olvConditionalOrder

olvConditionalOrder::olvConditionalOrder(olvItemManager &manager, olvItem *parent, BlotterConditionalOrder &order,
                                         const ConditionalRowDeps &deps)
    : olvParentItem(manager, parent), m_order(order), m_context(deps.context), m_source(deps.source),
      m_quotes(deps.quotes), m_created(NewYorkClockText()) {}

olvConditionalOrder::~olvConditionalOrder() {
  // A row can be destroyed while it is still on the page, and its advice has to end with it. The
  // stored key is needed here because the derived part is already gone and its Cell can no longer
  // be asked.
  if (m_advised && m_quotes)
    m_quotes->Unadvise(m_advisedKey, kConditionalRequester, GetSerial());
}

std::string olvConditionalOrder::GetText(int column) {
  std::string text = Cell(column);
  if (text.size() > kConditionalCellLimit)
    text.resize(kConditionalCellLimit);
  return text;
}

int32_t olvConditionalOrder::GetInt(int column) {
  std::string text = GetText(column);
  // The separators go first, so that "1,250" is read as 1250 and not cut short at the comma.
  std::erase(text, ',');
  return ReadLeadingInt(text);
}

int olvConditionalOrder::GetColorClass() {
  // The order of the tests decides mixed cases: anything still open wins, then executed over
  // cancelled. With 0 leaves, 300 executed and 200 cancelled the row takes the done colour.
  if (GetInt(olvColumn::kLvsQuan) > 0)
    return kColorConditionalOrder;
  if (GetInt(olvColumn::kExQuan) > 0)
    return kColorDoneOrder;
  if (GetInt(olvColumn::kCxlQuan) > 0)
    return kColorCxlOrder;
  return kColorConditionalOrder;
}

uint32_t olvConditionalOrder::GetBackColor() { return FirstDifferentChildBackColor(*this); }

void olvConditionalOrder::OnPageVisibilityChanged(bool visible) {
  if (!GetManager().GetDocument() || !m_quotes)
    return;
  if (visible) {
    if (m_advised)
      return;
    const std::string key = GetText(olvColumn::kSecurityKey);
    if (key.empty())
      return;
    // The flag is set only when the advice is accepted, so after a refusal the next visible call
    // tries again.
    if (m_quotes->Advise(key, kConditionalRequester, GetSerial())) {
      m_advised = true;
      // Unadvise has to name the key that was advised, even if the key cell reads differently by
      // then.
      m_advisedKey = key;
    }
    return;
  }
  if (m_advised) {
    m_quotes->Unadvise(m_advisedKey, kConditionalRequester, GetSerial());
    m_advised = false;
    m_advisedKey.clear();
  }
  // Runs for a row without advice too, since its cells may be cached all the same.
  GetManager().ClearCachedCells(this);
}

COrderDetails *olvConditionalOrder::GetOrderDetails() { return m_order.GetOrderDetails(); }

bool olvConditionalOrder::IsOpenByKind() { return m_order.GetState() == kCondWaiting; }

bool olvConditionalOrder::IsCancelledByKind() {
  const int state = m_order.GetState();
  return state == kCondFailed || state == kCondCancelled;
}

void olvConditionalOrder::UpdateState() {
  for (int i = 0; i < GetChildCount(); ++i)
    if (olvItem *child = GetChild(i))
      child->UpdateState();
  // The kind's open test comes first, and states that none of the tests claims go to
  // SetFallbackState. A waiting floating order whose working order has finished takes that last
  // path.
  if (IsOpenByKind())
    SetState(kOpen);
  else if (m_order.GetState() == kCondDone)
    SetState(kDone);
  else if (IsCancelledByKind())
    SetState(kCancelled);
  else
    SetFallbackState();
}

int olvConditionalOrder::GetStateCode() const {
  if (IsDone())
    return 2;
  if (IsCancelled())
    return 3;
  return 1;
}

std::string olvConditionalOrder::SecurityKeyOf(const NewOrderRequest &request) {
  return request.GetSecurityKey(m_quotes ? m_quotes->GetCurrencies() : nullptr);
}

std::string olvConditionalOrder::StatusCell() {
  switch (m_order.GetState()) {
  case kCondDone:
    return "Done";
  case kCondWaiting:
    return "Open";
  case kCondCancelled:
    return "Cxl";
  // Other states, such as kCondFailed and kCondCanceling, give an empty text, which in
  // olvCOFloatingOrder lets the working order's row supply the status.
  default:
    return {};
  }
}

std::string olvConditionalOrder::SecurityTypeCell(const std::string &key) {
  if (!m_quotes)
    return {};
  switch (m_quotes->GetKeyKind(key)) {
  case olvSecurityKeyKind::kStock:
    return "S";
  case olvSecurityKeyKind::kOption:
    return "O";
  case olvSecurityKeyKind::kOther:
    return {};
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // point out a kind added later.
  return {};
}

std::string olvConditionalOrder::QuoteCell(int column, const std::string &key) {
  if (!m_quotes || key.empty())
    return {};
  const std::optional<GroupSecurityFigures> figures = m_quotes->GetFigures(key);
  if (!figures)
    return {};
  switch (column) {
  case olvColumn::kLastPrice:
    return ConditionalQuoteText(figures->last);
  case olvColumn::kAskPrice:
    return ConditionalQuoteText(figures->ask);
  case olvColumn::kBidPrice:
    return ConditionalQuoteText(figures->bid);
  case olvColumn::kCurrency:
    return figures->currency;
  case olvColumn::kMoney: {
    // The open part is valued at the mark and the executed part at its own price: 200 left at a
    // mark of 10 plus 300 executed at 9.50 make 2000 + 2850 = 4850. Both quantities come through
    // the kind's own cells, so the sum follows whatever that kind shows.
    const double money = figures->mark * GetInt(olvColumn::kLvsQuan) +
                         static_cast<double>(GetInt(olvColumn::kExQuan)) * GetDouble(olvColumn::kExPrice);
    return ConditionalQuoteText(money);
  }
  default:
    return {};
  }
}

std::string olvConditionalOrder::FirstChildText(int column) {
  olvItem *first = FirstChild();
  return first ? first->GetText(column) : std::string();
}

std::string olvConditionalOrder::SharedCell(int column, const NewOrderRequest &request, bool lastOnly) {
  switch (column) {
  case olvColumn::kBranch:
    return request.GetBranch();
  case olvColumn::kTime:
    return m_created;
  case olvColumn::kTIF:
    return request.GetTimeInForce();
  case olvColumn::kAcct:
    return request.GetCustomer();
  case olvColumn::kTrader:
    return RequestFieldText(request.Fields().trader);
  case olvColumn::kID:
    return m_order.GetKey();
  case olvColumn::kStatus:
    return StatusCell();
  case olvColumn::kCurrency:
  case olvColumn::kLastPrice:
  case olvColumn::kMoney:
    return QuoteCell(column, SecurityKeyOf(request));
  case olvColumn::kAskPrice:
  case olvColumn::kBidPrice:
    // The floating kinds pass lastOnly, which blanks bid and ask here; olvCOFloatingOrder then
    // takes them from the working order's row.
    return lastOnly ? std::string() : QuoteCell(column, SecurityKeyOf(request));
  case olvColumn::kEnteringStation:
    return request.GetStation();
  case olvColumn::kSecurityKey:
    return SecurityKeyOf(request);
  default:
    break;
  }
  if (column >= olvColumn::kFirstExtraField) {
    // The test above keeps the difference from going negative before the cast to size_t. The third
    // extra column gives index 2 and so the third tag; a column beyond the configured tags stays
    // empty.
    const size_t index = static_cast<size_t>(column - olvColumn::kFirstExtraField);
    if (index >= m_context.extraFieldTags.size())
      return {};
    // The text the request would send, worked out on a copy: a cell never
    // changes the request.
    NewOrderRequest copy = request;
    const std::string extra = copy.FormatCustomerExtra(std::string());
    return FindTokenValue(m_context.extraFieldTags[index].c_str(), extra.c_str());
  }
  return {};
}

// --- the trailing stop, the stop order and the delta-neutral hedge

namespace {

// Cells the trailing stop and the stop order share.
std::string StopKindCell(int column, NewOrderRequest &request, const std::string &securityKey,
                         BlotterConditionalOrder &order) {
  const int state = order.GetState();
  switch (column) {
  case olvColumn::kDest:
    return order.GetRouteText();
  case olvColumn::kInstr:
  case olvColumn::kSide:
    return request.GetSideText();
  case olvColumn::kQuan:
    return dov::FormatInteger(request.GetQuantity(), false);
  case olvColumn::kSymbol: {
    std::string text = securityKey;
    // Only this displayed symbol is altered: a key "ABC_X" with open/close 'O' reads "ABC X OPEN",
    // while the security key cell keeps its underscores.
    for (char &c : text)
      if (c == '_')
        c = ' ';
    if (request.GetOpenClose() == 'O')
      text += " OPEN";
    else if (request.GetOpenClose() == 'C')
      text += " CLOSE";
    return text;
  }
  // The whole quantity is either open or cancelled, never split: for 500 shares a waiting order
  // shows "500" leaves and a cancelled one "500" cancelled, with the other cell blank.
  case olvColumn::kLvsQuan:
    return state == kCondWaiting ? PlainDigits(request.GetQuantity()) : std::string();
  case olvColumn::kCxlQuan:
    return state == kCondCancelled ? PlainDigits(request.GetQuantity()) : std::string();
  case olvColumn::kPercentComplete:
    return state == kCondDone ? "100" : "0";
  case olvColumn::kNotHeld:
    return request.HasFlag(kReqNotHeld) ? "Y" : "N";
  default:
    // Empty sends the caller on to SharedCell. A leaves or cancelled cell left blank above takes
    // that road too and stays blank, because SharedCell does not handle those columns.
    return {};
  }
}

// Cells the two floating kinds share: the route, side, size and price of
// the request they send; a stock order's security type.
std::string FloatingRequestCell(int column, NewOrderRequest &request) {
  switch (column) {
  case olvColumn::kDest:
    return request.GetRoute();
  case olvColumn::kInstr:
  case olvColumn::kSide:
    return request.GetSideText();
  case olvColumn::kQuan:
    // Widened before llabs, because the lowest 32-bit value has no positive counterpart in 32
    // bits. A quantity of -300 shows as "300".
    return PlainDigits(std::llabs(int64_t{request.GetQuantity()}));
  case olvColumn::kPrice:
    return request.GetPriceText();
  case olvColumn::kSecType:
    return "S";
  default:
    return {};
  }
}

} // namespace

std::string olvCOTrailingStop::GetDescription() {
  std::string text = "Trailing Stop ";
  // Type 1 puts a dollar sign before the amount and type 2 a percent sign after it; any other type
  // shows the bare amount with no label.
  const int type = m_order.GetTrailType();
  if (type == 1)
    text += "(Dollar Amount): $";
  else if (type == 2)
    text += "(Percent): ";
  text += dov::FormatPriceText(m_order.GetTrailAmount());
  if (type == 2)
    text += "%";
  text += " Benchmark: " + dov::FormatPriceText(m_order.GetBenchmark());
  return text;
}

std::string olvCOTrailingStop::Cell(int column) {
  // Once there is a child, its first row answers every column, and a blank from it is not filled
  // in from the request.
  if (FirstChild())
    return FirstChildText(column);
  const NewOrderRequest *given = m_order.GetRequest();
  if (!given)
    return {};
  // StopKindCell takes a request it could modify, so it gets a copy and the order's own request
  // stays as it is.
  NewOrderRequest request = *given;
  switch (column) {
  case olvColumn::kPrice:
  case olvColumn::kStopPrice:
    // Both columns show the current trigger, since the trailing stop has no separate limit price
    // to display.
    return dov::FormatPriceText(m_order.GetTriggerPrice());
  case olvColumn::kSecType:
    return SecurityTypeCell(SecurityKeyOf(request));
  default:
    break;
  }
  if (std::string text = StopKindCell(column, request, SecurityKeyOf(request), m_order); !text.empty())
    return text;
  return SharedCell(column, request, false);
}

std::string olvCOStopOrder::GetDescription() {
  std::string text = "Stop Order " + dov::FormatPriceText(m_order.GetStopPrice()) + " STP ";
  if (const NewOrderRequest *given = m_order.GetRequest()) {
    NewOrderRequest request = *given;
    text += request.GetPriceText();
  }
  return text;
}

std::string olvCOStopOrder::Cell(int column) {
  // Answered ahead of the child test, so the stop price stays visible after the first child row
  // has taken over the other columns.
  if (column == olvColumn::kStopPrice)
    return m_order.GetRequest() || FirstChild() ? dov::FormatPriceText(m_order.GetStopPrice()) : std::string();
  if (FirstChild())
    return FirstChildText(column);
  const NewOrderRequest *given = m_order.GetRequest();
  if (!given)
    return {};
  NewOrderRequest request = *given;
  switch (column) {
  case olvColumn::kPrice:
    return request.GetPriceText();
  case olvColumn::kSecType:
    return SecurityTypeCell(SecurityKeyOf(request));
  default:
    break;
  }
  if (std::string text = StopKindCell(column, request, SecurityKeyOf(request), m_order); !text.empty())
    return text;
  return SharedCell(column, request, false);
}

std::string olvCODeltaNeutral::Cell(int column) {
  const NewOrderRequest *given = m_order.GetRequest();
  if (!given)
    return {};
  NewOrderRequest request = *given;
  const int64_t target = m_order.GetTargetQuantity();
  const int64_t hedged = m_order.GetHedgedQuantity();
  const int state = m_order.GetState();
  switch (column) {
  case olvColumn::kDest:
    return m_order.GetRouteText();
  case olvColumn::kInstr:
  case olvColumn::kSide: {
    // The side comes from the sign of the target and not from the request; a target of 0 falls on
    // the sell side.
    const bool sell = target < 1;
    if (m_context.abbreviateInstruction)
      return sell ? "S" : "B";
    return sell ? "SELL" : "BUY";
  }
  case olvColumn::kQuan:
    return PlainDigits(std::llabs(target));
  case olvColumn::kSymbol:
    return SecurityKeyOf(request);
  case olvColumn::kPrice:
    return request.GetPriceText();
  case olvColumn::kLvsQuan:
    // Both figures are signed, so they are subtracted before the sign is dropped: a target of -500
    // with -200 hedged leaves 300.
    return PlainDigits(std::llabs(target - hedged));
  case olvColumn::kSecType:
    return "S";
  case olvColumn::kPercentComplete:
    // Tested before the zero target, so a finished order shows "100" even when its target is 0.
    if (state == kCondDone)
      return "100";
    // No target: no share of it to show.
    if (target == 0)
      return {};
    // Multiplied as doubles, so large quantities cannot overflow; -200 hedged of -500 gives 40
    // percent, and the zero target has already been turned away.
    return dov::FormatMoney2(std::fabs(static_cast<double>(hedged) * 100.0 / static_cast<double>(target)), false);
  case olvColumn::kNotHeld:
    return request.HasFlag(kReqNotHeld) ? "Y" : "N";
  default:
    return SharedCell(column, request, false);
  }
}

// --- the floating kinds

DotOrder *olvCOFloatingBase::FindWorkingOrder() {
  // Looked up by name on each call and not kept, so the row holds no pointer that could outlive
  // the order. Null means that no name is set yet or that the source does not know it, and callers
  // have to allow for both.
  const std::string name = m_order.GetWorkingOrderName();
  return name.empty() ? nullptr : m_source.FindOrderByName(name);
}

bool olvCOFloatingBase::IsOpenByKind() {
  const int state = m_order.GetState();
  // A cancel under way keeps the row open whatever the working order shows.
  if (state == kCondCanceling)
    return true;
  if (state != kCondWaiting)
    return false;
  DotOrder *working = FindWorkingOrder();
  return !working || !IsWorkingOrderFinished(*working);
}

bool olvCOFloatingBase::IsCancelledByKind() {
  const int state = m_order.GetState();
  if (state != kCondFailed && state != kCondCancelled)
    return false;
  DotOrder *working = FindWorkingOrder();
  // Executions outrank the cancel. If the floating order is cancelled while its working order has
  // 0 leaves and 100 executed, this answers false and SetFallbackState marks the row done; with
  // leaves remaining, the row stays open.
  return !working || (working->GetLeavesQuantity() <= 0 && working->GetExecutedQuantity() <= 0);
}

void olvCOFloatingBase::SetFallbackState() {
  // Its working order has finished while the floating order has not taken
  // a final state yet: the row follows the working order.
  DotOrder *working = FindWorkingOrder();
  if (working && working->GetLeavesQuantity() <= 0)
    SetState(working->GetExecutedQuantity() > 0 ? kDone : kCancelled);
  else
    SetState(kOpen);
}

std::string olvCOFloatingOrder::OwnCell(int column) {
  const NewOrderRequest *given = m_order.GetRequest();
  if (!given)
    return {};
  NewOrderRequest request = *given;
  const int state = m_order.GetState();
  switch (column) {
  case olvColumn::kSymbol:
    return SecurityKeyOf(request);
  case olvColumn::kExQuan: {
    // Summed in 64 bits, because several children can together pass the 32-bit range that each of
    // them fits in.
    int64_t executed = 0;
    for (int i = 0; i < GetChildCount(); ++i)
      if (olvItem *child = GetChild(i))
        executed += child->GetInt(olvColumn::kExQuan);
    return CountWithSeparators(executed);
  }
  case olvColumn::kExPrice: {
    int64_t executed = 0;
    double money = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
      olvItem *child = GetChild(i);
      if (!child)
        continue;
      const int32_t quantity = child->GetInt(olvColumn::kExQuan);
      executed += quantity;
      // A child with an order gives its executed value directly; only a child without one is
      // rebuilt from its displayed price. The result is weighted by size: 100 at 10 and 300 at 12
      // give 4600 / 400 = 11.50.
      if (DotOrder *order = child->GetOrder())
        money += order->GetExecutedValue();
      else
        money += static_cast<double>(quantity) * child->GetDouble(olvColumn::kExPrice);
    }
    // Avoids dividing by zero, and the blank lets the working order's row give the price.
    if (executed == 0)
      return {};
    return dov::FormatPrice4(money / static_cast<double>(executed), false);
  }
  case olvColumn::kCxlQuan: {
    int64_t cancelled = 0;
    for (int i = 0; i < GetChildCount(); ++i)
      if (olvItem *child = GetChild(i))
        cancelled += child->GetInt(olvColumn::kCxlQuan);
    // With nothing cancelled this is "0" and not blank, so the working order's row is never asked
    // for this column.
    return PlainDigits(cancelled);
  }
  case olvColumn::kPercentComplete:
    // Short of done the share is left to the working order's row, as are the leaves and the
    // not-held mark below.
    return state == kCondDone ? "100" : std::string();
  case olvColumn::kLvsQuan:
  case olvColumn::kNotHeld:
    return {};
  default:
    if (std::string text = FloatingRequestCell(column, request); !text.empty())
      return text;
    return SharedCell(column, request, true);
  }
}

std::string olvCOFloatingOrder::Cell(int column) {
  std::string text = OwnCell(column);
  // While m_filling is set, a call that comes back here gets only the row's own text, even if
  // blank, and that ends the recursion.
  if (!text.empty() || m_filling)
    return text;
  DotOrder *working = FindWorkingOrder();
  olvItem *row = working ? working->GetBlotterItem() : nullptr;
  // The working order may be shown by this very row, and asking it again would gain nothing.
  if (!row || row == this)
    return text;
  // The working order's row may ask back through its parent: answer once.
  m_filling = true;
  text = row->GetText(column);
  m_filling = false;
  return text;
}

std::string olvCOFloatingOrderWithAutoFX::Cell(int column) {
  const NewOrderRequest *given = m_order.GetRequest();
  if (!given)
    return {};
  NewOrderRequest request = *given;
  switch (column) {
  case olvColumn::kSymbol: {
    std::string text = SecurityKeyOf(request);
    // The currency request is optional; when present, its key follows the first one in brackets.
    if (const NewOrderRequest *fx = m_order.GetCurrencyRequest())
      text += " (" + SecurityKeyOf(*fx) + ")";
    return text;
  }
  case olvColumn::kLvsQuan: {
    // Until a working order is found, the full request counts as open: a request for 1000 shows
    // "1000", then "400" once the working order has 400 left.
    if (DotOrder *working = FindWorkingOrder())
      return PlainDigits(std::llabs(int64_t{working->GetLeavesQuantity()}));
    return PlainDigits(std::llabs(int64_t{request.GetQuantity()}));
  }
  case olvColumn::kExQuan:
  case olvColumn::kExPrice:
  case olvColumn::kCxlQuan:
  case olvColumn::kPercentComplete:
  case olvColumn::kNotHeld:
    // These stay blank for good: unlike olvCOFloatingOrder, this kind does not turn to the working
    // order's row for missing cells.
    return {};
  default:
    if (std::string text = FloatingRequestCell(column, request); !text.empty())
      return text;
    return SharedCell(column, request, true);
  }
}

} // namespace qel
