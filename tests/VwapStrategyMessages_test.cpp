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
#include "app/tools/strategy/Strategy_VWAP.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "platform/core/File.h"
#include "tests/StrategyDay.h"
#include "tests/day/DayQuotes.h"
#include "tests/day/DayStation.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/router/TestRouter.h"

namespace {

// Each test starts the day, sends raw strategy messages through the router with Deliver, then
// looks at the station's orders, templates, files or notices. StartDay has to come first, since
// parents, templates and the document are reached through the running station.
class VwapStrategyMessagesTest : public day::StrategyDayTest {
protected:
  // A strategy message from the router, handled by the station.
  void Deliver(const std::string &text) {
    m_station.Publish('X', text);
    // The condition never holds, so the wait runs its full two seconds. That leaves time for
    // effects to show and also lets a test check that something did not happen, where there would
    // be no event to wait for.
    m_station.RunUntil([] { return false; }, 2'000);
  }

  // State record of another station (branch XYZ) in the form records are written.
  static std::string RemoteState(const std::string &templateName, const std::string &order, const char *state,
                                 const char *at) {
    // The record names its order and template by text alone, so the caller passes the name of a
    // parent already published here. The time is written as HH:MM:SS, and the branch and trader
    // are fixed as XYZ and OTHER.
    return "<Strategy_VWAP Name=\"" + templateName + "\" Br=\"XYZ\" Tr=\"OTHER\" Ord=\"" + order +
           "\" BS=\"B\" Sym=\"IBM\"><NewState ST=\"" + state + "\" Tm=\"" + at + "\"/></Strategy_VWAP>";
  }
};

TEST_F(VwapStrategyMessagesTest, AnotherStationsRunIsFollowedAsAForeignStrategy) {
  StartDay();
  qel::MasterOrder *followed = PublishParent(1, 1000);
  qel::MasterOrder *vwapParent = PublishParent(2, 1000);
  ASSERT_NE(followed, nullptr);
  ASSERT_NE(vwapParent, nullptr);
  auto maxShow = std::make_unique<qel::StrategyTemplate_MaxShow>(Templates());
  // The record will say "Show" from branch XYZ; the station looks that up as branch, two
  // underscores and the name in capitals. The template must be in place under that name before the
  // record arrives.
  ASSERT_TRUE(maxShow->SetName("XYZ__SHOW"));
  Templates()->AddTemplate(std::move(maxShow));
  auto vwap = std::make_unique<qel::StrategyTemplate_VWAP>(Templates());
  ASSERT_TRUE(vwap->SetName("XYZ__FAST"));
  Templates()->AddTemplate(std::move(vwap));

  Deliver(RemoteState("Show", followed->GetName(), "Run", "10:00:05"));
  auto *strategy = dynamic_cast<qel::Strategy *>(followed->zget_pStrategy());
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetState(), qel::Strategy::kForeignState);
  // 10:00:05 as seconds after midnight: 10 * 3600 + 5 = 36005.
  EXPECT_EQ(strategy->m_RunStartSeconds, 36005);
  // The host is put together as trader, then branch.
  EXPECT_EQ(followed->GetStrategyHost(), "OTHER_XYZ");
  // A Foreign strategy works nothing here.
  m_station.RunUntil([&] { return false; }, 5'000);
  EXPECT_TRUE(followed->GetSlaves().empty());

  Deliver(RemoteState("Show", followed->GetName(), "Done", "10:30:00"));
  // The second record must update the strategy made by the first, not replace it, so the pointer
  // taken earlier is still the one bound to the parent.
  EXPECT_EQ(followed->zget_pStrategy(), strategy);
  EXPECT_EQ(strategy->GetState(), qel::Strategy::kDoneState);
  // 10:30:00 is 10 * 3600 + 30 * 60 = 37800.
  EXPECT_EQ(strategy->m_RunFinishSeconds, 37800);
  // Once the run is Done, no other station hosts the order any more.
  EXPECT_EQ(followed->GetStrategyHost(), "");

  // The VWAP kind is followed the same way, and works nothing here either.
  Deliver(RemoteState("Fast", vwapParent->GetName(), "Run", "10:00:05"));
  // Both records have the same root element, yet the cast to the VWAP kind is asked for only here,
  // where the named template is a VWAP one.
  auto *vwapStrategy = dynamic_cast<qel::Strategy_VWAP *>(vwapParent->zget_pStrategy());
  ASSERT_NE(vwapStrategy, nullptr);
  EXPECT_EQ(vwapStrategy->GetState(), qel::Strategy::kForeignState);
  EXPECT_EQ(vwapStrategy->m_RunStartSeconds, 36005);
  EXPECT_EQ(vwapParent->GetStrategyHost(), "OTHER_XYZ");
  m_station.RunUntil([&] { return false; }, 5'000);
  EXPECT_TRUE(vwapParent->GetSlaves().empty());
}

TEST_F(VwapStrategyMessagesTest, DeskStationWritesAnotherBranchsSettingsAsATemplateFile) {
  StartDay("QWD");
  // There is no Ord attribute: this message carries settings and belongs to no parent order.
  Deliver("<Strategy_VWAP Name=\"Close 30\" Br=\"XYZ\" Tr=\"OTHER\"><Settings Opn=\"5\" Clo=\"30\" Du=\"90\" "
          "Pr=\"Mid\" Rt=\"ARCA;NSDQ;\"/><Desc>closing third</Desc></Strategy_VWAP>");
  qel::StrategyTemplate *imported = Templates()->FindTemplate("XYZ__CLOSE 30");
  ASSERT_NE(imported, nullptr);
  // Here the branch comes first, the reverse of the strategy host's trader-then-branch order.
  EXPECT_EQ(imported->GetAuthoredBy(), "XYZ_OTHER");

  std::vector<plat::FindData> files = plat::FindFiles(Templates()->GetFolder() + "/*.StrategyTemplate");
  ASSERT_EQ(files.size(), 1u);
  // Reading the file back into a fresh map shows that the settings reached the disk, not just the
  // template in memory.
  qel::StrategyPropertyMap written;
  ASSERT_EQ(written.ReadFromFile(Templates()->GetFolder() + "/" + files[0].name), 0);
  EXPECT_EQ(written.GetProperty("$Description").Value, "closing third");
  EXPECT_DOUBLE_EQ(written.GetProperty("PercentMarketOnClose").GetDouble(), 30);
  EXPECT_EQ(written.GetProperty("DurationMinutes").GetInt(), 90);
  // Price references are stored by number: "Mid" becomes 3.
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
  // Both names begin with the wanted order's name, so matching on that prefix alone would take
  // them too. Only a name followed directly by the double underscore belongs to the order: "_X__"
  // and "0__" do not.
  const std::vector<std::string> others = {folder + name + "_X__StrategyLog__26-01-05.txt",
                                           folder + name + "0__StrategyLog__26-01-05.txt"};
  // The files must exist before the request is delivered. Each temporary stream closes at the end
  // of its statement, so the text is written by then.
  for (const std::string &file : own)
    std::ofstream(file) << "log\n";
  for (const std::string &file : others)
    std::ofstream(file) << "log\n";

  Deliver("<Strategy_VWAP Ord=\"" + name +
          "\"><Control SendLogHome=\"Y\" TargetHost=\"elsewhere.example\"/>"
          "</Strategy_VWAP>");
  // Uploads are recognised by their debug line. The quotes around the full path keep a longer or
  // shorter file name from counting as a match.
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
  // The host named in the message must not turn up in any debug line, whether as a target or
  // otherwise.
  for (const std::string &line : m_station.Env().debug_lines)
    EXPECT_EQ(line.find("elsewhere.example"), std::string::npos) << line;
  EXPECT_TRUE(m_station.Env().uploads.GetUploadAtExit());
  // Checked before the failing request below, so a notice from that one cannot be mistaken for
  // this one's.
  EXPECT_EQ(NoticesWith("SendLogHome"), 0u);

  // An order without logs: the router hears of the failure.
  Deliver("<Strategy_VWAP Ord=\"NOLOGS-1\"><Control SendLogHome=\"Y\"/></Strategy_VWAP>");
  EXPECT_EQ(NoticesWith("no log files found for order NOLOGS-1"), 1u);
}

} // namespace
