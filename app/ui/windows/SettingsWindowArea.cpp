/*
 * Joins the program's roles to the settings pages. Declare states what the area takes and gives,
 * and Connect does the work: it gathers the roles into one SettingsPageParts, builds the stations
 * from them, offers each station under the view types its pages read, and adds a menu command for
 * each page. Those view types are also what the settings sheet's page table looks for when it
 * decides whether a page is ready. The area owns the stations and hands out plain pointers, so it
 * must outlive whatever uses the offered views.
 */
#include "app/ui/windows/SettingsWindowArea.h"

#include "app/blotter/document/BlotterAutoMoves.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/PointNClickColors.h"
#include "app/foundation/PropAccountList.h"
#include "app/foundation/SettingsPageRoles.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/options/PMACacheTables.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/trading/hotkeys/HotKeyTemplateTable.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/windows/CustomerSettingsStation.h"
#include "app/ui/windows/DisplaySettingsStation.h"
#include "app/ui/windows/HotKeyButtonsSettingsStation.h"
#include "app/ui/windows/InputSettingsStation.h"
#include "app/ui/windows/MiscSettingsStation.h"
#include "app/ui/windows/NotificationsSettingsStation.h"
#include "app/ui/windows/OptionPncSettingsStation.h"
#include "app/ui/windows/ServersSettingsStation.h"
#include "app/ui/windows/SettingsMainWindow.h"
#include "app/ui/windows/SettingsPageDialogs.h"
#include "app/ui/windows/StockPncSettingsStation.h"
#include "app/ui/windows/SymbolsSettingsStation.h"
#include "app/ui/windows/UiWindowKinds.h"

namespace qel {

namespace {

constexpr const char *kSettingsAreaWindows = "the settings pages";

// Each page's menu command and the kind it opens.
struct SettingsAreaCommand {
  int command;
  // A reference, so the kind must be an object that lives as long as the program; the constexpr
  // table below will not compile with anything shorter-lived.
  const PlainWindowKind &kind;
};
// Drives the command loop at the end of Connect. A new page needs a row here, its view in
// Declare's offers, and a station offered in Connect.
constexpr SettingsAreaCommand kSettingsAreaCommands[] = {
    {kRoutesSettingsCommand, kRoutesPageKind},
    {kRouterQuotesSettingsCommand, kRouterQuotesPageKind},
    {kManualOrderSettingsCommand, kManualOrderPageKind},
    {kNotificationsSettingsCommand, kNotificationsPageKind},
    {kMiscSettingsCommand, kMiscPageKind},
    {kSymbolsSettingsCommand, kSymbolsPageKind},
    {kCustomerSettingsCommand, kCustomerPageKind},
    {kHotKeyButtonsSettingsCommand, kHotKeyButtonsPageKind},
    {kDisplaySettingsCommand, kDisplayPageKind},
    {kInputSettingsCommand, kInputPageKind},
    {kStockPncSettingsCommand, kStockPncPageKind},
    {kOptionPncSettingsCommand, kOptionPncPageKind},
};

} // namespace

// Takes over the dialogs. They must not be null, because Connect dereferences them without a
// check.
SettingsWindowArea::SettingsWindowArea(std::unique_ptr<SettingsPageDialogs> dialogs) : m_dialogs(std::move(dialogs)) {}
SettingsWindowArea::~SettingsWindowArea() = default;

// Has to agree with Connect: the roles cover both those fetched with NeedRole and those fetched
// with FindRole, and the offers match the Offer calls one for one. The Display page also reads a
// frame and a tools view, which are not among this area's offers.
WindowAreaDeclaration SettingsWindowArea::Declare() const {
  return {
      .roles =
          Types<StationRole, OrderAppliers, QuoteSources, QuoteDisplaySettings, SettingsPageTables, SettingsPageServers,
                SettingsPageSwitches, OrderCommands, TraderRights, CreditSessionLink, CustomerChoices, PropAccountList,
                AccountChecks, OrderTransmission, CustomerPositionCollection, PMACacheTables, BasketEngineSource,
                CustomerPLOpening, BlotterAutoMoves, PointNClickColorSchemes, HotKeyTemplateTable>(),
      .needs = Types<SettingsMainWindow>(),
      .offers = Types<RoutesPageView, RouterQuotesPageStation, RouterQuotesPageLinks, ManualOrderPageView,
                      NotificationsPageView, MiscPageView, SymbolsPageView, CustomerPageView, HotKeyButtonsPageView,
                      DisplayPageStation, InputPageView, StockPncPageView, OptionPncPageView>(),
      .kinds = RegisterUiWindows};
}

void SettingsWindowArea::Connect(WindowAreaContext &context) {
  // One object fills two fields below, seen once as the station's facts and once as its lists.
  StationRole &station = context.NeedRole<StationRole>(kSettingsAreaWindows);
  // Reference fields come from NeedRole and have to be there; the pointer fields come from
  // FindRole or Find and may be null, so a station must test them before use. The initializers
  // follow the order of the struct's fields, as C++ requires. The struct is a local and gone when
  // Connect returns: a station may keep what the fields refer to, but not a reference to the
  // struct itself.
  const SettingsPageParts parts{.services = context.Services(),
                                .station = station,
                                .lists = station,
                                .appliers = context.NeedRole<OrderAppliers>(kSettingsAreaWindows),
                                .quotes = context.NeedRole<QuoteSources>(kSettingsAreaWindows),
                                .display = context.NeedRole<QuoteDisplaySettings>(kSettingsAreaWindows),
                                .tables = context.NeedRole<SettingsPageTables>(kSettingsAreaWindows),
                                .servers = context.NeedRole<SettingsPageServers>(kSettingsAreaWindows),
                                .switches = context.NeedRole<SettingsPageSwitches>(kSettingsAreaWindows),
                                .commands = context.NeedRole<OrderCommands>(kSettingsAreaWindows),
                                .rights = context.NeedRole<TraderRights>(kSettingsAreaWindows),
                                .credit = context.NeedRole<CreditSessionLink>(kSettingsAreaWindows),
                                .choices = context.NeedRole<CustomerChoices>(kSettingsAreaWindows),
                                .propAccounts = context.NeedRole<PropAccountList>(kSettingsAreaWindows),
                                .dialogs = *m_dialogs,
                                .windows = context.Windows(),
                                .checks = context.FindRole<AccountChecks>(),
                                .transmission = context.FindRole<OrderTransmission>(),
                                .positions = context.FindRole<CustomerPositionCollection>(),
                                .riskCache = context.FindRole<PMACacheTables>(),
                                .baskets = context.FindRole<BasketEngineSource>(),
                                .customerPL = context.FindRole<CustomerPLOpening>(),
                                .autoMoves = context.FindRole<BlotterAutoMoves>(),
                                .colorSchemes = context.FindRole<PointNClickColorSchemes>(),
                                .hotKeys = context.FindRole<HotKeyTemplateTable>(),
                                .mainWindow = context.Find<SettingsMainWindow>()};
  // The Routes, Router/Quotes and Manual Order pages read one station.
  m_servers = std::make_unique<ServersSettingsStation>(parts);
  // The same object is offered four times, once for each view type, since views are looked up by
  // type. A change made through one page is therefore made on the station the other two pages
  // read.
  context.Offer<RoutesPageView>(m_servers.get());
  context.Offer<RouterQuotesPageStation>(m_servers.get());
  context.Offer<RouterQuotesPageLinks>(m_servers.get());
  context.Offer<ManualOrderPageView>(m_servers.get());
  m_notifications = std::make_unique<NotificationsSettingsStation>(parts);
  context.Offer<NotificationsPageView>(m_notifications.get());
  m_misc = std::make_unique<MiscSettingsStation>(parts);
  context.Offer<MiscPageView>(m_misc.get());
  m_symbols = std::make_unique<SymbolsSettingsStation>(parts);
  context.Offer<SymbolsPageView>(m_symbols.get());
  m_customer = std::make_unique<CustomerSettingsStation>(parts);
  context.Offer<CustomerPageView>(m_customer.get());
  // Takes just the hot-key table and not the whole parts; that pointer is null when the program
  // has no such role.
  m_hotKeyButtons = std::make_unique<HotKeyButtonsSettingsStation>(parts.hotKeys);
  context.Offer<HotKeyButtonsPageView>(m_hotKeyButtons.get());
  // The main window's bars, skins and blotter look are its own views.
  m_display = std::make_unique<DisplaySettingsStation>(parts);
  context.Offer<DisplayPageStation>(m_display.get());
  m_input = std::make_unique<InputSettingsStation>(parts);
  context.Offer<InputPageView>(m_input.get());
  m_stockPnc = std::make_unique<StockPncSettingsStation>(parts);
  context.Offer<StockPncPageView>(m_stockPnc.get());
  m_optionPnc = std::make_unique<OptionPncSettingsStation>(parts);
  context.Offer<OptionPncPageView>(m_optionPnc.get());
  // Tools: each page opens as a window of its own (or shows the open one).
  AreaWindows *windows = &context.Windows();
  // The functions added here run long after the loop has ended. `windows` is copied as a pointer,
  // and `kind` is captured by reference to the kind object itself, not to the loop variable, so
  // both stay good.
  for (const SettingsAreaCommand &entry : kSettingsAreaCommands) {
    const PlainWindowKind &kind = entry.kind;
    // The first function opens the page's window. The second answers whether the kind is
    // registered, and asks at the time of the call, so kinds registered after Connect count too.
    context.AddCommand(
        entry.command, [windows, &kind] { windows->Open(kind); },
        [windows, &kind] { return windows->HasKind(kind.text); });
  }
}

// Nothing is released here: the stations stay alive behind their unique_ptr members, and the
// pointers offered in Connect stay valid until the area itself is destroyed.
void SettingsWindowArea::Close() {}

} // namespace qel
