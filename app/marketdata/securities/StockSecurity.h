#pragma once
// The security of stocks, ETFs, foreign and Canadian listings and OTC
// securities (kind 1). Its quote figures come from the stock quote record
// that the stock quote processor attaches on the first update; it adds the
// stock-only knowledge: listing market and primary route, currency of trade
// (from the market suffix when the feed names none), OTC tiers, trading
// status remarks, limit bands, short-sale flags, tier ticks, and a best bid
// and ask built from market makers when the inside quote is empty.
#include <string>

#include "app/marketdata/securities/Security.h"

namespace dov {
class PriceTierTable;
class Tarv3Security;
} // namespace dov

namespace qel {

class CurrencyHost;
class LogonIdentity;

// What stock securities read besides their record: the price-tier table the
// stock quote processor keeps (null until it has one), and the station's
// currency rules and display currency (null without a station: no
// conversion, the dollar).
struct StockContext {
  const dov::PriceTierTable *priceTiers = nullptr;
  CurrencyHost *currencies = nullptr;
  const LogonIdentity *station = nullptr;
};

// The OTC tiers under trading restrictions (21, 22, 30 and 99) and the text
// each shows; empty for any other tier.
std::string OtcTierText(int tier);
bool IsRestrictedOtcTier(int tier);

class StockSecurity : public Security {
public:
  // The context (may be null) outlives the security.
  StockSecurity(const char *symbol, const StockContext *context);

  bool IsStock() const override { return true; }
  bool IsMarketMakerQuoted() const override;
  bool IsForeignCurrency() const override;
  int GetType() const override { return kKindStock; }

  double GetBid() const override;
  double GetAsk() const override;
  double GetLastTrade() const override;
  double GetLast() const override;
  double GetMinimumIncrement() const override;
  double GetMarkPrice() const override { return GetLastWithinSpread(); }
  double GetPriceForSide(char side) const override;
  bool GetTierTickSize(double price, double &tick, int &decimals) const override;
  bool GetTickSize(double price, double &tick, int &decimals) const override;
  double GetMid() const override { return (GetAsk() + GetBid()) * 0.5; }
  double GetMultiplier() const override;

  std::string FormatQuoteLine() const override;
  std::string FormatQuoteLineConverted(const char *targetCurrency, CurrencyHost *currencies) const override;
  std::string FormatQuoteDetail() const override;
  std::string FormatQuoteBrief() const override;
  std::string GetBBcText() const override;

  double GetOpen() const override;
  double GetClose() const override;
  double GetPreviousClose() const override;
  double GetClosePrice() const override { return GetClose(); }
  double GetVwap() const override;
  char GetListingMarketCode() const override;
  std::string GetPrimaryRoute() const override;
  char GetListingMarketOverride() const override { return m_listingMarketOverride; }
  double GetNetChange() const override;
  double GetHigh() const override;
  double GetLow() const override;
  std::string GetMarketTierTag() const override;
  int GetVIvLots() const override;
  int GetBidSize() const override;
  int GetAskSize() const override;
  int GetVolumeLots() const override;
  int GetVolume() const override;
  int GetVwapVolumeLots() const override;
  std::string GetRemarks() const override;
  int GetTickDirection() const override;

  std::string GetCurrencyOfTrade() const override;
  std::string GetCurrency() const override;
  std::string GetMarkCurrency() const override { return GetCurrency(); }
  std::string GetCurrencyText() const override;

  std::string GetMarketTier() const override;
  int GetOtcTier() const override;
  std::string GetOtcTierText() const override;
  bool IsRestrictedOtcTier() const override;
  double GetBtValue() const override;
  std::string GetUpdateTimeText() const override;
  int GetLastTradeTime() const override;
  std::string GetName() const override;
  bool GetQuoteFlag0() const override { return QzBit(0); }
  bool GetQuoteFlag1() const override { return QzBit(1); }
  std::string GetQuoteFlagText() const override;
  bool IsShortSaleUptickRequired() const override { return QzBit(2); }
  bool IsVolatilityPause() const { return QzBit(3); }
  bool IsShortSalePause() const { return QzBit(4); }
  // The trading status an exchange last sent for the stock is "Trading
  // Halt"; false without a record.
  bool IsHalted() const;

  void SetReferencePrice(double price, const char *currency) override;
  void SetListingMarketOverride(char letter) override { m_listingMarketOverride = letter; }
  void SetCurrencyOverride(const char *text) override;

  int GetTradedVolume() const override { return GetVolumeLots(); }
  std::string GetBidExchangeName() const override;
  std::string GetAskExchangeName() const override;
  int GetBidExchangeCode() const override;
  int GetAskExchangeCode() const override;
  void SetStockRecord(const dov::Tarv3Security *record) override { m_record = record; }
  const dov::Tarv3Security *GetStockRecord() const { return m_record; }
  double RoundPriceForSide(double price, char side) const override;
  // The bands of the record's price tier; none without a record or a tier
  // table, and for a symbol with '-' (never rounded).
  TickTable GetTickTable() const override;
  std::string GetDividendText() const override;
  int GetLotSize() const override;
  int GetVAdCount() const override;

private:
  bool QzBit(int bit) const;
  int InLots(int shares) const;
  bool HasDash() const;

  const StockContext *m_context;
  const dov::Tarv3Security *m_record = nullptr;
  double m_referencePrice = 0;
  std::string m_referenceCurrency;
  char m_listingMarketOverride = ' ';
  std::string m_currencyOverride;
  // Sizes of the best market-maker quotes the last GetBid and GetAsk found.
  mutable int m_makerAskSize = 0;
  mutable int m_makerBidSize = 0;
};

// The exchange name of a bid or ask exchange code ("N/A" for 255, "??" for
// an unknown code).
const char *StockExchangeName(int code);

} // namespace qel
