#include "app/foundation/windows/DialogPosition.h"

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Process.h"
#include "platform/core/Registry.h"

namespace qel {

namespace {
constexpr const char *kDialogPositionSource = "QelUtil";

bool ReadPlacement(plat::CWndModel *dialog, const std::string &section, plat::WindowPlacement &placement) {
  return dialog && dialog->HasSurface() && !section.empty() && dialog->Surface().GetPlacement(placement);
}

// The program's icon groups in resource order; the taskbar icon is id 2.
constexpr int kIconGroups[] = {2, 4, 252};
} // namespace

bool RestoreDialogPosition(plat::CWndModel *dialog, const std::string &section) {
  plat::WindowPlacement placement;
  if (!ReadPlacement(dialog, section, placement))
    return false;
  plat::Rect &r = placement.normal;
  const int left = dov::GetIniInt(section, "Left", r.left);
  const int top = dov::GetIniInt(section, "Top", r.top);
  const plat::Rect moved{left, top, left + r.Width(), top + r.Height()};
  if (moved.left == 0 || moved.top == 0 || moved.right == 0 || moved.bottom == 0)
    return false;
  r = moved;
  placement.show_cmd = plat::kSwHide;
  return dialog->Surface().SetPlacement(placement);
}

bool SaveDialogPosition(plat::CWndModel *dialog, const std::string &section) {
  plat::WindowPlacement placement;
  if (!ReadPlacement(dialog, section, placement))
    return false;
  const std::pair<const char *, int> values[] = {{"Left", placement.normal.left},
                                                 {"Right", placement.normal.right},
                                                 {"Top", placement.normal.top},
                                                 {"Bottom", placement.normal.bottom},
                                                 {"State", placement.show_cmd}};
  for (const auto &[key, value] : values)
    if (!dov::WriteIniInt(section, key, value))
      return false;
  return true;
}

bool RestoreDialogPositionById(plat::CWndModel *dialog, int section_string_id) {
  return dialog && RestoreDialogPosition(dialog, LoadResourceString(section_string_id));
}

bool SaveDialogPositionById(plat::CWndModel *dialog, int section_string_id) {
  return dialog && SaveDialogPosition(dialog, LoadResourceString(section_string_id));
}

plat::Size DialogFrameSize(const plat::DialogTemplate &tmpl, plat::BaseUnits units) {
  const plat::Size client = plat::DialogClientSize(tmpl, units);
  const bool sizing = tmpl.style & plat::kDsResizable;
  const int fx = plat::GetSystemMetrics(sizing ? plat::kSmCxSizeFrame : plat::kSmCxDlgFrame);
  const int fy = plat::GetSystemMetrics(sizing ? plat::kSmCySizeFrame : plat::kSmCyDlgFrame);
  return {client.cx + 2 * fx, client.cy + 2 * fy + plat::GetSystemMetrics(plat::kSmCyCaption)};
}

bool PlaceDialogBesideWindow(const plat::CWndModel &window, const plat::DialogTemplate &tmpl,
                             plat::WindowPlacement &placement) {
  if (!window.HasSurface() || !window.Surface().GetPlacement(placement))
    return false;
  const plat::Size dialog = DialogFrameSize(tmpl, window.Surface().GetBaseUnits());
  const plat::Rect &w = placement.normal;
  const int left = w.left + (w.Width() - dialog.cx) / 2;
  const int top = w.top + (w.Height() - dialog.cy) / 2;
  placement.normal = {left, top, left + dialog.cx, top + dialog.cy};
  return true;
}

std::string LoadResourceString(int id) {
  switch (id) {
  case kIdsServerConnectionDetail:
    return "Server Connection Detail";
  default:
    return {};
  }
}

void SetTaskbarGroupIcon(plat::ShellService &shell) {
  shell.SetProgramIcon(2, "qel");
  std::string path = plat::GetModuleFileName();
  if (path.size() >= 480) {
    BugOutLog(1, kDialogPositionSource, __LINE__, "SetTaskbarGroupIcon(): The path is too long");
    return;
  }
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) {
    BugOutLog(1, kDialogPositionSource, __LINE__, "SetTaskbarGroupIcon(): Couldn't parse path: %s", path.c_str());
    return;
  }
  const std::string file_name = path.substr(slash + 1);
  for (size_t i = 0; i < std::size(kIconGroups); ++i) {
    if (kIconGroups[i] == 2) {
      path += "," + std::to_string(i);
      break;
    }
  }
  plat::RegKey key;
  if (plat::RegCreateKey(plat::Hive::CurrentUser, "Software\\Classes\\Applications\\" + file_name, key) != 0)
    return;
  plat::RegSetValueString(key, "TaskbarGroupIcon", path);
  plat::RegCloseKey(key);
}

} // namespace qel
