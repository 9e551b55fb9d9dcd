#pragma once
// Security snapshots read from the securities collection: each snapshot is
// filled whole from the security at the moment it is asked for. What no
// quote record of this station carries (the ISIN and the average daily
// volume) reads as unknown.
#include <functional>

#include "app/positions/SecurityFacts.h"

namespace qel {

class Securities;
class Security;

class SecuritiesFacts : public SecurityFactsSource {
public:
  // A root's deliverable value per unit (0 unknown), from the option feed.
  using RootStockValue = std::function<double(const std::string &root)>;

  explicit SecuritiesFacts(Securities *securities, RootStockValue rootStockValue = {})
      : m_securities(securities), m_rootStockValue(std::move(rootStockValue)) {}
  void SetSecurities(Securities *securities) { m_securities = securities; }

  std::optional<SecurityFacts> FindOrAdd(const std::string &symbol, const char *requester, int kind) override;
  std::optional<SecurityFacts> Find(const std::string &symbol) override;
  // The snapshot of a security the caller already holds, filled as Find
  // fills it (the windows find theirs in their own maps).
  SecurityFacts SnapshotOf(const Security &security) const;

private:
  SecurityFacts Snapshot(const std::string &symbol, const Security &security) const;

  Securities *m_securities;
  RootStockValue m_rootStockValue;
};

} // namespace qel
