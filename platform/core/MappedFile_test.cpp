/*
 * Checks that bytes written through one mapping are read back by a later one, and that Open
 * refuses an empty path and a missing folder.
 */
#include "platform/core/MappedFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/File.h"
#include "tests/testkit/TempDir.h"

namespace plat {
namespace {

TEST(MappedFileTest, WritesAreTheFilesContentAfterTheMappingGoes) {
  testkit::TempDir dir(false);
  const std::string path = dir.File("record.key");
  {
    MappedFile file;
    ASSERT_TRUE(file.Open(path, 64));
    EXPECT_EQ(file.Size(), 64u);
    // Eight characters and their '\0', which EXPECT_STREQ relies on below.
    memcpy(file.Data(), "O QUE1-7", 9);
  }
  MappedFile again;
  ASSERT_TRUE(again.Open(path, 64));
  EXPECT_STREQ(again.Data(), "O QUE1-7");
  EXPECT_FALSE(MappedFile().Open("", 64));
  EXPECT_FALSE(MappedFile().Open(dir.File("no/such/folder"), 64));
}

} // namespace
} // namespace plat
