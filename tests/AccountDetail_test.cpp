// The account detail window's server tab fed by the local credit server: the
// processor's worker applies the server's account updates, and the window's
// one-second timer, on the test thread standing in for the user-interface
// thread, rebuilds the rows from the same records (each figure read under
// its own lock) with the time of the latest update.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/positions/CreditLimitProcessor.h"
#include "app/positions/testing/FakeCreditLinkClient.h"
#include "app/positions/testing/PositionsFixture.h"
#include "app/positions/windows/AccountDetail.h"
#include "libdov/credit/testing/FakeCreditServices.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/CreditServerEvents.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/credit/CreditServer.h"

namespace {

using qel::CAccountDetail;
using testkit::WaitFor;

const dov::CreditLogonConstants kAccountDetailItConstants{0x0BADF00Du, 0x5EED5EEDu, 0x0DDBA11u};
// Computed once and given to both the server and the client, so the two ends hold the same value
// even if the date changes during the run.
const uint32_t kAccountDetailItKeyWord = dov::MakeDateKeyWordNow();

// Each line gives one field of ACC1 by number. The test relies on 102 being the gross money and
// 112 the loss limit, which it reads back through the processor's records.
const char kAccountDetailItAccounts[] = "clock 0.05\n"
                                        "account ACC1 number 102 30000\n"
                                        "account ACC1 number 103 20000\n"
                                        "account ACC1 number 104 -1234.5\n"
                                        "account ACC1 integer 106 100000\n"
                                        "account ACC1 integer 108 80000\n"
                                        "account ACC1 integer 112 5000\n"
                                        "account ACC1 integer 114 1500\n";

// The station as the window sees it: one account of the trader's, whose
// server figures come from the processor's records.
class AccountDetailItStation : public qel::AccountDetailView {
public:
  qel::CustomerPositionCollection *DetailPositions() override { return positions; }
  bool IsMyAccount(const std::string &name) override { return name == "ACC1"; }
  bool IsKnownAccount(const std::string &name) override { return name == "ACC1"; }
  std::string BaseCurrency() override { return "USD"; }
  double CurrencyRate(const std::string &, const std::string &) override { return 1; }
  bool IsPortfolioMarginAccount(const std::string &) override { return false; }
  // The processor is null until Connect() sets it; up to then the station reports no processor, no
  // account record and a time stamp of 0.
  bool HasCreditProcessor() override { return processor != nullptr; }
  dov::CTarv6Account *FindServerAccount(const std::string &name) override {
    return processor ? processor->FindAccount(name) : nullptr;
  }
  plat::FileTime ServerTimeStamp() override { return processor ? processor->GetServerTimeStamp() : 0; }

  // Both pointers are borrowed: the fixture owns the positions and the processor.
  qel::CustomerPositionCollection *positions = nullptr;
  qel::CCreditLimitProcessor *processor = nullptr;
};

class AccountDetail : public ::testing::Test, protected qel::PositionsFixture {
protected:
  AccountDetail() {
    const std::string users = m_env.File("users.txt");
    // The name is the trader and branch that Connect() sets, joined by an underscore, and the
    // password is the same there.
    std::ofstream(users) << "T1_BR1 pw-1\n";
    chmod(users.c_str(), 0600);
    std::string error;
    EXPECT_EQ(1, m_server.LoadUsersFile(users, error)) << error;
    qel::tools::CreditServerData data;
    EXPECT_TRUE(qel::tools::ReadCreditServerData(kAccountDetailItAccounts, data, error)) << error;
    m_server.SetData(std::move(data));
    EXPECT_EQ(0, m_server.Start(0));
    m_fakes.services.SetLoop(&m_loop);
    m_station.positions = &positions;
    StartPosition("ACC1", "IBM", 100, -1000);
  }
  // Takes down the readers before what they read: the window looks at the processor's records
  // through the station, and the processor is a client of the server.
  ~AccountDetail() override {
    m_window.reset();
    m_processor.reset();
    m_server.Stop();
  }

  void Connect() {
    // The setup carries a host but no port, so the port the server got from Start(0) goes into the
    // settings before the processor connects.
    dov::WriteIniInt(qel::kCreditPortSection, qel::kCreditPortKey, m_server.GetPort());
    qel::CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = "T1";
    setup.branch = "BR1";
    setup.password = [] { return std::string("pw-1"); };
    setup.makeClient = [this](dov::CCreditLimitCheck &engine) -> std::unique_ptr<dov::CreditQuoteClient> {
      auto client = std::make_unique<qel::testing::FakeCreditLinkClient>(engine, kAccountDetailItConstants,
                                                                         kAccountDetailItKeyWord);
      // The processor owns the client; the fixture keeps only a plain pointer, to count ticks. It
      // is atomic because the processor's worker may store it while the test thread polls.
      m_client.store(client.get());
      return client;
    };
    setup.optimiser = &m_optimiser;
    setup.selectTimeoutMs = 20;
    m_processor = std::make_unique<qel::CCreditLimitProcessor>(std::move(setup));
    m_processor->ConnectToQuoteServer();
    m_station.processor = m_processor.get();
  }
  // Moves the fake clock by one second and waits until the client has counted a tick. Returns
  // false when there is no client yet or the wait runs out.
  bool Tick() {
    qel::testing::FakeCreditLinkClient *client = m_client.load();
    if (!client)
      return false;
    // Read before the clock moves; otherwise a tick counted at once would be taken for an old one
    // and the wait would miss it.
    const auto before = client->Ticks();
    m_env.clock.AdvanceMs(1000);
    return WaitFor([&] { return client->Ticks() > before; });
  }
  // Makes up to 200 rounds, each a real pause for the socket traffic plus one second of fake time.
  // A failed Tick() only uses up a round, since the connection state alone decides the result.
  bool TickUntilLive() {
    for (int i = 0; i < 200 && !m_processor->IsConnected(); ++i) {
      if (!WaitFor([&] { return m_client.load() != nullptr; }))
        return false;
      // Spans three of the 20 ms select timeouts set in Connect().
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      Tick();
    }
    return m_processor->IsConnected();
  }
  // Joins the only row's cells with bars, so an empty cell shows as two bars together. With
  // another number of rows it returns the count, such as "<0 rows>", which a failed comparison
  // then prints.
  std::string ServerRow() {
    qel::CListCtrlEx &list = m_window->ServerList();
    if (list.GetItemCount() != 1)
      return "<" + std::to_string(list.GetItemCount()) + " rows>";
    std::string text;
    for (int column = 0; column < list.GetColumnCount(); ++column)
      text += (column ? "|" : "") + list.GetItemText(0, column);
    return text;
  }

  // Must stay ahead of m_loop, which is built from its clock: members are constructed in the order
  // they are declared.
  testkit::StationEnv m_env;
  plat::ManualLoop m_loop{m_env.clock};
  plat::FakeWindowServices m_fakes;
  dov::testing::FakeMarginOptimiser m_optimiser;
  qel::tools::CreditServer m_server{
      qel::tools::CreditServerOptions{kAccountDetailItConstants, kAccountDetailItKeyWord}};
  std::atomic<qel::testing::FakeCreditLinkClient *> m_client{nullptr};
  std::unique_ptr<qel::CCreditLimitProcessor> m_processor;
  AccountDetailItStation m_station;
  std::unique_ptr<CAccountDetail> m_window;
};

TEST_F(AccountDetail, TheServerTabShowsWhatTheCreditServerSends) {
  Connect();
  ASSERT_TRUE(TickUntilLive());
  // The first look registers the account with the server, which then sends
  // its figures.
  ASSERT_NE(m_processor->FindAccount("ACC1"), nullptr);
  // 5000 is field 112 of the account data.
  ASSERT_TRUE(WaitFor([&] { return m_processor->FindAccount("ACC1")->GetLossLimit() == 5000; }));
  // The server's time stamp comes in a record of its own, which may follow
  // the account's figures.
  EXPECT_TRUE(WaitFor([&] { return m_processor->GetServerTimeStamp() > 0; }));

  m_window = std::make_unique<CAccountDetail>(m_fakes.services, m_station);
  ASSERT_TRUE(m_window->Create(0));
  plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(CAccountDetail::kIdd);
  ASSERT_NE(surface, nullptr);
  // No timer has been advanced yet, so the row checked next comes from opening the window and
  // choosing the tab.
  surface->Choose(CAccountDetail::kTab, 1);
  // The percentages follow from the data: 30,000 of 100,000 is 30.00, 20,000 of 80,000 is 25.00,
  // and -1,234.50 of 5,000 is -24.69, with negatives shown in brackets.
  EXPECT_EQ(ServerRow(), "ACC1||30,000.00|100,000.00|30.00|20,000.00|80,000.00|25.00|(1,234.50)|5,000.00|(24.69)|_|"
                         "1500|N/A|N/A|N/A|N/A|N/A|N/A|N/A|N/A");
  // rfind from position 0 tests the start of the text only, which leaves the time after the date
  // open.
  EXPECT_EQ(surface->GetText(CAccountDetail::kAsOf).rfind("Tarv6 Positions as of : 20260105 ", 0), 0u)
      << surface->GetText(CAccountDetail::kAsOf);

  // The server moves the gross money while the window's timer keeps
  // rebuilding the tab.
  std::atomic<bool> done{false};
  // Publishes 30,100, 30,200 and so on up to 35,000. A failed publish ends the loop early but
  // still sets done, so the test thread cannot spin forever; the wait for 35,000 then fails.
  std::thread publisher([&] {
    std::string error;
    for (int i = 1; i <= 50; ++i)
      if (!m_server.PublishAccount("ACC1", {"number 102 " + std::to_string(30000 + 100 * i)}, error))
        break;
    done.store(true);
  });
  while (!done.load())
    m_loop.AdvanceMs(CAccountDetail::kRefreshMs);
  // Joined before the next ASSERT, which may return from the test: destroying a thread that is
  // still joinable ends the program.
  publisher.join();
  ASSERT_TRUE(WaitFor([&] { return m_processor->FindAccount("ACC1")->GetGrossInclOpen() == 35000; }));
  // The last refresh in the loop may have come before the final update was applied, so one more is
  // needed to show it.
  m_loop.AdvanceMs(CAccountDetail::kRefreshMs);
  // The 34 characters end at the first digit of the unchanged 20,000.00, and 35,000 of 100,000
  // gives the new 35.00.
  EXPECT_EQ(ServerRow().substr(0, 34), "ACC1||35,000.00|100,000.00|35.00|2");
}

} // namespace
