// The document's credit-limit processor: made afresh each time the document
// connects the credit-limit server (dropping the old one first), with the
// trader's logon and the credit-limit machines of the settings.
#include "app/document/BarDocState.h"
#include "app/document/BasketsModule.h"
#include "app/document/CreditSessionModule.h"
#include "app/document/DocumentRouter.h"
#include "app/positions/CreditLimitProcessor.h"

namespace qel {

std::unique_ptr<CreditLimitSession> CBarDoc::State::MakeCreditLimitProcessor() {
  CreditProcessorSetup setup;
  setup.primaryHost = m_settings.primaryCreditLimitMachine;
  setup.backupHost = m_settings.backupCreditLimitMachine;
  setup.tertiaryHost = m_settings.tertiaryCreditLimitMachine;
  setup.traderId = GetTraderId();
  setup.branch = GetBranch();
  setup.password = [this] { return Router().GetPassword(); };
  setup.makeClient = MakeStationCreditClient;
  return std::make_unique<CCreditLimitProcessor>(std::move(setup));
}

void CBarDoc::State::UseCreditLimitProcessor() {
  SetCreditSessionFactory([this] { return MakeCreditLimitProcessor(); });
  m_baskets->SetBatchCreditChecker(&m_credit->BatchChecker());
}

} // namespace qel
