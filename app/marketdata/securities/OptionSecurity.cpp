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
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

constexpr uint32_t kPennyTicks = 0x20;
constexpr uint32_t kPennyBelowThree = 0x10;

std::string PriceText(double value) { return dov::FormatPriceText(value); }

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

const char *const kVolatilityIndexes[] = {"", "VIX", "RVX", "VXN", "VXD"};

} // namespace

// ---- OptionSecurity ----

OptionSecurity::OptionSecurity(const char *symbol, const OptionFeedContext *context)
    : Security(symbol), context_(context), volatilityIndexClass_(VolatilityIndexClassOf(symbol ? symbol : "")) {
  std::string description = GetSymbol();
  std::replace(description.begin(), description.end(), '_', ' ');
  SetDescription(std::move(description));
}

void OptionSecurity::SetOptionRecord(OptionRecord *record) {
  // The option feed attaches only its own records.
  record_ = static_cast<const CTarv4Option *>(record);
}

double OptionSecurity::Number(int tag) const { return record_ ? record_->GetNumber(tag) : 0; }
int OptionSecurity::Whole(int tag) const { return record_ ? static_cast<int>(record_->GetUnsigned(tag)) : 0; }
uint32_t OptionSecurity::IncrementFlags() const { return record_ ? record_->GetUnsigned(128) : 0; }

double OptionSecurity::GetBid() const {
  if (!record_)
    return 0;
  double bid = record_->GetNumber(106);
  if (bid != 0)
    return bid;
  for (const auto &entry : record_->Options().Entries())
    bid = std::max(bid, entry->GetNumber(4));
  return bid;
}

double OptionSecurity::GetAsk() const {
  if (!record_)
    return 0;
  double ask = record_->GetNumber(104);
  if (ask != 0)
    return ask;
  for (const auto &entry : record_->Options().Entries()) {
    const double a = entry->GetNumber(3);
    if (a != 0 && (ask == 0 || a < ask))
      ask = a;
  }
  return ask;
}

double OptionSecurity::GetLastTrade() const { return Number(111); }

double OptionSecurity::GetLast() const {
  const double last = GetLastTrade();
  return last != 0 ? last : referencePrice_;
}

double OptionSecurity::GetPriceForSide(char side) const {
  if (!record_)
    return 0;
  for (double price : {side == 'B' ? GetAsk() : GetBid(), GetLastTrade(), GetMid(), GetPreviousClose()})
    if (price != 0)
      return price;
  return 0;
}

double OptionSecurity::GetRoundedMid(char side) const {
  if (!record_ || GetBid() == 0 || GetAsk() == 0)
    return 0;
  return RoundPriceForSide(GetMid(), side);
}

double OptionSecurity::GetMarkPrice() const {
  if (!record_)
    return 0;
  if (IsIndexSymbol(GetSymbol())) {
    const double last = GetLast();
    return last != 0 ? last : GetPreviousClose();
  }
  const bool beforeOpen =
      context_ && context_->beforeMarketOpen ? context_->beforeMarketOpen() : dov::IsBeforeMarketOpen();
  if (beforeOpen && GetStoredPrice() > 0)
    return GetStoredPrice();
  const double bid = GetBid();
  const double ask = GetAsk();
  if (bid > 0.01 || ask - bid < 5) {
    const double mid = GetMid();
    if (mid != 0)
      return mid;
  }
  const double theoretical = GetTheoreticalValue();
  if (theoretical != 0 && theoretical >= bid && theoretical <= ask)
    return theoretical;
  const double close = GetPreviousClose();
  return close != 0 ? close : GetLast();
}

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

double OptionSecurity::RoundPriceForSide(double price, char side) const {
  if (!record_)
    return 0;
  const uint32_t flags = IncrementFlags();
  int64_t step;
  if (flags & kPennyTicks)
    step = 10;
  else if (flags & kPennyBelowThree)
    step = price < 3 ? 10 : 50;
  else
    step = price < 3 ? 50 : 100;
  const int64_t b = static_cast<int64_t>((price + 0.0005) * 1000);
  const int64_t r = b % step;
  if (side == 'B')
    return static_cast<double>(b - r) / 1000;
  if (side == 'S')
    return static_cast<double>(r == 0 ? b : b + step - r) / 1000;
  return static_cast<double>(r < step / 2.0 ? b - r : b + step - r) / 1000;
}

int OptionSecurity::GetExpirationYear() const { return record_ ? record_->GetExpirationYear() : 0; }
double OptionSecurity::GetStrike() const { return record_ ? record_->GetStrike() : 0; }
int OptionSecurity::GetPutCall() const { return record_ ? record_->GetOptionKind() : 0; }
double OptionSecurity::GetMultiplier() const { return static_cast<double>(Whole(130)); }
int OptionSecurity::GetExpiryDay() const { return record_ ? record_->GetExpirationDay() : 0; }

double OptionSecurity::GetNetChange() const {
  if (!record_ || GetLastTrade() == 0 || GetPreviousClose() == 0)
    return 0;
  return GetLast() - GetPreviousClose();
}

int OptionSecurity::GetTickDirection() const {
  if (!record_)
    return 255;
  switch (record_->GetByte(123)) {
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

std::string OptionSecurity::GetBidExchangeName() const { return record_ ? record_->GetText(103) : std::string(); }
std::string OptionSecurity::GetAskExchangeName() const { return record_ ? record_->GetText(102) : std::string(); }
std::string OptionSecurity::GetRecordText3() const { return record_ ? record_->GetText(108) : std::string(); }

std::string OptionSecurity::GetUnderlyingSymbol() const {
  if (!record_)
    return {};
  const std::string &listed = record_->GetText(115);
  if (!listed.empty())
    return listed.substr(0, 63);
  const size_t bar = GetSymbol().find('_');
  return bar == std::string::npos ? std::string() : GetSymbol().substr(0, bar);
}

Security *OptionSecurity::FindOrAdd(const std::string &symbol, int kind) const {
  if (symbol.empty() || !context_ || !context_->securities)
    return nullptr;
  return context_->securities->FindOrAdd(symbol, nullptr, kind, false);
}

double OptionSecurity::GetUnderlyingPrice() const {
  if (!record_)
    return 0;
  Security *underlying = FindOrAdd(GetUnderlyingSymbol(), 0);
  return underlying ? underlying->GetLast() : 0;
}

bool OptionSecurity::ModelVolatility(double price, double &volatility, double &delta) const {
  volatility = 0;
  delta = 0;
  if (!record_ || !context_ || !context_->analytics)
    return false;
  const std::string &symbol = GetSymbol();
  if (symbol.find("_CALL_") == std::string::npos && symbol.find("_PUT_") == std::string::npos)
    return false;
  Security *underlying = FindOrAdd(GetUnderlyingSymbol(), 0);
  if (!underlying)
    return false;
  OptionAnalyticsServices &analytics = *context_->analytics;
  std::unique_ptr<COptionAnalytics> model = analytics.NewModel();
  if (!model)
    return false;
  model->ResetInputs();
  bool ok = model->LoadRatesAndDividends(GetUnderlyingSymbol());
  if (ok) {
    const OptionModelTerms terms = analytics.LookupOptionModel(symbol);
    ok = terms.strike > 0 && terms.timeToExpiry > 0 && (terms.kind == 'C' || terms.kind == 'P');
    if (ok)
      volatility =
          model->ImpliedVolatility(underlying->GetLast(), terms.strike, terms.timeToExpiry, terms.kind, price, delta);
  }
  model->ClearInputs();
  return ok;
}

double OptionSecurity::CalcImpliedVolatility() const {
  if (!record_)
    return 0;
  const std::string &symbol = GetSymbol();
  if (symbol.find("_CALL_") != std::string::npos || symbol.find("_PUT_") != std::string::npos) {
    double volatility = 0, delta = 0;
    ModelVolatility(GetLastWithinSpread(), volatility, delta);
    return volatility;
  }
  // An index, or an underlying filed as an option: the volatility kept with
  // its dividends, else its volatility index, else the feed's figure.
  if (context_ && context_->analytics) {
    const double kept = context_->analytics->GetStockVolatility(symbol);
    if (kept != 0)
      return kept;
  }
  if (volatilityIndexClass_ >= 1 && volatilityIndexClass_ <= 4) {
    if (Security *volatilityIndex = FindOrAdd(kVolatilityIndexes[volatilityIndexClass_], kKindOption)) {
      const double last = volatilityIndex->GetLast();
      if (last != 0)
        return last;
    }
  }
  return record_->GetNumber(117);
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
  if (!record_ || !context_ || !context_->analytics)
    return 0;
  double value = 0;
  if (context_->analytics->CalcTheoreticalValue(GetSymbol(), GetUnderlyingPrice(), CalcImpliedVolatility(), value) != 0)
    return 0;
  return value;
}

std::string OptionSecurity::FormatQuoteDetail() const {
  if (!record_)
    return {};
  return fmt::sprintf("%-15s  %6s  %5s  %6ld  %6s-%6s  %4ldx%4ld  %6ld", GetSymbol(), PriceText(GetLast()),
                      FormatNetChangeText(), static_cast<long>(GetTradedVolume()), PriceText(GetBid()),
                      PriceText(GetAsk()), static_cast<long>(GetBidSize()), static_cast<long>(GetAskSize()),
                      static_cast<long>(GetOpenInterest()));
}

// ---- FXSecurity ----

FXSecurity::FXSecurity(const char *symbol, const OptionFeedContext *context) : Security(symbol), context_(context) {
  const std::string &s = GetSymbol();
  quoteCurrency_ = s.size() >= 7 && s[3] == '/' ? s.substr(4, 3) : "USD";
  isPence_ = strncasecmp(s.c_str(), "GBX", 3) == 0;
  isDirect_ = strncasecmp(s.c_str(), "USD", 3) != 0;
  const std::string foreign = isDirect_ ? s.substr(0, 3) : (s.size() >= 7 ? s.substr(4, 3) : std::string());
  SetDescription(foreign + " CURRENCY");
}

void FXSecurity::SetOptionRecord(OptionRecord *record) { record_ = static_cast<const CTarv4Option *>(record); }

double FXSecurity::Side(int tag) const {
  if (!record_)
    return 0;
  double price = record_->GetNumber(tag);
  if (price == 0 && context_ && context_->currencyRatio) {
    const double ratio = context_->currencyRatio(GetDescription().substr(0, 3));
    price = !isDirect_ && ratio > 0 ? 1 / ratio : ratio;
  }
  return isPence_ ? price / 100 : price;
}

double FXSecurity::Price(int tag) const {
  if (!record_)
    return 0;
  const double price = record_->GetNumber(tag);
  return isPence_ ? price / 100 : price;
}

double FXSecurity::GetMarkPrice() const {
  const double mid = GetMid();
  if (mid == 0)
    return 0;
  return isDirect_ ? mid : 1 / mid;
}

double FXSecurity::GetSettlementNumber() const { return record_ ? static_cast<double>(record_->GetUnsigned(127)) : 0; }

std::string FXSecurity::GetTimeText() const {
  if (!record_)
    return {};
  const std::string &text = record_->GetText(103);
  return text.substr(0, std::min<size_t>(text.find(' '), 255));
}

std::string FXSecurity::GetTimeTail() const {
  if (!record_)
    return {};
  const std::string &text = record_->GetText(103);
  const size_t blank = text.find(' ');
  if (blank == std::string::npos || text.size() - blank <= 6)
    return {};
  return text.substr(blank + 5);
}

std::string FXSecurity::FormatQuoteLine() const {
  return fmt::sprintf("%-10s  %6s-%6s", GetSymbol().substr(0, 7), PriceText(GetBid()), PriceText(GetAsk()));
}

std::string FXSecurity::FormatInverseQuote() const {
  const std::string &s = GetSymbol();
  const std::string reversed = (s.size() > 4 ? s.substr(4, 3) : std::string()) + "/" + s.substr(0, 3);
  const double bid = GetBid();
  const double ask = GetAsk();
  return fmt::sprintf("%-10s  %6s-%6s", reversed, ask != 0 ? PriceText(1 / ask) : std::string(),
                      bid != 0 ? PriceText(1 / bid) : std::string());
}

std::string FXSecurity::FormatQuoteDetail() const {
  return fmt::sprintf("%-15s  %6s-%6s  %4sx%4s   TT:%s  SD:%s", GetSymbol(), PriceText(GetBid()), PriceText(GetAsk()),
                      PriceText(GetRecordLast()), PriceText(GetRecordPreviousClose()), GetTimeText(),
                      PriceText(GetSettlementNumber()));
}

// ---- the collection's factory ----

std::shared_ptr<OptionFeedContext>
InstallOptionFeedKinds(Securities &securities, std::function<double(const std::string &code)> currencyRatio) {
  auto context = std::make_shared<OptionFeedContext>();
  context->securities = &securities;
  context->currencyRatio = std::move(currencyRatio);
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
