#pragma once
// The book's quote lists as the symbol's stock quote record holds them: each
// market-maker or book entry that is still in its list becomes a quote of the
// list the book reads, with the record's reference and inside prices.
#include "app/trading/pnc/StockPncBook.h"

namespace dov {
class Tarv3Security;
}

namespace qel {

// Fills the input's quote lists and prices from the record (the lists are
// emptied first; the books, symbol and orders are the caller's).
void ReadStockPncQuoteLists(const dov::Tarv3Security &record, StockPncBookInput &input);

} // namespace qel
