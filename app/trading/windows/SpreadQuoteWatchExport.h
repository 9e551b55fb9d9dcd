#pragma once
// The spread ticket's "Add to Quote Watch": the spread being built becomes
// one quotable multileg symbol, put into one of the trader's saved
// integrated quote watches ("IQW1" to "IQW15"): into the open window of that
// watch, or into its saved "Symbols", after which the watch is opened.
#include <string>
#include <vector>

#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

inline constexpr int kSavedQuoteWatches = 15;

// One leg as the multileg symbol takes it.
struct QuoteWatchExportLeg {
  char side = '1'; // '1' buy, '2' sell
  int ratio = 1;
  std::string quoteSymbol;
  bool operator==(const QuoteWatchExportLeg &) const = default;
};

// What the export asks of the station, answered by the frame.
class SpreadQuoteWatchView {
public:
  virtual ~SpreadQuoteWatchView() = default;
  // A new user-defined multileg security of the legs; its symbol, empty when
  // none could be made.
  virtual std::string MakeMultilegSymbol(const std::vector<QuoteWatchExportLeg> &legs) = 0;
  // Adds the symbol as a new row of the open integrated quote watch of that
  // title; false when no such window is open.
  virtual bool AddToOpenQuoteWatch(const std::string &title, const std::string &symbol) = 0;
  // Opens saved watch i (1..15) with its saved symbols.
  virtual void OpenSavedQuoteWatch(int watch) = 0;
};

// One entry per saved watch whose "DisplayName" is not empty: id i, text
// the display name, in ascending i.
std::vector<plat::PopupMenuItem> SavedQuoteWatchMenu();
// The ticket shows its button only while a saved watch exists.
bool HasSavedQuoteWatch();

enum class QuoteWatchExport { kNothing, kNoSymbol, kAddedToOpenWatch, kSavedAndOpened, kNotSaved };

// A symbol into saved watch i (1..15): a row of its open window, else the
// end of its saved "Symbols" (blanks as "_"), after which the watch opens.
// A watch without a name takes nothing.
QuoteWatchExport AddToSavedQuoteWatch(int watch, const std::string &symbol, SpreadQuoteWatchView &view);

// The menu under the owner's button, then the export of the legs to the
// chosen watch. Dismissed, or a watch whose name went meanwhile: nothing,
// and no multileg security is made.
QuoteWatchExport ExportSpreadToQuoteWatch(plat::CWndModel &owner, int button,
                                          const std::vector<QuoteWatchExportLeg> &legs, SpreadQuoteWatchView &view);

} // namespace qel
