/*
 * Decides whether a cross may go at its price and which displayed quotes have to be swept first.
 * BuildInfoForCross checks the request, compares the NBBO with the first counted row of each side,
 * then either accepts a price inside the market or walks the rows that stand ahead of it. All rows
 * pass through one reader, and the walks stop at the first price past their limit, so the lists
 * must run from best to worst. The optional XML snapshot is filled along the way, so a refusal can
 * leave it partly written.
 */
#include "app/trading/pnc/StockPncCrossInfo.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kCrossInfoSource = "StockPncCrossInfo";
constexpr const char *kCrossInfoInvalid = "Invalid cross parameters; cancelling order.";

// One displayed row as the cross check reads it.
struct StockPncCrossRow {
  // Only kQuote carries a usable price. kBlank has no price text, and kUnreadable means the price,
  // or the size of a counted row, could not be read.
  enum class Kind { kQuote, kMarket, kBlank, kUnreadable };
  Kind kind = Kind::kBlank;
  std::string mmid;      // cut to four characters
  std::string priceCell; // as displayed
  double price = 0.0;
  int32_t shares = 0;
  // False for ignored participants and for market and blank rows; the size is read only when this
  // is true.
  bool counts = false;
};

std::string StockPncCrossTrimUpper(std::string text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Reads row `row` of the list. A price or size cell that holds no number of
// its kind is logged; the row then reads as unreadable.
StockPncCrossRow StockPncReadCrossRow(const StockPncDisplayedRows &rows, int row, bool sizesInShares) {
  StockPncCrossRow read;
  const std::string label = rows.Cell(row, 0);
  read.priceCell = rows.Cell(row, 1);
  const std::string price = StockPncCrossTrimUpper(read.priceCell);
  if (price == "MKT") {
    read.kind = StockPncCrossRow::Kind::kMarket;
    return read;
  }
  if (price.empty())
    return read; // a placeholder row: no quote in it
  // Judged on the full label before it is cut, so a dash after the fourth character still excludes
  // the row.
  read.counts = !StockPncIgnoredParticipant(label);
  read.mmid = label.substr(0, 4);
  const auto number = dov::ReadPrice(price, "book price");
  if (!number) {
    BugOutLog(1, kCrossInfoSource, __LINE__, "%s", number.error().Describe().c_str());
    read.kind = StockPncCrossRow::Kind::kUnreadable;
    return read;
  }
  read.price = *number;
  read.kind = StockPncCrossRow::Kind::kQuote;
  // An ignored participant's row stays a quote with 0 shares, so its price can still end a walk.
  if (!read.counts)
    return read;
  const auto size = dov::ReadQuantity32(rows.Cell(row, 2), "book size");
  // Sizes not in shares are in hundreds. The product is taken in 64 bits so that a size of
  // 30,000,000, or 3,000,000,000 shares, is refused instead of overflowing.
  const int64_t shares = size ? static_cast<int64_t>(*size) * (sizesInShares ? 1 : 100) : -1;
  if (!size || shares > std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kCrossInfoSource, __LINE__, "%s",
              size ? "book size refused: past a share count" : size.error().Describe().c_str());
    read.kind = StockPncCrossRow::Kind::kUnreadable;
    return read;
  }
  read.shares = static_cast<int32_t>(shares);
  return read;
}

// Returns null only when the child cannot be added. A null `send` leaves that attribute out, so
// the caller can set it once the row's fate is known.
dov::XmlElement *StockPncRecordRow(dov::XmlElement &snapshot, const char *list, const StockPncCrossRow &row,
                                   const char *send) {
  dov::XmlElement *child = snapshot.AddChild(list);
  if (!child)
    return nullptr;
  child->SetAttribute("MM", row.mmid);
  child->SetAttribute("Price", row.priceCell);
  child->SetAttribute("Size", dov::FormatShort("%i", row.shares));
  if (send)
    child->SetAttribute("Send", send);
  return child;
}

void StockPncSetNbbo(const StockPncCrossMarket &market, dov::XmlElement *snapshot) {
  if (!snapshot)
    return;
  snapshot->SetAttribute("Ask", dov::FormatPriceText(market.ask));
  snapshot->SetAttribute("Bid", dov::FormatPriceText(market.bid));
}

// Records the counted rows at the NBBO from the top of one list; `beyond`
// tells a row past the NBBO. False when a row could not be recorded.
template <typename Beyond>
bool StockPncRecordNbboRows(const StockPncDisplayedRows *rows, bool sizesInShares, const char *list,
                            dov::XmlElement &snapshot, Beyond beyond) {
  // A null list reads as empty, which counts as success.
  const int count = rows ? rows->RowCount() : 0;
  for (int i = 0; i < count; ++i) {
    const StockPncCrossRow row = StockPncReadCrossRow(*rows, i, sizesInShares);
    // Must come before the price test: rows without a quote hold price 0, which would look like a
    // bid below the NBBO and end the walk early.
    if (row.kind != StockPncCrossRow::Kind::kQuote)
      continue;
    if (beyond(row.price))
      break;
    if (row.counts && !StockPncRecordRow(snapshot, list, row, "False"))
      return false;
  }
  return true;
}

// The first counted row's price must equal the best price exactly.
bool StockPncFirstRowAgrees(const StockPncDisplayedRows *rows, bool sizesInShares, double best, const char *side,
                            const std::string &symbol) {
  const int count = rows ? rows->RowCount() : 0;
  for (int i = 0; i < count; ++i) {
    const StockPncCrossRow row = StockPncReadCrossRow(*rows, i, sizesInShares);
    // Also passes over an unreadable price under an ignored label; a counted row that does not
    // read fails the check below.
    if (!row.counts)
      continue;
    if (row.kind != StockPncCrossRow::Kind::kQuote)
      return false; // logged by the reader
    // Exact comparison with no tolerance, and only this one row decides.
    if (row.price == best)
      return true;
    BugOutLog(1, kCrossInfoSource, __LINE__, "CStockPointNClick::CheckNBBOForCross: %s for %s is %f but 1st MM has %f",
              side, symbol.c_str(), best, row.price);
    return false;
  }
  BugOutLog(1, kCrossInfoSource, __LINE__, "CStockPointNClick::CheckNBBOForCross: No %s found",
            side[0] == 'B' ? "bids" : "offers");
  return false;
}

// Sets the message only; `ok` and the sweeps keep their defaults.
StockPncCrossInfo StockPncCrossRefused(std::string message) {
  StockPncCrossInfo info;
  info.message = std::move(message);
  return info;
}

} // namespace

// A row out of range gives empty text, which the row reader takes as a blank row.
std::string StockPncBookRowsShown::Cell(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  return StockPncBookCell(m_rows[static_cast<size_t>(row)], column);
}

// The names match exactly, including case; an empty label or one with a dash is ignored too.
bool StockPncIgnoredParticipant(const std::string &mmid) {
  static const std::set<std::string> kNames = {"1st", "2nd", "3rd", "4th", "5th", "NYLR"};
  return mmid.empty() || kNames.count(mmid) != 0 || mmid.find('-') != std::string::npos;
}

bool CheckNBBOForCross(const StockPncCrossMarket &market) {
  if (!market.securityKnown || market.bid >= market.ask)
    return false;
  // The asks are not looked at once the bids disagree, so at most one side is logged.
  return StockPncFirstRowAgrees(market.bids, market.sizesInShares, market.bid, "Bid", market.symbol) &&
         StockPncFirstRowAgrees(market.asks, market.sizesInShares, market.ask, "Ask", market.symbol);
}

bool SnapNBBO(const StockPncCrossMarket &market, dov::XmlElement *snapshot) {
  // Without a snapshot there is nothing to record, and that is no failure.
  if (!snapshot)
    return true;
  StockPncSetNbbo(market, snapshot);
  const bool bids = StockPncRecordNbboRows(market.bids, market.sizesInShares, "Bid", *snapshot,
                                           [&](double price) { return price < market.bid; });
  if (!bids || !StockPncRecordNbboRows(market.asks, market.sizesInShares, "Ask", *snapshot,
                                       [&](double price) { return price > market.ask; })) {
    BugOutLog(1, kCrossInfoSource, __LINE__, "CStockPointNClick::SnapNBBO: pNode is null");
    return false;
  }
  return true;
}

StockPncCrossInfo BuildInfoForCross(const StockPncCrossMarket &market, const StockPncCrossRequest &request,
                                    dov::XmlElement *snapshot) {
  // Matches "MKT" anywhere in the text but only in capitals, whereas a row's price cell is trimmed
  // and upper-cased first.
  const bool market_order = request.priceText.find("MKT") != std::string::npos;
  double price = 0.0;
  // Reads a leading number. Text that is empty or not a number is not logged here; the price stays
  // 0 and the next check refuses it unless it is a market order.
  const auto read = dov::ReadPrice(request.priceText, "cross price", dov::ReadMode::kPrefix);
  if (read)
    price = *read;
  else if (!market_order && read.error().fault != dov::NumberFault::kEmpty &&
           read.error().fault != dov::NumberFault::kNotANumber)
    BugOutLog(1, kCrossInfoSource, __LINE__, "%s", read.error().Describe().c_str());
  if ((price <= 0 && !market_order) || request.quantity <= 0 || !market.securityKnown) {
    BugOutLog(1, kCrossInfoSource, __LINE__, "CStockPointNClick::BuildInfoForCross- Invalid cross parameters");
    return StockPncCrossRefused(kCrossInfoInvalid);
  }
  if (!request.routesKnown) {
    BugOutLog(1, kCrossInfoSource, __LINE__, "CStockPointNClick::BuildInfoForCross- No routes found");
    return StockPncCrossRefused("No routes found; cancelling order.");
  }
  // Written before the market checks, so a cross refused by them still has the NBBO in its
  // snapshot.
  StockPncSetNbbo(market, snapshot);
  if (!request.noSweep) {
    // CheckNBBOForCross tests this as well; it comes first here to give a locked or crossed market
    // its own message.
    if (market.bid >= market.ask)
      return StockPncCrossRefused("Market locked or crossed; cancelling order.");
    if (!CheckNBBOForCross(market))
      return StockPncCrossRefused("NBBO does not match level 2 quote; cancelling order.");
  }

  StockPncCrossInfo info;
  info.remaining = request.quantity;
  // Both ends are included: with 10.00 bid and 10.05 asked, a cross at either price sweeps
  // nothing. If the snapshot fails here, `ok` is false and no message is set.
  if (market_order || (price >= market.bid && price <= market.ask)) {
    info.ok = SnapNBBO(market, snapshot);
    return info;
  }
  // The second test matters only in a crossed market, which noSweep lets through: with bid 10.05
  // and ask 10.00, a price of 10.02 is past both and is taken as a sell.
  const bool buy = price > market.ask && !(price < market.bid);
  info.side =
      buy ? StockPncSweepSide::kBuy : (request.shortSale ? StockPncSweepSide::kSellShort : StockPncSweepSide::kSell);
  const StockPncDisplayedRows *swept = buy ? market.asks : market.bids;
  const char *sweptName = buy ? "Ask" : "Bid";

  std::set<std::string> sweptNames;
  const int count = swept ? swept->RowCount() : 0;
  for (int i = 0; i < count; ++i) {
    const StockPncCrossRow row = StockPncReadCrossRow(*swept, i, market.sizesInShares);
    if (row.kind == StockPncCrossRow::Kind::kMarket || row.kind == StockPncCrossRow::Kind::kBlank)
      continue;
    if (row.kind == StockPncCrossRow::Kind::kUnreadable) {
      // Whether it stands ahead of the cross cannot be told: nothing goes.
      BugOutLog(1, kCrossInfoSource, __LINE__, "CStockPointNClick::BuildInfoForCross- row %d does not read", i);
      return StockPncCrossRefused(kCrossInfoInvalid);
    }
    // Rows at the cross price itself are not ahead of it: a buy at 10.10 sweeps asks below 10.10
    // only. Ignored participants end the walk too, as this comes before the `counts` test.
    if (buy ? row.price >= price : row.price <= price)
      break;
    if (!row.counts)
      continue;
    // Recorded before the decision, so a row that causes the refusal below stays in the snapshot
    // without a "Send".
    dov::XmlElement *child = snapshot ? StockPncRecordRow(*snapshot, sweptName, row, nullptr) : nullptr;
    // True when the route ends in the maker's name, as "XABCD" does for "ABCD". The name is not
    // empty here, since an empty label does not count.
    const bool routeIsThisMaker =
        request.route.size() >= row.mmid.size() &&
        request.route.compare(request.route.size() - row.mmid.size(), row.mmid.size(), row.mmid) == 0;
    // Each maker is swept once, at its first row; later rows under the same name are recorded as
    // not sent and take nothing from the remaining quantity.
    if (sweptNames.count(row.mmid) != 0 || routeIsThisMaker) {
      if (child)
        child->SetAttribute("Send", "False");
      continue;
    }
    // A row is taken whole or the cross is refused. With 1000 to cross, a row of 300 leaves 700; a
    // following row of 800 refuses, while one of 700 fits and leaves 0.
    if (!request.noSweep && row.shares > info.remaining)
      return StockPncCrossRefused("Quantity does not sweep market at better prices; cancelling order.");
    sweptNames.insert(row.mmid);
    info.sweeps.push_back({row.mmid, row.shares, row.price});
    info.remaining -= row.shares;
    if (child)
      child->SetAttribute("Send", "True");
  }

  // The side not swept is read only for the snapshot, down to its NBBO price. A row that cannot be
  // recorded is logged and does not stop the cross, whereas SnapNBBO reports it as a failure.
  if (snapshot) {
    const char *otherName = buy ? "Bid" : "Ask";
    const StockPncDisplayedRows *other = buy ? market.bids : market.asks;
    const int others = other ? other->RowCount() : 0;
    for (int i = 0; i < others; ++i) {
      const StockPncCrossRow row = StockPncReadCrossRow(*other, i, market.sizesInShares);
      if (row.kind != StockPncCrossRow::Kind::kQuote)
        continue;
      if (buy ? row.price < market.bid : row.price > market.ask)
        break;
      if (row.counts && !StockPncRecordRow(*snapshot, otherName, row, "False"))
        BugOutLog(1, kCrossInfoSource, __LINE__, "CStockPointNClick::BuildInfoForCross: Could not set NBBO info");
    }
  }
  info.ok = true;
  return info;
}

} // namespace qel
