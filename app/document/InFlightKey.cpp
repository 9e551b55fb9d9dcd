/*
 * Keeps one fixed-size record in a mapped file: the router letter in byte 0, a blank in byte 1,
 * then the key up to its NUL. The file is opened on first use, and a nonzero letter is what marks
 * the record as set. TakeLeftover has to run before a Begin, which overwrites what the last run
 * left.
 */
#include "app/document/InFlightKey.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "platform/core/File.h"
#include "platform/core/Types.h"

namespace qel {
namespace {
const char *const kInFlightKeySource = "app\\document\\InFlightKey";
}

InFlightKey::InFlightKey(std::string path) : m_path(std::move(path)) {}

InFlightKey::~InFlightKey() = default;

std::string InFlightKey::DefaultPath() {
  return plat::JoinPath(plat::GetCurrentDirectory(), dov::GetExeBaseName() + "_InFlightMsg.key");
}

bool InFlightKey::Ready() {
  if (m_opened)
    return m_file.IsOpen();
  // Set before the attempt, so a failed open is logged once and not tried again for every message.
  m_opened = true;
  if (m_path.empty())
    return false;
  if (!m_file.Open(m_path, kRecordSize)) {
    BugOutLog(1, kInFlightKeySource, __LINE__, "InFlightKey::Ready() cannot map '%s', error %u", m_path.c_str(),
              plat::GetLastError());
  }
  return m_file.IsOpen();
}

bool InFlightKey::TakeLeftover(char &router, std::string &key) {
  if (!Ready())
    return false;
  char *record = m_file.Data();
  if ((record[0] != 'O' && record[0] != 'B') || record[1] != ' ') {
    record[0] = '\0';
    return false;
  }
  router = record[0];
  // The length is bounded because the bytes come from a file and may lack a NUL.
  key.assign(record + 2, strnlen(record + 2, kRecordSize - 2));
  // Reading uses the record up: a second call finds no mark and returns false.
  record[0] = '\0';
  return !key.empty();
}

void InFlightKey::Begin(char router, std::string_view key) {
  if (!Ready())
    return;
  char *record = m_file.Data();
  // The key first, the router letter last: a record is whole once it is
  // marked.
  const size_t length = std::min(key.size(), kRecordSize - 3);
  memcpy(record + 2, key.data(), length);
  record[2 + length] = '\0';
  record[1] = ' ';
  record[0] = router;
  m_set = true;
}

void InFlightKey::Begin(char router, std::string_view queue, int32_t number) {
  if (!Ready())
    return;
  char *record = m_file.Data();
  // Cut where the whole text would be cut: at most kRecordSize - 3 bytes
  // after the router letter and its blank, then the end mark.
  char *out = record + 2;
  char *const end = record + kRecordSize - 1;
  const size_t queueLength = std::min(queue.size(), static_cast<size_t>(end - out));
  memcpy(out, queue.data(), queueLength);
  out += queueLength;
  if (out < end)
    *out++ = '-';
  // Room for the longest int32_t, the 11 characters of -2147483648; to_chars adds no NUL.
  char digits[12];
  const char *const digitsEnd = std::to_chars(digits, digits + sizeof digits, number).ptr;
  const size_t digitsLength = std::min(static_cast<size_t>(digitsEnd - digits), static_cast<size_t>(end - out));
  memcpy(out, digits, digitsLength);
  out[digitsLength] = '\0';
  // The router letter last, as above.
  record[1] = ' ';
  record[0] = router;
  m_set = true;
}

void InFlightKey::Clear() {
  // m_set is true only after a Begin got past Ready, so the mapping exists here.
  if (!m_set)
    return;
  m_file.Data()[0] = '\0';
  m_set = false;
}

} // namespace qel
