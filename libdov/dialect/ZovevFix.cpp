/*
 * Turns an order message into a flat text order record and back, and reads and writes the short
 * price texts, such as a price followed by "STP", that such records carry. ReadZovevOrder fills a
 * record from the tags and WriteRecordFields puts a record back into tags, so the letters, bit
 * positions and fallbacks of the two must be changed together. Both work with m_priceType, the
 * message's own copy of the order type, limit and stop, which has to agree with tags 40, 44 and
 * 99. Parsing brings the tags into that copy through TakeParsedPrices, and GetPriceText writes it
 * back through the Sync methods. WriteRecordFields runs only after its callers have opened a raw
 * buffer or a field list.
 */
#include "libdov/dialect/ZovevFix.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "libdov/dialect/DialectCodes.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/NumberText.h"

namespace dov {
namespace {

constexpr const char *kZovevFixSource = "Shared\\DovCPlusPlus\\ZovevFIX";
constexpr size_t kZovevBuildBufferSize = 4096;

bool HasZovevFlag(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

// Text fields of a loaded record are written when not empty, else removed.
void SetTextOrRemove(CDovFix &msg, int tag, const std::string &text) {
  // In raw-buffer mode an empty text does nothing at all. Outside it the removal matters, since a
  // value set earlier would otherwise survive and pass for part of the new record.
  if (!text.empty())
    msg.SetField(tag, text);
  else if (!msg.InRawBufferMode())
    msg.RemoveField(tag);
}

// The same rule for a one-character code, where '\0' stands for "no code". The character is
// wrapped in a terminated two-byte text because the field is set as text.
void SetCharOrRemove(CDovFix &msg, int tag, char c) {
  if (c) {
    const char text[2] = {c, '\0'};
    msg.SetField(tag, text);
  } else if (!msg.InRawBufferMode())
    msg.RemoveField(tag);
}

// Gives the six-digit YYYYMM text of tag 200. Month 3 of year 5 makes 3 + 500 = 503, and as the
// year is below 100 adding 200000 gives "200503"; year 2005 gives the same text directly. A
// two-digit year therefore lands in the 2000s, 99 becoming 2099.
std::string MaturityMonthYearText(long month, long year) {
  long value = month + year * 100;
  if (year < 100)
    value += 200000;
  char text[32];
  snprintf(text, sizeof text, "%06ld", value);
  return text;
}

// The letters are joined without blanks. ReadZovevOrder looks for them one by one at any position,
// so their order carries no meaning there, but the letters themselves must match on both sides.
std::string ExecInstLetters(bool dni, bool dnr, bool aon, bool nh, bool tts) {
  std::string letters;
  if (dni)
    letters += 'E';
  if (dnr)
    letters += 'F';
  if (aon)
    letters += 'G';
  if (nh)
    letters += '1';
  if (tts)
    letters += '8';
  return letters;
}

// The first words of a text split at blanks (at most kMaxWords kept) and how
// many words it has in all.
struct FirstWords {
  static constexpr size_t kMaxWords = 3;
  // Views into the text that was split, so they are valid only as long as that text is.
  std::string_view word[kMaxWords];
  // May exceed kMaxWords, as words beyond the third are counted but not kept. Test it before using
  // an entry of word.
  size_t count = 0;
};

// Only the blank separates words; a tab stays inside its word. Leading, trailing and repeated
// blanks give no empty words, so "20 STP  19.5 X" counts 4 and keeps "20", "STP" and "19.5".
FirstWords SplitWords(std::string_view text) {
  FirstWords words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ')
      ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ')
      ++i;
    if (i > start) {
      if (words.count < FirstWords::kMaxWords)
        words.word[words.count] = text.substr(start, i - start);
      ++words.count;
    }
  }
  return words;
}

// strcasecmp's equality of the C locale, without a copy of the word.
bool WordIs(std::string_view word, std::string_view expected) {
  if (word.size() != expected.size())
    return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the unsigned copies.
    const unsigned char a = static_cast<unsigned char>(word[i]);
    const unsigned char b = static_cast<unsigned char>(expected[i]);
    if (a != b && std::tolower(a) != std::tolower(b))
      return false;
  }
  return true;
}

// The price of a word (at most 31 characters: the words come from a text cut
// there). Plain digits with at most one point read in place, as the price
// reader reads them; anything else goes through the reader.
double WordPrice(std::string_view word) {
  // Decides whether the word may skip the price reader. A sign, a letter, a blank or a second
  // point clears plain, so from_chars never meets an exponent or a minus here.
  bool plain = !word.empty();
  bool point = false;
  for (const char c : word) {
    if (c == '.' && !point)
      point = true;
    else if (c < '0' || c > '9')
      plain = false;
  }
  if (plain) {
    double value = 0;
    // The result counts only if the whole word was used up. A lone "." passes the check above but
    // fails here and goes on to the reader.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc() && end == word.data() + word.size())
      return value;
  }
  // The word is a view without a terminator, and the reader takes a terminated text, so it is
  // copied and cut to what the buffer holds.
  char text[32];
  const size_t n = std::min(word.size(), sizeof text - 1);
  memcpy(text, word.data(), n);
  text[n] = '\0';
  return ParsePriceText(text);
}

// Order-form side word of a code; empty when the code has none.
std::string OrderSideWordOf(char code) {
  // A word starting with '?' is taken as the lookup's mark for an unknown code and dropped, so
  // that it doesn't end up in a record as if it were a side.
  std::string word = dialect::GetSideWord(code, 1);
  return !word.empty() && word[0] == '?' ? std::string() : word;
}

std::string TifWordOf(char code) {
  std::string word = dialect::GetTifNameFromCode(code);
  return !word.empty() && word[0] == '?' ? std::string() : word;
}

// Only a text of exactly six characters is split: "200503" gives month 3 here and year 2005 below,
// anything shorter or longer gives 0. The month is not checked against 1 to 12.
long MonthOf200(const char *text) { return strlen(text) == 6 ? dialect::LeadingLong(text) % 100 : 0; }
long YearOf200(const char *text) { return strlen(text) == 6 ? dialect::LeadingLong(text) / 100 : 0; }

// Clears as well as sets, so a record that is filled a second time doesn't keep flags of the order
// it held before.
void SetBit(uint32_t &flags, uint32_t bit, bool on) {
  if (on)
    flags |= bit;
  else
    flags &= ~bit;
}

// A limit or stop price as the price type takes it: the price itself, and any
// price but zero makes the order no market order.
void TakeIntoPriceType(OrderPriceType &type, double &price, double x) {
  // A zero price leaves the market mark alone, so a market order whose limit and stop are both 0
  // stays a market order.
  if (x != 0)
    type.flags &= ~kPriceMkt;
  price = x;
}

} // namespace

// Keeps the last six digits and puts them in the 2000s: 50307, 1050307 and 20050307 all give
// 20050307. Zero stays 0 and so still means "no date".
unsigned long RecordDateToTransactDate(long date) {
  return date != 0 ? static_cast<unsigned long>(date % 1000000 + 20000000) : 0;
}

// --- Price words

int ParseOrderTypeWords(OrderPriceType &price_type, const char *text) {
  // Returns 0 when the words were understood and 1 when not; a null or blank text is 1. Marks are
  // only ever added to price_type, none are cleared, so the caller decides what it starts from.
  if (!text)
    return 1;
  // No more than 31 characters are split, which also keeps the words within the bound that
  // WordPrice expects.
  const FirstWords words = SplitWords(std::string_view(text, strnlen(text, 31)));
  if (words.count == 0)
    return 1;
  const std::string_view first = words.word[0];
  if (WordIs(first, "MKT")) {
    price_type.flags |= kPriceMkt;
    // An unknown second word is ignored: once the first word is MKT the text counts as understood.
    if (words.count > 1) {
      if (WordIs(words.word[1], "CLO"))
        price_type.flags |= kPriceClo;
      else if (WordIs(words.word[1], "WOW"))
        price_type.flags |= kPriceWow;
      else if (WordIs(words.word[1], "OB"))
        price_type.flags |= kPriceOb;
    }
    return 0;
  }
  // Types that stand alone without a price. Words after them are not looked at.
  struct {
    std::string_view word;
    int32_t bit;
  } const kTypeWords[] = {
      {"BAS", kPriceBas}, {"CAB", kPriceCab}, {"SPREAD", kPriceSpread}, {"EXCZ", kPriceExcz}, {"CLO", kPriceClo}};
  for (const auto &row : kTypeWords) {
    if (WordIs(first, row.word)) {
      price_type.flags |= row.bit;
      return 0;
    }
  }
  // A first word that names no type has to be the price. It is stored before the second word is
  // judged, so limit has already changed even when the function ends by returning 1.
  price_type.limit = WordPrice(first);
  if (words.count < 2 || WordIs(words.word[1], "LMT"))
    return 0;
  if (WordIs(words.word[1], "OB")) {
    price_type.flags |= kPriceOb;
    return 0;
  }
  if (WordIs(words.word[1], "WOW")) {
    price_type.flags |= kPriceWow;
    return 0;
  }
  // In a stop text the first price is the stop, so it moves out of limit. "20 STP 19.5" ends as
  // stop 20 and limit 19.5, while "20 STP" ends as stop 20 and limit 0.
  if (strstr(text, "STP")) {
    price_type.stop = price_type.limit;
    price_type.limit = 0;
    if (words.count > 2)
      price_type.limit = WordPrice(words.word[2]);
    return 0;
  }
  if (WordIs(words.word[1], "CLO")) {
    price_type.flags |= kPriceClo;
    return 0;
  }
  return 1;
}

// Writes the words in a fixed order, with the stop before the limit as ParseOrderTypeWords reads
// them. The market word replaces what text held, whereas the others are appended, so callers
// should pass an empty text. Prices that are zero or negative are left out.
void FormatPriceTypeText(const OrderPriceType &price_type, std::string &text) {
  constexpr size_t kLimit = 126;
  auto append = [&](const std::string &word) {
    // Bounds the text: at 126 characters or more nothing further is added, and a word that runs
    // past the end is cut so that the whole is at most 127 long.
    if (text.size() >= kLimit)
      return;
    if (!text.empty())
      text += ' ';
    text += word;
    if (text.size() > kLimit + 1)
      text.resize(kLimit + 1);
  };
  auto price = [](double x) {
    char buffer[32];
    FormatPriceByFlags(x, buffer, sizeof buffer, 65);
    return std::string(buffer);
  };
  if (price_type.flags & kPriceMkt)
    text = "MKT";
  if (price_type.stop > 0)
    append(price(price_type.stop) + " STP");
  if (price_type.limit > 0)
    append(price(price_type.limit));
  if (price_type.flags & kPriceClo)
    append("CLO");
  if (price_type.flags & kPriceOb)
    append("OB");
  if (price_type.flags & kPriceWow)
    append("WOW");
  if (price_type.flags & kPriceBas)
    append("BAS");
  if (price_type.flags & kPriceCab)
    append("CAB");
}

// --- The order kind's price synchronisation (on every message: the
// conversion to a text record uses it for any kind)

char CDovFix::SyncOrdType() {
  // Brings tag 40 in line with m_priceType and returns the code that then holds for the message.
  char c = m_priceType.GetFixOrdType();
  char v = GetFieldText(tag::kOrdType)[0];
  if (v == c)
    return c;
  // These two codes stay as received even though the price type yields another one; overwriting
  // them would lose what the sender asked for.
  if (v == 'P' || v == 'F')
    return v;
  SetCharField(tag::kOrdType, c, false);
  return c;
}

// Brings tag 44 in line with the limit of m_priceType. A difference of up to 0.000001 counts as
// none, so a price that already agrees keeps its text as it came and the message is not changed
// without need.
double CDovFix::SyncPrice() {
  double x = m_priceType.limit;
  if (std::fabs(x - FieldDoubleOf(tag::kPrice)) > 0.000001) {
    SetDoubleField(tag::kPrice, x, 6);
    KeepWrittenPrice(tag::kPrice, x);
  }
  return x;
}

// The same for the stop and tag 99, with the same tolerance.
double CDovFix::SyncStopPrice() {
  double x = m_priceType.stop;
  if (std::fabs(x - FieldDoubleOf(tag::kStopPx)) > 0.000001) {
    SetDoubleField(tag::kStopPx, x, 6);
    KeepWrittenPrice(tag::kStopPx, x);
  }
  return x;
}

// Not a plain getter. A price text already in the message is returned as it is, but without one
// the call may rewrite tags 40, 44 and 99. Code that needs those tags as received must read them
// first, as ReadZovevOrder does.
std::string CDovFix::GetPriceText() {
  const char *text = GetFieldText(tag::kPriceText);
  if (*text)
    return text;
  // The words are those of the type written back into tags 40, 44 and 99,
  // whose prices the message keeps; it keeps the type marks it had (a close
  // mark beside a stop, say, which tag 40 cannot carry), so that a later
  // read fills the same record.
  const int32_t marks = m_priceType.flags;
  m_priceType.SetFromFixOrdType(SyncOrdType());
  m_priceType.limit = SyncPrice();
  m_priceType.stop = SyncStopPrice();
  std::string words;
  FormatPriceTypeText(m_priceType, words);
  m_priceType.flags = marks;
  return words;
}

// --- Conversion to the text order record

int CDovFix::ToZovevOrder(ZovevOrder &r) {
  // Returns 0 for a usable record and 1 for a refused one. The record is written to in both cases,
  // so after a 1 its contents must not be used.
  const std::optional<dialect::FieldRefusal> refused = ReadZovevOrder(r);
  if (!refused)
    return 0;
  BugOutLog(1, kZovevFixSource, __LINE__, "Order refused: %s", refused->error.Describe().c_str());
  return 1;
}

// Fills the whole record first and reports refusals at the end. Failed reads are held in local
// NumberOr values until then, while the record gets 0 in their place. Flags are set or cleared one
// by one, so r may hold an earlier order.
std::optional<dialect::FieldRefusal> CDovFix::ReadZovevOrder(ZovevOrder &r) {
  // The message's values, found in one walk.
  FieldTable fields(*this);
  // The prices are read before GetPriceText synchronises the price type into
  // tags 44 and 99, which would write over a refused text.
  const NumberOr<double> limit = PriceOf(fields, tag::kPrice);
  const NumberOr<double> stop = PriceOf(fields, tag::kStopPx);
  const NumberOr<double> strike = fields.NonNegativePrice(tag::kStrikePrice);
  const NumberOr<double> cancel_price = fields.Price(tag::kCancelPrice);
  const NumberOr<double> cancel_stop_price = fields.Price(tag::kCancelStopPrice);
  const NumberOr<double> changed_strike = fields.NonNegativePrice(tag::kChangedStrikePrice);
  const NumberOr<double> changed_price = fields.Price(tag::kChangedPrice);
  const NumberOr<double> changed_stop = fields.Price(tag::kChangedStopPx);
  // Puts 0 into the record for a price that could not be read. The failed read itself is checked
  // at the end, which is what keeps that 0 from passing as a real price.
  auto value = [](const NumberOr<double> &read) { return read.ok() ? *read : 0.0; };
  using dialect::Cut;
  using dialect::CutC;
  const char *deliver_to = fields.Text(tag::kDeliverToCompID);
  dialect::AssignCut(r.destination, *deliver_to ? deliver_to : fields.Text(tag::kClearingFirm), 7);
  // The branch inside the order id comes first and the separate branch tag serves only when the id
  // yields none. The sequence below follows the same rule, with anything under 1 counting as none.
  std::string branch = GetClOrdIDBranch();
  dialect::AssignCut(r.branch, branch.empty() ? std::string(fields.Text(tag::kBranch)) : branch, 7);
  r.sequence = static_cast<int32_t>(GetClOrdIDSequence());
  if (r.sequence < 1 && fields.Has(tag::kSequence))
    r.sequence = static_cast<int32_t>(fields.Int(tag::kSequence));
  // Drops the century, 20050307 becoming 50307; RecordDateToTransactDate puts it back on the way
  // out.
  r.date = static_cast<int32_t>(GetTransactDate() % 1000000);
  r.time = static_cast<int32_t>(GetTransactTime());
  dialect::AssignCut(r.exchange, fields.Text(tag::kSecurityExchange), 3);
  dialect::AssignCut(r.routing, fields.Text(tag::kRoutingID), 7);
  dialect::AssignCut(r.routing2, fields.Text(tag::kRouting2), 7);
  dialect::AssignCut(r.booth, fields.Text(tag::kBoothCode), 7);

  const std::string exec_inst = fields.Text(tag::kExecInst);
  auto inst = [&](char c) { return exec_inst.find(c) != std::string::npos; };
  long cancel_bits = fields.Int(tag::kCancelBits);
  // Only the first character of these codes counts. An empty text yields '\0', which matches
  // neither code of a pair, so both flags, such as cash and next day, end up cleared.
  char settlement = fields.Text(tag::kSettlmntTyp)[0];
  char open_close = fields.Text(tag::kOpenClose)[0];
  char customer_or_firm = fields.Text(tag::kCustomerOrFirm)[0];
  char tag10003 = fields.Text(tag::kCapacityWord)[0];
  char covered = fields.Text(tag::kCoveredOrUncovered)[0];
  const char *bd = fields.Text(tag::kBrokerDealer);
  long status = fields.Int(tag::kOrderStatusBits);
  bool option = strcmp(fields.Text(tag::kSecurityType), "OPT") == 0;
  char put_or_call = fields.Text(tag::kPutOrCall)[0];
  uint32_t &f = r.flags;
  SetBit(f, kOrdPossDupe, fields.Text(tag::kPossDupFlag)[0] == '1');
  SetBit(f, kOrdCxl, IsCancel());
  SetBit(f, kOrdBal, (cancel_bits & 2) != 0);
  SetBit(f, kOrdAon, inst('G'));
  SetBit(f, kOrdDnr, inst('F'));
  SetBit(f, kOrdDni, inst('E'));
  SetBit(f, kOrdCash, settlement == '1');
  SetBit(f, kOrdNd, settlement == '2');
  SetBit(f, kOrdTts, inst('8'));
  SetBit(f, kOrdOpen, open_close == 'O');
  SetBit(f, kOrdClose, open_close == 'C');
  SetBit(f, kOrdFirm, customer_or_firm == '1');
  SetBit(f, kOrdCust, customer_or_firm == '0');
  SetBit(f, kOrdNmem, tag10003 == '0');
  SetBit(f, kOrdPrin, tag10003 == '1');
  SetBit(f, kOrdCvrd, covered == '0');
  SetBit(f, kOrdUncvrd, covered == '1');
  // Any text other than an empty one or exactly "0" sets the mark.
  SetBit(f, kOrdBd, *bd && strcmp(bd, "0") != 0);
  // Bits 0 to 4 of the status go to flag bits 18 to 22: a status of 5 sets 18 and 20.
  // WriteRecordFields shifts them back by the same 18, so these flags must stay next to each other
  // and in this order.
  for (int bit = 0; bit < 5; ++bit)
    SetBit(f, 1u << (18 + bit), (status >> bit) & 1);
  // Put and call count only when the security type is "OPT"; tag 201 on another type of security
  // sets neither flag.
  SetBit(f, kOrdPut, option && put_or_call == '0');
  SetBit(f, kOrdCall, option && put_or_call == '1');
  SetBit(f, kOrdFuture, strcmp(fields.Text(tag::kSecurityType), "FUT") == 0);
  SetBit(f, kOrdProduct2, fields.Text(tag::kProduct)[0] == '2');
  SetBit(f, kOrdNh, inst('1'));
  SetBit(f, kOrdCxlMkt, (cancel_bits & 4) != 0);

  dialect::AssignCut(r.side, OrderSideWordOf(fields.Text(tag::kSide)[0]), 23);
  const NumberOr<int32_t> quantity = fields.Quantity(tag::kOrderQty);
  r.quantity = quantity.ok() ? *quantity : 0;
  dialect::AssignCut(r.symbol, GetFullSymbol(), 19);
  const NumberOr<int32_t> maturity_day = fields.MaturityDay(tag::kMaturityDay);
  r.maturityDay = static_cast<int8_t>(maturity_day.ok() ? *maturity_day : 0);
  r.maturityMonth = static_cast<int32_t>(GetMaturityMonth());
  r.maturityYear = static_cast<int32_t>(YearOf200(fields.Text(tag::kMaturityMonthYear)));
  r.strike = value(strike);
  r.priceType = m_priceType;
  dialect::AssignCut(r.priceText, GetPriceText(), 31);
  // The price type was written back into the message.
  fields.WalkIfChanged();
  r.sellerDays = static_cast<int32_t>(fields.Int(tag::kSellerDays));
  dialect::AssignCut(r.tif, TifWordOf(fields.Text(tag::kTimeInForce)[0]), 3);
  r.capacity = fields.Text(tag::kRule80A)[0];
  const NumberOr<int32_t> leaves = fields.Quantity(tag::kLeavesQty);
  r.leaves = leaves.ok() ? *leaves : 0;
  r.cancelPrice = value(cancel_price);
  r.cancelStopPrice = value(cancel_stop_price);

  long change_bits = fields.Int(tag::kChangeBits);
  uint32_t &c = r.changeFlags;
  // Bit 0 of this tag belongs to the order's own flags, while bits 1 to 3 go to the change flags.
  SetBit(f, kOrdTag10009Bit0, change_bits & 1);
  // A cancel/replace request, message type "G", counts as a replacing change even when the bit
  // itself is not set.
  SetBit(c, kChgCxl, (change_bits & 2) != 0 || strcmp(fields.Text(tag::kMsgType), "G") == 0);
  SetBit(c, kChgOr, (change_bits & 4) != 0);
  SetBit(c, kChgSw, (change_bits & 8) != 0);
  const std::string changed_inst = fields.Text(tag::kChangedExecInst);
  auto changed = [&](char ch) { return changed_inst.find(ch) != std::string::npos; };
  SetBit(c, kChgDni, changed('E'));
  SetBit(c, kChgDnr, changed('F'));
  SetBit(c, kChgAon, changed('G'));
  SetBit(c, kChgNh, changed('1'));
  SetBit(c, kChgTts, changed('8'));
  char changed_settlement = fields.Text(tag::kChangedSettlmntTyp)[0];
  SetBit(c, kChgCash, changed_settlement == '1');
  SetBit(c, kChgNd, changed_settlement == '2');
  long instrument_bits = fields.Int(tag::kChangedContractBits);
  // Bits 0 to 3 go to change bits 18 to 21, again undone by a shift of 18 in WriteRecordFields.
  for (int bit = 0; bit < 4; ++bit)
    SetBit(c, 1u << (18 + bit), (instrument_bits >> bit) & 1);
  // Here a clear bit has a meaning of its own: it sets the opposite flag. A value of 5 gives open,
  // customer, NMEM and uncovered. The block is limited to puts and calls because otherwise a
  // missing tag, read as 0, would mark any change as close, customer, principal and uncovered.
  if (c & (kChgPut | kChgCall)) {
    long v = fields.Int(tag::kChangedOptionBits);
    SetBit(c, kChgOpen, v & 1);
    SetBit(c, kChgClose, !(v & 1));
    SetBit(c, kChgFirm, v & 2);
    SetBit(c, kChgCust, !(v & 2));
    SetBit(c, kChgNmem, v & 4);
    SetBit(c, kChgPrin, !(v & 4));
    SetBit(c, kChgCvrd, v & 8);
    SetBit(c, kChgUncvrd, !(v & 8));
    SetBit(c, kChgBd, v & 16);
  }
  dialect::AssignCut(r.changedSide, OrderSideWordOf(fields.Text(tag::kChangedSide)[0]), 23);
  const NumberOr<int32_t> changed_quantity = fields.Quantity(tag::kChangedOrderQty);
  r.changedQuantity = changed_quantity.ok() ? *changed_quantity : 0;
  dialect::AssignCut(r.changedSymbol, fields.Text(tag::kChangedSymbol), 19);
  const NumberOr<int32_t> changed_maturity_day = fields.MaturityDay(tag::kChangedMaturityDay);
  r.changedMaturityDay = static_cast<int8_t>(changed_maturity_day.ok() ? *changed_maturity_day : 0);
  r.changedMaturityMonth = static_cast<int32_t>(MonthOf200(fields.Text(tag::kChangedMaturityMonthYear)));
  r.changedMaturityYear = static_cast<int32_t>(YearOf200(fields.Text(tag::kChangedMaturityMonthYear)));
  r.changedStrike = value(changed_strike);
  // The type is set before its prices, the order GetPriceText uses too, so that the prices are
  // what is stored last.
  r.changedPriceType.SetFromFixOrdType(fields.Text(tag::kChangedOrdType)[0]);
  r.changedPriceType.limit = value(changed_price);
  r.changedPriceType.stop = value(changed_stop);
  dialect::AssignCut(r.changedText, fields.Text(tag::kChangedPriceText), 31);
  r.changedSellerDays = static_cast<int32_t>(fields.Int(tag::kChangedSellerDays));
  dialect::AssignCut(r.changedTif, TifWordOf(fields.Text(tag::kChangedTimeInForce)[0]), 3);
  r.changedCapacity = fields.Text(tag::kChangedRule80A)[0];
  const NumberOr<int32_t> changed_leaves = fields.Quantity(tag::kChangedLeavesQty);
  r.changedLeaves = changed_leaves.ok() ? *changed_leaves : 0;
  dialect::AssignCut(r.changedRouting, fields.Text(tag::kChangedRouting), 31);

  std::string orig_branch = GetOrigClOrdIDBranch();
  dialect::AssignCut(r.replacedBranch, orig_branch.empty() ? std::string(fields.Text(tag::kOrigBranch)) : orig_branch,
                     7);
  // Same fallback as for the order's own sequence: the separate tag is used only if the original
  // order id gives nothing above 0.
  r.replacedSequence = static_cast<int32_t>(GetOrigClOrdIDSequence());
  if (r.replacedSequence < 1 && fields.Has(tag::kOrigSequence))
    r.replacedSequence = static_cast<int32_t>(fields.Int(tag::kOrigSequence));
  r.replacedDate = static_cast<int32_t>(GetOrigOrderDate());
  r.tag10028 = static_cast<int32_t>(fields.Int(tag::kOrderNumber));
  dialect::AssignCut(r.account, fields.Text(tag::kAccount), 19);
  dialect::AssignCut(r.giveUp, fields.Text(tag::kExecBroker), 7);
  dialect::AssignCut(r.targetLocation, fields.Text(tag::kTargetLocationID), 15);
  r.ReplaceCustomerExtra(GetCustomerExtraText());
  dialect::AssignCut(r.onBehalfOfCompId, fields.Text(tag::kOnBehalfOfCompID), 20);
  dialect::AssignCut(r.onBehalfOfSubId, fields.Text(tag::kOnBehalfOfSubID), 9);
  dialect::AssignCut(r.onBehalfOfLocation, fields.Text(tag::kOnBehalfOfLocation), 3);
  r.cmta = static_cast<int32_t>(fields.Int(tag::kCmta));
  dialect::AssignCut(r.marketMaker, fields.Text(tag::kMarketMaker), 9);
  dialect::AssignCut(r.marketMakerId, fields.Text(tag::kFirmCode), 4);
  const char *flag3 = fields.Text(tag::kFlag3);
  r.flag3 = *flag3 && strcmp(flag3, "0") != 0 ? 1 : 0;
  // A quantity that is signed or past 32 bits, a maturity day that is no
  // day, or a price that is no price is no order: the record is refused as a
  // whole, never applied with a count or price of 0 or a wrapped one.
  std::optional<dialect::FieldRefusal> refused;
  using dialect::NoteRefusal;
  for (const NumberOr<int32_t> *read : {&quantity, &leaves, &changed_quantity, &changed_leaves})
    NoteRefusal(refused, "quantity", *read);
  for (const NumberOr<int32_t> *read : {&maturity_day, &changed_maturity_day})
    NoteRefusal(refused, "maturity day", *read);
  // limit and stop were read for this check alone, as the record takes its prices from
  // m_priceType. Without them an unreadable tag 44 or 99 would go unnoticed.
  for (const NumberOr<double> *read :
       {&limit, &stop, &strike, &cancel_price, &cancel_stop_price, &changed_strike, &changed_price, &changed_stop})
    NoteRefusal(refused, "price", *read);
  return refused;
}

// --- CZovevFIX

CZovevFIX::CZovevFIX(int32_t kind) : m_kind(kind) {}

// Supplies a missing message type; one that is present is never changed. Only orders, and reports
// that have neither an execution type nor an order status, are filled in.
void CZovevFIX::FillMsgType() {
  if (HasField(tag::kMsgType))
    return;
  bool report_without_status = m_kind == kReport && !HasField(tag::kExecType) && !HasField(tag::kOrdStatus);
  if (m_kind != kOrder && !report_without_status)
    return;
  long status = GetFieldInt(tag::kOrderStatusBits);
  // The later tests override the earlier ones: replace beats cancel, and cancel beats the status
  // bit. A cancel that leaves 300 shares open becomes 14 and goes out as "G", a change of the
  // order, while one that leaves 0 becomes 9 and goes out as "F".
  int kase = HasField(tag::kOrderStatusBits) && (status & 1) ? 5 : 1;
  if (IsCancel())
    kase = GetLeavesQty() != 0 ? 14 : 9;
  if (IsReplace())
    kase = 10;
  if (m_kind == kOrder) {
    const char *type = kase == 5 ? "8" : kase == 9 ? "F" : (kase == 10 || kase == 14) ? "G" : "D";
    SetField(tag::kMsgType, type);
    return;
  }
  SetField(tag::kMsgType, "8");
  if (kase == 5) {
    SetField(tag::kOrdStatus, "0");
    SetField(tag::kExecType, "0");
    return;
  }
  // A report gets the same code in both tags: "6" is pending cancel, "E" pending replace and "0"
  // new in FIX 4.2.
  const char *status_text = kase == 9 ? "6" : (kase == 10 || kase == 14) ? "E" : "0";
  SetField(tag::kExecType, status_text);
  SetField(tag::kOrdStatus, status_text);
}

// The type has to be there before the base class formats the fields. It is stored in the message,
// so formatting can change the message.
int CZovevFIX::Format(std::string &out, bool raw) {
  FillMsgType();
  return CDovFix::Format(out, raw);
}

// With keep_as_read the price step is skipped: the tags stay exactly as received and m_priceType
// is not brought up to date from them here. The result is the count that Parse returned.
int CZovevFIX::ParseOrder(std::string_view text, bool raw, bool keep_as_read) {
  int count = Parse(text, raw);
  if (!keep_as_read)
    TakeParsedPrices();
  return count;
}

// Does the same from a message that has already been parsed, copying its result instead of reading
// the text again.
int CZovevFIX::ParseOrderFrom(const CDovFix &parsed, bool keep_as_read) {
  int count = CopyParse(parsed);
  if (!keep_as_read)
    TakeParsedPrices();
  return count;
}

// Takes the prices into m_priceType but leaves tags 44 and 99 untouched, for a caller that only
// wants to fill a record from the message.
int CZovevFIX::ParseOrderForRecord(const CDovFix &parsed) {
  int count = CopyParse(parsed);
  TakeParsedPrices(false);
  return count;
}

void CZovevFIX::TakeParsedPrices(bool pricesWrittenBack) {
  // The type must come before the prices, because a price other than zero then clears the market
  // mark. In the other order the type could bring the mark back beside a price.
  SetOrdTypeFromFix(GetFieldText(tag::kOrdType)[0]);
  // A price that is no price stays as it came, so the record readers refuse
  // the message instead of taking its leading digits.
  if (const NumberOr<double> limit = ReadPriceField(tag::kPrice)) {
    if (pricesWrittenBack)
      SetPrice(*limit);
    else
      TakeIntoPriceType(m_priceType, m_priceType.limit, *limit);
  }
  if (const NumberOr<double> stop = ReadPriceField(tag::kStopPx)) {
    if (pricesWrittenBack)
      SetStopPrice(*stop);
    else
      TakeIntoPriceType(m_priceType, m_priceType.stop, *stop);
  }
}

// Changes the tag and m_priceType together, so the Sync methods find nothing to correct later. A
// price of 0 means no price: the tag is removed, except while a message is being built, and the
// market mark is left as it is.
void CZovevFIX::SetPrice(double x) {
  if (x != 0)
    SetDoubleField(tag::kPrice, x, 6);
  else
    RemoveUnlessBuilding(tag::kPrice);
  KeepWrittenPrice(tag::kPrice, x);
  TakeIntoPriceType(m_priceType, m_priceType.limit, x);
}

// The counterpart for the stop price, with the same handling of 0.
void CZovevFIX::SetStopPrice(double x) {
  if (x != 0)
    SetDoubleField(tag::kStopPx, x, 6);
  else
    RemoveUnlessBuilding(tag::kStopPx);
  KeepWrittenPrice(tag::kStopPx, x);
  TakeIntoPriceType(m_priceType, m_priceType.stop, x);
}

// Returns 0 on success and -1 if the buffer could not be started. The fields are first built as
// raw text, which the base class then parses back into this message; ParseOrder's price step is
// not run, as SetPrice and SetStopPrice have already filled m_priceType.
int CZovevFIX::LoadFromZovevOrder(const ZovevOrder &r) {
  if (!BeginRawBuffer(kZovevBuildBufferSize))
    return -1;
  WriteRecordFields(r);
  FinishRawBuffer([this](const std::string &built) { CDovFix::Parse(built, true); });
  return 0;
}

// Formats a record through a field list instead of a raw buffer. A return of 0 means that nothing
// was written, unlike in LoadFromZovevOrder, where 0 is success. The type is checked before the
// list is begun, so a refused call starts no list.
int CZovevFIX::FormatOrderFromRecord(const ZovevOrder &r, std::span<const FieldValue> after,
                                     std::span<const int> removed, std::string &out, std::vector<FieldValue> &fields) {
  // The type is the caller's: none would be filled from the fields.
  bool typed = false;
  for (const FieldValue &f : after)
    typed = typed || (f.tag == tag::kMsgType && !f.value.empty());
  if (!typed || !BeginFieldList(kZovevBuildBufferSize))
    return 0;
  WriteRecordFields(r);
  return FormatListAsElement(after, removed, out, fields);
}

void CZovevFIX::WriteRecordFields(const ZovevOrder &r) {
  const uint32_t f = r.flags;
  const uint32_t c = r.changeFlags;
  SetField(tag::kDeliverToCompID, r.destination);
  // The branch is stored twice, through SetBranch and in its own tag, which ReadZovevOrder falls
  // back on when the order id yields no branch.
  if (!r.branch.empty()) {
    SetBranch(r.branch.c_str());
    SetField(tag::kBranch, r.branch);
  }
  SetSequence(r.sequence);
  // Either part is enough to write the tag. Date 50307 with time 93005 gives "20050307-09:30:05";
  // a time without a date gives eight zeros before the dash.
  if (r.date != 0 || r.time != 0) {
    // Such a date is only logged. The tag is still written, from the last six digits of the date.
    if (r.date > 1009999)
      BugOutLog(1, kZovevFixSource, __LINE__,
                "CZovevFIX::LoadFromZovevOrder(): ZovevOrder contains invalid date format (BrSeq:%s-%i)",
                r.branch.c_str(), r.sequence);
    char text[64];
    // A negative time is written as midnight, since converting it to unsigned would turn it into a
    // huge number.
    unsigned long t = static_cast<unsigned long>(r.time < 0 ? 0 : r.time);
    snprintf(text, sizeof text, "%08lu-%02lu:%02lu:%02lu", RecordDateToTransactDate(r.date), t / 10000, t / 100 % 100,
             t % 100);
    SetField(tag::kTransactTime, text);
  }
  SetField(tag::kSecurityExchange, r.exchange);
  SetField(tag::kRoutingID, r.routing);
  SetField(tag::kRouting2, r.routing2);
  SetField(tag::kBoothCode, r.booth);
  SetTextOrRemove(*this, tag::kPossDupFlag, HasZovevFlag(f, kOrdPossDupe) ? "1" : "");
  int cancel_bits =
      (HasZovevFlag(f, kOrdCxl) ? 1 : 0) | (HasZovevFlag(f, kOrdBal) ? 2 : 0) | (HasZovevFlag(f, kOrdCxlMkt) ? 4 : 0);
  if (cancel_bits)
    SetIntField(tag::kCancelBits, cancel_bits);
  SetTextOrRemove(*this, tag::kExecInst,
                  ExecInstLetters(HasZovevFlag(f, kOrdDni), HasZovevFlag(f, kOrdDnr), HasZovevFlag(f, kOrdAon),
                                  HasZovevFlag(f, kOrdNh), HasZovevFlag(f, kOrdTts)));
  // Cash comes before next day, and both before the seller's option '8', which is used only when a
  // number of days is given. The code 0 stands for none of them.
  SetSettlmntTyp(HasZovevFlag(f, kOrdCash) ? '1' : HasZovevFlag(f, kOrdNd) ? '2' : r.sellerDays > 0 ? '8' : 0);
  // In this and the next three pairs the flag tested first wins if both are set: open, firm,
  // principal, uncovered. If neither is set the tag isn't written, so the reader can tell
  // "unknown" from either choice.
  if (HasZovevFlag(f, kOrdOpen) || HasZovevFlag(f, kOrdClose))
    SetField(tag::kOpenClose, HasZovevFlag(f, kOrdOpen) ? "O" : "C");
  if (HasZovevFlag(f, kOrdFirm) || HasZovevFlag(f, kOrdCust))
    SetCustomerOrFirm(HasZovevFlag(f, kOrdFirm) ? '1' : '0');
  if (HasZovevFlag(f, kOrdPrin) || HasZovevFlag(f, kOrdNmem))
    SetTag10003(HasZovevFlag(f, kOrdPrin) ? '1' : '0');
  if (HasZovevFlag(f, kOrdUncvrd) || HasZovevFlag(f, kOrdCvrd))
    SetCoveredOrUncovered(HasZovevFlag(f, kOrdUncvrd) ? '1' : '0');
  // Takes flag bits 18 to 22 back down to 0 to 4, the reverse of the loop in ReadZovevOrder.
  SetTag10005(static_cast<long>((f >> 18) & 0x1F));
  if (HasZovevFlag(f, kOrdCall) || HasZovevFlag(f, kOrdPut))
    SetPutOrCall(HasZovevFlag(f, kOrdCall) ? '1' : '0');
  // An option mark beats a future mark, as the one tag can hold only one of the two types.
  if (HasZovevFlag(f, kOrdCall) || HasZovevFlag(f, kOrdPut))
    SetField(tag::kSecurityType, "OPT");
  else if (HasZovevFlag(f, kOrdFuture))
    SetField(tag::kSecurityType, "FUT");
  SetTextOrRemove(*this, tag::kProduct, HasZovevFlag(f, kOrdProduct2) ? "2" : "");
  SetSide(dialect::GetFixSideCode(r.side.c_str()));
  SetOrderQty(r.quantity);
  SetSymbol(r.symbol.c_str());
  SetMaturityDay(r.maturityDay);
  if (r.maturityYear > 0 && r.maturityMonth != 0)
    SetField(tag::kMaturityMonthYear, MaturityMonthYearText(r.maturityMonth, r.maturityYear));
  SetStrikePrice(r.strike);
  // Type first, then prices, for the same reason as in TakeParsedPrices: a nonzero limit or stop
  // has to have the last word on the market mark.
  SetOrdTypeFromFix(r.priceType.GetFixOrdType());
  SetPrice(r.priceType.limit);
  SetStopPrice(r.priceType.stop);
  // When the record brings its own price text, GetPriceText later returns that text unchanged
  // instead of forming one from the prices.
  SetTextOrRemove(*this, tag::kPriceText, r.priceText);
  SetSellerDays(r.sellerDays);
  SetCharOrRemove(*this, tag::kTimeInForce, dialect::GetTifCode(r.tif.c_str()));
  SetRule80A(r.capacity);
  SetLeavesQty(r.leaves);
  SetTag10007(r.cancelPrice);
  SetTag10008(r.cancelStopPrice);
  // Gathers one bit from the order flags and three from the change flags into a single number: a
  // replacing change with the OR mark, for example, gives 2 + 4 = 6.
  SetTag10009((HasZovevFlag(f, kOrdTag10009Bit0) ? 1 : 0) | (HasZovevFlag(c, kChgCxl) ? 2 : 0) |
              (HasZovevFlag(c, kChgOr) ? 4 : 0) | (HasZovevFlag(c, kChgSw) ? 8 : 0));
  SetTextOrRemove(*this, tag::kChangedExecInst,
                  ExecInstLetters(HasZovevFlag(c, kChgDni), HasZovevFlag(c, kChgDnr), HasZovevFlag(c, kChgAon),
                                  HasZovevFlag(c, kChgNh), HasZovevFlag(c, kChgTts)));
  SetTag10011(HasZovevFlag(c, kChgCash) ? '1' : HasZovevFlag(c, kChgNd) ? '2' : r.changedSellerDays > 0 ? '8' : 0);
  SetTag10012(static_cast<long>((c >> 18) & 0xF));
  if (HasZovevFlag(c, kChgPut) || HasZovevFlag(c, kChgCall)) {
    // Close, customer, principal and uncovered have no bits of their own; the reader takes them
    // from the clear ones. An open, covered change gives 1 + 8 = 9.
    long v = (HasZovevFlag(c, kChgOpen) ? 1 : 0) | (HasZovevFlag(c, kChgFirm) ? 2 : 0) |
             (HasZovevFlag(c, kChgNmem) ? 4 : 0) | (HasZovevFlag(c, kChgCvrd) ? 8 : 0) |
             (HasZovevFlag(c, kChgBd) ? 16 : 0);
    SetTag10004(v);
  }
  SetCharOrRemove(*this, tag::kChangedSide, dialect::GetFixSideCode(r.changedSide.c_str()));
  SetTag10014(r.changedQuantity);
  SetTextOrRemove(*this, tag::kChangedSymbol, r.changedSymbol);
  SetTag10071(r.changedMaturityDay);
  if (r.changedMaturityYear > 0 && r.changedMaturityMonth > 0)
    SetField(tag::kChangedMaturityMonthYear, MaturityMonthYearText(r.changedMaturityMonth, r.changedMaturityYear));
  SetTag10017(r.changedStrike);
  SetCharOrRemove(*this, tag::kChangedOrdType, r.changedPriceType.GetFixOrdType());
  SetTag10019(r.changedPriceType.limit);
  SetTag10020(r.changedPriceType.stop);
  SetTextOrRemove(*this, tag::kChangedPriceText, r.changedText);
  SetTag10022(r.changedSellerDays);
  SetCharOrRemove(*this, tag::kChangedTimeInForce, dialect::GetTifCode(r.changedTif.c_str()));
  SetCharOrRemove(*this, tag::kChangedRule80A, r.changedCapacity);
  SetTag10025(r.changedLeaves);
  SetTextOrRemove(*this, tag::kChangedRouting, r.changedRouting);
  // The original order id needs all three parts, so it is left out if any is missing. Date 50307
  // is split into 5, 3 and 7 for the letters; with branch "AB" and sequence 12 the text ends in
  // "-AB-12".
  if (!r.replacedBranch.empty() && r.replacedSequence > 0 && r.replacedDate > 0) {
    std::string letters = EncodeDateLetters(r.replacedDate / 10000, r.replacedDate / 100 % 100, r.replacedDate % 100);
    char text[96];
    snprintf(text, sizeof text, "%s-%s-%d", letters.c_str(), r.replacedBranch.c_str(), r.replacedSequence);
    SetField(tag::kOrigClOrdID, text);
  }
  SetTag10028(r.tag10028);
  SetField(tag::kAccount, r.account);
  SetField(tag::kExecBroker, r.giveUp);
  SetField(tag::kTargetLocationID, r.targetLocation);
  SetTextOrRemove(*this, tag::kBrokerDealer, HasZovevFlag(f, kOrdBd) ? "1" : "");
  SetCustomerExtra(r.customerExtra.c_str());
  SetField(tag::kOnBehalfOfCompID, r.onBehalfOfCompId);
  SetField(tag::kOnBehalfOfSubID, r.onBehalfOfSubId);
  SetField(tag::kOnBehalfOfLocation, r.onBehalfOfLocation);
  SetTag10029(r.cmta);
  SetField(tag::kMarketMaker, r.marketMaker);
  SetField(tag::kFirmCode, r.marketMakerId);
  SetTextOrRemove(*this, tag::kFlag3, r.flag3 ? "1" : "");
  // The "TA" item of the customer extra is also sent as the sender's sub id. Without such an item,
  // no sub id is set here.
  std::string trader = dialect::FindTokenValue("TA", r.customerExtra.c_str());
  if (!trader.empty())
    SetField(tag::kSenderSubID, trader);
}

} // namespace dov
