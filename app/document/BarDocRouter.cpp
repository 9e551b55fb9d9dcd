// The document's router operations: each forwards to its DocumentRouter.
#include <exception>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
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
  explicit DocumentAppliers(CBarDoc &doc) : doc_(doc) {}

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
      doc_.DispatchQelIniMessage(std::string(message.copy));
      return true;
    case RouterElement::kQelId:
      OnQelIdMessage(std::string(message.copy).c_str());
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
  void SendNotice(const std::string &text, int errorLevel) override {
    dov::NoticeMessage notice;
    notice.SetAttribute("Tr", doc_.GetTraderName());
    notice.SetAttribute("Br", doc_.GetBranch());
    notice.SetAttribute("StaID", doc_.GetStationId());
    notice.SetAttribute("NoticeText", text);
    notice.SetErrLvl(errorLevel);
    if (CFromServer *client = doc_.GetFromServer())
      client->SendMsg("NOTICE", 'X', notice.Format().c_str());
  }

private:
  static void Trace(const char *what, char kind, const RouterMessage &message) {
    BugOutLog(4, kSource, __LINE__, "CBarDoc::OnData() %s '%c' %s-%ld not applied in this build", what, kind,
              message.header.queue_name.c_str(), static_cast<long>(message.header.number));
  }
  CBarDoc &doc_;
};

} // namespace

struct CBarDoc::RouterPart {
  explicit RouterPart(CBarDoc &doc) : own(doc), router(doc.Session(), own, registry) {}
  dov::SessionRegistry registry;
  DocumentAppliers own;
  DocumentRouter router;
};

void CBarDoc::RouterPartDeleter::operator()(RouterPart *part) const { delete part; }

DocumentRouter &CBarDoc::Router() {
  if (!m_routerPart)
    m_routerPart.reset(new RouterPart(*this));
  return m_routerPart->router;
}

void CBarDoc::SetRouterPorts(const DocumentPorts &ports) { Router().SetPorts(ports); }

void CBarDoc::SetRouterAppliers(RouterAppliers *appliers) {
  Router();
  Router().SetAppliers(appliers ? *appliers : m_routerPart->own);
}

void CBarDoc::ApplyRouterSettings(const RouterSettings &settings) {
  Router().SetHooks(RouterDocumentHooks{
      .connectQuoteServers = {},
      .disconnectQuotes = {},
      .startupEnded = {},
      .writeRouterSetting = [](const std::string &key,
                               const std::string &value) { dov::WriteIniString("Router", key, value); },
      .isClosing = {},
  });
  Router().ApplySettings(settings);
}

RouterSettings CBarDoc::ReadRouterSettings() {
  RouterSettings s;
  s.rtrMachine = dov::GetIniString("Router", "RTR_MACHINE", "");
  s.backupRtrMachine = dov::GetIniString("Router", "BACKUP_RTR_MACHINE", "");
  s.backupRtrMachine2 = dov::GetIniString("Router", "BACKUP_RTR_MACHINE_2", "");
  const int port = dov::GetIniInt("Router", "OrderRtrPortNumber", 0);
  s.routerPortOffset = port != 0 ? port - 2090 : 0;
  s.useBookQueue = dov::GetIniInt("Rir", "UseBookQueue", 0) != 0;
  s.bookQueue = dov::GetIniString("Rir", "BookQueue", "");
  s.flipTimeOut = dov::GetIniInt("Router", "FlipTimeOut", 0);
  s.sendMsgToggle = dov::GetIniInt("Router", "SendMsgToggle", 1);
  s.asyncMsgProcessing = dov::GetIniInt("Router", "AsyncMsgProcessing", 0) != 0;
  s.insertPrinterTickets = dov::GetIniInt("Rir", "InsertPrinterTickets", 1) != 0;
  s.skipMessage = dov::GetIniString("Router", "SkipMessage", "");
  s.skipMessageToday = dov::GetIniString("Router", RouterIntake::kSkipTodayKey, "");
  s.bookSkipMessage = dov::GetIniString("Router", "BookSkipMessage", "");
  s.bookSkipMessageToday = dov::GetIniString("Router", RouterIntake::kBookSkipTodayKey, "");
  s.helpDeskPhone = dov::GetIniString("Router", "HelpDeskPhone", "");
  return s;
}

void CBarDoc::SetLogonPassword(std::string password) { Router().SetPassword(std::move(password)); }

CFromServer *CBarDoc::CreateFromServer() { return &Router().CreateOrderRouterClient(); }

CFromServer *CBarDoc::GetFromServer() { return m_routerPart ? m_routerPart->router.FromServer() : nullptr; }

void CBarDoc::ConfigureRouterClient() { Router().ConfigureRouterClient(); }

void CBarDoc::LogonToBookRtr() { Router().LogonToBookRtr(); }

void CBarDoc::OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key) {
  Router().OnData(message, header, key);
}

void CBarDoc::OnBookData(std::string_view message, const dov::RouterMessageHeader &header) {
  Router().OnBookData(message, header);
}

void CBarDoc::DisconnectAll(bool logOffOrderRouter) { Router().DisconnectAll(logOffOrderRouter); }

void CBarDoc::OnTimer(uintptr_t id) { Router().OnTimer(id); }

void CBarDoc::EndStartupMode() { Router().EndStartupMode(); }

bool CBarDoc::IsStartupMode() { return Router().IsStartupMode(); }

std::unique_ptr<RouterTraceRecord> CBarDoc::TraceRouterMessage(std::string_view text, char kind,
                                                               const dov::RouterMessageHeader *header) {
  return Router().TraceStore().TraceRouterMessage(text, kind, header);
}

} // namespace qel
