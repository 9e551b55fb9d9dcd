/*
 * Fills a tree list with two order lists and their orders, then brings it to a set state by
 * calling the handlers that clicks would reach. The order matters: columns come before cells, all
 * rows before sorting, and sorting before the row presses, which go by row number. The finished
 * tree is then attached to the dialog's list control and detached again on destruction.
 */
#include "tools/window-gallery/TreePage.h"

#include "app/ui/controls/TreeCtrlEx.h"

namespace qel::gallery {

// Defined here so that the header needs no tree control include.
struct CTreeCtrlExPage::Parts {
  CTreeFrameEx frame;
};

CTreeCtrlExPage::CTreeCtrlExPage(plat::WindowServices &services)
    : CDialogModel(services, Template()), m_parts(std::make_unique<Parts>()) {}

// Must stay in this file: the unique_ptr can delete Parts only where the type is complete.
CTreeCtrlExPage::~CTreeCtrlExPage() = default;

const plat::DialogTemplate &CTreeCtrlExPage::Template() {
  // Built once, on the first call; the constructor passes this same template for each page.
  static const plat::DialogTemplate t = [] {
    plat::DialogTemplate d;
    d.id = kIdd;
    d.caption = "List Analysis";
    d.cx = 300;
    d.cy = 170;
    d.controls = {plat::Ctl(kTree, plat::ControlKind::kListView, "", 4, 4, 292, 162)};
    return d;
  }();
  return t;
}

bool CTreeCtrlExPage::OnInitDialog() {
  CDialogModel::OnInitDialog();
  CTreeCtrlEx &tree = m_parts->frame.m_tree;
  // The page keeps no layout: the gallery writes no settings.
  tree.InsertColumn(0, "List / Symbol", kTreeAlignLeft, 150);
  tree.InsertColumn(1, "Side", kTreeAlignCenter, 50);
  tree.InsertColumn(2, "Quantity", kTreeAlignRight, 80);
  tree.InsertColumn(3, "Price", kTreeAlignRight, 70);
  tree.InsertColumn(4, "P/L", kTreeAlignRight, 80);
  tree.SetColumnTypes({0xFF, kTreeTypeTextNoCase, kTreeTypeWhole, kTreeTypeDecimal, kTreeTypeDecimal});
  // The first cell becomes the item's own text and the rest fill columns 1 upward, so cells must
  // not be empty. The returned item can serve as the parent of further rows.
  auto add = [&](TreeItem parent, std::vector<std::string> cells) {
    const TreeItem item = tree.InsertItem(cells[0], parent);
    for (int column = 1; column < static_cast<int>(cells.size()); ++column)
      tree.SetItemText(item, column, cells[column]);
    return item;
  };
  // Totals are typed in, not summed by the tree, so keep them in step: the IBM children's 5,000
  // and 15,000 make 20,000, and MSFT's 25,000 brings the list to 45,000. Parentheses mark losses:
  // 970.00 less 120.00 gives IBM's 850.00.
  const TreeItem tech = add(plat::kNoTreeItem, {"List 12 Technology rebalance", "", "45,000", "", "1,234.50"});
  const TreeItem ibm = add(tech, {"IBM", "BUY", "20,000", "131.25", "850.00"});
  add(ibm, {"IBM child 2", "BUY", "5,000", "131.30", "(120.00)"});
  add(ibm, {"IBM child 10", "BUY", "15,000", "131.20", "970.00"});
  add(tech, {"MSFT", "SL", "25,000", "310.10", "384.50"});
  const TreeItem banks = add(plat::kNoTreeItem, {"List 7 Banks", "", "9,000", "", "(75.25)"});
  add(banks, {"JPM", "SSHRT", "4,000", "145.00", "(100.25)"});
  add(banks, {"BAC", "BUY", "5,000", "29.85", "25.00"});
  // The branches must be open before the presses below, which reach row 7 of the eight items.
  tree.ExpandAll();
  tree.Expand(ibm, true);
  tree.SetItemBold(tech);
  // Column 2 is Quantity.
  m_parts->frame.OnHeaderItemClick(2);
  // A multi-selection: a Ctrl+click, then a Shift+Ctrl+click further down.
  tree.OnRowPress(1, true, 0);
  tree.OnRowRelease(1, true, 0, false, 0, 0);
  tree.OnRowPress(3, true, plat::kMkControl);
  tree.OnRowRelease(3, true, plat::kMkControl, false, 0, 0);
  tree.OnRowPress(7, true, plat::kMkControl);
  tree.OnRowRelease(7, true, plat::kMkControl, false, 0, 0);
  Surface().AttachList(kTree, &tree);
  return true;
}

void CTreeCtrlExPage::OnDestroy() {
  // The surface was given a bare pointer to a tree that m_parts owns, so it is cleared before the
  // page goes away.
  if (HasSurface())
    Surface().AttachList(kTree, nullptr);
}

} // namespace qel::gallery
