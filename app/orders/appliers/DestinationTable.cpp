/*
 * Files the router's queue assignments in lookup maps and picks an order's queue from them.
 * UpdateOutQueues sorts one line at a time into the defaults, class queues, stock and option
 * routes or suffix queues, and ResolveDestination layers those same maps over each other for a
 * "DEFAULT" order. SetBranch has to come before the lines, because a line for a different branch
 * is refused and not kept for later. Queue names read from lines are stored in upper case, while
 * route names keep their case, so route lookups are case-sensitive.
 */
#include "app/orders/appliers/DestinationTable.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/foundation/SymbolUtil.h"

#include "libdov/log/BugOut.h"

namespace qel {
namespace {

const char *const kDestinationTableSource = "app\\document\\DestinationTable";

// A line naming one of these sets a class queue and files no route: after "LIQADD addq",
// ClassQueue("LIQADD") gives "ADDQ" but StockRouteAlias("LIQADD") stays empty.
constexpr std::string_view kClassWords[] = {
    "OTC",        "FOREIGN", "BBPINK", "BASKETLISTED", "BASKETOTC", "SLAVELISTED", "SLAVEOTC",  "SLAVEOPTION",
    "PAIRLISTED", "PAIROTC", "LIQADD", "LIQREM",       "LIQADDO",   "LIQREMO",     "BOOKSTOCK", "BOOKOPTION",
};

constexpr size_t kWordRoom = 63;

std::string Upper(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Up to max words; false when a word is longer than its room.
bool SplitWords(std::string_view line, std::vector<std::string> &words, size_t max) {
  size_t at = 0;
  // Text after the last wanted word is not looked at, so an overlong seventh word does not make a
  // line malformed.
  while (words.size() < max) {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at])))
      ++at;
    if (at >= line.size())
      break;
    size_t end = at;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
      ++end;
    if (end - at > kWordRoom)
      return false;
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return true;
}

} // namespace

std::string DestinationTable::ClassQueue(const std::string &word) const {
  auto it = m_classQueues.find(word);
  return it == m_classQueues.end() ? std::string() : it->second;
}

std::string DestinationTable::StockRouteAlias(const std::string &key) const {
  const auto &map = key.starts_with("XX") ? m_xxStockRoutes : m_stockRoutes;
  auto it = map.find(key);
  return it == map.end() ? std::string() : it->second;
}

std::string DestinationTable::ForeignSuffixRoute(const std::string &suffix) const {
  auto it = m_suffixRoutes.find(suffix);
  return it == m_suffixRoutes.end() ? std::string() : it->second;
}

std::string DestinationTable::GetSuffixOutQueue(const std::string &symbol) const {
  const size_t dash = symbol.rfind('-');
  if (dash == std::string::npos || dash + 1 == symbol.size())
    return {};
  return ForeignSuffixRoute(symbol.substr(dash + 1));
}

std::string DestinationTable::SetSuffixOutQueue(const std::string &suffix, const std::string &queue) {
  // The subscript creates an empty entry for a new suffix, which is why the first call for a
  // suffix returns an empty string.
  std::string &stored = m_suffixRoutes[suffix];
  return std::exchange(stored, queue);
}

void DestinationTable::AddSuffixRoute(const std::string &suffix, const std::string &route) {
  m_suffixRouteSets[suffix].insert(route);
}

bool DestinationTable::RouteHandlesSuffix(const std::string &suffix, const std::string &route) const {
  // The qualifier reaches the free function; unqualified, the name would find this two-argument
  // member and not compile.
  return qel::RouteHandlesSuffix(m_suffixRouteSets, suffix, route);
}

bool DestinationTable::UpdateOutQueues(std::string_view line, OfferedRoutes *offered) {
  std::vector<std::string> words;
  if (!SplitWords(line, words, 6) || words.size() < 4) {
    BugOutLog(4, kDestinationTableSource, __LINE__, "Improperly formatted Update OutQue %.*s",
              static_cast<int>(line.size()), line.data());
    return false;
  }
  // Padding to six lets the flags and the suffix list read as empty when the line stops early. The
  // references taken below need the vector to keep its size from here on.
  words.resize(6);
  if (words[1] != m_branch)
    return false;
  // Words are split at blanks, so a route name with a space arrives with an underscore:
  // "Big_Board" is filed as "Big Board".
  std::string route = words[2];
  std::replace(route.begin(), route.end(), '_', ' ');
  std::string queue = Upper(words[3]);
  const std::string &flags = words[4];
  const std::string &extra = words[5];

  if (route == "FXTRADE" && queue == "FXTRADE") {
    m_fxAllowed = true;
    return true;
  }
  if (std::find(std::begin(kClassWords), std::end(kClassWords), route) != std::end(kClassWords)) {
    m_classQueues[route] = queue;
    return true;
  }
  // "DEFAULT-TO toq" drops the eight characters of "DEFAULT-" and stores "TOQ" for "TO". It
  // replaces any queue the suffix had, unlike the "Sfx=" list below.
  if (route.starts_with("DEFAULT-")) {
    SetSuffixOutQueue(Upper(route.substr(8)), queue);
    return true;
  }
  if (route == "DEFAULT") {
    m_stockDefault = queue;
  } else if (route == "OPTION") {
    m_optionDefault = queue;
    route = "DEFAULT";
  } else if (route == "SPREAD") {
    m_spreadQueue = queue;
    route = "DEFAULT";
  } else if (route == "MASTERO" && flags.find('O') != std::string::npos) {
    route = queue = "MASTER";
  }
  // No flags means both kinds; "S" files the route for stock only, "O" for options only.
  const bool stock = flags.empty() || flags.find('S') != std::string::npos;
  const bool option = flags.empty() || flags.find('O') != std::string::npos;
  if (!route.starts_with("XX")) {
    if (stock) {
      m_stockRoutes[route] = queue;
      if (offered)
        offered->stock = route;
    }
    if (option) {
      m_optionRoutes[route] = queue;
      if (offered)
        offered->option = route;
      if (queue.starts_with("HF")) {
        m_hfRoutes[route] = queue;
        if (std::find(m_hfQueues.begin(), m_hfQueues.end(), queue) == m_hfQueues.end())
          m_hfQueues.push_back(queue);
      }
    }
    // The first route named for a queue is kept until another named route takes it over, but
    // "DEFAULT" never displaces one. With DEFAULT and ARCA both on DQ1, the queue maps to ARCA
    // whichever line comes first.
    auto [it, added] = m_queueToRoute.try_emplace(queue, route);
    if (!added && route != "DEFAULT")
      it->second = route;
  } else {
    if (stock)
      m_xxStockRoutes[route] = queue;
    if (option)
      m_xxOptionRoutes[route] = queue;
  }
  if (extra.starts_with("Sfx=")) {
    std::string_view list = std::string_view(extra).substr(4);
    size_t at = 0;
    while (at < list.size()) {
      // Without a further separator the search gives npos, and the clamp makes the last suffix end
      // with the text. "PA-L;MI" yields PA, L and MI; empty pieces between separators are skipped.
      const size_t end = std::min(list.find_first_of("-;\r\n ", at), list.size());
      if (end > at) {
        const std::string suffix(list.substr(at, end - at));
        m_foreignSuffixes.insert(suffix);
        // The lookup expects a symbol, so a dummy stem is put before the suffix. Only a suffix
        // without a queue gets this one, which keeps the first queue named.
        if (GetSuffixOutQueue("A-" + suffix).empty())
          SetSuffixOutQueue(suffix, queue);
        AddSuffixRoute(suffix, route);
      }
      at = end + 1;
    }
  }
  return true;
}

std::string DestinationTable::ResolveDestination(const std::string &route, const std::string &symbol,
                                                 const DestinationFlags &flags) const {
  auto find = [](const std::map<std::string, std::string> &map, const std::string &key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
  };
  // A named route is answered from its own map alone and never falls back to a default: a route
  // filed only for stock gives an empty queue for an option.
  if (route != "DEFAULT") {
    if (route.empty())
      return {};
    return find(flags.option || flags.spread ? m_optionRoutes : m_stockRoutes, route);
  }
  // Each source below overwrites the one before it when it applies.
  std::string result = m_stockDefault;
  if (flags.option && !m_optionDefault.empty())
    result = m_optionDefault;
  const size_t dash = symbol.find('-');
  const bool foreign = dash != std::string::npos;
  const std::string foreignQueue = ClassQueue("FOREIGN");
  if (foreign && !foreignQueue.empty())
    result = foreignQueue;
  if (!flags.option && !symbol.empty()) {
    const bool nasdaq = m_host && m_host->IsNasdaqSymbol(symbol);
    // Overwrites the result only when the class has a queue, and reports whether it did, so an
    // unset class leaves the earlier choice standing.
    auto take = [&](const char *word) {
      const std::string queue = ClassQueue(word);
      if (!queue.empty())
        result = queue;
      return !queue.empty();
    };
    // A bulletin-board or pink symbol that is also NASDAQ goes to BBPINK, and falls to OTC only
    // when no BBPINK queue is set.
    if (!(m_host && m_host->IsBulletinBoardOrPink(symbol) && take("BBPINK")) && nasdaq)
      take("OTC");
    // The suffix's own queue counts only without a FOREIGN queue or for a child order. With
    // FOREIGN on FORQ and TO on TOQ, a plain RY-TO order gets FORQ; without the FOREIGN line it
    // gets TOQ.
    if (foreign && (foreignQueue.empty() || flags.child)) {
      const std::string suffixRoute = ForeignSuffixRoute(Upper(symbol.substr(dash + 1)));
      if (!suffixRoute.empty())
        result = suffixRoute;
    }
    const bool listed = m_host && m_host->IsExchangeListedSymbol(symbol);
    if (flags.basket)
      nasdaq ? take("BASKETOTC") : (listed && take("BASKETLISTED"));
    if (flags.child)
      nasdaq ? take("SLAVEOTC") : take("SLAVELISTED");
    if (flags.pair)
      nasdaq ? take("PAIROTC") : take("PAIRLISTED");
    if (flags.spread)
      result = m_spreadQueue.empty() ? "ISP" : m_spreadQueue;
    // Applied last, so the symbol's own route wins over every class above, spreads included,
    // provided that route is in the stock map.
    const std::string own = m_host ? m_host->GetSymbolRoute(symbol) : std::string();
    if (!own.empty()) {
      const std::string queue = find(m_stockRoutes, own);
      if (!queue.empty())
        result = queue;
    }
  } else {
    const std::string queue = ClassQueue("SLAVEOPTION");
    if (!queue.empty())
      result = queue;
  }
  return result;
}

char DestinationTable::GetPrimaryExchange(
    const std::string &route, const std::string &symbol,
    const std::function<bool(const std::string &symbol, std::string &answer)> &ask) const {
  if (route.starts_with("NYSE"))
    return 'N';
  if (route.starts_with("AMEX"))
    return 'A';
  const char listed = m_host ? m_host->GetListingLetter(symbol) : 0;
  if (listed == 'A' || listed == 'N' || listed == 'Q')
    return listed;
  std::string answer;
  // The function is tested before it is called, since calling an empty std::function throws.
  if (!ask || !ask(symbol, answer) || answer.empty())
    return 0;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
  if (m_host)
    m_host->SetListingLetter(symbol, letter);
  return letter;
}

std::string DestinationTable::RouteForQueue(const std::string &queue) const {
  const auto found = m_queueToRoute.find(queue);
  return found == m_queueToRoute.end() ? std::string() : found->second;
}

std::string DestinationTable::DescribeRoute(const std::string &route) const {
  const auto found = m_queueToRoute.find(route);
  if (found == m_queueToRoute.end() || found->second.empty() || found->second == route)
    return route;
  return found->second + " (" + route + ")";
}

void DestinationTable::ReplaceSprayRoutes(const std::map<std::string, std::string> &routes) {
  // The old entries must go first: emplace leaves an existing key alone, so a spray whose
  // destinations changed would otherwise keep its old text.
  std::erase_if(m_stockRoutes, [](const auto &entry) { return entry.first.starts_with("Spray-"); });
  for (const auto &[name, destinations] : routes)
    m_stockRoutes.emplace(name, destinations);
}

} // namespace qel
