#include "platform/core/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testkit/TempDir.h"

namespace plat {
namespace {

using testkit::ReadAll;
using testkit::TempDir;
using testkit::WriteAll;

constexpr uint32_t kReadWrite = kGenericRead | kGenericWrite;

mode_t ModeOf(const std::string &path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

std::vector<std::string> Names(const std::vector<FindData> &found) {
  std::vector<std::string> names;
  for (const FindData &data : found)
    names.push_back(data.name);
  return names;
}

class ScopedUmask {
public:
  explicit ScopedUmask(mode_t mask) : m_previous(umask(mask)) {}
  ~ScopedUmask() { umask(m_previous); }

private:
  mode_t m_previous;
};

TEST(FileTest, CreateNewCreatesAndRefusesAnExistingFile) {
  TempDir dir;
  std::string path = dir.File("new.dat");
  FileHandle first = CreateFile(path, kReadWrite, kShareRead, kCreateNew);
  ASSERT_TRUE(first.Valid());
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  first.Close();

  FileHandle second = CreateFile(path, kReadWrite, kShareRead, kCreateNew);
  EXPECT_FALSE(second.Valid());
  EXPECT_EQ(GetLastError(), kErrorFileExists);
}

TEST(FileTest, OpenExistingOfAMissingFileIsFileNotFound) {
  TempDir dir;
  FileHandle file = CreateFile(dir.File("absent"), kGenericRead, kShareRead, kOpenExisting);
  EXPECT_FALSE(file.Valid());
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  EXPECT_FALSE(FileExists(dir.File("absent")));
}

TEST(FileTest, MissingFolderIsReported) {
  TempDir dir;
  FileHandle file = CreateFile(dir.File("no/such/file"), kGenericWrite, kShareRead, kCreateAlways);
  EXPECT_FALSE(file.Valid());
  EXPECT_NE(GetLastError(), kErrorSuccess);
  EXPECT_NE(GetLastError(), kErrorSharingViolation);
}

TEST(FileTest, CreateAlwaysEmptiesAnExistingFileAndSaysItExisted) {
  TempDir dir;
  std::string path = dir.File("log.txt");
  {
    FileHandle created = CreateFile(path, kGenericWrite, kShareRead, kCreateAlways);
    ASSERT_TRUE(created.Valid());
    EXPECT_EQ(GetLastError(), kErrorSuccess);
  }
  WriteAll(path, "old content");
  FileHandle file = CreateFile(path, kGenericWrite, kShareRead, kCreateAlways);
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  EXPECT_EQ(GetFileSize(file), 0);
  EXPECT_EQ(ReadAll(path), "");
}

TEST(FileTest, CreateAlwaysEmptiesEvenForAReader) {
  TempDir dir;
  std::string path = dir.File("log.txt");
  WriteAll(path, "old content");
  FileHandle file = CreateFile(path, kGenericRead, kShareRead | kShareWrite, kCreateAlways);
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(ReadAll(path), "");
}

TEST(FileTest, OpenAlwaysKeepsTheContent) {
  TempDir dir;
  std::string path = dir.File("keep.txt");
  WriteAll(path, "kept");
  FileHandle file = CreateFile(path, kReadWrite, kShareRead, kOpenAlways);
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  EXPECT_EQ(GetFileSize(file), 4);

  FileHandle fresh = CreateFile(dir.File("fresh.txt"), kReadWrite, kShareRead, kOpenAlways);
  ASSERT_TRUE(fresh.Valid());
  EXPECT_EQ(GetLastError(), kErrorSuccess);
}

TEST(FileTest, TruncateExistingEmptiesAndNeedsTheFile) {
  TempDir dir;
  std::string path = dir.File("t.txt");
  WriteAll(path, "12345");
  FileHandle file = CreateFile(path, kGenericWrite, kShareRead, kTruncateExisting);
  ASSERT_TRUE(file.Valid());
  EXPECT_EQ(ReadAll(path), "");

  FileHandle missing = CreateFile(dir.File("none.txt"), kGenericWrite, kShareRead, kTruncateExisting);
  EXPECT_FALSE(missing.Valid());
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  EXPECT_FALSE(FileExists(dir.File("none.txt")));
}

TEST(FileTest, UnknownDispositionIsInvalidParameter) {
  TempDir dir;
  FileHandle file = CreateFile(dir.File("x"), kGenericWrite, kShareRead, 99);
  EXPECT_FALSE(file.Valid());
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

TEST(FileTest, AFolderCannotBeOpenedAsAFile) {
  TempDir dir;
  FileHandle file = CreateFile(dir.path(), kGenericRead, kShareRead | kShareWrite, kOpenExisting);
  EXPECT_FALSE(file.Valid());
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
}

TEST(FileTest, HandlesAreClosedOnExec) {
  TempDir dir;
  FileHandle file = CreateFile(dir.File("x"), kGenericWrite, kShareRead, kCreateAlways);
  ASSERT_TRUE(file.Valid());
  EXPECT_TRUE(fcntl(file.Fd(), F_GETFD) & FD_CLOEXEC);
}

TEST(FileTest, SecondOpenOfAHeldFileIsASharingViolationAndDoesNotEmptyIt) {
  TempDir dir;
  std::string path = dir.File("Qel.BUG");
  FileHandle holder = CreateFile(path, kReadWrite, kShareRead, kCreateAlways);
  ASSERT_TRUE(holder.Valid());
  uint32_t written = 0;
  ASSERT_TRUE(WriteFile(holder, "first line\r\n", 12, &written));

  FileHandle second = CreateFile(path, kReadWrite, kShareRead, kOpenExisting);
  EXPECT_FALSE(second.Valid());
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);

  FileHandle truncating = CreateFile(path, kReadWrite, kShareRead, kCreateAlways);
  EXPECT_FALSE(truncating.Valid());
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);
  FileHandle truncate_existing = CreateFile(path, kGenericWrite, kShareRead | kShareWrite, kTruncateExisting);
  EXPECT_FALSE(truncate_existing.Valid());
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);
  EXPECT_EQ(ReadAll(path), "first line\r\n");

  // A reader that shares everything is still kept out by an exclusive holder.
  FileHandle reader = CreateFile(path, kGenericRead, kShareRead | kShareWrite, kOpenExisting);
  EXPECT_FALSE(reader.Valid());
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);

  holder.Close();
  FileHandle after = CreateFile(path, kReadWrite, kShareRead, kOpenExisting);
  EXPECT_TRUE(after.Valid());
}

TEST(FileTest, OpenersThatShareReadsAndWritesCoexist) {
  TempDir dir;
  std::string path = dir.File("shared.txt");
  FileHandle writer = CreateFile(path, kReadWrite, kShareRead | kShareWrite, kOpenAlways);
  ASSERT_TRUE(writer.Valid());
  FileHandle reader = CreateFile(path, kGenericRead, kShareRead | kShareWrite, kOpenExisting);
  EXPECT_TRUE(reader.Valid());

  // Sharing reads only asks for the file alone, which the others refuse.
  FileHandle exclusive = CreateFile(path, kGenericRead, kShareRead, kOpenExisting);
  EXPECT_FALSE(exclusive.Valid());
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);
}

TEST(FileTest, WriterWithoutShareReadExcludesOthers) {
  TempDir dir;
  std::string path = dir.File("w.txt");
  FileHandle writer = CreateFile(path, kGenericWrite, kShareWrite, kCreateAlways);
  ASSERT_TRUE(writer.Valid());
  FileHandle other = CreateFile(path, kGenericRead, kShareRead | kShareWrite, kOpenExisting);
  EXPECT_FALSE(other.Valid());
  EXPECT_EQ(GetLastError(), kErrorSharingViolation);
}

TEST(FileTest, AnotherProcessGetsTheSharingViolation) {
  TempDir dir;
  std::string path = dir.File("Qel.BUG");
  FileHandle holder = CreateFile(path, kReadWrite, kShareRead, kCreateAlways);
  ASSERT_TRUE(holder.Valid());
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FileHandle second = CreateFile(path, kReadWrite, kShareRead, kOpenExisting);
    _exit(!second.Valid() && GetLastError() == kErrorSharingViolation ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileTest, CreatedFileModes) {
  ScopedUmask mask(022);
  TempDir dir;
  FileHandle plain = CreateFile(dir.File("plain"), kGenericWrite, kShareRead, kCreateNew);
  FileHandle owner = CreateFile(dir.File("owner"), kGenericWrite, kShareRead, kCreateNew, kFlagOwnerOnly);
  ASSERT_TRUE(plain.Valid());
  ASSERT_TRUE(owner.Valid());
  EXPECT_EQ(ModeOf(dir.File("plain")), 0644u);
  EXPECT_EQ(ModeOf(dir.File("owner")), 0600u);
}

TEST(FileTest, WriteReadSeekAndEndOfFile) {
  TempDir dir;
  FileHandle file = CreateFile(dir.File("data"), kReadWrite, kShareRead, kCreateAlways,
                               kFlagRandomAccess | kFlagTemporary | kFlagNotContentIndexed);
  ASSERT_TRUE(file.Valid());
  uint32_t written = 0;
  ASSERT_TRUE(WriteFile(file, "hello world", 11, &written));
  EXPECT_EQ(written, 11u);
  EXPECT_EQ(GetFileSize(file), 11);

  int64_t position = -1;
  ASSERT_TRUE(SetFilePointer(file, 6, kSeekBegin, &position));
  EXPECT_EQ(position, 6);
  char buffer[16] = {};
  uint32_t read = 0;
  ASSERT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read));
  EXPECT_EQ(read, 5u); // short at the end of the file, still a success
  EXPECT_EQ(std::string(buffer, read), "world");
  ASSERT_TRUE(ReadFile(file, buffer, sizeof(buffer), &read));
  EXPECT_EQ(read, 0u);

  ASSERT_TRUE(SetFilePointer(file, -6, kSeekEnd, &position));
  EXPECT_EQ(position, 5);
  ASSERT_TRUE(SetEndOfFile(file));
  EXPECT_EQ(GetFileSize(file), 5);
  ASSERT_TRUE(SetFilePointer(file, 0, kSeekCurrent, &position));
  EXPECT_EQ(position, 5);
  EXPECT_TRUE(FlushFileBuffers(file));
  EXPECT_EQ(ReadAll(dir.File("data")), "hello");

  EXPECT_FALSE(SetFilePointer(file, -100, kSeekBegin));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

TEST(FileTest, CallsOnAnInvalidHandleFail) {
  FileHandle none;
  char buffer[4];
  uint32_t count = 7;
  EXPECT_FALSE(WriteFile(none, "x", 1, &count));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(ReadFile(none, buffer, sizeof(buffer), &count));
  EXPECT_FALSE(SetEndOfFile(none));
  EXPECT_FALSE(FlushFileBuffers(none));
  EXPECT_EQ(GetFileSize(none), -1);
  EXPECT_FALSE(SetStdErrorHandle(none));
}

TEST(FileTest, HandlesMoveAndClose) {
  TempDir dir;
  FileHandle a = CreateFile(dir.File("m"), kGenericWrite, kShareRead, kCreateAlways);
  ASSERT_TRUE(a.Valid());
  int fd = a.Fd();
  FileHandle b(std::move(a));
  EXPECT_FALSE(a.Valid());
  EXPECT_EQ(b.Fd(), fd);
  FileHandle c;
  c = std::move(b);
  EXPECT_EQ(c.Fd(), fd);
  c.Close();
  EXPECT_FALSE(c.Valid());
  // The lock went with the descriptor.
  EXPECT_TRUE(CreateFile(dir.File("m"), kGenericWrite, kShareRead, kOpenExisting).Valid());
}

TEST(FileTest, FindFilesMatchesWildcardsWithoutCase) {
  TempDir dir;
  for (const char *name : {"a.log", "B.LOG", "c.txt", "abc", "[x].txt", "ab.log.old"})
    WriteAll(dir.File(name), "12");
  ASSERT_TRUE(CreateDirectory(dir.File("sub.log")));

  EXPECT_EQ(Names(FindFiles(dir.File("*.log"))), (std::vector<std::string>{"a.log", "B.LOG", "sub.log"}));
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  EXPECT_EQ(Names(FindFiles(dir.File("?.TXT"))), (std::vector<std::string>{"c.txt"}));
  EXPECT_EQ(Names(FindFiles(dir.File("[x].txt"))), (std::vector<std::string>{"[x].txt"}));
  EXPECT_EQ(Names(FindFiles(dir.File("ABC"))), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(FindFiles(dir.File("*.*")).size(), 7u); // "abc" too, as on Windows

  std::vector<FindData> all = FindFiles(dir.File("*"));
  EXPECT_EQ(all.size(), 7u);
  for (const FindData &data : all) {
    EXPECT_NE(data.name, ".");
    EXPECT_NE(data.name, "..");
    EXPECT_EQ(data.is_directory, data.name == "sub.log");
    if (!data.is_directory) {
      EXPECT_EQ(data.size, 2u);
    }
  }
}

TEST(FileTest, FindFilesReportsNothingFound) {
  TempDir dir;
  WriteAll(dir.File("a.txt"), "");
  EXPECT_TRUE(FindFiles(dir.File("*.bug")).empty());
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  EXPECT_TRUE(FindFiles(dir.File("missing/*.bug")).empty());
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
}

TEST(FileTest, FindFilesWithoutFolderLooksInTheWorkingFolder) {
  TempDir dir(true);
  WriteAll("Qel.BU1", "");
  WriteAll("Qel.BU2", "");
  WriteAll("Qel.INI", "");
  EXPECT_EQ(Names(FindFiles("qel.bu?")), (std::vector<std::string>{"Qel.BU1", "Qel.BU2"}));
}

TEST(FileTest, MoveFileRefusesAnExistingDestination) {
  TempDir dir;
  WriteAll(dir.File("Qel.BUG"), "current");
  WriteAll(dir.File("Qel.BU1"), "older");
  EXPECT_FALSE(MoveFile(dir.File("Qel.BUG"), dir.File("Qel.BU1")));
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  EXPECT_EQ(ReadAll(dir.File("Qel.BUG")), "current");
  EXPECT_EQ(ReadAll(dir.File("Qel.BU1")), "older");

  ASSERT_TRUE(DeleteFile(dir.File("Qel.BU1")));
  EXPECT_TRUE(MoveFile(dir.File("Qel.BUG"), dir.File("Qel.BU1")));
  EXPECT_FALSE(FileExists(dir.File("Qel.BUG")));
  EXPECT_EQ(ReadAll(dir.File("Qel.BU1")), "current");

  EXPECT_FALSE(MoveFile(dir.File("Qel.BUG"), dir.File("Qel.BU2")));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
}

TEST(FileTest, DeleteAndExistence) {
  TempDir dir;
  std::string path = dir.File("gone");
  WriteAll(path, "x");
  EXPECT_TRUE(FileExists(path));
  EXPECT_TRUE(DeleteFile(path));
  EXPECT_FALSE(FileExists(path));
  EXPECT_FALSE(DeleteFile(path));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
}

TEST(FileTest, CreateDirectoryIsOneLevelAndAcceptsAnExistingFolder) {
  TempDir dir;
  EXPECT_TRUE(CreateDirectory(dir.File("one")));
  EXPECT_TRUE(CreateDirectory(dir.File("one")));
  EXPECT_FALSE(CreateDirectory(dir.File("two/three")));
  EXPECT_FALSE(FileExists(dir.File("two")));
  WriteAll(dir.File("file"), "");
  EXPECT_FALSE(CreateDirectory(dir.File("file")));
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
}

TEST(FileTest, DiskFreeSpace) {
  TempDir dir;
  uint64_t free_bytes = 0;
  EXPECT_TRUE(GetDiskFreeSpace(dir.path(), &free_bytes));
  EXPECT_GT(free_bytes, 0u);
  EXPECT_FALSE(GetDiskFreeSpace(dir.File("missing"), &free_bytes));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
}

TEST(FileTest, WorkingFolder) {
  std::string before = GetCurrentDirectory();
  ASSERT_FALSE(before.empty());
  {
    TempDir dir;
    ASSERT_TRUE(SetCurrentDirectory(dir.path()));
    char real[4096];
    ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
    EXPECT_EQ(GetCurrentDirectory(), real);
    ASSERT_TRUE(SetCurrentDirectory(before));
  }
  EXPECT_FALSE(SetCurrentDirectory("/no/such/folder"));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
}

TEST(FileTest, StdErrorGoesToTheFile) {
  TempDir dir;
  std::string path = dir.File("err.txt");
  int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  {
    FileHandle file = CreateFile(path, kGenericWrite, kShareRead, kCreateAlways);
    ASSERT_TRUE(file.Valid());
    ASSERT_TRUE(SetStdErrorHandle(file));
  }
  ASSERT_EQ(write(STDERR_FILENO, "to stderr", 9), 9);
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(ReadAll(path), "to stderr");
}

TEST(FileTest, PathParts) {
  EXPECT_EQ(PathFolder("/work/qel/Qel.INI"), "/work/qel");
  EXPECT_EQ(PathFileName("/work/qel/Qel.INI"), "Qel.INI");
  EXPECT_EQ(PathFolder("Qel.INI"), "");
  EXPECT_EQ(PathFileName("Qel.INI"), "Qel.INI");
  EXPECT_EQ(PathFolder("/Qel.INI"), "/");
  EXPECT_EQ(PathFolder("logs/"), "logs");
  EXPECT_EQ(PathFileName("logs/"), "");
  EXPECT_EQ(JoinPath("/work", "Qel.INI"), "/work/Qel.INI");
  EXPECT_EQ(JoinPath("/work/", "Qel.INI"), "/work/Qel.INI");
  EXPECT_EQ(JoinPath("", "Qel.INI"), "Qel.INI");
}

} // namespace
} // namespace plat
