/*
 * Runs the trading station's order dialogs and turns each outcome into a plain result for the
 * caller. Most runs follow one path: build the dialog, prefill its fields, show it modally over
 * the owner window, then copy its fields out. Small adapters let the dialogs read the station's
 * settings, rights, baskets, lists and spreads through narrow interfaces. Choosers hand the
 * dialogs copied listings, so code that needs the live basket or spread looks it up again by key
 * after the dialog ends. Dialogs that belong to other areas are reached through optional links,
 * and a missing link reads as a cancelled dialog or a false return.
 */
#include "app/trading/windows/TradingDialogs.h"

#include <map>
#include <utility>

#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/CustomerTradingRights.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/TradingDialogsDocument.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/trading/spreads/Spread.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/ErrBox.h"
#include "app/trading/windows/LiztChangeCust.h"
#include "app/trading/windows/MessageBox.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/trading/windows/OrderChangeViews.h"
#include "app/trading/windows/OrderEntryAlerts.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/StockLocateDlg.h"
#include "app/trading/windows/TradingWindowKinds.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/windows/StationSettingRows.h"

namespace qel {

namespace {

// What the blotter's short locate question reads of the station: whether
// the trader may pick the branch, and the logon branch it starts with.
class TradingDialogsLocateView final : public ShortLocateView {
public:
  TradingDialogsLocateView(CustomerTradingRights &customers, const StationFactsRole &station)
      : m_customers(customers), m_station(station) {}
  // The right to trade the empty account is taken as the right to trade any account.
  bool CanTradeAnyAccount() const override { return m_customers.CanTradeAccount(""); }
  std::string GetBranch() const override { return m_station.Branch(); }

private:
  CustomerTradingRights &m_customers;
  const StationFactsRole &m_station;
};

// The price-filter warning's one question of the document, as the send path
// decided it.
class TradingDialogsPriceFilterHost : public PriceFilterHost {
public:
  // The decision is made by the caller and fixed for the life of this host; nothing is read from
  // the document here.
  explicit TradingDialogsPriceFilterHost(bool disallow) : m_disallow(disallow) {}
  bool DisallowAbovePriceFilter() const override { return m_disallow; }

private:
  bool m_disallow;
};

// Copies just the keys, in the map's own order, so the names from the string-keyed route tables
// come out sorted and without duplicates.
template <typename Map> std::vector<std::string> TradingDialogsRouteNames(const Map &routes) {
  std::vector<std::string> names;
  for (const auto &entry : routes)
    names.push_back(entry.first);
  return names;
}

// A basket of the collection as the account change reads and changes it.
class TradingDialogsChangeBasket final : public AccountChangeBasket {
public:
  // Keeps a plain reference and takes no hold on the basket, so the adapter may be used only while
  // the basket itself exists.
  explicit TradingDialogsChangeBasket(Basket &basket) : m_basket(basket) {}
  std::string GetBranch() const override { return m_basket.GetBranch(); }
  std::string GetStation() const override { return m_basket.GetStationId(); }
  std::string GetBasketId() const override { return m_basket.GetBasketId(); }
  int32_t GetDateNumber() const override { return m_basket.GetBasketDate(); }
  void SetCustomer(const std::string &account) override { m_basket.SetCustomer(account); }
  void SaveBenchFile() override { m_basket.SaveBenchFile(); }
  void OnChange() override { m_basket.OnChange(); }

private:
  Basket &m_basket;
};

} // namespace

// ---- the station as the action dialogs read it

std::string StationActionDialogViews::LogonBranch() const { return m_station.Branch(); }
std::string StationActionDialogViews::TraderId() const { return m_station.Identity().trader; }
// The setting is a number, and any value other than 0 means yes.
bool StationActionDialogViews::ConfirmCancel() const { return m_station.Settings().confirmCancel != 0; }

std::vector<std::string> StationActionDialogViews::StockRouteNames() const {
  return TradingDialogsRouteNames(m_appliers.Destinations().StockRoutes());
}

std::vector<std::string> StationActionDialogViews::OptionRouteNames() const {
  return TradingDialogsRouteNames(m_appliers.Destinations().OptionRoutes());
}

std::string StationActionDialogViews::ResolveDestination(const std::string &route, const std::string &symbol,
                                                         bool option) {
  // Passing the option flag as a named field lets one resolver serve stock and option routes; the
  // other fields of that argument keep their defaults.
  return m_appliers.Destinations().ResolveDestination(route, symbol, {.option = option});
}

bool StationActionDialogViews::CanTradeAccount(const std::string &account) {
  return m_customers.CanTradeAccount(account);
}
std::string StationActionDialogViews::Firm() const { return m_station.Settings().firm; }
std::vector<std::string> StationActionDialogViews::CustomerAccounts() const { return m_choices.GetCustomerChoices(); }
std::string StationActionDialogViews::DefaultCustomer() const { return m_station.Settings().defaultCustomer; }
bool StationActionDialogViews::IsMyCustomer(const std::string &account) { return m_customers.IsMyCustomer(account); }
bool StationActionDialogViews::AllocationAll() const { return m_appliers.AllAllocationAccounts(); }
// Depends on the logon branch alone, not on the account or on a trader's right.
bool StationActionDialogViews::MayChangeCommission() const { return IsHouseDeskBranch(m_station.Branch()); }

// The row is read on each call, so a changed setting is picked up the next time a dialog asks.
bool StationActionDialogViews::ShowExtraCustomerField() const { return ReadSetting(kShowExtraCustomerFieldRow) != 0; }

std::string StationActionDialogViews::ExtraCustomerLabel() const { return m_station.Settings().extraCustDescription; }

// ---- the choosers

BasketCollection *StationBasketChooser::Collection() {
  // The source, its engine and the engine's collection may each be absent, and each gap ends in
  // null. The collection is fetched anew on every call and not kept, so callers must test the
  // result each time.
  DocumentBaskets *engine = m_engines ? m_engines->Engine() : nullptr;
  return engine ? engine->Collection() : nullptr;
}

std::vector<BasketListing> StationBasketChooser::ListBaskets() {
  std::vector<BasketListing> listed;
  // Walks the same chain as Collection(), but keeps the engine because its book also names the
  // current basket.
  DocumentBaskets *engine = m_engines ? m_engines->Engine() : nullptr;
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  if (!collection)
    return listed;
  // Used for comparison only. With no current basket this is null, and as null entries are skipped
  // below, no listing is then marked as current.
  const Basket *current = engine->Book().GetCurrentBasket();
  for (const auto &[key, basket] : collection->Baskets()) {
    if (!basket)
      continue;
    const BasketTotals &totals = basket->Totals();
    // The listing is a copy of the basket's figures at this moment. Its key is the part that leads
    // back to the live basket, for holding, releasing and the account change.
    listed.push_back(BasketListing{.branch = basket->GetBranch(),
                                   .station = basket->GetStationId(),
                                   .basketId = basket->GetBasketId(),
                                   .number = basket->GetBasketDate(),
                                   .total = totals.targetQuantity,
                                   .done = static_cast<double>(totals.executed),
                                   .current = basket.get() == current,
                                   .key = key});
  }
  return listed;
}

bool StationBasketChooser::IsMyBranch(const std::string &branch) { return m_branches.IsMyBranch(branch); }
bool StationBasketChooser::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

void StationBasketChooser::HoldBasket(const BasketListing &listing) {
  BasketCollection *collection = Collection();
  // Adds a reference to the live basket behind the listing; if the key no longer finds one,
  // nothing happens. Each hold needs one release with the same listing, or the count stays too
  // high.
  if (Basket *basket = collection ? collection->Find(listing.key) : nullptr)
    basket->AddRef();
}

void StationBasketChooser::ReleaseBasket(const BasketListing &listing) {
  BasketCollection *collection = Collection();
  // Looks the basket up again instead of relying on a pointer from the hold, so a basket that has
  // left the collection is passed over and its count is not touched from here.
  if (Basket *basket = collection ? collection->Find(listing.key) : nullptr)
    basket->Release();
}

std::vector<LiztListing> StationLiztChooser::ListLizts() {
  std::vector<LiztListing> listed;
  // Without books or without a list collection the chooser gets an empty listing, not an error.
  LiztCollection *lizts = m_books ? m_books->Lizts() : nullptr;
  if (!lizts)
    return listed;
  // The collection key is not copied: a list is told apart by branch, station, list id and date.
  for (const auto &[key, list] : lizts->Lists())
    listed.push_back(LiztListing{.branch = list->m_Branch,
                                 .station = list->m_StationID,
                                 .listId = list->m_ListID,
                                 .listDate = list->m_ListDate});
  return listed;
}

bool StationLiztChooser::IsMyBranch(const std::string &branch) { return m_branches.IsMyBranch(branch); }
bool StationLiztChooser::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

std::vector<SpreadListing> StationSpreadSource::ListSpreads() {
  std::vector<SpreadListing> listed;
  SpreadCollection *collection = m_spreads ? m_spreads->Spreads() : nullptr;
  if (!collection)
    return listed;
  // Builds one listing for each spread, with a summary of its legs. The key goes along so that
  // FindAccountChange can find the spread again after the dialog.
  for (const auto &[key, spread] : collection->Spreads()) {
    SpreadListing listing{.key = key,
                          .branch = spread->GetBranch(),
                          .station = spread->Station(),
                          .groupId = spread->Group(),
                          .customer = spread->Customer(),
                          .legs = {}};
    for (DotOrder *leg : spread->Legs()) {
      if (!leg)
        continue;
      // Negative leaves count as 0 so that one leg cannot hide what is open on another: legs with
      // 300, -100 and 200 add up to 500 and not 400. The value is widened to 64 bits before it is
      // compared and added.
      listing.leaves += std::max<int64_t>(0, int64_t{leg->GetLeavesQuantity()});
      const char instrument = leg->GetInstrumentLetter();
      // The letters C and P mark a leg as an option; any other letter lists it as not an option.
      listing.legs.push_back({.symbol = leg->GetDisplaySymbol(),
                              .openClose = leg->GetOpenClose(),
                              .option = instrument == 'C' || instrument == 'P'});
    }
    listed.push_back(std::move(listing));
  }
  return listed;
}

bool StationSpreadSource::IsMyBranch(const std::string &branch) { return m_branches.IsMyBranch(branch); }
bool StationSpreadSource::CanTradeAccount(const std::string &account) { return m_rights.CanTradeAccount(account); }

AccountChangeSpread *StationSpreadSource::FindAccountChange(const std::string &key) {
  // Returns the address of the spread's own account-change interface, not a copy, so it is good
  // only as long as the spread is. Null means there is no collection or the key finds nothing.
  SpreadCollection *collection = m_spreads ? m_spreads->Spreads() : nullptr;
  Spread *spread = collection ? collection->FindByKey(key) : nullptr;
  return spread ? &spread->AccountChange() : nullptr;
}

// "Change Customer for List": the list chooser over the day's lists, the
// current list preselected; modal over the main window.
ListCustomerChoice TradingDialogs::RunLiztChangeCust(const std::optional<ListKey> &current) {
  std::optional<LiztListing> chosen;
  // The listing used for the preselection takes branch, station and list id from the key; its date
  // stays 0 and is not the date of a real list.
  if (current)
    chosen =
        LiztListing{.branch = current->branch, .station = current->station, .listId = current->listId, .listDate = 0};
  CLiztChangeCust dialog(m_services, m_lists, m_actionViews, chosen);
  // OK with no list chosen is treated like Cancel: the caller gets a default choice, and ok is set
  // to true only on the path below.
  if (dialog.DoModal(m_owner) != plat::kIdOk || !dialog.m_pLizt)
    return {};
  return ListCustomerChoice{.ok = true,
                            .branch = dialog.m_pLizt->branch,
                            .station = dialog.m_pLizt->station,
                            .listId = dialog.m_pLizt->listId,
                            .customer = dialog.m_strCustomer};
}

// ---- the dialogs

TradingDialogs::TradingDialogs(plat::WindowServices &services, const TradingDialogRoles &roles, plat::WindowId owner,
                               Links links)
    : m_services(services), m_roles(roles), m_owner(owner), m_links(std::move(links)), m_actionViews(roles),
      m_baskets(roles.baskets, roles.branches, roles.rights), m_lists(roles.lists, roles.branches, roles.rights),
      m_stationSpreads(roles.spreads, roles.branches, roles.rights),
      m_spreads(roles.spreads ? &m_stationSpreads : nullptr), m_bondBookings(services, roles),
      m_streetFills(roles.station, roles.send, roles.sends) {
  // The blotter opens its dialogs through these callbacks. Each one captures this object, so none
  // may be called after it has been destroyed. An empty optional means the trader cancelled, which
  // keeps Cancel distinct from an OK with blank fields.
  m_blotterDialogs.changeCustOnOrder =
      [this](const ChangeCustOnOrderRequest &request) -> std::optional<ChangeCustOnOrderResult> {
    CChangeCustOnOrder dialog(m_services, m_actionViews);
    dialog.m_strCurrentAccount = request.currentAccount;
    dialog.m_strOrderText = request.orderLabel;
    // A request may come without an order, and the dialog then gets no order facts. Otherwise it
    // works on values copied before it opens; fills that arrive while it is up do not change them.
    if (DotOrder *order = request.order) {
      const char letter = order->GetInstrumentLetter();
      dialog.m_pOrder = CustomerChangeOrder{.instrument = letter,
                                            .openClose = order->GetOpenClose(),
                                            .destination = order->GetRoute(),
                                            .leaves = order->GetLeavesQuantity(),
                                            .executed = order->GetExecutedQuantity(),
                                            .averagePrice = order->GetAveragePrice(),
                                            .buy = order->IsBuy()};
    }
    if (dialog.DoModal(m_owner) != plat::kIdOk)
      return std::nullopt;
    return ChangeCustOnOrderResult{.account = dialog.m_strNewAccount,
                                   .basis = dialog.m_strBasis,
                                   .rep = dialog.m_strRep,
                                   .commission = dialog.m_strCommission,
                                   .extraCustomer = dialog.m_strExtraCustomer,
                                   .openClose = dialog.m_chOpenClose};
  };
  m_blotterDialogs.changeCustomerMulti = [this](bool allOptions) -> std::optional<ChangeCustomerMultiResult> {
    CChangeCustomerMulti dialog(m_services, m_actionViews);
    // The open/close choice is offered only when the caller says that all the selected orders are
    // options.
    dialog.m_bShowOpenClose = allOptions;
    if (dialog.DoModal(m_owner) != plat::kIdOk)
      return std::nullopt;
    return ChangeCustomerMultiResult{.account = dialog.m_strNewAccount,
                                     .basis = dialog.m_strBasis,
                                     .rep = dialog.m_strRep,
                                     .commission = dialog.m_strCommission,
                                     .openClose = dialog.m_chOpenClose};
  };
  // The blotter's "Apply Short Locate Code", opened with the code the order
  // carries.
  m_blotterDialogs.shortLocateCode = [this](const std::string &code) -> std::optional<ShortLocateCodeResult> {
    // Declared before the dialog, which refers to it, so it is destroyed after the dialog.
    const TradingDialogsLocateView view(m_roles.customers, m_roles.station);
    CShortLocateCode dialog(m_services, view);
    dialog.m_strLocateCode = code;
    if (dialog.DoModal(m_owner) != plat::kIdOk)
      return std::nullopt;
    return ShortLocateCodeResult{.code = dialog.m_strLocateCode, .branch = dialog.m_strBranch};
  };
  // The allocation dialogs are the tools' windows: cancelled until their
  // area answers.
  m_blotterDialogs.chooseAllocate =
      [this](const ChooseAllocateRequest &request) -> std::optional<ChooseAllocateResult> {
    // Two things can be absent, the link itself and the tools it returns, so both are tested. The
    // link is asked at each call, which lets the dialog start working as soon as the tools answer.
    TradingToolDialogs *tools = m_links.tools ? m_links.tools() : nullptr;
    return tools ? tools->RunChooseAllocate(request) : std::nullopt;
  };
  // The second step of an allocation: its argument is the result that chooseAllocate returned.
  m_blotterDialogs.allocateOrders = [this](const ChooseAllocateResult &choice) -> std::optional<AllocateOrdersResult> {
    TradingToolDialogs *tools = m_links.tools ? m_links.tools() : nullptr;
    return tools ? tools->RunAllocateOrders(choice) : std::nullopt;
  };
}

TradingDialogs::~TradingDialogs() = default;

CancelSpreadChoice TradingDialogs::RunCancelSpreadOrder() {
  // Null when the station was given no spreads role; the command then ends as if cancelled,
  // without showing a dialog.
  if (!m_spreads)
    return {};
  CCancelSpreadOrder dialog(m_services, *m_spreads);
  if (dialog.DoModal(m_owner) != plat::kIdOk || !dialog.m_pSpread)
    return {};
  // Names the spread by branch, station and group rather than by pointer, so the caller does not
  // depend on the spread still being there.
  return CancelSpreadChoice{.ok = true,
                            .branch = dialog.m_pSpread->branch,
                            .station = dialog.m_pSpread->station,
                            .groupId = dialog.m_pSpread->groupId};
}

SpreadChangeResult TradingDialogs::RunSpreadChangeCust() {
  if (!m_spreads)
    return {};
  CSpreadChangeCust dialog(m_services, *m_spreads, m_actionViews);
  SpreadChangeResult result;
  result.result = dialog.DoModal(m_owner);
  // Every failure from here on returns a default result, so the dialog's own return code is
  // dropped when the trader cancels. RunCancelAll, by contrast, keeps it.
  if (!result.Ok() || !dialog.m_pSpread)
    return {};
  // The dialog worked on a listing, and the station keeps running while a modal dialog is up. The
  // spread is therefore looked up again by key, and if it has gone the change is given up.
  result.spread = m_spreads->FindAccountChange(dialog.m_pSpread->key);
  if (!result.spread)
    return {};
  result.account = dialog.m_strCustomer;
  // Only the exact words "Open" and "Close" are passed on. A symbol with any other choice gets no
  // entry, so a missing entry means that no choice was made for it.
  for (const auto &[symbol, choice] : dialog.m_mapOpenClose)
    if (choice == "Open" || choice == "Close")
      result.openClose[symbol] = choice;
  return result;
}

CrossChangeResult TradingDialogs::RunCrossChangeCust() {
  TradingToolDialogs *tools = m_links.tools ? m_links.tools() : nullptr;
  // Without the tools the caller receives a default result, just as when no change was made.
  return tools ? tools->RunCrossChangeCust() : CrossChangeResult{};
}

BasketChangeResult TradingDialogs::RunBasketChangeCust() {
  CBasketChangeCust dialog(m_services, m_baskets, m_actionViews);
  BasketChangeResult result;
  result.result = dialog.DoModal(m_owner);
  if (!result.Ok() || !dialog.m_pBasket)
    return {};
  // The chosen listing is only a copy, so the live basket is found again by its key; one that
  // disappeared during the dialog ends the change.
  BasketCollection *collection = m_baskets.Collection();
  Basket *basket = collection ? collection->Find(dialog.m_pBasket->key) : nullptr;
  if (!basket)
    return {};
  // This object owns the adapter and the result carries a bare pointer to it. The next successful
  // run replaces the adapter, so a caller has to finish with one result before it asks for
  // another.
  m_basketChange = std::make_unique<TradingDialogsChangeBasket>(*basket);
  result.basket = m_basketChange.get();
  result.account = dialog.m_strNewAccount;
  return result;
}

// Changes the station's settings object in place, so later readers of this switch find it off. The
// same holds for the reject pop-ups below.
void TradingDialogs::ClearOfferLocate() { m_roles.station.Settings().showLocateOnReject = 0; }

void TradingDialogs::ClearRejectPopups() { m_roles.station.Settings().showRejPopUp = 0; }

DialogResult TradingDialogs::RunFillOrderOnTheStreet(const StreetFillTicket &ticket) {
  return RunStreetFillTicket(m_services, m_streetFills, ticket, m_owner);
}

BustDialogResult TradingDialogs::RunBustOrderOnTheStreet(const BustDialogInput &input) {
  return CBustOrderOnTheStreet::Run(m_services, input, m_owner);
}

CancelAllResult TradingDialogs::RunCancelAll() {
  CCancelAll dialog(m_services, m_actionViews);
  CancelAllResult result;
  result.result = dialog.DoModal(m_owner);
  // After a Cancel the result holds the return code and default filters. Callers must check Ok()
  // before reading the filters, since default values say nothing about what the trader entered.
  if (!result.Ok())
    return result;
  result.branch = dialog.m_strBranch;
  result.customer = dialog.m_strAccount;
  result.stock = dialog.m_strSymbol;
  result.trader = dialog.m_strTrader;
  // The sequence bounds travel as the text that was typed; they are neither converted nor compared
  // here.
  result.fromSequence = dialog.m_strSeqFrom;
  result.toSequence = dialog.m_strSeqTo;
  result.basket = dialog.m_strBasket;
  result.route = dialog.m_strRoute;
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

PandLAdjustResult TradingDialogs::RunPandLAdjust(const std::string &account, const std::string &symbol,
                                                 const std::string &quantity) {
  // "Option" builds the symbol in the option symbol entry; its Cancel
  // leaves the symbol empty.
  CPandLAdjust dialog(m_services, m_roles.station.Settings().defaultCustomer, [this]() -> std::optional<std::string> {
    // Opens a second modal dialog while the adjustment dialog is still up. An empty optional
    // reports its Cancel, so that it cannot be mistaken for a symbol.
    COptionSymbolEntry entry(m_services, nullptr, false);
    if (entry.DoModal(m_owner) != plat::kIdOk)
      return std::nullopt;
    return entry.m_strOptionSymbol;
  });
  // The prefill must come before DoModal, which shows the fields. The same fields are read back
  // afterwards because the trader may have changed the account, the symbol or the quantity.
  dialog.m_strAccount = account;
  dialog.m_strSymbol = symbol;
  dialog.m_strPositionChange = quantity;
  PandLAdjustResult result;
  result.result = dialog.DoModal(m_owner);
  if (!result.Ok())
    return result;
  result.account = dialog.m_strAccount;
  result.symbol = dialog.m_strSymbol;
  result.quantity = dialog.m_strPositionChange;
  result.averagePrice = dialog.m_strAveragePrice;
  return result;
}

std::optional<std::string> TradingDialogs::RunChangeSpreadPrice(const SpreadRowFacts &spread) {
  CChangeSpreadPrice dialog(
      m_services, SpreadPriceFacts{.key = spread.key, .symbol = spread.symbol, .priceText = spread.priceText});
  if (dialog.DoModal(m_owner) != plat::kIdOk)
    return std::nullopt;
  // The new price is returned as typed; turning it into a number is left to the caller.
  return dialog.m_strPrice;
}

DialogResult TradingDialogs::RunPriceFilter(const std::string &text, bool okHidden) {
  // The okHidden flag becomes the host's answer to whether prices beyond the filter are
  // disallowed. The host lives on the stack, which is enough because the dialog ends before this
  // method returns.
  TradingDialogsPriceFilterHost host(okHidden);
  CPriceFilter dialog(m_services, &host, text);
  return {dialog.DoModal(m_owner)};
}

void TradingDialogs::RunOtcbbRestricted(const std::string &symbol) {
  // The securities keep no disclosure code yet: the dialog shows its own
  // "N/A" beside the desk's warning.
  (void)symbol;
  COtcbbRestrictedDlg dialog(m_services, std::nullopt);
  dialog.DoModal(m_owner);
}

UserInputResult TradingDialogs::RunUserInput(const std::string &title, const std::string &text) {
  CUserInputDlg dialog(m_services, title, text, "", false, CUserInputDlg::kMessageOnly, false, true, 1);
  UserInputResult result;
  result.result = dialog.DoModal(m_owner);
  // The "don't show again" tick counts only together with OK: ticking it and then cancelling
  // leaves the warning on.
  result.dontAskAgain = result.Ok() && dialog.m_bDontShowAgain;
  return result;
}

UserNumberResult TradingDialogs::RunUserNumberInput(const std::string &title, const std::string &prompt,
                                                    const std::string &initial, double maximum, int step) {
  // With its Cancel button: the prompt ends the command by Escape or Cancel.
  CUserInputDlg dialog(m_services, title, prompt, initial, false, CUserInputDlg::kWholeNumber, false, false, 2);
  // The limit and the step are set after construction but before the dialog is shown. No range
  // check follows here, so the maximum is left to the dialog to apply.
  dialog.m_dMaxValue = maximum;
  dialog.m_nStep = step;
  UserNumberResult result;
  result.result = dialog.DoModal(m_owner);
  // After Cancel the text stays at its default, so the initial value that was offered is not
  // handed back as if it had been entered.
  if (result.Ok())
    result.text = dialog.m_strInput;
  return result;
}

MissingPricesResult TradingDialogs::RunMissingRTPricesAlert(const std::string &message, const std::string &title,
                                                            const std::string &choice1, const std::string &choice2,
                                                            const std::string &choice3) {
  CMissingRTPricesAlert dialog(m_services, message, title, choice1, choice2, choice3);
  MissingPricesResult result;
  result.result = dialog.DoModal(m_owner);
  // Copied however the dialog ended, so the caller has both the return code and the number of the
  // choice to go by.
  result.choice = dialog.m_nChoice;
  return result;
}

LimitEntryResult TradingDialogs::RunLimitEntry(const std::string &label) {
  CLimitEntry dialog(m_services, label);
  LimitEntryResult result;
  result.result = dialog.DoModal(m_owner);
  // Price text and skip flag are both filled even after Cancel. The caller has to look at the
  // result code and the flag before it uses the price.
  result.priceText = dialog.m_strLimitPrice;
  result.skipped = dialog.m_bSkip != 0;
  return result;
}

RoutingCodeResult TradingDialogs::RunRoutingCode() {
  // The dialog is given this object as its source of station data; BoothRoutingTable supplies the
  // names with their booth ids and exchange codes. Both fields are copied after Cancel as well, so
  // the result code decides whether they count.
  CRoutingCode dialog(m_services, *this);
  RoutingCodeResult result;
  result.result = dialog.DoModal(m_owner);
  result.code = dialog.m_strBoothId;
  result.exchange = dialog.m_strExchangeCode;
  return result;
}

BoothMessageResult TradingDialogs::RunBoothMessage() {
  CBoothMessage dialog(m_services);
  BoothMessageResult result;
  result.result = dialog.DoModal(m_owner);
  if (result.Ok())
    result.message = dialog.m_strBoothMessage;
  return result;
}

DialogResult TradingDialogs::RunTransmitOrderEx(const NewOrderRequest &request) {
  // The owner window goes into the constructor here and not into DoModal as in the other runs.
  // This object is passed along to answer the confirmation's questions, such as those about the
  // security and the route's long name.
  CTransmitOrderEx confirm(m_services, *this, request, m_owner);
  return {confirm.DoModal()};
}

QvrDialogResult TradingDialogs::RunQvrDialog(plat::WindowId parent, const QvrDialogSetup &setup) {
  QVRDialog dialog(m_services);
  dialog.m_strTitle = setup.title;
  dialog.m_strTimeLabel = setup.timeLabel;
  dialog.m_strSourceLabel = setup.sourceLabel;
  dialog.m_strCheckText = setup.checkLabel;
  dialog.m_bShowCheck = setup.showCheck ? 1 : 0;
  dialog.m_Choices = setup.sourceChoices;
  QvrDialogResult result;
  // A parent of zero falls back to the main window. The source, time and check mark below are read
  // whichever button was pressed, so ok has to be tested before they are used.
  result.ok = dialog.DoModal(parent ? parent : m_owner) == plat::kIdOk;
  result.source = dialog.GetInfoSource();
  result.time = dialog.GetInfoTime();
  result.checked = dialog.m_bChecked != 0;
  return result;
}

std::string TradingDialogs::SecurityKey(const NewOrderRequest &request) const {
  // The key is worked out by the request itself with the station's foundation, so the confirmation
  // uses the request's own rule for naming a security.
  return request.GetSecurityKey(&m_roles.foundation);
}

std::optional<ConfirmSecurity> TradingDialogs::FindSecurity(const std::string &key, const std::string &requester) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // This is not a pure read: a key that is not yet known may be added to the securities under the
  // requester's name. An empty result means there are no securities or none came back for the key.
  Security *security = securities ? securities->FindOrAdd(key, requester.c_str(), 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  // The texts are formatted now and copied, so the quote shown does not follow the market unless
  // the caller asks again.
  return ConfirmSecurity{.stock = security->IsStock(),
                         .option = security->IsOption(),
                         .currency = security->IsCurrency(),
                         .symbolText = security->GetSymbol(),
                         .quoteText = security->FormatQuoteShort()};
}

bool TradingDialogs::HasEnabledStockFeed() const { return m_roles.quoteDisplay.HasEnabledStockFeed(); }

std::string TradingDialogs::RouteLongName(const std::string &route) const {
  // The stock table is searched before the option table, so its name wins when a route is in both.
  // An entry with an empty long name does not end the search: the option table still gets its
  // turn, and an empty string is returned if neither has a name. Pointers are used in the list so
  // that the maps are not copied.
  for (const std::map<std::string, std::string> *table :
       {&m_roles.appliers.Destinations().StockRoutes(), &m_roles.appliers.Destinations().OptionRoutes()})
    if (const auto found = table->find(route); found != table->end() && !found->second.empty())
      return found->second;
  return {};
}

bool TradingDialogs::OptionQuotesShown() const {
  const QuoteDisplaySettings &quotes = m_roles.quoteDisplay;
  // Both conditions are needed: the entitlement to option quotes and the setting that shows them.
  return quotes.IsEntitled(QuoteDisplaySettings::kEntOptionQuotes) &&
         quotes.IsShown(QuoteDisplaySettings::kShowOptionQuotes);
}

bool TradingDialogs::ConfirmOrderWithMsgBox() const { return m_roles.station.Settings().confirmOrderWithMsgBox; }

std::vector<BoothRoutingEntry> TradingDialogs::BoothRoutingTable() const {
  std::vector<BoothRoutingEntry> table;
  // Each booth entry is a pair whose first part is the booth id and whose second part is the
  // exchange code; swapping them would compile unnoticed if both are text.
  for (const auto &[name, entry] : m_roles.document.SendState().booths)
    table.push_back({.name = name, .boothId = entry.first, .exchangeCode = entry.second});
  return table;
}

// ---- the bond booking's sends

int StationBondBookings::SendMessageToRouter(SendRequest request) {
  // The request is taken by value and moved on, so it must not be used after this call. The
  // transmission's return value goes back to the booking unchanged.
  return m_transmission.SendMessageToRouter(std::move(request));
}

// Through the order router's door: the document's plain router sends go to
// the desk book's session.
int StationBondBookings::SendSecurityInfoRequest(const RouterSecurityInfoRequest &request) {
  return m_send.Host().Outbox().SecurityInfo(request);
}

void StationBondBookings::ErrBox(const std::string &text, const std::string &title) {
  // The qel:: qualifier is required: inside this method the member of the same name hides the free
  // function. The answer to the box is dropped on purpose, since a plain message needs none.
  static_cast<void>(qel::ErrBox(m_services, text, title));
}

// ---- the window port's slots, answered by the dialogs

bool TradingDialogs::ShowStockLocate(const std::string &symbol, const std::string &account, int32_t quantity) {
  // With no window port nothing can be opened, and false tells the caller that the locate was not
  // shown.
  if (!m_links.windows)
    return false;
  // Opens a station window by its kind instead of running a dialog here, with the symbol, account
  // and quantity as its starting values. The return value says only whether the window opened, not
  // what the trader did in it.
  return m_links.windows
      ->Open(kStockLocateKind, StockLocateArgs{.symbol = symbol, .customer = account, .quantity = quantity})
      .opened;
}

} // namespace qel
