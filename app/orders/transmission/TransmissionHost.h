#pragma once
// What the send path asks of the document: the user's identity, the
// router's lists and maps, the customer records, the credit-limit server's
// state, notices and boxes, one role each. The document implements them and
// hands them to the send path module; tests hand the fake of the role they
// use.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/orders/transmission/RouterRecords.h"
#include "app/positions/CreditServerState.h"

namespace qel {

class DotOrderCollection;
class OrderEntryDialogs;
class RouterOutbox;
class SecurityFactsSource;

// The account attributes the send path reads.
struct CustomerFacts {
  KtwCustomer record;
  bool mayTradeOptions = false;
};

// The send path asks the document through small roles, so a step or a test
// implements only the role it uses; the document answers them all as one
// TransmissionHost.

// Who is sending.
class SenderIdentity {
public:
  virtual ~SenderIdentity() = default;
  virtual std::string GetTraderId() const = 0;
  virtual std::string GetStationId() const = 0;
  virtual std::string GetUserBranch() const = 0;
  virtual bool IsHouseDeskBranch() const = 0;
};

// What the send path talks to; each may be null.
class SendPathLinks {
public:
  virtual ~SendPathLinks() = default;
  // The one door to the order router (it answers a missing session itself).
  virtual RouterOutbox &Outbox() = 0;
  virtual SecurityFactsSource *GetSecurityFacts() = 0;
  virtual DotOrderCollection *GetOrders() = 0;
  virtual OrderEntryDialogs *GetOrderEntryDialogs() = 0;
};

// Boxes and notices: a modal box with the Prompt.h kinds and answers, and
// the station's one notice.
class UserNotices {
public:
  virtual ~UserNotices() = default;
  virtual int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) = 0;
  virtual void SendNotice(const NoticeArgs &notice) = 0;
};

// Customers, symbols and the trader's permissions.
class TradingPermissions {
public:
  virtual ~TradingPermissions() = default;
  // Null for an empty account.
  virtual std::optional<CustomerFacts> FindOrAddKtwCustomer(const std::string &account) = 0;
  virtual bool IsRecentSymbol(const std::string &symbol) const = 0;
  virtual std::vector<std::string> GetRouterProhibitedSymbols() const = 0;
  // The option entitlement of the quote authorisation and the display flag.
  virtual bool IsOptionEntitled() const = 0;
  // The trader message's "NoOpt".
  virtual bool IsTraderBarredFromOptions() const = 0;
  virtual bool IsRestrictedBranchCustomerSymbol(const std::string &branch, const std::string &customer,
                                                const std::string &symbol) const = 0;
  virtual bool IsExecutionOnlyAccount(const std::string &branch) const = 0;
};

// Routes and their maps.
class RouteFacts {
public:
  virtual ~RouteFacts() = default;
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                         bool child, int shortSale, int isp) = 0;
  virtual std::vector<std::string> GetRouteList() const = 0;
  virtual bool IsRouteAllowedForSuffix(const std::string &suffix, const std::string &route) const = 0;
  // The routes the suffix-to-routes map holds for a suffix; nullopt when it
  // has no entry.
  virtual std::optional<std::set<std::string>> GetSuffixRoutes(const std::string &suffix) const = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) const = 0;
  // The out-queue update's default stock destination (class "DEFAULT").
  virtual std::string GetDefaultStockDestination() const = 0;
  // The stock route-alias map; empty when the key has no alias.
  virtual std::string FindStockRouteAlias(const std::string &key) const = 0;
  // "LIQADD", "LIQREM", "LIQADDO" or "LIQREMO"; empty when none was sent.
  virtual std::string GetLiquidityRoute(const std::string &name) const = 0;
  // The booth table: route to routing code and exchange.
  virtual bool FindBoothEntry(const std::string &route, std::string &code, std::string &exchange) const = 0;
};

// Short-sale locates: the easy-to-borrow quantity of a symbol (nullopt
// without an entry) and what was sent short today.
class LocateFacts {
public:
  virtual ~LocateFacts() = default;
  virtual std::optional<int64_t> GetEasyToBorrowQuantity(const std::string &symbol) const = 0;
  virtual int64_t GetShortQuantitySent(const std::string &symbol) const = 0;
};

// Money: empty means US dollars; 0 when the rate is not known.
class MoneyFacts {
public:
  virtual ~MoneyFacts() = default;
  virtual std::string GetBaseCurrency() const = 0;
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) const = 0;
};

// The steps that belong to the limit, permission and credit code; the
// document hands the send path the ones its checks provide (null: none yet).
struct CheckSteps;
class CheckStepSource {
public:
  virtual ~CheckStepSource() = default;
  virtual const CheckSteps *GetCheckSteps() = 0;
};

// The roles are virtual bases, so a test's host can be put together from
// the fakes of single roles (testing/FakeTransmissionHost.h).
class TransmissionHost : public virtual SenderIdentity,
                         public virtual SendPathLinks,
                         public virtual UserNotices,
                         public virtual TradingPermissions,
                         public virtual RouteFacts,
                         public virtual CreditServerState,
                         public virtual LocateFacts,
                         public virtual MoneyFacts,
                         public virtual CheckStepSource {};

// The send path's roles one by one, for a consumer that uses most of them
// (the transmission and its steps); the others take the few they use.
struct SendPathRoles {
  SenderIdentity &identity;
  SendPathLinks &links;
  UserNotices &notices;
  TradingPermissions &permissions;
  RouteFacts &routes;
  CreditServerState &creditServer;
  LocateFacts &locates;
  MoneyFacts &money;
  CheckStepSource &checkSteps;
};

// The roles of one object that answers them all (the document's).
inline SendPathRoles RolesOf(TransmissionHost &host) {
  return {.identity = host,
          .links = host,
          .notices = host,
          .permissions = host,
          .routes = host,
          .creditServer = host,
          .locates = host,
          .money = host,
          .checkSteps = host};
}

} // namespace qel
