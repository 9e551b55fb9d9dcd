#pragma once
// The basket check's view of the document's credit session: whichever
// session is current when it is asked (the document makes a new processor
// each time it connects the credit-limit server).
#include <functional>
#include <optional>
#include <string>

#include "app/positions/BatchCreditChecker.h"
#include "app/positions/CreditLimitProcessor.h"
#include "libdov/credit/CreditCheckRecords.h"

namespace qel {

class CreditSessionBatchChecker : public BatchCreditChecker {
public:
  explicit CreditSessionBatchChecker(std::function<CreditLimitSession *()> session) : m_session(std::move(session)) {}

  bool IsServerConnected() const override {
    const CreditLimitSession *session = m_session();
    return session && session->IsServerConnected();
  }
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &account) const override {
    const auto *processor = dynamic_cast<const CCreditLimitProcessor *>(m_session());
    uint32_t flags = 0;
    if (processor && processor->FindAccountCheckFlags(account, flags))
      return flags;
    return std::nullopt;
  }
  uint32_t GetDefaultCheckFlags() const override {
    const CreditLimitSession *session = m_session();
    return session ? session->GetGlobalCheckFlags() : 0;
  }
  int CheckOrders(const dov::CreditCheckBatch &batch, dov::CreditCheckResult &, std::string &text,
                  uint32_t flags) override {
    CreditLimitSession *session = m_session();
    if (!session) {
      text = "Not Connected to Credit Limit System";
      return dov::creditcode::kNotConnected;
    }
    return session->CheckOrders(batch, flags, text);
  }

private:
  std::function<CreditLimitSession *()> m_session;
};

} // namespace qel
