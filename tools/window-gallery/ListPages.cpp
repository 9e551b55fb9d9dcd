/*
 * Builds two gallery windows for the report list kit. ListCtrlExPage sets up its list in
 * OnInitDialog: first the column layout, then the columns made from it, then the rows, filter and
 * sort, and last the attachment to the surface. MakeSortOrdersPage prepares a layout and a header
 * by hand and wraps both in a dialog that owns them. Column settings of the list page are tied to
 * the section name given to its constructor.
 */
#include "tools/window-gallery/ListPages.h"

#include "app/ui/controls/ListSort.h"
#include "app/ui/controls/SortOrders.h"

namespace qel::gallery {

namespace {

using plat::ControlKind;
using plat::Ctl;

struct StandInRow {
  const char *symbol, *side, *qty, *price, *time;
  uint32_t color; // text colour, or the separator row
  bool checked;
};

// The separator has no text and is known only by its color value, which the filling loop tests.
constexpr StandInRow kRows[] = {
    {"IBM", "B", "1,200", "131.25", "12/16/2026 09:31:05", 0x000000, true},
    {"MSFT", "S", "(300)", "402.10", "12/16/2026 09:32:40", 0x0000C0, false},
    {"AAPL", "B", "15,400", "189.95", "12/16/2026 09:35:12", 0x008000, true},
    {"", "", "", "", "", plat::kSeparatorRowData, false},
    {"GE", "SS", "9,800", "171.02", "12/16/2026 10:02:58", 0xC00000, false},
    {"T", "B", "500", "17.43", "12/16/2026 10:15:00", 0x000000, true},
};

} // namespace

const plat::DialogTemplate &ListCtrlExPage::Template() {
  static const plat::DialogTemplate t = [] {
    plat::DialogTemplate d;
    d.id = kIdd;
    d.caption = "Orders";
    d.cx = 330;
    d.cy = 150;
    d.controls.push_back(Ctl(kList, ControlKind::kListView, "", 4, 4, 322, 142));
    return d;
  }();
  return t;
}

// The section name is stored because the layout is not made until OnInitDialog.
ListCtrlExPage::ListCtrlExPage(plat::WindowServices &services, std::string section)
    : CDialogModel(services, Template()), m_section(std::move(section)), m_list(services) {}

bool ListCtrlExPage::OnInitDialog() {
  CDialogModel::OnInitDialog();
  m_list.SetParent(GetSafeHwnd());
  m_list.m_nHeaderLines = 2;
  // This has to come before the next line, which follows m_pLayout without a null check.
  m_list.EnableColumnLayout(m_section);
  ColumnLayout &layout = *m_list.m_pLayout;
  layout.AddColumn("Symbol", 70, 0);
  layout.AddColumn("Side", 45, 2);
  layout.AddColumn("Order Quantity", 70, 1);
  layout.AddColumn("Price", 70, 1);
  layout.AddColumn("Time", 150, 0);
  // Called once the layout holds all five columns, since the columns are created from it.
  m_list.CreateColumns();
  // One sort type for each column, in the order they were added. Sorting is enabled only if the
  // list accepts the types.
  if (m_list.SetColumnTypes({kSortTextNoCase, kSortText, kSortInteger, kSortDecimal, kSortDateTime}))
    m_list.m_bSortable = true;
  m_list.EnableFullRowSelect(2);
  m_list.m_nColorMode = 1;
  m_list.m_crSeparator = 0xC0C0C0;
  m_list.m_bBoldCells = true;
  m_list.EnableCheckBoxes();
  m_list.EnableFilterBar();
  // The header works on the list's own layout, not a copy, so both see the same column records.
  m_header.m_pLayout = &layout;
  m_list.SetCustomHeader(&m_header);
  // Redrawing stays off until the rows, filter and bold column are in place, and must be turned on
  // again below.
  m_list.SetRedraw(false);
  for (const StandInRow &r : kRows) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), r.symbol);
    m_list.SetItemText(row, 1, r.side);
    m_list.SetItemText(row, 2, r.qty);
    m_list.SetItemText(row, 3, r.price);
    m_list.SetItemText(row, 4, r.time);
    // The item data carries either the text colour or the separator mark, so a separator row
    // cannot have a colour of its own.
    m_list.SetItemData(row, r.color);
    // The separator gets no state image, and so no check box.
    if (r.color != plat::kSeparatorRowData)
      m_list.SetStateImage(row, r.checked ? plat::kStateChecked : plat::kStateUnchecked);
  }
  // A filtered and a bold column, as the trader left them.
  if (ColumnRecord *symbol = layout.FindColumn("Symbol"); symbol && symbol->filter.empty()) {
    // Set only when the record has no filter, so one read back from the settings is kept. The
    // header item and the layout record are both written so that they agree. The text names all
    // five symbols in kRows.
    m_list.GetHeaderCtrl().GetItem(0)->filter = "IBM MSFT AAPL GE T";
    symbol->filter = "IBM MSFT AAPL GE T";
  }
  if (ColumnRecord *price = layout.FindColumn("Price"))
    price->bold = true;
  m_list.SetRedraw(true);
  // A negative column means no sort is set yet. The first click then sorts by quantity and the
  // second turns the order round, so the page opens with quantity descending.
  if (m_list.m_nSortColumn < 0) {
    m_list.OnHeaderClick(2);
    m_list.OnHeaderClick(2);
  } else {
    m_list.ReverseSort();
  }
  Surface().AttachList(kList, &m_list);
  return true;
}

namespace {

// The sort dialog keeps its layout and the list whose header it reads.
class SortOrdersPage : public CSortOrders {
public:
  // The base is initialised first, so get() runs while the parameters still own the objects.
  // Moving them into the members afterwards does not change their addresses, and the base's
  // pointers stay good.
  SortOrdersPage(plat::WindowServices &services, std::unique_ptr<ColumnLayout> layout,
                 std::unique_ptr<plat::ListHeader> header)
      : CSortOrders(services, layout.get(), header.get()), m_layout(std::move(layout)), m_header(std::move(header)) {}

private:
  std::unique_ptr<ColumnLayout> m_layout;
  std::unique_ptr<plat::ListHeader> m_header;
};

} // namespace

plat::CDialogModel *MakeSortOrdersPage(plat::WindowServices &services) {
  auto layout = std::make_unique<ColumnLayout>("GallerySortOrders");
  auto header = std::make_unique<plat::ListHeader>();
  for (const char *name : {"Symbol", "Side", "Qty", "Price", "Time"}) {
    // Using the current count as the index appends, so the columns are numbered 0 to 4 in the
    // order of the names.
    header->InsertItem(header->GetItemCount(), {.caption = name, .width = 60});
  }
  // These numbers are header positions: 2 is Qty, the first key, and 0 is Symbol, the second.
  // Symbol's direction is left at the layout's default.
  layout->m_nSortColumn[0] = 2;
  layout->m_bSortAscending[0] = false;
  layout->m_nSortColumn[1] = 0;
  return new SortOrdersPage(services, std::move(layout), std::move(header));
}

} // namespace qel::gallery
