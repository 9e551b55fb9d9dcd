// The document's router operations: each forwards to its DocumentRouter.
#include <exception>

#include "app/document/BarDocState.h"
#include "app/document/CreditSessionModule.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/QuoteProcessorsModule.h"
#include "app/document/RouterModule.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/IniSettings.h"

namespace qel {
namespace {

// The document's answers to its router module.
class RouterAnswers : public RouterModuleAnswers {
public:
  explicit RouterAnswers(CBarDoc::State &doc) : m_doc(doc) {}
  void ConnectQuoteServers() override { m_doc.m_quotes->ConnectQuoteServers(); }
  void DisconnectQuotes() override { m_doc.m_quotes->DisconnectQuotes(); }
  bool IsClosing() const override { return m_doc.m_bClosing; }
  void TickSecurities() override { m_doc.m_quotes->Tick(); }
  void OnDocumentTimer(uintptr_t id) override { m_doc.m_modules->OnTimer(id); }
  void TickCreditBatch() override { m_doc.m_credit->TickBatch(); }
  bool DispatchQelIniMessage(const std::string &message) override {
    return m_doc.m_side->DispatchQelIniMessage(message);
  }
  void OnQuoteAuthMessage(std::string_view text) override { m_doc.m_quotes->OnQuoteAuthMessage(text); }
  void SendNotice(const std::string &text, int errorLevel) override { m_doc.SendNotice(text, errorLevel); }

private:
  CBarDoc::State &m_doc;
};

std::string JoinKeys(const std::set<std::string> &keys) {
  std::string out;
  for (const std::string &key : keys)
    out += (out.empty() ? "" : "|") + key;
  return out;
}

} // namespace

void CBarDoc::State::AddRouterModule() {
  m_routerModule = &m_modules->Add(std::make_unique<RouterModule>(std::make_unique<RouterAnswers>(*this), Session(),
                                                                  m_modules->Elements(), Sessions(), PrintedTickets()));
}

DocumentRouter &CBarDoc::State::Router() {
  // The ports and the message store may come after the module.
  m_routerModule->Router().SetPorts(m_ports);
  m_routerModule->Router().SetPrintedTickets(m_pPrintedTickets.get());
  return m_routerModule->Router();
}

void CBarDoc::State::SetRouterAppliers(RouterAppliers *appliers) {
  DocumentRouter &router = Router();
  router.SetAppliers(appliers ? *appliers : m_routerModule->OwnAppliers());
  m_routerModule->SetAppliersChosen(appliers != nullptr);
}

bool CBarDoc::State::AreRouterAppliersChosen() const { return m_routerModule->AreAppliersChosen(); }

RouterSettings CBarDoc::State::MakeRouterSettings() const {
  const DocumentSettings &s = m_settings;
  RouterSettings r;
  r.rtrMachine = s.rtrMachine;
  r.backupRtrMachine = s.backupRtrMachine;
  r.backupRtrMachine2 = s.backupRtrMachine2;
  r.routerPortOffset = m_connection.routerPortOffset;
  r.useBookQueue = s.useBookQueue;
  r.bookQueue = s.bookQueue;
  r.flipTimeOut = s.flipTimeOut;
  r.sendMsgToggle = s.sendMsgToggle;
  r.asyncMsgProcessing = s.asyncMsgProcessing;
  r.insertPrinterTickets = s.insertPrinterTickets;
  r.timeSkew = s.timeSkew;
  r.skipMessage = JoinKeys(m_tables->skipMessages);
  r.skipMessageToday = s.skipMessageToday;
  r.bookSkipMessage = JoinKeys(m_tables->bookSkipMessages);
  r.bookSkipMessageToday = s.bookSkipMessageToday;
  r.helpDeskPhone = s.helpDeskPhone;
  return r;
}

void CBarDoc::State::SetLogonPassword(std::string password) { Router().SetPassword(std::move(password)); }

CFromServer *CBarDoc::State::CreateFromServer() { return &Router().CreateOrderRouterClient(); }

CFromServer *CBarDoc::State::GetFromServer() { return m_routerModule->Router().FromServer(); }

void CBarDoc::State::ConfigureRouterClient() {
  DocumentRouter &router = Router();
  if (!router.HasSettings()) {
    ReadSettingRows(RouterSettingRows(), m_settings);
    router.ApplySettings(MakeRouterSettings());
  }
  if (m_connection.settingsWriteFailed)
    router.SetSettingsWriteFailed();
  router.ConfigureRouterClient();
}

void CBarDoc::State::LogonToBookRtr() { Router().LogonToBookRtr(); }

void CBarDoc::State::OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key) {
  Router().OnData(message, header, key);
}

void CBarDoc::State::OnBookData(std::string_view message, const dov::RouterMessageHeader &header) {
  Router().OnBookData(message, header);
}

void CBarDoc::State::DisconnectAll(bool logOffOrderRouter) { Router().DisconnectAll(logOffOrderRouter); }

void CBarDoc::State::AckRouterMessage() { Router().AckRouterMessage(); }

void CBarDoc::State::OnTimer(uintptr_t id) { Router().OnTimer(id); }

void CBarDoc::State::EndStartupMode() { Router().EndStartupMode(); }

bool CBarDoc::State::IsStartupMode() { return Router().IsStartupMode(); }

std::unique_ptr<RouterTraceRecord> CBarDoc::State::TraceRouterMessage(std::string_view text, char kind,
                                                                      const dov::RouterMessageHeader *header) {
  return Router().TraceStore().TraceRouterMessage(text, kind, header);
}

// --- the facade's operations

void CBarDoc::ConfigureRouterClient() { m_state->ConfigureRouterClient(); }
void CBarDoc::LogonToBookRtr() { m_state->LogonToBookRtr(); }
void CBarDoc::OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key) {
  m_state->OnData(message, header, key);
}
void CBarDoc::OnBookData(std::string_view message, const dov::RouterMessageHeader &header) {
  m_state->OnBookData(message, header);
}
void CBarDoc::DisconnectAll(bool logOffOrderRouter) { m_state->DisconnectAll(logOffOrderRouter); }
void CBarDoc::OnTimer(uintptr_t id) { m_state->OnTimer(id); }
void CBarDoc::EndStartupMode() { m_state->EndStartupMode(); }
std::unique_ptr<RouterTraceRecord> CBarDoc::TraceRouterMessage(std::string_view text, char kind,
                                                               const dov::RouterMessageHeader *header) {
  return m_state->TraceRouterMessage(text, kind, header);
}

} // namespace qel
