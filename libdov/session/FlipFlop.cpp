/*
 * Runs a sequenced text session over framed messages: a received frame is checked for length,
 * sorted by its first characters into data or a control message, and handed to a hook; answers go
 * back through one sending routine that frames them for the transport. The shared state is the
 * last accepted number: data is taken when it is one higher, an OK reports it and a SYNC asks for
 * its successor. Sent flags record which of SIGNON, VERSION and CLOSE went out, so answers do not
 * loop. The signon flag of a used session must be cleared before it opens again.
 */
#include "libdov/session/FlipFlop.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libdov/log/BugOut.h"
#include "libdov/session/SessionNumber.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace dov {
namespace {

const char *const kSource = "Shared\\DovCPlusPlus\\FLIPFLOP";

int64_t NowSeconds() { return plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime()); }

std::string Cut(const std::string &text, size_t longest) { return text.substr(0, std::min(text.size(), longest)); }

// The size test comes first, so memcmp cannot read past a text shorter than the prefix.
bool StartsWith(const char *text, int size, const char *prefix) {
  const size_t n = strlen(prefix);
  return size >= static_cast<int>(n) && memcmp(text, prefix, n) == 0;
}

// On failure the outputs stay untouched, and callers go on with the day they had.
bool ReadNewYorkDay(int &year, int &month, int &day) {
  plat::SystemTime st;
  if (!plat::FileTimeToSystemTime(GetLocalNewYorkFileTime(), st))
    return false;
  year = st.wYear;
  month = st.wMonth;
  day = st.wDay;
  return true;
}

} // namespace

// ---- CPossibleConnectionProblem --------------------------------------------

CPossibleConnectionProblem::~CPossibleConnectionProblem() {
  // A session that dies marked must not leave the trace level raised.
  if (m_marked)
    Unmark();
}

void CPossibleConnectionProblem::PossibleConnectionProb(const std::string &remote_user_id) {
  if (m_traffic != 0 || m_marked)
    return;
  m_marked = true;
  m_registry.MarkSession();
  BugOutLog(2, kSource, __LINE__,
            "CPossibleConnectionProblem::PossibleConnectionProb() debug level was %d, remoteUserID='%s'",
            m_registry.GetSavedTraceLevel(), remote_user_id.c_str());
}

// Marking needs a count of zero, so a mark lasts through ten counted calls and goes with the
// eleventh.
void CPossibleConnectionProblem::CountTraffic() {
  ++m_traffic;
  if (m_marked && m_traffic > 10)
    Unmark();
}

void CPossibleConnectionProblem::Unmark() {
  m_marked = false;
  m_registry.UnmarkSession();
}

// ---- FlipFlop ---------------------------------------------------------------

FlipFlop::FlipFlop(SessionRegistry &registry, FrameTransport &transport)
    : CPossibleConnectionProblem(registry), m_transport(transport), m_window(registry.GetMaxWindowSize()) {
  // Silence is measured from construction; a zero here would switch off the stall check in
  // OnTimer.
  m_lastActivity = NowSeconds();
}

FlipFlop::~FlipFlop() = default;

bool FlipFlop::FrameMessage(const char *payload, int length, std::string &frame, bool enciphered) {
  // The range is checked before the cast, since a negative length would turn into a huge size_t.
  if (payload == nullptr || length <= 0 || length > kMaxPayload)
    return false;
  return CStreamEncryption::FrameMessage(std::string_view(payload, static_cast<size_t>(length)), frame, enciphered);
}

bool FlipFlop::IsSignon(const char *text, int length) {
  if (text == nullptr || length <= 0)
    return false;
  const std::string_view view(text, static_cast<size_t>(length));
  const size_t signon = view.find("SIGNON");
  // The word counts at the start of a payload or right behind the 8 header bytes, as in
  // "#$FF0018SIGNON u p"; elsewhere it is ordinary text.
  return signon != std::string_view::npos && (signon == 0 || (signon == 8 && view[0] == '#'));
}

std::string FlipFlop::Printable(const char *text, int length) {
  if (text == nullptr || length <= 0)
    return {};
  std::string_view view(text, static_cast<size_t>(length));
  // A SIGNON carries the password: show that one was there, never its fields.
  if (IsSignon(text, length))
    return std::string(view.substr(0, view.find("SIGNON"))) + "SIGNON <hidden>";
  std::string out(view);
  // A NUL would end the text early where the result is printed with %s, so it becomes a blank.
  for (char &c : out) {
    if (c == '\0')
      c = ' ';
  }
  return out;
}

int FlipFlop::MaxSendablePayload() const {
  // Wanting large messages counts as encrypted even on a plain link: open() then offers version 7,
  // and a settled version above 6 enciphers. A payload that fits today so still fits after a
  // reconnect.
  if (IsLinkEncrypted() || m_largeMsgsWanted)
    return kMaxEncryptedPayload;
  return kMaxPayload;
}

int FlipFlop::SendFlipFlopMsg(const char *text, int length) {
  if (text == nullptr)
    return -1;
  if (length < 0) {
    BugOutLog(1, kSource, __LINE__, "SendFlipFlopMsg: msgSize=%d Didn't send", length);
    return 1;
  }
  // The cipher would not fit the frame; refusing here keeps the link up.
  if (IsLinkEncrypted() && length > kMaxEncryptedPayload)
    return -1;
  std::string frame;
  // A length of zero passes the checks above and is turned away here, with -1. The frame is built
  // plain even on an encrypted link, because the transport does the enciphering.
  if (!FrameMessage(text, length, frame, false))
    return -1;
  return m_transport.SendFrame(frame.data(), static_cast<int>(frame.size()));
}

size_t FlipFlop::NumberedText(std::string_view word, int64_t n, char *out) {
  // The 22 bytes kept back hold the blank and the longest int64_t, a minus sign with 19 digits, so
  // to_chars cannot run out of room. "OK" and 12 give "OK 12" and length 5; no terminating NUL is
  // written.
  const size_t head = std::min(word.size(), kNumberedTextSize - 22);
  std::memcpy(out, word.data(), head);
  out[head] = ' ';
  char *const end = std::to_chars(out + head + 1, out + kNumberedTextSize, n).ptr;
  return static_cast<size_t>(end - out);
}

int FlipFlop::SendNumbered(std::string_view word, int64_t n) {
  char text[kNumberedTextSize];
  const size_t length = NumberedText(word, n, text);
  return SendFlipFlopMsg(text, static_cast<int>(length));
}

int FlipFlop::SendControl(const char *format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int n = vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n < 0)
    return -1;
  // vsnprintf returns the length the whole text would have had: for 600 characters the buffer
  // holds 511 and a NUL, so 511 are sent.
  return SendFlipFlopMsg(text, std::min<int>(n, sizeof text - 1));
}

int FlipFlop::sendData(const char *body, int length) {
  if (m_sessionState != kOpen)
    return 1;
  if (body == nullptr)
    return -1;
  // A negative length, the default, means that body ends with a NUL.
  if (length < 0)
    length = static_cast<int>(strlen(body));
  // The leading digit is what makes the receiver's checkOneMsg treat the payload as data; what
  // this side sends carries the number 0.
  std::string payload = "0\n";
  payload.append(body, static_cast<size_t>(length));
  // Cleared before the send and whatever its result; an OK numbered 0 sets it again in okMsg.
  m_okReceived = false;
  return SendFlipFlopMsg(payload.data(), static_cast<int>(payload.size()));
}

void FlipFlop::checkIncommingMsg(const char *frame, int size) {
  // A frame of 8 bytes or fewer has no payload. Passing this test also makes the reads at offsets
  // 4 to 7 and of the first payload byte valid.
  if (frame == nullptr || size <= kHeaderSize) {
    BugOutLog(1, kSource, __LINE__, "checkIncommingMsg: improper sz=%d", size);
    return;
  }
  const NumberOr<int32_t> length =
      ReadInt32InRange(std::string_view(frame + 4, 4), "frame length", 0, 9999, ReadMode::kPrefix);
  // An unreadable length becomes 0 and is rejected together with lengths that cover no more than
  // the header.
  const int data_size = length ? *length - kHeaderSize : 0;
  if (data_size <= 0) {
    BugOutLog(1, kSource, __LINE__, "checkIncommingMsg: improper datasz=%d sz=%d", data_size, size);
    return;
  }
  // Malformed frames do not get here, so they do not hide a stalled peer from OnTimer; a data
  // frame refused below still counts as activity.
  SetLastActivityNow();
  // Never read past what was received, whatever the header claims.
  const int payload_size = std::min(data_size, size - kHeaderSize);
  // Only payloads starting with a digit are refused. The cast keeps isdigit defined for bytes
  // above 127, which may be negative as char.
  if (m_plainDataRefused && IsLinkEncrypted() && FrameArrivedInClear() &&
      isdigit(static_cast<unsigned char>(frame[kHeaderSize]))) {
    ++m_refusedPlainData;
    BugOutLog(1, kSource, __LINE__,
              "FlipFlop::checkIncommingMsg() RemoteUserID '%s' plain data frame on an enciphered link refused, sz=%d",
              m_remoteUserId.c_str(), size);
    return;
  }
  checkOneMsg(frame + kHeaderSize, payload_size);
}

void FlipFlop::checkOneMsg(const char *msg, int size) {
  if (size < 0 || msg == nullptr) {
    BugOutLog(1, kSource, __LINE__, "checkOneMsg: improper sz = %d", size);
    return;
  }
  if (size > 0 && isdigit(static_cast<unsigned char>(msg[0]))) {
    Deliver(msg, size);
    return;
  }
  // The copy gives the control hooks a NUL-terminated text, which the received bytes need not be.
  // They see at most its first 127 characters, so whatever may be longer has to be taken from
  // full.
  const std::string full(msg, static_cast<size_t>(size));
  const std::string head = full.substr(0, 127);
  const char *text = head.c_str();
  const int n = static_cast<int>(head.size());
  if (StartsWith(text, n, "OK ")) {
    okMsg(text);
  } else if (StartsWith(text, n, "PING")) {
    // The answer repeats the last accepted number, so the peer also learns how far this side has
    // come.
    SendNumbered("OK", m_lastOk);
    OnPing();
  } else if (StartsWith(text, n, "SYNC ")) {
    syncMsg(text);
  } else if (StartsWith(text, n, "CLOSE ")) {
    // The search starts behind "CLOSE ". In "CLOSE 12 bye now" it stops at index 8 and the text
    // kept is "bye now". It is stored before closeMsg runs, so OnSessionStateChange can already
    // read it.
    const size_t number_end = full.find_first_not_of("-0123456789", 6);
    if (number_end != std::string::npos && full[number_end] == ' ' && number_end + 1 < full.size()) {
      m_closeText = full.substr(number_end + 1);
    }
    closeMsg(text);
  } else if (StartsWith(text, n, "SIGNON ")) {
    signonMsg(text);
  } else if (StartsWith(text, n, "VERSION ")) {
    versionMsg(text);
  } else if (StartsWith(text, n, "QUQUESYNCX")) {
    OnQueueSyncRequest();
  } else if (StartsWith(text, n, "LRGEMSGSUP")) {
    EnableLargeMsgSupport();
  } else {
    BugOutLog(1, kSource, __LINE__, "checkOneMsg:(%s) the message is not valid", Printable(text, n).c_str());
  }
}

void FlipFlop::Deliver(const char *msg, int size) {
  if (m_inDelivery) {
    // The owner's handling ran the message loop; keep arrival order.
    m_pending.push_back(CMsg{std::string(msg, static_cast<size_t>(size))});
    return;
  }
  // The destructor clears the flag on an exception too; if it stayed set, later data would pile up
  // in the queue and not be delivered.
  struct DeliveryScope {
    bool &flag;
    explicit DeliveryScope(bool &f) : flag(f) { flag = true; }
    ~DeliveryScope() { flag = false; }
  } scope(m_inDelivery);
  dataMsg(std::string(msg, static_cast<size_t>(size)).c_str(), size);
  // The flag is still set here, so data arriving during these calls joins the end of the queue and
  // the loop picks it up. The entry is moved out and popped before dataMsg, which may add to the
  // queue itself.
  while (!m_pending.empty()) {
    const CMsg next = std::move(m_pending.front());
    m_pending.pop_front();
    dataMsg(next.text.c_str(), static_cast<int>(next.text.size()));
  }
}

void FlipFlop::signonMsg(const char *msg) {
  std::string line = Cut(msg, 255);
  std::string id;
  // The id is the second word, with extra blanks skipped. If no blank follows it, find returns
  // npos and the huge count makes substr run to the end of the line.
  const size_t first_blank = line.find(' ');
  if (first_blank != std::string::npos) {
    const size_t start = line.find_first_not_of(' ', first_blank);
    if (start != std::string::npos)
      id = line.substr(start, line.find(' ', start) - start);
  }
  m_sessionState = kOpen;
  m_remoteUserId = Cut(id, kIdLength);
  // Both parts of the handshake are out already, so a further SIGNON draws no answer, just the
  // notification.
  if ((m_sentFlags & kSignonSent) && (m_sentFlags & kVersionSent)) {
    OnSessionStateChange();
    return;
  }
  // This side opened with openRequest and the peer's SIGNON is the answer, so VERSION comes next.
  if (m_sentFlags & kSignonSent) {
    m_sentFlags |= kVersionSent;
    SendControl("VERSION %d %ld", m_version, m_window);
    return;
  }
  // The peer spoke first: answer with our own SIGNON. Our VERSION then follows from versionMsg,
  // once the peer's has arrived.
  m_sentFlags |= kSignonSent;
  SendControl("SIGNON %s %s", m_localUserId.c_str(), m_password.c_str());
}

void FlipFlop::ReduceWindowSize(long window) {
  m_window = window;
  BugOutLog(2, kSource, __LINE__, "FlipFlop::ReduceWindowSize(%s) window size reduced to %ld", TraceUserID(), window);
}

// Settles on the lower version and the smaller window. With 7 and window 8 here, "VERSION 6 4"
// gives version 6 and window 4, and the reply, if still owed, is "VERSION 6 4". "VERSION 9" leaves
// 7 but names no window, so the window drops to 1.
void FlipFlop::versionMsg(const char *msg) {
  const char *numbers = msg + strlen("VERSION ");
  const char *end = nullptr;
  const long v = SessionNumber(numbers, "VERSION", m_remoteUserId, &end);
  bool window_given = false;
  // A version number of 0 settles nothing: the version stays and a window behind it is not read.
  if (v != 0) {
    if (v < m_version) {
      BugOutLog(2, kSource, __LINE__, "FlipFlop::versionMsg() RemoteUserID '%s' FlipFlop version %d stepdown to %d",
                m_remoteUserId.c_str(), m_version, static_cast<int>(v));
      m_version = static_cast<int>(v);
    }
    if (end && *end == ' ' && end[1] != '\0') {
      const long w = SessionNumber(end + 1, "VERSION window", m_remoteUserId);
      if (w > 0) {
        window_given = true;
        if (w < m_window)
          ReduceWindowSize(w);
      }
    }
  }
  if (!window_given && m_window > 1)
    ReduceWindowSize(1);
  // One VERSION goes out per handshake; without the flag two ends would answer each other
  // endlessly.
  if (!(m_sentFlags & kVersionSent)) {
    m_sentFlags |= kVersionSent;
    if (window_given) {
      SendControl("VERSION %d %ld", m_version, m_window);
    } else {
      SendControl("VERSION %d", m_version);
    }
  }
  // A reply owed is handed over before the link changes, so it announces the settled version
  // first. The flag, cleared by Reset, keeps a repeated VERSION from enciphering again.
  if (!m_encryptionDecided) {
    m_encryptionDecided = true;
    if (m_version > 6) {
      EncryptLink(m_remoteUserId);
    } else if (m_settledBefore > 6 && m_largeMsgsWanted) {
      // The link follows the peer, but a router that enciphered before and
      // now speaks in the clear may not be the router it was.
      BugOutLog(1, kSource, __LINE__,
                "FlipFlop::versionMsg() RemoteUserID '%s' settled version %d, an earlier connection settled %d: the "
                "link stays plain",
                m_remoteUserId.c_str(), m_version, m_settledBefore);
    }
    // The maximum survives a lower result: after 7 and then 5 it is still 7, so further plain
    // connections are logged as well.
    m_settledBefore = std::max(m_settledBefore, m_version);
  }
  BugOutLog(
      2, kSource, __LINE__, "FlipFlop::versionMsg(%s) Session ID '%s', RTR Max window size %ld, window size set to %ld",
      Printable(msg, static_cast<int>(strlen(msg))).c_str(), TraceUserID(), Registry().GetMaxWindowSize(), m_window);
}

// The base class has no numbered messages to go back to, so a SYNC is just logged; FlipFlopSink
// overrides this.
void FlipFlop::syncMsg(const char *msg) {
  BugOutLog(1, kSource, __LINE__, "Invalid message recv'd: [%s]",
            Printable(msg, static_cast<int>(strlen(msg))).c_str());
}

void FlipFlop::closeMsg(const char *msg) {
  const long n = SessionNumber(msg + strlen("CLOSE "), "CLOSE", m_remoteUserId);
  // A mismatch is logged and does not stop the closing.
  if (n != m_lastOk) {
    BugOutLog(1, kSource, __LINE__, "CLOSE sequence number mismatch me=%ld  them=%ld", static_cast<long>(m_lastOk), n);
  }
  // Our CLOSE went out earlier, so this one is its answer; replying again would start a loop.
  if (m_sentFlags & kCloseSent) {
    m_sessionState = kClosed;
    BugOutLog(3, kSource, __LINE__, "FlipFlop::closeMsg(%s) userID '%s' x.sessionState=closed",
              Printable(msg, static_cast<int>(strlen(msg))).c_str(), TraceUserID());
    return;
  }
  m_sentFlags |= kCloseSent;
  SendControl("CLOSE %ld", static_cast<long>(m_lastOk));
  m_sessionState = kClosed;
  OnSessionStateChange();
}

// Returns 1 without sending while the signon flag is set; Reset or ClearSignonSent makes a new
// opening possible.
int FlipFlop::openRequest() {
  if (m_sentFlags & kSignonSent) {
    BugOutLog(4, kSource, __LINE__, "FlipFlop::openRequest, but signon already sent??");
    return 1;
  }
  m_sentFlags |= kSignonSent;
  return SendControl("SIGNON %s %s %s", m_localUserId.c_str(), m_password.c_str(), m_sessionName.c_str());
}

// The state stays open after our CLOSE is sent; closeMsg sets it to closed when the peer's CLOSE
// arrives.
void FlipFlop::closeRequest() {
  if ((m_sentFlags & kCloseSent) || m_sessionState != kOpen)
    return;
  m_sentFlags |= kCloseSent;
  if (m_closeText.empty()) {
    SendControl("CLOSE %ld", static_cast<long>(m_lastOk));
    return;
  }
  // The close text can be long: build it without the control-message buffer.
  std::string text = "CLOSE " + std::to_string(m_lastOk) + " " + m_closeText;
  // Cut to the enciphered limit, since SendFlipFlopMsg would refuse a longer text on an encrypted
  // link and no CLOSE would go out.
  SendFlipFlopMsg(text.data(), static_cast<int>(std::min<size_t>(text.size(), kMaxEncryptedPayload)));
}

void FlipFlop::EnableLargeMsgSupport() {
  m_largeMsgsEnabled = true;
  BugOutLog(2, kSource, __LINE__, "FlipFlop::EnableLargeMsgSupport(%s) large msg support enabled", TraceUserID());
}

// Prepares the session for another handshake; without clearing the flags openRequest would refuse
// to send SIGNON. The resume number, session name and window are kept, and open() uses the resume
// number to continue the numbering.
void FlipFlop::Reset(const std::string &user, const std::string &password) {
  m_lastOk = 0;
  m_version = 7;
  SetLastActivityNow();
  m_localUserId = Cut(user, kIdLength);
  m_password = Cut(password, kIdLength);
  m_remoteUserId.clear();
  m_sentFlags = 0;
  m_sessionState = kNotSignedOn;
  m_encryptionDecided = false;
  OnSessionStateChange();
}

void FlipFlop::SetSessionName(const std::string &name) { m_sessionName = Cut(name, kIdLength); }

void FlipFlop::SetLocalUserID(const std::string &user) { m_localUserId = Cut(user, kIdLength); }

void FlipFlop::SetCredentials(const std::string &user, const std::string &password) {
  m_localUserId = Cut(user, kIdLength);
  m_password = Cut(password, kIdLength);
}

void FlipFlop::ResetWithOwnCredentials() {
  // Copies: Reset takes its arguments into the very fields they come from.
  const std::string user = m_localUserId;
  const std::string password = m_password;
  Reset(user, password);
}

void FlipFlop::SetLastActivityNow() { m_lastActivity = NowSeconds(); }

// ---- FlipFlopSink -----------------------------------------------------------

FlipFlopSink::FlipFlopSink(SessionRegistry &registry, FrameTransport &transport) : FlipFlop(registry, transport) {
  // Without a day taken here, the first open would compare with zeros and report a new day.
  TakeSessionDay();
}

FlipFlopSink::~FlipFlopSink() = default;

void FlipFlopSink::TakeSessionDay() {
  int year = 0, month = 0, day = 0;
  if (!ReadNewYorkDay(year, month, day))
    return;
  m_dayYear = year;
  m_dayMonth = month;
  m_day = day;
}

int FlipFlopSink::open(const char *session_name) {
  int year = 0, month = 0, day = 0;
  // The comparison has to come before TakeSessionDay, which overwrites the stored day. If the day
  // cannot be read, it counts as unchanged.
  const bool new_day = ReadNewYorkDay(year, month, day) && (year != m_dayYear || month != m_dayMonth || day != m_day);
  TakeSessionDay();
  SetOkReceived(true);
  SetLastAcceptedNumber(0);
  // Starting from version 1 keeps the settled version below 7, so versionMsg does not encipher the
  // link.
  SetVersion(IsLargeMsgsWanted() ? 7 : 1);
  if (session_name && *session_name && GetSessionName().empty())
    SetSessionName(session_name);
  if (new_day) {
    // The connection was lost before New York midnight: the resume point and a
    // held acknowledgement count in yesterday's numbering, and the router
    // starts today's at 1.
    BugOutLog(4, kSource, __LINE__, "FlipFlopSink::open Resetting ckpt file st.wDay != x.day %d", 0);
    SetResumeNumber(0);
    m_deferred = 0;
    OnNewDay();
  }
  // A resume number of 25 makes 24 the last accepted number, so versionMsg asks with "SYNC 25".
  // This must follow the new-day reset, which discards an outdated resume number, and the number
  // is used for one opening.
  if (GetResumeNumber() > 0)
    SetLastAcceptedNumber(GetResumeNumber() - 1);
  SetResumeNumber(0);
  m_openNotified = false;
  m_syncSent = 0;
  return openRequest();
}

void FlipFlopSink::DeferOk() { m_deferMode = true; }

// One OK that gets out clears the whole count, however many failed before it, because a repeat too
// names just the last accepted number.
int FlipFlopSink::SendOk(int32_t number) {
  const int rc = SendNumbered("OK", number);
  if (rc == 0) {
    m_unsentOk = 0;
  } else {
    ++m_unsentOk;
  }
  return rc;
}

void FlipFlopSink::AckDeferredMsg() {
  if (m_deferred == 0)
    return;
  const int32_t n = m_deferred;
  // The result may be ignored: a failure is counted in m_unsentOk, and RepeatUnsentOk sends the
  // number set on the next line.
  SendOk(n);
  SetLastAcceptedNumber(n);
  m_deferred = 0;
  // The connection may have gone meanwhile: its next opening must not ask for
  // the applied message again.
  if (GetResumeNumber() != 0 && GetResumeNumber() <= n) {
    // Past the last number a session can count to the resume rule's start
    // applies: from 1.
    const int32_t next = NextSessionNumber(n);
    SetResumeNumber(next != 0 ? next : 1);
    if (next == 0)
      SetLastAcceptedNumber(0);
  }
  OnSessionStateChange();
}

void FlipFlopSink::versionMsg(const char *msg) {
  // The base class goes first, so version, window and encryption are settled before the session is
  // announced and the SYNC goes out.
  FlipFlop::versionMsg(msg);
  // The sum is made in 64 bits, so the largest int32_t does not overflow; the test fails for a
  // negative last accepted number.
  if (GetSessionState() != kOpen || int64_t{GetLastAcceptedNumber()} + 1 < 1) {
    BugOutLog(1, kSource, __LINE__, "Got version message, but not signed on");
    return;
  }
  if (!m_openNotified) {
    m_openNotified = true;
    int32_t last_accepted = GetLastAcceptedNumber();
    // The owner may change the number through the reference, so it is written back before SYNC is
    // computed from it. A last accepted number of 0 leads to "SYNC 1".
    OnSessionOpen(last_accepted);
    SetLastAcceptedNumber(last_accepted);
  }
  SendControl("QUQUESYNCX");
  if (IsLargeMsgSupportEnabled())
    SendControl("LRGEMSGSUP");
  SendSync(int64_t{GetLastAcceptedNumber()} + 1);
  OnOk();
}

void FlipFlopSink::dataMsg(const char *msg, int size) {
  const int64_t n = SessionNumber(msg, "message", GetRemoteUserID());
  const int64_t expected = int64_t{GetLastAcceptedNumber()} + 1;
  if (n == expected && n > 0) {
    // The message a SYNC asked for came: a later gap asks again at once.
    m_syncSent = 0;
    if (m_deferMode && m_deferred == n) {
      // Its acknowledgement is held back while the owner applies it; a second
      // delivery would apply it twice.
      BugOutLog(3, kSource, __LINE__, "FlipFlopSink::dataMsg: msg %ld is awaiting its deferred OK, repeat dropped",
                static_cast<long>(n));
      return;
    }
    // A message without a line feed has no body; it is dropped without an OK and the expected
    // number stays.
    const char *line_feed = static_cast<const char *>(memchr(msg, '\n', static_cast<size_t>(size)));
    if (line_feed == nullptr)
      return;
    const char *body = line_feed + 1;
    // For "7\nabc" the size is 5 and the body starts at offset 2, which leaves 3.
    const int length = size - static_cast<int>(body - msg);
    const int rc = onData(body, length, static_cast<int32_t>(n));
    // A refused message is not acknowledged and the number does not advance, so the same number is
    // taken when it comes again.
    if (rc != 0) {
      BugOutLog(1, kSource, __LINE__, "FlipFlopSink::dataMsg: call to onData, rc=%d", rc);
      return;
    }
    if (m_deferMode) {
      // The last accepted number stays at n - 1 until AckDeferredMsg, which is why a repeat still
      // matches and needs the check above. This is set after onData returns, so AckDeferredMsg
      // called inside onData does not yet acknowledge this message.
      m_deferred = static_cast<int32_t>(n);
      return;
    }
    // The number advances before the OK is sent, so that after a failed send RepeatUnsentOk
    // repeats the right one.
    SetLastAcceptedNumber(static_cast<int32_t>(n));
    m_deferred = 0;
    SendOk(GetLastAcceptedNumber());
    OnSessionStateChange();
    return;
  }
  if (expected < 1)
    return;
  // Every message in flight behind a gap would ask for the same one again;
  // one SYNC a second is enough while the router works on it.
  const uint64_t now = plat::GetClock().TickMs();
  // With 10 accepted, 12, 13 and 14 arriving within a second draw one "SYNC 11", and the last two
  // are counted as suppressed. Old repeats come this way too, as they are not the expected number.
  if (m_syncSent == expected && now - m_syncSentMs < 1000) {
    ++m_suppressedSyncs;
    return;
  }
  SendSync(expected);
}

// The number and time are recorded whatever the result of the send. Only dataMsg checks them; the
// other callers send without waiting.
int FlipFlopSink::SendSync(int64_t n) {
  m_syncSent = n;
  m_syncSentMs = plat::GetClock().TickMs();
  return SendNumbered("SYNC", n);
}

void FlipFlopSink::okMsg(const char *msg) {
  const int64_t n = SessionNumber(msg + strlen("OK "), "OK", GetRemoteUserID());
  // Data messages sent by sendData carry the number 0, and an OK numbered 0 is what marks them as
  // received.
  if (n == 0) {
    SetOkReceived(true);
    OnOk();
  }
  const int32_t last = GetLastAcceptedNumber();
  // The peer counts further than this side, so messages are missing: "OK 12" with 10 accepted
  // draws "SYNC 11".
  if (n > last && last >= 0)
    SendSync(int64_t{last} + 1);
}

void FlipFlopSink::syncMsg(const char *msg) {
  const int32_t n = SessionNumber(msg + strlen("SYNC "), "SYNC", GetRemoteUserID());
  if (n <= 0)
    return;
  BugOutLog(2, kSource, __LINE__, "FlipFlopSink::syncMsg(%s) RemoteUserID '%s' lastOK was %ld, set to %ld'",
            TraceUserID(), GetRemoteUserID().c_str(), static_cast<long>(GetLastAcceptedNumber()),
            static_cast<long>(n) - 1);
  // "SYNC 13" sets the last accepted number to 12, so 13 is the next data message taken.
  SetLastAcceptedNumber(n - 1);
}

void FlipFlopSink::RepeatUnsentOk() {
  // A failed attempt leaves the count as it is for the next try. In defer mode the number sent
  // does not include a message still held back.
  if (m_unsentOk != 0 && SendNumbered("OK", GetLastAcceptedNumber()) == 0)
    m_unsentOk = 0;
}

void FlipFlopSink::closeRequest() { FlipFlop::closeRequest(); }

void FlipFlopSink::reSync(int32_t n) {
  if (GetSessionState() != kOpen) {
    BugOutLog(1, kSource, __LINE__, "Can't reSync sessionState !=open");
    return;
  }
  if (n <= 0) {
    BugOutLog(1, kSource, __LINE__, "error reSyncing to %d", n);
    return;
  }
  // Stored as well, so an opening that follows starts from n; the SYNC below asks for it on the
  // present connection.
  SetResumeNumber(n);
  SetLastAcceptedNumber(n - 1);
  SendSync(n);
}

void FlipFlopSink::OnTimer() {
  int year = 0, month = 0, day = 0;
  if (ReadNewYorkDay(year, month, day) && day != m_day) {
    BugOutLog(4, kSource, __LINE__, "FlipFlopSink::OnTimer Resetting ckpt file st.wDay != x.day %d", 0);
    m_dayYear = year;
    m_dayMonth = month;
    m_day = day;
    // From here on message 1 is the expected one.
    SetLastAcceptedNumber(0);
    // A held acknowledgement belongs to yesterday's numbering; sending it now
    // would skip the new day's first messages.
    m_deferred = 0;
    OnNewDay();
  }
  if (GetSessionState() == kOpen && GetLastActivity() != 0 && NowSeconds() - GetLastActivity() > 120) {
    BugOutLog(1, kSource, __LINE__, "No Ping Msg for over 2 minutes, I think  -[%s]-  is stalled!?!?!?",
              GetRemoteUserID().c_str());
    PossibleConnectionProb(GetRemoteUserID());
    SendControl("PING");
    // Restarts the 120 seconds, so a peer that stays silent gets one PING per interval and not one
    // at each timer tick.
    SetLastActivityNow();
    m_pingOutstanding = true;
  }
}

} // namespace dov
