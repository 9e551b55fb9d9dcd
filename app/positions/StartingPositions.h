#pragma once
// The accounts' starting positions as the router sends them ("<Position"
// elements), the trader's manual adjustments, and the start-of-day entries
// that wait for their security's first price. Each lands in the customer
// positions and the account-symbol index; the P/L windows of the account
// are marked for refresh.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dov {
class XmlElement;
}

namespace qel {

class AccountSymbolIndex;
class CustomerPositionCollection;
class Securities;
class Security;

// A start-of-day entry waiting for its security's price.
struct PendingPosition {
  std::string account;
  std::string symbol;
  int32_t quantity = 0;
  int32_t tries = 0;
  bool operator==(const PendingPosition &) const = default;
};

class StartingPositions {
public:
  static constexpr int32_t kMaxPendingTries = 20;

  // What the positions ask of the rest of the document; each may stay empty.
  struct Services {
    // A currency the station quotes with the dollar second ("EUR").
    std::function<bool(const std::string &currency)> isKnownFxPair;
    // Makes the account's customer record; false when none can be had.
    std::function<bool(const std::string &account)> ensureCustomer;
    std::function<void(const std::string &account)> refreshProfitLoss;
    // Arms (true) or stops (false) the timer of the waiting entries.
    std::function<void(bool on)> pendingTimer;
  };

  StartingPositions(CustomerPositionCollection &positions, AccountSymbolIndex &index);

  void SetServices(Services services) { m_services = std::move(services); }
  // Not owned; null: no security is made and no price is known.
  void SetSecurities(Securities *securities) { m_securities = securities; }
  // "Positions"/"ShowTradesInCommGroup": the root may then be "PositionSub"
  // and its name is checked.
  void SetShowTradesInCommGroup(bool on) { m_showTradesInCommGroup = on; }

  // 0 on success, -1 when the element does not read or names no account.
  int ParseStartingPosition(std::string_view text);
  bool ParsePosNode(const std::string &account, const dov::XmlElement &node);
  // A manual adjustment: quantity and price as the user typed them. False
  // when nothing was added (no account, no symbol, a text that is not a
  // number).
  bool AdjustCustomerPosition(const std::string &account, const std::string &symbol, const std::string &quantity,
                              const std::string &price);

  // --- start-of-day entries waiting for a price
  void AddPendingPosition(const std::string &account, const std::string &symbol, int32_t quantity);
  // One pass of the waiting entries; true while some still wait.
  bool ApplyPendingPositions();
  const std::vector<PendingPosition> &Pending() const { return m_pending; }
  // Empties the waiting entries and stops their timer (a load of the
  // positions file starts afresh).
  void ClearPending();
  // Starts the timer again when entries wait.
  void ResumePending();

  // The cost per unit the starting position gave a symbol (0: none).
  double GetCostBasis(const std::string &symbol) const;

private:
  static bool IsQuotedInHundredths(const Security &security);
  void Refresh(const std::string &account) {
    if (m_services.refreshProfitLoss)
      m_services.refreshProfitLoss(account);
  }

  CustomerPositionCollection &m_positions;
  AccountSymbolIndex &m_index;
  Securities *m_securities = nullptr;
  Services m_services;
  bool m_showTradesInCommGroup = false;
  std::vector<PendingPosition> m_pending;
  std::map<std::string, double> m_costBasis;
};

// The starting positions as the positions file reads them: the collection
// may have been replaced since the last call, so it is asked each time.
class StartingPositionsSource {
public:
  virtual ~StartingPositionsSource() = default;
  virtual StartingPositions &Starting() = 0;
};

} // namespace qel
