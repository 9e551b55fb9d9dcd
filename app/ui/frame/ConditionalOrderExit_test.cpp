/*
 * Checks the exit adapter with no manager, with a real manager that holds no orders, and with one
 * order whose state the test switches by hand. The stub order reports whatever its public state
 * field holds, so nothing has to be triggered or routed.
 */
#include "app/ui/frame/ConditionalOrderExit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/orders/conditional/ConditionalOrder.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

namespace {

class StateOrder final : public ConditionalOrder {
public:
  explicit StateOrder(ConditionalOrderManager &manager) : ConditionalOrder(manager, nullptr) {}
  int GetKind() const override { return kCoStopOrder; }
  bool ProcessEvent(const ConditionalOrderEvent &) override { return false; }
  int GetState(std::string *) const override { return state; }
  bool CancelOrder(bool) override { return false; }
  EchoAttributes GetEchoAttributes() override { return {{"Ty", "Stop"}, {"Grp", GetId()}}; }
  std::string GetEchoWriterName() const override { return "StateOrder"; }
  int state = kCoActive;
};

// The close command warns while an order can still act, never without a manager.
TEST(ConditionalOrderExitTest, WarnsWhileAnOrderCanStillAct) {
  ConditionalOrderExit exit(nullptr);
  EXPECT_FALSE(exit.Exists());
  EXPECT_FALSE(exit.AnyLive());

  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  FakeConditionalOrderHost host;
  {
    // The inner scope destroys the manager while the loop is still installed. The adapter keeps
    // its pointer afterwards, so it must not be queried past this block.
    ConditionalOrderManager manager(host);
    exit.SetManager(&manager);
    EXPECT_TRUE(exit.Exists());
    EXPECT_FALSE(exit.AnyLive());
    auto made = std::make_unique<StateOrder>(manager);
    // Taken before the move, because made is null afterwards.
    StateOrder &order = *made;
    ASSERT_FALSE(manager.AddConditionalOrder(std::move(made), false).empty());
    EXPECT_TRUE(exit.AnyLive());
    order.state = kCoDone; // the manager's own tests cover every state
    EXPECT_FALSE(exit.AnyLive());
  }
  plat::SetLoop(nullptr);
}

} // namespace

} // namespace qel
