#pragma once
// The router module: the document's DocumentRouter, the entry points it
// applies with until the appliers are installed, and the router elements the
// document answers itself (the settings push, the identity reply, the quote
// entitlements).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/RouterLinkViews.h"
#include "app/document/RouterLinks.h"
#include "app/orders/appliers/RouterAppliers.h"

namespace qel {

struct DocumentConnection;
struct DocumentSettings;
struct StartupTables;

// The router settings from the document's settings and start-up tables.
RouterSettings RouterSettingsFrom(const DocumentSettings &settings, const DocumentConnection &connection,
                                  const StartupTables &tables);

// What the router module asks of the rest of the document.
class RouterModuleAnswers {
public:
  virtual ~RouterModuleAnswers() = default;
  virtual void ConnectQuoteServers() = 0;
  virtual void DisconnectQuotes() = 0;
  virtual bool IsClosing() const = 0;
  // On every tick of the 250-ms timer.
  virtual void TickSecurities() = 0;
  virtual void OnDocumentTimer(uintptr_t id) = 0;
  virtual void TickCreditBatch() = 0;
  // True when the message was a settings update.
  virtual bool DispatchQelIniMessage(const std::string &message) = 0;
  virtual void OnQuoteAuthMessage(std::string_view text) = 0;
  // The station's one notice.
  virtual void SendNotice(const std::string &text, int errorLevel) = 0;
  // Start-up mode ends: the areas that follow the day's replay catch up.
  virtual void StartupEnded() {}
  // The order router connected for the first time: the modules' logon.
  virtual void Logon() {}
};

// The document's own entry points until the appliers of orders, reports and
// the element messages are in: settings updates and the identity reply are
// applied; everything else is traced and left.
class DocumentAppliers : public RouterAppliers {
public:
  explicit DocumentAppliers(RouterModuleAnswers &doc) : m_doc(doc) {}

  char ClassifyRouterText(std::string_view copy, char type) override;
  void ApplyLocalLine(char kind, const RouterMessage &message) override;
  void ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) override;
  // The document's own elements apply from the first message on; the
  // others wait for the appliers.
  bool ApplyElement(const RouterElementRow &row, const RouterMessage &message, TraceHandle &handle) override;
  void ApplyBookMessage(const RouterMessage &message) override;
  // The station has one notice; the document's appliers send it.
  void SendNotice(const std::string &text, int errorLevel) override { m_doc.SendNotice(text, errorLevel); }

private:
  RouterModuleAnswers &m_doc;
};

// Made with the document, second after the order desk.
class RouterModule : public DocumentModule, public RouterLinks {
public:
  // elements: the element rows of the document's modules; store: the
  // document's message store (null: nothing is stored). The settings,
  // connection and tables are the document's, read as start-up goes on.
  RouterModule(std::unique_ptr<RouterModuleAnswers> answers, UserSession &session, const RouterElementTable &elements,
               dov::SessionRegistry &registry, CDataFileStore *store, DocumentSettings &settings,
               const DocumentConnection &connection, const StartupTables &tables);

  const char *Name() const override { return "Router"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void TearDown() override { m_router.ReleaseSessions(); }

  DocumentRouter &Router() { return m_router; }
  // Once the construction settings are read: the watchdog's period.
  void Configure();
  // The entry points the intake applies with; null puts back the
  // document's own.
  void SetAppliers(RouterAppliers *appliers);
  // Set when someone other than the document chose the appliers (a test's
  // recorder, the replay tool): initialisation then leaves them alone.
  bool AreAppliersChosen() const { return m_appliersChosen; }
  // Gives the order router client its servers and opens the session; the
  // router's settings rows are read first when none were applied yet.
  void ConfigureRouterClient();

  // RouterLinks: the router's clients as the frame reads them.
  bool IsStartupMode() const override { return m_router.IsStartupMode(); }
  CFromServer *FromServer() override { return m_router.FromServer(); }
  CBookServer *BookServer() override { return m_router.BookServer(); }
  bool HasSeenFirstMessage() override { return m_router.Intake().HasSeenFirstMessage(); }
  const dov::RouterMessageHeader &CurrentHeader() override { return m_router.Intake().CurrentHeader(); }
  void AckRouterMessage() override { m_router.AckRouterMessage(); }
  std::string ReadStoredMessage(int32_t number) override { return m_router.TraceStore().ReadBack(number); }

private:
  DocumentSettings &m_settings;
  const DocumentConnection &m_connection;
  const StartupTables &m_tables;
  std::unique_ptr<RouterModuleAnswers> m_answers;
  DocumentAppliers m_own;
  DocumentRouter m_router;
  // What the windows read of the links and the message store.
  RouterLinkViews m_views{*this, m_connection};
  bool m_appliersChosen = false;
};

} // namespace qel
