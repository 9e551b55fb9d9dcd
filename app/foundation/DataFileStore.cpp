/*
 * Keeps numbered messages in a temporary file, each record a four-byte length followed by the
 * text, with an in-memory index from message number to file offset. Append gathers records in
 * memory and Flush writes them as one block; Read flushes first, so that the record it wants is in
 * the file. A number's index entry holds its offset plus one, leaving 0 for no message. The file
 * is emptied when opened and deleted when the store goes, so nothing is meant to outlast the run.
 */
#include "app/foundation/DataFileStore.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kDataFileStoreSource = "DataFileStore";
constexpr size_t kLengthSize = 4;
// A second instance of the program finds the store held and takes the first
// free numbered name instead, as the trace log does.
constexpr int kFirstNumberedName = 2;
constexpr int kLastNumberedName = 99;

std::string NumberedFileName(int number) {
  char name[64];
  std::snprintf(name, sizeof name, "StoredPrinterTickets(%d).ckp", number);
  return name;
}

// The store is deleted by name at the end: keep the folder it was opened in,
// whatever the working folder is by then.
std::string FullPath(const std::string &name) {
  // Without a known working folder the bare name is used, which stays relative.
  std::string folder = plat::GetCurrentDirectory();
  return folder.empty() ? name : plat::JoinPath(folder, name);
}

// Lowest byte first whatever the machine: 300 is stored as 2C 01 00 00.
void PutLength(uint32_t length, unsigned char *out) {
  for (size_t i = 0; i < kLengthSize; ++i)
    out[i] = static_cast<unsigned char>(length >> (8 * i));
}

int32_t GetLength(const unsigned char *in) {
  uint32_t length = 0;
  for (size_t i = 0; i < kLengthSize; ++i)
    length |= static_cast<uint32_t>(in[i]) << (8 * i);
  // Read back signed, so a damaged length with the top bit set turns negative and Read rejects it.
  return static_cast<int32_t>(length);
}

} // namespace

// Closes what the handle held, then opens the file or creates it. Only reading is shared, so a
// second instance asking for write access gets the sharing violation that OpenFirstFreeName looks
// for.
bool OpenStoreFile(plat::FileHandle &file, const std::string &name) {
  CloseFileHandle(file);
  if (name.empty()) {
    // Sets an error of its own, since callers log the last error after a failure.
    plat::SetLastError(plat::kErrorInvalidParameter);
    return false;
  }
  file = plat::CreateFile(name, plat::kGenericRead | plat::kGenericWrite, plat::kShareRead, plat::kOpenAlways,
                          plat::kFlagRandomAccess | plat::kFlagTemporary | plat::kFlagNotContentIndexed |
                              plat::kFlagOwnerOnly);
  return file.Valid();
}

void CloseFileHandle(plat::FileHandle &file) {
  if (file.Valid())
    file.Close();
}

bool SeekFile(plat::FileHandle &file, int64_t offset) {
  if (offset < 0)
    return false;
  return plat::SetFilePointer(file, offset, plat::kSeekBegin);
}

bool WriteFileBytes(plat::FileHandle &file, const void *buffer, uint32_t count) {
  if (buffer == nullptr || count == 0)
    return false;
  uint32_t written = 0;
  // A short write counts as a failure, even when the call itself succeeds.
  return plat::WriteFile(file, buffer, count, &written) && written == count;
}

// All or nothing: returns count, or 0 when fewer bytes could be read, though the buffer may then
// be partly filled.
uint32_t ReadFileBytes(plat::FileHandle &file, void *buffer, uint32_t count) {
  if (buffer == nullptr)
    return 0;
  uint32_t read = 0;
  if (!plat::ReadFile(file, buffer, count, &read) || read != count)
    return 0;
  return count;
}

bool EmptyFile(plat::FileHandle &file) {
  if (!file.Valid())
    return false;
  // Cutting the file where a failed seek left the pointer would not empty it.
  return SeekFile(file, 0) && plat::SetEndOfFile(file);
}

CDataFileStore::CDataFileStore() { Open(); }

CDataFileStore::~CDataFileStore() { DropFile(); }

// Finds a file, then builds an empty index, then empties the file. Returns false if the store is
// already open; if the index cannot be allocated, the file just opened is dropped again.
bool CDataFileStore::Open() {
  if (m_open)
    return false;
  if (!OpenFirstFreeName())
    return false;

  try {
    m_index.clear();
    m_index.resize(kPageCount);
  } catch (const std::bad_alloc &) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Open() cannot allocate the message index");
    DropFile();
    return false;
  }
  ForgetGathered();
  m_writeOffset = 0;
  if (!EmptyFile(m_file)) {
    // Old records stay behind but nothing in the new index points at them.
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Open() cannot empty %s, error %u", m_fileName.c_str(),
              plat::GetLastError());
    // New records then go behind the old ones; a size that cannot be read counts as 0.
    m_writeOffset = std::max<int64_t>(plat::GetFileSize(m_file), 0);
  }
  m_open = true;
  return true;
}

// Tries the plain name, then the numbers 2 to 99. Only a sharing violation leads on to the next
// name; any other error ends the search. The name that worked is kept in m_fileName, which
// DropFile needs for the delete.
bool CDataFileStore::OpenFirstFreeName() {
  std::string name = FullPath(kFileName);
  if (OpenStoreFile(m_file, name)) {
    m_fileName = name;
    return true;
  }
  uint32_t error = plat::GetLastError();
  if (error != plat::kErrorSharingViolation) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Open() cannot open %s, error %u", name.c_str(),
              error);
    return false;
  }
  // Another instance holds the store: never touch its file.
  for (int number = kFirstNumberedName; number <= kLastNumberedName; ++number) {
    name = FullPath(NumberedFileName(number));
    if (OpenStoreFile(m_file, name)) {
      BugOutLog(2, kDataFileStoreSource, __LINE__, "CDataFileStore::Open() store in use by another instance, using %s",
                name.c_str());
      m_fileName = name;
      return true;
    }
    error = plat::GetLastError();
    if (error != plat::kErrorSharingViolation) {
      BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Open() cannot open %s, error %u", name.c_str(),
                error);
      return false;
    }
  }
  BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Open() every numbered store name is in use");
  return false;
}

// Deletes only the file this store opened, and deletes it while still holding
// it, so that another instance cannot have taken the name in between.
void CDataFileStore::DropFile() {
  // Should the delete fail, the file left behind holds every message.
  Flush();
  ForgetGathered();
  // A store that never opened a file has no valid handle here, so nothing is deleted.
  if (m_file.Valid() && !m_fileName.empty() && !plat::DeleteFile(m_fileName)) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::~CDataFileStore() cannot delete %s, error %u",
              m_fileName.c_str(), plat::GetLastError());
  }
  CloseFileHandle(m_file);
  m_fileName.clear();
  m_index.clear();
  m_open = false;
}

size_t CDataFileStore::CountIndexPages() const {
  size_t pages = 0;
  for (const auto &page : m_index)
    pages += page ? 1 : 0;
  return pages;
}

// Returns the index entry of a message, or null. The number divided by kPageSize picks the page
// and the remainder the entry in it. Pages are made only when create is set, so looking up an
// unknown message allocates nothing.
int64_t *CDataFileStore::FindSlot(long number, bool create) {
  if (number < 0 || number > kMaxMessageNumber) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::FindSlot() message number %ld out of range", number);
    return nullptr;
  }
  if (m_index.empty())
    return nullptr;
  auto &page = m_index[static_cast<size_t>(number / kPageSize)];
  if (!page) {
    if (!create)
      return nullptr;
    // The trailing parentheses zero the page, so its entries start as no message.
    page.reset(new (std::nothrow) int64_t[kPageSize]());
    if (!page) {
      BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::FindSlot() cannot allocate the page of message %ld",
                number);
      return nullptr;
    }
  }
  return &page[number % kPageSize];
}

// Adds one record made of head and body together. A number appended again points to the newer
// record; the older bytes stay in the file, unreachable. False means the message is not stored.
bool CDataFileStore::Append(long number, std::string_view head, std::string_view body) {
  if (!m_open || !m_file.Valid())
    return false;
  constexpr size_t kMaxText = static_cast<size_t>(std::numeric_limits<int32_t>::max()) - kLengthSize;
  // The head is tested first so that the subtraction cannot wrap; adding the two sizes could
  // overflow. The limit keeps length field and text together within a signed 32-bit value.
  if (head.size() > kMaxText || body.size() > kMaxText - head.size()) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Append() message %ld of %zu bytes is too long",
              number, head.size() + body.size());
    return false;
  }
  int64_t *slot = FindSlot(number, true);
  if (!slot)
    return false;

  // Where the record will lie once its block is written: with 100 bytes in the file and 20
  // gathered, the offset is 120 and the index entry 121.
  const int64_t offset = m_writeOffset + static_cast<int64_t>(m_gathered.size());
  unsigned char length[kLengthSize];
  PutLength(static_cast<uint32_t>(head.size() + body.size()), length);
  try {
    m_gathered.append(reinterpret_cast<const char *>(length), kLengthSize);
    m_gathered.append(head);
    m_gathered.append(body);
    m_gatheredRecords.emplace_back(number, offset);
  } catch (const std::bad_alloc &) {
    // Cuts off whatever part of this record was added, so the offsets of the records gathered
    // before it still hold.
    m_gathered.resize(static_cast<size_t>(offset - m_writeOffset));
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Append() cannot hold message %ld", number);
    *slot = 0;
    return false;
  }
  *slot = offset + 1;
  if (m_gathered.size() >= kWriteBlockSize)
    return Flush();
  return true;
}

// Writes the gathered block at m_writeOffset, which moves on only after a full write. On failure
// every gathered message is lost and its index entry cleared; messages already in the file stay
// readable.
bool CDataFileStore::Flush() {
  if (m_gathered.empty())
    return true;
  if (!m_file.Valid()) {
    ForgetGathered();
    return false;
  }
  // Reads move the file pointer, so the block is always placed by offset.
  if (m_gathered.size() > std::numeric_limits<uint32_t>::max() || !SeekFile(m_file, m_writeOffset) ||
      !WriteFileBytes(m_file, m_gathered.data(), static_cast<uint32_t>(m_gathered.size()))) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Flush() cannot write messages %ld to %ld, error %u",
              m_gatheredRecords.front().first, m_gatheredRecords.back().first, plat::GetLastError());
    // A part written stays unreachable; the next block goes over it.
    ForgetGathered();
    return false;
  }
  m_writeOffset += static_cast<int64_t>(m_gathered.size());
  m_gathered.clear();
  m_gatheredRecords.clear();
  return true;
}

// Drops the gathered records and the index entries that still point at them:
// a number must never lead to bytes that are not in the file.
void CDataFileStore::ForgetGathered() {
  for (const auto &[number, offset] : m_gatheredRecords) {
    int64_t *slot = FindSlot(number, false);
    // A number gathered twice has its entry on the later record, so the earlier one does not match
    // and is passed over.
    if (slot && *slot == offset + 1)
      *slot = 0;
  }
  m_gathered.clear();
  m_gatheredRecords.clear();
}

// Changes text only on success. An unknown number returns false without a log line, while a
// damaged or unreadable record is logged.
bool CDataFileStore::Read(long number, std::string &text) {
  if (!m_open || !m_file.Valid())
    return false;
  int64_t *slot = FindSlot(number, false);
  if (!slot || *slot == 0)
    return false;
  // A failed flush clears the entries of the messages it lost. If this entry is still set, its
  // record was already in the file and can be read.
  if (!Flush() && *slot == 0)
    return false;

  const int64_t offset = *slot - 1;
  const int64_t file_size = plat::GetFileSize(m_file);
  unsigned char length_bytes[kLengthSize];
  if (file_size < offset + static_cast<int64_t>(kLengthSize) || !SeekFile(m_file, offset) ||
      ReadFileBytes(m_file, length_bytes, kLengthSize) != kLengthSize) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Read() cannot read the record of message %ld",
              number);
    return false;
  }
  const int32_t length = GetLength(length_bytes);
  // The length must fit in what is left of the file, so a damaged one cannot cause a huge
  // allocation: at offset 120 in a 200-byte file, at most 76.
  if (length < 0 || length > file_size - offset - static_cast<int64_t>(kLengthSize)) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Read() message %ld has a bad record length %d",
              number, length);
    return false;
  }
  std::string out(static_cast<size_t>(length), '\0');
  // An empty message is valid and needs no read.
  if (length > 0 && ReadFileBytes(m_file, out.data(), static_cast<uint32_t>(length)) != static_cast<uint32_t>(length)) {
    BugOutLog(1, kDataFileStoreSource, __LINE__, "CDataFileStore::Read() cannot read message %ld, error %u", number,
              plat::GetLastError());
    return false;
  }
  text = std::move(out);
  return true;
}

} // namespace qel
