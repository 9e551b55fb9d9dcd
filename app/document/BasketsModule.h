#pragma once
// The basket commands: the send, change and back-out of a basket through
// the basket senders, which share the send path, the order commands and the
// basket credit check (the credit-limit processor's server form while its
// session is up, else the local form).
#include <cstdint>
#include <optional>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/BasketSends.h"

namespace qel {

class SendRole;

class BasketsModule final : public DocumentModule {
public:
  explicit BasketsModule(BasketSendSettings settings) : m_settings(std::move(settings)) {}
  const char *Name() const override { return "Baskets"; }
  void Connect(ModuleContext &context) override;

  BasketSends &Sends() { return *m_sends; }
  // The credit check of a whole basket before any of its orders leaves.
  BasketCreditVerdict CheckCredit(const dov::CreditCheckBatch &batch, const std::string &account, uint32_t extraFlags,
                                  BasketCreditCaller caller);
  // Not owned; null: the local form.
  void SetBatchCreditChecker(BatchCreditChecker *checker) { m_batchCredit = checker; }

private:
  const BasketSendSettings m_settings;
  SendRole *m_send = nullptr;
  BatchCreditChecker *m_batchCredit = nullptr;
  std::optional<BasketSends> m_sends;
};

} // namespace qel
