/*
 * Ties the stock trading parts into the document: it offers their interfaces, takes both hit-bid
 * slots and passes locate elements to the manager. Connect looks up the other roles and claims the
 * slots, HandOver refreshes the late ones, and TearDown gives the slots back. A lookup may leave a
 * pointer null, so the code that uses one tests it first. A sweep order arriving through a slot
 * goes to the id set and then to the follower for its kind.
 */
#include "app/trading/StockTradingModule.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/StationIdentity.h"
#include "app/orders/DotOrder.h"
#include "app/trading/SprayManager.h"
#include "libdov/session/RouterClient.h"

namespace qel {

// Both callbacks read the module's pointers when called, not now, so they can be built before
// Connect has found anything. Until then the station id is empty and every ping id is refused.
StockTradingModule::StockTradingModule()
    : m_ids([this] { return m_station ? m_station->Identity().stationId : std::string(); }),
      // The day's ping ids are the document's: one set with the ping-route
      // id maker's.
      m_pings([this](const std::string &groupId) {
        // A true answer has also entered the id in the document's set, so the test and the claim
        // are one step for the caller.
        if (!m_foundation || m_foundation->IsPingRouteOrderIdInUse(groupId))
          return false;
        m_foundation->AddPingRouteOrderId(groupId);
        return true;
      }) {}

// TearDown may already have run; a second run finds m_slots null and touches no slot.
StockTradingModule::~StockTradingModule() { TearDown(); }

ModuleDeclaration StockTradingModule::Declare() const {
  return {.needs = Interfaces<StationRole, OrderUpdateSlots>(),
          .optional = {},
          .offers = Interfaces<HitBidIdSource, OptionHitBidFollowerSlot, StockHitBidFollowerSlot, StockLocateMgr,
                               RouteGroupBook>(),
          .late = Interfaces<SprayManagerSource, FoundationHost>()};
}

void StockTradingModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_slots = context.Find<OrderUpdateSlots>();
  context.Provide<HitBidIdSource>(*this);
  context.Provide<OptionHitBidFollowerSlot>(*this);
  context.Provide<StockHitBidFollowerSlot>(*this);
  context.Provide<StockLocateMgr>(m_locates);
  context.Provide<RouteGroupBook>(*this);
  // Picks up the late interfaces that are already there. HandOver overwrites both pointers, so it
  // can run again later.
  HandOver(context);
  // Both slots: the ids are one set for the stock and the option windows.
  if (m_slots) {
    m_slots->SetStockHitBidWindows(this);
    m_slots->SetOptionHitBidWindows(this);
  }
  // The locate desk's answers and the echoes of this station's requests,
  // stamped with the router's time of the message.
  context.AddRouterElement({.prefix = "<StockLocate", .name = "StockLocate", .handler = [this](const RouterMessage &m) {
                              // The manager's 0 or 1 is dropped: the handler answers true even
                              // when the element changed nothing.
                              m_locates.OnLocateMessage(dov::SystemTimeRecordToFileTime(&m.header), m.full);
                              return true;
                            }});
}

void StockTradingModule::HandOver(const ModuleContext &context) {
  m_sprays = context.Find<SprayManagerSource>();
  m_foundation = context.Find<FoundationHost>();
}

void StockTradingModule::FileOrder(DotOrder &order) {
  FileRouteGroupOrder(order, m_sprays ? m_sprays->Spray() : nullptr, m_pings);
}

SprayOrder *StockTradingModule::FindSprayOrder(const std::string &key) {
  // Asked for at each call and not kept, since the source may have no manager to give.
  SprayManager *sprays = m_sprays ? m_sprays->Spray() : nullptr;
  return sprays ? sprays->FindOrder(key) : nullptr;
}

void StockTradingModule::TearDown() {
  // A slot is cleared only while it still points here, so a list that another owner has set stays
  // in place. This must come before m_slots is dropped.
  if (m_slots && m_slots->StockHitBidWindows() == this)
    m_slots->SetStockHitBidWindows(nullptr);
  if (m_slots && m_slots->OptionHitBidWindows() == this)
    m_slots->SetOptionHitBidWindows(nullptr);
  m_optionFollower = nullptr;
  m_stockFollower = nullptr;
  m_slots = nullptr;
  m_sprays = nullptr;
  m_foundation = nullptr;
}

void StockTradingModule::OnHitBidTakeOfferOrder(DotOrder &order) {
  // Recorded before the follower runs and also when there is none, so the id counts as taken even
  // with no window open.
  m_ids.RecordOrder(order);
  if (HitBidWindowList *follower = order.IsOption() ? m_optionFollower : m_stockFollower)
    follower->OnHitBidTakeOfferOrder(order);
}

} // namespace qel
