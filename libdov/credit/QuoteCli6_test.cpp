/*
 * Checks the credit engine's quote client on a real CCreditLimitCheck with fake collaborators. The
 * fixture gives the engine a factory that builds the client and keeps a plain pointer to it. Tests
 * push prices, reference data, clock updates and timer calls into the client, then read the
 * outcome from the client, the engine or the CreditCheck entry points. Time is simulated: silence
 * is counted in timer calls and the wall clock is set through the environment. The last test adds
 * a second thread that writes while the first one reads.
 */
#include "libdov/credit/QuoteCli6.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/testing/FakeCreditServices.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using testing::AccountValues;
using testing::ApplyTo;
using testing::Int64Value;

class RecordingHost : public CreditEngineHost {
public:
  // Keeps the record's name rather than its pointer, so a test can compare both the order and the
  // number of forwarded updates. The two numbers are ignored.
  void OnAccountUpdate(CTarv6Data *record, uint32_t, uint32_t) override { updates.push_back(record->GetName()); }
  bool IsStopping() const override { return stopping; }
  std::vector<std::string> updates;
  bool stopping = false;
};

// A session whose name and connection state a test sets directly through the public members; the
// other getters return fixed zeros.
class FakeSession : public ps6Session {
public:
  std::string GetName() const override { return name; }
  bool IsConnected() const override { return connected; }
  int GetActiveSubscriptionCount() override { return 0; }
  size_t GetQueuedCount() const override { return 0; }
  plat::FileTime GetLastActivityTime() const override { return 0; }
  std::string name = "credit";
  bool connected = true;
};

class QuoteCli6Test : public ::testing::Test {
protected:
  // The engine is built in the constructor's body, when all members already have their initial
  // values, so the pointer that the factory stores in quotes is not overwritten by an initializer.
  QuoteCli6Test() {
    engine = std::make_unique<CCreditLimitCheck>(
        &host,
        [this](CCreditLimitCheck &e) {
          CQuoteCli6::Options options;
          options.market = &market;
          auto q = std::make_unique<CQuoteCli6>(e, options);
          // Taken before the unique_ptr is handed to the engine. The pointer owns nothing and is
          // good only as long as the engine lives.
          quotes = q.get();
          return q;
        },
        exposure, nullptr);
  }

  // The flag changes before the call, so the session already reports its new state when the client
  // is told about it.
  void Connect(bool on) {
    session.connected = on;
    quotes->OnSessionStateChange(&session);
  }
  // The counter rises before each use, so the record gets 1, 2, 3 and so on, and no call repeats
  // an earlier value.
  void ClockTicks() { ApplyTo(*engine->GetOrAddServerAccount("NYCTIME"), AccountValues(Int64Value(106, ++clock))); }
  // Calls the timer directly. The tests count one call as one second, so long silences need no
  // waiting.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      quotes->OnTimer();
  }

  // Members are destroyed in reverse order: the engine, and the client with it, goes before the
  // session, market, exposure model and host it was given, and the environment goes last. Keep
  // engine below them.
  testkit::StationEnv env;
  RecordingHost host;
  testing::FakeExposureModel exposure;
  CreditMarketFlags market;
  FakeSession session;
  CQuoteCli6 *quotes = nullptr;
  std::unique_ptr<CCreditLimitCheck> engine;
  int64_t clock = 0;
};

TEST(CreditSymbolTest, OptionTextsGiveRootAndStrike) {
  struct Case {
    const char *symbol;
    bool option, call;
    const char *root;
    double strike;
  };
  // A strike of 0 stands for no strike. A text can still be an option with a known root when its
  // strike is missing or unreadable.
  const Case cases[] = {
      {"IBM", false, false, "", 0},
      {"IBM CALL 20JAN17 150", true, true, "IBM", 150},
      {"IBM PUT 20JAN17 152.5", true, false, "IBM", 152.5},
      {"IBM CALL 20JAN 150", true, true, "IBM", 0}, // expiry too short: the search starts past the blank
      {"IBM CALL 20JAN17", true, true, "IBM", 0},
      {"IBM CALL 20JAN17 ", true, true, "IBM", 0}, // blank as last character
      // A strike that is no price gives none (was read up to the junk).
      {"IBM CALL 20JAN17 150.5.5", true, true, "IBM", 0},
      {"IBM CALL 20JAN17 150abc", true, true, "IBM", 0},
      {"IBM PUT 20JAN17 -150", true, false, "IBM", 0},
      {"IBM PUT 20JAN17 1e400", true, false, "IBM", 0},
  };
  for (const Case &c : cases) {
    const CreditSymbolParts p = ParseCreditSymbol(c.symbol);
    EXPECT_EQ(c.option, p.option) << c.symbol;
    EXPECT_EQ(c.call, p.call) << c.symbol;
    EXPECT_EQ(c.root, p.root) << c.symbol;
    EXPECT_DOUBLE_EQ(c.strike, p.strike) << c.symbol;
  }
}

TEST_F(QuoteCli6Test, OptionWithoutPriceIsEstimatedFromItsUnderlying) {
  quotes->SetStockPrice("IBM", 160);
  // The estimate is the intrinsic value plus 1: the call gives 160 - 150 = 10, so 11. The put
  // below has no intrinsic value at 160, so its estimate is just the 1.
  EXPECT_DOUBLE_EQ(11.0, quotes->GetPriceEstimate("IBM CALL 20JAN17 150"));
  EXPECT_DOUBLE_EQ(10.0, quotes->GetIntrinsicValue("IBM CALL 20JAN17 150"));
  // Underscores and blanks name the same option.
  EXPECT_DOUBLE_EQ(11.0, quotes->GetPriceEstimate("IBM_CALL_20JAN17_150"));
  EXPECT_DOUBLE_EQ(1.0, quotes->GetPriceEstimate("IBM PUT 20JAN17 150"));
  EXPECT_DOUBLE_EQ(0.0, quotes->GetIntrinsicValue("IBM PUT 20JAN17 150"));
  // The short expiry leaves the option without a strike, and then the estimate is 0, without the
  // added 1.
  EXPECT_DOUBLE_EQ(0.0, quotes->GetPriceEstimate("IBM CALL 20JAN 150"));

  quotes->SetStockPrice("IBM", 140);
  // Below the strike the two sides swap: the call is worth max(0, 140 - 150) = 0 and estimated at
  // 1, the put is worth 10 and estimated at 11.
  EXPECT_DOUBLE_EQ(1.0, quotes->GetPriceEstimate("IBM CALL 20JAN17 150"));
  EXPECT_DOUBLE_EQ(0.0, quotes->GetIntrinsicValue("IBM CALL 20JAN17 150"));
  EXPECT_DOUBLE_EQ(11.0, quotes->GetPriceEstimate("IBM PUT 20JAN17 150"));

  // The option's own price wins; the stock's own price for a stock.
  quotes->SetOptionPrice("IBM_CALL_20JAN17_150", 2.5);
  EXPECT_DOUBLE_EQ(2.5, quotes->GetPriceEstimate("IBM CALL 20JAN17 150"));
  // Once the option has a price of its own, this getter returns that price too, not the 0 that 140
  // against a strike of 150 would give.
  EXPECT_DOUBLE_EQ(2.5, quotes->GetIntrinsicValue("IBM CALL 20JAN17 150"));
  EXPECT_DOUBLE_EQ(140.0, quotes->GetPriceEstimate("IBM"));
  EXPECT_DOUBLE_EQ(0.0, quotes->GetPriceEstimate("MSFT"));
}

// The root XYZ1 is mapped to XYZ at a ratio of 0.5, so the put is worth 60 - 100 * 0.5 = 10. The
// estimate compares 60 with the full 100, finds no intrinsic value and gives 1; with the ratio it
// would be 11.
TEST_F(QuoteCli6Test, IntrinsicValueFollowsTheMappedUnderlyingAndRatio) {
  quotes->SetStockPrice("XYZ", 100);
  quotes->OnTextValueA("XYZ1", "XYZ");
  quotes->OnNumberValueF("XYZ1", 0.5);
  EXPECT_DOUBLE_EQ(10.0, quotes->GetIntrinsicValue("XYZ1 PUT 20JAN17 60"));
  // The estimate uses the underlying's price without the ratio.
  EXPECT_DOUBLE_EQ(1.0, quotes->GetPriceEstimate("XYZ1 PUT 20JAN17 60"));
}

TEST_F(QuoteCli6Test, PricesThatAreNotNumbersCountAsMissing) {
  quotes->SetStockPrice("IBM", std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(0.0, quotes->GetPriceEstimate("IBM"));
  // With the underlying's price missing, an option's estimate is 0 and not the 1 of an option that
  // is merely out of the money.
  EXPECT_DOUBLE_EQ(0.0, quotes->GetPriceEstimate("IBM CALL 20JAN17 150"));
  quotes->SetStockPrice("IBM", std::numeric_limits<double>::infinity());
  EXPECT_DOUBLE_EQ(0.0, quotes->GetIntrinsicValue("IBM CALL 20JAN17 150"));
  quotes->SetStockPrice("IBM", -5);
  EXPECT_DOUBLE_EQ(0.0, quotes->GetPriceEstimate("IBM"));
}

TEST_F(QuoteCli6Test, ReferenceDataHasDefaultsAndTakesTheServersValues) {
  std::string underlying;
  // Both start at 0, so the 100 and 1 found after the failed call below show that GetOptionTerms
  // fills its outputs even when it returns false.
  double multiplier = 0, ratio = 0;
  EXPECT_EQ("ABC", quotes->GetUnderlyingSymbol("ABC"));
  EXPECT_DOUBLE_EQ(100.0, quotes->GetMultiplier("ABC"));
  EXPECT_DOUBLE_EQ(1.0, quotes->GetDeliverableRatio("ABC"));
  EXPECT_DOUBLE_EQ(0.0, quotes->GetVolatility("ABC"));
  EXPECT_FALSE(quotes->GetOptionTerms("", underlying, multiplier, ratio));
  EXPECT_EQ("", underlying);
  EXPECT_DOUBLE_EQ(100.0, multiplier);
  EXPECT_DOUBLE_EQ(1.0, ratio);

  // The server's messages, by the manager's callbacks; zero is kept as given.
  quotes->OnTextValueA("ABC1", "ABC");
  quotes->OnNumberValueC("ABC1", 10);
  quotes->OnNumberValueF("ABC1", 2);
  quotes->OnNumberValueD("ABC", 35);
  // A rate stored under the longer name is found by the bare currency code as well as by the full
  // text.
  quotes->OnNumberValueE("EUR CURRENCY", 1.1);
  quotes->OnTextValueB("ABC", "ignored by the rules");
  quotes->OnNumberValueC("ZERO", 0);
  ASSERT_TRUE(quotes->GetOptionTerms("ABC1", underlying, multiplier, ratio));
  EXPECT_EQ("ABC", underlying);
  EXPECT_DOUBLE_EQ(10.0, multiplier);
  EXPECT_DOUBLE_EQ(2.0, ratio);
  EXPECT_DOUBLE_EQ(35.0, quotes->GetVolatility("ABC"));
  EXPECT_DOUBLE_EQ(1.1, quotes->GetCurrencyRate("EUR"));
  EXPECT_DOUBLE_EQ(1.1, quotes->GetCurrencyRate("EUR CURRENCY"));
  // A multiplier of 0 from the server is a value like any other and does not fall back to the
  // default of 100.
  EXPECT_DOUBLE_EQ(0.0, quotes->GetMultiplier("ZERO"));
  EXPECT_EQ("ignored by the rules", quotes->GetSymbolText("ABC"));

  // The station's terms leave out what it does not know.
  quotes->SetSymbolTerms("ABC1", "", 0, -1);
  // Each term is judged alone: the empty underlying and the multiplier 0 change nothing, so the
  // server's ABC and 10 remain. Unlike the server's zero above, a zero from this call means
  // unknown.
  ASSERT_TRUE(quotes->GetOptionTerms("ABC1", underlying, multiplier, ratio));
  EXPECT_EQ("ABC", underlying);
  EXPECT_DOUBLE_EQ(10.0, multiplier);
  // Usable terms replace those the server sent.
  quotes->SetSymbolTerms("ABC1", "ABD", 50, 1.5);
  ASSERT_TRUE(quotes->GetOptionTerms("ABC1", underlying, multiplier, ratio));
  EXPECT_EQ("ABD", underlying);
  EXPECT_DOUBLE_EQ(50.0, multiplier);
  EXPECT_DOUBLE_EQ(1.5, ratio);
}

// One setter serves both kinds; the symbol's text decides where the price goes, so the option's 3
// does not disturb the stock's 120.
TEST_F(QuoteCli6Test, LastPriceGoesToTheOptionOrStockPrices) {
  quotes->SetLastPrice("IBM_CALL_20JAN17_150", 3);
  quotes->SetLastPrice("IBM", 120);
  EXPECT_DOUBLE_EQ(3.0, quotes->GetPriceEstimate("IBM CALL 20JAN17 150"));
  EXPECT_DOUBLE_EQ(120.0, quotes->GetPriceEstimate("IBM"));
}

TEST_F(QuoteCli6Test, IpoAndClosingOnlyListsAreUpperCase) {
  // The letter selects the action: A adds and R removes, while the X below leaves the list as it
  // was. Names match in either case because both the stored name and the one asked for are folded.
  quotes->OnSetChange('A', "newco");
  quotes->OnMapChange('A', "ibm put 20jan17 150", "text");
  quotes->OnSetChange('X', "other");
  EXPECT_TRUE(quotes->IsIpoSymbol("NEWCO"));
  EXPECT_TRUE(quotes->IsIpoSymbol("NewCo"));
  EXPECT_FALSE(quotes->IsIpoSymbol("OTHER"));
  EXPECT_FALSE(quotes->IsIpoSymbol(""));
  EXPECT_TRUE(quotes->IsClosingOnlySeries("IBM PUT 20JAN17 150"));
  quotes->OnSetChange('R', "NEWCO");
  EXPECT_FALSE(quotes->IsIpoSymbol("NEWCO"));
  // The engine reads them through the client.
  quotes->OnSetChange('A', "NEWCO");
  EXPECT_TRUE(engine->IsIpoSymbol("newco"));
}

TEST_F(QuoteCli6Test, TopicsAreTheEnginesServerRecords) {
  ps6Request first;
  // The clock topic is already requested when the engine has been built. It is taken off first so
  // that the later pop can be compared with ACC2.
  ASSERT_TRUE(quotes->GetManager()->PopRequest(first));
  EXPECT_EQ((ps6Request{"NYCTIME", 7}), first);

  CTarv6Data *record = quotes->GetTopicData("ACC1");
  ASSERT_NE(nullptr, record);
  // The same pointer, not an equal record: the client hands out the engine's own record, so an
  // update written to it is at once the engine's.
  EXPECT_EQ(engine->GetOrAddServerAccount("ACC1"), record);
  EXPECT_EQ(nullptr, quotes->GetTopicData(""));

  engine->AddAccountTopic("ACC2");
  EXPECT_EQ((ps6Request{"ACC2", 7}), quotes->GetManager()->PopRequest());

  // Of the three calls only this one reaches the host. The null record is dropped, and so is the
  // call made while the host is stopping.
  quotes->OnTopicUpdate(record);
  quotes->OnTopicUpdate(nullptr);
  host.stopping = true;
  quotes->OnTopicUpdate(record);
  EXPECT_EQ(std::vector<std::string>{"ACC1"}, host.updates);
}

TEST_F(QuoteCli6Test, LiveFollowsTheConnectionAndTheClock) {
  // A name longer than the client keeps is cut: 200 characters go in and 127 come back.
  session.name = std::string(200, 'n');
  Connect(true);
  EXPECT_EQ(127u, quotes->GetSessionName().size());
  // Connected, but the clock has never come: not live.
  Ticks(1);
  EXPECT_FALSE(quotes->IsLive());
  EXPECT_FALSE(engine->IsConnected());

  ClockTicks();
  // Every clock change in this test is followed by a timer call before the live state is looked
  // at.
  Ticks(1);
  EXPECT_TRUE(quotes->IsLive());
  EXPECT_TRUE(engine->IsConnected());

  // Fifteen silent seconds are still live; the sixteenth is not.
  Ticks(15);
  // The timer call that saw the clock starts the count at 0, so 15 more calls reach the limit
  // without passing it.
  EXPECT_TRUE(quotes->IsLive());
  Ticks(1);
  EXPECT_FALSE(quotes->IsLive());
  ClockTicks();
  Ticks(1);
  EXPECT_TRUE(quotes->IsLive());
  // Sixteen seconds of silence end the live state but do not yet ask for a reconnect; the next
  // test shows that this takes 31.
  EXPECT_FALSE(quotes->IsReconnectRequested());

  // A dropped session is not live whatever the clock.
  Connect(false);
  ClockTicks();
  Ticks(1);
  EXPECT_FALSE(quotes->IsLive());
  // The longest gap so far is the 15 + 1 timer calls above; the clock came again before each later
  // call.
  EXPECT_EQ(16u, quotes->GetClockStatistics().longest_silence);
}

TEST_F(QuoteCli6Test, ASilentClockClosesTheSessionOnce) {
  // A real publisher takes the place of FakeSession here because the test follows the state it
  // moves to when the client closes it.
  ps6Publisher *publisher = quotes->GetManager()->CreatePublisher();
  quotes->SetSession(publisher);
  publisher->On_State_Change(CSocketSelect::connected);
  ASSERT_TRUE(quotes->IsSessionConnected());
  ClockTicks();
  Ticks(1);
  ASSERT_TRUE(quotes->IsLive());

  // The limit is 30 silent timer calls: the session survives the 30th and is closed on the 31st.
  Ticks(30);
  EXPECT_EQ(CSocketSelect::connected, publisher->GetState());
  Ticks(1);
  EXPECT_TRUE(quotes->IsReconnectRequested());
  EXPECT_EQ(CSocketSelect::inNeedOfConnectRetry, publisher->GetState());
  EXPECT_FALSE(quotes->IsSessionConnected());

  // Reconnected, the clock still silent: no second close.
  publisher->On_State_Change(CSocketSelect::connected);
  // The earlier request is still pending because only a new clock value clears it. That keeps a
  // server with a dead clock from being closed again and again.
  Ticks(40);
  EXPECT_EQ(CSocketSelect::connected, publisher->GetState());
  EXPECT_FALSE(quotes->IsLive());

  // The clock again: live, and the next silence may close again.
  ClockTicks();
  Ticks(1);
  EXPECT_TRUE(quotes->IsLive());
  EXPECT_FALSE(quotes->IsReconnectRequested());
  // Takes the publisher away from the client before the fixture is torn down, so the client no
  // longer refers to it by then.
  quotes->SetSession(nullptr);
}

TEST(CreditMarketFlagsTest, OpenAtHalfPastNineThenCloseAtFour) {
  CreditMarketFlags flags;
  flags.Update(16, 0); // before any open: the close is not taken first
  EXPECT_TRUE(flags.IsOpen());
  EXPECT_FALSE(flags.IsClosed());
  // One call makes at most one step, so the close needs a second call even though the time is the
  // same.
  flags.Update(16, 0);
  EXPECT_TRUE(flags.IsClosed());

  // A fresh object, since the first one has both flags set and they stay set.
  CreditMarketFlags morning;
  morning.Update(9, 29);
  EXPECT_FALSE(morning.IsOpen());
  morning.Update(9, 30);
  EXPECT_TRUE(morning.IsOpen());
  morning.Update(15, 59);
  EXPECT_FALSE(morning.IsClosed());
  morning.Update(9, 0); // never cleared
  EXPECT_TRUE(morning.IsOpen());
}

TEST_F(QuoteCli6Test, TimerSetsTheMarketFlagsFromNewYorkTime) {
  // 5 January 2026 is in standard time: New York is UTC - 5.
  env.clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, 14, 29, 59, 0});
  // 14:29:59 UTC is 9:29:59 in New York, one second before the open.
  Ticks(1);
  EXPECT_FALSE(engine->IsMarketOpen());
  env.clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, 14, 30, 0, 0});
  Ticks(1);
  EXPECT_TRUE(engine->IsMarketOpen());
  EXPECT_FALSE(engine->IsMarketClosed());
  env.clock.SetUtc(plat::SystemTime{2026, 1, 1, 5, 21, 0, 0, 0});
  // 21:00 UTC is 16:00 in New York. The open was taken by an earlier timer call, so this one can
  // take the close.
  Ticks(1);
  EXPECT_TRUE(engine->IsMarketClosed());
}

TEST_F(QuoteCli6Test, EntryPointsReachTheGivenEngineOnly) {
  CreditCheckSetLastPrice(engine.get(), "IBM", 160);
  CreditCheckSetSymbolPrices(engine.get(), "IBM1", "IBM", 10, 0);
  CreditCheckSetSymbolPrices(engine.get(), "IBM2", "", 10, 0); // no underlying: nothing
  // The value given here is the one that CreditCheckGetVolatility returns; the stock's price of
  // 160 stays as it is.
  CreditCheckSetReferencePrice(engine.get(), "IBM", 30);
  EXPECT_DOUBLE_EQ(160.0, CreditCheckGetIntrinsicValue(engine.get(), "IBM"));
  // IBM1 has no price of its own and takes IBM's: 160 - 150 = 10.
  EXPECT_DOUBLE_EQ(10.0, CreditCheckGetIntrinsicValue(engine.get(), "IBM1 CALL 20JAN17 150"));
  EXPECT_DOUBLE_EQ(30.0, CreditCheckGetVolatility(engine.get(), "IBM"));
  EXPECT_DOUBLE_EQ(10.0, quotes->GetMultiplier("IBM1"));
  // The call without an underlying is refused as a whole: even its multiplier of 10 is not stored,
  // and the default of 100 shows.
  EXPECT_DOUBLE_EQ(100.0, quotes->GetMultiplier("IBM2"));

  // New option positions take their terms and prices from the client.
  CTarv6Account *account = engine->GetOrAddServerAccount("ACC1");
  // The position is added after the terms and prices are set, because it is checked for the values
  // it picks up when it is created.
  CTarv6PositionData *p = account->Positions().FindOrAdd("IBM1 CALL 20JAN17 150");
  ASSERT_NE(nullptr, p);
  EXPECT_DOUBLE_EQ(10.0, p->Multiplier());
  EXPECT_DOUBLE_EQ(160.0, p->UnderlyingPrice());

  // From here engine.get() is null and quotes points to a destroyed client, so only the entry
  // points may be used. They ignore a null engine when setting and return 0 when reading.
  engine.reset();
  CreditCheckSetLastPrice(engine.get(), "IBM", 1);
  EXPECT_DOUBLE_EQ(0.0, CreditCheckGetIntrinsicValue(engine.get(), "IBM"));
  EXPECT_DOUBLE_EQ(0.0, CreditCheckGetVolatility(engine.get(), "IBM"));
}

TEST(CreditEntryPointsTest, AnEngineWithoutAQuoteClientIgnoresThem) {
  testkit::StationEnv env;
  testing::FakeExposureModel exposure;
  // With no factory the engine has no quote client at all, a different case from the null engine
  // above.
  CCreditLimitCheck engine(nullptr, nullptr, exposure, nullptr);
  CreditCheckSetLastPrice(&engine, "IBM", 1);
  CreditCheckSetReferencePrice(&engine, "IBM", 1);
  EXPECT_DOUBLE_EQ(0.0, CreditCheckGetIntrinsicValue(&engine, "IBM"));
  EXPECT_DOUBLE_EQ(0.0, CreditCheckGetVolatility(&engine, "IBM"));
}

TEST_F(QuoteCli6Test, ChecksOnTheEngineTakeTheClientsLocksInOrder) {
  // Connection, clock and one timer call together make the engine connected; without them the
  // check could answer kNotConnected.
  Connect(true);
  ClockTicks();
  Ticks(1);
  quotes->SetLastPrice("IBM", 50);
  quotes->OnSetChange('A', "NEWCO");
  CreditCheckAccount *a = engine->GetOrAddCheckAccount("ACC1");
  // 106 and 108 are the margin limits with and without open orders, set here far above what an
  // order for 100 needs.
  ApplyTo(*a->GetServerAccount(), AccountValues(Int64Value(106, 1'000'000'000) + Int64Value(108, 1'000'000'000)));
  CreditCheckResult result;
  std::string message;
  // One symbol for each way into the client: a stock with a price, a name on the IPO list, and an
  // option whose price must be estimated, here 50 - 40 + 1 = 11.
  for (const char *symbol : {"IBM", "NEWCO", "IBM CALL 20JAN17 40"}) {
    const int code = CheckOrderOnEngine(engine.get(), "ACC1", symbol, "", 100, '1', 0, result, message,
                                        creditflag::kNoTickCheck, 0, 0, 0);
    // Just two codes are ruled out; a refusal under another rule would still pass.
    EXPECT_NE(creditcode::kNotConnected, code) << symbol;
    EXPECT_NE(creditcode::kIssue, code) << symbol << " " << message;
  }
}

// The worker writes prices and lists while the user-interface thread reads
// and stores its own: every value read is one that was written.
TEST_F(QuoteCli6Test, WorkerWritesWhileTheStationReads) {
  Connect(true);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 1; i <= 2000; ++i) {
      // The prices run from 100 to 106, which is the range the reader accepts.
      quotes->OnNumberValueA("IBM", 100 + i % 7);
      quotes->OnTextValueA("IBM1", i % 2 ? "IBM" : "IBMX");
      quotes->OnSetChange(i % 2 ? 'A' : 'R', "NEWCO");
      if (i % 100 == 0) {
        // ClockTicks changes the fixture's plain counter, so during this test only the worker may
        // call it.
        ClockTicks();
        quotes->OnTimer();
      }
    }
    done = true;
  });
  int reads = 0;
  // Runs until the worker is done, and for at least 100 reads even if the worker finishes first.
  while (!done.load() || reads < 100) {
    const double p = quotes->GetPriceEstimate("IBM");
    // 0 is allowed because the reader may come before the first price. For the same reason IBM1
    // may still be its own underlying below.
    EXPECT_TRUE(p == 0 || (p >= 100 && p <= 106)) << p;
    const std::string u = quotes->GetUnderlyingSymbol("IBM1");
    EXPECT_TRUE(u == "IBM1" || u == "IBM" || u == "IBMX") << u;
    (void)quotes->IsIpoSymbol("NEWCO");
    (void)quotes->IsLive();
    // The worker never writes MSFT, so the last price stored here must still be there at the end.
    quotes->SetLastPrice("MSFT", reads);
    ++reads;
  }
  worker.join();
  // The counter rises after each store, so the last price stored is one less than its final value.
  EXPECT_DOUBLE_EQ(reads - 1, quotes->GetPriceEstimate("MSFT"));
}

} // namespace
} // namespace dov
