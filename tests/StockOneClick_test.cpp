// The stock point-and-click window's trade reports at the local test
// router: the put-out of a principal fill is filed with the document, and
// goes to the put-out queue, completed with the execution, when the
// router's fill of the order that names it arrives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/trading/pnc/StockPncPrincipalFill.h"
#include "app/trading/pnc/StockPncTradeReport.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/FrameStockPncTradeReport.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace {

class StockOneClickTest : public testkit::DocumentOnRouter {
protected:
  StockOneClickTest() {
    m_routerOptions.answer_branch = "ABC";
    m_routerOptions.fill_all = true;
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    qel::SecurityFacts &ibm = m_facts.Add("IBM");
    ibm.bid = 25.40;
    ibm.ask = 25.50;
    ibm.last = 25.45;
    ibm.roundLot = 100;
    m_doc->Messages().Configure({.firmOnHeader = "KTW", .branchCode = "ABC"});
    m_doc->Side().InstallAppliers();
    // The firm's principal account is one of the trader's.
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = 1;
    header.type = 'L';
    m_doc->OnData("TC_LCL_MSG ABC TRADER1 FIRM1", header, "QUE1-1");
  }
  // The router's answers so far, applied by the document.
  void TakeRouterAnswers() {
    for (size_t i = m_applied; i < m_station->got.size(); ++i)
      m_doc->OnData(m_station->got[i].body, m_station->got[i].header, "");
    m_applied = m_station->got.size();
  }
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &message : m_router->Received())
      if (message.destination == destination)
        out.push_back(message);
    return out;
  }

  // What the router took and sent back, for a failure's message.
  std::string Seen() const {
    std::string all;
    for (const auto &message : m_router->Received())
      all += "{" + message.destination + ":" + message.body + "}";
    for (const auto &got : m_station->got)
      all += "[" + got.body + "]";
    return all;
  }

  qel::PassingCheckSteps m_checkSteps;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  size_t m_applied = 0;
};

} // namespace

TEST_F(StockOneClickTest, FiledPutOutGoesToThePutOutQueueWhenTheFillArrives) {
  // The trader's dialog for a customer's buy of 500 IBM, 300 still open.
  qel::StockPncPastedOrder customer;
  customer.key = "STA1_C0042";
  customer.account = "ACC1";
  customer.branch = "ABC";
  customer.sequence = 42;
  customer.sideText = "BUY";
  customer.buy = true;
  customer.quantity = 500;
  customer.executed = 200;
  customer.symbol = "IBM";
  customer.priceText = "25.45";
  qel::PrintToActValues dialog = qel::MakePrintToActValues(customer, true).values;
  dialog.contra = "KTWX";
  dialog.report = 1;
  qel::StockPncPutOutFacts facts;
  facts.trader = "TRADER1";
  facts.stationId = "STA1";
  facts.year = 2026;
  facts.month = 12;
  facts.day = 18;
  facts.orderBranch = customer.branch;
  facts.orderSequence = customer.sequence;
  facts.orderSideText = customer.sideText;
  facts.orderBuy = true;
  facts.sellBranch = "ABC";
  const qel::StockPncPutOut putOut = qel::BuildActPutOut(dialog, facts);
  ASSERT_EQ(putOut.refusedField, "");

  const qel::FrameDocumentRoles roles = qel::FindFrameDocumentRoles(*m_doc);
  qel::FrameStockPncTradeReport desk(&roles.appliers);
  qel::StockPncTradeReportDesk &filing = desk;
  filing.FilePutOut(customer.key, putOut.text);
  ASSERT_EQ(roles.appliers.WaitingTradeReports().count(customer.key), 1u);
  EXPECT_TRUE(To("ACTPU").empty());

  // The principal side's order names the customer's order in its "X" item;
  // the router fills it whole at its limit.
  qel::NewOrderRequest request;
  request.ParseCustomerExtra(qel::ActFillCustomerExtra(customer.key, "X0001", dialog.ourCapacity, ""));
  request.SetSideText("SL");
  request.SetQuantity(300);
  request.SetSymbol("IBM");
  request.SetPriceText("25.45");
  request.SetCustomer("FIRM1");
  request.SetTimeInForce("DAY");
  request.SetStation("STA1");
  request.SetBranch("ABC");
  ASSERT_TRUE(
      m_doc->SendNewOrder(&request, {.route = "NYSE", .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true}))
      << (m_prompts.shown().empty() ? std::string() : m_prompts.last().text);

  ASSERT_TRUE(RunUntil([&] {
    TakeRouterAnswers();
    return !To("ACTPU").empty();
  })) << Seen()
      << " waiting " << roles.appliers.WaitingTradeReports().size() << " prompts " << m_prompts.shown().size()
      << (m_prompts.shown().empty() ? "" : m_prompts.last().text);
  const auto sent = To("ACTPU");
  ASSERT_EQ(sent.size(), 1u);
  const auto element = dov::XmlElement::Parse(sent[0].body);
  ASSERT_NE(element, nullptr) << sent[0].body;
  EXPECT_EQ(element->GetName(), "ActPutOut");
  EXPECT_EQ(*element->GetAttribute("Action"), "SLD");
  EXPECT_EQ(*element->GetAttribute("Contra"), "KTWX");
  EXPECT_EQ(*element->GetAttribute("ExQuan"), "300");
  EXPECT_EQ(*element->GetAttribute("BrSeq"), "ABC42");
  EXPECT_EQ(roles.appliers.WaitingTradeReports().count(customer.key), 0u);
}
