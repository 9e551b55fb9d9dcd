#pragma once
// The credit check of a whole basket (send, change or back-out) before any of
// its orders leaves: the credit-limit server's batch check when its session
// is connected, the station's own position-based check otherwise. Within one
// check the form never changes: a server that cannot answer stops the basket.
#include <cstdint>
#include <optional>
#include <string>

#include "app/positions/BatchCreditChecker.h"

namespace dov {
class CreditCheckBatch;
struct CreditCheckResult;
} // namespace dov

namespace qel {

class CustomerPositionCollection;
class SenderIdentity;
class UserNotices;

enum class BasketCreditCaller { Send, Change, BackOut };

enum class BasketCreditOutcome {
  Stop,
  Go,
  // Only after the local check's result 3: the caller leaves out every order
  // that IsEstablishingTrade marks for the deciding name.
  GoWithoutEstablishing,
};

struct BasketCreditVerdict {
  BasketCreditOutcome outcome = BasketCreditOutcome::Stop;
  std::string decidingName; // the local form's account or "GROUP - " name
  bool operator==(const BasketCreditVerdict &) const = default;
};

class BasketCreditCheck {
public:
  // server may be null (the local form then always applies).
  BasketCreditCheck(SenderIdentity &identity, UserNotices &notices, CustomerPositionCollection &positions,
                    BatchCreditChecker *server)
      : m_identity(identity), m_notices(notices), m_positions(positions), m_server(server) {}

  BasketCreditVerdict Check(const dov::CreditCheckBatch &batch, const std::string &account, uint32_t extraFlags,
                            BasketCreditCaller caller);

private:
  BasketCreditVerdict CheckOnServer(const dov::CreditCheckBatch &batch, const std::string &account,
                                    uint32_t extraFlags);
  BasketCreditVerdict CheckLocally(const dov::CreditCheckBatch &batch, const std::string &account,
                                   BasketCreditCaller caller);

  SenderIdentity &m_identity;
  UserNotices &m_notices;
  CustomerPositionCollection &m_positions;
  BatchCreditChecker *m_server;
};

} // namespace qel
