/*
 * Exercises the socket layer against raw POSIX peers on the loopback interface, so both ends of a
 * connection live in one thread. The async tests turn a ManualLoop by hand: PollSockets queues
 * messages for ready sockets, RunPending delivers them to a window callback, and the callback
 * appends them to m_events, which the tests compare with exact sequences. A loop must be installed
 * before a socket is async-selected, and stays installed until the fixture has closed its sockets.
 * The select tests use non-blocking sockets with no loop, and the closing tests cover address text
 * and start-up results.
 */
#include "platform/net/Sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/net/testing/ScopedWsaStartup.h"
#include "tests/testkit/Loopback.h"

namespace plat {
namespace {

constexpr uint32_t kSocketMessage = 1410;

using testkit::RawListener;
using testkit::UnusedPort;

SockAddrIn AddressOf(const RawListener &listener) { return SockAddrIn{kInaddrLoopback, listener.port()}; }

// Lingering switched on with a time of zero makes close send a reset instead of an orderly end.
// The descriptor is gone afterwards, so a caller that gave it to Keep must also take it out of
// m_fds.
void ResetAndClose(int fd) {
  linger l{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  close(fd);
}

// One delivered socket message, unpacked. The defaulted equality lets a test compare a whole
// vector, so order, count and error are checked together.
struct Event {
  Socket socket;
  uint32_t event;
  int error;
  bool operator==(const Event &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Event &e) {
  return os << "{socket " << e.socket << ", event " << e.event << ", error " << e.error << "}";
}

class AsyncSocketTest : public ::testing::Test {
protected:
  AsyncSocketTest() {
    SetLoop(&m_loop);
    m_window = m_loop.CreateWindow([this](WindowId, uint32_t message, WParam wp, LParam lp) -> LResult {
      // The socket travels in wp, while lp packs the event and its error; other messages to the
      // window are left out of the record.
      if (message == kSocketMessage) {
        m_events.push_back(Event{static_cast<Socket>(wp), SelectEvent(lp), SelectError(lp)});
      }
      return 0;
    });
  }
  // The body runs before the members are destroyed, so the sockets are closed while m_loop is
  // still alive and installed. A test that closes a socket or descriptor itself must remove it
  // from its list, or it would be closed a second time here.
  ~AsyncSocketTest() override {
    for (Socket s : m_sockets)
      CloseSocket(s);
    for (int fd : m_fds)
      close(fd);
    ClearLoop(&m_loop);
  }

  Socket NewSocket(uint32_t events = kFdAllEvents) {
    Socket s = CreateTcpSocket();
    EXPECT_NE(kInvalidSocket, s);
    m_sockets.push_back(s);
    // Registering before any connect is what makes Connect answer kWsaEWouldBlock and report its
    // result as an event.
    EXPECT_EQ(0, AsyncSelect(s, m_window, kSocketMessage, events));
    return s;
  }
  int Keep(int fd) {
    m_fds.push_back(fd);
    return fd;
  }
  // The count is the total held in m_events, not the number of new arrivals, and a surplus also
  // satisfies it. Tests therefore call Settle and compare exactly when extra events matter.
  bool WaitForEvents(size_t count) {
    return m_loop.RunUntil([&] { return m_events.size() >= count; }, 60'000);
  }
  // Lets the loop run a while longer so that an unwanted event would show.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      // The first pass delivers what is already queued; the one after the poll delivers what the
      // poll has just added.
      m_loop.RunPending();
      m_loop.PollSockets(2);
      m_loop.RunPending();
    }
  }
  // A connected async socket and its raw peer.
  Socket ConnectedPair(RawListener &listener, int &peer) {
    Socket s = NewSocket();
    EXPECT_EQ(kSocketError, Connect(s, AddressOf(listener)));
    EXPECT_EQ(kWsaEWouldBlock, WsaGetLastError());
    peer = Keep(listener.AcceptOne());
    // The two events are the connect and the first write. Clearing them gives the test an empty
    // record, and a further write event then needs a would-block first. The peer is the last entry
    // in m_fds, which is why tests can drop it with pop_back.
    EXPECT_TRUE(WaitForEvents(2));
    m_events.clear();
    return s;
  }

  ManualLoop m_loop;
  WindowId m_window = 0;
  std::vector<Event> m_events;
  std::vector<Socket> m_sockets;
  std::vector<int> m_fds;
};

TEST_F(AsyncSocketTest, ConnectReportsConnectThenWriteOnce) {
  RawListener listener;
  Socket s = NewSocket();
  EXPECT_EQ(kSocketError, Connect(s, AddressOf(listener)));
  EXPECT_EQ(kWsaEWouldBlock, WsaGetLastError());
  ASSERT_TRUE(WaitForEvents(2));
  // The socket stays writable after connecting, so a write event repeated by mistake would turn up
  // during this wait.
  Settle();
  EXPECT_EQ((std::vector<Event>{{s, kFdConnect, 0}, {s, kFdWrite, 0}}), m_events);
}

TEST_F(AsyncSocketTest, RefusedConnectReportsErrorAndNothingElse) {
  Socket s = NewSocket();
  EXPECT_EQ(kSocketError, Connect(s, SockAddrIn{kInaddrLoopback, UnusedPort()}));
  EXPECT_EQ(kWsaEWouldBlock, WsaGetLastError());
  ASSERT_TRUE(WaitForEvents(1));
  Settle();
  EXPECT_EQ((std::vector<Event>{{s, kFdConnect, kWsaEConnRefused}}), m_events);
}

TEST_F(AsyncSocketTest, ReadIsPostedAgainOnlyAfterRecvWhileDataWaits) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  ASSERT_EQ(10, send(peer, "0123456789", 10, 0));
  ASSERT_TRUE(WaitForEvents(1));
  Settle();
  ASSERT_EQ((std::vector<Event>{{s, kFdRead, 0}}), m_events);

  char buf[16] = {};
  // Taking 4 of the 10 bytes leaves 6 waiting, so the read event is due once more. The next Recv
  // takes those 6, and with nothing left no third event may come.
  ASSERT_EQ(4, Recv(s, buf, 4));
  ASSERT_TRUE(WaitForEvents(2));
  Settle();
  EXPECT_EQ(2u, m_events.size());

  ASSERT_EQ(6, Recv(s, buf, sizeof buf));
  EXPECT_EQ("456789", std::string(buf, 6));
  Settle();
  EXPECT_EQ(2u, m_events.size());
}

TEST_F(AsyncSocketTest, OrderlyCloseComesOnceAfterTheData) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  ASSERT_EQ(3, send(peer, "abc", 3, 0));
  // Only the peer's sending side ends, with 3 bytes still unread, so the close has to be held back
  // until Recv has taken them.
  shutdown(peer, SHUT_WR);
  ASSERT_TRUE(WaitForEvents(1));
  Settle();
  ASSERT_EQ((std::vector<Event>{{s, kFdRead, 0}}), m_events);

  char buf[8] = {};
  ASSERT_EQ(3, Recv(s, buf, sizeof buf));
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ((Event{s, kFdClose, 0}), m_events[1]);
  // Reading at the end of the stream gives 0 and must not bring a second close event.
  EXPECT_EQ(0, Recv(s, buf, sizeof buf));
  Settle();
  EXPECT_EQ(2u, m_events.size());
}

TEST_F(AsyncSocketTest, ResetIsReportedAsCloseWithTheError) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  ResetAndClose(peer);
  m_fds.pop_back();
  ASSERT_TRUE(WaitForEvents(1));
  Settle();
  EXPECT_EQ((std::vector<Event>{{s, kFdClose, kWsaEConnReset}}), m_events);
}

TEST_F(AsyncSocketTest, ResetSeenByRecvStillGivesTheErrorInClose) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  ASSERT_EQ(1, send(peer, "x", 1, 0));
  ASSERT_TRUE(WaitForEvents(1));
  char buf[8] = {};
  ASSERT_EQ(1, Recv(s, buf, sizeof buf));
  // The read event is re-enabled; the reset arrives before the loop looks.
  ResetAndClose(peer);
  m_fds.pop_back();
  // poll ignores a negative descriptor, so this is a plain 20 ms pause that gives the reset time
  // to arrive without turning the loop.
  pollfd p{-1, 0, 0};
  poll(&p, 0, 20);
  // This Recv meets the reset before the loop does. The system hands over such an error once, so
  // the close event can carry it only if the socket layer remembers it.
  EXPECT_EQ(kSocketError, Recv(s, buf, sizeof buf));
  EXPECT_EQ(kWsaEConnReset, WsaGetLastError());
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ((Event{s, kFdClose, kWsaEConnReset}), m_events[1]);
}

TEST_F(AsyncSocketTest, WriteIsPostedAgainOnlyAfterWouldBlock) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  // Room to write all along, but no would-block yet: nothing is posted.
  Settle();
  EXPECT_TRUE(m_events.empty());

  // A small send buffer makes the would-block come sooner.
  ASSERT_EQ(0, SetSocketOption(s, SocketOption::kSndBuf, 4096));
  std::string chunk(4096, 'z');
  size_t sent = 0;
  int rc = 0;
  // Send may take part of a chunk, so the returned counts are summed; the total tells the peer
  // exactly how much to drain.
  while ((rc = Send(s, chunk.data(), chunk.size())) > 0)
    sent += static_cast<size_t>(rc);
  ASSERT_EQ(kWsaEWouldBlock, WsaGetLastError());

  std::vector<char> sink(sent);
  size_t got = 0;
  while (got < sent) {
    const ssize_t n = recv(peer, sink.data(), sink.size(), 0);
    ASSERT_GT(n, 0);
    got += static_cast<size_t>(n);
  }
  ASSERT_TRUE(WaitForEvents(1));
  Settle();
  EXPECT_EQ((std::vector<Event>{{s, kFdWrite, 0}}), m_events);
}

TEST_F(AsyncSocketTest, EventsQueuedForAClosedSocketAreDropped) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  ASSERT_EQ(1, send(peer, "x", 1, 0));
  // Let the readiness be seen and queued, but deliver nothing yet.
  for (int i = 0; i < 50 && m_loop.PendingCount() == 0; ++i)
    m_loop.PollSockets(10);
  // Without a queued message the test would prove nothing about dropping one.
  ASSERT_GT(m_loop.PendingCount(), 0u);
  EXPECT_EQ(0, CloseSocket(s));
  m_sockets.clear();
  m_loop.RunPending();
  EXPECT_TRUE(m_events.empty());
  EXPECT_EQ(kSocketError, Recv(s, nullptr, 0));
  EXPECT_EQ(kWsaENotSock, WsaGetLastError());
}

TEST_F(AsyncSocketTest, ListenerAcceptsAndTheAcceptedSocketInheritsItsEvents) {
  // Read, write and close are of no use to the listener itself; they are in the mask so that the
  // accepted socket can inherit them.
  Socket listener = NewSocket(kFdAccept | kFdRead | kFdWrite | kFdClose);
  // Port 0 lets the system pick a free port, which GetSockName then reads back for the client.
  ASSERT_EQ(0, Bind(listener, SockAddrIn{kInaddrLoopback, 0}));
  ASSERT_EQ(0, Listen(listener, kSoMaxConn));
  SockAddrIn local;
  ASSERT_EQ(0, GetSockName(listener, local));
  ASSERT_NE(0, local.port);

  const int client = Keep(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in sin{};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sin.sin_port = htons(local.port);
  // The system completes this connect through the listen backlog, before the program has called
  // Accept.
  ASSERT_EQ(0, connect(client, reinterpret_cast<sockaddr *>(&sin), sizeof sin));
  ASSERT_TRUE(WaitForEvents(1));
  Settle();
  ASSERT_EQ((std::vector<Event>{{listener, kFdAccept, 0}}), m_events);

  SockAddrIn peer;
  Socket accepted = Accept(listener, &peer);
  ASSERT_NE(kInvalidSocket, accepted);
  m_sockets.push_back(accepted);
  EXPECT_EQ(kInaddrLoopback, peer.address);
  // No AsyncSelect was made for the accepted socket, so this write event shows that the
  // registration was inherited.
  ASSERT_TRUE(WaitForEvents(2));
  EXPECT_EQ((Event{accepted, kFdWrite, 0}), m_events[1]);

  ASSERT_EQ(2, send(client, "hi", 2, 0));
  ASSERT_TRUE(WaitForEvents(3));
  EXPECT_EQ((Event{accepted, kFdRead, 0}), m_events[2]);
  Settle();
  EXPECT_EQ(3u, m_events.size());
}

TEST_F(AsyncSocketTest, ShutdownBothWaitsForThePeersClose) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  ASSERT_EQ(0, ShutdownSocket(s, kSdBoth));
  char buf[4];
  EXPECT_EQ(kSocketError, Recv(s, buf, sizeof buf));
  EXPECT_EQ(kWsaEShutdown, WsaGetLastError());
  // Shutting down our own side must not count as a close: the event is due only after the peer
  // closes too.
  Settle();
  EXPECT_TRUE(m_events.empty());
  EXPECT_EQ(0, recv(peer, buf, sizeof buf, 0)); // our side's close reached the peer
  close(peer);
  m_fds.pop_back();
  ASSERT_TRUE(WaitForEvents(1));
  EXPECT_EQ((Event{s, kFdClose, 0}), m_events[0]);
}

TEST_F(AsyncSocketTest, GatheredSendArrivesInOrder) {
  RawListener listener;
  int peer = -1;
  Socket s = ConnectedPair(listener, peer);
  // The pieces add up to 4 + 5 + 0 = 9 bytes; an empty piece with a null pointer is accepted and
  // adds nothing.
  const ConstBuffer pieces[] = {{"\x05\x00\x00\x00", 4}, {"hello", 5}, {nullptr, 0}};
  ASSERT_EQ(9, SendBuffers(s, pieces, 3));
  char buf[16] = {};
  size_t got = 0;
  while (got < 9) {
    const ssize_t n = recv(peer, buf + got, sizeof buf - got, 0);
    ASSERT_GT(n, 0);
    got += static_cast<size_t>(n);
  }
  // The length is given because the text holds zero bytes, at the first of which a plain C string
  // would end.
  EXPECT_EQ(std::string("\x05\x00\x00\x00hello", 9), std::string(buf, got));
}

// Whatever sizes the program reads in, it gets every byte once and in
// order, FD_READ comes again while any is left, and the peer's close
// follows the last byte.
TEST_F(AsyncSocketTest, EveryByteComesOnceAndInOrderWhateverTheReadSize) {
  std::string sent;
  for (int i = 0; i < 150'000; ++i)
    sent += static_cast<char>('a' + (i * 7 + i / 251) % 26);
  // The sizes run from one byte, which takes 150,000 read events, to a buffer larger than the
  // whole text.
  for (const size_t read_size : {size_t{1}, size_t{7}, size_t{4095}, size_t{65536}, size_t{200'000}}) {
    SCOPED_TRACE(read_size);
    m_events.clear();
    RawListener listener;
    int peer = -1;
    Socket s = ConnectedPair(listener, peer);
    std::string got;
    bool closed = false;
    size_t sent_so_far = 0;
    std::vector<char> buf(read_size);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!closed && std::chrono::steady_clock::now() < deadline) {
      if (sent_so_far < sent.size()) {
        // One thread both sends and reads, so a send that waited on full buffers would stop the
        // reading that empties them. A refused send is simply tried again on the next round.
        const ssize_t n =
            send(peer, sent.data() + sent_so_far, std::min<size_t>(20'000, sent.size() - sent_so_far), MSG_DONTWAIT);
        if (n > 0)
          sent_so_far += static_cast<size_t>(n);
        // Once everything is sent the outer condition is false, so the shutdown happens once.
        if (sent_so_far == sent.size())
          shutdown(peer, SHUT_WR);
      }
      m_loop.PollSockets(1);
      m_loop.RunPending();
      std::vector<Event> events = std::exchange(m_events, {});
      for (const Event &e : events) {
        ASSERT_EQ(s, e.socket);
        if (e.event == kFdClose) {
          ASSERT_EQ(0, e.error);
          closed = true;
          continue;
        }
        ASSERT_EQ(kFdRead, e.event);
        ASSERT_FALSE(closed) << "data after the close";
        // One Recv answers one read event, with no loop to drain the rest. Any remainder must be
        // announced by a new event, or the round runs into its deadline with closed still false.
        const int n = Recv(s, buf.data(), buf.size());
        ASSERT_GT(n, 0) << "a read event with nothing to read";
        got.append(buf.data(), static_cast<size_t>(n));
      }
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(sent.size(), got.size());
    EXPECT_TRUE(got == sent) << "the bytes differ";
    char rest[4];
    EXPECT_EQ(0, Recv(s, rest, sizeof rest));
  }
}

TEST(SocketCallsTest, UnknownSocketsAreRefused) {
  char buf[4] = {};
  EXPECT_EQ(kSocketError, Send(12345678, buf, 1));
  EXPECT_EQ(kWsaENotSock, WsaGetLastError());
  EXPECT_EQ(kSocketError, CloseSocket(kInvalidSocket));
  EXPECT_EQ(kWsaENotSock, WsaGetLastError());
}

TEST(SocketCallsTest, AsyncSelectNeedsALoop) {
  Socket s = CreateTcpSocket();
  ASSERT_NE(kInvalidSocket, s);
  // This test has no fixture and so no installed loop; the call fails for that reason whatever the
  // window id is.
  EXPECT_EQ(kSocketError, AsyncSelect(s, 1, kSocketMessage, kFdRead));
  EXPECT_EQ(kWsaNotInitialised, WsaGetLastError());
  EXPECT_EQ(0, CloseSocket(s));
}

class SelectTest : public ::testing::Test {
protected:
  ~SelectTest() override {
    for (Socket s : m_sockets)
      CloseSocket(s);
  }
  Socket NonBlockingSocket() {
    Socket s = CreateTcpSocket();
    m_sockets.push_back(s);
    EXPECT_EQ(0, SetNonBlocking(s, true));
    return s;
  }
  // Waits up to two seconds for the item.
  SelectItem WaitOn(Socket s, bool read, bool write) {
    std::vector<SelectItem> items{{s, read, write, true}};
    for (int i = 0; i < 20; ++i) {
      // Any non-zero result ends the wait, a failure included, so callers judge by the flags of
      // the returned item. Exceptions are always asked for.
      if (Select(items, 100) != 0)
        break;
    }
    return items[0];
  }
  std::vector<Socket> m_sockets;
};

TEST_F(SelectTest, CompletedConnectIsWritable) {
  RawListener listener;
  Socket s = NonBlockingSocket();
  // A non-blocking connect without async-select may finish at once or report would-block; both are
  // accepted here.
  if (Connect(s, AddressOf(listener)) != 0) {
    ASSERT_EQ(kWsaEWouldBlock, WsaGetLastError());
  }
  const SelectItem item = WaitOn(s, true, true);
  EXPECT_TRUE(item.writable);
  EXPECT_FALSE(item.readable);
  EXPECT_FALSE(item.except);
}

TEST_F(SelectTest, RefusedConnectIsAnException) {
  Socket s = NonBlockingSocket();
  const int rc = Connect(s, SockAddrIn{kInaddrLoopback, UnusedPort()});
  // A refusal given directly by Connect leaves nothing for Select to find, so the test is skipped.
  if (rc == kSocketError && WsaGetLastError() == kWsaEConnRefused)
    GTEST_SKIP() << "refused at once";
  ASSERT_EQ(kWsaEWouldBlock, WsaGetLastError());
  const SelectItem item = WaitOn(s, true, true);
  EXPECT_TRUE(item.except);
  EXPECT_FALSE(item.writable);
  int error = 0;
  ASSERT_EQ(0, GetSocketError(s, error));
  EXPECT_EQ(kWsaEConnRefused, error);
}

TEST_F(SelectTest, ResetConnectionIsReadableAndRecvGivesTheError) {
  RawListener listener;
  Socket s = NonBlockingSocket();
  Connect(s, AddressOf(listener));
  const int peer = listener.AcceptOne();
  ASSERT_GE(peer, 0);
  // Being writable shows that the connect has completed, so the reset that follows hits an
  // established connection.
  ASSERT_TRUE(WaitOn(s, false, true).writable);
  ResetAndClose(peer);
  ASSERT_TRUE(WaitOn(s, true, false).readable);
  char buf[4];
  EXPECT_EQ(kSocketError, Recv(s, buf, sizeof buf));
  EXPECT_EQ(kWsaEConnReset, WsaGetLastError());
}

TEST_F(SelectTest, TimesOutWithNothingReady) {
  RawListener listener;
  Socket s = NonBlockingSocket();
  Connect(s, AddressOf(listener));
  const int peer = listener.AcceptOne();
  ASSERT_TRUE(WaitOn(s, false, true).writable);
  // Writing is left out because a connected idle socket is writable and would be ready at once.
  // The zero time-out makes Select look once without waiting.
  std::vector<SelectItem> items{{s, true, false, true}};
  EXPECT_EQ(0, Select(items, 0));
  EXPECT_FALSE(items[0].readable);
  close(peer);
}

TEST(SelectCallTest, EmptyOrUnknownIsRefused) {
  std::vector<SelectItem> none;
  EXPECT_EQ(kSocketError, Select(none, 0));
  EXPECT_EQ(kWsaEInval, WsaGetLastError());
  std::vector<SelectItem> unknown{{987654, true}};
  EXPECT_EQ(kSocketError, Select(unknown, 0));
  EXPECT_EQ(kWsaENotSock, WsaGetLastError());
}

TEST(AddressTextTest, DottedFormRoundTrips) {
  EXPECT_EQ("127.0.0.1", AddressToText(kInaddrLoopback));
  uint32_t a = 0;
  ASSERT_TRUE(AddressFromText("10.1.2.3", a));
  // The first number lands in the highest byte: 10, 1, 2, 3 become 0A, 01, 02, 03. The three-part
  // form below is refused, although some system parsers accept it.
  EXPECT_EQ(0x0A010203u, a);
  EXPECT_FALSE(AddressFromText("10.1.2", a));
  EXPECT_FALSE(AddressFromText("localhost", a));
}

TEST(WsaStartupTest, ReportsTheConfiguredFailure) {
  WsaData data;
  EXPECT_EQ(0, WsaStartup(MakeWord(1, 1), data));
  EXPECT_EQ(MakeWord(1, 1), data.version);
  EXPECT_GE(data.max_sockets, 3);
  // From here WsaStartup answers with the configured error; Set then switches it to success with a
  // limit of 2 sockets, which must appear in the record.
  ScopedWsaStartup startup(kWsaSysNotReady);
  EXPECT_EQ(kWsaSysNotReady, WsaStartup(MakeWord(1, 1), data));
  startup.Set(0, 2);
  EXPECT_EQ(0, WsaStartup(MakeWord(1, 1), data));
  EXPECT_EQ(2, data.max_sockets);
}

} // namespace
} // namespace plat
