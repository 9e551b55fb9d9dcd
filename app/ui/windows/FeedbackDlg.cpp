#include "app/ui/windows/FeedbackDlg.h"

#include <utility>

#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CFeedbackDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Feedback";
    t.cx = 260;
    t.cy = 130;
    t.controls = {
        Ctl(kMessage, ControlKind::kStatic, "", 10, 10, 240, 84),
        Ctl(kLink, ControlKind::kButton, "", 10, 106, 110, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 200, 106, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

CFeedbackDlg::CFeedbackDlg(plat::WindowServices &services, FeedbackText feedback)
    : CDialogModel(services, Template()), m_feedback(std::move(feedback)) {
  OnCommand(kLink, [this] { OnLink(); });
}

bool CFeedbackDlg::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  s.SetTitle(m_feedback.title.empty() ? "Feedback" : m_feedback.title);
  s.SetText(kMessage, m_feedback.message);
  // The link is a button of its own text; without a link there is none.
  s.SetText(kLink, m_feedback.buttonText.empty() ? m_feedback.url : m_feedback.buttonText);
  s.Show(kLink, !m_feedback.url.empty());
  return true;
}

void CFeedbackDlg::OnLink() {
  if (m_feedback.url.empty())
    return;
  const int result = Services().shell().Open(m_feedback.url, GetSafeHwnd());
  if (result <= 32)
    BugOutLog(1, "QEL", __LINE__, "CFeedbackDlg could not open '%s' (%d)", m_feedback.url.c_str(), result);
}

} // namespace qel
