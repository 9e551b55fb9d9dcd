#include "platform/core/Registry.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Types.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/TempDir.h"

namespace plat {
namespace {

using testkit::ReadAll;
using testkit::TempDir;
using testkit::WriteAll;

const std::string kIdentityKey = "SOFTWARE\\Dov Securities\\Qel2000\\MachineGUID";

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
  ScopedEnv(const char *name, const char *value) : m_name(name) {
    if (const char *old = std::getenv(name))
      m_old = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

private:
  const char *m_name;
  std::optional<std::string> m_old;
};

class RegistryTest : public ::testing::Test {
protected:
  TempDir m_dir;
  std::string m_machine = m_dir.File("lib/qel/machine.reg");
  std::string m_user = m_dir.File("home/.config/qel/user.reg");
  ScopedHivePaths m_hives{m_machine, m_user};
};

TEST_F(RegistryTest, OpeningAMissingKeyIsFileNotFound) {
  RegKey key;
  EXPECT_EQ(RegOpenKey(Hive::LocalMachine, kIdentityKey, key), kErrorFileNotFound);
  EXPECT_FALSE(key.open);
  WriteAll(m_dir.File("lib.reg"), "[Other]\n");
  m_hives.Set(Hive::LocalMachine, m_dir.File("lib.reg"));
  EXPECT_EQ(RegOpenKey(Hive::LocalMachine, kIdentityKey, key), kErrorFileNotFound);
}

TEST_F(RegistryTest, CreateMakesTheFoldersAndTheKeyOnce) {
  RegKey key;
  bool existed = true;
  ASSERT_EQ(RegCreateKey(Hive::LocalMachine, kIdentityKey, key, &existed), kErrorSuccess);
  EXPECT_TRUE(key.open);
  EXPECT_FALSE(existed);
  EXPECT_EQ(ReadAll(m_machine), "[" + kIdentityKey + "]\n");

  RegKey again;
  ASSERT_EQ(RegCreateKey(Hive::LocalMachine, "software\\DOV SECURITIES\\qel2000\\machineguid", again, &existed),
            kErrorSuccess);
  EXPECT_TRUE(existed);
  EXPECT_EQ(ReadAll(m_machine), "[" + kIdentityKey + "]\n");

  RegKey opened;
  EXPECT_EQ(RegOpenKey(Hive::LocalMachine, kIdentityKey, opened), kErrorSuccess);
  EXPECT_TRUE(opened.open);
  RegCloseKey(opened);
  EXPECT_FALSE(opened.open);
}

TEST_F(RegistryTest, ValuesRoundTripAndListInOrder) {
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::LocalMachine, kIdentityKey, key), kErrorSuccess);
  ASSERT_EQ(RegSetValueString(key, "StationID", "S-17"), kErrorSuccess);
  ASSERT_EQ(RegSetValueString(key, "GUID", "7fA_$9"), kErrorSuccess);
  ASSERT_EQ(RegSetValueString(key, "stationid", "S-18"), kErrorSuccess);

  std::string value;
  EXPECT_EQ(RegQueryValueString(key, "guid", value), kErrorSuccess);
  EXPECT_EQ(value, "7fA_$9");
  EXPECT_EQ(RegQueryValueString(key, "Missing", value), kErrorFileNotFound);

  std::vector<std::pair<std::string, std::string>> values;
  ASSERT_EQ(RegListValues(key, values), kErrorSuccess);
  EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{{"stationid", "S-18"}, {"GUID", "7fA_$9"}}));

  RegKey reopened;
  ASSERT_EQ(RegOpenKey(Hive::LocalMachine, kIdentityKey, reopened), kErrorSuccess);
  EXPECT_EQ(RegQueryValueString(reopened, "StationID", value), kErrorSuccess);
  EXPECT_EQ(value, "S-18");
}

TEST_F(RegistryTest, AnEmptyKeyListsNoValues) {
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::CurrentUser, kIdentityKey, key), kErrorSuccess);
  std::vector<std::pair<std::string, std::string>> values{{"stale", "entry"}};
  EXPECT_EQ(RegListValues(key, values), kErrorSuccess);
  EXPECT_TRUE(values.empty());
}

TEST_F(RegistryTest, ValuesWithLineEndsCannotBecomeOtherValues) {
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::LocalMachine, kIdentityKey, key), kErrorSuccess);
  const std::string tricky[] = {
      "x\nGUID=evil",
      "x\r\n[Other]\r\nGUID=evil",
      "C:\\path\\n\\r",
      "  padded  ",
      "\"quoted\"",
      "ends with \\",
      std::string("nul\0byte", 8),
      "",
      "; not a comment",
      "[not a section]",
  };
  for (const std::string &value : tricky) {
    ASSERT_EQ(RegSetValueString(key, "StationID", value), kErrorSuccess);
    std::string back;
    ASSERT_EQ(RegQueryValueString(key, "StationID", back), kErrorSuccess);
    EXPECT_EQ(back, value);
    std::vector<std::pair<std::string, std::string>> values;
    ASSERT_EQ(RegListValues(key, values), kErrorSuccess);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, "StationID");
    RegKey other;
    EXPECT_EQ(RegOpenKey(Hive::LocalMachine, "Other", other), kErrorFileNotFound);
  }
}

TEST_F(RegistryTest, BadNamesAndClosedKeysAreRefused) {
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::LocalMachine, kIdentityKey, key), kErrorSuccess);
  const std::string before = ReadAll(m_machine);
  for (const char *name : {"a=b", "a\nb", "[x", ";x", "", " padded"}) {
    EXPECT_EQ(RegSetValueString(key, name, "v"), kErrorInvalidParameter) << name;
  }
  EXPECT_EQ(ReadAll(m_machine), before);

  RegKey bad;
  EXPECT_EQ(RegCreateKey(Hive::LocalMachine, "A]B", bad), kErrorInvalidParameter);
  EXPECT_EQ(RegCreateKey(Hive::LocalMachine, "A\nB", bad), kErrorInvalidParameter);
  EXPECT_FALSE(bad.open);

  RegCloseKey(key);
  std::string value;
  EXPECT_EQ(RegSetValueString(key, "GUID", "v"), kErrorInvalidHandle);
  EXPECT_EQ(RegQueryValueString(key, "GUID", value), kErrorInvalidHandle);
}

TEST_F(RegistryTest, ASubkeyMakesItsParentsExist) {
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::LocalMachine, kIdentityKey, key), kErrorSuccess);
  RegKey parent;
  EXPECT_EQ(RegOpenKey(Hive::LocalMachine, "software\\dov securities", parent), kErrorSuccess);
  bool existed = false;
  EXPECT_EQ(RegCreateKey(Hive::LocalMachine, "SOFTWARE", parent, &existed), kErrorSuccess);
  EXPECT_TRUE(existed);
  RegKey sibling;
  EXPECT_EQ(RegOpenKey(Hive::LocalMachine, "SOFTWARE\\Dov", sibling), kErrorFileNotFound);
}

TEST_F(RegistryTest, UserHiveIsOwnerOnly) {
  RegKey key;
  ASSERT_EQ(RegCreateKey(Hive::CurrentUser, kIdentityKey, key), kErrorSuccess);
  ASSERT_EQ(RegSetValueString(key, "GUID", "abc"), kErrorSuccess);
  struct stat st {};
  ASSERT_EQ(stat(m_user.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RegistryTest, UnwritableMachineHiveFallsBackToTheUserHive) {
  // Tests run as root, so the machine hive's folder is made impossible
  // rather than read-only: its parent is a regular file.
  WriteAll(m_dir.File("blocker"), "not a folder");
  m_hives.Set(Hive::LocalMachine, m_dir.File("blocker/qel/machine.reg"));

  RegKey key;
  EXPECT_EQ(RegCreateKey(Hive::LocalMachine, kIdentityKey, key), kErrorAccessDenied);
  EXPECT_FALSE(key.open);
  EXPECT_EQ(RegOpenKey(Hive::LocalMachine, kIdentityKey, key), kErrorFileNotFound);

  bool existed = true;
  ASSERT_EQ(RegCreateKey(Hive::CurrentUser, kIdentityKey, key, &existed), kErrorSuccess);
  EXPECT_FALSE(existed);
  ASSERT_EQ(RegSetValueString(key, "GUID", "fallback"), kErrorSuccess);
  std::string value;
  EXPECT_EQ(RegQueryValueString(key, "GUID", value), kErrorSuccess);
  EXPECT_EQ(value, "fallback");
  EXPECT_EQ(ReadAll(m_dir.File("blocker")), "not a folder");
}

TEST_F(RegistryTest, HiveFileThatIsAFolderIsAccessDenied) {
  ASSERT_EQ(mkdir(m_dir.File("lib").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(m_dir.File("lib/qel").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(m_machine.c_str(), 0755), 0);
  RegKey key;
  EXPECT_EQ(RegCreateKey(Hive::LocalMachine, kIdentityKey, key), kErrorAccessDenied);
}

TEST_F(RegistryTest, DefaultPathsFollowTheEnvironment) {
  m_hives.Set(Hive::LocalMachine, "");
  m_hives.Set(Hive::CurrentUser, "");
  {
    ScopedEnv machine("QEL_MACHINE_HIVE", nullptr);
    ScopedEnv user("QEL_USER_HIVE", nullptr);
    ScopedEnv home("HOME", "/home/trader");
    EXPECT_EQ(GetHivePath(Hive::LocalMachine), "/var/lib/qel/machine.reg");
    EXPECT_EQ(GetHivePath(Hive::CurrentUser), "/home/trader/.config/qel/user.reg");
  }
  {
    ScopedEnv machine("QEL_MACHINE_HIVE", "/tmp/m.reg");
    ScopedEnv user("QEL_USER_HIVE", "/tmp/u.reg");
    EXPECT_EQ(GetHivePath(Hive::LocalMachine), "/tmp/m.reg");
    EXPECT_EQ(GetHivePath(Hive::CurrentUser), "/tmp/u.reg");
    m_hives.Set(Hive::CurrentUser, "/override.reg");
    EXPECT_EQ(GetHivePath(Hive::CurrentUser), "/override.reg");
  }
}

TEST_F(RegistryTest, RemoteSessionFromSshOrTheTestAnswer) {
  {
    ScopedEnv connection("SSH_CONNECTION", nullptr);
    ScopedEnv tty("SSH_TTY", nullptr);
    EXPECT_FALSE(IsRemoteSession());
    {
      ScopedRemoteSession remote(1);
      EXPECT_TRUE(IsRemoteSession());
    }
  }
  {
    ScopedEnv connection("SSH_CONNECTION", "10.0.0.1 50000 10.0.0.2 22");
    ScopedEnv tty("SSH_TTY", nullptr);
    EXPECT_TRUE(IsRemoteSession());
    {
      ScopedRemoteSession local(0);
      EXPECT_FALSE(IsRemoteSession());
    }
  }
  {
    ScopedEnv connection("SSH_CONNECTION", nullptr);
    ScopedEnv tty("SSH_TTY", "/dev/pts/0");
    EXPECT_TRUE(IsRemoteSession());
  }
}

} // namespace
} // namespace plat
