#include "app/marketdata/feeds/OptionQuoteProcessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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

using FakeSession = dov::testing::FakeServingSession<dov::ps4Session>;

class OptionQuoteProcessorTest : public ::testing::Test {
protected:
  OptionQuoteProcessorTest() {
    plat::SetLoop(&loop_);
    folder_ = std::filesystem::temp_directory_path() /
              ("optquote-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    processor_ = std::make_unique<COptionFutureQuoteProcessor>(host_, folder_.string());
    entitlements_.Set(QuoteService::Options);
    entitlements_.Set(QuoteService::Currencies);
    entitlements_.Set(QuoteService::StockLevel1);
    securities_.SetEntitlements(&entitlements_);
    InstallOptionFeedKinds(securities_);
  }
  ~OptionQuoteProcessorTest() override {
    processor_.reset();
    std::filesystem::remove_all(folder_);
  }

  void Attach() { processor_->SetSecuritiesSink(&securities_); }
  // Applies a payload to the topic's record as the topic does, then tells
  // the processor.
  CTarv4Option &Update(const std::string &topic, const Tarv4Payload &payload) {
    auto *record = static_cast<CTarv4Option *>(processor_->GetTopicData(topic));
    EXPECT_TRUE(payload.ApplyTo(*record, dov::NextTarv4UpdateNumber()));
    processor_->OnTopicUpdate(record);
    return *record;
  }
  std::string NextMachine() {
    processor_->CloseSessions();
    processor_->Arm();
    processor_->ConnectToPriceServer();
    return processor_->GetQuoteMachine();
  }
  std::string ReadLookupFile() const {
    std::ifstream in(folder_ / CUnderlyingSymbolLookup::kFileName, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  plat::ManualLoop loop_;
  plat::ScriptedPromptService prompts_;
  plat::ScopedPromptService scopedPrompts_{prompts_};
  std::filesystem::path folder_;
  FakeOptionQuoteHost host_;
  FakeQuoteEntitlements entitlements_;
  Securities securities_;
  std::unique_ptr<COptionFutureQuoteProcessor> processor_;
};

TEST_F(OptionQuoteProcessorTest, OneRecordPerTopicFromConstruction) {
  dov::CTarv4Data *ibm = processor_->GetTopicData("IBM");
  ASSERT_NE(nullptr, ibm);
  EXPECT_EQ(ibm, processor_->GetTopicData("IBM"));
  EXPECT_EQ("IBM", ibm->GetName());
  EXPECT_EQ(nullptr, processor_->GetTopicData(""));
  EXPECT_EQ(1u, processor_->Quotes().Count());
  ASSERT_NE(nullptr, processor_->Manager().GetTopic("MSFT")) << "the processor is the manager's master at once";
  EXPECT_NE(nullptr, processor_->Quotes().Find("MSFT"));
}

TEST_F(OptionQuoteProcessorTest, ConnectsGoRoundTheListAndUseUpTheArming) {
  Attach();
  EXPECT_EQ("127.0.0.1", NextMachine());
  EXPECT_EQ(1, host_.windowRefreshes);
  processor_->ConnectToPriceServer();
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine()) << "not armed";
  host_.port = 0;
  EXPECT_EQ("127.0.0.1", NextMachine()) << "a port of 0 opens nothing";
  EXPECT_FALSE(processor_->IsArmed());
  host_.port = 1;
  EXPECT_EQ("127.0.0.3", NextMachine()) << "the skipped machine still moved the index";
  EXPECT_EQ("127.0.0.1", NextMachine());
  host_.machines.clear();
  NextMachine();
  EXPECT_FALSE(processor_->IsArmed());
}

TEST_F(OptionQuoteProcessorTest, ConnectedEnsuresTheFundTopicAndTheCurrencies) {
  FakePriceFeed stockFeed;
  securities_.SetStockFeed(&stockFeed);
  Attach();
  EXPECT_EQ(static_cast<IPriceFeed *>(processor_.get()), securities_.GetOptionFeed());
  FakeSession connected("127.0.0.1:1", "Connected");
  processor_->OnSessionStateChange(&connected);
  ASSERT_NE(nullptr, securities_.FindPNC("ETFSYMBOLS", kKindOption));
  for (const char *currency : {"AUD CURRENCY", "EUR CURRENCY", "GBP CURRENCY", "ZAR CURRENCY"}) {
    Security *security = securities_.Find(currency, kKindCurrency);
    ASSERT_NE(nullptr, security) << currency;
    EXPECT_TRUE(security->subscribed) << currency;
    EXPECT_NE(nullptr, processor_->Manager().FindTopic(currency)) << currency;
  }
  const size_t filed = securities_.MainList().size();
  EXPECT_EQ(15u, filed);
  processor_->OnSessionStateChange(&connected);
  EXPECT_EQ(filed, securities_.MainList().size()) << "a second report finds them";
}

TEST_F(OptionQuoteProcessorTest, ARetryWaitOverThirtySecondsClosesOnlyThatSessionAndPausesPairsOnce) {
  host_.activePairs = 2;
  processor_->Connect("127.0.0.9", 1, "u", "p", "b", "t"); // another upstream session
  processor_->ConnectToPriceServer();
  const int sessions = processor_->Manager().ReapSessions();
  ASSERT_EQ(2, sessions);
  const std::string reporting = processor_->Manager().GetSession(1)->GetName();
  FakeSession waiting(reporting, "Connect Retry Wait");
  processor_->OnSessionStateChange(&waiting);
  loop_.VirtualClock().AdvanceMs(10'000);
  processor_->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine());
  EXPECT_EQ(1, host_.pauses);
  ASSERT_EQ(1u, prompts_.shown().size());
  EXPECT_EQ("Option/FX Quote connection lost - Pausing active arbs.  Please re-activate arbs when quote "
            "connection is re-established.",
            prompts_.shown()[0].text);

  loop_.VirtualClock().AdvanceMs(21'000);
  processor_->OnSessionStateChange(&waiting);
  EXPECT_EQ("127.0.0.2", processor_->GetQuoteMachine());
  ASSERT_NE(nullptr, processor_->Manager().FindSession(reporting));
  auto closing = [](const std::string &state) { return state.rfind("Clos", 0) == 0; };
  EXPECT_TRUE(closing(processor_->Manager().FindSession(reporting)->GetStateText()));
  EXPECT_FALSE(closing(processor_->Manager().GetSession(0)->GetStateText())) << "the other upstream session stays";
  EXPECT_EQ(1, host_.pauses);

  FakeSession connected("x", "Connected");
  processor_->OnSessionStateChange(&connected);
  processor_->OnSessionStateChange(&waiting);
  EXPECT_EQ(2, host_.pauses) << "a new loss pauses again";
}

TEST_F(OptionQuoteProcessorTest, TheWaitCountsFromTheConnectAndRestartsForTheNextMachine) {
  const auto sessionOf = [&](const std::string &host) {
    for (int i = 0; i < processor_->Manager().ReapSessions(); ++i)
      if (processor_->Manager().GetSession(i)->GetName().rfind(host, 0) == 0)
        return processor_->Manager().GetSession(i)->GetName();
    return std::string();
  };
  processor_->ConnectToPriceServer();
  // The first report comes late; the 30 seconds ran from the attempt.
  loop_.VirtualClock().AdvanceMs(20'000);
  FakeSession first(sessionOf("127.0.0.1"), "Connect Retry Wait");
  processor_->OnSessionStateChange(&first);
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine());
  loop_.VirtualClock().AdvanceMs(11'000);
  processor_->OnSessionStateChange(&first);
  ASSERT_EQ("127.0.0.2", processor_->GetQuoteMachine());

  FakeSession second(sessionOf("127.0.0.2"), "Connect Retry Wait");
  ASSERT_NE("", second.GetName());
  processor_->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.2", processor_->GetQuoteMachine()) << "the backup gets its own wait";
  loop_.VirtualClock().AdvanceMs(29'000);
  processor_->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.2", processor_->GetQuoteMachine());
  loop_.VirtualClock().AdvanceMs(2'000);
  processor_->OnSessionStateChange(&second);
  EXPECT_EQ("127.0.0.3", processor_->GetQuoteMachine());
}

TEST_F(OptionQuoteProcessorTest, ARetryWaitBeforeTheFirstRouterMessageStays) {
  host_.firstMessage = false;
  processor_->ConnectToPriceServer();
  FakeSession waiting(processor_->Manager().GetSession(0)->GetName(), "Connect Retry Wait");
  processor_->OnSessionStateChange(&waiting);
  loop_.VirtualClock().AdvanceMs(31'000);
  processor_->OnSessionStateChange(&waiting);
  EXPECT_EQ(1, processor_->Manager().ReapSessions());
  EXPECT_EQ("127.0.0.1", processor_->GetQuoteMachine());
}

TEST_F(OptionQuoteProcessorTest, TopicUpdatesReachOptionAndCurrencySecurities) {
  Attach();
  int notices = 0, pncNotices = 0;
  plat::WindowId window = loop_.CreateWindow([&](plat::WindowId, uint32_t message, plat::WParam, plat::LParam) {
    notices += message == kMsgSecurityChanged;
    pncNotices += message == kMsgSecurityChangedPnc;
    return plat::LResult{0};
  });
  Security *call = securities_.FindOrAdd("IBM_CALL_JAN18_150", nullptr, kKindOption, false);
  ASSERT_NE(nullptr, call);
  ASSERT_TRUE(call->subscribed);
  call->Advise(window, 1);
  Update("IBM_CALL_JAN18_150", Tarv4Payload().Num(106, 2.0).Num(104, 2.2));
  loop_.RunPending();
  EXPECT_EQ(1, notices);
  EXPECT_EQ(2.0, call->GetBid());

  // The root: its point-and-click security and the roots it lists.
  Security *root = securities_.FindOrAddPNC("IBM", kKindOption, nullptr);
  root->AdvisePNC(window, 2);
  Update("IBM", Tarv4Payload().Series("IBM_CALL_JAN18_150", 2.0, 2.2).Names(1, {"IBM", "IBMX"}));
  loop_.RunPending();
  EXPECT_EQ(1, pncNotices);
  EXPECT_EQ(2.2, root->GetAsk());
  EXPECT_EQ("IBM", processor_->GetUnderlyingSymbol("ibmx"));
  EXPECT_EQ("IBM IBM\r\nIBMX IBM\r\n", ReadLookupFile());

  // The pound's topic also prices pence.
  Security *gbp = securities_.FindOrAdd("GBP CURRENCY", nullptr, kKindCurrency, true);
  Security *gbx = securities_.FindOrAdd("GBX CURRENCY", nullptr, kKindCurrency, true);
  Update("GBP CURRENCY", Tarv4Payload().Num(106, 1.25).Num(104, 1.26));
  EXPECT_EQ(1.25, gbp->GetBid());
  EXPECT_EQ(0.0125, gbx->GetBid());
}

TEST_F(OptionQuoteProcessorTest, FundListKeepsTheFirstTextOfEachFund) {
  Attach();
  Update("ETFSYMBOLS", Tarv4Payload().Names(1, {"SPY_X", "SPY_Y", "QQQ", "DIA_Z_W"}));
  EXPECT_EQ((std::map<std::string, std::string>{{"SPY", "X"}, {"DIA", "Z"}}), processor_->GetETFSymbols());
  EXPECT_TRUE(processor_->IsETFSymbol("SPY"));
  EXPECT_FALSE(processor_->IsETFSymbol("spy"));
  Update("ETFSYMBOLS", Tarv4Payload().Names(1, {"IWM_V"}));
  EXPECT_TRUE(processor_->IsETFSymbol("IWM"));
  // Only the fund topic fills the list.
  Update("OTHER", Tarv4Payload().Names(1, {"EEM_A"}));
  EXPECT_FALSE(processor_->IsETFSymbol("EEM"));
}

TEST_F(OptionQuoteProcessorTest, AnUnknownRootAsksForItsTopicAndLearnsItsUnderlying) {
  Attach();
  EXPECT_EQ("", processor_->GetUnderlyingSymbol("spxw"));
  ASSERT_NE(nullptr, processor_->Manager().FindTopic("SPXW")) << "the root's topic is asked for";
  Update("SPXW", Tarv4Payload().Text(115, "SPX").Names(0, {"SPXW"}));
  EXPECT_EQ("SPX", processor_->GetUnderlyingSymbol("SPXW"));

  // The lookup comes back with the next run.
  processor_.reset();
  COptionFutureQuoteProcessor again(host_, folder_.string());
  EXPECT_EQ("SPX", again.GetUnderlyingSymbol("SPXW"));
}

TEST_F(OptionQuoteProcessorTest, SubscriptionsNormaliseTheSymbol) {
  Attach();
  EXPECT_EQ(0u, processor_->Subscribe(nullptr, kKindOption, nullptr));
  EXPECT_EQ(0u, processor_->SubscribeSecondFeed(nullptr, kKindOption, nullptr));
  EXPECT_EQ(0u, processor_->Unsubscribe(nullptr, kKindOption, nullptr));
  EXPECT_EQ(0u, processor_->Subscribe("   ", kKindOption, nullptr));
  Security *pair = securities_.FindOrAdd("EUR/USD", nullptr, kKindCurrency, true);
  EXPECT_EQ(1u, processor_->Subscribe(" eur/usd ", kKindCurrency, nullptr));
  EXPECT_NE(nullptr, processor_->Quotes().Find("EUR/USD"));
  EXPECT_EQ(nullptr, processor_->Quotes().Find(" eur/usd "));
  ASSERT_NE(nullptr, processor_->Manager().FindTopic("EUR/USD"));
  EXPECT_EQ(1u, processor_->Subscribe("EUR/USD", kKindCurrency, nullptr));
  EXPECT_EQ(processor_->Quotes().Find("EUR/USD"), static_cast<FXSecurity *>(pair)->GetRecord())
      << "the record is attached at once";
}

} // namespace
} // namespace qel
