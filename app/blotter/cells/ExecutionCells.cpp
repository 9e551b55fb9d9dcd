#include "app/blotter/cells/ExecutionCells.h"

#include <string_view>

#include "app/blotter/cells/CellTexts.h"
#include "app/blotter/cells/olvOrderLink.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderFills.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// The cells both kinds share; the caller has the order.
std::string SharedCell(DotOrder &order, int32_t index, int column, const olvOrderLink &link,
                       const OrderCellContext &context) {
  switch (column) {
  case 1:
    return order.GetOrderKey() + "." + std::to_string(int64_t{index} + 1);
  case 5:
    return order.GetFillTimeText(index);
  case 13:
  case 24:
    return CountCellText(order.GetFillNumberA(index));
  default:
    return link.GetText(column, context);
  }
}

// The local midnight of the clock in force, or -1 when its time gives no
// day (before the calendar's start or past its end). A file time counts
// from a midnight, so today's midnight is the local clock cut to its day.
// The clock keeps its zone's offset for the hour, so every new execution
// row may ask.
plat::FileTime LocalMidnight() {
  constexpr plat::FileTime kDay = 86400 * plat::kFileTimePerSecond;
  // The calendar ends with 30827 (the conversions refuse later years).
  static const plat::FileTime kEndOfCalendar = [] {
    plat::SystemTime last;
    last.wYear = 30827;
    last.wMonth = 12;
    last.wDay = 31;
    plat::FileTime time = 0;
    return plat::SystemTimeToFileTime(last, time) ? time + kDay : 0;
  }();
  const plat::Clock &clock = plat::GetClock();
  const plat::FileTime utc = clock.UtcNow();
  const plat::FileTime now = utc + clock.LocalOffset(utc);
  return now < 0 || now >= kEndOfCalendar ? plat::FileTime{-1} : now - now % kDay;
}

// The local day's time at hour:minute:second. Every execution row's sort
// key comes through here, and a calendar round trip per key was most of a
// fill's cost in the blotter.
int64_t TodayAt(int32_t hour, int32_t minute, int32_t second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return 0;
  const plat::FileTime midnight = LocalMidnight();
  if (midnight < 0)
    return 0;
  return midnight + ((int64_t{hour} * 60 + minute) * 60 + second) * plat::kFileTimePerSecond;
}

} // namespace

ExecutionRowKind ExecutionRowKindOf(DotOrder &order, int32_t index) {
  if (index < 0 || index >= order.GetFillCount() || order.IsFillFlagA(index))
    return ExecutionRowKind::kNone;
  switch (order.GetFillStatusLetter(index)) {
  case 'B':
  case 'S':
  case 'Z':
    return ExecutionRowKind::kExecution;
  case 'X':
    return ExecutionRowKind::kBust;
  default:
    return ExecutionRowKind::kNone;
  }
}

std::string ExecutionCellText(const olvOrderLink &link, int32_t index, int column, const OrderCellContext &context) {
  DotOrder *order = link.order;
  if (!order)
    return {};
  switch (column) {
  case 14:
    return CountCellText(order->GetFillQuantity(index));
  case 15: {
    const double price = order->GetFillPrice(index);
    return order->IsCurrency() ? dov::FormatDoubleTrimmed(price) : dov::FormatPrice4(price, false);
  }
  case 42:
    // The order model keeps no liquidity indicator with its fills.
    return {};
  default:
    return SharedCell(*order, index, column, link, context);
  }
}

std::string BustCellText(const olvOrderLink &link, int32_t index, int column, const OrderCellContext &context) {
  DotOrder *order = link.order;
  if (!order)
    return {};
  switch (column) {
  case 14:
    return CountCellText(-int64_t{order->GetFillQuantity(index)});
  case 15:
    return dov::FormatPrice4(order->GetFillPrice(index), false);
  default:
    return SharedCell(*order, index, column, link, context);
  }
}

int32_t ExecutionCellInt(const olvOrderLink &link, int32_t index, int column) {
  DotOrder *order = link.order;
  if (!order)
    return 0;
  switch (column) {
  case 4:
  case 7:
  case 16:
    return link.GetInt(column);
  case 13:
  case 24:
    return order->GetFillNumberA(index);
  case 14:
    return order->GetFillQuantity(index);
  default:
    return 0;
  }
}

int64_t ExecutionRowTime(const olvOrderLink &link, int32_t index) {
  // The fill's record (none outside 0 to count - 1), read once: every new
  // execution row's sort key.
  DotOrder *order = link.order;
  const OrderFill *fill = order ? order->GetFill(index) : nullptr;
  if (!fill)
    return 0;
  const int32_t hhmmss = fill->time;
  return TodayAt(hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
}

int64_t BustRowTime(const olvOrderLink &link, int32_t index) {
  DotOrder *order = link.order;
  if (!order)
    return 0;
  // A fill's time of day (hhmmss, its hour, minutes and seconds in range)
  // reads back from its text ("hh:mm:ss") as itself: taken as it is, with
  // no text made. Any other time goes the text's way, as it always did
  // (one with milliseconds, or out of range, is refused with a log line).
  if (const OrderFill *fill = index >= 0 && index < order->GetFillCount() ? order->GetFill(index) : nullptr) {
    const int32_t hhmmss = fill->time;
    if (hhmmss >= 0 && hhmmss <= 235959 && hhmmss / 100 % 100 <= 59 && hhmmss % 100 <= 59)
      return TodayAt(hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  }
  const std::string text = order->GetFillTimeText(index);
  if (text.empty())
    return 0;
  int32_t parts[3] = {0, 0, 0};
  std::string_view rest = text;
  for (int32_t &part : parts) {
    const size_t colon = rest.find(':');
    auto read = dov::ReadInt32InRange(rest.substr(0, colon), "bust time", 0, 59);
    if (!read) {
      BugOutLog(3, __FILE__, __LINE__, "olvBust[%s] %s", order->GetOrderKey().c_str(), read.error().Describe().c_str());
      return 0;
    }
    part = *read;
    if (colon == std::string_view::npos)
      break;
    rest.remove_prefix(colon + 1);
  }
  return TodayAt(parts[0], parts[1], parts[2]);
}

int ExecutionColorClass(const olvOrderLink &link) {
  DotOrder *order = link.order;
  return order && IsOrderAllocated(*order) ? kColorClassAllocated : kColorClassDone;
}

} // namespace qel
