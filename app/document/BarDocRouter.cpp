// The document's router operations: each forwards to its DocumentRouter.
#include <exception>

#include "app/document/BarDocState.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/IniSettings.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\BarDocRouter";

bool IsOwnElement(const RouterElementRow &row);

// The document's own entry points until the appliers of orders, reports and
// the element messages are in: settings updates and the identity reply are
// applied; everything else is traced and left.
class DocumentAppliers : public RouterAppliers {
public:
  explicit DocumentAppliers(CBarDoc::State &doc) : m_doc(doc) {}

  char ClassifyRouterText(std::string_view copy, char type) override {
    (void)copy;
    return type == 0 ? 'Z' : type;
  }
  void ApplyLocalLine(char kind, const RouterMessage &message) override { Trace("line", kind, message); }
  void ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) override {
    (void)handle;
    Trace("text", kind, message);
  }
  // The document's own elements apply from the first message on; the
  // others wait for the appliers.
  bool ApplyElement(const RouterElementRow &row, const RouterMessage &message, TraceHandle &handle) override {
    (void)handle;
    if (!row.handler)
      return false;
    if (IsOwnElement(row))
      return row.handler(message);
    Trace(row.name, 'X', message);
    return true;
  }
  void ApplyBookMessage(const RouterMessage &message) override { Trace("book", 'X', message); }
  // The station has one notice; the document's appliers send it.
  void SendNotice(const std::string &text, int errorLevel) override { m_doc.SendNotice(text, errorLevel); }

private:
  static void Trace(const char *what, char kind, const RouterMessage &message) {
    BugOutLog(4, kSource, __LINE__, "CBarDoc::OnData() %s '%c' %s-%ld not applied in this build", what, kind,
              message.header.queue_name.c_str(), static_cast<long>(message.header.number));
  }
  CBarDoc::State &m_doc;
};

constexpr std::string_view kQelIniTag = "<QelIni";
constexpr std::string_view kQelIdTag = "<QelID";
constexpr std::string_view kQuoteAuthTag = "<QuoteAuth";

bool IsOwnElement(const RouterElementRow &row) {
  const std::string_view prefix = row.prefix;
  return prefix == kQelIniTag || prefix == kQelIdTag || prefix == kQuoteAuthTag;
}

std::string JoinKeys(const std::set<std::string> &keys) {
  std::string out;
  for (const std::string &key : keys)
    out += (out.empty() ? "" : "|") + key;
  return out;
}

} // namespace

// The router module: made with the document, second after the order desk.
struct CBarDoc::State::RouterPart : DocumentModule {
  explicit RouterPart(CBarDoc::State &doc)
      : owner(doc), own(doc),
        router(doc.Session(), own, doc.m_modules->Elements(), doc.Sessions(), doc.PrintedTickets()) {
    router.SetHooks(RouterDocumentHooks{
        .connectQuoteServers = [&doc] { doc.ConnectQuoteServers(); },
        .disconnectQuotes = [&doc] { doc.DisconnectQuotes(); },
        .startupEnded = {},
        .writeRouterSetting = [](const std::string &key,
                                 const std::string &value) { dov::WriteIniString("Router", key, value); },
        .isClosing = [&doc] { return doc.m_bClosing; },
        .parentOrderRequests = {}, // the appliers' module answers it
        .securitiesTick = [&doc] { doc.TickSecurities(); },
    });
    router.SetDocumentTimers([&doc](uintptr_t id) { doc.OnDocumentTimer(id); }, [&doc] { doc.TickCreditBatch(); });
    const int unacked = dov::GetIniInt("UnackedOrdersTemp", "TimerInterval", 30011);
    router.SetUnackedTimerPeriod(static_cast<uint32_t>(unacked > 0 ? unacked : 30011));
  }
  const char *Name() const override { return "Router"; }
  void Connect(ModuleContext &context) override {
    context.Provide<DocumentRouter>(router);
    // The settings push, the identity reply and the quote entitlements.
    CBarDoc::State &doc = owner;
    context.AddRouterElement({.prefix = kQelIniTag.data(), .name = "QelIni", .handler = [&doc](const RouterMessage &m) {
                                doc.DispatchQelIniMessage(std::string(m.copy));
                                return true;
                              }});
    context.AddRouterElement({.prefix = kQelIdTag.data(), .name = "QelID", .handler = [](const RouterMessage &m) {
                                dov::OnQelIdMessage(std::string(m.copy).c_str());
                                return true;
                              }});
    context.AddRouterElement(
        {.prefix = kQuoteAuthTag.data(), .name = "QuoteAuth", .handler = [&doc](const RouterMessage &m) {
           doc.OnQuoteAuthMessage(m.full);
           return true;
         }});
    // Strategies and baskets are not in this build: the next rows are tried.
    context.AddRouterElement({.prefix = "<Strategy_", .name = "Strategy_"});
    context.AddRouterElement({.prefix = "<BASKET ", .name = "BASKET"});
  }
  void TearDown() override { router.ReleaseSessions(); }

  CBarDoc::State &owner;
  DocumentAppliers own;
  DocumentRouter router;
  // Set when someone other than the document chose the appliers (a test's
  // recorder, the replay tool): initialisation then leaves them alone.
  bool appliersChosen = false;
};

void CBarDoc::State::AddRouterModule() { m_routerPart = &m_modules->Add(std::make_unique<RouterPart>(*this)); }

DocumentRouter &CBarDoc::State::Router() {
  // The ports and the message store may come after the module.
  m_routerPart->router.SetPorts(m_ports);
  m_routerPart->router.SetPrintedTickets(m_pPrintedTickets.get());
  return m_routerPart->router;
}

void CBarDoc::State::SetRouterAppliers(RouterAppliers *appliers) {
  DocumentRouter &router = Router();
  router.SetAppliers(appliers ? *appliers : m_routerPart->own);
  m_routerPart->appliersChosen = appliers != nullptr;
}

bool CBarDoc::State::AreRouterAppliersChosen() const { return m_routerPart->appliersChosen; }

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

CFromServer *CBarDoc::State::GetFromServer() { return m_routerPart->router.FromServer(); }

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

bool CBarDoc::State::HasFirstRouterMessage() const { return m_routerPart->router.Intake().HasSeenFirstMessage(); }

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
