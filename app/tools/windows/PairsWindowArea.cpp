#include "app/tools/windows/PairsWindowArea.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/windows/PairDetailStation.h"
#include "app/tools/windows/PairTemplateStation.h"
#include "app/tools/windows/PairsManagerStation.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/controls/ControlKitView.h"

namespace qel {

namespace {
constexpr const char *kPairsWindowAreaWho = "the pair windows";
} // namespace

PairsWindowArea::PairsWindowArea() = default;
PairsWindowArea::~PairsWindowArea() = default;

WindowAreaDeclaration PairsWindowArea::Declare() const {
  // The kinds stay registered with the tools' other windows; the blotter's
  // column filters and the control kit are the frame's own.
  return {.roles = Types<PairEngineSource, QuoteSources, CustomerChoices, StationRole, OrderAppliers, AccountChecks,
                         TraderRights, SendRole, ApplierRole>(),
          .needs = Types<BlotterColumnFilters, ControlKitView>(),
          .offers = Types<PairDetailView, PairImportExportView, PairDetailWindows, PairImportExport, PairTemplateView,
                          PairsManagerView, PairsManagerDialogs, PairsManagerWindow>(),
          .kinds = {}};
}

void PairsWindowArea::Connect(WindowAreaContext &context) {
  PairEngineSource *pairs = context.FindRole<PairEngineSource>();
  plat::WindowServices &services = context.Services();
  // The pair detail windows, and the import and export of the pairs
  // manager, read the pairs engine (without it they open nothing).
  m_details = std::make_unique<PairDetailStation>(services, pairs);
  context.Offer<PairDetailView>(m_details.get());
  context.Offer<PairImportExportView>(m_details.get());
  context.Offer<PairDetailWindows>(m_details.get());
  context.Offer<PairImportExport>(m_details.get());
  if (!pairs)
    return;
  StationRole &station = context.NeedRole<StationRole>(kPairsWindowAreaWho);
  m_templates = std::make_unique<PairTemplateStation>(
      services,
      PairTemplateStation::Roles{.pairs = *pairs,
                                 .quotes = context.NeedRole<QuoteSources>(kPairsWindowAreaWho),
                                 .customers = context.NeedRole<CustomerChoices>(kPairsWindowAreaWho),
                                 .station = station,
                                 .appliers = context.NeedRole<OrderAppliers>(kPairsWindowAreaWho)},
      context.Find<ControlKitView>());
  context.Offer<PairTemplateView>(m_templates.get());
  // The manager opens the template window and itself by kind through the
  // window port.
  AreaWindows &windows = context.Windows();
  m_manager = std::make_unique<PairsManagerStation>(
      services,
      PairsManagerStation::Roles{.pairs = *pairs,
                                 .accounts = context.NeedRole<AccountChecks>(kPairsWindowAreaWho),
                                 .station = station,
                                 .rights = context.NeedRole<TraderRights>(kPairsWindowAreaWho),
                                 .send = context.NeedRole<SendRole>(kPairsWindowAreaWho),
                                 .customers = context.NeedRole<ApplierRole>(kPairsWindowAreaWho)},
      context.Find<BlotterColumnFilters>(), [&windows](const WindowCall &call) { windows.OpenCall(call); });
  context.Offer<PairsManagerView>(m_manager.get());
  context.Offer<PairsManagerDialogs>(m_manager.get());
  context.Offer<PairsManagerWindow>(m_manager.get());
}

void PairsWindowArea::Close() {
  if (m_manager)
    m_manager->CloseAll();
  if (m_details)
    m_details->CloseAll();
  if (m_templates)
    m_templates->CloseAll();
}

} // namespace qel
