/*
 * Checks the option, currency and multileg securities against records and quotes built in the
 * test. One group attaches payload-filled records to securities over a context with a fake
 * collection and fake analytics, so missing inputs can be produced one at a time. Another builds
 * the real collection through the factory and gives each multileg test a folder of its own, where
 * definitions are saved and read back. Expected values follow from the payloads and the figures
 * set on the fakes.
 */
#include "app/marketdata/securities/OptionSecurity.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/StockSecurity.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/marketdata/securities/testing/FakeOptionAnalytics.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/securities/testing/Tarv4Payload.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

// A security whose quote the test sets.
class PricedSecurity : public Security {
public:
  PricedSecurity(const std::string &symbol, int kind) : Security(symbol.c_str()), m_kind(kind) {}
  double bid = 0, ask = 0, last = 0;
  bool IsStock() const override { return m_kind == kKindStock; }
  bool IsOption() const override { return m_kind == kKindOption; }
  int GetType() const override { return m_kind; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetLastTrade() const override { return last; }
  double GetLast() const override { return last; }
  double GetMid() const override { return (bid + ask) / 2; }
  std::string GetUnderlyingSymbol() const override { return underlying; }
  std::string FormatQuoteDetail() const override { return {}; }
  std::string underlying;

private:
  int m_kind;
};

// Answers FindOrAdd from securities the test entered and records what was
// asked.
class LookupSecurities : public Securities {
public:
  // Entering a symbol again destroys the security held before, so a reference from an earlier call
  // must not be used after that.
  PricedSecurity &Put(const std::string &symbol, int kind = kKindStock) {
    auto &slot = m_entered[symbol];
    slot = std::make_unique<PricedSecurity>(symbol, kind);
    return *slot;
  }
  // The request is noted before the look-up, so misses are seen too. An unknown symbol gives null
  // and adds nothing, which is how the tests reach the branch for a missing underlying.
  Security *FindOrAdd(const std::string &symbol, const char *, int kind, bool) override {
    asked.emplace_back(symbol, kind);
    auto it = m_entered.find(symbol);
    return it == m_entered.end() ? nullptr : it->second.get();
  }
  std::vector<std::pair<std::string, int>> asked;

private:
  std::map<std::string, std::unique_ptr<PricedSecurity>> m_entered;
};

// Members are destroyed in reverse order, so the options go before the records and the context
// they point to; new members have to respect that.
struct OptionFixture : ::testing::Test {
  OptionFixture() {
    context.securities = &securities;
    context.analytics = &analytics;
    // Reads the flag at each call, so a test can change it after its options are made.
    context.beforeMarketOpen = [this] { return beforeOpen; };
  }
  // Makes a new record and option at each call, even for a symbol used before. The vectors hold
  // pointers, so references handed out earlier stay valid as they grow.
  OptionSecurity &Option(const std::string &symbol, const Tarv4Payload &payload) {
    records.push_back(std::make_unique<CTarv4Option>(symbol, counter));
    // A fatal ASSERT needs a void function, so the non-fatal form is used here.
    EXPECT_TRUE(payload.ApplyTo(*records.back(), counter.Next()));
    options.push_back(std::make_unique<OptionSecurity>(symbol.c_str(), &context));
    options.back()->SetOptionRecord(records.back().get());
    return *options.back();
  }

  Tarv4UpdateCounter counter;
  LookupSecurities securities;
  FakeOptionAnalytics analytics;
  bool beforeOpen = false;
  OptionFeedContext context;
  std::vector<std::unique_ptr<CTarv4Option>> records;
  std::vector<std::unique_ptr<OptionSecurity>> options;
};

TEST_F(OptionFixture, FiguresComeFromTheRecordAndItsSeries) {
  OptionSecurity bare("IBM_CALL_JAN18_150", &context);
  EXPECT_EQ("IBM CALL JAN18 150", bare.GetDescription());
  EXPECT_EQ(0, bare.GetBid());
  EXPECT_EQ(0, bare.GetPriceForSide('B'));
  EXPECT_EQ("", bare.GetUnderlyingSymbol());
  EXPECT_EQ(255, bare.GetTickDirection());
  EXPECT_EQ("", bare.FormatQuoteDetail());
  bare.SetReferencePrice(1.5, "USD");
  EXPECT_EQ(1.5, bare.GetLast());

  // No record bid or ask: the highest series bid and the lowest non-zero ask.
  OptionSecurity &root = Option(
      "IBM",
      Tarv4Payload().Series("A", 1.10, 0).Series("B", 1.30, 1.50).Series("C", 1.20, 1.40).Num(109, 2.0).Byte(123, '3'));
  EXPECT_EQ(1.30, root.GetBid());
  EXPECT_EQ(1.40, root.GetAsk());
  EXPECT_EQ(1, root.GetTickDirection());
  EXPECT_EQ(0, root.GetNetChange()); // no last trade

  OptionSecurity &call = Option("IBM_CALL_JAN18_150", Tarv4Payload()
                                                          .Num(106, 2.0)
                                                          .Num(104, 2.2)
                                                          .Num(111, 2.1)
                                                          .Num(109, 1.9)
                                                          .Whole(113, 42)
                                                          .Whole(130, 100)
                                                          .Text(115, "IBM")
                                                          .Byte(123, '0'));
  EXPECT_EQ(2.0, call.GetBid());
  EXPECT_EQ(2.2, call.GetAsk());
  // 2.1 less 1.9 is not exactly 0.2 in binary, hence the tolerance.
  EXPECT_NEAR(0.2, call.GetNetChange(), 1e-12);
  EXPECT_EQ(100, call.GetMultiplier());
  // A call answers 1 here, while the analytics terms use 'C', so the two codes cannot be swapped.
  EXPECT_EQ(1, call.GetPutCall());
  // The payload sets neither strike nor year; the record has them from the symbol it was made
  // with.
  EXPECT_EQ(150, call.GetStrike());
  EXPECT_EQ(18, call.GetExpirationYear());
  EXPECT_EQ("IBM", call.GetPositionSymbol());
  EXPECT_EQ(0, call.GetTickDirection());
  EXPECT_EQ(42, call.GetVolumeLots());
  EXPECT_EQ(2.2, call.GetPriceForSide('B'));
  EXPECT_EQ(2.0, call.GetPriceForSide('S'));

  // The underlying from the symbol when the record names none.
  OptionSecurity &put = Option("MSFT_PUT_JAN18_50", Tarv4Payload().Num(109, 0.7));
  EXPECT_EQ("MSFT", put.GetUnderlyingSymbol());
  EXPECT_EQ(0.7, put.GetPriceForSide('B')); // ask, last and mid are 0
}

TEST_F(OptionFixture, TicksAndRounding) {
  OptionSecurity &plain = Option("P", Tarv4Payload());
  OptionSecurity &pennyBelow3 = Option("Q", Tarv4Payload().Whole(128, 0x10));
  OptionSecurity &penny = Option("R", Tarv4Payload().Whole(128, 0x20));
  struct Step {
    const OptionSecurity *security;
    double price;
    int delta;
    double step;
  };
  // The rows at 3.00 pin the edge: a delta of -1 takes the step above and 1 the step below, so the
  // plain option gives 0.10 and 0.05.
  const Step steps[] = {
      {&plain, 2.99, 0, 0.05},      {&plain, 3.00, -1, 0.10},     {&plain, 3.00, 1, 0.05},
      {&plain, 3.01, 0, 0.10},      {&pennyBelow3, 2.5, 0, 0.01}, {&pennyBelow3, 3.0, -1, 0.05},
      {&pennyBelow3, 3.5, 0, 0.05}, {&penny, 2.5, 0, 0.01},       {&penny, 30, -1, 0.01},
  };
  // Exact comparison works since the steps are returned as constants and not computed.
  for (const Step &s : steps)
    EXPECT_EQ(s.step, s.security->GetPriceStep(s.price, s.delta)) << s.security->GetSymbol() << " " << s.price;

  struct Round {
    const OptionSecurity *security;
    double price;
    char side;
    double rounded;
  };
  // 'B' rounds down, 'S' up and 'X' to the nearest tick: on the 0.10 grid 3.02 goes to 3.00, 3.10
  // and 3.00, and 3.06 with 'X' to 3.10. A price already on the grid, 3.10, stays.
  const Round rounds[] = {
      {&plain, 3.02, 'B', 3.00},       {&plain, 3.02, 'S', 3.10},        {&plain, 3.02, 'X', 3.00},
      {&plain, 3.06, 'X', 3.10},       {&plain, 3.10, 'S', 3.10},        {&plain, 2.97, 'B', 2.95},
      {&pennyBelow3, 3.02, 'S', 3.05}, {&pennyBelow3, 2.013, 'S', 2.02}, {&penny, 3.024, 'B', 3.02},
  };
  for (const Round &r : rounds)
    EXPECT_DOUBLE_EQ(r.rounded, r.security->RoundPriceForSide(r.price, r.side))
        << r.security->GetSymbol() << " " << r.price << r.side;
  OptionSecurity bare("S", &context);
  EXPECT_EQ(0, bare.RoundPriceForSide(3.02, 'B'));
}

TEST_F(OptionFixture, MarkPriceFallsBackInOrder) {
  // An index: its last, else its previous close.
  EXPECT_EQ(4.5, Option("DOWJONES", Tarv4Payload().Num(109, 4.5)).GetMarkPrice());
  // The mid of a tight or non-trivial market.
  EXPECT_DOUBLE_EQ(1.05, Option("A_CALL_JAN18_1", Tarv4Payload().Num(106, 1.0).Num(104, 1.1)).GetMarkPrice());
  // Before the open a stored price wins.
  beforeOpen = true;
  // The quotes would give a mid of 1.05, so 0.9 can come only from the stored price.
  OptionSecurity &stored = Option("B_CALL_JAN18_1", Tarv4Payload().Num(106, 1.0).Num(104, 1.1));
  stored.SetStoredPrice(0.9);
  EXPECT_EQ(0.9, stored.GetMarkPrice());
  beforeOpen = false;
  // A wide market with no bid: a theoretical value inside it, else the close.
  OptionSecurity &wide = Option("C_CALL_JAN18_1", Tarv4Payload().Num(104, 9.0).Num(109, 3.0));
  analytics.theoreticalValue = 4.0;
  EXPECT_EQ(4.0, wide.GetMarkPrice());
  // 12.0 lies above the ask and is refused, leaving the previous close of 3.0.
  analytics.theoreticalValue = 12.0;
  EXPECT_EQ(3.0, wide.GetMarkPrice());
  // The value is back inside the market, so only the status of 1 can cause the fallback to the
  // close.
  analytics.theoreticalStatus = 1;
  analytics.theoreticalValue = 4.0;
  EXPECT_EQ(3.0, wide.GetMarkPrice());
}

TEST_F(OptionFixture, ImpliedVolatilityRunsTheModelWithTheUnderlying) {
  PricedSecurity &ibm = securities.Put("IBM");
  ibm.last = 151;
  const double expiry = 43119; // 19 January 2018
  analytics.terms["IBM_CALL_JAN18_150"] = {150, expiry, 'C'};
  analytics.volatility = 23.4;
  analytics.delta = 0.55;
  OptionSecurity &call =
      Option("IBM_CALL_JAN18_150", Tarv4Payload().Num(106, 2.0).Num(104, 2.4).Num(111, 2.1).Text(115, "IBM"));
  EXPECT_EQ(23.4, call.CalcImpliedVolatility());
  ASSERT_EQ(1u, analytics.modelCalls.size());
  EXPECT_EQ("IBM", analytics.modelCalls[0].underlying);
  EXPECT_EQ(151, analytics.modelCalls[0].underlyingPrice);
  EXPECT_EQ(150, analytics.modelCalls[0].strike);
  EXPECT_EQ(expiry, analytics.modelCalls[0].expiryDate);
  // The last of 2.1 lies between the bid and the ask, so it reaches the model unchanged.
  EXPECT_EQ(2.1, analytics.modelCalls[0].optionPrice);
  EXPECT_EQ('C', analytics.modelCalls[0].kind);
  EXPECT_EQ(0.55, call.CalcBidDelta());
  EXPECT_EQ(2.0, analytics.modelCalls.back().optionPrice);
  call.CalcAskVolatility();
  EXPECT_EQ(2.4, analytics.modelCalls.back().optionPrice);
  // One model is made for each solve; none is used twice.
  EXPECT_EQ(analytics.modelCalls.size(), static_cast<size_t>(analytics.modelsMade));

  // Each missing input gives 0 without asking the model.
  const size_t calls = analytics.modelCalls.size();
  // Each input below is broken alone and put back before the next, and the count taken above shows
  // at the end that no refusal reached the model.
  analytics.terms["IBM_CALL_JAN18_150"].expiryDate = 0;
  EXPECT_EQ(0, call.CalcImpliedVolatility());
  analytics.terms["IBM_CALL_JAN18_150"] = {150, expiry, 'X'};
  EXPECT_EQ(0, call.CalcBidVolatility());
  analytics.terms["IBM_CALL_JAN18_150"] = {0, expiry, 'C'};
  EXPECT_EQ(0, call.CalcBidVolatility());
  analytics.terms["IBM_CALL_JAN18_150"] = {150, expiry, 'C'};
  ibm.last = 0;
  EXPECT_EQ(0, call.CalcImpliedVolatility());
  ibm.last = 151;
  OptionSecurity &noBid = Option("IBM_CALL_JAN18_150", Tarv4Payload().Num(104, 2.4).Text(115, "IBM"));
  EXPECT_EQ(0, noBid.CalcBidVolatility());
  EXPECT_EQ(0, noBid.CalcBidDelta());
  // ZZZ was never entered, so the look-up of the underlying, named here by the symbol alone,
  // answers null.
  OptionSecurity &orphan = Option("ZZZ_PUT_JAN18_5", Tarv4Payload().Num(106, 1));
  EXPECT_EQ(0, orphan.CalcImpliedVolatility());
  EXPECT_EQ(calls, analytics.modelCalls.size());

  OptionFeedContext noAnalytics;
  OptionSecurity alone("IBM_CALL_JAN18_150", &noAnalytics);
  // Borrows a filled record, so the zeros come from the empty context and not from a missing
  // record.
  alone.SetOptionRecord(records.front().get());
  EXPECT_EQ(0, alone.CalcImpliedVolatility());
  EXPECT_EQ(0, alone.GetTheoreticalValue());
}

TEST_F(OptionFixture, IndexVolatilityFromDividendsThenVolatilityIndexThenFeed) {
  // Sources are added from the weakest to the strongest, 17.5 from the record, 19.25 from VIX and
  // 21.0 from the dividends, so each step shows the newer one winning.
  OptionSecurity &spx = Option("SPX", Tarv4Payload().Num(117, 17.5));
  EXPECT_EQ(1, spx.GetVolatilityIndexClass());
  EXPECT_EQ(17.5, spx.CalcImpliedVolatility()); // no VIX security
  // A miss is still recorded, which shows that VIX was asked for as an option kind before the
  // record's figure was used.
  EXPECT_EQ((std::pair<std::string, int>("VIX", kKindOption)), securities.asked.back());
  securities.Put("VIX", kKindOption).last = 19.25;
  EXPECT_EQ(19.25, spx.CalcImpliedVolatility());
  analytics.stockVolatility["SPX"] = 21.0;
  EXPECT_EQ(21.0, spx.CalcImpliedVolatility());
  EXPECT_EQ(0, spx.CalcBidVolatility()); // not an option symbol

  // The lower-case entry shows that letter case is ignored; IBM has no volatility index and gets
  // 0.
  const std::pair<const char *, int> classes[] = {{"spy", 1}, {"RUT", 2}, {"QQQ", 3}, {"DIA", 4}, {"IBM", 0}};
  for (auto [symbol, expected] : classes)
    EXPECT_EQ(expected, OptionSecurity(symbol, &context).GetVolatilityIndexClass()) << symbol;
}

TEST_F(OptionFixture, CurrencyPairs) {
  std::map<std::string, double> ratios{{"JPY", 0.009}, {"EUR", 1.1}};
  // The count is tested first because the map's operator[] would insert an unknown code.
  context.currencyRatio = [&](const std::string &code) { return ratios.count(code) ? ratios[code] : 0.0; };
  // A record with no fields set makes the bid and ask 0 and so brings in the stored ratios;
  // without a record there is no fallback.
  CTarv4Option empty("X", counter);

  FXSecurity eur("EUR/USD", &context);
  EXPECT_TRUE(eur.IsDirectQuote());
  EXPECT_EQ("USD", eur.GetCurrencyOfTrade());
  EXPECT_EQ("EUR CURRENCY", eur.GetDescription());
  EXPECT_EQ(0, eur.GetBid()); // no record, no fallback
  eur.SetOptionRecord(&empty);
  EXPECT_EQ(1.1, eur.GetBid());

  FXSecurity jpy("USD/JPY", &context);
  EXPECT_FALSE(jpy.IsDirectQuote());
  EXPECT_EQ("JPY", jpy.GetCurrencyOfTrade());
  EXPECT_EQ("JPY CURRENCY", jpy.GetDescription());
  jpy.SetOptionRecord(&empty);
  EXPECT_DOUBLE_EQ(1 / 0.009, jpy.GetBid());
  EXPECT_DOUBLE_EQ(1 / 0.009, jpy.GetAsk());
  CTarv4Option fed("USD/JPY", counter);
  ASSERT_TRUE(Tarv4Payload()
                  .Num(106, 110)
                  .Num(104, 112)
                  .Text(103, "10:15:02 EST SESSION")
                  .Whole(127, 20180119)
                  .ApplyTo(fed, 1));
  jpy.SetOptionRecord(&fed);
  // The mid of 110 and 112 is 111, and a pair that starts with USD marks at its inverse.
  EXPECT_DOUBLE_EQ(1 / 111.0, jpy.GetMarkPrice());
  EXPECT_EQ("10:15:02", jpy.GetTimeText());
  EXPECT_EQ("SESSION", jpy.GetTimeTail());
  EXPECT_EQ(20180119, jpy.GetSettlementNumber());
  EXPECT_EQ("JPY/USD   " +
                fmt::format("  {:>6}-{:>6}", dov::FormatPriceText(1 / 112.0), dov::FormatPriceText(1 / 110.0)),
            jpy.FormatInverseQuote());

  // Pence pairs are quoted in pounds.
  CTarv4Option pence("GBX CURRENCY", counter);
  ASSERT_TRUE(Tarv4Payload().Num(106, 125).Num(104, 127).Num(125, 130).ApplyTo(pence, 1));
  FXSecurity gbx("GBX CURRENCY", &context);
  gbx.SetOptionRecord(&pence);
  EXPECT_TRUE(gbx.IsPence());
  EXPECT_EQ("GBX CURRENCY", gbx.GetDescription());
  EXPECT_EQ(1.25, gbx.GetBid());
  EXPECT_EQ(1.30, gbx.GetHigh());

  // A currency price is never moved by rounding, whatever the side.
  for (char side : {'B', 'S', 'X'})
    EXPECT_EQ(1.23456, eur.RoundPriceForSide(1.23456, side)) << side;

  // The cases sit around the length limit: seven characters from the blank on are needed. ABCDEF
  // with its blank makes exactly seven, the first five are dropped and EF is left.
  const std::pair<const char *, const char *> tails[] = {
      {"", ""}, {"10:15", ""}, {"10:15 AB", ""}, {"10:15 ABCDEF", "EF"}};
  for (auto [text, tail] : tails) {
    CTarv4Option timed("T", counter);
    ASSERT_TRUE(Tarv4Payload().Text(103, text).ApplyTo(timed, 1));
    FXSecurity pair("EUR/USD", &context);
    pair.SetOptionRecord(&timed);
    EXPECT_EQ(tail, pair.GetTimeTail()) << text;
  }
}

TEST(OptionFeedKindsTest, CollectionMakesEachKindThroughTheFactory) {
  Securities securities;
  // The returned context is dropped here; the share held by the factory keeps it alive for the
  // securities.
  InstallOptionFeedKinds(securities);
  FakePriceFeed feed;
  securities.SetOptionFeed(&feed);
  Security *option = securities.FindOrAdd("IBM_CALL_JAN18_150", nullptr, kKindOption, true);
  Security *pair = securities.FindOrAdd("EUR/USD", nullptr, kKindCurrency, true);
  Security *multileg = securities.FindOrAdd("^M7", nullptr, kKindMultileg, true);
  EXPECT_NE(nullptr, dynamic_cast<OptionSecurity *>(option));
  EXPECT_NE(nullptr, dynamic_cast<FXSecurity *>(pair));
  ASSERT_NE(nullptr, dynamic_cast<MultilegSecurity *>(multileg));
  EXPECT_EQ(multileg, securities.FindOrAddMultileg("^M7"));
  EXPECT_EQ(multileg, securities.FindOrAdd("^M7", nullptr, kKindMultileg, true));
  // The factory's default branch makes a BasicSecurity, so a StockSecurity shows that the
  // collection builds stocks itself.
  EXPECT_NE(nullptr, dynamic_cast<StockSecurity *>(securities.FindOrAdd("IBM", nullptr, kKindStock, true)));
}

struct MultilegFixture : ::testing::Test {
  MultilegFixture() {
    // The test's name is part of the folder, so tests of this fixture do not find each other's
    // definitions file.
    folder = std::filesystem::temp_directory_path() /
             ("multileg-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    context = InstallOptionFeedKinds(securities);
    entitlements.Set(QuoteService::StockLevel1);
    entitlements.Set(QuoteService::Options);
    securities.SetEntitlements(&entitlements);
    securities.SetOptionFeed(&feed);
    securities.SetStockFeed(&feed);
  }
  ~MultilegFixture() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  Securities securities;
  std::shared_ptr<OptionFeedContext> context;
  FakeQuoteEntitlements entitlements;
  FakePriceFeed feed;
};

TEST_F(MultilegFixture, PricesComeFromTheLegs) {
  PricedSecurity call("IBM_CALL_JAN18_150", kKindOption);
  call.bid = 2.00;
  call.ask = 2.20;
  call.underlying = "IBM";
  PricedSecurity stock("IBM", kKindStock);
  stock.bid = 50.00;
  stock.ask = 50.10;
  // Built directly from legs on the stack; the multileg only points to their securities, so those
  // are declared first and outlive it.
  MultilegSecurity spread("^M0", "covered", {{'1', 1, &call}, {'2', 100, &stock}});
  // The buy leg counts at its bid and the sell leg at its ask: 2.00 less 50.10 is -48.10, so a
  // spread's price can be negative. The ask below takes the opposite quotes, 2.20 less 50.00.
  EXPECT_DOUBLE_EQ(2.00 - 50.10, spread.GetBid());
  EXPECT_DOUBLE_EQ(2.20 - 50.00, spread.GetAsk());
  EXPECT_DOUBLE_EQ(2.10 - 50.05, spread.GetMid());
  // Larger quantity first.
  EXPECT_EQ("SL 100 IBM/BUY 1 IBM_CALL_JAN18_150", spread.GetLegsText());
  EXPECT_EQ("IBM", spread.GetUnderlyingSymbol());
  MultilegSecurity empty("^M1", "", {});
  EXPECT_EQ(0, empty.GetBid());
  EXPECT_EQ("", empty.GetUnderlyingSymbol());
}

TEST_F(MultilegFixture, CreatedMultilegsAreSavedAndLoadedBack) {
  MultilegBook book(securities, folder.string());
  Security *ibm = securities.FindOrAdd("IBM", nullptr, kKindStock, false);
  Security *call = securities.FindOrAdd("IBM_CALL_JAN18_150", nullptr, kKindOption, false);
  // Takes the first number by hand, so that CreateMultileg has to move on to ^M1.
  ASSERT_NE(nullptr, book.AddMultileg("^M0", "taken", {}));
  EXPECT_EQ(nullptr, book.AddMultileg("^M0", "again", {}));
  EXPECT_EQ("^M1", book.CreateMultileg("covered", {{'1', 1.5, call}, {'2', 100, ibm}}));
  EXPECT_EQ("^M2", book.CreateMultileg("second", {{'1', 1, ibm}}));
  EXPECT_TRUE(book.IsMultilegLeg("IBM"));
  EXPECT_FALSE(book.IsMultilegLeg("MSFT"));
  // A leg's change reaches the multileg: it is registered as a dependent.
  const std::string saved = book.FormatMultilegs();
  // Quantities are written with two decimals, so 1.5 appears as 1.50.
  EXPECT_NE(std::string::npos, saved.find("Quantity=\"1.50\"")) << saved;

  Securities fresh;
  // The kinds and feeds are installed before loading, because loading makes the leg securities in
  // this new collection.
  InstallOptionFeedKinds(fresh);
  FakePriceFeed freshFeed;
  fresh.SetOptionFeed(&freshFeed);
  fresh.SetStockFeed(&freshFeed);
  MultilegBook loaded(fresh, folder.string());
  loaded.LoadMultilegs();
  // Three, since ^M0 is in the file as well: a save writes every multileg, not only the one just
  // created.
  ASSERT_EQ(3u, fresh.Multilegs().size());
  auto *covered = dynamic_cast<MultilegSecurity *>(fresh.FindMultileg("^M1"));
  ASSERT_NE(nullptr, covered);
  EXPECT_EQ("covered", covered->GetUserDescription());
  ASSERT_EQ(2u, covered->GetLegs().size());
  // The larger quantity sorts first, whatever the order in which the legs were given.
  EXPECT_EQ(100, covered->GetLegs().begin()->quantity);
  EXPECT_EQ(1.5, std::next(covered->GetLegs().begin())->quantity);
  EXPECT_EQ(saved, loaded.FormatMultilegs());
}

TEST_F(MultilegFixture, BadDefinitionsAreSkipped) {
  const std::string path = (folder / "Multileg.xml").string();
  {
    // The inner block closes the stream, so the text is written out before it is loaded.
    std::ofstream out(path);
    out << "<CustomerSecurities>"
           "<CustomerSecurity Type=\"Basket\" Symbol=\"^M5\" Description=\"x\"/>"
           "<CustomerSecurity Type=\"Multileg\" Symbol=\"^M3\" Description=\"d\">"
           "<Leg Security=\"NEWS\" Side=\"BUY\" Quantity=\"2\"/>"
           "<Leg Security=\"IBM\" Side=\"NOSUCH\" Quantity=\"2\"/>"
           "<Leg Security=\"IBM\" Side=\"BUY\" Quantity=\"two\"/>"
           "</CustomerSecurity>"
           "<CustomerSecurity Type=\"Multileg\" Description=\"no symbol\"/>"
           "</CustomerSecurities>";
  }
  MultilegBook book(securities, folder.string());
  book.LoadMultilegs();
  // The basket and the entry without a symbol are dropped whole, leaving ^M3.
  ASSERT_EQ(1u, securities.Multilegs().size());
  auto *m3 = dynamic_cast<MultilegSecurity *>(securities.FindMultileg("^M3"));
  ASSERT_NE(nullptr, m3);
  // An unknown side and a quantity that is not a number each cost only their own leg.
  ASSERT_EQ(1u, m3->GetLegs().size());
  // A leg naming a new symbol makes and subscribes its security.
  Security *made = securities.Find("NEWS", 0);
  ASSERT_NE(nullptr, made);
  EXPECT_TRUE(made->subscribed);
  // Numbers start at 0 in every run and skip the symbols taken.
  EXPECT_EQ("^M0", book.CreateMultileg("a", {}));

  // An empty file, text that is not XML and a different root element each load nothing.
  for (const char *text : {"", "not xml", "<Other/>"}) {
    std::ofstream(path) << text;
    Securities other;
    InstallOptionFeedKinds(other);
    MultilegBook none(other, folder.string());
    none.LoadMultilegs();
    EXPECT_TRUE(other.Multilegs().empty()) << text;
  }
}

} // namespace
} // namespace qel
