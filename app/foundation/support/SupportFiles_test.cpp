/*
 * Pins the text rules behind the support transfers with literal inputs and exact expected strings.
 * The first two tests cover where a file goes on the server and what its local copy is called; the
 * others cover which settings lines are dropped, which fetched texts are refused and how local
 * secrets return. The last test also feeds a merge result to the validator.
 */
#include "app/foundation/support/SupportFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace qel {
namespace {

plat::SystemTime At(int y, int mo, int d, int h, int mi, int s) {
  plat::SystemTime t;
  t.wYear = static_cast<uint16_t>(y);
  t.wMonth = static_cast<uint16_t>(mo);
  t.wDay = static_cast<uint16_t>(d);
  t.wHour = static_cast<uint16_t>(h);
  t.wMinute = static_cast<uint16_t>(mi);
  t.wSecond = static_cast<uint16_t>(s);
  return t;
}

TEST(SupportFiles, RemoteNamesCarryFolderUserFileAndStamp) {
  const plat::SystemTime t = At(2018, 1, 26, 14, 5, 9);
  // The settings file is stamped with the date alone, so a restore later that day builds the same
  // name again. Logs and the report add the time, 14:05:09 giving 140509. For an older log the
  // digit takes the place of the last letter: n = 3 gives BU3.
  struct Case {
    SupportFile file;
    int n;
    const char *name;
  } cases[] = {
      {SupportFile::kIni, 0, "INI\\BR1_TR1_QEL.INI.20180126"},
      {SupportFile::kBug, 0, "BUG\\BR1_TR1_QEL.BUG.20180126-140509"},
      {SupportFile::kPriorBug, 3, "BUG\\BR1_TR1_QEL.BU3.20180126-140509"},
      {SupportFile::kDiagnostics, 0, "Diagnostics\\BR1_TR1_QEL.Diagnostics.20180126-140509"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(SupportRemoteName(c.file, "BR1", "TR1", "QEL", c.n, t), c.name);
}

TEST(SupportFiles, UrlsAndLocalCopiesCannotLeaveTheirFolder) {
  EXPECT_EQ(SupportBaseUrl("support.example.com"), "https://support.example.com");
  EXPECT_EQ(SupportBaseUrl(" http://127.0.0.1:8080/ "), "http://127.0.0.1:8080");
  EXPECT_EQ(SupportBaseUrl(""), "");
  EXPECT_EQ(SupportUrl("https://h", "INI\\BR1_TR1_QEL.INI.20180126"), "https://h/INI/BR1_TR1_QEL.INI.20180126");
  // A trader name with separators or URL characters stays one path part.
  EXPECT_EQ(SupportUrl("https://h", "BUG\\B_../x?y#_QEL.BUG"), "https://h/BUG/B_..%2Fx%3Fy%23_QEL.BUG");
  // The folder before the first backslash is cut off, and each later separator becomes '_'. The
  // dots can stay, since without separators they are just part of a name.
  EXPECT_EQ(SupportLocalCopyName("BUG\\B_../../x_QEL.BUG.1"), "B_.._.._x_QEL.BUG.1");
}

TEST(SupportFiles, SecretsNeverLeaveTheStation) {
  const std::string ini = "[Rir]\r\nBranch=BR1\r\n"
                          "[Security]\r\nLinkKeyWordA=0x1234\r\n; note\r\nQuoteLogonPassword=pw\r\n"
                          "[Upload]\r\nHost=h\r\nUser=u\r\nPassword=secret\r\n"
                          "[Debug]\r\n password = p2\r\nDebugAppEx=3\r\n"
                          "[Other]\r\nMyKeyWordB=9\r\nKeep=1\r\n";
  // The "[Security]" header and its comment line go with the keys. " password = p2" goes too:
  // matching ignores case and the blanks around a key.
  EXPECT_EQ(StripSecretSettings(ini), "[Rir]\r\nBranch=BR1\r\n"
                                      "[Upload]\r\nHost=h\r\nUser=u\r\n"
                                      "[Debug]\r\nDebugAppEx=3\r\n"
                                      "[Other]\r\nKeep=1\r\n");
  EXPECT_TRUE(IsSecretSetting(" security ", "Anything"));
  EXPECT_FALSE(IsSecretSetting("Rir", "Branch"));
}

TEST(SupportFiles, RestoredFileIsCheckedLineByLine) {
  // The NUL case gives its length, 11, because a bare literal would end at the NUL.
  struct Case {
    std::string text;
    int line; // -1: accepted
  } cases[] = {
      {"[Rir]\r\nBranch=BR1\r\n", -1},
      {"\xEF\xBB\xBF; saved\n\n[Rir]\nBranch=\n", -1},
      {"", 0},
      {"Branch=BR1\n", 0}, // no section
      {"[Rir]\nBranch=BR1\n<html>\n", 3},
      {"[Rir]\n=value\n", 2},
      {"[Rir\nA=1\n", 1},
      {std::string("[Rir]\nA=1\0\n", 11), 2},
      {std::string(kMaxRestoredIniBytes + 1, ';'), 0},
  };
  for (const Case &c : cases) {
    const auto fault = ValidateRestoredIni(c.text);
    if (c.line < 0) {
      EXPECT_FALSE(fault) << c.text;
    } else {
      // ASSERT stops here before an empty fault is dereferenced, and the cut to 40 characters
      // keeps the oversized case out of the failure text.
      ASSERT_TRUE(fault) << c.text.substr(0, 40);
      EXPECT_EQ(fault->line, c.line) << fault->Describe();
    }
  }
}

TEST(SupportFiles, RestoreKeepsTheLocalSecrets) {
  const std::string local = "[Rir]\r\nBranch=OLD\r\n[Upload]\r\nHost=h\r\nPassword=local\r\n"
                            "[Security]\r\nLinkKeyWordA=0x1\r\n";
  // A restored file that would set its own secrets gets the local ones.
  const std::string restored = "[Rir]\r\nBranch=NEW\r\n[Upload]\r\nHost=h2\r\nPassword=theirs\r\n"
                               "[Security]\r\nLinkKeyWordA=0x666\r\n[Tail]\r\nA=1\r\n";
  // "[Upload]" exists in the restored text, so its password returns at that section's end.
  // "[Security]" was dropped whole, so it comes back after "[Tail]".
  EXPECT_EQ(KeepLocalSecrets(restored, local), "[Rir]\r\nBranch=NEW\r\n[Upload]\r\nHost=h2\r\nPassword=local\r\n"
                                               "[Tail]\r\nA=1\r\n[Security]\r\nLinkKeyWordA=0x1\r\n");
  // A last line cut after its CR still ends before the secrets follow.
  const std::string merged = KeepLocalSecrets("[Tail]\r", local);
  // ReplaceIniWithRestored validates before it merges and not again afterwards, so the merge
  // itself must yield a valid file.
  EXPECT_FALSE(ValidateRestoredIni(merged)) << merged;
}

} // namespace
} // namespace qel
