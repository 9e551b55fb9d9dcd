// A document connected to every peer it has — its own order-router client
// logged on to the test router, the stock quote processor logged on to the
// local quote server, the credit-limit worker logged on to the local credit
// server — is destroyed. Each peer must see its session end, the worker
// thread must be gone, and nothing may be left for the loop or the leak
// check (the suite runs under AddressSanitizer).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CreditSessionModule.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/CreditServerEvents.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tools/peers/credit/CreditServer.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr char kTrader[] = "TRADER7";
constexpr char kBranch[] = "BR7";
constexpr char kPassword[] = "pw-7";

class DocumentTeardownTest : public testkit::DocumentFixture {
protected:
  ~DocumentTeardownTest() override {
    m_doc.reset();
    m_credit.Stop();
    m_quotes.reset();
    m_router.reset();
    m_loop.RunPending();
  }

  void SetUp() override {
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    m_router = std::make_unique<qel::tools::TestRouter>();
    ASSERT_EQ(m_router->Start(0), 0);

    m_quotes = std::make_unique<qel::tools::QuoteServer>(qel::tools::QuoteServerOptions{});
    std::string error;
    // The station's application logon, as the quote machines know it.
    ASSERT_EQ(1, m_quotes->LoadUsersFile(UsersFile("quote-users.txt", "LSR7639 HB8TN4KM"), error)) << error;
    ASSERT_EQ(0, m_quotes->Start(0));

    ASSERT_EQ(1, m_credit.LoadUsersFile(
                     UsersFile("credit-users.txt", std::string(kTrader) + "_" + kBranch + " " + kPassword), error))
        << error;
    qel::tools::CreditServerData data;
    ASSERT_TRUE(qel::tools::ReadCreditServerData("clock 0.05\naccount ACC1 integer 106 1000\n", data, error)) << error;
    m_credit.SetData(std::move(data));
    ASSERT_EQ(0, m_credit.Start(0));

    dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "OrderRtrPortNumber", m_router->GetPort());
    dov::WriteIniString("Router", "QUOTE_MACHINE", "127.0.0.1");
    dov::WriteIniInt("Router", "StockQuotePortNumber", m_quotes->GetPort());
    dov::WriteIniInt(qel::kCreditPortSection, qel::kCreditPortKey, m_credit.GetPort());
    dov::WriteIniInt("Rir", "ShowQuotes", 1);
    dov::WriteIniString("Rir", "Branch", kBranch);
    dov::WriteIniString("Rir", "QueToView", "QUE1");
  }

  std::string UsersFile(const std::string &name, const std::string &line) {
    const std::string path = m_env.File(name);
    std::ofstream(path) << line << "\n";
    chmod(path.c_str(), 0600);
    return path;
  }

  // The document as the program builds it, logged on to every peer.
  void ConnectDocument() {
    m_doc = std::make_unique<qel::CBarDoc>();
    m_doc->Side().SetPorts(m_ports.Ports());
    m_doc->Session().SetTraderName(kTrader);
    m_doc->Router().SetPassword(kPassword);
    m_doc->Side().UseCreditLimitProcessor();
    ASSERT_TRUE(m_doc->Init()) << (m_ports.notifier.questions.empty() ? "" : m_ports.notifier.questions[0].second);
    m_doc->Router().StartTimers();
    ASSERT_TRUE(RunUntil([&] { return m_doc->Router().FromServer() && m_doc->Router().FromServer()->IsConnected(); }));
    ASSERT_TRUE(RunUntil([&] { return m_router->SessionCount() == 1; }));
    m_doc->EndStartupMode();
    m_doc->ConnectQuoteServers();
    ASSERT_TRUE(RunUntil([&] { return m_doc->Quotes().Stock()->IsConnected(); }));
    ASSERT_NE(m_quotes->Manager().GetSession(1), nullptr);
    ASSERT_EQ(m_quotes->Manager().GetSession(1)->GetStateText(), "Connected");
    auto *processor = dynamic_cast<qel::CCreditLimitProcessor *>(m_doc->Credit().Session());
    ASSERT_NE(processor, nullptr);
    ASSERT_TRUE(testkit::WaitFor([&] { return m_credit.LoggedOnCount() == 1; }));
    ASSERT_TRUE(processor->IsWorkerRunning());
  }

  bool RunUntil(const std::function<bool()> &done, uint64_t virtualMs = 60'000) {
    return m_loop.RunUntil(done, virtualMs, 10);
  }

  plat::ScopedCryptContainers m_containers;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  std::unique_ptr<qel::tools::TestRouter> m_router;
  std::unique_ptr<qel::tools::QuoteServer> m_quotes;
  qel::tools::CreditServer m_credit;
};

TEST_F(DocumentTeardownTest, AFullyConnectedDocumentLeavesNothingBehind) {
  ConnectDocument();
  if (HasFatalFailure())
    return;
  m_doc.reset();
  // Each peer sees its session end.
  EXPECT_TRUE(RunUntil([&] { return m_router->SessionCount() == 0; }));
  // Session 0 is the quote server's listener; the station's session ends.
  EXPECT_TRUE(RunUntil([&] {
    const dov::ps3Session *session = m_quotes->Manager().GetSession(1);
    return session == nullptr || session->GetStateText() != "Connected";
  })) << m_quotes->Manager().GetSession(1)->GetStateText();
  EXPECT_TRUE(testkit::WaitFor([&] { return m_credit.LoggedOnCount() == 0; }));
  // Nothing of the document is left to run on the loop.
  m_loop.RunPending();
  m_loop.AdvanceMs(60'000);
}

// The warning threshold is the trader's setting, not the engine's own 80:
// the document hands it to every engine its credit session makes.
TEST_F(DocumentTeardownTest, TheCreditWarningSettingReachesTheCreditEngine) {
  dov::WriteIniString("Input", "CreditLimitPercent", "95");
  ConnectDocument();
  if (HasFatalFailure())
    return;
  auto *processor = dynamic_cast<qel::CCreditLimitProcessor *>(m_doc->Credit().Session());
  ASSERT_NE(processor->GetEngine(), nullptr);
  EXPECT_EQ(processor->GetEngine()->GetWarningLimitPercentOverride(), 95);
}

} // namespace
