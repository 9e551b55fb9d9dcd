#include "app/ui/windows/TabsAndQuoteLineBar.h"

namespace qel {

void CTabsAndQuoteLineBar::OnInitDialog() {
  surface_.SetFont(kTab, plat::FontSpec{"Arial", 13, true, false});
  surface_.ResetContent(kTab);
  for (const char *text : {"Open", "Done", "Cancel", "Messages"})
    surface_.AddString(kTab, text);
  surface_.SetCurSel(kTab, kTabOpen);
}

void CTabsAndQuoteLineBar::SelectTab(int number) {
  if (number < 1 || number > 4)
    return;
  surface_.SetCurSel(kTab, number - 1);
  OnSelChange();
}

void CTabsAndQuoteLineBar::OnSelChange() {
  if (!views_)
    return;
  switch (surface_.GetCurSel(kTab)) {
  case kTabOpen:
    views_->ShowOrderView(1);
    break;
  case kTabDone:
    views_->ShowOrderView(2);
    break;
  case kTabCancel:
    views_->ShowOrderView(3);
    break;
  case kTabMessages:
    views_->ShowNoticesView();
    break;
  default:
    break;
  }
}

void CTabsAndQuoteLineBar::OnSize(int cx, int cy) {
  plat::Rect tabs = surface_.GetControlRect(kTab);
  plat::Rect quote = surface_.GetControlRect(kQuoteLine);
  int width = cx - (tabs.right - tabs.left);
  quote.right = quote.left + (width > 0 ? width : 0);
  quote.bottom = quote.top + cy;
  surface_.MoveControl(kQuoteLine, quote);
}

void CTabsAndQuoteLineBar::SetQuoteLine(const std::string &symbol, bool stock_mode) {
  quote_symbol_ = symbol;
  quote_stock_mode_ = stock_mode;
  surface_.SetText(kQuoteLine, symbol);
}

} // namespace qel
