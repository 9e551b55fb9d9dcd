// A leg traded in Canadian dollars with its currency hedged automatically:
// each fill of the leg is answered with a currency order at the quote of the
// tier its amount falls in, with the dealer order's fixed fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "tests/PairStation.h"

namespace {

constexpr int64_t kTenAm = 10LL * 3600 * 1000;

class PairCurrency : public testkit::PairStationTest {
protected:
  // IBM in CAD, hedged automatically; in the money when IBM's ask in
  // dollars less MSFT's bid reaches -10.
  static qel::ArbTemplate ForeignTemplate() {
    qel::ArbTemplate t = LeggedTemplate("Window0");
    t.m_item1.m_autoFx = 1;
    t.m_requiredSpread = -10;
    return t;
  }
  // Publishes a currency quote of a tier and waits for the station to have it.
  void QuoteCurrency(const std::string &key, double bid, double ask) {
    // The feed asks for, and the server names, topics in capitals.
    std::string topic = key;
    for (char &c : topic)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(m_station.RunUntil(
        [&] {
          for (const std::string &s : m_second->SessionSubscriptions())
            if (s.find(": " + topic + ",") != std::string::npos)
              return true;
          return false;
        },
        30'000))
        << key << " " << ::testing::PrintToString(m_second->SessionSubscriptions());
    ASSERT_TRUE(
        m_second->Publish(topic + "|104=" + std::to_string(ask) + "|106=" + std::to_string(bid) + "|127=20260107"));
    qel::Security *security = Securities()->FindOrAdd(key, "test", 5, false);
    ASSERT_NE(security, nullptr);
    ASSERT_TRUE(m_station.RunUntil([&] { return security->GetBid() == bid; }, 30'000)) << key;
  }
  // The foreign pair activated with its quotes in; its first driving order
  // is on the router.
  qel::Arb *StartForeignPair() {
    qel::Arb *pair = nullptr;
    [&] {
      // Currency quotes from the tier securities; a tier-6 hedge within the
      // trader's limits.
      ASSERT_TRUE(dov::WriteIniString("FxTrade", "ForeignExchangePair", "1"));
      for (const char *limit : {"SingleOrderLimit", "SingleOrderDollarLimit", "FxDollarLimit"})
        ASSERT_TRUE(dov::WriteIniString("Input", limit, "5000000"));
      ASSERT_NO_FATAL_FAILURE(
          StartWith({ForeignTemplate()}, kTenAm, {qel::QuoteService::ForeignLevel1, qel::QuoteService::Currencies}));
      // What the send path's price filter checks the currency limit against:
      // the pair's own quote on the currency feed.
      ASSERT_NE(Securities()->FindOrAdd("USD/CAD", "test", 5, false), nullptr);
      ASSERT_NO_FATAL_FAILURE(QuoteCurrency("USD/CAD", 1.25, 1.26));
      ASSERT_NE(Securities()->FindOrAdd("IBM", "test", 0, false), nullptr);
      ASSERT_TRUE(m_stocks->Publish("IBM={vBp=25|vAp=25.05|vLp=25|vBz=5|vAz=5|vCC=CAD|}"));
      ASSERT_NO_FATAL_FAILURE(QuoteStock("IBM", 25, 25.05));
      ASSERT_NO_FATAL_FAILURE(QuoteStock("MSFT", 29, 29.15));
      pair = Activate("Window0", 1000);
      ASSERT_NE(pair, nullptr);
      ASSERT_NO_FATAL_FAILURE(QuoteCurrency("USD/CAD_Tarv5_TT+3", 1.25, 1.26));
      ASSERT_NO_FATAL_FAILURE(QuoteCurrency("USD/CAD_Tarv6_TT+3", 1.246, 1.256));
      ASSERT_NO_FATAL_FAILURE(QuoteCurrency("USD/CAD_Tarv7_TT+3", 1.242, 1.252));
      ASSERT_TRUE(m_station.RunUntil([&] { return Sent("IBM").size() == 1; }, 30'000))
          << ::testing::PrintToString(Shown()) << pair->GetStatusText();
    }();
    return HasFatalFailure() ? nullptr : pair;
  }
};

TEST_F(PairCurrency, EachFillOfTheForeignLegIsHedgedAtItsTiersQuote) {
  qel::Arb *pair = StartForeignPair();
  ASSERT_NE(pair, nullptr);
  const int32_t driving = WaitBooked("IBM", 0);

  // Each fill's value in CAD, bought back with dollars: USD/CAD is quoted in
  // CAD a dollar, so the amount over the bid picks the tier (1,100,000 and
  // up: tier 6) and the order is limited at that tier's bid.
  struct Case {
    int32_t quantity;
    double price;
    std::string amount;
    double limit;
    std::string extra;
  };
  const std::vector<Case> cases = {
      {200, 25, "5000", 1.25, "G-AAAA SD-20260107 FQ-5000.00000000 CN-ACC1 O-CAD Z-Y"},
      {300, 5000, "1500000", 1.246, "G-AAAA SD-20260107 FQ-1500000.00000000 CN-ACC1 O-CAD Z-Y"},
  };
  size_t sent = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.amount);
    Fill(driving, c.quantity, c.price);
    ASSERT_TRUE(m_station.RunUntil([&] { return Sent("USD/CAD CURRENCY").size() == sent + 1; }, 30'000))
        << ::testing::PrintToString(Shown());
    const std::string fx = Sent("USD/CAD CURRENCY")[sent++];
    const std::vector<std::pair<int, std::string>> fixed = {{dov::tag::kMsgType, "D"},
                                                            {dov::tag::kOrdType, "F"},
                                                            {dov::tag::kSecurityType, "FOR"},
                                                            {dov::tag::kHandlInst, "1"},
                                                            {dov::tag::kTimeInForce, "4"},
                                                            {dov::tag::kText, "Pending"},
                                                            {dov::tag::kSide, "1"},
                                                            {dov::tag::kOrderQty, c.amount},
                                                            {dov::tag::kAccount, "ACC1"},
                                                            {dov::tag::kFutSettDate, "20260107"},
                                                            {dov::tag::kSettlementText, "T+3"}};
    for (const auto &[tag, value] : fixed)
      EXPECT_EQ(Field(fx, tag), value) << tag << " " << fx;
    EXPECT_DOUBLE_EQ(std::stod(Field(fx, dov::tag::kPrice)), c.limit) << fx;
    EXPECT_EQ(Field(fx, dov::tag::kClOrdID),
              Field(Sent("IBM")[0], dov::tag::kClOrdID).substr(0, 3) + "-" + m_station.Identity().branch + "-!SEQ!");
    EXPECT_EQ(Field(fx, dov::tag::kQuoteID), "") << "the tier's security has no quote id";
    EXPECT_NE(Field(fx, dov::tag::kCustomerExtra).find(c.extra), std::string::npos) << fx;
    EXPECT_EQ(Field(fx, dov::tag::kTargetLocationID), "ANATFX") << "the dealer route of the securities' quotes";
  }
  EXPECT_EQ(pair->m_item1.m_fxSecurity, Securities()->FindOrAdd("USD/CAD_Tarv6_TT+3", "test", 5, false));
}

TEST_F(PairCurrency, ARejectedCurrencyOrderIsSentTwiceMoreThenThePairStops) {
  qel::Arb *pair = StartForeignPair();
  ASSERT_NE(pair, nullptr);
  const int32_t driving = WaitBooked("IBM", 0);
  Fill(driving, 200, 25);
  for (size_t sent = 1; sent <= 3; ++sent) {
    SCOPED_TRACE(sent);
    ASSERT_TRUE(m_station.RunUntil([&] { return Sent("USD/CAD CURRENCY").size() == sent; }, 30'000))
        << ::testing::PrintToString(Shown());
    // Each resend is the rejected order's amount again.
    EXPECT_EQ(Field(Sent("USD/CAD CURRENCY").back(), dov::tag::kOrderQty), "5000");
    EXPECT_EQ(pair->m_status, qel::kArbOrdersSent);
    ASSERT_NO_FATAL_FAILURE(Reject(WaitBooked("USD/CAD CURRENCY", sent - 1), "REJ-NO DEALER"));
  }
  ASSERT_TRUE(m_station.RunUntil([&] { return pair->m_status == qel::kArbComplete; }, 30'000))
      << ::testing::PrintToString(Shown());
  const std::vector<std::string> shown = Shown();
  EXPECT_EQ(std::count(shown.begin(), shown.end(),
                       "Order Rejected in Arb 'IBM v MSFT' with ArbID '" + pair->GetArbIDText() + "'.  Arb Stopped."),
            1);
  m_station.AdvanceTo(m_station.NowMs() + 10'000);
  EXPECT_EQ(Sent("USD/CAD CURRENCY").size(), 3u);
  EXPECT_EQ(Cancelled().size(), 2u) << "the stop cancels the driving order and the hedge";
}

} // namespace
