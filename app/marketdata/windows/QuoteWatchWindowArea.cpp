#include "app/marketdata/windows/QuoteWatchWindowArea.h"

#include <stdexcept>
#include <string>

#include "app/foundation/HotKeyOrders.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/windows/MarketAlertsStation.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/marketdata/windows/SecurityStatusAlerts.h"
#include "app/marketdata/windows/TimeAndSalesWindowsStation.h"

namespace qel {

QuoteWatchWindowArea::QuoteWatchWindowArea() = default;
QuoteWatchWindowArea::~QuoteWatchWindowArea() = default;

WindowAreaDeclaration QuoteWatchWindowArea::Declare() const {
  // The kinds stay registered by the quote watches' folder with the other
  // market data windows; the area offers what they read.
  return {.roles = Types<QuoteSources, HotKeyOrders, TimeAndSalesWindowsRequerySlot, PriceAlertWindowsSlot>(),
          .needs = Types<QuoteWatchKindsDialogs>(),
          .offers = Types<TimeAndSalesStation, CTimeAndSalesDlgVector, TimeAndSalesCompanions, PriceAlertWindowsStation,
                          SecurityStatusAlertsStation>(),
          .kinds = {}};
}

void QuoteWatchWindowArea::Connect(WindowAreaContext &context) {
  QuoteSources *quotes = context.FindRole<QuoteSources>();
  // Every station has quote processors; their absence is a fault of the
  // composition.
  if (quotes == nullptr)
    throw std::logic_error(std::string("the quote watches' windows find no ") + TypeName(typeid(QuoteSources)));
  m_timeAndSales = std::make_unique<TimeAndSalesWindowsStation>(context.Services(), context.FindRole<HotKeyOrders>(),
                                                                *quotes, context.Windows());
  context.Offer<TimeAndSalesStation>(m_timeAndSales.get());
  context.Offer<CTimeAndSalesDlgVector>(&m_timeAndSales->OpenWindows());
  context.Offer<TimeAndSalesCompanions>(m_timeAndSales.get());
  m_requery = context.FindRole<TimeAndSalesWindowsRequerySlot>();
  if (m_requery)
    m_requery->SetTimeAndSalesWindowsRequery(m_timeAndSales.get());
  // The price alert check reports to the notification window this station
  // opens; the window reads the alerts through the quote module's slot.
  m_windows = &context.Windows();
  m_marketAlerts = std::make_unique<MarketAlertsStation>(context.Services(), context.Windows(), *quotes,
                                                         context.FindRole<PriceAlertWindowsSlot>());
  context.Offer<PriceAlertWindowsStation>(m_marketAlerts.get());
  context.Offer<SecurityStatusAlertsStation>(m_marketAlerts.get());
}

void QuoteWatchWindowArea::Close() {
  if (m_requery)
    m_requery->SetTimeAndSalesWindowsRequery(nullptr);
  m_requery = nullptr;
  if (m_timeAndSales)
    m_timeAndSales->OpenWindows().CloseAll();
  if (m_windows)
    m_windows->CloseByKind(CSecurityStatusAlerts::kKind);
}

} // namespace qel
