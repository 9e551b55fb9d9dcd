/*
 * Checks how sound settings are parsed and which sound is played for an execution. Most tests
 * write ini values first, call Load, and then look either at the parsed sounds and filters or at
 * what the recording sound service collected in its waves and beeps. Those lists grow over a test,
 * so a second check in the same test counts the earlier sounds too.
 */
#include "app/ui/windows/ExecutionSounds.h"

#include <gtest/gtest.h>

#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

TEST(SoundNameToBeepType, NamesAreComparedExactly) {
  struct Case {
    const char *name;
    int beep;
  };
  // The lower-case "systemhand" and the empty name pin down that anything but the four exact names
  // gives 0.
  for (const Case &c : {Case{"SystemAsterisk", 0x40}, Case{"SystemExclamation", 0x30}, Case{"SystemHand", 0x10},
                        Case{"SystemQuestion", 0x20}, Case{"systemhand", 0}, Case{"SystemDefault", 0}, Case{"", 0}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SoundNameToBeepType(c.name), c.beep);
  }
}

class ExecutionSoundsTest : public ::testing::Test {
protected:
  testkit::StationEnv env;
  plat::RecordingSound sound;
  ExecutionSounds sounds{sound};
};

// "fill.wav" fails the upper-case test and is then looked up as a beep name, which it is not, so
// it ends as the default beep with no wave name.
TEST_F(ExecutionSoundsTest, OnlyAnUpperCaseExtensionIsAWaveFile) {
  dov::WriteIniString("Input", "BuySound", "fill.wav");
  dov::WriteIniString("Input", "SellSound", "C:\\Sounds\\SELL.WAV");
  sounds.Load();
  EXPECT_EQ(sounds.Buy(), (ExecutionSound{"", 0}));
  EXPECT_EQ(sounds.Sell(), (ExecutionSound{"C:\\Sounds\\SELL.WAV", kBeepWaveFile}));
  // The foreign sounds default to the values just read.
  EXPECT_EQ(sounds.BuyForeign(), sounds.Buy());
  EXPECT_EQ(sounds.SellForeign(), sounds.Sell());
  // The foreign sound was not set beforehand, so finding it in the settings shows that its default
  // was stored as well.
  EXPECT_EQ(dov::GetIniString("Input", "SellForeignSound", ""), "C:\\Sounds\\SELL.WAV");
}

TEST_F(ExecutionSoundsTest, DefaultsAreWrittenBack) {
  sounds.Load();
  EXPECT_EQ(sounds.Sell().beep, kBeepAsterisk);
  EXPECT_EQ(dov::GetIniString("Input", "BuySound", ""), "SystemDefault");
  EXPECT_EQ(dov::GetIniString("Input", "SellSound", ""), "SystemAsterisk");
}

// Filter1 has blanks round its fields and a blank branch, Filter2 has five fields, and Filter4 is
// absent. That leaves Filter1 and Filter3 in the list, with Filter5 behind the gap.
TEST_F(ExecutionSoundsTest, FiltersStopAtTheFirstEmptyKeyAndSkipMalformedOnes) {
  dov::WriteIniString("MasterSounds", "Filter1", " | ACC1 | Wave | ding.wav ");
  dov::WriteIniString("MasterSounds", "Filter2", "B2||Beep|SystemHand|extra");
  dov::WriteIniString("MasterSounds", "Filter3", "B2||Beep|SystemHand");
  dov::WriteIniString("MasterSounds", "Filter5", "B5||Beep|SystemHand");
  sounds.Load();
  EXPECT_EQ(sounds.Filters(), (std::vector<MasterSoundInfo>{{"(All)", "ACC1", kBeepWaveFile, "ding.wav"},
                                                            {"B2", "(All)", kBeepHand, ""}}));
  // Emptying Filter1 ends the second Load at once, which also shows that the filters of the first
  // Load are cleared.
  dov::WriteIniString("MasterSounds", "Filter1", "");
  sounds.Load();
  EXPECT_TRUE(sounds.Filters().empty());
  EXPECT_FALSE(sounds.PlayMasterSound({"B2", "ACC1", "o"}));
}

// The first order fits both filters, yet only the wave of Filter1 plays; the second fits Filter2
// alone.
TEST_F(ExecutionSoundsTest, FirstMatchingFilterPlays) {
  dov::WriteIniString("MasterSounds", "Filter1", "|ACC1|Wave|ding.wav");
  dov::WriteIniString("MasterSounds", "Filter2", "B2||Beep|SystemHand");
  sounds.Load();
  EXPECT_TRUE(sounds.PlayMasterSound({"B2", "ACC1", "o1"}));
  EXPECT_EQ(sound.waves, std::vector<std::string>{"ding.wav"});
  EXPECT_TRUE(sound.beeps.empty());
  EXPECT_TRUE(sounds.PlayMasterSound({"B2", "ACC9", "o2"}));
  EXPECT_EQ(sound.beeps, std::vector<uint32_t>{0x10});
}

// The filter names SystemHand (0x10), but the beep heard is 0x40, so its own sound is ignored. For
// "BQZ" the call still returns true while the count of beeps stays at one.
TEST_F(ExecutionSoundsTest, CatchAllFilterGivesTheInformationBeepExceptForTheDesk) {
  dov::WriteIniString("MasterSounds", "Filter1", "||Beep|SystemHand");
  sounds.Load();
  EXPECT_TRUE(sounds.PlayMasterSound({"NY1", "ACC", "o"}));
  EXPECT_EQ(sound.beeps, std::vector<uint32_t>{0x40});
  EXPECT_TRUE(sounds.PlayMasterSound({"BQZ", "ACC", "o"}));
  EXPECT_EQ(sound.beeps.size(), 1u);
}

// The service records the name and then reports failure, so the beep fallback can be told apart
// from a wave that was never tried. The second name has backslashes and no such file, so it does
// not reach the service.
TEST_F(ExecutionSoundsTest, WaveRuleFallsBackOnlyForPlainFileNames) {
  struct Failing : plat::RecordingSound {
    bool PlayWave(const std::string &path) override {
      waves.push_back(path);
      return false;
    }
  } failing;
  ExecutionSounds s(failing);
  s.PlayWave("missing.wav");
  EXPECT_EQ(failing.beeps, std::vector<uint32_t>{0}); // the default sound
  s.PlayWave("C:\\nowhere\\missing.wav");
  EXPECT_EQ(failing.waves.size(), 1u); // silent: nothing answers to the name
  EXPECT_EQ(failing.beeps.size(), 1u);
}

} // namespace
} // namespace qel
