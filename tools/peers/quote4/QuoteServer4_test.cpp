// The update lines of the local option quote server: what each form reads
// into, and the lines it refuses with a reason.
#include "tools/peers/quote4/QuoteServer4.h"

#include <gtest/gtest.h>

#include <string>

#include "app/marketdata/securities/Tarv4DealerQuote.h"

namespace {

TEST(QuoteServer4LinesTest, RecordLinesBecomeWholePayloads) {
  qel::tools::QuoteServer4Line line;
  std::string error;
  ASSERT_TRUE(qel::tools::ParseQuoteServer4Line(
      "IBM|series=IBM_CALL_JAN18_150;3=2.25;4=2;6=7;14='x;16=ISE|104=1.5|113=70000|115=IBM|123='1|201=IBMX,IBMY", line,
      error))
      << error;
  ASSERT_EQ(qel::tools::QuoteServer4Line::kRecord, line.kind);
  qel::Tarv4UpdateCounter counter;
  qel::CTarv4Option record(line.topic, counter, [] { return 0.0; });
  ASSERT_TRUE(record.Decode(line.payload.data(), static_cast<int32_t>(line.payload.size()), counter.Next()));
  EXPECT_EQ(1.5, record.GetNumber(104));
  EXPECT_EQ(70000u, record.GetUnsigned(113));
  EXPECT_EQ("IBM", record.GetText(115));
  EXPECT_EQ('1', record.GetByte(123));
  EXPECT_EQ(2, record.NameList(1).Count());
  const qel::CTarv4OptionData *series = record.Options().Find("IBM_CALL_JAN18_150");
  ASSERT_NE(nullptr, series);
  EXPECT_EQ(2.25, series->GetNumber(3));
  EXPECT_EQ(7u, series->GetUnsigned(6));
  EXPECT_EQ("ISE", series->GetText(16));
}

TEST(QuoteServer4LinesTest, DealerQuotesLandWhereTheCurrencyWindowsReadThem) {
  qel::tools::QuoteServer4Line line;
  std::string error;
  ASSERT_TRUE(qel::tools::ParseQuoteServer4Line("EUR/USD_Q5|dealer=NATIXIS;bid=1.2345;offer=1.235;date=20261222;"
                                                "bidtime=93015;offertime=93015123;id=NQ1|dealer=BMO;bid=1.2344",
                                                line, error))
      << error;
  qel::Tarv4UpdateCounter counter;
  qel::CTarv4Option record(line.topic, counter, [] { return 0.0; });
  ASSERT_TRUE(record.Decode(line.payload.data(), static_cast<int32_t>(line.payload.size()), counter.Next()));
  const qel::CTarv4OptionData *natixis = record.Options().Find("NATIXIS");
  ASSERT_NE(nullptr, natixis);
  EXPECT_EQ(1.2345, natixis->GetNumber(qel::tarv4dealer::kBid));
  EXPECT_EQ(1.235, natixis->GetNumber(qel::tarv4dealer::kOffer));
  EXPECT_EQ(20261222u, natixis->GetUnsigned(qel::tarv4dealer::kValueDate));
  EXPECT_EQ(93015u, natixis->GetUnsigned(qel::tarv4dealer::kBidTime));
  EXPECT_EQ(93015123u, natixis->GetUnsigned(qel::tarv4dealer::kOfferTime));
  EXPECT_EQ("NQ1", natixis->GetText(qel::tarv4dealer::kQuoteId));
  ASSERT_NE(nullptr, record.Options().Find("BMO"));
  for (const char *bad : {"EUR/USD_Q5|dealer=BMO;ask=1.2", "EUR/USD_Q5|dealer=BMO;bid", "EUR/USD_Q5|dealer=;bid=1",
                          "EUR/USD_Q5|dealer=BMO;date=2026-12-22"}) {
    error.clear();
    EXPECT_FALSE(qel::tools::ParseQuoteServer4Line(bad, line, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(QuoteServer4LinesTest, OtherFormsAndRefusedLines) {
  qel::tools::QuoteServer4Line line;
  std::string error;
  ASSERT_TRUE(qel::tools::ParseQuoteServer4Line("range 3 A MZZZZ", line, error));
  EXPECT_EQ(qel::tools::QuoteServer4Line::kRange, line.kind);
  EXPECT_EQ(3u, line.index);
  ASSERT_TRUE(qel::tools::ParseQuoteServer4Line("override SPX  VIX", line, error));
  EXPECT_EQ((std::vector<std::string>{"SPX", "VIX"}), line.symbols);
  ASSERT_TRUE(qel::tools::ParseQuoteServer4Line("pause 250", line, error));
  EXPECT_EQ(250u, line.pause_ms);

  for (const char *bad :
       {"", "|104=1", "IBM|104=abc", "IBM|104=inf", "IBM|999=1", "IBM|105=-1", "IBM|105=4294967296", "IBM|123=256",
        "IBM|104", "IBM|series=;3=1", "IBM|series=X;102=a", "pause soon", "range 1 A", "override", "IBM|x=1"}) {
    error.clear();
    EXPECT_FALSE(qel::tools::ParseQuoteServer4Line(bad, line, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  EXPECT_FALSE(qel::tools::ParseQuoteServer4Line(std::string(256, 'A') + "|104=1", line, error));
}

} // namespace
