/*
 * Runs the window set against a plain struct instead of a real window, so that opening, the reuse
 * mark, key lookup and closing can be checked by reading fields. A successful OpenWindow gives up
 * its ownership, and the struct only records SetAutoDelete without acting on it, so each test
 * deletes the windows it opened.
 */
#include "app/trading/windows/PointNClickWindowSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qel {
namespace {

// A window as the set sees it.
struct PncSetTestWindow {
  explicit PncSetTestWindow(std::string key, bool creates = true) : key(std::move(key)), creates(creates) {}
  const std::string &Key() const { return key; }
  void SetReuseWindow(bool on) { reuse = on; }
  void CloseForDocument() { ++closed; }
  bool Create(int) { return creates; }
  void SetAutoDelete(bool on) { autoDelete = on; }
  void ShowWindow(int) { shown = true; }
  int MessageBox(const std::string &text, const std::string &, unsigned) {
    if (toldTo)
      *toldTo = text;
    return 0;
  }

  std::string key;
  bool creates;
  bool reuse = false;
  bool autoDelete = false;
  bool shown = false;
  int closed = 0;
  // Points outside the window because a window that fails to open is destroyed before OpenWindow
  // returns; text kept in a member would be gone with it.
  std::string *toldTo = nullptr;
};

class PncSetTestSet final : public PointNClickWindowSet<PncSetTestWindow> {
public:
  PncSetTestSet()
      : PointNClickWindowSet({.source = "PncSetTest", .log = "cannot open", .message = "No window.", .title = "T"}) {}
  std::string FreeKey(int maximum) const { return FreeWindowKey(maximum); }
};

TEST(PointNClickWindowSet, MarkingAWindowForReuseUnmarksTheOneBefore) {
  PncSetTestSet set;
  PncSetTestWindow *first = set.OpenWindow(std::make_unique<PncSetTestWindow>("Window0"));
  PncSetTestWindow *second = set.OpenWindow(std::make_unique<PncSetTestWindow>("Window1"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Set by hand: the set never calls SetReuseWindow(true) on the window it marks, it only clears
  // the one before. Without this line the EXPECT_FALSE below would hold even if nothing were
  // cleared.
  first->reuse = true;
  set.SetReuseWindow(first, true);
  set.SetReuseWindow(second, true);
  EXPECT_EQ(set.ReuseWindow(), second);
  EXPECT_FALSE(first->reuse);
  // Unmarking another window leaves the mark; the marked one's going takes it.
  set.SetReuseWindow(first, false);
  EXPECT_EQ(set.ReuseWindow(), second);
  set.Remove(second);
  EXPECT_EQ(set.ReuseWindow(), nullptr);
  EXPECT_EQ(set.Windows(), std::vector<PncSetTestWindow *>{first});
  delete second;
  set.CloseAll();
  delete first;
}

TEST(PointNClickWindowSet, FreeKeysAndTheDocumentsEnd) {
  PncSetTestSet set;
  for (const char *key : {"Window0", "Window2"})
    set.OpenWindow(std::make_unique<PncSetTestWindow>(key));
  EXPECT_EQ(set.FreeKey(10), "Window1");
  // Below a maximum of 1 the only candidate is "Window0", which is taken, so the key comes back
  // empty.
  EXPECT_EQ(set.FreeKey(1), "");
  EXPECT_EQ(set.FindByKey("Window2"), set.Windows().back());
  EXPECT_EQ(set.FindByKey("Window1"), nullptr);

  // A copy, since CloseAll empties the set's own vector and the pointers are still needed for the
  // checks and the deletes.
  const std::vector<PncSetTestWindow *> open = set.Windows();
  set.SetReuseWindow(open.front(), true);
  set.CloseAll();
  EXPECT_EQ(set.size(), 0u);
  EXPECT_EQ(set.ReuseWindow(), nullptr);
  for (PncSetTestWindow *w : open) {
    EXPECT_EQ(w->closed, 1);
    delete w;
  }
}

TEST(PointNClickWindowSet, AWindowThatCannotBeMadeLeavesNothingAndTellsTheTrader) {
  PncSetTestSet set;
  std::string told;
  auto window = std::make_unique<PncSetTestWindow>("Window0", false);
  window->toldTo = &told;
  EXPECT_EQ(set.OpenWindow(std::move(window)), nullptr);
  EXPECT_EQ(set.size(), 0u);
  EXPECT_EQ(told, "No window.");

  // The same key opens now, so the failed window left nothing behind that blocks it.
  PncSetTestWindow *made = set.OpenWindow(std::make_unique<PncSetTestWindow>("Window0"));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->autoDelete);
  EXPECT_TRUE(made->shown);
  set.CloseAll();
  delete made;
}

} // namespace
} // namespace qel
