#pragma once
// What the menu commands and the windows read of the document's enable
// state, and the main frame's order bar reset they ask for: a role the
// document's services offer (DocumentServices.h).
namespace qel {

// What the menu commands are enabled on, read afresh for every test. The
// blotter's conditions (blotter or notices view active, a selected row and
// the selection flags) come with the blotter and are not here yet.
struct DocumentEnableState {
  bool optionsOnly = false;        // started with "-optionsonly"
  bool noOptionsTrader = false;    // the trader change said "NoOpt" Y
  bool fxEnabled = false;          // the out-queue update named "FXTRADE"
  bool stockQuotesShown = false;   // level 1 of any stock market
  bool optionQuotesShown = false;  // option quotes
  bool anyQuotesShown = false;     // any of the fifteen show flags
  bool stockFeedSet = false;       // any stock level 1, book or tops
  bool optionFeedSet = false;      // options, FX or an index
  bool backupOrderServers = false; // a backup order router was named
  bool backupQuoteServers = false; // a backup router or quote machine was named
  bool bookQueue = false;          // "Rir" "UseBookQueue" at start
};

// What the menu commands read of the document's enable state, and the main
// frame's order bar reset they ask for.
class DocumentCommandState {
public:
  virtual ~DocumentCommandState() = default;
  virtual DocumentEnableState EnableState() const = 0;
  virtual void PostOrderBarReset() = 0;
};

} // namespace qel
