#pragma once
// The level-2 book of a stock point-and-click window, built without the
// window: the market-maker and exchange-book quotes of the symbol's quote
// record, the trader's own working orders and the RSP quotes become the bid
// and ask rows (double counting removed, sorted, aggregated by price in MBP
// mode), the market-maker filters, the depth limit and the colours are
// applied, and the ladder view pairs the two sides by price. Own orders are
// held by their key, never by the order itself.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace qel {

// Colours are COLORREF values (0x00BBGGRR), converted when drawn.
using StockPncColour = uint32_t;
constexpr StockPncColour kStockPncTrackedColour = 0xFF00FF;
constexpr StockPncColour kStockPncReferenceColour = 0x8E008E;
constexpr StockPncColour kStockPncPlaceholderColour = 0x808080;
// 999999999 stands for a market order, its negative for a market sell.
constexpr double kStockPncMarketPrice = 999999999.0;

// The seven depth colours of "PointNClick"/"ColorScheme": "Pastel",
// "Primary", or "Single" (any other value).
std::array<StockPncColour, 7> StockPncDepthColours(const std::string &scheme);
std::array<StockPncColour, 7> LoadPointNClickColorScheme();

struct StockPncBookColours {
  std::array<StockPncColour, 7> depth = StockPncDepthColours("Single");
  StockPncColour userOrderBack = 0xFFFFFF;
  StockPncColour userOrderText = 0x8E008E;
};

// One side indicator's row of the book.
struct BookRow {
  std::string name;    // market maker, venue, "ORDER", "NYLR", "MBP" or "XXXX"
  std::string display; // column 0
  double price = -1.0;
  int64_t size = -1;
  int state = -1; // the feed's side indicator; 0 is never shown
  char condition = ' ';
  StockPncColour colour = 0;
  std::string orderKey; // the own order's key, empty for a quote
  bool operator==(const BookRow &) const = default;
};

// A ladder row: the bid and ask rows at one price, by their index in the
// side lists (-1 none).
struct LadderRow {
  double price = 0.0;
  int ask = -1;
  int bid = -1;
  StockPncColour colour = 0;
  bool operator==(const LadderRow &) const = default;
};

// One market-maker quote of the quote record.
struct StockPncQuote {
  std::string name; // "MMid"
  double bidPrice = 0.0, askPrice = 0.0;
  int64_t bidSize = 0, askSize = 0;
  int bidState = 0, askState = 0;
  char condition = ' '; // "9537"
};

// The record's quote lists, in the order the book reads them.
enum class StockPncBookList : int {
  kArca,       // "arB"
  kPink,       // "ndv"
  kNasdaq,     // "isB"
  kRegionalMM, // "mmS"
  kRegionalMC, // "mcS"
  kNyse,       // "noB"
  kToronto,    // "reB"
  kMexico,     // "xpq"
  kBats,       // "inB"
  kIex,        // "iex"
  kCount,
};

// The books the window has on.
struct StockPncBooks {
  bool regional = false, nyse = false, arca = false, bats = false, nasdaq = false, pink = false, toronto = false,
       mexico = false, iex = false;
};

struct RSPQuote {
  std::string name;
  double bidPrice = 0.0, offerPrice = 0.0;
  int64_t bidSize = 0, offerSize = 0;
  std::string quoteId;
};

// An own working order as the book reads it.
struct StockPncOwnOrder {
  std::string key;
  char securityType = 'S';
  int64_t leaves = 0;
  bool master = false;
  bool buy = true;
  std::string priceText;
  std::string route;
  std::string routeDisplay; // the route table's display name, empty for none
  std::string overrideCode;
  std::string branch;
  int64_t sequence = 0;
  std::string customerExtra;
};

// The symbol as the book's rules see it.
struct StockPncSymbolFacts {
  std::string symbol;
  bool nasdaq = false; // the document's IsNasdaqSymbol
  bool Dashed() const { return symbol.find('-') != std::string::npos; }
  bool Canadian() const;      // "-T" or "-V"
  bool MarketSuffixM() const; // "-M"
  // A '-' in it, neither Canadian nor "-M".
  bool Foreign() const { return Dashed() && !Canadian() && !MarketSuffixM(); }
  // Neither NASDAQ nor dashed.
  bool Listed() const { return !nasdaq && !Dashed(); }
};

struct StockPncBookInput {
  StockPncSymbolFacts symbol;
  StockPncBooks books;
  std::array<std::vector<StockPncQuote>, static_cast<size_t>(StockPncBookList::kCount)> lists;
  double referenceBid = 0.0, referenceAsk = 0.0; // "LBp", "LAp"
  double bid = 0.0, ask = 0.0;                   // "vBp", "vAp"
  bool mbp = false;
  bool ladder = false;
  bool rspMode = false;
  std::vector<RSPQuote> rspQuotes; // in name order
  bool showOrders = true;
  std::vector<StockPncOwnOrder> orders; // the account's orders in the symbol
  const std::vector<StockPncQuote> &List(StockPncBookList list) const { return lists[static_cast<size_t>(list)]; }
  std::vector<StockPncQuote> &List(StockPncBookList list) { return lists[static_cast<size_t>(list)]; }
};

// Column 0 of a quote's rows (at most 31 characters).
std::string GetMarketCentreLabel(const StockPncQuote &quote, const StockPncSymbolFacts &symbol, bool mbp);

struct StockPncSides {
  std::vector<BookRow> bids, asks;
  // The build's work space, kept from one build to the next.
  struct Work {
    struct Key {
      double price;
      int state;
      uint32_t index;
    };
    std::vector<Key> keys;
    std::vector<BookRow> rows;
    std::vector<char> removedBids, removedAsks;
  };
  Work work;
};

// Steps 1 to 7 of the build: rows, double counting, reference prices, own
// orders, sort, and the aggregation by price in MBP or ladder view.
// nasdaqNames takes the display texts of the Nasdaq book's quotes.
StockPncSides BuildBookRows(const StockPncBookInput &input, std::set<std::string> *nasdaqNames = nullptr);
// The same into the window's own lists, whose storage is reused.
void BuildBookRows(const StockPncBookInput &input, StockPncSides &sides, std::set<std::string> *nasdaqNames = nullptr);
// Rows of equal price summed into one "MBP" row; own orders and "NYLR" rows
// stay apart, rows of quote state 0 are dropped.
std::vector<BookRow> AggregateBookByPrice(const std::vector<BookRow> &rows);
void AggregateBookByPriceInPlace(std::vector<BookRow> &rows);

// The filters and depth limit of one side.
struct StockPncSideView {
  int depth = 10;
  std::vector<std::string> hide, show; // four-letter market maker ids
  std::string tracked;
  std::string selectedOrderKey;
  double selectedPrice = 0.0;
};
enum class StockPncSide { kBid = 1, kAsk = 2 };
// Filters, limits and colours the side's rows in place; the index of the
// row to select, or -1.
int ApplyBookSide(std::vector<BookRow> &rows, StockPncSide side, const StockPncSideView &view,
                  const StockPncBookColours &colours);
// Rows per side that a list shows: (rows that fit + 1) / 2.
int StockPncLadderRowsPerSide(int clientHeight, int emptyListHeight, int oneRowListHeight);
// The ladder of the first rowsPerSide rows of each side, highest price first.
std::vector<LadderRow> BuildLadder(const std::vector<BookRow> &bids, const std::vector<BookRow> &asks, int rowsPerSide,
                                   const StockPncBookColours &colours);
// A copy of the ladder row, an all-empty row outside the list.
LadderRow GetLadderRow(const std::vector<LadderRow> &ladder, int index);

// Cell texts: the side lists' display text, price and size; the ladder's
// bid size, price and ask size.
std::string StockPncBookCell(const BookRow &row, int column);
std::string StockPncLadderCell(const LadderRow &row, const std::vector<BookRow> &bids, const std::vector<BookRow> &asks,
                               int column);
// The text colour drawn over a row's background.
StockPncColour StockPncRowTextColour(StockPncColour background, StockPncColour listDefault,
                                     const StockPncBookColours &colours);

// True when the route ends in one of the peg-and-discretion venues.
bool IsPegDiscretionRoute(const std::string &route);

} // namespace qel
