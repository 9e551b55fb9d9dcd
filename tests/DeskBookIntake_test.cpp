// The desk book on a headless document: a branch's request reaches the
// station through its book router session (a second local test router, on a
// loopback address of its own) and becomes a book order with its stored
// request; the desk's acceptance, handed back by the book router as
// "<BookUpdate>", makes it an accepted order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/FromServer.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/transmission/DeskBookSends.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/deskbook/QelBookController.h"
#include "libdov/dialect/ZovevFix.h"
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

  // A message of the book router to this desk, as a hostile book peer may
  // send it.
  void FromBook(const std::string &fix) { m_book->Publish(m_book->MakeMessage("STA1BOOK", "BRANCHQ", 'X', fix)); }
  // A branch's request for 500 IBM at 25.5; whether it became a book order.
  bool Request(int sequence) {
    FromBook("<DOVFIX 11=\"" + Key(sequence) +
             "\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 528=\"A\" />");
    return RunUntil([&] { return m_slots->Model()->FindOrder(Key(sequence)) != nullptr; });
  }

public:
  // The book router's report on the order of sequence: a fill of q at price
  // with execution id id, a bust of q of the fill ref, the desk's out.
  std::string Report(int sequence, const std::string &fields) const {
    return "<DOVFIX 11=\"" + Key(sequence) + "\" 35=\"8\" 54=\"1\" 55=\"IBM\" 38=\"500\" 528=\"A\" " + fields + " />";
  }
  std::string Fill(int sequence, int q, const std::string &price, const std::string &id) const {
    return Report(sequence, "39=\"1\" 150=\"1\" 32=\"" + std::to_string(q) + "\" 31=\"" + price + "\" 17=\"" +
                                Key(sequence) + "." + id + "\"");
  }
  std::string Bust(int sequence, int q, const std::string &ref, int id) const {
    return Report(sequence, "39=\"1\" 150=\"H\" 32=\"-" + std::to_string(q) + "\" 31=\"25.5\" 19=\"" + Key(sequence) +
                                "." + ref + "\" 17=\"" + Key(sequence) + ".B" + std::to_string(id) + "\"");
  }
  std::string Out(int sequence) const { return Report(sequence, "39=\"4\" 150=\"4\""); }

protected:
  // Notices the station sent the order router.
  size_t Notices() const {
    size_t count = 0;
    for (const auto &message : m_router->Received())
      count += message.destination == "NOTICE" ? 1 : 0;
    return count;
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
  dov::CZovevFIX accept;
  ASSERT_GT(
      accept.ParseOrder("<DOVFIX 11=\"" + Key(12) +
                            "\" 35=\"8\" 39=\"0\" 150=\"0\" 54=\"1\" 55=\"IBM\" 38=\"500\" 5358=\"TRADER1_ABC\" />",
                        false),
      0);
  qel::DeskBookSends *sends = m_doc->Modules().Find<qel::DeskBookSends>();
  ASSERT_NE(sends, nullptr);
  ASSERT_EQ(sends->SendBookConfirmation({.kind = qel::BookAnswerKind::kAcknowledgement,
                                         .destination = "DESKBOOK",
                                         .message = accept,
                                         .bookUpdate = true}),
            1);
  ASSERT_TRUE(RunUntil([&] { return order->accepted; }));
  EXPECT_EQ(order->claimedBy, "TRADER1_ABC");
  EXPECT_EQ(m_doc->Desk().DeskBookOrders().GetOrderCount(), 1);
}

// What a hostile book peer sends on a book order: each refused message
// changes nothing, the session stays and the next message is taken (a new
// request after each case becomes an order).
TEST_F(DeskBookIntakeTest, ReportsThatAreNoFillOrBustOfTheOrderChangeNothing) {
  struct Case {
    const char *what;
    std::vector<std::string> (*messages)(const DeskBookIntakeTest &, int);
    int32_t executed;
    int32_t leaves;
    size_t notices; // a fill beyond what is open tells the desk
  };
  using T = DeskBookIntakeTest;
  const Case cases[] = {
      {"two fills of 300 on 500",
       [](const T &t, int k) {
         return std::vector{t.Fill(k, 300, "25.5", "1"), t.Fill(k, 300, "25.5", "2")};
       },
       300, 200, 1},
      {"a fill after the desk's out",
       [](const T &t, int k) {
         return std::vector{t.Out(k), t.Fill(k, 100, "25.5", "1")};
       },
       0, 0, 1},
      {"a fill at a negative price", [](const T &t, int k) { return std::vector{t.Fill(k, 100, "-25.5", "1")}; }, 0,
       500, 0},
      {"one execution id twice",
       [](const T &t, int k) {
         return std::vector{t.Fill(k, 100, "25.5", "1"), t.Fill(k, 100, "25.5", "1")};
       },
       100, 400, 0},
      {"a bust of an execution that does not exist",
       [](const T &t, int k) {
         return std::vector{t.Fill(k, 100, "25.5", "1"), t.Bust(k, 100, "9", 1)};
       },
       100, 400, 0},
      {"a bust of more than its fill",
       [](const T &t, int k) {
         return std::vector{t.Fill(k, 100, "25.5", "1"), t.Bust(k, 300, "1", 1)};
       },
       100, 400, 0},
      {"one bust twice",
       [](const T &t, int k) {
         return std::vector{t.Fill(k, 100, "25.5", "1"), t.Fill(k, 200, "25.5", "2"), t.Bust(k, 100, "1", 1),
                            t.Bust(k, 100, "1", 2)};
       },
       200, 300, 0},
  };
  const size_t signons = m_book->SignonCount();
  int sequence = 100;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const int key = ++sequence;
    ASSERT_TRUE(Request(key));
    const size_t notices = Notices();
    for (const std::string &message : c.messages(*this, key))
      FromBook(message);
    ASSERT_TRUE(Request(++sequence)) << "the next message is taken";
    qel::DotOrder &order = m_slots->Model()->FindOrder(Key(key))->Order();
    EXPECT_EQ(order.GetExecutedQuantity(), c.executed);
    EXPECT_EQ(order.GetLeavesQuantity(), c.leaves);
    EXPECT_EQ(Notices() - notices, c.notices);
  }
  EXPECT_EQ(m_book->SignonCount(), signons) << "the book session is kept";
}

// A request the station's own router messages would refuse makes no book
// order: no quantity, a price that is no price.
TEST_F(DeskBookIntakeTest, RequestsWithoutAQuantityOrAPriceMakeNoOrder) {
  const char *const fields[] = {"38=\"0\" 40=\"2\" 44=\"25.5\"", "38=\"500\" 40=\"2\" 44=\"abc\"",
                                "38=\"500\" 40=\"2\" 44=\"12.5.3\"", "38=\"-500\" 40=\"2\" 44=\"25.5\"",
                                "38=\"500\" 40=\"3\" 99=\"x1\""};
  int sequence = 200;
  for (const char *field : fields) {
    SCOPED_TRACE(field);
    const int key = ++sequence;
    FromBook("<DOVFIX 11=\"" + Key(key) + "\" 35=\"D\" 54=\"1\" 55=\"IBM\" " + field + " 528=\"A\" />");
    ASSERT_TRUE(Request(++sequence)) << "the next message is taken";
    EXPECT_EQ(m_slots->Model()->FindOrder(Key(key)), nullptr);
  }
}

// A message with a NUL byte in it is refused alone: the book session stays
// and the next message is taken.
TEST_F(DeskBookIntakeTest, AMessageWithANulByteIsRefusedAlone) {
  const std::string request =
      "<DOVFIX 11=\"" + Key(301) + "\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 528=\"A\" />";
  const size_t signons = m_book->SignonCount();
  FromBook(request.substr(0, 40) + std::string(1, '\0') + request.substr(40));
  ASSERT_TRUE(Request(302)) << "the next message is taken";
  EXPECT_EQ(m_slots->Model()->FindOrder(Key(301)), nullptr);
  EXPECT_EQ(m_book->SignonCount(), signons) << "the book session is kept";
  EXPECT_EQ(m_book->SessionCount(), 1u);
}

// Bytes of the book router that start no frame (the rest of a message too
// long for the four-digit frame length) are skipped up to the next frame:
// the book session stays and the next message is taken.
TEST_F(DeskBookIntakeTest, BytesThatStartNoFrameAreSkippedAndTheSessionStays) {
  const size_t signons = m_book->SignonCount();
  m_book->Session(0)->SendUnframed("8\" 38=\"500\" " + std::string(12000, 'x') + " />");
  ASSERT_TRUE(Request(303)) << "the next message is taken";
  EXPECT_EQ(m_book->SignonCount(), signons) << "the book session is kept";
  EXPECT_EQ(m_book->SessionCount(), 1u);
}

} // namespace
