#include "app/marketdata/securities/Tarv4Records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace qel {
namespace {

// Bytes written as numbers.
std::string B(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes)
    out.push_back(static_cast<char>(b));
  return out;
}
std::string Block(uint8_t tag, const std::string &content) {
  std::string out(1, static_cast<char>(tag));
  out.push_back(0);
  out.push_back(static_cast<char>(content.size()));
  return out + content;
}
std::string Num(uint8_t tag, double v) {
  std::string out(1, static_cast<char>(tag));
  AppendNumberValue(out, v);
  return out;
}
std::string Whole(uint8_t tag, uint32_t v) {
  std::string out(1, static_cast<char>(tag));
  AppendUnsignedValue(out, v);
  return out;
}
std::string Text(uint8_t tag, const std::string &v) {
  std::string out(1, static_cast<char>(tag));
  dov::AppendLengthPrefixed(out, v);
  return out;
}
std::string ByteField(uint8_t tag, uint8_t v) { return B({static_cast<char>(tag), 3, static_cast<char>(v)}); }
std::string Counted(const std::string &v) {
  std::string out;
  dov::AppendLengthPrefixed(out, v);
  return out;
}
std::string Entry(const std::string &name, const std::string &fields) {
  return std::string(1, '\x01') + Counted(name) + fields;
}
std::string List(uint32_t total, std::initializer_list<std::string> names) {
  std::string out;
  AppendUnsignedValue(out, total);
  for (const std::string &n : names)
    out += Counted(n);
  return out;
}

bool Apply(CTarv4Option &record, const std::string &payload, uint32_t update) {
  return record.Decode(payload.data(), static_cast<int32_t>(payload.size()), update);
}

// What follows the type byte and the topic name of an encoded message.
std::string PayloadOf(const std::string &message, const std::string &name) {
  return message.substr(1 + 2 + name.size());
}

// A record with a bit of everything: fields of each kind, two series and
// names in two lists.
std::string RichPayload() {
  return Block(0, Entry("IBM_CALL_JAN18_150",
                        Num(3, 2.2) + Num(4, 2.0) + B({6, 1, 2, 3, 4}) + ByteField(14, 7) + Text(16, "dealer")) +
                      Entry("IBM_PUT_JAN18_150", Whole(5, 300))) +
         Block(101, Text(102, "CBOE") + Num(104, 1.25) + Whole(105, 70000) + Num(106, 1.2) + Num(111, 1.22) +
                        Text(115, "IBM") + Num(117, 0.125) + ByteField(123, '1') + Whole(127, 20180119) +
                        Whole(128, 0x80) + Whole(130, 100)) +
         Block(200, List(2, {"IBM", "IBMX"})) + Block(201, List(1, {"IBQ"}));
}

TEST(Tarv4RecordsTest, NumbersTakeTheShortestForm) {
  struct Case {
    double value;
    uint8_t type;
    size_t size;
  };
  const Case cases[] = {
      {5, 3, 2},
      {300, 4, 3},
      {70000, 5, 5},
      {1.25, 6, 5},
      {0.125, 7, 9},
      {0, 6, 5},
      {-3, 6, 5},
      {4294967295.0, 5, 5},
      // Hundredths beyond what a float holds exactly go as a double.
      {1234567.25, 7, 9},
      {-20000.5, 6, 5},
  };
  for (const Case &c : cases) {
    std::string out;
    AppendNumberValue(out, c.value);
    ASSERT_EQ(c.size, out.size()) << c.value;
    EXPECT_EQ(c.type, static_cast<uint8_t>(out[0])) << c.value;
    // And it reads back as the same number.
    Tarv4UpdateCounter counter;
    CTarv4Option record("T", counter);
    ASSERT_TRUE(Apply(record, Block(101, std::string(1, '\x68') + out), 1)) << c.value;
    // Tag 104 is an ask: a value no price can be is refused there.
    const bool price = c.value >= 0 && c.value <= 1e9;
    EXPECT_EQ(price ? c.value : 0, record.GetNumber(104)) << c.value;
  }
  std::string h;
  AppendNumberValue(h, 1.25);
  float f;
  std::memcpy(&f, h.data() + 1, 4);
  EXPECT_EQ(125.0f, f);

  const std::pair<uint32_t, uint8_t> wholes[] = {{0, 3}, {255, 3}, {256, 4}, {65535, 4}, {65536, 5}};
  for (auto [value, type] : wholes) {
    std::string out;
    AppendUnsignedValue(out, value);
    EXPECT_EQ(type, static_cast<uint8_t>(out[0])) << value;
  }
}

TEST(Tarv4RecordsTest, NameGivesKindExpirationAndStrike) {
  struct Case {
    const char *name;
    const char *underlying;
    int kind, month, day, year;
    double strike;
  };
  const Case cases[] = {
      {"IBM_CALL_JAN18_150", "IBM", 1, 1, 0, 18, 150},
      {"IBM_PUT_19JAN18_152.5", "IBM", 2, 1, 19, 18, 152.5},
      {"IBM_CALL_JAN18", "IBM", 1, 1, 0, 18, 0},
      {"IBM_CALL_XXX18_150", "IBM", 1, 0, 0, 18, 0},
      {"IBM_STOCK_JAN18_150", "IBM", 0, 0, 0, 0, 0},
      {"IBM_CALL_JAN2018_150", "IBM", 1, 0, 0, 18, 0}, // read as a day-first date
      {"IBM", "", 0, 0, 0, 0, 0},
      // An expiry or strike that is no number of its range is not taken.
      {"IBM_PUT_-1JAN18_150", "IBM", 2, 0, 0, 0, 0},
      {"IBM_PUT_40JAN18_150", "IBM", 2, 0, 0, 0, 0},
      {"IBM_CALL_JAN-1_150", "IBM", 1, 0, 0, 0, 0},
      {"IBM_CALL_JAN18_150.5.5", "IBM", 1, 1, 0, 18, 0},
      {"IBM_CALL_JAN18_150x", "IBM", 1, 1, 0, 18, 0},
      {"IBM_CALL_JAN18_-150", "IBM", 1, 1, 0, 18, 0},
      {"IBM_CALL_JAN18_1e400", "IBM", 1, 1, 0, 18, 0},
  };
  for (const Case &c : cases) {
    Tarv4UpdateCounter counter;
    CTarv4Option r(c.name, counter);
    EXPECT_EQ(c.underlying, r.GetUnderlying()) << c.name;
    EXPECT_EQ(c.kind, r.GetOptionKind()) << c.name;
    EXPECT_EQ(c.month, r.GetExpirationMonth()) << c.name;
    EXPECT_EQ(c.day, r.GetExpirationDay()) << c.name;
    EXPECT_EQ(c.year, r.GetExpirationYear()) << c.name;
    EXPECT_EQ(c.strike, r.GetStrike()) << c.name;
  }
}

TEST(Tarv4RecordsTest, EncodeThenDecodeGivesTheSameRecord) {
  Tarv4UpdateCounter counter;
  CTarv4Option server("IBM", counter);
  ASSERT_TRUE(Apply(server, RichPayload(), 7));
  EXPECT_EQ(20180119 % 100, server.GetExpirationDay());

  std::string message;
  ASSERT_EQ(7u, server.Encode(message, 0, 0xFFFFFFFF));
  ASSERT_EQ(0, message[0]);
  CTarv4Option client("IBM", counter);
  ASSERT_TRUE(Apply(client, PayloadOf(message, "IBM"), 9));

  for (int tag = CTarv4Option::kFirstTag; tag <= CTarv4Option::kLastTag; ++tag) {
    Tarv4Field expected = server.Field(tag);
    if (expected.updated)
      expected.updated = 9;
    EXPECT_EQ(expected, client.Field(tag)) << tag;
  }
  ASSERT_EQ(2, client.Options().Count());
  const CTarv4OptionData *series = client.Options().Find("IBM_CALL_JAN18_150");
  ASSERT_NE(nullptr, series);
  EXPECT_EQ(2.2, series->GetNumber(3));
  EXPECT_EQ(0x04030201u, series->GetUnsigned(6));
  EXPECT_EQ(7u, series->GetUnsigned(14));
  EXPECT_EQ("dealer", series->GetText(16));
  EXPECT_EQ(300u, client.Options().Find("IBM_PUT_JAN18_150")->GetUnsigned(5));
  EXPECT_EQ((std::vector<CTarv4NameList::Entry>{{"IBM", 9}, {"IBMX", 9}}), client.NameList(0).Entries());
  EXPECT_EQ("IBQ", client.NameList(1).Entries().at(0).name);

  // Nothing new since the last send: no message.
  EXPECT_EQ(0u, server.Encode(message, 7, 0xFFFFFFFF));
  EXPECT_TRUE(message.empty());
}

TEST(Tarv4RecordsTest, RepeatedValuesAreNotSentAgain) {
  Tarv4UpdateCounter counter;
  CTarv4Option record("IBM", counter);
  const std::string payload = Block(101, Num(104, 1.5) + Whole(105, 10));
  ASSERT_TRUE(Apply(record, payload, 1));
  ASSERT_TRUE(Apply(record, payload + Block(101, Num(106, 1.4)), 2));
  EXPECT_EQ(1u, record.Field(104).updated);
  EXPECT_EQ(2u, record.Field(106).updated);

  std::string message;
  ASSERT_EQ(2u, record.Encode(message, 1, 0xFFFFFFFF));
  CTarv4Option client("IBM", counter);
  ASSERT_TRUE(Apply(client, PayloadOf(message, "IBM"), 5));
  EXPECT_EQ(0, client.GetNumber(104));
  EXPECT_EQ(1.4, client.GetNumber(106));
}

TEST(Tarv4RecordsTest, InterestBitsFilterWhatIsSent) {
  Tarv4UpdateCounter counter;
  CTarv4Option server("IBM", counter);
  ASSERT_TRUE(Apply(server, RichPayload(), 3));
  std::string message;
  ASSERT_EQ(3u, server.Encode(message, 0, 0x40));
  CTarv4Option client("IBM", counter);
  ASSERT_TRUE(Apply(client, PayloadOf(message, "IBM"), 4));
  for (int tag : {102, 104, 105, 106, 111, 115, 123, 127, 128, 130})
    EXPECT_EQ(server.Field(tag).number + server.Field(tag).whole, client.Field(tag).number + client.Field(tag).whole)
        << tag;
  EXPECT_EQ(0, client.GetNumber(117));
  EXPECT_EQ(0, client.Options().Count());
  EXPECT_EQ(0, client.NameList(0).Count());
  EXPECT_EQ(0, client.NameList(1).Count());

  // 0x20 reaches the first list only.
  ASSERT_NE(0u, server.Encode(message, 0, 0x20));
  CTarv4Option lists("IBM", counter);
  ASSERT_TRUE(Apply(lists, PayloadOf(message, "IBM"), 4));
  EXPECT_EQ(2, lists.NameList(0).Count());
  EXPECT_EQ(0, lists.NameList(1).Count());
  EXPECT_EQ(0, lists.GetNumber(104));
}

TEST(Tarv4RecordsTest, NameListsSendTheTotalAndOnlyNewNames) {
  Tarv4UpdateCounter counter;
  CTarv4Option record("ETFSYMBOLS", counter);
  ASSERT_TRUE(Apply(record, Block(201, List(2, {"SPY_X", "QQQ_Y"})), 1));
  // A count larger than the names sent, and a repeated name.
  ASSERT_TRUE(Apply(record, Block(201, List(9, {"SPY_X", "DIA_Z"})), 2));
  EXPECT_EQ(3, record.NameList(1).Count());
  EXPECT_EQ(2u, record.NameList(1).Entries()[2].added);

  std::string message;
  ASSERT_EQ(2u, record.Encode(message, 1, 0x80));
  EXPECT_EQ(Block(201, List(3, {"DIA_Z"})), PayloadOf(message, "ETFSYMBOLS"));

  // Names added without a number take fresh ones.
  counter.Next();
  const CTarv4NameList::Entry *added = record.NameList(1).Add("IWM_W", 0);
  ASSERT_NE(nullptr, added);
  EXPECT_EQ(counter.Current(), added->added);
  EXPECT_EQ(nullptr, record.NameList(1).Add("IWM_W", 0));
}

TEST(Tarv4RecordsTest, ProbeKeepsServerTimeAndStampsReceipt) {
  Tarv4UpdateCounter counter;
  double now = 34200.5;
  CTarv4Option probe("xyz", counter, [&] { return now; });
  ASSERT_TRUE(probe.IsProbe());
  ASSERT_TRUE(Apply(probe, Block(101, Num(104, 100) + Num(106, 200) + Num(111, 300)), 1));
  EXPECT_EQ(100, probe.GetNumber(104));
  EXPECT_EQ(300, probe.GetNumber(106));
  EXPECT_EQ(34200.5, probe.GetNumber(111));
  now = 34201.25;
  ASSERT_TRUE(Apply(probe, Block(101, Num(104, 101)), 2));
  EXPECT_EQ(34201.25, probe.GetNumber(111));
  EXPECT_EQ(2u, probe.Field(111).updated);
}

TEST(Tarv4RecordsTest, MalformedPayloadsChangeNothing) {
  const std::string good = Block(101, Num(104, 1.5));
  const std::string cases[] = {
      // a block running past the message
      good + B({101, 0, 9, 104, 3}),
      // a field running past its block
      good + Block(101, B({104, 7, 1, 2, 3})),
      // an unknown field's text running past its block
      good + Block(101, B({150, 0, 5, 'a'})),
      // a series name running past its block
      good + Block(0, B({1, 0, 9, 'A'})),
      // a series field running past its block
      good + Block(0, Entry("S", B({3, 5, 1}))),
      // a listed name running past its block
      good + Block(200, List(1, {}) + B({0, 4, 'A'})),
      // a count running past its block
      good + Block(200, B({5, 1})),
      // a block length cut short
      good + B({101, 1, 4}),
  };
  for (const std::string &payload : cases) {
    Tarv4UpdateCounter counter;
    CTarv4Option record("IBM", counter);
    EXPECT_FALSE(Apply(record, payload, 1));
    EXPECT_EQ(0u, record.Newest());
    EXPECT_EQ(0, record.GetNumber(104));
    EXPECT_EQ(0, record.Options().Count());
    EXPECT_EQ(0, record.NameList(0).Count());
    EXPECT_EQ(1u, record.Changes()) << "a payload dropped is no change";
  }
}

// A reader that keeps what it read of a record reads again when the
// record's change count moved: every payload applied moves it, even one
// carrying the same update number as the last or only a series' field, and
// so do a clearing and a reset.
TEST(Tarv4RecordsTest, EveryChangeAppliedMovesTheChangeCount) {
  Tarv4UpdateCounter counter;
  CTarv4Option record("IBM_CALL_20MAR26_150", counter);
  uint64_t seen = record.Changes();
  EXPECT_NE(0u, seen);
  const auto moved = [&] {
    const bool did = record.Changes() != seen;
    seen = record.Changes();
    return did;
  };
  ASSERT_TRUE(Apply(record, Block(101, Num(106, 2.5)), 7));
  EXPECT_TRUE(moved());
  ASSERT_TRUE(Apply(record, Block(101, Num(106, 2.6)), 7));
  EXPECT_TRUE(moved()) << "the same update number";
  ASSERT_TRUE(Apply(record, Block(0, Entry("CBOE", Num(4, 2.4))), 8));
  EXPECT_TRUE(moved()) << "a series' field";
  record.ClearUnsupplied(0);
  EXPECT_TRUE(moved());
  record.ResetFields();
  EXPECT_TRUE(moved());
  EXPECT_FALSE(Apply(record, Block(101, B({104, 7, 1, 2, 3})), 9));
  EXPECT_FALSE(moved()) << "a malformed payload";
}

TEST(Tarv4RecordsTest, APriceNoPriceCanBeIsRefusedAndTheRestApplies) {
  Tarv4UpdateCounter counter;
  CTarv4Option record("IBM_CALL_JAN18_150", counter);
  ASSERT_TRUE(Apply(record,
                    Block(0, Entry("IBM_CALL_JAN18_150", Num(3, 2.2) + Num(4, 2.0))) +
                        Block(101, Num(104, 1.25) + Num(106, 1.2) + Num(111, 1.22) + Num(124, 1.1)),
                    1));
  // A hostile server: negative, huge and not-a-number prices among good fields.
  const std::string hostile =
      Block(0, Entry("IBM_CALL_JAN18_150",
                     Num(3, -2.5) + Num(4, std::numeric_limits<double>::infinity()) + Whole(5, 40))) +
      Block(101, Num(104, 1e308) + Num(106, -0.05) + Num(111, std::numeric_limits<double>::quiet_NaN()) +
                     Whole(105, 200) + Num(124, 1.3) + Num(125, 1.000001e9));
  ASSERT_TRUE(Apply(record, hostile, 2));
  EXPECT_EQ(record.GetNumber(104), 1.25);
  EXPECT_EQ(record.GetNumber(106), 1.2);
  EXPECT_EQ(record.GetNumber(111), 1.22);
  EXPECT_EQ(record.Field(104).updated, 1u);
  EXPECT_EQ(record.GetNumber(125), 0);
  EXPECT_EQ(record.Field(125).updated, 0u);
  // What was good beside them is taken.
  EXPECT_EQ(record.GetUnsigned(105), 200u);
  EXPECT_EQ(record.GetNumber(124), 1.3);
  const CTarv4OptionData *series = record.Options().Find("IBM_CALL_JAN18_150");
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->GetNumber(3), 2.2);
  EXPECT_EQ(series->GetNumber(4), 2.0);
  EXPECT_EQ(series->Field(3).updated, 1u);
  EXPECT_EQ(series->GetUnsigned(5), 40u);
  // The top of the range is a price.
  ASSERT_TRUE(Apply(record, Block(101, Num(125, 1e9)), 3));
  EXPECT_EQ(record.GetNumber(125), 1e9);
}

TEST(Tarv4RecordsTest, DefinedEndsKeepWhatCameBefore) {
  const std::string good = Block(101, Num(104, 1.5));
  const std::string cases[] = {
      good + B({101, 0, 0}) + Block(101, Num(106, 9)),      // a zero-length block
      good + B({101, 3, 0}) + Block(101, Num(106, 9)),      // a width code above 2
      good + Block(101, B({106, 0, 1, 'x'}) + Num(106, 9)), // a number of text type ends the fields
      good + Block(101, B({98})) + B({7}),                  // a tag outside the range; one stray byte
      good + Block(0, B({2, 0, 1, 'A'})),                   // not a series marker
      good + Block(200, B({0, 1, 'A'})),                    // a count that is not a number
  };
  for (const std::string &payload : cases) {
    Tarv4UpdateCounter counter;
    CTarv4Option record("IBM", counter);
    EXPECT_TRUE(Apply(record, payload, 1));
    EXPECT_EQ(1.5, record.GetNumber(104));
    EXPECT_EQ(0, record.GetNumber(106));
    EXPECT_EQ(0, record.Options().Count());
  }
  // Unknown tags of every type are stepped over.
  Tarv4UpdateCounter counter;
  CTarv4Option record("IBM", counter);
  const std::string skipped = Text(150, "abc") + B({151, 3, 1}) + B({152, 4, 1, 2}) + B({153, 5, 1, 2, 3, 4}) +
                              B({154, 7, 1, 2, 3, 4, 5, 6, 7, 8}) + B({155, 9});
  ASSERT_TRUE(Apply(record, Block(101, skipped + Num(106, 9)), 1));
  EXPECT_EQ(9, record.GetNumber(106));
}

// The tops a record keeps side by side are its entries' prices and sizes.
void ExpectTopsOfEntries(const CTarv4Option &record) {
  const auto &entries = record.Options().Entries();
  ASSERT_EQ(record.Options().Tops().size(), entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Tarv4SeriesTop top{.bid = entries[i]->GetNumber(4),
                             .ask = entries[i]->GetNumber(3),
                             .bidSize = entries[i]->GetUnsigned(8),
                             .askSize = entries[i]->GetUnsigned(7),
                             .named = !entries[i]->Name().empty()};
    EXPECT_EQ(record.Options().Tops()[i], top) << entries[i]->Name();
  }
}

TEST(Tarv4RecordsTest, ClearUnsuppliedZeroesQuotesButKeepsTheInstrument) {
  Tarv4UpdateCounter counter;
  CTarv4Option record("IBM", counter);
  counter.Next();
  ASSERT_TRUE(Apply(record, RichPayload(), counter.Current()));
  const uint32_t before = counter.Current();
  record.ClearUnsupplied(0x40);
  // One number for the record and one for each series.
  EXPECT_EQ(before + 3, counter.Current());
  EXPECT_EQ(1.25, record.GetNumber(104)); // 0x40 supplies the quote
  EXPECT_EQ(0, record.GetNumber(117));
  EXPECT_EQ(counter.Current(), record.Field(117).updated);

  const CTarv4OptionData *series = record.Options().Find("IBM_CALL_JAN18_150");
  EXPECT_EQ(0, series->GetNumber(3)); // no series field is gated by 0x40
  EXPECT_EQ("", series->GetText(16));
  ExpectTopsOfEntries(record);

  record.ClearUnsupplied(0x10000);
  EXPECT_EQ(1.25, record.GetNumber(104)); // 0x10000 is in the quote gate
  EXPECT_EQ(0u, record.GetUnsigned(105));
  EXPECT_EQ("IBM", record.GetText(115));
  EXPECT_EQ(20180119u, record.GetUnsigned(127));
  EXPECT_EQ(0x80u, record.GetUnsigned(128));
  EXPECT_EQ(100u, record.GetUnsigned(130));
  EXPECT_EQ(2, record.NameList(0).Count());

  // The cleared values reach a subscriber as zeros.
  CTarv4Option client("IBM", counter);
  std::string message;
  record.Encode(message, 0, 0xFFFFFFFF);
  ASSERT_TRUE(Apply(client, PayloadOf(message, "IBM"), 99));
  ASSERT_TRUE(Apply(client, Block(101, Num(117, 5)), 100));
  record.Encode(message, before, 0xFFFFFFFF);
  ASSERT_TRUE(Apply(client, PayloadOf(message, "IBM"), 101));
  EXPECT_EQ(0, client.GetNumber(117));
  ExpectTopsOfEntries(record);
}

TEST(Tarv4RecordsTest, SeriesKeepOrderAndGrowByDoubling) {
  Tarv4UpdateCounter counter;
  COptions options(counter);
  for (int i = 0; i < 100; ++i)
    options.FindOrAdd("S" + std::to_string(i));
  EXPECT_EQ(100u, options.Capacity());
  EXPECT_EQ(options.FindOrAdd("S5"), options.Find("S5"));
  options.FindOrAdd("S100");
  EXPECT_EQ(200u, options.Capacity());
  EXPECT_EQ(101, options.Count());
  EXPECT_EQ("S100", options.Entries().back()->GetName());
}

// Each series of a payload reaches its own entry whatever the order the
// series come in: the order of the last payload, another, a new series
// among known ones, one series twice.
TEST(Tarv4RecordsTest, SeriesInAnyOrderReachTheirOwnEntries) {
  Tarv4UpdateCounter counter;
  CTarv4Option record("IBM_CALL_20MAR26_150", counter);
  const std::vector<std::vector<std::pair<std::string, double>>> payloads = {
      {{"CBOE", 1}, {"ISE", 2}, {"PHLX", 3}},    {{"CBOE", 4}, {"ISE", 5}, {"PHLX", 6}},
      {{"PHLX", 7}, {"CBOE", 8}, {"ISE", 9}},    {{"ISE", 10}, {"AMEX", 11}, {"CBOE", 12}, {"PHLX", 13}},
      {{"AMEX", 14}, {"AMEX", 15}, {"ISE", 16}},
  };
  std::map<std::string, double> expected;
  uint32_t update = 0;
  for (const auto &series : payloads) {
    std::string entries;
    for (const auto &[name, bid] : series) {
      entries += Entry(name, Num(4, bid));
      expected[name] = bid;
    }
    ASSERT_TRUE(Apply(record, Block(0, entries), ++update));
    ASSERT_EQ(static_cast<size_t>(record.Options().Count()), expected.size());
    for (const auto &[name, bid] : expected) {
      const CTarv4OptionData *entry = record.Options().Find(name);
      ASSERT_NE(entry, nullptr) << name;
      EXPECT_EQ(entry->GetNumber(4), bid) << name << " after payload " << update;
    }
    ExpectTopsOfEntries(record);
  }
  EXPECT_EQ(record.Options().Entries()[3]->Name(), "AMEX") << "entries stay in order of arrival";
}

TEST(Tarv4RecordsTest, OptionTexts) {
  const std::pair<const char *, bool> texts[] = {
      {"IBM_CALL_JAN18_150", true}, {"IBM JAN18 150 PUT ", true}, {"PUTNAM", false},
      {"CALLAWAY_CALLS", false},    {"IBM_PUT", false},
  };
  for (auto [text, expected] : texts)
    EXPECT_EQ(expected, IsPutCallText(text)) << text;
}

} // namespace
} // namespace qel
