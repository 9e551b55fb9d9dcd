// The text readers' whole readings, every record member, every return and
// every trace line, over the router's texts of each kind and hostile ones,
// against the readings the readers gave before they were made quicker (kept
// in ZovevKeptReadings.inc). A reader that is made to take a quicker way
// must read every text as it did: the same members, the same refusals.
//
// QEL_WRITE_READINGS=<file> writes the readings of the tree under test into
// <file> in the form of ZovevKeptReadings.inc (to keep them anew when a
// reading is changed on purpose).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

// One row of the kept table: a case name as Readings() builds it and the digest of everything the
// readers said for that case. A digest that no longer matches tells which case changed, not which
// member; for that, print what Reading returns for the case's text.
struct KeptReading {
  const char *name;
  uint64_t digest;
};

// The rows have the form the test below writes, {"name", 0x...ull}, so its output file can take
// the place of the included one as it stands. The row order has no meaning, since the test looks
// rows up by name.
constexpr KeptReading kKeptReadings[] = {
#include "libdov/ordertext/ZovevKeptReadings.inc"
};

// A price type is a record of three figures, so it needs its own overload. A plain function wins
// over the template below for an equal match; without it the template would try a unary plus on
// the record and not compile.
void WriteMember(std::ostream &out, const char *name, const OrderPriceType &price) {
  out << name << "={" << price.flags << ',' << price.limit << ',' << price.stop << "} ";
}

// Strings are quoted so that an empty one or a trailing blank shows in the reading. The unary plus
// turns a character into its number, so 'A' is written as 65 and a NUL as 0 instead of as a raw
// byte.
template <class T> void WriteMember(std::ostream &out, const char *name, const T &value) {
  // The test must be `if constexpr`: the branch not taken is dropped for each type, and the unary
  // plus in the other one would not compile for a string.
  if constexpr (std::is_same_v<T, std::string>)
    out << name << "=\"" << value << "\" ";
  else
    out << name << '=' << +value << ' ';
}

// The member's own name becomes part of the reading. Renaming a member therefore changes every
// digest its record goes into, even though the values read are the same.
#define QEL_READING_FIELD(out, record, member) WriteMember(out, #member, (record).member)

// The order of the lines in these DumpReading overloads is part of the digest as well. Adding,
// dropping or moving a member here means the kept readings have to be written anew.
void DumpReading(std::ostream &out, const ZovevHeader &h) {
  QEL_READING_FIELD(out, h, destination);
  QEL_READING_FIELD(out, h, sequence);
  QEL_READING_FIELD(out, h, kind);
  QEL_READING_FIELD(out, h, date);
  QEL_READING_FIELD(out, h, time);
}

void DumpReading(std::ostream &out, const ZovevReport &r) {
  QEL_READING_FIELD(out, r, instrumentFlags);
  QEL_READING_FIELD(out, r, strike);
  QEL_READING_FIELD(out, r, maturityDay);
  QEL_READING_FIELD(out, r, maturityMonth);
  QEL_READING_FIELD(out, r, maturityYear);
  QEL_READING_FIELD(out, r, destination);
  QEL_READING_FIELD(out, r, branch);
  QEL_READING_FIELD(out, r, sequence);
  QEL_READING_FIELD(out, r, date);
  QEL_READING_FIELD(out, r, time);
  QEL_READING_FIELD(out, r, flags);
  QEL_READING_FIELD(out, r, side);
  QEL_READING_FIELD(out, r, lastShares);
  QEL_READING_FIELD(out, r, symbol);
  QEL_READING_FIELD(out, r, lastPrice);
  QEL_READING_FIELD(out, r, priceType);
  QEL_READING_FIELD(out, r, text10006);
  QEL_READING_FIELD(out, r, tif);
  QEL_READING_FIELD(out, r, leaves);
  QEL_READING_FIELD(out, r, routing2);
  QEL_READING_FIELD(out, r, giveUp);
  QEL_READING_FIELD(out, r, text10039);
  QEL_READING_FIELD(out, r, text10040);
  QEL_READING_FIELD(out, r, text10045);
  QEL_READING_FIELD(out, r, number10041);
  // No count is written: the contras show as repeated groups of the same four names, so one too
  // many, one too few or two swapped with different contents all change the reading.
  for (const ZovevContra &c : r.contras) {
    QEL_READING_FIELD(out, c, code1);
    QEL_READING_FIELD(out, c, number1);
    QEL_READING_FIELD(out, c, code2);
    QEL_READING_FIELD(out, c, number2);
  }
  QEL_READING_FIELD(out, r, targetLocation);
  QEL_READING_FIELD(out, r, exchange);
  QEL_READING_FIELD(out, r, code9307);
  QEL_READING_FIELD(out, r, letter9570);
  QEL_READING_FIELD(out, r, number9730);
  QEL_READING_FIELD(out, r, text10038);
  QEL_READING_FIELD(out, r, price10046);
  QEL_READING_FIELD(out, r, price10047);
}

// Serves the bust reader and the admin reader alike, since both fill this record. Reading puts
// "bust" or "admin" in front to keep the two apart.
void DumpReading(std::ostream &out, const ZovevAdmin &a) {
  QEL_READING_FIELD(out, a, destination);
  QEL_READING_FIELD(out, a, branch);
  QEL_READING_FIELD(out, a, sequence);
  QEL_READING_FIELD(out, a, date);
  QEL_READING_FIELD(out, a, time);
  QEL_READING_FIELD(out, a, side);
  QEL_READING_FIELD(out, a, quantity);
  QEL_READING_FIELD(out, a, symbol);
  QEL_READING_FIELD(out, a, priceType);
  QEL_READING_FIELD(out, a, flags);
  QEL_READING_FIELD(out, a, maturityDay);
  QEL_READING_FIELD(out, a, maturityMonth);
  QEL_READING_FIELD(out, a, maturityYear);
  QEL_READING_FIELD(out, a, strike);
  QEL_READING_FIELD(out, a, tif);
  QEL_READING_FIELD(out, a, stoppedPrice);
  QEL_READING_FIELD(out, a, correctedPrice);
  QEL_READING_FIELD(out, a, secondPrice);
  QEL_READING_FIELD(out, a, outQuantity);
  QEL_READING_FIELD(out, a, leaves);
  QEL_READING_FIELD(out, a, number10069);
  QEL_READING_FIELD(out, a, number10041);
  for (const ZovevAdminContra &c : a.contras) {
    QEL_READING_FIELD(out, c, code1);
    QEL_READING_FIELD(out, c, number);
    QEL_READING_FIELD(out, c, code2);
  }
  QEL_READING_FIELD(out, a, targetLocation);
  QEL_READING_FIELD(out, a, code9307);
  QEL_READING_FIELD(out, a, onPriceType);
  QEL_READING_FIELD(out, a, text10006);
  QEL_READING_FIELD(out, a, text10038);
  QEL_READING_FIELD(out, a, symbology);
}

void DumpReading(std::ostream &out, const ZovevClearingBlock &b) {
  QEL_READING_FIELD(out, b, onBehalfOfFirm);
  QEL_READING_FIELD(out, b, onBehalfOfSubId);
  QEL_READING_FIELD(out, b, clearingCode);
  QEL_READING_FIELD(out, b, cmta);
  QEL_READING_FIELD(out, b, marketMakerAccount);
  QEL_READING_FIELD(out, b, firmCode);
  QEL_READING_FIELD(out, b, flag3);
}

#undef QEL_READING_FIELD

// Every reader over the text (an order's lines also as the text after its
// first line, as the station hands them over), with the trace lines each
// wrote (their words, without the thread and the time).
std::string Reading(testkit::StationEnv &env, const std::string &text) {
  // Seventeen significant digits tell any two different doubles apart. At the stream's default of
  // six, 25.5 and 25.5000001 would both be written as 25.5 and a changed price would go unseen.
  std::ostringstream out;
  out << std::setprecision(17);
  // Takes the trace lines gathered so far into the reading and empties the list. It is called
  // straight after a reader, so that each line stands behind the reader that wrote it.
  auto traced = [&] {
    for (const std::string &line : env.debug_lines) {
      // "[thread] hh:mm:ss.mmm words": the words alone.
      const size_t thread = line.find("] ");
      // The search starts past the "] " and so finds the blank after the time. In "[1]
      // 09:30:00.000 bad text" the bracket is at 2, the search starts at 4, the blank is at 16 and
      // "bad text" remains. A line without "] " is kept whole; the check for npos comes first
      // because npos + 2 would wrap round to 1.
      const size_t time = thread == std::string::npos ? std::string::npos : line.find(' ', thread + 2);
      out << "log{" << (time == std::string::npos ? line : line.substr(time + 1)) << "} ";
    }
    env.debug_lines.clear();
  };
  // The trace's copy for the debugger keeps to a rate a second: the clock
  // moves on past its window, so that no line of a reading is left out.
  env.clock.AdvanceMs(10'000);
  // Drops whatever was traced before this text, so that a reading depends on its own text alone
  // and not on the case that ran before it.
  env.debug_lines.clear();
  {
    // Each reader gets a fresh record, and the record is dumped whatever the reader returned. What
    // a refused text leaves half filled is thus part of the reading too.
    ZovevHeader header;
    out << "\nheader " << ParseZovevHeader(text, header) << ' ';
    DumpReading(out, header);
    traced();
  }
  // For "header\nrest" the second order text is "rest". Without a line break it is the empty
  // string, so the order reader still runs twice and the reading keeps its shape.
  const size_t body = text.find('\n');
  for (const std::string &order_text : {text, body == std::string::npos ? std::string() : text.substr(body + 1)}) {
    ZovevOrder order;
    // The reader fills the record and the printer reads it within one expression. This relies on
    // the C++17 rule that the operands of << are evaluated from left to right; split the statement
    // if the order is ever changed.
    out << "\norder " << ParseZovevOrder(order_text, order) << ' ' << ::testing::PrintToString(order);
    traced();
  }
  {
    ZovevOrder ack;
    out << "\nack " << ParseZovevAck(text, ack) << ' ' << ::testing::PrintToString(ack);
    traced();
  }
  // The report reader runs with the header check off and then on, with a new record each time, so
  // a text that only the check refuses gives two different results here.
  for (bool check_header : {false, true}) {
    ZovevReport report;
    out << "\nreport " << ParseZovevReport(text, report, check_header) << ' ';
    DumpReading(out, report);
    traced();
  }
  {
    ZovevAdmin bust;
    out << "\nbust " << ParseZovevBust(text, bust) << ' ';
    DumpReading(out, bust);
    traced();
  }
  {
    ZovevAdmin admin;
    out << "\nadmin " << ParseZovevAdmin(text, admin) << ' ';
    DumpReading(out, admin);
    traced();
  }
  for (bool option : {false, true}) {
    ZovevClearingBlock block;
    ParseZovevClearingLine(text, block, option);
    out << "\nclearing ";
    DumpReading(out, block);
  }
  return out.str();
}

// The 64-bit FNV-1a hash: each byte is xored in, then the product wraps at 64 bits. Passing an
// earlier digest carries it on, so "b" hashed from the digest of "a" equals the digest of "ab".
// The loop takes unsigned characters so that bytes above 127 are not sign-extended.
uint64_t ReadingDigest(std::string_view text, uint64_t digest = 14695981039346656037ull) {
  for (unsigned char c : text)
    digest = (digest ^ c) * 1099511628211ull;
  return digest;
}

// Only the first occurrence is changed. When `from` does not occur the text comes back as it was,
// and the case then silently repeats the plain one, so a new pair must be checked against its
// text.
std::string ReplaceFirst(std::string text, const std::string &from, const std::string &to) {
  const size_t at = text.find(from);
  if (at != std::string::npos)
    text.replace(at, from.size(), to);
  return text;
}

// The router's texts of every kind the station reads.
const std::pair<const char *, std::string> kReadingTexts[] = {
    {"order copy", "NYSE RTR 2 O 122926 093000\nNYSE\nAB 2\nTR1\n\nBUY\n500 IBM 22\nDAY A\n\nACC2.TR1\n"},
    {"order ack", "NYSE RTR 3 S 122926 093000\nORDER ACK\nAB 2\nTR1\n\nSL\n500 MSFT 23\nDAY A\n\nACC2.TR1\n"},
    {"order sent", "NYSE RTR 3 S 122926 093000\nORDER SENT\nNYSE\nAB 2\nNY1 RT1 RT2 B-12\n\nBUY CALL\n"
                   "10 IBM 15JAN24 150 1/2 2.5\nLVS 4 AON DAY DNR SELLER 5 A\nOPEN CUST\nSW CXL SL PUT\n"
                   "5 IBM 15JAN24 155 1/2 3 STP 2\nLVS 3 DAY TTS\nOPEN\nLVS 2 NEW\n//NOTE\n\n"
                   "F.S.C FRM1 CMTA 5 M/M MM 3 T-ACC\nRE XYZ 7/012624\nGU G1\n"},
    {"order change", "NYSE RTR 2 O 122926 093000\nABC 12\nNY\n\nBUY\n100 IBM 25\nDAY A\n"
                     "SW SL PLUS\n50 IBM 26 OB\nDAY DNR B\nLVS 40 NEW\n//NOTE\n\nT-ACC\n"},
    {"admin order", "NYSE RTR 2 O 122926 093000\nABC 12\nADMIN NY RT1\n\nREPORT CONFIRM ORDER OUT B/SS PUT\n"
                    "10 IBM JAN24 150 MKT\nDAY\n\nFRM.SUB.CLR CMTA 7\n"},
    {"report", "NYSE RTR 4 R 122926 093000\nNYSE\nAB 2\nBOT\n200 IBM 22\nDAY\n"},
    {"full report", "NYSE RTR 15 R 011524 0931\nNYSE\nABC 12\nPOSS DUPE BOT PUT\n100 IBM JAN24 150 1/2 2.5\n"
                    "ON 25.5 LMT\nLVS 40 AON DAY DNR\nOPEN XCH .... /K/ABCDE CONTRA GUABC HEAD NYSE PRIME MKT\n"
                    "ID 1\n\n3 A1/B 0931 C2 0932\nPD\n"},
    {"stock report", "NYSE RTR 15 R 011524 0931\nABC 12\nREPORT CHG SLD SHRT EXEMPT\n100 IBM PR 25.5\n"
                     "FILLS NH DAY CASH ND\nDIF NDIF /7 GUXY ABCDEFGHIJ\nROUTE2\n\n2 AB100 CD200/EF\n"},
    {"admin out", "NYSE RTR 5 A 122926 093000\nAB 2\nBUY 500 IBM 22\nUR OUT 400\nDAY\n"},
    {"admin ack", "NYSE RTR 17 A 011524 0945\nADMIN ACK\nABC 12\nBUY CALL 10 IBM 15JAN24 150 2.5\nUR OUT 5\n"
                  "LVS 4 DAY TTS\nAON PD DAY CASH\nPOSS\n"},
    {"admin prices", "NYSE RTR 17 A 011524 0945\nABC 12\nSL 100 IBM MKT\nUR STPD AT OPG 25.25\nDAY\n"},
    {"admin as report", "NYSE RTR 17 A 011524 0945\nABC 12\nPOSS DUPE BOT\n100 IBM 25.5\nAON DAY\n"},
    {"bust", "NYSE RTR 6 A 122926 093000\nAB 2\nBUSTED BOT\n100 IBM 22\nDAY\n"},
    {"option bust", "NYSE RTR 16 A 011524 0940\nABC 12\nBUSTED SLD PLUS CALL\n10 IBM 15JAN24 150 1/2 2.5\n"
                    "ON 2 LMT\nDAY\nX\nID 9\n\n2 ABCD100 EFGH200\nA1/B 0941 X\n"},
    {"status reject", "NYSE RTR 7 S 122926 093000\nREJ- NO SUCH ORDER\nAB 2\n"},
};

// Number words for every place a text holds a count or a sequence number.
const char *const kReadingNumberWords[] = {
    "0",    "00",   "7",   "007", "999999999", "1000000000", "+5",         "-5",         "-0",
    " 5",   "5abc", "5.5", "1e5", "0x10",      "2147483647", "2147483648", "4294967296", "99999999999999999999",
    "xxxx", "ABC",  "",    "1/2"};

// The places: the text, the word to put each number word in place of.
const std::pair<const char *, const char *> kReadingNumberPlaces[] = {
    {"order copy", " 2 O"},    {"order copy", "AB 2"},   {"order copy", "500 IBM"}, {"order sent", "LVS 4"},
    {"order sent", "5 IBM"},   {"order sent", "LVS 2"},  {"report", "AB 2"},        {"report", "200 IBM"},
    {"full report", "LVS 40"}, {"admin out", "500 IBM"}, {"admin out", "OUT 400"},  {"admin ack", "LVS 4"},
    {"bust", "100 IBM"},       {"bust", "AB 2"},
};

// Compares the names by content, not by pointer. An unknown name gives an empty text, which is
// static because the callers hold the result by reference.
const std::string &ReadingTextOf(const char *name) {
  for (const auto &[text_name, text] : kReadingTexts)
    if (text_name == std::string(name))
      return text;
  static const std::string none;
  return none;
}

// Every case's name and reading digest.
std::vector<std::pair<std::string, uint64_t>> Readings() {
  testkit::StationEnv env;
  SetBugOutTraceLevel(4);
  std::vector<std::pair<std::string, uint64_t>> readings;
  // Adds a case with a digest of its own. The name must be new, because the test puts the names
  // into a map and counts them.
  auto add = [&](const std::string &name, const std::string &text) {
    readings.emplace_back(name, ReadingDigest(Reading(env, text)));
  };
  for (const auto &[name, text] : kReadingTexts) {
    add(name, text);
    // Cut at every length, and every character replaced by a line break, a
    // blank, a slash, a digit, a letter, a NUL and a point.
    uint64_t cuts = ReadingDigest("");
    // All the cuts are chained into one digest, which keeps the table to a single row per text; a
    // mismatch says that some cut reads differently, not which. The full length is left out
    // because the plain case above has it.
    for (size_t cut = 0; cut < text.size(); ++cut)
      cuts = ReadingDigest(Reading(env, text.substr(0, cut)), cuts);
    readings.emplace_back(std::string(name) + ", cut", cuts);
    uint64_t garbled = ReadingDigest("");
    for (size_t at = 0; at < text.size(); ++at) {
      // Seven readings for every position, so a text of 60 characters gives 420, again chained
      // into one digest. The order of these characters is part of that digest. The NUL goes in as
      // a character and leaves the string's length unchanged.
      for (char c : {'\n', ' ', '/', '0', 'X', '\0', '.'}) {
        std::string changed = text;
        changed[at] = c;
        garbled = ReadingDigest(Reading(env, changed), garbled);
      }
    }
    readings.emplace_back(std::string(name) + ", garbled", garbled);
    // Bytes past the end: after a NUL, past the text's and the line's
    // limits, past the most lines and words.
    add(std::string(name) + ", NUL and more", text + std::string(1, '\0') + "999 MORE\n");
    add(std::string(name) + ", long", text + std::string(600, 'Z') + "\n1 2\n");
    add(std::string(name) + ", long line", ReplaceFirst(text, "\n", std::string(140, ' ') + "X\n"));
    add(std::string(name) + ", many lines", text + std::string(40, '\n') + "AB 3\n");
    std::string words;
    for (int i = 0; i < 40; ++i)
      words += "W" + std::to_string(i) + ' ';
    // The forty words go in before the first line break, so a header line of six words grows to 46
    // while the lines after it stay the same.
    add(std::string(name) + ", many words", ReplaceFirst(text, "\n", ' ' + words + '\n'));
    // Repeated lines: the header, the first line after it, the text twice.
    const size_t first = text.find('\n');
    if (first != std::string::npos) {
      add(std::string(name) + ", header twice", text.substr(0, first + 1) + text);
      // With "H\nA\nB\n" the breaks are at 1 and 3, and the pieces "H\nA\n", "A\n" and "B\n" join
      // to "H\nA\nA\nB\n". Each piece ends with its own line break, so no two lines run together.
      const size_t second = text.find('\n', first + 1);
      if (second != std::string::npos)
        add(std::string(name) + ", second line twice",
            text.substr(0, second + 1) + text.substr(first + 1, second - first) + text.substr(second + 1));
    }
    add(std::string(name) + ", twice", text + text);
    add(std::string(name) + ", carriage returns", ReplaceFirst(ReplaceFirst(text, "\n", "\r\n"), "\n", "\r\n"));
    // The lambda takes its own copy of the text and is called on the spot. The cast to unsigned
    // char is needed because tolower is undefined for a negative character.
    add(std::string(name) + ", lower case", [](std::string lower) {
      for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower;
    }(text));
  }
  for (const auto &[name, place] : kReadingNumberPlaces) {
    const std::string &text = ReadingTextOf(name);
    const std::string place_text = place;
    // The search starts at 1 to pass over a leading blank. With the word "7", " 2 O" becomes " 7
    // O", "500 IBM" becomes "7 IBM" and "AB 2" becomes "AB 7". A new place needs a blank after its
    // first character, since substr throws on npos.
    const size_t blank = place_text.find(' ', 1);
    for (const char *word : kReadingNumberWords) {
      // The number word takes the place of the place's number.
      std::string with = place_text[0] == ' ' ? " " + std::string(word) + place_text.substr(blank)
                         : std::isdigit(static_cast<unsigned char>(place_text[0]))
                             ? std::string(word) + place_text.substr(blank)
                             : place_text.substr(0, blank + 1) + word;
      // The name carries both the place and the word, which keeps the many cases of one text apart
      // and shows in a failure what was put where.
      add(std::string(name) + ", \"" + place + "\" as \"" + word + "\"", ReplaceFirst(text, place_text, with));
    }
  }
  // Unknown names and words where the readers look for known ones.
  const std::pair<const char *, std::pair<const char *, const char *>> kReadingUnknownWords[] = {
      {"order copy", {"BUY\n", "PURCHASE\n"}},
      {"order copy", {"DAY A", "XYZ A"}},
      {"order copy", {" O ", " Q "}},
      {"order ack", {"ORDER ACK", "ORDER NACK"}},
      {"report", {"BOT", "SOLD"}},
      {"report", {" R ", " Z "}},
      {"admin out", {"UR OUT", "UR GONE"}},
      {"admin out", {"BUY 500", "HOLD 500"}},
      {"bust", {"BUSTED", "BUSTLED"}},
      {"full report", {"JAN24", "JXN24"}},
      {"order sent", {"15JAN24", "15XYZ24"}},
      {"admin ack", {"DAY TTS", "WEEK TTS"}},
      {"order copy", {"122926", "132926"}},
      {"order copy", {"093000", "246100"}},
      {"report", {"122926", "1229"}},
      {"report", {"093000", "99"}},
  };
  // Named in the same way as the number cases, for instance: report, "BOT" as "SOLD". Some of
  // these names hold a line break, which the writer below has to escape.
  for (const auto &[name, change] : kReadingUnknownWords)
    add(std::string(name) + ", \"" + change.first + "\" as \"" + change.second + "\"",
        ReplaceFirst(ReadingTextOf(name), change.first, change.second));
  // The shortest texts: one without a line break, one that is nothing else, and headers with no
  // body, the last of them lacking its sixth word.
  add("empty", "");
  add("a line break", "\n");
  add("header alone", "NYSE RTR 2 O 122926 093000\n");
  add("header of five words", "NYSE RTR 2 O 122926\n");
  return readings;
}

TEST(ZovevReadingsTest, EveryTextReadsAsItDidBefore) {
  const auto readings = Readings();
  // Writing does not replace the check. The comparison below still uses the table compiled into
  // this program, so a run that writes changed readings fails until the test is built again with
  // the new file.
  if (const char *file = std::getenv("QEL_WRITE_READINGS")) {
    std::ofstream out(file);
    for (const auto &[name, digest] : readings) {
      std::string quoted;
      // The name has to come out as a C++ string literal, so quotes, backslashes and line breaks
      // are escaped. Without this a name such as order copy, "BUY\n" as "PURCHASE\n" would break
      // the included table.
      for (char c : name)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : c == '\n' ? std::string("\\n") : std::string(1, c);
      char hex[32];
      // The cast matches the format on platforms where uint64_t is unsigned long. The text is 21
      // characters, "0x", sixteen digits and "ull", and fits the buffer with its NUL.
      std::snprintf(hex, sizeof hex, "0x%016llxull", static_cast<unsigned long long>(digest));
      out << "{\"" << quoted << "\", " << hex << "},\n";
    }
  }
  std::map<std::string, uint64_t> kept;
  for (const KeptReading &reading : kKeptReadings)
    kept.emplace(reading.name, reading.digest);
  // A map keeps one entry per name, so ten rows with a name used twice give nine here and the
  // counts differ. The test stops at that point, before it reports single cases against a table
  // that does not belong to them.
  ASSERT_EQ(kept.size(), readings.size()) << "a case without its kept reading, or a name twice";
  for (const auto &[name, digest] : readings) {
    const auto it = kept.find(name);
    // This must stop the test, because the next line reads through the iterator. The comparison
    // after it only records its failure, so one run lists every case that changed.
    ASSERT_NE(it, kept.end()) << name;
    EXPECT_EQ(digest, it->second) << name;
  }
}

// A report read with its header gives the header ParseZovevHeader gives and
// the report the plain reader gives, over every cut of every text.
TEST(ZovevReadingsTest, AReportReadWithItsHeaderReadsAsTheTwoReaders) {
  for (const auto &[name, text] : kReadingTexts) {
    // Runs up to and including the full length, since here no separate case covers the whole text.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      const std::string part = text.substr(0, cut);
      for (bool check_header : {false, true}) {
        ZovevReport plain;
        const int plain_result = ParseZovevReport(part, plain, check_header);
        ZovevHeader expected;
        // The return value is not needed: what counts is the state the header is left in, for
        // refused texts as well as for accepted ones.
        ParseZovevHeader(part, expected);
        ZovevReport report;
        ZovevHeader header;
        // The header starts with old contents on purpose, while the expected one starts fresh. A
        // reader that returned early without resetting the header would leave "OLD" or 99 behind
        // and fail the comparison below.
        header.destination = "OLD";
        header.time = 99;
        EXPECT_EQ(ParseZovevReport(part, report, check_header, header), plain_result) << part;
        std::ostringstream plain_dump, dump, expected_header, got_header;
        DumpReading(plain_dump, plain);
        DumpReading(dump, report);
        DumpReading(expected_header, expected);
        DumpReading(got_header, header);
        // The records are compared as dumps, so a failure shows the members by name and covers
        // just those DumpReading writes.
        EXPECT_EQ(dump.str(), plain_dump.str()) << part;
        EXPECT_EQ(got_header.str(), expected_header.str()) << part;
      }
    }
  }
}

} // namespace
} // namespace dov
