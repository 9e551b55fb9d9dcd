/*
 * Plays the router's end of the station link on a loop window: accepted sockets become sessions,
 * and socket events and the ping timer arrive through one window procedure. A station signs on,
 * names with SYNC the number it wants next, and is sent the day's book from there as far as its
 * window allows. Its own messages are recorded while the read is handled and are echoed or
 * answered as orders once it is over; the answers are published into the book, saved and pumped to
 * the sessions. Mirrored routers share one set of books, and a books file lets a restart go on
 * with the same day's numbers.
 */
#include "tools/peers/router/TestRouter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/SessionNumber.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/net/WinSock.h"

namespace qel::tools {
namespace {

const char *const kSource = "tools\\TestRouter";
constexpr uint32_t kSocketMessage = 1410;
constexpr uintptr_t kPingTimer = 1;
// The destination of orders booked for the desk rather than sent by a station.
const char *const kDeskDestination = "DESK";

plat::SystemTime NewYorkNow() {
  plat::SystemTime st;
  plat::FileTimeToSystemTime(dov::GetLocalNewYorkFileTime(), st);
  return st;
}

std::vector<std::string> Words(const std::string &text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word)
    words.push_back(word);
  return words;
}

// The lookups below return references, so a day without messages needs an empty book that outlives
// the call.
const RouterDayBook kNoBook;

// A logon text as the station enciphers it; empty when it does not decipher.
std::string DecipherLogonText(const std::string &text) {
  // The key comes from the settings, or from the default words. A failed SetAlgorithm or
  // Decrypt_Id_1 both end in an empty text, whatever the second may have written into plain.
  dov::CQelEncryptionAlgorithms cipher;
  const dov::KeyWords key =
      dov::ReadKeyWords(dov::kLogonKeyWordAKey, dov::kLogonKeyWordBKey, dov::kDefaultLogonKeyWords);
  std::string plain;
  if (!cipher.SetAlgorithm(1, key.a, key.b) || !cipher.Decrypt_Id_1(text, plain))
    plain.clear();
  return plain;
}

} // namespace

// Undoes EscapeDayLine. A backslash before n becomes a line end; before another character it is
// dropped and that character kept, so two backslashes give one. A single backslash at the very end
// of the line stays as it is.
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

// Puts a message of several lines on one line. The backslash has to be escaped as well, or a
// message holding a backslash followed by n would come back with a line end in it.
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
    : m_router(router), m_socket(socket), m_session(router.Registry(), *this, *this) {
  m_session.Configure(router.Options().name, router.Options().version, router.Options().window);
}

RouterSideSession::~RouterSideSession() { Shut(); }

// Closes the connection but leaves the object in the router's list, since this may run inside one
// of the session's own methods or while the router walks that list. An invalid socket marks a
// session as ended, which makes a second call do nothing.
void RouterSideSession::Shut() {
  if (m_socket == plat::kInvalidSocket)
    return;
  // What was gathered goes out as far as the socket takes it, as it would
  // have frame by frame.
  SendOutbox();
  plat::CloseSocket(m_socket);
  m_socket = plat::kInvalidSocket;
}

// Takes at most 4096 bytes per event. With 0 or an error the socket is left for the close event to
// shut. A silent router still reads, but drops the bytes before they reach the session.
void RouterSideSession::OnReadable() {
  if (m_socket == plat::kInvalidSocket)
    return;
  char buffer[4096];
  const int n = plat::Recv(m_socket, buffer, sizeof buffer);
  if (n <= 0 || m_router.IsSilent())
    return;
  // Whatever the frames of this read cause to be sent is collected in the outbox and goes out when
  // this object ends. If the session was shut meanwhile, that last flush finds no socket and does
  // nothing.
  Gathering gathering(*this);
  if (!m_session.DecryptFrames(buffer, static_cast<size_t>(n))) {
    BugOutLog(1, kSource, __LINE__, "TestRouter::OnReadable() refused frame from '%s'", m_stationUser.c_str());
    Shut();
  }
}

// Gatherings nest, as when a read leads to Pump, which opens its own. The count reaches 0 with the
// outermost one, and that one flushes.
RouterSideSession::Gathering::~Gathering() {
  if (--m_session.m_gathering == 0)
    m_session.OnWritable();
}

// The CLOSE line names the last number the station acknowledged. It must be queued before Shut,
// which flushes the outbox and then closes the socket.
void RouterSideSession::CloseWith(const std::string &text) {
  if (m_socket == plat::kInvalidSocket)
    return;
  m_session.SendRouterControl("CLOSE " + std::to_string(m_acked) + " " + text);
  Shut();
}

// Goes straight to SendRaw and so past the encryption step in SendFrame, whatever the state of the
// link.
void RouterSideSession::InjectInTheClear(const std::string &payload) {
  std::string frame;
  if (m_socket != plat::kInvalidSocket &&
      dov::FlipFlop::FrameMessage(payload.data(), static_cast<int>(payload.size()), frame, false))
    SendRaw(frame);
}

void RouterSideSession::OnWritable() {
  if (!SendOutbox())
    Shut();
}

// Sends until the outbox is empty or the socket takes no more. Of 10000 bytes with 6000 taken,
// 4000 stay at the front for the next turn. A socket that would block counts as success, and the
// next writable event goes on from there; another error returns false and OnWritable closes the
// session.
bool RouterSideSession::SendOutbox() {
  while (!m_outbox.empty() && m_socket != plat::kInvalidSocket) {
    const int n = plat::Send(m_socket, m_outbox.data(), m_outbox.size());
    if (n == plat::kSocketError)
      return plat::WsaGetLastError() == plat::kWsaEWouldBlock;
    m_outbox.erase(0, static_cast<size_t>(n));
  }
  return true;
}

// Bytes are appended behind what still waits, so frames keep their order even when an earlier one
// was sent in part.
void RouterSideSession::SendRaw(const std::string &bytes) {
  m_outbox += bytes;
  if (m_gathering == 0)
    OnWritable();
}

// Returns 0 when the frame was queued and -1 when it was not, or was cut. On an encrypted link the
// wire copy is replaced by the enciphered frame; if that fails, nothing goes out, rather than the
// plain bytes.
int RouterSideSession::SendFrame(const char *frame, int length) {
  if (m_socket == plat::kInvalidSocket)
    return -1;
  std::string wire(frame, static_cast<size_t>(length));
  if (m_session.IsLinkEncrypted() &&
      !m_session.EncryptFrame(std::string_view(frame, static_cast<size_t>(length)), wire))
    return -1;
  // The cut is made in the bytes as they go on the wire: of 101 bytes the station gets 50. SendRaw
  // may hold them in the outbox during a gathering, but Shut flushes it before closing.
  if (m_cutNextFrame) {
    // Half the frame reaches the station, then the connection goes.
    SendRaw(wire.substr(0, wire.size() / 2));
    BugOutLog(2, kSource, __LINE__, "TestRouter: frame to '%s' cut after %zu of %zu bytes", m_stationUser.c_str(),
              wire.size() / 2, wire.size());
    Shut();
    return -1;
  }
  SendRaw(wire);
  return 0;
}

void RouterSideSession::CutNextFrame() { m_cutNextFrame = true; }

// A session that is still logging on gets no PING, and neither does one of a silent router.
void RouterSideSession::Ping() {
  if (m_socket != plat::kInvalidSocket && !m_router.IsSilent() && m_session.GetSessionState() == dov::FlipFlop::kOpen)
    m_session.SendRouterControl("PING");
}

// The sign-on line is a command word, then user, password and queue; a missing word becomes an
// empty text. An empty return accepts the station, another one is the refusal to send. Refused
// sign-ons are counted too.
std::string RouterSideSession::OnPeerSignon(const char *msg) {
  const std::vector<std::string> words = Words(msg);
  m_stationUser = words.size() > 1 ? words[1] : "";
  std::string password = words.size() > 2 ? words[2] : "";
  m_queue = words.size() > 3 ? words[3] : "";
  ++m_router.m_signons;
  const TestRouterOptions &options = m_router.Options();
  // This has to come before the comparisons below, which are made with plain texts. A word that
  // does not decipher becomes empty and so fails against a user or password set in the options.
  if (options.enciphered_logon) {
    m_stationUser = DecipherLogonText(m_stationUser);
    password = DecipherLogonText(password);
  }
  m_stationPassword = password;
  // An empty user or password in the options means that this part of the sign-on is not checked.
  if (!options.user.empty() && m_stationUser != options.user)
    return "USRIDNTFD unknown user";
  if (!options.password.empty() && password != options.password)
    return "INCORPSWD wrong password";
  return {};
}

// Numbers start again at 1 with each New York day. The first call just notes the day; a later one
// that finds another day sets the session back, so a station left at next 501, acked 500 is sent
// message 1 of the new book.
void RouterSideSession::CheckDay() {
  const std::string today = TestRouter::NewYorkDay();
  if (m_day == today)
    return;
  if (!m_day.empty()) {
    m_next = 1;
    m_acked = 0;
  }
  m_day = today;
}

// Starts or restarts sending at the number the station names. All before it counts as received:
// SYNC 5 gives next 5 and acked 4, so nothing is in flight. Until the first valid SYNC, Pump sends
// nothing.
void RouterSideSession::OnPeerSync(const char *msg) {
  ++m_syncs;
  ++m_router.m_syncs;
  const int32_t n = dov::SessionNumber(msg + strlen("SYNC "), "SYNC", m_stationUser);
  if (n <= 0 || m_session.IsRefused())
    return;
  // Must come before the two assignments: on a change of day it would otherwise overwrite the
  // number just asked for with 1.
  CheckDay();
  m_next = n;
  m_acked = n - 1;
  m_synced = true;
  Pump();
}

// An OK covers all numbers up to its own, so a late or repeated lower one changes nothing. Each
// one may open the window, hence the Pump.
void RouterSideSession::OnPeerOk(const char *msg) {
  const int32_t n = dov::SessionNumber(msg + strlen("OK "), "OK", m_stationUser);
  if (n > m_acked)
    m_acked = n;
  Pump();
}

// Splits a station's message into its number line, a head line with destination and type, and the
// body, then hands it to the router. The message is put on the router's lists here; answers to it
// wait for AnswerWaiting.
void RouterSideSession::OnPeerData(const char *msg, int size) {
  const std::string text(msg, static_cast<size_t>(size));
  const size_t first = text.find('\n');
  if (first == std::string::npos || m_session.IsRefused())
    return;
  const std::string message = text.substr(first + 1);
  const size_t line_end = message.find('\n');
  const std::string head = message.substr(0, line_end);
  StationMessage received;
  // Split at the last blank, so a destination may hold blanks itself: "ABC DEF X" gives
  // destination "ABC DEF" and type X. A head without a blank is all destination, with type 0.
  const size_t blank = head.rfind(' ');
  received.destination = blank == std::string::npos ? head : head.substr(0, blank);
  received.type = blank == std::string::npos || blank + 1 >= head.size() ? 0 : head[blank + 1];
  received.body = line_end == std::string::npos ? "" : message.substr(line_end + 1);
  received.user = m_stationUser;
  received.queue = m_queue;
  received.number = dov::SessionNumber(text.substr(0, first).c_str(), "DATA", m_stationUser);
  // A number that cannot be read does not lose the message; it is recorded under 0.
  if (received.number < 0)
    received.number = 0;
  m_router.Record(received);
  m_session.SendRouterControl("OK 0");
}

// Sends book messages from m_next on until the book or the window is used up. It can be called at
// any time, since it returns at once for a session that is closed, refused, not yet open or not
// yet synced.
void RouterSideSession::Pump() {
  if (m_router.IsSilent() || m_session.IsRefused() || !m_synced ||
      m_session.GetSessionState() != dov::FlipFlop::kOpen || m_socket == plat::kInvalidSocket)
    return;
  // All frames of one pass are collected and leave together at the end of the function.
  Gathering gathering(*this);
  // Comes before the book is chosen, so that m_next and the book belong to the same day.
  CheckDay();
  const RouterDayBook &book = m_router.BookOf(m_queue, m_day);
  // In 64 bits: a station's OK may name any number. A dropped message is
  // lost on the way and holds no place in the window, so the next one goes
  // out and draws the SYNC.
  const auto in_flight = [&] {
    // With next 8 and acked 4, messages 5, 6 and 7 are in flight: 8 - 4 - 1 = 3. If 6 was the
    // dropped one, 2 count. Once acked reaches 6 the drop no longer lies between the two and
    // nothing is taken off.
    const int32_t drop = m_router.Options().drop;
    const bool lost = m_router.m_dropped && drop > m_acked && drop < m_next;
    return int64_t{m_next} - m_acked - 1 - (lost ? 1 : 0);
  };
  while (m_next >= 1 && m_next <= static_cast<int64_t>(book.size()) && in_flight() < m_session.GetWindowSize()) {
    // The number is passed over as if it had been sent, which leaves the station a gap to notice.
    if (m_router.TakeDrop(m_next)) {
      ++m_next;
      continue;
    }
    if (m_router.TakeKill(m_next))
      m_cutNextFrame = true;
    const std::string payload = std::to_string(m_next) + "\n" + book[static_cast<size_t>(m_next - 1)];
    // m_next moves on after a successful send, so on failure it still names this message.
    if (m_session.SendFlipFlopMsg(payload.data(), static_cast<int>(payload.size())) != 0)
      return;
    ++m_next;
  }
}

// ---- TestRouter --------------------------------------------------------------

TestRouter::TestRouter(TestRouterOptions options) : m_options(std::move(options)) {}

// Stop closes this router's own sessions first. Then it leaves the lists of its mirrors, whose
// PumpAll would otherwise walk the sessions of a destroyed router.
TestRouter::~TestRouter() {
  Stop();
  for (TestRouter *router : m_mirrors)
    router->m_mirrors.erase(std::remove(router->m_mirrors.begin(), router->m_mirrors.end(), this),
                            router->m_mirrors.end());
}

// Returns 0 or a socket error. A message loop must be installed before the call, because socket
// events and the timer are delivered to a window made on it.
int TestRouter::Start(uint16_t port, uint32_t address) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (loop == nullptr)
    return plat::kWsaNotInitialised;
  m_window = loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                       plat::LParam lparam) { return OnWindowMessage(message, wparam, lparam); },
                                "QelTestRouter");
  m_listener = plat::CreateTcpSocket();
  if (m_listener == plat::kInvalidSocket)
    return plat::WsaGetLastError();
  // Lets a restarted router bind its port while connections of the one before it still linger in
  // the system.
  plat::SetSocketOption(m_listener, plat::SocketOption::kReuseAddr, 1);
  // The error is read before Stop, whose own socket calls could replace it.
  if (plat::Bind(m_listener, plat::SockAddrIn{address, port}) != 0 || plat::Listen(m_listener, 16) != 0) {
    const int error = plat::WsaGetLastError();
    Stop();
    return error;
  }
  // Asks the system for the port really bound, which differs from the argument when that was 0.
  plat::SockAddrIn local;
  plat::GetSockName(m_listener, local);
  m_port = local.port;
  if (m_options.ping_seconds > 0)
    loop->SetTimer(m_window, kPingTimer, static_cast<uint32_t>(m_options.ping_seconds) * 1000);
  // The listener asks for read, write and close events besides accept because, as in WinSock,
  // accepted sockets inherit its selection; OnAccept makes none of its own.
  const uint32_t events = plat::kFdAccept | plat::kFdRead | plat::kFdWrite | plat::kFdClose;
  if (plat::AsyncSelect(m_listener, m_window, kSocketMessage, events) != 0) {
    const int error = plat::WsaGetLastError();
    Stop();
    return error;
  }
  return 0;
}

// May be called more than once, as the destructor does after an explicit Stop: each part is closed
// when it is there and then marked as gone. The books are left alone.
void TestRouter::Stop() {
  DropConnections();
  if (m_listener != plat::kInvalidSocket) {
    plat::CloseSocket(m_listener);
    m_listener = plat::kInvalidSocket;
  }
  if (m_window != 0 && plat::GetLoop() != nullptr)
    plat::GetLoop()->DestroyWindow(m_window);
  m_window = 0;
}

// Ends the sessions without a CLOSE line, as a lost connection would; CloseSessions is the form
// that says goodbye.
void TestRouter::DropConnections() {
  for (auto &session : m_sessions)
    session->Shut();
  m_sessions.clear();
}

void TestRouter::InjectInTheClear(const std::string &payload) {
  for (auto &session : m_sessions)
    session->InjectInTheClear(payload);
}

void TestRouter::CloseSessions(const std::string &text) {
  for (auto &session : m_sessions)
    session->CloseWith(text);
  m_sessions.clear();
}

// The key of the day books, YYYYMMDD by New York's clock, whatever the zone of the machine. It is
// worked out anew on each call, so two calls around midnight can differ.
std::string TestRouter::NewYorkDay() {
  const plat::SystemTime st = NewYorkNow();
  char day[16];
  snprintf(day, sizeof day, "%04u%02u%02u", st.wYear, st.wMonth, st.wDay);
  return day;
}

// Looks up without creating, so asking for a day adds no empty entry to the books.
const RouterDayBook &TestRouter::Book(const std::string &day) const {
  const auto it = m_book->days.find(day);
  return it == m_book->days.end() ? kNoBook : it->second;
}

// A queue that has a book of its own for some day is served from its own books alone: on a day it
// has none for, it gets the empty book and not the shared one. Other queues read the shared book.
const RouterDayBook &TestRouter::BookOf(const std::string &queue, const std::string &day) const {
  const auto own = m_book->queueDays.find(queue);
  if (own == m_book->queueDays.end())
    return Book(day);
  const auto it = own->second.find(day);
  return it == own->second.end() ? kNoBook : it->second;
}

const RouterDayBook &TestRouter::TodaysBook() const { return Book(NewYorkDay()); }

// Builds the header and body without publishing them. The sequence in the header is one more than
// the size of today's shared book, so it matches the message's number if Publish is the next thing
// to add to that book.
std::string TestRouter::MakeMessage(const std::string &queue, const std::string &sender, char type,
                                    const std::string &body) const {
  const plat::SystemTime st = NewYorkNow();
  char head[160];
  snprintf(head, sizeof head, "%s %s %zu %c %02u%02u%02u %02u%02u%02u\n", queue.c_str(), sender.c_str(),
           TodaysBook().size() + 1, type, st.wMonth, st.wDay, st.wYear % 100, st.wHour, st.wMinute, st.wSecond);
  return head + body;
}

// True once in the router's life, for the first session that comes to the number in the drop
// option. Other sessions, and a resend to the same one, get the message.
bool TestRouter::TakeDrop(int32_t n) {
  if (m_dropped || m_options.drop == 0 || n != m_options.drop)
    return false;
  m_dropped = true;
  BugOutLog(2, kSource, __LINE__, "TestRouter: message %d dropped once", n);
  return true;
}

// With kill_after 3, messages 1 to 3 go out whole and message 4 is the one cut. Like the drop, it
// happens once per router.
bool TestRouter::TakeKill(int32_t n) {
  if (m_killed || m_options.kill_after <= 0 || n != m_options.kill_after + 1)
    return false;
  m_killed = true;
  return true;
}

// Runs work for one session and turns an exception into the end of that session, so the others go
// on and nothing is thrown through the message loop. It shuts the session but does not erase it,
// because callers may be walking the list.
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

// Adds a message to today's shared book and returns its number, counted from 1. The books are
// saved before sessions are pumped: a router stopped in between then still knows each number a
// station may have seen.
int32_t TestRouter::Publish(const std::string &message) {
  RouterDayBook &book = m_book->days[NewYorkDay()];
  book.push_back(message);
  const auto count = static_cast<int32_t>(book.size());
  SaveBooksFile();
  PumpAll("Publish");
  return count;
}

// Adds to a book that the named queue alone reads, and returns the number there, or 0 for an empty
// queue name. The first such message moves the queue's sessions away from the shared book (see
// BookOf). These books are not part of the books file.
int32_t TestRouter::PublishToQueue(const std::string &queue, const std::string &message) {
  if (queue.empty())
    return 0;
  RouterDayBook &book = m_book->queueDays[queue][NewYorkDay()];
  book.push_back(message);
  PumpAll("PublishToQueue");
  return static_cast<int32_t>(book.size());
}

// Appends the file's messages behind what the day's shared book already holds, and returns how
// many there were or -1 if it cannot be opened. An empty day means today.
int TestRouter::LoadDayFile(const std::string &path, const std::string &day) {
  const int count = ReadDayFile(path, day, m_book->days[day.empty() ? NewYorkDay() : day]);
  if (count >= 0)
    PumpAll("LoadDayFile");
  return count;
}

int TestRouter::LoadQueueDayFile(const std::string &queue, const std::string &path, const std::string &day) {
  if (queue.empty())
    return -1;
  // Read into a separate book first. A queueDays entry made for a file that cannot be opened would
  // turn the queue away from the shared book and leave it with an empty one.
  RouterDayBook read;
  const int count = ReadDayFile(path, day, read);
  if (count < 0)
    return -1;
  RouterDayBook &book = m_book->queueDays[queue][day.empty() ? NewYorkDay() : day];
  for (const std::string &message : read)
    book.push_back(message);
  PumpAll("LoadQueueDayFile");
  return count;
}

// Takes one escaped message per line and skips empty lines and those starting with #. The count
// returned is of messages, so 0 is a readable file without them and -1 one that could not be
// opened.
int TestRouter::ReadDayFile(const std::string &path, const std::string &day, RouterDayBook &book) const {
  std::ifstream in(path);
  if (!in)
    return -1;
  int count = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == '#')
      continue;
    // Unescaped first, since RewriteAsToday finds the header lines by real line ends.
    std::string message = UnescapeDayLine(line);
    if (m_options.as_today)
      message = RewriteAsToday(message, day.empty() ? NewYorkDay() : day);
    book.push_back(std::move(message));
    ++count;
  }
  return count;
}

// Notes what a station sent and puts it on the lists AnswerWaiting works through; nothing is sent
// from here. One message can be on both lists. m_receivedCount goes on rising when TakeReceived
// empties m_received, and fill_message is compared with it.
void TestRouter::Record(const StationMessage &message) {
  m_received.push_back(message);
  ++m_receivedCount;
  if (!m_options.answer_branch.empty())
    m_toAnswer.push_back(message);
  if (std::find(m_options.echo.begin(), m_options.echo.end(), message.destination) != m_options.echo.end())
    m_toEcho.push_back(message);
  if (m_options.record_file.empty())
    return;
  // Opened for appending and closed again with each message, so a reader of the file finds every
  // message recorded so far.
  std::ofstream out(m_options.record_file, std::ios::app);
  out << message.user << ' ' << message.destination << ' ' << message.type << ' ' << EscapeDayLine(message.body)
      << '\n';
}

std::vector<StationMessage> TestRouter::TakeReceived() {
  std::vector<StationMessage> taken;
  taken.swap(m_received);
  return taken;
}

// Null for a socket that has no session, which OnWindowMessage meets when an event was still
// waiting as the session ended.
RouterSideSession *TestRouter::Find(plat::Socket socket) {
  for (auto &session : m_sessions) {
    if (session->GetSocket() == socket)
      return session.get();
  }
  return nullptr;
}

void TestRouter::OnAccept() {
  plat::SockAddrIn peer;
  const plat::Socket socket = plat::Accept(m_listener, &peer);
  if (socket == plat::kInvalidSocket)
    return;
  // Each frame goes out as it is written. Held back for the station's
  // delayed acknowledgement, a PING waits some 40 ms of real time, which a
  // test's virtual clock can cross in minutes: the station then sees a silent
  // router and drops the link. A refusal changes nothing else.
  plat::SetSocketOption(socket, plat::SocketOption::kTcpNoDelay, 1);
  m_sessions.push_back(std::make_unique<RouterSideSession>(*this, socket));
}

plat::LResult TestRouter::OnWindowMessage(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  // Sessions that fail during the ping are shut but stay in the list; the sweep after a later
  // socket event removes them.
  if (message == plat::kWmTimer && wparam == kPingTimer) {
    for (auto &session : m_sessions)
      Guarded(*session, "Ping", [&] { session->Ping(); });
    return 0;
  }
  if (message != kSocketMessage)
    return 0;
  const plat::Socket socket = static_cast<plat::Socket>(wparam);
  const uint32_t event = plat::SelectEvent(lparam);
  if (socket == m_listener) {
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
  // Done after Guarded has returned, when none of the session's methods is running any more. The
  // session pointer may be dangling from here on and is not used again.
  m_sessions.erase(std::remove_if(m_sessions.begin(), m_sessions.end(),
                                  [](const auto &s) { return s->GetSocket() == plat::kInvalidSocket; }),
                   m_sessions.end());
  // Answers go out after the read that brought their request, not inside
  // the session's handling of it.
  AnswerWaiting();
  return 0;
}

namespace {

// An empty text is not a number. The comparison with '0' and '9' avoids isdigit, which is
// undefined for negative char values.
bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Replaces the fifth blank-separated word of the line [start, end) when it
// is six digits (MMDDYY).
void RewriteHeaderDate(std::string &message, size_t start, size_t end, const std::string &mmddyy, bool textHeader) {
  size_t pos = start;
  std::vector<std::pair<size_t, size_t>> words;
  while (pos < end && words.size() < 6) {
    while (pos < end && message[pos] == ' ')
      ++pos;
    const size_t from = pos;
    while (pos < end && message[pos] != ' ' && message[pos] != '\r')
      ++pos;
    if (pos > from)
      words.emplace_back(from, pos - from);
  }
  // Six words are required although the fifth is replaced: a date in a header is followed by its
  // time, and a shorter line is left as it is.
  if (words.size() < 6)
    return;
  // A text header names its kind with one letter.
  if (textHeader && words[3].second != 1)
    return;
  const auto [at, length] = words[4];
  // Six characters replace six, so offsets the caller has worked out for the rest of the message
  // stay valid.
  if (length == 6 && AllDigits(std::string_view(message).substr(at, 6)))
    message.replace(at, 6, mmddyy);
}

} // namespace

// Moves a recorded message to the given day by changing its dates in place and leaving times
// alone. For day 20260105 the short form is built from 01, 05 and 26 into 010526. A day that is
// not eight characters long returns the message unchanged.
std::string RewriteAsToday(const std::string &message, const std::string &day) {
  if (day.size() != 8)
    return message;
  const std::string mmddyy = day.substr(4, 2) + day.substr(6, 2) + day.substr(2, 2);
  std::string out = message;
  const size_t first = out.find('\n');
  // The first line and the line below it can both be headers. The fourth word must be a single
  // letter on the second line alone.
  RewriteHeaderDate(out, 0, first == std::string::npos ? out.size() : first, mmddyy, false);
  if (first != std::string::npos) {
    const size_t second = out.find('\n', first + 1);
    RewriteHeaderDate(out, first + 1, second == std::string::npos ? out.size() : second, mmddyy, true);
  }
  // The "RE <branch> <sequence>/MMDDYY" line of a text order names the order
  // it replaces by its day: a replayed chain must name today's original.
  for (size_t line = out.find("\nRE "); line != std::string::npos; line = out.find("\nRE ", line + 1)) {
    // The slash and all six digits must lie on the RE line itself: the search for the slash may
    // run into a later line, and the bound of slash + 7 refuses that.
    const size_t end = std::min(out.find('\n', line + 1), out.size());
    const size_t slash = out.find('/', line + 4);
    if (slash != std::string::npos && slash + 7 <= end && AllDigits(std::string_view(out).substr(slash + 1, 6)))
      out.replace(slash + 1, 6, mmddyy);
  }
  // Tags 52 and 60: 52="YYYYMMDD-..." or, between 0x01 bytes, 52=YYYYMMDD-...
  for (const char *tag : {"52=", "60="}) {
    for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + 3)) {
      // The character before the tag keeps the tail of a longer number out: 152= contains 52= but
      // has a 1 in front of it.
      const char before = at == 0 ? ' ' : out[at - 1];
      if (before != ' ' && before != '\x01' && before != '"')
        continue;
      size_t value = at + 3;
      if (value < out.size() && out[value] == '"')
        ++value;
      if (value + 8 <= out.size() && AllDigits(std::string_view(out).substr(value, 8)))
        out.replace(value, 8, day);
    }
  }
  return out;
}

// ---- the router's answers (answer_branch) ------------------------------------

namespace {

std::string PriceText(double price) {
  char text[32];
  snprintf(text, sizeof text, "%.6g", price);
  return text;
}

std::string TransactTimeNow() {
  const plat::SystemTime st = NewYorkNow();
  // Room for any 16-bit fields, so that no compiler sees a cut.
  char text[48];
  snprintf(text, sizeof text, "%04u%02u%02u-%02u:%02u:%02u", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
           st.wSecond);
  return text;
}

} // namespace

// Publishes a report about an order: the fields it was booked with, changed by the pairs given,
// where an empty value removes the field. The changes are made in a parsed copy, so the next
// report starts from the booked fields again. An empty queue means the order's own.
void TestRouter::PublishOrder(const BookedOrder &order, const std::vector<std::pair<int32_t, std::string>> &fields,
                              const std::string &queue) {
  dov::CDovFix message;
  if (message.Parse(order.fields, false) <= 0) {
    BugOutLog(1, kSource, __LINE__, "TestRouter: order %d cannot be read back", order.number);
    return;
  }
  for (const auto &[tag, value] : fields) {
    if (value.empty())
      message.RemoveField(tag);
    else
      message.SetField(tag, value);
  }
  message.SetField(dov::tag::kTransactTime, TransactTimeNow());
  std::string body;
  if (message.Format(body, false) <= 0) {
    BugOutLog(1, kSource, __LINE__, "TestRouter: order %d cannot be written", order.number);
    return;
  }
  Publish(MakeMessage(queue.empty() ? order.queue : queue, "RTR", 'X', body));
}

// Null for an unknown order as well as for one that is done. The pointer goes into a std::map, so
// it stays good while other orders are added.
BookedOrder *TestRouter::FindOpen(int32_t order) {
  const auto it = m_book->orders.find(order);
  return it == m_book->orders.end() || it->second.done ? nullptr : &it->second;
}

// Searches all orders by their id. 0 stands for none found.
int32_t TestRouter::FindOrder(const std::string &id) const {
  for (const auto &[number, order] : m_book->orders)
    if (order.id == id)
      return number;
  return 0;
}

// The new content is moved into the shared object rather than the pointer being changed, so
// mirrors see the same books.
void TestRouter::SetBooks(RouterBooks books) {
  *m_book = std::move(books);
  PumpAll("SetBooks");
}

// From here on both routers hold the same books, and this one gives up those it had. Each lists
// the other, so a message published on one is pumped to the sessions of both.
void TestRouter::MirrorOf(TestRouter &primary) {
  m_book = primary.m_book;
  m_mirrors.push_back(&primary);
  primary.m_mirrors.push_back(this);
  PumpAll("MirrorOf");
}

// Ends one level of a burst. With the last level gone, everything published meanwhile goes out in
// a single pump, if any was asked for.
TestRouter::Burst::~Burst() {
  if (--m_router.m_burstDepth == 0 && m_router.m_pumpDue)
    m_router.PumpAll("Publish");
}

// Offers new messages to the sessions of the mirrors and then to its own. During a burst it just
// notes that a pump is due. Each session is guarded by the router it belongs to, so one failing
// connection stops neither the rest nor the mirrors.
void TestRouter::PumpAll(const char *what) {
  if (m_burstDepth > 0) {
    m_pumpDue = true;
    return;
  }
  m_pumpDue = false;
  for (TestRouter *router : m_mirrors)
    for (auto &session : router->m_sessions)
      router->Guarded(*session, what, [&] { session->Pump(); });
  for (auto &session : m_sessions)
    Guarded(*session, what, [&] { session->Pump(); });
}

void TestRouter::CutNextFrame() {
  for (auto &session : m_sessions)
    session->CutNextFrame();
}

// Fills part or all of an open order; false when it is not open or has less than quantity left. Of
// 100 with 40 filled, 60 more makes it done with status 2 and leaves 0, while 50 gives status 1
// and leaves 10.
bool TestRouter::Fill(int32_t number, int32_t quantity, double price) {
  BookedOrder *order = FindOpen(number);
  if (order == nullptr || quantity <= 0 || quantity > order->quantity - order->filled)
    return false;
  // The order is changed before PublishOrder because the Publish inside it saves the books; the
  // file then holds the report and the order that belongs to it. value adds up quantity times
  // price over all fills.
  order->filled += quantity;
  order->value += quantity * price;
  order->done = order->filled == order->quantity;
  const char *status = order->done ? "2" : "1";
  PublishOrder(*order, {{dov::tag::kMsgType, "8"},
                        {dov::tag::kExecType, status},
                        {dov::tag::kOrdStatus, status},
                        {dov::tag::kLastShares, std::to_string(quantity)},
                        {dov::tag::kLastPx, PriceText(price)},
                        {dov::tag::kLeavesQty, std::to_string(order->quantity - order->filled)},
                        {dov::tag::kExecID, order->id + "-E" + std::to_string(++order->fills)}});
  return true;
}

bool TestRouter::CancelOpen(int32_t number) {
  BookedOrder *order = FindOpen(number);
  if (order == nullptr)
    return false;
  // Also closes the order to later fills, since FindOpen no longer returns it. The empty
  // OrigClOrdID below makes PublishOrder remove that field from the report.
  order->done = true;
  // It names the order it ends alone, not the one a replacement took over.
  PublishOrder(*order, {{dov::tag::kMsgType, "8"},
                        {dov::tag::kOrigClOrdID, ""},
                        {dov::tag::kExecType, "4"},
                        {dov::tag::kOrdStatus, "4"},
                        {dov::tag::kLeavesQty, "0"},
                        {dov::tag::kCumQty, std::to_string(order->filled)}});
  return true;
}

// Takes back shares already filled, so it looks the order up directly: FindOpen would not return a
// full one. After a bust of 30, an order filled with 100 stands at 70 and is open again, and Fill
// can take 30 more.
bool TestRouter::Bust(int32_t number, int32_t quantity, double price) {
  const auto it = m_book->orders.find(number);
  if (it == m_book->orders.end() || quantity <= 0 || quantity > it->second.filled)
    return false;
  BookedOrder &order = it->second;
  order.filled -= quantity;
  order.value -= quantity * price;
  order.done = false;
  PublishOrder(order, {{dov::tag::kMsgType, "8"},
                       {dov::tag::kExecType, "H"},
                       {dov::tag::kOrdStatus, "1"},
                       {dov::tag::kStatusBits, "8192"},
                       {dov::tag::kLastShares, std::to_string(quantity)},
                       {dov::tag::kLastPx, PriceText(price)}});
  return true;
}

// Changes the price of shares already filled and leaves their number alone. Value moves by the
// difference: 100 shares corrected from 10.00 to 10.05 add 5. An order that is done can be
// corrected too.
bool TestRouter::Correct(int32_t number, int32_t quantity, double price, double corrected) {
  const auto it = m_book->orders.find(number);
  if (it == m_book->orders.end() || quantity <= 0 || quantity > it->second.filled)
    return false;
  BookedOrder &order = it->second;
  order.value += quantity * (corrected - price);
  PublishOrder(order, {{dov::tag::kMsgType, "8"},
                       {dov::tag::kExecType, "G"},
                       {dov::tag::kOrdStatus, order.filled == order.quantity ? "2" : "1"},
                       {dov::tag::kLastShares, std::to_string(quantity)},
                       {dov::tag::kLastPx, PriceText(corrected)},
                       {dov::tag::kCorrectedPrice, PriceText(corrected)}});
  return true;
}

void TestRouter::AnswerWaiting() {
  // Both lists are swapped out before they are walked, so a message recorded meanwhile waits for
  // the next call and cannot change the vector in use. Echoes go out ahead of order answers.
  std::vector<StationMessage> echoes;
  echoes.swap(m_toEcho);
  // A header line needs a sender: a station that named no queue is
  // answered under the router's own name.
  for (const StationMessage &message : echoes)
    Publish(MakeMessage(message.destination, message.queue.empty() ? m_options.name : message.queue, message.type,
                        message.body));
  std::vector<StationMessage> waiting;
  waiting.swap(m_toAnswer);
  for (const StationMessage &message : waiting)
    Answer(message);
}

// Books an order as if it had come in from a station on that queue, with the same answers, but
// without recording it as received. Returns the order's number, or 0 if the text is no order.
int32_t TestRouter::BookOrder(const std::string &queue, const std::string &order) {
  StationMessage message;
  message.destination = kDeskDestination;
  message.type = 'X';
  message.body = order;
  message.queue = queue;
  return Answer(message);
}

// Books an order, cancel or replace request under a new number and publishes first the router's
// copy of it and then the reports. Returns that number, or 0 when the message is not such a
// request. Order of work: number and id, stored fields, the original for F and G, then copy and
// reports.
int32_t TestRouter::Answer(const StationMessage &message) {
  if (message.type != 'X' || message.destination == "NOTICE")
    return 0;
  dov::CDovFix request;
  if (message.body.empty() || message.body[0] != '<' || request.Parse(message.body, false) <= 0 ||
      !request.HasField(dov::tag::kMsgType))
    return 0;
  const std::string type = request.GetFieldText(dov::tag::kMsgType);
  if (type != "D" && type != "E" && type != "F" && type != "G")
    return 0;
  const plat::SystemTime st = NewYorkNow();
  // Order numbers start at first_order again with each day. LoadBooksFile leaves the day empty
  // when its file held no next number, which leads here as well.
  if (m_book->nextOrder == 0 || m_book->orderDay != NewYorkDay()) {
    m_book->nextOrder = m_options.first_order;
    m_book->orderDay = NewYorkDay();
  }
  BookedOrder booked;
  booked.number = m_book->nextOrder++;
  const std::string branch = m_options.answer_branch.empty() ? "RTR" : m_options.answer_branch;
  booked.id = dov::EncodeDateLetters(st.wYear, st.wMonth, st.wDay) + "-" + branch + "-" + std::to_string(booked.number);
  booked.queue = message.queue;
  // The stored copy carries the router's id in place of the station's, and later requests must
  // name that id to be matched by FindOrder.
  request.SetField(dov::tag::kClOrdID, booked.id);
  request.RemoveField(dov::tag::kText);
  // The copy names where the order went.
  if (!request.HasField(dov::tag::kTargetLocationID) && message.destination != kDeskDestination)
    request.SetField(dov::tag::kTargetLocationID, message.destination);

  // A quantity that cannot be read becomes 0; such an order is booked, but Fill refuses every
  // quantity for it.
  const auto quantity = request.ReadQuantityField(dov::tag::kOrderQty);
  booked.quantity = quantity.ok() ? quantity.value() : 0;
  booked.price = request.GetFieldDouble(dov::tag::kPrice);
  // These fields are the base of all later reports on the order, so they are fixed before any
  // report field is set.
  if (request.Format(booked.fields, false) <= 0)
    return 0;

  // A cancel or replace names the order it changes.
  BookedOrder *original = nullptr;
  if (type == "F" || type == "G") {
    const char *id = request.GetFieldText(dov::tag::kOrigClOrdID);
    // An id that is not known gives 0 from FindOrder, and one that is filled, cancelled or
    // replaced gives null from FindOpen; both are refused alike.
    original = id == nullptr ? nullptr : FindOpen(FindOrder(id));
    if (original == nullptr) {
      BugOutLog(1, kSource, __LINE__, "TestRouter: %s for an order not open here refused", type.c_str());
      // The refused request keeps its number and is stored as done, so it can be found again but
      // not filled or cancelled. Its copy is not published, just the rejection.
      booked.done = true;
      m_book->orders[booked.number] = booked;
      PublishOrder(booked, {{dov::tag::kMsgType, "8"},
                            {dov::tag::kExecType, "8"},
                            {dov::tag::kOrdStatus, "8"},
                            {dov::tag::kText, "REJ-TOO LATE TO CANCEL"}});
      return booked.number;
    }
  }
  // Adding to the map does not move its other entries, so original still points at the order being
  // changed.
  BookedOrder &order = m_book->orders[booked.number] = booked;
  // An order booked for the desk went to no destination: its copy stays on
  // the queue it was booked for.
  const bool underDestination = m_options.copy_under_destination && message.destination != kDeskDestination;
  // No changed fields: this is the request itself under its new id. An empty queue lets
  // PublishOrder take the order's own.
  PublishOrder(order, {}, underDestination ? message.destination : std::string());
  if (type == "D" || type == "E") {
    PublishOrder(order, {{dov::tag::kMsgType, "8"}, {dov::tag::kExecType, "0"}, {dov::tag::kOrdStatus, "0"}});
    const bool chosen = m_options.fill_message > 0 && static_cast<size_t>(m_options.fill_message) == m_receivedCount;
    // fill_all passes over orders without a price above 0, while the message chosen by
    // fill_message is filled whatever its price. The fill follows the report that the order was
    // accepted.
    if (chosen || (m_options.fill_all && order.price > 0))
      Fill(order.number, order.quantity, order.price);
    return order.number;
  }
  // What the original had still open: 100 ordered and 40 filled leave 60. A cancel reports those
  // 60 as its quantity; the filled 40 stay with the original.
  const int32_t leaves = original->quantity - original->filled;
  original->done = true;
  if (type == "F") {
    order.done = true;
    order.quantity = leaves;
    PublishOrder(order, {{dov::tag::kMsgType, "8"},
                         {dov::tag::kExecType, "4"},
                         {dov::tag::kOrdStatus, "4"},
                         {dov::tag::kOrderQty, std::to_string(leaves)},
                         {dov::tag::kStatusBits, "1024"}});
    return order.number;
  }
  // The replacement works what the original had left, up to its own size.
  order.quantity = std::max(0, std::min(order.quantity - original->filled, leaves));
  // For an original of 100 with 40 filled, a replacement of 150 works min(110, 60) = 60 and one of
  // 80 works 40. One of 30 is below what was filled, gives 0 and is done at once.
  order.done = order.quantity == 0;
  PublishOrder(order, {{dov::tag::kMsgType, "8"},
                       {dov::tag::kExecType, "5"},
                       {dov::tag::kOrdStatus, "5"},
                       {dov::tag::kLeavesQty, std::to_string(order.quantity)}});
  return order.number;
}

// ---- the books a restarted router goes on from (books_file) ------------------
//
// "qel-test-router-books 1", "day YYYYMMDD", one "m <message>" line per
// message in number order, "next <order number>" and one line per booked
// order: "o <number> <quantity> <filled> <fills> <done> <price> <value>
// <queue or -> <id> <fields>". Messages and fields are escaped as day-file lines.

namespace {

// LoadBooksFile compares the first line with this whole text, so a file with another number at its
// end is not read.
const char kBooksHeader[] = "qel-test-router-books 1";

std::string MoneyText(double value) {
  char text[64];
  snprintf(text, sizeof text, "%.8f", value);
  return text;
}

// One blank-separated word of line from at; at moves past it and its blank.
std::string NextWord(const std::string &line, size_t &at) {
  // At the end of the line the word is empty and at stays put, so a line that is too short gives
  // empty words rather than a range error. Two blanks in a row give an empty word between them.
  const size_t end = std::min(line.find(' ', at), line.size());
  std::string word = line.substr(at, end - at);
  at = end < line.size() ? end + 1 : end;
  return word;
}

// A booked order's line; false (with the reason) when any part is refused.
bool ReadOrderLine(const std::string &line, BookedOrder &order, std::string &why) {
  // Starts behind the "o " that the caller has already matched.
  size_t at = 2;
  auto whole = [&](const char *field, int32_t min, int32_t &to) {
    const dov::NumberOr<int32_t> read =
        dov::ReadInt32InRange(NextWord(line, at), field, min, std::numeric_limits<int32_t>::max());
    if (!read)
      why = read.error().Describe();
    else
      to = *read;
    return read.ok();
  };
  auto money = [&](const char *field, double &to) {
    const dov::NumberOr<double> read = dov::ReadMoney(NextWord(line, at), field);
    if (!read)
      why = read.error().Describe();
    else
      to = *read;
    return read.ok();
  };
  int32_t done = 0;
  // The chain reads the words from left to right, so its order must stay that of the file. It
  // stops at the first bad word, whose reason is then in why.
  if (!whole("order", 1, order.number) || !whole("quantity", 0, order.quantity) || !whole("filled", 0, order.filled) ||
      !whole("fills", 0, order.fills) || !whole("done", 0, done) || !money("price", order.price) ||
      !money("value", order.value))
    return false;
  order.done = done != 0;
  order.queue = NextWord(line, at);
  if (order.queue == "-")
    order.queue.clear();
  order.id = NextWord(line, at);
  // The fields may contain blanks, so they take the whole rest of the line and have to stand last.
  order.fields = UnescapeDayLine(line.substr(at));
  if (order.id.empty() || order.fields.empty()) {
    why = "order " + std::to_string(order.number) + " incomplete";
    return false;
  }
  return true;
}

} // namespace

// Writes today's shared book and orders anew in full with each call. Nothing is written without a
// books_file option, and a failure is logged while the router goes on.
void TestRouter::SaveBooksFile() const {
  if (m_options.books_file.empty())
    return;
  const std::string today = NewYorkDay();
  std::string text = std::string(kBooksHeader) + "\nday " + today + "\n";
  for (const std::string &message : Book(today))
    text += "m " + EscapeDayLine(message) + "\n";
  // Orders of an earlier day are left out, and the next line with them; a router that loads such a
  // file numbers its orders from first_order.
  if (m_book->orderDay == today) {
    text += "next " + std::to_string(m_book->nextOrder) + "\n";
    for (const auto &[number, order] : m_book->orders)
      text += "o " + std::to_string(number) + " " + std::to_string(order.quantity) + " " +
              std::to_string(order.filled) + " " + std::to_string(order.fills) + " " + (order.done ? "1" : "0") + " " +
              MoneyText(order.price) + " " + MoneyText(order.value) + " " + (order.queue.empty() ? "-" : order.queue) +
              " " + order.id + " " + EscapeDayLine(order.fields) + "\n";
  }
  // Written whole beside the old one, then put in its place: a router
  // stopped in the middle leaves the books of its last message.
  const std::string fresh = m_options.books_file + ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed and checked before the rename, so an incomplete file, as on a full disk, does not
    // replace the good one.
    if (!out.flush()) {
      BugOutLog(1, kSource, __LINE__, "TestRouter: cannot write %s", fresh.c_str());
      return;
    }
  }
  if (std::rename(fresh.c_str(), m_options.books_file.c_str()) != 0)
    BugOutLog(1, kSource, __LINE__, "TestRouter: cannot replace %s", m_options.books_file.c_str());
}

// Returns 1 when books were taken over, 0 when there was nothing to go on from (no option, no
// file, or another day's file) and -1 when the file was refused.
int TestRouter::LoadBooksFile() {
  if (m_options.books_file.empty())
    return 0;
  std::ifstream in(m_options.books_file, std::ios::binary);
  if (!in)
    return 0;
  const std::string today = NewYorkDay();
  std::string line;
  if (!std::getline(in, line) || line != kBooksHeader) {
    BugOutLog(1, kSource, __LINE__, "TestRouter: %s is no books file; not read", m_options.books_file.c_str());
    return -1;
  }
  if (!std::getline(in, line) || line.rfind("day ", 0) != 0) {
    BugOutLog(1, kSource, __LINE__, "TestRouter: %s names no day; not read", m_options.books_file.c_str());
    return -1;
  }
  if (line.substr(4) != today)
    return 0; // another day's numbers: today starts at 1
  // Everything is collected in locals and moved into m_book after the last line, so a refused line
  // leaves the router's books as they were.
  RouterDayBook book;
  std::map<int32_t, BookedOrder> orders;
  int32_t next = 0;
  // The header and the day line have been read, so the first line of the loop is number 3.
  int line_number = 2;
  while (std::getline(in, line)) {
    ++line_number;
    std::string why;
    if (line.rfind("m ", 0) == 0) {
      book.push_back(UnescapeDayLine(line.substr(2)));
      continue;
    }
    if (line.rfind("next ", 0) == 0) {
      const dov::NumberOr<int32_t> read =
          dov::ReadInt32InRange(line.substr(5), "next order", 1, std::numeric_limits<int32_t>::max());
      if (read) {
        next = *read;
        continue;
      }
      why = read.error().Describe();
    } else if (line.rfind("o ", 0) == 0) {
      BookedOrder order;
      if (ReadOrderLine(line, order, why) && orders.count(order.number) == 0) {
        orders[order.number] = std::move(order);
        continue;
      }
      // An empty reason means that the line itself was well formed and its number was already
      // taken by an earlier one.
      if (why.empty())
        why = "order " + std::to_string(order.number) + " twice";
    } else {
      why = "unknown line";
    }
    // Reached by refused lines alone, as each accepted one continues the loop above.
    BugOutLog(1, kSource, __LINE__, "TestRouter: %s line %d refused (%s); nothing read", m_options.books_file.c_str(),
              line_number, why.c_str());
    return -1;
  }
  m_book->days[today] = std::move(book);
  m_book->orders = std::move(orders);
  m_book->nextOrder = next;
  // An empty day makes the next order start from first_order; with today's date the numbers go on
  // from the file.
  m_book->orderDay = next > 0 ? today : std::string();
  PumpAll("LoadBooksFile");
  return 1;
}

} // namespace qel::tools
