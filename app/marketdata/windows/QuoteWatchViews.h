#pragma once
// What the stock quote watches and their manager read of the station and
// ask of the trader, answered by the frame (FrameQuoteWatch). Each is a
// narrow role; a window that lacks one does without what it gives.
#include <optional>
#include <string>

#include "app/marketdata/windows/QuoteWatchLook.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Securities;

// The station as a stock quote watch reads it and what its rows open.
class StockQuoteWatchStation {
public:
  virtual ~StockQuoteWatchStation() = default;
  // Where the rows find their securities; null without a feed.
  virtual Securities *WatchSecurities() = 0;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
  // Opens or reuses the stock point-and-click window of the symbol.
  virtual void OpenStockPointNClick(const std::string &symbol, bool withChart) = 0;
  virtual void OpenOptionPointNClick(const std::string &underlying) = 0;
  // Every visible stock point-and-click window of the symbol fills its
  // ticket from the quote: side '1' buy, '2' sell.
  virtual void FillTicketsFromQuote(const std::string &symbol, char side, double price) = 0;
  // The price alert definition of the symbol, modal over the owner.
  virtual void DefinePriceAlert(const std::string &symbol, plat::WindowId owner) = 0;
};

// The questions a watch asks the trader.
class QuoteWatchPrompts {
public:
  virtual ~QuoteWatchPrompts() = default;
  // A one-line text box ("Enter Name"...): the text trimmed on OK, none on
  // Cancel. Mixed case keeps what is typed; otherwise upper case.
  virtual std::optional<std::string> AskText(const std::string &title, const std::string &prompt,
                                             const std::string &initial, bool mixedCase, plat::WindowId owner) = 0;
  // The watch colour dialog over the colours; true when the trader took
  // them. withSeparator shows the separator picker.
  virtual bool EditColors(QuoteWatchColors &colors, bool withSeparator, plat::WindowId owner) = 0;
};

} // namespace qel
