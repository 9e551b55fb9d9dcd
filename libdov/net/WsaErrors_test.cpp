/*
 * Pins the two name look-ups at the edges of their ranges, where they differ: one shortens names
 * and numbers what it does not know, the other keeps full names and answers with a fixed text.
 */
#include "libdov/net/WsaErrors.h"

#include <gtest/gtest.h>

#include <string>

namespace dov {

namespace {

TEST(GetWsaErrorNameTest, ShortNamesAndTheirRangeEdges) {
  const struct {
    int code;
    const char *name;
  } cases[] = {
      {10004, "INTR"},
      {10009, "BADF"},
      {10013, "ACCES"},
      {10014, "FAULT"},
      {10022, "INVAL"},
      {10024, "MFILE"},
      {10035, "WOULDBLOCK"},
      {10053, "CONNABORTED"},
      {10054, "CONNRESET"},
      {10061, "CONNREFUSED"},
      {10071, "REMOTE"},
      {10091, "SYSNOTREADY"},
      {10092, "VERNOTSUPPORTED"},
      {10093, "NOTINITIALISED"},
      {11001, "HOST_NOT_FOUND"},
      {11002, "TRY_AGAIN"},
      {11003, "NO_RECOVERY"},
      {11004, "NO_DATA"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(c.name, GetWsaErrorName(c.code)) << c.code;
}

TEST(GetWsaErrorNameTest, CodesOutsideTheTableAreNumbered) {
  // 10034 falls in a gap inside the first range, while 10101 has an entry but lies outside the
  // ranges; the others sit beside a range's edge or far from it.
  for (int code : {12345, 0, -1, 10003, 10034, 10072, 10090, 10094, 10101, 11000, 11005}) {
    EXPECT_EQ("Error " + std::to_string(code), GetWsaErrorName(code));
  }
}

TEST(GetWsaErrorNameTest, TheNumberedBufferIsReusedByTheNextCall) {
  const char *first = GetWsaErrorName(12345);
  GetWsaErrorName(54321);
  // The pointer from the first call now shows the second code, so a caller that keeps a name must
  // copy it.
  EXPECT_STREQ("Error 54321", first);
}

TEST(GetWsaConstantNameTest, KeepsTheConstantsOwnSpelling) {
  const struct {
    int code;
    const char *name;
  } cases[] = {
      {0, "OK"},
      {1, "ProgramCheck"},
      {10035, "EWOULDBLOCK"},
      {10093, "NOTINITIALISED"},
      {10101, "EDISCON"},
      {10110, "_E_NO_MORE"},
      {10112, "EREFUSED"},
      {2, "UNDEFINED ERROR"},
      {10072, "UNDEFINED ERROR"},
      {10113, "UNDEFINED ERROR"},
      {11001, "UNDEFINED ERROR"},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(c.name, GetWsaConstantName(c.code)) << c.code;
}

} // namespace

} // namespace dov
