/*
 * Turns trades and quotes into list rows, and rows into the text of the list and of its export.
 * The Set methods fill a row whose A and B fields serve two purposes: ask and bid for a quote, or
 * the trade itself and extra trade details. FormatColumn then reads the flags to decide how those
 * fields are shown, and AppendExportLine builds its line from the same columns. SecondBucket
 * compares an incoming quote with the last quote row of its second, so that repeats can be
 * recognised and the two sides of a best quote can share a row. Condition letters are looked up in
 * tables chosen by the kind of symbol, as one letter can mean different things in each.
 */
#include "app/marketdata/timesales/TimeAndSalesRow.h"

#include <fmt/printf.h>

#include <cmath>
#include <ostream>
#include <string_view>

namespace qel {
namespace {

struct ConditionName {
  char letter;
  const char *name;
};

constexpr ConditionName kOptionTradeNames[] = {
    {' ', "REG"},  {'A', "CANC"}, {'B', "OSEQ"}, {'C', "CNCL"}, {'D', "LATE"}, {'E', "CNCO"},
    {'F', "OPEN"}, {'G', "CNOL"}, {'H', "OPNL"}, {'I', "AUTO"}, {'J', "REOP"}, {'K', "AJST"},
    {'L', "SPRD"}, {'M', "STDL"}, {'N', "STPD"}, {'O', "CSTP"}, {'P', "BWRT"}, {'Q', "CMBO"},
    {'R', "SPIM"}, {'S', "ISOI"}, {'T', "BNMT"}, {'X', "XMPT"},
};

// Letters must be read with the right table: 'A' is "Cash Mkt" here and "Acquisition" in the table
// for other stocks, and 'E' is found here but not there.
constexpr ConditionName kListedTradeNames[] = {
    {'4', "Derivatively Priced"},
    {'5', "Market Center Reopening Trade"},
    {'6', "Market Center Closing Trade"},
    {'7', "Qualified Contingent Trade"},
    {'8', "Reserved"},
    {'9', "Corrected Consolidated Close"},
    {'@', "Reg"},
    {'A', "Cash Mkt"},
    {'B', "Avg Pr"},
    {'C', "Cash"},
    {'E', "Auto Exec"},
    {'F', "Intermarket Sweep Order"},
    {'H', "Price Variation Trade"},
    {'I', "Odd Lot Trade"},
    {'K', "Rule 127 (NYSE Only) or Rule 155 (NYSE MKT Only)"},
    {'L', "Sold Last"},
    {'N', "Next Day"},
    {'O', "Market Center Opening Trade"},
    {'P', "Prior Reference Price"},
    {'Q', "Market Center Official Open"},
    {'R', "Sel"},
    {'T', "Extended Hours Trade"},
    {'U', "Extended Hours Sold (Out of Sequence)"},
    {'V', "Contingent Trade"},
    {'X', "Cross Trade"},
    {'Z', "Sold (out of seq)"},
};

constexpr ConditionName kOtherTradeNames[] = {
    {'1', "Stppd Stk - Reg"},
    {'4', "Derivatively Priced"},
    {'5', "Re-Opening Prints"},
    {'6', "Closing Prints"},
    {'7', "Qualified Contingent Trade"},
    {'9', "Corrected Consolidated Close"},
    {'@', "Reg"},
    {'A', "Acquisition"},
    {'B', "Bunched"},
    {'C', "Cash"},
    {'D', "Distribution"},
    {'F', "Intermarket Sweep"},
    {'G', "Bunched Sold"},
    {'H', "Price Variation Trade"},
    {'I', "Odd Lot Trade"},
    {'K', "Rule 155 (AMEX)"},
    {'L', "Sold Last"},
    {'M', "Mkt Center Close"},
    {'N', "Next Day"},
    {'O', "Opening Prints"},
    {'P', "Prior Ref"},
    {'Q', "Mkt Center Open"},
    {'R', "Sel"},
    {'S', "Split"},
    {'T', "Form-T"},
    {'U', "Ext trd hrs (sold out of seq)"},
    {'V', "Contingent Trade"},
    {'W', "Avg Pr"},
    {'X', "Cross Trade"},
    {'Y', "Yellow Flag"},
    {'Z', "Sold (out of seq)"},
};

// Quote letters differ from trade letters, and between these two tables as well: 'X' is "Equip
// Chgovr" here and "Order Influx" for other symbols.
constexpr ConditionName kListedQuoteNames[] = {
    {'A', "Depth Offer"},
    {'B', "Depth Bid"},
    {'C', "Closing"},
    {'D', "News Dissem"},
    {'E', "Order Influx"},
    {'F', "Fast Trading"},
    {'G', "Trading Range Ind"},
    {'H', "Depth Bid Offer"},
    {'I', "Order Imbal"},
    {'J', "Due To Related Sec-News Dissem"},
    {'K', "Due To Related Sec-News Pending"},
    {'L', "Closed Market Maker (NASD)"},
    {'M', "Additional Info"},
    {'N', "Non-Firm"},
    {'O', "Opening Quote"},
    {'P', "News Pending"},
    {'Q', "Additional Info-Due To Rel Sec"},
    {'R', "Reg (NASD Open For MC Q)"},
    {'S', "Due To Rel Sec"},
    {'T', "Resume"},
    {'V', "In View Common"},
    {'X', "Equip Chgovr"},
    {'Z', "No Opn/No Resume"},
};

constexpr ConditionName kOtherQuoteNames[] = {
    {'4', "On Demand IntraDay Action"},
    {'A', "Manual Ask"},
    {'B', "Manual Bid"},
    {'F', "Fast Trading"},
    {'H', "Manual Bid Ask"},
    {'I', "Order Imbal"},
    {'L', "Closed"},
    {'N', "Non-Firm"},
    {'O', "Opening"},
    {'R', "Reg, two sided open"},
    {'U', "Manual Bid Ask (non-firm)"},
    {'X', "Order Influx"},
    {'Y', "Reg, one sided open"},
    {'Z', "No Opn/No Resume"},
};

// Both 'N' and 'P' lead to PCX, so a name cannot be turned back into one certain letter.
constexpr ConditionName kOptionExchangeNames[] = {
    {'A', "AMEX"}, {'B', "BOX"},    {'C', "CBOE"}, {'E', "EDGX"}, {'H', "ISEGEM"},
    {'I', "ISE"},  {'J', "ISEMER"}, {'M', "MIAX"}, {'N', "PCX"},  {'P', "PCX"},
    {'Q', "NSDQ"}, {'T', "NSDQBX"}, {'W', "C2"},   {'X', "PHLX"}, {'Z', "BATS"},
};

// Returns an empty string, not null, for an unknown letter, so callers can test the first
// character or format the result directly.
template <size_t N> const char *LookUpConditionName(const ConditionName (&table)[N], char letter) {
  for (const ConditionName &c : table)
    if (c.letter == letter)
      return c.name;
  return "";
}

// Prices closer than this count as equal when quotes are compared, which absorbs floating-point
// noise.
constexpr double kPriceTolerance = 1e-6;

// "%lf" with trailing zeros dropped down to two decimals.
std::string RowPriceText(double value) {
  std::string text = fmt::sprintf("%lf", value);
  const size_t point = text.find('.');
  if (point == std::string::npos)
    return text;
  size_t end = text.size();
  // Stopping at point + 3 keeps the point and two digits: 12.500000 becomes 12.50, while 12.345000
  // becomes 12.345.
  while (end > point + 3 && text[end - 1] == '0')
    --end;
  text.resize(end);
  return text;
}

// A zero letter gives an empty text, which keeps NUL characters out of the columns and the export.
std::string OneLetter(char c) { return c ? std::string(1, c) : std::string(); }

const char *TickText(uint8_t tick) {
  switch (tick) {
  case 0:
    return "+";
  case 1:
    return "-";
  case 2:
    return "<->";
  // Includes 255, the value a row starts with when no tick is known.
  default:
    return " ";
  }
}

// Without a condition text the single letter condA is named, and an unknown letter gives an empty
// result. With a text, each letter is named and joined by commas: "@F I" for a listed stock reads
// "Intermarket Sweep Order, Odd Lot Trade".
std::string TradeConditionsText(const TimeAndSalesRow &row) {
  const bool listed = row.Is(ROW_LISTED);
  const bool option = row.Is(ROW_OPTION);
  if (row.conditionText.empty())
    return GetTradeConditionName(row.condA, listed, option);
  std::string out;
  for (char c : row.conditionText) {
    // Blank and '@' add nothing to the list of names; if no other letter has a name, the result is
    // "Reg".
    if (c == 0x20 || c == 0x40)
      continue;
    const char *name = GetTradeConditionName(c, listed, option);
    if (!*name)
      continue;
    if (!out.empty())
      out += ", ";
    out += name;
  }
  return out.empty() ? std::string("Reg") : out;
}

} // namespace

// Changes 93075 to 93059. The hour is left alone, so 250000 passes through and has to be caught by
// IsTimeOfDay.
uint32_t ClampTimeOfDay(uint32_t hhmmss) {
  uint32_t minute = (hhmmss / 100) % 100;
  uint32_t second = hhmmss % 100;
  if (minute > 59)
    minute = 59;
  if (second > 59)
    second = 59;
  return hhmmss / 10000 * 10000 + minute * 100 + second;
}

bool IsTimeOfDay(uint32_t hhmmss) { return hhmmss / 10000 <= 23 && (hhmmss / 100) % 100 <= 59 && hhmmss % 100 <= 59; }

// Goes through seconds since midnight: 93005 is 34205, less 360 is 33845, which is 92405 again. A
// result before midnight stops at 0, but one past the day's end does not wrap: 235959 plus 1 gives
// 240000.
uint32_t AddSecondsToTimeOfDay(uint32_t hhmmss, int seconds) {
  long total = static_cast<long>(hhmmss / 10000) * 3600 + static_cast<long>((hhmmss / 100) % 100) * 60 +
               static_cast<long>(hhmmss % 100) + seconds;
  if (total < 0)
    total = 0;
  return static_cast<uint32_t>(total / 3600 * 10000 + total % 3600 / 60 * 100 + total % 60);
}

void TimeAndSalesRow::SetTime(uint32_t hhmmss, uint16_t ms) {
  const uint32_t t = ClampTimeOfDay(hhmmss);
  hour = static_cast<uint8_t>(t / 10000);
  minute = static_cast<uint8_t>(t / 100 % 100);
  second = static_cast<uint8_t>(t % 100);
  // Stored signed; FormatColumn casts it back to unsigned before printing.
  millisecond = static_cast<int16_t>(ms);
}

void TimeAndSalesRow::SetTrade(const Trade &t, uint32_t backColor) {
  SetTime(t.time, t.millisecond);
  priceA = t.price;
  sizeA = t.size;
  marketCenterA = t.marketCenter;
  condA = t.saleCondition;
  conditionText = t.conditions;
  tick = t.tick;
  // Flags are added to those already on the row, unlike in SetQuote and SetBestQuote, which
  // replace them. Reusing a row for another trade would keep its old bits.
  if (t.eligible)
    flags |= ROW_ELIGIBLE;
  if (t.listed)
    flags |= ROW_LISTED;
  if (t.option)
    flags |= ROW_OPTION;
  if (t.underlying)
    flags |= ROW_UNDERLYING;
  color = backColor;
}

void TimeAndSalesRow::SetQuote(const dov::CTarv5QuoteData &q, uint32_t time, bool listed) {
  // Neither ROW_ASK nor ROW_BID is set, which is how the export tells an exchange's quote from the
  // best quote.
  flags = ROW_QUOTE | (listed ? ROW_LISTED : 0);
  // For quotes the ExtraCode field supplies the milliseconds.
  SetTime(time, q.ExtraCode);
  priceA = q.Price1;
  priceB = q.Price2;
  sizeA = q.Size1;
  sizeB = q.Size2;
  // One exchange gives both sides, so the centre and the condition are copied to A and B alike.
  marketCenterA = marketCenterB = q.MarketCenter;
  condA = condB = q.Condition;
  color = kTimeAndSalesBlue;
}

// Fills one side and leaves the other untouched. On a fresh row that other side has size 0, which
// MergeBestQuote takes as missing. A side other than 'A' is handled as the bid.
void TimeAndSalesRow::SetBestQuote(const dov::CTarv5BestQuoteData &q, uint32_t time, char side, bool listed) {
  if (side == 'A') {
    flags = ROW_QUOTE | ROW_ASK;
    priceA = q.Price;
    sizeA = q.Size;
    marketCenterA = q.MarketCenter;
    condA = q.Condition;
  } else {
    flags = ROW_QUOTE | ROW_BID;
    priceB = q.Price;
    sizeB = q.Size;
    marketCenterB = q.MarketCenter;
    condB = q.Condition;
  }
  if (listed)
    flags |= ROW_LISTED;
  SetTime(time, q.ExtraCode);
  color = kTimeAndSalesGreen;
}

// The flags decide what a column means, and markers are tested first because they carry a notice
// instead of prices and sizes. Column numbers outside 0 to 5 give an empty text.
std::string TimeAndSalesRow::FormatColumn(int column) const {
  const bool marker = Is(ROW_MARKER);
  const bool quote = Is(ROW_QUOTE);
  switch (column) {
  case 0:
    return fmt::sprintf("%02u:%02u:%02u.%03u", hour, minute, second, static_cast<uint16_t>(millisecond));
  case 1:
    if (marker)
      return {};
    // Quotes show the bid's centre here and the ask's centre in column 3; trades have just the one
    // centre.
    return OneLetter(quote ? marketCenterB : marketCenterA);
  case 2:
    if (marker)
      return quote ? "Quote Query Resp Truncated" : "Trade Query Resp Truncated";
    // The bid comes before the ask, and a side without a price shows a dash, as in "12.50/-".
    if (quote)
      return (priceB > 0 ? RowPriceText(priceB) + "/" : std::string("-/")) + (priceA > 0 ? RowPriceText(priceA) : "-");
    // Written as a negation so that a NaN price shows a dash too.
    if (!(priceA > 0))
      return "-";
    // On a cancelled trade a nonzero sizeB selects the "CXL/COR" wording instead of "CXLED".
    if (Is(ROW_CANCELLED))
      return fmt::sprintf(sizeB != 0 ? "CXL/COR  %s  %s" : "CXLED  %s  %s", TickText(tick), RowPriceText(priceA));
    return fmt::sprintf("%s  %s", TickText(tick), RowPriceText(priceA));
  case 3:
    if (marker)
      return {};
    if (quote)
      return OneLetter(marketCenterA);
    // An option trade keeps the underlying's price in priceB, which a trade does not need for
    // itself.
    if (Is(ROW_OPTION))
      return priceB > 0 ? RowPriceText(priceB) : std::string("-");
    return {};
  case 4:
    if (marker)
      return {};
    return quote ? fmt::sprintf("%luX%lu", static_cast<unsigned long>(sizeB), static_cast<unsigned long>(sizeA))
                 : fmt::sprintf("%lu", static_cast<unsigned long>(sizeA));
  case 5:
    if (marker)
      return {};
    if (quote)
      return fmt::sprintf("%s/%s", GetQuoteConditionName(condB, Is(ROW_LISTED)),
                          GetQuoteConditionName(condA, Is(ROW_LISTED)));
    return TradeConditionsText(*this);
  default:
    return {};
  }
}

void PrintTo(const TimeAndSalesRow &row, std::ostream *os) {
  *os << "{" << row.Time() << "." << row.millisecond << " flags=0x" << std::hex << row.flags << std::dec
      << " A=" << row.priceA << "x" << row.sizeA << " " << OneLetter(row.marketCenterA) << OneLetter(row.condA)
      << " B=" << row.priceB << "x" << row.sizeB << " " << OneLetter(row.marketCenterB) << OneLetter(row.condB) << " '"
      << row.conditionText << "' tick=" << int(row.tick) << " color=0x" << std::hex << row.color << std::dec << "}";
}

// Compares with the last quote row alone, so a quote that returns after a different one is not a
// repeat. Time and milliseconds are left out of the comparison.
bool SecondBucket::IsRepeatQuote(const dov::CTarv5QuoteData &q) const {
  if (quotes.empty())
    return false;
  const TimeAndSalesRow &r = *quotes.back();
  return std::fabs(r.priceA - q.Price1) < kPriceTolerance && std::fabs(r.priceB - q.Price2) < kPriceTolerance &&
         r.sizeA == q.Size1 && r.sizeB == q.Size2 && r.marketCenterA == q.MarketCenter &&
         r.marketCenterB == q.MarketCenter && r.condA == q.Condition && r.condB == q.Condition;
}

// Lets an ask and a bid arriving separately end up in one row. With an ask of 10.05 in the last
// row, a bid joins it, but a new ask of 10.06 returns false and leaves the row as it was.
bool SecondBucket::MergeBestQuote(const dov::CTarv5BestQuoteData &q, char side) {
  if (quotes.empty())
    return false;
  TimeAndSalesRow &r = *quotes.back();
  // A marker is a notice of a cut history, so no prices may be put into it.
  if (r.Is(ROW_MARKER))
    return false;
  if (side == 'A') {
    // Size 0 means that the side is still missing. A side already present must match in price,
    // size and centre, and then just its flag and condition are refreshed.
    if (r.sizeA != 0 &&
        !(std::fabs(r.priceA - q.Price) < kPriceTolerance && r.sizeA == q.Size && r.marketCenterA == q.MarketCenter))
      return false;
    r.flags |= ROW_ASK;
    r.condA = q.Condition;
    if (r.sizeA == 0) {
      r.priceA = q.Price;
      r.sizeA = q.Size;
      r.marketCenterA = q.MarketCenter;
    }
  } else {
    if (r.sizeB != 0 &&
        !(std::fabs(r.priceB - q.Price) < kPriceTolerance && r.sizeB == q.Size && r.marketCenterB == q.MarketCenter))
      return false;
    r.flags |= ROW_BID;
    r.condB = q.Condition;
    if (r.sizeB == 0) {
      r.priceB = q.Price;
      r.sizeB = q.Size;
      r.marketCenterB = q.MarketCenter;
    }
  }
  // An exchange's quote row that takes in a best quote turns green and, through the flag set
  // above, is exported as "NBBO" instead of "MC Quote".
  r.color = kTimeAndSalesGreen;
  return true;
}

// Markers share the trades vector, so its size may be larger than the number of trades.
size_t SecondBucket::TradeRowCount() const {
  size_t n = 0;
  for (const auto &r : trades)
    n += !r->Is(ROW_MARKER);
  return n;
}

const char *GetTradeConditionName(char letter, bool listed, bool option) {
  // The option test comes first, so the listed flag has no effect for an option.
  if (option)
    return LookUpConditionName(kOptionTradeNames, letter);
  return listed ? LookUpConditionName(kListedTradeNames, letter) : LookUpConditionName(kOtherTradeNames, letter);
}

const char *GetQuoteConditionName(char letter, bool listed) {
  return listed ? LookUpConditionName(kListedQuoteNames, letter) : LookUpConditionName(kOtherQuoteNames, letter);
}

const char *GetOptionExchangeName(char letter) {
  const char *name = LookUpConditionName(kOptionExchangeNames, letter);
  // Unlike the condition names, an unknown exchange gets a visible text.
  return *name ? name : "N/A";
}

void AppendExportLine(const TimeAndSalesRow &row, std::string &out) {
  const bool quote = row.Is(ROW_QUOTE);
  for (int column = 0; column <= 5; ++column) {
    std::string text = row.FormatColumn(column);
    // Long texts, such as a trade with many conditions, are cut to 63 characters per column.
    if (text.size() > 63)
      text.resize(63);
    // Turning the last blank into a tab puts a trade's price in its own field: "+  12.50" is split
    // before the 12.50. A lone dash has no blank and stays whole.
    if (column == 2 && !quote) {
      const size_t blank = text.rfind(' ');
      if (blank != std::string::npos)
        text[blank] = '\t';
    }
    out += text;
    out += '\t';
  }
  // The last field names the row's kind. Either side flag is enough for "NBBO", so a best quote
  // with one side missing is still labelled as such.
  if (!quote)
    out += "Trade\r\n";
  else if (row.Is(ROW_ASK) || row.Is(ROW_BID))
    out += "NBBO\r\n";
  else
    out += "MC Quote\r\n";
}

} // namespace qel
