// Trailing stops and stop orders held by a real document logged on to the
// local test router, with the document's securities fed by the stock quote
// processor from the local quote server on loopback: each stop's echo
// reaches the router at "ECHO" as an element and is taken back by the
// document; the quotes fire each stop once, with a market order (the stop
// order at its own price) to the route named; with the feed down nothing fires.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/document/BarDocServices.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/OrderUpdateFanOut.h"
#include "app/orders/conditional/COTrailingStop.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

NewOrderRequest StockRequest(const char *side, int32_t quantity, const char *price) {
  NewOrderRequest request;
  request.SetSideText(side);
  request.SetQuantity(quantity);
  request.SetSymbol("IBM");
  request.SetPriceText(price);
  request.SetCustomer("ACC1");
  request.SetTimeInForce("DAY");
  request.SetBranch("ABC");
  return request;
}

class ConditionalOrdersStopsTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    // The echoes come back through the document's own appliers.
    m_doc->Side().InstallAppliers();
    // The kit's stock quote server feeds the document's own processor: the
    // stops and the send path's price checks read the same market, served
    // from the first stop on (which files and subscribes IBM).
    m_manager = m_doc->ConditionalOrders();
    ASSERT_NE(m_manager, nullptr);
  }
  void TearDown() override {
    m_doc.reset(); // the stops let go of the securities first
  }

  bool Subscribed(const std::string &symbol) {
    return RunUntil([&] {
      for (const std::string &s : m_stockQuotes->SessionSubscriptions())
        if (s.find(": " + symbol + ",") != std::string::npos)
          return true;
      return false;
    });
  }
  // One last trade from the quote server, delivered to the station's stops.
  void Last(double price) {
    const size_t before = m_router->Received().size();
    // The send path's price checks read the same market: the quote round
    // the price comes with the trade.
    ASSERT_TRUE(m_stockQuotes->Publish("IBM={vBp=" + std::to_string(price - 0.05) + "|vAp=" +
                                       std::to_string(price + 0.05) + "|vLp=" + std::to_string(price) + "|}"));
    Security *ibm = m_doc->Quotes().GetSecurities()->Find("IBM", 0);
    ASSERT_TRUE(RunUntil([&] { return ibm->GetLastTrade() == price; })) << ibm->GetLastTrade();
    m_loop.RunPending();
    // What a fired stop sends has time to reach the router.
    RunUntil([&] { return m_router->Received().size() > before; }, 500);
  }
  std::vector<tools::StationMessage> Sent(const std::string &destination) const {
    std::vector<tools::StationMessage> out;
    for (const auto &m : m_router->Received())
      if (m.destination == destination)
        out.push_back(m);
    return out;
  }
  static std::string Field(const std::string &body, int tag) {
    dov::CZovevFIX message(dov::CZovevFIX::kOrder);
    if (message.Parse(body, false) <= 0)
      return "?";
    const char *text = message.GetFieldText(tag);
    return text ? text : "";
  }

  // The "Grp" attribute of an echo element.
  static std::string EchoGroup(const std::string &body) {
    const size_t start = body.find(" Grp=\"");
    if (start == std::string::npos)
      return "?";
    const size_t from = start + 6;
    return body.substr(from, body.find('"', from) - from);
  }
  // The "G-" item among an order's customer-extra items, as the router recorded it.
  static std::string GroupItem(const std::string &body) {
    dov::CZovevFIX message(dov::CZovevFIX::kOrder);
    if (message.Parse(body, false) <= 0)
      return "?";
    return message.GetCustomerExtraItem("G");
  }

  PassingCheckSteps m_checkSteps;
  plat::ScopedCryptContainers m_containers;
  ConditionalOrderManager *m_manager = nullptr;
  int32_t m_echoDate = 0;
  TestOrders m_sentOrders; // outlive the document's rows
};

TEST_F(ConditionalOrdersStopsTest, EchoesGoOutAndComeBackAndPricesFireEachStopOnce) {
  const std::string trailing = m_manager->AddTrailingStop(StockRequest("SL", 300, "MKT"), "NYSE", kTrailFixed, 1.0);
  const std::string stop = m_manager->AddStopOrder(StockRequest("SL", 200, "39.5"), "ARCA", 40);
  ASSERT_FALSE(trailing.empty());
  ASSERT_FALSE(stop.empty());
  ASSERT_TRUE(Subscribed("IBM"));

  // Both echoes reach the router as elements at "ECHO".
  ASSERT_TRUE(Received(2));
  const std::vector<tools::StationMessage> echoes = Sent("ECHO");
  ASSERT_EQ(echoes.size(), 2u);
  for (const auto &echo : echoes) {
    EXPECT_EQ(echo.type, 'X');
    EXPECT_TRUE(echo.body.starts_with("<Conditional ")) << echo.body;
  }
  EXPECT_NE(echoes[0].body.find(" Ty=\"TS\""), std::string::npos);
  EXPECT_NE(echoes[1].body.find(" StopPx=\"40.000000\""), std::string::npos);
  // The router sends them back as its copy; the document takes each to its stop.
  int32_t number = 0;
  for (const auto &echo : echoes) {
    dov::RouterMessageHeader header;
    header.queue_name = "ECHO";
    header.number = ++number;
    header.type = 'X';
    plat::SystemTime today;
    dov::GetNewYorkSystemTime(today);
    header.year = today.wYear % 100;
    header.month = today.wMonth;
    header.day = today.wDay;
    m_echoDate = today.wYear * 10000 + today.wMonth * 100 + today.wDay;
    m_doc->OnData(echo.body, header, "");
  }
  EXPECT_EQ(m_manager->FindOrder(trailing)->GetDateYyyymmdd(), m_echoDate);
  EXPECT_EQ(m_manager->FindOrder(stop)->GetDateYyyymmdd(), m_echoDate);

  // The trailing stop follows the last trade up to 52 and fires on 51.
  for (const double price : {50.0, 52.0, 51.5})
    Last(price);
  EXPECT_TRUE(Sent("NYSE").empty());
  Last(51.0);
  ASSERT_EQ(Sent("NYSE").size(), 1u);
  const std::string sell = Sent("NYSE")[0].body;
  EXPECT_EQ(Field(sell, dov::tag::kOrderQty), "300");
  EXPECT_EQ(Field(sell, dov::tag::kSymbol), "IBM");
  // The order names its stop in the group item, as the stop's echo does.
  EXPECT_EQ(GroupItem(sell), EchoGroup(echoes[0].body));
  EXPECT_EQ(trailing, "STA1-" + GroupItem(sell));

  // The stop order fires at or below 40 with its own limit.
  Last(40.5);
  EXPECT_TRUE(Sent("ARCA").empty());
  Last(39.0);
  ASSERT_EQ(Sent("ARCA").size(), 1u);
  EXPECT_EQ(Field(Sent("ARCA")[0].body, dov::tag::kOrderQty), "200");
  EXPECT_EQ(std::stod(Field(Sent("ARCA")[0].body, dov::tag::kPrice)), 39.5);
  EXPECT_EQ(GroupItem(Sent("ARCA")[0].body), EchoGroup(echoes[1].body));
  EXPECT_EQ(stop, "STA1-" + GroupItem(Sent("ARCA")[0].body));

  // Once each, whatever the prices do after.
  for (const double price : {60.0, 30.0, 20.0})
    Last(price);
  EXPECT_EQ(Sent("NYSE").size(), 1u);
  EXPECT_EQ(Sent("ARCA").size(), 1u);
  EXPECT_EQ(m_manager->FindOrder(trailing)->GetState(nullptr), kCoDone);
  EXPECT_EQ(m_manager->FindOrder(stop)->GetState(nullptr), kCoDone);
  EXPECT_FALSE(m_manager->HasLiveOrders());
}

// The document's blotter shows each stop from the moment it is made, keyed
// by its full name; the order it sends when it fires hangs under its row.
TEST_F(ConditionalOrdersStopsTest, EachStopHasABlotterRowAndItsOrderHangsUnderIt) {
  const std::string stop = m_manager->AddStopOrder(StockRequest("SL", 200, "39.5"), "ARCA", 40);
  ASSERT_FALSE(stop.empty());
  ASSERT_TRUE(Subscribed("IBM"));
  DocumentBlotterRows *rows = m_doc->Modules().Find<DocumentBlotterRows>();
  ASSERT_TRUE(rows && rows->Manager());
  olvItem *row = rows->Manager()->FindGroupItem(kOlvConditionalOrder, stop);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetKind(), kOlvConditionalOrder);
  EXPECT_EQ(row->GetText(olvColumn::kQuan), "200");
  EXPECT_EQ(row->GetText(olvColumn::kID), m_manager->FindOrder(stop)->GetId());
  EXPECT_EQ(row->GetText(olvColumn::kStatus), "Open");
  EXPECT_NE(row->GetText(olvColumn::kStopPrice).find("40"), std::string::npos) << row->GetText(olvColumn::kStopPrice);
  EXPECT_TRUE(row->IsOpen());

  Last(39.0);
  ASSERT_EQ(Sent("ARCA").size(), 1u);
  EXPECT_EQ(row->GetText(olvColumn::kStatus), "Done");
  // The router's copy of the order it sent names the stop in its group item.
  const std::string id = m_manager->FindOrder(stop)->GetId();
  DotOrder &sent =
      m_sentOrders.Make({.side = "SL", .quantity = 200, .symbol = "IBM", .groupId = id, .station = "STA1"});
  rows->OnOrderUpdate(sent, GroupFactsOf(sent));
  ASSERT_NE(sent.GetBlotterItem(), nullptr);
  EXPECT_EQ(sent.GetBlotterItem()->GetParent(), row);
  EXPECT_EQ(row->GetChildCount(), 1);
}

// A stop's order takes the capacity the order ticket would give: the
// account's own, adjusted for a short-exempt sale; 'A' for an account the
// station holds no record of.
TEST_F(ConditionalOrdersStopsTest, CapacityIsTheTicketsForTheAccountAndSide) {
  m_doc->FindOrAddKtwCustomer("AGENCY")->capacity = 'A';
  m_doc->FindOrAddKtwCustomer("PRINCIPAL")->capacity = 'P';
  ConditionalOrderTrading *trading = m_manager->GetHost().GetTrading();
  ASSERT_NE(trading, nullptr);
  struct Case {
    const char *account, *side;
    char capacity;
  } const kCases[] = {
      {"AGENCY", "SSHRT EXEMPT", 'B'},    {"AGENCY", "SL", 'A'},    {"PRINCIPAL", "SL", 'P'},
      {"PRINCIPAL", "SSHRT EXEMPT", 'E'}, {"NORECORD", "BUY", 'A'}, {"", "SL", 'A'},
  };
  for (const Case &c : kCases)
    EXPECT_EQ(trading->GetCapacity(c.account, c.side), c.capacity) << c.account << " " << c.side;
}

TEST_F(ConditionalOrdersStopsTest, WithTheFeedDownNothingFires) {
  ASSERT_FALSE(m_manager->AddTrailingStop(StockRequest("SL", 300, "MKT"), "NYSE", kTrailFixed, 1.0).empty());
  ASSERT_TRUE(Subscribed("IBM"));
  Last(50.0);
  Last(30.0); // past both stops' triggers while nothing watches the stop order yet
  ASSERT_EQ(Sent("NYSE").size(), 1u);

  const std::string stop = m_manager->AddStopOrder(StockRequest("SL", 200, "MKT"), "ARCA", 40);
  ASSERT_FALSE(stop.empty());
  m_stockQuotes.reset();
  ASSERT_TRUE(RunUntil([&] { return !m_doc->Quotes().Stock()->IsConnected(); }, 60'000));
  // The security tells its listeners again (a stale refresh): the price is
  // past the stop, but no price counts while its feed is down.
  m_doc->Quotes().GetSecurities()->Find("IBM", 0)->OnChange();
  m_loop.RunPending();
  RunUntil([] { return false; }, 300);
  EXPECT_TRUE(Sent("ARCA").empty());
  EXPECT_EQ(m_manager->FindOrder(stop)->GetState(nullptr), kCoActive);
  EXPECT_TRUE(m_manager->HasLiveOrders());
}

} // namespace
