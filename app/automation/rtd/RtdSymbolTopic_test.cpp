/*
 * Reads symbol topics through a whole feed, as a connected spreadsheet would, against securities
 * whose figures each test sets by hand. The fixture's document points at those securities, so a
 * symbol in a formula is looked up in QuoteSecurities and bound to the topic. Values are then read
 * straight from the fields; a quote change goes the other way, from OnChange through the pending
 * loop to the topic's sequence number. A test must therefore read a topic once before it can
 * expect changes to arrive.
 */
#include "app/automation/rtd/RtdSymbolTopic.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/automation/rtd/RtdAcctTopic.h"
#include "app/automation/rtd/testing/RtdStationFixture.h"

namespace qel::rtd {
namespace {

// A security with every figure a symbol topic reads.
class QuoteSecurity : public Security {
public:
  explicit QuoteSecurity(const std::string &symbol) : Security(symbol.c_str()) {}
  double bid = 0, ask = 0, last = 0, high = 0, low = 0, close = 0, previousClose = 0, vwap = 0, open = 0, net = 0;
  // tick starts at 255, neither 0 nor 1, so it shows as empty until a test sets a direction.
  int bidSize = 0, askSize = 0, volumeLots = 0, tick = 255, lot = 100, openInterest = 0;
  std::string remarks, name, currency = "USD";

  int GetType() const override { return kKindStock; }
  bool IsStock() const override { return true; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetLastTrade() const override { return last; }
  double GetLast() const override { return last; }
  double GetMid() const override { return (bid + ask) / 2; }
  std::string FormatQuoteDetail() const override { return {}; }
  double GetHigh() const override { return high; }
  double GetLow() const override { return low; }
  double GetClose() const override { return close; }
  double GetPreviousClose() const override { return previousClose; }
  double GetVwap() const override { return vwap; }
  double GetOpen() const override { return open; }
  double GetNetChange() const override { return net; }
  int GetBidSize() const override { return bidSize; }
  int GetAskSize() const override { return askSize; }
  int GetVolumeLots() const override { return volumeLots; }
  int GetTickDirection() const override { return tick; }
  int GetLotSize() const override { return lot; }
  int GetOpenInterest() const override { return openInterest; }
  std::string GetRemarks() const override { return remarks; }
  std::string GetName() const override { return name; }
  std::string GetCurrency() const override { return currency; }
};

class QuoteSecurities : public Securities {
public:
  // Adding the same symbol twice returns the first security, and the reference stays valid as more
  // are added, since the map holds pointers.
  QuoteSecurity &Add(const std::string &symbol) {
    auto &slot = m_securities[symbol];
    if (!slot)
      slot = std::make_unique<QuoteSecurity>(symbol);
    return *slot;
  }
  // Despite its name it never adds: a symbol that no test added gives null, which is what keeps
  // NOSUCH unbound. Every key asked for is recorded, found or not.
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    asked.push_back(symbol);
    auto found = m_securities.find(symbol);
    return found == m_securities.end() ? nullptr : found->second.get();
  }
  std::vector<std::string> asked;

private:
  std::map<std::string, std::unique_ptr<QuoteSecurity>> m_securities;
};

class SymbolTopics : public RtdStationFixture {
protected:
  SymbolTopics() { document.securities = &quotes; }
  // The securities outlive the feed's tree, as the document's do.
  ~SymbolTopics() override {
    // A derived fixture's members are destroyed before its base's, so without these resets quotes
    // would go while topics still pointed into it.
    feed.reset();
    manager.reset();
  }
  QuoteSecurities quotes;
};

TEST_F(SymbolTopics, QuoteFiguresAsTheClientReadsThem) {
  QuoteSecurity &ibm = quotes.Add("IBM");
  ibm.bid = 120.5;
  ibm.ask = 120.75;
  ibm.bidSize = 5;
  ibm.volumeLots = 12345; // 1,234,567 shares in whole lots
  ibm.previousClose = 119;
  ibm.tick = 0;
  ibm.name = "Intl Business Machines";
  // The topic itself gives a double 0 for a price not set and the feed shows it empty, while whole
  // numbers pass as 0. The text -18 is the number of kSymbol and works like its word.
  const std::vector<std::pair<const char *, RtdValue>> cases = {
      {"BidPrice", Dbl(120.5)},
      {"AskPrice", Dbl(120.75)},
      {"LastPrice", Text("")}, // 0 with ReturnZeros off
      {"BidSize", Int(500)},
      {"AskSize", Int(0)}, // integers as they are
      {"CumulativeVolume", Int(1234500)},
      {"Volume", Int(1234500)},
      {"ClosePrice", Dbl(119)}, // before the close: the previous close
      {"Tick", Text("+")},
      {"Name", Text("Intl Business Machines")},
      {"Currency", Text("USD")},
      {"Symbol", Text("IBM")},
      {"-18", Text("IBM")},
      {"BidDelta", Text("")}, // a stock: 0, shown empty
      {"Volatility", Text("")},
  };
  for (const auto &[word, expected] : cases)
    EXPECT_EQ(Read({"Symbol", "IBM", word}), expected) << word;
  EXPECT_EQ(Read({"Quote", "IBM", "BidPrice"}), Read({"Stock", "IBM", "BidPrice"}));
  // No OnChange follows these edits, yet the next reads see them, as the topic keeps no figures of
  // its own.
  ibm.close = 121;
  ibm.tick = 255;
  ibm.lot = 0; // treated as 100
  EXPECT_EQ(Read({"Symbol", "IBM", "ClosePrice"}), Dbl(121));
  EXPECT_EQ(Read({"Symbol", "IBM", "Tick"}), Text(""));
  EXPECT_EQ(Read({"Symbol", "IBM", "BidSize"}), Int(500));
  RtdValue help = Read({"Symbol", "IBM", "?"});
  EXPECT_EQ(help.text.rfind("chose one of: BidPrice, AskPrice", 0), 0u);
  EXPECT_LE(help.text.size(), 255u);
}

TEST_F(SymbolTopics, OptionTextsAreLookedUpInKeyFormAndUnknownSymbolsStayEmpty) {
  quotes.Add("IBM_CALL_120");
  Read({"Symbol", "IBM CALL 120", "BidPrice"});
  ASSERT_FALSE(quotes.asked.empty());
  EXPECT_EQ(quotes.asked.back(), "IBM_CALL_120");
  EXPECT_EQ(Read({"Symbol", "NOSUCH", "BidPrice"}), Text(""));
  // Even the word Symbol is empty here: it reads the bound security's symbol, not the name the
  // topic was asked by.
  EXPECT_EQ(Read({"Symbol", "NOSUCH", "Symbol"}), Text(""));
  quotes.Add("NOSUCH").bid = 3;
  EXPECT_EQ(Read({"Symbol", "NOSUCH", "BidPrice"}), Dbl(3)); // the next read tries again
}

TEST_F(SymbolTopics, QuoteChangesMoveThePriceNumberOnly) {
  QuoteSecurity &ibm = quotes.Add("IBM");
  // The first read attaches the topic to the manager; without it OnChange would have no listener
  // and the price number would stand still.
  Read({"Symbol", "IBM", "BidPrice"});
  RTD_Topic *topic = Leaf({"Symbol", "IBM"});
  const int price = topic->GetPropSeqNum(RTD_SymbolTopic::kBidPrice);
  const int name = topic->GetPropSeqNum(RTD_SymbolTopic::kName);
  ibm.bid = 121;
  ibm.OnChange(); // 0x802A to the manager's window
  loop.RunPending();
  EXPECT_GT(topic->GetPropSeqNum(RTD_SymbolTopic::kBidPrice), price);
  EXPECT_GT(topic->GetPropSeqNum(RTD_SymbolTopic::kVolatility), price);
  EXPECT_EQ(topic->GetPropSeqNum(RTD_SymbolTopic::kName), name);
}

TEST_F(SymbolTopics, ATopicLetGoHearsQuotesAgainOnceRead) {
  QuoteSecurity &ibm = quotes.Add("IBM");
  RtdValue value;
  bool getNew = true;
  ASSERT_TRUE(feed->ConnectData(600, {"Symbol", "IBM", "BidPrice"}, getNew, value).ok());
  auto *topic = dynamic_cast<RTD_SymbolTopic *>(Leaf({"Symbol", "IBM"}));
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(ibm.Listeners().size(), 1u);
  // Letting the only formula go detaches the topic but keeps it in the tree, so the next
  // connection finds it still bound and attaches it again.
  ASSERT_TRUE(feed->DisconnectData(600).ok());
  EXPECT_TRUE(ibm.Listeners().empty());
  EXPECT_EQ(topic->GetName(), "IBM"); // keeps its name and security
  EXPECT_EQ(topic->GetSec(), &ibm);
  ASSERT_TRUE(feed->ConnectData(601, {"Symbol", "IBM", "BidPrice"}, getNew, value).ok());
  EXPECT_EQ(ibm.Listeners().size(), 1u);
  const int before = topic->GetPropSeqNum(RTD_SymbolTopic::kBidPrice);
  ibm.OnChange();
  loop.RunPending();
  EXPECT_GT(topic->GetPropSeqNum(RTD_SymbolTopic::kBidPrice), before);
  // The tree goes while a quote notice waits.
  ibm.OnChange();
  feed.reset();
  EXPECT_TRUE(ibm.Listeners().empty());
  // The notice posted before the feed went is delivered only now and must not reach a destroyed
  // topic.
  loop.RunPending();
}

TEST_F(SymbolTopics, AnAccountAfterTheSymbolLeadsToItsPosition) {
  quotes.Add("IBM");
  positionsFixture.StartPosition("ABC", "IBM", 700, -7000);
  EXPECT_EQ(Read({"Symbol", "IBM", "ABC", "Position"}), Text("")); // the tree holds no such position yet
  EXPECT_EQ(Leaf({"Symbol", "IBM", "ABC", "Position"}), Leaf({"Symbol", "IBM"}));
  // Reading the position through its account creates the topic that the symbol then gathers. After
  // that it is found by account name in any case, or by place 1.
  Read({"Acct", "ABC", "IBM", "Position"});
  EXPECT_EQ(Read({"Symbol", "IBM", "abc", "Position"}), Int(700));
  EXPECT_EQ(Read({"Symbol", "IBM", "1", "StartingPosition"}), Int(700));
  // Only one position is held, so place 2 gives index 0 and reads empty.
  EXPECT_EQ(Read({"Symbol", "IBM", "2", "Position"}), Text(""));
}

TEST_F(SymbolTopics, TheSchemaNamesEveryKindsWords) {
  std::string schema = Read({"Schema"}).text;
  for (const char *word : {"\t\t\t'IntradayGrossMoney'\r\n", "\t\t\t'RemainingBuyingPower'\r\n", "\t\t\t'BidDelta'\r\n",
                           "\t\t\t'CXTag'\r\n", "\t\t\t'AvgPrice2ForTheDay'\r\n"})
    EXPECT_NE(schema.find(word), std::string::npos) << word << schema;
  // The help word is answered when asked but left out of the schema's list.
  EXPECT_EQ(schema.find("'?'"), std::string::npos);
  EXPECT_EQ(feed->Root().Accounts().GetSize(), 0); // the schema's own topics are not kept
}

} // namespace
} // namespace qel::rtd
