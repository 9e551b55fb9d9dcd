/*
 * Owns the securities collection and the stock, option and time-and-sales processors, and links
 * them to the station, the router and the windows. Connect makes the stock and time-and-sales
 * processors and offers the module's roles; the option processor is made and dropped on request.
 * FeedSecurities joins the collection to its entitlements and stock feed, and ConnectQuoteServers
 * opens the sessions. Router authorisation texts change the display settings, which decide what is
 * on and may cause securities to be subscribed again. The processors read their ports, machines
 * and identity back through this module.
 */
#include "app/marketdata/QuoteProcessorsModule.h"

#include <array>
#include <utility>

#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/SecuritiesCurrencyQuotes.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

const char *const kQuoteProcessorsModuleSource = "app\\document\\BarDocQuotes";

using Show = QuoteDisplaySettings::Show;
using Entitlement = QuoteDisplaySettings::Entitlement;

// Each quote service's display switch and router grant, in QuoteService
// order.
constexpr std::array<std::pair<Show, Entitlement>, 15> kServiceFlags{{
    {QuoteDisplaySettings::kShowQuotes, QuoteDisplaySettings::kEntStockQuotes},
    {QuoteDisplaySettings::kShowCanadaLevel1, QuoteDisplaySettings::kEntCanadaLevel1},
    {QuoteDisplaySettings::kShowForeignLevel1, QuoteDisplaySettings::kEntForeignLevel1},
    {QuoteDisplaySettings::kShowOTCMarketsL1, QuoteDisplaySettings::kEntOTCMarketsL1},
    {QuoteDisplaySettings::kShowPointNClick, QuoteDisplaySettings::kEntPointNClick},
    {QuoteDisplaySettings::kPinkBook, QuoteDisplaySettings::kEntPinkBook},
    {QuoteDisplaySettings::kArcaBook, QuoteDisplaySettings::kEntArcaBook},
    {QuoteDisplaySettings::kNsdqBook, QuoteDisplaySettings::kEntNsdqBook},
    {QuoteDisplaySettings::kTorontoBook, QuoteDisplaySettings::kEntTorontoBook},
    {QuoteDisplaySettings::kMexicanBook, QuoteDisplaySettings::kEntMexicanBook},
    {QuoteDisplaySettings::kShowOptionQuotes, QuoteDisplaySettings::kEntOptionQuotes},
    {QuoteDisplaySettings::kShowFXQuotes, QuoteDisplaySettings::kEntFXQuotes},
    {QuoteDisplaySettings::kShowSpxIndexQuotes, QuoteDisplaySettings::kEntSpxIndexQuotes},
    {QuoteDisplaySettings::kShowNasdaqIndexQuotes, QuoteDisplaySettings::kEntNasdaqIndexQuotes},
    {QuoteDisplaySettings::kIEXTops, QuoteDisplaySettings::kEntIEXTops},
}};
// Checks the count only: 15 rows need Iex to be 14. A row put in the wrong place still compiles
// and would answer for another service.
static_assert(kServiceFlags.size() == static_cast<size_t>(QuoteService::Iex) + 1);

// Null for a value outside the table, which IsOn and IsShown then read as off. The cast to an
// unsigned type makes a negative value very large, so the one comparison rejects it too.
const std::pair<Show, Entitlement> *FlagsOf(QuoteService service) {
  const auto index = static_cast<size_t>(service);
  return index < kServiceFlags.size() ? &kServiceFlags[index] : nullptr;
}

} // namespace

// The currency adapter is built on a reference to the collection, so m_securities has to be
// initialised before m_currencyQuotes. Members are initialised in the order the class declares
// them, not in the order written here.
QuoteProcessorsModule::QuoteProcessorsModule(Sources sources)
    : m_sources(std::move(sources)), m_securities(std::make_unique<Securities>()),
      m_currencyQuotes(std::make_unique<SecuritiesCurrencyQuotes>(*m_securities)) {}

// Running TearDown a second time does nothing more, since the processors are already null by then.
QuoteProcessorsModule::~QuoteProcessorsModule() { TearDown(); }

// The offers listed here match the Provide calls in Connect one for one; a role added to one must
// be added to the other.
ModuleDeclaration QuoteProcessorsModule::Declare() const {
  return {.needs = Interfaces<RouterRole, dov::NetNotices, StationRole, FoundationHost>(),
          .optional = {},
          .offers = Interfaces<QuoteProcessorsModule, QuoteEntitlements, QuoteSources, QuoteFeedHooks, TimeAndSalesHost,
                               OptionWindowsRefreshSlot, TimeAndSalesWindowsRequerySlot, QuoteLinksView>()};
}

// No session is opened here and no option processor is made. The roles are provided last, when the
// processors behind them exist.
void QuoteProcessorsModule::Connect(ModuleContext &context) {
  m_router = context.Find<RouterRole>();
  m_notices = context.Find<dov::NetNotices>();
  auto *station = context.Find<StationRole>();
  auto *foundation = context.Find<FoundationHost>();
  // When one of these is missing, Connect leaves before any processor is made or any role
  // provided.
  QEL_ASSERT(m_router && station && foundation, return );
  m_currencies = foundation;
  m_identity = foundation;
  // The securities read the station's currency rules and display currency.
  m_securities->SetStation(m_currencies, m_identity);
  m_stock = std::make_unique<CStockQuoteProcessor>(static_cast<StockQuoteHost &>(*this));
  m_stock->Manager().SetNotices(m_notices);
  // The rate lookup captures the station as a plain pointer, so the station must outlive every use
  // of the function. The returned context is kept so that SetOptionAnalytics can fill it in later.
  m_optionContext = InstallOptionFeedKinds(
      *m_securities, [station](const std::string &code) { return station->Ratios().Lookup(code); });
  m_timeAndSales = std::make_unique<CTimeAndSalesProcessor>(static_cast<TimeAndSalesHost &>(*this));
  m_timeAndSales->Manager().SetNotices(m_notices);
  context.Provide<QuoteProcessorsModule>(*this);
  context.Provide<QuoteEntitlements>(*this);
  context.Provide<QuoteSources>(*this);
  context.Provide<QuoteFeedHooks>(*this);
  context.Provide<TimeAndSalesHost>(*this);
  context.Provide<OptionWindowsRefreshSlot>(*this);
  context.Provide<TimeAndSalesWindowsRequerySlot>(*this);
  // The links are answered by a separate object, m_links, unlike the other roles, which this
  // module implements itself.
  context.Provide<QuoteLinksView>(m_links);
}

void QuoteProcessorsModule::TearDown() {
  // The processors go before the collection: it must not reach them any
  // more.
  m_timeAndSales.reset();
  DropOptionProcessor();
  // The collection's stock feed is cleared only when it is this processor; a feed set by someone
  // else is left in place.
  if (m_securities && m_stock && m_securities->GetStockFeed() == m_stock.get())
    m_securities->SetStockFeed(nullptr);
  m_stock.reset();
}

// Before Connect there is no option context, so a call made then has no effect and is not
// remembered.
void QuoteProcessorsModule::SetOptionAnalytics(OptionAnalyticsServices *analytics) {
  if (m_optionContext)
    m_optionContext->analytics = analytics;
}

// Replaces the collection and carries the old one's stock feed and entitlements over to it. Both
// facts are read before the move, because the move destroys the old collection. After
// FeedSecurities(true) both are carried over; after FeedSecurities(false) alone, just the
// entitlements. Null is accepted and leaves the module with no collection and no currency adapter.
void QuoteProcessorsModule::SetSecurities(std::unique_ptr<Securities> securities) {
  // The processor must not report to a collection that is gone: when it
  // fed the old one it feeds the new one.
  const bool fed = m_securities && m_stock && m_stock->GetSecuritiesSink() == m_securities.get();
  const bool entitled = m_securities && m_securities->GetEntitlements() == this;
  if (fed)
    m_stock->SetSecuritiesSink(nullptr);
  // The adapter reads the collection: it goes first and comes back with it.
  m_currencyQuotes.reset();
  m_securities = std::move(securities);
  if (m_securities) {
    m_currencyQuotes = std::make_unique<SecuritiesCurrencyQuotes>(*m_securities);
    if (entitled)
      m_securities->SetEntitlements(this);
    // No check of m_stock is needed, since fed can be true only when the stock processor exists.
    if (fed)
      m_stock->SetSecuritiesSink(m_securities.get());
    // A collection put in later reads the station's currency rules too.
    if (m_currencies)
      m_securities->SetStation(m_currencies, m_identity);
  }
}

// The entitlements are set even when no stock feed is shown; only the stock processor's link to
// the collection depends on stockShown.
void QuoteProcessorsModule::FeedSecurities(bool stockShown) {
  if (!m_securities)
    return;
  m_securities->SetEntitlements(this);
  if (stockShown && m_stock)
    m_stock->SetSecuritiesSink(m_securities.get());
}

// The new processor is linked to the collection but not connected; ConnectServers, or
// ReconnectOption in the quote links, arms and connects it.
void QuoteProcessorsModule::MakeOptionProcessor() {
  m_option = std::make_unique<COptionFutureQuoteProcessor>(static_cast<OptionQuoteHost &>(*this));
  m_option->Manager().SetNotices(m_notices);
  if (m_securities)
    m_option->SetSecuritiesSink(m_securities.get());
}

void QuoteProcessorsModule::DropOptionProcessor() {
  if (!m_option)
    return;
  // The collection holds the feed as a plain pointer, so it is cleared before the processor is
  // destroyed, and only if it points to this one.
  if (m_securities && m_securities->GetOptionFeed() == m_option.get())
    m_securities->SetOptionFeed(nullptr);
  m_option.reset();
}

// The option processor connects whenever it exists, and time and sales when either side is in use.
// With stockShown false and an option processor present, those two connect and the stock processor
// does not; with neither, nothing is contacted.
void QuoteProcessorsModule::ConnectServers(bool stockShown) {
  if (stockShown && m_stock) {
    BugOutLog(2, kQuoteProcessorsModuleSource, __LINE__, "CBarDoc::ConnectQuoteServers() %d quote machine(s)",
              static_cast<int>(GetQuoteMachines().size()));
    // An empty machine name takes the next machine of the list; with no list
    // nothing is contacted.
    m_stock->ApplyActivSelection();
    m_stock->Arm();
    m_stock->ConnectToPriceServer({});
    // The outside quote gateway, when "UseActiv" asks for it.
    m_stock->StartActivGateway({});
  }
  if (m_option) {
    m_option->Arm();
    m_option->ConnectToPriceServer();
  }
  if (m_timeAndSales && (stockShown || m_option)) {
    m_timeAndSales->Arm();
    m_timeAndSales->ConnectToQuoteServer();
  }
}

// Only the sessions end. The processors stay, so ConnectQuoteServers can open them again.
void QuoteProcessorsModule::CloseSessions() {
  if (m_stock)
    m_stock->CloseSessions();
  if (m_option)
    m_option->CloseSessions();
  if (m_timeAndSales)
    m_timeAndSales->CloseSessions();
}

void QuoteProcessorsModule::ConnectQuoteServers() {
  ConnectServers(m_sources.display.AnyStockFeedShown());
  // The follower is told after the feeds have been asked to connect, and even when no feed was
  // shown.
  if (m_follower)
    m_follower->OnQuotesConnected();
}

// The gateway session is stopped by its own call, after the processors' sessions are closed and
// the follower has been told.
void QuoteProcessorsModule::DisconnectQuotes() {
  CloseSessions();
  if (m_follower)
    m_follower->OnQuotesDisconnected();
  if (m_stock)
    m_stock->StopActivSession();
}

// Text that does not parse, has another root element or holds no matching user changes nothing, so
// the earlier entitlements stay in force.
void QuoteProcessorsModule::OnQuoteAuthMessage(std::string_view text) {
  BugOutLog(4, kQuoteProcessorsModuleSource, __LINE__, "CBarDoc::On_QuoteAuth_Msg(%.*s)", static_cast<int>(text.size()),
            text.data());
  const auto element = dov::XmlElement::Parse(text);
  if (!element || element->GetName() != "QuoteAuth")
    return;
  // The first "User" child that names this branch and trader (or neither)
  // and carries the letters.
  for (const auto &child : element->GetChildren()) {
    if (child->GetName() != "User")
      continue;
    const std::string *branch = child->GetAttribute("Br");
    const std::string *trader = child->GetAttribute("Tr");
    const std::string *letters = child->GetAttribute("QF");
    // Branch and trader are checked separately, and a missing attribute matches anyone. A user
    // with this branch, no "Tr" and "QF" of "0S" is taken; one without "QF" is passed over and the
    // search goes on.
    if ((branch && *branch != GetBranch()) || (trader && *trader != GetTraderId()) || !letters)
      continue;
    // New entitlements go to the router with the next identity text.
    if (ApplyQuoteAuthorization(*letters) && m_router)
      m_router->ClearIdentitySent();
    return;
  }
}

// Securities are subscribed again only when an entitlement really changed, so a repeated text
// costs no new subscriptions.
bool QuoteProcessorsModule::ApplyQuoteAuthorization(const std::string &letters) {
  if (!m_sources.display.ApplyQuoteAuthorization(letters))
    return false;
  if (m_securities)
    m_securities->ResubscribeEntitled();
  return true;
}

void QuoteProcessorsModule::Tick() {
  if (m_securities)
    m_securities->ResubscribeWhenFeedsUp();
}

// --- the quote entitlements

bool QuoteProcessorsModule::IsOn(QuoteService service) const {
  // A service is on only when it is both shown and entitled. Each is judged by its own pair, so
  // the Toronto book and the Nasdaq index can be on here although the enabled-feed answers do not
  // count them.
  const auto *flags = FlagsOf(service);
  return flags && m_sources.display.IsShown(flags->first) && m_sources.display.IsEntitled(flags->second);
}

bool QuoteProcessorsModule::IsShown(QuoteService service) const {
  const auto *flags = FlagsOf(service);
  return flags && m_sources.display.IsShown(flags->first);
}

// --- what the processors read

std::vector<std::string> QuoteProcessorsModule::GetQuoteMachines() const { return m_sources.station->QuoteMachines(); }
int QuoteProcessorsModule::GetStockQuotePort() const { return m_sources.station->StockQuotePort(); }
std::string QuoteProcessorsModule::GetBranch() const { return m_sources.station->Branch(); }
std::string QuoteProcessorsModule::GetTraderId() const { return m_sources.station->TraderId(); }
// False also while no router is connected to the module.
bool QuoteProcessorsModule::HasFirstRouterMessage() const { return m_router && m_router->HasFirstRouterMessage(); }
// Without feed clients there are no pairs, so the count is 0.
int QuoteProcessorsModule::CountActivePairs() const { return m_feedClients ? m_feedClients->CountActivePairs() : 0; }

void QuoteProcessorsModule::PauseAllPairs() {
  if (m_feedClients)
    m_feedClients->PauseAllPairs();
}

void QuoteProcessorsModule::ResubscribePointAndClickWindows() {
  if (m_feedClients)
    m_feedClients->ResubscribePointAndClickWindows();
}

int QuoteProcessorsModule::GetOptionQuotePort() const { return m_sources.station->OptionQuotePort(); }

// With no option windows registered, the request is only logged and is not kept for windows that
// register later.
void QuoteProcessorsModule::RefreshOptionWindows() {
  if (m_optionWindows) {
    m_optionWindows->RefreshOptionWindows();
    return;
  }
  BugOutLog(4, kQuoteProcessorsModuleSource, __LINE__, "CBarDoc::RefreshOptionWindows() no option windows to refresh");
}

int QuoteProcessorsModule::GetTimeAndSalesPort() const { return m_sources.station->TimeAndSalesPort(); }

// Works like RefreshOptionWindows: the registered windows are told, or else a log line is all that
// happens.
void QuoteProcessorsModule::RequeryTimeAndSalesWindows() {
  if (m_timeAndSalesWindows) {
    m_timeAndSalesWindows->RequeryTimeAndSalesWindows();
    return;
  }
  BugOutLog(4, kQuoteProcessorsModuleSource, __LINE__,
            "CBarDoc::RequeryTimeAndSalesWindows() no time-and-sales windows to query again");
}

} // namespace qel
