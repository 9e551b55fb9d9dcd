/*
 * Fills, reads and formats one order request held as a fixed-layout block of bytes, which ToImage
 * and FromImage move whole. Text setters copy into zero-filled fields, and the flag and price
 * setters also switch off whatever contradicts the new value. SetPriceText turns price words into
 * flag bits and two prices, and GetPriceText rebuilds the words from those. The customer extra is
 * a blank-separated line of items: FormatCustomerExtra builds it from the fields, while
 * ParseCustomerExtra and zput_CustomerExtraOnly clear the item fields and refill them through the
 * shared ReadCodes and ReadOneLetterItem.
 */
#include "app/foundation/NewOrderRequest.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <vector>

#include "libdov/dialect/CustomerExtra.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

// The stored image is the struct's bytes, so the struct must have exactly the
// file's layout: no hidden padding and every field at its offset.
static_assert(std::endian::native == std::endian::little, "the stored request is little-endian");
// ToImage and FromImage copy the struct with memcpy, which is only defined for a trivially
// copyable type; a std::string member would break both.
static_assert(std::is_trivially_copyable_v<NewOrderRequestFields>);
// offsetof is only guaranteed for standard-layout types, so the checks below rest on this one.
static_assert(std::is_standard_layout_v<NewOrderRequestFields>);
static_assert(sizeof(NewOrderRequestFields) == NewOrderRequest::kImageSize);
// Stops the build with the field's name when a field moves. A field inserted or resized shifts
// those behind it, and images already stored would then be read at the wrong places.
#define QEL_AT(field, offset) static_assert(offsetof(NewOrderRequestFields, field) == (offset), #field)
QEL_AT(branch, 4);
QEL_AT(sequence, 12);
QEL_AT(side, 68);
QEL_AT(quantity, 92);
QEL_AT(symbol, 96);
QEL_AT(limitPrice, 160);
QEL_AT(timeInForce, 176);
QEL_AT(capacity, 180);
QEL_AT(customer, 181);
QEL_AT(trader, 203);
QEL_AT(basketId, 211);
QEL_AT(route, 235);
QEL_AT(fourDigitCode, 247);
QEL_AT(priceText, 255);
QEL_AT(priceBase, 287);
QEL_AT(centsOffset, 288);
QEL_AT(percentOffset, 296);
QEL_AT(stopFlag, 304);
QEL_AT(secondLimitPrice, 312);
QEL_AT(maturityDay, 328);
QEL_AT(execBroker, 340);
QEL_AT(leavesWord, 352);
QEL_AT(originalBranch, 364);
QEL_AT(originalDate, 380);
QEL_AT(sellerDays, 384);
QEL_AT(strike, 392);
QEL_AT(openClose, 400);
QEL_AT(customerExtra, 401);
QEL_AT(reserved, 529);
QEL_AT(itemA, 625);
QEL_AT(itemD, 661);
QEL_AT(itemE, 676);
QEL_AT(itemG, 684);
QEL_AT(itemI, 692);
QEL_AT(itemM, 708);
QEL_AT(itemMQ, 716);
QEL_AT(itemP, 744);
QEL_AT(station, 760);
QEL_AT(itemV, 784);
QEL_AT(itemY, 820);
QEL_AT(aMark, 840);
QEL_AT(noRouteAway, 841);
QEL_AT(cmta, 844);
QEL_AT(mmText, 848);
QEL_AT(itemIS, 856);
QEL_AT(itemSD, 872);
QEL_AT(itemSI, 880);
QEL_AT(itemCN, 884);
QEL_AT(otherItems, 906);
QEL_AT(flags, 1004);
QEL_AT(itemN, 1008);
QEL_AT(itemU, 1010);
QEL_AT(textMemberSlot, 1080);
QEL_AT(code10001, 1112);
#undef QEL_AT

namespace {

// Keeps at most N - 1 characters and cuts the rest without a word, so the field always ends in a
// NUL. Clearing the whole field first keeps the tail of a longer old value out of the image; for
// the same reason text must not point into the field being written.
template <size_t N> void CopyText(char (&field)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memset(field, 0, N);
  // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (n > 0)
    std::memcpy(field, text.data(), n);
}

// The price text may use all 32 bytes of its field, without a terminator.
template <size_t N> void CopyFullWidth(char (&field)[N], std::string_view text) {
  // Unlike CopyText this may leave the field without a NUL, so readers of it must bound their
  // length by the field's size, as ReadText does.
  std::memset(field, 0, N);
  if (!text.empty())
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Text fields cleared whole, so that no old character stays in the image.
template <typename... Fields> void ZeroFields(Fields &...fields) { (std::memset(fields, 0, sizeof fields), ...); }

// strnlen stops at the field's end, so a field filled to its last byte is read whole and not run
// past.
template <size_t N> std::string ReadText(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }
// The same text in place, for a writer that only copies it on.
template <size_t N> std::string_view ReadView(const char (&field)[N]) {
  // Most fields are empty: told by their first byte.
  return field[0] == '\0' ? std::string_view() : std::string_view(field, strnlen(field, N));
}

template <size_t N> bool HasText(const char (&field)[N]) { return field[0] != '\0'; }

// The value as printf's "%0<width>d" writes it: the sign, then zeros to the
// width, then the digits.
void AppendPrintedInt(std::string &out, int32_t value, int width) {
  // Widened before the sign is changed, because the negative of the smallest int32_t does not fit
  // in 32 bits.
  const int64_t wide = value;
  const uint64_t magnitude = static_cast<uint64_t>(wide < 0 ? -wide : wide);
  char digits[24];
  const char *end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  // The sign counts towards the width, as printf counts it: -5 at width 4 has length 2, gets two
  // zeros and comes out as -005. A width of 0 adds no zeros.
  const int length = static_cast<int>(end - digits) + (value < 0 ? 1 : 0);
  if (value < 0)
    out += '-';
  if (length < width)
    out.append(static_cast<size_t>(width - length), '0');
  out.append(digits, static_cast<size_t>(end - digits));
}

// Adds letters until there are 15 and drops the rest. Those already present come first, so the
// caller's own letters survive when the limit is reached.
void AppendLetters(std::string &letters, const std::string &more) {
  constexpr size_t kMaxLetters = 15;
  for (char ch : more) {
    if (letters.size() >= kMaxLetters)
      break;
    letters += ch;
  }
}

// Runs of blanks, and blanks at either end, give no empty tokens: "  A-1   3 " yields "A-1" and
// "3". Only the space separates; a tab stays inside its token.
std::vector<std::string> SplitAtBlanks(const std::string &text) {
  std::vector<std::string> tokens;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string::npos)
      break;
    size_t end = text.find(' ', start);
    if (end == std::string::npos)
      end = text.size();
    tokens.push_back(text.substr(start, end - start));
    pos = end;
  }
  return tokens;
}

// Looks only at where the dash stands, not at what comes before it. ParseCustomerExtra uses it so
// that a first token such as A-1.5 is taken as an item and not as an account with a dot.
bool IsItemToken(const std::string &token) {
  return (token.size() >= 2 && token[1] == '-') || (token.size() >= 3 && token[2] == '-');
}

bool IsFourDigits(const std::string &token) {
  if (token.size() != 4)
    return false;
  for (char ch : token) {
    // The cast is needed because isdigit is undefined for negative values, which a plain char
    // above 127 can have.
    if (!std::isdigit(static_cast<unsigned char>(ch)))
      return false;
  }
  return true;
}

constexpr const char *kSource = "NewOrderRequest";

// The leading number of an item's text, as the router's readers take it. One
// that is no number or does not fit in 32 bits is refused with a log line and
// reads as 0 (no value), never wrapped.
int32_t ItemNumber(std::string_view value, const char *name) {
  const dov::NumberOr<int32_t> read = dov::ReadInt32(value, name, dov::ReadMode::kPrefix);
  if (!read) {
    BugOutLog(1, kSource, __LINE__, "NewOrderRequest: %s", read.error().Describe().c_str());
    return 0;
  }
  return *read;
}

// hhmm typed without seconds is taken as hhmm00; a time outside the day reads
// as none.
int32_t ReadTimeItem(const std::string &value, const char *name) {
  const dov::NumberOr<int32_t> read = dov::ReadInt32InRange(value, name, 0, 235959, dov::ReadMode::kPrefix);
  if (!read) {
    BugOutLog(1, kSource, __LINE__, "NewOrderRequest: %s", read.error().Describe().c_str());
    return 0;
  }
  // Below 10000 there are no seconds: 930 becomes 93000 and 1600 becomes 160000, while 93000 is
  // kept as it is.
  return *read < 10000 ? *read * 100 : *read;
}

// The item's text is mmddyy; the field keeps yymmdd. A text that is not six
// digits reads as none.
int32_t ReadDateItem(const std::string &value) {
  const std::string_view text(value);
  // Filled in the order of the text: month, day, year.
  int32_t parts[3] = {};
  for (size_t i = 0; i < 3; ++i) {
    // The start is held to the text's length because substr throws when it begins past the end. A
    // short text then reaches the size test below and is refused in the ordinary way.
    const dov::NumberOr<int32_t> read =
        dov::ReadInt32InRange(text.substr(std::min(text.size(), 2 * i), 2), "V item", 0, 99);
    if (!read || value.size() < 6) {
      BugOutLog(1, kSource, __LINE__, "NewOrderRequest: V item \"%s\" refused: not mmddyy",
                value.substr(0, 40).c_str());
      return 0;
    }
    parts[i] = *read;
  }
  // For 122524 the parts are 12, 25 and 24, giving 241225. FormatCustomerExtra turns it round
  // again when it writes the item.
  return parts[2] * 10000 + parts[0] * 100 + parts[1];
}

// The words of a price type as the order's price text shows them: market
// forms by name, else the stop price with " STP", the limit price, " CLO" and
// " OB", within the 40 characters of the text.
std::string FormatPriceTypeWords(const dov::OrderPriceType &type, unsigned priceFlags) {
  const int32_t flags = type.flags;
  // The named forms are tested first and return at once, so a price held beside one of them does
  // not show in the text.
  if (flags & dov::kPriceMkt)
    return (flags & dov::kPriceClo) ? "MKT CLO" : "MKT";
  if (flags & dov::kPriceCab)
    return "CAB";
  if (flags & dov::kPriceSpread)
    return "SPREAD";
  if (flags & dov::kPriceExcz)
    return "EXCZ";
  // Longer than the request's price field, so GetPriceText cuts the result a second time when it
  // stores it.
  constexpr size_t kRoom = 39;
  std::string text;
  if (type.stop != 0)
    text = dov::FormatPriceByFlags(type.stop, priceFlags) + " STP";
  if (type.limit != 0) {
    if (!text.empty())
      text += ' ';
    text += dov::FormatPriceByFlags(type.limit, priceFlags);
    // A suffix goes on only if it fits whole: " CLO" needs a text of at most 34 characters, " OB"
    // one of at most 35. The min keeps the unsigned subtraction from wrapping when the prices
    // alone exceed the room.
    if ((flags & dov::kPriceClo) && kRoom - std::min(kRoom, text.size()) > 4)
      text += " CLO";
    if ((flags & dov::kPriceOb) && kRoom - std::min(kRoom, text.size()) > 3)
      text += " OB";
  } else if (flags & dov::kPriceClo) {
    // On close without a limit price: the word stands alone, or follows the stop price and its
    // STP.
    text += text.empty() ? "CLO" : " CLO";
  }
  return text.substr(0, kRoom);
}

} // namespace

NewOrderRequest::NewOrderRequest() { Clear(); }

// m_textMember lies outside the block, so zeroing m_f alone would leave the last order's text
// behind. The kept price text in m_writtenPriceText may stay, since GetPriceText compares its
// inputs before using it.
void NewOrderRequest::Clear() {
  std::memset(&m_f, 0, sizeof m_f);
  m_textMember.clear();
}

NewOrderRequest::Image NewOrderRequest::ToImage() const {
  // Field by field in effect: the text member's value lives outside m_f, and
  // its slot in m_f is never anything but zero.
  Image image;
  std::memcpy(image.data(), &m_f, kImageSize);
  return image;
}

// The request is emptied before the arguments are looked at, so a null pointer or a wrong size
// returns false and leaves it empty, not as it was. Only the size is tested; the field values are
// taken as they come.
bool NewOrderRequest::FromImage(const uint8_t *data, size_t size) {
  Clear();
  if (!data || size != kImageSize)
    return false;
  std::memcpy(&m_f, data, kImageSize);
  // Whatever a writer left in the text member's place means nothing here.
  std::memset(m_f.textMemberSlot, 0, sizeof m_f.textMemberSlot);
  return true;
}

// A refused text leaves the field's old value in place, so callers must look at the result. True
// means the characters were acceptable, not that all of them were kept: CopyText still cuts a text
// that is too long.
template <size_t N> bool NewOrderRequest::SetItemText(char (&field)[N], const std::string &text, const char *name) {
  if (!IsRouterSafeItem(text)) {
    BugOutLog(1, kSource, __LINE__,
              "NewOrderRequest::%s: a text of %zu characters with a blank, a control character or one of \" < > & "
              "refused",
              name, text.size());
    return false;
  }
  CopyText(field, text);
  return true;
}

// The void setters in this group only cut to the field's size. The customer, trader, basket,
// station and other items are tested for router characters later, when FormatCustomerExtra writes
// them.
void NewOrderRequest::SetDeliverTo(const std::string &text) { CopyText(m_f.deliverTo, text); }
void NewOrderRequest::SetBranch(const std::string &branch) { CopyText(m_f.branch, branch); }
std::string NewOrderRequest::GetBranch() const { return ReadText(m_f.branch); }
void NewOrderRequest::SetSymbol(const std::string &symbol) { CopyText(m_f.symbol, symbol); }
std::string NewOrderRequest::GetSymbol() const { return ReadText(m_f.symbol); }
void NewOrderRequest::SetSideText(const std::string &side) { CopyText(m_f.side, side); }
std::string NewOrderRequest::GetSideText() const { return ReadText(m_f.side); }
void NewOrderRequest::SetRoute(const std::string &route) { CopyText(m_f.route, route); }
std::string NewOrderRequest::GetRoute() const { return ReadText(m_f.route); }
void NewOrderRequest::SetCustomer(const std::string &customer) { CopyText(m_f.customer, customer); }
std::string NewOrderRequest::GetCustomer() const { return ReadText(m_f.customer); }
void NewOrderRequest::SetTrader(const std::string &trader) { CopyText(m_f.trader, trader); }
void NewOrderRequest::SetBasketID(const std::string &id) { CopyText(m_f.basketId, id); }
void NewOrderRequest::SetStation(const std::string &station) { CopyText(m_f.station, station); }
std::string NewOrderRequest::GetStation() const { return ReadText(m_f.station); }
void NewOrderRequest::SetOtherItems(const std::string &items) { CopyText(m_f.otherItems, items); }
std::string NewOrderRequest::GetOtherItems() const { return ReadText(m_f.otherItems); }
void NewOrderRequest::SetPrimaryExchange(const std::string &text) { CopyText(m_f.primaryExchange, text); }
void NewOrderRequest::SetRoutingID(const std::string &text) { CopyText(m_f.routingCode, text); }
void NewOrderRequest::SetBoothID(const std::string &text) { CopyText(m_f.boothId, text); }
// A message is free text, so it goes through the text test, which lets blanks pass, and not
// through SetItemText, which refuses them. On refusal the earlier message stays, and the log tells
// only the length of the new one.
bool NewOrderRequest::SetBoothMessage(const std::string &text) {
  if (!IsRouterSafeText(text)) {
    BugOutLog(1, kSource, __LINE__,
              "NewOrderRequest::SetBoothMessage: a text of %zu characters with a control character or one of \" < > & "
              "refused",
              text.size());
    return false;
  }
  CopyText(m_f.boothMessage, text);
  return true;
}
std::string NewOrderRequest::GetBoothMessage() const { return ReadText(m_f.boothMessage); }
void NewOrderRequest::SetExecBroker(const std::string &text) { CopyText(m_f.execBroker, text); }
void NewOrderRequest::SetOriginalBranch(const std::string &branch) { CopyText(m_f.originalBranch, branch); }
void NewOrderRequest::SetChildOrderText(const std::string &text) { CopyText(m_f.childOrderText, text); }

// The second price is either market or a number. A nonzero price takes the market flag off; a zero
// only empties the price and leaves the flag alone.
void NewOrderRequest::SetSecondLimitPrice(double price) {
  m_f.secondLimitPrice = price;
  if (price != 0)
    SetFlag(kReqSecondPriceMarket, 0);
}

void NewOrderRequest::SetSecondStopPrice(double price) {
  m_f.secondStopPrice = price;
  if (price != 0)
    SetFlag(kReqSecondPriceMarket, 0);
}

void NewOrderRequest::SetSecondPriceMarket(int on) {
  SetFlag(kReqSecondPriceMarket, on);
  // Asks for the stored flag and not for the argument, because SetFlag decides what counts as on.
  // Turning the flag off does not bring back prices cleared here.
  if (HasFlag(kReqSecondPriceMarket))
    m_f.secondLimitPrice = m_f.secondStopPrice = 0;
}

void NewOrderRequest::SetReplacedOrder(const std::string &branch, int32_t sequence, int32_t date, bool market,
                                       double limit) {
  SetOriginalBranch(branch);
  SetOriginalSequence(sequence);
  SetOriginalDate(date);
  // SetSecondLimitPrice does not touch the stop price and SetSecondPriceMarket clears prices only
  // when turned on, so both are emptied here; a reused request would otherwise keep the stop price
  // of an earlier replacement. With market true the limit argument is ignored.
  m_f.secondStopPrice = 0;
  m_f.secondLimitPrice = 0;
  if (market)
    SetSecondPriceMarket(1);
  else
    SetSecondLimitPrice(limit);
}

// Kept in the G item, so it travels as G- in the customer extra, and ParseCustomerExtra replaces
// or empties it.
void NewOrderRequest::SetPingID(const std::string &id) { CopyText(m_f.itemG, id); }
std::string NewOrderRequest::GetPingID() const { return ReadText(m_f.itemG); }
bool NewOrderRequest::SetLocate(const std::string &code) { return SetItemText(m_f.itemA, code, "SetLocate"); }
bool NewOrderRequest::SetMinQuantity(const std::string &text) {
  return SetItemText(m_f.itemMQ, text, "SetMinQuantity");
}
std::string NewOrderRequest::GetMinQuantity() const { return ReadText(m_f.itemMQ); }
bool NewOrderRequest::SetOrderTextField16(const std::string &text) {
  return SetItemText(m_f.itemI, text, "SetOrderTextField16");
}
std::string NewOrderRequest::GetOrderTextField16() const { return ReadText(m_f.itemI); }
bool NewOrderRequest::SetOrderTextField8(const std::string &text) {
  return SetItemText(m_f.itemM, text, "SetOrderTextField8");
}
// Reads the M item, the same field that SetOrderTextField8 fills.
std::string NewOrderRequest::GetMaxShow() const { return ReadText(m_f.itemM); }
bool NewOrderRequest::SetOrderTextField16B(const std::string &text) {
  return SetItemText(m_f.itemP, text, "SetOrderTextField16B");
}
bool NewOrderRequest::SetRItem(const std::string &text) { return SetItemText(m_f.itemR, text, "SetRItem"); }
bool NewOrderRequest::SetCItem(const std::string &text) { return SetItemText(m_f.itemC, text, "SetCItem"); }
bool NewOrderRequest::SetTItem(const std::string &text) { return SetItemText(m_f.itemT, text, "SetTItem"); }
bool NewOrderRequest::SetWItem(const std::string &text) { return SetItemText(m_f.itemW, text, "SetWItem"); }
bool NewOrderRequest::SetDItem(const std::string &text) { return SetItemText(m_f.itemD, text, "SetDItem"); }
// A NUL letter clears the session, and FormatCustomerExtra then writes no N- item for it.
void NewOrderRequest::SetCrossingSession(char letter) {
  m_f.itemN[0] = letter;
  m_f.itemN[1] = '\0';
}
void NewOrderRequest::SetMmText(const std::string &text) { CopyText(m_f.mmText, text); }
std::string NewOrderRequest::GetCustomerExtra() const { return ReadText(m_f.customerExtra); }

// The at-the-open flag follows the stored text, so any value other than OPG clears it.
// SetPriceText clears the same flag when its text gives a limit or a stop price, so the later of
// the two calls decides.
void NewOrderRequest::SetTimeInForce(const std::string &tif) {
  CopyText(m_f.timeInForce, tif);
  SetFlag(kReqAtTheOpen, std::strcmp(m_f.timeInForce, "OPG") == 0);
}

std::string NewOrderRequest::GetTimeInForce() const { return ReadText(m_f.timeInForce); }

void NewOrderRequest::SetMaturity(int32_t day, int32_t month, int32_t year) {
  m_f.maturityDay = day;
  m_f.maturityMonth = month;
  m_f.maturityYear = year;
}

// The put and call flags are looked at before the symbol, so an option stays an option whatever
// its symbol holds.
int NewOrderRequest::GetSecurityType() const {
  if (HasFlag(kReqPut | kReqCall))
    return kRequestOption;
  // The blank before the word is part of the test: "EUR/USD CURRENCY" is a pair, a symbol that
  // merely begins with CURRENCY is not.
  if (std::string_view(m_f.symbol, strnlen(m_f.symbol, sizeof m_f.symbol)).find(" CURRENCY") != std::string_view::npos)
    return kRequestCurrencyPair;
  return kRequestStock;
}

// Starts from no price and no price flags, then lets each word add or remove bits. Later steps
// override earlier ones, so their order matters. With the word CLO and a limit of 50.25 the result
// is kReqLimitOnClose and a limit price of 50.25. A null text leaves everything the method governs
// empty.
void NewOrderRequest::SetPriceText(const char *text) {
  constexpr uint32_t kMarketForms = kReqMarket | kReqMarketOnClose | kReqAtTheOpen;
  m_f.flags &= ~static_cast<uint32_t>(kReqPriceFlags);
  m_f.limitPrice = m_f.stopPrice = 0;
  auto clearModifiers = [this] {
    m_f.priceBase = 0;
    m_f.centsOffset = 0;
    m_f.percentOffset = 0;
    m_f.stopFlag = 0;
    m_f.wMark = 0;
  };
  // This includes wMark, the W letter of the Z- item, so a mark that should survive has to be set
  // after the price text.
  clearModifiers();

  dov::OrderPriceType type;
  if (text)
    dov::ParseOrderTypeWords(type, text); // what it could not read stays unset
  const int32_t words = type.flags;
  if (words & dov::kPriceMkt) {
    m_f.flags = (m_f.flags & ~static_cast<uint32_t>(kReqPriceFlags)) | kReqMarket;
    m_f.limitPrice = m_f.stopPrice = 0;
    clearModifiers();
  }
  // kReqMarket stays on beside kReqMarketOnClose, because GetPriceText needs the market word as
  // well to give back MKT CLO.
  if ((words & dov::kPriceClo) && (words & dov::kPriceMkt)) {
    m_f.flags = (m_f.flags | kReqMarketOnClose) & ~static_cast<uint32_t>(kReqAtTheOpen | kReqOB);
  }
  // Without a limit price CLO alone sets no flag here; with one it makes a limit-on-close order.
  if ((words & dov::kPriceClo) && type.limit != 0) {
    m_f.flags = (m_f.flags | kReqLimitOnClose) & ~static_cast<uint32_t>(kReqMarket | kReqAtTheOpen);
    m_f.stopPrice = 0;
  }
  if (words & dov::kPriceOb)
    m_f.flags = (m_f.flags | kReqOB) & ~static_cast<uint32_t>(kReqMarket);
  // The zeroed prices last only if the text gave no price; the steps below put a given one back.
  if (words & dov::kPriceWow) {
    m_f.flags |= kReqWOW;
    m_f.limitPrice = m_f.stopPrice = 0;
  }
  if (words & dov::kPriceCab)
    m_f.flags |= kReqCAB;
  if (words & dov::kPriceSpread)
    m_f.flags |= kReqSpread;
  // The prices the text gave, whatever its words.
  if (type.limit != 0) {
    m_f.flags &= ~kMarketForms;
    m_f.limitPrice = type.limit;
    m_f.stopPrice = 0;
  }
  // Must follow the limit step, which zeroes stopPrice. With both prices given, the limit is kept
  // and the stop added, and the order is no longer limit-on-close.
  if (type.stop != 0) {
    m_f.flags &= ~static_cast<uint32_t>(kMarketForms | kReqLimitOnClose);
    m_f.stopPrice = type.stop;
  }
  if (words & dov::kPriceExcz)
    m_f.flags |= kReqEXCZ;
  // The caller's own wording is kept, even where the parser could not read it, until GetPriceText
  // replaces it.
  CopyFullWidth(m_f.priceText, text ? std::string_view(text) : std::string_view());
}

// Not const: it rebuilds the text from flags and prices and overwrites the stored priceText, so
// the wording given to SetPriceText is lost. The result is what fits in that field.
std::string NewOrderRequest::GetPriceText() {
  dov::OrderPriceType type;
  auto add = [&](uint32_t flag, int32_t word) {
    if (HasFlag(flag))
      type.flags |= word;
  };
  add(kReqMarket, dov::kPriceMkt);
  // Both on-close flags become the same word; the market word or the limit price beside it tells
  // them apart.
  add(kReqMarketOnClose | kReqLimitOnClose, dov::kPriceClo);
  add(kReqOB, dov::kPriceOb);
  add(kReqWOW, dov::kPriceWow);
  add(kReqCAB, dov::kPriceCab);
  add(kReqSpread, dov::kPriceSpread);
  add(kReqEXCZ, dov::kPriceExcz);
  type.limit = m_f.limitPrice;
  type.stop = m_f.stopPrice;
  // Currency pairs carry up to ten decimals; other prices their plain form.
  constexpr unsigned kCurrencyPriceFlags = 4;
  constexpr unsigned kPlainPriceFlags = 65;
  const unsigned priceFlags = IsCurrencyPair() ? kCurrencyPriceFlags : kPlainPriceFlags;
  WrittenPriceText &written = m_writtenPriceText;
  // Compared as bits, so that equality means exactly the same input: a NaN matches itself, and 0
  // and -0 count as different.
  const uint64_t limit = std::bit_cast<uint64_t>(type.limit);
  const uint64_t stop = std::bit_cast<uint64_t>(type.stop);
  // The text is formatted again only when something it depends on has changed. priceFlags is part
  // of the key because a new symbol can turn the request into a currency pair without touching its
  // prices.
  if (!written.kept || written.limit != limit || written.stop != stop || written.words != type.flags ||
      written.priceFlags != priceFlags) {
    written.text = FormatPriceTypeWords(type, priceFlags);
    written.limit = limit;
    written.stop = stop;
    written.words = type.flags;
    written.priceFlags = priceFlags;
    written.kept = true;
  }
  // Done even when the kept text is reused, since SetPriceText or FromImage may have put other
  // text in the field meanwhile.
  CopyFullWidth(m_f.priceText, written.text);
  return ReadText(m_f.priceText);
}

void NewOrderRequest::SetFlag(uint32_t flag, int on) {
  // Only the low byte of on counts, so 256 is off and -1 is on. The flag argument may hold several
  // bits, which are then changed together.
  if (static_cast<uint8_t>(on) != 0) {
    m_f.flags |= flag;
  } else {
    m_f.flags &= ~flag;
  }
}

// Put and call exclude each other. Turning one on turns the other off, but turning one off leaves
// the other alone, so both may be off, as for a stock.
void NewOrderRequest::SetPut(int on) {
  SetFlag(kReqPut, on);
  if (HasFlag(kReqPut))
    SetFlag(kReqCall, 0);
}

void NewOrderRequest::SetCall(int on) {
  SetFlag(kReqCall, on);
  if (HasFlag(kReqCall))
    SetFlag(kReqPut, 0);
}

// The covered pair works like put and call: one on forces the other off, and both may be off.
void NewOrderRequest::SetCovered(int on) {
  SetFlag(kReqCovered, on);
  if (HasFlag(kReqCovered))
    SetFlag(kReqUncovered, 0);
}

void NewOrderRequest::SetUncovered(int on) {
  SetFlag(kReqUncovered, on);
  if (HasFlag(kReqUncovered))
    SetFlag(kReqCovered, 0);
}

// Writes the items in a fixed order, leaves out empty or refused ones, and stores the result in
// customerExtra as well as returning it. It may also fill in the station. With account ABC, trader
// T1, an E time of 93000 and the default station W1 the text is "ABC.T1 E-093000 S-W1".
std::string NewOrderRequest::FormatCustomerExtra(const std::string &stationIfNone) {
  // Every value is checked as it is written: a hot-key file edited by hand
  // or a script may have put text here that no router message may carry.
  auto safe = [](const char *key, std::string_view value) {
    if (IsRouterSafeItem(value))
      return true;
    BugOutLog(1, kSource, __LINE__,
              "NewOrderRequest::FormatCustomerExtra: the %s item holds a blank, a control character or one of "
              "\" < > &; left out",
              key);
    return false;
  };

  // The values are read in place and appended straight into one block
  // taken once: no value is copied on its way to the text.
  constexpr size_t kFirstBlock = 255;
  std::string out;
  out.reserve(kFirstBlock);
  const std::string_view account = ReadView(m_f.customer);
  if (safe("account", account))
    out.append(account);
  // The dot belongs to the value behind it, so an empty or refused value brings no dot.
  auto appendJoined = [&out, &safe](const char *key, std::string_view value) {
    if (!value.empty() && safe(key, value)) {
      out += '.';
      out.append(value);
    }
  };
  appendJoined("trader", ReadView(m_f.trader));
  appendJoined("basket", ReadView(m_f.basketId));
  // Written even without an account, so the text may then begin with a blank; SplitAtBlanks skips
  // it on the way back.
  out += ' ';
  if (const std::string_view code = ReadView(m_f.fourDigitCode); !code.empty() && safe("four-digit", code)) {
    out.append(code);
    out += ' ';
  }
  if (m_f.cmta != 0) {
    out.append("CMTA ");
    AppendPrintedInt(out, m_f.cmta, 0);
    out += ' ';
  }
  if (const std::string_view mm = ReadView(m_f.mmText); !mm.empty() && safe("M/M", mm)) {
    out.append("M/M ");
    out.append(mm);
    out += ' ';
  }

  // Every order writes these, most of them empty.
  struct TextItem {
    const char *key;
    std::string_view value;
  };
  auto appendItems = [&out, &safe](std::initializer_list<TextItem> items) {
    for (const TextItem &item : items) {
      if (!item.value.empty() && safe(item.key, item.value)) {
        out += item.key;
        out += '-';
        out.append(item.value);
        out += ' ';
      }
    }
  };
  // Zero means no value, the same zero that the readers store for a refused number.
  auto appendNumber = [&out](const char *key, int32_t value, int width) {
    if (value == 0)
      return;
    out += key;
    out += '-';
    AppendPrintedInt(out, value, width);
    out += ' ';
  };
  appendItems({{"Y", ReadView(m_f.itemY)},
               {"A", ReadView(m_f.itemA)},
               {"D", ReadView(m_f.itemD)},
               {"G", ReadView(m_f.itemG)},
               {"R", ReadView(m_f.itemR)},
               {"T", ReadView(m_f.itemT)},
               {"X", ReadView(m_f.itemX)}});
  // Six places restore the leading zero that the number lost: 93000 goes out as E-093000 and reads
  // back as 93000.
  appendNumber("E", m_f.itemE, 6);
  appendNumber("F", m_f.itemF, 6);
  appendItems({{"I", ReadView(m_f.itemI)},
               {"M", ReadView(m_f.itemM)},
               {"MQ", ReadView(m_f.itemMQ)},
               {"O", ReadView(m_f.itemO)},
               {"P", ReadView(m_f.itemP)},
               {"U", ReadView(m_f.itemU)},
               {"C", ReadView(m_f.itemC)},
               {"W", ReadView(m_f.itemW)},
               {"IS", ReadView(m_f.itemIS)},
               {"SI", ReadView(m_f.itemSI)},
               {"TA", m_textMember}});
  appendNumber("SD", m_f.itemSD, 0);
  appendNumber("FQ", m_f.itemFQ, 0);
  appendItems({{"CN", ReadView(m_f.itemCN)}});

  // The marks and the crossing session merge with a Z- or N- token that the
  // order carried among its other items, so that no letter is lost or doubled.
  std::string_view otherText = ReadView(m_f.otherItems);
  // The text test is used here because the other items are several tokens with blanks between
  // them, which the item test would refuse.
  if (!IsRouterSafeText(otherText)) {
    BugOutLog(1, kSource, __LINE__,
              "NewOrderRequest::FormatCustomerExtra: the other items hold a control character or one of \" < > &; "
              "left out");
    otherText = {};
  }
  std::string zLetters;
  if (m_f.aMark)
    zLetters += 'A';
  if (m_f.cMark)
    zLetters += 'C';
  if (m_f.noRouteAway)
    zLetters += 'G';
  if (HasFlag(kReqCashCloseEtf))
    zLetters += 'K';
  if (m_f.wMark)
    zLetters += 'W';
  // A copy of the other items only where a token is taken out of them.
  const bool merges = !zLetters.empty() || m_f.itemN[0] != '\0';
  std::string other;
  if (merges)
    other.assign(otherText);
  if (!zLetters.empty()) {
    // The marks' own letters come first, so they are kept if the limit in AppendLetters is
    // reached. The token has to leave the other items, or it would go out a second time with the
    // rest.
    AppendLetters(zLetters, dov::customer_extra::Take(other, "Z"));
    out += "Z-";
    out += zLetters;
    out += ' ';
  }
  // If the letter is refused, nothing is taken from the other items, and an N- token there goes
  // out with the rest.
  if (m_f.itemN[0] != '\0' && safe("N", std::string_view(m_f.itemN, 1))) {
    std::string nLetters(1, m_f.itemN[0]);
    AppendLetters(nLetters, dov::customer_extra::Take(other, "N"));
    out += "N-";
    out += nLetters;
    out += ' ';
  }
  if (const std::string_view rest = merges ? std::string_view(other) : otherText; !rest.empty()) {
    out.append(rest);
    out += ' ';
  }

  // Back from yymmdd to mmddyy: 241225 gives 12, 25 and 24, written as V-122524. Two places each
  // keep the zeros of a date such as 010525.
  if (m_f.itemV != 0) {
    out += "V-";
    AppendPrintedInt(out, (m_f.itemV / 100) % 100, 2);
    AppendPrintedInt(out, m_f.itemV % 100, 2);
    AppendPrintedInt(out, m_f.itemV / 10000, 2);
    out += ' ';
  }
  // The default station is stored in the request, so it stays for later calls and for the image.
  // This has to come before the view of the field is taken below.
  if (!HasText(m_f.station))
    SetStation(stationIfNone);
  if (const std::string_view station = ReadView(m_f.station); !station.empty() && safe("S", station)) {
    out += "S-";
    out.append(station);
    out += ' ';
  }

  // No value holds a NUL (the safe test refuses control characters), so
  // the text cut to the field's width is the field read back.
  const size_t last = out.find_last_not_of(' ');
  // Trims the blank that follows the last item, then cuts to the field. The station stands last,
  // so it is the first to suffer when the text is too long.
  out.resize(std::min(last == std::string::npos ? 0 : last + 1, sizeof m_f.customerExtra - 1));
  CopyText(m_f.customerExtra, out);
  return out;
}

// Stores the value of one letter item and tells whether the letter is known. True does not mean
// the value was good: a refused time or date is logged, reads as 0 and still returns true.
// Characters are not tested here but when FormatCustomerExtra writes them.
bool NewOrderRequest::ReadOneLetterItem(char key, const std::string &value) {
  switch (key) {
  case 'A':
    CopyText(m_f.itemA, value);
    return true;
  case 'C':
    CopyText(m_f.itemC, value);
    return true;
  case 'D':
    CopyText(m_f.itemD, value);
    return true;
  case 'E':
    m_f.itemE = ReadTimeItem(value, "E item");
    return true;
  case 'F':
    m_f.itemF = ReadTimeItem(value, "F item");
    return true;
  case 'G':
    CopyText(m_f.itemG, value);
    return true;
  case 'I':
    CopyText(m_f.itemI, value);
    return true;
  case 'M':
    CopyText(m_f.itemM, value);
    return true;
  case 'N':
    CopyText(m_f.itemN, value.substr(0, 1));
    return true;
  case 'O':
    CopyText(m_f.itemO, value);
    return true;
  case 'P':
    CopyText(m_f.itemP, value);
    return true;
  case 'R':
    CopyText(m_f.itemR, value);
    return true;
  case 'S':
    CopyText(m_f.station, value);
    return true;
  case 'T':
    CopyText(m_f.itemT, value);
    return true;
  case 'U':
    CopyText(m_f.itemU, value);
    return true;
  case 'V':
    m_f.itemV = ReadDateItem(value);
    return true;
  case 'W':
    CopyText(m_f.itemW, value);
    return true;
  case 'X':
    CopyText(m_f.itemX, value);
    return true;
  case 'Y':
    CopyText(m_f.itemY, value);
    return true;
  case 'Z':
    // Only the first letter counts; K is the cash-close flag, which the
    // readers leave alone.
    if (value.empty())
      return true;
    // The marks are only set here, so the callers clear all four before they read tokens.
    if (value[0] == 'A')
      m_f.aMark = 1;
    if (value[0] == 'C')
      m_f.cMark = 1;
    if (value[0] == 'G')
      m_f.noRouteAway = 1;
    if (value[0] == 'W')
      m_f.wMark = 1;
    return true;
  default:
    return false; // B, H, J, K, L, Q carry nothing here
  }
}

// Reads the optional codes in the order 3, CMTA, M/M and returns the index of the first token it
// did not use. With the tokens 1234, 3, CMTA, 551, A-X and next at 1 it sets the mark, stores 551
// and returns 4.
size_t NewOrderRequest::ReadCodes(const std::vector<std::string> &tokens, size_t next) {
  if (next < tokens.size() && tokens[next] == "3") {
    SetFlag(kReqMark3, 1);
    ++next;
  }
  // "M/M" is followed by a CMTA number as well; the M/M text stays.
  for (const char *word : {"CMTA", "M/M"}) {
    if (next >= tokens.size() || tokens[next] != word)
      continue;
    ++next;
    // The token is used up only if it gives a number above zero; otherwise it stays for the
    // caller's item loop. If both words bring a number, the one after M/M wins, being read second.
    if (next < tokens.size() && !tokens[next].empty() && std::isdigit(static_cast<unsigned char>(tokens[next][0]))) {
      const int32_t number = ItemNumber(tokens[next], "CMTA");
      if (number > 0) {
        m_f.cmta = number;
        ++next;
      }
    }
  }
  return next;
}

// Takes a whole customer extra apart. Tokens it does not know are passed over without a log line,
// unlike in zput_CustomerExtraOnly.
void NewOrderRequest::ParseCustomerExtra(const std::string &text) {
  // Only the first 256 characters are read, so a token across that limit is cut short.
  const std::vector<std::string> tokens = SplitAtBlanks(text.substr(0, 256));

  // Everything these tokens can fill starts empty; the M/M text, the U- item,
  // the text member, the cash-close flag and the other items are kept.
  std::memset(m_f.customer, 0, sizeof m_f.customer);
  std::memset(m_f.trader, 0, sizeof m_f.trader);
  std::memset(m_f.basketId, 0, sizeof m_f.basketId);
  std::memset(m_f.fourDigitCode, 0, sizeof m_f.fourDigitCode);
  SetFlag(kReqMark3, 0);
  m_f.cmta = 0;
  ZeroFields(m_f.itemA, m_f.itemC, m_f.itemD, m_f.itemG, m_f.itemI, m_f.itemM, m_f.itemMQ, m_f.itemO, m_f.itemR,
             m_f.itemP, m_f.station, m_f.itemT, m_f.itemW, m_f.itemX, m_f.itemY, m_f.itemIS, m_f.itemSI, m_f.itemCN,
             m_f.itemN);
  m_f.itemE = m_f.itemF = m_f.itemV = m_f.itemSD = m_f.itemFQ = 0;
  m_f.aMark = m_f.cMark = m_f.noRouteAway = m_f.wMark = 0;
  // Comes after the clearing, so an empty text empties the items and does not leave the old ones.
  if (tokens.empty())
    return;

  size_t next = 0;
  const std::string &first = tokens[0];
  // The account is recognised by its dot. In ABC.T1.B7 the dots are at 3 and 6, giving account
  // ABC, trader T1 and basket B7; further dots stay in the basket. Without a dot the token is
  // tried as a code or item below.
  if (!IsItemToken(first) && first.find('.') != std::string::npos) {
    const size_t dot1 = first.find('.');
    const size_t dot2 = first.find('.', dot1 + 1);
    CopyText(m_f.customer, first.substr(0, dot1));
    CopyText(m_f.trader, first.substr(dot1 + 1, dot2 == std::string::npos ? std::string::npos : dot2 - dot1 - 1));
    if (dot2 != std::string::npos)
      CopyText(m_f.basketId, first.substr(dot2 + 1));
    ++next;
  }
  if (next < tokens.size() && IsFourDigits(tokens[next]))
    CopyText(m_f.fourDigitCode, tokens[next++]);
  next = ReadCodes(tokens, next);

  for (; next < tokens.size(); ++next) {
    const std::string &token = tokens[next];
    // A bare A- is allowed and gives an empty value. When an item comes twice, the later one
    // replaces the earlier.
    if (token.size() >= 2 && token[1] == '-' && std::isupper(static_cast<unsigned char>(token[0]))) {
      ReadOneLetterItem(token[0], token.substr(2));
      continue;
    }
    if (token.size() >= 3 && token[2] == '-' && std::isalpha(static_cast<unsigned char>(token[0])) &&
        std::isalpha(static_cast<unsigned char>(token[1]))) {
      const std::string key = token.substr(0, 2);
      const std::string value = token.substr(3);
      // TA- is not among these keys, so the text member keeps its value even when the text carries
      // one.
      if (key == "IS")
        CopyText(m_f.itemIS, value);
      if (key == "MQ")
        CopyText(m_f.itemMQ, value);
      if (key == "SI")
        CopyText(m_f.itemSI, value);
      if (key == "SD")
        m_f.itemSD = ItemNumber(value, "SD item");
      if (key == "FQ")
        m_f.itemFQ = ItemNumber(value, "FQ item");
      if (key == "CN")
        CopyText(m_f.itemCN, value);
    }
  }
}

// Unlike ParseCustomerExtra it expects no account in front, so a four-digit code is looked for in
// the very first token. An empty text still clears the items.
void NewOrderRequest::zput_CustomerExtraOnly(const std::string &text) {
  const std::vector<std::string> tokens = SplitAtBlanks(text.substr(0, 256));

  // The script names the items; the account, trader and basket, the O-, U-,
  // IS-, SI- and CN- items, the M/M text, the text member, the cash-close
  // flag and the other items stay as they are.
  std::memset(m_f.fourDigitCode, 0, sizeof m_f.fourDigitCode);
  SetFlag(kReqMark3, 0);
  m_f.cmta = 0;
  ZeroFields(m_f.itemA, m_f.itemC, m_f.itemD, m_f.itemG, m_f.itemI, m_f.itemM, m_f.itemMQ, m_f.itemP, m_f.itemR,
             m_f.station, m_f.itemT, m_f.itemW, m_f.itemX, m_f.itemY, m_f.itemN);
  m_f.itemE = m_f.itemF = m_f.itemV = m_f.itemSD = m_f.itemFQ = 0;
  m_f.aMark = m_f.cMark = m_f.noRouteAway = m_f.wMark = 0;

  size_t next = 0;
  if (!tokens.empty() && IsFourDigits(tokens[0]))
    CopyText(m_f.fourDigitCode, tokens[next++]);
  next = ReadCodes(tokens, next);

  // Read once, so that each log line can name the order by branch and sequence.
  const std::string branch = ReadText(m_f.branch);
  for (; next < tokens.size(); ++next) {
    const std::string &token = tokens[next];
    if (token.size() >= 2 && token[1] == '-') {
      const char key = token[0];
      // O- is an item of the whole customer extra only.
      if (key == 'O' || !std::isupper(static_cast<unsigned char>(key)) || !ReadOneLetterItem(key, token.substr(2)))
        BugOutLog(1, kSource, __LINE__,
                  "NewOrderRequest::zput_CustomerExtraOnly(\"%s\") Invalid letter-dash of '%c-'     %s-%d  ",
                  text.c_str(), key, branch.c_str(), m_f.sequence);
      continue;
    }
    // A token without a letter and dash in front is logged and passed over; those behind it are
    // still read.
    BugOutLog(1, kSource, __LINE__,
              "NewOrderRequest::zput_CustomerExtraOnly(\"%s\") Invalid item:  P[%d] = '%s'     %s-%d  ", text.c_str(),
              static_cast<int>(next), token.c_str(), branch.c_str(), m_f.sequence);
  }
}

} // namespace qel
