// A headless document logged on to the test router on loopback, with a group
// module that fills the order-update slots as the parent-order and pair
// areas will: the router publishes a parent order, its child and a pair
// order, and each reaches its follower once, bound and filed as the fan-out
// promises.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderUpdateSlots.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/RouterDayTest.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// The parent-order manager and the pairs collection as one recording area.
// Parents are named by their branch and sequence ("AB-1"), which a child
// names in its "Y-" item.
class RecordingGroupArea : public qel::DocumentModule, qel::ParentOrderLinks, qel::PairOrderFollower {
public:
  const char *Name() const override { return "RecordingGroups"; }
  void Connect(qel::ModuleContext &context) override {
    qel::OrderUpdateSlots *slots = context.Find<qel::OrderUpdateSlots>();
    ASSERT_NE(slots, nullptr);
    slots->SetParentOrders(this);
    slots->SetPairs(this);
  }

  std::vector<std::string> told;

private:
  static std::string NameOf(qel::DotOrder &order) {
    return order.GetBranch() + "-" + std::to_string(order.GetSequence());
  }
  qel::MasterOrder *GetMasterOrder(qel::DotOrder &order) override {
    told.push_back("parent " + NameOf(order));
    std::unique_ptr<qel::MasterOrder> &parent = m_parents[NameOf(order)];
    if (!parent)
      parent = std::make_unique<qel::MasterOrder>(NameOf(order), order.GetSymbol(), order.GetSide());
    parent->SetOrder(&order);
    return parent.get();
  }
  qel::MasterOrder *GetMasterOfSlave(qel::DotOrder &order) override {
    const std::string &extra = order.GetCustomerExtra();
    const size_t at = extra.find("Y-");
    const std::string name = extra.substr(at + 2, extra.find(' ', at) - at - 2);
    const auto found = m_parents.find(name);
    return found == m_parents.end() ? nullptr : found->second.get();
  }
  qel::SlaveOrder *FindOrAddSlave(qel::MasterOrder &parent, qel::DotOrder &) override {
    m_children.push_back(std::make_unique<qel::SlaveOrder>(&parent));
    return m_children.back().get();
  }
  void OnOrderUpdate(qel::SlaveOrder &child, qel::DotOrder &order) override {
    told.push_back("child " + NameOf(order) + " of " + child.GetMaster()->GetName());
  }
  int32_t GetOpenQuantity(qel::MasterOrder &) override { return 0; }
  void OnOrderUpdate(qel::DotOrder &order, const dov::ZovevAdmin *, const dov::ZovevReport *) override {
    told.push_back("pair " + NameOf(order) + " " + order.GetExtraItemG());
  }

  std::map<std::string, std::unique_ptr<qel::MasterOrder>> m_parents;
  std::vector<std::unique_ptr<qel::SlaveOrder>> m_children;
};

class DocumentServicesFanOutTest : public testkit::RouterDayTest {
protected:
  bool Start() {
    m_router = std::make_unique<qel::tools::TestRouter>(testkit::EncipheredRouterOptions());
    if (m_router->Start(0) != 0)
      return false;
    auto area = std::make_unique<RecordingGroupArea>();
    m_groups = area.get();
    std::vector<std::unique_ptr<qel::DocumentModule>> areas;
    areas.push_back(std::move(area));
    m_doc = std::make_unique<qel::CBarDoc>(std::move(areas));
    LogOnToRouter("ST1");
    return true;
  }

  // A new order of branch AB as the router copies it back from its
  // destination queue; fields adds the customer extra.
  void PublishOrder(const char *queue, int sequence, const std::string &fields) {
    const std::string id = m_letters + "-AB-" + std::to_string(sequence);
    m_router->Publish(m_router->MakeMessage(
        queue, "RTR", 'X',
        "<DOVFIX 35=\"D\" 54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"TR1\" 60=\"" +
            std::to_string(m_date) + "-10:00:00\" 11=\"" + id + "\" 38=\"300\" 44=\"20\" " + fields + "/>"));
  }

  qel::DotOrder *Find(int sequence) {
    return m_doc->Desk().MainOrders().FindOrderByDateKey(m_date % 1000000, "AB", sequence);
  }

  RecordingGroupArea *m_groups = nullptr;
};

TEST_F(DocumentServicesFanOutTest, ParentChildAndPairOrdersReachTheirFollowersOnce) {
  ASSERT_TRUE(Start());
  PublishOrder("NYMASTER", 1, "11000=\"S-ST2\"");
  PublishOrder("ORDERS", 2, "11000=\"S-ST1 Y-AB-1\"");
  PublishOrder("ORDERS", 3, "11000=\"S-ST1 G-AAAAB\"");
  ASSERT_TRUE(m_loop.RunUntil([&] { return Find(1) && Find(2) && Find(3); }, 30'000, 10));

  EXPECT_EQ(m_groups->told, (std::vector<std::string>{"parent AB-1", "child AB-2 of AB-1", "pair AB-3 AAAAB"}));
  qel::DotOrder *parent = Find(1);
  qel::DotOrder *child = Find(2);
  ASSERT_NE(parent->GetMasterOrder(), nullptr);
  EXPECT_EQ(parent->GetMasterOrder()->GetOrder(), parent);
  ASSERT_NE(child->GetSlaveOrder(), nullptr);
  EXPECT_EQ(child->GetSlaveOrder()->GetMaster(), parent->GetMasterOrder());
  // The child is filed under the station that sent its parent.
  EXPECT_EQ(child->GetEffectiveItemS(), "ST2");
  EXPECT_EQ(Find(3)->GetEffectiveItemS(), "ST1");
}

} // namespace
