/*
 * Drives RouterIntake with fakes around it and checks what comes out at the far side: the
 * appliers' calls, the boxes and notices, the posts to the frame, and the settings written.
 * Messages go in through OnData or OnBookData with a header dated by a fake clock, pass the skip
 * and repeat tests, and reach a recording applier whose hook can throw, send more messages or kill
 * the process. A restart is played by building a new InFlightKey and a new intake over the same
 * file, since that file and the settings are all that pass from one run to the next. The first two
 * tests need no intake and check the text of the key alone.
 */
#include "app/document/RouterIntake.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DataFileStore.h"
#include "app/orders/appliers/testing/RecordingAppliers.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The message key as it was made before it was written in one piece, against
// queue names of every length (the longest a header gives and longer), bytes
// a peer could send, and numbers at their ends.
TEST(RouterIntakeKey, MessageKeyIsTheQueueAndNumberAsBefore) {
  // The 16-character queue is the tightest fit for the stack buffer: 16, the dash and the 11
  // characters of -2147483648 make 28, all that RouterMessageKeyText::m_short holds. The queue
  // with a zero byte inside is built with an explicit length, because a plain literal would end at
  // that byte and the case would test "Q" again.
  const std::string queues[] = {"",
                                "Q",
                                "QUE1",
                                "ORDERS",
                                std::string(15, 'Q'),
                                std::string(16, 'R'),
                                std::string(17, 'S'),
                                std::string(40, 'T'),
                                std::string("Q\0E", 3),
                                "sp ace-",
                                "\xff\x80"};
  // The lowest number is written as -2147483647 - 1 because 2147483648 does not fit an int and the
  // minus sign is applied only after the literal is read.
  const int32_t numbers[] = {0, 1, 9, 10, 42, 99999, 100000, -1, -10, 2147483647, -2147483647 - 1};
  for (const std::string &queue : queues) {
    for (const int32_t number : numbers) {
      dov::RouterMessageHeader header;
      header.queue_name = queue;
      header.number = number;
      EXPECT_EQ(RouterIntake::MessageKey(header), queue + "-" + std::to_string(number)) << queue << " " << number;
      // The look-up's key, written on the stack, is the same text.
      EXPECT_EQ(RouterMessageKeyText(header).View(), queue + "-" + std::to_string(number)) << queue << " " << number;
    }
  }
}

// The in-flight record written from the queue and the number leaves the
// file byte for byte as the whole key's text leaves it, over queues up to
// and past the record's room (cut inside the queue, at the dash, inside the
// number), odd bytes, and numbers at their ends; a short key after a long
// one leaves the same stale bytes behind its end mark, and the next start
// reads the same leftover.
TEST(RouterIntakeKey, InFlightRecordOfQueueAndNumberIsTheKeysText) {
  // The 80-character queue comes first so that the record is filled to its end; the short keys
  // after it then have old bytes behind their end mark, which both ways of writing must leave
  // alike.
  const std::string queues[] = {std::string(80, 'L'),
                                "",
                                "QUE1",
                                "ORDERS",
                                std::string(15, 'Q'),
                                std::string(17, 'S'),
                                std::string(49, 'N'),
                                std::string(50, 'T'),
                                std::string(59, 'U'),
                                std::string(60, 'V'),
                                std::string(61, 'W'),
                                std::string(62, 'X'),
                                std::string("Q\0E", 3),
                                "sp ace-",
                                "\xff\x80"};
  const int32_t numbers[] = {0, 7, 42, 99999, -1, 2147483647, -2147483647 - 1};
  testkit::TempDir dir{true};
  const std::string oldPath = dir.File("old.key");
  const std::string newPath = dir.File("new.key");
  // Two writers, each with its own file: one is given the finished text of the key, the other the
  // queue and the number, and the files are compared after each step.
  InFlightKey whole(oldPath);
  InFlightKey parts(newPath);
  char router = 'O';
  for (const std::string &queue : queues) {
    for (const int32_t number : numbers) {
      // The router letter changes with each key, so a letter left standing from the key before
      // would show in the comparison of the leftovers.
      router = router == 'O' ? 'B' : 'O';
      whole.Begin(router, queue + "-" + std::to_string(number));
      parts.Begin(router, queue, number);
      // Read while the key is still open, before any Clear, which is the state a crash would leave
      // on disk.
      const std::string written = testkit::ReadAll(oldPath);
      ASSERT_EQ(written.size(), InFlightKey::kRecordSize);
      EXPECT_EQ(testkit::ReadAll(newPath), written) << queue << " " << number;
      // New objects over the same two files stand for the next start. The old writers stay alive
      // and are used again below.
      InFlightKey oldStart(oldPath);
      InFlightKey newStart(newPath);
      char oldRouter = 0;
      char newRouter = 0;
      std::string oldKey;
      std::string newKey;
      // Compares the two answers with each other and not with true, so this test asks for equal
      // behaviour; the tests of a crashed run check that a leftover is really found.
      EXPECT_EQ(newStart.TakeLeftover(newRouter, newKey), oldStart.TakeLeftover(oldRouter, oldKey));
      EXPECT_EQ(newRouter, oldRouter);
      EXPECT_EQ(newKey, oldKey) << queue << " " << number;
      // A clean end leaves nothing in either.
      whole.Begin(router, queue + "-" + std::to_string(number));
      parts.Begin(router, queue, number);
      whole.Clear();
      parts.Clear();
      EXPECT_EQ(testkit::ReadAll(newPath), testkit::ReadAll(oldPath)) << queue << " " << number;
    }
  }
  // The key's text itself is cut as before: the longest it keeps.
  InFlightKey cut(dir.File("cut.key"));
  // 70 characters are more than the record keeps. Three of its bytes are taken by the router
  // letter, the blank after it and the end mark, so the key read back has kRecordSize - 3
  // characters.
  cut.Begin('O', std::string(70, 'K'));
  char leftRouter = 0;
  std::string left;
  InFlightKey cutStart(dir.File("cut.key"));
  ASSERT_TRUE(cutStart.TakeLeftover(leftRouter, left));
  EXPECT_EQ(left, std::string(InFlightKey::kRecordSize - 3, 'K'));
}

// Answers all three roles from fixed texts and from public fields that a test sets before sending,
// and records the calls that change something. The station, trader and branch names matter to the
// disconnect test, whose requests must name STA1 and TRADER_BR1 to be obeyed.
class FakeIntakeHost : public RouterIntakeHost {
public:
  std::string GetStationId() const override { return "STA1"; }
  std::string GetBranch() const override { return "BR1"; }
  std::string GetTraderName() const override { return "TRADER"; }
  std::string GetQueToView() const override { return "QUE1"; }
  int64_t GetStoredTimeSkew() const override { return storedSkew; }
  // Keeps the contract of the role: an unknown skew (-1) counts as 0 in force, while the stored
  // value still lets the intake tell "unknown" from "known to be 0".
  int64_t GetCurrentTimeSkew() const override { return storedSkew == -1 ? 0 : storedSkew; }
  bool IsStartupMode() const override { return startup; }
  // Clears the mode as well as counting, so later messages find it ended; a test that wants to see
  // whether it ends again sets startup back to true.
  void EndStartupMode() override {
    startup = false;
    ++startupEnds;
  }
  bool IsReplayingJournal() const override { return replaying; }
  bool TakeRouterChanged(std::string &server) override {
    // A switch is handed out once: the flag is cleared on the first call, so a second report would
    // mean that the intake made one up.
    if (!routerChanged)
      return false;
    routerChanged = false;
    server = "BACKUP1";
    return true;
  }
  // Kept as the outbox writes it.
  int ReportServerChange(const RouterServerChange &change) override {
    sent.push_back(std::string("Problem J ") + FormatServerChange(change));
    return 0;
  }
  void DisconnectAll(bool logOff) override { disconnects.push_back(logOff); }
  void OnLoggedOff() override { ++logOffs; }
  bool IsClosing() const override { return false; }
  std::string GetHelpDeskPhone() const override { return "555-0100"; }
  // The map holds the last value written for a key, and a key that was never written is absent,
  // which lets a test check with count() that a setting was left alone.
  void WriteRouterSetting(const std::string &key, const std::string &value) override { settings[key] = value; }

  // Unknown by default, so catching up does not end the start-up mode unless a test stores a skew.
  int64_t storedSkew = -1;
  bool startup = true;
  int startupEnds = 0;
  bool replaying = false;
  bool routerChanged = false;
  std::vector<std::string> sent;
  std::vector<bool> disconnects;
  int logOffs = 0;
  std::map<std::string, std::string> settings;
};

// Members are built in the order of their declaration and destroyed in reverse, and the order here
// is needed: the clock before the object that puts it in force, the directory before the in-flight
// file in it, the file store before the trace store that points to it, and the intake last,
// because it takes references to the host, the appliers, the element rows, the store and the
// in-flight key.
class RouterIntakeTest : public ::testing::Test {
protected:
  RouterIntakeTest() : m_scopedClock(m_clock), m_inFlight(m_dir.File("inflight.key")), m_store(&m_files) {
    m_intake.SetPorts(m_ports.Ports());
  }

  // A header sent now (New York time of the fake clock: 09:30 on 5 January 2026).
  static dov::RouterMessageHeader Header(const std::string &queue, int32_t number, char type = 'X',
                                         int secondsAgo = 0) {
    dov::RouterMessageHeader h;
    h.queue_name = queue;
    h.sender_name = "SRC";
    h.number = number;
    h.type = type;
    h.year = 26;
    h.month = 1;
    h.day = 5;
    // Counts back from 34200, the seconds of 09:30:00. With secondsAgo 61 that gives 34139, which
    // splits into 9:28:59. The date is not moved, so secondsAgo must not go past midnight.
    const int seconds = 9 * 3600 + 30 * 60 - secondsAgo;
    h.hour = seconds / 3600;
    h.minute = seconds / 60 % 60;
    h.second = seconds % 60;
    return h;
  }
  void Send(const std::string &body, const dov::RouterMessageHeader &header) {
    // Passes the key made from the header. Some tests call OnData with an empty key instead, to
    // show that skipping and the in-flight record work from the header.
    m_intake.OnData(body, header, RouterIntake::MessageKey(header));
  }
  void Send(const std::string &body, int32_t number, char type = 'X') { Send(body, Header("QUE1", number, type)); }

  dov::ScopedBugOut m_bugOut;
  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock;
  // The element rows the station's modules add.
  CBarDoc m_doc;
  FakeDocumentPorts m_ports;
  FakeIntakeHost m_host;
  RecordingAppliers m_appliers;
  InFlightKey m_inFlight;
  CDataFileStore m_files;
  RouterTraceStore m_store;
  // The element rows come from a real document, so the tag tests run against the table the modules
  // fill and not against a copy that could drift from it.
  RouterIntake m_intake{RolesOf(m_host), m_appliers, m_doc.Modules().Elements(), m_store, m_inFlight};
};

// The body plays no part in the test for repeats; queue, number and New York day decide. A repeat
// leaves no notice, unlike a message on the skip list. "QUE1--1" in the expected keys is the
// queue, the dash and the number -1.
TEST_F(RouterIntakeTest, RepeatsAreDroppedByQueueAndNumber) {
  Send("<QelNotice a=1/>", 1);
  Send("<QelNotice a=2/>", 2);
  Send("<QelNotice a=1/>", 1);                        // the rewind of a switch
  Send("<QelNotice b=1/>", Header("QUE2", 1, 'X'));   // another queue
  Send("<QelNotice a=2/>", Header("QUE1", 2, 'X'));   // a repeat again
  Send("<QelNotice n=-1/>", Header("QUE1", -1, 'X')); // never a repeat
  Send("<QelNotice n=-1/>", Header("QUE1", -1, 'X'));
  EXPECT_THAT(m_appliers.Keys(), ElementsAre("QUE1-1", "QUE1-2", "QUE2-1", "QUE1--1", "QUE1--1"));
  EXPECT_THAT(m_ports.frame.notices, IsEmpty());
}

// The routers number each New York day's messages from 1 again: after
// midnight, number 1 is the new day's first message, not a repeat; repeats
// within the new day are still dropped.
TEST_F(RouterIntakeTest, ANewNewYorkDayStartsTheNumbersAgain) {
  Send("<QelNotice a=1/>", 1);
  Send("<QelNotice a=2/>", 2);
  m_intake.OnBookData("<Book a=1/>", Header("BQ", 1));
  m_clock.AdvanceMs(24ull * 3600 * 1000);
  // Header() is fixed to 5 January, so the new day's messages need their day set by hand to agree
  // with the advanced clock.
  auto nextDay = [](const std::string &queue, int32_t number) {
    dov::RouterMessageHeader header = Header(queue, number);
    header.day = 6;
    return header;
  };
  Send("<QelNotice b=1/>", nextDay("QUE1", 1));
  Send("<QelNotice b=1/>", nextDay("QUE1", 1));
  Send("<QelNotice b=2/>", nextDay("QUE1", 2));
  m_intake.OnBookData("<Book b=1/>", nextDay("BQ", 1));
  // A late repeat of the day before is still a repeat.
  Send("<QelNotice a=2/>", 2);
  // Six of the nine messages arrive: the second QUE1-1 of the new day and the late QUE1-2 of the
  // old day are dropped. The old day's numbers must therefore be kept after the new day has begun.
  EXPECT_THAT(m_appliers.Keys(), ElementsAre("QUE1-1", "QUE1-2", "BQ-1", "QUE1-1", "QUE1-2", "BQ-1"));
}

TEST_F(RouterIntakeTest, ApplierExceptionIsCaughtSkippedAndToldOnce) {
  m_host.startup = false;
  m_intake.SetAsyncMsgProcessing(true);
  // Starts with one key on the list, so the setting written later shows that a new key is appended
  // after "|" and does not replace the old ones.
  m_intake.LoadSkipLists("QUE9-4", "", "", "");
  m_appliers.during = [](const RouterMessage &m) {
    if (m.header.number == 2)
      throw std::runtime_error("bad field");
  };
  Send("<QelNotice a=1/>", 1);
  Send("<QelNotice a=2/>", 2);
  Send("<QelNotice a=3/>", 3);
  // The hook runs before the recorder lists the call, so a message whose hook throws does not
  // appear in Keys().
  EXPECT_THAT(m_appliers.Keys(), ElementsAre("QUE1-1", "QUE1-3"));
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].caption, "Skip Message Alert");
  EXPECT_EQ(m_ports.notifier.boxes[0].text,
            "QEL Error in OnData() from Message QUE1-2.  Message will be skipped on restart.");
  EXPECT_EQ(m_host.settings["SkipMessage"], "QUE9-4|QUE1-2");
  ASSERT_EQ(m_ports.frame.notices.size(), 1u);
  EXPECT_THAT(m_ports.frame.notices[0], HasSubstr("QUE1-2"));
  EXPECT_THAT(m_ports.frame.notices[0], HasSubstr("<QelNotice a=2/>"));
  // Every message is acknowledged, the faulting one too.
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgAckRouterMessage), 3u);

  // A second fault while the first alert is open shows no second box; the
  // key is kept all the same.
  m_appliers.during = [](const RouterMessage &) { throw 42; };
  // The hook now throws an int, which a handler for std::exception alone would let through, so
  // this also checks that the guard catches any type.
  Send("<QelNotice a=4/>", 4);
  EXPECT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_host.settings["SkipMessage"], "QUE9-4|QUE1-2|QUE1-4");
  EXPECT_TRUE(m_intake.Skips().keys.count("QUE1-4"));
}

TEST_F(RouterIntakeTest, SkipListedMessagesAreDroppedButNoted) {
  // Yesterday's today list no longer counts.
  m_intake.LoadSkipLists("QUE1-2|QUE1-5", "20260105|QUE1-3", "", "20260104|BQ-1");
  // The list is dated 20260104 and the clock stands on 5 January, so the whole list is dropped,
  // its key included.
  EXPECT_EQ(m_intake.BookSkips().keys.size(), 0u);
  for (int n = 1; n <= 4; ++n)
    Send("<QelNotice n=" + std::to_string(n) + "/>", n);
  // Number 2 is stopped by the lasting list and number 3 by today's list, whose date matches the
  // clock; numbers 1 and 4 are on neither.
  EXPECT_THAT(m_appliers.Keys(), ElementsAre("QUE1-1", "QUE1-4"));
  ASSERT_EQ(m_ports.frame.notices.size(), 2u);
  EXPECT_THAT(m_ports.frame.notices[0], HasSubstr("QUE1-2"));
  EXPECT_THAT(m_ports.frame.notices[1], HasSubstr("<QelNotice n=3/>"));
}

// Over odd queues and numbers, of both routers: a listed message is
// skipped and noted under its key, the one beside it is applied, and while a
// message is applied the in-flight file holds its key as the text would.
TEST_F(RouterIntakeTest, SkipListsAndTheInFlightRecordFindTheKeyOfAnyQueue) {
  struct Case {
    std::string queue;
    int32_t number;
  };
  const Case cases[] = {{"QUE1", 5},
                        {"Q", 0},
                        {std::string(15, 'Q'), 99999},
                        {std::string(17, 'S'), 3},
                        {std::string(70, 'T'), 12345},
                        {"sp ace-", -1},
                        {"\xff\x80", 2147483647},
                        {"NEG", -2147483647 - 1}};
  for (const bool book : {false, true}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(c.queue + " " + std::to_string(c.number) + (book ? " book" : " order"));
      const std::string key = c.queue + "-" + std::to_string(c.number);
      // The neighbour is normally one higher. At 2147483647 adding one would overflow a signed
      // int, which is undefined, so the neighbour there is one lower.
      const int32_t next = c.number == 2147483647 ? c.number - 1 : c.number + 1;
      // A new recorder and a new intake for each case keep seen numbers and skip keys from
      // carrying over. The file name stays the same, so a record may still hold bytes of a longer
      // key from a case before.
      RecordingAppliers appliers;
      InFlightKey inFlight(m_dir.File("odd.key"));
      RouterIntake intake(RolesOf(m_host), appliers, m_doc.Modules().Elements(), m_store, inFlight);
      intake.SetPorts(m_ports.Ports());
      // The order router's list has the key at its end and the book router's at its start, so the
      // split at "|" is tried at both ends.
      intake.LoadSkipLists(book ? "" : "OTHER-1|" + key, "", book ? key + "|OTHER-1" : "", "");
      std::vector<std::string> records;
      // Reads the file from inside the applier, the moment at which the key has to be on disk
      // already if a crash is to leave it behind.
      appliers.during = [&](const RouterMessage &) {
        records.push_back(testkit::ReadAll(m_dir.File("odd.key")).substr(0, InFlightKey::kRecordSize));
      };
      const size_t noticesBefore = m_ports.frame.notices.size();
      for (const int32_t number : {c.number, next}) {
        if (book)
          intake.OnBookData("<Book a=1/>", Header(c.queue, number));
        else
          intake.OnData("<QelNotice/>", Header(c.queue, number), "");
      }
      const std::string nextKey = c.queue + "-" + std::to_string(next);
      EXPECT_THAT(appliers.Keys(), ElementsAre(nextKey));
      ASSERT_EQ(m_ports.frame.notices.size(), noticesBefore + 1);
      EXPECT_THAT(m_ports.frame.notices.back(), HasSubstr("Router message " + key + " skipped (it failed before)"));
      // One record and not two: the listed message was dropped before it reached an applier, so
      // the hook saw the neighbour alone.
      ASSERT_EQ(records.size(), 1u);
      const std::string kept = nextKey.substr(0, InFlightKey::kRecordSize - 3);
      // Compares the router letter, the blank, the key and its end mark, and stops there because
      // old bytes may follow. The key of the 70-character queue is cut to the record's room, so
      // its number is not in the file.
      EXPECT_EQ(records[0].substr(0, 2 + kept.size() + 1), std::string(book ? "B " : "O ") + kept + '\0');
    }
  }
}

TEST_F(RouterIntakeTest, FullSkipSettingKeepsItsLimitAndTheKeyGoesBesideIt) {
  // 4090 characters, a "|" and the 6 of "QUE1-7" make 4097, above kSkipSettingLimit (4095). The
  // key therefore goes to the dated today setting, and the full setting is not written at all.
  const std::string full = std::string(4090, 'K');
  m_intake.LoadSkipLists(full, "", "", "");
  m_appliers.during = [](const RouterMessage &) { throw std::runtime_error("x"); };
  Send("<QelNotice/>", 7);
  EXPECT_EQ(m_host.settings.count("SkipMessage"), 0u);
  EXPECT_EQ(m_host.settings[RouterIntake::kSkipTodayKey], "20260105|QUE1-7");
  // In this run the key counts at once, whichever setting holds it.
  EXPECT_TRUE(m_intake.Skips().keys.count("QUE1-7"));
}

TEST_F(RouterIntakeTest, NoAcknowledgementPostsWithoutAsynchronousProcessing) {
  Send("<QelNotice/>", 1);
  Send("<QelNotice/>", 1);
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgAckRouterMessage), 0u);
}

TEST_F(RouterIntakeTest, AMessageArrivingDuringAnotherFollowsIt) {
  bool nested = false;
  m_appliers.during = [&](const RouterMessage &m) {
    if (m.header.number == 1 && !nested) {
      nested = true; // a box or the replay pump let the socket deliver more
      Send("<QelNotice a=2/>", 2);
      Send("<QelNotice a=3/>", 3);
      // Both nested calls have returned by now without applying anything; their messages sit in
      // the queue until number 1 is done.
      EXPECT_EQ(m_intake.WaitingCount(), 2u);
    }
  };
  Send("<QelNotice a=1/>", 1);
  // A single outer call applied all three: the queue is emptied before that call returns, in the
  // order of arrival.
  EXPECT_THAT(m_appliers.Keys(), ElementsAre("QUE1-1", "QUE1-2", "QUE1-3"));
  EXPECT_EQ(m_intake.WaitingCount(), 0u);
}

// During the journal replay the intake lets the loop run every 250
// messages; a message the socket delivers then waits for the one in hand.
TEST_F(RouterIntakeTest, TheReplayPumpRunsTheLoopWithoutReEnteringTheIntake) {
  plat::ManualLoop loop(m_clock);
  plat::SetLoop(&loop);
  int pumped = 0;
  const plat::WindowId window = loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
    ++pumped;
    // Runs from inside the loop while message 250 is in hand, so OnData is entered a second time
    // and must queue this message.
    Send("<QelNotice live=1/>", Header("LIVE", 1));
    return plat::LResult{0};
  });
  // One posted message that nothing handles until the intake runs the loop, so the count of pumps
  // shows exactly when it did.
  loop.PostMessage(window, 0x400, 0, 0);
  m_host.replaying = true;
  for (int32_t n = 1; n <= 249; ++n)
    Send("<QelNotice/>", n);
  EXPECT_EQ(pumped, 0);
  Send("<QelNotice/>", 250);
  EXPECT_EQ(pumped, 1);
  ASSERT_EQ(m_appliers.calls.size(), 251u);
  // Number 250 stands at index 249, ahead of the live message, although the live one arrived while
  // 250 was still being handled.
  EXPECT_EQ(m_appliers.calls[249].queue + "-" + std::to_string(m_appliers.calls[249].number), "QUE1-250");
  EXPECT_EQ(m_appliers.calls[250].queue, "LIVE");
  // The loop is a local object, so the global pointer to it must be reset before the test ends, or
  // later code would use a destroyed loop.
  plat::SetLoop(nullptr);
}

// The limit lies at one minute: with a known skew, a message 61 seconds old leaves the start-up
// mode on and one 59 seconds old ends it. The first message is as fresh, but the skew is still
// unknown. The numbers rise so that none is dropped as a repeat.
TEST_F(RouterIntakeTest, CatchUpEndsStartupModeOnlyWithAStoredSkew) {
  Send("<QelNotice/>", Header("QUE1", 1, 'X', 59));
  EXPECT_EQ(m_host.startupEnds, 0);
  m_host.storedSkew = 0;
  Send("<QelNotice/>", Header("QUE1", 2, 'X', 61));
  EXPECT_EQ(m_host.startupEnds, 0);
  Send("<QelNotice/>", Header("QUE1", 3, 'X', 59));
  EXPECT_EQ(m_host.startupEnds, 1);
  // A station clock a minute behind the router's puts the same message two
  // minutes back.
  m_host.startup = true;
  // Skews are in 100-ns units, so a minute is 60 times 10,000,000. Taken into account, the 59
  // seconds become 119, and the message no longer counts as caught up.
  m_host.storedSkew = -60 * 10'000'000LL;
  Send("<QelNotice/>", Header("QUE1", 4, 'X', 59));
  EXPECT_EQ(m_host.startupEnds, 1);
}

TEST_F(RouterIntakeTest, FirstMessageEnablesTheFrameAndChecksTheDate) {
  auto header = Header("QUE1", 1, 'X');
  header.day = 4;
  // The answer is queued before the message is sent because the box asks for it during that call.
  m_ports.notifier.answers.push_back(plat::kIdCancel);
  Send("<QelNotice/>", header);
  Send("<QelNotice/>", 2);
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgFirstRouterMessage), 1u);
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].text,
            "The system date on this computer ('01/05/2026') does not match the router date ('01/04/2026').\nHit "
            "'OK' to exit the application and correct the date.\nHit 'Cancel' to ignore the problem.\nPlease note "
            "that mis-matched dates may cause undocumented problems.");
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgCloseProgram), 0u);
  // After Cancel the message with the wrong date is applied like any other, and the second message
  // brings neither another box nor another post to the frame.
  EXPECT_EQ(m_appliers.calls.size(), 2u);
}

TEST_F(RouterIntakeTest, RouterSwitchIsReportedWithTheNextMessage) {
  Send("<QelNotice/>", 1);
  // Set between two messages: the switch is noticed when the next message comes in, and the third
  // message finds nothing left to report.
  m_host.routerChanged = true;
  Send("<QelNotice/>", 2);
  Send("<QelNotice/>", 3);
  EXPECT_THAT(m_host.sent, ElementsAre("Problem J BRANCH: [BR1] TRADER: [TRADER]\nRTR CHANGE TO BACKUP1"));
}

// Tags match without regard to case and by their beginning, as "QELINIxyz" reaching QelIni shows.
// That makes the order of the rows matter: "creditlimitcontroloverride" also begins with
// "CreditLimit" and must meet its own, longer row first.
TEST_F(RouterIntakeTest, ElementTagsGoToTheirAppliersInTableOrder) {
  struct Case {
    const char *body;
    const char *element; // "" when nothing is applied
  } cases[] = {
      {"<CreditLimit Acct=1/>", "CreditLimit"},
      {"<creditlimitcontroloverride ACCT=1/>", "CreditLimitControlOverride"},
      {"<DOVFIX 35=\"8\"/>", "DovFix"},
      {"<QELINIxyz/>", "QelIni"},
      {"<StockExchXYZ/>", "StockExchs"},
      {"<ProhibitedSy/>", "ProhibitedSym"},
      {"<Strategy_Status/>", ""}, // no strategy manager in this run
      {"<BASKET Id=1/>", ""},     // nor baskets before their start-up step
      {"<Allocation Id=1/>", "Allocation"},
      {"<AllocAcctGrp/>", "AllocAcctGrp"},
      {"<QelID GUID=1/>", "QelID"},
      {"<FEEDBACK Txt=1/>", "FEEDBACK"},
      {"<CUSTCHG BR=\"B\" SEQ=\"1\"/>", "CUSTCHG"},
      {"<CUSTCHG BR=\"B\"/>", ""},
      {"<Unknown/>", ""},
  };
  int32_t n = 0;
  for (const Case &c : cases) {
    // Cleared for each case so that index 0 is this case's call; the number still goes up, since a
    // number used before would be dropped as a repeat.
    m_appliers.calls.clear();
    Send(c.body, ++n);
    if (*c.element == '\0') {
      EXPECT_THAT(m_appliers.calls, IsEmpty()) << c.body;
    } else {
      ASSERT_EQ(m_appliers.calls.size(), 1u) << c.body;
      EXPECT_EQ(m_appliers.calls[0].element, c.element) << c.body;
    }
  }
  // The tag that was ignored above is applied once the appliers say they have strategies, so this
  // is asked at each message and not fixed when the intake is built.
  m_appliers.hasStrategies = true;
  m_appliers.calls.clear();
  Send("<Strategy_Status/>", ++n);
  ASSERT_EQ(m_appliers.calls.size(), 1u);
  EXPECT_EQ(m_appliers.calls[0].element, "Strategy_");
}

TEST_F(RouterIntakeTest, TextKindsAreStoredAndLocalLinesAreNot) {
  ASSERT_TRUE(m_files.IsOpen());
  m_store.SetEnabled(true);
  Send("ORDER ACK x", 1, 'K');
  Send("TC_LCL_MSG x", 2, 't');
  Send("LCL_MSG x", 3, 'q'); // a line kind with no applier
  Send("qelID={x}", 4, 'J'); // the station's own identity, echoed
  Send("<QelNotice/>", 5, 'X');
  Send("nothing", 6, 'Z');
  // Of the six messages, the kinds K, t and X reach an applier. The q line has none, the J text
  // names the station itself, and Z is no kind the intake dispatches.
  ASSERT_EQ(m_appliers.calls.size(), 3u);
  EXPECT_EQ(m_appliers.calls[0].entry, "text");
  EXPECT_TRUE(m_appliers.calls[0].hadHandle);
  EXPECT_EQ(m_appliers.calls[1].entry, "line");
  EXPECT_EQ(m_appliers.calls[2].entry, "element");
  EXPECT_FALSE(m_appliers.calls[2].hadHandle);
  // The ack was stored and no order took it.
  ASSERT_EQ(m_store.Orphans().size(), 1u);
  EXPECT_EQ(*m_store.Orphans()[0], (RouterTraceRecord{0, 'K', false}));
  // The stored text starts with a line of the message's key and its time, followed by the body
  // unchanged.
  EXPECT_EQ(m_store.ReadBack(0), "RTR HDR:  QUE1-1,  9:30:00.000\r\nORDER ACK x");
}

TEST_F(RouterIntakeTest, LongMessagesAreReadByTheirFirst511Characters) {
  // The body is 8 + 600 + 2 = 610 characters long. The appliers get a working copy cut to
  // kWorkCopyLength, with the whole text beside it for those that need the rest.
  const std::string body = "<DovFix " + std::string(600, 'a') + "/>";
  Send(body, 1);
  ASSERT_EQ(m_appliers.calls.size(), 1u);
  EXPECT_EQ(m_appliers.calls[0].copy.size(), 511u);
  EXPECT_EQ(m_appliers.calls[0].full, body);
}

TEST_F(RouterIntakeTest, DisconnectRequestNamingThisStationLogsOff) {
  m_host.startup = false;
  // The first three requests each have one thing wrong: too old, another station, another trader.
  // The last is right in all three. The 31 and 29 seconds lie on either side of the age limit.
  struct Case {
    std::string body;
    int secondsAgo;
    bool acts;
  } cases[] = {
      {"<ClDiscnSessReq SID=\"STA1\" Au=\"TRADER_BR1\"/>", 31, false},
      {"<ClDiscnSessReq SID=\"STA2\" Au=\"TRADER_BR1\"/>", 0, false},
      {"<ClDiscnSessReq SID=\"STA1\" Au=\"OTHER_BR1\"/>", 0, false},
      {"<ClDiscnSessReq SID=\"STA1\" Au=\"TRADER_BR1\"/>", 29, true},
  };
  int32_t n = 0;
  for (const Case &c : cases) {
    // Taken before each request because the host's list grows over the whole test; the difference
    // is what this one request did.
    const size_t before = m_host.disconnects.size();
    Send(c.body, Header("QUE1", ++n, 'X', c.secondsAgo));
    EXPECT_EQ(m_host.disconnects.size() - before, c.acts ? 1u : 0u) << c.body << " " << c.secondsAgo;
  }
  EXPECT_EQ(m_host.logOffs, 1);
  ASSERT_EQ(m_appliers.notices.size(), 1u);
  EXPECT_THAT(m_appliers.notices[0], HasSubstr("1:You are logged onto QEL in multiple locations."));
  EXPECT_THAT(m_appliers.notices[0], HasSubstr("555-0100"));
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].caption, "QEL Log Off");

  // The same request with MinVer also closes the program, and its notice gives the version instead
  // of the multiple-logon text alone.
  Send("<ClDiscnSessReq SID=\"STA1\" Au=\"TRADER_BR1\" MinVer=\"9.1\"/>", ++n);
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgCloseProgram), 1u);
  EXPECT_THAT(m_appliers.notices.back(), HasSubstr("The minimum required version of QEL is 9.1."));
  // The upgrade box names the version, in place of a plain box.
  EXPECT_EQ(m_ports.frame.upgradeBoxes, std::vector<std::string>{"9.1"});
  EXPECT_EQ(m_ports.notifier.boxes.size(), 1u);
}

TEST_F(RouterIntakeTest, AKeyLeftByACrashIsSkippedTheNextRun) {
  const std::string path = m_dir.File("crashed.key");
  {
    InFlightKey crashed(path);
    // Leaving the scope without Clear leaves the record on disk, just as a process that died
    // would.
    crashed.Begin('O', "QUE1-2"); // the process died here
  }
  {
    InFlightKey again(path);
    RouterIntake next(RolesOf(m_host), m_appliers, m_doc.Modules().Elements(), m_store, again);
    // The ports must be set before LoadSkipLists, which already shows the alert for the key it
    // finds.
    next.SetPorts(m_ports.Ports());
    next.LoadSkipLists("", "", "", "");
    ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
    EXPECT_EQ(m_ports.notifier.boxes[0].caption, "Skip Message Alert");
    EXPECT_EQ(m_host.settings[RouterIntake::kSkipTodayKey], "20260105|QUE1-2");
    for (int32_t n = 1; n <= 3; ++n)
      next.OnData("<QelNotice/>", Header("QUE1", n), "");
    EXPECT_THAT(m_appliers.Keys(), ElementsAre("QUE1-1", "QUE1-3"));
  }
  // The record was cleared after each message: a third run finds nothing.
  InFlightKey third(path);
  // The restarted run began and cleared its own records in the same file, so the old key is gone
  // and would not be skipped a second time as a new crash.
  char router = 0;
  std::string key;
  EXPECT_FALSE(third.TakeLeftover(router, key));
}

// The fault no guard catches: the process dies inside the applier. The next
// run skips that one message and applies the rest.
TEST_F(RouterIntakeTest, AMessageThatKillsTheProcessIsSkippedByTheNextRun) {
  // The child is a fork: it writes its key where this run will look.
  const std::string path = m_dir.File("crash.key");
  // One run from start to end, used both for the child that dies and for the restart. The two
  // share the path of the in-flight file and little else, so what the second run knows of the
  // first must come from that file.
  const auto run = [&](RecordingAppliers &appliers, bool crashOnSecond) {
    InFlightKey inFlight(path);
    RouterIntake intake(RolesOf(m_host), appliers, m_doc.Modules().Elements(), m_store, inFlight);
    intake.SetPorts(m_ports.Ports());
    intake.LoadSkipLists("", m_host.settings[RouterIntake::kSkipTodayKey], "", "");
    if (crashOnSecond) {
      appliers.during = [](const RouterMessage &m) {
        if (m.header.number == 2)
          std::abort();
      };
    }
    for (int32_t n = 1; n <= 3; ++n)
      intake.OnData("<QelNotice/>", Header("QUE1", n), "");
  };
  // The statement runs in a child process, so what it changes in the host, the boxes and the
  // notices is lost with it and only the file remains. If the abort did not happen, exit(0) would
  // end the child normally and the test would fail, as it waits for SIGABRT.
  EXPECT_EXIT(
      {
        RecordingAppliers child;
        run(child, true);
        std::exit(0);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  RecordingAppliers restarted;
  run(restarted, false);
  EXPECT_THAT(restarted.Keys(), ElementsAre("QUE1-1", "QUE1-3"));
  EXPECT_EQ(m_host.settings[RouterIntake::kSkipTodayKey], "20260105|QUE1-2");
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].caption, "Skip Message Alert");
  // The one notice comes from the restarted run, when message 2 arrives again and is skipped.
  ASSERT_EQ(m_ports.frame.notices.size(), 1u);
  EXPECT_THAT(m_ports.frame.notices[0], HasSubstr("QUE1-2"));
}

TEST_F(RouterIntakeTest, BookRouterMessagesHaveTheirOwnSetsAndSkipList) {
  m_intake.LoadSkipLists("", "", "BQ-2", "");
  m_intake.OnBookData("<Book a=1/>", Header("BQ", 1));
  m_intake.OnBookData("<Book a=1/>", Header("BQ", 1));
  m_intake.OnBookData("<Book a=2/>", Header("BQ", 2));
  m_intake.OnBookData("<Book a=3/>", Header("BQ", 3, 'J'));
  // Queue BQ and number 1 were already seen by the book router. That this message is applied shows
  // that the two routers' seen numbers are kept apart.
  Send("<QelNotice/>", Header("BQ", 1)); // the order router's sets are apart
  m_appliers.during = [](const RouterMessage &) { throw std::runtime_error("x"); };
  m_intake.OnBookData("<Book a=4/>", Header("BQ", 4));
  // The first key is the book router's message and the second the order router's. The repeat, the
  // listed number 2, the J message and the one that throws are not among them.
  EXPECT_THAT(m_appliers.Keys(), ElementsAre("BQ-1", "BQ-1"));
  EXPECT_EQ(m_host.settings["BookSkipMessage"], "BQ-2|BQ-4");
  ASSERT_EQ(m_ports.notifier.boxes.size(), 1u);
  EXPECT_EQ(m_ports.notifier.boxes[0].caption, "QELbook Skip Message Alert");
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgAckRouterMessage), 0u);
}

} // namespace
} // namespace qel
