/*
 * Connects the option chain windows to the quote stores, the list of open windows and the orders.
 * One part finds option records by name, copies them into the chain's quotes and figures, and adds
 * or drops the windows' subscriptions. Another finds an open window by its id, reports on it, and
 * applies a show request to it in a fixed order, turning orders and multileg symbols into ticket
 * data. A last part passes order updates on to the open windows when the order belongs to this
 * station. The quote sources are fetched again at each use and may be null, so the reads carry a
 * fallback answer.
 */
#include "app/trading/windows/OptionChainStation.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/PointNClickColors.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/Spread.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/ui/context/ShownSymbols.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

// The option record's fields and its entries' (one per exchange).
constexpr int kOptionChainAskExchange = 102;
constexpr int kOptionChainBidExchange = 103;
constexpr int kOptionChainBid = 106;
constexpr int kOptionChainAsk = 104;
constexpr int kOptionChainVolume = 113;
constexpr int kOptionChainOpenInterest = 114;
// An exchange's entry numbers its fields separately from the record that holds it: the ask is 3 in
// an entry and 104 in the record.
constexpr int kOptionChainEntryAsk = 3;
constexpr int kOptionChainEntryBid = 4;
constexpr int kOptionChainEntryAskSize = 7;
constexpr int kOptionChainEntryBidSize = 8;
// The record's name lists: its series, its option roots.
constexpr int kOptionChainSeriesList = 0;
constexpr int kOptionChainRootList = 1;

// Larger counts are held at INT32_MAX, since a plain cast would turn 3,000,000,000 into a negative
// number.
int32_t OptionChainWhole(uint32_t value) {
  return value > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(value);
}

// The series and its best quote as a quote or the figures have them.
template <class Out> void OptionChainReadBest(const CTarv4Option &record, Out &out) {
  out.kind = record.GetOptionKind();
  out.month = record.GetExpirationMonth();
  out.day = record.GetExpirationDay();
  // Only the last two digits are kept, so 2026 and 26 both give 26.
  out.year = record.GetExpirationYear() % 100;
  out.strike = record.GetStrike();
  out.bid = record.GetNumber(kOptionChainBid);
  out.ask = record.GetNumber(kOptionChainAsk);
  out.openInterest = OptionChainWhole(record.GetUnsigned(kOptionChainOpenInterest));
  out.volume = OptionChainWhole(record.GetUnsigned(kOptionChainVolume));
}

} // namespace

OptionChainStation::OptionChainStation(QuoteSources &quotes, const PointNClickColorTables *colours,
                                       DefaultAccountOf defaultAccount)
    : m_quotes(quotes), m_colours(colours), m_defaultAccount(std::move(defaultAccount)) {}

// Null means alike that the option feed is absent, the name is empty or no record has that name;
// callers do not tell these apart.
const CTarv4Option *OptionChainStation::FindRecord(const std::string &name) const {
  COptionFutureQuoteProcessor *processor = m_quotes.Option();
  // The processor's own look-up makes a record for any name it is asked
  // for; the chain reads typed and feed names, so it only finds.
  return processor && !name.empty() ? processor->Quotes().Find(name) : nullptr;
}

// A destructor's body runs before the members are destroyed, so the windows close while the
// station's own data still stands.
OptionChainStation::~OptionChainStation() { m_open.CloseAll(); }

// The station's own classes stand in until the securities exist. A caller that keeps the reference
// from before then stays on the station's own set, so it is better asked for again than stored.
ExpiryClassification &OptionChainStation::ExpiryClasses() {
  Securities *securities = m_quotes.GetSecurities();
  return securities ? securities->GetExpiryClassification() : m_ownClasses;
}

bool OptionChainStation::IsOptionFeedUp() const { return m_quotes.Option() != nullptr; }

// The result points into the cached entry for the symbol, which a later call for the same symbol
// may rewrite.
const OptionChainTopic *OptionChainStation::FindChainTopic(const std::string &symbol) const {
  const CTarv4Option *record = FindRecord(symbol);
  if (!record)
    return nullptr;
  // The entry is made only after a record was found, so asking for unknown names does not fill the
  // cache.
  Topic &t = m_topics[symbol];
  const CTarv4NameList &series = record->NameList(kOptionChainSeriesList);
  const CTarv4NameList &roots = record->NameList(kOptionChainRootList);
  // The lists only grow: read again when either did.
  if (t.options != series.Entries().size() || t.roots != roots.Entries().size()) {
    t.topic.symbol = symbol;
    t.topic.options.clear();
    t.topic.roots.clear();
    for (const CTarv4NameList::Entry &entry : series.Entries())
      t.topic.options.push_back(entry.name);
    for (const CTarv4NameList::Entry &entry : roots.Entries())
      t.topic.roots.push_back(entry.name);
    // The two sizes are the only sign of change that is compared. If the series list grows from 40
    // to 41 names, both lists are copied again and the new sizes are noted here; otherwise the
    // copies are reused.
    t.options = series.Entries().size();
    t.roots = roots.Entries().size();
  }
  // The flags are taken at every call, since they can change without either list growing.
  t.topic.chainFlags = record->GetInstrumentFlags();
  t.topic.deliverable = 1;
  return &t.topic;
}

// False when there is no record or its option kind is still 0; the quote is then left as the
// caller passed it. On success it receives the best prices first and then one element per exchange
// entry.
bool OptionChainStation::ReadChainQuote(const std::string &optionSymbol, OptionChainQuote &quote) const {
  const CTarv4Option *record = FindRecord(optionSymbol);
  if (!record || record->GetOptionKind() == 0)
    return false;
  OptionChainReadBest(*record, quote);
  quote.askExchange = record->GetText(kOptionChainAskExchange);
  quote.bidExchange = record->GetText(kOptionChainBidExchange);
  const auto &entries = record->Options().Entries();
  // The list is sized to the entries, so exchanges left from an earlier read into the same quote
  // are dropped when there are fewer now.
  quote.exchanges.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const CTarv4OptionData &entry = *entries[i];
    OptionChainExchangeQuote &e = quote.exchanges[i];
    e.exchange = entry.Name();
    e.bid = entry.GetNumber(kOptionChainEntryBid);
    e.ask = entry.GetNumber(kOptionChainEntryAsk);
    e.bidSize = OptionChainWhole(entry.GetUnsigned(kOptionChainEntryBidSize));
    e.askSize = OptionChainWhole(entry.GetUnsigned(kOptionChainEntryAskSize));
  }
  return true;
}

// The ref remembers the record, the store it came from and the change count at the last read. The
// caller must keep each ref together with its figures: when nothing changed the method returns
// true without writing the figures, relying on what the last read left there.
bool OptionChainStation::ReadChainSeries(const std::string &optionSymbol, OptionChainSeriesRef &ref,
                                         OptionChainSeriesFigures &figures) const {
  COptionFutureQuoteProcessor *processor = m_quotes.Option();
  if (!processor)
    return false;
  // A record once found is the series' for the store's life; one not found
  // yet is looked for again at every read.
  const uint64_t store = processor->Quotes().Serial();
  // A different serial means the kept pointer belongs to another store, so it must be looked up
  // again before it is used. Building the ref anew also puts readAt back to its initial value, so
  // the old count is not carried over to the new record.
  if (ref.store != store || !ref.record) {
    ref = {.record = FindRecord(optionSymbol), .store = store};
    if (!ref.record)
      return false;
  }
  const auto &record = *static_cast<const CTarv4Option *>(ref.record);
  // Returns before readAt is noted, so the figures are still read once the kind has arrived.
  if (record.GetOptionKind() == 0)
    return false;
  if (ref.readAt == record.Changes())
    return true;
  OptionChainReadBest(record, figures);
  // The sizes are not part of the best quote read above, so they are zeroed before the exchanges
  // are counted in and nothing of the last read remains.
  figures.bidSize = figures.askSize = 0;
  // The exchanges' prices and sizes side by side (the entries' tags 4, 3,
  // 8 and 7), not each exchange's entry.
  const std::vector<Tarv4SeriesTop> &tops = record.Options().Tops();
  const bool several = tops.size() > 1;
  for (const Tarv4SeriesTop &top : tops)
    figures.CountExchange(top.named, several, top.bid, OptionChainWhole(top.bidSize), top.ask,
                          OptionChainWhole(top.askSize));
  // Noted once the figures are complete; from here on reads are skipped until the record's change
  // count moves.
  ref.readAt = record.Changes();
  return true;
}

// Prefers the option feed's entry for the underlying, but only while it has some price; otherwise
// the stock is looked up in its place. The result can be null, and the quote, tick, net change and
// quote line all use this one choice, so they agree on their source.
const Security *OptionChainStation::UnderlyingQuoteSecurity(const std::string &symbol) const {
  Securities *securities = m_quotes.GetSecurities();
  if (!securities || symbol.empty())
    return nullptr;
  const Security *security = securities->FindPNC(symbol.c_str(), kKindOption);
  if (!security || !HasAnyPrice(QuoteFactsOf(*security)))
    security = securities->Find(symbol.c_str(), kKindStock);
  return security;
}

OptionChainUnderlyingQuote OptionChainStation::ReadUnderlyingQuote(const std::string &symbol) const {
  const Security *security = UnderlyingQuoteSecurity(symbol);
  if (!security)
    return {};
  const SecurityFacts facts = QuoteFactsOf(*security);
  return {.last = facts.last, .bid = facts.bid, .ask = facts.ask};
}

int OptionChainStation::UnderlyingTick(const std::string &symbol) {
  const Security *security = UnderlyingQuoteSecurity(symbol);
  return security ? security->GetTickDirection() : -1;
}

// 0 covers both an unchanged price and a missing security, while UnderlyingTick gives -1 when
// there is none.
double OptionChainStation::UnderlyingNetChange(const std::string &symbol) {
  const Security *security = UnderlyingQuoteSecurity(symbol);
  return security ? security->GetNetChange() : 0;
}

// The order is symbol, last, net change, volume, bid-ask, sizes and remarks; sizes of 3 and 5 read
// 3x5. Without a security the line is the bare symbol.
std::string OptionChainStation::QuoteLine(const std::string &symbol) {
  const Security *security = UnderlyingQuoteSecurity(symbol);
  if (!security)
    return symbol;
  const double change = security->GetNetChange();
  // Only a rise gets its sign added here; a change of zero has none.
  const std::string changeText = (change > 0 ? "+" : "") + dov::FormatPriceText(change);
  // The day's volume: a stock's in shares; the option feed's record of the
  // underlying gives its own volume field.
  const long volume = static_cast<long>(security->IsStock() ? security->GetVolume() : security->GetVolumeLots());
  const SecurityFacts facts = QuoteFactsOf(*security);
  // The formatted part is cut at 511 characters plus the terminator, so a long symbol cannot run
  // past the buffer.
  char text[512];
  std::snprintf(text, sizeof text, "%s %s  %s  %ld  %s-%s  %ldx%ld  ", symbol.c_str(),
                dov::FormatPriceText(facts.last).c_str(), changeText.c_str(), volume,
                dov::FormatPriceText(facts.bid).c_str(), dov::FormatPriceText(facts.ask).c_str(),
                static_cast<long>(facts.bidSize), static_cast<long>(facts.askSize));
  // The line ends with the underlying's status remarks (halts, indications,
  // imbalances), the whole held to 511 characters.
  std::string line = text;
  line += security->GetRemarks();
  if (line.size() > 511)
    line.resize(511);
  return line;
}

// The stock is only listened to if it already exists, while the option entries are added when
// needed and subscribed under the window's key. A window id of 0 still subscribes but asks for no
// notices.
void OptionChainStation::Subscribe(const std::string &symbol, const std::string &key, plat::WindowId window) {
  Securities *securities = m_quotes.GetSecurities();
  if (!securities)
    return;
  if (Security *main = securities->Find(symbol.c_str(), kKindStock); main && window)
    main->Advise(window, 0);
  // The topics are the symbol itself and the option roots its record lists at the time of the
  // call.
  std::vector<std::string> topics{symbol};
  if (const OptionChainTopic *topic = FindChainTopic(symbol))
    topics.insert(topics.end(), topic->roots.begin(), topic->roots.end());
  for (const std::string &name : topics)
    if (Security *security = securities->FindOrAddPNC(name, kKindOption, key.c_str()); security && window)
      security->AdvisePNC(window, 0);
}

void OptionChainStation::Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId window,
                                     bool /*lastWindow*/) {
  UnsubscribeFor(COptionPointNClick::kKind, symbol, key, window);
}

// Undoes Subscribe for one window and key. It uses the finding look-up instead of the adding one,
// so letting go of a symbol never creates an entry for it. The asker's kind is handed on for the
// check in Release.
void OptionChainStation::UnsubscribeFor(std::string_view askerKind, const std::string &symbol, const std::string &key,
                                        plat::WindowId window) {
  Securities *securities = m_quotes.GetSecurities();
  if (!securities)
    return;
  if (Security *main = securities->Find(symbol.c_str(), kKindStock); main && window)
    main->Unadvise(window, 0);
  std::vector<std::string> topics{symbol};
  if (const OptionChainTopic *topic = FindChainTopic(symbol))
    topics.insert(topics.end(), topic->roots.begin(), topic->roots.end());
  // Each window subscribes under its own key: letting its key go leaves
  // every other window's (and quote watch's) subscription.
  for (const std::string &name : topics)
    if (Security *security = securities->FindPNC(name.c_str(), kKindOption))
      Release(*securities, *security, askerKind, key, window);
}

// Serves both directions: dropping goes through DropOptionsFor under the chain window's own kind,
// and adding subscribes each symbol under the key and then asks for notices to the window.
void OptionChainStation::SubscribeOptions(const std::vector<std::string> &symbols, const std::string &key,
                                          plat::WindowId window, bool subscribe) {
  if (!subscribe) {
    DropOptionsFor(COptionPointNClick::kKind, symbols, key, window);
    return;
  }
  Securities *securities = m_quotes.GetSecurities();
  if (!securities)
    return;
  for (const std::string &symbol : symbols)
    if (Security *security = securities->FindOrAddPNC(symbol, kKindOption, key.c_str()); security && window)
      security->AdvisePNC(window, 0);
}

void OptionChainStation::DropOptionsFor(std::string_view askerKind, const std::vector<std::string> &symbols,
                                        const std::string &key, plat::WindowId window) {
  Securities *securities = m_quotes.GetSecurities();
  if (!securities)
    return;
  for (const std::string &symbol : symbols)
    if (Security *security = securities->FindPNC(symbol.c_str(), kKindOption))
      Release(*securities, *security, askerKind, key, window);
}

// Takes two independent steps. The keyed subscription is dropped unless m_shown reports the symbol
// as shown elsewhere, and without m_shown it is dropped in every case. The window's notices stop
// either way, so a window that is going away is not told of later quotes even when the
// subscription stays.
void OptionChainStation::Release(Securities &securities, Security &security, std::string_view askerKind,
                                 const std::string &key, plat::WindowId window) {
  // Unsubscribing clears the security's subscribed marks, which the other
  // windows' and watches' quotes rely on after a reconnect.
  if (!m_shown || !m_shown->IsSymbolShownElsewhere(security.GetSymbol(), askerKind))
    securities.UnsubscribeSecurity(&security, kKindOption, key.c_str());
  if (window)
    security.UnadvisePNC(window, 0);
}

// The index is a position in the securities' list. A negative index, one past the end or an empty
// slot gives an empty string. The sign is tested first, because the cast to unsigned below would
// make a negative index a huge one.
std::string OptionChainStation::PncNoticeSymbol(int64_t index) {
  Securities *securities = m_quotes.GetSecurities();
  if (!securities || index < 0)
    return {};
  const std::vector<Security *> &list = securities->PncList();
  if (static_cast<uint64_t>(index) >= list.size() || !list[static_cast<size_t>(index)])
    return {};
  return list[static_cast<size_t>(index)]->GetSymbol();
}

std::array<plat::ColorRef, 12> OptionChainStation::RowColours() {
  const OptionPointNClickColors table =
      m_colours ? m_colours->OptionPointNClickColorScheme() : OptionPointNClickColorTable("");
  std::array<plat::ColorRef, 12> colours{};
  // Each group fills two neighbouring places: group 2 goes to 4 and 5. The array has room for six
  // groups, so the table must not hold more.
  for (size_t group = 0; group < table.size(); ++group) {
    colours[group * 2] = table[group].first;
    colours[group * 2 + 1] = table[group].second;
  }
  return colours;
}

std::string OptionChainStation::DefaultAccount(const std::string &symbol) {
  return m_defaultAccount ? m_defaultAccount(symbol) : std::string();
}

// ---- The openers' view of the open windows.

COptionPointNClick *OptionChainWindowsStation::Find(PointNClickWindowId window) const {
  // An id of 0 matches nothing, so a window that has no handle yet is not returned by mistake.
  for (COptionPointNClick *open : m_open.Windows())
    if (window != 0 && open->GetSafeHwnd() == window)
      return open;
  return nullptr;
}

PointNClickWindowId OptionChainWindowsStation::Designated() {
  const COptionPointNClick *designated = m_open.ReuseWindow();
  return designated ? designated->GetSafeHwnd() : 0;
}

std::vector<PointNClickWindowId> OptionChainWindowsStation::OpenWindows() const {
  std::vector<PointNClickWindowId> ids;
  for (const COptionPointNClick *open : m_open.Windows())
    ids.push_back(open->GetSafeHwnd());
  return ids;
}

std::string OptionChainWindowsStation::UnderlyingOf(PointNClickWindowId window) const {
  const COptionPointNClick *open = Find(window);
  return open ? open->SubscribedSymbol() : std::string();
}

// The id must belong to one of the open chain windows before the window services are asked, so
// other windows' ids give false.
bool OptionChainWindowsStation::IsVisible(PointNClickWindowId window) const {
  return Find(window) && m_services.windows().IsVisible(window);
}

bool OptionChainWindowsStation::IsCompact(PointNClickWindowId window) const {
  const COptionPointNClick *open = Find(window);
  return open && open->Collapsed();
}

// An unknown window, one without a surface and one whose placement cannot be read all give an
// empty rectangle. For a collapsed window only the bottom is replaced: a top of 100 and a kept
// height of 400 give a bottom of 500.
plat::Rect OptionChainWindowsStation::PlacementOf(PointNClickWindowId window) const {
  COptionPointNClick *open = Find(window);
  plat::WindowPlacement placement;
  if (!open || !open->HasSurface() || !open->Surface().GetPlacement(placement))
    return {};
  // A window locked to its series lends the height it will grow back to.
  if (open->Collapsed() && open->CollapsedHeight() > 0)
    placement.normal.bottom = placement.normal.top + open->CollapsedHeight();
  return placement.normal;
}

// Returns 0 for an empty key, for a key that already has a window and for a window that could not
// be opened; an existing window is neither raised nor changed.
PointNClickWindowId OptionChainWindowsStation::OpenWindow(const std::string &key,
                                                          const std::optional<plat::Rect> &place) {
  if (key.empty() || m_open.FindByKey(key))
    return 0;
  OptionPointNClickSetup setup;
  setup.key = key;
  if (place)
    setup.placement = *place;
  // Ownership of the new window passes to m_open; the pointer that comes back is only borrowed to
  // read its handle.
  COptionPointNClick *open =
      m_open.OpenWindow(std::make_unique<COptionPointNClick>(m_services, m_view, m_open, std::move(setup)));
  return open ? open->GetSafeHwnd() : 0;
}

// Applies the filled-in parts of the request and leaves the others as they are in the window. The
// steps must keep their order, because entering a symbol clears the ticket that the later steps
// fill. An id that is no longer open is ignored.
void OptionChainWindowsStation::Show(PointNClickWindowId window, const OptionPointNClickShow &show) {
  COptionPointNClick *open = Find(window);
  if (!open)
    return;
  if (show.bringToTop)
    m_services.windows().BringToTop(window);
  // Another underlying clears the ticket, master link included: the link
  // asked for with it comes after. The window holds its master by the
  // parent's key.
  if (!show.subscribe.empty())
    open->EnterSymbol(show.subscribe);
  // The master can be missing in two ways, no source in the request or no order behind it; both
  // end as null here.
  MasterOrder *master = show.master ? show.master->GetMasterOrder() : nullptr;
  // A link that is asked for without a master clears the old one, so the window does not stay tied
  // to an earlier master order. Any other link value leaves the link as it is.
  if (show.link == StockPointNClickShow::Link::kClear || (show.link == StockPointNClickShow::Link::kSet && !master))
    open->ClearLinkToMasterOrder();
  else if (show.link == StockPointNClickShow::Link::kSet)
    open->SetLinkToMasterOrder(master->GetKey());
  if (!show.linkedId.empty())
    open->SetLinkedId(show.linkedId);
  if (!show.optionSymbol.empty())
    open->SetOptionSymbol(show.optionSymbol);
  if (!show.multileg.empty()) {
    // A symbol that yields no legs is logged, and the rest of the request still goes ahead.
    const std::vector<SpreadTicketMultilegLeg> legs = MultilegLegsOf(show.multileg);
    if (legs.empty())
      BugOutLog(2, "OptionChainStation.cpp", __LINE__, "COptionPointNClick %s: no multileg '%s'", open->Key().c_str(),
                show.multileg.c_str());
    else
      open->AddMultilegToSpread(legs);
  }
  if (!show.spreadLegs.empty())
    open->AddLegsToSpread(SpreadTicketOrdersOf(show.spreadLegs));
  if (!show.account.empty())
    open->SetAccount(show.account);
  // The order comes last: its load carries a symbol and account of its own, after those the
  // request set above.
  if (show.order) {
    OptionTicketLoad load = TicketLoadOf(*show.order, show.work);
    // The route the ticket names wins over the order's own.
    if (!show.route.empty())
      load.destination = show.route;
    open->LoadOrder(load);
  }
}

// An empty result covers missing securities, a symbol that is not a multileg and a multileg
// without usable legs. The cast gives null both for a null look-up and for a security of another
// type, so one test serves both.
std::vector<SpreadTicketMultilegLeg> OptionChainWindowsStation::MultilegLegsOf(const std::string &symbol) const {
  Securities *securities = m_links.securities ? m_links.securities() : nullptr;
  const auto *multileg =
      securities ? dynamic_cast<const MultilegSecurity *>(securities->FindOrAddMultileg(symbol)) : nullptr;
  std::vector<SpreadTicketMultilegLeg> legs;
  if (!multileg)
    return legs;
  for (const MultilegLeg &leg : multileg->GetLegs()) {
    if (!leg.security)
      continue;
    const std::string legSymbol = leg.security->GetSymbol();
    // An option leg's underlying is its stock's; a stock leg is its own.
    const std::string underlying = leg.security->IsOption() ? leg.security->GetUnderlyingSymbol() : legSymbol;
    // Sides are narrowed to two codes: '1' stays and every other code becomes '2', so a leg marked
    // '5' is passed on as '2'.
    legs.push_back(
        {.side = leg.side == '1' ? '1' : '2', .ratio = leg.quantity, .symbol = legSymbol, .underlying = underlying});
  }
  return legs;
}

// An order belongs to a spread when its group item begins with 'B'; the empty test comes first
// because the next one reads the first character. The spread is looked up by station and group
// together, and no result means the ticket loads without spread terms.
std::optional<SpreadTicketSpread> OptionChainWindowsStation::SpreadOf(DotOrder &order) const {
  const std::string &group = order.GetExtraItemG();
  if (group.empty() || group[0] != 'B' || !m_links.spreads)
    return std::nullopt;
  SpreadCollection *spreads = m_links.spreads->Spreads();
  Spread *spread = spreads ? spreads->Find(order.GetStationID(), group) : nullptr;
  if (!spread)
    return std::nullopt;
  return spread->TicketTerms();
}

// Only an order of capacity 1 gets an item. It names the linked book order when there is one and
// otherwise the order itself: branch AB with sequence 12 gives "R-AB-12".
std::string OptionReentryItem(DotOrder &order) {
  if (order.GetCapacity() != 1)
    return {};
  DotOrder *reference = order.GetBookLinkedOrder();
  if (!reference)
    reference = &order;
  return "R-" + reference->GetBranch() + "-" + std::to_string(reference->GetSequence());
}

// A worked order leaves what is still to do.
OptionTicketLoad OptionChainWindowsStation::TicketLoadOf(DotOrder &order, bool work) const {
  const int32_t quantity = order.GetQuantity();
  const int32_t executed = order.GetExecutedQuantity();
  // The "Z" item's letters: 'E' ignores away markets.
  const std::string extra = " " + order.GetCustomerExtra();
  // The blank put in front lets an item at the very start be found as well. For "Z-AE Q-1" the
  // match is at 0, the next blank at 5, and the two characters from 3 give "AE". When no blank
  // follows, the count becomes very large and substr stops at the end of the text.
  const size_t z = extra.find(" Z-");
  const std::string zItem =
      z == std::string::npos ? std::string() : extra.substr(z + 3, extra.find(' ', z + 1) - z - 3);
  // For a worked order of 500 with 200 executed the ticket gets 300; the same order not worked
  // keeps 500. An executed count above the quantity is not subtracted, so the result cannot go
  // negative. The desk book route and the re-entry item are filled for worked orders only. The
  // spread leg mark depends on the group's 'B' alone, so it can be set while the spread is empty
  // because none was found.
  return {.optionSymbol = order.GetQuoteSymbol(),
          .side = order.GetSideCode(),
          .quantity = work && executed > 0 && executed <= quantity ? quantity - executed : quantity,
          .priceText = order.GetPriceText(),
          .account = order.GetAccount(),
          .destination = order.GetRoute(),
          .tif = order.GetTimeInForce(),
          .openClose = order.GetOpenClose(),
          .covered = order.IsCovered(),
          .uncovered = order.IsUncovered(),
          .ignoreAway = zItem.find('E') != std::string::npos,
          .branch = order.GetBranch(),
          .work = work,
          .deskBookRoute = work && m_links.deskBookOptionRoute ? m_links.deskBookOptionRoute() : std::string(),
          .reentryItem = work ? OptionReentryItem(order) : std::string(),
          .spreadLeg = !order.GetExtraItemG().empty() && order.GetExtraItemG()[0] == 'B',
          .spread = SpreadOf(order)};
}

// Updates are dropped when the station id cannot be asked for or the order carries another
// station's id. The open windows receive the order's values as read at this moment, with the order
// key and group to match them by.
void OptionSweepFollower::OnHitBidTakeOfferOrder(DotOrder &order) {
  if (!m_stationId || order.GetStationID() != m_stationId())
    return;
  m_open.UpdateHitBidTakeOfferData({.key = order.GetOrderKey(),
                                    .groupId = order.GetExtraItemG(),
                                    .symbol = order.GetSymbol(),
                                    .leaves = order.GetLeavesQuantity(),
                                    .executed = order.GetExecutedQuantity()});
}

} // namespace qel
