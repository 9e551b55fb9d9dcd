// The menu's stock quote watch manager opens by kind, and is greyed in a
// frame without the kind.
#include "app/document/commands/QuoteWatchCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/document/testing/FakeDocumentPorts.h"

namespace qel {
namespace {

class QuoteWatchCommandsFakeKinds : public FakeDocumentWindows {
public:
  bool HasKind(const std::string &kind) const override { return kinds.contains(kind); }
  std::set<std::string> kinds{kStockQuoteWatchManagerKind};
};

TEST(QuoteWatchCommandsTest, TheManagerOpensByItsKindOrTheCommandIsGreyed) {
  QuoteWatchCommandsFakeKinds windows;
  QuoteWatchCommands commands([&]() -> DocumentWindows * { return &windows; });
  EXPECT_TRUE(commands.IsEnabled());
  commands.OpenManager();
  ASSERT_EQ(windows.opened.size(), 1u);
  EXPECT_EQ(windows.opened.front().first, kStockQuoteWatchManagerKind);

  windows.kinds.clear();
  EXPECT_FALSE(commands.IsEnabled());
  QuoteWatchCommands none([]() -> DocumentWindows * { return nullptr; });
  EXPECT_FALSE(none.IsEnabled());
  EXPECT_FALSE(none.OpenManager());
}

} // namespace
} // namespace qel
