/*
 * Shows a book order's related orders as a sixteen-column list dialog. The constructor takes the
 * optional group, and OnInitDialog then does the rest in one pass: it builds the columns from a
 * fixed table, applies the saved placement and font settings, and turns each order into a row
 * through RowTexts. The column table and RowTexts are tied only by position, so a change to one
 * needs the same change in the other. Both ways of closing store the placement that the next
 * opening loads.
 */
#include "app/tools/windows/BookRelatedOrders.h"

#include <limits>

#include "app/foundation/SettingsTable.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// Red sits in the low byte, so the 0x80 at the top is the blue part.
constexpr plat::ColorRef kBookRelatedGround = 0x80FFFF; // red 255, green 255, blue 128
constexpr TextSettingRow kBookRelatedFaceRow = TextRow("BookRelatedOrder", "GridTypeFace", "MS Sans Serif");
constexpr NumberSettingRow kBookRelatedPointsRow = NumberRow("BookRelatedOrder", "GridPointSize", "100", 1, 720);
// Spans the full int32 range because the reader tests for > 0: a negative value means not bold.
constexpr NumberSettingRow kBookRelatedBoldRow = NumberRow(
    "BookRelatedOrder", "GridFontBold", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kBookRelatedItalicRow = FlagRow("BookRelatedOrder", "GridFontItalic", "0");

struct BookRelatedColumn {
  const char *title;
  int width;
  // 0 left, 1 right.
  int format;
  uint8_t sortKind;
};

constexpr BookRelatedColumn kBookRelatedColumns[] = {
    {"RequestName", 100, 0, 1}, {"Time", 120, 0, 3},      {"Status", 120, 0, 1}, {"Instr", 60, 0, 1},
    {"Quantity", 80, 1, 2},     {"Symbol", 80, 0, 1},     {"Price", 100, 1, 1},  {"Account", 100, 0, 1},
    {"Route", 100, 0, 1},       {"OrderName", 120, 0, 1}, {"ExQuan", 50, 1, 2},  {"ExPrice", 50, 1, 5},
    {"LvsQuan", 50, 1, 2},      {"CxlQuan", 50, 1, 2},    {"PendCxl", 50, 1, 2}, {"Trader", 50, 0, 1},
};

// Converts tenths of a point to pixels at 96 per inch; adding 360, half the divisor, rounds to
// nearest. The default 100 (10 pt) gives 9960 / 720 = 13.
int BookRelatedPixels(int tenths) { return (tenths * 96 + 360) / 720; }

} // namespace

plat::CellLook CBookRelatedOrders::Rows::CellLookOf(int row, int column) const {
  plat::CellLook look = CListCtrlEx::CellLookOf(row, column);
  // Only an unset background is replaced, so a colour chosen by the base class still shows.
  if (look.back == plat::kDefaultColor)
    look.back = kBookRelatedGround;
  return look;
}

const plat::DialogTemplate &CBookRelatedOrders::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Book Related Orders";
    t.cx = 420;
    t.cy = 160;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 4, 4, 412, 152),
    };
    return t;
  }();
  return tmpl;
}

CBookRelatedOrders::CBookRelatedOrders(plat::WindowServices &services, std::optional<BookRelatedGroup> group)
    : CSizingDialog(services, Template()), m_list(services), m_group(std::move(group)) {}

// Returns cells in kBookRelatedColumns order. The name appears twice, under RequestName and
// OrderName, and ExPrice stays blank until something has executed, since there is no average to
// show.
std::vector<std::string> CBookRelatedOrders::RowTexts(const BookRelatedOrder &order) {
  const RelatedOrderFacts &f = order.facts;
  return {order.name,
          order.timeText,
          RelatedOrderStatusText(&f),
          order.sideText,
          std::to_string(order.quantity),
          order.symbol,
          f.priceText,
          order.account,
          order.route,
          order.name,
          dov::FormatInteger(f.executed, true),
          f.executed == 0 ? std::string() : dov::FormatDecimal(order.averagePrice, 7, false, false),
          dov::FormatInteger(f.open, true),
          dov::FormatInteger(f.cancelled, true),
          dov::FormatInteger(f.pendingCancel, true),
          order.trader};
}

bool CBookRelatedOrders::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  SizingHeader().AddControl(kList, 0, 100, 0, 100);
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableColumnLayout(kWindowName);
  std::vector<uint8_t> sortKinds;
  for (const BookRelatedColumn &column : kBookRelatedColumns) {
    // Sort kinds are gathered in the same pass, so each one lines up with its column's index.
    m_list.m_pLayout->AddColumn(column.title, column.width, column.format);
    sortKinds.push_back(column.sortKind);
  }
  m_list.CreateColumns();
  m_list.SetColumnTypes(sortKinds);
  m_list.m_bSortable = true;
  m_list.EnableFullRowSelect(0);
  LoadWindowPlacement(kWindowName);
  // The face name is cut to 31 characters, the most a Windows font record holds beside its
  // terminator.
  s.SetFont(kList, plat::FontSpec{.face = ReadSetting(kBookRelatedFaceRow).substr(0, 31),
                                  .height = BookRelatedPixels(ReadSetting(kBookRelatedPointsRow)),
                                  .bold = ReadSetting(kBookRelatedBoldRow) > 0,
                                  .italic = ReadSetting(kBookRelatedItalicRow) != 0});
  if (m_group) {
    for (const BookRelatedOrder &order : m_group->orders) {
      const std::vector<std::string> cells = RowTexts(order);
      // Inserting at the current count appends, which keeps the group's order; cell 0 goes in here
      // and the loop fills the rest.
      const int row = m_list.InsertItem(m_list.GetItemCount(), cells[0]);
      for (size_t column = 1; column < cells.size(); ++column)
        m_list.SetItemText(row, static_cast<int>(column), cells[column]);
    }
    // Without a group the template's caption stays.
    s.SetTitle("Related Orders for " + m_group->name);
  }
  s.AttachList(kList, &m_list);
  return true;
}

void CBookRelatedOrders::OnCancel() {
  // Saved before the base handler, while the dialog is still open.
  SaveWindowPlacement(kWindowName);
  CSizingDialog::OnCancel();
}

void CBookRelatedOrders::OnOK() {
  SaveWindowPlacement(kWindowName);
  CSizingDialog::OnOK();
}

} // namespace qel
