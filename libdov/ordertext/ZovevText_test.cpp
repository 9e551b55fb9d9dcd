/*
 * Runs the text order readers over typed texts and compares what they return with expected
 * records, from the splitting of lines and words up to whole orders and the dialect message. Two
 * plain splitters serve as a model for the offset-keeping ones, compared by address as well as by
 * content. Orders made by FormatZovevOrderText are read back, so renderer and reader are held to
 * each other. Order reading adds to a record without clearing it, which is why the cases begin
 * with a fresh ZovevOrder. Refused texts matter as much as good ones, and several cases also check
 * what the record holds after an error.
 */
#include "libdov/ordertext/ZovevText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/testing/DialectTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevTextWords.h"
#include "platform/core/Clock.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

// --- Lines and words

TEST(ZovevSplitTest, LinesAndWordsKeepTheirLimits) {
  ZovevLines lines("A\nB\n");
  EXPECT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[5], "");

  std::string many;
  for (int i = 0; i < 40; ++i)
    many += "L\n";
  EXPECT_EQ(ZovevLines(many).size(), kZovevMaxLines);

  std::string long_text(600, 'x');
  // With no line feed the whole kept text is one line of 511 characters: the lines do not apply
  // the 127-character limit, which belongs to the word split below.
  EXPECT_EQ(ZovevLines(long_text)[0].size(), kZovevTextLimit);

  std::string long_line;
  for (int i = 0; i < 40; ++i)
    long_line += "w ";
  EXPECT_EQ(ZovevWords(long_line).size(), kZovevMaxWords);
  EXPECT_EQ(ZovevWords(std::string(200, 'y'))[0].size(), kZovevLineLimit);

  ZovevWords words(" BUY\t100\r\nIBM ");
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2], "IBM");
  EXPECT_FALSE(words.Has(3));
  EXPECT_EQ(words[3], "");
  // The tab, carriage return and line feed between the words come back as single blanks.
  EXPECT_EQ(words.JoinFrom(1, 31), "100 IBM");
  // The limit counts joined characters, not words, so "BUY 100 IBM" is cut inside its second word.
  EXPECT_EQ(words.JoinFrom(0, 5), "BUY 1");
}

// The split as it was first written (find a line feed, then the next; a
// class test a character), against the split that keeps offsets: the same
// lines and words over texts of every shape.
std::vector<std::string_view> ReferenceLines(std::string_view text) {
  text = text.substr(0, std::min(text.size(), kZovevTextLimit));
  // Without a NUL, find gives npos and the text stays whole; with one, the text ends there, even
  // in the middle of a line.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Testing start against the size is what keeps a closing line feed from opening a line: for
  // "A\n" start becomes 2, the size, and the loop ends with one line. An empty text gives none.
  while (start < text.size() && lines.size() < kZovevMaxLines) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Gives at most max_words words, and never more than 32. They are views into the caller's line, so
// their addresses can be compared with those of the tested split.
std::vector<std::string_view> ReferenceWords(std::string_view line, size_t max_words) {
  // The cut comes before the split, so a word that crosses the limit is shortened and one beyond
  // it is lost: 126 'w' and " v" put the 'v' at offset 127, just outside.
  line = line.substr(0, std::min(line.size(), kZovevLineLimit));
  auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::vector<std::string_view> words;
  size_t i = 0;
  while (words.size() < std::min(max_words, kZovevMaxWords)) {
    while (i < line.size() && separator(line[i]))
      ++i;
    // A NUL ends the line for good. One that follows a word directly first closes that word in the
    // loop below, then stops the next round here.
    if (i == line.size() || line[i] == '\0')
      break;
    const size_t start = i;
    while (i < line.size() && !separator(line[i]) && line[i] != '\0')
      ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// Holds three ways of splitting to the reference: a new ZovevWords, one split again in place, and
// ZovevFirstLineWord. Comparing data() as well as content shows that the views point at the right
// place in the text and not at an equal word elsewhere.
TEST(ZovevSplitTest, SplitsAsTheFirstSplitDid) {
  std::vector<std::string> texts = {"", "\n", "\n\n", "A", "A\n", "\nA", "A\nB", " BUY\t100\r\nIBM \n\x01 x\x7f\xff"};
  // The length is given because a plain literal would end at its first NUL.
  texts.push_back(std::string("AB\0CD\nEF", 8));
  texts.push_back(std::string("\0", 1));
  texts.push_back(std::string(600, 'x'));
  // The cut at 511 keeps the line feed and drops the 'Y', which leaves one line of 510. In the
  // next text the line feed itself falls beyond the cut, so the one line has 511.
  texts.push_back(std::string(510, 'x') + "\nY");
  texts.push_back(std::string(511, 'x') + "\nY");
  texts.push_back(std::string(126, 'w') + " v");
  texts.push_back(std::string(127, 'w') + " v");
  texts.push_back(std::string(120, 'w') + " v w\nx y");
  // The 'v' lies at offset 126, the last character a line keeps, and is its only word; the 'w'
  // after it is lost.
  texts.push_back(std::string(126, ' ') + "v w\nx y");
  texts.push_back("A\nB C");
  texts.push_back(std::string("A\0B C\nD E", 9));
  texts.push_back("NYSE RTR 3 S 122926 093000");
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += "L" + std::to_string(i) + (i % 3 ? " a\tb\n" : "\n\n");
  texts.push_back(many);
  // The separators use up the line here: 127 characters hold only w0 to w24, so the length limit
  // ends the split before the word limit does.
  std::string words;
  for (int i = 0; i < 40; ++i)
    words += "w" + std::to_string(i) + (i % 2 ? " " : " \r\t ");
  texts.push_back(words);
  texts.push_back("NYSE RTR 3 S 122926 093000\nORDER ACK\nAB 2\nTR1\n\nSL\n500 MSFT 23\nDAY A\n\nACC2.TR1\n");
  // Line feeds and NULs at every place of the first blocks of eight and of
  // sixteen and across their seams, beside bytes that lie next to them in
  // value (0x01, 0x0b, 0x8a) or have the top bit set; a NUL after a line
  // feed and one before it.
  for (size_t size = 1; size <= 40; ++size) {
    // Sizes 1 to 40 with each position and six characters make 820 * 6 = 4920 texts. The
    // neighbours written below keep a line feed and a NUL close together wherever the size leaves
    // room.
    for (size_t at = 0; at < size; ++at) {
      for (char c : {'\n', '\0', '\x01', '\x0b', '\x8a', '\xff'}) {
        std::string text(size, 'a');
        text[at] = c;
        if (at + 1 < size)
          text[at + 1] = c == '\n' ? '\x0b' : '\n';
        if (at + 3 < size)
          text[at + 3] = c == '\0' ? '\n' : '\0';
        texts.push_back(text);
      }
    }
  }
  // One below, at and one above the 32 lines kept. With 31 line feeds "tail" is the 32nd line and
  // is read; with 32 or 33 it is ignored.
  for (size_t lines : {31, 32, 33}) {
    texts.push_back(std::string(lines, '\n'));
    texts.push_back(std::string(lines, '\n') + "tail");
    std::string words_lines;
    for (size_t i = 0; i < lines; ++i)
      words_lines += "w" + std::to_string(i) + "\n";
    texts.push_back(words_lines);
    // Dropping the closing line feed must leave the number of lines as it was.
    texts.push_back(words_lines.substr(0, words_lines.size() - 1));
  }
  // These are 512 characters, so the last of the three line feeds is cut off; a line of 509 and an
  // empty one remain. In the next text six of the twenty 'y' are left.
  texts.push_back(std::string(509, 'x') + "\n\n\n");
  texts.push_back(std::string(504, 'x') + "\n" + std::string(20, 'y'));
  // Begins with words of another text, so that a Split which left old offsets or an old count
  // behind would show in the comparisons below.
  ZovevWords reused(many);
  for (const std::string &text : texts) {
    for (size_t index : {size_t{0}, size_t{1}, size_t{2}, size_t{5}, kZovevMaxWords - 1}) {
      const std::string_view word = ZovevWords(ZovevLines(text)[0])[index];
      EXPECT_EQ(ZovevFirstLineWord(text, index), word) << text;
      // An empty word past the last one is a view of nothing, so its address is compared only when
      // there is a word.
      if (!word.empty())
        EXPECT_EQ(ZovevFirstLineWord(text, index).data(), word.data()) << text;
    }
    const ZovevLines lines(text);
    const std::vector<std::string_view> expected = ReferenceLines(text);
    ASSERT_EQ(lines.size(), expected.size()) << text;
    // Goes one index past the last line on purpose, where the lines must read as empty and the
    // split of an empty line must give no words.
    for (size_t i = 0; i <= expected.size(); ++i) {
      const std::string_view line = i < expected.size() ? expected[i] : std::string_view();
      EXPECT_EQ(lines[i], line) << text;
      if (i < expected.size())
        EXPECT_EQ(lines[i].data(), line.data()) << text;
      // 0 must give no words, and 40 asks for more than a split can hold and must stop at 32.
      for (size_t max : {size_t{0}, size_t{1}, size_t{6}, kZovevMaxWords, size_t{40}}) {
        const ZovevWords split(line, max);
        const std::vector<std::string_view> expected_words = ReferenceWords(line, max);
        ASSERT_EQ(split.size(), expected_words.size()) << line;
        for (size_t w = 0; w < expected_words.size(); ++w) {
          EXPECT_EQ(split[w], expected_words[w]) << line;
          EXPECT_EQ(split[w].data(), expected_words[w].data()) << line;
        }
        EXPECT_EQ(split[expected_words.size()], "") << line;
        // A split made again in place over whatever line it held before.
        reused.Split(line, max);
        ASSERT_EQ(reused.size(), expected_words.size()) << line;
        for (size_t w = 0; w < expected_words.size(); ++w)
          EXPECT_EQ(reused[w].data(), expected_words[w].data()) << line;
        EXPECT_FALSE(reused.Has(expected_words.size())) << line;
      }
    }
  }
}

// --- Header

struct HeaderCase {
  const char *text;
  char kind;
  uint32_t sequence;
  int32_t date;
  int32_t time;
};

class ZovevHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ZovevHeaderTest, Reads) {
  const HeaderCase &c = GetParam();
  ZovevHeader header;
  EXPECT_EQ(ParseZovevHeader(c.text, header), c.kind) << c.text;
  // The numbers in the '?' rows are fillers: after a bad header only the returned kind is checked,
  // not what the header holds.
  if (c.kind == '?')
    return;
  EXPECT_EQ(header.sequence, c.sequence);
  EXPECT_EQ(header.date, c.date);
  EXPECT_EQ(header.time, c.time);
}

// Dates are typed mmddyy and kept yymmdd, so 011524 becomes 240115. Times without seconds get them
// as zeros: 930 becomes 93000 and 0025 becomes 2500, while 000105 already has them and becomes
// 105. The hour after midnight needs its leading zeros, as 0100 reads but 100 does not. "xxxx"
// stands for sequence 0, yet a typed 0 is refused. Kind 'S' takes its result from the second line:
// REJ gives 'E', ORDER SENT 'O' and ADMIN ACK 'A'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZovevHeaderTest,
    ::testing::Values(
        HeaderCase{"NYSE RTR xxxx O 011524 093005\n", 'O', 0, 240115, 93005},
        HeaderCase{"NYSE RTR 12 r 011524 930\n", 'R', 12, 240115, 93000},
        HeaderCase{"NYSE RTR 12 A 123199 1530\n", 'A', 12, 991231, 153000},
        HeaderCase{"NYSE RTR 0 O 011524 0930\n", '?', 0, 0, 0}, HeaderCase{"NYSE RTR 12 O 011524 100\n", '?', 0, 0, 0},
        // The first hour of the day, as the station's own stamps write it.
        HeaderCase{"NYSE RTR 12 R 011524 0025\n", 'R', 12, 240115, 2500},
        HeaderCase{"NYSE RTR 12 R 011524 0000\n", 'R', 12, 240115, 0},
        HeaderCase{"NYSE RTR 12 R 011524 0100\n", 'R', 12, 240115, 10000},
        HeaderCase{"NYSE RTR 12 R 011524 000105\n", 'R', 12, 240115, 105},
        HeaderCase{"NYSE RTR 12 R 011524 0075\n", '?', 0, 0, 0},
        HeaderCase{"NYSE RTR 12 R 011524 00x5\n", '?', 0, 0, 0}, HeaderCase{"NYSE RTR 12 R 011524 0\n", '?', 0, 0, 0},
        HeaderCase{"NYSE RTR 12 X 011524 0930\n", '?', 0, 0, 0},
        HeaderCase{"NYSE RTR 12 O 131524 0930\n", '?', 0, 0, 0},
        HeaderCase{"NYSE RTR 12 O 013224 0930\n", '?', 0, 0, 0}, HeaderCase{"NYSE RTR 12 O 011524\n", '?', 0, 0, 0},
        // A signed month or day is refused, not read as a date before the
        // first month or day.
        HeaderCase{"NYSE RTR 12 O -11524 0930\n", '?', 0, 0, 0},
        HeaderCase{"NYSE RTR 12 O 01-524 0930\n", '?', 0, 0, 0},
        HeaderCase{"NYSE RTR 12 O 0115-4 0930\n", '?', 0, 0, 0},
        HeaderCase{"NYSE RTR 12 S 011524 0930\nREJ - no such symbol\n", 'E', 12, 240115, 93000},
        HeaderCase{"NYSE RTR 12 S 011524 0930\nORDER SENT\nABC 1\n", 'O', 12, 240115, 93000},
        HeaderCase{"NYSE RTR 12 S 011524 0930\nADMIN ACK\n", 'A', 12, 240115, 93000},
        HeaderCase{"NYSE RTR 12 S 011524 0930\nHELLO\n", '?', 0, 0, 0}));

TEST(ZovevHeaderTest, KeepsTheDestinationWithinItsWidth) {
  ZovevHeader header;
  // The header also reads without a closing line feed.
  ASSERT_EQ(ParseZovevHeader("DESTINATION RTR 5 O 011524 0930", header), 'O');
  EXPECT_EQ(header.destination, "DESTINA");
}

// --- ORDER texts

const char kStockOrder[] = "NYSE\n"
                           "ABC 12\n"
                           "NY1 RT1 RT2 B-12\n"
                           "\n"
                           "BUY\n"
                           "100 IBM 25.5\n"
                           "DAY DNR A\n"
                           "\n"
                           "FIRM.SUB.LOC T-ACC1 TA-TRADER\n"
                           "RE XYZ 7/012624\n"
                           "GU GUX\n";

TEST(ZovevOrderTest, ReadsAStockOrder) {
  ZovevOrder r;
  ASSERT_EQ(ParseZovevOrder(kStockOrder, r), 0);
  EXPECT_EQ(r.destination, "NYSE");
  EXPECT_EQ(r.branch, "ABC");
  EXPECT_EQ(r.sequence, 12);
  // The exchange word NY1 comes back as "NY?" and not as typed.
  EXPECT_EQ(r.exchange, "NY?");
  EXPECT_EQ(r.routing, "RT1");
  EXPECT_EQ(r.routing2, "RT2");
  EXPECT_EQ(r.booth, "B-12");
  EXPECT_EQ(r.side, "BUY");
  EXPECT_EQ(r.quantity, 100);
  EXPECT_EQ(r.symbol, "IBM");
  EXPECT_DOUBLE_EQ(r.priceType.limit, 25.5);
  EXPECT_EQ(r.priceText, "25.5");
  EXPECT_EQ(r.tif, "DAY");
  EXPECT_EQ(r.flags, kOrdDnr);
  EXPECT_EQ(r.capacity, 'A');
  EXPECT_EQ(r.onBehalfOfCompId, "FIRM");
  EXPECT_EQ(r.onBehalfOfSubId, "SUB");
  EXPECT_EQ(r.onBehalfOfLocation, "LOC");
  // The first word of the customer line went into the three identity fields above, and only the
  // rest is kept here.
  EXPECT_EQ(r.customerExtra, "T-ACC1 TA-TRADER");
  EXPECT_EQ(r.replacedBranch, "XYZ");
  EXPECT_EQ(r.replacedSequence, 7);
  // The replaced order's date is typed mmddyy like that of the header: 012624 becomes 240126.
  EXPECT_EQ(r.replacedDate, 240126);
  EXPECT_EQ(r.giveUp, "GUX");
}

// A typed order may start with an empty line; it reads as the same order.
// What the station writes starts at the destination line.
TEST(ZovevOrderTest, ReadsWithOrWithoutALeadingBlankLine) {
  ZovevOrder plain;
  ASSERT_EQ(ParseZovevOrder(kStockOrder, plain), 0);
  // The rendering of the order read without a lead is the measure for the loop: each lead must
  // give a record that renders to the very same text.
  const std::string written = FormatZovevOrderText(plain);
  EXPECT_EQ(written.rfind("NYSE\nABC 12\n", 0), 0u) << written;
  // A first line of blanks or a lone carriage return counts as empty just as "\n" does.
  for (const std::string lead : {"\n", "\r\n", "  \n"}) {
    ZovevOrder typed;
    ASSERT_EQ(ParseZovevOrder(lead + kStockOrder, typed), 0) << lead;
    EXPECT_EQ(typed.destination, "NYSE");
    EXPECT_EQ(typed.branch, "ABC");
    EXPECT_EQ(typed.sequence, 12);
    EXPECT_EQ(typed.side, "BUY");
    EXPECT_EQ(typed.quantity, 100);
    EXPECT_EQ(typed.customerExtra, "T-ACC1 TA-TRADER");
    EXPECT_EQ(typed.giveUp, "GUX");
    EXPECT_EQ(FormatZovevOrderText(typed), written);
  }
  // Without a destination line as well.
  ZovevOrder bare;
  ASSERT_EQ(ParseZovevOrder("\nABC !SEQ!\nNY\n\nBUY\n100 IBM 25\nDAY A\n", bare), 0);
  EXPECT_EQ(bare.branch, "ABC");
  EXPECT_EQ(bare.quantity, 100);
  // Only the one line break: two empty lines are no order line.
  ZovevOrder two;
  // One empty line is passed over and the second is then taken for the order line, which fails for
  // want of a branch and sequence.
  EXPECT_EQ(ParseZovevOrder(std::string("\n\n") + kStockOrder, two), 1);
  ZovevOrder empty;
  EXPECT_EQ(ParseZovevOrder("\n", empty), 1);
}

TEST(ZovevOrderTest, LineOneNamesTheOrder) {
  ZovevOrder r;
  // The placeholder !SEQ! reads as sequence 0, meaning not numbered yet, whereas the digit 0
  // further down is an error.
  EXPECT_EQ(ParseZovevOrder("ABC !SEQ!\nNY\n\nBUY\n100 IBM 25\nDAY A\n", r), 0);
  EXPECT_EQ(r.branch, "ABC");
  EXPECT_EQ(r.sequence, 0);

  ZovevOrder three;
  EXPECT_EQ(ParseZovevOrder("ABC 12 X\nNY\n\nBUY\n100 IBM 25\nDAY A\n", three), 1);
  ZovevOrder zero;
  EXPECT_EQ(ParseZovevOrder("ABC 0\nNY\n", zero), 1);
}

struct TextSideCase {
  const char *line;
  int result;
  const char *side;
  uint32_t flags;
};

class ZovevSideLineTest : public ::testing::TestWithParam<TextSideCase> {};

// The quantity line after the side line fits stocks and options alike.
TEST_P(ZovevSideLineTest, Reads) {
  const TextSideCase &c = GetParam();
  ZovevOrder r;
  std::string text = std::string("ABC 12\nNY\n\n") + c.line + "\n10 IBM 15JAN24 150 2.5\nDAY A\n";
  // A side line that reads and names neither PUT nor CALL gets a stock quantity line, since
  // maturity and strike words belong to an option. Cases that expect an error keep the option
  // line.
  if (c.result == 0 && !(c.flags & (kOrdPut | kOrdCall)))
    text = std::string("ABC 12\nNY\n\n") + c.line + "\n10 IBM 2.5\nDAY A\n";
  EXPECT_EQ(ParseZovevOrder(text, r), c.result) << c.line;
  // Side and flags are compared after an error too: for "POSS COPY SL" neither the side nor a flag
  // may have been set.
  EXPECT_EQ(r.side, c.side) << c.line;
  EXPECT_EQ(r.flags, c.flags) << c.line;
}

// PUT and CALL become flags and are left out of the side, while CROSS, PLUS, MINUS and EXEMPT stay
// in it. POSS DUPE, CXL and BAL stand before the side and are flags as well. The star in
// "SSHRT*EXEMPT" is stored as a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZovevSideLineTest,
    ::testing::Values(TextSideCase{"SSHRT*EXEMPT", 0, "SSHRT EXEMPT", 0},
                      TextSideCase{"BUY CROSS PUT", 0, "BUY CROSS", kOrdPut},
                      TextSideCase{"BUY CALL", 0, "BUY", kOrdCall}, TextSideCase{"BUY MINUS", 0, "BUY MINUS", 0},
                      TextSideCase{"SL PLUS", 0, "SL PLUS", 0},
                      TextSideCase{"SSHRT EXEMPT CROSS", 0, "SSHRT EXEMPT CROSS", 0},
                      TextSideCase{"SSHRT", 0, "SSHRT", 0}, TextSideCase{"BUY CROSS", 0, "BUY CROSS", 0},
                      TextSideCase{"POSS DUPE CXL BAL SL", 0, "SL", kOrdPossDupe | kOrdCxl | kOrdBal},
                      TextSideCase{"POSS COPY SL", 1, "", 0}, TextSideCase{"HOLD", 1, "", 0}));

TEST(ZovevOrderTest, OptionStrikeTakesAFractionWordUnlessAPriceWordFollows) {
  ZovevOrder joined;
  // 150 and 1/2 join to the strike 150.5, because the word after the fraction is a plain number
  // that can be the price.
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY CALL\n10 IBM 15JAN24 150 1/2 2.5\nDAY A\n", joined), 0);
  EXPECT_DOUBLE_EQ(joined.strike, 150.5);
  EXPECT_DOUBLE_EQ(joined.priceType.limit, 2.5);
  EXPECT_EQ(joined.maturityDay, 15);
  EXPECT_EQ(joined.maturityMonth, 1);
  EXPECT_EQ(joined.maturityYear, 24);
  EXPECT_EQ(joined.priceText, "2.5");

  ZovevOrder stop;
  // STP needs a number before it, so here 1/2 is the stop price 0.5 and the strike stays 150.
  // Joining the fraction to the strike would leave the stop without a price.
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY CALL\n10 IBM 15JAN24 150 1/2 STP 3\nDAY A\n", stop), 0);
  EXPECT_DOUBLE_EQ(stop.strike, 150);
  EXPECT_DOUBLE_EQ(stop.priceType.stop, 0.5);
  EXPECT_DOUBLE_EQ(stop.priceType.limit, 3);
}

TEST(ZovevOrderTest, QuantityLineErrors) {
  const char *const kLines[] = {
      "ABC 12\nNY\n\nBUY CALL\n10 IBM 15XYZ24 150 2\nDAY A\n", // no month
      "ABC 12\nNY\n\nBUY CALL\n10 IBM 15JAN24 150\nDAY A\n",   // too few option items
      "ABC 12\nNY\n\nBUY\n10 IBM\nDAY A\n",                    // no price
      "ABC 12\nNY\n\nBUY\nTEN IBM 25\nDAY A\n",                // bad quantity
      "ABC 12\nNY\n\nBUY\n10 IBM 25 XX\nDAY A\n",              // unreadable price words
      "ABC 12\nNY\n\nBUY\n\nDAY A\n",                          // empty
  };
  for (const char *text : kLines) {
    ZovevOrder r;
    EXPECT_EQ(ParseZovevOrder(text, r), 1) << text;
  }
  ZovevOrder zero;
  // A quantity of 0 is accepted in the first order, unlike a word that is no number. In the second
  // order of a change, 0 is an error.
  EXPECT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n0 IBM 25\nDAY A\n", zero), 0);
}

TEST(ZovevOrderTest, StockSuffixAndFutures) {
  ZovevOrder suffix;
  // A word after the symbol that opens no price is its suffix and is joined by a blank. The number
  // before STP is the stop and the one after it the limit.
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 BRK B 25 STP 26\nDAY A\n", suffix), 0);
  EXPECT_EQ(suffix.symbol, "BRK B");
  EXPECT_DOUBLE_EQ(suffix.priceType.stop, 25);
  EXPECT_DOUBLE_EQ(suffix.priceType.limit, 26);
  EXPECT_EQ(suffix.priceText, "25 STP 26");

  ZovevOrder market;
  // MKT stands where a suffix could, but is known as a price word and so does not become part of
  // the symbol.
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM MKT CLO\nDAY A\n", market), 0);
  EXPECT_EQ(market.symbol, "IBM");
  EXPECT_EQ(market.priceType.flags, kPriceMkt | kPriceClo);

  ZovevOrder future;
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY FUTURE\n2 ES MAR24 5000\nDAY A\n", future), 0);
  EXPECT_TRUE(future.flags & kOrdFuture);
  // "ES" does not end in '1' or '2' followed by 'C', so IsOtherFutureSymbol is true for it and the
  // order gets kOrdProduct2. "ES1C" below does, and stays the plain kind.
  EXPECT_TRUE(future.flags & kOrdProduct2);
  EXPECT_EQ(future.maturityMonth, 3);
  ZovevOrder plain_future;
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY FUTURE\n2 ES1C MAR24 5000\nDAY A\n", plain_future), 0);
  EXPECT_FALSE(plain_future.flags & kOrdProduct2);
}

TEST(ZovevOrderTest, InstructionLine) {
  ZovevOrder r;
  // LVS and SELLER each take the next word as their number. The flags are compared as a whole, so
  // a bit set by mistake shows as well.
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nLVS 60 AON NH GTC DNR DNI CASH SELLER 5 B\n", r), 0);
  EXPECT_EQ(r.leaves, 60);
  EXPECT_EQ(r.flags, kOrdAon | kOrdNh | kOrdDnr | kOrdDni | kOrdCash);
  EXPECT_EQ(r.tif, "GTC");
  EXPECT_EQ(r.sellerDays, 5);
  EXPECT_EQ(r.capacity, 'B');

  ZovevOrder no_tif;
  // The time in force is required: DNR and the capacity alone do not make an instruction line.
  EXPECT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nDNR A\n", no_tif), 1);
  ZovevOrder cum;
  EXPECT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nCumQty= 5\n", cum), 1);
  ZovevOrder empty;
  EXPECT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\n\n", empty), 1);
}

TEST(ZovevOrderTest, CancelWithAPriceEndsTheSecondOrder) {
  ZovevOrder r;
  // CXL followed by a price and not by a side has no second quantity line, so the reader goes
  // straight on to the customer line. The price goes into cancelPrice.
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nCXL 24.5\n\nT-ACC\nGU G1\n", r), 0);
  EXPECT_TRUE(r.changeFlags & kChgCxl);
  EXPECT_DOUBLE_EQ(r.cancelPrice, 24.5);
  EXPECT_FALSE(r.flags & kOrdCxlMkt);
  EXPECT_EQ(r.customerExtra, "T-ACC");
  EXPECT_EQ(r.giveUp, "G1");

  ZovevOrder market;
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nCXL MKT\n\nT-ACC\n", market), 0);
  // CXL MKT has no number to keep, so the market cancel is marked in the flags of the order
  // itself, not in changeFlags.
  EXPECT_TRUE(market.flags & kOrdCxlMkt);
}

TEST(ZovevOrderTest, ReadsTheSecondOrderOfAChange) {
  ZovevOrder r;
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\n"
                            "SW SL PLUS\n50 IBM 26 OB\nDAY DNR B\nLVS 40 NEW\n//NOTE\n\nT-ACC\n",
                            r),
            0);
  // DNR was given on the second instruction line, so it is recorded as a change bit and not in the
  // flags of the first order.
  EXPECT_EQ(r.changeFlags, kChgSw | kChgDnr);
  EXPECT_EQ(r.changedSide, "SL PLUS");
  EXPECT_EQ(r.changedQuantity, 50);
  EXPECT_EQ(r.changedSymbol, "IBM");
  EXPECT_DOUBLE_EQ(r.changedPriceType.limit, 26);
  EXPECT_EQ(r.changedPriceType.flags, kPriceOb);
  EXPECT_EQ(r.changedText, "26 OB");
  EXPECT_EQ(r.changedTif, "DAY");
  EXPECT_EQ(r.changedCapacity, 'B');
  // LVS on a line of its own after the second instruction line fills leaves and its note. Within
  // that instruction line it would fill changedLeaves, as the option change below shows.
  EXPECT_EQ(r.leaves, 40);
  EXPECT_EQ(r.leavesNote, "NEW");
  EXPECT_EQ(r.changedRouting, "//NOTE");
  EXPECT_EQ(r.customerExtra, "T-ACC");

  ZovevOrder bad_account;
  // "XY" is neither an instruction word nor a one-letter capacity, so the line is refused.
  EXPECT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nSW SL\n50 IBM 26\nDAY XY\n", bad_account), 1);
  ZovevOrder no_quantity;
  EXPECT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nOR\n0 IBM 26\nDAY A\n", no_quantity), 1);
}

// Guards the split between the two halves of a change: the second instruction line may write only
// the changed fields. The first order's DAY, 'A' and flags must come through, even when that line
// is refused.
TEST(ZovevOrderTest, SecondInstructionLineFillsTheChangeOnly) {
  struct Case {
    const char *text;
    int result;
    uint32_t flags;
    uint32_t change_flags;
    const char *changed_tif;
    int32_t changed_seller_days;
    char changed_capacity;
  } const kCases[] = {
      {"ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nSW SL\n50 IBM 26\nAON NH GTC DNI CASH ND SELLER 3 B\n", 0, 0,
       kChgSw | kChgAon | kChgNh | kChgDni | kChgCash | kChgNd, "GTC", 3, 'B'},
      {"ABC 12\nNY\n\nBUY CALL\n10 IBM 15JAN24 150 2.5\nDAY A\nCXL BUY CALL\n10 IBM 15JAN24 155 2.75\n"
       "LVS 8 AON DAY TTS\n",
       0, kOrdCall, kChgCxl | kChgCall | kChgAon | kChgTts, "DAY", 0, 0},
      {"ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nSW SL\n50 IBM 26\nXYZ B\n", 1, 0, kChgSw, "", 0, 0},
      {"ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nSW SL\n50 IBM 26\nCumQty= 5\n", 1, 0, kChgSw, "", 0, 0},
  };
  // In the two refused cases changeFlags keeps kChgSw from the side line before the error, while
  // the changed time in force and capacity stay empty.
  for (const Case &c : kCases) {
    ZovevOrder r;
    EXPECT_EQ(ParseZovevOrder(c.text, r), c.result) << c.text;
    EXPECT_EQ(r.flags, c.flags) << c.text;
    EXPECT_EQ(r.tif, "DAY") << c.text;
    EXPECT_EQ(r.sellerDays, 0) << c.text;
    EXPECT_EQ(r.capacity, 'A') << c.text;
    EXPECT_EQ(r.changeFlags, c.change_flags) << c.text;
    EXPECT_EQ(r.changedTif, c.changed_tif) << c.text;
    EXPECT_EQ(r.changedSellerDays, c.changed_seller_days) << c.text;
    EXPECT_EQ(r.changedCapacity, c.changed_capacity) << c.text;
  }
}

TEST(ZovevOrderTest, ReadsAnOptionChangeWithLeavesAndNoCapacityLine) {
  ZovevOrder r;
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nBUY CALL\n10 IBM 15JAN24 150 2.5\nDAY A\n"
                            "CXL BUY CALL\n10 IBM 15JAN24 155 2.75 LMT\nLVS 8 DAY A\nLVS 6\n\nT-ACC\n",
                            r),
            0);
  // A side after CXL opens a full second order, where a price would have ended it. The trailing
  // LMT on the quantity line adds no flag and no error.
  EXPECT_EQ(r.changeFlags, kChgCxl | kChgCall);
  EXPECT_EQ(r.changedSide, "BUY");
  EXPECT_EQ(r.changedMaturityMonth, 1);
  EXPECT_DOUBLE_EQ(r.changedStrike, 155);
  EXPECT_DOUBLE_EQ(r.changedPriceType.limit, 2.75);
  // The two LVS words go to different fields: 8 stands within the instruction line and belongs to
  // the change, 6 has its own line and belongs to the order.
  EXPECT_EQ(r.changedLeaves, 8);
  EXPECT_EQ(r.leaves, 6);
  EXPECT_EQ(r.customerExtra, "T-ACC");
}

TEST(ZovevOrderTest, AdminOrder) {
  ZovevOrder r;
  ASSERT_EQ(ParseZovevOrder("ABC 12\nADMIN NY RPX\n\nCONFIRM OUT/SS PUT\n10 IBM 15JAN24 150 2\nDAY A\n\nT-ACC\n", r),
            0);
  // Masked to the three bits of interest, so this does not say that no other flag is set.
  EXPECT_EQ(r.flags & (kOrdAdmin | kOrdConfirmOut | kOrdPut), kOrdAdmin | kOrdConfirmOut | kOrdPut);
  EXPECT_EQ(r.exchange, "NY");
  EXPECT_EQ(r.routing, "RPX");
  // CONFIRM OUT/ is taken off the front as a flag, and the short form SS is stored as "SSHRT".
  EXPECT_EQ(r.side, "SSHRT");
  EXPECT_EQ(r.customerExtra, "T-ACC");
}

TEST(ZovevOrderTest, OptionCapacityLine) {
  ZovevOrder r;
  // The maturity word may lack the day, and the option's third line gives open or close, customer
  // or firm, and covered or not as flags.
  ASSERT_EQ(ParseZovevOrder("ABC 12\nNY\n\nSL PUT\n10 IBM JAN24 150 2\nDAY TTS\nOPEN CUST UNCVRD\n\nT-ACC\n", r), 0);
  EXPECT_EQ(r.flags, kOrdPut | kOrdTts | kOrdOpen | kOrdCust | kOrdUncvrd);
}

// The first word is an identity only when it has a point and is no key-value item. On a stock line
// the next word may be a firm code; with option set, the same "FRM1" is not taken as one. Clearing
// items are read out but also stay in the customer text, which loses the identity word alone.
TEST(ZovevOrderTest, CustomerLine) {
  struct Case {
    const char *line;
    bool option;
    const char *firm;
    const char *firm_code;
    int32_t cmta;
    const char *mm;
    uint8_t flag3;
    const char *extra;
  } const kCases[] = {
      {"FIRM.SUB.LOC FRM1 CMTA 55 M/M MMACCT 3 T-ACC", false, "FIRM", "FRM1", 55, "MMACCT", 1,
       "FRM1 CMTA 55 M/M MMACCT 3 T-ACC"},
      {"FRM1 T-ACC", false, "", "FRM1", 0, "", 0, "FRM1 T-ACC"},
      {"FRM1 T-ACC", true, "", "", 0, "", 0, "FRM1 T-ACC"},
      // A point inside a customer item does not make the first word an identity.
      {"T-ACC Y-PARENT.3", false, "", "", 0, "", 0, "T-ACC Y-PARENT.3"},
      {"FIRM.SUB", false, "FIRM", "", 0, "", 0, ""},
  };
  for (const Case &c : kCases) {
    ZovevClearingBlock block;
    ParseZovevClearingLine(c.line, block, c.option);
    EXPECT_EQ(block.onBehalfOfFirm, c.firm) << c.line;
    EXPECT_EQ(block.firmCode, c.firm_code) << c.line;
    EXPECT_EQ(block.cmta, c.cmta) << c.line;
    EXPECT_EQ(block.marketMakerAccount, c.mm) << c.line;
    EXPECT_EQ(block.flag3, c.flag3) << c.line;

    ZovevOrder r;
    std::string text = std::string("ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\n\n") + c.line + "\n";
    // The text around the line is a stock order, so the case that is to be read as an option's
    // line is checked on the block only.
    if (!c.option) {
      ASSERT_EQ(ParseZovevOrder(text, r), 0);
      EXPECT_EQ(r.customerExtra, c.extra) << c.line;
    }
  }
}

TEST(ZovevOrderTest, AnOverlongTextIsCutNotOverrun) {
  std::string text = "ABC 12\nNY\n\nBUY\n100 " + std::string(300, 'S') + " 25\nDAY A\n";
  ZovevOrder r;
  // "100 " takes four of the 127 characters, which leaves 123 'S' and no price word; the symbol is
  // then cut to 19.
  EXPECT_EQ(ParseZovevOrder(text, r), 1); // the price is beyond the line's 127 characters
  EXPECT_EQ(r.symbol.size(), 19u);

  // The lines before the flood take 33 characters, so at most 478 of the 2000 'T' are within the
  // text limit. The order still reads, as being cut is no error.
  std::string flood = "ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\n\n" + std::string(2000, 'T');
  ZovevOrder f;
  EXPECT_EQ(ParseZovevOrder(flood, f), 0);
  EXPECT_LE(f.customerExtra.size(), kZovevTextLimit);
}

// The renderer and the reader agree on every field the text carries.
TEST(ZovevOrderTest, RenderedOrdersReadBack) {
  ZovevOrder stock;
  stock.destination = "NYSE";
  stock.branch = "ABC";
  stock.sequence = 12;
  stock.exchange = "NYS";
  stock.routing = "RT1";
  stock.routing2 = "RT2";
  stock.booth = "B-9";
  stock.side = "SSHRT EXEMPT";
  stock.quantity = 300;
  stock.symbol = "IBM";
  // The members are flags, limit and stop in that order, so this is stop 25 with limit 26,
  // rendered "25 STP 26".
  stock.priceType = OrderPriceType{0, 26, 25};
  stock.tif = "GTC";
  stock.flags = kOrdAon | kOrdDnr;
  stock.capacity = 'A';
  stock.changeFlags = kChgSw | kChgCxl;
  stock.changedSide = "BUY";
  stock.changedQuantity = 200;
  stock.changedSymbol = "IBM";
  stock.changedPriceType = OrderPriceType{0, 27, 0};
  stock.changedTif = "DAY";
  stock.changedCapacity = 'P';
  stock.leaves = 150;
  stock.leavesNote = "NEW";
  stock.changedRouting = "//CALL ME";
  stock.onBehalfOfCompId = "FIRM";
  stock.onBehalfOfSubId = "SUB";
  stock.onBehalfOfLocation = "LOC";
  stock.customerExtra = "T-ACC1 TA-TRADER";
  stock.replacedBranch = "XYZ";
  stock.replacedSequence = 7;
  stock.replacedDate = 240126;
  stock.giveUp = "GUX";

  std::string text = FormatZovevOrderText(stock);
  ZovevOrder back;
  ASSERT_EQ(ParseZovevOrder(text, back), 0) << text;
  // The reader adds the price texts; every other field is the rendered one.
  ZovevOrder want = stock;
  want.priceText = "25 STP 26";
  want.changedText = "27";
  // Compares whole records, so a field that either the renderer or the reader drops is noticed. A
  // field added to the format should be set above too, or it is compared only in its default
  // state.
  EXPECT_EQ(back, want);
}

TEST(ZovevOrderTest, RenderedOptionOrderReadsBack) {
  ZovevOrder option;
  option.destination = "CBOE";
  option.branch = "ABC";
  option.sequence = 3;
  option.exchange = "CBO";
  option.side = "SL";
  option.flags = kOrdCall | kOrdClose | kOrdFirm | kOrdCvrd;
  option.quantity = 10;
  option.symbol = "SPX";
  option.maturityMonth = 3;
  option.maturityYear = 24;
  option.strike = 4800;
  option.priceType = OrderPriceType{0, 12.5, 0};
  option.tif = "DAY";
  option.capacity = 'C';
  option.customerExtra = "T-ACC";

  std::string text = FormatZovevOrderText(option);
  ZovevOrder back;
  ASSERT_EQ(ParseZovevOrder(text, back), 0) << text;
  ZovevOrder want = option;
  // The reader keeps the price words as rendered, and 12.5 was rendered with two decimals.
  want.priceText = "12.50";
  EXPECT_EQ(back, want);
}

TEST(ZovevAckTest, ReadsTheOrderAfterTheAcknowledgement) {
  ZovevOrder r;
  // Left over on purpose: unlike ParseZovevOrder, this reader must clear the record first.
  r.customerExtra = "OLD";
  ASSERT_EQ(ParseZovevAck("NYSE RTR 5 S 011524 0930\nORDER ACK\nABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\n", r), 0);
  // The text after the ORDER ACK line has no destination line, so destination, date and time can
  // only come from the header.
  EXPECT_EQ(r.destination, "NYSE");
  EXPECT_EQ(r.date, 240115);
  EXPECT_EQ(r.time, 93000);
  EXPECT_EQ(r.branch, "ABC");
  EXPECT_EQ(r.quantity, 100);
  EXPECT_EQ(r.customerExtra, "");

  ZovevOrder report;
  // The kind 'R' of the header decides here, although the second line says ORDER ACK. In the next
  // case the kind is 'O' but the line is missing, and both are needed.
  EXPECT_EQ(ParseZovevAck("NYSE RTR 5 R 011524 0930\nORDER ACK\nABC 12\n", report), 1);
  ZovevOrder no_ack;
  EXPECT_EQ(ParseZovevAck("NYSE RTR 5 O 011524 0930\nABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\n", no_ack), 1);
}

class ZovevDialectTest : public ::testing::Test {
protected:
  // The dialect's tables belong to the whole process, so they are reset before and after each test
  // to keep one test's entries from another.
  void SetUp() override { dialect_testing::ResetProcessTables(); }
  void TearDown() override { dialect_testing::ResetProcessTables(); }

  // Must be declared before m_scoped, which refers to it: members are made in this order and
  // destroyed in reverse, so the clock outlives its use.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
};

TEST_F(ZovevDialectTest, OrderTextBecomesADialectMessage) {
  CZovevFIX message;
  ASSERT_EQ(ParseZovevText(message, kStockOrder), 0);
  EXPECT_STREQ(message.GetFieldText(38), "100");
  EXPECT_STREQ(message.GetFieldText(55), "IBM");
  EXPECT_STREQ(message.GetFieldText(10033), "ABC");
  EXPECT_STREQ(message.GetFieldText(115), "FIRM");

  CZovevFIX bad;
  EXPECT_EQ(ParseZovevText(bad, "ABC 12 X\n"), 1);
  // A text that fails leaves the message without fields, so no half-filled order comes out.
  EXPECT_FALSE(bad.HasField(38));
}

// --- Words

TEST(ZovevWordsTest, Numbers) {
  // A fraction over 0 is no number: "1/0" alone uses no word, and after "12" it is left unused,
  // which gives 12 from one word.
  struct Case {
    const char *word;
    const char *next;
    double value;
    int used;
  } const kCases[] = {
      {"3/8", "", 0.375, 1}, {"12", "1/2", 12.5, 2}, {"12.25", "LMT", 12.25, 1}, {"-2", "", -2, 1},
      {"1/0", "", 0, 0},     {"IBM", "", 0, 0},      {"12", "1/0", 12, 1},
  };
  for (const Case &c : kCases) {
    // Starts at -1, so a count that is never written cannot pass for 0.
    int used = -1;
    EXPECT_DOUBLE_EQ(ParseZovevNumber(c.word, c.next, &used), c.value) << c.word;
    EXPECT_EQ(used, c.used) << c.word;
  }
  EXPECT_DOUBLE_EQ(ParseZovevFraction("1/4"), 0.25);
  EXPECT_DOUBLE_EQ(ParseZovevStrike("150", "1/2"), 150.5);
}

// A number word of plain digits is added up in place; every number word
// reads as the leading-number reader reads it, to the last bit.
TEST(ZovevWordsTest, NumberWordsReadAsTheLeadingNumberReader) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so adding up digits must round as
  // the reader does. ".." and "-" have no digit and still count as number words, since they
  // consist of number characters only.
  const char *const words[] = {"0",
                               "7",
                               "00022",
                               "22",
                               "999999999",
                               "2147483648",
                               "123456789012345",
                               "1234567890123456",
                               "9007199254740993",
                               "99999999999999999999",
                               "+5",
                               "-5",
                               "5.",
                               ".5",
                               "5.25",
                               "1-2",
                               "..",
                               "-",
                               "+"};
  for (const char *word : words) {
    int used = -1;
    const double value = ParseZovevNumber(word, "", &used);
    EXPECT_EQ(used, 1) << word;
    EXPECT_EQ(value, dialect::LeadingDouble(std::string_view(word))) << word;
    // The fraction is added whatever the sign: "-5" followed by "1/4" gives -4.75, not -5.25.
    EXPECT_EQ(ParseZovevNumber(word, "1/4", &used), dialect::LeadingDouble(std::string_view(word)) + 0.25) << word;
    EXPECT_EQ(used, 2) << word;
  }
  // A letter makes the word no number at all, so 12 is not read out of "12a" and the fraction
  // after it is not used either.
  for (const char *word : {"1e5", "0x10", "12a", ""}) {
    int used = -1;
    EXPECT_EQ(ParseZovevNumber(word, "1/4", &used), 0) << word;
    EXPECT_EQ(used, 0) << word;
  }
}

TEST(ZovevWordsTest, PriceWords) {
  struct Case {
    const char *words;
    int result;
    OrderPriceType price;
  } const kCases[] = {
      {"MKT", 0, {kPriceMkt, 0, 0}},
      {"MKT OB", 0, {kPriceMkt | kPriceOb, 0, 0}},
      {"CAB", 0, {kPriceCab, 0, 0}},
      {"CLO", 0, {kPriceClo, 0, 0}},
      {"25.5 LMT", 0, {0, 25.5, 0}},
      {"25 1/2 WOW", 0, {kPriceWow, 25.5, 0}},
      {"24 STP", 0, {0, 0, 24}},
      {"24 STP 25", 0, {0, 25, 24}},
      {"25 CLO", 0, {kPriceClo, 25, 0}},
      {"25 XX", 1, {0, 25, 0}},
      {"XX", 1, {0, 0, 0}},
      {"", 1, {0, 0, 0}},
  };
  for (const Case &c : kCases) {
    // Holds values that must vanish, since the reader clears the price type before it reads. After
    // an error it keeps what came first: "25 XX" leaves limit 25.
    OrderPriceType price{kPriceBas, 9, 9};
    EXPECT_EQ(ParseZovevPriceWords(price, ZovevWords(c.words), 0), c.result) << c.words;
    EXPECT_EQ(price, c.price) << c.words;
  }
}

TEST(ZovevWordsTest, SmallWordTests) {
  EXPECT_EQ(TrimZovevText("  GTC \t\n"), "GTC");
  // The trailing line feed is dropped, and the carriage return before it then ends the trimming.
  EXPECT_EQ(TrimZovevText("GTC\r\n"), "GTC\r");
  EXPECT_TRUE(IsZovevTif("gtc"));
  EXPECT_FALSE(IsZovevTif("GTT"));
  EXPECT_EQ(CountZovevSideWords("BUY", "CROSS", "CALL"), 3);
  // PUT and CALL are counted with the side but FUTURE is not, so a caller has to look for that
  // word itself.
  EXPECT_EQ(CountZovevSideWords("BUY", "CROSS", "FUTURE"), 2);
  EXPECT_EQ(CountZovevSideWords("SL", "IBM", ""), 1);
  EXPECT_EQ(CountZovevSideWords("SSHRT", "EXEMPT", "CROSS"), 3);
  EXPECT_EQ(CountZovevSideWords("COVER", "", ""), 0);
  EXPECT_EQ(CopySymbolRoot("IBM24A"), "IBM");
  // The root up to the digit is "GOOGL", cut to four characters. In the next line the word begins
  // with a digit, so its last character goes first, and "1ABCD" is cut to "1ABC".
  EXPECT_EQ(CopySymbolRoot("GOOGL1"), "GOOG");
  EXPECT_EQ(CopySymbolRoot("1ABCDE"), "1ABC");
  EXPECT_EQ(CopySymbolRoot("9X"), "9");
}

// A replaced item moves to the end of the text, and an empty value only removes it. The key must
// match from the start of an item: removing T leaves "AT-1" alone, although it contains "T-1".
TEST(ZovevCustomerExtraTest, SetsReplacesAndRemovesItems) {
  struct Case {
    const char *before;
    const char *key;
    const char *value;
    const char *after;
  } const kCases[] = {
      {"", "T", "ACC", "T-ACC"},     {"T-OLD X-1", "T", "NEW", "X-1 T-NEW"}, {"A-1 T-OLD X-1", "T", "", "A-1 X-1"},
      {"A-1 T-OLD", "T", "", "A-1"}, {"AT-1 T-OLD", "T", "", "AT-1"},        {"A-1 ", "B", "2", "A-1 B-2"},
  };
  for (const Case &c : kCases) {
    ZovevOrder r;
    r.customerExtra = c.before;
    SetCustomerExtraValue(c.key, c.value, r);
    EXPECT_EQ(r.customerExtra, c.after) << c.before;
  }
  ZovevOrder r;
  r.customerExtra = "A-1";
  // A null key or value changes nothing, whereas an empty value would remove the item.
  SetCustomerExtraValue(nullptr, "X", r);
  SetCustomerExtraValue("B", nullptr, r);
  EXPECT_EQ(r.customerExtra, "A-1");

  r.customerExtra = "AT-9 T-ACC " + std::string(40, 'L') + " Z-" + std::string(40, 'z');
  EXPECT_EQ(GetCustomerExtraValue("T", r), "ACC");
  EXPECT_EQ(GetCustomerExtraValue("Z", r).size(), 31u);
  EXPECT_EQ(GetCustomerExtraValue("Q", r), "");
  EXPECT_EQ(GetCustomerExtraValue(nullptr, r), "");
  // The text does begin with "T X-", but a key holding a blank could span two items and finds
  // nothing.
  EXPECT_EQ(GetDashItemValue("T X", "T X-1"), "");
}

TEST(ZovevPriceTextTest, FormatsPrices) {
  EXPECT_EQ(FormatOrderPrice({kPriceMkt | kPriceClo, 0, 0}, 5), "MKT CLO");
  EXPECT_EQ(FormatOrderPrice({kPriceMkt, 0, 0}, 5), "MKT");
  EXPECT_EQ(FormatOrderPrice({kPriceCab, 0, 0}, 5), "CAB");
  EXPECT_EQ(FormatOrderPrice({0, 25, 24}, 5), "24 STP 25");
  EXPECT_EQ(FormatOrderPrice({kPriceClo | kPriceOb, 25.5, 0}, 5), "25.50 CLO OB");
  // With no price before it the suffix stands first and has no leading blank.
  EXPECT_EQ(FormatOrderPrice({kPriceClo, 0, 0}, 5), "CLO");
  EXPECT_EQ(FormatOrderPrice({0, 12.5, 0}, 0), "12 1/2");

  EXPECT_EQ(FormatPriceTypeSuffixes({kPriceMkt | kPriceClo, 0, 0}), "MKT CLO");
  EXPECT_EQ(FormatPriceTypeSuffixes({kPriceOb | kPriceWow, 25, 24}), "24 STP 25 OB WOW");
  EXPECT_EQ(FormatPriceTypeSuffixes({0, 12.5, 0}, true), "12.50");
  // 9 is outside the codes 1 to 8, so plain_prices alone decides the form.
  EXPECT_EQ(PriceFormatFlags(9, true), 65u);
  EXPECT_EQ(PriceFormatFlags(9, false), 0u);
  EXPECT_EQ(PriceFormatFlags(2), 17u);
  EXPECT_EQ(PriceFormatFlags(8), 4u);

  EXPECT_EQ(FormatYyyymmdd(20240115), "1/15/2024");
}

// The word reader's numbers are read in place as atol reads them; past 32
// bits a word holds no number (0), it is not clamped to a bound that would
// be taken as a real count.
TEST(ZovevWordValueTest, ReadsLikeAtolRefusingPast32Bits) {
  // "1234" takes the quick path for words of up to nine characters that open with a digit; signs,
  // leading white space and longer words go to the range-checked reader. 4294967396 is 2^32 + 100,
  // which would read as a believable 100 if it wrapped round at 32 bits.
  const struct {
    const char *word;
    long expected;
  } cases[] = {
      {"1234", 1234},
      {"  42x", 42},
      {"-17", -17},
      {"+8", 8},
      {"+-5", 0},
      {"", 0},
      {"abc", 0},
      {"\t\n7", 7},
      {"2147483647", INT32_MAX},
      {"2147483648", 0},
      {"4294967396", 0},
      {"-2147483648", INT32_MIN},
      {"-2147483649", 0},
      {"-99999999999999999999", 0},
      {"99999999999999999999", 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(zovev::Value(c.word), c.expected) << c.word;
    EXPECT_EQ(zovev::Value(c.word), dialect::LeadingLong(c.word)) << c.word;
  }
}

// Count and sequence words of plain digits are read without the range-checked
// reader; every word reads as that reader reads it, and what it refuses is
// refused with its trace line.
TEST(ZovevWordValueTest, CountAndSequenceWordsReadAsTheRangeCheckedReaders) {
  // Covers both sides of the quick path: up to nine plain digits stay in it, while 1000000000 and
  // words with a sign, blank or letter leave it. "0" and "00" are good counts but no sequence
  // numbers.
  const char *const words[] = {
      "0",          "00",         "7",    "007",  "123456789", "999999999", "1000000000", "2147483647",
      "2147483648", "4294967296", "+5",   "-5",   "-0",        " 5",        "5 ",         "5abc",
      "5.5",        "1e5",        "0x10", "00x1", "",          "abc",       "1/2",        "99999999999999999999"};
  for (const char *word : words) {
    testkit::StationEnv env;
    // The refusals must be traced for debug_lines to be countable: one line for a refused word,
    // none for one that reads.
    SetBugOutTraceLevel(4);
    const auto count = ReadQuantity32(word, "count", ReadMode::kPrefix);
    EXPECT_EQ(zovev::CountWord(word, "count"), count ? std::optional<int32_t>(*count) : std::nullopt) << word;
    EXPECT_EQ(env.debug_lines.size(), count ? 0u : 1u) << word;
    // Emptied so that the line of a refused count is not counted again for the sequence word.
    env.debug_lines.clear();
    const auto sequence = ReadSequenceNumber(word, "sequence", ReadMode::kPrefix);
    EXPECT_EQ(zovev::SequenceWord(word, "sequence"), sequence ? std::optional<int32_t>(*sequence) : std::nullopt)
        << word;
    EXPECT_EQ(env.debug_lines.size(), sequence ? 0u : 1u) << word;
  }
}

} // namespace
} // namespace dov
