/*
 * Checks the logon id text a station sends to the server and how it handles the server's reply.
 * Each test writes settings into the fixture's own INI file, or fills a UserInfo1 by hand, and
 * then looks at the text built from them. The reply tests go the other way: they feed in XML
 * carrying this station's GUID or another one, and read the effect back from the station id, the
 * registry and the trace log. The last test carries an assigned id through a crash into the
 * report.
 */
#include "libdov/session/QelIdUserInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "libdov/log/BugOut.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/File.h"
#include "platform/core/Profile.h"
#include "platform/core/Registry.h"
#include "tests/testkit/StationEnv.h"

namespace dov {

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t CountOf(const std::string &text, const std::string &what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

class QelIdTest : public ::testing::Test {
protected:
  // The reply test counts lines in the trace log, so the level is set and the file created before
  // each test body.
  void SetUp() override {
    dov::SetBugOutTraceLevel(4);
    dov::CreateBugFileIfMissing();
  }
  void Set(const char *section, const char *key, const char *value) {
    plat::WritePrivateProfileString(section, key, value, m_ini);
  }
  std::string Guid() {
    std::string guid;
    dov::GetStationId(guid, 32);
    return guid;
  }
  testkit::StationEnv m_env;
  // Must stay declared after m_env, because its initializer calls m_env.File() and members are
  // built in declaration order.
  std::string m_ini = m_env.File("qel.INI");
};

TEST_F(QelIdTest, NetworkIdIsTheAdapterAddressAsALittleEndianNumber) {
  // Read little-endian, the bytes are 0x5E4D3C2B1A00. Cut into 6-bit digits from the top that is
  // 23, 36, 52, 60, 10, 49, 40, 0, and with 0-9, A-Z, a-z as digits 0 to 61 it spells NaqyAne0.
  const uint8_t mac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  EXPECT_EQ(QelID::FormatNetworkId(mac, sizeof mac), "NaqyAne0");
  const uint8_t zero[] = {0, 0};
  EXPECT_EQ(QelID::FormatNetworkId(zero, sizeof zero), "0");
  // 0x3F is 63, the highest 6-bit digit, written as $. Leading zeros are dropped, which is why two
  // zero bytes gave a single 0.
  const uint8_t top[] = {0x3F};
  EXPECT_EQ(QelID::FormatNetworkId(top, 1), "$");
}

TEST_F(QelIdTest, QuoteLettersNeedQuoteAuthMsg) {
  // ShowQuotes counts as on with 2 as well as 1, and a 0 adds no letter. None of them shows until
  // QuoteAuthMsg is set.
  Set("Rir", "ShowQuotes", "2");
  Set("Rir", "ShowOptionQuotes", "1");
  Set("Rir", "ShowFXQuotes", "0");
  EXPECT_EQ(GetQuoteEntitlementLetters(m_ini), "");
  Set("Rir", "QuoteAuthMsg", "1");
  EXPECT_EQ(GetQuoteEntitlementLetters(m_ini), "SO");
  Set("PointNClick", "MexicanBook", "1");
  Set("PointNClick", "PinkBook", "1");
  EXPECT_EQ(GetQuoteEntitlementLetters(m_ini), "SOKM");
}

TEST_F(QelIdTest, TextHasItemsInOrderAndEndsWithCrLf) {
  Set("Rir", "Branch", "NYC1");
  Set("Rir", "QueToView", "QUE1");
  std::string text;
  const size_t n = QelID::MakeLogonIdText("Qel2000", "jdoe", text, 1023, m_ini.c_str(), nullptr);
  EXPECT_EQ(n, text.size());
  EXPECT_EQ(text.rfind("qelID={MG=" + Guid() + "|", 0), 0u) << text;
  EXPECT_THAT(text, HasSubstr("|An=Qel2000|"));
  EXPECT_THAT(text, HasSubstr("|Pl=x64|Au=jdoe|Cn=TESTPC|Cu=trader|Br=NYC1|Q2v=QUE1|"));
  EXPECT_THAT(text, HasSubstr("|Vfn=QEL|"));
  EXPECT_THAT(text, Not(HasSubstr("QF=")));
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
}

TEST_F(QelIdTest, BranchRules) {
  struct Case {
    const char *caller_branch;
    const char *setting;
    const char *expected; // null: no Br item
  } cases[] = {
      {nullptr, "B", nullptr},                 // one character is not sent
      {"", "BR", "|Br=BR|"},                   // empty caller branch falls back to the setting
      {"ABCDEFGHIJ", "BR", "|Br=ABCDEFGH|"},   // the caller's branch is cut to 8
      {nullptr, "LONGBRANCH", "|Br=LONGBRA|"}, // the setting is cut to 7
  };
  for (const Case &c : cases) {
    Set("Rir", "Branch", c.setting);
    std::string text;
    QelID::MakeLogonIdText("Qel2000", "jdoe", text, 1023, m_ini.c_str(), c.caller_branch);
    // A null expectation means the whole item is left out, not sent with an empty value.
    if (c.expected) {
      EXPECT_THAT(text, HasSubstr(c.expected)) << c.setting;
    } else {
      EXPECT_THAT(text, Not(HasSubstr("Br="))) << c.setting;
    }
  }
}

TEST_F(QelIdTest, SmallBufferDropsWhatDoesNotFitButKeepsLaterShortItems) {
  QelID::UserInfo1 info(m_ini.c_str());
  info.machine_guid = "G1";
  // 190 characters can't fit a 200-byte buffer beside the opening "qelID={", so RU must go, while
  // the much shorter Vp after it still fits.
  info.registered_owner = std::string(190, 'o');
  info.product_version = "1.2.3.4";
  std::string text;
  info.FormatText("Qel2000", std::string(170, 'u').c_str(), text, 200);
  EXPECT_LE(text.size(), 199u);
  EXPECT_THAT(text, Not(HasSubstr("Au=")));
  EXPECT_THAT(text, Not(HasSubstr("RU=")));
  EXPECT_THAT(text, HasSubstr("|Vp=1.2.3.4|"));
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
  // Everything before the closing "}\r\n" stays within size - 4 characters.
  info.FormatText("Qel2000", std::string(180, 'u').c_str(), text, 200);
  // 200 less 4 leaves 196 characters for the body; the closing three bring the text to 199 at
  // most.
  EXPECT_LE(text.size() - 3, 196u);
}

TEST_F(QelIdTest, ReplyStoresTheStationIdOnlyForThisMachine) {
  const std::string guid = Guid();
  // The codes tell the failures apart: -4 for text that doesn't parse, -2 for a missing GUID, -3
  // for a missing SID.
  EXPECT_EQ(On_QelID_Msg("not xml"), -4);
  EXPECT_EQ(On_QelID_Msg("<QelID SID=\"S1\"/>"), -2);
  EXPECT_EQ(On_QelID_Msg(("<QelID GUID=\"" + guid + "\"/>").c_str()), -3);

  // A reply for another machine is well formed, so it returns 0, yet it must leave the station id
  // empty.
  EXPECT_EQ(On_QelID_Msg("<QelID GUID=\"someone-else\" SID=\"S9\"/>"), 0);
  EXPECT_EQ(dov::GetServerStationId(), "");

  const std::string mine = "<QelID GUID=\"" + guid + "\" SID=\"ST42\"/>";
  EXPECT_EQ(OnQelIdMessage(mine.c_str()), 0);
  EXPECT_EQ(dov::GetServerStationId(), "ST42");

  // The same id again stores nothing; a different stored id is reported and replaced.
  EXPECT_EQ(On_QelID_Msg(mine.c_str()), 0);
  const std::string log = testkit::ReadAll(dov::GetBugFilePath());
  // Two identical replies have been handled by now, so a single log line shows that the second one
  // stored nothing.
  EXPECT_EQ(CountOf(log, "QelID_StationID set to"), 1u);
  plat::RegKey key;
  ASSERT_EQ(plat::RegOpenKey(plat::Hive::LocalMachine, dov::kStationKeyPath, key), 0u);
  // Changing the registry value directly makes the stored id differ from the one in the next
  // reply.
  plat::RegSetValueString(key, "StationID", "MANUAL");
  EXPECT_EQ(On_QelID_Msg(mine.c_str()), 0);
  std::string stored;
  plat::RegQueryValueString(key, "StationID", stored);
  EXPECT_EQ(stored, "ST42");
  EXPECT_THAT(testkit::ReadAll(dov::GetBugFilePath()), HasSubstr("mis-match mySID=\"MANUAL\""));
}

// A crash after the server named the station reports it under that name.
TEST_F(QelIdTest, CrashReportsCarryTheStationIdTheServerAssigned) {
  // Built before the fork, so the child answers with the GUID of the same station environment.
  const std::string mine = "<QelID GUID=\"" + Guid() + "\" SID=\"ST42\"/>";
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        dov::InstallCrashHandlers();
        OnQelIdMessage(mine.c_str());
        raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  // The child has died by the signal; the parent plays the next run, which turns what the child
  // left behind into a report.
  dov::SendCrashReportOfLastRun();
  const auto found = plat::FindFiles(m_env.File("*_MiniDump_*.dmp"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_THAT(testkit::ReadAll(m_env.File(found[0].name)), HasSubstr("stationID:ST42 logon_user:trader"));
}

} // namespace

} // namespace dov
