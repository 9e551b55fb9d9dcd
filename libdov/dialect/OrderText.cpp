/*
 * Renders order and admin records as plain text, line by line. A message first fills a record,
 * FormatZovevOrderText or FormatZovevAdminText makes an OrderTextBuffer for it, and the record's
 * Format appends words and ends lines in a fixed order. The buffer puts a blank after each word
 * and can pass words to a stream, keep them up to kTextLimit, or do both. Many optional fields go
 * in unchecked, because empty words and empty lines leave nothing behind. The text is read last,
 * once Format is done.
 */
#include "libdov/dialect/OrderText.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "libdov/dialect/AdminFix.h"
#include "libdov/text/NumberText.h"

namespace dov {
namespace {

constexpr const char *kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool Has(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }

void AppendIf(OrderTextBuffer &out, bool condition, std::string_view word) {
  if (condition)
    out.AppendText(word);
}

// "B-" in front of a booth code that does not already carry it.
std::string BoothWord(const std::string &booth, bool admin) {
  if (booth.empty())
    return {};
  // An admin text also accepts a bare B, or any character before a dash, as the mark: B12 stays
  // B12 there but becomes B-B12 in other orders.
  bool marked = admin ? (booth[0] == 'B' || (booth.size() > 1 && booth[1] == '-'))
                      : (booth.size() > 1 && booth[0] == 'B' && booth[1] == '-');
  return marked ? booth : "B-" + booth;
}

// Looks a side up in its order or execution wording, whatever the letter case; BUY and BOT both
// give B. A side outside the table gives an empty text, so the caller's prefix then stands alone.
const char *SideAbbreviation(const std::string &side) {
  struct Row {
    const char *order_word;
    const char *execution_word;
    const char *abbreviation;
  } const kRows[] = {
      {"BUY", "BOT", "B"},         {"BUY MINUS", "BOT MINUS", "BM"},
      {"SL", "SLD", "S"},          {"SL PLUS", "SLD PLUS", "SPL"},
      {"SSHRT", "SLD SHRT", "SS"}, {"SSHRT EXEMPT", "SLD SHRT EXEMPT", "SE"},
  };
  for (const Row &row : kRows)
    if (strcasecmp(side.c_str(), row.order_word) == 0 || strcasecmp(side.c_str(), row.execution_word) == 0)
      return row.abbreviation;
  return "";
}

void AppendOptionMonth(OrderTextBuffer &out, int day, int month, int year, double strike, uint8_t symbology) {
  std::string text = FormatOptionMonth(day, month, year, symbology, out.Options());
  // Without a valid month nothing is written, the strike included.
  if (text.empty())
    return;
  out.AppendText(text);
  if (strike > 0)
    out.AppendPrice(strike, out.PriceFlags());
}

// Removes a word from the copy where it stands as a whole word at the start
// or after a blank, with the blanks after it.
void RemoveWord(std::string &copy, const std::string &word) {
  // An empty word would match at position 0 and take leading blanks with it.
  if (word.empty())
    return;
  // A match inside a longer word is passed over: removing 3 from "13 3 X" skips the one in 13 and
  // leaves "13 X". Only the first whole match goes.
  for (size_t pos = copy.find(word); pos != std::string::npos; pos = copy.find(word, pos + 1)) {
    bool starts = pos == 0 || copy[pos - 1] == ' ';
    size_t end = pos + word.size();
    bool ends = end == copy.size() || copy[end] == ' ';
    if (!starts || !ends)
      continue;
    while (end < copy.size() && copy[end] == ' ')
      ++end;
    copy.erase(pos, end - pos);
    return;
  }
}

// Writes a field's own word and strikes it from the free text, so that a mention of it there is
// not repeated.
void AppendAndRemove(OrderTextBuffer &out, std::string &copy, const std::string &word) {
  out.AppendText(word);
  RemoveWord(copy, word);
}

// YYMMDD or YYYYMMDD as MMDDYY.
long MmDdYy(long date) { return (date % 10000) * 100 + (date / 10000) % 100; }

// Filled by position at both call sites, so the order of the members must match theirs; it is not
// the order of the text, where tif follows NH. The tif reference is to the record's own string,
// which has to outlive the call.
struct Instructions {
  bool aon, nh, dnr, dni, cash, nd, tts;
  const std::string &tif;
  int32_t seller_days;
  char capacity;
};

void AppendInstructions(OrderTextBuffer &out, const Instructions &in) {
  AppendIf(out, in.aon, "AON");
  AppendIf(out, in.nh, "NH");
  out.AppendText(in.tif);
  AppendIf(out, in.dnr, "DNR");
  AppendIf(out, in.dni, "DNI");
  AppendIf(out, in.cash, "CASH");
  AppendIf(out, in.nd, "ND");
  if (in.seller_days > 0) {
    out.AppendText("SELLER");
    out.AppendInt(in.seller_days);
  }
  AppendIf(out, in.tts, "TTS");
  out.AppendChar(in.capacity);
}

struct Capacity {
  bool open, close, cust, firm, nmem, prin, cvrd, uncvrd, bd;
};

// Within each group the first flag set wins, in the order tested: CUST with FIRM writes CUST
// alone. BD does not depend on the groups.
void AppendCapacity(OrderTextBuffer &out, const Capacity &c) {
  if (c.open)
    out.AppendText("OPEN");
  else if (c.close)
    out.AppendText("CLOSE");
  if (c.cust)
    out.AppendText("CUST");
  else if (c.firm)
    out.AppendText("FIRM");
  else if (c.nmem)
    out.AppendText("NMEM");
  else if (c.prin)
    out.AppendText("PRIN");
  if (c.cvrd)
    out.AppendText("CVRD");
  else if (c.uncvrd)
    out.AppendText("UNCVRD");
  AppendIf(out, c.bd, "BD");
}

// Writes the changed fields and changeFlags, falling back on the order's own side and option flags
// where the change has none. Each block may come out empty, since EndLine ignores a line without
// words.
void AppendOrderChange(OrderTextBuffer &out, const ZovevOrder &r, bool derivative) {
  const uint32_t f = r.flags;
  const uint32_t c = r.changeFlags;
  // OR stands alone: SW, CXL and the side are looked at only without it.
  if (Has(c, kChgOr)) {
    out.AppendText("OR");
  } else {
    AppendIf(out, Has(c, kChgSw), "SW");
    if (Has(c, kChgCxl)) {
      out.AppendText("CXL");
      AppendIf(out, Has(f, kOrdBal), "BAL");
      out.AppendText(r.changedSide.empty() ? r.side : r.changedSide);
      if (derivative) {
        // One PUT, CALL or FUTURE flag on the change replaces all three of the order's: an order
        // flagged PUT with a change flagged CALL reads CALL, not PUT CALL.
        bool own = (c & (kChgPut | kChgCall | kChgFuture)) != 0;
        AppendIf(out, own ? Has(c, kChgPut) : Has(f, kOrdPut), "PUT");
        AppendIf(out, own ? Has(c, kChgCall) : Has(f, kOrdCall), "CALL");
        AppendIf(out, own ? Has(c, kChgFuture) : Has(f, kOrdFuture), "FUTURE");
      }
    }
  }
  out.EndLine();
  // A changed quantity of 0 drops the whole line, with its symbol, option month and prices.
  if (r.changedQuantity != 0) {
    out.AppendLong(r.changedQuantity);
    out.AppendText(r.changedSymbol);
    AppendOptionMonth(out, r.changedMaturityDay, r.changedMaturityMonth, r.changedMaturityYear, r.changedStrike,
                      r.symbology);
    out.AppendPriceType(r.changedPriceType);
    out.EndLine();
  }
  // The line is not ended here, so these leaves share it with the instructions that follow.
  if (derivative && r.changedLeaves != 0) {
    out.AppendText("LVS");
    out.AppendLong(r.changedLeaves);
  }
  AppendInstructions(out, {Has(c, kChgAon), Has(c, kChgNh), Has(c, kChgDnr), Has(c, kChgDni), Has(c, kChgCash),
                           Has(c, kChgNd), Has(c, kChgTts), r.changedTif, r.changedSellerDays, r.changedCapacity});
  out.EndLine();
  if (derivative) {
    AppendCapacity(out, {Has(c, kChgOpen), Has(c, kChgClose), Has(c, kChgCust), Has(c, kChgFirm), Has(c, kChgNmem),
                         Has(c, kChgPrin), Has(c, kChgCvrd), Has(c, kChgUncvrd), Has(c, kChgBd)});
    out.EndLine();
  }
  if (r.leaves != 0) {
    out.AppendText("LVS");
    out.AppendLong(r.leaves);
    out.AppendText(r.leavesNote);
    out.EndLine();
  }
  if (!r.changedRouting.empty()) {
    // A routing that already starts with a slash is kept; ABC becomes //ABC.
    out.AppendText(r.changedRouting[0] == '/' ? r.changedRouting : "//" + r.changedRouting);
    out.EndLine();
  }
}

void AppendIdentityLine(OrderTextBuffer &out, const ZovevOrder &r) {
  // The free text is cut to 127 characters first. The fields written below are then struck from
  // this copy, and what remains ends the line: cmta 123 with the text "CMTA 123 NOTE" gives CMTA
  // 123 NOTE, not CMTA 123 twice.
  std::string copy = r.customerExtra.substr(0, 127);
  if (!r.onBehalfOfCompId.empty() || !r.onBehalfOfSubId.empty() || !r.onBehalfOfLocation.empty()) {
    // The first dot is written even when one side of it is empty: a sub id of X alone gives .X.
    std::string identity = r.onBehalfOfCompId + "." + r.onBehalfOfSubId;
    if (!r.onBehalfOfLocation.empty())
      identity += "." + r.onBehalfOfLocation;
    AppendAndRemove(out, copy, identity);
  }
  if (!r.marketMakerId.empty())
    AppendAndRemove(out, copy, r.marketMakerId);
  if (r.cmta != 0)
    AppendAndRemove(out, copy, "CMTA " + std::to_string(r.cmta));
  if (!r.marketMaker.empty())
    AppendAndRemove(out, copy, "M/M " + r.marketMaker);
  if (r.flag3)
    AppendAndRemove(out, copy, "3");
  while (!copy.empty() && copy.back() == ' ')
    copy.pop_back();
  out.AppendText(copy);
  out.EndLine();
}

} // namespace

// symbology 2 asks for the day, 0 leaves it to the options, and other values go without: day 19,
// month 1, year 2024 gives 19JAN24 or JAN24. Without a year the name stands alone. A month outside
// 1 to 12 gives an empty text, a check that also keeps the table index in range.
std::string FormatOptionMonth(int day, int month, int year, uint8_t symbology, const OrderTextOptions &options) {
  if (month < 1 || month > 12)
    return {};
  const char *name = kMonthNames[month - 1];
  char text[48];
  bool with_day = symbology == 2 || (symbology == 0 && options.option_month_with_day);
  if (day > 0 && year > 0 && with_day)
    snprintf(text, sizeof text, "%02d%s%02d", day, name, year % 100);
  else if (year >= 1)
    snprintf(text, sizeof text, "%s%02d", name, year % 100);
  else
    snprintf(text, sizeof text, "%s", name);
  return text;
}

// --- OrderTextBuffer

void OrderTextBuffer::AppendWord(const char *text, size_t length) {
  // The word, then its blank, each cut at the text's limit.
  if (m_stream) {
    m_stream->Write(text, length);
    m_stream->Write(" ", 1);
  }
  // Counted even when the text is full or not kept, because EndLine decides by it whether the line
  // holds anything.
  m_lineLength += length + 1;
  if (!m_keepText || m_size >= kTextLimit)
    return;
  const size_t room = kTextLimit - m_size;
  // Strictly less, so that the blank fits too. With 3 places left AB is stored with its blank,
  // while ABC falls through and fills them without one.
  if (length < room) {
    memcpy(m_buffer + m_size, text, length);
    m_size += length;
    m_buffer[m_size++] = ' ';
    return;
  }
  memcpy(m_buffer + m_size, text, room);
  m_size += room;
}

// Lets callers end a line after parts that may all be absent: without words nothing is written,
// unless force asks for a blank line. The trailing blank is dropped from the kept text only, as
// the stream has already received it.
void OrderTextBuffer::EndLine(bool force) {
  if (m_lineLength == 0 && !force)
    return;
  if (m_stream)
    m_stream->Write("\n", 1);
  if (m_keepText) {
    if (m_size > 0 && m_buffer[m_size - 1] == ' ')
      --m_size;
    if (m_size < kTextLimit)
      m_buffer[m_size++] = '\n';
  }
  m_lineLength = 0;
}

// Rebuilds m_text on each call, so a reference from an earlier call changes along with it.
const std::string &OrderTextBuffer::Text() const {
  m_text.assign(m_buffer, m_size);
  return m_text;
}

// An empty text adds neither word nor blank, which lets callers pass optional fields without a
// test.
void OrderTextBuffer::AppendText(std::string_view text) {
  if (!text.empty())
    AppendWord(text.data(), text.size());
}

// std::to_string's digits, written on the stack.
void OrderTextBuffer::AppendLong(long n) {
  // A 64-bit number takes at most 20 characters with its sign, so to_chars does not run out of
  // room.
  char text[24];
  AppendWord(text, static_cast<size_t>(std::to_chars(text, text + sizeof text, n).ptr - text));
}
void OrderTextBuffer::AppendInt(int n) { AppendLong(n); }

void OrderTextBuffer::AppendChar(char c) {
  if (c)
    AppendWord(&c, 1);
}

void OrderTextBuffer::AppendPrice(double x, unsigned flags) {
  char text[32];
  FormatPriceByFlags(x, text, sizeof text, flags);
  AppendText(text);
}

// The order of the words is fixed: MKT, the stop price with STP, the limit price, then the
// remaining flags. A price counts as present when it is not 0, so negative ones are written.
void OrderTextBuffer::AppendPriceType(const OrderPriceType &pt) {
  AppendIf(*this, Has(pt.flags, kPriceMkt), "MKT");
  if (pt.stop != 0) {
    AppendPrice(pt.stop, m_priceFlags);
    AppendText("STP");
  }
  if (pt.limit != 0)
    AppendPrice(pt.limit, m_priceFlags);
  AppendIf(*this, Has(pt.flags, kPriceClo), "CLO");
  AppendIf(*this, Has(pt.flags, kPriceOb), "OB");
  AppendIf(*this, Has(pt.flags, kPriceWow), "WOW");
  AppendIf(*this, Has(pt.flags, kPriceBas), "BAS");
  AppendIf(*this, Has(pt.flags, kPriceCab), "CAB");
  AppendIf(*this, Has(pt.flags, kPriceSpread), "SPREAD");
  AppendIf(*this, Has(pt.flags, kPriceExcz), "EXCZ");
}

// --- Order text

void ZovevOrder::Format(OrderTextBuffer &out) const {
  const uint32_t f = flags;
  const bool admin = Has(f, kOrdAdmin);
  const bool derivative = (f & (kOrdPut | kOrdCall | kOrdFuture)) != 0;

  out.AppendText(destination);
  out.EndLine();
  out.AppendText(branch);
  // Only a sequence of 0 gives !SEQ! here; a negative one is written as it stands, unlike in
  // FormatOrderKey.
  if (sequence != 0)
    out.AppendInt(sequence);
  else
    out.AppendText("!SEQ!");
  out.EndLine();

  // An admin header fills in words for an empty exchange or routing and carries the symbol, which
  // appears again on the quantity line.
  if (admin) {
    out.AppendText("ADMIN");
    out.AppendText(exchange.empty() ? "NY" : exchange);
    out.AppendText(routing.empty() ? "RPX" : routing);
    out.AppendText(symbol);
    AppendOptionMonth(out, maturityDay, maturityMonth, maturityYear, strike, symbology);
    out.AppendText(routing2);
    out.AppendText(BoothWord(booth, true));
  } else {
    out.AppendText(exchange);
    out.AppendText(routing);
    out.AppendText(routing2);
    out.AppendText(BoothWord(booth, false));
  }
  out.EndLine();
  // The call before ends the header if it has words; this forced one adds the blank line that
  // separates it from the body, even after an empty header.
  out.EndLine(true);

  AppendIf(out, Has(f, kOrdPossDupe), "POSS DUPE");
  AppendIf(out, Has(f, kOrdCxl), "CXL");
  AppendIf(out, Has(f, kOrdBal), "BAL");
  if (admin) {
    // At most one prefix is written, for the first flag set in this order. It is joined to the
    // abbreviation without a blank, as CHECK PRICE/B for BUY; with none of the flags an admin
    // order shows no side here.
    const char *prefix = Has(f, kOrdCheckPrice)         ? "CHECK PRICE/"
                         : Has(f, kOrdConfirmOut)       ? "CONFIRM OUT/"
                         : Has(f, kOrdConfirmOrderRcvd) ? "CONFIRM ORDER RCVD/"
                         : Has(f, kOrdReportStatus)     ? "REPORT STATUS/"
                                                        : nullptr;
    if (prefix)
      out.AppendText(std::string(prefix) + SideAbbreviation(side));
  } else {
    out.AppendText(side);
  }
  AppendIf(out, Has(f, kOrdPut), "PUT");
  AppendIf(out, Has(f, kOrdCall), "CALL");
  AppendIf(out, Has(f, kOrdFuture), "FUTURE");
  out.EndLine();

  out.AppendLong(quantity);
  out.AppendText(symbol);
  AppendOptionMonth(out, maturityDay, maturityMonth, maturityYear, strike, symbology);
  out.AppendPriceType(priceType);
  out.EndLine();

  AppendInstructions(out, {Has(f, kOrdAon), Has(f, kOrdNh), Has(f, kOrdDnr), Has(f, kOrdDni), Has(f, kOrdCash),
                           Has(f, kOrdNd), Has(f, kOrdTts), tif, sellerDays, capacity});
  out.EndLine();

  if (derivative) {
    AppendCapacity(out, {Has(f, kOrdOpen), Has(f, kOrdClose), Has(f, kOrdCust), Has(f, kOrdFirm), Has(f, kOrdNmem),
                         Has(f, kOrdPrin), Has(f, kOrdCvrd), Has(f, kOrdUncvrd), Has(f, kOrdBd)});
    out.EndLine();
  }

  // These forms exclude each other, tested in order: with cancelPrice set, the changed fields and
  // the leaves line, which AppendOrderChange writes, are left out.
  if (cancelPrice != 0) {
    out.AppendText("CXL");
    out.AppendPrice(cancelPrice, out.PriceFlags());
    out.EndLine();
  } else if (cancelStopPrice != 0) {
    out.AppendText("CXL");
    out.AppendPrice(cancelStopPrice, out.PriceFlags());
    out.AppendText("STP");
    out.EndLine();
  } else if (Has(f, kOrdCxlMkt)) {
    out.AppendText("CXL");
    out.AppendText("MKT");
    out.EndLine();
  } else {
    AppendOrderChange(out, *this, derivative);
  }
  // Each branch above has ended its own line, so this adds a blank one before the identity line.
  if (!admin)
    out.EndLine(true);

  AppendIdentityLine(out, *this);

  if (!replacedBranch.empty()) {
    out.AppendText("RE");
    out.AppendText(replacedBranch);
    char text[48];
    // The padding restores the zero that months before October lose as a number: 240115 becomes
    // 11524 and prints as 011524.
    snprintf(text, sizeof text, "%ld/%06ld", static_cast<long>(replacedSequence), MmDdYy(replacedDate));
    out.AppendText(text);
    out.EndLine();
  }
  if (!giveUp.empty()) {
    out.AppendText("GU");
    out.AppendText(giveUp);
    out.EndLine();
  }
}

// --- Admin text

void ZovevAdmin::Format(OrderTextBuffer &out) const {
  const uint32_t f = flags;
  const bool busted = Has(f, kAdmBusted);
  const bool put_or_call = (f & (kAdmPut | kAdmCall)) != 0;
  const bool derivative = put_or_call || Has(f, kAdmFuture);

  out.AppendText(branch);
  out.AppendInt(sequence);
  out.EndLine();

  AppendIf(out, busted, "BUSTED");
  out.AppendText(side);
  if (Has(f, kAdmPut))
    out.AppendText("PUT");
  else if (Has(f, kAdmCall))
    out.AppendText("CALL");
  else if (Has(f, kAdmFuture))
    out.AppendText("FUTURE");
  // A bust keeps the side on a line of its own; otherwise quantity and symbol follow on the same
  // line, as in BOT 100 IBM.
  if (busted)
    out.EndLine();

  out.AppendLong(quantity);
  out.AppendText(symbol);
  if (derivative) {
    out.AppendText(FormatOptionMonth(maturityDay, maturityMonth, maturityYear, symbology, out.Options()));
    // The strike is written with price flags of 0, not the buffer's, and whenever it is not 0,
    // where orders need one above 0.
    if (put_or_call && strike != 0)
      out.AppendPrice(strike, 0);
  }
  out.AppendPriceType(priceType);
  out.EndLine();

  if (busted) {
    out.AppendText("ON");
    out.AppendPriceType(onPriceType);
    // AppendPriceType writes a limit price without naming it, so LMT is added after its words.
    if (onPriceType.limit != 0)
      out.AppendText("LMT");
    out.EndLine();
  }
  if (leaves != 0) {
    out.AppendText("LVS");
    out.AppendLong(leaves);
    out.AppendText(tif);
    out.EndLine();
  }
  AppendIf(out, Has(f, kAdmNd), "ND");
  out.EndLine();

  // An out repeats the leaves on a line of their own, this time without tif, after the out
  // quantity if there is one.
  if (Has(f, kAdmUrOut)) {
    out.AppendText("UR OUT");
    if (outQuantity != 0)
      out.AppendLong(outQuantity);
    out.EndLine();
    if (leaves != 0) {
      out.AppendText("LVS");
      out.AppendLong(leaves);
      out.EndLine();
    }
    AppendIf(out, Has(f, kAdmFills), "FILLS");
    out.EndLine();
    AppendIf(out, Has(f, kAdmPossDupe), "POSS DUPE");
    out.EndLine();
  }
  AppendIf(out, Has(f, kAdmTltc), "TLTC");
  out.EndLine();
  if (stoppedPrice > 0) {
    out.AppendText("UR STPD");
    out.AppendPrice(stoppedPrice, out.PriceFlags());
    out.EndLine();
  }
  if (correctedPrice > 0) {
    out.AppendText("CORRECTED PRICE");
    out.AppendPrice(correctedPrice, out.PriceFlags());
    out.EndLine();
  }
}

// The buffer lives only for this call, so its text is returned as a copy, not as the reference
// that Text gives.
std::string FormatZovevOrderText(const ZovevOrder &record, const OrderTextOptions &options) {
  OrderTextBuffer buffer(65, options);
  record.Format(buffer);
  return buffer.Text();
}

std::string FormatZovevAdminText(const ZovevAdmin &record, const OrderTextOptions &options) {
  OrderTextBuffer buffer(0, options);
  record.Format(buffer);
  return buffer.Text();
}

// --- Texts of messages

std::string CDovFix::ToOrderText() { return ToOrderText(OrderTextOptions{}); }

std::string CDovFix::ToOrderText(const OrderTextOptions &options) {
  // A text shows what reads; whether the message is refused is its
  // reader's call, not the renderer's.
  ZovevOrder record;
  (void)ReadZovevOrder(record);
  return FormatZovevOrderText(record, options);
}

std::string CAdminFIX::ToAdminText() { return ToAdminText(OrderTextOptions{}); }

std::string CAdminFIX::ToAdminText(const OrderTextOptions &options) {
  ZovevAdmin record;
  SaveToAdmin(record);
  return FormatZovevAdminText(record, options);
}

} // namespace dov
