#pragma once
// SockFlop carries a FlipFlop session over one non-blocking TCP connection
// whose events arrive as window messages (1410 socket events, 1412 host
// lookups). It owns the connection's whole life: lookup, connect, sign-on,
// partial sends, reading, loss detection, reconnects every 30 seconds and the
// rotation over a primary, a backup and a second backup server. It has no
// timer of its own: the owner calls OnTimer from its window timer.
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
  // part; 10035 the socket cannot take it now (not kept); -1 or a socket
  // error when it failed (the connection is then dropped).
  int SocketSend(const char *frame, int length);
  int OnSocketEvent(plat::WParam socket, plat::LParam event_word);
  int OnHostLookup(plat::WParam handle, plat::LParam result_word);
  int OnServiceLookup(plat::WParam handle, plat::LParam result_word);
  void OnTimer() override;

  void ChangeServers(int rewind);
  void ChangeServers();
  void Close();
  void Shutdown();

  int GetState() const { return state_; }
  plat::Socket GetSocket() const { return socket_; }
  const std::string &GetHost() const { return host_; }
  const std::string &GetBackUpServer() const { return backup_host_; }
  const std::string &GetSecondaryBackUpServer() const { return second_backup_host_; }
  bool WasAborted() const { return aborted_; }
  void SetNotifyOnSwitch(bool notify) { notify_on_switch_ = notify; }
  uint16_t GetPort() const { return port_; }
  int GetConnectFailures() const { return connect_failures_; }
  int32_t GetHighestResumeNumber() const { return highest_resume_; }
  plat::LookupHandle GetPendingLookup() const { return pending_lookup_; }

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
  void OnNewDay() override { highest_resume_ = 0; }

  void SetPort(uint16_t port, int offset);
  int GetPortOffset() const { return port_offset_; }
  void SetConnectionLabel(const std::string &label) { label_ = label; }
  plat::WindowId GetNotificationWindow() const { return window_id_; }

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

  plat::WindowId window_id_ = 0;
  plat::Socket socket_ = plat::kInvalidSocket;
  int state_ = kNotInitialised;
  std::string host_;
  std::string backup_host_;
  std::string second_backup_host_;
  std::string label_;
  uint16_t port_ = 0;
  int port_offset_ = 0;
  uint32_t address_ = 0;
  plat::LookupHandle pending_lookup_ = 0;
  plat::WsaData wsa_data_;
  std::string fragment_;
  bool fragment_secret_ = false;
  // The plain frame whose rest fragment_ holds, when it was a data message.
  std::string fragment_data_frame_;
  bool would_block_ = false;
  int64_t last_attempt_ = 0;
  int64_t last_progress_ = 0;
  int32_t highest_resume_ = 0;
  uint16_t connect_failures_ = 0;
  bool notify_on_switch_ = false;
  bool forced_read_done_ = false;
  bool aborted_ = false;
  bool wsa_started_ = false;
};

} // namespace dov
