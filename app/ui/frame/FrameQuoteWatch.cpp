/*
 * Carries out what the stock quote watches ask of the station. Securities come from the quote
 * sources, the current security goes to the document, windows are opened through the window port
 * or the point-and-click opener, and questions run as dialogs. A window that cannot be found or
 * opened is only logged, so the asking watch gets no answer about it. A cancelled question comes
 * back as nullopt, or as false for the colours.
 */
#include "app/ui/frame/FrameQuoteWatch.h"
#include "app/ui/frame/FrameQuoteWatchColors.h"

#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/PointNClickOpeners.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/windows/AskLineDialog.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kFrameQuoteWatchSource = "FrameQuoteWatch.cpp";

} // namespace

// All four collaborators are held by reference and must outlive this object. The opener is not
// among them: it stays null until SetPointNClickOpening is called.
FrameQuoteWatch::FrameQuoteWatch(plat::WindowServices &services, CBarDoc &doc, QuoteSources &quotes,
                                 DocumentWindows &windows)
    : m_services(services), m_doc(doc), m_quotes(quotes), m_windows(windows) {}

// The closing runs in the destructor body, before any member is destroyed, so a watch that calls
// back here while it closes still finds the object whole.
FrameQuoteWatch::~FrameQuoteWatch() { m_open.SaveAndCloseAll(); }

Securities *FrameQuoteWatch::WatchSecurities() { return m_quotes.GetSecurities(); }

void FrameQuoteWatch::SetCurrentSecurity(const std::string &symbol) { m_doc.SetCurrentSecurity(symbol); }

void FrameQuoteWatch::OpenStockPointNClick(const std::string &symbol, bool withChart) {
  if (!OpenStockPointNClickThrough(m_pointNClick, m_windows, {.symbol = symbol, .openChart = withChart}))
    BugOutLog(2, kFrameQuoteWatchSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s'%s) no window opened",
              symbol.c_str(), withChart ? ", chart" : "");
}

void FrameQuoteWatch::OpenOptionPointNClick(const std::string &underlying) {
  // An opener that is set decides alone: when it opens nothing, the window port is not tried as a
  // second way.
  const bool opened = m_pointNClick ? m_pointNClick->OpenOptionPointNClick({.underlying = underlying})
                                    : m_windows.Open(kOptionPointNClickKind, underlying).opened;
  if (!opened)
    BugOutLog(2, kFrameQuoteWatchSource, __LINE__, "CBarDoc::OpenOptionPointNClick('%s') no window opened",
              underlying.c_str());
}

void FrameQuoteWatch::FillTicketsFromQuote(const std::string &symbol, char side, double price) {
  CStockPointNClickVector *open = FindWindowView<CStockPointNClickVector>(&m_windows);
  // Only a missing window vector is logged. A vector in which no visible window subscribes to the
  // symbol leaves the loop below without effect and without a log line.
  if (!open) {
    BugOutLog(2, kFrameQuoteWatchSource, __LINE__,
              "CStockQuoteWatch::OnDblclkList() no point-and-click ticket of '%s' to fill (%c at %g)", symbol.c_str(),
              side, price);
    return;
  }
  // Every visible window of the symbol takes the quote.
  const std::vector<CStockPointNClick *> windows = open->Windows();
  // The loop walks a local copy of the list, so a change to the vector during a fill cannot
  // invalidate the iteration. The copy holds plain pointers and keeps no window alive.
  for (CStockPointNClick *window : windows)
    if (window->SubscribedSymbol() == symbol && m_services.windows().IsVisible(window->GetSafeHwnd()))
      window->FillTicketFromQuote(side, price, "", "");
}

void FrameQuoteWatch::DefinePriceAlert(const std::string &symbol, plat::WindowId) {
  if (!m_windows.Open(kStockAlertKind, symbol).opened)
    BugOutLog(2, kFrameQuoteWatchSource, __LINE__, "CStockQuoteWatch::OnSetAlert('%s') no price alert window",
              symbol.c_str());
}

std::optional<std::string> FrameQuoteWatch::AskText(const std::string &title, const std::string &prompt,
                                                    const std::string &initial, bool mixedCase, plat::WindowId owner) {
  CUserInputDlg dialog(m_services, title, prompt, initial, mixedCase);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // An accepted blank line returns an empty string, not nullopt, so the caller can tell it from a
  // cancel. AskImportFile treats the two alike.
  return TrimmedCopy(dialog.m_strInput);
}

bool FrameQuoteWatch::EditColors(QuoteWatchColors &colors, bool withSeparator, plat::WindowId) {
  const std::optional<QuoteWatchColors> chosen = ChooseQuoteWatchColors(m_windows, colors, withSeparator);
  if (!chosen)
    return false;
  // Written only after a choice was made; on a cancel the caller's colours stay as they were.
  colors = *chosen;
  return true;
}

std::optional<std::string> FrameQuoteWatch::AskImportFile(const std::string &, plat::WindowId owner) {
  // The platform has no file dialog: the path is asked as a line; an empty
  // answer is a cancel.
  CAskLineDialog dialog(m_services, "Open", "Workbook, text or comma file of symbols to import:", "");
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // Trimming comes before the empty test, so an answer of nothing but spaces is a cancel too.
  std::string path = TrimmedCopy(dialog.answer());
  if (path.empty())
    return std::nullopt;
  return path;
}

} // namespace qel
