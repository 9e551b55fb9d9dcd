/*
 * Builds the sort dialog and moves its three keys between the controls and a column layout.
 * Initialisation fills the lists from the view's header and loads the layout's keys; the radio
 * buttons then change only the dialog's own copy of the directions. The layout is written when OK
 * is pressed, so Cancel leaves it as it was.
 */
#include "app/ui/controls/SortOrders.h"

#include "app/ui/controls/ColumnLayout.h"
#include "platform/ui/controls/ListHeader.h"

namespace qel {

namespace {

using plat::ControlKind;
using plat::Ctl;

struct SortKeyIds {
  int list, ascending, descending;
};
// Indexed by key, in the same order as the layout's sort arrays. The ids do not run evenly, so
// they are looked up here, not computed.
constexpr SortKeyIds kKeys[3] = {
    {CSortOrders::kPrimary, CSortOrders::kPrimaryAscending, CSortOrders::kPrimaryDescending},
    {CSortOrders::kSecondary, CSortOrders::kSecondaryAscending, CSortOrders::kSecondaryDescending},
    {CSortOrders::kTertiary, CSortOrders::kTertiaryAscending, CSortOrders::kTertiaryDescending},
};

} // namespace

const plat::DialogTemplate &CSortOrders::Template() {
  static const plat::DialogTemplate t = [] {
    plat::DialogTemplate d;
    d.id = kIdd;
    d.caption = "Sort";
    d.cx = 216;
    d.cy = 150;
    const char *const labels[3] = {"Sort by", "Then by", "Then by"};
    for (int k = 0; k < 3; ++k) {
      // Rows are 44 apart, at y 7, 51 and 95.
      const int y = 7 + k * 44;
      d.controls.push_back(Ctl(-1, ControlKind::kStatic, labels[k], 7, y, 70, 9, plat::kCsGroup));
      d.controls.push_back(Ctl(kKeys[k].list, ControlKind::kDropList, "", 14, y + 16, 70, 100, plat::kCsVScroll));
      d.controls.push_back(Ctl(kKeys[k].ascending, ControlKind::kRadio, "Ascending", 90, y + 12, 52, 10));
      d.controls.push_back(Ctl(kKeys[k].descending, ControlKind::kRadio, "Descending", 90, y + 25, 52, 10));
    }
    d.controls.push_back(
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 159, 7, 50, 14, plat::kCsDefault | plat::kCsGroup));
    d.controls.push_back(Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 159, 24, 50, 14));
    return d;
  }();
  return t;
}

CSortOrders::CSortOrders(plat::WindowServices &services, ColumnLayout *layout, const plat::ListHeader *view_header)
    : CDialogModel(services, Template()), m_pLayout(layout), m_pView(view_header) {
  // Each pair of buttons is a set of its own; the dialog keeps the pairs'
  // directions itself as well, so they hold whatever the host does.
  for (int k = 0; k < 3; ++k) {
    OnCommand(kKeys[k].ascending, [this, k] { SetDirection(k, true); });
    OnCommand(kKeys[k].descending, [this, k] { SetDirection(k, false); });
  }
}

// Redraws all three pairs, not just the one clicked, so a host that treats the six buttons as one
// set cannot leave another pair wrong.
void CSortOrders::SetDirection(int key, bool ascending) {
  m_ascending[key] = ascending;
  plat::ControlSurface &s = Surface();
  for (int k = 0; k < 3; ++k) {
    s.SetCheck(kKeys[k].ascending, m_ascending[k] ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(kKeys[k].descending, m_ascending[k] ? plat::kBstUnchecked : plat::kBstChecked);
  }
}

bool CSortOrders::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // Without a header the lists and buttons are left untouched, even if there is a layout.
  if (!m_pView)
    return true;
  plat::ControlSurface &s = Surface();
  for (const SortKeyIds &key : kKeys) {
    s.ResetContent(key.list);
    // "(none)" takes position 0, so header column i sits at position i + 1.
    s.AddString(key.list, "(none)");
    for (int i = 0; i < m_pView->GetItemCount(); ++i)
      s.AddString(key.list, m_pView->GetItem(i)->caption.substr(0, 255));
  }
  if (!m_pLayout)
    return true;
  for (int k = 0; k < 3; ++k) {
    // An unused key is -1 and selects position 0, "(none)"; column 2 selects position 3.
    s.SetCurSel(kKeys[k].list, m_pLayout->m_nSortColumn[k] + 1);
    m_ascending[k] = m_pLayout->m_bSortAscending[k];
  }
  // Changes no direction; it is called to show all three loaded ones.
  SetDirection(0, m_ascending[0]);
  return true;
}

void CSortOrders::OnOK() {
  // With nowhere to store the keys, OK leaves the dialog open.
  if (!m_pLayout)
    return;
  plat::ControlSurface &s = Surface();
  // Clears every key first, so one left at "(none)" ends up as -1. Its stored direction is kept,
  // and later keys do not move up to fill the gap.
  for (int k = 0; k < 3; ++k)
    m_pLayout->m_nSortColumn[k] = -1;
  for (int k = 0; k < 3; ++k) {
    const int position = s.GetCurSel(kKeys[k].list);
    if (position >= 1) {
      m_pLayout->m_nSortColumn[k] = position - 1;
      m_pLayout->m_bSortAscending[k] = m_ascending[k];
    }
  }
  EndDialog(plat::kIdOk);
}

} // namespace qel
