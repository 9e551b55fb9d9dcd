#pragma once
// The market check before a cross or a sweep and print, built without the
// window: the book's bid and ask lists are read as they are displayed, the
// national best bid and offer must agree with them, and a cross priced
// through the far side of the book gets its sweep list (one
// immediate-or-cancel order per market participant ahead of the cross
// price). The same pass records the NBBO and the book rows around it in the
// "CrossSnapshot" element sent to the order router.
#include <cstdint>
#include <string>
#include <vector>

#include "app/trading/pnc/StockPncBook.h"

namespace dov {
class XmlElement;
}

namespace qel {

// A book list as the trader sees it: column 0 the market participant, 1 the
// price, 2 the size in lots (or shares, see StockPncCrossMarket); the best
// price in the top row.
class StockPncDisplayedRows {
public:
  virtual ~StockPncDisplayedRows() = default;
  virtual int RowCount() const = 0;
  virtual std::string Cell(int row, int column) const = 0;
};

// The window's side rows, displayed through StockPncBookCell.
class StockPncBookRowsShown final : public StockPncDisplayedRows {
public:
  explicit StockPncBookRowsShown(const std::vector<BookRow> &rows) : m_rows(rows) {}
  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  std::string Cell(int row, int column) const override;

private:
  const std::vector<BookRow> &m_rows;
};

// One order of the sweep list, in the order found.
struct StockPncSweepEntry {
  std::string mmid; // at most four characters
  int32_t size = 0; // shares
  double price = 0.0;
  bool operator==(const StockPncSweepEntry &) const = default;
};

// The security and the two lists the check reads.
struct StockPncCrossMarket {
  std::string symbol;
  bool securityKnown = false;
  double bid = 0.0, ask = 0.0; // the security's best bid and offer
  // Canadian, "-M" and OTC symbols show shares; others lots of 100.
  bool sizesInShares = false;
  const StockPncDisplayedRows *bids = nullptr;
  const StockPncDisplayedRows *asks = nullptr;
};

struct StockPncCrossRequest {
  std::string priceText;
  std::string route;
  int32_t quantity = 0;
  bool shortSale = false;  // the cross pane's "Short" box
  bool noSweep = false;    // the list is built for the record only
  bool routesKnown = true; // the document's route map is not empty
};

// Sweep sides, in the order dialect's codes; kNone: nothing to sweep.
enum class StockPncSweepSide : char { kNone = 0, kBuy = '1', kSell = '2', kSellShort = '5' };

struct StockPncCrossInfo {
  bool ok = false;
  // The OK box's text of a refusal (the caller shows it); empty when the
  // refusal was only logged.
  std::string message;
  int32_t remaining = 0; // the quantity less every swept size
  StockPncSweepSide side = StockPncSweepSide::kNone;
  std::vector<StockPncSweepEntry> sweeps;
};

// A market participant that is never swept, recorded or used for the NBBO
// check: empty, "1st" to "5th", "NYLR", or holding a '-'.
bool StockPncIgnoredParticipant(const std::string &mmid);

// The sweep list and snapshot rows; snapshot may be null.
StockPncCrossInfo BuildInfoForCross(const StockPncCrossMarket &market, const StockPncCrossRequest &request,
                                    dov::XmlElement *snapshot);
// True when the first counted row of each list shows the security's best
// price (logged otherwise).
bool CheckNBBOForCross(const StockPncCrossMarket &market);
// "Ask", "Bid" and the rows at the NBBO; false (logged) when a row could not
// be recorded.
bool SnapNBBO(const StockPncCrossMarket &market, dov::XmlElement *snapshot);

} // namespace qel
