/*
 * Runs the message store and its file wrappers against real files in a temporary folder that each
 * test gets anew. The store tests make a CDataFileStore, which opens its file in the constructor,
 * then append texts and read them back by number. Appended records may still be only in memory, so
 * what a test finds on disk depends on a Flush, a Read or a full block having come first. Failures
 * are made on the real file as well: FileSizeLimit stops it growing, and Overwrite damages a
 * record in place.
 */
#include "app/foundation/DataFileStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class DataFileStoreTest : public ::testing::Test {
protected:
  bool Exists(const std::string &name) const { return plat::FileExists(m_dir.File(name)); }

  // Writes bytes over the store file behind the store's back, as a damaged
  // disk or another program might (once the store has written its records).
  void Overwrite(CDataFileStore &store, int64_t offset, const std::string &bytes) {
    // Gathered records are not in the file yet; without this flush the store's own later write
    // would go over the damage. A failed ASSERT leaves only this helper, and the calling test runs
    // on.
    ASSERT_TRUE(store.Flush());
    std::fstream file(store.GetFileName(), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    // The stream closes as the helper returns, so the bytes have reached the file before the
    // caller's next Read.
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // A fixture member outlives the stores made in a test body, so the folder is still there when
  // they delete their files.
  testkit::TempDir m_dir{true};
};

// The leftover has the first name a store tries and no one holds it open, so the store takes it
// over instead of moving on to the next name.
TEST_F(DataFileStoreTest, EmptiesAFileLeftByAnEarlierRun) {
  testkit::WriteAll(m_dir.File("StoredPrinterTickets.ckp"), "left over from a crashed run");
  CDataFileStore store;
  ASSERT_TRUE(store.IsOpen());
  EXPECT_EQ(store.GetFileName(), m_dir.File("StoredPrinterTickets.ckp"));
  EXPECT_EQ(testkit::ReadAll(m_dir.File("StoredPrinterTickets.ckp")), "");
  std::string text;
  EXPECT_FALSE(store.Read(0, text));
  EXPECT_FALSE(store.Open());
}

TEST_F(DataFileStoreTest, StoreFileIsOwnerOnlyAndGoesWithTheStore) {
  {
    CDataFileStore store;
    ASSERT_TRUE(store.IsOpen());
    struct stat st {};
    ASSERT_EQ(stat(store.GetFileName().c_str(), &st), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(store.Append(1, "x"));
  }
  EXPECT_FALSE(Exists("StoredPrinterTickets.ckp"));
}

TEST_F(DataFileStoreTest, PagesAreMadeWhenFirstNeeded) {
  CDataFileStore store;
  EXPECT_EQ(store.CountIndexPages(), 0u);
  ASSERT_TRUE(store.Append(0, "first page"));
  // A page covers 131072 numbers: 131071 is the last slot of the first page, 131072 the first slot
  // of the second.
  ASSERT_TRUE(store.Append(131071, "end of first page"));
  EXPECT_EQ(store.CountIndexPages(), 1u);
  ASSERT_TRUE(store.Append(131072, "second page"));
  EXPECT_EQ(store.CountIndexPages(), 2u);

  std::string text;
  ASSERT_TRUE(store.Read(0, text));
  EXPECT_EQ(text, "first page");
  ASSERT_TRUE(store.Read(131072, text));
  EXPECT_EQ(text, "second page");
  // Number 1 has an empty slot in a page that exists; 262144 is 2 * 131072, in a page not made
  // yet. Looking up either must fail without making a page.
  EXPECT_FALSE(store.Read(1, text));
  EXPECT_FALSE(store.Read(262144, text));
  EXPECT_EQ(store.CountIndexPages(), 2u);
}

TEST_F(DataFileStoreTest, RefusesNumbersOutsideTheIndex) {
  CDataFileStore store;
  std::string text = "unchanged";
  // The top number is 16384 * 131072 - 1 = 2147483647, so the + 1 relies on a 64-bit long.
  for (long number : {-1L, LONG_MIN, CDataFileStore::kMaxMessageNumber + 1, LONG_MAX}) {
    EXPECT_FALSE(store.Append(number, "x")) << number;
    EXPECT_FALSE(store.Read(number, text)) << number;
  }
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(store.CountIndexPages(), 0u);

  ASSERT_TRUE(store.Append(CDataFileStore::kMaxMessageNumber, "last"));
  ASSERT_TRUE(store.Read(CDataFileStore::kMaxMessageNumber, text));
  EXPECT_EQ(text, "last");
}

TEST_F(DataFileStoreTest, ReadsBackThousandsOfMessages) {
  CDataFileStore store;
  // 7919 shares no factor with 600000, so the 4000 numbers are all different while they jump about
  // over five index pages: 75 gives 593925, 76 wraps round to 1844.
  auto number_of = [](long i) { return (i * 7919) % 600000; };
  auto text_of = [](long i) {
    std::string text = "<DOVFIX 35=\"8\" 11=\"" + std::to_string(i) + "\"/>";
    text.append(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26));
    // Zero and high bytes show that the text is kept by length, not as a C string; the explicit 3
    // is needed because the literal starts with a zero byte.
    if (i % 97 == 0)
      text += std::string("\0\xff\x01", 3);
    // Comes last so that it wins over the steps above: 0, 500, 1000 and so on are stored as empty
    // texts, which must still read back as stored.
    if (i % 500 == 0)
      text.clear();
    return text;
  };
  // Enough text to pass kWriteBlockSize several times over, so records written in different blocks
  // are read back.
  const long count = 4000;
  for (long i = 0; i < count; ++i)
    ASSERT_TRUE(store.Append(number_of(i), text_of(i))) << i;
  // A message stored again is read back with its newer text.
  ASSERT_TRUE(store.Append(number_of(10), "replaced"));

  std::string text;
  for (long i = 0; i < count; ++i) {
    ASSERT_TRUE(store.Read(number_of(i), text)) << i;
    EXPECT_EQ(text, i == 10 ? "replaced" : text_of(i)) << i;
  }
}

TEST_F(DataFileStoreTest, TextInTwoPartsReadsBackAsOne) {
  CDataFileStore store;
  // Case 4 is a record of length zero, which counts as stored. Case 5 is 140002 bytes, more than
  // two write blocks, with a zero byte just after the join.
  const struct {
    long number;
    std::string head, body;
  } cases[] = {
      {1, "RTR HDR:  ORDERS-1,  9:30:00.000\r\n", "BOT 100 IBM 20"},
      {2, "", "no header"},
      {3, "header only", ""},
      {4, "", ""},
      {5, std::string(70000, 'h'), std::string("\0\xff", 2) + std::string(70000, 'b')},
  };
  for (const auto &c : cases)
    ASSERT_TRUE(store.Append(c.number, c.head, c.body)) << c.number;
  std::string text;
  for (const auto &c : cases) {
    ASSERT_TRUE(store.Read(c.number, text)) << c.number;
    EXPECT_EQ(text, c.head + c.body) << c.number;
  }
}

// Lets files of this process grow no further than a size, with writes past
// it failing instead of killing the process, while in scope.
class FileSizeLimit {
public:
  // Only the soft limit is lowered; the hard limit stays, so the destructor can raise it again
  // without privileges. Ignoring SIGXFSZ turns a write past the limit into an ordinary error.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  }
  // The limit goes back first: with the old handler restored earlier, a write in between could
  // still end the process.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
  }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
  rlimit m_saved{};
  void (*m_savedHandler)(int) = SIG_DFL;
};

// A failed write must lose just the records it carried, and the store must go on working
// afterwards.
TEST_F(DataFileStoreTest, RecordsWhoseWriteFailsReadBackAsNotStored) {
  CDataFileStore store;
  ASSERT_TRUE(store.Append(0, "on disk"));
  ASSERT_TRUE(store.Append(1, "old text"));
  ASSERT_TRUE(store.Flush());
  std::string text;
  {
    // The two flushed records take 4 + 7 and 4 + 8 bytes, so the limit is 23 and not one further
    // byte fits.
    FileSizeLimit full(static_cast<rlim_t>(testkit::ReadAll(store.GetFileName()).size()));
    // Gathered, so taken for now; the write comes with the next read.
    ASSERT_TRUE(store.Append(1, "new text"));
    ASSERT_TRUE(store.Append(2, "never written"));
    text = "unchanged";
    // This read writes out both gathered records; the failure forgets number 1 as well as number
    // 2.
    EXPECT_FALSE(store.Read(2, text));
    EXPECT_FALSE(store.Read(1, text)) << "never the text the number held before";
    EXPECT_EQ(text, "unchanged");
    // A record that fills the block is written at once and fails at once.
    EXPECT_FALSE(store.Append(3, std::string(CDataFileStore::kWriteBlockSize, 'x')));
    EXPECT_FALSE(store.Read(3, text));
    // Record 0 was written before the limit, and reading it needs no room.
    ASSERT_TRUE(store.Read(0, text));
    EXPECT_EQ(text, "on disk");
  }
  ASSERT_TRUE(store.Append(4, "after the disk freed up"));
  ASSERT_TRUE(store.Read(4, text));
  EXPECT_EQ(text, "after the disk freed up");
  ASSERT_TRUE(store.Read(0, text));
  EXPECT_EQ(text, "on disk");
  EXPECT_FALSE(store.Read(1, text));
}

TEST_F(DataFileStoreTest, RefusesDamagedRecords) {
  struct Case {
    const char *label;
    std::string length_bytes;
  };
  // Read as little-endian, the lengths are -1, 4096 and 12. The explicit 4 keeps the zero bytes in
  // each string.
  const std::vector<Case> cases = {
      {"negative length", std::string("\xff\xff\xff\xff", 4)},
      {"longer than the file", std::string("\x00\x10\x00\x00", 4)},
      {"one byte past the end", std::string("\x0c\x00\x00\x00", 4)},
  };
  for (const auto &c : cases) {
    CDataFileStore store;
    ASSERT_TRUE(store.Append(0, "first"));
    ASSERT_TRUE(store.Append(1, "last record")); // 11 bytes, the end of the file
    // The first record takes 4 + 5 bytes, so the second one's length starts at offset 9 and its
    // text at 13. The file ends at 24, which leaves 11 bytes for a length that claims 12.
    Overwrite(store, 9, c.length_bytes);
    std::string text = "unchanged";
    EXPECT_FALSE(store.Read(1, text)) << c.label;
    EXPECT_EQ(text, "unchanged") << c.label;
    ASSERT_TRUE(store.Read(0, text)) << c.label;
    EXPECT_EQ(text, "first");
  }
}

// A name held open by a running store is passed over, while a leftover that no one holds is
// emptied and used.
TEST_F(DataFileStoreTest, SecondInstanceNeverTouchesTheFirstsStore) {
  testkit::WriteAll(m_dir.File("StoredPrinterTickets(2).ckp"), "left by a crashed second instance");
  CDataFileStore first;
  ASSERT_TRUE(first.Append(5, "first's message"));
  {
    CDataFileStore second;
    ASSERT_TRUE(second.IsOpen());
    EXPECT_EQ(second.GetFileName(), m_dir.File("StoredPrinterTickets(2).ckp"));
    EXPECT_EQ(testkit::ReadAll(second.GetFileName()), "");
    CDataFileStore third;
    EXPECT_EQ(third.GetFileName(), m_dir.File("StoredPrinterTickets(3).ckp"));
    // The same number in both stores, so a shared file or index would show in the last read.
    ASSERT_TRUE(second.Append(5, "second's message"));
  }
  EXPECT_FALSE(Exists("StoredPrinterTickets(2).ckp"));
  EXPECT_FALSE(Exists("StoredPrinterTickets(3).ckp"));
  ASSERT_TRUE(Exists("StoredPrinterTickets.ckp"));
  std::string text;
  ASSERT_TRUE(first.Read(5, text));
  EXPECT_EQ(text, "first's message");
}

TEST_F(DataFileStoreTest, StoreThatFindsEveryNameTakenStaysClosedAndDeletesNothing) {
  // Holds the stores by pointer because they can't be copied, and keeps them open so that their
  // names stay taken.
  std::vector<std::unique_ptr<CDataFileStore>> running;
  for (int i = 1; i <= 99; ++i) {
    running.push_back(std::make_unique<CDataFileStore>());
    ASSERT_TRUE(running.back()->IsOpen()) << i;
  }
  {
    // The plain name and (2) to (99) make 99 names, all in use, so the hundredth store finds none.
    CDataFileStore late;
    EXPECT_FALSE(late.IsOpen());
    EXPECT_EQ(late.GetFileName(), "");
    std::string text;
    EXPECT_FALSE(late.Append(0, "x"));
    EXPECT_FALSE(late.Read(0, text));
  }
  EXPECT_TRUE(Exists("StoredPrinterTickets.ckp"));
  for (int i = 2; i <= 99; ++i)
    EXPECT_TRUE(Exists("StoredPrinterTickets(" + std::to_string(i) + ").ckp")) << i;
}

TEST_F(DataFileStoreTest, FileWrappersRefuseWhatTheyCannotDo) {
  plat::FileHandle file;
  EXPECT_FALSE(EmptyFile(file));
  EXPECT_FALSE(OpenStoreFile(file, ""));
  ASSERT_TRUE(OpenStoreFile(file, "wrapped.ckp"));

  char buffer[8] = {};
  EXPECT_FALSE(WriteFileBytes(file, nullptr, 4));
  EXPECT_FALSE(WriteFileBytes(file, "abcd", 0));
  ASSERT_TRUE(WriteFileBytes(file, "abcdef", 6));
  EXPECT_FALSE(SeekFile(file, -1));
  ASSERT_TRUE(SeekFile(file, 2));
  // A refused read must not move the position: the next one still starts at offset 2 and gets
  // "cdef".
  EXPECT_EQ(ReadFileBytes(file, nullptr, 4), 0u);
  EXPECT_EQ(ReadFileBytes(file, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "cdef");
  // Only two of the six bytes are left from here.
  ASSERT_TRUE(SeekFile(file, 4));
  EXPECT_EQ(ReadFileBytes(file, buffer, 4), 0u) << "a short read is no read";

  ASSERT_TRUE(EmptyFile(file));
  EXPECT_EQ(plat::GetFileSize(file), 0);
  // Opening with no name still lets go of the file that was open.
  EXPECT_FALSE(OpenStoreFile(file, ""));
  EXPECT_FALSE(file.Valid());
  CloseFileHandle(file);
  EXPECT_FALSE(file.Valid());
}

} // namespace

} // namespace qel
