#include "app/orders/OrderUpdateFanOut.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/BasketLists.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {
namespace {

using Log = std::vector<std::string>;

// One order over its own record.
struct FanOutOrder {
  FanOutOrder() : order(&record) {}
  OrderData record;
  DotOrderImpl order;
};

// Every slot, each writing its name to one log, so a test sees who was told
// and in which order.
struct RecordingBaskets : BasketCollectionPort {
  explicit RecordingBaskets(Log &log) : m_log(log) {}
  bool HasBasketID(const std::string &, const std::string &, const std::string &) const override { return false; }
  void FindOrLoadForOrder(DotOrder &) override { m_log.push_back("baskets"); }
  Log &m_log;
};

struct RecordingLists : LiztCollectionPort {
  explicit RecordingLists(Log &log) : m_log(log) {}
  bool HasListID(const std::string &, const std::string &, const std::string &) const override { return false; }
  void FindOrLoadForOrder(DotOrder &) override { m_log.push_back("lists"); }
  Log &m_log;
};

struct RecordingHitBidWindows : HitBidWindowList {
  RecordingHitBidWindows(Log &log, const char *name) : m_log(log), m_name(name) {}
  void OnHitBidTakeOfferOrder(DotOrder &) override { m_log.push_back(m_name); }
  Log &m_log;
  const char *m_name;
};

struct RecordingGroups : PairOrderFollower,
                         SpreadOrderFollower,
                         CrossOrderFollower,
                         ExerciseIdRecord,
                         OrderListFollower,
                         PingRouteFollower {
  explicit RecordingGroups(Log &log) : m_log(log) {}
  void OnOrderUpdate(DotOrder &, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override {
    m_log.push_back("pairs");
    m_records = {admin, report};
  }
  void AddLegOrder(DotOrder &) override { m_log.push_back("spreads"); }
  void FindOrAddCross(DotOrder &) override { m_log.push_back("crosses"); }
  void RecordOptionExerciseOrder(DotOrder &) override { m_log.push_back("exercises"); }
  void FindOrCreateForOrder(DotOrder &) override { m_log.push_back("order lists"); }
  void UpdatePingRouteOrder(DotOrder &, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) override {
    m_log.push_back("ping routes");
    m_records = {admin, report};
  }
  Log &m_log;
  std::pair<const dov::ZovevAdmin *, const dov::ZovevReport *> m_records{};
};

// The parent-order manager: parent-queue orders get a record each, a child
// finds the parent the test filed for it.
struct RecordingParents : ParentOrderLinks {
  explicit RecordingParents(Log &log) : m_log(log) {}
  MasterOrder *GetMasterOrder(DotOrder &order) override {
    ++m_parentLookups;
    std::unique_ptr<MasterOrder> &parent = m_parents[&order];
    if (!parent) {
      parent = std::make_unique<MasterOrder>("P", order.GetSymbol(), order.GetSide());
      parent->SetOrder(&order);
    }
    return parent.get();
  }
  MasterOrder *GetMasterOfSlave(DotOrder &order) override {
    ++m_childLookups;
    const auto found = m_parentOfChild.find(&order);
    return found == m_parentOfChild.end() ? nullptr : found->second;
  }
  SlaveOrder *FindOrAddSlave(MasterOrder &parent, DotOrder &) override {
    m_children.push_back(std::make_unique<SlaveOrder>(&parent));
    return m_children.back().get();
  }
  void OnOrderUpdate(SlaveOrder &, DotOrder &) override { m_log.push_back("child record"); }
  int32_t GetOpenQuantity(MasterOrder &) override { return 0; }

  Log &m_log;
  int m_parentLookups = 0;
  int m_childLookups = 0;
  std::map<DotOrder *, std::unique_ptr<MasterOrder>> m_parents;
  std::map<DotOrder *, MasterOrder *> m_parentOfChild;
  std::vector<std::unique_ptr<SlaveOrder>> m_children;
};

class DocumentFanOutTest : public ::testing::Test {
protected:
  DocumentFanOutTest() { FillAllSlots(); }

  void FillAllSlots() {
    OrderUpdateSlots &slots = fanOut.Slots();
    slots.SetBaskets(&baskets);
    slots.SetLists(&lists);
    slots.SetPairs(&groups);
    slots.SetSpreads(&groups);
    slots.SetCrosses(&groups);
    slots.SetOptionHitBidWindows(&optionWindows);
    slots.SetStockHitBidWindows(&stockWindows);
    slots.SetExerciseIds(&groups);
    slots.SetOrderLists(&groups);
    slots.SetPingRoutes(&groups);
    slots.SetParentOrders(&parents);
  }

  Log log;
  RecordingBaskets baskets{log};
  RecordingLists lists{log};
  RecordingHitBidWindows optionWindows{log, "option windows"};
  RecordingHitBidWindows stockWindows{log, "stock windows"};
  RecordingGroups groups{log};
  RecordingParents parents{log};
  OrderUpdateFanOut fanOut;
};

// The rows hear what names the order's groups from the fan-out, which read
// it as it told the groups: for every kind of group, and for none, that is
// what a full reading of the order gives as the rows hear of it (no follower
// the fan-out told changed the order meanwhile).
TEST_F(DocumentFanOutTest, TheRowsHearWhetherTheOrderNamesAGroupAsAFullReadingGivesIt) {
  struct RecordingRows : BlotterOrderFollower {
    void AddOrder(DotOrder &) override {}
    void OnOrderUpdate(DotOrder &order, const OrderGroupFacts &facts) override {
      heard.push_back(facts.namesAGroup);
      full.push_back(GroupFactsOf(order).namesAGroup);
    }
    std::vector<bool> heard, full;
  } rows;
  fanOut.Slots().SetBlotter(&rows);
  const struct {
    const char *account;
    const char *clearingCode;
    const char *group;
    const char *orderList;
    bool namesAGroup;
  } cases[] = {
      {"A100", "", "", "", false},
      {"A.B", "", "", "", false},
      {"A.B.", "", "", "", false},
      {"A.B..C", "", "", "", false},
      {"A.B.NA1", "", "", "", true},
      {"A.B.AC", "", "", "", true},
      {"A100", "MZ", "", "", true},
      {"A100", "", "AAB1", "", true},
      {"A100", "", "BSP1", "", true},
      {"A100", "", "CCR1", "", true},
      {"A100", "", "DHB1", "", true},
      {"A100", "", "EEX1", "", true},
      {"A100", "", "FPG1", "", true},
      {"A100", "", "KSP1", "", true},
      {"A100", "", "ZZZ", "", true},
      {"A100", "", "", "OL1", true},
      {"A.B.NA1", "MZ", "AAB1", "OL1", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.account) + " / " + c.clearingCode + " / " + c.group + " / " + c.orderList);
    FanOutOrder o;
    o.order.SetAccount(c.account);
    o.order.SetClearingCode(c.clearingCode);
    o.order.SetExtraItemG(c.group);
    o.order.SetListId(c.orderList);
    rows.heard.clear();
    rows.full.clear();
    fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
    ASSERT_EQ(rows.heard.size(), 1u);
    EXPECT_EQ(rows.heard[0], c.namesAGroup);
    EXPECT_EQ(rows.full[0], c.namesAGroup);
  }
}

TEST_F(DocumentFanOutTest, NullOrderTellsNobody) {
  fanOut.NotifyOrderUpdate(nullptr, nullptr, nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(parents.m_parentLookups + parents.m_childLookups, 0);
}

// The basket or list id (third part of the account) picks the collection
// before the group letter is looked at; the order-list and ping-route
// followers are told besides, in that order.
TEST_F(DocumentFanOutTest, EachOrderReachesTheComponentItsIdsName) {
  struct Case {
    const char *account;
    const char *group;
    const char *listId;
    char instrument;
    Log told;
  };
  const Case cases[] = {
      {"ACC.1.MZ", "", "", 'S', {"baskets"}},
      {"ACC.1.NA", "", "", 'S', {"lists"}},
      {"ACC.1.ZZ", "", "", 'S', {"lists"}},
      {"ACC.1.N", "", "", 'S', {"baskets"}}, // "N" sorts below "NA"
      {"ACC.1.AB", "AAAAB", "L7", 'S', {"baskets", "order lists"}},
      {"ACC", "FAAAB", "L7", 'S', {"order lists", "ping routes"}},
      {"ACC", "FAAAB", "", 'S', {"ping routes"}},
      {"ACC", "AAAAB", "", 'S', {"pairs"}},
      {"ACC", "BAAAB", "", 'S', {"spreads"}},
      {"ACC", "CAAAB", "", 'S', {"crosses"}},
      {"ACC", "DAAAB", "", 'C', {"option windows"}},
      {"ACC", "DAAAB", "", 'P', {"option windows"}},
      {"ACC", "DAAAB", "", 'S', {"stock windows"}},
      {"ACC", "EAAAB", "", 'P', {"exercises"}},
      {"ACC", "GAAAB", "", 'S', {}},
      {"ACC", "", "", 'S', {}},
      {"ACC.1", "", "L7", 'S', {"order lists"}},
  };
  for (const Case &c : cases) {
    FanOutOrder o;
    o.record.account = c.account;
    o.record.itemG = c.group;
    o.record.listId = c.listId;
    o.record.instrument = c.instrument;
    log.clear();
    fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
    EXPECT_EQ(log, c.told) << c.account << " " << c.group << " " << c.listId << " " << c.instrument;
  }
}

// A routed order carries its basket or list id as the third part of its
// account line, which the router reports apart from the account; it wins
// over a dotted account text.
TEST_F(DocumentFanOutTest, TheReportedThirdIdentityPartNamesTheBasketOrList) {
  const struct {
    const char *account;
    const char *identityPart;
    Log told;
  } cases[] = {
      {"ACC1", "AB", {"baskets"}}, {"ACC1", "ABB", {"baskets"}}, // a back-out order
      {"ACC1", "NC", {"lists"}},   {"ACC.1.NC", "AB", {"baskets"}}, {"ACC1", "", {}},
  };
  for (const auto &c : cases) {
    FanOutOrder o;
    o.record.account = c.account;
    o.record.thirdIdentityPart = c.identityPart;
    log.clear();
    fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
    EXPECT_EQ(log, c.told) << c.account << " " << c.identityPart;
  }
}

// An empty slot ends the chain: nothing else is tried in its place.
TEST_F(DocumentFanOutTest, EmptySlotTellsNobodyElse) {
  fanOut.Slots().SetPairs(nullptr);
  fanOut.Slots().SetBaskets(nullptr);
  fanOut.Slots().SetStockHitBidWindows(nullptr);
  for (const auto &[account, group] :
       std::vector<std::pair<std::string, std::string>>{{"ACC", "AAAAB"}, {"ACC.1.AB", ""}, {"ACC", "DAAAB"}}) {
    FanOutOrder o;
    o.record.account = account;
    o.record.itemG = group;
    fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
  }
  EXPECT_TRUE(log.empty()) << log.front();
  // Without the order-list and ping-route followers such orders pass too.
  fanOut.Slots() = OrderUpdateSlots{};
  FanOutOrder ping;
  ping.record.itemG = "FAAAB";
  ping.record.listId = "L1";
  fanOut.NotifyOrderUpdate(&ping.order, nullptr, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(DocumentFanOutTest, PairsAndPingRoutesGetTheMessageRecords) {
  dov::ZovevAdmin admin;
  dov::ZovevReport report;
  FanOutOrder pair;
  pair.record.itemG = "AAAAB";
  fanOut.NotifyOrderUpdate(&pair.order, &admin, nullptr);
  EXPECT_EQ(groups.m_records.first, &admin);
  EXPECT_EQ(groups.m_records.second, nullptr);
  FanOutOrder ping;
  ping.record.itemG = "FAAAB";
  fanOut.NotifyOrderUpdate(&ping.order, nullptr, &report);
  EXPECT_EQ(groups.m_records.first, nullptr);
  EXPECT_EQ(groups.m_records.second, &report);
}

// A pending order may still be re-bound; the first update after the
// acknowledgement binds it for the last time.
TEST_F(DocumentFanOutTest, OrderIsBoundUntilTheUpdateAfterItsAcknowledgement) {
  FanOutOrder o;
  o.record.targetLocation = "NYMASTER";
  for (int n = 0; n < 3; ++n)
    fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
  EXPECT_EQ(parents.m_parentLookups, 3);
  EXPECT_FALSE(o.order.GetFlagD());
  o.record.answeredByRouter = true;
  fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
  EXPECT_TRUE(o.order.GetFlagD());
  fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
  fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
  EXPECT_EQ(parents.m_parentLookups, 4);
  EXPECT_NE(o.order.GetMasterOrder(), nullptr);
}

TEST_F(DocumentFanOutTest, OnlyParentQueueAndChildOrdersAreLinked) {
  FanOutOrder plain;
  plain.record.targetLocation = "MASTERX";
  plain.record.customerExtra = "XY-P1";
  fanOut.NotifyOrderUpdate(&plain.order, nullptr, nullptr);
  EXPECT_EQ(parents.m_parentLookups + parents.m_childLookups, 0);
  EXPECT_EQ(plain.order.GetMasterOrder(), nullptr);
  EXPECT_EQ(plain.order.GetSlaveOrder(), nullptr);

  // A child whose parent is unknown keeps no child record.
  FanOutOrder orphan;
  orphan.record.customerExtra = "G-AAAB Y-P1";
  fanOut.NotifyOrderUpdate(&orphan.order, nullptr, nullptr);
  EXPECT_EQ(parents.m_childLookups, 1);
  EXPECT_EQ(orphan.order.GetSlaveOrder(), nullptr);

  // Both at once: a parent-queue order that is itself a child.
  FanOutOrder both;
  both.record.targetLocation = "NYMASTER";
  both.record.customerExtra = "Y-P1";
  parents.m_parentOfChild[&both.order] = parents.GetMasterOrder(orphan.order);
  fanOut.NotifyOrderUpdate(&both.order, nullptr, nullptr);
  EXPECT_NE(both.order.GetMasterOrder(), nullptr);
  ASSERT_NE(both.order.GetSlaveOrder(), nullptr);
  EXPECT_EQ(both.order.GetSlaveOrder()->GetMaster(), parents.GetMasterOrder(orphan.order));
}

// The child record is told, and the child order is filed under the station
// that sent its parent.
TEST_F(DocumentFanOutTest, ChildOfAnotherStationsParentReadsThatStation) {
  FanOutOrder parentOrder;
  parentOrder.record.targetLocation = "NYMASTER";
  parentOrder.record.itemS = "ST2";
  fanOut.NotifyOrderUpdate(&parentOrder.order, nullptr, nullptr);
  FanOutOrder child;
  child.record.itemS = "ST1";
  child.record.customerExtra = "Y-P1";
  parents.m_parentOfChild[&child.order] = parentOrder.order.GetMasterOrder();
  fanOut.NotifyOrderUpdate(&child.order, nullptr, nullptr);
  EXPECT_EQ(log, Log{"child record"});
  EXPECT_EQ(child.order.GetEffectiveItemS(), "ST2");
  EXPECT_EQ(child.order.GetExtraItemS(), "ST1");
}

TEST_F(DocumentFanOutTest, ParentCachesAreDroppedAndACancelOfAllThatIsLeftFlagged) {
  struct Case {
    int32_t quantity;
    int32_t executed;
    int32_t pendingCancel;
    bool flagged;
  };
  const Case cases[] = {{300, 0, 300, true}, {300, 0, 200, false}, {300, 300, 0, false}, {500, 200, 300, true}};
  for (const Case &c : cases) {
    parents.m_parents.clear(); // each case its own parent record
    FanOutOrder o;
    o.record.targetLocation = "NYMASTER";
    o.record.quantity = c.quantity;
    o.record.executed = c.executed;
    o.record.pendingCancel = c.pendingCancel;
    MasterOrder *parent = parents.GetMasterOrder(o.order);
    parent->Cached() = {.cancelled = 5, .executed = 6, .executedAtOpen = 7};
    fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
    ASSERT_EQ(o.order.GetMasterOrder(), parent);
    EXPECT_EQ(parent->IsCancelAllPending(), c.flagged) << c.quantity << "/" << c.pendingCancel;
    EXPECT_EQ(parent->Cached().cancelled, MasterOrder::kNotComputed);
    EXPECT_EQ(parent->Cached().executed, MasterOrder::kNotComputed);
    EXPECT_EQ(parent->Cached().executedAtOpen, MasterOrder::kNotComputed);
  }
}

// Once set, the flag stays: a later update with less pending does not clear it.
TEST_F(DocumentFanOutTest, CancelAllPendingIsNeverCleared) {
  FanOutOrder o;
  o.record.targetLocation = "NYMASTER";
  o.record.quantity = 100;
  o.record.pendingCancel = 100;
  fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
  o.record.pendingCancel = 0;
  fanOut.NotifyOrderUpdate(&o.order, nullptr, nullptr);
  EXPECT_TRUE(o.order.GetMasterOrder()->IsCancelAllPending());
}

} // namespace
} // namespace qel
