/*
 * Checks opening, reading, writing and name resolution on real files in a temporary folder. The
 * first test aims reads, writes and streams at things that are not regular files; the others cover
 * the size bound on both sides, the write modes with links, and names that stay in or leave a
 * folder. Many refusals are compared word for word, so a change of wording in UserFile.cpp has to
 * be made here too.
 */
#include "platform/core/UserFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/testkit/FifoGuard.h"
#include "tests/testkit/TempDir.h"

namespace plat {
namespace {

using testkit::FifoGuard;
using testkit::ReadAll;
using testkit::TempDir;
using testkit::WriteAll;

constexpr UserFileBounds kSmall{.kind = "test file", .maxBytes = 100, .maxItems = 10};

TEST(UserFileTest, OnlyRegularFilesAreTakenAndNothingWaits) {
  TempDir dir;
  FifoGuard fifo(dir.File("fifo"));
  ASSERT_TRUE(fifo.made());
  std::filesystem::create_symlink(fifo.path(), dir.File("to-fifo"));
  // /dev/zero never ends: were its type not checked, ReadUserFile would stop at the bound with
  // EFBIG instead of EINVAL.
  std::filesystem::create_symlink("/dev/zero", dir.File("to-zero"));
  std::filesystem::create_directory(dir.File("folder"));
  // Links are followed to what they name, so the two links give EINVAL, while the sentence still
  // names the path that was asked for.
  struct Case {
    std::string path;
    int error;
    std::string refusal;
  } cases[] = {
      {fifo.path(), EINVAL, "'" + fifo.path() + "' is not a regular file."},
      {dir.File("to-fifo"), EINVAL, "'" + dir.File("to-fifo") + "' is not a regular file."},
      {dir.File("to-zero"), EINVAL, "'" + dir.File("to-zero") + "' is not a regular file."},
      {"/dev/null", EINVAL, "'/dev/null' is not a regular file."},
      {dir.File("folder"), EISDIR, "'" + dir.File("folder") + "' is a folder, not a file."},
      {dir.File("missing"), ENOENT, "'" + dir.File("missing") + "' cannot be opened: No such file or directory."},
  };
  for (const Case &c : cases) {
    const UserFileText read = ReadUserFile(c.path, kSmall);
    EXPECT_FALSE(read) << c.path;
    EXPECT_EQ(read.error, c.error) << c.path;
    EXPECT_EQ(read.refusal, c.refusal) << c.path;
  }
  // Writing: a FIFO (with or without a reader), a device and a folder are
  // refused, and nothing goes into them.
  for (const std::string &path : {fifo.path(), dir.File("to-fifo"), dir.File("to-zero"), dir.File("folder")}) {
    // Only the presence of a refusal is checked, as the sentences differ: a folder fails in open
    // itself with the system's text, while /dev/zero opens and is refused by the type check.
    EXPECT_FALSE(WriteUserFile(path, "x").empty()) << path;
    std::string refusal;
    EXPECT_EQ(OpenUserFileStream(path, UserFileMode::kAppend, refusal), nullptr) << path;
    EXPECT_FALSE(refusal.empty()) << path;
  }
}

TEST(UserFileTest, AFilePastItsBoundIsRefusedWhole) {
  TempDir dir;
  WriteAll(dir.File("full"), std::string(100, 'x'));
  WriteAll(dir.File("over"), std::string(101, 'x'));
  const UserFileText full = ReadUserFile(dir.File("full"), kSmall);
  ASSERT_TRUE(full) << full.refusal;
  EXPECT_EQ(full.text->size(), 100u);
  // One byte past the bound: fstat already reports 101 > 100, so the refusal comes before any byte
  // is read.
  const UserFileText over = ReadUserFile(dir.File("over"), kSmall);
  EXPECT_FALSE(over);
  EXPECT_EQ(over.error, EFBIG);
  EXPECT_EQ(over.refusal, "'" + dir.File("over") + "' is larger than 100 bytes (the bound of a test file).");
  EXPECT_EQ(ItemBoundRefusal("x.bsk", kSmall), "'x.bsk' holds more than 10 items (the bound of a test file).");
}

TEST(UserFileTest, WritesReplaceAppendAndRefuseLinksWhenAsked) {
  TempDir dir;
  const std::string path = dir.File("out.txt");
  // 50 bytes against the 3 of "new": without the truncation, 47 old bytes would remain after it.
  WriteAll(path, std::string(50, 'o'));
  EXPECT_EQ(WriteUserFile(path, "new"), "");
  EXPECT_EQ(ReadAll(path), "new") << "an older, longer file is cut";
  {
    std::string refusal;
    // The end of the block closes the stream and so flushes "+more" before ReadAll looks at the
    // file.
    UserFileStream stream = OpenUserFileStream(path, UserFileMode::kAppend, refusal);
    ASSERT_NE(stream, nullptr) << refusal;
    std::fputs("+more", stream.get());
  }
  EXPECT_EQ(ReadAll(path), "new+more");

  std::filesystem::create_symlink(path, dir.File("link.txt"));
  std::string refusal;
  // O_NOFOLLOW makes the open itself fail, before the truncation, so kReplace leaves the target's
  // contents alone.
  EXPECT_EQ(OpenUserFileStream(dir.File("link.txt"), UserFileMode::kReplace, refusal, /*noFollow=*/true), nullptr);
  EXPECT_EQ(refusal, "'" + dir.File("link.txt") + "' is a link; give the file's own name.");
  EXPECT_EQ(ReadAll(path), "new+more") << "the link's target is untouched";

  EXPECT_EQ(OpenUserFileStream(path, UserFileMode::kNewOnly, refusal), nullptr) << "the name exists";
  EXPECT_EQ(WriteUserFile("", "x"), "The file name is empty.");
}

TEST(UserFileTest, ANameResolvesInsideItsFolderAndThroughNoLink) {
  TempDir dir;
  const std::string folder = std::filesystem::canonical(dir.path()).string();
  std::filesystem::create_directory(folder + "/sub");
  std::filesystem::create_directory_symlink("/tmp", folder + "/away");
  // This link's target does not exist, so the link itself has to be noticed, not the file behind
  // it.
  std::filesystem::create_symlink(folder + "/target", folder + "/link.xls");
  std::string refusal;
  EXPECT_EQ(ResolveInFolder(folder, "out.xls", refusal), folder + "/out.xls");
  // ".." is accepted while the result stays inside: "sub/.." cancels out before the folder check.
  EXPECT_EQ(ResolveInFolder(folder, "sub/../out.xls", refusal), folder + "/out.xls");
  EXPECT_EQ(ResolveInFolder(folder, folder + "/sub/out.xls", refusal), folder + "/sub/out.xls");
  // "sub/../../out.xls" cancels to "../out.xls" and is refused like the first case. The two link
  // cases pass the folder check and fail in the walk, one at a middle part and the other at the
  // last.
  struct Case {
    std::string name;
    std::string refusal;
  } cases[] = {
      {"../out.xls", "'../out.xls' is not a file name inside '" + folder + "'."},
      {"sub/../../out.xls", "'sub/../../out.xls' is not a file name inside '" + folder + "'."},
      {"/etc/passwd", "'/etc/passwd' is not a file name inside '" + folder + "'."},
      {"", "'' is not a file name inside '" + folder + "'."},
      {".", "'.' is not a file name inside '" + folder + "'."},
      {"away/out.xls", "'away/out.xls' passes through the link '" + folder + "/away'; give the file's own name."},
      {"link.xls", "'link.xls' passes through the link '" + folder + "/link.xls'; give the file's own name."},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(ResolveInFolder(folder, c.name, refusal), std::nullopt) << c.name;
    EXPECT_EQ(refusal, c.refusal) << c.name;
  }
}

} // namespace
} // namespace plat
