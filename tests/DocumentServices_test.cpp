// A headless document logged on to a local test router for its orders and
// to a second one, on its own loopback address, as its desk book router:
// what the plain senders hand each router while the credit-limit server is
// down and once it is up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/transmission/DeskBookSends.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DocumentFixture.h"
#include "tests/testkit/document/DocumentLogon.h"
#include "tests/testkit/document/RouterDay.h"
#include "tools/peers/router/TestRouter.h"

namespace {

constexpr uint32_t kBookRouterAddress = 0x7F000003; // 127.0.0.3
constexpr const char *kServicesRefusal = "Tarv6 connection is down.  Order NOT SENT.";

class DocumentServicesRoutersTest : public testkit::DocumentFixture {
protected:
  ~DocumentServicesRoutersTest() override {
    m_doc.reset();
    m_book.reset();
    m_orders.reset();
    m_loop.RunPending();
  }
  void SetUp() override {
    dov::CreateBugFileIfMissing();
    dov::RouterClient::DeleteOldRtrQueueMsgFiles();
    m_orders = std::make_unique<qel::tools::TestRouter>(Options());
    ASSERT_EQ(m_orders->Start(0), 0);
    m_book = std::make_unique<qel::tools::TestRouter>(Options());
    ASSERT_EQ(m_book->Start(m_orders->GetPort(), kBookRouterAddress), 0);

    m_doc = std::make_unique<qel::CBarDoc>();
    testkit::LogOnDocument(*m_doc, m_ports.Ports(),
                           {.trader = "TR1",
                            .branch = "AB",
                            .station = "STA1",
                            .queue = "QUE1",
                            .password = "pw",
                            .portOffset = m_orders->GetPortOffset()});
    ASSERT_TRUE(RunUntil([&] { return m_orders->SessionCount() == 1 && OrderClientOpen(); }));

    // The desk book router: the same port on a machine of its own.
    qel::RouterSettings settings = m_doc->Router().Settings();
    settings.rtrMachine = "127.0.0.3";
    settings.useBookQueue = true;
    settings.bookQueue = "QUE1BOOK";
    m_doc->Router().ApplySettings(settings);
    m_doc->LogonToBookRtr();
    ASSERT_TRUE(RunUntil([&] { return m_book->SessionCount() == 1 && BookClientOpen(); }));
  }

  static qel::tools::TestRouterOptions Options() { return testkit::EncipheredRouterOptions(); }
  bool OrderClientOpen() {
    qel::CFromServer *client = m_doc->Router().FromServer();
    return client && client->GetState() == dov::RouterClient::kConnected &&
           client->GetSessionState() == dov::RouterClient::kOpen;
  }
  bool BookClientOpen() {
    qel::CBookServer *client = m_doc->Router().BookServer();
    return client && client->GetState() == dov::RouterClient::kConnected &&
           client->GetSessionState() == dov::RouterClient::kOpen;
  }
  bool RunUntil(const std::function<bool()> &done, uint64_t virtual_ms = 30'000) {
    return m_loop.RunUntil(done, virtual_ms, 10);
  }
  // The messages a router received for the destination.
  static std::vector<qel::tools::StationMessage> To(const qel::tools::TestRouter &router,
                                                    const std::string &destination) {
    std::vector<qel::tools::StationMessage> out;
    for (const auto &m : router.Received())
      if (m.destination == destination)
        out.push_back(m);
    return out;
  }
  // The credit-limit session, as the document makes it when it connects the
  // server; the test says whether it is connected.
  void ConnectCreditSession(bool connected) {
    m_doc->Credit().SetFactory([this, connected] {
      auto session = std::make_unique<qel::FakeCreditLimitSession>();
      session->connected = connected;
      m_credit = session.get();
      return std::unique_ptr<qel::CreditLimitSession>(std::move(session));
    });
    m_doc->EndStartupMode();
    m_doc->ConnectCreditLimitServer();
  }

  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  std::unique_ptr<qel::tools::TestRouter> m_orders;
  std::unique_ptr<qel::tools::TestRouter> m_book;
  qel::FakeCreditLimitSession *m_credit = nullptr;
};

// The messages as they leave: an RSP quote request to the order router, and
// the desk book's confirmation, answer and claim, each written by its
// router link's outbox.
struct BookMessages {
  BookMessages() {
    confirmation.ParseOrder(R"(<DOVFIX 11="a15-ABC-1" 55="IBM" 54="1" 38="100" 35="8" />)", false);
    request.SetField(dov::tag::kMsgType, "R");
    request.SetField(dov::tag::kSymbol, "IBM");
  }
  std::string RequestText() {
    std::string text;
    request.Format(text, false);
    return text;
  }
  dov::CDovFix request;
  qel::RouterBookAnswer Confirmation() {
    return {.kind = qel::BookAnswerKind::kAcknowledgement, .destination = "DESKQ", .message = confirmation};
  }
  qel::RouterBookAnswer Answer() {
    return {.kind = qel::BookAnswerKind::kFill, .destination = "DESKQ", .message = confirmation};
  }
  dov::CZovevFIX confirmation;
};

TEST_F(DocumentServicesRoutersTest, AdminSendsWaitForTheCreditServerWhileBookConfirmationsDoNot) {
  ConnectCreditSession(false);
  ASSERT_NE(m_credit, nullptr);
  ASSERT_FALSE(m_doc->IsTarv6Available());
  qel::DeskBookSends *sends = m_doc->Modules().Find<qel::DeskBookSends>();
  ASSERT_NE(sends, nullptr);
  BookMessages messages;
  const std::string written = R"(<DOVFIX 11="a15-ABC-1" 55="IBM" 54="1" 38="100" 35="8"/>)";

  // Down: the admin sender sends nothing and the order router gets the
  // refusal notice; the book's confirmation is not gated, its answer is.
  EXPECT_EQ(sends->SendRspMessage({.destination = "RSPQ", .message = messages.request}), 0);
  EXPECT_EQ(sends->SendBookConfirmation(messages.Confirmation()), 1);
  EXPECT_EQ(sends->SendBookAnswer(messages.Answer()), 0);
  ASSERT_TRUE(RunUntil([&] { return To(*m_orders, "NOTICE").size() >= 2 && !To(*m_book, "DESKQ").empty(); }));
  for (const auto &notice : To(*m_orders, "NOTICE")) {
    EXPECT_EQ(notice.type, 'X');
    EXPECT_NE(notice.body.find(std::string("NoticeText=\"") + kServicesRefusal + "\""), std::string::npos)
        << notice.body;
    EXPECT_NE(notice.body.find("ErrLvl=\"4\""), std::string::npos) << notice.body;
  }
  EXPECT_TRUE(To(*m_orders, "RSPQ").empty());
  ASSERT_EQ(m_prompts.shown().size(), 2u);
  EXPECT_EQ(m_prompts.last().text, kServicesRefusal);
  const auto confirmations = To(*m_book, "DESKQ");
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_EQ(confirmations[0].type, 'X');
  EXPECT_EQ(confirmations[0].body, written);
  EXPECT_EQ(confirmations[0].queue, "QUE1BOOK");

  // Up: all arrive, each at its own router, with "<destination> X" first
  // (the claim as its one-line record, "L").
  m_credit->connected = true;
  EXPECT_EQ(sends->SendRspMessage({.destination = "RSPQ", .message = messages.request}), 1);
  EXPECT_EQ(sends->SendBookAnswer(messages.Answer()), 1);
  EXPECT_EQ(sends->SendBookClaim({.destination = "DESKQ", .line = "a15-ABC-1 IBM JOE"}), 1);
  ASSERT_TRUE(RunUntil([&] { return !To(*m_orders, "RSPQ").empty() && To(*m_book, "DESKQ").size() >= 3; }));
  const auto requests = To(*m_orders, "RSPQ");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].type, 'X');
  EXPECT_EQ(requests[0].body, messages.RequestText());
  const auto book = To(*m_book, "DESKQ");
  ASSERT_EQ(book.size(), 3u);
  EXPECT_EQ(book[1].type, 'X');
  EXPECT_EQ(book[1].body, written);
  EXPECT_EQ(book[2].type, 'L');
  EXPECT_EQ(book[2].body, "LCL_MSG_CLAIM a15-ABC-1 IBM JOE");
  // Nothing meant for one router reached the other.
  EXPECT_TRUE(To(*m_book, "RSPQ").empty());
  EXPECT_TRUE(To(*m_orders, "DESKQ").empty());
  EXPECT_EQ(m_prompts.shown().size(), 2u);
}

} // namespace
