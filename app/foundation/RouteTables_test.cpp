/*
 * Checks the route classifiers and the exchange letter lookups by example, mostly through small
 * tables of a name and the answer expected for it. Each loop streams the name into the failure
 * message, because EXPECT macros carry on and one run can report several bad rows. The refusals
 * matter as much as the matches: they fix the case, the length and the answer for an empty name.
 */
#include "app/foundation/RouteTables.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace qel {

namespace {

struct RouteCase {
  const char *route;
  bool expected;
};

TEST(RouteTablesTest, NyseAndAmexRoutes) {
  // DFIXNY passes while DFIXNYA and dfixny fail, and DOT passes while BDOT fails: a listed name
  // inside a longer one is no match, nor is another case.
  const RouteCase nyse[] = {
      {"DOT", true},    {"BDOT", false}, {"ACMS", true},  {"BX25", true}, {"DFIXNY", true},  {"DFIXNYA", false},
      {"AFIXNA", true}, {"CCAP", true},  {"AMEX", false}, {"", false},    {"dfixny", false},
  };
  for (const RouteCase &c : nyse)
    EXPECT_EQ(IsNyseRoute(c.route), c.expected) << c.route;

  const RouteCase amex[] = {{"AMEX", true}, {"BAMEXFIX", true}, {"CFIXAM", true}, {"AMEXX", false}, {"", false}};
  for (const RouteCase &c : amex)
    EXPECT_EQ(IsAmexRoute(c.route), c.expected) << c.route;

  // One name from each side shows the union; an empty or unrelated name must fail both halves.
  EXPECT_TRUE(IsNyseOrAmexRoute("AMEX"));
  EXPECT_TRUE(IsNyseOrAmexRoute("DOT"));
  EXPECT_FALSE(IsNyseOrAmexRoute(""));
  EXPECT_FALSE(IsNyseOrAmexRoute("BATS"));
}

TEST(RouteTablesTest, ElectronicRoutes) {
  // Names qualify here in several ways: a Ping- or Spray- beginning, a ';' inside, or a plain
  // listed name. DFIXNY is also an NYSE route above, so the classes overlap.
  const RouteCase cases[] = {
      {"Ping-anything", true}, {"ping-anything", false}, {"Spray-X", true}, {"A;B", true},
      {"ATSE2", true},         {"BISE", true},           {"DFIXNY", true},  {"DOVSOR", true},
      {"XDOVSOR", false},      {"MAN", false},           {"AMEX", false},   {"", false},
      {"BYX", true},           {"BBATSDS", true},
  };
  for (const RouteCase &c : cases)
    EXPECT_EQ(IsElectronicRoute(c.route), c.expected) << c.route;
}

TEST(RouteTablesTest, ExchangeRoutes) {
  // AMEX is refused here although IsAmexRoute accepts it, so one predicate cannot stand in for the
  // other.
  const RouteCase cases[] = {
      {"AMEX", false}, {"BMIAX", true}, {"CHX", true}, {"DOT", true}, {"IEX", false}, {"", false},
  };
  for (const RouteCase &c : cases)
    EXPECT_EQ(IsExchangeRoute(c.route), c.expected) << c.route;
}

TEST(RouteTablesTest, DeskRoutes) {
  // The number decides for some routes: DFIXNY passes with 1 and fails with 0, while BMASTER
  // passes with 0 and BATS fails even with 1.
  EXPECT_TRUE(IsDeskRoute("DFIXNY", 1));
  EXPECT_FALSE(IsDeskRoute("DFIXNY", 0));
  EXPECT_TRUE(IsDeskRoute("AMEX", 2));
  EXPECT_TRUE(IsDeskRoute("BMASTER", 0));
  EXPECT_TRUE(IsDeskRoute("AWY", 0));
  EXPECT_TRUE(IsDeskRoute("QBOOK", 0));
  EXPECT_FALSE(IsDeskRoute("BATS", 1));
  EXPECT_FALSE(IsDeskRoute("", 1));
}

TEST(RouteTablesTest, OptionRouteTable) {
  EXPECT_TRUE(IsInGlobalRouteTable("BORS"));
  EXPECT_TRUE(IsInGlobalRouteTable("ORS"));
  EXPECT_FALSE(IsInGlobalRouteTable("OR"));
  EXPECT_TRUE(IsInGlobalRouteTable("XC2"));
  EXPECT_FALSE(IsInGlobalRouteTable(""));
  // Routes and the exchanges they reach share their settings keys.
  for (const DirectionKey &route : OptionRouteDirKeys) {
    // The check runs one way: a route key missing among the exchanges fails, but an exchange key
    // that no route uses passes.
    bool shared = false;
    for (const DirectionKey &exchange : OptionExchangeDirKeys)
      shared |= exchange.key == route.key;
    EXPECT_TRUE(shared) << route.name;
  }
}

TEST(RouteTablesTest, HeldOrderRoutes) {
  EXPECT_TRUE(IsHeldOrderRoute("ABATS"));
  EXPECT_TRUE(IsHeldOrderRoute("TAL"));
  EXPECT_TRUE(IsHeldOrderRoute("C2"));
  EXPECT_FALSE(IsHeldOrderRoute("XTAL")); // exact membership, not an ending
  EXPECT_FALSE(IsHeldOrderRoute("tal"));
  EXPECT_FALSE(IsHeldOrderRoute(""));
}

TEST(RouteTablesTest, ExchangeLetters) {
  // Two kinds of miss are kept apart: an empty or null name gives "-", an unknown one such as
  // NYSEX gives a blank.
  struct Case {
    const char *name;
    const char *letter;
  } cases[] = {
      {"", "-"},      {nullptr, "-"}, {"N", "P"},    {"NY", "P"},     {"NYSE", "P"}, {"PC", "P"},   {"PSE", "P"},
      {"NYSEX", " "}, {"NSDQ", "Q"},  {"MIAX", "M"}, {"ISEGEM", "H"}, {"OPRA", "O"}, {"cboe", " "},
  };
  for (const Case &c : cases)
    EXPECT_EQ(GetExchangeLetter(c.name), c.letter) << (c.name ? c.name : "null");

  EXPECT_EQ(GetExchangeNameFromLetter("M"), "MIAMI");
  EXPECT_EQ(GetExchangeNameFromLetter("Xyz"), "PHLX");
  EXPECT_EQ(GetExchangeNameFromLetter("E"), "E");
  // Without a name for the letter the input itself comes back, cut to 15 characters: this text of
  // 18 loses its last three. H has no name here although ISEGEM gives H above, so the two lookups
  // are not inverses.
  EXPECT_EQ(GetExchangeNameFromLetter("HELLO WORLD 123456"), "HELLO WORLD 123");
  EXPECT_EQ(GetExchangeNameFromLetter(""), "");
  EXPECT_EQ(GetExchangeNameFromLetter(nullptr), "");
}

TEST(RouteTablesTest, SpreadRoutesAreRecognisedByTheirEnding) {
  struct Case {
    std::string_view route;
    bool spread;
  };
  // The element type is spelled out because a range-for cannot deduce one from nested braces.
  for (const Case &c : std::initializer_list<Case>{{"SIGOPT", true},
                                                   {"XSIGOPT", true},
                                                   {"ARUZA", true},
                                                   {"BOOK", true},
                                                   {"AISEN", true},
                                                   {"CRGX", true},
                                                   {"SIGOPTX", false}, // a beginning is not enough
                                                   {"RUZAB", false},
                                                   {"book", false}, // exact case
                                                   {"OOK", false},
                                                   {"", false}}) {
    EXPECT_EQ(IsSpreadRoute(c.route), c.spread) << c.route;
  }
}

} // namespace

} // namespace qel
