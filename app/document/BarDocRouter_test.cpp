/*
 * Feeds quote authorisation messages in through the document's OnData and checks the outcome in
 * its quote display settings. The session's branch and trader name are set first, because they
 * decide which User entries of a message apply.
 */
#include <gtest/gtest.h>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/UserSession.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "libdov/session/RouterClient.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

dov::RouterMessageHeader Header(int32_t number) {
  dov::RouterMessageHeader h;
  h.queue_name = "QUE1";
  h.number = number;
  h.type = 'X';
  return h;
}

TEST(BarDocRouterTest, QuoteAuthorisationForThisUserEntitlesItsFeeds) {
  // Declared before both documents, so it is destroyed after them.
  testkit::TempDir dir(true);
  CBarDoc doc;
  doc.Session().SetBranch("BR1");
  doc.Session().SetTraderName("TRADER");
  ASSERT_NE(&doc.Router().CreateOrderRouterClient(), nullptr);
  // The BR2 entry comes first and must be passed over; the second matches both BR1 and TRADER.
  doc.OnData("<QuoteAuth><User Br=\"BR2\" QF=\"O\"/><User Br=\"BR1\" Tr=\"TRADER\" QF=\"O\"/></QuoteAuth>", Header(1),
             "");
  EXPECT_TRUE(doc.QuoteDisplay().IsEntitled(QuoteDisplaySettings::kEntOptionQuotes));
  EXPECT_FALSE(doc.QuoteDisplay().IsEntitled(QuoteDisplaySettings::kEntStockQuotes));

  // A grant for another branch changes nothing.
  CBarDoc other;
  other.Session().SetBranch("BR9");
  other.OnData("<QuoteAuth><User Br=\"BR1\" QF=\"OSF\"/></QuoteAuth>", Header(1), "");
  // Walks the whole entitlement range, so a grant leaking into any one of them fails with its
  // index printed.
  for (int e = 0; e < QuoteDisplaySettings::kEntitlementCount; ++e)
    EXPECT_FALSE(other.QuoteDisplay().IsEntitled(static_cast<QuoteDisplaySettings::Entitlement>(e))) << e;
}

} // namespace
} // namespace qel
