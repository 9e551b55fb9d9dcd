#include "libdov/session/RouterClient.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>

#include "libdov/log/BugOut.h"
#include "libdov/session/SessionNumber.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"

namespace dov {
namespace {

const char *const kRouterClientSource = "Shared\\DovCPlusPlus\\RTRCLI";
const char *const kDateAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr size_t kHeaderScan = 319;

// The program's full file name without its extension.
std::string ProgramPathWithoutExtension() {
  const std::string path = plat::GetModuleFileName();
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return path.substr(0, dot);
  return path;
}

int TwoDigits(std::string_view token, size_t at) {
  if (token.size() < at + 2)
    return 0;
  const char a = token[at], b = token[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9')
    return 0;
  return (a - '0') * 10 + (b - '0');
}

// A header number: the whole token read with its range, so the queue and
// sender name the peer in a refusal.
int32_t NumberOf(std::string_view token, const char *field, const RouterMessageHeader &header, int32_t low = 0) {
  // No token (0, as no digits read) and one to nine plain digits, which
  // every range holds (0 .. 999,999,999), are read in place; any other token
  // is read with its range.
  if (token.size() <= 9) {
    int32_t value = 0;
    size_t i = 0;
    for (; i < token.size(); ++i) {
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(token[i])) - '0';
      if (digit >= 10)
        break;
      value = value * 10 + static_cast<int32_t>(digit);
    }
    if (i == token.size() && value >= low)
      return value;
  }
  // Every router message has two: the peer's name and a text of the token are
  // made only for the log line of a number out of range.
  const SessionNumberRead read = ReadSessionNumber(token, low);
  if (!read.out_of_range)
    return read.value;
  const std::string text(token);
  return SessionNumber(text.c_str(), field, header.queue_name + " " + header.sender_name, nullptr, low);
}

// The header line's tokens, read in one walk: the line's end found once, a
// token ends at a space or at it.
class HeaderTokens {
public:
  HeaderTokens(const char *text, size_t length) : m_at(text) {
    const void *newline = memchr(text, '\n', length);
    m_end = newline != nullptr ? static_cast<const char *>(newline) : text + length;
  }

  std::string_view Next() {
    SkipSpaces();
    const char *start = m_at;
    const void *space = memchr(m_at, ' ', static_cast<size_t>(m_end - m_at));
    m_at = space != nullptr ? static_cast<const char *>(space) : m_end;
    return {start, static_cast<size_t>(m_at - start)};
  }

  // What follows the tokens read, to the line's end, without its trailing
  // carriage returns and spaces.
  std::string_view Rest() {
    SkipSpaces();
    const char *end = m_end;
    while (end != m_at && (end[-1] == '\r' || end[-1] == ' '))
      --end;
    return {m_at, static_cast<size_t>(end - m_at)};
  }

private:
  void SkipSpaces() {
    while (m_at != m_end && *m_at == ' ')
      ++m_at;
  }

  const char *m_at;
  const char *m_end;
};

} // namespace

RouterMessageHeader ParseRouterMessageHeader(const char *text, int length) {
  RouterMessageHeader header;
  if (text == nullptr || length <= 0)
    return header;
  HeaderTokens tokens(text, std::min<size_t>(static_cast<size_t>(length), kHeaderScan));
  const std::string_view queue = tokens.Next();
  header.queue_name.assign(queue.data(), std::min<size_t>(queue.size(), 15));
  const std::string_view sender = tokens.Next();
  header.sender_name.assign(sender.data(), std::min<size_t>(sender.size(), 15));
  header.number = NumberOf(tokens.Next(), "header message", header);
  const std::string_view type = tokens.Next();
  header.type = type.empty() ? 0 : type[0];
  const std::string_view date = tokens.Next();
  header.month = TwoDigits(date, 0);
  header.day = TwoDigits(date, 2);
  header.year = TwoDigits(date, 4);
  const std::string_view time = tokens.Next();
  header.hour = TwoDigits(time, 0);
  header.minute = TwoDigits(time, 2);
  header.second = TwoDigits(time, 4);
  // A signed field of its own: any 32-bit value.
  header.trailing_number = NumberOf(tokens.Next(), "header trailing", header, std::numeric_limits<int32_t>::min());
  const std::string_view rest = tokens.Rest();
  header.trailing_text.assign(rest.data(), std::min<size_t>(rest.size(), 255));
  return header;
}

namespace {

bool NewYorkDate(int days_back, plat::SystemTime &out) {
  plat::FileTime now = GetLocalNewYorkFileTime();
  if (days_back > 0)
    now -= static_cast<plat::FileTime>(days_back) * 24 * plat::kFileTimePerHour;
  return plat::FileTimeToSystemTime(now, out);
}

std::string DateCode(const plat::SystemTime &date) {
  std::string code = ".";
  code += kDateAlphabet[(date.wYear - 1990) % 36];
  code += kDateAlphabet[date.wMonth % 36];
  code += kDateAlphabet[date.wDay % 36];
  return code;
}

} // namespace

plat::FileTime SystemTimeRecordToFileTime(const RouterMessageHeader *header) {
  if (header == nullptr)
    return 0;
  return PackDateTimeFields(header->year, header->month, header->day, header->hour, header->minute, header->second);
}

RouterClient::RouterClient(SessionRegistry &registry, RouterMessageSink *sink)
    : SockFlop(registry), m_sink(sink), m_journal(std::make_unique<QueueCache>()) {}

RouterClient::~RouterClient() {
  if (m_unacked != 0) {
    BugOutLog(1, kRouterClientSource, __LINE__, "RouterClient::~RouterClient() UnOkedSentMsg count %lu",
              static_cast<unsigned long>(m_unacked));
  }
}

bool RouterClient::open(const char *host, int port_offset, const char *queue_name, const char *user,
                        const char *password, bool old_protocol) {
  m_journalEnabled = true;
  m_unacked = 0;
  // Unknown free space does not stop the journal: a write error would.
  const uint64_t free_mb = Registry().FreeDiskMb().value_or(UINT64_MAX);
  if (free_mb < kMinFreeDiskMb) {
    BugOutLog(4, kRouterClientSource, __LINE__,
              "RouterClient::open(%s,%d,%s,%s) Free disk space < %ld MB, Queue Cache disabled. Only %ld MB free",
              host ? host : "", port_offset, queue_name ? queue_name : "",
              IsEncipheredUserId() ? "****"
              : user               ? user
                                   : "",
              static_cast<long>(kMinFreeDiskMb), static_cast<long>(free_mb));
    m_journalEnabled = false;
  }
  if (old_protocol) {
    SetLargeMsgsWanted(false);
    if (m_journal->GetFileSize() == 0)
      m_journal->SetVersion2(false);
  }
  SetPort(static_cast<uint16_t>(port_offset + kPortBase), port_offset);
  m_queueName = queue_name ? queue_name : "";
  SetSessionName(m_queueName);
  const std::string label = std::string(host ? host : "") + std::to_string(port_offset);
  return Connect(host, label.c_str(), user, password);
}

bool RouterClient::WindowOpen() const { return IsOkReceived() || m_unacked < m_sendWindow; }

int RouterClient::SendMsg(const char *destination, char type, const char *body) {
  if (destination == nullptr || body == nullptr || *destination == '\0')
    return kMissing;
  const size_t destination_length = strlen(destination);
  if (destination_length > kMaxDestination)
    return kDestinationTooLong;
  if (GetSocket() == plat::kInvalidSocket || GetState() != kConnected)
    return kNotConnected;
  const size_t body_length = strlen(body);
  if (body_length == 0 || body_length > kMaxBody)
    return kTooLong;
  // "0\n" + destination + " " + type + "\n" + body must fit one frame on any
  // link this session will use; a message that cannot would block the queue
  // and drop the connection on every reconnect.
  if (2 + destination_length + 3 + body_length > static_cast<size_t>(MaxSendablePayload()))
    return kTooLong;

  std::string text = destination;
  text += ' ';
  text += type;
  text += '\n';
  text += body;

  const bool open = WindowOpen();
  if (open && m_pending.empty()) {
    ++m_unacked;
    if (sendData(text.data(), static_cast<int>(text.size())) == 0)
      return kSent;
    m_unacked = std::max<long>(0, m_unacked - 1);
    m_pending.push_back(std::move(text));
    return kSent;
  }
  m_pending.push_back(std::move(text));
  if (open)
    SendPending(false);
  return kSent;
}

void RouterClient::SendPending(bool forced) {
  if ((!forced && !WindowOpen()) || m_pending.empty())
    return;
  if (m_pending.front().empty()) {
    m_pending.pop_front();
    return;
  }
  ++m_unacked;
  const std::string &text = m_pending.front();
  if (sendData(text.data(), static_cast<int>(text.size())) == 0) {
    m_pending.pop_front();
    return;
  }
  m_unacked = std::max<long>(0, m_unacked - 1);
}

void RouterClient::OnFrameNotSent(const std::string &plain_frame) {
  // "#$FF" + length + "0\n" + the router message.
  const size_t body = kHeaderSize + 2;
  if (plain_frame.size() <= body || plain_frame.compare(kHeaderSize, 2, "0\n") != 0)
    return;
  m_pending.push_front(plain_frame.substr(body));
  m_unacked = std::max<long>(0, m_unacked - 1);
  BugOutLog(2, kRouterClientSource, __LINE__,
            "RouterClient::OnFrameNotSent() message cut off by a lost connection queued again (%lu bytes)",
            static_cast<unsigned long>(plain_frame.size() - body));
}

void RouterClient::SetSendMsgWindowSize(long n) {
  if (n <= 0)
    return;
  const long size = n > kMaxSendWindow ? kMaxSendWindow - 1 : n;
  if (size == m_sendWindow)
    return;
  m_sendWindow = size;
  BugOutLog(2, kRouterClientSource, __LINE__, "RouterClient::SetSendMsgWindowSize() SendMsgWindowSize set to %lu",
            static_cast<unsigned long>(size));
}

void RouterClient::OnOk() {
  m_unacked = std::max<long>(0, m_unacked - 1);
  SendPending(false);
}

void RouterClient::OnSendReady() {
  if (GetSocket() != plat::kInvalidSocket && GetState() == kConnected && !m_pending.empty())
    SendPending(true);
}

void RouterClient::OnSessionOpen(int32_t &last_accepted) {
  m_unacked = 0;
  if (m_journalEnabled)
    QueueReStart(GetHost(), GetPortOffset(), m_queueName, last_accepted);
  m_journalLive = true;
}

void RouterClient::DisableJournal() {
  m_journalEnabled = false;
  m_journal->Close();
}

void RouterClient::DropJournal() {
  DisableJournal();
  if (!plat::DeleteFile(m_journalPath)) {
    BugOutLog(1, kRouterClientSource, __LINE__, "RouterClient::OnReceiveMsg() Could not delete file '%s'",
              m_journalPath.c_str());
  }
  BugOutLog(1, kRouterClientSource, __LINE__,
            "RouterClient::OnReceiveMsg() Queue Cache write error. Closed and deleted Queue Cache file '%s'",
            m_journalPath.c_str());
}

void RouterClient::OnSocketReadHandled() {
  if (m_journal->WriteHeld() != 0)
    DropJournal();
}

void RouterClient::OnSocketFramesTaken() {
  OnSocketReadHandled();
  // A handler running a nested loop may take another read: its messages
  // join the queue behind the ones still waiting here.
  if (m_handingOn)
    return;
  m_handingOn = true;
  while (!m_taken.empty()) {
    Taken next = std::move(m_taken.front());
    m_taken.pop_front();
    Deliver(next.text.data(), static_cast<int>(next.text.size()), next.header, next.number);
  }
  m_handingOn = false;
}

void RouterClient::QueueReStart(const std::string &host, int port_offset, const std::string &queue_name,
                                int32_t &last_accepted) {
  m_journal->Close();
  m_journalLive = false;
  const std::string date_code = MakeQueueDateCode();
  const std::string base = ProgramPathWithoutExtension();
  if (base.empty() || date_code.empty()) {
    m_journalLive = true;
    return;
  }
  m_journalPath =
      base + "_" + host + "_" + std::to_string(port_offset) + "_" + queue_name + "_RtrQueueMsgs" + date_code;
  if (m_journal->Open(m_journalPath.c_str()) != 0) {
    // Another instance may hold it; this opening goes without a journal.
    DisableJournal();
    m_journalLive = true;
    return;
  }
  // A message whose deferred OK is still due was journaled when it arrived and
  // is in the owner's hands: it is neither handed out again nor counted, so the
  // router is asked for it and its repeat is dropped until the owner is done.
  const int32_t held = GetDeferredNumber();
  int32_t count = 0;
  int32_t replayed = 0;
  std::string message;
  while (!m_journal->AtEnd()) {
    const int length = m_journal->Read(message);
    if (length <= 0)
      break;
    // A record that deciphers yet is not the message it is filed under (the
    // cipher's check byte lets one damaged record in 256 through) must not
    // reach the owner: the replay ends there, as at any damaged record.
    const RouterMessageHeader header = ParseRouterMessageHeader(message.data(), length);
    if (header.number != count + 1) {
      BugOutLog(1, kRouterClientSource, __LINE__,
                "RouterClient::QueueReStart() record %d of '%s' reads as message %d, replay ends", count + 1,
                m_journalPath.c_str(), header.number);
      m_journal->MarkDamaged();
      break;
    }
    ++count;
    if (held != 0 && count >= held)
      continue;
    replayed = count;
    if (count > last_accepted)
      OnReceiveMsg(message.data(), length, count);
  }
  if (replayed > last_accepted)
    last_accepted = replayed;
  m_journalLive = true;
}

int RouterClient::onData(const char *body, int length, int32_t number) { return OnReceiveMsg(body, length, number); }

int RouterClient::OnMessage(const char *body, int length, const RouterMessageHeader &header, int32_t number) {
  return m_sink ? m_sink->OnMessage(body, length, header, number) : 0;
}

int RouterClient::OnReceiveMsg(const char *text, int length, int32_t number) {
  const RouterMessageHeader header = ParseRouterMessageHeader(text, length);
  if (m_journalEnabled && m_journalLive && m_journal->IsOpen() && m_journal->AtEnd() &&
      header.month == m_journalMonth && header.day == m_journalDay && header.year == m_journalYear &&
      number == int64_t{m_journal->GetRecordCount()} + 1) {
    // The messages of one read reach the journal in one write, before any
    // of them is handed on and before their acknowledgements leave.
    if (IsReadingSocket())
      m_journal->HoldWrites();
    if (m_journal->Append(text, length) < 0)
      DropJournal();
  }
  // A live message of a read waits for the read's end (OnSocketFramesTaken),
  // and so does any message behind one that waits. A replayed one is on file
  // already.
  if ((IsReadingSocket() && m_journalLive) || !m_taken.empty()) {
    m_taken.push_back({std::string(text, static_cast<size_t>(length)), header, number});
    return 0;
  }
  Deliver(text, length, header, number);
  return 0;
}

void RouterClient::Deliver(const char *text, int length, const RouterMessageHeader &header, int32_t number) {
  // A message with a NUL byte is no router message: it keeps its place in
  // the journal (record k is message k) and is refused there too, and the
  // session goes on with the next one.
  if (const void *nul = memchr(text, '\0', static_cast<size_t>(length))) {
    BugOutLog(1, kRouterClientSource, __LINE__,
              "RouterClient::OnReceiveMsg() msg# %d of %s refused: a NUL byte at %d of %d", number,
              header.queue_name.c_str(), static_cast<int>(static_cast<const char *>(nul) - text), length);
    return;
  }
  const char *line_feed = static_cast<const char *>(memchr(text, '\n', static_cast<size_t>(length)));
  const char *body = line_feed ? line_feed + 1 : text;
  const int body_length = length - static_cast<int>(body - text);
  try {
    OnMessage(body, body_length, header, number);
  } catch (const std::exception &e) {
    BugOutLog(1, kRouterClientSource, __LINE__, "!!!Catch In RouterClient::OnReceiveMsg()!!! msg# %d: %s", number,
              e.what());
  } catch (...) {
    BugOutLog(1, kRouterClientSource, __LINE__, "!!!Catch In RouterClient::OnReceiveMsg()!!! msg# %d", number);
  }
}

std::string RouterClient::MakeQueueDateCode() {
  plat::SystemTime date;
  if (!NewYorkDate(0, date))
    return {};
  m_journalYear = date.wYear - 2000;
  m_journalMonth = date.wMonth;
  m_journalDay = date.wDay;
  return DateCode(date);
}

std::string RouterClient::MakeDayCode(int n) {
  plat::SystemTime date;
  if (!NewYorkDate(n, date))
    return {};
  return DateCode(date);
}

void RouterClient::DeleteOldRtrQueueMsgFiles() {
  const std::string base = ProgramPathWithoutExtension();
  if (base.empty())
    return;
  const std::string folder = plat::PathFolder(base);
  int days_found = 0;
  for (int n = 1; n <= 100; ++n) {
    const std::string code = MakeDayCode(n);
    if (code.empty())
      continue;
    const std::vector<plat::FindData> files = plat::FindFiles(base + "_*_*_*_RtrQueueMsgs" + code);
    if (files.empty())
      continue;
    if (++days_found < 3)
      continue;
    for (const plat::FindData &file : files) {
      const std::string path = plat::JoinPath(folder, file.name);
      BugOutLog(4, kRouterClientSource, __LINE__,
                "RouterClient::DeleteOldRtrQueueMsgFiles() delete file-->%35s, %3d days old", path.c_str(), n);
      if (!plat::DeleteFile(path)) {
        BugOutLog(1, kRouterClientSource, __LINE__,
                  "RouterClient::DeleteOldRtrQueueMsgFiles() Could not delete file '%s'", path.c_str());
      }
    }
  }
}

} // namespace dov
