/*
 * Answers two questions about a route name, its exchange class and whether it is a midpoint route,
 * from tables that are filled once and then only read. Both sit in one function-local static, so
 * whichever function is called first builds them, and threads that arrive meanwhile wait until
 * they are complete. After that the look-ups need no lock. The source rows are written class
 * first, for easy editing, and are turned round into a map from route to class while building.
 */
#include "libdov/credit/RouteClassTable.h"

#include <map>
#include <set>
#include <vector>

namespace dov {

namespace {

// std::less<> lets both containers be searched with a string_view directly, without making a
// std::string for each look-up.
struct RouteTables {
  std::map<std::string, std::string, std::less<>> classes;
  std::set<std::string, std::less<>> midpoints;
};

// The returned reference stays valid for the rest of the program's run, and const keeps callers
// from changing tables that other threads may be reading.
const RouteTables &Tables() {
  static const RouteTables tables = [] {
    // Class, then every route that leads to it. "NSDQ" itself routes to SOES.
    static const std::vector<std::pair<const char *, std::vector<const char *>>> rows = {
        {"ALLOC", {"ALLOC"}},
        {"SIL", {"SIL"}},
        {"GIS", {"AGIS", "GIS"}},
        {"C2", {"C2"}},
        {"MIAX", {"AMIAX", "BMIAX", "MIAX"}},
        {"QELBOOK", {"QELBOOK"}},
        {"NATFX", {"ANATFX", "NATFX"}},
        {"OCSVF", {"OCSVF"}},
        {"ATDQ", {"ATDQ"}},
        {"AWEX", {"AWEX"}},
        {"AWY", {"AWY"}},
        {"SMART", {"BSMART", "SMART"}},
        {"CANT", {"CANT"}},
        {"CBSX", {"CBSX"}},
        {"CSCROSS", {"CSCROSS"}},
        {"GTCO", {"GTCO"}},
        {"RUZA", {"RUZA"}},
        {"MAN", {"MAN"}},
        {"MERQ", {"MERQ"}},
        {"QVMEX", {"QVMEX"}},
        {"MURF", {"MURF"}},
        {"MXMORDL", {"MXMORDL"}},
        {"ONPT", {"ONPT"}},
        {"SCOMEX", {"SCOMEX"}},
        {"VERT", {"VERT"}},
        {"VNDM", {"VNDM"}},
        {"PEXUR", {"PEXUR"}},
        {"BLOOM", {"BLOOM"}},
        {"BATS", {"ABATS", "BATS", "BATSDS", "BATSEUR", "BATSOP", "BBATS"}},
        {"ARCA", {"ALTAL",  "AMARCA", "ANYBX", "ARCA", "ARCD",  "ARCH", "BNYBX",  "BTAL", "CNYBX", "CTAL",
                  "DIRECT", "DNYBX",  "DTAL",  "ETAL", "FTAL",  "GNET", "GTAL",   "HTAL", "ITAL",  "JTAL",
                  "KTAL",   "LTAL",   "MPTAL", "RTAL", "SPRAY", "TAL",  "TALQTS", "TTAL", "UTAL",  "VTAL"}},
        {"NSDQ",
         {"ABXOPT", "AUTOM",   "BDATK",  "BINET",  "BRUT",    "BXOPT",  "CDATK", "DATK",  "DDATK", "EPCXOPT", "INET",
          "NASOPT", "NSDQOPT", "OPTPSE", "PCXOPT", "PHLXOPT", "PSEOPT", "TDATK", "UDATK", "VDATK", "ZAUTOM",  "ZDATK"}},
        {"EDGE",
         {"BEDGA", "BEDGX", "CEDGA", "CEDGX", "DEDGA", "DEDGX", "EDGA", "EDGE", "EDGX", "FEDGA", "FEDGX", "GEDGA",
          "WEDGA", "WEDGX"}},
        {"ISP", {"BISP", "ISE", "ISP", "ZISP"}},
        {"CBOE", {"BORS", "CBOE", "CBOEFIX", "CFE", "OCHG", "ORS", "VIXF"}},
        {"BOX", {"BBOX", "BOX", "ZBOX"}},
        {"GSCO", {"BGSCO", "GSCO", "SLKC"}},
        {"CIBC", {"ACIBC", "CIBC"}},
        {"LAMP",
         {"AFANC", "AFLEX", "ALAMPE", "ALAMPF", "ALAMPHK", "ALAMPO", "ALAMPTA", "AMEP", "AMEPA", "AMIX", "AMIXEQT",
          "ANAT2", "ARCF", "LAMP", "LAMPE", "LAMPO"}},
        {"LAVA", {"ALAVA", "LAVA"}},
        {"DARK", {"DARK", "DARK1", "DARK2"}},
        {"MEXCO", {"GMEXCO", "IMEXCO", "MEXCO", "MEXICO", "SDMEXCO", "TELVORA", "XMEX"}},
        {"PDQ", {"PDQ", "PDQ2", "PDQALIN", "PDQAQUA", "PDQDARK", "PDQIMP", "PDQMKT"}},
        {"TSE", {"GDTSX",  "J01TSX", "JDTSX",  "JTSXSOR", "NDTSX",   "TORONTO", "TSE",     "TSE2",   "TSEA",  "TSEB",
                 "TSXG01", "TSXJ01", "TSXN01", "TSXSORG", "TSXSORJ", "TSXSORN", "TSXSORW", "TSXW01", "TSXWD", "WDTSX"}},
        {"REFCO",
         {"BREFCO", "CME", "CMECBT", "ECBOT", "ENXTPAR", "EUREX", "ICENYBO", "IPE", "LIFFE", "ME", "NQLX", "NYBOT",
          "NYMEX", "NYSEUS", "REFCO", "USFE", "XEUREX"}},
        {"FIDELTY", {"FIDCROS", "FIDDARK", "FIDELTY", "FIDSMRT"}},
        {"CHEV",
         {"ADAM", "BRUX", "CHEV", "COPAGN", "HLSNKI", "LISBON", "MADRID", "MILAN", "OSLO", "PARIS", "SETS", "STKHLM",
          "VIENNA", "VIRTX", "XETRA", "ZURICH"}},
        {"QXOLAN", {"AMQXOLS", "QXBOOK", "QXOLAN"}},
        {"MRRL", {"MRLAMEX", "MRLARCA", "MRLBATS", "MRLCAD", "MRLCHIX", "MRLINST", "MRLNYSE", "MRLTSX", "MRRL"}},
        {"ASNGRD",
         {"AKTWBN", "AKTWCL", "AKTWRF", "AKTWSP", "AKTWVF", "AKTWWD", "ALCSAE", "AOCSVF", "AOCSWD", "ASNGRD"}},
        {"FDSA", {"BAYC", "ELEV", "FDSA", "SUNR"}},
        {"AMEX", {"AAMEX",  "AFIXAM", "AFIXNA",  "AMEX",   "AMXOPT", "BAMEX",  "BFIXNA", "CFIXNA", "DFIXNA", "EAMXOPT",
                  "EFIXNA", "FFIXNA", "FINAMEX", "GFIXNA", "HFIXNA", "IFIXNA", "JFIXNA", "KFIXNA", "LFIXNA", "OPTAMX"}},
        {"NYSE",
         {"ACMS",   "AFIXNY", "AMNYSE", "ANYAR",  "ANYAU",  "ANYIS",  "ANYOC",  "ANYSE",  "BCMS", "BFIXNY", "BNYAR",
          "BNYAU",  "BNYIS",  "BNYOC",  "BNYSE",  "BPLUS",  "CCAP",   "CCMS",   "CFIXNY", "CMS",  "DFIXNY", "EFIXNY",
          "FFIXNY", "GFIXNY", "HFIXNY", "IFIXNY", "JFIXNY", "KFIXNY", "LFIXNY", "NYSE",   "PLUS", "X25",    "XCCG"}},
        {"SOES",
         {"ACT",   "ACTFIX", "ACTGU", "ACTPU", "ACTSCAN", "ACTTEST", "ACTTRADEMARK", "AMSOES", "ASOES", "BACTFIX",
          "BSOES", "BYX",    "MRDX",  "NSDQ",  "NSDQBX",  "OUCH",    "PHLX",         "SIZE",   "SOES",  "TFTY"}},
    };
    RouteTables t;
    // Turns the rows round: {"GIS", {"AGIS", "GIS"}} becomes AGIS to GIS and GIS to GIS. A class
    // name is found as a route only where a row lists it. If a route stood in two rows, the later
    // row would win silently, so give each route one row.
    for (const auto &[cls, routes] : rows)
      for (const char *route : routes)
        t.classes[route] = cls;
    // These names appear in none of the rows above, so a midpoint route has no class:
    // GetRouteClass("NYSEMPL") is empty. A caller that cares about both must ask both functions.
    for (const char *route :
         {"ARCAMPL", "ARCAMPLA", "ATMID", "BATSMPL", "BATSMPLA", "BYXMPL", "BYXMPLA", "EDGAMPL", "EDGAMPLA", "EDGXMPL",
          "EDGXMPLA", "NQBXMPL", "NQBXMPLA", "NQPXMPL", "NQPXMPLA", "NSDQMPL", "NSDQMPLA", "NYSEMPL", "NYSEMPLA"})
      t.midpoints.insert(route);
    return t;
  }();
  return tables;
}

} // namespace

// Lets a caller pay for the building at a moment of its choosing instead of during the first
// look-up. The result is not needed, only the side effect.
void BuildRouteClassTable() { (void)Tables(); }

// Returns a copy, so the caller may keep or change it. A result is a class and must not be looked
// up again as a route: INET gives NSDQ, but NSDQ as a route gives SOES. Case counts, so "edgx"
// gives an empty string although "EDGX" gives EDGE.
std::string GetRouteClass(std::string_view route) {
  const auto &classes = Tables().classes;
  const auto it = classes.find(route);
  return it == classes.end() ? std::string() : it->second;
}

// An exact match against the set; the ending of a name is not examined, so a new midpoint route
// must be added to the list to be recognised.
bool IsMidpointRoute(std::string_view route) { return Tables().midpoints.count(route) != 0; }

} // namespace dov
