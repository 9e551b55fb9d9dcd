/*
 * Pins the venue test to a match on the ending of the destination, through a table of hand-picked
 * destinations and a second copy of the venue list.
 */
#include "app/orders/MinimumQuantityRoutes.h"

#include <gtest/gtest.h>

namespace qel {

namespace {

TEST(MinimumQuantityRoutesTest, DestinationsEndingWithAVenueCodePass) {
  // "QVERT" passes through the code "VERT", while "BATSOPX" and "EDGX " fail because one extra
  // character, even a blank, moves the code away from the end.
  struct Case {
    const char *destination;
    bool passes;
  } const kCases[] = {
      {"EDGX", true},        {"DOVEDGX", true}, {"BATSOP", true},  {"BATSOPX", false}, {"XFID", true},
      {"FVERT", true},       {"QVERT", true},   {"AMEXOHF", true}, {"CITICORE", true}, {"MLMEX", true},
      {"edgx", false},       {"Edgx", false},   {"", false},       {"EDG", false},     {"DX", false},
      {"EDGXMASTER", false}, {"MASTER", false}, {"EDGX ", false},  {"NYSE", false},
  };
  for (const auto &c : kCases)
    EXPECT_EQ(RouteSupportsMinQuantity(c.destination), c.passes) << c.destination;
}

TEST(MinimumQuantityRoutesTest, EveryListedCodePassesAlone) {
  // Each code stands behind "ROUTE", so a pass needs a match on the ending, not on the whole text.
  // A code added to the table must be added here by hand.
  for (const char *code :
       {"AMEXOHF", "AMEXOPT", "BARCE",    "BATS",    "BATSOP",  "EDGXOP", "BXOPT",   "BYX",     "CBOEOHF",
        "CDEL",    "CITI",    "CITICORE", "CITICX",  "CSCROSS", "CTALGO", "CXAUS",   "DATK",    "DMAUS",
        "DSL",     "EDGA",    "EDGX",     "EXG",     "FVERT",   "IEX",    "IEXMP",   "IEXDP",   "IEXDRKR",
        "IEXDRKS", "INST",    "ISEBIN",   "ISEHF",   "ISP",     "ISEN",   "LAVA",    "LBOOKO",  "MAXMSXP",
        "MIAXHF",  "MURF",    "NITERSP",  "NSDQOPT", "NASOPT",  "OJX",    "PHLXOHF", "PHLXOPT", "SIGOPT",
        "SOES",    "SPDRT",   "TAL",      "VERT",    "VNDM",    "XCCG",   "MLMEX",   "XFID"})
    EXPECT_TRUE(RouteSupportsMinQuantity(std::string("ROUTE") + code)) << code;
}

} // namespace

} // namespace qel
