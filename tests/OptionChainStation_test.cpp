// The option chain windows' view over a real option quote processor: the
// chain's topics from the records' name lists (read again when a list
// grows), each series' best quote and its exchange quotes, no record made
// for a name the feed never sent, the row colours of the loaded scheme,
// nothing while option quotes are down, and the underlying's last tick.
#include "app/trading/windows/OptionChainStation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/PointNClickColors.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/marketdata/securities/testing/Tarv4Payload.h"
#include "app/orders/DotOrderImpl.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/ShownSymbols.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

class OptionChainStationQuotes final : public QuoteSources {
public:
  Securities *GetSecurities() override { return securities; }
  CStockQuoteProcessor *Stock() override { return nullptr; }
  COptionFutureQuoteProcessor *Option() override { return option; }
  CTimeAndSalesProcessor *TimeAndSales() override { return nullptr; }
  COptionFutureQuoteProcessor *option = nullptr;
  Securities *securities = nullptr;
};

// Answers from a set of symbols shown elsewhere; records who asked.
class OptionChainStationShown final : public ShownSymbols {
public:
  bool IsSymbolShownElsewhere(const std::string &symbol, std::string_view askerKind) override {
    asked.push_back(symbol + " " + std::string(askerKind));
    return elsewhere.count(symbol) != 0;
  }
  std::set<std::string> elsewhere;
  std::vector<std::string> asked;
};

class OptionChainStationColours final : public PointNClickColorTables {
public:
  const StockPointNClickColors &StockPointNClickColorScheme() const override { return stock; }
  const OptionPointNClickColors &OptionPointNClickColorScheme() const override { return option; }
  const OptionPointNClickColors &OptionPositionColorScheme() const override { return option; }
  StockPointNClickColors stock{};
  OptionPointNClickColors option{};
};

class OptionChainStationTest : public ::testing::Test {
protected:
  OptionChainStationTest() {
    plat::SetLoop(&m_loop);
    m_folder = std::filesystem::temp_directory_path() / ("optpnc-station-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    m_processor = std::make_unique<COptionFutureQuoteProcessor>(m_host, m_folder.string());
    m_quotes.option = m_processor.get();
  }
  ~OptionChainStationTest() override {
    m_processor.reset();
    std::filesystem::remove_all(m_folder);
    plat::ClearLoop(&m_loop);
  }
  void Update(const std::string &topic, const Tarv4Payload &payload) {
    auto *record = static_cast<CTarv4Option *>(m_processor->GetTopicData(topic));
    ASSERT_TRUE(payload.ApplyTo(*record, dov::NextTarv4UpdateNumber()));
  }

  testkit::StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  FakeOptionQuoteHost m_host;
  std::filesystem::path m_folder;
  std::unique_ptr<COptionFutureQuoteProcessor> m_processor;
  OptionChainStationQuotes m_quotes;
  OptionChainStationColours m_colours;
  OptionChainStation m_station{m_quotes, &m_colours, [](const std::string &symbol) { return "OPT-" + symbol; }};
};

TEST_F(OptionChainStationTest, TheChainComesFromTheRecordsNameLists) {
  Update("IBM", Tarv4Payload().Names(0, {"IBM_CALL_20MAR26_100", "IBM_PUT_20MAR26_100"}).Names(1, {"IBM1"}));
  Update("IBM_CALL_20MAR26_100", Tarv4Payload()
                                     .Num(106, 2.5)
                                     .Num(104, 2.6)
                                     .Whole(114, 1200)
                                     .Whole(113, 30)
                                     .Series("CBOE", 2.5, 2.6)
                                     .Series("ISE", 2.45, 2.6));
  const OptionChainFeedView &feed = m_station.ChainFeed();
  ASSERT_TRUE(feed.IsOptionFeedUp());
  const OptionChainTopic *topic = feed.FindChainTopic("IBM");
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(topic->options, (std::vector<std::string>{"IBM_CALL_20MAR26_100", "IBM_PUT_20MAR26_100"}));
  EXPECT_EQ(topic->roots, (std::vector<std::string>{"IBM1"}));

  OptionChainQuote quote;
  ASSERT_TRUE(feed.ReadChainQuote("IBM_CALL_20MAR26_100", quote));
  EXPECT_EQ(quote.kind, 1);
  EXPECT_EQ(quote.month, 3);
  EXPECT_EQ(quote.day, 20);
  EXPECT_EQ(quote.year, 26);
  EXPECT_DOUBLE_EQ(quote.strike, 100);
  EXPECT_DOUBLE_EQ(quote.bid, 2.5);
  EXPECT_DOUBLE_EQ(quote.ask, 2.6);
  EXPECT_EQ(quote.openInterest, 1200);
  EXPECT_EQ(quote.volume, 30);
  ASSERT_EQ(quote.exchanges.size(), 2u);
  EXPECT_EQ(quote.exchanges[1].exchange, "ISE");
  EXPECT_DOUBLE_EQ(quote.exchanges[1].bid, 2.45);

  // A list that grew is read again.
  Update("IBM", Tarv4Payload().Names(0, {"IBM_CALL_20MAR26_105"}));
  EXPECT_EQ(feed.FindChainTopic("IBM")->options.size(), 3u);
}

TEST_F(OptionChainStationTest, NamesTheFeedNeverSentMakeNoRecord) {
  const size_t before = m_processor->Quotes().Count();
  OptionChainQuote quote;
  EXPECT_EQ(m_station.ChainFeed().FindChainTopic("NOSUCH"), nullptr);
  EXPECT_FALSE(m_station.ChainFeed().ReadChainQuote("NOSUCH_CALL_20MAR26_1", quote));
  EXPECT_EQ(m_processor->Quotes().Count(), before);

  m_quotes.option = nullptr;
  EXPECT_FALSE(m_station.ChainFeed().IsOptionFeedUp());
  EXPECT_EQ(m_station.ChainFeed().FindChainTopic("IBM"), nullptr);
}

TEST_F(OptionChainStationTest, RowColoursAndTheDefaultAccount) {
  for (size_t i = 0; i < m_colours.option.size(); ++i)
    m_colours.option[i] = {.first = static_cast<plat::ColorRef>(0x10 + i),
                           .second = static_cast<plat::ColorRef>(0x20 + i)};
  const std::array<plat::ColorRef, 12> colours = m_station.RowColours();
  EXPECT_EQ(colours[0], 0x10u);
  EXPECT_EQ(colours[1], 0x20u);
  EXPECT_EQ(colours[11], 0x25u);
  EXPECT_EQ(m_station.DefaultAccount("IBM"), "OPT-IBM");
}

// A window letting options go keeps the subscription of one shown
// elsewhere (so the shared security stays subscribed) and drops the rest;
// a ladder asks as a ladder through the chains' releases.
TEST_F(OptionChainStationTest, AnOptionShownElsewhereKeepsItsSubscription) {
  Securities securities;
  InstallOptionFeedKinds(securities);
  FakePriceFeed feed;
  securities.SetOptionFeed(&feed);
  m_quotes.securities = &securities;
  OptionChainStationShown shown;
  m_station.SetShownSymbols(&shown);
  const std::string call = "IBM_CALL_20MAR26_100";
  const std::string put = "IBM_PUT_20MAR26_100";
  m_station.SubscribeOptions({call, put}, "Window0", 7, true);
  shown.elsewhere = {put};
  feed.calls.clear();
  m_station.SubscribeOptions({call, put}, "Window0", 7, false);
  EXPECT_EQ(feed.calls, (std::vector<FakePriceFeed::Call>{{"unsub", call, kKindOption}}));
  EXPECT_EQ(shown.asked, (std::vector<std::string>{call + " OptionPointNClick", put + " OptionPointNClick"}));

  shown.asked.clear();
  shown.elsewhere.clear();
  feed.calls.clear();
  m_station.DropOptionsFor(kOptionPointNClickLiteKind.text, {put}, "Ladder0", 9);
  EXPECT_EQ(feed.calls, (std::vector<FakePriceFeed::Call>{{"unsub", put, kKindOption}}));
  EXPECT_EQ(shown.asked, std::vector<std::string>{put + " OptionPointNClickLite"});
  m_quotes.securities = nullptr;
  m_station.SetShownSymbols(nullptr);
}

// A 0x8030 notice carries the point-and-click index of its security: the
// window learns which record changed; an index naming none gives nothing.
TEST_F(OptionChainStationTest, ANoticesIndexNamesItsSecurity) {
  Securities securities;
  InstallOptionFeedKinds(securities);
  FakePriceFeed feed;
  securities.SetOptionFeed(&feed);
  m_quotes.securities = &securities;
  const std::string call = "IBM_CALL_20MAR26_100";
  m_station.SubscribeOptions({"IBM", call}, "Window0", 7, true);
  const Security *security = securities.FindPNC(call.c_str(), kKindOption);
  ASSERT_NE(security, nullptr);
  EXPECT_EQ(m_station.PncNoticeSymbol(security->pncIndex), call);
  const auto count = static_cast<int64_t>(securities.PncList().size());
  for (const int64_t index : {int64_t{-1}, count, int64_t{1} << 40})
    EXPECT_EQ(m_station.PncNoticeSymbol(index), "") << index;
  m_quotes.securities = nullptr;
  EXPECT_EQ(m_station.PncNoticeSymbol(security->pncIndex), "");
}

// The tick picture's tick is the underlying's last tick as its quote
// record has it; without a quote there is none.
TEST_F(OptionChainStationTest, TheUnderlyingsTickComesFromItsQuote) {
  Securities securities;
  InstallOptionFeedKinds(securities);
  FakePriceFeed feed;
  securities.SetOptionFeed(&feed);
  m_quotes.securities = &securities;
  m_station.SubscribeOptions({"IBM"}, "Window0", 7, true);
  auto *security = dynamic_cast<OptionSecurity *>(securities.FindPNC("IBM", kKindOption));
  ASSERT_NE(security, nullptr);
  EXPECT_EQ(m_station.UnderlyingTick("IBM"), -1) << "no quote, no stock";
  Update("IBM", Tarv4Payload().Num(111, 101.5).Byte(123, '1'));
  security->SetOptionRecord(static_cast<CTarv4Option *>(m_processor->GetTopicData("IBM")));
  EXPECT_EQ(m_station.UnderlyingTick("IBM"), 1);
  Update("IBM", Tarv4Payload().Byte(123, '2'));
  EXPECT_EQ(m_station.UnderlyingTick("IBM"), 0);
  security->SetOptionRecord(nullptr);
  m_quotes.securities = nullptr;
}

// The quote line: the underlying's figures, then its status remarks, the
// whole held to 511 characters; a change above 0 carries its "+".
namespace {
class OptionChainRemarksSecurity final : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  double GetNetChange() const override { return change; }
  int GetVolumeLots() const override { return 12; }
  int GetVolume() const override { return 1200; }
  int GetBidSize() const override { return 3; }
  int GetAskSize() const override { return 4; }
  std::string GetRemarks() const override { return remarks; }
  double change = 0;
  std::string remarks;
};
} // namespace

TEST_F(OptionChainStationTest, TheQuoteLineEndsWithTheUnderlyingsStatus) {
  FakeSecuritiesOf<OptionChainRemarksSecurity> securities;
  m_quotes.securities = &securities;
  EXPECT_EQ(m_station.QuoteLine("IBM"), "IBM") << "no security: the symbol alone";
  auto &ibm = securities.Add("IBM");
  ibm.last = 101.5;
  ibm.bid = 101.25;
  ibm.ask = 101.75;
  ibm.change = 1.5;
  ibm.remarks = "STATUS: Trading Halt (10:00)     ";
  EXPECT_EQ(m_station.QuoteLine("IBM"), "IBM 101.50  +1.50  12  101.25-101.75  3x4  STATUS: Trading Halt (10:00)     ");
  ibm.change = -0.25;
  ibm.remarks = std::string(600, 'x');
  const std::string line = m_station.QuoteLine("IBM");
  EXPECT_EQ(line.size(), 511u);
  EXPECT_EQ(line.rfind("IBM 101.50  -0.25  12  ", 0), 0u) << line.substr(0, 40);
  // The stock's own security counts its volume in shares.
  ibm.isStock = true;
  ibm.remarks.clear();
  EXPECT_EQ(m_station.QuoteLine("IBM"), "IBM 101.50  -0.25  1200  101.25-101.75  3x4  ");
  m_quotes.securities = nullptr;
}

// A worked agency order of the desk book names the order it re-enters: its
// linked book order, else itself; other capacities name none.
TEST_F(OptionChainStationTest, AWorkedAgencyOrderNamesTheOrderItReenters) {
  std::vector<std::unique_ptr<OrderData>> records;
  std::vector<std::unique_ptr<DotOrderImpl>> orders;
  auto make = [&](const char *branch, int sequence, int capacity) -> DotOrderImpl & {
    records.push_back(std::make_unique<OrderData>());
    orders.push_back(std::make_unique<DotOrderImpl>(records.back().get()));
    orders.back()->SetBranch(branch);
    orders.back()->SetSequence(sequence);
    orders.back()->SetCapacity(capacity);
    return *orders.back();
  };
  DotOrderImpl &agency = make("NY1", 12, 1);
  EXPECT_EQ(OptionReentryItem(agency), "R-NY1-12") << "no linked order: itself";
  DotOrderImpl &street = make("BK2", 7, 2);
  agency.SetBookLinkedOrder(&street);
  EXPECT_EQ(OptionReentryItem(agency), "R-BK2-7");
  for (int capacity : {0, 2, 3})
    EXPECT_EQ(OptionReentryItem(make("NY1", 13, capacity)), "") << capacity;
}

} // namespace
} // namespace qel
