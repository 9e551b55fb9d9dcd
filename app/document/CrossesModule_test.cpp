// The crosses wired into a headless document: the fan-out files the orders
// of a cross group, the appliers' "<Cross" element files the cross and then
// applies its legs (a refused element brings none), the commands' cross book
// answers the blotter's rows and sends the cancel, the appliers' cross desk
// answers the tracked crosses from the document's book, the account change
// of a cross by the router's line, and the day's ids.
#include "app/tools/crosses/CrossesModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/tools/PendingCross.h"
#include "app/tools/crosses/CrossView.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

class CrossesWiringTest : public testkit::DocumentFixture {
protected:
  CrossesWiringTest() {
    MakeDocument({.branch = "B12", .station = "STA1", .ports = false});
    m_view = m_doc->Modules().Find<CrossView>();
    m_header.year = 26;
    m_header.month = 1;
    m_header.day = 5;
  }
  ~CrossesWiringTest() override { m_doc.reset(); }

  DotOrder *AddLeg(int32_t sequence, const std::string &side, const std::string &account, const std::string &group) {
    auto record = std::make_unique<OrderData>();
    record->branch = "B12";
    record->sequence = sequence;
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->sideWord = side;
    record->symbol = "IBM";
    record->quantity = 500;
    record->account = account;
    record->itemG = group;
    record->itemS = "STA1";
    record->targetLocation = "NYSE";
    return m_doc->Desk().MainOrders().AddOrder(std::move(record));
  }
  CrossBook *Book() {
    OrderCommands *commands = m_doc->Modules().Find<OrderCommands>();
    return commands ? commands->Ports().crosses : nullptr;
  }

  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  CrossView *m_view = nullptr;
  dov::RouterMessageHeader m_header;
};

TEST_F(CrossesWiringTest, TheFanOutAndTheAppliersFileCrossesAndTheBookAnswersTheirRows) {
  ASSERT_NE(m_view, nullptr);
  ASSERT_NE(Book(), nullptr);
  EXPECT_TRUE(m_view->ListCrosses().empty());
  const GroupAccounts &groups = m_doc->Customers().Groups();
  ASSERT_TRUE(groups.anyCross);
  EXPECT_FALSE(groups.anyCross());

  // The router's element first, then the legs through the fan-out.
  m_doc->Appliers().OnSpreadOrCrossMessage(
      false, R"(<Cross MTy="N" Qty="500" Prc="10.25" Sta="STA1" Grp="CAAB" Tif="DAY" Cnt="2"/>x)", m_header);
  DotOrder *buy = AddLeg(21, "BUY CROSS", "ACC1", "CAAB");
  DotOrder *sell = AddLeg(22, "SL CROSS", "ACC2", "CAAB");
  m_doc->NotifyOrderUpdate(buy, nullptr, nullptr);
  m_doc->NotifyOrderUpdate(sell, nullptr, nullptr);
  // An order of another group is no cross's.
  m_doc->NotifyOrderUpdate(AddLeg(23, "BUY", "ACC1", "BAAB"), nullptr, nullptr);
  EXPECT_TRUE(groups.anyCross());
  ASSERT_EQ(m_view->ListCrosses().size(), 1u);
  EXPECT_EQ(m_view->ListCrosses()[0].key, "STA1_CAAB");
  EXPECT_EQ(m_view->ListCrosses()[0].branch, "B12");

  ASSERT_EQ(Book()->FindCross("STA1", "CAAB"), "STA1_CAAB");
  const std::optional<CrossRowFacts> facts = Book()->GetCrossFacts("STA1_CAAB");
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->customerText, "ACC1/ACC2");
  EXPECT_EQ(facts->quantity, 500);
  EXPECT_EQ(facts->priceText, "10.25");
  EXPECT_EQ(facts->symbol, "IBM");
  EXPECT_EQ(facts->open, 500);
  EXPECT_EQ(facts->done, 0);
  ASSERT_NE(facts->details, nullptr);
  EXPECT_EQ(facts->details->GetInstrumentLetter(), 'X');
  EXPECT_FALSE(Book()->GetCrossFacts("STA1_CAAZ"));

  // The router's change of the whole cross's customer.
  ASSERT_NE(groups.crosses, nullptr);
  EXPECT_TRUE(groups.crosses->SetCrossAccount("CAAB", "STA1", "ACC3"));
  EXPECT_FALSE(groups.crosses->SetCrossAccount("CAAZ", "STA1", "ACC3"));
}

TEST_F(CrossesWiringTest, TheElementsLegsAreAppliedOnlyWhenTheElementIsTaken) {
  const std::string leg = R"(<DOVFIX 35="D" 54="1" 55="IBM" 40="2" 59="0" 115="ACC1" 116="TR1" )"
                          R"(60="20260105-10:00:00" 11="AB-B12-41" 38="300" 44="20" 11000="G-CAAD S-STA1"/>)";
  // No group: refused, and its leg with it.
  m_doc->Appliers().OnSpreadOrCrossMessage(
      false, R"(<Cross MTy="N" Sta="STA1" Qty="300"><Legs>)" + leg + "</Legs></Cross>", m_header);
  EXPECT_TRUE(m_view->ListCrosses().empty());
  EXPECT_EQ(m_doc->Desk().MainOrders().GetOrderCount(), 0);
  m_doc->Appliers().OnSpreadOrCrossMessage(
      false, R"(<Cross MTy="N" Sta="STA1" Grp="CAAD" Qty="300"><Legs>)" + leg + "</Legs></Cross>", m_header);
  ASSERT_TRUE(m_view->FindCross("STA1", "CAAD"));
  EXPECT_EQ(m_doc->Desk().MainOrders().GetOrderCount(), 1);
}

TEST_F(CrossesWiringTest, TheAppliersCrossDeskAnswersTheDocumentsTrackedCrosses) {
  m_doc->PendingCrosses().Add("STA1_CAAB", std::make_unique<PendingCross>());
  CrossDesk *desk = m_doc->Appliers().GetOrderGroupHooks().crosses;
  ASSERT_NE(desk, nullptr);
  EXPECT_TRUE(desk->IsCrossTracked("STA1_CAAB"));
  EXPECT_FALSE(desk->HasDeskBook());
  EXPECT_TRUE(desk->HaltCross("STA1_CAAB"));
  EXPECT_FALSE(desk->IsCrossTracked("STA1_CAAB"));
  EXPECT_FALSE(desk->HaltCross("STA1_CAAB"));
}

TEST_F(CrossesWiringTest, IdsComeFromTheSettingsRecordOfTheDay) {
  dov::WriteIniString("CrossOrder", "GroupID", "CZZZ");
  dov::WriteIniString("CrossOrder", "GroupIDDate", "01/01/99");
  EXPECT_EQ(m_view->MakeCrossID(), "CAAA");
  EXPECT_EQ(dov::GetIniString("CrossOrder", "GroupID", ""), "CAAB");
  EXPECT_EQ(m_view->MakeCrossID(), "CAAB");
  // An id of this station's crosses filed since is passed over.
  m_doc->Appliers().OnSpreadOrCrossMessage(false, R"(<Cross MTy="N" Sta="STA1" Grp="CAAC"/>)", m_header);
  EXPECT_EQ(m_view->MakeCrossID(), "CAAD");
}

} // namespace
} // namespace qel
