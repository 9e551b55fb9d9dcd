/*
 * Builds and prices streaming quotes and keeps the register that shares them. A quote makes a
 * private basket from its template, takes bid and ask from that basket's totals or from a linked
 * workbook, and nets the executed quantities of its matching orders into a signed position. The
 * register hands a changed order to the quotes of its symbol; they adjust their order lists first
 * and then recompute their positions. Quotes reach the host through a plain pointer to the
 * register, so the register must outlive them.
 */
#include "app/tools/baskets/StreamingQuote.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/printf.h>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

namespace {

constexpr const char *kStreamingQuoteSource = "StreamingQuote.cpp";
// SetTimer and the window callback must agree on this id; the callback ignores timer messages that
// carry another.
constexpr uintptr_t kStreamingQuoteTimer = 389;

// The quote's basket as the floating orders price from it: the index values
// in the basket's currency, which the pricing model converts to dollars.
class QuoteIndexValues final : public BasketIndexValues {
public:
  // Holds a reference, so the basket must outlive the adapter. The quote declares m_indexValues
  // after m_pBasket, which destroys the adapter first.
  explicit QuoteIndexValues(Basket &basket) : m_basket(basket) {}
  void CalculateIndexValues() override { m_basket.CalculateIndexValues(); }
  double GetBidValue() const override { return m_basket.Totals().bidIndex; }
  double GetAskValue() const override { return m_basket.Totals().askIndex; }
  std::string GetCurrency() const override { return m_basket.GetCurrency(); }
  std::vector<std::string> GetSymbols() const override {
    std::vector<std::string> symbols;
    symbols.reserve(m_basket.Items().size());
    for (const auto &entry : m_basket.Items())
      symbols.push_back(entry.first);
    return symbols;
  }

private:
  Basket &m_basket;
};

} // namespace

// ---------------------------------------------------------------- quote

StreamingQuote::StreamingQuote(StreamingQuoteCollection &collection,
                               std::shared_ptr<const BasketTemplate> basketTemplate, std::string branch,
                               std::string stationID, std::string userID, std::string route)
    : m_pCollection(&collection), m_template(std::move(basketTemplate)) {
  // Has to come before the moves below: Init clears the identity strings and would wipe what they
  // store.
  Init();
  m_strRoute = std::move(route);
  m_strBranch = std::move(branch);
  m_strStationID = std::move(stationID);
  m_strUserID = std::move(userID);
  if (m_template)
    m_strSymbol = m_template->m_underlying;
  m_bShort = false;

  StreamingQuoteHost &host = collection.GetHost();
  // An underlying of "XYZ" gives the section "StreamingQuotesXYZ"; without a template the symbol
  // is empty and the section is just "StreamingQuotes".
  m_strSettingsSection = "StreamingQuotes" + m_strSymbol;
  m_bSuspendIfCrossed = host.GetIniInt(m_strSettingsSection, "SuspendIfCrossed", 0) != 0;

  m_pBasket = host.GetBasketCollection().MakeBasket();
  Basket &basket = *m_pBasket;
  // Never sent: the basket only prices the quote.
  basket.SetAnalysisOnly(true);
  basket.SetBranch(m_strBranch);
  basket.SetStationId(m_strStationID);
  basket.SetBasketDate(LocalDateNumber());
  basket.SetShares(1.0);
  basket.SetSideCode('B');
  if (m_template) {
    const BasketTemplate &t = *m_template;
    basket.SetCustomer(t.m_customer);
    basket.SetDescription(t.m_description);
    basket.SetDivisor(t.m_divisor);
    basket.SetDelta(t.m_delta);
    basket.SetBaseShares(t.m_baseShares);
    basket.SetUnderlying(t.m_underlying);
    basket.SetWeighting(t.m_weighting);
    basket.SetCurrency(t.m_currency);
    basket.SetTemplate(m_template);
    for (const BasketTemplateItem &item : t.m_items)
      basket.AddItem(item.symbol, item.quantity);
    for (const FillAdjustment &adjustment : t.m_fillAdjustments)
      basket.AddFillAdjustment(adjustment);
  }
  m_indexValues = std::make_unique<QuoteIndexValues>(basket);

  // The account is still empty at this point, so this asks the host for the orders of an empty
  // account; SetAccount repeats the load with the real one.
  OnOrderUpdate(nullptr);

  Securities &securities = host.GetSecurities();
  if (!m_strSymbol.empty())
    m_pSecurity = securities.FindOrAdd(m_strSymbol, "", kKindStock, false);
  basket.Subscribe(securities);

  m_bSuspendIfBasketInsideUnderlying = host.GetIniInt(m_strSettingsSection, "SuspendIfBasketInsideUnderlying", 0) != 0;
  // Writing the value back puts the key in the settings file when it was absent and reduces a
  // non-zero setting to 1: a stored 7 reads as true and is written as 1.
  host.WriteIniInt(m_strSettingsSection, "SuspendIfBasketInsideUnderlying", m_bSuspendIfBasketInsideUnderlying ? 1 : 0);
}

// Defined here because the unique_ptr members need the complete Basket and BasketIndexValues
// types, which the header only forward-declares.
StreamingQuote::~StreamingQuote() = default;

// Empties identity, orders, position, levels and state, but leaves the basket, the template, the
// workbook link and the suspend settings as they are.
void StreamingQuote::Init() {
  m_pSecurity = nullptr;
  m_strBranch.clear();
  m_strUserID.clear();
  m_strSymbol.clear();
  m_strStationID.clear();
  m_strAccount.clear();
  m_strRoute.clear();
  m_strQuoteSides.clear();
  m_nState = kNotStarted;
  m_ftActivated = 0;
  BugOutLog(4, kStreamingQuoteSource, __LINE__,
            "StreamingQuote::Init - Setting m_bWaitingForAddUpdateResponse to false");
  m_bWaitingForAddUpdateResponse = false;
  m_nPosition = 0;
  // -1 stands for no limit in IsOverMaxPosition; 0 would flag the first non-zero net position.
  m_nMaxPosition = -1;
  m_Orders.clear();
  ResetLevels();
}

void StreamingQuote::ResetLevels() {
  m_levels = StreamingQuoteLevels{};
  m_nNeverImproveCents = -1;
}

// Replaces the former levels instead of merging with them, and keeps each level at its index.
// Sizes of 500/500, 0/0 and 200/0 fill indexes 0 and 2, since one non-zero size is enough; index 1
// keeps offsets of -1 whatever offsets were passed for it.
bool StreamingQuote::SetFloatingQuote(const StreamingQuoteLevels &levels, int32_t neverImproveCents) {
  m_ftActivated = plat::GetSystemTimeAsFileTime();
  ResetLevels();
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].bidSize != 0 || levels[i].offerSize != 0)
      m_levels[i] = levels[i];
  m_nNeverImproveCents = neverImproveCents;
  m_nState = kActiveQuoting;
  return true;
}

std::string StreamingQuote::GetStateText(int32_t state) {
  switch (state) {
  case kNotStarted:
    return "Not Started";
  case kErrorFromVori:
    return "Error from VORI";
  case kNotActive:
    return "Not Active";
  case kSuspended:
    return "Suspended";
  case kExceededMaxPosition:
    return "Exceeded Max Position - Suspended";
  case kActiveQuoting:
    return "Active Quoting";
  default:
    return {};
  }
}

std::string StreamingQuote::GetStateText() const { return GetStateText(m_nState); }

// Orders are matched by account, so the reload must follow the exchange: Belongs and the host
// query both read the new m_strAccount.
std::string StreamingQuote::SetAccount(const std::string &account) {
  std::string previous = std::exchange(m_strAccount, account);
  OnOrderUpdate(nullptr);
  return previous;
}

// GetKey changes with the route, while the register's entry stays under the key used by Add. The
// order list needs no reload, as Belongs does not look at the route.
std::string StreamingQuote::SetRoute(const std::string &route) { return std::exchange(m_strRoute, route); }

// Branch "B1", user "U1", symbol "XYZ" and route "R1" give "B1_U1_XYZ_R1". Account and station
// take no part, so quotes that differ in those alone share one register entry.
std::string StreamingQuote::MakeKey(const std::string &branch, const std::string &userID, const std::string &symbol,
                                    const std::string &route) {
  std::string key = fmt::sprintf("%s_%s_%s_%s", branch, userID, symbol, route);
  BugOutLog(4, kStreamingQuoteSource, __LINE__, "StreamingQuote::MakeKey: returning %s", key.c_str());
  return key;
}

std::string StreamingQuote::GetKey() const { return MakeKey(m_strBranch, m_strUserID, m_strSymbol, m_strRoute); }

// Symbol and account must match exactly, but the branch may also be another one that the host
// counts as its own.
bool StreamingQuote::Belongs(DotOrder &order) const {
  if (order.GetSymbol() != m_strSymbol || order.GetAccount() != m_strAccount)
    return false;
  const std::string branch = order.GetBranch();
  return branch == m_strBranch || m_pCollection->GetHost().IsMyBranch(branch);
}

// An order that has come to belong is listed once, and one that no longer does, say after an
// account change, is dropped. The position is recomputed even when the list stays the same,
// because a listed order may have gained a fill.
void StreamingQuote::OnOrderUpdate(DotOrder *order) {
  if (order) {
    const auto listed = std::find(m_Orders.begin(), m_Orders.end(), order);
    if (Belongs(*order)) {
      if (listed == m_Orders.end())
        m_Orders.push_back(order);
    } else if (listed != m_Orders.end()) {
      m_Orders.erase(listed);
    }
    RecalculatePosition();
    return;
  }
  m_Orders.clear();
  // The host selects by account and symbol; Belongs adds the branch test, and the search keeps a
  // repeated order from counting twice.
  for (DotOrder *held : m_pCollection->GetHost().GetPositionOrders(m_strAccount, m_strSymbol))
    if (held && Belongs(*held) && std::find(m_Orders.begin(), m_Orders.end(), held) == m_Orders.end())
      m_Orders.push_back(held);
  RecalculatePosition();
}

// Sums the whole list afresh rather than adding differences, so a repeated update cannot count a
// fill twice. Buys of 300 and 200, a sell of 100 and a short sale of 400 give 300 + 200 - 100 =
// 400.
bool StreamingQuote::RecalculatePosition() {
  const StreamingQuoteHost &host = m_pCollection->GetHost();
  // Summed wide: a day of large fills must not wrap the 32-bit position.
  int64_t sum = 0;
  for (DotOrder *order : m_Orders) {
    const int64_t executed = order->GetExecutedQuantity();
    if (executed <= 0 || !host.IsMyCustomer(order->GetAccount()))
      continue;
    // Short sales ('5', '6') leave the position alone: only plain buys and
    // sells move it.
    const char code = order->GetSideCode();
    if (order->IsBuy())
      sum += executed;
    else if (order->IsSell() && code != '5' && code != '6')
      sum -= executed;
  }
  // Tested before the narrowing cast below. Out of range, the last position stands and the result
  // is false, the same as for no change.
  if (sum > INT32_MAX || sum < INT32_MIN) {
    BugOutLog(1, kStreamingQuoteSource, __LINE__,
              "StreamingQuote::RecalculatePosition('%s') position %lld is past its range: kept at %ld",
              m_strSymbol.c_str(), static_cast<long long>(sum), static_cast<long>(m_nPosition));
    return false;
  }
  if (sum == m_nPosition)
    return false;
  m_nPosition = static_cast<int32_t>(sum);
  return true;
}

// The basket position's net is looked up on each call and counts as 0 when there is none: 400
// shares and a net of -150.5 give 249.5.
double StreamingQuote::GetNetDeltas() const {
  const BasketPosition *index = m_pCollection->GetHost().GetBasketCollection().FindPosition(m_strSymbol, m_strAccount);
  return m_nPosition + (index ? index->net : 0.0);
}

bool StreamingQuote::IsOverMaxPosition() const {
  if (m_nMaxPosition == -1)
    return false;
  // The limit holds in both directions and is itself allowed: with 1000, both 1200 and -1200 are
  // over, 1000 is not.
  return std::fabs(GetNetDeltas()) > m_nMaxPosition;
}

// A linked quote whose link is down gives 0; it does not fall back to the basket's price.
double StreamingQuote::GetBasketBid() const {
  if (m_bExcelLinked)
    return m_pExcel && m_pExcel->IsLinked() ? m_pExcel->GetBidValue() : 0;
  return m_pBasket->Totals().bidIndex;
}
double StreamingQuote::GetBasketAsk() const {
  if (m_bExcelLinked)
    return m_pExcel && m_pExcel->IsLinked() ? m_pExcel->GetAskValue() : 0;
  return m_pBasket->Totals().askIndex;
}
// The workbook supplies a single bid and ask, so while linked the adjusted values equal the plain
// ones.
double StreamingQuote::GetAdjustedBasketBid() const {
  if (m_bExcelLinked)
    return m_pExcel && m_pExcel->IsLinked() ? m_pExcel->GetBidValue() : 0;
  return m_pBasket->Totals().adjustedBidIndex;
}
double StreamingQuote::GetAdjustedBasketAsk() const {
  if (m_bExcelLinked)
    return m_pExcel && m_pExcel->IsLinked() ? m_pExcel->GetAskValue() : 0;
  return m_pBasket->Totals().adjustedAskIndex;
}

// The old link is given up before the new one is tried, so after a failure the quote prices from
// its basket, not from the former cells.
bool StreamingQuote::LinkExcel(const std::string &workbookPath, const std::string &bidCell,
                               const std::string &askCell) {
  m_bExcelLinked = false;
  m_pExcel = std::make_unique<CQelExcel_Interface>();
  m_bExcelLinked = m_pExcel->Init(workbookPath, bidCell, askCell);
  if (!m_bExcelLinked)
    m_pExcel.reset();
  return m_bExcelLinked;
}

BasketIndexValues &StreamingQuote::GetIndexValues() { return *m_indexValues; }

// ---------------------------------------------------------------- register

std::string StreamingQuoteCollection::AutoExStatus::GetText() const {
  // Name "N", detail "D" and enabled 1 give "N D - AutoEx Enabled"; a value of enabled other than
  // 1 reads as disabled.
  std::string text = name;
  if (!detail.empty())
    text += " " + detail;
  text += enabled == 1 ? " - AutoEx Enabled" : " - AutoEx Disabled";
  return text;
}

// The settings are written back with or without a loop. Setup stops at the first piece it cannot
// get, leaving m_window or m_timerId at 0 for the destructor to test.
StreamingQuoteCollection::StreamingQuoteCollection(StreamingQuoteHost &host, plat::MessageLoop *loop)
    : m_host(host), m_loop(loop) {
  m_heartbeatInterval = host.GetIniInt("StreamingQuoteTemplate", "HeartbeatInterval", 1);
  host.WriteIniInt("StreamingQuoteTemplate", "HeartbeatInterval", m_heartbeatInterval);
  m_timerPeriod = host.GetIniInt("StreamingQuoteTemplate", "TempSQInterval2", 1000);
  host.WriteIniInt("StreamingQuoteTemplate", "TempSQInterval2", m_timerPeriod);
  if (!m_loop)
    return;
  m_window = m_loop->CreateWindow(
      [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) -> plat::LResult {
        if (message == plat::kWmTimer && wparam == kStreamingQuoteTimer)
          OnTimer();
        return 0;
      },
      fmt::sprintf("StreamingQuoteCollection_WindowName-%p", static_cast<const void *>(this)));
  if (m_window == 0) {
    BugOutLog(1, kStreamingQuoteSource, __LINE__, "StreamingQuoteCollection::CreateMyWindow() CreateWindow error");
    return;
  }
  // A period that is not positive would spin the loop: the timer stays off,
  // and the quotes work without it (the tick does nothing on them).
  if (m_timerPeriod <= 0 || !m_loop->SetTimer(m_window, kStreamingQuoteTimer, static_cast<uint32_t>(m_timerPeriod))) {
    BugOutLog(1, kStreamingQuoteSource, __LINE__, "StreamingQuoteCollection::StartTimer() rc=%d,  error='%s'", 0,
              m_timerPeriod <= 0 ? "the period is not positive" : "the timer was refused");
    return;
  }
  m_timerId = kStreamingQuoteTimer;
}

// The window's callback captures this register, so timer and window go before the quotes. Clearing
// the map deletes quotes whatever their user counts, which ends the pointers that Add returned.
StreamingQuoteCollection::~StreamingQuoteCollection() {
  if (m_loop && m_window != 0) {
    if (m_timerId != 0)
      m_loop->KillTimer(m_window, m_timerId);
    m_loop->DestroyWindow(m_window);
  }
  m_quotes.clear();
  m_autoEx.clear();
}

void StreamingQuoteCollection::OnTimer() {
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  // Moves the stored time at most once a second, however short the timer period is.
  if (now - m_lastTick >= plat::kFileTimePerSecond)
    m_lastTick = now;
}

StreamingQuote *StreamingQuoteCollection::Add(std::unique_ptr<StreamingQuote> quote) {
  if (!quote)
    return nullptr;
  BugOutLog(4, kStreamingQuoteSource, __LINE__, "StreamingQuoteCollection::Add Adding %p",
            static_cast<const void *>(quote.get()));
  // A new key creates an entry with a null quote, which the next test takes as the sign to store
  // this one. Two Adds under one key return the same pointer with a count of 2, so callers must go
  // on with the returned pointer.
  Entry &entry = m_quotes[quote->GetKey()];
  if (!entry.quote)
    entry.quote = std::move(quote);
  ++entry.users;
  return entry.quote.get();
}

// Each Add needs one Remove: from a count of 2 the first leaves the quote in place and the second
// deletes it. An unregistered pointer, null included, changes nothing.
void StreamingQuoteCollection::Remove(StreamingQuote *quote) {
  BugOutLog(4, kStreamingQuoteSource, __LINE__, "StreamingQuoteCollection::Remove Remove %p",
            static_cast<const void *>(quote));
  const auto found = std::find_if(m_quotes.begin(), m_quotes.end(),
                                  [quote](const auto &entry) { return entry.second.quote.get() == quote; });
  if (found == m_quotes.end())
    return;
  if (--found->second.users > 0)
    return;
  m_quotes.erase(found);
}

int32_t StreamingQuoteCollection::GetUserCount(const StreamingQuote *quote) const {
  for (const auto &entry : m_quotes)
    if (entry.second.quote.get() == quote)
      return entry.second.users;
  return 0;
}

void StreamingQuoteCollection::OnOrderUpdate(DotOrder &order) { (void)OnOrderUpdate(&order); }

int StreamingQuoteCollection::OnOrderUpdate(DotOrder *order) {
  if (!order)
    return 0;
  const std::string symbol = order->GetSymbol();
  // Matches are gathered first, so the walk over the map is over before a quote is called. Account
  // and branch are left for the quote to check.
  std::set<StreamingQuote *> matching;
  for (auto &entry : m_quotes)
    if (entry.second.quote->GetSymbol() == symbol)
      matching.insert(entry.second.quote.get());
  for (StreamingQuote *quote : matching)
    quote->OnOrderUpdate(order);
  return 0;
}

bool StreamingQuoteCollection::HasActiveQuotes() const {
  // Wider than kActiveQuoting: suspended quotes and those over their limit count too.
  return std::any_of(m_quotes.begin(), m_quotes.end(), [](const auto &entry) {
    const int32_t state = entry.second.quote->GetState();
    return state == StreamingQuote::kSuspended || state == StreamingQuote::kExceededMaxPosition ||
           state == StreamingQuote::kActiveQuoting;
  });
}

std::string StreamingQuoteCollection::GetAutoExText(const std::string &symbol) const {
  const auto found = m_autoEx.find(symbol);
  // An empty text means no status is held for the symbol, unlike the "Disabled" text of a known
  // one.
  return found == m_autoEx.end() ? std::string() : found->second.GetText();
}

} // namespace qel
