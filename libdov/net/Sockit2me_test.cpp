/*
 * Runs Sockit2me_Base against real loopback sockets while a manual loop supplies the clock and the
 * event dispatch, so that waits of many seconds pass in virtual time. TestSession records what the
 * base class reports through its hooks, and the Sockit2meTest fixture owns the loop, the sessions
 * and the raw peer descriptors. Tests on a live connection get one from Connected, act on the
 * session or its peer, then turn the loop with RunUntil until a state or a count appears. Framing
 * tests hand bytes straight to ProcessRecv and need no socket.
 */
#include "libdov/net/Sockit2me.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "tests/testkit/Loopback.h"

namespace dov {

namespace {

using testkit::Frame;
using testkit::RawListener;
using testkit::ReadExactly;
using testkit::SendAll;
using testkit::UnusedPort;

// Appends what the descriptor has now, without waiting.
void ReadAvailable(int fd, std::string &into) {
  char buf[65536];
  ssize_t n;
  // The loop ends alike on 0, when the other side has closed, and on -1, when nothing is waiting
  // or the read failed. A caller that needs all the bytes has to compare the size of `into` with
  // what it expects.
  while ((n = recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0)
    into.append(buf, static_cast<size_t>(n));
}

// ---- the session under test -------------------------------------------------

class TestSession : public Sockit2me_Base {
public:
  // Messages in the order of delivery, each copied with its given length, so a zero byte inside a
  // message is kept.
  std::vector<std::string> received;
  std::vector<int> states;
  int timer_calls = 0;
  int queue_empty_calls = 0;
  int ack_calls = 0;
  // Acknowledgements are counted in any case but go out only when this is set; otherwise their
  // frames would mix with the bytes a test expects at the peer.
  bool ack = false;
  // Runs after the message is recorded. Its argument refers to the last element of `received`, and
  // a nested read that appends there may move the elements, so a handler must be done with the
  // string before it takes another read.
  std::function<void(const std::string &)> on_receive;
  // Stands in for the accept decision; with no handler set the hook answers -1.
  std::function<int(plat::Socket, const plat::SockAddrIn &)> on_accept;

  using Sockit2me_Base::OnTimer;
  using Sockit2me_Base::ProcessRecv;

protected:
  void OnSessionTimer(int) override { ++timer_calls; }
  void OnStateChange(int state) override { states.push_back(state); }
  int OnAcceptRequest(plat::Socket) override { return -1; }
  int OnAcceptRequestWithNewSocket(plat::Socket s, const plat::SockAddrIn &peer) override {
    return on_accept ? on_accept(s, peer) : -1;
  }
  void OnReceive(const char *bytes, size_t length) override {
    // The terminating zero lies one past the counted bytes: `length` does not include it, and the
    // buffer must be at least length + 1 long.
    EXPECT_EQ('\0', bytes[length]);
    // Recording comes before the handler call, so a message whose handler throws still counts as
    // received.
    received.emplace_back(bytes, length);
    if (on_receive)
      on_receive(received.back());
  }
  void OnUserMessage(plat::WParam, plat::LParam) override {}
  void OnSendQueueEmpty() override { ++queue_empty_calls; }
  void SendAck() override {
    ++ack_calls;
    if (ack)
      Sockit2me_Base::SendAck();
  }
};

// Installs the manual loop before a test makes its first session and takes it down after the last
// fixture session is gone. Sessions and descriptors added here live until the end of the test.
class Sockit2meTest : public ::testing::Test {
protected:
  Sockit2meTest() { plat::SetLoop(&m_loop); }
  ~Sockit2meTest() override {
    // Sessions go first, while the loop is still installed and the peers are still open; ClearLoop
    // comes last.
    m_sessions.clear();
    for (int fd : m_fds)
      close(fd);
    plat::ClearLoop(&m_loop);
  }

  TestSession &NewSession() {
    // The vector holds pointers, so references handed out earlier stay valid when it grows. The
    // listener test depends on this: it adds a session from inside another session's accept hook.
    m_sessions.push_back(std::make_unique<TestSession>());
    return *m_sessions.back();
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 5000, uint32_t step_ms = 1) {
    // Time here is virtual: `virtual_ms` bounds the simulated wait and `step_ms` sets how far the
    // clock moves at a time. The result tells whether `done` came true within that wait.
    return m_loop.RunUntil(done, virtual_ms, step_ms);
  }
  // A session connected to a raw peer.
  TestSession &Connected(RawListener &listener, int &peer) {
    // The checks below are EXPECT and not ASSERT because a fatal assertion can only stand in a
    // function that returns void.
    TestSession &s = NewSession();
    EXPECT_EQ(0, s.OpenSession("127.0.0.1", listener.port()));
    peer = listener.AcceptOne();
    // The fixture closes this descriptor at the end. A test that closes the peer itself must take
    // it out of m_fds, or the same number would be closed twice, perhaps after it was given to
    // another socket.
    m_fds.push_back(peer);
    EXPECT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::Connected; }));
    return s;
  }
  // Fills the socket until a send would block.
  void FillUntilWouldBlock(TestSession &s, std::vector<std::string> &sent) {
    // Each message is 9 bytes of numbered head plus 65536 of filler, so 4000 of them, some 262 MB,
    // bound the attempt. The number comes from the size of `sent`, which makes each message
    // distinct and a swap or a loss visible in the byte stream.
    for (int i = 0; i < 4000 && !s.WouldBlock(); ++i) {
      char head[16];
      std::snprintf(head, sizeof head, "big%06d", static_cast<int>(sent.size()));
      sent.push_back(std::string(head) + std::string(65536, 'b'));
      ASSERT_EQ(0, s.SendData(sent.back().data(), sent.back().size()));
    }
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(s.WouldBlock());
  }

  plat::ManualLoop m_loop;
  std::vector<std::unique_ptr<TestSession>> m_sessions;
  std::vector<int> m_fds;
};

TEST_F(Sockit2meTest, ConnectsAndExchangesPrefixedMessages) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  EXPECT_EQ("127.0.0.1:" + std::to_string(listener.port()), s.GetRemoteName());
  ASSERT_EQ(0, s.SendData("hello", 5));
  // Nine bytes are the 4-byte length prefix and the 5 of "hello".
  EXPECT_EQ(Frame("hello"), ReadExactly(peer, 9));
  SendAll(peer, Frame("hi"));
  ASSERT_TRUE(RunUntil([&] { return s.received.size() == 1; }));
  EXPECT_EQ("hi", s.received[0]);
}

TEST_F(Sockit2meTest, CutsMessagesWhereverTheReadsSplitThem) {
  const std::string stream = Frame("0123456789") + Frame("ab") + Frame("c");
  // The frames take 14, 6 and 5 bytes, and each plan adds up to these 25. The cuts fall inside a
  // prefix (2), inside a payload (2 + 9), exactly on a frame's end (14) and nowhere (25).
  const std::vector<std::vector<size_t>> plans = {{2, 9, 3, 11}, {14, 11}, {25}, {1, 1, 1, 1, 1, 20}, {3, 14, 8}};
  for (const auto &plan : plans) {
    TestSession &s = NewSession();
    size_t at = 0;
    for (size_t piece : plan) {
      // The first frame is complete at byte 14, so nothing may be delivered while fewer have been
      // handed in.
      if (at + piece < 14) {
        EXPECT_TRUE(s.received.empty());
      }
      s.ProcessRecv(stream.data() + at, piece);
      at += piece;
    }
    EXPECT_EQ((std::vector<std::string>{"0123456789", "ab", "c"}), s.received);
  }
}

// A read that holds many messages (a quote burst) gives every one of them,
// whole and in order, wherever it is cut and however many reads it takes.
TEST_F(Sockit2meTest, ManyMessagesInOneReadAreCutWhereverTheReadsSplitThem) {
  std::vector<std::string> messages;
  std::string stream;
  for (int i = 0; i < 60; ++i) {
    // The number in front keeps message 0, whose filler is empty, from becoming a frame of length
    // 0, which the session refuses. It also makes each message unique.
    messages.push_back(std::to_string(i) +
                       std::string(static_cast<size_t>(i * 37 % 300), static_cast<char>('a' + i % 26)));
    stream += Frame(messages.back());
  }
  // With a fixed seed the generator yields the same numbers on each run, so a failing cut can be
  // repeated.
  std::mt19937 gen(9);
  // Starting at 0 includes the case of an empty read followed by the whole stream. Each later cut
  // lies 1 to 97 bytes further on.
  for (size_t cut = 0; cut <= stream.size(); cut += 1 + gen() % 97) {
    TestSession whole_then_rest;
    whole_then_rest.ProcessRecv(stream.data(), cut);
    whole_then_rest.ProcessRecv(stream.data() + cut, stream.size() - cut);
    ASSERT_EQ(messages, whole_then_rest.received) << "cut at " << cut;
  }
  TestSession pieces;
  for (size_t at = 0; at < stream.size();) {
    const size_t take = std::min<size_t>(stream.size() - at, 1 + gen() % 700);
    pieces.ProcessRecv(stream.data() + at, take);
    at += take;
  }
  EXPECT_EQ(messages, pieces.received);
}

// A handler whose work takes another read (a nested loop) gets the messages
// still waiting from the first read before the new ones, each once, and the
// acknowledgement hook runs each time the last waiting message is taken.
TEST_F(Sockit2meTest, AReadTakenInsideAHandlerKeepsTheOrder) {
  // With the nested read at "1", the inner call takes 2, 3, 4 and 5 and empties the ring once, so
  // the outer call finds nothing left: one acknowledgement. At "3" the ring has already run empty
  // when the handler starts, and it runs empty again after 5: two.
  const struct {
    const char *nest_at;
    int acks;
  } cases[] = {{"1", 1}, {"2", 1}, {"3", 2}};
  const std::string first = Frame("1") + Frame("2") + Frame("3");
  const std::string second = Frame("4") + Frame("5");
  for (const auto &c : cases) {
    TestSession s;
    bool nested = false;
    s.on_receive = [&](const std::string &m) {
      if (m == c.nest_at && !nested) {
        nested = true;
        s.ProcessRecv(second.data(), second.size());
      }
    };
    s.ProcessRecv(first.data(), first.size());
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4", "5"}), s.received) << "nested at " << c.nest_at;
    EXPECT_EQ(c.acks, s.ack_calls) << "nested at " << c.nest_at;
    EXPECT_EQ(0u, s.ReceiveRingCount());
  }
}

// The buffers of handled messages serve the next ones: whatever sizes follow
// each other (a short one after a long one in the same buffer, sizes either
// side of what a kept buffer holds, more waiting at once than are kept),
// every message comes whole, alone and zero-terminated.
TEST_F(Sockit2meTest, KeptBuffersGiveEveryMessageWhole) {
  // The sizes one below, at and one above this value probe the border where a kept buffer stops
  // being large enough, with the terminating zero needing room as well.
  const size_t edge = Sockit2me_Base::kSpareBufferSize;
  const std::vector<std::vector<size_t>> reads = {
      {900, 3, 1, edge - 1, edge, edge + 1, 2},
      {edge - 1, 1, edge - 2, 5000, 7},
      std::vector<size_t>(Sockit2me_Base::kSpareBuffers + 9, 40),
      {600, 10, 600, 10, edge - 1, 1},
  };
  TestSession s;
  std::vector<std::string> expected;
  int serial = 0;
  for (const auto &sizes : reads) {
    std::string read;
    for (size_t size : sizes) {
      std::string m = std::to_string(serial++) + ":";
      // The serial number is never cut off: a size of 1 still gives the two characters of "2:".
      // Real sizes may therefore be a little above the listed ones.
      m.resize(std::max(size, m.size()), static_cast<char>('a' + serial % 26));
      expected.push_back(m);
      read += Frame(m);
    }
    s.ProcessRecv(read.data(), read.size());
    ASSERT_EQ(expected, s.received);
  }
  // The same again, cut a byte at a time.
  const size_t before = s.received.size();
  std::string again;
  // Twelve messages are the first two reads of the table, 7 and 5, and so include the sizes around
  // the edge.
  for (size_t i = 0; i < 12; ++i)
    again += Frame(expected[i]);
  for (char c : again)
    s.ProcessRecv(&c, 1);
  EXPECT_EQ(std::vector<std::string>(expected.begin(), expected.begin() + 12),
            std::vector<std::string>(s.received.begin() + static_cast<std::ptrdiff_t>(before), s.received.end()));
}

TEST_F(Sockit2meTest, LengthPrefixesOutsideTheLimitsCloseWithStateClosed) {
  // The largest accepted length is 16777216, which is 2 to the 24th; one more is refused, and so
  // are zero and negative values.
  const struct {
    int32_t length;
    bool closes;
  } cases[] = {{0, true}, {-5, true}, {16777217, true}, {16777216, false}};
  for (const auto &c : cases) {
    RawListener listener;
    int peer = -1;
    TestSession &s = Connected(listener, peer);
    SendAll(peer, Frame("ok") + Frame("x", c.length));
    // The result is left unchecked because the accepted length is meant to run out the 300 ms:
    // only one byte of its payload ever arrives, so the session stays connected and keeps waiting
    // for the rest.
    RunUntil([&] { return s.GetState() != Sockit2me_Base::Connected; }, 300);
    EXPECT_EQ(c.closes ? Sockit2me_Base::Closed : Sockit2me_Base::Connected, s.GetState()) << c.length;
    // The message before the bad prefix is delivered all the same.
    EXPECT_EQ((std::vector<std::string>{"ok"}), s.received) << c.length;
    if (c.closes) {
      EXPECT_EQ(0u, ReadExactly(peer, 1).size()); // the peer sees the close
    }
  }
}

TEST_F(Sockit2meTest, BytesAfterABadPrefixStartFromACleanFrame) {
  // A bad prefix closes the session; bytes handed in afterwards (a read that
  // was already under way) must not be framed with the refused length.
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  SendAll(peer, Frame("x", -5));
  ASSERT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::Closed; }, 300));
  // "late" must come out as a message of its own. The four bytes of "tail" are then read as the
  // next prefix, and in either byte order they give a number far above the limit, so no second
  // message follows.
  const std::string late = Frame("late") + "tail";
  s.ProcessRecv(late.data(), late.size());
  EXPECT_EQ((std::vector<std::string>{"late"}), s.received);
}

TEST_F(Sockit2meTest, SendingOutsideConnectedIsRefused) {
  TestSession &s = NewSession();
  EXPECT_EQ(-1, s.SendData("x", 1));
  // An empty message gives -2 even on an unconnected session, so the length is judged before the
  // state.
  EXPECT_EQ(-2, s.SendData("", 0));
  auto owned = std::make_unique<char[]>(4);
  // This overload takes the owning pointer by reference. A refused send must leave it untouched,
  // so that the caller can still use or free the buffer.
  EXPECT_EQ(-1, s.SendData(owned, 4));
  EXPECT_NE(nullptr, owned); // still the caller's
  EXPECT_EQ(0u, s.SendRingCount());
}

TEST_F(Sockit2meTest, RefusedConnectIsRetriedAfterTheRetryDelay) {
  TestSession &s = NewSession();
  ASSERT_EQ(0, s.OpenSession("127.0.0.1", UnusedPort()));
  ASSERT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::ConnectRetryWait; }));
  const uint64_t failed_at = m_loop.NowMs();
  // Steps of 100 ms get through the long wait quickly, but the state is then seen only at those
  // steps, so the measured wait may come out a little longer than the delay itself.
  ASSERT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::Connecting; }, 30'000, 100));
  const uint64_t waited = m_loop.NowMs() - failed_at;
  EXPECT_GE(waited, 15'000u);
  EXPECT_LE(waited, 17'100u);
}

TEST_F(Sockit2meTest, UnresolvableHostIsLookedUpAgainAtEachRetry) {
  TestSession &s = NewSession();
  // The name can't resolve, since the "invalid" top-level domain is reserved for that. The call
  // reports the failure, yet the session still enters the retry wait by itself.
  EXPECT_NE(0, s.OpenSession("nonexistent.invalid", 2456));
  EXPECT_EQ(Sockit2me_Base::ConnectRetryWait, s.GetState());
  const size_t reports = s.states.size();
  // With at least 15 seconds between attempts, 40 seconds have room for two retries but not for a
  // third, which could come at 45 at the earliest. Each failed look-up reports one state change.
  m_loop.AdvanceMs(40'000);
  EXPECT_EQ(reports + 2, s.states.size()); // two more failed look-ups in forty seconds
  EXPECT_EQ(Sockit2me_Base::ConnectRetryWait, s.GetState());
}

TEST_F(Sockit2meTest, WouldBlockKeepsEveryMessageWholeAndInOrder) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  std::vector<std::string> sent;
  FillUntilWouldBlock(s, sent);
  // Small messages behind the big ones: their prefixes are likely to be cut
  // by partial sends.
  for (int i = 0; i < 300; ++i) {
    // Lengths of 1 to 7 bytes make the 4-byte prefixes a large share of the stream, and the
    // changing letters show up a swap.
    sent.push_back(std::string(static_cast<size_t>(i % 7 + 1), static_cast<char>('a' + i % 26)));
    ASSERT_EQ(0, s.SendData(sent.back().data(), sent.back().size()));
  }
  std::string expected;
  for (const std::string &m : sent)
    expected += Frame(m);
  std::string got;
  ASSERT_TRUE(RunUntil(
      [&] {
        ReadAvailable(peer, got);
        return got.size() >= expected.size();
      },
      600'000));
  // Comparing inside EXPECT_TRUE keeps a failure from printing both multi-megabyte strings.
  EXPECT_TRUE(got == expected);
  EXPECT_EQ(0u, s.SendRingCount());
  EXPECT_GT(s.queue_empty_calls, 0);
}

TEST_F(Sockit2meTest, ABatchGoesOutFramedAsItsMessagesOneByOne) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  ASSERT_EQ(0, s.SendDataBatch({"one", "", "two", "three"}));
  // 23 bytes are 7 for "one", 7 for "two" and 9 for "three", prefixes included. A frame for the
  // empty message would shift all that follows it.
  EXPECT_EQ(Frame("one") + Frame("two") + Frame("three"), ReadExactly(peer, 23)) << "the empty one is left out";
  // Behind a socket that would block, a batch waits whole and in order.
  std::vector<std::string> sent;
  FillUntilWouldBlock(s, sent);
  std::vector<std::string> batch;
  for (int i = 0; i < 50; ++i)
    batch.push_back(std::string(static_cast<size_t>(i % 5 + 1), static_cast<char>('a' + i % 26)));
  // One byte over the limit: a batch leaves such a message out and still returns 0, whereas
  // SendData answers -1 for it. "last", sent afterwards, shows that the queue goes on behind the
  // gap.
  const std::string huge(static_cast<size_t>(Sockit2me_Base::kMaxExpectedPrefixedMsgLength) + 1, 'h');
  batch.push_back(huge);
  ASSERT_EQ(0, s.SendDataBatch(batch));
  ASSERT_EQ(0, s.SendData("last", 4));
  std::string expected;
  for (const std::string &m : sent)
    expected += Frame(m);
  for (size_t i = 0; i + 1 < batch.size(); ++i)
    expected += Frame(batch[i]);
  expected += Frame("last");
  std::string got;
  ASSERT_TRUE(RunUntil(
      [&] {
        ReadAvailable(peer, got);
        return got.size() >= expected.size();
      },
      600'000));
  EXPECT_TRUE(got == expected) << "the message too large for its frame is not sent";
  EXPECT_EQ(-1, NewSession().SendDataBatch({"not connected"}));
}

TEST_F(Sockit2meTest, ManyQueuedMessagesLeaveInRoundsOfAHundred) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  std::vector<std::string> sent;
  FillUntilWouldBlock(s, sent);
  for (int i = 0; i < 250; ++i)
    ASSERT_EQ(0, s.SendData("t", 1));
  // The bound allows one of the 250 to be outside the ring. From 249 entries at no more than a
  // hundred a round, emptying takes at least three rounds: 100, 100 and 49.
  ASSERT_GE(s.SendRingCount(), 249u);
  std::string got;
  // Drain the peer until the socket reports room; then deliver one message
  // at a time and watch the ring go down by at most a hundred per round.
  size_t rounds = 0;
  size_t last = s.SendRingCount();
  for (int i = 0; i < 100000 && s.SendRingCount() > 0; ++i) {
    ReadAvailable(peer, got);
    m_loop.PollSockets(1);
    // Only one posted message is handled per pass, so the fall in the count belongs to a single
    // round. Passes in which nothing was posted are not measured.
    if (m_loop.ProcessPosted(1) == 0)
      continue;
    const size_t now = s.SendRingCount();
    // The counts are unsigned: had the ring grown, the difference would wrap to a huge number and
    // fail this check too.
    EXPECT_LE(last - now, 100u);
    if (now < last)
      ++rounds;
    last = now;
  }
  EXPECT_EQ(0u, s.SendRingCount());
  EXPECT_GE(rounds, 3u);
}

TEST_F(Sockit2meTest, SendRingOverflowClosesTheConnection) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  // The first limit is for the send ring, the second for the receive ring. Ten small messages are
  // enough to pass a limit of 5, and the loop below stops at the first refusal.
  s.SetRingLimits(5, 100);
  std::vector<std::string> sent;
  FillUntilWouldBlock(s, sent);
  int rc = 0;
  for (int i = 0; i < 10 && rc == 0; ++i)
    rc = s.SendData("q", 1);
  EXPECT_EQ(-1, rc);
  // Overflow drops the connection with what was queued, but the session then waits to reconnect
  // and does not end in Closed.
  EXPECT_EQ(Sockit2me_Base::ConnectRetryWait, s.GetState());
  EXPECT_EQ(plat::kInvalidSocket, s.GetSocket());
  EXPECT_EQ(0u, s.SendRingCount());
}

TEST_F(Sockit2meTest, ReceiveRingOverflowClosesAfterDeliveringWhatFits) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  // Three messages in one read meet a ring of two. Unlike an overflow while sending, this ends in
  // Closed, without a retry.
  s.SetRingLimits(100, 2);
  const std::string three = Frame("1") + Frame("2") + Frame("3");
  s.ProcessRecv(three.data(), three.size());
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), s.received);
  EXPECT_EQ(Sockit2me_Base::Closed, s.GetState());
}

TEST_F(Sockit2meTest, SendingMoreThanThePeerAcceptsIsRefused) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  const std::string huge(16777217, 'h');
  // The refusal concerns this message alone, and the connection stays up.
  EXPECT_EQ(-1, s.SendData(huge.data(), huge.size()));
  EXPECT_EQ(Sockit2me_Base::Connected, s.GetState());
}

TEST_F(Sockit2meTest, PeerCloseWaitsTheRetryDelayThenReconnects) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  close(peer);
  // The test has closed the peer itself, so the fixture must not close that number again.
  m_fds.clear();
  ASSERT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::ConnectRetryWait; }));
  ASSERT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::Connecting; }, 30'000, 100));
  m_fds.push_back(listener.AcceptOne());
  EXPECT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::Connected; }));
}

TEST_F(Sockit2meTest, PeerCloseWithoutRetryDelayEndsClosed) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  // A delay of 0 turns reconnecting off. The minute that passes below shows that no later timer
  // starts it again.
  s.SetRetryDelay(0);
  close(peer);
  m_fds.clear();
  ASSERT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::Closed; }));
  m_loop.AdvanceMs(60'000);
  EXPECT_EQ(Sockit2me_Base::Closed, s.GetState());
}

TEST_F(Sockit2meTest, GracefulCloseFinishesWhenThePeerCloses) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  s.DoClose();
  // DoClose ends only this side's half: the peer reads end of stream, and the session stays in
  // Closing until the peer closes as well.
  EXPECT_EQ(Sockit2me_Base::Closing, s.GetState());
  EXPECT_EQ(0u, ReadExactly(peer, 1).size()); // our side's close arrived
  close(peer);
  m_fds.clear();
  ASSERT_TRUE(RunUntil([&] { return s.GetState() == Sockit2me_Base::Closed; }));
  EXPECT_EQ(Sockit2me_Base::Closed, s.states.back());
}

TEST_F(Sockit2meTest, ListenerHandsEachConnectionToANewSession) {
  TestSession &listener = NewSession();
  listener.SetListenAddress(plat::kInaddrLoopback);
  TestSession *accepted = nullptr;
  listener.on_accept = [&](plat::Socket sock, const plat::SockAddrIn &peer) {
    accepted = &NewSession();
    return accepted->DoAcceptWithNewSocket(sock, peer);
  };
  // Port 0 lets the system choose a free port, which GetListenPort then reports.
  ASSERT_EQ(0, listener.DoListen(0));
  EXPECT_EQ(Sockit2me_Base::Listening, listener.GetState());
  ASSERT_NE(0, listener.GetListenPort());

  const int client = socket(AF_INET, SOCK_STREAM, 0);
  m_fds.push_back(client);
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(listener.GetListenPort());
  // The kernel completes the handshake for a listening socket by itself, so this blocking call
  // returns although the loop is not running. The accept hook runs only in the RunUntil below.
  ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr *>(&sin), sizeof sin));
  ASSERT_TRUE(RunUntil([&] { return accepted != nullptr; }));
  EXPECT_EQ(Sockit2me_Base::Connected, accepted->GetState());

  SendAll(client, Frame("sub"));
  ASSERT_TRUE(RunUntil([&] { return accepted->received.size() == 1; }));
  EXPECT_EQ("sub", accepted->received[0]);
  ASSERT_EQ(0, accepted->SendData("pub", 3));
  EXPECT_EQ(Frame("pub"), ReadExactly(client, 7));
  EXPECT_TRUE(listener.received.empty());
  EXPECT_EQ(Sockit2me_Base::Listening, listener.GetState());
}

// Records the warnings a connection shows instead of putting up a box.
class RecordingNotices : public dov::NetNotices {
public:
  void ShowWarning(const std::string &text, const std::string &caption) override {
    shown.push_back(caption + " | " + text);
  }
  std::vector<std::string> shown;
};

TEST_F(Sockit2meTest, BindFailureOfAListenerWarnsTheUserOnce) {
  RawListener taken; // holds the port
  RecordingNotices notices;
  TestSession &listener = NewSession();
  listener.SetNotices(&notices);
  listener.SetListenAddress(plat::kInaddrLoopback);
  EXPECT_NE(0, listener.DoListen(taken.port()));
  // The entry reads caption first and then text, as ShowWarning joins them.
  EXPECT_EQ(notices.shown, std::vector<std::string>{"Bind error on listener. | Please restart application."});

  TestSession &quiet = NewSession(); // no notices: only the log hears of it
  quiet.SetListenAddress(plat::kInaddrLoopback);
  EXPECT_NE(0, quiet.DoListen(taken.port()));
  EXPECT_EQ(1u, notices.shown.size());
}

TEST_F(Sockit2meTest, AckFollowsWhenTheReceiveRingEmpties) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  s.ack = true;
  SendAll(peer, Frame("m1") + Frame("m2"));
  ASSERT_TRUE(RunUntil([&] { return s.received.size() == 2; }));
  // The text has five characters; the count of 6 takes in the terminating zero, which is part of
  // the message. With the prefix that makes 10 bytes.
  EXPECT_EQ(Frame(std::string("~~Ack", 6)), ReadExactly(peer, 10));
}

TEST_F(Sockit2meTest, AThrowingReceiveHookDoesNotStopTheConnection) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  s.on_receive = [](const std::string &m) {
    if (m == "bad")
      throw std::runtime_error("session fault");
  };
  // "good" is sent only after the bad message has been handled, so it comes in a later read and
  // proves that the session still takes part in the loop.
  SendAll(peer, Frame("bad"));
  ASSERT_TRUE(RunUntil([&] { return s.received.size() == 1; }));
  SendAll(peer, Frame("good"));
  ASSERT_TRUE(RunUntil([&] { return s.received.size() == 2; }));
  EXPECT_EQ(Sockit2me_Base::Connected, s.GetState());
}

TEST_F(Sockit2meTest, SessionTimerRunsEverySecond) {
  RawListener listener;
  int peer = -1;
  TestSession &s = Connected(listener, peer);
  // Counted from here because connecting may already have let the timer run.
  const int before = s.timer_calls;
  m_loop.AdvanceMs(3000);
  EXPECT_EQ(before + 3, s.timer_calls);
}

TEST_F(Sockit2meTest, StateNames) {
  TestSession &s = NewSession();
  const struct {
    int state;
    const char *name;
  } cases[] = {{0, "Uninitialized"},       {1, "Initialized"}, {6, "Listening"}, {8, "Connecting"},   {10, "Connected"},
               {11, "Connect Retry Wait"}, {13, "Closing"},    {32, "Closed"},   {33, "Failed - OK"}, {2, "Unknown"}};
  for (const auto &c : cases)
    EXPECT_EQ(c.name, s.GetStateName(c.state)) << c.state;
}

} // namespace

} // namespace dov
