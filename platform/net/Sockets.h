#pragma once
// TCP sockets over IPv4 with the Windows Sockets behaviour the station's
// socket classes rely on. A socket is a small integer id (never a pointer or
// a descriptor); 0 is no socket. Calls fail with kSocketError (or
// kInvalidSocket) and leave the Windows Sockets error in WsaGetLastError.
//
// Sockets start in blocking mode. AsyncSelect makes a socket non-blocking and
// posts its events to a window of the installed loop as (message, socket,
// event word) with the Windows re-enabling rules:
//  - FD_READ is posted once and again only after the program has called Recv
//    (whatever Recv returned), and only while data is waiting;
//  - FD_WRITE is posted once when a connect completes (or for an accepted
//    socket) and again only after a Send met kWsaEWouldBlock;
//  - FD_CONNECT is posted once, with the error when the connect failed (no
//    other event follows a failed connect);
//  - FD_ACCEPT is posted once and again only after the program has called
//    Accept;
//  - FD_CLOSE is posted once, after the data before it has been read: 0 for
//    an orderly close by the peer, the error (kWsaEConnReset...) when reset.
// A connect on an async-selected socket always answers kWsaEWouldBlock and
// completes through FD_CONNECT, so owners have one completion path only.
// Events still queued when a socket is closed are dropped. Async-selected
// sockets belong to the loop's thread and must be closed before the loop
// dies. Other sockets may be used from any one thread (the select loop's
// worker).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"
#include "platform/net/WinSock.h"

namespace plat {

using Socket = uint32_t;
constexpr Socket kInvalidSocket = 0;

constexpr uint32_t kInaddrAny = 0;
constexpr uint32_t kInaddrLoopback = 0x7F000001;
constexpr int kSoMaxConn = 0x7FFFFFFF; // the largest backlog the system allows

// An IPv4 address and port, both in host order.
struct SockAddrIn {
  uint32_t address = 0;
  uint16_t port = 0;
};

// "a.b.c.d" of an address in host order.
std::string AddressToText(uint32_t address);
// Reads a dotted address; false for anything else.
bool AddressFromText(const std::string &text, uint32_t &address);

// The start-up record of the sockets service.
struct WsaData {
  uint16_t version = 0;
  uint16_t high_version = 0;
  std::string description;
  std::string system_status;
  uint16_t max_sockets = 0;
};
constexpr uint16_t MakeWord(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | (high << 8)); }
// 0 or the error; the service needs no real start here, but the owners'
// failure paths are kept reachable for tests (platform/net/testing).
int WsaStartup(uint16_t version, WsaData &data);
int WsaCleanup();

Socket CreateTcpSocket();
// Closes the socket; its unsent data still goes out, its queued events are
// dropped.
int CloseSocket(Socket s);

enum : int { kSdReceive = 0, kSdSend = 1, kSdBoth = 2 };
// After kSdReceive or kSdBoth, Recv fails with kWsaEShutdown and data that
// still comes is thrown away; FD_CLOSE follows the peer's close.
int ShutdownSocket(Socket s, int how);

enum class SocketOption {
  kRcvBuf,     // bytes
  kSndBuf,     // bytes
  kDontLinger, // non-zero: close returns at once and the data drains behind
  kSndTimeo,   // milliseconds
  kTcpNoDelay, // non-zero: Nagle off
  kReuseAddr,  // non-zero
};
int SetSocketOption(Socket s, SocketOption option, int value);
int GetSocketOption(Socket s, SocketOption option, int &value);
// The pending error of the socket (SO_ERROR), e.g. of a failed connect.
int GetSocketError(Socket s, int &error);
// FIONBIO. Refused (kWsaEInval) for turning an async-selected socket blocking.
int SetNonBlocking(Socket s, bool non_blocking);

int Connect(Socket s, const SockAddrIn &to);
int Bind(Socket s, const SockAddrIn &local);
int Listen(Socket s, int backlog);
// The accepted socket inherits the listener's async-select registration.
Socket Accept(Socket s, SockAddrIn *peer);

// Bytes sent (possibly fewer than asked) or kSocketError.
int Send(Socket s, const void *data, size_t size);
struct ConstBuffer {
  const void *data = nullptr;
  size_t size = 0;
};
// Sends the buffers as one stream write (WSASend with several buffers).
int SendBuffers(Socket s, const ConstBuffer *buffers, size_t count);
// Bytes received, 0 when the peer has closed, or kSocketError.
int Recv(Socket s, void *data, size_t size);

int GetPeerName(Socket s, SockAddrIn &peer);
int GetSockName(Socket s, SockAddrIn &local);

// Posts the socket's events (kFdRead...) to the window as message; events 0
// cancels the registration.
int AsyncSelect(Socket s, WindowId window, uint32_t message, uint32_t events);

// One socket of a Select call: what to wait for, and what was found.
struct SelectItem {
  Socket socket = kInvalidSocket;
  bool want_read = false;
  bool want_write = false;
  bool want_except = false;
  bool readable = false;
  bool writable = false;
  bool except = false;
};
// Waits up to timeout_ms (negative: no limit) for any item to be ready, with
// select's Windows meanings: a completed connect is writable, a failed one is
// an exception; a reset connection is readable. Returns how many items are
// ready, 0 on time-out, or kSocketError.
int Select(std::vector<SelectItem> &items, int timeout_ms);

// The computer's own host name.
int GetHostName(std::string &name);

// How many sockets are open (tests check that owners close theirs).
size_t OpenSocketCount();

} // namespace plat
