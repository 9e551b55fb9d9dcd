#include "app/document/StockTradingModule.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/StationIdentity.h"

namespace qel {

StockTradingModule::StockTradingModule()
    : m_ids([this] { return m_station ? m_station->Identity().stationId : std::string(); }) {}

StockTradingModule::~StockTradingModule() { TearDown(); }

ModuleDeclaration StockTradingModule::Declare() const {
  return {.needs = Interfaces<StationRole, OrderUpdateSlots>(), .optional = {}, .offers = Interfaces<HitBidIdSource>()};
}

void StockTradingModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_slots = context.Find<OrderUpdateSlots>();
  context.Provide<HitBidIdSource>(*this);
  // The stock windows' slot; the option windows' is their own.
  if (m_slots)
    m_slots->SetStockHitBidWindows(this);
}

void StockTradingModule::TearDown() {
  if (m_slots && m_slots->StockHitBidWindows() == this)
    m_slots->SetStockHitBidWindows(nullptr);
  m_slots = nullptr;
}

void StockTradingModule::OnHitBidTakeOfferOrder(DotOrder &order) { m_ids.RecordOrder(order); }

} // namespace qel
