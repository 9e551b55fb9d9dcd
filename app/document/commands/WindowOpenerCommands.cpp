#include "app/document/commands/WindowOpenerCommands.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"

namespace qel {

const std::vector<WindowOpenerRow> &WindowOpenerRows() {
  using E = OpenerEnable;
  using R = OpenerReuse;
  const char *gate = WindowOpenerCommands::kOrderGateText;
  static const std::vector<WindowOpenerRow> rows = {
      {kCmdStockOrder, "StockOrder", E::kNotOptionsOnly, gate, R::kVisibleTitle, "Stock Order"},
      {kCmdBookFxTrade, "BookFxTrade", E::kHouseDeskOrCap, gate, R::kVisibleTitle, "Book Foreign Exchange Trade"},
      {kCmdOptionOrder, "OptionOrder", E::kNotNoOptionsTrader, gate, R::kVisibleTitle, "Option Order"},
      {kCmdStockOrderBar, "StockOrderBar", E::kNotOptionsOnly, gate, R::kNone, nullptr},
      {kCmdScaleOrder, "ScaleOrder", E::kNotOptionsOnly, gate, R::kNone, nullptr},
      {kCmdFx, "FxTrade", E::kFxEnabled, gate, R::kNone, nullptr},
      {kCmdTradeInForeignCurrency, "TradeInForeignCurrency", E::kFxEnabled, gate, R::kVisibleTitle,
       "Trade in Foreign Currency"},
      // "Stoc&k Point-n-Click..." (20153) is the point-and-click openers':
      // a new window within their limit.
      {kCmdOptionPointNClick, "OptionPointNClick", E::kOptionQuotesShown, nullptr, R::kNone, nullptr},
      {kCmdOptionPointNClickLite, "OptionPointNClickLite", E::kOptionQuotesShown, nullptr, R::kNone, nullptr},
      {kCmdStockLocate, "StockLocate", E::kAlways, nullptr, R::kNone, nullptr},
      {kCmdStockQuoteWatch, "StockQuoteWatchManager", E::kStockQuotesNotOptionsOnly, nullptr, R::kVisibleTitle,
       "Stock Quote Watch Manager"},
      {kCmdOptionQuoteWatch, "OptionQuoteWatch", E::kOptionQuotesShown, nullptr, R::kVisibleTitle,
       "Option Quote Watch"},
      // The index watch brings the one it holds to the top and opens a new
      // one in every case: the kind's own rule.
      {kCmdIndexQuoteWatch, "IndexQuoteWatch", E::kNotOptionsOnly, nullptr, R::kNone, nullptr},
      {kCmdPriceAlerts, "StockAlertManager", E::kAlways, nullptr, R::kNone, nullptr},
      {kCmdSecurityStatusAlerts, "SecurityStatusAlerts", E::kAlways, nullptr, R::kNone, nullptr},
      // "Time And Sa&les..." (255) is the linked companions' unlinked
      // opener, within the time-and-sales limit.
      {kCmdCharts, "QelChart", E::kNotOptionsOnly, nullptr, R::kNone, nullptr},
      {kCmdBasketPL, "BasketPLSelect", E::kNotOptionsOnly, nullptr, R::kVisibleTitle, "Basket P&L Selection"},
      {kCmdFlexPL, "FlexPL", E::kAlways, nullptr, R::kAnyTitle, "Flex P/L"},
      {kCmdAccountDetail, "AccountDetail", E::kAlways, nullptr, R::kVisibleTitle, "Account Detail"},
  };
  return rows;
}

const WindowOpenerRow *WindowOpenerCommands::Find(int command) {
  for (const WindowOpenerRow &row : WindowOpenerRows())
    if (row.command == command)
      return &row;
  return nullptr;
}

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
  case OpenerEnable::kHouseDeskOrCap: {
    const std::string branch = m_reads.branch ? m_reads.branch() : std::string();
    return IsHouseDeskBranch(branch) || branch == "CAP";
  }
  }
  return false;
}

bool WindowOpenerCommands::IsEnabled(int command) const {
  const WindowOpenerRow *row = Find(command);
  DocumentWindows *windows = Windows();
  return row && windows && Allows(row->enable) && windows->HasKind(row->kind);
}

bool WindowOpenerCommands::Open(int command) {
  const WindowOpenerRow *row = Find(command);
  DocumentWindows *windows = Windows();
  if (!row || !windows)
    return false;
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
    if (there && windows->BringToTopByTitle(row->title))
      return true;
  }
  WindowRequest request;
  // A new stock order bar with nothing filled in.
  if (row->command == kCmdStockOrderBar)
    request.input = StockOrderBarFill{};
  // A chart of the security the main window follows.
  if (row->command == kCmdCharts && m_reads.chartSymbol)
    request.argument = m_reads.chartSymbol();
  const bool opened = windows->Open(row->kind, request).opened;
  if (!opened)
    BugOutLog(2, "BarDoc.cpp", __LINE__, "WindowOpenerCommands::Open(%d) no window of kind %s opened", command,
              row->kind);
  return opened;
}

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
  if (!station || !credit || !state) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "WindowOpenerCommandsModule::Connect() a module it needs is missing");
    return;
  }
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
  WindowOpenerCommands &commands = *m_commands;
  for (const WindowOpenerRow &row : WindowOpenerRows()) {
    const int command = row.command;
    context.AddCommand(
        command, [&commands, command] { commands.Open(command); },
        [&commands, command] { return commands.IsEnabled(command); });
  }
  context.Provide<WindowOpenerCommandsModule>(*this);
}

} // namespace qel
