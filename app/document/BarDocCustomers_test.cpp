// The document's wiring of customers, positions, the trader's rights, the
// send path's notices and destinations, and the document timers: what
// arrives through OnData or the timers lands in the one module that owns it.
#include <gtest/gtest.h>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentTimers.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/StartingPositionsModule.h"
#include "app/positions/StationMessages.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// Drives a whole document through OnData, its facade and a hand-moved clock, and checks that each
// input ends up in the module that owns it. The fixture builds a document for branch AB and trader
// TR1 whose outgoing messages go to RecordingLink, so the tests read the sent text and need no
// network. The fixture's m_ports records what the windows were told, and m_loop moves the time for
// the timers. The last test needs no document and checks the file-time text alone.
class RecordingLink : public OrderRouterLink {
public:
  // Joins destination, type and body with blanks, which is why the notice test looks for "NOTICE X
  // <QelNotice" at the start. The 0 returned counts as sent: SendNotice gives true on it.
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    sent.push_back(destination + " " + type + " " + body);
    return 0;
  }
  void RunTimerDuty() override {}
  std::vector<std::string> sent;
};

class BarDocCustomersTest : public testkit::DocumentFixture {
protected:
  BarDocCustomersTest() {
    // Fixes the time at 15:00 UTC, which is 10:00 in New York in December, on the same date as the
    // 20261214 order in the timer test.
    SetUtc(2026, 12, 14, 15);
    MakeDocument({.branch = "AB", .trader = "TR1", .station = "STA1", .appliers = true, .router = &link});
  }
  // The document goes before the link it sends through.
  ~BarDocCustomersTest() override { m_doc.reset(); }

  // The number is raised before use, so the first message is number 1 with the id "QUE1-1", and no
  // two messages of a test share either. The default type goes with the XML texts; the customer
  // list lines pass 'L'.
  void Deliver(const std::string &text, char type = 'X') {
    dov::RouterMessageHeader h;
    h.queue_name = "QUE1";
    h.number = ++number;
    h.type = type;
    m_doc->OnData(text, h, "QUE1-" + std::to_string(number));
  }

  // Members are built before the constructor's body runs, so the address given to MakeDocument is
  // already good. They are destroyed before the base class's m_doc would be, hence the reset in
  // the destructor.
  RecordingLink link;
  int32_t number = 0;
};

TEST_F(BarDocCustomersTest, PositionAndLimitElementsReachThePositions) {
  Deliver(R"(<Position Acct="ACC1" Pwr="900"><Pos Sym="IBM" Qty="100" Cost="-2000"/></Position>)");
  CustomerIndividual *account = m_doc->Positions().FindCustomer("ACC1");
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->GetBuyingPower(), 900);
  CustomerPositionItem *ibm = account->FindItem("IBM");
  ASSERT_NE(ibm, nullptr);
  ASSERT_NE(ibm->FirstStartLine(), nullptr);
  EXPECT_TRUE(m_doc->Modules().Find<AccountSymbolIndex>()->Symbols("ACC1").count("IBM"));

  // The pointers from the first message are used again here, so the test also relies on later
  // messages updating the account and its item in place.
  Deliver(R"(<SellQtyLimitChange Acct="ACC1"><S Sym="IBM" SlQtyLmt="40"/></SellQtyLimitChange>)");
  EXPECT_EQ(ibm->FirstStartLine()->sellQuantityLimit, 40);

  // The new buying power replaces the old one and is not added to it: 900 becomes 1234, not 2134.
  Deliver(R"(<CreditLimit ACCT="ACC1" Pwr="1234" Eqty="10"/>)");
  EXPECT_EQ(account->GetBuyingPower(), 1234);
}

TEST_F(BarDocCustomersTest, TraderChangeNeedsTheSettingsKeyAndReachesTheWindows) {
  // The test plays the router, so the document and the local router object need the same key under
  // the same number; otherwise the name could not be read back.
  const dov::KeyWords key = dov::GetTraderChangeKeyWords();
  ASSERT_TRUE(m_doc->Side().Encryption().SetAlgorithm(1, key.a, key.b));
  dov::CQelEncryptionAlgorithms router;
  ASSERT_TRUE(router.SetAlgorithm(1, key.a, key.b));
  std::string trader;
  ASSERT_TRUE(router.Encrypt("TR1", trader));

  // TR decrypts to the document's own trader and BR is its own branch, so the change applies to
  // this user. CHGBR and NoOpt carry the rights checked next.
  Deliver(R"(<TRPW TR=")" + trader + R"(" BR="AB" CHGBR="XY" NoOpt="Y"/>)");
  EXPECT_TRUE(m_doc->Customers().Rights().noOptions);
  EXPECT_TRUE(m_doc->CanTradeAccount("XY"));
  EXPECT_EQ(m_ports.frame.accountControlShown, std::vector<bool>{true});
  EXPECT_EQ(m_ports.windows.settingsReloads, 1);
}

// The main window listens to the current security only, and shows its quote
// line only with the entitlement.
TEST_F(BarDocCustomersTest, TheMainWindowFollowsTheCurrentSecurity) {
  m_ports.frame.window = 77;
  m_doc->SetCurrentSecurity("IBM");
  m_doc->SetCurrentSecurity("MSFT");
  Securities &securities = *m_doc->Quotes().GetSecurities();
  const Security::Listener frame{77, 0};
  // IBM is still found in the collection with an empty listener list: losing the window does not
  // remove the security.
  EXPECT_EQ(securities.Find("IBM", 0)->Listeners(), std::vector<Security::Listener>{})
      << "the previous security lets the window go";
  EXPECT_EQ(securities.Find("MSFT", 0)->Listeners(), std::vector<Security::Listener>{frame});
  // Both flags are false because this test grants no quote entitlement.
  EXPECT_EQ(m_ports.frame.currentSecurities,
            (std::vector<std::pair<std::string, bool>>{{"IBM", false}, {"MSFT", false}}));
}

TEST_F(BarDocCustomersTest, CustomerListLinesFillTheDocumentsLists) {
  Deliver("TC_LCL_MSG AB TR1 ACC5", 'L');
  EXPECT_EQ(m_doc->Settings().defaultCustomer, "ACC5");
  EXPECT_EQ(m_doc->Settings().defaultFxCustomer, "ACC5");
  EXPECT_EQ(m_ports.frame.defaultAccounts, std::vector<std::string>{"ACC5"});
  EXPECT_EQ(m_ports.windows.tradingWindowAccounts, std::vector<std::string>{"ACC5"});
  EXPECT_EQ(m_ports.windows.customerListRefreshes, 1);
  EXPECT_TRUE(m_doc->Credit().Customers().Pending().count("ACC5")) << "the credit session learns the account";
}

// Without "DefaultCustomer" the first account listed becomes the default,
// for the send path too: a currency pair's ticket and a basket sent on the
// default account both go on it.
TEST_F(BarDocCustomersTest, TheListedDefaultAccountIsTheSendPathsToo) {
  // The rule under test applies only while no default is set, so a default left by the setup would
  // make the rest meaningless.
  ASSERT_EQ(m_doc->Settings().defaultCustomer, "");
  Deliver("TC_LCL_MSG AB TR1 ACC1 ACC2", 'L');
  EXPECT_EQ(m_doc->Settings().defaultCustomer, "ACC1");
  const OrderTransmission &send = m_doc->Transmission();
  EXPECT_EQ(send.Settings().defaultCustomer, "ACC1") << "the basket lines compare the basket's account with it";
  EXPECT_EQ(send.GetDefaultCustomerForSymbol("EUR/USD", false), "ACC1");
  EXPECT_EQ(send.GetDefaultCustomerForSymbol("IBM", true), "ACC1");
  EXPECT_EQ(send.GetDefaultCustomerForSymbol("IBM", false), "ACC1");
  // A later list names no new default.
  Deliver("TC_LCL_MSG AB TR1 ACC3", 'L');
  EXPECT_EQ(send.GetDefaultCustomerForSymbol("EUR/USD", false), "ACC1");
}

TEST_F(BarDocCustomersTest, OneNoticeAndOneDestinationTableForTheStation) {
  NoticeArgs notice;
  // The text travels inside a double-quoted attribute, so its own double quotes are sent as single
  // ones.
  notice.text = "Price \"check\"";
  notice.errorLevel = 2;
  notice.customer = "ACC1";
  notice.quantity = 300;
  ASSERT_TRUE(m_doc->SendNotice(notice));
  ASSERT_EQ(link.sent.size(), 1u);
  const std::string &sent = link.sent[0];
  EXPECT_EQ(sent.rfind("NOTICE X <QelNotice", 0), 0u) << sent;
  // Tr, StaID and Br are not in the notice's arguments; they come from the session the constructor
  // set up.
  for (const char *part : {R"(NoticeText="Price 'check'")", R"(Cust="ACC1")", R"(Qty="300")", R"(Tr="TR1")",
                           R"(StaID="STA1")", R"(Br="AB")", R"(ErrLvl="2")"})
    EXPECT_NE(sent.find(part), std::string::npos) << part << " in " << sent;

  // Out-queue lines given before and after the appliers exist both count.
  m_doc->UpdateOutQueues("OUTQ_LCL_MSG AB DEFAULT dq");
  // The queue name comes back in capitals: dq is resolved as DQ.
  EXPECT_EQ(m_doc->ResolveDestination("DEFAULT", "IBM", false, false, false, false, false), "DQ");
  CBarDoc fresh;
  fresh.Session().SetBranch("AB");
  fresh.UpdateOutQueues("OUTQ_LCL_MSG AB DEFAULT early");
  EXPECT_EQ(fresh.ResolveDestination("DEFAULT", "IBM", false, false, false, false, false), "EARLY");
}

TEST_F(BarDocCustomersTest, DocumentTimersRunOnTheRouterWindow) {
  std::vector<std::string> cancelled;
  int blotterSteps = 0;
  m_doc->Side().SetTimerClients(DocumentTimerClients{
      .cancelOrder =
          [&cancelled](DotOrder &order) {
            cancelled.push_back(order.GetOrderKey());
            return true;
          },
      .blotterStep = [&blotterSteps] { ++blotterSteps; },
      .reporterTitle = {},
      .refreshVisibleRows = {},
  });
  m_doc->Router().StartTimers();
  DotOrder *order = m_doc->Desk().MainOrders().AddNewOrder("AB", 7, 20261214, "DAY", nullptr);
  order->SetQuantity(100);
  // File times count units of 100 nanoseconds, so 15'000'000 is 1.5 seconds: not due after the
  // first 1000 ms, due after the second.
  m_doc->Appliers().TimedCancels()["k7"] = TimedCancel{order, false, dov::GetNewYorkTimeAsFileTime() + 15'000'000};
  m_loop.AdvanceMs(1000);
  EXPECT_TRUE(cancelled.empty()) << "not due yet";
  m_loop.AdvanceMs(1000);
  EXPECT_EQ(cancelled, std::vector<std::string>{order->GetOrderKey()});
  EXPECT_GE(blotterSteps, 3);

  // A waiting start-of-day position arms its own timer and is applied once
  // its security has a price.
  StartingPositions &starting = m_doc->Modules().Find<StartingPositionsSource>()->Starting();
  starting.AddPendingPosition("ACC1", "NOPRICE", 10);
  // Nothing here gives NOPRICE a price, so the entry must leave the list once its tries are used
  // up: 15 seconds for each try, with one second to spare.
  m_loop.AdvanceMs(15'000 * StartingPositions::kMaxPendingTries + 1000);
  EXPECT_TRUE(starting.Pending().empty());
}

TEST(FormatFileTimeText, LeavesOutWhatIsZero) {
  struct Case {
    plat::SystemTime at;
    const char *text;
  };
  auto at = [](uint16_t year, uint16_t hour, uint16_t minute, uint16_t second, uint16_t ms) {
    plat::SystemTime t{};
    t.wYear = year;
    t.wMonth = 3;
    t.wDay = 7;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
  };
  // A midnight time with 7 ms leaves the date and an unpadded ".7". The 1950 case shows no date at
  // all, but keeps the blank before the time.
  const Case cases[] = {
      {at(2026, 15, 4, 5, 120), "3/7/2026 15:04:05.120"},
      {at(2026, 0, 0, 0, 0), "3/7/2026"},
      {at(2026, 0, 0, 0, 7), "3/7/2026.7"},
      {at(1950, 9, 30, 0, 0), " 9:30:00"},
  };
  for (const Case &c : cases) {
    plat::FileTime time = 0;
    ASSERT_TRUE(plat::SystemTimeToFileTime(c.at, time));
    EXPECT_EQ(DocumentSide::FormatFileTimeText(time), c.text);
  }
}

} // namespace
} // namespace qel
