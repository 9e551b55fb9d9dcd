#pragma once
// What the stock point-and-click windows share without a window: the slot
// keys their lines are saved under, how many may be open, the panel mask a
// new window starts with, and the day's hit-bid/take-offer sweep ids.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace qel {

class DotOrder;

// At most this many windows, whatever "Expire" says; the keys run from
// "Window0" to "Window14".
constexpr int kStockPncMaxWindows = 15;

// The window maximum: "PointNClick"/"Expire" (default 10); a value above 15
// counts as 15, 0 or below opens no window; a value that is no number is
// refused (logged) and the default stands.
int GetMaxStockPointNClickWindows();
// "Window<slot>".
std::string StockPncWindowKey(int slot);
// The first "Window<n>" for n from 0 up to the maximum minus 1 that no open
// window uses; empty when every one is taken.
std::string StockPncFreeWindowKey(const std::vector<std::string> &keysInUse, int maximum);
// The opener's count rule: true while fewer windows than the maximum are open.
bool StockPncMayOpenAnother(size_t openWindows, int maximum);
constexpr const char *kStockPncTooManyWindows = "Maximum number of Point-n-Clicks are currently displayed.";

// The panel mask a window is made with: its own mask when that is four
// characters, else "PointNClick"/"DefaultFormat" (written back as taken, a
// value not four characters long becoming "1100"); a window linked to a
// master order never starts with all four panels ("1111" gives "1100").
std::string StockPncPanelMask(const std::string &mask, bool linkedToMaster);

// The quote line a window is made with: "PointNClick"/"AbbrevQuoteLine"
// (written back as 0 or 1) and "QuoteLineVersion" (written back as read; a
// value that is no whole number is refused, logged, and 1 stands).
struct StockPncQuoteLineChoice {
  bool abbreviated = false;
  int32_t version = 1;
  bool operator==(const StockPncQuoteLineChoice &) const = default;
};
StockPncQuoteLineChoice ReadStockPncQuoteLineChoice();
// "AbbrevQuoteLine" again, as the settings reload reads it (not written).
bool ReadStockPncAbbrevQuoteLine();

// The running figures the quote panel shows for the window's symbol.
struct StockPncQuoteFigures {
  std::string symbol;
  double last = 0.0, change = 0.0, bid = 0.0, ask = 0.0, high = 0.0, low = 0.0;
  int64_t bidSize = 0, askSize = 0, volume = 0;
};
// The quote panel's text. The abbreviated line is the symbol with its
// last, bid and ask; the full line adds the change, the sizes, the volume
// and the day's high and low, on one row in version 1 and, from version 2
// on, with the sizes, volume and range on a second row under the prices
// (a version below 1 reads as 1).
std::string FormatStockPncQuoteLine(const StockPncQuoteFigures &figures, const StockPncQuoteLineChoice &choice);

// The books the station's entitlements make available ("Rir"/
// "ShowPointNClick" and the "PointNClick" book keys; a value above 0 is
// available). Bats is "BatsEuropeBook" for a foreign symbol, else
// "BatsUsBook".
struct StockPncAvailableBooks {
  bool regional = false, nyse = false, arca = false, bats = false, nasdaq = false, pink = false, toronto = false,
       mexico = false, iex = false;
};
StockPncAvailableBooks ReadStockPncAvailableBooks(bool foreignSymbol);
// "PointNClick"/"DepthOfMarket": the book levels shown (default 10).
int ReadStockPncDepthOfMarket();

// Where the trading windows take a sweep id from (the document's one
// allocator, shared by the stock and option windows).
class HitBidIdSource {
public:
  virtual ~HitBidIdSource() = default;
  // Empty when the day's ids are used up.
  virtual std::string MakeHitBidTakeOfferID() = 0;
};

// The day's sweep ids "DAAA".."DZZY", shared with the option windows:
// "OptionPointNClick"/"GroupID" keeps the next id and "GroupIDDate" the
// local date. The ids this station's orders carry (the orders replayed at
// start-up included) and every id handed out are passed over.
class StockPncHitBidIds {
public:
  explicit StockPncHitBidIds(std::function<std::string()> stationId) : m_stationId(std::move(stationId)) {}
  // The next id, empty when the day's ids are used up (the sweep then does
  // not start).
  std::string MakeHitBidTakeOfferID();
  // An order of the station that carries a sweep id (group 'D').
  void RecordOrder(DotOrder &order);
  void Record(const std::string &id) { m_used.insert(id); }
  bool IsUsed(const std::string &id) const { return m_used.count(id) != 0; }

private:
  std::function<std::string()> m_stationId;
  std::set<std::string> m_used;
};

} // namespace qel
