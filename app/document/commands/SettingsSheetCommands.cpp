/*
 * Opens the settings sheet and moves the session's router and quote connections to other servers,
 * working through a bundle of callbacks that Connect fills from the other modules. Run sends a
 * command down one of two paths. The settings path builds the page list from the current enable
 * state and hands the sheet a closure, so the refresh work waits until the sheet closes. The
 * switch path asks first, then calls the server steps in a fixed order and updates the status
 * panes. Connect has to build the commands object before it registers handlers, because those
 * handlers hold a reference to it.
 */
#include "app/document/commands/SettingsSheetCommands.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {
constexpr const char *kSettingsSheetCommandsSource = "SettingsSheetCommands.cpp";
} // namespace

// The push order is the tab order, so a conditional page has to be added at its own place and not
// appended at the end. With optionsOnly set and no option quotes, the list is the six fixed pages
// plus manual order, routes and hot keys, nine in all.
std::vector<std::string> SettingsSheetCommands::SheetPages(const DocumentEnableState &state) {
  std::vector<std::string> pages = {"CPageDisplay",      "CPageInput",  "CPageNotifications",
                                    "CPageOutputRouter", "CPageSymbol", "CPageCustomer"};
  if (!state.optionsOnly)
    pages.push_back("CPageMisc");
  pages.push_back("CPageManualOrder");
  if (!state.optionsOnly)
    pages.push_back("CPagePointNClick");
  if (state.optionQuotesShown)
    pages.push_back("CPageOptionPointNClick");
  pages.push_back("CPageRoutes");
  pages.push_back("CPageHotKeyButtonSettings");
  return pages;
}

// The null answer also serves as the test for "not a switch command" in Run, so a new switch
// command needs a question here before it can do anything.
const char *SettingsSheetCommands::QuestionOf(int command) {
  switch (command) {
  case kCmdSwitchAllServers:
    return "Switch to Alternate Servers?";
  case kCmdSwitchOrderServers:
    return "Switch to Alternate Order Servers?";
  case kCmdSwitchQuoteServers:
    return "Switch to Alternate Quote Servers?";
  default:
    return nullptr;
  }
}

bool SettingsSheetCommands::IsEnabled(int command) const {
  switch (command) {
  // Settings is enabled when the frame knows how to open this kind of sheet; a missing window port
  // counts as no.
  case kCmdSettings: {
    DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
    return windows && windows->HasKind(kSettingsSheetKind.text);
  }
  // Switching everything follows the quote flag alone: with backup order servers but no backup
  // quote servers, only the orders command is enabled.
  case kCmdSwitchAllServers:
  case kCmdSwitchQuoteServers:
    return State().backupQuoteServers;
  case kCmdSwitchOrderServers:
    return State().backupOrderServers;
  default:
    return false;
  }
}

// Run does not consult IsEnabled, so a caller that wants the greyed state respected has to check
// it first. Unknown commands have no question and fall through without effect.
void SettingsSheetCommands::Run(int command) {
  if (command == kCmdSettings)
    OpenSettings();
  else if (QuestionOf(command))
    Switch(command);
}

void SettingsSheetCommands::OpenSettings() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  if (!windows)
    return;
  // The closure holds this object's address, so the object must stay where it is while a sheet is
  // open. The weak pointer is what lets a late close notice that the object is gone before the
  // address is used.
  SettingsSheetRequest request{.pages = SheetPages(State()), .closed = [this, alive = std::weak_ptr<int>(m_alive)] {
                                 if (alive.lock())
                                   AfterSheet();
                               }};
  if (!windows->Open(kSettingsSheetKind, request).opened)
    BugOutLog(1, kSettingsSheetCommandsSource, __LINE__, "CBarDoc::OnSettings() the settings sheet did not open");
}

void SettingsSheetCommands::AfterSheet() {
  // The startup flag is read when the sheet closes, not when it opened, and counts as false if its
  // callback is missing.
  if (OrderBlotter *blotter = m_reads.blotter ? m_reads.blotter() : nullptr)
    blotter->RefreshAfterSettings(m_reads.startupMode && m_reads.startupMode());
  if (m_reads.postOrderBarReset)
    m_reads.postOrderBarReset();
}

void SettingsSheetCommands::Switch(int command) {
  // Without a notifier the question cannot be asked, and that is treated like a No: nothing is
  // switched.
  UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr;
  if (!notifier || notifier->MessageBox(QuestionOf(command), kProgramTitle,
                                        plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) != plat::kIdYes)
    return;
  // Each half is defined by the one command that excludes it, so the "all" command gets both. For
  // kCmdSwitchOrderServers, routers is true and quotes is false.
  const bool routers = command != kCmdSwitchQuoteServers;
  const bool quotes = command != kCmdSwitchOrderServers;
  if (routers) {
    Call(m_reads.changeOrderServers);
    Call(m_reads.changeBookServers);
  }
  if (quotes) {
    // The feed flags and the first-message flag are read after the user answers and after the
    // router steps, so they reflect the session at that moment. The stock switch needs only its
    // feed; options and time and sales also wait for the first message.
    const DocumentEnableState state = State();
    const bool firstMessage = m_reads.firstMessageArrived && m_reads.firstMessageArrived();
    if (state.stockFeedSet)
      Call(m_reads.switchStockQuotes);
    if (state.optionFeedSet && firstMessage)
      Call(m_reads.reconnectOptions);
    if (firstMessage)
      Call(m_reads.restartTimeAndSales);
  }
  // The panes are updated after any confirmed switch, even when every step was skipped.
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  if (MainWindowView *frame = FindWindowView<MainWindowView>(windows))
    frame->UpdateStatusPanes();
  if (routers)
    notifier->MessageBox(kSwitchingText, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

ModuleDeclaration SettingsSheetCommandsModule::Declare() const {
  return {.needs = Interfaces<StationRole, OrderCommands, DocumentCommandState, RouterLinks, QuoteSources>(),
          .optional = {},
          .offers = Interfaces<SettingsSheetCommandsModule>()};
}

// If a needed module is missing, no command is registered and nothing is provided, so the handlers
// below cannot run on an empty m_commands.
void SettingsSheetCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  OrderCommands *orders = context.Find<OrderCommands>();
  DocumentCommandState *state = context.Find<DocumentCommandState>();
  RouterLinks *router = context.Find<RouterLinks>();
  QuoteSources *quotes = context.Find<QuoteSources>();
  if (!station || !orders || !state || !router || !quotes) {
    BugOutLog(1, kSettingsSheetCommandsSource, __LINE__,
              "SettingsSheetCommandsModule::Connect() a module it needs is missing");
    return;
  }
  // The callbacks capture module pointers but fetch ports and clients on each call, so a client
  // that appears or goes away later is picked up.
  m_commands.emplace(SettingsSheetCommandReads{
      .enableState = [state] { return state->EnableState(); },
      .windows = [station] { return station->Ports().windows; },
      .notifier = [station] { return station->Ports().notifier; },
      .blotter = [orders] { return orders->Ports().blotter; },
      .startupMode = [router] { return router->IsStartupMode(); },
      .postOrderBarReset = [state] { state->PostOrderBarReset(); },
      .firstMessageArrived = [router] { return router->HasSeenFirstMessage(); },
      .changeOrderServers =
          [router] {
            CFromServer *client = router->FromServer();
            if (client)
              client->ChangeServers();
            return client != nullptr;
          },
      .changeBookServers =
          [router] {
            CBookServer *client = router->BookServer();
            if (client)
              client->ChangeServers();
            return client != nullptr;
          },
      .switchStockQuotes =
          [quotes] {
            CStockQuoteProcessor *stock = quotes->Stock();
            if (stock)
              stock->SwitchQuoteMachine(std::string());
            return stock != nullptr;
          },
      .reconnectOptions =
          [quotes] {
            COptionFutureQuoteProcessor *options = quotes->Option();
            if (!options)
              return false;
            // Old sessions are closed before the processor is armed and connected again; the
            // time-and-sales step keeps the same order.
            options->CloseSessions();
            options->Arm();
            options->ConnectToPriceServer();
            return true;
          },
      .restartTimeAndSales =
          [quotes] {
            CTimeAndSalesProcessor *processor = quotes->TimeAndSales();
            if (!processor)
              return false;
            processor->CloseSessions();
            processor->Arm();
            processor->ConnectToQuoteServer();
            return true;
          },
  });
  // The handlers refer to the object inside the optional, so m_commands must not be reset or
  // filled again while they are registered.
  SettingsSheetCommands &commands = *m_commands;
  for (const int command : {kCmdSettings, kCmdSwitchAllServers, kCmdSwitchOrderServers, kCmdSwitchQuoteServers})
    context.AddCommand(
        command, [&commands, command] { commands.Run(command); },
        [&commands, command] { return commands.IsEnabled(command); });
  context.Provide<SettingsSheetCommandsModule>(*this);
}

} // namespace qel
