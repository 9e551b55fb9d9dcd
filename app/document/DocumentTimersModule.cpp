/*
 * Ties the document's timers to the roles and clients they work on. Connect looks up the roles,
 * registers one handler per timer and offers this object under its interfaces. On a tick, a
 * handler takes the live container from the appliers and lets DocumentTimers do the checking, or
 * calls the installed clients. Clients are read at each tick, so they may be set or replaced after
 * Connect.
 */
#include "app/document/DocumentTimersModule.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentTimers.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/QelAssert.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"

namespace qel {

// The needs match the roles Connect looks up and the offers match what it provides; change them
// together.
ModuleDeclaration DocumentTimersModule::Declare() const {
  return {.needs = Interfaces<RouterRole, SendRole, ApplierRole, StationRole>(),
          .optional = {},
          .offers = Interfaces<DocumentTimersModule, VisibleRowsRefresh, WindowTimerSlots>()};
}

void DocumentTimersModule::Connect(ModuleContext &context) {
  m_router = context.Find<RouterRole>();
  m_send = context.Find<SendRole>();
  m_appliers = context.Find<ApplierRole>();
  m_station = context.Find<StationRole>();
  // Checked before any timer is added, since the handlers use these pointers without testing them.
  QEL_ASSERT(m_router && m_send && m_appliers && m_station, return );
  context.AddTimer(DocumentTimers::kTimedCancelTimer, [this] { OnTimedCancels(); });
  context.AddTimer(DocumentTimers::kBlotterTimer, [this] { OnBlotter(); });
  context.AddTimer(DocumentTimers::kUnackedOrderTimer, [this] { OnUnackedOrders(); });
  context.Provide<DocumentTimersModule>(*this);
  context.Provide<VisibleRowsRefresh>(*this);
  context.Provide<WindowTimerSlots>(*this);
}

// With no cancelOrder client, due entries are still removed, and the open ones are logged as not
// sent.
void DocumentTimersModule::OnTimedCancels() {
  DocumentTimers::RunTimedCancels(m_appliers->Appliers().TimedCancels(), dov::GetNewYorkTimeAsFileTime(),
                                  m_clients.cancelOrder);
}

void DocumentTimersModule::OnBlotter() {
  if (m_clients.blotterStep)
    m_clients.blotterStep();
  if (m_clients.reporterTitle)
    m_clients.reporterTitle();
}

namespace {

// A route's own time, in seconds, before its unacknowledged orders are
// reported; the general time when the route has none. Read at each check, so
// that a time the desk changes holds at the next.
constexpr NumberSettingRow kRouteUnackedTimeoutRow =
    NumberRow("UnackedOrdersTemp", "", "120", 0, std::numeric_limits<int32_t>::max());

} // namespace

void DocumentTimersModule::OnUnackedOrders() {
  // Nothing is looked at during startup, so the watch keeps its entries until the first check
  // afterwards.
  if (m_router->IsStartupMode())
    return;
  const DocumentSettings &settings = m_station->Settings();
  const int32_t general = settings.unackedGeneralTimeout;
  OrderAppliers &appliers = m_appliers->Appliers();
  const DestinationTable &destinations = appliers.Destinations();
  const UnackedReport report = DocumentTimers::CheckUnackedOrders(
      appliers.UnacknowledgedOrders(), dov::GetNewYorkTimeAsFileTime(),
      [general](const std::string &route) {
        // An order without a route has no setting of its own to look up and takes the general
        // time.
        return route.empty() ? general : ReadSetting(kRouteUnackedTimeoutRow, route, general);
      },
      [&destinations](const std::string &route) { return destinations.DescribeRoute(route); });
  // The text is filled only when at least one order is late.
  if (report.text.empty())
    return;
  const std::string phone = settings.helpDeskPhone;
  UserNotifier *notifier = m_station->Ports().notifier;
  // A box still open from an earlier check is not doubled, and its text stays as it was.
  if (notifier && !notifier->IsTitleOpen("Unacked Orders"))
    notifier->ShowModelessBox(report.text + "\n\nPlease call the help desk" +
                                  (phone.empty() ? std::string() : " at " + phone) + ".",
                              "Unacked Orders", 0);
  // The notice goes out even when no box was shown, and without the help desk sentence.
  m_send->SendNotice(report.text, 3);
}

} // namespace qel
