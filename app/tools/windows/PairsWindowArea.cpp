#include "app/tools/windows/PairsWindowArea.h"

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/BlotterOperations.h"
#include "app/tools/pairs/CurrentPairChoice.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/tools/windows/ArbitrageDetail.h"
#include "app/tools/windows/ArbitrageManager.h"
#include "app/tools/windows/ArbitrageTemplate.h"
#include "app/tools/windows/PairAccountStation.h"
#include "app/tools/windows/PairDetailStation.h"
#include "app/tools/windows/PairTemplateStation.h"
#include "app/tools/windows/PairsManagerStation.h"
#include "app/ui/context/BlotterOrderFilters.h"
#include "app/ui/controls/ControlKitView.h"

namespace qel {

namespace {
constexpr const char *kPairsWindowAreaWho = "the pair windows";
} // namespace

void RegisterPairsWindows(WindowKinds &kinds) {
  RegisterArbitrageTemplateWindow(kinds);
  RegisterArbitrageDetailWindow(kinds);
  RegisterArbitrageManagerWindow(kinds);
}

PairsWindowArea::PairsWindowArea() = default;
PairsWindowArea::~PairsWindowArea() = default;

WindowAreaDeclaration PairsWindowArea::Declare() const {
  // The area registers its kinds; the blotter's
  // column filters, the control kit and the change-customer dialogs'
  // account rules are the frame's own.
  return {.roles = Types<PairEngineSource, QuoteSources, CustomerChoices, StationRole, OrderAppliers, AccountChecks,
                         TraderRights, SendRole, ApplierRole, BranchOwnership, CurrentPairChoice, BlotterOperations>(),
          .needs = Types<BlotterColumnFilters, ControlKitView, CustomerDialogView>(),
          .offers = Types<PairDetailView, PairImportExportView, PairDetailWindows, PairImportExport, PairTemplateView,
                          PairsManagerView, PairsManagerDialogs, PairsManagerWindow, ArbChangeCustWindow>(),
          .kinds = RegisterPairsWindows};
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
  // "Change Customer for Pair" starts on the blotter's current pair and
  // moves the pair's orders through the blotter's change of customer.
  m_account = std::make_unique<PairAccountStation>(
      services,
      PairAccountStation::Roles{.pairs = *pairs,
                                .branches = context.NeedRole<BranchOwnership>(kPairsWindowAreaWho),
                                .rights = context.NeedRole<TraderRights>(kPairsWindowAreaWho),
                                .current = context.FindRole<CurrentPairChoice>(),
                                .blotter = context.FindRole<BlotterOperations>()},
      context.Find<CustomerDialogView>(), context.Owner());
  context.Offer<ArbChangeCustWindow>(m_account.get());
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
