// The risk-analysis windows: the station's own report in the whole program
// logged on to its peers, over the program's positions, priced through the
// program's own stock feed on the local quote server and refreshed by its
// timer; and, on a document logged on to the test router, the credit-server
// window fed by the test credit server, whose updates arrive on the credit
// worker and are taken up by the window's 100 ms timer.
#include "tests/testkit/program/ProgramOnRouterDay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/positions/windows/PMAReportTarv6Wnd.h"
#include "app/positions/windows/PMAReportWnd.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskAnalysisStation.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/testing/AreaWindowsOverPort.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/credit/CreditServer.h"

namespace qel {
namespace {

// ACC9 at the credit server: a P/L of -1,200; IBM 150 shares with steps
// -10, 0 and +10, and a call on IBM.
constexpr char kRiskAnalysisCreditData[] = "clock 0.05\n"
                                           "account ACC9 integer 106 1000000000\n"
                                           "account ACC9 integer 108 1000000000\n"
                                           "account ACC9 integer 120 250000\n"
                                           "account ACC9 number 104 -1200\n"
                                           "account ACC9 position IBM integer 2 100\n"
                                           "account ACC9 position IBM integer 3 50\n"
                                           "account ACC9 position IBM number 15 1\n"
                                           "account ACC9 position IBM number 17 50\n"
                                           "account ACC9 position IBM number 23 0.2\n"
                                           "account ACC9 position IBM number 10 -800\n"
                                           "account ACC9 position IBM scenario 24 -10 45 -1500 150\n"
                                           "account ACC9 position IBM scenario 24 0 50 -700 150\n"
                                           "account ACC9 position IBM scenario 24 10 55 1500 150\n"
                                           "account OTHER integer 106 1000000000\n";

class RiskAnalysisFixture : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    testkit::DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_fakes.services.SetLoop(&m_loop);
    m_frame = std::make_unique<RiskAnalysisStation>(
        *m_doc->Modules().Find<AccountChecks>(), m_windows,
        RiskAnalysisStation::Sources{.riskServices = m_doc->Modules().Find<PMAReportServices>(),
                                     .positions = m_doc->Modules().Find<CustomerPositionCollection>()});
    ASSERT_NE(m_frame->RiskServices(), nullptr);
    ASSERT_NE(m_frame->RiskPositions(), nullptr);
    m_context.Offer<RiskAnalysisView>(m_frame.get());
    RegisterRiskAnalysisWindows(m_kinds);
  }
  void TearDown() override {
    // The windows go before the document whose records they read.
    for (const int id : {CRiskReportDlg::kIdd})
      while (plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(id))
        surface->CloseBox();
    m_frame.reset();
    m_doc.reset();
  }
  plat::FakeSurface *Surface() const { return m_fakes.dialogs.OpenSurface(CRiskReportDlg::kIdd); }

  plat::ScopedCryptContainers m_containers;
  plat::FakeWindowServices m_fakes;
  WindowContext m_context{m_fakes.services};
  WindowKinds m_kinds;
  AreaWindowsOverPort m_windows{m_ports.windows};
  std::unique_ptr<RiskAnalysisStation> m_frame;
};

// ---- the station's report on the quote server's prices

// The program logged on to its peers: its own risk-analysis view over its
// positions, its own stock feed on the local quote server.
class RiskAnalysis : public ProgramWindowsOnPeersTest {
protected:
  // The report windows go before the program whose records they read.
  ~RiskAnalysis() override {
    while (plat::FakeSurface *surface = Surface())
      surface->CloseBox();
  }
  void SetUp() override {
    ASSERT_TRUE(StartOnPeers());
    m_frame = Offered<RiskAnalysisView>();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_NE(m_frame->RiskServices(), nullptr);
    ASSERT_NE(m_frame->RiskPositions(), nullptr);
  }
  CBarDoc &Doc() { return *app->Document(); }
  bool RunUntil(const std::function<bool()> &done, uint64_t ms = 5'000) { return loop.RunUntil(done, ms, 10); }
  plat::FakeSurface *Surface() const { return fakes.dialogs.OpenSurface(CRiskReportDlg::kIdd); }
  bool Subscribed(const std::string &symbol) {
    return RunUntil([&] { return peers.QuotesHold(symbol); });
  }

  RiskAnalysisView *m_frame = nullptr;
};

TEST_F(RiskAnalysis, TheReportWindowFollowsTheQuoteServersPricesOnItsTimer) {
  ASSERT_EQ("", dov::GetIniString("RiskAnalysis", "RefreshIntervalSeconds", ""));
  CustomerPositionCollection &positions = *m_frame->RiskPositions();
  positions.AddStartPosition("ACC1", "IBM", 100, -14000, "USD", -1);
  positions.AddStartPosition("ACC2", "IBM", -40, 5800, "USD", -1);

  const auto opened = windows->Open(kRiskAnalysisKind, std::string(" ACC1 ACC2 "));
  ASSERT_TRUE(opened.opened);
  CPMAReport *const *report = &opened.output;
  ASSERT_NE(*report, nullptr);
  EXPECT_EQ((std::vector<std::string>{"ACC1", "ACC2"}), (*report)->GetNames());
  plat::FakeSurface *surface = Surface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(0u, surface->GetTitle().find("QEL Risk Analysis - ACC1|ACC2 - as of ")) << surface->GetTitle();
  EXPECT_EQ("5", dov::GetIniString("RiskAnalysis", "RefreshIntervalSeconds", "")) << "the value read is written back";

  // The report asked for IBM's quotes; without a price IBM is marked.
  auto *window = dynamic_cast<CPMAReportWnd *>(surface->model());
  ASSERT_NE(window, nullptr);
  window->SelectTreeItem(window->Tree().Tree().GetRootItem());
  ASSERT_EQ(CRiskReportDlg::kViewSummary, window->ViewKind());
  ASSERT_EQ(1, window->MainList().GetItemCount());
  EXPECT_EQ("IBM", window->MainList().GetItemText(0, 0));
  EXPECT_TRUE((*report)->Results().errorSymbols.count("IBM"));
  EXPECT_EQ(kRiskYellow, window->MainList().CellLookOf(0, 0).back);
  ASSERT_TRUE(Subscribed("IBM")) << "IBM never subscribed";

  // The quote server's price reaches the report at its next refresh: 60
  // shares at 150 against 8,200 paid.
  ASSERT_TRUE(peers.Quotes().Publish("IBM={vBp=149.90|vAp=150.10|vLp=150.00|}"));
  ASSERT_TRUE(RunUntil([&] { return window->MainList().GetItemText(0, 23) == "800"; }, 10'000))
      << window->MainList().GetItemText(0, 23);
  EXPECT_EQ("60", window->MainList().GetItemText(0, 24));
  EXPECT_EQ("(1,350)", window->MainList().GetItemText(0, 14)) << "-15 % of 150 on 60 shares";
  EXPECT_EQ(kRiskRed, window->MainList().CellLookOf(0, 14).text);
  ASSERT_TRUE(peers.Quotes().Publish("IBM={vBp=159.90|vAp=160.10|vLp=160.00|}"));
  ASSERT_TRUE(RunUntil([&] { return window->MainList().GetItemText(0, 23) == "1,400"; }, 10'000))
      << window->MainList().GetItemText(0, 23);

  // The underlying's view and its copy.
  window->SelectTreeItem(window->FindTreeChild(window->Tree().Tree().GetRootItem(), "IBM"));
  ASSERT_EQ(CRiskReportDlg::kViewUnderlying, window->ViewKind());
  EXPECT_EQ("160.00", window->SummaryList().GetItemText(0, 8));
  fakes.keyboard.ctrl = true;
  surface->PressKey('C');
  std::string copied;
  ASSERT_TRUE(fakes.clipboard.GetText(copied));
  EXPECT_NE(std::string::npos, copied.find("\nUnderlying Price\t\t")) << copied;
  EXPECT_NE(std::string::npos, copied.find("\nIBM\t60\t")) << copied;
}

// The chooser's candidates: the trader's accounts, and the groups that hold
// one of them; nothing of a saved list stays.
TEST_F(RiskAnalysis, TheChooserOffersTheTradersAccountsAndTheirGroups) {
  Doc().Appliers().OnTraderCustomerListMessage("TRCUST BQZ TR1 ACC1");
  ASSERT_TRUE(Doc().IsMyCustomer("ACC1"));
  CustomerPositionCollection &positions = *m_frame->RiskPositions();
  positions.AddStartPosition("ACC1", "IBM", 100, -14000, "USD", -1);
  positions.AddStartPosition("THEIRS", "IBM", 5, -700, "USD", -1);
  positions.GetOrAddGroup("MINE")->AddMember("ACC1");
  positions.GetOrAddGroup("MINE")->AddMember("THEIRS");
  positions.GetOrAddGroup("OTHERS")->AddMember("THEIRS");
  dov::WriteIniString("RACustSelect", "CustomerList", "ACC1 ");
  ASSERT_FALSE(Doc().IsMyCustomer("THEIRS"));

  std::vector<std::string> accounts = m_frame->RiskCandidateAccounts();
  EXPECT_TRUE(std::find(accounts.begin(), accounts.end(), "ACC1") != accounts.end());
  EXPECT_TRUE(std::find(accounts.begin(), accounts.end(), "THEIRS") == accounts.end());
  EXPECT_EQ((std::vector<std::string>{"GROUP-MINE"}), m_frame->RiskCandidateGroups());
  m_frame->ForgetRiskCustomerList();
  EXPECT_EQ("", dov::GetIniString("RACustSelect", "CustomerList", ""));
}

// ---- the credit server's own figures of one account

class RiskAnalysisTarv6 : public RiskAnalysisFixture {
protected:
  void SetUp() override {
    RiskAnalysisFixture::SetUp();
    if (HasFatalFailure())
      return;
    const dov::CreditLogonConstants defaults;
    m_creditServer =
        std::make_unique<tools::CreditServer>(tools::CreditServerOptions{defaults, dov::MakeDateKeyWordNow()});
    tools::CreditServerData data;
    std::string error;
    ASSERT_TRUE(tools::ReadCreditServerData(kRiskAnalysisCreditData, data, error)) << error;
    m_creditServer->SetData(data);
    ASSERT_EQ(m_creditServer->Start(0), 0);
    m_creditServer->AddUser("TRADER1_ABC", "pw1");
    dov::WriteIniInt(kCreditPortSection, kCreditPortKey, m_creditServer->GetPort());
    char keyWord[16];
    std::snprintf(keyWord, sizeof keyWord, "0x%08X", defaults.key_word_a);
    dov::WriteIniString(dov::kSecuritySection, dov::kCreditLogonKeyWordAKey, keyWord);
    CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = "TRADER1";
    setup.branch = "ABC";
    setup.password = [] { return std::string("pw1"); };
    setup.makeClient = MakeStationCreditClient;
    auto processor = std::make_unique<CCreditLimitProcessor>(std::move(setup));
    m_session = processor.get();
    m_credit = nullptr;
    m_doc->Credit().AdoptSession(std::move(processor));
    m_session->ConnectToServer();
    ASSERT_TRUE(WaitReal([&] {
      std::string name;
      return m_session->IsServerConnected() && m_session->FindAccount("ACC9", name) &&
             m_frame->RiskServices()->FindCreditAccount(*m_session, "ACC9") != nullptr;
    })) << "the credit server's account never reached the session";
  }
  void TearDown() override {
    RiskAnalysisFixture::TearDown();
    if (m_creditServer)
      m_creditServer->Stop();
  }
  // The credit worker runs in real time: the loop's timers run along.
  bool WaitReal(const std::function<bool()> &done, int rounds = 2000) {
    for (int i = 0; i < rounds; ++i) {
      m_loop.AdvanceMs(100);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::unique_ptr<tools::CreditServer> m_creditServer;
  CCreditLimitProcessor *m_session = nullptr;
};

TEST_F(RiskAnalysisTarv6, TheWindowFollowsTheServersUpdatesOfItsAccountOnly) {
  ASSERT_TRUE(m_kinds.Open(kTarv6RiskAnalysisKind, m_context, std::string("ACC9")).opened);
  plat::FakeSurface *surface = Surface();
  ASSERT_NE(surface, nullptr);
  auto *window = dynamic_cast<CPMAReportTarv6Wnd *>(surface->model());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->Report().GetBoundAccount(), nullptr);
  ASSERT_TRUE(WaitReal([&] { return window->Report().Results().figures.count("IBM") == 1; }));
  EXPECT_NE(std::string::npos, surface->GetTitle().find("Tarv6 Risk Analysis - ACC9 - as of ")) << surface->GetTitle();
  window->SelectTreeItem(window->Tree().Tree().GetRootItem());
  ASSERT_EQ(CRiskReportDlg::kViewSummary, window->ViewKind());
  ASSERT_EQ(1, window->MainList().GetItemCount());
  EXPECT_EQ("(800)", window->MainList().GetItemText(0, 1));
  EXPECT_EQ("2,200", window->MainList().GetItemText(0, 21));
  EXPECT_EQ("(1,200)", window->SummaryList().GetItemText(1, 23));

  // Updates of another account make no refresh; the account's own make one
  // per tick however many came.
  int before = window->RefreshCount();
  std::string error;
  ASSERT_TRUE(m_creditServer->PublishAccount("OTHER", {"number 104 -5"}, error)) << error;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  m_loop.AdvanceMs(300);
  EXPECT_EQ(before, window->RefreshCount());
  for (int i = 1; i <= 5; ++i)
    ASSERT_TRUE(m_creditServer->PublishAccount("ACC9", {"number 104 " + std::to_string(-1200 - i)}, error)) << error;
  ASSERT_TRUE(WaitReal([&] { return window->SummaryList().GetItemText(1, 23) == "(1,205)"; }))
      << window->SummaryList().GetItemText(1, 23);
  EXPECT_LE(window->RefreshCount() - before, 5);
  EXPECT_GE(window->RefreshCount() - before, 1);

  // The server moves the stock's top step: the row is written in place.
  ASSERT_TRUE(m_creditServer->PublishAccount("ACC9", {"position IBM scenario 24 10 56 2500 150"}, error)) << error;
  ASSERT_TRUE(WaitReal([&] { return window->MainList().GetItemText(0, 21) == "3,200"; }))
      << window->MainList().GetItemText(0, 21);
  EXPECT_EQ(1, window->MainList().GetItemCount());

  // Closed, the window unsubscribed: the server's updates reach no window.
  surface->CloseBox();
  EXPECT_EQ(nullptr, Surface());
  ASSERT_TRUE(m_creditServer->PublishAccount("ACC9", {"number 104 -7"}, error)) << error;
  WaitReal([] { return false; }, 20);
}

} // namespace
} // namespace qel
