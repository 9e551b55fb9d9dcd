/*
 * Fills, shows and places the dock of hot-key buttons. A reload takes captions and states from the
 * button set, copies them to the controls and then shows or hides the window and tells the owner
 * which. A press runs the other way: the caption on the control is looked up in the set and the
 * key found goes to the owner. HoldTo comes before any following, since it stores the window and
 * side that OnMoving and FollowWindow work from.
 */
#include "app/trading/windows/HotKeyButtonDialog.h"

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/trading/hotkeys/HotKeySettings.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "app/trading/pnc/StockPncPanes.h"

namespace qel {

namespace {

// A key's description, read when the buttons are reloaded.
constexpr TextSettingRow kHotKeyDockDescriptionRow = TextRow(kHotKeyDescriptionSection, "");

} // namespace

CHotKeyButtonDialog::CHotKeyButtonDialog(plat::WindowServices &services, HotKeyDockOwner &owner)
    : CMagDialog(services, Template()), m_owner(owner) {
  for (const int id : HotKeyButtonSet::kButtonIds)
    OnCommand(id, [this, id] { OnButton(id); });
}

const plat::DialogTemplate &CHotKeyButtonDialog::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Hot Keys";
    t.cx = 60;
    t.cy = 10 * 16 + 4;
    int y = 2;
    // Rows are 16 units apart and 14 high, so ten buttons run from 2 to 160 and leave 4 units at
    // the bottom of the 164 set above.
    for (const int id : HotKeyButtonSet::kButtonIds) {
      t.controls.push_back(plat::Ctl(id, plat::ControlKind::kButton, "", 2, y, 56, 14, plat::kCsHidden));
      y += 16;
    }
    return t;
  }();
  return tmpl;
}

bool CHotKeyButtonDialog::OnInitDialog() {
  CMagDialog::OnInitDialog();
  Surface().SetIcon(kIcon);
  ReloadButtons();
  return true;
}

void CHotKeyButtonDialog::ReloadButtons() {
  plat::ControlSurface &s = Surface();
  // Load runs before Buttons and UpdateToolTips are read; an empty result is what hides the dock
  // below.
  const bool any = !m_buttons.Load().empty();
  for (const HotKeyButton &button : m_buttons.Buttons()) {
    s.SetText(button.controlId, button.text);
    s.Show(button.controlId, button.visible);
    s.Enable(button.controlId, button.enabled);
  }
  // A key without a record gives nullopt, which keeps it apart from a key whose description is
  // merely empty.
  const auto describe = [](const std::string &key) -> std::optional<std::string> {
    if (!ReadHotKeyRecord(key))
      return std::nullopt;
    return ReadSetting(kHotKeyDockDescriptionRow, key);
  };
  for (const auto &[id, text] : m_buttons.UpdateToolTips(describe))
    s.SetToolTip(id, text);
  ShowWindow(any ? plat::kSwShowNormal : plat::kSwHide);
  if (any)
    m_owner.OnHotKeyDockShown();
  else
    m_owner.OnHotKeyDockHidden();
}

void CHotKeyButtonDialog::OnButton(int id) {
  // The lookup goes by the caption on the control, so the text set in ReloadButtons has to stay as
  // the set knows it.
  m_owner.OnHotKeyDockButton(m_buttons.FindKeyForCaption(Surface().GetText(id)));
}

bool CHotKeyButtonDialog::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkEscape)
    return true;
  return CMagDialog::PreTranslateMessage(message);
}

void CHotKeyButtonDialog::OnCancel() {
  ShowWindow(plat::kSwHide);
  m_owner.OnHotKeyDockHidden();
}

void CHotKeyButtonDialog::Place(const plat::Rect &rect) {
  plat::WindowPlacement placement;
  if (!Surface().GetPlacement(placement))
    return;
  // The placement is read first and just its normal rectangle replaced, so its other fields go
  // back as they were.
  placement.normal = rect;
  Surface().SetPlacement(placement);
}

void CHotKeyButtonDialog::HoldTo(CMagDialog &window, int side) {
  m_pMaster = &window;
  m_nDockedSide = side;
  // Not docked in the snapping sense: the base would hold it flush with the
  // edge (and let a drag pull it loose), where it belongs over the edge.
  m_bDocked = 0;
}

void CHotKeyButtonDialog::FollowWindow(const plat::Rect &window) {
  // A hidden dock stays hidden: it is placed again when it is shown.
  if (!HasSurface() || !Surface().IsWindowVisible())
    return;
  plat::WindowPlacement own;
  if (!Surface().GetPlacement(own))
    return;
  const plat::Rect &d = own.normal;
  const StockPncRect placed = StockPncHotKeyDockPlace({window.left, window.top, window.right, window.bottom},
                                                      {d.left, d.top, d.right, d.bottom}, m_nDockedSide);
  // The result is compared with the present rectangle, so a dock already in place is not moved
  // again.
  const plat::Rect held{placed.left, placed.top, placed.right, placed.bottom};
  if (!(held == d))
    Place(held);
}

void CHotKeyButtonDialog::OnMoving(const plat::Rect &) {
  // Held at its window's edge: a drag of its own goes back.
  plat::WindowPlacement master;
  // Before HoldTo has run there is no master, and a drag is left alone.
  if (!m_pMaster || !m_pMaster->HasSurface() || !m_pMaster->Surface().GetPlacement(master))
    return;
  FollowWindow(master.normal);
}

} // namespace qel
