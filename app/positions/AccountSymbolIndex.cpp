/*
 * Adds symbols to per-account sets and tells the follower after each insert, even for a symbol
 * already held; unknown accounts read as one shared empty set.
 */
#include "app/positions/AccountSymbolIndex.h"

namespace qel {

void AccountSymbolIndex::AddAccountSymbol(const std::string &account, const std::string &symbol) {
  if (account.empty())
    return;
  m_index[account].insert(symbol);
  if (m_follower)
    m_follower(account, symbol);
}

const std::set<std::string> &AccountSymbolIndex::Symbols(const std::string &account) const {
  static const std::set<std::string> kNone;
  const auto found = m_index.find(account);
  return found == m_index.end() ? kNone : found->second;
}

} // namespace qel
