#pragma once
// The dialogs the document's send path and services run, answered by the
// frame with the trading windows: the confirmation, the price filter, the
// booth routing code and message, the limit price, the missing-price choice,
// the OTC restriction, the send path's warnings and the QVR information.
// What has no window yet answers "cancelled". The cancel-all and position
// adjustment dialogs and the blotter's change-customer dialogs read the
// station through DocActionDialogViews.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/document/commands/CancelGroupCommands.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/PairCommands.h"
#include "app/document/commands/RejectPopups.h"
#include "app/foundation/DialogServices.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/windows/BondOrderOnTheStreet.h"
#include "app/orders/windows/StopOrderDialogs.h"
#include "app/tools/crosses/CrossAccountChange.h"
#include "app/tools/windows/CrossChangeCust.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/ChangeCustomerDialogs.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/SpreadDialogs.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/FrameStreetFills.h"
#include "platform/ui/kernel/WindowServices.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

struct SpreadRowFacts;

class BasketCollection;
class BlotterLogicSource;
class BlotterCurrentGroups;
class PairEngineSource;
class DestinationTable;
class DotOrderCollection;
class FrameChangePriceEx;
class FrameAllocateOrders;

class CBarDoc;
class DocumentWindows;

// The document as the cancel and change-customer dialogs read it.
class DocActionDialogViews : public CancelDialogView, public CustomerDialogView {
public:
  DocActionDialogViews(CBarDoc &doc, const FrameDocumentRoles &roles)
      : m_doc(doc), m_appliers(roles.appliers), m_session(roles.session), m_settings(roles.settings),
        m_tables(roles.tables) {}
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
  CBarDoc &m_doc;
  OrderAppliers &m_appliers;
  const UserSession &m_session;
  const DocumentSettings &m_settings;
  const StartupTables &m_tables;
};

// The bond booking's own sends and error box, answered by the document's
// send path and router session.
class DocBondBookings : public BondBookingView {
public:
  DocBondBookings(plat::WindowServices &services, CBarDoc &doc, RouterOutbox &outbox)
      : m_services(services), m_doc(doc), m_outbox(outbox) {}
  int SendMessageToRouter(SendRequest request) override;
  int SendSecurityInfoRequest(const RouterSecurityInfoRequest &request) override;
  void ErrBox(const std::string &text, const std::string &title) override;

private:
  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  RouterOutbox &m_outbox;
};

// The document's baskets as the basket choosers list them, each held while
// listed, the senders' current basket marked. The document keeps no basket
// number: the basket's date stands for it.
class DocBasketChooser : public BasketChooserView {
public:
  // engines: the baskets' engine (null: no baskets).
  DocBasketChooser(BasketEngineSource *engines, const OrderClassification &classification, const TraderRights &rights)
      : m_engines(engines), m_classification(classification), m_rights(rights) {}
  std::vector<BasketListing> ListBaskets() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;
  void HoldBasket(const BasketListing &basket) override;
  void ReleaseBasket(const BasketListing &basket) override;

private:
  // Null while the engine has no collection.
  BasketCollection *Collection();

  BasketEngineSource *m_engines;
  const OrderClassification &m_classification;
  const TraderRights &m_rights;
};

// The session's order lists, from the document's list collection.
class DocLiztChooser : public LiztChooserView {
public:
  // books: the list books (null: no lists).
  DocLiztChooser(ListBooks *books, const OrderClassification &classification, const TraderRights &rights)
      : m_books(books), m_classification(classification), m_rights(rights) {}
  std::vector<LiztListing> ListLizts() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;
  ListBooks *Books() const { return m_books; }

private:
  ListBooks *m_books;
  const OrderClassification &m_classification;
  const TraderRights &m_rights;
};

// The day's spreads as the spread choosers list them, and the spread whose
// account a change moves, answered from the spread engine.
class FrameSpreadSource : public SpreadChooserView {
public:
  // The listed spread of that key for the account change; null once gone.
  virtual AccountChangeSpread *FindAccountChange(const std::string &key) = 0;
};

// The day's spreads of the document's spread collection, in its order. The
// document keeps no current spread: none is preselected.
class DocSpreadSource : public FrameSpreadSource {
public:
  // spreads: the collection's source (null: no spreads).
  DocSpreadSource(SpreadCollectionSource *spreads, const OrderClassification &classification,
                  const TraderRights &rights)
      : m_spreads(spreads), m_classification(classification), m_rights(rights) {}
  std::vector<SpreadListing> ListSpreads() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;
  AccountChangeSpread *FindAccountChange(const std::string &key) override;

private:
  SpreadCollectionSource *m_spreads;
  const OrderClassification &m_classification;
  const TraderRights &m_rights;
};

// The day's crosses of the document's cross collection, in key order, with
// the cross of the blotter's selection (else the document's selected cross)
// chosen.
class DocCrossSource : public CrossChooserView {
public:
  // crosses, selection: the module's roles (null: no crosses).
  // blotter: the cross of the blotter's selection comes first (null: none).
  DocCrossSource(CrossView *crosses, CrossSelection *selection, BlotterLogicSource *blotter,
                 const OrderClassification &classification, const TraderRights &rights)
      : m_crosses(crosses), m_selection(selection), m_blotter(blotter), m_classification(classification),
        m_rights(rights) {}
  std::vector<CrossListing> ListCrosses() override;
  std::string SelectedCrossKey() override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;

private:
  CrossView *m_crosses;
  CrossSelection *m_selection;
  BlotterLogicSource *m_blotter;
  const OrderClassification &m_classification;
  const TraderRights &m_rights;
};

class FrameOrderDialogs : public OrderEntryDialogs,
                          public OrderCommandDialogs,
                          public DialogServices,
                          public TransmitOrderView,
                          public OrderMessageDialogs,
                          public RejectLocateView {
public:
  // The dialogs are owned by the main window.
  FrameOrderDialogs(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                    const plat::CWndModel &owner);
  ~FrameOrderDialogs() override;
  // The blotter's change-customer slots, filled with the dialogs.
  BlotterActionDialogs &BlotterDialogs() { return m_blotterDialogs; }
  // The blotter's spread re-price: "MKT", a credit as a positive price, a
  // debit as a negative one; nullopt when cancelled.
  std::optional<std::string> RunChangeSpreadPrice(const SpreadRowFacts &spread);
  // The document's baskets and lists as the choosers list them (the
  // cancel-basket and cancel-list kinds' views).
  BasketChooserView &BasketChooser() { return m_baskets; }
  LiztChooserView &LiztChooser() { return m_lists; }
  // The document's window slot the frame's window port hands on: the list
  // and account of "Change Customer for List" (DocChoosers.cpp).
  ListCustomerChoice RunLiztChangeCust(const std::optional<ListKey> &current);
  // The spread to cancel; cancelled while no spreads are set.
  CancelSpreadChoice RunCancelSpreadOrder();
  // The fill ticket of the document's street fill commands, modal over the
  // main window.
  DialogResult RunFillOrderOnTheStreet(const StreetFillTicket &ticket);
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
  void SetSpreads(FrameSpreadSource *spreads) { m_spreads = spreads; }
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
  // OrderMessageDialogs: the cross account change has no window yet and
  // answers "cancelled".
  BustDialogResult RunBustOrderOnTheStreet(const BustDialogInput &input) override;
  // Only an option leg's "Open" or "Close" is handed on: a stock leg ("N/A")
  // or an empty cell keeps the leg's own letter.
  SpreadChangeResult RunSpreadChangeCust() override;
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
  void SetWindowPort(DocumentWindows *windows) { m_windowPort = windows; }
  // The bond ticket's sends.
  BondBookingView &BondBookings() { return m_bondBookings; }
  // The cancel and change-customer dialogs' view of the station.
  DocActionDialogViews &ActionViews() { return m_actionViews; }

private:
  DocumentWindows *m_windowPort = nullptr;
  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  QuoteSources &m_quotes;
  FoundationHost &m_foundation;
  DocumentSettings &m_settings;
  const QuoteDisplaySettings &m_quoteDisplay;
  const SendPathState &m_sendState;
  const plat::CWndModel &m_owner;
  // The route tables the change dialogs list.
  DestinationTable &m_destinations;
  // The change-price window's orders and blotter.
  DotOrderCollection &m_mainOrders;
  BlotterLogicSource *m_blotterLogic;
  PairEngineSource *m_pairs;
  BlotterCurrentGroups *m_currentGroups;
  std::unique_ptr<FrameChangePriceEx> m_changePriceEx;
  DocActionDialogViews m_actionViews;
  BlotterActionDialogs m_blotterDialogs;
  DocBasketChooser m_baskets;
  DocLiztChooser m_lists;
  DocSpreadSource m_docSpreads;
  FrameSpreadSource *m_spreads = nullptr;
  DocCrossSource m_docCrosses;
  CrossAccountChangeSource *m_crossChanges = nullptr;
  // The basket of the last account change, as the change reads it.
  std::unique_ptr<AccountChangeBasket> m_basketChange;
  DocBondBookings m_bondBookings;
  DocStreetFillView m_streetFills;
  // The blotter's allocation chooser and allocate-orders dialog.
  std::unique_ptr<FrameAllocateOrders> m_allocateOrders;
};

} // namespace qel
