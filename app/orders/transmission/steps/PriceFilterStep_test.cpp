#include <gtest/gtest.h>

#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

TEST(PriceFilterStepTest, FarPricesAreAskedAboutAndOthersPass) {
  const struct {
    const char *name;
    const char *side;
    const char *price;
    int answer;
    SendVerdict verdict;
    const char *notice;
  } cases[] = {
      {"within", "BUY", "10.10", 2, SendVerdict::kGo, ""},
      {"declined", "BUY", "10.20", 2, SendVerdict::kStop, "QEL Price Filter Exceeded, order declined"},
      {"accepted", "BUY", "10.20", 1, SendVerdict::kGo, "QEL Price Filter Exceeded, order accepted"},
      {"market order", "BUY", "MKT", 2, SendVerdict::kGo, ""},
      {"cross", "CROSS", "10.20", 2, SendVerdict::kGo, ""},
      {"sale far below", "SL", "9.00", 2, SendVerdict::kStop, "QEL Price Filter Exceeded, order declined"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SendPathFixture f;
    f.host.securities.securities["IBM"].ask = 10.00;
    f.host.securities.securities["IBM"].bid = 10.00;
    f.host.dialogs.priceFilterAnswer = c.answer;
    SendContext context = f.StockOrder();
    context.request.side = c.side;
    context.request.priceText = c.price;
    context.security = f.host.securities.Find("IBM");
    TransmissionSettings settings;
    PriceFilterStep step(settings, f.host, f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict);
    if (*c.notice) {
      ASSERT_EQ(f.host.router.Notices().size(), 1u);
      EXPECT_NE(f.host.router.Notices()[0].body.find(c.notice), std::string::npos);
    } else {
      EXPECT_TRUE(f.host.router.Notices().empty());
    }
  }
}

TEST(PriceFilterStepTest, NoQuoteAndAPriceThatIsNoNumber) {
  SendPathFixture f;
  f.host.securities.securities["IBM"] = SecurityFacts{};
  f.host.dialogs.priceFilterAnswer = 1;
  TransmissionSettings settings;
  settings.disallowAbovePriceFilter = true;
  PriceFilterStep step(settings, f.host, f.host, f.host, f.host);
  SendContext context = f.StockOrder();
  context.security = f.host.securities.Find("IBM");
  EXPECT_EQ(step.Run(context), SendVerdict::kStop) << "only declined when above the filter is disallowed";
  EXPECT_TRUE(f.host.dialogs.priceFilterOkHidden);
  EXPECT_EQ(f.host.dialogs.priceFilterTexts.back(),
            "BUY 100 IBM at 10.45 QEL price filter couldn't be checked because we don't have a quote");
  f.host.rates["USD/USD"] = 1;
  f.host.securities.securities["IBM"].ask = 1e308;
  f.host.securities.securities["IBM"].last = 1e308;
  SendContext huge = f.StockOrder();
  huge.request.priceText = "99999999999999999999";
  huge.security = f.host.securities.Find("IBM");
  huge.security->ask = std::numeric_limits<double>::infinity();
  EXPECT_EQ(step.Run(huge), SendVerdict::kStop);
  EXPECT_TRUE(f.host.boxes.back().text.ends_with("  Order discarded.")) << f.host.boxes.back().text;
}

} // namespace
} // namespace qel
