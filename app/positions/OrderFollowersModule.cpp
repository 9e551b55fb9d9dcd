#include "app/positions/OrderFollowersModule.h"

#include <utility>

#include "app/foundation/DocumentSettingsValue.h"

namespace qel {

ModuleDeclaration OrderFollowersModule::Declare() const {
  return {.needs = {}, .optional = {}, .offers = Interfaces<OrderUpdateSlots, OrderUpdateFanOut, OpenOrderPositions>()};
}

void OrderFollowersModule::Connect(ModuleContext &context) {
  context.Provide<OrderUpdateSlots>(m_fanOut.Slots());
  context.Provide<OrderUpdateFanOut>(m_fanOut);
  context.Provide<OpenOrderPositions>(m_openOrders);
}

// Initialisation's positions step comes after the settings rows are read:
// the notifications start there, never before the positions are loaded.
void OrderFollowersModule::OnStartupStep(StartupStep step) {
  if (step == StartupStep::kPositions)
    m_openOrders.SetOn(m_settings.custPosNotifications);
}

void OrderFollowersModule::SetPingRouteOrders(PingRouteUpdate update) {
  m_pingRoutes.m_update = std::move(update);
  m_fanOut.Slots().SetPingRoutes(m_pingRoutes.m_update ? &m_pingRoutes : nullptr);
}

// The group modules go before this one is freed; nothing reaches them after.
void OrderFollowersModule::TearDown() {
  m_openOrders.SetOn(false);
  m_openOrders.SetConditionalOrders(nullptr);
  m_fanOut.Slots() = OrderUpdateSlots{};
  m_pingRoutes.m_update = nullptr;
}

} // namespace qel
