/*
 * Checks how a hot key is kept in the settings file: its template record, the sections beside it,
 * the button rows that name it, and the rules for its type and name. The tests write through the
 * save functions or as raw text and then compare with single reads through dov::GetIniString, so
 * the code is held to what is stored and not only to its own readers. Table tests run their cases
 * against one settings file, so a case has to overwrite or clear what the one before it left.
 */
#include "app/trading/hotkeys/HotKeySettings.h"

#include <gtest/gtest.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Profile.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

class HotKeySettingsTest : public ::testing::Test {
protected:
  testkit::TempDir m_dir{true};

  // Gives the four price fields distinct values, a negative and a fractional one among them, so a
  // field lost or swapped on its way through the image shows up as a difference.
  static NewOrderRequest Template() {
    NewOrderRequest r;
    r.SetSideText("BUY");
    r.SetQuantity(300);
    r.SetCustomer("ACC1");
    r.SetRoute("ARCA");
    r.SetTimeInForce("DAY");
    SetHotKeyPriceFields(r, {.base = 'B', .cents = -2, .percent = 0.5, .stop = 1});
    return r;
  }
  // The marker default tells an absent key from one stored with empty text: the latter reads back
  // as "" and still counts as present.
  static bool Has(const char *section, const std::string &key) {
    return dov::GetIniString(section, key, "<none>") != "<none>";
  }
  static std::string Buttons(const std::string &kind) { return dov::GetIniString("HotKeyButtons", kind, "<none>"); }
};

TEST_F(HotKeySettingsTest, TheStoredImageRoundTripsByteForByteAndABadOneIsNoTemplate) {
  const NewOrderRequest original = Template();
  ASSERT_TRUE(WriteHotKeyRecord("ALT7", original));
  const std::string stored = dov::GetIniString("HotKey", "ALT7", "");
  // The image has 1120 bytes, so the text is 2 * 1120 digits plus 2 for the checksum, 2242 in all.
  ASSERT_EQ(stored.size(), 2242u);
  EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos) << "written upper case";
  const std::optional<NewOrderRequest> back = ReadHotKeyRecord("ALT7");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToImage(), original.ToImage());
  const HotKeyPriceFields price = GetHotKeyPriceFields(*back);
  EXPECT_EQ(price.base, 'B');
  EXPECT_EQ(price.cents, -2);
  EXPECT_EQ(price.percent, 0.5);
  EXPECT_EQ(price.stop, 1);

  std::string badSum = stored;
  // Writing 1 over a 0 and 0 over anything else is sure to change the digit, whatever the sum
  // happens to be.
  badSum.back() = badSum.back() == '0' ? '1' : '0';
  std::string badDigit = stored;
  // Index 10 is the high digit of the sixth byte, far from the checksum, and the length is
  // unchanged, so the digit test has to refuse it.
  badDigit[10] = 'G';
  // The checksum is taken over byte values and not over characters, so lower-case digits must
  // decode to the same image.
  std::string lower = stored;
  for (char &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    const char *name;
    std::string value;
    bool readable;
  };
  // The two length cases cut or add a whole digit pair, giving 2240 or 2244 characters. The added
  // "00" leaves the byte sum as it was, so the length itself has to be tested.
  const Case cases[] = {
      {"as written", stored, true},
      {"lower-case digits", lower, true},
      {"checksum edited by hand", badSum, false},
      {"a character that is no digit", badDigit, false},
      {"one byte short", stored.substr(2), false},
      {"one byte more", "00" + stored, false},
      {"empty", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    dov::WriteIniString("HotKey", "F5", c.value);
    const std::optional<NewOrderRequest> read = ReadHotKeyRecord("F5");
    EXPECT_EQ(read.has_value(), c.readable);
    if (read)
      EXPECT_EQ(read->ToImage(), original.ToImage());
  }
}

TEST_F(HotKeySettingsTest, SaveWritesTheSixSectionsUnderTheKeyName) {
  const NewOrderRequest r = Template();
  for (const char *key : {"F5", "ALT7"}) {
    SCOPED_TRACE(key);
    SaveHotKeySettings(key, {.request = &r,
                             .strategy = "VWAP1",
                             .securityType = 2,
                             .description = "fast buy",
                             .disabled = true,
                             .loadOnly = false});
    EXPECT_TRUE(ReadHotKeyRecord(key));
    EXPECT_EQ(dov::GetIniString("HotKeyStrategy", key, ""), "VWAP1");
    EXPECT_EQ(dov::GetIniString("HotKeyType", key, ""), "is_Option");
    EXPECT_EQ(dov::GetIniString("HotKeyDescription", key, ""), "fast buy");
    EXPECT_EQ(dov::GetIniString("HotKeyDisabled", key, ""), "1");
    EXPECT_EQ(dov::GetIniString("HotKeyLoadOnly", key, ""), "0");
    // An emptied description field writes nothing: the old text stays.
    SaveHotKeySettings(key, {.request = &r, .securityType = 1});
    EXPECT_EQ(dov::GetIniString("HotKeyDescription", key, ""), "fast buy");
    EXPECT_EQ(dov::GetIniString("HotKeyType", key, ""), "is_Stock");
    // Unlike the description, an empty strategy is written: the key stays present with empty text,
    // which the marker default proves.
    EXPECT_EQ(dov::GetIniString("HotKeyStrategy", key, "<none>"), "");
  }
  // ALT7 stays saved as the witness that a delete works on one key and not on the whole section.
  DeleteHotKeySettings("F5");
  for (const char *section :
       {"HotKey", "HotKeyStrategy", "HotKeyType", "HotKeyDescription", "HotKeyDisabled", "HotKeyLoadOnly"}) {
    EXPECT_FALSE(Has(section, "F5")) << section;
    EXPECT_TRUE(Has(section, "ALT7")) << section;
  }
}

TEST_F(HotKeySettingsTest, ButtonsArePrunedWhenTheTypeChangesOrTheKeyIsDeleted) {
  const NewOrderRequest r = Template();
  struct Case {
    const char *name;
    const char *oldType; // nullptr: a new key
    int newType;
    bool remove; // a delete instead of a save
    const char *lite;
    const char *pnc;
    const char *liteAfter;
    const char *pncAfter;
  };
  const Case cases[] = {
      {"option key saved as stock loses its items", "is_Option", 1, false, "ALTB;BUY 100;3|F4;SELL;1|", "ALTB;B;2|",
       "F4;SELL;1|", "<none>"},
      {"same type again keeps them", "is_Stock", 1, false, "ALTB;BUY 100;3|", "ALTB;B;2|", "ALTB;BUY 100;3|",
       "ALTB;B;2|"},
      {"a new key drops an item left behind", nullptr, 1, false, "F4;SELL;1|ALTB;OLD;2|", "", "F4;SELL;1|", "<none>"},
      {"delete takes only the first item of the key", "is_Stock", 1, true, "ALTB;ONE;1|F4;SELL;2|ALTB;TWO;3|",
       "ALTB;B;2|", "F4;SELL;2|ALTB;TWO;3|", "<none>"},
      {"blanks around the key still match", "is_Option", 1, false, " ALTB ; X ; 1 |F4;S;2|", "", "F4;S;2|", "<none>"},
      {"another key's items stay", "is_Option", 1, false, "ALTBB;X;1|XALTB;Y;2|", "", "ALTBB;X;1|XALTB;Y;2|", "<none>"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A null key name drops the whole section, so rows and types left by the case before cannot
    // decide this one.
    plat::WritePrivateProfileString("HotKeyButtons", nullptr, nullptr, dov::GetIniPath());
    plat::WritePrivateProfileString("HotKeyType", nullptr, nullptr, dov::GetIniPath());
    if (c.oldType)
      dov::WriteIniString("HotKeyType", "ALTB", c.oldType);
    if (*c.lite)
      dov::WriteIniString("HotKeyButtons", "Option PointNClick Lite", c.lite);
    if (*c.pnc)
      dov::WriteIniString("HotKeyButtons", "PointNClick", c.pnc);
    if (c.remove) {
      // A delete takes two calls: the first removes the key from its sections, the second, with no
      // request, only prunes the button rows.
      DeleteHotKeySettings("ALTB");
      SaveHotKeySettings("ALTB", {});
    } else {
      SaveHotKeySettings("ALTB", {.request = &r, .securityType = c.newType});
    }
    EXPECT_EQ(Buttons("Option PointNClick Lite"), c.liteAfter);
    EXPECT_EQ(Buttons("PointNClick"), c.pncAfter);
  }
}

// The 120 names run from 20 to 22 characters, 2530 in all without separators, so a name list read
// into one small buffer would miss rows.
TEST_F(HotKeySettingsTest, PruningVisitsEveryButtonRowHoweverMany) {
  // Far more names than a 1024-byte list holds.
  for (int n = 0; n < 120; ++n)
    dov::WriteIniString("HotKeyButtons", "Window kind number " + std::to_string(n), "F9;GO;1|F8;STOP;2|");
  EXPECT_EQ(HotKeyButtonKinds().size(), 120u);
  EXPECT_TRUE(RemoveHotKeyFromButtons("F9"));
  // Steps of 17 sample eight rows, from the first, 0, to the last, 119, so a list cut short at its
  // end is noticed.
  for (int n = 0; n < 120; n += 17)
    EXPECT_EQ(Buttons("Window kind number " + std::to_string(n)), "F8;STOP;2|") << n;
  // The second call finds no F9 item left and must report no change, since callers reload the open
  // rows on true.
  EXPECT_FALSE(RemoveHotKeyFromButtons("F9"));
}

TEST_F(HotKeySettingsTest, SecurityTypeCheck) {
  struct Case {
    const char *type; // nullptr: absent
    bool stockWindow;
    bool allowed;
  };
  // The comparison is exact: "is_stock" and "Stock" are not empty and match neither type text, so
  // they are refused even in a stock window.
  const Case cases[] = {
      {nullptr, true, true},      {nullptr, false, true},     {"", true, true},
      {"is_Stock", true, true},   {"is_Stock", false, false}, {"is_Option", false, true},
      {"is_Option", true, false}, {"is_stock", true, false},  {"Stock", true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.type ? c.type : "(absent)") + (c.stockWindow ? " stock" : " option"));
    // A null value deletes the key, which gives the absent case; "" keeps the key with empty text.
    // Both must allow either window.
    plat::WritePrivateProfileString("HotKeyType", "CTRLQ", c.type, dov::GetIniPath());
    std::string message;
    EXPECT_EQ(IsHotKeyForSecurityType("CTRLQ", message, c.stockWindow), c.allowed);
    // The message depends on the window alone and is expected for allowed keys too, so callers
    // must go by the return value and not by whether there is text.
    EXPECT_EQ(message, c.stockWindow ? "Hotkey is not for Stocks." : "Hotkey is not for Options.");
  }
}

TEST_F(HotKeySettingsTest, AWholeSectionReadsAsItsKeysOneByOne) {
  // Both spellings of ALT7 name one key and the first wins, so it reads is_Stock. The quotes and
  // blanks around the F5 value are dropped, and CTRLA counts as a key although it is empty: four
  // lines, three entries.
  testkit::WriteAll(dov::GetIniPath(), "[HotKeyType]\nalt7=is_Stock\nF5 = \"is_Option\" \nALT7=is_Option\nCTRLA=\n");
  const std::map<std::string, std::string> section = ReadHotKeySection("HotKeyType");
  for (const char *key : {"ALT7", "F5", "CTRLA"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(section.count(key), 1u);
    EXPECT_EQ(section.at(key), dov::GetIniString("HotKeyType", key, "<none>"));
  }
  EXPECT_EQ(section.size(), 3u);
  EXPECT_TRUE(ReadHotKeySection("HotKeyStrategy").empty());
}

TEST_F(HotKeySettingsTest, SeveralSectionsFromOneReadMatchTheirOwnReads) {
  // The file repeats the [HotKey] section and spells another section name in lower case. ALTC
  // stands under the second [HotKey] and must not appear in the result.
  testkit::WriteAll(dov::GetIniPath(), "[HotKey]\nALTB=00\naltb=11\n[HotKeyType]\nalt7=is_Stock\n"
                                       "[hotkeystrategy]\nF5 = \"VWAP\" \n[HotKey]\nALTC=22\n");
  const std::vector<std::map<std::string, std::string>> sections =
      ReadHotKeySections({"HotKey", "HotKeyStrategy", "HotKeyType", "HotKeyDisabled"});
  ASSERT_EQ(sections.size(), 4u);
  int n = 0;
  for (const char *name : {"HotKey", "HotKeyStrategy", "HotKeyType", "HotKeyDisabled"}) {
    SCOPED_TRACE(name);
    // Results come in the order the names were asked for, with an empty map holding the place of a
    // section the file does not have.
    EXPECT_EQ(sections[n++], ReadHotKeySection(name));
  }
  // The first spelling of a key, of the first section of the name.
  EXPECT_EQ(sections[0], (std::map<std::string, std::string>{{"ALTB", "00"}}));
  EXPECT_EQ(sections[1], (std::map<std::string, std::string>{{"F5", "VWAP"}}));
  EXPECT_TRUE(sections[3].empty());
}

TEST(HotKeyNameTest, NamesAndTheirParts) {
  struct Case {
    const char *name;
    bool valid;
    HotKeyParts parts;
  };
  // Splitting is plain text work and does not test the name: "ALT" is no valid name yet splits
  // into "AL" and "T", and "F13" is still a prefix alone.
  const Case cases[] = {
      {"ALT7", true, {"ALT", "7"}},  {"ALTZ", true, {"ALT", "Z"}},  {"CTRL0", true, {"CTRL", "0"}},
      {"F1", true, {"F1", ""}},      {"F12", true, {"F12", ""}},    {"F13", false, {"F13", ""}},
      {"F", false, {"", ""}},        {"alt7", false, {"alt", "7"}}, {"ALT", false, {"AL", "T"}},
      {"ALTa", false, {"ALT", "a"}}, {"", false, {"", ""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsHotKeyName(c.name), c.valid);
    EXPECT_EQ(SplitHotKeyName(c.name), c.parts);
  }
}

} // namespace
} // namespace qel
