// The station's credit link against the local credit server on loopback:
// the session runs its select loop on a worker thread, as the credit worker
// does, while the test thread (standing in for the user-interface thread)
// queues requests and reads the records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"
#include "libdov/pubsub/ps6/testing/RecordingMaster6.h"
#include "tests/testkit/CreditServerEvents.h"
#include "tests/testkit/TempDir.h"
#include "tools/peers/credit/CreditServer.h"

namespace {

using dov::testing::RecordingMaster6;

// Each test starts the local server, builds a Station that logs on from its own worker thread, and
// then waits on what both ends recorded: the server's event list and the recording master's events
// and account records. The test thread never touches the session itself; it queues topics through
// the manager, which the worker turns into subscriptions. Progress is awaited through conditions
// because two threads and a socket lie between a request and its effect. The server's data must be
// set before it starts, and its port read after. A Station has to end before the server and the
// master it uses.
const dov::CreditLogonConstants kConstants{0x0BADF00Du, 0x5EED5EEDu, 0x0DDBA11u};
// Computed once for the whole run, so the server and each station hold the same word; a logon
// needs both sides to agree on it as well as on the constants.
const uint32_t kKeyWordB = dov::MakeDateKeyWordNow();

using testkit::CountOf;
using testkit::WaitFor;

// What follows "session <n>: " of each event.
std::vector<std::string> Bodies(const std::vector<std::string> &events) {
  std::vector<std::string> out;
  for (const std::string &e : events) {
    // Only the first separator is cut, so "session 3: logon refused" becomes "logon refused" and a
    // later colon in the text survives. An event without the separator is kept whole.
    const size_t colon = e.find(": ");
    out.push_back(colon == std::string::npos ? e : e.substr(colon + 2));
  }
  return out;
}

// The manager is made here; the session is opened and polled on the worker,
// which is the only thread that touches it.
class Station {
public:
  struct Options {
    std::string user = "trader1";
    std::string password = "pw-1";
    dov::CreditLogonConstants constants = kConstants;
    // With no bits set a station asks for no downloads, even when the server has download data to
    // give.
    uint32_t download_mask = 0;
    bool encrypt = true;
  };
  // The thread starts in the body, once the manager and the publisher pointer are constructed.
  // Options are captured by value because the parameter is gone when the constructor returns,
  // while the worker may still be reading it. The master is handed over before the worker can open
  // a session.
  Station(RecordingMaster6 &master, uint16_t port, Options options) : m_manager(options.constants, kKeyWordB) {
    m_manager.PutApplicationMaster(&master);
    m_worker = std::thread([this, port, options] {
      dov::ps6Publisher *p = m_manager.OpenPublisher("127.0.0.1", "", "", port, options.user, options.password, 0);
      if (!p)
        return;
      p->SetSelectTimeoutMs(20);
      // The refused and dropped link tests wait for a reconnect, so no delay is wanted between
      // tries.
      p->SetRetryAfterSeconds(0);
      p->SetDataDownloadRequestMask(options.download_mask);
      p->SetEncryptionWanted(options.encrypt);
      // Stored only after the settings are made and before Poll, which keeps this thread until a
      // stop is requested. Whoever sees a non-null pointer therefore sees a configured session.
      m_publisher.store(p);
      p->Poll();
    });
  }
  // Waits for the pointer first: a short test could get here before the worker has opened the
  // session, and without a stop request the join would hang in Poll. The join comes before the
  // members are destroyed, so the manager outlives the worker's use of it.
  ~Station() {
    EXPECT_TRUE(WaitFor([&] { return m_publisher.load() != nullptr; }));
    if (dov::ps6Publisher *p = m_publisher.load())
      p->RequestStop();
    m_worker.join();
  }
  dov::ps6Manager &Manager() { return m_manager; }

private:
  dov::ps6Manager m_manager;
  std::atomic<dov::ps6Publisher *> m_publisher{nullptr};
  std::thread m_worker;
};

class CreditLinkTest : public ::testing::Test {
protected:
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow.
  CreditLinkTest() {
    const std::string users = m_dir.File("users.txt");
    std::ofstream(users) << "trader1 pw-1\n";
    chmod(users.c_str(), 0600);
    std::string error;
    EXPECT_EQ(1, m_server.LoadUsersFile(users, error)) << error;
  }
  void Start(const std::string &data_text = "") {
    qel::tools::CreditServerData data;
    std::string error;
    ASSERT_TRUE(qel::tools::ReadCreditServerData(data_text, data, error)) << error;
    // The data goes in before the server listens, so the first session already finds it.
    m_server.SetData(std::move(data));
    ASSERT_EQ(0, m_server.Start(0));
  }
  std::vector<std::string> ServerEvents() const { return Bodies(m_server.Events()); }
  // True from the given count upwards, summed over all sessions since the server started. A test
  // that needs an exact number has to check CountOf itself.
  bool ServerSaw(const std::string &what, size_t times = 1) const { return CountOf(m_server.Events(), what) >= times; }

  testkit::TempDir m_dir{true};
  dov::ScopedBugOut m_bugout;
  // Declared before the server and so destroyed after it. The stations are locals of the test
  // bodies, so their workers are joined before any fixture member goes.
  RecordingMaster6 m_master;
  qel::tools::CreditServer m_server{qel::tools::CreditServerOptions{kConstants, kKeyWordB}};
};

TEST_F(CreditLinkTest, LogonIsAcceptedThenEveryFrameEncipheredAndANewChallengeLogsOnAgain) {
  Start();
  Station station(m_master, m_server.GetPort(), {});
  // 0x80000000 is bit 31, the last of the 32 cost queries sent after a logon. Once it is there,
  // the acceptance and the event after it are in the list, which is what makes the step to the
  // next element valid.
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("cost query 0x80000000"); }));
  std::vector<std::string> events = ServerEvents();
  const auto accepted = std::find(events.begin(), events.end(), "logon TRADER1 accepted");
  ASSERT_NE(events.end(), accepted);
  // The link cipher comes on right after the acceptance; what follows was
  // deciphered with the session key, or the server would have closed.
  ASSERT_EQ("encryption on", *(accepted + 1));
  EXPECT_EQ(0u, CountOf(m_server.Events(), "frame does not decipher"));

  // The second logon must happen on the same link: two acceptances, still one session logged on
  // and no close recorded.
  m_server.NewChallenge();
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("logon TRADER1 accepted", 2); }));
  EXPECT_EQ(1u, m_server.LoggedOnCount());
  EXPECT_EQ(0u, CountOf(m_server.Events(), "closed"));
}

TEST_F(CreditLinkTest, WrongLogonGetsNoAcceptanceAndIsTriedAgainAtReconnect) {
  Start();
  struct Case {
    const char *what;
    std::string user, password;
    dov::CreditLogonConstants constants;
  };
  const Case cases[] = {
      {"wrong password", "trader1", "pw-2", kConstants},
      {"unknown user", "trader9", "pw-1", kConstants},
      {"other constants", "trader1", "pw-1", {kConstants.start, kConstants.fixed_prefix, kConstants.key_word_a + 1}},
  };
  size_t refused = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Station::Options options;
    options.user = c.user;
    options.password = c.password;
    options.constants = c.constants;
    Station station(m_master, m_server.GetPort(), options);
    // Two more refusals than before this case, one for the first try and one for the reconnect.
    // From 0 the first case waits for 2.
    refused += 2;
    // Closed without an acceptance, then again after the reconnect.
    EXPECT_TRUE(WaitFor([&] { return ServerSaw("logon refused", refused); }));
    // The station goes on retrying, so the real count may be past the target. If it reached 3, the
    // next case waits for 5 and does not take these for its own.
    refused = CountOf(m_server.Events(), "logon refused");
  }
  for (const std::string &e : ServerEvents())
    EXPECT_EQ(std::string::npos, e.find("accepted")) << e;
  EXPECT_EQ(0u, m_server.LoggedOnCount());
}

// Download 10 is there to be left out: the test's mask lacks its bit, so no numberC event may
// appear. ACC1's field 107 starts at 100 and changes to 200 and then 300, which gives the
// concurrent reader something to race with. ACC2's list entry stands last, matching the place of
// the list section in the payload compared below.
const char kData[] = "download 9 value A IBM 101.5\n"
                     "download 9 text B IBM NYSE\n"
                     "download 10 value C IBM 7\n"
                     "download 11 batch E IBM=1 MSFT=2.5\n"
                     "download 11 set add IBM MSFT\n"
                     "download 11 map remove IBM=Ibm\n"
                     "account ACC1 integer 106 1000001\n"
                     "account ACC1 integer 107 100\n"
                     "change 0.5 ACC1 integer 107 200\n"
                     "change 1 ACC1 integer 107 300\n"
                     "account ACC2 position IBM integer 2 100\n"
                     "account ACC2 position IBM number 11 -15000.5\n"
                     "account ACC2 number 102 125000.75\n"
                     "account ACC2 text 113 PARENT1\n"
                     "account ACC2 string AAPL\n";

TEST_F(CreditLinkTest, DownloadsAndAccountsReachTheOwnerWhileAnotherThreadReads) {
  Start(kData);
  Station::Options options;
  options.download_mask = 0x105; // bits 0 and 2; bits above 7 are ignored
  Station station(m_master, m_server.GetPort(), options);
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("download 11"); }));

  // 32 cost queries in bit order, then the mask's download codes in order.
  std::vector<std::string> expected;
  // The shift is unsigned because bit 31 does not fit a signed int.
  for (int b = 0; b < 32; ++b) {
    char text[40];
    std::snprintf(text, sizeof text, "cost query 0x%X", 1u << b);
    expected.push_back(text);
  }
  // A download's code is 9 plus its bit, so bits 0 and 2 of 0x105 give 9 and 11. Bit 8 is set too
  // and must add nothing.
  expected.push_back("download 9");
  expected.push_back("download 11");
  std::vector<std::string> seen;
  for (const std::string &e : ServerEvents())
    if (e.rfind("cost query", 0) == 0 || e.rfind("download", 0) == 0)
      seen.push_back(e);
  EXPECT_EQ(expected, seen);

  const std::vector<std::string> values = {"numberA IBM=101.5", "textB IBM=NYSE", "numberE IBM=1", "numberE MSFT=2.5",
                                           "set A IBM",         "set A MSFT",     "map R IBM=Ibm"};
  // The whole filtered list has to match, so an extra or misplaced event keeps this from ever
  // becoming true. Account updates have other prefixes and are passed over.
  ASSERT_TRUE(WaitFor([&] {
    std::vector<std::string> got;
    for (const std::string &e : m_master.Events())
      if (e.rfind("number", 0) == 0 || e.rfind("text", 0) == 0 || e.rfind("set", 0) == 0 || e.rfind("map", 0) == 0)
        got.push_back(e);
    return got == values;
  }));

  // A reader on this thread's side while the worker applies the changes.
  std::atomic<bool> stop{false};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    while (!stop.load()) {
      // Null until the worker has made the record, so early rounds just yield.
      if (dov::CTarv6Account *a = m_master.FindAccount("ACC1")) {
        // Any number other than these would be a torn or half-applied value.
        const int64_t q = a->MaxOrderQuantity();
        EXPECT_TRUE(q == -1 || q == 100 || q == 200 || q == 300) << q; // -1 before any value
        (void)a->GetValues();
        reads.fetch_add(1);
      }
      std::this_thread::yield();
    }
  });
  // Queued after the reader is running, so the first image and both changes are applied while it
  // reads.
  station.Manager().QueueRequest("ACC1", 7);
  station.Manager().QueueRequest("ACC2", 7);
  ASSERT_TRUE(WaitFor([&] {
    const dov::CTarv6Account *a = m_master.FindAccount("ACC1");
    return a && a->MaxOrderQuantity() == 300;
  }));
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_TRUE(ServerSaw("subscribe ACC1 7"));
  EXPECT_EQ(1000001, m_master.FindAccount("ACC1")->GrossLimitInclOpen());

  // The record gives back what was sent, less the name section (and the
  // list, which has its own image).
  ASSERT_TRUE(WaitFor([&] {
    const dov::CTarv6Account *a = m_master.FindAccount("ACC2");
    return a && a->GetHighestUpdate() != 0;
  }));
  qel::tools::CreditServerData data;
  std::string error;
  ASSERT_TRUE(qel::tools::ReadCreditServerData(kData, data, error));
  // The same text is parsed again to get the payload the server sent, as the expected bytes.
  const std::string sent = data.accounts.at("ACC2").payload;
  std::string changes, image;
  ASSERT_NE(0u, m_master.FindAccount("ACC2")->GetChanges(changes, 0, 0x7, &image));
  // The name section is a zero byte followed by the length-prefixed account name; the list section
  // is built alike with 200 as its first byte.
  std::string name_section(1, '\0');
  dov::AppendLengthPrefixed(name_section, "ACC2");
  std::string list_section(1, static_cast<char>(200));
  dov::AppendLengthPrefixed(list_section, image);
  // GetChanges gives the list separately in image, so it is wrapped as a section again and put at
  // the end, and the name section, which the payload lacks, is cut from the front.
  EXPECT_EQ(sent, changes.substr(name_section.size()) + list_section);
  EXPECT_EQ(name_section, changes.substr(0, name_section.size()));
}

TEST_F(CreditLinkTest, RequestsFromSeveralThreadsReachTheServerOnceEachInEachThreadsOrder) {
  Start();
  Station station(m_master, m_server.GetPort(), {});
  // Once the first request is through, the session knows its costs: a
  // request taken before them is subscribed only when they come, in name
  // order.
  station.Manager().QueueRequest("CLOCK", 7);
  // CLOCK does not begin with T, so it stays out of the counts below.
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("subscribe CLOCK 7"); }));
  constexpr int kThreads = 4;
  constexpr int kEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "T%d-%02d", t, i);
        station.Manager().QueueRequest(name, 7);
        if (i % 5 == 0)
          std::this_thread::yield();
      }
    });
  for (std::thread &t : threads)
    t.join();
  // Waits for at least 100 subscriptions, not exactly 100, so that a duplicate is reported by name
  // in the check that follows.
  ASSERT_TRUE(WaitFor([&] {
    size_t n = 0;
    for (const std::string &e : ServerEvents())
      n += e.rfind("subscribe T", 0) == 0;
    return n >= kThreads * kEach;
  }));
  std::map<int, std::vector<int>> order;
  std::map<std::string, int> times;
  for (const std::string &e : ServerEvents()) {
    int t = 0, i = 0;
    // %d reads decimal even with a leading zero, so "T2-08" gives thread 2 and index 8.
    if (std::sscanf(e.c_str(), "subscribe T%d-%d", &t, &i) == 2) {
      order[t].push_back(i);
      ++times[e];
    }
  }
  for (const auto &[name, n] : times)
    EXPECT_EQ(1, n) << name;
  // Order is checked within each thread only; how the threads interleave is left open. A missing
  // name also fails here, as the list must be 0 to 24 in full.
  for (int t = 0; t < kThreads; ++t) {
    std::vector<int> want(kEach);
    for (int i = 0; i < kEach; ++i)
      want[static_cast<size_t>(i)] = i;
    EXPECT_EQ(want, order[t]) << "thread " << t;
  }
}

TEST_F(CreditLinkTest, DroppedLinkReconnectsLogsOnAndSubscribesItsTopicsAgain) {
  Start(kData);
  Station station(m_master, m_server.GetPort(), {});
  station.Manager().QueueRequest("ACC2", 7);
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("subscribe ACC2 7"); }));
  // The first image must have arrived before the drop, or there would be no values to clear and
  // the update count below would not add up.
  ASSERT_TRUE(WaitFor([&] { return m_master.EventsStartingWith("update ACC2").size() >= 1; }));

  m_server.DropAll();
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("logon TRADER1 accepted", 2); }));
  ASSERT_TRUE(WaitFor([&] { return ServerSaw("subscribe ACC2 7", 2); }));
  // The values the link no longer supplied were cleared at the drop and
  // come back with the new image.
  ASSERT_TRUE(WaitFor([&] {
    const dov::CTarv6Account *a = m_master.FindAccount("ACC2");
    // Three updates are the first image, the clearing and the new image. The amount alone would
    // prove nothing, since it was the same before the drop. The count is tested first, so the
    // record exists by the time it is read.
    return m_master.EventsStartingWith("update ACC2").size() >= 3 && a->GrossInclOpen() == 125000.75;
  }));
  EXPECT_EQ(2u, CountOf(m_server.Events(), "encryption on"));
  EXPECT_EQ(0u, CountOf(m_server.Events(), "frame does not decipher"));
}

} // namespace
