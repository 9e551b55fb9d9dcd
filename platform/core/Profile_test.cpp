/*
 * Runs the profile functions against real files in a temporary folder and compares both the
 * answers and the exact bytes left on disk. Most tests lay down a file with WriteAll, call a
 * function and read the result through Read or the file through ReadAll. Covered are lookup and
 * cutting, lists, in-place rewriting, refused input, line ends, file mode, links and writers in
 * several threads.
 */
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

// For single values only: a list holds one closing '\0' more than the count returned, so the check
// on out.size() would fail. The "junk" start shows up if a call leaves out untouched.
std::string Read(const char *section, const char *key, const char *def, const std::string &path, uint32_t room = 512) {
  std::string out = "junk";
  uint32_t count = GetPrivateProfileString(section, key, def, out, room, path);
  EXPECT_EQ(count, out.size());
  return out;
}

class ProfileTest : public ::testing::Test {
protected:
  // Must stay ahead of m_ini, whose initializer uses it; members are built in the order they are
  // declared.
  TempDir m_dir;
  std::string m_ini = m_dir.File("Qel.INI");
};

TEST_F(ProfileTest, MissingFileOrKeyGivesTheDefault) {
  EXPECT_EQ(Read("Rir", "Branch", "none", m_ini), "none");
  EXPECT_EQ(Read("Rir", "Branch", nullptr, m_ini), "");
  EXPECT_EQ(GetPrivateProfileInt("Rir", "Level", 7, m_ini), 7);
  // Reading an absent file must not create one with content.
  EXPECT_FALSE(ReadAll(m_ini).size());

  WriteAll(m_ini, "[Rir]\nOther=1\n");
  EXPECT_EQ(Read("Rir", "Branch", "none", m_ini), "none");
  // The key exists, but in another section, so the default still applies.
  EXPECT_EQ(Read("Elsewhere", "Other", "d", m_ini), "d");
  EXPECT_EQ(GetPrivateProfileInt("Rir", "Level", -3, m_ini), -3);
}

TEST_F(ProfileTest, NamesAreComparedWithoutCaseAndBlanksTrimmed) {
  // Blanks stand around the header, inside its brackets, and on both sides of the key and the
  // value; all of them have to go for the lookups to match.
  WriteAll(m_ini, "  [ Trace ]  \n  TraceLevel  =  \t 56 \t\n");
  EXPECT_EQ(Read("trace", "TRACELEVEL", "", m_ini), "56");
  EXPECT_EQ(Read("TRACE", "tracelevel", "", m_ini), "56");
  EXPECT_EQ(GetPrivateProfileInt("Trace", "TraceLevel", 0, m_ini), 56);
}

// Blanks are trimmed outside the quotes but kept inside them. Only the outer pair goes, so ""x""
// reads as "x" with its quotes. A quote without a partner, at the start or alone, stays part of
// the value.
TEST_F(ProfileTest, OnePairOfEnclosingQuotesIsRemoved) {
  WriteAll(m_ini, "[S]\n"
                  "Quoted=\"  padded  \"\n"
                  "Twice=\"\"x\"\"\n"
                  "Open=\"unbalanced\n"
                  "Inner=a \"b\" c\n"
                  "Lone=\"\n");
  EXPECT_EQ(Read("S", "Quoted", "", m_ini), "  padded  ");
  EXPECT_EQ(Read("S", "Twice", "", m_ini), "\"x\"");
  EXPECT_EQ(Read("S", "Open", "", m_ini), "\"unbalanced");
  EXPECT_EQ(Read("S", "Inner", "", m_ini), "a \"b\" c");
  EXPECT_EQ(Read("S", "Lone", "", m_ini), "\"");
}

TEST_F(ProfileTest, LongValueIsCutToRoomMinusOne) {
  std::string value(600, 'v');
  // Marks the last character that fits: index 510 is the 511th, so a cut one short or one long
  // would show in the comparison.
  value[510] = 'X';
  ASSERT_TRUE(WritePrivateProfileString("Big", "Value", value.c_str(), m_ini));
  std::string out;
  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 512, m_ini), 511u);
  EXPECT_EQ(out.size(), 511u);
  EXPECT_EQ(out, value.substr(0, 511));
  EXPECT_EQ(GetLastError(), kErrorMoreData);

  // The settings store reads again with more room when it sees 511.
  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 3072, m_ini), 600u);
  EXPECT_EQ(out, value);

  // A value that just fits returns the same count as one that was cut, but arrives whole.
  std::string exact(511, 'e');
  ASSERT_TRUE(WritePrivateProfileString("Big", "Exact", exact.c_str(), m_ini));
  EXPECT_EQ(GetPrivateProfileString("Big", "Exact", "", out, 512, m_ini), 511u);
  EXPECT_EQ(out, exact);

  // Room 1 has space for the closing '\0' only, and room 0 for nothing; both give an empty text.
  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 1, m_ini), 0u);
  EXPECT_EQ(out, "");
  EXPECT_EQ(GetPrivateProfileString("Big", "Value", "", out, 0, m_ini), 0u);
  EXPECT_EQ(out, "");
  // The default is cut by the same rule as a stored value: room 4 leaves three characters of
  // "default".
  EXPECT_EQ(GetPrivateProfileString("Big", "Missing", "default", out, 4, m_ini), 3u);
  EXPECT_EQ(out, "def");
}

TEST_F(ProfileTest, NullKeyListsKeysAndNullSectionListsSections) {
  WriteAll(m_ini, "; settings\n"
                  "[One]\n"
                  "A=1\n"
                  "; a comment=not a key\n"
                  "b = 2\n"
                  "a=again\n"
                  "[Two]\n"
                  "[one]\n"
                  "C=3\n");
  std::string out;
  // "A\0b\0" makes 4, with the closing '\0' not counted. "a" repeats "A" and is dropped, and "C"
  // is missing because the later [one] is not merged into [One].
  EXPECT_EQ(GetPrivateProfileString("ONE", nullptr, "", out, 100, m_ini), 4u);
  EXPECT_EQ(out, std::string("A\0b\0\0", 5));
  // "One\0Two\0" makes 8; [one] counts as a repeat of [One] and is not listed again.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", out, 100, m_ini), 8u);
  EXPECT_EQ(out, std::string("One\0Two\0\0", 9));
  EXPECT_EQ(Read("one", "a", "", m_ini), "1"); // first of a repeated key

  // Too little room: cut to room - 2 and closed by two '\0'.
  EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, "", out, 6, m_ini), 4u);
  EXPECT_EQ(out, std::string("One\0Tw", 4) + std::string(2, '\0'));

  // An empty section still gives the closing '\0', though the count is 0.
  EXPECT_EQ(GetPrivateProfileString("Two", nullptr, "", out, 100, m_ini), 0u);
  EXPECT_EQ(out, std::string(1, '\0'));
}

TEST_F(ProfileTest, SectionListsTheFirstOfEachKeyInFileOrder) {
  struct Case {
    const char *name;
    std::string file;
    std::string lines; // what GetPrivateProfileSection lists, '\n' for '\0'
  };
  // The section is asked for as "s", so each case also goes through the comparison without case.
  // In the second case "=3" has no key and is left out just like the comment and the line without
  // '='.
  const std::vector<Case> cases = {
      {"repeats in other case and blanks", "[S]\nb=1\n A =2\nB=3\na = 4\nc=5\n", "b=1\nA=2\nc=5\n"},
      {"comments and unknown lines between", "[S]\n; x=1\nx=2\nno equals\n=3\nX=4\n", "x=2\n"},
      {"a second section of the name is not read", "[S]\nk=1\n[T]\nk=2\n[s]\nk=3\nm=4\n", "k=1\n"},
      {"keys that differ only past a common front", "[S]\nkey=1\nkey1=2\nKEY=3\nkey10=4\nKey1=5\n",
       "key=1\nkey1=2\nkey10=4\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(m_ini, c.file);
    std::string out;
    GetPrivateProfileSection("s", out, 1000, m_ini);
    std::string expected = c.lines;
    // The expected lines are written with '\n' for legibility and turned into the '\0' form here.
    for (char &ch : expected)
      ch = ch == '\n' ? '\0' : ch;
    EXPECT_EQ(out, expected + std::string(1, '\0'));
  }

  // A long section keeps its order and drops each repeat, wherever it is.
  std::string file = "[S]\n";
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    file += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    expected += "K" + std::to_string(i) + "=" + std::to_string(i) + std::string(1, '\0');
  }
  // Adds repeats of every seventh key from K2999 downwards, in lower case and in reverse order.
  // None of them may appear or disturb the order of the first 3000.
  for (int i = 2999; i >= 0; i -= 7)
    file += "k" + std::to_string(i) + "=again\n";
  WriteAll(m_ini, file);
  std::string out;
  // Room for about a million characters, so nothing is cut and the whole list can be compared.
  GetPrivateProfileSection("S", out, 1 << 20, m_ini);
  EXPECT_EQ(out, expected + std::string(1, '\0'));
}

TEST_F(ProfileTest, IntReadsSignAndLeadingDigits) {
  WriteAll(m_ini, "[N]\n"
                  "Plain=42\n"
                  "Negative=-7abc\n"
                  "Plus=+3\n"
                  "Text=abc\n"
                  "Empty=\n"
                  "Quoted=\"12\"\n"
                  "Huge=99999999999\n");
  EXPECT_EQ(GetPrivateProfileInt("N", "Plain", 0, m_ini), 42);
  EXPECT_EQ(GetPrivateProfileInt("N", "Negative", 0, m_ini), -7);
  EXPECT_EQ(GetPrivateProfileInt("N", "Plus", 0, m_ini), 3);
  // A key that is present but holds no number gives 0, not the default 5; only an absent key gives
  // the default.
  EXPECT_EQ(GetPrivateProfileInt("N", "Text", 5, m_ini), 0);
  EXPECT_EQ(GetPrivateProfileInt("N", "Empty", 5, m_ini), 0);
  EXPECT_EQ(GetPrivateProfileInt("N", "Quoted", 5, m_ini), 12);
  // Too large for an int, so it stops at the largest one instead of wrapping round.
  EXPECT_EQ(GetPrivateProfileInt("N", "Huge", 5, m_ini), 2147483647);
  EXPECT_EQ(GetPrivateProfileInt("N", "Absent", 5, m_ini), 5);
}

TEST_F(ProfileTest, WriteCreatesTheFileAndSection) {
  ASSERT_TRUE(WritePrivateProfileString("Rir", "Branch", "NY", m_ini));
  // The new file gets LF line ends and no blank line before or between sections.
  EXPECT_EQ(ReadAll(m_ini), "[Rir]\nBranch=NY\n");
  ASSERT_TRUE(WritePrivateProfileString("Rir", "Desk", "7", m_ini));
  ASSERT_TRUE(WritePrivateProfileString("Trace", "Level", "3", m_ini));
  EXPECT_EQ(ReadAll(m_ini), "[Rir]\nBranch=NY\nDesk=7\n[Trace]\nLevel=3\n");
  EXPECT_EQ(Read("rir", "desk", "", m_ini), "7");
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
  WriteAll(m_ini, before);
  // The line is rewritten as key=value in the caller's spelling, so "Branch = NY" loses its blanks
  // and its capital letter.
  ASSERT_TRUE(WritePrivateProfileString("RIR", "branch", "LDN", m_ini));
  // The new key goes right after Desk, the last entry, and not at the end of the section. The
  // comment above [Trace] therefore stays next to the header it describes.
  ASSERT_TRUE(WritePrivateProfileString("Rir", "New", "x", m_ini));
  EXPECT_EQ(ReadAll(m_ini), "; QEL settings\n"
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
  WriteAll(m_ini, "[S]\nK=V\n");
  struct stat before {};
  ASSERT_EQ(stat(m_ini.c_str(), &before), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "V", m_ini));
  struct stat after {};
  ASSERT_EQ(stat(m_ini.c_str(), &after), 0);
  // A rewrite renames a new file over the old one, which would give another inode number. The same
  // number shows that nothing was written.
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(ProfileTest, NullValueDeletesTheKeyAndNullKeyTheSection) {
  WriteAll(m_ini, "[A]\n"
                  "Keep=1\n"
                  "Drop=2\n"
                  "drop=3\n"
                  "[B]\n"
                  "; about B\n"
                  "X=1\n"
                  "[C]\n"
                  "Y=2\n");
  // Both spellings must go. If only the first line were removed, the next read would find
  // "drop=3".
  ASSERT_TRUE(WritePrivateProfileString("a", "DROP", nullptr, m_ini));
  EXPECT_EQ(Read("A", "Drop", "gone", m_ini), "gone");
  // The comment inside [B] is deleted along with its entries.
  ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, m_ini));
  EXPECT_EQ(ReadAll(m_ini), "[A]\nKeep=1\n[C]\nY=2\n");

  // Deleting what is not there succeeds and creates nothing.
  std::string other = m_dir.File("Other.INI");
  EXPECT_TRUE(WritePrivateProfileString("A", "Keep", nullptr, other));
  EXPECT_TRUE(WritePrivateProfileString("A", nullptr, nullptr, other));
  EXPECT_FALSE(ReadAll(other).size());
  // ReadAll gives an empty text here, which an empty file would do as well; stat() shows that
  // there is no file at all.
  struct stat st {};
  EXPECT_NE(stat(other.c_str(), &st), 0);
}

TEST_F(ProfileTest, InjectedLinesAreRefusedAndTheFileStaysAsItWas) {
  const std::string before = "[S]\nK=V\n";
  WriteAll(m_ini, before);
  struct Case {
    const char *section;
    const char *key;
    const char *value;
  };
  // Covers line ends in each of the three parts, '=' in a key, keys that would read as a header or
  // a comment, empty and blank keys, and ']' in a section. Deletes with a bad name and a null
  // section with a key are refused as well.
  const Case cases[] = {
      {"S", "K", "x\r\nEvil=1"}, {"S", "K", "x\nEvil=1"}, {"S", "K", "x\r"},      {"S", "Evil=1", "v"},
      {"S", "a\nb", "v"},        {"S", "a\rb", "v"},      {"S", "[Other]", "v"},  {"S", "  [Other", "v"},
      {"S", ";comment", "v"},    {"S", "", "v"},          {"S", "  ", "v"},       {"S]x", "K", "v"},
      {"S\n[T", "K", "v"},       {"S\r", "K", "v"},       {"S", "a\nb", nullptr}, {"S]", nullptr, nullptr},
      {nullptr, "K", "v"},
  };
  for (const Case &c : cases) {
    // Cleared so that the code checked below must come from this call and not from the case
    // before.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, m_ini))
        << (c.section ? c.section : "(null)") << " / " << (c.key ? c.key : "(null)");
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
    EXPECT_EQ(ReadAll(m_ini), before);
  }
  EXPECT_EQ(Read("S", "Evil", "none", m_ini), "none");
}

TEST_F(ProfileTest, CrlfFilesReadCleanlyAndStayCrlf) {
  WriteAll(m_ini, "; from Windows\r\n[Rir]\r\nBranch=NY\r\nDesk=\"7\"\r\n\r\n[Trace]\r\nLevel=3\r\n");
  EXPECT_EQ(Read("Rir", "Branch", "", m_ini), "NY");
  EXPECT_EQ(Read("Rir", "Desk", "", m_ini), "7");
  EXPECT_EQ(GetPrivateProfileInt("Trace", "Level", 0, m_ini), 3);
  std::string out;
  // "Branch\0" and "Desk\0" make 7 + 5 = 12. A '\r' left on a line would show up in values, not in
  // this count.
  EXPECT_EQ(GetPrivateProfileString("Rir", nullptr, "", out, 100, m_ini), 12u);
  EXPECT_EQ(out, std::string("Branch\0Desk\0\0", 13));

  ASSERT_TRUE(WritePrivateProfileString("Rir", "Branch", "LDN", m_ini));
  // The line for the new header and its key must take the file's CRLF ends too, and the quotes
  // around Desk's value must survive the rewrite.
  ASSERT_TRUE(WritePrivateProfileString("New", "K", "v", m_ini));
  EXPECT_EQ(ReadAll(m_ini),
            "; from Windows\r\n[Rir]\r\nBranch=LDN\r\nDesk=\"7\"\r\n\r\n[Trace]\r\nLevel=3\r\n[New]\r\nK=v\r\n");
}

TEST_F(ProfileTest, ByteOrderMarkIsSkippedAndKept) {
  WriteAll(m_ini, "\xEF\xBB\xBF[Rir]\r\nBranch=NY\r\n");
  EXPECT_EQ(Read("Rir", "Branch", "", m_ini), "NY");
  std::string out;
  GetPrivateProfileString(nullptr, nullptr, "", out, 100, m_ini);
  // Were the mark taken as part of the first line, that line would not start with '[' and the
  // section would not be found.
  EXPECT_EQ(out, std::string("Rir\0\0", 5));
  ASSERT_TRUE(WritePrivateProfileString("Rir", "Desk", "7", m_ini));
  EXPECT_EQ(ReadAll(m_ini), "\xEF\xBB\xBF[Rir]\r\nBranch=NY\r\nDesk=7\r\n");
}

TEST_F(ProfileTest, NothingIsCached) {
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "1", m_ini));
  EXPECT_EQ(Read("S", "K", "", m_ini), "1");
  // Changes the file behind the back of the profile functions; the next read has to see it.
  WriteAll(m_ini, "[S]\nK=2\n");
  EXPECT_EQ(Read("S", "K", "", m_ini), "2");
  EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, m_ini), 2);
}

TEST_F(ProfileTest, RewriteKeepsTheFileModeAndLeavesNoTemporaryFile) {
  WriteAll(m_ini, "[S]\nK=1\n");
  // 0640 differs from the 0644 a new file gets, so the check fails if the rewrite does not carry
  // the old mode over.
  ASSERT_EQ(chmod(m_ini.c_str(), 0640), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", m_ini));
  struct stat st {};
  ASSERT_EQ(stat(m_ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "3", m_ini));
  EXPECT_EQ(ReadAll(m_ini), "[S]\nK=3\n");
  EXPECT_EQ(Read("S", "K", "", m_ini), "3");

  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(m_dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // A temporary file left behind by any of the two rewrites would appear as a second name.
  EXPECT_EQ(names, std::vector<std::string>{"Qel.INI"});
}

TEST_F(ProfileTest, WritingThroughALinkUpdatesTheLinkedFile) {
  WriteAll(m_ini, "[S]\nK=1\n");
  std::string link = m_dir.File("Link.INI");
  ASSERT_EQ(symlink(m_ini.c_str(), link.c_str()), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", link));
  // The rename has to replace the file the link points to. Renaming over the link itself would
  // leave this file at K=1.
  EXPECT_EQ(ReadAll(m_ini), "[S]\nK=2\n");
  struct stat st {};
  // lstat() looks at the link itself, where stat() would follow it and report the file.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(ProfileTest, WriteIntoAMissingFolderFails) {
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", m_dir.File("missing/Qel.INI")));
  EXPECT_NE(GetLastError(), kErrorSuccess);
}

// Each write loads the file, edits it and replaces it. Without taking turns, two threads could
// start from the same content and the later one would drop the other's key. Four threads with 25
// distinct keys each must leave 100 lines.
TEST_F(ProfileTest, WritersInThreadsDoNotLoseEachOthersKeys) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < 25; ++i) {
        std::string key = "K" + std::to_string(t) + "_" + std::to_string(i);
        EXPECT_TRUE(WritePrivateProfileString("S", key.c_str(), "v", m_ini));
      }
    });
  }
  for (std::thread &thread : threads)
    thread.join();
  std::string out;
  GetPrivateProfileSection("S", out, 100000, m_ini);
  size_t lines = 0;
  for (char c : out)
    lines += c == '\0';
  EXPECT_EQ(lines, 100u + 1u); // each line's '\0' and the closing one
}

TEST_F(ProfileTest, SectionReadAndReplace) {
  WriteAll(m_ini, "[Keep]\n"
                  "A=1\n"
                  "[Swap]\n"
                  "Old=1\n"
                  "; old comment\n"
                  "Other = \"q\" \n"
                  "\n"
                  "[After]\n"
                  "Z=9\n");
  std::string out;
  // "Old=1\0" is 6 and "Other="q"\0" is 10, together 16. The blanks around '=' are gone, but the
  // quotes stay.
  EXPECT_EQ(GetPrivateProfileSection("swap", out, 100, m_ini), 16u);
  EXPECT_EQ(out, std::string("Old=1\0Other=\"q\"\0\0", 17));
  // Room 8 keeps 8 - 2 = 6 characters, which happens to be exactly the first line, followed by the
  // two closing '\0'.
  EXPECT_EQ(GetPrivateProfileSection("swap", out, 8, m_ini), 6u);
  EXPECT_EQ(out, std::string("Old=1\0\0\0", 8));
  EXPECT_EQ(GetPrivateProfileSection("none", out, 8, m_ini), 0u);

  // The header keeps its spelling [Swap] although SWAP was asked for. The old entries and the
  // comment go, while the blank line before [After] stays.
  ASSERT_TRUE(WritePrivateProfileSection("SWAP", std::string("New=2\0Two=x=y\0\0", 16), m_ini));
  EXPECT_EQ(ReadAll(m_ini), "[Keep]\n"
                            "A=1\n"
                            "[Swap]\n"
                            "New=2\n"
                            "Two=x=y\n"
                            "\n"
                            "[After]\n"
                            "Z=9\n");
  // Creates the section, from a list that has only its line's '\0' and no second one to close it.
  ASSERT_TRUE(WritePrivateProfileSection("Fresh", std::string("K=v\0", 4), m_ini));
  EXPECT_EQ(Read("fresh", "k", "", m_ini), "v");

  const std::string before = ReadAll(m_ini);
  // The explicit length lets the text hold '\0'. The line end falls within the value "1\nEvil=2",
  // so the whole call is refused.
  EXPECT_FALSE(WritePrivateProfileSection("Swap", std::string("A=1\nEvil=2\0", 11), m_ini));
  EXPECT_FALSE(WritePrivateProfileSection("Swap", std::string("no equals\0", 10), m_ini));
  EXPECT_FALSE(WritePrivateProfileSection("Swap", std::string("[X]=1\0", 6), m_ini));
  EXPECT_FALSE(WritePrivateProfileSection("Sw]ap", std::string("A=1\0", 4), m_ini));
  EXPECT_EQ(ReadAll(m_ini), before);
}

} // namespace
} // namespace plat
