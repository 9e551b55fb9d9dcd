/*
 * Answers the requests of the stock watches and their manager by passing them on to the quote
 * sources, the area's windows or a dialog. Optional roles are tried first where present; without
 * them a request is dropped or goes to a window opened by kind. A window that can't be opened is
 * logged and not reported to the caller. The object also owns the set of open watches, and ending
 * it saves and closes them.
 */
#include "app/marketdata/windows/StockQuoteWatchWindowsStation.h"

#include "app/foundation/StockPointNClickKind.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/windows/QuoteWatchColorChoices.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/windows/AskLineDialog.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kStockQuoteWatchWindowsSource = "StockQuoteWatchWindowsStation.cpp";

} // namespace

// The services, quotes and windows are kept as references and the roles as plain pointers, so all
// of them must outlive this object.
StockQuoteWatchWindowsStation::StockQuoteWatchWindowsStation(plat::WindowServices &services, QuoteSources &quotes,
                                                             AreaWindows &windows, Roles roles)
    : m_services(services), m_quotes(quotes), m_windows(windows), m_roles(roles) {}

// Closing happens in the destructor's body, while the members and the overrides of this class are
// still usable by a watch that calls back as it closes.
StockQuoteWatchWindowsStation::~StockQuoteWatchWindowsStation() { m_open.SaveAndCloseAll(); }

Securities *StockQuoteWatchWindowsStation::WatchSecurities() { return m_quotes.GetSecurities(); }

void StockQuoteWatchWindowsStation::SetCurrentSecurity(const std::string &symbol) {
  if (m_roles.currentSecurity)
    m_roles.currentSecurity->SetCurrentSecurity(symbol);
}

void StockQuoteWatchWindowsStation::OpenStockPointNClick(const std::string &symbol, bool withChart) {
  // A role that is present decides alone: if it returns false, opening by kind is not tried as
  // well. Opening by kind passes only the symbol.
  const bool opened = m_roles.pointNClick
                          ? m_roles.pointNClick->OpenStockPointNClick({.symbol = symbol, .openChart = withChart})
                          : m_windows.Open(kStockPointNClickKind, symbol).opened;
  if (!opened)
    BugOutLog(2, kStockQuoteWatchWindowsSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s'%s) no window opened",
              symbol.c_str(), withChart ? ", chart" : "");
}

void StockQuoteWatchWindowsStation::OpenOptionPointNClick(const std::string &underlying) {
  // Same choice as for stocks, with the underlying as the text given to the window kind.
  const bool opened = m_roles.pointNClick ? m_roles.pointNClick->OpenOptionPointNClick({.underlying = underlying})
                                          : m_windows.Open(kOptionPointNClickKind, underlying).opened;
  if (!opened)
    BugOutLog(2, kStockQuoteWatchWindowsSource, __LINE__, "CBarDoc::OpenOptionPointNClick('%s') no window opened",
              underlying.c_str());
}

// Fills tickets that are already open and opens none. With three windows open, two of them for the
// symbol and one of those hidden, exactly one is filled. If no window matches, nothing happens and
// nothing is logged.
void StockQuoteWatchWindowsStation::FillTicketsFromQuote(const std::string &symbol, char side, double price) {
  StockPointNClickWindows *open = m_windows.FindOffered<StockPointNClickWindows>();
  if (!open) {
    BugOutLog(2, kStockQuoteWatchWindowsSource, __LINE__,
              "CStockQuoteWatch::OnDblclkList() no point-and-click ticket of '%s' to fill (%c at %g)", symbol.c_str(),
              side, price);
    return;
  }
  // Every visible window of the symbol takes the quote.
  for (const PointNClickWindowId window : open->OpenWindows())
    if (open->SymbolOf(window) == symbol && open->IsVisible(window))
      open->FillTicketFromQuote(window, side, price);
}

// The owner is not used, and a failure to open shows only in the log.
void StockQuoteWatchWindowsStation::DefinePriceAlert(const std::string &symbol, plat::WindowId) {
  if (!m_windows.Open(kStockAlertKind, symbol).opened)
    BugOutLog(2, kStockQuoteWatchWindowsSource, __LINE__, "CStockQuoteWatch::OnSetAlert('%s') no price alert window",
              symbol.c_str());
}

// No value means the dialog ended other than by OK. OK on a blank line gives an empty string
// instead, so callers can tell the two apart.
std::optional<std::string> StockQuoteWatchWindowsStation::AskText(const std::string &title, const std::string &prompt,
                                                                  const std::string &initial, bool mixedCase,
                                                                  plat::WindowId owner) {
  CUserInputDlg dialog(m_services, title, prompt, initial, mixedCase);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return TrimmedCopy(dialog.m_strInput);
}

// The caller's colours are overwritten only when a choice was made; on false they are exactly as
// passed in.
bool StockQuoteWatchWindowsStation::EditColors(QuoteWatchColors &colors, bool withSeparator, plat::WindowId) {
  const std::optional<QuoteWatchColors> chosen = ChooseQuoteWatchColors(m_windows, colors, withSeparator);
  if (!chosen)
    return false;
  colors = *chosen;
  return true;
}

// The filter is ignored, so a path with any extension can come back, and the manager's import
// command checks only that it isn't empty.
std::optional<std::string> StockQuoteWatchWindowsStation::AskImportFile(const std::string &, plat::WindowId owner) {
  // The platform has no file dialog: the path is asked as a line; an empty
  // answer is a cancel.
  return AskPathLine(m_services, "Open", "Workbook, text or comma file of symbols to import:", "", owner);
}

} // namespace qel
