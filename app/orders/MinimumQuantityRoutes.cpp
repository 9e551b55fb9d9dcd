#include "app/orders/MinimumQuantityRoutes.h"

#include <iterator>
#include <string_view>

namespace qel {

namespace {

// Tested in this order; only "VERT" is the ending of another code ("FVERT"),
// so the order does not change the answer.
constexpr std::string_view kMinQuantityVenues[] = {
    "AMEXOHF", "AMEXOPT", "BARCE",    "BATS",    "BATSOP",  "EDGXOP", "BXOPT",   "BYX",     "CBOEOHF",
    "CDEL",    "CITI",    "CITICORE", "CITICX",  "CSCROSS", "CTALGO", "CXAUS",   "DATK",    "DMAUS",
    "DSL",     "EDGA",    "EDGX",     "EXG",     "FVERT",   "IEX",    "IEXMP",   "IEXDP",   "IEXDRKR",
    "IEXDRKS", "INST",    "ISEBIN",   "ISEHF",   "ISP",     "ISEN",   "LAVA",    "LBOOKO",  "MAXMSXP",
    "MIAXHF",  "MURF",    "NITERSP",  "NSDQOPT", "NASOPT",  "OJX",    "PHLXOHF", "PHLXOPT", "SIGOPT",
    "SOES",    "SPDRT",   "TAL",      "VERT",    "VNDM",    "XCCG",   "MLMEX",   "XFID",
};
static_assert(std::size(kMinQuantityVenues) == 53);

} // namespace

bool RouteSupportsMinQuantity(std::string destination) {
  const std::string_view text(destination);
  for (std::string_view code : kMinQuantityVenues) {
    if (text.size() >= code.size() && text.substr(text.size() - code.size()) == code)
      return true;
  }
  return false;
}

} // namespace qel
