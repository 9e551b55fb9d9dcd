#pragma once
// What the position model asks of the document: its settings, the user and
// the customer records, currency rates, the router for notices, the windows
// that show accounts, and the risk price cache. The document implements it;
// tests hand a fake.
#include <cstdint>
#include <string>

namespace dov {
class NoticeMessage;
} // namespace dov

namespace qel {

class CustomerPositionItem;
class SecurityFactsSource;

// The program-wide side of the portfolio-margin cache as the positions see
// it: the queues items register with, and the prices every account shares.
// Each account's own curves, worst points and requirement are its
// PMACache (a member of CustomerPosition).
class RiskPriceCache {
public:
  virtual ~RiskPriceCache() = default;
  virtual void Register(CustomerPositionItem &item) = 0;
  virtual void Unregister(CustomerPositionItem &item) = 0;
  virtual void QueueForUpdate(CustomerPositionItem &item) = 0;
  // The underlying symbol of a symbol (a stock is its own); "" when unknown.
  virtual std::string GetUnderlying(const std::string &symbol) = 0;
  // 0 when unknown.
  virtual double GetLastPrice(const std::string &symbol) = 0;
  // The value of one unit of a security at an underlying price: the price
  // itself for a security that is not an option, the option's theoretical
  // value for one; 0 when it cannot be had.
  virtual double GetTheoreticalPrice(const std::string &symbol, double underlyingPrice) = 0;
  // Files the item under its underlying, so a move of that underlying
  // queues it again.
  virtual void AddUnderlyingItem(const std::string &underlying, CustomerPositionItem &item) = 0;
  // The cached value of one unit of the symbol at the middle scenario price
  // (`calculated`) and the security's mid price (`market`); false without
  // such a point or security.
  virtual bool GetCalculatedAndMarketPrice(const std::string &symbol, double &calculated, double &market) = 0;
};

// What the positions ask of the document, one role each, so a test fakes
// only the role it uses; the document answers them all as one PositionHost.

// The settings the positions read.
class PositionSettingsView {
public:
  virtual ~PositionSettingsView() = default;
  virtual bool AreNotificationsOn() const = 0;      // "Debug" "CustPosNotifications"
  virtual bool AreAllocationsShown() const = 0;     // allocations enabled and "PLWindow" "ShowAllocations"
  virtual bool IsCostOfPositionEnabled() const = 0; // "PLWindow" "CostOfPositionEnabled"
  // The warning share of the credit limits, 0.8 to 1.
  virtual double GetWarningShare() const = 0;
};

// The user and the customers.
class PositionAccounts {
public:
  virtual ~PositionAccounts() = default;
  virtual std::string GetTraderId() const = 0;
  virtual std::string GetUserBranch() const = 0;
  virtual bool IsHouseDeskBranch() const = 0;
  virtual bool IsRiskCustomer(const std::string &account) = 0;
  virtual void AddCustomerToLists(const std::string &account, bool forced) = 0;
};

// Money: 0 when the rate is not known.
class PositionMoney {
public:
  virtual ~PositionMoney() = default;
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) const = 0;
  // Empty means "USD".
  virtual std::string GetProfitLossCurrency() const = 0;
};

// What lies outside: securities, the risk prices, the router's notices and
// the windows.
class PositionLinks {
public:
  virtual ~PositionLinks() = default;
  virtual SecurityFactsSource *GetSecurityFacts() = 0;
  virtual RiskPriceCache *GetRiskPriceCache() = 0;
  // A notice to the router's "NOTICE" destination; lost without a router.
  virtual void SendNotice(dov::NoticeMessage &notice) = 0;
  // Marks the customer P/L windows that show the account for refresh.
  virtual void RefreshProfitLossWindows(const std::string &account, int flag) = 0;
};

class PositionHost : public PositionSettingsView,
                     public PositionAccounts,
                     public PositionMoney,
                     public PositionLinks {};

} // namespace qel
