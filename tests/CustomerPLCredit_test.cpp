// The customer P/L window's credit-limit server panels fed by the local
// credit server: the processor's worker applies the server's account
// updates while the test thread, standing in for the user-interface thread,
// rebuilds the window's panels from the same record. Each figure is read
// under its own lock, so the panels may mix two updates; the run under
// ThreadSanitizer shows that nothing else is shared without a lock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/testing/FakeCreditLinkClient.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/credit/testing/FakeCreditServices.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/CreditServerEvents.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/credit/CreditServer.h"

namespace {

using qel::CCustomerPL2;
using testkit::WaitFor;

// Both ends get these values: the fixture hands them to the credit server's options and to the
// fake client that makeClient builds. They must match on the two sides, so change them here and
// nowhere else.
const dov::CreditLogonConstants kCustomerPLCreditConstants{0x0BADF00Du, 0x5EED5EEDu, 0x0DDBA11u};
// Taken once for the whole run, so client and server hold the same word even if the date turns
// between their creation.
const uint32_t kCustomerPLCreditKeyWord = dov::MakeDateKeyWordNow();

// The figures the panel checks are worked from: 102 is the amount the test later moves, and the
// 1000 of 130 is part of the three totals 101,000, 81,000 and 51,000.
const char kCustomerPLCreditAccounts[] = "clock 0.05\n"
                                         "account ACC1 integer 106 100000\n"
                                         "account ACC1 integer 108 80000\n"
                                         "account ACC1 integer 130 1000\n"
                                         "account ACC1 number 102 25250\n"
                                         "account ACC1 number 103 20000\n"
                                         "account ACC1 integer 120 50000\n"
                                         "account ACC1 number 123 10000\n"
                                         "account ACC1 text 128 x|AAA[10]|BBB[5]\n";

// The station as the window sees it: one account of the trader's, whose
// server figures come from the processor's record.
class CustomerPLCreditStation : public qel::CustomerPLStation, public qel::CustomerPLCreditView {
public:
  qel::CustomerPositionCollection *PLPositions() override { return positions; }
  qel::Securities *PLSecurities() override { return nullptr; }
  bool IsMyCustomer(const std::string &account) override { return account == "ACC1"; }
  bool IsMyAllocationAccount(const std::string &) override { return false; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return "USD"; }
  double CurrencyRate(const std::string &, const std::string &) override { return 1; }
  std::string FormatRate(const std::string &, const std::string &) override { return "1"; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "BR1"; }
  bool CanTradeAnyAccount() override { return true; }

  // Without a processor, as before Connect, the credit server counts as not in use; the same holds
  // while the processor is not connected.
  bool IsCreditServerInUse() override { return processor && processor->IsConnected(); }
  // Looks the record up afresh on each call and returns the figures by value, so the caller keeps
  // no pointer into the record the worker writes. No processor or no record for the account gives
  // nullopt.
  std::optional<qel::CustomerPLServerFigures> ServerFigures(const std::string &account) override {
    const dov::CTarv6Account *record = processor ? processor->FindAccount(account) : nullptr;
    if (!record)
      return std::nullopt;
    return qel::CustomerPLServerFiguresOf(*record);
  }
  bool IsKnownAccount(const std::string &account) override { return account == "ACC1"; }
  std::string DeliveryInstruction(const std::string &) override { return "I"; }
  bool IsPMAEnabled() override { return true; }

  // Neither pointer is owned: the fixture's constructor sets positions, and Connect sets processor
  // as its last step.
  qel::CustomerPositionCollection *positions = nullptr;
  qel::CCreditLimitProcessor *processor = nullptr;
};

class CustomerPLCredit : public ::testing::Test, protected qel::PositionsFixture {
protected:
  CustomerPLCredit() {
    const std::string users = m_env.File("users.txt");
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // file is loaded. The name is Connect's traderId and branch joined by an underscore, T1 and
    // BR1, and the password must equal the one Connect supplies.
    std::ofstream(users) << "T1_BR1 pw-1\n";
    chmod(users.c_str(), 0600);
    std::string error;
    EXPECT_EQ(1, m_server.LoadUsersFile(users, error)) << error;
    qel::tools::CreditServerData data;
    EXPECT_TRUE(qel::tools::ReadCreditServerData(kCustomerPLCreditAccounts, data, error)) << error;
    m_server.SetData(std::move(data));
    // Port 0 lets the system pick a free port, which Connect then asks of the server.
    EXPECT_EQ(0, m_server.Start(0));
    m_fakes.services.SetLoop(&m_loop);
    m_station.positions = &positions;
    StartPosition("ACC1", "IBM", 100, -1000);
  }
  // The order matters: the windows read the station, which points at the processor, so they close
  // first. The processor goes next, while the server its client talks to is still running.
  ~CustomerPLCredit() override {
    m_open.CloseAll();
    m_processor.reset();
    m_server.Stop();
  }

  void Connect() {
    // The port goes into the settings before the processor is created and connected, and is known
    // only once the server has started.
    dov::WriteIniInt(qel::kCreditPortSection, qel::kCreditPortKey, m_server.GetPort());
    qel::CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = "T1";
    setup.branch = "BR1";
    setup.password = [] { return std::string("pw-1"); };
    setup.makeClient = [this](dov::CCreditLimitCheck &engine) -> std::unique_ptr<dov::CreditQuoteClient> {
      auto client = std::make_unique<qel::testing::FakeCreditLinkClient>(engine, kCustomerPLCreditConstants,
                                                                         kCustomerPLCreditKeyWord);
      // The processor takes ownership of the client; the fixture keeps a plain pointer so that
      // Tick can watch its counter. The store is atomic because the test thread polls for it.
      m_client.store(client.get());
      return client;
    };
    setup.optimiser = &m_optimiser;
    setup.selectTimeoutMs = 20;
    m_processor = std::make_unique<qel::CCreditLimitProcessor>(std::move(setup));
    m_processor->ConnectToQuoteServer();
    m_station.processor = m_processor.get();
  }
  bool Tick() {
    qel::testing::FakeCreditLinkClient *client = m_client.load();
    if (!client)
      return false;
    // The counter is read before the clock moves. Read afterwards, it might already include the
    // tick this step causes, and the wait would then look for one that never comes.
    const auto before = client->Ticks();
    m_env.clock.AdvanceMs(1000);
    return WaitFor([&] { return client->Ticks() > before; });
  }
  // Each round moves the manual clock by one second, so 200 rounds give the connection up to 200
  // simulated seconds. Tick's result is ignored because IsConnected decides the outcome; a client
  // that never appears ends the attempt early.
  bool TickUntilLive() {
    for (int i = 0; i < 200 && !m_processor->IsConnected(); ++i) {
      if (!WaitFor([&] { return m_client.load() != nullptr; }))
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      Tick();
    }
    return m_processor->IsConnected();
  }
  CCustomerPL2 *Open() {
    qel::WindowContext context(m_fakes.services);
    // One station object is offered under both interfaces, so the window's positions and its
    // server figures come from the same place.
    context.Offer<qel::CustomerPLStation>(&m_station)
        .Offer<qel::CCustomerPL2Vector>(&m_open)
        .Offer<qel::CustomerPLCreditView>(&m_station);
    CCustomerPL2 *window = CCustomerPL2::Open(
        context,
        {.accounts = "ACC1", .placement = {}, .applyValues = true, .displayType = 3, .breakdown = 0, .view = 0});
    m_surface = m_fakes.dialogs.OpenSurface(CCustomerPL2::kIdd);
    return window;
  }

  // Members are built in this order and destroyed in reverse: the loop needs the environment's
  // clock, and the processor comes after the optimiser and server it works with.
  testkit::StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  plat::FakeWindowServices m_fakes;
  dov::testing::FakeMarginOptimiser m_optimiser;
  qel::tools::CreditServer m_server{
      qel::tools::CreditServerOptions{kCustomerPLCreditConstants, kCustomerPLCreditKeyWord}};
  std::atomic<qel::testing::FakeCreditLinkClient *> m_client{nullptr};
  std::unique_ptr<qel::CCreditLimitProcessor> m_processor;
  CustomerPLCreditStation m_station;
  qel::CCustomerPL2Vector m_open;
  plat::FakeSurface *m_surface = nullptr;
};

TEST_F(CustomerPLCredit, TheServerFeedsThePanelsWhileItsWorkerUpdatesTheRecord) {
  Connect();
  ASSERT_TRUE(TickUntilLive());
  // This pointer is used to the end of the test, while the worker goes on updating the record
  // behind it.
  dov::CTarv6Account *record = m_processor->FindAccount("ACC1");
  ASSERT_NE(record, nullptr);
  // Being connected does not yet mean that the account's figures have arrived, so the window opens
  // after the used amount is seen.
  ASSERT_TRUE(WaitFor([&] { return dov::tarv6read::GetMarginRequirementInclOpen(*record) == 25250; }));

  CCustomerPL2 *window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(m_surface, nullptr);
  // 100000 of field 106 plus 1000 of field 130.
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kDayBPIncl), "101,000");
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kBPUsedIncl), "25,250");
  // What is left is the total less the used amount: 101,000 - 25,250 = 75,750.
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kBPRemainingIncl), "75,750");
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kDayBPExcl), "81,000");
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kStressEquityValue), "51,000 ");
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kConcentrationValue), "10,000");
  // From the text "x|AAA[10]|BBB[5]" the panel drops the leading part and the bracketed numbers,
  // and joins the symbols with a semicolon.
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kConcentrationSymbols), "AAA;BBB");
  // The server's check is in use: the station's own credit panel steps aside.
  EXPECT_FALSE(m_surface->IsVisible(CCustomerPL2::kQelCreditBox));

  // The server moves the used amount while the window keeps rebuilding.
  std::atomic<bool> done{false};
  // Publishes 25251 to 25300. A failed publish ends the loop but still sets done, so the test
  // thread cannot spin forever; the wait for 25300 then fails the test.
  std::thread publisher([&] {
    std::string error;
    for (int i = 1; i <= 50; ++i)
      if (!m_server.PublishAccount("ACC1", {"number 102 " + std::to_string(25250 + i)}, error))
        break;
    done.store(true);
  });
  // Nothing is checked in here, since a rebuild may meet any of the intermediate amounts.
  while (!done.load()) {
    window->RebuildPositions(false);
    window->RebuildCreditServerPanel();
  }
  // Joined before the next ASSERT, which returns from the test on failure: destroying a thread
  // that is still joinable would terminate the program.
  publisher.join();
  // done says the server has published, not that the worker has applied the last update, hence
  // this wait.
  ASSERT_TRUE(WaitFor([&] { return dov::tarv6read::GetMarginRequirementInclOpen(*record) == 25300; }));
  // The loop's last rebuild may have come before the final update, so the panel is built once more
  // from the settled record.
  window->RebuildCreditServerPanel();
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kBPUsedIncl), "25,300");
  EXPECT_EQ(m_surface->GetText(CCustomerPL2::kBPRemainingIncl), "75,700");
}

} // namespace
