/*
 * Checks the figures a stock security reports against records decoded from short literal texts.
 * The fixture decodes a text into a record, attaches it to a new security and keeps both alive,
 * and the tests then compare the getters' results with the numbers in the text. Two tests also
 * build a security with no record attached, to pin its defaults. The shared context has no
 * station, so the currency falls back to the dollar when neither the record, an override nor the
 * market suffix gives one.
 */
#include "app/marketdata/securities/StockSecurity.h"

#include <gtest/gtest.h>

#include "libdov/pubsub/common/PriceTierTable.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

// Members are destroyed in reverse order of declaration: the securities go before the records they
// hold raw pointers to, and the context they all point to goes last. Keep that order when adding
// members.
class StockSecurityTest : public ::testing::Test {
protected:
  // A stock with its record, filled from a record text.
  StockSecurity &Stock(const char *symbol, std::string_view text = "{}") {
    m_records.emplace_back(new dov::Tarv3Security(symbol));
    dov::xxTextReader reader(text);
    m_records.back()->Decode(reader, 100);
    // Each security sits behind a unique_ptr, so the reference returned here stays valid when a
    // later Stock call grows the vector.
    m_stocks.push_back(std::make_unique<StockSecurity>(symbol, &m_context));
    m_stocks.back()->SetStockRecord(m_records.back().get());
    return *m_stocks.back();
  }

  StockContext m_context;
  std::vector<dov::RecordRef<dov::Tarv3Security>> m_records;
  std::vector<std::unique_ptr<StockSecurity>> m_stocks;
};

TEST_F(StockSecurityTest, WithoutARecordEveryFigureIsItsDefault) {
  StockSecurity stock("IBM", &m_context);
  EXPECT_EQ(stock.GetType(), kKindStock);
  EXPECT_EQ(stock.GetBid(), 0);
  EXPECT_EQ(stock.GetBidSize(), 0);
  EXPECT_EQ(stock.GetLotSize(), 100);
  EXPECT_EQ(stock.GetTickDirection(), 255);
  EXPECT_EQ(stock.GetBidExchangeCode(), 255);
  EXPECT_EQ(stock.GetListingMarketCode(), ' ');
  EXPECT_EQ(stock.GetRemarks(), "");
  EXPECT_EQ(stock.GetCurrencyOfTrade(), "");
  EXPECT_EQ(stock.GetCurrency(), "USD");
  stock.SetReferencePrice(50, "USD");
  EXPECT_EQ(stock.GetLast(), 50) << "the same currency needs no conversion";
}

TEST_F(StockSecurityTest, QuoteFiguresFollowTheRecord) {
  StockSecurity &stock =
      Stock("IBM", "{vBp=10|vAp=10.1|vBz=3|vAz=4|vLp=10.05|vZp=9.5|vCv=1250|BBu=50|vbB=6|vbA=77|vTk=1|ST=3|}");
  EXPECT_EQ(stock.GetBid(), 10);
  EXPECT_EQ(stock.GetAsk(), 10.1);
  EXPECT_DOUBLE_EQ(stock.GetMid(), 10.05);
  EXPECT_NEAR(stock.GetNetChange(), 0.55, 1e-12);
  EXPECT_EQ(stock.GetVolumeLots(), 25) << "lots of the record's lot size";
  EXPECT_EQ(stock.GetBidExchangeName(), "NYSE");
  EXPECT_EQ(stock.GetAskExchangeName(), "??");
  EXPECT_EQ(stock.GetListingMarketCode(), 'N');
  EXPECT_EQ(stock.GetPrimaryRoute(), "");
  EXPECT_EQ(stock.GetCurrency(), "USD");
}

TEST_F(StockSecurityTest, MarketMakersQuoteAnEmptyOtcInside) {
  // With no inside quote the best maker on each side counts: the higher bid 0.7 with its size 200,
  // and the lower ask 0.8 with its size 7. The prices are read before the sizes because the price
  // getters are what find the maker sizes.
  StockSecurity &stock = Stock("ABCD", "{ST=16|ndv={A={MB=0.5|Mz=100|MA=0.9|My=5|}B={MB=0.7|Mz=200|MA=0.8|My=7|}}}");
  EXPECT_TRUE(stock.IsMarketMakerQuoted());
  EXPECT_EQ(stock.GetBid(), 0.7);
  EXPECT_EQ(stock.GetBidSize(), 200);
  EXPECT_EQ(stock.GetAsk(), 0.8);
  EXPECT_EQ(stock.GetAskSize(), 7);
  EXPECT_EQ(stock.GetMarketTierTag(), "[BB]");
}

TEST_F(StockSecurityTest, CurrencyComesFromTheRecordOrTheMarketSuffix) {
  EXPECT_EQ(Stock("RY-T").GetCurrency(), "CAD");
  EXPECT_EQ(Stock("VOD-LN").GetCurrency(), "USD") << "no entry for LN";
  EXPECT_EQ(Stock("ABC-ABC").GetCurrency(), "USD");
  EXPECT_EQ(Stock("SAP-DE").GetCurrency(), "EUR");
  EXPECT_EQ(Stock("BP-L", "{vCC=GBX|}").GetCurrency(), "GBX");
  EXPECT_EQ(Stock("BP-L", "{vCC=GBX|}").GetMultiplier(), 0.01);
  StockSecurity &longSymbol = Stock("LONGNAME1");
  longSymbol.SetCurrencyOverride("JPY");
  EXPECT_EQ(longSymbol.GetCurrencyOfTrade(), "JPY");
  StockSecurity &pence = Stock("BP-L", "{vCC=GBX|}");
  EXPECT_EQ(pence.GetCurrencyText(), "GBX");
}

TEST_F(StockSecurityTest, OtcTiersAndCaveatEmptor) {
  // 4096 is bit 12 of the flags; that bit alone turns the tier into 99 and adds "[CE]" to the tag.
  StockSecurity &caveat = Stock("ABCD", "{ST=16|Qz=4096|}");
  EXPECT_EQ(caveat.GetOtcTier(), 99);
  EXPECT_EQ(caveat.GetMarketTierTag(), "[BB][CE]");
  EXPECT_TRUE(caveat.IsRestrictedOtcTier());
  StockSecurity &pink = Stock("EFGH", "{ST=16|vMT=PK|CoS=11|}");
  EXPECT_EQ(pink.GetOtcTier(), 21);
  EXPECT_EQ(pink.GetOtcTierText(), "OTC Pink Limited Information");
  EXPECT_EQ(pink.GetMarketTierTag(), "[PK]");
  EXPECT_EQ(Stock("QQQ", "{ST=1|}").GetMarketTierTag(), "[Q]");
}

TEST_F(StockSecurityTest, PricesRoundToTheTierTick) {
  dov::PriceTierTable table;
  // Tier 2 has two bands: a tick of 0.0001 with 4 decimals from price 0, and 0.01 with 2 decimals
  // from price 1. So 10.005 goes down to 10.00 for a buy and up to 10.01 for a sell, while 0.5
  // falls in the four-decimal band.
  std::string text = "2|0|0.0001|4;2|1|0.01|2;";
  table.Parse(text);
  m_context.priceTiers = &table;
  StockSecurity &stock = Stock("IBM", "{TS=2|}");
  EXPECT_DOUBLE_EQ(stock.RoundPriceForSide(10.005, 'B'), 10.00);
  EXPECT_DOUBLE_EQ(stock.RoundPriceForSide(10.005, 'S'), 10.01);
  EXPECT_DOUBLE_EQ(stock.RoundPriceForSide(10.005, 'Z'), 10.005);
  EXPECT_DOUBLE_EQ(Stock("RY-T", "{TS=2|}").RoundPriceForSide(10.005, 'B'), 10.005);
  EXPECT_DOUBLE_EQ(Stock("XOM", "{TS=5|}").RoundPriceForSide(10.005, 'B'), 10.005) << "tier not in the table";
  double tick = 0;
  int decimals = 0;
  EXPECT_TRUE(stock.GetTickSize(0.5, tick, decimals));
  EXPECT_EQ(decimals, 4);
}

TEST_F(StockSecurityTest, RemarksKeepAHaltButDropOldItemsOnceTheMarketIsOpen) {
  plat::FakeClock clock;           // 2026-01-05 14:30 UTC
  clock.AdvanceMs(90 * 60 * 1000); // 11:00 in New York
  plat::ScopedClock scoped(clock);
  // Record times are UTC and the remarks show New York time, so 15:00 becomes 10:00. The halt is
  // an hour old and stays, the item coded 68 of the same age is dropped, and the indication from
  // five minutes ago is kept.
  StockSecurity &stock =
      Stock("IBM", "{xpss={MDX1={Xsts=50|Xotm=1/5/2026 15:00:00|Xhrn=68|Xoth=1/5/2026 15:00:00|Xlpx=10|Xhpx=11|"
                   "Xoti=1/5/2026 15:55:00|}}Qz=4|}");
  EXPECT_EQ(stock.GetRemarks(), "STATUS: Trading Halt (10:00)     INDICATION: 10-11 (10:55)     "
                                "(Short Sale Uptick Req) ");
}

// Halted while an exchange's last status is "Trading Halt" (50), whichever
// exchange sent it; a resume or another status is not a halt.
TEST_F(StockSecurityTest, HaltedWhileAnExchangesStatusIsTradingHalt) {
  struct Case {
    const char *record;
    bool halted;
  };
  // The fourth case has one exchange at 49 and another at 50: a single halted exchange is enough.
  // The last case sets flag bit 4, the short-sale pause, which does not count as a halt.
  const Case cases[] = {
      {"{}", false},
      {"{xpss={MDX1={Xsts=50|}}}", true},
      {"{xpss={MDX1={Xsts=51|}}}", false},
      {"{xpss={MDX1={Xsts=49|}ARCA={Xsts=50|}}}", true},
      {"{qss={Xsts=50|}}", true},
      {"{Qz=16|}", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Stock("IBM", c.record).IsHalted(), c.halted) << c.record;
  EXPECT_FALSE(StockSecurity("IBM", &m_context).IsHalted()) << "no record, no halt";
}

TEST_F(StockSecurityTest, DetailLineShowsTheLimitBands) {
  StockSecurity &stock = Stock("IBM", "{vBp=10|vAp=11|vLp=10.5|Hi=12|Lo=9|LAz=65|ST=3|}");
  std::string detail = stock.FormatQuoteDetail();
  // Searching backwards from position 0 can match only at the start, so this is a prefix check. In
  // the band text, the indicator 65 prints as its character, A.
  EXPECT_EQ(detail.rfind("IBM    10.50     0     0  ", 0), 0u) << detail;
  EXPECT_NE(detail.find(" LULD H:12 L:9 I:A"), std::string::npos) << detail;
  EXPECT_EQ(stock.FormatQuoteBrief(), "IBM    10.50     0");
}

} // namespace
} // namespace qel
