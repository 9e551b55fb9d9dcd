#include "app/foundation/windows/ColorSettings.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

TEST(ColorSettings, StoredColoursReadWholeOrGiveTheFallback) {
  testkit::StationEnv env;
  struct Case {
    const char *text;
    plat::ColorRef color;
  };
  const Case cases[] = {{"", 7},     {"-16777216", 7}, {"4278190080", 7}, {"16711680", 0x00FF0000}, {"0", 0},
                        {"pink", 7}, {"-5", 7},        {"4294967296", 7}, {"16777215", 0x00FFFFFF}};
  for (const Case &c : cases) {
    dov::WriteIniString("Input", "ColorTest", c.text);
    EXPECT_EQ(ReadColorSetting("Input", "ColorTest", 7), c.color) << c.text;
  }
  EXPECT_EQ(ReadColorSetting("Input", "Missing", 9), 9u);
  ASSERT_TRUE(WriteColorSetting("Input", "ColorTest", 0x00FF0000, false));
  EXPECT_EQ(dov::GetIniString("Input", "ColorTest", ""), "16711680");
  ASSERT_TRUE(WriteColorSetting("Input", "ColorTest", 0x008E008E, true));
  EXPECT_EQ(dov::GetIniString("Input", "ColorTest", ""), "9306254");
  EXPECT_EQ(ReadColorSetting("Input", "ColorTest", 7), 0x008E008Eu);
}

TEST(ColorSettings, OnlyWebAddressesAreWebPages) {
  const std::pair<const char *, bool> cases[] = {{"https://customers.example/qel", true},
                                                 {"http://a.example", true},
                                                 {"Https://a.example/x?y=1", true},
                                                 {"https://", false},
                                                 {"ftp://a.example", false},
                                                 {"file:///etc/passwd", false},
                                                 {"mailto:help@example.com", false},
                                                 {"notepad.exe", false},
                                                 {"https://a.example/\nrm", false},
                                                 {"https://a.example/ b", false},
                                                 {"", false}};
  for (const auto &[address, web] : cases)
    EXPECT_EQ(IsWebPageAddress(address), web) << address;
}

} // namespace
} // namespace qel
