#pragma once
// What every serving generation of the publish/subscribe library keeps in the
// same way: the access list of the users that may log on (under its own lock,
// secrets overwritten when dropped), the daily logon statistics file, the
// capped queue of messages that wait for an upstream logon, the reaping clock
// of ended sessions, and the logon message pieces both ends build and read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/Sync.h"

namespace dov {

// ---- access list -----------------------------------------------------------------------

// Per entry 16 bytes of key and 16 of value, blank padded, in key order.
std::string FormatAccessBlocks(const std::map<std::string, std::string, std::less<>> &table);

class AccessList {
public:
  // User ids and passwords are carried in 16-byte fields; longer ones are
  // refused rather than cut.
  static constexpr size_t kMaxCredential = 16;

  ~AccessList();
  void Set(std::string_view user, std::string_view password);
  // A copy of the password; empty when the user is not listed.
  std::string Get(std::string_view user) const;
  void Clear();
  size_t Count() const;
  // Replaces the whole list with the 32-byte records of plain (a reader
  // never sees half a list).
  void ReplaceFromBlocks(std::string_view plain);
  // The records of the list; false when it is empty.
  bool FormatBlocks(std::string &out) const;

private:
  mutable plat::CriticalSection m_lock;
  std::map<std::string, std::string, std::less<>> m_list;
};

// ---- logon statistics ----------------------------------------------------------------------

// "_LogonStats." and the day's suffix: three characters of "0".."9A".."Z" for
// the years through 2025, the date as YYYYMMDD after that.
std::string LogonStatsSuffix(int year, int month, int day);

class LogonStatsFile {
public:
  explicit LogonStatsFile(const char *source) : m_source(source) {}
  ~LogonStatsFile();
  LogonStatsFile(const LogonStatsFile &) = delete;
  LogonStatsFile &operator=(const LogonStatsFile &) = delete;
  // Opens, on first use, the file named after base_path without its
  // extension, with the day's suffix, for appending; a file that cannot be
  // opened is tried again at the next call.
  void Open(const std::string &base_path);
  // One "hh:mm:ss.mmm QELID '<text>'" line; a station's text is kept to one
  // line. False (and logged) when the file is not open.
  bool WriteIdentity(std::string_view text);
  const std::string &Path() const { return m_path; }
  bool IsOpen() const { return m_file != nullptr; }

private:
  const char *m_source;
  std::string m_path;
  std::FILE *m_file = nullptr;
};

// ---- relay queue ---------------------------------------------------------------------------

// Messages of downstream logons that wait until an upstream session has
// logged on. Capped by count and bytes across every publisher, one copy per
// message; what does not fit is dropped and logged.
class RelayQueue {
public:
  struct Message {
    std::string bytes;
    uint32_t version = 1;
    uint8_t type = 0;
  };
  RelayQueue(const char *source, const char *owner, size_t max_messages, size_t max_bytes)
      : m_source(source), m_owner(owner), m_maxMessages(max_messages), m_maxBytes(max_bytes) {}
  bool Push(std::string_view bytes, uint32_t version, uint8_t type);
  bool Empty() const { return m_queue.empty(); }
  size_t Size() const { return m_queue.size(); }
  size_t Bytes() const { return m_bytes; }
  const std::deque<Message> &Messages() const { return m_queue; }
  Message Pop();
  void Clear();

private:
  const char *m_source;
  const char *m_owner;
  size_t m_maxMessages;
  size_t m_maxBytes;
  std::deque<Message> m_queue;
  size_t m_bytes = 0;
};

// ---- reaping -------------------------------------------------------------------------------

// The ended-session test of the managers' reaping pass: a session that is
// down goes at once when it was closed on purpose, a listening socket only
// then, any other one once more than the given seconds have passed since the
// first pass that saw it down.
class ReapClock {
public:
  bool IsDead(bool up, bool down, bool busy, bool closed, bool listening, int64_t now, int seconds);
  void Reset() { m_firstSeenDown = 0; }

private:
  int64_t m_firstSeenDown = 0;
};

// ---- logon messages ------------------------------------------------------------------------

namespace logonwire {

inline constexpr uint32_t kVersion2Marker = 0x3B71F849u;
inline constexpr size_t kCredentialBlockSize = 32;
inline constexpr size_t kScrambledBlockSize = 36;
inline constexpr size_t kMaxLogonMessage = 1020;
inline constexpr size_t kMaxIdentityText = 300;
inline constexpr std::string_view kRelayPrefix = "~~VERSION_2_CONNECTION";
inline constexpr uint8_t kLogonType = 2;

// The 32-byte credential block: user id in bytes 0-15 (a blank in byte 0
// when it is empty), the password in 16-31, each cut to 16 bytes and padded
// with zeros.
std::string MakeCredentialBlock(std::string_view user, std::string_view password);
// The scrambler of logon blocks: n plain bytes (a multiple of 4) become
// n + 4; the key stream comes from the start word and the New York date text,
// the first word from the salt. False when out_length is not n + 4 or n is
// not a multiple of 4.
bool Scramble(std::string_view plain, size_t out_length, uint32_t start_word, std::string_view date_text, uint32_t salt,
              std::string &out);
// "%04u%1u%02u%1u": year, day of week (0 Sunday), month, day.
std::string ScramblerDateText(int year, int day_of_week, int month, int day);
// Scrambles with the start word of the settings, today's New York date and
// a random salt.
bool ScrambleToday(std::string_view plain, size_t out_length, std::string &out);
// type 2, the scrambled block, the identification text (cut to max_identity)
// and, for version 2, a zero byte and the marker. Empty when the message
// would reach 1020 bytes.
std::string BuildLogonMessage(std::string_view scrambled, std::string_view identity, bool version2,
                              size_t max_identity = kMaxIdentityText);
// A logon whose last five bytes are a zero byte and the marker.
bool IsVersion2Logon(std::string_view message);
// The fields of a "qelID={key=value|...}" text: only a text of at least 8
// characters beginning "qelID={" is read; the piece after the last "|" is not.
std::map<std::string, std::string> ParseQelIdText(std::string_view text);

} // namespace logonwire

} // namespace dov
