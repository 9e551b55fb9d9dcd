// The destination and the foreign-suffix steps.
#include <gtest/gtest.h>

#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

TEST(DestinationStepTest, CmsFollowsTheDefaultStockDestination) {
  // The default replaces the route only when the route is CMS, and a default of DOT leaves CMS as
  // it is. An explicit route such as NYSE stays, whatever the default.
  const struct {
    const char *defaultDestination;
    const char *route;
    const char *expected;
  } cases[] = {{"X25", "CMS", "X25"}, {"DOT", "CMS", "CMS"}, {"X25", "NYSE", "NYSE"}};
  for (const auto &c : cases) {
    SendPathFixture f;
    f.host.defaultStockDestination = c.defaultDestination;
    OrderTransmission transmission(RolesOf(f.host), TransmissionSettings{});
    SendContext context = f.StockOrder();
    context.request.route = c.route;
    DestinationStep step(transmission);
    // The step's outcome is the destination it writes into the context; the verdict is kGo in all
    // three rows.
    EXPECT_EQ(step.Run(context), SendVerdict::kGo);
    EXPECT_EQ(context.destination, c.expected) << c.defaultDestination << " " << c.route;
  }
}

TEST(ForeignSuffixStepTest, ASuffixGoesOnlyToItsRoutes) {
  // An empty box text means that no box may appear; any other text must match the last box
  // exactly.
  const struct {
    const char *name;
    const char *symbol;
    const char *route;
    bool modification;
    SendVerdict verdict;
    const char *box;
  } cases[] = {
      {"no suffix", "IBM", "NYSE", false, SendVerdict::kGo, ""},
      {"allowed route", "VOD-L", "LSE", false, SendVerdict::kGo, ""},
      {"lower case and a trailing blank", "vod-l ", "LSE", false, SendVerdict::kGo, ""},
      {"a change", "VOD-L", "NYSE", true, SendVerdict::kGo, ""},
      {"a manual route", "VOD-L", "AWY", false, SendVerdict::kGo, ""},
      {"other route", "VOD-L", "NYSE", false, SendVerdict::kStop,
       "Symbols with the foreign suffix 'L' may only be sent to: ARCA,TAL.  Order discarded."},
      {"no route for it", "SAP-GY", "NYSE", false, SendVerdict::kStop,
       "New route needed to handle foreign suffix 'GY'. Order discarded. Call KTW @ (212) 555-0100"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SendPathFixture f;
    // LSE is a route for the suffix but is missing from routeList. An order to LSE still passes,
    // while the refusal for NYSE names only ARCA and TAL, in that order although TAL comes first
    // here. GY gets no entry, which leads to the "New route needed" text.
    f.host.suffixRoutes["L"] = {"TAL", "ARCA", "LSE"};
    f.host.routeList = {"NYSE", "ARCA", "TAL"};
    SendContext context = f.StockOrder();
    context.request.symbol = c.symbol;
    context.request.route = c.route;
    // With this flag set, VOD-L passes even to NYSE, the route that is refused for a new order.
    context.request.modification = c.modification;
    TransmissionSettings settings;
    ForeignSuffixStep step(settings, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict);
    if (*c.box) {
      EXPECT_EQ(f.host.boxes.back().text, c.box);
    } else {
      EXPECT_TRUE(f.host.boxes.empty());
    }
  }
}

} // namespace
} // namespace qel
