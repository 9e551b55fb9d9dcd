/*
 * Answers what integrated watches ask by handing it to objects shared with the other watches:
 * securities, stock windows, tickets and alerts to the stock station, option windows to the kinds
 * station, and text, colour and option entry to the shared dialogs. FX orders go through the
 * window port, and the column picker is run here. Those objects are held by reference and must
 * outlive this one. It also holds the set of open watches, which it closes before its own members
 * go.
 */
#include "app/marketdata/windows/IntegratedQuoteWatchWindowsStation.h"

#include "app/marketdata/IntegratedQuoteWatchMenu.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kIntegratedQuoteWatchWindowsStationSource = "IntegratedQuoteWatchWindowsStation";

} // namespace

IntegratedQuoteWatchWindowsStation::IntegratedQuoteWatchWindowsStation(plat::WindowServices &services, Shared shared,
                                                                       AreaWindows &windows,
                                                                       IntegratedQuoteWatchMenuFill *menu)
    : m_services(services), m_shared(shared), m_windows(windows), m_menu(menu) {}

// The watches were given this station when they opened, so they are closed in the destructor's
// body, while its members and overrides still work.
IntegratedQuoteWatchWindowsStation::~IntegratedQuoteWatchWindowsStation() { m_open.CloseAll(); }

Securities *IntegratedQuoteWatchWindowsStation::WatchSecurities() { return m_shared.stock.WatchSecurities(); }

void IntegratedQuoteWatchWindowsStation::SetCurrentSecurity(const std::string &symbol) {
  m_shared.stock.SetCurrentSecurity(symbol);
}

void IntegratedQuoteWatchWindowsStation::OpenStockPointNClick(const std::string &symbol, bool withChart) {
  m_shared.stock.OpenStockPointNClick(symbol, withChart);
}

void IntegratedQuoteWatchWindowsStation::OpenOptionPointNClick(const std::string &underlying,
                                                               const std::string &series) {
  m_shared.kinds.OpenOptionPointNClick(underlying, series);
}

void IntegratedQuoteWatchWindowsStation::OpenFxOrder(const std::string &pair) {
  // The caller gets no sign of a refusal; a log line is the only trace.
  if (!m_windows.Open(kFxTradeWindowKind, pair).opened)
    BugOutLog(2, kIntegratedQuoteWatchWindowsStationSource, __LINE__,
              "CFxTradeVector::OpenWindow('%s') no FX order window", pair.c_str());
}

void IntegratedQuoteWatchWindowsStation::FillTicketsFromQuote(const std::string &symbol, char side, double price) {
  m_shared.stock.FillTicketsFromQuote(symbol, side, price);
}

void IntegratedQuoteWatchWindowsStation::DefinePriceAlert(const std::string &symbol, plat::WindowId owner) {
  m_shared.stock.DefinePriceAlert(symbol, owner);
}

void IntegratedQuoteWatchWindowsStation::RefillWatchMenu() {
  // A null menu makes this a no-op.
  if (m_menu)
    m_menu->FillIntegratedQuoteWatchMenu();
}

std::optional<std::string> IntegratedQuoteWatchWindowsStation::AskText(const std::string &title,
                                                                       const std::string &prompt,
                                                                       const std::string &initial, bool mixedCase,
                                                                       plat::WindowId owner) {
  return m_shared.prompts.AskText(title, prompt, initial, mixedCase, owner);
}

std::optional<std::string> IntegratedQuoteWatchWindowsStation::EnterOptionSymbol(plat::WindowId owner) {
  return m_shared.kindsDialogs.EnterOptionSymbol(owner);
}

std::optional<QuoteWatchColors> IntegratedQuoteWatchWindowsStation::ChooseColors(const QuoteWatchColors &current,
                                                                                 const QuoteWatchColors &,
                                                                                 plat::WindowId owner) {
  // The dialog edits a copy, so a cancel has nothing to undo and the caller's colours stay as they
  // were.
  QuoteWatchColors colors = current;
  if (!m_shared.prompts.EditColors(colors, true, owner))
    return std::nullopt;
  return colors;
}

std::optional<IntegratedQuoteWatchColumnPick>
IntegratedQuoteWatchWindowsStation::PickColumns(const std::vector<std::string> &hidden,
                                                const std::vector<std::string> &shown, plat::WindowId owner) {
  // The dialog object outlives its modal run, so the two lists can be read from it after OK. On
  // any other result they are dropped and the caller gets none.
  CSelectorDialog dialog(m_services, hidden, shown);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return IntegratedQuoteWatchColumnPick{.selected = dialog.GetSelectedItems(), .available = dialog.GetAvailableItems()};
}

} // namespace qel
