#pragma once
// The station's ignore list: the router's "<Ignores" messages name branches,
// accounts and symbols (wild cards allowed) whose order messages the station
// does not keep.
#include <ostream>
#include <string>
#include <vector>

namespace qel {

struct IgnoreEntry {
  std::string branch;
  std::string account;
  std::string symbol;
  // How many of the three patterns are not empty (1 to 3).
  int count = 0;
  bool operator==(const IgnoreEntry &) const = default;
};
inline void PrintTo(const IgnoreEntry &e, std::ostream *os) {
  *os << "(" << e.branch << ", " << e.account << ", " << e.symbol << ", " << e.count << ")";
}

class IgnoreList {
public:
  void Clear() { m_entries.clear(); }
  // Keeps the trimmed patterns; an entry with no pattern at all would match
  // nothing and is not kept (false).
  bool Add(const std::string &branch, const std::string &account, const std::string &symbol);
  // True when an entry's non-empty patterns all match (WildcardMatch) the
  // message's values; an empty value matches no pattern.
  bool IsMessageToIgnore(const std::string &branch, const std::string &account, const std::string &symbol) const;

  const std::vector<IgnoreEntry> &Entries() const { return m_entries; }
  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }

private:
  std::vector<IgnoreEntry> m_entries;
};

} // namespace qel
