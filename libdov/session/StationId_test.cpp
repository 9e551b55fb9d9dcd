#include "libdov/session/StationId.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "libdov/settings/IniSettings.h"
#include "platform/core/Registry.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

class StationIdTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetBugOutTraceLevel(3);
    CreateBugFileIfMissing();
  }
  static std::string Value(plat::Hive hive, const char *name) {
    plat::RegKey key;
    std::string value;
    if (plat::RegOpenKey(hive, kStationKeyPath, key) == 0)
      plat::RegQueryValueString(key, name, value);
    return value;
  }
  testkit::StationEnv m_env;
};

TEST_F(StationIdTest, FirstStartGeneratesAGuidThatLaterStartsReadBack) {
  std::string id;
  ASSERT_TRUE(GetStationId(id));
  EXPECT_GE(id.size(), 2u);
  EXPECT_LE(id.size(), 22u);
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$"),
            std::string::npos);
  EXPECT_EQ(Value(plat::Hive::LocalMachine, "GUID"), id);

  std::string again;
  ASSERT_TRUE(GetStationId(again));
  EXPECT_EQ(again, id);

  std::string cut;
  ASSERT_TRUE(GetStationId(cut, 5));
  EXPECT_EQ(cut, id.substr(0, 4));
}

TEST_F(StationIdTest, RemoteSessionUsesTheUserHive) {
  plat::ScopedRemoteSession remote(1);
  std::string id;
  ASSERT_TRUE(GetStationId(id));
  EXPECT_EQ(Value(plat::Hive::CurrentUser, "GUID"), id);
  EXPECT_EQ(Value(plat::Hive::LocalMachine, "GUID"), "");
  EXPECT_THAT(testkit::ReadAll(GetBugFilePath()), testing::HasSubstr("Remote session user: TRUE"));
}

TEST_F(StationIdTest, UnwritableMachineHiveFallsBackToTheUserHive) {
  testkit::WriteAll(m_env.File("not-a-folder"), "x");
  plat::ScopedHivePaths hives;
  hives.Set(plat::Hive::LocalMachine, m_env.File("not-a-folder/machine.reg"));
  std::string id;
  ASSERT_TRUE(GetStationId(id));
  EXPECT_EQ(Value(plat::Hive::CurrentUser, "GUID"), id);
}

TEST_F(StationIdTest, StationIdWithoutGuidGetsANewGuidAndLoadsTheId) {
  plat::RegKey key;
  ASSERT_EQ(plat::RegCreateKey(plat::Hive::LocalMachine, kStationKeyPath, key), 0u);
  ASSERT_EQ(plat::RegSetValueString(key, "StationID", "ST0042"), 0u);
  std::string id;
  ASSERT_TRUE(GetStationId(id));
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(GetServerStationId(), "ST0042");
  EXPECT_EQ(Value(plat::Hive::LocalMachine, "GUID"), id);
}

TEST_F(StationIdTest, StoreStationIdWritesAndKeepsTheIdInMemory) {
  EXPECT_FALSE(StoreStationId("NOKEY")); // no key yet: nothing to open
  EXPECT_EQ(GetServerStationId(), "");
  std::string id;
  ASSERT_TRUE(GetStationId(id));
  EXPECT_TRUE(StoreStationId("ST-0000000000000000000000000000000000-LONG"));
  EXPECT_EQ(GetServerStationId().size(), 31u);
  EXPECT_EQ(Value(plat::Hive::LocalMachine, "StationID"), "ST-0000000000000000000000000000000000-LONG");
}

TEST(StationGuidText, WritesBothHalvesAsBase64MagnitudesSecondFirst) {
  uint8_t bytes[16] = {};
  EXPECT_EQ(MakeStationGuidText(bytes), "00");
  bytes[0] = 1;  // first half 1
  bytes[8] = 63; // second half 63
  EXPECT_EQ(MakeStationGuidText(bytes), "$1");
  uint8_t all_ones[16];
  std::fill(std::begin(all_ones), std::end(all_ones), 0xFF); // both halves -1
  EXPECT_EQ(MakeStationGuidText(all_ones), "11");
  uint8_t most_negative[16] = {};
  most_negative[7] = 0x80;  // first half is the most negative value
  most_negative[15] = 0x80; // and so is the second
  // 2^63 = 8 * 64^10: no overflow, no minus sign.
  EXPECT_EQ(MakeStationGuidText(most_negative), "8000000000080000000000");
}

} // namespace
} // namespace dov
