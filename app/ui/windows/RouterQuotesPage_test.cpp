/*
 * Tests the Router/Quotes page at two levels: some tests fill a record through
 * RouterQuotesPageModel, alter it and apply it, and others type and click on a fake surface with
 * the window open. One fake object stands behind both the station and the links interface, so a
 * single list of calls gives the order of effects across the two. Settings go through the dov ini
 * functions, and the fixture seeds them before any page or model reads them. Values a test puts on
 * the fake or in the settings must therefore be in place before Open or Fill runs.
 */
#include "app/ui/windows/RouterQuotesPage.h"

#include <gtest/gtest.h>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using RouterQuotesPageWindow = CPageOutputRouter;

// The document and the live links, recording what the apply changed in the
// order it changed them.
class RouterQuotesFakeStation : public RouterQuotesPageStation, public RouterQuotesPageLinks {
public:
  RouterQuotesFakeStation() {
    // Runs after the member initializers, so it replaces their all-false flags: every box is
    // entitled and US Level 1 alone is shown. A test that needs no ticked box has to clear shown
    // itself.
    entitled.fill(true);
    shown[static_cast<size_t>(QuoteBox::kLevel1Us)] = true;
  }
  std::string StationId() override { return "ST01"; }
  int64_t CurrentTimeSkew() override { return skew; }
  int64_t StoredTimeSkew() override { return storedSkew; }
  QuoteBoxFlags ShownFeeds() override { return shown; }
  QuoteBoxFlags EntitledFeeds() override { return entitled; }
  std::array<std::string, 3> CreditMachines() override { return credits; }
  void SetRouterMachine(int rank, const std::string &name) override {
    calls.push_back("router" + std::to_string(rank) + "=" + name);
  }
  void SetHomeBranch(const std::string &branch) override { calls.push_back("home=" + branch); }
  void SetViewBranch(const std::string &branch) override { calls.push_back("view=" + branch); }
  void SetBookQueue(const std::string &queue, bool on) override {
    calls.push_back("book=" + queue + (on ? " on" : " off"));
  }
  void SetMessageBundling(bool on) override { calls.push_back(on ? "bundling on" : "bundling off"); }
  void SetMachineName(const std::string &name) override { calls.push_back("machine=" + name); }
  void SetQuoteMachines(const std::array<std::string, 3> &names) override {
    calls.push_back("quotes=" + names[0] + "," + names[1] + "," + names[2]);
  }
  void SetCreditMachines(const std::array<std::string, 3> &names) override {
    // Kept as well as recorded, so a later CreditMachines call returns the applied names rather
    // than the starting ones.
    credits = names;
    calls.push_back("credits=" + names[0] + "," + names[1] + "," + names[2]);
  }
  // Leaves no entry in calls, so the expected call lists do not mention it; tests look at shown
  // itself to see whether a box was saved.
  void SetShown(QuoteBox box, bool on) override { shown[static_cast<size_t>(box)] = on; }
  void SetRouterBackups(const std::string &secondary, const std::string &tertiary) override {
    calls.push_back("backups=" + secondary + "," + tertiary);
  }
  int TraceLevel() override { return trace; }
  void SetTraceLevel(int level) override {
    trace = level;
    calls.push_back("trace=" + std::to_string(level));
  }
  void SetChartServers(const std::array<std::string, 3> &names, int expire) override {
    calls.push_back("charts=" + names[0] + " expire " + std::to_string(expire));
  }
  // Answers from the flags SetShown has stored, so the result changes during an apply. Index 0 is
  // kLevel1Us and index 4 is kLevel2; the other stock boxes do not count in this fake.
  bool HasEnabledStockFeed() override { return shown[0] || shown[4]; }
  bool HasEnabledOptionFxIndexFeed() override {
    return shown[static_cast<size_t>(QuoteBox::kOptionQuotes)] || shown[static_cast<size_t>(QuoteBox::kFxQuotes)];
  }
  void AttachStockFeed() override { calls.push_back("attach stock"); }
  void ConnectStockFeed() override { calls.push_back("connect stock"); }
  void CloseStockFeed() override { calls.push_back("close stock"); }
  // By the interface, true means that a processor exists. All three option calls return it here,
  // so these tests take the path with a processor present.
  bool MakeOptionFeed() override {
    calls.push_back("make option");
    return true;
  }
  bool ConnectOptionFeed() override {
    calls.push_back("connect option");
    return true;
  }
  bool CloseOptionFeed() override {
    calls.push_back("close option");
    return true;
  }
  void ReloadStockPointNClicks() override { calls.push_back("pnc"); }
  void ReconnectCredit() override { calls.push_back("credit"); }
  void ResendStationIdentification() override { calls.push_back("ident"); }

  // Both differences start as -1, the unknown value, so a test that sets just one of them knows
  // which one the page shows.
  int64_t skew = -1;
  int64_t storedSkew = -1;
  QuoteBoxFlags shown{};
  QuoteBoxFlags entitled{};
  // The names the page starts from. They match the two router names the fixture writes, and the
  // third is blank so that a tertiary name counts as a change.
  std::array<std::string, 3> credits = {"RTRA", "RTRB", ""};
  int trace = 3;
  std::vector<std::string> calls;
};

// Holds the environment, the fake window services and the fake station for each test. The
// constructor writes a set of settings that passes Apply: two different routers, one quote
// machine, a four-character branch and a machine name with a dash. A test can then spoil one field
// and know that the refusal comes from it.
class RouterQuotesPageTest : public ::testing::Test {
protected:
  RouterQuotesPageTest() {
    fakes.services.SetLoop(&loop);
    dov::WriteIniString("Router", "RTR_MACHINE", "RTRA");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "RTRB");
    dov::WriteIniString("Router", "QUOTE_MACHINE", "QNYC1");
    dov::WriteIniString("Rir", "Branch", "ABCD");
    dov::WriteIniString("Rir", "MachineName", "DESK-1");
  }
  // Returns void because ASSERT_NE leaves its function with a bare return. The page fills itself
  // while it is being made, so changes to settings or station come before this call.
  void Open() {
    page = MakeSettingsPage<RouterQuotesPageWindow>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(RouterQuotesPageWindow::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  RouterQuotesPageWindow &Window() const { return *page; }
  // Turns a box into its control id by its position in kBoxIds. The table must keep the order of
  // the QuoteBox enumerators, or the clicks would land on other boxes.
  static int Box(QuoteBox box) { return RouterQuotesPageWindow::kBoxIds[static_cast<size_t>(box)]; }
  bool Ticked(QuoteBox box) const { return surface->GetCheck(Box(box)) == plat::kBstChecked; }

  // The declaration order matters, since members are built from top to bottom and destroyed in
  // reverse: loop takes env.clock, prompts refers to fakes.prompt, and context takes the addresses
  // of fakes.services and station.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  RouterQuotesFakeStation station;
  // The same object is offered under both interfaces, which is what lets calls interleave station
  // changes and link changes in true order.
  const WindowContext context =
      WindowContext(fakes.services).Offer<RouterQuotesPageStation>(&station).Offer<RouterQuotesPageLinks>(&station);
  plat::FakeSurface *surface = nullptr;
  RouterQuotesPageWindow *page = nullptr;
};

TEST(RouterQuotesPageTexts, TimeSkewAndLocations) {
  // Differences are counted in 100-ns units, so one second is ten million of them.
  const int64_t second = 10'000'000;
  struct Case {
    int64_t skew;
    const char *text;
  };
  // Parts that are zero are left out, and the unit names stay plural even for 1. Whole days are
  // dropped: 25 hours and 1 minute is 90060 seconds, less 86400 leaves 3660, shown as 1 hours, 1
  // minutes. The smallest int64 value has no positive counterpart, so its sign cannot simply be
  // flipped; it is about 922337203685 seconds, which leaves 10085 after whole days, or 2 hours, 48
  // minutes, 5 seconds.
  const Case cases[] = {
      {0, "None"},
      {-75 * second, "Behind 1 minutes, 15 seconds"},
      {2 * 3600 * second, "Ahead 2 hours"},
      {4 * second / 10, "Ahead Less than 1 Second"},
      {(3600 + 5) * second, "Ahead 1 hours, 5 seconds"},
      {-(25 * 3600 + 60) * second, "Behind 1 hours, 1 minutes"},
      {std::numeric_limits<int64_t>::min(), "Behind 2 hours, 48 minutes, 5 seconds"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RouterQuotesPageModel::TimeSkewText(c.skew), c.text) << c.skew;
  EXPECT_EQ(RouterQuotesPageModel::Location("QNYC1"), "New York");
  EXPECT_EQ(RouterQuotesPageModel::Location("RTRCHI2"), "Chicago");
  EXPECT_EQ(RouterQuotesPageModel::Location("ldn1"), "");
  EXPECT_EQ(RouterQuotesPageModel::Location(""), "");
}

TEST_F(RouterQuotesPageTest, FillsFromTheSettingsAndTheStation) {
  // Only the stored difference is set. The current one stays at -1, so the text expected below can
  // come from nothing but the stored value.
  station.storedSkew = -75 * 10'000'000LL;
  Open();
  EXPECT_EQ(surface->GetTitle(), "Router/Quotes");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kRouter1), "RTRA");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kCredit1), "RTRA");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kCredit3), "");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kQuoteLocation1), "New York");
  // The fixture writes Rir/Branch but no view branch, so the view field shows the home branch.
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kViewBranch), "ABCD");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kDebugLevel), "3");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kStationId), "ST01");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kTimeSkew), "Behind 1 minutes, 15 seconds");
  EXPECT_EQ(surface->GetCheck(RouterQuotesPageWindow::kBundling), plat::kBstChecked);
  EXPECT_TRUE(Ticked(QuoteBox::kLevel1Us));
  EXPECT_TRUE(surface->IsEnabled(RouterQuotesPageWindow::kQuote1));
  // Putting the initial values into the controls must not count as an edit by the user.
  EXPECT_FALSE(Window().IsModified());
}

TEST_F(RouterQuotesPageTest, StoredQuotesOffClearsEveryQuoteAndOkWritesThemOff) {
  dov::WriteIniString("Rir", "DisableQuotes", "1");
  Open();
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kQuote1), "");
  EXPECT_FALSE(Ticked(QuoteBox::kLevel1Us));
  EXPECT_FALSE(surface->IsEnabled(RouterQuotesPageWindow::kQuote1));
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  // The fallback "x" keeps a key stored as empty apart from a key that was never written.
  EXPECT_EQ(dov::GetIniString("Router", "QUOTE_MACHINE", "x"), "");
  // The fake starts with this box shown, so false here proves that OK saved the cleared box and
  // did not merely display it.
  EXPECT_FALSE(station.shown[static_cast<size_t>(QuoteBox::kLevel1Us)]);
}

// Each refusal: the fields typed, the text and box, the focus, and the
// keys the apply wrote before it stopped.
TEST_F(RouterQuotesPageTest, ApplyChecksInOrderAndKeepsWhatItWroteBefore) {
  struct Case {
    int field;
    std::string typed;
    std::string text;
    bool plain;
    int focus;
    size_t keysBefore;
  };
  // The key counts follow the order of the apply: the primary router is one key, all three routers
  // are three, and the home branch makes four. AB-C has four characters, so it passes the length
  // check and reaches the character check. The machine name cases count 8 keys with the trace
  // level left at 3; the full apply further down changes the level to 5 and has Debug/DebugAppEx
  // as a ninth key before the machine name.
  const Case cases[] = {
      {RouterQuotesPageWindow::kRouter1, "  ", "You must specify a primary router machine.", false,
       RouterQuotesPageWindow::kRouter1, 0},
      {RouterQuotesPageWindow::kRouter2, "", "You must specify a backup router machine.", false,
       RouterQuotesPageWindow::kRouter2, 1},
      {RouterQuotesPageWindow::kRouter2, "RTRA",
       "Backup Router Machine must be different that the Primary Router Machine.", true,
       RouterQuotesPageWindow::kRouter2, 1},
      {RouterQuotesPageWindow::kHomeBranch, "", "Home branch cannot be empty", false,
       RouterQuotesPageWindow::kHomeBranch, 3},
      {RouterQuotesPageWindow::kHomeBranch, "ABCDE", "Maximum Branch length exceeded.", false,
       RouterQuotesPageWindow::kHomeBranch, 3},
      {RouterQuotesPageWindow::kHomeBranch, "AB-C",
       "Invalid Branch is entered.  Branch may only contain letters and numbers.", false,
       RouterQuotesPageWindow::kHomeBranch, 3},
      {RouterQuotesPageWindow::kViewBranch, "", "View branch cannot be empty", false,
       RouterQuotesPageWindow::kViewBranch, 4},
      {RouterQuotesPageWindow::kMachineName, "", "Machine Name field cannot be empty", false,
       RouterQuotesPageWindow::kMachineName, 8},
      {RouterQuotesPageWindow::kMachineName, "ABCDEFGHIJKLM", "Maximum machine name length exceeded.", false, 0, 8},
      {RouterQuotesPageWindow::kMachineName, "DESK.1",
       "Invalid machine name is entered.  Machine name may only contain letters, numbers, and dashes.", false, 0, 8},
  };
  // Each round opens a new page, which reads the settings again. A refused value is not stored,
  // and the keys written before it hold the fixture's own values, so one case does not disturb the
  // next.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    fakes.prompt.Clear();
    Open();
    surface->Type(c.field, c.typed);
    EXPECT_FALSE(Window().Apply());
    const auto &result = Window().LastApply();
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->text, c.text);
    EXPECT_EQ(fakes.prompt.last().text, c.text);
    // A plain box carries the OK button alone; the other refusals add the error icon and are
    // system modal.
    EXPECT_EQ(fakes.prompt.last().kind,
              c.plain ? plat::kMbOk : plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    // A focus of 0 in the table means that the case makes no claim about the focus.
    if (c.focus != 0)
      EXPECT_EQ(surface->GetFocus(), c.focus);
    EXPECT_EQ(result.keysWritten.size(), c.keysBefore);
    // Cancel destroys the window, which clears the way for the next round's Open.
    surface->Click(plat::kIdCancel);
  }
}

TEST_F(RouterQuotesPageTest, BookQueueRules) {
  struct Case {
    bool support;
    std::string queue;
    std::string refusal; // "" passes
  };
  // The ending is compared with regard to case, so DESKbook fails, and BOOK at the front does not
  // help BOOKDESK. An empty queue is refused only while book support is on.
  const Case cases[] = {
      {true, "DESKBOOK", ""},
      {true, "DESKbook", "Book queue must end with \"BOOK\"."},
      {true, "BOOKDESK", "Book queue must end with \"BOOK\"."},
      {true, "", "Book queue cannot be empty, if QELbook is enabled."},
      {false, "", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.queue);
    RouterQuotesPageModel model(station, station);
    RouterQuotesFields fields = model.Fill();
    fields.routers[1] = "RTRB";
    fields.bookSupport = c.support;
    fields.bookQueue = c.queue;
    const auto result = model.Apply(fields);
    EXPECT_EQ(result.refusal ? result.refusal->text : "", c.refusal);
    // The switch is written whether or not the queue passes.
    EXPECT_EQ(dov::GetIniInt("Rir", "UseBookQueue", -1), c.support ? 1 : 0);
  }
}

TEST_F(RouterQuotesPageTest, AFullApplyWritesEveryKeyAndChangesTheStationInOrder) {
  // The first two names equal those applied below and only the third differs. That is why the
  // tertiary key is the one credit key in the expected list, while the station still receives all
  // three names.
  station.credits = {"RTRA", "RTRB", ""};
  RouterQuotesPageModel model(station, station);
  RouterQuotesFields fields = model.Fill();
  // The spaces around RTRC are trimmed before it is stored, whereas rtrb keeps its lower case: the
  // model does not change the case of router names.
  fields.routers = {"RTRA", "rtrb", " RTRC "};
  fields.credits = {"RTRA", "RTRB", "CLNYC"};
  fields.homeBranch = " WXYZ ";
  fields.viewBranch = "ALL";
  fields.debugLevel = "5";
  fields.ticked[static_cast<size_t>(QuoteBox::kFxQuotes)] = true;
  model.stockRequest = FeedRequest::kConnect;
  // optionRequest stays at kNone, so the make and connect calls for the option feed come from the
  // currency request alone; both kinds share one processor.
  model.fxRequest = FeedRequest::kConnect;
  model.subscriptionsChanged = true;
  const auto result = model.Apply(fields);
  ASSERT_FALSE(result.refusal);
  EXPECT_EQ(result.keysWritten,
            (std::vector<std::string>{"Router/RTR_MACHINE", "Router/BACKUP_RTR_MACHINE", "Router/BACKUP_RTR_MACHINE_2",
                                      "Rir/Branch", "Rir/QueToView", "Rir/UseBookQueue", "Rir/BookQueue",
                                      "Router/InternetUser", "Debug/DebugAppEx", "Rir/MachineName",
                                      "Router/QUOTE_MACHINE", "Router/QUOTE_MACHINE_BACKUP",
                                      "Router/QUOTE_MACHINE_BACKUP_2", "Router/TERTIARY_CREDITLIMIT_MACHINE"}));
  // The order is part of what is tested. The backups reach the live sessions once the routers have
  // been set, the stock feed is attached before it is connected, the option processor is made
  // before it is connected, and the station identification comes last.
  EXPECT_EQ(station.calls, (std::vector<std::string>{"router0=RTRA",
                                                     "router1=rtrb",
                                                     "router2=RTRC",
                                                     "backups=rtrb,RTRC",
                                                     "home=WXYZ",
                                                     "view=ALL",
                                                     "book= off",
                                                     "bundling on",
                                                     "trace=5",
                                                     "machine=DESK-1",
                                                     "quotes=QNYC1,,",
                                                     "charts=QNYC1 expire 5",
                                                     "attach stock",
                                                     "connect stock",
                                                     "credits=RTRA,RTRB,CLNYC",
                                                     "make option",
                                                     "connect option",
                                                     "pnc",
                                                     "credit",
                                                     "ident"}));
  EXPECT_EQ(dov::GetIniString("Rir", "Branch", ""), "WXYZ");
  EXPECT_EQ(dov::GetIniString("Router", "BACKUP_RTR_MACHINE_2", ""), "RTRC");
  EXPECT_EQ(dov::GetIniString("Debug", "DebugAppEx", ""), "5");
  EXPECT_TRUE(station.shown[static_cast<size_t>(QuoteBox::kFxQuotes)]);
}

TEST_F(RouterQuotesPageTest, QuoteServerNeededOnlyForTheFeedsThatUseOne) {
  struct Case {
    QuoteBox box;
    bool refused;
  };
  const Case cases[] = {
      {QuoteBox::kLevel1Canada, false}, {QuoteBox::kMexicoBook, false}, {QuoteBox::kCboeIndex, false},
      {QuoteBox::kFxQuotes, true},      {QuoteBox::kLevel2, true},      {QuoteBox::kLevel1Us, true},
  };
  for (const Case &c : cases) {
    RouterQuotesPageModel model(station, station);
    RouterQuotesFields fields = model.Fill();
    fields.quotes = {};
    // Fill ticks whatever the station shows, US Level 1 at first, and that box needs a quote
    // server by itself. Clearing the flags leaves the outcome to the one box under test.
    fields.ticked = {};
    fields.ticked[static_cast<size_t>(c.box)] = true;
    const auto result = model.Apply(fields);
    EXPECT_EQ(result.refusal.has_value(), c.refused) << static_cast<int>(c.box);
    if (c.refused)
      EXPECT_EQ(result.refusal->text, "Please specify a quote server or uncheck all quote selections.");
  }
}

TEST_F(RouterQuotesPageTest, OptionSessionsCloseOnlyWhenOptionsAndCurrenciesAreBothOff) {
  const auto applyWith = [this](FeedRequest option, FeedRequest fx) {
    // Starts the count afresh, so that the result covers this apply and not the one before.
    station.calls.clear();
    RouterQuotesPageModel model(station, station);
    model.optionRequest = option;
    model.fxRequest = fx;
    EXPECT_FALSE(model.Apply(model.Fill()).refusal);
    return std::count(station.calls.begin(), station.calls.end(), "close option");
  };
  // Neither options nor currencies are shown in the fake in either call, so the difference between
  // 0 and 1 rests on the requests: closing currencies alone leaves the shared processor open.
  EXPECT_EQ(applyWith(FeedRequest::kNone, FeedRequest::kClose), 0);
  EXPECT_EQ(applyWith(FeedRequest::kClose, FeedRequest::kClose), 1);
}

TEST_F(RouterQuotesPageTest, TheNoticeIsAskedOncePerAgreementAndCancelClearsTheBox) {
  // Done before Open, because the page takes its ticks from the station as it fills. With nothing
  // ticked, each click below turns a box on.
  station.shown = {};
  Open();
  fakes.prompt.QueueAnswer(plat::kIdCancel);
  surface->Click(Box(QuoteBox::kLevel1Otc));
  EXPECT_FALSE(Ticked(QuoteBox::kLevel1Otc));
  EXPECT_EQ(fakes.prompt.last().text, RouterQuotesPageWindow::kMarketDataNotice);
  fakes.prompt.Clear();
  fakes.prompt.QueueAnswer(plat::kIdOk);
  surface->Click(Box(QuoteBox::kLevel1Us));
  surface->Click(Box(QuoteBox::kLevel1Foreign));
  // Two boxes were ticked but one notice appeared: the OK given for US Level 1 also covers Foreign
  // Level 1.
  EXPECT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(Window().model().stockRequest, FeedRequest::kConnect);
  EXPECT_TRUE(Window().model().subscriptionsChanged);
  EXPECT_TRUE(surface->IsEnabled(RouterQuotesPageWindow::kApply));
  // A book asks once more: its agreement is its own.
  fakes.prompt.QueueAnswer(plat::kIdOk);
  surface->Click(Box(QuoteBox::kMexicoBook));
  EXPECT_EQ(fakes.prompt.shown().size(), 2u);
}

TEST_F(RouterQuotesPageTest, BooksNeedTheirLevel1) {
  Open();
  // Both agreements are taken as given, so no market-data notice comes up and the prompts seen
  // below are those about the Level 1 a book depends on.
  Window().model().quotesAgreed = Window().model().booksAgreed = true;
  // Canada entitled but not ticked: Yes ticks it without asking for a feed.
  fakes.prompt.QueueAnswer(plat::kIdYes);
  surface->Click(Box(QuoteBox::kTorontoBook));
  EXPECT_EQ(fakes.prompt.last().text,
            "Toronto & Venture Books requires Canadian Level 1 quotes.\nDo you wish to enable it?");
  EXPECT_TRUE(Ticked(QuoteBox::kLevel1Canada));
  EXPECT_TRUE(Ticked(QuoteBox::kTorontoBook));
  EXPECT_EQ(Window().model().stockRequest, FeedRequest::kNone);
  // Clearing Canada clears its book.
  surface->Click(Box(QuoteBox::kLevel1Canada));
  EXPECT_FALSE(Ticked(QuoteBox::kTorontoBook));
  // Without the OTC entitlement the OTC book is refused.
  surface->Enable(Box(QuoteBox::kLevel1Otc), false);
  surface->Click(Box(QuoteBox::kOtcBook));
  EXPECT_FALSE(Ticked(QuoteBox::kOtcBook));
  EXPECT_EQ(fakes.prompt.last().text, "OTC Markets Book requires OTC Markets Level 1 quotes\nand you are currently not "
                                      "authorized to receive it.\nPlease call the Dov Securities Help Desk.");
}

TEST_F(RouterQuotesPageTest, CopyAndLeavingARouterFillTheOtherMachines) {
  Open();
  surface->Type(RouterQuotesPageWindow::kRouter3, "rtrchi");
  surface->LeaveFocus(RouterQuotesPageWindow::kRouter3);
  // The third credit machine was blank, and leaving the router field fills it with the name in
  // upper case. The location is updated with it, so CHI in the new name gives Chicago.
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kCredit3), "RTRCHI");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kCreditLocation3), "Chicago");
  surface->Click(RouterQuotesPageWindow::kCopyRouters);
  // The copy replaces a name that is already there: the field held QNYC1 from the settings.
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kQuote1), "RTRA");
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kQuote3), "RTRCHI");
  // Turning all quotes off is written at once and clears the quote side.
  surface->Click(RouterQuotesPageWindow::kQuotesOff);
  // No Apply has run by this point, so the value can only come from the click itself.
  EXPECT_EQ(dov::GetIniInt("Rir", "DisableQuotes", -1), 1);
  EXPECT_EQ(surface->GetText(RouterQuotesPageWindow::kQuote1), "");
  EXPECT_FALSE(surface->IsEnabled(RouterQuotesPageWindow::kQuote1));
}

} // namespace
} // namespace qel
