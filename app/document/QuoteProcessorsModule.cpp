/*
 * Owns the securities collection and the stock, option and time-and-sales processors that work
 * with it, and runs their connections. Connect finds the hosts and builds the stock and
 * time-and-sales processors, while the option processor is made and dropped on request. The
 * collection and the processors refer to each other, so whichever goes first must be detached from
 * the other before it is destroyed. Sessions are opened by ConnectServers and closed by
 * CloseSessions, which leaves the objects in place.
 */
#include "app/document/QuoteProcessorsModule.h"

#include "app/document/CurrencyRatioStore.h"
#include "app/document/DocumentRoles.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/SecuritiesCurrencyQuotes.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\BarDocQuotes";

} // namespace

// The currency adapter is built on the collection, so m_securities has to be declared ahead of
// m_currencyQuotes: members are initialized in declaration order.
QuoteProcessorsModule::QuoteProcessorsModule()
    : m_securities(std::make_unique<Securities>()),
      m_currencyQuotes(std::make_unique<SecuritiesCurrencyQuotes>(*m_securities)) {}

QuoteProcessorsModule::~QuoteProcessorsModule() { TearDown(); }

void QuoteProcessorsModule::Connect(ModuleContext &context) {
  m_stockHost = context.Find<StockQuoteHost>();
  m_optionHost = context.Find<OptionQuoteHost>();
  auto *timeAndSalesHost = context.Find<TimeAndSalesHost>();
  m_entitlements = context.Find<QuoteEntitlements>();
  m_notices = context.Find<dov::NetNotices>();
  auto *station = context.Find<StationRole>();
  // The notices are left out of the check, so they may be null. If a required role is missing, the
  // module stops before it makes a processor or offers itself to others.
  QEL_ASSERT(m_stockHost && m_optionHost && timeAndSalesHost && m_entitlements && station, return );
  m_stock = std::make_unique<CStockQuoteProcessor>(*m_stockHost);
  m_stock->Manager().SetNotices(m_notices);
  // The lambda keeps the station pointer and looks a ratio up when asked, so later changes are
  // seen; the station must outlive the collection's use of it.
  InstallOptionFeedKinds(*m_securities, [station](const std::string &code) { return station->Ratios().Lookup(code); });
  // The side is made first and kept as a member because the processor is built on a reference to
  // it.
  m_timeAndSalesSide = std::make_unique<TimeAndSalesSide>(*timeAndSalesHost, m_timeAndSalesConnect);
  m_timeAndSales = std::make_unique<CTimeAndSalesProcessor>(*m_timeAndSalesSide);
  m_timeAndSales->Manager().SetNotices(m_notices);
  // Provided last, so a module that finds this one gets it with its processors made.
  context.Provide<QuoteProcessorsModule>(*this);
}

void QuoteProcessorsModule::TearDown() {
  // The processors go before the collection: it must not reach them any
  // more.
  m_timeAndSales.reset();
  DropOptionProcessor();
  // The link is cleared only when it points at this module's own processor; a feed set by someone
  // else stays.
  if (m_securities && m_stock && m_securities->GetStockFeed() == m_stock.get())
    m_securities->SetStockFeed(nullptr);
  m_stock.reset();
}

// Swaps the collection while keeping its connections: whether the old one was fed and entitled is
// noted first, then carried over to the new one. With a null replacement the stock processor stays
// detached and no adapter is made.
void QuoteProcessorsModule::SetSecurities(std::unique_ptr<Securities> securities) {
  // The processor must not report to a collection that is gone: when it
  // fed the old one it feeds the new one.
  const bool fed = m_securities && m_stock && m_stock->GetSecuritiesSink() == m_securities.get();
  const bool entitled = m_securities && m_securities->GetEntitlements() == m_entitlements;
  // Must come before the assignment below, which destroys the old collection.
  if (fed)
    m_stock->SetSecuritiesSink(nullptr);
  // The adapter reads the collection: it goes first and comes back with it.
  m_currencyQuotes.reset();
  m_securities = std::move(securities);
  if (m_securities) {
    m_currencyQuotes = std::make_unique<SecuritiesCurrencyQuotes>(*m_securities);
    if (entitled)
      m_securities->SetEntitlements(m_entitlements);
    if (fed)
      m_stock->SetSecuritiesSink(m_securities.get());
  }
}

void QuoteProcessorsModule::FeedSecurities(bool stockShown) {
  if (!m_securities)
    return;
  // Entitlements are attached even when no stock feed is shown; only the stock link depends on the
  // flag.
  m_securities->SetEntitlements(m_entitlements);
  if (stockShown && m_stock)
    m_stock->SetSecuritiesSink(m_securities.get());
}

// Does nothing without an option host. The new processor is linked to the collection at once, so
// option quotes need no call to FeedSecurities.
void QuoteProcessorsModule::MakeOptionProcessor() {
  if (!m_optionHost)
    return;
  m_option = std::make_unique<COptionFutureQuoteProcessor>(*m_optionHost);
  m_option->Manager().SetNotices(m_notices);
  if (m_securities)
    m_option->SetSecuritiesSink(m_securities.get());
}

void QuoteProcessorsModule::DropOptionProcessor() {
  if (!m_option)
    return;
  // Detach before the reset, or the collection would keep a pointer to a destroyed feed.
  if (m_securities && m_securities->GetOptionFeed() == m_option.get())
    m_securities->SetOptionFeed(nullptr);
  m_option.reset();
}

// Each processor is armed before it connects. Stock needs the show flag, while the option
// processor connects whenever it exists.
void QuoteProcessorsModule::ConnectServers(bool stockShown) {
  if (stockShown && m_stock) {
    BugOutLog(2, kSource, __LINE__, "CBarDoc::ConnectQuoteServers() %d quote machine(s)",
              static_cast<int>(m_stockHost->GetQuoteMachines().size()));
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
  // Time and sales serves both sides: with stock hidden but an option processor present it still
  // connects, and with neither it stays idle.
  if (m_timeAndSales && (stockShown || m_option)) {
    m_timeAndSales->Arm();
    m_timeAndSales->ConnectToQuoteServer();
  }
}

// The processors and their links to the collection remain, unlike in TearDown.
void QuoteProcessorsModule::CloseSessions() {
  if (m_stock)
    m_stock->CloseSessions();
  if (m_option)
    m_option->CloseSessions();
  if (m_timeAndSales)
    m_timeAndSales->CloseSessions();
}

void QuoteProcessorsModule::Tick() {
  if (m_securities)
    m_securities->ResubscribeWhenFeedsUp();
}

void QuoteProcessorsModule::ResubscribeEntitled() {
  if (m_securities)
    m_securities->ResubscribeEntitled();
}

} // namespace qel
