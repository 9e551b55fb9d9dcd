#pragma once
// The main frame's exit check over the real conditional-order manager: the
// document installs it in FrameSubsystems::conditional_orders.
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class ConditionalOrderExit final : public ConditionalOrderExitCheck {
public:
  // manager may be null (none made yet); it must outlive this adapter.
  explicit ConditionalOrderExit(const ConditionalOrderManager *manager) : m_manager(manager) {}
  void SetManager(const ConditionalOrderManager *manager) { m_manager = manager; }

  bool Exists() const override { return m_manager != nullptr; }
  bool AnyLive() const override { return m_manager && m_manager->HasLiveOrders(); }

private:
  const ConditionalOrderManager *m_manager;
};

} // namespace qel
