#pragma once
// The blotter view's questions about the station, answered over the
// document's roles: its start-up mode and settings, the securities of the
// quote cells and tips, the day's orders, and the dialogs the column commands
// run, owned by the main window. The view and its station are built before
// the main window that shows the view (MainBlotter); the blotter's window
// area hands the station the rest at connect.
#include <functional>
#include <memory>

#include "app/blotter/windows/OrderListView.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class BlotterCurrentGroups;
class BlotterMainWindow;
class COrderDetails;
class CurrentSecuritySwitch;
class CustomerPLOpening;
class MainOrderBook;
class OrderCommands;
class OrderMessages;
class QuoteSources;
class ReporterStation;
class RouterOutbox;
class RouterRole;
class ViewSet;
struct DocumentSettings;

class MainBlotterStation final : public OrderListViewHost, public COrderListView::SelectionHost {
public:
  // What it reads of the document and the operations it hands on.
  struct Roles {
    RouterRole &router;
    // The order router's session, as the customer changes need it.
    RouterOutbox &outbox;
    QuoteSources &quotes;
    const DocumentSettings &settings;
    MainOrderBook &orders;
    CurrentSecuritySwitch &currentSecurity;
    // The quantity and details changes.
    OrderCommands &commands;
    // The street bust (null: none is sent).
    OrderMessages *messages = nullptr;
  };
  MainBlotterStation(plat::WindowServices &services, Roles roles) : m_services(services), m_roles(roles) {}
  // The window the dialogs belong to: the main window, which the blotter's
  // window area hands over as it connects (0 before: no dialog opens then).
  void SetOwner(plat::WindowId owner) { m_owner = owner; }
  // The main window whose command handlers and tab bar take what the view
  // passes on (null: nothing).
  void SetMainWindow(BlotterMainWindow *main) { m_main = main; }
  // The customer P/L windows' opener (null: the account opens nothing).
  void SetCustomerPLOpening(CustomerPLOpening *opener) { m_plOpener = opener; }
  // The report window's owner, told when the blotter's filter or an
  // account's permission changes (null: no report window).
  void SetReporter(ReporterStation *reporter) { m_reporter = reporter; }
  // The document's current groups the selection sets (null: none is kept).
  void SetCurrentGroups(BlotterCurrentGroups *groups) { m_groups = groups; }
  // The order details window (none: nothing opens).
  void SetOrderDetailsOpener(std::function<void(COrderDetails *)> opener) { m_orderDetails = std::move(opener); }

  bool HasDocument() override { return true; }
  bool IsStartUpMode() override;
  bool DisableViewHeaderLClick() override;
  std::optional<BlotterQuote> QuoteByIndex(int32_t index) override;
  void UnadviseQuotes(int32_t securityIndex, plat::WindowId window, int64_t rowKey) override;
  std::string QuoteTextOf(const std::string &symbol) override;
  std::optional<double> StrategyValueOf(DotOrder &order) override;
  void SetCopiedOrders(const std::vector<DotOrder *> &orders) override { m_copied = orders; }
  bool PostToReporter(DotOrder *order, const std::string &account) override;
  DotOrder *FindOrderByKey(const std::string &key) override;
  std::vector<DotOrder *> AllOrders() override;
  bool RunColumnPicker(const std::vector<std::string> &available, const std::vector<std::string> &chosen,
                       std::string &selectionText, std::string &availableText) override;
  bool RunSortDialog(ColumnLayout &layout, const plat::ListHeader &header) override;
  // The main window's tab bar, as the trader's choice of the tab would.
  void SelectTab(int tab) override;

  // --- COrderListView::SelectionHost
  int TrackPopupMenu(const std::vector<COrderListView::MenuEntry> &menu, int x, int y) override;
  void RouteCommand(int command) override;
  void SetCurrentSecurity(const std::string &symbol) override;
  // The account's customer P/L window, through the document's opener.
  void OpenCustomerPL(const std::string &account) override;
  // The point-and-click window of the row, through the registry.
  void OpenPointAndClickForItem(olvItem &item) override;
  // The document's current groups.
  void ClearCurrentGroups() override;
  bool SetCurrentGroup(const GroupKey &key) override;
  void ChangeOrderQuantity(DotOrder &order) override;
  // The document's cancel-and-replace of the order's details; the context
  // (the window that asked) is not read: the dialog belongs to the frame.
  void ChangeOrderDetails(DotOrder &order, void *context) override;
  void SendBustOnTheStreet(DotOrder &order) override;
  // The order details window, through the frame's opener.
  void OpenOrderDetails(DotOrder &order) override;
  bool HasOrderRouterClient() override;
  // The keyboard as the window services see it now.
  bool IsShiftDown() override;
  std::optional<double> RealTimePrice(const std::string &symbol, bool bid) override;
  void ShowError(const std::string &text) override;
  bool AllowDuplicateCancels() override;
  bool ConfirmOrderTransmit() override;
  bool ConfirmOrderChangeTB() override;
  // The status window of a parent row whose one strategy is a VWAP one,
  // through the strategies' window port.
  void ShowStrategyStatus(olvItem &row) override;

  // The orders of the last copy to the clipboard.
  const std::vector<DotOrder *> &CopiedOrders() const { return m_copied; }

private:
  plat::WindowServices &m_services;
  Roles m_roles;
  plat::WindowId m_owner = 0;
  BlotterMainWindow *m_main = nullptr;
  CustomerPLOpening *m_plOpener = nullptr;
  ReporterStation *m_reporter = nullptr;
  BlotterCurrentGroups *m_groups = nullptr;
  std::function<void(COrderDetails *)> m_orderDetails;
  std::vector<DotOrder *> m_copied;
};

// The main window's blotter: the view and the station that answers it.
class MainBlotter {
public:
  MainBlotter(plat::WindowServices &services, MainBlotterStation::Roles roles)
      : m_station(services, roles), m_view(m_station) {}
  MainBlotterStation &Station() { return m_station; }
  COrderListView &View() { return m_view; }

private:
  MainBlotterStation m_station;
  COrderListView m_view;
};

// What the program's start-up calls before it makes the main window: the
// blotter built from the roles the window areas find (the document's core
// roles missing: std::logic_error).
std::unique_ptr<MainBlotter> BuildMainBlotter(plat::WindowServices &services, const ViewSet &roles);

} // namespace qel
