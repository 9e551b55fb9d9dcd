// A basket's bench file and definition on the station: the file follows a
// fill within the 10 seconds of the bench timer (virtual time), the
// definition "BASKET" goes to the router's "ECHO" and its echo updates the
// index position, and a second start of the station over the same folder
// rebuilds the same figures (and the echo's position, as the router replays
// the day). The start-up scan deletes a bench file only when both its file
// time and its basket date are past the window and 3 days.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "libdov/text/XmlElement.h"
#include "tests/BasketDay.h"
#include "tests/testkit/TempDir.h"

namespace day {
namespace {

constexpr int64_t kBenchDayMs = 24LL * 3600 * 1000;

// What a second start must rebuild of a basket.
struct BasketFigures {
  double target = 0, sent = 0, committed = 0;
  double committedCost = 0, committedSlippage = 0, committedPL = 0, executedPL = 0, projectedCost = 0;
  double bidIndex = 0, askIndex = 0, lastIndex = 0, executedMoney = 0;
  std::vector<double> benchmarks;
  char side = 0;
  double shares = 0;
  bool operator==(const BasketFigures &) const = default;
};

void PrintTo(const BasketFigures &f, std::ostream *os) {
  *os << "target " << f.target << " sent " << f.sent << " committed " << f.committed << " cost " << f.committedCost
      << " slippage " << f.committedSlippage << " P/L " << f.committedPL << "/" << f.executedPL << " projected "
      << f.projectedCost << " index " << f.bidIndex << "/" << f.askIndex << "/" << f.lastIndex << " money "
      << f.executedMoney << " side " << f.side << " shares " << f.shares;
}

BasketFigures FiguresOf(qel::Basket &basket) {
  basket.Recalculate();
  basket.CalculateIndexValues();
  const qel::BasketTotals &t = basket.Totals();
  BasketFigures f{.target = t.targetQuantity,
                  .sent = t.sentQuantity,
                  .committed = t.committedQuantity,
                  .committedCost = t.money.committedCost,
                  .committedSlippage = t.money.committedSlippage,
                  .committedPL = t.money.committedPL,
                  .executedPL = t.money.executedPL,
                  .projectedCost = t.money.projectedCost,
                  .bidIndex = t.bidIndex,
                  .askIndex = t.askIndex,
                  .lastIndex = t.lastIndex,
                  .executedMoney = t.executedMoney,
                  .benchmarks = {},
                  .side = basket.GetSideCode(),
                  .shares = basket.GetShares()};
  for (const auto &[symbol, item] : basket.Items())
    f.benchmarks.push_back(item->GetBenchmarkPrice());
  return f;
}

class BasketBenchTest : public BasketDayTest {
protected:
  std::string BenchRow(const std::string &key, const std::string &symbol) {
    const std::string text = testkit::ReadAll(BasketFile(key + ".Bch"));
    const size_t at = text.find("\n" + symbol + ";");
    return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\r', at) - at - 1);
  }
};

TEST_F(BasketBenchTest, FileFollowsTheFillsAndASecondStartRebuildsTheBasket) {
  WriteTechTemplate();
  StartDay();
  qel::Basket *basket = MakeBasket(2);
  ASSERT_NE(basket, nullptr);
  const std::string key = basket->GetKey();
  ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  Send(*basket);
  ASSERT_TRUE(Attached(*basket, 0, 0));
  // "%s;%.9g;%d;%d;%.9g;%d;%.9g;": symbol, target, sent, cancelled,
  // benchmark, executed, money.
  EXPECT_EQ(BenchRow(key, "IBM"), "IBM;200;200;0;20.05;0;0;");

  // The definition went to the router's "ECHO" queue as the basket's
  // element.
  // The basket's echo goes out after its orders.
  RunUntil([&] { return !SentTo("ECHO").empty(); });
  const std::vector<qel::tools::StationMessage> echo = SentTo("ECHO");
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_EQ(echo[0].type, 'X');
  const std::unique_ptr<dov::XmlElement> definition = dov::XmlElement::Parse(echo[0].body);
  ASSERT_NE(definition, nullptr) << echo[0].body;
  EXPECT_EQ(definition->GetName(), "BASKET");
  const struct {
    const char *name;
    const char *value;
  } attributes[] = {{"Br", "ABC"},          {"Sym", "TECHX"},   {"Acct", "ACC1"},        {"Id", "AA"},
                    {"SID", "STA1"},        {"Dt", "20260105"}, {"Ty", "PriceWeighted"}, {"Qu", "2"},
                    {"Des", "Tech basket"}, {"Sd", "B"}};
  for (const auto &a : attributes) {
    const std::string *value = definition->GetAttribute(a.name);
    ASSERT_NE(value, nullptr) << a.name << " in " << echo[0].body;
    EXPECT_EQ(*value, a.value) << a.name;
  }
  // Its echo, as the router hands it to the branch's stations: 2 units of
  // delta 1.5 bought, and each line's target.
  m_station.Publish('X', echo[0].body);
  const qel::BasketPosition *position = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (position = Collection().FindPosition("TECHX", "ACC1")) != nullptr; }));
  EXPECT_DOUBLE_EQ(position->net, 3);
  EXPECT_EQ(position->quantities, (std::map<std::string, double>{{"IBM", 200}, {"MSFT", 400}}));

  // A fill: the file holds it within the bench timer's 10 seconds.
  qel::tools::TestRouter &router = *m_station.Router(false);
  ASSERT_TRUE(router.Fill(RouterOrder("IBM", '1'), 100, 20.08));
  ASSERT_TRUE(Attached(*basket, 100, 0));
  const int64_t filled = m_station.NowMs();
  ASSERT_TRUE(RunUntil([&] { return BenchRow(key, "IBM") == "IBM;200;200;0;20.05;100;2008;"; }, 20'000))
      << BenchRow(key, "IBM");
  EXPECT_LE(m_station.NowMs() - filled, 10'250);

  const BasketFigures before = FiguresOf(*basket);
  EXPECT_DOUBLE_EQ(before.executedMoney, 2008);
  // The file as the day's clock wrote it.
  StampFile(key + ".Bch", 0);
  EndStation();
  StartStation();
  if (HasFatalFailure())
    return;
  // The first start's basket went with its document; the new one is built
  // from the file and the router's day. Their addresses prove nothing: an
  // allocator may give the new basket the old one's place.
  basket = nullptr;
  qel::Basket *again = Collection().Find(key);
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(Subscribed({"IBM", "MSFT"}));
  Quote("IBM", 20.00, 20.10, 20.05);
  Quote("MSFT", 10.00, 10.02, 10.01);
  ASSERT_TRUE(Attached(*again, 100, 0));
  EXPECT_EQ(FiguresOf(*again), before);
  ASSERT_NE(again->GetTemplate(), nullptr);
  EXPECT_EQ(again->GetTemplate()->m_name, "TECH.BSK");
  EXPECT_TRUE(again->IsOriginatedHere());
  // The router's replay of the day brings the echo back too.
  ASSERT_TRUE(RunUntil([&] { return (position = Collection().FindPosition("TECHX", "ACC1")) != nullptr; }));
  EXPECT_DOUBLE_EQ(position->net, 3);
}

// With "NumberOfPreviousDaysToShow" at 0 the window is today: a file of
// today is read; an older one is left while its file time or its basket
// date is within 3 days past the window, and deleted once both are past.
TEST_F(BasketBenchTest, StartupScanDeletesOnlyWhatIsOldByFileAndDate) {
  OpenDay();
  const struct {
    const char *id;
    const char *date;
    int64_t ageMs;
    bool kept;
    bool loaded;
  } files[] = {
      {"AB", "20251231", 5 * kBenchDayMs, false, false}, // both past: deleted
      {"AC", "20260105", 5 * kBenchDayMs, true, false},  // its date is today: left
      {"AD", "20260103", 2 * kBenchDayMs, true, false},  // within 3 days past the window: left
      {"AE", "20260105", 0, true, true},                 // today's: read
  };
  const auto keyOf = [](const auto &f) { return std::string("ABC") + f.date + "STA1_" + f.id; };
  for (const auto &f : files) {
    WriteBasketFile(keyOf(f) + ".Bch",
                    {"BasketName=" + keyOf(f),
                     "Description=Tech basket",
                     "Branch=ABC",
                     "StationID=STA1",
                     std::string("BasketID=") + f.id,
                     std::string("BasketDate=") + f.date,
                     "BasketType=PriceWeighted",
                     "Side=BUY",
                     "Customer=ACC1",
                     "Divisor=2",
                     "Delta=1.5",
                     "BaseShares=1",
                     "Shares=1",
                     "IndexArb=0",
                     "IOriginatedThisBasket=1",
                     "Underlying=TECHX",
                     "",
                     "Copyright=(c)",
                     "Saved=Monday, January 05, 2026 10:00:00",
                     "",
                     "Symbol; targetQuantity; QuanSent; QuanCanceled; benchmarkPrice; QuanExecuted; MoneyExecuted;",
                     "IBM;100;100;0;20;100;2000;"});
    StampFile(keyOf(f) + ".Bch", f.ageMs);
  }
  StartStation();
  if (HasFatalFailure())
    return;
  for (const auto &f : files) {
    SCOPED_TRACE(keyOf(f));
    EXPECT_EQ(std::filesystem::exists(BasketFile(keyOf(f) + ".Bch")), f.kept);
    qel::Basket *basket = Collection().Find(keyOf(f));
    EXPECT_EQ(basket != nullptr, f.loaded);
    if (basket) {
      EXPECT_EQ(basket->FindItem("IBM")->GetExecutedMoney(), 2000);
    }
  }
}

} // namespace
} // namespace day
