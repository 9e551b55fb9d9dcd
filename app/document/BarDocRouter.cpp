// The document's router operations: each forwards to its DocumentRouter.
#include <exception>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/OrderAppliers.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/IniSettings.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\BarDocRouter";

// The document's own entry points until the appliers of orders, reports and
// the element messages are in: settings updates and the identity reply are
// applied; everything else is traced and left.
class DocumentAppliers : public RouterAppliers {
public:
  explicit DocumentAppliers(CBarDoc &doc) : m_doc(doc) {}

  char ClassifyRouterText(std::string_view copy, char type) override {
    (void)copy;
    return type == 0 ? 'Z' : type;
  }
  void ApplyLocalLine(char kind, const RouterMessage &message) override { Trace("line", kind, message); }
  void ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) override {
    (void)handle;
    Trace("text", kind, message);
  }
  bool ApplyElement(RouterElement element, const RouterMessage &message, TraceHandle &handle) override {
    (void)handle;
    switch (element) {
    case RouterElement::kQelIni:
      m_doc.DispatchQelIniMessage(std::string(message.copy));
      return true;
    case RouterElement::kQelId:
      dov::OnQelIdMessage(std::string(message.copy).c_str());
      return true;
    case RouterElement::kQuoteAuth:
      m_doc.OnQuoteAuthMessage(message.full);
      return true;
    case RouterElement::kStrategy:
    case RouterElement::kBasket:
      return false;
    default:
      Trace(RouterElementName(element), 'X', message);
      return true;
    }
  }
  void ApplyBookMessage(const RouterMessage &message) override { Trace("book", 'X', message); }
  // The station has one notice; the document's appliers send it.
  void SendNotice(const std::string &text, int errorLevel) override { m_doc.SendNotice(text, errorLevel); }

private:
  static void Trace(const char *what, char kind, const RouterMessage &message) {
    BugOutLog(4, kSource, __LINE__, "CBarDoc::OnData() %s '%c' %s-%ld not applied in this build", what, kind,
              message.header.queue_name.c_str(), static_cast<long>(message.header.number));
  }
  CBarDoc &m_doc;
};

std::string JoinKeys(const std::set<std::string> &keys) {
  std::string out;
  for (const std::string &key : keys)
    out += (out.empty() ? "" : "|") + key;
  return out;
}

} // namespace

struct CBarDoc::RouterPart {
  explicit RouterPart(CBarDoc &doc) : own(doc), router(doc.Session(), own, doc.Sessions(), doc.PrintedTickets()) {}
  DocumentAppliers own;
  DocumentRouter router;
  // Set when someone other than the document chose the appliers (a test's
  // recorder, the replay tool): initialisation then leaves them alone.
  bool appliersChosen = false;
};

void CBarDoc::RouterPartDeleter::operator()(RouterPart *part) const { delete part; }

DocumentRouter &CBarDoc::Router() {
  if (!m_routerPart) {
    m_routerPart.reset(new RouterPart(*this));
    m_routerPart->router.SetHooks(RouterDocumentHooks{
        .connectQuoteServers = [this] { ConnectQuoteServers(); },
        .disconnectQuotes = [this] { DisconnectQuotes(); },
        .startupEnded = {},
        .writeRouterSetting = [](const std::string &key,
                                 const std::string &value) { dov::WriteIniString("Router", key, value); },
        .isClosing = [this] { return m_bClosing; },
        .parentOrderRequests =
            [this] {
              if (m_appliersPart)
                Appliers().OnMasterOrderRequestTimer();
            },
        .securitiesTick = [this] { TickSecurities(); },
    });
    m_routerPart->router.SetDocumentTimers([this](uintptr_t id) { OnDocumentTimer(id); },
                                           [this] { TickCreditBatch(); });
    const int unacked = dov::GetIniInt("UnackedOrdersTemp", "TimerInterval", 30011);
    m_routerPart->router.SetUnackedTimerPeriod(static_cast<uint32_t>(unacked > 0 ? unacked : 30011));
  }
  // The ports may come after the first use.
  m_routerPart->router.SetPorts(m_ports);
  return m_routerPart->router;
}

void CBarDoc::SetRouterAppliers(RouterAppliers *appliers) {
  DocumentRouter &router = Router();
  router.SetAppliers(appliers ? *appliers : m_routerPart->own);
  m_routerPart->appliersChosen = appliers != nullptr;
}

bool CBarDoc::AreRouterAppliersChosen() const { return m_routerPart && m_routerPart->appliersChosen; }

RouterSettings CBarDoc::MakeRouterSettings() const {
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

void CBarDoc::SetLogonPassword(std::string password) { Router().SetPassword(std::move(password)); }

CFromServer *CBarDoc::CreateFromServer() { return &Router().CreateOrderRouterClient(); }

CFromServer *CBarDoc::GetFromServer() { return m_routerPart ? m_routerPart->router.FromServer() : nullptr; }

void CBarDoc::ConfigureRouterClient() {
  DocumentRouter &router = Router();
  if (!router.HasSettings()) {
    ReadSettingRows(RouterSettingRows(), m_settings);
    router.ApplySettings(MakeRouterSettings());
  }
  if (m_connection.settingsWriteFailed)
    router.SetSettingsWriteFailed();
  router.ConfigureRouterClient();
}

void CBarDoc::LogonToBookRtr() { Router().LogonToBookRtr(); }

void CBarDoc::OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key) {
  Router().OnData(message, header, key);
}

void CBarDoc::OnBookData(std::string_view message, const dov::RouterMessageHeader &header) {
  Router().OnBookData(message, header);
}

void CBarDoc::DisconnectAll(bool logOffOrderRouter) { Router().DisconnectAll(logOffOrderRouter); }

void CBarDoc::AckRouterMessage() { Router().AckRouterMessage(); }

void CBarDoc::OnTimer(uintptr_t id) { Router().OnTimer(id); }

void CBarDoc::EndStartupMode() { Router().EndStartupMode(); }

bool CBarDoc::IsStartupMode() { return Router().IsStartupMode(); }

bool CBarDoc::HasFirstRouterMessage() const {
  return m_routerPart && m_routerPart->router.Intake().HasSeenFirstMessage();
}

std::unique_ptr<RouterTraceRecord> CBarDoc::TraceRouterMessage(std::string_view text, char kind,
                                                               const dov::RouterMessageHeader *header) {
  return Router().TraceStore().TraceRouterMessage(text, kind, header);
}

} // namespace qel
