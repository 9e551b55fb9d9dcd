#pragma once
// A Security is the program's live picture of one tradable symbol: its kind,
// its state at the quote feeds, the windows that listen for its changes and
// the figures and display texts every window reads. The quote numbers live
// in a record that a quote processor owns and attaches; a security without a
// record answers 0 (or the stated default) for every quote figure.
//
// Kinds (GetType): 1 stock, 2 option or index, 5 currency pair, 6 multileg.
// The securities collection creates, files and owns them for the whole run;
// everyone else holds plain pointers. User-interface thread only.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace dov {
class Tarv3Security;
}

namespace qel {

class CurrencyHost;
struct TickTable;

// Posted to listeners: wParam the security's index in the collection's main
// (0x802A) or point-and-click (0x8030) list, lParam the listener's parameter.
inline constexpr uint32_t kMsgSecurityChanged = 0x802A;
inline constexpr uint32_t kMsgSecurityChangedPnc = 0x8030;

enum SecurityKind : int { kKindStock = 1, kKindOption = 2, kKindCurrency = 5, kKindMultileg = 6 };

class OptionRecord; // the option feed's record, attached by the option processor

class Security {
public:
  using Listener = std::pair<plat::WindowId, int64_t>;

  explicit Security(const char *symbol);
  virtual ~Security();
  Security(const Security &) = delete;
  Security &operator=(const Security &) = delete;

  // ---- listeners ----
  void Advise(plat::WindowId window, int64_t parameter);
  void Unadvise(plat::WindowId window, int64_t parameter);
  void AdvisePNC(plat::WindowId window, int64_t parameter);
  void UnadvisePNC(plat::WindowId window, int64_t parameter);
  // Posts 0x802A to every listener; a listener whose window is gone is
  // dropped (the last failed one per notice). Then tells the multilegs that
  // contain this security.
  void OnChange();
  // Posts 0x8030 to every point-and-click listener.
  void OnChangePNC();
  // A multileg security that contains this one (its legs register it).
  void AddDependent(Security *multileg);
  const std::vector<Listener> &Listeners() const { return m_listeners; }
  const std::vector<Listener> &ListenersPNC() const { return m_pncListeners; }

  // ---- identity and kind ----
  const std::string &GetSymbol() const { return m_symbol; }
  const std::string &GetDescription() const { return m_description; }
  virtual bool IsStock() const { return false; }
  virtual bool IsOption() const { return false; }
  bool IsOtherIndex() const { return m_isOtherIndex; }
  bool IsNasdaqIndex() const { return m_isNasdaqIndex; }
  virtual bool IsCurrency() const { return false; }
  virtual bool IsDirectQuote() const { return false; }
  virtual bool IsMultileg() const { return false; }
  virtual bool IsMarketMakerQuoted() const { return false; }
  virtual bool IsForeignCurrency() const { return false; }
  virtual int GetType() const = 0;

  // ---- prices (0 when unknown) ----
  virtual double GetBid() const = 0;
  virtual double GetAsk() const = 0;
  virtual double GetLastTrade() const = 0;
  virtual double GetLast() const = 0;
  // The last price (or the mid without one) pulled inside the spread.
  double GetLastWithinSpread() const;
  virtual double GetMinimumIncrement() const { return 0.01; }
  virtual double GetMarkPrice() const { return GetLast(); }
  // The mid rounded for the side; 0 when either side is 0.
  virtual double GetRoundedMid(char side) const;
  // The ask for 'B', else the bid; GetLast when that is 0.
  virtual double GetPriceForSide(char side) const;
  virtual bool GetTierTickSize(double price, double &tick, int &decimals) const;
  virtual bool GetTickSize(double price, double &tick, int &decimals) const;
  virtual double GetMid() const = 0;
  virtual double GetTheoreticalValue() const { return 0; }
  virtual int GetExpirationYear() const { return 0; }
  virtual std::string GetUnderlyingSymbol() const { return {}; }
  virtual double GetUnderlyingPrice() const { return 0; }
  virtual std::string GetPositionSymbol() const { return m_symbol; }
  virtual double GetStrike() const { return 0; }
  virtual int GetPutCall() const { return 0; }
  virtual double GetMultiplier() const { return 0; }

  // ---- display texts ----
  // "last  bid-ask".
  std::string FormatQuoteShort() const;
  virtual std::string FormatInverseQuote() const { return {}; }
  virtual std::string FormatQuoteLine() const;
  // The last price converted by the currencies' rates (none: no rate).
  virtual std::string FormatQuoteLineConverted(const char *targetCurrency, CurrencyHost *currencies) const;
  virtual std::string FormatQuoteDetail() const = 0;
  virtual std::string FormatQuoteBrief() const { return {}; }
  virtual std::string GetBBcText() const { return {}; }
  // The net change through FormatPriceText, '+' in front when above 0.
  std::string FormatNetChangeText() const;

  // ---- day figures ----
  virtual double GetOpen() const { return 0; }
  virtual double GetClose() const { return 0; }
  virtual double GetPreviousClose() const { return 0; }
  virtual double GetClosePrice() const { return 0; }
  virtual double GetVwap() const { return 0; }
  virtual char GetListingMarketCode() const { return 0; }
  virtual std::string GetPrimaryRoute() const { return {}; }
  virtual char GetListingMarketOverride() const { return 0; }
  virtual double GetNetChange() const { return 0; }
  virtual double GetHigh() const { return 0; }
  virtual double GetLow() const { return 0; }
  virtual std::string GetMarketTierTag() const { return {}; }
  virtual int GetVIvLots() const { return 0; }
  virtual int GetBidSize() const { return 0; }
  virtual int GetAskSize() const { return 0; }
  virtual double GetRecordLast() const { return 0; }
  virtual double GetRecordPreviousClose() const { return 0; }
  virtual int GetVolumeLots() const { return 0; }
  virtual int GetVolume() const { return 0; }
  virtual double GetPriceStep(double, int) const { return 0.01; }
  virtual int GetVwapVolumeLots() const { return 0; }
  virtual std::string GetRemarks() const { return {}; }
  virtual int GetTickDirection() const { return 255; }

  // ---- currencies ----
  virtual std::string GetCurrencyOfTrade() const { return "USD"; }
  virtual std::string GetCurrency() const { return GetCurrencyOfTrade(); }
  virtual std::string GetMarkCurrency() const { return GetCurrencyOfTrade(); }
  virtual std::string GetCurrencyText() const { return GetMarkCurrency(); }
  virtual double GetSettlementNumber() const { return 0; }
  virtual std::string GetTimeText() const { return {}; }
  virtual std::string GetTimeTail() const { return {}; }

  // ---- tiers, flags and status ----
  virtual std::string GetMarketTier() const { return {}; }
  virtual int GetOtcTier() const { return 0; }
  virtual std::string GetOtcTierText() const { return {}; }
  virtual double GetBtValue() const { return 0; }
  virtual std::string GetUpdateTimeText() const { return {}; }
  virtual int GetLastTradeTime() const { return 0; }
  virtual std::string GetName() const { return {}; }
  virtual bool GetQuoteFlag0() const { return false; }
  virtual bool GetQuoteFlag1() const { return false; }
  virtual std::string GetQuoteFlagText() const { return {}; }
  virtual bool IsShortSaleUptickRequired() const { return false; }
  virtual bool IsRestrictedOtcTier() const { return false; }

  // ---- values supplied from outside the feed ----
  virtual void SetReferencePrice(double, const char *) {}
  virtual void SetListingMarketOverride(char) {}
  virtual void SetCurrencyOverride(const char *) {}
  void SetStoredPrice(double price) { m_storedPrice = price; }
  double GetStoredPrice() const { return m_storedPrice; }

  virtual int GetTradedVolume() const { return 0; }
  virtual int GetOpenInterest() const { return 0; }
  virtual std::string GetBidExchangeName() const { return {}; }
  virtual std::string GetAskExchangeName() const { return {}; }
  virtual std::string GetRecordText3() const { return {}; }
  virtual int GetBidExchangeCode() const { return 255; }
  virtual int GetAskExchangeCode() const { return 255; }
  // The quote processors attach their records.
  virtual void SetStockRecord(const dov::Tarv3Security *) {}
  virtual void SetOptionRecord(OptionRecord *) {}
  virtual double RoundPriceForSide(double price, char) const { return price; }
  // What RoundPriceForSide rounds by, for a snapshot to carry: none here.
  virtual TickTable GetTickTable() const;
  virtual std::string GetDividendText() const { return {}; }
  // Sizes and volumes are in lots: 10 for an option, 100 for a stock, else 1.
  virtual int GetLotSize() const;
  virtual int GetVAdCount() const { return 0; }

  // What order records and currency conversion read beyond prices.
  // A second price asked when the mid is 0 (0 for currency pairs).
  virtual double GetFallbackPrice() const { return 0; }
  // For a currency security ("XXX CURRENCY") the rate of its quote; 0
  // without one.
  virtual double GetCurrencyRate() const { return 0; }
  // The collection's key text for the security, for look-ups only (an
  // option's series symbol); empty where the order's own symbol is the key.
  virtual std::string GetSecurityKeyText() const { return {}; }
  // The expiry day of an option's quote record.
  virtual int GetExpiryDay() const { return 0; }

  // ---- collection state (the securities collection keeps these) ----
  int32_t index = -1;
  bool subscribed = false;
  bool retryPending = false;
  bool updatePending = false;
  int32_t pncIndex = -1;
  bool pncSubscribed = false;
  bool pncRetryPending = false;
  bool pncUpdatePending = false;
  plat::FileTime GetChangeTime() const { return m_changeTime; }

protected:
  void SetDescription(std::string description) { m_description = std::move(description); }

private:
  std::string m_symbol;
  std::string m_description;
  plat::FileTime m_changeTime = 0;
  double m_storedPrice = 0;
  std::vector<Listener> m_listeners;
  std::vector<Listener> m_pncListeners;
  std::vector<Security *> m_dependents;
  bool m_isOtherIndex = false;
  bool m_isNasdaqIndex = false;
};

// Index symbols of the quote windows' tables.
bool IsIndexSymbol(const std::string &symbol);
bool IsNasdaqIndexSymbol(const std::string &symbol);
bool IsOtherIndexSymbol(const std::string &symbol);

} // namespace qel
