/*
 * Feeds short multi-line NYSE texts to the Zovev readers and checks the return code, 0 for read
 * and 1 for refused, and the fields filled in the caller's record. A text is a header line with a
 * kind letter, then body lines that are mostly told apart by position, so several tests keep empty
 * lines as placeholders. Most tests join a fixed header to a small body and parse into a new
 * record. Reports, busts and admin texts are covered in turn, with admin texts also passing
 * through to the other two readings. The last tests compare the logged refusals and run every
 * reader over cut and altered texts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

// The letter R is the kind that ParseZovevReport insists on when its last argument is true. The
// date 011524 is month, day, year.
const char kReportHeader[] = "NYSE RTR 15 R 011524 0931\n";

// The body must bring its own line ends; the header already ends with one, so the body starts on a
// new line.
std::string Report(const std::string &body) { return kReportHeader + body; }

// One text that uses nearly every line a report can have, so a reader that loses its place by one
// line fails many checks at once.
TEST(ZovevReportTest, ReadsAFullReport) {
  std::string text = Report("NYSE\n"
                            "ABC 12\n"
                            "POSS DUPE BOT\n"
                            "100 IBM 25.5\n"
                            "ON 25.5 LMT\n"
                            "LVS 40 AON DAY DNR CASH\n"
                            "OPEN XCH CONTRA GUABC HEADTAILWORD NYSE PRIME MKTTEXT\n"
                            "ID 123456789AB\n"
                            "\n"
                            "1 A100/X 093105\n");
  ZovevReport r;
  ASSERT_EQ(ParseZovevReport(text, r, true), 0);
  EXPECT_EQ(r.destination, "NYSE");
  // The header's 011524 is turned round to year, month, day: 24, 01, 15 gives 240115.
  EXPECT_EQ(r.date, 240115);
  EXPECT_EQ(r.branch, "ABC");
  EXPECT_EQ(r.sequence, 12);
  EXPECT_EQ(r.side, "BOT");
  EXPECT_EQ(r.lastShares, 100);
  EXPECT_EQ(r.symbol, "IBM");
  EXPECT_DOUBLE_EQ(r.lastPrice, 25.5);
  EXPECT_DOUBLE_EQ(r.priceType.limit, 25.5);
  // The text after ON is kept as written, while its number is also expected as the limit.
  EXPECT_EQ(r.text10006, "25.5 LMT");
  EXPECT_EQ(r.leaves, 40);
  EXPECT_EQ(r.tif, "DAY");
  // Compared as a whole, so a stray extra bit fails as well. The bits come from three lines: POSS
  // DUPE from the side line, AON, DNR and CASH from the LVS line, the rest from the line starting
  // with OPEN.
  EXPECT_EQ(r.flags, kRptPossDupe | kRptAon | kRptDnr | kRptCash | kRptOpen | kRptXch | kRptNyse | kRptPrime);
  EXPECT_EQ(r.routing2, "CONTRA");
  // GUABC is one word: the GU prefix is cut off and ABC stays.
  EXPECT_EQ(r.giveUp, "ABC");
  // A word with no meaning of its own is split after four characters: HEADTAILWORD gives HEAD here
  // and TAILWORD in the next field.
  EXPECT_EQ(r.text10039, "HEAD");
  EXPECT_EQ(r.text10040, "TAILWORD");
  EXPECT_EQ(r.text10045, "MKTTEXT");
  // The ID word has eleven characters, 123456789AB, and only the first nine are kept.
  EXPECT_EQ(r.text10038, "123456789");
  // The number that opens the fill line, not a part of the first fill.
  EXPECT_EQ(r.number10041, 1);
  // A100/X falls apart into letters, digits and the code after the slash: A, 100, X. The word
  // after it, 093105, is the time of that fill.
  EXPECT_EQ(r.contras[0].code1, "A");
  EXPECT_EQ(r.contras[0].number1, 100);
  EXPECT_EQ(r.contras[0].code2, "X");
  EXPECT_EQ(r.contras[0].number2, 93105);
  // The report has no time of its own here; it takes the fill's. Times are plain numbers, so the
  // leading zero of 093105 is gone.
  EXPECT_EQ(r.time, 93105);
  EXPECT_EQ(r.exchange, "XCH"); // the root of the eighth line's second word
}

TEST(ZovevReportTest, HeaderKindIsCheckedOnlyWhenAsked) {
  // The kind letter is O instead of R and the body is otherwise good, so only the last argument
  // decides between the two results. The body also shows that a report may end after its
  // instruction line.
  std::string text = "NYSE RTR 15 O 011524 0931\nABC 12\nBOT\n100 IBM 25\nDAY\n";
  ZovevReport r;
  EXPECT_EQ(ParseZovevReport(text, r, true), 1);
  EXPECT_EQ(ParseZovevReport(text, r, false), 0);
  EXPECT_EQ(r.lastShares, 100);
}

struct SideCase {
  // The complete side line, placed between the branch line and the quantity line.
  const char *line;
  int result;
  // The side that remains once the flag words are taken out; empty where the line is refused.
  const char *side;
  uint32_t flags;
};

class ZovevReportSideTest : public ::testing::TestWithParam<SideCase> {};

TEST_P(ZovevReportSideTest, Reads) {
  const SideCase &c = GetParam();
  ZovevReport r;
  // Everything but the side line is fixed and valid, so a refusal can only come from that line.
  EXPECT_EQ(ParseZovevReport(Report(std::string("ABC 12\n") + c.line + "\n100 IBM 25\nDAY\n"), r, true), c.result)
      << c.line;
  // Checked for refused lines too: "BOT XYZ" starts with a good side, yet neither side nor flags
  // may be left half filled.
  EXPECT_EQ(r.side, c.side) << c.line;
  EXPECT_EQ(r.flags, c.flags) << c.line;
}

// OLD turns into a flag and leaves the side, whereas MINUS, SHRT, EXEMPT and CROSS stay part of
// it. POSS counts only when DUPE follows, and SOLD is no spelling of SLD.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZovevReportSideTest,
    ::testing::Values(SideCase{"BOT OLD", 0, "BOT", kRptOld}, SideCase{"BOT MINUS", 0, "BOT MINUS", 0},
                      SideCase{"BOT XYZ", 1, "", 0}, SideCase{"SLD SHRT EXEMPT CROSS", 0, "SLD SHRT EXEMPT CROSS", 0},
                      SideCase{"REPORT CHG NAMES LATER SLD", 0, "SLD", kRptReportChg | kRptNamesLater},
                      SideCase{"POSS COPY BOT", 1, "", 0}, SideCase{"SOLD", 1, "", 0}));

TEST(ZovevReportTest, OptionPrices) {
  ZovevReport cab;
  // CAB in the price position is a word that is read as 0.1; 150 before it is the strike.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nSLD CALL\n10 IBM 15JAN24 150 CAB\nDAY\n"), cab, true), 0);
  EXPECT_EQ(cab.instrumentFlags, kInstCall);
  EXPECT_DOUBLE_EQ(cab.lastPrice, 0.1);
  EXPECT_EQ(cab.maturityDay, 15);
  EXPECT_EQ(cab.maturityMonth, 1);

  ZovevReport fraction;
  // A fraction directly after the strike belongs to the strike: 150 and 1/2 make 150.5, and 2.5 is
  // left as the price. The maturity has no day here, which is accepted.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT PUT\n10 IBM JAN24 150 1/2 2.5\nDAY\n"), fraction, true), 0);
  EXPECT_DOUBLE_EQ(fraction.strike, 150.5);
  EXPECT_DOUBLE_EQ(fraction.lastPrice, 2.5);

  ZovevReport no_month;
  // XYZ is no month, so the line is refused instead of being read with an unknown maturity.
  EXPECT_EQ(ParseZovevReport(Report("ABC 12\nBOT PUT\n10 IBM 15XYZ24 150 2\nDAY\n"), no_month, true), 1);

  ZovevReport future;
  // A future has a maturity but no strike, so the single number after MAR24 is the price.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT FUTURE\n2 ES MAR24 5000\nDAY\n"), future, true), 0);
  EXPECT_EQ(future.instrumentFlags, kInstFuture | kInstProduct2);
  EXPECT_DOUBLE_EQ(future.lastPrice, 5000);
}

TEST(ZovevReportTest, CorrectedAndConfirmedPrices) {
  ZovevReport corrected;
  // The side line only says that the price is a corrected one; the value itself, 25.75, comes from
  // the quantity line below.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nCORRECTED PRICE BOT\n100 IBM 25.75\nDAY\n"), corrected, true), 0);
  EXPECT_DOUBLE_EQ(corrected.price10046, 25.75);
  ZovevReport confirmed;
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nPRICE IS CORRECT SLD\n100 IBM 25.5\nDAY\n"), confirmed, true), 0);
  EXPECT_DOUBLE_EQ(confirmed.price10047, 25.5);
  // The two phrases fill different fields, and a confirmed price must not show up as a correction.
  EXPECT_DOUBLE_EQ(confirmed.price10046, 0);
}

TEST(ZovevReportTest, QuantityLineErrors) {
  const char *const kTexts[] = {
      "ABC 12\nBOT\n\nDAY\n",             // empty
      "ABC 12\nBOT\nTEN IBM 25\nDAY\n",   // bad quantity
      "ABC 12\nBOT\n100 IBM\nDAY\n",      // no price
      "ABC 12\nBOT\n100 IBM 25\nON XX\n", // unreadable ON price
      "ABC 0\nBOT\n100 IBM 25\nDAY\n",    // no sequence
  };
  for (const char *body : kTexts) {
    // A new record for each text, so nothing read from one body can hide a failure in the next.
    ZovevReport r;
    EXPECT_EQ(ParseZovevReport(Report(body), r, true), 1) << body;
  }
  ZovevReport suffix;
  // The symbol may be two words: what lies between the quantity and the price, BRK B, is kept with
  // its space.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT\n100 BRK B 25\nDAY\n"), suffix, true), 0);
  EXPECT_EQ(suffix.symbol, "BRK B");
}

// DAY and GTC go to the time in force and set no bit. LVS takes the next word as its count, and
// leaves stays 0 where LVS is missing.
TEST(ZovevReportTest, InstructionWordsSetTheReportBits) {
  struct Case {
    const char *line;
    uint32_t flags;
    const char *tif;
    int32_t leaves;
  } const kCases[] = {
      {"FILLS AON NH GTC DNR DNI CASH ND", kRptFills | kRptAon | kRptNh | kRptDnr | kRptDni | kRptCash | kRptNextDay,
       "GTC", 0},
      {"LVS 40 NH DAY ND", kRptNh | kRptNextDay, "DAY", 40},
      {"DAY DNI", kRptDni, "DAY", 0},
  };
  for (const Case &c : kCases) {
    ZovevReport r;
    ASSERT_EQ(ParseZovevReport(Report(std::string("ABC 12\nBOT\n100 IBM 25\n") + c.line + "\n"), r, true), 0) << c.line;
    EXPECT_EQ(r.flags, c.flags) << c.line;
    EXPECT_EQ(r.tif, c.tif) << c.line;
    EXPECT_EQ(r.leaves, c.leaves) << c.line;
  }
}

TEST(ZovevReportTest, Fills) {
  ZovevReport slash_ends;
  // The two empty lines after XCH keep the places of the lines between the exchange line and the
  // fills; without them the fill line would be read as something else.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT\n100 IBM 25\nDAY\nXCH\n\n\n2 A50 / B50\nPD\n"), slash_ends, true), 0);
  EXPECT_EQ(slash_ends.contras[0].code1, "A");
  EXPECT_EQ(slash_ends.contras[0].number1, 50);
  // A slash standing alone ends the fills, so B50 is not taken even though the line announces 2.
  EXPECT_EQ(slash_ends.contras[1].code1, "");
  // PD on the line after the fills has the same effect as POSS DUPE on the side line.
  EXPECT_TRUE(slash_ends.flags & kRptPossDupe);

  ZovevReport six;
  // Fills run on to a second line. A, B and C take places 0 to 2, D is 3 and E is 4, so index 4
  // proves that the second line was joined on.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT\n100 IBM 25\nDAY\nXCH\n\n\n6 A1 B2 C3\nD4 E5 F6\n"), six, true), 0);
  EXPECT_EQ(six.contras[4].code1, "E");
  EXPECT_EQ(six.contras[4].number1, 5);

  ZovevReport timed;
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT\n100 IBM 25\nDAY\nXCH\n\n\n2 A60/X 093000 B40 093500\n"), timed, true),
            0);
  EXPECT_EQ(timed.contras[0].number2, 93000);
  EXPECT_EQ(timed.contras[1].number2, 93500);
  // With several timed fills the report takes 093500, here both the last and the latest of the
  // two.
  EXPECT_EQ(timed.time, 93500);
}

TEST(ZovevReportTest, ExchangeLineSlashWords) {
  ZovevReport r;
  // The word /K/ABCDE holds a single letter between the slashes and a code after them, of which
  // four characters are kept, so E is dropped. CONTRA and NX show that the words behind it are
  // still read.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT\n100 IBM 25\nDAY\n/K/ABCDE CONTRA NX\n"), r, true), 0);
  EXPECT_EQ(r.letter9570, 'K');
  EXPECT_EQ(r.code9307, "ABCD");
  EXPECT_EQ(r.routing2, "CONTRA");
  EXPECT_TRUE(r.flags & kRptNx);

  ZovevReport numbered;
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT\n100 IBM 25\nDAY\nCUST\n/42\n"), numbered, true), 0);
  EXPECT_TRUE(numbered.flags & kRptCustomer);
  EXPECT_EQ(numbered.routing2, "/42"); // the line after the exchange line names the contra
}

// --- Busts

const char kBust[] = "NYSE RTR 16 A 011524 0940\n"
                     "ABC 12\n"
                     "BUSTED BOT\n"
                     "100 IBM 25.5\n"
                     "ON 25.5 LMT\n"
                     "DAY\n"
                     "XCH\n"
                     "ID 99\n"
                     "\n"
                     "1 A100/X 094000\n";

TEST(ZovevBustTest, ReadsABust) {
  ZovevAdmin r;
  ASSERT_EQ(ParseZovevBust(kBust, r), 0);
  EXPECT_EQ(r.flags, kAdmBusted);
  EXPECT_EQ(r.branch, "ABC");
  EXPECT_EQ(r.side, "BOT");
  // A bust takes shares back, so the 100 of the text is stored with its sign turned.
  EXPECT_EQ(r.quantity, -100);
  // This price comes from the quantity line, the next one from the ON line; both are 25.5 in this
  // text.
  EXPECT_DOUBLE_EQ(r.priceType.limit, 25.5);
  EXPECT_DOUBLE_EQ(r.onPriceType.limit, 25.5);
  EXPECT_EQ(r.text10006, "25.5 LMT");
  EXPECT_EQ(r.tif, "DAY");
  EXPECT_EQ(r.text10038, "99");
  EXPECT_EQ(r.number10041, 1);
  EXPECT_EQ(r.contras[0].code1, "A");
  EXPECT_EQ(r.contras[0].number, 100);
  EXPECT_EQ(r.contras[0].code2, "X");
  EXPECT_EQ(r.time, 94000);
}

TEST(ZovevBustTest, RefusesWhatIsNoBust) {
  ZovevAdmin r;
  std::string not_busted = kBust;
  // The replacement is as long as the word it replaces, so only the first word of the side line
  // changes.
  not_busted.replace(not_busted.find("BUSTED"), 6, "BUSTER");
  EXPECT_EQ(ParseZovevBust(not_busted, r), 1);
  std::string report = kBust;
  // The first " A " in the text is the header's kind letter; one step on from the blank lands on
  // the letter itself.
  report[report.find(" A ") + 1] = 'R';
  EXPECT_EQ(ParseZovevBust(report, r), 1);
  // BUY belongs to order lines. A bust speaks of an executed trade and needs BOT or SLD.
  EXPECT_EQ(ParseZovevBust("NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED BUY\n100 IBM 25\n", r), 1);
  EXPECT_EQ(ParseZovevBust("NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED BOT\n\n", r), 1);
}

TEST(ZovevBustTest, OptionBustAndPlainFills) {
  ZovevAdmin r;
  // The text goes straight from the quantity line to an empty line and the fills, leaving out the
  // ON, instruction, exchange and ID lines.
  ASSERT_EQ(ParseZovevBust("NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED SLD PLUS CALL\n10 IBM 15JAN24 150 1/2 2.5\n"
                           "\n2 ABCD100 EFGH200 IJKL300 MNOP400\n",
                           r),
            0);
  // PLUS stays in the side, while CALL after it becomes a flag.
  EXPECT_EQ(r.side, "SLD PLUS");
  EXPECT_EQ(r.flags, kAdmBusted | kAdmCall);
  EXPECT_DOUBLE_EQ(r.strike, 150.5);
  EXPECT_DOUBLE_EQ(r.priceType.limit, 2.5);
  EXPECT_EQ(r.quantity, -10);
  // This is the count as written. It does not limit the reading: three fills are stored although
  // the line says 2.
  EXPECT_EQ(r.number10041, 2);
  EXPECT_EQ(r.contras[0].code1, "ABCD");
  EXPECT_EQ(r.contras[0].number, 100);
  EXPECT_EQ(r.contras[2].code1, "IJKL");
  EXPECT_EQ(r.contras[3].code1, ""); // fill words run to the fourth word of a line
}

TEST(ZovevBustTest, SideAndInstructionWordsSetTheAdminFields) {
  struct Case {
    const char *side;
    const char *instruction;
    uint32_t flags;
    const char *tif;
    int32_t leaves;
    // The quantity line always says 25.5; the words on the side line decide whether this field,
    // the next one or neither receives it.
    double corrected;
    double confirmed;
  } const kCases[] = {
      {"BUSTED POSS DUPE REPORT CHG NAMES LATER BOT", "FILLS AON NH GTC DNR DNI CASH ND",
       kAdmBusted | kAdmPossDupe | kAdmReportChg | kAdmNamesLater | kAdmFills | kAdmAon | kAdmNh | kAdmDnr | kAdmDni |
           kAdmCash | kAdmNd,
       "GTC", 0, 0, 0},
      {"BUSTED CORRECTED PRICE SLD", "LVS 40 DAY", kAdmBusted, "DAY", 40, 25.5, 0},
      {"BUSTED PRICE IS CORRECT BOT", "NH DAY ND", kAdmBusted | kAdmNh | kAdmNd, "DAY", 0, 0, 25.5},
  };
  for (const Case &c : kCases) {
    // BUSTED opens every side in the table, and the quantity line never changes, so differences
    // come from the side and instruction words alone.
    std::string text =
        std::string("NYSE RTR 16 A 011524 0940\nABC 12\n") + c.side + "\n100 IBM 25.5\n" + c.instruction + "\nXCH\n";
    ZovevAdmin r;
    ASSERT_EQ(ParseZovevBust(text, r), 0) << c.side;
    EXPECT_EQ(r.flags, c.flags) << c.side;
    EXPECT_EQ(r.tif, c.tif) << c.side;
    EXPECT_EQ(r.leaves, c.leaves) << c.side;
    EXPECT_DOUBLE_EQ(r.correctedPrice, c.corrected) << c.side;
    EXPECT_DOUBLE_EQ(r.secondPrice, c.confirmed) << c.side;
  }
}

TEST(ZovevBustTest, BadLinesAreRefused) {
  const char *const kBodies[] = {
      "ABC 0\nBUSTED BOT\n100 IBM 25\n",            // no sequence
      "ABC 12\nBUSTED POSS COPY BOT\n100 IBM 25\n", // POSS without DUPE
      "ABC 12\nBUSTED BOT\nTEN IBM 25\n",           // bad quantity
      "ABC 12\nBUSTED BOT\n100 IBM XX\n",           // no price
      "ABC 12\nBUSTED BOT\n100 IBM 25\nON XX\n",    // unreadable ON price
  };
  // The header is good each time, so it is the body that is refused.
  for (const char *body : kBodies) {
    ZovevAdmin r;
    EXPECT_EQ(ParseZovevBust(std::string("NYSE RTR 16 A 011524 0940\n") + body, r), 1) << body;
  }
}

// A count with a sign or past 32 bits refuses the text: "BOT -100" would
// undo real fills, a twenty-digit word would wrap the order.
TEST(ZovevBustTest, SignedOrWideCountsAreRefused) {
  // Chosen around the 32-bit limits: 2147483648 is one past the largest signed value, 4294967396
  // is 2^32 + 100 and would wrap to a plausible 100, and the last does not fit in 64 bits either.
  for (const char *quantity : {"-100", "2147483648", "4294967396", "99999999999999999999"}) {
    ZovevReport report;
    EXPECT_EQ(ParseZovevReport(Report(std::string("ABC 12\nBOT\n") + quantity + " IBM 25\nDAY\n"), report, true), 1)
        << quantity;
    ZovevAdmin bust;
    EXPECT_EQ(
        ParseZovevBust(std::string("NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED BOT\n") + quantity + " IBM 25\n", bust),
        1)
        << quantity;
    // The order line of an admin text. Its second chance as a report must not let the bad count
    // through.
    ZovevAdmin admin;
    EXPECT_EQ(
        ParseZovevAdmin(std::string("NYSE RTR 17 A 011524 0945\nABC 12\nBUY ") + quantity + " IBM 25\nUR OUT 50\nDAY\n",
                        admin),
        1)
        << quantity;
    // The count after LVS is held to the same range as the quantity.
    ZovevReport leaves;
    EXPECT_EQ(
        ParseZovevReport(Report(std::string("ABC 12\nBOT\n100 IBM 25\nLVS ") + quantity + " DAY\n"), leaves, true), 1)
        << quantity;
  }
  ZovevReport widest;
  // The largest signed 32-bit value itself is still accepted, so the limit is inclusive.
  ASSERT_EQ(ParseZovevReport(Report("ABC 12\nBOT\n2147483647 IBM 25\nDAY\n"), widest, true), 0);
  EXPECT_EQ(widest.lastShares, 2147483647);
  ZovevReport wide_sequence;
  // 4294967308 is 2^32 + 12; wrapped, it would pass as sequence 12.
  EXPECT_EQ(ParseZovevReport(Report("ABC 4294967308\nBOT\n100 IBM 25\nDAY\n"), wide_sequence, true), 1);
}

// --- Admin texts

const char kAdminHeader[] = "NYSE RTR 17 A 011524 0945\n";

// Same join as Report, with kind letter A in the header.
std::string Admin(const std::string &body) { return kAdminHeader + body; }

TEST(ZovevAdminTest, UrOutWithFills) {
  ZovevAdmin r;
  // Unlike a report, an admin text has side, quantity, symbol and price together on one order
  // line, and the side is BUY or SL instead of BOT or SLD.
  ASSERT_EQ(ParseZovevAdmin(Admin("ABC 12\nBUY 100 IBM 25\nUR OUT 50\nFILLS\nDAY DNR\nPOSS DUPE\n"), r), 0);
  EXPECT_EQ(r.side, "BUY");
  // Positive, since this is an order and not a bust; the 50 taken out is kept apart in
  // outQuantity.
  EXPECT_EQ(r.quantity, 100);
  EXPECT_EQ(r.symbol, "IBM");
  EXPECT_DOUBLE_EQ(r.priceType.limit, 25);
  EXPECT_EQ(r.outQuantity, 50);
  EXPECT_EQ(r.tif, "DAY");
  EXPECT_EQ(r.flags, kAdmUrOut | kAdmFills | kAdmDnr | kAdmPossDupe);
}

TEST(ZovevAdminTest, FallsBackToAReportReading) {
  ZovevAdmin r;
  // The second line is no order line, so the text is read as a report and the result carried over:
  // last shares become the quantity, the last price becomes the limit, and the flags arrive as
  // kAdm bits.
  ASSERT_EQ(ParseZovevAdmin(Admin("ABC 12\nPOSS DUPE BOT\n100 IBM 25.5\nAON DAY\n"), r), 0);
  EXPECT_EQ(r.side, "BOT");
  EXPECT_EQ(r.quantity, 100);
  EXPECT_DOUBLE_EQ(r.priceType.limit, 25.5);
  EXPECT_EQ(r.tif, "DAY");
  EXPECT_EQ(r.flags, kAdmPossDupe | kAdmAon);

  ZovevAdmin bad;
  // Neither an order nor a report, so the second reading fails too and the text is refused.
  EXPECT_EQ(ParseZovevAdmin(Admin("ABC 12\nHELLO THERE\n"), bad), 1);
}

TEST(ZovevAdminTest, StartsAfterTheAcknowledgementLine) {
  ZovevAdmin r;
  // With kind S the line ADMIN ACK comes before the branch line and has to be passed over. The
  // single word ADMIN in place of an order is accepted and leaves the side empty.
  ASSERT_EQ(ParseZovevAdmin("NYSE RTR 17 S 011524 0945\nADMIN ACK\nABC 12\nADMIN\n", r), 0);
  EXPECT_EQ(r.destination, "NYSE");
  EXPECT_EQ(r.branch, "ABC");
  EXPECT_EQ(r.sequence, 12);
  EXPECT_EQ(r.side, "");
}

TEST(ZovevAdminTest, EndingsAndPriceLines) {
  // Each body has the same order line at market, then one kind of ending. A stop price, a
  // correction and a confirmation each fill their own field without setting a flag, and UR with
  // nothing after it is accepted without effect.
  struct Case {
    const char *body;
    uint32_t flags;
    double stopped;
    double corrected;
    double confirmed;
  } const kCases[] = {
      {"ABC 12\nSL 100 IBM MKT\nTLTC\nRSND\n", kAdmTltc, 0, 0, 0},
      {"ABC 12\nSL 100 IBM MKT\nUR STPD 25.25\nDAY\n", 0, 25.25, 0, 0},
      {"ABC 12\nSL 100 IBM MKT\nCORRECTED PRICE 26\nDAY\n", 0, 0, 26, 0},
      {"ABC 12\nSL 100 IBM MKT\nPRICE IS CORRECT 26.5\nDAY\n", 0, 0, 0, 26.5},
      {"ABC 12\nSL 100 IBM MKT\nND\nAON PD DAY CASH\n", kAdmNd | kAdmAon | kAdmPossDupe | kAdmCash, 0, 0, 0},
      {"ABC 12\nSL 100 IBM MKT\nUR\n", 0, 0, 0, 0},
  };
  for (const Case &c : kCases) {
    ZovevAdmin r;
    ASSERT_EQ(ParseZovevAdmin(Admin(c.body), r), 0) << c.body;
    EXPECT_EQ(r.flags, c.flags) << c.body;
    EXPECT_DOUBLE_EQ(r.stoppedPrice, c.stopped) << c.body;
    EXPECT_DOUBLE_EQ(r.correctedPrice, c.corrected) << c.body;
    EXPECT_DOUBLE_EQ(r.secondPrice, c.confirmed) << c.body;
  }
}

TEST(ZovevAdminTest, OptionOrderLine) {
  ZovevAdmin r;
  // CALL stands between the side and the quantity. UR OUT without a number still sets its flag,
  // and an LVS line may follow it before the closing DAY line.
  ASSERT_EQ(ParseZovevAdmin(Admin("ABC 12\nBUY CALL 10 IBM 15JAN24 150 2.5\nUR OUT\nLVS 4 DAY TTS\nDAY\n"), r), 0);
  EXPECT_EQ(r.flags, kAdmCall | kAdmUrOut | kAdmTts);
  EXPECT_EQ(r.maturityDay, 15);
  EXPECT_DOUBLE_EQ(r.strike, 150);
  EXPECT_DOUBLE_EQ(r.priceType.limit, 2.5);
  EXPECT_EQ(r.leaves, 4);
}

TEST(ZovevAdminTest, BustsGoToTheBustReader) {
  ZovevAdmin r;
  ASSERT_EQ(ParseZovevAdmin(kBust, r), 0);
  EXPECT_TRUE(r.flags & kAdmBusted);
  // The negative quantity shows that the bust reading was used, since the other admin readings
  // keep it positive.
  EXPECT_EQ(r.quantity, -100);
}

TEST(ZovevAdminTest, WrongKindIsRefused) {
  ZovevAdmin r;
  // The body would be a good order; the kind letter R alone refuses it. There is no argument to
  // switch this check off, as there is for reports.
  EXPECT_EQ(ParseZovevAdmin("NYSE RTR 17 R 011524 0945\nABC 12\nBUY 100 IBM 25\n", r), 1);
}

} // namespace
} // namespace dov

namespace dov {
namespace {

// This wrapper and the two below give the readers one common signature, so a table can hold
// pointers to them. The record is dropped because only the result and the trace are compared.
int ReadReport(const std::string &text) {
  ZovevReport r;
  return ParseZovevReport(text, r, true);
}

int ReadBust(const std::string &text) {
  ZovevAdmin r;
  return ParseZovevBust(text, r);
}

int ReadOrder(const std::string &text) {
  ZovevOrder r;
  return ParseZovevOrder(text, r);
}

// Each reader names its own lines in the trace, so that a support desk can
// tell a bad report from a bad bust.
TEST(ZovevReadersTest, FailuresAreLoggedInTheReadersOwnWords) {
  struct Case {
    int (*read)(const std::string &);
    const char *text;
    // A part of the expected line; the trace may put other text around it. For orders, Line3A and
    // Line3D tell a bad first leg from a bad leg after SW.
    const char *logged;
  } const kCases[] = {
      {ReadReport, "NYSE RTR 15 R 011524 0931\nABC 0\n", "Invalid format: Report Line1 <ABC 0>"},
      {ReadBust, "NYSE RTR 16 A 011524 0940\nABC 0\nBUSTED BOT\n", "Invalid format: Busted Admin Line1 <ABC 0>"},
      {ReadReport, "NYSE RTR 15 R 011524 0931\nABC 12\nSOLD\n", "Invalid format: Report Line2 <SOLD>"},
      {ReadBust, "NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED BUY\n", "Invalid format: Busted Admin Line2 <BUSTED BUY>"},
      {ReadReport, "NYSE RTR 15 R 011524 0931\nABC 12\nBOT\n\n", "Invalid Report Line3 (empty)"},
      {ReadBust, "NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED BOT\n\n", "Invalid Busted Admin Line3 (empty)"},
      {ReadReport, "NYSE RTR 15 R 011524 0931\nABC 12\nBOT\nTEN IBM 25\n", "Invalid format: Line3 <TEN IBM 25>"},
      {ReadBust, "NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED BOT\nTEN IBM 25\n",
       "Invalid format: Busted Admin Line3 <TEN IBM 25>"},
      {ReadOrder, "ABC 12\nNY\n\nBUY\n100 IBM 25\nXYZ A\n", "Invalid Line3A: bad TIF (XYZ) [XYZ A]"},
      {ReadOrder, "ABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\nSW SL\n50 IBM 26\nXYZ B\n",
       "Invalid Line3D: bad TIF (XYZ) [XYZ B]"},
  };
  for (const Case &c : kCases) {
    // Made anew for each case, so the line compared below comes from this reading.
    testkit::StationEnv env;
    SetBugOutTraceLevel(4);
    EXPECT_EQ(c.read(c.text), 1) << c.text;
    // An assertion, not an expectation: back() on an empty container is undefined, so the test has
    // to stop here.
    ASSERT_FALSE(env.debug_lines.empty()) << c.text;
    // The last line logged must be the one that names the refused line.
    EXPECT_THAT(env.debug_lines.back(), ::testing::HasSubstr(c.logged)) << c.text;
  }
}

// Router texts arrive cut short or garbled; every reader must stay within
// its buffers and answer.
TEST(ZovevReadersTest, CutAndGarbledTextsAreReadSafely) {
  // One long text each for an acknowledgement, a report, a bust and an admin message, written to
  // reach as many line kinds as possible.
  const std::string kTexts[] = {
      "NYSE RTR 5 S 011524 0930\nORDER ACK\nNYSE\nABC 12\nNY1 RT1 RT2 B-12\n\nBUY CALL\n10 IBM 15JAN24 150 1/2 2.5\n"
      "LVS 4 AON DAY DNR SELLER 5 A\nOPEN CUST\nSW CXL SL PUT\n5 IBM 15JAN24 155 1/2 3 STP 2\nLVS 3 DAY TTS\nOPEN\n"
      "LVS 2 NEW\n//NOTE\n\nF.S.C FRM1 CMTA 5 M/M MM 3 T-ACC\nRE XYZ 7/012624\nGU G1\n",
      "NYSE RTR 15 R 011524 0931\nNYSE\nABC 12\nPOSS DUPE BOT PUT\n100 IBM JAN24 150 1/2 2.5\nON 25.5 LMT\n"
      "LVS 40 AON DAY DNR\nOPEN XCH .... /K/ABCDE CONTRA GUABC HEAD NYSE PRIME MKT\nID 1\n\n3 A1/B 0931 C2 0932\nPD\n",
      "NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED SLD PLUS CALL\n10 IBM 15JAN24 150 1/2 2.5\nON 2 LMT\nDAY\nX\n"
      "ID 9\n\n2 ABCD100 EFGH200\nA1/B 0941 X\n",
      "NYSE RTR 17 A 011524 0945\nADMIN ACK\nABC 12\nBUY CALL 10 IBM 15JAN24 150 2.5\nUR OUT 5\nLVS 4 DAY TTS\n"
      "AON PD DAY CASH\nPOSS\n",
  };
  // Line end and blank shift the lines and words, the slash and the dot change how a word is
  // split, 0 and X swap digits and letters, and the zero byte sits inside a string that goes on
  // after it.
  const char kReplacements[] = {'\n', ' ', '/', '0', 'X', '\0', '.'};
  // Every reader gets every text, also those of another kind. Results are ignored on purpose,
  // since altered text may be read or refused; what counts is that each call returns. The order
  // record is used twice, so the acknowledgement reader also starts from a filled one.
  auto read_all = [](const std::string &text) {
    ZovevHeader header;
    ParseZovevHeader(text, header);
    ZovevOrder order;
    ParseZovevOrder(text, order);
    ParseZovevAck(text, order);
    ZovevReport report;
    ParseZovevReport(text, report, false);
    ZovevAdmin admin;
    ParseZovevBust(text, admin);
    ParseZovevAdmin(text, admin);
    ZovevClearingBlock block;
    ParseZovevClearingLine(text, block, false);
  };
  ZovevOrder order;
  // The untouched texts must be accepted first. If one were refused early, the loops below would
  // hardly get past its first lines.
  EXPECT_EQ(ParseZovevAck(kTexts[0], order), 0);
  ZovevReport report;
  EXPECT_EQ(ParseZovevReport(kTexts[1], report, true), 0);
  ZovevAdmin bust;
  EXPECT_EQ(ParseZovevBust(kTexts[2], bust), 0);
  ZovevAdmin admin;
  EXPECT_EQ(ParseZovevAdmin(kTexts[3], admin), 0);
  for (const std::string &text : kTexts) {
    // Runs from the empty text up to and including the whole one.
    for (size_t cut = 0; cut <= text.size(); ++cut)
      read_all(text.substr(0, cut));
    for (size_t at = 0; at < text.size(); ++at) {
      for (char c : kReplacements) {
        // A fresh copy each time, so exactly one position differs from the good text.
        std::string garbled = text;
        garbled[at] = c;
        read_all(garbled);
      }
    }
  }
}

} // namespace
} // namespace dov
