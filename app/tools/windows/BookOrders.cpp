/*
 * Shows the desk book as a list of orders above a price ladder and turns clicks, keys and menu
 * picks into calls on the desk's actions. Each order is first copied into plain facts; free
 * functions derive its status, visibility, column texts and ladder colour from them. The window
 * writes the results into two lists and keeps the current order, the current symbol and a
 * selection held by order name, so that sorting does not disturb it. Quote changes arrive as
 * messages and refresh the ladder at a limited rate. A separate holder opens, saves and closes the
 * one window.
 */
#include "app/tools/windows/BookOrders.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/QelBookController.h"
#include "app/tools/windows/BookOrderActions.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBookOrdersSource = "BookOrders.cpp";
// Alt with a letter comes as a system key.
constexpr uint32_t kBookWmSysKeyDown = 0x0104;

constexpr plat::ColorRef kBookGrey = plat::Rgb(0xD3, 0xD3, 0xD3);
constexpr plat::ColorRef kBookLightBlue = plat::Rgb(0xAD, 0xD8, 0xE6);
constexpr plat::ColorRef kBookRed = plat::Rgb(0xFF, 0, 0);
constexpr plat::ColorRef kBookYellow = plat::Rgb(0xFF, 0xFF, 0);
constexpr plat::ColorRef kBookBlue = plat::Rgb(0, 0, 0xFF);
constexpr plat::ColorRef kBookLimeGreen = plat::Rgb(0x32, 0xCD, 0x32);
constexpr plat::ColorRef kBookBlack = plat::Rgb(0, 0, 0);
constexpr plat::ColorRef kBookWhite = plat::Rgb(0xFF, 0xFF, 0xFF);
constexpr plat::ColorRef kBookPurple = plat::Rgb(0x8E, 0, 0x8E);
constexpr plat::ColorRef kBookDarkOrange = plat::Rgb(0xFF, 0x8C, 0);

// Market orders sort to the top of their side of the ladder.
constexpr double kBookMarketBuySort = 9999999.0;
// Levels are sorted by falling sort price, so a market buy at 9999999 heads the ladder while a
// market sell, just above zero, falls below the ordinary prices.
constexpr double kBookMarketSellSort = 0.0000001;
// Prices are doubles, so a limit equal to the bid or ask can differ in its last bits; a gap below
// this counts as equal.
constexpr double kBookAtQuoteTolerance = 0.000001;

// Each setting has one row that both the reading and the toggling code use, so the section and key
// cannot drift apart between load and save.
constexpr NumberSettingRow kBookHideLadderRow = FlagRow("BookOrders", "HideLadder", "1");
constexpr NumberSettingRow kBookHideCanceledRow = FlagRow("BookOrders", "HideCanceledOrders", "0");
constexpr NumberSettingRow kBookHideFilledRow = FlagRow("BookOrders", "HideFilledOrders", "0");
constexpr NumberSettingRow kBookHidePriorDayGtcRow = FlagRow("BookOrders", "HidePriorDayGTCOrders", "0");
constexpr NumberSettingRow kBookFilterBySymbolRow = FlagRow("BookOrders", "FilterBySymbol", "0");
constexpr TextSettingRow kBookFilterSymbolRow = TextRow("BookOrders", "FilterSymbol", "");
constexpr NumberSettingRow kBookAutoCancelOnCancelRow =
    FlagRow("BookOrders", "AutoCancelRelatedStreetOrderOnCancel", "1");
constexpr NumberSettingRow kBookAutoCancelOnChangeRow =
    FlagRow("BookOrders", "AutoCancelRelatedStreetOrderOnChange", "0");

// Compares without regard to case, so abc equals ABC. The size test must come first, because
// std::equal reads as many characters from b as a has. The casts keep toupper defined for
// characters above 127.
bool BookSameText(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The commands the desk's actions answer (the rest are the window's own).
bool BookIsAction(int id) {
  // OnMenuCommand uses this to drop commands when the window was given no actions object. An id
  // whose handler dereferences m_actions has to be listed here, or that command would go through a
  // null pointer.
  switch (id) {
  case CBookOrders::kIdFill:
  case CBookOrders::kIdBust:
  case CBookOrders::kIdYouAreOut:
  case CBookOrders::kIdFreeformOut:
  case CBookOrders::kIdReject:
  case CBookOrders::kIdTooLateToCancel:
  case CBookOrders::kIdAutoFill:
  case CBookOrders::kIdAutoBust:
  case CBookOrders::kIdForward:
  case CBookOrders::kIdRelatedOrders:
    return true;
  default:
    return false;
  }
}

bool BookContains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// The value passes through a double, which holds whole numbers exactly up to 2 to the power 53,
// far above ordinary share counts.
std::string BookNumber(int64_t value) { return dov::FormatWholeNumber(static_cast<double>(value), true); }

// Splits a time packed as hhmmss: 93512 gives 9, then 935 % 100 = 35, then 12, shown as 09:35:12.
std::string BookHhmmss(int32_t time) {
  return fmt::sprintf("%02ld:%02ld:%02ld", static_cast<long>(time / 10000), static_cast<long>(time / 100 % 100),
                      static_cast<long>(time % 100));
}

// The Related columns: the first three children, "..." when there are more.
void BookRelatedTexts(const BookOrderFacts &order, std::vector<std::string> &texts) {
  // The three texts are built in step, so the same position in each column belongs to the same
  // child. Four children A, B, C and D give the names A ,B ,C... with D left out.
  std::string names, traders, routes;
  const size_t shown = std::min<size_t>(order.children.size(), 3);
  for (size_t i = 0; i < shown; ++i) {
    const char *joint = i == 0 ? "" : " ,";
    names += joint + order.children[i].name;
    traders += joint + order.children[i].trader;
    routes += joint + order.children[i].route;
  }
  if (order.children.size() > 3) {
    names += "...";
    traders += "...";
    routes += " ...";
  }
  texts[kBookColRelated] = names;
  texts[kBookColRelTrader] = traders;
  texts[kBookColRelRoute] = routes;
}

} // namespace

// ---- the rules of the rows

BookOrderFacts FactsOfBookOrder(BookOrder &book) {
  // The facts are copies, so the rules below need neither the book nor the station and can be
  // given made-up values. Later changes to the order do not show in them; callers take new facts
  // for each refresh.
  DotOrder &order = book.Order();
  BookOrderFacts facts;
  facts.name = book.Name();
  facts.route = order.GetRoute();
  facts.symbol = order.GetSymbol();
  facts.quoteSymbol = order.GetQuoteSymbol();
  facts.branch = order.GetBranch();
  facts.side = order.GetSideWord();
  facts.priceText = order.GetPriceText();
  facts.account = order.GetAccount();
  facts.trader = order.GetOnBehalfOfSubId();
  facts.settlement = order.GetSettlementText();
  facts.claimedBy = book.claimedBy;
  facts.timeInForce = order.GetTimeInForce();
  facts.timeText = order.GetTimeText();
  // The two links point opposite ways: a replacement names the order it changes, while an order
  // being changed carries the price of its replacement. Either may be null, and the matching facts
  // then keep their defaults.
  if (book.originalOfChange != nullptr)
    facts.pendingOriginalName = book.originalOfChange->Name();
  if (book.pendingReplacement != nullptr) {
    facts.hasPendingReplacement = true;
    facts.pendingReplacementPriceText = book.pendingReplacement->Order().GetPriceText();
  }
  facts.date = order.GetDateYyyymmdd();
  facts.time = order.GetTimeNumber();
  facts.quantity = order.GetQuantity();
  facts.totalQuantity = book.TotalQuantity();
  facts.executed = order.GetExecutedQuantity();
  facts.executedValue = order.GetExecutedValue();
  facts.open = order.GetLeavesQuantity();
  facts.cancelled = order.GetCancelledQuantity();
  facts.pendingCancel = order.GetPendingCancelQuantity();
  facts.price = order.GetLimitPriceValue();
  facts.capacity = order.GetCapacity();
  facts.covering = order.IsToCover();
  facts.accepted = book.accepted;
  facts.rejected = book.rejected;
  facts.market = order.IsMarketPrice();
  facts.buy = order.IsBuy();
  facts.option = order.IsOption();
  for (BookOrder *child : book.Children())
    facts.children.push_back(
        {.name = child->Name(), .trader = child->Order().GetOnBehalfOfSubId(), .route = child->Order().GetRoute()});
  return facts;
}

// The order of the tests decides. With 300 executed, 700 open and 700 pending cancel, the first
// branch gives Partially Filled plus the pending part. Once anything is executed and nothing is
// open the text is Filled, even if the rest was cancelled. CellLookOf picks colours by searching
// these texts for Pending Cancel, Pending Change, Cancel and Reject, so a new wording also changes
// how rows look.
std::string BookOrderStatusText(const BookOrderFacts &order) {
  if (order.executed > 0 && order.open > 0) {
    std::string text = "Partially Filled";
    if (order.pendingCancel > 0)
      text += order.hasPendingReplacement ? " & Pending Change" : " & Pending Cancel";
    return text;
  }
  if (order.executed > 0)
    return "Filled";
  if (order.rejected)
    return "Rejected";
  // The first half keeps an order with quantity zero and nothing cancelled from reading as
  // Canceled.
  if (order.cancelled > 0 && order.cancelled >= order.quantity)
    return "Canceled";
  if (order.open > 0 && order.pendingCancel > 0) {
    if (!order.hasPendingReplacement)
      return "Pending Cancel";
    // The shown texts are compared, not the numbers: if the replacement has the same price text,
    // the change must concern the quantity.
    if (order.pendingReplacementPriceText == order.priceText)
      return "Pending Change Quantity";
    return "Pending Change Price  from " + order.priceText + " to " + order.pendingReplacementPriceText;
  }
  if (order.open > 0)
    return order.accepted ? "Open" : "Pending";
  return "Unknown";
}

bool BookOrderHidden(const BookOrderFacts &order, const BookOrderFilters &filters, int32_t today) {
  // Executions rule out canceled: an order with 300 filled and 700 cancelled counts as filled, so
  // the filled filter decides about it and not the canceled one.
  const bool canceled = order.open <= 0 && order.executed <= 0 && order.cancelled >= order.quantity;
  const bool filled = order.open <= 0 && order.executed >= 1;
  // Only the start of the text is compared, so longer texts that begin with GTC match too. Dates
  // are yyyymmdd numbers, which compare in calendar order.
  const bool priorDayGtc = order.timeInForce.rfind("GTC", 0) == 0 && order.date < today;
  if ((canceled && filters.hideCanceled) || (filled && filters.hideFilled) || (priorDayGtc && filters.hidePriorDayGtc))
    return true;
  // An empty filter symbol hides nothing, even with the filter on; otherwise turning it on with no
  // row focused would blank the list.
  return filters.bySymbol && !filters.symbol.empty() && !BookSameText(filters.symbol, order.symbol);
}

std::vector<std::string> BookOrderRowTexts(const BookOrderFacts &order, int32_t today) {
  // Texts are indexed by column id and start out blank, so a column not set below shows as empty.
  std::vector<std::string> texts(kBookColCount);
  texts[kBookColOrderName] = order.name;
  texts[kBookColRoute] = order.route;
  texts[kBookColOrigOrderName] = order.pendingOriginalName;
  BookRelatedTexts(order, texts);
  // An order from an earlier day shows its date as month, day and two-digit year in place of the
  // time.
  texts[kBookColTime] = order.date < today ? fmt::sprintf("%02d/%02d/%02d", order.date / 100 % 100, order.date % 100,
                                                          order.date / 10000 % 100)
                                           : order.timeText;
  texts[kBookColInstr] = order.covering ? order.side + " TO COVER" : order.side;
  texts[kBookColQuantity] = BookNumber(order.totalQuantity);
  texts[kBookColSymbol] = order.symbol;
  texts[kBookColPrice] = order.priceText;
  texts[kBookColAccount] = order.account;
  texts[kBookColStatus] = BookOrderStatusText(order);
  texts[kBookColExQuan] = BookNumber(order.executed);
  // Average price: 300 executed for a total value of 3030 gives 10.1. Without executions the cell
  // stays blank, which also avoids dividing by zero.
  if (order.executed > 0)
    texts[kBookColExPrice] =
        dov::FormatDecimal(order.executedValue / static_cast<double>(order.executed), 7, true, false);
  texts[kBookColLvsQuan] = BookNumber(order.open);
  texts[kBookColCxlQuan] = BookNumber(order.cancelled);
  texts[kBookColPendCxl] = BookNumber(order.pendingCancel);
  texts[kBookColTrader] = order.trader;
  texts[kBookColCapacity] = BookCapacityText(order.capacity);
  texts[kBookColSettlement] = order.settlement;
  texts[kBookColClaimedBy] = order.claimedBy;
  return texts;
}

std::string BookOrdersTitle(const BookOrderFilters &filters) {
  std::string title = "Book Orders";
  // Uses the same condition as BookOrderHidden, so the title names a symbol exactly when the
  // symbol filter takes effect.
  if (filters.bySymbol && !filters.symbol.empty())
    title += " - Filtered by " + filters.symbol;
  return title;
}

// The result colours both the ladder level and the order's own row. With a quote of 10.00 to
// 10.05, a buy at 10.02 is at the quote, one at 10.10 is through it and one at 9.90 is away; a
// sell at 9.95 is through and one at 10.20 away. A market order counts as through, whatever its
// price field holds.
int16_t BookLadderColourOf(const BookOrderFacts &order, const BookLadderQuote &quote) {
  if (order.market)
    return kLadderThrough;
  const double price = order.price;
  if (quote.bid <= price && price <= quote.ask)
    return kLadderAtQuote;
  if (price == 0)
    return kLadderAway;
  // Whole lots of 100: with 50 left the result is 0, so such an order outside the quote is shown
  // as away on either side.
  const int64_t lots = order.open / 100;
  if (order.buy && lots != 0) {
    // Prices inside the quote have returned already; this catches a bid-priced order that rounding
    // put a hair below the bid.
    if (std::abs(price - quote.bid) < kBookAtQuoteTolerance)
      return kLadderAtQuote;
    return price > quote.bid ? kLadderThrough : kLadderAway;
  }
  if (!order.buy && lots != 0) {
    if (std::abs(price - quote.ask) < kBookAtQuoteTolerance)
      return kLadderAtQuote;
    return price < quote.ask ? kLadderThrough : kLadderAway;
  }
  return kLadderAway;
}

// Returns one level per order plus one for the bid and one for the ask, highest price first.
// Filtered orders are not left out here: the ladder shows what it is given.
std::vector<BookLadderLevel> BuildBookLadder(const std::vector<BookOrderFacts> &orders, const BookLadderQuote &quote) {
  std::vector<BookLadderLevel> levels;
  levels.reserve(orders.size() + 2);
  for (const BookOrderFacts &order : orders) {
    BookLadderLevel level;
    level.price = order.price;
    // The sort price is kept apart from the price so that a market order can be placed at an end
    // of the ladder without showing the artificial number.
    level.sortPrice = order.price;
    if (order.market)
      level.sortPrice = order.buy ? kBookMarketBuySort : kBookMarketSellSort;
    const int64_t lots = order.open / 100;
    // Open quantity turns into lots, 1250 into 12, and is clamped because the level holds 32 bits
    // while the order holds 64. Only the order's own side gets a size; the other keeps its
    // default.
    const int32_t size = static_cast<int32_t>(std::clamp<int64_t>(lots, INT32_MIN, INT32_MAX));
    (order.buy ? level.bidSize : level.askSize) = size;
    level.time = order.time;
    level.timeText = order.timeText;
    level.orderName = order.name;
    level.colour = BookLadderColourOf(order, quote);
    levels.push_back(std::move(level));
  }
  const std::string quoteTime = BookHhmmss(quote.time);
  BookLadderLevel bid;
  bid.bidQuote = 1;
  bid.price = bid.sortPrice = quote.bid;
  bid.bidSize = quote.bidSize;
  bid.time = quote.time;
  bid.timeText = quoteTime;
  bid.orderName = "MKT";
  bid.colour = kLadderQuote;
  // The ask starts as a copy of the bid to share time, name and colour, so the bid's marker and
  // size must be cleared again. The copy has to come before the bid is moved into the list.
  BookLadderLevel ask = bid;
  ask.bidQuote = 0;
  ask.askQuote = 1;
  ask.price = ask.sortPrice = quote.ask;
  ask.bidSize = 0;
  ask.askSize = quote.askSize;
  levels.push_back(std::move(bid));
  levels.push_back(std::move(ask));
  // The sort is stable: orders at one price keep the order they came in, and as the quote levels
  // were added last, an order priced at the bid stands above the bid row.
  std::stable_sort(levels.begin(), levels.end(),
                   [](const BookLadderLevel &a, const BookLadderLevel &b) { return a.sortPrice > b.sortPrice; });
  return levels;
}

std::vector<std::string> BookLadderRowTexts(const BookLadderLevel &level) {
  std::vector<std::string> texts(kLadderColCount);
  // The key joins time, bid size, price and ask size: a buy of 12 lots at 10.05 entered at
  // 09:35:12 gives 93512-12-10.05-0.
  texts[kLadderColKey] = fmt::sprintf("%ld-%ld-%.2f-%ld", static_cast<long>(level.time),
                                      static_cast<long>(level.bidSize), level.price, static_cast<long>(level.askSize));
  if (level.bidSize != 0)
    texts[kLadderColBidSize] = std::to_string(level.bidSize);
  // A zero price reads MKT on an order's level, but on a quote row it is printed as a number,
  // since a quote of zero is not a market order.
  const bool quoteRow = level.bidQuote != 0 || level.askQuote != 0;
  if (level.price != 0 || quoteRow)
    texts[kLadderColPrice] = dov::FormatPriceText(level.price);
  else
    texts[kLadderColPrice] = "MKT";
  if (level.askSize != 0)
    texts[kLadderColAskSize] = std::to_string(level.askSize);
  texts[kLadderColTime] = level.timeText;
  texts[kLadderColOrderName] = level.orderName;
  return texts;
}

// ---- taking station orders into the book

namespace {

// The order-dialect element of a trace entry: from its first line that
// begins "<D" (after the trace's header line), else the whole text.
std::string BookTracedElement(const std::string &text) {
  if (text.rfind("<D", 0) == 0)
    return text;
  // The newline is part of the search so that <D inside a line is not taken for the start; adding
  // 1 steps over it. Text without such a line goes to the parser whole, which then decides.
  const size_t at = text.find("\n<D");
  return at == std::string::npos ? text : text.substr(at + 1);
}

} // namespace

// Copies station orders into the book, or reuses the book's record when the order key is already
// known, and offers their original request for acceptance. Returns how many orders were taken,
// including those whose request could not be read or stored. Without a viewOf port nothing is
// taken.
int TakeStationOrdersIntoBook(BookOrdersModel &model, const std::vector<DotOrder *> &stationOrders,
                              const BookTakeInPorts &ports) {
  int taken = 0;
  for (DotOrder *station : stationOrders) {
    if (station == nullptr || station->GetOrderData() == nullptr || !ports.viewOf)
      continue;
    BookOrder *book = model.FindOrder(station->GetOrderKey());
    if (book == nullptr) {
      DotOrder *copy = model.Orders().AddOrderCopy(*station->GetOrderData());
      if (copy == nullptr)
        continue;
      book = &model.RecordOf(*copy);
    }
    DotOrder &order = book->Order();
    // Must come before StoreRequest below, which is passed the order's route: the request is to be
    // stored under the book's queue and not the station's route.
    order.SetRoute(ports.bookQueue.c_str());
    BookOrderView &view = ports.viewOf(order);
    // The controller is told of the order before a request is stored for its view.
    model.Controller().RememberOrder(view);
    ++taken;
    // The first entry whose text can be read settles the matter: parse failure, storing failure
    // and success all leave the loop. Entries that are null or unreadable are passed over.
    for (int32_t i = 0; i < station->GetAttachedEntryCount(); ++i) {
      const RouterMessageRef *entry = station->GetAttachedEntry(i);
      const std::optional<std::string> text = entry && ports.readTrace ? ports.readTrace(*entry) : std::nullopt;
      if (!text)
        continue;
      const std::string element = BookTracedElement(*text);
      dov::CZovevFIX fix{dov::CZovevFIX::kOrder};
      // ParseOrder returns 0 on failure. The order itself stays in the book and stays counted;
      // only its request is missing.
      if (fix.ParseOrder(element, false) == 0) {
        BugOutLog(1, kBookOrdersSource, __LINE__, "CBookOrders::PasteOrders parse failed for '%s'", element.c_str());
        break;
      }
      const char *key = fix.GetFieldText(dov::tag::kClOrdID);
      BookRequest *request =
          model.Controller().StoreRequest(view, element, key != nullptr ? key : "", order.GetRoute());
      if (request == nullptr)
        break;
      // An order the desk has accepted already needs just its row refreshed; the others go to the
      // request list so that the trader can answer them.
      if (book->accepted)
        model.UpdateOrderRow(*book);
      else
        model.AddRequestToNotify(*book, *request, nullptr, 'D');
      break;
    }
  }
  return taken;
}

// ---- the orders list

int BookOrderRows::FindName(const std::string &name) const {
  if (name.empty())
    return -1;
  // The name-to-row map is only a hint, since a sort moves rows without telling it. The first pass
  // trusts a valid map but checks the hit against the list; a mismatch leads to a second pass with
  // a rebuilt map. If B was cached at row 1 and a sort moved it to row 0, row 1 no longer reads B,
  // the map is rebuilt and 0 is returned.
  for (int pass = 0; pass < 2; ++pass) {
    if (!m_rowOfValid || pass == 1) {
      m_rowOf.clear();
      for (int row = 0; row < GetItemCount(); ++row)
        m_rowOf.emplace(GetItemText(row, kBookColOrderName), row);
      m_rowOfValid = true;
    }
    const auto found = m_rowOf.find(name);
    if (found == m_rowOf.end()) {
      // A miss is believed when the map has as many names as the list has rows. A different count
      // means the map does not match the list, so it is rebuilt once before giving up.
      if (pass == 0 && static_cast<int>(m_rowOf.size()) != GetItemCount())
        continue;
      return -1;
    }
    // A sort or another change of the rows moved it: look again afresh.
    if (found->second < GetItemCount() && GetItemText(found->second, kBookColOrderName) == name)
      return found->second;
  }
  return -1;
}

int BookOrderRows::InsertOrderRow(const std::string &name) {
  // A new row goes in at the top and shifts the others down, so cached row numbers cannot be kept.
  m_rowOfValid = false;
  return InsertItem(0, name);
}

void BookOrderRows::DeleteOrderRow(int row) {
  m_rowOfValid = false;
  // The name has to be read before the row is deleted; afterwards the same index belongs to
  // another order.
  ForgetRow(GetItemText(row, kBookColOrderName));
  DeleteItem(row);
}

bool BookOrderRows::IsSelected(int row) const {
  return row >= 0 && row < GetItemCount() && m_selected.count(GetItemText(row, kBookColOrderName)) != 0;
}

// Rows come top to bottom, whatever order they were clicked in. The desk's actions are promised
// their orders in list order, and this is where that comes from.
std::vector<int> BookOrderRows::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < GetItemCount(); ++row)
    if (IsSelected(row))
      rows.push_back(row);
  return rows;
}

// A row outside the list just clears the selection; the anchor for a later Shift press then stays
// as it was.
void BookOrderRows::SelectOnly(int row) {
  m_selected.clear();
  if (row >= 0 && row < GetItemCount()) {
    m_selected.insert(GetItemText(row, kBookColOrderName));
    m_anchor = GetItemText(row, kBookColOrderName);
  }
  Invalidate();
}

void BookOrderRows::ClearSelection() {
  m_selected.clear();
  Invalidate();
}

void BookOrderRows::SetFocused(int row) {
  // The focus is kept by name, to survive a sort, and by index for the base list; both are set
  // together.
  m_focused = row >= 0 && row < GetItemCount() ? GetItemText(row, kBookColOrderName) : std::string();
  m_nFocusedItem = row;
}

// Drops each trace of the name, so an order whose row is removed by a filter does not come back
// selected when the filter is lifted.
void BookOrderRows::ForgetRow(const std::string &name) {
  m_selected.erase(name);
  if (m_focused == name)
    m_focused.clear();
  if (m_anchor == name)
    m_anchor.clear();
}

void BookOrderRows::OnRowPress(int row, bool left, unsigned keys) {
  if (row < 0 || row >= GetItemCount())
    return;
  m_hasFocus = true;
  const std::string name = GetItemText(row, kBookColOrderName);
  const bool ctrl = (keys & plat::kMkControl) != 0;
  const bool shift = (keys & plat::kMkShift) != 0;
  // A right press inside the selection leaves it alone, so that a menu command can act on several
  // orders.
  if (!left) {
    // A right press outside the selection selects that row alone.
    if (!m_selected.count(name))
      SelectOnly(row);
  } else if (shift && FindName(m_anchor) >= 0) {
    // Selects from the anchor to the pressed row in either direction: anchor 5 and row 2 select
    // rows 2 to 5. The anchor stays, so another Shift press stretches from the same place. With
    // Control held the range is added to the selection. If the anchor row is gone, the press is
    // treated as one without Shift.
    const int anchor = FindName(m_anchor);
    if (!ctrl)
      m_selected.clear();
    for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
      m_selected.insert(GetItemText(r, kBookColOrderName));
  } else if (ctrl) {
    // erase returns 0 when the name was not selected, so this one test toggles it.
    if (!m_selected.erase(name))
      m_selected.insert(name);
    m_anchor = name;
  } else {
    SelectOnly(row);
  }
  SetFocused(row);
  Invalidate();
}

void BookOrderRows::OnRowRelease(int row, bool left, unsigned, bool dragged, int x, int y) {
  // Clicks are reported on release, after OnRowPress has updated the selection, and a release that
  // ends a drag is not a click.
  if (dragged)
    return;
  if (left) {
    if (onClick)
      onClick(row);
  } else if (onRightClick) {
    onRightClick(row, x, y);
  }
}

void BookOrderRows::OnRowDoubleClick(int row, int column, bool) {
  if (onDoubleClick)
    onDoubleClick(row, column);
}

void BookOrderRows::DeleteAllItems() {
  // The names must go with the rows, or an order listed again later would appear selected.
  m_rowOfValid = false;
  m_selected.clear();
  m_focused.clear();
  m_anchor.clear();
  CListCtrlEx::DeleteAllItems();
}

// Background shows a halted symbol, text colour the code RefreshLadder left in the item data. A
// pending change or cancel overrides that text colour, and selection overrides the background in
// each branch.
plat::CellLook BookOrderRows::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  const std::string status = GetItemText(row, kBookColStatus);
  const bool halted = isHalted && isHalted(GetItemText(row, kBookColSymbol));
  const bool selected = m_hasFocus && IsSelected(row);
  look.back = halted ? kBookRed : kBookGrey;
  const uint32_t code = GetItemData(row);
  look.text = code == kLadderThrough ? kBookBlue : code == kLadderAtQuote ? kBookLimeGreen : kBookBlack;
  look.bold = false;
  if (BookContains(status, "Pending Cancel") || BookContains(status, "Pending Change")) {
    // Red text would vanish on the red background of a halted symbol, hence yellow there.
    look.text = halted ? kBookYellow : kBookRed;
    look.bold = selected;
    if (selected)
      look.back = plat::kSelectionBack;
  } else if ((BookContains(status, "Cancel") || BookContains(status, "Reject")) && !BookContains(status, "Pending")) {
    look.underline = true;
    if (selected) {
      look.text = kBookWhite;
      look.back = plat::kSelectionBack;
    }
  } else if (selected) {
    look.text = kBookWhite;
    look.bold = true;
    look.back = plat::kSelectionBack;
  }
  return look;
}

plat::ColorRef BookOrderRows::BackColor() const { return kBookGrey; }

plat::ListHeaderLook BookOrderRows::HeaderLook() const {
  plat::ListHeaderLook look = CListCtrlEx::HeaderLook();
  look.hide_grid = !m_bGridlines;
  return look;
}

plat::CellLook BookLadderRows::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  look.back = kBookLightBlue;
  // The item data is the level's colour code, stored when RefreshLadder inserted the row; levels
  // away from the quote take the default.
  switch (GetItemData(row)) {
  case kLadderThrough:
    look.text = kBookRed;
    break;
  case kLadderQuote:
    look.text = kBookPurple;
    look.bold = true;
    break;
  case kLadderAtQuote:
    look.text = kBookDarkOrange;
    look.bold = true;
    break;
  default:
    look.text = kBookBlack;
    break;
  }
  return look;
}

plat::ColorRef BookLadderRows::BackColor() const { return kBookLightBlue; }

plat::ListHeaderLook BookLadderRows::HeaderLook() const {
  plat::ListHeaderLook look = CListCtrlEx::HeaderLook();
  look.hide_grid = !m_bGridlines;
  return look;
}

// ---- the window

CBookOrders::CBookOrders(plat::WindowServices &services, BookOrdersModel &model, BookOrdersStation &station,
                         BookOrderActions *actions, BookRequestList *requests)
    : CSizingDialog(services, Template()), m_model(model), m_station(station), m_actions(actions), m_requests(requests),
      m_orders(services), m_ladder(services) {
  // Commands from the frame, the context menu and the keyboard all end in OnMenuCommand, so the
  // rule for greyed entries holds for each of them.
  for (const int id :
       {int(kIdYouAreOut), int(kIdTooLateToCancel), int(kIdFill), int(kIdReject), int(kIdForward), int(kIdHideCanceled),
        int(kIdHideExecuted), int(kIdRelatedOrders), int(kIdFilterBySymbol), int(kIdBust), int(kIdHideLadder),
        int(kIdAutoFill), int(kIdAutoBust), int(kIdHidePriorDayGtc), int(kIdAutoCancelOnCancel),
        int(kIdAutoCancelOnChange), int(kIdFreeformOut), int(kIdOrderDetails)})
    OnCommand(id, [this, id] { OnMenuCommand(id); });
  OnMessage(kMsgSecurityChanged, [this](plat::WParam wparam, plat::LParam lparam) -> plat::LResult {
    OnSecurityChanged(wparam, lparam);
    return 0;
  });
  // The sender passes an order's address, which may be stale by the time the message arrives, so
  // KnownOrder checks it first.
  OnMessage(kMsgSelectOrder, [this](plat::WParam wparam, plat::LParam) -> plat::LResult {
    if (BookOrder *order = KnownOrder(wparam))
      SelectOrder(*order);
    return 0;
  });
  m_orders.isHalted = [this](const std::string &symbol) { return m_station.IsHalted(symbol); };
  m_orders.onClick = [this](int row) { OnClick(row); };
  m_orders.onDoubleClick = [this](int row, int column) { OnDoubleClick(row, column); };
  m_orders.onRightClick = [this](int row, int x, int y) { OnRightClick(row, x, y); };
}

CBookOrders::~CBookOrders() {
  // OnDestroy normally did this while the window handle existed; the call then finds an empty
  // list.
  StopWatching();
  // Only its own registration is withdrawn: if the model displays through another object by now,
  // that one must stay.
  if (m_model.Display() == this)
    m_model.SetDisplay(nullptr);
  if (m_holder != nullptr)
    m_holder->Forget(this);
}

bool CBookOrders::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kOrders, 0, 100, 0, 100);
  header.AddControl(kLadder, 0, 100, 100, 100);
  Surface().SetIcon(kIcon);
  m_orders.SetParent(GetSafeHwnd());
  m_ladder.SetParent(GetSafeHwnd());
  // Columns have to exist before placement, fonts and rows are applied. Settings are read before
  // the ladder is shown or hidden, the title is set and the first rows are filtered, since those
  // steps use them.
  BuildColumns();
  Surface().AttachList(kOrders, &m_orders);
  Surface().AttachList(kLadder, &m_ladder);
  LoadWindowPlacement(kSection);
  MakeFonts();
  ReadSettings();
  Surface().Show(kLadder, !m_hideLadder);
  UpdateTitle();
  const plat::Size size = Surface().GetClientSize();
  LayOut(size.cx, size.cy);
  // Made after the book began, the window shows what it already holds.
  RefreshAllRows();
  return true;
}

void CBookOrders::ReadSettings() {
  m_hideLadder = ReadSetting(kBookHideLadderRow) != 0;
  m_filters.hideCanceled = ReadSetting(kBookHideCanceledRow) != 0;
  m_filters.hideFilled = ReadSetting(kBookHideFilledRow) != 0;
  m_filters.hidePriorDayGtc = ReadSetting(kBookHidePriorDayGtcRow) != 0;
  m_filters.bySymbol = ReadSetting(kBookFilterBySymbolRow) != 0;
  m_filters.symbol = ReadSetting(kBookFilterSymbolRow);
  m_autoCancelOnCancel = ReadSetting(kBookAutoCancelOnCancelRow) != 0;
  m_autoCancelOnChange = ReadSetting(kBookAutoCancelOnChangeRow) != 0;
}

void CBookOrders::OnSize(int type, int cx, int cy) {
  CSizingDialog::OnSize(type, cx, cy);
  // A minimized window reports a size that would squash both lists, so the last layout is kept.
  if (type != plat::kSizeMinimized && HasSurface())
    LayOut(cx, cy);
}

void CBookOrders::LayOut(int cx, int cy) {
  // Below a height of 300 the orders get all the room: at 299 the ladder rectangle runs from 299
  // to 299. Only the bottom of the orders list is changed here; its other edges stay as they are.
  const int ladderHeight = cy >= 300 ? kLadderHeight : 0;
  plat::Rect orders = Surface().GetControlRect(kOrders);
  if (!m_hideLadder) {
    orders.bottom = orders.top + (cy - ladderHeight);
    Surface().MoveControl(kOrders, orders);
    Surface().MoveControl(kLadder, plat::Rect{0, cy - ladderHeight, cx, cy});
  } else {
    orders.bottom = orders.top + cy;
    Surface().MoveControl(kOrders, orders);
    Surface().MoveControl(kLadder, plat::Rect{0, cy, cx, cy});
  }
}

void CBookOrders::UpdateTitle() { Surface().SetTitle(BookOrdersTitle(m_filters)); }

// ---- rows

BookOrder *CBookOrders::OrderAt(int row) {
  if (row < 0 || row >= m_orders.GetItemCount())
    return nullptr;
  // Rows can be sorted at will, so the name in the row leads to the order and not the index. Null
  // means a row outside the list or an order the model no longer has.
  return m_model.FindOrder(m_orders.GetItemText(row, kBookColOrderName));
}

std::vector<BookOrder *> CBookOrders::SelectedOrders() {
  std::vector<BookOrder *> orders;
  for (const int row : m_orders.SelectedRows())
    if (BookOrder *order = OrderAt(row))
      orders.push_back(order);
  return orders;
}

// Brings one row in line with its order: adds, rewrites or removes it as the filters demand.
// Returns the row, or -1 when the order is hidden or the window has no surface.
int CBookOrders::UpdateOrderRow(BookOrder &order) {
  if (!HasSurface())
    return -1;
  const BookOrderFacts facts = FactsOfBookOrder(order);
  const int32_t today = m_station.Today();
  int row = m_orders.FindName(facts.name);
  if (BookOrderHidden(facts, m_filters, today)) {
    if (row >= 0) {
      m_orders.DeleteOrderRow(row);
      // Commands such as Fill act on m_current, so it must not go on pointing at an order the
      // trader can no longer see.
      if (m_current == &order)
        m_current = nullptr;
    }
    return -1;
  }
  if (row < 0)
    row = m_orders.InsertOrderRow(facts.name);
  const std::vector<std::string> texts = BookOrderRowTexts(facts, today);
  // Column 0 holds the order name, set on insertion. FindName and the selection depend on it, so
  // it is not rewritten.
  for (int column = 1; column < kBookColCount; ++column)
    m_orders.SetItemText(row, column, texts[static_cast<size_t>(column)]);
  // Carries out a selection asked for by SelectOrder, once, when the order's row is next updated.
  // While filters hide the order the name stays waiting, because the function returns earlier.
  // m_currentSymbol must be set before RefreshLadder, which ignores other symbols.
  if (!m_toSelect.empty() && m_toSelect == facts.name) {
    m_orders.ClearSelection();
    m_orders.m_hasFocus = true;
    Surface().SetFocus(kOrders);
    m_orders.SelectOnly(row);
    m_orders.SetFocused(row);
    m_currentSymbol = facts.quoteSymbol;
    m_toSelect.clear();
    RefreshLadder(m_currentSymbol);
  }
  m_orders.Invalidate();
  return row;
}

bool CBookOrders::HasOrderRow(const BookOrder &order) { return m_orders.FindName(order.Name()) >= 0; }

void CBookOrders::RefreshAllRows() {
  // UpdateOrderRow also removes rows the filters now hide, so this one pass is enough after a
  // filter change, and the list need not be emptied.
  for (BookOrderView *view : m_model.Controller().BookOrders())
    if (view != nullptr)
      if (BookOrder *order = m_model.FindOrder(view->Name()))
        UpdateOrderRow(*order);
}

void CBookOrders::ShowNormally() {
  if (!HasSurface())
    return;
  ShowWindow(plat::kSwShowNormal);
  Surface().Invalidate();
}

void CBookOrders::ShowAndRaise() {
  if (!HasSurface())
    return;
  ShowWindow(plat::kSwShowNormal);
  Surface().Invalidate();
  Surface().BringToTop();
  if (HasRequests())
    m_requests->ShowNormal();
}

BookOrder *CBookOrders::KnownOrder(plat::WParam wparam) {
  // The message carries a pointer: it is used only when it is one of the
  // book's own orders (a stale post after the order went finds nothing).
  const auto *wanted = reinterpret_cast<const BookOrder *>(wparam);
  // The address is compared but not followed: only a pointer taken from the book itself is
  // returned. The ladders are searched as well, for orders that the controller's list does not
  // lead to.
  if (wanted == nullptr)
    return nullptr;
  for (BookOrderView *view : m_model.Controller().BookOrders())
    if (view != nullptr)
      if (BookOrder *order = m_model.FindOrder(view->Name()); order == wanted)
        return order;
  for (const auto &[symbol, ladder] : m_model.Ladders())
    if (ladder)
      for (BookOrder *order : ladder->Orders())
        if (order == wanted)
          return order;
  BugOutLog(2, kBookOrdersSource, __LINE__, "CBookOrders::OnSelectOrder() no book order 0x%p",
            static_cast<const void *>(wanted));
  return nullptr;
}

void CBookOrders::SelectOrder(BookOrder &order) {
  // Does not touch the rows: the name is left in m_toSelect for UpdateOrderRow, as the order may
  // not have a row yet. The ladder switches at once.
  m_current = &order;
  m_toSelect = order.Name();
  m_currentSymbol = order.Order().GetQuoteSymbol();
  RefreshLadder(m_currentSymbol);
}

// ---- the ladder

void BookLadderRows::SetPriceCaption(const std::string &caption) {
  // The list is told of the new caption only when the column exists.
  if (plat::ListHeaderItem *item = GetHeaderCtrl().GetItem(kLadderColPrice)) {
    item->caption = caption;
    NotifyHeaderChanged();
  }
}

void CBookOrders::SetPriceHeader(const std::string &caption) { m_ladder.SetPriceCaption(caption); }

void CBookOrders::ClearLadder() {
  m_ladder.DeleteAllItems();
  SetPriceHeader("Price");
}

void CBookOrders::RefreshLadder(const std::string &symbol) {
  if (!HasSurface())
    return;
  if (symbol.empty()) {
    ClearLadder();
    return;
  }
  // Quote changes come in for each watched symbol; only the one on display may redraw the ladder.
  if (!BookSameText(symbol, m_currentSymbol))
    return;
  BookSymbolLadder *ladder = m_model.FindLadder(symbol);
  if (ladder == nullptr)
    return;
  ladder->levels.clear();
  m_ladder.DeleteAllItems();
  SetPriceHeader(fmt::format("{} Price", symbol));
  BookLadderQuote quote;
  if (const Security *security = ladder->GetSecurity()) {
    quote.bid = security->GetBid();
    quote.ask = security->GetAsk();
    quote.bidSize = security->GetBidSize();
    quote.askSize = security->GetAskSize();
    quote.time = security->GetLastTradeTime();
  }
  // The facts are taken once and used twice, so the colours of the order rows and the ladder
  // levels rest on the same values.
  std::vector<BookOrderFacts> orders;
  orders.reserve(ladder->Orders().size());
  for (BookOrder *order : ladder->Orders())
    if (order != nullptr)
      orders.push_back(FactsOfBookOrder(*order));
  for (const BookOrderFacts &facts : orders) {
    // The code is stored in the orders list as well, where CellLookOf turns it into a text colour.
    // Orders hidden by a filter have no row but still appear in the ladder.
    const int row = m_orders.FindName(facts.name);
    if (row >= 0)
      m_orders.SetItemData(row, static_cast<uint32_t>(BookLadderColourOf(facts, quote)));
  }
  ladder->levels = BuildBookLadder(orders, quote);
  // Redrawing is held back while rows are added, so the ladder does not flicker; it must be
  // switched on again below.
  m_ladder.SetRedraw(false);
  for (const BookLadderLevel &level : ladder->levels) {
    const std::vector<std::string> texts = BookLadderRowTexts(level);
    const int row = m_ladder.InsertItem(m_ladder.GetItemCount(), texts[kLadderColKey]);
    m_ladder.SetItemData(row, static_cast<uint32_t>(level.colour));
    for (int column = 1; column < kLadderColCount; ++column)
      m_ladder.SetItemText(row, column, texts[static_cast<size_t>(column)]);
  }
  m_ladder.SetRedraw(true);
  m_orders.Invalidate();
}

void CBookOrders::LadderAdded(BookSymbolLadder &ladder) {
  Security *security = ladder.GetSecurity();
  if (security == nullptr || !HasSurface())
    return;
  for (const auto &watched : m_watched)
    if (watched.first == security)
      return;
  // The listener's parameter is the position the entry is about to get: with two watched already
  // it is 2. So Advise must be called before the entry is added, and entries may not be removed
  // singly, or later messages would name the wrong symbol.
  security->Advise(GetSafeHwnd(), static_cast<int64_t>(m_watched.size()));
  m_watched.emplace_back(security, ladder.Symbol());
}

void CBookOrders::StopWatching() {
  for (size_t i = 0; i < m_watched.size(); ++i)
    if (m_watched[i].first != nullptr && GetSafeHwnd() != 0)
      m_watched[i].first->Unadvise(GetSafeHwnd(), static_cast<int64_t>(i));
  m_watched.clear();
}

void CBookOrders::OnDestroy() {
  // Runs before the base class tears the window down, while the handle that Advise was given is
  // still there.
  StopWatching();
  KillTimer(kQuoteTimer);
  CSizingDialog::OnDestroy();
}

void CBookOrders::OnSecurityChanged(plat::WParam, plat::LParam parameter) {
  // The listener's parameter names the ladder; anything else is not ours.
  if (parameter < 0 || static_cast<size_t>(parameter) >= m_watched.size())
    return;
  const std::string &symbol = m_watched[static_cast<size_t>(parameter)].second;
  // m_haltedShown holds the symbols last painted as halted. When that differs from the station's
  // answer, the entry is flipped, as erase returns 0 if it was absent, and the orders are
  // repainted. Ordinary quote changes cause no repaint here.
  if (m_station.IsHalted(symbol) != (m_haltedShown.count(symbol) != 0)) {
    if (!m_haltedShown.erase(symbol))
      m_haltedShown.insert(symbol);
    m_orders.Invalidate();
  }
  OnQuoteChanged(symbol);
}

void CBookOrders::OnQuoteChanged(const std::string &symbol) {
  const int64_t now = plat::GetSystemTimeAsFileTime();
  // Time is counted in 100-nanosecond ticks. A change of a symbol not on display also starts a new
  // interval, though RefreshLadder ignores it; the catch-up below covers a shown symbol that
  // changes soon after.
  if (now - m_lastQuoteRefresh > kQuoteRefreshTicks) {
    m_lastQuoteRefresh = now;
    RefreshLadder(symbol);
    return;
  }
  // Too soon: a change of the shown symbol is caught up once the half
  // second is over, so the last quote of a burst is never lost.
  if (!m_quoteCatchUp && BookSameText(symbol, m_currentSymbol)) {
    // Ticks become milliseconds by dividing by 10000; the 1 makes up for the cut remainder, so the
    // timer does not fire early. With 3000000 ticks left the wait is 301. The clamp also bounds it
    // if the system clock was set back.
    const int64_t wait = (m_lastQuoteRefresh + kQuoteRefreshTicks - now) / 10000 + 1;
    m_quoteCatchUp = SetTimer(kQuoteTimer, static_cast<uint32_t>(std::clamp<int64_t>(wait, 1, 500)));
  }
}

void CBookOrders::OnTimer(uintptr_t id) {
  if (id != kQuoteTimer)
    return;
  // Windows timers repeat until killed, and one catch-up is enough. The symbol shown now is
  // refreshed, which may not be the one that started the timer.
  KillTimer(kQuoteTimer);
  m_quoteCatchUp = false;
  m_lastQuoteRefresh = plat::GetSystemTimeAsFileTime();
  RefreshLadder(m_currentSymbol);
}

// ---- the request list

void CBookOrders::AddRequestItem(BookOrder &order, const BookRequest &request, BookOrder *originalOfChange,
                                 const BookRequest *originalRequest, const std::string &timeText) {
  if (m_requests != nullptr)
    m_requests->AddItem(order, request, originalOfChange, originalRequest, timeText);
}

void CBookOrders::RemoveRequestItem(const std::string &requestName) {
  if (m_requests != nullptr)
    m_requests->RemoveItem(requestName);
}

// ---- the user

void CBookOrders::OnClick(int row) {
  // A click off the rows gives no order, so the current order and symbol become empty and the
  // ladder is cleared.
  BookOrder *order = OrderAt(row);
  m_current = order;
  m_currentSymbol = order != nullptr ? order->Order().GetQuoteSymbol() : std::string();
  RefreshLadder(m_currentSymbol);
}

void CBookOrders::OnDoubleClick(int row, int column) {
  BookOrder *order = OrderAt(row);
  // Off the rows, a double click lifts the blotter's filters instead of setting them.
  if (order == nullptr) {
    m_station.ClearBlotterFilters();
    return;
  }
  DotOrder &dot = order->Order();
  std::string symbol = dot.GetSymbol();
  if (dot.IsOption())
    symbol += "*";
  std::string branch = dot.GetBranch();
  const std::string ours = m_station.Branch();
  // The blotter gets both branches when they differ, B1 and ours B2 as B1,B2, so orders of either
  // side are found.
  if (!BookSameText(branch, ours))
    branch += "," + ours;
  m_station.FilterBlotter(symbol, branch, column == kBookColAccount ? dot.GetAccount() : std::string());
}

void CBookOrders::OnRightClick(int row, int x, int y) {
  // The press only changed the selection. OnClick makes the row current before the menu is built,
  // so that Fill or Bust acts on the order under the pointer. A dismissed menu returns 0.
  OnClick(row);
  const int id = Services().menus().TrackPopupMenu(ContextMenu(), x, y, GetSafeHwnd());
  if (id != 0)
    OnMenuCommand(id);
}

bool CBookOrders::PreTranslateMessage(const plat::KeyMessage &message) {
  // A dialog would take Enter and Escape as OK and Cancel and close; swallowing them leaves that
  // to the close box.
  if (message.message == plat::kWmKeyDown &&
      (message.virtual_key == plat::kVkEscape || message.virtual_key == plat::kVkReturn))
    return true;
  const plat::KeyboardState &keyboard = Services().keyboard();
  if (message.message == kBookWmSysKeyDown && message.virtual_key == 'C') {
    // The key goes through the menu's handler, so it is ignored whenever the menu would grey the
    // command.
    OnMenuCommand(kIdYouAreOut);
    return true;
  }
  if (message.message == plat::kWmKeyDown && message.virtual_key == 'V' && keyboard.IsDown(plat::kVkControl) &&
      !keyboard.IsDown(plat::kVkShift)) {
    m_station.TakeBlotterSelection();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

void CBookOrders::OnMenuCommand(int id) {
  // The menu's own rule decides: a greyed command does nothing, whether it
  // came from the menu or a key.
  for (const plat::PopupMenuItem &item : ContextMenu())
    if (item.id == id && item.grayed)
      return;
  BookOrder *order = m_current;
  // Has to precede both switches, whose action cases use m_actions without a further check.
  if (m_actions == nullptr && BookIsAction(id))
    return;
  // These commands return at once because they need no selection: they act on the current order,
  // on none, or on the window itself. The default case goes on to those that take the selected
  // orders.
  switch (id) {
  case kIdFill:
    if (order != nullptr)
      m_actions->Fill(*order);
    return;
  case kIdBust:
    if (order != nullptr)
      m_actions->Bust(*order);
    return;
  case kIdFreeformOut:
    m_actions->FreeformOut();
    return;
  case kIdRelatedOrders:
    OnRelatedOrders();
    return;
  case kIdOrderDetails:
    OnOrderDetails();
    return;
  case kIdFilterBySymbol:
    ToggleFilterBySymbol();
    return;
  case kIdHideLadder:
  case kIdHideCanceled:
  case kIdHideExecuted:
  case kIdHidePriorDayGtc:
  case kIdAutoCancelOnCancel:
  case kIdAutoCancelOnChange:
    ToggleFlag(id);
    return;
  default:
    break;
  }
  const std::vector<BookOrder *> selected = SelectedOrders();
  // The actions are promised a list that is never empty.
  if (selected.empty())
    return;
  switch (id) {
  case kIdYouAreOut:
    m_actions->YouAreOut(selected);
    break;
  case kIdTooLateToCancel:
    m_actions->TooLateToCancel(selected);
    break;
  case kIdReject:
    m_actions->Reject(selected);
    break;
  case kIdAutoFill:
    m_actions->AutoFill(selected);
    break;
  case kIdAutoBust:
    m_actions->AutoBust(selected);
    break;
  case kIdForward:
    m_actions->ForwardToMarket(selected);
    break;
  default:
    break;
  }
}

void CBookOrders::ToggleFlag(int id) {
  if (id == kIdHideLadder) {
    // The ladder changes only the layout, so the rows are left alone. The other flags go through
    // the table below, which pairs each id with its member and its setting.
    m_hideLadder = !m_hideLadder;
    WriteSetting(kBookHideLadderRow, m_hideLadder ? 1 : 0);
    Surface().Show(kLadder, !m_hideLadder);
    const plat::Size size = Surface().GetClientSize();
    LayOut(size.cx, size.cy);
    return;
  }
  struct Flag {
    int id;
    bool *value;
    const NumberSettingRow &row;
  };
  const Flag flags[] = {{kIdHideCanceled, &m_filters.hideCanceled, kBookHideCanceledRow},
                        {kIdHideExecuted, &m_filters.hideFilled, kBookHideFilledRow},
                        {kIdHidePriorDayGtc, &m_filters.hidePriorDayGtc, kBookHidePriorDayGtcRow},
                        {kIdAutoCancelOnCancel, &m_autoCancelOnCancel, kBookAutoCancelOnCancelRow},
                        {kIdAutoCancelOnChange, &m_autoCancelOnChange, kBookAutoCancelOnChangeRow}};
  for (const Flag &flag : flags) {
    if (flag.id != id)
      continue;
    *flag.value = !*flag.value;
    WriteSetting(flag.row, *flag.value ? 1 : 0);
  }
  RefreshAllRows();
  // The symbol is cleared along with the ladder; otherwise the next quote change would fill it
  // again.
  m_currentSymbol.clear();
  ClearLadder();
}

void CBookOrders::ToggleFilterBySymbol() {
  m_filters.bySymbol = !m_filters.bySymbol;
  // The symbol must be read before RefreshAllRows, which may remove the focused row. It is
  // replaced on switching off as well, and with no focused row it becomes empty.
  const int focused = m_orders.Focused();
  m_filters.symbol = focused >= 0 ? m_orders.GetItemText(focused, kBookColSymbol) : std::string();
  UpdateTitle();
  WriteSetting(kBookFilterBySymbolRow, m_filters.bySymbol ? 1 : 0);
  WriteSetting(kBookFilterSymbolRow, m_filters.symbol);
  RefreshAllRows();
}

void CBookOrders::OnRelatedOrders() {
  if (m_current == nullptr)
    return;
  // An order without children gets a message instead of an empty dialog. m_actions is known to be
  // set, since OnMenuCommand has dropped this command otherwise.
  if (m_current->Children().empty()) {
    MessageBox(kNoRelatedText, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  m_actions->RelatedOrders(*m_current);
}

void CBookOrders::OnOrderDetails() {
  for (BookOrder *order : SelectedOrders())
    m_station.ShowOrderDetails(order->Order());
}

void CBookOrders::OnCancel() {
  // Closing only hides the window, so its rows, watches and place as the model's display live on.
  // The placement is saved now because the trader may not open it again.
  SaveWindowPlacement(kSection);
  if (m_requests != nullptr)
    m_requests->SavePlacement(kSection);
  // The caption goes back to Price before the layout is read from the header; otherwise a text
  // such as ABC Price would be saved as the column's name.
  SetPriceHeader("Price");
  if (m_ladder.m_pLayout)
    m_ladder.m_pLayout->ReadFromHeader(&m_ladder.GetHeaderCtrl());
  ShowWindow(plat::kSwHide);
}

// ---- the frame's holder

BookOrdersWindows::~BookOrdersWindows() { Close(); }

void BookOrdersWindows::Close() {
  // Both links are cut before DestroyWindow, because the window deletes itself and its destructor
  // would otherwise call back into this holder. The placement is saved while the window still
  // exists.
  CBookOrders *window = m_window;
  m_window = nullptr;
  if (window != nullptr) {
    window->m_holder = nullptr;
    window->SaveWindowPlacement(CBookOrders::kSection);
    window->DestroyWindow();
  }
}

// Returns the one window, making it on first use. The model and the station are required; actions
// and the request list may be missing, and the window then ignores the commands that need them.
// With show false an existing window is left as it is, not hidden.
CBookOrders *BookOrdersWindows::Open(WindowContext &context, bool show) {
  if (m_window == nullptr) {
    auto *model = context.Find<BookOrdersModel>();
    auto *station = context.Find<BookOrdersStation>();
    if (model == nullptr || station == nullptr)
      return nullptr;
    auto *window = new CBookOrders(context.services, *model, *station, context.Find<BookOrderActions>(),
                                   context.Find<BookRequestList>());
    window->SetAutoDelete(true);
    if (!window->Create(0))
      return nullptr; // deleted by the failed creation
    // Set only after Create has succeeded, so a window deleted by a failed creation does not call
    // back into the holder.
    window->m_holder = this;
    m_window = window;
    model->SetDisplay(window);
    // Ladders made before the window existed were not announced to it, so their securities are
    // subscribed here.
    for (const auto &[symbol, ladder] : model->Ladders())
      if (ladder)
        window->LadderAdded(*ladder);
  }
  if (show)
    m_window->ShowAndRaise();
  return m_window;
}

WindowAnswer<> BookOrdersWindows::OpenKind(WindowContext &context, const std::string &argument) {
  // Any argument other than hide, the empty one included, shows and raises the window.
  return {.opened = Open(context, argument != "hide") != nullptr};
}

WindowAnswer<std::vector<NoLayoutEntry>> BookOrdersWindows::Layout(WindowContext &context,
                                                                   const LayoutRequest<NoLayoutEntry> &request) {
  // Hidden here means built but not shown, so the window can take part in the book from the start.
  if (std::holds_alternative<LayoutMakeHidden>(request))
    return {.opened = Open(context, false) != nullptr};
  if (std::holds_alternative<LayoutOpenEntry<NoLayoutEntry>>(request))
    return {.opened = Open(context, true) != nullptr};
  if (const LayoutSave *save = std::get_if<LayoutSave>(&request)) {
    // The one window writes its placement into the section named.
    if (m_window == nullptr || save->section.empty())
      return {};
    return {.opened = m_window->SaveWindowPlacement(save->section)};
  }
  // This question succeeds even without a window; the code tells whether one is visible. A window
  // the trader closed counts as 0, so a saved layout can tell it from an open one.
  if (std::holds_alternative<LayoutOpenWindows>(request))
    return {.opened = true,
            .code = m_window != nullptr && m_window->HasSurface() && m_window->Surface().IsWindowVisible() ? 1 : 0};
  return {};
}

void RegisterBookOrdersWindow(WindowKinds &kinds) {
  kinds.Add(
      kBookOrdersKind,
      {.open = [](WindowContext &context, const std::string &argument) -> WindowAnswer<> {
         // The holder is looked up at each call, so the registration keeps no pointer that could
         // outlive it. Without a holder the answer is an empty one.
         auto *windows = context.Find<BookOrdersWindows>();
         return windows != nullptr ? windows->OpenKind(context, argument) : WindowAnswer<>{};
       },
       .needs = NeedsViews<BookOrdersWindows, BookOrdersModel, BookOrdersStation>(),
       .layout = LayoutRow(kBookOrdersLayout, [](WindowContext &context, const LayoutRequest<NoLayoutEntry> &request) {
         auto *windows = context.Find<BookOrdersWindows>();
         return windows != nullptr ? windows->Layout(context, request) : WindowAnswer<std::vector<NoLayoutEntry>>{};
       })});
}

} // namespace qel
