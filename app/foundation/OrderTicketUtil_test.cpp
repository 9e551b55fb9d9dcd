/*
 * Exercises the order-ticket helpers against fakes, so no real window, clock or user settings take
 * part. The QVR tests set a canned dialog answer, call through one helper, then look at the
 * returned strings, the recorded dialog setup and the prompts shown. The ticket-text tests need an
 * active document, which their fixture installs before each test and removes afterwards. The
 * remaining tests call free functions directly and replace the clock, settings directory or prompt
 * service only for the length of their own scope.
 */
#include "app/foundation/OrderTicketUtil.h"

#include <gtest/gtest.h>

#include "app/foundation/DocAccess.h"
#include "app/foundation/KtwCustomer.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/QvrDialog.h"
#include "app/foundation/testing/FakeFoundationHost.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

constexpr plat::WindowId kParent = 7;

class QvrTest : public ::testing::Test {
protected:
  // The dialog stub keeps the setup it was given, so a test can check title and choices after the
  // call. It returns m_answer as it stands at that moment, so a test has to fill m_answer before
  // it calls Ask().
  void SetUp() override {
    m_doc.branch = "QVR";
    WithDialogs(m_doc).qvr = [this](plat::WindowId parent, const QvrDialogSetup &setup) {
      ++m_shown;
      m_setup = setup;
      EXPECT_EQ(parent, kParent);
      return m_answer;
    };
  }
  bool Ask() { return AskQvrAdditionalInformation(m_doc, &m_request, m_source, m_time, kParent); }

  FakeFoundationHost m_doc;
  NewOrderRequest m_request;
  plat::ScriptedPromptService m_prompts;
  // Declared after m_prompts because it refers to it: members are destroyed in reverse order, so
  // the scope ends while the scripted service still exists.
  plat::ScopedPromptService m_scoped{m_prompts};
  QvrDialogResult m_answer;
  QvrDialogSetup m_setup;
  int m_shown = 0;
  // Starts as "old", like m_time, so that an empty result proves the call cleared the string and
  // did not merely leave it alone.
  std::string m_source = "old";
  std::string m_time = "old";
};

// "QVX" shares the first two letters with "QVR" but is not asked, so this question depends on more
// than the "QV" prefix that IsQvBranch looks at. Both strings still come back empty.
TEST_F(QvrTest, OtherBranchesAreNotAsked) {
  m_doc.branch = "QVX";
  EXPECT_TRUE(Ask());
  EXPECT_EQ(m_source, "");
  EXPECT_EQ(m_time, "");
  EXPECT_TRUE(AskQvrAdditionalInformation(m_doc, nullptr, m_source, m_time, kParent));
  EXPECT_TRUE(AskQvrAdditionalInformation(m_doc, &m_request, m_source, m_time, 0));
  EXPECT_EQ(m_shown, 0);
}

TEST_F(QvrTest, ChosenSourceAndTime) {
  m_answer = {true, "Email", "093000", false};
  EXPECT_TRUE(Ask());
  EXPECT_EQ(m_source, "Email");
  EXPECT_EQ(m_time, "093000");
  EXPECT_EQ(m_setup.title, "QVR Additional Information");
  EXPECT_EQ(m_setup.sourceChoices, (std::vector<std::string>{"Chat", "Email", "Phone"}));
  EXPECT_EQ(m_setup.checkLabel, "Discretionary");
  EXPECT_TRUE(m_prompts.shown().empty());
}

// The answer carries "Chat" and "100000" along with the tick, and neither may reach the caller:
// the source becomes "Discretionary" and the time is emptied. With ok false the order still goes
// ahead.
TEST_F(QvrTest, DiscretionaryWinsOverOkOrCancel) {
  for (bool ok : {true, false}) {
    m_answer = {ok, "Chat", "100000", true};
    EXPECT_TRUE(Ask());
    EXPECT_EQ(m_source, "Discretionary");
    EXPECT_EQ(m_time, "");
  }
}

TEST_F(QvrTest, CancelWithoutDiscretionaryRefusesTheOrder) {
  m_answer = {false, "", "", false};
  EXPECT_FALSE(Ask());
  EXPECT_EQ(m_source, "");
  ASSERT_EQ(m_prompts.shown().size(), 1u);
  EXPECT_EQ(m_prompts.last().text,
            "Orders sent through the QVR branch require this information if Discretionary is not checked. Please "
            "fill in the appropriate fields.");
  // The kind also holds bits outside the icon, so the mask picks out the icon before comparing.
  EXPECT_EQ(m_prompts.last().kind & plat::kMbIconMask, plat::kMbIconError);

  m_doc.dialogs.reset(); // no dialog to ask with: the order is refused
  EXPECT_FALSE(Ask());
}

class TicketTextTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_doc.stationId = "ST1";
    // The source captures this fixture, so TearDown has to clear it; otherwise a later lookup
    // would call into a destroyed object.
    SetActiveDocumentSource([this] { return &m_doc; });
  }
  void TearDown() override { SetActiveDocumentSource(nullptr); }
  FakeFoundationHost m_doc;
};

TEST_F(TicketTextTest, CustomerExtraWordsTheRequestDoesNotCarry) {
  NewOrderRequest request;
  // X-1 is missing from the result as well as Y-ABC.1, since the request carries both; only NOTE
  // comes back, with its trailing blank.
  EXPECT_EQ(ApplyCustomerExtraText(request, "NOTE Y-ABC.1 X-1", m_doc.stationId), "NOTE ");
  EXPECT_STREQ(request.Fields().itemY, "ABC.1");
  // Unknown items, repeated words and words the request writes back.
  // "ST1" is kept: the request writes it only inside its S- item.
  EXPECT_EQ(ApplyCustomerExtraText(request, "ACC.TR  Q-5 Q-6 HELLO HELLO S-ST1 ST1", m_doc.stationId),
            "Q-5 HELLO ST1 ");
  EXPECT_EQ(ApplyCustomerExtraText(request, "", m_doc.stationId), "");
}

TEST_F(TicketTextTest, RemoveTokenValue) {
  EXPECT_EQ(RemoveTokenValue("A-1 Y-PAR.2 B-3", "Y"), "A-1 B-3");
  // No item matches "Z", yet the text still changes: runs of blanks shrink to one and the trailing
  // blank goes.
  EXPECT_EQ(RemoveTokenValue("A-1   Y-PAR.2  B-3 ", "Z"), "A-1 Y-PAR.2 B-3");
  // The name has to match in case and from the start of the word, so y-2 and XY-3 stay while both
  // Y- items go.
  EXPECT_EQ(RemoveTokenValue("Y-1 y-2 XY-3 Y-4", "Y"), "y-2 XY-3");
  EXPECT_EQ(RemoveTokenValue("", "Y"), "");
}

TEST_F(TicketTextTest, HotKeyDescriptions) {
  NewOrderRequest option;
  option.SetOpenClose('O');
  option.SetCovered(1);
  option.SetSymbol("IBM");
  option.SetQuantity(10);
  option.SetRoute("ISE");
  option.SetCustomer("C1");
  option.SetTimeInForce("DAY");
  EXPECT_EQ(FormatOrderDescription(option, 2),
            "Option Open  Covered IBM Quantity: 10 Route: ISE Customer: C1 TIF: DAY ");

  NewOrderRequest stock;
  stock.ParseCustomerExtra("C9. A-SELFLOC");
  stock.SetSymbol("MSFT");
  stock.SetQuantity(500);
  stock.SetOrderTextField8("100");
  stock.SetMinQuantity("200");
  stock.SetPriceText("25.5");
  // Called after the setters because the text it builds takes up their values: M-100 from text
  // field 8, MQ-200 from the minimum quantity, and S-ST1 from the station passed here.
  stock.FormatCustomerExtra(m_doc.stationId);
  EXPECT_EQ(FormatOrderDescription(stock, 1),
            "Stock MSFT Quantity: 500 Max Show: 100 Min Quantity: 200 Price: 25.50 Customer: C9 "
            "CustomerExtra: C9 A-SELFLOC M-100 MQ-200 S-ST1 ");
  // Kind 0 is neither stock nor option, so the description starts at the symbol without a leading
  // word.
  EXPECT_EQ(FormatOrderDescription(stock, 0).substr(0, 5), "MSFT ");
}

TEST(OrderTicketUtilTest, RoundToTick) {
  // 10.123 lies between 202 and 203 ticks of 0.05, so up gives 10.15 and down gives 10.10.
  EXPECT_DOUBLE_EQ(RoundToTick(10.123, 0.05f, 2, true), 10.15);
  EXPECT_DOUBLE_EQ(RoundToTick(10.123, 0.05f, 2, false), 10.10);
  EXPECT_DOUBLE_EQ(RoundToTick(10.10, 0.05f, 2, true), 10.10);
  EXPECT_DOUBLE_EQ(RoundToTick(10.10, 0.05f, 2, false), 10.10);
  EXPECT_DOUBLE_EQ(RoundToTick(10.123, 0.0f, 2, true), 10.123);
  EXPECT_DOUBLE_EQ(RoundToTick(10.123, 0.001f, 2, true), 10.123); // finer than the decimals
  EXPECT_DOUBLE_EQ(RoundToTick(1.2345, 0.0005f, 4, true), 1.2345);
  // 1.23456 is about 2469.1 ticks of 0.0005; the next whole tick, 2470, is 1.235.
  EXPECT_DOUBLE_EQ(RoundToTick(1.23456, 0.0005f, 4, true), 1.235);
}

TEST(OrderTicketUtilTest, CapacityCodes) {
  KtwCustomer customer;
  customer.capacity = 'P';
  // The same customer yields a different letter in each of the next three calls, so side, market
  // maker flag and program trading each override the stored 'P'.
  EXPECT_EQ(GetOrderCapacityCode(&customer, "SSHRT EXEMPT", 0, ""), "E");
  EXPECT_EQ(GetOrderCapacityCode(&customer, "BUY", 1, ""), "O");
  EXPECT_EQ(GetOrderCapacityCode(&customer, "BUY", 0, "PT"), "C");
  EXPECT_EQ(GetOrderCapacityCode(nullptr, "BUY", 0, ""), "");
  const KtwCustomer agency;
  EXPECT_EQ(GetOrderCapacityCode(&agency, "BUY", 0, ""), "A");
}

TEST(OrderTicketUtilTest, NewYorkTimeStamps) {
  plat::FakeClock clock; // January: New York is five hours behind UTC
  plat::ScopedClock scoped(clock);
  clock.SetLocalOffset(-5 * plat::kFileTimePerHour);
  EXPECT_EQ(ToNewYorkTimeStamp("9:30"), "093000");
  EXPECT_EQ(ToNewYorkTimeStamp("9:30:15"), "093015");
  // The local zone is now one hour behind New York, so 9:30 becomes 10:30, and a bare "9" counts
  // as 9:00 and becomes 10:00.
  clock.SetLocalOffset(-6 * plat::kFileTimePerHour); // Chicago
  EXPECT_EQ(ToNewYorkTimeStamp("9:30"), "103000");
  EXPECT_EQ(ToNewYorkTimeStamp("9"), "100000");
  EXPECT_EQ(ToNewYorkTimeStamp(""), "");
  EXPECT_EQ(ToNewYorkTimeStamp("25:00"), "");
  EXPECT_EQ(ToNewYorkTimeStamp("-1:00"), "");
  // 65566 is 65536 + 30, so a minute cut to 16 bits would look like a valid 30. The hour in the
  // next check is too large for 32 bits in the same way.
  EXPECT_EQ(ToNewYorkTimeStamp("10:65566"), "");
  EXPECT_EQ(ToNewYorkTimeStamp("99999999999:00"), "");
}

TEST(OrderTicketUtilTest, TradeConditions) {
  EXPECT_EQ(TranslateTradeCondition('W'), "B");
  EXPECT_EQ(TranslateTradeCondition('1'), "N");
  EXPECT_EQ(TranslateTradeCondition('X'), "18");
  EXPECT_EQ(TranslateTradeCondition('A'), "");
  // Letters are case-sensitive: 'W' has a code, 'w' has none.
  EXPECT_EQ(TranslateTradeCondition('w'), "");
}

TEST(OrderTicketUtilTest, SmallTests) {
  EXPECT_TRUE(HasAtMostTwoDecimals("1.25 3.5"));
  EXPECT_FALSE(HasAtMostTwoDecimals("1.255"));
  // The second number decides here, so the check must not stop at the first one.
  EXPECT_FALSE(HasAtMostTwoDecimals("1.2 3.456"));
  EXPECT_TRUE(HasAtMostTwoDecimals("12"));
  EXPECT_TRUE(HasAtMostTwoDecimals("."));

  EXPECT_TRUE(IsIspRoute("CBOEISP"));
  // ISP has to end the route; at the front it does not count, and "SP" is shorter than the suffix
  // itself.
  EXPECT_FALSE(IsIspRoute("ISPX"));
  EXPECT_FALSE(IsIspRoute("SP"));

  EXPECT_TRUE(IsQvBranch("QVR"));
  EXPECT_TRUE(IsQvBranch("QVX1"));
  EXPECT_FALSE(IsQvBranch("qvr"));
  EXPECT_FALSE(IsQvBranch("Q"));
  EXPECT_FALSE(IsQvBranch(""));
}

TEST(OrderTicketUtilTest, SettingsDefaults) {
  testkit::TempDir dir(true);
  // Nothing is set yet: the stock show quantity has a built-in 100, while the other two stay
  // empty.
  EXPECT_EQ(GetDefaultMaxShowQuantity(), "100");
  EXPECT_EQ(GetDefaultMaxShowOptionQuantity(), "");
  EXPECT_EQ(GetDefaultMinQuantityStock(), "");
  dov::WriteIniString("PointNClick", "OtcMaxShowQuantity", "300");
  dov::WriteIniString("OptionPointNClick", "MaxShowQuantity", "5");
  EXPECT_EQ(GetDefaultMaxShowQuantity(), "300");
  EXPECT_EQ(GetDefaultMaxShowOptionQuantity(), "5");
  // The "Input" values take precedence over the point-and-click ones written above, so 300 gives
  // way to 200 and 5 to 10.
  dov::WriteIniString("Input", "DefaultMaxShow", "200");
  dov::WriteIniString("Input", "DefaultMaxShowOption", "10");
  dov::WriteIniString("Input", "DefaultMinQuantityStock", "50");
  EXPECT_EQ(GetDefaultMaxShowQuantity(), "200");
  EXPECT_EQ(GetDefaultMaxShowOptionQuantity(), "10");
  EXPECT_EQ(GetDefaultMinQuantityStock(), "50");

  dov::WriteIniString("OptionPointNClick", "DefaultCBOEDir", "CBOE-DIR");
  // Two different route endings lead to the same "DefaultCBOEDir" setting.
  EXPECT_EQ(GetOptionRouteIniValue("BORS"), "CBOE-DIR");
  EXPECT_EQ(GetOptionRouteIniValue("XC2"), "CBOE-DIR");
  EXPECT_EQ(GetOptionRouteIniValue("BISP"), ""); // set to nothing
  EXPECT_EQ(GetOptionRouteIniValue("BATS"), "");
}

TEST(OrderTicketUtilTest, SpreadLegs) {
  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scoped(prompts);
  dov::ZovevOrder leg;
  leg.destination = "ISE";
  leg.branch = "ABC";
  leg.sequence = 12;
  leg.date = 20180126;
  leg.time = 93000;
  leg.side = "BUY";
  leg.quantity = 5;
  leg.symbol = "IBM";
  std::vector<std::string> messages;
  ASSERT_TRUE(ConvertLegOrderToDovFix(leg, messages));
  // An assertion rather than an expectation, because the lines below index messages[0].
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("58=\"Pending\""), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("10006=\"SPREAD\""), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("10033="), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("10034="), std::string::npos) << messages[0];
  EXPECT_TRUE(prompts.shown().empty());
}

} // namespace

} // namespace qel

namespace qel {
namespace {

// Limits a percentage or an amount leaves a hair off a tick count at that
// tick; a limit between ticks allows the tick on its allowed side.
TEST(PriceLimitTest, PricesCompareWithLimitsAtTheirIncrement) {
  EXPECT_DOUBLE_EQ(PriceIncrement(10.15), 0.01);
  EXPECT_DOUBLE_EQ(PriceIncrement(10), 0.01);
  EXPECT_DOUBLE_EQ(PriceIncrement(0.1234), 0.0001);
  EXPECT_DOUBLE_EQ(PriceIncrement(-3.5), 0.01);
  // Each row gives a price, a limit and the expected answers; a price on the limit is neither
  // above nor below. In binary 0.1 + 0.2 is slightly more than 0.3, yet it must count as 0.3. For
  // 10.1234 no hundredth hits the limit, so 10.13 is above and 10.12 below, while 10.125 is
  // compared in thousandths.
  const struct {
    double price, limit;
    bool above, below;
  } cases[] = {
      {10.15, 10 * 1.015, false, false}, {10.16, 10 * 1.015, true, false}, {10.14, 10 * 1.015, false, true},
      {9.85, 10 * 0.985, false, false},  {9.84, 10 * 0.985, false, true},  {9.86, 10 * 0.985, true, false},
      {0.3, 0.1 + 0.2, false, false},    {10.13, 10.1234, true, false},    {10.12, 10.1234, false, true},
      {10.125, 10.1234, true, false},    {-1.5, -1.5, false, false},       {-1.49, -1.5, true, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsPriceAboveLimit(c.price, c.limit), c.above) << c.price << " " << c.limit;
    EXPECT_EQ(IsPriceBelowLimit(c.price, c.limit), c.below) << c.price << " " << c.limit;
  }
}

} // namespace
} // namespace qel
