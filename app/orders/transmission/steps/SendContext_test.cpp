#include "app/orders/transmission/SendContext.h"

#include <gtest/gtest.h>

#include "app/orders/transmission/steps/StepSupport.h"
#include "app/orders/transmission/testing/SendPathFixture.h"
#include "platform/loop/HandlerRuns.h"
#include "platform/loop/ManualLoop.h"

namespace qel {
namespace {

// After a box the security is looked up again when the loop ran a handler
// meanwhile (a quote may have moved), or when nobody knows how old the
// snapshot is; a box that ran nothing keeps the snapshot without a look-up.
TEST(SendContextTest, TheSecurityIsLookedUpAgainOnlyWhenAHandlerMayHaveChangedIt) {
  const struct {
    const char *name;
    bool takenByTheSendPath; // else set from outside, as a step's test does
    bool handlerRuns;        // a quote arrives through the loop while the box is up
    double bidAfter;
    int lookupsAfter;
  } cases[] = {
      {"no handler ran", true, false, 10.40, 0},
      {"a quote arrived through the loop", true, true, 10.42, 1},
      {"a snapshot of unknown age", false, false, 10.40, 1},
      {"a snapshot of unknown age and a quote", false, true, 10.42, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    SendPathFixture f;
    plat::ManualLoop loop;
    const plat::WindowId quotes = loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
      f.host.securities.securities["IBM"].bid = 10.42;
      return plat::LResult{0};
    });
    SendContext context = f.StockOrder();
    if (c.takenByTheSendPath)
      context.TakeSecurity();
    const int lookups = f.host.securities.lookups;
    if (c.handlerRuns) {
      loop.PostMessage(quotes, plat::kWmUser, 0, 0);
      loop.RunPending();
    }
    context.RefreshAfterBox();
    ASSERT_TRUE(context.security);
    EXPECT_DOUBLE_EQ(context.security->bid, c.bidAfter);
    EXPECT_EQ(f.host.securities.lookups - lookups, c.lookupsAfter);
  }
}

// A symbol that stopped being a security while the box was up leaves the
// order without one, as before.
TEST(SendContextTest, ASecurityRefusedAfterTheBoxIsDropped) {
  SendPathFixture f;
  plat::ManualLoop loop;
  const plat::WindowId quotes = loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
    f.host.securities.refused.insert("IBM");
    return plat::LResult{0};
  });
  SendContext context = f.StockOrder();
  context.TakeSecurity();
  ASSERT_TRUE(context.security);
  loop.PostMessage(quotes, plat::kWmUser, 0, 0);
  loop.RunPending();
  context.RefreshAfterBox();
  EXPECT_FALSE(context.security);
}

// The steps' word test answers as a search of the whole text does: every
// byte counted, a NUL among them, the word at either end or longer than the
// text.
TEST(SendPathTextTest, ContainsAnswersAsTheTextsSearch) {
  const std::string withNul("10 STP\0 OB", 10);
  const struct {
    std::string text;
    const char *part;
  } cases[] = {
      {"", "OB"},
      {"OB", "OB"},
      {"25 OB", "OB"},
      {"OB 25", "OB"},
      {"O", "OB"},
      {"25.5", "MKT"},
      {"MKT CLO", " CLO"},
      {"MKT CLO", "CLO "},
      {withNul, " OB"},
      {withNul, "STP"},
      {"a\nNY OVR B-", "NY OVR B-"},
      {"NY OVR B", "NY OVR B-"},
      {"x", ""},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(sendpath::Contains(c.text, c.part), c.text.find(c.part) != std::string::npos) << c.text << " " << c.part;
}

// The child item's one search answers as the searches for " Y-" and "\"Y-"
// it replaced: at either end, at the text's start (no blank before it),
// after other letters, in the dialect's quotes, a NUL before it, repeated.
TEST(SendPathTextTest, ChildItemAnswersAsTheTwoSearches) {
  const std::string withNul("VWAP\0Y-1 Y", 11);
  const std::string nulBefore("A\0 Y-1", 7);
  const std::string cases[] = {
      "",
      "Y-",
      "Y-VWAP-1",
      " Y-",
      "\"Y-",
      "ACCT1 Y-VWAP-1 S-STA1",
      "11000=\"Y-VWAP\"",
      "ACCT1 XY-1",
      "BUY\nDAY\nACCT1 Y",
      "ACCT1 Y -1",
      "ACCT1 XY-1 Y-2",
      "YY-Y-Y- Y-",
      "\nY-1",
      withNul,
      nulBefore,
  };
  for (const std::string &text : cases)
    EXPECT_EQ(sendpath::HasChildItem(text),
              text.find(" Y-") != std::string::npos || text.find("\"Y-") != std::string::npos)
        << text;
}

} // namespace
} // namespace qel
