#include <gtest/gtest.h>

#include <algorithm>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/document/UserSession.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// An initialised document with no window and no quote machine: nothing in
// here may reach the network.
class BarDocQuotesTest : public ::testing::Test {
protected:
  BarDocQuotesTest() {
    plat::SystemTime now;
    now.wYear = 2026;
    now.wMonth = 1;
    now.wDay = 26;
    now.wHour = 14;
    clock_.SetUtc(now);
    dov::WriteIniString("Router", "RTR_MACHINE", "R1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "R2");
    dov::WriteIniString("Rir", "Branch", "NY1");
  }

  void Start() {
    doc_ = std::make_unique<CBarDoc>();
    doc_->Session().SetTraderName("JSMITH");
    ASSERT_TRUE(doc_->Init());
  }

  void Authorise(const std::string &letters) {
    dov::RouterMessageHeader header;
    header.queue_name = "ORD";
    header.number = ++messageNumber_;
    header.type = 'X';
    doc_->OnData("<QuoteAuth><User Br=\"NY1\" Tr=\"JSMITH\" QF=\"" + letters + "\"/></QuoteAuth>", header, "");
  }

  testkit::TempDir dir_{true};
  plat::ScopedProcessFacts facts_{plat::ProcessFactsOverride{"/opt/qel/qel", "tradingdeskpc01.example.com", "trader", 0,
                                                             dir_.File("machine.hive"), dir_.File("user.hive")}};
  plat::FakeClock clock_;
  plat::ScopedClock scopedClock_{clock_};
  std::unique_ptr<CBarDoc> doc_;
  int messageNumber_ = 0;
};

TEST_F(BarDocQuotesTest, GrantedEntitlementsReachTheCollection) {
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  dov::WriteIniInt("PointNClick", "ArcaBook", 1);
  Start();
  Securities &securities = *doc_->GetSecurities();
  EXPECT_EQ(securities.GetEntitlements(), doc_.get());
  EXPECT_EQ(securities.GetStockFeed(), &doc_->StockQuoteProcessor());

  // A quote feed that stands in for the processor: before the router's
  // grant the symbol is refused and waits.
  FakePriceFeed feed;
  securities.SetStockFeed(&feed);
  ASSERT_NE(securities.FindOrAdd("IBM", "QEL", 0, false), nullptr);
  EXPECT_TRUE(feed.calls.empty());

  Authorise("0S");
  EXPECT_EQ(feed.calls, (std::vector<FakePriceFeed::Call>{{"sub", "IBM", 1}}));
  EXPECT_TRUE(doc_->IsOn(QuoteService::StockLevel1));
  // Shown but not granted: switched off.
  EXPECT_FALSE(doc_->IsOn(QuoteService::ArcaBook));
  EXPECT_FALSE(doc_->IsShown(QuoteService::ArcaBook));

  // The same grant again changes nothing and asks for nothing.
  Authorise("0S");
  EXPECT_EQ(feed.calls.size(), 1u);

  // The 250-ms timer renews the subscriptions once the feed is first up.
  doc_->Router().OnTimer(DocumentRouter::kRouterTimer);
  EXPECT_EQ(feed.calls.size(), 1u);
  feed.connected = true;
  doc_->Router().OnTimer(DocumentRouter::kRouterTimer);
  doc_->Router().OnTimer(DocumentRouter::kRouterTimer);
  EXPECT_EQ(std::count(feed.calls.begin(), feed.calls.end(), FakePriceFeed::Call{"sub", "IBM", 1}), 2);
  securities.SetStockFeed(nullptr);
}

TEST_F(BarDocQuotesTest, EntitlementsFollowTheDisplayRecord) {
  Start();
  QuoteDisplaySettings &display = doc_->QuoteDisplay();
  display.SetShowQuotes(true);
  display.SetShowOtcMarketsL1(true);
  display.SetTorontoBook(true);
  display.SetShowNasdaqIndexQuotes(true);
  ASSERT_TRUE(doc_->ApplyQuoteAuthorization("0SJTQ"));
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
    EXPECT_EQ(doc_->IsShown(c.service), c.shown) << static_cast<int>(c.service);
    EXPECT_EQ(doc_->IsOn(c.service), c.on) << static_cast<int>(c.service);
  }
  // Shown but never granted: off, and the user's switch stays.
  display.SetIEXTops(true);
  EXPECT_TRUE(doc_->IsShown(QuoteService::Iex));
  EXPECT_FALSE(doc_->IsOn(QuoteService::Iex));
}

TEST_F(BarDocQuotesTest, SecuritiesFoundThroughTheDocumentAreTheCollections) {
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  Start();
  Securities *securities = doc_->GetSecurities();
  OrderHost &orders = *doc_;
  Security *ibm = orders.GetSecurities()->FindOrAdd("IBM", "QEL", 0, true);
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(securities->Find("IBM", 0), ibm);
  EXPECT_EQ(doc_->StockQuoteProcessor().GetSecuritiesSink(), securities);

  // A collection put in its place takes the processor along.
  doc_->SetSecurities(std::make_unique<Securities>());
  EXPECT_EQ(doc_->StockQuoteProcessor().GetSecuritiesSink(), doc_->GetSecurities());
  EXPECT_EQ(doc_->GetSecurities()->GetStockFeed(), &doc_->StockQuoteProcessor());
  EXPECT_EQ(doc_->GetSecurities()->GetEntitlements(), doc_.get());
  EXPECT_EQ(doc_->GetSecurities()->Find("IBM", 0), nullptr);
}

TEST_F(BarDocQuotesTest, QuotesStayUnattachedAndUnconnectedWithoutAMachineOrAShownFeed) {
  Start();
  // No stock feed shown: the processor is not the collection's feed and
  // connecting does nothing.
  EXPECT_EQ(doc_->StockQuoteProcessor().GetSecuritiesSink(), nullptr);
  doc_->ConnectQuoteServers();
  EXPECT_TRUE(doc_->StockQuoteProcessor().GetQuoteMachine().empty());

  // Shown but no quote machine configured: armed, nothing contacted.
  doc_->QuoteDisplay().SetShowQuotes(true);
  doc_->ConnectQuoteServers();
  EXPECT_TRUE(doc_->StockQuoteProcessor().GetQuoteMachine().empty());
  EXPECT_FALSE(doc_->StockQuoteProcessor().IsConnected());
  doc_->DisconnectQuotes();
}

TEST_F(BarDocQuotesTest, AnOptionFeedShownMakesTheOptionProcessorTheCollectionsOptionFeed) {
  Start();
  EXPECT_EQ(doc_->OptionQuoteProcessor(), nullptr);
  EXPECT_EQ(doc_->GetSecurities()->GetOptionFeed(), nullptr);

  doc_.reset();
  dov::WriteIniInt("Rir", "ShowOptionQuotes", 1);
  Start();
  ASSERT_NE(doc_->OptionQuoteProcessor(), nullptr);
  EXPECT_EQ(doc_->GetSecurities()->GetOptionFeed(), doc_->OptionQuoteProcessor());
  // No quote machine: connecting contacts nothing, closing is harmless.
  doc_->ConnectQuoteServers();
  EXPECT_TRUE(doc_->OptionQuoteProcessor()->GetQuoteMachine().empty());
  doc_->DisconnectQuotes();
}

TEST_F(BarDocQuotesTest, TheDefaultSymbolBecomesTheCurrentSecurityOnlyWithALevelOneFeedShown) {
  dov::WriteIniString("Rir", "DefaultStockSymbol", "IBM");
  dov::WriteIniInt("Rir", "ShowPointNClick", 1);
  Start();
  EXPECT_EQ(doc_->GetCurrentSecuritySymbol(), "");
  EXPECT_EQ(doc_->GetSecurities()->Find("IBM", 0), nullptr);

  doc_.reset();
  dov::WriteIniInt("Rir", "ShowQuotes", 1);
  Start();
  EXPECT_EQ(doc_->GetCurrentSecuritySymbol(), "IBM");
  EXPECT_NE(doc_->GetSecurities()->Find("IBM", 0), nullptr);
  doc_->SetCurrentSecurity("");
  EXPECT_EQ(doc_->GetCurrentSecuritySymbol(), "IBM");
  doc_->SetCurrentSecurity("MSFT");
  EXPECT_EQ(doc_->GetCurrentSecuritySymbol(), "MSFT");
}

TEST_F(BarDocQuotesTest, TheTimeAndSalesServiceComesWithTheDocumentAndConnectsWithAShownFeed) {
  Start();
  CTimeAndSalesProcessor *service = doc_->TimeAndSalesProcessor();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(doc_->GetTimeAndSalesPort(), 2756);
  // No feed shown: the service is not armed by the document.
  doc_->ConnectQuoteServers();
  EXPECT_TRUE(service->IsArmed());
  doc_->QuoteDisplay().SetShowQuotes(true);
  doc_->ConnectQuoteServers();
  EXPECT_FALSE(service->IsArmed()) << "the attempt used the arming";
  EXPECT_TRUE(service->GetQuoteMachine().empty()) << "no quote machine configured";
  doc_->DisconnectQuotes();
}

} // namespace
} // namespace qel
