/*
 * Sorts order routes into kinds, mostly by comparing their endings with fixed lists, and
 * translates between option exchange names and letters. The wider tests build on the narrower
 * ones: IsElectronicRoute and IsExchangeRoute both ask IsNyseRoute, so a suffix added there widens
 * them as well, and IsDeskRoute does the same for NYSE and AMEX routes when its flag is set.
 * Nothing is kept between calls.
 */
#include "app/foundation/RouteTables.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>

#include "app/foundation/OptionExchangeCodes.h"
#include "app/foundation/SettingsTable.h"

namespace qel {

// A route added out of order stops the build, where the search could otherwise miss entries that
// are present.
static_assert(std::is_sorted(HeldOrderRoutes.begin(), HeldOrderRoutes.end()), "membership is a binary search");

namespace {

constexpr TextSettingRow kSupportUploadHostRow = TextRow("Upload", "Host");

bool EndsWithAny(std::string_view route, std::initializer_list<std::string_view> suffixes) {
  for (std::string_view suffix : suffixes) {
    if (RouteEndsWith(route, suffix))
      return true;
  }
  return false;
}

bool EqualsAny(std::string_view route, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), route) != names.end();
}

} // namespace

bool IsHeldOrderRoute(std::string_view route) {
  // Compares the whole text: "BBTAL" is in the table, but "XTAL" is not found although it ends in
  // "TAL".
  return std::binary_search(HeldOrderRoutes.begin(), HeldOrderRoutes.end(), route);
}

bool IsSpreadRoute(std::string_view route) {
  for (std::string_view ending : {"SIGOPT", "RUZA", "BOOK", "ISEN", "CRGX"}) {
    if (route.ends_with(ending))
      return true;
  }
  return false;
}

std::string GetSupportUploadHost() { return ReadSetting(kSupportUploadHostRow); }

bool RouteEndsWith(std::string_view route, std::string_view suffix) {
  // The size test must come first: for a shorter route the unsigned difference would wrap around,
  // and substr would throw.
  return route.size() >= suffix.size() && route.substr(route.size() - suffix.size()) == suffix;
}

bool IsNyseRoute(std::string_view route) {
  if (route.empty())
    return false;
  if (EndsWithAny(route, {"CMS", "X25"}))
    return true;
  // The bare floor route; a prefixed DOT is something else.
  if (route == "DOT")
    return true;
  return EndsWithAny(route, {"NYSE", "SIAC", "PLUS", "FIXNY", "FIXNA", "CCAP"});
}

bool IsAmexRoute(std::string_view route) {
  if (route.empty())
    return false;
  // AMEXFIX needs its own entry beside AMEX, because only the tail is compared.
  return EndsWithAny(route, {"AMEX", "AMEXFIX", "FIXAM"});
}

bool IsNyseOrAmexRoute(std::string_view route) {
  if (route.empty())
    return false;
  return IsNyseRoute(route) || IsAmexRoute(route);
}

bool IsElectronicRoute(std::string_view route) {
  if (route.empty())
    return false;
  if (EndsWithAny(
          route, {"TAL", "DATK", "NSDQBX", "AUTOEX", "SOES", "PHLX", "BATS", "BATSYX", "BATSDS", "BATSOP", "EDGXOP"})) {
    return true;
  }
  if (IsNyseRoute(route))
    return true;
  if (EndsWithAny(route, {"CBSX",   "ISP",    "ISEN",    "ISE",    "EDGX",   "EDGA",    "FIXNY",   "TSE",
                          "TSE2",   "TSE3",   "TSX",     "TSXSOR", "TSXORJ", "TSXSORJ", "ORS",     "CDEL",
                          "C2",     "PCXOPT", "ABXOPT",  "AMXOPT", "MEXCO",  "MLMEX",   "MXMORDL", "BAAD",
                          "STINGY", "CIBC",   "PRIMARY", "GMNI",   "ITGC",   "IEX",     "BYX"})) {
    return true;
  }
  // Ping and spray routes fan out to electronic destinations; a ';' joins several.
  if (route.starts_with("Ping-") || route.starts_with("Spray-"))
    return true;
  // The parts of a joined route are not examined; the separator alone decides.
  if (route.find(';') != std::string_view::npos)
    return true;
  // These are whole names, so DOVSOR with a prefix does not match here.
  return EqualsAny(route, {"DOVARCA", "DOVEDGX", "DOVNSDQ", "DOVNYSE", "DOVOPT", "DOVSMRT", "DOVSOR", "PRIMSOR"});
}

bool IsExchangeRoute(std::string_view route) {
  if (route.empty())
    return false;
  if (EndsWithAny(route, {"CBSX", "TAL",   "ISP",    "ISEN",   "BRUT",    "DATK",   "PHLX",   "SOES",   "NSDQBX",
                          "EDGX", "EDGA",  "CHX",    "ORS",    "NSDQOPT", "NASOPT", "BATSOP", "EDGXOP", "BOX",
                          "NSX",  "AUTOM", "PCXOPT", "ABXOPT", "AMXOPT",  "C2",     "MIAX"})) {
    return true;
  }
  return IsNyseRoute(route);
}

bool IsDeskRoute(std::string_view route, unsigned char floorFlag) {
  if (route.empty())
    return false;
  // Any nonzero flag counts as set. "DOT" is a desk route with it and not without it.
  if (floorFlag != 0 && IsNyseOrAmexRoute(route))
    return true;
  return EndsWithAny(route, {"ANAT2", "AWY", "ARCF", "QXOLAN", "RUZA", "MAN", "BOOK", "MASTER", "WPEXUR"});
}

bool IsInGlobalRouteTable(std::string_view route) {
  for (const DirectionKey &row : OptionRouteDirKeys) {
    if (RouteEndsWith(route, row.name))
      return true;
  }
  return false;
}

std::string GetExchangeLetter(const char *name) {
  const std::string_view text = name ? name : "";
  if (text.empty())
    return "-";
  // A name that begins one of these (down to a single letter) is the Pacific
  // exchange's letter.
  for (std::string_view pacific : {std::string_view("PCX"), std::string_view("NYSE"), std::string_view("PSE")}) {
    // The text must begin the listed name, not the other way round: "P", "NY" and "PCX" give P,
    // while "PCX1" goes on to the map. This runs first, so it wins over any code in the map.
    if (text.size() <= pacific.size() && pacific.starts_with(text))
      return "P";
  }
  const std::map<std::string, char> codes = BuildOptionExchangeCodes();
  const auto found = codes.find(std::string(text));
  // An unknown name gives one blank, not an empty string.
  return found == codes.end() ? " " : std::string(1, found->second);
}

std::string GetExchangeNameFromLetter(const char *text) {
  if (!text)
    return {};
  // Only the first character decides, so a full name is read by its initial: "PHLX" gives "PCX".
  // An empty text has its terminator here and comes back empty through the default.
  switch (text[0]) {
  case 'A':
    return "AMEX";
  case 'B':
    return "BOX";
  case 'C':
    return "CBOE";
  case 'I':
    return "ISE";
  case 'M':
    return "MIAMI";
  case 'P':
    return "PCX";
  case 'Q':
    return "NSDQ";
  case 'T':
    return "NSDQBX";
  case 'W':
    return "C2";
  case 'X':
    return "PHLX";
  case 'Z':
    return "BATS";
  default:
    // strnlen looks at no more than 15 characters, so a longer text is cut without being read to
    // its end.
    return std::string(text, strnlen(text, 15));
  }
}

bool IsPingCapableRoute(const std::string &route) {
  if (route.empty())
    return false;
  if (route.starts_with("Ping-"))
    return true;
  // The name must end the route: "ABATS" passes through BATS, "BATSOP" does not.
  for (const char *tail :
       {"TAL", "FIXNY", "DATK", "INSTUK", "PHLX", "NSDQBX", "BATS", "BATSDS", "EDGX", "EDGA", "AUTOEX"})
    if (route.ends_with(tail))
      return true;
  return false;
}

} // namespace qel
