#pragma once
// A dialog's place kept in the settings, centring a dialog over a window, the
// string table of window texts and the program's taskbar icon.
#include <string>

#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/Geometry.h"
#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// Restores the saved left and top, keeping the dialog's size; applied only
// when the new left, top, right and bottom are all non-zero. True when a
// placement was applied.
bool RestoreDialogPosition(plat::CWndModel *dialog, const std::string &section);
// Writes Left, Right, Top, Bottom and State; true when all five were written.
bool SaveDialogPosition(plat::CWndModel *dialog, const std::string &section);
// The same with the section's name taken from the string table.
bool RestoreDialogPositionById(plat::CWndModel *dialog, int section_string_id);
bool SaveDialogPositionById(plat::CWndModel *dialog, int section_string_id);

// The window's placement with its normal rectangle replaced by one of the
// template's outer size centred over the window's. False when the window
// has none.
bool PlaceDialogBesideWindow(const plat::CWndModel &window, const plat::DialogTemplate &tmpl,
                             plat::WindowPlacement &placement);
// A template's outer frame size with the given base units.
plat::Size DialogFrameSize(const plat::DialogTemplate &tmpl, plat::BaseUnits units);

// The window texts of the string table; empty for an unknown id.
std::string LoadResourceString(int id);
inline constexpr int kIdsServerConnectionDetail = 21020;

// Records the program's taskbar group icon (and sets the program's icon and
// desktop name, by which Linux taskbars group its windows). Called once at
// start-up.
void SetTaskbarGroupIcon(plat::ShellService &shell);

} // namespace qel
