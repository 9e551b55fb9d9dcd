/*
 * Drives the processor through its public calls with a fake host, a real securities collection and
 * a virtual clock. Session states are played in by fake sessions handed to OnSessionStateChange,
 * and topic data by payloads applied to the processor's own records, so no quote server has to
 * answer. The tests cover the walk over the machines and its 30-second waits, the pausing of
 * pairs, the path of an update to the securities, the fund and root lists, and the normalising of
 * symbols.
 */
#include "app/marketdata/feeds/OptionQuoteProcessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/securities/testing/Tarv4Payload.h"
#include "libdov/pubsub/common/testing/FakeServingSession.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

using FakeOptionSession = dov::testing::FakeServingSession<dov::ps4Session>;

class OptionQuoteProcessorTest : public ::testing::Test {
protected:
  OptionQuoteProcessorTest() {
    // Installed before the processor is made, so that its sessions and waits run on the virtual
    // clock.
    plat::SetLoop(&m_loop);
    // Test name and process id keep tests that run side by side from sharing one lookup file.
    m_folder = std::filesystem::temp_directory_path() /
               ("optquote-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
    std::filesystem::create_directories(m_folder);
    m_processor = std::make_unique<COptionFutureQuoteProcessor>(m_host, m_folder.string());
    m_entitlements.Set(QuoteService::Options);
    m_entitlements.Set(QuoteService::Currencies);
    m_entitlements.Set(QuoteService::StockLevel1);
    m_securities.SetEntitlements(&m_entitlements);
    InstallOptionFeedKinds(m_securities);
  }
  ~OptionQuoteProcessorTest() override {
    // The processor goes first, so the folder is removed only when nothing works with the lookup
    // file in it any more.
    m_processor.reset();
    std::filesystem::remove_all(m_folder);
  }

  void Attach() { m_processor->SetSecuritiesSink(&m_securities); }
  // Applies a payload to the topic's record as the topic does, then tells
  // the processor.
  CTarv4Option &Update(const std::string &topic, const Tarv4Payload &payload) {
    // GetTopicData makes the record when the topic is new, so a test may update a topic it did not
    // subscribe.
    auto *record = static_cast<CTarv4Option *>(m_processor->GetTopicData(topic));
    EXPECT_TRUE(payload.ApplyTo(*record, dov::NextTarv4UpdateNumber()));
    m_processor->OnTopicUpdate(record);
    return *record;
  }
  // Arms before each connect, because the connect before it used the arming up. The result is the
  // machine last opened, which stays the old one when nothing could be opened.
  std::string NextMachine() {
    m_processor->CloseSessions();
    m_processor->Arm();
    m_processor->ConnectToPriceServer();
    return m_processor->GetQuoteMachine();
  }
  std::string ReadLookupFile() const {
    // Binary, so that the "\r\n" line ends are compared as they were written.
    std::ifstream in(m_folder / CUnderlyingSymbolLookup::kFileName, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  plat::ManualLoop m_loop;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  std::filesystem::path m_folder;
  FakeOptionQuoteHost m_host;
  FakeQuoteEntitlements m_entitlements;
  Securities m_securities;
  std::unique_ptr<COptionFutureQuoteProcessor> m_processor;
};

TEST_F(OptionQuoteProcessorTest, OneRecordPerTopicFromConstruction) {
  dov::CTarv4Data *ibm = m_processor->GetTopicData("IBM");
  ASSERT_NE(nullptr, ibm);
  EXPECT_EQ(ibm, m_processor->GetTopicData("IBM"));
  EXPECT_EQ("IBM", ibm->GetName());
  // An empty name gives null and adds nothing, so after two requests for "IBM" the count is still
  // 1.
  EXPECT_EQ(nullptr, m_processor->GetTopicData(""));
  EXPECT_EQ(1u, m_processor->Quotes().Count());
  ASSERT_NE(nullptr, m_processor->Manager().GetTopic("MSFT")) << "the processor is the manager's master at once";
  EXPECT_NE(nullptr, m_processor->Quotes().Find("MSFT"));
}

TEST_F(OptionQuoteProcessorTest, ConnectsGoRoundTheListAndUseUpTheArming) {
  Attach();
  EXPECT_EQ("127.0.0.1", NextMachine());
  EXPECT_EQ(1, m_host.windowRefreshes);
  m_processor->ConnectToPriceServer();
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine()) << "not armed";
  m_host.port = 0;
  EXPECT_EQ("127.0.0.1", NextMachine()) << "a port of 0 opens nothing";
  EXPECT_FALSE(m_processor->IsArmed());
  m_host.port = 1;
  EXPECT_EQ("127.0.0.3", NextMachine()) << "the skipped machine still moved the index";
  EXPECT_EQ("127.0.0.1", NextMachine());
  // With an empty list there is nothing to connect to, and the arming is used up all the same.
  m_host.machines.clear();
  NextMachine();
  EXPECT_FALSE(m_processor->IsArmed());
}

TEST_F(OptionQuoteProcessorTest, ConnectedEnsuresTheFundTopicAndTheCurrencies) {
  FakePriceFeed stockFeed;
  m_securities.SetStockFeed(&stockFeed);
  Attach();
  EXPECT_EQ(static_cast<IPriceFeed *>(m_processor.get()), m_securities.GetOptionFeed());
  // Only the state text matters for this report; the name just has to be non-empty.
  FakeOptionSession connected("127.0.0.1:1", "Connected");
  m_processor->OnSessionStateChange(&connected);
  ASSERT_NE(nullptr, m_securities.FindPNC("ETFSYMBOLS", kKindOption));
  for (const char *currency : {"AUD CURRENCY", "EUR CURRENCY", "GBP CURRENCY", "ZAR CURRENCY"}) {
    Security *security = m_securities.Find(currency, kKindCurrency);
    ASSERT_NE(nullptr, security) << currency;
    EXPECT_TRUE(security->subscribed) << currency;
    EXPECT_NE(nullptr, m_processor->Manager().FindTopic(currency)) << currency;
  }
  // The fifteen currencies. The fund topic was added as a point-and-click security and does not
  // count in this list.
  const size_t filed = m_securities.MainList().size();
  EXPECT_EQ(15u, filed);
  m_processor->OnSessionStateChange(&connected);
  EXPECT_EQ(filed, m_securities.MainList().size()) << "a second report finds them";
}

TEST_F(OptionQuoteProcessorTest, ARetryWaitOverThirtySecondsClosesOnlyThatSessionAndPausesPairsOnce) {
  m_host.activePairs = 2;
  // Opened outside the walk, so it takes index 0 and leaves the arming for the walk's own session,
  // which becomes index 1.
  m_processor->Connect("127.0.0.9", 1, "u", "p", "b", "t"); // another upstream session
  m_processor->ConnectToPriceServer();
  const int sessions = m_processor->Manager().ReapSessions();
  ASSERT_EQ(2, sessions);
  const std::string reporting = m_processor->Manager().GetSession(1)->GetName();
  // Carries the real session's name, so that the failover closes that session and not just the
  // fake.
  FakeOptionSession waiting(reporting, "Connect Retry Wait");
  m_processor->OnSessionStateChange(&waiting);
  m_loop.VirtualClock().AdvanceMs(10'000);
  m_processor->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
  // Two reports, one pause and one box: the second report finds the pairs already marked as
  // paused.
  EXPECT_EQ(1, m_host.pauses);
  ASSERT_EQ(1u, m_prompts.shown().size());
  EXPECT_EQ("Option/FX Quote connection lost - Pausing active arbs.  Please re-activate arbs when quote "
            "connection is re-established.",
            m_prompts.shown()[0].text);

  // 10 and 21 seconds make 31 since the connect, past the limit of 30.
  m_loop.VirtualClock().AdvanceMs(21'000);
  m_processor->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.2", m_processor->GetQuoteMachine());
  ASSERT_NE(nullptr, m_processor->Manager().FindSession(reporting));
  // Matches any state that starts with "Clos", as the session given up may still be on its way
  // out.
  auto closing = [](const std::string &state) { return state.rfind("Clos", 0) == 0; };
  EXPECT_TRUE(closing(m_processor->Manager().FindSession(reporting)->GetStateText()));
  EXPECT_FALSE(closing(m_processor->Manager().GetSession(0)->GetStateText())) << "the other upstream session stays";
  EXPECT_EQ(1, m_host.pauses);

  // A connection under any name clears the mark, so the next retry wait pauses again. No
  // collection is attached here, which skips the adding of currencies.
  FakeOptionSession connected("x", "Connected");
  m_processor->OnSessionStateChange(&connected);
  m_processor->OnSessionStateChange(&waiting);
  EXPECT_EQ(2, m_host.pauses) << "a new loss pauses again";
}

// Connect at 0 s, reports at 20 s and 31 s: the second passes 30 s although the first report is
// only 11 s old. The backup's wait then starts at 31 s, so a report at 60 s (29 s) stays and one
// at 62 s (31 s) moves on to the third machine.
TEST_F(OptionQuoteProcessorTest, TheWaitCountsFromTheConnectAndRestartsForTheNextMachine) {
  // Finds the session by the start of its name, which begins with the host; an empty string means
  // there is none. The list is reaped again at each step, so the index is checked against the
  // current count.
  const auto sessionOf = [&](const std::string &host) {
    for (int i = 0; i < m_processor->Manager().ReapSessions(); ++i)
      if (m_processor->Manager().GetSession(i)->GetName().rfind(host, 0) == 0)
        return m_processor->Manager().GetSession(i)->GetName();
    return std::string();
  };
  m_processor->ConnectToPriceServer();
  // The first report comes late; the 30 seconds ran from the attempt.
  m_loop.VirtualClock().AdvanceMs(20'000);
  FakeOptionSession first(sessionOf("127.0.0.1"), "Connect Retry Wait");
  m_processor->OnSessionStateChange(&first);
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
  m_loop.VirtualClock().AdvanceMs(11'000);
  m_processor->OnSessionStateChange(&first);
  ASSERT_EQ("127.0.0.2", m_processor->GetQuoteMachine());

  // Made only after the switch, since the backup's session does not exist before it.
  FakeOptionSession second(sessionOf("127.0.0.2"), "Connect Retry Wait");
  ASSERT_NE("", second.GetName());
  m_processor->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.2", m_processor->GetQuoteMachine()) << "the backup gets its own wait";
  m_loop.VirtualClock().AdvanceMs(29'000);
  m_processor->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.2", m_processor->GetQuoteMachine());
  m_loop.VirtualClock().AdvanceMs(2'000);
  m_processor->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.3", m_processor->GetQuoteMachine());
}

// No machine answers: the machines are tried in list order, each with its
// own wait and its session's own retry, never faster than one per retry
// delay of the sessions.
TEST_F(OptionQuoteProcessorTest, WhenNoMachineAnswersTheMachinesAreTriedAtThePaceOfTheirRetries) {
  constexpr int kRetryDelayMs = 5'000;
  const auto sessionOf = [&](const std::string &host) {
    for (int i = 0; i < m_processor->Manager().ReapSessions(); ++i)
      if (m_processor->Manager().GetSession(i)->GetName().rfind(host, 0) == 0)
        return m_processor->Manager().GetSession(i)->GetName();
    return std::string();
  };
  m_processor->ConnectToPriceServer();
  std::vector<std::string> tried{m_processor->GetQuoteMachine()};
  // Each round stands for one failed retry of the current session, 5 seconds apart, over two
  // minutes.
  for (int ms = 0; ms <= 120'000; ms += kRetryDelayMs) {
    FakeOptionSession refused(sessionOf(tried.back()), "Connect Retry Wait");
    m_processor->OnSessionStateChange(&refused);
    if (m_processor->GetQuoteMachine() != tried.back()) {
      tried.push_back(m_processor->GetQuoteMachine());
      // The new machine's first connect fails at once. That report must not move the walk, or the
      // whole list would be run through without any waiting.
      FakeOptionSession first(sessionOf(tried.back()), "Connect Retry Wait");
      m_processor->OnSessionStateChange(&first);
      EXPECT_EQ(m_processor->GetQuoteMachine(), tried.back()) << "at " << ms << " ms";
    }
    m_loop.VirtualClock().AdvanceMs(kRetryDelayMs);
  }
  EXPECT_GE(tried.size(), 3u);
  // One machine at the start and at most one per retry delay: 1 + 120'000 / 5'000 = 25.
  EXPECT_LE(tried.size(), 1u + 120'000 / kRetryDelayMs);
  // The order must be that of the list, wrapping after the third machine, so none is skipped or
  // tried twice in a row.
  for (size_t i = 0; i < tried.size(); ++i)
    EXPECT_EQ(tried[i], m_host.machines[i % 3]) << i;
}

// The same 31 seconds that lead to a failover elsewhere change nothing here, as the host reports
// no first router message: one session, same machine.
TEST_F(OptionQuoteProcessorTest, ARetryWaitBeforeTheFirstRouterMessageStays) {
  m_host.firstMessage = false;
  m_processor->ConnectToPriceServer();
  FakeOptionSession waiting(m_processor->Manager().GetSession(0)->GetName(), "Connect Retry Wait");
  m_processor->OnSessionStateChange(&waiting);
  m_loop.VirtualClock().AdvanceMs(31'000);
  m_processor->OnSessionStateChange(&waiting);
  EXPECT_EQ(1, m_processor->Manager().ReapSessions());
  EXPECT_EQ("127.0.0.1", m_processor->GetQuoteMachine());
}

TEST_F(OptionQuoteProcessorTest, TopicUpdatesReachOptionAndCurrencySecurities) {
  Attach();
  int notices = 0, pncNotices = 0;
  // Counts the two kinds of notice apart. Each comparison adds 1 or 0.
  plat::WindowId window = m_loop.CreateWindow([&](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) {
    notices += message == kMsgSecurityChanged;
    pncNotices += message == kMsgSecurityChangedPnc;
    return plat::LResult{0};
  });
  Security *call = m_securities.FindOrAdd("IBM_CALL_JAN18_150", nullptr, kKindOption, false);
  ASSERT_NE(nullptr, call);
  ASSERT_TRUE(call->subscribed);
  call->Advise(window, 1);
  Update("IBM_CALL_JAN18_150", Tarv4Payload().Num(106, 2.0).Num(104, 2.2));
  // The notices arrive as window messages, so they are counted only once the loop has run.
  m_loop.RunPending();
  // One update with two changed prices sends one notice.
  EXPECT_EQ(1, notices);
  EXPECT_EQ(2.0, call->GetBid());

  // The root: its point-and-click security and the roots it lists.
  Security *root = m_securities.FindOrAddPNC("IBM", kKindOption, nullptr);
  root->AdvisePNC(window, 2);
  // Name list 1 holds the roots that trade on IBM, which sends the update down the branch that
  // files them and saves the lookup.
  Update("IBM", Tarv4Payload().Series("IBM_CALL_JAN18_150", 2.0, 2.2).Names(1, {"IBM", "IBMX"}));
  m_loop.RunPending();
  EXPECT_EQ(1, pncNotices);
  EXPECT_EQ(2.2, root->GetAsk());
  // Asked in lower case: the lookup does not depend on the case of the root.
  EXPECT_EQ("IBM", m_processor->GetUnderlyingSymbol("ibmx"));
  EXPECT_EQ("IBM IBM\r\nIBMX IBM\r\n", ReadLookupFile());

  // The pound's topic also prices pence.
  Security *gbp = m_securities.FindOrAdd("GBP CURRENCY", nullptr, kKindCurrency, true);
  Security *gbx = m_securities.FindOrAdd("GBX CURRENCY", nullptr, kKindCurrency, true);
  // The pence security reads the same record but shows a hundredth of it: 1.25 becomes 0.0125.
  Update("GBP CURRENCY", Tarv4Payload().Num(106, 1.25).Num(104, 1.26));
  EXPECT_EQ(1.25, gbp->GetBid());
  EXPECT_EQ(0.0125, gbx->GetBid());
}

TEST_F(OptionQuoteProcessorTest, FundListKeepsTheFirstTextOfEachFund) {
  Attach();
  // "SPY_Y" comes second and is ignored, "QQQ" has no text and is left out, and "DIA_Z_W" keeps
  // only "Z".
  Update("ETFSYMBOLS", Tarv4Payload().Names(1, {"SPY_X", "SPY_Y", "QQQ", "DIA_Z_W"}));
  EXPECT_EQ((std::map<std::string, std::string>{{"SPY", "X"}, {"DIA", "Z"}}), m_processor->GetETFSymbols());
  EXPECT_TRUE(m_processor->IsETFSymbol("SPY"));
  EXPECT_FALSE(m_processor->IsETFSymbol("spy"));
  // A second list adds to the first rather than needing to repeat it.
  Update("ETFSYMBOLS", Tarv4Payload().Names(1, {"IWM_V"}));
  EXPECT_TRUE(m_processor->IsETFSymbol("IWM"));
  // Only the fund topic fills the list.
  Update("OTHER", Tarv4Payload().Names(1, {"EEM_A"}));
  EXPECT_FALSE(m_processor->IsETFSymbol("EEM"));
}

TEST_F(OptionQuoteProcessorTest, AnUnknownRootAsksForItsTopicAndLearnsItsUnderlying) {
  Attach();
  // The first question can only answer with an empty string, but it also asks for the topic, under
  // the upper-case name.
  EXPECT_EQ("", m_processor->GetUnderlyingSymbol("spxw"));
  ASSERT_NE(nullptr, m_processor->Manager().FindTopic("SPXW")) << "the root's topic is asked for";
  // Name list 0 must not be empty and list 1 must be, or the processor would not read the
  // underlying from text field 115.
  Update("SPXW", Tarv4Payload().Text(115, "SPX").Names(0, {"SPXW"}));
  EXPECT_EQ("SPX", m_processor->GetUnderlyingSymbol("SPXW"));

  // The lookup comes back with the next run.
  m_processor.reset();
  COptionFutureQuoteProcessor again(m_host, m_folder.string());
  EXPECT_EQ("SPX", again.GetUnderlyingSymbol("SPXW"));
}

TEST_F(OptionQuoteProcessorTest, SubscriptionsNormaliseTheSymbol) {
  Attach();
  EXPECT_EQ(0u, m_processor->Subscribe(nullptr, kKindOption, nullptr));
  EXPECT_EQ(0u, m_processor->SubscribeSecondFeed(nullptr, kKindOption, nullptr));
  EXPECT_EQ(0u, m_processor->Unsubscribe(nullptr, kKindOption, nullptr));
  EXPECT_EQ(0u, m_processor->Subscribe("   ", kKindOption, nullptr));
  Security *pair = m_securities.FindOrAdd("EUR/USD", nullptr, kKindCurrency, true);
  // The blanks and the lower case are gone before the name reaches the store or the manager, so
  // both know only "EUR/USD".
  EXPECT_EQ(1u, m_processor->Subscribe(" eur/usd ", kKindCurrency, nullptr));
  EXPECT_NE(nullptr, m_processor->Quotes().Find("EUR/USD"));
  EXPECT_EQ(nullptr, m_processor->Quotes().Find(" eur/usd "));
  ASSERT_NE(nullptr, m_processor->Manager().FindTopic("EUR/USD"));
  // Subscribing a second time is accepted as well and leads to the same record.
  EXPECT_EQ(1u, m_processor->Subscribe("EUR/USD", kKindCurrency, nullptr));
  // No update has arrived yet; the security already points at the still empty record.
  EXPECT_EQ(m_processor->Quotes().Find("EUR/USD"), static_cast<FXSecurity *>(pair)->GetRecord())
      << "the record is attached at once";
}

} // namespace
} // namespace qel
