// The menu's cross tickets open by kind behind the credit-server gate, and
// are greyed in a frame without the ticket's kind.
#include "app/document/commands/CrossTicketCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/tools/crosses/CrossTicketOpening.h"

namespace qel {
namespace {

// The kinds come from a set that a case can shrink, so a frame without a ticket is made by erasing
// one name. Opened windows are still recorded by the base fake, whatever the set holds.
class FakeCrossTicketKinds : public FakeDocumentWindows {
public:
  bool HasKind(const std::string &kind) const override { return kinds.contains(kind); }
  std::set<std::string> kinds{kStockCrossOrderKind.text, kOptionCrossOrderKind.text};
};

TEST(CrossTicketCommandsTest, EachCommandOpensItsTicketBehindTheGate) {
  struct Case {
    const char *name;
    bool gateOpen;
    bool optionKind;
    std::vector<bool> enabled; // stock, option
    std::vector<std::string> opened;
    // Counts the opens the gate turned down: both tickets are tried in each case, so a closed gate
    // gives 2.
    size_t refusals;
  } const kCases[] = {
      {"gate open", true, true, {true, true}, {kStockCrossOrderKind.text, kOptionCrossOrderKind.text}, 0},
      {"gate closed", false, true, {true, true}, {}, 2},
      {"no option ticket in the frame",
       true,
       false,
       {true, false},
       {kStockCrossOrderKind.text, kOptionCrossOrderKind.text},
       0},
  };
  // Greying and opening are checked apart. A closed gate still expects both commands enabled, as
  // IsEnabled follows the kinds, and the case without the option kind still expects Open to reach
  // the port for it.
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    FakeCrossTicketKinds windows;
    if (!c.optionKind)
      windows.kinds.erase(kOptionCrossOrderKind.text);
    std::vector<std::string> refusals;
    CrossTicketCommands commands(
        CrossTicketCommandReads{.tarv6Available = [&] { return c.gateOpen; },
                                .reportTarv6Down = [&](const std::string &text) { refusals.push_back(text); },
                                .windows = [&]() -> DocumentWindows * { return &windows; }});
    EXPECT_EQ((std::vector<bool>{commands.IsEnabled(kCmdStockCrossOrder), commands.IsEnabled(kCmdOptionCrossOrder)}),
              c.enabled);
    commands.Open(kCmdStockCrossOrder);
    commands.Open(kCmdOptionCrossOrder);
    std::vector<std::string> opened;
    for (const auto &[kind, argument] : windows.opened)
      opened.push_back(kind);
    EXPECT_EQ(opened, c.opened);
    // Repeats the text c.refusals times, so number and wording are checked at once. The text is
    // spelled out here, so a changed kGateText fails the test.
    EXPECT_EQ(refusals, std::vector<std::string>(c.refusals, "Tarv6 connection is down.  Order not allowed."));
  }
  // No window port: greyed, nothing opens, the gate is not asked.
  bool asked = false;
  // The gate here would answer true if asked, so a false from Open can come only from the missing
  // window port.
  CrossTicketCommands none(CrossTicketCommandReads{.tarv6Available = [&] { return asked = true; }});
  EXPECT_FALSE(none.IsEnabled(kCmdStockCrossOrder));
  EXPECT_FALSE(none.Open(kCmdStockCrossOrder));
  EXPECT_FALSE(asked);
  EXPECT_EQ(CrossTicketCommands::KindOf(20058), nullptr);
}

} // namespace
} // namespace qel
