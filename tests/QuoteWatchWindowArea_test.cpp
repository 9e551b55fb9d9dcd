// The quote watches' window area on a document logged on to the test
// router: connected through the window areas' lifecycle with the roles the
// program's start-up finds, it offers the time-and-sales windows' station
// and open list and is the quote processors' requery until it closes.
#include "app/marketdata/windows/QuoteWatchWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class QuoteWatchWindowAreaOnRouter : public testkit::DocumentOnRouter {};

// The station reads the document's securities, the processors' requery
// slot is filled while the area is connected, and at the close the slot is
// emptied and every view taken back.
TEST_F(QuoteWatchWindowAreaOnRouter, OffersTheTimeAndSalesStationAndIsTheRequeryUntilItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *requery = roles.Find<TimeAndSalesWindowsRequerySlot>();
  ASSERT_NE(requery, nullptr);
  ASSERT_FALSE(requery->HasTimeAndSalesWindowsRequery());
  AreaHostOverPort host(roles, m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<QuoteWatchWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  auto *station = host.views.Find<TimeAndSalesStation>();
  auto *open = host.views.Find<CTimeAndSalesDlgVector>();
  auto *companions = host.views.Find<TimeAndSalesCompanions>();
  ASSERT_NE(station, nullptr);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(companions, nullptr);
  ASSERT_NE(roles.Find<QuoteSources>(), nullptr);
  EXPECT_EQ(station->TimeAndSalesSecurities(), roles.Find<QuoteSources>()->GetSecurities());
  EXPECT_NE(station->TimeAndSalesService(), nullptr);
  EXPECT_TRUE(open->Windows().empty());
  EXPECT_TRUE(companions->OpenKeys().empty());
  // No key, no window: nothing opens.
  EXPECT_EQ(companions->OpenWindow(""), 0u);
  EXPECT_TRUE(requery->HasTimeAndSalesWindowsRequery());

  areas.Close();
  EXPECT_FALSE(requery->HasTimeAndSalesWindowsRequery());
  EXPECT_EQ(host.views.Find<TimeAndSalesStation>(), nullptr);
  EXPECT_EQ(host.views.Find<CTimeAndSalesDlgVector>(), nullptr);
  EXPECT_EQ(host.views.Find<TimeAndSalesCompanions>(), nullptr);
}

} // namespace
} // namespace qel
