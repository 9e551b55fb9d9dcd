/*
 * Checks the class look-up and the midpoint set against sample routes, including names that must
 * not be found.
 */
#include "libdov/credit/RouteClassTable.h"

#include <gtest/gtest.h>

namespace dov {
namespace {

TEST(RouteClassTableTest, RoutesMapToTheirClassesExactly) {
  BuildRouteClassTable();
  // The rows with an empty class cover wrong case, an unknown name, an empty name and a midpoint
  // route.
  const std::pair<const char *, const char *> cases[] = {
      {"EDGX", "EDGE"},  {"NSDQ", "SOES"},  {"INET", "NSDQ"}, {"BYX", "SOES"},  {"AUTOM", "NSDQ"},
      {"J01TSX", "TSE"}, {"BBATS", "BATS"}, {"BATS", "BATS"}, {"ARCA", "ARCA"}, {"XCCG", "NYSE"},
      {"edgx", ""},      {"NOSUCH", ""},    {"", ""},         {"NYSEMPL", ""},
  };
  for (const auto &[route, cls] : cases)
    EXPECT_EQ(cls, GetRouteClass(route)) << route;
}

TEST(RouteClassTableTest, MidpointRoutesAreTheirOwnSet) {
  EXPECT_TRUE(IsMidpointRoute("NYSEMPL"));
  EXPECT_TRUE(IsMidpointRoute("ATMID"));
  EXPECT_FALSE(IsMidpointRoute("NYSE"));
  EXPECT_FALSE(IsMidpointRoute("nysempl"));
}

} // namespace
} // namespace dov
