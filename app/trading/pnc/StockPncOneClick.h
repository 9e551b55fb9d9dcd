#pragma once
// One-click trading from the stock point-and-click window's book, decided
// without the window: which route a book row's market centre trades on,
// which quantity a click puts into the ticket, and what a single, double or
// right click on the bid list, the ask list or the price ladder does (a
// fill request for the ticket, the change-price dialog or the order menu of
// an own working order, or a new selection).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/trading/pnc/StockPncBook.h"

namespace qel {

// What the market-centre routing reads of the document and the window.
struct StockPncClickRouting {
  StockPncSymbolFacts symbol;
  // The depth book's labels in the lists ("INET*" and the like).
  std::set<std::string> depthBookNames;
  // The document's route table, name to destination, in key order.
  std::map<std::string, std::string> routes;
  std::string defaultStockDestination;
  std::string defaultNasdaqDestination;
  std::string queNameForOtcImprovement = "INET"; // "QueNameForOTCMarketImprovement"
  std::string defaultOtcQueName = "INET";        // "DefaultOTCQueName"
};

// The route a double click (rightClick false) or a right click on a row of
// marketCentre trades on; empty when nothing routes it.
std::string GetRouteForMarketCenter(const StockPncClickRouting &routing, const std::string &marketCentre,
                                    bool rightClick);

// The ticket's price text of a fill: above 0 a limit, -1 "MKT", -2
// "MKT CLO", anything else empty.
std::string StockPncFillPriceText(double price);

enum class StockPncClickList { kBid, kAsk, kLadder };
enum class StockPncClickKind { kSingle, kDouble, kRight };

// The order context menus of an own working order.
constexpr int kStockPncSellOrderMenu = 241;
constexpr int kStockPncBuyOrderMenu = 242;
constexpr int kStockPncOtherOrderMenu = 243;

// One fill request for the window's ticket.
struct StockPncFillRequest {
  char side = '1';
  double price = 0.0;
  std::string route;
  std::string marketCentre;
  int32_t quantity = 0; // 0: the initial quantity
  char tif = '0';
  bool operator==(const StockPncFillRequest &) const = default;
};

// What a click leaves the window to do.
struct StockPncClickAction {
  enum class Kind {
    kNone,        // nothing
    kChangePrice, // the change-price dialog of orderKey
    kOrderMenu,   // menu on orderKey, the context-menu order
    kSelectOrder, // orderKey becomes the selected order of bidSide's side
    kSelectPrice, // a quote row: Worst Price and the side's selected price
    kFill,        // fill the ticket; nothing is sent
  };
  Kind kind = Kind::kNone;
  std::string orderKey;
  bool bidSide = false; // the side whose selection changes
  int menu = 0;
  double price = 0.0;             // kSelectPrice: the row's price (0 for a ladder row)
  std::string trackedMarketMaker; // kSelectPrice: the row's label
  StockPncFillRequest fill;
  // The other list's selection is cleared (with its state).
  bool clearOtherList = false;
  bool clearBothLists = false;
};

// The window's state a click reads.
struct StockPncClickInput {
  StockPncClickList list = StockPncClickList::kBid;
  StockPncClickKind kind = StockPncClickKind::kDouble;
  int index = -1;
  int column = 0;
  bool rspMode = false;
  int useDisplayedQty = 0; // "UseDisplayedQty": 0, 1 or 2
  bool otcSymbol = false;  // the document's IsOtcSymbol
  // The symbol's text in "Input" "DefaultInitQtyOverrides", when it has one.
  std::optional<std::string> perSymbolQuantity;
  // "DoNotResetQuantityPerSymbol" with a quantity edited since the last
  // click: the ticket's quantity box.
  std::optional<int32_t> editedQuantity;
  // The own order's side: 'B' buy, 'S' sell, anything else another kind.
  std::function<char(const std::string &key)> orderSide;
};

struct StockPncClickBook {
  const std::vector<BookRow> &bids;
  const std::vector<BookRow> &asks;
  const std::vector<LadderRow> &ladder;
};

StockPncClickAction PlanBookClick(const StockPncClickInput &input, const StockPncClickBook &book,
                                  const StockPncClickRouting &routing);

} // namespace qel
