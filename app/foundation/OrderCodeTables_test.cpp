/*
 * Checks the order code lookups against literal words and codes, mostly through case tables and
 * small loops. The tests share no fixture or data, so they can run in any order. Several
 * expectations on sides, time-in-force codes and FindTokenValue depend on dov::dialect behind the
 * wrappers, so a change there can fail them too. Besides known values they cover null, empty,
 * unknown and out-of-range input.
 */
#include "app/foundation/OrderCodeTables.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qel {

namespace {

TEST(OrderCodeTablesTest, SideWordsToCodes) {
  struct Case {
    const char *word;
    char code;
    // 0 where the basic lookup refuses the word, as for the execution form BOT, which the full
    // lookup still maps to '1'.
    char basic;
  } cases[] = {
      {"BUY", '1', '1'},
      {"buy put", '1', 0},
      {"BOT", '1', 0},
      {"SL", '2', '2'},
      {"SLD", '2', 0},
      {"BUY MINUS", '3', '3'},
      {"SL PLUS", '4', '4'},
      {"SSHRT", '5', '5'},
      {"SLD SHRT", '5', 0},
      {"sshrt exempt", '6', '6'},
      {"SSHRT*EXEMPT", '6', 0},
      {"SSTEX", '6', 0},
      {"CROSS", '8', 0},
      {"CRSHRT", '9', 0},
      {"BOT CROSS", 'H', 0},
      {"SL CROSS", 'I', 0},
      {"SLD SHRT CROSS", 'J', 0},
      {"SSHRT EXEMPT CROSS", 'K', 0},
      {"SHORT", 0, 0},
      {"", 0, 0},
      {"BUY ", 0, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(GetFixSideCode(c.word), c.code) << c.word;
    EXPECT_EQ(GetFixSideCodeBasic(c.word), c.basic) << c.word;
  }
  EXPECT_EQ(GetFixSideCode(nullptr), 0);
  EXPECT_EQ(GetFixSideCodeBasic(nullptr), 0);
}

TEST(OrderCodeTablesTest, SideCodesToWords) {
  EXPECT_EQ(GetSideWord('5', 1), "SSHRT");
  EXPECT_EQ(GetSideWord('5', 0), "SLD SHRT");
  // Any form but 1 means the execution form, so 2 answers like 0.
  EXPECT_EQ(GetSideWord('5', 2), "SLD SHRT");
  EXPECT_EQ(GetSideWord('1', 0), "BOT");
  EXPECT_EQ(GetSideWord(0, 1), "?");
  EXPECT_EQ(GetSideWord('Z', 1), "??");
  EXPECT_EQ(GetSideWord('K', 1), "SSHRT EXEMPT CROSS");

  // The dialect has a word for 'K', as the check above shows, but the filter in GetOrderSideWord
  // keeps it back.
  EXPECT_EQ(GetOrderSideWord('K'), "");
  EXPECT_EQ(GetOrderSideWord('7'), "");
  EXPECT_EQ(GetOrderSideWord('J'), "SSHRT CROSS");
  EXPECT_EQ(GetOrderSideWord('6'), "SSHRT EXEMPT");
  EXPECT_EQ(GetSideWordString('6'), "SSHRT EXEMPT");
  EXPECT_EQ(GetSideWordString('H'), "");
  EXPECT_EQ(GetSideWordString(0), "");

  // Ties the two button arrays together: the word at an index has to translate to the code at the
  // same index.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(GetFixSideCode(SideWordsByIndex[i]), SideCodesByIndex[i]);
}

TEST(OrderCodeTablesTest, TimeInForceCodesAndNames) {
  // The word has a code but the code has no word, so this pair does not round-trip.
  EXPECT_EQ(GetTifCode("gtd"), '6');
  EXPECT_EQ(GetTifNameFromCode('6'), "?");
  EXPECT_EQ(GetTifNameFromCode('3'), "OC");
  EXPECT_EQ(GetTifNameFromCode('D'), "DAA");
  EXPECT_EQ(GetTifNameFromCode('Q'), "?");
  EXPECT_EQ(GetTifCode("IOC"), 0); // the name is not the word
  EXPECT_EQ(GetTifCode(nullptr), 0);

  EXPECT_EQ(GetTifName("DAY"), "DAY");
  EXPECT_EQ(GetTifName("OC"), "IOC");
  EXPECT_EQ(GetTifName("FOK"), "FOK");
  EXPECT_EQ(GetTifName("WEIRD"), "WEIRD");
  EXPECT_EQ(GetTifName("day"), "day"); // exact comparison
  EXPECT_EQ(GetTifName(nullptr), "");

  EXPECT_EQ(GetTifEntryName("IOC"), "OC");
  EXPECT_EQ(GetTifEntryName("GTT"), "DAY");
  // Names match in exact case, unlike the words passed to GetTifCode.
  EXPECT_EQ(GetTifEntryName("ioc"), "");
  EXPECT_EQ(GetTifEntryName(nullptr), "");
  EXPECT_EQ(GetTifEntryDescription("DAA"), "Good For morning session");
  EXPECT_EQ(GetTifEntryDescription(nullptr), "");

  // Every order word of the table has a dialect code.
  for (const TifEntry &entry : TifTable)
    EXPECT_NE(GetTifCode(std::string(entry.orderWord).c_str()), 0);
}

TEST(OrderCodeTablesTest, TimeInForceListsByMode) {
  auto mode2 = GetTifList(1, 2);
  // The seven names of mode 2 plus the appended GTC.
  ASSERT_EQ(mode2.size(), 8u);
  EXPECT_EQ(mode2.front(), "DAY");
  EXPECT_EQ(mode2.back(), "GTC");
  EXPECT_EQ(GetTifList(0, 4), (std::vector<std::string>{"DAY", "FOK", "GFT", "GTT", "IOC", "OPG"}));
  EXPECT_EQ(GetTifList(0, 7), (std::vector<std::string>{"DAY", "FOK", "GTN", "IOC", "OPG"}));
  // An unknown mode gives nothing at all, even with the flag set.
  EXPECT_TRUE(GetTifList(1, 9).empty());
  EXPECT_TRUE(GetTifList(1, -1).empty());
  EXPECT_EQ(GetTifList(2, 3).back(), "GTC"); // any non-zero flag
}

TEST(OrderCodeTablesTest, CapacityAdjustment) {
  struct Case {
    char in;
    // side and program may be null, which counts as not given; an empty program counts the same.
    const char *side;
    uint8_t mm;
    const char *program;
    char out;
  } cases[] = {
      {'P', "SSHRT EXEMPT", 0, "", 'E'}, {'P', "sshrt exempt", 0, nullptr, 'E'},
      {'A', "SSHRT EXEMPT", 0, "", 'B'}, {'P', "SSHRT EXEMPT", 1, "", 'O'}, // step 2 reads the letter as given
      {'I', "SSHRT EXEMPT", 1, "", 'H'},                                    // no market-maker form: step 1 stays
      {'E', "BUY", 1, "", 'L'},          {'E', "BUY", 2, "", 'E'},          // only flag 1 counts
      {'I', "BUY", 0, "PT", 'K'},        {'P', "SSHRT EXEMPT", 1, "PT", 'C'},
      {'W', "SL", 0, "PT", 'N'},         {'Q', "SSHRT EXEMPT", 1, "PT", 'Q'},
      {'P', nullptr, 0, nullptr, 'P'},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(AdjustCapacityForShortExempt(c.in, c.side, c.mm, c.program), c.out)
        << c.in << " " << (c.side ? c.side : "null") << " " << int(c.mm);
  }
}

TEST(OrderCodeTablesTest, CapacityLetters) {
  for (char c : std::string("ABCDEFHIJKLMNOPRSTUWXYZ"))
    EXPECT_TRUE(IsOrderCapacityLetter(c)) << c;
  for (char c : std::string("GQV*a 1-\"\n"))
    EXPECT_FALSE(IsOrderCapacityLetter(c)) << int(c);
  EXPECT_FALSE(IsOrderCapacityLetter(0));
  // A byte above 127, negative where char is signed, must not match either.
  EXPECT_FALSE(IsOrderCapacityLetter('\x80'));
}

TEST(OrderCodeTablesTest, PriceKinds) {
  EXPECT_EQ(GetPriceTypeName(kPriceKindMidpoint), "Midpoint");
  EXPECT_EQ(GetPriceTypeName(0), "None");
  EXPECT_EQ(GetPriceTypeName(6), "None");
  EXPECT_EQ(GetPriceTypeCode("  midpoint\t"), kPriceKindMidpoint);
  EXPECT_EQ(GetPriceTypeCode("Fixed"), kPriceKindFixed);
  EXPECT_EQ(GetPriceTypeCode("MID"), kPriceKindNone);
  EXPECT_EQ(GetPriceTypeCode(""), kPriceKindNone);
  // Feeds each name back to the reader, so a spelling changed in only one of the two functions
  // shows up.
  for (int kind = 1; kind <= 5; ++kind)
    EXPECT_EQ(GetPriceTypeCode(GetPriceTypeName(kind)), kind);
}

TEST(OrderCodeTablesTest, MonthCodes) {
  // Filled with 'x' so that a byte the function does not write can be seen.
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_TRUE(GetMonthCode(buf, 3));
  EXPECT_EQ(std::string(buf, 3), "JAN");
  EXPECT_EQ(buf[3], 'x'); // no terminator written
  // Offset 37 leaves only two characters of DEC; the third place gets a zero byte.
  EXPECT_TRUE(GetMonthCode(buf, 37));
  EXPECT_EQ(buf[0], 'E');
  EXPECT_EQ(buf[1], 'C');
  EXPECT_EQ(buf[2], '\0');
  // Known content again, to show that a refused offset writes nothing.
  std::memcpy(buf, "zzz", 3);
  EXPECT_FALSE(GetMonthCode(buf, 39));
  EXPECT_FALSE(GetMonthCode(buf, -3));
  EXPECT_EQ(std::string(buf, 3), "zzz");

  // Starts at a value no lookup gives, so that a missing write would show.
  int month = 99;
  EXPECT_TRUE(MonthCodeToIndex("JAN", month));
  EXPECT_EQ(month, 1);
  EXPECT_TRUE(MonthCodeToIndex("DEC", month));
  EXPECT_EQ(month, 12);
  EXPECT_TRUE(MonthCodeToIndex("...", month));
  EXPECT_EQ(month, 0);
  EXPECT_TRUE(MonthCodeToIndex("ANF", month));
  EXPECT_EQ(month, 1);
  // Non-zero beforehand, to show that a failed lookup clears it.
  month = 5;
  EXPECT_FALSE(MonthCodeToIndex("jan", month));
  EXPECT_EQ(month, 0);
  EXPECT_FALSE(MonthCodeToIndex("JANUARY", month));
  EXPECT_FALSE(MonthCodeToIndex("JA", month));
  EXPECT_FALSE(MonthCodeToIndex(nullptr, month));
}

TEST(OrderCodeTablesTest, FindTokenValue) {
  EXPECT_EQ(FindTokenValue("Y", "ACCT.TR Y-PAR.1 A-SELFLOC Y-PAR.2"), "PAR.1");
  EXPECT_EQ(FindTokenValue("Y", "XY-1 A-2"), "");
  EXPECT_EQ(FindTokenValue("A", "   A-X   "), "X");
  EXPECT_EQ(FindTokenValue("Y", ("Y-" + std::string(40, 'v')).c_str()).size(), 31u);
  EXPECT_EQ(FindTokenValue("Y", "Y-"), "");
  EXPECT_EQ(FindTokenValue(nullptr, "Y-1"), "");
  EXPECT_EQ(FindTokenValue("Y", nullptr), "");
  // Only the first 255 characters of the text are searched.
  std::string far = std::string(260, 'a') + " Y-1";
  // The token begins at position 261, behind the part that is read.
  EXPECT_EQ(FindTokenValue("Y", far.c_str()), "");
  // The name is cut to 14 characters.
  EXPECT_EQ(FindTokenValue("ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMN-7"), "7");
}

TEST(OrderCodeTablesTest, FindTokenValueString) {
  EXPECT_EQ(FindTokenValueString("Y", "A-1 Y-PAR.2 B-3"), "PAR.2");
  // The value ends at the next blank, so the words behind it do not join it.
  EXPECT_EQ(FindTokenValueString("B", "A-1 Y-PAR.2 B-3 and the rest"), "3");
  // 300 characters come back whole, where the limited lookup stops at 31.
  EXPECT_EQ(FindTokenValueString("A", "A-" + std::string(300, 'q')), std::string(300, 'q'));
  EXPECT_EQ(FindTokenValueString("Y", "XY-1"), "");
  // Refused although the text literally holds "A B-"; a token name is one word.
  EXPECT_EQ(FindTokenValueString("A B", "A B-1"), "");
  EXPECT_EQ(FindTokenValueString("", "A-1"), "");
  EXPECT_EQ(FindTokenValueString("A", ""), "");
}

} // namespace

} // namespace qel
