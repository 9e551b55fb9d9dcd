/*
 * Drives a main window built on fakes and checks what it asks, sends, shows and saves. The
 * fixture's Make wires the fakes into the frame, attaches a fake surface and creates the window;
 * tests then act through the surface, posted messages, timers or the frame's ports. Posted work
 * waits in a manual loop and time stands still until a test advances it, so answers and dialog
 * scripts are queued before the action that needs them. Results are read back from the fakes,
 * which outlive the frame, and from the settings keys the frame writes.
 */
#include "app/blotter/windows/testing/FakeOrderListViewHost.h"
#include "app/ui/frame/MainFrame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/blotter/windows/BlotterOrderColors.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/trading/windows/ConfirmExitMsgBox.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/testing/FakeFrame.h"
#include "app/ui/windows/UiWindowKinds.h"
#include "libdov/pubsub/common/BinaryMessage.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// One hour in FILETIME units of 100 nanoseconds: 3600 seconds times 10,000,000.
constexpr plat::FileTime kHour = 36'000'000'000;

// New York is five hours behind UTC in January.
void SetNewYork(plat::FakeClock &clock, int day, int hour, int minute, int second) {
  plat::SystemTime utc{};
  utc.wYear = 2026;
  utc.wMonth = 1;
  utc.wDay = static_cast<uint16_t>(day);
  utc.wHour = static_cast<uint16_t>(hour);
  utc.wMinute = static_cast<uint16_t>(minute);
  utc.wSecond = static_cast<uint16_t>(second);
  plat::FileTime ft = 0;
  plat::SystemTimeToFileTime(utc, ft);
  // The fields above hold the New York reading as if it were UTC, so the five hours are added
  // afterwards on the linear count, which carries over midnight by itself: day 5 at 23:59:30
  // becomes day 6 at 04:59:30 UTC.
  clock.SetUtc(ft + 5 * kHour);
}

// Holds the fakes, the frame and its surface for one test. The frame gets bare pointers to the
// fakes, so they are declared before it and destroyed after it; a new fake that the frame points
// to belongs above the frame too.
class MainFrameTest : public ::testing::Test {
protected:
  MainFrameTest() {
    // Tests start on 5 January 2026 at 10:00 in New York unless they set the clock again
    // themselves.
    SetNewYork(env.clock, 5, 10, 0, 0);
    // The services get the manual loop before a frame exists, so what the frame posts stays queued
    // until a test runs the loop.
    fakes.services.SetLoop(&loop);
  }
  // A window the test left open is destroyed here, while the frame and the fakes it works with
  // still exist. One that was already closed is recognised by destroyed() and is not destroyed
  // twice.
  ~MainFrameTest() override {
    if (frame && surface && !surface->destroyed())
      surface->DestroyWindow();
  }

  // Makes and creates the frame with the fakes.
  CMainFrame &Make(bool with_doc = true) {
    CMainFrame::Parts parts;
    // Without a document the frame gets a null one, while the fixture's own doc still exists and
    // can be set up to show that it is not consulted.
    parts.document = MainFrameDocument::Of(with_doc ? &doc : nullptr);
    parts.order_bar = &bar;
    parts.rebar = &rebar;
    parts.chrome = &chrome;
    parts.skin = &skin;
    parts.blotter = &blotter;
    parts.notices = &notices;
    // One FakeWork stands in for six subsystems, so its counters are shared: a count of 1 means
    // one call over all of them.
    parts.subsystems.price_alerts = &work;
    parts.subsystems.pairs = &work;
    parts.subsystems.strategies = &work;
    parts.subsystems.conditional_orders = &work;
    parts.subsystems.streaming_quotes = &work;
    parts.subsystems.rtd = &work;
    // Replacing the frame destroys the one before it while the old surface is still held, so a
    // test that makes a second frame destroys the window first.
    frame = std::make_unique<CMainFrame>(fakes.services, parts);
    surface = std::make_unique<plat::FakeSurface>(CMainFrame::Template());
    surface->Bind(frame.get());
    // The surface is attached and placed before OnCreate, which therefore runs with a window
    // already there. The rectangle is left, top, right and bottom; the closing test reads the same
    // four numbers back from the settings.
    frame->AttachSurface(surface.get(), 0);
    surface->MoveWindow({100, 50, 900, 650});
    EXPECT_TRUE(frame->OnCreate());
    frame->SetOnClosed([this] { ++closed; });
    return *frame;
  }
  // Lists the message boxes in the order they were shown. The warning dialogs run through
  // fakes.dialogs and do not appear here.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &box : fakes.prompt.shown())
      texts.push_back(box.text);
    return texts;
  }
  // Queues the message and runs the loop before returning, so a test can check the effect on its
  // next line.
  void Post(uint32_t message, plat::WParam w = 0, plat::LParam l = 0) {
    frame->PostMessage(message, w, l);
    loop.RunPending();
  }

  // Members are initialised in the order written: the loop takes its clock from env, the blotter
  // takes its host and the notices list takes fakes, so those three must come first.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  FakeFrameDocument doc;
  RecordingOrderBar bar;
  MemoryRebar rebar;
  RecordingChrome chrome;
  RecordingSkin skin;
  FakeWork work;
  FakeOrderListViewHost blotterHost;
  COrderListView blotter{blotterHost};
  CNoticesListView notices{fakes.services, nullptr};
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<plat::FakeSurface> surface;
  // Counts the calls of the closed callback, so a test can tell one close from two.
  int closed = 0;
};

const char kExitQuestion[] = "Exit QEL?";

// Walks the plain close from end to end: one question, no notice to the router, then the
// placement, the tool bars and the skin. The answer is queued first because the fake box takes it
// from the queue when it is shown.
TEST_F(MainFrameTest, CloseWithoutWorkAsksOnlyExitAndSavesPlacement) {
  Make();
  fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->CloseBox();
  loop.RunPending();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kExitQuestion});
  EXPECT_EQ(fakes.prompt.last().caption, "QEL");
  // The mask keeps just the default-button bits of the box style. On a Yes/No box the second
  // button is No, so pressing Enter by habit does not exit.
  EXPECT_EQ(fakes.prompt.last().kind & plat::kMbDefMask, static_cast<uint32_t>(plat::kMbDefButton2));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(surface->destroyed());
  EXPECT_TRUE(doc.closing);
  EXPECT_TRUE(doc.sent.empty());
  // Right and bottom edges under the width and height names.
  EXPECT_EQ(dov::GetIniInt("Input", "WndLeft", -1), 100);
  EXPECT_EQ(dov::GetIniInt("Input", "WndTop", -1), 50);
  EXPECT_EQ(dov::GetIniInt("Input", "WndWidth", -1), 900);
  EXPECT_EQ(dov::GetIniInt("Input", "WndHeight", -1), 650);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(dov::GetIniInt("Input", "WndMaximize", -1), 0);
  // The tool bars were saved and the skin unloaded.
  EXPECT_EQ(dov::GetIniInt("ToolBarBasket", "Index", -1), 3);
  // An ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(skin.loads.empty());
  EXPECT_EQ(skin.loads.back(), std::make_pair(std::string(), std::string()));
}

// A background colour with a sign or past 32 bits is refused, not wrapped
// into some other colour: the blotter keeps the one it has.
TEST_F(MainFrameTest, BackgroundColourOutsideThirtyTwoBitsIsRefused) {
  CMainFrame &f = Make();
  dov::WriteIniString("Input", "ColorBackground", "16711680");
  f.ApplyBackgroundColor();
  EXPECT_EQ(blotter.GetBackgroundColor(), 16711680u);
  // Cut to 32 bits, -1 would become 4294967295 and 4294967296 would become 0; the twenty-digit
  // text does not fit even in 64 bits. The good colour set above must survive each of them.
  for (const char *text : {"-1", "4294967296", "99999999999999999999"}) {
    dov::WriteIniString("Input", "ColorBackground", text);
    f.ApplyBackgroundColor();
    EXPECT_EQ(blotter.GetBackgroundColor(), 16711680u) << text;
  }
}

// The order colours dialog reaches the blotter's colour classes by their
// settings keys: every row but the reporter's names one.
TEST_F(MainFrameTest, OrderColoursReachTheBlotterAndTheNoticesList) {
  const auto &rows = COrderColorDlg::Rows();
  // Two booleans are compared, so the check works in both directions: a normal row must give a
  // class of 0 or more, and the reporter's row must give a negative one.
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(BlotterOrderColors::ColorClassOfKey(rows[i].key) >= 0, i != COrderColorDlg::kReporterRow) << rows[i].key;
  EXPECT_EQ(BlotterOrderColors::ColorClassOfKey(""), -1);

  CMainFrame &f = Make();
  BlotterOrderColors colours(&f, nullptr);
  ASSERT_TRUE(colours.HasBlotterView());
  colours.SetBlotterBackground(0x00123456);
  EXPECT_EQ(blotter.GetBackgroundColor(), 0x00123456u);
  // Without the reporter's window the notices list still takes it.
  colours.SetReporterBackground(0x00ABCDEF);
  EXPECT_EQ(notices.BackColor(), 0x00ABCDEFu);
  // Out of the text rows: nothing, and nothing breaks.
  colours.SetOrderColor(16, 0);
  colours.SetOrderColor(-1, 0);
  // Built without a frame, the object reports no blotter view. MainWindowSettings falls back on
  // such an object when it has no colours view to offer.
  BlotterOrderColors none(nullptr, nullptr);
  EXPECT_FALSE(none.HasBlotterView());
}

// Refusing the exit question must leave the window as it was: the closed callback has not run and
// the surface still exists.
TEST_F(MainFrameTest, NoKeepsTheStationOpen) {
  Make();
  fakes.prompt.QueueAnswer(plat::kIdNo);
  surface->CloseBox();
  loop.RunPending();
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(surface->destroyed());
}

// Shows two ways past a warning. The strategies are asked about and accepted; the two alerts are
// passed over silently because their ConfirmExit is 0, and the notice does not name them.
TEST_F(MainFrameTest, AgreedLossesGoToTheRouterInOneNotice) {
  Make();
  work.strategies_running = true;
  work.alerts = 2;
  dov::WriteIniInt("StockAlert", "ConfirmExit", 0);
  fakes.prompt.QueueAnswer(plat::kIdYes); // strategies
  fakes.prompt.QueueAnswer(plat::kIdYes); // exit
  surface->CloseBox();
  loop.RunPending();
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_NE(BoxTexts()[0].find("strategies running"), std::string::npos);
  EXPECT_TRUE(fakes.dialogs.runs().empty()); // no alert dialog
  ASSERT_EQ(doc.sent.size(), 1u);
  EXPECT_EQ(doc.sent[0].first, "NOTICE");
  EXPECT_EQ(doc.sent[0].second[0], 'X');
  // The word "current" directly before Strategies and the closing quote directly after it prove
  // that no other kind of work is listed.
  EXPECT_NE(doc.sent[0].second.find("Notice=\"Exit QEL - User verified to stop current Strategies\""),
            std::string::npos)
      << doc.sent[0].second;
  EXPECT_NE(doc.sent[0].second.find("ErrLvl=\"1\""), std::string::npos);
  // Pausing belongs to the close that the user agreed to: the program's own close, tested further
  // down, expects no pause with strategies running.
  EXPECT_EQ(work.pauses, 1);
  EXPECT_EQ(work.rtd_disconnects, 1);
}

TEST_F(MainFrameTest, EveryKindOfWorkIsNamedInCheckOrder) {
  Make();
  doc.custom_tif = doc.custom_change = doc.ping_routes = doc.crosses = true;
  work.alerts = 1;
  work.pairs = 1;
  work.strategies_running = work.conditional_live = work.streaming = true;
  // Dialogs and message boxes take their answers from separate queues, so the scripts need not be
  // mixed with the box answers in check order.
  for (int i = 0; i < 3; ++i) // the three warning dialogs answer Yes
    fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdYes); });
  // Nine kinds of work are on and three of them use dialogs, so seven answers are enough for the
  // other six and the exit question.
  for (int i = 0; i < 7; ++i)
    fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->CloseBox();
  loop.RunPending();
  ASSERT_EQ(doc.sent.size(), 1u);
  // The names follow the order of the checks, and the quote after StreamingQuotes shows that the
  // list ends there. Adding or moving a check changes this text.
  EXPECT_NE(doc.sent[0].second.find("stop current CustomTIF, CustomChange, PingRoute, Cross, StockAlert, Arbs, "
                                    "Strategies, ConditionalOrders, StreamingQuotes\""),
            std::string::npos);
  ASSERT_EQ(fakes.dialogs.runs().size(), 3u);
  EXPECT_EQ(fakes.dialogs.runs()[0].template_id, CStockAlertMessageBox::kIdd);
  EXPECT_EQ(fakes.dialogs.runs()[0].title, "Warning");
}

// The tick on the warning is stored independently of how the exit ends, so No at the final
// question does not take it back.
TEST_F(MainFrameTest, DontShowAgainStaysWrittenWhenALaterQuestionSaysNo) {
  Make();
  doc.ping_routes = true;
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    // Runs while the modal dialog is open, so the text has to be checked before the Yes click ends
    // it.
    EXPECT_NE(s.GetText(CStockAlertMessageBox::kText).find("Ping Route Orders"), std::string::npos);
    s.Click(CStockAlertMessageBox::kDontShow);
    s.Click(plat::kIdYes);
  });
  fakes.prompt.QueueAnswer(plat::kIdNo);
  surface->CloseBox();
  loop.RunPending();
  EXPECT_EQ(dov::GetIniInt("PingRouteConfig", "ConfirmExit", -1), 0);
  EXPECT_EQ(closed, 0);
  // Accepting the ping route warning alone reports nothing; with the exit refused, no notice goes
  // to the router.
  EXPECT_TRUE(doc.sent.empty());
  // A switched-off warning is not shown again.
  fakes.prompt.QueueAnswer(plat::kIdNo);
  surface->CloseBox();
  loop.RunPending();
  // Still 1 after two attempts: the second close found the stored 0 and went on to the exit
  // question.
  EXPECT_EQ(fakes.dialogs.runs().size(), 1u);
}

// The running strategies that bring up a question on the close box are passed over when the
// program itself tells the frame to close.
TEST_F(MainFrameTest, ProgramCloseAsksNothingSendsNothingAndPausesNothing) {
  Make();
  work.strategies_running = true;
  Post(kMsgCloseProgramFrame);
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_TRUE(doc.sent.empty());
  EXPECT_EQ(work.pauses, 0);
  EXPECT_EQ(closed, 1);
}

TEST_F(MainFrameTest, WithoutADocumentOnlyExitIsAsked) {
  Make(false);
  // Set on a document the frame was not given: if the frame reached it, a further question would
  // show up in the list.
  doc.custom_tif = true;
  fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->CloseBox();
  loop.RunPending();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{kExitQuestion});
  EXPECT_EQ(closed, 1);
}

TEST_F(MainFrameTest, EndOfDayClosesOnlyTheApplicationsBoxes) {
  // Half a minute before midnight on the same date, set before the frame is made, so the time of
  // day and not a change of date starts the closing.
  SetNewYork(env.clock, 5, 23, 59, 30);
  Make();
  bool box_closed = false, logon_closed = false;
  plat::RegisteredWindow box;
  box.id = 9001;
  box.class_name = "#32770";
  box.title = [] { return std::string("QEL"); };
  box.close = [&] { box_closed = true; };
  fakes.windows.Add(box);
  // The copy keeps the class name #32770, the standard Windows dialog class, so the title is what
  // separates the two windows; a test of the class alone would close the logon box too.
  plat::RegisteredWindow logon = box;
  logon.id = 9002;
  logon.title = [] { return std::string("QEL Logon"); };
  logon.close = [&] { logon_closed = true; };
  fakes.windows.Add(logon);
  frame->StartTimers();
  // A quarter of a second is enough for the timer to notice the hour, and by then the document
  // must not have received a tick.
  loop.AdvanceMs(250);
  EXPECT_TRUE(frame->ClosingHasBegun());
  EXPECT_TRUE(box_closed);
  EXPECT_FALSE(logon_closed);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(doc.ticks.empty());
}

TEST_F(MainFrameTest, TicksGoToTheDocumentAndTimer111ToThePanes) {
  Make();
  frame->StartTimers();
  loop.AdvanceMs(2000);
  // Seven ticks in 2000 ms allow an interval of up to about 285 ms. With a lower bound, a tick
  // that falls just on the end of the period makes no difference.
  EXPECT_TRUE(std::count(doc.ticks.begin(), doc.ticks.end(), CMainFrame::kTimerRouter) >= 7);
  // The frame's own timer is handled inside the frame and must not reach the document; the pane
  // text on the next line is its visible effect.
  EXPECT_EQ(std::count(doc.ticks.begin(), doc.ticks.end(), CMainFrame::kTimerFrame), 0);
  EXPECT_EQ(frame->Panes().Shown(kPaneRouter).text, "Orders");
  // The fallback 0 differs from the expected number, so the key must really have been written.
  EXPECT_EQ(dov::GetIniInt("UnackedOrdersTemp", "TimerInterval", 0), 30011);
}

TEST_F(MainFrameTest, DateChangeKeepingTheDateOnlySetsTheFlag) {
  Make();
  // Still the 5th in New York but already the 6th at 04:59:59 in UTC; a comparison of UTC dates
  // would close the station here.
  SetNewYork(env.clock, 5, 23, 59, 59);
  frame->OnTimeChange();
  EXPECT_EQ(doc.time_changed, 1);
  EXPECT_FALSE(frame->ClosingHasBegun());
  EXPECT_TRUE(fakes.prompt.shown().empty());
}

TEST_F(MainFrameTest, DateChangeToAnotherDayWarnsOnceAndCloses) {
  Make();
  SetNewYork(env.clock, 6, 0, 0, 5);
  frame->OnTimeChange();
  // The repeated call must add neither a second box nor a second close.
  frame->OnTimeChange();
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text,
            "The system clock date has been changed.  You will need to restart the application.");
  loop.RunPending();
  EXPECT_EQ(closed, 1);
}

TEST_F(MainFrameTest, AWallClockJumpIsADateChange) {
  Make();
  frame->StartTimers();
  // The first tick comes after normal passing of time and must not count as a change.
  loop.AdvanceMs(250);
  EXPECT_EQ(doc.time_changed, 0);
  // The wall clock moves a day ahead; the monotonic clock does not.
  env.clock.SetUtc(env.clock.UtcNow() + 24 * kHour);
  // The test does not call OnTimeChange: the frame has to find the jump by itself on a timer tick.
  loop.AdvanceMs(250);
  EXPECT_EQ(doc.time_changed, 1);
  EXPECT_TRUE(frame->ClosingHasBegun());
}

TEST_F(MainFrameTest, QuoteLineRefreshesAtMostTwiceASecond) {
  Make();
  doc.security = QuoteLineFacts{"IBM", 'S', true, false, false};
  // The posted message carries a security's index. 4 matches the current one and is shown at once;
  // 7 does not match and leaves a refresh pending.
  doc.current_index = 4;
  frame->StartTimers();
  loop.AdvanceMs(1000);
  Post(kMsgSecurityChange, 4); // the current security, after a quiet second
  EXPECT_EQ(frame->Tabs()->QuoteSymbol(), "IBM");
  // The symbol is altered in place so that the quote line reveals when the next refresh happens.
  doc.security->symbol = "IBM2";
  Post(kMsgSecurityChange, 7); // another security: pending only
  EXPECT_TRUE(frame->QuoteRefreshPending());
  EXPECT_EQ(frame->Tabs()->QuoteSymbol(), "IBM");
  // Counted from the first refresh, 250 ms lies inside the half second and 250 + 500 = 750 ms lies
  // past it.
  loop.AdvanceMs(250);
  EXPECT_TRUE(frame->QuoteRefreshPending()); // not half a second yet
  loop.AdvanceMs(500);
  EXPECT_FALSE(frame->QuoteRefreshPending());
  EXPECT_EQ(frame->Tabs()->QuoteSymbol(), "IBM2");
  EXPECT_TRUE(frame->Tabs()->QuoteStockMode());
}

TEST_F(MainFrameTest, FirstRouterMessageEnablesTheStation) {
  struct Case {
    bool options_only;
    std::string menus;
    bool basket_enabled;
    bool bar_enabled;
  };
  for (const Case &c : {Case{false, "all", true, true}, Case{true, "options-only", false, false}}) {
    SCOPED_TRACE(c.options_only);
    doc.options_only = c.options_only;
    // The bar is a fixture member and keeps its state from the first pass, so it is disabled again
    // before the next frame is made.
    bar.Enable(false);
    Make();
    EXPECT_FALSE(chrome.toolbar_enabled[0]);
    Post(kMsgFirstMessage);
    EXPECT_EQ(chrome.menus, c.menus);
    EXPECT_TRUE(chrome.toolbar_enabled[2]);
    // Tool bars 3 and 4 depend on the options-only switch, while tool bar 2 is enabled either way.
    EXPECT_EQ(chrome.toolbar_enabled[3], c.basket_enabled);
    EXPECT_EQ(chrome.toolbar_enabled[4], c.basket_enabled);
    EXPECT_EQ(bar.IsEnabled(), c.bar_enabled);
    // Needed before the next pass replaces the frame under this surface.
    surface->DestroyWindow();
  }
}

TEST_F(MainFrameTest, KeysSendWithTheirTimeInForce) {
  // A stored default of GTC must not change the plain send key, which still sends DAY. The setting
  // has three trailing blanks; the quick GTC key sends the word with one.
  dov::WriteIniString("QuickTik", "OpenOrderDefault", "GTC   ");
  Make();
  for (int command : {kCmdSendOrder, kCmdQuickGtc, kCmdQuickOpg, kCmdQuickNh})
    frame->Dispatch(plat::kWmCommand, plat::MakeWParam(command, 0), 0);
  EXPECT_EQ(bar.sends, (std::vector<std::string>{"DAY ", "GTC ", "OPG ", "NH DAY "}));
}

TEST_F(MainFrameTest, BarOnItsOwnRowIsEnabledAtLogonAndTypedFieldsSend) {
  // Chosen before Make, since the row is expected to exist as soon as the frame has been created.
  chrome.own_bar_row = true;
  Make();
  ASSERT_TRUE(chrome.bar_row);
  plat::FakeSurface &row = *chrome.bar_row;
  EXPECT_TRUE(bar.IsAttached());
  EXPECT_TRUE(chrome.order_bar_shown);
  EXPECT_FALSE(row.IsEnabled(COrderBar::kSymbol));
  EXPECT_FALSE(bar.IsEnabled());
  // Until this message both the bar and the controls on its row are disabled; the message has to
  // switch on the two together.
  Post(kMsgFirstMessage);
  EXPECT_TRUE(chrome.order_bar_enabled);
  EXPECT_TRUE(bar.IsEnabled());
  for (int id : {COrderBar::kSideWord, COrderBar::kQuantity, COrderBar::kSymbol, COrderBar::kPrice})
    EXPECT_TRUE(row.IsEnabled(id)) << id;
  // The user's typing on the row reaches the bar's field handlers.
  row.Type(COrderBar::kSideWord, "b");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");
  row.Type(COrderBar::kQuantity, "100");
  row.Type(COrderBar::kSymbol, "IBM");
  row.Type(COrderBar::kPrice, "12.5");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "100");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "IBM");
  // Leaving the field runs the bar's kill-focus handler, which the recording bar notes by name.
  row.LeaveFocus(COrderBar::kSymbol);
  EXPECT_NE(std::find(bar.calls.begin(), bar.calls.end(), "OnKillFocusSymbol"), bar.calls.end());
  frame->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdSendOrder, 0), 0);
  EXPECT_EQ(bar.sends, std::vector<std::string>{"DAY "});
}

// The typed entry of a trader who left "BUY" in the side field: B, 100,
// Tab, IBM. The letter gives the side word in place of the old one and moves
// on to the quantity; a letter in the quantity goes on to the symbol.
TEST_F(MainFrameTest, SideLetterReplacesTheSideAndTheQuantityTakesDigitsOnly) {
  chrome.own_bar_row = true;
  Make();
  Post(kMsgFirstMessage);
  plat::FakeSurface &row = *chrome.bar_row;
  bar.SetFieldText(COrderBar::kSideWord, "BUY");
  row.TypeChars(COrderBar::kSideWord, "B");
  EXPECT_EQ(row.GetText(COrderBar::kSideWord), "BUY");
  // An ASSERT, because the next line types into whichever field has the focus.
  ASSERT_EQ(row.GetFocus(), COrderBar::kQuantity);
  row.TypeChars(row.GetFocus(), "100");
  EXPECT_EQ(row.GetText(COrderBar::kQuantity), "100");
  row.TypeChars(COrderBar::kSymbol, "IBM"); // Tab
  EXPECT_EQ(row.GetText(COrderBar::kSymbol), "IBM");
  EXPECT_EQ(row.GetText(COrderBar::kSideWord), "BUY");
  EXPECT_EQ(row.GetText(COrderBar::kQuantity), "100");

  // S gives "SL" over "BUY"; a letter after the quantity's digits is the
  // symbol's first letter.
  row.TypeChars(COrderBar::kSideWord, "s");
  // A lower-case letter works as well, and the old word is replaced whole, not extended.
  EXPECT_EQ(row.GetText(COrderBar::kSideWord), "SL");
  // The digits 2, 0 and 0 stay in the quantity; M moves the focus to the symbol and lands there,
  // and SFT follows. The IBM from before is replaced, not extended.
  row.TypeChars(COrderBar::kQuantity, "200MSFT");
  EXPECT_EQ(row.GetText(COrderBar::kQuantity), "200");
  EXPECT_EQ(row.GetFocus(), COrderBar::kSymbol);
  EXPECT_EQ(row.GetText(COrderBar::kSymbol), "MSFT");
}

// The document puts an order of the day into the main order bar through
// the frame's window port; a null order is refused, and without a main
// window nothing is loaded.
TEST_F(MainFrameTest, TheDocumentLoadsAnOrderIntoTheMainBar) {
  Make();
  FramePorts ports(fakes.services, *frame);
  // The main bar's kind is registered by the settings' area as it connects.
  RegisterUiWindows(ports.AreaKinds());
  MainFrameSink &sink = ports;
  OrderData record;
  DotOrderImpl order(&record);
  order.SetSide("SL");
  order.SetQuantity(300);
  // Loading takes what is still open: 300 ordered less 100 executed leaves 200 in the quantity
  // field.
  order.SetExecutedQuantity(100);
  order.SetSymbol("IBM");
  order.SetPriceText("101.25");
  ASSERT_TRUE(sink.LoadOrderBar(&order, ""));
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "SL");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "200");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "IBM");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kPrice), "101.25");
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kSymbol));

  EXPECT_FALSE(sink.LoadOrderBar(nullptr, ""));

  // The new symbol would give away a load after the window is gone: the bar is a fixture member
  // and outlives the window, so it must still show IBM.
  order.SetSymbol("MSFT");
  surface->DestroyWindow();
  EXPECT_FALSE(sink.LoadOrderBar(&order, ""));
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSymbol), "IBM");
}

// The document's current security reaches the quote line through the
// frame's port only with the entitlement; without it the line keeps what it
// showed.
TEST_F(MainFrameTest, TheCurrentSecurityShowsInTheQuoteLineWhenEntitled) {
  Make();
  FramePorts ports(fakes.services, *frame);
  MainFrameSink &sink = ports;
  doc.security = QuoteLineFacts{"IBM", 'S', true, false, false};
  // The two calls differ in the flag alone, so the flag is what keeps the line empty the first
  // time.
  sink.SetCurrentSecurity("IBM", false);
  EXPECT_EQ(frame->Tabs()->QuoteSymbol(), "");
  sink.SetCurrentSecurity("IBM", true);
  EXPECT_EQ(frame->Tabs()->QuoteSymbol(), "IBM");
  EXPECT_TRUE(frame->Tabs()->QuoteStockMode());
}

// A restored settings file's grid-lines switch reaches both order lists.
TEST_F(MainFrameTest, RestoredDisplaySettingsReachBothOrderLists) {
  Make();
  FramePorts ports(fakes.services, *frame);
  SupportDesktop &desktop = ports;
  // Trying both values makes at least one pass a real change, whatever the lists started with. The
  // look stores the opposite sense: grid true means hide_grid false.
  for (const bool grid : {false, true}) {
    desktop.ApplyDisplaySettings(false, grid);
    EXPECT_EQ(frame->Blotter().HeaderLook().hide_grid, !grid) << grid;
    EXPECT_EQ(frame->NoticesView().HeaderLook().hide_grid, !grid) << grid;
  }
}

TEST_F(MainFrameTest, AnotherProgramTypesAnEntry) {
  Make();
  bar.FocusField(COrderBar::kSideWord);
  Post(kMsgTypeInstruction, 'B');
  for (char c : std::string("IBM"))
    Post(kMsgTypeSymbol, static_cast<plat::WParam>(c));
  // The quantity travels as 32 bits in the second parameter: -300 becomes 4294966996 there, and
  // the receiver must read the low 32 bits as signed to get -300 back.
  Post(kMsgSetQuantity, 0, static_cast<plat::LParam>(static_cast<uint32_t>(-300)));
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "-300");
  // Zero is a quantity to show, not a request to empty the field.
  Post(kMsgSetQuantity, 0, 0);
  EXPECT_EQ(bar.GetFieldText(COrderBar::kQuantity), "0");
  // Price characters are appended one message at a time, so 1 and then 2 give 12.
  Post(kMsgAppendPrice, '1');
  Post(kMsgAppendPrice, '2');
  Post(kMsgTypeExtraInfo, 'X');
  Post(kMsgFinishEntry);
  EXPECT_EQ(bar.GetFieldText(COrderBar::kSideWord), "BUY");
  EXPECT_EQ(bar.GetFieldText(COrderBar::kPrice), "12");
  EXPECT_EQ(bar.sends, std::vector<std::string>{"DAY "});
  EXPECT_EQ(bar.m_strSymbol, "IBM");
  // The whole list is compared, so an extra call or a different order fails too: the extra text
  // comes first, then the route handler, then the symbol's.
  EXPECT_EQ(bar.calls, (std::vector<std::string>{"SetExtraCustomerText(X)", "OnSelChangeRoute", "OnKillFocusSymbol"}));
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kSideWord));
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kQuantity));
  EXPECT_FALSE(bar.IsFieldEnabled(COrderBar::kPrice));
  EXPECT_EQ(bar.FocusedField(), COrderBar::kRoute);
  Post(kMsgClearOrderBar, 1);
  EXPECT_EQ(bar.clears, 1);
}

TEST_F(MainFrameTest, ChartLinkMessagesNeedAllThreeParts) {
  // A link that is present and switched on, with a queue the test fills by hand; Start has nothing
  // to do.
  struct Link : ChartLink {
    bool Exists() const override { return true; }
    bool IsEnabled() const override { return true; }
    void Start() override {}
    ChartLinkQueue &Queue() override { return queue; }
    ChartLinkQueue queue;
  } link;
  CMainFrame::Parts parts;
  Make();
  // Rebuild with the link.
  surface->DestroyWindow();
  parts.document = MainFrameDocument::Of(&doc);
  parts.order_bar = &bar;
  parts.rebar = &rebar;
  parts.blotter = &blotter;
  parts.notices = &notices;
  parts.subsystems.chart_link = &link;
  // This frame gets no chrome, skin or other subsystem, and OnCreate is not called; the attached
  // surface is enough for posted messages to arrive.
  frame = std::make_unique<CMainFrame>(fakes.services, parts);
  surface = std::make_unique<plat::FakeSurface>(CMainFrame::Template());
  surface->Bind(frame.get());
  frame->AttachSurface(surface.get(), 0);
  std::string short_message, full_message, other_kind;
  // A complete message is a byte 0, a counted symbol and a key byte. The first one lacks the key,
  // the second starts with 1 instead of 0, and the third has the three parts in the right form.
  dov::AppendByte(short_message, 0);
  dov::AppendCountedString(short_message, "MSFT");
  full_message = short_message;
  dov::AppendByte(full_message, 'Q');
  dov::AppendByte(other_kind, 1);
  dov::AppendCountedString(other_kind, "IBM");
  dov::AppendByte(other_kind, 'Q');
  for (const std::string &m : {short_message, other_kind, full_message})
    link.queue.Push(m);
  // One posted message drains the queue: the good entry was pushed last and is still handled. The
  // document receives the key first and the symbol second.
  Post(kMsgChartLink);
  ASSERT_EQ(doc.hot_keys.size(), 1u);
  EXPECT_EQ(doc.hot_keys[0], std::make_pair(std::string("Q"), std::string("MSFT")));
}

TEST_F(MainFrameTest, TabsSwitchTheViews) {
  Make();
  // Tabs count from 1 in the frame and from 0 in the control, so tab 4 is selection 3, and the
  // user's choice of 1 further down is tab 2.
  frame->Tabs()->SelectTab(4);
  EXPECT_FALSE(frame->BlotterActive());
  EXPECT_EQ(surface->GetCurSel(CTabsAndQuoteLineBar::kTab), 3);
  EXPECT_TRUE(surface->IsVisible(CMainFrame::kNoticesPane));
  EXPECT_FALSE(surface->IsVisible(CMainFrame::kBlotterPane));
  frame->Tabs()->SelectTab(3);
  EXPECT_TRUE(frame->BlotterActive());
  EXPECT_EQ(blotter.GetTab(), 3);
  // The user's own choice of a tab.
  surface->Choose(CTabsAndQuoteLineBar::kTab, 1);
  EXPECT_EQ(blotter.GetTab(), 2);
  // In start-up mode the filter waits.
  doc.startup_mode = true;
  // The blotter stays on tab 2 although tab 1 was asked for.
  frame->Tabs()->SelectTab(1);
  EXPECT_EQ(blotter.GetTab(), 2);
}

// The blotter's commands on the selection are greyed without one and do
// nothing when reached by their accelerators; other commands run.
TEST_F(MainFrameTest, BlotterCommandsWithoutASelectionDoNothing) {
  Make();
  int cancels = 0;
  int others = 0;
  constexpr int kCancelOrder = 20015;
  constexpr int kNotTheBlotters = 65001;
  // These two checks hold the premise of the test: the first command needs a selection and the
  // second does not.
  ASSERT_TRUE(COrderListView::IsSelectionCommand(kCancelOrder));
  ASSERT_FALSE(COrderListView::IsSelectionCommand(kNotTheBlotters));
  // A handler is installed for the cancel command, so a count of 0 proves that the frame held the
  // command back and not that nothing was listening.
  frame->SetCommandHandler(kCancelOrder, [&] { ++cancels; });
  frame->SetCommandHandler(kNotTheBlotters, [&] { ++others; });
  EXPECT_FALSE(frame->IsCommandEnabled(kCancelOrder));
  frame->Dispatch(plat::kWmCommand, plat::MakeWParam(kCancelOrder, 0), 0);
  frame->Dispatch(plat::kWmCommand, plat::MakeWParam(kNotTheBlotters, 0), 0);
  EXPECT_EQ(cancels, 0);
  EXPECT_EQ(others, 1);
}

TEST_F(MainFrameTest, RouterStateReachesPanesAndBlotter) {
  Make();
  doc.facts.router = RouterStatus{true, true, true, false};
  frame->UpdateStatusPanes();
  // The code is 3 until the first router message has arrived and 2 after it. The icon is green
  // both times, so it cannot tell the two states apart.
  EXPECT_EQ(frame->Panes().RouterCode(), 3);
  EXPECT_EQ(blotter.GetLinkState(), 3);
  EXPECT_EQ(surface->control(kPaneRouter).image, kIconGreen);
  doc.facts.router.first_message = true;
  frame->UpdateStatusPanes();
  EXPECT_EQ(blotter.GetLinkState(), 2);
  EXPECT_EQ(surface->control(kPaneRouter).image, kIconGreen);
  EXPECT_EQ(frame->Panes().Width(kPaneGateway), 0);
}

TEST_F(MainFrameTest, ShareTotalsOfTheBlotterReachTheirPanes) {
  Make();
  doc.facts.show_open_shares = true;
  // The count arrives as a number and is grouped on its way to the pane, 1234 becoming 1,234; the
  // two totals arrive as finished text and just get a prefix.
  doc.totals = BlotterTotals{1234, "Equities: 1,234,567  Bonds: 25", "Equities: 100"};
  frame->UpdateStatusPanes();
  EXPECT_EQ(surface->control(kPaneShown).text, "Orders Shown: 1,234");
  EXPECT_EQ(surface->control(kPaneTradedTotals).text, "Traded - Equities: 1,234,567  Bonds: 25");
  EXPECT_EQ(surface->control(kPaneOpenTotals).text, "Open - Equities: 100");
}

TEST_F(MainFrameTest, ToolBarsComeBackAsTheyWereLeft) {
  Make();
  // The user moves the List bar first, hides P&L and locks the bands.
  rebar.MoveBand(rebar.IdToIndex(4), 0);
  // The band is looked up by id again, because the move above shifts indexes; one kept from before
  // it could name the wrong band.
  BandInfo pl = rebar.GetBand(rebar.IdToIndex(5));
  pl.hidden = true;
  pl.cx = 77;
  rebar.SetBand(rebar.IdToIndex(5), pl);
  frame->SaveToolBars();
  // Written after the save and straight into the settings, so the load has to pick the lock up
  // from there. That is why the loop below expects no gripper instead of comparing with the saved
  // bands.
  dov::WriteIniInt("ToolBar", "Lock", 1);
  std::vector<BandInfo> saved = rebar.Bands();

  // A new rebar knows nothing of the user's changes, so the moved order, the width of 77 and the
  // hidden band can come only from the settings.
  MemoryRebar fresh;
  LoadToolBars(fresh);
  ASSERT_EQ(fresh.Bands().size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fresh.Bands()[i].id, saved[i].id);
    EXPECT_EQ(fresh.Bands()[i].cx, saved[i].cx);
    EXPECT_EQ(fresh.Bands()[i].hidden, saved[i].hidden);
    EXPECT_TRUE(fresh.Bands()[i].no_gripper);
  }
}

TEST_F(MainFrameTest, NoticesFromOtherBranchesAreNotFiledWhenViewingAll) {
  Make();
  // With the queue ALL in view, the notice from branch LA2 must leave the list empty. The plain
  // line added afterwards shows that the list does take entries.
  doc.que_to_view = "ALL";
  dov::RouterMessageHeader header;
  header.queue_name = "NOTICE";
  header.number = 12;
  RouterNotice args;
  args.header = &header;
  args.message = "<QelNotice Br=\"LA2\" NoticeText=\"hello\"/>";
  args.noticeText = "hello";
  frame->AddNotice(args);
  EXPECT_EQ(notices.RowCount(), 0);
  // A plain line from the document.
  frame->AddNotice(std::string("Router message skipped"));
  EXPECT_EQ(notices.RowCount(), 1);
}

// The frame makes the taskbar pop-up hidden with its text place and colours;
// the reporter's alerts flash the minimised window and show the pop-up.
TEST_F(MainFrameTest, TaskbarPopUpIsMadeHiddenAndShowsTheReportersAlert) {
  Make();
  CTaskbarNotifier *notifier = frame->TaskbarNotifier();
  ASSERT_NE(notifier, nullptr);
  plat::FakeSurface *popUp = fakes.dialogs.OpenSurface(CTaskbarNotifier::kIdd);
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(popUp->IsWindowVisible());
  // The text place is 156 wide and 68 high inside the pop-up.
  const plat::Rect text = popUp->control(CTaskbarNotifier::kText).rect;
  EXPECT_EQ(text.left, 10);
  EXPECT_EQ(text.top, 20);
  EXPECT_EQ(text.right, 166);
  EXPECT_EQ(text.bottom, 88);

  EXPECT_FALSE(frame->IsMainWindowMinimized());
  surface->Minimize();
  EXPECT_TRUE(frame->IsMainWindowMinimized());
  // Cleared so that the list holds just the flash of the next call.
  fakes.alert.flashed.clear();
  frame->FlashMainWindow();
  EXPECT_EQ(surface->flashes(), 1);
  // Through the one flash service, as every window's flash.
  EXPECT_EQ(fakes.alert.flashed, (std::vector<plat::WindowId>{frame->GetSafeHwnd()}));
  frame->ShowReportNotifier("ABC 12\r\nBUY 100 IBM @ 25.5000", 0xFF0000);
  EXPECT_TRUE(popUp->IsWindowVisible());
  EXPECT_EQ(popUp->control(CTaskbarNotifier::kText).text_color, 0xFF0000u);
  EXPECT_EQ(popUp->GetText(CTaskbarNotifier::kText), "ABC 12\r\nBUY 100 IBM @ 25.5000");

  // A click posts 0x047B, which changes nothing.
  popUp->MouseUp(CTaskbarNotifier::kSkin, 5, 5);
  loop.RunPending();
  EXPECT_TRUE(frame->IsMainWindowMinimized());
  EXPECT_EQ(closed, 0);

  // The pop-up goes with the main window, and afterwards the frame hands out null instead of a
  // stale pointer.
  surface->DestroyWindow();
  EXPECT_EQ(frame->TaskbarNotifier(), nullptr);
  EXPECT_EQ(fakes.dialogs.OpenSurface(CTaskbarNotifier::kIdd), nullptr);
}

} // namespace
} // namespace qel
