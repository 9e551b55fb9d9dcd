/*
 * Drives one end of a session with framed messages and checks what it answers, what it delivers
 * and which number it expects next. RecordingSession is transport and owner in one: Feed puts a
 * router's message in, the session's answers collect in sent, and deliveries collect in taken. The
 * sign-on leaves its own messages in sent, so a test drains them with TakeSent before the step it
 * is about. Time moves only when a test advances the clock of m_env, which makes the one-second,
 * two-minute and midnight rules exact. What is only logged is read back through Log.
 */
#include "libdov/session/FlipFlop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A session whose transport records every payload it is asked to send and
// whose owner records every message it takes.
class RecordingSession : private FrameTransport, public FlipFlopSink {
public:
  explicit RecordingSession(SessionRegistry &registry) : FlipFlopSink(registry, *this) {}
  struct Taken {
    std::string body;
    int32_t number;
  };
  std::vector<std::string> sent;
  std::vector<Taken> taken;
  int send_result = 0;
  int data_result = 0;
  int oks = 0;
  int opens = 0;
  int32_t journal_raise = 0;
  std::function<void(RecordingSession &)> while_taking;

  // Wraps the payload in a real header and enters at checkIncommingMsg, past the decryption step.
  // That is why plain data fed here is still taken after version 7 has settled; tests of
  // enciphered links go through DecryptFrames instead.
  void Feed(const std::string &payload) {
    std::string frame;
    ASSERT_TRUE(FrameMessage(payload.data(), static_cast<int>(payload.size()), frame, false));
    checkIncommingMsg(frame.data(), static_cast<int>(frame.size()));
  }
  // Signs on as the router would: our SIGNON, its SIGNON, its VERSION.
  void SignOn(const std::string &version = "VERSION 7 1") {
    // Our SIGNON goes first, so the router's SIGNON draws our VERSION and not a second SIGNON. The
    // router's VERSION then opens the session.
    open("QUEUE");
    Feed("SIGNON RTR1");
    Feed(version);
  }
  // Empties the list as it returns it, so each check sees just the messages sent since the one
  // before.
  std::vector<std::string> TakeSent() { return std::exchange(sent, {}); }
  void SetLastAccepted(int32_t n) { SetLastAcceptedNumber(n); }
  void SetResume(int32_t n) { SetResumeNumber(n); }
  using FlipFlop::checkOneMsg;

protected:
  int SendFrame(const char *frame, int length) override {
    // Records only sends that succeed, without their header. With send_result set to anything but
    // 0 the session is told of a failure and sent stays as it was.
    if (send_result == 0)
      sent.emplace_back(frame + kHeaderSize, static_cast<size_t>(length - kHeaderSize));
    return send_result;
  }
  void CloseTransport() override {}
  int onData(const char *body, int length, int32_t number) override {
    // Recorded before the result is given, so a message refused through data_result is counted in
    // taken as well.
    taken.push_back({std::string(body, static_cast<size_t>(length)), number});
    if (while_taking) {
      // Moved to a local so that the callable outlives its own run, even if the hook gives
      // while_taking a new value.
      auto hook = std::move(while_taking);
      hook(*this);
    }
    return data_result;
  }
  void OnOk() override { ++oks; }
  void OnReceive(const char *frame, size_t length) override { checkIncommingMsg(frame, static_cast<int>(length)); }
  void OnSessionOpen(int32_t &last) override {
    ++opens;
    // Raises the last number and never lowers it. With 120 here and 0 in the session, the SYNC
    // after the opening asks for 121.
    if (journal_raise > last)
      last = journal_raise;
  }
};

class FlipFlopTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Other tests leave the level at 1 or 9, so each one starts from 3 again; the silent peer test
    // relies on 3 as the level to come back to.
    SetBugOutTraceLevel(3);
    CreateBugFileIfMissing();
  }
  std::string Log() { return testkit::ReadAll(GetBugFilePath()); }
  // Declared before the registry, so the environment is up first and goes last. The sessions are
  // locals of the test bodies and are gone before either.
  testkit::StationEnv m_env;
  SessionRegistry m_registry;
};

TEST_F(FlipFlopTest, FramesHoldOneToMaxPayloadBytes) {
  std::string frame;
  EXPECT_TRUE(FlipFlop::FrameMessage("PING", 4, frame, false));
  // The four digits count the whole frame, header included: 8 + 4 = 12 for PING, 8 + 1 = 9 for the
  // single x below. The last argument chooses between FF and FE.
  EXPECT_EQ(frame, "#$FF0012PING");
  EXPECT_TRUE(FlipFlop::FrameMessage("x", 1, frame, true));
  EXPECT_EQ(frame, "#$FE0009x");
  const std::string longest(FlipFlop::kMaxPayload, 'a');
  EXPECT_TRUE(FlipFlop::FrameMessage(longest.data(), FlipFlop::kMaxPayload, frame, false));
  // 9999 is the most that four digits can say, which leaves 9999 - 8 = 9991 bytes for the longest
  // payload. One byte more has to fail, as does an empty payload.
  EXPECT_EQ(frame.substr(0, 8), "#$FF9999");
  EXPECT_FALSE(FlipFlop::FrameMessage(longest.data(), FlipFlop::kMaxPayload + 1, frame, false));
  EXPECT_FALSE(FlipFlop::FrameMessage("", 0, frame, false));

  RecordingSession s(m_registry);
  s.SignOn();
  s.TakeSent();
  const std::string body(FlipFlop::kMaxPayload - 1, 'b'); // "0\n" makes it one too long
  // 9990 letters and the two characters in front make 9992, one above the limit. The negative size
  // and the null pointer below return different values, but none of the three may reach the
  // transport.
  EXPECT_EQ(s.sendData(body.c_str()), -1);
  EXPECT_EQ(s.SendFlipFlopMsg(body.data(), -3), 1);
  EXPECT_EQ(s.SendFlipFlopMsg(nullptr, 3), -1);
  EXPECT_THAT(s.sent, IsEmpty());
}

TEST_F(FlipFlopTest, SignOnExchangeOpensTheSessionAndAsksForTheNextMessage) {
  RecordingSession s(m_registry);
  s.Reset("TRADER1", "secret");
  EXPECT_EQ(s.open("QUEUE"), 0);
  EXPECT_THAT(s.TakeSent(), ElementsAre("SIGNON TRADER1 secret QUEUE"));
  EXPECT_EQ(s.openRequest(), 1); // once per connection
  s.Feed("SIGNON RTR1 more fields");
  EXPECT_EQ(s.GetSessionState(), FlipFlop::kOpen);
  EXPECT_EQ(s.GetRemoteUserID(), "RTR1");
  EXPECT_THAT(s.TakeSent(), ElementsAre("VERSION 7 1"));
  // Has to be set before the VERSION is fed, since that message is what calls OnSessionOpen.
  s.journal_raise = 120;
  s.Feed("VERSION 7 5");
  EXPECT_EQ(s.opens, 1);
  EXPECT_TRUE(s.IsLinkEncrypted());
  EXPECT_THAT(s.TakeSent(), ElementsAre("QUQUESYNCX", "SYNC 121"));
  // The opening itself calls OnOk once, so tests that count acknowledgements later compare with a
  // value saved after the sign-on.
  EXPECT_EQ(s.oks, 1);
  // A second VERSION asks again but does not open twice.
  s.EnableLargeMsgSupport();
  s.Feed("VERSION 7 5");
  EXPECT_EQ(s.opens, 1);
  EXPECT_THAT(s.TakeSent(), ElementsAre("QUQUESYNCX", "LRGEMSGSUP", "SYNC 121"));
}

TEST_F(FlipFlopTest, PeerSigningOnFirstGetsTheShortSignon) {
  RecordingSession s(m_registry);
  s.Reset("TRADER1", "pw");
  // Without a call to open there is no queue to name, so the answer ends after the password. Our
  // VERSION stays due until another SIGNON or the peer's VERSION comes.
  s.Feed("SIGNON RTR1");
  EXPECT_THAT(s.TakeSent(), ElementsAre("SIGNON TRADER1 pw"));
  s.Feed("SIGNON "); // no id: kept open, remote id empty
  EXPECT_EQ(s.GetRemoteUserID(), "");
  EXPECT_THAT(s.TakeSent(), ElementsAre("VERSION 7 1"));
}

// Each row starts a fresh session. The lower version wins, so 9 against our 7 settles 7, and the
// window is capped by the registry, so 20 becomes 13. A window of 0 leaves 1, and a version of 0
// falls back to 7 with the offered window of 4 not taken. The link is enciphered from version 7
// on.
TEST_F(FlipFlopTest, VersionNegotiation) {
  struct Case {
    const char *peer;
    int version;
    long window;
    const char *answer;
    bool encrypted;
  } cases[] = {
      {"VERSION 5", 5, 1, "VERSION 5", false},       {"VERSION 7 3", 7, 3, "VERSION 7 3", true},
      {"VERSION 9 20", 7, 13, "VERSION 7 13", true}, {"VERSION 6 0", 6, 1, "VERSION 6", false},
      {"VERSION 0 4", 7, 1, "VERSION 7", true},
  };
  m_registry.SetMaxWindowSize(13);
  for (const Case &c : cases) {
    RecordingSession s(m_registry);
    s.Reset("TRADER1", "pw");
    s.Feed("SIGNON RTR1"); // peer first: our VERSION is still due
    s.TakeSent();
    s.Feed(c.peer);
    EXPECT_EQ(s.GetVersion(), c.version) << c.peer;
    EXPECT_EQ(s.GetWindowSize(), c.window) << c.peer;
    ASSERT_FALSE(s.sent.empty()) << c.peer;
    EXPECT_EQ(s.sent.front(), c.answer) << c.peer;
    EXPECT_EQ(s.IsLinkEncrypted(), c.encrypted) << c.peer;
  }
}

TEST_F(FlipFlopTest, DataMessagesAreTakenStrictlyInOrder) {
  RecordingSession s(m_registry);
  s.SignOn();
  s.SetLastAccepted(3);
  s.TakeSent();
  // With 3 accepted, 4 is the one number that can be taken. A later number, a repeat and 0 all ask
  // for 4 again, and the malformed 4 changes nothing, so the proper 4 after it is still accepted.
  struct Step {
    const char *payload;
    const char *answer; // null: no answer
    int taken;
  } steps[] = {
      {"5\nfive", "SYNC 4", 0}, {"3\nthree again", "SYNC 4", 0},
      {"0\nzero", "SYNC 4", 0}, {"4", nullptr, 0}, // digits without a line feed: ignored
      {"4\nfour", "OK 4", 1},   {"5\nfive", "OK 5", 2},
  };
  for (const Step &step : steps) {
    // A second apart: each gap asks for the message again.
    m_env.clock.AdvanceMs(1'000);
    s.Feed(step.payload);
    if (step.answer) {
      EXPECT_THAT(s.TakeSent(), ElementsAre(step.answer)) << step.payload;
    } else {
      EXPECT_THAT(s.TakeSent(), IsEmpty()) << step.payload;
    }
    EXPECT_EQ(static_cast<int>(s.taken.size()), step.taken) << step.payload;
  }
  EXPECT_EQ(s.taken[0].body, "four");
  EXPECT_EQ(s.taken[0].number, 4);
  EXPECT_EQ(s.GetLastAcceptedNumber(), 5);
}

TEST_F(FlipFlopTest, OutOfOrderMessagesDrawOneSyncASecond) {
  RecordingSession s(m_registry);
  s.SignOn();
  s.SetLastAccepted(3);
  s.TakeSent();
  // The router's window behind a lost message 4: one SYNC for all of them.
  for (const char *payload : {"5\nfive", "6\nsix", "7\nseven", "3\nrepeat", "0\nzero"})
    s.Feed(payload);
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 4"));
  // Five messages out of order, one SYNC sent, four held back.
  EXPECT_EQ(s.GetSuppressedSyncCount(), 4u);
  m_env.clock.AdvanceMs(999);
  // Still within the second, and it does not start the second anew: one millisecond later the same
  // message draws the SYNC, so the time runs from the last SYNC sent.
  s.Feed("8\neight");
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  m_env.clock.AdvanceMs(1);
  s.Feed("8\neight");
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 4"));
  // Message 4 came: the next gap asks for 5 at once, and asks again as soon
  // as 5 came and was refused.
  s.Feed("4\nfour");
  s.Feed("6\nsix");
  EXPECT_THAT(s.TakeSent(), ElementsAre("OK 4", "SYNC 5"));
  s.data_result = 1;
  s.Feed("5\nfive");
  s.data_result = 0;
  s.Feed("6\nsix");
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 5"));
  // Message 4 and the refused 5.
  EXPECT_EQ(s.taken.size(), 2u);
}

TEST_F(FlipFlopTest, NumbersBeyondThirtyTwoBitsAreReadAsNone) {
  RecordingSession s(m_registry);
  s.SignOn();
  s.SetLastAccepted(5);
  s.TakeSent();
  // One above the largest 32-bit signed number. It is read as 0, and a SYNC for 0 or less does not
  // move the last accepted number.
  s.Feed("SYNC 2147483648");
  EXPECT_EQ(s.GetLastAcceptedNumber(), 5);
  s.Feed("SYNC -3");
  EXPECT_EQ(s.GetLastAcceptedNumber(), 5);
  // An acknowledgement of no readable number is the router's OK 0.
  const int oks = s.oks;
  // This is 2^32 + 5. Cut to 32 bits it would pass for 5, the number last accepted, so the test
  // would notice a silent truncation.
  s.Feed("OK 4294967301");
  EXPECT_EQ(s.oks, oks + 1);
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  // This is 2^31 + 6, and 6 is the number due. It must not be delivered as 6; it counts as out of
  // order and asks for the real one.
  s.Feed("2147483654\nwrapped to 6");
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 6"));
  EXPECT_TRUE(s.taken.empty());
  s.Feed("CLOSE 99999999999 bye");
  EXPECT_THAT(Log(), HasSubstr("CLOSE sequence number mismatch me=5  them=0"));
  EXPECT_THAT(Log(), HasSubstr("Session number out of range: SYNC '2147483648' from 'RTR1' read as 0"));

  // At the very last number the session can count: accepted, and the next
  // resume starts the day again rather than wrap.
  RecordingSession t(m_registry);
  t.DeferOk();
  t.SignOn();
  // A SYNC names the next message, so the last accepted number becomes one less. That leaves
  // exactly one number that can still be counted.
  t.Feed("SYNC 2147483647");
  EXPECT_EQ(t.GetLastAcceptedNumber(), 2147483646);
  t.TakeSent();
  t.Feed("2147483647\nlast");
  ASSERT_EQ(t.taken.size(), 1u);
  t.SetResume(2147483647); // the connection went before the owner was done
  t.AckDeferredMsg();
  // 2147483647 + 1 does not fit an int32_t, so the resume point becomes 1 and the last accepted
  // number 0.
  EXPECT_EQ(t.GetResumeNumber(), 1);
  EXPECT_EQ(t.GetLastAcceptedNumber(), 0);
}

TEST_F(FlipFlopTest, RefusedMessageIsNeitherAcknowledgedNorCounted) {
  RecordingSession s(m_registry);
  s.SignOn();
  s.TakeSent();
  // A result other than 0 from onData leaves the count at 0. Message 1 is still due, which is why
  // message 2 then draws SYNC 1.
  s.data_result = 7;
  s.Feed("1\nbusy");
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  EXPECT_EQ(s.GetLastAcceptedNumber(), 0);
  s.data_result = 0;
  s.Feed("2\nnext");
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 1"));
}

TEST_F(FlipFlopTest, DeferredAcknowledgementNeverDeliversTheHeldMessageTwice) {
  RecordingSession s(m_registry);
  s.DeferOk();
  s.SignOn();
  s.SetLastAccepted(3);
  s.TakeSent();
  s.Feed("4\nfill 100 @ 10.00");
  EXPECT_EQ(s.taken.size(), 1u);
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  EXPECT_EQ(s.GetDeferredNumber(), 4);
  s.Feed("4\nfill 100 @ 10.00"); // the router repeats it
  EXPECT_EQ(s.taken.size(), 1u);
  // While 4 is held the accepted number is still 3, so 5 counts as out of order and asks for 4.
  // The repeat of 4 before it is swallowed without an answer.
  s.Feed("5\nnext");
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 4"));
  // Only now does the number move from 3 to 4 and the OK go out, and only then can 5 be taken.
  s.AckDeferredMsg();
  EXPECT_THAT(s.TakeSent(), ElementsAre("OK 4"));
  EXPECT_EQ(s.GetLastAcceptedNumber(), 4);
  s.AckDeferredMsg(); // nothing held
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  s.Feed("5\nnext");
  EXPECT_EQ(s.taken.size(), 2u);
  EXPECT_EQ(s.GetDeferredNumber(), 5);
}

TEST_F(FlipFlopTest, DeferredAcknowledgementAfterALostConnectionMovesTheResumePoint) {
  RecordingSession s(m_registry);
  s.DeferOk();
  s.SignOn();
  s.Feed("1\nfill");
  s.SetResume(1); // the transport lost the connection before the owner was done
  s.send_result = -1;
  // The OK cannot be sent, but the owner is done with message 1. The resume point therefore moves
  // from 1 to 2, and the next sign-on asks for 2 and does not fetch the fill again.
  s.AckDeferredMsg();
  EXPECT_EQ(s.GetUnsentOkCount(), 1);
  s.send_result = 0;
  s.Reset("TRADER1", "pw");
  s.TakeSent();
  s.SignOn();
  EXPECT_THAT(s.TakeSent(), ElementsAre("SIGNON TRADER1 pw QUEUE", "VERSION 7 1", "QUQUESYNCX", "SYNC 2"));
}

TEST_F(FlipFlopTest, ControlMessages) {
  RecordingSession s(m_registry);
  s.Feed("PING"); // before sign-on
  EXPECT_THAT(s.TakeSent(), ElementsAre("OK 0"));
  s.SignOn();
  s.SetLastAccepted(5);
  s.TakeSent();
  // Acknowledging 9 when 5 was the last one accepted is treated as a gap, and the session asks for
  // 6.
  s.Feed("OK 9");
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 6"));
  const int oks = s.oks;
  // Sending data clears the received mark; the OK 0 below sets it again and draws no answer.
  s.sendData("order");
  EXPECT_FALSE(s.IsOkReceived());
  s.TakeSent();
  s.Feed("OK 0");
  EXPECT_TRUE(s.IsOkReceived());
  EXPECT_EQ(s.oks, oks + 1);
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  s.Feed("SYNC 40");
  EXPECT_EQ(s.GetLastAcceptedNumber(), 39);
  s.Feed("SYNC 0");
  EXPECT_EQ(s.GetLastAcceptedNumber(), 39);
  s.Feed("HELLO");
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  EXPECT_THAT(Log(), HasSubstr("checkOneMsg:(HELLO) the message is not valid"));
}

// The acknowledgement and SYNC texts are written by hand: the same bytes the
// format made of them, at every number a session can send.
TEST(FlipFlopNumberedText, IsWhatTheFormatWrites) {
  // Covers changes in digit count, both signs, and both sides of the 32-bit limits. INT64_MIN has
  // no positive counterpart, so code that negates first and then writes digits would go wrong
  // there. The longest text, SYNC with that number, takes 25 characters and has to fit
  // kNumberedTextSize.
  const int64_t numbers[] = {0,
                             1,
                             9,
                             10,
                             -1,
                             99,
                             12345,
                             2147483647,
                             -2147483648LL,
                             2147483648LL,
                             4294967295LL,
                             INT64_MAX,
                             INT64_MIN,
                             1000000000,
                             -1000000000};
  for (const char *word : {"OK", "SYNC"}) {
    for (const int64_t n : numbers) {
      char formatted[64];
      const int expected = snprintf(formatted, sizeof formatted, "%s %lld", word, static_cast<long long>(n));
      char text[FlipFlop::kNumberedTextSize];
      const size_t length = FlipFlop::NumberedText(word, n, text);
      // Built from the returned length, so the comparison does not lean on a terminator in text.
      EXPECT_EQ(std::string(text, length), std::string(formatted, static_cast<size_t>(expected))) << word << n;
    }
  }
}

TEST_F(FlipFlopTest, PeerCloseKeepsItsReasonAndIsAnsweredWithoutIt) {
  RecordingSession s(m_registry);
  s.SignOn();
  s.SetLastAccepted(5);
  s.TakeSent();
  // The numbers differ, 7 against our 5, but that is only logged: the session closes all the same
  // and answers with its own number.
  s.Feed("CLOSE 7 ClDiscnSessReq logged on elsewhere");
  EXPECT_EQ(s.GetCloseText(), "ClDiscnSessReq logged on elsewhere");
  EXPECT_THAT(s.TakeSent(), ElementsAre("CLOSE 5"));
  EXPECT_EQ(s.GetSessionState(), FlipFlop::kClosed);
  EXPECT_THAT(Log(), HasSubstr("CLOSE sequence number mismatch me=5  them=7"));
  s.closeRequest(); // not open any more
  EXPECT_THAT(s.TakeSent(), IsEmpty());

  RecordingSession t(m_registry);
  t.SignOn();
  t.TakeSent();
  t.closeRequest();
  t.closeRequest();
  EXPECT_THAT(t.TakeSent(), ElementsAre("CLOSE 0"));
  // We asked first, so the router's CLOSE is the answer to ours and must not be answered in turn.
  t.Feed("CLOSE 0");
  EXPECT_THAT(t.TakeSent(), IsEmpty());
  EXPECT_EQ(t.GetSessionState(), FlipFlop::kClosed);
}

TEST_F(FlipFlopTest, ResyncOnRequest) {
  RecordingSession s(m_registry);
  s.reSync(5);
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  s.SignOn();
  s.TakeSent();
  s.reSync(0);
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  // Asking for 12 sets the last accepted number to 11 and the resume point to 12. Before sign-on,
  // or with 0, nothing is sent.
  s.reSync(12);
  EXPECT_THAT(s.TakeSent(), ElementsAre("SYNC 12"));
  EXPECT_EQ(s.GetLastAcceptedNumber(), 11);
  EXPECT_EQ(s.GetResumeNumber(), 12);
}

TEST_F(FlipFlopTest, MessagesArrivingDuringADeliveryWaitTheirTurn) {
  RecordingSession s(m_registry);
  s.SignOn();
  s.TakeSent();
  // Goes straight to checkOneMsg, without a header, while message 1 is still inside onData. Both
  // messages are queued: taken keeps its one entry until the hook returns, and the three OKs go
  // out in number order.
  s.while_taking = [](RecordingSession &session) {
    // The owner's message box runs the loop: two more messages come in.
    session.checkOneMsg("2\ntwo", 5);
    session.checkOneMsg("3\nthree", 7);
    EXPECT_EQ(session.taken.size(), 1u);
  };
  s.Feed("1\none");
  ASSERT_EQ(s.taken.size(), 3u);
  EXPECT_EQ(s.taken[1].body, "two");
  EXPECT_EQ(s.taken[2].body, "three");
  EXPECT_THAT(s.TakeSent(), ElementsAre("OK 1", "OK 2", "OK 3"));
}

TEST_F(FlipFlopTest, NewYorkMidnightRestartsTheNumbering) {
  // 2026-03-12 23:59:50 in New York (daylight time, UTC-4).
  m_env.clock.SetUtc(plat::SystemTime{2026, 3, 0, 13, 3, 59, 50, 0});
  RecordingSession s(m_registry);
  s.DeferOk();
  s.SignOn();
  s.SetLastAccepted(40);
  s.Feed("41\nlate fill");
  s.TakeSent();
  // Ten seconds before midnight the timer leaves the number alone. After the 20 seconds below it
  // is 00:00:10 in New York, and the same call sets it to 0.
  s.OnTimer();
  EXPECT_EQ(s.GetLastAcceptedNumber(), 40);
  m_env.clock.AdvanceMs(20'000);
  s.OnTimer();
  EXPECT_EQ(s.GetLastAcceptedNumber(), 0);
  // Yesterday's held acknowledgement must not skip today's first messages.
  s.AckDeferredMsg();
  // Acknowledging 41 now would put the count at 41, and message 1 of the new day would look like a
  // repeat.
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  s.Feed("1\nfirst of the day");
  EXPECT_EQ(s.taken.back().number, 1);
}

TEST_F(FlipFlopTest, ConnectionLostBeforeMidnightResumesAtTheNewDaysFirstMessage) {
  // 2026-03-12 23:59:50 in New York (daylight time, UTC-4).
  m_env.clock.SetUtc(plat::SystemTime{2026, 3, 0, 13, 3, 59, 50, 0});
  RecordingSession s(m_registry);
  s.DeferOk();
  s.SignOn();
  s.SetLastAccepted(40);
  s.Feed("41\nlate fill");
  // The transport lost the connection before midnight and kept its place.
  s.SetResume(41);
  s.Reset("TRADER1", "pw");
  // Midnight passes while the connection is down and without a call to OnTimer, so the sign-on
  // itself has to notice the new day. The SYNC asks for 1, not for the 41 that was kept.
  m_env.clock.AdvanceMs(20'000);
  s.TakeSent();
  s.SignOn();
  EXPECT_EQ(s.GetLastAcceptedNumber(), 0);
  EXPECT_THAT(s.TakeSent(), ElementsAre("SIGNON TRADER1 pw QUEUE", "VERSION 7 1", "QUQUESYNCX", "SYNC 1"));
  s.AckDeferredMsg();
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  s.Feed("1\nfirst of the day");
  EXPECT_EQ(s.taken.back().number, 1);
}

TEST_F(FlipFlopTest, SilentPeerIsProbedAfterTwoMinutesAndTracingRises) {
  RecordingSession s(m_registry);
  s.SignOn();
  s.TakeSent();
  // Exactly two minutes is not yet silence; the probe goes out on the first timer call after that.
  m_env.clock.AdvanceMs(120'000);
  s.OnTimer();
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  m_env.clock.AdvanceMs(1'000);
  s.OnTimer();
  EXPECT_THAT(s.TakeSent(), ElementsAre("PING"));
  EXPECT_TRUE(s.IsPingOutstanding());
  EXPECT_TRUE(s.IsPossibleConnectionProblem());
  EXPECT_EQ(GetBugOutTraceLevel(), 5);
  // Eleven messages of traffic are enough to drop the mark and bring the trace level back from 5
  // to 3.
  for (int i = 0; i < 11; ++i)
    s.CountTraffic();
  EXPECT_FALSE(s.IsPossibleConnectionProblem());
  EXPECT_EQ(GetBugOutTraceLevel(), 3);
  // The mark is given once in a session's life.
  m_env.clock.AdvanceMs(121'000);
  s.OnTimer();
  EXPECT_FALSE(s.IsPossibleConnectionProblem());
}

// The router's side of an enciphered link, to make the frames a router sends.
std::string RouterFrame(const std::string &payload, bool enciphered) {
  std::string plain;
  EXPECT_TRUE(FlipFlop::FrameMessage(payload.data(), static_cast<int>(payload.size()), plain, false));
  if (!enciphered)
    return plain;
  // Made anew for each call, so no cipher state carries over from one frame to the next.
  CStreamEncryption router;
  router.EncryptLink("");
  std::string wire;
  EXPECT_TRUE(router.EncryptFrame(plain, wire));
  return wire;
}

TEST_F(FlipFlopTest, PlainDataFrameOnAnEncipheredLinkIsRefusedButControlFramesStillPass) {
  RecordingSession s(m_registry);
  s.SignOn("VERSION 7 5");
  ASSERT_TRUE(s.IsLinkEncrypted());
  s.TakeSent();
  // Enters ahead of Feed's entry point, where it is still known whether a frame came enciphered or
  // plain.
  const auto receive = [&](const std::string &bytes) { return s.DecryptFrames(bytes.data(), bytes.size()); };

  // Injected in the clear: neither taken nor acknowledged, and the link stays.
  EXPECT_TRUE(receive(RouterFrame("1\ninjected", false)));
  EXPECT_THAT(s.taken, IsEmpty());
  EXPECT_THAT(s.TakeSent(), IsEmpty());
  EXPECT_EQ(s.GetRefusedPlainDataCount(), 1u);
  EXPECT_THAT(Log(), HasSubstr("RemoteUserID 'RTR1' plain data frame on an enciphered link refused"));
  EXPECT_THAT(Log(), Not(HasSubstr("injected")));

  // The session's own control messages are still taken in either form.
  EXPECT_TRUE(receive(RouterFrame("PING", false)));
  EXPECT_THAT(s.TakeSent(), ElementsAre("OK 0"));

  // The router's real message, enciphered, is the one taken.
  EXPECT_TRUE(receive(RouterFrame("1\nreal", true)));
  ASSERT_EQ(s.taken.size(), 1u);
  EXPECT_EQ(s.taken[0].body, "real");
  EXPECT_THAT(s.TakeSent(), ElementsAre("OK 1"));
  EXPECT_EQ(s.GetRefusedPlainDataCount(), 1u);
}

TEST_F(FlipFlopTest, PlainDataIsTakenOnALinkThatSettledAPlainVersion) {
  // The setting must make no difference here: after version 6 there is no enciphered link, and
  // plain data is the normal form.
  for (const bool refused : {true, false}) {
    RecordingSession s(m_registry);
    s.SetPlainDataRefused(refused);
    s.SignOn("VERSION 6 5");
    ASSERT_FALSE(s.IsLinkEncrypted());
    const std::string frame = RouterFrame("1\nplain", false);
    EXPECT_TRUE(s.DecryptFrames(frame.data(), frame.size()));
    ASSERT_EQ(s.taken.size(), 1u) << refused;
  }
  // Turned off, an enciphered link takes plain data as a router does.
  RecordingSession s(m_registry);
  s.SetPlainDataRefused(false);
  s.SignOn("VERSION 7 5");
  const std::string frame = RouterFrame("1\nplain", false);
  EXPECT_TRUE(s.DecryptFrames(frame.data(), frame.size()));
  EXPECT_EQ(s.taken.size(), 1u);
}

TEST_F(FlipFlopTest, RouterOfferingAPlainVersionAfterAnEncipheredConnectionIsLogged) {
  const char *const kLine =
      "RemoteUserID 'RTR1' settled version 6, an earlier connection settled 7: the link stays plain";
  RecordingSession first(m_registry);
  first.SignOn("VERSION 6 5"); // plain from the start: nothing to say
  EXPECT_THAT(Log(), Not(HasSubstr("an earlier connection settled")));

  RecordingSession s(m_registry);
  s.SignOn("VERSION 7 5");
  ASSERT_TRUE(s.IsLinkEncrypted());
  // The connection goes; the next one settles version 6.
  s.CStreamEncryption::Reset(s.GetRemoteUserID());
  s.Reset("TRADER1", "pw");
  SetBugOutTraceLevel(1); // errors only: the line must still be there
  s.SignOn("VERSION 6 5");
  EXPECT_FALSE(s.IsLinkEncrypted()); // the link follows the peer
  EXPECT_EQ(s.GetVersion(), 6);
  EXPECT_THAT(Log(), HasSubstr(kLine));
}

TEST_F(FlipFlopTest, SignonNeverReachesTheTrace) {
  EXPECT_EQ(FlipFlop::Printable("SIGNON TRADER1 secret QUEUE", 27), "SIGNON <hidden>");
  // The same text behind its 8-byte header, 27 + 8 = 35. The header stays readable, and everything
  // after the word SIGNON is hidden.
  EXPECT_EQ(FlipFlop::Printable("#$FF0035SIGNON TRADER1 secret QUEUE", 35), "#$FF0035SIGNON <hidden>");
  EXPECT_EQ(FlipFlop::Printable("OK 5", 4), "OK 5");
  SetBugOutTraceLevel(9);
  RecordingSession s(m_registry);
  s.Reset("TRADER1", "secret");
  s.SignOn("VERSION 7 1 SIGNON");
  s.Feed("SIGNON TRADER9 other-secret");
  s.Feed("CLOSE 1 text");
  // One search covers both passwords, ours and the one in the peer's SIGNON, since the second
  // contains the first.
  EXPECT_THAT(Log(), Not(HasSubstr("secret")));
}

} // namespace
} // namespace dov
