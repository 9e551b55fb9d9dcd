#pragma once
// The FlipFlop session: sequenced, acknowledged text messages between the
// station and a router over one byte stream. FlipFlop frames and dispatches
// the session messages (SIGNON, VERSION, OK, SYNC, PING, CLOSE, data);
// FlipFlopSink is the receiving side that accepts the router's numbered data
// messages strictly in order. The bytes go out through a FrameTransport the
// session holds by reference (SockFlop is its own; the test router's is a
// plain socket); received frames come back through the link's OnReceive to
// checkIncommingMsg. What all sessions of the program share (window
// defaults, marked sessions) lives in the SessionRegistry the owner hands to
// each session.
//
// Frame: "#$FF" (plain) or "#$FE" (enciphered payload), the total length as
// "%04d" (9..9999), then the payload. A payload that starts with a digit is a
// data message "n\n<body>"; anything else is a control message.
//
// The hook contract. Every hook runs on the thread that feeds the session
// (the user-interface thread for the station's sessions; the test router's
// loop thread for its side); a session is never touched by two threads.
//   checkIncommingMsg  entry of each plain frame the link cut from the
//                      stream; dispatches to checkOneMsg.
//   checkOneMsg        one session message; data goes to dataMsg, each
//                      control message to its hook below, by prefix.
//   dataMsg            a data message. May re-enter: the owner's handling can
//                      run the message loop (a message box), so checkOneMsg
//                      can run again inside it; data that arrives then waits
//                      in the pending queue and is handed over, in arrival
//                      order, when the outer call returns. Never reordered.
//   okMsg, syncMsg     the peer's OK and SYNC.
//   signonMsg          the peer's SIGNON; opens the session and answers.
//   versionMsg         the peer's VERSION; settles version and window and
//                      makes the link-encryption decision once per session.
//   OnSessionStateChange
//                      after every change of the session or its connection
//                      and after every acknowledged data message; it must not
//                      destroy the session (the caller goes on using it).
//   OnPing, OnQueueSyncRequest
//                      after a PING was answered / "QUQUESYNCX" arrived.
//   OnTimer            the owner's timer tick while connected.
// FlipFlopSink adds OnOk (every OK numbered 0 and each version exchange),
// OnSessionOpen (once per opening, before the first SYNC; may raise the
// last accepted number), onData (one accepted data message, in number order;
// 0 takes it), OnNewDay (the router's numbering restarted at 1).
// Sending from a hook is allowed: it goes straight to the transport, which
// must not call back into the session while it sends. Hooks never run during
// construction or destruction of the session.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "libdov/crypto/StreamEncryption.h"

namespace dov {

class SessionRegistry;

// Where a session's frames go: one plain frame at a time (the transport
// enciphers it when the link is encrypted) and the end of the connection.
class FrameTransport {
public:
  virtual ~FrameTransport() = default;
  // 0 when the frame was sent (or queued by the transport), else an error
  // the session hands back to its caller.
  virtual int SendFrame(const char *frame, int length) = 0;
  // Ends the connection; the session learns of it from its owner.
  virtual void CloseTransport() = 0;
};

// Marks a session whose peer went silent: the trace level is raised so that
// the next few sends and receives are traced, then put back. The registry
// counts the marked sessions of the program.
class CPossibleConnectionProblem {
public:
  explicit CPossibleConnectionProblem(SessionRegistry &registry) : m_registry(registry) {}
  virtual ~CPossibleConnectionProblem();
  CPossibleConnectionProblem(const CPossibleConnectionProblem &) = delete;
  CPossibleConnectionProblem &operator=(const CPossibleConnectionProblem &) = delete;

  void PossibleConnectionProb(const std::string &remote_user_id);
  void CountTraffic();
  bool IsPossibleConnectionProblem() const { return m_marked; }

protected:
  SessionRegistry &Registry() const { return m_registry; }

private:
  void Unmark();

  SessionRegistry &m_registry;
  bool m_marked = false;
  long m_traffic = 0;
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

  // The transport must outlive the session; it is not used before the first
  // send.
  FlipFlop(SessionRegistry &registry, FrameTransport &transport);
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
  virtual const std::string &GetRemoteUserID() const { return m_remoteUserId; }
  std::string GetCloseText() const { return m_closeText; }
  void EnableLargeMsgSupport();
  void Reset(const std::string &user, const std::string &password);

  // Whether a local user id or password fits its SIGNON field (63
  // characters). Longer texts are refused before connecting, never cut: a cut
  // one could never match the router's.
  static bool FitsLogonField(std::string_view text) { return text.size() <= static_cast<size_t>(kIdLength); }

  // Once the link is enciphered, a data message that arrives in a plain frame
  // is refused and logged (anyone on the path could have put it there); the
  // session's control messages are still taken in either form. On by default;
  // the router's side of a test peer turns it off, as a router takes what a
  // station sends before the router's VERSION went out.
  void SetPlainDataRefused(bool refused) { m_plainDataRefused = refused; }
  // Plain data frames refused on enciphered links since construction.
  uint64_t GetRefusedPlainDataCount() const { return m_refusedPlainData; }

  // The largest payload the session can frame on this link, now and after a
  // reconnect: links that negotiate version 7 are enciphered.
  int MaxSendablePayload() const;

  // Read access for owners, dialogs and tests.
  int GetSessionState() const { return m_sessionState; }
  uint32_t GetSentFlags() const { return m_sentFlags; }
  int GetVersion() const { return m_version; }
  long GetWindowSize() const { return m_window; }
  int32_t GetLastAcceptedNumber() const { return m_lastOk; }
  int32_t GetResumeNumber() const { return m_resume; }
  const std::string &GetLocalUserID() const { return m_localUserId; }
  // An enciphered user id goes into SIGNON exactly as given (it may begin
  // or end with any character of its alphabet) and never into the trace;
  // a plain one is trimmed to its letters and digits and traced.
  void SetEncipheredUserId(bool enciphered) { m_encipheredUserId = enciphered; }
  bool IsEncipheredUserId() const { return m_encipheredUserId; }
  // The user id as the trace may show it.
  const char *TraceUserID() const { return m_encipheredUserId ? "****" : m_localUserId.c_str(); }
  const std::string &GetSessionName() const { return m_sessionName; }
  bool IsLargeMsgSupportEnabled() const { return m_largeMsgsEnabled; }
  bool IsLargeMsgsWanted() const { return m_largeMsgsWanted; }
  int64_t GetLastActivity() const { return m_lastActivity; }
  // Set when the session opens and by every router OK numbered 0; cleared by
  // every data message the station sends.
  bool IsOkReceived() const { return m_okReceived; }

  // Texts safe to write to the trace: SIGNON payloads (user, password) are
  // never shown, wherever they sit in a frame.
  static std::string Printable(const char *text, int length);
  // Whether Printable hides the text: a SIGNON, alone or in its frame.
  static bool IsSignon(const char *text, int length);
  // The text of a numbered control message ("OK 12", "SYNC 13") into out
  // (kNumberedTextSize bytes; a longer word is cut); its length.
  static constexpr size_t kNumberedTextSize = 48;
  static size_t NumberedText(std::string_view word, int64_t n, char *out);

protected:
  virtual void OnTimer() = 0;
  virtual void versionMsg(const char *msg);
  virtual void signonMsg(const char *msg);
  virtual void dataMsg(const char *msg, int size) = 0;
  virtual void okMsg(const char *msg) = 0;
  virtual void syncMsg(const char *msg);
  virtual int OnSessionStateChange() { return 0; }
  virtual void checkOneMsg(const char *msg, int size);
  virtual void OnPing() {}
  virtual void OnQueueSyncRequest() {}
  void closeMsg(const char *msg);

  int SendControl(const char *format, ...) __attribute__((format(printf, 2, 3)));
  // "<word> <n>" (OK, SYNC: one of them for nearly every message), written
  // by hand: the same bytes SendControl makes of "<word> %lld".
  int SendNumbered(std::string_view word, int64_t n);
  FrameTransport &Transport() const { return m_transport; }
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
  void SetLastAcceptedNumber(int32_t n) { m_lastOk = n; }
  void SetResumeNumber(int32_t n) { m_resume = n; }
  void SetOkReceived(bool received) { m_okReceived = received; }
  void SetLargeMsgsWanted(bool wanted) { m_largeMsgsWanted = wanted; }
  void SetVersion(int version) { m_version = version; }
  void SetWindowSize(long window) { m_window = window; }
  void ClearSignonSent() { m_sentFlags &= ~kSignonSent; }

private:
  struct CMsg {
    std::string text;
  };
  void Deliver(const char *msg, int size);

  FrameTransport &m_transport;
  std::string m_localUserId;
  std::string m_password;
  std::string m_sessionName;
  std::string m_remoteUserId;
  std::string m_closeText;
  uint32_t m_sentFlags = 0;
  int m_sessionState = kNotSignedOn;
  int m_version = 7;
  long m_window = 1;
  bool m_largeMsgsWanted = true;
  bool m_largeMsgsEnabled = false;
  bool m_encryptionDecided = false;
  // The highest version an earlier connection settled on (kept by Reset).
  int m_settledBefore = 0;
  bool m_plainDataRefused = true;
  uint64_t m_refusedPlainData = 0;
  int32_t m_lastOk = 0;
  int32_t m_resume = 0;
  int64_t m_lastActivity = 0;
  bool m_okReceived = false;
  bool m_inDelivery = false;
  bool m_encipheredUserId = false;
  std::deque<CMsg> m_pending;
};

class FlipFlopSink : public FlipFlop {
public:
  FlipFlopSink(SessionRegistry &registry, FrameTransport &transport);
  ~FlipFlopSink() override;

  // Opens the session on a freshly connected stream: SIGNON goes out.
  virtual int open(const char *session_name);
  // Acknowledgements wait for AckDeferredMsg from now on.
  void DeferOk();
  void AckDeferredMsg();
  virtual void reSync(int32_t n);
  void OnTimer() override;
  void closeRequest() override;

  bool IsDeferMode() const { return m_deferMode; }
  int32_t GetDeferredNumber() const { return m_deferred; }
  int GetUnsentOkCount() const { return m_unsentOk; }
  bool IsPingOutstanding() const { return m_pingOutstanding; }
  // Out-of-order messages that drew no SYNC because one for the same number
  // went out less than a second before.
  uint64_t GetSuppressedSyncCount() const { return m_suppressedSyncs; }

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
  // An acknowledgement the transport took but could not send after all:
  // RepeatUnsentOk sends the last accepted number again.
  void CountUnsentOk() { ++m_unsentOk; }
  void SetPingOutstanding(bool outstanding) { m_pingOutstanding = outstanding; }
  // New York day of the session; a change restarts the router's numbering.
  void TakeSessionDay();

private:
  bool m_deferMode = false;
  int32_t m_deferred = 0;
  int m_unsentOk = 0;
  bool m_pingOutstanding = false;
  bool m_openNotified = false;
  int64_t m_syncSent = 0; // number of the last SYNC sent; 0 when none is due
  uint64_t m_syncSentMs = 0;
  uint64_t m_suppressedSyncs = 0;
  int m_dayYear = 0, m_dayMonth = 0, m_day = 0;
};

} // namespace dov
