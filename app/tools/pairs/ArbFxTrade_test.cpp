/*
 * Drives Arb::SendFXTrade for a leg in a foreign currency and checks either the order that reaches
 * the fake router or the message and log line that a refusal leaves. Tests start from a CadLeg,
 * change what their case needs, and then send a fill through SendFill or call SendFXTrade directly
 * for realignments and resends. The fake host supplies time, customers, quotes and answers to
 * questions, and records requests in sent and message boxes in boxes. SentFx parses the order text
 * again, so that fields are checked as the message carries them. Cases in a table each build their
 * own CadLeg, because a call leaves its side, quote and order count on the leg.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/foundation/OptionUtil.h"
#include "app/orders/transmission/SendContext.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// A pair whose leg 1, RY, trades in Canadian dollars with the currency
// hedge on, settled T+3; the currency quotes of the tiers 5 and 6 differ so
// that the order shows which tier priced it.
struct CadLeg {
  CadLeg() {
    // A fixed New York time, so the date code in the order ID can be predicted.
    plat::SystemTimeToFileTime({.wYear = 2024, .wMonth = 1, .wDay = 5, .wHour = 10}, host.newYorkNow);
    // The firm on the customer record makes the hedge take both firm and capacity from the
    // customer; P differs from the default A, so the order shows which was used.
    host.customers["ACC1"] = {.account = "ACC1", .firm = "FRMA", .accountIdCode = 'A'};
    host.capacityCode = "P";
    pair.m_description = "Pair One";
    pair.m_branch = "B12";
    pair.m_stationID = "STA1";
    pair.m_arbID = "AAAB";
    pair.m_key = "B12_STA1_AAAB";
    pair.m_customer1 = "ACC1";
    pair.m_customer2 = "ACC2";
    // The two routes differ so that a test can redirect one of them and see which the hedge
    // follows.
    pair.m_route1 = "NYSE";
    pair.m_route2 = "ARCA";
    ArbItem &leg = pair.m_item1;
    leg.SetSymbol("RY");
    FakePairSecurity &stock = host.AddSecurity("RY");
    stock.currency = "CAD";
    leg.m_security = &stock;
    leg.m_side = '1';
    leg.m_autoFx = 1;
    pair.m_item2.SetSymbol("TD");
    pair.m_item2.m_side = '2';
    // The zero selects T+3 settlement, so the quotes below need names ending in _TT+3 to be found.
    pair.SetLegFxPair(leg, "USD/CAD", 0);
    Quote("USD/CAD_Tarv5_TT+3", 1.35, 1.351, "QT5");
    Quote("USD/CAD_Tarv6_TT+3", 1.349, 1.352, "QT6");
    // The stock order that the fills belong to. It is not a currency hedge, so it can never pass
    // as a resend.
    fill.securityKey = "RY";
    fill.side = "BUY";
    fill.quantity = 1000;
    fill.filled = 1000;
  }

  // Adds a currency quote, or changes the one already held under that key. The key must match the
  // name SendFXTrade builds from pair, tier and settlement. The settlement date is the same for
  // all, as a zero date would refuse the order.
  FakePairSecurity &Quote(const std::string &key, double bid, double ask, const std::string &quoteId) {
    FakePairSecurity &security = host.AddSecurity(key, kKindCurrency);
    security.bid = bid;
    security.ask = ask;
    security.settlement = 20240110;
    security.quoteId = quoteId;
    return security;
  }

  // Reports a fill of the stock order on leg 1 and returns what SendFXTrade returned. The money is
  // shares times price times the multiplier of fill.
  bool SendFill(int32_t shares, double price) {
    dov::ZovevReport report;
    report.lastShares = shares;
    report.lastPrice = price;
    return pair.SendFXTrade(&pair.m_item1, &report, false, &fill);
  }

  // The order of these members matters: owner refers to host and pair points to owner, so each
  // must be built after, and destroyed before, the one it uses.
  FakePairHost host;
  FakeArbOwner owner{host};
  Arb pair{&owner};
  FakePairOrder fill;
};

struct SentFx {
  // Parsed with the same false flag that SendFXTrade passes to Format.
  explicit SentFx(const SendRequest &request) { message.Parse(request.orderText, false); }
  std::string Field(int tag) const { return message.GetFieldText(tag); }
  dov::CZovevFIX message;
};

TEST(ArbFxTrade, FillOfACadLegGivesTheCurrencyOrderFieldByField) {
  CadLeg w;
  // 1000 shares at 25.00 are 25000 Canadian dollars, and no currency is forced, so this is also
  // the order quantity.
  ASSERT_TRUE(w.SendFill(1000, 25.00));
  ASSERT_EQ(w.host.sent.size(), 1u);
  const SendRequest &request = w.host.sent[0];
  EXPECT_EQ(request.side, "BUY");
  EXPECT_EQ(request.quantity, 25000);
  // The request names the bare pair, while the message field below carries it with CURRENCY added.
  EXPECT_EQ(request.symbol, "USD/CAD");
  // Canadian dollars are bought at the bid of USD/CAD; the ask of 1.351 would show that the sides
  // were mixed up.
  EXPECT_EQ(request.priceText, "1.35");
  EXPECT_EQ(request.customer, "ACC1");
  EXPECT_EQ(request.route, "ANATFX");
  EXPECT_EQ(request.timeInForce, "DAY");
  EXPECT_EQ(request.branch, "B12");
  EXPECT_EQ(request.rateLimitFlag, 0);
  // USD/CAD does not end in USD, so the price for the checks is the reciprocal.
  EXPECT_DOUBLE_EQ(request.priceNumber, 1 / 1.35);
  EXPECT_TRUE(request.creditCheck);
  EXPECT_TRUE(request.limitCheck);
  EXPECT_FALSE(request.sideCheck);
  EXPECT_FALSE(request.modification);

  const SentFx sent(request);
  // The date comes from the host's New York clock, and !SEQ! must still stand in the text handed
  // to the router.
  EXPECT_EQ(sent.message.GetClOrdID(), EncodeDateCode(20240105) + "-B12-!SEQ!");
  EXPECT_EQ(sent.Field(dov::tag::kMsgType), "D");
  EXPECT_EQ(sent.Field(dov::tag::kOrdType), "F");
  EXPECT_EQ(sent.Field(dov::tag::kSecurityType), "FOR");
  EXPECT_EQ(sent.Field(dov::tag::kHandlInst), "1");
  EXPECT_EQ(sent.Field(dov::tag::kTimeInForce), "4");
  EXPECT_EQ(sent.Field(dov::tag::kText), "Pending");
  EXPECT_EQ(sent.Field(dov::tag::kSettlementText), "T+3");
  EXPECT_EQ(sent.Field(dov::tag::kQuoteID), "QT5");
  EXPECT_EQ(sent.Field(dov::tag::kSide), "1");
  EXPECT_EQ(sent.Field(dov::tag::kOrderQty), "25000");
  EXPECT_EQ(sent.Field(dov::tag::kSymbol), "USD/CAD CURRENCY");
  EXPECT_DOUBLE_EQ(sent.message.GetFieldDouble(dov::tag::kPrice), 1.35);
  // Firm and capacity both come from the customer record and replace the station's firm and the
  // default A.
  EXPECT_EQ(sent.Field(dov::tag::kDeliverToCompID), "FRMA");
  EXPECT_EQ(sent.Field(dov::tag::kRule80A), "P");
  EXPECT_FALSE(sent.message.HasField(dov::tag::kBranch));
  EXPECT_FALSE(sent.message.HasField(dov::tag::kSequence));
  // Compared whole, so the order of the items, the eight decimals of FQ- and the Z-Y of a plain
  // fill are all fixed here.
  EXPECT_EQ(sent.message.GetCustomerExtra(), "ACC1.TRD1 G-AAAB SD-20240110 FQ-25000.00000000 CN-ACC1 O-CAD Z-Y S-STA1");

  // The tier of 25,000 Canadian dollars is 5: the hedge's quote is that tier's.
  ASSERT_NE(w.pair.m_item1.m_fxSecurity, nullptr);
  EXPECT_EQ(w.pair.m_item1.m_fxSecurity->GetSymbol(), "USD/CAD_Tarv5_TT+3");
  // The quote is subscribed under the key of the pair, not under the arb ID alone.
  EXPECT_EQ(w.host.securityAsks.back().subscriber, "B12_STA1_AAAB");
  EXPECT_EQ(w.host.securityAsks.back().kind, kKindCurrency);
  EXPECT_EQ(w.pair.m_item1.m_fxSide, '1');
  EXPECT_EQ(w.pair.m_item1.m_sentOrderCount, 1);
  // An order that goes out without confirmation shows the user nothing.
  EXPECT_TRUE(w.host.boxes.empty());
}

TEST(ArbFxTrade, CurrencyTierPriceRouteAndSettlement) {
  struct Case {
    const char *name;
    std::function<void(CadLeg &)> arrange;
    int32_t shares;
    double price;
    std::string symbol; // of the hedge's quote security
    std::string priceText;
    int32_t quantity;
    std::string route;
    std::string extraTail; // the customer-extra items after CN-
    bool tPlus3;
    // Dollars per unit of the other currency: the price itself for EUR/USD, its reciprocal for
    // USD/CAD.
    double checkPrice;
  };
  // Some figures need working out. 60000 shares at 25 are 1,500,000 Canadian dollars, which is
  // above 1,100,000 US dollars at each of the quoted rates, hence tier 6. Forced into US dollars,
  // the hedge sells at the ask, so 25000 times 1.351 gives 33775 and the O- item turns to USD.
  const Case cases[] = {
      {"not dollar-based, tier 5: the bid", [](CadLeg &) {}, 1000, 25, "USD/CAD_Tarv5_TT+3", "1.35", 25000, "ANATFX",
       "O-CAD Z-Y", true, 1 / 1.35},
      {"selling: the ask", [](CadLeg &w) { w.pair.m_item1.m_side = '2'; }, 1000, 25, "USD/CAD_Tarv5_TT+3", "1.351",
       25000, "ANATFX", "O-CAD Z-Y", true, 1 / 1.351},
      {"large enough for tier 6 after conversion", [](CadLeg &) {}, 60000, 25, "USD/CAD_Tarv6_TT+3", "1.349", 1500000,
       "ANATFX", "O-CAD Z-Y", true, 1 / 1.349},
      {"spot",
       [](CadLeg &w) {
         // Spot drops _TT+3 from the quote's name, so a quote under the shorter key is needed. Its
         // price of 1.36 differs from the T+3 quotes to show which was used.
         w.pair.SetLegFxPair(w.pair.m_item1, "USD/CAD", 1);
         w.Quote("USD/CAD_Tarv5", 1.36, 1.37, "");
       },
       1000, 25, "USD/CAD_Tarv5", "1.36", 25000, "ANATFX", "O-CAD Z-Y", false, 1 / 1.36},
      {"dollar-based: the ask, the first three letters",
       [](CadLeg &w) {
         // The leg's currency comes from its security, so it must change along with the pair for
         // the dollar-based branch to be taken.
         w.host.AddSecurity("RY").currency = "EUR";
         w.pair.SetLegFxPair(w.pair.m_item1, "EUR/USD", 0);
         w.Quote("EUR/USD_Tarv5_TT+3", 1.08, 1.09, "QE");
       },
       1000, 25, "EUR/USD_Tarv5_TT+3", "1.09", 25000, "ANATFX", "O-EUR Z-Y", true, 1.09},
      {"dollar-based at 1,100,000: tier 6",
       [](CadLeg &w) {
         // Both tiers are quoted at different asks, so the price shows that 44000 times 25,
         // exactly 1,100,000, already falls in tier 6.
         w.host.AddSecurity("RY").currency = "EUR";
         w.pair.SetLegFxPair(w.pair.m_item1, "EUR/USD", 0);
         w.Quote("EUR/USD_Tarv5_TT+3", 1.08, 1.09, "");
         w.Quote("EUR/USD_Tarv6_TT+3", 1.07, 1.095, "");
       },
       44000, 25, "EUR/USD_Tarv6_TT+3", "1.095", 1100000, "ANATFX", "O-EUR Z-Y", true, 1.095},
      {"dollar-based at 1,099,999: tier 5",
       [](CadLeg &w) {
         // The same quotes with one unit less: 1,099,999 must stay in tier 5.
         w.host.AddSecurity("RY").currency = "EUR";
         w.pair.SetLegFxPair(w.pair.m_item1, "EUR/USD", 0);
         w.Quote("EUR/USD_Tarv5_TT+3", 1.08, 1.09, "");
         w.Quote("EUR/USD_Tarv6_TT+3", 1.07, 1.095, "");
       },
       1099999, 1, "EUR/USD_Tarv5_TT+3", "1.09", 1099999, "ANATFX", "O-EUR Z-Y", true, 1.09},
      {"an option fill: 100 a contract", [](CadLeg &w) { w.fill.valueMultiplier = 100; }, 10, 2, "USD/CAD_Tarv5_TT+3",
       "1.35", 2000, "ANATFX", "O-CAD Z-Y", true, 1 / 1.35},
      {"a destination ending in AUTOEX", [](CadLeg &w) { w.host.destinations["NYSE"] = "XAUTOEX"; }, 1000, 25,
       "USD/CAD_Tarv5_TT+3", "1.35", 25000, "AUTOEX", "O-CAD Z-Y", true, 1 / 1.35},
      {"the hedge leg takes leg 2's route",
       [](CadLeg &w) {
         // With leg 2 as the driver, leg 1 takes the second route, so only the destination of ARCA
         // is redirected.
         w.pair.m_item1.m_quantityType = 4; // leg 2 drives
         w.host.destinations["ARCA"] = "AUTOEX";
       },
       1000, 25, "USD/CAD_Tarv5_TT+3", "1.35", 25000, "AUTOEX", "O-CAD Z-Y", true, 1 / 1.35},
      {"currency-pair mode 2: the option feed's record and the dealer route",
       [](CadLeg &w) {
         // The record's bid of 1.33 must win over the 1.35 that the security under the same name
         // still shows.
         w.host.fxPairMode = 2;
         w.host.fxRecords["USD/CAD_Tarv5_TT+3"] = FakeFxQuoteRecord();
         FakeFxQuoteRecord &record = w.host.fxRecords["USD/CAD_Tarv5_TT+3"];
         record.bid = 1.33;
         record.ask = 1.34;
         record.settlementDate = 20240111;
       },
       1000, 25, "USD/CAD_Tarv5_TT+3", "1.33", 25000, "ABMOFX", "O-CAD Z-Y", true, 1 / 1.33},
      {"forced into US dollars", [](CadLeg &w) { w.pair.m_item1.m_forcedCurrency = "USD"; }, 1000, 25,
       "USD/CAD_Tarv5_TT+3", "1.351", 33775, "ANATFX", "O-USD Z-Y", true, 1 / 1.351},
  };
  for (const Case &c : cases) {
    CadLeg w;
    c.arrange(w);
    ASSERT_TRUE(w.SendFill(c.shares, c.price)) << c.name;
    ASSERT_EQ(w.host.sent.size(), 1u) << c.name;
    const SendRequest &request = w.host.sent[0];
    // Stops here on a missing quote, since the next line reads through the pointer.
    ASSERT_NE(w.pair.m_item1.m_fxSecurity, nullptr) << c.name;
    EXPECT_EQ(w.pair.m_item1.m_fxSecurity->GetSymbol(), c.symbol) << c.name;
    EXPECT_EQ(request.priceText, c.priceText) << c.name;
    EXPECT_EQ(request.quantity, c.quantity) << c.name;
    EXPECT_EQ(request.route, c.route) << c.name;
    EXPECT_DOUBLE_EQ(request.priceNumber, c.checkPrice) << c.name;
    const SentFx sent(request);
    EXPECT_EQ(sent.message.HasField(dov::tag::kSettlementText), c.tPlus3) << c.name;
    const std::string extra = sent.message.GetCustomerExtra();
    // The FQ- amount differs from case to case, so only the part from CN- to the station item is
    // compared.
    EXPECT_NE(extra.find("CN-ACC1 " + c.extraTail + " S-STA1"), std::string::npos) << c.name << ": " << extra;
  }
}

TEST(ArbFxTrade, RefusalsAreReportedAndSendNothing) {
  struct Case {
    const char *name;
    std::function<void(CadLeg &)> arrange;
    std::string text;
  };
  // The two range cases stop at different checks. A multiplier of 1e6 makes the money
  // 25,000,000,000, too large before any conversion; the last case passes with its money and fails
  // on the converted quantity.
  const Case cases[] = {
      {"no currency securities", [](CadLeg &w) { w.pair.SetLegFxPair(w.pair.m_item1, "", 0); },
       "Arb::SendFXTrade(): Invalid item or quote.  Check pair alignment, FX order NOT sent."},
      {"no currency price",
       [](CadLeg &w) {
         // Clears the bid of both tiers, so the case does not depend on which tier the amount
         // selects.
         for (const char *key : {"USD/CAD_Tarv5_TT+3", "USD/CAD_Tarv6_TT+3"})
           w.host.AddSecurity(key, kKindCurrency).bid = 0;
       },
       "Arb::SendFXTrade(): No price for FX.  Check pair alignment, FX order NOT sent."},
      {"no settlement date",
       [](CadLeg &w) {
         for (const char *key : {"USD/CAD_Tarv5_TT+3", "USD/CAD_Tarv6_TT+3"})
           w.host.AddSecurity(key, kKindCurrency).settlement = 0;
       },
       "Arb::SendFXTrade(): No settlement date for FX.  Check pair alignment, FX order NOT sent."},
      {"an account for off-floor options only", [](CadLeg &w) { w.host.customers["ACC1"].kind = '*'; },
       "Arb::SendFXTrade(): This customer account is only authorized\nto send Options orders in the off-floor "
       "account.  Check pair alignment, FX order NOT sent."},
      {"the send path refuses", [](CadLeg &w) { w.host.sendResult = 0; },
       "Arb::SendFXTrade(): SendMessageToRouter() failed.  Check pair alignment, FX order NOT sent."},
      {"the confirmation declined",
       [](CadLeg &w) {
         // The question is shown only with this flag set; the single answer prepared is No.
         w.pair.m_confirmFx = 1;
         w.host.answers = {plat::kIdNo};
       },
       "Arb::SendFXTrade(): You have opted to NOT send the FX Order NOT sent.  Check pair alignment."},
      {"money past the order's range", [](CadLeg &w) { w.fill.valueMultiplier = 1e6; },
       "Arb::SendFXTrade(): FX quantity exceeds maximum allowed value.  Check pair alignment, FX order NOT sent."},
      {"an order quantity past the range after conversion",
       [](CadLeg &w) {
         // The money of 80000 times 1000 times 25 is 2,000,000,000 and fits, but at 1.351 it
         // becomes 2,702,000,000 and does not.
         w.pair.m_item1.m_forcedCurrency = "USD";
         w.fill.valueMultiplier = 80000;
       },
       "Arb::SendFXTrade(): FX quantity exceeds maximum allowed value.  Check pair alignment, FX order NOT sent."},
  };
  for (const Case &c : cases) {
    CadLeg w;
    c.arrange(w);
    EXPECT_FALSE(w.SendFill(1000, 25.00)) << c.name;
    // The case with a send result of 0 gets as far as the router, so an empty list is expected
    // only from the others.
    if (w.host.sendResult == 1) {
      EXPECT_TRUE(w.host.sent.empty()) << c.name;
    }
    ASSERT_FALSE(w.host.boxes.empty()) << c.name;
    // The last box is the refusal; when confirmation is declined, the question comes before it.
    EXPECT_EQ(w.host.boxes.back().text, c.text) << c.name;
    EXPECT_EQ(w.host.notices.size(), 1u) << c.name;
    EXPECT_EQ(w.pair.m_item1.m_sentOrderCount, 0) << c.name;
    // These refusals leave the pair running, unlike a text that is not fit for the message.
    EXPECT_EQ(w.pair.m_paused, 0) << c.name;
  }

  CadLeg w;
  // Neither call gives anything to hedge: the first has no leg, and the second has an order that
  // is not a rejected currency hedge and comes without a report.
  EXPECT_FALSE(w.pair.SendFXTrade(nullptr, nullptr, false, nullptr));
  EXPECT_FALSE(w.pair.SendFXTrade(&w.pair.m_item1, nullptr, false, &w.fill));
  ASSERT_EQ(w.host.boxes.size(), 2u);
  EXPECT_EQ(w.host.boxes[0].text,
            "Arb::SendFXTrade(): Invalid item or quote.  Check pair alignment, FX order NOT sent.");
  EXPECT_EQ(w.host.boxes[1].text, "Arb::SendFXTrade(): No report or realignment or retry; nothing to do.  Check pair "
                                  "alignment, FX order NOT sent.");
}

TEST(ArbFxTrade, FillWorthNoCurrencyUnitSendsNothing) {
  dov::ScopedTraceLines trace;
  // The money is 0, 0.4 and -25000: each is finite and in range, yet cut to a whole number it is
  // below 1. These cases are logged and show no message box.
  for (const double price : {0.0, 0.0004, -25.0}) {
    CadLeg w;
    EXPECT_FALSE(w.SendFill(1000, price)) << price;
    EXPECT_TRUE(w.host.sent.empty()) << price;
    EXPECT_TRUE(w.host.boxes.empty()) << price;
  }
  EXPECT_TRUE(trace.Has("is no currency quantity; FX order NOT sent"));
}

TEST(ArbFxTrade, TextThatWouldChangeTheMessageRefusesAndPauses) {
  dov::ScopedTraceLines trace;
  // A line break, a double quote and an angle bracket, each inside an otherwise ordinary account.
  // The check comes before the customer lookup, so it does not matter that the host has no such
  // customer.
  for (const char *account : {"ACC\n1", "AC\"C1", "ACC<1"}) {
    CadLeg w;
    w.pair.m_customer1 = account;
    EXPECT_FALSE(w.SendFill(1000, 25.00)) << account;
    EXPECT_TRUE(w.host.sent.empty()) << account;
    ASSERT_EQ(w.host.boxes.size(), 1u) << account;
    EXPECT_EQ(w.host.boxes[0].text, "Arb::SendFXTrade(): Order field holds a control character or quote.  Check "
                                    "pair alignment, FX order NOT sent.");
  }
  EXPECT_TRUE(trace.Has("cannot go into an order"));
}

TEST(ArbFxTrade, ConfirmationAsksWithTheOrder) {
  CadLeg w;
  w.pair.m_confirmFx = 1;
  // No answer is prepared, so this also relies on the fake host taking Yes by default.
  ASSERT_TRUE(w.SendFill(1000, 25.00));
  ASSERT_EQ(w.host.boxes.size(), 1u);
  // The question names the quote security with its tier, not the bare pair, and shows the price as
  // it goes into the order.
  EXPECT_EQ(w.host.boxes[0].text, "Do you wish to BUY 25000 of symbol USD/CAD_Tarv5_TT+3 at 1.35?");
  EXPECT_EQ(w.host.boxes[0].kind, plat::kMbYesNo | plat::kMbSystemModal);
  EXPECT_EQ(w.host.sent.size(), 1u);
}

TEST(ArbFxTrade, RealignmentHedgesWhatTheLegHasNotHedged) {
  struct Case {
    const char *name;
    double executedMoney;
    int32_t fxExecuted;
    int answer;
    bool sent;
    int32_t quantity;
  };
  // The first case rounds 150000.4 to 150000 and takes off 100000 already hedged, which leaves
  // 50000. In the second, 100000.4 rounds to 100000 and leaves nothing.
  const Case cases[] = {
      {"asks and sends the difference", 150000.4, 100000, plat::kIdYes, true, 50000},
      {"nothing left: no question", 100000.4, 100000, plat::kIdYes, false, 0},
      {"declined", 150000, 100000, plat::kIdNo, false, 0},
  };
  for (const Case &c : cases) {
    CadLeg w;
    // Money and hedged quantity are each split over two fields, so leaving out either half of a
    // sum would change the result.
    w.pair.m_item1.m_executedMoneyTotal = c.executedMoney - 1000;
    w.pair.m_item1.m_executedMoney = 1000;
    w.pair.m_item1.m_fxExecutedQuantityTotal = c.fxExecuted - 100;
    w.pair.m_item1.m_fxExecutedQuantity = 100;
    w.pair.m_item1.m_displaySymbol = "RY";
    w.host.answers = {c.answer};
    EXPECT_EQ(w.pair.SendFXTrade(&w.pair.m_item1, nullptr, true, nullptr), c.sent) << c.name;
    ASSERT_EQ(w.host.sent.size(), c.sent ? 1u : 0u) << c.name;
    // Picks out the case with nothing left. Its prepared answer is Yes, so a question asked by
    // mistake would show up as a box.
    if (c.quantity == 0 && c.answer == plat::kIdYes) {
      EXPECT_TRUE(w.host.boxes.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(w.host.boxes.empty()) << c.name;
    // Holds for both remaining cases, since they have the same 50,000 left; the question groups
    // the digits, unlike the confirmation.
    EXPECT_EQ(w.host.boxes[0].text, "Arb Pair One is out of alignment for FX for symbol RY.  To realign, do you wish "
                                    "to BUY 50,000 of symbol USD/CAD_Tarv5_TT+3?")
        << c.name;
    EXPECT_EQ(w.host.boxes[0].kind, plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal) << c.name;
    if (!c.sent) {
      // The question is the first box and the refusal that follows the No is the last.
      EXPECT_EQ(w.host.boxes.back().text, "Arb::SendFXTrade(): FX realignment order NOT sent.  Check pair alignment.")
          << c.name;
      continue;
    }
    EXPECT_EQ(w.host.sent[0].quantity, c.quantity) << c.name;
    const SentFx sent(w.host.sent[0]);
    // YN sets a realignment apart from the plain Y of a fill, and FQ- carries the difference
    // instead of the full money.
    EXPECT_NE(sent.message.GetCustomerExtra().find("FQ-50000.00000000 CN-ACC1 O-CAD Z-YN"), std::string::npos)
        << c.name;
  }
}

TEST(ArbFxTrade, ResendOfARefusedCurrencyOrderKeepsItsQuantity) {
  // Run with and without a forced currency, because the forced one would otherwise convert again:
  // 18519 times 1.351 would give 25019.
  for (const char *forced : {"", "USD"}) {
    CadLeg w;
    w.pair.m_item1.m_forcedCurrency = forced;
    FakePairOrder refused;
    refused.securityKey = "USD/CAD";
    refused.side = w.pair.m_item1.m_forcedCurrency.empty() ? "BUY" : "SL";
    refused.quantity = 18519;
    // Hedge and rejected must both be set for a resend; with no report and no realignment the call
    // would otherwise be refused.
    refused.fxHedge = true;
    refused.currency = true;
    refused.rejected = true;
    ASSERT_TRUE(w.pair.SendFXTrade(&w.pair.m_item1, nullptr, false, &refused)) << forced;
    ASSERT_EQ(w.host.sent.size(), 1u) << forced;
    EXPECT_EQ(w.host.sent[0].quantity, 18519) << forced;
  }
}

} // namespace
} // namespace qel
