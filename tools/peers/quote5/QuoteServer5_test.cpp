// The lines of the local time-and-sales server: what each form reads into,
// that a record goes into a reply the way the station reads it back, and
// that a bad line refuses its whole file and names the line.
#include "tools/peers/quote5/QuoteServer5.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace {

using qel::tools::ParseQuoteServer5Line;
using qel::tools::QuoteServer5Line;

// The record as the station's dispatch decodes it from a reply.
dov::CTarv5Data RoundTrip(const dov::CTarv5Data &record) {
  // The first two bytes of a history record are its type and its market centre or quote key.
  // Decode takes them as arguments, so the reader starts at the third byte.
  std::string bytes;
  EXPECT_TRUE(qel::tools::EncodeHistoryRecord(record, bytes));
  dov::CTarv5Data back(record.Symbol);
  // Without this return the unsigned size minus 2 would wrap round to a huge length for the
  // reader.
  if (bytes.size() < 2)
    return back;
  dov::BinaryMessageReader reader(bytes.data() + 2, static_cast<int32_t>(bytes.size() - 2));
  EXPECT_TRUE(back.Decode(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]), reader));
  return back;
}

// Each form is parsed, encoded as for a historical reply and decoded again, so a field lost or
// swapped on either side of the trip shows up here.
TEST(QuoteServer5LinesTest, RecordLinesReadBackAsTheStationSeesThem) {
  QuoteServer5Line line;
  std::string error;
  ASSERT_TRUE(ParseQuoteServer5Line("trade IBM center=N price=150.25 volume=100 time=34200 cond=@ flags=16 text=x",
                                    line, error))
      << error;
  ASSERT_EQ(QuoteServer5Line::kRecord, line.kind);
  dov::CTarv5Data trade = RoundTrip(line.record);
  EXPECT_EQ(dov::kTarv5Trade, trade.LastType);
  EXPECT_EQ(150.25, trade.Price);
  EXPECT_EQ(100u, trade.Volume);
  EXPECT_EQ('N', trade.MarketCenter);
  EXPECT_EQ(16, trade.TradeFlags);
  EXPECT_EQ("x", trade.ExtraText);

  // The fields stand in another order than in the trade line, and center becomes the key under
  // which the two sides are found in Quotes.
  ASSERT_TRUE(ParseQuoteServer5Line("quote IBM price1=1.5 size1=5 center=Q price2=1.6 size2=7", line, error)) << error;
  dov::CTarv5Data quote = RoundTrip(line.record);
  ASSERT_EQ(1u, quote.Quotes.count('Q'));
  EXPECT_EQ(1.6, quote.Quotes['Q'].Price2);
  EXPECT_EQ(5u, quote.Quotes['Q'].Size1);

  // One line fills both sides: price and size go to side A, price2 and size2 to side B.
  ASSERT_TRUE(ParseQuoteServer5Line("best IBM center=Q price=1.5 size=5 price2=1.6 size2=4", line, error)) << error;
  dov::CTarv5Data best = RoundTrip(line.record);
  EXPECT_EQ(1.5, best.BestQuoteA.Price);
  EXPECT_EQ(4u, best.BestQuoteB.Size);

  ASSERT_TRUE(ParseQuoteServer5Line(
      "correction IBM center=N total=5000 price=151 volume=200 oprice=150 ovolume=300 ocond=@", line, error))
      << error;
  // A correction carries two trades. The plain keys are the new one (volume 200), the keys with an
  // o in front the one it replaces (volume 300).
  dov::CTarv5Data correction = RoundTrip(line.record);
  EXPECT_EQ(5000u, correction.TotalVolume);
  EXPECT_EQ(300u, correction.OrigVolume);
  EXPECT_EQ(200u, correction.Volume);
  EXPECT_EQ('@', correction.OrigSaleCondition);
}

TEST(QuoteServer5LinesTest, OtherFormsAndRefusedLines) {
  QuoteServer5Line line;
  std::string error;
  ASSERT_TRUE(ParseQuoteServer5Line("interval IBM key=3 p1=1 p2=2 p3=0.5 p4=1.5 c1=10 c2=20", line, error)) << error;
  EXPECT_EQ(QuoteServer5Line::kInterval, line.kind);
  // In the order of the struct: key, the four prices, the two counts, and 0 for the extra field
  // the line leaves out.
  EXPECT_EQ((dov::CTarv5IntervalData{3, 1, 2, 0.5, 1.5, 10, 20, 0}), line.interval);
  ASSERT_TRUE(ParseQuoteServer5Line("start IBM 1000", line, error));
  EXPECT_EQ(1000u, line.number);
  ASSERT_TRUE(ParseQuoteServer5Line("number IBM 20260105", line, error));
  EXPECT_EQ(QuoteServer5Line::kNumber, line.kind);
  EXPECT_EQ(20260105u, line.number);
  // The blanks between the word and the message are dropped; those inside the message stay.
  ASSERT_TRUE(ParseQuoteServer5Line("text  Markets close early today", line, error));
  EXPECT_EQ("Markets close early today", line.text);
  ASSERT_TRUE(ParseQuoteServer5Line("short IBM GE", line, error));
  EXPECT_EQ(9, line.listed);
  EXPECT_EQ((std::vector<std::string>{"IBM", "GE"}), line.symbols);

  // Several of these stand just past a limit: 4294967296 is one more than 32 bits hold, and 256
  // one more than a byte holds. A quote without its center is refused too, since the center is its
  // key.
  for (const char *bad : {"",
                          "text",
                          "trade",
                          "trade IBM price=abc",
                          "trade IBM price=inf",
                          "trade IBM volume=-1",
                          "summary IBM s1=1 s3=-3",
                          "trade IBM price=1e10",
                          "quote IBM center=N price2=-0.01",
                          "trade IBM volume=4294967296",
                          "trade IBM center=NN",
                          "trade IBM flags=256",
                          "trade IBM colour=red",
                          "trade IBM =1",
                          "quote IBM price1=1",
                          "pause soon",
                          "start IBM",
                          "interval IBM key=x",
                          "bid IBM",
                          "number IBM",
                          "number IBM 0",
                          "number IBM x"}) {
    // Cleared each time, so that a line refused without a reason cannot pass on the text left by
    // the line before it.
    error.clear();
    EXPECT_FALSE(ParseQuoteServer5Line(bad, line, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  // The length limits: 64 characters are too many for a symbol and for a text field.
  EXPECT_FALSE(ParseQuoteServer5Line("trade " + std::string(64, 'A'), line, error));
  EXPECT_FALSE(ParseQuoteServer5Line("trade IBM text=" + std::string(64, 'x'), line, error));
}

TEST(QuoteServer5FilesTest, ABadLineRefusesTheWholeFileAndNamesIt) {
  // The loop is installed before the server is made and taken away after the inner block has
  // destroyed it, so the server has a loop for its whole life.
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  testkit::TempDir dir(true);
  {
    qel::tools::QuoteServer5 server({});
    const std::string updates = dir.File("updates.txt");
    std::ofstream(updates) << "# prints\ntrade IBM center=N volume=1\n\npause 10\ntrade IBM center=N volum=2\n";
    std::string error;
    EXPECT_EQ(-1, server.LoadUpdatesFile(updates, error));
    EXPECT_EQ(updates + ":5: unknown field volum", error);
    EXPECT_TRUE(server.ReplayDone()) << "nothing of the file was taken";

    const std::string history = dir.File("history.txt");
    std::ofstream(history) << "start IBM 10\ntrade IBM center=N volume=1\ninterval IBM key=1\nincomplete MSFT\n";
    EXPECT_EQ(4, server.LoadHistoryFile(history, error)) << error;
    std::ofstream(history) << "pause 5\n";
    EXPECT_EQ(-1, server.LoadHistoryFile(history, error));
    EXPECT_EQ(history + ":1: not a history line", error);

    const std::string roots = dir.File("short.txt");
    std::ofstream(roots) << "IBM GE\nT\n";
    // The count here is of symbols, not lines: two on the first line and one on the second make 3.
    EXPECT_EQ(3, server.LoadListedFile(9, roots, error)) << error;
    EXPECT_TRUE(server.Manager().IsServerListedSymbol("GE"));
    EXPECT_EQ(-1, server.LoadListedFile(9, dir.File("missing.txt"), error));
    EXPECT_NE(std::string::npos, error.find("cannot read"));
  }
  plat::ClearLoop(&loop);
}

} // namespace
