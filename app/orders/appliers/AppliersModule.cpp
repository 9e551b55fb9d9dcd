/*
 * Joins the order appliers to the rest of the document. What the appliers tell or ask goes into a
 * hook chain, which turns first to the document's own hooks and then to the receivers added later;
 * the own hooks pass it on to positions, fan-out, conditional orders, ports and outbox. The
 * constructor wires what exists from the start, and Connect later supplies the followers found in
 * the module context and offers the appliers to other modules. Until a follower is there, the own
 * hooks that depend on it do nothing.
 */
#include "app/orders/appliers/AppliersModule.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>
#include <type_traits>

#include "app/foundation/BranchOwnership.h"
#include "app/orders/OrderUpdateFanOut.h"
#include "app/orders/appliers/OrderMessageFilter.h"
#include "app/orders/appliers/OrderRouterSession.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PositionUpdates.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/positions/OpenOrderPositions.h"

namespace qel {

// The outbox is asked for at each send and not kept, so one that appears or goes away later is
// noticed. No getter, no outbox and any result other than kSent all count as not sent, which lets
// the chain try its next receiver.
bool DocumentApplierHooks::SendNotice(const RouterStationNotice &notice) {
  RouterOutbox *outbox = m_outbox ? m_outbox() : nullptr;
  return outbox && outbox->StationNotice(notice) == RouterOutbox::kSent;
}

bool DocumentApplierHooks::SendTradeReport(const RouterTradeReport &report) {
  RouterOutbox *outbox = m_outbox ? m_outbox() : nullptr;
  return outbox && outbox->TradeReport(report) == RouterOutbox::kSent;
}

void DocumentApplierHooks::UpdatePositionWindows(DotOrder &order) {
  m_positions.UpdatePositionWindows(&order, nullptr);
}

bool DocumentApplierHooks::IsIgnoredOrder(const std::string &branch, const std::string &account,
                                          const std::string &symbol, bool asReport) {
  return m_messages.ShouldSkipOrderMessage(branch, account, symbol, asReport);
}

bool DocumentApplierHooks::IsMyBranch(const std::string &branch) { return m_branches.IsMyBranch(branch); }

void DocumentApplierHooks::NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin,
                                             const dov::ZovevReport *report) {
  if (m_fanOut)
    m_fanOut->NotifyOrderUpdate(&order, admin, report);
}

void DocumentApplierHooks::AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time,
                                     std::string_view text) {
  if (m_reportPorts)
    m_reportPorts->AddExecutionReport(report, order, time, text);
}

void DocumentApplierHooks::AddOrderToBlotter(DotOrder &order) {
  if (!m_fanOut)
    return;
  // The blotter is looked up in the fan-out's slots on each call, because the slot may be empty;
  // the order is then not added.
  if (BlotterOrderFollower *blotter = m_fanOut->Slots().Blotter())
    blotter->AddOrder(order);
}

// The fill itself is booked by UpdatePositionWindows; this tells only that
// the order's open quantity went down (up for a reversal).
void DocumentApplierHooks::OnConditionalOrderUpdate(DotOrder &order) {
  if (m_conditional)
    m_conditional->OnConditionalOrderUpdate(order);
}

void DocumentApplierHooks::OnConditionalAdmin(DotOrder &order, double quantity) {
  if (m_conditional)
    m_conditional->OnConditionalAdmin(order, quantity);
}

// A reject that names no order of the station concerns no conditional order.
void DocumentApplierHooks::OnConditionalReject(DotOrder *order) {
  if (m_conditional && order)
    m_conditional->OnConditionalReject(order);
}

// Needs the open-order positions that Connect supplies; without them the execution is dropped
// here, not kept for later.
void DocumentApplierHooks::ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) {
  if (m_openOrders)
    m_openOrders->OnOrderExecution(order, quantity, price);
}

// --- ApplierHookChain

namespace {
// One receiver, whichever of its roles is looked at.
bool SameHooks(const ApplierHookRoles &a, const ApplierHookRoles &b) { return &a.followers == &b.followers; }
} // namespace

// The receiver is kept by reference and must be removed before it is destroyed. Adding it twice,
// or adding the own hooks, changes nothing; otherwise one execution would reach the same object
// twice.
void ApplierHookChain::Add(ApplierHooks &receiver) {
  const ApplierHookRoles roles = RolesOf(receiver);
  const auto same = [&roles](const ApplierHookRoles &r) { return SameHooks(r, roles); };
  if (!SameHooks(roles, m_own) && std::none_of(m_receivers.begin(), m_receivers.end(), same))
    m_receivers.push_back(roles);
}

// Removing a receiver that was never added does nothing. The own hooks are not in this list and so
// cannot be removed.
void ApplierHookChain::Remove(ApplierHooks &receiver) {
  const ApplierHookRoles roles = RolesOf(receiver);
  m_receivers.remove_if([&roles](const ApplierHookRoles &r) { return SameHooks(r, roles); });
}

// The receivers as they stand when the own hooks have been told, copied (a
// receiver may leave while it is told), each visited until one says stop.
// Every order message tells the chain several times: a few receivers are
// copied on the stack, more into a list of their own.
template <typename Visit> bool ApplierHookChain::VisitCopies(Visit visit) {
  // The usual case of no added receivers ends here without any copying.
  if (m_receivers.empty())
    return false;
  // With 8 receivers the copies fit on the stack; a ninth sends the call to the list copy below,
  // which allocates but visits in the same order.
  constexpr size_t kOnStack = 8;
  if (m_receivers.size() <= kOnStack) {
    // The copies are made in raw storage as far as there are receivers: an
    // array of eight optionals would be cleared whole on every tell.
    static_assert(std::is_trivially_destructible_v<ApplierHookRoles>);
    // The roles are references, so the struct has no default constructor and a plain array of it
    // could not be declared empty. The storage must be aligned for the placement new, and no
    // destructor is called on the copies, which the assertion above permits.
    alignas(ApplierHookRoles) std::byte storage[kOnStack * sizeof(ApplierHookRoles)];
    // Keeps the pointers that placement new returns, so the copies are read through them and not
    // through a cast of the raw bytes.
    const ApplierHookRoles *copies[kOnStack];
    size_t count = 0;
    for (const ApplierHookRoles &receiver : m_receivers) {
      copies[count] = new (storage + count * sizeof(ApplierHookRoles)) ApplierHookRoles(receiver);
      ++count;
    }
    for (size_t i = 0; i < count; ++i) {
      if (visit(*copies[i]))
        return true;
    }
    return false;
  }
  const std::list<ApplierHookRoles> receivers = m_receivers;
  return std::any_of(receivers.begin(), receivers.end(), visit);
}

// Reaches the own hooks first, then the added receivers in the order they were added. With A, B
// and C added, if A removes B while being told, B's copy is no longer found in the list and is
// skipped, while C is still told. A receiver that A adds waits for the next tell, but one added by
// the own hooks is already in the copies.
template <typename Call> void ApplierHookChain::Tell(Call call) {
  call(m_own);
  VisitCopies([&](const ApplierHookRoles &receiver) {
    const auto same = [&receiver](const ApplierHookRoles &r) { return SameHooks(r, receiver); };
    if (std::any_of(m_receivers.begin(), m_receivers.end(), same))
      call(receiver);
    // False means go on: a tell has no answer that could end it early.
    return false;
  });
}

// Stops at the first yes, so later receivers are not asked; the result is false when nobody says
// yes. The own hooks answer before the added receivers.
template <typename Ask> bool ApplierHookChain::AnySays(Ask ask) {
  if (ask(m_own))
    return true;
  return VisitCopies([&ask](const ApplierHookRoles &receiver) { return ask(receiver); });
}

void ApplierHookChain::NotifyOrderUpdate(DotOrder &order, const dov::ZovevAdmin *admin,
                                         const dov::ZovevReport *report) {
  Tell([&](const ApplierHookRoles &h) { h.followers.NotifyOrderUpdate(order, admin, report); });
}
void ApplierHookChain::AddOrderToBlotter(DotOrder &order) {
  Tell([&](const ApplierHookRoles &h) { h.followers.AddOrderToBlotter(order); });
}
void ApplierHookChain::ApplyExecutionToPositions(DotOrder &order, int32_t quantity, double price) {
  Tell([&](const ApplierHookRoles &h) { h.followers.ApplyExecutionToPositions(order, quantity, price); });
}
void ApplierHookChain::UpdatePositionWindows(DotOrder &order) {
  Tell([&](const ApplierHookRoles &h) { h.followers.UpdatePositionWindows(order); });
}
void ApplierHookChain::RefreshCustomerPL(const std::string &account) {
  Tell([&](const ApplierHookRoles &h) { h.followers.RefreshCustomerPL(account); });
}
void ApplierHookChain::AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t time, std::string_view text) {
  Tell([&](const ApplierHookRoles &h) { h.followers.AddReport(report, order, time, text); });
}
// One yes is enough to have the order ignored; a receiver cannot overrule another's yes with its
// own no.
bool ApplierHookChain::IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol,
                                      bool asReport) {
  return AnySays(
      [&](const ApplierHookRoles &h) { return h.accounts.IsIgnoredOrder(branch, account, symbol, asReport); });
}
bool ApplierHookChain::IsKnownAccount(const std::string &account) {
  return AnySays([&](const ApplierHookRoles &h) { return h.accounts.IsKnownAccount(account); });
}
bool ApplierHookChain::IsMyBranch(const std::string &branch) {
  return AnySays([&](const ApplierHookRoles &h) { return h.accounts.IsMyBranch(branch); });
}
void ApplierHookChain::ShowRejectPopup(const std::string &text, const std::string &account, plat::FileTime time,
                                       const std::string &symbol, int32_t quantity, bool easyToBorrow) {
  Tell([&](const ApplierHookRoles &h) {
    h.outlets.ShowRejectPopup(text, account, time, symbol, quantity, easyToBorrow);
  });
}
void ApplierHookChain::OnConditionalOrderUpdate(DotOrder &order) {
  Tell([&](const ApplierHookRoles &h) { h.conditional.OnConditionalOrderUpdate(order); });
}
void ApplierHookChain::OnConditionalAdmin(DotOrder &order, double price) {
  Tell([&](const ApplierHookRoles &h) { h.conditional.OnConditionalAdmin(order, price); });
}
void ApplierHookChain::OnConditionalReject(DotOrder *order) {
  Tell([&](const ApplierHookRoles &h) { h.conditional.OnConditionalReject(order); });
}
// A change or a message goes out once: the first hook that sends it.
bool ApplierHookChain::SendCustomChange(const CustomChangeRecord &change, int32_t quantity) {
  return AnySays([&](const ApplierHookRoles &h) { return h.outlets.SendCustomChange(change, quantity); });
}
bool ApplierHookChain::SendNotice(const RouterStationNotice &notice) {
  return AnySays([&](const ApplierHookRoles &h) { return h.outlets.SendNotice(notice); });
}
bool ApplierHookChain::SendTradeReport(const RouterTradeReport &report) {
  return AnySays([&](const ApplierHookRoles &h) { return h.outlets.SendTradeReport(report); });
}
// The text is a view handed on uncopied, so a receiver that needs it after the call must copy it.
void ApplierHookChain::OnOrderListMessage(std::string_view text) {
  Tell([&](const ApplierHookRoles &h) { h.outlets.OnOrderListMessage(text); });
}
void ApplierHookChain::OnQuoteMessage(std::string_view text) {
  Tell([&](const ApplierHookRoles &h) { h.outlets.OnQuoteMessage(text); });
}
void ApplierHookChain::WriteSetting(const std::string &section, const std::string &key, const std::string &value) {
  Tell([&](const ApplierHookRoles &h) { h.outlets.WriteSetting(section, key, value); });
}

// The side is read while the appliers are being built, so its member must be declared ahead of
// them. The appliers take the chain's roles, not those of the own hooks, which is how receivers
// added later are heard without touching the appliers.
AppliersModule::AppliersModule(std::unique_ptr<ApplierDocumentSide> side, RouterTraceStore *trace,
                               DotOrderCollection &orders, OrderTransmission &transmission, PositionUpdates &positions,
                               const OrderMessageFilter &messages, const BranchOwnership &branches, Outbox outbox)
    : m_side(std::move(side)), m_transmission(transmission), m_ownHooks(positions, messages, branches),
      m_appliers(orders, RolesOf(m_chain), trace, m_side->Facts(), m_side->ConstructionSettings()),
      m_station(m_appliers, StationAppliers::Callbacks{.outbox = outbox}) {
  m_appliers.SetPorts(&m_side->UserPorts());
  m_ownHooks.SetReportPorts(&m_side->UserPorts());
  // The outbox getter is moved only now, after the station appliers took their copy in the
  // initializer list.
  m_ownHooks.SetOutbox(std::move(outbox));
  // The clock skew is measured from the copy of an order the station has
  // just sent.
  m_appliers.SetLastSentTimeSource([&transmission] { return transmission.GetLastSendTime(); });
  // An empty set installs the document's own ping routes, crosses and template lookup, so the
  // appliers have them before anyone fills the slot.
  SetOrderGroupHooks({});
}

// The set is replaced as a whole, not merged with the previous one: a call that gives only ping
// routes also puts the document's own crosses and template lookup back.
void AppliersModule::SetOrderGroupHooks(const OrderGroupHooks &hooks) {
  OrderGroupHooks chosen = hooks;
  if (!chosen.pingRoutes)
    chosen.pingRoutes = &m_side->PingRoutes();
  if (!chosen.crosses)
    chosen.crosses = &m_side->Crosses();
  if (!chosen.takePreassigned)
    chosen.takePreassigned = [this](int32_t number) { return m_transmission.TakePreassignedStrategy(number); };
  m_appliers.SetOrderGroupHooks(chosen);
}

// The appliers start with the construction settings and work with what they were last given, so
// this must be called for changed settings to reach them.
void AppliersModule::RefreshSettings() { m_appliers.SetSettings(m_side->CurrentSettings()); }

// The user's ports are fetched when the question is put, and the answer goes back to the
// destination table, which decides the letter returned.
char AppliersModule::GetPrimaryExchange(const std::string &route, const std::string &symbol) {
  return m_appliers.Destinations().GetPrimaryExchange(route, symbol,
                                                      [this](const std::string &asked, std::string &answer) {
                                                        return m_side->UserPorts().AskPrimaryExchange(asked, answer);
                                                      });
}

// Keep this in step with Connect: the interfaces it finds are listed as needs, and those it
// provides as offers.
ModuleDeclaration AppliersModule::Declare() const {
  return {.needs = Interfaces<OrderUpdateFanOut, OpenOrderPositions, OrderRouterSession>(),
          .optional = {},
          .offers = Interfaces<OrderAppliers, AppliersModule, ApplierSlots, StationAppliers, HotKeyRouteChoices>()};
}

// The followers are set before anything is offered, so a module that obtains the appliers finds
// the own hooks already connected. The provided objects are members of this module or the module
// itself and must not be used after it is gone.
void AppliersModule::Connect(ModuleContext &context) {
  m_ownHooks.SetFollowers(context.Find<OrderUpdateFanOut>(), context.Find<OpenOrderPositions>());
  context.Provide<OrderAppliers>(m_appliers);
  context.Provide<AppliersModule>(*this);
  context.Provide<ApplierSlots>(*this);
  context.Provide<StationAppliers>(m_station);
  context.Provide<HotKeyRouteChoices>(m_hotKeyRoutes);
  m_station.AddElements(context);
  // The waiting parent-order change requests, on the router's timer.
  if (OrderRouterSession *router = context.Find<OrderRouterSession>())
    router->SetParentOrderRequests([this] { m_appliers.OnMasterOrderRequestTimer(); });
}

} // namespace qel
