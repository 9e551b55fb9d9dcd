/*
 * Checks how a CDovFix message parses, stores, changes and writes tagged fields in two forms: an
 * element with quoted attributes, and a raw text of tag=value pairs ended by the byte 1. Most
 * tests follow the same path: fill a message by Parse or by setters, read fields back with
 * GetField, then compare the whole text that Format writes. Tests of the message class run in a
 * fixture that fixes the clock and resets tables shared by the whole process, so expected times,
 * day codes and table counts are exact. The remaining tests call dialect helpers directly: text
 * cutting, number reading, side codes and order price types.
 */
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/testing/DialectTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Clock.h"

namespace dov {
namespace {

using namespace std::string_literals;

// 2026-01-05 14:30:00 UTC is 09:30:00 in New York; the day code is "a15".
class DovFixTest : public ::testing::Test {
protected:
  // The tables outlive a single message, so what one test puts in them would still be there for
  // the next. Resetting before and after lets a test expect exact counts, such as 2 or 511
  // interned texts, whatever ran earlier in the process.
  void SetUp() override { dialect_testing::ResetProcessTables(); }
  void TearDown() override { dialect_testing::ResetProcessTables(); }

  // The clock has to be declared before the scope object that refers to it: members are built in
  // declaration order and destroyed in reverse, so m_scoped is gone before m_clock is.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

// The start value tells two outcomes apart. A refused message makes Format empty the output, while
// a message without field order leaves it alone, so a result of "untouched" means that nothing was
// written at all.
std::string FormatOf(CDovFix &msg, bool raw) {
  std::string out = "untouched";
  msg.Format(out, raw);
  return out;
}

// The same cut is made twice, once into a string that already has content and once as a fresh
// copy, and both must agree. The earlier contents are empty, short and heap-sized, so leftovers of
// the old value would show. With a maximum of 7, "1234567" just fits and "12345678" loses its last
// character.
TEST(DialectCutTest, ARecordsMemberTakesTheCutTextInPlaceAsACutCopy) {
  const char *const texts[] = {nullptr, "", "A", "ACC7", "1234567", "12345678", "a text long past any cut of a field"};
  const std::string members[] = {"", "OLD", "a member long enough to live on the heap, not in the string"};
  for (const char *text : texts) {
    for (const size_t max : {size_t{1}, size_t{7}, size_t{19}}) {
      for (const std::string &before : members) {
        std::string fromText = before;
        dialect::AssignCut(fromText, text, max);
        EXPECT_EQ(fromText, dialect::CutC(text, max)) << (text ? text : "(null)") << " " << max << " " << before;
        // Only the pointer overload takes null. Building a std::string_view from a null pointer is
        // undefined, so the view half of the check is left out for that text.
        if (!text)
          continue;
        std::string fromView = before;
        dialect::AssignCut(fromView, std::string_view(text), max);
        EXPECT_EQ(fromView, dialect::Cut(text, max)) << text << " " << max << " " << before;
      }
    }
  }
}

// A new message is not empty: the constructor stores tag 60 from the clock. The numeric readers
// pack the same moment as decimal digits, so 09:30:00 reads as 9 * 10000 + 30 * 100 = 93000, with
// no leading zero.
TEST_F(DovFixTest, NewMessageCarriesTheNewYorkTimeAndDayCode) {
  CDovFix msg;
  EXPECT_EQ(CDovFix::TodayDateCode(), "a15");
  EXPECT_EQ(CDovFix::StartDatePrefix(), "20260105-");
  EXPECT_STREQ(msg.GetField(60), "20260105-09:30:00");
  EXPECT_EQ(msg.GetTransactDate(), 20260105);
  EXPECT_EQ(msg.GetTransactTime(), 93000);
}

// With neither tag 10033 nor 10034 given, the id is still assembled as day code, dash, empty
// branch, dash, empty sequence. Parsing accepts that and counts the two fields, but Format returns
// 0 and clears the output, so a successful parse does not mean the message can be written.
TEST_F(DovFixTest, ElementFormWithoutClOrdIDBuildsOneAndIsRefusedOnOutput) {
  CDovFix msg;
  EXPECT_EQ(msg.Parse(R"(<DOVFIX 35="D" 38="100"/>)", false), 2);
  EXPECT_EQ(msg.GetClOrdID(), "a15--");
  EXPECT_STREQ(msg.GetField(35), "D");
  EXPECT_EQ(msg.GetFieldInt(38), 100);
  std::string out = "x";
  EXPECT_EQ(msg.Format(out, false), 0);
  EXPECT_EQ(out, "");
}

// Tags 10033 and 10034 supply the branch and sequence of the missing id: "a15", "ABC" and "42" are
// joined by dashes. Both stay ordinary fields as well, which is why the count is 3 and not 1.
TEST_F(DovFixTest, ElementFormBuildsClOrdIDFromBranchAndSequence) {
  CDovFix msg;
  EXPECT_EQ(msg.Parse(R"(<DOVFIX 35="D" 10033="ABC" 10034="42"/>)", false), 3);
  EXPECT_EQ(msg.GetClOrdID(), "a15-ABC-42");
  EXPECT_EQ(msg.GetClOrdIDBranch(), "ABC");
  EXPECT_EQ(msg.GetClOrdIDSequence(), 42);
}

// The text has seven attributes but Parse returns 5, because tags 11 and 11000 are held apart from
// the field list and not counted. On output the id comes first and the customer extra last. Tag 60
// from the constructor is absent, since a parse replaces the order of fields.
TEST_F(DovFixTest, ElementFormRoundTrip) {
  const std::string text =
      R"(<DOVFIX 11="a15-ABC-12" 35="D" 54="1" 38="100" 55="IBM" 44="25.500000" 11000="T-ACC XD-20260320"/>)";
  CDovFix msg;
  EXPECT_EQ(msg.Parse(text, false), 5);
  EXPECT_EQ(msg.GetCustomerExtra(), "T-ACC XD-20260320");
  EXPECT_EQ(FormatOf(msg, false), text);
  // The raw form carries no ClOrdID.
  EXPECT_EQ(FormatOf(msg, true), "35=D\x01"
                                 "54=1\x01"
                                 "38=100\x01"
                                 "55=IBM\x01"
                                 "44=25.500000\x01"
                                 "11000=T-ACC XD-20260320\x01");
}

// The element form is all or nothing: a break anywhere gives 0 and no readable field, even when
// tag 35 was complete before the break. The order that the constructor began with is dropped too,
// so HasTagOrder is false and Format has nothing to walk.
TEST_F(DovFixTest, BrokenElementFormsFailAndLeaveNoFieldOrder) {
  const char *texts[] = {
      R"(<DOVFIX 35="D" 38="100")",                        // no "/>"
      R"(DOVFIX 35="D"/>)",                                // no '<'
      R"(<DovFix 35="D"/>)",                               // the element name is compared with its case
      "<DOVFIX",                                           // no blank after the name
      R"(<DOVFIX 35"D"/>)",                                // no '='
      R"(<DOVFIX 35="D/>)",                                // no closing quote
      R"(<DOVFIX 1234567890123456="D"/>)",                 // a tag name of 16 digits
      R"(<DOVFIX 99999999999999999999999999999935="D"/>)", // far more digits than a number holds
      "<DOVFIX 35=",                                       // '=' at the very end
      "<DOVFIX 35=\"",                                     // quote at the very end
      "",
  };
  for (const char *text : texts) {
    CDovFix msg;
    EXPECT_EQ(msg.Parse(text, false), 0) << text;
    EXPECT_FALSE(msg.HasTagOrder()) << text;
    EXPECT_EQ(msg.GetField(35), nullptr) << text;
    std::string out = "kept";
    msg.Format(out, false);
    EXPECT_EQ(out, "kept") << "a message without field order leaves the output alone: " << text;
  }
}

// What follows a value is checked after different kinds of field, since tags 11, 11000, unknown
// tags, times and interned texts are stored in different ways. The count covers listed fields
// only: a last tag of 11, 11000 or 99999 adds nothing to the 1 for tag 35. A slash ends the
// element only together with the closing bracket after it; otherwise reading goes on.
TEST_F(DovFixTest, ElementEndsAfterAnyKindOfLastField) {
  struct Case {
    const char *text;
    int count;
  };
  const Case cases[] = {
      {R"(<DOVFIX 35="D" 38="100"/>)", 2},               // a plain value last
      {R"(<DOVFIX 35="D" 11="a15-ABC-12"/>)", 1},        // ClOrdID, kept apart, last
      {R"(<DOVFIX 35="D" 11000="T-ACC"/>)", 1},          // the customer extra last
      {R"(<DOVFIX 35="D" 99999="x"/>)", 1},              // a tag outside the table last
      {R"(<DOVFIX 35="D" 52="20261215-14:30:05"/>)", 2}, // a time last
      {R"(<DOVFIX 35="D" 49="ROUTER01"/>)", 2},          // an interned text last
      {R"(<DOVFIX 35="D" 38="100" />)", 2},              // a blank before the end
      {R"(<DOVFIX 35="D" 38="100"  58="x y"/>)", 3},     // two blanks between fields
      {R"(<DOVFIX 35="D" 38="100"/>trailing)", 2},       // text after the end
      {R"(<DOVFIX 35="D" 38="100"/ 44="1"/>)", 3},       // a lone '/' is no end
      {R"(<DOVFIX 35="D" 38="100"/)", 0},                // '/' at the very end
  };
  for (const Case &c : cases) {
    CDovFix msg;
    EXPECT_EQ(msg.Parse(c.text, false), c.count) << c.text;
    // The element that stops at a lone slash had read two good fields, yet its count is 0 and it
    // must have no order left. The two results have to agree for each text.
    EXPECT_EQ(msg.HasTagOrder(), c.count > 0) << c.text;
  }
}

TEST_F(DovFixTest, RawFormKeepsWhatWasReadBeforeABreak) {
  CDovFix msg;
  // The literals are split after the separator on purpose of the language: a hex escape takes in
  // as many hex digits as follow it, so writing 38 straight after \x01 would make one longer
  // escape instead of a separator and a tag.
  EXPECT_EQ(msg.Parse("35=D\x01"
                      "38=100\x01"
                      "55=IBM",
                      true),
            2);
  // A raw field counts only once its separator is read. Tags 35 and 38 are complete and stay,
  // while 55=IBM has no ending byte and is dropped without undoing the others, unlike the element
  // form, where a break discards everything.
  EXPECT_STREQ(msg.GetField(38), "100");
  EXPECT_EQ(msg.GetField(55), nullptr);
}

// Tag 11 is readable through GetClOrdID but is neither counted nor listed. As the raw form writes
// only listed fields and the customer extra, the id disappears from raw output although the
// message still has it.
TEST_F(DovFixTest, RawFormMovesClOrdIDOutOfTheFieldList) {
  CDovFix msg;
  EXPECT_EQ(msg.Parse("35=D\x01"
                      "11=X\x01",
                      true),
            1);
  EXPECT_EQ(msg.GetClOrdID(), "X");
  EXPECT_EQ(FormatOf(msg, true), "35=D\x01");
}

// A tag has one value however often it is given, and the last one wins. The element parse still
// lists the tag at both places, so 200 is written twice and the 100 is gone; the raw parse lists
// it once.
TEST_F(DovFixTest, RepeatedTagIsListedTwiceInElementFormOnceInRawForm) {
  CDovFix element;
  element.Parse(R"(<DOVFIX 11="a15-ABC-1" 38="100" 38="200"/>)", false);
  EXPECT_EQ(FormatOf(element, false), R"(<DOVFIX 11="a15-ABC-1" 38="200" 38="200"/>)");
  CDovFix raw;
  raw.Parse("38=100\x01"
            "38=200\x01",
            true);
  EXPECT_EQ(FormatOf(raw, true), "38=200\x01");
}

// Tags are checked against the table's range before they are narrowed. 65547 is 65536 + 11, so
// cutting it to sixteen bits would replace the id with "EVIL"; 99999999999 does not fit in 32 bits
// either. The parse steps over such tags and returns 1 for tag 35, StoreField returns false and
// GetField returns null.
TEST_F(DovFixTest, TagsOutsideTheTableAreIgnoredNeverWrapped) {
  CDovFix msg;
  // 65547 would be tag 11 in sixteen bits.
  EXPECT_EQ(msg.Parse(R"(<DOVFIX 11="a15-ABC-1" 65547="EVIL" 0="Z" 40000="Y" 99999999999="W" 35="D"/>)", false), 1);
  EXPECT_EQ(msg.GetClOrdID(), "a15-ABC-1");
  EXPECT_EQ(FormatOf(msg, false), R"(<DOVFIX 11="a15-ABC-1" 35="D"/>)");
  EXPECT_FALSE(msg.StoreField(40000, "x"));
  EXPECT_FALSE(msg.StoreField(0, "x"));
  EXPECT_EQ(msg.GetField(40000), nullptr);
  EXPECT_EQ(msg.GetField(-1), nullptr);
}

// A time may be kept in a packed form only if reading it gives the same text again; the one
// accepted difference is a fraction of ".000", which is lost. Anything else, such as 99 minutes, a
// letter among the digits or an X where the dot belongs, has to come back character for character.
TEST_F(DovFixTest, TimesOfTodayArePackedAndReadBack) {
  struct Case {
    const char *stored;
    const char *read_back;
  } cases[] = {
      {"20260105-14:30:05", "20260105-14:30:05"},
      {"20260105-14:30:05.000", "20260105-14:30:05"}, // ".000" is not kept
      {"20260105-14:30:05.123", "20260105-14:30:05.123"},
      {"20260104-14:30:05", "20260104-14:30:05"}, // another day stays text
      {"20260105-14:99:05", "20260105-14:99:05"}, // would not read back the same
      {"20260105-1a:30:05", "20260105-1a:30:05"},
      {"20260105-14:30:05X123", "20260105-14:30:05X123"},
      {"20260105-23:59:59.999", "20260105-23:59:59.999"},
  };
  for (const Case &c : cases) {
    CDovFix stored;
    // Both ways in are covered, a setter on tag 60 and a raw parse of tag 52, because a value must
    // read back alike whichever way it was stored.
    stored.SetField(60, c.stored);
    EXPECT_STREQ(stored.GetField(60), c.read_back) << c.stored;
    CDovFix parsed;
    // The s suffix makes the first operand a std::string, without which two character pointers
    // would be added. The trailing separator is needed too: a raw field without one is not stored.
    parsed.Parse("52="s + c.stored + "\x01", true);
    EXPECT_STREQ(parsed.GetField(52), c.read_back) << c.stored;
  }
}

// Texts that repeat across messages are kept once in a table of the process. "Order rejected" and
// "ROUTER01" enter it, "SHORT" with its 5 characters does not, and the second message finds the
// first text already there, so the count stays at 2.
TEST_F(DovFixTest, LongHeaderTextsAreInternedOncePerRun) {
  CDovFix a;
  a.Parse("58=Order rejected\x01"
          "49=SHORT\x01"
          "56=ROUTER01\x01",
          true);
  CDovFix b;
  b.Parse("58=Order rejected\x01", true);
  EXPECT_STREQ(a.GetField(58), "Order rejected");
  // On two character pointers EXPECT_EQ compares addresses, not letters. Equal addresses prove
  // that both messages point at one stored text; EXPECT_STREQ would pass for two separate copies
  // as well.
  EXPECT_EQ(a.GetField(58), b.GetField(58)) << "one text for the whole run";
  EXPECT_STREQ(a.GetField(49), "SHORT");
  EXPECT_EQ(CDovFix::InternedTextCount(), 2u); // "SHORT" is too short
}

// The table takes 511 texts and no more. The messages of the loop are destroyed at once, but their
// texts stay counted. A further text leaves the count unchanged and is still stored and read back,
// so a full table costs sharing and never a value.
TEST_F(DovFixTest, The512thInternedTextIsKeptPlainly) {
  for (int i = 0; i < 511; ++i) {
    CDovFix msg;
    msg.SetField(58, "Reason number " + std::to_string(i));
  }
  EXPECT_EQ(CDovFix::InternedTextCount(), 511u);
  CDovFix msg;
  msg.SetField(58, "One reason too many");
  EXPECT_EQ(CDovFix::InternedTextCount(), 511u);
  EXPECT_STREQ(msg.GetField(58), "One reason too many");
}

// Low bytes at the start of a value must not be mistaken for a mark of how the value is stored.
// Tags 58, 55 and 60 are tried because they can hold an interned text, a plain text and a time,
// and what they read back must equal what was parsed.
TEST_F(DovFixTest, ValuesBeginningWithMarkerBytesStayText) {
  CDovFix msg;
  msg.Parse("58=\x02\x03x\x01"
            "55=\x04z\x01",
            true);
  EXPECT_STREQ(msg.GetField(58), "\x02\x03x");
  EXPECT_STREQ(msg.GetField(55), "\x04z");
  std::string out;
  // The returned length has to match the text as written, so a leading control byte may change
  // neither the content nor the count.
  int n = msg.Format(out, true);
  EXPECT_EQ(n, static_cast<int>(out.size()));
  EXPECT_EQ(out, "58=\x02\x03x\x01"
                 "55=\x04z\x01");
  CDovFix element;
  // The element parse accepts the byte 1 inside a quoted value, as only the quote ends it there.
  // Writing is stricter: Format refuses such a value in the element form.
  element.Parse("<DOVFIX 58=\"\x01\x01\x01\x01\" 60=\"\x02\"/>", false);
  EXPECT_STREQ(element.GetField(58), "\x01\x01\x01\x01");
  EXPECT_STREQ(element.GetField(60), "\x02");
}

// Storing to a listed tag changes its value and keeps its place, so 38 stays between 35 and 55
// with the new 200. An empty or null text returns false and leaves the old value standing; it does
// not remove the field.
TEST_F(DovFixTest, StoreKeepsFirstPlaceAndRefusesEmptyTexts) {
  CDovFix msg;
  msg.SetField(35, "D");
  msg.SetField(38, "100");
  msg.SetField(tag::kSymbol, "IBM");
  msg.SetField(38, "200");
  EXPECT_FALSE(msg.StoreField(55, ""));
  EXPECT_FALSE(msg.StoreField(55, nullptr));
  EXPECT_STREQ(msg.GetField(55), "IBM");
  msg.SetBranch("ABC");
  msg.SetSequence(7);
  // The id is written first although its parts were set last, and tag 60 follows because the
  // constructor stored it before the others. SetSequence also lists tag 10034 as a field, while
  // SetBranch adds only to the id.
  EXPECT_EQ(FormatOf(msg, false),
            R"(<DOVFIX 11="a15-ABC-7" 60="20260105-09:30:00" 35="D" 38="200" 55="IBM" 10034="7"/>)");
}

// Removing a field clears its entry but does not close the gap in the order, so a blank is left
// before the end mark. The customer extra then brings its own blank, which gives two in a row. A
// second removal of the same tag, or one of a tag never listed, returns false.
TEST_F(DovFixTest, RemovedLastFieldLeavesTheBlankBeforeTheEnd) {
  CDovFix msg;
  msg.Parse(R"(<DOVFIX 11="a15-AB-1" 35="D" 38="100"/>)", false);
  EXPECT_TRUE(msg.RemoveField(38));
  EXPECT_EQ(FormatOf(msg, false), R"(<DOVFIX 11="a15-AB-1" 35="D" />)");
  msg.SetCustomerExtra("Q-X");
  EXPECT_EQ(FormatOf(msg, false), R"(<DOVFIX 11="a15-AB-1" 35="D"  11000="Q-X"/>)");
  EXPECT_FALSE(msg.RemoveField(38)) << "no longer listed";
  EXPECT_FALSE(msg.RemoveField(999));
}

// Two entries share the single value 200. Removal turns the first entry into -1 and drops that
// value, so the second entry, still 38, has nothing left to print. The order therefore keeps its
// size of 2, and its length is not the number of fields present.
TEST_F(DovFixTest, RemovingARepeatedTagRemovesOnlyItsFirstEntry) {
  CDovFix msg;
  msg.Parse(R"(<DOVFIX 11="a15-AB-1" 38="100" 38="200"/>)", false);
  EXPECT_TRUE(msg.RemoveField(38));
  ASSERT_EQ(msg.GetTagOrder().size(), 2u);
  EXPECT_EQ(msg.GetTagOrder()[0], -1);
  EXPECT_EQ(msg.GetTagOrder()[1], 38);
  // The parsed value is gone; the later entry finds nothing to write.
  EXPECT_EQ(FormatOf(msg, false), R"(<DOVFIX 11="a15-AB-1" />)");
}

// Parsed values and values stored by setters lie in separate layers, with the parsed one on top.
// Removing the parsed 10:00:00 makes the constructor's 09:30:00 readable again, but its tag is no
// longer in the order. GetField and Format can thus disagree about whether tag 60 is there.
TEST_F(DovFixTest, RemovalUncoversAValueStoredBeforeTheParse) {
  CDovFix msg; // TransactTime stored by the constructor
  msg.Parse(R"(<DOVFIX 11="a15-AB-1" 60="20260105-10:00:00"/>)", false);
  EXPECT_STREQ(msg.GetField(60), "20260105-10:00:00");
  EXPECT_TRUE(msg.RemoveField(60));
  EXPECT_STREQ(msg.GetField(60), "20260105-09:30:00");
  EXPECT_EQ(FormatOf(msg, false), R"(<DOVFIX 11="a15-AB-1" />)");
}

TEST_F(DovFixTest, HighSlotsBehaveLikeLowSlots) {
  // Give the first 64 slots away so that the next tags land above them.
  {
    CDovFix filler;
    // 70 different tags are stored, more than the 64 low slots. The assignment of tags to slots
    // lasts beyond the filler message, which is why the filler can go out of scope before the real
    // check starts.
    for (int tag = 1000; tag < 1070; ++tag)
      filler.SetField(tag, "x");
  }
  CDovFix msg;
  // The value of a high slot at offset 0 of the compact buffer.
  EXPECT_EQ(msg.Parse("20001=first\x01"
                      "20002=second\x01",
                      true),
            2);
  // An offset of 0 is a valid place for a value and must not be read as "no value". Removing the
  // tag then has to make it unreadable, although its text was the very first in the buffer.
  EXPECT_STREQ(msg.GetField(20001), "first");
  EXPECT_TRUE(msg.RemoveField(20001));
  EXPECT_EQ(msg.GetField(20001), nullptr);
  // A store after the parse hides the parsed "second" and keeps the tag's place in the order, so
  // the field is written once, with the new text.
  EXPECT_TRUE(msg.StoreField(20002, "late"));
  EXPECT_STREQ(msg.GetField(20002), "late");
  EXPECT_EQ(FormatOf(msg, true), "20002=late\x01");
  // A second parse forgets the offsets of the first one.
  msg.Parse("35=D\x01", true);
  EXPECT_EQ(msg.GetField(20001), nullptr);
  EXPECT_STREQ(msg.GetField(20002), "late") << "late values outlive a parse";
}

// Values stored after a parse live in a small map that moves to the heap
// past a handful of entries: places, values and removals hold either way.
TEST_F(DovFixTest, ManyLateValuesKeepTheirPlacesAndValues) {
  CDovFix msg;
  msg.Parse(R"(<DOVFIX 11="a15-AB-1" 35="D" 38="100"/>)", false);
  // Tags 38 and 35 were already listed by the parse and keep their places at the front, whatever
  // their position here. The other eight are appended in the order of this array.
  const int tags[] = {58, 44, 99, 40, 10043, 54, 38, 200, 35, 10068};
  for (int tag : tags)
    EXPECT_TRUE(msg.StoreField(tag, ("v" + std::to_string(tag)).c_str()));
  for (int tag : tags)
    EXPECT_STREQ(msg.GetFieldText(tag), ("v" + std::to_string(tag)).c_str()) << tag;
  EXPECT_TRUE(msg.RemoveField(44));
  EXPECT_TRUE(msg.RemoveField(10043));
  EXPECT_TRUE(msg.RemoveField(58));
  EXPECT_EQ(msg.GetField(tag::kPrice), nullptr);
  EXPECT_EQ(FormatOf(msg, true), "35=v35\x01"
                                 "38=v38\x01"
                                 "99=v99\x01"
                                 "40=v40\x01"
                                 "54=v54\x01"
                                 "200=v200\x01"
                                 "10068=v10068\x01");
  for (int tag : {35, 38, 99, 40, 54, 200, 10068})
    EXPECT_TRUE(msg.RemoveField(tag)) << tag;
  // With all fields removed the result is empty and not "untouched": the order still has entries,
  // only cleared ones, so Format does write, and what it writes is an empty text.
  EXPECT_EQ(FormatOf(msg, true), "");
  // A removed tag can be stored again. It gets a new entry in the order and is written with the
  // new value, not with the earlier "v44".
  EXPECT_TRUE(msg.StoreField(44, "21.5"));
  EXPECT_STREQ(msg.GetField(tag::kPrice), "21.5");
  EXPECT_EQ(FormatOf(msg, true), "44=21.5\x01");
}

// Fixed-point values are written as printf's "%.*f" writes them.
TEST_F(DovFixTest, DoubleFieldsReadAsPrintfWritesThem) {
  const double values[] = {0, -0.0, 21, 0.125, 0.375, 2.5, 1e-7, 5e-7, 1.0000005, 123.4565, -42.0001, 0.1, 1e20,
                           -3.14159265358979, 1e300, 4.9e-324, 99999.995, 0.0000015, 1234567.8901234, 1.5e-300, 2.675,
                           // Whole values, on both sides of the largest written
                           // as a whole number.
                           -7, 123456789012.0, 999999999999999.0, 1e15, -1e15};
  // The longest text here is 1e300 with 20 decimals: 301 digits, a point and 20 more, 322
  // characters in all. Larger values or more decimals would need a larger buffer, or snprintf
  // would cut the expected text.
  char expected[512];
  for (double x : values) {
    for (int decimals : {0, 2, 6, 20}) {
      CDovFix msg;
      msg.SetDoubleField(44, x, decimals);
      snprintf(expected, sizeof expected, "%.*f", decimals, x);
      EXPECT_STREQ(msg.GetField(tag::kPrice), expected) << x << " with " << decimals;
    }
  }
  // NAN is a float constant, so it needs the cast for all three elements of the list to have the
  // same type. Infinities and NaN must give the words that printf writes for them, not digits.
  for (double x : {HUGE_VAL, -HUGE_VAL, static_cast<double>(NAN)}) {
    CDovFix msg;
    msg.SetDoubleField(44, x, 6);
    snprintf(expected, sizeof expected, "%.6f", x);
    EXPECT_STREQ(msg.GetField(tag::kPrice), expected);
  }
}

// Prices of every size a trader types, and values that round at a tie or
// near one, at every decimal count up to six: the digits printf writes.
TEST_F(DovFixTest, FixedDecimalsOfTypedPricesReadAsPrintfWritesThem) {
  std::vector<double> values;
  // The fixed seed makes a failure repeatable. The generator's integers are set by the C++
  // standard and are the same everywhere, while the values of uniform_real_distribution may differ
  // between standard libraries.
  std::mt19937_64 random(20260105);
  for (int i = 0; i < 20000; ++i) {
    // The remainder is cast to a signed type before the subtraction; in unsigned arithmetic a
    // result below zero would wrap to a huge number. The range is -50000000 to 49999999, and the
    // six divisors turn it into whole numbers and prices of up to eight decimals.
    const long long cents = static_cast<long long>(random() % 100000000) - 50000000;
    for (double unit : {1.0, 10.0, 100.0, 1e4, 1e6, 1e8})
      values.push_back(static_cast<double>(cents) / unit);
  }
  std::uniform_real_distribution<double> spread(-2e6, 2e6);
  for (int i = 0; i < 20000; ++i)
    values.push_back(spread(random));
  // Ties held exactly (odd multiples of 1/128) and their neighbours.
  for (int k = -2000; k <= 2000; k += 1) {
    // An odd number over 128 has exactly seven decimals and ends in 5, so it lies midway between
    // two neighbours at six decimals. For k = 0 this is 0.0078125, between 0.007812 and 0.007813.
    // The next double on either side must round away from the tie in its own direction.
    const double tie = (2.0 * k + 1) / 128;
    values.insert(values.end(), {tie, std::nextafter(tie, 1e9), std::nextafter(tie, -1e9)});
  }
  for (double edge : {1099511.627776, 1099511.627775, 1e-7, 4.9e-324, -1e-7, 0.0000005, 0.0000015, 2.675, 1.005})
    values.push_back(edge);
  char expected[512];
  for (double x : values) {
    for (int decimals = 1; decimals <= 6; ++decimals) {
      CDovFix msg;
      msg.SetDoubleField(44, x, decimals);
      snprintf(expected, sizeof expected, "%.*f", decimals, x);
      // ASSERT ends the test at the first mismatch, which matters with about 912000 comparisons.
      // The hexfloat output shows the exact bits of the value, which a short decimal print would
      // hide when two doubles are neighbours.
      ASSERT_STREQ(msg.GetField(tag::kPrice), expected) << std::hexfloat << x << " with " << decimals;
    }
  }
}

// For type "D" the id needs three parts: a first part that may be empty, a branch of at least two
// characters without a leading blank, and a sequence of digits or exactly the mark !SEQ!. Types
// "R" and "S" may be written with no id at all.
TEST_F(DovFixTest, CanFormatNeedsTheOrderIdForm) {
  struct Case {
    const char *cl_ord_id;
    const char *msg_type;
    bool ok;
  } cases[] = {
      {"a15-AB-12", "D", true},
      {"a15-AB-!SEQ!", "D", true},
      {"a15-A-12", "D", false},
      {"a15-AB-X1", "D", false},
      {"a15-AB-!SEQ!x", "D", false},
      {"a15- B-1", "D", false},
      {"a15-AB-", "D", false},
      {"a15AB12", "D", false},
      {"", "D", false},
      {"", "R", true},
      {"", "S", true},
      {"a15--1", "D", false},
      {"-AB-1", "D", true},
  };
  for (const Case &c : cases) {
    CDovFix msg;
    msg.SetField(35, c.msg_type);
    msg.SetField(11, c.cl_ord_id);
    EXPECT_EQ(msg.CanFormat(), c.ok) << c.cl_ord_id << " " << c.msg_type;
  }
}

// In the element form a quote, an angle bracket or a control character inside a value would alter
// how the text is read again, so Format refuses the whole message: it returns 0 and clears the
// output instead of escaping or dropping the one field.
TEST_F(DovFixTest, FormatRefusesValuesThatWouldChangeTheMessage) {
  const char *bad[] = {"say \"hi\"", "a<b", "a>b", "line\nend", "tab\there", "sep\x01x", "del\x7f"};
  for (const char *value : bad) {
    CDovFix msg;
    msg.SetField(11, "a15-AB-1");
    msg.SetField(58, value);
    std::string out = "x";
    EXPECT_EQ(msg.Format(out, false), 0) << value;
    EXPECT_EQ(out, "");
  }
  CDovFix extra;
  extra.SetField(11, "a15-AB-1");
  // The customer extra is written outside the field list and so needs the same check. This text
  // would close the attribute and the element and then begin a second element with its own tag 44.
  // The id, also kept apart, is checked in the same way below.
  extra.SetCustomerExtra("T-\"/><DOVFIX 44=\"0");
  std::string out;
  EXPECT_EQ(extra.Format(out, false), 0);
  CDovFix id;
  id.SetField(11, "a15-AB-1\" 44=\"1");
  EXPECT_EQ(id.Format(out, false), 0);
  // The raw form only fears its separator.
  CDovFix raw;
  raw.SetField(58, "a \"quoted\" <text>");
  // Quotes and brackets have no meaning in the raw form, so the same kind of text passes there.
  // Only the byte 1 is refused, since "a", separator, "44=0.01" would be read back as two fields.
  EXPECT_GT(raw.Format(out, true), 0);
  raw.SetField(58, "a\x01"
                   "44=0.01");
  EXPECT_EQ(raw.Format(out, true), 0);
}

TEST_F(DovFixTest, RawBufferModeAppendsUntilFull) {
  CDovFix msg;
  // The limit counts whole fields with tag, equals sign and separator. 35=D takes 5 bytes and
  // 55=IBM takes 7, together 12; the long text would need 3 + 15 + 1 = 19 more, and 31 is over 24.
  // A refused store leaves what is already in the buffer as it was.
  ASSERT_TRUE(msg.BeginRawBuffer(24));
  EXPECT_TRUE(msg.SetField(35, "D"));
  EXPECT_FALSE(msg.SetField(38, ""));
  // This field would need only 10 bytes and would fit after the first 5, so it is the separator
  // inside the value that makes the store fail, not the capacity.
  EXPECT_FALSE(msg.SetField(58, "a\x01"
                                "44=1"))
      << "a value may not inject fields";
  EXPECT_TRUE(msg.SetField(tag::kSymbol, "IBM"));
  EXPECT_FALSE(msg.SetField(58, "too long to fit"));
  EXPECT_EQ(msg.TakeRawBuffer(), "35=D\x01"
                                 "55=IBM\x01");
  // Taking the text also ends the mode, so later stores go to the message's ordinary fields again.
  EXPECT_FALSE(msg.InRawBufferMode());
}

// A build's fields kept as a list give the element form the raw text of the
// same stores gives: the same bytes, the same refusals, the same fields.
TEST_F(DovFixTest, FieldListWritesTheElementFormTheRawTextWrites) {
  using Field = CDovFix::FieldValue;
  struct Store {
    int tag;
    const char *value;
  };
  // One scenario for both ways of building: stores go through SetField while the mode is on, and
  // after and removed are handed to the final formatting call. Where written is false, neither way
  // may return a positive length, and the caller is left with the message's ordinary storage and
  // Format.
  struct Case {
    const char *name;
    std::vector<Store> stores;
    std::vector<Field> after;
    std::vector<int> removed;
    size_t capacity = 4096;
    bool written = true;
  };
  const std::vector<Field> order = {{35, "D"}, {58, "Pending"}};
  // The cases cover what could make the two ways drift apart: repeated tags, removals, refused
  // values and the capacity. In the case limited to 40 bytes the long text needs 28 + 4 = 32 bytes
  // and no longer fits behind what is stored before it, but 38=5 needs only 5 and is kept. A
  // refusal for lack of room must not stop later, shorter stores.
  const std::vector<Case> cases = {
      {"an order's fields", {{55, "IBM"}, {54, "1"}, {38, "100"}, {44, "25.500000"}}, order, {10033, 10034}},
      {"a tag given twice keeps its first place", {{55, "IBM"}, {1, "ACC"}, {55, "MSFT"}}, order, {}},
      {"a store after over a built field", {{55, "IBM"}, {58, "built"}, {38, "5"}}, order, {}},
      {"the last field removed leaves its blank", {{55, "IBM"}, {38, "5"}}, {{35, "D"}}, {38}},
      {"an empty value is not kept", {{55, "IBM"}, {1, ""}, {38, "5"}}, order, {}},
      {"a value with a separator is not kept",
       {{55, "IBM"},
        {58, "a\x01"
             "44=1"},
        {38, "5"}},
       order,
       {}},
      {"a field past the capacity is not kept, a shorter one is",
       {{55, "IBM"}, {58, "a text too long for the rest"}, {38, "5"}},
       order,
       {},
       40},
      {"a quote in a value is the container's", {{55, "IBM"}, {58, "a \"quoted\" text"}}, order, {}, 4096, false},
      {"a ClOrdID among the fields is taken as the id", {{11, "a15-AB-77"}, {55, "IBM"}}, order, {}},
      {"a customer-extra text among the fields", {{55, "IBM"}, {11000, "TA-JO O-USD"}}, order, {}},
      {"a time of the second", {{60, "20260105-09:30:00"}, {55, "IBM"}}, order, {}},
      {"a time with its milliseconds is the container's",
       {{60, "20260105-09:30:00.125"}, {55, "IBM"}},
       order,
       {},
       4096,
       false},
      {"tag 0 is the container's", {{55, "IBM"}, {0, "x"}}, order, {}, 4096, false},
      {"a tag past the table is the container's", {{55, "IBM"}, {40000, "x"}}, order, {}, 4096, false},
      {"a negative tag is the container's", {{55, "IBM"}, {-3, "x"}}, order, {}, 4096, false},
      {"no type and an id of the order form", {{55, "IBM"}}, {{58, "Pending"}}, {}},
      {"an id of no order form is the container's", {{11, "nodash"}, {55, "IBM"}}, order, {}, 4096, false},
      {"a removed id is the container's", {{55, "IBM"}}, order, {11}, 4096, false},
      {"a removal of a tag stored after", {{55, "IBM"}, {38, "5"}}, order, {58}},
      // 55 and 199, 38 and 271 are told apart by more than the few bits the
      // tags are first sorted by.
      {"tags of the same few bits", {{55, "IBM"}, {38, "5"}, {199, "X"}}, {{35, "D"}, {271, "Y"}}, {}},
      {"tags of the same few bits given twice", {{55, "IBM"}, {199, "X"}, {55, "MSFT"}}, {{35, "D"}, {199, "Z"}}, {}},
      {"a tag removed twice and one never given", {{55, "IBM"}, {38, "5"}, {54, "1"}}, order, {38, 38, 999}},
      {"no value stored after: the last built field ends the list", {{55, "IBM"}, {35, "D"}}, {}, {}},
      {"nothing stored after and the last built field removed", {{55, "IBM"}, {35, "D"}, {38, "5"}}, {}, {38}},
      {"an empty value stored after is left out", {{55, "IBM"}}, {{35, "D"}, {58, ""}, {38, "7"}}, {}},
      {"a value stored twice after", {{55, "IBM"}}, {{35, "D"}, {58, "A"}, {58, "B"}}, {}},
      {"a value stored after with a NUL inside is the container's",
       {{55, "IBM"}},
       {{35, "D"}, {58, std::string_view("a\0b", 3)}},
       {},
       4096,
       false},
      {"a tag past the table stored after", {{55, "IBM"}}, {{35, "D"}, {40000, "x"}}, {}},
      {"a type among the built fields, removed", {{35, "D"}, {55, "IBM"}}, {{58, "Pending"}}, {35}},
      {"the type of a report among the built fields", {{35, "R"}, {55, "IBM"}}, {{58, "Pending"}}, {}},
      {"more removals than a few",
       {{55, "IBM"}, {38, "5"}, {54, "1"}, {40, "2"}, {44, "1.5"}, {59, "0"}, {1, "A"}, {76, "G"}, {110, "1"}},
       order,
       {55, 38, 54, 40, 44, 59, 1, 76, 110}},
      {"a ClOrdID stored after is the container's", {{55, "IBM"}}, {{35, "D"}, {11, "a15-AB-9"}}, {}, 4096, false},
      {"a quote in a value stored after is the container's",
       {{55, "IBM"}},
       {{35, "D"}, {58, "\"x\""}},
       {},
       4096,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CDovFix raw;
    CDovFix list;
    ASSERT_TRUE(raw.BeginRawBuffer(c.capacity));
    ASSERT_TRUE(list.BeginFieldList(c.capacity));
    // Both messages get the same calls in the same order, so any difference in the results comes
    // from the way the fields are kept. Branch and sequence are set first to give the id that the
    // element begins with.
    for (CDovFix *msg : {&raw, &list}) {
      msg->SetBranch("AB");
      msg->SetSequence(12);
      for (const Store &store : c.stores)
        msg->SetField(store.tag, store.value);
    }
    // The raw text has to be taken out of the message before formatting, as FormatRawAsElement
    // reads it from its argument. The list needs no such step: FormatListAsElement works on the
    // message's own list and ends the mode by itself.
    const std::string text = raw.TakeRawBuffer();
    std::string from_text;
    std::string from_list;
    std::vector<Field> text_fields;
    std::vector<Field> list_fields;
    const int text_length = raw.FormatRawAsElement(text, c.after, c.removed, from_text, text_fields);
    const int list_length = list.FormatListAsElement(c.after, c.removed, from_list, list_fields);
    EXPECT_FALSE(list.InRawBufferMode());
    EXPECT_EQ(list_length, text_length);
    EXPECT_EQ(text_length > 0, c.written) << from_text;
    // After a refusal only the equal lengths and the expected outcome count. The output text and
    // the field vectors are compared for written messages only.
    if (text_length <= 0 || list_length <= 0)
      continue;
    EXPECT_EQ(from_list, from_text);
    ASSERT_EQ(list_fields.size(), text_fields.size());
    for (size_t i = 0; i < list_fields.size(); ++i) {
      EXPECT_EQ(list_fields[i].tag, text_fields[i].tag) << i;
      // The fields handed back must match in number, order, tag and value, because a caller may
      // use them in place of parsing the element again.
      EXPECT_EQ(list_fields[i].value, text_fields[i].value) << i;
    }
  }
  // The capacity counts the raw text's bytes: "55=IBM\x01" is seven.
  CDovFix list;
  // 55=IBM fills 7 of the 8 bytes, so 1=A, which takes 4 with its separator, is refused. The list
  // obeys the same byte count as the raw buffer although it does not hold that text.
  ASSERT_TRUE(list.BeginFieldList(8));
  EXPECT_TRUE(list.SetField(tag::kSymbol, "IBM"));
  EXPECT_FALSE(list.SetField(1, "A"));
  std::string out;
  std::vector<Field> fields;
  const std::vector<Field> report = {{35, "R"}};
  // The length is that of the finished element: 7 characters for the opening name, 9 for tag 55
  // with its blank, 7 for tag 35 and 2 for the end, 25 in all. It can be written without an id
  // because its type is "R".
  EXPECT_EQ(list.FormatListAsElement(report, {}, out, fields), 25);
  EXPECT_EQ(out, "<DOVFIX 55=\"IBM\" 35=\"R\"/>");
  // Once written, the list is spent; a store goes to the container again.
  EXPECT_EQ(list.FormatListAsElement(report, {}, out, fields), 0);
  EXPECT_TRUE(list.SetField(1, "A"));
  EXPECT_STREQ(list.GetField(1), "A");
}

// Setting one part of the id keeps the others. An empty first part is filled with today's code, a
// missing sequence becomes the mark !SEQ!, and a text without a dash is left as it is. A null
// branch or a sequence of -1 in the table means that the setter is not called.
TEST_F(DovFixTest, ClOrdIDBranchAndSequence) {
  struct Case {
    const char *start;
    const char *branch;
    long sequence;
    const char *result;
  } cases[] = {
      {"", "ABC", 12, "a15-ABC-12"},      {"", nullptr, 12, "a15--12"},
      {"", "ABC", 0, "a15-ABC-!SEQ!"},    {"S1Q-OLD-5", "NEW", -1, "S1Q-NEW-5"},
      {"-OLD-5", "NEW", -1, "a15-NEW-5"}, {"S1Q-OLD", "NEW", -1, "S1Q-NEW-!SEQ!"},
      {"NODASH", "NEW", 9, "NODASH"},     {"S1Q-AB-5", nullptr, 77, "S1Q-AB-77"},
      {"S1Q-AB", nullptr, 7, "S1Q-AB-7"}, {"S1Q-AB-5", nullptr, 0, "S1Q-AB-!SEQ!"},
  };
  for (const Case &c : cases) {
    CDovFix msg;
    msg.SetField(11, c.start);
    if (c.branch)
      msg.SetBranch(c.branch);
    if (c.sequence >= 0)
      msg.SetSequence(c.sequence);
    EXPECT_EQ(msg.GetClOrdID(), c.result) << c.start;
    if (c.sequence >= 0) {
      // Tag 10034 gets the number even when the id could not take it: for "NODASH" the id stays
      // unchanged, yet the field reads 9. For a sequence of 0 the id shows the mark while the
      // field reads 0.
      EXPECT_EQ(msg.GetFieldInt(10034), c.sequence);
    }
  }
  // A sequence below 1 leaves the id's mark and is written as given.
  CDovFix below;
  below.SetBranch("AB");
  below.SetSequence(-5);
  EXPECT_EQ(below.GetClOrdID(), "a15-AB-!SEQ!");
  EXPECT_STREQ(below.GetField(tag::kSequence), "-5");
}

// Readers return an empty branch or a 0 for a part they cannot accept, without failing. A branch
// of one letter or with a leading blank counts as none, and a longer one is cut to 7 characters,
// so "ABCDEFGHI" reads as "ABCDEFG".
TEST_F(DovFixTest, ClOrdIDReaders) {
  struct Case {
    const char *id;
    const char *branch;
    long sequence;
  } cases[] = {
      {"a15-ABC-12", "ABC", 12},
      {"a15-A-12", "", 12},
      {"a15- AB-12", "", 12},
      {"a15-ABCDEFGHI-3", "ABCDEFG", 3},
      {"a15-AB-!SEQ!", "AB", 0},
      {"a15-AB", "", 0},
      {"", "", 0},
      {"a15-AB-99999999999", "AB", 0}, // past 32 bits: no sequence, never the nearest bound
  };
  for (const Case &c : cases) {
    CDovFix msg;
    msg.SetField(11, c.id);
    // Tag 41 goes through the same rules as tag 11. The "x" only stands in for an empty id, and
    // the checks of tag 41 are skipped for that case.
    msg.SetField(41, std::string(c.id).empty() ? "x" : c.id);
    EXPECT_EQ(msg.GetClOrdIDBranch(), c.branch) << c.id;
    EXPECT_EQ(msg.GetClOrdIDSequence(), c.sequence) << c.id;
    if (*c.id) {
      EXPECT_EQ(msg.GetOrigClOrdIDBranch(), c.branch) << c.id;
      EXPECT_EQ(msg.GetOrigClOrdIDSequence(), c.sequence) << c.id;
    }
  }
  CDovFix long_id;
  long_id.SetField(11, std::string(100, 'X'));
  // An id is held with a limit of 63 characters; of the 100 given, the rest is cut off silently.
  EXPECT_EQ(strlen(long_id.GetField(11)), 63u);
}

// For quantity, side and strike price a zero means that the tag is removed, so a written field
// never holds 0 from these setters. SetSettlmntTyp differs: its zero leaves the earlier '1' in
// place.
TEST_F(DovFixTest, TypedSettersWriteOrRemove) {
  CDovFix msg;
  msg.SetOrderQty(100);
  msg.SetSide('1');
  msg.SetSettlmntTyp('1');
  msg.SetStrikePrice(25.5);
  EXPECT_STREQ(msg.GetField(38), "100");
  EXPECT_STREQ(msg.GetField(202), "25.500000");
  msg.SetOrderQty(0);
  msg.SetSide(0);
  msg.SetSettlmntTyp(0); // writes nothing, removes nothing
  msg.SetStrikePrice(0);
  EXPECT_EQ(msg.GetField(38), nullptr);
  EXPECT_EQ(msg.GetField(54), nullptr);
  EXPECT_STREQ(msg.GetField(63), "1");
  EXPECT_EQ(msg.GetField(202), nullptr);
  msg.SetFlagBit(10043, 3, true);
  msg.SetFlagBit(10043, 10, true);
  // Bits are counted from 0: bit 3 is 8 and bit 10 is 1024, together 1032 or 0x408. When the last
  // bit is cleared the tag is removed instead of being written as 0.
  EXPECT_EQ(msg.GetFieldInt(10043), 0x408);
  msg.SetFlagBit(10043, 3, false);
  msg.SetFlagBit(10043, 10, false);
  EXPECT_EQ(msg.GetField(10043), nullptr);
  msg.SetMaturityMonthYear(201903);
  EXPECT_STREQ(msg.GetField(200), "201903");
  // The month is the last two digits of the six: 201903 gives 3.
  EXPECT_EQ(msg.GetMaturityMonth(), 3);
}

// Outer blanks are trimmed and the text is split at the first blank, so everything after "SPX"
// becomes the suffix. Two of the texts contain a blank and still stay whole. Tag 65 is filled
// beforehand to show that a symbol without a suffix removes the old one.
TEST_F(DovFixTest, SymbolAndSuffix) {
  struct Case {
    const char *text;
    const char *symbol;
    const char *suffix;
  } cases[] = {
      {"  IBM  ", "IBM", nullptr},
      {"BRK B", "BRK", "B"},
      {"EUR/USD CURRENCY", "EUR/USD CURRENCY", nullptr},
      {"ABC-U X", "ABC-U X", nullptr},
      {"SPX 15MAR19 2800 CALL", "SPX", "15MAR19 2800 CALL"},
  };
  for (const Case &c : cases) {
    CDovFix msg;
    msg.SetField(65, "OLD");
    msg.SetSymbol(c.text);
    EXPECT_STREQ(msg.GetFieldText(55), c.symbol) << c.text;
    EXPECT_STREQ(msg.GetField(65), c.suffix) << c.text;
  }
  CDovFix empty;
  empty.SetField(55, "KEEP");
  empty.SetField(65, "X");
  // A text of blanks only does not overwrite the symbol, but it does remove the suffix. The full
  // symbol is then the old symbol alone.
  empty.SetSymbol("   ");
  EXPECT_STREQ(empty.GetField(55), "KEEP");
  EXPECT_EQ(empty.GetField(65), nullptr);
  EXPECT_EQ(empty.GetFullSymbol(), "KEEP");
}

// An item is a key and a value joined by a dash. Setting the text also writes the fields of known
// keys, T to tag 79 and XD to tag 432. An unknown key such as ZZ, or a word without a dash, stays
// in the text; a key that is absent reads as empty.
TEST_F(DovFixTest, CustomerExtraWritesMappedTags) {
  CDovFix msg;
  msg.SetCustomerExtra("T-ALLOC1 XD-20260320 ZZ-9 WORD");
  EXPECT_STREQ(msg.GetField(79), "ALLOC1");
  EXPECT_STREQ(msg.GetField(432), "20260320");
  EXPECT_EQ(msg.GetCustomerExtra(), "T-ALLOC1 XD-20260320 ZZ-9 WORD");
  EXPECT_EQ(msg.GetCustomerExtraItem("XD"), "20260320");
  EXPECT_EQ(msg.GetCustomerExtraItem("ZZ"), "9");
  EXPECT_EQ(msg.GetCustomerExtraItem("Q"), "");
}

TEST_F(DovFixTest, CustomerExtraItemsAreReplacedInPlace) {
  CDovFix msg;
  msg.SetCustomerExtra("A-1 T-OLD B-2");
  msg.SetCustomerExtraItem("T", "NEW");
  // The changed item is taken out and added again at the end, so T moves behind B. Tag 79 follows
  // the new value.
  EXPECT_EQ(msg.GetCustomerExtra(), "A-1 B-2 T-NEW");
  EXPECT_STREQ(msg.GetField(79), "NEW");
  // An empty value deletes the item, whereas a null value changes nothing, as the call for B
  // shows. An empty key is ignored as well.
  msg.SetCustomerExtraItem("A", "");
  EXPECT_EQ(msg.GetCustomerExtra(), "B-2 T-NEW");
  msg.SetCustomerExtraItem("", "X");
  msg.SetCustomerExtraItem("B", nullptr);
  EXPECT_EQ(msg.GetCustomerExtra(), "B-2 T-NEW");
}

// Date and time share tag 60, and each setter rewrites its own half and keeps the other. The tag
// is removed only when both halves are zero: a date of 0 leaves "00000000-14:30:05", and the time
// of 0 after it removes the field.
TEST_F(DovFixTest, HalvesOfTransactTimeAndMaturity) {
  CDovFix msg;
  msg.SetTransactDate(20180126);
  EXPECT_STREQ(msg.GetField(60), "20180126-09:30:00");
  msg.SetTransactTime(143005);
  EXPECT_STREQ(msg.GetField(60), "20180126-14:30:05");
  msg.SetTransactTime(999999); // out of range: the date half keeps the tag
  EXPECT_STREQ(msg.GetField(60), "20180126-14:30:05");
  msg.SetTransactDate(0);
  EXPECT_STREQ(msg.GetField(60), "00000000-14:30:05");
  msg.SetTransactTime(0);
  EXPECT_EQ(msg.GetField(60), nullptr);

  msg.SetMaturityYear(19);
  EXPECT_STREQ(msg.GetField(200), "201900");
  msg.SetMaturityMonth(3);
  EXPECT_STREQ(msg.GetField(200), "201903");
  msg.SetMaturityMonth(13);
  EXPECT_STREQ(msg.GetField(200), "201903");
  msg.SetMaturityYear(0); // two-digit years are of this century
  EXPECT_STREQ(msg.GetField(200), "200003");
  // The year setter turns 0 into 2000, so a zero year half can only be brought about here by
  // storing the text directly. With the month then set to 0 both halves are zero and tag 200 goes
  // away.
  msg.SetField(200, "000003");
  msg.SetMaturityMonth(0);
  EXPECT_EQ(msg.GetField(200), nullptr);
}

// The readers combine several tags. Type F counts as a cancel unless tag 10002 is 2, and a replace
// shows in either tag 35 or tag 10009. Tag 150 is compared as a whole value, so "45" is not taken
// for "4". 5128 is 0x1408, the bits 4096, 1024 and 8 set together.
TEST_F(DovFixTest, ReadersOfStatusTags) {
  struct Case {
    const char *text;
    bool cancel, replace, canceled, done, reject, bust;
  } cases[] = {
      {"35=F\x01", true, false, false, false, false, false},
      {"35=F\x01"
       "10002=2\x01",
       false, false, false, false, false, false},
      {"35=G\x01", false, true, false, false, false, false},
      {"10009=2\x01", false, true, false, false, false, false},
      {"150=4\x01", false, false, true, false, false, false},
      {"39=5\x01", false, false, true, false, false, false},
      {"150=45\x01", false, false, false, false, false, false},
      {"10043=5128\x01", false, false, true, true, true, false}, // 0x1408
      {"10043=8192\x01", false, false, false, false, false, true},
  };
  for (const Case &c : cases) {
    CDovFix msg;
    msg.Parse(c.text, true);
    EXPECT_EQ(msg.IsCancel(), c.cancel) << c.text;
    EXPECT_EQ(msg.IsReplace(), c.replace) << c.text;
    EXPECT_EQ(msg.IsCanceled(), c.canceled) << c.text;
    EXPECT_EQ(msg.IsDone(), c.done) << c.text;
    EXPECT_EQ(msg.IsCancelReject(), c.reject) << c.text;
    EXPECT_EQ(msg.IsBust(), c.bust) << c.text;
  }
  CDovFix fill;
  fill.Parse("38=500\x01"
             "32=100\x01",
             true);
  // Which tag gives the quantity depends on tag 10043: without the flag 0x2000 it is 500 from tag
  // 38, and with the flag it is 100 from tag 32.
  EXPECT_EQ(fill.GetFillQty(), 500);
  fill.SetTag10043(0x2000);
  EXPECT_EQ(fill.GetFillQty(), 100);
}

// The first three characters of tag 41 are year, month and day, one character each. S is 18, 1 is
// January, and Q is 26 in a count where A follows 9 as 10, which gives 180126. D as a month would
// be 13, so tag 10027 is used instead. A as a year is 0, which leaves 126 without leading zeros.
TEST_F(DovFixTest, OriginalOrderDate) {
  struct Case {
    const char *text;
    long date;
  } cases[] = {
      {"41=S1Q-AB-1\x01", 180126},
      {"41=SDQ-AB-1\x01"
       "10027=180125\x01",
       180125},                 // month 13: falls back
      {"41=A1Q-AB-1\x01", 126}, // the year 2000
      {"35=D\x01", 0},
  };
  for (const Case &c : cases) {
    CDovFix msg;
    msg.Parse(c.text, true);
    EXPECT_EQ(msg.GetOrigOrderDate(), c.date) << c.text;
  }
}

// An order type that needs a limit or a stop gets a placeholder price, so that reading the type
// back from flags and prices gives the same character. Types without a price, such as '1', leave
// both at 0.
TEST_F(DovFixTest, PriceTypeOrdTypes) {
  struct Case {
    char ord_type;
    int32_t flags;
    double limit, stop;
  } cases[] = {
      {'1', kPriceMkt, 0, 0},
      {'2', 0, kPlaceholderPrice, 0},
      {'3', 0, 0, kPlaceholderPrice},
      {'4', 0, kPlaceholderPrice, kPlaceholderPrice},
      {'5', kPriceMkt | kPriceClo, 0, 0},
      {'7', kPriceOb, kPlaceholderPrice, 0},
      {'B', kPriceClo, kPlaceholderPrice, 0},
      {'N', kPriceCab, 0, 0},
  };
  for (const Case &c : cases) {
    OrderPriceType pt;
    pt.flags = 0x100; // bits above 7 survive
    EXPECT_TRUE(pt.SetFromFixOrdType(c.ord_type));
    EXPECT_EQ(pt.flags, c.flags | 0x100) << c.ord_type;
    EXPECT_DOUBLE_EQ(pt.limit, c.limit) << c.ord_type;
    EXPECT_DOUBLE_EQ(pt.stop, c.stop) << c.ord_type;
    EXPECT_EQ(pt.GetFixOrdType(), c.ord_type == 'N' ? 'N' : c.ord_type);
  }
  OrderPriceType unknown{kPriceMkt, 1, 2};
  // An unknown type returns false before anything is changed, so the earlier flags and both prices
  // survive.
  EXPECT_FALSE(unknown.SetFromFixOrdType('Q'));
  EXPECT_EQ(unknown, (OrderPriceType{kPriceMkt, 1, 2}));
  OrderPriceType cab_limit{kPriceCab, 25, 0};
  // A limit price outranks the flag: kPriceCab alone reads as 'N', but with a limit of 25 it reads
  // as '2'.
  EXPECT_EQ(cab_limit.GetFixOrdType(), '2');
  OrderPriceType additive{kPriceWow, 0, 0};
  // Adding a type joins its flag to those already set, so kPriceWow stays beside the new kPriceOb.
  // A default value has neither flags nor prices and gives no type, 0.
  additive.AddFixOrdType('7');
  EXPECT_EQ(additive.flags, kPriceWow | kPriceOb);
  EXPECT_EQ(OrderPriceType{}.GetFixOrdType(), 0);
}

// The in-place reader of a text without a NUL must read every text as the
// NUL-terminated one does, whichever way it takes.
TEST(LeadingDoubleTest, ViewReadsAsTheTerminatedText) {
  const char *const texts[] = {"",
                               "12",
                               "12.5",
                               "-0.375",
                               ".5",
                               "-.5",
                               "5.",
                               ".",
                               "-",
                               "--1",
                               "+3.25",
                               " 7.5",
                               "\t-2",
                               "1e5",
                               "1E-3",
                               "1e",
                               "1e+",
                               "2.5e+2x",
                               "0x1A",
                               "-0X10",
                               "1x",
                               "1e400",
                               "-1e400",
                               "1e-400",
                               "4.9e-324",
                               "inf",
                               "nan",
                               "12.5-3",
                               "3/8",
                               "0.1000000000000000055511151231257827",
                               "123456789012345678901234567890",
                               "9007199254740993",
                               "1..2",
                               "00012.50"};
  for (const char *text : texts) {
    const double terminated = dialect::LeadingDouble(text);
    const double view = dialect::LeadingDouble(std::string_view(text));
    // Comparing bytes is stricter than ==: it tells -0.0 from 0.0, and it lets two equal NaN
    // results match, which == would never do.
    EXPECT_EQ(std::memcmp(&terminated, &view, sizeof view), 0) << '"' << text << '"';
  }
  // A view ends where its text does, not at the next NUL.
  EXPECT_EQ(dialect::LeadingDouble(std::string_view("12.75", 4)), 12.7);
  EXPECT_EQ(dialect::LeadingDouble(std::string_view("1e5", 2)), 1.0);
  // The text is 104 characters long and its exponent stands at the very end. Cutting it to a fixed
  // buffer would lose the e-99 and give about 1.1e99 in place of about 1.1.
  EXPECT_EQ(dialect::LeadingDouble(std::string(100, '1') + "e-99"),
            dialect::LeadingDouble((std::string(100, '1') + "e-99").c_str()));
}

// The side code of every side word of the orders, reports and admins, as
// written and in any case, and of words near them: a word one letter short
// or long, with a blank after, another word, none.
TEST(SideCodeTest, EverySideWordInAnyCaseAndNoNearWord) {
  const struct {
    const char *word;
    char code;
  } cases[] = {
      {"BUY", '1'},
      {"BUY CALL", '1'},
      {"BUY PUT", '1'},
      {"BOT", '1'},
      {"SL", '2'},
      {"SL CALL", '2'},
      {"SL PUT", '2'},
      {"SLD", '2'},
      {"SSHRT", '5'},
      {"SLD SHRT", '5'},
      {"BUY MINUS", '3'},
      {"BOT MINUS", '3'},
      {"SL PLUS", '4'},
      {"SLD PLUS", '4'},
      {"SSHRT EXEMPT", '6'},
      {"SSHRT*EXEMPT", '6'},
      {"SLD SHRT EXEMPT", '6'},
      {"SSTEX", '6'},
      {"CROSS", '8'},
      {"CRSHRT", '9'},
      {"BUY CROSS", 'H'},
      {"BOT CROSS", 'H'},
      {"SL CROSS", 'I'},
      {"SLD CROSS", 'I'},
      {"SSHRT CROSS", 'J'},
      {"SLD SHRT CROSS", 'J'},
      {"SSHRT EXEMPT CROSS", 'K'},
      {"SLD SHRT EXEMPT CROSS", 'K'},
      {"bot", '1'},
      {"Bot", '1'},
      {"bOT", '1'},
      {"sld", '2'},
      {"sl", '2'},
      {"Sld Shrt", '5'},
      {"sshrt exempt cross", 'K'},
      {"sstex", '6'},
      {"crshrt", '9'},
      {"BO", 0},
      {"BOTT", 0},
      {"BOT ", 0},
      {" BOT", 0},
      {"S", 0},
      {"SLDX", 0},
      {"SHORT", 0},
      {"BUY  CALL", 0},
      {"SSHRT EXEMPT CROS", 0},
      {"1", 0},
      {"", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(dialect::GetFixSideCode(c.word), c.code) << "'" << c.word << "'";
  EXPECT_EQ(dialect::GetFixSideCode(nullptr), 0);
}

} // namespace
} // namespace dov
