// The order lists wired into a headless document: the start-up steps make
// the collections (reading the day's list files), the fan-out hands them the
// orders with a list id or tag 66, the appliers hand the groups their type
// "L" messages, the 250-ms timer saves changed lists beside the baskets'
// tick, the account change of a list by number, and the ".Close" steps.
#include "app/tools/lists/ListsModule.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

class ListsWiringTest : public testkit::DocumentFixture {
protected:
  ListsWiringTest() {
    MakeDocument({.branch = "B12", .station = "STA1", .ports = false});
    m_module = m_doc->Modules().Find<ListsModule>();
  }
  // The document goes while the scripted prompts are still in force.
  ~ListsWiringTest() override { m_doc.reset(); }

  DotOrder *AddOrder(int32_t sequence, const std::string &account, const std::string &tag66) {
    auto record = std::make_unique<OrderData>();
    record->branch = "B12";
    record->sequence = sequence;
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 500;
    record->account = account;
    record->listId = tag66;
    record->itemS = "STA1";
    record->targetLocation = "NYSE";
    return m_doc->Desk().MainOrders().AddOrder(std::move(record));
  }

  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  ListsModule *m_module = nullptr;
  testkit::TempDir m_folder;
};

TEST_F(ListsWiringTest, StepsFanOutMessagesAndTimerReachTheLists) {
  ASSERT_NE(m_module, nullptr);
  EXPECT_EQ(m_module->Lizts(), nullptr);
  testkit::WriteAll(m_folder.File("B12_STA1_NC.LST"),
                    "ListName=B12_STA1_NC.LST\r\nBranch=B12\r\nStationID=STA1\r\nListID=NC\r\nMSFT; S;10\r\n");
  // Written "today" by the station's clock.
  const int64_t now = plat::UnixSecondsFromFileTime(m_env.clock.UtcNow());
  const struct timespec times[2] = {{now, 0}, {now, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, m_folder.File("B12_STA1_NC.LST").c_str(), times, 0), 0);
  dov::WriteIniString("Basket", "FilesDirectory", m_folder.path());
  m_doc->Modules().RunStep(FilesStep::kLizts, m_folder.path());
  m_doc->Modules().RunStep(StartupStep::kOrderLists);
  LiztCollection *lists = m_module->Lizts();
  OrderListCollection *groups = m_module->OrderLists();
  ASSERT_NE(lists, nullptr);
  ASSERT_NE(groups, nullptr);
  EXPECT_NE(lists->Find("B12", "STA1", "NC"), nullptr) << "today's file is read at start-up";

  // An order of list NB and one of order-list group G1 reach their models.
  DotOrder *listOrder = AddOrder(21, "ACC1.TR.NB", "");
  DotOrder *groupOrder = AddOrder(22, "ACC1", "G1");
  DotOrder *basketOrder = AddOrder(23, "ACC1.TR.AB", "");
  m_doc->NotifyOrderUpdate(listOrder, nullptr, nullptr);
  m_doc->NotifyOrderUpdate(groupOrder, nullptr, nullptr);
  m_doc->NotifyOrderUpdate(basketOrder, nullptr, nullptr);
  Lizt *list = lists->Find("B12", "STA1", "NB");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FindItem("IBM")->m_todayQuanSent, 500);
  EXPECT_EQ(lists->Lists().size(), 2U) << "NC and NB; a basket order is no list's";
  ASSERT_NE(groups->Find("B12", "STA1", "G1"), nullptr);

  // Type "L" messages name groups.
  dov::RouterMessageHeader header;
  m_doc->Appliers().ParseDovFix(R"(<DOVFIX 35="L" 66="ABC"/>)", header, 0);
  EXPECT_NE(groups->FindByName("ABC"), nullptr);

  // The account change of a list by its number ("NB" is the second list).
  const GroupAccounts &accounts = m_doc->Customers().Groups();
  ASSERT_NE(accounts.lists, nullptr);
  EXPECT_TRUE(accounts.lists->SetListAccount("B12", 2, "STA1", "ACC9"));
  EXPECT_EQ(list->m_Customer, "ACC9");

  // The 250-ms timer saves a list saved before once its items changed.
  ASSERT_EQ(list->Save({}), 0);
  const plat::FileTime saved = list->m_lastSaved;
  m_env.clock.AdvanceMs(1000);
  list->FindItem("IBM")->m_lastChange = m_env.clock.UtcNow();
  m_env.clock.AdvanceMs(10000);
  EXPECT_TRUE(m_doc->Modules().OnTimer(DocumentRouter::kRouterTimer));
  EXPECT_GT(list->m_lastSaved, saved);

  m_doc->Modules().Close(ClosingPart::kLizts);
  m_doc->Modules().Close(ClosingPart::kOrderLists);
  EXPECT_EQ(m_module->Lizts(), nullptr);
  EXPECT_EQ(m_module->OrderLists(), nullptr);
  EXPECT_EQ(m_doc->Customers().Groups().lists, nullptr);
  DotOrder *late = AddOrder(24, "ACC1.TR.ND", "G2");
  m_doc->NotifyOrderUpdate(late, nullptr, nullptr);
  m_doc->Appliers().ParseDovFix(R"(<DOVFIX 35="L" 66="XYZ"/>)", header, 0);
}

} // namespace
} // namespace qel
