#pragma once
// Which branch the station works for and which branches it owns, what kind
// of market a symbol trades on, which exchanges are foreign, which routes
// may carry a market suffix, and which order messages the station keeps.
// Every order window, sender and applier asks here before it acts, so the
// answers read tables (filled at logon and by the router's lines) and are
// cheap. The suffix tables are the destination table's and the ignore list
// the appliers', lent at wiring; the rest is read from the start-up tables.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/OtcSymbols.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/orders/appliers/OrderMessageFilter.h"

namespace dov {
struct ZovevAdmin;
}

namespace qel {

class DestinationTable;
class IgnoreList;
class Securities;
class UserSession;
struct StartupTables;

// What the symbol tests read of a symbol's security: its listing letter and
// whether it trades over the counter.
struct SymbolListing {
  char primaryMarket = 0;
  bool otc = false;
};

// Finds (and, as asking about a symbol means it will be traded, adds and
// subscribes) the security of a symbol; nullopt when there is none.
class ListingSource {
public:
  virtual ~ListingSource() = default;
  virtual std::optional<SymbolListing> FindOrAddListing(const std::string &symbol) = 0;
};

// The document's securities as a listing source: a stock reports its
// listing letter (the override first) and whether it has an OTC tier.
class SecuritiesListingSource : public ListingSource {
public:
  // securities: asked at each call (the quote module may replace them).
  explicit SecuritiesListingSource(std::function<Securities *()> securities) : m_securities(std::move(securities)) {}
  std::optional<SymbolListing> FindOrAddListing(const std::string &symbol) override;

private:
  std::function<Securities *()> m_securities;
};

class OrderClassification : public BranchOwnership, public SymbolMarkets, public OtcSymbols, public OrderMessageFilter {
public:
  // session: the logon branch before the branch list is filled; tables: the
  // exchange suffixes and the two branch pattern sets.
  OrderClassification(const UserSession &session, const StartupTables &tables);
  ~OrderClassification();
  OrderClassification(const OrderClassification &) = delete;
  OrderClassification &operator=(const OrderClassification &) = delete;

  // What is lent at wiring (not owned; null: none, which answers as empty).
  void SetListings(ListingSource *listings) { m_listings = listings; }
  void SetDestinations(DestinationTable *destinations) { m_destinations = destinations; }
  void SetIgnoreList(const IgnoreList *ignores) { m_ignores = ignores; }

  // --- branches: every branch worked since logon, oldest first
  // Logon: the list holds the logon branch alone.
  void ResetBranches(const std::string &logonBranch);
  // A branch the user changed to (router settings page).
  void AppendBranch(const std::string &branch);
  const std::vector<std::string> &Branches() const { return m_branches; }
  // The newest branch; the logon branch while the list is empty.
  std::string GetBranch() const;
  // Exact comparison: a station owns every branch it worked for.
  bool IsMyBranch(const std::string &branch) const override;

  // --- symbol kinds (each finds or adds the symbol's security)
  bool IsNasdaqSymbol(const std::string &symbol) override;
  bool IsExchangeListedSymbol(const std::string &symbol) override;
  bool IsOtcSymbol(const std::string &symbol) override;

  // --- foreign exchanges
  bool IsForeignExchange(const std::string &exchange) const;
  // Empty for an exchange that is not foreign.
  std::string GetForeignExchangeSuffix(const std::string &exchange) const;

  // --- routes for market suffixes (the destination table's)
  std::string GetSuffixOutQueue(const std::string &symbol) const;
  std::string SetSuffixOutQueue(const std::string &suffix, const std::string &queue);
  void AddSuffixRoute(const std::string &suffix, const std::string &route);
  bool RouteHandlesSuffix(const std::string &suffix, const std::string &route) const;

  // --- which order messages the station keeps
  // Branches whose orders may not be acted on and show only executions.
  bool IsExecutionOnlyBranch(const std::string &branch) const;
  bool IsMessageToIgnore(const std::string &branch, const std::string &account, const std::string &symbol) const;
  // True: the message is not added to the station's orders. Execution
  // reports of an execution-only branch are kept; the ignore list and the
  // shown-branch patterns come after.
  bool ShouldSkipOrderMessage(const std::string &branch, const std::string &account, const std::string &symbol,
                              bool isExecution) const override;

  // --- admin messages that came before their order
  // A null record is not kept.
  void HoldUnmatchedItem(std::unique_ptr<dov::ZovevAdmin> record);
  const std::vector<std::unique_ptr<dov::ZovevAdmin>> &HeldItems() const { return m_heldItems; }

private:
  const UserSession &m_session;
  const StartupTables &m_tables;
  ListingSource *m_listings = nullptr;
  DestinationTable *m_destinations = nullptr;
  const IgnoreList *m_ignores = nullptr;
  std::vector<std::string> m_branches;
  std::vector<std::unique_ptr<dov::ZovevAdmin>> m_heldItems;
};

} // namespace qel
