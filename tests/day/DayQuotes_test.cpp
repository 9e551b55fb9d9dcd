// The quote side of the day on its own: a station document started and
// initialised as the program does it, fed by the day's quote machines of
// generations 3, 4 and 5; a short script of updates, prints and a stream,
// the primary of each generation killed under the station (the feed moves
// to the backup and the windows' subscriptions come back there), a primary
// brought back, the station ended at noon and started again, and the
// ledger checked line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/loop/ManualLoop.h"
#include "tests/day/DayQuotes.h"
#include "tests/testkit/StationEnv.h"
#include "tools/peers/quote3/QuoteServer.h"
#include "tools/peers/quote4/QuoteServer4.h"
#include "tools/peers/quote5/QuoteServer5.h"

namespace {

// A line of the day as the script reader gives it: words, key=value words
// and "quoted text" after the area and the verb.
day::DayLine Line(const std::string &text, int number) {
  day::DayLine line;
  line.lineNumber = number;
  line.text = text;
  std::vector<std::string> words;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string word;
    while (i < text.size() && text[i] != ' ') {
      if (text[i] == '"') {
        const size_t close = text.find('"', i + 1);
        word += text.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        word += text[i++];
      }
    }
    words.push_back(word);
  }
  line.area = words.at(0);
  line.verb = words.at(1);
  for (size_t i = 2; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq != std::string::npos && words[i].find(' ') == std::string::npos)
      line.named[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    else
      line.words.push_back(words[i]);
  }
  return line;
}

// The station without its router: the document made and initialised as the
// program does it, the router's first message (the quote grant) handed in,
// and the quote servers connected as the router logon would.
class QuoteWorld : public day::DayWorld {
public:
  QuoteWorld() : m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
    dov::WriteIniString("Router", "RTR_MACHINE", "127.0.0.9");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "127.0.0.10");
    dov::WriteIniString("Rir", "Branch", "AB");
    // The logons and the feeds' moves are in the trace at this level.
    dov::SetBugOutTraceLevel(4);
    dov::CreateBugFileIfMissing();
  }
  ~QuoteWorld() override {
    m_doc.reset();
    qel::SetActiveDocumentSource({});
    m_loop.RunPending();
    plat::ClearLoop(&m_loop);
  }

  plat::ManualLoop &Loop() override { return m_loop; }
  testkit::StationEnv &Env() override { return m_env; }
  qel::CBarDoc *Document() override { return m_doc.get(); }
  std::string SettingsFile() const override { return m_env.File("qel.INI"); }
  bool RunUntil(const std::function<bool()> &done, uint64_t max_ms) override {
    // Long waits (a machine's 30 seconds of retries) take coarser steps of
    // virtual time.
    return m_loop.RunUntil(done, max_ms, max_ms > 10'000 ? 100 : 10);
  }
  void Log(const std::string &text) override { log.push_back(text); }

  void Start(day::DayArea &area) {
    area.BeforeStationStart(*this);
    m_doc = std::make_unique<qel::CBarDoc>();
    qel::SetActiveDocumentSource([this]() -> qel::FoundationHost * { return &m_doc->Foundation(); },
                                 [this] { return m_doc.get(); });
    m_doc->Session().SetTraderName("TR1");
    ASSERT_TRUE(m_doc->Init());
    plat::SystemTime now;
    ASSERT_TRUE(dov::GetNewYorkSystemTime(now));
    dov::RouterMessageHeader header;
    header.queue_name = "ORDERS";
    header.number = ++m_routerNumber;
    header.year = now.wYear - 2000;
    header.month = now.wMonth;
    header.day = now.wDay;
    header.type = 'X';
    m_doc->OnData(day::DayQuotes::QuoteAuthMessage("AB", "TR1"), header, "");
    area.AfterStationStart(*this);
    m_doc->ConnectQuoteServers();
  }
  void End(day::DayArea &area) {
    area.BeforeStationEnd(*this);
    m_doc.reset();
    qel::SetActiveDocumentSource({});
  }

  std::vector<std::string> log;

private:
  testkit::StationEnv m_env;
  plat::ScopedCryptContainers m_containers;
  plat::ManualLoop m_loop;
  std::unique_ptr<qel::CBarDoc> m_doc;
  int m_routerNumber = 0;
};

// A server given its kill point dies as a killed process does: the update
// past the point is not served, the sockets close (the port is free for a
// server started again there) and the killed callback runs once.
template <typename Server, typename Options> void DiesAtItsKillPoint(const std::string &update) {
  testkit::StationEnv env;
  plat::ManualLoop loop(env.clock);
  plat::SetLoop(&loop);
  {
    Options options;
    options.kill_after = 2;
    Server server(options);
    int killed = 0;
    server.SetOnKilled([&killed] { ++killed; });
    ASSERT_EQ(0, server.Start(0));
    const uint16_t port = server.GetPort();
    EXPECT_TRUE(server.Publish(update)) << update;
    EXPECT_TRUE(server.Publish(update)) << update;
    EXPECT_FALSE(server.IsKilled());
    EXPECT_FALSE(server.Publish(update)) << "the update past the point is not served";
    EXPECT_TRUE(server.IsKilled());
    EXPECT_EQ(2u, server.Published());
    EXPECT_FALSE(server.Publish(update));
    EXPECT_EQ(1, killed);
    Server again{Options{}};
    EXPECT_EQ(0, again.Start(port)) << "the killed server's port is free";
  }
  loop.RunPending();
  plat::ClearLoop(&loop);
}

TEST(DayQuoteServersTest, EachGenerationDiesAtItsKillPoint) {
  DiesAtItsKillPoint<qel::tools::QuoteServer, qel::tools::QuoteServerOptions>("IBM={vBp=1|}");
  DiesAtItsKillPoint<qel::tools::QuoteServer4, qel::tools::QuoteServer4Options>("IBM|106=1");
  DiesAtItsKillPoint<qel::tools::QuoteServer5, qel::tools::QuoteServer5Options>("trade IBM center=N price=1 volume=1");
}

class DayQuotesTest : public ::testing::Test {
protected:
  // Runs the lines in order: events through Run, ledger lines ("[ledger]"
  // after) through Check. The first disagreement is the failure.
  void Play(const std::vector<std::string> &script) {
    bool ledger = false;
    int number = 0;
    for (const std::string &text : script) {
      ++number;
      if (text == "[ledger]") {
        ledger = true;
        continue;
      }
      if (text == "station end") {
        m_world.End(m_area);
        continue;
      }
      if (text == "station start") {
        m_world.Start(m_area);
        continue;
      }
      const day::DayLine line = Line(text, number);
      const std::string said = ledger ? m_area.Check(line, m_world) : m_area.Run(line, m_world);
      ASSERT_EQ(said, "") << "line " << number << ": " << text;
    }
  }

  QuoteWorld m_world;
  day::DayQuotes m_area;
};

TEST_F(DayQuotesTest, QuotesStreamThroughTheKillOfEachPrimaryAndTheStationsRestart) {
  m_world.Start(m_area);
  Play({
      "quote stock IBM bid=20.00 ask=20.05 last=20.02 size=100",
      "quote option IBM_CALL_JAN18_150 bid=2.00 ask=2.20 last=2.10",
      "quote fx \"EUR CURRENCY\" bid=1.09 ask=1.10",
      "quote print IBM price=20.02 volume=100",
      // Each primary dies under the station, the first in the middle of a
      // stream; the feed moves to the backup with the windows'
      // subscriptions.
      "quote kill primary gen=3 after=5",
      "quote stream stock IBM,MSFT count=20 from=20.10 step=0.01",
      "quote expect stock MSFT bid=20.28 ask=20.30 last=20.29",
      "quote expect subscriptions gen=3 machine=backup IBM MSFT",
      "quote expect messages gen=3 count=22",
      "quote stock IBM bid=21.00 ask=21.05 last=21.02",
      "quote kill primary gen=4",
      "quote expect subscriptions gen=4 machine=backup IBM_CALL_JAN18_150 \"EUR CURRENCY\"",
      "quote option IBM_CALL_JAN18_150 bid=2.30 ask=2.40",
      "quote kill primary gen=5",
      "quote expect subscriptions gen=5 machine=backup IBM",
      "quote print IBM price=21.02 volume=300",
      // A primary that comes back is not used while the backup serves.
      "quote restart primary gen=4",
      "quote stream option IBM_CALL_JAN18_150 count=5 from=2.50 step=0.05",
      "quote expect subscriptions gen=4 machine=backup IBM_CALL_JAN18_150",
      // The station ends at noon and starts again: the primaries of
      // generations 3 and 5 are still down, the windows come back on
      // whichever machine serves.
      "station end",
      "station start",
      "quote stock MSFT bid=22.00 ask=22.10 last=22.05",
      "quote option IBM_CALL_JAN18_150 bid=2.70 ask=2.80 last=2.75",
      "quote print IBM price=22.05 volume=50",
      // The backup dies too once the primary is back: the feed goes round
      // to the primary.
      "quote restart primary gen=5",
      "quote kill backup gen=5",
      "quote expect subscriptions gen=5 machine=primary IBM",
      "quote print IBM price=22.10 volume=70",
      "[ledger]",
      "quote stock IBM bid=21.00 ask=21.05 last=21.02",
      "quote stock MSFT bid=22.00 ask=22.10 last=22.05",
      "quote option IBM_CALL_JAN18_150 bid=2.70 ask=2.80 last=2.75",
      "quote fx \"EUR CURRENCY\" bid=1.09 ask=1.10",
      "quote print IBM price=22.10 volume=70 count=4",
      "quote subscriptions gen=3 machine=backup IBM MSFT",
      "quote subscriptions gen=4 machine=primary IBM_CALL_JAN18_150 \"EUR CURRENCY\"",
      "quote subscriptions gen=5 machine=primary IBM",
      // Generation 3: 6 updates from the primary, the backup's images of
      // IBM and MSFT (the update the primary died on is in MSFT's), the 14
      // left of the stream and 1 update, the images again after the
      // restart, 1 update. Generation 4: 2 updates; each connect of the
      // option feed renews the option-like securities and then every
      // security, so the backup's images (after the kill) and the
      // primary's (after the restart) come twice for each of the 2
      // symbols; 1 update, 5 of the stream, 1 after the restart.
      // Generation 5: the 4 prints.
      "quote messages gen=3 count=26",
      "quote messages gen=4 count=17",
      "quote messages gen=5 count=4",
  });

  EXPECT_EQ(m_area.EndOfDay(m_world), std::vector<std::string>{});
  // The logon password is in the settings and with the servers, never in
  // what the day wrote.
  m_world.End(m_area);
  size_t traced = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(m_world.Env().path())) {
    if (!entry.is_regular_file() || entry.path().filename() == "qel.INI")
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    traced += entry.path().extension() == ".BUG" ? text.str().size() : 0;
    for (const std::string &secret : m_area.Secrets())
      EXPECT_EQ(text.str().find(secret), std::string::npos) << entry.path();
  }
  EXPECT_GT(traced, 0u) << "the trace was written";
  for (const std::string &line : m_world.Env().debug_lines)
    for (const std::string &secret : m_area.Secrets())
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

} // namespace
