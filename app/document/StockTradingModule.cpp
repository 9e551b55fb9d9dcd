#include "app/document/StockTradingModule.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/StationIdentity.h"
#include "libdov/session/RouterClient.h"

namespace qel {

StockTradingModule::StockTradingModule()
    : m_ids([this] { return m_station ? m_station->Identity().stationId : std::string(); }) {}

StockTradingModule::~StockTradingModule() { TearDown(); }

ModuleDeclaration StockTradingModule::Declare() const {
  return {.needs = Interfaces<StationRole, OrderUpdateSlots>(), .optional = {}, .offers = Interfaces<HitBidIdSource, StockLocateMgr>()};
}

void StockTradingModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_slots = context.Find<OrderUpdateSlots>();
  context.Provide<HitBidIdSource>(*this);
  context.Provide<StockLocateMgr>(m_locates);
  // The stock windows' slot; the option windows' is their own.
  if (m_slots)
    m_slots->SetStockHitBidWindows(this);
  // The locate desk's answers and the echoes of this station's requests,
  // stamped with the router's time of the message.
  context.AddRouterElement({.prefix = "<StockLocate",
                            .name = "StockLocate",
                            .handler = [this](const RouterMessage &m) {
                              m_locates.OnLocateMessage(dov::SystemTimeRecordToFileTime(&m.header), m.full);
                              return true;
                            }});
}

void StockTradingModule::TearDown() {
  if (m_slots && m_slots->StockHitBidWindows() == this)
    m_slots->SetStockHitBidWindows(nullptr);
  m_slots = nullptr;
}

void StockTradingModule::OnHitBidTakeOfferOrder(DotOrder &order) { m_ids.RecordOrder(order); }

} // namespace qel
