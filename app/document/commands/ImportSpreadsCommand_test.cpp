// The option spread import command: greyed for a trader without options or
// a frame without the window; the credit-server gate, which the in-house
// desk passes; the window run only past it.
#include "app/document/commands/ImportSpreadsCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"

namespace qel {
namespace {

// Both the frame's window port and the import window, counting its runs. The plain
// FakeDocumentWindows stands for a frame without the window.
class FakeImportWindows : public FakeDocumentWindows, public ImportOptionSpreadsWindow {
public:
  // Makes the lookup by interface find this object; the command reaches the import window through
  // that lookup alone.
  FakeImportWindows() { OfferSelf<ImportOptionSpreadsWindow>(this); }
  void RunImportOptionSpreads() override { ++runs; }
  int runs = 0;
};

TEST(ImportSpreadsCommandTest, TheGateAndTheWindowDecide) {
  struct Case {
    const char *name;
    bool withWindow;
    bool noOptions;
    bool houseDesk;
    bool creditUp;
    bool enabled;
    bool ran;
    std::vector<std::string> refusals;
  };
  // Enabled and ran differ in two rows. With the server down the item is enabled but the run is
  // refused with one message; for a trader without options it is greyed, yet a direct call runs
  // the window.
  const Case cases[] = {
      {"credit server up", true, false, false, true, true, true, {}},
      {"credit server down", true, false, false, false, true, false, {ImportSpreadsCommand::kRefusedText}},
      {"in-house desk with the server down", true, false, true, false, true, true, {}},
      {"a trader without options", true, true, false, true, false, true, {}},
      {"no window in the frame", false, false, false, true, false, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Both fakes are made anew for each row, so the run count starts at zero.
    FakeImportWindows withWindow;
    FakeDocumentWindows without;
    DocumentWindows *windows = c.withWindow ? static_cast<DocumentWindows *>(&withWindow) : &without;
    std::vector<std::string> refusals;
    ImportSpreadsCommand command(
        ImportSpreadsReads{.noOptionsTrader = [&] { return c.noOptions; },
                           .houseDesk = [&] { return c.houseDesk; },
                           .creditServerUp = [&] { return c.creditUp; },
                           .reportTarv6Down = [&](const std::string &text) { refusals.push_back(text); },
                           .windows = [&] { return windows; }});
    EXPECT_EQ(command.OnUpdateImportOptionSpreads(), c.enabled);
    EXPECT_EQ(command.OnImportOptionSpreads(), c.ran);
    EXPECT_EQ(withWindow.runs, c.ran ? 1 : 0);
    // Compared after both calls, so it also shows that asking for the menu state reports no
    // refusal.
    EXPECT_EQ(refusals, c.refusals);
  }
}

} // namespace
} // namespace qel
