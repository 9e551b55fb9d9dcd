/*
 * Checks that a rare text behaves like the plain string it replaces. The first test makes the same
 * write to both and compares what they read; the second holds a reference across later writes to
 * show that the storage stays put; the third covers equality, order and searching, including a
 * field that was never written.
 */
#include "app/orders/RareText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {
namespace {

// Each step is done to a plain string and to a rare text from the same
// start; afterwards both must read the same.
TEST(RareTextTest, ReadsAsAPlainStringAfterEveryKindOfWrite) {
  struct Step {
    const char *name;
    std::function<void(std::string &)> plain;
    std::function<void(RareText &)> rare;
  };
  const std::vector<Step> steps = {
      {"empty text", [](std::string &s) { s = ""; }, [](RareText &r) { r = ""; }},
      {"null text", [](std::string &s) { s = ""; }, [](RareText &r) { r = static_cast<const char *>(nullptr); }},
      {"text", [](std::string &s) { s = "NYSE"; }, [](RareText &r) { r = "NYSE"; }},
      {"long text", [](std::string &s) { s = std::string(40, 'x'); }, [](RareText &r) { r = std::string(40, 'x'); }},
      {"moved string", [](std::string &s) { s = std::string("moved"); }, [](RareText &r) { r = std::string("moved"); }},
      {"letter", [](std::string &s) { s = "C"; }, [](RareText &r) { r = 'C'; }},
      {"appended", [](std::string &s) { s += "-1"; }, [](RareText &r) { r += "-1"; }},
      {"cleared", [](std::string &s) { s.clear(); }, [](RareText &r) { r.clear(); }},
      {"copied text", [](std::string &s) { s = "copy"; }, [](RareText &r) { r = RareText("copy"); }},
      {"copied empty", [](std::string &s) { s = ""; }, [](RareText &r) { r = RareText(); }},
      {"changed in place", [](std::string &s) { s.insert(0, "X"); }, [](RareText &r) { r.Mutable().insert(0, "X"); }},
  };
  // The two starts cover both storage states: from "" the field has no heap string yet, from
  // "ARCA" it has one.
  for (const char *start : {"", "ARCA"}) {
    for (const Step &step : steps) {
      std::string plain = start;
      RareText rare = start;
      step.plain(plain);
      step.rare(rare);
      SCOPED_TRACE(std::string(step.name) + " from \"" + start + "\"");
      EXPECT_EQ(rare.str(), plain);
      EXPECT_EQ(rare.empty(), plain.empty());
      EXPECT_EQ(rare.size(), plain.size());
      EXPECT_STREQ(rare.c_str(), plain.c_str());
      EXPECT_TRUE(rare == plain);
      // Has no overload of its own: C++20 turns the operands round and uses the one above.
      EXPECT_TRUE(plain == rare);
      EXPECT_EQ(rare + "|", plain + "|");
      EXPECT_EQ("|" + rare, "|" + plain);
      EXPECT_TRUE(RareText(rare) == rare);
      // Comes last in the step, because the move takes the pointer and leaves rare empty.
      RareText moved = std::move(rare);
      EXPECT_EQ(moved.str(), plain);
    }
  }
}

TEST(RareTextTest, AWrittenFieldKeepsItsStorageForReferencesTakenToIt) {
  RareText field = "first";
  // Binds to the heap string itself. Taken from a never-written field, it would name the shared
  // empty string and miss every later write.
  const std::string &held = field;
  field = "a text longer than the short-string room";
  EXPECT_EQ(held, "a text longer than the short-string room");
  field.clear();
  EXPECT_TRUE(held.empty());
  field = RareText("again");
  EXPECT_EQ(held, "again");
  // Moving a written text in keeps the field's own storage too.
  RareText other = "moved in";
  // Both sides have storage, so the strings swap contents and neither pointer moves.
  field = std::move(other);
  EXPECT_EQ(held, "moved in");
}

TEST(RareTextTest, OrdersAndComparesAsItsText) {
  EXPECT_TRUE(RareText() == RareText(""));
  EXPECT_TRUE(RareText() == "");
  EXPECT_FALSE(RareText("A") == RareText("B"));
  EXPECT_TRUE(RareText("A") < RareText("B"));
  // A field without storage compares as the empty text, so it sorts before "A".
  EXPECT_TRUE(RareText() < RareText("A"));
  EXPECT_TRUE(RareText("AB").starts_with("A"));
  EXPECT_EQ(RareText("A-B").find('-'), 1u);
  EXPECT_EQ(RareText().find('-'), std::string::npos);
  EXPECT_EQ(RareText("ABCD").substr(1, 2), "BC");
}

} // namespace
} // namespace qel
