/*
 * Checks route loading, destination texts and daily id counting against real settings reads and
 * writes, with the clock fixed so that "today" is known. Tests put values into the settings
 * section first, then call the manager and look at both its answer and what it stored. The id
 * tests depend on two memories: the date and id in the settings, and the used ids inside one
 * manager.
 */
#include "app/trading/SprayManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

class SprayManagerTest : public ::testing::Test {
protected:
  // Sets the stored counter as if an earlier run had left it, so a test can choose both the day
  // and the last id.
  static void Store(const std::string &date, const std::string &id) {
    dov::WriteIniString("SprayRouteConfig", "GroupIDDate", date);
    dov::WriteIniString("SprayRouteConfig", "GroupID", id);
  }
  // The "?" default tells a key that was never written from one holding an empty text.
  static std::string Stored(const char *key) { return dov::GetIniString("SprayRouteConfig", key, "?"); }

  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock; // local date 01/05/26
  // Declared after the clock it refers to, so it is torn down first.
  plat::ScopedClock m_scoped{m_clock};
  const std::string m_today = "01/05/26";
};

TEST_F(SprayManagerTest, RoutesAreReadDroppingEmptyPiecesAndBadEntries) {
  dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", "6");
  // FAST keeps two routes once the empty pieces are gone, SLOW keeps one, and ONE is plain.
  // "NONE|" has one piece, "A|B|C" has three and the empty entry is skipped, which leaves three
  // routes.
  const char *entries[] = {"FAST|ARCA,,NSDQ,", "|SLOW||BATS|", "NONE|", "A|B|C", "", "ONE|EDGX"};
  for (int n = 0; n < 6; ++n)
    dov::WriteIniString("SprayRouteConfig", "SprayRoute" + std::to_string(n), entries[n]);
  std::vector<std::string> published;
  SprayManager spray([&](const std::vector<std::string> &names) { published = names; });
  spray.LoadRoutes();
  ASSERT_EQ(spray.GetRoutes().size(), 3U);
  EXPECT_EQ(*spray.FindRoute("FAST"), (std::vector<std::string>{"ARCA", "NSDQ"}));
  EXPECT_EQ(*spray.FindRoute("SLOW"), (std::vector<std::string>{"BATS"}));
  EXPECT_EQ(spray.FindRoute("NONE"), nullptr);
  // Sorted by name, so ONE comes before SLOW although it was the last entry.
  EXPECT_EQ(published, (std::vector<std::string>{"Spray-FAST", "Spray-ONE", "Spray-SLOW"}));

  // A count that is no count loads nothing, and the old table goes.
  for (const char *count : {"-1", "x", "99999999999"}) {
    dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", count);
    spray.LoadRoutes();
    EXPECT_TRUE(spray.GetRoutes().empty()) << count;
    // The callback ran again with no names; otherwise the three from the first load would still be
    // here.
    EXPECT_TRUE(published.empty()) << count;
  }
}

TEST_F(SprayManagerTest, IdsCountPerDayAndStopBeforeTheLast) {
  SprayManager spray;
  EXPECT_EQ(spray.GetRouteOrderID(), "KAAAA");
  EXPECT_EQ(spray.GetRouteOrderID(), "KAAAB");
  EXPECT_EQ(Stored("GroupIDDate"), m_today);
  struct Case {
    const char *date;
    const char *stored;
    const char *next;
  };
  // KAAAZ carries into KAABA. An id stored on another day, one with another first letter (FAAAB)
  // or one too short (KAA) starts again at KAAAA. After KZZZY comes KZZZZ, which is not handed
  // out, so the answer is empty.
  const Case cases[] = {
      {"01/05/26", "KAAAZ", "KAABA"}, {"01/04/26", "KABCD", "KAAAA"}, {"01/05/26", "KZZZY", ""},
      {"01/05/26", "KZZZZ", ""},      {"01/05/26", "FAAAB", "KAAAA"}, {"01/05/26", "KAA", "KAAAA"},
  };
  for (const Case &c : cases) {
    // A fresh manager: one run passes over every id it handed out, whatever
    // the day.
    SprayManager fresh;
    Store(c.date, c.stored);
    EXPECT_EQ(fresh.GetRouteOrderID(), c.next) << c.stored;
    if (std::string(c.next).empty())
      EXPECT_EQ(Stored("GroupID"), c.stored); // nothing written
  }
}

TEST_F(SprayManagerTest, DestinationsAreTheRoutesEachFollowedByASemicolon) {
  dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", "2");
  // Blanks around the name and the routes are trimmed and the empty piece is dropped, leaving
  // NSDQ, BATS and EDGX in the order written.
  dov::WriteIniString("SprayRouteConfig", "SprayRoute0", " Fast | NSDQ , BATS ,, EDGX ");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute1", "Fast|ARCA"); // the first definition stays
  SprayManager spray;
  spray.LoadRoutes();
  const struct {
    const char *route;
    const char *destinations;
  } cases[] = {
      {"Spray-Fast", "NSDQ;BATS;EDGX;"},
      {"Fast", "NSDQ;BATS;EDGX;"},
      {"xSpray-Fast", "NSDQ;BATS;EDGX;"},
      {"Spray-", ""},
      {"Spray-Slow", ""},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(spray.GetRouteDestinations(c.route), c.destinations) << c.route;
}

TEST_F(SprayManagerTest, IdsSeenOnTheDaysOrdersAreNeverHandedOut) {
  SprayManager spray;
  EXPECT_TRUE(spray.MarkIdUsed("KAAAB"));
  EXPECT_FALSE(spray.MarkIdUsed("KAAAB"));
  spray.MarkIdUsed("KAAAC");
  // The count starts at KAAAA; the next call passes over the marked KAAAB and KAAAC and gives
  // KAAAD.
  EXPECT_EQ(spray.GetRouteOrderID(), "KAAAA");
  EXPECT_EQ(spray.GetRouteOrderID(), "KAAAD");
  EXPECT_TRUE(spray.IsIdUsed("KAAAD")) << "an id handed out is used";
  // A later day starts again at KAAAA, still passing over the ids seen.
  Store("01/04/26", "KAAAD");
  // The older date restarts the count, but KAAAA to KAAAD are all used in this manager, so KAAAE
  // is the first one free.
  EXPECT_EQ(spray.GetRouteOrderID(), "KAAAE");
  // Every id up to the last taken: none is given and nothing is stored.
  Store(m_today, "KZZZW");
  // With X and Y marked, the only id after the stored KZZZW is KZZZZ, which is not given out.
  spray.MarkIdUsed("KZZZX");
  spray.MarkIdUsed("KZZZY");
  EXPECT_EQ(spray.GetRouteOrderID(), "");
  EXPECT_EQ(Stored("GroupID"), "KZZZW");
}

} // namespace

} // namespace qel
