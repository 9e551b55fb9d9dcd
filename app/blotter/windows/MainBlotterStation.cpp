/*
 * Answers the blotter view's questions from the document's roles and passes its commands on to the
 * main window, the report window, the order commands and the dialogs. BuildMainBlotter gathers the
 * roles first and throws when a required one is missing. The main window, the report station and
 * the openers arrive later through setters, so the methods that use them test the pointer and do
 * nothing, or answer false, until then. Prices are read from the securities at the time of each
 * call, and the station keeps no copy of them.
 */
#include "app/blotter/windows/MainBlotterStation.h"

#include <stdexcept>

#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/ReporterStation.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/CustomerPLOpening.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/controls/SortOrders.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/text/NumberText.h"

namespace qel {

bool MainBlotterStation::IsStartUpMode() { return m_roles.router.IsStartupMode(); }

bool MainBlotterStation::DisableViewHeaderLClick() { return m_roles.settings.disableViewHeaderLClick; }

// The index is a position in the securities' main list; one outside 0 to size - 1 has no quote.
std::optional<BlotterQuote> MainBlotterStation::QuoteByIndex(int32_t index) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!securities || index < 0 || static_cast<size_t>(index) >= securities->MainList().size())
    return std::nullopt;
  // Given a list entry's pointer, QuoteFactsOf may answer nothing, hence the test that follows;
  // QuoteTextOf and RealTimePrice pass a reference and get the facts directly.
  const std::optional<SecurityFacts> facts = QuoteFactsOf(securities->MainList()[static_cast<size_t>(index)]);
  if (!facts)
    return std::nullopt;
  return BlotterQuote{facts->last, facts->ask, facts->bid, facts->mark};
}

// Takes the same index as QuoteByIndex. An index out of range or an empty slot leaves nothing to
// unadvise, so the call simply returns.
void MainBlotterStation::UnadviseQuotes(int32_t securityIndex, plat::WindowId window, int64_t rowKey) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!securities || securityIndex < 0 || static_cast<size_t>(securityIndex) >= securities->MainList().size())
    return;
  if (Security *security = securities->MainList()[static_cast<size_t>(securityIndex)])
    security->Unadvise(window, rowKey);
}

std::string MainBlotterStation::QuoteTextOf(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // The empty symbol is stopped here because FindOrAdd would otherwise be asked to find or add a
  // security without a name.
  Security *security = securities && !symbol.empty() ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return {};
  const SecurityFacts facts = QuoteFactsOf(*security);
  // Reads as the last price, two spaces, then bid and ask joined by a hyphen.
  return dov::FormatPriceText(facts.last) + "  " + dov::FormatPriceText(facts.bid) + "-" +
         dov::FormatPriceText(facts.ask);
}

// No value means that the order has no parent or the parent no strategy, which keeps that case
// apart from a strategy whose value is 0.
std::optional<double> MainBlotterStation::StrategyValueOf(DotOrder &order) {
  MasterOrder *parent = order.GetMasterOrder();
  if (!parent || !parent->zget_pStrategy())
    return std::nullopt;
  return parent->GetStrategyValue();
}

// Both the station and its window are tested, since the station can exist while no report window
// does. True says that the change was handed over, not what came of it.
bool MainBlotterStation::PostToReporter(DotOrder *order, const std::string &account) {
  if (!m_reporter || !m_reporter->Window())
    return false;
  m_reporter->PostFilterOrPermissionChange(order, account);
  return true;
}

DotOrder *MainBlotterStation::FindOrderByKey(const std::string &key) {
  return key.empty() ? nullptr : m_roles.orders.MainOrders().FindOrderByKeyStrict(key.c_str());
}

std::vector<DotOrder *> MainBlotterStation::AllOrders() {
  DotOrderCollection &orders = m_roles.orders.MainOrders();
  std::vector<DotOrder *> all;
  const int32_t count = orders.GetOrderCount();
  // A negative count must not reach the cast, where it would turn into a huge size to reserve.
  all.reserve(static_cast<size_t>(count > 0 ? count : 0));
  // Empty slots are skipped, so the result can be shorter than the count and a position in it is
  // not the collection's index.
  for (int32_t i = 0; i < count; ++i)
    if (DotOrder *order = orders.GetOrder(i))
      all.push_back(order);
  return all;
}

// The two texts are written only when the user confirms; after a cancel the caller's strings are
// as they were.
bool MainBlotterStation::RunColumnPicker(const std::vector<std::string> &available,
                                         const std::vector<std::string> &chosen, std::string &selectionText,
                                         std::string &availableText) {
  CSelectorDialog dialog(m_services, available, chosen);
  if (dialog.DoModal(m_owner) != plat::kIdOk)
    return false;
  selectionText = dialog.GetSelectionText();
  availableText = dialog.GetAvailableText();
  return true;
}

bool MainBlotterStation::RunSortDialog(ColumnLayout &layout, const plat::ListHeader &header) {
  CSortOrders dialog(m_services, &layout, &header);
  return dialog.DoModal(m_owner) == plat::kIdOk;
}

namespace {

// Calls itself for each entry's submenu; an entry without one yields an empty list, which ends the
// recursion.
std::vector<plat::PopupMenuItem> MainBlotterMenuItems(const std::vector<COrderListView::MenuEntry> &menu) {
  std::vector<plat::PopupMenuItem> items;
  items.reserve(menu.size());
  for (const COrderListView::MenuEntry &entry : menu)
    items.push_back({entry.id, entry.label, entry.grayed, MainBlotterMenuItems(entry.popup)});
  return items;
}

} // namespace

int MainBlotterStation::TrackPopupMenu(const std::vector<COrderListView::MenuEntry> &menu, int x, int y) {
  return m_services.menus().TrackPopupMenu(MainBlotterMenuItems(menu), x, y, m_owner);
}

void MainBlotterStation::RouteCommand(int command) {
  if (m_main)
    m_main->RunCommandHandler(command);
}

void MainBlotterStation::SetCurrentSecurity(const std::string &symbol) {
  m_roles.currentSecurity.SetCurrentSecurity(symbol);
}

void MainBlotterStation::SelectTab(int tab) {
  if (m_main)
    m_main->SelectTab(tab);
}

void MainBlotterStation::OpenCustomerPL(const std::string &account) {
  if (m_plOpener)
    m_plOpener->OpenCustomerPL(account, LayoutRect{}, 1, false, 0, false);
}

void MainBlotterStation::OpenPointAndClickForItem(olvItem &item) { item.GetManager().OpenPointAndClickForItem(item); }

void MainBlotterStation::ClearCurrentGroups() {
  if (m_groups)
    m_groups->ClearCurrentGroups();
}

// False also when no groups are kept, so the caller cannot tell that from a key that was refused.
bool MainBlotterStation::SetCurrentGroup(const GroupKey &key) { return m_groups && m_groups->SetCurrentGroup(key); }

void MainBlotterStation::ChangeOrderQuantity(DotOrder &order) { m_roles.commands.ChangeOrder(&order); }

void MainBlotterStation::ChangeOrderDetails(DotOrder &order, void *) { m_roles.commands.ChangeOrderDetails(&order); }

void MainBlotterStation::SendBustOnTheStreet(DotOrder &order) {
  if (m_roles.messages)
    m_roles.messages->SendBustOnTheStreet(&order);
}

void MainBlotterStation::OpenOrderDetails(DotOrder &order) {
  if (m_orderDetails)
    m_orderDetails(&order);
}

bool MainBlotterStation::HasOrderRouterClient() { return m_roles.outbox.HasSession(); }

bool MainBlotterStation::IsShiftDown() { return m_services.keyboard().IsDown(plat::kVkShift); }

std::optional<double> MainBlotterStation::RealTimePrice(const std::string &symbol, bool bid) {
  Securities *securities = m_roles.quotes.GetSecurities();
  Security *security = securities && !symbol.empty() ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  const double price = bid ? facts.bid : facts.ask;
  // Written as a negated comparison so that NaN is refused along with zero and negative prices.
  // With bid 0 and ask 10.5, asking for the bid gives no price and asking for the ask gives 10.5.
  if (!(price > 0))
    return std::nullopt;
  return price;
}

void MainBlotterStation::ShowError(const std::string &text) {
  m_services.prompt().MessageBox(m_owner, text, "QEL", plat::kMbOk | plat::kMbIconError);
}

bool MainBlotterStation::AllowDuplicateCancels() { return ReadSetting(kAllowDuplicateCancelsRow) != 0; }

bool MainBlotterStation::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

bool MainBlotterStation::ConfirmOrderChangeTB() {
  // The answer for order transmission is passed as the fallback, worked out anew on each call, so
  // a change to that setting carries over here.
  return ReadSetting(kConfirmOrderChangeTBRow, kConfirmOrderChangeTBRow.key, ConfirmOrderTransmit() ? 1 : 0) != 0;
}

// Each test that fails ends the call silently, so the command does nothing on rows it does not
// fit.
void MainBlotterStation::ShowStrategyStatus(olvItem &row) {
  if (row.GetKind() != kOlvMasterOrder || row.GetOrder() == nullptr)
    return;
  MasterOrder *parent = row.GetOrder()->GetMasterOrder();
  // zget_pStrategy gives a single pointer, so the count must be exactly 1 for it to stand for the
  // whole row: parents with 0 or 2 strategies both stop here.
  if (parent == nullptr || parent->GetStrategyCount() != 1)
    return;
  auto *strategy = dynamic_cast<Strategy *>(parent->zget_pStrategy());
  if (strategy == nullptr || strategy->GetStrategyType() != 1 || strategy->GetManager() == nullptr)
    return;
  strategy->Roles().screens.GetWindows().ShowVwapStatus(strategy->GetKey());
}

namespace {

// Returns a reference because the station's required roles are references and cannot be null. The
// exception names the missing type, which points at the wiring to mend.
template <class Role> Role &MainBlotterRole(const ViewSet &roles) {
  if (Role *role = roles.Find<Role>())
    return *role;
  throw std::logic_error("the main blotter finds no " + TypeName(typeid(Role)));
}

} // namespace

std::unique_ptr<MainBlotter> BuildMainBlotter(plat::WindowServices &services, const ViewSet &roles) {
  StationRole &station = MainBlotterRole<StationRole>(roles);
  // The braces are evaluated from top to bottom, so with several roles missing the exception names
  // the first in this order. The station keeps references to these roles, so they must outlive the
  // blotter.
  MainBlotterStation::Roles parts{.router = MainBlotterRole<RouterRole>(roles),
                                  .outbox = MainBlotterRole<SendRole>(roles).Host().Outbox(),
                                  .quotes = MainBlotterRole<QuoteSources>(roles),
                                  .settings = station.Settings(),
                                  .orders = MainBlotterRole<MainOrderBook>(roles),
                                  .currentSecurity = MainBlotterRole<CurrentSecuritySwitch>(roles),
                                  .commands = MainBlotterRole<OrderCommands>(roles),
                                  .messages = roles.Find<OrderMessages>()};
  auto blotter = std::make_unique<MainBlotter>(services, parts);
  // Looked up with Find directly, like the messages above: without this role the blotter is still
  // built and the station keeps no current groups.
  blotter->Station().SetCurrentGroups(roles.Find<BlotterCurrentGroups>());
  return blotter;
}

} // namespace qel
