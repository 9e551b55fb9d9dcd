#include "app/document/BasketsModule.h"

#include "app/document/CommandsModule.h"
#include "app/document/DocumentRoles.h"
#include "libdov/log/QelAssert.h"

namespace qel {

void BasketsModule::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  auto *commands = context.Find<CommandsModule>();
  QEL_ASSERT(m_send && commands, return );
  m_sends.emplace(
      m_send->Host(), m_send->Transmission(), commands->Commands(), commands->Host(),
      [this](const dov::CreditCheckBatch &batch, const std::string &account, uint32_t flags,
             BasketCreditCaller caller) { return CheckCredit(batch, account, flags, caller); },
      m_settings);
  context.Provide<BasketsModule>(*this);
}

BasketCreditVerdict BasketsModule::CheckCredit(const dov::CreditCheckBatch &batch, const std::string &account,
                                               uint32_t extraFlags, BasketCreditCaller caller) {
  BasketCreditCheck check(m_send->Host(), m_send->Positions(), m_batchCredit);
  return check.Check(batch, account, extraFlags, caller);
}

} // namespace qel
