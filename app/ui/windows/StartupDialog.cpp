/*
 * Runs the start-up box from a one-second timer that begins when the dialog initialises and stops
 * when it is destroyed. Each tick rewrites the row of dots and, if the router view reports a
 * replayed message, the clock text. Keys pass through a filter that keeps Escape from reaching the
 * dialog.
 */
#include "app/ui/windows/StartupDialog.h"

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

std::string FormatStartupClock(const MessageClock &c) {
  // Hours wrap at 24 and zero is shown as twelve: 0 gives 12 AM, 12 gives 12 PM, 13 gives 01 PM.
  int hour = c.hour % 24;
  int shown = hour % 12 == 0 ? 12 : hour % 12;
  return fmt::sprintf(":  %02ld:%02ld:%02ld %s", static_cast<long>(shown), static_cast<long>(c.minute),
                      static_cast<long>(c.second), hour < 12 ? "AM" : "PM");
}

const plat::DialogTemplate &CStartupDialog::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "QEL Startup";
    t.cx = 186;
    t.cy = 48;
    t.controls = {
        Ctl(kLoading, ControlKind::kStatic, "Please Wait, Loading QEL Trades...", 10, 8, 170, 10),
        Ctl(-1, ControlKind::kStatic, "Processing message sent at", 10, 26, 96, 10),
        Ctl(kClock, ControlKind::kStatic, "N/A", 106, 26, 76, 10),
    };
    return t;
  }();
  return tmpl;
}

CStartupDialog::CStartupDialog(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_routers(context.Find<dov::RouterLinksView>()) {}

bool CStartupDialog::OnInitDialog() {
  CDialogModel::OnInitDialog();
  SetTimer(kTimer, 1000);
  return true;
}

void CStartupDialog::OnTimer(uintptr_t id) {
  if (id != kTimer)
    return;
  // The counter starts at 1 and moves before drawing, so the first tick shows two dots; after
  // eight it returns to one.
  if (++m_dots > 8)
    m_dots = 1;
  Surface().SetText(kLoading, "Please Wait, Loading QEL Trades" + std::string(static_cast<size_t>(m_dots), '.'));
  // With no message time the control is left untouched and keeps its last text.
  if (m_routers)
    if (const std::optional<MessageClock> clock = m_routers->ReplayedMessageTime())
      Surface().SetText(kClock, FormatStartupClock(*clock));
}

bool CStartupDialog::PreTranslateMessage(const plat::KeyMessage &message) {
  // Escape would close the box while the replay runs.
  return message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkEscape;
}

void CStartupDialog::OnDestroy() {
  KillTimer(kTimer);
  BugOutLog(2, "QEL", __LINE__, "CStartupDialog::PostNcDestroy()");
}

} // namespace qel
