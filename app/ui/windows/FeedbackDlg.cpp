/*
 * Builds the feedback window from the message box template and lays it out by hand when it opens.
 * OnInitDialog measures the button label and the message, derives the window size from them,
 * centres the window in the desktop's work area and starts the flash timer. The timer runs until
 * OnCancel or OnDestroy stops it.
 */
#include "app/ui/windows/FeedbackDlg.h"

#include <algorithm>
#include <utility>

#include "app/foundation/windows/WarningBoxTemplate.h"

namespace qel {

const plat::DialogTemplate &CFeedbackDlg::Template() {
  static const plat::DialogTemplate tmpl = WarningBoxTemplate(plat::kDsNoSysMenu);
  return tmpl;
}

CFeedbackDlg::CFeedbackDlg(plat::WindowServices &services, FeedbackText feedback)
    : CDialogModel(services, Template()), m_strURL(std::move(feedback.url)), m_strToolTip(std::move(feedback.toolTip)),
      m_strButtonText(std::move(feedback.buttonText)), m_title(std::move(feedback.title)),
      m_message(std::move(feedback.message)) {}

std::string CFeedbackDlg::ButtonLabel() const {
  if (!m_strButtonText.empty())
    return m_strButtonText;
  return m_strURL.empty() ? "OK" : "Go to webpage";
}

bool CFeedbackDlg::OnInitDialog() {
  // The message box's own start does not run: this window sizes itself.
  plat::ControlSurface &s = Surface();
  // An empty title leaves the template's caption standing.
  if (!m_title.empty())
    s.SetTitle(m_title);
  const std::string label = ButtonLabel();
  s.SetText(plat::kIdCancel, label);
  s.SetFont(kText, {"", 14, false, false});

  // The label on one line: measured in a width it never needs.
  const plat::Size labelSize = s.MeasureText(plat::kIdCancel, label, 10000);
  const int bw = std::max(labelSize.cx + 20, 75);
  const int bh = 23;
  const plat::Rect textRect = s.GetControlRect(kText);
  // The message wraps at the template's text width, so only the height of the text control follows
  // the message.
  const plat::Size measured = s.MeasureText(kText, m_message, textRect.Width());
  s.MoveControl(kText, {textRect.left, textRect.top, textRect.right, textRect.top + measured.cy});
  s.SetText(kText, m_message);

  const int border = plat::GetSystemMetrics(plat::kSmCxBorder);
  const int width = std::max(textRect.Width() + plat::GetSystemMetrics(plat::kSmCxIcon) + 2 * border + 60, 280);
  // Three button heights (69) are added for the button and the space round it. With a message of
  // 40 and a caption of 20 that makes 129, so the least height of 132 applies.
  const int height = std::max(measured.cy + plat::GetSystemMetrics(plat::kSmCyCaption) + 3 * bh, 132);
  const int left = border + (width - bw) / 2;
  // 23 * 5 / 2 is 57 in whole numbers, so in a window 132 high the button starts at 75 and ends at
  // 98.
  const int top = height - bh * 5 / 2;
  s.MoveControl(plat::kIdCancel, {left, top, left + bw, top + bh});
  s.SetToolTip(plat::kIdCancel, m_strToolTip.empty() ? m_strURL : m_strToolTip);

  const plat::Rect work = Services().desktop().work;
  const int x = work.left + (work.Width() - width) / 2;
  const int y = work.top + (work.Height() - height) / 2;
  s.MoveWindow({x, y, x + width, y + height});
  SetTimer(kFlashTimer, 500);
  return true;
}

void CFeedbackDlg::OnTimer(uintptr_t timer_id) {
  // Without a surface there is no window to flash, so the tick is ignored.
  if (timer_id == kFlashTimer && HasSurface())
    Surface().FlashWindow();
}

void CFeedbackDlg::OnCancel() {
  KillTimer(kFlashTimer);
  DestroyWindow();
}

} // namespace qel
