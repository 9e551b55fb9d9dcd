#include "app/trading/pnc/StockPncRecordBook.h"

#include <utility>

#include "libdov/pubsub/common/Tarv3Records.h"

namespace qel {

namespace {

// Each list of the book and the record's member that holds it.
constexpr std::pair<StockPncBookList, dov::Tarv3Security::Member> kStockPncRecordLists[] = {
    {StockPncBookList::kArca, dov::Tarv3Security::kArB},
    {StockPncBookList::kPink, dov::Tarv3Security::kNdv},
    {StockPncBookList::kNasdaq, dov::Tarv3Security::kIsB},
    {StockPncBookList::kRegionalMM, dov::Tarv3Security::kMmS},
    {StockPncBookList::kRegionalMC, dov::Tarv3Security::kMcS},
    {StockPncBookList::kNyse, dov::Tarv3Security::kNoB},
    {StockPncBookList::kToronto, dov::Tarv3Security::kReB},
    {StockPncBookList::kMexico, dov::Tarv3Security::kXpq},
    {StockPncBookList::kBats, dov::Tarv3Security::kInB},
    {StockPncBookList::kIex, dov::Tarv3Security::kIex},
};

} // namespace

void ReadStockPncQuoteLists(const dov::Tarv3Security &record, StockPncBookInput &input) {
  for (const auto &[list, member] : kStockPncRecordLists) {
    std::vector<StockPncQuote> &quotes = input.List(list);
    quotes.clear();
    for (const dov::Tarv3MktMaker *entry : record.Makers(member).Items()) {
      // An entry that left the book is no quote.
      if (!entry || entry->IsDeleted())
        continue;
      const dov::MktMakerValues &v = entry->GetValues();
      quotes.push_back({.name = v.MMid,
                        .bidPrice = v.MB,
                        .askPrice = v.MA,
                        .bidSize = v.Mz,
                        .askSize = v.My,
                        .bidState = v.Bri,
                        .askState = v.Ari,
                        .condition = v.f9537});
    }
  }
  const dov::SecurityValues &values = record.GetValues();
  input.referenceBid = values.LBp;
  input.referenceAsk = values.LAp;
  input.bid = values.vBp;
  input.ask = values.vAp;
}

} // namespace qel
