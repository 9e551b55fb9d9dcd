// The bond booking ticket against a real document on the local test router:
// the ticket is worked through its surface, its booking goes through the
// document's send path with the checks passed, and its security-information
// request through the document's router session. What the router received
// is read back with the station's own dialect reader.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/orders/windows/BondOrderOnTheStreet.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/orders/windows/testing/FakeStreetBookingView.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The ticket's station: fixed settings and customers, the sends answered by
// the document.
class BondBookingDocumentStation : public FakeStreetBookingView, public BondBookingView {
public:
  explicit BondBookingDocumentStation(CBarDoc &doc) : m_doc(doc) {
    SetUpBondDesk();
    canTradeAccounts = false;
  }

  int SendMessageToRouter(SendRequest request) override { return m_doc.SendMessageToRouter(std::move(request)); }
  int SendSecurityInfoRequest(const RouterSecurityInfoRequest &request) override {
    SendRole *send = m_doc.Modules().Find<SendRole>();
    return send ? send->Host().Outbox().SecurityInfo(request) : RouterOutbox::kNoSession;
  }
  void ErrBox(const std::string &text, const std::string &) override { errBoxes.push_back(text); }

  std::vector<std::string> errBoxes;

private:
  CBarDoc &m_doc;
};

class StreetBookingsBondTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    // A bond has no quote: the price filter would ask the trader, whom no
    // dialog stands in for here.
    TransmissionSettings settings = m_doc->Transmission().Settings();
    settings.priceFilterOn = false;
    m_doc->Transmission().Configure(settings);
    m_fakes.services.SetLoop(&m_loop);
    m_bondStation = std::make_unique<BondBookingDocumentStation>(*m_doc);
  }

  plat::FakeSurface &OpenTicket() {
    auto *ticket = new CBondOrderOnTheStreet(m_fakes.services, RolesOf(*m_bondStation), *m_bondStation);
    ticket->SetAutoDelete(true);
    EXPECT_TRUE(ticket->Create(0));
    return *m_fakes.dialogs.OpenSurface(CBondOrderOnTheStreet::kIdd);
  }

  PassingCheckSteps m_checkSteps;
  plat::FakeWindowServices m_fakes;
  plat::ScopedPromptService m_scopedPrompt{m_fakes.prompt};
  std::unique_ptr<BondBookingDocumentStation> m_bondStation;
};

TEST_F(StreetBookingsBondTest, TheBookingReachesTheRouterAsAManualOrderWithItsBookingText) {
  plat::FakeSurface &s = OpenTicket();
  s.Type(CBondOrderOnTheStreet::kCusip, "037833100");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  s.Click(CBondOrderOnTheStreet::kSell);
  s.Type(CBondOrderOnTheStreet::kFaceValue, "250000");
  s.Type(CBondOrderOnTheStreet::kPrice, "99.875");
  s.Type(CBondOrderOnTheStreet::kAccrued, "1234.5");
  s.Type(CBondOrderOnTheStreet::kYield, "4.500");
  s.Choose(CBondOrderOnTheStreet::kPlace, 4); // FRB
  s.Type(CBondOrderOnTheStreet::kSettlementNumber, "021000021");
  // The trade is today's in New York; it settles on the first weekday three
  // or more days later.
  const plat::SystemTime today = BondNewYorkToday();
  plat::SystemTime settles = DefaultBondSettlementDate(today);
  while (IsWeekendDate(settles))
    settles = AddCalendarDays(settles, 1);
  s.EnterDateTime(CBondOrderOnTheStreet::kSettlementDate, settles);
  s.Click(CBondOrderOnTheStreet::kSend);
  ASSERT_TRUE(s.destroyed()) << (m_fakes.prompt.shown().empty() ? "" : m_fakes.prompt.last().text);
  EXPECT_TRUE(m_bondStation->errBoxes.empty());

  ASSERT_TRUE(Received(2));
  const std::vector<qel::tools::StationMessage> got = Orders();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].destination, "FIX-ME");
  EXPECT_EQ(got[0].type, 'X');
  EXPECT_EQ(got[0].body, "<SecurityInfoReq Cusip=\"037833100\"/>");

  EXPECT_EQ(got[1].destination, "MAN");
  dov::CZovevFIX booking(dov::CZovevFIX::kOrder);
  ASSERT_GT(booking.Parse(got[1].body, false), 0) << got[1].body;
  EXPECT_STREQ(booking.GetFieldText(dov::tag::kSymbol), "037833100");
  EXPECT_EQ(booking.GetFieldInt(dov::tag::kOrderQty), 250000);
  EXPECT_DOUBLE_EQ(booking.GetFieldDouble(dov::tag::kPrice), 99.875);
  EXPECT_STREQ(booking.GetFieldText(dov::tag::kDeliverToCompID), "DOV");
  // The settlement code is longer than the record's contra field: it
  // reaches the router whole.
  EXPECT_STREQ(booking.GetFieldText(dov::tag::kFirmCode), "USFW021000021");
  const std::string extra = " " + std::string(booking.GetCustomerExtra()) + " ";
  for (const std::string &item :
       {std::string("FQ-250000.00"), std::string("AI-1234.50"), "SD-" + BondBookingDate(settles),
        "TD-" + BondBookingDate(today), std::string("YL-4.50")})
    EXPECT_NE(extra.find(" " + item + " "), std::string::npos) << item << " in" << extra;
}

TEST_F(StreetBookingsBondTest, LeavingAnEmptyCusipBoxAsksAndAForgedOneSendsNothing) {
  plat::FakeSurface &s = OpenTicket();
  s.Type(CBondOrderOnTheStreet::kCusip, "");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  s.Type(CBondOrderOnTheStreet::kCusip, "X\"/><Order Sym=\"IBM");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  s.Type(CBondOrderOnTheStreet::kCusip, "912828XG0");
  s.LeaveFocus(CBondOrderOnTheStreet::kCusip);
  ASSERT_TRUE(Received(2));
  m_loop.RunPending();
  const std::vector<qel::tools::StationMessage> got = Orders();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].body, "<SecurityInfoReq Cusip=\"\"/>");
  EXPECT_EQ(got[1].body, "<SecurityInfoReq Cusip=\"912828XG0\"/>");
  s.Click(plat::kIdCancel);
  EXPECT_TRUE(s.destroyed());
}

} // namespace
