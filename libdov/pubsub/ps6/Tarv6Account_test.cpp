/*
 * Checks the account record end to end: small helpers code sections and values as bytes, Apply
 * takes them, and the getters, change flags and update numbers are compared with hand-computed
 * results. An update counter is shared by the account, its positions and its strings, so the tests
 * draw a number with Next() before an Apply and expect it back from what really changed.
 * GetChanges is tested as the inverse of Apply, byte for byte. Malformed payloads must leave the
 * account untouched and report the offset of the broken item. Further tests cover table growth,
 * Reset, the risk getters and the queue of changed positions.
 */
#include "libdov/pubsub/ps6/Tarv6Account.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/pubsub/ps6/testing/Tarv6Payloads.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

std::string Code(int code) { return std::string(1, static_cast<char>(code)); }

// A section is its code byte, then its content behind a type byte and a length. For short content
// that makes a three-byte header, which the expected offsets below count on.
std::string Section(int code, const std::string &content) {
  std::string out = Code(code);
  return AppendLengthPrefixed(out, content);
}

std::string Values(const std::string &content) { return Section(kTarv6ValuesSection, content); }

std::string Int64(int code, int64_t v) {
  std::string s = Code(code);
  return AppendInt64Value(s, v);
}
std::string Number(int code, double v) {
  std::string s = Code(code);
  return AppendNumberValue(s, v);
}
std::string Text(int code, const std::string &v) {
  std::string s = Code(code);
  return AppendLengthPrefixed(s, v);
}

// The count is passed apart from the texts so that a test can announce more strings than it
// supplies.
std::string StringList(std::initializer_list<const char *> texts, uint32_t count) {
  std::string content;
  AppendUnsignedValue(content, count);
  for (const char *t : texts)
    AppendCountedString(content, t);
  return Section(kTarv6StringListSection, content);
}

// Code 1 with the symbol opens an entry. Nothing records the entry's length, so entries are just
// joined and the next code 1 begins another position.
std::string PositionEntry(const std::string &symbol, const std::string &values) {
  std::string s = Code(1);
  AppendLengthPrefixed(s, symbol);
  return s + values;
}

// An account payload in the form a change list takes: positions, then every
// kind of account value in writing order.
std::string FullPayload() {
  // The order matters, because one test compares these bytes with the output of GetChanges.
  // Sorting the codes, for example moving 144 before 146, would break that comparison although
  // Apply would still get the same values.
  std::string positions = PositionEntry("IBM", Int64(2, 100) + Number(11, -15000.5));
  positions += PositionEntry("MSFT 2026 CALL 400", Int64(4, 3) + Number(17, 12.25));
  std::string values = Number(102, 125000.75) + Int64(106, 1000001) + Text(113, "PARENT1");
  // This is 2 to the power 32, one more than 32 bits can hold, so a shortened read or write would
  // show up as 0.
  values += Int64(114, 4294967296ll);
  AppendUnsignedValue(values += Code(119), 0x40000 | kAccountStopped);
  values += Int64(120, -25);
  values += Code(124);
  AppendInt32(values, 3);
  AppendNumberValue(values, 410);
  values += Code(124);
  // The step is a raw 32-bit word, so -2 travels as 4294967294 and comes after 3 when steps are
  // ordered as unsigned numbers. The step itself has no type byte; only the amount after it has
  // one.
  AppendInt32(values, static_cast<uint32_t>(-2));
  AppendNumberValue(values, -300.5);
  values += Text(128, "|IBM[3]=5000|MSFT[-2]=100");
  AppendInt32(values += Code(131), 123456);
  AppendInt32(values += Code(139), static_cast<uint32_t>(-7));
  AppendInt32Value(values += Code(141), -9);
  AppendInt32Value(values += Code(146), 70000);
  AppendInt32(values += Code(144), 5);
  return Section(kTarv6PositionsSection, positions) + Values(values);
}

TEST(Tarv6AccountTest, ValuesApplyAndAnEqualValueChangesNothing) {
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  // Before any payload the limits and warning levels read here are -1 and the attributes are
  // 0x40000, not 0.
  EXPECT_EQ(-1, account.GrossLimitInclOpen());
  EXPECT_EQ(0x40000u, account.AccountAttributes());
  EXPECT_EQ(-1, account.Limit(146));
  EXPECT_EQ(-1, account.GrossWarningInclOpen());

  const uint32_t u1 = counter.Next();
  ASSERT_TRUE(account.Apply(FullPayload(), u1).ok);
  EXPECT_DOUBLE_EQ(125000.75, account.GrossInclOpen());
  EXPECT_EQ(1000001, account.GrossLimitInclOpen());
  // The level expected is 80 percent of the limit without its fraction: 1000001 * 0.8 = 800000.8
  // gives 800000. The same sum turns a limit of -1 into -0.8 and so into 0, as checked further
  // down.
  EXPECT_EQ(800000, account.GrossWarningInclOpen());
  EXPECT_EQ("PARENT1", account.ParentAccount());
  // The starting text differs from both expected results, so a callback that never ran could not
  // pass. For the number 102 the callback must still run, with an empty text, or "PARENT1" would
  // remain.
  std::string in_place = "unread";
  account.ReadText(113, [&](std::string_view text) { in_place = std::string(text); });
  EXPECT_EQ("PARENT1", in_place);
  account.ReadText(102, [&](std::string_view text) { in_place = std::string(text); }); // a number: no text
  EXPECT_EQ("", in_place);
  EXPECT_EQ(4294967296ll, account.SharesTraded());
  EXPECT_EQ(0x40000u | kAccountStopped, account.AccountAttributes());
  EXPECT_EQ(-25, account.EquityBase());
  EXPECT_DOUBLE_EQ(-300.5, account.ScenarioValue(static_cast<uint32_t>(-2)));
  EXPECT_DOUBLE_EQ(410, account.ScenarioValue(3));
  EXPECT_EQ(123456, account.ValueLimitValue(0));
  EXPECT_EQ(-7, account.Limit(139));
  EXPECT_EQ(-9, account.Limit(141));
  EXPECT_EQ(70000, account.Limit(146));
  EXPECT_EQ(2u, account.Positions().GetCount());
  EXPECT_EQ(100, account.Positions().Find("IBM")->StartQuantity());
  // Ids count from 0 in the order in which symbols first appear, so IBM has 0 and the option has
  // 1. The touched set below holds these same ids.
  EXPECT_EQ(1u, account.Positions().Find("MSFT 2026 CALL 400")->GetId());
  EXPECT_EQ(nullptr, account.Positions().Find(""));
  EXPECT_EQ((std::set<uint32_t>{0, 1}), account.Positions().TakeTouched());
  const uint32_t flags = account.GetChangeFlags();
  EXPECT_EQ(0x8u | 0x1 | 0x100 | 0x800 | 0x4 | 0x20000 | 0x40000 | kTarv6PositionsBit, flags);
  EXPECT_EQ(u1, account.GetUpdateNumber(102));

  // A limit read gives its warning level, even when the limit is unchanged.
  ASSERT_TRUE(account.Apply(Values(Int64(108, -1)), counter.Next()).ok);
  EXPECT_EQ(0, account.GrossWarningExclOpen());
  // The limit was already -1, so storing it again is no change and its update number stays 0, even
  // though the warning level has moved from -1 to 0.
  EXPECT_EQ(0u, account.GetUpdateNumber(108));

  // Both values equal the stored ones, so u2 must appear nowhere: the value and the record keep
  // u1, and a reader asking for changes after u1 gets nothing new.
  const uint32_t u2 = counter.Next();
  ASSERT_TRUE(account.Apply(Values(Number(102, 125000.75) + Int64(106, 1000001)), u2).ok);
  EXPECT_EQ(u1, account.GetUpdateNumber(102));
  EXPECT_EQ(u1, account.GetHighestUpdate());
  EXPECT_EQ(flags, account.GetChangeFlags());
  EXPECT_EQ(3, account.GetAppliedSections());
}

TEST(Tarv6AccountTest, ChangesGiveBackWhatWasSentAfterTheNameSection) {
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  const std::string payload = FullPayload();
  const uint32_t u = counter.Next();
  // The list is added to the payload here because GetChanges hands it back through a separate
  // string, not among the sections in changes.
  ASSERT_TRUE(account.Apply(payload + StringList({"AAPL", "IBM"}, 2), u).ok);

  std::string changes, image;
  ASSERT_EQ(u, account.GetChanges(changes, 0, 0x7, &image));
  // The account name travels under the same section code as the positions. It is therefore cut off
  // below before the bytes are compared or applied again.
  const std::string name = Section(kTarv6PositionsSection, "ACC1");
  ASSERT_EQ(name, changes.substr(0, name.size()));
  EXPECT_EQ(payload, changes.substr(name.size()));
  // The image is the bare list content, a count and its texts without a section header. That is
  // why it is wrapped in a section again before the copy applies it.
  std::string expected_image;
  AppendUnsignedValue(expected_image, 2);
  AppendCountedString(expected_image, "AAPL");
  AppendCountedString(expected_image, "IBM");
  EXPECT_EQ(expected_image, image);

  // Fed back without its name section, the copy holds the same values.
  CTarv6Account copy("ACC1", counter);
  ASSERT_TRUE(copy.Apply(changes.substr(name.size()) + Section(kTarv6StringListSection, image), counter.Next()).ok);
  EXPECT_EQ(account.GetValues(), copy.GetValues());

  // Only what changed after since; nothing at the highest number.
  const uint32_t later = counter.Next();
  ASSERT_TRUE(account.Apply(Values(Int64(107, 5000)), later).ok);
  // Since is exclusive: asking after u returns only value 107, stamped later, while asking after
  // later itself returns 0. Both output strings are replaced on each call, so the earlier image
  // must be gone.
  ASSERT_EQ(later, account.GetChanges(changes, u, 0x7, &image));
  EXPECT_EQ(name + Values(Int64(107, 5000)), changes);
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(0u, account.GetChanges(changes, later, 0x7, &image));
  EXPECT_TRUE(changes.empty());
  // Without the selection bits nothing is written.
  EXPECT_EQ(0u, account.GetChanges(changes, 0, 0, &image));
  EXPECT_TRUE(changes.empty());
}

TEST(Tarv6AccountTest, SectionsEndSkipOrMakeThePayloadMalformed) {
  struct Case {
    const char *name;
    std::string payload;
    // For a malformed payload this holds the offset counted from the start of the whole payload,
    // not from the section.
    Tarv6ApplyResult result;
    int64_t max_quantity; // value 107 afterwards
    uint32_t strings;
  };
  // Six bytes: a three-byte section header, then code 107, a type byte and the value 5. A section
  // placed after it starts at offset 6 and that section's content at offset 9.
  const std::string v5 = Values(Int64(107, 5));
  std::string skipped_double = Code(150) + "\x07" + std::string(8, 'x');
  // Strings holding zero bytes are built with an explicit length, since a plain literal would stop
  // at the first zero. The offset names the item that does not fit: 6 is a section's code byte, 9
  // a value's code byte. The list announcing three texts fails at 11, after 3 header bytes, 2 for
  // the count and 3 for each of the two texts, where the third should begin. In the failing cases
  // a valid v5 before or after the fault must not be applied either, so the quantity stays -1.
  const Case cases[] = {
      {"length 0 ends the payload", std::string("\x65\x00\x00", 3) + v5, {}, -1, 0},
      {"length type 3 ends the payload", std::string("\x65\x03\x01", 3) + v5, {}, -1, 0},
      {"one byte left is the end", v5 + Code(101), {}, 5, 0},
      {"unknown section skipped whole", Section(55, Int64(107, 9)) + v5, {}, 5, 0},
      {"code 150 with a double skips 9 bytes", Values(skipped_double + Int64(107, 5)), {}, 5, 0},
      {"code 90 ends the section, not the payload", Values(Code(90) + Int64(107, 9)) + v5, {}, 5, 0},
      {"string list count of another type: skipped", Section(200, "\x07" + std::string(8, 'x')) + v5, {}, 5, 0},
      {"empty text ends the list", Section(200, std::string("\x03\x02\x00\x01x\x00\x00", 7)) + v5, {}, 5, 1},
      {"duplicate text stored once", StringList({"A", "A", "B"}, 3) + v5, {}, 5, 2},
      {"section length past the end", v5 + std::string("\x65\x00\x09\x6B", 4), {false, 6}, -1, 0},
      {"length field cut short", v5 + std::string("\x65\x01\x09", 3), {false, 6}, -1, 0},
      {"value past its section", v5 + Values(Code(107) + "\x05\x01\x02") + v5, {false, 9}, -1, 0},
      {"skipped value past its section", v5 + Values(Code(160) + "\x08\x01"), {false, 9}, -1, 0},
      {"list announcing 3 with 2", StringList({"A", "B"}, 3) + v5, {false, 11}, -1, 0},
      {"list text past its section", Section(200, std::string("\x03\x01\x00\x05x", 5)), {false, 5}, -1, 0},
      {"position symbol past its section", Section(0, std::string("\x01\x00\x05IB", 5)), {false, 3}, -1, 0},
      {"position value past its section", Section(0, PositionEntry("IBM", Code(2) + "\x04\x01")), {false, 9}, -1, 0},
  };
  for (const Case &c : cases) {
    Tarv6UpdateCounter counter;
    // Each case gets a new account and counter, so nothing stored by one case can satisfy the
    // next.
    CTarv6Account account("ACC1", counter);
    EXPECT_EQ(c.result, account.Apply(c.payload, counter.Next())) << c.name;
    EXPECT_EQ(c.max_quantity, account.MaxOrderQuantity()) << c.name;
    EXPECT_EQ(c.strings, account.Strings().GetCount()) << c.name;
    EXPECT_EQ(0u, account.Positions().GetCount()) << c.name;
  }
}

TEST(Tarv6AccountTest, MalformedPayloadIsLoggedWithItsOffsetNotItsBytes) {
  testkit::StationEnv env;
  SetBugOutTraceLevel(4);
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  // The first section is 19 bytes long: a 3-byte header, code 113, 2 bytes of type and length, and
  // 13 characters. The second claims 48 bytes but has 2, so the fault lies at its code byte,
  // offset 19. The parent account must stay empty although its own section was well formed.
  const std::string payload = Values(Text(113, "hunter2secret")) + std::string("\x65\x00\x30zz", 5);
  EXPECT_FALSE(account.Apply(payload, counter.Next()).ok);
  EXPECT_EQ("", account.ParentAccount());
  bool found = false;
  for (const auto &line : env.debug_lines) {
    EXPECT_EQ(std::string::npos, line.find("hunter2")) << line;
    found = found || line.find("CTarv6Account[ACC1]::Apply() malformed payload at offset 19") != std::string::npos;
  }
  EXPECT_TRUE(found);
}

TEST(Tarv6AccountTest, PositionTableGrowsByDoublingWithStableIds) {
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  auto &table = account.Positions();
  EXPECT_EQ(0u, table.GetCapacity());
  for (int i = 0; i < 101; ++i)
    ASSERT_EQ(static_cast<uint32_t>(i), table.FindOrAdd("S" + std::to_string(i))->GetId());
  // The hundred-first symbol is the first that does not fit in 100 places, so doubling gives 200.
  // Ids must survive the growth, as the checks on S7 and S100 show.
  EXPECT_EQ(200u, table.GetCapacity());
  EXPECT_EQ(101u, table.GetCount());
  EXPECT_EQ(table.Find("S7"), table.FindOrAdd("S7"));
  EXPECT_EQ(table.GetById(100), table.Find("S100"));
  // Ids run from 0 to count - 1, so with 101 entries 101 is the first invalid one. An empty symbol
  // is refused with null instead of getting a record.
  EXPECT_EQ(nullptr, table.GetById(101));
  EXPECT_EQ(nullptr, table.FindOrAdd(""));

  EXPECT_TRUE(account.Strings().Add("X", 0));
  // Added with update 0, the entry must still carry the counter's present number. The second add
  // of the same text returns false, as the list holds each text once.
  EXPECT_EQ(counter.Current(), account.Strings().GetEntries()[0].update);
  EXPECT_FALSE(account.Strings().Add("X", 0));
}

TEST(Tarv6AccountTest, ResetKeepsParentAndAttributesOrEverythingWithKeepBit) {
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  ASSERT_TRUE(account.Apply(FullPayload(), counter.Next()).ok);
  const Tarv6AccountValues applied = account.GetValues();

  // With both keep bits no value may change, yet the reset must still be visible in the change
  // flags.
  account.Reset(0x1 | 0x2);
  EXPECT_EQ(applied, account.GetValues());
  EXPECT_NE(0u, account.GetChangeFlags() & kTarv6ResetBit);

  // Bit 0x1 spares the account values only. Without 0x2 the positions are cleared, so IBM's start
  // quantity falls from 100 to 0.
  account.Reset(0x1);
  EXPECT_DOUBLE_EQ(125000.75, account.GrossInclOpen());
  EXPECT_EQ(0, account.Positions().Find("IBM")->StartQuantity());

  // Values go back to their initial state, which is -1 for limits and 0 or empty for the rest
  // checked here. Parent account and attributes stay even without keep bits.
  account.Reset(0);
  EXPECT_EQ(0, account.GrossInclOpen());
  EXPECT_EQ(-1, account.GrossLimitInclOpen());
  EXPECT_EQ(-1, account.GrossWarningInclOpen());
  EXPECT_EQ(0, account.SharesTraded());
  EXPECT_EQ("", account.ConcentrationText());
  EXPECT_TRUE(account.ScenarioValues().empty());
  EXPECT_EQ(-1, account.ValueLimitValue(0));
  EXPECT_EQ(-1, account.Limit(146));
  EXPECT_EQ("PARENT1", account.ParentAccount());
  EXPECT_EQ(0x40000u | kAccountStopped, account.AccountAttributes());
  // Positions are cleared but not removed, so indexes held elsewhere still refer to the same
  // symbols.
  EXPECT_EQ(2u, account.Positions().GetCount());
  EXPECT_GE(account.Positions().GetHighestUpdate(), counter.Current());
}

// What the risk windows read, by meaning, from a payload coded as the server
// sends it.
TEST(Tarv6AccountTest, RiskFiguresReadTheServerValuesByMeaning) {
  namespace t = tarv6test;
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  const std::string values = t::Number(104, -1250.5) + t::Number(105, 777) + t::Number(123, 4200) +
                             t::Number(126, -9000) + t::Number(127, 8000) + t::Int64(120, 11) + t::Int64(130, 50000) +
                             t::Word(119, kAccountStopped | 0x4) + t::NetExposure(-3, 900) + t::NetExposure(2, 1500);
  const std::string position = t::Position(
      "IBM 2026 CALL 150", t::Int64(2, -5) + t::Int64(3, 2) + t::Number(10, 310) + t::Number(11, 1200) +
                               t::Number(12, -400) + t::Number(17, 2.5) + t::Number(18, 148) + t::Number(22, -700) +
                               t::Number(23, 0.75) + t::Number(25, 1.5) + t::Number(26, -650) + t::Number(27, 520) +
                               t::Step(-10, 0.5, -300, -3) + t::Step(0, 2.4, 40, -3));
  ASSERT_TRUE(t::Send(account, t::PositionsSection(position) + t::ValuesSection(values)).ok);

  EXPECT_EQ("ACC1", account.GetKey());
  EXPECT_DOUBLE_EQ(-1250.5, account.GetProfitAndLoss());
  EXPECT_DOUBLE_EQ(777, account.GetStartPosition());
  EXPECT_DOUBLE_EQ(4200, account.GetConcentrationExposure());
  EXPECT_DOUBLE_EQ(-9000, account.GetProfitAndLossDown15());
  EXPECT_DOUBLE_EQ(8000, account.GetProfitAndLossUp15());
  EXPECT_EQ(11, account.GetEquity()); // the equity base, not the adjustment
  EXPECT_EQ(kAccountStopped | 0x4, account.GetAttributes());
  EXPECT_DOUBLE_EQ(900, account.GetNetExposure(-3));
  EXPECT_DOUBLE_EQ(0, account.GetNetExposure(5));
  // Without a step-0 value a change is measured from 0; a step the server
  // did not send has no change.
  EXPECT_DOUBLE_EQ(900, account.GetNetExposureChange(-3));
  EXPECT_DOUBLE_EQ(0, account.GetNetExposureChange(7));
  // Only step 0 is sent, and the earlier steps must remain. The changes then become 900 - 1000 =
  // -100 for step -3 and 1500 - 1000 = 500 for step 2, while step 0 measured from itself gives 0.
  ASSERT_TRUE(t::Send(account, t::ValuesSection(t::NetExposure(0, 1000))).ok);
  EXPECT_DOUBLE_EQ(-100, account.GetNetExposureChange(-3));
  EXPECT_DOUBLE_EQ(500, account.GetNetExposureChange(2));
  EXPECT_DOUBLE_EQ(0, account.GetNetExposureChange(0));

  // This must stop the test on failure, because the next line dereferences the pointer for index 0
  // and GetPosition gives null for an index past the end.
  ASSERT_EQ(1u, account.GetPositionCount());
  const CTarv6PositionData &p = *account.GetPosition(0);
  EXPECT_EQ(nullptr, account.GetPosition(1));
  EXPECT_EQ("IBM 2026 CALL 150", p.GetKey());
  EXPECT_EQ(-5, p.GetPreviousPosition());
  EXPECT_EQ(2, p.GetTodayQuantity());
  EXPECT_DOUBLE_EQ(310, p.GetProfitAndLoss());
  EXPECT_DOUBLE_EQ(1200, p.GetPreviousPositionCost());
  EXPECT_DOUBLE_EQ(-400, p.GetTodayProceeds());
  EXPECT_DOUBLE_EQ(2.5, p.GetMarketPrice());
  EXPECT_DOUBLE_EQ(148, p.GetUnderlyingPrice());
  EXPECT_DOUBLE_EQ(-700, p.GetWorstStepProfitAndLoss());
  EXPECT_DOUBLE_EQ(0.75, p.GetStepPriceMove());
  EXPECT_DOUBLE_EQ(1.5, p.GetDeliverableMultiplier());
  EXPECT_DOUBLE_EQ(-650, p.GetProfitAndLossDown15());
  EXPECT_DOUBLE_EQ(520, p.GetProfitAndLossUp15());
  Tarv6ScenarioEntry step;
  ASSERT_TRUE(p.GetStepRecord(-10, step));
  EXPECT_EQ((Tarv6ScenarioEntry{0.5, -300, -3}), step);
  // A step that was not sent returns false and leaves the caller's entry as it was, so step still
  // holds the record read for -10.
  EXPECT_FALSE(p.GetStepRecord(3, step));
  EXPECT_EQ((Tarv6ScenarioEntry{0.5, -300, -3}), step);
}

TEST(Tarv6AccountTest, ChangedPositionsAreTakenSmallestIndexFirst) {
  namespace t = tarv6test;
  Tarv6UpdateCounter counter;
  CTarv6Account account("ACC1", counter);
  uint32_t index = 99;
  EXPECT_FALSE(account.TakeChangedPosition(index));
  ASSERT_TRUE(t::Send(account, t::PositionsSection(t::Position("A", t::Int64(2, 1)) + t::Position("B", t::Int64(2, 1)) +
                                                   t::Position("C", t::Int64(2, 1))))
                  .ok);
  ASSERT_TRUE(account.TakeChangedPosition(index));
  // Taking removes the index, leaving {1, 2}. Touching C and A then adds only 0, since 2 is
  // already there, and the loop drains 0, 1, 2 in index order, not in the order of touching.
  EXPECT_EQ(0u, index);
  // A later payload that touches C and A again: the set holds each once.
  ASSERT_TRUE(
      t::Send(account, t::PositionsSection(t::Position("C", t::Int64(2, 2)) + t::Position("A", t::Int64(2, 2)))).ok);
  std::vector<uint32_t> taken;
  while (account.TakeChangedPosition(index))
    taken.push_back(index);
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2}), taken);
}

} // namespace
} // namespace dov
