#include "app/ui/windows/OrderBar.h"

#include <algorithm>

namespace qel {

const plat::DialogTemplate &COrderBar::Template() {
  using plat::ControlKind;
  using plat::Ctl;
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Order Entry Bar";
    t.cx = 690;
    t.cy = 16;
    // Each field carries the tool tip the bar shows for it.
    const auto tip = [](plat::ControlTemplate c, const char *text) {
      c.tooltip = text;
      return c;
    };
    t.controls = {
        tip(Ctl(kSideWord, ControlKind::kEdit, "", 2, 2, 44, 12, plat::kCsUpper), "Instruction"),
        tip(Ctl(kQuantity, ControlKind::kEdit, "", 48, 2, 40, 12, plat::kCsUpper), "Quantity"),
        // The spins step their buddies themselves, over the platform's
        // default range.
        plat::UpDownCtl(kQuantitySpin, kQuantity, 80, 2, 8, 12),
        tip(Ctl(kSymbol, ControlKind::kCombo, "", 90, 2, 56, 80, plat::kCsSorted | plat::kCsUpper, 16), "Symbol"),
        tip(Ctl(kPrice, ControlKind::kEdit, "", 148, 2, 48, 12, plat::kCsUpper), "Price"),
        plat::UpDownCtl(kPriceSpin, kPrice, 188, 2, 8, 12),
        tip(Ctl(kAccount, ControlKind::kCombo, "", 198, 2, 56, 80, plat::kCsSorted | plat::kCsUpper, 20), "Account"),
        tip(Ctl(kRoute, ControlKind::kDropList, "", 256, 2, 52, 80, plat::kCsSorted), "Route"),
        Ctl(kNoRouteAway, ControlKind::kCheck, "NoRouteAway", 310, 3, 60, 10),
        Ctl(kStrategy, ControlKind::kDropList, "", 372, 2, 44, 80, plat::kCsSorted | plat::kCsUpper),
        tip(Ctl(kCustomerBranch, ControlKind::kEdit, "", 418, 2, 24, 12), "Customer Branch"),
        tip(Ctl(kRetainOrderData, ControlKind::kCheck, "", 444, 3, 10, 10), "Retain Order Data"),
        tip(Ctl(kClear, ControlKind::kButton, "CLR", 456, 2, 22, 12, plat::kCsDisabled, 0, kClearBitmap),
            "Clear Order Entry"),
        tip(Ctl(kExtraInfo, ControlKind::kEdit, "", 480, 2, 60, 12, 0, 32), "Extra Customer Info"),
        tip(Ctl(kBooth, ControlKind::kCheck, "Booth", 542, 3, 32, 10), "Booth"),
        tip(Ctl(kCover, ControlKind::kCheck, "Cover", 576, 3, 32, 10, plat::kCsHidden), "Buy to Cover"),
        tip(Ctl(kCompetingMarketMaker, ControlKind::kCheck, "CMM", 610, 3, 30, 10), "Competing Market Maker"),
        Ctl(kLocated, ControlKind::kCheck, "Located", 644, 3, 38, 10, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

void CMemoryOrderBar::ClearOrderEntry() {
  for (int id : {kSideWord, kQuantity, kSymbol, kPrice, kExtraInfo})
    m_fields[id].clear();
  for (int id : {kSideWord, kQuantity, kSymbol, kPrice})
    m_disabled.erase(id);
}

std::string CMemoryOrderBar::GetFieldText(int id) const {
  auto found = m_fields.find(id);
  return found == m_fields.end() ? std::string() : found->second;
}

void CMemoryOrderBar::TypeChar(int id, char ch, unsigned) {
  if (!IsFieldEnabled(id))
    return;
  if (ch == '\b') {
    std::string &text = m_fields[id];
    if (!text.empty())
      text.pop_back();
    return;
  }
  m_fields[id] += ch;
}

void CMemoryOrderBar::EnableField(int id, bool enable) {
  if (enable)
    m_disabled.erase(id);
  else
    m_disabled.insert(id);
}

bool CMemoryOrderBar::HasAccount(const std::string &account) const {
  return std::find(m_accounts.begin(), m_accounts.end(), account) != m_accounts.end();
}

void CMemoryOrderBar::AddAccount(const std::string &account) {
  if (!HasAccount(account))
    m_accounts.push_back(account);
}

void CMemoryOrderBar::RemoveAccount(const std::string &account) {
  m_accounts.erase(std::remove(m_accounts.begin(), m_accounts.end(), account), m_accounts.end());
}

} // namespace qel
