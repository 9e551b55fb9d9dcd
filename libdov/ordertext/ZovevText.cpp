/*
 * Reads the text form of orders into an order record, and writes prices and dates back as text. An
 * order text is split into lines, and a state machine takes them in turn, choosing the parser for
 * a line by the state and by flags that earlier lines set in the record. A line that does not fit
 * an optional place is left for the next state. Lines and words are offsets into the caller's
 * text, so that text must outlive them. A message is loaded from the record only when the order
 * reader reports success.
 */
#include "libdov/ordertext/ZovevText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "libdov/dialect/CustomerExtra.h"
#include "libdov/log/BugOutText.h"
#include "libdov/ordertext/ZovevTextWords.h"
#include "libdov/text/NumberText.h"

namespace dov {

using namespace zovev; // the readers' shared word tests
using namespace std::string_view_literals;

namespace zovev {

void LogRefusedNumber(const NumberError &error) {
  BugOutLog(1, kSource, __LINE__, "Text message refused: %s", error.Describe().c_str());
}

// The forms are told apart by length: "15JAN25" gives day 15, then "JAN25" gives year 25, then
// "JAN" is looked up. A shorter form leaves the missing fields as they were. Day and year are
// stored before the month is known to be good, so out means nothing when false is returned.
bool ReadMaturity(std::string_view word, Maturity &out) {
  static constexpr std::string_view kMonths = "...JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  std::string_view rest = word;
  if (rest.size() == 7) {
    out.day = static_cast<int>(Value(rest.substr(0, 2)));
    rest.remove_prefix(2);
  }
  if (rest.size() == 5) {
    out.year = static_cast<int>(Value(rest.substr(3)));
    rest = rest.substr(0, 3);
  }
  if (rest.size() < 3)
    return false;
  size_t at = kMonths.find(rest.substr(0, 3));
  // The three dots in front put "JAN" at offset 3, so dividing by 3 gives the month number
  // directly, and a hit that starts in the dots gives 0 and is refused.
  if (at == std::string_view::npos || at / 3 < 1)
    return false;
  out.month = static_cast<int>(at / 3);
  return true;
}

bool ReadDestinationLine(const ZovevWords &words, std::string &destination) {
  if (words.size() != 1)
    return false;
  SetCut(destination, words[0], 7);
  return true;
}

} // namespace zovev

namespace {

// Tests which characters occur, not their order. The empty word needs its own test, since the loop
// alone would accept it.
bool IsNumberWord(std::string_view word) {
  if (word.empty())
    return false;
  for (char c : word)
    if (!isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
      return false;
  return true;
}

// A number word's value as LeadingDouble reads it; a word of up to fifteen
// plain digits (most prices) is a whole number a double holds exactly, which
// any correct reading gives, and is added up in place.
double PlainNumberValue(std::string_view word) {
  if (word.size() <= 15) {
    uint64_t n = 0;
    size_t i = 0;
    for (; i < word.size(); ++i) {
      // The subtraction is unsigned, so a character below '0' wraps to a large value and the one
      // compare with 10 catches it too.
      const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(word[i])) - '0';
      if (digit >= 10)
        break;
      n = n * 10 + digit;
    }
    if (i == word.size() && i != 0)
      return static_cast<double>(n);
  }
  return dialect::LeadingDouble(word);
}

// A numerator, '/' and a denominator, both non-zero.
bool ReadFraction(std::string_view word, double &value) {
  size_t slash = word.find('/');
  if (slash == std::string_view::npos)
    return false;
  long numerator = Value(word.substr(0, slash));
  long denominator = Value(word.substr(slash + 1));
  // A zero on either side counts as no fraction, which also keeps the division defined. "1/2"
  // gives 0.5.
  if (numerator == 0 || denominator == 0)
    return false;
  value = static_cast<double>(numerator) / static_cast<double>(denominator);
  return true;
}

// The format expects a terminated string and a view into the text has no NUL of its own, so the
// line is copied first.
void LogTextLine(const char *format, std::string_view line) {
  BugOutLogRuntime(4, kSource, __LINE__, format, std::string(line).c_str());
}

// Where the customer line's identity and clearing items go: a block's
// members or an order record's own.
struct ClearingFields {
  std::string &firm;
  std::string &subId;
  std::string &clearingCode;
  int32_t &cmta;
  std::string &marketMakerAccount;
  std::string &firmCode;
  uint8_t &flag3;
};

// The customer line's identity and clearing items from its words; every
// field is cleared first, as a fresh block has it.
void ReadClearingWords(const ZovevWords &words, const ClearingFields &out, bool option) {
  out.firm.clear();
  out.subId.clear();
  out.clearingCode.clear();
  out.cmta = 0;
  out.marketMakerAccount.clear();
  out.firmCode.clear();
  out.flag3 = 0;
  size_t i = 0;
  // Only a first word of firm, '.', sub-id, '.', code is the identity: a
  // point further on belongs to a customer item ("Y-PARENT.3").
  if (Holds(words[0], '.')) {
    std::string_view identity = words[0];
    // For "ABC.DE.F" the firm is "ABC", the sub-id "DE" and the code "F". Without a second point
    // the rest is the sub-id and the code stays cleared.
    size_t dot = identity.find('.');
    SetCut(out.firm, identity.substr(0, dot), 20);
    std::string_view rest = identity.substr(dot + 1);
    size_t dot2 = rest.find('.');
    SetCut(out.subId, rest.substr(0, dot2), 9);
    if (dot2 != std::string_view::npos)
      SetCut(out.clearingCode, rest.substr(dot2 + 1), 3);
    i = 1;
  }
  std::string_view code = words[i];
  // Outside options a four-character word in this place is the firm code. "CMTA" has four
  // characters too and must be kept for the keyword loop; for an option the word goes straight to
  // that loop.
  if (!option && code.size() == 4 && !Holds(code, '-') && !WordIs(code, "CMTA")) {
    out.firmCode = code;
    ++i;
  }
  for (; i < words.size(); ++i) {
    // A keyword takes the word after it as its value, and the increment steps over that value so
    // it is not tested as a keyword itself. A keyword that ends the line has no value and is
    // passed over.
    if (WordIs(words[i], "CMTA") && words.Has(i + 1)) {
      out.cmta = static_cast<int32_t>(Value(words[++i]));
    } else if (WordIs(words[i], "M/M") && words.Has(i + 1)) {
      SetCut(out.marketMakerAccount, words[++i], 9);
    } else if (words[i] == "3") {
      out.flag3 = 1;
    }
  }
}

// --- ORDER text reader

bool IsPriceWordStart(std::string_view word) {
  if (word.empty())
    return false;
  char c = word[0];
  if (isdigit(static_cast<unsigned char>(c)) || c == '.')
    return true;
  for (std::string_view w : {"MKT"sv, "WOW"sv, "BAS"sv, "CAB"sv, "SPREAD"sv, "EXCZ"sv, "CLO"sv})
    if (WordIs(word, w))
      return true;
  return false;
}

// Where the price words of a stock line begin, given the word after the
// symbol; a suffix word is joined to the symbol.
size_t StockPriceIndex(const ZovevWords &words, size_t at, std::string &symbol) {
  if (!words.Has(at))
    return at;
  std::string_view word = words[at];
  // The dated test overrides the price test: a dated word is joined to the symbol even when it
  // begins like a price. In "100 XYZ PR 50.25" the word "PR" is joined and the price begins at
  // index 3.
  if (!zovev::IsDatedWord(word) && IsPriceWordStart(word))
    return at;
  symbol = zovev::JoinSuffix(symbol, word);
  return at + 1;
}

// Where the words of an instruction line go: the order's own fields for the
// first order's line, the change's for the second order's.
struct InstructionFields {
  // Members are named by pointer and bits by value, so InstructionWords and CapacityWord can serve
  // both orders without knowing which one they fill. A table must not mix fields of one order with
  // bits of the other.
  uint32_t ZovevOrder::*flags;
  std::string ZovevOrder::*tif;
  int32_t ZovevOrder::*seller_days;
  char ZovevOrder::*capacity;
  uint32_t aon;
  uint32_t nh;
  uint32_t dnr;
  uint32_t dni;
  uint32_t cash;
  uint32_t nd;
  uint32_t tts;
  const char *bad_tif; // logged with the word and the line
};

constexpr InstructionFields kOrderInstruction = {.flags = &ZovevOrder::flags,
                                                 .tif = &ZovevOrder::tif,
                                                 .seller_days = &ZovevOrder::sellerDays,
                                                 .capacity = &ZovevOrder::capacity,
                                                 .aon = kOrdAon,
                                                 .nh = kOrdNh,
                                                 .dnr = kOrdDnr,
                                                 .dni = kOrdDni,
                                                 .cash = kOrdCash,
                                                 .nd = kOrdNd,
                                                 .tts = kOrdTts,
                                                 .bad_tif = "Invalid Line3A: bad TIF (%s) [%s]\n"};

constexpr InstructionFields kChangeInstruction = {.flags = &ZovevOrder::changeFlags,
                                                  .tif = &ZovevOrder::changedTif,
                                                  .seller_days = &ZovevOrder::changedSellerDays,
                                                  .capacity = &ZovevOrder::changedCapacity,
                                                  .aon = kChgAon,
                                                  .nh = kChgNh,
                                                  .dnr = kChgDnr,
                                                  .dni = kChgDni,
                                                  .cash = kChgCash,
                                                  .nd = kChgNd,
                                                  .tts = kChgTts,
                                                  .bad_tif = "Invalid Line3D: bad TIF (%s) [%s]\n"};

// Holds the state of one pass over one text; Run does not reset m_state, so an object serves a
// single Run. The record is written as lines are read, which leaves it partly filled when a later
// line is refused. The line parsers share m_line and m_words, the line now being read.
class OrderReader {
public:
  OrderReader(std::string_view text, ZovevOrder &record) : m_lines(text), r_(record) {}
  int Run();

private:
  // kConsume moves on to the next line after the state; kLeave offers the same line to the next
  // state, which is how an optional line can be absent.
  enum Next { kConsume, kLeave };
  // Bounds the loop in Run, since a state that leaves its line brings the text no nearer its end.
  // Running out of steps ends the read with success.
  static constexpr int kMaxSteps = 31;

  // Decided by flags the side line sets, so this has meaning only after that line has been read.
  bool Derivative() const { return (r_.flags & (kOrdPut | kOrdCall | kOrdFuture)) != 0; }
  bool PutOrCall() const { return (r_.flags & (kOrdPut | kOrdCall)) != 0; }

  int Fail(const char *format) {
    LogTextLine(format, m_line);
    return 1;
  }

  int Line1();
  void Line2();
  int SideLine();
  void AdminSideLine();
  int QuantityLine();
  int InstructionLine();
  // From word i on: AON, NH, the time in force, then keywords up to the
  // seller's days; i is left on the word after them. 1 for a word that is no
  // time in force.
  int InstructionWords(size_t &i, const InstructionFields &fields);
  // The word after them: a one-letter capacity, or TTS on an option.
  void CapacityWord(std::string_view word, const InstructionFields &fields);
  void CapacityLine(bool second);
  int Line3B();
  int SecondQuantityLine();
  int SecondInstructionLine();
  int Line3E();
  void CustomerLine();
  int Line4A();

  ZovevLines m_lines;
  ZovevOrder &r_;
  std::string_view m_line;
  ZovevWords m_words;
  size_t m_splitIndex = static_cast<size_t>(-1);
  Next m_next = kConsume;
  // The place in the order's sequence of lines: 0 to 6 lead to the instruction line, 7 to 12 cover
  // the capacity line, a change and the leaves, 13 and 16 the changed routing and a blank line, 17
  // to 19 the customer, replaced order and give-up lines.
  int m_state = 0;
  // The keyword scan of the instruction lines ends at an unknown word until
  // the text has shown one of its keywords.
  bool m_keywordSeen = false;
};

// Each step lets the current state read one line, stops on a non-zero result, and advances the
// index unless the line was left. The index is not checked against the number of lines, so m_lines
// must accept one past its last line.
int OrderReader::Run() {
  // An order typed or pasted by hand often starts with the line break that
  // ended the line before it; that one empty line is not the destination
  // line, and the order reads as it would without it.
  m_line = m_lines[0];
  m_words.Split(m_line);
  m_splitIndex = 0;
  size_t index = m_words.empty() && m_lines.size() > 1 ? 1 : 0;
  for (int step = 0; step < kMaxSteps; ++step) {
    // A line left for the next state is read again without splitting it anew.
    if (index != m_splitIndex) {
      m_line = m_lines[index];
      m_words.Split(m_line);
      m_splitIndex = index;
    }
    m_next = kConsume;
    const bool empty = m_words.empty();
    int result = 0;
    switch (m_state) {
    case 0:
      if (!zovev::ReadDestinationLine(m_words, r_.destination))
        m_next = kLeave;
      m_state = 1;
      break;
    case 1:
      result = Line1();
      m_state = 2;
      break;
    case 2:
      // An empty line here means the routing line is absent; it is left so that state 3 can use it
      // up as the optional blank line before the side.
      if (empty)
        m_next = kLeave;
      else
        Line2();
      m_state = 3;
      break;
    case 3:
      if (!empty)
        m_next = kLeave;
      m_state = 4;
      break;
    case 4:
      if (Has(r_.flags, kOrdAdmin))
        AdminSideLine();
      else
        result = SideLine();
      m_state = 5;
      break;
    case 5:
      result = empty ? Fail("Invalid Line3 (empty)") : QuantityLine();
      m_state = 6;
      break;
    case 6:
      result = empty ? Fail("Invalid Line3A (empty)") : InstructionLine();
      // An administrative text has no capacity, change or leaves lines, so it goes straight to the
      // customer line.
      m_state = Has(r_.flags, kOrdAdmin) ? 17 : 7;
      break;
    case 7:
      // OPEN and CLOSE make a capacity line on a derivative alone; on a stock order the line is
      // left for Line3B.
      if (Derivative() && (WordIs(m_words[0], "OPEN") || WordIs(m_words[0], "CLOSE")))
        CapacityLine(false);
      else
        m_next = kLeave;
      m_state = 8;
      break;
    case 8:
      result = Line3B();
      break;
    case 9:
      result = empty ? Fail("Invalid Line3C (empty)") : SecondQuantityLine();
      m_state = 10;
      break;
    case 10:
      result = SecondInstructionLine();
      break;
    case 11:
      if (WordIs(m_words[0], "OPEN") || WordIs(m_words[0], "CLOSE")) {
        CapacityLine(true);
        m_state = 12;
      } else if (WordIs(m_words[0], "LVS")) {
        // Without a capacity line the leaves follow at once.
        m_next = kLeave;
        m_state = 12;
      } else {
        m_state = 17;
      }
      break;
    case 12:
      result = Line3E();
      break;
    case 13:
      if (empty) {
        m_state = 17;
        break;
      }
      // The routing line is optional; with or without it, state 16 then takes one blank line if
      // there is one.
      if (BeginsWith(m_line, "//"))
        SetCut(r_.changedRouting, m_line, 31);
      else
        m_next = kLeave;
      m_state = 16;
      break;
    case 16:
      if (!empty)
        m_next = kLeave;
      m_state = 17;
      break;
    case 17:
      if (empty) {
        // Blank lines before the customer line are skipped by staying in state 17. Reaching the
        // line limit this way ends the order well, without a customer line.
        if (index + 1 >= kZovevMaxLines)
          return 0;
        break;
      }
      // One of these words in this place means the customer line is absent, so the line is left
      // for the state that reads it.
      if (WordIs(m_words[0], "RE")) {
        m_next = kLeave;
        m_state = 18;
      } else if (WordIs(m_words[0], "GU") || WordIs(m_words[0], "CFN")) {
        m_next = kLeave;
        m_state = 19;
      } else {
        CustomerLine();
        m_state = 18;
      }
      break;
    case 18:
      if (empty)
        return 0;
      result = Line4A();
      break;
    case 19:
      // A GU line gives its second word; a CFN or other line ends the read with nothing stored.
      if (!empty && WordIs(m_words[0], "GU"))
        SetCut(r_.giveUp, m_words[1], 7);
      return 0;
    default:
      return 0;
    }
    if (result != 0)
      return result;
    if (m_next == kConsume)
      ++index;
  }
  return 0;
}

int OrderReader::Line1() {
  if (m_words.size() != 2)
    return Fail("Invalid format: Line1 <%s>\n");
  std::string_view sequence = m_words[1];
  // "!SEQ!" stands in place of a number and gives 0 without going through SequenceWord, whose
  // refusal would stop the order.
  bool no_sequence = WordIs(sequence, "!SEQ!");
  const std::optional<int32_t> number = no_sequence ? 0 : SequenceWord(sequence, "order sequence");
  if (!number)
    return Fail("Invalid format: Line1 <%s>\n");
  // Stored only after both words have been accepted, so a refused line changes neither field.
  SetCut(r_.branch, m_words[0], 7);
  r_.sequence = *number;
  return 0;
}

void OrderReader::Line2() {
  size_t i = 0;
  if (WordIs(m_words[0], "ADMIN")) {
    r_.flags |= kOrdAdmin;
    ++i;
  }
  std::string exchange = Cut(m_words[i++], 3);
  // A character that is no letter is marked and not dropped, so the length stays: "N1X" becomes
  // "N?X".
  for (char &c : exchange)
    if (!isalpha(static_cast<unsigned char>(c)))
      c = '?';
  r_.exchange = std::move(exchange);
  SetCut(r_.routing, m_words[i++], 7);
  if (Has(r_.flags, kOrdAdmin))
    return;
  // The third word is the booth if it holds "B-"; otherwise it is a second routing and the booth
  // is the word after it.
  std::string_view third = m_words[i];
  if (third.find("B-") != std::string::npos) {
    SetCut(r_.booth, third, 7);
    return;
  }
  SetCut(r_.routing2, third, 7);
  SetCut(r_.booth, m_words[i + 1], 7);
}

// Reads three words without asking Has, so it relies on the word list accepting an index past its
// last word, as much of the reader does.
int CountSideWordsOf(const ZovevWords &words, size_t at) {
  return CountZovevSideWords(words[at], words[at + 1], words[at + 2]);
}

int OrderReader::SideLine() {
  // The contract bits decide how later lines are read, so bits the caller's record brings along
  // are dropped before this line sets its own.
  r_.flags &= ~(kOrdPut | kOrdCall | kOrdFuture);
  size_t i = 0;
  if (WordIs(m_words[i], "POSS")) {
    if (!WordIs(m_words[i + 1], "DUPE"))
      return Fail("Invalid format: Line2 <%s>\n");
    r_.flags |= kOrdPossDupe;
    i += 2;
  }
  if (WordIs(m_words[i], "CXL")) {
    r_.flags |= kOrdCxl;
    ++i;
    if (WordIs(m_words[i], "BAL")) {
      r_.flags |= kOrdBal;
      ++i;
    }
  }
  // The count includes a contract word that ends the side phrase. "BUY CROSS PUT" gives 3; PUT
  // then becomes a flag and n drops to 2, so the side is stored as "BUY CROSS".
  int n = CountSideWordsOf(m_words, i);
  if (n == 0) {
    // This spelling is a single word that the counter does not know; it is stored in the two-word
    // form that AdminSideLine uses as well.
    if (!WordIs(m_words[i], "SSHRT*EXEMPT"))
      return Fail("Invalid format: Line2 <%s>\n");
    r_.side = "SSHRT EXEMPT";
    return 0;
  }
  if (n >= 2) {
    std::string_view last = m_words[i + n - 1];
    if (WordIs(last, "PUT"))
      r_.flags |= kOrdPut, --n;
    else if (WordIs(last, "CALL"))
      r_.flags |= kOrdCall, --n;
    else if (WordIs(last, "FUTURE"))
      r_.flags |= kOrdFuture, --n;
  }
  std::string side;
  for (int k = 0; k < n; ++k) {
    if (k)
      side += ' ';
    side += m_words[i + k];
  }
  SetCut(r_.side, side, 23);
  return 0;
}

// Unlike SideLine this refuses nothing: apart from the contract bits cleared first, words it does
// not know leave the flags and the side as they are.
void OrderReader::AdminSideLine() {
  r_.flags &= ~(kOrdPut | kOrdCall | kOrdFuture);
  size_t i = 0;
  if (WordIs(m_words[i], "REPORT")) {
    r_.flags |= kOrdReportStatus;
    ++i;
  }
  if (WordIs(m_words[i], "CONFIRM")) {
    ++i;
    if (WordIs(m_words[i], "ORDER")) {
      r_.flags |= kOrdConfirmOrderRcvd;
      ++i;
    }
    // This word is matched by its beginning and not stepped over, as it is searched for a slash
    // code next: "OUT/SS" sets the flag and gives side "SSHRT", and the contract is then taken
    // from the word after it.
    if (BeginsWith(m_words[i], "OUT"))
      r_.flags |= kOrdConfirmOut;
    if (BeginsWith(m_words[i], "PRICE"))
      r_.flags |= kOrdCheckPrice;
  }
  std::string_view word = m_words[i];
  size_t slash = word.find('/');
  if (slash != std::string::npos) {
    static const struct {
      const char *code;
      const char *side;
    } kSides[] = {{"B", "BUY"},    {"BM", "BUY MINUS"}, {"S", "SL"},
                  {"SS", "SSHRT"}, {"SPL", "SL PLUS"},  {"SE", "SSHRT EXEMPT"}};
    std::string_view code = std::string_view(word).substr(slash + 1);
    for (const auto &row : kSides)
      if (WordIs(code, row.code))
        r_.side = row.side;
  }
  std::string_view contract = m_words[i + 1];
  if (WordIs(contract, "PUT"))
    r_.flags |= kOrdPut;
  else if (WordIs(contract, "CALL"))
    r_.flags |= kOrdCall;
  else if (WordIs(contract, "FUTURE"))
    r_.flags |= kOrdFuture;
}

int OrderReader::QuantityLine() {
  std::string_view quantity = m_words[0];
  const std::optional<int32_t> value = CountWord(quantity, "order quantity");
  // A zero quantity can pass only when written as "0"; "00" is refused.
  if (!value || (*value == 0 && quantity != "0"))
    return Fail("Invalid format: Line3 <%s>\n");
  r_.quantity = *value;
  std::string symbol = Cut(m_words[1], 19);
  size_t price_at = 2;
  if (Derivative()) {
    if (!zovev::ReadRecordMaturity(m_words[2], r_))
      return Fail("Invalid format: Line3 <%s>\n");
    if (PutOrCall()) {
      // An option needs at least quantity, symbol, maturity, strike and price.
      if (!m_words.Has(4))
        return Fail("Invalid format: Line3 <%s> an option with too few items on this line\n");
      static constexpr std::string_view kPriceWords[] = {"STP", "LMT", "WOW", "BAS", "CLO", "OB"};
      // A fraction after the strike may belong to it or be the price itself. In "10 XYZ 15JAN25 45
      // 1/2 3" a word follows that is no price word, so the strike is "45 1/2" and the price
      // starts at index 5. In "10 XYZ 15JAN25 45 1/2 LMT" the fraction is the price, so the strike
      // is "45" and the price starts at index 4.
      bool joined = !Holds(m_words[3], '/') && Holds(m_words[4], '/') && m_words.Has(5);
      for (std::string_view w : kPriceWords)
        if (joined && WordIs(m_words[5], w))
          joined = false;
      std::string strike = joined ? std::string(m_words[3]) + " " + std::string(m_words[4]) : std::string(m_words[3]);
      r_.strike = ParsePriceText(strike.c_str());
      price_at = joined ? 5 : 4;
    } else {
      price_at = 3;
      if (zovev::IsOtherFutureSymbol(symbol))
        r_.flags |= kOrdProduct2;
    }
  } else {
    price_at = StockPriceIndex(m_words, 2, symbol);
  }
  // Stored after the branches above, because a stock suffix may just have been joined to it.
  r_.symbol = std::move(symbol);
  if (!m_words.Has(price_at))
    return Fail("Invalid format: Line3 <%s> Missing Price\n");
  if (ParseZovevPriceWords(r_.priceType, m_words, price_at) != 0)
    return Fail("Invalid format: Line3 <%s>\n");
  // The price is kept twice: parsed in priceType, and here as its own words joined to at most 31
  // characters.
  r_.priceText = m_words.JoinFrom(price_at, 31);
  return 0;
}

int OrderReader::InstructionLine() {
  size_t i = 0;
  if (WordIs(m_words[i], "LVS")) {
    if (m_words.Has(i + 1)) {
      const std::optional<int32_t> leaves = CountWord(m_words[i + 1], "order leaves");
      if (!leaves)
        return Fail("Invalid format: Line3 <%s>\n");
      r_.leaves = *leaves;
      i += 2;
    } else {
      ++i;
    }
  }
  if (InstructionWords(i, kOrderInstruction) != 0)
    return 1;
  CapacityWord(m_words[i], kOrderInstruction);
  return 0;
}

int OrderReader::InstructionWords(size_t &i, const InstructionFields &fields) {
  uint32_t &flags = r_.*fields.flags;
  if (WordIs(m_words[i], "AON"))
    flags |= fields.aon, ++i;
  if (WordIs(m_words[i], "NH"))
    flags |= fields.nh, ++i;
  // A line may end before the time in force, which then stays as it was; a word in this place that
  // is not one refuses the order.
  if (m_words.Has(i)) {
    if (!IsZovevTif(m_words[i])) {
      // This word refuses the line as well, but without a log entry.
      if (m_words[i] == "CumQty=")
        return 1;
      BugOutLogRuntime(4, kSource, __LINE__, fields.bad_tif, std::string(m_words[i]).c_str(),
                       std::string(m_line).c_str());
      return 1;
    }
    SetCut(r_.*fields.tif, m_words[i++], 3);
  }
  const struct {
    std::string_view word;
    uint32_t bit;
  } keywords[] = {
      {"DNR", fields.dnr}, {"DNI", fields.dni}, {"CASH", fields.cash}, {"ND", fields.nd}, {"TTS", fields.tts}};
  // The loop needs a word after the current one, so the line's last word is left for CapacityWord.
  // In "DAY DNR X A", DNR sets its bit, X is then stepped over and A is left as the capacity. In
  // "DAY X A" with no keyword seen so far, the loop ends at X, and X is taken as the capacity.
  while (m_words.Has(i) && m_words.Has(i + 1)) {
    bool matched = false;
    for (const auto &row : keywords)
      if (WordIs(m_words[i], row.word))
        flags |= row.bit, matched = true;
    if (matched) {
      m_keywordSeen = true;
      ++i;
      continue;
    }
    if (WordIs(m_words[i], "SELLER")) {
      r_.*fields.seller_days = static_cast<int32_t>(Value(m_words[i + 1]));
      i += 2;
      break;
    }
    if (!m_keywordSeen)
      break;
    ++i;
  }
  return 0;
}

void OrderReader::CapacityWord(std::string_view word, const InstructionFields &fields) {
  if (word.size() == 1)
    r_.*fields.capacity = word[0];
  // A TTS that ends the line is out of the keyword loop's reach, so it is caught here for options.
  if (PutOrCall() && WordIs(word, "TTS"))
    r_.*fields.flags |= fields.tts;
}

// Makes one pass over the table with one position in the line, which a matching row advances.
// Words therefore count in table order, and a word that no later row matches ends the matching.
// "OPEN CUST CVRD" sets three bits.
void OrderReader::CapacityLine(bool second) {
  static const struct {
    std::string_view word;
    uint32_t first;
    uint32_t second;
  } kWords[] = {{"OPEN", kOrdOpen, kChgOpen}, {"CLOSE", kOrdClose, kChgClose},    {"CUST", kOrdCust, kChgCust},
                {"FIRM", kOrdFirm, kChgFirm}, {"NMEM", kOrdNmem, kChgNmem},       {"PRIN", kOrdPrin, kChgPrin},
                {"CVRD", kOrdCvrd, kChgCvrd}, {"UNCVRD", kOrdUncvrd, kChgUncvrd}, {"BD", kOrdBd, kChgBd}};
  size_t i = 0;
  for (const auto &row : kWords) {
    if (!WordIs(m_words[i], row.word))
      continue;
    if (second)
      r_.changeFlags |= row.second;
    else
      r_.flags |= row.first;
    ++i;
  }
}

// Sorts out what follows the first order and chooses the next state itself. A line that belongs to
// a later place is left for it. OR, SW and CXL introduce a change, whose quantity line comes next
// unless CXL carries a price, which completes it.
int OrderReader::Line3B() {
  if (m_words.empty()) {
    m_state = 16;
    return 0;
  }
  std::string_view first = m_words[0];
  if (WordIs(first, "LVS") || BeginsWith(first, "//") || WordIs(first, "RE")) {
    m_next = kLeave;
    m_state = WordIs(first, "LVS") ? 12 : BeginsWith(first, "//") ? 13 : 18;
    return 0;
  }
  m_state = 9;
  if (WordIs(first, "OR")) {
    r_.changeFlags |= kChgOr;
    return 0;
  }
  size_t i = 0;
  bool sw = WordIs(first, "SW");
  if (sw) {
    r_.changeFlags |= kChgSw;
    ++i;
  }
  if (WordIs(m_words[i], "CXL")) {
    r_.changeFlags |= kChgCxl;
    OrderPriceType cancel;
    // CXL is followed by a price or by a side, and a failed price parse tells them apart: "CXL
    // 45.50" stores 45.5 and goes on towards the customer line, while "CXL BUY CALL" falls through
    // to the side and sets the CALL bit.
    if (ParseZovevPriceWords(cancel, m_words, i + 1) == 0) {
      r_.cancelPrice = cancel.limit;
      r_.cancelStopPrice = cancel.stop;
      // A market price has no number to store, so a flag carries it; the flag is cleared
      // otherwise, in case the record brought it along.
      if (Has(cancel.flags, kPriceMkt))
        r_.flags |= kOrdCxlMkt;
      else
        r_.flags &= ~kOrdCxlMkt;
      m_state = 16;
      return 0;
    }
    ++i;
  } else if (!sw) {
    return 0; // an unknown line is passed over
  }
  SetCut(r_.changedSide, m_words[i], 23);
  // A contract word after the side becomes a change bit; another word is taken as part of the
  // side, as in "SL PLUS".
  std::string_view after = m_words[i + 1];
  if (WordIs(after, "CALL"))
    r_.changeFlags |= kChgCall;
  else if (WordIs(after, "PUT"))
    r_.changeFlags |= kChgPut;
  else if (WordIs(after, "FUTURE"))
    r_.changeFlags |= kChgFuture;
  else if (!after.empty())
    SetCut(r_.changedSide, r_.changedSide + " " + std::string(after), 23);
  return 0;
}

int OrderReader::SecondQuantityLine() {
  const std::optional<int32_t> quantity = CountWord(m_words[0], "changed quantity");
  // Unlike the first order's quantity, a zero is refused here even when written as "0".
  if (!quantity || *quantity == 0 || !m_words.Has(1))
    return Fail("Invalid format: Line3C <%s>\n");
  r_.changedQuantity = *quantity;
  std::string symbol = Cut(m_words[1], 19);
  // The first order's flags, not the change's, decide whether this line is read as a derivative or
  // a stock.
  if (Derivative()) {
    const bool future = Has(r_.flags, kOrdFuture);
    size_t text_at = 2;
    int price_at = -1;
    zovev::Maturity maturity;
    // Without a readable maturity no strike or price is parsed, and the words from index 2 on are
    // kept as text alone.
    if (m_words.Has(2) && zovev::ReadMaturity(m_words[2], maturity)) {
      r_.changedMaturityDay = static_cast<int8_t>(maturity.day);
      r_.changedMaturityMonth = maturity.month;
      r_.changedMaturityYear = maturity.year;
      if (future) {
        price_at = 3;
      } else if (m_words.Has(3) && m_words.Has(4)) {
        // The word count and the slash tell a two-word strike from a strike and a price. Five
        // words are a one-word strike and a price. With six, "10 XYZ 15JAN25 45 1/2 3" has a slash
        // at index 4, so the strike is 45.5 and the price is at 5, while "10 XYZ 15JAN25 45 3 LMT"
        // gives strike 45 and the price at 4.
        if (!m_words.Has(5)) {
          r_.changedStrike = ParseZovevNumber(m_words[3], {});
          price_at = 4;
        } else if (m_words.Has(6)) {
          r_.changedStrike = ParseZovevNumber(m_words[3], m_words[4]);
          price_at = 5;
        } else if (!Holds(m_words[4], '/')) {
          r_.changedStrike = ParseZovevNumber(m_words[3], {});
          price_at = 4;
        } else {
          r_.changedStrike = ParseZovevNumber(m_words[3], m_words[4]);
          price_at = 5;
        }
      }
    }
    if (price_at >= 0) {
      // For a derivative the outcome of this parse does not decide whether the line is accepted;
      // its words are kept in changedText either way.
      ParseZovevPriceWords(r_.changedPriceType, m_words, static_cast<size_t>(price_at));
      text_at = static_cast<size_t>(price_at);
    }
    r_.changedSymbol = symbol;
    r_.changedText = m_words.JoinFrom(text_at, 31);
    if (Has(r_.changeFlags, kChgFuture) && zovev::IsOtherFutureSymbol(symbol))
      r_.changeFlags |= kChgTag10012Bit3;
    return 0;
  }
  if (!m_words.Has(2))
    return Fail("Invalid format: Line3C <%s>\n");
  size_t price_at = StockPriceIndex(m_words, 2, symbol);
  r_.changedSymbol = symbol;
  if (ParseZovevPriceWords(r_.changedPriceType, m_words, price_at) != 0)
    return Fail("Invalid format: Line3C <%s>\n");
  r_.changedText = m_words.JoinFrom(price_at, 31);
  return 0;
}

int OrderReader::SecondInstructionLine() {
  const bool derivative = Derivative();
  // A stock change may come without an instruction line; the leaves line found in its place is
  // left for Line3E.
  if (!derivative && WordIs(m_words[0], "LVS")) {
    m_next = kLeave;
    m_state = 12;
    return 0;
  }
  // A stock order's leaves line follows its instruction line; skipping it
  // would take it for the customer line.
  m_state = derivative ? 11 : 12;
  size_t i = 0;
  if (derivative && WordIs(m_words[0], "LVS") && m_words.Has(1)) {
    const std::optional<int32_t> leaves = CountWord(m_words[1], "changed leaves");
    if (!leaves)
      return Fail("Invalid format: Line3C <%s>\n");
    r_.changedLeaves = *leaves;
    if (r_.changedLeaves != 0)
      i = 2;
  }
  if (InstructionWords(i, kChangeInstruction) != 0)
    return 1;
  std::string_view stop = m_words[i];
  if (derivative) {
    CapacityWord(stop, kChangeInstruction);
    return 0;
  }
  // A stock change without an account type gets 'A', where a derivative leaves the capacity as it
  // was.
  if (!m_words.Has(i)) {
    r_.changedCapacity = 'A';
    return 0;
  }
  if (stop.size() != 1) {
    BugOutLog(4, kSource, __LINE__, "Invalid Line3D: bad account type (%s) [%s]\n", std::string(stop).c_str(),
              std::string(m_line).c_str());
    return 1;
  }
  r_.changedCapacity = stop[0];
  return 0;
}

int OrderReader::Line3E() {
  if (m_words.empty()) {
    m_state = 17;
    return 0;
  }
  m_state = 13;
  // A missing leaves line is no error: the line is offered to state 13, where it may be the
  // changed routing.
  if (!WordIs(m_words[0], "LVS")) {
    m_next = kLeave;
    return 0;
  }
  if (!m_words.Has(1))
    return Fail("Invalid Line3E: [%s]\n");
  const std::optional<int32_t> leaves = CountWord(m_words[1], "leaves");
  if (!leaves)
    return Fail("Invalid Line3E: [%s]\n");
  // Replaces a count that the first order's instruction line may have stored in the same field.
  r_.leaves = *leaves;
  SetCut(r_.leavesNote, m_words[2], 3);
  return 0;
}

void OrderReader::CustomerLine() {
  // The line's words are split already; its items go to the record's own
  // fields.
  ReadClearingWords(m_words,
                    {r_.onBehalfOfCompId, r_.onBehalfOfSubId, r_.onBehalfOfLocation, r_.cmta, r_.marketMaker,
                     r_.marketMakerId, r_.flag3},
                    Derivative());
  // An empty firm means there is no identity to take out, so the whole line is customer text.
  // "ABC.DE.F CMTA 123" has one, so its customer text is "CMTA 123"; a line of the identity alone
  // gives an empty one.
  if (r_.onBehalfOfCompId.empty()) {
    r_.ReplaceCustomerExtra(std::string(m_line));
    return;
  }
  // The identity word is the record's own field; the rest is the customer's.
  size_t start = m_line.find_first_not_of(' ');
  size_t end = start == std::string::npos ? std::string::npos : m_line.find(' ', start);
  size_t rest = end == std::string::npos ? std::string::npos : m_line.find_first_not_of(' ', end);
  r_.ReplaceCustomerExtra(rest == std::string::npos ? std::string() : std::string(m_line.substr(rest)));
}

int OrderReader::Line4A() {
  m_state = 19;
  if (!WordIs(m_words[0], "RE")) {
    m_next = kLeave;
    return 0;
  }
  if (!m_words.Has(2))
    return Fail("Invalid Line4A: [%s]\n");
  SetCut(r_.replacedBranch, m_words[1], 7);
  std::string_view third = m_words[2];
  r_.replacedSequence = static_cast<int32_t>(Value(third));
  size_t slash = third.find('/');
  if (slash != std::string::npos) {
    // The date follows the slash in the sequence word. For "12/010325" the month is 1, the day 3
    // and the year 25, stored as 250103. Parts missing from a shorter date become 0.
    std::string_view mmddyy = std::string_view(third).substr(slash + 1);
    long month = Value(mmddyy.substr(0, 2));
    long day = mmddyy.size() > 2 ? Value(mmddyy.substr(2, 2)) : 0;
    long year = mmddyy.size() > 4 ? Value(mmddyy.substr(4, 2)) : 0;
    r_.replacedDate = static_cast<int32_t>(year * 10000 + month * 100 + day);
  }
  return 0;
}

} // namespace

// --- Lines and words

ZovevLines::ZovevLines(std::string_view text) {
  // The text up to its limit or its first NUL, split at line feeds, in one
  // pass: 16 characters a step where SSE2 is (line feeds and NULs found
  // together), the rest a character at a time. The count and the start are
  // kept in locals, so that storing a line does not reload them.
  size_t n = std::min(text.size(), kZovevTextLimit);
  const char *p = text.data();
  m_text = p;
  size_t count = 0;
  size_t start = 0;
  size_t at = 0;
  // Offsets are stored in 16 bits, so the text limit must stay within that range. A true result
  // means the table is full and the caller must stop at once, as another call would write past it;
  // the text after that line is dropped.
  const auto line = [&](size_t end) {
    m_lines[count++] = Line{static_cast<uint16_t>(start), static_cast<uint16_t>(end - start)};
    start = end + 1;
    return count == kZovevMaxLines;
  };
#if defined(__SSE2__)
  const __m128i feed = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  // The bound keeps each 16-byte load inside the text. In the masks below, bit 0 stands for the
  // block's first character.
  for (; at + 16 <= n; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + at));
    auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, feed)));
    const auto nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, nul)));
    if (nuls != 0) {
      // The text ends at its first NUL: the feeds before it end lines.
      const auto first = static_cast<unsigned>(__builtin_ctz(nuls));
      // With the NUL at position 5 the mask is 0x1F, which keeps feeds at 0 to 4; with it at
      // position 0 no feed is kept.
      feeds &= (1u << first) - 1;
      n = at + first;
    }
    // Clearing the lowest set bit visits the feeds from left to right, so lines are stored in text
    // order.
    for (; feeds != 0; feeds &= feeds - 1)
      if (line(at + static_cast<size_t>(__builtin_ctz(feeds)))) {
        m_count = count;
        return;
      }
    if (nuls != 0) {
      at = n;
      break;
    }
  }
#endif
  // Takes the tail that is shorter than a block, or the whole text without SSE2. "a\n\nb\n" gives
  // the lines "a", "" and "b". A last line without a feed still finds room, since a full table has
  // returned by then.
  for (; at < n; ++at) {
    if (p[at] == '\0') {
      n = at;
      break;
    }
    if (p[at] == '\n' && line(at)) {
      m_count = count;
      return;
    }
  }
  // The last line, unless a line feed closed the text.
  if (start < n)
    m_lines[count++] = Line{static_cast<uint16_t>(start), static_cast<uint16_t>(n - start)};
  m_count = count;
}

namespace {

// How the word split sees a character: part of a word, a separator, or the
// NUL that ends the line.
enum CharClass : uint8_t { kWordChar, kSeparatorChar, kEndChar };

constexpr std::array<uint8_t, 256> kCharClasses = [] {
  // Characters not named below stay 0, so 0 must remain the value of kWordChar.
  std::array<uint8_t, 256> classes{};
  // The carriage return is a separator, so a line ended by CR LF gives the same words as one ended
  // by LF.
  for (unsigned char c : {' ', '\t', '\r', '\n'})
    classes[c] = kSeparatorChar;
  classes[0] = kEndChar;
  return classes;
}();

} // namespace

ZovevWords::ZovevWords(std::string_view line, size_t max_words) { Split(line, max_words); }

void ZovevWords::Split(std::string_view line, size_t max_words) {
  // A NUL ends the line as the limit does; both are met in the one pass. The
  // count is kept in a local: a word's offsets are bytes, whose stores could
  // alias the members and would make them be read again.
  const size_t n = std::min(line.size(), kZovevLineLimit);
  const auto *p = reinterpret_cast<const unsigned char *>(line.data());
  m_line = line.data();
  // A caller can lower the number of words but not raise it past the room in m_words.
  max_words = std::min(max_words, kZovevMaxWords);
  size_t count = 0;
  size_t i = 0;
  while (count < max_words) {
    while (i < n && kCharClasses[p[i]] == kSeparatorChar)
      ++i;
    if (i == n || kCharClasses[p[i]] == kEndChar)
      break;
    const size_t start = i;
    do
      ++i;
    while (i < n && kCharClasses[p[i]] == kWordChar);
    // Start and length are stored in one byte each, so the line limit must stay within that range.
    m_words[count++] = Word{static_cast<uint8_t>(start), static_cast<uint8_t>(i - start)};
  }
  m_count = count;
}

// Words are joined by single spaces, whatever separated them in the line. The loop stops once the
// text has reached max, and the cut then drops what the last word ran over.
std::string ZovevWords::JoinFrom(size_t index, size_t max) const {
  std::string text;
  for (size_t i = index; i < m_count && text.size() < max; ++i) {
    if (i > index)
      text += ' ';
    text += (*this)[i];
  }
  return Cut(text, max);
}

std::string_view ZovevFirstLineWord(std::string_view text, size_t index) {
  // The first line is cut at its line feed; the word split stops at a NUL
  // and at the line's limit, which is within the text's.
  const size_t n = std::min(text.size(), kZovevLineLimit);
  // An empty view may hold a null pointer, which memchr must not be given even with a length of 0.
  if (n == 0)
    return {};
  const void *feed = std::memchr(text.data(), '\n', n);
  const size_t end = feed ? static_cast<size_t>(static_cast<const char *>(feed) - text.data()) : n;
  // The split goes no further than the wanted word. The word list is a temporary that keeps
  // offsets and no characters, so the result refers to the caller's text.
  return ZovevWords(text.substr(0, end), index + 1)[index];
}

ZovevLines SplitZovevLines(std::string_view text) { return ZovevLines(text); }
ZovevWords SplitZovevWords(std::string_view line) { return ZovevWords(line); }

// --- Header

namespace {

bool IsSixDigitWord(std::string_view word) {
  if (word.size() != 6)
    return false;
  for (char c : word)
    if (static_cast<unsigned char>(c - '0') >= 10)
      return false;
  return true;
}

// A whole "HHMM" or "HHMMSS" word of the clock: every character a digit, the
// hour below 24, the minutes and seconds below 60.
bool IsClockWord(std::string_view word) {
  if (word.size() != 4 && word.size() != 6)
    return false;
  for (char c : word)
    if (static_cast<unsigned char>(c - '0') >= 10)
      return false;
  // Used after the digit check, so both differences lie between 0 and 9.
  const auto two = [&](size_t at) { return (word[at] - '0') * 10 + (word[at + 1] - '0'); };
  return two(0) < 24 && two(2) < 60 && (word.size() == 4 || two(4) < 60);
}

} // namespace

// Returns the message kind, or '?' for a header it cannot use, in which case fields read before
// the refused word are already stored. The second word is passed over.
char ParseZovevHeader(std::string_view text, ZovevHeader &header) {
  // The header is read from its first six words, wherever the lines break.
  ZovevWords words(text, 6);
  if (!words.Has(5))
    return '?';
  SetCut(header.destination, words[0], 7);
  std::string_view sequence = words[2];
  if (sequence == "xxxx") {
    header.sequence = 0;
  } else {
    const std::optional<int32_t> value = SequenceWord(sequence, "header sequence");
    if (!value)
      return '?';
    header.sequence = static_cast<uint32_t>(*value);
  }
  char kind = static_cast<char>(toupper(static_cast<unsigned char>(words[3][0])));
  if (kind != 'A' && kind != 'O' && kind != 'R' && kind != 'S')
    return '?';
  header.kind = kind;
  std::string_view date = words[4];
  long month = 0;
  long day = 0;
  long year = 0;
  if (IsSixDigitWord(date)) {
    // "mmddyy", the form every router writes: its three pairs of digits, as
    // the word reads below.
    const auto pair = [&](size_t at) { return static_cast<long>((date[at] - '0') * 10 + (date[at + 1] - '0')); };
    month = pair(0);
    day = pair(2);
    year = pair(4);
  } else {
    // A shorter word leaves the day or the year 0, and a longer one can carry a full year:
    // "11222024" becomes 20241122, while the six digits "112224" become 241122 above.
    month = Value(date.substr(0, 2));
    day = date.size() > 2 ? Value(date.substr(2, 2)) : 0;
    year = date.size() > 4 ? Value(date.substr(4)) : 0;
  }
  // A signed month or day ("-11224") is no date: refused, as a month past 12.
  if (month < 0 || month > 12 || day < 0 || day > 31 || year < 0 || year > 9999)
    return '?';
  header.date = static_cast<int32_t>(year * 10000 + month * 100 + day);
  // A whole clock word reads by its length, so that the first hour of the
  // day is a time ("0025" is 00:25, "000105" 00:01:05); any other word must
  // be above 100, "HHMM" below 10000.
  const std::string_view clock = words[5];
  const long time = Value(clock);
  // Times are stored as HHMMSS, so a word without seconds is multiplied by 100: "0930" becomes
  // 93000 and "093015" stays 93015. A three-digit "930" is no clock word but lies above 100, and
  // becomes 93000 too.
  if (IsClockWord(clock))
    header.time = static_cast<int32_t>(clock.size() == 4 ? time * 100 : time);
  else if (time > 100)
    header.time = static_cast<int32_t>(time < 10000 ? time * 100 : time);
  else
    return '?';
  if (kind != 'S')
    return kind;
  // An 'S' header leaves the kind to the body. The order of the tests matters: an order
  // acknowledgement stays 'O' even if its text also holds a reject word. The acknowledgement marks
  // must begin a line, while the reject marks may stand anywhere.
  if (text.find("\nORDER ACK") != std::string_view::npos || text.find("\nORDER SENT") != std::string_view::npos)
    kind = 'O';
  else if (text.find("\nADMIN ACK") != std::string_view::npos)
    kind = 'A';
  else if (text.find("REJ-") != std::string_view::npos || text.find("REJ -") != std::string_view::npos ||
           text.find("REJECT") != std::string_view::npos)
    kind = 'E';
  else
    kind = '?';
  header.kind = kind;
  return kind;
}

// --- ORDER texts

int ParseZovevOrder(std::string_view text, ZovevOrder &record) { return OrderReader(text, record).Run(); }

int ParseZovevAck(std::string_view text, ZovevOrder &record) {
  text = text.substr(0, std::min(text.size(), kZovevTextLimit));
  ZovevHeader header;
  if (ParseZovevHeader(text, header) != 'O')
    return 1;
  zovev::StartRecord(record, header);
  // A header that says 'O' itself passes without the body having been searched, so the mark must
  // still be found here.
  size_t at = text.find("ORDER ACK");
  if (at == std::string_view::npos)
    at = text.find("ORDER SENT");
  if (at == std::string_view::npos)
    return 1;
  size_t line_end = text.find('\n', at);
  // The order begins on the line after the mark; if there is none, an empty text goes to the order
  // reader and its result is returned.
  std::string_view order = line_end == std::string_view::npos ? std::string_view() : text.substr(line_end + 1);
  return ParseZovevOrder(order, record);
}

int ParseZovevText(CZovevFIX &message, std::string_view text) {
  // The record is local, so a refused order leaves the message as it was.
  ZovevOrder record;
  int result = ParseZovevOrder(text, record);
  if (result == 0)
    message.LoadFromZovevOrder(record);
  return result;
}

// --- Words

std::string_view TrimZovevText(std::string_view text) {
  // A carriage return is not among these and stops the trimming, though the word split treats it
  // as a separator.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  return text;
}

// InstructionWords stores the matched word with a limit of three characters, so a longer word
// added here would not fit.
bool IsZovevTif(std::string_view word) {
  for (std::string_view tif : {"DAY"sv, "OPG"sv, "OC"sv, "FOK"sv, "NTE"sv, "GTN"sv, "GTC"sv, "XPR"sv, "DAA"sv})
    if (WordIs(word, tif))
      return true;
  return false;
}

// Returns how many words form the side phrase, or 0 when the first word is no side. After BUY or
// SL a contract word is counted with it, and SideLine takes it off again. "BUY 100" gives 1, "SL
// PLUS" 2 and "BUY CROSS PUT" 3.
int CountZovevSideWords(std::string_view first, std::string_view second, std::string_view third) {
  auto contract = [](std::string_view w) { return WordIs(w, "CALL") || WordIs(w, "PUT") || WordIs(w, "FUTURE"); };
  const char *partner = WordIs(first, "BUY") ? "MINUS" : WordIs(first, "SL") ? "PLUS" : nullptr;
  if (partner) {
    if (second.empty())
      return 1;
    if (WordIs(second, partner) || contract(second))
      return 2;
    if (!WordIs(second, "CROSS"))
      return 1;
    return (WordIs(third, "CALL") || WordIs(third, "PUT")) ? 3 : 2;
  }
  if (WordIs(first, "SSHRT")) {
    if (WordIs(second, "CROSS"))
      return 2;
    if (WordIs(second, "EXEMPT"))
      return WordIs(third, "CROSS") ? 3 : 2;
    return 1;
  }
  return 0;
}

// Zero stands for no fraction, which is unambiguous because ReadFraction refuses a zero numerator.
double ParseZovevFraction(std::string_view word) {
  double value = 0;
  return ReadFraction(word, value) ? value : 0;
}

// Joins a number with a fraction in the next word: "45" and "1/2" give 45.5 and a count of 2. A
// word that is a fraction itself is complete, so "1/2" gives 0.5 and a count of 1. The count tells
// a real 0 from a word that is no number, which also gives 0.
double ParseZovevNumber(std::string_view word, std::string_view next, int *used) {
  int count = 0;
  double value = 0;
  if (ReadFraction(word, value)) {
    count = 1;
  } else if (IsNumberWord(word)) {
    value = PlainNumberValue(word);
    count = 1;
    double fraction = 0;
    if (ReadFraction(next, fraction)) {
      value += fraction;
      count = 2;
    }
  }
  if (used)
    *used = count;
  return value;
}

double ParseZovevStrike(std::string_view word, std::string_view next) { return ParseZovevNumber(word, next); }

// Returns 0 when the words from index on form a price. The target is reset before anything is
// tested, so its earlier value is lost even on failure.
int ParseZovevPriceWords(OrderPriceType &pt, const ZovevWords &words, size_t index) {
  pt = OrderPriceType();
  if (!words.Has(index))
    return 1;
  std::string_view first = words[index];
  std::string_view second = words[index + 1];
  if (WordIs(first, "MKT")) {
    pt.flags |= kPriceMkt;
    if (WordIs(second, "CLO"))
      pt.flags |= kPriceClo;
    else if (WordIs(second, "WOW"))
      pt.flags |= kPriceWow;
    else if (WordIs(second, "OB"))
      pt.flags |= kPriceOb;
    // An unknown second word does not refuse a market price, whereas an unknown word after a
    // number does.
    return 0;
  }
  static const struct {
    std::string_view word;
    int32_t bit;
  } kTypes[] = {
      {"BAS", kPriceBas}, {"CAB", kPriceCab}, {"SPREAD", kPriceSpread}, {"EXCZ", kPriceExcz}, {"CLO", kPriceClo}};
  for (const auto &row : kTypes) {
    if (WordIs(first, row.word)) {
      pt.flags |= row.bit;
      return 0;
    }
  }
  int used = 0;
  double number = ParseZovevNumber(first, second, &used);
  if (used == 0)
    return 1;
  pt.limit = number;
  // A two-word number moves the type word along: in "50 1/4 STP 51" used is 2, so STP is looked
  // for at the third word.
  size_t after = index + static_cast<size_t>(used);
  std::string_view word = words[after];
  if (!words.Has(after) || WordIs(word, "LMT"))
    return 0;
  if (WordIs(word, "OB")) {
    pt.flags |= kPriceOb;
    return 0;
  }
  if (WordIs(word, "WOW")) {
    pt.flags |= kPriceWow;
    return 0;
  }
  if (WordIs(word, "CLO")) {
    pt.flags |= kPriceClo;
    return 0;
  }
  if (!WordIs(word, "STP"))
    return 1;
  // The number before STP is the stop, so it moves out of the limit, and a number after STP
  // becomes the limit. "50 1/4 STP 51" gives stop 50.25 and limit 51; "50 STP" leaves the limit 0.
  pt.stop = number;
  pt.limit = 0;
  if (words.Has(after + 1))
    pt.limit = ParseZovevNumber(words[after + 1], words[after + 2]);
  return 0;
}

// A root ends at a digit or after four characters, so "IBM25" gives "IBM". A word that does not
// begin with a letter loses its last character instead: "1234X" gives "1234".
std::string CopySymbolRoot(std::string_view word) {
  if (word.empty())
    return {};
  if (isalpha(static_cast<unsigned char>(word[0]))) {
    size_t n = 0;
    while (n < word.size() && n < 4 && !isdigit(static_cast<unsigned char>(word[n])))
      ++n;
    return std::string(word.substr(0, n));
  }
  return Cut(word.substr(0, word.size() - 1), 4);
}

void ParseZovevClearingLine(std::string_view line, ZovevClearingBlock &block, bool option) {
  ReadClearingWords(ZovevWords(line),
                    {block.onBehalfOfFirm, block.onBehalfOfSubId, block.clearingCode, block.cmta,
                     block.marketMakerAccount, block.firmCode, block.flag3},
                    option);
}

// --- Customer-extra items

std::string GetDashItemValue(std::string_view key, std::string_view text) {
  if (key.empty() || Holds(key, ' '))
    return {};
  return std::string(customer_extra::FindValue(text, key, {}));
}

void SetCustomerExtraValue(const char *key, const char *value, ZovevOrder &record) {
  // A null key or value leaves the record as it was, while an empty value is still handed to
  // Replace.
  if (!key || !value)
    return;
  record.ReplaceCustomerExtra(customer_extra::Replace(record.customerExtra, key, value, customer_extra::kRecordWrite));
}

std::string GetCustomerExtraValue(const char *key, const ZovevOrder &record) {
  if (!key)
    return {};
  if (!*key || Holds(key, ' '))
    return {};
  return std::string(customer_extra::FindValue(record.customerExtra, key, customer_extra::kRecordRead));
}

// --- Price texts

unsigned PriceFormatFlags(int code, bool plain_prices) {
  // Codes 1 to 8 index the table from 0, so code 5 gives 65. Another code falls back on
  // plain_prices.
  static constexpr unsigned kFlags[] = {0, 17, 33, 1, 65, 129, 2, 4};
  if (code >= 1 && code <= 8)
    return kFlags[code - 1];
  return plain_prices ? 65 : 0;
}

std::string FormatOrderPrice(const OrderPriceType &pt, int code, bool plain_prices) {
  // The word prices return before the numbers are looked at, so a stop or limit stored beside such
  // a flag is not written. When several of these flags are set, the order of the tests decides.
  if (Has(pt.flags, kPriceMkt))
    return Has(pt.flags, kPriceClo) ? "MKT CLO" : "MKT";
  if (Has(pt.flags, kPriceCab))
    return "CAB";
  if (Has(pt.flags, kPriceSpread))
    return "SPREAD";
  if (Has(pt.flags, kPriceExcz))
    return "EXCZ";
  constexpr size_t kRoom = 39;
  const unsigned flags = PriceFormatFlags(code, plain_prices);
  std::string text;
  if (pt.stop != 0)
    text = FormatPriceByFlags(pt.stop, flags) + " STP";
  if (pt.limit != 0) {
    if (!text.empty())
      text += ' ';
    text += FormatPriceByFlags(pt.limit, flags);
    // Cut before the room is measured, so that kRoom - text.size() cannot wrap. A suffix must fit
    // with a character to spare: " CLO" has 4 characters and needs more than 4 left, so it is
    // added up to a length of 34.
    text = Cut(text, kRoom);
    if (Has(pt.flags, kPriceClo) && kRoom - text.size() > 4)
      text += " CLO";
    if (Has(pt.flags, kPriceOb) && kRoom - text.size() > 3)
      text += " OB";
  } else if (Has(pt.flags, kPriceClo)) {
    // Without a limit, CLO stands alone or after a stop; OB is written only beside a limit.
    text += text.empty() ? "CLO" : " CLO";
  }
  return Cut(text, kRoom);
}

// Flags add to one another here, where FormatOrderPrice lets one form win. The stop brings its own
// trailing space so that a limit can follow directly, and the suffix words bring a leading one.
std::string FormatPriceTypeSuffixes(const OrderPriceType &pt, bool plain_prices) {
  const unsigned flags = plain_prices ? 65 : 0;
  std::string text;
  if (Has(pt.flags, kPriceMkt))
    text += "MKT";
  if (pt.stop != 0)
    text += FormatPriceByFlags(pt.stop, flags) + " STP ";
  if (pt.limit != 0)
    text += FormatPriceByFlags(pt.limit, flags);
  static const struct {
    int32_t bit;
    std::string_view word;
  } kWords[] = {{kPriceClo, " CLO"}, {kPriceOb, " OB"},         {kPriceWow, " WOW"},  {kPriceBas, " BAS"},
                {kPriceCab, " CAB"}, {kPriceSpread, " SPREAD"}, {kPriceExcz, " EXCZ"}};
  for (const auto &row : kWords)
    if (Has(pt.flags, row.bit))
      text += row.word;
  return text;
}

std::string FormatYyyymmdd(long yyyymmdd) {
  char text[48];
  // Month and day come out without leading zeros: 20250103 gives "1/3/2025", and a value with a
  // two-digit year such as 250103 gives "1/3/25".
  snprintf(text, sizeof text, "%ld/%ld/%ld", yyyymmdd / 100 % 100, yyyymmdd % 100, yyyymmdd / 10000);
  return text;
}

} // namespace dov
