#pragma once
// The blotter's rows under the document: the registry of every order's row,
// fed with each new order of the day (the appliers' new-order path) and each
// applied change (the order-update fan-out), laid out on the document's
// 250-ms timer. Without a view it runs headless; the view takes the same
// registry when it lands.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/OrderRowHost.h"
#include "app/blotter/cells/OrderCellContext.h"
#include "app/blotter/document/BlotterAutoMoves.h"
#include "app/blotter/document/BlotterRegistry.h"
#include "app/blotter/document/BlotterRowsListeners.h"
#include "app/blotter/document/DocumentBlotterGroups.h"
#include "app/foundation/DocumentModule.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/BlotterAccountRows.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/tools/allocations/AllocationBlotterRows.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class RouteGroupBook;

class AccountChecks;
class RouterRole;
class StationFactsRole;
class olvItem;
class olvItemManager;
class olvDeskRowFactory;
class olvOrderRowFactory;

// What the order rows ask of the document: the quotes of the landed
// securities (registered by the row's key, never its address), the parent
// orders of the day, the pending parent changes and a pair's lead leg. The
// modules it reads are made after the rows' module: they come at the
// hand-over.
class DocumentOrderRowHost final : public OrderRowHost {
public:
  void Bind(const BlotterRowSources &sources) { m_sources = sources; }
  // The view's window, which receives the securities' change notices for
  // the rows; 0 (headless) files the security without a listener.
  void SetQuoteWindow(plat::WindowId window) { m_window = window; }
  plat::WindowId QuoteWindow() const { return m_window; }

  void AdviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) override;
  void UnadviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) override;
  MasterOrder *FindMasterOrder(const std::string &name, const std::string &symbol,
                               const std::string &sideText) override;
  // The parent has an automatic change or cancel request of the router's
  // among the appliers' recent requests (the timer drops them after 30
  // seconds).
  bool HasPendingMasterChange(const MasterOrder &parent) override;
  std::string GetLeadLegSymbol(DotOrder &order) override;

  // Whether the group of that row kind and key has a model object: a basket
  // the basket collection holds. Kinds whose collections answer no key
  // lookup here are taken as known.
  bool GroupExists(int kind, const std::string &key) const;

private:
  BlotterRowSources m_sources;
  plat::WindowId m_window = 0;
};

class DocumentBlotterRows final : public DocumentModule,
                                  public BlotterDocument,
                                  public BlotterOrderFollower,
                                  public ConditionalOrderBlotter,
                                  public BlotterRowsListeners,
                                  public BlotterAutoMoves,
                                  public BlotterAccountRows,
                                  public BlotterRegistry,
                                  public AllocationBlotterRows {
public:
  // settings: the colours and extra fields (ReadBlotterSettings); the
  // auto-moves and the refresh rate are taken from the document's settings
  // at Connect. factory: the row kinds; none gives the order rows over the
  // document, handing the groups on to the basket, list, pair and spread
  // rows, then to the cross, spray and ping rows, then to plain rows.
  explicit DocumentBlotterRows(BlotterSettings settings, std::unique_ptr<olvItemFactory> factory = nullptr);
  ~DocumentBlotterRows() override;
  const char *Name() const override { return "BlotterRows"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void TearDown() override;
  // "EndStartupMode": the view refreshes every row and lays them out.
  void OnStartupStep(StartupStep step) override;

  // --- BlotterDocument
  bool IsStartUpMode() override;
  bool IsMyCustomer(const std::string &account) override;
  bool IsMyAllocationAccount(const std::string &account) override;
  uint64_t AccountListsVersion() override;

  // --- BlotterOrderFollower: nothing thrown leaves them.
  void AddOrder(DotOrder &order) override;
  // Refreshes the order's row (made when it has none) and tests it again
  // against the column filters and the account filter.
  void OnOrderUpdate(DotOrder &order, const OrderGroupFacts &facts) override;

  // --- ConditionalOrderBlotter: a row per conditional order from the moment
  // the manager keeps it (rows of the document's own factory only).
  void AddConditionalOrder(ConditionalOrder &order) override;
  void ForgetConditionalOrders() override { m_deskModel.ForgetConditionalOrders(); }

  // Null before Connect and after TearDown.
  olvItemManager *Manager() const override { return m_manager.get(); }

  // --- AllocationBlotterRows: a parent's row, and whether it shows its
  // children (the row's expanded state).
  AllocationOrderBook::BlotterRow RowOf(DotOrder &order) override;
  // The list view that shows the rows: told of the registry now and of each
  // one the rows build later, and of none (null) before one goes, so it
  // never keeps a registry that is gone.
  void SetRegistryListener(std::function<void(olvItemManager *)> listener) override;
  // Told when start-up mode has ended (the view then shows the day's rows).
  void SetStartupEndedListener(std::function<void()> listener) override {
    m_startupEndedListener = std::move(listener);
  }
  // The blotter's window takes the quote notices of the order rows and the
  // group rows.
  void SetQuoteWindow(plat::WindowId window) override {
    m_host.SetQuoteWindow(window);
    m_quotes.SetWindow(window);
    m_groupModel.SetWindow(window);
  }
  bool HasRegistryListener() const override { return static_cast<bool>(m_registryListener); }
  bool HasStartupEndedListener() const override { return static_cast<bool>(m_startupEndedListener); }
  plat::WindowId QuoteWindow() const override { return m_host.QuoteWindow(); }
  // --- BlotterAutoMoves: the registry of the moment takes them; a registry
  // built later reads them from the document's settings.
  void SetAutoMoves(bool toDone, bool toCancel) override;
  // --- BlotterAccountRows
  void RecheckAccountRows(const std::string &account) override;
  DocumentOrderRowHost &Host() { return m_host; }

private:
  // The factory (when the rows make their own) and the registry, with the
  // document's settings as they are now.
  void Build();
  // What the rows' parts read of the modules.
  void Bind(const BlotterRowSources &sources);
  // Whether the group the order names has a model object by now.
  bool GroupKnownNow(DotOrder &order, const OrderGroupFacts &facts);
  // Moves a top-level order row under its group once the group is known;
  // true when the row was filed again.
  bool RefileUnderGroup(olvItem &item, DotOrder &order, const OrderGroupFacts &facts);
  // Turns an order row into a parent-order row once its order is a parent
  // order; true when the row was filed again.
  bool RefileAsParent(olvItem &item, DotOrder &order);
  // Build once more with the settings the document has read since Connect,
  // while no row is filed.
  void Settle();

  BlotterSettings m_settings;
  std::unique_ptr<olvItemFactory> m_factory;
  // The group rows the order rows hand on to: baskets, lists, pairs and
  // spreads, then crosses, sprays and pings, then the plain rows.
  DocumentBlotterGroups m_groupModel;
  DocumentGroupRowSource m_deskModel;
  DocumentGroupQuotes m_quotes;
  std::unique_ptr<olvItemFactory> m_plainGroups;
  // The cells' context the factories and their rows read by reference: it
  // lives as long as they do.
  OrderCellContext m_cells;
  std::unique_ptr<olvItemFactory> m_deskGroups;
  olvDeskRowFactory *m_deskRows = nullptr; // m_deskGroups, when the rows make their own
  std::unique_ptr<olvItemFactory> m_groups;
  DocumentOrderRowHost m_host;
  std::unique_ptr<olvItemManager> m_manager;
  RouterRole *m_router = nullptr;
  AccountChecks *m_checks = nullptr;
  StationFactsRole *m_station = nullptr;
  bool m_ownFactory = false;
  bool m_settled = false;
  OrderUpdateSlots *m_slots = nullptr;
  // The day's spray and ping orders, which every order added or refreshed
  // is filed with before its row looks for its group.
  RouteGroupBook *m_routeGroups = nullptr;
  std::function<void(olvItemManager *)> m_registryListener;
  std::function<void()> m_startupEndedListener;
};

} // namespace qel
