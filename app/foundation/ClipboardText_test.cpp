/*
 * Checks text copy and paste against an in-memory clipboard that each test puts in place of the
 * service, so no desktop clipboard is needed.
 */
#include "app/foundation/ClipboardText.h"

#include <gtest/gtest.h>

#include "platform/ui/kernel/Clipboard.h"
#include "platform/ui/testing/ScopedClipboard.h"

namespace qel {

namespace {

class ClipboardTextTest : public ::testing::Test {
protected:
  plat::MemoryClipboard m_clipboard;
  // Declared after the clipboard it refers to, so it is destroyed first.
  plat::ScopedClipboardService m_scope{m_clipboard};
};

TEST_F(ClipboardTextTest, PutRefusesEmptyTextAndALockedClipboard) {
  EXPECT_FALSE(PutClipboardText(""));
  // The leading '\0' cuts this text to nothing, so it counts as empty.
  EXPECT_FALSE(PutClipboardText(std::string("\0abc", 4)));
  m_clipboard.SetAvailable(false);
  EXPECT_FALSE(PutClipboardText("IBM"));
  m_clipboard.SetAvailable(true);
  EXPECT_TRUE(PutClipboardText(std::string("IBM\0junk", 8)));
  std::string text;
  ASSERT_TRUE(m_clipboard.GetText(text));
  EXPECT_EQ(text, "IBM");
}

TEST_F(ClipboardTextTest, GetCopiesWhatTheBufferHolds) {
  ASSERT_TRUE(PutClipboardText("ABCDEFGHIJKLMNOPQRST")); // 20 characters
  struct Case {
    size_t size;
    // With 20 characters, a size of 20 loses the T to the end mark and 21 keeps it; a size of 1
    // still succeeds, with an empty text.
    const char *text;
  } cases[] = {
      {10, "ABCDEFGHI"}, {20, "ABCDEFGHIJKLMNOPQRS"}, {21, "ABCDEFGHIJKLMNOPQRST"}, {1000, "ABCDEFGHIJKLMNOPQRST"},
      {1, ""},
  };
  for (const auto &c : cases) {
    std::string text = "stale";
    ASSERT_TRUE(GetClipboardText(text, c.size)) << c.size;
    EXPECT_EQ(text, c.text) << c.size;
  }
  std::string text = "stale";
  EXPECT_FALSE(GetClipboardText(text, 0));
  // A refused read leaves the caller's string as it was.
  EXPECT_EQ(text, "stale");
}

TEST_F(ClipboardTextTest, GetFailsWithoutTextOrWhenLocked) {
  std::string text;
  EXPECT_FALSE(GetClipboardText(text, 100)); // nothing put yet
  ASSERT_TRUE(PutClipboardText("x"));
  m_clipboard.SetAvailable(false);
  EXPECT_FALSE(GetClipboardText(text, 100));
  m_clipboard.SetAvailable(true);
  m_clipboard.ClearText();
  EXPECT_FALSE(GetClipboardText(text, 100));
}

} // namespace

} // namespace qel
