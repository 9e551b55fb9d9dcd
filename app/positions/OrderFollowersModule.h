#pragma once
// The document's order followers: the order-update fan-out with its slots
// and the open-order position notifications. Made after the positions and
// before the order router, so every group module connected later finds the
// slots (OrderUpdateSlots) and the conditional-order hook
// (OpenOrderPositions::SetConditionalOrders) in the context.
#include <functional>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/OrderUpdateFanOut.h"
#include "app/positions/OpenOrderPositions.h"

namespace qel {

struct DocumentSettings;

class OrderFollowersModule : public DocumentModule {
public:
  // settings: the document's; the notifications follow its
  // "CustPosNotifications" once initialisation has read it.
  OrderFollowersModule(CustomerPositionCollection &positions, const DocumentSettings &settings)
      : m_settings(settings), m_openOrders(positions, m_fanOut.Slots()) {}

  const char *Name() const override { return "OrderFollowers"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void TearDown() override;

  OrderUpdateFanOut &FanOut() { return m_fanOut; }
  OpenOrderPositions &OpenOrders() { return m_openOrders; }

  // The document's own ping-route follower fills the ping-route slot.
  using PingRouteUpdate =
      std::function<void(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report)>;
  void SetPingRouteOrders(PingRouteUpdate update);

private:
  class PingRouteCall : public PingRouteFollower {
  public:
    void UpdatePingRouteOrder(DotOrder &order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override {
      if (m_update)
        m_update(order, admin, report);
    }
    PingRouteUpdate m_update;
  };

  const DocumentSettings &m_settings;
  OrderUpdateFanOut m_fanOut;
  OpenOrderPositions m_openOrders;
  PingRouteCall m_pingRoutes;
};

} // namespace qel
