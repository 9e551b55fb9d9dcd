/*
 * Checks where ReadActivPassword takes the password from and what reaches the log, by reading the
 * test station's log, settings and registry files as text.
 */
#include "libdov/session/SessionSecrets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"

namespace dov {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class SessionSecretsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The notice from ReadActivPassword is logged at level 1, so a lower trace level would leave
    // Log() without it.
    SetBugOutTraceLevel(1);
    CreateBugFileIfMissing();
  }
  std::string Log() const { return testkit::ReadAll(GetBugFilePath()); }
  std::string Settings() const { return testkit::ReadAll(GetIniPath()); }

  // GoogleTest builds a new fixture, and so a new m_env, for each test; the second test relies on
  // starting with no password stored.
  testkit::StationEnv m_env;
};

TEST_F(SessionSecretsTest, GatewayPasswordComesFromTheSecretsAndNeverFromTheSettingsFile) {
  ASSERT_TRUE(StoreSessionSecret(kActivPasswordName, "from-secrets"));
  // Both places hold a password, with different texts, so the result shows which one won.
  ASSERT_TRUE(WriteIniString("Router", "ActivPassword", "from-settings"));
  EXPECT_EQ(ReadActivPassword(), "from-secrets");
  EXPECT_THAT(Log(), Not(HasSubstr("belongs in the registry")));
  // Stored in the trader's hive, not in the settings file.
  EXPECT_THAT(testkit::ReadAll(m_env.File("user.reg")), HasSubstr("Secrets"));
  EXPECT_THAT(Settings(), Not(HasSubstr("from-secrets")));
}

TEST_F(SessionSecretsTest, PasswordLeftInTheSettingsFileIsUsedWithALineSayingWhereItBelongs) {
  // With neither place filled the result is empty and no notice is logged.
  EXPECT_EQ(ReadActivPassword(), "");
  EXPECT_THAT(Log(), Not(HasSubstr("ActivPassword")));

  ASSERT_TRUE(WriteIniString("Router", "ActivPassword", "s3cr3t-pw"));
  EXPECT_EQ(ReadActivPassword(), "s3cr3t-pw");
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("[Router] ActivPassword; it belongs in the registry, "
                             "HKEY_CURRENT_USER\\SOFTWARE\\Dov Securities\\Qel2000\\Secrets"));
  EXPECT_THAT(log, Not(HasSubstr("s3cr3t-pw")));
  // The settings file is left as it was: the trader's administrator moves it.
  EXPECT_THAT(Settings(), HasSubstr("s3cr3t-pw"));
}

} // namespace
} // namespace dov
