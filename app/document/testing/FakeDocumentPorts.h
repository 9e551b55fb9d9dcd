/*
 * Replaces the document's three ports, the notifier, the main frame and the windows, with objects
 * whose public fields are both script and record. A test fills the answer queues, sets and flags,
 * runs the document code, then reads the vectors and counters. Queued answers are used up from the
 * front, and an empty queue gives a default or a cancel. The window fake does the most: its
 * OpenCall sorts each request into a record for its kind, and its title sets feed the searches by
 * title. FakeDocumentPorts ties the three together for code that wants one DocumentPorts value.
 */
#pragma once
// Tests: ports that record what the document asked of them and answer from a
// script.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/document/DocumentPorts.h"
#include "app/ui/context/OrderDialogRequests.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/session/RouterClient.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

// Message boxes, questions and file prompts take their replies from separate queues, so the order
// of replies matters only within one queue.
class FakeUserNotifier : public UserNotifier {
public:
  // One message box as it was asked for; modeless tells which of the two calls made it.
  struct Box {
    std::string text;
    std::string caption;
    uint32_t kind = 0;
    bool modeless = false;
  };

  // The box is recorded before an answer is looked for, so unscripted boxes show up too. With
  // answers {6}, the first call returns 6 and the second the default answer for its kind.
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override {
    boxes.push_back({text, caption, kind, false});
    if (answers.empty())
      return plat::DefaultAnswer(kind);
    int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // A title that is already open refuses a second box and records nothing. Titles stay open until
  // the test erases them from openTitles, as nothing here closes a box.
  bool ShowModelessBox(const std::string &text, const std::string &title, uint32_t kind) override {
    if (openTitles.count(title))
      return false;
    openTitles.insert(title);
    boxes.push_back({text, title, kind, true});
    return true;
  }
  bool IsTitleOpen(const std::string &title) const override { return openTitles.count(title) != 0; }
  // The question is kept even when it ends in a cancel. On a cancel, answer is left as the caller
  // passed it.
  bool AskLine(const std::string &caption, const std::string &prompt, std::string &answer) override {
    questions.emplace_back(caption, prompt);
    if (lines.empty())
      return false;
    answer = lines.front();
    lines.pop_front();
    return true;
  }
  void PlaySound(const std::string &name) override { sounds.push_back(name); }
  // The reply comes from the same lines queue as AskLine and is not checked against the offered
  // choices, so a test can also reply with something that was not offered.
  bool AskChoice(const std::string &caption, const std::string &prompt, const std::vector<std::string> &offered,
                 std::string &answer) override {
    choices = offered;
    return AskLine(caption, prompt, answer);
  }

  // Records the extension and filter first; no value means that the user cancelled.
  std::optional<std::string> AskOpenFile(const std::string &defaultExtension, const std::string &filter) override {
    fileFilters.emplace_back(defaultExtension, filter);
    if (files.empty())
      return std::nullopt;
    std::string file = files.front();
    files.pop_front();
    return file;
  }

  std::deque<int> answers;       // modal answers, default button once empty
  std::deque<std::string> lines; // AskLine answers, cancel once empty
  std::set<std::string> openTitles;
  std::vector<Box> boxes;
  std::vector<std::pair<std::string, std::string>> questions;
  std::vector<std::string> sounds;
  std::vector<std::string> choices; // the last list offered
  std::deque<std::string> files;    // AskOpenFile answers, cancel once empty
  std::vector<std::pair<std::string, std::string>> fileFilters;
};

// Calls are kept in one list per subject, except the start-up steps, which share the steps list so
// that a test can check their order.
class FakeMainFrameSink : public MainFrameSink {
public:
  // A flat copy of the notice's fields, so it can still be checked when the notice, its header and
  // its order are gone.
  struct Filed {
    std::string queue;
    int32_t number = 0;
    std::string noticeText;
    std::string account;
    std::string orderAccount;
  };
  struct Post {
    uint32_t message = 0;
    plat::WParam wparam = 0;
    plat::LParam lparam = 0;
  };
  // Posting succeeds at once and nothing is delivered: a test that needs the message handled has
  // to pass it on itself.
  bool PostToFrame(uint32_t message, plat::WParam wparam, plat::LParam lparam) override {
    posts.push_back({message, wparam, lparam});
    return true;
  }
  void AddNotice(const std::string &text) override { notices.push_back(text); }
  // Listed as the pane's reason and message, and kept whole.
  void FileNotice(const RouterNotice &notice) override {
    // One filed notice lands in both lists. With the reason "Rejected" and the message "No
    // shares", notices gets "Rejected: No shares", next to the texts from AddNotice.
    notices.push_back(notice.noticeText + ": " + notice.message);
    // The header and the order may each be null; their fields then stay empty, and the number 0.
    filed.push_back(Filed{.queue = notice.header ? notice.header->queue_name : std::string(),
                          .number = notice.header ? notice.header->number : 0,
                          .noticeText = notice.noticeText,
                          .account = notice.account,
                          .orderAccount = notice.order ? notice.order->account : std::string()});
  }
  void RefileNotices() override { ++refiled; }
  plat::WindowId FrameWindow() const override { return window; }
  std::optional<plat::Rect> FirstViewRect() const override { return firstView; }
  void SetDefaultAccount(const std::string &account) override { defaultAccounts.push_back(account); }
  void ShowAccountControl(bool show) override { accountControlShown.push_back(show); }
  void ShowUpgradeRequired(const std::string &minimumVersion) override { upgradeBoxes.push_back(minimumVersion); }
  void SetCurrentSecurity(const std::string &symbol, bool showQuote) override {
    currentSecurities.emplace_back(symbol, showQuote);
  }
  void ReloadHotKeyButtons() override { steps.push_back("ReloadHotKeyButtons"); }

  void LoadTheme() override { steps.push_back("LoadTheme"); }
  void CheckControlsVersion() override { steps.push_back("CheckControlsVersion"); }
  void BeginWaitCursor() override { steps.push_back("BeginWaitCursor"); }
  void ShowStartupTip() override { steps.push_back("ShowStartupTip"); }
  // The argument is joined to the step's name, so a test looks for "SetOrderBarSymbol IBM" as one
  // text.
  void SetOrderBarSymbol(const std::string &symbol) override { steps.push_back("SetOrderBarSymbol " + symbol); }
  void UpdateShortSaleCheck() override { steps.push_back("UpdateShortSaleCheck"); }
  void FillStrategyList() override { steps.push_back("FillStrategyList"); }
  void LoadSmallBitmap() override { steps.push_back("LoadSmallBitmap"); }
  void LoadColorSchemes() override { steps.push_back("LoadColorSchemes"); }
  void FillPLMenu() override { steps.push_back("FillPLMenu"); }
  void FillIntegratedQuoteWatchMenu() override { steps.push_back("FillIntegratedQuoteWatchMenu"); }
  void AddRoute(const std::string &route) override { routes.push_back(route); }
  // The attempt is recorded whether or not it is accepted; acceptsOrders only sets the reply.
  bool LoadOrderBar(DotOrder *order, const std::string &routeKey) override {
    loadedOrders.emplace_back(order, routeKey);
    return acceptsOrders;
  }

  // Each comparison adds 1 or 0, so this counts the posts with that message number and ignores
  // their parameters.
  size_t CountPosts(uint32_t message) const {
    size_t n = 0;
    for (const Post &post : posts)
      n += post.message == message;
    return n;
  }

  plat::WindowId window = 0;
  std::vector<Post> posts;
  std::vector<std::string> upgradeBoxes; // the minimum versions shown
  // Without a value until a test sets one, which is how a frame without a view answers.
  std::optional<plat::Rect> firstView;
  std::vector<std::string> notices;
  std::vector<Filed> filed; // the router notices among them
  int refiled = 0;
  std::vector<std::string> defaultAccounts;
  std::vector<bool> accountControlShown;
  std::vector<std::pair<std::string, bool>> currentSecurities;
  std::vector<std::string> steps;  // initialisation's window steps, with their argument
  std::vector<std::string> routes; // offered by the order bar
  // The order pointers are not owned. Once the order may have been deleted they are good only for
  // comparing.
  std::vector<std::pair<DotOrder *, std::string>> loadedOrders;
  bool acceptsOrders = true;
};

// The flags, the row count and the texts are independent: setting rows does not make anything
// selected, and clearing the filters changes none of them.
class FakeNoticesList : public NoticesListPort {
public:
  bool IsActiveView() const override { return active; }
  bool HasSelection() const override { return selected; }
  int GetRowCount() const override { return rows; }
  std::string CopySelectedText() override { return selectedText; }
  std::string CopyShownText() override { return shownText; }
  void OnSortOrders() override { calls.push_back("sort"); }
  void ClearFilters() override { calls.push_back("clear filters"); }

  bool active = false;
  bool selected = false;
  int rows = 0;
  std::string selectedText;
  std::string shownText;
  std::vector<std::string> calls;
};

// HasList is true whatever the row count. To have no reporter at all, a test leaves hasReporter
// false in the window fake, and FindView then finds none.
class FakeReporterList : public ReporterListPort {
public:
  bool HasList() const override { return true; }
  int GetRowCount() const override { return rows; }
  void CopyToClipboard() override { calls.push_back("copy"); }
  void PrintReports() override { calls.push_back("print"); }

  int rows = 0;
  std::vector<std::string> calls;
};

// The titles and hidden sets describe the windows that exist, while the vectors and counters
// record what was asked. The two are mostly separate: opening an ordinary kind adds no title, so a
// test that needs the window found by title has to insert it.
class FakeDocumentWindows : public DocumentWindows {
public:
  // Finds hidden windows too; only IsTitleVisible looks at the hidden set.
  bool FindByTitle(const std::string &title) const override { return titles.count(title) != 0; }
  // The attempt is recorded even when no such window exists; the result tells whether there was
  // one to remove.
  bool DestroyByTitle(const std::string &title) override {
    destroyed.push_back(title);
    return titles.erase(title) != 0;
  }
  // The kinds the document opens with a record of their own are recorded
  // as such: a kind a test answers itself, the hot-key window, the
  // primary-exchange question, the menu commands' dialogs, the feedback
  // window, new stock order bars with their fill (a bar the layout reopens
  // has its entry instead, and is counted as any other kind); any other kind
  // opens and is counted with its text.
  using DocumentWindows::Open;
  // The order of the checks decides where a request is recorded: a test's own answer first, then
  // the kinds with a record of their own, then the general list. A branch that returns without
  // Mark or Answer leaves the call without a result from this fake.
  void OpenCall(const WindowCall &call) override {
    const std::string kind(call.Kind());
    // Looked up before everything else, so a test can take over even a kind that is treated
    // specially below. Such a call gets into none of the fake's records; the test's function has
    // to note what it needs.
    if (const auto answer = callAnswers.find(kind); answer != callAnswers.end()) {
      answer->second(call);
      return;
    }
    // The one kind whose title is set here on opening, so a later search for "Hot Keys" finds a
    // visible window. It is counted apart from openByKind, and CloseByKind does not include it.
    if (call.Is(kHotKeyOrderKind)) {
      ++hotKeyOrderOpens;
      titles.insert("Hot Keys");
      hidden.erase("Hot Keys");
      call.Mark(true);
      return;
    }
    // With exchangeAnswers {'N'}, the first question is marked with 'N' as its code; the second is
    // recorded but not marked. A queued 0 is still marked as opened, with the code 0.
    if (const std::string *symbol = call.RequestOf(kPrimaryExchangeKind)) {
      exchangeQuestions.push_back(*symbol);
      if (exchangeAnswers.empty())
        return;
      const int answer = exchangeAnswers.front();
      exchangeAnswers.pop_front();
      call.Mark(true, answer);
      return;
    }
    // Answered with the typed choice from applyChoice, which a plain code could not carry. That is
    // why it is handled here and has no entry in kDialogNames.
    if (const auto *drivers = call.RequestOf(kStrategyTemplateApplyKind)) {
      Ran("strategy apply");
      // A request without a list is recorded as an empty list, so a test cannot tell the two apart
      // here.
      offeredDrivers = drivers->value_or(std::vector<std::string>{});
      call.Answer(kStrategyTemplateApplyKind, {.opened = true, .code = 1, .output = applyChoice});
      return;
    }
    // Runs the dialog whether or not it is in dialogs; that set only affects HasKind, so code that
    // skips the check still leaves a record.
    for (const auto &[dialog, name] : kDialogNames)
      if (kind == DialogKind(dialog)) {
        call.Mark(true, Ran(name));
        return;
      }
    // Recorded before the outcome is decided, so with feedbackWindow false the text is kept
    // although no window is reported as opened.
    if (const FeedbackText *text = call.RequestOf(kFeedbackKind)) {
      feedbacks.push_back(FeedbackWindowText{.title = text->title,
                                             .message = text->message,
                                             .url = text->url,
                                             .toolTip = text->toolTip,
                                             .buttonText = text->buttonText});
      call.Mark(feedbackWindow);
      return;
    }
    // These bars are not put in opened or openByKind, so a test that counts windows has to look at
    // orderBars as well.
    if (const StockOrderBarFill *fill = call.RequestOf(kStockOrderBarWindowKind)) {
      orderBars.push_back(*fill);
      call.Mark(true);
      return;
    }
    // A kind opened without a text is recorded with an empty one, the same as a kind opened on an
    // empty text.
    opened.emplace_back(kind, call.Text() ? *call.Text() : std::string());
    ++openByKind[kind];
    call.Mark(true);
  }
  // A typed kind a test answers itself.
  template <class Request, class Result>
  void Answer(const WindowKind<Request, Result> &kind, std::function<WindowAnswer<Result>(const Request &)> answer) {
    // Stored under the kind's text, so a second Answer for the same kind replaces the first. The
    // kind and the function are held by the lambda and may go out of scope in the test. A call
    // that has no request of this kind is left without an answer.
    callAnswers[kind.text] = [kind, answer = std::move(answer)](const WindowCall &call) {
      if (const Request *request = call.RequestOf(kind))
        call.Answer(kind, answer(*request));
    };
  }
  // A dialog's kind is there when the dialog is in dialogs; any other kind
  // when it is in kinds.
  bool HasKind(const std::string &kind) const override {
    // Registering an answer is enough to make a kind present; it need not be added to kinds as
    // well.
    if (kinds.count(kind) != 0 || callAnswers.count(kind) != 0)
      return true;
    for (DocumentDialog dialog : dialogs)
      if (kind == DialogKind(dialog))
        return true;
    return false;
  }
  void NotifyKind(const std::string &kind, WindowNote note) override {
    // Only this pair of kind and note is counted; other notes to a single kind leave no trace.
    if (kind == kHotKeyOrderKind.text && note == WindowNote::kStrategyListChanged)
      ++hotKeyStrategyFills;
  }
  // The symbols the open windows of each kind show.
  bool IsSymbolShownByKind(const std::string &kind, const std::string &symbol) const override {
    // Uses find because this is a const method; a kind without an entry shows no symbols.
    const auto found = shownByKind.find(kind);
    return found != shownByKind.end() && found->second.count(symbol) != 0;
  }
  // Returns the opens counted since the last close of the kind: after two opens it gives 2, then
  // 0. The close is recorded even when nothing was open, and titles and opened stay as they are.
  int CloseByKind(const std::string &kind) override {
    int n = openByKind[kind];
    openByKind[kind] = 0;
    closed.push_back(kind);
    return n;
  }
  void NotifyAll(WindowNote note, const std::string &argument) override {
    // The notes without a record are listed one by one in place of a default, so a compiler that
    // warns about unhandled enumerators can point out a new note.
    switch (note) {
    case WindowNote::kAccountAdded:
      tradingWindowAccounts.push_back(argument);
      break;
    case WindowNote::kTradingSettingsChanged:
      ++settingsReloads;
      break;
    case WindowNote::kCustomerListsChanged:
      ++customerListRefreshes;
      break;
    case WindowNote::kRouteAdded:
      stockWindowRoutes.push_back(argument);
      break;
    case WindowNote::kStrategyListChanged:
    case WindowNote::kStrategyChanged:
    case WindowNote::kStrategyGone:
    case WindowNote::kOptionQuotesRenewed:
    case WindowNote::kTimeAndSalesRequery:
    case WindowNote::kPointNClickSettingsChanged:
    case WindowNote::kQuoteServersChanged:
    case WindowNote::kOrderBarsOnTop:
    case WindowNote::kAveragePriceDecimals:
      break;
    }
  }
  // The record holds attempts, not successes: a title that does not exist is added too, and the
  // result is false. A hidden window stays in the hidden set, so it is still not visible by
  // IsTitleVisible afterwards.
  bool BringToTopByTitle(const std::string &title) override {
    broughtToTop.push_back(title);
    return titles.count(title) != 0;
  }

  // A title that is only in hidden does not count as a window; it has to be in titles too.
  bool IsTitleVisible(const std::string &title) const override {
    return titles.count(title) != 0 && hidden.count(title) == 0;
  }
  // Works for hidden windows as well. Without such a window nothing is recorded, unlike the calls
  // above that keep each attempt.
  bool SavePlacement(const std::string &title, const std::string &section) override {
    if (titles.count(title) == 0)
      return false;
    placements.emplace_back(title, section);
    return true;
  }

  int SweepWindows(WindowSweepMode mode) override {
    sweeps.push_back(mode);
    return sweepCount;
  }
  // Views offered by the test come first, so they can replace the two lists held here.
  void *FindView(std::type_index view) override {
    if (void *offered = views.Get(view))
      return offered;
    // The cast to the interface has to come before the pointer becomes void*. The caller gets back
    // only an untyped address for the type it asked for, and the address of the fake itself need
    // not be that of its interface part.
    if (view == typeid(NoticesListPort))
      return hasNotices ? static_cast<NoticesListPort *>(&notices) : nullptr;
    if (view == typeid(ReporterListPort))
      return hasReporter ? static_cast<ReporterListPort *>(&reporter) : nullptr;
    return nullptr;
  }
  bool SetClipboardText(const std::string &text) override {
    clipboard.push_back(text);
    return true;
  }
  // Nothing is opened; the path is kept, and shellAnswer is the reply here as for web pages.
  int OpenFileInEditor(const std::string &path) override {
    editedFiles.push_back(path);
    return shellAnswer;
  }
  int OpenWebPage(const std::string &address) override {
    webPages.push_back(address);
    return shellAnswer;
  }

  // The menu commands' dialogs: a kind is there when its dialog is in
  // dialogs; each run is recorded by name.
  std::set<DocumentDialog> dialogs;
  std::set<std::string> kinds;
  // A kind a test answers itself (a dialog's choice, Answer): there, and
  // opened through the answer.
  std::map<std::string, std::function<void(const WindowCall &)>> callAnswers;
  std::vector<std::string> dialogRuns;
  StrategyApplyChoice applyChoice;
  std::vector<std::string> offeredDrivers;
  std::vector<WindowSweepMode> sweeps;
  int sweepCount = 0;
  bool hasNotices = false;
  FakeNoticesList notices;
  bool hasReporter = false;
  FakeReporterList reporter;
  std::vector<std::string> clipboard;
  std::vector<std::string> editedFiles;
  std::vector<std::string> webPages;
  int shellAnswer = 42; // above 32: opened

  // A fake that is also a window's interface offers itself under it.
  template <class... Views, class Self> void OfferSelf(Self *self) { (views.Offer<Views>(self), ...); }
  // What FindView searches before its own notices and reporter lists.
  ViewSet views;

  std::set<std::string> titles;
  std::set<std::string> hidden;                                // open but not visible
  std::vector<std::pair<std::string, std::string>> placements; // title, section
  // Counts only opens that reach the end of OpenCall, and CloseByKind sets the count back to zero.
  std::map<std::string, int> openByKind;
  std::map<std::string, std::set<std::string>> shownByKind;
  // The kind and the text it was opened with, in order of opening. Closing a kind does not remove
  // its entries.
  std::vector<std::pair<std::string, std::string>> opened;
  std::vector<StockOrderBarFill> orderBars;
  std::vector<std::string> destroyed;
  std::vector<std::string> closed;
  std::vector<std::string> tradingWindowAccounts;
  int settingsReloads = 0;
  int customerListRefreshes = 0;
  int hotKeyStrategyFills = 0;
  std::vector<std::string> broughtToTop;
  int hotKeyOrderOpens = 0;
  std::vector<std::string> stockWindowRoutes;
  bool feedbackWindow = true; // whether ShowFeedback opens one
  std::vector<FeedbackWindowText> feedbacks;
  std::deque<int> exchangeAnswers; // letters, 0 cancel; -1 (no dialog) once empty
  std::vector<std::string> exchangeQuestions;

private:
  // The names that dialogRuns shows for these dialogs. A dialog without an entry here is treated
  // by OpenCall as an ordinary window.
  static constexpr std::pair<DocumentDialog, const char *> kDialogNames[] = {
      {DocumentDialog::kStrategyManager, "strategy manager"},
      {DocumentDialog::kAllocationManager, "allocation manager"},
      {DocumentDialog::kAllocationImport, "allocation import"},
      {DocumentDialog::kImportOrder, "import orders"},
      {DocumentDialog::kImportCross, "import crosses"},
  };
  // The result 1 is passed on as the dialog's code by the loop in OpenCall; the strategy apply
  // branch ignores it and sets its own.
  int Ran(const char *dialog) {
    dialogRuns.push_back(dialog);
    return 1;
  }
};

// All three fakes, and the ports value pointing at them.
struct FakeDocumentPorts {
  FakeUserNotifier notifier;
  FakeMainFrameSink frame;
  FakeDocumentWindows windows;
  // The value holds plain pointers to the members above, so this object must outlive whatever uses
  // the ports and must not be moved or copied in the meantime. Repeated calls point at the same
  // three fakes.
  DocumentPorts Ports() { return DocumentPorts{&notifier, &frame, &windows}; }
};

} // namespace qel
