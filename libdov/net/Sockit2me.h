#pragma once
// The TCP connection under the publish/subscribe sessions of generations 3
// to 5: event driven on the thread of its hidden window, length-prefixed
// messages both ways (a 4-byte little-endian length, then the bytes), a send
// ring written with partial sends and would-block handled here, a receive
// ring handed to the session one message at a time, and reconnects after a
// configurable delay driven by a one-second window timer. Session classes
// derive from it and implement the hooks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "libdov/net/NetNotices.h"
#include "platform/core/Sync.h"
#include "platform/loop/MessageLoop.h"
#include "platform/net/HostLookup.h"
#include "platform/net/Sockets.h"

namespace dov {

class Sockit2me_Base {
public:
  enum State : int32_t {
    Uninitialized = 0,
    Initialized = 1,
    Listening = 6,
    Connecting = 8,
    Connected = 10,
    ConnectRetryWait = 11,
    Closing = 13,
    Closed = 32,
    Failed = 33,
  };

  // Messages of the hidden window.
  static constexpr uint32_t kSocketEventMessage = plat::kWmUser + 1;
  static constexpr uint32_t kIgnoredMessage = plat::kWmUser + 2;
  static constexpr uint32_t kReverseLookupMessage = plat::kWmUser + 3;
  static constexpr uint32_t kUserMessage = plat::kWmUser + 10;
  static constexpr uint32_t kSendMoreMessage = plat::kWmUser + 11;
  static constexpr uintptr_t kTimerId = 381;

  static constexpr int32_t kMaxExpectedPrefixedMsgLength = 16777216;
  static constexpr int kE_FAIL = static_cast<int>(0x80004005u);
  // Messages the rings may hold before the connection is given up.
  static constexpr size_t kDefaultSendRingLimit = 100000;
  static constexpr size_t kDefaultReceiveRingLimit = 100000;

  Sockit2me_Base();
  virtual ~Sockit2me_Base();
  Sockit2me_Base(const Sockit2me_Base &) = delete;
  Sockit2me_Base &operator=(const Sockit2me_Base &) = delete;

  // Connection set-up.
  int OpenSession(const char *host, uint16_t port);
  int DoListen(uint16_t port);
  int DoAccept(plat::Socket listening);
  int DoAcceptWithNewSocket(plat::Socket accepted, const plat::SockAddrIn &peer);
  int DoClose();

  // Queues a copy of the bytes (with a terminating zero): 0 queued, -1 not
  // connected, -2 size 0.
  int SendData(const void *bytes, size_t size);
  // Queues the buffer itself: taken on 0 (queued) and -2 (size 0, freed);
  // left with the caller on -1 (not connected).
  int SendData(std::unique_ptr<char[]> &buffer, size_t size);
  // The oldest received message (zero-terminated; the size excludes the
  // zero), or none.
  std::unique_ptr<char[]> GetRecvData(size_t &size);

  // "Uninitialized" ... "Failed - " followed by the last failure's error name.
  std::string GetStateName(int state) const;
  static const char *GetErrorName(int error);

  int GetState() const { return state_; }
  plat::Socket GetSocket() const { return socket_; }
  plat::WindowId GetWindow() const { return window_; }
  const std::string &GetSessionName() const { return session_name_; }
  const std::string &GetRemoteName() const { return remote_name_; }
  const std::string &GetHost() const { return host_; }
  const std::string &GetResolvedRemoteHost() const { return resolved_remote_host_; }
  uint16_t GetPort() const { return port_; }
  uint16_t GetListenPort() const { return listen_port_; }
  size_t SendRingCount() const;
  size_t ReceiveRingCount() const;
  bool WouldBlock() const { return would_block_; }

  void SetBufferFactor(int factor) { buffer_factor_ = factor; }
  void SetWriteRetryTicks(uint32_t ticks) { write_retry_ticks_ = ticks; }
  void SetReadPollTicks(uint32_t ticks) { read_poll_ticks_ = ticks; }
  void SetPassesPerCall(int passes) { passes_per_call_ = passes; }
  void SetRetryDelay(int seconds) { retry_delay_ = seconds; }
  void SetGracefulClose(bool graceful) { graceful_close_ = graceful; }
  // Sessions whose messages carry secrets switch off the raw-data trace.
  void SetRawDataTrace(bool on) { raw_data_trace_ = on; }
  // Address a listener binds to (any address unless set).
  void SetListenAddress(uint32_t address) { listen_address_ = address; }
  void SetRingLimits(size_t send_messages, size_t receive_messages) {
    send_ring_limit_ = send_messages;
    receive_ring_limit_ = receive_messages;
  }
  // Where warnings for the user go (not owned; must outlive the connection).
  // Without one they are only logged.
  void SetNotices(dov::NetNotices *notices) { notices_ = notices; }
  // The next state change sets the event once.
  void ArmStateEvent(plat::Event *event) {
    state_event_ = event;
    state_event_armed_ = event != nullptr;
  }

protected:
  virtual void OnSessionTimer(int timer_kind) = 0;
  virtual void OnStateChange(int new_state) = 0;
  virtual int OnAcceptRequest(plat::Socket listening) = 0;
  // 0 when the session took the socket; otherwise it is closed here.
  virtual int OnAcceptRequestWithNewSocket(plat::Socket accepted, const plat::SockAddrIn &peer) = 0;
  virtual void OnReceive(const char *bytes, size_t length) = 0;
  virtual void OnUserMessage(plat::WParam wparam, plat::LParam lparam) = 0;
  virtual void OnSendQueueEmpty() {}
  virtual void SendAck();

  // Steps the sessions and the tests drive directly.
  void OnTimer();
  void OnSelect(plat::Socket s, uint32_t event, int error);
  void SendQueuedBuffers(bool force);
  void ProcessRecv(const char *bytes, size_t count);

private:
  struct Entry {
    std::unique_ptr<char[]> buffer;
    size_t size = 0;
    bool prefixed = true;
  };

  plat::LResult WndProc(uint32_t message, plat::WParam wparam, plat::LParam lparam);
  bool Initialize();
  int CreateMyWindow();
  void StartTimer();
  int CreateSocket();
  int DoSelect();
  int GetHostByName(const std::string &host);
  void MakeNames();
  void CancelLookup();
  void ProcessRecv2(const char *bytes, size_t count);
  void DeliverReceived();
  bool IsEventForConnection(const char *handler, int error, plat::Socket s);
  void sockFD_READ(int error, plat::Socket s);
  void sock_READ();
  void sockFD_WRITE(int error, plat::Socket s);
  void sockFD_ACCEPT(int error, plat::Socket s);
  void sockFD_CONNECT(int error, plat::Socket s);
  void sockFD_CLOSE(int error, plat::Socket s);
  int CloseSocket();
  void CloseHandleOnly();
  void AbortConnection(int end_state);
  void SetState(int state);
  void ForgetInFlight();
  void OnSocketStateChange();
  const char *Name() const;
  int64_t Now() const;
  int AcceptInto(plat::Socket s, const plat::SockAddrIn &peer, bool with_new_socket);

  plat::MessageLoop *loop_ = nullptr;
  plat::WindowId window_ = 0;
  // The window procedure reaches the session through this cell, which the
  // destructor empties: a message still queued for the window finds no one.
  std::shared_ptr<std::atomic<Sockit2me_Base *>> window_target_;
  bool winsock_started_ = false;
  dov::NetNotices *notices_ = nullptr;
  std::string session_name_;
  std::string remote_name_;
  std::string host_;
  std::string resolved_remote_host_;
  uint16_t port_ = 0;
  plat::LookupHandle lookup_request_ = 0;
  plat::Socket socket_ = plat::kInvalidSocket;
  int32_t state_ = Uninitialized;
  int last_error_ = 0;
  plat::SockAddrIn address_;
  bool address_resolved_ = false;
  int64_t last_state_time_ = 0;
  uintptr_t timer_ = 0;
  int buffer_factor_ = 3;
  bool listening_ = false;
  uint16_t listen_port_ = 0;
  uint32_t listen_address_ = plat::kInaddrAny;
  uint32_t write_retry_ticks_ = 0;
  uint32_t write_retry_count_ = 0;
  uint32_t read_poll_ticks_ = 0;
  uint32_t read_poll_count_ = 0;
  int passes_per_call_ = 0;
  plat::Event *state_event_ = nullptr;
  bool state_event_armed_ = false;

  mutable plat::CriticalSection send_lock_;
  std::deque<Entry> send_ring_;
  size_t send_ring_limit_ = kDefaultSendRingLimit;
  Entry in_flight_;
  bool have_in_flight_ = false;
  size_t in_flight_sent_ = 0; // prefix bytes included
  bool would_block_ = false;
  std::deque<Entry> release_ring_;

  mutable plat::CriticalSection receive_lock_;
  std::deque<Entry> receive_ring_;
  size_t receive_ring_limit_ = kDefaultReceiveRingLimit;
  std::string partial_;
  int32_t expected_ = 0;

  bool prefix_outgoing_ = true;
  int retry_delay_ = 15;
  bool graceful_close_ = true;
  bool raw_data_trace_ = true;
};

// Starts the sockets service for a session; true when it is usable. Each
// session starts it once, before its first socket, and cleans it up at its end.
bool StartWinsock();
// A short text for a Windows Sockets error, in one program-wide buffer.
const char *GetSystemErrorText(int code);

} // namespace dov
