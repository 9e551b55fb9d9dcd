#pragma once
// The credit check of a new spread before any of it leaves: the credit-limit
// server's batch check when its session is connected, the station's own
// position-based check otherwise. The ticket and the re-pricing of a working
// spread run the same check and differ only in their texts.
#include <cstdint>
#include <string>

namespace dov {
class CreditCheckBatch;
}

namespace qel {

class BatchCreditChecker;
class CustomerPositionCollection;
class UserNotices;

// The station's own check over the account's positions.
class SpreadLocalCredit {
public:
  virtual ~SpreadLocalCredit() = default;
  // 0 no check, 1 pass, 2 approaching, 3 exceeded, 4 approaching with a leg
  // whose market price is unknown. name: the account or group that decided.
  virtual int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch, std::string &name,
                               std::string &detail) = 0;
  virtual bool IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                                   const std::string &symbol) = 0;
};

// The local check answered by the customer positions.
class PositionsSpreadCredit : public SpreadLocalCredit {
public:
  explicit PositionsSpreadCredit(CustomerPositionCollection &positions) : m_positions(positions) {}
  int CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch, std::string &name,
                       std::string &detail) override;
  bool IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                           const std::string &symbol) override;

private:
  CustomerPositionCollection &m_positions;
};

enum class SpreadCreditCaller {
  Ticket,      // "SPREAD" texts, the confirmation after the server's verdict
  PriceChange, // the re-pricing's plainer texts
};

struct SpreadCreditRequest {
  SpreadCreditCaller caller = SpreadCreditCaller::Ticket;
  std::string account{};
  std::string branch{};  // of the notice
  std::string station{}; // of the notice
  // Exactly "MKT" off a desk route asks the server for its market-order check.
  std::string priceText{};
  std::string destination{};
  // The ticket's confirmation text, shown under the server's verdict.
  std::string confirmation{};
};

struct SpreadCreditPorts {
  BatchCreditChecker *server = nullptr; // null: no credit-limit processor
  SpreadLocalCredit &local;
  UserNotices &notices;
};

// True when the spread may go. Refusals and warnings are boxes and notices
// through the ports.
bool CheckSpreadCredit(const dov::CreditCheckBatch &batch, const SpreadCreditRequest &request,
                       const SpreadCreditPorts &ports);

} // namespace qel
