#include "app/trading/windows/OptionWindowArea.h"

#include <string>

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/StationIdentity.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/options/OptionPositions.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/OptionChainPositionsStation.h"
#include "app/trading/windows/OptionChainStation.h"
#include "app/trading/windows/OptionDeltaNeutralStation.h"
#include "app/trading/windows/OptionPointNClickLite.h"
#include "app/ui/context/ShownSymbols.h"

namespace qel {

namespace {
constexpr const char *kOptionWindows = "the option windows";
} // namespace

OptionWindowArea::OptionWindowArea() = default;

OptionWindowArea::~OptionWindowArea() = default;

WindowAreaDeclaration OptionWindowArea::Declare() const {
  // The chain windows' kinds stay with the trading windows' registration.
  return {.roles = Types<QuoteSources, PointNClickColorTables, ShownSymbols, OrderTransmission, OrderAppliers,
                         SpreadCollectionSource, StationRole, OptionHitBidFollowerSlot, COptionPositions,
                         StartingPositionsSource, ConditionalOrderManager>(),
          .offers =
              Types<OptionPointNClickView, COptionPointNClickVector, OptionPointNClickWindows, OptionChainStation>()};
}

void OptionWindowArea::Connect(WindowAreaContext &context) {
  m_windows = &context.Windows();
  QuoteSources &quotes = context.NeedRole<QuoteSources>(kOptionWindows);
  OrderTransmission *transmission = context.FindRole<OrderTransmission>();
  // The chain windows read the option quote records, the colour tables and
  // the document's default customer of an option symbol.
  m_chains = std::make_unique<OptionChainStation>(
      quotes, context.FindRole<PointNClickColorTables>(), [transmission](const std::string &symbol) {
        return transmission ? transmission->GetDefaultCustomerForSymbol(symbol, true) : std::string();
      });
  m_chains->SetShownSymbols(context.FindRole<ShownSymbols>());
  context.Offer<OptionPointNClickView>(m_chains.get());
  context.Offer<COptionPointNClickVector>(&m_chains->OpenWindows());
  context.Offer<OptionChainStation>(m_chains.get());
  // The chain's position cells and summary read the option position store;
  // the delta-neutral trade prices the option's delta over the same store
  // and files its stock leg with the conditional orders.
  COptionPositions *store = context.FindRole<COptionPositions>();
  m_positions = std::make_unique<OptionChainPositionsStation>(context.FindRole<StartingPositionsSource>(), store);
  m_deltaNeutral =
      std::make_unique<OptionDeltaNeutralStation>(quotes, store, context.FindRole<ConditionalOrderManager>());
  m_chains->OpenWindows().SetPositions(m_positions.get());
  m_chains->OpenWindows().SetDeltaNeutral(m_deltaNeutral.get());
  // The document's openers reach the open windows by id; a worked option
  // order takes the desk book's option queue.
  OrderAppliers &appliers = context.NeedRole<OrderAppliers>(kOptionWindows);
  m_openers = std::make_unique<OptionChainWindowsStation>(
      context.Services(), *m_chains, m_chains->OpenWindows(),
      OptionChainWindowsStation::Links{
          .securities = [&quotes] { return quotes.GetSecurities(); },
          .spreads = context.FindRole<SpreadCollectionSource>(),
          .deskBookOptionRoute = [&appliers] { return appliers.Destinations().ClassQueue("BOOKOPTION"); }});
  context.Offer<OptionPointNClickWindows>(m_openers.get());
  // The option hit-bid slot hands this station's sweep orders to the windows.
  StationRole *station = context.FindRole<StationRole>();
  m_sweepFollower = std::make_unique<OptionSweepFollower>(
      m_chains->OpenWindows(), [station] { return station ? station->Identity().stationId : std::string(); });
  m_sweepSlot = context.FindRole<OptionHitBidFollowerSlot>();
  if (m_sweepSlot)
    m_sweepSlot->SetOptionHitBidFollower(m_sweepFollower.get());
}

void OptionWindowArea::Close() {
  // The follower goes before the windows it hands the sweeps to.
  if (m_sweepSlot)
    m_sweepSlot->SetOptionHitBidFollower(nullptr);
  m_sweepSlot = nullptr;
  if (m_windows)
    if (auto *ladders = m_windows->FindOffered<COptionPointNClickLiteSet>())
      ladders->CloseAll();
  if (m_chains)
    m_chains->OpenWindows().CloseAll();
}

} // namespace qel
