#pragma once
// Which symbols each account holds, as the P/L and position windows list
// them: starting positions, manual adjustments and orders add to it; nothing
// is taken out during a run. An account with no symbol yet is registered
// with an empty entry so the windows still offer it.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace qel {

class AccountSymbolIndex {
public:
  // An empty account does nothing; an empty symbol registers the account.
  // The follower hears of every addition.
  void AddAccountSymbol(const std::string &account, const std::string &symbol);
  // Null: none. The option positions follow the accounts' symbols.
  void SetFollower(std::function<void(const std::string &account, const std::string &symbol)> follower) {
    m_follower = std::move(follower);
  }
  bool HasAccount(const std::string &account) const { return m_index.count(account) != 0; }
  // The account's symbols (with "" when it was registered so); empty when
  // the account is not known.
  const std::set<std::string> &Symbols(const std::string &account) const;
  const std::map<std::string, std::set<std::string>> &All() const { return m_index; }

private:
  std::map<std::string, std::set<std::string>> m_index;
  std::function<void(const std::string &, const std::string &)> m_follower;
};

} // namespace qel
