/*
 * Checks the code arithmetic on plain strings and the ping-route id series against real settings
 * calls, a fake clock and a fake host. The series tests put a date and id into the settings, ask
 * for an id and compare both the answer and what was stored. Ids handed out stay registered in the
 * fake host, so the order of calls within a test matters.
 */
#include "app/foundation/LetterCodes.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "app/foundation/testing/FakeFoundationHost.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

TEST(LetterCodesTest, NextLetterCode) {
  EXPECT_EQ(NextLetterCode("AAAZ"), "AABA");
  EXPECT_EQ(NextLetterCode("CAZZ"), "CBAA");
  EXPECT_EQ(NextLetterCode("AZZZ"), "AAAA");
  EXPECT_EQ(NextLetterCode("BZZZ"), "BAAA");
  EXPECT_EQ(NextLetterCode("GAAA"), "GAAB");
  EXPECT_THROW(NextLetterCode("AB"), std::invalid_argument);
  EXPECT_THROW(NextLetterCode("ABC"), std::invalid_argument);
}

TEST(LetterCodesTest, NextTwoLetterCode) {
  EXPECT_EQ(NextTwoLetterCode("AZ", true), "BA");
  EXPECT_EQ(NextTwoLetterCode("MZ", true), "AA");
  EXPECT_EQ(NextTwoLetterCode("MZ", false), "NA");
  EXPECT_EQ(NextTwoLetterCode("ZZ", false), "NA");
  EXPECT_EQ(NextTwoLetterCode("NA", false), "NB");
  EXPECT_THROW(NextTwoLetterCode("", true), std::invalid_argument);
  EXPECT_THROW(NextTwoLetterCode("A", true), std::invalid_argument);
}

// A refused code must give an empty optional, not an exception, even when it is too short for
// NextTwoLetterCode.
TEST(LetterCodesTest, IncrementLetterSuffixStepsOnlyIdsOfItsRange) {
  struct Case {
    const char *code;
    bool basket;
    std::optional<std::string> next;
  };
  // "ACX" shows that the third character is dropped. "A[" and "aB" lie just outside the capitals,
  // and "\xff\xff" must fail whether char is signed or not.
  const Case cases[] = {
      {"AA", true, "AB"},  {"AZ", true, "BA"}, {"MZ", true, "AA"},      {"NZ", false, "OA"}, {"ZZ", false, "NA"},
      {"ACX", true, "AD"}, {"NA", true, {}},   {"MA", false, {}},       {"aB", true, {}},    {"A[", true, {}},
      {"Z", false, {}},    {"", true, {}},     {"\xff\xff", false, {}}, {"A\n", true, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IncrementLetterSuffix(c.code, c.basket), c.next) << c.code << " basket " << c.basket;
}

TEST(LetterCodesTest, LetterCodeToNumber) {
  EXPECT_EQ(LetterCodeToNumber("FAABA"), 26);
  EXPECT_EQ(LetterCodeToNumber("FAAAA"), 0);
  // The highest four-letter value, 456975, one less than 26 to the fourth power.
  EXPECT_EQ(LetterCodeToNumber("FZZZZ"), 26L * 26 * 26 * 26 - 1);
  EXPECT_EQ(LetterCodeToNumber("F"), 0);
  EXPECT_EQ(LetterCodeToNumber(""), 0);
}

class PingRouteIdTest : public ::testing::Test {
protected:
  void Store(const std::string &date, const std::string &id) {
    dov::WriteIniString("PingRouteConfig", "GroupIDDate", date);
    dov::WriteIniString("PingRouteConfig", "GroupID", id);
  }
  // The "?" default makes a key that was never written differ from an empty value.
  static std::string Stored(const char *key) { return dov::GetIniString("PingRouteConfig", key, "?"); }

  testkit::TempDir m_dir{true};
  // Declared before m_scoped, which is built from it, so it also outlives it.
  plat::FakeClock m_clock; // local date 01/05/26
  plat::ScopedClock m_scoped{m_clock};
  FakePingRoutes m_doc; // the only role the ping routes need
  const std::string m_today = "01/05/26";
};

TEST_F(PingRouteIdTest, FirstIdOfTheDayAndAfterAnotherDay) {
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAAAA");
  EXPECT_EQ(Stored("GroupID"), "FAAAA");
  EXPECT_EQ(Stored("GroupIDDate"), m_today);
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAAAB");

  Store("01/04/26", "FABCD");
  // FAAAA and FAAAB are still registered from the calls above; without the clear the new day would
  // begin at FAAAC.
  m_doc.pingRouteOrderIds.clear();
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAAAA");
}

TEST_F(PingRouteIdTest, GoesOnFromTheStoredIdAndSkipsIdsInUse) {
  Store(m_today, "FAAAZ");
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAABA");
  EXPECT_EQ(Stored("GroupID"), "FAABA");
  EXPECT_TRUE(m_doc.pingRouteOrderIds.count("FAABA"));

  // The step from FAAAB meets two ids in use, FAAAC and FAAAD, so FAAAE is the first free one.
  Store(m_today, "FAAAB");
  m_doc.pingRouteOrderIds = {"FAAAC", "FAAAD"};
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAAAE");
}

TEST_F(PingRouteIdTest, TheLastIdIsNeverHandedOut) {
  Store(m_today, "FZZZY");
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "");
  // The step from FZZZY reaches the last id and returns before the write.
  EXPECT_EQ(Stored("GroupID"), "FZZZY"); // nothing written

  Store(m_today, "FZZZX");
  m_doc.pingRouteOrderIds = {"FZZZY"};
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "");

  // The ping series leaves newDayFirst off, so the older date does not reopen it.
  Store("01/01/20", "FZZZZ"); // edited by hand
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "");
}

TEST_F(PingRouteIdTest, MalformedStoredIdsStartOver) {
  Store(m_today, "FABC"); // four characters
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAAAA");
  Store(m_today, "GABCD");
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAAAB"); // FAAAA is in use now
  // Right length and prefix, so only the check of each letter can refuse it.
  Store(m_today, "Fab1z");
  m_doc.pingRouteOrderIds.clear();
  EXPECT_EQ(GetPingRouteOrderID(m_doc), "FAAAA");
}

TEST_F(PingRouteIdTest, ValidatePingRoute) {
  m_doc.routes = {"BATS", "ISLD"};
  m_doc.pingRoutes["PR1"] = {"BATS", "ISLD"};
  // EDGX is missing from the known routes and sits between two known ones, so the check must look
  // past the first entry.
  m_doc.pingRoutes["PR2"] = {"BATS", "EDGX", "ISLD"};
  EXPECT_TRUE(ValidatePingRoute(m_doc, "PR1"));
  EXPECT_FALSE(ValidatePingRoute(m_doc, "PR2"));
  EXPECT_FALSE(ValidatePingRoute(m_doc, "pr1"));
  EXPECT_FALSE(ValidatePingRoute(m_doc, "NONE"));
}

TEST_F(PingRouteIdTest, TrackedPingOrdersAndCrosses) {
  m_doc.pingOrders.insert("FAAAC");
  m_doc.pendingCrosses.insert("ST1_CAAB");
  EXPECT_TRUE(IsPingOrderTracked(m_doc, "FAAAC"));
  EXPECT_FALSE(IsPingOrderTracked(m_doc, "FAAAD"));
  EXPECT_TRUE(IsCrossOrderTracked(m_doc, "ST1_CAAB"));
  EXPECT_FALSE(IsCrossOrderTracked(m_doc, "ST1_CAAC"));
}

} // namespace

} // namespace qel
