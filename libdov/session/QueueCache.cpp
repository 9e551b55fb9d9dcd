/*
 * Stores messages as length-prefixed records in a file and reads them back in order. Open either
 * checks the header of an existing file or starts a new one, and Read then replays the records
 * until m_atEnd is set; CountRecord refuses appends before that. Append updates the counts first
 * and puts the bytes in memory, as finished records or as plain text still to be enciphered, and
 * WriteHeldRecords brings them to the file. If that fails, the file and the counts go back to the
 * values saved before the first waiting record.
 */
#include "libdov/session/QueueCache.h"

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/Types.h"

namespace dov {
namespace {

const char *const kQueueCacheSource = "Shared\\DovCPlusPlus\\QueueCache";
const char kMagic[] = "QueueCache.v";
// A record starts with its 4-byte length, so the 12 characters of kMagic fill bytes 4 to 15 and
// the version digit is byte 16.
constexpr int kMagicOffset = 4;
constexpr int kVersionOffset = 16;
constexpr int kMaxHeader = 511;

// The byte order is fixed whatever the host: 300 (0x12C) is written as 2C 01 00 00.
void PutLength(std::string &out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The cast to uint8_t stops a char above 0x7F from spreading its sign into the higher bytes.
// Damaged bytes can still yield a negative or huge length, so callers check the range before using
// it.
int32_t GetLength(const char *bytes) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(bytes[i]);
  return static_cast<int32_t>(v);
}

// The journal key: a fixed word and a word made from this station's GUID.
KeyWords JournalKey() {
  const KeyWords configured = ReadKeyWords(kJournalKeyWordAKey, kJournalKeyWordBKey, kDefaultJournalKeyWords);
  std::string guid;
  GetStationId(guid, 64);
  uint32_t station_word = 0;
  // Packs the first four GUID characters, the first one highest: "1A2B" gives 0x31413242. Missing
  // characters count as 0, and a word of 0, as from an empty GUID, falls back to the configured
  // one.
  for (size_t i = 0; i < 4; ++i) {
    const uint8_t c = i < guid.size() ? static_cast<uint8_t>(guid[i]) : 0;
    station_word = (station_word << 8) | c;
  }
  return {configured.a, station_word != 0 ? station_word : configured.b};
}

} // namespace

std::string FormatSystemError(uint32_t code) {
  switch (code) {
  case plat::kErrorSuccess:
    return "The operation completed successfully.";
  case plat::kErrorFileNotFound:
    return "The system cannot find the file specified.";
  case plat::kErrorPathNotFound:
    return "The system cannot find the path specified.";
  case plat::kErrorAccessDenied:
    return "Access is denied.";
  case plat::kErrorInvalidHandle:
    return "The handle is invalid.";
  case plat::kErrorNotEnoughMemory:
    return "Not enough memory resources are available to process this command.";
  case plat::kErrorWriteFault:
    return "The system cannot write to the specified device.";
  case plat::kErrorReadFault:
    return "The system cannot read from the specified device.";
  case plat::kErrorSharingViolation:
    return "The process cannot access the file because it is being used by another process.";
  case plat::kErrorHandleEof:
    return "Reached the end of the file.";
  case QueueCache::kErrorBufferSmall:
    return "The file name is too long.";
  case QueueCache::kErrorNoName:
    return "The volume for a file has been externally altered so that the opened file is no longer valid.";
  case QueueCache::kErrorCorrupt:
    return "The file or directory is corrupted and unreadable.";
  default:
    break;
  }
  // Unlisted codes come out in decimal while the log lines print the code in hex, so 0x57 appears
  // beside "Error 87".
  return "Error " + std::to_string(code);
}

// The key words are read once, here; a setting changed later affects only journals constructed
// after it.
QueueCache::QueueCache() {
  const KeyWords key = JournalKey();
  SetAlgorithm(3, key.a, key.b);
}

QueueCache::~QueueCache() { Close(); }

std::string QueueCache::PadHeaderText(std::string text) {
  const size_t n = text.size();
  // Rounds up to a multiple of 16 and leaves 4 bytes for the length: 49 becomes 60, and 4 + 60 =
  // 64. It can also shorten the text: 48 becomes 44.
  const size_t m = ((n + 15) / 16) * 16 - 4;
  text.resize(m, ' ');
  return text;
}

std::string QueueCache::MakeHeaderText(bool version2) {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  char line[160];
  std::string text = kMagic;
  text += version2 ? '2' : '1';
  snprintf(line, sizeof line, " \xA9%04u Dov Securities\r\n", now.wYear);
  text += line;
  snprintf(line, sizeof line, "Created %d:%02d:%02d on %d/%d/%d\r\n", now.wHour, now.wMinute, now.wSecond, now.wMonth,
           now.wDay, now.wYear);
  text += line;
  const std::string user = plat::GetUserName().substr(0, 127);
  const std::string computer = plat::GetComputerName().substr(0, 127);
  if (!user.empty())
    text += "Created by " + user;
  if (!computer.empty())
    text += " on " + computer;
  // The five trailing spaces are there to be lost: PadHeaderText cuts up to 4 characters, and
  // without them it could cut the line end.
  text += "\r\n     ";
  // At most 495 characters plus the length stay within the 511 bytes ReadHeader loads; a longer
  // header would be rejected at the next Open.
  if (text.size() > kMaxHeader - 16)
    text.resize(kMaxHeader - 16);
  return PadHeaderText(text);
}

int QueueCache::Open(const char *name) {
  if (name != nullptr && *name)
    m_fileName = name;
  if (m_fileName.empty())
    return kErrorNoName;
  // Must come before the resets: it may still write held records of the previous file, and a
  // failure there puts old counts back. It also ends holding, so a new header is written at once.
  Close();
  m_nextLength = 0;
  m_readPosition = 0;
  m_fileSize = 0;
  m_recordCount = 0;
  m_atEnd = false;

  m_file = plat::CreateFile(m_fileName, plat::kGenericRead | plat::kGenericWrite, plat::kShareRead, plat::kOpenAlways,
                            plat::kFlagOwnerOnly);
  m_pointer = -1;
  // Taken right after CreateFile, before another call can change it. With kOpenAlways it also
  // tells on success whether the file was already there.
  const uint32_t error = plat::GetLastError();
  if (!m_file.Valid()) {
    BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::Open(%s) failed. error = 0x%X, %s", m_fileName.c_str(),
              name ? name : "", error, FormatSystemError(error).c_str());
    return static_cast<int>(error);
  }
  if (error == plat::kErrorAlreadyExists)
    return ReadHeader();
  return StartNewJournal();
}

// Empties the file and writes the header through the same path as a message, but never enciphered,
// so that the version can be read before anything is deciphered.
int QueueCache::StartNewJournal() {
  m_pointer = -1;
  plat::SetFilePointer(m_file, 0, plat::kSeekBegin);
  plat::SetEndOfFile(m_file);
  m_fileSize = 0;
  m_readPosition = 0;
  m_nextLength = 0;
  const std::string header = MakeHeaderText(m_version2);
  BugOutLog(4, kQueueCacheSource, __LINE__, "QueueCache::Open() (%d)[%s]", static_cast<int>(header.size()),
            header.c_str());
  // CountRecord refuses records unless this is set. Starting from -1 makes the header record 0 and
  // the first message record 1.
  m_atEnd = true;
  m_recordCount = -1;
  return WriteMsgToDisk(header.data(), static_cast<int>(header.size()));
}

bool QueueCache::ReadLengthAt(int64_t position, int32_t &length) {
  char bytes[4];
  uint32_t got = 0;
  m_pointer = -1;
  if (!plat::SetFilePointer(m_file, position, plat::kSeekBegin) || !plat::ReadFile(m_file, bytes, 4, &got) ||
      got != 4) {
    return false;
  }
  length = GetLength(bytes);
  return true;
}

int QueueCache::ReadHeader() {
  const int64_t size = plat::GetFileSize(m_file);
  // Positions and sizes are kept in 32 bits, so a larger file can't be addressed.
  if (size < 0 || size > INT32_MAX)
    return static_cast<int>(plat::GetLastError() ? plat::GetLastError() : kErrorCorrupt);
  m_fileSize = static_cast<int32_t>(size);
  char head[kMaxHeader] = {};
  uint32_t got = 0;
  m_pointer = -1;
  plat::SetFilePointer(m_file, 0, plat::kSeekBegin);
  if (!plat::ReadFile(m_file, head, sizeof head, &got))
    got = 0;
  // The header is accepted only if the version digit was read and the claimed length lies wholly
  // inside both the bytes read and the file.
  const int32_t header_length = got >= 4 ? GetLength(head) : 0;
  const bool valid = got > kVersionOffset && memcmp(head + kMagicOffset, kMagic, strlen(kMagic)) == 0 &&
                     (head[kVersionOffset] == '1' || head[kVersionOffset] == '2') && header_length > kVersionOffset &&
                     header_length <= static_cast<int32_t>(got) && header_length <= m_fileSize;
  if (!valid) {
    // Without a header nothing can be numbered: a record would be taken for
    // the wrong message. Start the day's journal again; the router still has
    // every message.
    BugOutLog(1, kQueueCacheSource, __LINE__,
              "QueueCache[%s]::ReadHeader() no valid header in %d bytes, journal restarted", m_fileName.c_str(),
              m_fileSize);
    return StartNewJournal();
  }
  m_readPosition = header_length;
  // The file's own version replaces the one set by SetVersion2, so old and new records of one
  // journal share a form.
  m_version2 = head[kVersionOffset] == '2';
  m_nextLength = 0;
  // With 1 to 3 stray bytes after the header the length stays 0, which ReadMsgFromDisk reports as
  // corrupt.
  if (m_readPosition + 4 <= m_fileSize && !ReadLengthAt(m_readPosition, m_nextLength))
    m_nextLength = 0;
  // A journal with just a header has nothing to replay and takes records at once.
  if (m_readPosition == m_fileSize)
    m_atEnd = true;
  return 0;
}

int QueueCache::CountRecord(int count) {
  if (!m_atEnd)
    return 1;
  if (!m_file.Valid())
    return plat::kErrorInvalidHandle;
  // Saved only when nothing is waiting, so a whole lot goes back to the state before its first
  // record. It has to happen before the counts below move.
  if (m_held.empty() && m_pendingEnds.empty()) {
    m_writtenSize = m_fileSize;
    m_writtenCount = m_recordCount;
    m_writtenNextLength = m_nextLength;
  }
  // When the reader has caught up, this record is the next one it will meet, so its length is
  // noted without reading the file.
  if (m_readPosition == m_fileSize)
    m_nextLength = count + 4;
  ++m_recordCount;
  m_fileSize += count + 4;
  return 0;
}

// False whenever holding is off, which makes each append write at once. A pending message counts
// with 9 bytes for cipher and length: at 1000 bytes each, 64 take 64576 and still fit, and the
// 65th reaches 65585 and triggers the write.
bool QueueCache::HeldRoomLeft() const {
  return m_holding && m_held.size() + m_pendingText.size() + kRecordGrowth * m_pendingEnds.size() < kHeldBytes;
}

int QueueCache::WriteMsgToDisk(const char *bytes, int count) {
  if (const int rc = CountRecord(count))
    return rc;
  PutLength(m_held, count + 4);
  m_held.append(bytes, static_cast<size_t>(count));
  if (HeldRoomLeft())
    return 0;
  return WriteHeldRecords();
}

// Counts the enciphered size before the cipher text exists, so GetFileSize is right while the lot
// waits: a 20-byte message adds 29.
int QueueCache::HoldForEnciphering(const char *message, int length) {
  if (const int rc = CountRecord(length + kCipherOverhead))
    return rc;
  m_pendingText.append(message, static_cast<size_t>(length));
  m_pendingEnds.push_back(m_pendingText.size());
  if (HeldRoomLeft())
    return 0;
  return WriteHeldRecords();
}

bool QueueCache::EncipherPending() {
  std::vector<std::string_view> plains;
  std::vector<std::string> ciphers;
  try {
    plains.reserve(m_pendingEnds.size());
    size_t start = 0;
    // Ends of 20 and 50 give the slices 0-20 and 20-50. The slices point into m_pendingText, so it
    // must stay unchanged until all are enciphered.
    for (const size_t end : m_pendingEnds) {
      plains.emplace_back(m_pendingText.data() + start, end - start);
      start = end;
    }
    ciphers.resize(plains.size());
    if (!EncryptEach(plains, ciphers))
      return false;
    for (size_t i = 0; i < plains.size(); ++i) {
      // The file size was already counted with this overhead; another length would put every later
      // position off.
      if (ciphers[i].size() != plains[i].size() + kCipherOverhead)
        return false;
      PutLength(m_held, static_cast<int32_t>(ciphers[i].size() + 4));
      m_held += ciphers[i];
    }
  } catch (const std::bad_alloc &) {
    // Some records may already be in m_held here. The caller must drop the lot with TakeBackHeld,
    // not try again.
    return false;
  }
  m_pendingText.clear();
  m_pendingEnds.clear();
  return true;
}

// m_readPosition needs no restoring: appends don't move it, and Read has the held records written
// before it goes on.
void QueueCache::TakeBackHeld() {
  m_fileSize = m_writtenSize;
  m_recordCount = m_writtenCount;
  m_nextLength = m_writtenNextLength;
  m_held.clear();
  m_pendingText.clear();
  m_pendingEnds.clear();
}

int QueueCache::WriteHeldRecords() {
  // One failure gives up the whole waiting lot, including records whose numbers Append has already
  // returned.
  if (!m_pendingEnds.empty() && !EncipherPending()) {
    BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::WriteMsgToDisk() %zu records could not be enciphered",
              m_fileName.c_str(), m_pendingEnds.size());
    TakeBackHeld();
    return plat::kErrorNotEnoughMemory;
  }
  if (m_held.empty())
    return 0;
  uint32_t written = 0;
  // The records go where the file ends before them; after this journal's
  // own write the file's offset is already there, and the seek is spared.
  const bool there = m_pointer == m_writtenSize;
  // Forgotten before the attempt, so that after a failed or partial write the next one seeks
  // again.
  m_pointer = -1;
  const bool ok = (there || plat::SetFilePointer(m_file, m_writtenSize, plat::kSeekBegin)) &&
                  plat::WriteFile(m_file, m_held.data(), static_cast<uint32_t>(m_held.size()), &written) &&
                  written == m_held.size();
  if (ok) {
    m_pointer = m_writtenSize + static_cast<int64_t>(m_held.size());
    m_held.clear();
    return 0;
  }
  // A short write may leave no error code, so a write fault stands in and the result is never 0.
  const uint32_t error = plat::GetLastError() ? plat::GetLastError() : plat::kErrorWriteFault;
  // A half-written record would be read as damage; take them all back.
  plat::SetFilePointer(m_file, m_writtenSize, plat::kSeekBegin);
  plat::SetEndOfFile(m_file);
  BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::WriteMsgToDisk(0x%p) failed, rc=0x%X, %s",
            m_fileName.c_str(), static_cast<const void *>(m_held.data()), error, FormatSystemError(error).c_str());
  // Comes after the log line, which still uses m_held.
  TakeBackHeld();
  return static_cast<int>(error);
}

int QueueCache::WriteHeld() {
  m_holding = false;
  return WriteHeldRecords();
}

int QueueCache::ReadMsgFromDisk(std::string &record) {
  record.clear();
  if (!m_file.Valid())
    return kErrorNoName;
  if (m_readPosition >= m_fileSize)
    return 0;
  // 4 is an empty record and 10003 the longest accepted. The check comes first because the length
  // sizes the buffer below.
  if (m_nextLength < 4 || m_nextLength - 4 > kMaxRecordBytes) {
    BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() record length %d out of range at %d",
              m_fileName.c_str(), m_nextLength, m_readPosition);
    return kErrorCorrupt;
  }
  // Reads 4 bytes more to get the next record's length in the same call: for a length of 29 it
  // asks for 33 and finds the next length at offset 29.
  const uint32_t need = static_cast<uint32_t>(m_nextLength) + 4;
  std::string bytes(need, '\0');
  uint32_t got = 0;
  m_pointer = -1;
  if (!plat::SetFilePointer(m_file, m_readPosition, plat::kSeekBegin) ||
      !plat::ReadFile(m_file, bytes.data(), need, &got)) {
    const uint32_t error = plat::GetLastError();
    BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() read error 0x%X, %s",
              m_fileName.c_str(), error, FormatSystemError(error).c_str());
    return static_cast<int>(error ? error : plat::kErrorReadFault);
  }
  // Only the record itself must be complete; the last one in the file has no length after it.
  if (got < static_cast<uint32_t>(m_nextLength)) {
    BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() record of %d bytes cut short at %u",
              m_fileName.c_str(), m_nextLength, got);
    return plat::kErrorHandleEof;
  }
  const int32_t own_length = GetLength(bytes.data());
  // The length noted earlier must match the one stored with the record, or the two reads disagree
  // about where records start.
  if (own_length != m_nextLength) {
    BugOutLog(1, kQueueCacheSource, __LINE__,
              "QueueCache[%s]::ReadMsgFromDisk(0x%p, %d) size4NextRead(%d) != pMsg->MsgLength(%d)", m_fileName.c_str(),
              static_cast<const void *>(bytes.data()), static_cast<int>(need), m_nextLength, own_length);
    return kErrorCorrupt;
  }
  record.assign(bytes.data() + 4, static_cast<size_t>(own_length - 4));
  m_nextLength = got >= need ? GetLength(bytes.data() + own_length) : 0;
  m_readPosition += own_length;
  // Records met after the replay were already counted when they were appended.
  if (!m_atEnd)
    ++m_recordCount;
  // The end of the replay, from which CountRecord lets appends through.
  if (m_readPosition >= m_fileSize) {
    BugOutLog(4, kQueueCacheSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() restart complete, reProcessed %d Msgs",
              m_fileName.c_str(), m_recordCount);
    m_atEnd = true;
    m_nextLength = 0;
  }
  return 0;
}

// Also ends holding, so a caller that wants to go on collecting must call HoldWrites again.
int QueueCache::Read(std::string &message) {
  message.clear();
  if (!m_file.Valid())
    return 0;
  // A record read back must be on the file first.
  WriteHeld();
  std::string record;
  const int rc = ReadMsgFromDisk(record);
  if (rc != 0) {
    BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::Read(..) Error 0x%X, %s", m_fileName.c_str(),
              static_cast<unsigned>(rc), FormatSystemError(static_cast<uint32_t>(rc)).c_str());
    return -1;
  }
  // Plain journals and empty records are passed on as they are.
  if (!m_version2 || record.empty()) {
    message = std::move(record);
    return static_cast<int>(message.size());
  }
  if (!Decrypt(record, message)) {
    // Another station's journal, or damage: nothing after this can be trusted.
    BugOutLog(1, kQueueCacheSource, __LINE__, "QueueCache[%s]::Read(..) record %d does not decipher",
              m_fileName.c_str(), m_recordCount);
    // If the failing record was the last, ReadMsgFromDisk has just set m_atEnd, which is why it is
    // cleared again below. The read position has already moved past the record, so a caller should
    // stop at -1.
    message.clear();
    // Nothing may be appended behind a record that cannot be read back.
    m_atEnd = false;
    return -1;
  }
  return static_cast<int>(message.size());
}

int QueueCache::Append(const char *message, int length) {
  if (!m_file.Valid() || message == nullptr || length < 0)
    return -1;
  int rc = 0;
  if (m_version2 && m_holding && length > 0) {
    // Enciphered when the lot is written, side by side with the others.
    rc = HoldForEnciphering(message, length);
  } else if (m_version2) {
    std::string cipher;
    // Fails before CountRecord runs, so the counts still match the file.
    if (!Encrypt(std::string_view(message, static_cast<size_t>(length)), cipher))
      return -1;
    rc = WriteMsgToDisk(cipher.data(), static_cast<int>(cipher.size()));
  } else {
    rc = WriteMsgToDisk(message, length);
  }
  // The count is the number of this message. While holding, it means accepted, not yet on disk: a
  // later failed write takes it back.
  return rc == 0 ? m_recordCount : -1;
}

void QueueCache::Close() {
  // Needs the open handle, so it comes before m_file.Close(). On a second Close nothing is held
  // and it does nothing.
  WriteHeld();
  m_file.Close();
  m_pointer = -1;
}

} // namespace dov
