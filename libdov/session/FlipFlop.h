#pragma once
// The FlipFlop session: sequenced, acknowledged text messages between the
// station and a router over one byte stream. FlipFlop frames and dispatches
// the session messages (SIGNON, VERSION, OK, SYNC, PING, CLOSE, data);
// FlipFlopSink is the receiving side that accepts the router's numbered data
// messages strictly in order. The transport (SockFlop) supplies SocketSend and
// feeds received frames to checkIncommingMsg. What all sessions of the
// program share (window defaults, marked sessions) lives in the
// SessionRegistry the owner hands to each session.
//
// Frame: "#$FF" (plain) or "#$FE" (enciphered payload), the total length as
// "%04d" (9..9999), then the payload. A payload that starts with a digit is a
// data message "n\n<body>"; anything else is a control message.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "libdov/crypto/StreamEncryption.h"

namespace dov {

class SessionRegistry;

// Marks a session whose peer went silent: the trace level is raised so that
// the next few sends and receives are traced, then put back. The registry
// counts the marked sessions of the program.
class CPossibleConnectionProblem {
public:
  explicit CPossibleConnectionProblem(SessionRegistry &registry) : registry_(registry) {}
  virtual ~CPossibleConnectionProblem();
  CPossibleConnectionProblem(const CPossibleConnectionProblem &) = delete;
  CPossibleConnectionProblem &operator=(const CPossibleConnectionProblem &) = delete;

  void PossibleConnectionProb(const std::string &remote_user_id);
  void CountTraffic();
  bool IsPossibleConnectionProblem() const { return marked_; }

protected:
  SessionRegistry &Registry() const { return registry_; }

private:
  void Unmark();

  SessionRegistry &registry_;
  bool marked_ = false;
  long traffic_ = 0;
};

class FlipFlop : public CPossibleConnectionProblem, public CStreamEncryption {
public:
  static constexpr int kHeaderSize = static_cast<int>(CStreamEncryption::kHeaderSize);
  static constexpr int kMaxFrameSize = static_cast<int>(CStreamEncryption::kMaxFrameSize);
  static constexpr int kMaxPayload = static_cast<int>(CStreamEncryption::kMaxPayloadSize);                    // 9991
  static constexpr int kMaxEncryptedPayload = static_cast<int>(CStreamEncryption::kMaxEncipheredPayloadSize); // 9986
  static constexpr int kIdLength = 63;

  enum SessionState { kNotSignedOn = 0, kOpen = 1, kClosed = 2 };
  enum SentFlags : uint32_t { kSignonSent = 1, kVersionSent = 2, kCloseSent = 4 };

  explicit FlipFlop(SessionRegistry &registry);
  ~FlipFlop() override;

  // One frame around payload; false for an empty payload or one over 9991 bytes.
  static bool FrameMessage(const char *payload, int length, std::string &frame, bool enciphered);

  // 0 sent, 1 negative length, -1 no text or not frameable, else the
  // transport's error.
  int SendFlipFlopMsg(const char *text, int length);
  // Data message "0\n<body>"; 1 when the session is not open.
  int sendData(const char *body, int length = -1);
  // Entry of every plain frame the transport received.
  void checkIncommingMsg(const char *frame, int size);

  virtual int openRequest();
  virtual void closeRequest();
  virtual const std::string &GetRemoteUserID() const { return remote_user_id_; }
  std::string GetCloseText() const { return close_text_; }
  void EnableLargeMsgSupport();
  void Reset(const std::string &user, const std::string &password);

  // The largest payload the session can frame on this link, now and after a
  // reconnect: links that negotiate version 7 are enciphered.
  int MaxSendablePayload() const;

  // Read access for owners, dialogs and tests.
  int GetSessionState() const { return session_state_; }
  uint32_t GetSentFlags() const { return sent_flags_; }
  int GetVersion() const { return version_; }
  long GetWindowSize() const { return window_; }
  int32_t GetLastAcceptedNumber() const { return last_ok_; }
  int32_t GetResumeNumber() const { return resume_; }
  const std::string &GetLocalUserID() const { return local_user_id_; }
  // An enciphered user id goes into SIGNON exactly as given (it may begin
  // or end with any character of its alphabet) and never into the trace;
  // a plain one is trimmed to its letters and digits and traced.
  void SetEncipheredUserId(bool enciphered) { enciphered_user_id_ = enciphered; }
  bool IsEncipheredUserId() const { return enciphered_user_id_; }
  // The user id as the trace may show it.
  const char *TraceUserID() const { return enciphered_user_id_ ? "****" : local_user_id_.c_str(); }
  const std::string &GetSessionName() const { return session_name_; }
  bool IsLargeMsgSupportEnabled() const { return large_msgs_enabled_; }
  bool IsLargeMsgsWanted() const { return large_msgs_wanted_; }
  int64_t GetLastActivity() const { return last_activity_; }
  // Set when the session opens and by every router OK numbered 0; cleared by
  // every data message the station sends.
  bool IsOkReceived() const { return ok_received_; }

  // Texts safe to write to the trace: SIGNON payloads (user, password) are
  // never shown, wherever they sit in a frame.
  static std::string Printable(const char *text, int length);

protected:
  virtual void OnTimer() = 0;
  virtual void versionMsg(const char *msg);
  virtual void signonMsg(const char *msg);
  virtual void dataMsg(const char *msg, int size) = 0;
  virtual void okMsg(const char *msg) = 0;
  virtual void syncMsg(const char *msg);
  virtual int OnSessionStateChange() { return 0; }
  virtual void checkOneMsg(const char *msg, int size);
  virtual int SocketSend(const char *frame, int length) = 0;
  virtual void OnPing() {}
  virtual void OnQueueSyncRequest() {}
  void closeMsg(const char *msg);

  int SendControl(const char *format, ...) __attribute__((format(printf, 2, 3)));
  void ReduceWindowSize(long window);
  void SetLastActivityNow();

  // The few session fields the receiving side, the transport and the router
  // side of the test peers set.
  void SetSessionName(const std::string &name);
  void SetLocalUserID(const std::string &user);
  // Local user id and password for the next SIGNON (up to 63 characters each).
  void SetCredentials(const std::string &user, const std::string &password);
  // Reset with the session's own local user id and password.
  void ResetWithOwnCredentials();
  void SetLastAcceptedNumber(int32_t n) { last_ok_ = n; }
  void SetResumeNumber(int32_t n) { resume_ = n; }
  void SetOkReceived(bool received) { ok_received_ = received; }
  void SetLargeMsgsWanted(bool wanted) { large_msgs_wanted_ = wanted; }
  void SetVersion(int version) { version_ = version; }
  void SetWindowSize(long window) { window_ = window; }
  void ClearSignonSent() { sent_flags_ &= ~kSignonSent; }

private:
  struct CMsg {
    std::string text;
  };
  void Deliver(const char *msg, int size);

  std::string local_user_id_;
  std::string password_;
  std::string session_name_;
  std::string remote_user_id_;
  std::string close_text_;
  uint32_t sent_flags_ = 0;
  int session_state_ = kNotSignedOn;
  int version_ = 7;
  long window_ = 1;
  bool large_msgs_wanted_ = true;
  bool large_msgs_enabled_ = false;
  bool encryption_decided_ = false;
  int32_t last_ok_ = 0;
  int32_t resume_ = 0;
  int64_t last_activity_ = 0;
  bool ok_received_ = false;
  bool in_delivery_ = false;
  bool enciphered_user_id_ = false;
  std::deque<CMsg> pending_;
};

class FlipFlopSink : public FlipFlop {
public:
  explicit FlipFlopSink(SessionRegistry &registry);
  ~FlipFlopSink() override;

  // Opens the session on a freshly connected stream: SIGNON goes out.
  virtual int open(const char *session_name);
  // Acknowledgements wait for AckDeferredMsg from now on.
  void DeferOk();
  void AckDeferredMsg();
  virtual void reSync(int32_t n);
  void OnTimer() override;
  void closeRequest() override;

  bool IsDeferMode() const { return defer_mode_; }
  int32_t GetDeferredNumber() const { return deferred_; }
  int GetUnsentOkCount() const { return unsent_ok_; }
  bool IsPingOutstanding() const { return ping_outstanding_; }
  // Out-of-order messages that drew no SYNC because one for the same number
  // went out less than a second before.
  uint64_t GetSuppressedSyncCount() const { return suppressed_syncs_; }

protected:
  virtual void OnOk() {}
  virtual void OnSessionOpen(int32_t &last_accepted) { (void)last_accepted; }
  virtual int onData(const char *body, int length, int32_t number) = 0;
  // The router's numbering restarted at 1 with a new New York day.
  virtual void OnNewDay() {}

  void versionMsg(const char *msg) override;
  void dataMsg(const char *msg, int size) override;
  void okMsg(const char *msg) override;
  void syncMsg(const char *msg) override;
  int SendOk(int32_t number);
  // "SYNC n"; remembered so that a storm of out-of-order messages draws one.
  int SendSync(int64_t n);
  // Sends the acknowledgement of the last accepted number again when an
  // earlier one could not be sent (the stream is writable again).
  void RepeatUnsentOk();
  void SetPingOutstanding(bool outstanding) { ping_outstanding_ = outstanding; }
  // New York day of the session; a change restarts the router's numbering.
  void TakeSessionDay();

private:
  bool defer_mode_ = false;
  int32_t deferred_ = 0;
  int unsent_ok_ = 0;
  bool ping_outstanding_ = false;
  bool open_notified_ = false;
  int64_t sync_sent_ = 0; // number of the last SYNC sent; 0 when none is due
  uint64_t sync_sent_ms_ = 0;
  uint64_t suppressed_syncs_ = 0;
  int day_year_ = 0, day_month_ = 0, day_ = 0;
};

} // namespace dov
