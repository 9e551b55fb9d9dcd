// The stock and option tickets that book trades done on the street, driven
// through their forms with a real document logged on to the local test
// router: each booking leaves through the document's send path as a new
// order of route "MAN", and what the router received is read back with the
// station's own dialect reader. The tickets' other questions (settings,
// live prices, the confirmation) are fixed here; the frame answers them
// from the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/windows/OptionOrderOnTheStreet.h"
#include "app/orders/windows/OrderOnTheStreet.h"
#include "app/orders/windows/testing/FakeStreetBookingView.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The tickets' station: the send, the customers and who sends are the
// document's.
class StreetBookingsDocumentView : public FakeStreetBookingView {
public:
  explicit StreetBookingsDocumentView(CBarDoc &doc) : m_doc(doc) {}
  // The fake's own send runs first and its result is dropped; the ticket gets the document's
  // answer. A test can therefore check in the view's sent list that the ticket handed over a
  // booking before it looks at what reached the router.
  bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    FakeStreetBookingView::SendNewOrder(request, args);
    return m_doc.SendNewOrder(&request, args);
  }
  // An account the document gives no record for becomes an empty optional, so the ticket never
  // sees a null pointer.
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
    if (!record)
      return std::nullopt;
    // The downcast is unchecked: it holds only while the document's records really are KtwCustomer
    // objects. The optional takes a copy, so the ticket keeps no reference into the document.
    return static_cast<const KtwCustomer &>(*record);
  }
  std::string Branch() override { return m_doc.GetBranch(); }
  RequestSender Sender() override { return {.traderId = "TRADER1", .station = "STA1"}; }

private:
  CBarDoc &m_doc;
};

class StreetBookingsStockTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
    // tested here before the document and the router are used.
    if (HasFatalFailure())
      return;
    AnnounceRoutes({"MAN MAN S"});
    if (HasFatalFailure())
      return;
    // Quotes near the booked prices, so the price filter lets them by.
    ASSERT_NO_FATAL_FAILURE(Quote("IBM", "{vBp=25.05|vAp=25.15|vLp=25.10|}"));
    // The quoted series is the one the option test books: IBM call, strike 150, at 2.5, which lies
    // between 2.45 and 2.55.
    ASSERT_NO_FATAL_FAILURE(QuoteOptions("IBM_CALL_20FEB26_150|106=2.45|104=2.55|111=2.50\n"));
    // The trader's account, as the router's customer list names it.
    m_doc->Side().InstallAppliers();
    // The customer list is handed straight to the document instead of going through the router.
    // The appliers are installed before it, and the id passed along, "QUE1-1", is this header's
    // queue name and number.
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 ACC1", header, "QUE1-1");
    LetTradeOptions("ACC1");
    m_view = std::make_unique<StreetBookingsDocumentView>(*m_doc);
    // Both lists are in place before a test creates its ticket. The clearing list is deliberately
    // out of order, since the stock test expects DOV to be shown first.
    m_view->ini[{"OrderOnTheStreet", "ClearingBrokerList"}] = "GSCO|DOV|";
    m_view->ini[{"OrderOnTheStreet", "ContraBrokerList"}] = "RUZA|";
    m_fakes.services.SetLoop(&m_loop);
  }

  // Waits for the first message at the router and parses the last order among those received.
  // ASSERT macros need a void function, so failures here are recorded without stopping the test:
  // with no order the result is null, which callers must check, while a failed parse still returns
  // the message.
  std::unique_ptr<dov::CZovevFIX> SentBooking() {
    EXPECT_TRUE(Received(1));
    const auto orders = Orders();
    if (orders.empty()) {
      // With no order to read, the failure lists whatever did arrive and every box the ticket
      // showed, which usually tells where the booking stopped.
      for (const auto &m : m_router->Received())
        ADD_FAILURE() << m.destination << ": " << m.body;
      for (const auto &shown : m_fakes.prompt.shown())
        ADD_FAILURE() << "box: " << shown.text;
      return nullptr;
    }
    EXPECT_EQ(orders.back().destination, "MAN");
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    EXPECT_GT(message->Parse(orders.back().body, false), 0) << orders.back().body;
    return message;
  }
  // A missing tag reads as empty text, so a comparison fails normally instead of building a string
  // from a null pointer.
  std::string Tag(dov::CZovevFIX &message, int32_t tag) {
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }

  // Before the services: tickets still open close into it.
  std::unique_ptr<StreetBookingsDocumentView> m_view;
  plat::FakeWindowServices m_fakes;
  // Refers to the prompt inside m_fakes, so it must be declared after it; members are destroyed in
  // reverse order.
  plat::ScopedPromptService m_prompts{m_fakes.prompt};
};

TEST_F(StreetBookingsStockTest, AStockBookingReachesTheRouterAsARouteManOrder) {
  // The ticket deletes itself once its window closes, so the test neither deletes it nor touches
  // the pointer after Send.
  auto *ticket = new COrderOnTheStreet(m_fakes.services, RolesOf(*m_view));
  ticket->SetAutoDelete(true);
  ASSERT_TRUE(ticket->Create());
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd);
  s.Click(COrderOnTheStreet::kSell);
  s.Type(COrderOnTheStreet::kQuantity, "300");
  s.Type(COrderOnTheStreet::kSymbol, "IBM");
  s.LeaveFocus(COrderOnTheStreet::kSymbol);
  s.Type(COrderOnTheStreet::kPrice, "25.125");
  s.Type(COrderOnTheStreet::kAccount, "ACC1");
  s.Type(COrderOnTheStreet::kExtra, "ABC");
  s.Type(COrderOnTheStreet::kCurrency, "EUR");
  s.Click(COrderOnTheStreet::kCash);
  s.Click(COrderOnTheStreet::kRisklessPrincipal);
  s.Type(COrderOnTheStreet::kMarkup, "0.05");
  EXPECT_EQ(s.GetText(COrderOnTheStreet::kClearing), "DOV") << "the sorted list's first";
  // Sorted, the list is DOV, GSCO, so index 1 picks GSCO. The order is expected to carry it as
  // "GSC".
  s.Choose(COrderOnTheStreet::kClearing, 1);
  s.Click(COrderOnTheStreet::kSend);
  // Stops here if the ticket held the booking back, and prints its last box as the reason;
  // otherwise the wait for the router would fail with less to go on.
  ASSERT_EQ(m_view->sent.size(), 1u) << (m_fakes.prompt.shown().empty() ? "" : m_fakes.prompt.last().text);

  const auto booking = SentBooking();
  ASSERT_NE(booking, nullptr);
  EXPECT_EQ(Tag(*booking, dov::tag::kDeliverToCompID), "GSC");
  EXPECT_EQ(Tag(*booking, dov::tag::kFirmCode), "RUZA");
  EXPECT_EQ(Tag(*booking, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(*booking, dov::tag::kOrderQty), "300");
  // In FIX, side 2 is a sell and settlement type 1 is cash, matching the two buttons clicked.
  EXPECT_EQ(Tag(*booking, dov::tag::kSide), "2");
  EXPECT_EQ(Tag(*booking, dov::tag::kSettlmntTyp), "1");
  EXPECT_NE(Tag(*booking, dov::tag::kClOrdID).find("-ABC-"), std::string::npos);
  EXPECT_EQ(Tag(*booking, dov::tag::kCurrency), "EUR");
  // A blank at each end lets every code be searched as a whole word, wherever it stands in the
  // text.
  const std::string extra = " " + Tag(*booking, dov::tag::kCustomerExtra) + " ";
  EXPECT_NE(extra.find(" MU-0.05 "), std::string::npos) << extra;
  EXPECT_NE(extra.find(" O-EUR "), std::string::npos) << extra;
  EXPECT_NE(extra.find(" ABC "), std::string::npos) << extra;
  EXPECT_EQ(m_fakes.dialogs.OpenSurface(COrderOnTheStreet::kIdd), nullptr);
}

TEST_F(StreetBookingsStockTest, AnOptionBookingCarriesItsSeriesAndMarks) {
  // No expiry is typed in this test, so the date is fixed in February 2026, before the quoted 20
  // February series; the order is expected to carry 202602.
  SetUtc(2026, 2, 2, 15);
  m_view->rule80a["ACC1"] = 'W';
  auto *ticket = new COptionOrderOnTheStreet(m_fakes.services, RolesOf(*m_view));
  ticket->SetAutoDelete(true);
  ASSERT_TRUE(ticket->Create());
  plat::FakeSurface &s = *m_fakes.dialogs.OpenSurface(COptionOrderOnTheStreet::kIdd);
  s.Click(COptionOrderOnTheStreet::kBuy);
  s.Type(COptionOrderOnTheStreet::kQuantity, "10");
  s.Type(COptionOrderOnTheStreet::kUnderlying, "IBM");
  s.LeaveFocus(COptionOrderOnTheStreet::kUnderlying);
  s.Type(COptionOrderOnTheStreet::kStrike, "150");
  s.Click(COptionOrderOnTheStreet::kCall);
  s.Click(COptionOrderOnTheStreet::kOpen);
  s.Click(COptionOrderOnTheStreet::kUncovered);
  s.Type(COptionOrderOnTheStreet::kPrice, "2.5");
  s.Type(COptionOrderOnTheStreet::kAccount, "ACC1");
  s.Click(COptionOrderOnTheStreet::kSend);
  ASSERT_EQ(m_view->sent.size(), 1u) << (m_fakes.prompt.shown().empty() ? "" : m_fakes.prompt.last().text);

  const auto booking = SentBooking();
  ASSERT_NE(booking, nullptr);
  EXPECT_EQ(Tag(*booking, dov::tag::kDeliverToCompID), "DOV");
  // The executing broker rides in the customer-extra text's code.
  EXPECT_TRUE(Tag(*booking, dov::tag::kCustomerExtra).starts_with("RUZA "));
  EXPECT_EQ(Tag(*booking, dov::tag::kSymbol), "IBM");
  EXPECT_EQ(Tag(*booking, dov::tag::kOrderQty), "10");
  EXPECT_EQ(Tag(*booking, dov::tag::kSecurityType), "OPT");
  // In FIX, 1 means a call here and uncovered in the next tag.
  EXPECT_EQ(Tag(*booking, dov::tag::kPutOrCall), "1");
  EXPECT_EQ(Tag(*booking, dov::tag::kCoveredOrUncovered), "1");
  EXPECT_EQ(Tag(*booking, dov::tag::kCustomerOrFirm), "0");
  EXPECT_EQ(Tag(*booking, dov::tag::kBrokerDealer), "1");
  EXPECT_EQ(Tag(*booking, dov::tag::kOpenClose), "O");
  EXPECT_EQ(Tag(*booking, dov::tag::kMaturityMonthYear), "202602");
  // Compared as a number, so "150" and "150.00" both pass; a missing strike makes stod throw,
  // which fails the test.
  EXPECT_EQ(std::stod(Tag(*booking, dov::tag::kStrikePrice)), 150);
}

} // namespace
