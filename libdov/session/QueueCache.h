#pragma once
// The day's journal of received router messages: one file per router client,
// queue and New York day. A short text header (record 0) and then one record
// per message in arrival order, so record k holds router message k. Each
// record is a 32-bit little-endian length (4 plus the bytes that follow) and
// its bytes; version-2 journals keep the messages enciphered under a key tied
// to this station, so a journal reads back only where it was written.
#include <cstdint>
#include <string>

#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "platform/core/File.h"

namespace dov {

// The cipher toolbox is a private base: the journal enciphers with it, and no
// caller of the journal needs its operations.
class QueueCache : private CQelEncryptionAlgorithms {
public:
  // Error codes with their Windows values.
  static constexpr int kErrorNoName = 1006;     // ERROR_FILE_INVALID
  static constexpr int kErrorBufferSmall = 111; // ERROR_BUFFER_OVERFLOW
  static constexpr int kErrorCorrupt = 1392;    // ERROR_FILE_CORRUPT
  // No message is longer than a frame; a record claiming more is damage.
  static constexpr int kMaxRecordBytes = 9999;

  QueueCache();
  ~QueueCache() override;
  QueueCache(const QueueCache &) = delete;
  QueueCache &operator=(const QueueCache &) = delete;

  // Opens or creates the journal (name null: the kept name). 0 or the error.
  int Open(const char *name);
  // The next message into message; its length, -1 after an error, 0 without
  // a file or at the end.
  int Read(std::string &message);
  // Writes one message record; the new record count, or -1.
  int Append(const char *message, int length);
  void Close();
  // The last record read cannot be trusted: nothing may be appended behind it.
  void MarkDamaged() { at_end_ = false; }

  bool IsOpen() const { return file_.Valid(); }
  bool AtEnd() const { return at_end_; }
  int32_t GetRecordCount() const { return record_count_; }
  int32_t GetFileSize() const { return file_size_; }
  bool IsVersion2() const { return version2_; }
  // The router client's old-protocol mode writes new journals in plain form.
  void SetVersion2(bool on) { version2_ = on; }
  const std::string &GetFileName() const { return file_name_; }

  // The header text of a new journal, padded so that the first message
  // record starts on a 16-byte boundary.
  static std::string MakeHeaderText(bool version2);
  static std::string PadHeaderText(std::string text);

private:
  int ReadHeader();
  int StartNewJournal();
  int WriteMsgToDisk(const char *bytes, int count);
  int ReadMsgFromDisk(std::string &record);
  bool ReadLengthAt(int64_t position, int32_t &length);

  std::string file_name_;
  plat::FileHandle file_;
  int32_t next_length_ = 0;
  int32_t read_position_ = 0;
  int32_t file_size_ = 0;
  int32_t record_count_ = 0;
  bool at_end_ = false;
  bool version2_ = true;
};

// The system's text for an error code (at most 255 characters).
std::string FormatSystemError(uint32_t code);

} // namespace dov
