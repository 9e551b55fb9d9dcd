#pragma once
// The dialogs the document's send path, its commands and services run, on
// the document's roles: the confirmation, the price filter, the booth
// routing code and message, the limit price, the missing-price choice, the
// OTC restriction, the send path's warnings and the QVR information, the
// cancel and change dialogs of working orders, the group cancels and account
// changes, the street fill ticket and the blotter's action dialogs. What has
// no window yet answers "cancelled". The cancel-all and position adjustment
// dialogs and the change-customer dialogs read the station through
// StationActionDialogViews. The trading dialogs' window area builds them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/foundation/DialogServices.h"
#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/windows/BondOrderOnTheStreet.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/SpreadDialogs.h"
#include "app/trading/windows/StreetFillViews.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/ui/context/CommandWindows.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

struct SpreadRowFacts;
struct TraderRights;

class BasketCollection;
class BasketEngineSource;
class BlotterLogicSource;
class BranchOwnership;
class ChangePriceExStation;
class CustomerChoices;
class CustomerTradingRights;
class DotOrderCollection;
class FoundationHost;
class ListBooks;
class OrderAppliers;
class OrderEntrySends;
class OrderTransmission;
class QuoteDisplaySettings;
class QuoteSources;
class SendRole;
class SpreadCollectionSource;
class StationFactsRole;
class TradingDialogsDocument;
class TypedWindowOpening;

// The document's roles the dialogs read; the areas the document may be
// built without are null when it has none.
struct TradingDialogRoles {
  QuoteSources &quotes;
  FoundationHost &foundation;
  // The station's branch, trader, settings (written back where a pop-up is
  // switched off) and start-up tables.
  StationFactsRole &station;
  OrderAppliers &appliers;
  CustomerTradingRights &customers;
  // The trader's customer list of the start-up tables.
  const CustomerChoices &choices;
  BranchOwnership &branches;
  const TraderRights &rights;
  const QuoteDisplaySettings &quoteDisplay;
  // The order router link's door and the send path.
  SendRole &send;
  OrderTransmission &transmission;
  // The credit-limit gate of the street fills.
  OrderEntrySends &sends;
  // The booth table the confirmation lists.
  TradingDialogsDocument &document;
  // The main order collection (the blotter's orders).
  DotOrderCollection &mainOrders;
  BlotterLogicSource *blotterLogic = nullptr;
  BasketEngineSource *baskets = nullptr;
  ListBooks *lists = nullptr;
  SpreadCollectionSource *spreads = nullptr;
};

// The station as the cancel and change-customer dialogs read it.
class StationActionDialogViews : public CancelDialogView, public CustomerDialogView {
public:
  explicit StationActionDialogViews(const TradingDialogRoles &roles)
      : m_station(roles.station), m_appliers(roles.appliers), m_customers(roles.customers), m_choices(roles.choices) {}
  // CancelDialogView
  std::string LogonBranch() const override;
  std::string TraderId() const override;
  bool ConfirmCancel() const override;
  std::vector<std::string> StockRouteNames() const override;
  std::vector<std::string> OptionRouteNames() const override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override;
  bool CanTradeAccount(const std::string &account) override;
  std::string Firm() const override;
  std::vector<std::string> CustomerAccounts() const override;
  std::string DefaultCustomer() const override;
  // CustomerDialogView
  bool IsMyCustomer(const std::string &account) override;
  // The router's "ALLALLOC" switch of the trader's customer list.
  bool AllocationAll() const override;
  // The trader's permission list is not kept yet: only the in-house desk
  // changes commissions.
  bool MayChangeCommission() const override;
  bool ShowExtraCustomerField() const override;
  std::string ExtraCustomerLabel() const override;

private:
  StationFactsRole &m_station;
  OrderAppliers &m_appliers;
  CustomerTradingRights &m_customers;
  const CustomerChoices &m_choices;
};

// The bond booking's own sends and error box, answered by the send path and
// the order router's door.
class StationBondBookings : public BondBookingView {
public:
  StationBondBookings(plat::WindowServices &services, const TradingDialogRoles &roles)
      : m_services(services), m_transmission(roles.transmission), m_send(roles.send) {}
  int SendMessageToRouter(SendRequest request) override;
  int SendSecurityInfoRequest(const RouterSecurityInfoRequest &request) override;
  void ErrBox(const std::string &text, const std::string &title) override;

private:
  plat::WindowServices &m_services;
  OrderTransmission &m_transmission;
  SendRole &m_send;
};

// The document's baskets as the basket choosers list them, each held while
// listed, the senders' current basket marked. The document keeps no basket
// number: the basket's date stands for it.
class StationBasketChooser : public BasketChooserView {
public:
  // engines: the baskets' engine (null: no baskets).
  StationBasketChooser(BasketEngineSource *engines, const BranchOwnership &branches, const TraderRights &rights)
      : m_engines(engines), m_branches(branches), m_rights(rights) {}
  std::vector<BasketListing> ListBaskets() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;
  void HoldBasket(const BasketListing &basket) override;
  void ReleaseBasket(const BasketListing &basket) override;
  // Null while the engine has no collection.
  BasketCollection *Collection();

private:
  BasketEngineSource *m_engines;
  const BranchOwnership &m_branches;
  const TraderRights &m_rights;
};

// The session's order lists, from the document's list collection.
class StationLiztChooser : public LiztChooserView {
public:
  // books: the list books (null: no lists).
  StationLiztChooser(ListBooks *books, const BranchOwnership &branches, const TraderRights &rights)
      : m_books(books), m_branches(branches), m_rights(rights) {}
  std::vector<LiztListing> ListLizts() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;
  ListBooks *Books() const { return m_books; }

private:
  ListBooks *m_books;
  const BranchOwnership &m_branches;
  const TraderRights &m_rights;
};

// The day's spreads as the spread choosers list them, and the spread whose
// account a change moves, answered from the spread engine.
class SpreadDialogSource : public SpreadChooserView {
public:
  // The listed spread of that key for the account change; null once gone.
  virtual AccountChangeSpread *FindAccountChange(const std::string &key) = 0;
};

// The day's spreads of the document's spread collection, in its order. The
// document keeps no current spread: none is preselected.
class StationSpreadSource : public SpreadDialogSource {
public:
  // spreads: the collection's source (null: no spreads).
  StationSpreadSource(SpreadCollectionSource *spreads, const BranchOwnership &branches, const TraderRights &rights)
      : m_spreads(spreads), m_branches(branches), m_rights(rights) {}
  std::vector<SpreadListing> ListSpreads() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;
  AccountChangeSpread *FindAccountChange(const std::string &key) override;

private:
  SpreadCollectionSource *m_spreads;
  const BranchOwnership &m_branches;
  const TraderRights &m_rights;
};

// The blotter's allocation dialogs and the cross account change, which are
// the tools' windows: another area answers them (found when asked).
class TradingToolDialogs {
public:
  virtual ~TradingToolDialogs() = default;
  virtual std::optional<ChooseAllocateResult> RunChooseAllocate(const ChooseAllocateRequest &request) = 0;
  virtual std::optional<AllocateOrdersResult> RunAllocateOrders(const ChooseAllocateResult &choice) = 0;
  // The cross and its new account; cancelled while the document has no
  // crosses.
  virtual CrossChangeResult RunCrossChangeCust() = 0;
};

// What the dialogs reach beside the document.
struct TradingDialogLinks {
  // The window port the locate window opens through (null: none).
  TypedWindowOpening *windows = nullptr;
  // The tools' allocation and cross dialogs, asked for when needed (none:
  // those dialogs answer "cancelled").
  std::function<TradingToolDialogs *()> tools = {};
};

class TradingDialogs : public OrderEntryDialogs,
                       public OrderCommandDialogs,
                       public DialogServices,
                       public TransmitOrderView,
                       public OrderMessageDialogs,
                       public RejectLocateView,
                       public CancelSpreadWindow,
                       public LiztChangeCustWindow,
                       public StreetFillWindow {
public:
  using Links = TradingDialogLinks;
  // owner: the main window the dialogs are modal over.
  TradingDialogs(plat::WindowServices &services, const TradingDialogRoles &roles, plat::WindowId owner,
                 Links links = {});
  ~TradingDialogs() override;
  TradingDialogs(const TradingDialogs &) = delete;
  TradingDialogs &operator=(const TradingDialogs &) = delete;
  // The blotter's change-customer, short locate and allocation slots, filled
  // with the dialogs.
  BlotterActionDialogs &BlotterDialogs() { return m_blotterDialogs; }
  // The blotter's spread re-price: "MKT", a credit as a positive price, a
  // debit as a negative one; nullopt when cancelled.
  std::optional<std::string> RunChangeSpreadPrice(const SpreadRowFacts &spread);
  // The document's baskets and lists as the choosers list them (the
  // cancel-basket and cancel-list kinds' views).
  BasketChooserView &BasketChooser() { return m_baskets; }
  LiztChooserView &LiztChooser() { return m_lists; }
  // LiztChangeCustWindow: the list and account of "Change Customer for
  // List", the current list preselected.
  ListCustomerChoice RunLiztChangeCust(const std::optional<ListKey> &current) override;
  // CancelSpreadWindow: the spread to cancel; cancelled while no spreads
  // are set.
  CancelSpreadChoice RunCancelSpreadOrder() override;
  // StreetFillWindow: the fill ticket of the document's street fill
  // commands, modal over the main window.
  DialogResult RunFillOrderOnTheStreet(const StreetFillTicket &ticket) override;
  // The blotter's price question of one order, current its price text: the
  // new price text, or nullopt when cancelled. A changed related order is
  // written to the order before it returns.
  std::optional<std::string> RunChangePrice(DotOrder &order, const std::string &current);
  // The blotter's multi-order change-price window over the orders
  // (modeless).
  void OpenChangePriceEx(const std::vector<DotOrder *> &orders);
  // The day's spreads the spread dialogs list: the document's own from the
  // start when it has a spread collection; another (not owned), or null
  // (none, and the spread dialogs answer "cancelled"), once set.
  void SetSpreads(SpreadDialogSource *spreads) { m_spreads = spreads; }
  bool HasSpreads() const { return m_spreads != nullptr; }

  // OrderEntryDialogs
  DialogResult RunPriceFilter(const std::string &text, bool okHidden) override;
  void RunOtcbbRestricted(const std::string &symbol) override;
  UserInputResult RunUserInput(const std::string &title, const std::string &text) override;
  UserNumberResult RunUserNumberInput(const std::string &title, const std::string &prompt, const std::string &initial,
                                      double maximum, int step) override;
  MissingPricesResult RunMissingRTPricesAlert(const std::string &message, const std::string &title,
                                              const std::string &choice1, const std::string &choice2,
                                              const std::string &choice3) override;
  LimitEntryResult RunLimitEntry(const std::string &label) override;
  RoutingCodeResult RunRoutingCode() override;
  BoothMessageResult RunBoothMessage() override;
  PandLAdjustResult RunPandLAdjust(const std::string &account, const std::string &symbol,
                                   const std::string &quantity) override;
  // OrderCommandDialogs
  CancelAllResult RunCancelAll() override;
  ChangeQuantityResult RunChangeQuantity(DotOrder &order) override;
  ChangeOrderDetailsResult RunChangeOrderDetails(DotOrder &order) override;
  DialogResult RunTransmitOrderEx(const NewOrderRequest &request) override;
  // DialogServices
  QvrDialogResult RunQvrDialog(plat::WindowId parent, const QvrDialogSetup &setup) override;
  // TransmitOrderView
  std::string SecurityKey(const NewOrderRequest &request) const override;
  std::optional<ConfirmSecurity> FindSecurity(const std::string &key, const std::string &requester) override;
  bool HasEnabledStockFeed() const override;
  bool OptionQuotesShown() const override;
  // The router's name for a route it announced (stocks first, then
  // options); empty for a route it never named.
  std::string RouteLongName(const std::string &route) const override;
  bool ConfirmOrderWithMsgBox() const override;
  std::vector<BoothRoutingEntry> BoothRoutingTable() const override;
  // OrderMessageDialogs
  BustDialogResult RunBustOrderOnTheStreet(const BustDialogInput &input) override;
  // Only an option leg's "Open" or "Close" is handed on: a stock leg ("N/A")
  // or an empty cell keeps the leg's own letter.
  SpreadChangeResult RunSpreadChangeCust() override;
  // Through the tools' cross dialog; cancelled without it.
  CrossChangeResult RunCrossChangeCust() override;
  BasketChangeResult RunBasketChangeCust() override;
  // RejectLocateView: the document's two switches, as the reject pop-ups
  // (the trading windows' "RejectWithLocate" kind) read them (the pop-up
  // writes the settings file).
  void ClearOfferLocate() override;
  void ClearRejectPopups() override;
  // The locate window, opened by kind through the window port with the
  // reject's symbol, account and quantity.
  bool ShowStockLocate(const std::string &symbol, const std::string &account, int32_t quantity) override;
  // The bond ticket's sends.
  BondBookingView &BondBookings() { return m_bondBookings; }
  // The cancel and change-customer dialogs' view of the station.
  StationActionDialogViews &ActionViews() { return m_actionViews; }

private:
  plat::WindowServices &m_services;
  const TradingDialogRoles m_roles;
  const plat::WindowId m_owner;
  Links m_links;
  std::unique_ptr<ChangePriceExStation> m_changePriceEx;
  StationActionDialogViews m_actionViews;
  BlotterActionDialogs m_blotterDialogs;
  StationBasketChooser m_baskets;
  StationLiztChooser m_lists;
  StationSpreadSource m_stationSpreads;
  SpreadDialogSource *m_spreads = nullptr;
  // The basket of the last account change, as the change reads it.
  std::unique_ptr<AccountChangeBasket> m_basketChange;
  StationBondBookings m_bondBookings;
  StationStreetFillView m_streetFills;
};

} // namespace qel
