#include "app/tools/allocations/AllocationsModule.h"

#include <gtest/gtest.h>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/session/RouterClient.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// The store exists from its start-up step to its close, and the router's
// allocation elements and lines reach it through the document's tables.
TEST(AllocationsModuleTest, TheRouterTablesReachTheStoreBetweenItsSteps) {
  DocumentModules modules;
  AllocationsModule &module = modules.Add(std::make_unique<AllocationsModule>([] { return "TRD01"; }));
  modules.Connect();
  dov::RouterMessageHeader header;
  const std::string group = R"(<AllocAcctGrp MSTR="M1" SUBA="S1 S2"/>)";
  const std::string shares = "DOV BR1 xxxx R 121626 1015\nLCL_MSG_ALOC_CS 20261216\nTRD01,3\nBR1 JSMITH P 1\nA1 100\n";
  auto deliver = [&] {
    size_t from = 0;
    const RouterElementRow *row = modules.Elements().Find(group, from);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->handler(RouterMessage{group, group, header}));
    EXPECT_TRUE(modules.Elements().ApplyLine('a', RouterMessage{shares, shares, header}));
  };
  deliver(); // before the step: nothing to apply to
  EXPECT_EQ(module.Store(), nullptr);

  modules.RunStep(StartupStep::kAllocations);
  ASSERT_NE(module.Store(), nullptr);
  deliver();
  EXPECT_TRUE(module.IsSubAccount("S2"));
  EXPECT_EQ(module.Store()->TextAllocations().count("TRD01,3"), 1u);
  EXPECT_FALSE(modules.Elements().ApplyLine('t', RouterMessage{shares, shares, header})) << "not an allocation line";

  modules.Close(ClosingPart::kAllocations);
  EXPECT_EQ(module.Store(), nullptr);
  EXPECT_FALSE(module.IsSubAccount("S2"));
}

// An order the allocations moved to another account reaches the streaming
// quotes, which keep their positions from their orders.
TEST(AllocationsModuleTest, AnAccountChangeReachesTheStreamingQuotes) {
  testkit::TempDir dir(true);
  TestOrders orders; // outlive the document
  CBarDoc doc;
  struct Quotes final : StreamingQuoteFollower {
    void OnOrderUpdate(DotOrder &order) override { told.push_back(&order); }
    std::vector<DotOrder *> told;
  } quotes;
  OrderGroupHooks hooks = doc.Appliers().GetOrderGroupHooks();
  hooks.streamingQuotes = &quotes;
  doc.Appliers().SetOrderGroupHooks(hooks);
  AllocationHost *host = doc.Modules().Find<AllocationHost>();
  ASSERT_NE(host, nullptr);
  DotOrder &order = orders.Make({.account = "NEW1"});
  host->OnOrderAccountChanged(order, "OLD1");
  EXPECT_EQ(quotes.told, (std::vector<DotOrder *>{&order}));
  hooks.streamingQuotes = nullptr;
  doc.Appliers().SetOrderGroupHooks(hooks);
}

// A parent order's blotter row as the allocations read it, from the
// document's own blotter: none before the order has a row, then whether the
// row shows its children.
TEST(AllocationsModuleTest, AParentsBlotterRowComesFromTheDocumentsBlotter) {
  testkit::TempDir dir(true);
  TestOrders orders; // outlive the document
  CBarDoc doc;
  AllocationHost *host = doc.Modules().Find<AllocationHost>();
  DocumentBlotterRows *blotter = doc.Modules().Find<DocumentBlotterRows>();
  ASSERT_NE(host, nullptr);
  ASSERT_NE(blotter, nullptr);
  DotOrder &order = orders.Make({.sequence = 5});
  EXPECT_EQ(host->GetBlotterRow(order), AllocationHost::BlotterRow::kNone);
  blotter->AddOrder(order);
  olvItem *row = order.GetBlotterItem();
  ASSERT_NE(row, nullptr);
  row->SetExpanded(false);
  EXPECT_EQ(host->GetBlotterRow(order), AllocationHost::BlotterRow::kCollapsed);
  row->SetExpanded(true);
  EXPECT_EQ(host->GetBlotterRow(order), AllocationHost::BlotterRow::kExpanded);
}

} // namespace
} // namespace qel
