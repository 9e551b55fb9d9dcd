#pragma once
// The fixed route and exchange tables and the tests that classify a route.
// A route is recognised by how it ends (many routes are a destination name
// with a one-letter prefix), except for the few whole-text and prefix tests
// named below. Every comparison is exact and case-sensitive.
#include <array>
#include <string>
#include <string_view>

namespace qel {

// Routes on which an extended stock ticket leaves "Not Held" to the user.
inline constexpr std::array<std::string_view, 36> HeldOrderRoutes = {
    "ABATS",  "ABXOPT",  "AFIXNY", "AMCRY",  "AMEXOHF", "AMXOPT", "AUTOM",   "BACTFIX", "BATS",
    "BATSOP", "BBTAL",   "BCHX",   "BDATK",  "BEDGA",   "BISP",   "BNSDQBX", "BORS",    "BYX",
    "C2",     "CBOEOHF", "CEDGA",  "DATK",   "DFIXNY",  "DTAL",   "EDGA",    "EDGX",    "EDGXOP",
    "EFIXNY", "FEDGX",   "GEDGA",  "IFIXNY", "ISEHF",   "ORS",    "PCXOPT",  "PHLX",    "TAL",
};
bool IsHeldOrderRoute(std::string_view route);

// Routes that take a spread and its legs as one message: those ending in
// "SIGOPT", "RUZA", "BOOK", "ISEN" or "CRGX".
bool IsSpreadRoute(std::string_view route);

// A route suffix or exchange name with the key of its default direction in
// settings section "OptionPointNClick". A route and the exchange it reaches
// share the key.
struct DirectionKey {
  std::string_view name;
  std::string_view key;
};
inline constexpr const char *kOptionPointNClickSection = "OptionPointNClick";
// In key order: the route lookups take the first suffix that matches.
inline constexpr std::array<DirectionKey, 9> OptionRouteDirKeys = {{
    {"AMCRY", "DefaultMERCURYDir"},
    {"AMXOPT", "DefaultAMEXDir"},
    {"AUTOM", "DefaultPHLXDir"},
    {"C2", "DefaultCBOEDir"},
    {"EDGXOP", "DefaultEDGXDir"},
    {"GMNI", "DefaultGEMINIDir"},
    {"ISP", "DefaultISEDir"},
    {"MIAX", "DefaultMIAXDir"},
    {"ORS", "DefaultCBOEDir"},
}};
inline constexpr std::array<DirectionKey, 8> OptionExchangeDirKeys = {{
    {"AMEX", "DefaultAMEXDir"},
    {"CBOE", "DefaultCBOEDir"},
    {"EDGX", "DefaultEDGXDir"},
    {"GEMINI", "DefaultGEMINIDir"},
    {"ISE", "DefaultISEDir"},
    {"MERCURY", "DefaultMERCURYDir"},
    {"MIAX", "DefaultMIAXDir"},
    {"PHLX", "DefaultPHLXDir"},
}};

// Route endings that the stock and the option cross dialogs offer.
inline constexpr std::array<std::string_view, 8> StockCrossRoutes = {"CBSX", "RUZA",  "TEST1",   "MLMEX",
                                                                     "MRDX", "MRDLX", "MXMORDL", "AUTOEX"};
inline constexpr std::array<std::string_view, 5> OptionCrossRoutes = {"ISP", "RUZA", "AUTOEX", "AUTOM", "TEST1"};

// The option point-and-click window's hit-bid/take-offer destinations
// ("HitBidTakeOfferDest%i", n counted from 1), walked up to the empty entry.
inline constexpr std::array<std::string_view, 12> OptionExchangeNames = {
    "ISE", "CBOE", "AMEX", "PSE", "PHLX", "BOX", "NSDQ", "BATS", "C2", "NSDQBX", "MIAMI", ""};

// The router destination of quote requests.
inline constexpr const char *QuoteRequestDestination = "RSPQ";

// The support server that the support commands upload to by FTP: the upload
// host of settings "Upload"/"Host" (empty when none is configured).
std::string GetSupportUploadHost();

// True when route ends with suffix (a shorter route never does).
bool RouteEndsWith(std::string_view route, std::string_view suffix);

// The route tests run on every order send: each is a short chain of tail
// comparisons that stops at the first match. An empty route is none of them.
bool IsNyseRoute(std::string_view route);
bool IsAmexRoute(std::string_view route);
bool IsNyseOrAmexRoute(std::string_view route);
bool IsElectronicRoute(std::string_view route);
bool IsExchangeRoute(std::string_view route);
// With the floor flag set, NYSE and AMEX routes count as desk routes too.
bool IsDeskRoute(std::string_view route, unsigned char floorFlag);
// True when the route ends with a route suffix of OptionRouteDirKeys.
bool IsInGlobalRouteTable(std::string_view route);
// Routes that take a max show of 0: those ending in one of the ping-capable
// exchanges' names, and every "Ping-" route.
bool IsPingCapableRoute(const std::string &route);

// The one-letter code of an option exchange: "-" for none, "P" for a
// beginning of "PCX", "NYSE" or "PSE", a blank for an unknown name.
std::string GetExchangeLetter(const char *name);
// The exchange name of a letter; for an unknown letter the text itself, cut
// to 15 characters. Not the inverse of GetExchangeLetter (M gives "MIAMI").
std::string GetExchangeNameFromLetter(const char *text);

} // namespace qel
