#include "app/tools/windows/BasketWindowArea.h"

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMAReportServices.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/windows/BasketEditorStation.h"
#include "app/tools/windows/BasketWindowLinks.h"
#include "app/tools/windows/BasketWindowsStation.h"
#include "app/tools/windows/IndexPositionStation.h"

namespace qel {

namespace {
constexpr const char *kBasketWindowAreaWho = "the basket windows";
} // namespace

BasketWindowArea::BasketWindowArea() = default;
BasketWindowArea::~BasketWindowArea() = default;

WindowAreaDeclaration BasketWindowArea::Declare() const {
  // The kinds stay registered with the tools' other windows.
  return {
      .roles =
          Types<QuoteSources, FoundationHost, BranchOwnership, BaseCurrencyPairsSlot, BaseCurrencyListeners,
                MainOrderBook, StationRole, OrderAppliers, AccountChecks, CustomerChoices, CustomerPositionCollection,
                PMAReportServices, BasketEngineSource, BasketOrderCommand, BasketSendSource>(),
      .needs = {},
      .offers = Types<SentBasketsView, BasketAnalysisView, BasketPLView, BasketMoneyWindows, BasketWindowLinks,
                      BasketNetDeltasView, CBasketNetDeltasVector, BasketTemplateEditorView>(),
      .kinds = {}};
}

void BasketWindowArea::Connect(WindowAreaContext &context) {
  QuoteSources &quotes = context.NeedRole<QuoteSources>(kBasketWindowAreaWho);
  FoundationHost &foundation = context.NeedRole<FoundationHost>(kBasketWindowAreaWho);
  const DocumentSettings &settings = context.NeedRole<StationRole>(kBasketWindowAreaWho).Settings();
  BasketEngineSource *baskets = context.FindRole<BasketEngineSource>();
  const plat::WindowId owner = context.Owner();
  auto mainWindow = [owner] { return owner; };
  m_baskets = std::make_unique<BasketWindowsStation>(
      context.Services(),
      BasketWindowsStation::Roles{.quotes = quotes,
                                  .foundation = foundation,
                                  .branches = context.NeedRole<BranchOwnership>(kBasketWindowAreaWho),
                                  .currency = context.NeedRole<BaseCurrencyPairsSlot>(kBasketWindowAreaWho),
                                  .currencyListeners = context.NeedRole<BaseCurrencyListeners>(kBasketWindowAreaWho),
                                  .orders = context.NeedRole<MainOrderBook>(kBasketWindowAreaWho),
                                  .settings = settings,
                                  .baskets = baskets,
                                  .basketOrder = context.FindRole<BasketOrderCommand>()},
      mainWindow);
  context.Offer<SentBasketsView>(m_baskets.get());
  context.Offer<BasketAnalysisView>(m_baskets.get());
  context.Offer<BasketPLView>(m_baskets.get());
  context.Offer<BasketMoneyWindows>(&m_baskets->OpenWindows());
  context.Offer<BasketWindowLinks>(m_baskets.get());
  // A template's editor runs the modifiers dialog over its list (no basket).
  BasketWindowsStation *modifiers = m_baskets.get();
  m_editor = std::make_unique<BasketEditorStation>(
      BasketEditorStation::Roles{.foundation = foundation, .settings = settings, .baskets = baskets},
      [modifiers](std::vector<FillAdjustment> &list) { return modifiers->RunPLModifiers(list, nullptr); });
  context.Offer<BasketTemplateEditorView>(m_editor.get());

  // The index position command takes the account the analysis window left
  // with the station the area holds.
  BasketWindowLinks *leftBy = m_baskets.get();
  AreaWindows &windows = context.Windows();
  m_index = std::make_unique<IndexPositionStation>(
      context.Services(),
      IndexPositionStation::Roles{.quotes = quotes,
                                  .foundation = foundation,
                                  .appliers = context.NeedRole<OrderAppliers>(kBasketWindowAreaWho),
                                  .accounts = context.NeedRole<AccountChecks>(kBasketWindowAreaWho),
                                  .customers = context.NeedRole<CustomerChoices>(kBasketWindowAreaWho),
                                  .settings = settings,
                                  .positions = context.FindRole<CustomerPositionCollection>(),
                                  .riskServices = context.FindRole<PMAReportServices>(),
                                  .baskets = baskets,
                                  .basketSends = context.FindRole<BasketSendSource>(),
                                  .windows = &windows},
      mainWindow, [leftBy] { return leftBy->TakeIndexPositionAccount(); });
  context.Offer<BasketNetDeltasView>(m_index.get());
  context.Offer<CBasketNetDeltasVector>(&m_index->OpenWindows());
  IndexPositionStation *index = m_index.get();
  context.AddCommand(IndexPositionStation::kCommand, [index, &windows] { index->OnIndexPositionSummary(windows); });
}

void BasketWindowArea::Close() {
  if (m_index)
    m_index->CloseAll();
  if (m_baskets) {
    m_baskets->SetTicketReload(nullptr);
    m_baskets->CloseAll();
  }
}

} // namespace qel
