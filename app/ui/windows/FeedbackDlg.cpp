#include "app/ui/windows/FeedbackDlg.h"

#include <utility>

#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The choices of the primary-exchange dialog; the first letter is the one
// stored.
constexpr const char *kExchanges[] = {"A - AMEX", "B", "N - NYSE", "Q - NASDAQ", "R"};

} // namespace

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

const plat::DialogTemplate &CPrimaryExchangeDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Primary Exchange";
    t.cx = 180;
    t.cy = 80;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Symbol", 10, 12, 50, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 64, 10, 100, 12, plat::kCsDisabled),
        Ctl(-1, ControlKind::kStatic, "Exchange", 10, 30, 50, 8),
        Ctl(kExchange, ControlKind::kDropList, "", 64, 28, 100, 60),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 64, 56, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 118, 56, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CPrimaryExchangeDlg::CPrimaryExchangeDlg(plat::WindowServices &services) : CDialogModel(services, Template()) {}

bool CPrimaryExchangeDlg::OnInitDialog() {
  plat::ControlSurface &s = Surface();
  s.SetText(kSymbol, m_symbol);
  s.ResetContent(kExchange);
  for (const char *exchange : kExchanges)
    s.AddString(kExchange, exchange);
  return true;
}

void CPrimaryExchangeDlg::OnOK() {
  const plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kExchange);
  m_letter = chosen >= 0 ? s.GetItemText(kExchange, chosen).front() : 0;
  CDialogModel::OnOK();
}

} // namespace qel
