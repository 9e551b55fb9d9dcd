#include "platform/core/Profile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Types.h"
#include "tests/testkit/TempDir.h"

namespace plat {
namespace {

using testkit::ReadAll;
using testkit::TempDir;
using testkit::WriteAll;

std::string Read(const char *section, const char *key, const char *def, const std::string &path, uint32_t room = 512) {
  std::string out = "junk";
  uint32_t count = GetPrivateProfileString(section, key, def, out, room, path);
  EXPECT_EQ(count, out.size());
  return out;
}

class ProfileTest : public ::testing::Test {
protected:
  TempDir dir_;
  std::string ini_ = dir_.File("Qel.INI");
};

TEST_F(ProfileTest, MissingFileOrKeyGivesTheDefault) {
  EXPECT_EQ(Read("Rir", "Branch", "none", ini_), "none");
  EXPECT_EQ(Read("Rir", "Branch", nullptr, ini_), "");
  EXPECT_EQ(GetPrivateProfileInt("Rir", "Level", 7, ini_), 7);
  EXPECT_FALSE(ReadAll(ini_).size());

  WriteAll(ini_, "[Rir]\nOther=1\n");
  EXPECT_EQ(Read("Rir", "Branch", "none", ini_), "none");
  EXPECT_EQ(Read("Elsewhere", "Other", "d", ini_), "d");
  EXPECT_EQ(GetPrivateProfileInt("Rir", "Level", -3, ini_), -3);
}

TEST_F(ProfileTest, NamesAreComparedWithoutCaseAndBlanksTrimmed) {
  WriteAll(ini_, "  [ Trace ]  \n  TraceLevel  =  \t 56 \t\n");
  EXPECT_EQ(Read("trace", "TRACELEVEL", "", ini_), "56");
  EXPECT_EQ(Read("TRACE", "tracelevel", "", ini_), "56");
  EXPECT_EQ(GetPrivateProfileInt("Trace", "TraceLevel", 0, ini_), 56);
}

TEST_F(ProfileTest, OnePairOfEnclosingQuotesIsRemoved) {
  WriteAll(ini_, "[S]\n"
                 "Quoted=\"  padded  \"\n"
                 "Twice=\"\"x\"\"\n"
                 "Open=\"unbalanced\n"
                 "Inner=a \"b\" c\n"
                 "Lone=\"\n");
  EXPECT_EQ(Read("S", "Quoted", "", ini_), "  padded  ");
  EXPECT_EQ(Read("S", "Twice", "", ini_), "\"x\"");
  EXPECT_EQ(Read("S", "Open", "", ini_), "\"unbalanced");
  EXPECT_EQ(Read("S", "Inner", "", ini_), "a \"b\" c");
  EXPECT_EQ(Read("S", "Lone", "", ini_), "\"");
}

TEST_F(ProfileTest, LongValueIsCutToRoomMinusOne) {
  std::string value(600, 'v');
  value[510] = 'X';
  ASSERT_TRUE(WritePrivateProfileString("Big", "Value", value.c_str(), ini_));
  std::string out;
  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 512, ini_), 511u);
  EXPECT_EQ(out.size(), 511u);
  EXPECT_EQ(out, value.substr(0, 511));
  EXPECT_EQ(GetLastError(), kErrorMoreData);

  // The settings store reads again with more room when it sees 511.
  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 3072, ini_), 600u);
  EXPECT_EQ(out, value);

  std::string exact(511, 'e');
  ASSERT_TRUE(WritePrivateProfileString("Big", "Exact", exact.c_str(), ini_));
  EXPECT_EQ(GetPrivateProfileString("Big", "Exact", "", out, 512, ini_), 511u);
  EXPECT_EQ(out, exact);

  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 1, ini_), 0u);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 0, ini_), 0u);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GetPrivateProfileString("Big", "Missing", "default", out, 4, ini_), 3u);
  EXPECT_EQ(out, "def");
}

TEST_F(ProfileTest, NullKeyListsKeysAndNullSectionListsSections) {
  WriteAll(ini_, "; settings\n"
                 "[One]\n"
                 "A=1\n"
                 "; a comment=not a key\n"
                 "b = 2\n"
                 "a=again\n"
                 "[Two]\n"
                 "[one]\n"
                 "C=3\n");
  std::string out;
  EXPECT_EQ(GetPrivateProfileString("ONE", nullptr, "", out, 100, ini_), 4u);
  EXPECT_EQ(out, std::string("A\0b\0\0", 5));
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", out, 100, ini_), 8u);
  EXPECT_EQ(out, std::string("One\0Two\0\0", 9));
  EXPECT_EQ(Read("one", "a", "", ini_), "1"); // first of a repeated key

  // Too little room: cut to room - 2 and closed by two '\0'.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", out, 6, ini_), 4u);
  EXPECT_EQ(out, std::string("One\0Tw", 4) + std::string(2, '\0'));

  EXPECT_EQ(GetPrivateProfileString("Two", nullptr, "", out, 100, ini_), 0u);
  EXPECT_EQ(out, std::string(1, '\0'));
}

TEST_F(ProfileTest, IntReadsSignAndLeadingDigits) {
  WriteAll(ini_, "[N]\n"
                 "Plain=42\n"
                 "Negative=-7abc\n"
                 "Plus=+3\n"
                 "Text=abc\n"
                 "Empty=\n"
                 "Quoted=\"12\"\n"
                 "Huge=99999999999\n");
  EXPECT_EQ(GetPrivateProfileInt("N", "Plain", 0, ini_), 42);
  EXPECT_EQ(GetPrivateProfileInt("N", "Negative", 0, ini_), -7);
  EXPECT_EQ(GetPrivateProfileInt("N", "Plus", 0, ini_), 3);
  EXPECT_EQ(GetPrivateProfileInt("N", "Text", 5, ini_), 0);
  EXPECT_EQ(GetPrivateProfileInt("N", "Empty", 5, ini_), 0);
  EXPECT_EQ(GetPrivateProfileInt("N", "Quoted", 5, ini_), 12);
  EXPECT_EQ(GetPrivateProfileInt("N", "Huge", 5, ini_), 2147483647);
  EXPECT_EQ(GetPrivateProfileInt("N", "Absent", 5, ini_), 5);
}

TEST_F(ProfileTest, WriteCreatesTheFileAndSection) {
  ASSERT_TRUE(WritePrivateProfileString("Rir", "Branch", "NY", ini_));
  EXPECT_EQ(ReadAll(ini_), "[Rir]\nBranch=NY\n");
  ASSERT_TRUE(WritePrivateProfileString("Rir", "Desk", "7", ini_));
  ASSERT_TRUE(WritePrivateProfileString("Trace", "Level", "3", ini_));
  EXPECT_EQ(ReadAll(ini_), "[Rir]\nBranch=NY\nDesk=7\n[Trace]\nLevel=3\n");
  EXPECT_EQ(Read("rir", "desk", "", ini_), "7");
}

TEST_F(ProfileTest, WriteReplacesInPlaceAndKeepsEveryOtherLine) {
  const std::string before = "; QEL settings\n"
                             "[Rir]\n"
                             "Branch = NY\n"
                             "; the desk\n"
                             "Desk=7\n"
                             "odd line without equals\n"
                             "\n"
                             "; next section\n"
                             "[Trace]\n"
                             "Level=3\n";
  WriteAll(ini_, before);
  ASSERT_TRUE(WritePrivateProfileString("RIR", "branch", "LDN", ini_));
  ASSERT_TRUE(WritePrivateProfileString("Rir", "New", "x", ini_));
  EXPECT_EQ(ReadAll(ini_), "; QEL settings\n"
                           "[Rir]\n"
                           "branch=LDN\n"
                           "; the desk\n"
                           "Desk=7\n"
                           "New=x\n"
                           "odd line without equals\n"
                           "\n"
                           "; next section\n"
                           "[Trace]\n"
                           "Level=3\n");
}

TEST_F(ProfileTest, RewritingTheSameValueLeavesTheFileAlone) {
  WriteAll(ini_, "[S]\nK=V\n");
  struct stat before {};
  ASSERT_EQ(stat(ini_.c_str(), &before), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "V", ini_));
  struct stat after {};
  ASSERT_EQ(stat(ini_.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(ProfileTest, NullValueDeletesTheKeyAndNullKeyTheSection) {
  WriteAll(ini_, "[A]\n"
                 "Keep=1\n"
                 "Drop=2\n"
                 "drop=3\n"
                 "[B]\n"
                 "; about B\n"
                 "X=1\n"
                 "[C]\n"
                 "Y=2\n");
  ASSERT_TRUE(WritePrivateProfileString("a", "DROP", nullptr, ini_));
  EXPECT_EQ(Read("A", "Drop", "gone", ini_), "gone");
  ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, ini_));
  EXPECT_EQ(ReadAll(ini_), "[A]\nKeep=1\n[C]\nY=2\n");

  // Deleting what is not there succeeds and creates nothing.
  std::string other = dir_.File("Other.INI");
  EXPECT_TRUE(WritePrivateProfileString("A", "Keep", nullptr, other));
  EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, other));
  EXPECT_FALSE(ReadAll(other).size());
  struct stat st {};
  EXPECT_NE(stat(other.c_str(), &st), 0);
}

TEST_F(ProfileTest, InjectedLinesAreRefusedAndTheFileStaysAsItWas) {
  const std::string before = "[S]\nK=V\n";
  WriteAll(ini_, before);
  struct Case {
    const char *section;
    const char *key;
    const char *value;
  };
  const Case cases[] = {
      {"S", "K", "x\r\nEvil=1"}, {"S", "K", "x\nEvil=1"}, {"S", "K", "x\r"},      {"S", "Evil=1", "v"},
      {"S", "a\nb", "v"},        {"S", "a\rb", "v"},      {"S", "[Other]", "v"},  {"S", "  [Other", "v"},
      {"S", ";comment", "v"},    {"S", "", "v"},          {"S", "  ", "v"},       {"S]x", "K", "v"},
      {"S\n[T", "K", "v"},       {"S\r", "K", "v"},       {"S", "a\nb", nullptr}, {"S]", nullptr, nullptr},
      {nullptr, "K", "v"},
  };
  for (const Case &c : cases) {
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini_))
        << (c.section ? c.section : "(null)") << " / " << (c.key ? c.key : "(null)");
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
    EXPECT_EQ(ReadAll(ini_), before);
  }
  EXPECT_EQ(Read("S", "Evil", "none", ini_), "none");
}

TEST_F(ProfileTest, CrlfFilesReadCleanlyAndStayCrlf) {
  WriteAll(ini_, "; from Windows\r\n[Rir]\r\nBranch=NY\r\nDesk=\"7\"\r\n\r\n[Trace]\r\nLevel=3\r\n");
  EXPECT_EQ(Read("Rir", "Branch", "", ini_), "NY");
  EXPECT_EQ(Read("Rir", "Desk", "", ini_), "7");
  EXPECT_EQ(GetPrivateProfileInt("Trace", "Level", 0, ini_), 3);
  std::string out;
  EXPECT_EQ(GetPrivateProfileString("Rir", nullptr, "", out, 100, ini_), 12u);
  EXPECT_EQ(out, std::string("Branch\0Desk\0\0", 13));

  ASSERT_TRUE(WritePrivateProfileString("Rir", "Branch", "LDN", ini_));
  ASSERT_TRUE(WritePrivateProfileString("New", "K", "v", ini_));
  EXPECT_EQ(ReadAll(ini_),
            "; from Windows\r\n[Rir]\r\nBranch=LDN\r\nDesk=\"7\"\r\n\r\n[Trace]\r\nLevel=3\r\n[New]\r\nK=v\r\n");
}

TEST_F(ProfileTest, ByteOrderMarkIsSkippedAndKept) {
  WriteAll(ini_, "\xEF\xBB\xBF[Rir]\r\nBranch=NY\r\n");
  EXPECT_EQ(Read("Rir", "Branch", "", ini_), "NY");
  std::string out;
  GetPrivateProfileString(nullptr, nullptr, "", out, 100, ini_);
  EXPECT_EQ(out, std::string("Rir\0\0", 5));
  ASSERT_TRUE(WritePrivateProfileString("Rir", "Desk", "7", ini_));
  EXPECT_EQ(ReadAll(ini_), "\xEF\xBB\xBF[Rir]\r\nBranch=NY\r\nDesk=7\r\n");
}

TEST_F(ProfileTest, NothingIsCached) {
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "1", ini_));
  EXPECT_EQ(Read("S", "K", "", ini_), "1");
  WriteAll(ini_, "[S]\nK=2\n");
  EXPECT_EQ(Read("S", "K", "", ini_), "2");
  EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, ini_), 2);
}

TEST_F(ProfileTest, RewriteKeepsTheFileModeAndLeavesNoTemporaryFile) {
  WriteAll(ini_, "[S]\nK=1\n");
  ASSERT_EQ(chmod(ini_.c_str(), 0640), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", ini_));
  struct stat st {};
  ASSERT_EQ(stat(ini_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "3", ini_));
  EXPECT_EQ(ReadAll(ini_), "[S]\nK=3\n");
  EXPECT_EQ(Read("S", "K", "", ini_), "3");

  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(dir_.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"Qel.INI"});
}

TEST_F(ProfileTest, WritingThroughALinkUpdatesTheLinkedFile) {
  WriteAll(ini_, "[S]\nK=1\n");
  std::string link = dir_.File("Link.INI");
  ASSERT_EQ(symlink(ini_.c_str(), link.c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", link));
  EXPECT_EQ(ReadAll(ini_), "[S]\nK=2\n");
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(ProfileTest, WriteIntoAMissingFolderFails) {
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", dir_.File("missing/Qel.INI")));
  EXPECT_NE(GetLastError(), kErrorSuccess);
}

TEST_F(ProfileTest, WritersInThreadsDoNotLoseEachOthersKeys) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 25; ++i) {
        std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
        EXPECT_TRUE(WritePrivateProfileString("S", key.c_str(), "v", ini_));
      }
    });
  }
  for (std::thread &thread : threads)
    thread.join();
  std::string out;
  GetPrivateProfileSection("S", out, 100000, ini_);
  size_t lines = 0;
  for (char c : out)
    lines += c == '\0';
  EXPECT_EQ(lines, 100u + 1u); // each line's '\0' and the closing one
}

TEST_F(ProfileTest, SectionReadAndReplace) {
  WriteAll(ini_, "[Keep]\n"
                 "A=1\n"
                 "[Swap]\n"
                 "Old=1\n"
                 "; old comment\n"
                 "Other = \"q\" \n"
                 "\n"
                 "[After]\n"
                 "Z=9\n");
  std::string out;
  EXPECT_EQ(GetPrivateProfileSection("swap", out, 100, ini_), 16u);
  EXPECT_EQ(out, std::string("Old=1\0Other=\"q\"\0\0", 17));
  EXPECT_EQ(GetPrivateProfileSection("swap", out, 8, ini_), 6u);
  EXPECT_EQ(out, std::string("Old=1\0\0\0", 8));
  EXPECT_EQ(GetPrivateProfileSection("none", out, 8, ini_), 0u);

  ASSERT_TRUE(WritePrivateProfileSection("SWAP", std::string("New=2\0Two=x=y\0\0", 16), ini_));
  EXPECT_EQ(ReadAll(ini_), "[Keep]\n"
                           "A=1\n"
                           "[Swap]\n"
                           "New=2\n"
                           "Two=x=y\n"
                           "\n"
                           "[After]\n"
                           "Z=9\n");
  ASSERT_TRUE(WritePrivateProfileSection("Fresh", std::string("K=v\0", 4), ini_));
  EXPECT_EQ(Read("fresh", "k", "", ini_), "v");

  const std::string before = ReadAll(ini_);
  EXPECT_FALSE(WritePrivateProfileSection("Swap", std::string("A=1\nEvil=2\0", 11), ini_));
  EXPECT_FALSE(WritePrivateProfileSection("Swap", std::string("no equals\0", 10), ini_));
  EXPECT_FALSE(WritePrivateProfileSection("Swap", std::string("[X]=1\0", 6), ini_));
  EXPECT_FALSE(WritePrivateProfileSection("Sw]ap", std::string("A=1\0", 4), ini_));
  EXPECT_EQ(ReadAll(ini_), before);
}

} // namespace
} // namespace plat
