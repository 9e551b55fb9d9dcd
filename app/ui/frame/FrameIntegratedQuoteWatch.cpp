/*
 * Serves the integrated quote watch windows by passing their requests on to whoever can carry them
 * out. Security, ticket and price alert requests go to the shared stock view, option order windows
 * to the shared kinds view, and text and color questions to the shared prompts. FX order windows
 * are opened through the document's windows, and the watch menu is refilled by the main frame. The
 * color and column questions answer nullopt when cancelled, so a caller can keep what it had.
 */
#include "app/ui/frame/FrameIntegratedQuoteWatch.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentWindows.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/trading/windows/UserInputDlg.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kFrameIntegratedQuoteWatchSource = "FrameIntegratedQuoteWatch";

} // namespace

FrameIntegratedQuoteWatch::FrameIntegratedQuoteWatch(plat::WindowServices &services, Shared shared,
                                                     DocumentWindows &windows, MainFrameSink &frame)
    : m_services(services), m_shared(shared), m_windows(windows), m_frame(frame) {}

// The windows are closed in the destructor body, before any member is destroyed, so m_open and the
// references beside it can still be used while they shut.
FrameIntegratedQuoteWatch::~FrameIntegratedQuoteWatch() { m_open.CloseAll(); }

Securities *FrameIntegratedQuoteWatch::WatchSecurities() { return m_shared.stock.WatchSecurities(); }

void FrameIntegratedQuoteWatch::SetCurrentSecurity(const std::string &symbol) {
  m_shared.stock.SetCurrentSecurity(symbol);
}

void FrameIntegratedQuoteWatch::OpenStockPointNClick(const std::string &symbol, bool withChart) {
  m_shared.stock.OpenStockPointNClick(symbol, withChart);
}

void FrameIntegratedQuoteWatch::OpenOptionPointNClick(const std::string &underlying, const std::string &series) {
  m_shared.kinds.OpenOptionPointNClick(underlying, series);
}

void FrameIntegratedQuoteWatch::OpenFxOrder(const std::string &pair) {
  // A failed open is only logged; the caller gets no result to act on.
  if (!m_windows.Open(kFxTradeWindowKind, pair).opened)
    BugOutLog(2, kFrameIntegratedQuoteWatchSource, __LINE__, "CFxTradeVector::OpenWindow('%s') no FX order window",
              pair.c_str());
}

void FrameIntegratedQuoteWatch::FillTicketsFromQuote(const std::string &symbol, char side, double price) {
  m_shared.stock.FillTicketsFromQuote(symbol, side, price);
}

void FrameIntegratedQuoteWatch::DefinePriceAlert(const std::string &symbol, plat::WindowId owner) {
  m_shared.stock.DefinePriceAlert(symbol, owner);
}

void FrameIntegratedQuoteWatch::RefillWatchMenu() { m_frame.FillIntegratedQuoteWatchMenu(); }

std::optional<std::string> FrameIntegratedQuoteWatch::AskText(const std::string &title, const std::string &prompt,
                                                              const std::string &initial, bool mixedCase,
                                                              plat::WindowId owner) {
  return m_shared.prompts.AskText(title, prompt, initial, mixedCase, owner);
}

std::optional<std::string> FrameIntegratedQuoteWatch::EnterOptionSymbol(plat::WindowId owner) {
  return m_shared.kindsDialogs.EnterOptionSymbol(owner);
}

std::optional<QuoteWatchColors> FrameIntegratedQuoteWatch::ChooseColors(const QuoteWatchColors &current,
                                                                        const QuoteWatchColors &,
                                                                        plat::WindowId owner) {
  // The editor works on a copy, so a cancelled edit leaves the caller's colors untouched.
  QuoteWatchColors colors = current;
  if (!m_shared.prompts.EditColors(colors, true, owner))
    return std::nullopt;
  return colors;
}

std::optional<IntegratedQuoteWatchColumnPick>
FrameIntegratedQuoteWatch::PickColumns(const std::vector<std::string> &hidden, const std::vector<std::string> &shown,
                                       plat::WindowId owner) {
  CSelectorDialog dialog(m_services, hidden, shown);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // Both lists are read from the dialog after OK, so the caller gets the full split of columns and
  // not just the chosen ones.
  return IntegratedQuoteWatchColumnPick{.selected = dialog.GetSelectedItems(), .available = dialog.GetAvailableItems()};
}

} // namespace qel
