#pragma once
// The document's tables that initialisation builds from list-valued
// settings ("|" between records, "," between a record's items) and from the
// program's own lists: recent symbols and customer choices, override maps,
// booths, linkage and customer-extra entries, the recent customer P/L list,
// hot keys, branch filters, the skip lists of faulted router messages,
// prohibited symbols, proprietary accounts, the foreign exchange suffixes,
// the currency sets and the chosen notice types. Maps keep the first entry
// of a key unless a builder says otherwise.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/trading/hotkeys/HotKeyTemplates.h"

namespace qel {

class NewOrderRequest;
class COptionPositions;

struct StringPair {
  std::string first;
  std::string second;
  bool operator==(const StringPair &) const = default;
};
inline void PrintTo(const StringPair &p, std::ostream *os) { *os << "(" << p.first << ", " << p.second << ")"; }

struct StringTriple {
  std::string boothId;
  std::string boothName;
  std::string exchange;
  bool operator==(const StringTriple &) const = default;
};
inline void PrintTo(const StringTriple &t, std::ostream *os) {
  *os << "(" << t.boothId << ", " << t.boothName << ", " << t.exchange << ")";
}

// What the builders need of the document beyond the settings.
class StartupTableHost {
public:
  virtual ~StartupTableHost() = default;
  // Makes sure a recent symbol's security exists.
  virtual void FindOrAddSecurity(const std::string &symbol) = 0;
  // Applies an out-queue line as if the router had sent it.
  virtual void UpdateOutQueues(const std::string &line) = 0;
  virtual void ShowBox(const std::string &text, const std::string &title) = 0;
};

struct StartupTables {
  StartupTables();
  ~StartupTables();

  std::deque<std::string> recentSymbols; // newest first
  std::map<std::string, std::string> customerOverrides;
  std::map<std::string, std::string> routeOverrides;
  std::map<std::string, std::string> initQtyOverrides;
  std::vector<std::string> customerChoices;
  std::map<std::string, StringTriple> boothMap;
  std::map<std::string, std::string> boothIdMap;
  std::map<std::string, std::string> linkageEntries;
  std::map<std::string, StringPair> customerExtraEntries;
  std::vector<std::string> customerPlMru;
  std::map<std::string, HotKeyEntry> hotKeys;
  std::set<std::string> shownBranches;
  std::set<std::string> executionsOnly;
  std::set<std::string> skipMessages;
  std::set<std::string> bookSkipMessages;
  std::vector<std::string> prohibitedSymbols;
  std::vector<std::string> propAccounts;
  std::map<std::string, std::string> foreignSuffixToExchange;
  std::map<std::string, std::string> foreignExchangeToSuffix;
  std::set<std::string> currencySymbols;
  std::set<std::string> currencyPairs;
  std::set<std::string> noticeTypes;

  // The recent-symbol list: no duplicates, at most `limit` entries, the
  // oldest dropped; a symbol already listed moves to the front only when
  // forced.
  void AddToSymbolHistory(const std::string &symbol, bool forced, size_t limit);
  // Adds an account to the choices (once) or takes it out.
  void AddCustomerChoice(const std::string &account, bool remove);
  // Enters a hot key, with its strategy ("HotKeyStrategy") and security type
  // ("HotKeyType": "is_Option" 2, "is_Stock" 1, else 0) read by its name.
  void AddHotKey(const NewOrderRequest &request, const std::string &name);
  // The same with the strategy and type texts already read.
  void AddHotKey(const NewOrderRequest &request, const std::string &name, const std::string &strategy,
                 const std::string &type);
  // The security type of the hot key of that name (1 stock, 2 option); 0
  // for neither or no such key.
  int HotKeyKind(const std::string &name) const;

  // Writes the recent symbols and the customer choices back to their keys,
  // the customers kept below customersLimit characters.
  void SaveRecentLists(size_t customersLimit) const;
  // The recent options are not kept from one run to the next.
  static void EraseOptionsList();

  // The builders, one per table, each reading its setting.
  void LoadRecentSymbols(StartupTableHost &host, size_t limit);
  void LoadOverrideMaps();
  void LoadCustomerChoices();
  // Only for the trader that equals outQueueTrader exactly.
  void LoadOutQueueOverrides(StartupTableHost &host, const std::string &trader, const std::string &outQueueTrader,
                             const std::string &branch);
  void LoadBoothEntries(StartupTableHost &host);
  void LoadLinkageEntries();
  void LoadCustomerExtraEntries();
  void LoadCustomerPlMru();
  // Returns false when reading stopped at a fault; the keys read before stay.
  bool LoadHotKeys();
  void LoadBranchFilters();
  void LoadSkipLists();
  void LoadProhibitedSymbols();
  void LoadPropAccounts();
  void BuildForeignExchangeSuffixes();
  void BuildCurrencySets();
  void LoadStockRates(const std::string &stockRates, COptionPositions &store) const;
  void LoadNoticeTypes();
};

// The 111 hot-key names in reading order: ALT0..ALTZ, CTRL0..CTRLZ, F0..FZ,
// F10, F11, F12.
std::vector<std::string> HotKeyReadingOrder();

} // namespace qel
