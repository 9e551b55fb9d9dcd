#pragma once
// The document's answers the settings pages change it through: the lists of
// its start-up tables, its servers and routes, and its few switches that do
// more than write a settings field. The settings value itself, the appliers,
// the send path and the account checks are the pages' roles of their own.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qel {

// A manual-order booth: its name, its id and its exchange.
struct SettingsBooth {
  std::string name;
  std::string id;
  std::string exchange;
};

using SettingsPairs = std::vector<std::pair<std::string, std::string>>;

// The start-up tables' lists, each replaced whole; the send path's copies
// are the pages' to hand on.
class SettingsPageTables {
public:
  virtual ~SettingsPageTables() = default;
  virtual std::vector<SettingsBooth> Booths() const = 0;
  // The send path's booths take the same list.
  virtual void ReplaceBooths(const std::vector<SettingsBooth> &booths) = 0;
  virtual std::vector<std::string> RecentSymbols() const = 0;
  // Kept in the history's order, at most `limit`.
  virtual void ReplaceRecentSymbols(const std::vector<std::string> &symbols, size_t limit) = 0;
  // Symbol and route.
  virtual SettingsPairs RouteOverrides() const = 0;
  virtual void SetRouteOverrides(const SettingsPairs &overrides) = 0;
  virtual std::vector<std::string> ProhibitedSymbols() const = 0;
  virtual void SetProhibitedSymbols(const std::vector<std::string> &symbols) = 0;
  // Symbol and quantity text.
  virtual SettingsPairs InitialQuantityOverrides() const = 0;
  virtual void SetInitialQuantityOverrides(const SettingsPairs &overrides) = 0;
  virtual std::map<std::string, std::string> LinkageEntries() const = 0;
  virtual void SetLinkageEntries(const std::map<std::string, std::string> &entries) = 0;
  // The running document's notice types ("STRATDONE"...), not the stored ones.
  virtual void SetNoticeType(const std::string &type, bool on) = 0;
  // Symbol and account.
  virtual SettingsPairs CustomerOverrides() const = 0;
  virtual void SetCustomerOverrides(const SettingsPairs &overrides) = 0;
};

// Which servers a list names, in rank order.
enum class SettingsServers { kRouter, kQuote, kCreditLimit };

// The servers and routes the Routes and Router/Quotes pages change.
class SettingsPageServers {
public:
  virtual ~SettingsPageServers() = default;
  // The spray manager's routes, by name; none without a manager.
  virtual std::vector<std::pair<std::string, std::vector<std::string>>> SprayRoutes() const = 0;
  virtual std::string ResolveDestination(const std::string &route) = 0;
  // The stored ping-route definitions are read again.
  virtual void ReloadRouteDefinitions() = 0;
  // The session's branch and the station's own branches.
  virtual void SetHomeBranch(const std::string &branch) = 0;
  virtual std::string StationId() const = 0;
  virtual int64_t StoredTimeSkew() const = 0;
  // The list the sessions of a kind connect from (the non-empty names).
  virtual void SetServerMachines(SettingsServers servers, const std::vector<std::string> &names) = 0;
  virtual void SetMachineName(const std::string &name) = 0;
  // The order and book router clients' backups; an empty name leaves one.
  virtual void SetRouterBackups(const std::string &secondary, const std::string &tertiary) = 0;
  virtual void ReconnectCredit() = 0;
  // The station identifies itself again at the next message.
  virtual void ResendStationIdentification() = 0;
  // Makes the option, future and currency quote processor.
  virtual void MakeOptionProcessor() = 0;
};

// The document's switches behind the Customer, Display and Option PNC pages.
class SettingsPageSwitches {
public:
  virtual ~SettingsPageSwitches() = default;
  virtual void ClearCustomerChoices() = 0;
  virtual void SetPropAccounts(const std::vector<std::string> &accounts) = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  // The base currency in force, and the user's choice of another (false:
  // refused or unchanged).
  virtual std::string BaseCurrency() const = 0;
  virtual bool SetBaseCurrency(const std::string &currency) = 0;
  // Stored too.
  virtual void SetHighFrequencySweep(bool on) = 0;
};

} // namespace qel
