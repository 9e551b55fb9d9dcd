#pragma once
// The quote watches' view of the station: the securities their rows watch,
// the windows their rows open (through the document's window port by kind),
// the questions they ask (name, symbol, import file; the colour dialog where
// the station has one), and the document's set of open stock watches, which
// it keeps: each writes its record and closes when the frame lets go.
#include <optional>
#include <string>

#include "app/marketdata/windows/QuoteWatchViews.h"
#include "app/marketdata/windows/StockQuoteWatch.h"
#include "app/marketdata/windows/StockQuoteWatchManager.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class PointNClickOpening;

class CBarDoc;
class DocumentWindows;
class QuoteSources;

class FrameQuoteWatch final : public StockQuoteWatchStation, public QuoteWatchPrompts, public StockQuoteWatchFiles {
public:
  // The document's stock point-and-click openers (null: the kind is opened
  // by its symbol).
  void SetPointNClickOpening(PointNClickOpening *opening) { m_pointNClick = opening; }
  FrameQuoteWatch(plat::WindowServices &services, CBarDoc &doc, QuoteSources &quotes, DocumentWindows &windows);
  // Every open stock watch writes its record and closes.
  ~FrameQuoteWatch() override;
  FrameQuoteWatch(const FrameQuoteWatch &) = delete;
  FrameQuoteWatch &operator=(const FrameQuoteWatch &) = delete;

  CStockQuoteWatchVector &OpenWatches() { return m_open; }

  // StockQuoteWatchStation
  Securities *WatchSecurities() override;
  void SetCurrentSecurity(const std::string &symbol) override;
  void OpenStockPointNClick(const std::string &symbol, bool withChart) override;
  void OpenOptionPointNClick(const std::string &underlying) override;
  void FillTicketsFromQuote(const std::string &symbol, char side, double price) override;
  void DefinePriceAlert(const std::string &symbol, plat::WindowId owner) override;
  // QuoteWatchPrompts
  std::optional<std::string> AskText(const std::string &title, const std::string &prompt, const std::string &initial,
                                     bool mixedCase, plat::WindowId owner) override;
  bool EditColors(QuoteWatchColors &colors, bool withSeparator, plat::WindowId owner) override;
  // StockQuoteWatchFiles
  std::optional<std::string> AskImportFile(const std::string &filter, plat::WindowId owner) override;

private:
  PointNClickOpening *m_pointNClick = nullptr;
  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  QuoteSources &m_quotes;
  DocumentWindows &m_windows;
  CStockQuoteWatchVector m_open;
};

} // namespace qel
