#pragma once
// The credit-limit session's batch check as the basket and spread senders
// use it: whether its server is up, the check flags it holds and one check
// of a batch of orders. The credit session's module offers it over
// whichever session is current.
#include <cstdint>
#include <optional>
#include <string>

namespace dov {
class CreditCheckBatch;
struct CreditCheckResult;
} // namespace dov

namespace qel {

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

} // namespace qel
