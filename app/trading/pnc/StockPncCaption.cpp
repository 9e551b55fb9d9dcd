/*
 * Builds the caption, position line and panel texts as plain strings from the facts handed in,
 * keeping no state between calls. Each builder appends its pieces in a fixed order and leaves out
 * those that do not apply, so every separator belongs to the piece it precedes.
 */
#include "app/trading/pnc/StockPncCaption.h"

#include <cctype>

#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// Shares: separators, a negative in parentheses, "0" for none.
std::string StockPncCaptionShares(int64_t quantity) {
  // Answered here so that a flat position reads "0"; the money formatter shows zero as "_".
  if (quantity == 0)
    return "0";
  return dov::FormatWholeNumber(static_cast<double>(quantity), true);
}

std::string StockPncCaptionMoney(double value) { return dov::FormatMoney2(value, true); }

bool StockPncCaptionStatusShown(const StockPncCaptionFacts &f) {
  if (f.status == kStockPncStatusHalt)
    return true;
  if (f.status != kStockPncStatusResume)
    return false;
  // The limit is exclusive, and without a readable stamp a resume shows only before the open.
  return f.beforeOpen || (f.statusAge && *f.statusAge < kStockPncResumeShown100ns);
}

} // namespace

std::string BuildStockPncCaption(const StockPncCaptionFacts &f) {
  std::string caption = f.name.empty() ? f.recordSymbol : f.name;
  // The dash is looked for in the window's symbol, not in the name shown.
  if (f.symbol.find('-') != std::string::npos && !f.bbc.empty())
    caption += " (" + f.bbc + ")";
  if (f.high > 0 || f.low > 0) {
    caption += " - (LULD";
    if (f.high > 0)
      caption += " H:" + dov::FormatPriceText(f.high);
    if (f.low > 0)
      caption += " L:" + dov::FormatPriceText(f.low);
    // The band indicator only when it is a character one can see: a cleared
    // record (0) or a blank adds nothing.
    if (f.bandIndicator > 32 && f.bandIndicator < 127 && std::isprint(f.bandIndicator))
      caption += std::string(" I:") + static_cast<char>(f.bandIndicator);
    caption += ")";
  }
  if (StockPncCaptionStatusShown(f))
    caption += " - " + f.statusName;
  // A tag that is present but empty still adds the three blanks.
  if (f.tierTag)
    caption += "   " + *f.tierTag;
  // Skips the six characters of "Window": "Window14" gives "14", and a bare "Window" adds nothing.
  if (f.linked && f.key.size() > 6)
    caption += " - Linked ID " + f.key.substr(6);
  return caption;
}

std::string BuildStockPncPositionLine(bool showOrders, const StockPncPosition *position, const std::string &symbol,
                                      const std::string &account, const StockPncMasterLink *master) {
  std::string line;
  if (showOrders && position)
    line = StockPncCaptionShares(position->todayQuantity) + " " + symbol + " @ $" +
           dov::FormatPriceTrimmed4(position->todayAverage) + " for " + account;
  if (master) {
    if (!line.empty())
      line += "  - ";
    line += "Linked to Master " + master->name + "-" + std::to_string(master->number);
  }
  // The cut comes last, so the tail of the master link goes first.
  if (line.size() > kStockPncPositionLineMax)
    line.resize(kStockPncPositionLineMax);
  return line;
}

StockPncPanelTexts BuildStockPncPositionPanel(const StockPncPosition *position) {
  const StockPncPosition p = position ? *position : StockPncPosition{};
  StockPncPanelTexts texts;
  texts.start = "Start\n" + StockPncCaptionShares(p.startQuantity) + "\n" + StockPncCaptionMoney(p.startMoney) + "\n";
  texts.intraday = "Intraday\n" + StockPncCaptionShares(p.todayQuantity) + "\n" + StockPncCaptionMoney(p.todayMoney) +
                   "\n" + StockPncCaptionMoney(p.todayProfitLoss);
  // Quantity and money are sums, but the net profit is taken from its own field.
  texts.net = "Net\n" + StockPncCaptionShares(p.startQuantity + p.todayQuantity) + "\n" +
              StockPncCaptionMoney(p.startMoney + p.todayMoney) + "\n" + StockPncCaptionMoney(p.netProfitLoss);
  return texts;
}

} // namespace qel
