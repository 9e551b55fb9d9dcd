/*
 * Builds one TradingDialogs object on the document's roles and connects it in two directions.
 * Other window areas reach it through interfaces offered on the context, while the document, the
 * blotter logic and the blotter slots receive raw pointers and callbacks to it. Declare lists the
 * types involved, Connect makes the object and all the connections, and Close clears those held by
 * the document and the blotter. The area owns the object throughout, so everything handed out
 * depends on m_dialogs staying alive.
 */
#include "app/trading/windows/TradingDialogsWindowArea.h"

#include "app/blotter/document/BlotterWindowSlots.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/TradingDialogsDocument.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/lists/ListBooks.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/TradingDialogs.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/ui/context/OrderEntryDocument.h"

namespace qel {

namespace {
constexpr const char *kTradingDialogsAreaWindows = "the trading dialogs";
} // namespace

TradingDialogsWindowArea::TradingDialogsWindowArea() = default;
// Defaulted here, where TradingDialogs is a complete type, as deleting it through m_dialogs
// requires. It unhooks nothing itself; that is the work of Close.
TradingDialogsWindowArea::~TradingDialogsWindowArea() = default;

// The roles listed include optional ones: Connect decides which must exist by using NeedRole or
// FindRole. CancelSpreadWindow is declared here although Connect offers it only when HasSpreads()
// is true.
WindowAreaDeclaration TradingDialogsWindowArea::Declare() const {
  return {.roles = Types<QuoteSources, FoundationHost, StationRole, OrderAppliers, CustomerTradingRights,
                         CustomerChoices, BranchOwnership, TraderRights, QuoteDisplaySettings, SendRole,
                         OrderTransmission, OrderEntrySends, TradingDialogsDocument, MainOrderBook, BlotterLogicSource,
                         BasketEngineSource, ListBooks, SpreadCollectionSource, BlotterWindowSlots>(),
          .needs = {},
          .offers = Types<OrderEntryDialogs, OrderCommandDialogs, CancelDialogView, CustomerDialogView,
                          RejectLocateView, BasketChooserView, LiztChooserView, BondBookingView, CancelSpreadWindow,
                          LiztChangeCustWindow, StreetFillWindow>(),
          .kinds = RegisterTradingWindows};
}

void TradingDialogsWindowArea::Connect(WindowAreaContext &context) {
  const char *who = kTradingDialogsAreaWindows;
  m_document = &context.NeedRole<TradingDialogsDocument>(who);
  // The blotter roles are looked up with FindRole and may be null. They are kept in members
  // because Close needs the same objects to undo the hookups.
  m_blotterLogic = context.FindRole<BlotterLogicSource>();
  m_blotterSlots = context.FindRole<BlotterWindowSlots>();
  // Designated initializers must follow the field order of TradingDialogRoles. Most fields are
  // references and TradingDialogs keeps a copy of the struct, so the objects behind them must
  // outlive m_dialogs.
  const TradingDialogRoles roles{.quotes = context.NeedRole<QuoteSources>(who),
                                 .foundation = context.NeedRole<FoundationHost>(who),
                                 .station = context.NeedRole<StationRole>(who),
                                 .appliers = context.NeedRole<OrderAppliers>(who),
                                 .customers = context.NeedRole<CustomerTradingRights>(who),
                                 .choices = context.NeedRole<CustomerChoices>(who),
                                 .branches = context.NeedRole<BranchOwnership>(who),
                                 .rights = context.NeedRole<TraderRights>(who),
                                 .quoteDisplay = context.NeedRole<QuoteDisplaySettings>(who),
                                 .send = context.NeedRole<SendRole>(who),
                                 .transmission = context.NeedRole<OrderTransmission>(who),
                                 .sends = context.NeedRole<OrderEntrySends>(who),
                                 .document = *m_document,
                                 .mainOrders = context.NeedRole<MainOrderBook>(who).MainOrders(),
                                 .blotterLogic = m_blotterLogic,
                                 .baskets = context.FindRole<BasketEngineSource>(),
                                 .lists = context.FindRole<ListBooks>(),
                                 .spreads = context.FindRole<SpreadCollectionSource>()};
  AreaWindows &windows = context.Windows();
  m_dialogs = std::make_unique<TradingDialogs>(context.Services(), roles, context.Owner(),
                                               TradingDialogs::Links{.windows = &windows, .tools = [&windows] {
                                                                       // Looked up on each call, not now, so the area
                                                                       // offering the tools' dialogs may connect after this
                                                                       // one. The capture is a reference, so windows must
                                                                       // outlive the dialogs.
                                                                       return windows.FindOffered<TradingToolDialogs>();
                                                                     }});
  TradingDialogs &dialogs = *m_dialogs;
  // The trading dialogs the order entry's area, the tickets and the window
  // kinds ask through.
  context.Offer<OrderEntryDialogs>(&dialogs);
  context.Offer<OrderCommandDialogs>(&dialogs);
  // Both views are the same StationActionDialogViews object, a member of the dialogs, so these
  // pointers last exactly as long as m_dialogs.
  context.Offer<CancelDialogView>(&dialogs.ActionViews());
  context.Offer<CustomerDialogView>(&dialogs.ActionViews());
  context.Offer<RejectLocateView>(&dialogs);
  // The cancel-basket and cancel-list kinds open over the choosers.
  context.Offer<BasketChooserView>(&dialogs.BasketChooser());
  context.Offer<LiztChooserView>(&dialogs.LiztChooser());
  context.Offer<BondBookingView>(&dialogs.BondBookings());
  // The document's commands' windows: the spread cancel only while the
  // document has spreads.
  if (dialogs.HasSpreads())
    context.Offer<CancelSpreadWindow>(&dialogs);
  context.Offer<LiztChangeCustWindow>(&dialogs);
  context.Offer<StreetFillWindow>(&dialogs);
  // The document's send path, services, messages and order commands ask
  // through the same dialogs, and so do the blotter's actions.
  m_document->SetOrderEntryDialogs(&dialogs);
  m_document->SetServiceDialogs(&dialogs);
  m_document->SetMessageDialogs(&dialogs);
  m_document->SetCommandDialogs(&dialogs);
  // Covers two absences: no blotter source, and a source whose Logic() returns null. Either way
  // the remaining hookups still run.
  if (olvBusinessLogic *logic = m_blotterLogic ? m_blotterLogic->Logic() : nullptr)
    logic->SetActionDialogs(&dialogs.BlotterDialogs());
  if (m_blotterSlots) {
    // The lambdas refer to the TradingDialogs object itself, not to the local name, so they remain
    // usable after Connect returns, but only while m_dialogs exists.
    m_blotterSlots->SetSpreadPriceSlot(
        [&dialogs](const SpreadRowFacts &spread) { return dialogs.RunChangeSpreadPrice(spread); });
    m_blotterSlots->SetOrderPriceSlot(
        [&dialogs](DotOrder &order, const std::string &current) { return dialogs.RunChangePrice(order, current); });
    m_blotterSlots->SetChangePriceExSlot(
        [&dialogs](const std::vector<DotOrder *> &orders) { dialogs.OpenChangePriceEx(orders); });
  }
}

void TradingDialogsWindowArea::Close() {
  // m_dialogs is set after m_document and the blotter pointers, so this test also covers their use
  // below. Close before a completed Connect does nothing.
  if (!m_dialogs)
    return;
  if (m_blotterSlots) {
    m_blotterSlots->SetSpreadPriceSlot(nullptr);
    m_blotterSlots->SetOrderPriceSlot(nullptr);
    m_blotterSlots->SetChangePriceExSlot(nullptr);
  }
  // The logic is cleared only if it still points at these dialogs. If another object was set there
  // after Connect, the addresses differ and that one stays in place.
  if (olvBusinessLogic *logic = m_blotterLogic ? m_blotterLogic->Logic() : nullptr)
    if (logic->ActionDialogs() == &m_dialogs->BlotterDialogs())
      logic->SetActionDialogs(nullptr);
  // m_dialogs is not reset here, so pointers offered through the context still refer to a live
  // object after Close.
  m_document->SetOrderEntryDialogs(nullptr);
  m_document->SetServiceDialogs(nullptr);
  m_document->SetMessageDialogs(nullptr);
  m_document->SetCommandDialogs(nullptr);
}

} // namespace qel
