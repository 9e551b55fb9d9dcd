/*
 * Turns menu command numbers into windows through one fixed table of rows. The module's Connect
 * builds the commands object from callbacks into other modules, then registers a run handler and
 * an enabled handler for each row. Both handlers look the row up again by number: IsEnabled weighs
 * the row's condition and whether the frame has the kind, while Open applies the order gate, then
 * the search by title, then the row's own open function. State such as the branch, the flags and
 * the window port is asked for at each use, so nothing here has to be told when it changes.
 */
#include "app/document/commands/WindowOpenerCommands.h"

#include <string>
#include <type_traits>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/StockOrderBarFill.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/ui/context/FlexPLKind.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// Opens the kind with nothing: a kind that takes a text opens with none, one
// that takes a record with its empty record.
template <const auto &Kind> bool OpenEmpty(WindowOpener &windows, const WindowOpenerReads &) {
  using Request = typename std::remove_cvref_t<decltype(Kind)>::RequestType;
  // The choice is made at compile time, one instance per kind, and only the chosen branch has to
  // compile for that request type. The string test comes before the last branch, so any request
  // that can be built from a std::string is opened with an empty text and not with a default-made
  // record.
  if constexpr (std::is_same_v<Request, NoWindowRecord>)
    return windows.Open(Kind).opened;
  else if constexpr (std::is_constructible_v<Request, std::string>)
    return windows.Open(Kind, Request(std::string())).opened;
  else
    return windows.Open(Kind, Request{}).opened;
}

// A chart of the security the main window follows.
bool OpenChart(WindowOpener &windows, const WindowOpenerReads &reads) {
  // With no chartSymbol callback the chart still opens, on an empty symbol.
  return windows.Open(kQelChartKind, reads.chartSymbol ? reads.chartSymbol() : std::string()).opened;
}

} // namespace

// The table is built on the first call and kept until the program ends. It is const, so its rows
// do not move: the row pointers Find gives out and the row references used in Connect stay valid.
const std::vector<WindowOpenerRow> &WindowOpenerRows() {
  using E = OpenerEnable;
  using R = OpenerReuse;
  // Rows keep this bare pointer, which works because the text is a static constant. A gate text
  // made at run time would have to outlive the table.
  const char *gate = WindowOpenerCommands::kOrderGateText;
  // The title column decides in Open whether an open window is looked for at all; the reuse column
  // then only picks the kind of search. A row with R::kNone must therefore leave its title null,
  // or a visible window of that title would be brought forward after all.
  static const std::vector<WindowOpenerRow> rows = {
      {kCmdStockOrder, kStockOrderKind.text, E::kNotOptionsOnly, gate, R::kVisibleTitle, "Stock Order",
       &OpenEmpty<kStockOrderKind>},
      {kCmdBookFxTrade, kBookFxTradeKind.text, E::kHouseDeskOrCap, gate, R::kVisibleTitle,
       "Book Foreign Exchange Trade", &OpenEmpty<kBookFxTradeKind>},
      {kCmdOptionOrder, kOptionOrderKind.text, E::kNotNoOptionsTrader, gate, R::kVisibleTitle, "Option Order",
       &OpenEmpty<kOptionOrderKind>},
      // A new stock order bar with nothing filled in.
      {kCmdStockOrderBar, kStockOrderBarWindowKind.text, E::kNotOptionsOnly, gate, R::kNone, nullptr,
       &OpenEmpty<kStockOrderBarWindowKind>},
      {kCmdScaleOrder, kScaleOrderKind.text, E::kNotOptionsOnly, gate, R::kNone, nullptr, &OpenEmpty<kScaleOrderKind>},
      {kCmdFx, kFxTradeWindowKind.text, E::kFxEnabled, gate, R::kNone, nullptr, &OpenEmpty<kFxTradeWindowKind>},
      {kCmdTradeInForeignCurrency, kTradeInForeignCurrencyWindowKind.text, E::kFxEnabled, gate, R::kVisibleTitle,
       "Trade in Foreign Currency", &OpenEmpty<kTradeInForeignCurrencyWindowKind>},
      // "Stoc&k Point-n-Click..." (20153) is the point-and-click openers':
      // a new window within their limit.
      {kCmdOptionPointNClick, kOptionPointNClickKind.text, E::kOptionQuotesShown, nullptr, R::kNone, nullptr,
       &OpenEmpty<kOptionPointNClickKind>},
      {kCmdOptionPointNClickLite, kOptionPointNClickLiteKind.text, E::kOptionQuotesShown, nullptr, R::kNone, nullptr,
       &OpenEmpty<kOptionPointNClickLiteKind>},
      {kCmdStockLocate, kStockLocateKind.text, E::kAlways, nullptr, R::kNone, nullptr, &OpenEmpty<kStockLocateKind>},
      {kCmdStockQuoteWatch, kStockQuoteWatchManagerKind.text, E::kStockQuotesNotOptionsOnly, nullptr, R::kVisibleTitle,
       "Stock Quote Watch Manager", &OpenEmpty<kStockQuoteWatchManagerKind>},
      {kCmdOptionQuoteWatch, kOptionQuoteWatchKind.text, E::kOptionQuotesShown, nullptr, R::kVisibleTitle,
       "Option Quote Watch", &OpenEmpty<kOptionQuoteWatchKind>},
      // The index watch brings the one it holds to the top and opens a new
      // one in every case: the kind's own rule.
      {kCmdIndexQuoteWatch, kIndexQuoteWatchKind.text, E::kNotOptionsOnly, nullptr, R::kNone, nullptr,
       &OpenEmpty<kIndexQuoteWatchKind>},
      {kCmdPriceAlerts, kStockAlertManagerKind.text, E::kAlways, nullptr, R::kNone, nullptr,
       &OpenEmpty<kStockAlertManagerKind>},
      {kCmdSecurityStatusAlerts, kSecurityStatusAlertsKind.text, E::kAlways, nullptr, R::kNone, nullptr,
       &OpenEmpty<kSecurityStatusAlertsKind>},
      // "Time And Sa&les..." (255) is the linked companions' unlinked
      // opener, within the time-and-sales limit.
      {kCmdCharts, kQelChartKind.text, E::kNotOptionsOnly, nullptr, R::kNone, nullptr, &OpenChart},
      {kCmdBasketPL, kBasketPLSelectKind.text, E::kNotOptionsOnly, nullptr, R::kVisibleTitle, "Basket P&L Selection",
       &OpenEmpty<kBasketPLSelectKind>},
      {kCmdFlexPL, kFlexPLKind.text, E::kAlways, nullptr, R::kAnyTitle, "Flex P/L", &OpenEmpty<kFlexPLKind>},
      {kCmdAccountDetail, kAccountDetailKind.text, E::kAlways, nullptr, R::kVisibleTitle, "Account Detail",
       &OpenEmpty<kAccountDetailKind>},
  };
  return rows;
}

// The first row with the number wins, so a second row for the same command would not be reached.
const WindowOpenerRow *WindowOpenerCommands::Find(int command) {
  for (const WindowOpenerRow &row : WindowOpenerRows())
    if (row.command == command)
      return &row;
  // Null means the number has no row; both callers test for it.
  return nullptr;
}

// Is() takes a callback that was not set as false. A missing read therefore disables the
// conditions that need a flag, such as kFxEnabled, but leaves the negated ones enabled:
// kNotOptionsOnly with no optionsOnly callback gives true.
bool WindowOpenerCommands::Allows(OpenerEnable enable) const {
  switch (enable) {
  case OpenerEnable::kAlways:
    return true;
  case OpenerEnable::kNotOptionsOnly:
    return !Is(m_reads.optionsOnly);
  case OpenerEnable::kNotNoOptionsTrader:
    return !Is(m_reads.noOptionsTrader);
  case OpenerEnable::kFxEnabled:
    return Is(m_reads.fxEnabled);
  case OpenerEnable::kOptionQuotesShown:
    return Is(m_reads.optionQuotesShown);
  case OpenerEnable::kAnyQuotesShown:
    return Is(m_reads.anyQuotesShown);
  case OpenerEnable::kStockQuotesNotOptionsOnly:
    return Is(m_reads.stockQuotesShown) && !Is(m_reads.optionsOnly);
  // The branch is read on each call, so a change of branch shows at the next check. With no branch
  // callback the text is empty.
  case OpenerEnable::kHouseDeskOrCap: {
    const std::string branch = m_reads.branch ? m_reads.branch() : std::string();
    // "CAP" is compared exactly: "cap" or "CAP1" does not match it.
    return IsHouseDeskBranch(branch) || branch == "CAP";
  }
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point out
  // a new condition. A value without a case disables the command.
  return false;
}

// The order gate is not part of this test: an order command stays enabled while the gate is shut,
// and the user gets the refusal text on choosing it. The checks stop at the first that fails, so
// the frame is asked about the kind only when the row, the port and the condition are there.
bool WindowOpenerCommands::IsEnabled(int command) const {
  const WindowOpenerRow *row = Find(command);
  DocumentWindows *windows = Windows();
  return row && windows && Allows(row->enable) && windows->HasKind(row->kind);
}

// Does not look at the row's enable condition; the menu relies on IsEnabled for that, and a direct
// caller has to ask it first. The gate comes before the title search, so while it is shut an order
// ticket that is already open is not brought forward either.
bool WindowOpenerCommands::Open(int command) {
  const WindowOpenerRow *row = Find(command);
  DocumentWindows *windows = Windows();
  // An unknown command or a missing window port ends here without a log line.
  if (!row || !windows)
    return false;
  // An unset tarv6Available callback counts as a shut gate. For instance kCmdFx is refused here,
  // while kCmdStockLocate has no gate text and goes on without the gate being asked.
  if (row->gateText && !Is(m_reads.tarv6Available)) {
    if (m_reads.reportTarv6Down)
      m_reads.reportTarv6Down(row->gateText);
    return false;
  }
  if (row->title) {
    // A window of the title that exists but is hidden does not stop a
    // command that looks for a visible one: it opens a second.
    const bool there =
        row->reuse == OpenerReuse::kAnyTitle ? windows->FindByTitle(row->title) : windows->IsTitleVisible(row->title);
    // When the window cannot be brought to the top after all, the command falls through and opens
    // a new one.
    if (there && windows->BringToTopByTitle(row->title))
      return true;
  }
  // The result comes from the window port, so a kind the frame lacks shows up here as false.
  const bool opened = row->open && row->open(*windows, m_reads);
  if (!opened)
    BugOutLog(2, "BarDoc.cpp", __LINE__, "WindowOpenerCommands::Open(%d) no window of kind %s opened", command,
              row->kind);
  return opened;
}

// CurrentSecurityChoice is declared optional because only the chart's symbol depends on it;
// Connect has to cope with its absence. The other three are needed by the conditions, the gate and
// the window port.
ModuleDeclaration WindowOpenerCommandsModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditServerState, DocumentCommandState>(),
          .optional = Interfaces<CurrentSecurityChoice>(),
          .offers = Interfaces<WindowOpenerCommandsModule>()};
}

void WindowOpenerCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  CreditServerState *credit = context.Find<CreditServerState>();
  DocumentCommandState *state = context.Find<DocumentCommandState>();
  CurrentSecurityChoice *current = context.Find<CurrentSecurityChoice>();
  // Leaving here means that no command is registered and the module's interface is not provided.
  // The optional module is left out of the test on purpose: the chartSymbol callback checks it at
  // each use.
  if (!station || !credit || !state) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "WindowOpenerCommandsModule::Connect() a module it needs is missing");
    return;
  }
  // Each callback holds a plain pointer to a module found above, so those modules must live as
  // long as the commands do. The window port is also fetched through the station at each use,
  // which lets a port that appears or changes later be picked up.
  m_commands.emplace(WindowOpenerReads{
      .optionsOnly = [state] { return state->EnableState().optionsOnly; },
      .noOptionsTrader = [state] { return state->EnableState().noOptionsTrader; },
      .fxEnabled = [state] { return state->EnableState().fxEnabled; },
      .stockQuotesShown = [state] { return state->EnableState().stockQuotesShown; },
      .optionQuotesShown = [state] { return state->EnableState().optionQuotesShown; },
      .anyQuotesShown = [state] { return state->EnableState().anyQuotesShown; },
      .branch = [station] { return station->Branch(); },
      .tarv6Available = [credit] { return credit->IsTarv6Available(); },
      .reportTarv6Down = [credit](const std::string &text) { credit->ReportTarv6Down(text); },
      .windows = [station] { return station->Ports().windows; },
      .chartSymbol = [current] { return current ? current->GetCurrentStockSymbol() : std::string(); }});
  // The handlers below keep a reference to the object inside m_commands. It must stay in place
  // while they are registered: resetting the optional, emplacing it again or moving the module
  // would leave them with a dangling reference.
  WindowOpenerCommands &commands = *m_commands;
  for (const WindowOpenerRow &row : WindowOpenerRows()) {
    const int command = row.command;
    // The run handler drops Open's result, since a refusal has been reported or logged by then
    // where there is something to say. The number is captured by value and the row is looked up at
    // each use.
    context.AddCommand(
        command, [&commands, command] { commands.Open(command); },
        [&commands, command] { return commands.IsEnabled(command); });
  }
  // Provided last, when the commands object exists and its handlers are registered.
  context.Provide<WindowOpenerCommandsModule>(*this);
}

} // namespace qel
