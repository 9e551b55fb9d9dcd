// The list and pair commands: the change-customer texts and elements as the
// router reads them, the customer and texts refused before anything goes
// out, the router hearing of a list before the list changes, a stopped
// change naming the orders changed and not, the list cancels with and
// without confirmation, and the commands greyed until the frame fills
// their windows.
#include "app/document/commands/ListCommands.h"

#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/testing/FakeBlotterOperations.h"
#include "app/tools/lists/OrderList.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// 10:30:15.347 in New York on 26 January 2018 (standard time).
constexpr const char *kStamp = "KTW AB xxxx R 012618 1030\n";
// The time part of an expected text, from the fixture's fixed clock: 15.347 seconds become 15.47,
// where hundredths would have given 15.34. The closing blank keeps it apart from TABLE.
constexpr const char *kTime = "103015.47 ";

// Builds a whole message around a body. The stamp ends in a newline and the next piece begins with
// one, which leaves an empty line between them. The body has to bring its own closing blank, as in
// "NOEXCUST ", or it would run into the time.
std::string Text(const std::string &body) {
  return std::string(kStamp) + "\nCC_LCL_MSG " + body + kTime + "TABLE 0.0000 NOREP";
}

// Records every message; the send numbered failAt (from 0) and all after it
// fail.
class ScriptedRouter : public OrderRouterLink {
public:
  // The defaulted equality lets a test compare whole vectors, which checks the destination, kind,
  // body and order of the messages in one step.
  struct Sent {
    std::string destination;
    char kind = 0;
    std::string body;
    bool operator==(const Sent &) const = default;
  };
  int Transmit(const std::string &destination, char kind, const std::string &body) override {
    // The call counter moves only while failAt is set, because the left side is tested first. With
    // failAt 2, sends 0 and 1 are recorded and the third returns 2 without being recorded, so
    // sent.size() ends up equal to failAt.
    if (failAt >= 0 && calls++ >= failAt)
      return 2;
    sent.push_back({destination, kind, body});
    return 0;
  }
  void RunTimerDuty() override {}
  int failAt = -1;
  int calls = 0;
  std::vector<Sent> sent;
};

// Stands in for a frame that has every window the list and pair commands use. Each run is noted by
// name in runs and answered from a field the test can set beforehand, so a test sees both which
// windows opened and in which order.
class FakeListWindows : public FakeDocumentWindows,
                        public LiztChangeCustWindow,
                        public LiztManagerWindow,
                        public LiztAnalysisWindow,
                        public ChangeLiztWindow,
                        public BasketManagerWindow,
                        public ArbChangeCustWindow,
                        public PairsManagerWindow {
public:
  FakeListWindows() {
    // The slot windows are offered by interface. An interface left out of this list would not be
    // found through the port, and its command would be greyed.
    OfferSelf<LiztChangeCustWindow, LiztManagerWindow, LiztAnalysisWindow, ChangeLiztWindow, BasketManagerWindow,
              ArbChangeCustWindow, PairsManagerWindow>(this);
    // The cancel-list window is no slot interface but is answered by its kind. It reports itself
    // opened even when the user declines; the decline is carried by the ok flag inside the output.
    Answer(kCancelLiztKind, {[this](const CancelLiztRequest &request) {
             preselected = request.current;
             return WindowAnswer<CancelListChoice>{.opened = true, .code = 1, .output = Ran("CancelLizt", cancelList)};
           }});
  }
  ListCustomerChoice RunLiztChangeCust(const std::optional<ListKey> &current) override {
    preselected = current;
    return Ran("LiztChangeCust", listCustomer);
  }
  ListManagerChoice RunLiztManager() override { return Ran("LiztManager", manager); }
  WindowShown ShowLiztAnalysis() override { return Ran("LiztAnalysis", WindowShown{true}); }
  WindowShown RunChangeLizt() override { return Ran("ChangeLizt", WindowShown{true}); }
  BasketManagerChoice RunBasketManager() override { return Ran("BasketManager", basketManager); }
  PairCustomerChoice RunArbChangeCust() override { return Ran("ArbChangeCust", pairCustomer); }
  // Notes the customer along with the call, so a test can tell that the orders moved after the
  // window had answered, and to whom.
  void ChangePairAccount(const PairCustomerChoice &choice) override {
    runs.push_back("ChangePairAccount " + choice.customer);
  }
  WindowShown ShowPairsManager() override { return Ran("PairsManager", WindowShown{true}); }

  // Names the same branch, station and id as the fixture's list, with a customer other than its
  // OLD1, so an unchanged fixture takes the path that succeeds.
  ListCustomerChoice listCustomer{.ok = true, .branch = "AB", .station = "ST1", .listId = "NA", .customer = "NEW9"};
  CancelListChoice cancelList{.ok = true, .branch = "AB", .station = "ST1", .listId = "NA", .askFirst = true};
  ListManagerChoice manager{.ok = true, .openList = true, .current = {}};
  BasketManagerChoice basketManager{.ok = true, .send = true};
  PairCustomerChoice pairCustomer{.ok = true, .branch = "AB", .station = "ST1", .pairId = "AC", .customer = "NEW9"};
  std::vector<std::string> runs;
  // Holds the list the last cancel-list or change-customer window was given. An empty value means
  // no current list was passed, or that neither window has run.
  std::optional<ListKey> preselected;

private:
  // Each window notes its run and answers as set.
  template <class Answer> Answer Ran(const char *window, Answer answer) {
    // The note is made whatever the answer says, so a window the user cancelled still counts as
    // run.
    runs.push_back(window);
    return answer;
  }
};

// By default the order belongs to the fixture's list: branch AB, station ST1, id NA, and 26
// January with the year as 18, which has to match the list date 20180126. A test makes an order
// foreign by changing one of these. The route CMS is what the fixture translates to X25.
ListOrder Order(int32_t sequence, const char *symbol, const char *listId = "NA", int64_t open = 100) {
  return ListOrder{
      .order =
          {.branch = "AB", .sequence = sequence, .symbol = symbol, .year = 18, .month = 1, .day = 26, .route = "CMS"},
      .station = "ST1",
      .listId = listId,
      .open = open};
}

// Wires real ListCommands and PairCommands to plain fields. The callables capture the fixture and
// read a field when called, so a test may change a flag, the windows or the orders after the
// commands are built.
class ListCommandsTest : public ::testing::Test {
protected:
  // Fixes the clock, since the message texts carry the time and could not be compared with
  // constants otherwise.
  ListCommandsTest() {
    plat::SystemTime utc;
    utc.wYear = 2018;
    utc.wMonth = 1;
    utc.wDay = 26;
    utc.wHour = 15; // 10:30 in New York
    utc.wMinute = 30;
    utc.wSecond = 15;
    utc.wMilliseconds = 347; // the text carries the last two digits, not hundredths
    m_clock.SetUtc(utc);
  }

  // The same set of reads serves both command classes, as it does in the module, so one flag such
  // as optionsOnly or creditUp acts on both.
  SharedCommandReads Shared() {
    return {
        .optionsOnly = [this] { return optionsOnly; },
        .creditServerUp = [this] { return creditUp; },
        .reportTarv6Down = [this](const std::string &text) { refusals.push_back(text); },
        .notifier = [this] { return static_cast<UserNotifier *>(&notifier); },
        .windows = [this] { return windows; },
        .outbox = [this] { return &outbox; },
        .stamp = [] { return std::string(kStamp); },
    };
  }
  // Returns a new object each time, with no current list and no current order list. A test that
  // depends on either must keep one object instead of calling Lists() again.
  ListCommands Lists() {
    return ListCommands(ListCommandReads(
        Shared(),
        {
            .confirmTransmit = [this] { return confirm; },
            .translateRoute = [](const std::string &route) { return route == "CMS" ? std::string("X25") : route; },
            .findList = [this](const std::string &branch, const std::string &station,
                               const std::string &id) -> std::optional<ListFacts> {
              // All three key parts must match, so changing one field of the window's choice is
              // enough to make the list unknown.
              if (list && list->branch == branch && list->station == station && list->listId == id)
                return list;
              return std::nullopt;
            },
            .setListCustomer =
                [this](const ListFacts &, const std::string &customer) {
                  // Stores how many messages the router had already taken. A count of 1 proves
                  // that the list changed after its own text and before any order's text.
                  listChanges.push_back({customer, router.sent.size()});
                },
            .orderCount = [this] { return static_cast<int32_t>(orders.size()); },
            .orderAt = [this](int32_t index) -> std::optional<ListOrder> {
              // An index outside the vector answers nullopt, as the collection does for an order
              // it no longer has.
              if (index < 0 || index >= static_cast<int32_t>(orders.size()))
                return std::nullopt;
              return orders[index];
            },
            .cancelOrder = [this](int32_t index, bool askFirst) { cancelled.emplace_back(index, askFirst); },
            .findOrderList = [this](const std::string &, const std::string &, const std::string &id) -> OrderList * {
              // Knows a single id, whatever the branch and station. Another id, such as IAAZ,
              // plays a group that is gone from the collection.
              return id == "IAAB" ? &group : nullptr;
            },
            .sendOrderListCancel = [this](OrderList &) { steps.push_back("request"); },
            .cancelOrderList = [this](OrderList &) { steps.push_back("cancels"); },
            .doBasketOrder = [this] { steps.push_back("DoBasketOrder"); },
        }));
  }
  PairCommands Pairs() {
    return PairCommands(
        PairCommandReads(Shared(), {
                                       .findPair = [this](const std::string &, const std::string &,
                                                          const std::string &id) -> std::optional<PairFacts> {
                                         // Compares the pair id and nothing else, so a test that
                                         // alters the id must alter it both here and in the
                                         // window's choice.
                                         if (pair && pair->pairId == id)
                                           return pair;
                                         return std::nullopt;
                                       },
                                       .blotter = [this] { return blotter; },
                                   }));
  }
  // Copies the texts in the order the boxes were shown, so the expected vector checks their number
  // and sequence too.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto &box : notifier.boxes)
      out.push_back(box.text);
    return out;
  }
  // Clears what a run records, but not what it is given: the orders, list, pair, flags and window
  // answers keep their last values, so a case in a loop has to set those it depends on. Objects
  // are assigned in place, which keeps the pointers held by the reads and the outbox valid.
  void Reset() {
    notifier = FakeUserNotifier{};
    router = ScriptedRouter{};
    listWindows.runs.clear();
    listChanges.clear();
    cancelled.clear();
    refusals.clear();
    steps.clear();
  }
  // A fresh run with the credit server up or down, with or without a router,
  // and the router failing the send of that index (-1: none).
  void Arrange(bool credit, bool withRouter, int failAt) {
    // Has to come first: it replaces the router, which would wipe a failAt set earlier.
    Reset();
    creditUp = credit;
    hasRouter = withRouter;
    router.failAt = failAt;
  }

  dov::ScopedBugOut bugOut;
  plat::FakeClock m_clock;
  // Takes m_clock by reference, so it must be declared after it; members are destroyed in reverse,
  // and the scope then ends before the clock does.
  plat::ScopedClock m_scoped{m_clock};
  bool optionsOnly = false;
  bool confirm = false;
  bool creditUp = true;
  bool hasRouter = true;
  FakeUserNotifier notifier;
  FakeListWindows listWindows;
  // What the commands get as the frame. Tests point it at a frame without these windows, or at
  // null, to see the commands greyed.
  DocumentWindows *windows = &listWindows;
  ScriptedRouter router;
  // Asks for the link through a callable, so hasRouter can change between runs. A null link plays
  // a missing router session.
  RouterOutbox outbox{[this]() -> OrderRouterLink * { return hasRouter ? &router : nullptr; }};
  // The date is one number, 20180126, while orders keep year, month and day apart; both must
  // describe the same day for an order to count as the list's.
  std::optional<ListFacts> list = ListFacts{
      .branch = "AB", .station = "ST1", .listId = "NA", .listName = "Tech", .customer = "OLD1", .listDate = 20180126};
  // With no creation time, the text for this pair carries the date 00000000.
  std::optional<PairFacts> pair = PairFacts{.branch = "AB", .station = "ST1", .pairId = "AC", .created = 0};
  std::vector<ListOrder> orders;
  FakeBlotterOperations blotterOperations;
  BlotterOperations *blotter = &blotterOperations;
  // A group with no orders in it, hence nothing open: the cancel command is greyed for it even
  // when it is the current group.
  OrderList group{nullptr};
  std::vector<std::pair<std::string, size_t>> listChanges; // customer, messages sent before
  std::vector<std::pair<int32_t, bool>> cancelled;
  std::vector<std::string> refusals;
  std::vector<std::string> steps;
};

// Calls the formatters directly, without the fixture, so a wrong blank or date width shows here
// rather than inside a longer message.
TEST(ListChangeCustomerTexts, BodiesAndElementAsTheRouterReadsThem) {
  struct Case {
    const char *name;
    std::string text;
    std::string expected;
  };
  // The outer blanks of the symbol are to be cut off and the inner one replaced, giving BRK_B. A
  // blank left inside would split the text, whose fields are separated by blanks.
  ChangeCustomerOrder twoDigitYear{
      .branch = "AB", .sequence = 12, .symbol = " BRK B ", .year = 18, .month = 1, .day = 26};
  ChangeCustomerOrder fourDigitYear = twoDigitYear;
  fourDigitYear.year = 2018;
  fourDigitYear.symbol = "IBM";
  plat::FileTime created = 0;
  // A time late in the day, so that a formatter shifting it forward by an hour or more would yield
  // 20180127 and fail.
  plat::SystemTime day{.wYear = 2018, .wMonth = 1, .wDay = 26, .wHour = 23, .wMinute = 59};
  ASSERT_TRUE(plat::SystemTimeToFileTime(day, created));
  // The date width differs by message: list, pair and element carry eight digits, the order's text
  // six. The two order values differ in year, 18 against 2018, and must still give the same dates
  // in both forms.
  const Case cases[] = {
      {"list: the date as eight digits", FormatListChangeBody("AB", "NA", "ST1", 20180126, "NEW9"),
       "AB 0 List_NA_ST1 20180126 NEW9 NOEXCUST "},
      {"pair with a creation time", FormatPairChangeBody("AB", "AC", "ST1", created, "NEW9"),
       "AB 0 Pair_AC_ST1 20180126 NEW9 NOEXCUST "},
      {"pair without one", FormatPairChangeBody("AB", "AC", "ST1", 0, "NEW9"),
       "AB 0 Pair_AC_ST1 00000000 NEW9 NOEXCUST "},
      {"order: six date digits, inner blank as '_'", FormatOrderChangeBody(twoDigitYear, "NEW9"),
       "AB 12 BRK_B 180126 NEW9 NOEXCUST "},
      {"order storing its century: still six digits", FormatOrderChangeBody(fourDigitYear, "NEW9"),
       "AB 12 IBM 180126 NEW9 NOEXCUST "},
      {"element: eight date digits, tail \"  /> x\"", FormatOrderChangeElement(twoDigitYear, "NEW9"),
       R"(<CUSTCHG BR="AB" SEQ="12" SYM="BRK_B" DT="20180126" CU="NEW9" EXCU="NOEXCUST" BAS="TABLE" COM="0.0000" REP="NOREP"  /> x)"},
      {"element of a four-digit year", FormatOrderChangeElement(fourDigitYear, "NEW9"),
       R"(<CUSTCHG BR="AB" SEQ="12" SYM="IBM" DT="20180126" CU="NEW9" EXCU="NOEXCUST" BAS="TABLE" COM="0.0000" REP="NOREP"  /> x)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
}

TEST(ListChangeCustomerTexts, CustomersAndFieldsThatMayNotBeSent) {
  const std::string invalid =
      "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
  // The second text is the expected refusal, and an empty one means the customer is accepted.
  // Twenty letters pass and twenty-one do not; the long value holds only valid letters, so length
  // is the one ground for refusing it.
  const std::pair<std::string, std::string> customers[] = {
      {"AB-1_C", ""},
      {std::string(20, 'A'), ""},
      {std::string(21, 'A'), "Maximum Customer length exceeded."},
      {"", "Missing Customer."},
      {"AB 1", invalid},
      {"AB\"1", invalid},
      {"AB<1", invalid},
      {"AB>1", invalid},
      {"AB1\n", invalid},
      {"AB1\r", invalid},
      {"AB.1", invalid},
  };
  for (const auto &[customer, refusal] : customers)
    EXPECT_EQ(CheckNewCustomer(customer), refusal) << customer;

  // The rule for fields is wider than the one for customers: a dot or an ampersand is allowed
  // here, while the customer AB.1 is refused above.
  for (const char *field : {"AB", "BRK.B", "M&T-A", "NA_1"})
    EXPECT_TRUE(IsSendableField(field)) << field;
  // A blank, tab or line break would split the text into other fields, and a quote or angle
  // bracket would break the element. An empty field would leave a gap between two blanks, so it is
  // refused as well.
  for (const char *field : {"", "A B", "A\"B", "A<B", "A>B", "A\nB", "A\tB"})
    EXPECT_FALSE(IsSendableField(field)) << field;
}

// Covers the whole successful run: which orders are taken, what is sent where, and when the list
// itself changes.
TEST_F(ListCommandsTest, ListAccountChangeTellsTheRouterFirstThenTheListThenEachOrder) {
  orders = {
      Order(1, "BRK B"),
      Order(2, "IBM", "NB"), // another list
      Order(3, "MSFT"),
  };
  // Each foreign order differs from the list in a single part: order 2 in the list id, order 4 in
  // the day, order 5 in the station. If one of the three comparisons were dropped, extra messages
  // would appear.
  orders.push_back(Order(4, "IBM"));
  orders.back().order.day = 25; // another day's list of the same id
  orders.push_back(Order(5, "IBM"));
  orders.back().station = "ST2";

  EXPECT_EQ(Lists().OnChangeListAccount(), ListCommands::Outcome::kDone);
  using Sent = ScriptedRouter::Sent;
  // One text for the list, then two messages for each of orders 1 and 3, makes five. An order's
  // text goes to AWY as kind L, and its element follows as kind X to the translated route, CMS
  // having become X25.
  const std::vector<Sent> expected = {
      {"AWY", 'L', Text("AB 0 List_NA_ST1 20180126 NEW9 NOEXCUST ")},
      {"AWY", 'L', Text("AB 1 BRK_B 180126 NEW9 NOEXCUST ")},
      {"X25", 'X', FormatOrderChangeElement(orders[0].order, "NEW9")},
      {"AWY", 'L', Text("AB 3 MSFT 180126 NEW9 NOEXCUST ")},
      {"X25", 'X', FormatOrderChangeElement(orders[2].order, "NEW9")},
  };
  EXPECT_EQ(router.sent, expected);
  // The list took the customer once the router had its text, before any order.
  EXPECT_EQ(listChanges, (std::vector<std::pair<std::string, size_t>>{{"NEW9", 1}}));
  // A complete change is silent; boxes are kept for refusals and failed sends.
  EXPECT_TRUE(notifier.boxes.empty());
}

// Walks the points at which a change can stop, and checks for each how much had gone out, whether
// the list changed and what the user was told.
TEST_F(ListCommandsTest, ListAccountChangeRefusalsAndFailures) {
  using Outcome = ListCommands::Outcome;
  const std::string notHooked = kNotHookedUpChangeCustomer;
  struct Case {
    const char *name;
    ListCustomerChoice choice;
    bool creditUp;
    bool hasRouter;
    int failAt;
    Outcome outcome;
    size_t sent;
    bool listChanged;
    std::vector<std::string> boxes;
  };
  // Copied before the loop overwrites the window's answer, and used as the base for the altered
  // choices.
  const ListCustomerChoice good = listWindows.listCustomer;
  ListCustomerChoice badCustomer = good;
  // The quote would close the CU attribute of the element early, so the customer has to be refused
  // before the first message.
  badCustomer.customer = "NEW\" CU=\"X";
  ListCustomerChoice unknownList = good;
  unknownList.listId = "NZ";
  ListCustomerChoice cancelledChoice = good;
  cancelledChoice.ok = false;
  // With three orders the sends are numbered 0 for the list, 1 and 2 for order 1's text and
  // element, 3 and 4 for order 2, and so on. Failing at 3 leaves AB-1 changed. Failing at 2 leaves
  // it among the unchanged, although its text had gone out: an order counts once both messages are
  // taken.
  const Case cases[] = {
      {"window cancelled", cancelledChoice, true, true, -1, Outcome::kNothing, 0, false, {}},
      {"credit server down: no window", good, false, true, -1, Outcome::kNothing, 0, false, {}},
      {"quote in the customer",
       badCustomer,
       true,
       true,
       -1,
       Outcome::kRefused,
       0,
       false,
       {"Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes."}},
      {"list gone",
       unknownList,
       true,
       true,
       -1,
       Outcome::kRefused,
       0,
       false,
       {"List NZ ST1 is no longer known.  Change Customer not sent."}},
      {"list text not taken: the list keeps its customer",
       good,
       true,
       true,
       0,
       Outcome::kSendFailed,
       0,
       false,
       {notHooked}},
      {"no router session: nothing changes", good, true, false, -1, Outcome::kSendFailed, 0, false, {notHooked}},
      {"second order's text fails",
       good,
       true,
       true,
       3,
       Outcome::kSendFailed,
       3,
       true,
       {notHooked + "\n\nOrders changed: AB-1\nOrders not changed: AB-2, AB-3"}},
      {"first order's element fails",
       good,
       true,
       true,
       2,
       Outcome::kSendFailed,
       2,
       true,
       {notHooked + ".\n\nOrders changed: none\nOrders not changed: AB-1, AB-2, AB-3"}},
  };
  // All three belong to the list, so an order named in a box as not changed was stopped by the
  // failure and not by the selection.
  orders = {Order(1, "IBM"), Order(2, "MSFT"), Order(3, "AAPL")};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.creditUp, c.hasRouter, c.failAt);
    listWindows.listCustomer = c.choice;
    EXPECT_EQ(Lists().OnChangeListAccount(), c.outcome);
    EXPECT_EQ(router.sent.size(), c.sent);
    // The list changes as soon as its own text is taken and keeps the new customer when a later
    // order fails; nothing is rolled back.
    EXPECT_EQ(!listChanges.empty(), c.listChanged);
    EXPECT_EQ(BoxTexts(), c.boxes);
    // A credit server that is down is reported through reportTarv6Down and not as a box, so it is
    // counted apart from the boxes.
    EXPECT_EQ(refusals.size(), c.creditUp ? 0u : 1u);
    if (!c.creditUp) {
      EXPECT_EQ(refusals[0], "Tarv6 connection is down.  List change account not allowed.");
      // The server is checked before the window opens, so the user is not asked for a customer
      // that could not be sent.
      EXPECT_TRUE(listWindows.runs.empty());
    }
  }
}

TEST_F(ListCommandsTest, ListTextsWithCharactersThatMayNotBeSent) {
  // The list's own texts: nothing is sent.
  list->station = "ST1 X";
  // The choice has to carry the same altered station as the list. Otherwise the list would not be
  // found and the run would end in the refusal for an unknown list, which has the same outcome but
  // another text.
  listWindows.listCustomer.station = "ST1 X";
  EXPECT_EQ(Lists().OnChangeListAccount(), ListCommands::Outcome::kRefused);
  EXPECT_TRUE(router.sent.empty());
  EXPECT_TRUE(listChanges.empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{ListCommands::kRefusedText});

  // One order's symbol: that order is reported and never sent, the others go.
  Reset();
  list->station = "ST1";
  listWindows.listCustomer.station = "ST1";
  // The quote and the angle bracket stand in the second and third order, so the test also shows
  // that the run goes on past refused orders to the fourth.
  orders = {Order(1, "IBM"), Order(2, "A\"B"), Order(3, "MS<FT")};
  orders.push_back(Order(4, "AAPL"));
  // The outcome is kRefused although two orders were changed; kSendFailed is kept for a send that
  // did not succeed.
  EXPECT_EQ(Lists().OnChangeListAccount(), ListCommands::Outcome::kRefused);
  // One list text plus two messages each for orders 1 and 4 gives five. Order 4's text is
  // therefore at index 3, directly after order 1's element at index 2.
  ASSERT_EQ(router.sent.size(), 5u);
  EXPECT_EQ(router.sent[3].body, Text("AB 4 AAPL 180126 NEW9 NOEXCUST "));
  // The two refused orders share a single box, shown with the lists of changed and unchanged
  // orders, instead of one box apiece.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"An order of the list holds a character that may not be sent.  "
                                                 "Change Customer not sent for it.\n\n"
                                                 "Orders changed: AB-1, AB-4\nOrders not changed: AB-2, AB-3"});
}

TEST_F(ListCommandsTest, CancelListCancelsTheListsOpenOrdersAfterTheQuestion) {
  // The question shows the list's name, Tech, after the label List ID, and not its id NA.
  const std::string question = "You are about to CANCEL\n\nList ID Tech\n\nDo you wish to continue?";
  // Orders 1 and 4 remain. Order 2 has nothing open and order 3 is in another list, so the
  // expected cancels name the positions 0 and 3, not the sequence numbers.
  orders = {Order(1, "IBM"), Order(2, "IBM", "NA", 0), Order(3, "IBM", "NB"), Order(4, "MSFT", "NA", 5)};
  struct Case {
    const char *name;
    bool confirm;
    bool askFirst;
    std::vector<int> answers;
    std::vector<std::pair<int32_t, bool>> cancelled;
    std::vector<std::string> boxes;
  };
  // Two separate settings meet here. The confirm flag decides whether one question is asked for
  // the whole list; askFirst is the window's choice and is handed on unchanged to every single
  // cancel. Answering No stops the run before the first cancel, whatever askFirst says.
  const Case cases[] = {
      {"no question, each cancel asks", false, true, {}, {{0, true}, {3, true}}, {}},
      {"no question, no asking", false, false, {}, {{0, false}, {3, false}}, {}},
      {"question answered Yes", true, false, {plat::kIdYes}, {{0, false}, {3, false}}, {question}},
      {"question answered No", true, true, {plat::kIdNo}, {}, {question}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    confirm = c.confirm;
    listWindows.cancelList.askFirst = c.askFirst;
    // Must follow Reset, which replaces the notifier and would drop the prepared answers.
    notifier.answers.assign(c.answers.begin(), c.answers.end());
    Lists().OnListsCancelList();
    EXPECT_EQ(cancelled, c.cancelled);
    EXPECT_EQ(BoxTexts(), c.boxes);
  }
  EXPECT_TRUE(router.sent.empty());
}

TEST_F(ListCommandsTest, CancelListWindowPreselectsTheCurrentList) {
  // One object is kept through the test, because the current list lives in it.
  ListCommands lists = Lists();
  // The window is declined, so nothing is cancelled, but it still records the list it was given.
  listWindows.cancelList.ok = false;
  lists.OnListsCancelList();
  EXPECT_EQ(listWindows.preselected, std::nullopt);
  lists.SetCurrentList({.branch = "AB", .station = "ST1", .listId = "NA"});
  lists.OnListsCancelList();
  EXPECT_EQ(listWindows.preselected, (ListKey{.branch = "AB", .station = "ST1", .listId = "NA"}));
  EXPECT_TRUE(cancelled.empty());
}

TEST_F(ListCommandsTest, TheListManagersChoiceBecomesTheCurrentListTheOtherWindowsPreselect) {
  ListCommands lists = Lists();
  const ListKey chosen{.branch = "AB", .station = "ST1", .listId = "NB"};
  // Closed with Close: the row the user clicked is current all the same.
  listWindows.manager = {.ok = false, .openList = false, .current = chosen};
  lists.OnListManager();
  EXPECT_EQ(lists.CurrentList(), chosen);
  // Declining the change keeps the run short: the preselected list is what matters here, and no
  // message is needed to see it.
  listWindows.listCustomer.ok = false;
  lists.OnChangeListAccount();
  EXPECT_EQ(listWindows.preselected, chosen);
  // A manager closed with no list chosen keeps the current one.
  listWindows.manager = {.ok = false, .openList = false, .current = std::nullopt};
  // The manager's empty choice is not the same as clearing: the current list stays until another
  // is set or ClearCurrentList is called.
  lists.OnListManager();
  EXPECT_EQ(lists.CurrentList(), chosen);
}

TEST_F(ListCommandsTest, CancelOrderListSendsTheRequestThenCancelsUnlessDeclined) {
  ListCommands lists = Lists();
  // No current group: greyed and nothing done.
  EXPECT_FALSE(lists.OnUpdateListsCancelOrderList());
  EXPECT_EQ(lists.OnListsCancelOrderList(), ListCommands::Outcome::kNothing);
  lists.SetCurrentOrderList("AB", "ST1", "IAAZ"); // gone from the collection
  EXPECT_EQ(lists.OnListsCancelOrderList(), ListCommands::Outcome::kNothing);
  // A group with nothing open is greyed.
  lists.SetCurrentOrderList("AB", "ST1", "IAAB");
  // The question names the group by this key, so it has to be set before the confirmed cases run.
  group.m_key = "AB_ST1_IAAB";
  // The group is found this time, but none of its orders is open, so the command stays greyed.
  EXPECT_FALSE(lists.OnUpdateListsCancelOrderList());

  const std::string question = "You are about to CANCEL\n\nOrder List ID AB_ST1_IAAB\n\nDo you wish to continue?";
  struct Case {
    const char *name;
    bool confirm;
    std::vector<int> answers;
    std::vector<std::string> steps;
    std::vector<std::string> boxes;
  };
  // The request for the whole group goes to the routes before the single cancels, and a No stops
  // both.
  const Case cases[] = {
      {"no question", false, {}, {"request", "cancels"}, {}},
      {"Yes", true, {plat::kIdYes}, {"request", "cancels"}, {question}},
      {"No", true, {plat::kIdNo}, {}, {question}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    confirm = c.confirm;
    notifier.answers.assign(c.answers.begin(), c.answers.end());
    // Runs the verb although its update would grey it: the group still has nothing open. The verb
    // asks for a current group that exists and leaves the check for open orders to the update.
    lists.OnListsCancelOrderList();
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(BoxTexts(), c.boxes);
  }
}

// The runs show the order of events: the window first, then ChangePairAccount, which moves the
// pair's orders and is expected only where the router took the text.
TEST_F(ListCommandsTest, PairAccountChangeTellsTheRouterBeforeThePairsOrdersMove) {
  using Outcome = PairCommands::Outcome;
  const std::string notHooked = kNotHookedUpChangeCustomer;
  PairCustomerChoice badCustomer = listWindows.pairCustomer;
  // One letter over the limit of twenty, with nothing else wrong in the value.
  badCustomer.customer = std::string(21, 'A');
  struct Case {
    const char *name;
    PairCustomerChoice choice;
    bool creditUp;
    bool hasRouter;
    int failAt;
    Outcome outcome;
    std::vector<std::string> runs;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"sent, then the orders move",
       listWindows.pairCustomer,
       true,
       true,
       -1,
       Outcome::kDone,
       {"ArbChangeCust", "ChangePairAccount NEW9"},
       {}},
      {"credit server down", listWindows.pairCustomer, false, true, -1, Outcome::kNothing, {}, {}},
      {"customer too long",
       badCustomer,
       true,
       true,
       -1,
       Outcome::kRefused,
       {"ArbChangeCust"},
       {"Maximum Customer length exceeded."}},
      {"router refuses: the orders stay",
       listWindows.pairCustomer,
       true,
       true,
       0,
       Outcome::kSendFailed,
       {"ArbChangeCust"},
       {notHooked}},
      {"no router session",
       listWindows.pairCustomer,
       true,
       false,
       -1,
       Outcome::kSendFailed,
       {"ArbChangeCust"},
       {notHooked}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Arrange(c.creditUp, c.hasRouter, c.failAt);
    listWindows.pairCustomer = c.choice;
    EXPECT_EQ(Pairs().OnChangePairAccount(), c.outcome);
    EXPECT_EQ(listWindows.runs, c.runs);
    EXPECT_EQ(BoxTexts(), c.boxes);
    // A pair sends a single text to the router, unlike a list, which sends messages for its orders
    // too. In the other outcomes nothing may have been taken.
    if (c.outcome == Outcome::kDone) {
      ASSERT_EQ(router.sent.size(), 1u);
      EXPECT_EQ(router.sent[0], (ScriptedRouter::Sent{"AWY", 'L', Text("AB 0 Pair_AC_ST1 00000000 NEW9 NOEXCUST ")}));
    } else {
      EXPECT_TRUE(router.sent.empty());
    }
    // As with lists, a server that is down is reported before the window opens, which is why that
    // case expects no runs.
    if (!c.creditUp)
      EXPECT_EQ(refusals, std::vector<std::string>{"Tarv6 connection is down.  Pairs change account not allowed."});
  }
  // A pair id that would split the text.
  Reset();
  // Changed on both sides, so the pair is still found and the refusal comes from the blank in its
  // id rather than from an unknown pair.
  pair->pairId = "A C";
  listWindows.pairCustomer.pairId = "A C";
  EXPECT_EQ(Pairs().OnChangePairAccount(), Outcome::kRefused);
  EXPECT_TRUE(router.sent.empty());
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{PairCommands::kRefusedText});
}

TEST_F(ListCommandsTest, ManagersAndWindowsOpenPastTheirGates) {
  struct Case {
    const char *name;
    // The commands in this table share one signature, so a member pointer lets them run through
    // the same loop.
    void (ListCommands::*command)();
    ListManagerChoice manager;
    BasketManagerChoice basket;
    bool creditUp;
    std::vector<std::string> runs;
    std::vector<std::string> steps;
    std::vector<std::string> refusals;
  };
  const ListManagerChoice open{.ok = true, .openList = true, .current = {}};
  const ListManagerChoice keep{.ok = true, .openList = false, .current = {}};
  const BasketManagerChoice send{.ok = true, .send = true};
  // The send flag is left set although the window was cancelled, to show that it counts for
  // nothing without ok.
  const BasketManagerChoice noSend{.ok = false, .send = true};
  // The place of the server check differs. The list and basket managers open first and are stopped
  // when they go on to the analysis or the sending, so their window appears in the runs. The list
  // analysis and the change window are checked before they open and leave the runs empty.
  const Case cases[] = {
      {"list manager opens the analysis",
       &ListCommands::OnListManager,
       open,
       send,
       true,
       {"LiztManager", "LiztAnalysis"},
       {},
       {}},
      {"list manager without opening", &ListCommands::OnListManager, keep, send, true, {"LiztManager"}, {}, {}},
      {"list manager, server down",
       &ListCommands::OnListManager,
       open,
       send,
       false,
       {"LiztManager"},
       {},
       {"Tarv6 connection is down.  List may not be created/sent."}},
      {"list analysis, server down",
       &ListCommands::OnListAnalysis,
       open,
       send,
       false,
       {},
       {},
       {"Tarv6 connection is down.  List order not allowed."}},
      {"change list", &ListCommands::OnChangeList, open, send, true, {"ChangeLizt"}, {}, {}},
      {"change list, server down",
       &ListCommands::OnChangeList,
       open,
       send,
       false,
       {},
       {},
       {"Tarv6 connection is down.  List change NOT SENT."}},
      {"basket manager sends",
       &ListCommands::OnBasketManager,
       open,
       send,
       true,
       {"BasketManager"},
       {"DoBasketOrder"},
       {}},
      {"basket manager cancelled", &ListCommands::OnBasketManager, open, noSend, true, {"BasketManager"}, {}, {}},
      {"basket manager, server down",
       &ListCommands::OnBasketManager,
       open,
       send,
       false,
       {"BasketManager"},
       {},
       {"Tarv6 connection is down.  Basket NOT SENT."}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    creditUp = c.creditUp;
    listWindows.manager = c.manager;
    listWindows.basketManager = c.basket;
    ListCommands lists = Lists();
    (lists.*c.command)();
    EXPECT_EQ(listWindows.runs, c.runs);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(refusals, c.refusals);
  }
}

TEST_F(ListCommandsTest, CommandsGreyedUntilTheFrameFillsTheirWindowsAndInOptionsOnly) {
  // Builds new commands on every call, so the changed flag or frame is read afresh. The order of
  // the eight answers is what the expected vectors below rely on.
  auto enabled = [this] {
    ListCommands lists = Lists();
    PairCommands pairs = Pairs();
    return std::vector<bool>{lists.OnUpdateChangeListAccount(), lists.OnUpdateListsCancelList(),
                             lists.OnUpdateListManager(),       lists.OnUpdateListAnalysis(),
                             lists.OnUpdateChangeList(),        lists.OnUpdateBasketManager(),
                             pairs.OnUpdateChangePairAccount(), pairs.OnUpdatePairsManager()};
  };
  EXPECT_EQ(enabled(), std::vector<bool>(8, true));
  optionsOnly = true;
  // In options-only mode three of the eight stay enabled: the two customer changes, for a list and
  // for a pair, and the list change window.
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false, true, false, true, false}));
  optionsOnly = false;
  // A frame that offers none of the windows. The port itself is there, so the commands have to
  // look for their window and not merely for a frame.
  FakeDocumentWindows plain;
  windows = &plain;
  EXPECT_EQ(enabled(), std::vector<bool>(8, false));
  // Run anyway (a posted command): nothing opens, nothing is sent.
  ListCommands lists = Lists();
  EXPECT_EQ(lists.OnChangeListAccount(), ListCommands::Outcome::kNothing);
  EXPECT_EQ(lists.OnListsCancelList(), ListCommands::Outcome::kNothing);
  EXPECT_EQ(Pairs().OnChangePairAccount(), PairCommands::Outcome::kNothing);
  // Without any frame the updates must answer false instead of reaching through a null pointer.
  windows = nullptr;
  EXPECT_EQ(enabled(), std::vector<bool>(8, false));
  EXPECT_TRUE(router.sent.empty());
  EXPECT_TRUE(refusals.empty());
}

TEST_F(ListCommandsTest, BlotterPairVerbsActOnlyOnPairRowsWithOneActivated) {
  using K = PairActionKind;
  const std::vector<K> all = {K::kPause, K::kUnpause, K::kStop, K::kShowDetail};
  struct Case {
    const char *name;
    PairSelection selection;
    std::vector<bool> enabled; // pause, unpause, stop, P&L
    bool acts;
  };
  // The three flags of a selection stand, in order, for rows being selected, for all of them being
  // pairs, and for one being activated, as the case names show. The activated flag is the one the
  // P&L entry does without when it is enabled.
  const Case cases[] = {
      {"pair rows, one activated", {true, true, true}, {true, true, true, true}, true},
      {"pair rows, none activated: only P&L enabled, and it does nothing",
       {true, true, false},
       {false, false, false, true},
       false},
      {"a row that is no pair", {true, false, true}, {false, false, false, false}, false},
      {"no selection", {false, true, true}, {false, false, false, false}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place, so the blotter pointer still leads to it and the actions recorded by the
    // previous case are gone.
    blotterOperations = FakeBlotterOperations{};
    blotterOperations.pairs = c.selection;
    PairCommands pairs = Pairs();
    std::vector<bool> enabled;
    for (K action : all) {
      // The verb is run whatever the update answered. This shows that it checks the selection
      // itself, as it must for P&L, which can be enabled and still do nothing.
      enabled.push_back(pairs.OnUpdatePairAction(action));
      pairs.OnPairAction(action);
    }
    EXPECT_EQ(enabled, c.enabled);
    // Where the verbs act, the four kinds must arrive unchanged and in the order they were run;
    // otherwise nothing may reach the blotter.
    EXPECT_EQ(blotterOperations.pairActions, c.acts ? all : std::vector<K>{});
  }
  // Without the blotter's operations: greyed, and a posted command does
  // nothing.
  blotter = nullptr;
  EXPECT_FALSE(Pairs().OnUpdatePairAction(K::kShowDetail));
  Pairs().OnPairAction(K::kStop);
}

} // namespace
} // namespace qel
