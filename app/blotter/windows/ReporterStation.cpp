/*
 * Guards one raw window pointer: Create sets it, Destroy or the closing window clears it, and
 * while it is null reports are dropped and the report commands do nothing. The hidden and on-top
 * flags live in the main window, so they are read and written there and are not copied here.
 * Filter and permission changes travel through the message loop instead of a direct call, which is
 * why account texts are kept alive in a set. The remaining methods forward the reporter's
 * questions to the roles or the main window.
 */
#include "app/blotter/windows/ReporterStation.h"

#include "app/blotter/windows/BlotterMainWindow.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/ui/windows/StationSettingRows.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

ReporterStation::ReporterStation(plat::WindowServices &services, Roles roles, BlotterMainWindow &main)
    : m_services(services), m_roles(roles), m_main(main) {}

// The window calls back into this object while it is being destroyed, so this must run in the
// destructor's body, where the members still exist.
ReporterStation::~ReporterStation() { Destroy(); }

plat::WindowId ReporterStation::Owner() const { return m_main.MainWindowId(); }

bool ReporterStation::Create() {
  auto *window = new CReporterFrame(m_services, *this, this);
  window->SetAutoDelete(true);
  if (!window->Create(Owner())) {
    BugOutLog(1, "QEL", __LINE__, "CBarApp::InitInstance() the report window could not be created");
    return false;
  }
  // Assigned only after Create has succeeded, so a non-null pointer means a created window to the
  // checks in the other methods.
  m_window = window;
  // Placement and top-most state are applied before ShowWindow, and the main window's hidden flag
  // then decides whether the window appears at all.
  m_window->RestorePlacement();
  if (m_window->HasSurface())
    m_window->Surface().SetTopMost(m_main.ReporterOnTop());
  m_window->ShowWindow(IsReporterHidden() ? plat::kSwHide : plat::kSwShowNormal);
  return true;
}

void ReporterStation::Destroy() {
  if (m_window)
    m_window->DestroyWindow(); // forgets itself through ForgetReporterFrame
  m_window = nullptr;
}

void ReporterStation::AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t number,
                                std::string_view text) {
  // A report that arrives while there is no window is dropped, not queued, so it does not turn up
  // after a later Create.
  if (m_window)
    m_window->List().AddReport(ReporterRecordOf(report, order), order, number, text);
}

void ReporterStation::OnTitleTimer() {
  if (!m_window)
    return;
  CReporterListView &list = m_window->List();
  // While the list is adding, the selection mark is left set, so a later tick still updates the
  // title. The mark is cleared only after the title has been written.
  if (!list.SelectionChanged() || list.IsAdding())
    return;
  list.UpdateFrameTitle();
  list.ClearSelectionChanged();
}

void ReporterStation::PostFilterOrPermissionChange(DotOrder *order, const std::string &account) {
  plat::MessageLoop *loop = m_services.loop();
  if (!loop || !m_window)
    return;
  // The message carries the account's text by address, read after the
  // caller's text is gone: it points into the texts kept here for the day
  // (a set never moves its elements).
  const char *text = nullptr;
  // An order takes precedence: when one is given, the account is ignored and no text is sent.
  // Inserting an account that is already in the set returns the existing element, so posting "A1"
  // twice sends the same address and stores one string.
  if (!order && !account.empty())
    text = m_postedAccounts.insert(account).first->c_str();
  loop->PostMessage(m_window->GetSafeHwnd(), kMsgReporterFilterOrPermission, reinterpret_cast<plat::WParam>(order),
                    reinterpret_cast<plat::LParam>(text));
}

bool ReporterStation::IsShownInBlotter(DotOrder &order) const { return m_main.Blotter().IsShownInBlotter(order); }

void ReporterStation::OnReporterTypeface() {
  if (!m_window)
    return;
  CReporterListView &list = m_window->List();
  // The dialog starts from the list's present font and writes the choice into the same struct. A
  // false answer leaves the list as it was.
  plat::FontChoice font{list.FontFace(), list.FontPoints()};
  if (!m_services.fonts().ChooseFont(font, Owner()))
    return;
  list.SetReporterFont(font.face, font.points);
}

void ReporterStation::OnReporterAlwaysOnTop() {
  if (!m_window)
    return;
  const bool onTop = !m_main.ReporterOnTop();
  // Both flags are written together, so the hidden flag is read back and passed through unchanged.
  // The new on-top flag is stored even when the window has no surface, and Create applies it next
  // time.
  m_main.SetReporterFlags(m_main.ReporterHidden(), onTop);
  if (m_window->HasSurface())
    m_window->Surface().SetTopMost(onTop);
}

void ReporterStation::OnReporterHide() {
  if (m_window)
    m_window->ToggleHidden();
}

void ReporterStation::OnReporterFilter() {
  if (!m_window)
    return;
  CReporterListView &list = m_window->List();
  // The list's flag is flipped before the message is posted, so the handler, which runs later,
  // finds the new state. The post names neither an order nor an account, which stands for the
  // whole filter.
  list.m_bFilter = !list.m_bFilter;
  WriteSetting(kReporterFilterRow, list.m_bFilter ? 1 : 0);
  PostFilterOrPermissionChange(nullptr);
}

bool ReporterStation::IsReporterHidden() const { return m_main.ReporterHidden(); }
void ReporterStation::SetReporterHidden(bool hidden) { m_main.SetReporterFlags(hidden, m_main.ReporterOnTop()); }

bool ReporterStation::HasActiveDocument() const { return Owner() != 0; }
bool ReporterStation::IsStartupMode() const { return m_roles.router.IsStartupMode(); }

// The appliers' customer lists, as the main window's document reads them.
bool ReporterStation::IsMyCustomer(const std::string &account) const {
  OrderAppliers &appliers = m_roles.appliers;
  if (appliers.AllCustomers())
    return true;
  return !account.empty() && appliers.CustomerSet().count(account) != 0;
}

bool ReporterStation::IsMyAllocationAccount(const std::string &account) const {
  OrderAppliers &appliers = m_roles.appliers;
  // An empty account is refused before the all-accounts flag is looked at. IsMyCustomer tests in
  // the other order: with both flags on, "" is a customer but not an allocation account.
  if (account.empty())
    return false;
  return appliers.AllAllocationAccounts() || appliers.AllocationAccounts().count(account) != 0;
}

// The trader's own accounts: a customer or an allocation account of the trader.
bool ReporterStation::IsKnownAccount(const std::string &account) const {
  return IsMyCustomer(account) || IsMyAllocationAccount(account);
}
bool ReporterStation::CanTradeAccount(const std::string &branch) const {
  return m_roles.rights.CanTradeAccount(branch);
}
std::string ReporterStation::StationBranch() const { return m_roles.station.Branch(); }
// The qualification is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the free function.
bool ReporterStation::IsHouseDeskBranch() const { return qel::IsHouseDeskBranch(m_roles.station.Branch()); }

std::string ReporterStation::OrderTrader(DotOrder &order) const {
  const OrderData *data = order.GetOrderData();
  return data ? data->trader : std::string();
}

std::string ReporterStation::DestinationDisplayName(const std::string &destination) const {
  return m_roles.appliers.Destinations().RouteForQueue(destination);
}

std::string ReporterStation::OptionRouteText(DotOrder &order) const { return order.GetRoutingId(); }

std::string ReporterStation::UnderlyingSymbol(DotOrder &order) const {
  const Security *security = order.GetSecurity();
  return security ? security->GetUnderlyingSymbol() : std::string();
}

bool ReporterStation::BeepOnReport() const { return m_roles.station.Settings().beepOnReport != 0; }
bool ReporterStation::ShowReportAlert() const { return m_roles.station.Settings().showReportAlert != 0; }
void ReporterStation::FlashMainWindow() { m_main.FlashMainWindow(); }

bool ReporterStation::ReportFlash() const { return m_roles.station.Settings().reportFlash != 0; }

bool ReporterStation::IsMainWindowMinimized() const { return m_main.IsMainWindowMinimized(); }

// The order is not used; only the text and the colour go on to the main window.
void ReporterStation::ShowReportNotifier(const std::string &text, plat::ColorRef color, DotOrder *) {
  m_main.ShowReportNotifier(text, color);
}

ReporterSound ReporterStation::ReportSound(bool buy, bool foreign) const { return m_main.ReportSound(buy, foreign); }

} // namespace qel
