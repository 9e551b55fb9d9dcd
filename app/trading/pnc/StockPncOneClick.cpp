/*
 * Turns a click on the book into a plan for the window, without acting on it. PlanBookClick checks
 * the row index and hands over to the side-list or the ladder planner. Both look for an own order
 * first, which is selected, repriced or given a menu; on other rows a single click selects a price
 * and a double or right click prepares a fill. A fill from a list gets its route from
 * GetRouteForMarketCenter, while the ladder uses a fixed one. No state is kept between calls, and
 * a click that can't be read comes back as kNone.
 */
#include "app/trading/pnc/StockPncOneClick.h"

#include <limits>
#include <string_view>

#include "app/foundation/RouteTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kOneClickSource = "StockPncOneClick";

// Destination codes of a double click by market centre; an empty NASDAQ
// code sends the row to the document's OTC queue name.
struct StockPncOneClickCode {
  std::string_view centre;
  std::string_view nasdaq;
  std::string_view listed;
};

constexpr StockPncOneClickCode kStockPncOneClickCodes[] = {
    {"ISLD", "DATK", "DATK"}, {"CINN", "DATK", "DATK"}, {"INET", "DATK", "DATK"}, {"NAQS", "DATK", "DATK"},
    {"NSDQ", "DATK", "DATK"}, {"ADFN", "DATK", "TAL"},  {"OTC", "", "DATK"},      {"ARCA", "TAL", "TAL"},
    {"ARCX", "TAL", "TAL"},   {"PCX", "", "TAL"},       {"BTRD", "TAL", "TAL"},   {"BATS", "BATS", "BATS"},
    {"AMEX", "AMEX", "AMEX"}, {"CBSX", "CBSX", "CBSX"}, {"CBOE", "CBSX", "TAL"},  {"PHLX", "PHLX", "PHLX"},
    {"PSX", "PHLX", "TAL"},   {"EDGX", "EDGX", "EDGX"}, {"EDGA", "EDGX", "EDGX"}, {"BOSX", "NSDQBX", "NSDQBX"},
    {"BX", "NSDQBX", "TAL"},  {"C2", "C2", "C2"},       {"IEX", "IEX", "IEX"},    {"CHX", "", "CHX"},
    {"NYSE", "", "NYSE"},     {"NYLR", "", "NYSE"},     {"ISE", "", "TAL"},
};

// Exact, case-sensitive lookup; the result points into the static table and stays valid. Null
// means an unknown centre, which GetRouteForMarketCenter sends to the OTC queue for NASDAQ symbols
// and to "TAL" for listed ones.
const StockPncOneClickCode *StockPncOneClickFindCode(const std::string &centre) {
  for (const StockPncOneClickCode &code : kStockPncOneClickCodes)
    if (code.centre == centre)
      return &code;
  return nullptr;
}

std::string StockPncOneClickTrimRight(std::string text) {
  const size_t end = text.find_last_not_of(" \t\r\n");
  // Text of blanks alone has no last character to keep, so it is erased from the start.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The table's centres have at most four characters, so a longer label is cut to match: "NSDQXYZ"
// is looked up as "NSDQ".
std::string StockPncOneClickCut(std::string label) {
  if (label.size() > 4)
    label.resize(4);
  return label;
}

// The price of a book cell; an empty cell is 0 (the ticket's price stays
// empty). A cell that holds no price refuses the click.
std::optional<double> StockPncOneClickPrice(const std::string &cell) {
  if (StockPncOneClickTrimRight(cell).find_first_not_of(' ') == std::string::npos)
    return 0.0;
  const auto price = dov::ReadPrice(cell, "book price");
  if (!price) {
    BugOutLog(1, kOneClickSource, __LINE__, "click refused: %s", price.error().Describe().c_str());
    return std::nullopt;
  }
  return *price;
}

// A displayed size in shares: round lots are multiplied by 100 except for
// Canadian, "-M" and OTC symbols, which show shares.
std::optional<int32_t> StockPncOneClickDisplayedSize(const std::string &cell, const StockPncClickInput &input,
                                                     const StockPncSymbolFacts &symbol) {
  const bool shares = symbol.Canadian() || symbol.MarketSuffixM() || input.otcSymbol;
  // The limit for round lots is 21474836, so the multiplication by 100 below can't overflow;
  // 30000000 lots are refused instead.
  const int32_t max = shares ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::max() / 100;
  const auto size = dov::ReadInt32InRange(cell, "displayed size", 0, max, dov::ReadMode::kPrefix);
  if (!size) {
    BugOutLog(1, kOneClickSource, __LINE__, "click refused: %s", size.error().Describe().c_str());
    return std::nullopt;
  }
  return shares ? *size : *size * 100;
}

// The quantity a double or right click puts into the ticket: the per-symbol
// quantity, else the displayed size where "UseDisplayedQty" takes it, else 0
// (the initial quantity); a quantity typed since the last click wins.
std::optional<int32_t> StockPncOneClickQuantity(const StockPncClickInput &input, const StockPncSymbolFacts &symbol,
                                                const std::string &sizeCell, bool sizeColumnAllowed) {
  int32_t quantity = 0;
  // A per-symbol text keeps the size cell from being read at all: "700" beats a displayed 3. If
  // the text can't be read, the click is refused rather than falling back to the size.
  if (input.perSymbolQuantity) {
    const auto read = dov::ReadQuantity32(*input.perSymbolQuantity, "DefaultInitQtyOverrides", dov::ReadMode::kPrefix);
    if (!read) {
      BugOutLog(1, kOneClickSource, __LINE__, "click refused: %s", read.error().Describe().c_str());
      return std::nullopt;
    }
    quantity = *read;
  } else if (sizeColumnAllowed) {
    const auto size = StockPncOneClickDisplayedSize(sizeCell, input, symbol);
    if (!size)
      return std::nullopt;
    quantity = *size;
  }
  if (input.editedQuantity)
    quantity = *input.editedQuantity;
  return quantity;
}

// Returns null for an index outside the list, including the -1 a ladder row holds when a side has
// no quote at its price. The pointer refers to the caller's vector.
const BookRow *StockPncOneClickRow(const std::vector<BookRow> &rows, int index) {
  return index >= 0 && static_cast<size_t>(index) < rows.size() ? &rows[static_cast<size_t>(index)] : nullptr;
}

StockPncClickAction StockPncOneClickMenu(const std::string &key, bool bidSide, int menu) {
  StockPncClickAction action;
  action.kind = StockPncClickAction::Kind::kOrderMenu;
  action.orderKey = key;
  action.bidSide = bidSide;
  action.menu = menu;
  return action;
}

StockPncClickAction StockPncOneClickSideList(const StockPncClickInput &input, const BookRow &row,
                                             const StockPncClickRouting &routing) {
  const bool bidList = input.list == StockPncClickList::kBid;
  StockPncClickAction action;
  if (!row.orderKey.empty()) {
    action.orderKey = row.orderKey;
    action.bidSide = bidList;
    switch (input.kind) {
    case StockPncClickKind::kSingle:
      action.kind = StockPncClickAction::Kind::kSelectOrder;
      action.clearOtherList = true;
      return action;
    case StockPncClickKind::kDouble:
      action.kind = StockPncClickAction::Kind::kChangePrice;
      return action;
    case StockPncClickKind::kRight: {
      // Calling an empty std::function would throw, so without the callback the side is blank and
      // the order gets the "other" menu.
      const char side = input.orderSide ? input.orderSide(row.orderKey) : ' ';
      action = StockPncOneClickMenu(row.orderKey, bidList,
                                    side == 'B'   ? kStockPncBuyOrderMenu
                                    : side == 'S' ? kStockPncSellOrderMenu
                                                  : kStockPncOtherOrderMenu);
      // Set after the assignment above, which replaces the whole action.
      action.clearBothLists = true;
      return action;
    }
    }
  }
  // The price is read before the click kinds part, so an unreadable price cell refuses single
  // clicks too. The action is still kNone here, as on each early return below.
  const std::optional<double> price = StockPncOneClickPrice(StockPncBookCell(row, 1));
  if (!price)
    return action;
  if (input.kind == StockPncClickKind::kSingle) {
    action.kind = StockPncClickAction::Kind::kSelectPrice;
    action.bidSide = bidList;
    action.price = *price;
    action.trackedMarketMaker = StockPncBookCell(row, 0);
    action.clearOtherList = true;
    return action;
  }
  const bool doubleClick = input.kind == StockPncClickKind::kDouble;
  std::string label = StockPncBookCell(row, 0);
  // Only a double click trims the label, so for it a label of blanks becomes empty and does
  // nothing.
  if (doubleClick)
    label = StockPncOneClickTrimRight(label);
  if (label.empty())
    return action;
  // With 1 a double click in any column takes the displayed size, with 2 only one in the size
  // column. A right click on a list never does.
  const bool sizeAllowed =
      doubleClick && (input.useDisplayedQty == 1 || (input.useDisplayedQty == 2 && input.column == 2));
  const std::optional<int32_t> quantity =
      StockPncOneClickQuantity(input, routing.symbol, StockPncBookCell(row, 2), sizeAllowed);
  if (!quantity)
    return action;
  // The kind is set only now that price, label and quantity have passed. An empty route doesn't
  // stop the fill. For the side, a double click on a bid and a right click on an ask both give
  // '2', the other two pairs '1'.
  action.kind = StockPncClickAction::Kind::kFill;
  action.fill.route =
      doubleClick && input.rspMode ? label : GetRouteForMarketCenter(routing, StockPncOneClickCut(label), !doubleClick);
  // A double click takes the row's side of the market; a right click joins it.
  action.fill.side = (bidList == doubleClick) ? '2' : '1';
  action.fill.price = *price;
  action.fill.marketCentre = label;
  action.fill.quantity = *quantity;
  return action;
}

StockPncClickAction StockPncOneClickLadder(const StockPncClickInput &input, const StockPncClickBook &book,
                                           const StockPncClickRouting &routing) {
  // Not range-checked here: PlanBookClick must have compared the index with the ladder's size.
  const LadderRow &row = book.ladder[static_cast<size_t>(input.index)];
  const BookRow *bid = StockPncOneClickRow(book.bids, row.bid);
  const BookRow *ask = StockPncOneClickRow(book.asks, row.ask);
  const bool bidOrder = bid && !bid->orderKey.empty();
  const bool askOrder = ask && !ask->orderKey.empty();
  StockPncClickAction action;
  if (bidOrder || askOrder) {
    // With own orders on both sides the bid row's order is the one.
    action.orderKey = bidOrder ? bid->orderKey : ask->orderKey;
    action.bidSide = bidOrder;
    switch (input.kind) {
    case StockPncClickKind::kSingle:
      action.kind = StockPncClickAction::Kind::kSelectOrder;
      return action;
    case StockPncClickKind::kDouble:
      action.kind = StockPncClickAction::Kind::kChangePrice;
      return action;
    case StockPncClickKind::kRight:
      // The menu follows the list that holds the order; unlike the side lists, orderSide is not
      // asked.
      return StockPncOneClickMenu(action.orderKey, bidOrder, bidOrder ? kStockPncBuyOrderMenu : kStockPncSellOrderMenu);
    }
  }
  if (input.kind == StockPncClickKind::kSingle) {
    action.kind = StockPncClickAction::Kind::kSelectPrice;
    action.price = row.price;
    return action;
  }
  // Unlike on the side lists, 1 takes no size here, and a right click may take one as well as a
  // double click.
  const bool sizeAllowed = input.useDisplayedQty == 2 && (input.column == 0 || input.column == 2);
  const std::optional<int32_t> quantity = StockPncOneClickQuantity(
      input, routing.symbol, sizeAllowed ? StockPncLadderCell(row, book.bids, book.asks, input.column) : std::string(),
      sizeAllowed);
  if (!quantity)
    return action;
  action.kind = StockPncClickAction::Kind::kFill;
  // The click kind alone decides the side, whichever side has a quote at this price.
  action.fill.side = input.kind == StockPncClickKind::kDouble ? '1' : '2';
  action.fill.price = row.price;
  action.fill.route = "DEFAULT";
  action.fill.quantity = *quantity;
  return action;
}

} // namespace

std::string GetRouteForMarketCenter(const StockPncClickRouting &routing, const std::string &marketCentre,
                                    bool rightClick) {
  const StockPncSymbolFacts &symbol = routing.symbol;
  std::string code;
  // Tested before the symbol's kind, so a depth-book row gives "DATK" for listed, NASDAQ and
  // dashed symbols alike. The names carry a '*': centre "ARCA" matches "ARCA*".
  if (!rightClick && routing.depthBookNames.count(marketCentre + "*") != 0) {
    code = "DATK";
  } else if (symbol.nasdaq) {
    if (rightClick)
      return routing.queNameForOtcImprovement;
    const StockPncOneClickCode *mapped = StockPncOneClickFindCode(marketCentre);
    // The queue name is returned as it is, past both the "DEFAULT" test and the route table.
    if (!mapped || mapped->nasdaq.empty())
      return routing.defaultOtcQueName;
    code = std::string(mapped->nasdaq);
  } else if (symbol.Listed()) {
    if (rightClick) {
      code = routing.defaultStockDestination;
    } else {
      const StockPncOneClickCode *mapped = StockPncOneClickFindCode(marketCentre);
      code = mapped ? std::string(mapped->listed) : std::string("TAL");
    }
  } else if (symbol.Canadian()) {
    code = "TSE2";
  }
  // Reached without a code by symbols of no kind above, such as "VOD-L", which therefore get no
  // route.
  if (code.empty())
    return {};
  // Compares the code, not the centre: with a default stock destination of "NYSE", a listed
  // symbol's "NYLR" row maps to "NYSE" and gives "DEFAULT".
  if ((symbol.nasdaq && code == routing.defaultNasdaqDestination) ||
      (!symbol.nasdaq && !symbol.Dashed() && code == routing.defaultStockDestination))
    return "DEFAULT";
  // The map runs in name order and the first match wins, so names decide between equal endings:
  // for "DATK", "DATK1" to "ZDATK" comes before "DATK2" to "YDATK".
  for (const auto &[name, destination] : routing.routes)
    if (!destination.empty() && RouteEndsWith(destination, code))
      return name;
  return {};
}

std::string StockPncFillPriceText(double price) {
  if (price > 0.0)
    return dov::FormatPriceText(price);
  // The markers are matched exactly. The 0 that an empty price cell yields matches neither and
  // leaves the text empty.
  if (price == -1.0)
    return "MKT";
  if (price == -2.0)
    return "MKT CLO";
  return {};
}

StockPncClickAction PlanBookClick(const StockPncClickInput &input, const StockPncClickBook &book,
                                  const StockPncClickRouting &routing) {
  if (input.index < 0)
    return {};
  if (input.list == StockPncClickList::kLadder) {
    // An index equal to the row count is already outside; StockPncOneClickLadder relies on this
    // test.
    if (static_cast<size_t>(input.index) >= book.ladder.size())
      return {};
    return StockPncOneClickLadder(input, book, routing);
  }
  const BookRow *row = StockPncOneClickRow(input.list == StockPncClickList::kBid ? book.bids : book.asks, input.index);
  if (!row)
    return {};
  return StockPncOneClickSideList(input, *row, routing);
}

} // namespace qel
