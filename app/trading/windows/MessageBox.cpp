#include "app/trading/windows/MessageBox.h"

#include "app/foundation/windows/WarningBoxTemplate.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CMessageBox::Template() {
  static const plat::DialogTemplate tmpl = WarningBoxTemplate(0);
  return tmpl;
}

CMessageBox::CMessageBox(plat::WindowServices &services, std::string text, std::string caption, std::string heading)
    : CDialogModel(services, Template()), m_text(std::move(text)), m_caption(std::move(caption)),
      m_heading(std::move(heading)) {}

void CMessageBox::SetDontShowAgain(const std::string &section, const std::string &key) {
  if (section.empty() || key.empty())
    return;
  m_dontShow = true;
  m_section = section;
  m_key = key;
}

bool CMessageBox::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  if (!m_caption.empty())
    s.SetTitle(m_caption);
  s.SetFont(kText, {"", 14, false, false});
  s.SetFont(kHeading, {"", 14, true, false});

  const plat::Rect text_rect = s.GetControlRect(kText);
  const plat::Size measured = s.MeasureText(kText, m_text, text_rect.Width());
  const int w = measured.cx;
  const int h = measured.cy;
  s.MoveControl(kText, {text_rect.left, text_rect.top, text_rect.left + w, text_rect.top + h});
  s.SetText(kText, m_text);
  if (!m_heading.empty())
    s.SetText(kHeading, m_heading);

  // The box still stands where the template put it; the text's screen edges
  // are the frame's plus the client offset.
  plat::WindowPlacement placement;
  s.GetPlacement(placement);
  const plat::Rect frame = placement.normal;
  const plat::Size client = s.GetClientSize();
  const int border = (frame.Width() - client.cx) / 2;
  const int text_screen_left = frame.left + border + text_rect.left;
  const int text_screen_top = frame.top + (frame.Height() - client.cy - border) + text_rect.top;
  const plat::Rect button = s.GetControlRect(plat::kIdCancel);
  const int bw = button.Width();
  const int bh = button.Height();
  int box_w = 0;
  int box_h = 0;
  if (!m_dontShow) {
    box_w =
        w + plat::GetSystemMetrics(plat::kSmCxIcon) + 2 * plat::GetSystemMetrics(plat::kSmCxBorder) + text_screen_left;
    box_h = h + plat::GetSystemMetrics(plat::kSmCyCaption) + text_screen_top + 2 * bh;
  } else {
    box_w = 2 * (w + plat::GetSystemMetrics(plat::kSmCxBorder)) + plat::GetSystemMetrics(plat::kSmCxIcon);
    box_h = 4 * h + 2 * bh + plat::GetSystemMetrics(plat::kSmCyCaption);
    const plat::Rect check = s.GetControlRect(kDontShow);
    const int left = (box_w - check.Width()) / 2;
    const int top = box_h - 5 * check.Height();
    s.MoveControl(kDontShow, {left, top, left + check.Width(), top + check.Height()});
    s.Show(kDontShow, true);
  }
  const int button_left = (box_w - bw) / 2;
  const int button_top = box_h - 3 * bh;
  s.MoveControl(plat::kIdCancel, {button_left, button_top, button_left + bw, button_top + bh});
  s.MoveWindow({frame.left, frame.top, frame.left + box_w, frame.top + box_h});
  s.SetTopMost(true);
  return true;
}

void CMessageBox::OnCancel() {
  if (m_dontShow)
    dov::WriteIniInt(m_section, m_key, Surface().GetCheck(kDontShow) == plat::kBstChecked ? 0 : 1);
  DestroyWindow();
}

// ---- The price-filter warning.

const plat::DialogTemplate &CPriceFilter::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Price Filter Limit";
    t.cx = 177;
    t.cy = 95;
    t.controls = {
        Ctl(kWarning, ControlKind::kStatic, "WARNING!  Price out-of-range!", 5, 5, 167, 10, plat::kCsCenter),
        Ctl(kMessage, ControlKind::kStatic, "", 5, 18, 167, 37, plat::kCsCenter),
        Ctl(kQuestion, ControlKind::kStatic, "Do you still want to send it?", 5, 58, 167, 10, plat::kCsCenter),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 30, 74, 50, 14),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 97, 74, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

bool &CPriceFilter::BlinkShown() {
  static bool shown = true;
  return shown;
}

CPriceFilter::CPriceFilter(plat::WindowServices &services, const PriceFilterHost *doc, std::string message)
    : CDialogModel(services, Template()), m_doc(doc), m_message(std::move(message)) {}

bool CPriceFilter::OnInitDialog() {
  CDialogModel::OnInitDialog();
  SetTimer(kBlinkTimer, 500);
  plat::ControlSurface &s = Surface();
  s.SetTextColor(kWarning, 255);
  s.SetText(kMessage, m_message.empty() ? "Your order price is out of your price filter range." : m_message);
  if (m_doc && m_doc->DisallowAbovePriceFilter()) {
    s.Show(plat::kIdOk, false);
    s.Show(kQuestion, false);
  }
  return true;
}

void CPriceFilter::OnTimer(uintptr_t timer_id) {
  if (timer_id != kBlinkTimer)
    return;
  bool &shown = BlinkShown();
  Surface().Show(kWarning, shown);
  shown = !shown;
}

} // namespace qel
