#pragma once
// Security snapshots read from the securities collection. The collection's
// securities know their quotes and currency; what they do not know yet (the
// exchanges, tiers and volumes of the full quote records) reads as unknown.
#include "app/positions/SecurityFacts.h"

namespace qel {

class Securities;

class SecuritiesFacts : public SecurityFactsSource {
public:
  explicit SecuritiesFacts(Securities *securities) : m_securities(securities) {}
  void SetSecurities(Securities *securities) { m_securities = securities; }

  std::optional<SecurityFacts> FindOrAdd(const std::string &symbol, const char *requester, int kind) override;
  std::optional<SecurityFacts> Find(const std::string &symbol) override;

private:
  Securities *m_securities;
};

} // namespace qel
