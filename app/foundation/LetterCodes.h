#pragma once
// The upper-case letter codes that name the station's groups of orders
// (baskets, lists, pairs, crosses, spreads, conditional and ping-route
// orders), and the ping-route order id maker. A prefixed code keeps its first
// letter and counts the letters after it in base 26, "A" being 0.
#include <functional>
#include <optional>
#include <string>

namespace qel {

class PingRouteHost;

// Next four-letter code: c0 stays, c1..c3 count with carries, c1 wrapping
// from "Z" to "A" without touching c0 ("AZZZ" gives "AAAA"). Throws
// std::invalid_argument for a code shorter than four letters.
std::string NextLetterCode(const std::string &code);
// Next two-letter code: basket ids cycle "AA".."MZ" (first half), list ids
// go on to "ZZ" and wrap to "NA". Throws std::invalid_argument for a code
// shorter than two letters.
std::string NextTwoLetterCode(const std::string &code, bool firstHalf);
// The letters after the first as a base-26 number ("FAABA" is 26).
long LetterCodeToNumber(const std::string &code);

// How a day's series of ids is written and remembered: the number of capitals
// after the prefix letter, and whether "GroupID" keeps the last id handed out
// (the spray and ping ids) or the next one to hand out (the spread, hit-bid,
// locate and exercise ids).
struct DailyIdForm {
  int letters = 4;
  bool storesNext = false;
  // A new day starts the series again even when the stored id is the last
  // one (the date is tested first).
  bool newDayFirst = false;
};
inline constexpr DailyIdForm kFourLetterDailyIds{.letters = 3, .storesNext = true, .newDayFirst = false};

// The next id of a day's series: the prefix letter and the form's capitals,
// from "<prefix>A..A" upwards, each handed out at most once a local day and
// remembered under "GroupIDDate" and "GroupID" of the settings section before
// it is handed out; "<prefix>Z..Z" is never handed out and the series never
// wraps, and ids inUse answers for are passed over. Empty when none is left;
// name is the caller's, in the trace.
std::string NextDailyLetterId(const char *section, char prefix, const std::function<bool(const std::string &)> &inUse,
                              const char *name, DailyIdForm form = {});
// The next ping-route order id ("FAAAA" upwards, each handed out at most once
// a local day, remembered in section "PingRouteConfig"); empty when none is
// free ("FZZZZ" is never handed out) or there is no document.
std::string GetPingRouteOrderID(PingRouteHost &host);
// True when the document knows the ping route and every one of its sub-routes.
bool ValidatePingRoute(const PingRouteHost &host, const std::string &name);
// True when the document follows a ping-route order under the group id.
bool IsPingOrderTracked(const PingRouteHost &host, const std::string &groupId);
// True when the document follows a cross under the cross key.
bool IsCrossOrderTracked(const PingRouteHost &host, const std::string &crossKey);

// The basket or list id after a two-letter code (only its first two
// characters count): the second letter steps, and past "Z" the first steps
// too, wrapping "MZ" to "AA" for baskets and "ZZ" to "NA" for lists. None
// when the code is not two capitals in its range (A..M baskets, N..Z lists),
// so a bad stored or received id is never stepped past the alphabet.
std::optional<std::string> IncrementLetterSuffix(const std::string &code, bool basket);

} // namespace qel
