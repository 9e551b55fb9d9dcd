#include "libdov/pubsub/common/RootCodes.h"

#include <gtest/gtest.h>

namespace dov {
namespace {

TEST(StockRootCodeTest, CodesThreeLettersInBase27) {
  StockRootCode codes;
  struct Case {
    const char *symbol;
    uint16_t code;
  };
  const Case cases[] = {
      {"IBM", 9 * 729 + 2 * 27 + 13},
      {"ibm", 9 * 729 + 2 * 27 + 13},
      {"DOWJONES", 3210}, // the root DJX
      {"dowdtx", 4 * 729 + 20 * 27 + 24},
      {"F", 4374},
      {"A1", 756}, // a digit counts as A
      {"BRK.B", 2 * 729 + 18 * 27 + 11},
      {"A.B", 0},
      {"_IBM", 0},
      {" IBM", 0},
      {"", 0},
      {"AB_C", 729 + 2 * 27},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.code, codes.GetCode(c.symbol)) << c.symbol;
  // A second look-up answers the same from the cache.
  EXPECT_EQ(6628, codes.GetCode("IBM"));
}

TEST(OptionRootCodeTest, ClassLettersAndLongRoots) {
  OptionRootCode codes;
  const uint32_t ibm_plain = 9 * 531441 + 2 * 19683 + 13 * 729;
  const uint32_t ibm_class = 9 * 14348907u + 2 * 531441 + 13 * 19683;
  EXPECT_EQ(ibm_plain, codes.GetCode("IBM"));
  EXPECT_EQ(ibm_class, codes.GetClassCode("IBM"));
  EXPECT_EQ(ibm_class + 3, codes.GetCode("IBM|C"));
  EXPECT_EQ(ibm_class + 3, codes.GetClassCode("IBM|C"));
  // Only A to X name a class, and only within the first seven characters.
  EXPECT_EQ(ibm_plain, codes.GetCode("IBM|Y"));
  EXPECT_EQ(OptionRootCode::PlainWeightCode("ABCDEF"), codes.GetCode("ABCDEF|C"));
  EXPECT_EQ(OptionRootCode::ClassWeightCode("ABCDE", 'C'), codes.GetCode("ABCDE|C"));
  // Six or seven letters are coded on the first five but kept apart.
  EXPECT_EQ(codes.GetCode("ABCDE"), codes.GetCode("ABCDEFG"));
  EXPECT_EQ(codes.GetCode("IBM"), codes.GetCode("IBM_CALL_JAN18_150"));
  EXPECT_EQ(codes.GetCode("DJX"), codes.GetCode("DowJones"));
  EXPECT_EQ(0u, codes.GetCode("I.BM"));
  EXPECT_EQ(0u, codes.GetCode(""));
  EXPECT_EQ(0u, codes.GetClassCode("|C"));
}

} // namespace
} // namespace dov
