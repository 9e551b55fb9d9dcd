// RSP quotes on the document logged on to the local test router: the quote
// request goes to "RSPQ", the router's typed "S" answer reaches the window
// that asked, and the order on the quote goes to the quote's name. While the
// credit-limit server is down nothing reaches the router.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/DocumentModules.h"
#include "app/trading/RSPManager.h"
#include "libdov/dialect/DovFix.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace {

class StockTicketRSPWindow : public qel::RSPInfoClient {
public:
  struct Quote {
    std::string id;
    double bid = 0;
    double offer = 0;
  };
  std::vector<Quote> quotes;
  void OnQuote(const dov::CDovFixExt &answer) override {
    quotes.push_back({answer.GetFieldText(117), answer.GetFieldDouble(132), answer.GetFieldDouble(133)});
  }
};

class StockTicketRSPTest : public testkit::DocumentOnRouter {
protected:
  // The router's messages go to the station's appliers, as the document's
  // initialisation sets them.
  void SetUp() override {
    DocumentOnRouter::SetUp();
    m_doc->Side().InstallAppliers();
  }
  // The messages the router received for a destination.
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &message : m_router->Received())
      if (message.destination == destination)
        out.push_back(message);
    return out;
  }
  static std::string Field(const std::string &body, int tag) {
    dov::CDovFix message;
    EXPECT_GT(message.Parse(body, false), 0) << body;
    return tag == 11 ? message.GetClOrdID() : message.GetFieldText(tag);
  }
};

} // namespace

TEST_F(StockTicketRSPTest, QuoteRequestAnswerAndOrderTravelThroughTheRouter) {
  qel::RSPQuoteDesk *desk = m_doc->Modules().Find<qel::RSPQuoteDesk>();
  ASSERT_NE(desk, nullptr);
  StockTicketRSPWindow window;
  const std::string quoteId = desk->GetQuoteID();
  ASSERT_EQ(quoteId, "HAAAA");
  ASSERT_TRUE(desk->SendQuoteRequest(
      window, {.symbol = "VOD", .securityId = "", .exchange = "L", .currency = "GBP", .quantity = 250, .sideCode = "1"},
      quoteId));
  ASSERT_TRUE(RunUntil([&] { return To("RSPQ").size() == 1; }));
  const std::string request = To("RSPQ")[0].body;
  EXPECT_EQ(Field(request, 35), "R");
  const std::string requestId = Field(request, 131);
  EXPECT_EQ(requestId, "ABCTRADER1STA1HAAAA");
  EXPECT_EQ(Field(request, 55), "VOD");
  EXPECT_EQ(Field(request, 207), "L");
  EXPECT_EQ(Field(request, 38), "250");

  // The provider answers through the router.
  m_router->Publish(m_router->MakeMessage("QUE1", "RTR", 'X',
                                          "<DOVFIX 35=\"S\" 131=\"" + requestId +
                                              "\" 117=\"Q77\" 132=\"10.01\" 133=\"10.05\" 134=\"100\" 135=\"200\"/>"));
  ASSERT_TRUE(RunUntil([&] { return m_station->got.size() == 1; }));
  m_doc->OnData(m_station->got[0].body, m_station->got[0].header, "");
  ASSERT_EQ(window.quotes.size(), 1u);
  EXPECT_EQ(window.quotes[0].id, "Q77");
  EXPECT_DOUBLE_EQ(window.quotes[0].offer, 10.05);

  ASSERT_TRUE(
      desk->SendOrder("NITERSP", {.symbol = "VOD", .exchange = "L", .quantity = 250, .sideCode = "1"}, "Q77", "ACC1"));
  ASSERT_TRUE(RunUntil([&] { return To("NITERSP").size() == 1; }));
  const std::string order = To("NITERSP")[0].body;
  EXPECT_EQ(Field(order, 35), "D");
  EXPECT_EQ(Field(order, 117), "Q77");
  EXPECT_EQ(Field(order, 115), "ACC1");
  EXPECT_EQ(Field(order, 11).substr(3), "-ABC-!SEQ!");
}

TEST_F(StockTicketRSPTest, NothingReachesTheRouterWhileTheCreditServerIsDown) {
  qel::RSPQuoteDesk *desk = m_doc->Modules().Find<qel::RSPQuoteDesk>();
  ASSERT_NE(desk, nullptr);
  m_credit->connected = false;
  StockTicketRSPWindow window;
  const size_t before = m_router->Received().size();
  EXPECT_FALSE(desk->SendQuoteRequest(window, {.symbol = "IBM", .exchange = "N", .quantity = 100}, "HAAAA"));
  EXPECT_FALSE(desk->SendOrder("NITERSP", {.symbol = "IBM", .exchange = "N", .quantity = 100}, "Q1", "ACC1"));
  m_loop.RunPending();
  // Whatever the station would have sent has had time to arrive.
  (void)RunUntil([] { return false; }, 200);
  for (size_t i = before; i < m_router->Received().size(); ++i)
    EXPECT_NE(m_router->Received()[i].destination.substr(0, 3), "RSP") << m_router->Received()[i].body;
  EXPECT_TRUE(To("NITERSP").empty());
}
