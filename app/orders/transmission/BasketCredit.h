#pragma once
// The credit check of a whole basket (send, change or back-out) before any of
// its orders leaves: the credit-limit server's batch check when its session
// is connected, the station's own position-based check otherwise. Within one
// check the form never changes: a server that cannot answer stops the basket.
#include <cstdint>
#include <optional>
#include <string>

namespace dov {
class CreditCheckBatch;
struct CreditCheckResult;
} // namespace dov

namespace qel {

class CustomerPositionCollection;
class TransmissionHost;

// The credit-limit processor's batch check as the basket senders use it.
class BatchCreditChecker {
public:
  virtual ~BatchCreditChecker() = default;
  virtual bool IsServerConnected() const = 0;
  // The account's own check flags; none when the processor does not know it.
  virtual std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const = 0;
  virtual uint32_t GetDefaultCheckFlags() const = 0;
  // A result code: 1 passed, -1 and -2 warnings, others refusals; text: why.
  virtual int CheckOrders(const dov::CreditCheckBatch &batch, dov::CreditCheckResult &result, std::string &text,
                          uint32_t flags) = 0;
};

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
  BasketCreditCheck(TransmissionHost &host, CustomerPositionCollection &positions, BatchCreditChecker *server)
      : m_host(host), m_positions(positions), m_server(server) {}

  BasketCreditVerdict Check(const dov::CreditCheckBatch &batch, const std::string &account, uint32_t extraFlags,
                            BasketCreditCaller caller);

private:
  BasketCreditVerdict CheckOnServer(const dov::CreditCheckBatch &batch, const std::string &account,
                                    uint32_t extraFlags);
  BasketCreditVerdict CheckLocally(const dov::CreditCheckBatch &batch, const std::string &account,
                                   BasketCreditCaller caller);

  TransmissionHost &m_host;
  CustomerPositionCollection &m_positions;
  BatchCreditChecker *m_server;
};

} // namespace qel
