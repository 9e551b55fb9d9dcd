/*
 * Checks that an in-memory clipboard tells empty from holding empty text, keeps its content while
 * unavailable, and can stand in as the global service for one scope.
 */
#include "platform/ui/kernel/Clipboard.h"

#include <gtest/gtest.h>

#include "platform/ui/testing/ScopedClipboard.h"

namespace {

TEST(ClipboardTest, MemoryClipboardKeepsTextUntilReplaced) {
  plat::MemoryClipboard clipboard;
  // Preset so that a failed read which wrote to the string would show.
  std::string text = "unchanged";
  EXPECT_FALSE(clipboard.GetText(text)); // nothing on it yet
  EXPECT_EQ(text, "unchanged");

  ASSERT_TRUE(clipboard.SetText("IBM\t100"));
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "IBM\t100");
  // Empty text still counts as content, so the read succeeds; after ClearText it fails.
  ASSERT_TRUE(clipboard.SetText(""));
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "");

  clipboard.ClearText();
  EXPECT_FALSE(clipboard.GetText(text));
}

TEST(ClipboardTest, UnavailableClipboardRefusesBothWaysAndKeepsItsContent) {
  plat::MemoryClipboard clipboard;
  ASSERT_TRUE(clipboard.SetText("kept"));
  clipboard.SetAvailable(false);
  std::string text;
  EXPECT_FALSE(clipboard.SetText("lost"));
  EXPECT_FALSE(clipboard.GetText(text));
  clipboard.SetAvailable(true);
  ASSERT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "kept");
}

TEST(ClipboardTest, ScopedServiceIsTheOneInForce) {
  plat::MemoryClipboard mine;
  {
    plat::ScopedClipboardService scope(mine);
    EXPECT_EQ(&plat::GetClipboardService(), &mine);
  }
  // The object still lives here; the end of the scope alone took it out of force.
  EXPECT_NE(&plat::GetClipboardService(), &mine);
}

} // namespace
