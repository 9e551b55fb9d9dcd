/*
 * Keeps the state behind a trading window that sets a basket's fair value beside its underlying's
 * own quote. OnInitDialog fills the control table, registers the quote and subscribes the window
 * to the securities; after that OnTimer and OnSecurityChanged drive CalculateFairValue, which
 * writes the figures into the controls and refreshes the basket lines. The quote belongs to a
 * shared register, so the desk holds a plain pointer that Close gives back. Close sets m_bClosing,
 * which the refreshes here test before they touch the quote. Controls are addressed by id, and
 * their texts partly serve as state, as with the "Cancel All" button.
 */
#include "app/tools/baskets/StreamingQuotesDesk.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <ostream>

#include <fmt/printf.h>

#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kDeskSource = "StreamQuotesDlg.cpp";
// ShowAdjusted is read and written under this section; DecimalPlaces is read from the "Basket"
// section instead.
constexpr const char *kDeskSection = "StreamingQuotes";
// A security change recomputes at most this often; the timer catches up.
constexpr plat::FileTime kDeskRecomputeGap = 3 * plat::kFileTimePerSecond;
// The book marks an activation this young.
constexpr plat::FileTime kDeskFreshActivation = 15 * plat::kFileTimePerSecond;
// Decimals a setting may ask of the adjusted figures.
constexpr int32_t kDeskMostDecimals = 10;
constexpr const char *kDeskInvalidNumber =
    "Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.";

// Every control the desk keeps, and those that are created disabled.
constexpr int32_t kDeskControlIds[] = {
    sqdesk::kQuotesStatus,
    sqdesk::kTradingStatus,
    sqdesk::kName,
    sqdesk::kDescription,
    sqdesk::kDivisor,
    sqdesk::kNumShares,
    sqdesk::kDeltas,
    sqdesk::kNumIssues,
    sqdesk::kType,
    sqdesk::kUseFixedQuote,
    sqdesk::kAlwaysOnBid,
    sqdesk::kAlwaysOnOffer,
    sqdesk::kFixedBid,
    sqdesk::kFixedOffer,
    sqdesk::kFixedBidSize,
    sqdesk::kFixedOfferSize,
    sqdesk::kFixedS,
    sqdesk::kFixedR,
    sqdesk::kTemplate,
    sqdesk::kNeverImprove,
    sqdesk::kNeverImproveCents,
    sqdesk::kSuspendIfCrossed,
    sqdesk::kAccount,
    sqdesk::kRoute,
    sqdesk::kShort,
    sqdesk::kAccept,
    sqdesk::kDiscard,
    sqdesk::kSuspendAll,
    sqdesk::kCancelAll,
    sqdesk::kTemplates,
    sqdesk::kSettings,
    sqdesk::kLaunchPnc,
    sqdesk::kCancelAllSymbols,
    sqdesk::kCloseAndStop,
    sqdesk::kQuoteBook,
    sqdesk::kBasketList,
    sqdesk::kCurrencyLine,
    sqdesk::kUnderlyingDeltas,
    sqdesk::kBasketDeltas,
    sqdesk::kNetDeltas,
    sqdesk::kMaxPosition,
    sqdesk::kUnderlyingLast,
    sqdesk::kUnderlyingBid,
    sqdesk::kUnderlyingAsk,
    sqdesk::kBasketLast,
    sqdesk::kBasketBid,
    sqdesk::kBasketAsk,
    sqdesk::kDiffLast,
    sqdesk::kDiffBid,
    sqdesk::kDiffAsk,
    sqdesk::kBuyBasketSellUnderlying,
    sqdesk::kSellBasketBuyUnderlying,
    sqdesk::kShowAdjusted,
    sqdesk::kIndicesFromFile,
};
constexpr int32_t kDeskCreatedDisabled[] = {sqdesk::kAccept, sqdesk::kDiscard, sqdesk::kSuspendAll, sqdesk::kCancelAll,
                                            sqdesk::kCancelAllSymbols};
// Disabled at opening: the fixed quote and the inputs only a template or
// the route's sides open, and what the desk never runs (the fixed quote,
// the never-improve limit, suspending on crossed values).
constexpr int32_t kDeskOpenedDisabled[] = {
    sqdesk::kFixedBid,     sqdesk::kFixedOffer,        sqdesk::kFixedBidSize,    sqdesk::kFixedOfferSize,
    sqdesk::kAlwaysOnBid,  sqdesk::kAlwaysOnOffer,     sqdesk::kFixedS,          sqdesk::kFixedR,
    sqdesk::kNeverImprove, sqdesk::kNeverImproveCents, sqdesk::kSuspendIfCrossed};

// A quote figure that is not a finite number is a missing one.
double DeskQuote(double value) { return std::isfinite(value) ? value : 0; }

// NaN and infinities pass through DeskQuote first, so a missing quote prints as "0.00" and not as
// "nan".
std::string DeskTwoDecimals(double value) { return fmt::sprintf("%.2f", DeskQuote(value)); }

// A weighting outside the four known values gives an empty text, which leaves the type cell blank.
const char *DeskWeightingName(int32_t weighting) {
  switch (weighting) {
  case kWeightingNone:
    return "Portfolio";
  case kCapWeighted:
    return "CapWeighted";
  case kPriceWeighted:
    return "PriceWeighted";
  case kEqualDollarWeighted:
    return "EqualDollarWeighted";
  default:
    return "";
  }
}

} // namespace

// Splits at the first "(": "ARCA (BUY)" gives sides "BUY" and route "ARCA". The caller compares or
// displays the two parts separately, so neither keeps the parentheses.
StreamingRouteText ParseStreamingRouteText(std::string_view text, bool trim) {
  std::string whole(text);
  if (trim)
    whole = TrimmedCopy(whole);
  const size_t open = whole.find('(');
  // Without a parenthesis the sides stay empty and the whole text is the route name; its outer
  // blanks are gone only if `trim` was set.
  if (open == std::string::npos)
    return {.sides = {}, .routeName = whole};
  const size_t close = whole.find(')', open + 1);
  // A missing ")" is tolerated: "ARCA (BUY" still gives "BUY". When "(" is the last character,
  // open + 1 equals the length, which substr accepts and answers with an empty text.
  std::string sides = close == std::string::npos ? whole.substr(open + 1) : whole.substr(open + 1, close - open - 1);
  return {.sides = std::move(sides), .routeName = TrimmedCopy(whole.substr(0, open))};
}

void PrintTo(const StreamingRouteText &route, std::ostream *os) {
  *os << "{sides \"" << route.sides << "\", route \"" << route.routeName << "\"}";
}

void PrintTo(const StreamingQuotesDeskFault &fault, std::ostream *os) {
  *os << "{" << (fault.box == StreamingQuotesDeskFault::Box::kErrorBox ? "error box" : "message") << " \""
      << fault.message << "\", focus " << fault.focus << "}";
}

// ---------------------------------------------------------------- life

StreamingQuotesDesk::StreamingQuotesDesk(const Services &services, std::shared_ptr<const BasketTemplate> basketTemplate,
                                         std::string totalsCurrency)
    : m_host(services.host), m_prompts(services.prompts), m_floatingOrders(services.floatingOrders),
      m_quotes(services.quotes), m_quoteTemplates(services.quoteTemplates), m_desks(services.desks),
      m_basketTemplate(std::move(basketTemplate)), m_strTotalsCurrency(std::move(totalsCurrency)) {
  // Without a template the underlying stays empty, and CalculateFairValue returns early on that.
  if (m_basketTemplate)
    m_strUnderlying = m_basketTemplate->m_underlying;
  // Indexing the map creates a default control, enabled and with nothing selected. Ctl asserts on
  // an id that is not in the map, so a new control must be added to kDeskControlIds, or to the
  // level table, before any method writes to it.
  for (int32_t id : kDeskControlIds)
    m_controls[id];
  for (const sqdesk::LevelIds &level : sqdesk::kLevels)
    for (int32_t id : {level.bidAmount, level.offerAmount, level.bidSize, level.offerSize, level.s, level.r})
      m_controls[id];
  for (int32_t id : kDeskCreatedDisabled)
    m_controls[id].enabled = false;
  // This text is also state: OnZeroBasketQuotes compares it with "Cancel All" to learn whether the
  // button still offers cancelling. Changing the wording here means changing it there.
  m_controls[sqdesk::kSuspendAll].text = "Suspend All";
  m_controls[sqdesk::kCancelAll].text = "Cancel All";
}

// A desk that goes without its window's close still leaves nothing working.
StreamingQuotesDesk::~StreamingQuotesDesk() { Close(); }

// The order matters. The window id must be set before OpenQuote passes it to Advise, the route
// entries must exist before SelectOpeningRoute searches them, and the quote must exist before
// CalculateFairValue, which does nothing without one.
void StreamingQuotesDesk::OnInitDialog(plat::WindowId window) {
  m_window = window;
  FillRouteCombo();

  m_strDefaultCustomer = m_host.facts.GetDefaultCustomer();
  DeskControl &account = Ctl(sqdesk::kAccount);
  account.entries = m_host.facts.GetCustomerChoices();
  // Sets the text alone; the selection stays -1 until FillAccountCombo finds a matching entry, so
  // the default customer can be shown without being in the list.
  account.text = m_strDefaultCustomer;

  for (int32_t id : kDeskOpenedDisabled)
    Enable(id, false);
  for (const sqdesk::LevelIds &level : sqdesk::kLevels)
    for (int32_t id : {level.bidAmount, level.offerAmount, level.bidSize, level.offerSize, level.s, level.r})
      Enable(id, false);

  m_bShowAdjusted = m_host.settings.GetIniInt(kDeskSection, "ShowAdjusted", 0) != 0;
  Ctl(sqdesk::kShowAdjusted).checked = m_bShowAdjusted;
  const int32_t decimals = m_host.settings.GetIniInt("Basket", "DecimalPlaces", 2);
  // Accepts 0 to 10. Anything else is logged and the member keeps its initial 2, so a setting of
  // 12 still shows two decimals.
  if (decimals >= 0 && decimals <= kDeskMostDecimals)
    m_nDecimalPlaces = decimals;
  else
    BugOutLog(1, kDeskSource, __LINE__, "CStreamingQuotesDlg::OnInitDialog() DecimalPlaces %d refused: kept at %d",
              decimals, m_nDecimalPlaces);
  Enable(sqdesk::kIndicesFromFile, false);

  OpenQuote();
  SelectOpeningRoute();
  // "ARCAQTS (MM)" gives sides "MM" and route "ARCAQTS"; for an underlying XYZ the caption becomes
  // "XYZ ARCAQTS - Streaming Quotes".
  const StreamingRouteText route = ParseStreamingRouteText(Control(sqdesk::kRoute).text, true);
  m_strQuoteSides = route.sides;
  m_caption = GetUnderlying() + " " + route.routeName + " - Streaming Quotes";
  CalculateFairValue();

  FillTemplateList();
  FillAccountCombo();

  DeskControl &fixed = Ctl(sqdesk::kUseFixedQuote);
  fixed.checked = false;
  fixed.enabled = false;
  ArrangeQuoteInputs();

  // Order of preference: the underlying security's currency, then the one given to the
  // constructor, then the base currency. "USD" is filled in here for a security whose currency is
  // empty.
  if (m_strTotalsCurrency.empty())
    m_strTotalsCurrency = m_host.facts.GetBaseCurrency();
  if (m_pQuote)
    if (const Security *underlying = m_pQuote->GetBasket()->GetUnderlyingSecurity()) {
      // Assigned directly because SetTotalsCurrency leaves the member alone once the quote has an
      // underlying security; the call below then just writes the currency line.
      m_strTotalsCurrency = underlying->GetCurrency();
      if (m_strTotalsCurrency.empty())
        m_strTotalsCurrency = "USD";
    }
  SetTotalsCurrency(m_strTotalsCurrency, false);
  // Selects the same entry again for its side effect: SelectOpeningRoute changed the control only,
  // and this copies its text into m_strRouteText.
  OnRouteSelChange(Control(sqdesk::kRoute).selection);
  Enable(sqdesk::kShort, false);
}

void StreamingQuotesDesk::FillRouteCombo() {
  DeskControl &combo = Ctl(sqdesk::kRoute);
  combo.entries.clear();
  // A route "ARCA" yields "ARCA", "ARCA (BUY)" and "ARCA (SELL)". No "(MM)" entry is made here, so
  // SelectOpeningRoute finds one only when the route table itself holds that name.
  for (const std::string &name : m_host.facts.GetRouteNames()) {
    if (name.empty())
      continue;
    combo.entries.push_back(name);
    combo.entries.push_back(name + " (BUY)");
    combo.entries.push_back(name + " (SELL)");
  }
}

// Only one desk of an underlying takes the market-maker entry of its route;
// the others start on the first route.
void StreamingQuotesDesk::SelectOpeningRoute() {
  const DeskControl &combo = Control(sqdesk::kRoute);
  const std::string marketMaker = std::string(kMarketMakerRoute) + " (MM)";
  // With no routes the index is -1, which makes SelectEntry clear the selection and the text.
  int32_t index = combo.entries.empty() ? -1 : 0;
  // Passing `this` as the exception keeps the desk from counting itself as the one that already
  // quotes the route.
  if (!m_desks.IsRouteNameQuoted(GetUnderlying(), kMarketMakerRoute, this)) {
    const auto found = std::find(combo.entries.begin(), combo.entries.end(), marketMaker);
    if (found != combo.entries.end())
      index = static_cast<int32_t>(found - combo.entries.begin());
  }
  SelectEntry(sqdesk::kRoute, index);
}

void StreamingQuotesDesk::FillAccountCombo() {
  DeskControl &combo = Ctl(sqdesk::kAccount);
  // Appends to the customer choices that OnInitDialog put in, so this must run after them. Moving
  // the names out is fine because the returned vector is a temporary used by this loop alone.
  for (std::string &master : m_host.facts.GetMasterAccounts())
    combo.entries.push_back(std::move(master));
  // The symbol's own customer replaces the general default when the list has it; the first match
  // wins. Otherwise the text set in OnInitDialog stays.
  const std::string preferred = m_host.facts.GetDefaultCustomerForSymbol(GetUnderlying());
  const auto found = std::find(combo.entries.begin(), combo.entries.end(), preferred);
  if (found != combo.entries.end())
    SelectEntry(sqdesk::kAccount, static_cast<int32_t>(found - combo.entries.begin()));
}

void StreamingQuotesDesk::OpenQuote() {
  if (!m_basketTemplate)
    return;
  // The register owns the quote and may hand back null; the desk keeps a pointer that Close must
  // return through Remove.
  m_pQuote = m_quotes.Add(std::make_unique<StreamingQuote>(m_quotes, m_basketTemplate, "", m_host.facts.GetStationID(),
                                                           "", m_strRouteText));
  if (!m_pQuote)
    return;
  Ctl(sqdesk::kSuspendIfCrossed).checked = m_pQuote->IsSuspendIfCrossed();
  Securities &securities = m_quotes.GetHost().GetSecurities();
  for (const BasketTemplateItem &item : m_basketTemplate->m_items) {
    // emplace leaves an existing line untouched, so a symbol that occurs twice in the template
    // keeps its first quantity and is subscribed once.
    const auto [entry, added] = m_basketLines.emplace(
        item.symbol, StreamingBasketLine{.symbol = item.symbol, .templateQuantity = item.quantity});
    if (!added)
      continue;
    // A null result is kept in the line; RefreshBasketLine looks the security up again on later
    // passes.
    entry->second.security = securities.FindOrAdd(item.symbol, "", kKindStock, false);
    if (entry->second.security)
      m_host.windows.Advise(m_window, *entry->second.security);
  }
  if (Security *underlying = m_pQuote->GetBasket()->GetUnderlyingSecurity())
    m_host.windows.Advise(m_window, *underlying);
}

// Answering No leaves the desk untouched and returns false, so the caller can keep the window
// open.
bool StreamingQuotesDesk::OnCancel() {
  if (!m_prompts.AskYesNo("Close window & stop Streaming Quotes?", "QEL"))
    return false;
  Close();
  return true;
}

void StreamingQuotesDesk::OnCloseAndStop() { Close(); }

void StreamingQuotesDesk::Close() {
  // Close is reached from OnCancel, OnCloseAndStop and the destructor; this makes the second call
  // harmless to the register and the listeners, which must be released once.
  if (m_bClosing)
    return;
  // The orders go first, while the quote and its basket are still registered.
  CancelFloatingOrders();
  for (auto &entry : m_basketLines)
    if (entry.second.security)
      m_host.windows.Unadvise(m_window, *entry.second.security);
  if (m_pQuote) {
    // The underlying is reached through the quote's basket, so its listener has to be dropped
    // before the quote is given back.
    if (Security *underlying = m_pQuote->GetBasket()->GetUnderlyingSecurity())
      m_host.windows.Unadvise(m_window, *underlying);
    // The exchange empties the member before Remove runs, so no code entered from there, or later,
    // can follow a pointer to a released quote.
    m_quotes.Remove(std::exchange(m_pQuote, nullptr));
  }
  m_bClosing = true;
  m_desks.Remove(this);
}

// ---------------------------------------------------------------- refresh

void StreamingQuotesDesk::OnTimer(uintptr_t timerId) {
  if (timerId != kStreamingQuotesDeskTimer)
    return;
  // The three steps share one try block: an exception from the first skips the rest until the next
  // tick, and keeps std::exception from escaping into the timer's caller.
  try {
    UpdateStreamingQuoteStatusAndButtonStates();
    UpdateQuoteBook();
    CalculateFairValue();
  } catch (const std::exception &e) {
    BugOutLog(1, kDeskSource, __LINE__, "CStreamingQuotesDlg::OnTimer('%s') %s", GetUnderlying().c_str(), e.what());
  }
}

void StreamingQuotesDesk::OnSecurityChanged() {
  if (m_bClosing)
    return;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // Exactly three seconds still counts as too soon. A change that is dropped here is not queued;
  // the next timer tick shows it, since OnTimer recomputes without this limit.
  if (now - m_ftLastRecompute <= kDeskRecomputeGap)
    return;
  try {
    CalculateFairValue();
  } catch (const std::exception &e) {
    BugOutLog(1, kDeskSource, __LINE__, "CStreamingQuotesDlg::OnSecurityChanged('%s') %s", GetUnderlying().c_str(),
              e.what());
  }
  // Stamped after a failure as well, so a recompute that throws is not tried again on each change
  // of a busy security. Recomputes by the timer do not move the stamp.
  m_ftLastRecompute = now;
}

void StreamingQuotesDesk::CalculateFairValue() {
  if (m_bClosing || !m_basketTemplate || GetUnderlying().empty() || !m_pQuote)
    return;
  Basket &basket = *m_pQuote->GetBasket();
  // Tests the totals as they stand before the Recalculate further down. A whole basket ends the
  // episode; a missing quote starts one only while the quote is active, and otherwise leaves the
  // flag as it is.
  if (!basket.Totals().missingQuote)
    m_bZeroQuoteEpisode = false;
  else if (m_pQuote->GetState() == StreamingQuote::kActiveQuoting)
    OnZeroBasketQuotes();

  // Null when the collection has no position for this symbol and account; the basket deltas then
  // show 0.00 and the lines count zero basket shares.
  const BasketPosition *index =
      m_quotes.GetHost().GetBasketCollection().FindPosition(m_pQuote->GetSymbol(), m_pQuote->GetAccount());
  SetText(sqdesk::kUnderlyingDeltas, dov::FormatInteger(m_pQuote->GetPosition(), false));
  SetText(sqdesk::kBasketDeltas, DeskTwoDecimals(index ? index->net : 0.0));
  SetText(sqdesk::kNetDeltas, DeskTwoDecimals(m_pQuote->GetNetDeltas()));

  const BasketTemplate &t = *m_basketTemplate;
  SetText(sqdesk::kName, t.m_name);
  SetText(sqdesk::kDescription, t.m_description);
  SetText(sqdesk::kDivisor, dov::FormatPriceText(t.m_divisor));
  SetText(sqdesk::kDeltas, dov::FormatPriceText(t.m_delta));
  SetText(sqdesk::kType, DeskWeightingName(t.m_weighting));
  // Both calculations come before the share count and the fair value figures, which are read from
  // the basket's results.
  basket.CalculateIndexValues();
  basket.Recalculate();
  SetText(sqdesk::kNumIssues, fmt::sprintf("%d", static_cast<int64_t>(t.m_items.size())));
  SetText(sqdesk::kNumShares, dov::FormatPriceText(basket.Totals().targetQuantity));

  Securities &securities = m_quotes.GetHost().GetSecurities();
  // Without a security the method stops here: the template facts above are already updated, while
  // the price cells and basket lines keep their former contents.
  Security *underlying = securities.FindOrAdd(t.m_underlying, "", kKindStock, false);
  if (!underlying)
    return;
  ShowFairValueFigures(*underlying);

  const std::string account = m_pQuote->GetAccount();
  for (auto &entry : m_basketLines)
    RefreshBasketLine(entry.second, account, index);
}

// Fills the price grid and the two arbitrage cells. Basket values are multiplied by the USD rate
// to the totals currency, while the underlying's prices are used as quoted.
void StreamingQuotesDesk::ShowFairValueFigures(Security &underlying) {
  const double last = DeskQuote(underlying.GetLast());
  const double bid = DeskQuote(underlying.GetBid());
  const double ask = DeskQuote(underlying.GetAsk());
  SetText(sqdesk::kUnderlyingLast, DeskTwoDecimals(last));
  SetText(sqdesk::kUnderlyingBid, DeskTwoDecimals(bid));
  SetText(sqdesk::kUnderlyingAsk, DeskTwoDecimals(ask));
  // An unknown rate is 0. The basket cells then show zero and the differences show the
  // underlying's price negated, for example -50.10 for a bid of 50.10.
  const double d = DeskQuote(m_host.market.GetCurrencyConversionRate("USD", m_strTotalsCurrency));

  const Basket &basket = *m_pQuote->GetBasket();
  const double adjustedBid = DeskQuote(m_pQuote->GetAdjustedBasketBid());
  const double adjustedAsk = DeskQuote(m_pQuote->GetAdjustedBasketAsk());
  const double basketLast =
      DeskQuote(m_bShowAdjusted ? basket.Totals().adjustedLastIndex : basket.Totals().lastIndex) * d;
  const double basketBid = (m_bShowAdjusted ? adjustedBid : DeskQuote(m_pQuote->GetBasketBid())) * d;
  const double basketAsk = (m_bShowAdjusted ? adjustedAsk : DeskQuote(m_pQuote->GetBasketAsk())) * d;
  // The arbitrage cells always price the basket as adjusted.
  const double buyBasket = bid - adjustedAsk * d;
  // Both cells are gains per unit when positive. At rate 1, with the underlying at 50.10 bid and
  // 50.12 ask and the adjusted basket at 50.02 bid and 50.04 ask, buying the basket gives 50.10 -
  // 50.04 = 0.06 and selling it gives 50.02 - 50.12 = -0.10.
  const double sellBasket = adjustedBid * d - ask;

  // In the adjusted view both formatters use m_nDecimalPlaces. In the plain view they differ:
  // differences go through FormatPrice4, basket values through FormatPriceText.
  const auto signed_figure = [this](double value) {
    return m_bShowAdjusted ? dov::FormatDecimal(value, m_nDecimalPlaces, true, false) : dov::FormatPrice4(value, false);
  };
  const auto basket_figure = [this](double value) {
    return m_bShowAdjusted ? dov::FormatDecimal(value, m_nDecimalPlaces, true, false) : dov::FormatPriceText(value);
  };
  SetText(sqdesk::kBasketLast, basket_figure(basketLast));
  SetText(sqdesk::kBasketBid, basket_figure(basketBid));
  SetText(sqdesk::kBasketAsk, basket_figure(basketAsk));
  SetText(sqdesk::kDiffLast, signed_figure(basketLast - last));
  SetText(sqdesk::kDiffBid, signed_figure(basketBid - bid));
  SetText(sqdesk::kDiffAsk, signed_figure(basketAsk - ask));
  SetText(sqdesk::kBuyBasketSellUnderlying, signed_figure(buyBasket));
  SetText(sqdesk::kSellBasketBuyUnderlying, signed_figure(sellBasket));
}

void StreamingQuotesDesk::RefreshBasketLine(StreamingBasketLine &line, const std::string &account,
                                            const BasketPosition *index) {
  // Tries again for a line whose security was not found at opening; it may still be null, which
  // the pricing below allows for.
  if (!line.security)
    line.security = m_quotes.GetHost().GetSecurities().FindOrAdd(line.symbol, "", kKindStock, false);

  const StreamingQuoteHost &quoteHost = m_quotes.GetHost();
  // Summed wide: the line keeps a 32-bit count, which a sum past it must not
  // wrap.
  int64_t net = 0;
  for (const DeskPositionEntry &entry : m_host.market.GetPositionEntries(account, line.symbol)) {
    // An entry counts when its branch and customer are the station's own and its basket reference
    // is this underlying. Shares of the same symbol held for another basket, or for none, are left
    // out.
    if (!quoteHost.IsMyBranch(entry.branch) || !quoteHost.IsMyCustomer(entry.account) ||
        entry.basketReference != m_strUnderlying)
      continue;
    // Buys add and sells subtract: a buy of 300 and a sell of 100 give 200. The cast comes before
    // the minus sign, so negating the smallest 32-bit quantity cannot overflow.
    net += entry.buy ? entry.quantity : -static_cast<int64_t>(entry.quantity);
  }
  // A sum that does not fit leaves the previous net position in place, and the deviation below is
  // computed from that older figure.
  if (net < std::numeric_limits<int32_t>::min() || net > std::numeric_limits<int32_t>::max())
    BugOutLog(1, kDeskSource, __LINE__,
              "CStreamingQuotesDlg::CalculateFairValue('%s') net position %lld is past its range: kept at %d",
              line.symbol.c_str(), static_cast<long long>(net), line.netPosition);
  else
    line.netPosition = static_cast<int32_t>(net);

  // Reset first, so a symbol that has left the index position does not keep its old share count.
  line.basketPosition = 0;
  if (index) {
    const auto shares = index->quantities.find(line.symbol);
    if (shares != index->quantities.end())
      line.basketPosition = shares->second;
  }
  // Positive means more shares than the basket calls for, negative means fewer: 200 held against
  // 250 in the basket is -50.
  line.deviation = line.netPosition - line.basketPosition;
  double price = 0;
  if (line.security) {
    // A surplus is valued at the bid, where it could be sold; a shortfall at the ask, where it
    // would be bought. With -50 shares and an ask of 10.20 the money figure is -510. A missing
    // side falls back to the last price, and without that the figure is 0.
    price = DeskQuote(line.deviation > 0 ? line.security->GetBid() : line.security->GetAsk());
    if (price == 0)
      price = DeskQuote(line.security->GetLast());
  }
  line.deviationMoney = line.deviation * price;
  InsertBasketItem(line);
}

// The orders of an active quote priced from a basket with a missing quote
// would follow a wrong fair value: they are cancelled as "Cancel All" does,
// and the trader told once until the quotes are whole again.
void StreamingQuotesDesk::OnZeroBasketQuotes() {
  if (m_bZeroQuoteEpisode)
    return;
  // Set before the orders are cancelled and the box is shown: a box can run the message loop, and
  // a timer tick arriving meanwhile would otherwise come back here and open another.
  m_bZeroQuoteEpisode = true;
  CancelFloatingOrders();
  const DeskControl &cancelAll = Control(sqdesk::kCancelAll);
  // Skipped when the button is disabled or already carries another text, so a button that no
  // longer offers cancelling is not switched again.
  if (cancelAll.enabled && cancelAll.text == "Cancel All")
    SetCancelAllState();
  BugOutLog(1, kDeskSource, __LINE__,
            "CStreamingQuotesDlg::CalculateFairValue('%s') a basket quote is zero: floating orders cancelled",
            m_pQuote->GetSymbol().c_str());
  m_prompts.ErrBox(fmt::sprintf("Quotes in one or more basket values are zero.  Not able to calculate fair market "
                                "value for Symbol %s on Branch %s.\r\nSuspending quotes.",
                                m_pQuote->GetSymbol(), m_pQuote->GetBranch()),
                   m_strRouteText);
}

void StreamingQuotesDesk::UpdateQuoteBook() {
  if (m_bClosing || !m_pQuote)
    return;
  try {
    // Rebuilt from nothing on each call, so a desk without order keys ends up with an empty book.
    m_quoteBook.clear();
    const int32_t state = m_pQuote->GetState();
    // These three states count as live; the age test below applies to them alone.
    const bool live = state == StreamingQuote::kSuspended || state == StreamingQuote::kExceededMaxPosition ||
                      state == StreamingQuote::kActiveQuoting;
    if (live && plat::GetSystemTimeAsFileTime() - m_pQuote->GetActivatedTime() <= kDeskFreshActivation) {
      m_quoteBookColour = 0xC0C0C0;
      // The flag lives in the desk list, so the trace is written once for all desks together, not
      // once per desk.
      if (m_desks.TakeFirstActiveBookTrace())
        BugOutLog(1, kDeskSource, __LINE__,
                  "CStreamingQuotesDlg::UpdateQuoteBook() Quote is active and we HAVE received a response for "
                  "UserID %s, Branch %s, Symbol %s",
                  m_pQuote->GetUserID().c_str(), m_pQuote->GetBranch().c_str(), m_pQuote->GetSymbol().c_str());
    }
    if (m_strBidOrderKey.empty() && m_strOfferOrderKey.empty())
      return;
    StreamingQuoteBookRow row{};
    // Fills one side of the row. A side without a key, or whose order can no longer be found,
    // stays blank, which is how a bid-only quote shows an empty offer.
    const auto fill = [this](const std::string &key, std::string &price, std::string &size) {
      if (key.empty())
        return;
      if (const std::optional<StreamingFloatingOrderFigures> figures = m_floatingOrders.FindOrder(key)) {
        price = DeskTwoDecimals(figures->price);
        size = fmt::sprintf("%d", figures->size);
      }
    };
    // Cells 1 and 2 are the bid and its size, 3 and 4 the ask and its size; the label in cell 0 is
    // left empty.
    fill(m_strBidOrderKey, row[1], row[2]);
    fill(m_strOfferOrderKey, row[3], row[4]);
    m_quoteBook.push_back(std::move(row));
  } catch (const std::exception &e) {
    BugOutLog(4, kDeskSource, __LINE__, "CStreamingQuotesDlg::UpdateQuoteBook('%s')", m_pQuote->GetSymbol().c_str());
    BugOutLog(1, kDeskSource, __LINE__, "CStreamingQuotesDlg::UpdateQuoteBook() %s", e.what());
  }
}

void StreamingQuotesDesk::SetTotalsCurrency(const std::string &currency, bool refresh) {
  // While the quote's basket has an underlying security, the currency taken from that security at
  // opening stays in force: the argument and `refresh` have no effect, and just the line below is
  // rewritten.
  if (!m_pQuote || !m_pQuote->GetBasket()->GetUnderlyingSecurity()) {
    m_strTotalsCurrency = currency;
    if (refresh) {
      UpdateStreamingQuoteStatusAndButtonStates();
      UpdateQuoteBook();
      CalculateFairValue();
    }
  }
  SetText(sqdesk::kCurrencyLine, "Positions expressed in currency of trade, totals in " + m_strTotalsCurrency +
                                     ", except where noted.  Go to Help | About Currency on the main window for more "
                                     "on currency and exchange rates.");
}

void StreamingQuotesDesk::FillTemplateList() {
  DeskControl &combo = Ctl(sqdesk::kTemplate);
  combo.entries.clear();
  combo.selection = -1;
  combo.text.clear();
  // Runs parallel to the combo's entries: position n in one belongs to position n in the other, so
  // both are cleared and filled together. Refilling also drops the user's selection.
  m_templateKeys.clear();
  for (const auto &[key, quoteTemplate] : m_quoteTemplates.Templates()) {
    combo.entries.push_back(quoteTemplate->m_strName);
    m_templateKeys.push_back(key);
  }
}

const StreamingQuoteTemplate *StreamingQuotesDesk::GetSelectedQuoteTemplate() const {
  const int32_t selection = Control(sqdesk::kTemplate).selection;
  if (selection < 0 || static_cast<size_t>(selection) >= m_templateKeys.size())
    return nullptr;
  const auto &templates = m_quoteTemplates.Templates();
  // Looks up by key rather than by position, because the collection can change after the combo was
  // filled. A template removed since then gives null, not its neighbour.
  const auto found = templates.find(m_templateKeys[static_cast<size_t>(selection)]);
  return found == templates.end() ? nullptr : found->second.get();
}

// ---------------------------------------------------------------- handlers

void StreamingQuotesDesk::OnRouteSelChange(int32_t index) {
  // An index out of range clears the control, and with it m_strRouteText.
  SelectEntry(sqdesk::kRoute, index);
  m_strRouteText = Control(sqdesk::kRoute).text;
}

void StreamingQuotesDesk::OnAccountSelChange(int32_t index) {
  // The guard is shared by all desks through the list. A change that arrives while another is
  // being applied is dropped whole, including its selection.
  if (m_desks.IsAccountChanging())
    return;
  m_desks.SetAccountChanging(true);
  SelectEntry(sqdesk::kAccount, index);
  if (m_pQuote) {
    m_pQuote->SetAccount(Control(sqdesk::kAccount).text);
    // Called with no particular order, after the account has been replaced, so the quote works
    // from the new account.
    m_pQuote->OnOrderUpdate(nullptr);
  }
  m_desks.SetAccountChanging(false);
}

void StreamingQuotesDesk::OnMaxPositionKillFocus() {
  if (!m_pQuote)
    return;
  const std::string text = TrimmedCopy(Control(sqdesk::kMaxPosition).text);
  if (text.empty()) {
    // An empty box is stored as -1, a value that cannot be typed because the accepted range starts
    // at 0.
    m_pQuote->SetMaxPosition(-1);
    return;
  }
  const dov::NumberOr<int32_t> maximum = dov::ReadInt32InRange(text, "Max Pos", 0, std::numeric_limits<int32_t>::max());
  // A refused text changes nothing in the quote: the former maximum stays, the typed text remains
  // in the control, and the message asks for the focus to return there.
  if (!maximum) {
    BugOutLog(2, kDeskSource, __LINE__, "CStreamingQuotesDlg::OnKillFocusMaxPos() %s: kept at %d",
              maximum.error().Describe().c_str(), m_pQuote->GetMaxPosition());
    ShowMessage(sqdesk::kMaxPosition, kDeskInvalidNumber);
    return;
  }
  m_pQuote->SetMaxPosition(*maximum);
}

void StreamingQuotesDesk::OnShowAdjusted(bool checked) {
  m_bShowAdjusted = checked;
  Ctl(sqdesk::kShowAdjusted).checked = checked;
  // Saved at once, so the next desk to open starts with this choice; the recompute then redraws
  // the figures in the chosen view.
  m_host.settings.WriteIniInt(kDeskSection, "ShowAdjusted", checked ? 1 : 0);
  CalculateFairValue();
}

void StreamingQuotesDesk::OnLaunchPnc() {
  if (m_basketTemplate)
    m_host.windows.OpenStockPointNClick(m_basketTemplate->m_underlying);
}

void StreamingQuotesDesk::OnTemplates() { m_host.windows.OpenTemplateManager(m_window); }

// ---------------------------------------------------------------- controls

const DeskControl &StreamingQuotesDesk::Control(int32_t id) const {
  // Uses find and not indexing, since indexing would add an entry for an unknown id. Such an id
  // gets the shared empty control.
  const auto found = m_controls.find(id);
  return found == m_controls.end() ? m_noControl : found->second;
}

DeskControl &StreamingQuotesDesk::Ctl(int32_t id) {
  const auto found = m_controls.find(id);
  // An unknown id yields the stray control, so the caller still has something to write to and the
  // empty control that Control returns stays empty.
  QEL_ASSERT(found != m_controls.end(), return m_strayControl);
  return found->second;
}

void StreamingQuotesDesk::SetControlText(int32_t id, std::string text) { Ctl(id).text = std::move(text); }

void StreamingQuotesDesk::SetText(int32_t id, std::string text) { Ctl(id).text = std::move(text); }

void StreamingQuotesDesk::Enable(int32_t id, bool enabled) { Ctl(id).enabled = enabled; }

void StreamingQuotesDesk::SelectEntry(int32_t id, int32_t index) {
  DeskControl &control = Ctl(id);
  // Keeps text and selection in step: an index outside the entries, -1 included, clears both.
  // Callers rely on this to pass an index unchecked.
  if (index < 0 || static_cast<size_t>(index) >= control.entries.size()) {
    control.selection = -1;
    control.text.clear();
    return;
  }
  control.selection = index;
  control.text = control.entries[static_cast<size_t>(index)];
}

void StreamingQuotesDesk::Show(const StreamingQuotesDeskFault &fault) {
  // Recorded before the box opens, so the request already belongs to this fault if the window
  // reads it while the box is up.
  m_focusRequest = fault.focus;
  if (fault.box == StreamingQuotesDeskFault::Box::kErrorBox)
    m_prompts.ShowErrorBox(fault.message);
  else
    m_prompts.ShowMessage(fault.message);
}

void StreamingQuotesDesk::ShowMessage(int32_t focus, const std::string &text) {
  Show({.message = text, .focus = focus, .box = StreamingQuotesDeskFault::Box::kMessage});
}

} // namespace qel
