/*
 * Connects the order appliers to the rest of the document. The appliers call out through ports for
 * notices, sounds and windows, through station facts for identity, and through a chain of hooks
 * for the effects of an applied message. The chain tells the document's own hooks first and then
 * the added receivers. The module's constructor wires these together, and Connect later supplies
 * the followers that the own hooks pass updates to. The appliers are handed converted settings, so
 * a change in the document's settings needs a RefreshSettings call to reach them.
 */
#include "app/document/AppliersModule.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/OpenOrderPositions.h"
#include "app/document/OrderClassification.h"
#include "app/document/OrderUpdateFanOut.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/PingRoute.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/tools/PendingCross.h"

namespace qel {
namespace {

// The keys of the constructor's rows that the appliers take. The appliers
// are made before the document reads those rows into its own settings, so
// they read them from the table themselves; Init's rows reach them through
// RefreshSettings.
bool IsApplierConstructionRow(const SettingRow &row) {
  // Keys are compared exactly, including case, and both spellings "PopUp" and "Popup" occur, so
  // each has to stay as the settings table writes it. A construction row whose key is not listed
  // is not read for the appliers.
  constexpr std::string_view kKeys[] = {"UseBookQueue",
                                        "TimeSkew",
                                        "ShowRejPopUp",
                                        "ShowDupPopUp",
                                        "ShowBustedPopUp",
                                        "ShowExecutedPopup",
                                        "ShowMasterExecutedPopup",
                                        "AutoCancelOrChange",
                                        "BeepOnCancelOrChange"};
  return std::find(std::begin(kKeys), std::end(kKeys), std::string_view(row.key)) != std::end(kKeys);
}

ApplierSettings ApplierSettingsFrom(const DocumentSettings &d, std::string queToView,
                                    std::set<std::string> noticeTypes) {
  ApplierSettings s;
  s.showDupPopUp = d.showDupPopUp != 0;
  s.showRejPopUp = d.showRejPopUp != 0;
  s.showBustedPopUp = d.showBustedPopUp != 0;
  // These two settings are on only for the value 1, while the neighbouring ones are on for any
  // non-zero value: a stored 2 turns on showBustedPopUp but not showExecutedPopup.
  s.showExecutedPopup = d.showExecutedPopup == 1;
  s.showMasterExecutedPopup = d.showMasterExecutedPopup == 1;
  s.popUpOrdersAway = d.popUpOrdersAway != 0;
  s.showMasterOrderPopup = d.showMasterOrderPopup != 0;
  s.autoCancelOrChange = d.autoCancelOrChange;
  s.beepOnCancelOrChange = d.beepOnCancelOrChange;
  s.queToView = std::move(queToView);
  s.showForeignNoticesPopUp = d.showForeignNoticesPopUp;
  s.noticeTypes = std::move(noticeTypes);
  s.storedTimeSkew = d.timeSkew;
  s.useBookQueue = d.useBookQueue;
  // Passed as a function, so the value is read each time the appliers ask and is not fixed when
  // the settings are converted.
  s.readActPutOutQueue = [] { return ReadActPutOutQueue(); };
  return s;
}

// The document's settings with the construction rows the appliers take.
ApplierSettings ConstructionApplierSettings(const DocumentSettings &settings, const UserSession &session,
                                            const StartupTables &tables) {
  // The rows are read into a copy, which leaves the document's own settings for the document to
  // fill.
  DocumentSettings read = settings;
  for (const SettingRow &row : ConstructionSettingRows())
    if (IsApplierConstructionRow(row))
      ReadSettingRow(row, read);
  return ApplierSettingsFrom(read, session.GetQueToView(), tables.noticeTypes);
}

} // namespace

void DocumentApplierPorts::AddNotice(const std::string &text) {
  // The frame, notifier and windows pointers are each tested at the time of use. A notice or a
  // sound with nobody to take it is dropped, and a box or feedback window that cannot be shown
  // answers false.
  if (m_ports.frame)
    m_ports.frame->AddNotice(text);
}

void DocumentApplierPorts::PostNotice(const RouterNotice &notice) {
  if (m_ports.frame)
    m_ports.frame->FileNotice(notice);
}

bool DocumentApplierPorts::ShowModelessBox(const std::string &text, const std::string &title) {
  return m_ports.notifier && m_ports.notifier->ShowModelessBox(text, title, 0);
}

void DocumentApplierPorts::PlaySound(const std::string &name) {
  if (m_ports.notifier)
    m_ports.notifier->PlaySound(name);
}

bool DocumentApplierPorts::ShowFeedback(const FeedbackWindowText &feedback) {
  if (!m_ports.windows)
    return false;
  const FeedbackText text{.title = feedback.title,
                          .message = feedback.message,
                          .url = feedback.url,
                          .toolTip = feedback.toolTip,
                          .buttonText = feedback.buttonText};
  // The result tells only whether the window was opened, not what the user did in it.
  return m_ports.windows->Open("Feedback", {.input = text}).opened;
}

bool DocumentGroups::IsPingRouteOrderFollowed(const std::string &groupId) { return m_pingRoutes.FindOrder(groupId); }

bool DocumentGroups::HaltPingRouteOrder(const std::string &groupId) { return m_pingRoutes.RemoveOrder(groupId); }

bool DocumentGroups::IsCrossTracked(const std::string &crossKey) { return m_crosses.Find(crossKey) != nullptr; }

bool DocumentGroups::HaltCross(const std::string &crossKey) {
  // Looking the cross up first lets the result say whether there was anything to halt: a second
  // call with the same key returns false.
  if (!m_crosses.Find(crossKey))
    return false;
  m_crosses.Remove(crossKey);
  return true;
}

// The station's identity is asked of the session on each call and is not stored here.
const std::string &DocumentStationFacts::StationId() const { return m_session.GetStationId(); }

const std::string &DocumentStationFacts::Branch() const { return m_session.GetBranch(); }

const std::string &DocumentStationFacts::Trader() const { return m_session.GetTraderName(); }

bool DocumentStationFacts::IsStartupMode() const { return m_router.IsStartupMode(); }

void DocumentApplierHooks::UpdatePositionWindows(DotOrder &order) {
  m_positions.UpdatePositionWindows(&order, nullptr);
}

bool DocumentApplierHooks::IsIgnoredOrder(const std::string &branch, const std::string &account,
                                          const std::string &symbol, bool asReport) {
  return m_classification.ShouldSkipOrderMessage(branch, account, symbol, asReport);
}

bool DocumentApplierHooks::IsMyBranch(const std::string &branch) { return m_classification.IsMyBranch(branch); }

void DocumentApplierHooks::NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin,
                                             const dov::ZovevReport *report) {
  // The followers arrive through SetFollowers during Connect. While the pointer is null, the
  // update is dropped and not kept for later.
  if (m_fanOut)
    m_fanOut->NotifyOrderUpdate(&order, admin, report);
}

void DocumentApplierHooks::AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time,
                                     std::string_view text) {
  if (!m_reportPorts || !m_reportPorts->windows)
    return;
  // The report window's port is looked up for every report, so no pointer to it is kept that could
  // outlast the window. Without a port the report goes nowhere.
  if (ExecutionReportsPort *reports = m_reportPorts->windows->Find<ExecutionReportsPort>())
    reports->AddReport(report, order, time, text);
}

void DocumentApplierHooks::AddOrderToBlotter(DotOrder &order) {
  if (!m_fanOut)
    return;
  // The blotter is asked for at each call, and an empty slot means the order is added to none.
  if (BlotterOrderFollower *blotter = m_fanOut->Slots().Blotter())
    blotter->AddOrder(order);
}

// The fill itself is booked by UpdatePositionWindows; this tells only that
// the order's open quantity went down (up for a reversal).
void DocumentApplierHooks::OnConditionalOrderUpdate(DotOrder &order) {
  if (m_conditional)
    m_conditional->OnOrderUpdate(&order, kOrderAcknowledged, {});
}

void DocumentApplierHooks::OnConditionalAdmin(DotOrder &order, double quantity) {
  if (m_conditional)
    m_conditional->OnAdmin(&order, quantity);
}

// A reject that names no order of the station concerns no conditional order.
void DocumentApplierHooks::OnConditionalReject(DotOrder *order) {
  // The order may be null here, unlike in the other conditional hooks, which take a reference, so
  // it is tested before being passed on.
  if (m_conditional && order)
    m_conditional->OnOrderUpdate(order, kOrderRejected, {});
}

void DocumentApplierHooks::ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) {
  if (m_openOrders)
    m_openOrders->OnOrderExecution(order, quantity, price);
}

// --- ApplierHookChain

void ApplierHookChain::Add(ApplierHooks &receiver) {
  // Refuses the document's own hooks and any receiver already listed, since either would otherwise
  // be told twice about one event. The list holds bare pointers, so a receiver has to be removed
  // before it is destroyed.
  if (&receiver != &m_own && std::find(m_receivers.begin(), m_receivers.end(), &receiver) == m_receivers.end())
    m_receivers.push_back(&receiver);
}

// Removing a receiver that is not listed does nothing.
void ApplierHookChain::Remove(ApplierHooks &receiver) { std::erase(m_receivers, &receiver); }

template <typename Call> void ApplierHookChain::Tell(Call call) {
  call(m_own);
  // A called hook may add or remove receivers, which would invalidate a loop over the live list,
  // so the loop runs over a copy. Each receiver is then looked up in the live list before its
  // call. With three receivers, if the first removes the second, the loop finds the second gone
  // and goes on to the third. A receiver added during the round is first told at the next event.
  const std::vector<ApplierHooks *> receivers = m_receivers;
  for (ApplierHooks *receiver : receivers) {
    if (std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end())
      call(*receiver);
  }
}

template <typename Ask> bool ApplierHookChain::AnySays(Ask ask) {
  // The own hooks are asked first, and the first yes ends the round, so later receivers may not be
  // asked at all. Without receivers the own hooks' answer stands.
  if (ask(m_own))
    return true;
  const std::vector<ApplierHooks *> receivers = m_receivers;
  return std::any_of(receivers.begin(), receivers.end(), [&ask](ApplierHooks *receiver) { return ask(*receiver); });
}

void ApplierHookChain::NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin,
                                         const dov::ZovevReport *report) {
  Tell([&](ApplierHooks &h) { h.NotifyOrderUpdate(order, admin, report); });
}
void ApplierHookChain::AddOrderToBlotter(DotOrder &order) {
  Tell([&](ApplierHooks &h) { h.AddOrderToBlotter(order); });
}
void ApplierHookChain::ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) {
  Tell([&](ApplierHooks &h) { h.ApplyExecutionToPositions(order, quantity, price); });
}
void ApplierHookChain::UpdatePositionWindows(DotOrder &order) {
  Tell([&](ApplierHooks &h) { h.UpdatePositionWindows(order); });
}
void ApplierHookChain::RefreshCustomerPL(const std::string &account) {
  Tell([&](ApplierHooks &h) { h.RefreshCustomerPL(account); });
}
void ApplierHookChain::AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time, std::string_view text) {
  Tell([&](ApplierHooks &h) { h.AddReport(report, order, time, text); });
}
bool ApplierHookChain::IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                                      bool asReport) {
  // One yes is enough for an order to be ignored. A receiver can add orders to ignore but cannot
  // overrule a yes from another hook.
  return AnySays([&](ApplierHooks &h) { return h.IsIgnoredOrder(branch, account, symbol, asReport); });
}
bool ApplierHookChain::IsKnownAccount(const std::string &account) {
  return AnySays([&](ApplierHooks &h) { return h.IsKnownAccount(account); });
}
bool ApplierHookChain::IsMyBranch(const std::string &branch) {
  return AnySays([&](ApplierHooks &h) { return h.IsMyBranch(branch); });
}
void ApplierHookChain::ShowRejectPopup(const std::string &text, const std::string &account, plat::FileTime time,
                                       const std::string &symbol, int32_t quantity, bool easyToBorrow) {
  Tell([&](ApplierHooks &h) { h.ShowRejectPopup(text, account, time, symbol, quantity, easyToBorrow); });
}
void ApplierHookChain::OnConditionalOrderUpdate(DotOrder &order) {
  Tell([&](ApplierHooks &h) { h.OnConditionalOrderUpdate(order); });
}
void ApplierHookChain::OnConditionalAdmin(DotOrder &order, double price) {
  Tell([&](ApplierHooks &h) { h.OnConditionalAdmin(order, price); });
}
void ApplierHookChain::OnConditionalReject(DotOrder *order) {
  Tell([&](ApplierHooks &h) { h.OnConditionalReject(order); });
}
// A change or a message goes out once: the first hook that sends it.
bool ApplierHookChain::SendCustomChange(const CustomChangeRecord &change, int32_t quantity) {
  return AnySays([&](ApplierHooks &h) { return h.SendCustomChange(change, quantity); });
}
bool ApplierHookChain::SendToRouter(const RouterTextMessage &message) {
  // Receivers are tried in the order they were added, each only when those before it did not send
  // the message. False means that no hook sent it.
  return AnySays([&](ApplierHooks &h) { return h.SendToRouter(message); });
}
void ApplierHookChain::OnOrderListMessage(std::string_view text) {
  Tell([&](ApplierHooks &h) { h.OnOrderListMessage(text); });
}
void ApplierHookChain::OnQuoteMessage(std::string_view text) {
  Tell([&](ApplierHooks &h) { h.OnQuoteMessage(text); });
}
void ApplierHookChain::WriteSetting(const std::string &section, const std::string &key, const std::string &value) {
  Tell([&](ApplierHooks &h) { h.WriteSetting(section, key, value); });
}

AppliersModule::AppliersModule(const UserSession &session, DocumentRouter &router, PingRouteBook &pingRoutes,
                               PendingCrossBook &crosses, DotOrderCollection &orders, OrderTransmission &transmission,
                               PositionUpdates &positions, const OrderClassification &classification,
                               const DocumentSettings &settings, const StartupTables &tables, Send send)
    : m_session(session), m_transmission(transmission), m_settings(settings), m_tables(tables),
      m_facts(session, router), m_ownHooks(positions, classification), m_groups(pingRoutes, crosses),
      m_appliers(orders, m_chain, &router.TraceStore(), m_facts,
                 ConstructionApplierSettings(settings, session, tables)),
      m_station(m_appliers, StationAppliers::Callbacks{.send = send}) {
  // The appliers and the own hooks both get the address of the ports, not their contents, so a
  // frame, notifier or windows pointer filled in later takes effect without another call.
  m_appliers.SetPorts(&m_ports);
  m_ownHooks.SetReportPorts(&m_ports.m_ports);
  // The last use of the send function: the station's callbacks took their copy in the initialiser
  // list, so moving it here does not empty theirs.
  m_ownHooks.SetRouterSend(std::move(send));
  // Empty hooks make the call below fill in the module's own defaults, so the appliers have them
  // from construction on.
  SetOrderGroupHooks({});
}

void AppliersModule::SetOrderGroupHooks(const OrderGroupHooks &hooks) {
  // The given set replaces the current one as a whole, and only the three hooks below get a
  // default when left empty. To change a single hook, take the present set from
  // GetOrderGroupHooks, alter it and pass it back; a streamingQuotes left null takes the streaming
  // quotes off.
  OrderGroupHooks chosen = hooks;
  if (!chosen.pingRoutes)
    chosen.pingRoutes = &m_groups;
  if (!chosen.crosses)
    chosen.crosses = &m_groups;
  if (!chosen.takePreassigned)
    chosen.takePreassigned = [this](int32_t number) { return m_transmission.TakePreassignedStrategy(number); };
  m_appliers.SetOrderGroupHooks(chosen);
}

void AppliersModule::RefreshSettings() {
  // Converts the document's settings as they stand, without reading the construction rows from the
  // table. Called before the document has read those rows, it would replace the values the
  // constructor took from the table with the document's earlier ones.
  m_appliers.SetSettings(ApplierSettingsFrom(m_settings, m_session.GetQueToView(), m_tables.noticeTypes));
}

char AppliersModule::GetPrimaryExchange(const std::string &route, const std::string &symbol) {
  return m_appliers.Destinations().GetPrimaryExchange(
      route, symbol, [this](const std::string &asked, std::string &answer) {
        // The ports are read when the question is asked, so the callback uses whichever windows
        // and notifier are present at that moment.
        const DocumentPorts &ports = m_ports.m_ports;
        // -1: no dialog to ask with; 0: cancelled.
        int letter = -1;
        // The code counts only if the dialog really opened; otherwise letter stays -1 and the
        // notifier is tried. A code of 65 gives the answer "A", and a code of 0 ends the question
        // without asking a second time.
        if (ports.windows)
          if (const WindowResult result = ports.windows->Open("PrimaryExchange", {.argument = asked}); result.opened)
            letter = result.code;
        if (letter > 0) {
          answer.assign(1, static_cast<char>(letter));
          return true;
        }
        if (letter == 0)
          return false;
        // No dialog (headless): the notifier asks the same question.
        UserNotifier *notifier = ports.notifier;
        // Without a notifier the answer is false. With one, the text is left as AskLine delivers
        // it and is not cut to one letter here.
        return notifier &&
               notifier->AskLine("Primary Exchange", "Primary exchange of " + asked + " (A, N or Q):", answer);
      });
}

ModuleDeclaration AppliersModule::Declare() const {
  // The needs are the three interfaces Connect looks up and the offers the five it provides, so a
  // change in one method calls for the same change in the other.
  return {.needs = Interfaces<OrderUpdateFanOut, OpenOrderPositions, DocumentRouter>(),
          .optional = {},
          .offers = Interfaces<OrderAppliers, AppliersModule, ApplierSlots, StationAppliers, HotKeyRouteChoices>()};
}

void AppliersModule::Connect(ModuleContext &context) {
  // Until this call the own hooks have no followers to pass order updates or executions to. The
  // pointers are handed over untested, because the hooks check them at each use.
  m_ownHooks.SetFollowers(context.Find<OrderUpdateFanOut>(), context.Find<OpenOrderPositions>());
  context.Provide<OrderAppliers>(m_appliers);
  context.Provide<AppliersModule>(*this);
  context.Provide<ApplierSlots>(*this);
  context.Provide<StationAppliers>(m_station);
  context.Provide<HotKeyRouteChoices>(m_hotKeyRoutes);
  m_station.AddElements(context);
  // The waiting parent-order change requests, on the router's timer.
  if (DocumentRouter *router = context.Find<DocumentRouter>())
    router->SetParentOrderRequests([this] { m_appliers.OnMasterOrderRequestTimer(); });
}

} // namespace qel
