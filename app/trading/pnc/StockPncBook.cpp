/*
 * Turns one stock's quotes, reference prices and own orders into the rows of a book display.
 * BuildBookRows collects both sides, marks venue sizes that would count twice, adds reference and
 * order rows, sorts, and on request joins rows of equal price. ApplyBookSide then filters, limits
 * and colours a sorted side, while BuildLadder merges two sides into one price list that refers to
 * their rows by index, so a ladder is good only for the lists it was built from. The cell
 * functions turn either kind of row into text. The work area inside StockPncSides carries the
 * removal marks from step to step and keeps its storage between builds.
 */
#include "app/trading/pnc/StockPncBook.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SettingsTable.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr TextSettingRow kStockPncColorSchemeRow = TextRow("PointNClick", "ColorScheme", "Single");
constexpr const char *kStockPncPlaceholderName = "XXXX";
constexpr const char *kStockPncReferenceName = "NYLR";
constexpr const char *kStockPncOrderName = "ORDER";
constexpr const char *kStockPncAggregateName = "MBP";
constexpr size_t kStockPncLabelMax = 31;

bool StockPncStartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

bool StockPncEndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool StockPncContains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// A new row named by a quote: an empty name or a leading part of "XXXX" is a
// placeholder.
BookRow StockPncNewRow(const std::string &name) {
  BookRow row;
  // The test asks whether the name begins "XXXX", not the reverse: "XX" becomes a placeholder and
  // "XXXXX" does not.
  if (name.empty() || StockPncStartsWith(kStockPncPlaceholderName, name)) {
    row.name = kStockPncPlaceholderName;
    row.state = 1;
    return row;
  }
  row.name = name;
  row.display = name;
  return row;
}

// Makes one side's row of a quote. The label and the quote's own state replace what StockPncNewRow
// set, so a placeholder can end up with state 0 here; its name stays "XXXX", and later steps go by
// that name.
BookRow StockPncQuoteRow(const StockPncQuote &quote, const std::string &label, bool bid) {
  BookRow row = StockPncNewRow(quote.name);
  row.display = label;
  row.price = bid ? quote.bidPrice : quote.askPrice;
  row.size = bid ? quote.bidSize : quote.askSize;
  row.state = bid ? quote.bidState : quote.askState;
  row.condition = quote.condition;
  return row;
}

// Adds the row's size to the first row at its price, or appends it.
void StockPncMergeRow(std::vector<BookRow> &rows, BookRow row) {
  // Only the size is added up: name, label, state and condition stay those of the first row at the
  // price. The tolerance lets prices that differ by rounding alone meet.
  for (BookRow &at : rows) {
    if (std::fabs(at.price - row.price) < 0.000001) {
      at.size += row.size;
      return;
    }
  }
  rows.push_back(std::move(row));
}

// The steps of one build, working on the caller's input and sides by reference. They depend on
// their order: the removal marks go by row index, so whatever puts rows in front later has to
// shift the marks as well.
struct StockPncBuilder {
  const StockPncBookInput &in;
  StockPncSides &sides;

  bool Holds(StockPncBookList list) const { return !in.List(list).empty(); }

  // Each quote that is not skipped gives a row to both sides, even where one side has no price or
  // size; ApplyBookSide drops such rows. The names set receives the labels, not the raw quote
  // names. The filter is a plain function pointer, so it cannot capture and gets the builder
  // handed in.
  void AddQuotes(StockPncBookList list, bool merge, std::set<std::string> *names,
                 bool (*skip)(const StockPncBuilder &, const StockPncQuote &)) {
    for (const StockPncQuote &quote : in.List(list)) {
      if (skip && skip(*this, quote))
        continue;
      const std::string label = GetMarketCentreLabel(quote, in.symbol, in.mbp);
      if (names)
        names->insert(label);
      if (merge) {
        StockPncMergeRow(sides.bids, StockPncQuoteRow(quote, label, true));
        StockPncMergeRow(sides.asks, StockPncQuoteRow(quote, label, false));
      } else {
        sides.bids.push_back(StockPncQuoteRow(quote, label, true));
        sides.asks.push_back(StockPncQuoteRow(quote, label, false));
      }
    }
  }

  // A regional quote of a venue whose own book is on and holds quotes is
  // counted there.
  bool RegionalCountedElsewhere(const std::string &name) const {
    // A book that is switched on but empty does not count: the regional quote then stays, or the
    // venue would be missing from the display.
    const StockPncBooks &b = in.books;
    if (name == "ARCA" || name == "ARCX")
      return b.arca && Holds(StockPncBookList::kArca);
    if (name == "NSDQ" || name == "ISLD" || name == "INET" || name == "OTC")
      return b.nasdaq && Holds(StockPncBookList::kNasdaq);
    if (name == "BATS")
      return b.bats && Holds(StockPncBookList::kBats);
    if (name == "NYSE")
      return b.nyse && Holds(StockPncBookList::kNyse);
    if (name == "IEX")
      return b.iex && Holds(StockPncBookList::kIex);
    return false;
  }

  // The order of the books is visible in the result, because the sort keeps arrival order among
  // rows of equal price and state: an ARCA row stands before a Nasdaq one. Toronto, Mexico and
  // BATS are merged by price as they arrive when mbp is set.
  void Quotes(std::set<std::string> *nasdaqNames) {
    const StockPncBooks &b = in.books;
    if (b.arca)
      AddQuotes(StockPncBookList::kArca, false, nullptr, nullptr);
    // Pink quotes whose name begins with "ARCA" are left out while the ARCA book itself supplies
    // rows.
    if (b.pink)
      AddQuotes(StockPncBookList::kPink, false, nullptr, [](const StockPncBuilder &self, const StockPncQuote &q) {
        return self.in.books.arca && self.Holds(StockPncBookList::kArca) && StockPncStartsWith(q.name, "ARCA");
      });
    if (b.nasdaq)
      AddQuotes(StockPncBookList::kNasdaq, false, nasdaqNames, nullptr);
    if (b.regional) {
      const auto elsewhere = [](const StockPncBuilder &self, const StockPncQuote &q) {
        return self.RegionalCountedElsewhere(q.name);
      };
      AddQuotes(StockPncBookList::kRegionalMM, false, nullptr, elsewhere);
      AddQuotes(StockPncBookList::kRegionalMC, false, nullptr, elsewhere);
    }
    if (b.nyse)
      AddQuotes(StockPncBookList::kNyse, false, nullptr, nullptr);
    if (b.toronto)
      AddQuotes(StockPncBookList::kToronto, in.mbp, nullptr, nullptr);
    if (b.mexico)
      AddQuotes(StockPncBookList::kMexico, in.mbp, nullptr, nullptr);
    if (b.bats)
      AddQuotes(StockPncBookList::kBats, in.mbp, nullptr, nullptr);
    if (b.iex)
      AddQuotes(StockPncBookList::kIex, false, nullptr, nullptr);
  }

  void Rsp() {
    for (const RSPQuote &quote : in.rspQuotes) {
      BookRow row = StockPncNewRow(quote.name);
      row.state = 1;
      // A price or a size alone is enough for a row; a side with neither gets none, unlike the two
      // rows a quote gives in AddQuotes.
      if (quote.bidPrice != 0.0 || quote.bidSize != 0) {
        BookRow bid = row;
        bid.price = quote.bidPrice;
        bid.size = quote.bidSize;
        sides.bids.push_back(std::move(bid));
      }
      if (quote.offerPrice != 0.0 || quote.offerSize != 0) {
        row.price = quote.offerPrice;
        row.size = quote.offerSize;
        sides.asks.push_back(std::move(row));
      }
    }
  }

  // Decides what happens to an aggregate smaller than the venue's row: kAlwaysRemove drops it,
  // kKeepSmaller leaves it standing. An aggregate of equal size goes under both.
  enum class Rule { kAlwaysRemove, kKeepSmaller };

  // The aggregate row against the first venue row at its exact price.
  // The aggregate row against the first venue row at its exact price. A
  // removed row is only marked here; the sort leaves it out.
  static void DoubleCount(std::vector<BookRow> &rows, std::vector<char> &removed, const char *aggregate,
                          std::initializer_list<std::string_view> venues, Rule rule) {
    removed.resize(rows.size(), 0);
    size_t agg = 0;
    // Finds the first row of that name not yet marked; further rows of the same name are left as
    // they are.
    while (agg < rows.size() && (removed[agg] || rows[agg].name != aggregate))
      ++agg;
    if (agg == rows.size())
      return;
    const double price = rows[agg].price;
    size_t venue = 0;
    for (; venue < rows.size(); ++venue) {
      const BookRow &r = rows[venue];
      if (removed[venue] || r.state == 0 || r.price != price)
        continue;
      if (std::any_of(venues.begin(), venues.end(),
                      [&](std::string_view code) { return StockPncStartsWith(r.name, code); }))
        break;
    }
    if (venue == rows.size())
      return;
    // With NSDQ 500 and INET 300 at one price, the NSDQ row is marked and a copy with 200 goes to
    // the end, so the two still add up to 500. With NSDQ 300 and INET 500 the NSDQ row goes. An
    // ADFN of 300 against an EDGX of 500 stays, as its rule keeps the smaller one.
    const int64_t aggregateSize = rows[agg].size;
    const int64_t venueSize = rows[venue].size;
    if (aggregateSize > venueSize) {
      BookRow copy = rows[agg];
      copy.size = aggregateSize - venueSize;
      removed[agg] = 1;
      rows.push_back(std::move(copy));
      removed.push_back(0);
    } else if (rule == Rule::kAlwaysRemove || aggregateSize == venueSize) {
      removed[agg] = 1;
    }
  }

  // Runs after the quotes and before the reference and order rows, so the marks start with one
  // entry per quote row and own orders are never weighed against a venue.
  void DoubleCounting() {
    sides.work.removedBids.assign(sides.bids.size(), 0);
    sides.work.removedAsks.assign(sides.asks.size(), 0);
    const auto rule = [this](const char *aggregate, std::initializer_list<std::string_view> venues, Rule r) {
      DoubleCount(sides.bids, sides.work.removedBids, aggregate, venues, r);
      DoubleCount(sides.asks, sides.work.removedAsks, aggregate, venues, r);
    };
    rule("NAQS", {"INET"}, Rule::kAlwaysRemove);
    rule("NSDQ", {"INET"}, Rule::kAlwaysRemove);
    rule("ADFN", {"EDGX", "EDGA"}, Rule::kKeepSmaller);
    if (in.symbol.Listed())
      rule("OTC", {"INET"}, Rule::kKeepSmaller);
  }

  void References() {
    if (!in.symbol.Listed() || !in.books.nyse)
      return;
    const auto reference = [](double price) {
      BookRow row = StockPncNewRow(kStockPncReferenceName);
      row.price = price;
      // The negative size is a marker: it passes the test for size 0 in ApplyBookSide, and the
      // cell functions never print it.
      row.size = -1;
      row.state = 1;
      return row;
    };
    // First in its list: before every quote of the same price and state.
    if (in.referenceBid != 0.0) {
      sides.bids.insert(sides.bids.begin(), reference(in.referenceBid));
      // The mark list has to grow at the front too, or each mark would point one row too early and
      // the sort would drop the wrong rows.
      sides.work.removedBids.insert(sides.work.removedBids.begin(), 0);
    }
    if (in.referenceAsk != 0.0) {
      sides.asks.insert(sides.asks.begin(), reference(in.referenceAsk));
      sides.work.removedAsks.insert(sides.work.removedAsks.begin(), 0);
    }
  }

  bool ShowsOrder(const StockPncOwnOrder &order) const {
    if (order.securityType != 'S')
      return false;
    const bool wholeShares = in.symbol.Canadian() || in.symbol.MarketSuffixM();
    // Sizes count in hundreds except for Canadian and "-M" symbols: 99 shares left are hidden and
    // 100 show as 1, while for the exceptions a single share is enough.
    if ((wholeShares ? order.leaves : order.leaves / 100) < 1)
      return false;
    if (order.master || StockPncContains(order.priceText, "STP") || StockPncContains(order.priceText, "MKT CLO"))
      return false;
    std::string route = order.route;
    // Upper-cased first, so "man" is hidden like "MAN". The unsigned char parameter matters
    // because toupper is undefined for negative values.
    std::transform(route.begin(), route.end(), route.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (route == "MAN" || (route.size() >= 4 && StockPncEndsWith(route, "MAN")))
      return false;
    return order.overrideCode.empty();
  }

  // A number at the start of the price text wins over everything else. Without one, "MKT" gives
  // the market price, and a peg code under "P" overrides that: with a bid of 10.00 and an ask of
  // 10.10, "M" gives 10.05. If nothing applies the price stays 0, and ApplyBookSide drops such a
  // row within its depth limit.
  double OrderPrice(const StockPncOwnOrder &order) const {
    const dov::NumberOr<double> read = dov::ReadPrice(order.priceText, "order price", dov::ReadMode::kPrefix);
    double price = read.ok() ? read.value() : 0.0;
    if (price != 0.0)
      return price;
    // The signs fit the sort: bids run highest first and asks lowest first, so plus for a buy and
    // minus for a sell both pull the row forward.
    if (StockPncContains(order.priceText, "MKT"))
      price = order.buy ? kStockPncMarketPrice : -kStockPncMarketPrice;
    const std::string peg = FindTokenValueString("P", order.customerExtra);
    if (!peg.empty()) {
      if (peg[0] == 'A')
        price = in.ask;
      else if (peg[0] == 'B')
        price = in.bid;
      else if (peg[0] == 'M')
        price = (in.ask + in.bid) * 0.5;
    }
    return price;
  }

  void Orders() {
    if (!in.showOrders)
      return;
    const bool wholeShares = in.symbol.Canadian() || in.symbol.MarketSuffixM();
    for (const StockPncOwnOrder &order : in.orders) {
      if (!ShowsOrder(order))
        continue;
      BookRow row = StockPncNewRow(kStockPncOrderName);
      // The "-" between branch and sequence has a second use: AggregateBookByPriceInPlace keeps
      // rows apart whose display holds one, so own orders stay separate lines.
      row.display = (order.routeDisplay.empty() ? order.route : order.routeDisplay) + " (" + order.branch + "-" +
                    std::to_string(order.sequence) + ")";
      row.size = wholeShares ? order.leaves : order.leaves / 100;
      row.state = 1;
      row.orderKey = order.key;
      row.price = OrderPrice(order);
      (order.buy ? sides.bids : sides.asks).push_back(std::move(row));
    }
  }

  // By quote state, then stably by price: one stable sort on (price, state)
  // keeps rows of equal price and state in arrival order. The keys are
  // sorted and the rows moved once; rows marked removed are left out.
  static void Sort(std::vector<BookRow> &rows, const std::vector<char> &removed, bool highestFirst,
                   StockPncSides::Work &work) {
    work.keys.clear();
    // Order rows were appended after the marks were made and have none; an index past the marks
    // counts as kept.
    for (size_t i = 0; i < rows.size(); ++i)
      if (i >= removed.size() || !removed[i])
        work.keys.push_back({rows[i].price, rows[i].state, static_cast<uint32_t>(i)});
    std::stable_sort(work.keys.begin(), work.keys.end(),
                     [highestFirst](const StockPncSides::Work::Key &a, const StockPncSides::Work::Key &b) {
                       if (a.price != b.price)
                         return highestFirst ? a.price > b.price : a.price < b.price;
                       return a.state < b.state;
                     });
    // The swap leaves the old row storage in the work area for the next sort. The moved-from rows
    // it holds are cleared here before they are used again.
    work.rows.clear();
    for (const StockPncSides::Work::Key &key : work.keys)
      work.rows.push_back(std::move(rows[key.index]));
    rows.swap(work.rows);
  }
};

} // namespace

std::array<StockPncColour, 7> StockPncDepthColours(const std::string &scheme) {
  if (scheme == "Pastel")
    return {0xFFC080, 0xC0C0C0, 0x80FFFF, 0xA6D2FF, 0x80FFC0, 0xFFAAAA, 0xCBC0FF};
  if (scheme == "Primary")
    return {0x00FFFF, 0x00FF00, 0xFFFF00, 0x0000FF, 0xC0C0C0, 0x0080FF, 0xFF00FF};
  // Any name other than the two above gets this set, which includes the setting's default
  // "Single".
  return {0xFFE1E1, 0xFFC8C8, 0xFFAFAF, 0xFF9696, 0xFF7D7D, 0xFF6464, 0xFF4B4B};
}

std::array<StockPncColour, 7> LoadPointNClickColorScheme() {
  return StockPncDepthColours(ReadSetting(kStockPncColorSchemeRow));
}

bool StockPncSymbolFacts::Canadian() const { return StockPncEndsWith(symbol, "-T") || StockPncEndsWith(symbol, "-V"); }

bool StockPncSymbolFacts::MarketSuffixM() const {
  // The last dash must be followed by exactly one "M": "ABC-M" fits, "ABC-MX" does not.
  const size_t dash = symbol.rfind('-');
  return dash != std::string::npos && dash + 2 == symbol.size() && symbol.back() == 'M';
}

// The steps build on each other. A foreign "BATS_1" first becomes "EBST_1" and then "EBST*";
// "INET_1" becomes "NSDQ*". The underscore test comes before the Nasdaq branch, so a name
// shortened to a star never gets a condition letter.
std::string GetMarketCentreLabel(const StockPncQuote &quote, const StockPncSymbolFacts &symbol, bool mbp) {
  std::string text = quote.name.substr(0, kStockPncLabelMax);
  if (symbol.Foreign() && StockPncStartsWith(text, "BATS"))
    text.replace(0, 4, "EBST");
  if (text.size() > 4 && text[4] == '_') {
    if (StockPncStartsWith(text, "INET"))
      text.replace(0, 4, "NSDQ");
    return text.substr(0, 4) + "*";
  }
  if (symbol.nasdaq) {
    // Added only while there is room, so the label stays within 31 characters.
    if (quote.condition != ' ' && quote.condition != '\0' && text.size() < kStockPncLabelMax)
      text += quote.condition;
    return text;
  }
  if (symbol.Canadian() || symbol.MarketSuffixM() || symbol.Foreign()) {
    // With mbp every venue of the market shares one label. Otherwise the name is cut at its first
    // underscore, "ABC_1" to "ABC"; one in fifth place was dealt with above.
    if (mbp)
      return symbol.Canadian() ? "XTSE*" : symbol.MarketSuffixM() ? "XMEX*" : "EBST*";
    const size_t cut = text.find('_');
    return cut == std::string::npos ? text : text.substr(0, cut);
  }
  return text;
}

std::vector<BookRow> AggregateBookByPrice(const std::vector<BookRow> &rows) {
  std::vector<BookRow> out(rows);
  AggregateBookByPriceInPlace(out);
  return out;
}

// Needs rows sorted by price, since a row is compared only with the last aggregated one. Sizes 3
// and 2 at 10.00 and 1 at 9.99 become 5 and 1. Rows with state 0 drop out.
void AggregateBookByPriceInPlace(std::vector<BookRow> &rows) {
  // The output never outgrows the rows read so far: it is written over them.
  size_t written = 0;
  size_t last = SIZE_MAX;
  for (size_t i = 0; i < rows.size(); ++i) {
    BookRow &row = rows[i];
    if (row.state == 0)
      continue;
    // Rows kept apart do not touch last, so quotes before and after an own order at the same price
    // still add up in one row.
    const bool apart = row.name == kStockPncReferenceName || StockPncContains(row.display, "-");
    if (!apart && last != SIZE_MAX && rows[last].price == row.price) {
      rows[last].size += row.size;
      continue;
    }
    // Moving a row onto itself could empty its strings.
    if (written != i)
      rows[written] = std::move(row);
    if (!apart) {
      rows[written].display = kStockPncAggregateName;
      last = written;
    }
    ++written;
  }
  rows.resize(written);
}

StockPncSides BuildBookRows(const StockPncBookInput &input, std::set<std::string> *nasdaqNames) {
  StockPncSides sides;
  BuildBookRows(input, sides, nasdaqNames);
  return sides;
}

// The caller can pass the same sides again and again. New labels are added to nasdaqNames, which
// is not cleared here, and in rspMode nothing is added to it.
void BuildBookRows(const StockPncBookInput &input, StockPncSides &sides, std::set<std::string> *nasdaqNames) {
  // The rows of the last build go; their storage is kept for this one.
  sides.bids.clear();
  sides.asks.clear();
  StockPncBuilder b{input, sides};
  if (input.rspMode) {
    b.Rsp();
  } else {
    b.Quotes(nasdaqNames);
  }
  b.DoubleCounting();
  b.References();
  b.Orders();
  StockPncBuilder::Sort(sides.bids, sides.work.removedBids, true, sides.work);
  StockPncBuilder::Sort(sides.asks, sides.work.removedAsks, false, sides.work);
  // Comes after the sort, which puts equal prices next to each other.
  if (input.mbp || input.ladder) {
    AggregateBookByPriceInPlace(sides.bids);
    AggregateBookByPriceInPlace(sides.asks);
  }
}

// Walks the sorted side once, dropping, colouring and counting rows, and returns the position of
// the row to select, or -1.
int ApplyBookSide(std::vector<BookRow> &rows, StockPncSide side, const StockPncSideView &view,
                  const StockPncBookColours &colours) {
  const auto listed = [](const std::vector<std::string> &list, const std::string &id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  // Kept rows are written over the rows already walked.
  size_t kept = 0;
  int counted = 0;
  int level = 0;
  bool anyDepthRow = false;
  double lastDepthPrice = 0.0;
  int byOrder = -1;
  int byPrice = -1;
  size_t i = 0;
  // Depth counts quote, tracked and reference rows; placeholders and own orders pass without using
  // it up.
  for (; i < rows.size() && counted < view.depth; ++i) {
    BookRow &row = rows[i];
    // The hide and show lists are matched on the first four characters of the name, so a longer
    // entry in them never matches.
    const std::string id = row.name.substr(0, 4);
    if (listed(view.hide, id) || (!view.show.empty() && !listed(view.show, id)) || row.price == 0.0 || row.size == 0 ||
        row.state == 0)
      continue;
    if (!view.tracked.empty() && StockPncStartsWith(row.display, view.tracked)) {
      row.colour = kStockPncTrackedColour;
      ++counted;
    } else if (row.name == kStockPncReferenceName) {
      row.colour = kStockPncReferenceColour;
      ++counted;
    } else if (row.name == kStockPncPlaceholderName) {
      row.colour = kStockPncPlaceholderColour;
    } else if (!row.orderKey.empty()) {
      row.colour = colours.userOrderBack;
    } else {
      // The colour moves on when the price changes, not with each row: 10.00, 10.00, 9.99 take
      // levels 0, 0, 1. After the last colour it starts again at the first.
      if (anyDepthRow && row.price != lastDepthPrice)
        level = (level + 1) % static_cast<int>(colours.depth.size());
      anyDepthRow = true;
      lastDepthPrice = row.price;
      row.colour = colours.depth[static_cast<size_t>(level)];
      ++counted;
    }
    // The position in the shortened list, which is the one the caller sees, not the position
    // before filtering.
    const int index = static_cast<int>(kept);
    // The price match is overwritten by each further row that fits, so the deepest one remains:
    // asks of 10.01, 10.02 and 10.05 with 10.03 selected give the row at 10.02.
    if (!view.selectedOrderKey.empty() && row.orderKey == view.selectedOrderKey)
      byOrder = index;
    else if (row.orderKey.empty() && view.selectedPrice > 0.0 &&
             (side == StockPncSide::kAsk ? row.price <= view.selectedPrice : row.price >= view.selectedPrice))
      byPrice = index;
    if (kept != i)
      rows[kept] = std::move(row);
    ++kept;
  }
  // Past the depth limit only own orders stay.
  for (; i < rows.size(); ++i) {
    if (rows[i].orderKey.empty())
      continue;
    rows[i].colour = colours.userOrderBack;
    if (kept != i)
      rows[kept] = std::move(rows[i]);
    ++kept;
  }
  rows.resize(kept);
  // The selected order wins over the price match.
  return byOrder >= 0 ? byOrder : byPrice;
}

// The height of one row is the difference between a list with one row and an empty one. A client
// height of 205 with 5 and 25 leaves room for (205 - 5) / 20 = 10 rows, so 5 a side; 9 rows also
// give 5, as an odd count is rounded up.
int StockPncLadderRowsPerSide(int clientHeight, int emptyListHeight, int oneRowListHeight) {
  // Equal heights would divide by zero below.
  if (oneRowListHeight == emptyListHeight)
    return 0;
  const int fit = (clientHeight - emptyListHeight) / (oneRowListHeight - emptyListHeight);
  return std::max(0, (fit + 1) / 2);
}

std::vector<LadderRow> BuildLadder(const std::vector<BookRow> &bids, const std::vector<BookRow> &asks, int rowsPerSide,
                                   const StockPncBookColours &colours) {
  std::vector<LadderRow> ladder;
  const size_t perSide = static_cast<size_t>(std::max(0, rowsPerSide));
  // Bids highest first: each goes in front, so the list runs from the
  // lowest price up.
  for (size_t b = 0; b < bids.size() && b < perSide; ++b)
    ladder.insert(ladder.begin(),
                  LadderRow{.price = bids[b].price, .ask = -1, .bid = static_cast<int>(b), .colour = 0});
  for (size_t a = 0; a < asks.size() && a < perSide; ++a) {
    const BookRow &ask = asks[a];
    size_t at = ladder.size();
    // Walks down from the highest price past the rows above the ask, so a row that cannot be
    // shared goes in behind those of equal price.
    while (at > 0 && ladder[at - 1].price > ask.price)
      --at;
    // at is one past the reached row: the row itself when its price is the
    // ask's.
    if (at > 0 && ladder[at - 1].price == ask.price && ask.orderKey.empty() && ladder[at - 1].ask < 0) {
      // Shared only with a row that has no ask yet. An own sell order gets its own row, so its
      // colour and key do not mix with a quote's.
      ladder[at - 1].ask = static_cast<int>(a);
      continue;
    }
    ladder.insert(ladder.begin() + static_cast<std::ptrdiff_t>(at),
                  LadderRow{.price = ask.price, .ask = static_cast<int>(a), .bid = -1, .colour = 0});
  }
  for (size_t i = 0; i < ladder.size(); ++i) {
    LadderRow &row = ladder[i];
    const BookRow *bid = row.bid >= 0 ? &bids[static_cast<size_t>(row.bid)] : nullptr;
    const BookRow *ask = row.ask >= 0 ? &asks[static_cast<size_t>(row.ask)] : nullptr;
    // An own order on either side colours the whole row, ahead of a reference price.
    if ((bid && !bid->orderKey.empty()) || (ask && !ask->orderKey.empty()))
      row.colour = colours.userOrderBack;
    else if ((bid && bid->name == kStockPncReferenceName) || (ask && ask->name == kStockPncReferenceName))
      row.colour = kStockPncReferenceColour;
    else
      row.colour = colours.depth[i % 2];
  }
  // Turned after colouring, so the two alternating colours count from the lowest price and not
  // from the top row.
  std::reverse(ladder.begin(), ladder.end());
  return ladder;
}

// An index outside the ladder, such as -1 for no selection, gives a default row instead of reading
// past the end.
LadderRow GetLadderRow(const std::vector<LadderRow> &ladder, int index) {
  if (index < 0 || static_cast<size_t>(index) >= ladder.size())
    return {};
  return ladder[static_cast<size_t>(index)];
}

namespace {

std::string StockPncPriceCell(double price) {
  // An exact comparison works because OrderPrice assigns the constant itself; the absolute value
  // covers the negative price of a sell.
  if (std::fabs(price) == kStockPncMarketPrice)
    return "MKT";
  return dov::FormatPriceText(price);
}

std::string StockPncLadderSize(const BookRow *row) {
  if (!row)
    return {};
  if (row->name == kStockPncReferenceName)
    return kStockPncReferenceName;
  return std::to_string(row->size);
}

} // namespace

std::string StockPncBookCell(const BookRow &row, int column) {
  const bool placeholder = row.name == kStockPncPlaceholderName;
  switch (column) {
  case 0:
    return row.display;
  case 1:
    return placeholder ? std::string() : StockPncPriceCell(row.price);
  case 2:
    // A reference row shows its price but leaves the size blank, as its size is just a marker.
    return placeholder || row.name == kStockPncReferenceName ? std::string() : std::to_string(row.size);
  default:
    return {};
  }
}

std::string StockPncLadderCell(const LadderRow &row, const std::vector<BookRow> &bids, const std::vector<BookRow> &asks,
                               int column) {
  // The bounds check turns an index that no longer fits its list into an empty cell.
  const auto find = [](const std::vector<BookRow> &rows, int index) -> const BookRow * {
    return index >= 0 && static_cast<size_t>(index) < rows.size() ? &rows[static_cast<size_t>(index)] : nullptr;
  };
  switch (column) {
  case 0:
    return StockPncLadderSize(find(bids, row.bid));
  case 1:
    return row.bid < 0 && row.ask < 0 ? std::string() : StockPncPriceCell(row.price);
  case 2:
    return StockPncLadderSize(find(asks, row.ask));
  default:
    return {};
  }
}

// The first match wins, so an own-order background of 0xFF0000 gets the fixed text colour above
// and not userOrderText.
StockPncColour StockPncRowTextColour(StockPncColour background, StockPncColour listDefault,
                                     const StockPncBookColours &colours) {
  if (background == 0xFF0000)
    return 0xFFFF00;
  if (background == kStockPncReferenceColour)
    return 0xFFFFFF;
  if (background == colours.userOrderBack)
    return colours.userOrderText;
  return listDefault;
}

// Matches the end of the route in exact case, so a prefix before the venue does no harm. "BATSYX"
// needs its own entry because it does not end with "BATS".
bool IsPegDiscretionRoute(const std::string &route) {
  static constexpr std::string_view kVenues[] = {"TAL",  "DATK",   "PHLX", "NSDQBX", "SOES",  "EDGA", "AUTOEX",
                                                 "BATS", "BATSYX", "LAVA", "INST",   "MLMEX", "EDGX"};
  return std::any_of(std::begin(kVenues), std::end(kVenues),
                     [&](std::string_view venue) { return StockPncEndsWith(route, venue); });
}

} // namespace qel
