// Strategy messages between stations, through the test router to the
// trading day's station: another station's state record for a parent order
// this station holds, settings a desk station takes over as a template file,
// and the support desk's request for one parent order's logs. Loopback only,
// on the day's virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "platform/core/File.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr const char *kVwapMessagesDay = "20260105"; // a Monday in winter: New York is UTC-5
constexpr int64_t kVwapMessagesHourMs = 3600 * 1000;

class VwapStrategyMessagesTest : public ::testing::Test {
protected:
  void StartDay(const std::string &branch = "ABC") {
    day::DayIdentity identity;
    identity.branch = branch;
    m_station.SetIdentity(identity);
    m_areas.push_back(std::make_unique<day::DayQuotes>());
    m_station.SetAreas(&m_areas);
    ASSERT_TRUE(m_station.OpenTraderDay());
    m_station.Publish('X', day::DayQuotes::QuoteAuthMessage(m_station.Identity().branch, m_station.Identity().trader));
    m_station.PriceStock("IBM", 19.95, 20.05, 20.0);
    ASSERT_EQ(m_station.StartStation(), "");
    ASSERT_NE(Manager(), nullptr);
    ASSERT_NE(Templates(), nullptr);
  }

  qel::StrategyManager *Manager() { return m_station.Document()->GetStrategyManager(); }
  qel::StrategyTemplateManager *Templates() { return m_station.Document()->GetStrategyTemplateManager(); }

  // The parent as an order of the station's branch on the parent queue.
  qel::MasterOrder *PublishParent(int32_t sequence, int32_t quantity) {
    qel::tools::TestRouter &router = *m_station.Router(false);
    const std::string branch = m_station.Identity().branch;
    const std::string id = dov::EncodeDateLetters(2026, 1, 5) + "-" + branch + "-" + std::to_string(sequence);
    const int64_t utcSeconds = (m_station.NowMs() + 5 * kVwapMessagesHourMs) / 1000;
    char sent[32];
    std::snprintf(sent, sizeof sent, "20260105-%02d:%02d:%02d", static_cast<int>(utcSeconds / 3600),
                  static_cast<int>(utcSeconds / 60 % 60), static_cast<int>(utcSeconds % 60));
    const std::string fields = "54=\"1\" 55=\"IBM\" 40=\"2\" 59=\"0\" 115=\"ACC1\" 116=\"TRADER1\" 60=\"" +
                               std::string(sent) + "\" 11=\"" + id + "\" 38=\"" + std::to_string(quantity) +
                               "\" 44=\"20\" 11000=\"S-STA2\"";
    router.Publish(router.MakeMessage("NYMASTER", "RTR", 'X', "<DOVFIX 35=\"D\" " + fields + "/>"));
    router.Publish(router.MakeMessage("NYMASTER", "RTR", 'X',
                                      "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\" 14=\"0\" 151=\"" + std::to_string(quantity) +
                                          "\" 17=\"" + id + "-A\" " + fields + "/>"));
    qel::DotOrder *order = nullptr;
    const bool arrived = m_station.RunUntil(
        [&] {
          order = m_station.Document()->Desk().MainOrders().FindOrderByDateKey(260105, branch.c_str(), sequence);
          return order && order->GetMasterOrder();
        },
        30'000);
    return arrived ? order->GetMasterOrder() : nullptr;
  }

  // A strategy message from the router, handled by the station.
  void Deliver(const std::string &text) {
    m_station.Publish('X', text);
    m_station.RunUntil([] { return false; }, 2'000);
  }

  // State record of another station (branch XYZ) in the form records are written.
  static std::string RemoteState(const std::string &templateName, const std::string &order, const char *state,
                                 const char *at) {
    return "<Strategy_VWAP Name=\"" + templateName + "\" Br=\"XYZ\" Tr=\"OTHER\" Ord=\"" + order +
           "\" BS=\"B\" Sym=\"IBM\"><NewState ST=\"" + state + "\" Tm=\"" + at + "\"/></Strategy_VWAP>";
  }

  size_t NoticesWith(const std::string &text) {
    size_t count = 0;
    for (const qel::tools::StationMessage &message : m_station.Router(false)->Received())
      count += message.destination == "NOTICE" && message.body.find(text) != std::string::npos ? 1 : 0;
    return count;
  }

  std::vector<std::unique_ptr<day::DayArea>> m_areas;
  day::DayStation m_station{kVwapMessagesDay};
};

TEST_F(VwapStrategyMessagesTest, AnotherStationsRunIsFollowedAsAForeignStrategy) {
  StartDay();
  qel::MasterOrder *followed = PublishParent(1, 1000);
  qel::MasterOrder *vwapParent = PublishParent(2, 1000);
  ASSERT_NE(followed, nullptr);
  ASSERT_NE(vwapParent, nullptr);
  auto maxShow = std::make_unique<qel::StrategyTemplate_MaxShow>(Templates());
  ASSERT_TRUE(maxShow->SetName("XYZ__SHOW"));
  Templates()->AddTemplate(std::move(maxShow));
  auto vwap = std::make_unique<qel::StrategyTemplate_VWAP>(Templates());
  ASSERT_TRUE(vwap->SetName("XYZ__FAST"));
  Templates()->AddTemplate(std::move(vwap));

  Deliver(RemoteState("Show", followed->GetName(), "Run", "10:00:05"));
  auto *strategy = dynamic_cast<qel::Strategy *>(followed->zget_pStrategy());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetState(), qel::Strategy::kForeignState);
  EXPECT_EQ(strategy->m_RunStartSeconds, 36005);
  EXPECT_EQ(followed->GetStrategyHost(), "OTHER_XYZ");
  // A Foreign strategy works nothing here.
  m_station.RunUntil([&] { return false; }, 5'000);
  EXPECT_TRUE(followed->GetSlaves().empty());

  Deliver(RemoteState("Show", followed->GetName(), "Done", "10:30:00"));
  EXPECT_EQ(followed->zget_pStrategy(), strategy);
  EXPECT_EQ(strategy->GetState(), qel::Strategy::kDoneState);
  EXPECT_EQ(strategy->m_RunFinishSeconds, 37800);
  EXPECT_EQ(followed->GetStrategyHost(), "");

  // The VWAP kind cannot be built yet: the parent is left without strategy,
  // but who runs it is recorded.
  Deliver(RemoteState("Fast", vwapParent->GetName(), "Run", "10:00:05"));
  EXPECT_EQ(vwapParent->zget_pStrategy(), nullptr);
  EXPECT_EQ(vwapParent->GetStrategyHost(), "OTHER_XYZ");
}

TEST_F(VwapStrategyMessagesTest, DeskStationWritesAnotherBranchsSettingsAsATemplateFile) {
  StartDay("QWD");
  Deliver("<Strategy_VWAP Name=\"Close 30\" Br=\"XYZ\" Tr=\"OTHER\"><Settings Opn=\"5\" Clo=\"30\" Du=\"90\" "
          "Pr=\"Mid\" Rt=\"ARCA;NSDQ;\"/><Desc>closing third</Desc></Strategy_VWAP>");
  qel::StrategyTemplate *imported = Templates()->FindTemplate("XYZ__CLOSE 30");
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(imported->GetAuthoredBy(), "XYZ_OTHER");

  std::vector<plat::FindData> files = plat::FindFiles(Templates()->GetFolder() + "/*.StrategyTemplate");
  ASSERT_EQ(files.size(), 1u);
  qel::StrategyPropertyMap written;
  ASSERT_EQ(written.ReadFromFile(Templates()->GetFolder() + "/" + files[0].name), 0);
  EXPECT_EQ(written.GetProperty("$Description").Value, "closing third");
  EXPECT_DOUBLE_EQ(written.GetProperty("PercentMarketOnClose").GetDouble(), 30);
  EXPECT_EQ(written.GetProperty("DurationMinutes").GetInt(), 90);
  EXPECT_EQ(written.GetProperty("Price_BidAskLastMid").GetInt(), 3);
  EXPECT_EQ(written.GetProperty("Destination").Value, "ARCA;NSDQ;");
}

TEST_F(VwapStrategyMessagesTest, SendLogHomeUploadsOnlyThatOrdersLogs) {
  StartDay();
  qel::MasterOrder *parent = PublishParent(3, 1000);
  ASSERT_NE(parent, nullptr);
  m_station.Document()->SetStrategyUploadService(&m_station.Env().uploads);
  // Uploads are queued to the upload service's own host, never to one a message names.
  dov::WriteIniString("Upload", "Host", "http://127.0.0.1:1");

  const std::string folder = Manager()->GetLogFolder();
  const std::string name = parent->GetName();
  const std::vector<std::string> own = {folder + name + "__StrategyLog__26-01-05.txt",
                                        folder + name + "__StrategyCommentary_for_B_1000_IBM.txt"};
  const std::vector<std::string> others = {folder + name + "_X__StrategyLog__26-01-05.txt",
                                           folder + name + "0__StrategyLog__26-01-05.txt"};
  for (const std::string &file : own)
    std::ofstream(file) << "log\n";
  for (const std::string &file : others)
    std::ofstream(file) << "log\n";

  Deliver("<Strategy_VWAP Ord=\"" + name +
          "\"><Control SendLogHome=\"Y\" TargetHost=\"elsewhere.example\"/>"
          "</Strategy_VWAP>");
  const auto queued = [&](const std::string &file) {
    for (const std::string &line : m_station.Env().debug_lines)
      if (line.find("Queued \"" + file + "\"") != std::string::npos)
        return true;
    return false;
  };
  for (const std::string &file : own)
    EXPECT_TRUE(queued(file)) << file;
  for (const std::string &file : others)
    EXPECT_FALSE(queued(file)) << file;
  for (const std::string &line : m_station.Env().debug_lines)
    EXPECT_EQ(line.find("elsewhere.example"), std::string::npos) << line;
  EXPECT_TRUE(m_station.Env().uploads.GetUploadAtExit());
  EXPECT_EQ(NoticesWith("SendLogHome"), 0u);

  // An order without logs: the router hears of the failure.
  Deliver("<Strategy_VWAP Ord=\"NOLOGS-1\"><Control SendLogHome=\"Y\"/></Strategy_VWAP>");
  EXPECT_EQ(NoticesWith("no log files found for order NOLOGS-1"), 1u);
}

} // namespace
