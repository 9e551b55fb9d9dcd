#pragma once
// The day's journal of received router messages: one file per router client,
// queue and New York day. A short text header (record 0) and then one record
// per message in arrival order, so record k holds router message k. Each
// record is a 32-bit little-endian length (4 plus the bytes that follow) and
// its bytes; version-2 journals keep the messages enciphered under a key tied
// to this station, so a journal reads back only where it was written.
#include <cstdint>
#include <string>
#include <vector>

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
  static constexpr size_t kHeldBytes = 64 * 1024;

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
  // From here to WriteHeld, appended records wait in memory and reach the
  // file together, in one write (the messages of one socket read), or
  // sooner when they pass kHeldBytes. Reading and closing write them first.
  // A version-2 journal enciphers the held messages when it writes them,
  // all of them together.
  void HoldWrites() { m_holding = true; }
  // Writes the held records and stops holding: 0, or the error of the write
  // (the file then ends where it did before them and counts none of them).
  int WriteHeld();
  void Close();
  // The last record read cannot be trusted: nothing may be appended behind it.
  void MarkDamaged() { m_atEnd = false; }

  bool IsOpen() const { return m_file.Valid(); }
  bool AtEnd() const { return m_atEnd; }
  int32_t GetRecordCount() const { return m_recordCount; }
  int32_t GetFileSize() const { return m_fileSize; }
  bool IsVersion2() const { return m_version2; }
  // The router client's old-protocol mode writes new journals in plain form.
  void SetVersion2(bool on) { m_version2 = on; }
  const std::string &GetFileName() const { return m_fileName; }

  // The header text of a new journal, padded so that the first message
  // record starts on a 16-byte boundary.
  static std::string MakeHeaderText(bool version2);
  static std::string PadHeaderText(std::string text);

private:
  int ReadHeader();
  int StartNewJournal();
  int WriteMsgToDisk(const char *bytes, int count);
  int HoldForEnciphering(const char *message, int length);
  // The counts of a record of count bytes after its length, before it is
  // written; 0, or why it cannot be appended.
  int CountRecord(int count);
  bool HeldRoomLeft() const;
  // The held messages enciphered into the held records, in order.
  bool EncipherPending();
  // The file's facts as before the held records, and none of them kept.
  void TakeBackHeld();
  int WriteHeldRecords();
  int ReadMsgFromDisk(std::string &record);
  bool ReadLengthAt(int64_t position, int32_t &length);

  std::string m_fileName;
  plat::FileHandle m_file;
  int32_t m_nextLength = 0;
  int32_t m_readPosition = 0;
  int32_t m_fileSize = 0;
  int32_t m_recordCount = 0;
  bool m_atEnd = false;
  bool m_version2 = true;
  // Records appended but not yet written, and the file's facts before them
  // (put back when they cannot be written).
  std::string m_held;
  // Held messages of a version-2 journal not yet enciphered: their texts
  // one after another, and where each ends. They follow m_held's records.
  std::string m_pendingText;
  std::vector<size_t> m_pendingEnds;
  // A message enciphers 5 bytes longer (its salt and check byte), and its
  // record adds its length.
  static constexpr int kCipherOverhead = 5;
  static constexpr size_t kRecordGrowth = kCipherOverhead + 4;
  bool m_holding = false;
  int32_t m_writtenSize = 0;
  int32_t m_writtenCount = 0;
  int32_t m_writtenNextLength = 0;
  // The file's offset when this journal knows it (right after its own
  // write of records), else -1: every read and seek forgets it.
  int64_t m_pointer = -1;
};

// The system's text for an error code (at most 255 characters).
std::string FormatSystemError(uint32_t code);

} // namespace dov
