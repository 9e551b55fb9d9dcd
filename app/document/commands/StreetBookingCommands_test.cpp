// The Booking menu's street tickets: greyed on an options-only station (stock
// and bond), for a trader without options (option) and in a frame without
// the ticket's kind; the credit-server gate refuses before any ticket opens.
#include "app/document/commands/StreetBookingCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"

namespace qel {
namespace {

// Lets a case choose which kinds the frame claims to have. HasKind reads the set at each call, so
// a change made after construction still counts.
class FakeStreetBookingWindows : public FakeDocumentWindows {
public:
  bool HasKind(const std::string &kind) const override { return kinds.contains(kind); }
  std::set<std::string> kinds{StreetBookingCommands::kStockKind, StreetBookingCommands::kOptionKind,
                              StreetBookingCommands::kBondKind};
};

// Runs each case through the update methods first and the handlers second, with a fresh fake and a
// fresh refusal list, so nothing carries over between cases.
TEST(StreetBookingCommandsTest, EnablingTheGateAndTheTicketOpened) {
  using C = StreetBookingCommands;
  struct Case {
    const char *name;
    bool optionsOnly;
    bool noOptions;
    bool gateOpen;
    bool bondKind;
    std::vector<bool> enabled; // stock, option, bond
    std::vector<std::string> opened;
    size_t refusals;
  };
  // Enabling and opening are separate expectations. "gate closed" keeps all three commands enabled
  // yet expects three refusals, and "options only" greys stock and bond while their handlers,
  // called directly, still open tickets.
  const Case cases[] = {
      {"all there", false, false, true, true, {true, true, true}, {C::kStockKind, C::kOptionKind, C::kBondKind}, 0},
      {"gate closed", false, false, false, true, {true, true, true}, {}, 3},
      {"options only", true, false, true, true, {false, true, false}, {C::kStockKind, C::kOptionKind, C::kBondKind}, 0},
      {"no options", false, true, true, true, {true, false, true}, {C::kStockKind, C::kOptionKind, C::kBondKind}, 0},
      {"no bond ticket in the frame",
       false,
       false,
       true,
       false,
       {true, true, false},
       {C::kStockKind, C::kOptionKind},
       0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FakeStreetBookingWindows windows;
    if (!c.bondKind)
      windows.kinds.erase(C::kBondKind);
    std::vector<std::string> refusals;
    StreetBookingCommands commands(
        StreetBookingReads{.optionsOnly = [&] { return c.optionsOnly; },
                           .noOptionsTrader = [&] { return c.noOptions; },
                           .tarv6Available = [&] { return c.gateOpen; },
                           .reportTarv6Down = [&](const std::string &text) { refusals.push_back(text); },
                           .windows = [&]() -> DocumentWindows * { return &windows; }});
    EXPECT_EQ((std::vector<bool>{commands.OnUpdateStockOrderOnTheStreet(), commands.OnUpdateOptionOrderOnTheStreet(),
                                 commands.OnUpdateBondOrderOnTheStreet()}),
              c.enabled);
    // The handlers run in the order stock, option, bond, because the opened kinds are compared as
    // an ordered list.
    commands.OnStockOrderOnTheStreet();
    commands.OnOptionOrderOnTheStreet();
    // The fake opens any kind; a frame without one answers not opened.
    if (c.bondKind)
      commands.OnBondOrderOnTheStreet();
    std::vector<std::string> opened;
    for (const auto &[kind, argument] : windows.opened)
      opened.push_back(kind);
    EXPECT_EQ(opened, c.opened);
    // Builds as many copies of the refusal text as the case expects: 3 gives three equal strings,
    // 0 gives an empty list, which also proves that no message was reported.
    EXPECT_EQ(refusals, std::vector<std::string>(c.refusals, C::kRefusedText));
  }
}

TEST(StreetBookingCommandsTest, NoWindowPortOpensNothingAndGreys) {
  // The gate reads open and the flags are unset, which Is takes as false, so the missing windows
  // callback alone explains both results.
  StreetBookingCommands commands(StreetBookingReads{.tarv6Available = [] { return true; }});
  EXPECT_FALSE(commands.OnUpdateStockOrderOnTheStreet());
  EXPECT_FALSE(commands.OnStockOrderOnTheStreet());
}

} // namespace
} // namespace qel
