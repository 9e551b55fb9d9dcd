/*
 * Turns the feed record's numbered fields into the figures of options, indexes and currency pairs,
 * and derives the ones the record lacks. Option getters read the attached record, and the mark
 * price, side price and rounding build on them. The volatility and delta figures run a model
 * through one shared routine, which finds the underlying in the context's collection. Currency
 * pairs read through two helpers that turn pence into pounds. The factory hands its securities a
 * raw pointer to one shared context, which must outlive them.
 */
#include "app/marketdata/securities/OptionSecurity.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#include <fmt/printf.h>

#include "app/marketdata/securities/BasicSecurity.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/OptionAnalytics.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/marketdata/securities/TickTable.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

// Bits of the record's field 128. The price step tests this one first, so a record with both bits
// steps by 0.01 at every price.
constexpr uint32_t kPennyTicks = 0x20;
constexpr uint32_t kPennyBelowThree = 0x10;

std::string OptionPriceText(double value) { return dov::FormatPriceText(value); }

bool EqualsNoCase(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

int VolatilityIndexClassOf(std::string symbol) {
  std::replace(symbol.begin(), symbol.end(), '_', ' ');
  if (EqualsNoCase(symbol, "SPY") || EqualsNoCase(symbol, "SPX"))
    return 1;
  if (EqualsNoCase(symbol, "RUT"))
    return 2;
  if (EqualsNoCase(symbol, "QQQ"))
    return 3;
  if (EqualsNoCase(symbol, "DIA"))
    return 4;
  return 0;
}

// Indexed by the result of VolatilityIndexClassOf, so the two must keep the same order. Entry 0
// stands for no volatility index and is kept out by the 1 to 4 check in CalcImpliedVolatility.
const char *const kVolatilityIndexes[] = {"", "VIX", "RVX", "VXN", "VXD"};

} // namespace

// ---- OptionSecurity ----

OptionSecurity::OptionSecurity(const char *symbol, const OptionFeedContext *context)
    : Security(symbol), m_context(context), m_volatilityIndexClass(VolatilityIndexClassOf(symbol ? symbol : "")) {
  std::string description = GetSymbol();
  std::replace(description.begin(), description.end(), '_', ' ');
  SetDescription(std::move(description));
}

void OptionSecurity::SetOptionRecord(OptionRecord *record) {
  // The option feed attaches only its own records.
  m_record = static_cast<const CTarv4Option *>(record);
}

double OptionSecurity::Number(int tag) const { return m_record ? m_record->GetNumber(tag) : 0; }
int OptionSecurity::Whole(int tag) const { return m_record ? static_cast<int>(m_record->GetUnsigned(tag)) : 0; }
uint32_t OptionSecurity::IncrementFlags() const { return m_record ? m_record->GetUnsigned(128) : 0; }

// A record without its own bid takes the highest bid of its series: 1.10, 1.30 and 1.20 give 1.30.
// With no entries the result stays 0.
double OptionSecurity::GetBid() const {
  if (!m_record)
    return 0;
  double bid = m_record->GetNumber(106);
  if (bid != 0)
    return bid;
  for (const auto &entry : m_record->Options().Entries())
    bid = std::max(bid, entry->GetNumber(4));
  return bid;
}

double OptionSecurity::GetAsk() const {
  if (!m_record)
    return 0;
  double ask = m_record->GetNumber(104);
  if (ask != 0)
    return ask;
  for (const auto &entry : m_record->Options().Entries()) {
    const double a = entry->GetNumber(3);
    // A zero ask means no quote and would win a plain minimum, so it is skipped: 0, 1.50 and 1.40
    // give 1.40.
    if (a != 0 && (ask == 0 || a < ask))
      ask = a;
  }
  return ask;
}

double OptionSecurity::GetLastTrade() const { return Number(111); }

double OptionSecurity::GetLast() const {
  const double last = GetLastTrade();
  return last != 0 ? last : m_referencePrice;
}

double OptionSecurity::GetPriceForSide(char side) const {
  if (!m_record)
    return 0;
  for (double price : {side == 'B' ? GetAsk() : GetBid(), GetLastTrade(), GetMid(), GetPreviousClose()})
    if (price != 0)
      return price;
  return 0;
}

// With one quote missing the mid would be half of the other, so both are required.
double OptionSecurity::GetRoundedMid(char side) const {
  if (!m_record || GetBid() == 0 || GetAsk() == 0)
    return 0;
  return RoundPriceForSide(GetMid(), side);
}

double OptionSecurity::GetMarkPrice() const {
  if (!m_record)
    return 0;
  if (IsIndexSymbol(GetSymbol())) {
    const double last = GetLast();
    return last != 0 ? last : GetPreviousClose();
  }
  const bool beforeOpen =
      m_context && m_context->beforeMarketOpen ? m_context->beforeMarketOpen() : dov::IsBeforeMarketOpen();
  if (beforeOpen && GetStoredPrice() > 0)
    return GetStoredPrice();
  const double bid = GetBid();
  const double ask = GetAsk();
  // Bid 0 and ask 4.00 pass the spread test and mark at 2.00; bid 0 and ask 9.00 fail both tests
  // and go on to the theoretical value.
  if (bid > 0.01 || ask - bid < 5) {
    const double mid = GetMid();
    if (mid != 0)
      return mid;
  }
  const double theoretical = GetTheoreticalValue();
  // A value outside the quotes is dropped: between 0 and 9.00, 4.00 is taken while 12.00 gives way
  // to the previous close.
  if (theoretical != 0 && theoretical >= bid && theoretical <= ask)
    return theoretical;
  const double close = GetPreviousClose();
  return close != 0 ? close : GetLast();
}

// The flags choose a pair of steps, 0.05 and 0.10 by default or 0.01 and 0.05 with
// kPennyBelowThree, split at a price of 3.00. The delta matters only at exactly 3.00.
double OptionSecurity::GetPriceStep(double price, int delta) const {
  const uint32_t flags = IncrementFlags();
  double fine = 0.05, coarse = 0.10;
  if (flags & kPennyTicks)
    return 0.01;
  if (flags & kPennyBelowThree) {
    fine = 0.01;
    coarse = 0.05;
  }
  if (price < 3.00)
    return fine;
  if (price > 3.00)
    return coarse;
  // At 3.00 a spin that raises the price (negative delta) takes the step
  // above.
  return delta >= 0 ? fine : coarse;
}

TickTable OptionSecurity::GetTickTable() const {
  return m_record ? TickTable::ForOption(IncrementFlags()) : TickTable{};
}

double OptionSecurity::RoundPriceForSide(double price, char side) const {
  if (!m_record)
    return 0;
  return TickTable::ForOption(IncrementFlags()).Round(price, side);
}

int OptionSecurity::GetExpirationYear() const { return m_record ? m_record->GetExpirationYear() : 0; }
double OptionSecurity::GetStrike() const { return m_record ? m_record->GetStrike() : 0; }
int OptionSecurity::GetPutCall() const { return m_record ? m_record->GetOptionKind() : 0; }
double OptionSecurity::GetMultiplier() const { return static_cast<double>(Whole(130)); }
int OptionSecurity::GetExpiryDay() const { return m_record ? m_record->GetExpirationDay() : 0; }

double OptionSecurity::GetNetChange() const {
  // Tests the last trade, not GetLast, so that a reference price alone does not produce a change.
  if (!m_record || GetLastTrade() == 0 || GetPreviousClose() == 0)
    return 0;
  return GetLast() - GetPreviousClose();
}

int OptionSecurity::GetTickDirection() const {
  if (!m_record)
    return 255;
  switch (m_record->GetByte(123)) {
  case '0':
  case '2':
    return 0;
  case '1':
  case '3':
    return 1;
  default:
    return 255;
  }
}

std::string OptionSecurity::GetBidExchangeName() const { return m_record ? m_record->GetText(103) : std::string(); }
std::string OptionSecurity::GetAskExchangeName() const { return m_record ? m_record->GetText(102) : std::string(); }
std::string OptionSecurity::GetRecordText3() const { return m_record ? m_record->GetText(108) : std::string(); }

// The record's own name wins; otherwise it is the text before the first underscore, so
// MSFT_PUT_JAN18_50 gives MSFT. A symbol without one gives an empty name, which FindOrAdd answers
// with null.
std::string OptionSecurity::GetUnderlyingSymbol() const {
  if (!m_record)
    return {};
  const std::string &listed = m_record->GetText(115);
  if (!listed.empty())
    return listed.substr(0, 63);
  const size_t bar = GetSymbol().find('_');
  return bar == std::string::npos ? std::string() : GetSymbol().substr(0, bar);
}

// Const for the option, yet it can add a security to the collection. Empty names are stopped first
// so that none is filed under them.
Security *OptionSecurity::FindOrAdd(const std::string &symbol, int kind) const {
  if (symbol.empty() || !m_context || !m_context->securities)
    return nullptr;
  return m_context->securities->FindOrAdd(symbol, nullptr, kind, false);
}

double OptionSecurity::GetUnderlyingPrice() const {
  if (!m_record)
    return 0;
  Security *underlying = FindOrAdd(GetUnderlyingSymbol(), 0);
  return underlying ? underlying->GetLast() : 0;
}

// Both outputs are cleared before the checks, which lets callers ignore the result and read 0
// after a refusal. True means the model ran, and its volatility may still be 0.
bool OptionSecurity::ModelVolatility(double price, double &volatility, double &delta) const {
  volatility = 0;
  delta = 0;
  if (!m_record || !m_context || !m_context->analytics)
    return false;
  const std::string &symbol = GetSymbol();
  if (symbol.find("_CALL_") == std::string::npos && symbol.find("_PUT_") == std::string::npos)
    return false;
  Security *underlying = FindOrAdd(GetUnderlyingSymbol(), 0);
  if (!underlying)
    return false;
  OptionAnalyticsServices &analytics = *m_context->analytics;
  const OptionModelTerms terms = analytics.LookupOptionModel(symbol);
  // Written as not greater than 0 so that NaN is refused along with zero and negatives.
  if (!(terms.strike > 0) || !(terms.expiryDate > 0) || (terms.kind != 'C' && terms.kind != 'P'))
    return false;
  // A missing price (a quote of 0) has no volatility.
  const double underlyingPrice = underlying->GetLast();
  if (!(underlyingPrice > 0) || !(price > 0))
    return false;
  // A model serves one solve and is released on return, so asking for the bid volatility and the
  // bid delta solves twice.
  std::unique_ptr<OptionVolatilityModel> model = analytics.NewModel();
  if (!model)
    return false;
  volatility = model->ImpliedVolatility(GetUnderlyingSymbol(), underlyingPrice, terms.strike, terms.expiryDate,
                                        terms.kind, price, delta);
  return true;
}

double OptionSecurity::CalcImpliedVolatility() const {
  if (!m_record)
    return 0;
  const std::string &symbol = GetSymbol();
  // A series symbol takes the model's answer even when it is 0; the sources further down serve the
  // other symbols only.
  if (symbol.find("_CALL_") != std::string::npos || symbol.find("_PUT_") != std::string::npos) {
    double volatility = 0, delta = 0;
    ModelVolatility(GetLastWithinSpread(), volatility, delta);
    return volatility;
  }
  // An index, or an underlying filed as an option: the volatility kept with
  // its dividends, else its volatility index, else the feed's figure.
  if (m_context && m_context->analytics) {
    const double kept = m_context->analytics->GetStockVolatility(symbol);
    if (kept != 0)
      return kept;
  }
  // SPX is class 1 and asks for VIX; a VIX last of 19.25 becomes the answer, while 0 or no
  // security falls through to the record.
  if (m_volatilityIndexClass >= 1 && m_volatilityIndexClass <= 4) {
    if (Security *volatilityIndex = FindOrAdd(kVolatilityIndexes[m_volatilityIndexClass], kKindOption)) {
      const double last = volatilityIndex->GetLast();
      if (last != 0)
        return last;
    }
  }
  return m_record->GetNumber(117);
}

double OptionSecurity::CalcBidVolatility() const {
  double volatility = 0, delta = 0;
  ModelVolatility(GetBid(), volatility, delta);
  return volatility;
}

double OptionSecurity::CalcAskVolatility() const {
  double volatility = 0, delta = 0;
  ModelVolatility(GetAsk(), volatility, delta);
  return volatility;
}

double OptionSecurity::CalcBidDelta() const {
  double volatility = 0, delta = 0;
  ModelVolatility(GetBid(), volatility, delta);
  return delta;
}

double OptionSecurity::CalcAskDelta() const {
  double volatility = 0, delta = 0;
  ModelVolatility(GetAsk(), volatility, delta);
  return delta;
}

double OptionSecurity::GetTheoreticalValue() const {
  if (!m_record || !m_context || !m_context->analytics)
    return 0;
  double value = 0;
  // For a series symbol the volatility argument is itself a model solve, done before the
  // calculator runs. A status other than 0 discards whatever was put in value.
  if (m_context->analytics->CalcTheoreticalValue(GetSymbol(), GetUnderlyingPrice(), CalcImpliedVolatility(), value) !=
      0)
    return 0;
  return value;
}

std::string OptionSecurity::FormatQuoteDetail() const {
  if (!m_record)
    return {};
  return fmt::sprintf("%-15s  %6s  %5s  %6ld  %6s-%6s  %4ldx%4ld  %6ld", GetSymbol(), OptionPriceText(GetLast()),
                      FormatNetChangeText(), static_cast<long>(GetTradedVolume()), OptionPriceText(GetBid()),
                      OptionPriceText(GetAsk()), static_cast<long>(GetBidSize()), static_cast<long>(GetAskSize()),
                      static_cast<long>(GetOpenInterest()));
}

// ---- FXSecurity ----

FXSecurity::FXSecurity(const char *symbol, const OptionFeedContext *context) : Security(symbol), m_context(context) {
  // EUR/USD is direct with quote currency USD; USD/JPY is not direct, and JPY is both its quote
  // and its foreign currency. GBX CURRENCY has no slash at that place, so its quote currency is
  // USD.
  const std::string &s = GetSymbol();
  m_quoteCurrency = s.size() >= 7 && s[3] == '/' ? s.substr(4, 3) : "USD";
  m_isPence = strncasecmp(s.c_str(), "GBX", 3) == 0;
  m_isDirect = strncasecmp(s.c_str(), "USD", 3) != 0;
  const std::string foreign = m_isDirect ? s.substr(0, 3) : (s.size() >= 7 ? s.substr(4, 3) : std::string());
  // Side cuts the first three letters of this text to look up the stored ratio, so the code has to
  // stay in front.
  SetDescription(foreign + " CURRENCY");
}

void FXSecurity::SetOptionRecord(OptionRecord *record) { m_record = static_cast<const CTarv4Option *>(record); }

double FXSecurity::Side(int tag) const {
  if (!m_record)
    return 0;
  double price = m_record->GetNumber(tag);
  // A stored ratio is dollars per unit, so a pair that starts with USD needs its inverse: 0.009
  // for JPY gives about 111.11. Bid and ask then share one value, and a ratio of 0 is not
  // inverted.
  if (price == 0 && m_context && m_context->currencyRatio) {
    const double ratio = m_context->currencyRatio(GetDescription().substr(0, 3));
    price = !m_isDirect && ratio > 0 ? 1 / ratio : ratio;
  }
  return m_isPence ? price / 100 : price;
}

double FXSecurity::Price(int tag) const {
  if (!m_record)
    return 0;
  const double price = m_record->GetNumber(tag);
  return m_isPence ? price / 100 : price;
}

double FXSecurity::GetCurrencyRate() const {
  if (!m_record)
    return 0;
  const double last = Price(111);
  if (last != 0)
    return last;
  // Reads through Price to keep stored ratios out of the feed's rate, and needs both quotes since
  // one alone would give half a price.
  const double bid = Price(106);
  const double ask = Price(104);
  return bid > 0 && ask > 0 ? (bid + ask) / 2 : 0;
}

// The mark is in dollars per foreign unit: USD/JPY at a mid of 111 marks at 1/111. The zero test
// keeps the division defined.
double FXSecurity::GetMarkPrice() const {
  const double mid = GetMid();
  if (mid == 0)
    return 0;
  return m_isDirect ? mid : 1 / mid;
}

double FXSecurity::GetSettlementNumber() const {
  return m_record ? static_cast<double>(m_record->GetUnsigned(127)) : 0;
}

std::string FXSecurity::GetTimeText() const {
  if (!m_record)
    return {};
  const std::string &text = m_record->GetText(103);
  return text.substr(0, std::min<size_t>(text.find(' '), 255));
}

std::string FXSecurity::GetTimeTail() const {
  if (!m_record)
    return {};
  const std::string &text = m_record->GetText(103);
  const size_t blank = text.find(' ');
  // The tail begins five characters after the start of the first blank, past a three-letter zone
  // and its own blank, so 10:15:02 EST SESSION gives SESSION. Fewer than seven characters from the
  // blank on count as no tail.
  if (blank == std::string::npos || text.size() - blank <= 6)
    return {};
  return text.substr(blank + 5);
}

std::string FXSecurity::FormatQuoteLine() const {
  return fmt::sprintf("%-10s  %6s-%6s", GetSymbol().substr(0, 7), OptionPriceText(GetBid()), OptionPriceText(GetAsk()));
}

std::string FXSecurity::FormatInverseQuote() const {
  const std::string &s = GetSymbol();
  const std::string reversed = (s.size() > 4 ? s.substr(4, 3) : std::string()) + "/" + s.substr(0, 3);
  const double bid = GetBid();
  const double ask = GetAsk();
  // Inverting swaps the sides: 110 bid and 112 ask become 1/112 bid and 1/110 ask. A missing quote
  // leaves its column empty instead of dividing by 0.
  return fmt::sprintf("%-10s  %6s-%6s", reversed, ask != 0 ? OptionPriceText(1 / ask) : std::string(),
                      bid != 0 ? OptionPriceText(1 / bid) : std::string());
}

std::string FXSecurity::FormatQuoteDetail() const {
  return fmt::sprintf("%-15s  %6s-%6s  %4sx%4s   TT:%s  SD:%s", GetSymbol(), OptionPriceText(GetBid()),
                      OptionPriceText(GetAsk()), OptionPriceText(GetRecordLast()),
                      OptionPriceText(GetRecordPreviousClose()), GetTimeText(), OptionPriceText(GetSettlementNumber()));
}

// ---- the collection's factory ----

std::shared_ptr<OptionFeedContext>
InstallOptionFeedKinds(Securities &securities, std::function<double(const std::string &code)> currencyRatio) {
  auto context = std::make_shared<OptionFeedContext>();
  context->securities = &securities;
  context->currencyRatio = std::move(currencyRatio);
  // The lambda holds a share of the context, so the context lasts as long as the factory, and
  // analytics set later through the returned pointer reach securities already made.
  securities.SetKindFactory([context](int kind, const std::string &symbol) -> std::unique_ptr<Security> {
    switch (kind) {
    case kKindOption:
      return std::make_unique<OptionSecurity>(symbol.c_str(), context.get());
    case kKindCurrency:
      return std::make_unique<FXSecurity>(symbol.c_str(), context.get());
    case kKindMultileg:
      return std::make_unique<MultilegSecurity>(symbol.c_str(), std::string(), MultilegLegs());
    default:
      return std::make_unique<BasicSecurity>(symbol.c_str(), kind);
    }
  });
  return context;
}

} // namespace qel
