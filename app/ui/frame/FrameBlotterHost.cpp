/*
 * Connects the order blotter to the rest of the station: quotes, orders, settings and dialog
 * answers go to the blotter, and its commands go out to the document, the main frame and other
 * windows. Quotes are found by index in the main securities list or by symbol, and a missing one
 * is answered with no value or an empty text. The reporter, the frame, the P&L opener, the groups
 * and the details callback may each be absent; they are tested at each use, and without them a
 * call does nothing or returns false.
 */
#include "app/ui/frame/FrameBlotterHost.h"

#include "app/blotter/document/BlotterCurrentGroups.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/RouterLinks.h"
#include "app/document/commands/CustomerPLCommands.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/controls/SortOrders.h"
#include "app/ui/frame/FrameReporter.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/text/NumberText.h"

namespace qel {

bool FrameBlotterHost::IsStartUpMode() { return m_router.IsStartupMode(); }

bool FrameBlotterHost::DisableViewHeaderLClick() { return m_settings.disableViewHeaderLClick; }

std::optional<BlotterQuote> FrameBlotterHost::QuoteByIndex(int32_t index) {
  Securities *securities = m_quotes.GetSecurities();
  // Valid indexes run from 0 to the list's size less one: with three securities, both -1 and 3
  // give no quote. The sign is tested before the cast, which would turn -1 into a huge unsigned
  // number.
  if (!securities || index < 0 || static_cast<size_t>(index) >= securities->MainList().size())
    return std::nullopt;
  // Given the list's entry this answers an optional, so an entry without facts gives no quote. The
  // calls further down pass a Security by reference and get the facts directly.
  const std::optional<SecurityFacts> facts = QuoteFactsOf(securities->MainList()[static_cast<size_t>(index)]);
  if (!facts)
    return std::nullopt;
  return BlotterQuote{facts->last, facts->ask, facts->bid, facts->mark};
}

void FrameBlotterHost::UnadviseQuotes(int32_t securityIndex, plat::WindowId window, int64_t rowKey) {
  Securities *securities = m_quotes.GetSecurities();
  // An index outside the list is let pass quietly, as is an empty entry below, because there is
  // nothing to unadvise.
  if (!securities || securityIndex < 0 || static_cast<size_t>(securityIndex) >= securities->MainList().size())
    return;
  if (Security *security = securities->MainList()[static_cast<size_t>(securityIndex)])
    security->Unadvise(window, rowKey);
}

std::string FrameBlotterHost::QuoteTextOf(const std::string &symbol) {
  Securities *securities = m_quotes.GetSecurities();
  // The lookup adds a symbol it does not know, so an empty one is held back to keep a blank
  // security out of the list.
  Security *security = securities && !symbol.empty() ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return {};
  const SecurityFacts facts = QuoteFactsOf(*security);
  // The text is the last price, two spaces, then bid and ask joined by a dash: 10, 9 and 11 come
  // out in the form 10  9-11, each number as FormatPriceText writes it.
  return dov::FormatPriceText(facts.last) + "  " + dov::FormatPriceText(facts.bid) + "-" +
         dov::FormatPriceText(facts.ask);
}

std::optional<double> FrameBlotterHost::StrategyValueOf(DotOrder &order) {
  MasterOrder *parent = order.GetMasterOrder();
  // An order with no parent or no strategy gives no value at all, which the caller can tell from a
  // strategy whose value is 0.
  if (!parent || !parent->zget_pStrategy())
    return std::nullopt;
  return parent->GetStrategyValue();
}

// False tells the caller that no reporter window is there to take the change; true says only that
// it was posted.
bool FrameBlotterHost::PostToReporter(DotOrder *order, const std::string &account) {
  if (!m_reporter || !m_reporter->Window())
    return false;
  m_reporter->PostFilterOrPermissionChange(order, account);
  return true;
}

DotOrder *FrameBlotterHost::FindOrderByKey(const std::string &key) {
  return key.empty() ? nullptr : m_orders.FindOrderByKeyStrict(key.c_str());
}

std::vector<DotOrder *> FrameBlotterHost::AllOrders() {
  DotOrderCollection &orders = m_orders;
  std::vector<DotOrder *> all;
  const int32_t count = orders.GetOrderCount();
  // A negative count is raised to 0 first, since the cast would turn it into a huge size and
  // reserve would throw. Null entries are skipped in the loop, so the result can be shorter than
  // the count.
  all.reserve(static_cast<size_t>(count > 0 ? count : 0));
  for (int32_t i = 0; i < count; ++i)
    if (DotOrder *order = orders.GetOrder(i))
      all.push_back(order);
  return all;
}

bool FrameBlotterHost::RunColumnPicker(const std::vector<std::string> &available,
                                       const std::vector<std::string> &chosen, std::string &selectionText,
                                       std::string &availableText) {
  CSelectorDialog dialog(m_services, available, chosen);
  if (dialog.DoModal(m_owner) != plat::kIdOk)
    return false;
  // Both texts are written only after OK, so a cancelled picker leaves the caller's strings as
  // they were.
  selectionText = dialog.GetSelectionText();
  availableText = dialog.GetAvailableText();
  return true;
}

bool FrameBlotterHost::RunSortDialog(ColumnLayout &layout, const plat::ListHeader &header) {
  CSortOrders dialog(m_services, &layout, &header);
  return dialog.DoModal(m_owner) == plat::kIdOk;
}

namespace {

// Converts the blotter's menu tree into the platform's, calling itself for each entry's popup
// until it meets an empty one. Two entries, one of them with a popup of three, become two items,
// one of which holds three.
std::vector<plat::PopupMenuItem> FrameBlotterMenu(const std::vector<COrderListView::MenuEntry> &menu) {
  std::vector<plat::PopupMenuItem> items;
  items.reserve(menu.size());
  for (const COrderListView::MenuEntry &entry : menu)
    items.push_back({entry.id, entry.label, entry.grayed, FrameBlotterMenu(entry.popup)});
  return items;
}

} // namespace

int FrameBlotterHost::TrackPopupMenu(const std::vector<COrderListView::MenuEntry> &menu, int x, int y) {
  return m_services.menus().TrackPopupMenu(FrameBlotterMenu(menu), x, y, m_owner);
}

void FrameBlotterHost::RouteCommand(int command) {
  // Without a frame the command is dropped.
  if (m_frame)
    m_frame->RunCommandHandler(command);
}

void FrameBlotterHost::SetCurrentSecurity(const std::string &symbol) { m_doc.SetCurrentSecurity(symbol); }

void FrameBlotterHost::SelectTab(int tab) {
  if (m_frame)
    m_frame->SelectTab(tab);
}

void FrameBlotterHost::OpenCustomerPL(const std::string &account) {
  if (m_plOpener)
    m_plOpener->OpenCustomerPL(account, LayoutRect{}, 1, false, 0, false);
}

void FrameBlotterHost::OpenPointAndClickForItem(olvItem &item) { item.GetManager().OpenPointAndClickForItem(item); }

void FrameBlotterHost::ClearCurrentGroups() {
  if (m_groups)
    m_groups->ClearCurrentGroups();
}

// The null test guards the call, and having no groups gives the same false as a key that could not
// be made current.
bool FrameBlotterHost::SetCurrentGroup(const GroupKey &key) { return m_groups && m_groups->SetCurrentGroup(key); }

void FrameBlotterHost::ChangeOrderQuantity(DotOrder &order) { m_doc.ChangeOrder(&order); }

// The second argument is ignored; the order alone decides what is opened.
void FrameBlotterHost::ChangeOrderDetails(DotOrder &order, void *) { m_doc.ChangeOrderDetails(&order); }

void FrameBlotterHost::SendBustOnTheStreet(DotOrder &order) { m_doc.SendBustOnTheStreet(&order); }

void FrameBlotterHost::OpenOrderDetails(DotOrder &order) {
  if (m_orderDetails)
    m_orderDetails(&order);
}

// Tells only that a router client exists, not that its socket or session is up.
bool FrameBlotterHost::HasOrderRouterClient() { return m_router.FromServer() != nullptr; }

bool FrameBlotterHost::IsShiftDown() { return m_services.keyboard().IsDown(plat::kVkShift); }

std::optional<double> FrameBlotterHost::RealTimePrice(const std::string &symbol, bool bid) {
  Securities *securities = m_quotes.GetSecurities();
  Security *security = securities && !symbol.empty() ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  const SecurityFacts facts = QuoteFactsOf(*security);
  const double price = bid ? facts.bid : facts.ask;
  // Written as a negated comparison so that NaN is refused too, because each comparison with NaN
  // is false and price <= 0 would let it through. A price of 0 or less counts as no price.
  if (!(price > 0))
    return std::nullopt;
  return price;
}

void FrameBlotterHost::ShowError(const std::string &text) {
  m_services.prompt().MessageBox(m_owner, text, "QEL", plat::kMbOk | plat::kMbIconError);
}

bool FrameBlotterHost::AllowDuplicateCancels() { return ReadSetting(kAllowDuplicateCancelsRow) != 0; }

bool FrameBlotterHost::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

bool FrameBlotterHost::ConfirmOrderChangeTB() {
  // The fallback is the general transmit confirmation, so while this row has no value of its own
  // it follows that setting: 1 when transmits are confirmed, 0 when they are not.
  return ReadSetting(kConfirmOrderChangeTBRow, kConfirmOrderChangeTBRow.key, ConfirmOrderTransmit() ? 1 : 0) != 0;
}

// Opens the VWAP status screen for a master order row; a row that fails one of the tests is left
// without a message.
void FrameBlotterHost::ShowStrategyStatus(olvItem &row) {
  if (row.GetKind() != kOlvMasterOrder || row.GetOrder() == nullptr)
    return;
  MasterOrder *parent = row.GetOrder()->GetMasterOrder();
  // Exactly one strategy is required, as one key is passed on: a parent with none or with two
  // opens nothing.
  if (parent == nullptr || parent->GetStrategyCount() != 1)
    return;
  // The cast gives null both for a missing strategy and for an object that is not a Strategy, so
  // the single test below covers the two cases.
  auto *strategy = dynamic_cast<Strategy *>(parent->zget_pStrategy());
  if (strategy == nullptr || strategy->GetStrategyType() != 1 || strategy->GetManager() == nullptr)
    return;
  // The screen is given the strategy's key and not its pointer.
  strategy->Roles().screens.GetWindows().ShowVwapStatus(strategy->GetKey());
}

} // namespace qel
