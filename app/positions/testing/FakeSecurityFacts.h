/*
 * Keeps one set of facts per symbol and hands out copies through the lookups, while Add returns
 * the stored entry itself for the test to edit.
 */
#pragma once
// Tests: security snapshots from a map; FindOrAdd adds a security without a
// quote unless the symbol is refused.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/positions/SecurityFacts.h"

namespace qel {

class FakeSecurityFacts : public SecurityFactsSource {
public:
  SecurityFacts &Add(const std::string &symbol, SecurityFactsKind kind = SecurityFactsKind::kStock) {
    // Adding a known symbol again resets only its symbol and kind. The reference survives later
    // additions, as map nodes do not move.
    SecurityFacts &facts = securities[symbol];
    facts.symbol = symbol;
    facts.kind = kind;
    return facts;
  }
  std::optional<SecurityFacts> FindOrAdd(const std::string &symbol, const char *, int) override {
    ++lookups;
    // A refused symbol fails even when it has an entry.
    if (symbol.empty() || refused.count(symbol))
      return std::nullopt;
    auto found = securities.find(symbol);
    if (found != securities.end())
      return found->second;
    return Add(symbol);
  }
  std::optional<SecurityFacts> Find(const std::string &symbol) override {
    auto found = securities.find(symbol);
    if (found == securities.end())
      return std::nullopt;
    return found->second;
  }

  std::map<std::string, SecurityFacts> securities;
  std::set<std::string> refused;
  int lookups = 0;
};

} // namespace qel
