// The document's small services on a headless document: the credit-server
// gate and its one refusal report, the pump's counts, the sweep switch, the
// senders without their sessions and the enable state.
#include "app/document/DocumentServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/orders/transmission/DeskBookSends.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/TempDir.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// Spelled out instead of taken from kTarv6DownText, so that a change to the constant's wording
// shows up as a failure.
constexpr const char *kDefaultRefusal = "Tarv6 connection is down.  Order NOT SENT.";

// Stands in for the order router and keeps what would have left the station, one string per
// message in the form "destination type body". The tests match on that form, for example "NOTICE X
// " for a notice.
class SentLink : public OrderRouterLink {
public:
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    sent.push_back(destination + " " + type + " " + body);
    // The outbox takes 0 as success: the sends made with a connected session answer 1 through this
    // link.
    return 0;
  }
  void RunTimerDuty() override {}
  std::vector<std::string> sent;
};

// Gives each test a document of branch "ABC", which is not a house desk, and no credit session, so
// the gate starts out closed. Tests that need it open call GiveCreditSession, and those that need
// another branch make the document again.
class DocumentServicesTest : public testkit::DocumentFixture {
protected:
  DocumentServicesTest() {
    // The refusal report also traces at level 4, so the level is raised before a test looks for
    // its text in the bug file.
    dov::SetBugOutTraceLevel(4);
    dov::CreateBugFileIfMissing();
  }
  // The document goes before the link it sends through.
  ~DocumentServicesTest() override { m_doc.reset(); }
  void SetUp() override { MakeDocument("ABC"); }

  void MakeDocument(const std::string &branch) {
    DocumentFixture::MakeDocument(
        {.branch = branch, .trader = "TR1", .station = "STA1", .appliers = true, .router = &link});
    // The session belonged to the document just replaced, so the old pointer must not be used
    // again.
    credit = nullptr;
  }
  // A credit-limit session of the given state, as its area connects it.
  void GiveCreditSession(bool connected) {
    auto session = std::make_unique<FakeCreditLimitSession>();
    session->connected = connected;
    // The raw pointer is taken before ownership moves to the document; afterwards it is the test's
    // one way to change the session's flag.
    credit = session.get();
    m_doc->Credit().AdoptSession(std::move(session));
  }
  std::vector<std::string> Notices() const {
    std::vector<std::string> out;
    for (const std::string &m : link.sent)
      if (m.rfind("NOTICE X ", 0) == 0)
        out.push_back(m);
    return out;
  }
  static std::string Trace() { return testkit::ReadAll(dov::GetBugFilePath()); }

  plat::ScriptedPromptService prompts;
  // Declared after prompts because members are built in order of declaration, and this one is
  // built from it.
  plat::ScopedPromptService scopedPrompts{prompts};
  // The document is held by the base class, which is destroyed after this member; that is why the
  // destructor resets the document itself.
  SentLink link;
  // Not owned, and null until GiveCreditSession has run for the current document.
  FakeCreditLimitSession *credit = nullptr;
};

TEST_F(DocumentServicesTest, GateLetsHouseDesksThroughAndOthersOnlyWhileTheSessionIsConnected) {
  enum Credit { kNone, kDown, kUp };
  struct Case {
    const char *branch;
    Credit credit;
    // The "bqz" and "BQZ " rows pin down that a house desk is matched exactly, with neither case
    // nor a trailing blank forgiven. The QWD row with the session down shows that the branch
    // outweighs the session.
    bool available;
  } cases[] = {
      // Start-up mode: no credit session exists yet.
      {"BQZ", kNone, true},   {"QWD", kNone, true}, {"ABC", kNone, false}, {"bqz", kNone, false},
      {"BQZ ", kNone, false}, {"QWD", kDown, true}, {"ABC", kDown, false}, {"ABC", kUp, true},
  };
  for (const Case &c : cases) {
    // A new document per row sets the branch and leaves the previous row's session behind.
    MakeDocument(c.branch);
    if (c.credit != kNone)
      GiveCreditSession(c.credit == kUp);
    EXPECT_EQ(m_doc->IsTarv6Available(), c.available) << c.branch << " " << c.credit;
    // Asking shows, logs and sends nothing.
    EXPECT_TRUE(prompts.shown().empty());
  }
  // The link is shared by the documents of all rows, so this one check covers the whole table.
  EXPECT_TRUE(Notices().empty());
}

TEST_F(DocumentServicesTest, GateReadsTheSessionFlagOnEveryCall) {
  GiveCreditSession(false);
  for (bool connected : {false, true, false, true}) {
    // Written straight into the adopted session. An answer remembered from the first call would
    // fail at the second step, where the flag turns true.
    credit->connected = connected;
    EXPECT_EQ(m_doc->IsTarv6Available(), connected);
  }
  // A session dropped (the server's machines changed) refuses again.
  m_doc->Credit().Drop();
  // With the session gone the gate is back to the state of a branch without one; the credit
  // pointer is not to be read from here on.
  EXPECT_FALSE(m_doc->IsTarv6Available());
}

TEST_F(DocumentServicesTest, RefusalIsShownLoggedAndSentAsGiven) {
  struct Case {
    std::string given;
    std::string shown;
  } cases[] = {
      {"", kDefaultRefusal},
      {"Tarv6 connection is down.  Change account not allowed.",
       "Tarv6 connection is down.  Change account not allowed."},
      // Outside text is never a format.
      {"Tarv6 connection is down.  100% %s %n %d NOT SENT.", "Tarv6 connection is down.  100% %s %n %d NOT SENT."},
  };
  for (const Case &c : cases) {
    // Both records are emptied for each row, so the counts of one below belong to this refusal
    // alone.
    prompts.Clear();
    link.sent.clear();
    m_doc->ReportTarv6Down(c.given);
    ASSERT_EQ(prompts.shown().size(), 1u) << c.given;
    EXPECT_EQ(prompts.last().text, c.shown);
    EXPECT_EQ(prompts.last().caption, "QEL");
    // The kind also carries the button flags, so only the icon bits are compared.
    EXPECT_EQ(prompts.last().kind & plat::kMbIconError, plat::kMbIconError);
    EXPECT_NE(Trace().find(c.shown), std::string::npos) << c.shown;
    const std::vector<std::string> notices = Notices();
    ASSERT_EQ(notices.size(), 1u) << c.given;
    EXPECT_NE(notices[0].find("NoticeText=\"" + c.shown + "\""), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("ErrLvl=\"4\""), std::string::npos) << notices[0];
  }
}

TEST_F(DocumentServicesTest, ScriptBatchRefusalIsTheDocumentsOneReport) {
  // An arbitrary starting point; what matters to the batch is the distance from here to the Tick
  // below.
  const plat::FileTime queued = 1'000'000'000;
  NewOrderRequest request;
  m_doc->Credit().Batch().Queue(request, "NYSE", "BUY", 100, "IBM", 25.5, "ACC1", queued);
  // FileTime counts steps of 100 nanoseconds, so 6,000,000 of them make 0.6 s. The batch then
  // tries to send and meets the closed gate, since this document has no credit session.
  m_doc->Credit().Batch().Tick(queued + 6'000'000); // quiet for 0.6 s
  ASSERT_EQ(prompts.shown().size(), 1u);
  // The batch's own wording arrives unchanged through the callback that Connect installed, where
  // an empty text would have become the default refusal.
  EXPECT_EQ(prompts.last().text, "Tarv6 connection is down.  Send of orders NOT ALLOWED.");
  EXPECT_EQ(prompts.last().caption, "QEL");
  EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(DocumentServicesTest, PumpCountsWhatItDispatched) {
  int delivered = 0;
  const plat::WindowId window = m_loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
    ++delivered;
    return plat::LResult{0};
  });
  EXPECT_EQ(m_doc->PumpMessages(), 0); // nothing waiting
  // 1500 messages are more than one call may take, so the first call stops at 1000, the second
  // takes the remaining 500 and the third finds nothing.
  for (int i = 0; i < 1500; ++i)
    ASSERT_TRUE(m_loop.PostMessage(window, plat::kWmUser + 1, 0, 0));
  EXPECT_EQ(m_doc->PumpMessages(), 1000);
  // Counted by the window as well, so the pump's answer is checked against what was really
  // delivered.
  EXPECT_EQ(delivered, 1000);
  EXPECT_EQ(m_doc->PumpMessages(), 500);
  EXPECT_EQ(delivered, 1500);
  EXPECT_EQ(m_doc->PumpMessages(), 0);
  m_loop.DestroyWindow(window);
}

TEST_F(DocumentServicesTest, PumpStopsRightAfterTheMessageTakenWhenTheStationCloses) {
  struct Case {
    int closeAt;   // the message whose handling begins the close (0: before the pump)
    // For closeAt 3 the handler begins the close during the third message, and the check ahead of
    // the fourth stops the pump, giving 3. For 0 the close is already under way, yet the first
    // message still goes out, giving 1.
    int delivered; // what the pump dispatched
  } cases[] = {{0, 1}, {3, 3}, {1, 1}};
  for (const Case &c : cases) {
    // Closing belongs to the document, so each row needs one that has not begun to close.
    MakeDocument("ABC");
    int delivered = 0;
    const plat::WindowId window = m_loop.CreateWindow([&](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
      // The count is raised before the comparison and starts at 1, so a closeAt of 0 never matches
      // here and is handled ahead of the pump instead.
      if (++delivered == c.closeAt)
        m_doc->Side().BeginClosing();
      return plat::LResult{0};
    });
    for (int i = 0; i < 10; ++i)
      ASSERT_TRUE(m_loop.PostMessage(window, plat::kWmUser + 1, 0, 0));
    if (c.closeAt == 0)
      m_doc->Side().BeginClosing();
    // Ten messages were posted and at most three are delivered, so it is the close and not an
    // empty queue that ends the pump.
    EXPECT_EQ(m_doc->PumpMessages(), DocumentServices::kPumpStoppedClosing) << c.closeAt;
    EXPECT_EQ(delivered, c.delivered) << c.closeAt;
    m_loop.DestroyWindow(window);
  }
}

TEST_F(DocumentServicesTest, OrderBarRequestsReachTheMainFrame) {
  m_doc->PostOrderBarReset();
  ASSERT_EQ(m_ports.frame.CountPosts(kMsgResetOrderBar), 1u);
  EXPECT_EQ(m_ports.frame.posts.back().wparam, 1u);
  EXPECT_EQ(m_ports.frame.posts.back().lparam, 0);
  // The service does not look at the order itself, so a null one is enough to show that the call
  // and its route key reach the frame.
  EXPECT_TRUE(m_doc->LoadOrderBar(nullptr, "BUY 100 IBM"));
  m_ports.frame.acceptsOrders = false;
  EXPECT_FALSE(m_doc->LoadOrderBar(nullptr, "BUY 100 IBM"));
  // The fake frame records the load it refused too, hence two entries.
  ASSERT_EQ(m_ports.frame.loadedOrders.size(), 2u);
  EXPECT_EQ(m_ports.frame.loadedOrders[0].second, "BUY 100 IBM");

  // Without a main window: nothing posted, nothing loaded.
  m_doc->Side().SetPorts(DocumentPorts{});
  m_doc->PostOrderBarReset();
  EXPECT_FALSE(m_doc->LoadOrderBar(nullptr, "BUY 100 IBM"));
  // The fake frame still exists but is no longer in the ports; its count staying at 1 shows that
  // the second reset went nowhere.
  EXPECT_EQ(m_ports.frame.CountPosts(kMsgResetOrderBar), 1u);
}

TEST_F(DocumentServicesTest, HighFrequencySweepNeedsTheSwitchAndFourRoutes) {
  // Switched on first, so that the number of routes is what decides the next two checks.
  m_doc->SetHighFrequencySweep(true);
  // Each update adds one route with its queue, HFR1 with HFQ1 and so on. They add up across calls:
  // three here and the one below make the four that are needed.
  for (int n = 1; n <= 3; ++n)
    m_doc->UpdateOutQueues("OUTQ_LCL_MSG ABC HFR" + std::to_string(n) + " HFQ" + std::to_string(n));
  EXPECT_FALSE(m_doc->IsHighFrequencySweep()); // three routes
  m_doc->UpdateOutQueues("OUTQ_LCL_MSG ABC HFR4 HFQ4");
  EXPECT_TRUE(m_doc->IsHighFrequencySweep());
  m_doc->SetHighFrequencySweep(false);
  EXPECT_FALSE(m_doc->IsHighFrequencySweep());
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(dov::GetIniInt("OptionPointNClick", "HighFrequencySweep", -1), 0);
  m_doc->SetHighFrequencySweep(true);
  EXPECT_EQ(dov::GetIniInt("OptionPointNClick", "HighFrequencySweep", -1), 1);
  // The routes were kept while the switch was off, so turning it back on is enough.
  EXPECT_TRUE(m_doc->IsHighFrequencySweep());
}

TEST_F(DocumentServicesTest, SendersFollowTheirTable) {
  // No book router client: both book senders answer 0 and show nothing, even
  // with the credit server down.
  DeskBookSends *sends = m_doc->Modules().Find<DeskBookSends>();
  ASSERT_NE(sends, nullptr);
  dov::CZovevFIX claim;
  claim.ParseOrder(R"(<DOVFIX 11="a15-ABC-1" 35="8" />)", false);
  // The gate is closed here, so a sender that asked it first would have opened a box; the check on
  // prompts below shows that the missing book client is noticed earlier.
  EXPECT_EQ(sends->SendBookAnswer({.kind = BookAnswerKind::kFill, .destination = "DESK", .message = claim}), 0);
  EXPECT_EQ(sends->SendBookConfirmation({.kind = BookAnswerKind::kFill, .destination = "DESK", .message = claim}), 0);
  EXPECT_TRUE(prompts.shown().empty());

  // A missing destination answers 0 before the gate is asked.
  dov::CDovFix request;
  request.SetField(dov::tag::kMsgType, "R");
  request.SetField(dov::tag::kSymbol, "IBM");
  std::string written;
  // Formatted by hand to get the exact body that the link should receive once the gate is open.
  ASSERT_GT(request.Format(written, false), 0);
  dov::CDovFix none;
  EXPECT_EQ(sends->SendRspMessage({.destination = "", .message = request}), 0);
  EXPECT_TRUE(prompts.shown().empty());
  EXPECT_TRUE(link.sent.empty());

  // The order router's admin sender is gated: the default refusal once.
  EXPECT_EQ(sends->SendRspMessage({.destination = "RSPQ", .message = request}), 0);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text, kDefaultRefusal);
  // The single message on the link is the refusal's notice; the RSP message itself did not leave.
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].rfind("NOTICE X ", 0), 0u);

  GiveCreditSession(true);
  EXPECT_EQ(sends->SendRspMessage({.destination = "RSPQ", .message = request}), 1);
  EXPECT_EQ(link.sent.back(), "RSPQ X " + written);
  // A message with nothing in it cannot be written: nothing leaves.
  const size_t sent = link.sent.size();
  // The gate is open and the destination given, so the 0 comes from the outbox refusing to write
  // an empty message.
  EXPECT_EQ(sends->SendRspMessage({.destination = "RSPQ", .message = none}), 0);
  EXPECT_EQ(link.sent.size(), sent);
  // Still the one box from the closed gate: a message that cannot be written is reported by the
  // answer alone.
  EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(DocumentServicesTest, TheDeskBooksAnswersAreGatedAsTheSendersTheyReplace) {
  DeskBookSends *sends = m_doc->Modules().Find<DeskBookSends>();
  ASSERT_NE(sends, nullptr);
  dov::CZovevFIX answer;
  answer.ParseOrder(R"(<DOVFIX 11="a15-ABC-1" 55="IBM" 54="1" 38="100" />)", false);
  answer.SetField(dov::tag::kMsgType, "8");
  const RouterBookAnswer toBranch{.kind = BookAnswerKind::kFill, .destination = "ABC;HOME", .message = answer};

  // No book router client: the book's senders answer 0 and show nothing.
  EXPECT_EQ(sends->SendBookAnswer(toBranch), 0);
  EXPECT_EQ(sends->SendBookConfirmation(toBranch), 0);
  // The claim is gated like the answer, yet no box appears, because the missing book client ends
  // the call before the gate.
  EXPECT_EQ(sends->SendBookClaim({.destination = "DESK;HOME", .line = "a15-ABC-1"}), 0);
  EXPECT_TRUE(prompts.shown().empty());

  // The desk's offsetting order goes to the order router, gated.
  const RouterBookAnswer cross{.kind = BookAnswerKind::kCrossOrder, .destination = "OFFSET;HOME", .message = answer};
  // The same closed gate is reached this time, because the order router's session exists.
  EXPECT_EQ(sends->SendDeskCrossOrder(cross), 0);
  ASSERT_EQ(prompts.shown().size(), 1u);
  EXPECT_EQ(prompts.last().text, kDefaultRefusal);
  GiveCreditSession(true);
  // Earlier traffic, such as the refusal's notice, is already on the link, so the checks compare
  // against this count.
  const size_t before = link.sent.size();
  EXPECT_EQ(sends->SendDeskCrossOrder(cross), 1);
  ASSERT_EQ(link.sent.size(), before + 1);
  EXPECT_EQ(link.sent.back().rfind("OFFSET;HOME X <DOVFIX 11=\"a15-ABC-1\" 55=\"IBM\"", 0), 0u) << link.sent.back();
  // One the dialect cannot write is refused as such, and nothing leaves.
  answer.SetField(dov::tag::kText, "a \"quoted\" text");
  EXPECT_EQ(sends->SendDeskCrossOrder(cross), kDeskBookRefused);
  EXPECT_EQ(link.sent.size(), before + 1);
  // The message still holds the quotes that cannot be written, so 0 instead of kDeskBookRefused
  // shows that the destination is checked first.
  EXPECT_EQ(sends->SendDeskCrossOrder({.kind = BookAnswerKind::kCrossOrder, .destination = "", .message = answer}), 0);
}

TEST_F(DocumentServicesTest, EnableStateFollowsTheShowFlagsAndTheRouter) {
  using Q = QuoteDisplaySettings;
  using E = DocumentEnableState;
  using Setter = void (Q::*)(bool);
  // Has to name every flag that anyQuotesShown reads, or showOnly could leave one switched on from
  // elsewhere.
  const Setter all[] = {&Q::SetShowQuotes,
                        &Q::SetShowCanadaLevel1,
                        &Q::SetShowForeignLevel1,
                        &Q::SetShowOtcMarketsL1,
                        &Q::SetShowPointNClick,
                        &Q::SetPinkBook,
                        &Q::SetArcaBook,
                        &Q::SetNsdqBook,
                        &Q::SetTorontoBook,
                        &Q::SetMexicanBook,
                        &Q::SetShowOptionQuotes,
                        &Q::SetShowFXQuotes,
                        &Q::SetShowSpxIndexQuotes,
                        &Q::SetShowNasdaqIndexQuotes,
                        &Q::SetIEXTops};
  // Calls each setter with true only where it is the one asked for. A null pointer equals none of
  // them, so it turns the whole list off.
  auto showOnly = [&](Setter on) {
    for (Setter set : all)
      (m_doc->QuoteDisplay().*set)(set == on);
  };
  struct Case {
    const char *name;
    Setter flag;
    // The first two are the quotes shown and the last two the feeds set. They differ on purpose:
    // ShowPointNClick needs the stock feed without counting as stock quotes shown, and
    // ShowFXQuotes does the same on the option side.
    bool stock, option, feedStock, feedOption;
  } cases[] = {
      {"ShowQuotes", &Q::SetShowQuotes, true, false, true, false},
      {"ShowOTCMarketsL1", &Q::SetShowOtcMarketsL1, true, false, true, false},
      {"ShowPointNClick", &Q::SetShowPointNClick, false, false, true, false},
      {"TorontoBook", &Q::SetTorontoBook, false, false, true, false},
      {"IEXTops", &Q::SetIEXTops, false, false, true, false},
      {"ShowOptionQuotes", &Q::SetShowOptionQuotes, false, true, false, true},
      {"ShowFXQuotes", &Q::SetShowFXQuotes, false, false, false, true},
      {"ShowNasdaqIndexQuotes", &Q::SetShowNasdaqIndexQuotes, false, false, false, true},
  };
  DocumentServices &services = *m_doc->Modules().Find<DocumentServices>();
  for (const Case &c : cases) {
    showOnly(c.flag);
    const E state = services.EnableState();
    EXPECT_EQ(state.stockQuotesShown, c.stock) << c.name;
    EXPECT_EQ(state.optionQuotesShown, c.option) << c.name;
    EXPECT_TRUE(state.anyQuotesShown) << c.name;
    EXPECT_EQ(state.stockFeedSet, c.feedStock) << c.name;
    EXPECT_EQ(state.optionFeedSet, c.feedOption) << c.name;
  }
  showOnly(nullptr);
  EXPECT_FALSE(services.EnableState().anyQuotesShown);

  // The enablers read the state when asked, not when made.
  const std::function<bool()> fx = services.EnabledWhen(&E::fxEnabled);
  const std::function<bool()> notOptionsOnly = services.EnabledUnless(&E::optionsOnly);
  // Trading FX is not allowed until the router names the FXTRADE route, which the update further
  // down supplies.
  EXPECT_FALSE(fx());
  EXPECT_TRUE(notOptionsOnly());
  m_doc->Side().SetOptionsOnly(true);
  EXPECT_FALSE(notOptionsOnly());
  m_doc->UpdateOutQueues("OUTQ_LCL_MSG ABC FXTRADE FXTRADE");
  EXPECT_TRUE(fx());
}

} // namespace
} // namespace qel
