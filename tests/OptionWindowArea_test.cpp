// The option windows' area on a document logged on to the test router:
// connected through the window areas' lifecycle with the roles the
// program's start-up finds, it offers the option chain windows' station,
// their open set and the openers' reach of them; a chain window opened
// through the area's opener is found by its id, answers the document's
// default option customer, reads the option position store through the
// set's positions, and follows this station's sweep orders through
// the option hit-bid slot until the area closes, when the window goes and
// every view is taken back.
#include "app/trading/windows/OptionWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/document/BarDoc.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/positions/options/OptionPositions.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionPointNClickPositions.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/DocumentOptionTicketView.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class OptionWindowAreaOnRouter : public testkit::DocumentOnRouter {};

TEST_F(OptionWindowAreaOnRouter, ItsChainWindowsOpenThroughItsOpenerAndGoWhenItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *sweepSlot = roles.Find<OptionHitBidFollowerSlot>();
  ASSERT_NE(sweepSlot, nullptr);
  ASSERT_FALSE(sweepSlot->HasOptionHitBidFollower());
  AreaHostOverPort host(roles, m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<OptionWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  auto *view = host.views.Find<OptionPointNClickView>();
  auto *open = host.views.Find<COptionPointNClickVector>();
  auto *openers = host.views.Find<OptionPointNClickWindows>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(openers, nullptr);
  EXPECT_EQ(host.views.Find<OptionChainStation>(), view) << "the ladders' releases are the chains' station";
  EXPECT_TRUE(sweepSlot->HasOptionHitBidFollower()) << "the sweeps reach the windows";
  EXPECT_EQ(view->DefaultAccount("IBM"), m_doc->GetDefaultCustomerForSymbol("IBM", true));
  // The windows' positions and delta-neutral trade come with the set.
  ASSERT_NE(open->Positions(), nullptr);
  EXPECT_EQ(open->Positions()->PositionStore(), roles.Find<COptionPositions>());
  ASSERT_NE(open->DeltaNeutral(), nullptr);
  EXPECT_FALSE(open->DeltaNeutral()->UnderlyingStock("NOSUCH").has_value());

  testkit::DocumentOptionTicketView orders(*m_doc);
  open->SetOrders(&orders);
  const std::string key = openers->GetFreeWindowKey();
  ASSERT_FALSE(key.empty());
  const PointNClickWindowId window = openers->OpenWindow(key, std::nullopt);
  ASSERT_NE(window, 0);
  EXPECT_EQ(open->size(), 1U);
  EXPECT_EQ(openers->OpenWindows(), std::vector<PointNClickWindowId>{window});
  EXPECT_EQ(openers->OpenWindow(key, std::nullopt), 0) << "a key already open opens nothing";
  EXPECT_EQ(open->size(), 1U);

  areas.Close();
  EXPECT_FALSE(sweepSlot->HasOptionHitBidFollower());
  EXPECT_EQ(host.views.Find<OptionPointNClickView>(), nullptr);
  EXPECT_EQ(host.views.Find<COptionPointNClickVector>(), nullptr);
  EXPECT_EQ(host.views.Find<OptionPointNClickWindows>(), nullptr);
  EXPECT_EQ(host.views.Find<OptionChainStation>(), nullptr);
}

// The program's list holds the area, and its connect order puts nothing
// in a circle with it.
TEST_F(OptionWindowAreaOnRouter, TheProgramsAreasConnectWithIt) {
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  WindowAreas areas;
  AddProgramWindowAreas(areas);
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  EXPECT_NE(areas.Graph().find("Options"), std::string::npos);
  EXPECT_NE(host.views.Find<OptionPointNClickWindows>(), nullptr);
  areas.Close();
  EXPECT_EQ(host.views.Find<OptionPointNClickWindows>(), nullptr);
}

} // namespace
} // namespace qel
