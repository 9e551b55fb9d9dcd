/*
 * Joins the document to its DocumentRouter: it hands over settings, hooks and timers, publishes
 * the router's interfaces and registers three element rows that the document answers itself.
 * Incoming messages go to a RouterAppliers, either one set from outside or the built-in
 * DocumentAppliers, which runs just those three rows' handlers and logs the rest. The constructor
 * wires the hooks, Connect publishes the interfaces, and ConfigureRouterClient applies the
 * settings before it starts the client.
 */
#include "app/document/RouterModule.h"

#include <set>

#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentTimerIds.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

// The areas' modules take the router's beats by the foundation's ids.
static_assert(DocumentTimerIds::kRouterTimer == DocumentRouter::kRouterTimer);
static_assert(DocumentTimerIds::kTimedCancelTimer == DocumentRouter::kTimedCancelTimer);

namespace {

const char *const kRouterModuleSource = "app\\document\\BarDocRouter";

// These tags serve both the registration in Connect and the test in IsOwnElement, so the two stay
// in step. They must remain views of whole literals: Connect passes data() without a length and
// relies on the terminating zero.
constexpr std::string_view kQelIniTag = "<QelIni";
constexpr std::string_view kQelIdTag = "<QelID";
constexpr std::string_view kQuoteAuthTag = "<QuoteAuth";

// Compares the row's whole prefix, not the message text; a prefix with one extra blank would no
// longer count as the document's own.
bool IsOwnElement(const RouterElementRow &row) {
  const std::string_view prefix = row.prefix;
  return prefix == kQelIniTag || prefix == kQelIdTag || prefix == kQuoteAuthTag;
}

void Trace(const char *what, char kind, const RouterMessage &message) {
  BugOutLog(4, kRouterModuleSource, __LINE__, "CBarDoc::OnData() %s '%c' %s-%ld not applied in this build", what, kind,
            message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

// The set is already sorted and free of duplicates, so keys B and A give "A|B"; an empty set gives
// an empty string.
std::string JoinKeys(const std::set<std::string> &keys) {
  std::string out;
  for (const std::string &key : keys)
    out += (out.empty() ? "" : "|") + key;
  return out;
}

} // namespace

// Copies values as they stand at the call, so the rows must have been read into the settings
// beforehand. The port offset comes from the connection and the two skip lists from the start-up
// tables, not from the settings.
RouterSettings RouterSettingsFrom(const DocumentSettings &s, const DocumentConnection &connection,
                                  const StartupTables &tables) {
  RouterSettings r;
  r.rtrMachine = s.rtrMachine;
  r.backupRtrMachine = s.backupRtrMachine;
  r.backupRtrMachine2 = s.backupRtrMachine2;
  r.routerPortOffset = connection.routerPortOffset;
  r.useBookQueue = s.useBookQueue;
  r.bookQueue = s.bookQueue;
  r.flipTimeOut = s.flipTimeOut;
  r.sendMsgToggle = s.sendMsgToggle;
  r.asyncMsgProcessing = s.asyncMsgProcessing;
  r.insertPrinterTickets = s.insertPrinterTickets;
  r.timeSkew = s.timeSkew;
  r.skipMessage = JoinKeys(tables.skipMessages);
  r.skipMessageToday = s.skipMessageToday;
  r.bookSkipMessage = JoinKeys(tables.bookSkipMessages);
  r.bookSkipMessageToday = s.bookSkipMessageToday;
  r.helpDeskPhone = s.helpDeskPhone;
  return r;
}

char DocumentAppliers::ClassifyRouterText(std::string_view copy, char type) {
  (void)copy;
  // Only a zero type is replaced; 'A' stays 'A', while 0 becomes 'Z'.
  return type == 0 ? 'Z' : type;
}

void DocumentAppliers::ApplyLocalLine(char kind, const RouterMessage &message) { Trace("line", kind, message); }

void DocumentAppliers::ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) {
  (void)handle;
  Trace("text", kind, message);
}

bool DocumentAppliers::ApplyElement(const RouterElementRow &row, const RouterMessage &message, TraceHandle &handle) {
  (void)handle;
  if (!row.handler)
    return false;
  if (IsOwnElement(row))
    return row.handler(message);
  // Another module's element is logged and still reported as handled, so true here doesn't prove
  // that its handler ran. False is kept for a row without a handler.
  Trace(row.name, 'X', message);
  return true;
}

void DocumentAppliers::ApplyBookMessage(const RouterMessage &message) { Trace("book", 'X', message); }

// Members are built in the order the class declares them: m_answers first, then m_own, which
// dereferences it, then m_router, which takes m_own. Reordering the declarations would break this
// chain.
RouterModule::RouterModule(std::unique_ptr<RouterModuleAnswers> answers, UserSession &session,
                           const RouterElementTable &elements, dov::SessionRegistry &registry, CDataFileStore *store,
                           DocumentSettings &settings, const DocumentConnection &connection,
                           const StartupTables &tables)
    : m_settings(settings), m_connection(connection), m_tables(tables), m_answers(std::move(answers)),
      m_own(*m_answers), m_router(session, m_own, elements, registry, store) {
  // The parameter was moved from, so the body goes through the member. The hooks capture the
  // answers object itself, and m_router, declared later, is destroyed before it.
  RouterModuleAnswers &doc = *m_answers;
  m_router.SetHooks(RouterDocumentHooks{
      .connectQuoteServers = [&doc] { doc.ConnectQuoteServers(); },
      .disconnectQuotes = [&doc] { doc.DisconnectQuotes(); },
      .startupEnded = [&doc] { doc.StartupEnded(); },
      .writeRouterSetting = [](const std::string &key,
                               const std::string &value) { dov::WriteIniString("Router", key, value); },
      .isClosing = [&doc] { return doc.IsClosing(); },
      .parentOrderRequests = {}, // the appliers' module answers it
      .securitiesTick = [&doc] { doc.TickSecurities(); },
      .logon = [&doc] { doc.Logon(); },
  });
  m_router.SetDocumentTimers([&doc](uintptr_t id) { doc.OnDocumentTimer(id); }, [&doc] { doc.TickCreditBatch(); });
}

void RouterModule::Configure() {
  m_router.SetUnackedTimerPeriod(static_cast<uint32_t>(m_settings.unackedTimerInterval));
}

void RouterModule::SetAppliers(RouterAppliers *appliers) {
  m_router.SetAppliers(appliers ? *appliers : m_own);
  // Null both restores m_own and clears the flag, so initialisation may choose the appliers again.
  m_appliersChosen = appliers != nullptr;
}

void RouterModule::ConfigureRouterClient() {
  // Settings applied earlier are kept, and the rows aren't read over them. Otherwise the rows must
  // reach m_settings first, because RouterSettingsFrom copies from there.
  if (!m_router.HasSettings()) {
    ReadSettingRows(RouterSettingRows(), m_settings);
    m_router.ApplySettings(RouterSettingsFrom(m_settings, m_connection, m_tables));
  }
  // Stands outside the block above so that a failed write is passed on even when the settings were
  // already applied, and before the client is configured.
  if (m_connection.settingsWriteFailed)
    m_router.SetSettingsWriteFailed();
  m_router.ConfigureRouterClient();
}

ModuleDeclaration RouterModule::Declare() const {
  // This list and the Provide calls in Connect name the same five interfaces; change them
  // together.
  return {.needs = {},
          .optional = {},
          .offers =
              Interfaces<DocumentRouter, OrderRouterSession, RouterLinks, dov::RouterLinksView, OrderMessagesView>()};
}

void RouterModule::Connect(ModuleContext &context) {
  context.Provide<DocumentRouter>(m_router);
  context.Provide<OrderRouterSession>(m_router);
  context.Provide<RouterLinks>(*this);
  context.Provide<dov::RouterLinksView>(m_views);
  context.Provide<OrderMessagesView>(m_views);
  // The settings push, the identity reply and the quote entitlements.
  RouterModuleAnswers &doc = *m_answers;
  // The dispatcher's own result is dropped: the element counts as handled whether or not it was a
  // settings update.
  context.AddRouterElement({.prefix = kQelIniTag.data(), .name = "QelIni", .handler = [&doc](const RouterMessage &m) {
                              doc.DispatchQelIniMessage(std::string(m.copy));
                              return true;
                            }});
  // The temporary string supplies the terminating zero that a view lacks, and it lives until the
  // call returns.
  context.AddRouterElement({.prefix = kQelIdTag.data(), .name = "QelID", .handler = [](const RouterMessage &m) {
                              dov::OnQelIdMessage(std::string(m.copy).c_str());
                              return true;
                            }});
  // Unlike the two rows above, this one passes on the full text instead of the copy.
  context.AddRouterElement(
      {.prefix = kQuoteAuthTag.data(), .name = "QuoteAuth", .handler = [&doc](const RouterMessage &m) {
         doc.OnQuoteAuthMessage(m.full);
         return true;
       }});
  // The strategy engine's module adds "<Strategy_", the baskets module
  // "<BASKET ".
}

} // namespace qel
