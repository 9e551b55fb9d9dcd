/*
 * Fills the bar's controls, turns tab choices into calls on FrameViews and hands the quote line
 * its security. SelectTab and a changed selection both end in OnSelChange, which reads the chosen
 * tab back from the surface. OnInitDialog has to run first, because it inserts the tabs and
 * attaches the quote line.
 */
#include "app/ui/windows/TabsAndQuoteLineBar.h"

namespace qel {

const plat::DialogTemplate &CTabsAndQuoteLineBar::Template() {
  using plat::ControlKind;
  using plat::Ctl;
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.cx = 640;
    t.cy = 14;
    // The host draws a drop-down list of the frame as its tab bar.
    t.controls = {
        Ctl(kTab, ControlKind::kDropList, "", 0, 0, 200, 14),
        Ctl(kQuoteLine, ControlKind::kStatic, "", 200, 0, 440, 14),
    };
    return t;
  }();
  return tmpl;
}

CTabsAndQuoteLineBar::~CTabsAndQuoteLineBar() = default;

void CTabsAndQuoteLineBar::OnInitDialog() {
  m_surface.SetFont(kTab, plat::FontSpec{"Arial", 13, true, false});
  m_surface.ResetContent(kTab);
  for (const char *text : {"Open", "Done", "Cancel", "Messages"})
    m_surface.AddString(kTab, text);
  m_surface.SetCurSel(kTab, kTabOpen);
  m_quoteLine.Attach(m_surface, kQuoteLine, m_services);
}

void CTabsAndQuoteLineBar::SelectTab(int number) {
  if (number < 1 || number > 4)
    return;
  // Tab numbers start at 1 and rows at 0, so number 4 selects row 3, "Messages". The row must be
  // set before OnSelChange, which reads it.
  m_surface.SetCurSel(kTab, number - 1);
  OnSelChange();
}

void CTabsAndQuoteLineBar::OnSelChange() {
  if (!m_views)
    return;
  switch (m_surface.GetCurSel(kTab)) {
  case kTabOpen:
    m_views->ShowOrderView(1);
    break;
  case kTabDone:
    m_views->ShowOrderView(2);
    break;
  case kTabCancel:
    m_views->ShowOrderView(3);
    break;
  case kTabMessages:
    m_views->ShowNoticesView();
    break;
  default:
    break;
  }
}

void CTabsAndQuoteLineBar::OnSize(int cx, int cy) {
  plat::Rect tabs = m_surface.GetControlRect(kTab);
  plat::Rect quote = m_surface.GetControlRect(kQuoteLine);
  // A bar 500 wide with tabs 200 wide leaves 300 for the quote line; a bar narrower than the tabs
  // gives 0, not a negative width.
  int width = cx - (tabs.right - tabs.left);
  quote.right = quote.left + (width > 0 ? width : 0);
  quote.bottom = quote.top + cy;
  m_surface.MoveControl(kQuoteLine, quote);
}

void CTabsAndQuoteLineBar::SetQuoteLine(const std::string &symbol, bool stock_mode) {
  m_quoteSymbol = symbol;
  m_quoteStockMode = stock_mode;
  m_quoteLine.SetSymbol(symbol, stock_mode);
}

} // namespace qel
