/*
 * Drives a select-loop client against raw loopback sockets while a fake clock stands in for the
 * time, so waits of half a minute pass in moments. A recording subclass stores the messages,
 * states and server names that the hooks see, and the fixture calls PollOnce on the test's own
 * thread until a condition holds. The usual order is ResolveHost, an accept on the raw listener,
 * then passes until the state is connected; after that the peer sends hand-made frames or closes.
 * Tests that need several connections build a fresh session for each case, so that nothing
 * buffered carries over.
 */
#include "libdov/net/SocketSelect.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "platform/core/Clock.h"
#include "platform/net/testing/ScopedWsaStartup.h"
#include "tests/testkit/Loopback.h"

namespace dov {

namespace {

using testkit::Frame;
using testkit::RawListener;
using testkit::ReadExactly;
using testkit::SendAll;
using testkit::UnusedPort;

// ---- the session under test -------------------------------------------------

// A toy cipher: a check byte, then every byte XORed with the key.
class XorCipher : public CSocketSelectCipher {
public:
  explicit XorCipher(uint8_t key) : m_key(key) {}
  bool Encrypt(const std::string &plain, std::string &cipher) override {
    // The check byte is enciphered too, so the result is one byte longer than the plain text:
    // "abc" becomes 4 bytes, and 8 with the length prefix in front.
    cipher = Xor("C" + plain);
    return true;
  }
  bool Decrypt(const std::string &cipher, std::string &plain) override {
    const std::string clear = Xor(cipher);
    // An empty text or a wrong key fails here, which gives the tests a decryption that can be
    // refused.
    if (clear.empty() || clear[0] != 'C')
      return false;
    plain = clear.substr(1);
    return true;
  }
  // XOR undoes itself, so the same routine serves both directions; the parameter is a copy and is
  // changed in place.
  std::string Xor(std::string s) const {
    for (char &c : s)
      c = static_cast<char>(c ^ m_key);
    return s;
  }

private:
  uint8_t m_key;
};

// The hooks run inside PollOnce or a direct call from the test, on one thread, so the plain
// members need no lock.
class RecordingSession : public CSocketSelect {
public:
  std::vector<std::string> received;
  std::vector<int> states;
  std::vector<std::string> attempts; // server name of each connect attempt
  int ticks = 0;
  int send_completes = 0;
  bool cipher_available = true;
  // Runs inside OnReceive, after the message has been recorded, and may call back into the
  // session.
  std::function<void(const std::string &)> on_receive;

protected:
  void OnReceive(const char *bytes, int length) override {
    // Built from pointer and length, so an empty message or one with zero bytes is recorded as it
    // came.
    received.emplace_back(bytes, static_cast<size_t>(length));
    if (on_receive)
      on_receive(received.back());
  }
  void OnStateChange() override {
    // Repeated notices of one state are folded into one entry. A connect that passes through
    // waiting4connect and then connected adds its server name twice, so the rotation tests use a
    // port that refuses, where the second state isn't reached.
    if (states.empty() || states.back() != GetState()) {
      states.push_back(GetState());
      if (GetState() == waiting4connect || GetState() == connected)
        attempts.push_back(GetCurrentServerName());
    }
  }
  void OnTick() override { ++ticks; }
  void OnSendComplete() override { ++send_completes; }
  std::unique_ptr<CSocketSelectCipher> MakeSessionCipher(uint32_t a, uint32_t b) override {
    if (!cipher_available)
      return nullptr;
    // Takes the low byte of each key word: 0x12 and 0x34 give the XOR key 0x26. XOR doesn't depend
    // on the order of the words, so that order is checked by the toolbox test further down.
    return std::make_unique<XorCipher>(static_cast<uint8_t>((a ^ b) & 0xFF));
  }
};

// Whole seconds of the replaced clock, so differences measure simulated time and may be one off
// through rounding down.
int64_t Seconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

class SocketSelectTest : public ::testing::Test {
protected:
  SocketSelectTest() { m_session.SetSelectTimeoutMs(5); }
  ~SocketSelectTest() override {
    for (int fd : m_fds)
      close(fd);
  }

  // Runs passes until pred holds; false when it never did.
  bool PumpUntil(const std::function<bool()> &pred, int passes = 400) {
    // The condition is tested before each pass and once more after the last, so one that already
    // holds costs no pass and one met by the final pass still counts.
    for (int i = 0; i < passes; ++i) {
      if (pred())
        return true;
      m_session.PollOnce();
    }
    return pred();
  }
  void Pump(int passes) {
    // A condition that never holds makes this run exactly the given number of passes, for tests
    // which show that nothing happens.
    PumpUntil([] { return false; }, passes);
  }

  // A connected session and its raw peer.
  int Connect(RawListener &listener) {
    // The peer is accepted before the first pass, so the connect must already begin inside
    // ResolveHost.
    m_session.ResolveHost("127.0.0.1", listener.port(), nullptr, nullptr);
    const int peer = listener.AcceptOne();
    // Stored at once, so the destructor closes it even when a later assertion ends the test.
    m_fds.push_back(peer);
    EXPECT_TRUE(PumpUntil([&] { return m_session.GetState() == CSocketSelect::connected; }));
    return peer;
  }

  // The order of these members matters: the session is built after the clock has been replaced and
  // destroyed before the real one returns.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  RecordingSession m_session;
  std::vector<int> m_fds;
};

TEST_F(SocketSelectTest, ConnectsAndFramesOutgoingMessages) {
  RawListener listener;
  const int peer = Connect(listener);
  EXPECT_EQ("127.0.0.1", m_session.GetCurrentServerName());
  ASSERT_EQ(0, m_session.SendData("hello", 5));
  EXPECT_EQ(Frame("hello"), ReadExactly(peer, 9));
  // An empty message isn't skipped: its prefix of four zero bytes goes out alone.
  ASSERT_EQ(0, m_session.SendData("", 0));
  EXPECT_EQ(Frame(""), ReadExactly(peer, 4));
}

TEST_F(SocketSelectTest, CutsMessagesWhereverTheReadsSplitThem) {
  // The first frame takes 4 + 10 = 14 bytes and the second 4 + 2 = 6, so each plan below adds up
  // to 20. The plans cut inside a prefix, between prefix and body, inside a body, and not at all.
  const std::string stream = Frame("0123456789") + Frame("ab");
  const std::vector<std::vector<size_t>> plans = {{2, 9, 3, 6}, {1, 1, 1, 1, 10, 6}, {14, 6}, {20}, {4, 10, 1, 5}};
  for (const auto &plan : plans) {
    RawListener listener;
    RecordingSession fresh;
    fresh.SetSelectTimeoutMs(5);
    fresh.ResolveHost("127.0.0.1", listener.port(), nullptr, nullptr);
    const int peer = listener.AcceptOne();
    ASSERT_GE(peer, 0);
    for (int i = 0; i < 400 && fresh.GetState() != CSocketSelect::connected; ++i)
      fresh.PollOnce();
    size_t at = 0;
    for (size_t piece : plan) {
      // Nothing is delivered before a message's last byte has come.
      if (at < 14) {
        EXPECT_TRUE(fresh.received.empty()) << "after " << at << " bytes";
      }
      SendAll(peer, stream.substr(at, piece));
      at += piece;
      // These passes let the session read one piece before the next is sent; without them the
      // pieces could arrive joined and the cut would go untested.
      for (int i = 0; i < 10; ++i)
        fresh.PollOnce();
    }
    for (int i = 0; i < 200 && fresh.received.size() < 2; ++i)
      fresh.PollOnce();
    EXPECT_EQ((std::vector<std::string>{"0123456789", "ab"}), fresh.received);
    close(peer);
  }
}

TEST_F(SocketSelectTest, ZeroLengthMessageWaitsForFurtherBytes) {
  RawListener listener;
  const int peer = Connect(listener);
  SendAll(peer, Frame(""));
  // Twenty passes show that the prefix alone delivers nothing. The bytes of the next frame then
  // release the empty message first and "Z" after it.
  Pump(20);
  EXPECT_TRUE(m_session.received.empty());
  SendAll(peer, Frame("Z"));
  ASSERT_TRUE(PumpUntil([&] { return m_session.received.size() == 2; }));
  EXPECT_EQ((std::vector<std::string>{"", "Z"}), m_session.received);
}

TEST_F(SocketSelectTest, LengthPrefixesOutsideTheLimitsCloseTheConnection) {
  // The largest permitted length is 16 MiB itself, and one byte more closes the connection.
  // Negative values are covered because the prefix is read as a signed number.
  const struct {
    int32_t length;
    bool closes;
  } cases[] = {{-1, true}, {INT32_MIN, true}, {16 * 1024 * 1024 + 1, true}, {16 * 1024 * 1024, false}};
  for (const auto &c : cases) {
    RawListener listener;
    RecordingSession fresh;
    fresh.SetSelectTimeoutMs(5);
    fresh.ResolveHost("127.0.0.1", listener.port(), nullptr, nullptr);
    const int peer = listener.AcceptOne();
    for (int i = 0; i < 400 && fresh.GetState() != CSocketSelect::connected; ++i)
      fresh.PollOnce();
    // The prefix claims c.length while one body byte follows, so the permitted case stays
    // connected and waits for the rest without delivering anything.
    SendAll(peer, Frame("x", c.length));
    // Stops at the first change: a dropped connection is retried later on.
    for (int i = 0; i < 40 && fresh.GetState() == CSocketSelect::connected; ++i)
      fresh.PollOnce();
    EXPECT_EQ(c.closes ? CSocketSelect::inNeedOfConnectRetry : CSocketSelect::connected, fresh.GetState()) << c.length;
    EXPECT_EQ(c.closes, fresh.GetSocket() == plat::kInvalidSocket) << c.length;
    EXPECT_TRUE(fresh.received.empty());
    close(peer);
  }
}

TEST_F(SocketSelectTest, RefusedConnectIsRetriedOnceThirtySecondsHavePassed) {
  m_session.ResolveHost("127.0.0.1", UnusedPort(), nullptr, nullptr);
  // The refused attempt is over once the state is uninit and the socket reads as 0; the wait is
  // measured from there.
  ASSERT_TRUE(PumpUntil([&] { return m_session.GetState() == CSocketSelect::uninit && m_session.GetSocket() == 0; }));
  const int64_t failed_at = Seconds();
  const size_t attempts = m_session.attempts.size();
  ASSERT_TRUE(PumpUntil([&] { return m_session.attempts.size() > attempts; }, 100));
  const int64_t waited = Seconds() - failed_at;
  // The wait must exceed 30 whole seconds; the upper bound leaves room for the steps in which the
  // passes move the clock.
  EXPECT_GT(waited, 30);
  EXPECT_LE(waited, 33);
}

TEST_F(SocketSelectTest, ServerThatClosesAtOnceIsRetriedAboutThirtyOneSecondsAfterTheAttempt) {
  RawListener listener;
  const int64_t started = Seconds();
  m_session.ResolveHost("127.0.0.1", listener.port(), nullptr, nullptr);
  close(listener.AcceptOne());
  ASSERT_TRUE(PumpUntil([&] { return m_session.GetState() == CSocketSelect::inNeedOfConnectRetry; }));
  const size_t attempts = m_session.attempts.size();
  ASSERT_TRUE(PumpUntil([&] { return m_session.attempts.size() > attempts; }, 100));
  // Measured from the start of the attempt and not from the loss, unlike the refused connect
  // above.
  const int64_t waited = Seconds() - started;
  EXPECT_GE(waited, 30);
  EXPECT_LE(waited, 32);
  close(listener.AcceptOne());
}

TEST_F(SocketSelectTest, ConnectionLostAfterAMinuteIsRetriedAtTheNextTick) {
  RawListener listener;
  const int peer = Connect(listener);
  // The connection is now older than the 30-second retry wait, so its loss leaves no waiting time
  // over.
  m_clock.AdvanceMs(60'000);
  const int64_t lost_at = Seconds();
  const size_t attempts = m_session.attempts.size();
  close(peer);
  // The peer is closed already, and its number may be reused by a later socket, so the destructor
  // must not close it again.
  m_fds.clear();
  ASSERT_TRUE(PumpUntil([&] { return m_session.attempts.size() > attempts; }));
  EXPECT_LE(Seconds() - lost_at, 1);
  EXPECT_NE(m_session.states.end(),
            std::find(m_session.states.begin(), m_session.states.end(), CSocketSelect::inNeedOfConnectRetry));
  m_fds.push_back(listener.AcceptOne());
}

TEST_F(SocketSelectTest, AttemptsRotateOverThreeServers) {
  const int port = UnusedPort();
  // "localhost" normally leads to the same machine as the first entry, so the rotation is followed
  // by name and not by address. The fourth attempt shows the return to the primary.
  m_session.ResolveHost("127.0.0.1", port, "localhost", "127.0.0.2");
  ASSERT_TRUE(PumpUntil([&] { return m_session.attempts.size() >= 4; }, 400));
  EXPECT_EQ((std::vector<std::string>{"127.0.0.1", "localhost", "127.0.0.2", "127.0.0.1"}),
            std::vector<std::string>(m_session.attempts.begin(), m_session.attempts.begin() + 4));
}

TEST_F(SocketSelectTest, BackupAloneAlternatesWithThePrimary) {
  // Names under .invalid never resolve, so the third server drops out and the other two take
  // turns.
  m_session.ResolveHost("127.0.0.1", UnusedPort(), "localhost", "nonexistent.invalid");
  ASSERT_TRUE(PumpUntil([&] { return m_session.attempts.size() >= 3; }, 400));
  EXPECT_EQ((std::vector<std::string>{"127.0.0.1", "localhost", "127.0.0.1"}),
            std::vector<std::string>(m_session.attempts.begin(), m_session.attempts.begin() + 3));
}

TEST_F(SocketSelectTest, WouldBlockKeepsWholeMessagesInOrder) {
  RawListener listener;
  const int peer = Connect(listener);
  // The peer must not block, because the loop inside the condition below reads until nothing is
  // left and then has to return to the session's passes.
  fcntl(peer, F_SETFL, fcntl(peer, F_GETFL) | O_NONBLOCK);
  const std::string body(65536, 'm');
  // The eight-digit number in front makes each message distinct, so a lost, repeated or swapped
  // one is found by its index.
  const auto message = [&](int number) { return fmt::format("{:08d}", number) + body; };
  int count = 0;
  for (; count < 2000 && !m_session.WouldBlock(); ++count) {
    const std::string m = message(count);
    ASSERT_EQ(0, m_session.SendData(m.data(), static_cast<int>(m.size())));
  }
  ASSERT_TRUE(m_session.WouldBlock());
  // These are accepted while the socket takes nothing, so they have to queue behind the bytes
  // already waiting.
  for (int extra = 0; extra < 3; ++extra, ++count) {
    const std::string m = message(count);
    ASSERT_EQ(0, m_session.SendData(m.data(), static_cast<int>(m.size())));
  }
  EXPECT_GT(m_session.SendBufferSize(), 0u);

  std::string got;
  const size_t frame_size = 4 + body.size() + 8;
  char buf[65536];
  ASSERT_TRUE(PumpUntil(
      [&] {
        ssize_t n;
        while ((n = recv(peer, buf, sizeof buf, 0)) > 0)
          got.append(buf, static_cast<size_t>(n));
        return got.size() >= frame_size * static_cast<size_t>(count);
      },
      4000));
  // The exact size rules out a partly sent message that was started again from its first byte.
  ASSERT_EQ(frame_size * static_cast<size_t>(count), got.size());
  for (int i = 0; i < count; ++i) {
    ASSERT_EQ(message(i), got.substr(static_cast<size_t>(i) * frame_size + 4, frame_size - 4)) << "message " << i;
  }
  EXPECT_EQ(0u, m_session.SendBufferSize());
  EXPECT_GE(m_session.send_completes, 1);
}

TEST_F(SocketSelectTest, SendBufferOverflowClosesTheConnection) {
  RawListener listener;
  Connect(listener);
  // One frame of 65,540 bytes fits under this limit and two don't. The peer never reads, so the
  // system's own buffers fill and the queue then grows past it.
  m_session.SetSendBufferLimit(100'000);
  const std::string body(65536, 'o');
  int rc = 0;
  for (int i = 0; i < 1000 && rc == 0; ++i)
    rc = m_session.SendData(body.data(), static_cast<int>(body.size()));
  EXPECT_EQ(plat::kWsaENoBufs, rc);
  EXPECT_EQ(CSocketSelect::inNeedOfConnectRetry, m_session.GetState());
  EXPECT_EQ(plat::kInvalidSocket, m_session.GetSocket());
  EXPECT_EQ(0u, m_session.SendBufferSize());
}

TEST_F(SocketSelectTest, EncipheredLinkBothWaysUntilTheNextConnection) {
  RawListener listener;
  const int peer = Connect(listener);
  const uint64_t key = 0x0000001200000034ull; // XOR key 0x12 ^ 0x34
  ASSERT_TRUE(m_session.CreateSessionCipher(key));
  ASSERT_TRUE(m_session.IsEncrypted());
  XorCipher peer_cipher(0x12 ^ 0x34);

  ASSERT_EQ(0, m_session.SendData("abc", 3));
  const std::string frame = ReadExactly(peer, 8);
  ASSERT_EQ(8u, frame.size());
  std::string plain;
  ASSERT_TRUE(peer_cipher.Decrypt(frame.substr(4), plain));
  EXPECT_EQ("abc", plain);

  std::string cipher;
  peer_cipher.Encrypt("quote", cipher);
  SendAll(peer, Frame(cipher));
  ASSERT_TRUE(PumpUntil([&] { return m_session.received.size() == 1; }));
  EXPECT_EQ("quote", m_session.received[0]);

  // The first byte 'n' (0x6E) XOR 0x26 gives 'H' and not 'C', so decryption fails and the
  // connection is dropped without a delivery.
  SendAll(peer, Frame("not enciphered"));
  ASSERT_TRUE(PumpUntil([&] { return m_session.GetState() == CSocketSelect::inNeedOfConnectRetry; }));
  EXPECT_FALSE(m_session.IsEncrypted());
  EXPECT_EQ(1u, m_session.received.size());
}

TEST_F(SocketSelectTest, EachSessionCipherTakesItsOwnKey) {
  RawListener listener;
  const int peer = Connect(listener);
  ASSERT_TRUE(m_session.CreateSessionCipher(0x0000001200000034ull));
  // The next connection's key (another day) replaces the first.
  ASSERT_TRUE(m_session.CreateSessionCipher(0x0000005600000034ull));
  ASSERT_EQ(0, m_session.SendData("abc", 3));
  std::string plain;
  // The new key is 0x56 ^ 0x34 = 0x62; a cipher left over from the first call would fail the check
  // byte here.
  ASSERT_TRUE(XorCipher(0x56 ^ 0x34).Decrypt(ReadExactly(peer, 8).substr(4), plain));
  EXPECT_EQ("abc", plain);
}

TEST_F(SocketSelectTest, SessionCipherNeedsACipher) {
  m_session.cipher_available = false;
  EXPECT_FALSE(m_session.CreateSessionCipher(1));
  EXPECT_FALSE(m_session.IsEncrypted());
  m_session.cipher_available = true;
  EXPECT_TRUE(m_session.CreateSessionCipher(1));
  EXPECT_TRUE(m_session.IsEncrypted());
}

// A session with the station's own cipher (id 3 of the toolbox).
class ToolboxSession : public CSocketSelect {
public:
  std::vector<std::string> received;

protected:
  void OnReceive(const char *bytes, int length) override { received.emplace_back(bytes, static_cast<size_t>(length)); }
};

TEST_F(SocketSelectTest, DefaultCipherIsTheToolboxIdThreeWithTheSessionKey) {
  RawListener listener;
  ToolboxSession s;
  s.SetSelectTimeoutMs(5);
  s.ResolveHost("127.0.0.1", listener.port(), nullptr, nullptr);
  const int peer = listener.AcceptOne();
  m_fds.push_back(peer);
  for (int i = 0; i < 400 && s.GetState() != CSocketSelect::connected; ++i)
    s.PollOnce();
  ASSERT_TRUE(s.CreateSessionCipher(0x0123456789ABCDEFull));

  dov::CQelEncryptionAlgorithms peer_cipher;
  // The upper half of the session key is the first key word and the lower half the second;
  // swapping them would make the peer's decryption fail.
  ASSERT_TRUE(peer_cipher.SetAlgorithm(3, 0x01234567u, 0x89ABCDEFu));
  ASSERT_EQ(0, s.SendData("limits", 6));
  // Prefix, text, and the five bytes the cipher adds to a text of this length.
  const std::string frame = ReadExactly(peer, 4 + 6 + 5);
  std::string plain;
  ASSERT_TRUE(peer_cipher.Decrypt(frame.substr(4), plain));
  EXPECT_EQ("limits", plain);

  std::string cipher;
  ASSERT_TRUE(peer_cipher.Encrypt("position", cipher));
  SendAll(peer, Frame(cipher));
  for (int i = 0; i < 400 && s.received.empty(); ++i)
    s.PollOnce();
  EXPECT_EQ((std::vector<std::string>{"position"}), s.received);
}

TEST_F(SocketSelectTest, CloseStaysClosed) {
  RawListener listener;
  Connect(listener);
  m_session.Close();
  EXPECT_EQ(CSocketSelect::closed, m_session.GetState());
  const size_t attempts = m_session.attempts.size();
  Pump(70); // seventy seconds without a socket
  EXPECT_EQ(attempts, m_session.attempts.size());
  // The tick hook goes on running while the connection is closed, so a session can still do timed
  // work.
  EXPECT_GT(m_session.ticks, 60);
}

TEST_F(SocketSelectTest, CloseForRetryReconnectsByItself) {
  RawListener listener;
  Connect(listener);
  m_session.CloseForRetry();
  EXPECT_EQ(CSocketSelect::inNeedOfConnectRetry, m_session.GetState());
  const size_t attempts = m_session.attempts.size();
  ASSERT_TRUE(PumpUntil([&] { return m_session.attempts.size() > attempts; }, 40));
  m_fds.push_back(listener.AcceptOne());
  EXPECT_TRUE(PumpUntil([&] { return m_session.GetState() == CSocketSelect::connected; }));
}

TEST_F(SocketSelectTest, ReceiveHookMayCloseBetweenMessagesOfOneRead) {
  RawListener listener;
  const int peer = Connect(listener);
  m_session.on_receive = [&](const std::string &) { m_session.Close(); };
  // Both frames go out in one send and can arrive in one read. The close made while handling the
  // first must keep the second from being delivered.
  SendAll(peer, Frame("one") + Frame("two"));
  ASSERT_TRUE(PumpUntil([&] { return m_session.GetState() == CSocketSelect::closed; }));
  EXPECT_EQ((std::vector<std::string>{"one"}), m_session.received);
}

TEST_F(SocketSelectTest, SendRawWithoutBytesResetsTheConnection) {
  RawListener listener;
  Connect(listener);
  // A length without a buffer is refused, and it leaves the state at uninit and not at
  // inNeedOfConnectRetry.
  EXPECT_EQ(-1, m_session.SendRaw(m_session.GetSocket(), nullptr, 3));
  EXPECT_EQ(CSocketSelect::uninit, m_session.GetState());
  EXPECT_EQ(plat::kInvalidSocket, m_session.GetSocket());
  EXPECT_EQ(-1, m_session.SendData("x", 1)); // no socket
}

TEST_F(SocketSelectTest, PollReturnsOnceStopIsRequested) {
  // The flag is set before Poll starts, so a loop that ignored it would hang the test here.
  m_session.RequestStop();
  m_session.Poll();
  EXPECT_TRUE(m_session.StopRequested());
}

TEST(SocketSelectStartTest, FailedSocketsStartLeavesItNeverInitialised) {
  plat::FakeClock clock;
  plat::ScopedClock scoped(clock);
  {
    RecordingSession ok;
    EXPECT_EQ(CSocketSelect::waiting4getService, ok.GetState());
  }
  plat::ScopedWsaStartup startup(plat::kWsaSysNotReady);
  {
    RecordingSession failed;
    EXPECT_EQ(CSocketSelect::neverinit, failed.GetState());
  }
  // The start now reports success, yet with this second value the session must still refuse to
  // count itself initialised.
  startup.Set(0, 2);
  {
    RecordingSession too_few;
    EXPECT_EQ(CSocketSelect::neverinit, too_few.GetState());
  }
}

TEST(SocketSelectNamesTest, StateNames) {
  // The value 3 is a gap in the enumeration; it and values outside the range give a fixed text
  // instead of a null pointer.
  const struct {
    int state;
    const char *name;
  } cases[] = {{0, "neverinit"}, {1, "uninit"},          {2, "waiting4getService"},
               {3, "unknown"},   {4, "waiting4connect"}, {5, "connected"},
               {6, "closing"},   {7, "closed"},          {8, "inNeedOfConnectRetry"},
               {9, "unknown"},   {-1, "unknown"}};
  for (const auto &c : cases)
    EXPECT_STREQ(c.name, CSocketSelect::GetStateName(c.state)) << c.state;
}

} // namespace

} // namespace dov
