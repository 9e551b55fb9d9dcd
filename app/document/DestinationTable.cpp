/*
 * Keeps one branch's routing tables and answers from them which queue an order goes to.
 * UpdateOutQueues takes one text line at a time and files it as a class queue, a suffix route, a
 * default or a named route. ResolveDestination reads those tables, so its answer depends on the
 * lines taken so far. The host, which may be absent, classifies symbols and remembers their
 * listing letters. An empty string or a zero letter means that no answer was found.
 */
#include "app/document/DestinationTable.h"

#include <algorithm>
#include <cctype>

#include "libdov/log/BugOut.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\DestinationTable";

// Route words that name a class of orders. Their lines go to classQueues_ alone and never become
// routes a user could name. The match is exact and case-sensitive.
constexpr std::string_view kClassWords[] = {
    "OTC",        "FOREIGN", "BBPINK", "BASKETLISTED", "BASKETOTC", "SLAVELISTED", "SLAVEOTC",  "SLAVEOPTION",
    "PAIRLISTED", "PAIROTC", "LIQADD", "LIQREM",       "LIQADDO",   "LIQREMO",     "BOOKSTOCK", "BOOKOPTION",
};

// A word of 63 characters passes; one of 64 makes SplitWords refuse the line.
constexpr size_t kWordRoom = 63;

std::string Upper(std::string text) {
  // Without the unsigned char step, a negative char would be undefined input for toupper.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Up to max words; false when a word is longer than its room.
bool SplitWords(std::string_view line, std::vector<std::string> &words, size_t max) {
  // Text after the last wanted word is not looked at, so it cannot make the line fail.
  size_t at = 0;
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
  auto it = classQueues_.find(word);
  return it == classQueues_.end() ? std::string() : it->second;
}

// Suffixes are stored in upper case, so the caller must pass upper case too.
std::string DestinationTable::ForeignSuffixRoute(const std::string &suffix) const {
  auto it = suffixRoutes_.find(suffix);
  return it == suffixRoutes_.end() ? std::string() : it->second;
}

// The words are: one that is not read, the branch, the route, the queue, then optional flags and
// an optional suffix list. False means a malformed line, which is logged, or another branch's
// line, which is passed over silently.
bool DestinationTable::UpdateOutQueues(std::string_view line) {
  std::vector<std::string> words;
  if (!SplitWords(line, words, 6) || words.size() < 4) {
    BugOutLog(4, kSource, __LINE__, "Improperly formatted Update OutQue %.*s", static_cast<int>(line.size()),
              line.data());
    return false;
  }
  // Makes missing flags and suffix words empty strings, so the references taken below are valid.
  words.resize(6);
  if (words[1] != branch_)
    return false;
  // Blanks separate the words, so a route with a blank in its name arrives with an underscore.
  // Only the queue is put in upper case; the route keeps its own.
  std::string route = words[2];
  std::replace(route.begin(), route.end(), '_', ' ');
  std::string queue = Upper(words[3]);
  const std::string &flags = words[4];
  const std::string &extra = words[5];

  if (route == "FXTRADE" && queue == "FXTRADE") {
    fxAllowed_ = true;
    return true;
  }
  if (std::find(std::begin(kClassWords), std::end(kClassWords), route) != std::end(kClassWords)) {
    classQueues_[route] = queue;
    return true;
  }
  if (route.starts_with("DEFAULT-")) {
    // "DEFAULT-to" with queue "abc" stores TO -> ABC, replacing any earlier route for that suffix.
    suffixRoutes_[Upper(route.substr(8))] = queue;
    return true;
  }
  if (route == "DEFAULT") {
    stockDefault_ = queue;
  } else if (route == "OPTION") {
    optionDefault_ = queue;
    route = "DEFAULT";
  } else if (route == "SPREAD") {
    spreadQueue_ = queue;
    route = "DEFAULT";
  } else if (route == "MASTERO" && flags.find('O') != std::string::npos) {
    // The queue given on the line is dropped here; both names become MASTER.
    route = queue = "MASTER";
  }
  // No flags means both kinds, "S" stock only, "O" options only and "SO" both.
  const bool stock = flags.empty() || flags.find('S') != std::string::npos;
  const bool option = flags.empty() || flags.find('O') != std::string::npos;
  if (!route.starts_with("XX")) {
    if (stock)
      stockRoutes_[route] = queue;
    if (option) {
      optionRoutes_[route] = queue;
      if (queue.starts_with("HF")) {
        hfRoutes_[route] = queue;
        if (std::find(hfQueues_.begin(), hfQueues_.end(), queue) == hfQueues_.end())
          hfQueues_.push_back(queue);
      }
    }
    // The reverse name for DescribeRoute. A later route replaces an earlier one, but DEFAULT never
    // replaces a name: after DEFAULT and then FLOOR for queue MAIN, MAIN is shown as FLOOR, and
    // another DEFAULT line leaves it so.
    auto [it, added] = queueToRoute_.try_emplace(queue, route);
    if (!added && route != "DEFAULT")
      it->second = route;
  } else {
    if (stock)
      xxStockRoutes_[route] = queue;
    if (option)
      xxOptionRoutes_[route] = queue;
  }
  if (extra.starts_with("Sfx=")) {
    // "Sfx=TO-V;L" gives TO, V and L; empty pieces are skipped.
    std::string_view list = std::string_view(extra).substr(4);
    size_t at = 0;
    while (at < list.size()) {
      const size_t end = std::min(list.find_first_of("-;\r\n ", at), list.size());
      if (end > at) {
        const std::string suffix = Upper(std::string(list.substr(at, end - at)));
        foreignSuffixes_.insert(suffix);
        // An existing suffix route is kept, so a list does not override a "DEFAULT-" line.
        suffixRoutes_.try_emplace(suffix, queue);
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
  // A named route is a plain lookup with no fallback: an unknown one gives an empty string.
  if (route != "DEFAULT") {
    if (route.empty())
      return {};
    return find(flags.option || flags.spread ? optionRoutes_ : stockRoutes_, route);
  }
  // Each source below overwrites the one before it when it applies.
  std::string result = stockDefault_;
  if (flags.option && !optionDefault_.empty())
    result = optionDefault_;
  const size_t dash = symbol.find('-');
  const bool foreign = dash != std::string::npos;
  const std::string foreignQueue = ClassQueue("FOREIGN");
  if (foreign && !foreignQueue.empty())
    result = foreignQueue;
  if (!flags.option && !symbol.empty()) {
    const bool nasdaq = host_ && host_->IsNasdaqSymbol(symbol);
    auto take = [&](const char *word) {
      const std::string queue = ClassQueue(word);
      if (!queue.empty())
        result = queue;
      return !queue.empty();
    };
    // OTC is tried only when BBPINK did not supply a queue.
    if (!(host_ && host_->IsBulletinBoardOrPink(symbol) && take("BBPINK")) && nasdaq)
      take("OTC");
    // With FOREIGN -> FORQ and TO -> TORQ, the suffix step leaves "ABC-TO" as it was, but gives a
    // child order TORQ.
    if (foreign && (foreignQueue.empty() || flags.child)) {
      const std::string suffixRoute = ForeignSuffixRoute(Upper(symbol.substr(dash + 1)));
      if (!suffixRoute.empty())
        result = suffixRoute;
    }
    const bool listed = host_ && host_->IsExchangeListedSymbol(symbol);
    // Basket, child and pair are tried in this order, so the last one with a queue wins. A class
    // without a queue changes nothing.
    if (flags.basket)
      nasdaq ? take("BASKETOTC") : (listed && take("BASKETLISTED"));
    if (flags.child)
      nasdaq ? take("SLAVEOTC") : take("SLAVELISTED");
    if (flags.pair)
      nasdaq ? take("PAIROTC") : take("PAIRLISTED");
    if (flags.spread)
      result = spreadQueue_.empty() ? "ISP" : spreadQueue_;
    // The symbol's own route comes last and beats even the spread queue, provided stockRoutes_
    // knows it.
    const std::string own = host_ ? host_->GetSymbolRoute(symbol) : std::string();
    if (!own.empty()) {
      const std::string queue = find(stockRoutes_, own);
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
  const char listed = host_ ? host_->GetListingLetter(symbol) : 0;
  if (listed == 'A' || listed == 'N' || listed == 'Q')
    return listed;
  std::string answer;
  if (!ask || !ask(symbol, answer) || answer.empty())
    return 0;
  // An answer of "q" becomes 'Q' and is handed to the host, where a later call looks before
  // asking.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[0])));
  if (host_)
    host_->SetListingLetter(symbol, letter);
  return letter;
}

std::string DestinationTable::DescribeRoute(const std::string &route) const {
  const auto found = queueToRoute_.find(route);
  // A queue without a different route name is shown as it stands.
  if (found == queueToRoute_.end() || found->second.empty() || found->second == route)
    return route;
  return found->second + " (" + route + ")";
}

} // namespace qel
