#pragma once
// What an integrated quote watch reads of the station and asks of the
// trader, answered by the frame (FrameIntegratedQuoteWatch). The windows a
// row opens go through the document's window port by kind.
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/windows/QuoteWatchLook.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Securities;

class IntegratedQuoteWatchStation {
public:
  virtual ~IntegratedQuoteWatchStation() = default;
  // Where the rows find their securities; null without a feed.
  virtual Securities *WatchSecurities() = 0;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
  virtual void OpenStockPointNClick(const std::string &symbol, bool withChart) = 0;
  // The option point-and-click window of the underlying showing the series.
  virtual void OpenOptionPointNClick(const std::string &underlying, const std::string &series) = 0;
  // The document's FX order window of the pair.
  virtual void OpenFxOrder(const std::string &pair) = 0;
  // Every visible stock point-and-click window of the symbol fills its
  // ticket from the quote: side '1' buy, '2' sell.
  virtual void FillTicketsFromQuote(const std::string &symbol, char side, double price) = 0;
  // The price alert definition of the symbol, modal over the owner.
  virtual void DefinePriceAlert(const std::string &symbol, plat::WindowId owner) = 0;
  // The main window's "Integrated Quote Watch" menu lists the saved watches
  // again (after a rename or a delete).
  virtual void RefillWatchMenu() = 0;
};

// The columns the trader picked: shown ones in their new order, then the
// hidden ones.
struct IntegratedQuoteWatchColumnPick {
  std::vector<std::string> selected;
  std::vector<std::string> available;
};

class IntegratedQuoteWatchDialogs {
public:
  virtual ~IntegratedQuoteWatchDialogs() = default;
  // A one-line text box: the text on OK, none on Cancel. Mixed case keeps
  // what is typed; otherwise upper case.
  virtual std::optional<std::string> AskText(const std::string &title, const std::string &prompt,
                                             const std::string &initial, bool mixedCase, plat::WindowId owner) = 0;
  // The option symbol entry: the series in its stored spelling; none when
  // cancelled.
  virtual std::optional<std::string> EnterOptionSymbol(plat::WindowId owner) = 0;
  // The quote watch colour dialog with the separator picker, opened on the
  // colours with the defaults as the pickers' default choices; none when
  // cancelled.
  virtual std::optional<QuoteWatchColors> ChooseColors(const QuoteWatchColors &current,
                                                       const QuoteWatchColors &defaults, plat::WindowId owner) = 0;
  // The column picker: hidden columns offered, shown ones selected; none
  // when cancelled.
  virtual std::optional<IntegratedQuoteWatchColumnPick>
  PickColumns(const std::vector<std::string> &hidden, const std::vector<std::string> &shown, plat::WindowId owner) = 0;
};

} // namespace qel
