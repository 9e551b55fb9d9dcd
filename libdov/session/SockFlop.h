#pragma once
// SockFlop carries a FlipFlop session over one non-blocking TCP connection
// whose events arrive as window messages (1410 socket events, 1412 host
// lookups). It owns the connection's whole life: lookup, connect, sign-on,
// partial sends, reading, loss detection, reconnects every 30 seconds and the
// rotation over a primary, a backup and a second backup server. It has no
// timer of its own: the owner calls OnTimer from its window timer.
//
// The acknowledgements and SYNCs a read draws (the OK of every data message
// in it, a PING's answer) are gathered while the read is handled and go out
// in one send when it is done, as the same bytes in the same order: a busy
// router's read of a dozen messages costs one send instead of a dozen. Any
// other frame (data, SIGNON, VERSION, CLOSE) goes at once, with what was
// gathered before it in the same send; a timer tick sends what a read
// running a nested loop (a message box) still holds.
#include <cstdint>
#include <string>

#include "libdov/session/FlipFlop.h"
#include "platform/loop/MessageLoop.h"
#include "platform/net/HostLookup.h"
#include "platform/net/Sockets.h"

namespace dov {

// Its own transport: the FrameTransport base comes first so that it stands
// before the session that holds it is built.
class SockFlop : private FrameTransport, public FlipFlopSink {
public:
  static constexpr uint32_t kSocketMessage = 1410;
  static constexpr uint32_t kServiceLookupMessage = 1411;
  static constexpr uint32_t kHostLookupMessage = 1412;
  // Posted to the notification window when the servers rotate.
  static constexpr uint32_t kServerSwitchedMessage = 0x802E;
  static constexpr int kReadSize = 4095;
  static constexpr int kMinSocketBuffer = 16384;

  enum State {
    kNotInitialised = 0,
    kResetPending = 1,
    kReady = 2,
    kRetryLookup = 3,
    kConnecting = 4,
    kConnected = 5,
    kClosing = 6,
    kClosed = 7,
    kBroken = 8,
    kLookupFailed = 10,
  };

  explicit SockFlop(SessionRegistry &registry);
  ~SockFlop() override;

  int Initialize(plat::WindowId window);
  void SetBackUpServer(const char *host);
  void SetSecondaryBackUpServer(const char *host);
  // False, and nothing starts, when a text is missing or the user id or the
  // password is too long for its SIGNON field (FlipFlop::FitsLogonField).
  bool Connect(const char *host, const char *connection_label, const char *user, const char *password);

  // Sends one plain frame (enciphered when the link is): 0 sent, possibly in
  // part, or gathered with the acknowledgements of the read being handled;
  // 10035 the socket cannot take it now (not kept); -1 or a socket error
  // when it failed (the connection is then dropped).
  int SocketSend(const char *frame, int length);
  int OnSocketEvent(plat::WParam socket, plat::LParam event_word);
  int OnHostLookup(plat::WParam handle, plat::LParam result_word);
  int OnServiceLookup(plat::WParam handle, plat::LParam result_word);
  void OnTimer() override;

  void ChangeServers(int rewind);
  void ChangeServers();
  void Close();
  void Shutdown();

  int GetState() const { return m_state; }
  plat::Socket GetSocket() const { return m_socket; }
  const std::string &GetHost() const { return m_host; }
  const std::string &GetBackUpServer() const { return m_backupHost; }
  const std::string &GetSecondaryBackUpServer() const { return m_secondBackupHost; }
  bool WasAborted() const { return m_aborted; }
  void SetNotifyOnSwitch(bool notify) { m_notifyOnSwitch = notify; }
  uint16_t GetPort() const { return m_port; }
  int GetConnectFailures() const { return m_connectFailures; }
  int32_t GetHighestResumeNumber() const { return m_highestResume; }
  plat::LookupHandle GetPendingLookup() const { return m_pendingLookup; }

  using FlipFlopSink::open;

protected:
  virtual void OnSendReady() {}
  virtual bool SkipTimer() { return false; }
  // A data frame that went out only in part when its connection ended: the
  // router never saw it whole, so the owner may send it again.
  virtual void OnFrameNotSent(const std::string &plain_frame) { (void)plain_frame; }
  // Receive target of the link: one complete plain frame.
  void OnReceive(const char *frame, size_t length) override;
  // Yesterday's highest resume point must not rewind today's switches.
  void OnNewDay() override { m_highestResume = 0; }
  // True while a read of the socket is cut into frames and handled.
  bool IsReadingSocket() const { return m_readDepth > 0; }
  // A read was handled (or a timer tick came while one was): the
  // acknowledgements gathered meanwhile go out right after this. An owner that held
  // back writes of its own for the read (the journal of the messages)
  // makes them here, so that no message is acknowledged before it is
  // written.
  virtual void OnSocketReadHandled() {}
  // Every frame of a read has been taken (the read still counts as being
  // handled, so what the owner sends now is gathered as before): an owner
  // that held the read's messages back hands them on here.
  virtual void OnSocketFramesTaken() {}

  void SetPort(uint16_t port, int offset);
  int GetPortOffset() const { return m_portOffset; }
  void SetConnectionLabel(const std::string &label) { m_label = label; }
  plat::WindowId GetNotificationWindow() const { return m_windowId; }

  // Opens the TCP connection to the looked-up address (states 1, 2, 3, 8).
  void open();
  void ResetSession();

private:
  // The session's transport is this connection.
  int SendFrame(const char *frame, int length) override { return SocketSend(frame, length); }
  void CloseTransport() override { Close(); }

  void LookupHost(int state);
  void OnFdReadClient(int error);
  void OnFdWriteClient(int error);
  void OnFdConnectClient(int error);
  void OnFdAcceptClient(int error);
  void OnFdCloseClient(int error);
  int FlushSendMsgFragmentBuf();
  // Sends the frames gathered during a read (after the owner's
  // OnSocketReadHandled) as one frame would go: a rest the socket did not
  // take goes first when it is writable again; when it takes nothing, none
  // is kept.
  void SendGathered();
  // Sends the kept rest of a frame; as SendBytes, the rest kept again on
  // would-block, and the frame counts as sent once it has all gone.
  int SendFragment(const char *error_text, const char *resume_text);
  // Sends bytes, keeping what did not go out; 0, kWsaEWouldBlock, -1 for a
  // remainder kept, or the socket error (after dropping the connection).
  int SendBytes(const char *bytes, size_t size, bool secret, const char *error_text, const char *resume_text);
  void ForgetLivenessProbe();
  void CancelLookup();
  void CloseSocket();
  void DropConnection(const char *resume_text);
  void ApplyResumeRule(const char *resume_text);
  // Forgets the unsent rest of a frame because its connection ended.
  void ClearFragment();
  std::string TakeFragment();
  int DefaultRewind() const;
  bool SessionTrace() const { return IsPossibleConnectionProblem(); }

  plat::WindowId m_windowId = 0;
  plat::Socket m_socket = plat::kInvalidSocket;
  int m_state = kNotInitialised;
  std::string m_host;
  std::string m_backupHost;
  std::string m_secondBackupHost;
  std::string m_label;
  uint16_t m_port = 0;
  int m_portOffset = 0;
  uint32_t m_address = 0;
  plat::LookupHandle m_pendingLookup = 0;
  plat::WsaData m_wsaData;
  std::string m_fragment;
  bool m_fragmentSecret = false;
  // The plain frame whose rest m_fragment holds, when it was a data message.
  std::string m_fragmentDataFrame;
  bool m_wouldBlock = false;
  // Enciphered (when the link is) acknowledgements and SYNCs of the read
  // being handled, in order; they belong to the connection and go with it.
  std::string m_gathered;
  bool m_gatheredOk = false; // an acknowledgement is among them
  int m_readDepth = 0;
  int64_t m_lastAttempt = 0;
  int64_t m_lastProgress = 0;
  int32_t m_highestResume = 0;
  uint16_t m_connectFailures = 0;
  bool m_notifyOnSwitch = false;
  bool m_forcedReadDone = false;
  bool m_aborted = false;
  bool m_wsaStarted = false;
};

} // namespace dov
