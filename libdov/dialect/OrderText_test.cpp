/*
 * Checks the order and admin texts by filling records in code and comparing the formatted result
 * with literal text. Order cases start from one plain limit order, change a few fields, split the
 * text into lines and look at a line by its position, so an extra or missing line earlier in the
 * text fails them too. Two tests drive the buffer directly, for the cut at its limit and for the
 * stream, and one formats an order into it repeatedly. The admin test compares whole texts instead
 * of single lines.
 */
#include "libdov/dialect/OrderText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dov {
namespace {

// Splits at newlines and keeps empty lines, since the tests count positions: "A\n\nB" gives "A",
// "" and "B". A final newline adds no empty line after it.
std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  // Text after the last newline still counts as a line, so an unfinished line is not lost.
  if (start < text.size())
    lines.push_back(text.substr(start));
  return lines;
}

// The base order gives destination at index 0, branch and sequence at 1, a forced empty line at 2,
// side at 3, quantity, symbol and price at 4, and time in force with capacity at 5. Changing a
// field here shifts or alters the lines that the other tests expect.
ZovevOrder LimitOrder() {
  ZovevOrder r;
  r.destination = "NYSE";
  r.branch = "ABC";
  r.sequence = 12;
  r.side = "BUY";
  r.quantity = 100;
  r.symbol = "IBM";
  r.priceType.limit = 25.5;
  r.tif = "DAY";
  r.capacity = 'A';
  return r;
}

TEST(OrderText, LimitOrder) {
  EXPECT_EQ(FormatZovevOrderText(LimitOrder()),
            "NYSE\n"
            "ABC 12\n"
            "\n" // empty routing line is skipped, then the forced empty line
            "BUY\n"
            "100 IBM 25.50\n"
            "DAY A\n"
            "\n");
}

// Each case names the one line its change should affect. The changes are lambdas without captures,
// which convert to the plain function pointer in the struct.
TEST(OrderText, LinesUnderTheirConditions) {
  struct Case {
    void (*change)(ZovevOrder &);
    size_t line;
    const char *text;
  } cases[] = {
      {[](ZovevOrder &r) { r.sequence = 0; }, 1, "ABC !SEQ!"},
      {[](ZovevOrder &r) {
         // The stop, the third member, is printed first with STP and the limit follows: limit 25
         // and stop 24 read "24 STP 25".
         r.priceType = OrderPriceType{0, 25, 24};
       },
       4, "100 IBM 24 STP 25"},
      {[](ZovevOrder &r) {
         // With both prices 0 the words of the price type stand where the price would be.
         r.priceType = OrderPriceType{kPriceMkt | kPriceClo, 0, 0};
       },
       4, "100 IBM MKT CLO"},
      {[](ZovevOrder &r) {
         // A booth that already reads "B-12" is expected unchanged, while the bare "1234" of the
         // next case gains the "B-".
         r.booth = "B-12";
         r.exchange = "N";
       },
       2, "N B-12"},
      {[](ZovevOrder &r) { r.booth = "1234"; }, 2, "B-1234"},
      {[](ZovevOrder &r) { r.flags = kOrdPossDupe | kOrdCxl | kOrdBal; }, 3, "POSS DUPE CXL BAL BUY"},
      {[](ZovevOrder &r) {
         // The flag words stand on both sides of the time in force: AON and NH before DAY, the
         // others after it, and the capacity last.
         r.flags = kOrdAon | kOrdNh | kOrdDnr | kOrdTts;
         r.sellerDays = 3;
       },
       5, "AON NH DAY DNR SELLER 3 TTS A"},
      {[](ZovevOrder &r) { r.cancelPrice = 25.25; }, 6, "CXL 25.25"},
      {[](ZovevOrder &r) { r.cancelStopPrice = 25.25; }, 6, "CXL 25.25 STP"},
      {[](ZovevOrder &r) { r.flags = kOrdCxlMkt; }, 6, "CXL MKT"},
      {[](ZovevOrder &r) {
         // The words come in the writer's order, not in the order the flags are named here: SW
         // precedes CXL, then the changed side.
         r.changeFlags = kChgCxl | kChgSw;
         r.changedSide = "SL";
       },
       6, "SW CXL SL"},
      {[](ZovevOrder &r) { r.changeFlags = kChgOr; }, 6, "OR"},
      {[](ZovevOrder &r) { r.changedRouting = "DIRECT"; }, 6, "//DIRECT"},
      {[](ZovevOrder &r) {
         r.leaves = 40;
         r.leavesNote = "X";
       },
       6, "LVS 40 X"},
  };
  // A fresh base order for each case keeps one change from leaking into the next.
  for (const auto &c : cases) {
    ZovevOrder r = LimitOrder();
    c.change(r);
    std::vector<std::string> lines = Lines(FormatZovevOrderText(r));
    // Guards the index below; a text with too few lines ends the test here instead of reading past
    // the vector.
    ASSERT_GT(lines.size(), c.line) << c.text;
    EXPECT_EQ(lines[c.line], c.text);
  }
}

// Covers both ways to get the day into the option month: the record's own mark 2, and the option
// that counts when the mark is 0.
TEST(OrderText, OptionOrderWithMonthAndCapacityLine) {
  ZovevOrder r = LimitOrder();
  r.symbol = "SPX";
  r.flags = kOrdCall | kOrdOpen | kOrdCust | kOrdCvrd;
  r.maturityDay = 15;
  r.maturityMonth = 3;
  r.maturityYear = 2019;
  r.strike = 2800;
  r.symbology = 2;
  std::vector<std::string> lines = Lines(FormatZovevOrderText(r));
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[3], "BUY CALL");
  EXPECT_EQ(lines[4], "100 SPX 15MAR19 2800 25.50");
  EXPECT_EQ(lines[6], "OPEN CUST CVRD");
  // With mark 0 the same record reads "MAR19" or "15MAR19" by the option alone.
  r.symbology = 0;
  EXPECT_EQ(Lines(FormatZovevOrderText(r, {.option_month_with_day = false}))[4], "100 SPX MAR19 2800 25.50");
  EXPECT_EQ(Lines(FormatZovevOrderText(r, {.option_month_with_day = true}))[4], "100 SPX 15MAR19 2800 25.50");
  // A year of 0 leaves only the month's name; below, month 13 gives an empty text even though mark
  // 2 asks for the day.
  EXPECT_EQ(FormatOptionMonth(0, 3, 0, 0), "MAR");
  EXPECT_EQ(FormatOptionMonth(1, 13, 19, 2), "");
}

TEST(OrderText, AdminOrderRecord) {
  ZovevOrder r = LimitOrder();
  r.flags = kOrdAdmin | kOrdReportStatus | kOrdCheckPrice;
  r.side = "SLD SHRT";
  r.booth = "B12";
  std::vector<std::string> lines = Lines(FormatZovevOrderText(r));
  EXPECT_EQ(lines[2], "ADMIN NY RPX IBM B12");
  EXPECT_EQ(lines[4], "CHECK PRICE/SS");
}

TEST(OrderText, IdentityLineShowsEachWordOnce) {
  ZovevOrder r = LimitOrder();
  r.cmta = 123;
  r.marketMaker = "MM1";
  r.flag3 = 1;
  r.onBehalfOfCompId = "FIRM";
  r.onBehalfOfSubId = "SUB";
  // "CMTA 123" and the lone "3" are also written from their own fields, so they leave the extra.
  // The 3 of "3X-1" is part of a longer word and stays.
  r.customerExtra = "CMTA 123 T-ACC 3X-1 3";
  r.replacedBranch = "XYZ";
  r.replacedSequence = 7;
  // The record holds year, month, day; the text shows month, day, year, so 180126 becomes
  // "012618".
  r.replacedDate = 180126;
  r.giveUp = "GU1";
  std::vector<std::string> lines = Lines(FormatZovevOrderText(r));
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[7], "FIRM.SUB CMTA 123 M/M MM1 3 T-ACC 3X-1");
  EXPECT_EQ(lines[8], "RE XYZ 7/012618");
  EXPECT_EQ(lines[9], "GU GU1");
}

// The identity line: the identity, the four-digit code, the CMTA, the
// market maker and the 3 mark, each taken out of the customer extra where it
// stands there as a whole word (the first such place, with the blanks after
// it), then what is left of the extra's first 127 characters. The lines are
// those the writer gave before it copied the extra only to take a word out.
TEST(OrderText, IdentityLineTakesTheWrittenWordsOutOfTheExtra) {
  // The identity is company, dot, sub id, then a dot and the location if there is one. A company
  // alone therefore reads "ACCT1." with its dot, and an extra holding "ACCT1" without the dot does
  // not match it.
  struct Case {
    const char *compId, *subId, *location, *mmId;
    int32_t cmta;
    const char *marketMaker;
    uint8_t flag3;
    // The extra is cut to 127 characters before words are taken out. 120 Qs and " ACCT1. S-1" are
    // cut just after the dot, so the identity is found and removed and "S-1" is gone. With 121 Qs
    // the cut drops the dot, and the remaining "ACCT1" stays because it no longer matches.
    std::string extra;
    std::string line;
  } cases[] = {
      {"ACCT1", "", "", "", 0, "", 0, "ACCT1 S-STA1", "ACCT1. ACCT1 S-STA1"},
      {"ACCT1", "TR1", "BK", "", 0, "", 0, "ACCT1.TR1.BK S-STA1", "ACCT1.TR1.BK S-STA1"},
      {"ACCT1", "", "", "", 0, "", 0, "XACCT1. ACCT1.X S-1", "ACCT1. XACCT1. ACCT1.X S-1"},
      {"ACCT1", "", "", "", 0, "", 0, "ACCT1. ACCT1. S-1", "ACCT1. ACCT1. S-1"},
      {"ACCT1", "", "", "", 0, "", 0, "S-1 ACCT1.", "ACCT1. S-1"},
      {"ACCT1", "", "", "", 0, "", 0, "ACCT1.   S-1", "ACCT1. S-1"},
      {"ACCT1", "", "", "", 0, "", 0, "ACCT1.", "ACCT1."},
      {"FIRM", "SUB", "", "1234", 123, "MM1", 1, "3   CMTA 123  M/M MM1 1234 T-ACC 3X-1",
       "FIRM.SUB 1234 CMTA 123 M/M MM1 3 T-ACC 3X-1"},
      {"FIRM", "SUB", "", "1234", 123, "MM1", 1, "", "FIRM.SUB 1234 CMTA 123 M/M MM1 3"},
      {"", "", "LOC", "", 0, "", 0, "..LOC S-1", "..LOC S-1"},
      {"", "", "", "", 0, "", 1, "S-1 3", "3 S-1"},
      {"", "", "", "", 0, "", 1, "33 3X 3", "3 33 3X"},
      {"", "", "", "", 7, "", 0, "CMTA 77 CMTA 7", "CMTA 7 CMTA 77"},
      {"", "", "", "", 0, "", 0, "S-1   ", "S-1"},
      {"", "", "", "", 0, "", 0, "", "(none)"},
      {"ACCT1", "", "", "", 0, "", 0, std::string(120, 'Q') + " ACCT1. S-1",
       std::string("ACCT1. ") + std::string(120, 'Q')},
      {"ACCT1", "", "", "", 0, "", 0, std::string(200, 'Q'), std::string("ACCT1. ") + std::string(127, 'Q')},
      {"ACCT1", "", "", "", 0, "", 0, std::string(121, 'Q') + " ACCT1.",
       std::string("ACCT1. ") + std::string(121, 'Q') + " ACCT1"},
  };
  for (const Case &c : cases) {
    ZovevOrder r = LimitOrder();
    r.onBehalfOfCompId = c.compId;
    r.onBehalfOfSubId = c.subId;
    r.onBehalfOfLocation = c.location;
    r.marketMakerId = c.mmId;
    r.cmta = c.cmta;
    r.marketMaker = c.marketMaker;
    r.flag3 = c.flag3;
    r.customerExtra = c.extra;
    const std::vector<std::string> lines = Lines(FormatZovevOrderText(r));
    // An empty identity line is not written.
    const std::string line = lines.size() > 7 ? lines[7] : std::string("(none)");
    EXPECT_EQ(line, c.line) << c.extra;
  }
}

// Formatting into the same buffer appends. The extra and the changed routing with its slashes
// alone make 160 characters a pass, so five passes go well beyond 511.
TEST(OrderText, TextIsCutAtTheBufferLimit) {
  ZovevOrder r = LimitOrder();
  r.customerExtra = std::string(127, 'X');
  r.changedRouting = std::string(31, 'R');
  for (int i = 0; i < 5; ++i)
    r.destination += "DESTINATIONS";
  OrderTextBuffer buffer;
  for (int i = 0; i < 5; ++i)
    r.Format(buffer);
  EXPECT_EQ(buffer.Text().size(), OrderTextBuffer::kTextLimit);
}

// Words reaching the limit are cut there, each word and its blank as if
// written one after the other: a word that fits with its blank, one that
// fits without it, one cut, and words after the limit.
TEST(OrderText, WordsAreCutAtTheLimitAsWrittenOneByOne) {
  // A slow model of the expected result: the word and then its blank are each cut to the room
  // left. From 510 characters, "A" fits and its blank is dropped.
  auto one_by_one = [](std::string text, const std::string &word) {
    for (const std::string &part : {word, std::string(" ")})
      if (text.size() < OrderTextBuffer::kTextLimit)
        text += part.substr(0, OrderTextBuffer::kTextLimit - text.size());
    return text;
  };
  // The leads sit around the limit: "WORDS" after 505 characters ends with its blank exactly at
  // 511, after 506 it fits without the blank, and after 507 it is cut to "WORD".
  for (size_t lead : {0u, 300u, 500u, 505u, 506u, 507u, 509u, 510u, 511u}) {
    for (const std::string word : {"", "A", "WORD", "WORDS", "LONGERWORD"}) {
      OrderTextBuffer buffer;
      std::string expected;
      // The head is one character short of the lead because its blank makes up the rest. A lead of
      // 0 must skip this, as the unsigned subtraction would wrap.
      if (lead > 0) {
        const std::string head(lead - 1, 'H');
        buffer.AppendText(head);
        expected = one_by_one(expected, head);
      }
      // The second round starts where the first ended, often at the limit already. An empty word
      // must add nothing, not even a blank.
      for (int i = 0; i < 2; ++i) {
        buffer.AppendText(word);
        if (!word.empty())
          expected = one_by_one(expected, word);
      }
      EXPECT_EQ(buffer.Text(), expected) << lead << " " << word;
    }
  }
}

TEST(OrderText, StreamReceivesEveryWord) {
  struct Recorder : OrderTextStream {
    std::string text;
    void Write(const char *t, size_t n) override { text.append(t, n); }
  } recorder;
  OrderTextBuffer buffer(65, &recorder, false);
  buffer.AppendText("BUY");
  buffer.AppendInt(100);
  buffer.EndLine();
  // The stream gets the blank after the last word before the newline, while the formatted order
  // lines above end without it.
  EXPECT_EQ(recorder.text, "BUY 100 \n");
  // With keep_text false the words go to the stream and the buffer's own text stays empty.
  EXPECT_EQ(buffer.Text(), "");
}

// Admin texts write prices as fractions, 25.5 as "25 1/2", where order texts write "25.50".
TEST(AdminText, BustedAndCancelled) {
  ZovevAdmin bust;
  bust.branch = "ABC";
  bust.sequence = 12;
  bust.side = "BOT";
  bust.quantity = 100;
  bust.symbol = "IBM";
  bust.priceType.limit = 25.5;
  bust.flags = kAdmBusted;
  bust.onPriceType.limit = 26;
  EXPECT_EQ(FormatZovevAdminText(bust), "ABC 12\n"
                                        "BUSTED BOT\n"
                                        "100 IBM 25 1/2\n"
                                        "ON 26 LMT\n");

  ZovevAdmin out;
  out.branch = "ABC";
  out.sequence = 12;
  out.side = "SL";
  out.quantity = 100;
  out.symbol = "IBM";
  out.flags = kAdmUrOut | kAdmFills | kAdmTltc;
  out.outQuantity = 60;
  out.leaves = 40;
  out.tif = "DAY";
  out.stoppedPrice = 25.25;
  out.correctedPrice = 25.125;
  // The leaves appear twice: once with the time in force and again below UR OUT. With no limit
  // set, the quantity line ends at the symbol.
  EXPECT_EQ(FormatZovevAdminText(out), "ABC 12\n"
                                       "SL 100 IBM\n"
                                       "LVS 40 DAY\n"
                                       "UR OUT 60\n"
                                       "LVS 40\n"
                                       "FILLS\n"
                                       "TLTC\n"
                                       "UR STPD 25 1/4\n"
                                       "CORRECTED PRICE 25 1/8\n");
}

} // namespace
} // namespace dov
