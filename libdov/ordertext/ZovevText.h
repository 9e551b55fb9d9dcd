#pragma once
// Readers of the line-oriented text order format: the header line every
// router text begins with, ORDER texts (and their acknowledgements), REPORT,
// BUSTED and ADMIN texts, and the small word readers they share. The records
// they fill are those of ZovevOrder.h.
//
// A text counts for at most 511 characters and 32 lines, a line for at most
// 127 characters and 32 words; the rest is ignored. Whole words are compared
// without regard to case, month names and the word beginnings "OUT",
// "PRICE", "B-", "GU", "NX", "NYSE" and "PRIME" exactly.
//
// Parse errors return 1 and write one level-4 line under the source name
// "Zovev3"; the record keeps what was read before the error.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"

namespace dov {

inline constexpr size_t kZovevTextLimit = 511;
inline constexpr size_t kZovevMaxLines = 32;
inline constexpr size_t kZovevLineLimit = 127;
inline constexpr size_t kZovevMaxWords = 32;

// Report and admin bits that ZovevOrder.h leaves unnamed.
inline constexpr uint32_t kRptDif = 1u << 9;
inline constexpr uint32_t kRptNdif = 1u << 10;
inline constexpr uint32_t kRptXch = 1u << 11;
inline constexpr uint32_t kRptFills = 1u << 12; // kRptDone in the dialect's terms
inline constexpr uint32_t kRptOld = 1u << 13;
inline constexpr uint32_t kRptNyse = 1u << 19;
inline constexpr uint32_t kRptPrime = 1u << 20;
inline constexpr uint32_t kRptNx = 1u << 21;
inline constexpr uint32_t kRptReportChg = 1u << 23;
inline constexpr uint32_t kAdmAtOpg = 1u << 11;
inline constexpr uint32_t kAdmTts = 1u << 15;
inline constexpr uint32_t kAdmNamesLater = 1u << 17;
inline constexpr uint32_t kAdmReportChg = 1u << 18;

// The lines of a text (split at line feeds; a closing line feed opens no
// further line). Lines past the last read as empty. The lines view the text,
// which must outlive them.
class ZovevLines {
public:
  explicit ZovevLines(std::string_view text);
  size_t size() const { return m_count; }
  std::string_view operator[](size_t index) const {
    return index < m_count ? std::string_view(m_text + m_lines[index].start, m_lines[index].size) : std::string_view();
  }

private:
  // Offsets into a text of at most kZovevTextLimit characters: nothing to
  // clear when the lines are made, every text read splits its lines.
  struct Line {
    uint16_t start;
    uint16_t size;
  };
  static_assert(kZovevTextLimit <= UINT16_MAX);
  const char *m_text = nullptr;
  std::array<Line, kZovevMaxLines> m_lines;
  size_t m_count = 0;
};

// The words of one line (split at blanks, tabs, carriage returns and line
// feeds). Words past the last read as empty and Has() says false. The words
// view the line, which must outlive them; splitting allocates nothing, as
// every text read splits each of its lines.
class ZovevWords {
public:
  ZovevWords() = default;
  explicit ZovevWords(std::string_view line) : ZovevWords(line, kZovevMaxWords) {}
  // Only the first max_words words (at most kZovevMaxWords), for a reader
  // that looks no further.
  ZovevWords(std::string_view line, size_t max_words);
  // Splits another line in place, as ZovevWords(line, max_words) would (a
  // reader that splits line after line keeps one split).
  void Split(std::string_view line, size_t max_words = kZovevMaxWords);
  size_t size() const { return m_count; }
  bool empty() const { return m_count == 0; }
  bool Has(size_t index) const { return index < m_count; }
  std::string_view operator[](size_t index) const {
    return index < m_count ? std::string_view(m_line + m_words[index].start, m_words[index].size) : std::string_view();
  }
  // The words from index on joined by blanks, at most max characters.
  std::string JoinFrom(size_t index, size_t max) const;

private:
  // Offsets into a line of at most kZovevLineLimit characters keep the
  // split small to build and to copy.
  struct Word {
    uint8_t start;
    uint8_t size;
  };
  static_assert(kZovevLineLimit <= 255);
  const char *m_line = nullptr;
  std::array<Word, kZovevMaxWords> m_words;
  size_t m_count = 0;
};

// The word at index (at most kZovevMaxWords - 1) of the text's first line,
// as ZovevWords(ZovevLines(text)[0])[index] gives it, without splitting the
// rest; empty past the line's last word.
std::string_view ZovevFirstLineWord(std::string_view text, size_t index);

ZovevLines SplitZovevLines(std::string_view text);
ZovevWords SplitZovevWords(std::string_view line);

struct ZovevHeader {
  std::string destination; // 7
  uint32_t sequence = 0;   // 0 for "xxxx"
  char kind = 0;
  int32_t date = 0; // yymmdd
  int32_t time = 0; // hhmmss
};

// 'O', 'R', 'A' or 'E' (a status text 'S' refined by what it says), '?' for
// a bad header or a status text that says nothing known.
char ParseZovevHeader(std::string_view text, ZovevHeader &header);

// --- ORDER texts
// The lines of an order, without the header; the record is not cleared
// first. 0 when read, 1 on error.
int ParseZovevOrder(std::string_view text, ZovevOrder &record);
// A status text "ORDER ACK" / "ORDER SENT" with a header of kind 'O'; the
// record is cleared and the order after that line read. 1 for any other text.
int ParseZovevAck(std::string_view text, ZovevOrder &record);
// An ORDER text into a dialect message (filled only when the text reads).
int ParseZovevText(CZovevFIX &message, std::string_view text);

// --- REPORT, BUSTED and ADMIN texts (whole texts, header included)
// With check_header the header must be of kind 'R' or 'A'.
int ParseZovevReport(std::string_view text, ZovevReport &record, bool check_header);
// The same, with the header line as ParseZovevHeader reads it (whatever the
// return), for a caller that wants its time: the header is read once.
int ParseZovevReport(std::string_view text, ZovevReport &record, bool check_header, ZovevHeader &header);
int ParseZovevBust(std::string_view text, ZovevAdmin &record);
// Busts go to ParseZovevBust; an admin text that does not read as one is
// read as a report and, when that works, carried over.
int ParseZovevAdmin(std::string_view text, ZovevAdmin &record);

// --- Words
// Leading blanks, tabs and line feeds skipped, trailing ones dropped
// (carriage returns stay).
std::string_view TrimZovevText(std::string_view text);
bool IsZovevTif(std::string_view word);
// How many of the words (later ones may be empty) make the side of an order
// line, contract words included; 0 when the first is no side word.
int CountZovevSideWords(std::string_view first, std::string_view second, std::string_view third);
// "3/8" (one word), "12" or "12.5" (one word), "12" "1/2" (two words); 0 with
// no word used for anything else.
double ParseZovevNumber(std::string_view word, std::string_view next, int *used = nullptr);
double ParseZovevFraction(std::string_view word);
double ParseZovevStrike(std::string_view word, std::string_view next);
// Price words from index on ("MKT CLO", "25.5", "24 STP 25", "12 1/2 OB")
// into a cleared price type. 0 when read, 1 when not.
int ParseZovevPriceWords(OrderPriceType &price_type, const ZovevWords &words, size_t index);
// The option root of a word: its leading characters up to a digit when it
// begins with a letter, else all but its last character; at most 4.
std::string CopySymbolRoot(std::string_view word);

// The customer line's identity and clearing items.
struct ZovevClearingBlock {
  std::string onBehalfOfFirm;  // 20
  std::string onBehalfOfSubId; // 9
  std::string clearingCode;    // 3
  int32_t cmta = 0;
  std::string marketMakerAccount; // 9, "M/M"
  std::string firmCode;           // 4
  uint8_t flag3 = 0;
};
void ParseZovevClearingLine(std::string_view line, ZovevClearingBlock &block, bool option);

// --- Customer-extra items of a record ("key-value" separated by blanks)
// Removes the key's item and, for a non-empty value, appends key-value.
void SetCustomerExtraValue(const char *key, const char *value, ZovevOrder &record);
// The key's value, at most 31 characters; empty when absent.
std::string GetCustomerExtraValue(const char *key, const ZovevOrder &record);
// The text after "key-" up to the next blank, of the first item that begins
// with it; empty for a key holding a blank or an empty key or text.
std::string GetDashItemValue(std::string_view key, std::string_view text);

// --- Price texts
// plain_prices: the station's plain price texts ("12.50" rather than
// "12 1/2"); the document turns them on for its orders.
// FormatPriceByFlags flags of a price-decimals code (1 to 8; others the
// plain or default form).
unsigned PriceFormatFlags(int code, bool plain_prices = false);
// "MKT", "MKT CLO", "CAB", "SPREAD", "EXCZ", or stop and limit ("24 STP 25",
// "25 CLO"); at most 39 characters.
std::string FormatOrderPrice(const OrderPriceType &price_type, int code, bool plain_prices = false);
// Every part of the price type: "MKT", "24 STP 25", " CLO", " OB" ...
std::string FormatPriceTypeSuffixes(const OrderPriceType &price_type, bool plain_prices = false);
// "m/d/yyyy" of yyyymmdd.
std::string FormatYyyymmdd(long yyyymmdd);

} // namespace dov
