/*
 * Drives the book model with message text and checks what it leaves in the order records, the
 * ladders, the cross pairs, the controller's stored requests and the fake display. The fixture
 * builds keys from today's date code and a sequence number, and those keys tie a request to its
 * acceptance, fills, cancels and replacements. Single messages go to ParseDovFix through Send,
 * while wrapped and filtered ones go to OnBookData. The order of sending matters, because a fill,
 * cancel or change acts on the record an earlier message made.
 */
#include "app/tools/deskbook/BookOrdersModel.h"

#include <gtest/gtest.h>

#include <string>

#include "app/foundation/OptionUtil.h"
#include "app/tools/deskbook/testing/BookModelFakes.h"

namespace qel {

namespace {

// The station's own orders are those of the book here: the test follows
// the principal order's link to the book order it names.
class BookModelTest : public ::testing::Test, public BookModelHarness {
protected:
  // The harness is a base class, so its orders are ready before this member is built from their
  // trade date. Adding 20000000 puts the century in front of the two-digit year.
  BookModelTest() : m_today(EncodeDateCode(20000000 + orders.GetTradeDate()) + "-") {}

  // A message of today's key for sequence seq: "<DOVFIX 11=... fields />".
  std::string Key(int seq) const { return m_today + "ABC-" + std::to_string(seq); }
  static std::string Fix(const std::string &key, const std::string &fields) {
    return "<DOVFIX 11=\"" + key + "\" " + fields + " />";
  }
  // The result is not a plain success flag: a new order's request answers false although the model
  // records it, so the tests look at the records as well.
  bool Send(const std::string &text) { return model.ParseDovFix(text, &header); }
  // A customer order of 1000 IBM at 10.00, taken by the desk.
  BookOrder &Accepted(int seq, int quantity = 1000) {
    const std::string order =
        "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"" + std::to_string(quantity) + "\" 40=\"2\" 44=\"10\" 59=\"0\"";
    Send(Fix(Key(seq), order));
    Send(Fix(Key(seq), "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"" + std::to_string(quantity) +
                           "\" 5358=\"JOE_DSK\""));
    BookOrder *book = model.FindOrder(Key(seq));
    EXPECT_NE(book, nullptr);
    return *book;
  }
  void Fill(int seq, int quantity, const std::string &price, const std::string &execId) {
    // Each fill of an order needs its own execId, because a later bust or correction picks the
    // execution by that id.
    Send(Fix(Key(seq), "35=\"8\" 39=\"1\" 150=\"1\" 54=\"1\" 55=\"IBM\" 32=\"" + std::to_string(quantity) + "\" 31=\"" +
                           price + "\" 17=\"" + execId + "\""));
  }

  std::string m_today;
};

TEST_F(BookModelTest, NewOrderIsARequestUntilTheDeskAcceptsIt) {
  const std::string request = Fix(Key(1), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"10\" 528=\"R\"");
  EXPECT_FALSE(Send(request));
  BookOrder *order = model.FindOrder(Key(1));
  ASSERT_NE(order, nullptr);
  EXPECT_FALSE(display.HasOrderRow(*order));
  EXPECT_EQ(display.requests.count(Key(1)), 1u);
  EXPECT_EQ(order->Order().GetCapacity(), kBookRiskless);
  ASSERT_NE(controller.FindRequest(&ViewOf(order->Order())), nullptr);
  // The request is looked up by the address of the view, which relies on ViewOf giving the same
  // view for the same order each time.
  EXPECT_EQ(controller.FindRequest(&ViewOf(order->Order()))->text, request);
  EXPECT_EQ(controller.FindRequest(&ViewOf(order->Order()))->sender, "BRANCHQ");
  EXPECT_GT(order->arrivalTime, 0);
  EXPECT_EQ(order->Order().GetAttachedEntryCount(), 1);

  // The desk's acceptance comes back from the book router wrapped.
  header.hour = 9, header.minute = 45, header.second = 0;
  EXPECT_TRUE(model.OnBookData("<BookUpdate>\r\n" +
                                   Fix(Key(1), "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" "
                                               "5358=\"JOE_DSK\" 7502=\"10.02\"") +
                                   "\r\n</BookUpdate>",
                               &header));
  EXPECT_TRUE(order->accepted);
  EXPECT_GT(order->acknowledgeTime, 0);
  EXPECT_EQ(order->claimedBy, "JOE_DSK");
  EXPECT_DOUBLE_EQ(order->risklessPrice, 10.02);
  // The message carries no time of its own, so the header's is used: 9 * 10000 + 45 * 100 + 0 =
  // 94500.
  EXPECT_EQ(order->Order().GetTimeNumber(), 94500);
  EXPECT_TRUE(display.HasOrderRow(*order));
  EXPECT_TRUE(display.requests.empty());
  ASSERT_NE(model.FindLadder("IBM"), nullptr);
  EXPECT_EQ(model.FindLadder("IBM")->Orders().size(), 1u);
  EXPECT_EQ(model.FindLadder("IBM")->bestBidSize, 5);
}

TEST_F(BookModelTest, OnlyElementMessagesOfTheBookAreRead) {
  const std::string order = Fix(Key(2), "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"100\"");
  dov::RouterMessageHeader other = header;
  other.type = 'N';
  EXPECT_FALSE(model.OnBookData(order, &other));
  EXPECT_FALSE(model.OnBookData(order, nullptr));
  EXPECT_FALSE(model.OnBookData("not an element", &header));
  EXPECT_FALSE(model.OnBookData("<BookUpdate></BookUpdate>", &header));
  // Checked before the good message is sent, so a refused one that still made a record would show
  // up here.
  EXPECT_EQ(orders.GetOrderCount(), 0);
  EXPECT_TRUE(model.OnBookData(order, &header));
  EXPECT_EQ(orders.GetOrderCount(), 1);
}

TEST_F(BookModelTest, NewCrossesApplyEveryLegOthersNone) {
  const auto cross = [&](const char *kind, int first) {
    return std::string("<Cross MTy=\"") + kind + "\"><Legs>" +
           Fix(Key(first), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" 40=\"1\"") +
           Fix(Key(first + 1), "35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"100\" 40=\"1\"") + "</Legs></Cross>";
  };
  EXPECT_FALSE(model.OnBookData(cross("X", 10), &header));
  EXPECT_EQ(orders.GetOrderCount(), 0);
  EXPECT_FALSE(model.OnBookData(cross("N", 10), &header));
  EXPECT_NE(model.FindOrder(Key(10)), nullptr);
  EXPECT_NE(model.FindOrder(Key(11)), nullptr);
  EXPECT_EQ(display.requests.size(), 2u);
}

TEST_F(BookModelTest, KeyOfAnEarlierDayIsKeptUnderTodaysDateCode) {
  // A01- serves as the earlier day unless it is today's own code; then A02- is taken, since a key
  // with today's code would have nothing to translate.
  const std::string old = (m_today == "A01-" ? "A02-" : "A01-");
  Send(Fix(old + "ABC-7", "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" 40=\"2\" 44=\"10\" 59=\"1\""));
  BookOrder *order = model.FindOrder(Key(7));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Name(), Key(7));
  // The translation happens when a message is read, not in FindOrder, which looks for the name as
  // given.
  EXPECT_EQ(model.FindOrder(old + "ABC-7"), nullptr);
  // Later messages, and requests naming it by its old key, find the same
  // order.
  Send(Fix(old + "ABC-7", "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"100\""));
  // The cancel has a key of its own and names its target in field 41. It adds no order, so the
  // count stays at 1.
  Send(Fix(Key(8), "35=\"F\" 41=\"" + old + "ABC-7\" 54=\"1\" 55=\"IBM\" 38=\"100\""));
  EXPECT_EQ(orders.GetOrderCount(), 1);
  EXPECT_TRUE(order->accepted);
  EXPECT_EQ(order->Order().GetPendingCancelQuantity(), 100);
  EXPECT_EQ(order->pendingRequestKey, Key(8));
}

TEST_F(BookModelTest, CancelRequestRaisesThePendingCancel) {
  struct Case {
    const char *flags;
    int pending;
  };
  // 1000 ordered, 700 executed: a cancel of 1000 limited to what is open
  // asks for 300.
  for (const Case &c : {Case{"10002=\"2\"", 300}, Case{"10002=\"1\"", 1000}, Case{"", 1000}}) {
    SCOPED_TRACE(c.flags);
    // Each pass adds one order, so the sequences are 20, 21 and 22 and no pass meets the orders of
    // an earlier one.
    const int seq = 20 + static_cast<int>(orders.GetOrderCount());
    BookOrder &order = Accepted(seq);
    Fill(seq, 700, "10", "E1");
    Send(Fix(m_today + "ABC-9" + std::to_string(seq),
             "35=\"F\" 41=\"" + Key(seq) + "\" 54=\"1\" 55=\"IBM\" 38=\"1000\" " + c.flags));
    // With flag 2 the request is held to the open 1000 - 700 = 300; with 1 or no flag the full
    // 1000 stands, even though 700 are already executed.
    EXPECT_EQ(order.Order().GetPendingCancelQuantity(), c.pending);
    EXPECT_EQ(order.pendingRequestKey, m_today + "ABC-9" + std::to_string(seq));
    EXPECT_EQ(display.requests.count(order.Name()), 1u);
  }
}

TEST_F(BookModelTest, FillsAverageAndABustTakesOffTheNamedExecution) {
  BookOrder &order = Accepted(30);
  Fill(30, 100, "9", "E1");
  Fill(30, 100, "10", "E2");
  EXPECT_EQ(order.Order().GetExecutedQuantity(), 200);
  // (100 * 9 + 100 * 10) / 200 = 9.5.
  EXPECT_DOUBLE_EQ(order.Order().GetAveragePrice(), 9.5);
  Fill(30, 100, "11", "E3");
  EXPECT_EQ(order.ExecutionCount(), 3);

  const std::string bust =
      Fix(Key(30), "35=\"8\" 39=\"1\" 150=\"H\" 54=\"1\" 55=\"IBM\" 32=\"-100\" 31=\"10\" 17=\"B1\" 19=\"E2\"");
  Send(bust);
  EXPECT_EQ(order.Order().GetExecutedQuantity(), 200);
  // With E2 out, E1 at 9 and E3 at 11 are left: (900 + 1100) / 200 = 10.
  EXPECT_DOUBLE_EQ(order.Order().GetAveragePrice(), 10.0);
  EXPECT_FALSE(order.Execution(0)->busted);
  EXPECT_TRUE(order.Execution(1)->busted);
  EXPECT_FALSE(order.Execution(2)->busted);
  // The bust is kept as an entry in its own right, marked as no fill, so the count is higher than
  // the number of fills.
  EXPECT_EQ(order.ExecutionCount(), 4);
  EXPECT_TRUE(order.Execution(3)->notFill);
  // The same bust again (a replay) takes nothing more off.
  Send(bust);
  EXPECT_EQ(order.Order().GetExecutedQuantity(), 200);
}

TEST_F(BookModelTest, ACorrectionReplacesTheExecutionItNames) {
  BookOrder &order = Accepted(31);
  Fill(31, 100, "10", "E1");
  Fill(31, 100, "12", "E2");
  // C1 both takes out E2 and books its own 100 at 11, so the total stays 200 and the average is
  // (1000 + 1100) / 200 = 10.5.
  Send(Fix(Key(31), "35=\"8\" 39=\"1\" 150=\"G\" 54=\"1\" 55=\"IBM\" 32=\"100\" 31=\"11\" 17=\"C1\" 19=\"E2\""));
  EXPECT_EQ(order.Order().GetExecutedQuantity(), 200);
  EXPECT_DOUBLE_EQ(order.Order().GetAveragePrice(), 10.5);
  EXPECT_TRUE(order.Execution(1)->busted);
  // A correction to a negative quantity is no fill: refused, nothing changed
  // (the named execution stays live).
  Fill(31, 100, "13", "E3");
  EXPECT_FALSE(
      Send(Fix(Key(31), "35=\"8\" 39=\"1\" 150=\"G\" 54=\"1\" 55=\"IBM\" 32=\"-400\" 31=\"11\" 17=\"C2\" 19=\"E3\"")));
  EXPECT_EQ(order.Order().GetExecutedQuantity(), 300);
  // E3 is still the last entry because the refused correction added none.
  EXPECT_FALSE(order.Execution(order.ExecutionCount() - 1)->busted);
}

TEST_F(BookModelTest, ReplaceChainCarriesTheQuantities) {
  BookOrder &original = Accepted(40);
  Fill(40, 400, "10", "E1");
  // The customer changes the order to 800 in all: 400 are left to do.
  Send(Fix(Key(41), "35=\"G\" 41=\"" + Key(40) + "\" 54=\"1\" 55=\"IBM\" 38=\"800\" 40=\"2\" 44=\"10.5\""));
  BookOrder *replacement = model.FindOrder(Key(41));
  ASSERT_NE(replacement, nullptr);
  // The message gives the total for the whole chain, and the new order takes only what is not yet
  // executed: 800 - 400 = 400.
  EXPECT_EQ(replacement->Order().GetQuantity(), 400);
  EXPECT_EQ(replacement->originalOfChange, &original);
  EXPECT_EQ(original.pendingReplacement, replacement);
  // The pending cancel is the 800 of the change message, not the 600 still open on the original.
  EXPECT_EQ(original.Order().GetPendingCancelQuantity(), 800);
  EXPECT_EQ(display.requests.count(Key(41)), 1u);
  // Until it is confirmed the change is answered as a change of the
  // original.
  EXPECT_EQ(ViewOf(replacement->Order()).ReplacedOrder(), &ViewOf(original.Order()));

  Send(Fix(Key(41), "35=\"8\" 39=\"5\" 150=\"5\" 41=\"" + Key(40) + "\" 54=\"1\" 55=\"IBM\" 38=\"800\""));
  EXPECT_EQ(original.replacement, replacement);
  EXPECT_EQ(replacement->replacedOrder, &original);
  EXPECT_TRUE(replacement->accepted);
  EXPECT_EQ(display.requests.count(Key(41)), 0u);
  // The confirmation cancels what the original still had open, 1000 - 400 = 600, and clears its
  // pending cancel.
  EXPECT_EQ(original.Order().GetCancelledQuantity(), 600);
  EXPECT_EQ(original.Order().GetPendingCancelQuantity(), 0);
  // The total spans the chain: 400 executed on the original plus 400 on the replacement.
  EXPECT_EQ(replacement->TotalQuantity(), 800);
  EXPECT_EQ(ViewOf(replacement->Order()).ChainExecutedQuantity(), 400);
  // New order, acceptance, fill and the confirmation of its replacement.
  EXPECT_EQ(original.Order().GetAttachedEntryCount(), 4);
}

TEST_F(BookModelTest, CancelRejectsAnswerTheRequestTheyName) {
  // A cancel rejected: the original keeps working, its pending cancel goes.
  BookOrder &order = Accepted(50);
  Send(Fix(Key(51), "35=\"F\" 41=\"" + Key(50) + "\" 54=\"1\" 55=\"IBM\" 38=\"1000\""));
  // Field 11 carries the request's key and field 41 the original's; 434 tells a rejected cancel
  // (1) from a rejected change (2).
  Send(Fix(Key(51), "35=\"9\" 434=\"1\" 41=\"" + Key(50) + "\" 39=\"8\""));
  EXPECT_EQ(order.Order().GetPendingCancelQuantity(), 0);
  EXPECT_EQ(order.Order().GetCancelledQuantity(), 0);
  // Status 8 in the message speaks of the request, so the order itself must not be marked
  // rejected.
  EXPECT_FALSE(order.rejected);
  EXPECT_EQ(display.requests.count(Key(51)), 0u);

  // A change rejected: the replacement is closed and rejected.
  Send(Fix(Key(52), "35=\"G\" 41=\"" + Key(50) + "\" 54=\"1\" 55=\"IBM\" 38=\"900\" 40=\"2\" 44=\"10\""));
  BookOrder *replacement = model.FindOrder(Key(52));
  ASSERT_NE(replacement, nullptr);
  Send(Fix(Key(52), "35=\"9\" 434=\"2\" 41=\"" + Key(50) + "\" 39=\"8\""));
  EXPECT_TRUE(replacement->rejected);
  EXPECT_EQ(replacement->Order().GetLeavesQuantity(), 0);
  EXPECT_FALSE(order.rejected);
  EXPECT_EQ(order.Order().GetLeavesQuantity(), 1000);
  EXPECT_EQ(order.Order().GetPendingCancelQuantity(), 0);
}

TEST_F(BookModelTest, RejectOfANewOrderClosesIt) {
  Send(Fix(Key(55), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"300\" 40=\"2\" 44=\"10\""));
  Send(Fix(Key(55), "35=\"8\" 39=\"8\" 150=\"8\" 54=\"1\" 55=\"IBM\" 38=\"300\""));
  BookOrder *order = model.FindOrder(Key(55));
  ASSERT_NE(order, nullptr);
  EXPECT_TRUE(order->rejected);
  // A reject also sets accepted, so this flag means that the desk has answered, not that it
  // agreed.
  EXPECT_TRUE(order->accepted);
  EXPECT_EQ(order->Order().GetCancelledQuantity(), 300);
  EXPECT_TRUE(display.requests.empty());
}

TEST_F(BookModelTest, CancelsTakeWhatTheyCancel) {
  struct Case {
    const char *fields;
    int cancelled;
  };
  // 1000 ordered, 200 executed.
  for (const Case &c : {Case{"10068=\"300\"", 300}, Case{"", 800}, Case{"10068=\"5000\"", 800}}) {
    SCOPED_TRACE(c.fields);
    const int seq = 60 + static_cast<int>(orders.GetOrderCount());
    BookOrder &order = Accepted(seq);
    Fill(seq, 200, "10", "E1");
    Send(Fix(Key(seq), std::string("35=\"8\" 39=\"4\" 150=\"4\" 54=\"1\" 55=\"IBM\" 38=\"800\" ") + c.fields));
    // With 200 executed, 800 are open: field 10068 takes 300 of them, its absence takes all 800,
    // and 5000 is cut to 800.
    EXPECT_EQ(order.Order().GetCancelledQuantity(), c.cancelled);
  }
}

TEST_F(BookModelTest, PriorDayGoodTillCancelledTakesTheReportsRoute) {
  // An order of last month, good till cancelled, acknowledged again today.
  const int32_t date = orders.GetTradeDate();
  // In January, stepping back a month also steps back a year: subtracting 10000 and adding 1100
  // turns month 1 into month 12 of the year before, hence 8900. Otherwise 100 is one month.
  const std::string earlier = std::to_string(20000000 + (date / 100 % 100 == 1 ? date - 8900 : date - 100));
  const std::string key = Key(70);
  Send(Fix(key, "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"100\" 59=\"1\" 143=\"STREET2\" 60=\"" + earlier +
                    "-09:00:00\""));
  BookOrder *order = model.FindOrder(key);
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Order().GetRoute(), "STREET2");
  const BookRequest *stored = controller.FindRequest(&ViewOf(order->Order()));
  ASSERT_NE(stored, nullptr);
  // In the first test the stored sender is BRANCHQ; here the route of field 143 takes its place.
  EXPECT_EQ(stored->sender, "STREET2");
}

TEST_F(BookModelTest, BadInputIsDroppedWithNothingChanged) {
  BookOrder &order = Accepted(80);
  Fill(80, 100, "10", "E1");
  // One bad value per case: an exponent, a number beyond 32 bits, a price that is no number, a
  // negative 10043, and a negative quantity on a plain fill, although a bust may carry one.
  for (const char *fields : {"32=\"1e9\" 31=\"10\"", "32=\"99999999999\" 31=\"10\"", "32=\"100\" 31=\"ten\"",
                             "32=\"100\" 31=\"10\" 10043=\"-1\"", "32=\"-100\" 31=\"10\""}) {
    SCOPED_TRACE(fields);
    EXPECT_FALSE(Send(Fix(Key(80), std::string("35=\"8\" 39=\"1\" 150=\"1\" 54=\"1\" 55=\"IBM\" ") + fields)));
    EXPECT_EQ(order.Order().GetExecutedQuantity(), 100);
    EXPECT_EQ(order.ExecutionCount(), 1);
  }
  EXPECT_FALSE(Send(Fix(Key(81), "35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"-5\" 40=\"2\" 44=\"10\"")));
  EXPECT_EQ(model.FindOrder(Key(81)), nullptr);
  EXPECT_FALSE(Send("<DOVFIX 11=\"broken"));
  // A message about no order the book knows, of a kind that makes none.
  EXPECT_FALSE(Send(Fix(Key(82), "35=\"8\" 39=\"4\" 150=\"4\" 54=\"1\" 55=\"IBM\" 38=\"100\"")));
  EXPECT_EQ(model.FindOrder(Key(82)), nullptr);
}

TEST_F(BookModelTest, DeskPrincipalOrderOfThisStationStaysOffTheBlotter) {
  BookOrder &customer = Accepted(90);
  // Fields 11034 and 11000 both carry the customer order's full key, from which the two records
  // get linked.
  const std::string principal = "35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"1000\" 40=\"2\" 44=\"10\" 528=\"P\" 11034=\"" +
                                Key(90) + "\" 11000=\"X-" + Key(90) + "\"";
  Send(Fix(m_today + "DSK-5", principal));
  BookOrder *desk = model.FindOrder(m_today + "DSK-5");
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ(desk->customerOrder, &customer);
  EXPECT_EQ(customer.principalOrder, desk);
  EXPECT_EQ(controller.LinkedOrderName(Key(90)), m_today + "DSK-5");
  EXPECT_EQ(display.requests.count(m_today + "DSK-5"), 0u);
  EXPECT_EQ(controller.FindRequest(&ViewOf(desk->Order())) != nullptr, true);
}

TEST_F(BookModelTest, ForwardedDeskOrderBecomesAChildOfItsCustomerOrder) {
  BookOrder &customer = Accepted(95);
  // Cuts off the date code, leaving ABC-95, so the model has to find the parent from a reference
  // with no date.
  const std::string reference = Key(95).substr(m_today.size());
  Send(Fix(m_today + "ABC-96",
           "35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 11000=\"R-" + reference + "\""));
  BookOrder *child = model.FindOrder(m_today + "ABC-96");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->parent, &customer);
  ASSERT_EQ(customer.Children().size(), 1u);
  EXPECT_EQ(customer.Children()[0], child);
}

} // namespace

} // namespace qel

namespace qel {

namespace {

TEST_F(BookModelTest, TopOfBookAddsHundredsAtTheBestCent) {
  const auto order = [&](int seq, const char *side, int quantity, const char *price) {
    Send(Fix(Key(seq), std::string("35=\"D\" 55=\"MSFT\" 40=\"2\" 54=\"") + side + "\" 38=\"" +
                           std::to_string(quantity) + "\" 44=\"" + price + "\""));
    Send(Fix(Key(seq), std::string("35=\"8\" 39=\"0\" 150=\"0\" 55=\"MSFT\" 54=\"") + side + "\""));
  };
  order(100, "1", 150, "10.004");
  order(101, "1", 250, "10.001");
  order(102, "1", 900, "9.99");
  order(103, "2", 300, "10.10");
  order(104, "2", 500, "10.05");
  const BookSymbolLadder *ladder = model.FindLadder("MSFT");
  ASSERT_NE(ladder, nullptr);
  // 10.004 and 10.001 both round to 1000 cents and so form one level, shown at the price of the
  // order listed first.
  EXPECT_DOUBLE_EQ(ladder->bestBidPrice, 10.004);
  // Each order is cut to hundreds before adding: 150 gives 1 and 250 gives 2, so 3 and not the 4
  // of the 400 shares together.
  EXPECT_EQ(ladder->bestBidSize, 3);
  EXPECT_DOUBLE_EQ(ladder->bestOfferPrice, 10.05);
  EXPECT_EQ(ladder->bestOfferSize, 5);
  // A fully cancelled order leaves the ladder and the top of book.
  Send(Fix(Key(104), "35=\"8\" 39=\"4\" 150=\"4\" 55=\"MSFT\" 54=\"2\" 38=\"500\""));
  EXPECT_EQ(ladder->Orders().size(), 4u);
  EXPECT_DOUBLE_EQ(ladder->bestOfferPrice, 10.10);
  EXPECT_EQ(ladder->bestOfferSize, 3);
}

TEST_F(BookModelTest, CrossLegsPairByTheirCrossKey) {
  const auto leg = [&](int seq, const char *group) {
    // The cross key is made of the S- and G- parts of field 11000: S-7 and G-C12 give 7_C12. A G-
    // part of F12 gives an empty key, so that order pairs with nothing.
    Send(Fix(Key(seq), std::string("35=\"D\" 55=\"IBM\" 54=\"1\" 38=\"100\" 40=\"1\" 11000=\"S-7 G-") + group + "\""));
    return model.FindOrder(Key(seq));
  };
  BookOrder *first = leg(110, "C12");
  BookOrder *second = leg(111, "C12");
  BookOrder *plain = leg(112, "F12");
  ASSERT_TRUE(first && second && plain);
  EXPECT_EQ(MakeBookCrossKey(*first), "7_C12");
  EXPECT_EQ(MakeBookCrossKey(*plain), "");
  EXPECT_EQ(model.CrossPairs().FindBookCrossPartner(*first), second);
  EXPECT_EQ(model.CrossPairs().FindBookCrossPartner(*second), first);
  EXPECT_EQ(model.CrossPairs().FindBookCrossPartner(*plain), nullptr);
  // The first leg's later messages keep it first.
  Send(Fix(Key(110), "35=\"8\" 39=\"0\" 150=\"0\" 55=\"IBM\" 54=\"1\""));
  ASSERT_NE(model.CrossPairs().Find("7_C12"), nullptr);
  EXPECT_EQ(model.CrossPairs().Find("7_C12")->first, first);
  EXPECT_EQ(model.CrossPairs().Find("7_C12")->second, second);
}

} // namespace

} // namespace qel
