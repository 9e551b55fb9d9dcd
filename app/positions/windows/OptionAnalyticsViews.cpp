/*
 * Answers what the option position analytics windows ask of the station by passing each request on
 * to the quote sources, the station's roles or the optional parts in the sources struct.
 * Securities and the option processor are fetched anew at each call, so a feed that is absent
 * gives null, false or nothing instead of a stale pointer. The object is itself the chain the
 * series gathering walks: roots and options are read from the feed's records, and options are then
 * subscribed as point-and-click securities. Dialogs are opened by kind through the window port,
 * and the calculator remembers its opener so that it can be closed with it.
 */
#include "app/positions/windows/OptionAnalyticsViews.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/orders/transmission/PositionAdjustments.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/ui/context/ShownSymbols.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

const char *const kOptionAnalyticsViewsSource = "OptionAnalyticsViews";
// The option positions' own subscriptions, ended when the last window on a
// symbol lets it go.
constexpr const char *kOptionAnalyticsViewsClient = "OPTION_POSITIONS";
// The whole int32 range is let through, so negative values reach the colour choice as well.
constexpr NumberSettingRow kOptionAnalyticsViewsSchemeRow =
    NumberRow("OptionPositionAnalyticsDlg", "AlternateColorScheme", "0", INT32_MIN, INT32_MAX);

} // namespace

// The three references and the pointers in the sources are kept, not owned, and must outlive this
// object.
OptionAnalyticsViews::OptionAnalyticsViews(QuoteSources &quotes, StationFactsRole &station, StationListsRole &lists,
                                           Sources sources)
    : m_quotes(quotes), m_station(station), m_lists(lists), m_sources(sources) {}

// Closing here, in the destructor's body, means the members and the interfaces are still whole
// should a closing window call back into them.
OptionAnalyticsViews::~OptionAnalyticsViews() { m_open.CloseAll(); }

OptionAnalyticsChain *OptionAnalyticsViews::AnalyticsChain() { return m_quotes.Option() ? this : nullptr; }

std::vector<std::string> OptionAnalyticsViews::CustomerAccounts() {
  std::vector<std::string> accounts;
  if (m_sources.positions)
    for (const auto &[name, individual] : m_sources.positions->Individuals())
      if (!name.empty())
        accounts.push_back(name);
  return accounts;
}

std::string OptionAnalyticsViews::DefaultOptionCustomer() { return m_station.Settings().defaultOptionCustomer; }

OptionAnalyticsRowColors OptionAnalyticsViews::RowColors() {
  return OptionAnalyticsRowColorsOf(ReadSetting(kOptionAnalyticsViewsSchemeRow));
}

void OptionAnalyticsViews::AdjustCustomerPosition(const std::string &customer, const std::string &symbol,
                                                  int32_t quantity) {
  // The document's adjustment asks the trader to confirm it (with an average
  // price) before the position moves.
  if (m_sources.adjustments)
    m_sources.adjustments->MakeCustomerPositionAdjustment(customer, symbol, quantity);
}

void OptionAnalyticsViews::AddToSymbolHistory(const std::string &symbol) { m_lists.AddToSymbolHistory(symbol); }

bool OptionAnalyticsViews::IsSymbolInUseElsewhere(const std::string &symbol) {
  return m_sources.shown && m_sources.shown->IsSymbolShownElsewhere(symbol, kOptionPositionAnalyticsKind);
}

Security *OptionAnalyticsViews::UnderlyingSecurity(const std::string &symbol, const std::string &subscriber) {
  Securities *securities = m_quotes.GetSecurities();
  if (!securities || symbol.empty())
    return nullptr;
  // The point-and-click security is preferred as long as it has a price: one of last, ask or bid
  // above zero is enough, so an ask of 1.20 alone will do. Without any, the ordinary security is
  // returned instead. The answer can therefore change from one call to the next as quotes arrive,
  // and the point-and-click one has been asked for under the subscriber's name either way.
  Security *pnc = securities->FindOrAddPNC(symbol, kKindOption, subscriber.c_str());
  if (const std::optional<SecurityFacts> facts = QuoteFactsOf(pnc);
      facts && (facts->last > 0 || facts->ask > 0 || facts->bid > 0))
    return pnc;
  return securities->FindOrAdd(symbol, subscriber.c_str(), 0, false);
}

Security *OptionAnalyticsViews::PointAndClickSecurity(const std::string &symbol, const std::string &subscriber) {
  Securities *securities = m_quotes.GetSecurities();
  return securities && !symbol.empty() ? securities->FindOrAddPNC(symbol, kKindOption, subscriber.c_str()) : nullptr;
}

Security *OptionAnalyticsViews::FindPointAndClick(const std::string &symbol) {
  Securities *securities = m_quotes.GetSecurities();
  // Only looks the security up; unlike the method above it adds nothing and registers no
  // subscriber.
  return securities ? securities->FindPNC(symbol.c_str(), kKindOption) : nullptr;
}

void OptionAnalyticsViews::UnsubscribeOptionPositions(Security &security) {
  // Ends the subscription held under the shared client name, not one held under a window's own
  // subscriber name.
  if (Securities *securities = m_quotes.GetSecurities())
    securities->UnsubscribeSecurity(&security, kKindOption, kOptionAnalyticsViewsClient);
}

bool OptionAnalyticsViews::RunInterestRates() {
  if (!m_sources.windows)
    return false;
  return m_sources.windows->Open(kInterestRateDlgKind).opened;
}

bool OptionAnalyticsViews::RunDividends(const std::string &underlying) {
  if (!m_sources.windows)
    return false;
  return m_sources.windows->Open(kDividendsDlgKind, underlying).opened;
}

bool OptionAnalyticsViews::OpenCalculator(const std::string &window, const std::string &underlying, double price,
                                          double volatility) {
  if (!m_sources.windows)
    return false;
  // The opener's name travels with the request; closing the owned windows later names the same
  // opener.
  const OptionCalculatorRequest request{
      .opener = window, .underlying = underlying, .price = price, .volatility = volatility};
  return m_sources.windows->Open(kCalculatorDlgKind, request).opened;
}

void OptionAnalyticsViews::CloseOwnedWindows(const std::string &window) {
  // Closing goes through the same call as opening, told apart by the close flag, and the outcome
  // is not looked at.
  if (m_sources.windows)
    m_sources.windows->Open(kCalculatorDlgKind, {.opener = window, .close = true});
}

// Reads one name list of a topic's record: list 1 holds an underlying's roots, list 0 a root's
// options. Nothing is returned without a feed, a topic or a record of the option type, whereas a
// record with an empty list gives an empty vector. Callers can thus tell "not known yet" from
// "none listed".
std::optional<std::vector<std::string>> OptionAnalyticsViews::ChainList(const std::string &topic, int list) {
  COptionFutureQuoteProcessor *processor = m_quotes.Option();
  if (!processor || topic.empty())
    return std::nullopt;
  // The cast yields null both for a missing record and for one of another type, so one test covers
  // the two.
  auto *record = dynamic_cast<CTarv4Option *>(processor->GetTopicData(topic));
  if (!record)
    return std::nullopt;
  std::vector<std::string> names;
  for (const CTarv4NameList::Entry &entry : record->NameList(list).Entries())
    names.push_back(entry.name);
  return names;
}

std::optional<std::vector<std::string>> OptionAnalyticsViews::ChainRoots(const std::string &underlying) {
  return ChainList(underlying, 1);
}

std::optional<std::vector<std::string>> OptionAnalyticsViews::ChainOptions(const std::string &root) {
  return ChainList(root, 0);
}

bool OptionAnalyticsViews::SubscribeOption(const std::string &symbol, const std::string &subscriber,
                                           plat::WindowId window) {
  Security *security = PointAndClickSecurity(symbol, subscriber);
  if (!security)
    return false;
  // The window is registered only once the security exists; on false nothing has been advised.
  security->AdvisePNC(window, 0);
  return true;
}

CTimeAndSalesProcessor *OptionAnalyticsViews::HistoryService() { return m_quotes.TimeAndSales(); }

} // namespace qel
