#include "libdov/session/RouterClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/session/SessionNumber.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records every message a router client hands to its owner.
class RecordingSink : public RouterMessageSink {
public:
  std::vector<int32_t> numbers;
  std::vector<std::string> bodies;
  int OnMessage(const char *body, int length, const RouterMessageHeader &, int32_t number) override {
    numbers.push_back(number);
    bodies.emplace_back(body, static_cast<size_t>(length));
    return 0;
  }
};

// Made before the client (a base listed first), so the client is handed a
// sink that is already whole.
struct RecordedMessages {
  RecordingSink m_recorded;
};

// A router client without a connection: the tests drive its journal and its
// message layer directly.
class OfflineClient : private RecordedMessages, public RouterClient {
public:
  explicit OfflineClient(SessionRegistry &registry, RouterMessageSink *sink = nullptr)
      : RouterClient(registry, sink ? sink : &m_recorded) {}
  std::vector<int32_t> &numbers = m_recorded.numbers;
  std::vector<std::string> &bodies = m_recorded.bodies;
  void Replay(int32_t &last) { QueueReStart("rtr1", 2, "QUE1", last); }
  int Deliver(const std::string &text, int32_t number) {
    return onData(text.data(), static_cast<int>(text.size()), number);
  }
  void SetLive() {
    int32_t last = GetLastAcceptedNumber();
    OnSessionOpen(last);
    SetLastAcceptedNumber(last);
  }
  void Feed(const std::string &payload) {
    std::string frame;
    ASSERT_TRUE(FrameMessage(payload.data(), static_cast<int>(payload.size()), frame, false));
    checkIncommingMsg(frame.data(), static_cast<int>(frame.size()));
  }
  using RouterClient::OnFrameNotSent;
  using RouterClient::SendPending;
};

class RouterClientTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetBugOutTraceLevel(4);
    CreateBugFileIfMissing();
    // 12 March 2026, 10:00 in New York.
    m_env.clock.SetUtc(plat::SystemTime{2026, 3, 0, 12, 14, 0, 0, 0});
  }
  static std::string Message(int n, int day = 12) {
    char head[64];
    snprintf(head, sizeof head, "QUE1 BR1 %d A 03%02d26 093000\n", n, day);
    return head + std::string("body ") + std::to_string(n);
  }
  testkit::StationEnv m_env;
  // Free disk space in MiB as the platform would report it; negative: ask
  // the platform.
  int64_t m_freeDiskMb = -1;
  SessionRegistry m_registry{[this]() -> std::optional<uint64_t> {
    if (m_freeDiskMb < 0)
      return SessionRegistry::PlatformFreeDiskMb();
    return static_cast<uint64_t>(m_freeDiskMb);
  }};
};

TEST_F(RouterClientTest, HeaderLineTokens) {
  struct Case {
    const char *text;
    const char *queue;
    const char *sender;
    int number;
    char type;
    int month, day, year, hour, minute, second, trailing;
    const char *trailing_text;
  } cases[] = {
      {"QUE1 BRANCH1 00042 A 031226 093015\nbody", "QUE1", "BRANCH1", 42, 'A', 3, 12, 26, 9, 30, 15, 0, ""},
      {"QUE1 BR 7 Rx 123199 235959 88 some text here\nbody", "QUE1", "BR", 7, 'R', 12, 31, 99, 23, 59, 59, 88,
       "some text here"},
      {"QUE1 BR 7 A 031226\n99 trailing on the body line", "QUE1", "BR", 7, 'A', 3, 12, 26, 0, 0, 0, 0, ""},
      {"AVERYLONGQUEUENAMEINDEED B", "AVERYLONGQUEUEN", "B", 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
      {"", "", "", 0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
  };
  for (const Case &c : cases) {
    const RouterMessageHeader h = ParseRouterMessageHeader(c.text, static_cast<int>(strlen(c.text)));
    EXPECT_EQ(h.queue_name, c.queue) << c.text;
    EXPECT_EQ(h.sender_name, c.sender) << c.text;
    EXPECT_EQ(h.number, c.number) << c.text;
    EXPECT_EQ(h.type, c.type) << c.text;
    EXPECT_EQ(h.month, c.month) << c.text;
    EXPECT_EQ(h.day, c.day) << c.text;
    EXPECT_EQ(h.year, c.year) << c.text;
    EXPECT_EQ(h.hour, c.hour) << c.text;
    EXPECT_EQ(h.minute, c.minute) << c.text;
    EXPECT_EQ(h.second, c.second) << c.text;
    EXPECT_EQ(h.trailing_number, c.trailing) << c.text;
    EXPECT_EQ(h.trailing_text, c.trailing_text) << c.text;
  }
  // Only the first 319 characters count.
  const std::string long_line = "Q S 1 A 031226 093000 5 " + std::string(400, 't');
  EXPECT_EQ(ParseRouterMessageHeader(long_line.data(), static_cast<int>(long_line.size())).trailing_text.size(), 255u);
}

// The header line as it was read before it was read in one walk: the part
// read cut at its first line end, split into tokens, every number read from a
// text of its own.
RouterMessageHeader HeaderReadAsBefore(const char *text, int length) {
  RouterMessageHeader header;
  if (text == nullptr || length <= 0)
    return header;
  std::string_view scan(text, std::min<size_t>(static_cast<size_t>(length), 319));
  scan = scan.substr(0, scan.find('\n'));
  size_t pos = 0;
  auto next = [&]() -> std::string_view {
    while (pos < scan.size() && scan[pos] == ' ')
      ++pos;
    const size_t start = pos;
    while (pos < scan.size() && scan[pos] != ' ')
      ++pos;
    return scan.substr(start, pos - start);
  };
  auto twoDigits = [](std::string_view token, size_t at) {
    if (token.size() < at + 2 || !isdigit(static_cast<unsigned char>(token[at])) ||
        !isdigit(static_cast<unsigned char>(token[at + 1])))
      return 0;
    return (token[at] - '0') * 10 + (token[at + 1] - '0');
  };
  auto number = [](std::string_view token, int32_t low) {
    return ReadSessionNumber(std::string(token).c_str(), low).value;
  };
  header.queue_name = std::string(next().substr(0, 15));
  header.sender_name = std::string(next().substr(0, 15));
  header.number = number(next(), 0);
  const std::string_view type = next();
  header.type = type.empty() ? 0 : type[0];
  const std::string_view date = next();
  header.month = twoDigits(date, 0);
  header.day = twoDigits(date, 2);
  header.year = twoDigits(date, 4);
  const std::string_view time = next();
  header.hour = twoDigits(time, 0);
  header.minute = twoDigits(time, 2);
  header.second = twoDigits(time, 4);
  header.trailing_number = number(next(), std::numeric_limits<int32_t>::min());
  while (pos < scan.size() && scan[pos] == ' ')
    ++pos;
  std::string_view rest = scan.substr(pos);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' '))
    rest.remove_suffix(1);
  header.trailing_text = std::string(rest.substr(0, 255));
  return header;
}

// Every header kind the router sends and the odd ones a peer could, read the
// one-walk way and the way before: the same fields, to the byte.
TEST_F(RouterClientTest, HeaderReadInOneWalkAsBefore) {
  const std::string longName(40, 'N');
  const std::string longText(400, 't');
  const std::string cases[] = {
      "ORDERS RTR 1 X 122926 093000\nbody",
      "ORDERS RTR 299999 A 122926 093000\nNYSE RTR 299999 A 122926 093000\n",
      "QUE1 BRANCH1 00042 A 031226 093015\r\nbody",
      "QUE1 BR 7 Rx 123199 235959 88 some text here\nbody",
      "QUE1 BR 7 R 123199 235959 -88 text with  double  spaces   \r \r\nbody",
      "QUE1 BR 7 A 031226\n99 trailing on the body line",
      "QUE1 BR 7 A 031226 093015 +12 plus\n",
      "QUE1 BR 7 A 031226 093015 12abc 34\n",
      "QUE1 BR 0x10 A 0312 0930\n",
      "QUE1 BR -5 A 1A1226 09x015\n",
      "QUE1 BR 99999999999999999999999999 A 031226 093015 -99999999999999999999\n",
      "QUE1 BR 2147483647 A 031226 093015 -2147483648\n",
      "   QUE1    BR   7   A   031226   093015   5   \n",
      "QUE1\tTAB BR\t7 \t7 A 031226 093015 \t-3 tabbed\ttext\n",
      "QUE1 BR 7\r A\r 031226\r 093015\r 5\r\n",
      "Q\n",
      "\n",
      " ",
      "",
      "QUE1 BR 7 A 031226 093015 1 " + longText,
      "QUE1 BR 7 A 031226 093015 1 " + longText + "\nmore",
      longName + " " + longName + " 7 A 031226 093015",
      longName + longName + longName + longName + longName + longName + longName + longName + " 7 A",
      "AVERYLONGQUEUENAMEINDEED B",
      std::string("QUE1 BR 7\0 A 031226 093015 4\0 nul\0inside\n", 42),
      std::string("QU\0E BR 7 A 031226 093015\n", 27),
  };
  for (const std::string &text : cases) {
    for (const int length : {static_cast<int>(text.size()), static_cast<int>(text.size()) / 2, 319, 318, 20, 1}) {
      if (length > static_cast<int>(text.size()) || length <= 0)
        continue;
      const RouterMessageHeader now = ParseRouterMessageHeader(text.data(), length);
      const RouterMessageHeader before = HeaderReadAsBefore(text.data(), length);
      const std::string what = text.substr(0, 60) + " (" + std::to_string(length) + ")";
      EXPECT_EQ(now.queue_name, before.queue_name) << what;
      EXPECT_EQ(now.sender_name, before.sender_name) << what;
      EXPECT_EQ(now.number, before.number) << what;
      EXPECT_EQ(now.type, before.type) << what;
      EXPECT_EQ(now.month, before.month) << what;
      EXPECT_EQ(now.day, before.day) << what;
      EXPECT_EQ(now.year, before.year) << what;
      EXPECT_EQ(now.hour, before.hour) << what;
      EXPECT_EQ(now.minute, before.minute) << what;
      EXPECT_EQ(now.second, before.second) << what;
      EXPECT_EQ(now.millisecond, before.millisecond) << what;
      EXPECT_EQ(now.trailing_number, before.trailing_number) << what;
      EXPECT_EQ(now.trailing_text, before.trailing_text) << what;
    }
  }
  EXPECT_EQ(ParseRouterMessageHeader(nullptr, 5).queue_name, "");
  EXPECT_EQ(ParseRouterMessageHeader("Q S 1", -1).queue_name, "");
}

TEST_F(RouterClientTest, HeaderNumbersOutOfRangeReadAsZeroAndNameThePeer) {
  const char text[] = "QUE1 BR1 2147483648 A 031226 093015 -2147483649\nbody";
  const RouterMessageHeader h = ParseRouterMessageHeader(text, static_cast<int>(strlen(text)));
  EXPECT_EQ(h.number, 0);
  EXPECT_EQ(h.trailing_number, 0);
  EXPECT_EQ(h.hour, 9);
  const std::string log = testkit::ReadAll(GetBugFilePath());
  EXPECT_THAT(log, HasSubstr("Session number out of range: header message '2147483648' from 'QUE1 BR1' read as 0"));
  EXPECT_THAT(log, HasSubstr("Session number out of range: header trailing '-2147483649' from 'QUE1 BR1' read as 0"));
  // In range, nothing is told.
  const char fine[] = "QUE1 BR1 2147483647 A 031226 093015 -2147483648\nbody";
  const RouterMessageHeader g = ParseRouterMessageHeader(fine, static_cast<int>(strlen(fine)));
  EXPECT_EQ(g.number, 2147483647);
  EXPECT_EQ(g.trailing_number, INT32_MIN);
  EXPECT_EQ(testkit::ReadAll(GetBugFilePath()), log);
}

// The header's numbers read as the session's number reader reads the token
// (its value, or 0 out of the range): plain digits are read in place, every
// other token as before.
TEST_F(RouterClientTest, HeaderNumbersReadAsTheSessionReaderReadsTheirTokens) {
  const auto oldWay = [](const std::string &token, int32_t low) {
    const SessionNumberRead read = ReadSessionNumber(token.c_str(), low);
    return read.out_of_range ? 0 : read.value;
  };
  const std::string tokens[] = {"0",          "7",          "00042",      "123456789",  "999999999",   "000000000",
                                "0000000001", "1234567890", "2147483647", "2147483648", "9999999999",  "-1",
                                "+5",         "-0",         "12a",        "a12",        "1\t",         "\t5",
                                "12\r",       "1.5",        "99999999x",  "x",          "-2147483648", "-2147483649"};
  for (const std::string &token : tokens) {
    const std::string text = "QUE1 BR1 " + token + " A 031226 093015 " + token;
    const RouterMessageHeader h = ParseRouterMessageHeader(text.c_str(), static_cast<int>(text.size()));
    EXPECT_EQ(h.number, oldWay(token, 0)) << token;
    EXPECT_EQ(h.trailing_number, oldWay(token, INT32_MIN)) << token;
  }
  // No trailing token: 0, as no digits read.
  const char none[] = "QUE1 BR1 5 A 031226 093015";
  EXPECT_EQ(ParseRouterMessageHeader(none, static_cast<int>(strlen(none))).trailing_number, oldWay("", INT32_MIN));
}

TEST_F(RouterClientTest, HeaderTimeAsFileTime) {
  RouterMessageHeader h;
  h.year = 18;
  h.month = 3;
  h.day = 5;
  h.hour = 9;
  h.minute = 30;
  plat::FileTime expected = 0;
  ASSERT_TRUE(plat::SystemTimeToFileTime(plat::SystemTime{2018, 3, 0, 5, 9, 30, 0, 0}, expected));
  EXPECT_EQ(SystemTimeRecordToFileTime(&h), expected);
  EXPECT_EQ(SystemTimeRecordToFileTime(nullptr), 0);
  h.month = 13;
  EXPECT_EQ(SystemTimeRecordToFileTime(&h), 0);
}

TEST_F(RouterClientTest, DateCodes) {
  OfflineClient client(m_registry);
  EXPECT_EQ(client.MakeQueueDateCode(), ".03C");
  EXPECT_EQ(RouterClient::MakeDayCode(1), ".03B");
  EXPECT_EQ(RouterClient::MakeDayCode(12), ".02S"); // 28 February
}

TEST_F(RouterClientTest, HousekeepingKeepsTodayAndTheTwoLatestEarlierDays) {
  const std::string base = m_env.File("qel");
  auto make = [&](int days_back, const char *queue) {
    const std::string path = base + "_rtr1_2_" + queue + "_RtrQueueMsgs" + RouterClient::MakeDayCode(days_back);
    testkit::WriteAll(path, "x");
    return path;
  };
  const std::string today = make(0, "QUE1");
  const std::string yesterday = make(1, "QUE1");
  const std::string two_back = make(4, "QUE1");
  const std::string three_back = make(6, "QUE1");
  const std::string three_back_other = make(6, "QUE2");
  const std::string old = make(40, "QUE1");
  const std::string ancient = make(120, "QUE1");
  RouterClient::DeleteOldRtrQueueMsgFiles(); // the program's start-up step
  for (const std::string &kept : {today, yesterday, two_back, ancient})
    EXPECT_TRUE(plat::FileExists(kept)) << kept;
  for (const std::string &gone : {three_back, three_back_other, old})
    EXPECT_FALSE(plat::FileExists(gone)) << gone;
  make(6, "QUE1");
  OfflineClient client(m_registry); // a client never clears journals itself
  EXPECT_TRUE(plat::FileExists(three_back));
}

TEST_F(RouterClientTest, SendWindowSizes) {
  OfflineClient client(m_registry);
  struct Case {
    long in;
    long out;
  } cases[] = {{5, 5}, {0, 5}, {-3, 5}, {230, 230}, {231, 229}, {1, 1}};
  for (const Case &c : cases) {
    client.SetSendMsgWindowSize(c.in);
    EXPECT_EQ(client.GetSendMsgWindowSize(), c.out) << c.in;
  }
}

TEST_F(RouterClientTest, SendChecksRunBeforeTheConnectionCheck) {
  OfflineClient client(m_registry);
  const std::string long_destination(273, 'd');
  EXPECT_EQ(client.SendMsg(long_destination.c_str(), 'O', "x"), RouterClient::kDestinationTooLong);
  EXPECT_EQ(client.SendMsg("", 'O', "x"), RouterClient::kMissing);
  EXPECT_EQ(client.SendMsg(nullptr, 'O', "x"), RouterClient::kMissing);
  EXPECT_EQ(client.SendMsg("ORDERS", 'O', nullptr), RouterClient::kMissing);
  EXPECT_EQ(client.SendMsg("ORDERS", 'O', ""), RouterClient::kNotConnected);
  EXPECT_EQ(client.GetPendingCount(), 0u);
}

TEST_F(RouterClientTest, ShortDiskDisablesTheJournal) {
  m_freeDiskMb = 99;
  OfflineClient client(m_registry);
  client.open("rtr1", 2, "QUE1", "TRADER1", "pw", false);
  EXPECT_FALSE(client.IsJournalEnabled());
  m_freeDiskMb = 100;
  client.open("rtr1", 2, "QUE1", "TRADER1", "pw", false);
  EXPECT_TRUE(client.IsJournalEnabled());
  m_freeDiskMb = -1;
  EXPECT_EQ(client.GetPort(), 2092);
}

TEST_F(RouterClientTest, JournalReplayHandsOutOnlyWhatTheSessionLacks) {
  m_freeDiskMb = 1000;
  {
    OfflineClient writer(m_registry);
    writer.open("rtr1", 2, "QUE1", "TRADER1", "pw", false);
    int32_t last = 0;
    writer.Replay(last);
    for (int n = 1; n <= 120; ++n)
      writer.Deliver(Message(n), n);
    EXPECT_EQ(writer.GetJournal().GetRecordCount(), 120);
    // Out of line: a message dated another day, and a gap, are not journaled.
    writer.Deliver(Message(121, 11), 121);
    writer.Deliver(Message(122), 122);
    EXPECT_EQ(writer.GetJournal().GetRecordCount(), 120);
  }
  struct Case {
    int32_t last;
    size_t replayed;
    int32_t after;
  } cases[] = {{0, 120, 120}, {120, 0, 120}, {100, 20, 120}, {130, 0, 130}};
  for (const Case &c : cases) {
    OfflineClient reader(m_registry);
    reader.open("rtr1", 2, "QUE1", "TRADER1", "pw", false);
    int32_t last = c.last;
    reader.Replay(last);
    EXPECT_EQ(reader.numbers.size(), c.replayed) << c.last;
    EXPECT_EQ(last, c.after) << c.last;
    if (!reader.numbers.empty()) {
      EXPECT_EQ(reader.numbers.front(), c.last + 1);
      EXPECT_EQ(reader.bodies.back(), "body 120");
    }
    // Replayed messages are not journaled a second time.
    EXPECT_EQ(reader.GetJournal().GetRecordCount(), 120) << c.last;
  }
  m_freeDiskMb = -1;
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), HasSubstr("restart complete, reProcessed 120 Msgs"));
}

TEST_F(RouterClientTest, ReplayEndsAtARecordThatIsNotTheMessageFiledThere) {
  m_freeDiskMb = 1000;
  {
    OfflineClient writer(m_registry);
    writer.open("rtr1", 2, "QUE1", "TRADER1", "pw", false);
    int32_t last = 0;
    writer.Replay(last);
    writer.Deliver(Message(1), 1);
    // What a damaged record that still deciphers looks like: another message.
    writer.Deliver(Message(7), 2);
    writer.Deliver(Message(3), 3);
    ASSERT_EQ(writer.GetJournal().GetRecordCount(), 3);
  }
  OfflineClient reader(m_registry);
  reader.open("rtr1", 2, "QUE1", "TRADER1", "pw", false);
  int32_t last = 0;
  reader.Replay(last);
  EXPECT_THAT(reader.numbers, ElementsAre(1));
  EXPECT_EQ(last, 1); // the router is asked for 2 on
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), HasSubstr("record 2 of"));
  // Nothing is appended behind the damage.
  const size_t size = testkit::ReadAll(reader.GetJournalPath()).size();
  reader.Deliver(Message(2), 2);
  EXPECT_THAT(reader.numbers, ElementsAre(1, 2));
  EXPECT_EQ(testkit::ReadAll(reader.GetJournalPath()).size(), size);
  m_freeDiskMb = -1;
}

TEST_F(RouterClientTest, ReopeningDoesNotReplayTheMessageAwaitingItsDeferredOk) {
  m_freeDiskMb = 1000;
  OfflineClient client(m_registry);
  client.DeferOk();
  client.open("rtr1", 2, "QUE1", "TRADER1", "pw", false);
  client.SetLive();
  client.Feed("1\n" + Message(1));
  ASSERT_EQ(client.GetDeferredNumber(), 1);
  ASSERT_EQ(client.GetJournal().GetRecordCount(), 1);
  // The connection came back while the owner was still busy with message 1.
  client.SetLive();
  EXPECT_THAT(client.numbers, ElementsAre(1));
  EXPECT_EQ(client.GetLastAcceptedNumber(), 0);
  client.Feed("1\n" + Message(1)); // the router's repeat
  EXPECT_THAT(client.numbers, ElementsAre(1));
  client.AckDeferredMsg();
  EXPECT_EQ(client.GetLastAcceptedNumber(), 1);
  client.Feed("2\n" + Message(2));
  EXPECT_THAT(client.numbers, ElementsAre(1, 2));
  EXPECT_EQ(client.GetJournal().GetRecordCount(), 2);
  m_freeDiskMb = -1;
}

TEST_F(RouterClientTest, DataFrameCutOffByALostConnectionIsQueuedAgain) {
  OfflineClient client(m_registry);
  std::string frame;
  const std::string payload = "0\nORDERS O\n<DOVFIX 35=\"D\"/>";
  ASSERT_TRUE(FlipFlop::FrameMessage(payload.data(), static_cast<int>(payload.size()), frame, false));
  client.OnFrameNotSent(frame);
  EXPECT_EQ(client.GetPendingCount(), 1u);
  std::string control;
  ASSERT_TRUE(FlipFlop::FrameMessage("OK 5", 4, control, false));
  client.OnFrameNotSent(control); // only data messages come back
  EXPECT_EQ(client.GetPendingCount(), 1u);
}

TEST_F(RouterClientTest, OwnerExceptionsAreContained) {
  class Throwing : public RouterMessageSink {
  public:
    int OnMessage(const char *, int, const RouterMessageHeader &, int32_t) override {
      throw std::runtime_error("boom");
    }
  } sink;
  OfflineClient client(m_registry, &sink);
  EXPECT_EQ(client.Deliver(Message(1), 1), 0);
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), HasSubstr("boom"));
}

} // namespace
} // namespace dov
