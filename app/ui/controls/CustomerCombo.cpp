/*
 * Fills the combo with accounts and selects the default one, which must be read before the fill to
 * be selected by it.
 */
#include "app/ui/controls/CustomerCombo.h"

#include "app/foundation/TextUtil.h"
#include "app/ui/controls/ControlKitView.h"
#include "app/ui/controls/ControlSettings.h"
#include "app/ui/controls/SymbolCombo.h"

namespace qel {

void CCustomerCombo::FillCustomerList() {
  plat::ControlSurface &s = Surface();
  if (m_view)
    AddComboTexts(s, GetDlgCtrlID(), m_view->CustomerChoices(), true);
  else
    AddComboTexts(s, GetDlgCtrlID(), SplitText(ReadSetting(kRecentCustomersRow), "|", true), false);
  if (!m_defaultCustomer.empty())
    s.SelectString(GetDlgCtrlID(), m_defaultCustomer);
}

void CCustomerCombo::SelectDefaultCustomer(int kind) {
  // The table has three rows, so only 0 to 2 may index it.
  if (kind < 0 || kind > 2)
    return;
  m_defaultCustomer = ReadSetting(kDefaultCustomerRows[kind]);
}

} // namespace qel
