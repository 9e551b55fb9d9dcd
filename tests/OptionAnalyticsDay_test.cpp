// The option analytics of the trading day's station on its local peers, with
// time driven by the platform clock: the interest-rate curve, greeks and
// implied volatilities from the generation-3 and -4 quote servers, the
// historical volatility from the generation-5 one, the checkpoint files from
// one run of the station to the next, the credit server's risk analysis of
// an account, and the portfolio-margin requirement following the underlying.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/OptionAnalyticsCalculator.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/options/PMAReportTarv6.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/OleDate.h"
#include "tests/day/DayCredit.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayScript.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/credit/CreditServer.h"

namespace {

constexpr const char *kAnalyticsCall = "DEF_CALL_MAR26_100";
constexpr const char *kPut = "DEF_PUT_MAR26_100";

// The trading day's station (a Monday in winter) with the quote machines of
// the three generations, and the credit server when the test gives it data.
class OptionAnalyticsDay : public ::testing::Test {
protected:
  static constexpr const char *kDay = "20260105";

  void StartDay(const std::string &creditData = {}) {
    m_areas.push_back(std::make_unique<day::DayQuotes>());
    if (!creditData.empty()) {
      day::DayCreditOptions options;
      options.data += creditData;
      auto credit = std::make_unique<day::DayCredit>(options);
      m_credit = credit.get();
      m_station.SetCredit(m_credit);
      m_areas.push_back(std::move(credit));
    }
    m_station.SetAreas(&m_areas);
    ASSERT_TRUE(m_station.OpenTraderDay());
    // The day's quote grant and the index quotes (X) that the risk analysis
    // lays SPX out with.
    dov::WriteIniInt("Rir", "ShowSpxIndexQuotes", 1);
    m_station.Publish('X', "<QuoteAuth><User Br=\"" + m_station.Identity().branch + "\" Tr=\"" +
                               m_station.Identity().trader + "\" QF=\"0SOFX\"/></QuoteAuth>");
    ASSERT_NO_FATAL_FAILURE(StartStation());
  }
  // A start of the station after the first: the same folder and peers.
  void StartStation() {
    ASSERT_EQ(m_station.StartStation(), "");
    ASSERT_TRUE(m_station.RunUntil([&] { return !Doc().Router().IsStartupMode(); }, 60'000));
  }

  qel::CBarDoc &Doc() { return *m_station.Document(); }
  template <typename Interface> Interface &Module() {
    Interface *found = Doc().Modules().Find<Interface>();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  qel::COptionPositions &Store() { return Module<qel::COptionPositions>(); }
  qel::COptionAnalyticsCalculator &Calculator() { return *Module<qel::SharedOptionCalculator>().Get(); }
  qel::Security *Find(const std::string &symbol) { return Doc().Quotes().GetSecurities()->Find(symbol.c_str(), 0); }

  // One quote event of the day now ("stock DEF bid=... ask=... last=...",
  // "option ...", "expect subscriptions ..."); empty when done.
  std::string Quote(const std::string &event) {
    day::DayScript script;
    std::string error;
    if (!day::ParseDayScript(day::DayTimeText(m_station.NowMs()) + " quote " + event + "\n", script, error))
      return error;
    if (script.events.size() != 1)
      return "one quote event expected";
    return m_areas.at(0)->Run(script.events[0], m_station);
  }
  day::DayQuotes &Quotes() { return static_cast<day::DayQuotes &>(*m_areas.at(0)); }
  // Lets virtual time pass.
  void Pass(uint64_t ms) {
    m_station.RunUntil([] { return false; }, ms);
  }

  std::vector<std::unique_ptr<day::DayArea>> m_areas;
  day::DayStation m_station{kDay};
  day::DayCredit *m_credit = nullptr;
};

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// --- rates, greeks and volatilities from the quote machines

class OptionAnalyticsFeed : public OptionAnalyticsDay {};

TEST_F(OptionAnalyticsFeed, RatesArePolledUntilAllNineArePricedAndGreeksAndImpliedVolatilitiesFollowTheQuotes) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  qel::COptionPositions &store = Store();
  ASSERT_TRUE(store.IsPollingRates());

  // The shared calculator, made by its first user, asks for the nine rate
  // quotes itself.
  qel::COptionAnalyticsCalculator &calculator = Calculator();
  std::string rateSymbols;
  for (const qel::InterestRateSymbol &rate : qel::kInterestRateSymbols)
    rateSymbols += std::string(" ") + rate.symbol;
  std::string held;
  EXPECT_TRUE(m_station.RunUntil(
      [&] { return (held = Quote("expect subscriptions gen=3 machine=primary" + rateSymbols)).empty(); }, 30'000))
      << held;

  // Eight of the nine: the polling goes on and the calculator asks again.
  const double rates[9] = {4.1, 4.15, 4.2, 4.25, 4.3, 4.4, 4.5, 4.6, 4.7};
  for (int i = 0; i < 8; ++i) {
    const std::string r = std::to_string(rates[i]);
    ASSERT_EQ(
        Quote(std::string("stock ") + qel::kInterestRateSymbols[i].symbol + " bid=" + r + " ask=" + r + " last=" + r),
        "");
  }
  ASSERT_EQ(Quote("stock DEF bid=99.9 ask=100.1 last=100"), "");
  ASSERT_EQ(Quote(std::string("option ") + kAnalyticsCall + " bid=5.9 ask=6.1"), "");
  ASSERT_EQ(Quote(std::string("option ") + kPut + " bid=4.4 ask=4.6"), "");
  Pass(40'000);
  EXPECT_TRUE(store.IsPollingRates());
  EXPECT_EQ(store.InterestRateCurve().size(), 8u);
  qel::OptionGreeks call;
  ASSERT_EQ(calculator.CalculateGreeks(kAnalyticsCall, 100, call), 0);
  EXPECT_FALSE(calculator.AreRatesLoaded());

  const std::string last = std::to_string(rates[8]);
  ASSERT_EQ(Quote("stock INT5Y bid=" + last + " ask=" + last + " last=" + last), "");
  ASSERT_TRUE(m_station.RunUntil([&] { return !store.IsPollingRates(); }, 40'000));
  ASSERT_EQ(store.InterestRateCurve().size(), 9u);
  for (int i = 0; i < 9; ++i)
    EXPECT_DOUBLE_EQ(store.InterestRateCurve().at(qel::kInterestRateSymbols[i].days), rates[i]);

  // Greeks at the market's mid prices, now on the whole curve.
  qel::OptionGreeks put;
  ASSERT_EQ(calculator.CalculateGreeks(kAnalyticsCall, 100, call), 0);
  EXPECT_TRUE(calculator.AreRatesLoaded());
  ASSERT_EQ(calculator.CalculateGreeks(kPut, 100, put), 0);
  EXPECT_GT(call.impliedVolatility, 5);
  EXPECT_LT(call.impliedVolatility, 100);
  EXPECT_GT(call.delta, 0);
  EXPECT_LT(call.delta, 1);
  EXPECT_LT(put.delta, 0);
  EXPECT_GT(put.delta, -1);
  EXPECT_GT(call.gamma, 0);
  EXPECT_LT(call.theta, 0);
  // The model gives back the market's mid at the implied volatility.
  double value = 0;
  ASSERT_EQ(calculator.CalculatePrice(kAnalyticsCall, 100, call.impliedVolatility, value), 0);
  EXPECT_NEAR(value, 6.0, 0.05);
  ASSERT_EQ(calculator.CalculatePrice(kPut, 100, put.impliedVolatility, value), 0);
  EXPECT_NEAR(value, 4.5, 0.05);

  // The option securities fill their implied volatilities through the same
  // analytics.
  auto *security = dynamic_cast<qel::OptionSecurity *>(Find(kAnalyticsCall));
  ASSERT_NE(security, nullptr);
  EXPECT_NEAR(security->CalcImpliedVolatility(), call.impliedVolatility, 0.5);

  // Once all nine are taken, later rate quotes change neither the curve nor
  // the calculator's rates.
  // (The shortest term's rate is the stock's carry; the option's 75 days lie
  // between the 60- and 90-day points.)
  ASSERT_EQ(Quote("stock INT30D bid=9 ask=9 last=9"), "");
  ASSERT_EQ(Quote("stock INT90D bid=9 ask=9 last=9"), "");
  Pass(40'000);
  EXPECT_DOUBLE_EQ(store.InterestRateCurve().at(30), rates[0]);
  EXPECT_DOUBLE_EQ(store.InterestRateCurve().at(90), rates[2]);
  qel::OptionGreeks again;
  ASSERT_EQ(calculator.CalculateGreeks(kAnalyticsCall, 100, again), 0);
  EXPECT_NEAR(again.impliedVolatility, call.impliedVolatility, 0.1);
  // A calculator of its own made now (as the one-series ladder has) takes the
  // quotes as they stand.
  qel::COptionAnalyticsCalculator own(Module<qel::OptionAnalyticsHost>(), store);
  qel::OptionGreeks now;
  ASSERT_EQ(own.CalculateGreeks(kAnalyticsCall, 100, now), 0);
  EXPECT_GT(std::fabs(now.impliedVolatility - call.impliedVolatility), 0.5) << now.impliedVolatility;
}

TEST_F(OptionAnalyticsFeed, TheHistoricalVolatilityComesFromTheIntervalTrades) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  const double prices[] = {100, 101, 100.5, 102, 101, 103};
  std::string history;
  for (int i = 0; i < 6; ++i) {
    const std::string p = std::to_string(prices[i]);
    history += "interval DEF key=" + std::to_string(i + 1) + " p1=" + p + " p2=" + p + " p3=" + p + " p4=" + p +
               " c1=10 c2=1000\n";
  }
  const std::string path = m_station.Env().File("xyz-history.txt");
  std::ofstream(path) << history;
  ASSERT_EQ(Quotes().LoadHistoryFile(path), "");
  qel::CTimeAndSalesProcessor *timeAndSales = Doc().Quotes().TimeAndSales();
  ASSERT_NE(timeAndSales, nullptr);
  ASSERT_TRUE(m_station.RunUntil([&] { return timeAndSales->IsConnected(); }, 30'000));

  qel::COptionAnalyticsCalculator &calculator = Calculator();
  std::string id, second;
  ASSERT_EQ(calculator.RequestHistoricalVolatility(id, "DEF", 6, 0), 0);
  EXPECT_FALSE(id.empty());
  // A second ask while the first is pending sends nothing.
  ASSERT_EQ(calculator.RequestHistoricalVolatility(second, "DEF", 6, 0), 0);
  EXPECT_EQ(second, id);
  EXPECT_EQ(calculator.PendingRequests(), 1u);
  ASSERT_TRUE(m_station.RunUntil([&] { return calculator.PendingRequests() == 0; }, 30'000));

  std::vector<double> returns;
  for (int i = 1; i < 6; ++i)
    returns.push_back(std::log(prices[i] / prices[i - 1]));
  double mean = 0;
  for (double r : returns)
    mean += r / returns.size();
  double squares = 0;
  for (double r : returns)
    squares += (r - mean) * (r - mean) / (returns.size() - 1);
  const qel::C_Dividends *record = Store().FindStockDividends("DEF");
  ASSERT_NE(record, nullptr);
  EXPECT_NEAR(record->m_defaultVolatility, std::sqrt(252.0) * std::sqrt(squares) * 100, 1e-9);

  // A query still pending when the station closes is dropped with it.
  ASSERT_EQ(calculator.RequestHistoricalVolatility(id, "GHI", 6, 0), 0);
  EXPECT_EQ(calculator.PendingRequests(), 1u);
  m_station.EndStation();
  Pass(5'000);
}

TEST_F(OptionAnalyticsFeed, CheckpointsWrittenAtTheCloseAreReadByTheNextRunAndLeftAloneByARunThatNeverUsedThem) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  // First use: nothing to read yet.
  qel::COptionPositions *store = &Store();
  store->EnsureLoaded();
  store->SetInterestRatePoint(30, 4.25);
  store->SetInterestRatePoint(365, 4.75);
  double paid = 0;
  ASSERT_TRUE(dov::OleDateFromCalendar(2026, 2, 13, paid));
  store->Get_StockDividends("DEF")->SetDividend(0, paid, 0.24);
  qel::COptionPositionEntries *entries = store->CustOptionPositions("ACC1")->OptionPositionEntries("DEF");
  ASSERT_NE(entries, nullptr);
  entries->PositionEntry("DEF_MAR26_100")->SetOwnVolatility(31.5);
  ASSERT_NE(entries->PositionEntry("DEF_MAR26_110"), nullptr); // on the stock's volatility: not written

  m_station.EndStation();
  const std::string rates = m_station.Env().File(qel::COptionPositions::kRatesFile);
  const std::string volatilities = m_station.Env().File(qel::COptionPositions::kVolatilityFile);
  EXPECT_EQ(ReadFile(rates), "30 4.250000|365 4.750000|USE_DEFAULT_INTEREST_RATES\r\nDEF|2/13/2026 0.240000\r\n");
  EXPECT_EQ(ReadFile(volatilities), "ACC1|DEF|DEF_MAR26_100 31.500000\r\n");

  // The next run reads them at its first use.
  ASSERT_NO_FATAL_FAILURE(StartStation());
  store = &Store();
  EXPECT_FALSE(store->IsLoaded());
  store->GetInputsVersion("DEF");
  EXPECT_TRUE(store->IsLoaded());
  EXPECT_EQ(store->InterestRateCurve(), (std::map<uint32_t, double>{{30, 4.25}, {365, 4.75}}));
  EXPECT_TRUE(store->UsesDefaultInterestRates());
  const qel::C_Dividends *dividends = store->FindStockDividends("DEF");
  ASSERT_NE(dividends, nullptr);
  EXPECT_DOUBLE_EQ(dividends->m_slots[0].date, paid);
  EXPECT_DOUBLE_EQ(dividends->m_slots[0].amount, 0.24);
  const qel::CCustOptionPositions *customer = store->FindCustOptionPositions("ACC1");
  ASSERT_NE(customer, nullptr);
  const qel::COptionPositionEntries *read = customer->FindOptionPositionEntries("DEF");
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->m_rowsByKey.size(), 1u);
  const qel::CPositionEntry *row = read->m_rowsByKey.at("DEF_MAR26_100");
  EXPECT_DOUBLE_EQ(row->m_volatility, 31.5);
  EXPECT_FALSE(row->m_defaultVolatility);
  m_station.EndStation();
  EXPECT_EQ(ReadFile(volatilities), "ACC1|DEF|DEF_MAR26_100 31.500000\r\n");

  // A run that never uses the analytics writes neither file.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
  std::filesystem::last_write_time(rates, old);
  std::filesystem::last_write_time(volatilities, old);
  ASSERT_NO_FATAL_FAILURE(StartStation());
  Pass(5'000);
  m_station.EndStation();
  EXPECT_EQ(std::filesystem::last_write_time(rates), old);
  EXPECT_EQ(std::filesystem::last_write_time(volatilities), old);
}

// --- the credit server's risk analysis of one account

constexpr const char *kOption = "IBM CALL MAR26 50";

// ACC9: equity 250,000 and a P/L of -1,200; stopped (0x800) with its net
// market exposure check off (0x004); net exposure -30,000 / 10,000 / 40,000
// at steps -10, 0, +10. IBM: 100 shares at the start, 50 bought, at 50 with a
// step move of 0.2. The call: 10 contracts on IBM at 50, step move 0.25.
const char *const kRiskAccount = "account ACC9 integer 106 1000000000\n"
                                 "account ACC9 integer 108 1000000000\n"
                                 "account ACC9 integer 120 250000\n"
                                 "account ACC9 number 104 -1200\n"
                                 "account ACC9 number 123 5000\n"
                                 "account ACC9 number 126 -9000\n"
                                 "account ACC9 number 127 8000\n"
                                 "account ACC9 word 119 2052\n"
                                 "account ACC9 scenario 124 -10 -30000\n"
                                 "account ACC9 scenario 124 0 10000\n"
                                 "account ACC9 scenario 124 10 40000\n"
                                 "account ACC9 position IBM integer 2 100\n"
                                 "account ACC9 position IBM integer 3 50\n"
                                 "account ACC9 position IBM number 15 1\n"
                                 "account ACC9 position IBM number 17 50\n"
                                 "account ACC9 position IBM number 23 0.2\n"
                                 "account ACC9 position IBM number 10 -800\n"
                                 "account ACC9 position IBM number 22 -4000\n"
                                 "account ACC9 position IBM scenario 24 -10 45 -1500 150\n"
                                 "account ACC9 position IBM scenario 24 0 50 -700 150\n"
                                 "account ACC9 position IBM scenario 24 10 55 1500 150\n"
                                 "account ACC9 position \"IBM CALL MAR26 50\" integer 2 10\n"
                                 "account ACC9 position \"IBM CALL MAR26 50\" number 15 100\n"
                                 "account ACC9 position \"IBM CALL MAR26 50\" number 18 50\n"
                                 "account ACC9 position \"IBM CALL MAR26 50\" number 23 0.25\n"
                                 "account ACC9 position \"IBM CALL MAR26 50\" number 10 -400\n"
                                 "account ACC9 position \"IBM CALL MAR26 50\" scenario 24 0 3 -400 10\n"
                                 "account ACC9 position \"IBM CALL MAR26 50\" scenario 24 10 5 1600 10\n";

class RiskAnalysisCredit : public OptionAnalyticsDay {
protected:
  qel::CCreditLimitProcessor *Processor() {
    return dynamic_cast<qel::CCreditLimitProcessor *>(Doc().Credit().Session());
  }
  // Works the report whenever the account changed, until done.
  bool CalcUntil(qel::CPMAReportTarv6 &report, const std::function<bool()> &done) {
    return m_station.RunUntil(
        [&] {
          if (report.TakeUpdatePending())
            report.DoCalc();
          return done();
        },
        30'000);
  }
};

TEST_F(RiskAnalysisCredit, TheServersAccountFeedsTheReportAndALaterChangeIsWorkedFromTheChangedSet) {
  ASSERT_NO_FATAL_FAILURE(StartDay(kRiskAccount));
  ASSERT_TRUE(m_station.RunUntil([&] { return Processor() && Processor()->IsConnected(); }, 60'000));
  ASSERT_EQ(Quote("stock IBM bid=49.9 ask=50.1 last=50"), "");
  ASSERT_EQ(Quote("option SPX bid=4990 ask=5010 last=5000"), "");
  Store().Get_StockDividends("SPX")->m_defaultVolatility = 18;

  // The report as the risk window makes it, over the services the option
  // positions module offers: its shared calculator and the document's
  // credit-limit processor.
  qel::PMAReportServices &services = Module<qel::PMAReportServices>();
  ASSERT_EQ(services.GetCreditLimitProcessor(), Processor());
  qel::CPMAReportTarv6 report(services);
  report.SetAccount("ACC9");
  ASSERT_NE(report.GetBoundAccount(), nullptr);
  const qel::Tarv6RiskResults &results = report.Results();
  ASSERT_TRUE(CalcUntil(report, [&] { return results.figures.size() == 2 && results.profitLoss == -1200; }))
      << results.figures.size();
  EXPECT_NE(report.GetTitle().find("Tarv6 Risk Analysis - ACC9 - as of "), std::string::npos) << report.GetTitle();
  EXPECT_NE(report.GetTitle().find(" Equity $248,800 - Attributes -> Account Stopped; Net Mkt Exp Chk Disabled"),
            std::string::npos)
      << report.GetTitle();
  EXPECT_DOUBLE_EQ(results.netExposureChanges.at(0), -40000);
  EXPECT_DOUBLE_EQ(results.netExposureChanges.at(10), 0);
  EXPECT_DOUBLE_EQ(results.netExposureChanges.at(20), 30000);
  EXPECT_DOUBLE_EQ(results.premiumPotential, 11200);

  // The stock is its own underlying; the option finds its underlying
  // through the securities.
  const qel::Tarv6PositionFigures &ibm = results.figures.at("IBM");
  EXPECT_DOUBLE_EQ(ibm.currentPosition, 150);
  EXPECT_DOUBLE_EQ(ibm.worstLossChange, -4000 + 700);
  EXPECT_DOUBLE_EQ(ibm.premiumPotential, 100);
  EXPECT_DOUBLE_EQ(results.stepChanges.at("IBM").at(0), -800);
  EXPECT_DOUBLE_EQ(results.stepChanges.at("IBM").at(20), 2200);
  EXPECT_EQ(results.underlyingRows, (std::set<std::string>{"IBM"}));
  EXPECT_EQ(results.underlyingOf.at(kOption), "IBM");
  EXPECT_EQ(results.symbolsOf.at("IBM"), (std::set<std::string>{"IBM", kOption}));
  EXPECT_DOUBLE_EQ(results.deliverableMultiplier.at("IBM"), 1.0);
  EXPECT_DOUBLE_EQ(results.stepChanges.at(kOption).at(20), 2000);
  // The volatility of an underlying is that of its last position processed:
  // the option's, which came after the stock.
  EXPECT_NEAR(results.volatility.at("IBM"), 0.25 / 50 * 1587.4507 / 0.3, 1e-9);
  // SPX at its price, in steps of 0.3 of a day's move at the kept volatility.
  const double spx = results.spxLevels.at(10);
  EXPECT_GT(spx, 4989);
  EXPECT_LT(spx, 5011);
  EXPECT_NEAR(results.spxLevels.at(20) - spx, 10 * 18 * spx / (std::sqrt(252.0) * 100) * 0.3, 1e-6);
  EXPECT_TRUE(results.errorSymbols.empty()) << *results.errorSymbols.begin();

  // The server moves the stock's top step and the account's P/L: the next
  // computation takes them from the positions the server marked.
  std::string error;
  ASSERT_TRUE(
      m_credit->Server()->PublishAccount("ACC9", {"position IBM scenario 24 10 56 2500 150", "number 104 -900"}, error))
      << error;
  ASSERT_TRUE(CalcUntil(report, [&] { return results.stepChanges.at("IBM").at(20) == 3200; }));
  EXPECT_DOUBLE_EQ(results.profitLoss, -900);
  EXPECT_NE(report.GetTitle().find(" Equity $249,100 - "), std::string::npos) << report.GetTitle();
  EXPECT_DOUBLE_EQ(results.stepChanges.at(kOption).at(20), 2000);
  // Only the stock was worked again: its volatility is the underlying's now.
  EXPECT_NEAR(results.volatility.at("IBM"), 0.2 / 50 * 1587.4507 / 0.3, 1e-9);
  EXPECT_FALSE(report.HasChangedPositionsWaiting());

  // The document drops its credit-limit processor with its router link: the
  // report lets go of the account rather than read a record that went with
  // the processor.
  m_station.KillRouter(false);
  ASSERT_TRUE(m_station.RunUntil([&] { return Processor() == nullptr; }, 30'000));
  report.DoCalc();
  EXPECT_EQ(report.GetBoundAccount(), nullptr);
  EXPECT_FALSE(report.IsSubscribed());
  EXPECT_DOUBLE_EQ(results.profitLoss, -900) << "the last figures stay";
}

// --- the portfolio-margin requirement following the underlying

class PmaCache : public OptionAnalyticsDay {
protected:
  void SetUp() override {
    // Short periods for the queues' idle ticks, so that a position added
    // after the schedule started is taken within the second.
    dov::WriteIniInt("PMA", "PrepMaxTime", 1000);
    dov::WriteIniInt("PMA", "UpdateMaxTime", 1000);
  }
};

TEST_F(PmaCache, TheRequirementFollowsTheUnderlyingUpAndDown) {
  ASSERT_NO_FATAL_FAILURE(StartDay());
  ASSERT_EQ(Quote("stock DEF bid=99.9 ask=100.1 last=100"), "");
  ASSERT_EQ(Quote(std::string("option ") + kPut + " bid=4.4 ask=4.6"), "");
  // The rate curve the option is priced on.
  for (const qel::InterestRateSymbol &rate : qel::kInterestRateSymbols)
    ASSERT_EQ(Quote(std::string("stock ") + rate.symbol + " bid=4 ask=4 last=4"), "");
  // The option root lists its series.
  ASSERT_EQ(Quotes().PublishLine(4, "DEF", std::string("DEF|series=") + kPut + ";3=4.6;4=4.4"), "");
  // The stock's volatility, as the dividends dialog keeps it.
  Store().Get_StockDividends("DEF")->m_defaultVolatility = 30;
  // Two accounts, which take part in portfolio margin as every account does
  // (their items join the cache as they are made): ACC1 holds 100 shares
  // that cost 100 each; ACC2 the same shares and a put bought at 4.50.
  qel::CustomerPosition *position = Doc().Positions().AddStartPosition("ACC1", "DEF", 100, -10000, "USD", -1);
  ASSERT_NE(position, nullptr);
  ASSERT_NE(Doc().Positions().AddStartPosition("ACC2", "DEF", 100, -10000, "USD", -1), nullptr);
  qel::CustomerPosition *hedged = Doc().Positions().AddStartPosition("ACC2", kPut, 1, -450, "USD", -1);
  ASSERT_NE(hedged, nullptr);
  const qel::PMACache &cache = position->GetPMACache();
  const qel::PMACacheTables &tables = Module<qel::PMACacheTables>();
  // The put's theoretical prices are those of the eleven points around the
  // cached price, and the put leaves ACC2 a smaller loss than ACC1's.
  const auto hedgedFollows = [&](double price) {
    const auto points = tables.TheoreticalPrices().find(kPut);
    return points != tables.TheoreticalPrices().end() && points->second.size() == 11 &&
           std::fabs(points->second.front().first - 0.85 * price) < 1e-9 &&
           hedged->GetPMACache().UnderlyingCurves().count("DEF") &&
           hedged->GetPMACache().UnderlyingCurves().at("DEF").size() == 11 &&
           hedged->GetPMACache().GetRequirement() < 0 &&
           hedged->GetPMACache().GetRequirement() > cache.GetRequirement();
  };
  // The worst point is 15 % down.
  ASSERT_TRUE(m_station.RunUntil([&] { return cache.GetRequirement() == -1500; }, 30'000)) << cache.GetRequirement();
  EXPECT_EQ(cache.GetWorstPoint("DEF"), (qel::PMAWorstPoint{85, -1500}));
  EXPECT_TRUE(m_station.RunUntil([&] { return hedgedFollows(100); }, 30'000)) << hedged->GetPMACache().GetRequirement();

  // Up 10 %: the loss 15 % down from 110.
  ASSERT_EQ(Quote("stock DEF bid=109.9 ask=110.1 last=110"), "");
  ASSERT_TRUE(m_station.RunUntil([&] { return std::fabs(cache.GetRequirement() + 650) < 1e-6; }, 30'000))
      << cache.GetRequirement();
  EXPECT_NEAR(cache.GetWorstPoint("DEF").price, 93.5, 1e-9);
  EXPECT_EQ(cache.UnderlyingCurves().at("DEF").size(), 11u);
  EXPECT_TRUE(m_station.RunUntil([&] { return hedgedFollows(110); }, 30'000)) << hedged->GetPMACache().GetRequirement();

  // Down to 90: 15 % down from there.
  ASSERT_EQ(Quote("stock DEF bid=89.9 ask=90.1 last=90"), "");
  ASSERT_TRUE(m_station.RunUntil([&] { return std::fabs(cache.GetRequirement() + 2350) < 1e-6; }, 30'000))
      << cache.GetRequirement();
  EXPECT_NEAR(cache.GetWorstPoint("DEF").price, 76.5, 1e-9);
  EXPECT_NEAR(position->ComputePMARequirement(nullptr), -2350, 1e-6);
  EXPECT_TRUE(m_station.RunUntil([&] { return hedgedFollows(90); }, 30'000)) << hedged->GetPMACache().GetRequirement();

  // A move of 1 % or less leaves the cached price.
  ASSERT_EQ(Quote("stock DEF bid=90.4 ask=90.6 last=90.5"), "");
  Pass(5'000);
  EXPECT_NEAR(cache.GetRequirement(), -2350, 1e-6);
  EXPECT_DOUBLE_EQ(tables.LastPrices().at("DEF"), 90);

  // The stock's volatility rises from 30 to 40: the put is worth more at
  // every point and ACC2's loss shrinks; ACC1's shares are as they were.
  const double putAtTheMoney = tables.TheoreticalPrices().at(kPut).at(5).second;
  const double hedgedBefore = hedged->GetPMACache().GetRequirement();
  Store().Get_StockDividends("DEF")->m_defaultVolatility = 40;
  ASSERT_TRUE(m_station.RunUntil([&] { return tables.Volatilities().at("DEF") == 40 && hedgedFollows(90); }, 30'000));
  EXPECT_GT(tables.TheoreticalPrices().at(kPut).at(5).second, putAtTheMoney + 1);
  EXPECT_GT(hedged->GetPMACache().GetRequirement(), hedgedBefore);
  EXPECT_NEAR(cache.GetRequirement(), -2350, 1e-6);
}

} // namespace
