/*
 * Wires the strategy windows to the document: it declares the roles they use and the interfaces
 * they offer, registers their kinds, and on Connect builds the view objects and offers them
 * through the context. Connect makes the station first, then the template views, the VWAP editor
 * views, the adjust views that refer to them, and the ticket links; the slot gets the station
 * last. The offers are raw pointers to objects the area owns, so they are good only while the area
 * lives. Close takes the opener back before it closes windows, and leaves the view objects in
 * place.
 */
#include "app/tools/windows/StrategyWindowArea.h"

#include <stdexcept>
#include <string>

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/strategy/StrategySelectionFacts.h"
#include "app/tools/windows/MaxShowTemplateEditor.h"
#include "app/tools/windows/StrategyCommentary.h"
#include "app/tools/windows/StrategyMessageBox.h"
#include "app/tools/windows/StrategyTemplateList.h"
#include "app/tools/windows/StrategyTemplateViews.h"
#include "app/tools/windows/StrategyTrackableLinks.h"
#include "app/tools/windows/StrategyWindowsStation.h"
#include "app/tools/windows/VwapAdjust.h"
#include "app/tools/windows/VwapEditorViews.h"
#include "app/tools/windows/VwapStatus.h"
#include "app/tools/windows/VwapTemplateEditor.h"

namespace qel {

namespace {
// Handed to each NeedRole call below to say who is asking for the role.
constexpr const char *kStrategyWindows = "the strategy windows";
} // namespace

void RegisterStrategyWindows(WindowKinds &kinds) {
  RegisterVwapTemplateEditor(kinds);
  RegisterVwapAdjustWindow(kinds);
  RegisterStrategyTemplateListWindows(kinds);
  RegisterStrategyMessageBoxWindows(kinds);
  RegisterMaxShowTemplateEditorWindows(kinds);
  RegisterVwapStatusWindow(kinds);
  RegisterStrategyCommentaryWindow(kinds);
}

// Constructor and destructor are defined here because the header only forward declares the classes
// its unique_ptr members hold, and deleting them needs the complete types included above.
StrategyWindowArea::StrategyWindowArea() = default;
StrategyWindowArea::~StrategyWindowArea() = default;

// The roles and offers listed here match, type for type, what Connect looks up and offers. A role
// or offer added to one has to be added to the other.
WindowAreaDeclaration StrategyWindowArea::Declare() const {
  // The blotter's selection is the frame's own, read as the apply dialog
  // asks.
  return {.roles = Types<FoundationHost, OrderAppliers, StationRole, TraderRights, BranchOwnership,
                         StrategyManagerSource, StrategyWindowsSlot, StrategyTemplateSource, DriverOrderNames,
                         CurrentListChoice, ListBooks, BasketEngineSource>(),
          .needs = Types<StrategySelectionFacts>(),
          .offers = Types<StrategyWindowOpener, StrategyWindowSource, VwapStatusWindows, StrategyCommentaryWindows,
                          StrategyTemplateDesk, StrategyRouteChoices, StrategyApplySources, StrategyOpenDialogs,
                          VwapTemplateEditorView, VwapRouteView, VwapAdjustView, StockPncStrategyLinks>(),
          .kinds = RegisterStrategyWindows};
}

void StrategyWindowArea::Connect(WindowAreaContext &context) {
  // Kept beyond Connect because Close needs it; while it is null, Close has no windows to deal
  // with.
  m_windows = &context.Windows();
  // May be null. Only the source is held on to, and the station's look-up asks it for the manager
  // at each call, so a manager made or dropped later is noticed. Without a source, a look-up by id
  // gives null.
  StrategyManagerSource *strategies = context.FindRole<StrategyManagerSource>();
  // The engine's window port: the strategies open and tell their windows by
  // kind, and the windows find their strategies by id while the manager has
  // them.
  m_station = std::make_unique<StrategyWindowsStation>(
      StrategyWindowsStation::PortKinds(*m_windows),
      [strategies]() -> StrategyManager * { return strategies ? strategies->Manager() : nullptr; });
  context.Offer<StrategyWindowOpener>(m_station.get());
  context.Offer<StrategyWindowSource>(m_station.get());
  context.Offer<VwapStatusWindows>(&m_station->StatusWindows());
  context.Offer<StrategyCommentaryWindows>(&m_station->CommentaryWindows());
  // What a strategy may track: the lists, the baskets and the driver orders,
  // under the trader's branches.
  const StrategyTrackables::Roles trackables{.lists = context.FindRole<ListBooks>(),
                                             .baskets = context.FindRole<BasketEngineSource>(),
                                             .currentList = context.FindRole<CurrentListChoice>(),
                                             .strategies = strategies,
                                             .drivers = context.FindRole<DriverOrderNames>(),
                                             .branches = context.NeedRole<BranchOwnership>(kStrategyWindows),
                                             .rights = context.NeedRole<TraderRights>(kStrategyWindows)};
  // Looked up once and given to both the template views and the VWAP editor views, so they read
  // the same source. It may be null, which the template views answer with a null template manager.
  auto *templates = context.FindRole<StrategyTemplateSource>();
  OrderAppliers &appliers = context.NeedRole<OrderAppliers>(kStrategyWindows);
  // Bound by reference, so the template views read the setting as it stands at each call, not as
  // it was at connect.
  DocumentSettings &settings = context.NeedRole<StationRole>(kStrategyWindows).Settings();
  // The template list, manager and apply windows, the Max Show editor and
  // the strategy alert box.
  m_templates = std::make_unique<StrategyTemplateViews>(
      StrategyTemplateViews::Roles{.templates = templates,
                                   .foundation = context.NeedRole<FoundationHost>(kStrategyWindows),
                                   .appliers = appliers,
                                   .settings = settings,
                                   .windows = *m_windows},
      trackables);
  context.Offer<StrategyTemplateDesk>(m_templates.get());
  context.Offer<StrategyRouteChoices>(m_templates.get());
  context.Offer<StrategyApplySources>(m_templates.get());
  context.Offer<StrategyOpenDialogs>(m_templates.get());
  // The VWAP template editor and the adjust window.
  m_vwapEditor = std::make_unique<VwapEditorViews>(VwapEditorViews::Roles{
      .templates = templates, .strategies = strategies, .appliers = appliers, .settings = settings});
  // Takes a reference to the editor views, so those must exist first. The header declares the two
  // members in the same order, which means the adjust views are destroyed before the editor views
  // they refer to.
  m_vwapAdjust = std::make_unique<VwapAdjustViews>(strategies, trackables, *m_vwapEditor);
  context.Offer<VwapTemplateEditorView>(m_vwapEditor.get());
  context.Offer<VwapRouteView>(m_vwapEditor.get());
  context.Offer<VwapAdjustView>(m_vwapAdjust.get());
  // The point-and-click tickets' strategy links offer the same lists and
  // baskets.
  m_links = std::make_unique<StrategyTrackableLinks>(trackables);
  context.Offer<StockPncStrategyLinks>(m_links.get());
  // The strategies open their windows through the area from here on.
  m_slot = context.FindRole<StrategyWindowsSlot>();
  // Done last, so that a strategy asking for a window finds the views already built and offered.
  // The slot is optional; without one, the opener is reachable only through the context.
  if (m_slot)
    m_slot->SetWindowOpener(m_station.get());
}

void StrategyWindowArea::Close() {
  // Comes before the windows are closed, so a strategy cannot open a new one through the slot
  // while the old ones go.
  if (m_slot)
    m_slot->SetWindowOpener(nullptr);
  // Forgotten once the opener is withdrawn, so another Close does not touch the slot again.
  m_slot = nullptr;
  if (!m_windows)
    return;
  // These are the four kinds the station opens for strategies. A further kind opened there would
  // need adding here to be closed with the rest.
  for (const char *kind :
       {kVwapStatusKind.text, kStrategyCommentaryKind.text, kVwapAdjustKind.text, kStrategyMessageBoxKind.text})
    m_windows->CloseByKind(kind);
}

} // namespace qel
