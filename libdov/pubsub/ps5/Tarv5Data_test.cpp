#include "libdov/pubsub/ps5/Tarv5Data.h"

#include <gtest/gtest.h>

#include "libdov/text/NumberReaders.h"

namespace dov {
namespace {

// A record with every field of every kind set, so that a round trip shows
// each one.
CTarv5Data Filled(uint8_t type) {
  CTarv5Data d("IBM");
  d.Price = 123.45;
  d.Volume = 300;
  d.Time = 34200;
  d.ExtraCode = 700;
  d.MarketCenter = 'N';
  d.SaleCondition = '@';
  d.ExtraText = "x1";
  d.TradeFlags = 0x11;
  d.SummaryPrice1 = 120;
  d.SummaryPrice2 = 125.5;
  d.SummaryPrice3 = 119.25;
  d.SummaryPrice4 = 121;
  d.LastPrice = 123.45;
  d.OrigPrice = 122.1;
  d.TotalVolume = 5000000;
  d.OrigVolume = 200;
  d.OrigTime = 34100;
  d.OrigExtraCode = 3;
  d.OrigMarketCenter = 'P';
  d.OrigSaleCondition = 'F';
  d.OrigExtraText = "orig";
  d.TradeIndicator = 7;
  d.BestQuoteA = {'Q', 'R', 123.4, 500, 34201, 9};
  d.BestQuoteB = {'P', 'R', 123.5, 700, 34202, 300};
  d.Quotes['N'] = {'R', 'N', 123.3, 123.6, 100, 200, 34203, 1};
  d.LastQuoteKey = 'N';
  d.LastType = type;
  return d;
}

// Decodes what Encode wrote, as a receiver would: header, then fields.
bool DecodeEncoded(const CTarv5Data &from, CTarv5Data &to) {
  std::string wire;
  if (!from.Encode(wire))
    return false;
  BinaryMessageReader r(wire);
  std::string symbol;
  uint8_t type = 0, center = 0;
  if (!r.ReadString(symbol) || !r.ReadByte(type) || !r.ReadByte(center))
    return false;
  return to.Decode(type, center, r);
}

TEST(Tarv5Data, EveryKindReadsBackWhatItWrote) {
  for (uint8_t type = 1; type <= 9; ++type) {
    SCOPED_TRACE(int(type));
    const CTarv5Data sent = Filled(type);
    CTarv5Data got("IBM");
    ASSERT_TRUE(DecodeEncoded(sent, got));
    EXPECT_EQ(type, got.LastType);
    switch (type) {
    case kTarv5Trade:
      EXPECT_EQ(sent.Price, got.Price);
      EXPECT_EQ(sent.Volume, got.Volume);
      EXPECT_EQ(sent.MarketCenter, got.MarketCenter);
      EXPECT_EQ(sent.ExtraText, got.ExtraText);
      EXPECT_EQ(sent.TradeIndicator, got.TradeIndicator);
      break;
    case kTarv5TradeSummary:
      EXPECT_EQ(sent.SummaryPrice2, got.SummaryPrice2);
      EXPECT_EQ(sent.TotalVolume, got.TotalVolume);
      EXPECT_EQ(sent.LastPrice, got.LastPrice);
      EXPECT_EQ(sent.ExtraCode, got.ExtraCode);
      break;
    case kTarv5Quote:
      EXPECT_EQ(sent.Quotes.at('N'), got.Quotes.at('N'));
      EXPECT_EQ('N', got.LastQuoteKey);
      break;
    case kTarv5BestQuoteA:
      EXPECT_EQ(sent.BestQuoteA, got.BestQuoteA);
      break;
    case kTarv5BestQuoteB:
      EXPECT_EQ(sent.BestQuoteB, got.BestQuoteB);
      break;
    case kTarv5BestQuoteBoth:
      EXPECT_EQ(sent.BestQuoteA, got.BestQuoteA);
      EXPECT_EQ(sent.BestQuoteB, got.BestQuoteB);
      break;
    case kTarv5Summary:
      EXPECT_EQ(sent.LastPrice, got.Price);
      EXPECT_EQ(0, got.MarketCenter);
      EXPECT_EQ(sent.TotalVolume, got.TotalVolume);
      break;
    default: { // cancel and correction
      CTarv5Trade want = sent.Trade();
      want.MarketCenter = 0; // not stored for these kinds
      want.ExtraText.clear();
      if (type == kTarv5Cancel)
        want.Price = 0, want.Volume = 0;
      EXPECT_EQ(want, got.Trade());
    }
    }
  }
}

TEST(Tarv5Data, ShortItemsFailAndClearTheirKind) {
  CTarv5Data d = Filled(kTarv5Trade);
  // A trade cut after its price: the trade core is cleared, the rest stays.
  std::string wire;
  AppendNumberValue(wire, 10.5);
  BinaryMessageReader r(wire);
  EXPECT_FALSE(d.Decode(kTarv5Trade, 'N', r));
  EXPECT_EQ(0, d.Price);
  EXPECT_EQ(0, d.MarketCenter);
  EXPECT_EQ(5000000u, d.TotalVolume);
  EXPECT_EQ(kTarv5Trade, d.LastType); // left from before

  // A quote of key 0 fails without creating an entry; a short one leaves a
  // zeroed entry under its key.
  BinaryMessageReader none(std::string_view{});
  EXPECT_FALSE(d.Decode(kTarv5Quote, 0, none));
  EXPECT_EQ(0u, d.Quotes.count(0));
  BinaryMessageReader empty(std::string_view{});
  EXPECT_FALSE(d.Decode(kTarv5Quote, 'Z', empty));
  EXPECT_EQ(CTarv5QuoteData{}, d.Quotes.at('Z'));

  // Unknown kinds change nothing.
  for (uint8_t type : {uint8_t{0}, uint8_t{10}, uint8_t{128}}) {
    BinaryMessageReader any(wire);
    EXPECT_FALSE(d.Decode(type, 'N', any));
  }
}

TEST(Tarv5Data, AnItemWithAPriceNoPriceCanBeChangesNothing) {
  struct Case {
    uint8_t type;
    void (*spoil)(CTarv5Data &);
  };
  const Case cases[] = {
      {kTarv5Trade, [](CTarv5Data &d) { d.Price = -1; }},
      {kTarv5TradeSummary, [](CTarv5Data &d) { d.SummaryPrice3 = 1e308; }},
      {kTarv5Quote, [](CTarv5Data &d) { d.Quotes['N'].Price1 = -0.01; }},
      {kTarv5BestQuoteA, [](CTarv5Data &d) { d.BestQuoteA.Price = 1e308; }},
      {kTarv5BestQuoteB, [](CTarv5Data &d) { d.BestQuoteB.Price = 2e9; }},
      {kTarv5BestQuoteBoth, [](CTarv5Data &d) { d.BestQuoteB.Price = -3; }},
      {kTarv5Summary, [](CTarv5Data &d) { d.LastPrice = -5; }},
      {kTarv5Cancel, [](CTarv5Data &d) { d.OrigPrice = 1e308; }},
      {kTarv5Correction, [](CTarv5Data &d) { d.Price = -1; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.type));
    CTarv5Data got("IBM");
    ASSERT_TRUE(DecodeEncoded(Filled(kTarv5TradeSummary), got));
    ASSERT_TRUE(DecodeEncoded(Filled(kTarv5BestQuoteBoth), got));
    const CTarv5Data before = got;
    CTarv5Data hostile = Filled(c.type);
    hostile.Price = hostile.LastPrice = 99; // differs from what the record holds
    c.spoil(hostile);
    EXPECT_FALSE(DecodeEncoded(hostile, got));
    EXPECT_EQ(before.Trade(), got.Trade());
    EXPECT_EQ(before.BestQuoteA, got.BestQuoteA);
    EXPECT_EQ(before.BestQuoteB, got.BestQuoteB);
    EXPECT_EQ(before.Quotes, got.Quotes) << "no entry made for a refused quote";
    EXPECT_EQ(before.LastType, got.LastType);
    EXPECT_EQ(before.TradeIndicator, got.TradeIndicator);
  }
  // A billion is still a price.
  CTarv5Data top = Filled(kTarv5Trade);
  top.Price = kMaxQuotePrice;
  CTarv5Data got("IBM");
  ASSERT_TRUE(DecodeEncoded(top, got));
  EXPECT_EQ(kMaxQuotePrice, got.Price);
}

TEST(Tarv5Data, TradeWithoutItsOptionalTailKeepsTheIndicator) {
  CTarv5Data d("IBM");
  d.TradeIndicator = 4;
  std::string wire;
  AppendNumberValue(wire, 10);
  AppendUnsignedValue(wire, 100);
  AppendUnsignedValue(wire, 36000);
  AppendByte(wire, '@');
  AppendByte(wire, 0);
  BinaryMessageReader r(wire);
  ASSERT_TRUE(d.Decode(kTarv5Trade, 'A', r));
  EXPECT_EQ(4, d.TradeIndicator);
  EXPECT_EQ(0, d.ExtraCode);
  EXPECT_EQ("", d.ExtraText);
  EXPECT_EQ('A', d.MarketCenter);
}

TEST(Tarv5Data, ResetKeepsQuoteKeysAndTexts) {
  CTarv5Data d = Filled(kTarv5Quote);
  d.Reset();
  ASSERT_EQ(1u, d.Quotes.count('N'));
  EXPECT_EQ(CTarv5QuoteData{}, d.Quotes.at('N'));
  EXPECT_EQ(255, d.TradeIndicator);
  EXPECT_EQ(0, d.LastType);
  EXPECT_EQ(0, d.Price);
  EXPECT_EQ("x1", d.ExtraText);
  EXPECT_EQ("IBM", d.Symbol);
}

TEST(Tarv5Data, IntervalsReadBackAndNeedTheirSixValues) {
  CTarv5IntervalData sent{513, 1.5, 2.25, 1, 2, 1ull << 40, 77, 0.5};
  std::string wire;
  sent.Encode(wire);
  BinaryMessageReader r(wire);
  CTarv5IntervalData got;
  ASSERT_TRUE(got.Decode(r));
  EXPECT_EQ(sent, got);
  // Without the counts the interval does not read.
  std::string inner;
  AppendNumberValue(inner, 1);
  std::string cut("\x01\x00", 2);
  AppendLengthPrefixed(cut, inner);
  BinaryMessageReader bad(cut);
  EXPECT_FALSE(CTarv5IntervalData{}.Decode(bad));
}

// A bar as its readers take it, whatever it went through on the wire: the
// four prices open, close, high and low, the first count the volume, the
// extra number the traded value, the key the minute.
TEST(Tarv5Data, IntervalsReadAsBars) {
  struct Case {
    CTarv5IntervalData sent;
    double open, close, high, low;
    uint64_t volume;
    double tradedValue;
    uint16_t minute;
  };
  const Case cases[] = {
      {{600, 10, 11, 12, 9, 1000, 7, 10500}, 10, 11, 12, 9, 1000, 10500, 600},
      {{571, 20.5, 20.25, 21, 20, 1ull << 40, 0, 0}, 20.5, 20.25, 21, 20, 1ull << 40, 0, 571},
      {{0, 0, 0, 0, 0, 0, 3, 0}, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    std::string wire;
    c.sent.Encode(wire);
    BinaryMessageReader r(wire);
    CTarv5IntervalData got;
    ASSERT_TRUE(got.Decode(r));
    EXPECT_EQ(c.open, got.Open());
    EXPECT_EQ(c.close, got.Close());
    EXPECT_EQ(c.high, got.High());
    EXPECT_EQ(c.low, got.Low());
    EXPECT_EQ(c.volume, got.Volume());
    EXPECT_EQ(c.tradedValue, got.TradedValue());
    EXPECT_EQ(c.minute, got.Minute());
  }
}

TEST(Tarv5Data, OptionSymbolsAreKnownByTheirSides) {
  EXPECT_TRUE(CTarv5Data("IBM_CALL_150").IsOption);
  EXPECT_TRUE(CTarv5Data("IBM_PUT_150").IsOption);
  EXPECT_FALSE(CTarv5Data("IBM").IsOption);
}

} // namespace
} // namespace dov
