/*
 * Moves anchored controls as a dialog grows and keeps the dialog's placement in a settings
 * section. InitSizing runs the base dialog's set-up, after which the header records the client
 * size as its reference, adds the grip and enlarges the window; controls can be anchored only from
 * then on. Later size messages place each control afresh from the rectangle it had when anchored
 * plus a share of the growth since the reference size, so rounding does not build up.
 */
#include "app/foundation/windows/SizingDialog.h"

#include <algorithm>
#include <cstdint>

#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Profile.h"

namespace qel {

namespace {
constexpr const char *kSizingDialogSource = "SizingDlg";
// The system's sizing bitmap is 13 pixels square at 96 dots per inch.
constexpr int kGripBitmapSize = 13;
// The two markers must differ from each other and from 0, which is what loading reads when there
// is no marker.
constexpr int kCheckIncomplete = -32640;
constexpr int kCheckComplete = 32639;
} // namespace

// The control's present rectangle becomes the base for later moves, so it must still be where it
// belongs at the dialog's initial size, even if the dialog itself has already been enlarged.
CSizingDialog::ControlInfo::ControlInfo(Header &header, int control_id, uint8_t left, uint8_t right, uint8_t top,
                                        uint8_t bottom)
    : m_header(header), m_controlId(control_id), m_left(left), m_right(right), m_top(top), m_bottom(bottom) {
  if (plat::CWndModel *dialog = m_header.dialog(); dialog && dialog->HasSurface())
    m_anchored = dialog->Surface().GetControlRect(control_id);
}

// Percentages 0 and 100 for left and right stretch a control, 100 and 100 shift it whole. Shares
// are cut to whole pixels: a growth of 31 at 50 percent moves an edge by 15.
void CSizingDialog::ControlInfo::MoveControl(int dx, int dy) {
  plat::Rect r = m_anchored;
  if (dx != 0) {
    r.left += dx * m_left / 100;
    r.right += dx * m_right / 100;
  }
  if (dy != 0) {
    r.top += dy * m_top / 100;
    r.bottom += dy * m_bottom / 100;
  }
  // Looked up again at each move, so a control that has gone since it was anchored is skipped.
  plat::CWndModel *dialog = m_header.dialog();
  if (dialog && dialog->HasSurface() && dialog->Surface().HasControl(m_controlId))
    dialog->Surface().MoveControl(m_controlId, r);
}

CSizingDialog::ControlInfo::Header::Header(bool show_grip) : m_showGrip(show_grip) {}

CSizingDialog::ControlInfo::Header::~Header() = default;

// Null until a dialog is set and has its window; the methods below test for this before using it.
plat::ControlSurface *CSizingDialog::ControlInfo::Header::Surface() const {
  return m_dialog && m_dialog->HasSurface() ? &m_dialog->Surface() : nullptr;
}

bool CSizingDialog::ControlInfo::Header::OnInitDialog(int growth) {
  plat::ControlSurface *surface = Surface();
  if (!surface)
    return true;
  const plat::Size client = surface->GetClientSize();
  // Setting this makes initialised() true, which AddControl needs for the grip below. Both sizes
  // are taken before Enlarge, so the enlargement itself counts as growth.
  m_initCx = client.cx;
  m_initCy = client.cy;
  if (m_showGrip) {
    plat::ControlTemplate grip;
    grip.id = kGripId;
    grip.kind = plat::ControlKind::kSizeGrip;
    // Placed so that its right and bottom edges are the client area's.
    const plat::Rect rect{client.cx - kGripBitmapSize, client.cy - kGripBitmapSize, client.cx, client.cy};
    // A grip already present is reused. If creating one fails, the dialog goes on without it and
    // can still be resized.
    if (!surface->HasControl(kGripId) && !surface->CreateControl(grip, rect)) {
      BugOutLog(4, kSizingDialogSource, __LINE__,
                "*** ERROR[CSizingDialog::ControlInfo::Header::OnInitDialog()]: Can't create static icon control\n");
      m_showGrip = false;
    } else {
      AddControl(kGripId, 100, 100, 100, 100);
      surface->Show(kGripId, true);
    }
  }
  // Comes last so that the grip is already anchored when the window changes size.
  if (growth != 0)
    Enlarge(growth);
  return true;
}

CSizingDialog::ControlInfo *CSizingDialog::ControlInfo::Header::AddControl(int control_id, uint8_t left, uint8_t right,
                                                                           uint8_t top, uint8_t bottom) {
  plat::ControlSurface *surface = Surface();
  if (!surface || !surface->HasControl(control_id) || !initialised())
    return nullptr;
  if (left == 0 && right == 0 && top == 0 && bottom == 0)
    return nullptr;
  m_controls.push_front(std::make_unique<ControlInfo>(*this, control_id, left, right, top, bottom));
  // Placed at once for the present size, a smaller one included.
  const plat::Size client = surface->GetClientSize();
  m_controls.front()->MoveControl(client.cx - m_initCx, client.cy - m_initCy);
  return m_controls.front().get();
}

bool CSizingDialog::ControlInfo::Header::OnSize(int cx, int cy) {
  plat::ControlSurface *surface = Surface();
  if (!surface || !initialised())
    return false;
  const int dx = cx - m_initCx;
  const int dy = cy - m_initCy;
  // Each axis is held at 0 on its own: a dialog 30 narrower and 10 taller than at first moves its
  // controls by 0 and 10.
  for (const auto &info : m_controls)
    info->MoveControl(std::max(dx, 0), std::max(dy, 0));
  surface->Invalidate();
  // False when either side is below the initial size; exactly the initial size still counts as
  // true.
  return dx >= 0 && dy >= 0;
}

// Each side moves out by growth/50 of the present length. With growth 10, a window from 100 to 500
// is 400 wide, moves 80 each way and ends at 20 to 580. The left and top edges stop at 0 and what
// is cut off there is not added on the other side.
void CSizingDialog::ControlInfo::Header::Enlarge(int growth) {
  plat::ControlSurface *surface = Surface();
  plat::WindowPlacement placement;
  if (!surface || !surface->GetPlacement(placement))
    return;
  plat::Rect r = placement.normal;
  // Bit 1 lets the width grow and bit 2 the height; the header starts with both set.
  if (m_growthFlags & 1) {
    const uint32_t d = static_cast<uint32_t>(r.right - r.left) * static_cast<uint32_t>(growth) / 50u;
    r.right += static_cast<int>(d);
    r.left = std::max(0, r.left - static_cast<int>(d));
  }
  if (m_growthFlags & 2) {
    const uint32_t d = static_cast<uint32_t>(r.bottom - r.top) * static_cast<uint32_t>(growth) / 50u;
    r.bottom += static_cast<int>(d);
    r.top = std::max(0, r.top - static_cast<int>(d));
  }
  surface->MoveWindow(r);
}

bool CSizingDialog::ControlInfo::Header::SaveWindowPlacement(const std::string &section) {
  plat::ControlSurface *surface = Surface();
  plat::WindowPlacement placement;
  if (!surface || !initialised() || !surface->GetPlacement(placement))
    return false;
  // The marker goes first and last: an entry cut short keeps the first.
  const std::pair<const char *, int> values[] = {
      {"(check)", kCheckIncomplete}, {"Left", placement.normal.left},     {"Right", placement.normal.right},
      {"Top", placement.normal.top}, {"Bottom", placement.normal.bottom}, {"State", placement.show_cmd},
      {"(check)", kCheckComplete},
  };
  // Stops at the first failed write. If "Top" fails, the marker still holds the incomplete value
  // and LoadWindowPlacement refuses the section.
  for (const auto &[key, value] : values)
    if (!dov::WriteIniInt(section, key, value))
      return false;
  return true;
}

bool CSizingDialog::ControlInfo::Header::LoadWindowPlacement(const std::string &section, const std::string &path) {
  plat::ControlSurface *surface = Surface();
  plat::WindowPlacement placement;
  if (!surface || !surface->GetPlacement(placement))
    return false;
  const std::string file = path.empty() ? dov::GetIniPath() : path;
  // An edge missing from the file falls back to the window's present one.
  auto read = [&](const char *key, int fallback) {
    return plat::GetPrivateProfileInt(section.c_str(), key, fallback, file);
  };
  // A missing section reads as 0 and is refused like an incomplete one, before the window is
  // touched.
  if (read("(check)", 0) != kCheckComplete)
    return false;
  plat::Rect &r = placement.normal;
  r.left = read("Left", r.left);
  r.right = read("Right", r.right);
  r.top = read("Top", r.top);
  r.bottom = read("Bottom", r.bottom);
  // The saved state is not applied: the window's own showing follows.
  placement.show_cmd = plat::kSwHide;
  return surface->SetPlacement(placement);
}

CSizingDialog::CSizingDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl)
    : CDialogModel(services, tmpl), m_header(true) {
  m_header.SetDialog(this);
  // The section string is read through the pointer while the message is handled, so the sender
  // must keep it alive until then. A null pointer answers 0.
  OnMessage(kMsgSaveWindowPlacement, [this](plat::WParam, plat::LParam section) -> plat::LResult {
    const auto *name = reinterpret_cast<const std::string *>(section);
    return name && SaveWindowPlacement(*name) ? 1 : 0;
  });
}

// The base set-up runs first and its answer is the one returned; the header's is not used.
bool CSizingDialog::InitSizing(int growth) {
  const bool result = CDialogModel::OnInitDialog();
  m_header.OnInitDialog(growth);
  return result;
}

void CSizingDialog::OnSize(int type, int cx, int cy) {
  // Minimizing is skipped because its tiny size would count as no growth and send the controls
  // back to their initial places. Sizes that arrive before the header has its reference are
  // skipped too.
  if (type == plat::kSizeMinimized || !m_header.initialised())
    return;
  m_header.OnSize(cx, cy);
}

} // namespace qel
