// Readers of the REPORT, BUSTED and ADMIN texts.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "libdov/log/BugOutText.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/ordertext/ZovevTextWords.h"
#include "libdov/text/NumberText.h"

namespace dov {

using namespace zovev; // the readers' shared word tests
using namespace std::string_view_literals;

namespace {

// Turns REPORT, BUSTED and ADMIN texts into records, one line at a time. FillTextReader holds the
// walk that reports and busts share and calls its derived readers for the side, quantity, own and
// fill lines; AdminReader runs a separate state walk. All of them may leave a line unconsumed so
// that the next state reads it again. The Parse functions read the header, set up the record and
// then run a reader, 0 meaning read and anything else refused. An admin text that AdminReader
// refuses is read again as a report and copied over.
constexpr int kMaxFills = 5;

// The view is copied into a string because %s needs a terminating null, which a view need not
// have. The logged line number is the same for every caller, so the format text has to tell the
// failures apart.
void LogLine(const char *format, std::string_view line) {
  BugOutLogRuntime(4, kSource, __LINE__, format, std::string(line).c_str());
}

// A lone "/" does not count. SlashWord reads word[1] unchecked and relies on this test having
// passed.
bool IsSlashWord(std::string_view word) { return word.size() > 1 && word[0] == '/'; }

// The leading letters of a fill word and the number after them.
void SplitFillWord(std::string_view word, std::string &prefix, int32_t &quantity) {
  size_t n = 0;
  // The cast keeps characters above 127 from reaching isalpha as negative values, which is
  // undefined. "ABC100" stops at n = 3, giving "ABC" and 100; "100" gives an empty prefix.
  while (n < word.size() && isalpha(static_cast<unsigned char>(word[n])))
    ++n;
  SetCut(prefix, word.substr(0, n), 7);
  quantity = static_cast<int32_t>(Value(word.substr(n)));
}

// A zero quantity must be written "0"; a signed quantity or one past 32 bits
// is refused (and logged), never read with its sign or cut.
bool ReadQuantity(std::string_view word, const char *field, long &value) {
  const std::optional<int32_t> read = CountWord(word, field);
  if (!read)
    return false;
  value = *read;
  // A word that reads as zero without being exactly "0", such as "00", is refused here. The value
  // has been stored by then, so callers must go by the result.
  return value != 0 || word == "0";
}

// Whether the word is a number at all (then a refusal is the message's, not a
// sign that the word is something else).
bool LooksNumeric(std::string_view word) {
  // One sign is stepped over and only the character after it is tested: "-100" and "5A" look
  // numeric, "-" and an empty word do not.
  size_t i = word.empty() || (word[0] != '-' && word[0] != '+') ? 0 : 1;
  return i < word.size() && isdigit(static_cast<unsigned char>(word[i]));
}

// What the side lines of reports and busts say before the side word.
struct SidePreamble {
  // Set by the word pairs that ReadSidePreamble takes; SideWord turns this one, report_chg and
  // names_later into record flags.
  bool poss_dupe = false;
  bool report_chg = false;
  // Together with confirmed this never becomes a flag. Both are kept in the reader until the
  // quantity line has given the price they speak of.
  bool corrected = false;
  bool confirmed = false;
  bool names_later = false;
};

// False for "POSS" without "DUPE".
bool ReadSidePreamble(const ZovevWords &words, size_t &i, SidePreamble &out) {
  // The groups are tried once each in this fixed order, so one that comes out of order is left
  // standing where the side word is expected and fails there. Words past the end are indexed
  // without asking Has, so ZovevWords must tolerate that.
  if (WordIs(words[i], "POSS")) {
    if (!WordIs(words[i + 1], "DUPE"))
      return false;
    out.poss_dupe = true;
    i += 2;
  }
  // Two words are skipped whatever the second one is; only CHG sets the mark.
  if (WordIs(words[i], "REPORT")) {
    out.report_chg = WordIs(words[i + 1], "CHG");
    i += 2;
  }
  if (WordIs(words[i], "CORRECTED")) {
    out.corrected = WordIs(words[i + 1], "PRICE");
    i += 2;
  }
  // "PRICE IS CORRECT BOT" takes three words and confirms the price; any other PRICE group takes
  // two and confirms nothing. Both leave i on the word after the group.
  if (WordIs(words[i], "PRICE")) {
    if (WordIs(words[i + 1], "IS") && WordIs(words[i + 2], "CORRECT")) {
      out.confirmed = true;
      i += 3;
    } else {
      i += 2;
    }
  }
  if (WordIs(words[i], "NAMES")) {
    out.names_later = WordIs(words[i + 1], "LATER");
    i += 2;
  }
  return true;
}

// Appends the word to the side when it is there.
bool AddWord(const ZovevWords &words, size_t &i, std::string_view word, std::string &side) {
  // The caller's order of calls fixes the order of words accepted: "SLD", then SHRT, then EXEMPT
  // builds "SLD SHRT EXEMPT". A missing word moves nothing, so the next call tests the same word.
  if (!WordIs(words[i], word))
    return false;
  side += ' ';
  side += words[i++];
  return true;
}

// The branch and a non-zero sequence; false, with nothing read, for any other
// line.
bool ReadBranchLine(const ZovevWords &words, std::string &branch, int32_t &sequence) {
  if (words.size() != 2)
    return false;
  const std::optional<int32_t> number = SequenceWord(words[1], "report sequence");
  if (!number)
    return false;
  SetCut(branch, words[0], 7);
  sequence = *number;
  return true;
}

// Whether the price follows the symbol of a quantity line at once: the third
// word is a number or MKT, WOW, BAS or CLO, and no dated maturity.
bool PriceFollowsSymbol(const ZovevWords &words) {
  std::string_view third = words[2];
  // Has(2) guards the read of third[0] below. The dated test has to come first too, since a
  // maturity that opens with a digit would otherwise pass for a price.
  if (!words.Has(2) || zovev::IsDatedWord(third))
    return false;
  char c = third[0];
  // In "100 ABC B 50" the third word "B" fails these tests and the callers treat it as a suffix;
  // in "100 ABC .50" the leading point makes it a price.
  return isdigit(static_cast<unsigned char>(c)) || c == '.' || WordIs(third, "MKT") || WordIs(third, "WOW") ||
         WordIs(third, "BAS") || WordIs(third, "CLO");
}

// An option's strike of one or two words from word at on ("150", "150 1/2");
// a second word counts only when the price words still read after it.
// Returns the number of words taken.
size_t ReadStrike(const ZovevWords &words, size_t at, double &strike) {
  int used = 0;
  strike = ParseZovevNumber(words[at], words[at + 1], &used);
  OrderPriceType probe;
  // The probe price is thrown away; only success matters. For "150 1/2 3" the strike keeps both
  // words if "3" reads as a price. If nothing after "1/2" does, the strike is read again from
  // "150" alone and "1/2" is left to the price.
  if (used == 2 && ParseZovevPriceWords(probe, words, at + 2) != 0) {
    strike = ParseZovevNumber(words[at], {});
    used = 1;
  }
  return static_cast<size_t>(used);
}

// --- REPORT and BUSTED

// What tells a report from a bust in the lines they share: the record's bits
// for the words and the failure lines logged.
struct FillTextKind {
  // These masks are ORed into the record's flags. Reports and busts have their own constants, so
  // the shared code must go through this table and not name a kRpt or kAdm bit itself.
  uint32_t poss_dupe;
  uint32_t report_chg;
  uint32_t names_later;
  uint32_t fills;
  uint32_t aon;
  uint32_t nh;
  uint32_t dnr;
  uint32_t dni;
  uint32_t cash;
  uint32_t next_day;
  const char *bad_branch_line;
  const char *bad_side_line;
  // Holds no %s, unlike the other three lines; the argument LogLine still passes is then simply
  // unused.
  const char *empty_quantity_line;
  const char *bad_quantity;
};

// Designated initializers must follow the order in which the members are declared, so a new member
// goes in the same place in the struct and in both tables.
constexpr FillTextKind kReportKind = {.poss_dupe = kRptPossDupe,
                                      .report_chg = kRptReportChg,
                                      .names_later = kRptNamesLater,
                                      .fills = kRptFills,
                                      .aon = kRptAon,
                                      .nh = kRptNh,
                                      .dnr = kRptDnr,
                                      .dni = kRptDni,
                                      .cash = kRptCash,
                                      .next_day = kRptNextDay,
                                      .bad_branch_line = "Invalid format: Report Line1 <%s>\n",
                                      .bad_side_line = "Invalid format: Report Line2 <%s>\n",
                                      .empty_quantity_line = "Invalid Report Line3 (empty)",
                                      .bad_quantity = "Invalid format: Line3 <%s>\n"};

constexpr FillTextKind kBustKind = {.poss_dupe = kAdmPossDupe,
                                    .report_chg = kAdmReportChg,
                                    .names_later = kAdmNamesLater,
                                    .fills = kAdmFills,
                                    .aon = kAdmAon,
                                    .nh = kAdmNh,
                                    .dnr = kAdmDnr,
                                    .dni = kAdmDni,
                                    .cash = kAdmCash,
                                    .next_day = kAdmNd,
                                    .bad_branch_line = "Invalid format: Busted Admin Line1 <%s>\n",
                                    .bad_side_line = "Invalid format: Busted Admin Line2 <%s>\n",
                                    .empty_quantity_line = "Invalid Busted Admin Line3 (empty)",
                                    .bad_quantity = "Invalid format: Busted Admin Line3 <%s>\n"};

// A report and a bust are read alike: after the header an optional
// destination line, the branch and sequence, the side line, the quantity
// line, the reader's own lines, a blank line and the fill lines.
template <typename Record> class FillTextReader {
public:
  int Run();

protected:
  // ReadLines handles the destination, branch, side, quantity, blank and first fill states itself.
  // The remaining ones fall to OwnLine, which chooses the next state.
  enum State {
    kDestinationLine,
    kBranchLine,
    kSideLine,
    kQuantityLine,
    kOnLine,
    kInstructionLine,
    kExchangeLine,
    kIdLine,
    kBlankLine,
    kFirstFillLine,
    kFillLine
  };
  // What OwnLine returns when the text has been read to its end.
  static constexpr int kEnd = 2;

  // Does the walk itself. Its 0 does not yet take m_refused into account, which is why Run wraps
  // it.
  int ReadLines();

  // The record and the kind are held by reference and must outlive the reader.
  FillTextReader(std::string_view text, Record &record, const FillTextKind &kind)
      : m_lines(text), r_(record), m_kind(kind) {}
  virtual ~FillTextReader() = default;

  // Logs the line being read and returns 1, so that a caller can report and leave in one
  // statement.
  int Fail(const char *format) {
    LogLine(format, m_line);
    return 1;
  }

  // The words before the side and the side word ("BOT" or "SLD") from word i
  // on; i is left on the word after the side word.
  int SideWord(size_t &i, std::string &side);
  // The first word of the quantity line.
  int QuantityWord(long &quantity);
  void InstructionLine();

  virtual int SideLine() = 0;
  virtual int QuantityLine() = 0;
  // The lines from kOnLine to kIdLine and the fill lines after the first: 0
  // to go on, 1 on error, kEnd at the end of the text.
  virtual int OwnLine(State &state, bool empty, bool &consume) = 0;
  // Start is the first word that can name a fill: 1 on the first fill line, whose word 0 goes to
  // number10041, and 0 on later lines.
  virtual void Fills(size_t start) = 0;
  // The fills have ended the text.
  virtual void End() {}

  ZovevLines m_lines;
  Record &r_;
  const FillTextKind &m_kind;
  std::string_view m_line;
  ZovevWords m_words;
  // The largest size_t matches no line index, so the first pass through the loop is sure to split
  // its line.
  size_t m_splitIndex = static_cast<size_t>(-1);
  // Set by SideWord and used by QuantityLine, which therefore has to run after it.
  bool m_corrected = false;
  bool m_confirmed = false;
  // Counts the slots of r_.contras used over all fill lines. It is checked against kMaxFills
  // before each new slot is taken.
  int m_fills = 0;
  // A number on a line without its own failure path was refused: the text
  // is refused when it has been read.
  bool m_refused = false;
};

template <typename Record> int FillTextReader<Record>::Run() {
  // A text whose leaves were refused is still read to its end, so the record is filled, yet the
  // result is 1. An earlier failure keeps its own result.
  const int result = ReadLines();
  return result == 0 && m_refused ? 1 : result;
}

template <typename Record> int FillTextReader<Record>::ReadLines() {
  size_t index = 1; // the header line is read
  State state = kDestinationLine;
  // There is no test for the last line. The loop relies on lines past the end splitting into no
  // words, which the branch, quantity, blank and fill states take as a failure or an end.
  for (;;) {
    // A line left for the next state is read again without splitting it anew.
    if (index != m_splitIndex) {
      m_line = m_lines[index];
      m_words.Split(m_line);
      m_splitIndex = index;
    }
    const bool empty = m_words.empty();
    bool consume = true;
    int result = 0;
    switch (state) {
    case kDestinationLine:
      // The destination is optional: when the line is not one, it is left in place and read again
      // as the branch line.
      consume = zovev::ReadDestinationLine(m_words, r_.destination);
      state = kBranchLine;
      break;
    case kBranchLine:
      if (!ReadBranchLine(m_words, r_.branch, r_.sequence))
        return Fail(m_kind.bad_branch_line);
      state = kSideLine;
      break;
    case kSideLine:
      result = SideLine();
      state = kQuantityLine;
      break;
    case kQuantityLine:
      result = QuantityLine();
      state = kOnLine;
      break;
    case kBlankLine:
      // The separator may be missing too; a line with words is then handed on as the first fill
      // line.
      if (!empty)
        consume = false;
      state = kFirstFillLine;
      break;
    case kFirstFillLine:
      if (empty) {
        // Derived readers do their closing step here when no fill line exists. The end after later
        // fill lines comes through OwnLine's kEnd instead, which does not call End.
        End();
        return 0;
      }
      r_.number10041 = static_cast<int32_t>(Value(m_words[0]));
      Fills(1);
      state = kFillLine;
      break;
    default:
      result = OwnLine(state, empty, consume);
      break;
    }
    // Must come before the general test below, or a normal end would be returned as a failure with
    // value 2.
    if (result == kEnd)
      return 0;
    if (result != 0)
      return result;
    if (consume)
      ++index;
  }
}

template <typename Record> int FillTextReader<Record>::SideWord(size_t &i, std::string &side) {
  SidePreamble preamble;
  if (!ReadSidePreamble(m_words, i, preamble))
    return Fail(m_kind.bad_side_line);
  // The marks go into the record before the side word is checked, so a refused line can still have
  // set flags.
  if (preamble.poss_dupe)
    r_.flags |= m_kind.poss_dupe;
  if (preamble.report_chg)
    r_.flags |= m_kind.report_chg;
  if (preamble.names_later)
    r_.flags |= m_kind.names_later;
  m_corrected = preamble.corrected;
  m_confirmed = preamble.confirmed;
  // Only the bare side word is tested here; qualifiers such as MINUS or PUT are left at i for the
  // derived SideLine.
  std::string_view word = m_words[i];
  if (!WordIs(word, "BOT") && !WordIs(word, "SLD"))
    return Fail(m_kind.bad_side_line);
  side = m_words[i++];
  return 0;
}

template <typename Record> int FillTextReader<Record>::QuantityWord(long &quantity) {
  // An empty line gets a log text of its own, as there is no line content to show.
  if (m_words.empty())
    return Fail(m_kind.empty_quantity_line);
  if (!ReadQuantity(m_words[0], "fill quantity", quantity))
    return Fail(m_kind.bad_quantity);
  return 0;
}

// Words are taken strictly from left to right. "LVS 200 AON DAY DNR" gives leaves 200, the aon
// bit, tif "DAY" and the dnr bit.
template <typename Record> void FillTextReader<Record>::InstructionLine() {
  size_t i = 0;
  if (WordIs(m_words[i], "LVS") && m_words.Has(i + 1)) {
    const std::optional<int32_t> leaves = CountWord(m_words[i + 1], "leaves");
    // This line has no failure path of its own, so the refusal is remembered, leaves becomes 0 and
    // the reading goes on.
    if (!leaves)
      m_refused = true;
    r_.leaves = leaves.value_or(0);
    i += 2;
  } else if (WordIs(m_words[i], "FILLS")) {
    r_.flags |= m_kind.fills;
    ++i;
  }
  if (WordIs(m_words[i], "AON"))
    r_.flags |= m_kind.aon, ++i;
  if (WordIs(m_words[i], "NH"))
    r_.flags |= m_kind.nh, ++i;
  // The word at this place goes to tif without any check, so a keyword from the table below is
  // recognised only after it.
  if (m_words.Has(i))
    SetCut(r_.tif, m_words[i++], 3);
  const struct {
    std::string_view word;
    uint32_t bit;
  } keywords[] = {{"DNR", m_kind.dnr}, {"DNI", m_kind.dni}, {"CASH", m_kind.cash}, {"ND", m_kind.next_day}};
  // The table is passed once, so the words count only in its order: after the tif, "DNR CASH" sets
  // both bits, while "CASH DNR" sets only cash.
  for (const auto &row : keywords)
    if (WordIs(m_words[i], row.word))
      r_.flags |= row.bit, ++i;
}

// --- REPORT

class ReportReader : public FillTextReader<ZovevReport> {
public:
  ReportReader(std::string_view text, ZovevReport &record) : FillTextReader(text, record, kReportKind) {}

private:
  // Reads the bits that SideLine stored, so it has no meaning before the side line has been read.
  bool Derivative() const { return (r_.instrumentFlags & (kInstPut | kInstCall | kInstFuture)) != 0; }

  int SideLine() override;
  int QuantityLine() override;
  int OwnLine(State &state, bool empty, bool &consume) override;
  void Fills(size_t start) override;
  void End() override { Root(); }
  int OnLine();
  void ExchangeLine();
  void SlashWord(std::string_view word);
  void Root();

  // Once a fill has been seen with a time after it, this stays set for the rest of the text, later
  // fill lines included.
  bool m_fillTimes = false;
};

int ReportReader::OwnLine(State &state, bool empty, bool &consume) {
  switch (state) {
  case kOnLine:
    state = kInstructionLine;
    // A line that does not begin with ON is left for the instruction state. An ON line and an
    // empty one are both used up here.
    if (!empty && !WordIs(m_words[0], "ON")) {
      consume = false;
      return 0;
    }
    return OnLine();
  case kInstructionLine:
    InstructionLine();
    state = kExchangeLine;
    break;
  case kExchangeLine:
    if (empty) {
      consume = false;
      state = kBlankLine;
      break;
    }
    // An ID line may stand where the exchange line would; it is left unread for kIdLine, and the
    // exchange fields stay as they were.
    if (WordIs(m_words[0], "ID"))
      consume = false;
    else
      ExchangeLine();
    state = kIdLine;
    break;
  case kIdLine:
    if (WordIs(m_words[0], "ID") && m_words.Has(1))
      SetCut(r_.text10038, m_words[1], 9);
    else if (!empty)
      SetCut(r_.routing2, m_words.size() == 1 ? m_words[0] : m_words[1], 7);
    // An empty line in the ID state is consumed as the separator. kBlankLine then meets the first
    // fill line and passes it on unconsumed.
    state = kBlankLine;
    break;
  default:
    if (empty) {
      // This end bypasses End, so the exchange has to be worked out here as well.
      Root();
      return kEnd;
    }
    // A lone PD among the fills marks the whole report and must not use up a contra slot.
    if (m_words.size() == 1 && WordIs(m_words[0], "PD"))
      r_.flags |= kRptPossDupe;
    else
      Fills(0);
    break;
  }
  return 0;
}

int ReportReader::SideLine() {
  size_t i = 0;
  std::string side;
  if (SideWord(i, side) != 0)
    return 1;
  // At this point side holds just BOT or SLD. After SLD an unknown further word is ignored, while
  // after BOT it refuses the line.
  if (WordIs(side, "SLD")) {
    for (std::string_view w : {"PLUS"sv, "SHRT"sv, "EXEMPT"sv, "CROSS"sv})
      AddWord(m_words, i, w, side);
    if (WordIs(m_words[i], "PUT"))
      r_.instrumentFlags |= kInstPut;
    else if (WordIs(m_words[i], "CALL"))
      r_.instrumentFlags |= kInstCall;
    else if (WordIs(m_words[i], "FUTURE"))
      r_.instrumentFlags |= kInstFuture;
  } else {
    // Short-circuiting lets at most one of MINUS, CROSS and OLD through; OLD becomes a flag and is
    // not added to the side.
    if (!AddWord(m_words, i, "MINUS", side) && !AddWord(m_words, i, "CROSS", side) && WordIs(m_words[i], "OLD")) {
      r_.flags |= kRptOld;
      ++i;
    }
    if (m_words.Has(i)) {
      if (WordIs(m_words[i], "PUT"))
        r_.instrumentFlags |= kInstPut;
      else if (WordIs(m_words[i], "CALL"))
        r_.instrumentFlags |= kInstCall;
      else if (WordIs(m_words[i], "FUTURE"))
        r_.instrumentFlags |= kInstFuture;
      else
        return Fail(m_kind.bad_side_line);
    }
  }
  SetCut(r_.side, side, 23);
  return 0;
}

int ReportReader::QuantityLine() {
  long quantity = 0;
  if (QuantityWord(quantity) != 0)
    return 1;
  r_.lastShares = static_cast<int32_t>(quantity);
  SetCut(r_.symbol, m_words[1], 19);
  OrderPriceType price;
  // With a derivative the third word must be a maturity, and the price is optional. Other lines
  // must have a readable price, with an optional suffix before it.
  if (Derivative()) {
    if (!zovev::ReadRecordMaturity(m_words[2], r_)) {
      BugOutLog(4, kSource, __LINE__, "Report - Cannot obtain expiration month for option / future");
      return 1;
    }
    size_t price_at = 3;
    if ((r_.instrumentFlags & (kInstPut | kInstCall)) && m_words.Has(4)) {
      r_.strike =
          m_words.Has(5) ? ParseZovevStrike(m_words[3], m_words[4]) : ParsePriceText(std::string(m_words[3]).c_str());
      // Counted from word 3, "50 3" gives strike 50 and a price at word 4. "50 1/2 3" has a slash
      // in word 4, which belongs to the strike, so the price starts at word 5. "50 3 1/4" has none
      // there and keeps the price at word 4.
      price_at = m_words.Has(5) && Holds(m_words[4], '/') ? 5 : 4;
    }
    if (m_words.Has(price_at)) {
      if (ParseZovevPriceWords(price, m_words, price_at) != 0)
        return Fail("Invalid format: Report Line3 <%s>\n");
      // A price flagged kPriceCab brings no limit of its own into the record; a quantity of 10
      // stores 0.1.
      r_.lastPrice = Has(price.flags, kPriceCab) ? quantity * 0.01 : price.limit;
    }
    if (Has(r_.instrumentFlags, kInstFuture) && zovev::IsOtherFutureSymbol(r_.symbol))
      r_.instrumentFlags |= kInstProduct2;
    return 0;
  }
  size_t price_at = 2;
  // Has(2) is asked separately because PriceFollowsSymbol is also false when there is no third
  // word, and then there is no suffix to join.
  if (m_words.Has(2) && !PriceFollowsSymbol(m_words)) {
    r_.symbol = zovev::JoinSuffix(r_.symbol, m_words[2]);
    price_at = 3;
  }
  if (ParseZovevPriceWords(price, m_words, price_at) != 0)
    return Fail("Invalid format: Report Line3 <%s>\n");
  r_.lastPrice = price.limit;
  // The same price is stored a second time when the side line announced it as corrected, and
  // likewise below when it was confirmed.
  if (m_corrected)
    r_.price10046 = price.limit;
  if (m_confirmed)
    r_.price10047 = price.limit;
  return 0;
}

int ReportReader::OnLine() {
  // Word 0 is ON, so both the price and the kept text start at word 1.
  if (ParseZovevPriceWords(r_.priceType, m_words, 1) != 0)
    return Fail("Invalid format: Report Line4 <%s>\n");
  r_.text10006 = m_words.JoinFrom(1, 31);
  return 0;
}

// "/123" gives the number 123. "/A/XYZ" gives the letter A and, because a second slash stands at
// index 2 with text after it, the code "XYZ".
void ReportReader::SlashWord(std::string_view word) {
  char c = word[1];
  if (isdigit(static_cast<unsigned char>(c)))
    r_.number9730 = static_cast<int32_t>(Value(word.substr(1)));
  else if (isalpha(static_cast<unsigned char>(c)))
    r_.letter9570 = c;
  if (word.size() > 3 && word[2] == '/')
    SetCut(r_.code9307, word.substr(3), 4);
}

void ReportReader::ExchangeLine() {
  size_t i = 0;
  if (WordIs(m_words[i], "OPEN"))
    r_.flags |= kRptOpen, ++i;
  // One of these words after the optional OPEN finishes the line; whatever follows it is not read.
  static const struct {
    std::string_view word;
    uint32_t bit;
  } kEnding[] = {{"CLOSE", kRptClose}, {"CUST", kRptCustomer}, {"FIRM", kRptFirm}};
  for (const auto &row : kEnding) {
    if (WordIs(m_words[i], row.word)) {
      r_.flags |= row.bit;
      return;
    }
  }
  static const struct {
    std::string_view word;
    uint32_t bit;
  } kMarks[] = {{"DIF", kRptDif}, {"NDIF", kRptNdif}, {"XCH", kRptXch}, {"NX", kRptNx}};
  // Like the instruction keywords, these marks are found only in table order.
  for (const auto &row : kMarks)
    if (WordIs(m_words[i], row.word))
      r_.flags |= row.bit, ++i;
  if (!m_words.Has(i))
    return;
  if (BeginsWith(m_words[i], "...."))
    ++i;
  if (IsSlashWord(m_words[i])) {
    SlashWord(m_words[i++]);
    if (!m_words.Has(i))
      return;
  }
  // The first word here that does not begin with GU always goes to routing2, so the NX, slash and
  // NYSE tests further down see only a word after it.
  if (m_words.Has(i) && !BeginsWith(m_words[i], "GU")) {
    SetCut(r_.routing2, m_words[i++], 7);
    if (!m_words.Has(i))
      return;
  }
  if (BeginsWith(m_words[i], "GU")) {
    // BeginsWith has ensured two characters, so substr(2) cannot throw; "GUABC" stores "ABC" and a
    // bare "GU" an empty text.
    SetCut(r_.giveUp, std::string_view(m_words[i++]).substr(2), 7);
    std::string_view next = m_words[i];
    // The word after the give-up is split by length, "ABCD1234" into "ABCD" and "1234", unless it
    // opens one of the forms tested below. Has comes before next[0] so that no character of a
    // missing word is read.
    if (m_words.Has(i) && !BeginsWith(next, "NYSE") && !BeginsWith(next, "NX") && next[0] != '/') {
      SetCut(r_.text10039, next, 4);
      r_.text10040 = next.size() > 4 ? Cut(std::string_view(next).substr(4), 11) : std::string();
      ++i;
    }
  }
  std::string_view word = m_words[i];
  if (BeginsWith(word, "NX")) {
    r_.flags |= kRptNx;
  } else if (IsSlashWord(word)) {
    SlashWord(word);
  } else if (BeginsWith(word, "NYSE")) {
    r_.flags |= kRptNyse;
    ++i;
    if (BeginsWith(m_words[i], "PRIME")) {
      r_.flags |= kRptPrime;
      ++i;
    }
    SetCut(r_.text10045, m_words[i], 35);
  }
}

void ReportReader::Fills(size_t start) {
  size_t taken = 0;
  // Taken counts words, times included, so a line yields five fills without times but at most
  // three when each has one. The m_fills test guards the contra array across lines.
  for (size_t i = start; m_words.Has(i) && taken < 5 && m_fills < kMaxFills; ++i, ++taken) {
    std::string_view word = m_words[i];
    if (word == "/")
      return;
    ZovevContra &fill = r_.contras[m_fills++];
    size_t slash = word.find('/');
    if (slash != std::string::npos) {
      SetCut(fill.code2, std::string_view(word).substr(slash + 1), 7);
      // A word without a slash after a fill with one is taken as that fill's time. "ABC100/XY
      // 1030" gives code1 "ABC", number1 100, code2 "XY" and number2 1030.
      if (m_words.Has(i + 1) && !Holds(m_words[i + 1], '/'))
        m_fillTimes = true;
    }
    // Without a slash the position is npos, and substr then returns the whole word.
    SplitFillWord(std::string_view(word).substr(0, slash), fill.code1, fill.number1);
    if (m_fillTimes && m_words.Has(i + 1)) {
      fill.number2 = static_cast<int32_t>(Value(m_words[++i]));
      // Overwritten by each fill, so the record ends up with the time of the last one that had
      // any.
      r_.time = fill.number2;
      ++taken;
    }
  }
}

void ReportReader::Root() {
  ZovevWords eighth(m_lines[7], 2);
  ZovevWords ninth(m_lines[8], 2);
  if (eighth.Has(1))
    r_.exchange = CopySymbolRoot(eighth[1]);
  else if (ninth.Has(1))
    r_.exchange = CopySymbolRoot(ninth[1]);
  else
    SetCut(r_.exchange, m_lines[6], 4);
}

// --- BUSTED

class BustReader : public FillTextReader<ZovevAdmin> {
public:
  // Busts have no closing step and keep the base's empty End.
  BustReader(std::string_view text, ZovevAdmin &record) : FillTextReader(text, record, kBustKind) {}

private:
  int SideLine() override;
  int QuantityLine() override;
  int OwnLine(State &state, bool empty, bool &consume) override;
  void Fills(size_t start) override;
};

int BustReader::OwnLine(State &state, bool empty, bool &consume) {
  switch (state) {
  case kOnLine:
    // An empty line ends the optional lines at once: it is left for kBlankLine, which consumes it.
    // The instruction, exchange and ID states below do the same.
    if (empty) {
      consume = false;
      state = kBlankLine;
    } else if (WordIs(m_words[0], "ON")) {
      if (ParseZovevPriceWords(r_.onPriceType, m_words, 1) != 0)
        return Fail("Invalid format: Busted Admin Line4 <%s>\n");
      r_.text10006 = m_words.JoinFrom(1, 31);
      state = kInstructionLine;
    } else {
      consume = false;
      state = kInstructionLine;
    }
    break;
  case kInstructionLine:
    if (empty) {
      consume = false;
      state = kBlankLine;
      break;
    }
    InstructionLine();
    state = kExchangeLine;
    break;
  case kExchangeLine:
    if (empty)
      consume = false;
    // The exchange line of a bust is stepped over without storing anything.
    state = empty ? kBlankLine : kIdLine;
    break;
  case kIdLine:
    if (WordIs(m_words[0], "ID") && m_words.Has(1))
      SetCut(r_.text10038, m_words[1], 9);
    if (empty)
      consume = false;
    state = kBlankLine;
    break;
  default:
    // The empty test must come first, as there is no word 0 to search otherwise. A first word
    // holding NDIF also ends the text and is not read as a fill.
    if (empty || m_words[0].find("NDIF") != std::string::npos)
      return kEnd;
    Fills(0);
    break;
  }
  return 0;
}

int BustReader::SideLine() {
  size_t i = 1; // the bust word
  std::string side;
  if (SideWord(i, side) != 0)
    return 1;
  if (WordIs(side, "SLD")) {
    for (std::string_view w : {"PLUS"sv, "SHRT"sv, "EXEMPT"sv})
      AddWord(m_words, i, w, side);
  } else {
    AddWord(m_words, i, "MINUS", side);
  }
  // CROSS may follow either side, after the words special to it.
  AddWord(m_words, i, "CROSS", side);
  static const struct {
    std::string_view word;
    uint32_t bit;
  } kContracts[] = {{"PUT", kAdmPut}, {"CALL", kAdmCall}, {"FUTURE", kAdmFuture}};
  // The contract bits go straight into the record's flags, where QuantityLine finds them when it
  // chooses the layout.
  for (const auto &row : kContracts)
    if (WordIs(m_words[i], row.word))
      r_.flags |= row.bit, ++i;
  SetCut(r_.side, side, 23);
  return 0;
}

int BustReader::QuantityLine() {
  long quantity = 0;
  if (QuantityWord(quantity) != 0)
    return 1;
  // A bust is stored with its sign turned: "100" becomes -100.
  r_.quantity = static_cast<int32_t>(-quantity);
  SetCut(r_.symbol, m_words[1], 19);
  std::string_view third = m_words[2];
  const bool price_first = PriceFollowsSymbol(m_words);
  const uint32_t contract = r_.flags & (kAdmPut | kAdmCall | kAdmFuture);
  size_t price_at = 2;
  OrderPriceType price;
  if (!price_first && contract) {
    // If the maturity does not read, price_at stays 2 and the third word itself must pass as the
    // price.
    if (zovev::ReadRecordMaturity(third, r_)) {
      if (contract & (kAdmPut | kAdmCall)) {
        // The strike starts at word 3; with "50 1/2" accepted as two words the price begins at
        // word 5.
        price_at = 3 + ReadStrike(m_words, 3, r_.strike);
      } else {
        price_at = 3;
        if (zovev::IsOtherFutureSymbol(r_.symbol))
          r_.flags |= kAdmProduct2;
      }
    }
  } else if (!price_first) {
    r_.symbol = zovev::JoinSuffix(r_.symbol, third);
    price_at = 3;
  }
  if (ParseZovevPriceWords(price, m_words, price_at) != 0)
    return Fail("Invalid format: Busted Admin Line3 <%s>\n");
  r_.priceType.limit = price.limit;
  r_.priceType.stop = price.stop;
  if (m_corrected)
    r_.correctedPrice = price.limit;
  if (m_confirmed)
    r_.secondPrice = price.limit;
  return 0;
}

void BustReader::Fills(size_t start) {
  std::string_view first = m_words[start];
  if (!m_words.Has(start) || m_fills >= kMaxFills)
    return;
  size_t slash = first.find('/');
  if (slash == std::string::npos) {
    // The limit is a word index, not a count: the first fill line starts at 1 and gives up to
    // three fills, later ones start at 0 and give up to four.
    for (size_t i = start; i <= 3 && m_words.Has(i) && m_fills < kMaxFills; ++i) {
      ZovevAdminContra &fill = r_.contras[m_fills++];
      std::string_view word = m_words[i];
      // Here the split is by length, not by letters: "ABCD100" gives "ABCD" and 100, and a word of
      // four characters or fewer gets number 0.
      SetCut(fill.code1, word, 4);
      fill.number = static_cast<int32_t>(word.size() > 4 ? Value(word.substr(4)) : 0);
    }
    return;
  }
  ZovevAdminContra &fill = r_.contras[m_fills++];
  // A slash in the first word means one fill for the whole line; "ABC100/XY" gives code2 "XY",
  // code1 "ABC" and number 100.
  SetCut(fill.code2, std::string_view(first).substr(slash + 1), 7);
  SplitFillWord(std::string_view(first).substr(0, slash), fill.code1, fill.number);
  if (m_words.Has(2))
    r_.time = static_cast<int32_t>(Value(m_words[start + 1]));
}

// --- ADMIN

class AdminReader {
public:
  // first_line lets the caller start below an ADMIN ACK line instead of right after the header.
  AdminReader(std::string_view text, ZovevAdmin &record, size_t first_line)
      : m_lines(text), r_(record), m_index(first_line) {}
  // 0 when read, 1 when the text must be read as a report instead.
  int Run();

private:
  // A line that ends the reading with success.
  static constexpr int kEnd = 2;

  bool Derivative() const { return (r_.flags & (kAdmPut | kAdmCall | kAdmFuture)) != 0; }

  int OrderLine();
  int UrLine(bool &out);
  void OptionInstructions(size_t i);
  int InstructionLine();

  ZovevLines m_lines;
  ZovevAdmin &r_;
  size_t m_index;
  ZovevWords m_words;
  size_t m_splitIndex = static_cast<size_t>(-1);
};

int AdminReader::Run() {
  // States in order: 0 destination, 1 branch, 2 order, 3 UR line, 4 fills or leaves, 5
  // instructions, 6 the closing POSS line. State 4 is entered only after "UR OUT".
  int state = 0;
  for (;;) {
    if (m_index != m_splitIndex) {
      m_words.Split(m_lines[m_index]);
      m_splitIndex = m_index;
    }
    const bool empty = m_words.empty();
    bool consume = true;
    switch (state) {
    case 0:
      consume = zovev::ReadDestinationLine(m_words, r_.destination);
      state = 1;
      break;
    case 1:
      if (!ReadBranchLine(m_words, r_.branch, r_.sequence))
        return 1;
      state = 2;
      break;
    case 2:
      // Cleared so that the contract bits, which steer the symbol and strike reading, come from
      // this order line alone.
      r_.flags &= ~(kAdmPut | kAdmCall | kAdmFuture);
      if (WordIs(m_words[0], "ADMIN"))
        return 0;
      if (OrderLine() != 0)
        return 1;
      state = 3;
      break;
    case 3: {
      if (empty)
        return 0;
      bool out = false;
      int result = UrLine(out);
      if (result == kEnd)
        return 0;
      if (result != 0)
        return 1;
      state = out ? 4 : 5;
      break;
    }
    case 4:
      if (empty)
        return 0;
      if (WordIs(m_words[0], "FILLS")) {
        r_.flags |= kAdmFills;
        OptionInstructions(1);
      } else if (WordIs(m_words[0], "LVS") && m_words.Has(1)) {
        const std::optional<int32_t> leaves = CountWord(m_words[1], "admin leaves");
        if (!leaves)
          return 1;
        r_.leaves = *leaves;
        OptionInstructions(2);
      } else {
        // The line is some other one, so it stays for state 5 after its words from the second on
        // have been tried as option instructions.
        consume = false;
        OptionInstructions(1);
      }
      state = 5;
      break;
    case 5: {
      // A POSS line can take the place of the instructions; it is handed to the last state, as
      // InstructionLine would refuse it.
      if (!empty && WordIs(m_words[0], "POSS")) {
        consume = false;
        state = 6;
        break;
      }
      int result = empty ? 0 : InstructionLine();
      if (result == kEnd)
        return 0;
      if (result != 0)
        return 1;
      state = 6;
      break;
    }
    default:
      // The last state accepts whatever line it meets, so a text that gets this far is always
      // read.
      if (WordIs(m_words[0], "POSS"))
        r_.flags |= kAdmPossDupe;
      return 0;
    }
    if (consume)
      ++m_index;
  }
}

int AdminReader::OrderLine() {
  size_t i = 0;
  std::string side;
  // Captures i by reference and moves it past each contract word found; only BUY and SL orders
  // call it.
  auto contracts = [&] {
    static const struct {
      std::string_view word;
      uint32_t bit;
    } kContracts[] = {{"PUT", kAdmPut}, {"CALL", kAdmCall}, {"FUTURE", kAdmFuture}};
    for (const auto &row : kContracts)
      if (WordIs(m_words[i], row.word))
        r_.flags |= row.bit, ++i;
  };
  std::string_view first = m_words[0];
  if (WordIs(first, "BUY") || WordIs(first, "SL")) {
    side = m_words[i++];
    // MINUS goes with BUY and PLUS with SL; CROSS is tried only when that partner is absent.
    const char *partner = WordIs(first, "BUY") ? "MINUS" : "PLUS";
    if (!AddWord(m_words, i, partner, side))
      AddWord(m_words, i, "CROSS", side);
    contracts();
  } else if (WordIs(first, "SSHRT")) {
    side = m_words[i++];
    AddWord(m_words, i, "EXEMPT", side);
    AddWord(m_words, i, "CROSS", side);
  } else if (WordIs(first, "SSTEX")) {
    side = m_words[i++];
  } else {
    return 1;
  }
  SetCut(r_.side, side, 23);
  long quantity = 0;
  // The quantity may be missing. A word that is neither accepted nor numeric in looks stays at i
  // and is read as the symbol.
  if (ReadQuantity(m_words[i], "admin quantity", quantity) && m_words.Has(i)) {
    r_.quantity = static_cast<int32_t>(quantity);
    ++i;
  } else if (LooksNumeric(m_words[i])) {
    return 1; // "BUSTED BOT -100": a quantity, refused, not a symbol
  }
  if (!m_words.Has(i))
    return 1;
  SetCut(r_.symbol, m_words[i++], 19);
  std::string_view word = m_words[i];
  bool qualifier = zovev::IsDatedWord(word);
  if (!qualifier && m_words.Has(i)) {
    char c = word[0];
    // A word after the symbol that opens with a digit, "-" or "." is a price, as are the words
    // listed below. Anything else, such as "B", qualifies the symbol.
    qualifier = !isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '.';
    for (std::string_view w : {"MKT"sv, "WOW"sv, "BAS"sv, "CLO"sv, "CAB"sv, "SPREAD"sv, "EXCZ"sv})
      if (WordIs(word, w))
        qualifier = false;
  }
  if (qualifier) {
    ++i;
    if (Derivative()) {
      // The result is not tested: the strike and price are read on even when no maturity was
      // obtained.
      zovev::ReadRecordMaturity(word, r_);
      if (r_.flags & (kAdmPut | kAdmCall)) {
        i += ReadStrike(m_words, i, r_.strike);
      } else if (zovev::IsOtherFutureSymbol(r_.symbol)) {
        r_.flags |= kAdmProduct2;
      }
    } else {
      r_.symbol = zovev::JoinSuffix(r_.symbol, word);
    }
  }
  // The price decides the whole line: a non-zero result here sends the text to the report reading.
  return ParseZovevPriceWords(r_.priceType, m_words, i);
}

int AdminReader::UrLine(bool &out) {
  std::string_view first = m_words[0];
  if (WordIs(first, "UR")) {
    // UR with nothing after it ends the text successfully, without looking at later lines.
    if (!m_words.Has(1))
      return kEnd;
    std::string_view second = m_words[1];
    if (WordIs(second, "STPD") || WordIs(second, "GUAR")) {
      // AT OPG sets its bit, but the same words must still pass the price reading below.
      if (WordIs(m_words[2], "AT") && WordIs(m_words[3], "OPG"))
        r_.flags |= kAdmAtOpg;
      OrderPriceType price;
      if (ParseZovevPriceWords(price, m_words, 2) != 0)
        return 1;
      r_.stoppedPrice = price.limit;
    } else if (WordIs(second, "OUT")) {
      r_.flags |= kAdmUrOut;
      // Tells Run to expect a fills or leaves line next instead of going straight to the
      // instructions.
      out = true;
      if (m_words.Has(2)) {
        const std::optional<int32_t> out_quantity = CountWord(m_words[2], "out quantity");
        if (!out_quantity)
          return 1;
        r_.outQuantity = *out_quantity;
      }
    }
    return 0;
  }
  if (WordIs(first, "ND")) {
    r_.flags |= kAdmNd;
    return 0;
  }
  if (WordIs(first, "TLTC")) {
    r_.flags |= kAdmTltc;
    return 0;
  }
  OrderPriceType price;
  if (WordIs(first, "CORRECTED") && WordIs(m_words[1], "PRICE") && m_words.Has(2)) {
    // An unreadable price is no error here: the field is left alone and the line counts as read,
    // as does any line this method does not know.
    if (ParseZovevPriceWords(price, m_words, 2) == 0)
      r_.correctedPrice = price.limit;
    return 0;
  }
  if (WordIs(first, "PRICE") && WordIs(m_words[1], "IS") && WordIs(m_words[2], "CORRECT") && m_words.Has(3)) {
    if (ParseZovevPriceWords(price, m_words, 3) == 0)
      r_.secondPrice = price.limit;
  }
  return 0;
}

void AdminReader::OptionInstructions(size_t i) {
  // These words are looked for only when the order line named a put, call or future.
  if (!Derivative())
    return;
  if (WordIs(m_words[i], "AON"))
    r_.flags |= kAdmAon, ++i;
  if (WordIs(m_words[i], "NH"))
    r_.flags |= kAdmNh, ++i;
  if (IsZovevTif(m_words[i]))
    SetCut(r_.tif, m_words[i++], 3);
  if (WordIs(m_words[i], "TTS"))
    r_.flags |= kAdmTts;
}

int AdminReader::InstructionLine() {
  size_t i = 0;
  if (WordIs(m_words[i], "AON"))
    r_.flags |= kAdmAon, ++i;
  if (WordIs(m_words[i], "NH"))
    r_.flags |= kAdmNh, ++i;
  if (WordIs(m_words[i], "PD")) {
    r_.flags |= kAdmPossDupe;
    // PD may not end the line: the tif or RSND has to follow it.
    if (!m_words.Has(++i))
      return 1;
  }
  if (WordIs(m_words[i], "RSND"))
    return kEnd;
  // Unlike the report and bust version, the tif is required and checked, so an unknown word
  // refuses the text as an admin.
  if (!IsZovevTif(m_words[i]))
    return 1;
  SetCut(r_.tif, m_words[i++], 3);
  static const struct {
    std::string_view word;
    uint32_t bit;
  } kWords[] = {{"DNR", kAdmDnr}, {"DNI", kAdmDni}, {"CASH", kAdmCash}, {"ND", kAdmNd}};
  // Every word is held against the whole table, so these may come in any order; the first unknown
  // word ends the scan and the rest is ignored.
  for (; m_words.Has(i); ++i) {
    bool matched = false;
    for (const auto &row : kWords)
      if (WordIs(m_words[i], row.word))
        r_.flags |= row.bit, matched = true;
    if (!matched)
      break;
  }
  return 0;
}

// Carries a report reading of an admin text over into the admin record.
void CopyReportToAdmin(const ZovevReport &rpt, ZovevAdmin &adm) {
  SetCut(adm.destination, rpt.destination, 7);
  SetCut(adm.branch, rpt.branch, 7);
  adm.sequence = rpt.sequence;
  adm.date = rpt.date;
  adm.time = rpt.time;
  SetCut(adm.side, rpt.side, 23);
  adm.quantity = rpt.lastShares;
  SetCut(adm.symbol, rpt.symbol, 19);
  adm.priceType.limit = rpt.lastPrice;
  adm.strike = rpt.strike;
  adm.maturityDay = static_cast<int8_t>(rpt.maturityDay);
  adm.maturityMonth = rpt.maturityMonth;
  adm.maturityYear = rpt.maturityYear;
  SetCut(adm.tif, rpt.tif, 3);
  adm.leaves = rpt.leaves;
  adm.correctedPrice = rpt.price10046;
  adm.secondPrice = rpt.price10047;
  adm.number10041 = rpt.number10041;
  for (int k = 0; k < kMaxFills; ++k) {
    const ZovevContra &fill = rpt.contras[k];
    // Report fills are stored from the front without gaps, so the first blank slot ends the copy.
    if (fill.code1.empty() && fill.number1 == 0 && fill.code2.empty())
      break;
    adm.contras[k].code1 = fill.code1;
    adm.contras[k].number = fill.number1;
    adm.contras[k].code2 = fill.code2;
  }
  SetCut(adm.code9307, rpt.code9307, 4);
  adm.onPriceType = rpt.priceType;
  adm.text10006 = rpt.text10006;
  SetCut(adm.text10038, rpt.text10038, 9);

  // Keeps three named bits and the top 13 bits from the admin record. All others are rebuilt from
  // the report, so what the abandoned admin reading set there does not survive.
  uint32_t flags = adm.flags & (kAdmUrOut | kAdmAtOpg | kAdmTts | 0xFFF80000u);
  const uint32_t rf = rpt.flags;
  const uint32_t inst = rpt.instrumentFlags;
  // The two records use separate flag constants, so bits are translated row by row; a report bit
  // without a row is dropped.
  static const struct {
    uint32_t from;
    uint32_t to;
  } kInstruments[] = {{kInstPut, kAdmPut},
                      {kInstCall, kAdmCall},
                      {kInstFuture, kAdmFuture},
                      {kInstProduct2, kAdmProduct2}},
    kFlags[] = {
        {kRptPossDupe, kAdmPossDupe},   {kRptFills, kAdmFills}, {kRptNh, kAdmNh},   {kRptNamesLater, kAdmNamesLater},
        {kRptReportChg, kAdmReportChg}, {kRptAon, kAdmAon},     {kRptDnr, kAdmDnr}, {kRptDni, kAdmDni},
        {kRptCash, kAdmCash},           {kRptNextDay, kAdmNd}};
  for (const auto &row : kInstruments)
    if (Has(inst, row.from))
      flags |= row.to;
  for (const auto &row : kFlags)
    if (Has(rf, row.from))
      flags |= row.to;
  adm.flags = flags;
}

} // namespace

namespace {

// The report after its header, which the caller has read.
int ReadReport(std::string_view text, const ZovevHeader &header, ZovevReport &record) {
  // Must come before the reader, which ORs bits into the record and leaves the fields of absent
  // lines untouched.
  zovev::StartRecord(record, header);
  return ReportReader(text, record).Run();
}

} // namespace

int ParseZovevReport(std::string_view text, ZovevReport &record, bool check_header, ZovevHeader &header) {
  // Clears whatever an earlier message left in the caller's header.
  header = ZovevHeader();
  char kind = ParseZovevHeader(text, header);
  // Kind 'A' passes as well as 'R'. Without check_header the text is read whatever its kind.
  if (check_header && kind != 'R' && kind != 'A')
    return 1;
  return ReadReport(text, header, record);
}

int ParseZovevReport(std::string_view text, ZovevReport &record, bool check_header) {
  ZovevHeader header;
  return ParseZovevReport(text, record, check_header, header);
}

namespace {

// A bust whose header (of kind 'A') the caller has read from the text, which
// holds "BUSTED" within its limit.
int ReadBust(std::string_view text, const ZovevHeader &header, ZovevAdmin &record) {
  zovev::StartRecord(record, header);
  // An assignment, not an OR, so it has to stand between StartRecord and Run, which adds its own
  // bits.
  record.flags = kAdmBusted;
  return BustReader(text, record).Run();
}

} // namespace

int ParseZovevBust(std::string_view text, ZovevAdmin &record) {
  ZovevHeader header;
  // Cut before the header is read and BUSTED searched for, so a word beyond the limit has no
  // effect.
  text = text.substr(0, std::min(text.size(), kZovevTextLimit));
  if (ParseZovevHeader(text, header) != 'A' || text.find("BUSTED") == std::string_view::npos)
    return 1;
  return ReadBust(text, header, record);
}

int ParseZovevAdmin(std::string_view text, ZovevAdmin &record) {
  text = text.substr(0, std::min(text.size(), kZovevTextLimit));
  ZovevHeader header;
  if (ParseZovevHeader(text, header) != 'A')
    return 1;
  // The text is already cut to its limit and its header read.
  if (text.find("BUSTED") != std::string_view::npos)
    return ReadBust(text, header, record);
  size_t first_line = 1;
  size_t ack = text.find("ADMIN ACK");
  if (ack != std::string_view::npos)
    first_line = static_cast<size_t>(std::count(text.begin(), text.begin() + ack, '\n')) + 1;
  zovev::StartRecord(record, header);
  // A refusal can leave the record partly filled; CopyReportToAdmin then overwrites the fields it
  // carries.
  if (AdminReader(text, record, first_line).Run() == 0)
    return 0;
  // Read as a report, with the header already read (of kind 'A').
  ZovevReport report;
  // This reading starts again right after the header, not at first_line, and uses a report of its
  // own, so the admin record changes only if it succeeds.
  if (ReadReport(text, header, report) != 0)
    return 1;
  CopyReportToAdmin(report, record);
  return 0;
}

} // namespace dov
