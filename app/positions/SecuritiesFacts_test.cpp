/*
 * Checks the snapshots against a real Securities collection instead of a fake. The fixture
 * installs a price-tier table and the option feed's kinds, and Stock files a stock with a record
 * decoded from text. Each test then asks m_facts for a snapshot and compares its fields. The root
 * callback logs the symbols it is asked for, so tests can also prove when it was not called.
 */
#include "app/positions/SecuritiesFacts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "libdov/pubsub/common/PriceTierTable.h"
#include "libdov/pubsub/common/Tarv3Records.h"

namespace qel {
namespace {

// The program's snapshots over a real collection: stocks with their quote
// records and the price-tier table the stock feed keeps, and the option
// feed's kinds.
class SecuritiesFactsTest : public ::testing::Test {
protected:
  SecuritiesFactsTest() {
    std::string tiers = "2|0|0.0001|4;2|1|0.01|2;";
    m_tiers.Parse(tiers);
    // The collection gets a plain pointer to the table, so m_tiers is declared before m_securities
    // and outlives it.
    m_securities.GetStockContext().priceTiers = &m_tiers;
    m_optionContext = InstallOptionFeedKinds(m_securities);
  }
  // The stock filed in the collection with a record read from the text.
  Security &Stock(const std::string &symbol, std::string_view text) {
    // Kind 0 leaves the kind to be worked out from the symbol.
    Security *stock = m_securities.FindOrAdd(symbol, "QEL", 0, true);
    m_records.emplace_back(new dov::Tarv3Security(symbol));
    dov::xxTextReader reader(text);
    m_records.back()->Decode(reader, 100);
    // The security is handed a raw pointer; the reference in m_records keeps the record alive for
    // the test.
    stock->SetStockRecord(m_records.back().get());
    return *stock;
  }

  dov::PriceTierTable m_tiers;
  Securities m_securities;
  std::shared_ptr<OptionFeedContext> m_optionContext;
  std::vector<dov::RecordRef<dov::Tarv3Security>> m_records;
  std::vector<std::string> m_rootsAsked;
  // Answers 1 for IBM and 0, unknown, for other roots.
  SecuritiesFacts m_facts{&m_securities, [this](const std::string &root) {
                            m_rootsAsked.push_back(root);
                            return root == "IBM" ? 1.0 : 0.0;
                          }};
};

TEST_F(SecuritiesFactsTest, AStockSnapshotIsFilledWholeFromItsRecord) {
  Stock("IBM", "{vBp=25.40|vAp=25.50|vLp=25.60|vZp=25.10|vBz=3|vAz=4|vCv=1200|vbB=7|vbA=6|ST=0|BBu=50|TS=2|}");
  const std::optional<SecurityFacts> ibm = m_facts.Find("IBM");
  ASSERT_TRUE(ibm);
  EXPECT_TRUE(ibm->IsStock());
  EXPECT_EQ(ibm->bid, 25.40);
  EXPECT_EQ(ibm->ask, 25.50);
  EXPECT_EQ(ibm->last, 25.60);
  // The last of 25.60 lies above the ask of 25.50, so the mark comes down to the ask.
  EXPECT_EQ(ibm->mark, 25.50) << "the last brought within the spread";
  EXPECT_EQ(ibm->previousClose, 25.10);
  EXPECT_EQ(ibm->bidExchangeCode, 7);
  EXPECT_EQ(ibm->askExchangeCode, 6);
  EXPECT_EQ(ibm->bidExchangeName, "ARCA");
  EXPECT_EQ(ibm->askExchangeName, "NYSE");
  EXPECT_EQ(ibm->primaryExchangeName, "NSDQ");
  EXPECT_EQ(ibm->roundLot, 50);
  EXPECT_EQ(ibm->contractSize, 1);
  EXPECT_EQ(ibm->totalVolume, 1200);
  EXPECT_FALSE(ibm->otcRestricted);
  EXPECT_FALSE(ibm->marketMakerQuoted);
  // The tier's band of the price: a cent from 1 up, a hundredth of one below.
  EXPECT_DOUBLE_EQ(ibm->RoundToTick(25.456, 'B'), 25.45);
  // A sell rounds up, so even 25.451 goes to the next cent, 25.46, where a buy would go down to
  // 25.45.
  EXPECT_DOUBLE_EQ(ibm->RoundToTick(25.451, 'S'), 25.46);
  EXPECT_DOUBLE_EQ(ibm->RoundToTick(0.12345, 'B'), 0.1234);
  EXPECT_DOUBLE_EQ(ibm->RoundToTick(25.456, 'Z'), 25.456) << "a side the tiers do not round";
  EXPECT_TRUE(m_rootsAsked.empty()) << "a stock is no option root";
}

TEST_F(SecuritiesFactsTest, TheOtcTierAndMarketMakerQuotingComeWithTheSnapshot) {
  Stock("PINKY", "{vBp=0.5|vAp=0.6|ST=16|vMT=PK|CoS=11|}");
  const std::optional<SecurityFacts> pink = m_facts.Find("PINKY");
  ASSERT_TRUE(pink);
  EXPECT_TRUE(pink->otcRestricted);
  EXPECT_EQ(pink->disclosureStatus, "OTC Pink Limited Information");
  EXPECT_TRUE(pink->marketMakerQuoted);
  // The record text has no TS field, unlike the IBM one above, so the tick table has nothing to
  // round by.
  EXPECT_EQ(pink->RoundToTick(0.55555, 'B'), 0.55555) << "no tier on the record: the price stays";
}

TEST_F(SecuritiesFactsTest, WithoutATradeTheLastIsTheStoredReferencePrice) {
  Security &stock = Stock("MSFT", "{vBp=9.9|vAp=10.1|vLp=0|}");
  // The reference price has to be set before Find, because the snapshot is a copy and would not
  // pick it up later.
  stock.SetReferencePrice(9.50, "USD");
  const std::optional<SecurityFacts> msft = m_facts.Find("MSFT");
  ASSERT_TRUE(msft);
  EXPECT_EQ(msft->last, 9.50);
  // The reference price of 9.50 is below the bid of 9.90, so the mark is lifted while the last
  // stays as stored.
  EXPECT_EQ(msft->mark, 9.90) << "raised to the bid";
  EXPECT_FALSE(m_facts.Find("NOTFILED"));
}

TEST_F(SecuritiesFactsTest, AnOptionRootCarriesItsDeliverableAndASeriesItsContract) {
  // Asking with kKindOption files "IBM" as an option root; in the first test the same symbol was
  // filed as a stock and the callback stayed silent.
  const std::optional<SecurityFacts> root = m_facts.FindOrAdd("IBM", "QEL", kKindOption);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->stockValue, 1);
  EXPECT_EQ(root->contractSize, 100) << "no record yet: the standard contract";
  const std::optional<SecurityFacts> series = m_facts.FindOrAdd("IBM_CALL_20MAR26_150", "QEL", 0);
  ASSERT_TRUE(series);
  EXPECT_TRUE(series->IsOption());
  EXPECT_EQ(series->underlying, "IBM");
  EXPECT_EQ(series->stockValue, 0) << "a series is no root";
  // One entry proves that the root was asked for once and the series not at all.
  EXPECT_EQ(m_rootsAsked, std::vector<std::string>{"IBM"});
}

} // namespace
} // namespace qel
