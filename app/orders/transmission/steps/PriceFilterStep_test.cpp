/*
 * Exercises the price filter around a quote of 10.00: which orders it examines, where exactly the
 * limits lie, and what happens without usable numbers. The scripted dialog answer is 1 for accept
 * and 2 for decline. Most rows use 2, so an order that passes shows that it was not asked about.
 */
#include <gtest/gtest.h>

#include <utility>

#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/testing/SendPathFixture.h"

namespace qel {
namespace {

// These rows use the default settings, under which a buy at 10.10 passes and one at 10.20 is over.
// The market and cross rows would be stopped by the answer 2 if the filter examined them.
TEST(PriceFilterStepTest, FarPricesAreAskedAboutAndOthersPass) {
  const struct {
    const char *name;
    const char *side;
    const char *price;
    int answer;
    SendVerdict verdict;
    // Text expected inside the router notice; empty means that the order passed without a question
    // and so without a notice.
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
    // Ask and bid are equal, so buys and sales are measured from the same 10.00.
    f.host.securities.securities["IBM"].ask = 10.00;
    f.host.securities.securities["IBM"].bid = 10.00;
    f.host.dialogs.priceFilterAnswer = c.answer;
    SendContext context = f.StockOrder();
    context.request.side = c.side;
    context.request.priceText = c.price;
    // Looked up again after the quote was changed, so the context holds the new ask and bid.
    context.security = f.host.securities.Find("IBM");
    TransmissionSettings settings;
    PriceFilterStep step(settings, f.host, f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.verdict);
    if (*c.notice) {
      ASSERT_EQ(f.host.router.Notices().size(), 1u);
      // Searches within the body, because the notice may hold more than the outcome text.
      EXPECT_NE(f.host.router.Notices()[0].body.find(c.notice), std::string::npos);
    } else {
      EXPECT_TRUE(f.host.router.Notices().empty());
    }
  }
}

// The limit is a price like any other: a buy or a sale exactly at it, or an
// increment inside it, passes; an increment outside is asked about. The
// limits here are not exact in binary (10 * 1.015 is 10.149999...).
TEST(PriceFilterStepTest, APriceExactlyAtTheLimitPasses) {
  const struct {
    double percent;
    const char *side;
    const char *price;
    bool asked;
  } cases[] = {
      {1, "BUY", "10.10", false},
      {1, "BUY", "10.09", false},
      {1, "BUY", "10.11", true},
      {1, "SL", "9.90", false},
      {1, "SL", "9.91", false},
      {1, "SL", "9.89", true},
      {1.5, "BUY", "10.15", false},
      {1.5, "BUY", "10.14", false},
      {1.5, "BUY", "10.16", true},
      {1.5, "SL", "9.85", false},
      {1.5, "SL", "9.86", false},
      {1.5, "SL", "9.84", true},
      {10, "BUY", "11.00", false},
      {10, "BUY", "10.99", false},
      {10, "BUY", "11.01", true},
      {10, "SL", "9.00", false},
      {10, "SL", "9.01", false},
      {10, "SL", "8.99", true},
      // A sub-penny price is compared at its own increment.
      {1.5, "BUY", "10.1501", true},
      {1.5, "SL", "9.8499", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << "% " << c.side << " " << c.price);
    SendPathFixture f;
    f.host.securities.securities["IBM"].ask = 10.00;
    f.host.securities.securities["IBM"].bid = 10.00;
    // Declining makes the verdict show whether the question was put: kStop means asked, kGo means
    // passed silently.
    f.host.dialogs.priceFilterAnswer = 2;
    SendContext context = f.StockOrder();
    context.request.side = c.side;
    context.request.priceText = c.price;
    context.security = f.host.securities.Find("IBM");
    TransmissionSettings settings;
    // Only the percentage is replaced. The row that passes at 11.00 therefore also relies on the
    // default amount limit being off or at least 1.00.
    settings.priceFilterRangePercent = c.percent;
    PriceFilterStep step(settings, f.host, f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), c.asked ? SendVerdict::kStop : SendVerdict::kGo);
    EXPECT_EQ(f.host.dialogs.priceFilterTexts.size(), c.asked ? 1u : 0u);
  }
  // The amount limit the same way: 10.00 and 0.15.
  for (const auto &[price, asked] : {std::pair{"10.15", false}, std::pair{"10.16", true}}) {
    SendPathFixture f;
    f.host.securities.securities["IBM"].ask = 10.00;
    f.host.dialogs.priceFilterAnswer = 2;
    SendContext context = f.StockOrder();
    context.request.priceText = price;
    context.security = f.host.securities.Find("IBM");
    TransmissionSettings settings;
    // Zero switches the percentage limit off, leaving 10.00 + 0.15 = 10.15 as the only limit.
    settings.priceFilterRangePercent = 0;
    settings.priceFilterRange = 0.15;
    PriceFilterStep step(settings, f.host, f.host, f.host, f.host);
    EXPECT_EQ(step.Run(context), asked ? SendVerdict::kStop : SendVerdict::kGo) << price;
  }
}

// Two cases share one fixture and one step: first a security without a quote, then one whose ask
// is infinite.
TEST(PriceFilterStepTest, NoQuoteAndAPriceThatIsNoNumber) {
  SendPathFixture f;
  // Blank facts replace the fixture's quote, which leaves the reference price at 0.
  f.host.securities.securities["IBM"] = SecurityFacts{};
  // The scripted answer accepts, so the stop below can come only from disallowAbovePriceFilter.
  f.host.dialogs.priceFilterAnswer = 1;
  TransmissionSettings settings;
  settings.disallowAbovePriceFilter = true;
  PriceFilterStep step(settings, f.host, f.host, f.host, f.host);
  SendContext context = f.StockOrder();
  context.security = f.host.securities.Find("IBM");
  EXPECT_EQ(step.Run(context), SendVerdict::kStop) << "only declined when above the filter is disallowed";
  // The setting also reaches the dialog, which is told to leave out its OK choice.
  EXPECT_TRUE(f.host.dialogs.priceFilterOkHidden);
  EXPECT_EQ(f.host.dialogs.priceFilterTexts.back(),
            "BUY 100 IBM at 10.45 QEL price filter couldn't be checked because we don't have a quote");
  f.host.rates["USD/USD"] = 1;
  f.host.securities.securities["IBM"].ask = 1e308;
  f.host.securities.securities["IBM"].last = 1e308;
  SendContext huge = f.StockOrder();
  huge.request.priceText = "99999999999999999999";
  huge.security = f.host.securities.Find("IBM");
  // Infinity is set on the context's security and gives a reference that is not finite. The step
  // then refuses in a box of its own instead of opening the filter dialog.
  huge.security->ask = std::numeric_limits<double>::infinity();
  EXPECT_EQ(step.Run(huge), SendVerdict::kStop);
  // This ending belongs to the outright refusal; the missing-quote question does not have it.
  EXPECT_TRUE(f.host.boxes.back().text.ends_with("  Order discarded.")) << f.host.boxes.back().text;
}

} // namespace
} // namespace qel
