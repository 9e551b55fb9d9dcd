#pragma once
// How a stock point-and-click window shares its width out, as a function of
// its size and view choices: the two depth lists (or the ladder in their
// place), the time-and-sales pane and its columns, where the position panel
// stands, and the entries of the custom-quantity and quick-destination
// panels.
#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace qel {

// The time-and-sales columns shown: "PointNClick"/"TNSShowLastPrice",
// "TNSShowLastMktCntr", "TNSShowLastSize", "TNSShowLastTime" (default 1).
struct StockPncTnsColumns {
  bool last = true, centre = true, size = true, time = true;
  // The share of the pane the columns that are on take (0.275, 0.09, 0.23,
  // 0.4 each).
  double Weight() const;
};
StockPncTnsColumns ReadStockPncTnsColumns();

// Each depth list's width g and the pane's width f: with the pane on,
// g = int(((1 - w) * 0.3 * 0.5 + 0.35) * cx) and f = cx - 2g; without it
// the lists share the width and f = 0.
struct StockPncPaneWidths {
  int list = 0;
  int tns = 0;
};
StockPncPaneWidths StockPncWidths(int cx, bool tnsShown, const StockPncTnsColumns &columns);

// Column widths: the bid and ask lists (MMID and price 35% each of what the
// scroll bar and edges leave, the size the rest of it), the ladder (bid size,
// price, ask size over both lists' width) and the time and sales (a column
// that is off gets 0).
std::array<int, 3> StockPncBookColumnWidths(int listWidth, int scrollBar);
std::array<int, 3> StockPncLadderColumnWidths(int listWidth, int scrollBar);
std::array<int, 4> StockPncTnsColumnWidths(int tnsWidth, const StockPncTnsColumns &columns);

// The position panel stands beside the quick panels (else under them).
bool StockPncCanPlacePositionBeside(const std::string &mask, bool customQuantityShown, bool quickDestShown);

// Where the hot-key dock stands beside its window (screen rectangles): on
// the right side (4) its left edge 15 pixels inside the window's right
// edge, on the left side (2) its right edge 15 pixels inside the window's
// left edge, its top at the window's top and its size kept; any other side
// leaves it where it is.
struct StockPncRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const StockPncRect &) const = default;
};
void PrintTo(const StockPncRect &rect, std::ostream *os);
constexpr int kStockPncDockLeft = 2;
constexpr int kStockPncDockRight = 4;
StockPncRect StockPncHotKeyDockPlace(const StockPncRect &window, const StockPncRect &dock, int side);

// The hot-key dock as the window's line keeps it (field 37): 2 when the
// dock is shown, plus 1 when it stands on the right edge. An empty field
// reads 3, a new window's dock: on the right, and shown as soon as it has
// buttons (a dock the trader turned off stays off when the window comes
// back). A value other than 0 to 3 is refused (logged) and the default
// stands.
struct StockPncDockState {
  bool shown = true;
  bool right = true;
  bool operator==(const StockPncDockState &) const = default;
};
constexpr int kStockPncDockStateDefault = 3;
int StockPncDockStateField(const StockPncDockState &state);
StockPncDockState ReadStockPncDockState(int field);

// The entries of "CustomQuantity" (three at most) or "QuickDestList" (five):
// trailing blanks dropped, each entry up to the next '|', at most 31
// characters; entries past the last are ignored.
std::vector<std::string> StockPncQuickEntries(const std::string &text, size_t most);
constexpr size_t kStockPncCustomQuantities = 3;
constexpr size_t kStockPncQuickDestinations = 5;
std::vector<std::string> ReadStockPncCustomQuantities();
std::vector<std::string> ReadStockPncQuickDestinations();

// The size of the last window laid out ("LatestWindowHeight",
// "LatestWindowWidth"), for a new window without a placement; written only
// when both are above 0 and one of them changed. A value out of range reads
// as none (logged).
struct StockPncLatestSize {
  int width = 0, height = 0;
  bool Known() const { return width > 0 && height > 0; }
};
StockPncLatestSize ReadStockPncLatestSize();
void WriteStockPncLatestSize(int width, int height);

// "LadderViewTemp": the ladder view of the last window switched.
bool ReadStockPncLadderView();
void WriteStockPncLadderView(bool on);
// "ShowPositionPanel": the position panel of the last window switched.
bool ReadStockPncShowPositionPanel();
void WriteStockPncShowPositionPanel(bool on);

} // namespace qel
