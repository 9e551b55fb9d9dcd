#include "libdov/pubsub/common/ServingSupport.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/common/PubSubSettings.h"
#include "libdov/pubsub/common/Version2Logon.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"

namespace dov {

// ---- access list -----------------------------------------------------------------------

std::string FormatAccessBlocks(const std::map<std::string, std::string, std::less<>> &table) {
  std::string out(32 * table.size(), ' ');
  size_t at = 0;
  for (const auto &[key, value] : table) {
    out.replace(at, key.size() < 16 ? key.size() : 16, key.substr(0, 16));
    out.replace(at + 16, value.size() < 16 ? value.size() : 16, value.substr(0, 16));
    at += 32;
  }
  return out;
}

AccessList::~AccessList() { Clear(); }

void AccessList::Set(std::string_view user, std::string_view password) {
  if (user.empty() || user.size() > kMaxCredential || password.size() > kMaxCredential)
    return;
  plat::CriticalSectionLock lock(m_lock);
  std::string &slot = m_list[std::string(user)];
  v2logon::Wipe(slot);
  slot = std::string(password);
}

std::string AccessList::Get(std::string_view user) const {
  plat::CriticalSectionLock lock(m_lock);
  const auto it = m_list.find(user);
  return it == m_list.end() ? std::string() : it->second;
}

void AccessList::Clear() {
  plat::CriticalSectionLock lock(m_lock);
  for (auto &[user, password] : m_list)
    v2logon::Wipe(password);
  m_list.clear();
}

size_t AccessList::Count() const {
  plat::CriticalSectionLock lock(m_lock);
  return m_list.size();
}

void AccessList::ReplaceFromBlocks(std::string_view plain) {
  std::map<std::string, std::string, std::less<>> list;
  for (size_t at = 0; at + 32 <= plain.size(); at += 32) {
    std::string user, password;
    if (SplitLogonBlock(plain.substr(at, 32), user, password) && !user.empty())
      list[user] = password;
    v2logon::Wipe(password);
  }
  {
    plat::CriticalSectionLock lock(m_lock);
    for (auto &[user, password] : m_list)
      v2logon::Wipe(password);
    m_list.swap(list);
  }
  for (auto &[user, password] : list)
    v2logon::Wipe(password);
}

bool AccessList::FormatBlocks(std::string &out) const {
  plat::CriticalSectionLock lock(m_lock);
  if (m_list.empty())
    return false;
  out = FormatAccessBlocks(m_list);
  return true;
}

// ---- logon statistics ----------------------------------------------------------------------

std::string LogonStatsSuffix(int year, int month, int day) {
  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  char text[32];
  if (year <= 2025 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
    const int y = ((year & 0xFF) + 58) % 256;
    if (y < 36) {
      std::snprintf(text, sizeof text, "_LogonStats.%c%c%c", kAlphabet[y], kAlphabet[month], kAlphabet[day]);
      return text;
    }
  }
  std::snprintf(text, sizeof text, "_LogonStats.%04d%02d%02d", year, month, day);
  return text;
}

LogonStatsFile::~LogonStatsFile() {
  if (m_file)
    std::fclose(m_file);
}

void LogonStatsFile::Open(const std::string &base_path) {
  if (m_file || base_path.empty())
    return;
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  std::string path = base_path;
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    path.resize(dot);
  path += LogonStatsSuffix(ny.wYear, ny.wMonth, ny.wDay);
  m_path = path;
  m_file = std::fopen(path.c_str(), "a");
}

bool LogonStatsFile::WriteIdentity(std::string_view text) {
  std::string record(text);
  // The text comes from a station: one line in the file whatever it holds.
  while (!record.empty() && (record.back() == '\n' || record.back() == '\r'))
    record.pop_back();
  for (char &c : record)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = '^';
  if (!m_file) {
    BugOutLog(1, m_source, __LINE__, "%s", "Could not write Logon Stats to daily LogonStats file");
    return false;
  }
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  std::fprintf(m_file, "%02u:%02u:%02u.%03u QELID '%s'\r\n", ny.wHour, ny.wMinute, ny.wSecond, ny.wMilliseconds,
               record.c_str());
  std::fflush(m_file);
  return true;
}

// ---- relay queue ---------------------------------------------------------------------------

bool RelayQueue::Push(std::string_view bytes, uint32_t version, uint8_t type) {
  if (m_queue.size() >= m_maxMessages || m_bytes + bytes.size() > m_maxBytes) {
    BugOutLog(1, m_source, __LINE__,
              "%s::ForwardToPublishers() upstream not ready, queue full (%lu messages), msg type %u dropped", m_owner,
              static_cast<unsigned long>(m_queue.size()), static_cast<unsigned>(type));
    return false;
  }
  m_queue.push_back(Message{std::string(bytes), version, type});
  m_bytes += bytes.size();
  return true;
}

RelayQueue::Message RelayQueue::Pop() {
  Message m = std::move(m_queue.front());
  m_queue.pop_front();
  m_bytes -= m.bytes.size();
  return m;
}

void RelayQueue::Clear() {
  for (Message &m : m_queue)
    v2logon::Wipe(m.bytes);
  m_queue.clear();
  m_bytes = 0;
}

// ---- reaping -------------------------------------------------------------------------------

bool ReapClock::IsDead(bool up, bool down, bool busy, bool closed, bool listening, int64_t now, int seconds) {
  if (up || !down || busy)
    return false;
  if (closed)
    return true;
  if (listening)
    return false;
  if (m_firstSeenDown == 0) {
    m_firstSeenDown = now;
    return false;
  }
  return std::llabs(now - m_firstSeenDown) > seconds;
}

// ---- logon messages ------------------------------------------------------------------------

namespace logonwire {

namespace {

uint32_t RotateLeft(uint32_t v, uint32_t n) {
  n &= 31;
  return n == 0 ? v : (v << n) | (v >> (32 - n));
}

uint32_t Word(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t k = at + i;
    const uint32_t b = k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : 0;
    v |= b << (8 * i);
  }
  return v;
}

} // namespace

std::string MakeCredentialBlock(std::string_view user, std::string_view password) {
  std::string block(kCredentialBlockSize, '\0');
  if (user.empty())
    block[0] = ' ';
  block.replace(0, std::min<size_t>(user.size(), 16), user.substr(0, 16));
  block.replace(16, std::min<size_t>(password.size(), 16), password.substr(0, 16));
  return block;
}

bool Scramble(std::string_view plain, size_t out_length, uint32_t start_word, std::string_view date_text, uint32_t salt,
              std::string &out) {
  const size_t n = plain.size();
  if (n % 4 != 0 || out_length != n + 4)
    return false;
  const size_t words = n / 4;
  uint32_t a = Word(date_text, 0);
  uint32_t b = Word(date_text, 4);
  std::vector<uint32_t> key(n / 2 + 2);
  uint32_t h = start_word;
  for (uint32_t &k : key) {
    h = h + a * b;
    k = h;
    a = RotateLeft(a + b, b);
    b = RotateLeft(b + a, a);
  }
  std::vector<uint32_t> c(words + 1);
  c[0] = RotateLeft(salt ^ key[0], key[1]);
  for (size_t i = 1; i <= words; ++i)
    c[i] = RotateLeft(key[2 * i] ^ Word(plain, 4 * (i - 1)), key[2 * i + 1]) + c[i - 1];
  std::string result;
  result.reserve(out_length);
  for (uint32_t w : c)
    AppendInt32(result, w);
  out = std::move(result);
  return true;
}

std::string ScramblerDateText(int year, int day_of_week, int month, int day) {
  char text[48];
  std::snprintf(text, sizeof text, "%04u%1u%02u%1u", static_cast<unsigned>(year), static_cast<unsigned>(day_of_week),
                static_cast<unsigned>(month), static_cast<unsigned>(day));
  return text;
}

bool ScrambleToday(std::string_view plain, size_t out_length, std::string &out) {
  plat::SystemTime ny{};
  GetNewYorkSystemTime(ny);
  uint32_t salt[2] = {0, 0};
  if (!plat::GetRandomBytes(salt, sizeof salt)) {
    salt[0] = static_cast<uint32_t>(plat::GetTickCount64());
    salt[1] = static_cast<uint32_t>(plat::GetSystemTimeAsFileTime());
  }
  return Scramble(plain, out_length, GetTarv4ScramblerStart(),
                  ScramblerDateText(ny.wYear, ny.wDayOfWeek, ny.wMonth, ny.wDay), salt[0] * salt[1], out);
}

std::string BuildLogonMessage(std::string_view scrambled, std::string_view identity, bool version2,
                              size_t max_identity) {
  if (identity.size() > max_identity)
    identity = identity.substr(0, max_identity);
  if (1 + scrambled.size() + identity.size() >= kMaxLogonMessage)
    return {};
  std::string out = MakeReservedBuffer(1 + scrambled.size() + identity.size() + 5);
  AppendByte(out, kLogonType);
  out.append(scrambled);
  out.append(identity);
  if (version2) {
    AppendByte(out, 0);
    AppendInt32(out, kVersion2Marker);
  }
  return out;
}

bool IsVersion2Logon(std::string_view message) {
  return message.size() >= 5 && message[message.size() - 5] == '\0' &&
         Word(message, message.size() - 4) == kVersion2Marker;
}

std::map<std::string, std::string> ParseQelIdText(std::string_view text) {
  std::map<std::string, std::string> out;
  constexpr std::string_view kPrefix = "qelID={";
  if (text.size() < 8 || text.substr(0, kPrefix.size()) != kPrefix)
    return out;
  std::string_view inner = text.substr(kPrefix.size(), text.size() - kPrefix.size() - 1);
  for (size_t bar = inner.find('|'); bar != std::string_view::npos; bar = inner.find('|')) {
    const std::string_view piece = inner.substr(0, bar);
    const size_t eq = piece.find('=');
    if (eq != std::string_view::npos)
      out[std::string(piece.substr(0, eq))] = std::string(piece.substr(eq + 1));
    inner.remove_prefix(bar + 1);
  }
  return out;
}

} // namespace logonwire

} // namespace dov
