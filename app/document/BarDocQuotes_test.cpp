#include <gtest/gtest.h>

#include <algorithm>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/orders/appliers/CustomersModule.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// An initialised document with no window and no quote machine: nothing in
// here may reach the network.
class BarDocQuotesTest : public testkit::DocumentFixture {
protected:
  BarDocQuotesTest() { PrepareInit(); }

  void Start() {
    MakeDocument({.trader = "JSMITH", .ports = false});
    ASSERT_TRUE(m_doc->Init());
  }

  void Authorise(const std::string &letters) {
    dov::RouterMessageHeader header;
    header.queue_name = "ORD";
    header.number = ++m_messageNumber;
    header.type = 'X';
    m_doc->OnData("<QuoteAuth><User Br=\"NY1\" Tr=\"JSMITH\" QF=\"" + letters + "\"/></QuoteAuth>", header, "");
  }

  int m_messageNumber = 0;
};

TEST_F(BarDocQuotesTest, GrantedEntitlementsReachTheCollection) {
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  dov::WriteIniInt("PointNClick", "ArcaBook", 1);
  Start();
  Securities &securities = *m_doc->Quotes().GetSecurities();
  EXPECT_EQ(securities.GetEntitlements(), &m_doc->Entitlements());
  EXPECT_EQ(securities.GetStockFeed(), m_doc->Quotes().Stock());

  // A quote feed that stands in for the processor: before the router's
  // grant the symbol is refused and waits.
  FakePriceFeed feed;
  securities.SetStockFeed(&feed);
  ASSERT_NE(securities.FindOrAdd("IBM", "QEL", 0, false), nullptr);
  EXPECT_TRUE(feed.calls.empty());

  Authorise("0S");
  EXPECT_EQ(feed.calls, (std::vector<FakePriceFeed::Call>{{"sub", "IBM", 1}}));
  EXPECT_TRUE(m_doc->Entitlements().IsOn(QuoteService::StockLevel1));
  // Shown but not granted: switched off.
  EXPECT_FALSE(m_doc->Entitlements().IsOn(QuoteService::ArcaBook));
  EXPECT_FALSE(m_doc->Entitlements().IsShown(QuoteService::ArcaBook));

  // The same grant again changes nothing and asks for nothing.
  Authorise("0S");
  EXPECT_EQ(feed.calls.size(), 1u);

  // The 250-ms timer renews the subscriptions once the feed is first up.
  m_doc->Router().OnTimer(DocumentRouter::kRouterTimer);
  EXPECT_EQ(feed.calls.size(), 1u);
  feed.connected = true;
  m_doc->Router().OnTimer(DocumentRouter::kRouterTimer);
  m_doc->Router().OnTimer(DocumentRouter::kRouterTimer);
  EXPECT_EQ(std::count(feed.calls.begin(), feed.calls.end(), FakePriceFeed::Call{"sub", "IBM", 1}), 2);
  securities.SetStockFeed(nullptr);
}

TEST_F(BarDocQuotesTest, EntitlementsFollowTheDisplayRecord) {
  Start();
  QuoteDisplaySettings &display = m_doc->QuoteDisplay();
  display.SetShowQuotes(true);
  display.SetShowOtcMarketsL1(true);
  display.SetTorontoBook(true);
  display.SetShowNasdaqIndexQuotes(true);
  ASSERT_TRUE(m_doc->Quotes().ApplyQuoteAuthorization("0SJTQ"));
  struct Case {
    QuoteService service;
    bool shown;
    bool on;
  } cases[] = {
      {QuoteService::StockLevel1, true, true},    {QuoteService::OtcLevel1, true, true},
      {QuoteService::TorontoBook, true, true},    {QuoteService::NasdaqIndex, true, true},
      {QuoteService::CanadaLevel1, false, false}, {QuoteService::Options, false, false},
      {QuoteService::Iex, false, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(m_doc->Entitlements().IsShown(c.service), c.shown) << static_cast<int>(c.service);
    EXPECT_EQ(m_doc->Entitlements().IsOn(c.service), c.on) << static_cast<int>(c.service);
  }
  // Shown but never granted: off, and the user's switch stays.
  display.SetIEXTops(true);
  EXPECT_TRUE(m_doc->Entitlements().IsShown(QuoteService::Iex));
  EXPECT_FALSE(m_doc->Entitlements().IsOn(QuoteService::Iex));
}

TEST_F(BarDocQuotesTest, SecuritiesFoundThroughTheDocumentAreTheCollections) {
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  Start();
  Securities *securities = m_doc->Quotes().GetSecurities();
  OrderHost &orders = m_doc->OrderAnswers();
  Security *ibm = orders.GetSecurities()->FindOrAdd("IBM", "QEL", 0, true);
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(securities->Find("IBM", 0), ibm);
  EXPECT_EQ(m_doc->Quotes().Stock()->GetSecuritiesSink(), securities);

  // A collection put in its place takes the processor along.
  m_doc->Quotes().SetSecurities(std::make_unique<Securities>());
  EXPECT_EQ(m_doc->Quotes().Stock()->GetSecuritiesSink(), m_doc->Quotes().GetSecurities());
  EXPECT_EQ(m_doc->Quotes().GetSecurities()->GetStockFeed(), m_doc->Quotes().Stock());
  EXPECT_EQ(m_doc->Quotes().GetSecurities()->GetEntitlements(), &m_doc->Entitlements());
  EXPECT_EQ(m_doc->Quotes().GetSecurities()->Find("IBM", 0), nullptr);
}

TEST_F(BarDocQuotesTest, QuotesStayUnattachedAndUnconnectedWithoutAMachineOrAShownFeed) {
  Start();
  // No stock feed shown: the processor is not the collection's feed and
  // connecting does nothing.
  EXPECT_EQ(m_doc->Quotes().Stock()->GetSecuritiesSink(), nullptr);
  m_doc->ConnectQuoteServers();
  EXPECT_TRUE(m_doc->Quotes().Stock()->GetQuoteMachine().empty());

  // Shown but no quote machine configured: armed, nothing contacted.
  m_doc->QuoteDisplay().SetShowQuotes(true);
  m_doc->ConnectQuoteServers();
  EXPECT_TRUE(m_doc->Quotes().Stock()->GetQuoteMachine().empty());
  EXPECT_FALSE(m_doc->Quotes().Stock()->IsConnected());
  m_doc->Quotes().DisconnectQuotes();
}

TEST_F(BarDocQuotesTest, AnOptionFeedShownMakesTheOptionProcessorTheCollectionsOptionFeed) {
  Start();
  EXPECT_EQ(m_doc->Quotes().Option(), nullptr);
  EXPECT_EQ(m_doc->Quotes().GetSecurities()->GetOptionFeed(), nullptr);

  m_doc.reset();
  dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
  Start();
  ASSERT_NE(m_doc->Quotes().Option(), nullptr);
  EXPECT_EQ(m_doc->Quotes().GetSecurities()->GetOptionFeed(), m_doc->Quotes().Option());
  // No quote machine: connecting contacts nothing, closing is harmless.
  m_doc->ConnectQuoteServers();
  EXPECT_TRUE(m_doc->Quotes().Option()->GetQuoteMachine().empty());
  m_doc->Quotes().DisconnectQuotes();
}

TEST_F(BarDocQuotesTest, TheDefaultSymbolBecomesTheCurrentSecurityOnlyWithALevelOneFeedShown) {
  dov::WriteIniString("Rir", "DefaultStockSymbol", "IBM");
  dov::WriteIniInt("Rir", "ShowPointNClick", 1);
  Start();
  EXPECT_EQ(m_doc->Customers().GetCurrentSecuritySymbol(), "");
  EXPECT_EQ(m_doc->Quotes().GetSecurities()->Find("IBM", 0), nullptr);

  m_doc.reset();
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  Start();
  EXPECT_EQ(m_doc->Customers().GetCurrentSecuritySymbol(), "IBM");
  EXPECT_NE(m_doc->Quotes().GetSecurities()->Find("IBM", 0), nullptr);
  m_doc->SetCurrentSecurity("");
  EXPECT_EQ(m_doc->Customers().GetCurrentSecuritySymbol(), "IBM");
  m_doc->SetCurrentSecurity("MSFT");
  EXPECT_EQ(m_doc->Customers().GetCurrentSecuritySymbol(), "MSFT");
  // Charts open on the current security only when it is a stock.
  EXPECT_EQ(m_doc->Customers().GetCurrentStockSymbol(), "MSFT");
  m_doc->SetCurrentSecurity("EUR/USD");
  EXPECT_EQ(m_doc->Customers().GetCurrentSecuritySymbol(), "EUR/USD");
  EXPECT_EQ(m_doc->Customers().GetCurrentStockSymbol(), "");
}

TEST_F(BarDocQuotesTest, TheTimeAndSalesServiceComesWithTheDocumentAndConnectsWithAShownFeed) {
  Start();
  CTimeAndSalesProcessor *service = m_doc->Quotes().TimeAndSales();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(m_doc->Quotes().GetTimeAndSalesPort(), 2756);
  // No feed shown: the service is not armed by the document.
  m_doc->ConnectQuoteServers();
  EXPECT_TRUE(service->IsArmed());
  m_doc->QuoteDisplay().SetShowQuotes(true);
  m_doc->ConnectQuoteServers();
  EXPECT_FALSE(service->IsArmed()) << "the attempt used the arming";
  EXPECT_TRUE(service->GetQuoteMachine().empty()) << "no quote machine configured";
  m_doc->Quotes().DisconnectQuotes();
}

// The links as the windows read them follow the processors of the moment:
// once the quote processors are torn down (the document closing while a
// connection window is still open) they read as absent, and a switch asked
// then does nothing.
TEST_F(BarDocQuotesTest, TheWindowsQuoteLinksReadNoProcessorOnceTheyAreGone) {
  Start();
  QuoteLinksView *links = m_doc->Modules().Find<QuoteLinksView>();
  ASSERT_NE(links, nullptr);
  EXPECT_TRUE(links->HasTimeAndSales());
  m_doc->Quotes().TearDown();
  EXPECT_EQ(links->StockQuoteMachine(), "");
  EXPECT_FALSE(links->StockQuoteConnected());
  EXPECT_FALSE(links->HasActivGateway());
  EXPECT_TRUE(links->GatewayMachines().empty());
  EXPECT_FALSE(links->HasTimeAndSales());
  links->SwitchQuoteMachine("Q2");
  links->SwitchActivServer("G2");
  links->RestartTimeAndSales();
}

} // namespace
} // namespace qel
