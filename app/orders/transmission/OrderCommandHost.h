#pragma once
// What the limit, permission and credit checks and the order commands ask
// of the document beyond the send path's host: the trader's accounts and
// branches, the credit-limit session and the positions, the document's
// settings and lists, its ping-route book and the pending changes the admin
// applier finishes. The document implements it; tests hand a fake.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class CreditLimitSession;
class CustomerPositionCollection;
class DotOrder;
class PingRouteBook;

// The details a trader asked for on an order; sent as a replacement once
// the order's cancel comes back "UR OUT".
struct PendingDetailsChange {
  DotOrder *order = nullptr;
  std::string route;
  std::string maxShow;
  std::string peg;
  std::string discretion;
  std::string priceText;
  std::string timeInForce;
  int32_t quantityChange = 0; // new quantity less the open quantity shown
  int32_t openQuantity = 0;
  int32_t executedQuantity = 0;
  bool operator==(const PendingDetailsChange &) const = default;
};

// A security's price tier for the credit engine.
struct PriceTier {
  double value = 0;
  int32_t number = 0;
};

// The checks and the order commands ask the document through small roles,
// so a caller or a test takes only the role it uses; the document answers
// them all as one OrderCommandHost.

// The trader's accounts and branches, as the permission checks ask them:
// account names upper case.
class TraderAccounts {
public:
  virtual ~TraderAccounts() = default;
  virtual bool IsAllCustomers() const = 0;
  virtual bool HasCustomer(const std::string &account) const = 0;
  virtual bool IsAllAllocationAccounts() const = 0;
  virtual bool HasAllocationAccount(const std::string &account) const = 0;
  // Moves on whenever the four answers above may have changed, so that an
  // answer kept with the version it was given under stays right while the
  // version stands.
  virtual uint64_t AccountListsVersion() const = 0;
  // The account's record carries the in-house attribute.
  virtual bool IsInHouseAccount(const std::string &account) = 0;
  // The account's record carries the self-locate attribute.
  virtual bool IsSelfLocateAccount(const std::string &account) = 0;
  // The "CHGBR" set and switch, and the trader's own list.
  virtual bool IsAllBranches() const = 0;
  virtual bool HasChangeBranch(const std::string &branch) const = 0;
  virtual bool HasAnyChangeBranch() const = 0;
  virtual bool IsMyBranch(const std::string &branch) const = 0;
};

// What the credit checks read and keep: the credit-limit session, the
// positions, the securities' facts beyond the snapshot and the currency
// ratios.
class CreditSources {
public:
  virtual ~CreditSources() = default;
  // Each may be null.
  virtual CreditLimitSession *GetCreditSession() = 0;
  virtual CustomerPositionCollection *GetPositions() = 0;
  // The credit session learns the account (registered or pending).
  virtual void RegisterCreditAccount(const std::string &account) = 0;
  virtual bool IsQuotedByMarketMakers(const std::string &symbol) = 0;
  virtual std::optional<PriceTier> GetPriceTier(const std::string &symbol, double price) = 0;
  virtual double GetCachedVolatility(const std::string &symbol) = 0;
  virtual void StoreCurrencyRatio(const std::string &code, double rate) = 0;
  virtual double LookupCurrencyRatio(const std::string &code) = 0;
};

// The document's lists, switches and books the order commands read and
// fill.
class OrderCommandBooks {
public:
  virtual ~OrderCommandBooks() = default;
  virtual char GetListingExchange(const std::string &symbol) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  virtual void AddCustomerChoice(const std::string &account) = 0;
  // "DefaultCustomerOverrides": the symbol's account; empty for none.
  virtual std::string GetCustomerOverride(const std::string &symbol) = 0;
  // The program-trading letter of a capacity letter.
  virtual char ProgramTradeLetter(char capacity, bool programTrade) = 0;
  virtual PingRouteBook &PingRoutes() = 0;
  // The pending details changes, by order key; the admin applier sends the
  // replacement when the cancel comes back "UR OUT".
  virtual void StorePendingChange(const std::string &orderKey, const PendingDetailsChange &change) = 0;
  virtual void DropPendingChange(const std::string &orderKey) = 0;
};

// The whole, for the document that answers it and the callers that use
// several roles (the order commands, the basket sends).
class OrderCommandHost : public virtual TraderAccounts,
                         public virtual CreditSources,
                         public virtual OrderCommandBooks {};

// The roles the order commands hold, each from whoever answers it.
struct OrderCommandRoles {
  TraderAccounts &accounts;
  CreditSources &credit;
  OrderCommandBooks &books;
};

// The roles of one object that answers them all (the document's).
inline OrderCommandRoles RolesOf(OrderCommandHost &host) { return {.accounts = host, .credit = host, .books = host}; }

} // namespace qel
