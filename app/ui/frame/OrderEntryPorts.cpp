/*
 * Runs the trading dialogs that the document's send path and commands ask for, and gives those
 * dialogs the document facts they read. Most methods of the frame's dialog object follow one path:
 * build a dialog on the stack, seed it, run it modal over the main window, then copy its fields
 * into a plain result, so nothing in the result points into a closed dialog. Small adapters over
 * the document, its settings and its tables answer the dialogs' questions while they are open.
 * Spreads, crosses and baskets are picked by key and looked up again after the dialog closes. The
 * blotter gets its dialogs as callable slots filled in the constructor, and the frame's port
 * offers the finished object to the rest of the program.
 */
#include "app/ui/frame/OrderEntryPorts.h"

#include <map>
#include <utility>

#include "app/blotter/logic/BlotterGroups.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/FromServer.h"
#include "app/document/RouterLinks.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/trading/windows/ErrBox.h"
#include "app/trading/windows/MessageBox.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/trading/windows/OrderEntryAlerts.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/frame/BarDocFrame.h"
#include "app/ui/frame/FrameAllocateOrders.h"
#include "app/ui/frame/FrameOrderChanges.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

namespace {

// What the blotter's short locate question reads of the station: whether
// the trader may pick the branch, and the logon branch it starts with.
class BlotterLocateView final : public ShortLocateView {
public:
  // Keeps a reference to the document, so a view may live no longer than the document; the locate
  // slot below builds one for each run.
  explicit BlotterLocateView(CBarDoc &doc) : m_doc(doc) {}
  bool CanTradeAnyAccount() const override { return m_doc.CanTradeAccount(""); }
  std::string GetBranch() const override { return m_doc.GetBranch(); }

private:
  CBarDoc &m_doc;
};

// The price-filter warning's one question of the document, as the send path
// decided it.
class FixedPriceFilterHost : public PriceFilterHost {
public:
  // The answer is fixed when the host is built and does not change while the warning is open,
  // whatever happens to the document's settings meanwhile.
  explicit FixedPriceFilterHost(bool disallow) : m_disallow(disallow) {}
  bool DisallowAbovePriceFilter() const override { return m_disallow; }

private:
  bool m_disallow;
};

// Works on a map whose keys are the route names and drops the values. The route tables used here
// are std::map, so the names come out sorted and without duplicates; an empty table gives an empty
// list.
template <typename Map> std::vector<std::string> RouteNamesOf(const Map &routes) {
  std::vector<std::string> names;
  for (const auto &entry : routes)
    names.push_back(entry.first);
  return names;
}

// A basket of the collection as the account change reads and changes it.
class FrameDlgAccountChangeBasket final : public AccountChangeBasket {
public:
  // Holds the basket by reference and keeps no copy: the setters act on the collection's own
  // basket, which must therefore outlive this adapter.
  explicit FrameDlgAccountChangeBasket(Basket &basket) : m_basket(basket) {}
  std::string GetBranch() const override { return m_basket.GetBranch(); }
  std::string GetStation() const override { return m_basket.GetStationId(); }
  std::string GetBasketId() const override { return m_basket.GetBasketId(); }
  // The number the account change asks for is the basket's date, as the document keeps no separate
  // basket number.
  int32_t GetDateNumber() const override { return m_basket.GetBasketDate(); }
  void SetCustomer(const std::string &account) override { m_basket.SetCustomer(account); }
  void SaveBenchFile() override { m_basket.SaveBenchFile(); }
  void OnChange() override { m_basket.OnChange(); }

private:
  Basket &m_basket;
};

} // namespace

// ---- the station as the action dialogs read it

std::string DocActionDialogViews::LogonBranch() const { return m_doc.GetBranch(); }
// The id shown to the dialogs is the session's trader name, read afresh at each call.
std::string DocActionDialogViews::TraderId() const { return m_session.GetTraderName(); }
bool DocActionDialogViews::ConfirmCancel() const { return m_settings.confirmCancel != 0; }

// Built anew at each call, so a dialog opened after the router has announced more routes lists
// them too.
std::vector<std::string> DocActionDialogViews::StockRouteNames() const {
  return RouteNamesOf(m_appliers.Destinations().StockRoutes());
}

std::vector<std::string> DocActionDialogViews::OptionRouteNames() const {
  return RouteNamesOf(m_appliers.Destinations().OptionRoutes());
}

// The document decides the destination; its four further switches are all passed as false, so a
// dialog's question depends on the route, the symbol and the option flag alone.
std::string DocActionDialogViews::ResolveDestination(const std::string &route, const std::string &symbol, bool option) {
  return m_doc.ResolveDestination(route, symbol, option, false, false, false, false);
}

bool DocActionDialogViews::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }
std::string DocActionDialogViews::Firm() const { return m_settings.firm; }
// Returns a copy of the startup table's choices, so a dialog can keep or reorder its list without
// touching the table.
std::vector<std::string> DocActionDialogViews::CustomerAccounts() const { return m_tables.customerChoices; }
std::string DocActionDialogViews::DefaultCustomer() const { return m_settings.defaultCustomer; }
bool DocActionDialogViews::IsMyCustomer(const std::string &account) { return m_doc.IsMyCustomer(account); }
bool DocActionDialogViews::AllocationAll() const { return m_appliers.AllAllocationAccounts(); }
// Decided by the logon branch alone; the account or order being changed plays no part.
bool DocActionDialogViews::MayChangeCommission() const { return IsHouseDeskBranch(m_doc.GetBranch()); }

// The row is read at each call, not cached at construction, and any nonzero value shows the field.
bool DocActionDialogViews::ShowExtraCustomerField() const { return ReadSetting(kShowExtraCustomerFieldRow) != 0; }

std::string DocActionDialogViews::ExtraCustomerLabel() const { return m_settings.extraCustDescription; }

// ---- the dialogs

FrameOrderDialogs::FrameOrderDialogs(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                     const plat::CWndModel &owner)
    : m_services(services), m_doc(doc), m_quotes(roles.quotes), m_foundation(roles.foundation),
      m_settings(roles.settings), m_quoteDisplay(roles.quoteDisplay), m_sendState(roles.sendState), m_owner(owner),
      m_destinations(roles.appliers.Destinations()), m_mainOrders(roles.mainOrders), m_blotterLogic(roles.blotterLogic),
      m_pairs(roles.pairs), m_currentGroups(roles.currentGroups), m_actionViews(doc, roles),
      m_baskets(roles.baskets, roles.classification, roles.rights),
      m_lists(roles.lists, roles.classification, roles.rights),
      m_docSpreads(roles.spreads, roles.classification, roles.rights),
      m_spreads(roles.spreads ? &m_docSpreads : nullptr),
      m_docCrosses(roles.crosses, roles.crossSelection, roles.blotterLogic, roles.classification, roles.rights),
      m_crossChanges(roles.crossChanges), m_bondBookings(services, doc, roles.outbox),
      m_streetFills(doc, roles.outbox, roles.settings, roles.session) {
  // The slot captures this object, so the slots must not be called once it is destroyed. The
  // window handle is also taken at call time, which lets the constructor run before the main
  // window has one.
  m_blotterDialogs.changeCustOnOrder =
      [this](const ChangeCustOnOrderRequest &request) -> std::optional<ChangeCustOnOrderResult> {
    CChangeCustOnOrder dialog(m_services, m_actionViews);
    dialog.m_strCurrentAccount = request.currentAccount;
    dialog.m_strOrderText = request.orderLabel;
    // A request may come without an order. The dialog's order facts then stay as its constructor
    // left them, and only the account and the label are seeded.
    if (DotOrder *order = request.order) {
      // The order is read once, before the dialog opens. Fills that arrive while it is open do not
      // alter the leaves, executed quantity or average price it was given.
      const char letter = order->GetInstrumentLetter();
      dialog.m_pOrder = CustomerChangeOrder{.instrument = letter,
                                            .openClose = order->GetOpenClose(),
                                            .destination = order->GetRoute(),
                                            .leaves = order->GetLeavesQuantity(),
                                            .executed = order->GetExecutedQuantity(),
                                            .averagePrice = order->GetAveragePrice(),
                                            .buy = order->IsBuy()};
    }
    // Every ending other than OK counts as a cancel, and the caller gets nullopt rather than
    // half-filled fields.
    if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk)
      return std::nullopt;
    return ChangeCustOnOrderResult{.account = dialog.m_strNewAccount,
                                   .basis = dialog.m_strBasis,
                                   .rep = dialog.m_strRep,
                                   .commission = dialog.m_strCommission,
                                   .extraCustomer = dialog.m_strExtraCustomer,
                                   .openClose = dialog.m_chOpenClose};
  };
  // The change for several orders at once has no single order to describe, so no order facts are
  // seeded. The open/close choice is shown only when the caller says that all the orders are
  // options.
  m_blotterDialogs.changeCustomerMulti = [this](bool allOptions) -> std::optional<ChangeCustomerMultiResult> {
    CChangeCustomerMulti dialog(m_services, m_actionViews);
    dialog.m_bShowOpenClose = allOptions;
    if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk)
      return std::nullopt;
    // Carries no extra customer field, unlike the result for a single order.
    return ChangeCustomerMultiResult{.account = dialog.m_strNewAccount,
                                     .basis = dialog.m_strBasis,
                                     .rep = dialog.m_strRep,
                                     .commission = dialog.m_strCommission,
                                     .openClose = dialog.m_chOpenClose};
  };
  // The blotter's "Apply Short Locate Code", opened with the code the order
  // carries.
  m_blotterDialogs.shortLocateCode = [this](const std::string &code) -> std::optional<ShortLocateCodeResult> {
    // Declared before the dialog on purpose: locals are destroyed in reverse order, so the view is
    // still there for as long as the dialog can ask it for the branch.
    const BlotterLocateView view(m_doc);
    CShortLocateCode dialog(m_services, view);
    dialog.m_strLocateCode = code;
    if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk)
      return std::nullopt;
    return ShortLocateCodeResult{.code = dialog.m_strLocateCode, .branch = dialog.m_strBranch};
  };
  // Made last, since it is handed the action views and then adds its own slots to the same set;
  // the slots above are already in place when Fill runs.
  m_allocateOrders = std::make_unique<FrameAllocateOrders>(services, doc, roles, owner, m_actionViews);
  m_allocateOrders->Fill(m_blotterDialogs);
}

// Defined here and not in the header, because the header only forward-declares types held by
// unique_ptr, and deleting them needs their full definitions.
FrameOrderDialogs::~FrameOrderDialogs() = default;

// Answers cancelled in three cases: no spread source is set, the dialog did not end with OK, or it
// ended with OK but no spread was chosen. Callers need to test only ok.
CancelSpreadChoice FrameOrderDialogs::RunCancelSpreadOrder() {
  if (!m_spreads)
    return {};
  CCancelSpreadOrder dialog(m_services, *m_spreads);
  if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk || !dialog.m_pSpread)
    return {};
  return CancelSpreadChoice{.ok = true,
                            .branch = dialog.m_pSpread->branch,
                            .station = dialog.m_pSpread->station,
                            .groupId = dialog.m_pSpread->groupId};
}

SpreadChangeResult FrameOrderDialogs::RunSpreadChangeCust() {
  // The source can be absent from the start or taken away later through SetSpreads, so it is
  // tested at each run.
  if (!m_spreads)
    return {};
  CSpreadChangeCust dialog(m_services, *m_spreads, m_actionViews);
  SpreadChangeResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  // A fresh result is returned instead of the one being filled, so an OK without a chosen spread
  // does not reach the caller as an OK without a spread.
  if (!result.Ok() || !dialog.m_pSpread)
    return {};
  // Other messages can be handled while the modal dialog runs, so the listed spread may be gone by
  // now. The key is resolved against the source again, and a spread no longer found ends the
  // change.
  result.spread = m_spreads->FindAccountChange(dialog.m_pSpread->key);
  if (!result.spread)
    return {};
  result.account = dialog.m_strCustomer;
  // The comparison is exact. With legs answered "Open", "N/A" and an empty text, the result holds
  // one entry, for the first leg; a missing symbol tells the caller that nothing was chosen for
  // it.
  for (const auto &[symbol, choice] : dialog.m_mapOpenClose)
    if (choice == "Open" || choice == "Close")
      result.openClose[symbol] = choice;
  return result;
}

CrossChangeResult FrameOrderDialogs::RunCrossChangeCust() {
  // The test is on the source that resolves the cross for the change, not on the chooser's list:
  // without that source a choice could not be carried out, so the dialog is not opened at all.
  if (!m_crossChanges)
    return {};
  CCrossChangeCust dialog(m_services, m_docCrosses, m_actionViews);
  CrossChangeResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (!result.Ok() || !dialog.m_pCross)
    return {};
  // The cross is looked up again: it is the collection's, not the dialog's.
  result.cross = m_crossChanges->FindCrossForChange(dialog.m_pCross->key);
  if (!result.cross)
    return {};
  result.account = dialog.GetCustomer();
  return result;
}

// Unlike the spread and cross changes, this one opens its dialog without first testing for a
// collection; a missing collection is handled after the choice and answers like a cancel.
BasketChangeResult FrameOrderDialogs::RunBasketChangeCust() {
  CBasketChangeCust dialog(m_services, m_baskets, m_actionViews);
  BasketChangeResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (!result.Ok() || !dialog.m_pBasket)
    return {};
  BasketCollection *collection = m_doc.GetBasketCollection();
  Basket *basket = collection ? collection->Find(dialog.m_pBasket->key) : nullptr;
  if (!basket)
    return {};
  // The adapter is kept in a member because the result carries only a raw pointer to it. The next
  // successful run replaces it, so a caller must be done with result.basket before asking for
  // another basket change. A cancelled run leaves the earlier adapter in place.
  m_basketChange = std::make_unique<FrameDlgAccountChangeBasket>(*basket);
  result.basket = m_basketChange.get();
  result.account = dialog.m_strNewAccount;
  return result;
}

// Changes the document's setting in memory only; writing the settings file is left to the pop-up.
// The same holds for the switch below.
void FrameOrderDialogs::ClearOfferLocate() { m_settings.showLocateOnReject = 0; }

void FrameOrderDialogs::ClearRejectPopups() { m_settings.showRejPopUp = 0; }

// The ticket reads and sends through the street fill view kept as a member, so the view is the
// same one from run to run.
DialogResult FrameOrderDialogs::RunFillOrderOnTheStreet(const StreetFillTicket &ticket) {
  return RunStreetFillTicket(m_services, m_streetFills, ticket, m_owner.GetSafeHwnd());
}

BustDialogResult FrameOrderDialogs::RunBustOrderOnTheStreet(const BustDialogInput &input) {
  return CBustOrderOnTheStreet::Run(m_services, input, m_owner.GetSafeHwnd());
}

// A cancel returns the dialog's own closing code with the other fields left at their defaults, so
// the filters must not be read before Ok has been checked: empty filters there do not mean that
// the trader asked for everything.
CancelAllResult FrameOrderDialogs::RunCancelAll() {
  CCancelAll dialog(m_services, m_actionViews);
  CancelAllResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (!result.Ok())
    return result;
  result.branch = dialog.m_strBranch;
  result.customer = dialog.m_strAccount;
  result.stock = dialog.m_strSymbol;
  result.trader = dialog.m_strTrader;
  result.fromSequence = dialog.m_strSeqFrom;
  result.toSequence = dialog.m_strSeqTo;
  result.basket = dialog.m_strBasket;
  result.route = dialog.m_strRoute;
  // The dialog keeps its check boxes as integers; comparing with zero turns them into plain flags,
  // here and in the lines below.
  result.buys = dialog.m_bAllBuys != 0;
  result.sells = dialog.m_bAllSells != 0;
  result.confirmEach = dialog.m_bConfirmEach != 0;
  result.listed = dialog.m_bListed != 0;
  result.otc = dialog.m_bOTC != 0;
  result.foreign = dialog.m_bForeign != 0;
  result.mexicanLocal = dialog.m_bMexLocal != 0;
  result.mexicanGlobal = dialog.m_bMexGlobal != 0;
  return result;
}

PandLAdjustResult FrameOrderDialogs::RunPandLAdjust(const std::string &account, const std::string &symbol,
                                                    const std::string &quantity) {
  // "Option" builds the symbol in the option symbol entry; its Cancel
  // leaves the symbol empty.
  CPandLAdjust dialog(m_services, m_settings.defaultCustomer, [this]() -> std::optional<std::string> {
    // The entry opens over the main window and not over the adjustment dialog, whose window this
    // callback does not know.
    COptionSymbolEntry entry(m_services, nullptr, false);
    if (entry.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk)
      return std::nullopt;
    return entry.m_strOptionSymbol;
  });
  // Account, symbol and quantity are seeds the trader may overwrite, which is why all three are
  // read back after OK. The average price is not seeded here and comes only from the dialog.
  dialog.m_strAccount = account;
  dialog.m_strSymbol = symbol;
  dialog.m_strPositionChange = quantity;
  PandLAdjustResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (!result.Ok())
    return result;
  result.account = dialog.m_strAccount;
  result.symbol = dialog.m_strSymbol;
  result.quantity = dialog.m_strPositionChange;
  result.averagePrice = dialog.m_strAveragePrice;
  return result;
}

// Hands the dialog just the key, symbol and current price text of the row. The new price goes back
// as text, and applying it to the spread is left to the caller.
std::optional<std::string> FrameOrderDialogs::RunChangeSpreadPrice(const SpreadRowFacts &spread) {
  CChangeSpreadPrice dialog(
      m_services, SpreadPriceFacts{.key = spread.key, .symbol = spread.symbol, .priceText = spread.priceText});
  if (dialog.DoModal(m_owner.GetSafeHwnd()) != plat::kIdOk)
    return std::nullopt;
  return dialog.m_strPrice;
}

// The okHidden flag becomes the host's answer to whether a price above the filter is disallowed.
// The dialog gets the host by pointer, so the host is declared first and outlives it.
DialogResult FrameOrderDialogs::RunPriceFilter(const std::string &text, bool okHidden) {
  FixedPriceFilterHost host(okHidden);
  CPriceFilter dialog(m_services, &host, text);
  return {dialog.DoModal(m_owner.GetSafeHwnd())};
}

void FrameOrderDialogs::RunOtcbbRestricted(const std::string &symbol) {
  // The securities keep no disclosure code yet: the dialog shows its own
  // "N/A" beside the desk's warning.
  (void)symbol;
  COtcbbRestrictedDlg dialog(m_services, std::nullopt);
  dialog.DoModal(m_owner.GetSafeHwnd());
}

// The "don't show again" tick counts only together with OK. A trader who ticks the box and then
// cancels gets dontAskAgain false, so a refused warning is not silenced for later orders.
UserInputResult FrameOrderDialogs::RunUserInput(const std::string &title, const std::string &text) {
  CUserInputDlg dialog(m_services, title, text, "", false, CUserInputDlg::kMessageOnly, false, true, 1);
  UserInputResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  result.dontAskAgain = result.Ok() && dialog.m_bDontShowAgain;
  return result;
}

// The number comes back as the text typed, for the caller to convert, and stays empty after a
// cancel. The maximum and the step must be set before DoModal, as the dialog is already closed
// when that returns.
UserNumberResult FrameOrderDialogs::RunUserNumberInput(const std::string &title, const std::string &prompt,
                                                       const std::string &initial, double maximum, int step) {
  // With its Cancel button: the prompt ends the command by Escape or Cancel.
  CUserInputDlg dialog(m_services, title, prompt, initial, false, CUserInputDlg::kWholeNumber, false, false, 2);
  dialog.m_dMaxValue = maximum;
  dialog.m_nStep = step;
  UserNumberResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (result.Ok())
    result.text = dialog.m_strInput;
  return result;
}

MissingPricesResult FrameOrderDialogs::RunMissingRTPricesAlert(const std::string &message, const std::string &title,
                                                               const std::string &choice1, const std::string &choice2,
                                                               const std::string &choice3) {
  CMissingRTPricesAlert dialog(m_services, message, title, choice1, choice2, choice3);
  MissingPricesResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  // Copied whatever way the dialog closed, so a caller has to weigh the choice together with the
  // result code.
  result.choice = dialog.m_nChoice;
  return result;
}

LimitEntryResult FrameOrderDialogs::RunLimitEntry(const std::string &label) {
  CLimitEntry dialog(m_services, label);
  LimitEntryResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  // Price and skip flag are copied without testing for OK, so a skip reaches the caller whichever
  // closing code the dialog gives it.
  result.priceText = dialog.m_strLimitPrice;
  result.skipped = dialog.m_bSkip != 0;
  return result;
}

// The dialog is given this object to read from. Code and exchange are copied even after a cancel,
// so the caller must look at the result first.
RoutingCodeResult FrameOrderDialogs::RunRoutingCode() {
  CRoutingCode dialog(m_services, *this);
  RoutingCodeResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  result.code = dialog.m_strBoothId;
  result.exchange = dialog.m_strExchangeCode;
  return result;
}

// The message is filled only on OK; after a cancel it stays empty.
BoothMessageResult FrameOrderDialogs::RunBoothMessage() {
  CBoothMessage dialog(m_services);
  BoothMessageResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (result.Ok())
    result.message = dialog.m_strBoothMessage;
  return result;
}

// The confirmation takes its owner window at construction, unlike the dialogs that get it in
// DoModal. It puts its questions about the security, quotes and route names to this object through
// the TransmitOrderView methods below.
DialogResult FrameOrderDialogs::RunTransmitOrderEx(const NewOrderRequest &request) {
  CTransmitOrderEx confirm(m_services, *this, request, m_owner.GetSafeHwnd());
  return {confirm.DoModal()};
}

QvrDialogResult FrameOrderDialogs::RunQvrDialog(plat::WindowId parent, const QvrDialogSetup &setup) {
  QVRDialog dialog(m_services);
  dialog.m_strTitle = setup.title;
  dialog.m_strTimeLabel = setup.timeLabel;
  dialog.m_strSourceLabel = setup.sourceLabel;
  dialog.m_strCheckText = setup.checkLabel;
  dialog.m_bShowCheck = setup.showCheck ? 1 : 0;
  dialog.m_Choices = setup.sourceChoices;
  QvrDialogResult result;
  // Opens over the caller's window when one is given, else over the main window. Source, time and
  // check mark are read in either case, so they mean something only when ok is true.
  result.ok = dialog.DoModal(parent ? parent : m_owner.GetSafeHwnd()) == plat::kIdOk;
  result.source = dialog.GetInfoSource();
  result.time = dialog.GetInfoTime();
  result.checked = dialog.m_bChecked != 0;
  return result;
}

// The key depends on the foundation host as well as on the request, so it is built here, where the
// confirmation has no access to the host itself.
std::string FrameOrderDialogs::SecurityKey(const NewOrderRequest &request) const {
  return request.GetSecurityKey(&m_foundation);
}

// Answers nullopt when there is no securities table or the table gives no security for the key.
// Otherwise the facts are a copy taken now: the quote text does not follow the market, and a fresh
// one needs another call.
std::optional<ConfirmSecurity> FrameOrderDialogs::FindSecurity(const std::string &key, const std::string &requester) {
  Securities *securities = m_quotes.GetSecurities();
  Security *security = securities ? securities->FindOrAdd(key, requester.c_str(), 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  return ConfirmSecurity{.stock = security->IsStock(),
                         .option = security->IsOption(),
                         .currency = security->IsCurrency(),
                         .symbolText = security->GetSymbol(),
                         .quoteText = security->FormatQuoteShort()};
}

bool FrameOrderDialogs::HasEnabledStockFeed() const { return m_quoteDisplay.HasEnabledStockFeed(); }

// An entry with an empty name does not end the search. If a route has an empty name among the
// stock routes and "Desk" among the option routes, the answer is "Desk"; if both tables name it,
// the stock name wins.
std::string FrameOrderDialogs::RouteLongName(const std::string &route) const {
  for (const std::map<std::string, std::string> *table :
       {&m_destinations.StockRoutes(), &m_destinations.OptionRoutes()})
    if (const auto found = table->find(route); found != table->end() && !found->second.empty())
      return found->second;
  return {};
}

// Both conditions must hold: the entitlement alone does not show option quotes, nor does the
// display switch without the entitlement.
bool FrameOrderDialogs::OptionQuotesShown() const {
  const QuoteDisplaySettings &quotes = m_quoteDisplay;
  return quotes.IsEntitled(QuoteDisplaySettings::kEntOptionQuotes) &&
         quotes.IsShown(QuoteDisplaySettings::kShowOptionQuotes);
}

bool FrameOrderDialogs::ConfirmOrderWithMsgBox() const { return m_settings.confirmOrderWithMsgBox; }

// Flattens the send state's booths into rows: the map key is the name, the first value the booth
// id and the second the exchange code. The rows are copies, so booths that arrive later are not in
// a table already handed out.
std::vector<BoothRoutingEntry> FrameOrderDialogs::BoothRoutingTable() const {
  std::vector<BoothRoutingEntry> table;
  for (const auto &[name, entry] : m_sendState.booths)
    table.push_back({.name = name, .boothId = entry.first, .exchangeCode = entry.second});
  return table;
}

// ---- the bond booking's sends

int DocBondBookings::SendMessageToRouter(SendRequest request) { return m_doc.SendMessageToRouter(std::move(request)); }

// Through the order router's door: the document's plain router sends go to
// the desk book's session.
int DocBondBookings::SendSecurityInfoRequest(const RouterSecurityInfoRequest &request) {
  return m_outbox.SecurityInfo(request);
}

void DocBondBookings::ErrBox(const std::string &text, const std::string &title) {
  // The qualified name is needed: inside the class a plain ErrBox would find this member and hide
  // the free function. The box's answer is dropped, since the booking only informs.
  static_cast<void>(qel::ErrBox(m_services, text, title));
}

// ---- the window port's slots, answered by the dialogs

bool FrameOrderDialogs::ShowStockLocate(const std::string &symbol, const std::string &account, int32_t quantity) {
  // The port is missing until the frame's port has taken these dialogs over. False covers both
  // that case and a window the port could not open.
  if (!m_windowPort)
    return false;
  return m_windowPort
      ->Open(kStockLocateKind, StockLocateArgs{.symbol = symbol, .customer = account, .quantity = quantity})
      .opened;
}

// Takes the dialogs or null. With null, each of the four views is offered as null too, so none of
// them goes on pointing into dialogs that are gone; call it that way before the dialogs are
// destroyed.
void FramePorts::SetOrderDialogs(FrameOrderDialogs *dialogs) {
  m_orderDialogs = dialogs;
  // The window port is set before the views are offered, so a reject pop-up that picks up its view
  // at once can already open the locate window.
  if (dialogs)
    dialogs->SetWindowPort(this);
  Offer<RejectLocateView>(dialogs);
  // The null test is needed here because the chooser is reached through the object; the line above
  // merely converts a pointer, and a null one stays null.
  Offer<BasketChooserView>(dialogs ? &dialogs->BasketChooser() : nullptr);
  Offer<LiztChooserView>(dialogs ? &dialogs->LiztChooser() : nullptr);
  Offer<BondBookingView>(dialogs ? &dialogs->BondBookings() : nullptr);
}

CancelSpreadChoice FramePorts::RunCancelSpreadOrder() {
  // Without dialogs the answer is the same default choice as a cancel, so the document need not
  // know whether a frame is attached.
  return m_orderDialogs ? m_orderDialogs->RunCancelSpreadOrder() : CancelSpreadChoice{};
}

} // namespace qel
