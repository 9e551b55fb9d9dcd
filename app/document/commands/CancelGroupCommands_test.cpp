// The spread and basket cancels: the choice from the frame's window, the
// confirmation, the texts refused before anything is sent, the one cancel
// element of a spread (its legs cancelled only once it left) and the single
// cancels of a basket's open orders.
#include "app/document/commands/CancelGroupCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// Plays both windows at once: by inheritance it is the view the spread command looks up, and
// through a registered answer it is the basket window. A test sets spread or basket before running
// a command and can read the run counters afterwards.
class FakeCancelWindows : public FakeDocumentWindows, public CancelSpreadWindow {
public:
  FakeCancelWindows() {
    OfferSelf<CancelSpreadWindow>(this);
    // The handler reads basket when the window is opened, so a test may change it between runs.
    // opened stays true even for a dismissed basket window, which leaves output.ok as the flag
    // that ends the command.
    Answer(kCancelBasketKind, {[this](const NoWindowRecord &) {
             ++basketRuns;
             return WindowAnswer<CancelBasketChoice>{.opened = true, .code = basket.ok ? 1 : 2, .output = basket};
           }});
  }
  CancelSpreadChoice RunCancelSpreadOrder() override {
    ++spreadRuns;
    return spread;
  }
  CancelSpreadChoice spread{.ok = true, .branch = "BR1", .station = "ST1", .groupId = "B0007"};
  CancelBasketChoice basket{.ok = true, .branch = "BR1", .station = "ST1", .basketId = "AB", .askFirst = true};
  int spreadRuns = 0;
  int basketRuns = 0;
};

// Gives the commands a settings flag, windows, a spread book, a router link and an order list that
// a test can change at will. The pointers windows and spreads may be set to null to play a part
// that is not there yet.
class CancelGroupTest : public ::testing::Test {
protected:
  // The callbacks read the fixture's members at call time, so each test can build a new object per
  // call and still see its latest changes. cancelOrder only records the index and flag; it leaves
  // orders untouched.
  CancelGroupCommands Commands() {
    return CancelGroupCommands(CancelGroupReads{
        .confirmTransmit = [this] { return confirm; },
        .notifier = [this] { return static_cast<UserNotifier *>(&notifier); },
        .windows = [this] { return windows; },
        .spreads = [this] { return spreads; },
        .outbox = [this] { return &outbox; },
        .orderCount = [this] { return static_cast<int32_t>(orders.size()); },
        .orderAt = [this](int32_t index) -> std::optional<CancelCandidate> {
          // Keeps the contract of orderAt: an index outside the list gives nullopt, not an
          // out-of-range access.
          if (index < 0 || index >= static_cast<int32_t>(orders.size()))
            return std::nullopt;
          return orders[index];
        },
        .cancelOrder = [this](int32_t index, bool askFirst) { cancelled.emplace_back(index, askFirst); }});
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto &box : notifier.boxes)
      out.push_back(box.text);
    return out;
  }

  void SetUp() override {
    // The map key and the spread's own key differ on purpose of the check: finding "ST1_B0007" in
    // legsCancelled shows that the key of the facts was passed on, not the group id.
    book.spreads["B0007"] = SpreadFacts{.key = "ST1_B0007",
                                        .symbol = "IBM",
                                        .destination = "CBOE",
                                        .branch = "BR1",
                                        .station = "ST1",
                                        .groupId = "B0007"};
  }

  dov::ScopedBugOut bugOut;
  bool confirm = false;
  bool hasRouter = true;
  FakeUserNotifier notifier;
  FakeCancelWindows cancelWindows;
  DocumentWindows *windows = &cancelWindows;
  FakeSpreadBook book;
  SpreadBook *spreads = &book;
  RecordingRouterLink router;
  // The outbox is the production class over a recording link. Its lambda asks hasRouter at each
  // call, so a test can drop the session without building a new outbox.
  RouterOutbox outbox{[this]() -> OrderRouterLink * { return hasRouter ? &router : nullptr; }};
  std::vector<CancelCandidate> orders;
  std::vector<std::pair<int32_t, bool>> cancelled;
};

constexpr const char *kSpreadQuestion = "You are about to CANCEL\n\nSpread B0007 ST1\n\nDo you wish to continue?";

// Each row makes the same choice and varies the question, the destination and the router. The
// outcome, the boxes, the element sent and the legs cancelled are checked together, since the legs
// may change only when an element left.
TEST_F(CancelGroupTest, SpreadCancelSendsOneElementThenCancelsTheLegs) {
  using Outcome = CancelGroupCommands::Outcome;
  struct Case {
    const char *name;
    bool confirm;
    std::vector<int> answers;
    std::string destination; // of the spread's legs
    int sendResult;
    bool hasRouter;
    Outcome outcome;
    std::vector<std::string> boxes;
    // Empty is the marker for "nothing sent", so it cannot also mean an empty destination. That
    // row expects "?", which is what the link receives when the legs have none.
    std::string sentTo; // empty: nothing sent
  };
  const std::string sendError = CancelGroupCommands::kSendError;
  const Case cases[] = {
      {"no confirmation asked", false, {}, "CBOE", 0, true, Outcome::kSent, {}, "CBOE"},
      {"confirmed", true, {plat::kIdYes}, "CBOE", 0, true, Outcome::kSent, {kSpreadQuestion}, "CBOE"},
      {"confirmation refused", true, {plat::kIdNo}, "CBOE", 0, true, Outcome::kNothing, {kSpreadQuestion}, ""},
      {"legs without a destination", false, {}, "", 0, true, Outcome::kSent, {}, "?"},
      {"router refuses the send", false, {}, "CBOE", 10054, true, Outcome::kSendFailed, {sendError}, ""},
      {"no router session", false, {}, "CBOE", 0, false, Outcome::kSendFailed, {sendError}, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    confirm = c.confirm;
    hasRouter = c.hasRouter;
    notifier = FakeUserNotifier{};
    notifier.answers.assign(c.answers.begin(), c.answers.end());
    // Assigned in place, so the address the outbox lambda returns stays valid while earlier sends
    // and results are wiped.
    router = RecordingRouterLink{};
    router.result = c.sendResult;
    // Changed in the book and not in the choice, because the command takes the destination from
    // the spread it looked up.
    book.spreads["B0007"].destination = c.destination;
    book.legsCancelled.clear();

    EXPECT_EQ(Commands().OnCancelSpreadOrder(), c.outcome);
    EXPECT_EQ(BoxTexts(), c.boxes);
    if (c.sentTo.empty()) {
      EXPECT_TRUE(router.sent.empty());
      EXPECT_TRUE(book.legsCancelled.empty()) << "the legs stay open when the router never heard of the cancel";
    } else {
      // ASSERT stops the test here, as the lines below index the first element.
      ASSERT_EQ(router.sent.size(), 1u);
      EXPECT_EQ(router.sent[0].destination, c.sentTo);
      EXPECT_EQ(router.sent[0].type, 'X');
      // The destination travels beside the body, not in it; the body carries only the branch,
      // station and group id that IsPlainText has checked.
      EXPECT_EQ(router.sent[0].body, R"(<Spread MTy="X" Brn="BR1" Sta="ST1" Grp="B0007" /> x)");
      EXPECT_EQ(book.legsCancelled, std::vector<std::string>{"ST1_B0007"});
    }
  }
  // The question is a Yes/No with the question icon; the error box is
  // system-modal.
  confirm = true;
  notifier = FakeUserNotifier{};
  notifier.answers = {plat::kIdYes};
  // The send fails in this run: the last row left hasRouter false, and the result is not 0 either.
  // One call thus yields both boxes, the question first and the error second.
  router.result = 5;
  Commands().OnCancelSpreadOrder();
  ASSERT_EQ(notifier.boxes.size(), 2u);
  EXPECT_EQ(notifier.boxes[0].kind, plat::kMbYesNo | plat::kMbIconQuestion);
  EXPECT_EQ(notifier.boxes[1].kind, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// The question is switched on and a Yes is ready for each row, so a check that came too late would
// show up as a second box or as an element sent.
TEST_F(CancelGroupTest, SpreadCancelRefusesBeforeAnythingIsSent) {
  struct Case {
    const char *name;
    CancelSpreadChoice choice;
  };
  // Each row has one reason to stop. The dismissed window carries valid texts, so only ok ends it;
  // the quote would close the attribute and add a second Grp; "B0099" passes the character check
  // and fails at the lookup in the book.
  const Case cases[] = {
      {"window cancelled", {.ok = false, .branch = "BR1", .station = "ST1", .groupId = "B0007"}},
      {"quote in the group id", {.ok = true, .branch = "BR1", .station = "ST1", .groupId = "B0007\" Grp=\"X"}},
      {"angle bracket in the station", {.ok = true, .branch = "BR1", .station = "ST1/><A", .groupId = "B0007"}},
      {"line end in the branch", {.ok = true, .branch = "BR1\n", .station = "ST1", .groupId = "B0007"}},
      {"empty branch", {.ok = true, .branch = "", .station = "ST1", .groupId = "B0007"}},
      {"spread no longer open", {.ok = true, .branch = "BR1", .station = "ST1", .groupId = "B0099"}},
  };
  confirm = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    notifier = FakeUserNotifier{};
    notifier.answers = {plat::kIdYes};
    cancelWindows.spread = c.choice;
    const CancelGroupCommands::Outcome outcome = Commands().OnCancelSpreadOrder();
    EXPECT_TRUE(router.sent.empty());
    EXPECT_TRUE(book.legsCancelled.empty());
    // A dismissed window is the user's own decision and stays silent, while a refused choice is
    // explained in a box.
    if (!c.choice.ok) {
      EXPECT_EQ(outcome, CancelGroupCommands::Outcome::kNothing);
      EXPECT_TRUE(notifier.boxes.empty());
    } else {
      // One error box, never the question.
      EXPECT_EQ(outcome, CancelGroupCommands::Outcome::kRefused);
      ASSERT_EQ(notifier.boxes.size(), 1u);
      EXPECT_EQ(notifier.boxes[0].kind & plat::kMbIconError, plat::kMbIconError);
    }
  }
}

TEST_F(CancelGroupTest, CommandsGreyedUntilTheFrameFillsTheirWindows) {
  EXPECT_TRUE(Commands().OnUpdateCancelSpreadOrder());
  EXPECT_TRUE(Commands().OnUpdateCancelBasket());
  // The spread book is not there yet: nothing to find a spread in.
  spreads = nullptr;
  EXPECT_FALSE(Commands().OnUpdateCancelSpreadOrder());
  EXPECT_EQ(Commands().OnCancelSpreadOrder(), CancelGroupCommands::Outcome::kNothing);
  // Zero runs prove that the missing book was noticed before the window was opened.
  EXPECT_EQ(cancelWindows.spreadRuns, 0);
  spreads = &book;
  // A frame without the two windows.
  FakeDocumentWindows plain;
  // plain offers neither the spread view nor an answer for the basket kind. The pointer to this
  // local is replaced before the test ends.
  windows = &plain;
  EXPECT_FALSE(Commands().OnUpdateCancelSpreadOrder());
  EXPECT_FALSE(Commands().OnUpdateCancelBasket());
  EXPECT_EQ(Commands().OnCancelSpreadOrder(), CancelGroupCommands::Outcome::kNothing);
  EXPECT_EQ(Commands().OnCancelBasket(), CancelGroupCommands::Outcome::kNothing);
  windows = nullptr;
  EXPECT_FALSE(Commands().OnUpdateCancelBasket());
  EXPECT_EQ(Commands().OnCancelBasket(), CancelGroupCommands::Outcome::kNothing);
  EXPECT_TRUE(router.sent.empty());
  EXPECT_TRUE(cancelled.empty());
}

// Orders 0, 4 and 10 pass; each of the others breaks exactly one condition of the loop, so
// dropping a condition makes its row fail. Order 4 has the id "ABB" and passes because only the
// first two letters are compared, and order 10 has the smallest open quantity that still counts.
TEST_F(CancelGroupTest, BasketCancelsEachOpenOrderOfTheBasketOnce) {
  orders = {
      {.branch = "BR1", .station = "ST1", .basketId = "AB", .open = 100},                // 0 cancelled
      {.branch = "BR2", .station = "ST1", .basketId = "AB", .open = 100},                // other branch
      {.branch = "BR1", .station = "ST2", .basketId = "AB", .open = 100},                // other station
      {.branch = "BR1", .station = "ST1", .basketId = "AC", .open = 100},                // other basket
      {.branch = "BR1", .station = "ST1", .basketId = "ABB", .open = 40},                // 4 back-out order
      {.branch = "BR1", .station = "ST1", .basketId = "AB", .open = 0},                  // done
      {.branch = "BR1", .station = "ST1", .basketId = "AB", .open = -5},                 // over-filled
      {.branch = "BR1", .station = "ST1", .basketId = "AB", .open = 100, .child = true}, // a parent's child
      {.branch = "BR1", .station = "ST1", .basketId = "", .open = 100},                  // no basket
      {.branch = "BR1", .station = "ST1", .basketId = "A", .open = 100},                 // one letter
      {.branch = "BR1", .station = "ST1", .basketId = "AB", .open = 1},                  // 10 cancelled
  };
  struct Case {
    const char *name;
    bool confirm;
    std::vector<int> answers;
    bool askFirst;
    std::vector<std::pair<int32_t, bool>> cancelled;
  };
  // The flag recorded with each index has to equal askFirst of the choice, whether or not the
  // group question was asked. The last row shows that a No stops the loop before its first order.
  const Case cases[] = {
      {"no confirmation, no ask-first", false, {}, false, {{0, false}, {4, false}, {10, false}}},
      {"confirmed, ask each first", true, {plat::kIdYes}, true, {{0, true}, {4, true}, {10, true}}},
      {"confirmation refused", true, {plat::kIdNo}, true, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    confirm = c.confirm;
    notifier = FakeUserNotifier{};
    notifier.answers.assign(c.answers.begin(), c.answers.end());
    cancelWindows.basket.askFirst = c.askFirst;
    cancelled.clear();
    Commands().OnCancelBasket();
    // Compares indexes, flags and sequence at once, so an order cancelled twice or out of turn
    // fails too.
    EXPECT_EQ(cancelled, c.cancelled);
    if (c.confirm) {
      ASSERT_EQ(notifier.boxes.size(), 1u);
      EXPECT_EQ(notifier.boxes[0].text, "You are about to CANCEL\n\nBasket ID AB\n\nDo you wish to continue?");
      EXPECT_EQ(notifier.boxes[0].kind, plat::kMbYesNo | plat::kMbIconQuestion);
    } else {
      EXPECT_TRUE(notifier.boxes.empty());
    }
  }
}

// The two orders are chosen to match a short id: without the length check, "" would cancel order 0
// and "A" would cancel order 1.
TEST_F(CancelGroupTest, BasketCancelRefusesAChoiceThatWouldMatchOtherOrders) {
  orders = {{.branch = "BR1", .station = "ST1", .basketId = "", .open = 100},
            {.branch = "BR1", .station = "ST1", .basketId = "A", .open = 100}};
  // "" and "A" fall to the length or empty check. "A\"" and "A<" are long enough and fail on their
  // second character. "AB\n" has a plain prefix and is still refused, because the whole id is
  // checked and not just the two letters compared.
  for (const char *id : {"", "A", "A\"", "A<", "AB\n"}) {
    SCOPED_TRACE(id);
    notifier = FakeUserNotifier{};
    cancelWindows.basket.basketId = id;
    EXPECT_EQ(Commands().OnCancelBasket(), CancelGroupCommands::Outcome::kRefused);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{CancelGroupCommands::kRefusedText});
    EXPECT_TRUE(cancelled.empty());
  }
  // The id is valid again, so ok alone is what ends this run.
  cancelWindows.basket.basketId = "AB";
  cancelWindows.basket.ok = false;
  EXPECT_EQ(Commands().OnCancelBasket(), CancelGroupCommands::Outcome::kNothing);
  EXPECT_TRUE(cancelled.empty());
}

} // namespace
} // namespace qel
