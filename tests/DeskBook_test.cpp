// The desk's answers to a branch's request on a headless document: the
// request comes in through the station's book router session, the desk
// answers it with the actions the book window runs, the branch and the book
// get their answers over the book router, and the book's copy reaches every
// desk station, this one and a second one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/deskbook/BookNotifyDesk.h"
#include "app/tools/deskbook/BookNotifyList.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersDisplay.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookOrderView.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/deskbook/QelBookController.h"
#include "app/tools/windows/BookDeskActions.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Types.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace {

constexpr uint32_t kDeskBookDeskRouterAddress = 0x7F000005; // 127.0.0.5
// Where the request's branch and book are at home.
constexpr const char *kDeskBookDeskBranchHome = "ABC;HOME";
constexpr const char *kDeskBookDeskBookHome = "STA1BOOK;HOME";

// What the desk's actions read beyond the book: the document's one view of
// an order and its price; the trader's answers are scripted.
class DeskBookDeskHost final : public qel::BookDeskHost, public qel::BookActionPrompts, public qel::BookForwardHost {
public:
  explicit DeskBookDeskHost(qel::DeskBookWindowSlots &slots) : m_slots(slots) {}

  qel::BookOrderView &ViewOf(qel::BookOrder &order) override { return m_slots.ViewOf(order.Order()); }
  std::string PriceText(qel::BookOrder &order) override { return order.Order().GetPriceText(); }
  double QuotePrice(qel::BookOrder &) override { return 0; }
  bool StreetSideOpen(qel::BookOrder &) override { return false; }
  qel::BookFillFacts FillFacts(qel::BookOrder &) override { return {}; }
  qel::BookBustFacts BustFacts(qel::BookOrder &) override { return {}; }
  std::optional<qel::BookRelatedGroup> RelatedGroup(qel::BookOrder &) override { return std::nullopt; }
  std::vector<std::string> PropAccounts() override { return {}; }
  bool IsMyCustomer(const std::string &) override { return true; }
  std::optional<qel::BookFillQuote> Quote(qel::BookOrder &) override { return std::nullopt; }
  void ListenToQuotes(qel::BookOrder &, std::function<void()>) override {}
  bool HasTradeReport(qel::BookOrder &) override { return false; }
  bool EditTradeReport(qel::BookOrder &, int32_t &, double &) override { return false; }
  int64_t NowFileTime() override { return 0; }

  bool AskYesNo(const std::string &text) override {
    questions.push_back(text);
    return yes;
  }
  bool AskRejectReason(std::string &reason) override {
    if (!rejectReason)
      return false;
    reason = *rejectReason;
    return true;
  }

  bool IsOption(qel::BookOrder &order) override { return order.Order().IsOption(); }
  void OpenForOrder(qel::BookOrder &) override {}
  std::vector<std::pair<std::string, std::string>> RouteAliases(bool) override { return {}; }
  std::string MakeCrossId() override { return {}; }
  std::string DefaultCustomer(bool) override { return {}; }
  bool SendForwardOrder(qel::BookOrder &, const qel::BookForwardFields &) override { return false; }
  std::optional<std::string> AskRoute(const std::vector<std::string> &, const std::string &) override {
    return std::nullopt;
  }
  void ShowError(const std::string &, const std::string &) override {}
  std::optional<qel::BookFreeformCancel> AskFreeformCancel() override { return std::nullopt; }
  std::string TraderName() override { return "TRADER1"; }

  bool yes = true;
  std::optional<std::string> rejectReason{};
  std::vector<std::string> questions{};

private:
  qel::DeskBookWindowSlots &m_slots;
};

class DeskBookDeskTest : public testkit::DocumentOnRouter {
protected:
  ~DeskBookDeskTest() override {
    m_actions.reset();
    m_host.reset();
    m_doc.reset();
    m_second.reset();
    m_book.reset();
  }
  void SetUp() override {
    DocumentOnRouter::SetUp();
    m_doc->Side().InstallAppliers();
    // The book router hands what a desk sends the book back to every desk.
    qel::tools::TestRouterOptions options;
    options.enciphered_logon = true;
    options.echo = {kDeskBookDeskBookHome};
    m_book = std::make_unique<qel::tools::TestRouter>(options);
    ASSERT_EQ(m_book->Start(m_router->GetPort(), kDeskBookDeskRouterAddress), 0);
    qel::RouterSettings settings = m_doc->Router().Settings();
    settings.rtrMachine = "127.0.0.5";
    settings.routerPortOffset = m_router->GetPortOffset();
    settings.useBookQueue = true;
    settings.bookQueue = "STA1BOOK";
    m_doc->Router().ApplySettings(settings);
    m_doc->LogonToBookRtr();
    ASSERT_TRUE(RunUntil([&] { return m_book->SessionCount() == 1 && m_book->Session(0)->IsSynced(); }));
    // A second desk station on the same book.
    m_second = std::make_unique<testkit::StationRouterClient>(m_loop, m_registry);
    m_second->open("127.0.0.5", m_router->GetPortOffset(), "STA2BOOK", "TRADER2", "pw2", false);
    ASSERT_TRUE(RunUntil([&] { return m_second->Connected() && m_book->SessionCount() == 2; }));
    m_slots = m_doc->Modules().Find<qel::DeskBookWindowSlots>();
    ASSERT_NE(m_slots, nullptr);
    qel::BookOrdersModel *model = m_slots->Model();
    ASSERT_NE(model, nullptr);
    m_host = std::make_unique<DeskBookDeskHost>(*m_slots);
    m_actions = std::make_unique<qel::DeskBookActions>(m_services.services, *model, model->Controller().Station(),
                                                       *m_host, *m_host, *m_host);
  }
  std::string Key(int sequence) const {
    return qel::EncodeDateCode(20000000 + m_doc->Desk().DeskBookOrders().GetTradeDate()) + "-ABC-" +
           std::to_string(sequence);
  }
  // A branch's new order for 500 IBM at 25.5, routed to the desk's book.
  qel::BookOrder *Request(int sequence) {
    const std::string request =
        "<DOVFIX 11=\"" + Key(sequence) +
        "\" 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 59=\"0\" 143=\"DESKBOOK\" "
        "528=\"A\" />";
    m_book->Publish(m_book->MakeMessage("STA1BOOK", "DESKBOOK", 'X', request));
    if (!RunUntil([&] { return m_slots->Model()->FindOrder(Key(sequence)) != nullptr; }))
      return nullptr;
    return m_slots->Model()->FindOrder(Key(sequence));
  }
  // What the station sent the book router to a destination, in order.
  std::vector<std::string> SentTo(const std::string &destination) const {
    std::vector<std::string> bodies;
    for (const auto &message : m_book->Received())
      if (message.destination == destination)
        bodies.push_back(message.body);
    return bodies;
  }
  // The second desk's copies of the book's answers.
  size_t SecondDeskCopies(const std::string &text) const {
    size_t count = 0;
    for (const auto &got : m_second->got)
      if (got.body.find(text) != std::string::npos)
        ++count;
    return count;
  }

  plat::FakeWindowServices m_services;
  std::unique_ptr<qel::tools::TestRouter> m_book;
  std::unique_ptr<testkit::StationRouterClient> m_second;
  qel::DeskBookWindowSlots *m_slots = nullptr;
  std::unique_ptr<DeskBookDeskHost> m_host;
  std::unique_ptr<qel::DeskBookActions> m_actions;
};

// Each answer goes to the branch as it is and to the book wrapped; the
// book's copy comes back to this desk, whose order then shows it, and to the
// second desk.
TEST_F(DeskBookDeskTest, TheDesksAnswersReachTheBranchTheBookAndEveryDesk) {
  struct Case {
    const char *what;
    std::function<void(qel::DeskBookActions &, qel::BookOrder &)> act;
    std::vector<std::string> branchHas;
    std::function<bool(qel::BookOrder &)> applied;
  };
  const Case cases[] = {
      {"fill",
       [](qel::DeskBookActions &actions, qel::BookOrder &order) { actions.AutoFill({&order}); },
       {"35=\"8\"", "39=\"2\"", "32=\"500\"", "31=\"25.50\"", "5358=\"TRADER1_ABC\""},
       [](qel::BookOrder &order) { return order.TotalExecutedQuantity() == 500; }},
      {"reject",
       [](qel::DeskBookActions &actions, qel::BookOrder &order) { actions.Reject({&order}); },
       {"35=\"8\"", "39=\"8\"", "58=\"New Order Reject - Not today\""},
       [](qel::BookOrder &order) { return order.rejected; }},
      {"you are out",
       [](qel::DeskBookActions &actions, qel::BookOrder &order) { actions.YouAreOut({&order}); },
       {"35=\"8\"", "39=\"4\""},
       [](qel::BookOrder &order) { return order.Order().GetLeavesQuantity() == 0; }},
  };
  m_host->rejectReason = "Not today";
  int sequence = 20;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    qel::BookOrder *order = Request(++sequence);
    ASSERT_NE(order, nullptr);
    const size_t branchBefore = SentTo(kDeskBookDeskBranchHome).size();
    const size_t bookBefore = SentTo(kDeskBookDeskBookHome).size();
    const size_t copiesBefore = SecondDeskCopies(Key(sequence) + "\" 35=\"8\"");
    c.act(*m_actions, *order);
    ASSERT_TRUE(RunUntil([&] { return SentTo(kDeskBookDeskBookHome).size() > bookBefore; }));
    const std::vector<std::string> branch = SentTo(kDeskBookDeskBranchHome);
    ASSERT_EQ(branch.size(), branchBefore + 1);
    for (const std::string &field : c.branchHas)
      EXPECT_NE(branch.back().find(field), std::string::npos) << field << " in " << branch.back();
    EXPECT_EQ(SentTo(kDeskBookDeskBookHome).back(), qel::WrapBookUpdate(branch.back()));
    EXPECT_TRUE(RunUntil([&] { return c.applied(*order); })) << "this desk's order";
    EXPECT_TRUE(RunUntil([&] { return SecondDeskCopies(Key(sequence) + "\" 35=\"8\"") > copiesBefore; }))
        << "the second desk's copy";
  }
}

// A reason that would break the answer's element is refused whole: nothing
// reaches the branch or the book and the order stays open for another try.
TEST_F(DeskBookDeskTest, ARejectReasonThatWouldBreakTheAnswerSendsNothing) {
  qel::BookOrder *order = Request(51);
  ASSERT_NE(order, nullptr);
  for (const char *reason : {"Say \"no\"", "a<b", "tab\there"}) {
    SCOPED_TRACE(reason);
    const size_t sent = m_book->Received().size();
    m_host->rejectReason = reason;
    m_actions->Reject({order});
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(m_book->Received().size(), sent);
    EXPECT_FALSE(order->rejected);
  }
  m_host->rejectReason = "Not today";
  m_actions->Reject({order});
  EXPECT_TRUE(RunUntil([&] { return order->rejected; }));
}

// A bust breaks the fill by its own execution id, and the order is open
// again once the book's copy is back.
TEST_F(DeskBookDeskTest, ABustBreaksTheFillItNames) {
  qel::BookOrder *order = Request(31);
  ASSERT_NE(order, nullptr);
  m_actions->AutoFill({order});
  ASSERT_TRUE(RunUntil([&] { return order->TotalExecutedQuantity() == 500; }));
  const size_t before = SentTo(kDeskBookDeskBranchHome).size();
  m_actions->AutoBust({order});
  ASSERT_TRUE(RunUntil([&] { return SentTo(kDeskBookDeskBranchHome).size() > before; }));
  const std::string bust = SentTo(kDeskBookDeskBranchHome).back();
  EXPECT_NE(bust.find("150=\"H\""), std::string::npos) << bust;
  EXPECT_NE(bust.find("19=\"" + Key(31) + ".0\""), std::string::npos) << bust;
  EXPECT_TRUE(RunUntil([&] { return order->TotalExecutedQuantity() == 0; }));
}

// A branch's cancel of an order the desk has already worked: too late.
TEST_F(DeskBookDeskTest, TooLateToCancelAnswersTheBranchsCancel) {
  qel::BookOrder *order = Request(41);
  ASSERT_NE(order, nullptr);
  const std::string cancel = "<DOVFIX 11=\"" + Key(42) + "\" 41=\"" + Key(41) +
                             "\" 35=\"F\" 54=\"1\" 55=\"IBM\" 38=\"500\" 143=\"DESKBOOK\" 528=\"A\" />";
  m_book->Publish(m_book->MakeMessage("STA1BOOK", "DESKBOOK", 'X', cancel));
  ASSERT_TRUE(RunUntil([&] { return !order->pendingRequestKey.empty(); })) << "the cancel waits on the order";
  const size_t before = SentTo(kDeskBookDeskBranchHome).size();
  m_actions->TooLateToCancel({order});
  ASSERT_TRUE(RunUntil([&] { return SentTo(kDeskBookDeskBranchHome).size() > before; }));
  const std::string answer = SentTo(kDeskBookDeskBranchHome).back();
  EXPECT_NE(answer.find("35=\"9\""), std::string::npos) << answer;
  EXPECT_NE(answer.find("434=\"1\""), std::string::npos) << answer;
  EXPECT_NE(answer.find("41=\"" + Key(41) + "\""), std::string::npos) << answer;
  EXPECT_NE(answer.find("58=\"Too late to Cancel\""), std::string::npos) << answer;
  EXPECT_GT(order->Order().GetLeavesQuantity(), 0) << "the order stays open";
}

// The order router's fresh copy of this station's principal cross order is
// acknowledged to the cross's branch over the book router once the station
// is a desk; before the book router has spoken to it, none is sent.
TEST_F(DeskBookDeskTest, TheFreshCopyOfThisDesksPrincipalCrossIsAcknowledgedToItsBranch) {
  const auto applyCrossCopy = [&](int sequence, int bookSequence) {
    plat::SystemTime now{};
    ASSERT_TRUE(dov::GetNewYorkSystemTime(now));
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    header.number = sequence;
    header.type = 'X';
    header.year = now.wYear % 100;
    header.month = now.wMonth;
    header.day = now.wDay;
    header.hour = now.wHour;
    header.minute = now.wMinute;
    header.second = now.wSecond;
    m_doc->ParseDovFix("<DOVFIX 11=\"" + Key(sequence) +
                           "\" 35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 59=\"0\" "
                           "115=\"PRIN1\" 116=\"TRADER1\" 47=\"P\" 11000=\"X-" +
                           Key(bookSequence) + " S-STA1\" />",
                       header);
  };
  const std::string branchAck = std::string("OFFSET;") + kDeskBookDeskBranchHome;
  applyCrossCopy(71, 70);
  (void)RunUntil([] { return false; }, 200);
  EXPECT_TRUE(SentTo(branchAck).empty()) << "not a desk yet";

  ASSERT_NE(Request(72), nullptr);
  applyCrossCopy(73, 72);
  ASSERT_TRUE(RunUntil([&] { return SentTo(branchAck).size() == 1; }));
  const std::string ack = SentTo(branchAck).front();
  for (const char *field : {"35=\"8\"", "39=\"0\"", "58=\"New Order\"", "5358=\"TRADER1_ABC\""})
    EXPECT_NE(ack.find(field), std::string::npos) << field << " in " << ack;
}

// The request list as the frame keeps it: headless, over the real book
// model, its rows added by the model's display port, its answers sent
// through the desk book's own station.
class AcceptListStation final : public qel::BookNotifyStation,
                                public qel::BookNotifyStreet,
                                public qel::BookOrderViews,
                                public qel::BookOrdersDisplay {
public:
  explicit AcceptListStation(qel::DeskBookWindowSlots &slots)
      : m_slots(slots), m_desk(*this, *slots.Model(), *this), m_list(slots.Model()->Controller(), m_desk, *this) {}

  qel::BookNotifyList &List() { return m_list; }
  std::vector<std::string> errors{};
  // The document's cancel, and the book window's switch for a customer's
  // cancel.
  qel::CBarDoc *doc = nullptr;
  bool autoCancelOnCancel = false;

  // --- BookNotifyStation
  std::string Trader() override { return "TRADER1"; }
  std::string ClaimerKey() override { return Station().ClaimerKey(); }
  std::string NowText() override { return Station().NowText(); }
  int SendBookAnswer(const qel::RouterBookAnswer &answer) override { return Station().SendBookAnswer(answer); }
  int SendBookClaim(const qel::RouterBookClaim &claim) override { return Station().SendBookClaim(claim); }
  void ShowError(const std::string &caption, const std::string &text) override {
    errors.push_back(caption + ": " + text);
  }
  void ShowBookMessage(const std::string &text) override { errors.push_back(text); }
  qel::ActPutOutContext PutOutContext() override { return {}; }

  // --- BookNotifyStreet
  void CancelOrder(qel::DotOrder &order) override {
    if (doc != nullptr)
      doc->CancelOrder(&order, false);
  }
  bool AutoCancelRelatedOnCancel() override { return autoCancelOnCancel; }
  bool AutoCancelRelatedOnChange() override { return false; }
  void StorePutOut(const std::string &, const std::string &) override {}
  int RejectRequest(qel::BookOrderView &, const std::string &, const std::string &, const std::string &,
                    const std::string &) override {
    return 2;
  }

  // --- BookOrderViews
  qel::BookOrderView &ViewOf(qel::DotOrder &order) override { return m_slots.ViewOf(order); }
  qel::DotOrder *FindBookOrder(const std::string &name) override {
    qel::BookOrder *record = m_slots.Model()->FindOrder(name);
    return record != nullptr ? &record->Order() : nullptr;
  }
  qel::BookOrder *FindBookRecord(qel::DotOrder &order) override { return m_slots.Model()->FindRecord(order); }

  // --- BookOrdersDisplay: only the request list's rows matter here.
  int UpdateOrderRow(qel::BookOrder &) override { return -1; }
  bool HasOrderRow(const qel::BookOrder &) override { return false; }
  void RedrawOrders() override {}
  void ShowNormally() override {}
  void RefreshLadder(const std::string &) override {}
  void LadderAdded(qel::BookSymbolLadder &) override {}
  void AddRequestItem(qel::BookOrder &order, const qel::BookRequest &request, qel::BookOrder *originalOfChange,
                      const qel::BookRequest *originalRequest, const std::string &timeText) override {
    qel::BookOrderView *replaced = originalOfChange ? &m_desk.ViewOf(*originalOfChange) : nullptr;
    m_list.AddItem(&m_desk.ViewOf(order), &request, replaced, originalRequest ? originalRequest->text : std::string(),
                   timeText);
  }
  void RemoveRequestItem(const std::string &requestName) override { m_list.RemoveItem(requestName); }
  bool HasRequests() override { return !m_list.Rows().empty(); }

private:
  qel::BookStation &Station() { return m_slots.Model()->Controller().Station(); }

  qel::DeskBookWindowSlots &m_slots;
  qel::BookNotifyDesk m_desk;
  qel::BookNotifyList m_list;
};

class AcceptDeskTest : public DeskBookDeskTest {
protected:
  // The list goes before the document, and the model forgets it first.
  void TearDown() override {
    if (m_slots != nullptr && m_list)
      m_slots->SetBookDisplay(nullptr);
    m_list.reset();
    DeskBookDeskTest::TearDown();
  }
  void SetUp() override {
    DeskBookDeskTest::SetUp();
    if (HasFatalFailure())
      return;
    m_list = std::make_unique<AcceptListStation>(*m_slots);
    m_slots->SetBookDisplay(m_list.get());
  }
  // The list's row of the request of that key; null for none.
  const qel::BookNotifyRow *AcceptRow(int sequence) const {
    for (const qel::BookNotifyRow &row : m_list->List().Rows())
      if (row.cells[qel::kBookNotifyRequestName] == Key(sequence))
        return &row;
    return nullptr;
  }
  // What the station sent the order router under the desk's cross orders.
  std::vector<std::string> AcceptCrossOrders() const {
    std::vector<std::string> bodies;
    for (const auto &message : m_router->Received())
      if (message.destination.rfind("OFFSET;HOME;", 0) == 0)
        bodies.push_back(message.body);
    return bodies;
  }

  std::unique_ptr<AcceptListStation> m_list;
};

// Accepting a request from the list: the claim to the book, then the
// acknowledgement in the chosen capacity to the branch and wrapped to the
// book, whose copy reaches the second desk; a principal or riskless acceptance also sends the
// desk's own cross order, on the other side, to the order router.
TEST_F(AcceptDeskTest, AcceptingARequestAnswersTheBranchTheBookAndSendsTheCross) {
  struct Case {
    const char *what;
    int32_t capacity;
    const char *rule80A;
    const char *orderCapacity;
    bool cross;
    // Reporting each street fill back: the mark-up rides on the answer and
    // the cross order, and the order bar is only reset.
    bool realtime;
    qel::BookNotifyStreetStep step;
  };
  const Case cases[] = {
      {"agency", 1, "A", "A", false, false, qel::BookNotifyStreetStep::kLoadStock},
      {"principal", 2, "P", "P", true, false, qel::BookNotifyStreetStep::kLoadStock},
      {"riskless", 3, "P", "R", true, false, qel::BookNotifyStreetStep::kLoadStock},
      {"riskless with a mark-up", 3, "P", "R", true, true, qel::BookNotifyStreetStep::kResetOrderBar},
  };
  int sequence = 60;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const size_t branchBefore = SentTo(kDeskBookDeskBranchHome).size();
    const size_t bookBefore = SentTo(kDeskBookDeskBookHome).size();
    const size_t crossBefore = AcceptCrossOrders().size();
    qel::BookOrder *order = Request(++sequence);
    ASSERT_NE(order, nullptr);
    const size_t copiesBefore = SecondDeskCopies(Key(sequence) + "\" 35=\"8\"");
    const qel::BookNotifyRow *row = AcceptRow(sequence);
    ASSERT_NE(row, nullptr) << "the model lists the request";

    const qel::BookNotifyAcceptance accepted = m_list->List().AcceptSelected({row->id}, c.capacity, c.realtime, 0.02);
    EXPECT_EQ(accepted.accepted, 1);
    EXPECT_EQ(accepted.step, c.step);
    EXPECT_FALSE(accepted.failed);
    EXPECT_TRUE(m_list->errors.empty()) << m_list->errors.front();
    // The claim and the wrapped acknowledgement go to the book, the
    // acknowledgement itself to the branch.
    ASSERT_TRUE(RunUntil([&] { return SentTo(kDeskBookDeskBookHome).size() >= bookBefore + 2; }));
    const std::vector<std::string> book = SentTo(kDeskBookDeskBookHome);
    ASSERT_EQ(book.size(), bookBefore + 2);
    EXPECT_EQ(book[bookBefore].rfind("LCL_MSG_CLAIM ", 0), 0u) << book[bookBefore];
    EXPECT_NE(book[bookBefore].find("IBM"), std::string::npos) << book[bookBefore];

    const std::vector<std::string> branch = SentTo(kDeskBookDeskBranchHome);
    ASSERT_EQ(branch.size(), branchBefore + 1) << "the acknowledgement only";
    const std::string &ack = branch.back();
    for (const std::string &field :
         {std::string("11=\"") + Key(sequence) + "\"", std::string("35=\"8\""), std::string("39=\"0\""),
          std::string("150=\"0\""), std::string("58=\"New Order\""), std::string("5358=\"TRADER1_ABC\""),
          std::string("47=\"") + c.rule80A + "\"", std::string("528=\"") + c.orderCapacity + "\""})
      EXPECT_NE(ack.find(field), std::string::npos) << field << " in " << ack;
    for (const char *markup : {"7502=\"0.02\"", "MU-0.02"})
      EXPECT_EQ(ack.find(markup) != std::string::npos, c.realtime) << markup << " in " << ack;
    EXPECT_EQ(book.back(), qel::WrapBookUpdate(ack));
    EXPECT_TRUE(RunUntil([&] { return SecondDeskCopies(Key(sequence) + "\" 35=\"8\"") > copiesBefore; }))
        << "the second desk's copy";

    if (!c.cross) {
      RunUntil([] { return false; }, 300);
      EXPECT_EQ(AcceptCrossOrders().size(), crossBefore) << "an agency acceptance sends no cross order";
      continue;
    }
    ASSERT_TRUE(RunUntil([&] { return AcceptCrossOrders().size() > crossBefore; })) << "the cross order";
    const std::string cross = AcceptCrossOrders().back();
    for (const std::string &field :
         {std::string("35=\"D\""), std::string("54=\"2\""), std::string("38=\"500\""), std::string("47=\"P\""),
          std::string("528=\"") + c.orderCapacity + "\"", std::string("X-") + Key(sequence)})
      EXPECT_NE(cross.find(field), std::string::npos) << field << " in " << cross;
    for (const char *markup : {"7502=\"0.02\"", "MU-0.02"})
      EXPECT_EQ(cross.find(markup) != std::string::npos, c.realtime) << markup << " in " << cross;
  }
}

// A customer's buy taken as principal is sold to the customer short when the
// principal account holds less than the order; enough, no entry or a
// riskless acceptance sell it plainly.
TEST_F(AcceptDeskTest, APrincipalCrossSellsShortWhatThePrincipalAccountLacks) {
  struct Case {
    const char *what;
    int32_t capacity;
    std::optional<int64_t> held;
    const char *side;
  };
  const Case cases[] = {
      // First, while the account has no entry for the symbol at all.
      {"principal, no entry", 2, std::nullopt, "2"},
      {"principal, 100 held", 2, 100, "5"},
      {"principal, 500 held", 2, 500, "2"},
      {"principal, the entry without a start line", 2, std::nullopt, "5"},
      {"riskless, 100 held", 3, 100, "2"},
  };
  ASSERT_TRUE(dov::WriteIniString("Input", "ActPrincipalAccount", "PRIN1"));
  int sequence = 80;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    qel::BookOrder *order = Request(++sequence);
    ASSERT_NE(order, nullptr);
    qel::CustomerPositionCollection &positions = m_doc->Positions();
    if (qel::CustomerIndividual *had = positions.FindCustomer("PRIN1"))
      if (qel::CustomerPositionItem *item = had->FindItem(order->Order().GetSymbol()))
        item->RemoveStartLine("SOD");
    if (c.held)
      positions.GetOrAddIndividual("PRIN1")
          ->GetOrAddItem(order->Order().GetSymbol())
          ->SetStartLine("SOD", *c.held, 0, "USD", 0);
    const size_t crossBefore = AcceptCrossOrders().size();
    const qel::BookNotifyRow *row = AcceptRow(sequence);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(m_list->List().AcceptSelected({row->id}, c.capacity, false, -1).accepted, 1);
    ASSERT_TRUE(RunUntil([&] { return AcceptCrossOrders().size() > crossBefore; })) << "the cross order";
    const std::string cross = AcceptCrossOrders().back();
    EXPECT_NE(cross.find(std::string("54=\"") + c.side + "\""), std::string::npos) << cross;
    EXPECT_NE(cross.find("115=\"PRIN1\""), std::string::npos) << cross;
  }
}

// The desk's principal cross comes back from the book naming the book order
// in its "X-" item: that order is the book's own, and the cross is linked to
// it, so a fill of the book order is mirrored onto the cross.
TEST_F(AcceptDeskTest, APrincipalCrossFromTheBookIsLinkedToTheBookOrderItNames) {
  ASSERT_TRUE(dov::WriteIniString("Input", "ActPrincipalAccount", "PRIN1"));
  qel::BookOrder *order = Request(101);
  ASSERT_NE(order, nullptr);
  const qel::BookNotifyRow *row = AcceptRow(101);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(m_list->List().AcceptSelected({row->id}, 2, false, -1).accepted, 1);
  ASSERT_TRUE(RunUntil([&] { return !AcceptCrossOrders().empty(); })) << "the cross order";
  const std::string cross = "<DOVFIX 11=\"" + Key(102) +
                            "\" 35=\"D\" 54=\"2\" 55=\"IBM\" 38=\"500\" 40=\"2\" 44=\"25.5\" 59=\"0\" "
                            "143=\"DESKBOOK\" 115=\"PRIN1\" 116=\"TRADER1\" 47=\"P\" 528=\"P\" 11000=\"S-STA1 X-" +
                            Key(101) + "\" />";
  m_book->Publish(m_book->MakeMessage("STA1BOOK", "DESKBOOK", 'X', cross));
  const qel::QelBookController &controller = m_slots->Model()->Controller();
  ASSERT_TRUE(RunUntil([&] { return controller.LinkedOrderName(Key(101)) == Key(102); }));

  // A fill of the book order goes to its branch, and its mirror under the
  // cross.
  const auto mirrored = [&] {
    for (const std::string &sent : SentTo(kDeskBookDeskBranchHome))
      if (sent.find("11=\"" + Key(102) + "\"") != std::string::npos)
        return sent;
    return std::string();
  };
  m_actions->AutoFill({order});
  ASSERT_TRUE(RunUntil([&] { return !mirrored().empty(); })) << "the fill's mirror";
  const std::string mirror = mirrored();
  for (const std::string &field : {std::string("11=\"") + Key(102) + "\"", std::string("17=\"") + Key(102) + ".0\"",
                                   std::string("35=\"8\""), std::string("32=\"500\"")})
    EXPECT_NE(mirror.find(field), std::string::npos) << field << " in " << mirror;
}

// The order router books the station's orders for branch ABC, so that the
// desk's street orders are the station's own.
class AutoCancelDeskTest : public AcceptDeskTest {
protected:
  void SetUp() override {
    m_routerOptions.answer_branch = "ABC";
    m_routerOptions.first_order = 900;
    // A desk station: its orders' "R-" items name book orders.
    ASSERT_TRUE(dov::WriteIniString("Rir", "UseBookQueue", "1"));
    AcceptDeskTest::SetUp();
    if (HasFatalFailure())
      return;
    m_list->doc = m_doc.get();
    m_list->autoCancelOnCancel = true;
  }
  // Books an order for the station and applies the router's copy and
  // acknowledgement; its ClOrdID.
  std::string StationOrder(const std::string &extra) {
    const size_t before = m_station->got.size();
    const std::string order =
        "<DOVFIX 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"300\" 40=\"2\" 44=\"25.5\" 59=\"0\" 143=\"INET\" 11000=\"" + extra +
        "\" />";
    const int32_t number = m_router->BookOrder("QUE1", order);
    if (!RunUntil([&] { return m_station->got.size() >= before + 2; }))
      return {};
    for (size_t i = before; i < m_station->got.size(); ++i)
      m_doc->OnData(m_station->got[i].body, m_station->got[i].header, "");
    const auto booked = m_router->Orders().find(number);
    return booked == m_router->Orders().end() ? std::string() : booked->second.id;
  }
  // The ClOrdIDs the order router was asked to cancel.
  std::vector<std::string> CancelsAtTheRouter() const {
    std::vector<std::string> cancelled;
    for (const auto &message : m_router->Received()) {
      const size_t at = message.body.find(" 41=\"");
      if (message.body.find("35=\"F\"") != std::string::npos && at != std::string::npos)
        cancelled.push_back(message.body.substr(at + 5, message.body.find('"', at + 5) - at - 5));
    }
    return cancelled;
  }
};

// A customer's cancel, once accepted, cancels the street orders forwarded
// from the book order (its referring orders, which name it in their "R-"
// item), not the desk's principal cross that names it in its "X-" item.
TEST_F(AutoCancelDeskTest, AnAcceptedCancelCancelsTheStreetOrdersForwardedFromTheBookOrder) {
  qel::BookOrder *order = Request(111);
  ASSERT_NE(order, nullptr);
  const qel::BookNotifyRow *row = AcceptRow(111);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(m_list->List().AcceptSelected({row->id}, 1, false, -1).accepted, 1);
  const std::string street = StationOrder("R-ABC-111");
  const std::string cross = StationOrder("S-STA1 X-" + Key(111));
  ASSERT_FALSE(street.empty());
  ASSERT_FALSE(cross.empty());
  ASSERT_NE(order->Order().GetReferringOrder(0), nullptr) << "the street order works the book order";

  const std::string cancel = "<DOVFIX 11=\"" + Key(112) + "\" 41=\"" + Key(111) +
                             "\" 35=\"F\" 54=\"1\" 55=\"IBM\" 38=\"500\" 143=\"DESKBOOK\" 528=\"A\" />";
  m_book->Publish(m_book->MakeMessage("STA1BOOK", "DESKBOOK", 'X', cancel));
  ASSERT_TRUE(RunUntil([&] { return AcceptRow(112) != nullptr; })) << "the cancel is listed";
  ASSERT_EQ(m_list->List().AcceptSelected({AcceptRow(112)->id}, 1, false, -1).accepted, 1);
  ASSERT_TRUE(RunUntil([&] { return !CancelsAtTheRouter().empty(); })) << [&] {
    std::string all;
    for (const auto &message : m_router->Received())
      all += message.destination + ": " + message.body + "\n";
    for (const std::string &error : m_list->errors)
      all += "error: " + error + "\n";
    return all;
  }();
  RunUntil([] { return false; }, 300);
  EXPECT_EQ(CancelsAtTheRouter(), std::vector<std::string>{street});
}

} // namespace
