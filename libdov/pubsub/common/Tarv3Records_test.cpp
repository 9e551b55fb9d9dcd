/*
 * Exercises the tagged-field records by merging short wire texts into them and comparing the
 * stored values, the update numbers and the text written back. The Merge and Encode helpers below
 * drive most cases: a merge stamps what changed with the number it is given, and an encode with a
 * threshold writes only what was stamped later. The TaggedRecord group covers the framework's
 * rules for tags, numbers, keys, deletions and thresholds. The later groups cover what the stock
 * quote, market-maker and root records add, such as group masks, the probe symbol and cloning.
 * Tests build their own records and share no state, so the small update numbers like 100 and 101
 * matter only by their order within one test.
 */
#include "libdov/pubsub/common/Tarv3Records.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Clock.h"

namespace dov {
namespace {

// The writer appends to the local string, so the string must be declared first. The threshold is
// exclusive: after a merge at 100, a threshold of 100 leaves that change out and 99 includes it.
// An encode with nothing to say still gives "{}".
std::string Encode(const xxxIField &field, uint32_t threshold, uint32_t mask) {
  std::string text;
  xxTextWriter out(text);
  field.Encode(out, threshold, mask);
  return text;
}

// The reader works on the caller's characters, which must stay alive for the whole call. n becomes
// the update number of the fields that this merge changes.
void Merge(xxxIField &field, std::string_view text, uint32_t n) {
  xxTextReader reader(text);
  field.Decode(reader, n);
}

// With all group bits set, the mask holds nothing back and the threshold alone decides what is
// written.
constexpr uint32_t kAll = 0xffffffff;

TEST(TaggedRecord, MergesTheExampleRecordAndWritesItBack) {
  Tarv3Security record("ABC");
  Merge(record, "{Sym=ABC|vBp=10.25|vBz=300|mmS={ARCA={MMid=ARCA|MB=10.25|Mz=300|}}}", 100);
  EXPECT_EQ(record.GetValues().vBp, 10.25);
  EXPECT_EQ(record.GetValues().vBz, 300);
  const Tarv3MktMaker *arca = record.Makers(Tarv3Security::kMmS).Find("ARCA");
  ASSERT_NE(arca, nullptr);
  EXPECT_EQ(arca->Bid(), 10.25);
  EXPECT_EQ(arca->BidSize(), 300);
  EXPECT_EQ(record.GetUpdateNumber(), 100u);
  EXPECT_EQ(record.GetFieldUpdate("Sym"), 0u) << "the same symbol stamps nothing";
  EXPECT_EQ(Encode(record, 0, kAll), "{vBp=10.25|vBz=300|mmS={ARCA={MB=10.25|Mz=300|}}}")
      << "keys equal to the filed ones are not stamped";
}

// A value field is stamped only when its value differs, so the merge at 101 leaves both numbers at
// 100. Naming a nested collection counts as a change even when its braces are empty, which is why
// arB moves the record to 102.
TEST(TaggedRecord, EqualValuesStampNothingButNestedCollectionsAlwaysTouch) {
  Tarv3Security record("ABC");
  Merge(record, "{vBp=10|}", 100);
  Merge(record, "{vBp=10|}", 101);
  EXPECT_EQ(record.GetFieldUpdate("vBp"), 100u);
  EXPECT_EQ(record.GetUpdateNumber(), 100u);
  Merge(record, "{arB={}}", 102);
  EXPECT_EQ(record.GetFieldUpdate("arB"), 102u);
  EXPECT_EQ(record.GetUpdateNumber(), 102u);
  Merge(record, "{}", 103);
  EXPECT_EQ(record.GetUpdateNumber(), 102u) << "an empty group changes nothing";
}

TEST(TaggedRecord, ValueCodingsCutAndConvertAsTheWireExpects) {
  Tarv3Security record("ABC");
  // In "vMk=||" the first bar is the value and the second ends the field; a reader that stopped at
  // the first bar would lose its place for the tags that follow.
  Merge(record, "{Acx=5|Ac=7|ST=300|vCv=12345678901234567890|vMk=||TS=|Exc=ABCDEFGH|}", 100);
  const auto &v = record.GetValues();
  EXPECT_EQ(v.Ac, 7) << "an unknown tag is skipped with its value";
  // 300 is 256 + 44, so 44 remains.
  EXPECT_EQ(v.ST, 44) << "a byte keeps the low 8 bits";
  // The number reader stops after 14 characters, giving 12345678901234, and the field keeps the
  // low 32 bits of that, 1942892530.
  EXPECT_EQ(v.vCv, static_cast<int32_t>(static_cast<uint32_t>(12345678901234LL)));
  EXPECT_EQ(v.vMk, '|') << "a character field takes exactly one character";
  EXPECT_EQ(v.TS, 0) << "an empty number is 0, no longer -1";
  // The field has seven characters, one of them for the terminating null, so six letters of the
  // eight are kept.
  EXPECT_STREQ(v.Exc, "ABCDEF");
}

TEST(TaggedRecord, ATagGivenTwiceStampsEachChange) {
  Tarv3Security record("ABC");
  Merge(record, "{vAp=1|vAp=2|}", 100);
  EXPECT_EQ(record.GetValues().vAp, 2);
  EXPECT_EQ(record.GetFieldUpdate("vAp"), 100u);
}

// A null character and the byte 0xff both stop the merge like the end of the text. A value cut off
// by the end is still stored (size 7), a tag cut off before its '=' stores nothing, and a text
// without the opening brace merges nothing at all.
TEST(TaggedRecord, EndsOfTextEndTheMergeKeepingWhatCameBefore) {
  struct Case {
    // Held as a string with its own length because the first case has a null inside; built from a
    // plain literal, it would end there and the test would not reach the bytes after it.
    std::string text;
    double bid;
    int32_t size;
  } cases[] = {
      {std::string("{vBp=5|\0vBz=7|}", 15), 5, 0},
      {"{vBp=5|\xffvBz=7|}", 5, 0},
      {"{vBp=5|vBz=7", 5, 7},
      {"{vBp=5|vB", 5, 0},
      {"vBp=5|", 0, 0},
  };
  for (const auto &c : cases) {
    Tarv3Security record("ABC");
    Merge(record, c.text, 100);
    EXPECT_EQ(record.GetValues().vBp, c.bid) << c.text;
    EXPECT_EQ(record.GetValues().vBz, c.size) << c.text;
  }
}

TEST(TaggedRecord, DeletedEntriesKeepTheirPlaceAndValues) {
  Tarv3Security record("ABC");
  Merge(record, "{arB={A={MB=1|}B={MB=2|}}}", 100);
  // "A=|" in place of a braced group marks the entry as deleted. The entry stays in the collection
  // at the same index with its old values, so positions taken earlier still hold.
  Merge(record, "{arB={A=|C=|}}", 101);
  const auto &book = record.Makers(Tarv3Security::kArB);
  ASSERT_EQ(book.size(), 2u) << "an unknown key followed by '|' creates nothing";
  EXPECT_TRUE(book.Items()[0]->IsDeleted());
  EXPECT_EQ(book.Items()[0]->Bid(), 1);
  Merge(record, "{arB={A={MB=3|}}}", 102);
  EXPECT_EQ(book.Items()[0]->Bid(), 3) << "a deleted entry still merges";
  // The merge at 102 changed the bid but did not revive the entry, so it is still written as a
  // deletion, without the new value.
  EXPECT_EQ(Encode(book, 101, kAll), "{A=|}");
}

// Of the 300 characters, 255 form the first key and 44 the second; the one at the cut belongs to
// neither. The braced values follow the second key, so Xsts lands there.
TEST(TaggedRecord, ALongCollectionKeyIsCutAndItsRestIsAKeyOfItsOwn) {
  Tarv3Security record("ABC");
  std::string key(300, 'K');
  Merge(record, "{xpss={" + key + "={Xsts=1|}}}", 100);
  const auto &statuses = record.Statuses();
  ASSERT_EQ(statuses.size(), 2u);
  EXPECT_NE(statuses.Find(std::string(255, 'K')), nullptr);
  ASSERT_NE(statuses.Find(std::string(44, 'K')), nullptr);
  EXPECT_EQ(statuses.Find(std::string(44, 'K'))->Snapshot().Xsts, 1u);
}

// An entry's key is stored in MMid, which holds 16 characters and a null. Both names are cut to
// the same 16 letters, so the second group must merge into the first entry, leaving a bid of 2,
// and not create a duplicate.
TEST(TaggedRecord, KeysCutByTheirKindShareOneEntry) {
  Tarv3Security record("ABC");
  Merge(record, "{mmS={AAAAAAAAAAAAAAAAXX={MB=1|}AAAAAAAAAAAAAAAAYY={MB=2|}}}", 100);
  const auto &makers = record.Makers(Tarv3Security::kMmS);
  ASSERT_EQ(makers.size(), 1u);
  EXPECT_EQ(makers.Items()[0]->GetKey(), std::string(16, 'A'));
  EXPECT_EQ(makers.Items()[0]->Bid(), 2);
}

TEST(TaggedRecord, EncodeTextCarriesOnlyLaterChangesAndRaisesTheThreshold) {
  Tarv3Security record("ABC");
  Merge(record, "{vBp=5|}", 100);
  Merge(record, "{vAp=6|}", 101);
  // Passed by reference: a successful call raises it to the newest number written, so the same
  // variable can be handed to the next call and nothing is sent twice. When there is nothing
  // later, the call returns no text and leaves it alone.
  uint32_t threshold = 100;
  auto text = record.EncodeText(threshold, kAll);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "ABC={vAp=6|}");
  EXPECT_EQ(threshold, 101u);
  EXPECT_FALSE(record.EncodeText(threshold, kAll).has_value());
  EXPECT_EQ(threshold, 101u);
}

TEST(TaggedRecord, DecodeTextTakesTheKeyBeforeTheFirstEquals) {
  Tarv3Security record;
  record.DecodeText("IBM={vLp=101.5|}", 100);
  EXPECT_EQ(record.GetKey(), "IBM");
  EXPECT_EQ(record.GetValues().vLp, 101.5);
  // The key is stamped with the framework's current update number, not with the 100 passed for the
  // fields in the braces.
  EXPECT_EQ(record.GetFieldUpdate("Sym"), CurrentTaggedUpdateNumber());
}

// The slashed form puts the month first, so 3/2/2017 is the second of March. An empty text clears
// a timestamp to zero, and that counts as a change and is stamped.
TEST(TaggedRecord, ATimestampTextIsTakenAsUtc) {
  Tarv3Security record("ABC");
  Merge(record, "{UpTm=3/2/2017 14:05:09.37|Ltm=R32E59I|}", 100);
  EXPECT_EQ(record.GetValues().UpTm, (PackedTimestamp{2017, 3, 2, 14, 5, 9, 37}));
  EXPECT_EQ(record.GetValues().Ltm, (PackedTimestamp{2017, 3, 2, 14, 5, 9, 36}));
  Merge(record, "{Ltm=|}", 101);
  EXPECT_TRUE(record.GetValues().Ltm.IsZero());
  EXPECT_EQ(record.GetFieldUpdate("Ltm"), 101u);
}

// The expected text comes from printf's "%.12g", so the writer must match it in rounding, in
// dropping trailing zeros and in the switch to exponent form, which comes below 1e-4 and from 1e12
// upwards.
TEST(TaggedRecord, DoubleFieldsAreTheGeneralFormOfTwelveDigits) {
  std::vector<double> values = {0,
                                -0.0,
                                1,
                                -1,
                                0.5,
                                10.25,
                                101.015,
                                1e-4,
                                9.9e-5,
                                0.00012,
                                0.000123456,
                                1e11,
                                99999999999.5,
                                1e12,
                                123456789012.0,
                                12345678901.25,
                                0.1 + 0.2,
                                1.0 / 3,
                                2.0 / 3,
                                1e300,
                                -1e-300,
                                5e-324,
                                0.30000000000000004,
                                100.00000000001,
                                99.999999999999,
                                999999.9999995,
                                1234.5678901234,
                                -42.125,
                                7e-5,
                                0.07};
  // Prices of every tick from 0 to 1,000 by the cent and the tenth of a cent.
  for (int i = 0; i <= 100000; i += 7)
    values.push_back(i / 100.0);
  // The steps of 7 and 77 share no factor with 10, so all final digits still occur while the run
  // stays short.
  for (int i = 0; i <= 1000000; i += 77)
    values.push_back(i / 1000.0);
  for (double value : values) {
    std::string text;
    xxTextWriter out(text);
    out.WriteDoubleField(value);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.12g|", value);
    // An assertion that ends the test at the first mismatch, since one fault in the writer could
    // otherwise report thousands of values.
    ASSERT_EQ(text, expected) << "value " << value;
  }
}

TEST(TaggedRecord, DoublesNearAHalfAreWrittenAsTheGeneralForm) {
  // Values whose scaled digits lie a hair either side of a half, where a
  // rounding of the digits by hand could part from the general form's.
  const double values[] = {0.5,
                           1.5,
                           2.5,
                           0.49999999999999994,
                           0.50000000000000011,
                           1.4999999999999998,
                           0.15,
                           0.00015,
                           0.00025,
                           1234.5,
                           1234.4999999999998,
                           99999999999.5,
                           1e-4,
                           0.0001000005,
                           12.3456785,
                           12.34567849999999,
                           5000000000.0000005,
                           0.99999999999999989};
  for (double value : values) {
    // Rounding has to be symmetric about zero, so each value is also tried negated.
    for (double sign : {1.0, -1.0}) {
      std::string text;
      xxTextWriter out(text);
      out.WriteDoubleField(sign * value);
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.12g|", sign * value);
      EXPECT_EQ(text, expected) << "value " << sign * value;
    }
  }
}

TEST(TaggedRecord, PricesReadAsTheFullNumberReaderReadsThem) {
  const auto read = [](const std::string &text) {
    Tarv3Security record("ABC");
    Merge(record, "{vBp=" + text + "|}", 100);
    return record.GetValues().vBp;
  };
  // The reference reader. Text left over after the number is ignored, and a failure, including a
  // value out of range, counts as 0.
  const auto library = [](const std::string &text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0.0;
  };
  // Every tick to 1,000 by the cent, the tenth and the hundredth of a cent,
  // both signs, and decimals of up to sixteen digits: the same double.
  std::vector<std::string> texts;
  // For i = 707 the three texts are "7.07", "-7.707" and "0.0707". The first round also yields
  // "-0.000", whose sign must survive the reading.
  for (int i = 0; i <= 100000; i += 7) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02d", i / 100, i % 100);
    texts.emplace_back(text);
    std::snprintf(text, sizeof text, "-%d.%03d", i / 100, i % 1000);
    texts.emplace_back(text);
    std::snprintf(text, sizeof text, "%d.%04d", i / 1000, i % 10000);
    texts.emplace_back(text);
  }
  // The digits grow by one each round: "9", "91", "912" and so on up to sixteen. For "912" the
  // texts are "912", "0.912" and "9.12"; the single digit gives ".9", with nothing before the
  // point.
  for (std::string digits = "9"; digits.size() <= 16; digits += std::to_string(digits.size() % 10)) {
    texts.push_back(digits);
    texts.push_back("0." + digits);
    texts.push_back(digits.substr(0, digits.size() / 2) + "." + digits.substr(digits.size() / 2));
  }
  for (const std::string &text : texts) {
    const double got = read(text);
    const double want = library(text);
    // Comparing the bytes catches a difference in the last bit and a lost minus sign on zero,
    // which == would let pass.
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text << ": " << got << " against " << want;
  }
  // Texts outside the plain form read as before.
  const struct {
    const char *text;
    double value;
  } odd[] = {{"5.", 5},       {".5", 0.5},       {"-.5", -0.5},  {"+2.5", 2.5}, {"+-2", 0}, {" 7.25", 7.25},
             {"1.5e3", 1500}, {"12abc", 12},     {"1.2.3", 1.2}, {"-", 0},      {"", 0},    {"0x10", 0},
             {"007.50", 7.5}, {"inf", HUGE_VAL}, {"1e400", 0},   {"-0.0", 0}};
  // Equality treats -0.0 and 0 as the same, so the sign of a zero is checked separately below.
  for (const auto &c : odd)
    EXPECT_EQ(read(c.text), c.value) << c.text;
  EXPECT_TRUE(std::signbit(read("-0"))) << "the sign of a zero is kept";
}

// At most 14 characters of a number are read, so "123456789012345" loses its last digit. The
// result is then cut to 32 bits: 2147483648 is stored as -2147483648.
TEST(TaggedRecord, SizesReadAsTheIntegerReaderReadsThem) {
  const struct {
    const char *text;
    int64_t value;
  } cases[] = {{"143", 143},
               {"-7", -7},
               {"+7", 7},
               {" 7", 7},
               {"7x", 7},
               {"1.5", 1},
               {"", 0},
               {"-", 0},
               {"00000000000007", 7},
               {"2147483648", 2147483648LL},
               {"12345678901234", 12345678901234LL},
               {"123456789012345", 12345678901234LL}};
  for (const auto &c : cases) {
    Tarv3Security record("ABC");
    Merge(record, std::string("{vBz=") + c.text + "|vAz=9|}", 100);
    EXPECT_EQ(record.GetValues().vBz, static_cast<int32_t>(static_cast<uint32_t>(c.value))) << c.text;
    // Shows that the characters left unread in an overlong or malformed number are skipped up to
    // the bar and not taken for the next tag.
    EXPECT_EQ(record.GetValues().vAz, 9) << c.text << ": the next field still merges";
  }
}

// The record was stamped at 100, so a threshold of 100 finds nothing: neither the buffer nor the
// threshold may change. From 99 the text is added behind what the buffer already holds, which lets
// several records share one buffer.
TEST(TaggedRecord, AppendTextAddsTheKeyedTextOrLeavesTheBufferAlone) {
  Tarv3Security record("ABC");
  Merge(record, "{vBp=5|}", 100);
  std::string out = "IBM={vAp=1|}";
  uint32_t threshold = 100;
  EXPECT_FALSE(record.AppendText(out, threshold, kAll));
  EXPECT_EQ(out, "IBM={vAp=1|}");
  EXPECT_EQ(threshold, 100u);
  threshold = 99;
  EXPECT_TRUE(record.AppendText(out, threshold, kAll));
  EXPECT_EQ(out, "IBM={vAp=1|}ABC={vBp=5|}");
  EXPECT_EQ(threshold, 100u);
}

TEST(TaggedRecord, MembersChangedLaterAreWrittenWhateverTheirBlock) {
  Tarv3Security record("ABC");
  Merge(record, "{mmS={ARCA={MB=10|}}xpss={MDX1={Xsts=1|}}}", 100);
  Merge(record, "{vBp=5|}", 101);
  EXPECT_EQ(Encode(record, 100, kAll), "{vBp=5|}");
  // Changed through its own entry, not through the record's merge.
  Tarv3MktMaker *arca = record.Makers(Tarv3Security::kMmS).Find("ARCA");
  ASSERT_NE(arca, nullptr);
  // Merging straight into the entry bypasses the record's own Decode, yet the record's next encode
  // must still find the change. Any shortcut that skips unchanged members has to take this route
  // into account.
  Merge(*arca, "{MB=11|}", 102);
  EXPECT_EQ(Encode(record, 101, kAll), "{mmS={ARCA={MB=11|}}}");
  // No field of the member's block changed.
  Merge(record, "{xpss={MDX1={Xsts=2|}}}", 103);
  EXPECT_EQ(Encode(record, 102, kAll), "{xpss={MDX1={Xsts=2|}}}");
  // Encode writes the empty braces where EncodeText would return no text.
  EXPECT_EQ(Encode(record, 103, kAll), "{}");
}

TEST(TaggedRecord, LaterChangesInAnyBlockOfFieldsAreWritten) {
  // Fields far apart in the table, each written once after its change.
  Tarv3Security record("ABC");
  Merge(record, "{vBp=5|}", 100);
  uint32_t threshold = 0;
  EXPECT_EQ(*record.EncodeText(threshold, kAll), "ABC={vBp=5|}");
  Merge(record, "{CoS=3|}", 101);
  EXPECT_EQ(*record.EncodeText(threshold, kAll), "ABC={CoS=3|}");
  EXPECT_EQ(threshold, 101u);
  EXPECT_FALSE(record.EncodeText(threshold, kAll).has_value());
  Merge(record, "{Lp=7|vAp=8|}", 102);
  // Fields come out in table order, not in the order they arrived: vAp is in the 'v' block and so
  // goes before Lp.
  EXPECT_EQ(*record.EncodeText(threshold, kAll), "ABC={vAp=8|Lp=7|}");
  // A new symbol is stamped by the key itself.
  Tarv3Security renamed("ABC");
  // The braces are empty and the number is 0, so the new symbol is the only change there is to
  // write.
  renamed.DecodeText("ABD={}", 0);
  threshold = 0;
  EXPECT_EQ(*renamed.EncodeText(threshold, kAll), "ABD={Sym=ABD|}");
}

TEST(TaggedRecord, OnlyTheExactTagNamesAField) {
  Tarv3Security record("ABC");
  // The near misses are a prefix, a longer tag, another case, a trailing control character and a
  // repetition. vAz at the end proves that the reader kept its place through all of them.
  Merge(record, "{vB=1|vBpp=2|VBP=3|vBp\x01=4|vBpvBpvBp=5|vAz=6|}", 100);
  EXPECT_EQ(record.GetValues().vBp, 0) << "no near spelling reaches vBp";
  EXPECT_EQ(record.GetValues().vAz, 6);
  Tarv3Quotes root("Q");
  Merge(root, "{Tarv3Ss={IBM={vLp=2|}}}", 100);
  ASSERT_NE(root.Find("IBM"), nullptr) << "a tag of seven characters";
  EXPECT_EQ(root.Find("IBM")->GetValues().vLp, 2);
}

// Type 37 counts as over-the-counter, so vBp needs bit 0x4000, which 0x4082 has and 0x82 lacks. ST
// lies outside the 'v' block and goes either way. Type 38 does not count, so after the change the
// same mask 0x82 lets vBp through.
TEST(StockQuoteRecord, TheVBlockOfOverTheCounterTypesNeedsItsBit) {
  Tarv3Security record("ABC");
  Merge(record, "{ST=37|vBp=1|}", 100);
  EXPECT_EQ(Encode(record, 0, 0x82), "{ST=37|}");
  EXPECT_EQ(Encode(record, 0, 0x4082), "{vBp=1|ST=37|}");
  Merge(record, "{ST=38|}", 101);
  EXPECT_EQ(Encode(record, 0, 0x82), "{vBp=1|ST=38|}");
}

TEST(StockQuoteRecord, GroupBitsChooseTheFields) {
  Tarv3Security record("ABC");
  Merge(record, "{Hi=2|Lo=1|LAz=32|LAp=3|}", 100);
  EXPECT_EQ(Encode(record, 0, 0x100000), "{Hi=2|Lo=1|LAz=32|}");
  EXPECT_EQ(Encode(record, 0, 0x80000), "{LAp=3|}");
  Merge(record, "{BBu=100|Dp=1|Dt=2|Qz=4|Div=0.5 Q|}", 101);
  // These five fields are written even with a mask of 0, so no subscription can leave them out.
  EXPECT_EQ(Encode(record, 100, 0), "{BBu=100|Dp=1|Dt=2|Qz=4|Div=0.5 Q|}");
}

TEST(StockQuoteRecord, TheNasdaqStatusNeedsBothItsBits) {
  Tarv3Security record("ABC");
  Merge(record, "{qss={Xsts=50|}}", 100);
  // One bit admits the member itself and the other the fields inside it, so the first alone yields
  // empty braces.
  EXPECT_EQ(Encode(record, 0, kGroupNasdaqStatus), "{qss={}}");
  EXPECT_EQ(Encode(record, 0, kGroupNasdaqStatus | kGroupStatusList), "{qss={Xsts=50|}}");
}

TEST(StockQuoteRecord, FieldsNoSupplierSendsGoEmpty) {
  Tarv3Security record("ABC");
  Merge(record, "{Hi=2|vBp=3|ST=5|BBu=100|}", 100);
  // Clearing is stamped like a merge, so readers who already hold Hi=2 are sent Hi=0 by the next
  // encode.
  record.ClearFieldsOutside(0x2, 101);
  EXPECT_EQ(record.GetValues().Hi, 0);
  EXPECT_EQ(record.GetFieldUpdate("Hi"), 101u);
  EXPECT_EQ(record.GetValues().vBp, 3) << "kept bit";
  EXPECT_EQ(record.GetValues().BBu, 100) << "always written";
  EXPECT_EQ(Encode(record, 100, 0x100000), "{Hi=0|}");
}

TEST(StockQuoteRecord, TheProbeSymbolTakesItsLastPriceFromTheClock) {
  plat::FakeClock clock; // 14:30 UTC on a January Monday: 09:30 in New York
  // Must stand before the merges, because the probe reads the time while merging. It is declared
  // after the clock and so is destroyed before it.
  plat::ScopedClock scoped(clock);
  Tarv3Security record("xyz");
  Merge(record, "{vBp=7|vLp=123.5|}", 100);
  // For the probe, the last price sent is stored as the bid, replacing the 7 merged just before,
  // while vLp takes the New York time of day: 9.5 hours, or 34200 seconds.
  EXPECT_EQ(record.GetValues().vBp, 123.5);
  EXPECT_DOUBLE_EQ(record.GetValues().vLp, 9.5 * 3600);
  clock.AdvanceMs(1500);
  // Even an empty merge restamps the probe's last price, now 34201.5, whereas for other symbols it
  // changes nothing. The bid keeps the earlier 123.5.
  Merge(record, "{}", 101);
  EXPECT_DOUBLE_EQ(record.GetValues().vLp, 9.5 * 3600 + 1.5);
  EXPECT_EQ(record.GetFieldUpdate("vLp"), 101u);
  EXPECT_EQ(record.GetValues().vBp, 123.5);
}

TEST(StockQuoteRecord, CloneHoldsTheValuesWithoutUpdateNumbers) {
  Tarv3Security record("ABC");
  Merge(record, "{Sym=ABC|vBp=1|iex={A={MB=1|}}arB={B={MB=2|}}}", 100);
  record.SetKey("ABD");
  // The reference holder owns the clone; the typed pointer below only borrows it and must not
  // outlive it.
  RecordRef<xxIObject> copy(record.Clone());
  auto *clone = static_cast<Tarv3Security *>(copy.get());
  EXPECT_EQ(clone->GetKey(), "ABD");
  EXPECT_EQ(clone->GetValues().vBp, 1);
  EXPECT_EQ(clone->GetFieldUpdate("vBp"), 0u);
  EXPECT_EQ(clone->Makers(Tarv3Security::kArB).size(), 1u);
  EXPECT_EQ(clone->Makers(Tarv3Security::kIex).size(), 0u) << "group 23 is not copied";
}

// The output follows table order whatever the order of arrival. Bit 0x10 adds Mn to the book
// fields, and 0x800 brings Tdp with them. mBq is merged and stamped, yet none of these three masks
// writes it.
TEST(MarketMakerRecord, BookBitsCarryOnlyThePricesAndSizes) {
  Tarv3MktMaker maker("ARCA");
  Merge(maker, "{Ari=1|Bri=2|MA=3|MB=4|My=5|Mz=6|Ats=ABCDEFG|Bts=X|Mn=9|Tdp=1|mBq=12|}", 100);
  EXPECT_STREQ(maker.GetValues().Ats, "ABCDE");
  EXPECT_EQ(maker.GetValues().mBq, 12);
  EXPECT_EQ(maker.GetFieldUpdate("mBq"), 100u);
  EXPECT_EQ(Encode(maker, 0, 0x8000), "{Ari=1|Bri=2|MA=3|MB=4|My=5|Mz=6|Ats=ABCDE|Bts=X|}");
  EXPECT_EQ(Encode(maker, 0, 0x8010), "{Ari=1|Bri=2|MA=3|MB=4|Mn=9|My=5|Mz=6|Ats=ABCDE|Bts=X|}");
  EXPECT_EQ(Encode(maker, 0, 0x800), "{Ari=1|Bri=2|MA=3|MB=4|My=5|Mz=6|Tdp=1|Ats=ABCDE|Bts=X|}");
}

TEST(RootQuoteRecord, FindsOrCreatesSymbolsAndAlwaysStampsItsName) {
  Tarv3Quotes root("ROOT");
  Tarv3Security *ibm = root.FindOrCreate("IBM");
  EXPECT_EQ(root.FindOrCreate("IBM"), ibm);
  // The parent is the collection, not the root itself; the root is one step further up.
  EXPECT_EQ(ibm->GetParent(), &root.Securities());
  Merge(root, "{Name=ROOT|}", 100);
  // The name equals the one already held and is stamped all the same, unlike an ordinary field.
  EXPECT_EQ(root.GetFieldUpdate("Name"), 100u);
  Merge(root, "{Tarv3Ss={IBM={vBp=3|}}}", 101);
  // The merge found the existing record and did not replace it, so a pointer obtained earlier sees
  // the new values.
  EXPECT_EQ(ibm->GetValues().vBp, 3);
  EXPECT_EQ(root.GetUpdateNumber(), 101u);
}

TEST(RecordLifetime, ReleaseDestroysAtZero) {
  // Made with new because the last Release destroys the record. It starts with one reference, held
  // by its creator, and the pointer must not be used once Release has returned 0.
  auto *record = new Tarv3Security("ABC");
  EXPECT_EQ(record->AddRef(), 2);
  EXPECT_EQ(record->Release(), 1);
  EXPECT_EQ(record->Release(), 0);
}

// A text field starts out absent, so the first empty text is a change and is stamped. The second
// equals what is stored, and the number stays at 100.
TEST(SharedTextField, AnAbsentTextDiffersFromTheEmptyOne) {
  Tarv3Security record("ABC");
  Merge(record, "{Snm=|}", 100);
  EXPECT_EQ(record.GetFieldUpdate("Snm"), 100u);
  Merge(record, "{Snm=|}", 101);
  EXPECT_EQ(record.GetFieldUpdate("Snm"), 100u);
}

} // namespace
} // namespace dov
