#include "app/automation/script/ScriptModule.h"

#include <gtest/gtest.h>

#include "app/automation/script/ScriptAPI.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/positions/CreditSessionModule.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

TEST(ScriptModuleTest, TheScriptApiIsOffUnlessSwitchedOnAndTheSwitchIsWrittenBack) {
  testkit::TempDir dir(true);
  {
    CBarDoc doc;
    EXPECT_EQ(dov::GetIniString("ScriptAPI", "Enable", ""), "0");
    const RtdResult send = doc.ScriptApi().SendNewOrder("B", 100, "IBM", "10.5", "", "NSDQ", "");
    EXPECT_EQ(send.code, RtdCode::AccessDenied);
    EXPECT_EQ(send.message, "Script API is disabled.");
    EXPECT_EQ(doc.ScriptApi().SavePositionsToFile("p.csv").code, RtdCode::AccessDenied);
    EXPECT_EQ(doc.Credit().Batch().size(), 0u);
  }
  dov::WriteIniString("ScriptAPI", "Enable", "1");
  FakeDocumentPorts ports; // outlives the document, which tears down through it
  CBarDoc doc;
  doc.Side().SetPorts(ports.Ports());
  EXPECT_EQ(dov::GetIniString("ScriptAPI", "Enable", ""), "1");
  doc.Session().SetBranch("AB");
  doc.Session().SetTraderName("TR1");
  doc.UpdateOutQueues("OUTQ_LCL_MSG AB NSDQ nsdq");
  const RtdResult send = doc.ScriptApi().SendNewOrder("B", 100, "IBM", "10.5", "", "NSDQ", "");
  ASSERT_TRUE(send.ok()) << send.message;
  EXPECT_EQ(doc.Credit().Batch().size(), 1u) << "the order waits in the credit session's batch";
  // Without the credit-limit server the batch does not go, and the trader
  // sees the order that did not.
  EXPECT_FALSE(doc.Credit().Batch().Flush());
  EXPECT_EQ(doc.Credit().Batch().size(), 0u);
  ASSERT_FALSE(ports.frame.notices.empty());
  EXPECT_EQ(ports.frame.notices.back(),
            "Script order NOT SENT (credit-limit server down): account , BUY 100 IBM at 10.50, route NSDQ");

  // A save that cannot write says why; the script is not shown a box.
  const RtdResult save = doc.ScriptApi().SavePositionsToFile(dir.File("no-such-folder/p.csv"));
  EXPECT_EQ(save.code, RtdCode::Fail);
  EXPECT_EQ(save.message, "No such file or directory");
}

TEST(ScriptModuleTest, PositionCommandsUseTheSettingsPatternAndTheCreditGate) {
  testkit::TempDir dir(true);
  dov::WriteIniString("PLWindow", "PositionsOutputFile", "pos_test.csv  ");
  FakeDocumentPorts ports;
  CBarDoc doc;
  doc.Side().SetPorts(ports.Ports());
  doc.Session().SetBranch("AB");
  doc.OnSavePositions();
  EXPECT_EQ(dov::GetIniString("PLWindow", "PositionsOutputFile", ""), "pos_test.csv");
  ASSERT_FALSE(ports.notifier.boxes.empty());
  EXPECT_EQ(ports.notifier.boxes.back().caption, "Save Positions");
  EXPECT_NE(ports.notifier.boxes.back().text.find("/pos_test.csv'."), std::string::npos)
      << ports.notifier.boxes.back().text;
  EXPECT_EQ(testkit::ReadAll(dir.File("pos_test.csv")), "") << "no position of the trader's accounts";

  // No credit-limit session: the load is refused (the gate's own box) before
  // any file is asked for or read.
  const size_t boxes = ports.notifier.boxes.size();
  EXPECT_EQ(doc.LoadPositionsFromFile(), -1);
  EXPECT_EQ(ports.notifier.boxes.size(), boxes);
}

} // namespace
} // namespace qel
