/*
 * Answers questions about branches, symbols, exchanges and order messages from state that mostly
 * belongs to others. The session and the start-up tables are held by reference, so later changes
 * to them show in the next answer; the listing source, destination table and ignore list are
 * pointers that may be null, and each method using one has an answer for that case. The symbol
 * tests go through the listing source, which may add a security as a side effect. Only the branch
 * list and the held admin records are the object's own.
 */
#include "app/document/OrderClassification.h"

#include <algorithm>
#include <set>

#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/IgnoreList.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {

namespace {

// An empty set matches nothing, so a caller for whom no patterns means no restriction has to test
// for emptiness first.
bool MatchesAnyBranchPattern(const std::set<std::string> &patterns, const std::string &text) {
  for (const std::string &pattern : patterns) {
    if (WildcardMatch(pattern, text))
      return true;
  }
  return false;
}

} // namespace

std::optional<SymbolListing> SecuritiesListingSource::FindOrAddListing(const std::string &symbol) {
  // An unset function, a null collection and a security that is not found all end as nullopt,
  // which the symbol tests take as an unknown listing.
  Securities *securities = m_securities ? m_securities() : nullptr;
  const Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  return SymbolListing{.primaryMarket = security->GetListingMarketCode(), .otc = security->GetOtcTier() != 0};
}

OrderClassification::OrderClassification(const UserSession &session, const StartupTables &tables)
    : m_session(session), m_tables(tables) {}

OrderClassification::~OrderClassification() = default;

// Assigning drops the branches of an earlier logon as well, so IsMyBranch no longer answers true
// for them.
void OrderClassification::ResetBranches(const std::string &logonBranch) { m_branches.assign(1, logonBranch); }

void OrderClassification::AppendBranch(const std::string &branch) { m_branches.push_back(branch); }

std::string OrderClassification::GetBranch() const {
  return m_branches.empty() ? m_session.GetBranch() : m_branches.back();
}

// A document that never logged on (a replay, a test) has no list yet: its
// session's branch stands for it, as it does for GetBranch.
bool OrderClassification::IsMyBranch(const std::string &branch) const {
  // The test for an empty name keeps an order without a branch from counting as the station's own
  // while the session's branch is empty too.
  if (m_branches.empty())
    return !branch.empty() && branch == m_session.GetBranch();
  return std::find(m_branches.begin(), m_branches.end(), branch) != m_branches.end();
}

// The listing letter decides; a symbol whose listing nobody can tell yet is
// NASDAQ when its root is longer than three characters (four- and
// five-letter roots are NASDAQ's).
bool OrderClassification::IsNasdaqSymbol(const std::string &symbol) {
  // Symbols with a hyphen are answered from their text before the listing source is asked, so the
  // question adds no security for them.
  if (symbol.empty() || symbol.find('-') != std::string::npos)
    return false;
  const std::optional<SymbolListing> listing = m_listings ? m_listings->FindOrAddListing(symbol) : std::nullopt;
  if (listing && listing->primaryMarket == 'Q')
    return true;
  // These two letters overrule the length of the root: GOOGL listed as 'N' is not NASDAQ despite
  // its five letters. Other letters, such as a blank, fall through to the length.
  if (listing && (listing->primaryMarket == 'N' || listing->primaryMarket == 'A'))
    return false;
  // Without a space find returns npos and substr keeps the whole symbol. "XYZ B" has the root
  // "XYZ", three characters, so false; "ABCD" has four, so true.
  return symbol.substr(0, symbol.find(' ')).size() > 3;
}

// The hyphen is tested again because IsNasdaqSymbol answers false for such symbols, which would
// otherwise make them listed. An empty symbol does count as listed.
bool OrderClassification::IsExchangeListedSymbol(const std::string &symbol) {
  return !IsNasdaqSymbol(symbol) && symbol.find('-') == std::string::npos;
}

bool OrderClassification::IsOtcSymbol(const std::string &symbol) {
  if (symbol.empty() || symbol.find('-') != std::string::npos || !m_listings)
    return false;
  // The listing letter plays no part here, so a symbol can be both NASDAQ by its root and OTC.
  const std::optional<SymbolListing> listing = m_listings->FindOrAddListing(symbol);
  return listing && listing->otc;
}

bool OrderClassification::IsForeignExchange(const std::string &exchange) const {
  return m_tables.foreignExchangeToSuffix.count(exchange) != 0;
}

std::string OrderClassification::GetForeignExchangeSuffix(const std::string &exchange) const {
  const auto found = m_tables.foreignExchangeToSuffix.find(exchange);
  return found == m_tables.foreignExchangeToSuffix.end() ? std::string() : found->second;
}

std::string OrderClassification::GetSuffixOutQueue(const std::string &symbol) const {
  return m_destinations ? m_destinations->GetSuffixOutQueue(symbol) : std::string();
}

std::string OrderClassification::SetSuffixOutQueue(const std::string &suffix, const std::string &queue) {
  return m_destinations ? m_destinations->SetSuffixOutQueue(suffix, queue) : std::string();
}

void OrderClassification::AddSuffixRoute(const std::string &suffix, const std::string &route) {
  if (m_destinations)
    m_destinations->AddSuffixRoute(suffix, route);
}

bool OrderClassification::RouteHandlesSuffix(const std::string &suffix, const std::string &route) const {
  // Without a destination table the route alone decides and the suffix is not read.
  return m_destinations ? m_destinations->RouteHandlesSuffix(suffix, route) : RouteCarriesEverySuffix(route);
}

bool OrderClassification::IsExecutionOnlyBranch(const std::string &branch) const {
  // The empty name is refused first, so that no pattern, however broad, can claim it.
  return !branch.empty() && MatchesAnyBranchPattern(m_tables.executionsOnly, branch);
}

bool OrderClassification::IsMessageToIgnore(const std::string &branch, const std::string &account,
                                            const std::string &symbol) const {
  return m_ignores && m_ignores->IsMessageToIgnore(branch, account, symbol);
}

bool OrderClassification::ShouldSkipOrderMessage(const std::string &branch, const std::string &account,
                                                 const std::string &symbol, bool isExecution) const {
  // This answer is final: an execution from such a branch is kept even when its account is on the
  // ignore list or its branch matches no shown pattern.
  if (MatchesAnyBranchPattern(m_tables.executionsOnly, branch))
    return !isExecution;
  if (IsMessageToIgnore(branch, account, symbol))
    return true;
  // No shown patterns means that every branch is shown; without this test the line below would
  // skip them all.
  if (m_tables.shownBranches.empty())
    return false;
  return !MatchesAnyBranchPattern(m_tables.shownBranches, branch);
}

void OrderClassification::HoldUnmatchedItem(std::unique_ptr<dov::ZovevAdmin> record) {
  if (record)
    m_heldItems.push_back(std::move(record));
}

} // namespace qel
