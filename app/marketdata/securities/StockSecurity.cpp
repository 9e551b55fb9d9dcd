/*
 * Answers price, size, currency and status questions about a stock from its market data record,
 * and builds the quote lines from those answers. Without a record the getters mostly fall back to
 * neutral values such as 0, 255, a blank or an empty text, and derived methods treat a price of 0
 * as missing and try the next source. For market-maker quoted stocks GetBid and GetAsk search the
 * makers' books and keep the size they found, which GetBidSize and GetAskSize then read, so the
 * price is to be asked before the size. The currency comes from an override, the record or the
 * symbol's suffix, in that order, and steers the conversion of the reference price and the
 * multiplier.
 */
#include "app/marketdata/securities/StockSecurity.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/securities/QuoteTexts.h"
#include "app/marketdata/securities/TickTable.h"
#include "libdov/pubsub/common/PriceTierTable.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr size_t kLineLimit = 511;

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit)
    text.resize(limit);
  return text;
}

// Trims the end first, so a text of blanks alone is already empty when the start is searched and
// comes back as an empty string.
std::string Trimmed(std::string text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.back()))
    text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(text[start]))
    ++start;
  return text.substr(start);
}

std::string PriceText(double value) { return dov::FormatPriceText(value); }

// The currency a market suffix implies (the text after the last '-').
std::string CurrencyOfSuffix(const std::string &symbol) {
  size_t dash = symbol.rfind('-');
  if (dash == std::string::npos)
    return "USD";
  std::string suffix = symbol.substr(dash + 1);
  // An empty suffix, one of three or more characters, or one with a digit is not taken for a
  // market, so "ABC-" and "ABC-123" both give USD.
  if (suffix.empty() || suffix.size() > 2)
    return "USD";
  for (char c : suffix)
    if (!std::isalpha(static_cast<unsigned char>(c)))
      return "USD";
  // The match respects case: "ABC-L" gives GBP, "ABC-l" falls to the default.
  if (suffix.size() == 1) {
    switch (suffix[0]) {
    case 'F':
      return "EUR";
    case 'L':
      return "GBP";
    case 'M':
      return "MXN";
    case 'T':
    case 'V':
      return "CAD";
    case 'Z':
      return "CHF";
    default:
      return "USD";
    }
  }
  static const struct {
    const char *suffix;
    const char *currency;
  } kTwoLetter[] = {
      {"AR", "ARS"}, {"AS", "EUR"}, {"AX", "AUD"}, {"BB", "BBD"}, {"BD", "BDT"}, {"BE", "EUR"}, {"BR", "EUR"},
      {"BG", "BGN"}, {"BH", "BHD"}, {"BS", "BRL"}, {"CL", "CLP"}, {"CN", "CNY"}, {"CO", "DKK"}, {"CR", "CRC"},
      {"CZ", "CZK"}, {"DE", "EUR"}, {"DU", "EUR"}, {"FF", "EUR"}, {"GR", "GRD"}, {"HA", "EUR"}, {"HE", "EUR"},
      {"HV", "EUR"}, {"HK", "HKD"}, {"HU", "HUF"}, {"ID", "IDR"}, {"IE", "EUR"}, {"IL", "ILS"}, {"IN", "INR"},
      {"JP", "JPY"}, {"KQ", "KRW"}, {"KR", "KRW"}, {"LS", "EUR"}, {"LU", "LUF"}, {"MA", "EUR"}, {"MI", "EUR"},
      {"MU", "EUR"}, {"NZ", "NZD"}, {"OL", "NOK"}, {"PA", "EUR"}, {"PE", "PEN"}, {"PH", "PHP"}, {"PL", "PLN"},
      {"RR", "GBP"}, {"RU", "RUB"}, {"SG", "EUR"}, {"SQ", "EUR"}, {"SI", "SGD"}, {"ST", "SEK"}, {"TR", "TRY"},
      {"TW", "TWD"}, {"UY", "UYU"}, {"VI", "EUR"}, {"VX", "CHF"}, {"ZA", "ZAR"},
  };
  // A pair of letters not in the table ends at USD as well, so a new market needs its row here
  // before its prices are treated as foreign.
  for (const auto &entry : kTwoLetter)
    if (suffix == entry.suffix)
      return entry.currency;
  return "USD";
}

// The best market-maker price of the pink-sheet book and then the ARCA book;
// entries that left the book are not quotes.
template <class Better> double BestMaker(const dov::Tarv3Security &record, double best, int &size, Better better) {
  // Best and size carry over from the first book to the second, so a maker in the second has to
  // beat the first book's winner; the callers compare strictly, and on equal nonzero prices the
  // earlier maker keeps its place.
  for (auto member : {dov::Tarv3Security::kNdv, dov::Tarv3Security::kArB}) {
    for (const dov::Tarv3MktMaker *maker : record.Makers(member).Items()) {
      if (maker->IsDeleted())
        continue;
      better(*maker, best, size);
    }
  }
  return best;
}

} // namespace

const char *StockExchangeName(int code) {
  static const char *const kNames[] = {"AMEX", "BSE",  "CINN", "CQS",  "ISE", "CHX",  "NYSE", "ARCA", "OTC",
                                       "CTS",  "CBOE", "PHLX", "BATS", "BYX", "EDGA", "EDGX", "IEX"};
  if (code == 255)
    return "N/A";
  if (code >= 0 && code < static_cast<int>(std::size(kNames)))
    return kNames[code];
  return "??";
}

StockSecurity::StockSecurity(const char *symbol, const StockContext *context) : Security(symbol), m_context(context) {}

bool StockSecurity::HasDash() const { return GetSymbol().find('-') != std::string::npos; }

// Bits count from 0. The mask binds tighter than the &&, so this reads as "there is a record, and
// the bit is set".
bool StockSecurity::QzBit(int bit) const { return m_record && (m_record->GetValues().Qz >> bit) & 1; }

// One halted source is enough. The Nasdaq status is held apart from the list of statuses, so it
// has to be checked separately after the loop.
bool StockSecurity::IsHalted() const {
  if (!m_record)
    return false;
  // Status code 50 is the exchanges' "Trading Halt"; a resume replaces it.
  constexpr unsigned kTradingHaltStatus = 50;
  for (const dov::Tarv3XpressSecurityStatus *status : m_record->Statuses().Items())
    if (status && status->Snapshot().Xsts == kTradingHaltStatus)
      return true;
  return m_record->NasdaqStatus().Snapshot().Xsts == kTradingHaltStatus;
}

// These two ST codes allow GetBid, GetAsk and the size getters to fall back on the makers' books.
bool StockSecurity::IsMarketMakerQuoted() const {
  return m_record && (m_record->GetValues().ST == 16 || m_record->GetValues().ST == 17);
}

// Compares with the station's own currency, taken as USD when there is no station or its text is
// blank. Case is ignored, so "usd" is not foreign to a USD stock.
bool StockSecurity::IsForeignCurrency() const {
  std::string base = m_context && m_context->station ? Trimmed(m_context->station->GetSharedText()) : std::string();
  if (base.empty())
    base = "USD";
  return strcasecmp(GetCurrency().c_str(), base.c_str()) != 0;
}

// The record's bid wins when it is not 0. Otherwise the highest maker bid is taken and its size
// remembered, even though the method is const; when no maker is accepted, the remembered size
// stays as it was.
double StockSecurity::GetBid() const {
  if (!m_record)
    return 0;
  double price = m_record->GetValues().vBp;
  if (IsMarketMakerQuoted() && price == 0) {
    int size = m_makerBidSize;
    price = BestMaker(*m_record, price, size, [](const dov::Tarv3MktMaker &maker, double &best, int &bestSize) {
      if (maker.Bid() > best || best == 0) {
        best = maker.Bid();
        bestSize = maker.BidSize();
      }
    });
    m_makerBidSize = size;
  }
  return price;
}

double StockSecurity::GetAsk() const {
  if (!m_record)
    return 0;
  double price = m_record->GetValues().vAp;
  if (IsMarketMakerQuoted() && price == 0) {
    int size = m_makerAskSize;
    price = BestMaker(*m_record, price, size, [](const dov::Tarv3MktMaker &maker, double &best, int &bestSize) {
      // A maker without an ask has 0 here, which would win as the lowest price, so it is left out.
      // With asks of 0, 10.20 and 10.10 the result is 10.10.
      if (maker.Ask() != 0 && (maker.Ask() < best || best == 0)) {
        best = maker.Ask();
        bestSize = maker.AskSize();
      }
    });
    m_makerAskSize = size;
  }
  return price;
}

double StockSecurity::GetLastTrade() const { return m_record ? m_record->GetValues().vLp : 0; }

// Before the first trade the reference price stands in, converted to the stock's currency when it
// was given in another one.
double StockSecurity::GetLast() const {
  double last = GetLastTrade();
  if (last != 0)
    return last;
  if (m_referenceCurrency.size() > 1) {
    const std::string currency = GetCurrency();
    if (m_referenceCurrency != currency) {
      double converted = m_referencePrice * GetCurrencyConversionRate(m_context ? m_context->currencies : nullptr,
                                                                      m_referenceCurrency, currency, 0);
      // A converted price of 0 would look like no price at all, so the unconverted reference price
      // is returned in that case.
      if (converted != 0)
        return converted;
    }
  }
  return m_referencePrice;
}

// Counts decimals in the price's text, because a binary double has no decimal count of its own. If
// the bid reads 1.125 and the ask 1.13, the counts are 3 and 2, the larger wins and the increment
// is 0.001. The count is held between 2 and 4, so the result lies between 0.01 and 0.0001.
double StockSecurity::GetMinimumIncrement() const {
  auto decimalsOf = [](double value) {
    std::string text = dov::FormatPriceText(value);
    size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  };
  int digits = decimalsOf(GetBid());
  if (digits < 3)
    digits = 2;
  digits = std::max(digits, decimalsOf(GetAsk()));
  digits = std::min(std::max(digits, 2), 4);
  return std::pow(10.0, -digits);
}

// Takes the first price that is not 0: the opposite side of the quote, then the last trade, the
// middle, the two closes and at last the reference price, which is not converted here. A side
// other than 'B' is treated as a sale.
double StockSecurity::GetPriceForSide(char side) const {
  const double candidates[] = {
      side == 'B' ? GetAsk() : GetBid(), GetLastTrade(), GetMid(), GetClose(), GetPreviousClose(), m_referencePrice};
  for (double price : candidates)
    if (price != 0)
      return price;
  return 0;
}

bool StockSecurity::GetTickSize(double price, double &tick, int &decimals) const {
  if (HasDash() || price >= 1)
    decimals = 2;
  else if (price >= 0.01)
    decimals = 4;
  else
    decimals = 6;
  // The tick passes through float, so it is not exactly equal to the double 0.01; compare it with
  // a tolerance.
  tick = static_cast<float>(std::pow(10.0, -decimals));
  return true;
}

bool StockSecurity::GetTierTickSize(double price, double &tick, int &decimals) const {
  // Cleared first, so a caller that gets false for want of a record or table finds zeros and not
  // its old values.
  tick = 0;
  decimals = 0;
  if (!m_record || !m_context || !m_context->priceTiers)
    return false;
  dov::PriceTierLookup found = m_context->priceTiers->Lookup(m_record->GetValues().TS, price);
  tick = found.tickSize;
  decimals = found.decimals;
  return found.found;
}

// Uses the tier named by the record's TS, as GetTierTickSize does, but gives an empty table for
// symbols with a dash. An unknown tier also gives the empty table.
TickTable StockSecurity::GetTickTable() const {
  if (!m_record || !m_context || !m_context->priceTiers || HasDash())
    return {};
  const auto &tiers = m_context->priceTiers->Tiers();
  const auto tier = tiers.find(m_record->GetValues().TS);
  return tier == tiers.end() ? TickTable{} : TickTable::ForStockTier(tier->second);
}

double StockSecurity::RoundPriceForSide(double price, char side) const { return GetTickTable().Round(price, side); }

// GBX is pence, so a price of 250 counts as 2.50 pounds. Without the dash the multiplier is 1
// whatever the currency.
double StockSecurity::GetMultiplier() const { return HasDash() && GetCurrencyOfTrade() == "GBX" ? 0.01 : 1; }

std::string StockSecurity::FormatQuoteLine() const {
  std::string line = Security::FormatQuoteLine();
  // Appended before the cut, so on an overlong line it is this remark at the end that gets
  // shortened.
  if (QzBit(2))
    line += " (Short Sale Uptick Req)";
  return Cut(line, kLineLimit);
}

std::string StockSecurity::FormatQuoteLineConverted(const char *targetCurrency, CurrencyHost *currencies) const {
  std::string line = Security::FormatQuoteLineConverted(targetCurrency, currencies);
  if (QzBit(2))
    line += " (Short Sale Uptick Req)";
  return Cut(line, kLineLimit);
}

namespace {
// These are minimum widths: a last of 5 gives 3, 45 gives 4 and 450 gives 5, and a longer text is
// printed in full, which shifts the columns but loses nothing.
int PriceWidth(double last) { return last < 10 ? 3 : last < 100 ? 4 : 5; }
} // namespace

std::string StockSecurity::FormatQuoteBrief() const {
  const long w = PriceWidth(GetLast());
  // The format is itself printed first: %% turns into a single % and %ld into the width. With a
  // width of 4 the result is "%-5s  %4s  %4s", which the next step fills.
  const std::string format = fmt::sprintf("%%-5s  %%%lds  %%%lds", w, w);
  return fmt::sprintf(format, GetSymbol(), PriceText(GetLast()), FormatNetChangeText());
}

std::string StockSecurity::FormatQuoteDetail() const {
  const long w = PriceWidth(GetLast());
  // Built in two passes like the brief line. The eight widths must match the eight %ld places, and
  // the finished format must match the twelve values given below in order and type.
  const std::string format = fmt::sprintf(
      "%%-5s  %%%lds  %%%lds  %%4ld  %%%lds-%%%lds  %%7s  %%7ld  H:%%%lds  L:%%%lds  O:%%%lds  PCL:%%%lds  ", w, w, w,
      w, w, w, w, w);
  const std::string sizes = fmt::sprintf("%ldx%ld", static_cast<long>(GetBidSize()), static_cast<long>(GetAskSize()));
  std::string line =
      fmt::sprintf(format, GetSymbol(), PriceText(GetLast()), FormatNetChangeText(), static_cast<long>(GetVIvLots()),
                   PriceText(GetBid()), PriceText(GetAsk()), sizes, static_cast<long>(GetVolumeLots()),
                   PriceText(GetHigh()), PriceText(GetLow()), PriceText(GetOpen()), PriceText(GetPreviousClose()));
  line += GetMarketTierTag();
  line += "    ";
  line += GetRemarks();
  if (m_record) {
    const auto &v = m_record->GetValues();
    // Either limit alone is enough to open this section, and a limit that is not positive is left
    // out of it.
    if (v.Hi > 0 || v.Lo > 0) {
      line += " LULD";
      if (v.Hi > 0)
        line += " H:" + PriceText(v.Hi);
      if (v.Lo > 0)
        line += " L:" + PriceText(v.Lo);
      // 32 is the blank character, so an indicator that would print as nothing is skipped.
      if (v.LAz != 32)
        line += fmt::sprintf(" I:%c", static_cast<char>(v.LAz));
    }
  }
  return Cut(line, kLineLimit);
}

std::string StockSecurity::GetBBcText() const { return m_record ? m_record->GetValues().BBc.Text() : std::string(); }
// Here and in the price getters below, 0 stands for both no record and no price; GetPriceForSide
// and GetNetChange rely on that to skip a value.
double StockSecurity::GetOpen() const { return m_record ? m_record->GetValues().vOp : 0; }
double StockSecurity::GetClose() const { return m_record ? m_record->GetValues().vYp : 0; }
double StockSecurity::GetPreviousClose() const { return m_record ? m_record->GetValues().vZp : 0; }
double StockSecurity::GetVwap() const { return m_record ? m_record->GetValues().vWap : 0; }
double StockSecurity::GetHigh() const { return m_record ? m_record->GetValues().vHp : 0; }
double StockSecurity::GetLow() const { return m_record ? m_record->GetValues().vLop : 0; }

char StockSecurity::GetListingMarketCode() const {
  // A blank override means none is set. Any other character wins over the record and works without
  // one.
  if (m_listingMarketOverride != ' ')
    return m_listingMarketOverride;
  if (!m_record)
    return ' ';
  switch (m_record->GetValues().ST) {
  case 3:
  case 8:
    return 'N';
  case 9:
  case 12:
  case 13:
    return 'A';
  case 15:
    return 'F';
  case 0:
  case 1:
  case 5:
  case 6:
  case 10:
  case 11:
  case 17:
    return 'Q';
  default:
    return ' ';
  }
}

std::string StockSecurity::GetPrimaryRoute() const {
  if (!m_record)
    return {};
  int code = m_record->GetValues().ST;
  // With 255 the record names no usable market, so the override letter is translated into an ST
  // code and the switch below decides as usual: 'N' becomes 8 and leads to "FIXNY". For other
  // codes the override is ignored.
  if (code == 255) {
    switch (m_listingMarketOverride) {
    case 'N':
      code = 8;
      break;
    case 'A':
      code = 9;
      break;
    case 'Q':
      code = 1;
      break;
    case 'B':
      code = 30;
      break;
    case 'R':
      code = 25;
      break;
    default:
      return {};
    }
  }
  switch (code) {
  case 0:
  case 1:
  case 5:
  case 6:
  case 10:
  case 11:
  case 17:
    return "NSDQ";
  case 8:
    return "FIXNY";
  case 9:
    return "AMEX";
  case 19:
    return "NSDQBX";
  case 25:
    return "RTAL";
  case 28:
    return "CBSX";
  case 30:
    return "BATS";
  case 31:
    return "BYX";
  case 32:
    return "EDGA";
  case 33:
    return "EDGX";
  default:
    return {};
  }
}

double StockSecurity::GetNetChange() const {
  if (!m_record)
    return 0;
  double last = GetLast();
  double previous = GetPreviousClose();
  // With one of the prices missing the difference would be a whole price, such as -50 for a stock
  // that closed at 50 and has no last, so the change is 0 instead.
  return last != 0 && previous != 0 ? last - previous : 0;
}

std::string StockSecurity::GetMarketTierTag() const {
  if (!m_record)
    return {};
  const auto &v = m_record->GetValues();
  const std::string &tier = v.vMT.Text();
  std::string tag;
  switch (v.ST) {
  case 16:
  case 17:
  case 37:
  case 38:
  case 39:
    // An empty tier shows as "BB" for this group and as "Q" for the next, so a tag appears for
    // these codes in either case. Codes outside both groups give no tag.
    tag = "[" + (tier.empty() ? std::string("BB") : tier) + "]";
    if (QzBit(12))
      tag += "[CE]";
    break;
  case 0:
  case 1:
  case 5:
  case 6:
  case 10:
  case 11:
    tag = "[" + (tier.empty() ? std::string("Q") : tier) + "]";
    break;
  default:
    break;
  }
  return Cut(tag, 15);
}

int StockSecurity::InLots(int shares) const {
  int lot = GetLotSize();
  // Whole lots only: 250 shares in lots of 100 are 2. A lot size that is not positive is replaced
  // by 100, which also keeps the division from dividing by zero.
  return shares / (lot > 0 ? lot : 100);
}

int StockSecurity::GetVIvLots() const { return m_record ? InLots(m_record->GetValues().vIv) : 0; }
int StockSecurity::GetVolumeLots() const { return m_record ? InLots(m_record->GetValues().vCv) : 0; }
int StockSecurity::GetVwapVolumeLots() const { return m_record ? InLots(m_record->GetValues().VWv) : 0; }
int StockSecurity::GetVolume() const { return m_record ? m_record->GetValues().vCv : 0; }

int StockSecurity::GetBidSize() const {
  if (!m_record)
    return 0;
  int size = m_record->GetValues().vBz;
  // The fallback is the size that the latest maker search in GetBid left behind; this method does
  // not search the books itself.
  return size == 0 && IsMarketMakerQuoted() ? m_makerBidSize : size;
}

int StockSecurity::GetAskSize() const {
  if (!m_record)
    return 0;
  int size = m_record->GetValues().vAz;
  return size == 0 && IsMarketMakerQuoted() ? m_makerAskSize : size;
}

int StockSecurity::GetTickDirection() const { return m_record ? m_record->GetValues().vTk : 255; }

std::string StockSecurity::GetRemarks() const {
  if (!m_record)
    return {};
  const plat::FileTime now = dov::GetNewYorkTimeAsFileTime();
  const plat::FileTime shift = dov::GetNewYorkUtcOffset() * plat::kFileTimePerHour;
  const bool beforeOpen = dov::IsBeforeMarketOpen();
  // Fifteen minutes: during the day older remarks drop out, while before the open they are shown
  // whatever their age.
  constexpr plat::FileTime kRecent = 15 * 60 * plat::kFileTimePerSecond;
  std::string remarks;

  // New York time of a status time; none for a time that names no date.
  auto newYork = [&](const dov::PackedTimestamp &utc, plat::FileTime &out) {
    dov::PackedTimestamp whole = utc;
    whole.hundredths = 0;
    plat::FileTime ft = 0;
    if (!plat::SystemTimeToFileTime(dov::UnpackTimestamp(whole), ft))
      return false;
    out = ft + shift;
    return true;
  };
  // Decides in one place whether a remark is shown. One whose time names no date has no age, so it
  // appears before the open or when forced by always, and then without a time.
  auto item = [&](const std::string &text, const dov::PackedTimestamp &at, bool always) {
    plat::FileTime ny = 0;
    bool known = newYork(at, ny);
    if (!(beforeOpen || always || (known && now - ny < kRecent)))
      return;
    remarks += text;
    plat::SystemTime st;
    // Midnight is taken as a date without a time and not printed; five past nine prints as "
    // (9:05)".
    if (known && plat::FileTimeToSystemTime(ny, st) && (st.wHour != 0 || st.wMinute != 0))
      remarks += fmt::format(" ({}:{:02})", st.wHour, st.wMinute);
    remarks += "     ";
  };
  // Both sides share one remark and one time stamp; with no volume on either side nothing is
  // added.
  auto imbalance = [&](const dov::XpressStatusValues &s, const char *buy, const char *sell) {
    if (s.Xbvl == 0 && s.Xsvl == 0)
      return;
    std::string text;
    if (s.Xbvl > 0)
      text += std::string(buy) + dov::FormatWholeNumber(s.Xbvl, false) + " ";
    if (s.Xsvl > 0)
      text += std::string(sell) + dov::FormatWholeNumber(s.Xsvl, false) + " ";
    item(text, s.Xotb, false);
  };
  auto status = [&](const dov::XpressStatusValues &s, const char *prefix) {
    // The character '2' has the value 50, the trading halt code that IsHalted looks for, so a halt
    // stays visible after fifteen minutes when other statuses have gone.
    if (s.Xsts != 0)
      item(std::string(prefix) + GetSecurityStatusName(s.Xsts), s.Xotm, s.Xsts == '2');
  };

  // A source that has sent nothing shows nothing; the record is not changed
  // by reading it.
  const auto &statuses = m_record->Statuses();
  if (const auto *mdx1 = statuses.Find("MDX1")) {
    // Works on a local copy, so the tests and the texts below use the same values. This source
    // alone adds a halt reason and an indication to the status and imbalance lines.
    const dov::XpressStatusValues s = mdx1->Snapshot();
    if (s.Xhrn != 0)
      item(std::string("HALT: ") + GetHaltReasonName(s.Xhrn), s.Xoth, false);
    status(s, "STATUS: ");
    if (s.Xlpx != 0 || s.Xhpx != 0)
      item("INDICATION: " + PriceText(s.Xlpx) + "-" + PriceText(s.Xhpx), s.Xoti, false);
    imbalance(s, "BUY IMBAL: ", "SELL IMBAL: ");
  }
  if (const auto *nyse = statuses.Find("MDX2")) {
    const dov::XpressStatusValues s = nyse->Snapshot();
    status(s, "NYSE STATUS: ");
    imbalance(s, "NYSE BUY IMBAL: ", "NYSE SELL IMBAL: ");
  }
  if (const auto *arca = statuses.Find("ARCA")) {
    const dov::XpressStatusValues s = arca->Snapshot();
    status(s, "ARCA STATUS: ");
    imbalance(s, "ARCA BUY IMBAL: ", "ARCA SELL IMBAL: ");
  }
  {
    // This status is a member of the record, not an entry in the list, so there is no lookup that
    // could fail; values of 0 keep it silent.
    const dov::XpressStatusValues s = m_record->NasdaqStatus().Snapshot();
    status(s, "NSDQ STATUS: ");
    imbalance(s, "NSDQ BUY IMBAL: ", "NSDQ SELL IMBAL: ");
  }
  if (QzBit(2))
    remarks += "(Short Sale Uptick Req) ";
  if (QzBit(3))
    remarks += "(VTP) ";
  if (QzBit(4))
    remarks += "(SSTP) ";
  return Cut(remarks, kLineLimit);
}

std::string StockSecurity::GetCurrencyOfTrade() const {
  const std::string &symbol = GetSymbol();
  // Nine or more characters that are not an option, currency or multileg symbol. These symbols
  // alone can use the override, and they do not get USD by default.
  bool longSymbol = symbol.size() >= 9 && !IsOptionCurrencyOrMultileg(symbol.c_str());
  if (longSymbol && !m_currencyOverride.empty())
    return m_currencyOverride;
  if (!m_record)
    return {};
  std::string code = m_record->GetValues().vCC;
  if (code.find_first_not_of(' ') != std::string::npos)
    return code;
  // Empty means the currency is undecided, and GetCurrency then goes by the suffix: "ABC-L" with a
  // blank code becomes GBP there, while "ABC" is USD at this point already.
  return !longSymbol && !HasDash() ? "USD" : "";
}

std::string StockSecurity::GetCurrency() const {
  std::string trade = GetCurrencyOfTrade();
  return trade.empty() ? CurrencyOfSuffix(GetSymbol()) : trade;
}

std::string StockSecurity::GetCurrencyText() const {
  std::string mark = GetMarkCurrency();
  std::string trade = GetCurrencyOfTrade();
  // The trading currency is added in brackets when it differs from the mark currency; an
  // undecided, empty one is left out.
  if (mark != trade && trade.size() >= 2)
    return fmt::format("{} ({})", mark, trade);
  return mark;
}

std::string StockSecurity::GetMarketTier() const { return m_record ? m_record->GetValues().vMT.Text() : std::string(); }

int StockSecurity::GetOtcTier() const {
  if (!m_record)
    return 0;
  // Tested before the tier text, so the flag outranks whatever tier the record names and gives the
  // same 99 as the tier "CE".
  if (QzBit(12))
    return 99;
  const std::string &tier = m_record->GetValues().vMT.Text();
  if (tier == "PK") {
    // The "PK" tier is split by CoS: 10, 11 and 12 become 20, 21 and 22. Other values give 0, the
    // same as an unknown tier.
    switch (m_record->GetValues().CoS) {
    case 10:
      return 20;
    case 11:
      return 21;
    case 12:
      return 22;
    default:
      return 0;
    }
  }
  if (tier == "QB")
    return 10;
  if (tier == "QX")
    return 1;
  if (tier == "GM")
    return 30;
  if (tier == "CE")
    return 99;
  return 0;
}

// Has a text for the same four tiers that IsRestrictedOtcTier accepts, so keep the two lists in
// step. Tiers such as 1, 10 and 20 give an empty text.
std::string OtcTierText(int tier) {
  switch (tier) {
  case 21:
    return "OTC Pink Limited Information";
  case 22:
    return "OTC Pink No Information";
  case 30:
    return "Grey Market";
  case 99:
    return "Caveat Emptor";
  default:
    return {};
  }
}

bool IsRestrictedOtcTier(int tier) { return tier == 21 || tier == 22 || tier == 30 || tier == 99; }

std::string StockSecurity::GetOtcTierText() const { return OtcTierText(GetOtcTier()); }

// The qualifier is needed because the member hides the free function of the same name.
bool StockSecurity::IsRestrictedOtcTier() const { return qel::IsRestrictedOtcTier(GetOtcTier()); }

double StockSecurity::GetBtValue() const { return m_record ? m_record->GetValues().Bt : 0; }
int StockSecurity::GetVAdCount() const { return m_record ? static_cast<int>(m_record->GetValues().VAd) : 0; }
std::string StockSecurity::GetUpdateTimeText() const {
  return m_record ? dov::FormatPackedTimestamp(m_record->GetValues().UpTm) : std::string();
}
int StockSecurity::GetLastTradeTime() const { return m_record ? m_record->GetValues().vLt : 0; }
std::string StockSecurity::GetName() const { return m_record ? m_record->GetValues().Snm.Text() : std::string(); }
std::string StockSecurity::GetDividendText() const {
  return m_record ? m_record->GetValues().Div.Text() : std::string();
}

std::string StockSecurity::GetQuoteFlagText() const {
  // The first flag wins if both are set; with neither the answer is empty, which is not the same
  // as "No".
  if (GetQuoteFlag0())
    return "Yes";
  if (GetQuoteFlag1())
    return "No";
  return {};
}

void StockSecurity::SetReferencePrice(double price, const char *currency) {
  m_referencePrice = price;
  // No currency is stored as an empty text, and GetLast then uses the price without converting it.
  m_referenceCurrency = currency ? currency : "";
}

void StockSecurity::SetCurrencyOverride(const char *text) {
  // Null keeps the override already set; an empty text removes it.
  if (text)
    m_currencyOverride = text;
}

std::string StockSecurity::GetBidExchangeName() const {
  // The name is empty without a record, whereas the code getter below answers 255, which
  // StockExchangeName would turn into "N/A".
  return m_record ? StockExchangeName(m_record->GetValues().vbB) : std::string();
}
std::string StockSecurity::GetAskExchangeName() const {
  return m_record ? StockExchangeName(m_record->GetValues().vbA) : std::string();
}
int StockSecurity::GetBidExchangeCode() const { return m_record ? m_record->GetValues().vbB : 255; }
int StockSecurity::GetAskExchangeCode() const { return m_record ? m_record->GetValues().vbA : 255; }

int StockSecurity::GetLotSize() const {
  // A lot size of 0 or less in the record counts as not given, and the base class then supplies
  // it.
  if (m_record && m_record->GetValues().BBu > 0)
    return m_record->GetValues().BBu;
  return Security::GetLotSize();
}

} // namespace qel
