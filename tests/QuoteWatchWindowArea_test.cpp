// The quote watches' window area on a document logged on to the test
// router: connected through the window areas' lifecycle with the roles the
// program's start-up finds, it offers the time-and-sales windows' station
// and open list and the alert windows' station, and is the quote
// processors' requery and the price alert check's notification window until
// it closes.
#include "app/marketdata/windows/QuoteWatchWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/SecurityStatusAlertsViews.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class QuoteWatchWindowAreaOnRouter : public testkit::DocumentOnRouter {};

// The stations read the document's securities and alerts, the processors'
// requery and the alerts' notification slots are filled while the area is
// connected, and at the close the slots are emptied and every view taken
// back.
TEST_F(QuoteWatchWindowAreaOnRouter, OffersItsStationsAndFillsTheQuoteModulesSlotsUntilItCloses) {
  ViewSet roles = FindWindowAreaRoles(*m_doc);
  auto *requery = roles.Find<TimeAndSalesWindowsRequerySlot>();
  ASSERT_NE(requery, nullptr);
  ASSERT_FALSE(requery->HasTimeAndSalesWindowsRequery());
  auto *alerts = roles.Find<PriceAlertWindowsSlot>();
  ASSERT_NE(alerts, nullptr);
  ASSERT_FALSE(alerts->HasPriceAlertNotification());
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
  EXPECT_TRUE(alerts->HasPriceAlertNotification());
  auto *alertWindows = host.views.Find<PriceAlertWindowsStation>();
  ASSERT_NE(alertWindows, nullptr);
  EXPECT_NE(host.views.Find<SecurityStatusAlertsStation>(), nullptr);
  EXPECT_EQ(alertWindows->PriceAlertManager(), alerts->PriceAlerts());

  areas.Close();
  EXPECT_FALSE(requery->HasTimeAndSalesWindowsRequery());
  EXPECT_FALSE(alerts->HasPriceAlertNotification());
  EXPECT_EQ(host.views.Find<PriceAlertWindowsStation>(), nullptr);
  EXPECT_EQ(host.views.Find<SecurityStatusAlertsStation>(), nullptr);
  EXPECT_EQ(host.views.Find<TimeAndSalesStation>(), nullptr);
  EXPECT_EQ(host.views.Find<CTimeAndSalesDlgVector>(), nullptr);
  EXPECT_EQ(host.views.Find<TimeAndSalesCompanions>(), nullptr);
}

} // namespace
} // namespace qel
