// The option spread ticket's sends leave a real document for the local test
// router on loopback: the spread message goes through the router's door and
// every leg through the document's send path with its checks. What the
// router received is read back with the station's own element and dialect
// readers. The ticket's quotes and the station's answers are fixed here; the
// frame answers the same roles from the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/trading/spreads/SpreadTicketSend.h"
#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The ticket's sends, boxes and notices answered by the document.
class DocumentSpreadSends : public FakeSpreadTicketSends, public UserNotices {
public:
  // Both arguments stay owned by the fixture: the document is held by reference and the link is
  // passed on as a raw pointer, so they must outlive the sends made through this object.
  DocumentSpreadSends(CBarDoc &doc, OrderRouterLink *link) : m_doc(doc), m_outbox(link) {}

  // Only kSent counts as sent. The ticket sees each other outcome of the outbox as a plain false.
  bool SendNewSpread(const RouterNewSpread &spread) override {
    return m_outbox.NewSpread(spread) == RouterOutbox::kSent;
  }
  // The leg takes the document's own send path, not the outbox, and a result of exactly 1 counts
  // as sent. The price text is the word SPREAD because the limit belongs to the spread as a whole
  // and travels in its header's Prc.
  bool SendLegOrder(const SpreadLegSend &leg) override {
    return m_doc.Transmission().SendMessageToRouter({.orderText = leg.text,
                                                     .side = leg.side,
                                                     .quantity = leg.quantity,
                                                     .symbol = leg.symbol,
                                                     .priceText = "SPREAD",
                                                     .customer = leg.account,
                                                     .route = leg.destination,
                                                     .timeInForce = "DAY",
                                                     .branch = leg.branch}) == 1;
  }
  // Keeps the text for the test to read and answers at once with the default for that kind of box,
  // so a question from the ticket can't hold up the run.
  int MessageBox(const std::string &text, const std::string &, uint32_t kind) override {
    boxes.push_back(text);
    return plat::DefaultAnswer(kind);
  }
  // Notices leave through the document and so reach the router, where the tests find them under
  // the destination NOTICE.
  void SendNotice(const NoticeArgs &notice) override { m_doc.SendNotice(notice); }

  std::vector<std::string> boxes;

private:
  CBarDoc &m_doc;
  RouterOutbox m_outbox;
};

// A connected credit server whose verdict is the code a test sets: 1 lets the spread go, -1 lets
// it go with a notice, and -5 stops it.
class CreditServer : public BatchCreditChecker {
public:
  bool IsServerConnected() const override { return true; }
  std::optional<uint32_t> GetAccountCheckFlags(const std::string &) const override { return std::nullopt; }
  uint32_t GetDefaultCheckFlags() const override { return 0; }
  // The text is filled in whatever the verdict, so the code alone decides whether the order
  // passes. The refusal box is expected to quote this text.
  int CheckOrders(const dov::CreditCheckBatch &, dov::CreditCheckResult &, std::string &text, uint32_t) override {
    text = "buying power";
    return code;
  }
  int code = 1;
};

class OptionSpreadsTicketTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before m_doc is dereferenced.
    if (HasFatalFailure())
      return;
    // The steps belong to m_checkSteps in this fixture, which is why TearDown drops the document
    // while they still exist.
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    LetTradeOptions("ACC1");
    // The legs' series as the option quote server serves them.
    ASSERT_NO_FATAL_FAILURE(
        QuoteOptions("IBM_CALL_19JAN18_150|106=1|104=1.2|111=1.1\nIBM_CALL_19JAN18_160|106=0.5|104=0.6|111=0.55\n"));
    // Made before the ports, which take this one object as both their sends and their notices.
    m_sends = std::make_unique<DocumentSpreadSends>(*m_doc, m_link.get());
    m_ports = std::make_unique<SpreadTicketPorts>(SpreadTicketPorts{.station = m_station,
                                                                    .checks = m_checks,
                                                                    .engine = m_engine,
                                                                    .quotes = m_quotes,
                                                                    .sends = *m_sends,
                                                                    .notices = *m_sends,
                                                                    .ids = m_ids,
                                                                    .localCredit = m_local,
                                                                    .creditServer = &m_server});
    m_station.branch = "ABC";
    m_station.trader = "TRADER1";
    m_station.station = "STA1";
    m_station.defaultCustomer = "ACC1";
    // At these quotes one spread costs 1.2 - 2 x 0.5 = 0.2 when bought at the ask and sold at the
    // bid, inside the 0.25 debit limit set below.
    m_quotes.legs = {{"IBM", {.isStock = true, .bid = 149.9, .ask = 150.1, .last = 150}},
                     {"IBM_CALL_19JAN18_150", {.bid = 1, .ask = 1.2, .contractSize = 100, .strike = 150}},
                     {"IBM_CALL_19JAN18_160", {.bid = 0.5, .ask = 0.6, .contractSize = 100, .strike = 160}}};
    m_model.m_strUnderlying = "IBM";
    // Leg quantities are per spread and the multiplier scales them: 1 x 5 gives 5 contracts
    // bought, and the sell side's 2 x 5 gives 10 sold.
    m_model.buys = {{.quantity = "1",
                     .displaySymbol = "IBM CALL 19JAN18 150",
                     .openClose = "O",
                     .quoteSymbol = "IBM_CALL_19JAN18_150"}};
    m_model.sells = {{.quantity = "2",
                      .displaySymbol = "IBM CALL 19JAN18 160",
                      .openClose = "O",
                      .quoteSymbol = "IBM_CALL_19JAN18_160"}};
    m_model.limitPrice = "0.25";
    m_model.debit = true;
    m_model.multiplier = 5;
    m_model.branchBox = "ABC";
    m_model.m_dLow = -5;
  }
  // The document goes first, while the sends and the check steps it was given are still alive.
  // Members of this class would otherwise be destroyed before those of its base.
  void TearDown() override {
    m_doc.reset();
    m_sends.reset();
  }

  // Uses EXPECT because a fatal assertion can't be used in a function that returns a value. After
  // a failed parse the message still comes back, and the field checks that follow fail too.
  std::unique_ptr<dov::CZovevFIX> ParseLeg(const std::string &body) {
    auto message = std::make_unique<dov::CZovevFIX>(dov::CZovevFIX::kOrder);
    EXPECT_GT(message->Parse(body, false), 0) << body;
    return message;
  }
  // Keeps the order of receipt and leaves nothing out, so comparing the whole list also proves
  // that no other message arrived.
  std::vector<std::string> Destinations() const {
    std::vector<std::string> out;
    for (const auto &m : m_router->Received())
      out.push_back(m.destination);
    return out;
  }

  plat::ScriptedPromptService m_prompts;
  // Declared after m_prompts because it is built from it; members are destroyed in reverse order,
  // so it is also gone before the service it refers to.
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  PassingCheckSteps m_checkSteps;
  FakeSpreadTicketStation m_station;
  FakeSpreadTicketChecks m_checks;
  FakeSpreadCreditEngine m_engine;
  FakeSpreadQuotes m_quotes;
  FakeSpreadIds m_ids;
  FakeSpreadLocalCredit m_local;
  CreditServer m_server;
  std::unique_ptr<DocumentSpreadSends> m_sends;
  std::unique_ptr<SpreadTicketPorts> m_ports;
  SpreadTicketModel m_model;
};

TEST_F(OptionSpreadsTicketTest, ADebitSpreadToAnOrdinaryRouteSendsTheHeaderThenEachLegInOrder) {
  ASSERT_EQ(OnBnClickedButtonSend(m_model, *m_ports), SpreadSendResult::Sent)
      << ::testing::PrintToString(m_sends->boxes);
  ASSERT_TRUE(Received(3));
  const auto &got = m_router->Received();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].destination, "XISP");
  EXPECT_EQ(got[0].type, 'X');
  const auto header = dov::XmlElement::Parse(got[0].body);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->GetName(), "Spread");
  // A debit goes out as a negative price: the ticket's 0.25 with debit set becomes -0.25.
  EXPECT_EQ(*header->GetAttribute("Prc"), "-0.25");
  EXPECT_EQ(*header->GetAttribute("Qty"), "5");
  EXPECT_EQ(*header->GetAttribute("Cnt"), "2");
  EXPECT_EQ(*header->GetAttribute("Grp"), "BAAA");
  EXPECT_EQ(*header->GetAttribute("Sta"), "STA1");
  struct Leg {
    const char *side;
    const char *quantity;
    const char *strike;
  };
  const Leg legs[] = {{"1", "5", "150"}, {"2", "10", "160"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Index 0 is the header, so leg i is message i + 1.
    EXPECT_EQ(got[i + 1].destination, "XISP");
    const auto leg = ParseLeg(got[i + 1].body);
    EXPECT_STREQ(leg->GetFieldText(dov::tag::kSide), legs[i].side);
    EXPECT_STREQ(leg->GetFieldText(dov::tag::kOrderQty), legs[i].quantity);
    EXPECT_STREQ(leg->GetFieldText(dov::tag::kSymbol), "IBM");
    // Compared as numbers, so 150 and 150.0 count as the same strike.
    EXPECT_EQ(std::stod(leg->GetFieldText(dov::tag::kStrikePrice)), std::stod(legs[i].strike));
    EXPECT_STREQ(leg->GetFieldText(dov::tag::kPriceText), "SPREAD");
    // The header's Grp and Sta come back in each leg, which is what ties the separately sent legs
    // to their spread.
    EXPECT_STREQ(leg->GetFieldText(dov::tag::kCustomerExtra), "G-BAAA S-STA1");
  }
}

TEST_F(OptionSpreadsTicketTest, ASpreadRouteGetsOneElementWithADialectLegPerLeg) {
  m_model.route = "ISEN";
  ASSERT_EQ(OnBnClickedButtonSend(m_model, *m_ports), SpreadSendResult::Sent)
      << ::testing::PrintToString(m_sends->boxes);
  ASSERT_TRUE(Received(1));
  // Runs what is still queued before counting; otherwise a leg wrongly sent by itself could arrive
  // after the check and go unnoticed.
  m_loop.RunPending();
  ASSERT_EQ(m_router->Received().size(), 1u);
  const auto element = dov::XmlElement::Parse(m_router->Received()[0].body);
  ASSERT_TRUE(element);
  EXPECT_EQ(m_router->Received()[0].destination, "ISEN");
  const dov::XmlElement *legs = element->FindNthChild("Legs", 0);
  ASSERT_TRUE(legs);
  ASSERT_EQ(legs->CountChildren("DOVFIX"), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The child is written back to text so that the reader used for separately sent legs can parse
    // it.
    const auto leg = ParseLeg(legs->FindNthChild("DOVFIX", i)->ToString());
    EXPECT_STREQ(leg->GetFieldText(dov::tag::kPriceText), "SPREAD");
    EXPECT_STREQ(leg->GetFieldText(dov::tag::kText), "Pending");
  }
}

TEST_F(OptionSpreadsTicketTest, RefusalsLeaveOnlyNotices) {
  // A validation step: nothing at all.
  m_model.sells[0].openClose.clear();
  EXPECT_EQ(OnBnClickedButtonSend(m_model, *m_ports), SpreadSendResult::NotSent);
  // Restored so that the next send gets past validation and reaches the credit server.
  m_model.sells[0].openClose = "O";
  // A credit stop of the server: its notice only.
  m_server.code = -5;
  EXPECT_EQ(OnBnClickedButtonSend(m_model, *m_ports), SpreadSendResult::NotSent);
  ASSERT_TRUE(Received(1));
  m_loop.RunPending();
  // One notice in all: the send stopped by validation added nothing to the router's list.
  EXPECT_EQ(Destinations(), std::vector<std::string>{"NOTICE"});
  ASSERT_FALSE(m_sends->boxes.empty());
  // Boxes pile up over both attempts, so the first is the validation's and the last is the credit
  // stop's, ending in the server's own text.
  EXPECT_EQ(m_sends->boxes.front(), "Missing Open/Close indicator for leg.");
  EXPECT_TRUE(m_sends->boxes.back().starts_with("Tarv6 (QEL) SPREAD Credit Check Error: buying power."));

  // A warning sends with its notice.
  m_server.code = -1;
  EXPECT_EQ(OnBnClickedButtonSend(m_model, *m_ports), SpreadSendResult::Sent);
  // The router's list is never cleared, so the count is cumulative: the earlier notice, then this
  // send's notice, header and two legs make 5.
  ASSERT_TRUE(Received(5));
  m_loop.RunPending();
  EXPECT_EQ(Destinations(), (std::vector<std::string>{"NOTICE", "NOTICE", "XISP", "XISP", "XISP"}));
}

} // namespace
