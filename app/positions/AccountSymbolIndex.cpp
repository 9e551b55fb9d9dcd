#include "app/positions/AccountSymbolIndex.h"

namespace qel {

void AccountSymbolIndex::AddAccountSymbol(const std::string &account, const std::string &symbol) {
  if (account.empty())
    return;
  index_[account].insert(symbol);
}

const std::set<std::string> &AccountSymbolIndex::Symbols(const std::string &account) const {
  static const std::set<std::string> kNone;
  const auto found = index_.find(account);
  return found == index_.end() ? kNone : found->second;
}

} // namespace qel
