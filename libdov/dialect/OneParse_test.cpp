// A router message is parsed once and every kind takes its copy of that
// parse: each kind of message must come out of the copy exactly as out of
// its own parse of the text. Its order, report and admin records are then
// filled from its values found in one walk: each record must come out as a
// look-up of each field fills it.
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/dialect/testing/DialectTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"

namespace dov {
namespace {

// Tags past every tag a record names, for values a message carries along.
constexpr int32_t UnnamedTag(int n) { return 20000 + n; }

// The router's messages of each kind, as the day brings them.
const char *const kCommon = R"( 54="1" 55="IBM" 40="2" 44="25" 38="500" 59="0" 115="ACC7" 116="TR1" )"
                            R"(60="20260105-09:30:00" 11="a15-AB-7")";

std::vector<std::string> RouterMessages() {
  const std::string common = kCommon;
  return {
      "<DOVFIX 35=\"D\"" + common + "/>",                                                     // the order's copy
      "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\"" + common + "/>",                                  // acknowledged
      "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"25\" 17=\"E7-1\"" + common + "/>", // a fill
      "<DOVFIX 35=\"8\" 150=\"2\" 39=\"2\" 32=\"400\" 31=\"25.125\" 151=\"0\" 17=\"E7-2\"" + common + "/>",
      "<DOVFIX 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"25\" 17=\"E7-1\" 43=\"1\"" + common + "/>", // again
      "<DOVFIX 35=\"8\" 150=\"H\" 39=\"1\" 10043=\"8192\" 32=\"100\" 31=\"25\"" + common + "/>",       // busted
      "<DOVFIX 35=\"8\" 150=\"4\" 39=\"4\" 10043=\"1024\"" + common + "/>",                            // out
      "<DOVFIX 35=\"8\" 150=\"5\" 39=\"5\" 41=\"a15-AB-6\" 151=\"300\"" + common + "/>",               // replaced
      "<DOVFIX 35=\"8\" 150=\"8\" 39=\"8\" 58=\"REJ-NO SHARES\"" + common + "/>",                      // rejected
      "<DOVFIX 35=\"9\" 39=\"0\" 434=\"2\" 41=\"a15-AB-6\" 58=\"TOO LATE\"" + common + "/>",           // refused
      "<DOVFIX 35=\"8\" 150=\"G\" 39=\"2\" 32=\"100\" 31=\"25.5\" 10046=\"25.5\"" + common + "/>",     // corrected
      // A stop order with a price that is no price, options fields, a
      // repeated tag, an unknown high tag and the customer-extra text.
      R"(<DOVFIX 11="a15-AB-8" 35="D" 40="4" 44="12.5.3" 99="24.5" 167="OPT" 201="0" 202="30" 200="202601" )"
      R"(205="16" 55="IBM" 55="IBM" 30001="x" 8="FIX.4.2.DOV" 49="ROUTER-ONE" 11000="T-ACC7 Q-1"/>)",
      // A message without ClOrdID nor TransactTime (the branch and sequence
      // make the one, the clock the other).
      R"(<DOVFIX 35="8" 150="1" 39="1" 10033="AB" 10034="9" 32="100" 31="25" 38="100"/>)",
      // Broken: no end.
      R"(<DOVFIX 35="8" 150="1" 39="1" 32="100")",
      // Not the dialect.
      "BOT 100 IBM 25",
  };
}

// Everything a step can read of a message: the count its parse returned,
// both written forms, the field order, every value and the price type.
struct Seen {
  int count = 0;
  std::string element;
  std::string raw;
  std::vector<int32_t> order;
  std::vector<std::string> values;
  std::string clOrdId;
  std::string extra;
  OrderPriceType price;
  bool operator==(const Seen &) const = default;
};

// The tags of the table's messages and some they lack.
constexpr int kTags[] = {8,   11,  17,  30,  31,  32,  35,    38,    39,    40,    41,    43,   44,
                         49,  52,  54,  55,  58,  59,  60,    65,    99,    115,   116,   150,  151,
                         167, 200, 201, 202, 205, 434, 10033, 10034, 10043, 10046, 11000, 30001};

Seen SeenOf(CDovFix &message, int count) {
  Seen seen;
  seen.count = count;
  for (int tag : kTags) {
    const char *value = message.GetField(tag);
    seen.values.push_back(value ? value : "(absent)");
  }
  seen.order = message.GetTagOrder();
  seen.clOrdId = message.GetClOrdID();
  seen.extra = message.GetCustomerExtra();
  seen.price = message.PriceType();
  message.Format(seen.element, false);
  message.Format(seen.raw, true);
  return seen;
}

class OneParseTest : public ::testing::Test {
protected:
  void SetUp() override { dialect_testing::ResetProcessTables(); }
  void TearDown() override { dialect_testing::ResetProcessTables(); }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

// Each kind: the message as its own parse of the text leaves it, and as its
// copy of the one parse leaves it.
template <typename Kind> void ExpectTheSameBothWays(const std::string &text) {
  CDovFix parsed;
  parsed.Parse(text, false);
  Kind own;
  const int ownCount = own.Parse(text, false);
  Kind copied;
  const int copiedCount = copied.ParseFrom(parsed);
  EXPECT_EQ(SeenOf(own, ownCount), SeenOf(copied, copiedCount)) << text;
}

TEST_F(OneParseTest, EveryKindReadsTheCopyOfAParseAsTheText) {
  for (const std::string &text : RouterMessages()) {
    ExpectTheSameBothWays<CDovFix>(text);
    ExpectTheSameBothWays<CReportFIX>(text);
    ExpectTheSameBothWays<CAdminFIX>(text);
    ExpectTheSameBothWays<CRejectFIX>(text);
    for (const bool keepAsRead : {false, true}) {
      CDovFix parsed;
      parsed.Parse(text, false);
      CZovevFIX own;
      const int ownCount = own.ParseOrder(text, false, keepAsRead);
      CZovevFIX copied;
      const int copiedCount = copied.ParseOrderFrom(parsed, keepAsRead);
      EXPECT_EQ(SeenOf(own, ownCount), SeenOf(copied, copiedCount)) << text;
    }
  }
}

TEST_F(OneParseTest, ManyCopiesOfOneParseAreAllAlike) {
  // One of the long message's own tags, which no record names.
  constexpr int32_t kLongMessageTag = UnnamedTag(50);
  // A long message keeps its values on the heap, and the other kinds' steps
  // after the parse write into their own copies only.
  std::string text = R"(<DOVFIX 11="a15-AB-7" 35="8" 150="1" 39="1" 32="100" 31="25")";
  for (int tag = UnnamedTag(1); tag < UnnamedTag(101); ++tag)
    text += " " + std::to_string(tag) + "=\"value of tag " + std::to_string(tag) + "\"";
  text += "/>";
  CDovFix parsed;
  ASSERT_GT(parsed.Parse(text, false), 100);
  CReportFIX report;
  CAdminFIX admin;
  CZovevFIX order;
  ASSERT_GT(report.ParseFrom(parsed), 100);
  ASSERT_GT(admin.ParseFrom(parsed), 100);
  ASSERT_GT(order.ParseOrderFrom(parsed), 100);
  report.SetField(tag::kLastPx, "26");
  order.RemoveField(kLongMessageTag);
  EXPECT_STREQ(admin.GetField(kLongMessageTag), "value of tag 20050");
  EXPECT_STREQ(parsed.GetField(tag::kLastPx), "25");
  CDovFix own;
  own.Parse(text, false);
  CDovFix copied;
  copied.CopyParse(parsed);
  EXPECT_EQ(SeenOf(own, 0), SeenOf(copied, 0));
}

TEST_F(OneParseTest, OnlyAMessageAsItsParseLeftItIsCopiedAndOnlyIntoANewOne) {
  const std::string text = RouterMessages()[2];
  CDovFix changed;
  changed.Parse(text, false);
  changed.SetField(tag::kLastShares, "200");
  CReportFIX report;
  EXPECT_EQ(report.ParseFrom(changed), 0);
  EXPECT_EQ(report.GetField(tag::kLastShares), nullptr);

  CDovFix parsed;
  parsed.Parse(text, false);
  CDovFix used;
  used.SetField(tag::kText, "kept");
  EXPECT_EQ(used.CopyParse(parsed), 0);
  EXPECT_STREQ(used.GetField(tag::kText), "kept");
  EXPECT_EQ(used.GetField(tag::kLastShares), nullptr);

  // Reading a message leaves it as its parse left it.
  CDovFix read;
  read.Parse(text, false);
  EXPECT_EQ(read.GetFieldInt(tag::kLastShares), 100);
  EXPECT_STREQ(read.GetFieldText(tag::kSendingTime), "");
  CDovFix copy;
  EXPECT_GT(copy.CopyParse(read), 0);
  EXPECT_STREQ(copy.GetField(tag::kLastShares), "100");
}

// What a caller may do to a message after its parse, step by step: store
// over a parsed value and over a stored one, store new tags until the
// message's own store is full (and their slots past the first 64), remove
// and store again, a time, an interned text and a text beginning with a
// marker byte, a TransactTime stored and removed, then a parse of another
// text over what was stored, and stores after that.
std::vector<std::function<void(CDovFix &)>> ChangesAfterAParse() {
  return {
      [](CDovFix &m) { m.SetField(tag::kPrice, "26.5"); },
      [](CDovFix &m) { m.SetField(tag::kPrice, "27"); },
      [](CDovFix &m) {
        for (int tag = UnnamedTag(1); tag <= UnnamedTag(70); ++tag)
          m.SetField(tag, "stored value " + std::to_string(tag));
      },
      [](CDovFix &m) {
        m.RemoveField(tag::kPrice);
        m.RemoveField(UnnamedTag(3));
        m.RemoveField(UnnamedTag(69));
      },
      [](CDovFix &m) {
        m.SetField(tag::kPrice, "28");
        m.SetField(UnnamedTag(69), "again");
      },
      [](CDovFix &m) {
        m.SetField(tag::kSendingTime, "20260105-09:31:00.250");
        m.SetField(tag::kSenderCompID, "ROUTER-TWO-LONG");
        m.SetField(tag::kText, "\x02 marker first");
      },
      [](CDovFix &m) { m.SetField(tag::kTransactTime, "20260105-10:00:00"); },
      [](CDovFix &m) { m.RemoveField(tag::kTransactTime); },
      [](CDovFix &m) { m.Parse(RouterMessages()[12], false); },
      [](CDovFix &m) {
        m.SetField(tag::kSymbol, "MSFT");
        m.SetField(UnnamedTag(2), "after the second parse");
      },
      [](CDovFix &m) { m.RemoveField(UnnamedTag(2)); },
  };
}

// Each kind's message and the changes after its parse, seen after each.
std::vector<Seen> EveryChangeSeen(bool storeAfterParse,
                                  const std::vector<std::function<void(CDovFix &)>> &changes = ChangesAfterAParse()) {
  dialect_testing::StoreAfterParse(storeAfterParse);
  std::vector<Seen> seen;
  auto run = [&](CDovFix &message, int count) {
    seen.push_back(SeenOf(message, count));
    for (const auto &change : changes) {
      change(message);
      seen.push_back(SeenOf(message, 0));
    }
  };
  std::vector<std::string> texts = RouterMessages();
  // A message that fills most of its own store, and one on the heap.
  texts.push_back(RouterMessages()[2].substr(0, RouterMessages()[2].size() - 2) + " 9000=\"" + std::string(300, 'x') +
                  "\"/>");
  texts.push_back(RouterMessages()[2].substr(0, RouterMessages()[2].size() - 2) + " 9000=\"" + std::string(700, 'x') +
                  "\"/>");
  for (const std::string &text : texts) {
    CDovFix parsed;
    parsed.Parse(text, false);
    {
      CDovFix plain;
      run(plain, plain.Parse(text, false));
    }
    for (const bool copied : {false, true}) {
      CZovevFIX order;
      run(order, copied ? order.ParseOrderFrom(parsed) : order.ParseOrder(text, false));
      CReportFIX report;
      run(report, copied ? report.ParseFrom(parsed) : report.Parse(text, false));
      CAdminFIX admin;
      run(admin, copied ? admin.ParseFrom(parsed) : admin.Parse(text, false));
      CRejectFIX reject;
      run(reject, copied ? reject.ParseFrom(parsed) : reject.Parse(text, false));
    }
    // Values stored before the parse lie under the parsed ones.
    CDovFix under;
    under.SetField(tag::kPrice, "1");
    under.SetField(tag::kSymbol, "STORED");
    run(under, under.Parse(text, false));
  }
  dialect_testing::StoreAfterParse(true);
  return seen;
}

TEST_F(OneParseTest, ValuesStoredAfterAParseReadAsValuesStoredApart) {
  const std::vector<Seen> apart = EveryChangeSeen(false);
  const std::vector<Seen> after = EveryChangeSeen(true);
  ASSERT_EQ(apart.size(), after.size());
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_TRUE(apart[i] == after[i]) << "step " << i << ": " << apart[i].element << " / " << after[i].element;
  // The stores took: the order's copy after its price was stored twice, and
  // after the second parse (a stored value outlives a parse of a text that
  // lacks it, unlisted).
  const Seen &twice = after[2];
  EXPECT_NE(twice.element.find("44=\"27\""), std::string::npos) << twice.element;
  const Seen &reparsed = after[9];
  EXPECT_EQ(reparsed.values[12], "28");
  EXPECT_EQ(reparsed.element.find("44="), std::string::npos) << reparsed.element;
}

// Stores of the texts the parse read (of one to six characters, the kinds'
// OrdType write-backs among them) and of texts a character off them, each
// then removed, stored again or outliving a parse of a text without it.
std::vector<std::function<void(CDovFix &)>> SameTextStores() {
  return {
      [](CDovFix &m) {
        m.SetField(tag::kOrdType, "2");
        m.SetField(tag::kSide, "1");
        m.SetField(tag::kOrderQty, "500");
        m.SetField(tag::kTimeInForce, "0");
        m.SetField(tag::kLastPx, "25.125");
        m.SetField(tag::kLastPx, "25");
        m.SetField(tag::kCorrectedPrice, "25.5");
      },
      [](CDovFix &m) {
        m.SetField(tag::kSymbol, "IB");
        m.SetField(tag::kSymbol, "IBM");
        m.SetField(tag::kOnBehalfOfCompID, "ACC7");
        m.SetField(tag::kOnBehalfOfSubID, "TR1X");
        m.SetField(tag::kStatusBits, "8192");
      },
      [](CDovFix &m) {
        m.RemoveField(tag::kSide);
        m.SetField(tag::kOrderQty, "500");
        m.SetField(tag::kOrderQty, "50");
      },
      [](CDovFix &m) { m.SetField(tag::kSide, "1"); },
      [](CDovFix &m) {
        m.SetOrdTypeFromFix('2');
        m.SetOrdTypeFromFix('4');
      },
      [](CDovFix &m) { m.SetOrdTypeFromFix('4'); },
      [](CDovFix &m) { m.Parse(RouterMessages()[12], false); },
      [](CDovFix &m) {
        m.SetField(tag::kLastShares, "100");
        m.SetField(tag::kOrdType, "2");
      },
      [](CDovFix &m) { m.Parse(RouterMessages()[0], false); },
  };
}

TEST_F(OneParseTest, AStoreOfTheParsedTextReadsAsAStoreWrittenAfterIt) {
  for (const bool storeAfterParse : {false, true}) {
    for (const auto &changes : {ChangesAfterAParse(), SameTextStores()}) {
      dialect_testing::MarkUnchangedStores(false);
      const std::vector<Seen> written = EveryChangeSeen(storeAfterParse, changes);
      dialect_testing::MarkUnchangedStores(true);
      const std::vector<Seen> marked = EveryChangeSeen(storeAfterParse, changes);
      ASSERT_EQ(written.size(), marked.size());
      for (size_t i = 0; i < marked.size(); ++i)
        EXPECT_TRUE(written[i] == marked[i])
            << "step " << i << ": " << written[i].element << " / " << marked[i].element;
    }
  }
  // The kinds' write-backs of OrdType texts of every form (one character, a
  // marker byte, longer, empty, none) over values stored before the parse,
  // then a parse of a text without one.
  std::vector<Seen> seen[2];
  for (const bool mark : {false, true}) {
    dialect_testing::MarkUnchangedStores(mark);
    for (const char *ordType : {"40=\"2\"", "40=\"P\"", "40=\"\x03\"", "40=\"2X\"", "40=\"\"", ""}) {
      const std::string text = "<DOVFIX 35=\"8\" 150=\"0\" 39=\"0\" 44=\"25\" " + std::string(ordType) + "/>";
      for (const bool under : {false, true}) {
        CZovevFIX order;
        CReportFIX report;
        CAdminFIX admin;
        for (CDovFix *m : std::initializer_list<CDovFix *>{&order, &report, &admin}) {
          if (under)
            m->SetField(tag::kOrdType, "1");
          const int count = m == &order ? order.ParseOrder(text, false) : m->Parse(text, false);
          seen[mark].push_back(SeenOf(*m, count));
          m->Parse(RouterMessages()[12], false);
          seen[mark].push_back(SeenOf(*m, 0));
        }
      }
    }
  }
  ASSERT_EQ(seen[0].size(), seen[1].size());
  for (size_t i = 0; i < seen[0].size(); ++i)
    EXPECT_TRUE(seen[0][i] == seen[1][i]) << "step " << i << ": " << seen[0][i].element << " / " << seen[1][i].element;
  // The order kind's OrdType, written back as it was read, outlives a parse
  // of a text without one, as a value stored after the parse does.
  CZovevFIX order;
  order.ParseOrder(RouterMessages()[0], false);
  order.Parse(RouterMessages()[12], false);
  EXPECT_STREQ(order.GetFieldText(tag::kOrdType), "2");
  std::string element;
  order.Format(element, false);
  EXPECT_EQ(element.find("40="), std::string::npos) << element;
}

// Each kind's message after the steps that uncover what its TransactTime
// covers (the made-up one) or what its write-backs stored, seen after each
// step; the messages include ones with values stored before their parse.
std::vector<Seen> EveryUncoveringSeen(bool deferCoveredStamp) {
  dialect_testing::DeferCoveredStamp(deferCoveredStamp);
  const std::vector<std::vector<std::function<void(CDovFix &)>>> runs = {
      {[](CDovFix &m) { m.RemoveField(tag::kTransactTime); }},
      {[](CDovFix &m) { m.RemoveField(tag::kOrdType); }, [](CDovFix &m) { m.SetField(tag::kOrdType, "2"); },
       [](CDovFix &m) { m.RemoveField(tag::kOrdType); }},
      {[](CDovFix &m) { m.SetField(tag::kTransactTime, "20260105-10:00:00"); },
       [](CDovFix &m) { m.RemoveField(tag::kTransactTime); }},
      {[](CDovFix &m) { m.Parse(RouterMessages()[12], false); }},
  };
  std::vector<Seen> seen;
  for (const std::string &text : RouterMessages()) {
    for (const auto &steps : runs) {
      for (const int kind : {0, 1, 2, 3, 4, 5}) {
        CDovFix parsed;
        parsed.Parse(text, false);
        CZovevFIX order;
        CReportFIX report;
        CAdminFIX admin;
        CRejectFIX reject;
        CDovFix under;
        CDovFix *message = nullptr;
        int count = 0;
        switch (kind) {
        case 0:
          count = order.ParseOrder(text, false);
          message = &order;
          break;
        case 1:
          count = order.ParseOrderFrom(parsed);
          message = &order;
          break;
        case 2:
          count = report.ParseFrom(parsed);
          message = &report;
          break;
        case 3:
          count = admin.ParseFrom(parsed);
          message = &admin;
          break;
        case 4:
          count = reject.ParseFrom(parsed);
          message = &reject;
          break;
        default:
          // Values stored before the parse lie under the parsed ones.
          under.SetField(tag::kOrdType, "1");
          under.SetField(tag::kTransactTime, "20260105-08:00:00");
          count = under.Parse(text, false);
          message = &under;
          break;
        }
        seen.push_back(SeenOf(*message, count));
        for (const auto &step : steps) {
          step(*message);
          seen.push_back(SeenOf(*message, 0));
        }
      }
    }
  }
  dialect_testing::DeferCoveredStamp(true);
  return seen;
}

TEST_F(OneParseTest, AMadeUpTransactTimeMadeWhenUncoveredReadsAsOneMadeAtOnce) {
  const std::vector<Seen> written = EveryUncoveringSeen(false);
  const std::vector<Seen> left = EveryUncoveringSeen(true);
  ASSERT_EQ(written.size(), left.size());
  for (size_t i = 0; i < left.size(); ++i)
    EXPECT_TRUE(written[i] == left[i]) << "step " << i << ": " << written[i].element << " / " << left[i].element;
  dialect_testing::MarkUnchangedStores(false);
  const std::vector<Seen> writtenAgain = EveryUncoveringSeen(true);
  dialect_testing::MarkUnchangedStores(true);
  ASSERT_EQ(writtenAgain.size(), left.size());
  for (size_t i = 0; i < left.size(); ++i)
    EXPECT_TRUE(writtenAgain[i] == left[i])
        << "step " << i << ": " << writtenAgain[i].element << " / " << left[i].element;
  // The order's copy without its TransactTime reads the clock's, made when
  // it was uncovered.
  CZovevFIX order;
  order.ParseOrder(RouterMessages()[0], false);
  order.RemoveField(tag::kTransactTime);
  const std::string uncovered = order.GetFieldText(tag::kTransactTime);
  const CDovFix fresh;
  EXPECT_EQ(uncovered, fresh.GetFieldText(tag::kTransactTime));
  EXPECT_EQ(uncovered.size(), 17u);
}

// TransactTime's date and time read from the text, as the readers read
// them before a packed time was read as its number.
std::pair<long, long> TransactPartsOfText(const CDovFix &message) {
  const std::string text = message.GetFieldText(tag::kTransactTime);
  const long date = text.size() > 8 ? dialect::LeadingLong(text.substr(0, 8).c_str()) : 0;
  auto two = [&](size_t at) { return dialect::LeadingLong(text.substr(at, 2).c_str()); };
  const long hhmmss = text.size() >= 17 ? two(9) * 10000 + two(12) * 100 + two(15) : 0;
  return {date, hhmmss};
}

TEST_F(OneParseTest, TheTransactTimesDateAndTimeReadAsItsText) {
  const std::string today = CDovFix::StartDatePrefix();
  const std::string times[] = {
      today + "09:30:00",
      today + "09:30:00.250",
      today + "09:30:00.000",
      today + "23:59:59",
      today + "00:00:00",
      today + "99:59:59",
      today + "09:60:00",
      today + "09:30:00.2",
      today + "9:30:00",
      today + "09:30",
      "20200229-09:30:00",
      "20200229-09:30:00.125",
      "20260105",
      "2026010",
      "x0260105-09:30:00",
      today + "ab:cd:ef",
      "",
  };
  for (const std::string &stamp : times) {
    for (const bool raw : {false, true}) {
      CDovFix message;
      const std::string text = raw ? "35=8\x01" + (stamp.empty() ? std::string() : "60=" + stamp + "\x01")
                                   : "<DOVFIX 35=\"8\" 60=\"" + stamp + "\"/>";
      message.Parse(text, raw);
      const std::pair<long, long> expected = TransactPartsOfText(message);
      EXPECT_EQ(message.GetTransactDate(), expected.first) << stamp;
      EXPECT_EQ(message.GetTransactTime(), expected.second) << stamp;
    }
  }
  // The made-up TransactTime of a message without one, and one stored.
  CDovFix made;
  made.Parse("<DOVFIX 35=\"8\"/>", false);
  EXPECT_EQ(std::make_pair(made.GetTransactDate(), made.GetTransactTime()), TransactPartsOfText(made));
  made.SetField(tag::kTransactTime, today + "10:15:30");
  EXPECT_EQ(made.GetTransactTime(), 101530);
  EXPECT_EQ(std::make_pair(made.GetTransactDate(), made.GetTransactTime()), TransactPartsOfText(made));
}

// What the order record reader leaves: the record, its answer and the
// message after it (the reader writes the price type back).
struct Filled {
  ZovevOrder record;
  bool refused = false;
  std::string element;
  std::string raw;
  bool operator==(const Filled &) const = default;
};

// A record the reader finds already filled: what the message lacks must be
// left as the look-ups leave it.
ZovevOrder UsedRecord() {
  ZovevOrder record;
  record.symbol = "OLD";
  record.branch = "ZZ";
  record.sequence = 77;
  record.strike = 1.5;
  record.account = "SOMEONE";
  record.priceType.flags = 0x300;
  record.changeFlags = 0x10;
  return record;
}

Filled FillFrom(CZovevFIX &message, bool used) {
  Filled filled;
  if (used)
    filled.record = UsedRecord();
  filled.refused = message.ReadZovevOrder(filled.record).has_value();
  message.Format(filled.element, false);
  message.Format(filled.raw, true);
  return filled;
}

// Values stored after a parse that are late values (the message's store is
// full, or a parse of a text without a TransactTime came after them), and
// the message's own TransactTime gone before the made-up one was made: the
// reader that makes it puts it in among those values.
template <typename Kind, typename Parse> void UncoverAmongLateValues(Kind &message, bool reparse, Parse parse) {
  const std::string full =
      RouterMessages()[2].substr(0, RouterMessages()[2].size() - 2) + " 9000=\"" + std::string(700, 'x') + "\"/>";
  parse(message, reparse ? RouterMessages()[2] : full);
  const std::pair<int, const char *> stored[] = {{tag::kSecurityExchange, "N"}, {tag::kRoutingID, "RT1"},
                                                 {tag::kRouting2, "RT2"},       {tag::kBoothCode, "BTH"},
                                                 {tag::kExecInst, "G"},         {tag::kOutQty, "400"},
                                                 {tag::kAdminNumber, "9"},      {tag::kTargetLocationID, "TL"}};
  for (const auto &[tag, value] : stored)
    message.SetField(tag, value);
  if (reparse)
    message.Parse(RouterMessages()[12], false);
  else
    message.RemoveField(tag::kTransactTime);
}

// The order record of every message, each way it reaches the reader: the
// order kind's parse, a reject's order, a message built from a record (its
// values stored, not parsed) and one whose parsed value was removed over a
// value stored before the parse.
std::vector<Filled> EveryOrderRecord(bool walk) {
  dialect_testing::UseFieldTables(walk);
  std::vector<Filled> filled;
  for (const std::string &text : RouterMessages()) {
    for (const bool used : {false, true}) {
      CZovevFIX order;
      order.ParseOrder(text, false);
      filled.push_back(FillFrom(order, used));
      CRejectFIX reject;
      reject.Parse(text, false);
      filled.push_back(FillFrom(reject.Order(), used));
    }
  }
  ZovevOrder record;
  record.branch = "AB";
  record.sequence = 12;
  record.date = 260105;
  record.time = 93000;
  record.side = "BUY";
  record.quantity = 500;
  record.symbol = "IBM A";
  record.priceType.limit = 25.5;
  record.priceType.flags = 0;
  record.tif = "DAY";
  record.account = "ACC7";
  record.changedQuantity = 300;
  record.changedSymbol = "MSFT";
  record.replacedBranch = "AB";
  record.replacedSequence = 11;
  CZovevFIX built;
  built.LoadFromZovevOrder(record);
  built.SetField(tag::kPriceText, "25.50 LMT");
  filled.push_back(FillFrom(built, false));
  CZovevFIX uncovered;
  uncovered.SetField(tag::kSymbol, "STORED");
  uncovered.SetField(tag::kRouting2, "RT2");
  uncovered.ParseOrder(RouterMessages()[0], false);
  uncovered.RemoveField(tag::kSymbol);
  filled.push_back(FillFrom(uncovered, false));
  for (const bool reparse : {false, true}) {
    CZovevFIX late;
    UncoverAmongLateValues(late, reparse, [](CZovevFIX &m, const std::string &text) { m.ParseOrder(text, false); });
    filled.push_back(FillFrom(late, false));
  }
  dialect_testing::UseFieldTables(true);
  return filled;
}

TEST_F(OneParseTest, TheOrderRecordFillsFromOneWalkAsFromALookUpOfEachField) {
  const std::vector<Filled> lookedUp = EveryOrderRecord(false);
  const std::vector<Filled> walked = EveryOrderRecord(true);
  ASSERT_EQ(lookedUp.size(), walked.size());
  for (size_t i = 0; i < walked.size(); ++i)
    EXPECT_TRUE(lookedUp[i] == walked[i])
        << "record " << i << ": " << lookedUp[i].element << " / " << walked[i].element;
  // The walk reads what each message holds.
  const ZovevOrder &copy = walked[0].record;
  EXPECT_EQ(copy.symbol, "IBM");
  EXPECT_EQ(copy.quantity, 500);
  EXPECT_EQ(copy.onBehalfOfCompId, "ACC7");
  EXPECT_EQ(copy.branch, "AB");
  EXPECT_EQ(copy.sequence, 7);
  EXPECT_EQ(copy.date, 260105);
  const ZovevOrder &built = walked[walked.size() - 4].record;
  EXPECT_EQ(built.changedSymbol, "MSFT");
  EXPECT_EQ(built.priceText, "25.50 LMT");
  const ZovevOrder &stored = walked[walked.size() - 3].record;
  EXPECT_EQ(stored.symbol, "STORED");
  EXPECT_EQ(stored.routing2, "RT2");
  // The late values read as stored after the made-up TransactTime is made.
  for (size_t i = walked.size() - 2; i < walked.size(); ++i) {
    const ZovevOrder &late = walked[i].record;
    EXPECT_EQ(late.exchange, "N") << i;
    EXPECT_EQ(late.routing, "RT1") << i;
    EXPECT_EQ(late.routing2, "RT2") << i;
    EXPECT_EQ(late.booth, "BTH") << i;
    EXPECT_NE(late.flags & kOrdAon, 0u) << i;
  }
}

TEST_F(OneParseTest, AFieldTableAnswersAsTheMessageAndWalksAgainAfterAChange) {
  CZovevFIX message;
  message.ParseOrder(RouterMessages()[11], false);
  CDovFix::FieldTable table(message);
  for (int tag : kTags) {
    EXPECT_STREQ(table.Text(tag), message.GetFieldText(tag)) << tag;
    EXPECT_EQ(table.Int(tag), message.GetFieldInt(tag)) << tag;
  }
  EXPECT_FALSE(table.Price(44).ok());
  EXPECT_DOUBLE_EQ(*table.Price(99), 24.5);
  EXPECT_EQ(*table.MaturityDay(205), 16);
  message.SetField(tag::kOrderQty, "700");
  message.RemoveField(tag::kSymbol);
  table.Walk();
  EXPECT_EQ(*table.Quantity(38), 700);
  EXPECT_STREQ(table.Text(55), "");
  EXPECT_STREQ(table.Text(49), "ROUTER-ONE");
  EXPECT_STREQ(table.Text(11), "a15-AB-8");
}

TEST_F(OneParseTest, AFieldTableWalksAgainAfterAnyChangeThatMovesAValue) {
  // Each change after a walk, on messages whose values lie in the parse, after
  // it, under it (stored before it) and apart (a text filling its store).
  const std::vector<std::function<void(CDovFix &)>> changes = {
      [](CDovFix &) {},
      [](CDovFix &m) { m.SetOrdTypeFromFix('2'); },
      [](CDovFix &m) { m.SetOrdTypeFromFix('4'); },
      [](CDovFix &m) { m.SetField(tag::kOrderQty, "700"); },
      [](CDovFix &m) { m.SetField(UnnamedTag(1), "late"); },
      [](CDovFix &m) { m.RemoveField(tag::kSymbol); },
      [](CDovFix &m) { m.RemoveField(tag::kTransactTime); },
      [](CDovFix &m) { m.GetFieldText(tag::kTransactTime); },
      [](CDovFix &m) { m.SetField(tag::kTransactTime, "20260105-10:00:00"); },
      [](CDovFix &m) { m.Parse(RouterMessages()[12], false); },
      [](CDovFix &m) { m.Parse(RouterMessages()[2], false); },
  };
  std::vector<std::string> texts = RouterMessages();
  texts.push_back(RouterMessages()[2].substr(0, RouterMessages()[2].size() - 2) + " 9000=\"" + std::string(700, 'x') +
                  "\"/>");
  for (const std::string &text : texts) {
    for (size_t k = 0; k < changes.size(); ++k) {
      for (const bool under : {false, true}) {
        CZovevFIX message;
        if (under) {
          message.SetField(tag::kPrice, "1");
          message.SetField(tag::kSymbol, "STORED");
          message.SetField(tag::kSecurityExchange, "N");
          message.SetField(UnnamedTag(2), "under");
        }
        message.ParseOrder(text, false);
        CDovFix::FieldTable table(message);
        changes[k](message);
        table.WalkIfChanged();
        for (int tag : kTags)
          EXPECT_STREQ(table.Text(tag), message.GetFieldText(tag)) << text << " change " << k << " tag " << tag;
        for (int tag : {tag::kSecurityExchange, UnnamedTag(1), UnnamedTag(2)})
          EXPECT_STREQ(table.Text(tag), message.GetFieldText(tag)) << text << " change " << k << " tag " << tag;
      }
    }
  }
}

// Every member of a report record.
auto MembersOf(const ZovevReport &r) {
  auto contra = [&](int k) {
    const ZovevContra &c = r.contras[k];
    return std::tie(c.code1, c.number1, c.code2, c.number2);
  };
  return std::tuple_cat(std::tie(r.instrumentFlags, r.strike, r.maturityDay, r.maturityMonth, r.maturityYear,
                                 r.destination, r.branch, r.sequence, r.date, r.time, r.flags, r.side, r.lastShares,
                                 r.symbol, r.lastPrice, r.priceType, r.text10006, r.tif, r.leaves, r.routing2, r.giveUp,
                                 r.text10039, r.text10040, r.text10045, r.number10041, r.targetLocation, r.exchange,
                                 r.code9307, r.letter9570, r.number9730, r.text10038, r.price10046, r.price10047),
                        contra(0), contra(1), contra(2), contra(3), contra(4));
}

// The report record of every message, into a new and a used record, with
// the report kind's answer and the message after the reader; and of a
// report built from a record (its values stored, not parsed).
std::vector<std::string> EveryReportRecord(bool walk, std::vector<ZovevReport> &records) {
  dialect_testing::UseFieldTables(walk);
  std::vector<std::string> after;
  auto fill = [&](CReportFIX &report, ZovevReport record) {
    const int answer = report.SaveToReport(record);
    std::string element;
    std::string raw;
    report.Format(element, false);
    report.Format(raw, true);
    after.push_back(std::to_string(answer) + " " + element + " " + raw);
    records.push_back(std::move(record));
  };
  for (const std::string &text : RouterMessages()) {
    for (const bool used : {false, true}) {
      CReportFIX report;
      report.Parse(text, false);
      ZovevReport record;
      if (used) {
        record.symbol = "OLD";
        record.branch = "ZZ";
        record.contras[1] = {"GS", 1, "MS", 2};
        record.flags = 0xFFFFFFFF;
        record.targetLocation = "SOMEWHERE";
      }
      fill(report, record);
    }
  }
  ZovevReport source;
  source.branch = "AB";
  source.sequence = 12;
  source.date = 260105;
  source.time = 93000;
  source.side = "BOT";
  source.lastShares = 300;
  source.lastPrice = 25.25;
  source.symbol = "IBM";
  source.leaves = 200;
  source.priceType.limit = 25.5;
  source.contras[0] = {"GS", 100, "MS", 200};
  CReportFIX built;
  built.LoadFromReport(source);
  built.SetField(tag::kPriceText, "25.50 LMT");
  fill(built, {});
  for (const bool reparse : {false, true}) {
    CReportFIX late;
    UncoverAmongLateValues(late, reparse, [](CReportFIX &m, const std::string &text) { m.Parse(text, false); });
    fill(late, {});
  }
  dialect_testing::UseFieldTables(true);
  return after;
}

TEST_F(OneParseTest, TheReportRecordFillsFromOneWalkAsFromALookUpOfEachField) {
  std::vector<ZovevReport> lookedUp;
  std::vector<ZovevReport> walked;
  EXPECT_EQ(EveryReportRecord(false, lookedUp), EveryReportRecord(true, walked));
  ASSERT_EQ(lookedUp.size(), walked.size());
  for (size_t i = 0; i < walked.size(); ++i)
    EXPECT_TRUE(MembersOf(lookedUp[i]) == MembersOf(walked[i])) << "record " << i;
  // A fill's own fields, and the built report's.
  const ZovevReport &fill = walked[4];
  EXPECT_EQ(fill.lastShares, 100);
  EXPECT_DOUBLE_EQ(fill.lastPrice, 25);
  EXPECT_EQ(fill.symbol, "IBM");
  EXPECT_EQ(fill.sequence, 7);
  EXPECT_EQ(walked[walked.size() - 3].contras[0].code2, "MS");
  EXPECT_EQ(walked[walked.size() - 3].text10006, "25.50 LMT");
  EXPECT_EQ(walked.back().exchange, "N");
  EXPECT_EQ(walked.back().routing2, "RT2");
}

// Every member of an admin record.
auto MembersOf(const ZovevAdmin &r) {
  auto contra = [&](int k) {
    const ZovevAdminContra &c = r.contras[k];
    return std::tie(c.code1, c.number, c.code2);
  };
  return std::tuple_cat(std::tie(r.destination, r.branch, r.sequence, r.date, r.time, r.side, r.quantity, r.symbol,
                                 r.priceType, r.flags, r.maturityDay, r.maturityMonth, r.maturityYear, r.strike, r.tif,
                                 r.stoppedPrice, r.correctedPrice, r.secondPrice, r.outQuantity, r.leaves,
                                 r.number10069, r.number10041, r.targetLocation, r.code9307, r.onPriceType, r.text10006,
                                 r.text10038, r.symbology),
                        contra(0), contra(1), contra(2), contra(3), contra(4));
}

// The admin record of every message, into a new and a used record, with the
// admin kind's answer and the message after the reader; and of an admin
// built from a record.
std::vector<std::string> EveryAdminRecord(bool walk, std::vector<ZovevAdmin> &records) {
  dialect_testing::UseFieldTables(walk);
  std::vector<std::string> after;
  auto fill = [&](CAdminFIX &admin, ZovevAdmin record) {
    const int answer = admin.SaveToAdmin(record);
    std::string element;
    std::string raw;
    admin.Format(element, false);
    admin.Format(raw, true);
    after.push_back(std::to_string(answer) + " " + element + " " + raw);
    records.push_back(std::move(record));
  };
  for (const std::string &text : RouterMessages()) {
    for (const bool used : {false, true}) {
      CAdminFIX admin;
      admin.Parse(text, false);
      ZovevAdmin record;
      if (used) {
        record.symbol = "OLD";
        record.branch = "ZZ";
        record.contras[1] = {"GS", 1, "MS"};
        record.flags = 0xFFFFFFFF;
        record.onPriceType.limit = 3;
      }
      fill(admin, record);
    }
  }
  ZovevAdmin source;
  source.branch = "AB";
  source.sequence = 12;
  source.side = "SL";
  source.quantity = 500;
  source.outQuantity = 400;
  source.flags = kAdmUrOut | kAdmBusted;
  source.priceType.limit = 25;
  source.priceType.stop = 24;
  CAdminFIX built;
  built.LoadFromAdmin(source);
  fill(built, {});
  for (const bool reparse : {false, true}) {
    CAdminFIX late;
    UncoverAmongLateValues(late, reparse, [](CAdminFIX &m, const std::string &text) { m.Parse(text, false); });
    fill(late, {});
  }
  dialect_testing::UseFieldTables(true);
  return after;
}

TEST_F(OneParseTest, TheAdminRecordFillsFromOneWalkAsFromALookUpOfEachField) {
  std::vector<ZovevAdmin> lookedUp;
  std::vector<ZovevAdmin> walked;
  EXPECT_EQ(EveryAdminRecord(false, lookedUp), EveryAdminRecord(true, walked));
  ASSERT_EQ(lookedUp.size(), walked.size());
  for (size_t i = 0; i < walked.size(); ++i)
    EXPECT_TRUE(MembersOf(lookedUp[i]) == MembersOf(walked[i])) << "record " << i;
  // An out's own fields, and the built admin's.
  const ZovevAdmin &out = walked[12];
  EXPECT_EQ(out.quantity, 500);
  EXPECT_EQ(out.sequence, 7);
  EXPECT_NE(out.flags & kAdmUrOut, 0u);
  EXPECT_EQ(walked[walked.size() - 3].outQuantity, 400);
  for (size_t i = walked.size() - 2; i < walked.size(); ++i) {
    EXPECT_EQ(walked[i].outQuantity, 400) << i;
    EXPECT_EQ(walked[i].number10069, 9) << i;
    EXPECT_EQ(walked[i].targetLocation, "TL") << i;
  }
}

// Messages with every kind of Price and StopPx text: whole, with decimals,
// zero and signed zero, signed, an exponent, past the whole numbers kept, a
// blank before, no price at all, and absent.
std::vector<std::string> PricedMessages() {
  const char *const prices[] = {"25", "25.125", "0", "-0", "-3", "1e3", "123456789012345678", " 25", "12.5.3", ""};
  std::vector<std::string> texts = RouterMessages();
  for (const char *price : prices) {
    for (const char *stop : {"", "24", "24.5", "0"}) {
      std::string fields = std::string(" 40=\"4\"") + (*price ? " 44=\"" + std::string(price) + "\"" : "") +
                           (*stop ? " 99=\"" + std::string(stop) + "\"" : "");
      texts.push_back("<DOVFIX 11=\"a15-AB-7\" 35=\"D\" 55=\"IBM\" 38=\"500\"" + fields + "/>");
      texts.push_back("<DOVFIX 11=\"a15-AB-7\" 35=\"8\" 150=\"1\" 39=\"1\" 32=\"100\" 31=\"25\"" + fields + "/>");
      texts.push_back("<DOVFIX 11=\"a15-AB-7\" 35=\"8\" 150=\"4\" 39=\"4\" 10043=\"1024\"" + fields + "/>");
    }
  }
  return texts;
}

// Every record of every priced message, read twice with a price stored in
// between, with the readers' answers and the messages after them.
std::vector<std::string> EveryPricedRead(bool keepWrittenPrices, std::vector<ZovevOrder> &orders,
                                         std::vector<ZovevReport> &reports, std::vector<ZovevAdmin> &admins) {
  dialect_testing::KeepWrittenPrices(keepWrittenPrices);
  std::vector<std::string> seen;
  auto forms = [&](CDovFix &message, const std::string &answer) {
    std::string element;
    std::string raw;
    message.Format(element, false);
    message.Format(raw, true);
    seen.push_back(answer + " " + element + " " + raw);
  };
  auto twice = [&](CDovFix &message, auto read) {
    read();
    message.SetField(tag::kPrice, "26");
    read();
    message.RemoveField(tag::kStopPx);
    read();
  };
  for (const std::string &text : PricedMessages()) {
    CDovFix parsed;
    parsed.Parse(text, false);
    for (const bool copied : {false, true}) {
      CZovevFIX order;
      copied ? order.ParseOrderFrom(parsed) : order.ParseOrder(text, false);
      twice(order, [&] {
        ZovevOrder record = UsedRecord();
        const bool refused = order.ReadZovevOrder(record).has_value();
        orders.push_back(record);
        forms(order, std::to_string(refused) + " " + order.GetPriceText());
      });
      CReportFIX report;
      copied ? report.ParseFrom(parsed) : report.Parse(text, false);
      twice(report, [&] {
        ZovevReport record;
        const int answer = report.SaveToReport(record);
        reports.push_back(record);
        forms(report, std::to_string(answer));
      });
      CAdminFIX admin;
      copied ? admin.ParseFrom(parsed) : admin.Parse(text, false);
      twice(admin, [&] {
        ZovevAdmin record;
        const int answer = admin.SaveToAdmin(record);
        admins.push_back(record);
        forms(admin, std::to_string(answer));
      });
    }
  }
  // A new order's price set to nothing, then the parse of a priced text.
  CZovevFIX built;
  built.SetPrice(0);
  built.ParseOrder(PricedMessages().back(), false, true);
  ZovevOrder record;
  forms(built, std::to_string(built.ReadZovevOrder(record).has_value()) + " " + built.GetPriceText());
  orders.push_back(record);
  dialect_testing::KeepWrittenPrices(true);
  return seen;
}

TEST_F(OneParseTest, AWrittenWholePriceReadsAsItsText) {
  std::vector<ZovevOrder> textOrders, keptOrders;
  std::vector<ZovevReport> textReports, keptReports;
  std::vector<ZovevAdmin> textAdmins, keptAdmins;
  const std::vector<std::string> text = EveryPricedRead(false, textOrders, textReports, textAdmins);
  const std::vector<std::string> kept = EveryPricedRead(true, keptOrders, keptReports, keptAdmins);
  EXPECT_EQ(text, kept);
  EXPECT_EQ(textOrders, keptOrders);
  ASSERT_EQ(textReports.size(), keptReports.size());
  for (size_t i = 0; i < keptReports.size(); ++i)
    EXPECT_TRUE(MembersOf(textReports[i]) == MembersOf(keptReports[i])) << "report " << i;
  ASSERT_EQ(textAdmins.size(), keptAdmins.size());
  for (size_t i = 0; i < keptAdmins.size(); ++i)
    EXPECT_TRUE(MembersOf(textAdmins[i]) == MembersOf(keptAdmins[i])) << "admin " << i;
  // The order's copy: its price read; a price stored over it is not the
  // kept one, and the order's price type is written back over it.
  EXPECT_DOUBLE_EQ(keptOrders[0].priceType.limit, 25);
  EXPECT_NE(kept[1].find("44=\"25.000000\""), std::string::npos) << kept[1];
}

// Every priced message, and fills, outs, busts, corrections, replaces and
// refused cancels whose prices (Price, StopPx or both, and a bust's LastPx) are past
// six decimals, below a millionth, wide, signed, cut short or no prices, of
// every order type.
std::vector<std::string> PartPricedMessages() {
  std::vector<std::string> texts = PricedMessages();
  const char *const prices[] = {
      "19.1234567", "0.0000004", "-0.0000004", "123456789012.123456789", "99999999999999999999999999.5", "25.", ".5",
      "+25",        "-25.75",    "1/2"};
  const char *const kinds[] = {R"(35="8" 150="1" 39="1" 32="100" 31="25")",
                               R"(35="8" 150="4" 39="4" 10043="1024")",
                               R"(35="8" 150="H" 39="2" 10043="8192" 32="100" 31="%")",
                               R"(35="8" 150="G" 39="2" 32="100" 31="%" 10046="25.5")",
                               R"(35="8" 150="5" 39="5" 41="a15-AB-6" 151="300")",
                               R"(35="9" 39="0" 434="1" 41="a15-AB-6" 10043="4096")"};
  for (const char *price : prices) {
    for (const char *kind : kinds) {
      std::string fields = kind;
      if (const size_t at = fields.find('%'); at != std::string::npos)
        fields.replace(at, 1, price);
      for (const char *type : {"1", "2", "3", "4", "P", ""}) {
        const std::string typed = *type ? std::string(" 40=\"") + type + "\"" : "";
        const std::string limit = std::string(" 44=\"") + price + "\"";
        const std::string stop = std::string(" 99=\"") + price + "\"";
        for (const std::string &given : {limit + stop, limit, stop})
          texts.push_back("<DOVFIX 11=\"a15-AB-7\" " + fields + given + typed + "/>");
      }
    }
  }
  return texts;
}

// A report read into its record and dropped takes the parse without its
// prices written back: over every priced message, into a new and a used
// record, the record and the reader's answer are those of the report whose
// prices were written back.
TEST_F(OneParseTest, AReportReadForItsRecordAloneFillsTheRecordOfTheReportWrittenBack) {
  const std::vector<std::string> texts = PartPricedMessages();
  int refused = 0;
  for (const std::string &text : texts) {
    CDovFix parsed;
    const int count = parsed.Parse(text, false);
    for (const bool used : {false, true}) {
      ZovevReport written;
      ZovevReport kept;
      if (used) {
        for (ZovevReport *r : {&written, &kept}) {
          r->symbol = "OLD";
          r->contras[1] = {"GS", 1, "MS", 2};
          r->flags = 0xFFFFFFFF;
          r->priceType.limit = 3;
        }
      }
      CReportFIX writtenBack;
      CReportFIX forRecord;
      EXPECT_EQ(writtenBack.ParseFrom(parsed), count) << text;
      EXPECT_EQ(forRecord.ParseForRecord(parsed), count) << text;
      EXPECT_EQ(forRecord.PriceType(), writtenBack.PriceType()) << text;
      const int answer = writtenBack.SaveToReport(written);
      EXPECT_EQ(forRecord.SaveToReport(kept), answer) << text;
      EXPECT_TRUE(MembersOf(kept) == MembersOf(written)) << text << (used ? " into a used record" : "");
      refused += answer != 0;
    }
  }
  // Some prices do not read, and the report is refused both ways.
  EXPECT_GT(refused, 0);
}

// The same of an admin read into its record and dropped.
TEST_F(OneParseTest, AnAdminReadForItsRecordAloneFillsTheRecordOfTheAdminWrittenBack) {
  const std::vector<std::string> texts = PartPricedMessages();
  int refused = 0;
  for (const std::string &text : texts) {
    CDovFix parsed;
    const int count = parsed.Parse(text, false);
    for (const bool used : {false, true}) {
      ZovevAdmin written;
      ZovevAdmin kept;
      if (used) {
        for (ZovevAdmin *r : {&written, &kept}) {
          r->symbol = "OLD";
          r->contras[1] = {"GS", 1, "MS"};
          r->flags = 0xFFFFFFFF;
          r->onPriceType.limit = 3;
          r->priceType.stop = 4;
        }
      }
      CAdminFIX writtenBack;
      CAdminFIX forRecord;
      EXPECT_EQ(writtenBack.ParseFrom(parsed), count) << text;
      EXPECT_EQ(forRecord.ParseForRecord(parsed), count) << text;
      EXPECT_EQ(forRecord.PriceType(), writtenBack.PriceType()) << text;
      const int answer = writtenBack.SaveToAdmin(written);
      EXPECT_EQ(forRecord.SaveToAdmin(kept), answer) << text;
      EXPECT_TRUE(MembersOf(kept) == MembersOf(written)) << text << (used ? " into a used record" : "");
      refused += answer != 0;
    }
  }
  EXPECT_GT(refused, 0);
}

// An order message whose prices only its order record reads takes the
// parse without them written back: over every priced message, into a new and
// a used record, read twice, the record, the refusal, the price text, the
// price type and every other tag's value are those of the message whose
// prices were written back.
TEST_F(OneParseTest, AnOrderMessageReadForItsRecordAloneReadsAsTheMessageWrittenBack) {
  int refused = 0;
  for (const std::string &text : PartPricedMessages()) {
    CDovFix parsed;
    const int count = parsed.Parse(text, false);
    for (const bool used : {false, true}) {
      CZovevFIX writtenBack;
      CZovevFIX forRecord;
      EXPECT_EQ(writtenBack.ParseOrderFrom(parsed), count) << text;
      EXPECT_EQ(forRecord.ParseOrderForRecord(parsed), count) << text;
      EXPECT_EQ(forRecord.PriceType(), writtenBack.PriceType()) << text;
      for (int read = 0; read < 2; ++read) {
        ZovevOrder written = used ? UsedRecord() : ZovevOrder{};
        ZovevOrder kept = used ? UsedRecord() : ZovevOrder{};
        const std::optional<dialect::FieldRefusal> writtenRefusal = writtenBack.ReadZovevOrder(written);
        const std::optional<dialect::FieldRefusal> keptRefusal = forRecord.ReadZovevOrder(kept);
        ASSERT_EQ(keptRefusal.has_value(), writtenRefusal.has_value()) << text;
        if (writtenRefusal)
          EXPECT_STREQ(keptRefusal->kind, writtenRefusal->kind) << text;
        EXPECT_EQ(kept, written) << text << (used ? " into a used record" : "") << " read " << read;
        EXPECT_EQ(forRecord.GetPriceText(), writtenBack.GetPriceText()) << text;
        EXPECT_EQ(forRecord.PriceType(), writtenBack.PriceType()) << text;
        for (int tag : kTags) {
          if (tag == tag::kPrice || tag == tag::kStopPx)
            continue;
          const char *a = forRecord.GetField(tag);
          const char *b = writtenBack.GetField(tag);
          EXPECT_EQ(a ? std::string(a) : "(absent)", b ? std::string(b) : "(absent)") << text << " tag " << tag;
        }
        EXPECT_EQ(forRecord.GetClOrdID(), writtenBack.GetClOrdID()) << text;
        EXPECT_EQ(forRecord.GetCustomerExtra(), writtenBack.GetCustomerExtra()) << text;
        refused += writtenRefusal.has_value();
      }
    }
  }
  EXPECT_GT(refused, 0);
}

} // namespace
} // namespace dov
