/*
 * Plays the router's end of station connections on the message loop. A window receives the socket
 * events, and OnWindowMessage passes each to the session that owns the socket, then removes the
 * sessions that were shut. Messages to send stand in books, one per New York day, numbered from 1
 * by position. Publish and LoadDayFile append to a book and pump the sessions; Pump sends from the
 * book once a SYNC has named a start, as far as the window allows. Station data goes the other
 * way, through OnPeerData to Record. The loop must exist before Start is called.
 */
#include "tools/TestRouter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/SessionNumber.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/net/WinSock.h"

namespace qel::tools {
namespace {

const char *const kSource = "tools\\TestRouter";
constexpr uint32_t kSocketMessage = 1410;

plat::SystemTime NewYorkNow() {
  plat::SystemTime st;
  plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), st);
  return st;
}

// Splits on runs of white space, so leading or doubled blanks yield no empty words.
std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word)
    words.push_back(word);
  return words;
}

// Book returns a reference, so a day without a book needs a lasting empty one to refer to.
const std::vector<std::string> kNoBook;

// A logon text as the station enciphers it; empty when it does not decipher.
std::string DecipherLogonText(const std::string &text) {
  dov::CQelEncryptionAlgorithms cipher;
  const dov::KeyWords key =
      dov::ReadKeyWords(dov::kLogonKeyWordAKey, dov::kLogonKeyWordBKey, dov::kDefaultLogonKeyWords);
  std::string plain;
  if (!cipher.SetAlgorithm(1, key.a, key.b) || !cipher.Decrypt_Id_1(text, plain))
    plain.clear();
  return plain;
}

} // namespace

// A backslash takes the next character with it: before n it gives a line feed, before anything
// else that character itself, so a doubled backslash gives one. A single backslash at the very end
// is kept.
std::string UnescapeDayLine(const std::string &line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      out += next == 'n' ? '\n' : next;
      continue;
    }
    out += line[i];
  }
  return out;
}

// Undoes what UnescapeDayLine does. Backslashes must be doubled, or a message holding a backslash
// and an n would be read back as a line feed. The result has no line feed and so fills one line of
// a file.
std::string EscapeDayLine(const std::string &message) {
  std::string out;
  for (char c : message) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// ---- RouterSideSession -------------------------------------------------------

RouterSideSession::RouterSideSession(TestRouter &router, plat::Socket socket)
    : router_(router), socket_(socket), session_(router.Registry(), *this, *this) {
  session_.Configure(router.Options().name, router.Options().version, router.Options().window);
}

RouterSideSession::~RouterSideSession() { Shut(); }

// A second call does nothing. The invalid socket left behind is the mark by which OnWindowMessage
// finds and erases the session; the object itself lives on until then.
void RouterSideSession::Shut() {
  if (socket_ == plat::kInvalidSocket)
    return;
  plat::CloseSocket(socket_);
  socket_ = plat::kInvalidSocket;
}

void RouterSideSession::OnReadable() {
  if (socket_ == plat::kInvalidSocket)
    return;
  char buffer[4096];
  const int n = plat::Recv(socket_, buffer, sizeof buffer);
  // A silent router still reads, so the bytes leave the socket but get no answer. A result of 0 or
  // less changes nothing here; the session is shut on kFdClose.
  if (n <= 0 || router_.IsSilent())
    return;
  if (!session_.DecryptFrames(buffer, static_cast<size_t>(n))) {
    BugOutLog(1, kSource, __LINE__, "TestRouter::OnReadable() refused frame from '%s'", station_user_.c_str());
    Shut();
  }
}

void RouterSideSession::CloseWith(const std::string &text) {
  if (socket_ == plat::kInvalidSocket)
    return;
  // The CLOSE goes out before Shut, since SendFrame returns -1 once the socket is invalid.
  session_.SendRouterControl("CLOSE " + std::to_string(acked_) + " " + text);
  Shut();
}

// Frames the payload and hands it straight to SendRaw, going round SendFrame, so it is not
// encrypted even when the link is. A payload that cannot be framed sends nothing.
void RouterSideSession::InjectInTheClear(const std::string &payload) {
  std::string frame;
  if (socket_ != plat::kInvalidSocket &&
      dov::FlipFlop::FrameMessage(payload.data(), static_cast<int>(payload.size()), frame, false))
    SendRaw(frame);
}

// Send may take only part of the buffer, so the bytes taken are erased and the rest is tried
// again. If the socket would block, the remainder stays in outbox_ for the next kFdWrite; any
// other error shuts the session.
void RouterSideSession::OnWritable() {
  while (!outbox_.empty() && socket_ != plat::kInvalidSocket) {
    const int n = plat::Send(socket_, outbox_.data(), outbox_.size());
    if (n == plat::kSocketError) {
      if (plat::WsaGetLastError() != plat::kWsaEWouldBlock)
        Shut();
      return;
    }
    outbox_.erase(0, static_cast<size_t>(n));
  }
}

void RouterSideSession::SendRaw(const std::string &bytes) {
  // New bytes go behind those still waiting, which keeps the frames in order on the wire.
  outbox_ += bytes;
  OnWritable();
}

// Returns 0 once the frame is handed to the outbox, which does not mean it has left. With no
// socket or a failed encryption it returns -1 and queues nothing.
int RouterSideSession::SendFrame(const char *frame, int length) {
  if (socket_ == plat::kInvalidSocket)
    return -1;
  if (!session_.IsLinkEncrypted()) {
    SendRaw(std::string(frame, static_cast<size_t>(length)));
    return 0;
  }
  std::string wire;
  if (!session_.EncryptFrame(std::string_view(frame, static_cast<size_t>(length)), wire))
    return -1;
  SendRaw(wire);
  return 0;
}

// Takes user, password and queue from the second to fourth words; a missing one is empty. An empty
// result accepts the signon, any other text names the refusal. An empty user or password in the
// options turns that check off. Refused signons are counted too.
std::string RouterSideSession::OnPeerSignon(const char *msg) {
  const std::vector<std::string> words = Words(msg);
  station_user_ = words.size() > 1 ? words[1] : "";
  std::string password = words.size() > 2 ? words[2] : "";
  queue_ = words.size() > 3 ? words[3] : "";
  ++router_.signons_;
  const TestRouterOptions &options = router_.Options();
  if (options.enciphered_logon) {
    // The queue is used as it came; only user and password are deciphered. A text that does not
    // decipher becomes empty and then fails the comparison with a configured name.
    station_user_ = DecipherLogonText(station_user_);
    password = DecipherLogonText(password);
  }
  station_password_ = password;
  if (!options.user.empty() && station_user_ != options.user)
    return "USRIDNTFD unknown user";
  if (!options.password.empty() && password != options.password)
    return "INCORPSWD wrong password";
  return {};
}

// A new day means a new book, so numbering starts again at 1 with nothing acknowledged. On the
// first call day_ is empty and only the day is noted, leaving the numbers alone.
void RouterSideSession::CheckDay() {
  const std::string today = TestRouter::NewYorkDay();
  if (day_ == today)
    return;
  if (!day_.empty()) {
    next_ = 1;
    acked_ = 0;
  }
  day_ = today;
}

void RouterSideSession::OnPeerSync(const char *msg) {
  ++syncs_;
  ++router_.syncs_;
  const int32_t n = dov::SessionNumber(msg + strlen("SYNC "), "SYNC", station_user_);
  if (n <= 0 || session_.IsRefused())
    return;
  // This must come before the two assignments: on a change of day it resets next_ and acked_ and
  // would wipe out the number the station has just named.
  CheckDay();
  next_ = n;
  // SYNC 5 sets next_ to 5 and acked_ to 4, so nothing counts as in flight and the whole window is
  // free.
  acked_ = n - 1;
  synced_ = true;
  Pump();
}

void RouterSideSession::OnPeerOk(const char *msg) {
  const int32_t n = dov::SessionNumber(msg + strlen("OK "), "OK", station_user_);
  // An old or repeated OK must not lower acked_, or messages already acknowledged would count as
  // in flight again.
  if (n > acked_)
    acked_ = n;
  Pump();
}

// Skips the first line, then reads a head line and takes what follows as the body. The last blank
// in the head divides destination from type: "X Y B" gives destination "X Y" and type B. A head
// with no blank, or with nothing after its last one, has type 0.
void RouterSideSession::OnPeerData(const char *msg, int size) {
  const std::string text(msg, static_cast<size_t>(size));
  const size_t first = text.find('\n');
  if (first == std::string::npos || session_.IsRefused())
    return;
  const std::string message = text.substr(first + 1);
  const size_t line_end = message.find('\n');
  const std::string head = message.substr(0, line_end);
  StationMessage received;
  const size_t blank = head.rfind(' ');
  received.destination = blank == std::string::npos ? head : head.substr(0, blank);
  received.type = blank == std::string::npos || blank + 1 >= head.size() ? 0 : head[blank + 1];
  received.body = line_end == std::string::npos ? "" : message.substr(line_end + 1);
  received.user = station_user_;
  router_.Record(received);
  session_.SendRouterControl("OK 0");
}

// Called after whatever may let more go out: a SYNC, an OK or a longer book. Until a SYNC has set
// synced_, nothing is sent.
void RouterSideSession::Pump() {
  if (router_.IsSilent() || session_.IsRefused() || !synced_ || session_.GetSessionState() != dov::FlipFlop::kOpen ||
      socket_ == plat::kInvalidSocket)
    return;
  // The day may have changed since the last call, so the numbers are brought in line before a book
  // is chosen.
  CheckDay();
  const std::vector<std::string> &book = router_.Book(day_);
  // In 64 bits: a station's OK may name any number. A dropped message is
  // lost on the way and holds no place in the window, so the next one goes
  // out and draws the SYNC.
  const auto in_flight = [&] {
    const int32_t drop = router_.Options().drop;
    const bool lost = router_.dropped_ && drop > acked_ && drop < next_;
    // With next_ 8 and acked_ 4, messages 5, 6 and 7 are out: 8 - 4 - 1 = 3. If 6 was the dropped
    // one, the count is 2.
    return int64_t{next_} - acked_ - 1 - (lost ? 1 : 0);
  };
  while (next_ >= 1 && next_ <= static_cast<int64_t>(book.size()) && in_flight() < session_.GetWindowSize()) {
    if (router_.TakeDrop(next_)) {
      ++next_;
      continue;
    }
    // The number stands on a line of its own before the message. Numbers start at 1 and the vector
    // at 0, hence next_ - 1; the loop condition keeps that index within the book.
    const std::string payload = std::to_string(next_) + "\n" + book[static_cast<size_t>(next_ - 1)];
    // A failed send leaves next_ as it is, so the next Pump tries the same message again.
    if (session_.SendFlipFlopMsg(payload.data(), static_cast<int>(payload.size())) != 0)
      return;
    ++next_;
  }
}

// ---- TestRouter --------------------------------------------------------------

TestRouter::TestRouter(TestRouterOptions options) : options_(std::move(options)) {}

TestRouter::~TestRouter() { Stop(); }

// Returns 0 or a socket error code. With port 0 the system picks a free port, and port_ receives
// the one really bound.
int TestRouter::Start(uint16_t port, uint32_t address) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (loop == nullptr)
    return plat::kWsaNotInitialised;
  window_ = loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                      plat::LParam lparam) { return OnWindowMessage(message, wparam, lparam); },
                               "QelTestRouter");
  listener_ = plat::CreateTcpSocket();
  if (listener_ == plat::kInvalidSocket)
    return plat::WsaGetLastError();
  plat::SetSocketOption(listener_, plat::SocketOption::kReuseAddr, 1);
  if (plat::Bind(listener_, plat::SockAddrIn{address, port}) != 0 || plat::Listen(listener_, 16) != 0) {
    // Read before Stop, whose own socket calls could replace the last error.
    const int error = plat::WsaGetLastError();
    Stop();
    return error;
  }
  plat::SockAddrIn local;
  plat::GetSockName(listener_, local);
  port_ = local.port;
  // Read, write and close are asked for on the listener because accepted sockets inherit its
  // selection, as in Winsock; OnAccept makes no AsyncSelect call of its own.
  const uint32_t events = plat::kFdAccept | plat::kFdRead | plat::kFdWrite | plat::kFdClose;
  if (plat::AsyncSelect(listener_, window_, kSocketMessage, events) != 0) {
    const int error = plat::WsaGetLastError();
    Stop();
    return error;
  }
  return 0;
}

// Works after a Start that failed halfway and when called again, since each handle is tested and
// then reset. The loop may already be gone when the destructor calls this, hence the test for it.
void TestRouter::Stop() {
  DropConnections();
  if (listener_ != plat::kInvalidSocket) {
    plat::CloseSocket(listener_);
    listener_ = plat::kInvalidSocket;
  }
  if (window_ != 0 && plat::GetLoop() != nullptr)
    plat::GetLoop()->DestroyWindow(window_);
  window_ = 0;
}

void TestRouter::DropConnections() {
  for (auto &session : sessions_)
    session->Shut();
  sessions_.clear();
}

void TestRouter::InjectInTheClear(const std::string &payload) {
  for (auto &session : sessions_)
    session->InjectInTheClear(payload);
}

void TestRouter::CloseSessions(const std::string &text) {
  for (auto &session : sessions_)
    session->CloseWith(text);
  sessions_.clear();
}

std::string TestRouter::NewYorkDay() {
  const plat::SystemTime st = NewYorkNow();
  char day[16];
  snprintf(day, sizeof day, "%04u%02u%02u", st.wYear, st.wMonth, st.wDay);
  return day;
}

// Looks the day up without creating a book for it, unlike the operator[] used by Publish and
// LoadDayFile.
const std::vector<std::string> &TestRouter::Book(const std::string &day) const {
  const auto it = books_.find(day);
  return it == books_.end() ? kNoBook : it->second;
}

const std::vector<std::string> &TestRouter::TodaysBook() const { return Book(NewYorkDay()); }

// The head carries the number the message gets if it is the next one published today, so publish
// each message before making another. Its six words, with the type fourth and the date fifth, have
// the layout RewriteHeaderDate looks for.
std::string TestRouter::MakeMessage(const std::string &queue, const std::string &sender, char type,
                                    const std::string &body) const {
  const plat::SystemTime st = NewYorkNow();
  char head[160];
  snprintf(head, sizeof head, "%s %s %zu %c %02u%02u%02u %02u%02u%02u\n", queue.c_str(), sender.c_str(),
           TodaysBook().size() + 1, type, st.wMonth, st.wDay, st.wYear % 100, st.wHour, st.wMinute, st.wSecond);
  return head + body;
}

// True once for the whole router, for whichever session reaches the number first; a drop of 0
// turns it off. When the station asks for the message again with a SYNC, it is sent.
bool TestRouter::TakeDrop(int32_t n) {
  if (dropped_ || options_.drop == 0 || n != options_.drop)
    return false;
  dropped_ = true;
  BugOutLog(2, kSource, __LINE__, "TestRouter: message %d dropped once", n);
  return true;
}

// An exception ends only the connection it arose on. The session is shut but not erased, because
// Publish and LoadDayFile call this while iterating over sessions_.
template <typename Work> void TestRouter::Guarded(RouterSideSession &session, const char *what, Work &&work) {
  try {
    work();
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "TestRouter::%s() connection of '%s' ended: %s", what,
              session.GetStationUser().c_str(), e.what());
    session.Shut();
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "TestRouter::%s() connection of '%s' ended", what,
              session.GetStationUser().c_str());
    session.Shut();
  }
}

int32_t TestRouter::Publish(const std::string &message) {
  std::vector<std::string> &book = books_[NewYorkDay()];
  book.push_back(message);
  for (auto &session : sessions_)
    Guarded(*session, "Publish", [&] { session->Pump(); });
  return static_cast<int32_t>(book.size());
}

// Appends to the day's book and returns how many messages were added, or -1 if the file cannot be
// opened. An empty day means today in New York.
int TestRouter::LoadDayFile(const std::string &path, const std::string &day) {
  std::ifstream in(path);
  if (!in)
    return -1;
  std::vector<std::string> &book = books_[day.empty() ? NewYorkDay() : day];
  int count = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == '#')
      continue;
    std::string message = UnescapeDayLine(line);
    // Comes after unescaping, because the header lines are found by their real line feeds.
    if (options_.as_today)
      message = RewriteAsToday(message, day.empty() ? NewYorkDay() : day);
    book.push_back(std::move(message));
    ++count;
  }
  for (auto &session : sessions_)
    Guarded(*session, "LoadDayFile", [&] { session->Pump(); });
  return count;
}

void TestRouter::Record(const StationMessage &message) {
  received_.push_back(message);
  if (options_.record_file.empty())
    return;
  // Opened anew for each message and closed on return, so the record is in the file before the
  // next message comes.
  std::ofstream out(options_.record_file, std::ios::app);
  out << message.user << ' ' << message.destination << ' ' << message.type << ' ' << EscapeDayLine(message.body)
      << '\n';
}

RouterSideSession *TestRouter::Find(plat::Socket socket) {
  for (auto &session : sessions_) {
    if (session->GetSocket() == socket)
      return session.get();
  }
  return nullptr;
}

void TestRouter::OnAccept() {
  plat::SockAddrIn peer;
  const plat::Socket socket = plat::Accept(listener_, &peer);
  if (socket == plat::kInvalidSocket)
    return;
  sessions_.push_back(std::make_unique<RouterSideSession>(*this, socket));
}

plat::LResult TestRouter::OnWindowMessage(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  if (message != kSocketMessage)
    return 0;
  const plat::Socket socket = static_cast<plat::Socket>(wparam);
  const uint32_t event = plat::SelectEvent(lparam);
  if (socket == listener_) {
    if (event == plat::kFdAccept)
      OnAccept();
    return 0;
  }
  RouterSideSession *session = Find(socket);
  if (session == nullptr)
    return 0;
  Guarded(*session, "OnWindowMessage", [&] {
    switch (event) {
    case plat::kFdRead:
      session->OnReadable();
      break;
    case plat::kFdWrite:
      session->OnWritable();
      break;
    case plat::kFdClose:
      session->Shut();
      break;
    default:
      break;
    }
  });
  // Erasing waits until the handler has returned, since the handler runs inside the session that
  // may have been shut.
  sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(),
                                 [](const auto &s) { return s->GetSocket() == plat::kInvalidSocket; }),
                  sessions_.end());
  return 0;
}

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Replaces the fifth blank-separated word of the line [start, end) when it
// is six digits (MMDDYY).
void RewriteHeaderDate(std::string &message, size_t start, size_t end, const std::string &mmddyy, bool textHeader) {
  size_t pos = start;
  std::vector<std::pair<size_t, size_t>> words;
  // Gathers six words though only the fifth is changed: a line with nothing after its date is not
  // taken for a header.
  while (pos < end && words.size() < 6) {
    while (pos < end && message[pos] == ' ')
      ++pos;
    const size_t from = pos;
    while (pos < end && message[pos] != ' ' && message[pos] != '\r')
      ++pos;
    if (pos > from)
      words.emplace_back(from, pos - from);
  }
  if (words.size() < 6)
    return;
  // A text header names its kind with one letter.
  if (textHeader && words[3].second != 1)
    return;
  const auto [at, length] = words[4];
  if (length == 6 && AllDigits(std::string_view(message).substr(at, 6)))
    message.replace(at, 6, mmddyy);
}

} // namespace

std::string RewriteAsToday(const std::string &message, const std::string &day) {
  if (day.size() != 8)
    return message;
  // From YYYYMMDD, offsets 4, 6 and 2 give month, day and two-digit year.
  const std::string mmddyy = day.substr(4, 2) + day.substr(6, 2) + day.substr(2, 2);
  std::string out = message;
  const size_t first = out.find('\n');
  // Six digits replace six, so first still points at the line feed after this call.
  RewriteHeaderDate(out, 0, first == std::string::npos ? out.size() : first, mmddyy, false);
  if (first != std::string::npos) {
    const size_t second = out.find('\n', first + 1);
    RewriteHeaderDate(out, first + 1, second == std::string::npos ? out.size() : second, mmddyy, true);
  }
  // Tags 52 and 60: 52="YYYYMMDD-..." or, between 0x01 bytes, 52=YYYYMMDD-...
  for (const char *tag : {"52=", "60="}) {
    for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + 3)) {
      // A tag counts only at the start or after a blank, 0x01 or a quote, so 152= is not mistaken
      // for 52=.
      const char before = at == 0 ? ' ' : out[at - 1];
      if (before != ' ' && before != '\x01' && before != '"')
        continue;
      size_t value = at + 3;
      if (value < out.size() && out[value] == '"')
        ++value;
      // Needs eight digits in full; a time that follows them is kept.
      if (value + 8 <= out.size() && AllDigits(std::string_view(out).substr(value, 8)))
        out.replace(value, 8, day);
    }
  }
  return out;
}

} // namespace qel::tools
