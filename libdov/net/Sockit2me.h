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
#include <span>
#include <string>
#include <vector>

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
  // A received message up to this size (with its zero) is copied into a
  // buffer kept for the next one after its handler returns, while few wait:
  // a quote burst then allocates nothing a message.
  static constexpr size_t kSpareBufferSize = 512;
  static constexpr size_t kSpareBuffers = 128;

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
  // Queues the messages as one piece, each framed as SendData frames it, so
  // that one write can carry them all. A message of size 0, or one too
  // large for its frame, is left out (logged). 0 queued, -1 not connected
  // or the ring full (as SendData).
  int SendDataBatch(std::span<const std::string> messages);
  int SendDataBatch(const std::vector<std::string> &messages) {
    return SendDataBatch(std::span<const std::string>(messages));
  }
  // The oldest received message (zero-terminated; the size excludes the
  // zero), or none.
  std::unique_ptr<char[]> GetRecvData(size_t &size);

  // "Uninitialized" ... "Failed - " followed by the last failure's error name.
  std::string GetStateName(int state) const;
  static const char *GetErrorName(int error);

  int GetState() const { return m_state; }
  plat::Socket GetSocket() const { return m_socket; }
  plat::WindowId GetWindow() const { return m_window; }
  const std::string &GetSessionName() const { return m_sessionName; }
  const std::string &GetRemoteName() const { return m_remoteName; }
  const std::string &GetHost() const { return m_host; }
  const std::string &GetResolvedRemoteHost() const { return m_resolvedRemoteHost; }
  uint16_t GetPort() const { return m_port; }
  uint16_t GetListenPort() const { return m_listenPort; }
  size_t SendRingCount() const;
  size_t ReceiveRingCount() const;
  bool WouldBlock() const { return m_wouldBlock; }

  void SetBufferFactor(int factor) { m_bufferFactor = factor; }
  void SetWriteRetryTicks(uint32_t ticks) { m_writeRetryTicks = ticks; }
  void SetReadPollTicks(uint32_t ticks) { m_readPollTicks = ticks; }
  void SetPassesPerCall(int passes) { m_passesPerCall = passes; }
  void SetRetryDelay(int seconds) { m_retryDelay = seconds; }
  void SetGracefulClose(bool graceful) { m_gracefulClose = graceful; }
  // Sessions whose messages carry secrets switch off the raw-data trace.
  void SetRawDataTrace(bool on) { m_rawDataTrace = on; }
  // Address a listener binds to (any address unless set).
  void SetListenAddress(uint32_t address) { m_listenAddress = address; }
  void SetRingLimits(size_t send_messages, size_t receive_messages) {
    m_sendRingLimit = send_messages;
    m_receiveRingLimit = receive_messages;
  }
  // Where warnings for the user go (not owned; must outlive the connection).
  // Without one they are only logged.
  void SetNotices(dov::NetNotices *notices) { m_notices = notices; }
  // The next state change sets the event once.
  void ArmStateEvent(plat::Event *event) {
    m_stateEvent = event;
    m_stateEventArmed = event != nullptr;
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
    bool spare = false; // a received message's buffer of kSpareBufferSize bytes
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
  // The oldest received message when fewer than fewer_than wait (waiting:
  // how many did), under one lock; the acknowledgement hook runs when it
  // was the last.
  // A spare buffer given back (done, of a message handled) is kept first.
  std::unique_ptr<char[]> TakeOldestReceived(size_t &size, size_t fewer_than, size_t &waiting, bool &spare,
                                             std::unique_ptr<char[]> done = nullptr);
  // A copy of a received message (with a terminating zero), in a spare
  // buffer where one fits; under the receive lock.
  Entry CopyReceived(const char *bytes, size_t size);
  void KeepSpare(std::unique_ptr<char[]> buffer);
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

  plat::MessageLoop *m_loop = nullptr;
  plat::WindowId m_window = 0;
  // The window procedure reaches the session through this cell, which the
  // destructor empties: a message still queued for the window finds no one.
  std::shared_ptr<std::atomic<Sockit2me_Base *>> m_windowTarget;
  bool m_winsockStarted = false;
  dov::NetNotices *m_notices = nullptr;
  std::string m_sessionName;
  std::string m_remoteName;
  std::string m_host;
  std::string m_resolvedRemoteHost;
  uint16_t m_port = 0;
  plat::LookupHandle m_lookupRequest = 0;
  plat::Socket m_socket = plat::kInvalidSocket;
  int32_t m_state = Uninitialized;
  int m_lastError = 0;
  plat::SockAddrIn m_address;
  bool m_addressResolved = false;
  int64_t m_lastStateTime = 0;
  uintptr_t m_timer = 0;
  int m_bufferFactor = 3;
  bool m_listening = false;
  uint16_t m_listenPort = 0;
  uint32_t m_listenAddress = plat::kInaddrAny;
  uint32_t m_writeRetryTicks = 0;
  uint32_t m_writeRetryCount = 0;
  uint32_t m_readPollTicks = 0;
  uint32_t m_readPollCount = 0;
  int m_passesPerCall = 0;
  plat::Event *m_stateEvent = nullptr;
  bool m_stateEventArmed = false;

  mutable plat::CriticalSection m_sendLock;
  std::deque<Entry> m_sendRing;
  size_t m_sendRingLimit = kDefaultSendRingLimit;
  Entry m_inFlight;
  bool m_haveInFlight = false;
  size_t m_inFlightSent = 0; // prefix bytes included
  bool m_wouldBlock = false;
  std::deque<Entry> m_releaseRing;

  mutable plat::CriticalSection m_receiveLock;
  std::deque<Entry> m_receiveRing;
  std::vector<std::unique_ptr<char[]>> m_spareBuffers;
  size_t m_receiveRingLimit = kDefaultReceiveRingLimit;
  std::string m_partial;
  int32_t m_expected = 0;

  bool m_prefixOutgoing = true;
  int m_retryDelay = 15;
  bool m_gracefulClose = true;
  bool m_rawDataTrace = true;
};

// Starts the sockets service for a session; true when it is usable. Each
// session starts it once, before its first socket, and cleans it up at its end.
bool StartWinsock();
// A short text for a Windows Sockets error, in one program-wide buffer.
const char *GetSystemErrorText(int code);

} // namespace dov
