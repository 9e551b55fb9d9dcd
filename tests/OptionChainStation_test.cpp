// The option chain windows' view over a real option quote processor: the
// chain's topics from the records' name lists (read again when a list
// grows), each series' best quote and its exchange quotes, no record made
// for a name the feed never sent, the row colours of the loaded scheme,
// nothing while option quotes are down, and the underlying's last tick.
#include "app/trading/windows/OptionChainStation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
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
#include "app/orders/OrderData.h"
#include "app/trading/windows/OptionChainListSource.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/ShownSymbols.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A hand-filled set of quote sources. Both pointers start null and are not owned, so a test takes
// a source away or swaps it by assigning the member. The station sees the change at its next call
// because it goes back to this object each time instead of keeping the processor it first saw.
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
  // Writes the question down before answering, so a test can check both which symbols were asked
  // about and the kind of window named as the asker. The entry is the symbol, a space and the
  // kind.
  bool IsSymbolShownElsewhere(const std::string &symbol, std::string_view askerKind) override {
    asked.push_back(symbol + " " + std::string(askerKind));
    return elsewhere.count(symbol) != 0;
  }
  std::set<std::string> elsewhere;
  std::vector<std::string> asked;
};

// Colour tables a test can fill in place. Both option schemes answer from the same table, so
// filling option covers whichever of the two the station reads.
class OptionChainStationColours final : public PointNClickColorTables {
public:
  const StockPointNClickColors &StockPointNClickColorScheme() const override { return stock; }
  const OptionPointNClickColors &OptionPointNClickColorScheme() const override { return option; }
  const OptionPointNClickColors &OptionPositionColorScheme() const override { return option; }
  StockPointNClickColors stock{};
  OptionPointNClickColors option{};
};

// Builds a real option processor over a fake host and a scratch folder and hands it to the station
// through m_quotes. The station member is constructed before the constructor body makes the
// processor, which works because the station looks the processor up per call.
class OptionChainStationTest : public ::testing::Test {
protected:
  OptionChainStationTest() {
    // The loop is installed before the processor is built and cleared after it is destroyed, so
    // the processor's whole life lies within the time the loop is set.
    plat::SetLoop(&m_loop);
    // The process id keeps test processes running side by side out of each other's folder. Tests
    // within one process reuse the same name, so the destructor has to remove the folder between
    // them.
    m_folder = std::filesystem::temp_directory_path() / ("optpnc-station-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    m_processor = std::make_unique<COptionFutureQuoteProcessor>(m_host, m_folder.string());
    m_quotes.option = m_processor.get();
  }
  ~OptionChainStationTest() override {
    // The processor goes first, while its folder still exists and the loop is still installed.
    // Left to the member destructors, it would outlive both.
    m_processor.reset();
    std::filesystem::remove_all(m_folder);
    plat::ClearLoop(&m_loop);
  }
  // Plays the part of the feed: GetTopicData makes the record if the topic has none, then the
  // payload is applied under a fresh update number. The ASSERT ends only this helper, so after a
  // failed apply the calling test is marked failed but runs on.
  void Update(const std::string &topic, const Tarv4Payload &payload) {
    auto *record = static_cast<CTarv4Option *>(m_processor->GetTopicData(topic));
    ASSERT_TRUE(payload.ApplyTo(*record, dov::NextTarv4UpdateNumber()));
  }

  testkit::StationEnv m_env;
  // Takes its time from the clock in m_env, so it must stay declared after m_env.
  plat::ManualLoop m_loop{m_env.clock};
  FakeOptionQuoteHost m_host;
  std::filesystem::path m_folder;
  std::unique_ptr<COptionFutureQuoteProcessor> m_processor;
  OptionChainStationQuotes m_quotes;
  OptionChainStationColours m_colours;
  // Declared last because it is built from m_quotes and m_colours. The function it is given stands
  // in for the default account lookup and prefixes the symbol, so a test can tell that the symbol
  // was passed through.
  OptionChainStation m_station{m_quotes, &m_colours, [](const std::string &symbol) { return "OPT-" + symbol; }};
};

TEST_F(OptionChainStationTest, TheChainComesFromTheRecordsNameLists) {
  // List 0 carries the option names and list 1 the further roots, as the checks on the topic's
  // options and roots show.
  Update("IBM", Tarv4Payload().Names(0, {"IBM_CALL_20MAR26_100", "IBM_PUT_20MAR26_100"}).Names(1, {"IBM1"}));
  // The checks below tie each field to a figure: 106 is the bid, 104 the ask, 114 the open
  // interest and 113 the volume. Each Series call adds one exchange's own bid and ask.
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
  // Nothing in the payload gives the kind, expiry or strike, so they come from the record's name:
  // CALL gives kind 1, 20MAR26 gives day 20, month 3 and the two-digit year 26, and the last part
  // gives strike 100.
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
  // The payload held one name and the topic now has three, so a names update adds to the two
  // already there and does not replace them. The topic is looked up again here because the earlier
  // pointer was taken before the list grew.
  EXPECT_EQ(feed.FindChainTopic("IBM")->options.size(), 3u);
}

TEST_F(OptionChainStationTest, NamesTheFeedNeverSentMakeNoRecord) {
  // GetTopicData makes a record for a name it does not know, so the feed view must look names up
  // some other way. Comparing the record count before and after shows that neither lookup added
  // one.
  const size_t before = m_processor->Quotes().Count();
  OptionChainQuote quote;
  EXPECT_EQ(m_station.ChainFeed().FindChainTopic("NOSUCH"), nullptr);
  EXPECT_FALSE(m_station.ChainFeed().ReadChainQuote("NOSUCH_CALL_20MAR26_1", quote));
  EXPECT_EQ(m_processor->Quotes().Count(), before);

  // With no processor the view must report the feed as down and answer lookups with null, not
  // reach through the missing pointer.
  m_quotes.option = nullptr;
  EXPECT_FALSE(m_station.ChainFeed().IsOptionFeedUp());
  EXPECT_EQ(m_station.ChainFeed().FindChainTopic("IBM"), nullptr);
}

TEST_F(OptionChainStationTest, RowColoursAndTheDefaultAccount) {
  // Gives each colour a value that tells its place: the first of pair i is 0x10 + i and the second
  // is 0x20 + i, so a swapped or shifted colour shows up in the checks.
  for (size_t i = 0; i < m_colours.option.size(); ++i)
    m_colours.option[i] = {.first = static_cast<plat::ColorRef>(0x10 + i),
                           .second = static_cast<plat::ColorRef>(0x20 + i)};
  // The pairs are laid out flat, first then second, so entry 2i is the first of pair i and entry
  // 2i + 1 its second. Entry 11 is the second of pair 5: 0x20 + 5 = 0x25.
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
  // The last argument chooses between subscribing (true) and letting go (false). The release
  // further down repeats the same window name and number.
  m_station.SubscribeOptions({call, put}, "Window0", 7, true);
  shown.elsewhere = {put};
  // Drops the calls made while subscribing, so the comparison below sees only what the release
  // sent.
  feed.calls.clear();
  m_station.SubscribeOptions({call, put}, "Window0", 7, false);
  // The call alone is unsubscribed. The put was asked about too, but the answer that it is shown
  // elsewhere held its subscription back.
  EXPECT_EQ(feed.calls, (std::vector<FakePriceFeed::Call>{{"unsub", call, kKindOption}}));
  EXPECT_EQ(shown.asked, (std::vector<std::string>{call + " OptionPointNClick", put + " OptionPointNClick"}));

  shown.asked.clear();
  shown.elsewhere.clear();
  feed.calls.clear();
  // The put's feed subscription is still open because the release above skipped it. Now no other
  // window shows it, so this drop does reach the feed, and the asker is recorded under the lite
  // kind's text instead of the chain's.
  m_station.DropOptionsFor(kOptionPointNClickLiteKind.text, {put}, "Ladder0", 9);
  EXPECT_EQ(feed.calls, (std::vector<FakePriceFeed::Call>{{"unsub", put, kKindOption}}));
  EXPECT_EQ(shown.asked, std::vector<std::string>{put + " OptionPointNClickLite"});
  // The securities, the feed and the shown symbols are locals that die before the fixture's
  // station, so the station's ways to them are cleared here.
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
  // Subscribing is what puts the securities into the point-and-click list. Without it the lookup
  // below would find nothing and there would be no index to test.
  m_station.SubscribeOptions({"IBM", call}, "Window0", 7, true);
  const Security *security = securities.FindPNC(call.c_str(), kKindOption);
  ASSERT_NE(security, nullptr);
  EXPECT_EQ(m_station.PncNoticeSymbol(security->pncIndex), call);
  // The list size is the first index past the end. The loop also tries -1 and 1 << 40, whose low
  // 32 bits are all zero: an index narrowed to 32 bits before the range check would turn into 0
  // and wrongly name the first entry.
  const auto count = static_cast<int64_t>(securities.PncList().size());
  for (const int64_t index : {int64_t{-1}, count, int64_t{1} << 40})
    EXPECT_EQ(m_station.PncNoticeSymbol(index), "") << index;
  m_quotes.securities = nullptr;
  // The index is still a good one, but with no securities to look it up in the answer is an empty
  // name.
  EXPECT_EQ(m_station.PncNoticeSymbol(security->pncIndex), "");
}

// A series' figures read by its record: the same as its whole quote gives,
// over each kind of record (no exchange quotes, one, several at and off the
// best, a name that is no option, a name the feed never sent).
TEST_F(OptionChainStationTest, ASeriesFiguresAreWhatItsWholeQuoteGives) {
  // No exchange quotes at all, so there is nothing to add up for the sizes at the best prices.
  Update("IBM_CALL_20MAR26_100", Tarv4Payload().Num(106, 2.5).Num(104, 2.6).Whole(114, 1200).Whole(113, 30));
  // The one exchange is off the best on both sides: 1.4 against a bid of 1.5, and 1.8 against an
  // ask of 1.7.
  Update("IBM_PUT_20MAR26_100", Tarv4Payload().Num(106, 1.5).Num(104, 1.7).Series("CBOE", 1.4, 1.8, 3, 4));
  // The sizes are summed over the exchanges that stand at the best price. Bid 3 is met by CBOE and
  // AMEX, 10 + 1 = 11, and ask 3.2 by CBOE and ISE, 20 + 7 = 27.
  Update("IBM_CALL_17APR26_105", Tarv4Payload()
                                     .Num(106, 3)
                                     .Num(104, 3.2)
                                     .Series("CBOE", 3, 3.2, 10, 20)
                                     .Series("ISE", 2.95, 3.2, 5, 7)
                                     .Series("AMEX", 3, 3.3, 1, 2));
  Update("IBM", Tarv4Payload().Num(106, 100));
  const OptionChainFeedView &feed = m_station.ChainFeed();
  for (const char *name :
       {"IBM_CALL_20MAR26_100", "IBM_PUT_20MAR26_100", "IBM_CALL_17APR26_105", "IBM", "IBM_CALL_20MAR26_999"}) {
    OptionChainQuote quote;
    const bool quoted = feed.ReadChainQuote(name, quote);
    // A new reference for each name, so each read here is a first read and not one answered from
    // figures kept earlier.
    OptionChainSeriesRef ref;
    OptionChainSeriesFigures figures;
    // Both ways of reading must agree on whether there is a quote at all, before any figure is
    // compared.
    ASSERT_EQ(feed.ReadChainSeries(name, ref, figures), quoted) << name;
    if (!quoted)
      continue;
    const OptionChainSeriesFigures whole = OptionChainSeriesFigures::Of(quote);
    EXPECT_EQ(std::tie(figures.kind, figures.month, figures.day, figures.year, figures.openInterest, figures.volume,
                       figures.bidSize, figures.askSize),
              std::tie(whole.kind, whole.month, whole.day, whole.year, whole.openInterest, whole.volume, whole.bidSize,
                       whole.askSize))
        << name;
    // The prices are compared exactly, without a tolerance, because both sides should hand on the
    // same stored numbers and not work them out separately.
    EXPECT_EQ(std::tie(figures.strike, figures.bid, figures.ask), std::tie(whole.strike, whole.bid, whole.ask)) << name;
  }
}

// A series' record is found once and read again only when it changed; one
// the feed has not sent yet is looked for at every read, and a new store of
// records (the processor made again) is looked in afresh.
TEST_F(OptionChainStationTest, ASeriesIsReadAgainOnlyWhenItsRecordChanged) {
  const OptionChainFeedView &feed = m_station.ChainFeed();
  OptionChainSeriesRef ref;
  OptionChainSeriesFigures figures;
  // The reference is used once before the record exists. The miss must not stick to it, since the
  // same reference has to find the record after the next update.
  EXPECT_FALSE(feed.ReadChainSeries("IBM_CALL_20MAR26_100", ref, figures));
  Update("IBM_CALL_20MAR26_100", Tarv4Payload().Num(106, 2.5).Num(104, 2.6).Series("CBOE", 2.5, 2.6, 3, 4));
  ASSERT_TRUE(feed.ReadChainSeries("IBM_CALL_20MAR26_100", ref, figures));
  EXPECT_EQ(figures.bid, 2.5);
  EXPECT_EQ(figures.bidSize, 3);

  // Unchanged: the figures kept with the reference stand.
  figures.bid = -7;
  // The read returns true but leaves figures untouched, which the planted -7 proves. A caller
  // therefore has to keep the reference and its figures together: fresh figures with an old
  // reference would stay unfilled.
  ASSERT_TRUE(feed.ReadChainSeries("IBM_CALL_20MAR26_100", ref, figures));
  EXPECT_EQ(figures.bid, -7);
  // Only the exchange quote changes, yet the bid returns from -7 to 2.5 as well: a changed record
  // refills all the figures, not just the fields that were sent.
  Update("IBM_CALL_20MAR26_100", Tarv4Payload().Series("CBOE", 2.5, 2.6, 8, 4));
  ASSERT_TRUE(feed.ReadChainSeries("IBM_CALL_20MAR26_100", ref, figures));
  EXPECT_EQ(figures.bid, 2.5);
  EXPECT_EQ(figures.bidSize, 8);

  m_quotes.option = nullptr;
  EXPECT_FALSE(feed.ReadChainSeries("IBM_CALL_20MAR26_100", ref, figures));
  // A second processor over the same folder starts with no record for this series. The reference
  // still comes from the first one, so the read must notice the other store and not answer from
  // the old record.
  COptionFutureQuoteProcessor again(m_host, m_folder.string());
  m_quotes.option = &again;
  EXPECT_FALSE(feed.ReadChainSeries("IBM_CALL_20MAR26_100", ref, figures)) << "the new store has no such record";
  auto *record = static_cast<CTarv4Option *>(again.GetTopicData("IBM_CALL_20MAR26_100"));
  ASSERT_TRUE(Tarv4Payload().Num(106, 4).ApplyTo(*record, dov::NextTarv4UpdateNumber()));
  ASSERT_TRUE(feed.ReadChainSeries("IBM_CALL_20MAR26_100", ref, figures));
  // The bid is the new record's, and the size falls from 8 to 0 because this record has no
  // exchange quotes. Nothing of the old store's figures is carried over.
  EXPECT_EQ(figures.bid, 4);
  EXPECT_EQ(figures.bidSize, 0);
  // The second processor is a local and dies at the end of this test, so the fixture's own is put
  // back.
  m_quotes.option = m_processor.get();
}

// The chain's page over the processor's records through a scripted run of
// quotes: after each rebuild every shown row's colour and quote cells and
// the selected option's exchange rows, as recorded from the chain's first
// build over these records. Between rebuilds some series change and most do
// not; the underlying moves the strikes; a filter, a sort, a selection, a
// late series and a series quoted only after its row was shown come in.
namespace {

// Turns the page into text so that a whole run can be compared as one string. Each row is its
// colour index and then its cells, parted by bars; the exchange rows follow, indented by two
// spaces, and there are none until an option is selected.
std::string OptionChainStationPage(const OptionChainModel &model, const OptionChainListSource &list) {
  std::string page;
  for (int row = 0; row < list.RowCount(); ++row) {
    page += std::to_string(model.Rows().At(row)->colourIndex);
    // Columns 1 to 9 hold the conversion figures and the call's, 13 to 15 three spellings of the
    // series name, and 16 to 22 the put's. The numbers left out are columns this page does not
    // record.
    for (const int column : {1, 2, 3, 4, 7, 8, 9, 13, 14, 15, 16, 17, 20, 21, 22})
      page += "|" + list.CellText(row, column);
    page += "\n";
  }
  for (const auto &[name, row] : model.ExchangeRows())
    page += "  " + name + " " + row.bid + " " + row.bidSize + " " + row.ask + " " + row.askSize + "\n";
  return page;
}

// A series quote: the best bid and ask, open interest, volume and the
// exchanges' quotes with their sizes.
Tarv4Payload
OptionChainStationQuote(double bid, double ask, uint32_t openInterest, uint32_t volume,
                        std::initializer_list<std::tuple<const char *, double, uint32_t, double, uint32_t>> exchanges) {
  Tarv4Payload payload;
  payload.Num(106, bid).Num(104, ask).Whole(114, openInterest).Whole(113, volume);
  // The tuples pair each price with its size (bid, bid size, ask, ask size), while Series takes
  // both prices first and then both sizes, so the order changes here.
  for (const auto &[name, exchangeBid, bidSize, exchangeAsk, askSize] : exchanges)
    payload.Series(name, exchangeBid, exchangeAsk, bidSize, askSize);
  return payload;
}

} // namespace

TEST_F(OptionChainStationTest, ThePageThroughAScriptedRunOfQuotes) {
  Securities securities;
  InstallOptionFeedKinds(securities);
  FakePriceFeed priceFeed;
  securities.SetOptionFeed(&priceFeed);
  m_quotes.securities = &securities;
  m_station.SubscribeOptions({"IBM"}, "Window0", 7, true);
  auto *underlying = dynamic_cast<OptionSecurity *>(securities.FindPNC("IBM", kKindOption));
  ASSERT_NE(underlying, nullptr);
  Update("IBM", Tarv4Payload().Num(111, 101).Num(106, 100.9).Num(104, 101.1));
  // Ties the underlying's security to its live record. Later updates to IBM change that same
  // record, so the step where the underlying moves needs no second call.
  underlying->SetOptionRecord(static_cast<CTarv4Option *>(m_processor->GetTopicData("IBM")));

  std::vector<std::string> names;
  // The nesting fixes each name's place in the list, and the prices below are made from that
  // place: expiry outermost, then strike, then call before put. Reordering these loops would
  // change the recorded page.
  for (const char *expiry : {"20MAR26", "17APR26"})
    for (const char *strike : {"95", "100", "105", "110"})
      for (const char *kind : {"CALL", "PUT"})
        names.push_back(std::string("IBM_") + kind + "_" + expiry + "_" + strike);
  Update("IBM", Tarv4Payload().Names(0, names).Names(1, {"IBM1"}));
  Update("IBM1", Tarv4Payload().Names(0, {"IBM1_CALL_20MAR26_100", "IBM1_PUT_20MAR26_100"}));
  for (size_t i = 0; i < names.size(); ++i) {
    // Each series gets its own prices. The 20MAR26 100 call is at index 2, so its bid is 1 + 2 *
    // 0.25 = 1.50, its ask 1.60 and its open interest 102, as in the first recorded row.
    const double bid = 1 + static_cast<double>(i) * 0.25;
    // The 17APR26 110 put stays unquoted until later.
    if (names[i] != "IBM_PUT_17APR26_110")
      Update(names[i],
             OptionChainStationQuote(bid, bid + 0.1, 100 + static_cast<uint32_t>(i), 10,
                                     {{"CBOE", bid, 10, bid + 0.1, 20}, {"ISE", bid - 0.05, 5, bid + 0.1, 7}}));
  }
  // The matching IBM1 put is listed but never quoted, so its row is shown with blank put cells and
  // sizes of 0x0.
  Update("IBM1_CALL_20MAR26_100", OptionChainStationQuote(4, 4.2, 9, 1, {{"PHLX", 4, 3, 4.2, 4}}));

  ExpiryClassification classes;
  OptionChainModel model(m_station.ChainFeed(), classes);
  model.SetUnderlying("IBM");
  // Two strikes above the underlying and one below. At 101 that leaves 105 and 110 above and 100
  // below, so the 95 strikes are not on the page.
  model.Settings().rangeUp = 2;
  model.Settings().rangeDown = 1;
  // Declared after the model it reads, so it is destroyed before it.
  OptionChainListSource list(model);
  OptionChainColumnSet columns;
  columns.conversionPrice = true;
  list.Layout(columns, 1000);
  std::string run;
  // Rebuilds, then adds the step's title and the page to the run. Rebuild must return true even
  // when nothing changed. A failed ASSERT leaves only this lambda, so the later steps still run.
  const auto rebuild = [&](const char *step, bool forced) {
    ASSERT_TRUE(model.Rebuild(forced)) << step;
    run += std::string("== ") + step + "\n" + OptionChainStationPage(model, list);
  };
  // The conversion cell is the underlying's bid less (strike + call ask - put bid), then its ask
  // less (strike + call bid - put ask). For the 20MAR26 100 row: 100.9 - (100 + 1.60 - 1.75) =
  // 1.05 and 101.1 - (100 + 1.50 - 1.85) = 1.45. Results below zero are shown in parentheses.
  rebuild("first", true);
  rebuild("nothing changed", false);
  // Both exchanges now bid the best 2.05, so the bid size is 11 + 6 = 17. Only CBOE asks 2.20,
  // giving 21. The conversion sizes take the smaller of the two legs: min(21, 10) by min(17, 27),
  // shown as 10x17.
  Update("IBM_CALL_20MAR26_100",
         OptionChainStationQuote(2.05, 2.2, 150, 40, {{"CBOE", 2.05, 11, 2.2, 21}, {"ISE", 2.05, 6, 2.15, 8}}));
  // AMEX is off this put's best prices of 4.25 and 4.35, so the record changes but the row's cells
  // stay as they were.
  Update("IBM_PUT_17APR26_105", Tarv4Payload().Series("AMEX", 3.1, 3.3, 2, 2));
  rebuild("two series moved", false);
  Update(
      "IBM_PUT_17APR26_110",
      OptionChainStationQuote(5, 5.5, 1, 2, {{"CBOE", 5, 1, 5.5, 1}, {"ISE", 5, 2, 5.5, 2}, {"AMEX", 4.9, 3, 5.6, 4}}));
  // The row was on the page before its put had a quote, so this step shows that a series missed at
  // first is found later. CBOE and ISE meet at the best prices, 1 + 2 on each side, hence 3x3.
  rebuild("a late quote", false);
  Update("IBM", Tarv4Payload().Num(111, 104.5).Num(106, 104.4).Num(104, 104.6));
  // The strikes on show stay the same, since 100 is still the nearest below 104.5 and 105 and 110
  // the two above. The conversion cells move with the underlying: the first row becomes 104.4 -
  // 100.45 = 3.95.
  rebuild("the underlying moved 3 %", false);
  model.SelectOption("IBM_CALL_17APR26_105");
  rebuild("an option selected", false);
  // Only the exchange's quote moves; the best stays 4.00 by 4.10. CBOE's 3.80 and ISE's 3.95 both
  // miss the bid, so its size is 0, and ISE alone meets the ask with 7. The cell reads 0x7 and the
  // conversion sizes 7x0.
  Update("IBM_CALL_17APR26_105", Tarv4Payload().Series("CBOE", 3.8, 3.95, 30, 40));
  rebuild("the selected option moved", false);
  // With 107.5 listed, the two strikes above 104.5 are 105 and 107.5, so 110 falls off the page in
  // both expiries.
  Update("IBM", Tarv4Payload().Names(0, {"IBM_CALL_20MAR26_107.5", "IBM_PUT_20MAR26_107.5"}));
  Update("IBM_CALL_20MAR26_107.5", OptionChainStationQuote(1.5, 1.6, 7, 3, {{"CBOE", 1.5, 4, 1.6, 5}}));
  model.Settings().sort = OptionChainSort::kByStrike;
  rebuild("a new strike, sorted by strike", true);
  // Takes the IBM1 row off the page. This rebuild is not forced, so a changed filter has to be
  // noticed by the model itself.
  model.Settings().filter.standardOnly = true;
  rebuild("standard roots only", false);
  m_quotes.securities = nullptr;
  // Unties the security from a record that belongs to the processor, as the test is done with it.
  underlying->SetOptionRecord(nullptr);
  // The cells as recorded.
  EXPECT_EQ(run, R"(== first
0|1.05 / 1.45|10x10|1.50|1.60|102|10|10x27|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(4.30) / (3.90)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|(3.95) / (3.55)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
0|(8.95) / (8.55)|10x10|2.50|2.60|106|10|10x27|IBM 20MAR26 110|IBM MAR 20 2026 110|IBM MAR 110|2.75|2.85|107|10|10x27
2|1.05 / 1.45|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
3|(3.95) / (3.55)|10x10|4.00|4.10|112|10|10x27|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
2|(14.70) / (14.40)|0x0|4.50|4.60|114|10|10x27|IBM 17APR26 110|IBM APR 17 2026 110|IBM APR 110| | | | |0x0
== nothing changed
0|1.05 / 1.45|10x10|1.50|1.60|102|10|10x27|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(4.30) / (3.90)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|(3.95) / (3.55)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
0|(8.95) / (8.55)|10x10|2.50|2.60|106|10|10x27|IBM 20MAR26 110|IBM MAR 20 2026 110|IBM MAR 110|2.75|2.85|107|10|10x27
2|1.05 / 1.45|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
3|(3.95) / (3.55)|10x10|4.00|4.10|112|10|10x27|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
2|(14.70) / (14.40)|0x0|4.50|4.60|114|10|10x27|IBM 17APR26 110|IBM APR 17 2026 110|IBM APR 110| | | | |0x0
== two series moved
0|0.45 / 0.90|10x17|2.05|2.20|150|40|17x21|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(4.30) / (3.90)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|(3.95) / (3.55)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
0|(8.95) / (8.55)|10x10|2.50|2.60|106|10|10x27|IBM 20MAR26 110|IBM MAR 20 2026 110|IBM MAR 110|2.75|2.85|107|10|10x27
2|1.05 / 1.45|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
3|(3.95) / (3.55)|10x10|4.00|4.10|112|10|10x27|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
2|(14.70) / (14.40)|0x0|4.50|4.60|114|10|10x27|IBM 17APR26 110|IBM APR 17 2026 110|IBM APR 110| | | | |0x0
== a late quote
0|0.45 / 0.90|10x17|2.05|2.20|150|40|17x21|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(4.30) / (3.90)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|(3.95) / (3.55)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
0|(8.95) / (8.55)|10x10|2.50|2.60|106|10|10x27|IBM 20MAR26 110|IBM MAR 20 2026 110|IBM MAR 110|2.75|2.85|107|10|10x27
2|1.05 / 1.45|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
3|(3.95) / (3.55)|10x10|4.00|4.10|112|10|10x27|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
2|(8.70) / (7.90)|3x3|4.50|4.60|114|10|10x27|IBM 17APR26 110|IBM APR 17 2026 110|IBM APR 110|5.00|5.50|1|2|3x3
== the underlying moved 3 %
0|3.95 / 4.40|10x17|2.05|2.20|150|40|17x21|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(0.80) / (0.40)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|(0.45) / (0.05)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
0|(5.45) / (5.05)|10x10|2.50|2.60|106|10|10x27|IBM 20MAR26 110|IBM MAR 20 2026 110|IBM MAR 110|2.75|2.85|107|10|10x27
2|4.55 / 4.95|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
3|(0.45) / (0.05)|10x10|4.00|4.10|112|10|10x27|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
2|(5.20) / (4.40)|3x3|4.50|4.60|114|10|10x27|IBM 17APR26 110|IBM APR 17 2026 110|IBM APR 110|5.00|5.50|1|2|3x3
== an option selected
0|3.95 / 4.40|10x17|2.05|2.20|150|40|17x21|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(0.80) / (0.40)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|(0.45) / (0.05)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
0|(5.45) / (5.05)|10x10|2.50|2.60|106|10|10x27|IBM 20MAR26 110|IBM MAR 20 2026 110|IBM MAR 110|2.75|2.85|107|10|10x27
2|4.55 / 4.95|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
3|(0.45) / (0.05)|10x10|4.00|4.10|112|10|10x27|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
2|(5.20) / (4.40)|3x3|4.50|4.60|114|10|10x27|IBM 17APR26 110|IBM APR 17 2026 110|IBM APR 110|5.00|5.50|1|2|3x3
  CBOE 4.00 10 4.10 20
  ISE 3.95 5 4.10 7
== the selected option moved
0|3.95 / 4.40|10x17|2.05|2.20|150|40|17x21|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(0.80) / (0.40)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|(0.45) / (0.05)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
0|(5.45) / (5.05)|10x10|2.50|2.60|106|10|10x27|IBM 20MAR26 110|IBM MAR 20 2026 110|IBM MAR 110|2.75|2.85|107|10|10x27
2|4.55 / 4.95|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
3|(0.45) / (0.05)|7x0|4.00|4.10|112|10|0x7|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
2|(5.20) / (4.40)|3x3|4.50|4.60|114|10|10x27|IBM 17APR26 110|IBM APR 17 2026 110|IBM APR 110|5.00|5.50|1|2|3x3
  CBOE 3.80 30 3.95 40
  ISE 3.95 5 4.10 7
== a new strike, sorted by strike
0|3.95 / 4.40|10x17|2.05|2.20|150|40|17x21|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
0|(0.80) / (0.40)|0x0|4.00|4.20|9|1|3x4|IBM1 20MAR26 100|IBM1 MAR 20 2026 100|IBM1 MAR 100| | | | |0x0
1|4.55 / 4.95|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
2|(0.45) / (0.05)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
3|(0.45) / (0.05)|7x0|4.00|4.10|112|10|0x7|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
4|(5.70) / (5.40)|0x0|1.50|1.60|7|3|4x5|IBM 20MAR26 107.5|IBM MAR 20 2026 107.5|IBM MAR 107.5| | | | |0x0
  CBOE 3.80 30 3.95 40
  ISE 3.95 5 4.10 7
== standard roots only
0|3.95 / 4.40|10x17|2.05|2.20|150|40|17x21|IBM 20MAR26 100|IBM MAR 20 2026 100|IBM MAR 100|1.75|1.85|103|10|10x27
1|4.55 / 4.95|10x10|3.50|3.60|110|10|10x27|IBM 17APR26 100|IBM APR 17 2026 100|IBM APR 100|3.75|3.85|111|10|10x27
2|(0.45) / (0.05)|10x10|2.00|2.10|104|10|10x27|IBM 20MAR26 105|IBM MAR 20 2026 105|IBM MAR 105|2.25|2.35|105|10|10x27
3|(0.45) / (0.05)|7x0|4.00|4.10|112|10|0x7|IBM 17APR26 105|IBM APR 17 2026 105|IBM APR 105|4.25|4.35|113|10|10x27
4|(5.70) / (5.40)|0x0|1.50|1.60|7|3|4x5|IBM 20MAR26 107.5|IBM MAR 20 2026 107.5|IBM MAR 107.5| | | | |0x0
  CBOE 3.80 30 3.95 40
  ISE 3.95 5 4.10 7
)");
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
  // The security exists by now but has no record tied to it, and -1 is the answer for no tick.
  EXPECT_EQ(m_station.UnderlyingTick("IBM"), -1) << "no quote, no stock";
  Update("IBM", Tarv4Payload().Num(111, 101.5).Byte(123, '1'));
  security->SetOptionRecord(static_cast<CTarv4Option *>(m_processor->GetTopicData("IBM")));
  // The character '1' in field 123 reads as tick 1, and '2' further down reads as 0, which is a
  // real tick and differs from the -1 for none.
  EXPECT_EQ(m_station.UnderlyingTick("IBM"), 1);
  // Changes the record already tied to the security. The new tick shows without tying it again, so
  // the station reads the record at each call.
  Update("IBM", Tarv4Payload().Byte(123, '2'));
  EXPECT_EQ(m_station.UnderlyingTick("IBM"), 0);
  security->SetOptionRecord(nullptr);
  m_quotes.securities = nullptr;
}

// The quote line: the underlying's figures, then its status remarks, the
// whole held to 511 characters; a change above 0 carries its "+".
namespace {
// A security with fixed sizes and volumes and a change and remarks the test can set. Lots (12) and
// shares (1200) differ on purpose, so the line shows which of the two was used.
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
  // The line is symbol, last, change, volume in lots, bid-ask, sizes, then the remarks exactly as
  // given. The trailing spaces of the remarks are kept.
  EXPECT_EQ(m_station.QuoteLine("IBM"), "IBM 101.50  +1.50  12  101.25-101.75  3x4  STATUS: Trading Halt (10:00)     ");
  ibm.change = -0.25;
  ibm.remarks = std::string(600, 'x');
  const std::string line = m_station.QuoteLine("IBM");
  // The figures take 43 characters and the remarks 600, 643 in all. The cut falls on the tail, so
  // the figures stay whole and 468 characters of the remarks remain.
  EXPECT_EQ(line.size(), 511u);
  // Searching backwards from position 0 can match only at the start, so this checks the line's
  // beginning.
  EXPECT_EQ(line.rfind("IBM 101.50  -0.25  12  ", 0), 0u) << line.substr(0, 40);
  // The stock's own security counts its volume in shares.
  ibm.isStock = true;
  ibm.remarks.clear();
  // With empty remarks the two spaces that part them from the sizes are still there.
  EXPECT_EQ(m_station.QuoteLine("IBM"), "IBM 101.50  -0.25  1200  101.25-101.75  3x4  ");
  m_quotes.securities = nullptr;
}

// A worked agency order of the desk book names the order it re-enters: its
// linked book order, else itself; other capacities name none.
TEST_F(OptionChainStationTest, AWorkedAgencyOrderNamesTheOrderItReenters) {
  // The orders hold plain pointers to these records, so the records are declared first and
  // therefore destroyed last.
  std::vector<std::unique_ptr<OrderData>> records;
  std::vector<std::unique_ptr<DotOrderImpl>> orders;
  // Returns a reference to an order on the heap. It stays good when a later call makes the vector
  // grow, because only the owning pointers move; agency is used after street is made.
  auto make = [&](const char *branch, int sequence, int capacity) -> DotOrderImpl & {
    records.push_back(std::make_unique<OrderData>());
    orders.push_back(std::make_unique<DotOrderImpl>(records.back().get()));
    orders.back()->SetBranch(branch);
    orders.back()->SetSequence(sequence);
    orders.back()->SetCapacity(capacity);
    return *orders.back();
  };
  // Capacity 1 is the agency case, the one that yields a name. The name is "R-", the branch, a
  // dash and the sequence.
  DotOrderImpl &agency = make("NY1", 12, 1);
  EXPECT_EQ(OptionReentryItem(agency), "R-NY1-12") << "no linked order: itself";
  DotOrderImpl &street = make("BK2", 7, 2);
  agency.SetBookLinkedOrder(&street);
  // The linked order's branch and sequence replace the agency order's own. The linked order has
  // capacity 2, so only the capacity of the order asked about decides whether there is a name.
  EXPECT_EQ(OptionReentryItem(agency), "R-BK2-7");
  for (int capacity : {0, 2, 3})
    EXPECT_EQ(OptionReentryItem(make("NY1", 13, capacity)), "") << capacity;
}

} // namespace
} // namespace qel
