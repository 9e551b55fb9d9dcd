#include "app/ui/frame/FrameOptionAnalytics.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/SettingsTable.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/positions/windows/OptionInputDialogs.h"
#include "app/ui/context/ShownSymbols.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

const char *const kFrameOptionAnalyticsSource = "FrameOptionAnalytics";
// The option positions' own subscriptions, ended when the last window on a
// symbol lets it go.
constexpr const char *kFrameOptionAnalyticsClient = "OPTION_POSITIONS";
constexpr NumberSettingRow kFrameOptionAnalyticsSchemeRow =
    NumberRow("OptionPositionAnalyticsDlg", "AlternateColorScheme", "0", INT32_MIN, INT32_MAX);

} // namespace

FrameOptionAnalytics::FrameOptionAnalytics(CBarDoc &doc, const FrameDocumentRoles &roles, Sources sources)
    : m_doc(doc), m_roles(roles), m_sources(sources) {}

FrameOptionAnalytics::~FrameOptionAnalytics() { m_open.CloseAll(); }

OptionAnalyticsChain *FrameOptionAnalytics::AnalyticsChain() { return m_roles.quotes.Option() ? this : nullptr; }

std::vector<std::string> FrameOptionAnalytics::CustomerAccounts() {
  std::vector<std::string> accounts;
  if (m_sources.positions)
    for (const auto &[name, individual] : m_sources.positions->Individuals())
      if (!name.empty())
        accounts.push_back(name);
  return accounts;
}

std::string FrameOptionAnalytics::DefaultOptionCustomer() { return m_roles.settings.defaultOptionCustomer; }

OptionAnalyticsRowColors FrameOptionAnalytics::RowColors() {
  return OptionAnalyticsRowColorsOf(ReadSetting(kFrameOptionAnalyticsSchemeRow));
}

void FrameOptionAnalytics::AdjustCustomerPosition(const std::string &customer, const std::string &symbol,
                                                  int32_t quantity) {
  // The document's adjustment asks the trader to confirm it (with an average
  // price) before the position moves.
  m_doc.MakeCustomerPositionAdjustment(customer, symbol, quantity);
}

void FrameOptionAnalytics::AddToSymbolHistory(const std::string &symbol) { m_doc.AddToSymbolHistory(symbol, true); }

bool FrameOptionAnalytics::IsSymbolInUseElsewhere(const std::string &symbol) {
  return m_sources.shown && m_sources.shown->IsSymbolShownElsewhere(symbol, kOptionPositionAnalyticsKind);
}

Security *FrameOptionAnalytics::UnderlyingSecurity(const std::string &symbol, const std::string &subscriber) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!securities || symbol.empty())
    return nullptr;
  Security *pnc = securities->FindOrAddPNC(symbol, kKindOption, subscriber.c_str());
  if (const std::optional<SecurityFacts> facts = QuoteFactsOf(pnc);
      facts && (facts->last > 0 || facts->ask > 0 || facts->bid > 0))
    return pnc;
  return securities->FindOrAdd(symbol, subscriber.c_str(), 0, false);
}

Security *FrameOptionAnalytics::PointAndClickSecurity(const std::string &symbol, const std::string &subscriber) {
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities && !symbol.empty() ? securities->FindOrAddPNC(symbol, kKindOption, subscriber.c_str()) : nullptr;
}

Security *FrameOptionAnalytics::FindPointAndClick(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities ? securities->FindPNC(symbol.c_str(), kKindOption) : nullptr;
}

void FrameOptionAnalytics::UnsubscribeOptionPositions(Security &security) {
  if (Securities *securities = m_roles.quotes.GetSecurities())
    securities->UnsubscribeSecurity(&security, kKindOption, kFrameOptionAnalyticsClient);
}

bool FrameOptionAnalytics::RunInterestRates() {
  if (!m_sources.windows)
    return false;
  return m_sources.windows->Open(kInterestRateDlgKind).opened;
}

bool FrameOptionAnalytics::RunDividends(const std::string &underlying) {
  if (!m_sources.windows)
    return false;
  return m_sources.windows->Open(kDividendsDlgKind, underlying).opened;
}

bool FrameOptionAnalytics::OpenCalculator(const std::string &window, const std::string &underlying, double price,
                                          double volatility) {
  if (!m_sources.windows)
    return false;
  const OptionCalculatorRequest request{
      .opener = window, .underlying = underlying, .price = price, .volatility = volatility};
  return m_sources.windows->Open(kCalculatorDlgKind, request).opened;
}

void FrameOptionAnalytics::CloseOwnedWindows(const std::string &window) {
  if (m_sources.windows)
    m_sources.windows->Open(kCalculatorDlgKind, {.opener = window, .close = true});
}

std::optional<std::vector<std::string>> FrameOptionAnalytics::ChainList(const std::string &topic, int list) {
  COptionFutureQuoteProcessor *processor = m_roles.quotes.Option();
  if (!processor || topic.empty())
    return std::nullopt;
  auto *record = dynamic_cast<CTarv4Option *>(processor->GetTopicData(topic));
  if (!record)
    return std::nullopt;
  std::vector<std::string> names;
  for (const CTarv4NameList::Entry &entry : record->NameList(list).Entries())
    names.push_back(entry.name);
  return names;
}

std::optional<std::vector<std::string>> FrameOptionAnalytics::ChainRoots(const std::string &underlying) {
  return ChainList(underlying, 1);
}

std::optional<std::vector<std::string>> FrameOptionAnalytics::ChainOptions(const std::string &root) {
  return ChainList(root, 0);
}

bool FrameOptionAnalytics::SubscribeOption(const std::string &symbol, const std::string &subscriber,
                                           plat::WindowId window) {
  Security *security = PointAndClickSecurity(symbol, subscriber);
  if (!security)
    return false;
  security->AdvisePNC(window, 0);
  return true;
}

CTimeAndSalesProcessor *FrameOptionAnalytics::HistoryService() { return m_roles.quotes.TimeAndSales(); }

} // namespace qel
