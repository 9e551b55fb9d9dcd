#include "app/trading/windows/SpreadWindowArea.h"

#include <string>

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/marketdata/IntegratedQuoteWatchRows.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/BatchCreditChecker.h"
#include "app/positions/CreditServerState.h"
#include "app/positions/CreditSessionLink.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/SpreadQuoteWatchStation.h"
#include "app/trading/windows/SpreadStationViews.h"

namespace qel {

namespace {
constexpr const char *kSpreadWindows = "the option spreads' windows";
} // namespace

SpreadWindowArea::SpreadWindowArea() = default;

SpreadWindowArea::~SpreadWindowArea() = default;

WindowAreaDeclaration SpreadWindowArea::Declare() const {
  // The area registers the ticket's kind; it opens over the keeper this area
  // offers.
  return {
      .roles = Types<QuoteSources, SendRole, StationRole, TraderRights, AccountChecks, ApplierRole, CreditSessionLink,
                     CreditServerState, CustomerChoices, SpreadCollectionSource, BatchCreditChecker>(),
      .needs = Types<IntegratedQuoteWatchRows>(),
      .offers =
          Types<SpreadQuoteView, SpreadTicketStation, SpreadTicketChecks, SpreadTicketCreditEngine, SpreadTicketSends,
                SpreadImportView, SpreadUnderlyingLookup, ImportCreditPorts, SpreadIdSource, SpreadTicketWindowView,
                SpreadLocalCredit, SpreadQuoteWatchView, SpreadImportStation, OptionSpreadTickets>(),
      .kinds = RegisterOptionSpreadWindows};
}

void SpreadWindowArea::Connect(WindowAreaContext &context) {
  // The spreads reach the station through its roles: the ticket and the
  // import send through the send path and the router's door, with the
  // station's checks and credit.
  StationRole &station = context.NeedRole<StationRole>(kSpreadWindows);
  m_views = std::make_unique<SpreadStationViews>(
      SpreadStationViews::Roles{.quotes = context.NeedRole<QuoteSources>(kSpreadWindows),
                                .send = context.NeedRole<SendRole>(kSpreadWindows),
                                .station = station,
                                .lists = station,
                                .rights = context.NeedRole<TraderRights>(kSpreadWindows),
                                .checks = context.NeedRole<AccountChecks>(kSpreadWindows),
                                .appliers = context.NeedRole<ApplierRole>(kSpreadWindows),
                                .credit = context.NeedRole<CreditSessionLink>(kSpreadWindows),
                                .creditServer = context.NeedRole<CreditServerState>(kSpreadWindows),
                                .choices = context.NeedRole<CustomerChoices>(kSpreadWindows),
                                .spreads = context.FindRole<SpreadCollectionSource>(),
                                .batch = context.FindRole<BatchCreditChecker>()});
  SpreadStationViews &views = *m_views;
  context.Offer<SpreadQuoteView>(&views);
  context.Offer<SpreadTicketStation>(&views);
  context.Offer<SpreadTicketChecks>(&views);
  context.Offer<SpreadTicketCreditEngine>(&views);
  context.Offer<SpreadTicketSends>(&views);
  context.Offer<SpreadImportView>(&views);
  context.Offer<SpreadUnderlyingLookup>(&views);
  context.Offer<ImportCreditPorts>(&views);
  context.Offer<SpreadIdSource>(&views);
  context.Offer<SpreadTicketWindowView>(&views);
  context.Offer<SpreadLocalCredit>(&views.Local());
  // The ticket's export to the saved quote watches adds its rows to the
  // quote watches' area's open integrated watches.
  m_quoteWatches =
      std::make_unique<SpreadQuoteWatchStation>([&views] { return views.QuoteSecurities(); }, context.Windows());
  m_quoteWatches->SetOpenWatches(context.Find<IntegratedQuoteWatchRows>());
  m_views->SetQuoteWatches(m_quoteWatches.get());
  context.Offer<SpreadQuoteWatchView>(m_quoteWatches.get());
  // The import window of command 20406 asks its workbook's range over the
  // main window; both cells start empty.
  plat::WindowServices &services = context.Services();
  const plat::WindowId mainWindow = context.Owner();
  m_import =
      std::make_unique<SpreadStationImport>(views, [&services, mainWindow](std::string &first, std::string &last) {
        first.clear();
        last.clear();
        return AskExcelRange(services, mainWindow, first, last);
      });
  context.Offer<SpreadImportStation>(m_import.get());
  // The option spread ticket, one for the station, opened by its kind over
  // the main window.
  m_tickets = std::make_unique<OptionSpreadTicketKeeper>(services, views, [mainWindow] { return mainWindow; });
  context.Offer<OptionSpreadTickets>(m_tickets.get());
}

void SpreadWindowArea::Close() {
  // The ticket reads the views to its end.
  m_tickets.reset();
  if (m_views)
    m_views->SetQuoteWatches(nullptr);
  if (m_quoteWatches)
    m_quoteWatches->SetOpenWatches(nullptr);
}

} // namespace qel
