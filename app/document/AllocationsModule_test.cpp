#include "app/document/AllocationsModule.h"

#include <gtest/gtest.h>

#include "app/document/DocumentModules.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/session/RouterClient.h"

namespace qel {
namespace {

// The store exists from its start-up step to its close, and the router's
// allocation elements and lines reach it through the document's tables.
TEST(AllocationsModuleTest, TheRouterTablesReachTheStoreBetweenItsSteps) {
  DocumentModules modules;
  AllocationsModule &module = modules.Add(std::make_unique<AllocationsModule>([] { return "TRD01"; }));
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

  modules.RunStep("Allocations");
  ASSERT_NE(module.Store(), nullptr);
  deliver();
  EXPECT_TRUE(module.IsSubAccount("S2"));
  EXPECT_EQ(module.Store()->TextAllocations().count("TRD01,3"), 1u);
  EXPECT_FALSE(modules.Elements().ApplyLine('t', RouterMessage{shares, shares, header})) << "not an allocation line";

  modules.RunStep("Allocations.Close");
  EXPECT_EQ(module.Store(), nullptr);
  EXPECT_FALSE(module.IsSubAccount("S2"));
}

} // namespace
} // namespace qel
