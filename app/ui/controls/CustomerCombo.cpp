#include "app/ui/controls/CustomerCombo.h"

#include "app/foundation/TextUtil.h"
#include "app/ui/controls/ControlKitView.h"
#include "app/ui/controls/SymbolCombo.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

void CCustomerCombo::FillCustomerList() {
  plat::ControlSurface &s = Surface();
  if (m_view)
    AddComboTexts(s, GetDlgCtrlID(), m_view->CustomerChoices(), true);
  else
    AddComboTexts(s, GetDlgCtrlID(), SplitText(dov::GetIniString("Input", "Customers", ""), "|", true), false);
  if (!m_defaultCustomer.empty())
    s.SelectString(GetDlgCtrlID(), m_defaultCustomer);
}

void CCustomerCombo::SelectDefaultCustomer(int kind) {
  static constexpr const char *kKeys[] = {"DefaultCustomer", "DefaultOptionCustomer", "DefaultFXCustomer"};
  if (kind < 0 || kind > 2)
    return;
  m_defaultCustomer = dov::GetIniString("Input", kKeys[kind], "");
}

} // namespace qel
