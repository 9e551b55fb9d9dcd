/*
 * Runs the desk's answers to customer orders against in-memory fakes of the order, the station and
 * the book window, and reads back the messages they produce. A test registers an order through the
 * fixture, which also stores its request in a real QelBookController, then calls BookActions and
 * inspects what the station recorded. Successful answers arrive as pairs, the branch copy at an
 * even index and the book copy right after it. The order fake never changes by itself after a
 * send, so quantities that move on between two messages come from BookActions. Scripted send
 * results and dialog answers are used up in order, and success or Yes follows once they run out.
 */
#include "app/tools/deskbook/BookActions.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "libdov/dialect/DovFix.h"

namespace qel {

namespace {

// An order whose state is plain fields, so a test can set up combinations directly. The defaults
// describe an untouched order for 500 at 12.5 with a live route and branch.
struct BookActionsOrder : BookOrderView {
  // priceText is independent of Price(), which stays 12.5. A test that sets "MKT" therefore shows
  // that the text decides whether an order has a limit.
  std::string name, branch = "ABC", route = "BOOK1", extra, priceText = "12.5", pendingKey, crossKey;
  // The chain figures and leaves are stored apart from quantity and executed, and nothing keeps
  // them in step. A test that changes one has to set the others it depends on.
  int32_t capacity = 1, quantity = 500, executed = 0, chainQuantity = 500, chainExecuted = 0, leaves = 500,
          executions = 0;
  bool stock = true;
  double quote = 0;
  bool streetOpen = false;
  std::vector<BookActionExecution> records;
  BookActionsOrder *replaced = nullptr, *partner = nullptr;

  // Moves the own and the chain execution together and derives leaves, so Executed(100) on 500
  // leaves 400. Tests that need leaves to disagree with quantity minus executed set the fields
  // themselves.
  void Executed(int32_t amount) {
    executed = chainExecuted = amount;
    leaves = quantity - amount;
  }

  std::string Name() override { return name; }
  std::string Branch() override { return branch; }
  int32_t Sequence() override { return 3; }
  std::string Route() override { return route; }
  int32_t Capacity() override { return capacity; }
  bool IsStock() override { return stock; }
  bool IsBuy() override { return true; }
  double Price() override { return 12.5; }
  double Markup() override { return -1; }
  std::string Trader() override { return "JOE"; }
  int32_t OrderDate() override { return 20261217; }
  bool HasCustomerExtraR() override { return false; }
  int32_t Quantity() override { return quantity; }
  int32_t ExecutedQuantity() override { return executed; }
  int32_t ChainQuantity() override { return chainQuantity; }
  int32_t ChainExecutedQuantity() override { return chainExecuted; }
  int32_t LeavesQuantity() override { return leaves; }
  int32_t PendingCancelQuantity() override { return 0; }
  double AveragePrice() override { return 0; }
  int32_t ExecutionCount() override { return executions; }
  std::string CustomerExtra() override { return extra; }
  std::string CancelRequestName() override { return ""; }
  BookOrderView *ReplacedOrder() override { return replaced; }
  BookOrderView *ReplacingOrder() override { return nullptr; }
  BookOrderView *Replacement() override { return nullptr; }
  BookOrderView *LinkedBookOrder() override { return nullptr; }
};

// One recorded message. The text is the finished wire text, so tests check what would be
// transmitted and not the answer structure behind it.
struct BookActionsSent {
  // Through the send path that the credit-limit server can refuse.
  bool checked;
  std::string destination;
  char type;
  std::string text;
};

// Stands in for the station: it turns answers into wire messages with the real BookAnswerMessage
// and BookClaimMessage and records them instead of sending. Shown messages are collected too, so a
// test can tell a silent refusal from a reported one.
struct BookActionsStation : BookStation {
  std::map<std::string, BookActionsOrder *> orders;
  std::vector<BookActionsSent> sent;
  std::vector<std::string> shown;
  std::vector<int> results; // one per send; 1 once they run out
  std::string principalAccount = "PRIN1";

  std::string ClaimerKey() override { return "JOE_DSK"; }
  std::string NowText() override { return "20261217-10:00:00"; }
  // The map holds plain pointers into the fixture's list, and an unknown name answers null.
  BookOrderView *FindOrder(const std::string &name) override {
    const auto found = orders.find(name);
    return found == orders.end() ? nullptr : found->second;
  }
  std::string StationBranch() override { return "DSK"; }
  std::string StationId() override { return "7"; }
  std::string BookQueue() override { return "BOOKQ"; }
  std::string PrincipalAccount() override { return principalAccount; }
  std::optional<long long> PositionQuantity(const std::string &, BookOrderView &) override { return {}; }
  void LoadStreetOrder(BookOrderView &) override {}
  // Records the message before choosing the result, so a failed send still counts in sent. With
  // results {1, 0} the branch copy succeeds, the book copy fails, and sent holds two entries.
  int Send(bool checked, const std::string &destination, char type, const std::string &text) {
    sent.push_back({checked, destination, type, text});
    if (results.empty())
      return 1;
    const int result = results.front();
    results.erase(results.begin());
    return result;
  }
  // A message that could not be built answers kDeskBookRefused without touching sent or using up a
  // scripted result. That is how tests separate a refusal, with no entry in sent, from a failed
  // send, which leaves one.
  int Written(bool checked, const std::optional<RouterWireMessage> &m) {
    return m ? Send(checked, m->destination, m->kind, m->text) : kDeskBookRefused;
  }
  int SendDeskCrossOrder(const RouterBookAnswer &a) override { return Written(true, BookAnswerMessage(a)); }
  int SendBookAnswer(const RouterBookAnswer &a) override { return Written(true, BookAnswerMessage(a)); }
  // Confirmations are the one kind written with checked false. Tests read that flag to learn which
  // path an action took.
  int SendBookConfirmation(const RouterBookAnswer &a) override { return Written(false, BookAnswerMessage(a)); }
  int SendBookClaim(const RouterBookClaim &c) override { return Written(true, BookClaimMessage(c)); }
  void ShowBookMessage(const std::string &text) override { shown.push_back(text); }
};

// Plays both the order source and the window's prompts, so the same object is handed to the
// BookActions constructor and passed as the prompts argument.
struct BookActionsDesk : BookActionOrders, BookActionPrompts {
  std::vector<std::string> asked;
  std::vector<bool> answers; // one per question; Yes once they run out
  std::string reason = "";
  bool reasonGiven = true;
  std::vector<std::string> updated;

  // The unchecked downcast holds because the orders in these tests are BookActionsOrder objects
  // made by the fixture. Another BookOrderView type here would be undefined behaviour.
  static BookActionsOrder &Of(BookOrderView &order) { return static_cast<BookActionsOrder &>(order); }
  std::vector<BookActionExecution> Executions(BookOrderView &order) override { return Of(order).records; }
  std::string PriceText(BookOrderView &order) override { return Of(order).priceText; }
  std::string PendingRequestKey(BookOrderView &order) override { return Of(order).pendingKey; }
  double QuotePrice(BookOrderView &order) override { return Of(order).quote; }
  bool StreetSideOpen(BookOrderView &order) override { return Of(order).streetOpen; }
  BookOrderView *CrossPartner(BookOrderView &order) override { return Of(order).partner; }
  std::string CrossKey(BookOrderView &order) override { return Of(order).crossKey; }
  void UpdateOrderRow(BookOrderView &order) override { updated.push_back(order.Name()); }
  // The question is recorded before it is answered, so asked also shows questions that got a No.
  bool AskYesNo(const std::string &text) override {
    asked.push_back(text);
    if (answers.empty())
      return true;
    const bool answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // Records the text as it comes in, which captures the reason proposed to the trader. A
  // configured reason replaces it even when reasonGiven is false, so a caller has to go by the
  // return value and not by the text.
  bool AskRejectReason(std::string &text) override {
    asked.push_back("reason:" + text);
    if (!reason.empty())
      text = reason;
    return reasonGiven;
  }
};

// The request carries an original key in tag 41 whatever its type. A report built from it shows an
// empty tag 41 only if the action dropped the field, which the fill and bust tests rely on.
std::string BookActionsRequest(const std::string &key, const char *type = "D") {
  return std::string("<DOVFIX 35=\"") + type + "\" 11=\"" + key +
         "\" 55=\"IBM\" 54=\"1\" 38=\"500\" 40=\"2\" 44=\"12.5\" 41=\"a15-ABC-1\" 10033=\"QRS\" />";
}

// Reads one field from either copy of a message. Tests compare with an empty string where a field
// is expected to be absent.
std::string BookActionsField(const std::string &text, int tag) {
  dov::CDovFix message;
  std::string body = text;
  // The book's copy: the wrapped message.
  const size_t start = body.find("<DOVFIX");
  // Cuts from the opening of the element through its closing two characters, hence the + 2, so
  // that the wrapping around a book copy never reaches the parser. Text without the element is
  // parsed as it stands.
  if (start != std::string::npos)
    body = body.substr(start, body.find("/>", start) + 2 - start);
  message.Parse(body, false);
  return message.GetFieldText(tag);
}

// Wires the real controller and BookActions to the fakes. Each test gets a fresh fixture, but
// cases looped inside one test share it and must clear sent, shown and results themselves.
class BookActionsTest : public ::testing::Test {
protected:
  // The name is set before the request is stored, since the controller receives the order itself
  // along with the key. Without a request the order can be found by name but has nothing to build
  // an answer from. The sender "SNDR" resurfaces in rejects, as tag 143 or as the second
  // destination.
  BookActionsOrder &Order(const std::string &name, bool withRequest = true, const char *type = "D") {
    m_orders.emplace_back();
    BookActionsOrder &order = m_orders.back();
    order.name = name;
    m_station.orders[name] = &order;
    if (withRequest)
      m_controller.StoreRequest(order, BookActionsRequest(name, type), name, "SNDR");
    return order;
  }
  // at() throws for an index beyond the recorded messages, so a message that was not sent fails
  // the test instead of reading past the end.
  std::string Sent(size_t index, int tag) const { return BookActionsField(m_station.sent.at(index).text, tag); }

  // A list keeps its elements in place as it grows. The station's map, the partner links and the
  // references returned by Order would dangle if a vector reallocated.
  std::list<BookActionsOrder> m_orders;
  BookActionsStation m_station;
  BookActionsDesk m_desk;
  // Members are initialised in declaration order: the controller needs the station, and the
  // actions need the controller, station and desk. Keep these declarations in this order.
  QelBookController m_controller{m_station};
  BookActions m_actions{m_controller, m_station, m_desk};
};

TEST(BookActionsLookup, FindExecutionMatchesToTheCentAndPrefersTheExactQuantity) {
  // e0 has the wanted price and size but is no longer live, so it must be passed over. e2 at
  // 10.249 rounds to 10.25, which is why a search for 100 at 10.25 finds it rather than e0.
  const std::vector<BookActionExecution> records = {{"e0", 10.25, 100, false}, // busted
                                                    {"e1", 10.25, 300, true},
                                                    {"e2", 10.249, 100, true},
                                                    {"e3", 10.25, 200, true},
                                                    {"e4", 10.30, 100, true}};
  struct Case {
    double price;
    int32_t quantity;
    std::optional<std::string> found;
  } const cases[] = {
      {10.25, 100, "e2"},         // the first live one at the price with that size
      {10.25, 200, "e3"},         // exact beats a larger one met first
      {10.25, 250, "e1"},         // else the first larger one
      {10.25, 400, std::nullopt}, // none large enough
      {10.27, 100, std::nullopt}, // no fill at that price
      {10.3, 100, "e4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.price << " x " << c.quantity);
    EXPECT_EQ(BookFindExecution(records, c.price, c.quantity), c.found);
  }
  // The live records add up to 700 and the new fill makes 800; e0 does not count. Prices enter
  // unrounded, so e2 weighs in at 10.249 although the lookup treats it as 10.25.
  EXPECT_DOUBLE_EQ(BookAveragePriceWithFill(records, 100, 10.0),
                   (100 * 10.0 + 300 * 10.25 + 100 * 10.249 + 200 * 10.25 + 100 * 10.30) / 800);
  // No records and a zero quantity would divide by zero; the agreed answer is 0.
  EXPECT_EQ(BookAveragePriceWithFill({}, 0, 10.0), 0);
}

// The fill takes the order's leaves, while the open quantity reported afterwards is the order
// quantity less the new total. With 100 executed and leaves of 300 it fills 300, reports 400 done
// and 100 open, and so stays partially filled.
TEST_F(BookActionsTest, AutoFillAnswersTheOpenQuantity) {
  struct Case {
    const char *what;
    const char *priceText;
    double quote;
    int32_t executed, leaves;
    const char *lastPx, *lastShares, *cumQty, *leavesQty, *status, *text;
  } const cases[] = {
      {"the open rest of a limit order", "12.5", 0, 200, 300, "12.5", "300", "500", "0", "2", "Filled"},
      {"less open than unexecuted", "12.5", 0, 100, 300, "12.5", "300", "400", "100", "1", "Partially Filled"},
      {"a market order at the last price", "MKT", 30.5, 0, 500, "30.50", "500", "500", "0", "2", "Filled"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m_station.sent.clear();
    // The list size makes each case's name new: 100, 101, then 102. Every case thus has its own
    // stored request.
    BookActionsOrder &order = Order("a15-ABC-" + std::to_string(100 + m_orders.size()));
    order.priceText = c.priceText;
    order.quote = c.quote;
    order.executed = order.chainExecuted = c.executed;
    order.leaves = c.leaves;
    order.executions = 1;
    EXPECT_TRUE(m_actions.AutoFill(order));
    ASSERT_EQ(m_station.sent.size(), 2u);
    EXPECT_TRUE(m_station.sent[0].checked);
    EXPECT_EQ(m_station.sent[0].destination, "ABC;HOME");
    EXPECT_EQ(m_station.sent[1].destination, "BOOK1;HOME");
    EXPECT_EQ(m_station.sent[1].text, WrapBookUpdate(m_station.sent[0].text));
    EXPECT_EQ(Sent(0, 35), "8");
    // A limit price is reported as the customer typed it, "12.5", whereas a quote is formatted to
    // two decimals, so 30.5 becomes "30.50".
    EXPECT_EQ(Sent(0, 31), c.lastPx);
    EXPECT_EQ(Sent(0, 10006), c.lastPx);
    EXPECT_EQ(Sent(0, 32), c.lastShares);
    EXPECT_EQ(Sent(0, 14), c.cumQty);
    EXPECT_EQ(Sent(0, 151), c.leavesQty);
    EXPECT_EQ(Sent(0, 39), c.status);
    EXPECT_EQ(Sent(0, 150), c.status);
    EXPECT_EQ(Sent(0, 58), c.text);
    // The execution id is the order name plus the execution count, here 1.
    EXPECT_EQ(Sent(0, 17), order.name + ".1");
    EXPECT_EQ(Sent(0, 5358), "JOE_DSK");
    EXPECT_EQ(Sent(0, 60), "20261217-10:00:00");
    EXPECT_EQ(m_desk.updated.back(), order.name);
  }
  EXPECT_TRUE(m_station.shown.empty());
}

// A single order that cannot be filled answers true, so a command over several orders carries on
// quietly. The absent principal account answers false and tells the trader, which ends the
// command.
TEST_F(BookActionsTest, AutoFillSendsNothingWithoutAPriceARequestOrAPrincipalAccount) {
  BookActionsOrder &market = Order("a15-ABC-1");
  market.priceText = "MKT"; // and no last price: silently nothing
  BookActionsOrder &unstored = Order("a15-ABC-2", false);
  BookActionsOrder &filled = Order("a15-ABC-3");
  filled.leaves = 0;
  for (BookActionsOrder *order : {&market, &unstored, &filled})
    EXPECT_TRUE(m_actions.AutoFill(*order));
  EXPECT_TRUE(m_station.shown.empty());

  BookActionsOrder &principal = Order("a15-ABC-4");
  // Capacity 2 is what brings the principal account into play; the orders above keep capacity 1
  // and are not asked for one.
  principal.capacity = 2;
  m_station.principalAccount = "";
  EXPECT_FALSE(m_actions.AutoFill(principal));
  EXPECT_EQ(m_station.shown,
            std::vector<std::string>{"Please go to Settings\\Customer and select a default Principal Account."});
  EXPECT_TRUE(m_station.sent.empty());
  EXPECT_TRUE(m_desk.updated.empty());
}

TEST_F(BookActionsTest, SendFillReportsTheTradersPriceAndWhatStaysOpen) {
  BookActionsOrder &order = Order("a15-ABC-7");
  order.Executed(100);
  order.records = {{"a15-ABC-7.0", 12.0, 100, true}};
  order.executions = 1;
  // From 500 with 100 already executed, a fill of 150 leaves 250, which is both the return value
  // and tag 151.
  EXPECT_EQ(m_actions.SendFill(order, 150, "12.10"), 250);
  ASSERT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(Sent(0, 31), "12.10");
  // Tag 10006 keeps the order's own price while tag 31 carries the trader's. In an automatic fill
  // the two are equal.
  EXPECT_EQ(Sent(0, 10006), "12.5");
  EXPECT_EQ(Sent(0, 32), "150");
  EXPECT_EQ(Sent(0, 14), "250");
  EXPECT_EQ(Sent(0, 151), "250");
  EXPECT_EQ(Sent(0, 58), "Partially Filled");
  // The average covers the earlier fill and this one: (100 x 12.00 + 150 x 12.10) / 250 = 12.06.
  EXPECT_EQ(Sent(0, 6), "12.06");
  EXPECT_EQ(Sent(0, 41), "");
  // SendFill leaves the order row alone; AutoFill is the one that updates it.
  EXPECT_TRUE(m_desk.updated.empty());

  // The order still has 400 open because the fake does not apply the fill above, so 401 is the
  // smallest excess. The answer is -1 in each case, including the last, where the branch already
  // has the report and only the book copy failed.
  struct Case {
    const char *what;
    int32_t quantity;
    const char *price;
    std::vector<int> results;
    size_t sends;
    const char *shown;
  } const refused[] = {
      {"no quantity", 0, "12", {}, 0, nullptr},
      {"more than is open", 401, "12", {}, 0, "You entered more shares than are left on this trade."},
      {"no price", 10, "abc", {}, 0, "Missing Price."},
      {"a price that breaks the element", 10, "12 <x>", {}, 0, "Cannot create text from DovFIX.  Report not sent."},
      {"branch refused", 10, "12", {0}, 1, "Cannot send Report."},
      {"book refused", 10, "12", {1, 0}, 2, "Cannot send Report to BOOK."},
  };
  for (const Case &c : refused) {
    SCOPED_TRACE(c.what);
    m_station.sent.clear();
    m_station.shown.clear();
    m_station.results = c.results;
    EXPECT_EQ(m_actions.SendFill(order, c.quantity, c.price), -1);
    EXPECT_EQ(m_station.sent.size(), c.sends);
    EXPECT_EQ(m_station.shown, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
  }
}

// The order view does not change between the two busts, so AutoBust has to carry its own progress.
// Of 200 executed, the first bust leaves 100 done and 400 open, and the second leaves nothing done
// and 500 open. The execution numbers likewise run on from the count, 2 then 3.
TEST_F(BookActionsTest, AutoBustBreaksEachLiveFillByItsOwnId) {
  BookActionsOrder &order = Order("a15-ABC-7");
  order.Executed(200);
  // Two fills of one price and size: each must break itself, not the first.
  order.records = {{"X.0", 12.5, 100, true}, {"X.1", 12.5, 100, true}};
  order.executions = 2;
  EXPECT_TRUE(m_actions.AutoBust(order));
  ASSERT_EQ(m_station.sent.size(), 4u);
  struct Expect {
    const char *execId, *refId, *leaves, *status;
  } const expected[] = {{"a15-ABC-7.2", "X.0", "400", "1"}, {"a15-ABC-7.3", "X.1", "500", "0"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Each bust is a branch and book pair, so the branch copies sit at 0 and 2.
    const size_t at = 2 * i;
    EXPECT_EQ(Sent(at, 58), "Trade break");
    EXPECT_EQ(Sent(at, 150), "H");
    EXPECT_EQ(Sent(at, 32), "-100");
    EXPECT_EQ(Sent(at, 31), "12.50");
    EXPECT_EQ(Sent(at, 17), expected[i].execId);
    EXPECT_EQ(Sent(at, 19), expected[i].refId);
    EXPECT_EQ(Sent(at, 151), expected[i].leaves);
    EXPECT_EQ(Sent(at, 39), expected[i].status);
    EXPECT_EQ(Sent(at, 41), "");
    EXPECT_EQ(m_station.sent[at + 1].destination, "BOOK1;HOME");
  }
}

TEST_F(BookActionsTest, AutoBustSkipsAFillWithoutIdAndStopsAtARefusedSend) {
  BookActionsOrder &order = Order("a15-ABC-7");
  order.Executed(300);
  // The live fill without an id is reported and passed over, the one already taken back is skipped
  // silently, and only X.2 is broken. Skipped records use up no execution number, so X.2 gets .3,
  // the starting count.
  order.records = {{"", 12.5, 100, true}, {"X.1", 12.5, 50, false}, {"X.2", 12.0, 200, true}};
  order.executions = 3;
  EXPECT_TRUE(m_actions.AutoBust(order));
  ASSERT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(Sent(0, 19), "X.2");
  EXPECT_EQ(Sent(0, 17), "a15-ABC-7.3");
  EXPECT_EQ(m_station.shown, std::vector<std::string>{"No execution of 100 at 12.50 found to bust.  Bust not sent."});

  m_station.sent.clear();
  m_station.shown.clear();
  // Two breakable fills but a failing first send: a single entry in sent shows that the loop
  // stopped instead of trying X.2.
  order.records = {{"X.0", 12.5, 100, true}, {"X.2", 12.0, 200, true}};
  m_station.results = {0};
  EXPECT_FALSE(m_actions.AutoBust(order));
  EXPECT_EQ(m_station.sent.size(), 1u);
  EXPECT_EQ(m_station.shown, std::vector<std::string>{"Cannot send Bust."});
}

// The quantity left open is worked out from what remains executed: busting 100 of 300 leaves 200
// done and 300 open with status 1, and busting the full 300 reopens all 500 with status 0. The
// price text is passed through unchanged, as "12.5000" shows.
TEST_F(BookActionsTest, SendBustStatesWhatStaysExecutedAndMirrorsOntoThePrincipalCross) {
  struct Case {
    int32_t bust;
    const char *leaves, *status;
  } const cases[] = {{100, "300", "1"}, {300, "500", "0"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bust);
    m_station.sent.clear();
    BookActionsOrder &order = Order("a15-ABC-" + std::to_string(c.bust));
    order.Executed(300);
    order.executions = 4;
    EXPECT_TRUE(m_actions.SendBust(order, "12.5000", c.bust, "E.1"));
    ASSERT_EQ(m_station.sent.size(), 2u);
    EXPECT_EQ(Sent(0, 151), c.leaves);
    EXPECT_EQ(Sent(0, 39), c.status);
    EXPECT_EQ(Sent(0, 32), "-" + std::to_string(c.bust));
    EXPECT_EQ(Sent(0, 31), "12.5000");
    EXPECT_EQ(Sent(0, 17), order.name + ".4");
    EXPECT_EQ(Sent(0, 143), "BOOK1");
  }

  BookActionsOrder &book = Order("a15-ABC-9");
  book.capacity = 2;
  book.Executed(300);
  BookActionsOrder &cross = Order("a15-DSK-1");
  // The name after "X-" ties this cross to the book order, and LinkPrincipalOrder has to run
  // before the bust for the mirror to happen. Entries 0 and 1 are then the order's own bust, 2 and
  // 3 the one for the cross.
  cross.extra = "S-7 X-a15-ABC-9";
  m_controller.LinkPrincipalOrder(cross);
  m_station.sent.clear();
  EXPECT_TRUE(m_actions.SendBust(book, "12.5", 100, "E.1"));
  ASSERT_EQ(m_station.sent.size(), 4u);
  EXPECT_EQ(m_station.sent[2].destination, "ABC;HOME");
  EXPECT_EQ(Sent(2, 32), "-100");
  EXPECT_EQ(Sent(2, 58), "Trade break");

  // A bust the book never got is not mirrored.
  m_station.sent.clear();
  m_station.results = {1, 0};
  EXPECT_FALSE(m_actions.SendBust(book, "12.5", 100, "E.1"));
  EXPECT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(m_station.shown.back(), "Cannot send Bust to BOOK.");
}

// The type of the stored request picks the answer. A cancel (F) or a replace (G) gets a cancel
// reject, message type 9, with tag 434 telling the two apart; a new order (D) gets an execution
// report, type 8, with nothing left open. The reason follows a prefix chosen the same way.
TEST_F(BookActionsTest, RejectAnswersTheRequestByItsKind) {
  struct Case {
    const char *type;
    const char *msgType, *responseTo, *leaves, *text;
  } const cases[] = {
      {"F", "9", "1", "", "Cancel Reject - call us"},
      {"G", "9", "2", "", "Cancel/Replace Reject - call us"},
      {"D", "8", "", "0", "New Order Reject - call us"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.type);
    m_station.sent.clear();
    BookActionsOrder &order = Order(std::string("a15-ABC-1") + c.type, true, c.type);
    EXPECT_EQ(m_actions.RejectHelper(&order, "call us", nullptr), BookRejectResult::kSent);
    ASSERT_EQ(m_station.sent.size(), 2u);
    EXPECT_FALSE(m_station.sent[0].checked);
    EXPECT_EQ(m_station.sent[0].destination, "ABC;HOME");
    EXPECT_EQ(m_station.sent[1].destination, "BOOK1;HOME");
    EXPECT_EQ(Sent(0, 35), c.msgType);
    EXPECT_EQ(Sent(0, 434), c.responseTo);
    EXPECT_EQ(Sent(0, 151), c.leaves);
    EXPECT_EQ(Sent(0, 58), c.text);
    EXPECT_EQ(Sent(0, 39), "8");
    EXPECT_EQ(Sent(0, 150), "8");
    EXPECT_EQ(Sent(0, 143), "SNDR");
  }
}

// With a given message the branch is the middle part of that request's key, cut to seven
// characters, so LONGBRANCH becomes LONGBRA. The second copy goes to the stored sender, not to the
// order's route.
TEST_F(BookActionsTest, RejectOfAGivenRequestGoesToTheBranchOfItsKey) {
  struct Case {
    const char *key, *branch;
  } const cases[] = {{"a15-XYZ-3", "XYZ;HOME"}, {"a15-LONGBRANCH-3", "LONGBRA;HOME"}};
  BookActionsOrder &order = Order("a15-ABC-1");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    m_station.sent.clear();
    const BookRejectGiven given{BookActionsRequest(c.key, "F"), "a15-ABC-1"};
    EXPECT_EQ(m_actions.RejectHelper(&order, "no", &given), BookRejectResult::kSent);
    ASSERT_EQ(m_station.sent.size(), 2u);
    EXPECT_EQ(m_station.sent[0].destination, c.branch);
    EXPECT_EQ(m_station.sent[1].destination, "SNDR;HOME");
    EXPECT_EQ(Sent(0, 39), "8");
  }
}

// kBranchOnly means the customer has the reject but the book does not, so it must not be treated
// like kNotSent. A null order or one without a stored request is refused silently. A reason that
// cannot be written into the element is refused before anything is sent.
TEST_F(BookActionsTest, RejectRefusalsSayHowFarItWent) {
  BookActionsOrder &order = Order("a15-ABC-1");
  BookActionsOrder &unstored = Order("a15-ABC-2", false);
  struct Case {
    const char *what;
    BookOrderView *order;
    const char *reason;
    std::vector<int> results;
    BookRejectResult result;
    size_t sends;
    const char *shown;
  } const cases[] = {
      {"no order", nullptr, "r", {}, BookRejectResult::kNotSent, 0, nullptr},
      {"no request", &unstored, "r", {}, BookRejectResult::kNotSent, 0, nullptr},
      {"a quote in the reason",
       &order,
       "say \"no\"",
       {},
       BookRejectResult::kNotSent,
       0,
       "Cannot create reject from DovFIX."},
      {"a control character in the reason",
       &order,
       "a\nb",
       {},
       BookRejectResult::kNotSent,
       0,
       "Cannot create reject from DovFIX."},
      {"branch refused",
       &order,
       "r",
       {0},
       BookRejectResult::kNotSent,
       1,
       "Cannot send reject.  Order was NOT rejected."},
      {"book refused",
       &order,
       "r",
       {1, 0},
       BookRejectResult::kBranchOnly,
       2,
       "You are not hooked up to the server. Error sending book a reject."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    m_station.sent.clear();
    m_station.shown.clear();
    m_station.results = c.results;
    EXPECT_EQ(m_actions.RejectHelper(c.order, c.reason, nullptr), c.result);
    EXPECT_EQ(m_station.sent.size(), c.sends);
    EXPECT_EQ(m_station.shown, c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
  }
}

// The refusal answers the pending request, not the order: tag 11 carries the pending key and tag
// 41 the order's name. Unlike RejectHelper it uses the checked path.
TEST_F(BookActionsTest, TooLateToCancelRefusesThePendingRequest) {
  for (const char *type : {"F", "G"}) {
    SCOPED_TRACE(type);
    m_station.sent.clear();
    BookActionsOrder &order = Order(std::string("a15-ABC-1") + type, true, type);
    order.pendingKey = "a15-ABC-99";
    order.chainQuantity = 800;
    order.chainExecuted = 300;
    EXPECT_TRUE(m_actions.SendTooLateToCancel(order));
    ASSERT_EQ(m_station.sent.size(), 2u);
    EXPECT_TRUE(m_station.sent[0].checked);
    EXPECT_EQ(Sent(0, 11), "a15-ABC-99");
    EXPECT_EQ(Sent(0, 41), order.name);
    EXPECT_EQ(Sent(0, 151), "500");
    EXPECT_EQ(Sent(0, 10043), "12");
    EXPECT_EQ(Sent(0, 35), "9");
    EXPECT_EQ(Sent(0, 39), "8");
    EXPECT_EQ(Sent(0, 58), "Too late to Cancel");
    EXPECT_EQ(Sent(0, 434), std::string(type) == "G" ? "2" : "1");
    EXPECT_EQ(m_desk.updated.back(), order.name);
  }
  m_station.sent.clear();
  m_station.results = {0};
  EXPECT_FALSE(m_actions.SendTooLateToCancel(*m_station.orders["a15-ABC-1F"]));
  EXPECT_EQ(m_station.sent.size(), 1u);
  EXPECT_EQ(m_station.shown, std::vector<std::string>{"Cannot send TLTC."});
}

// Declining the question, or having nothing left open, sends nothing yet answers true, so the
// remaining selected orders are still handled. The second call gets a Yes because the single
// scripted answer is used up.
TEST_F(BookActionsTest, YouAreOutAsksWhileTheStreetSideIsOpen) {
  BookActionsOrder &order = Order("a15-ABC-7");
  order.streetOpen = true;
  m_desk.answers = {false};
  EXPECT_TRUE(m_actions.SendYouAreOut(order, m_desk));
  EXPECT_TRUE(m_station.sent.empty());
  ASSERT_EQ(m_desk.asked.size(), 1u);

  EXPECT_TRUE(m_actions.SendYouAreOut(order, m_desk));
  ASSERT_EQ(m_station.sent.size(), 2u);
  // The customer's out never waits for the credit-limit server.
  EXPECT_FALSE(m_station.sent[0].checked);
  EXPECT_FALSE(m_station.sent[1].checked);
  EXPECT_EQ(Sent(0, 39), "4");
  EXPECT_EQ(Sent(0, 58), "Canceled");

  m_station.sent.clear();
  order.leaves = 0;
  EXPECT_TRUE(m_actions.SendYouAreOut(order, m_desk));
  EXPECT_TRUE(m_station.sent.empty());
}

TEST_F(BookActionsTest, SelectedOrdersConfirmOnceAndHandleACrossOnce) {
  BookActionsOrder &a = Order("a15-ABC-1"), &b = Order("a15-ABC-2"), &single = Order("a15-ABC-3");
  a.crossKey = b.crossKey = "CROSS";
  a.partner = &b;
  b.partner = &a;
  // One No has to cover the whole selection: three orders, one question, no messages.
  m_desk.answers = {false};
  m_actions.RunOnSelected(BookActionCommand::kYouAreOut, {&a, &b, &single}, m_desk);
  EXPECT_EQ(m_desk.asked, std::vector<std::string>{"Do you want to send you are outs for all selected orders?"});
  EXPECT_TRUE(m_station.sent.empty());

  // Both legs selected: the cross is answered once, leg then partner.
  m_actions.RunOnSelected(BookActionCommand::kTooLateToCancel, {&b, &a, &single}, m_desk);
  std::vector<std::string> branchSends;
  for (size_t i = 0; i < m_station.sent.size(); i += 2)
    branchSends.push_back(Sent(i, 11));
  EXPECT_EQ(branchSends, (std::vector<std::string>{"a15-ABC-2", "a15-ABC-1", "a15-ABC-3"}));
  EXPECT_EQ(m_desk.updated, (std::vector<std::string>{"a15-ABC-2", "a15-ABC-1", "a15-ABC-3"}));

  // A reject the book did not get ends the command.
  m_station.sent.clear();
  m_desk.asked.clear();
  m_desk.reason = "closed";
  // The branch takes the first reject and the book refuses it, so the result is kBranchOnly and a,
  // along with its cross partner, is never reached.
  m_station.results = {1, 0};
  m_actions.RunOnSelected(BookActionCommand::kReject, {&single, &a}, m_desk);
  EXPECT_EQ(m_desk.asked, std::vector<std::string>{"reason:Please call KTW for assistance"});
  EXPECT_EQ(m_station.sent.size(), 2u);
  EXPECT_EQ(Sent(0, 58), "New Order Reject - closed");

  m_station.sent.clear();
  // The fake still fills in "closed" here, so the empty sent list shows that a cancelled dialog
  // wins over the text it returned.
  m_desk.reasonGiven = false;
  m_actions.RunOnSelected(BookActionCommand::kReject, {&single}, m_desk);
  EXPECT_TRUE(m_station.sent.empty());
}

} // namespace

} // namespace qel

namespace qel {

namespace {

// Matching is by beginning and ignores case, so "ruza;x" and "MXMORDL2" pass. The destination must
// contain the whole entry: "TES" is too short for TEST1, and an empty one matches nothing. The
// stock and option lists differ, as CBSX and ISP show.
TEST(BookActionsForward, CrossesGoOnlyWhereCrossesAreTaken) {
  struct Case {
    const char *destination;
    bool optionCross, allowed;
  } const cases[] = {
      {"CBSX", false, true},  {"ruza;x", false, true}, {"MXMORDL2", false, true}, {"ISP", false, false},
      {"NYSE", false, false}, {"isp1", true, true},    {"AUTOM", true, true},     {"CBSX", true, false},
      {"", true, false},      {"TES", false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(BookForwardRouteAllowed(c.destination, c.optionCross), c.allowed);
  }
}

// No order or stored request is involved; the report is built from the typed fields alone. The
// words in the price choose the order type and the field the text goes into: "25 STP" is a stop
// and fills tag 99, while "25.10 CLO" is a limit on close and fills tag 44 with its words kept.
TEST_F(BookActionsTest, AFreeformOutConfirmsTheTypedCancel) {
  struct Case {
    const char *price;
    const char *ordType, *limit, *stop;
  } const cases[] = {
      {"MKT CLO", "5", "", ""},      {"MKT", "1", "", ""},        {"25.10 CLO", "B", "25.10 CLO", ""},
      {"25 STP", "3", "", "25 STP"}, {"25.10", "2", "25.10", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.price);
    m_station.sent.clear();
    // The values fill the struct by position, so a field added or moved in BookFreeformCancel
    // shifts them. The quantity and the leaves are both strings and would swap without a compile
    // error.
    const BookFreeformCancel cancel{"XYZ",   42,   "GIVE", 2026,  12,      17,    "DAY",
                                    "CUST1", "SL", "500",  "IBM", c.price, "200", "BOOK2"};
    EXPECT_TRUE(m_actions.SendFreeformOut(cancel, "Joe"));
    ASSERT_EQ(m_station.sent.size(), 2u);
    EXPECT_TRUE(m_station.sent[0].checked);
    EXPECT_EQ(m_station.sent[0].destination, "XYZ;HOME");
    // This book destination has an extra QELBOOK part that answers to stored orders do not carry.
    EXPECT_EQ(m_station.sent[1].destination, "BOOK2;HOME;QELBOOK");
    EXPECT_EQ(Sent(0, 35), "8");
    EXPECT_EQ(Sent(0, 39), "4");
    EXPECT_EQ(Sent(0, 58), "Canceled");
    EXPECT_EQ(Sent(0, 38), "500");
    EXPECT_EQ(Sent(0, 151), "200");
    EXPECT_EQ(Sent(0, 54), "2");
    EXPECT_EQ(Sent(0, 59), "0");
    EXPECT_EQ(Sent(0, 116), "Joe");
    EXPECT_EQ(Sent(0, 115), "CUST1");
    EXPECT_EQ(Sent(0, 439), "GIVE");
    EXPECT_EQ(Sent(0, 128), "DOV");
    EXPECT_EQ(Sent(0, 47), "A");
    EXPECT_EQ(Sent(0, 143), "BOOK2");
    // Only the part from the first dash on is compared, which is the branch and the typed sequence
    // number.
    EXPECT_EQ(Sent(0, 11).substr(Sent(0, 11).find('-')), "-XYZ-42");
    EXPECT_EQ(Sent(0, 40), c.ordType);
    EXPECT_EQ(Sent(0, 44), c.limit);
    EXPECT_EQ(Sent(0, 99), c.stop);
  }
  // Typed figures that are no quantities, a word that is no side, and a
  // symbol that would break the element, send nothing.
  struct Refused {
    // "5OO" is spelled with letters, and "BUYIT" merely begins with a side word, so the quantity
    // and the side must be valid as a whole. Each case stops before the first send and shows the
    // same message.
    const char *quantity, *side, *symbol;
  } const refused[] = {{"5OO", "BUY", "IBM"}, {"-5", "BUY", "IBM"}, {"500", "BUYIT", "IBM"}, {"500", "BUY", "IB\"M"}};
  for (const Refused &r : refused) {
    SCOPED_TRACE(std::string(r.quantity) + " " + r.side + " " + r.symbol);
    m_station.sent.clear();
    m_station.shown.clear();
    const BookFreeformCancel cancel{"XYZ", 42,     "",         2026,     12,  17,  "DAY",
                                    "C",   r.side, r.quantity, r.symbol, "1", "0", "B"};
    EXPECT_FALSE(m_actions.SendFreeformOut(cancel, "Joe"));
    EXPECT_TRUE(m_station.sent.empty());
    EXPECT_EQ(m_station.shown, std::vector<std::string>{"Cannot create text from DovFIX.  Cancel not sent."});
  }
}

} // namespace

} // namespace qel
