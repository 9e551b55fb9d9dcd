#include "app/ui/windows/OrderBar.h"

#include <algorithm>

namespace qel {

void CMemoryOrderBar::ClearOrderEntry() {
  for (int id : {kSideWord, kQuantity, kSymbol, kPrice, kExtraInfo})
    fields_[id].clear();
  for (int id : {kSideWord, kQuantity, kSymbol, kPrice})
    disabled_.erase(id);
}

std::string CMemoryOrderBar::GetFieldText(int id) const {
  auto found = fields_.find(id);
  return found == fields_.end() ? std::string() : found->second;
}

void CMemoryOrderBar::TypeChar(int id, char ch, unsigned) {
  if (!IsFieldEnabled(id))
    return;
  if (ch == '\b') {
    std::string &text = fields_[id];
    if (!text.empty())
      text.pop_back();
    return;
  }
  fields_[id] += ch;
}

void CMemoryOrderBar::EnableField(int id, bool enable) {
  if (enable)
    disabled_.erase(id);
  else
    disabled_.insert(id);
}

bool CMemoryOrderBar::HasAccount(const std::string &account) const {
  return std::find(accounts_.begin(), accounts_.end(), account) != accounts_.end();
}

void CMemoryOrderBar::AddAccount(const std::string &account) {
  if (!HasAccount(account))
    accounts_.push_back(account);
}

void CMemoryOrderBar::RemoveAccount(const std::string &account) {
  accounts_.erase(std::remove(accounts_.begin(), accounts_.end(), account), accounts_.end());
}

} // namespace qel
