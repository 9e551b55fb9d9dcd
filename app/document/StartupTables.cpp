/*
 * Fills the document's start-up tables by one pattern: read a setting, cut it at its separator
 * with Pieces, split or trim the pieces and enter them in a container. The way of entering sets
 * the rule for duplicates: emplace keeps the first entry of a key, assignment through the
 * subscript keeps the last, a set holds one copy and a plain push_back keeps them all. A builder
 * that does not clear its table first adds to what is there when it runs again. Recent symbols and
 * customer choices also go back to the settings, through SaveRecentLists, in the form their
 * loaders read.
 */
#include "app/document/StartupTables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include <fmt/printf.h>

#include "app/foundation/CurrencyPairs.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/Validators.h"
#include "app/positions/options/OptionPositions.h"
#include "app/trading/hotkeys/HotKeySettings.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

// The list-valued keys the builders read, each once at start-up; the recent
// lists are written back when the document closes.
constexpr TextSettingRow kStocksRow = TextRow("Input", "Stocks");
constexpr TextSettingRow kCustomersRow = TextRow("Input", "Customers");
// No builder reads this key; EraseOptionsList removes it.
constexpr TextSettingRow kOptionsRow = TextRow("Input", "Options");
constexpr TextSettingRow kCustomerOverridesRow = TextRow("Input", "DefaultCustomerOverrides");
constexpr TextSettingRow kRouteOverridesRow = TextRow("Input", "DefaultRouteOverrides");
constexpr TextSettingRow kInitQtyOverridesRow = TextRow("Input", "DefaultInitQtyOverrides");
constexpr TextSettingRow kOutQueuesRow = TextRow("Output", "OutQueues");
constexpr TextSettingRow kBoothEntriesRow = TextRow("Route", "BoothEntries");
constexpr TextSettingRow kLinkageEntriesRow = TextRow("OptionPointNClick", "LinkageEntries");
// Written back as read so that the file lists the entries in use.
constexpr TextSettingRow kCustomerExtraEntriesRow =
    TextRow("Input", "CustomerExtraEntries", "M,MaxShow,N|", WriteBack::kText);
// LoadCustomerPlMru reads this key and at once writes it back in normal form, with the words of an
// entry sorted and empty entries gone.
constexpr TextSettingRow kCustomerPlMruRow = TextRow("CustomerPL", "MRU");
constexpr TextSettingRow kProhibitedSymbolsRow = TextRow("Input", "ProhibitedSymbols");
constexpr TextSettingRow kPropAccountsRow = TextRow("Input", "PropAccounts");
constexpr TextSettingRow kActPrincipalAccountRow = TextRow("Input", "ActPrincipalAccount");
constexpr TextSettingRow kNoticeTypesRow = TextRow("Display", "NoticeTypes");
// A hot key's strategy and security type, keyed by the hot key's name.
constexpr TextSettingRow kHotKeyStrategyRow = TextRow("HotKeyStrategy", "");
constexpr TextSettingRow kHotKeyTypeRow = TextRow("HotKeyType", "");

// Plain comparisons take any char value, whereas std::isspace is undefined for a negative char and
// depends on the locale.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// For text of blanks only, begin reaches end in the first loop, the second loop does not run and
// the result is empty.
std::string Trim(const std::string &text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin]))
    ++begin;
  while (end > begin && IsBlank(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

// Pieces at the separator; a trailing separator adds no empty piece, and
// neither does an empty value.
std::vector<std::string> Pieces(const std::string &value, char separator, bool skipEmpty) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // With '|', "A||B|" gives "A", "" and "B", or just "A" and "B" with skipEmpty. Pieces are not
  // trimmed, so a piece of blanks is not empty here and a caller that minds must trim and test
  // again.
  while (start < value.size()) {
    size_t end = value.find(separator, start);
    if (end == std::string::npos)
      end = value.size();
    std::string piece = value.substr(start, end - start);
    if (!(skipEmpty && piece.empty()))
      pieces.push_back(std::move(piece));
    // After the last piece end is the size of the value, so start passes it and the loop ends.
    start = end + 1;
  }
  return pieces;
}

// Text before the first ',' and after it (empty without one).
StringPair FirstAndRest(const std::string &piece) {
  // Only the first comma splits: "K1,V1,V2" gives "K1" and "V1,V2". Records of three items are
  // read by a second call on the rest.
  const size_t comma = piece.find(',');
  if (comma == std::string::npos)
    return {piece, {}};
  return {piece.substr(0, comma), piece.substr(comma + 1)};
}

void LoadFirstRestMap(const TextSettingRow &row, std::map<std::string, std::string> &map) {
  // Clearing first makes a second load replace the map; without it emplace would keep the old
  // value of a key that is still listed.
  map.clear();
  for (const std::string &piece : Pieces(ReadSetting(row), '|', false)) {
    StringPair split = FirstAndRest(piece);
    // The first record of a key wins and a record without a comma gets an empty value:
    // "IBM,NYSE|IBM,ARCA|MSFT" maps IBM to NYSE and MSFT to "". Neither part is trimmed.
    map.emplace(std::move(split.first), std::move(split.second));
  }
}

void TrimSetting(SettingValue &v, const TextSetting &) { v.text = Trim(v.text); }

// The branch filters, written back trimmed.
constexpr TextSettingRow kOnlyShowTheseBranchesRow = {"Router",         "OnlyShowTheseBranches", SettingType::kText, "",
                                                      WriteBack::kText, &TextSetting::value,     TrimSetting};
constexpr TextSettingRow kBranchesToShowExecutionsOnlyRow = {
    "Router",   "BranchesToShowExecutionsOnly", SettingType::kText, "", WriteBack::kText, &TextSetting::value,
    TrimSetting};
constexpr TextSettingRow kSkipMessageRow = TextRow("Router", "SkipMessage");
constexpr TextSettingRow kBookSkipMessageRow = TextRow("Router", "BookSkipMessage");

void LoadCommaSet(const TextSettingRow &row, std::set<std::string> &set) {
  const std::string value = ReadSetting(row);
  for (const std::string &piece : Pieces(value, ',', false)) {
    // The test for empty comes after the trim, so "NY1,  LN2 ,," yields just NY1 and LN2. The set
    // is not cleared, so its earlier items stay.
    std::string item = Trim(piece);
    if (!item.empty())
      set.insert(std::move(item));
  }
}

// Works as LoadCommaSet does, but because '|' separates the items, an item may itself contain
// commas.
void LoadPipeSet(const TextSettingRow &row, std::set<std::string> &set) {
  for (const std::string &piece : Pieces(ReadSetting(row), '|', false)) {
    std::string item = Trim(piece);
    if (!item.empty())
      set.insert(std::move(item));
  }
}

} // namespace

// The entries of hotKeys own NewOrderRequest objects, a class StartupTables.h itself only
// declares. Constructor and destructor are defined here, where the full class is included, because
// destroying such an entry needs the complete type.
StartupTables::StartupTables() = default;
StartupTables::~StartupTables() = default;

std::vector<std::string> HotKeyReadingOrder() {
  static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> names;
  for (const char *prefix : {"ALT", "CTRL", "F"}) {
    // Three prefixes with 36 characters give 108 names. One character reaches no further than F9
    // among the numbered keys, so the three two-digit names are added after the loop.
    for (const char *c = kChars; *c; ++c)
      names.push_back(std::string(prefix) + *c);
  }
  for (const char *last : {"F10", "F11", "F12"})
    names.emplace_back(last);
  return names;
}

// An unforced symbol that is already listed returns early, so its place and the length of the list
// stay as they are. The symbol must not be a reference into recentSymbols, because the forced path
// erases the old entry before it inserts the text again.
void StartupTables::AddToSymbolHistory(const std::string &symbol, bool forced, size_t limit) {
  if (symbol.empty())
    return;
  auto found = std::find(recentSymbols.begin(), recentSymbols.end(), symbol);
  if (found != recentSymbols.end()) {
    if (!forced)
      return;
    recentSymbols.erase(found);
  }
  recentSymbols.push_front(symbol);
  // With a limit of 2, adding A to IBM, MSFT gives A, IBM. A limit of 0 leaves the list empty.
  while (recentSymbols.size() > limit)
    recentSymbols.pop_back();
}

void StartupTables::AddCustomerChoice(const std::string &account, bool remove) {
  // New accounts go to the end, so the list keeps the order of entry. Unlike the recent symbols it
  // has no limit here; SaveRecentLists bounds only the text it writes.
  auto found = std::find(customerChoices.begin(), customerChoices.end(), account);
  if (remove) {
    if (found != customerChoices.end())
      customerChoices.erase(found);
  } else if (found == customerChoices.end() && !account.empty()) {
    customerChoices.push_back(account);
  }
}

void StartupTables::AddHotKey(const NewOrderRequest &request, const std::string &name) {
  AddHotKey(request, name, ReadSetting(kHotKeyStrategyRow, name), ReadSetting(kHotKeyTypeRow, name));
}

void StartupTables::AddHotKey(const NewOrderRequest &request, const std::string &name, const std::string &strategy,
                              const std::string &type) {
  HotKeyEntry entry;
  // The entry gets its own copy of the request, so the caller's object may change or go away
  // afterwards.
  entry.request = std::make_unique<NewOrderRequest>(request);
  entry.strategy = strategy;
  // The comparison is exact, case included; any other text, an empty one among them, gives 0.
  entry.securityType = type == "is_Option" ? 2 : type == "is_Stock" ? 1 : 0;
  // Assignment replaces an entry already held under the name, so programming a key again takes
  // effect, which emplace would not do.
  hotKeys[name] = std::move(entry);
}

int StartupTables::HotKeyKind(const std::string &name) const {
  // find is used because the subscript would enter an empty hot key for an unknown name, and would
  // not compile in a const method.
  const auto found = hotKeys.find(name);
  return found == hotKeys.end() ? 0 : found->second.securityType;
}

void StartupTables::LoadRecentSymbols(StartupTableHost &host, size_t limit) {
  // The file lists the newest first; entering from the oldest keeps that
  // order in the list, and a list longer than the limit loses its oldest.
  const std::vector<std::string> pieces = Pieces(ReadSetting(kStocksRow), '|', false);
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    // Not forced, so of a symbol listed twice the older place counts: "IBM|MSFT|IBM" ends as MSFT,
    // IBM. The host is asked for a security even when the limit drops the symbol from the list
    // again.
    AddToSymbolHistory(*piece, false, limit);
    host.FindOrAddSecurity(*piece);
  }
}

void StartupTables::LoadOverrideMaps() {
  LoadFirstRestMap(kCustomerOverridesRow, customerOverrides);
  LoadFirstRestMap(kRouteOverridesRow, routeOverrides);
  LoadFirstRestMap(kInitQtyOverridesRow, initQtyOverrides);
}

void StartupTables::SaveRecentLists(size_t customersLimit) const {
  std::string stocks;
  // Front to back writes the newest first, the order LoadRecentSymbols expects.
  for (const std::string &symbol : recentSymbols)
    stocks += symbol + "|";
  WriteSetting(kStocksRow, stocks);
  std::string customers;
  for (const std::string &account : customerChoices) {
    // The 1 is for the bar, and >= keeps the text at least one character short of the limit: with
    // a limit of 10, "ACC1|" fits, but a second account of four characters would make exactly 10
    // and ends the list. Accounts after it are not tried, even shorter ones.
    if (customers.size() + account.size() + 1 >= customersLimit)
      break;
    customers += account + "|";
  }
  WriteSetting(kCustomersRow, customers);
}

void StartupTables::EraseOptionsList() { EraseSetting(kOptionsRow); }

void StartupTables::LoadCustomerChoices() {
  for (const std::string &piece : Pieces(ReadSetting(kCustomersRow), '|', false)) {
    // A leading '!' keeps an account out of the choices. SaveRecentLists writes from the choices
    // alone, so a piece skipped here is not carried back to the setting.
    if (!piece.empty() && piece[0] == '!')
      continue;
    AddCustomerChoice(piece, false);
  }
}

void StartupTables::LoadOutQueueOverrides(StartupTableHost &host, const std::string &trader,
                                          const std::string &outQueueTrader, const std::string &branch) {
  // An empty outQueueTrader turns the overrides off; without that test an empty trader name would
  // match it.
  if (outQueueTrader.empty() || trader != outQueueTrader)
    return;
  std::string value = ReadSetting(kOutQueuesRow);
  if (value.size() > 127)
    value.resize(127);
  // The queue name fills both last places of the line: for branch NY1, "Q1||Q2" sends
  // "OUTQ_LCL_MSG NY1 Q1 Q1" and then the same for Q2.
  for (const std::string &piece : Pieces(value, '|', true))
    host.UpdateOutQueues(fmt::sprintf("OUTQ_LCL_MSG %s %s %s\n", branch, piece, piece));
}

void StartupTables::LoadBoothEntries(StartupTableHost &host) {
  bool missingExchange = false;
  for (const std::string &piece : Pieces(ReadSetting(kBoothEntriesRow), '|', false)) {
    // A record is name, id, exchange, while StringTriple starts with the id. "BOOTHA,B1,N" becomes
    // {"B1", "BOOTHA", "N"}.
    const StringPair nameRest = FirstAndRest(piece);
    const StringPair idRest = FirstAndRest(nameRest.second);
    StringTriple triple{Trim(idRest.first), Trim(nameRest.first), Trim(idRest.second)};
    if (triple.exchange.empty())
      missingExchange = true;
    // This must come before the next statement, which moves the strings out of triple. The first
    // name of an id is kept.
    boothIdMap.emplace(triple.boothId, triple.boothName);
    // The last record of a booth name wins, against the first in boothIdMap. std::move is only a
    // cast, so the subscript still copies an intact name as the key before the assignment empties
    // triple.
    boothMap[triple.boothName] = std::move(triple);
  }
  // Asked after the loop so that several booths without an exchange raise one box.
  if (missingExchange)
    host.ShowBox("You have booths defined that do not have an exchange specified.  You must go to Settings\\Manual "
                 "Orders and assign an exchange before you will be allowed to send an order to that booth.",
                 "Booth Definition");
}

void StartupTables::LoadLinkageEntries() {
  for (const std::string &piece : Pieces(ReadSetting(kLinkageEntriesRow), '|', false)) {
    StringPair split = FirstAndRest(piece);
    // The first record of a key stays and the rest after its first comma is kept whole, further
    // commas included.
    linkageEntries.emplace(std::move(split.first), std::move(split.second));
  }
}

void StartupTables::LoadCustomerExtraEntries() {
  const std::string value = ReadSetting(kCustomerExtraEntriesRow);
  for (const std::string &piece : Pieces(Trim(value), '|', false)) {
    const StringPair codeRest = FirstAndRest(piece);
    const StringPair nameRest = FirstAndRest(codeRest.second);
    const std::string code = Trim(codeRest.first);
    const std::string name = Trim(nameRest.first);
    const std::string flag = Trim(nameRest.second);
    // A record needs all three items: "X,,Y" has no name and is dropped. The map is keyed by the
    // second item and holds the first and third, so "M,MaxShow,N" is found under MaxShow as {"M",
    // "N"}.
    if (code.empty() || name.empty() || flag.empty())
      continue;
    customerExtraEntries.emplace(name, StringPair{code, flag});
  }
}

void StartupTables::LoadCustomerPlMru() {
  customerPlMru.clear();
  std::string joined;
  for (const std::string &piece : Pieces(ReadSetting(kCustomerPlMruRow), '|', true)) {
    std::vector<std::string> words = Pieces(piece, ' ', true);
    // Sorting makes the order of typing irrelevant: "Z Y X" and "X Y Z" both become "X Y Z". Equal
    // entries are not merged here.
    std::sort(words.begin(), words.end());
    std::string entry;
    for (const std::string &word : words)
      entry += (entry.empty() ? "" : " ") + word;
    if (entry.empty())
      continue;
    customerPlMru.push_back(entry);
    joined += (joined.empty() ? "" : "|") + entry;
  }
  // Only the text written back is cut to 260 characters; customerPlMru keeps its entries in full
  // for this run.
  if (joined.size() > 260)
    joined.resize(260);
  WriteSetting(kCustomerPlMruRow, joined);
}

bool StartupTables::LoadHotKeys() {
  try {
    // One read of the settings file for the three sections: a file with
    // every key programmed is large.
    const std::vector<std::map<std::string, std::string>> sections =
        ReadHotKeySections({kHotKeySection, kHotKeyStrategySection, kHotKeyTypeSection});
    // The maps come in the order in which the sections were asked for; a change to that list must
    // be made here as well.
    const std::map<std::string, std::string> &records = sections[0];
    const std::map<std::string, std::string> &strategies = sections[1];
    const std::map<std::string, std::string> &types = sections[2];
    // A missing name reads as empty text and nothing is inserted, so a key with no type entry gets
    // security type 0.
    auto valueOf = [](const std::map<std::string, std::string> &section, const std::string &name) {
      const auto found = section.find(name);
      return found == section.end() ? std::string() : found->second;
    };
    // Looking up by the fixed names, not by what the section holds, means that a record under
    // another name, such as F13, is never entered.
    for (const std::string &name : HotKeyReadingOrder()) {
      // An unreadable image is no template (logged by the decoder); the
      // key's other sections are then not taken.
      if (const std::optional<NewOrderRequest> request = DecodeHotKeyRecord(name, valueOf(records, name)))
        AddHotKey(*request, name, valueOf(strategies, name), valueOf(types, name));
    }
  } catch (const std::exception &) {
    // If reading the sections throws, hotKeys is untouched; if a later step throws, the names
    // after it in the reading order are not entered.
    BugOutLog(1, "CBarDoc", __LINE__, "CBarDoc::Init() !!!Catch loading New Hot Keys!!!");
    return false;
  }
  return true;
}

void StartupTables::LoadBranchFilters() {
  LoadCommaSet(kOnlyShowTheseBranchesRow, shownBranches);
  LoadCommaSet(kBranchesToShowExecutionsOnlyRow, executionsOnly);
}

void StartupTables::LoadSkipLists() {
  LoadPipeSet(kSkipMessageRow, skipMessages);
  LoadPipeSet(kBookSkipMessageRow, bookSkipMessages);
}

void StartupTables::LoadProhibitedSymbols() {
  for (const std::string &piece : Pieces(ReadSetting(kProhibitedSymbolsRow), '|', true)) {
    const std::string symbol = Trim(piece);
    // The symbol is trimmed before it is checked, and accepted symbols keep the order of the
    // setting.
    if (!symbol.empty() && ValidateSymbol(symbol, false, 0, true))
      prohibitedSymbols.push_back(symbol);
  }
}

void StartupTables::LoadPropAccounts() {
  for (const std::string &piece : Pieces(ReadSetting(kPropAccountsRow), '|', true)) {
    const std::string account = Trim(piece);
    if (!account.empty() && ValidateCustomer(account, false, 0, false))
      propAccounts.push_back(account);
  }
  const std::string principal = Trim(ReadSetting(kActPrincipalAccountRow));
  // The principal account joins the list unless it is already there, so ACC_1 named in both
  // settings appears once. This must follow the loop, or the search would miss the accounts from
  // the setting.
  if (!principal.empty() && std::find(propAccounts.begin(), propAccounts.end(), principal) == propAccounts.end())
    propAccounts.push_back(principal);
}

void StartupTables::BuildForeignExchangeSuffixes() {
  static constexpr const char *kPairs[][2] = {
      {"PA", "PARIS"},  {"BR", "BRUX"},   {"AS", "ADAM"},   {"F", "XETRA"},   {"VX", "VIRTX"},
      {"MI", "MILAN"},  {"MA", "MADRID"}, {"ST", "STKHLM"}, {"CO", "COPAGN"}, {"OL", "OSLO"},
      {"HE", "HLSNKI"}, {"L", "SETS"},    {"LS", "LISBON"}, {"Z", "ZURICH"},  {"VI", "VIENNA"},
  };
  // One row feeds both directions. Both columns must stay free of repeats, because emplace would
  // silently drop the second use of a suffix or exchange name.
  for (const auto &pair : kPairs) {
    foreignSuffixToExchange.emplace(pair[0], pair[1]);
    foreignExchangeToSuffix.emplace(pair[1], pair[0]);
  }
}

void StartupTables::BuildCurrencySets() {
  for (const std::string &piece : Pieces(kCurrencyPairList, '|', false)) {
    const std::string pair = Trim(piece);
    // A blank piece ends the whole list, while a piece under three characters is merely passed
    // over. The length test also keeps the size() - 3 below from wrapping round.
    if (pair.empty())
      break;
    if (pair.size() < 3)
      continue;
    const std::string first = pair.substr(0, 3);
    const std::string last = pair.substr(pair.size() - 3);
    // The dollar-second currencies are BuildUsdBaseCurrencySet's.
    const std::string currency = last == "USD" ? first : last;
    // Only one currency of a pair is entered, the last three characters unless they are USD. It
    // goes in bare and with the word added, such as JPY and "JPY CURRENCY".
    currencySymbols.insert(currency);
    currencySymbols.insert(currency + " CURRENCY");
    currencyPairs.insert(pair);
  }
}

// Const because the rates go to the store and no table of this object changes. In
// "IBM:1.5|BAD|AAPL:x", IBM is stored, BAD is skipped silently for want of a colon and AAPL is
// logged, its rate being no number.
void StartupTables::LoadStockRates(const std::string &stockRates, COptionPositions &store) const {
  for (const std::string &piece : Pieces(stockRates, '|', true)) {
    const size_t colon = piece.find(':');
    if (colon == std::string::npos)
      continue;
    const std::string symbol = piece.substr(0, colon);
    const dov::NumberOr<double> rate = dov::ReadPrice(piece.substr(colon + 1), "StockRates rate");
    if (!rate)
      BugOutLog(1, "CBarDoc", __LINE__, "StartupTables::LoadStockRates() %s for %s", rate.error().Describe().c_str(),
                symbol.c_str());
    else if (ValidateSymbol(symbol, false, 0, false))
      store.SetShortSaleStockRate(symbol, *rate);
  }
}

void StartupTables::LoadNoticeTypes() {
  // Types are taken as written, without a trim, so "A| B" gives "A" and " B".
  for (const std::string &piece : Pieces(ReadSetting(kNoticeTypesRow), '|', true))
    noticeTypes.insert(piece);
}

} // namespace qel
