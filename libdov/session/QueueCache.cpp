#include "libdov/session/QueueCache.h"

#include <cstring>

#include "libdov/log/BugOut.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/SessionKeys.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/core/Types.h"

namespace dov {
namespace {

const char *const kSource = "Shared\\DovCPlusPlus\\QueueCache";
const char kMagic[] = "QueueCache.v";
constexpr int kMagicOffset = 4;
constexpr int kVersionOffset = 16;
constexpr int kMaxHeader = 511;

void PutLength(std::string &out, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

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
  return "Error " + std::to_string(code);
}

QueueCache::QueueCache() {
  const KeyWords key = JournalKey();
  SetAlgorithm(3, key.a, key.b);
}

QueueCache::~QueueCache() { Close(); }

std::string QueueCache::PadHeaderText(std::string text) {
  const size_t n = text.size();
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
  text += "\r\n     ";
  if (text.size() > kMaxHeader - 16)
    text.resize(kMaxHeader - 16);
  return PadHeaderText(text);
}

int QueueCache::Open(const char *name) {
  if (name != nullptr && *name)
    file_name_ = name;
  if (file_name_.empty())
    return kErrorNoName;
  Close();
  next_length_ = 0;
  read_position_ = 0;
  file_size_ = 0;
  record_count_ = 0;
  at_end_ = false;

  file_ = plat::CreateFile(file_name_, plat::kGenericRead | plat::kGenericWrite, plat::kShareRead, plat::kOpenAlways,
                           plat::kFlagOwnerOnly);
  const uint32_t error = plat::GetLastError();
  if (!file_.Valid()) {
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::Open(%s) failed. error = 0x%X, %s", file_name_.c_str(),
              name ? name : "", error, FormatSystemError(error).c_str());
    return static_cast<int>(error);
  }
  if (error == plat::kErrorAlreadyExists)
    return ReadHeader();
  return StartNewJournal();
}

int QueueCache::StartNewJournal() {
  plat::SetFilePointer(file_, 0, plat::kSeekBegin);
  plat::SetEndOfFile(file_);
  file_size_ = 0;
  read_position_ = 0;
  next_length_ = 0;
  const std::string header = MakeHeaderText(version2_);
  BugOutLog(4, kSource, __LINE__, "QueueCache::Open() (%d)[%s]", static_cast<int>(header.size()), header.c_str());
  at_end_ = true;
  record_count_ = -1;
  return WriteMsgToDisk(header.data(), static_cast<int>(header.size()));
}

bool QueueCache::ReadLengthAt(int64_t position, int32_t &length) {
  char bytes[4];
  uint32_t got = 0;
  if (!plat::SetFilePointer(file_, position, plat::kSeekBegin) || !plat::ReadFile(file_, bytes, 4, &got) || got != 4) {
    return false;
  }
  length = GetLength(bytes);
  return true;
}

int QueueCache::ReadHeader() {
  const int64_t size = plat::GetFileSize(file_);
  if (size < 0 || size > INT32_MAX)
    return static_cast<int>(plat::GetLastError() ? plat::GetLastError() : kErrorCorrupt);
  file_size_ = static_cast<int32_t>(size);
  char head[kMaxHeader] = {};
  uint32_t got = 0;
  plat::SetFilePointer(file_, 0, plat::kSeekBegin);
  if (!plat::ReadFile(file_, head, sizeof head, &got))
    got = 0;
  const int32_t header_length = got >= 4 ? GetLength(head) : 0;
  const bool valid = got > kVersionOffset && memcmp(head + kMagicOffset, kMagic, strlen(kMagic)) == 0 &&
                     (head[kVersionOffset] == '1' || head[kVersionOffset] == '2') && header_length > kVersionOffset &&
                     header_length <= static_cast<int32_t>(got) && header_length <= file_size_;
  if (!valid) {
    // Without a header nothing can be numbered: a record would be taken for
    // the wrong message. Start the day's journal again; the router still has
    // every message.
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::ReadHeader() no valid header in %d bytes, journal restarted",
              file_name_.c_str(), file_size_);
    return StartNewJournal();
  }
  read_position_ = header_length;
  version2_ = head[kVersionOffset] == '2';
  next_length_ = 0;
  if (read_position_ + 4 <= file_size_ && !ReadLengthAt(read_position_, next_length_))
    next_length_ = 0;
  if (read_position_ == file_size_)
    at_end_ = true;
  return 0;
}

int QueueCache::WriteMsgToDisk(const char *bytes, int count) {
  if (!at_end_)
    return 1;
  if (!file_.Valid())
    return plat::kErrorInvalidHandle;
  std::string record;
  record.reserve(static_cast<size_t>(count) + 4);
  PutLength(record, count + 4);
  record.append(bytes, static_cast<size_t>(count));
  uint32_t written = 0;
  const bool ok = plat::SetFilePointer(file_, file_size_, plat::kSeekBegin) &&
                  plat::WriteFile(file_, record.data(), static_cast<uint32_t>(record.size()), &written) &&
                  written == record.size();
  if (!ok) {
    const uint32_t error = plat::GetLastError() ? plat::GetLastError() : plat::kErrorWriteFault;
    // A half-written record would be read as damage; take it back.
    plat::SetFilePointer(file_, file_size_, plat::kSeekBegin);
    plat::SetEndOfFile(file_);
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::WriteMsgToDisk(0x%p) failed, rc=0x%X, %s", file_name_.c_str(),
              static_cast<const void *>(bytes), error, FormatSystemError(error).c_str());
    return static_cast<int>(error);
  }
  if (read_position_ == file_size_)
    next_length_ = count + 4;
  ++record_count_;
  file_size_ += count + 4;
  return 0;
}

int QueueCache::ReadMsgFromDisk(std::string &record) {
  record.clear();
  if (!file_.Valid())
    return kErrorNoName;
  if (read_position_ >= file_size_)
    return 0;
  if (next_length_ < 4 || next_length_ - 4 > kMaxRecordBytes) {
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() record length %d out of range at %d",
              file_name_.c_str(), next_length_, read_position_);
    return kErrorCorrupt;
  }
  const uint32_t need = static_cast<uint32_t>(next_length_) + 4;
  std::string bytes(need, '\0');
  uint32_t got = 0;
  if (!plat::SetFilePointer(file_, read_position_, plat::kSeekBegin) ||
      !plat::ReadFile(file_, bytes.data(), need, &got)) {
    const uint32_t error = plat::GetLastError();
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() read error 0x%X, %s", file_name_.c_str(), error,
              FormatSystemError(error).c_str());
    return static_cast<int>(error ? error : plat::kErrorReadFault);
  }
  if (got < static_cast<uint32_t>(next_length_)) {
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() record of %d bytes cut short at %u",
              file_name_.c_str(), next_length_, got);
    return plat::kErrorHandleEof;
  }
  const int32_t own_length = GetLength(bytes.data());
  if (own_length != next_length_) {
    BugOutLog(1, kSource, __LINE__,
              "QueueCache[%s]::ReadMsgFromDisk(0x%p, %d) size4NextRead(%d) != pMsg->MsgLength(%d)", file_name_.c_str(),
              static_cast<const void *>(bytes.data()), static_cast<int>(need), next_length_, own_length);
    return kErrorCorrupt;
  }
  record.assign(bytes.data() + 4, static_cast<size_t>(own_length - 4));
  next_length_ = got >= need ? GetLength(bytes.data() + own_length) : 0;
  read_position_ += own_length;
  if (!at_end_)
    ++record_count_;
  if (read_position_ >= file_size_) {
    BugOutLog(4, kSource, __LINE__, "QueueCache[%s]::ReadMsgFromDisk() restart complete, reProcessed %d Msgs",
              file_name_.c_str(), record_count_);
    at_end_ = true;
    next_length_ = 0;
  }
  return 0;
}

int QueueCache::Read(std::string &message) {
  message.clear();
  if (!file_.Valid())
    return 0;
  std::string record;
  const int rc = ReadMsgFromDisk(record);
  if (rc != 0) {
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::Read(..) Error 0x%X, %s", file_name_.c_str(),
              static_cast<unsigned>(rc), FormatSystemError(static_cast<uint32_t>(rc)).c_str());
    return -1;
  }
  if (!version2_ || record.empty()) {
    message = std::move(record);
    return static_cast<int>(message.size());
  }
  if (!Decrypt(record, message)) {
    // Another station's journal, or damage: nothing after this can be trusted.
    BugOutLog(1, kSource, __LINE__, "QueueCache[%s]::Read(..) record %d does not decipher", file_name_.c_str(),
              record_count_);
    message.clear();
    // Nothing may be appended behind a record that cannot be read back.
    at_end_ = false;
    return -1;
  }
  return static_cast<int>(message.size());
}

int QueueCache::Append(const char *message, int length) {
  if (!file_.Valid() || message == nullptr || length < 0)
    return -1;
  int rc = 0;
  if (version2_) {
    std::string cipher;
    if (!Encrypt(std::string(message, static_cast<size_t>(length)), cipher))
      return -1;
    rc = WriteMsgToDisk(cipher.data(), static_cast<int>(cipher.size()));
  } else {
    rc = WriteMsgToDisk(message, length);
  }
  return rc == 0 ? record_count_ : -1;
}

void QueueCache::Close() { file_.Close(); }

} // namespace dov
