#pragma once
// The day's router message texts, kept on disk so that the order details and
// desk book windows can read any message back by its number without the
// document holding every text in memory. The store file is scratch: emptied
// when the store is made, deleted when it goes, private to one process.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/File.h"

namespace qel {

// Closes the handle, then opens the named file for reading and writing,
// shared for reading only, created when absent (owner-only). False for an
// empty name or when the open fails (plat::GetLastError() says why).
bool OpenStoreFile(plat::FileHandle &file, const std::string &name);
void CloseFileHandle(plat::FileHandle &file);
// Moves to an offset from the start; false for a negative offset.
bool SeekFile(plat::FileHandle &file, int64_t offset);
// True only when all bytes were written; false for no buffer or no bytes.
bool WriteFileBytes(plat::FileHandle &file, const void *buffer, uint32_t count);
// count when all bytes were read, else 0.
uint32_t ReadFileBytes(plat::FileHandle &file, void *buffer, uint32_t count);
// Cuts the file to nothing.
bool EmptyFile(plat::FileHandle &file);

// The file is a run of records, each a 32-bit little-endian length and that
// many bytes of text; an in-memory index gives each message's record.
// Records are gathered in memory and written in blocks: a message store takes
// every order text of the day, and a write per message cost more than the
// rest of the router intake together. Reading a record writes what is
// gathered first, so a reader always sees every stored message.
class CDataFileStore {
public:
  static constexpr long kPageCount = 16384;
  static constexpr long kPageSize = 131072;
  static constexpr long kMaxMessageNumber = kPageCount * kPageSize - 1;
  static constexpr const char *kFileName = "StoredPrinterTickets.ckp";
  // Gathered bytes that make the store write them out.
  static constexpr size_t kWriteBlockSize = 65536;

  CDataFileStore();
  virtual ~CDataFileStore();
  CDataFileStore(const CDataFileStore &) = delete;
  CDataFileStore &operator=(const CDataFileStore &) = delete;

  // False at once when already open.
  bool Open();
  bool IsOpen() const { return m_open; }

  // Stores a message's text; a number stored before gets the new text (the
  // old record stays in the file, unreachable). The record may only be
  // gathered in memory yet; a record whose write fails later reads back as
  // not stored, whatever the number held before.
  bool Append(long number, std::string_view text) { return Append(number, {}, text); }
  // The same for a text given in two parts, stored as one (a header line and
  // the message it heads).
  bool Append(long number, std::string_view head, std::string_view body);
  // Writes the gathered records; false when the write fails (their numbers
  // are then not stored).
  bool Flush();
  // False when the number is not stored, out of range, or its record cannot
  // be read back whole.
  bool Read(long number, std::string &text);

  // The file this store opened ("" when none).
  const std::string &GetFileName() const { return m_fileName; }
  // Pages of the index made so far.
  size_t CountIndexPages() const;

private:
  bool OpenFirstFreeName();
  void DropFile();
  int64_t *FindSlot(long number, bool create);
  void ForgetGathered();

  plat::FileHandle m_file;
  std::string m_fileName;
  // One slot per page; a page is made on first use. A slot holds the record's
  // offset plus one, so that zero means "not stored".
  std::vector<std::unique_ptr<int64_t[]>> m_index;
  bool m_open = false;
  // Where the gathered records go in the file: the end of what was written.
  int64_t m_writeOffset = 0;
  std::string m_gathered;
  // Number and offset of each gathered record, to forget them when their
  // write fails.
  std::vector<std::pair<long, int64_t>> m_gatheredRecords;
};

} // namespace qel
