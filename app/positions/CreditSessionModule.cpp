/*
 * Ties the credit-limit session's life to the quote connection and the order router, and shares
 * that one session with the code that checks orders. The Connect that takes a context wires
 * services, timer and router handler; the one without arguments drops the old session and makes a
 * fresh one through the factory. The batch and the basket check reach m_session through lambdas at
 * the moment they need it, so a replaced session is picked up without rewiring. Accounts wait in
 * m_customers across sessions and are registered from the customer timer or as they are added.
 */
#include "app/positions/CreditSessionModule.h"

#include <string>
#include <vector>

#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/DocumentTimerIds.h"
#include "app/foundation/NoticePane.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/VisibleRowsRefresh.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/StationMessages.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {
namespace {

const char *const kCreditSessionModuleSource = "app\\document\\BarDocCustomers";

} // namespace

// The checker is given a lambda over this module rather than a session: m_session is null at this
// point and is replaced at each connect, so a stored pointer would dangle after Drop.
CreditSessionModule::CreditSessionModule(const DocumentSettings &settings)
    : m_settings(settings), m_batchChecker([this] { return m_session.get(); }), m_linkView(*this, [this] {
        // The machines a new session is made with, the empty ones left out.
        std::vector<std::string> machines;
        for (const std::string *machine : {&m_settings.primaryCreditLimitMachine, &m_settings.backupCreditLimitMachine,
                                           &m_settings.tertiaryCreditLimitMachine})
          if (!machine->empty())
            machines.push_back(*machine);
        return machines;
      }) {}

ModuleDeclaration CreditSessionModule::Declare() const {
  return {.needs = Interfaces<RouterRole, SendRole, StationRole, VisibleRowsRefresh, NoticePane, QuoteFeedHooks>(),
          .optional = {},
          .offers = Interfaces<CreditSessionModule, CreditSessionLink, BatchCreditChecker, CreditCheckBatchQueue,
                               CreditLinkView>()};
}

// Without the router, the send path or the station it returns before anything is offered. The
// timer service and the notice pane may be null and are tested where they are used.
void CreditSessionModule::Connect(ModuleContext &context) {
  m_router = context.Find<RouterRole>();
  m_send = context.Find<SendRole>();
  m_station = context.Find<StationRole>();
  m_timers = context.Find<VisibleRowsRefresh>();
  m_notices = context.Find<NoticePane>();
  QEL_ASSERT(m_router && m_send && m_station, return );
  // These functions read m_session and m_reportRefusal when they run, not now: the report is set
  // later by another module, and until then a refusal goes to the log.
  m_batch.SetServices(CreditCheckBatchQueue::Services{
      .isHouseDeskBranch = [this] { return IsHouseDeskBranch(m_station->Branch()); },
      .session = [this] { return m_session.get(); },
      .reportTarv6Down =
          [this](const std::string &text) {
            if (m_reportRefusal)
              m_reportRefusal(text);
            else
              BugOutLog(1, kCreditSessionModuleSource, __LINE__, "%s", text.c_str());
          },
      .send = [this](NewOrderRequest &request,
                     const std::string &route) { return m_send->SendNewOrder(request, route, false); },
      .sendNotice = [this](const std::string &text, int level) { m_send->SendNotice(text, level); },
      .addNotice =
          [this](const std::string &text) {
            if (m_notices)
              m_notices->AddNotice(text);
          },
  });
  context.AddTimer(DocumentTimerIds::kCreditCustomerTimer, [this] { OnCustomerTimer(); });
  context.AddRouterElement({.prefix = "<CreditLimitControlOverride ",
                            .name = "CreditLimitControlOverride",
                            .handler = [this](const RouterMessage &m) {
                              OnControlOverride(m.full);
                              return true;
                            }});
  if (auto *quotes = context.Find<QuoteFeedHooks>())
    quotes->SetConnectionFollower(this);
  context.Provide<CreditSessionModule>(*this);
  context.Provide<CreditSessionLink>(*this);
  context.Provide<BatchCreditChecker>(m_batchChecker);
  context.Provide<CreditCheckBatchQueue>(m_batch);
  context.Provide<CreditLinkView>(m_linkView);
}

std::unique_ptr<CreditLimitSession> CreditSessionModule::MakeProcessor() {
  const StationIdentity identity = m_station->Identity();
  CreditProcessorSetup setup;
  setup.primaryHost = m_settings.primaryCreditLimitMachine;
  setup.backupHost = m_settings.backupCreditLimitMachine;
  setup.tertiaryHost = m_settings.tertiaryCreditLimitMachine;
  setup.traderId = identity.trader;
  setup.branch = identity.branch;
  // Handed over as a function, not as text: the router is asked for the logon password whenever it
  // is called.
  setup.password = [router = m_router] { return router->LogonPassword(); };
  setup.makeClient = MakeStationCreditClient;
  setup.warningPercent = m_settings.creditLimitPercent;
  return std::make_unique<CCreditLimitProcessor>(std::move(setup));
}

void CreditSessionModule::UseProcessor() {
  SetFactory([this] { return MakeProcessor(); });
}

// The old session goes before the conditions are tested, so a call while the router is down or
// start-up lasts leaves no session at all, an adopted one included.
void CreditSessionModule::Connect() {
  Drop();
  if (!m_router->IsOrderRouterConnected() || m_router->IsStartupMode() || !m_factory)
    return;
  m_session = m_factory();
  if (!m_session)
    return;
  m_session->ConnectToServer();
  m_router->ArmTimer(DocumentTimerIds::kCreditCustomerTimer, DocumentTimerIds::kCreditCustomerPeriod);
}

// A second call does nothing. The accounts have to go back to pending here: kept as registered,
// they would not be asked of a new session whose logon count happens to equal the stored one.
void CreditSessionModule::Drop() {
  if (!m_session)
    return;
  m_session.reset();
  m_customers.Unregister();
}

void CreditSessionModule::RegisterCustomers() {
  if (!m_session || !m_session->IsServerConnected() || m_customers.Pending().empty())
    return;
  if (m_customers.Register(*m_session))
    m_router->ArmTimer(DocumentTimerIds::kCreditCustomerTimer, DocumentTimerIds::kCreditCustomerPeriod);
}

// AddNow answers for the whole waiting set, so one older account still unknown is enough to arm
// the timer. Without a session nothing is armed here; Connect does it once there is one.
void CreditSessionModule::AddCustomer(const std::string &account) {
  if (m_customers.AddNow(account, m_session.get()) && m_session)
    m_router->ArmTimer(DocumentTimerIds::kCreditCustomerTimer, DocumentTimerIds::kCreditCustomerPeriod);
}

void CreditSessionModule::SetCreditWarningPercent(int percent) {
  // The next processor reads the document's setting as it is made.
  if (m_session)
    m_session->SetWarningLimitPercent(percent);
}

void CreditSessionModule::OnControlOverride(std::string_view text) {
  ApplyCreditLimitControlOverride(text, m_session.get());
}

// The int carries a letter, not a pass code: 'O' or 'C' from the session, and 0 both without a
// session and when the engine holds nothing of the account.
int CreditSessionModule::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                                const std::string &symbol) {
  if (!m_session)
    return 0;
  return m_session->IsOrderAllowed(account, symbol, GetFixSideCodeBasic(side.c_str()), quantity);
}

// The times given to Queue must come from this same New York clock, since Tick subtracts them from
// it to measure the quiet period.
void CreditSessionModule::TickBatch() { m_batch.Tick(dov::GetLocalNewYorkFileTime()); }

void CreditSessionModule::OnCustomerTimer() {
  if (CreditLimitSession *session = m_session.get()) {
    // Comes first so that accounts a new logon returns to pending are sent again in this same tick
    // by the branch below.
    m_customers.FollowLogons(*session);
    if (session->IsServerConnected() && !m_customers.Pending().empty()) {
      // Stopped before registering, because RegisterCustomers arms it again when accounts still
      // wait; in the other order the stop would cancel that.
      m_router->StopTimer(DocumentTimerIds::kCreditCustomerTimer);
      RegisterCustomers();
    } else if (!session->IsServerConnected() && !m_customers.Registered().empty()) {
      m_customers.Unregister();
      m_router->ArmTimer(DocumentTimerIds::kCreditCustomerTimer, DocumentTimerIds::kCreditCustomerPeriod);
    }
  }
  // The same timer redraws the visible rows once start-up is over.
  if (m_timers && !m_router->IsStartupMode())
    m_timers->RefreshVisibleRows();
}

} // namespace qel
