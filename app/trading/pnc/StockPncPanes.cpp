/*
 * Works out pane widths, column widths and the dock position from plain arguments, and reads and
 * writes the view choices kept in the "PointNClick" settings. The geometry functions hold no
 * state; what outlives a call sits in the settings, reached through the rows declared at the top.
 * The column flags from ReadStockPncTnsColumns drive two steps through the same Weight():
 * StockPncWidths sizes the pane, then StockPncTnsColumnWidths divides it.
 */
#include "app/trading/pnc/StockPncPanes.h"

#include <ostream>

#include "app/foundation/SettingsTable.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// The four weights add up to 0.995, not 1, so with every column on the lists still gain 0.005 *
// 0.15 of the window over their 35%. A changed weight moves both the pane's width and the columns
// inside it.
constexpr double kStockPncLastWeight = 0.275;
constexpr double kStockPncCentreWeight = 0.09;
constexpr double kStockPncSizeWeight = 0.23;
constexpr double kStockPncTimeWeight = 0.4;
constexpr size_t kStockPncQuickEntryMax = 31;
// A window is never larger than this many pixels a side.
constexpr int kStockPncLargestSide = 100000;

// With kFlag, reading one of these four rows while its key is missing also stores the default.
constexpr NumberSettingRow kStockPncTnsLastRow = FlagRow("PointNClick", "TNSShowLastPrice", "1", WriteBack::kFlag);
constexpr NumberSettingRow kStockPncTnsCentreRow = FlagRow("PointNClick", "TNSShowLastMktCntr", "1", WriteBack::kFlag);
constexpr NumberSettingRow kStockPncTnsSizeRow = FlagRow("PointNClick", "TNSShowLastSize", "1", WriteBack::kFlag);
constexpr NumberSettingRow kStockPncTnsTimeRow = FlagRow("PointNClick", "TNSShowLastTime", "1", WriteBack::kFlag);
constexpr TextSettingRow kStockPncCustomQuantityRow = TextRow("PointNClick", "CustomQuantity", "500|1000|2500|");
constexpr TextSettingRow kStockPncQuickDestRow = TextRow("PointNClick", "QuickDestList", "ARCA|BATS|INET|RUZA|");
// A default of 0 makes a size that was never stored fail Known().
constexpr NumberSettingRow kStockPncLatestHeightRow =
    NumberRow("PointNClick", "LatestWindowHeight", "0", 0, kStockPncLargestSide);
constexpr NumberSettingRow kStockPncLatestWidthRow =
    NumberRow("PointNClick", "LatestWindowWidth", "0", 0, kStockPncLargestSide);
constexpr NumberSettingRow kStockPncLadderViewRow = FlagRow("PointNClick", "LadderViewTemp", "0");
constexpr NumberSettingRow kStockPncShowPositionRow = FlagRow("PointNClick", "ShowPositionPanel", "0");

// The shares are whole pixels, cut down; a product such as 0.44 * 1000 that
// the binary fractions leave a hair under 440 counts as 440.
int StockPncShare(double part) { return static_cast<int>(part + (part >= 0 ? 1e-7 : -1e-7)); }

} // namespace

double StockPncTnsColumns::Weight() const {
  return (last ? kStockPncLastWeight : 0) + (centre ? kStockPncCentreWeight : 0) + (size ? kStockPncSizeWeight : 0) +
         (time ? kStockPncTimeWeight : 0);
}

// Any non-zero value counts as on.
StockPncTnsColumns ReadStockPncTnsColumns() {
  StockPncTnsColumns c;
  c.last = ReadSetting(kStockPncTnsLastRow) != 0;
  c.centre = ReadSetting(kStockPncTnsCentreRow) != 0;
  c.size = ReadSetting(kStockPncTnsSizeRow) != 0;
  c.time = ReadSetting(kStockPncTnsTimeRow) != 0;
  return c;
}

// Whatever share the columns leave unused is split: 30% of it goes to the two lists, half to each.
// With only the time column on, w = 0.4 and a list gets 0.6 * 0.15 + 0.35 = 0.44 of cx.
StockPncPaneWidths StockPncWidths(int cx, bool tnsShown, const StockPncTnsColumns &columns) {
  if (cx <= 0)
    return {};
  if (!tnsShown)
    return {.list = StockPncShare(cx * 0.5), .tns = 0};
  const double w = columns.Weight();
  const int g = StockPncShare(((1 - w) * 0.3 * 0.5 + 0.35) * cx);
  // Subtracting the rounded lists gives the pane the cut-off pixels, so 2 * list + tns is exactly
  // cx.
  return {.list = g, .tns = cx - 2 * g};
}

std::array<int, 3> StockPncBookColumnWidths(int listWidth, int scrollBar) {
  const int inner = listWidth - scrollBar - 4;
  const int side = StockPncShare(inner * 0.35);
  // The size column takes what is left inside the scroll bar and edges.
  return {side, side, inner - 2 * side};
}

// All three columns are cut down separately here, so up to two pixels can stay unused, unlike the
// book lists, where the size column absorbs them.
std::array<int, 3> StockPncLadderColumnWidths(int listWidth, int scrollBar) {
  const int inner = 2 * listWidth - scrollBar - 4;
  const int side = StockPncShare(inner * 0.35);
  return {side, StockPncShare(inner * 0.3), side};
}

std::array<int, 4> StockPncTnsColumnWidths(int tnsWidth, const StockPncTnsColumns &columns) {
  const double w = columns.Weight();
  // Dividing by w scales the columns that are on to fill the pane. An off column returns 0 before
  // the division, so a weight of 0 is never a divisor.
  const auto width = [&](bool on, double weight) { return on && w > 0 ? StockPncShare(tnsWidth * weight / w) : 0; };
  return {width(columns.last, kStockPncLastWeight), width(columns.centre, kStockPncCentreWeight),
          width(columns.size, kStockPncSizeWeight), width(columns.time, kStockPncTimeWeight)};
}

// The rfind(..., 0) == 0 calls test for a prefix. "1111" passes alone, "111" needs one quick panel
// and "11" needs both; a mask that starts otherwise fails whatever is shown.
bool StockPncCanPlacePositionBeside(const std::string &mask, bool customQuantityShown, bool quickDestShown) {
  if (mask == "1111")
    return true;
  if (mask.rfind("11", 0) == 0 && customQuantityShown && quickDestShown)
    return true;
  return mask.rfind("111", 0) == 0 && (customQuantityShown || quickDestShown);
}

// GoogleTest finds this by name and argument type and uses it to print rectangles when a
// comparison fails.
void PrintTo(const StockPncRect &rect, std::ostream *os) {
  *os << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

StockPncRect StockPncHotKeyDockPlace(const StockPncRect &window, const StockPncRect &dock, int side) {
  const int width = dock.right - dock.left;
  const int height = dock.bottom - dock.top;
  int left = dock.left;
  if (side == kStockPncDockRight)
    left = window.right - 15;
  else if (side == kStockPncDockLeft)
    left = window.left + 15 - width;
  else
    return dock;
  return {left, window.top, left + width, window.top + height};
}

// Shown is bit 2 and right is bit 1, so a shown dock on the left gives 2 and a hidden one on the
// right gives 1. ReadStockPncDockState must use the same bits.
int StockPncDockStateField(const StockPncDockState &state) { return (state.shown ? 2 : 0) + (state.right ? 1 : 0); }

StockPncDockState ReadStockPncDockState(int field) {
  // The range check comes before the bit tests because they ignore higher bits: 6 would otherwise
  // pass as 2, shown on the left.
  if (field < 0 || field > 3) {
    BugOutLog(1, "StockPncPanes.cpp", __LINE__, "the hot-key dock state %d is not 0 to 3: the default %d stands", field,
              kStockPncDockStateDefault);
    field = kStockPncDockStateDefault;
  }
  return {.shown = (field & 2) != 0, .right = (field & 1) != 0};
}

std::vector<std::string> StockPncQuickEntries(const std::string &text, size_t most) {
  std::string rest = text;
  // Only blanks at the end of the whole text go; those before a '|' or at the start stay in their
  // entry.
  while (!rest.empty() && rest.back() == ' ')
    rest.pop_back();
  std::vector<std::string> entries;
  size_t at = 0;
  // A closing '|' leaves at equal to the size and ends the loop, so it adds no empty entry, while
  // "A||B" does give an empty one in the middle.
  while (at < rest.size() && entries.size() < most) {
    size_t end = rest.find('|', at);
    if (end == std::string::npos)
      end = rest.size();
    entries.push_back(rest.substr(at, std::min(end - at, kStockPncQuickEntryMax)));
    // Moves past the separator even when the entry was cut to 31 characters, so the cut-off tail
    // never becomes an entry of its own.
    at = end + 1;
  }
  return entries;
}

std::vector<std::string> ReadStockPncCustomQuantities() {
  return StockPncQuickEntries(ReadSetting(kStockPncCustomQuantityRow), kStockPncCustomQuantities);
}

std::vector<std::string> ReadStockPncQuickDestinations() {
  return StockPncQuickEntries(ReadSetting(kStockPncQuickDestRow), kStockPncQuickDestinations);
}

StockPncLatestSize ReadStockPncLatestSize() {
  return {.width = ReadSetting(kStockPncLatestWidthRow), .height = ReadSetting(kStockPncLatestHeightRow)};
}

void WriteStockPncLatestSize(int width, int height) {
  // Refuses the sizes that would read back as none, which keeps the last good size in place.
  if (width <= 0 || height <= 0 || width > kStockPncLargestSide || height > kStockPncLargestSide)
    return;
  const StockPncLatestSize before = ReadStockPncLatestSize();
  if (before.width == width && before.height == height)
    return;
  // A change in one side rewrites both keys, so the pair comes from the same window.
  WriteSetting(kStockPncLatestHeightRow, height);
  WriteSetting(kStockPncLatestWidthRow, width);
}

bool ReadStockPncLadderView() { return ReadSetting(kStockPncLadderViewRow) != 0; }

void WriteStockPncLadderView(bool on) {
  // A missing key reads as off, so switching off a view that was never stored writes nothing.
  if (ReadStockPncLadderView() != on)
    WriteSetting(kStockPncLadderViewRow, on ? 1 : 0);
}

bool ReadStockPncShowPositionPanel() { return ReadSetting(kStockPncShowPositionRow) != 0; }

void WriteStockPncShowPositionPanel(bool on) {
  if (ReadStockPncShowPositionPanel() != on)
    WriteSetting(kStockPncShowPositionRow, on ? 1 : 0);
}

} // namespace qel
