#include "app/trading/windows/CurrencyWindowArea.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/trading/windows/CurrencyWindowRoles.h"
#include "app/trading/windows/ForeignCurrencyWindowStation.h"
#include "app/trading/windows/FxTrade.h"
#include "app/trading/windows/FxTradeWindowStation.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/TradeInForeignCurrency.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/OrderBarSwitch.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kCurrencyAreaWindows = "the currency windows";
} // namespace

void RegisterCurrencyWindows(WindowKinds &kinds) {
  RegisterFxTradeWindow(kinds);
  RegisterTradeInForeignCurrencyWindow(kinds);
}

CurrencyWindowArea::CurrencyWindowArea() = default;
CurrencyWindowArea::~CurrencyWindowArea() = default;

WindowAreaDeclaration CurrencyWindowArea::Declare() const {
  // The area registers its kinds and offers what they read. The send
  // confirmation is the trading dialogs', asked for when an order goes.
  return {.roles = Types<QuoteSources, OrderAppliers, ApplierRole, StationRole, SendRole, CustomerTradingRights,
                         FoundationHost, CustomerChoices, ConditionalOrderManager>(),
          .needs = Types<SpreadTicketWindowView, OrderBarSwitch>(),
          .offers = Types<FxTradeView, CFxTradeVector, ForeignCurrencyTicketView>(),
          .kinds = RegisterCurrencyWindows};
}

void CurrencyWindowArea::Connect(WindowAreaContext &context) {
  SpreadTicketWindowView *spreads = context.Find<SpreadTicketWindowView>();
  if (!spreads) {
    BugOutLog(1, "QEL", __LINE__, "CurrencyWindowArea: no spread views; no currency window opens");
    return;
  }
  AreaWindows &windows = context.Windows();
  m_windows = &windows;
  StationRole &station = context.NeedRole<StationRole>(kCurrencyAreaWindows);
  const CurrencyWindowRoles roles{.quotes = context.NeedRole<QuoteSources>(kCurrencyAreaWindows),
                                  .appliers = context.NeedRole<OrderAppliers>(kCurrencyAreaWindows),
                                  .customers = context.NeedRole<ApplierRole>(kCurrencyAreaWindows),
                                  .station = station,
                                  .lists = station,
                                  .rights = context.NeedRole<CustomerTradingRights>(kCurrencyAreaWindows),
                                  .foundation = context.NeedRole<FoundationHost>(kCurrencyAreaWindows),
                                  .send = context.NeedRole<SendRole>(kCurrencyAreaWindows),
                                  .choices = context.FindRole<CustomerChoices>(),
                                  .conditional = context.FindRole<ConditionalOrderManager>()};
  OrderBarSwitch *bar = context.Find<OrderBarSwitch>();

  // The currency order windows confirm a send through the trading dialogs,
  // found when the order goes; without them nobody said OK.
  m_fxTrade = std::make_unique<FxTradeWindowStation>(
      roles, FxTradeWindowStation::Links{.spreads = *spreads,
                                         .confirm =
                                             [&windows](const NewOrderRequest &request) {
                                               auto *dialogs = windows.FindOffered<OrderCommandDialogs>();
                                               return dialogs && dialogs->RunTransmitOrderEx(request).Ok();
                                             },
                                         .bar = bar});
  m_fxWindows = std::make_unique<CFxTradeVector>();
  context.Offer<FxTradeView>(m_fxTrade.get());
  context.Offer<CFxTradeVector>(m_fxWindows.get());
  // The document's teardown and the layout's restore close them by kind.
  CFxTradeVector *fxWindows = m_fxWindows.get();
  windows.SetKindCloser(kFxTradeWindowKind.text, [fxWindows] {
    const int open = static_cast<int>(fxWindows->Windows().size());
    fxWindows->CloseAll();
    return open;
  });

  // The foreign-currency stock ticket hands its floating orders to the
  // conditional-order manager; the order bar is off meanwhile.
  m_foreign = std::make_unique<ForeignCurrencyWindowStation>(
      roles, ForeignCurrencyWindowStation::Links{.spreads = *spreads, .bar = bar});
  context.Offer<ForeignCurrencyTicketView>(m_foreign.get());
}

void CurrencyWindowArea::Close() {
  if (m_windows) {
    m_windows->SetKindCloser(kFxTradeWindowKind.text, nullptr);
    // The ticket reads its view to its end.
    m_windows->CloseByKind(CTradeInForeignCurrencyDisplay::kKind);
  }
  // Those with a pair keep their entries for the next start.
  if (m_fxWindows)
    m_fxWindows->CloseAll();
}

} // namespace qel
