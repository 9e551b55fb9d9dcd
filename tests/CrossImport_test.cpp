// The cross import window over a real document and the local test router:
// crosses read from .xlsx, .xls and .csv workbooks and from the clipboard,
// checked, credit-checked through the document's credit-limit session and
// sent whole (the "<Cross" element, then the buy leg, then the sell leg)
// through the router's door and the document's send path; what the router
// received is read back with the station's own element and dialect readers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/foundation/workbook/WorkbookWriter.h"
#include "app/foundation/workbook/testing/WorkbookFixtures.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CreditLimitProcessor.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/crosses/testing/FakeCrossImportStation.h"
#include "app/tools/windows/ImportCrossDlg.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/credit/CreditServer.h"

using namespace qel;

namespace {

// The import's station over the document: its stopped accounts, customer
// records, credit-limit session, send path and notices; the routes of the
// test resolve through the fake's table.
class CrossImportOnDocument : public FakeCrossImportStation {
public:
  explicit CrossImportOnDocument(CBarDoc &doc) : m_doc(doc) {}
  bool IsAccountStopped(const std::string &account) override { return m_doc.CheckAccountStopped(account); }
  BatchCreditChecker *CreditServer() override { return m_doc.Modules().Find<BatchCreditChecker>(); }
  bool SendLegOrder(NewOrderRequest &request, const NewOrderArgs &args) override {
    FakeCrossImportStation::SendLegOrder(request, args);
    return m_doc.SendNewOrder(&request, args);
  }
  void SendNotice(const NoticeArgs &notice) override {
    FakeCrossImportStation::SendNotice(notice);
    m_doc.SendNotice(notice);
  }

private:
  CBarDoc &m_doc;
};

class CrossImportTest : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    // No quotes are served here: the price filter would decline every leg
    // for want of one.
    dov::WriteIniInt("Input", "PriceFilterOn", 0);
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Transmission().UseCheckSteps(m_checkSteps.Steps());
    m_fakes.services.SetLoop(&m_loop);
    m_station = std::make_unique<CrossImportOnDocument>(*m_doc);
    m_station->confirm = false;
    m_station->branch = "ABC";
    m_crosses = m_doc->Modules().Find<CrossView>();
    ASSERT_NE(m_crosses, nullptr);
  }
  void TearDown() override {
    m_doc.reset();
    m_station.reset();
  }
  std::vector<qel::tools::StationMessage> To(const std::string &destination) const {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &m : m_router->Received())
      if (m.destination == destination)
        out.push_back(m);
    return out;
  }
  // Runs the window: the action, then Send; the range question of an
  // import answered with the range.
  void ImportAndSend(int action, const std::string &lastCell = "M3") {
    CImportCrossDlg window(m_fakes.services, CrossImportRoles::Of(*m_station), *m_crosses);
    m_fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Click(action);
      m_count = s.GetText(CImportCrossDlg::kCount);
      s.Click(CImportCrossDlg::kSend);
      if (!s.modal_ended())
        s.Click(plat::kIdCancel);
    });
    if (action == CImportCrossDlg::kImport)
      m_fakes.dialogs.QueueScript([lastCell](plat::FakeSurface &s, plat::CDialogModel &) {
        s.SetText(CExcelRange::kFirstCell, "A1");
        s.SetText(CExcelRange::kSecondCell, lastCell);
        s.Click(plat::kIdOk);
      });
    window.DoModal();
    m_loop.RunPending();
  }
  // What the router and the user saw, for a failure's message.
  std::string Received() const {
    std::string text;
    for (const auto &m : m_router->Received())
      text += m.destination + " " + m.type + " " + m.body + "\n";
    for (const std::string &box : m_station->boxes)
      text += "box: " + box + "\n";
    for (const std::string &box : Boxes())
      text += "window box: " + box + "\n";
    return text;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const auto &box : m_fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  // The cross of the group at the router: its element, then its buy and
  // sell legs, byte for byte as the router read them.
  void ExpectWholeCross(size_t first, const std::string &group, const std::string &symbol, const std::string &price,
                        const std::string &buyCustomer, const std::string &sellCustomer, const std::string &sellSide) {
    const auto at = To("XMRDX");
    ASSERT_GE(at.size(), first + 3);
    EXPECT_EQ(at[first].type, 'X');
    EXPECT_EQ(at[first].body, "<Cross MTy=\"N\" Qty=\"100\" Prc=\"" + price +
                                  "\" BrnBuy=\"ABC\" BrnSl=\"ABC\" CusBuy=\"" + buyCustomer + "\" CusSl=\"" +
                                  sellCustomer + "\" Trd=\"TRD1\" Sta=\"STA1\" Grp=\"" + group +
                                  "\" Tif=\"DAY\" Cnt=\"2\" Sym=\"" + symbol + "\"/>x");
    const std::string sides[] = {"BUY CROSS", sellSide};
    const std::string customers[] = {buyCustomer, sellCustomer};
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(sides[i]);
      dov::CZovevFIX leg(dov::CZovevFIX::kOrder);
      ASSERT_GT(leg.Parse(at[first + 1 + i].body, false), 0) << at[first + 1 + i].body;
      EXPECT_STREQ(leg.GetFieldText(dov::tag::kSymbol), symbol.c_str());
      EXPECT_STREQ(leg.GetFieldText(dov::tag::kOrderQty), "100");
      // The customer travels as the order's on-behalf-of company, the
      // group and the type code among the customer-extra items.
      EXPECT_STREQ(leg.GetFieldText(dov::tag::kOnBehalfOfCompID), customers[i].c_str()) << at[first + 1 + i].body;
      EXPECT_STREQ(leg.GetFieldText(dov::tag::kCustomerExtra), ("G-" + group + " CB-A S-STA1").c_str())
          << at[first + 1 + i].body;
    }
  }

  testkit::TempDir m_folder{true};
  plat::FakeWindowServices m_fakes;
  PassingCheckSteps m_checkSteps;
  std::unique_ptr<CrossImportOnDocument> m_station;
  CrossView *m_crosses = nullptr;
  std::string m_count;
};

// The same two rows in each kind of file: a good Average Price Trade cross
// on an MRDX route and a row without a price.
TEST_F(CrossImportTest, EachKindOfWorkbookSendsItsGoodRowAsAWholeCross) {
  using testing_workbook::XlsCell;
  struct Case {
    const char *file;
    std::string bytes;
  };
  const std::vector<std::vector<std::string>> rows = {
      {"Cross", "100", "IBM", "25.5", "ACC1", "ACC2", "MR", "Average Price Trade"},
      {"Short", "100", "IBM", "", "ACC1", "ACC2", "MR"}};
  std::string xlsx;
  {
    const std::string path = m_folder.File("made.xlsx");
    std::string error;
    ASSERT_TRUE(WriteWorkbook(path, {{.name = "Sheet1", .rows = rows}}, error)) << error;
    xlsx = testkit::ReadAll(path);
  }
  std::vector<XlsCell> xlsCells;
  for (uint16_t r = 0; r < rows.size(); ++r)
    for (uint16_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty())
        xlsCells.push_back(c == 1 ? XlsCell{r, c, 100.0} : XlsCell{r, c, rows[r][c]});
  const std::vector<Case> cases = {
      {"Crosses.xlsx", xlsx},
      {"Crosses.xls", testing_workbook::XlsWorkbook(xlsCells)},
      {"Crosses.csv", "Cross,100,IBM,25.5,ACC1,ACC2,MR,Average Price Trade\nShort,100,IBM,,ACC1,ACC2,MR\n"},
  };
  size_t sent = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file);
    m_fakes.prompt.Clear();
    m_station->openPath = m_folder.File(c.file);
    testkit::WriteAll(*m_station->openPath, c.bytes);
    ImportAndSend(CImportCrossDlg::kImport, "M2");
    EXPECT_EQ(m_count, "1");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Errors occurred on '1' items.\n\nA required field is empty. The first "
                                                "four fields must not be empty.\n"});
    ASSERT_TRUE(RunUntil([&] { return To("XMRDX").size() >= sent + 3; })) << To("XMRDX").size();
    ExpectWholeCross(sent, std::string("CAA") + char('A' + sent / 3), "IBM", "25.5", "ACC1", "ACC2", "SL CROSS");
    sent += 3;
  }
  // Each customer was checked with the credit-limit server once per send.
  EXPECT_EQ(m_credit->batchSizes.size(), 6u);
}

TEST_F(CrossImportTest, PastedRowsAreToldOncePerKindOfErrorAndTheGoodOnesSent) {
  std::string text;
  for (int i = 0; i < 10; ++i)
    text += "Short;100;IBM;;ACC1;ACC2;MR\r\n";
  text += "Short Exempt\t100\tMSFT\t30\tACC3\tACC4\tMR\tAverage Price Trade\r\n";
  m_fakes.clipboard.SetText(text);
  ImportAndSend(CImportCrossDlg::kPaste);
  EXPECT_EQ(m_count, "1");
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Errors occurred on '10' items.\n\nA required field is empty. The first "
                                              "four fields must not be empty.\n"});
  ASSERT_TRUE(RunUntil([&] { return To("XMRDX").size() >= 3; })) << Received();
  ExpectWholeCross(0, "CAAA", "MSFT", "30", "ACC3", "ACC4", "SSHRT EXEMPT CROSS");
}

TEST_F(CrossImportTest, ACreditRefusalSendsNothing) {
  m_credit->code = 0;
  m_credit->verdictText = "over the limit";
  m_fakes.clipboard.SetText("Cross;100;IBM;25.5;ACC1;ACC2;MR;Average Price Trade\n");
  ImportAndSend(CImportCrossDlg::kPaste);
  EXPECT_EQ(m_count, "1");
  ASSERT_TRUE(RunUntil([&] { return To("NOTICE").size() >= 2; }));
  m_loop.RunPending();
  EXPECT_TRUE(To("XMRDX").empty());
  EXPECT_NE(To("NOTICE")[0].body.find("IMPORT ORDER Credit Check Error: over the limit."), std::string::npos)
      << To("NOTICE")[0].body;
  ASSERT_EQ(m_station->boxes.size(), 2u);
  EXPECT_NE(m_station->boxes[1].find("ACC1\nACC2\n\nNo orders in this import will be sent"), std::string::npos);
}

// The document's credit-limit processor logged on to the local credit
// server: ACC1 may trade at most 500 shares an order.
constexpr char kCrossImportCreditData[] = "clock 0.05\n"
                                          "account ACC1 integer 106 1000000000\n"
                                          "account ACC1 integer 108 1000000000\n"
                                          "account ACC1 integer 107 500\n"
                                          "account ACC2 integer 106 1000000000\n"
                                          "account ACC2 integer 108 1000000000\n";

class CrossImportOnCreditServerTest : public CrossImportTest {
protected:
  void SetUp() override {
    CrossImportTest::SetUp();
    if (HasFatalFailure())
      return;
    const dov::CreditLogonConstants defaults;
    m_creditServer = std::make_unique<qel::tools::CreditServer>(
        qel::tools::CreditServerOptions{defaults, dov::MakeDateKeyWordNow()});
    qel::tools::CreditServerData data;
    std::string error;
    ASSERT_TRUE(qel::tools::ReadCreditServerData(kCrossImportCreditData, data, error)) << error;
    m_creditServer->SetData(data);
    ASSERT_EQ(m_creditServer->Start(0), 0);
    m_creditServer->AddUser("TRADER1_ABC", "pw1");
    dov::WriteIniInt(kCreditPortSection, kCreditPortKey, m_creditServer->GetPort());
    char keyWord[16];
    std::snprintf(keyWord, sizeof keyWord, "0x%08X", defaults.key_word_a);
    dov::WriteIniString(dov::kSecuritySection, dov::kCreditLogonKeyWordAKey, keyWord);
    CreditProcessorSetup setup;
    setup.primaryHost = "127.0.0.1";
    setup.traderId = "TRADER1";
    setup.branch = "ABC";
    setup.password = [] { return std::string("pw1"); };
    setup.makeClient = MakeStationCreditClient;
    auto processor = std::make_unique<CCreditLimitProcessor>(std::move(setup));
    CCreditLimitProcessor *session = processor.get();
    // The fixture's stand-in session goes; the processor takes its place.
    m_credit = nullptr;
    m_doc->Credit().AdoptSession(std::move(processor));
    session->ConnectToServer();
    // The accounts' limits reach the session's engine after the logon, on
    // its worker: both are there once an order of each within its limits
    // passes (in another symbol: the engine counts each symbol's orders a
    // second).
    const auto passes = [session](const char *account) {
      std::string name;
      if (!session->FindAccount(account, name))
        return false;
      CreditLimitSession::OrderCheck order{.account = account, .symbol = "QQQ", .quantity = 100, .priceInDollars = 20};
      dov::CreditCheckResult result;
      std::string text;
      return session->CheckOrder(order, result, text) == 1;
    };
    ASSERT_TRUE(WaitReal([&] {
      return m_creditServer->LoggedOnCount() == 1 && session->IsServerConnected() && passes("ACC1") && passes("ACC2");
    })) << "the credit server's accounts never reached the session";
  }
  void TearDown() override {
    CrossImportTest::TearDown();
    if (m_creditServer)
      m_creditServer->Stop();
  }
  // The credit worker runs in real time: the loop's timers run along.
  bool WaitReal(const std::function<bool()> &done) {
    for (int i = 0; i < 2000; ++i) {
      m_loop.AdvanceMs(100);
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::unique_ptr<qel::tools::CreditServer> m_creditServer;
};

TEST_F(CrossImportOnCreditServerTest, TheServerPassesACrossWithinTheLimitsAndRefusesOnePastThem) {
  // The batch is priced at the last sale.
  m_station->quotes["IBM"] = {.bid = 25, .ask = 26, .midpoint = 25.5, .last = 25.5};
  m_fakes.clipboard.SetText("Cross;400;IBM;25.5;ACC1;ACC2;MR;Average Price Trade\n");
  ImportAndSend(CImportCrossDlg::kPaste);
  ASSERT_TRUE(RunUntil([&] { return To("XMRDX").size() >= 3; })) << Received();

  m_fakes.clipboard.SetText("Cross;600;IBM;25.5;ACC1;ACC2;MR;Average Price Trade\n");
  ImportAndSend(CImportCrossDlg::kPaste);
  EXPECT_EQ(m_count, "1");
  ASSERT_TRUE(RunUntil([&] {
    for (const auto &notice : To("NOTICE"))
      if (notice.body.find("IMPORT ORDER Credit Check Error") != std::string::npos)
        return true;
    return false;
  })) << Received();
  m_loop.RunPending();
  EXPECT_EQ(To("XMRDX").size(), 3u) << Received();
  // The server checks every customer against the whole import: ACC2's
  // check sees ACC1's order too.
  ASSERT_FALSE(m_station->boxes.empty());
  const std::string &summary = m_station->boxes.back();
  EXPECT_NE(summary.find("\nACC1\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nNo orders in this import will be sent"), std::string::npos) << summary;
}

} // namespace
