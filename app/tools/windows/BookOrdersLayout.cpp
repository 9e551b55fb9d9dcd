// The book window's template, its lists' columns and fonts, and its context
// menu with the state of each entry.
#include <limits>

#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/windows/BookOrders.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr TextSettingRow kBookGridTypeFaceRow = TextRow("BookOrders", "GridTypeFace", "MS Sans Serif");
// The unit is a tenth of a point, so the default "100" is 10 points and the upper bound of 720 is
// 72 points.
constexpr NumberSettingRow kBookGridPointSizeRow = NumberRow("BookOrders", "GridPointSize", "100", 1, 720);
constexpr NumberSettingRow kBookGridFontBoldRow = NumberRow(
    "BookOrders", "GridFontBold", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kBookGridFontItalicRow = FlagRow("BookOrders", "GridFontItalic", "0");
constexpr NumberSettingRow kBookShowGridlinesRow = NumberRow(
    "OrderListView", "ShowGridlines", "1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());

struct BookColumnSpec {
  const char *name;
  bool right;
};

// An entry's position is its column number, so the order has to match the kBookCol constants. An
// extra entry does not compile, while a missing one would leave a null name at the end.
constexpr BookColumnSpec kBookOrderColumns[kBookColCount] = {
    {"OrderName", false},  {"Route", false},     {"Rel Route", false}, {"OrigOrderName", false}, {"Related", false},
    {"Time", false},       {"Instr", false},     {"Quantity", true},   {"Symbol", false},        {"Price", true},
    {"Account", false},    {"Status", false},    {"ExQuan", true},     {"ExPrice", true},        {"LvsQuan", true},
    {"CxlQuan", true},     {"PendCxl", true},    {"Trader", false},    {"Rel Trader", false},    {"Capacity", false},
    {"Settlement", false}, {"Claimed By", false}};

// The sort codes of the list control for the first 19 columns; the last
// three sort as nothing.
constexpr uint8_t kBookOrderSortTypes[] = {1, 1, 1, 1, 1, 3, 1, 2, 1, 5, 1, 1, 2, 5, 2, 2, 1, 1, 0};

struct BookLadderColumnSpec {
  const char *name;
  int width;
};

// Key and Status have width 0: they take no room on the screen but keep their place in the column
// numbering.
constexpr BookLadderColumnSpec kBookLadderColumns[kLadderColCount] = {
    {"Key", 0}, {"BidSize", 100}, {"Price", 300}, {"AskSize", 100}, {"Time", 100}, {"OrderName", 100}, {"Status", 0}};

// An inch has 720 tenths of a point and 96 pixels here; adding 360, half the divisor, rounds to
// the nearest pixel. 100 gives 9960 / 720 = 13, and 720 gives 96.
int BookPointTenthsToPixels(int tenths) { return (tenths * 96 + 360) / 720; }

} // namespace

// The lambda runs on the first call and the result lives as long as the program, so the reference
// stays valid. The two lists share the height of 300 as 170 and 130.
const plat::DialogTemplate &CBookOrders::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Book Orders";
    t.cx = 520;
    t.cy = 300;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kOrders, ControlKind::kListView, "", 0, 0, 520, 170),
        Ctl(kLadder, ControlKind::kListView, "", 0, 170, 520, 130),
    };
    return t;
  }();
  return tmpl;
}

// For each list the layout is enabled first, because the columns go into m_pLayout, and
// CreateColumns follows once they are all added. The different section endings keep the two
// layouts apart.
void CBookOrders::BuildColumns() {
  m_orders.EnableColumnLayout(std::string(kSection) + "Orders");
  for (const BookColumnSpec &column : kBookOrderColumns)
    m_orders.m_pLayout->AddColumn(column.name, 50, column.right ? 1 : 0);
  m_orders.CreateColumns();
  // The codes are one byte each, so sizeof is also their number, 19.
  m_orders.SetColumnTypes(kBookOrderSortTypes, sizeof kBookOrderSortTypes);
  m_orders.m_bSortable = true;
  m_orders.EnableFullRowSelect(1);

  m_ladder.EnableColumnLayout(std::string(kSection) + "Ladder");
  for (const BookLadderColumnSpec &column : kBookLadderColumns)
    m_ladder.m_pLayout->AddColumn(column.name, column.width, 0);
  m_ladder.CreateColumns();
  m_ladder.EnableFullRowSelect(1);

  const bool gridlines = ReadSetting(kBookShowGridlinesRow) > 0;
  m_orders.m_bGridlines = m_ladder.m_bGridlines = gridlines;
}

// Both lists get the same font, read from the settings at each call. Bold needs a value above 0,
// so a stored -1 is not bold, while italic takes any value other than 0.
void CBookOrders::MakeFonts() {
  // The face holds at most 31 characters; the size is in tenths of a point.
  const plat::FontSpec grid{.face = ReadSetting(kBookGridTypeFaceRow).substr(0, 31),
                            .height = BookPointTenthsToPixels(ReadSetting(kBookGridPointSizeRow)),
                            .bold = ReadSetting(kBookGridFontBoldRow) > 0,
                            .italic = ReadSetting(kBookGridFontItalicRow) != 0};
  Surface().SetFont(kOrders, grid);
  Surface().SetFont(kLadder, grid);
}

// Works the entries out anew at each call. The current order and the selection are separate: an
// order can be current with no row selected, which is why Fill accepts 0 or 1 selected rows.
std::vector<plat::PopupMenuItem> CBookOrders::ContextMenu() {
  BookOrder *order = m_current;
  const size_t selected = m_orders.SelectedRows().size();
  const int32_t open = order != nullptr ? static_cast<int32_t>(order->Order().GetLeavesQuantity()) : 0;
  const int32_t executed = order != nullptr ? order->Order().GetExecutedQuantity() : 0;
  const bool any = order != nullptr;
  // Without the desk's actions only the window's own entries work.
  const bool acts = m_actions != nullptr;
  const auto item = [](int id, const char *label, bool enabled) {
    return plat::PopupMenuItem{.id = id, .label = label, .grayed = !enabled};
  };
  // A flag entry is always enabled and shows its state as a check mark.
  const auto flag = [](int id, const char *label, bool on) {
    return plat::PopupMenuItem{.id = id, .label = label, .checked = on};
  };
  // An order with 300 open and 200 executed enables both Fill and Bust; selecting a second row
  // greys Fill alone. Auto Fill and Auto Bust look at the selection instead of the current order.
  // The test of any must stay ahead of order->Children(), which would otherwise follow a null
  // pointer.
  return {
      item(kIdFill, "Fill...", acts && any && open > 0 && selected <= 1),
      item(kIdBust, "Bust...", acts && any && executed > 0),
      item(kIdYouAreOut, "You Are Out...", acts && any),
      item(kIdFreeformOut, "Freeform Out...", acts && m_station.IsHouseDeskBranch()),
      item(kIdReject, "Reject...", acts && any),
      item(kIdTooLateToCancel, "Too Late to Cancel", acts && any),
      item(kIdAutoFill, "Auto Fill", acts && selected > 0),
      item(kIdAutoBust, "Auto Bust", acts && selected > 0),
      item(kIdForward, "Forward to Market", acts && any),
      plat::PopupMenuItem{},
      flag(kIdHideCanceled, "Hide Canceled Orders", m_filters.hideCanceled),
      flag(kIdHideExecuted, "Hide Executed Orders", m_filters.hideFilled),
      flag(kIdHidePriorDayGtc, "Hide Prior-day GTC Orders", m_filters.hidePriorDayGtc),
      flag(kIdHideLadder, "Hide Ladder", m_hideLadder),
      plat::PopupMenuItem{},
      item(kIdRelatedOrders, "Related Orders...", acts && any && !order->Children().empty()),
      flag(kIdAutoCancelOnCancel, "Auto Cancel Related Street Order on Customer Cancel Request", m_autoCancelOnCancel),
      flag(kIdAutoCancelOnChange, "Auto Cancel Related Street Order on Customer Change Request", m_autoCancelOnChange),
      flag(kIdFilterBySymbol, "Filter by Symbol", m_filters.bySymbol),
      plat::PopupMenuItem{},
      item(kIdOrderDetails, "Show Order Details...", true),
  };
}

} // namespace qel
