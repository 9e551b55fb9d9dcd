/*
 * Turns a blotter column number into the text or number of one order's cell, and picks the row's
 * colour and strike-out. GetText passes to OrderText, a single switch that reads plain fields
 * itself and calls a helper where a cell is composed. GetDouble reads several columns back out of
 * that same text, so changing a cell's format can change its number too. The context brings
 * today's date, the display names, the quotes and the extra field tags. The null check sits in the
 * olvOrderLink methods, which is why the helpers take a plain reference.
 */
#include "app/blotter/cells/olvOrderLink.h"

#include <fmt/printf.h>

#include <optional>

#include "app/blotter/cells/CellTexts.h"
#include "app/blotter/cells/OrderCellContext.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// The longest text a cell shows.
constexpr size_t kCellWidth = 127;

// The limit counts bytes, so a multi-byte character can be split at the end.
std::string Cut(std::string text) {
  if (text.size() > kCellWidth)
    text.resize(kCellWidth);
  return text;
}

// Looks one named item up in the order's customer text: with "RF-77 Q-1" the name "RF" gives "77".
// Callers take an empty result to mean the item is absent.
std::string Item(DotOrder &order, const char *name) {
  return dov::dialect::FindTokenValue(name, order.GetCustomerExtra().c_str());
}

std::string YesNo(bool on) { return on ? "Y" : "N"; }

int32_t TwoDigitYear(int32_t year) { return year >= 100 ? year % 100 : year; }

// Both days are compared as yymmdd numbers. With today at 260105, an order of 4 January 2026 makes
// 260104 and shows "01/04/26"; one dated today or later shows its time instead.
std::string TimeCell(DotOrder &order, const OrderCellContext &context) {
  const int32_t year = TwoDigitYear(order.GetYear());
  const int32_t date = year * 10000 + order.GetMonth() * 100 + order.GetDay();
  if (date >= context.today)
    return order.GetTimeText();
  return fmt::sprintf("%02d/%02d/%02d", order.GetMonth(), order.GetDay(), year);
}

// The display name is looked up by the bare route, so the option suffix must be added afterwards:
// "CBOE" with item "FLR" becomes "CBOE:FLR".
std::string DestinationCell(DotOrder &order, const OrderCellContext &context) {
  std::string text = order.GetRoute();
  if (auto it = context.destinationNames.find(text); it != context.destinationNames.end())
    text = it->second;
  if (order.IsOption() && !order.GetExtraItemD().empty())
    text += ":" + order.GetExtraItemD();
  return Cut(text);
}

// "SD" names the settlement day of a currency order as yyyymmdd.
std::string CurrencySymbolCell(DotOrder &order) {
  int32_t date = 0;
  const std::string item = Item(order, "SD");
  if (!item.empty()) {
    // A refused item leaves the date at 0, so the cell still appears, as "00/00/00", and the log
    // names the order.
    auto read = dov::ReadInt32InRange(item, "settlement date", 0, 99991231);
    if (read)
      date = *read;
    else
      BugOutLog(3, __FILE__, __LINE__, "olvOrderLink[%s] %s", order.GetOrderKey().c_str(),
                read.error().Describe().c_str());
  }
  // 20180126 splits into month 201801 % 100 = 1, day 26 and year 2018. The width of two is only a
  // minimum, so the year prints with all four digits.
  return Cut(fmt::sprintf("%s - %02d/%02d/%02d", order.GetSymbol(), date / 100 % 100, date % 100, date / 10000));
}

std::string SymbolCell(DotOrder &order) {
  const char type = order.GetInstrumentLetter();
  // 'C' has two meanings here: in the instrument letter it marks an option, in the open/close
  // letter it means closing.
  if (type == 'C' || type == 'P') {
    std::string text = order.GetDisplaySymbol();
    if (order.GetOpenClose() == 'O')
      text += " OPEN";
    else if (order.GetOpenClose() == 'C')
      text += " CLOSE";
    return text;
  }
  if (type == '$')
    return CurrencySymbolCell(order);
  return order.GetDisplaySymbol();
}

// The first match wins: a 'V' in the Z item beats "CLO" in the price text, which beats the order's
// own time in force. The star for an E item is added to whichever was chosen.
std::string TimeInForceCell(DotOrder &order) {
  std::string text;
  if (Item(order, "Z").find('V') != std::string::npos)
    text = "CO";
  else if (order.GetPriceText().find("CLO") != std::string::npos)
    text = "CLO";
  else
    text = order.GetTimeInForce();
  if (!Item(order, "E").empty())
    text += "*";
  return text;
}

std::string AveragePriceCell(DotOrder &order) {
  const int32_t executed = order.GetExecutedQuantity();
  // Without executions there is no average; leaving here also keeps the division below from
  // dividing by zero.
  if (executed == 0)
    return {};
  const double average = order.GetExecutedValue() / executed;
  if (IsCurrencySymbol(order.GetSymbol().c_str()))
    return dov::FormatDecimal(average, 8, false, false);
  return dov::FormatPrice4(average, false);
}

std::string IdCell(DotOrder &order) {
  std::string id = order.GetListID();
  if (id.empty())
    id = order.GetExtraItemG();
  if (id.empty())
    id = order.GetOrderListID();
  return id;
}

// The display name is keyed by the code from its third character on: "XXB12" looks up "B12". A
// code of two characters or fewer, or one without a match, is shown whole.
std::string BoothCell(DotOrder &order, const OrderCellContext &context) {
  const std::string &booth = order.GetTag5152();
  if (booth.size() > 2)
    if (auto it = context.boothNames.find(booth.substr(2)); it != context.boothNames.end())
      return it->second;
  return booth;
}

std::string SecurityTypeCell(DotOrder &order) {
  switch (order.GetInstrumentLetter()) {
  case 'S':
    return "S";
  case 'C':
  case 'P':
    return "O";
  case '$':
    return "FX";
  case 'B':
    return "B";
  default:
    return {};
  }
}

std::string PercentCompleteCell(DotOrder &order) {
  const int32_t total = order.GetWorkingTotalQuantity();
  // Starting with 100.0 keeps the arithmetic in double, so large quantities cannot overflow an
  // integer: 400 of 1000 gives 40. A zero total counts as 0 percent, and a negative result also
  // shows as "0".
  const double percent = total == 0 ? 0 : 100.0 * order.GetWorkingExecutedQuantity() / total;
  return percent > 0 ? dov::FormatMoney2(percent, false) : "0";
}

// A quotes callback, when set, has the final word: if it returns nothing, the order's security is
// not asked.
std::optional<OrderQuoteFigures> QuotesOf(DotOrder &order, const OrderCellContext &context) {
  if (context.quotes)
    return context.quotes(order);
  const Security *security = order.GetSecurity();
  if (!security)
    return std::nullopt;
  return OrderQuoteFigures{security->GetLast(), security->GetAsk(), security->GetBid(), security->GetMarkPrice()};
}

// A price that formats as "0" is shown as an empty cell.
std::string QuoteText(double value) {
  std::string text = dov::FormatPriceText(value);
  return text == "0" ? std::string() : text;
}

std::string QuoteCell(int column, DotOrder &order, const OrderCellContext &context) {
  const std::optional<OrderQuoteFigures> quotes = QuotesOf(order, context);
  if (!quotes)
    return {};
  switch (column) {
  case 30:
    return QuoteText(quotes->last);
  case 33:
    return QuoteText(quotes->ask);
  case 34:
    return QuoteText(quotes->bid);
  // Only column 46 gets here: the open part at the mark price plus what was executed, for example
  // 11 * 600 + 4100 = 10700.
  default:
    return QuoteText(quotes->mark * static_cast<double>(order.GetLeavesQuantity()) + order.GetExecutedValue());
  }
}

std::string ExtraFieldCell(int column, DotOrder &order, const OrderCellContext &context) {
  // Column 48 is the first tag, 49 the second. A column past the list gives an empty cell.
  const size_t index = static_cast<size_t>(column - 48);
  if (index >= context.extraFieldTags.size())
    return {};
  return Item(order, context.extraFieldTags[index].c_str());
}

std::string OrderText(int column, DotOrder &order, const OrderCellContext &context) {
  switch (column) {
  case 1:
    return order.GetOrderKey();
  case 2:
    return DestinationCell(order, context);
  case 3:
    return order.GetBranch();
  case 4:
    return std::to_string(order.GetSequence());
  case 5:
    return TimeCell(order, context);
  case 6:
    // The abbreviation setting affects this column only; hidden column -4 keeps the full side
    // text.
    return context.abbreviateInstruction ? order.GetSideLetterCode() : order.GetSideTextWithCover();
  case 7:
    return dov::FormatInteger(order.GetQuantity(), false);
  case 8:
    return SymbolCell(order);
  case 9:
    return order.GetPriceText() + (order.HasExtraItemIMP() ? "*" : "");
  case 10:
    return TimeInForceCell(order);
  case 11:
    return AccountCellText(order);
  case 12:
    return order.GetOnBehalfOfSubId();
  case 13:
  case 24:
    return CountCellText(order.GetLeavesQuantity());
  case 14:
    return CountCellText(order.GetExecutedQuantity());
  case 15:
    return AveragePriceCell(order);
  case 16:
    return CountCellText(order.GetCancelledQuantity());
  case 17:
    // A zero reference price means none and leaves the cell empty.
    return order.GetReferencePrice() == 0 ? std::string() : dov::FormatPrice4(order.GetReferencePrice(), false);
  case 18:
    return order.GetDeliverTo();
  case 19:
    return IdCell(order);
  case 20:
    return order.GetShortCode();
  case 21:
    return BoothCell(order, context);
  case 22:
    return order.GetExtraItemT();
  case 25:
    return order.GetCurrency();
  case 27:
    return SecurityTypeCell(order);
  case 29:
    return PercentCompleteCell(order);
  case 30:
  case 33:
  case 34:
  case 46:
    return QuoteCell(column, order, context);
  case 31:
    return order.GetClOrdId();
  case 32:
    return order.GetNumberText();
  case 35:
    return order.GetOrdTypeText();
  case 36:
    return order.GetExecInstText();
  case 37:
    return order.GetPegDifferenceText();
  case 38:
    return order.GetDiscretionOffsetText();
  case 39:
    return order.GetMaxFloorText();
  case 40:
    return order.GetFreeText();
  case 41:
    return YesNo(order.IsFromOrderMessage());
  case 43:
    return order.GetTag10029();
  case 44:
    return order.GetTag5358();
  case 45:
    return order.GetSettlementText();
  case 47:
    return YesNo(order.IsNotHeld());
  case -6:
    return order.GetEffectiveStationID();
  case -5:
    return order.GetStationID();
  case -4:
    return order.GetSideTextWithCover();
  case -3:
    return order.GetOptionSecurityName();
  case -2:
    return order.GetSymbol();
  case -1:
    return std::to_string(order.GetDateYyyymmdd());
  default:
    // 0, 23, 26, 28, 42 and anything outside the columns.
    return column >= 48 ? ExtraFieldCell(column, order, context) : std::string();
  }
}

} // namespace

// Returns a reference, so neither branch may build a new string here: it would be gone before the
// caller reads it. Two or more allocation entries fall through to the order's own account.
const std::string &AccountCellText(DotOrder &order) {
  if (order.GetAllocationEntryCount() == 1) {
    const OrderAllocationEntry *entry = order.GetAllocationEntry(0);
    if (entry && !entry->account.empty())
      return entry->account;
  }
  return order.GetAccount();
}

// The match text alone settles it. Otherwise the order needs both an allocation id and a flag of
// 0.
bool IsOrderAllocated(DotOrder &order) {
  if (!order.GetMatchText().empty())
    return true;
  return !order.GetTypeXAllocationId().empty() && order.GetAllocationFlag() == 0;
}

bool IsOrderAcknowledged(DotOrder &order) { return order.IsFromReport(); }

double LeadingCellNumber(const std::string &text) {
  if (text.empty())
    return 0;
  // Prefix mode stops at the first character that cannot belong to the number, a grouping comma
  // included: "1,234.5" reads as 1. A column with grouped text, such as 7, cannot be read this
  // way.
  auto read = dov::ReadPrice(text, "cell", dov::ReadMode::kPrefix);
  if (read)
    return *read;
  // "MKT", "CLO" and the like have no number and sort as 0; a number past a
  // double is worth a line.
  if (read.error().fault == dov::NumberFault::kNotFinite || read.error().fault == dov::NumberFault::kOutOfRange)
    BugOutLog(3, __FILE__, __LINE__, "olvOrderLink %s", read.error().Describe().c_str());
  return 0;
}

std::string olvOrderLink::GetText(int column, const OrderCellContext &context) const {
  if (!order)
    return {};
  return OrderText(column, *order, context);
}

// Columns without a whole number give 0, which a caller cannot tell from a real zero.
int32_t olvOrderLink::GetInt(int column) const {
  if (!order)
    return 0;
  switch (column) {
  case 4:
    return order->GetSequence();
  case 7:
    return order->GetQuantity();
  case 13:
  case 24:
    return static_cast<int32_t>(order->GetLeavesQuantity());
  case 14:
    return order->GetExecutedQuantity();
  case 16:
    return order->GetCancelledQuantity();
  case -1:
    return order->GetDateYyyymmdd();
  default:
    return 0;
  }
}

double olvOrderLink::GetDouble(int column, const OrderCellContext &context) const {
  if (!order)
    return 0;
  switch (column) {
  case 15: {
    // Computed from the order rather than read from the cell, so the formatted decimals do not
    // limit its precision.
    const int32_t executed = order->GetExecutedQuantity();
    return executed == 0 ? 0 : order->GetExecutedValue() / executed;
  }
  case 17:
    return order->GetReferencePrice();
  case 9:
  case 29:
  case 30:
  case 33:
  case 34:
  case 46:
    // The cell text is built and its leading number read back, so "10.5*" gives 10.5 and an empty
    // quote cell gives 0.
    return LeadingCellNumber(OrderText(column, *order, context));
  default:
    return 0;
  }
}

uint32_t olvOrderLink::GetBackColor() const {
  if (!order)
    return kNoOwnColor;
  // Tested first, so a pending cancel outranks a missing acknowledgement. It needs open quantity
  // too: once leaves reach 0 the colour goes away.
  if (order->GetPendingCancelQuantity() > 0 && order->GetLeavesQuantity() > 0)
    return kColorCancelPending;
  return IsOrderAcknowledged(*order) ? kNoOwnColor : kColorNotAcknowledged;
}

bool olvOrderLink::IsStruckOut() const {
  if (!order)
    return false;
  const int32_t cancelled = order->GetWorkingCancelledQuantity();
  // The test for non-zero keeps an order of quantity 0 from being struck out, as 0 >= 0 would
  // hold. Using >= also strikes an order with 150 cancelled of 100, while a single executed share
  // prevents it.
  return cancelled != 0 && cancelled >= order->GetWorkingTotalQuantity() && order->GetWorkingExecutedQuantity() < 1;
}

} // namespace qel
