/*
 * Builds one plain text about order routing from constant tables. The parts are appended in a
 * fixed order, market codes, strategies, the directed order paragraph and its destination codes,
 * with an empty line between them. The text is only returned; showing it is left to the caller.
 */
#include "app/foundation/NasdaqRoutingHelp.h"

#include <cstddef>

namespace qel {

namespace {

constexpr const char *kPrimaryMarketRows[] = {
    "(blank)\texecutes with NASDAQ (default)\n",
    "A\tAmerican Stock Exchange\n",
    "N\tNew York Stock Exchange\n",
    "O\tNASDAQ \n",
};

// An entry may span several literals, which the language joins into one string. Continuation lines
// begin with a tab so that they stay under the description and not under the code.
constexpr const char *kRoutingStrategyRows[] = {
    "DOTA\tLike SCAN, for non-attributable orders only.\n"
    "\tAccepts market on open orders before the primary market opens\n"
    "\tand market on close orders.\n",
    "STGY\tLike SCAN, and when the order posted on the NASDAQ book is later\n"
    "\tlocked or crossed by another market it is routed out again.\n",
    "SCAN\tChecks the NASDAQ book at the NBBO or better first,\n"
    "\tthen routes to other markets at the NBBO.\n"
    "\tAny rest is posted on the NASDAQ book and is not routed again.\n",
    "DOTM\tDOT when marketable: like STGY, for non-attributable orders,\n"
    "\taccepts market on open and market on close orders.\n",
    "DOTI\tChecks the NASDAQ book, then NASDAQ OMX BX,\n"
    "\tthen goes to NYSE or NYSE Alternext where it rests.\n",
    "DOTD\tIdentical to DOTA: non-attributable orders only, accepts market on\n"
    "\topen orders before the primary market opens and market on close orders.\n",
    "MOPP\tRoutes to all protected quotes for the displayed size only.\n"
    "\tThe rest is posted or cancelled by its time in force.\n"
    "\tIt is never routed after it is posted.\n",
    "SKIP\tLike SCAN, but the order does not check\n"
    "\tthe dark pools.\n",
    "SKNY\tLike STGY, but the order does not check\n"
    "\tthe dark pools.\n",
    "SCNF\tLike SCAN, but the order is never\n"
    "\tflashed.\n",
    "SGNF\tLike STGY, but the order is never\n"
    "\tflashed.\n",
    "TFTY\tRoutes to BX, dark pools, NYSE or AMEX\n"
    "\twithout checking the NASDAQ book.\n",
};

constexpr const char *kDirectedOrderText =
    "Directed Order \u2013"
    "This unique order is directed to a market center other than NASDAQ as specified\n"
    "by the destination code. It does not check the NASDAQ book, goes at the price and\n"
    "quantity entered and returns any unexecuted shares. It may be entered as an\n"
    "intermarket sweep order (ISO), with the time in force IOC only.\n";

// Several entries share a source line, but each ends with its own newline and so becomes a line of
// its own, in reading order from left to right.
constexpr const char *kIsoDestinationRows[] = {
    "ISAM\tAMEX\n",     "ISPA\tARCA/PCX\n", "ISBX\tBOSX\n", "ISCB\tCBOE\n", "ISCX\tCHSX\n",
    "ISCN\tCINN/NSX\n", "ISDA\tDATA\n",     "ISGA\tEDGA\n", "ISGX\tEDGX\n", "ISIS\tISE\n",
    "ISFL\tLavaFlow\n", "ISNY\tNYSE\n",     "ISTR\tTRAC\n", "ISBZ\tBATS\n",
};

// Adds no line break itself: a new row must end in "\n", or the next one runs on behind it.
template <size_t N> void AppendNasdaqRoutingRows(std::string &text, const char *const (&rows)[N]) {
  for (const char *row : rows)
    text += row;
}

} // namespace

std::string AboutNasdaqRoutingText() {
  std::string text;
  AppendNasdaqRoutingRows(text, kPrimaryMarketRows);
  // The part before already ends its last line, so this single newline makes an empty line.
  text += "\n";
  AppendNasdaqRoutingRows(text, kRoutingStrategyRows);
  text += "\n";
  text += kDirectedOrderText;
  text += "\n";
  AppendNasdaqRoutingRows(text, kIsoDestinationRows);
  return text;
}

} // namespace qel
