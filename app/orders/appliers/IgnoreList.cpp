/*
 * Stores trimmed patterns with a count of the non-empty ones, then tests a message by comparing
 * its number of matches with that count.
 */
#include "app/orders/appliers/IgnoreList.h"

#include <utility>

#include "app/foundation/TextUtil.h"

namespace qel {

bool IgnoreList::Add(const std::string &branch, const std::string &account, const std::string &symbol) {
  IgnoreEntry entry{.branch = TrimmedCopy(branch), .account = TrimmedCopy(account), .symbol = TrimmedCopy(symbol)};
  entry.count = !entry.branch.empty() + !entry.account.empty() + !entry.symbol.empty();
  // A count of 0 would satisfy the matched >= count test for every message, so a blank entry must
  // not be stored.
  if (entry.count == 0)
    return false;
  m_entries.push_back(std::move(entry));
  return true;
}

bool IgnoreList::IsMessageToIgnore(const std::string &branch, const std::string &account,
                                   const std::string &symbol) const {
  auto matches = [](const std::string &pattern, const std::string &value) {
    return !pattern.empty() && !value.empty() && WildcardMatch(pattern, value);
  };
  for (const IgnoreEntry &entry : m_entries) {
    const int matched = matches(entry.branch, branch) + matches(entry.account, account) + matches(entry.symbol, symbol);
    // A blank pattern adds nothing to either side: with account "ACC2" and symbol "IB?" the count
    // is 2, so ACC2 with MSFT scores 1 and is not ignored.
    if (matched >= entry.count)
      return true;
  }
  return false;
}

} // namespace qel
