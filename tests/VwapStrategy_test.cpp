// The VWAP strategy in the trading day's station: a whole day of a limit
// buy worked from 09:20 to the close against the test router, which
// acknowledges every child and fills them on the test's word, with the stock
// quote server's day (its VWAP and cumulative volume minute by minute) and
// the time-and-sales server's prints; a Go-Along run that follows its share
// of the market's volume; and the station's own strategy records that bring
// its strategies back after a restart. Loopback only, on the day's virtual
// clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "platform/loop/ManualLoop.h"
#include "tests/StrategyDay.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayScript.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr int64_t kMinuteMs = 60'000;

// New York milliseconds after midnight.
constexpr int64_t At(int hour, int minute, int second = 0) { return ((hour * 60LL + minute) * 60 + second) * 1000; }

// "HHMMSS" of New York milliseconds after midnight.
std::string Hhmmss(int64_t ms) {
  const int64_t s = ms / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return text;
}

std::string Money(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A child the station sent for the strategy, as the test saw it.
struct SeenChild {
  qel::SlaveOrder *child = nullptr;
  int64_t firstSeenMs = 0; // start of the minute in which it first showed
  std::string priceText;
  std::string timeInForce;
  std::string route;
  int32_t quantity = 0;
};

// The router books an auction child's price as a market price with the
// auction's time in force.
bool IsOpening(const SeenChild &seen) { return seen.timeInForce == "OPG" || seen.priceText == "MKT OPG"; }
bool IsClosing(const SeenChild &seen) { return seen.priceText == "MKT CLO" || seen.timeInForce == "CLO"; }

class VwapStrategyTest : public day::StrategyDayTest {
protected:
  ~VwapStrategyTest() override {
    if (HasFailure() && m_strategy != nullptr) {
      // What the strategy told its trader, to see where the day went wrong.
      const std::vector<std::string> &lines = m_strategy->GetCommentary();
      const size_t from = lines.size() > 40 ? lines.size() - 40 : 0;
      for (size_t i = from; i < lines.size(); ++i)
        std::fprintf(stderr, "commentary: %s\n", lines[i].c_str());
    }
  }

  // One quote event of the day ("stock IBM bid=... ask=..."), now.
  std::string Quote(const std::string &event) {
    day::DayScript script;
    std::string error;
    if (!day::ParseDayScript(day::DayTimeText(m_station.NowMs()) + " quote " + event + "\n", script, error))
      return error;
    if (script.events.size() != 1)
      return "one quote event expected";
    HeldClockWorld held{m_station};
    return m_areas.at(0)->Run(script.events[0], held);
  }

  // The station's world with the day's clock held: a wait serves the
  // sockets in real time and never moves the clock. A quote the test sends
  // at a moment of the day is then taken at that very moment, however long
  // the quote machines take on a loaded machine; left to the station's own
  // wait, the clock ran on while the quote was on its way and a pass of the
  // strategy could fall before the quote, or after it, as the load went.
  class HeldClockWorld final : public day::DayWorld {
  public:
    explicit HeldClockWorld(day::DayWorld &world) : m_world(world) {}
    plat::ManualLoop &Loop() override { return m_world.Loop(); }
    testkit::StationEnv &Env() override { return m_world.Env(); }
    qel::CBarDoc *Document() override { return m_world.Document(); }
    std::string SettingsFile() const override { return m_world.SettingsFile(); }
    bool RunUntil(const std::function<bool()> &done, uint64_t) override {
      plat::ManualLoop &loop = m_world.Loop();
      for (int round = 0; round < kHeldRounds; ++round) {
        loop.RunPending();
        if (done())
          return true;
        loop.PollSockets(10);
      }
      loop.RunPending();
      return done();
    }
    void Log(const std::string &text) override { m_world.Log(text); }

  private:
    // Thirty seconds of real time at most.
    static constexpr int kHeldRounds = 3000;
    day::DayWorld &m_world;
  };
  day::DayQuotes &Quotes() { return static_cast<day::DayQuotes &>(*m_areas.at(0)); }

  // A VWAP template of the station's template manager with these settings
  // over the kind's defaults.
  qel::StrategyTemplate &VwapTemplate(const std::string &name, const std::map<std::string, std::string> &settings) {
    auto made = std::make_unique<qel::StrategyTemplate_VWAP>(Templates());
    qel::StrategyTemplate &added = *made;
    EXPECT_TRUE(added.SetName(name));
    for (const auto &[key, value] : settings)
      added.m_Properties.GetProperty(key).Value = value;
    Templates()->AddTemplate(std::move(made));
    return added;
  }

  // Starts a strategy of the template on the parent, as the blotter's apply
  // does: owned by the manager, bound to the parent, asked to run.
  qel::Strategy_VWAP *Start(qel::StrategyTemplate &source, qel::MasterOrder &parent) {
    std::unique_ptr<qel::Strategy> made = source.CreateStrategy();
    auto *vwap = dynamic_cast<qel::Strategy_VWAP *>(made.get());
    if (vwap == nullptr)
      return nullptr;
    qel::Strategy *strategy = Manager()->Adopt(std::move(made));
    parent.AddStrategy(*strategy);
    strategy->AssignMasterOrder(parent);
    strategy->ChangeState(qel::Strategy::kRunning);
    m_strategy = vwap;
    m_parent = &parent;
    return vwap;
  }

  bool Fill(qel::SlaveOrder &child, int32_t quantity, double price) {
    qel::tools::TestRouter &router = *m_station.Router(false);
    return child.GetOrder() != nullptr &&
           router.Fill(router.FindOrder(child.GetOrder()->GetOrderKey()), quantity, price);
  }

  // Serves the sockets with the day's clock held until the station has taken
  // the router's fills of these children (each filled whole). Left to Idle,
  // a report that misses one of its short polls waits for the next step,
  // seconds later on the day's clock: how soon the strategy sees a fill would
  // then hang on the machine's load.
  bool TakeFills(const std::vector<qel::SlaveOrder *> &filled) {
    const auto taken = [&] {
      return std::all_of(filled.begin(), filled.end(),
                         [](qel::SlaveOrder *child) { return child->GetLeavesQuantity() <= 0; });
    };
    plat::ManualLoop &loop = m_station.Loop();
    for (int round = 0; round < 3000; ++round) {
      loop.RunPending();
      if (taken())
        return true;
      loop.PollSockets(10);
    }
    loop.RunPending();
    return taken();
  }

  // Runs the day to New York time until in steps of two seconds: every timer
  // still fires in order, and between the steps the sockets are served with
  // the clock held until the router has answered every child the strategy
  // sent. Were the clock to move on while an answer is still on its way, the
  // passes would see a child acknowledged seconds sooner or later as the
  // machine's load went.
  void Idle(int64_t until) {
    plat::ManualLoop &loop = m_station.Loop();
    for (;;) {
      SettleChildren();
      if (m_onStep)
        m_onStep();
      const int64_t gap = until - m_station.NowMs();
      if (gap <= 0)
        return;
      loop.AdvanceMs(static_cast<uint64_t>(std::min<int64_t>(gap, 2000)));
    }
  }

  // Serves the sockets with the clock held until every child of the started
  // strategy's parent has the router's answer and the sockets are quiet.
  void SettleChildren() {
    plat::ManualLoop &loop = m_station.Loop();
    const auto answered = [&] {
      if (m_parent == nullptr)
        return true;
      return std::all_of(m_parent->GetSlaves().begin(), m_parent->GetSlaves().end(),
                         [](const std::unique_ptr<qel::SlaveOrder> &child) { return child->GetOrder() != nullptr; });
    };
    for (int round = 0; round < 3000; ++round) {
      loop.RunPending();
      const size_t ran = loop.PollSockets(answered() ? 1 : 10);
      loop.RunPending();
      if (ran == 0 && loop.PendingCount() == 0 && answered())
        return;
    }
  }

  // Notes the parent's children that showed since the last look: the
  // minute a child was first seen (acknowledged or still on its way), and
  // what its order says once the router has acknowledged it.
  void NoteChildren(qel::MasterOrder &parent, int64_t minuteMs) {
    for (const std::unique_ptr<qel::SlaveOrder> &child : parent.GetSlaves())
      m_firstSeen.emplace(child.get(), minuteMs);
    for (const std::unique_ptr<qel::SlaveOrder> &child : parent.GetSlaves()) {
      if (child->GetOrder() == nullptr || m_seenNames.count(child.get()))
        continue;
      m_seenNames.insert(child.get());
      m_seen.push_back(SeenChild{.child = child.get(),
                                 .firstSeenMs = m_firstSeen[child.get()],
                                 .priceText = child->GetOrder()->GetPriceText(),
                                 .timeInForce = child->GetOrder()->GetTimeInForce(),
                                 .route = child->GetRoute(),
                                 .quantity = child->GetQuantity()});
    }
  }

  // Intraday children (neither auction): sent less cancelled, and open.
  struct Intraday {
    int32_t sentLessCancels = 0;
    int32_t open = 0;
  };
  Intraday IntradayNow() {
    Intraday now;
    for (const SeenChild &seen : m_seen) {
      if (IsOpening(seen) || IsClosing(seen))
        continue;
      qel::DotOrder *order = seen.child->GetOrder();
      now.sentLessCancels += order->GetQuantity() - order->GetCancelledQuantity();
      now.open += std::max(0, order->GetQuantity() - order->GetCancelledQuantity() - order->GetExecutedQuantity());
    }
    return now;
  }

  // Every strategy record the station sent the router, in order.
  std::vector<qel::tools::StationMessage> Records() {
    std::vector<qel::tools::StationMessage> records;
    for (const qel::tools::StationMessage &message : m_station.ReceivedBy(false))
      if (message.body.rfind("<Strategy_VWAP", 0) == 0)
        records.push_back(message);
    return records;
  }

  qel::Strategy_VWAP *m_strategy = nullptr;
  qel::MasterOrder *m_parent = nullptr;
  // Looks at the station between the steps of Idle.
  std::function<void()> m_onStep;
  std::vector<SeenChild> m_seen;
  std::set<const qel::SlaveOrder *> m_seenNames;
  std::map<const qel::SlaveOrder *, int64_t> m_firstSeen;
};

// The market of the test's day: IBM drifting between 19.80 and 19.95, under
// the parent's limit of 20; an opening print of 100,000 shares, then 2,500
// shares a minute; the feed's VWAP kept as money over volume.
struct DayMarket {
  int32_t volume = 0;
  double money = 0;
  double last = 19.90;

  // The quote event of the minute m after 09:30 (negative: before the open).
  std::string Minute(int m, int64_t nowMs) {
    if (m >= 0) {
      const int32_t traded = m == 0 ? 100'000 : 2'500;
      last = 19.80 + 0.01 * static_cast<double>((m * 7) % 16);
      volume += traded;
      money += traded * last;
    }
    std::string event =
        "stock IBM bid=" + Money(last - 0.01) + " ask=" + Money(last + 0.01) + " last=" + Money(last) + " size=5";
    if (volume > 0) {
      char vwap[32];
      std::snprintf(vwap, sizeof vwap, "%.4f", money / volume);
      event +=
          " vwap=" + std::string(vwap) + " volume=" + std::to_string(volume) + " time=" + Hhmmss(nowMs) + " open=19.85";
    }
    return event;
  }
  double Vwap() const { return volume > 0 ? money / volume : 0; }
};

// A VWAP day: a limit buy of 6,000 IBM at 20 started at 09:20, with 10 % for
// the opening auction, 10 % for the close, at most 20 % of the order in the
// market, child orders priced off the bid and sent in turn to two routes.
// Minute by minute: the intraday quantity sent less cancels never runs more
// than one order ahead of the schedule, falls behind only while the maximum
// show blocks it (told in the commentary), and the open quantity keeps to the
// cap; the auction children go out in their windows; nothing is sent in the
// last seconds; the strategy ends Done with its records as written on the
// wire and its summary file.
TEST_F(VwapStrategyTest, VwapDayWorksTheParentFromTheOpeningToTheClose) {
  ASSERT_NO_FATAL_FAILURE(StartDay("", At(9, 10)));
  DayMarket market;
  ASSERT_EQ(Quote(market.Minute(-1, m_station.NowMs())), "");
  // The day's prints on the time-and-sales server, for the benchmark's
  // request when the strategy is done.
  {
    std::ofstream history(m_station.Env().File("ibm-day.history"));
    history << "number IBM 20260105\n";
    for (int m = 0; m < 390; m += 30)
      history << "trade IBM center=N price=" << Money(19.80 + 0.01 * ((m * 7) % 16))
              << " volume=500 time=" << Hhmmss(At(9, 30) + m * kMinuteMs) << " flags=16\n";
  }
  ASSERT_EQ(Quotes().LoadHistoryFile(m_station.Env().File("ibm-day.history")), "");

  qel::StrategyTemplate &source = VwapTemplate("DAY VWAP", {{"PercentMarketOnOpen", "10"},
                                                            {"PercentMarketOnClose", "10"},
                                                            {"OrderSize", "200"},
                                                            {"PercentMaxShow", "20"},
                                                            {"Price_Mkt_Based_or_Pegged", "1"},
                                                            {"Price_BidAskLastMid", "0"},
                                                            {"Destination", "ARCA;NSDQ;"},
                                                            {"Benchmark", "Ideal"},
                                                            {"$Description", "both auctions"}});
  m_station.AdvanceTo(At(9, 20));
  qel::MasterOrder *parent = PublishParent(951, 6000);
  ASSERT_NE(parent, nullptr);
  // The strategy starts at a set moment, not when the parent happened to
  // arrive: the manager's timer, and so every pass of the day, takes its
  // phase from there.
  ASSERT_LT(m_station.NowMs(), At(9, 20, 30));
  m_station.AdvanceTo(At(9, 20, 30));
  qel::Strategy_VWAP *strategy = Start(source, *parent);
  ASSERT_NE(strategy, nullptr);
  // Before the open the strategy waits to start; the status lines are kept
  // while its commentary window is open.
  EXPECT_EQ(strategy->GetState(), qel::Strategy::kStartPending);
  strategy->ShowCommentary();

  // The reasons the strategy gives for holding back, in its status line.
  const auto reasonShown = [&] {
    const std::string &status = strategy->GetCommentaryStatus();
    // "NOT sending": the last lot of the schedule waits for its end; "is
    // already in the market": nothing is left to send (the rest waits in the
    // closing order, as the close's adjustment sized it).
    for (const char *reason :
         {"Max Show Quantity", "Delay", "prevents market participation", "NOT sending", "is already in the market"})
      if (status.find(reason) != std::string::npos)
        return true;
    return false;
  };
  // The volume profile comes from the time-and-sales server in real time:
  // built before the open, as it is on a day that is not run faster than
  // the clock (the maximum show is fixed from it at the first pass).
  for (int round = 0; round < 3000 && !strategy->m_market.m_HistoryBuilt; ++round) {
    m_station.Loop().PollSockets(10);
    m_station.Loop().AdvanceMs(100);
  }
  ASSERT_TRUE(strategy->m_market.m_HistoryBuilt) << "the volume profile was never built";
  ASSERT_LT(m_station.NowMs(), At(9, 29));
  bool maxShowTold = false;
  m_onStep = [&] {
    maxShowTold = maxShowTold || strategy->GetCommentaryStatus().find("Max Show Quantity") != std::string::npos;
  };
  const int32_t lot = 100;
  int minutesBehind = 0;
  // 09:20 to 09:30: the opening portion goes out, nothing else. The clock
  // stops a millisecond short of the open: a pass of the strategy may fall
  // on 09:30:00 itself, and it must find the opening print already in.
  for (int64_t t = At(9, 20); t < At(9, 30); t += kMinuteMs) {
    Idle(std::min(t + kMinuteMs, At(9, 30) - 1));
    NoteChildren(*parent, t);
  }
  ASSERT_EQ(m_seen.size(), 1u) << "only the opening portion before 09:30";
  EXPECT_TRUE(IsOpening(m_seen[0])) << m_seen[0].priceText << " " << m_seen[0].timeInForce;
  EXPECT_EQ(m_seen[0].quantity, 600);
  EXPECT_GE(m_seen[0].firstSeenMs, At(9, 15));
  EXPECT_LT(m_seen[0].firstSeenMs, At(9, 29));
  // The opening print at 09:30, in the station before the first pass after
  // the open: that pass fixes the maximum show from what is left for the
  // day, and an opening child still open would count twice there.
  ASSERT_TRUE(Fill(*m_seen[0].child, m_seen[0].child->GetLeavesQuantity(), 19.85));
  ASSERT_TRUE(TakeFills({m_seen[0].child})) << "the opening print never reached the station";

  std::map<int64_t, double> bidOfMinute;
  // The minutes to 15:59; the last one is the end of the day's own.
  for (int m = 0; m < 389; ++m) {
    const int64_t t = At(9, 30) + m * kMinuteMs;
    ASSERT_EQ(Quote(market.Minute(m, t)), "") << "minute " << m;
    bidOfMinute[t] = std::round((market.last - 0.01) * 100) / 100;
    // Fills on the router's word at the minute's price, taken by the station
    // in that minute: the close at 15:50, intraday children as they come,
    // except from 10:30 to 13:30 when the market takes none of them.
    const bool stalled = t >= At(10, 30) && t < At(13, 30);
    std::vector<qel::SlaveOrder *> filled;
    for (SeenChild &seen : m_seen) {
      const int32_t leaves = seen.child->GetLeavesQuantity();
      if (leaves <= 0)
        continue;
      if (IsClosing(seen) ? t >= At(15, 50) : !stalled) {
        ASSERT_TRUE(Fill(*seen.child, leaves, market.last)) << seen.child->GetName();
        filled.push_back(seen.child);
      }
    }
    ASSERT_TRUE(TakeFills(filled)) << "minute " << m;
    Idle(t + kMinuteMs);
    NoteChildren(*parent, t);
    if (m == 0)
      EXPECT_EQ(parent->GetStrategyWorking(), 1) << "the first passes after the open work the parent";

    // The schedule against what is out, at the end of the minute.
    const Intraday now = IntradayNow();
    const int32_t sent = now.sentLessCancels - strategy->m_run.m_SharesDoneAtSyncPoint;
    const int32_t target = strategy->QuantityThatShouldBeDeployedByNow(0);
    const int32_t orderSize = std::max(strategy->m_run.m_MyOrderSize, strategy->m_firstSettings.m_InitialOrderSize);
    EXPECT_LE(sent, target + orderSize) << "minute " << m << " (" << Hhmmss(t) << ")";
    if (sent < target - lot) {
      // Behind: only while the cap holds the next order back (which the
      // pass tells in its status line) or with another reason shown.
      ++minutesBehind;
      const bool capHolds =
          strategy->m_run.m_MaxShowQuantity > 0 && now.open + orderSize > strategy->m_run.m_MaxShowQuantity;
      EXPECT_TRUE(capHolds || reasonShown()) << "behind at " << Hhmmss(t) << " by " << target - sent
                                             << " with no reason: " << strategy->GetCommentaryStatus();
    }
    if (strategy->m_run.m_MaxShowQuantity > 0)
      EXPECT_LE(now.open, strategy->m_run.m_MaxShowQuantity) << "minute " << m;
  }
  // The stall made the cap bind: the strategy fell behind and said why.
  EXPECT_GT(minutesBehind, 0);
  EXPECT_TRUE(maxShowTold);
  m_onStep = nullptr;
  EXPECT_EQ(strategy->m_run.m_MaxShowQuantity, 900) << "20 % of the 4,800 intraday shares, in round lots";

  // The last minute: nothing new after 15:59:56, everything cancelled or
  // filled, Done.
  ASSERT_EQ(Quote(market.Minute(389, At(15, 59))), "");
  bidOfMinute[At(15, 59)] = std::round((market.last - 0.01) * 100) / 100;
  std::vector<qel::SlaveOrder *> lastFilled;
  for (SeenChild &seen : m_seen)
    if (const int32_t leaves = seen.child->GetLeavesQuantity(); leaves > 0 && !IsClosing(seen)) {
      ASSERT_TRUE(Fill(*seen.child, leaves, market.last)) << seen.child->GetName();
      lastFilled.push_back(seen.child);
    }
  ASSERT_TRUE(TakeFills(lastFilled));
  m_station.AdvanceTo(At(15, 59, 56));
  NoteChildren(*parent, At(15, 59));
  const size_t sentBy155956 = parent->GetSlaves().size();
  m_station.AdvanceTo(At(16, 1));
  EXPECT_EQ(parent->GetSlaves().size(), sentBy155956) << "nothing after 15:59:56";
  ASSERT_TRUE(m_station.RunUntil([&] { return strategy->GetState() == qel::Strategy::kDoneState; }, 60'000));
  for (const std::unique_ptr<qel::SlaveOrder> &child : parent->GetSlaves())
    EXPECT_LE(child->GetLeavesQuantity(), 0) << child->GetName();

  // The auctions: one child each, of the planned portion, in its window.
  const auto closing = std::find_if(m_seen.begin(), m_seen.end(), IsClosing);
  ASSERT_NE(closing, m_seen.end());
  EXPECT_EQ(std::count_if(m_seen.begin(), m_seen.end(), IsClosing), 1);
  EXPECT_EQ(std::count_if(m_seen.begin(), m_seen.end(), IsOpening), 1);
  EXPECT_EQ(closing->quantity, 600);
  EXPECT_GE(closing->firstSeenMs, At(15, 35));
  EXPECT_LT(closing->firstSeenMs, At(15, 40));

  // Intraday children: priced at the bid of their minute (the reference the
  // template names, with no offset), which lies under the ask and the
  // parent's limit; sent to the two routes in turn.
  std::vector<std::string> routes;
  for (const SeenChild &seen : m_seen) {
    if (IsOpening(seen) || IsClosing(seen))
      continue;
    routes.push_back(seen.route);
    char *end = nullptr;
    const double price = std::strtod(seen.priceText.c_str(), &end);
    EXPECT_TRUE(end != seen.priceText.c_str() && *end == '\0') << seen.priceText;
    ASSERT_TRUE(bidOfMinute.count(seen.firstSeenMs)) << seen.child->GetName();
    EXPECT_NEAR(price, bidOfMinute[seen.firstSeenMs], 1e-9)
        << seen.child->GetName() << " sent at " << Hhmmss(seen.firstSeenMs);
    EXPECT_LE(price, 20.0) << seen.priceText;
  }
  // Each child goes to the least loaded route from where the turn stands,
  // so with the children filled as they come the two take turns.
  ASSERT_GE(routes.size(), 4u);
  const auto arca = std::count(routes.begin(), routes.end(), "ARCA");
  const auto nsdq = std::count(routes.begin(), routes.end(), "NSDQ");
  EXPECT_EQ(arca + nsdq, static_cast<std::ptrdiff_t>(routes.size()));
  EXPECT_LE(std::abs(arca - nsdq), 2) << arca << " to ARCA, " << nsdq << " to NSDQ";

  // The records, byte for byte: one root for all of them.
  const std::string sid = Manager()->Roles().station.GetStationId();
  const std::string root = "<Strategy_VWAP Name=\"DAY VWAP\" Rev=295 Ord=" + parent->GetName() +
                           " BS=" + parent->GetSide() + " Sym=IBM Br=ABC Tr=TRADER1 SID=" + sid + " >\n";
  const std::vector<qel::tools::StationMessage> records = Records();
  ASSERT_FALSE(records.empty());
  std::vector<std::string> settings, states, summaries, adjusts;
  for (const qel::tools::StationMessage &record : records) {
    ASSERT_EQ(record.body.substr(0, root.size()), root) << record.body;
    const std::string element = record.body.substr(root.size());
    if (element.rfind("\t<Settings", 0) == 0)
      settings.push_back(element);
    else if (element.rfind("\t<NewState", 0) == 0)
      states.push_back(element);
    else if (element.rfind("\t<Summary", 0) == 0)
      summaries.push_back(element);
    else if (element.rfind("\t<Adjust", 0) == 0)
      adjusts.push_back(element);
    else
      ADD_FAILURE() << "unexpected record: " << record.body;
  }
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(settings[0], "\t<Settings Opn=10.0 Clo=10.0 Sw=20.0 Pr=Bid Bm=Ideal Rt=ARCA;NSDQ; Log=Y />\n"
                         "\t<Desc>both auctions</Desc>\n"
                         "</Strategy_VWAP>\n x");
  // Each change of state: its New York time, the new and the old state, no
  // previous fills (the strategy started on a fresh parent).
  ASSERT_FALSE(states.empty());
  bool ranToDone = false;
  for (const std::string &state : states) {
    int hours = 0, minutes = 0, seconds = 0;
    char now[16] = {}, old[16] = {};
    ASSERT_EQ(
        std::sscanf(state.c_str(), "\t<NewState Tm=%d:%d:%d ST=%15s STold=%15s", &hours, &minutes, &seconds, now, old),
        5)
        << state;
    char rebuilt[128];
    std::snprintf(rebuilt, sizeof rebuilt, "\t<NewState Tm=%d:%02d:%02d ST=%s STold=%s />\n</Strategy_VWAP>\r\n", hours,
                  minutes, seconds, now, old);
    EXPECT_EQ(state, rebuilt);
    ranToDone = ranToDone || (std::string(now) == "Done" && std::string(old) == "Run");
  }
  EXPECT_TRUE(ranToDone);
  // The closing child's accounting is recorded as an adjustment of the
  // closing quantity; no setting was adjusted by hand.
  const std::regex adjustForm("\t<Adjust( MocQ=[0-9]+)+ />\n</Strategy_VWAP>\n x");
  const std::regex closingQuantity("MocQ=([0-9]+)");
  for (const std::string &adjust : adjusts) {
    EXPECT_TRUE(std::regex_match(adjust, adjustForm)) << adjust;
    for (std::sregex_iterator it(adjust.begin(), adjust.end(), closingQuantity), end; it != end; ++it)
      EXPECT_LE(std::stoi((*it)[1]), 600) << adjust;
  }
  // The summary: once, when the Running strategy became Done.
  ASSERT_EQ(summaries.size(), 1u);
  {
    double ownVwap = 0, marketVwap = 0;
    int ownRun = 0, marketRun = 0, ownTotal = 0, marketTotal = 0;
    char runStart[16] = {}, strategyStart[16] = {};
    ASSERT_EQ(std::sscanf(summaries[0].c_str(),
                          "\t<Summary OVwp=%lf MVwp=%lf OVlR=%d MVlR=%d OVlT=%d MVlT=%d STr=%15s STs=%15s", &ownVwap,
                          &marketVwap, &ownRun, &marketRun, &ownTotal, &marketTotal, runStart, strategyStart),
              8)
        << summaries[0];
    char rebuilt[256];
    std::snprintf(rebuilt, sizeof rebuilt,
                  "\t<Summary OVwp=%.4f MVwp=%.4f OVlR=%d MVlR=%d OVlT=%d MVlT=%d STr=%s STs=%s />\n"
                  "</Strategy_VWAP>\n x",
                  ownVwap, marketVwap, ownRun, marketRun, ownTotal, marketTotal, runStart, strategyStart);
    EXPECT_EQ(summaries[0], rebuilt);
    EXPECT_EQ(std::string(runStart).substr(0, 6), "09:30:") << runStart;
    EXPECT_GE(ownVwap, 19.80);
    EXPECT_LE(ownVwap, 19.95);
    EXPECT_GE(marketVwap, 19.80);
    EXPECT_LE(marketVwap, 19.95);
    EXPECT_GT(ownTotal, 0);
    EXPECT_LE(ownTotal, 6000);
    EXPECT_GT(marketTotal, 0);
    EXPECT_LE(marketTotal, market.volume);
  }

  // The summary file, written when the strategy became Done and again once
  // the "Ideal" benchmark is worked out from the day's prints.
  const std::string summaryFile =
      Manager()->GetLogFolder() + parent->GetName() + "__StrategySummary_for_" + parent->GetName() + ".txt";
  ASSERT_TRUE(m_station.Loop().RunUntil([&] { return std::filesystem::exists(summaryFile); }, 180'000, 1000))
      << summaryFile;
  ASSERT_TRUE(m_station.Loop().RunUntil([&] { return strategy->m_run.m_IdealPrice > 0; }, 180'000, 1000));
  EXPECT_GE(strategy->m_run.m_IdealPrice, 19.80);
  EXPECT_LE(strategy->m_run.m_IdealPrice, 19.95);
  std::ifstream file(summaryFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("Symbol\tSide\tShares\tLimit Price\tOrder Time\tExecuted Shares\tAverage Price\t"
                       "Elligible Mkt VWAP\tBenchmark\tBench $$$\tBench %\t% of Mkt Volume\tElligible Mkt Volume\t"
                       "Order End Time\t\r\nIBM\t",
                       0),
            0u)
      << text.substr(0, 400);
  const auto fieldsOf = [](const std::string &line) {
    std::vector<std::string> fields;
    for (size_t at = 0, tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
      fields.push_back(line.substr(at, tab - at));
    return fields;
  };
  const size_t valuesAt = text.find("\r\n") + 2;
  const std::vector<std::string> values = fieldsOf(text.substr(valuesAt, text.find("\r\n", valuesAt) - valuesAt));
  ASSERT_GT(values.size(), 8u);
  EXPECT_NEAR(std::strtod(values[8].c_str(), nullptr), strategy->m_run.m_IdealPrice, 0.00005) << "the benchmark";
  // A row for every child, by its name, with the bid and ask it was sent
  // into.
  for (const SeenChild &seen : m_seen) {
    const size_t at = text.find("\n" + seen.child->GetName() + "\t");
    ASSERT_NE(at, std::string::npos) << seen.child->GetName();
    const std::vector<std::string> row = fieldsOf(text.substr(at + 1, text.find("\r\n", at) - at - 1));
    ASSERT_GE(row.size(), 6u) << seen.child->GetName();
    EXPECT_GT(std::strtod(row[4].c_str(), nullptr), 0) << seen.child->GetName() << " bid";
    EXPECT_GT(std::strtod(row[5].c_str(), nullptr), 0) << seen.child->GetName() << " ask";
  }
}

// The strategy's volume profile comes from the time-and-sales server's bars
// of the past days, asked for when the parent is bound: the build logs its
// days and an average daily volume.
TEST_F(VwapStrategyTest, VwapDayBuildsItsProfileFromThePastDaysBars) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  {
    std::ofstream history(m_station.Env().File("ibm-days.history"));
    for (const char *day : {"20251229", "20251230", "20251231"}) {
      history << "number IBM " << day << "\n";
      for (int minute = 570; minute < 960; ++minute)
        history << "interval IBM key=" << minute << " p1=19.9 p2=19.9 p3=19.95 p4=19.85 c1=2500 c2=10 extra=49750\n";
    }
  }
  ASSERT_EQ(Quotes().LoadHistoryFile(m_station.Env().File("ibm-days.history")), "");
  DayMarket market;
  for (int m = 0; m < 30; ++m)
    market.Minute(m, At(9, 30) + m * kMinuteMs);
  ASSERT_EQ(Quote(market.Minute(30, m_station.NowMs())), "");
  qel::StrategyTemplate &source =
      VwapTemplate("PROFILE", {{"OrderSize", "100"}, {"Price_Mkt_Based_or_Pegged", "1"}, {"Destination", "ARCA;"}});
  qel::MasterOrder *parent = PublishParent(955, 5000);
  ASSERT_NE(parent, nullptr);
  qel::Strategy_VWAP *strategy = Start(source, *parent);
  ASSERT_NE(strategy, nullptr);
  ASSERT_TRUE(m_station.RunUntil([&] { return strategy->m_market.m_HistoryBuilt; }, 60'000));
  EXPECT_GT(strategy->m_perMinute.m_HistoricalCumulativeVolumeByMinute[qel::kVwapLastMinuteIndex], 0);
  EXPECT_GT(strategy->m_perMinute.m_HistoricalAverageVolumeByMinute[100], 0) << "12:00 traded on the past days";

  // The build's line in the strategy log.
  ASSERT_NE(strategy->m_hLogFile, nullptr);
  std::fflush(strategy->m_hLogFile);
  std::string line;
  std::ifstream log(strategy->m_LogFileName);
  for (std::string text; std::getline(log, text);)
    if (text.find("BuildHistoricalVolumeArrays()") != std::string::npos &&
        text.find("history days") != std::string::npos)
      line = text;
  std::smatch found;
  ASSERT_TRUE(std::regex_search(line, found, std::regex("(\\d+) history days, average daily volume ([0-9,]+)")))
      << line;
  EXPECT_EQ(found[1], "3");
  EXPECT_NE(found[2], "0");
}

// Go-Along at 10 %: from 10:00 the strategy keeps its intraday quantity at
// its share of the market's volume since it started, within one order.
TEST_F(VwapStrategyTest, GoAlongFollowsItsShareOfTheMarketsVolume) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  DayMarket market;
  // The morning so far: the market traded before the strategy starts.
  for (int m = 0; m < 30; ++m)
    market.Minute(m, At(9, 30) + m * kMinuteMs);
  ASSERT_EQ(Quote(market.Minute(30, m_station.NowMs())), "");
  // The feed's day as the station holds it: the strategy reads it there.
  const qel::Security *ibm = m_station.Document()->Quotes().GetSecurities()->Find("IBM", qel::kKindStock);
  ASSERT_NE(ibm, nullptr);
  EXPECT_NEAR(ibm->GetVwap(), market.Vwap(), 0.00005);
  EXPECT_EQ(ibm->GetVwapVolumeLots(), market.volume / 100);
  qel::StrategyTemplate &source = VwapTemplate("ALONG10", {{"PercentGoAlong", "10"},
                                                           {"OrderSize", "100"},
                                                           {"Price_Mkt_Based_or_Pegged", "1"},
                                                           {"Price_BidAskLastMid", "0"},
                                                           {"Destination", "ARCA;"}});
  qel::MasterOrder *parent = PublishParent(952, 20000);
  ASSERT_NE(parent, nullptr);
  qel::Strategy_VWAP *strategy = Start(source, *parent);
  ASSERT_NE(strategy, nullptr);
  const int32_t startVolume = market.volume;
  const int64_t start = m_station.NowMs();

  for (int m = 31; m < 90; ++m) {
    const int64_t t = start + (m - 30) * kMinuteMs;
    Idle(t);
    ASSERT_EQ(Quote(market.Minute(m, t)), "") << "minute " << m;
    NoteChildren(*parent, t);
    for (SeenChild &seen : m_seen)
      if (const int32_t leaves = seen.child->GetLeavesQuantity(); leaves > 0)
        ASSERT_TRUE(Fill(*seen.child, leaves, market.last));
    if (m < 33)
      continue;
    // The share is taken of the volume the strategy saw up to its last
    // pass: at most one minute's volume behind the feed.
    const Intraday now = IntradayNow();
    const double share = 0.10 * (market.volume - startVolume);
    const double minuteShare = 0.10 * 2'500;
    const int32_t orderSize = std::max(strategy->m_run.m_MyOrderSize, strategy->m_firstSettings.m_InitialOrderSize);
    EXPECT_LE(now.sentLessCancels, share + orderSize + 100) << "minute " << m;
    EXPECT_GE(now.sentLessCancels, share - minuteShare - orderSize - 100) << "minute " << m;
  }
  EXPECT_EQ(strategy->GetState(), qel::Strategy::kRunning);
  EXPECT_FALSE(m_seen.empty());
}

// The station's own strategy records come back from the router when it
// starts again: a strategy that finished is restored Done, one that was
// running is restored Paused, each on its parent order; nothing is sent for
// either.
TEST_F(VwapStrategyTest, ReplayOfOwnRecordsAfterARestartRestoresPausedAndDone) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  DayMarket market;
  for (int m = 0; m < 30; ++m)
    market.Minute(m, At(9, 30) + m * kMinuteMs);
  ASSERT_EQ(Quote(market.Minute(30, m_station.NowMs())), "");
  qel::StrategyTemplate &source = VwapTemplate(
      "QUICK",
      {{"OrderSize", "100"}, {"DurationMinutes", "20"}, {"Price_Mkt_Based_or_Pegged", "1"}, {"Destination", "ARCA;"}});
  ASSERT_EQ(Templates()->SaveTemplate(source), 0);
  qel::MasterOrder *finished = PublishParent(953, 200);
  qel::MasterOrder *running = PublishParent(954, 5000);
  ASSERT_NE(finished, nullptr);
  ASSERT_NE(running, nullptr);
  const std::string finishedName = finished->GetName();
  const std::string runningName = running->GetName();
  qel::Strategy_VWAP *quick = Start(source, *finished);
  ASSERT_NE(quick, nullptr);
  ASSERT_NE(Start(source, *running), nullptr);

  // The small parent is filled as its children come: its strategy is Done;
  // the other keeps running.
  std::set<const qel::SlaveOrder *> filled;
  ASSERT_TRUE(m_station.Loop().RunUntil(
      [&] {
        for (const std::unique_ptr<qel::SlaveOrder> &child : finished->GetSlaves())
          if (child->GetOrder() != nullptr && child->GetLeavesQuantity() > 0 && filled.insert(child.get()).second)
            Fill(*child, child->GetLeavesQuantity(), market.last);
        return quick->GetState() == qel::Strategy::kDoneState;
      },
      30 * kMinuteMs, 1000));
  m_station.AdvanceTo(m_station.NowMs() + kMinuteMs);

  // What the station said of its strategies goes back to it on the router's
  // day, as the router copies such records to the stations of the branch.
  std::vector<std::string> own;
  for (const qel::tools::StationMessage &record : Records())
    if (record.body.find("<NewState") != std::string::npos)
      own.push_back(record.body);
  ASSERT_FALSE(own.empty());
  m_strategy = nullptr;
  m_station.EndStation();
  for (const std::string &record : own)
    m_station.Publish('X', record);
  m_station.Ports().frame.steps.clear();
  ASSERT_EQ(m_station.StartStation(), "");

  qel::MasterOrder *finishedAgain = nullptr;
  qel::MasterOrder *runningAgain = nullptr;
  ASSERT_TRUE(m_station.RunUntil(
      [&] {
        qel::DotOrder *a = ParentOrder(953);
        qel::DotOrder *b = ParentOrder(954);
        finishedAgain = a ? a->GetMasterOrder() : nullptr;
        runningAgain = b ? b->GetMasterOrder() : nullptr;
        return finishedAgain && runningAgain && finishedAgain->zget_pStrategy() && runningAgain->zget_pStrategy();
      },
      60'000));
  EXPECT_EQ(finishedAgain->GetName(), finishedName);
  EXPECT_EQ(runningAgain->GetName(), runningName);
  auto *done = dynamic_cast<qel::Strategy_VWAP *>(finishedAgain->zget_pStrategy());
  auto *paused = dynamic_cast<qel::Strategy_VWAP *>(runningAgain->zget_pStrategy());
  ASSERT_NE(done, nullptr);
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(done->GetState(), qel::Strategy::kDoneState);
  EXPECT_EQ(paused->GetState(), qel::Strategy::kPausedState);
  EXPECT_EQ(runningAgain->GetStrategyHost(), "") << "its own, not another station's";

  // Restored strategies wait for the trader: no child goes out.
  const size_t childrenBefore = runningAgain->GetSlaves().size();
  m_station.AdvanceTo(m_station.NowMs() + 2 * kMinuteMs);
  EXPECT_EQ(runningAgain->GetSlaves().size(), childrenBefore);
}

} // namespace
