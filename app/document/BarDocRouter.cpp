// The document's router operations: each forwards to its DocumentRouter.
// The router module's answers that are still the document's (quotes, the
// settings push, the timers of the customers and the credit batch) go
// through its state.
#include <exception>

#include "app/document/BarDocState.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/RouterModule.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/orders/appliers/AppliersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/CreditSessionModule.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/IniSettings.h"

namespace qel {
namespace {

// The document's answers to its router module.
class RouterAnswers : public RouterModuleAnswers {
public:
  // Only a reference to the state is kept, so the state must outlive this object. Members such as
  // m_quotes and m_credit are read when an answer is asked for, not here, so they may be filled in
  // after the router module is built, but must be set before the first call that uses them.
  explicit RouterAnswers(CBarDoc::State &doc) : m_doc(doc) {}
  void ConnectQuoteServers() override { m_doc.m_quotes->ConnectQuoteServers(); }
  void DisconnectQuotes() override { m_doc.m_quotes->DisconnectQuotes(); }
  bool IsClosing() const override { return m_doc.m_bClosing; }
  void TickSecurities() override { m_doc.m_quotes->Tick(); }
  void OnDocumentTimer(uintptr_t id) override { m_doc.m_modules->OnTimer(id); }
  void TickCreditBatch() override { m_doc.m_credit->TickBatch(); }
  // The result comes from m_side and goes back unchanged to the router module.
  bool DispatchQelIniMessage(const std::string &message) override {
    return m_doc.m_side->DispatchQelIniMessage(message);
  }
  void OnQuoteAuthMessage(std::string_view text) override { m_doc.m_quotes->OnQuoteAuthMessage(text); }
  void SendNotice(const std::string &text, int errorLevel) override {
    m_doc.m_appliersModule->Station().SendNotice(text, errorLevel);
  }
  // The pairs recount their legs here, among the areas that take the step.
  void StartupEnded() override { m_doc.m_modules->RunStep(StartupStep::kEndStartupMode); }
  void Logon() override { m_doc.m_modules->Logon(); }

private:
  CBarDoc::State &m_doc;
};

} // namespace

// m_modules and *m_tables are dereferenced while the module is being built, so both must exist
// before this runs. Add takes the module by unique_ptr and m_routerModule keeps only the address
// of what it returns, so this pointer must not be used once the module list has let the module go.
void CBarDoc::State::AddRouterModule() {
  m_routerModule = &m_modules->Add(std::make_unique<RouterModule>(std::make_unique<RouterAnswers>(*this), Session(),
                                                                  m_modules->Elements(), Sessions(), PrintedTickets(),
                                                                  m_settings, m_connection, *m_tables));
}

// Needs AddRouterModule to have run, since m_routerModule is dereferenced directly. The facade's
// operations below depend on the same order.
DocumentRouter &CBarDoc::State::Router() { return m_routerModule->Router(); }

// --- the facade's operations

void CBarDoc::ConfigureRouterClient() { m_state->m_routerModule->ConfigureRouterClient(); }
void CBarDoc::LogonToBookRtr() { Router().LogonToBookRtr(); }
void CBarDoc::OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key) {
  Router().OnData(message, header, key);
}
void CBarDoc::OnBookData(std::string_view message, const dov::RouterMessageHeader &header) {
  Router().OnBookData(message, header);
}
void CBarDoc::DisconnectAll(bool logOffOrderRouter) { Router().DisconnectAll(logOffOrderRouter); }
// The id goes to the router, not to the modules. m_modules->OnTimer is reached by way of
// RouterAnswers::OnDocumentTimer.
void CBarDoc::OnTimer(uintptr_t id) { Router().OnTimer(id); }
void CBarDoc::EndStartupMode() { Router().EndStartupMode(); }
// The record comes back by unique_ptr, so the caller owns it.
std::unique_ptr<RouterTraceRecord> CBarDoc::TraceRouterMessage(std::string_view text, char kind,
                                                               const dov::RouterMessageHeader *header) {
  return Router().TraceStore().TraceRouterMessage(text, kind, header);
}

} // namespace qel
