// The option spread import window over a real document and the local test
// router: a workbook of good, broken and refused rows is read through the
// window, sent with its leg orders through the document's send path and the
// router's door, and what the router received is read back with the
// station's own element and dialect readers. The credit verdict and the
// station's look-ups are fixed here; the frame answers the same roles from
// the document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/trading/spreads/testing/FakeSpreadImportViews.h"
#include "app/trading/spreads/testing/FakeSpreadTicketViews.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/ImportSpreadSend.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentOnRouter.h"

using namespace qel;

namespace {

// The sends through the document: the spread element through the router's
// door, every leg through the send path with its checks.
class DocumentImportSends : public FakeSpreadTicketSends {
public:
  DocumentImportSends(CBarDoc &doc, OrderRouterLink *link) : m_doc(doc), m_outbox(link) {}
  bool SendNewSpread(const RouterNewSpread &spread) override {
    return m_outbox.NewSpread(spread) == RouterOutbox::kSent;
  }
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

private:
  CBarDoc &m_doc;
  RouterOutbox m_outbox;
};

// The import's station: the document's notices and sends, fixed look-ups.
class ImportOnDocument : public SpreadImportStation {
public:
  ImportOnDocument(CBarDoc &doc, ImportSendPorts ports) : m_doc(doc), m_ports(ports) {}
  std::string GetBranch() override { return "ABC"; }
  bool CanTradeAllAccounts() override { return true; }
  std::optional<std::string> AskOpenFile(const std::string &) override { return path; }
  bool AskRange(std::string &first, std::string &last) override {
    first = "A1";
    last = "R5";
    return true;
  }
  std::string DefaultOptionCustomer() override { return ""; }
  bool CanSelfLocate(const std::string &) override { return false; }
  bool DefaultToLocated() override { return false; }
  bool DisallowAboveLimit() override { return true; }
  bool IsHouseDesk() override { return false; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  SpreadImportView *Checks() override { return &checks; }
  SpreadUnderlyingLookup *Underlyings() override { return &underlyings; }
  ImportCreditVerdict CheckCredit(const std::vector<SpreadData> &) override { return verdict; }
  void SendNotice(const std::string &text, int level) override {
    m_doc.SendNotice({.text = text, .errorLevel = level, .branch = "ABC"});
  }
  ImportSendResult SendSpread(const SpreadData &spread, bool located) override {
    return SendImportedSpread(spread, located, m_ports);
  }

  std::string path;
  FakeSpreadImportView checks;
  FakeSpreadUnderlyings underlyings;
  ImportCreditVerdict verdict;

private:
  CBarDoc &m_doc;
  ImportSendPorts m_ports;
};

std::string Cell(const std::string &ref, const std::string &value) {
  const bool whole = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
  return whole ? "<c r=\"" + ref + "\"><v>" + value + "</v></c>"
               : "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
}

// A spread of 3 at a 1.25 debit: buy 1 call of 150, sell 2 calls of 160.
std::string SpreadRow(int row, const std::string &buyWord, const std::string &customer, const std::string &route) {
  const std::vector<std::string> cells = {
      "3", "-1.25", buyWord,  "1",  "IBM_CALL_19JAN18_150_OPEN", "S", "2", "IBM_CALL_19JAN18_160_OPEN", "", "", "", "",
      "",  "",      customer, route};
  std::string xml = "<row r=\"" + std::to_string(row) + "\">";
  for (size_t i = 0; i < cells.size(); ++i)
    if (!cells[i].empty())
      xml += Cell(std::string(1, static_cast<char>('A' + i)) + std::to_string(row), cells[i]);
  return xml + "</row>";
}

class OptionSpreadsImportTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    for (const char *account : {"ACC1", "ACC2", "ACC3", "ACC4", "ACC5"})
      LetTradeOptions(account);
    // The legs' series as the option quote server serves them.
    ASSERT_NO_FATAL_FAILURE(
        QuoteOptions("IBM_CALL_19JAN18_150|106=1|104=1.2|111=1.1\nIBM_CALL_19JAN18_160|106=0.5|104=0.6|111=0.55\n"));
    m_fakes.services.SetLoop(&m_loop);
    m_sends = std::make_unique<DocumentImportSends>(*m_doc, m_link.get());
    m_station.trader = "TRADER1";
    m_station.station = "STA1";
    m_checks.destinations["ISP"] = "XISP";
    m_import = std::make_unique<ImportOnDocument>(*m_doc, ImportSendPorts{.station = m_station,
                                                                          .checks = m_checks,
                                                                          .ids = m_ids,
                                                                          .sends = *m_sends,
                                                                          .quotes = m_quotes,
                                                                          .engine = m_engine,
                                                                          .underlyings = nullptr});
    m_import->underlyings.underlyings = {{"IBM_CALL_19JAN18_150", "IBM"}, {"IBM_CALL_19JAN18_160", "IBM"}};
  }
  void TearDown() override {
    m_doc.reset();
    m_import.reset();
    m_sends.reset();
  }
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &m : m_router->Received())
      if (m.destination == destination)
        out.push_back(m);
    return out;
  }

  testkit::TempDir m_folder{true};
  plat::FakeWindowServices m_fakes;
  PassingCheckSteps m_checkSteps;
  FakeSpreadTicketStation m_station;
  FakeSpreadTicketChecks m_checks;
  FakeSpreadCreditEngine m_engine;
  FakeSpreadQuotes m_quotes;
  FakeSpreadIds m_ids;
  std::unique_ptr<DocumentImportSends> m_sends;
  std::unique_ptr<ImportOnDocument> m_import;
};

// Five rows: a good spread to an ordinary route, one to a spread route, one
// whose customer the credit verdict holds back, one whose instruction is no
// side (refused at the send), and one of a single leg (refused at the
// import). What goes is the header then each leg, or one element with the
// legs inside; the rest stays in the list.
TEST_F(OptionSpreadsImportTest, AWorkbookOfGoodAndBadRowsSendsTheGoodOnesAndKeepsTheRest) {
  const std::string rows = SpreadRow(1, "B", "ACC1", "ISP") + SpreadRow(2, "B", "ACC2", "ISEN") +
                           SpreadRow(3, "B", "ACC3", "ISP") + SpreadRow(4, "BUY", "ACC4", "ISP") + "<row r=\"5\">" +
                           Cell("A5", "1") + Cell("B5", "1.00") + Cell("C5", "B") + Cell("D5", "1") +
                           Cell("E5", "IBM_CALL_19JAN18_150_OPEN") + Cell("O5", "ACC5") + "</row>";
  m_import->path = m_folder.File("Spreads.xlsx");
  testkit::WriteAll(m_import->path, testing_workbook::ZipParts(testing_workbook::XlsxParts({rows})));
  m_import->verdict.exceeded = {"ACC3"};

  std::vector<std::string> kept;
  CImportOptionSpreads window(m_fakes.services, SpreadImportRoles::Of(*m_import));
  m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CImportOptionSpreads::kImport);
    EXPECT_EQ(s.GetText(CImportOptionSpreads::kCount), "4");
    // Send?  Yes; the report of the invalid and held-back spreads: Yes.
    m_fakes.prompt.QueueAnswer(plat::kIdYes);
    m_fakes.prompt.QueueAnswer(plat::kIdYes);
    s.Click(CImportOptionSpreads::kSend);
    for (const SpreadData &spread : window.Spreads())
      kept.push_back(spread.customer);
    if (!s.modal_ended())
      s.Click(plat::kIdCancel);
  });
  window.DoModal();
  ASSERT_TRUE(RunUntil([&] { return To("XISP").size() >= 3 && To("ISEN").size() >= 1 && !To("NOTICE").empty(); }))
      << m_router->Received().size();
  m_loop.RunPending();

  std::vector<std::string> boxes;
  for (const auto &box : m_fakes.prompt.shown())
    boxes.push_back(box.text);
  ASSERT_EQ(boxes.size(), 4u) << ::testing::PrintToString(boxes);
  EXPECT_NE(boxes[0].find(":Invalid number of legs\n"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[2].find("ACC4 ISP N : Invalid leg\n"), std::string::npos) << boxes[2];
  EXPECT_NE(boxes[2].find("will not be sent:\nACC3\n"), std::string::npos) << boxes[2];
  EXPECT_NE(boxes[2].find("Do you want to send the 2 eligible orders?"), std::string::npos) << boxes[2];
  EXPECT_EQ(boxes[3], CImportOptionSpreads::kSentText);
  EXPECT_EQ(kept, (std::vector<std::string>{"ACC3", "ACC4"}));

  // The ordinary route: the header, then each leg as a "SPREAD" order.
  const auto ordinary = To("XISP");
  ASSERT_EQ(ordinary.size(), 3u);
  const auto header = dov::XmlElement::Parse(ordinary[0].body);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->GetName(), "Spread");
  EXPECT_EQ(*header->GetAttribute("Grp"), "BAAA");
  EXPECT_EQ(*header->GetAttribute("Qty"), "3");
  EXPECT_EQ(*header->GetAttribute("Prc"), "-1.25");
  EXPECT_EQ(*header->GetAttribute("Cus"), "ACC1");
  EXPECT_EQ(*header->GetAttribute("Brn"), "ABC");
  const char *const quantities[] = {"3", "6"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    dov::CZovevFIX leg(dov::CZovevFIX::kOrder);
    ASSERT_GT(leg.Parse(ordinary[i + 1].body, false), 0) << ordinary[i + 1].body;
    EXPECT_STREQ(leg.GetFieldText(dov::tag::kOrderQty), quantities[i]);
    EXPECT_STREQ(leg.GetFieldText(dov::tag::kPriceText), "SPREAD");
  }
  // The spread route: one element holding a leg per leg.
  const auto spreadRoute = To("ISEN");
  ASSERT_EQ(spreadRoute.size(), 1u);
  const auto element = dov::XmlElement::Parse(spreadRoute[0].body);
  ASSERT_TRUE(element);
  EXPECT_EQ(*element->GetAttribute("Grp"), "BAAB");
  const dov::XmlElement *legs = element->FindNthChild("Legs", 0);
  ASSERT_TRUE(legs);
  EXPECT_EQ(legs->CountChildren("DOVFIX"), 2u);
  // The router heard of what was refused.
  EXPECT_NE(To("NOTICE")[0].body.find("Spread Import Err"), std::string::npos) << To("NOTICE")[0].body;
}

} // namespace
