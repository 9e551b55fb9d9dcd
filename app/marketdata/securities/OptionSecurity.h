#pragma once
// The securities the option, future and currency feed serves: listed
// options and every index (kind 2) and currency pairs (kind 5). Their
// figures come from the feed's record that the option quote processor
// attaches; until then every figure is 0. Options add implied volatility and
// delta at the last, bid and ask, a theoretical value, the option tick rules
// and a mark price; currency pairs fall back on the document's stored
// currency ratios when the feed has no price.
#include <functional>
#include <memory>
#include <string>

#include "app/marketdata/securities/Security.h"

namespace qel {

class CTarv4Option;
class OptionAnalyticsServices;
class Securities;

// What the option feed's securities read besides their record. Every member
// may be missing; the figures that need it are then 0.
struct OptionFeedContext {
  // Underlyings, volatility indexes and multileg legs are found (and
  // subscribed) here.
  Securities *securities = nullptr;
  OptionAnalyticsServices *analytics = nullptr;
  // The document's stored to-USD ratio of a three-letter currency; empty
  // while there is no document.
  std::function<double(const std::string &code)> currencyRatio;
  // Before the market opens a stored price is an option's mark.
  std::function<bool()> beforeMarketOpen;
};

class OptionSecurity : public Security {
public:
  // The context (may be null) outlives the security.
  OptionSecurity(const char *symbol, const OptionFeedContext *context);

  bool IsOption() const override { return true; }
  int GetType() const override { return kKindOption; }

  double GetBid() const override;
  double GetAsk() const override;
  double GetLastTrade() const override;
  double GetLast() const override;
  double GetMarkPrice() const override;
  double GetRoundedMid(char side) const override;
  double GetPriceForSide(char side) const override;
  double GetMid() const override { return (GetAsk() + GetBid()) * 0.5; }
  double GetTheoreticalValue() const override;
  int GetExpirationYear() const override;
  std::string GetUnderlyingSymbol() const override;
  double GetUnderlyingPrice() const override;
  std::string GetPositionSymbol() const override { return GetUnderlyingSymbol(); }
  double GetStrike() const override;
  int GetPutCall() const override;
  double GetMultiplier() const override;
  int GetExpiryDay() const override;

  std::string FormatQuoteDetail() const override;

  double GetOpen() const override { return Number(124); }
  double GetPreviousClose() const override { return Number(109); }
  double GetHigh() const override { return Number(125); }
  double GetLow() const override { return Number(126); }
  double GetNetChange() const override;
  int GetVIvLots() const override { return Whole(116); }
  int GetBidSize() const override { return Whole(107); }
  int GetAskSize() const override { return Whole(105); }
  int GetVolumeLots() const override { return GetTradedVolume(); }
  double GetPriceStep(double price, int delta) const override;
  int GetTickDirection() const override;

  void SetReferencePrice(double price, const char *) override { m_referencePrice = price; }
  int GetTradedVolume() const override { return Whole(113); }
  int GetOpenInterest() const override { return Whole(114); }
  std::string GetBidExchangeName() const override;
  std::string GetAskExchangeName() const override;
  std::string GetRecordText3() const override;
  void SetOptionRecord(OptionRecord *record) override;
  double RoundPriceForSide(double price, char side) const override;
  // The increments of the record's flags; none without a record.
  TickTable GetTickTable() const override;
  // The series symbol the collection files the option under: what an
  // order's look-ups (its quotes, its spread leg, its blotter row) find the
  // series by. The router knows the order by the symbol the new order sent.
  std::string GetSecurityKeyText() const override { return GetSymbol(); }

  // Implied volatility in percent (one decimal) at the last price, the bid
  // and the ask, and the delta at the bid and the ask; 0 whenever an input
  // is missing.
  double CalcImpliedVolatility() const;
  double CalcBidVolatility() const;
  double CalcAskVolatility() const;
  double CalcBidDelta() const;
  double CalcAskDelta() const;

  const CTarv4Option *GetRecord() const { return m_record; }
  // 1 SPY or SPX, 2 RUT, 3 QQQ, 4 DIA (the indexes VIX, RVX, VXN, VXD).
  int GetVolatilityIndexClass() const { return m_volatilityIndexClass; }

private:
  double Number(int tag) const;
  int Whole(int tag) const;
  uint32_t IncrementFlags() const;
  // The model's volatility and delta at `price`; false when it cannot run.
  bool ModelVolatility(double price, double &volatility, double &delta) const;
  Security *FindOrAdd(const std::string &symbol, int kind) const;

  const OptionFeedContext *m_context;
  const CTarv4Option *m_record = nullptr;
  double m_referencePrice = 0;
  int m_volatilityIndexClass = 0;
};

class FXSecurity : public Security {
public:
  FXSecurity(const char *symbol, const OptionFeedContext *context);

  bool IsCurrency() const override { return true; }
  bool IsDirectQuote() const override { return m_isDirect; }
  int GetType() const override { return kKindCurrency; }

  double GetBid() const override { return Side(106); }
  double GetAsk() const override { return Side(104); }
  double GetLastTrade() const override { return 0; }
  double GetLast() const override { return 0; }
  double GetMarkPrice() const override;
  double GetMid() const override { return (GetAsk() + GetBid()) * 0.5; }

  double GetClose() const override { return Price(117); }
  double GetHigh() const override { return Price(125); }
  double GetLow() const override { return Price(126); }
  double GetRecordLast() const override { return Price(111); }
  double GetRecordPreviousClose() const override { return Price(109); }

  std::string FormatInverseQuote() const override;
  std::string FormatQuoteLine() const override;
  std::string FormatQuoteDetail() const override;

  std::string GetCurrencyOfTrade() const override { return m_quoteCurrency; }
  std::string GetMarkCurrency() const override { return "USD"; }
  double GetSettlementNumber() const override;
  std::string GetTimeText() const override;
  std::string GetTimeTail() const override;
  void SetOptionRecord(OptionRecord *record) override;
  // The rate the feed quotes for a currency ("EUR CURRENCY"): the record's
  // last, else the midpoint of its bid and ask; in pounds for a pence
  // security; 0 without a record.
  double GetCurrencyRate() const override;
  // Currency prices are not rounded to a tick: the price as given.
  double RoundPriceForSide(double price, char) const override { return price; }

  const CTarv4Option *GetRecord() const { return m_record; }
  bool IsPence() const { return m_isPence; }

private:
  double Side(int tag) const;
  double Price(int tag) const;

  const OptionFeedContext *m_context;
  const CTarv4Option *m_record = nullptr;
  std::string m_quoteCurrency;
  bool m_isPence = false;
  bool m_isDirect = false;
};

// Makes the collection build kinds 2, 5 and 6 as option, currency and
// multileg securities over a context that points back at it. The returned
// context lives with the collection's factory; the caller may hand it the
// analytics later.
std::shared_ptr<OptionFeedContext>
InstallOptionFeedKinds(Securities &securities, std::function<double(const std::string &code)> currencyRatio = {});

} // namespace qel
