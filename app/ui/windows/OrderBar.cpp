#include "app/ui/windows/OrderBar.h"

#include <algorithm>

namespace qel {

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
