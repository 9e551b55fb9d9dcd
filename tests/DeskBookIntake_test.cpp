// The desk book on a headless document: a branch's request reaches the
// station through its book router session (a second local test router, on a
// loopback address of its own) and becomes a book order with its stored
// request; the desk's acceptance, handed back by the book router as
// "<BookUpdate>", makes it an accepted order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/FromServer.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/deskbook/QelBookController.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace {

constexpr uint32_t kDeskBookRouterAddress = 0x7F000004; // 127.0.0.4

class DeskBookIntakeTest : public testkit::DocumentOnRouter {
protected:
  ~DeskBookIntakeTest() override {
    m_doc.reset();
    m_book.reset();
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    // The station's own appliers, as the running program has them.
    m_doc->Side().InstallAppliers();
    // The book router reads the station's logon as the document sends it,
    // and hands the desk's answers to the book back to every desk.
    qel::tools::TestRouterOptions options;
    options.enciphered_logon = true;
    options.echo = {"DESKBOOK"};
    m_book = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(m_book->Start(m_router->GetPort(), kDeskBookRouterAddress), 0);
    qel::RouterSettings settings = m_doc->Router().Settings();
    settings.rtrMachine = "127.0.0.4";
    settings.routerPortOffset = m_router->GetPortOffset();
    settings.useBookQueue = true;
    settings.bookQueue = "STA1BOOK";
    m_doc->Router().ApplySettings(settings);
    m_doc->LogonToBookRtr();
    ASSERT_TRUE(RunUntil([&] { return m_book->SessionCount() == 1 && m_book->Session(0)->IsSynced(); }));
    m_slots = m_doc->Modules().Find<qel::DeskBookWindowSlots>();
    ASSERT_NE(m_slots, nullptr);
    ASSERT_NE(m_slots->Model(), nullptr);
  }
  std::string Key(int sequence) const {
    return qel::EncodeDateCode(20000000 + m_doc->Desk().DeskBookOrders().GetTradeDate()) + "-ABC-" +
           std::to_string(sequence);
  }

  std::unique_ptr<qel::tools::TestRouter> m_book;
  qel::DeskBookWindowSlots *m_slots = nullptr;
};

TEST_F(DeskBookIntakeTest, ABranchRequestBecomesABookOrderWithItsRequest) {
  const std::string request =
      "<DOVFIX 11=\"" + Key(12) + "\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 528=\"A\" />";
  m_book->Publish(m_book->MakeMessage("STA1BOOK", "BRANCHQ", 'X', request));
  ASSERT_TRUE(RunUntil([&] { return m_slots->Model()->FindOrder(Key(12)) != nullptr; }));

  qel::BookOrder *order = m_slots->Model()->FindOrder(Key(12));
  EXPECT_EQ(&order->Order(), m_doc->Desk().DeskBookOrders().FindOrder(Key(12).c_str()));
  EXPECT_EQ(order->Order().GetQuantity(), 500);
  EXPECT_EQ(order->Order().GetCapacity(), qel::kBookAgency);
  EXPECT_FALSE(order->accepted);
  const qel::BookRequest *stored = m_slots->Model()->Controller().FindRequestByName(Key(12));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->text, request);
  EXPECT_EQ(stored->sender, "STA1BOOK");

  // The desk's acceptance goes to the book and comes back to every desk.
  const std::string accept = "<BookUpdate>\r\n<DOVFIX 11=\"" + Key(12) +
                             "\" 35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 5358=\"TRADER1_ABC\" "
                             "/>\r\n</BookUpdate>";
  ASSERT_EQ(m_doc->SendBookAdminMessage("DESKBOOK", accept), 1);
  ASSERT_TRUE(RunUntil([&] { return order->accepted; }));
  EXPECT_EQ(order->claimedBy, "TRADER1_ABC");
  EXPECT_EQ(m_doc->Desk().DeskBookOrders().GetOrderCount(), 1);
}

} // namespace
