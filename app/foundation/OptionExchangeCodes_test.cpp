/*
 * Holds the exchange table against a second full copy written out here, so a changed, added or
 * dropped entry fails the map comparison. The lookups after it name the expected letter of C2,
 * NSDQBX and ISEMER, none of them the exchange's initial.
 */
#include "app/foundation/OptionExchangeCodes.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(OptionExchangeCodesTest, FifteenExchangesWithTheirLetters) {
  const std::map<std::string, char> want = {{"AMEX", 'A'},   {"BOX", 'B'},    {"CBOE", 'C'}, {"ISE", 'I'},
                                            {"MIAX", 'M'},   {"ISEGEM", 'H'}, {"OPRA", 'O'}, {"NSDQ", 'Q'},
                                            {"NSDQBX", 'T'}, {"C2", 'W'},     {"PHLX", 'X'}, {"BATS", 'Z'},
                                            {"EDGX", 'E'},   {"ISEMER", 'J'}, {"PCX", 'P'}};
  const auto codes = BuildOptionExchangeCodes();
  EXPECT_EQ(codes, want);
  EXPECT_EQ(15u, codes.size());
  EXPECT_EQ('W', codes.at("C2"));
  EXPECT_EQ('T', codes.at("NSDQBX"));
  EXPECT_EQ('J', codes.at("ISEMER"));
}

} // namespace
} // namespace qel
