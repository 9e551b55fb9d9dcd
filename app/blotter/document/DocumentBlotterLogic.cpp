/*
 * Carries out the blotter's commands for the open document: rows, orders and group keys become
 * calls to the send path, the order books, the strategy engine and the window openers. Connect
 * takes the roles needed first and offers this object to others; HandOver fills m_later with what
 * comes afterwards, and TearDown empties it again. An absent role is an ordinary state, answered
 * by a refusal, an empty value or a log line. Pair, spread and cross choices share
 * m_currentDeskGroup, while baskets and lists keep their current choice in their own modules.
 */
#include "app/blotter/document/DocumentBlotterLogic.h"

#include "app/trading/OptionLadder.h"
#include "app/trading/RouteGroupOrders.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>

#include "app/blotter/ConditionalRows.h"
#include "app/blotter/DeskRows.h"
#include "app/blotter/GroupRows.h"
#include "app/blotter/document/DocumentSpreadRepricer.h"
#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/MainFramePost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/SymbolMarkets.h"
#include "app/foundation/UserNotifier.h"
#include "app/foundation/WindowOpener.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/FloatingOrder.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/BlotterOperations.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/StationMessages.h"
#include "app/tools/allocations/Allocations.h"
#include "app/tools/allocations/AllocationsModule.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketsModule.h"
#include "app/tools/baskets/DayBasketsSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/OrderList.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairsModule.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/trading/spreads/Spread.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/ui/context/ChildOrderRequest.h"
#include "app/ui/context/FxTradeFill.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowRequest.h"
#include "libdov/dialect/CustomerExtra.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

namespace {

constexpr const char *kBlotterLogicSource = "DocumentBlotterLogic";
// The option point-and-click window's own "Reuse" box, as the openers read
// it: the blotter's launch of an option order asks for the designated
// window when it is on.
constexpr NumberSettingRow kBlotterLogicOptionReuseRow =
    NumberRow("OptionPointNClick", "Reuse", "1", INT32_MIN, INT32_MAX);

// The value of one "name-value" item of a customer-extra text, with its
// "name-" in front; empty when the text has none.
std::string FindExtraItem(const std::string &extra, const std::string &name) {
  // The added leading space lets the first item match like the others, and keeps a name from
  // matching inside a longer one: "O" does not find "CO-17". With "M-100 P-5" and the name "P",
  // the search hits the space at 6 and the answer is "P-5".
  const std::string spaced = " " + extra;
  const std::string key = " " + name + "-";
  const size_t at = spaced.find(key);
  if (at == std::string::npos)
    return {};
  // The search starts one past the item's own leading space, which would otherwise be found at
  // once and give an empty item.
  const size_t end = spaced.find(' ', at + 1);
  return spaced.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

// The two-letter items of a customer-extra text that the request keeps
// among its other items (the ones its own fields do not hold), such as the
// "CO-" tag that brings a floating order's events back to it.
std::string OtherItemsOf(const std::string &extra) {
  // Rebuilds the text from the tokens that pass both tests, with one space between them whatever
  // the spacing was before. "IS-5 CO-17 M-100" gives "CO-17": the first is on the list of excluded
  // keys, and the last has its dash in second place, so it is no two-letter item.
  std::string items;
  size_t at = 0;
  while (at < extra.size()) {
    const size_t start = extra.find_first_not_of(' ', at);
    if (start == std::string::npos)
      break;
    // For the last token find returns npos, the largest size_t, and the minimum brings it down to
    // the text's length. The loop then ends, since at has reached the end.
    const size_t end = std::min(extra.find(' ', start), extra.size());
    const std::string token = extra.substr(start, end - start);
    at = end;
    // The length test comes first because token[2] is read right after it. The casts to unsigned
    // char are needed since isalpha is undefined for negative char values.
    const bool twoLetterItem = token.size() >= 3 && token[2] == '-' &&
                               std::isalpha(static_cast<unsigned char>(token[0])) &&
                               std::isalpha(static_cast<unsigned char>(token[1]));
    if (!twoLetterItem)
      continue;
    const std::string key = token.substr(0, 2);
    // These keys are held in the request's own fields. Kept here as well, they would be in the
    // request twice, so a new two-letter item with a field of its own belongs in this list.
    if (key == "IS" || key == "MQ" || key == "SI" || key == "SD" || key == "FQ" || key == "CN")
      continue;
    items += (items.empty() ? "" : " ") + token;
  }
  return items;
}

} // namespace

// Reads a price as typed for a change. "MKT" gives 0.0, and that is the one way to get zero: a
// typed "0" is refused like unreadable text. A caller must therefore test whether there is a
// value, not whether the value is non-zero.
std::optional<double> ReadChangePrice(const std::string &priceText) {
  if (priceText == "MKT")
    return 0.0;
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(priceText, "change price");
  if (!read || *read <= 0)
    return std::nullopt;
  return *read;
}

// Builds the request that replaces a working order at a new price. The work is done on a local
// copy and assigned to the caller's request at the very end, so a false answer leaves that request
// untouched. It fails when nothing is open, when the open quantity does not fit 32 bits, or when
// either the new or the old price text cannot be read.
bool BuildOrderChangeRequest(DotOrder &order, const std::string &priceText, const std::string &station,
                             const std::string &branch, NewOrderRequest &request) {
  // The replacement is for what is still open, not for the original quantity: an order for 1000
  // with 400 filled is replaced by one for 600. The range is checked here because the quantity is
  // cast to int32_t further down.
  const long leaves = order.GetLeavesQuantity();
  if (leaves < 1 || leaves > std::numeric_limits<int32_t>::max() || !ReadChangePrice(priceText))
    return false;
  dov::OrderPriceType type;
  const std::string oldText = order.GetPriceText();
  if (dov::ParseOrderTypeWords(type, oldText.c_str()) != 0)
    return false;
  // This describes the order being replaced, not the new price. It goes with the old limit into
  // SetReplacedOrder, where a market order is given with a limit of 0.
  const bool market = (type.flags & dov::kPriceMkt) != 0;
  NewOrderRequest change;
  FillFromOrder(change, order);
  // The items go in first: reading them resets every item field.
  change.ParseCustomerExtra(order.GetCustomerExtra());
  // The items that have no field of their own are put back by hand. Without this the replacement
  // would lose tags such as "CO-", and a floating order would no longer get its events.
  change.SetOtherItems(OtherItemsOf(order.GetCustomerExtra()));
  change.SetCustomer(order.GetAccount());
  // The replacement goes out under the trader and the firm of the order it
  // replaces, as the order did, so the router and the new row keep them.
  change.SetDeliverTo(order.GetDeliverTo());
  change.SetTrader(order.GetOnBehalfOfSubId());
  // An empty station leaves the one the request already has, whereas the branch below is written
  // in any case, even when empty.
  if (!station.empty())
    change.SetStation(station);
  change.SetBranch(branch);
  change.SetQuantity(static_cast<int32_t>(leaves));
  change.SetPriceText(priceText.c_str());
  change.SetReplacedOrder(order.GetBranch(), order.GetSequence(), order.GetDateNumber(), market,
                          market ? 0 : type.limit);
  request = change;
  return true;
}

DocumentBlotterLogic::DocumentBlotterLogic() = default;
DocumentBlotterLogic::~DocumentBlotterLogic() = default;

// The needs are exactly the roles Connect looks up. Whatever HandOver looks up is not declared
// here, since those modules may be connected after this one. A role newly read in Connect has to
// be added to the needs, and a new Provide to the offers.
ModuleDeclaration DocumentBlotterLogic::Declare() const {
  return {.needs = Interfaces<SendRole, StationRole, OrderCommands, OrderCommandHost, CreditServerState>(),
          .optional = {},
          .offers = Interfaces<BlotterLogicHost, DocumentBlotterLogic, BlotterWindowSlots, BlotterDriverOrders,
                               BlotterCurrentGroups, CurrentPairChoice>()};
}

void DocumentBlotterLogic::Connect(ModuleContext &context) {
  m_send = context.Find<SendRole>();
  m_station = context.Find<StationRole>();
  // The station role is held a second time as the list side of the station, which is what the
  // customer-change host and the symbol history use.
  m_lists = context.Find<StationRole>();
  m_commands = context.Find<OrderCommands>();
  m_commandHost = context.Find<OrderCommandHost>();
  m_services = context.Find<CreditServerState>();
  context.Provide<BlotterLogicHost>(*this);
  context.Provide<DocumentBlotterLogic>(*this);
  context.Provide<BlotterWindowSlots>(*this);
  context.Provide<BlotterDriverOrders>(*this);
  context.Provide<BlotterCurrentGroups>(*this);
  context.Provide<CurrentPairChoice>(*this);
}

// The current desk group may be a pair, a spread or a cross, as they share one slot. Choosing a
// spread after a pair therefore leaves no current pair.
std::optional<PairIds> DocumentBlotterLogic::CurrentPair() const {
  if (!m_currentDeskGroup || m_currentDeskGroup->kind != kOlvPair)
    return std::nullopt;
  return PairIds{
      .branch = m_currentDeskGroup->branch, .station = m_currentDeskGroup->station, .pairId = m_currentDeskGroup->id};
}

// Takes the modules connected after this one. The whole of m_later is replaced, so a module that
// is no longer offered becomes null instead of staying from an earlier hand-over. Each entry may
// be null and is tested where it is used.
void DocumentBlotterLogic::HandOver(const ModuleContext &context) {
  m_later = Later{.baskets = context.Find<DayBasketsSource>(),
                  .lists = context.Find<ListBooks>(),
                  .currentList = context.Find<CurrentListChoice>(),
                  .pairs = context.Find<PairEngineSource>(),
                  .conditional = context.Find<ConditionalOrderManager>(),
                  .router = context.Find<RouterRole>(),
                  .credit = context.Find<BatchCreditChecker>(),
                  .allocations = context.Find<AllocationStoreSource>(),
                  .appliers = context.Find<ApplierRole>(),
                  .streetFills = context.Find<StreetFillDesk>(),
                  .markets = context.Find<SymbolMarkets>(),
                  .quotes = context.Find<QuoteSources>(),
                  .strategies = context.Find<StrategyManagerSource>(),
                  .spreads = context.Find<SpreadCollectionSource>(),
                  .orders = context.Find<MainOrderBook>(),
                  .spreadIds = context.Find<SpreadIdSource>(),
                  .pointNClick = context.Find<PointNClickOpening>(),
                  .routeGroups = context.Find<RouteGroupBook>(),
                  .blotterLogic = context.Find<BlotterLogicSource>(),
                  .registry = context.Find<BlotterRegistry>()};
  // The repricer is made once and only bound anew afterwards, so its address stays the same over
  // repeated hand-overs. AddSpreadPriceChange passes it by reference to the conditional-order
  // manager.
  if (!m_repricer)
    m_repricer = std::make_unique<DocumentSpreadRepricer>();
  // Must follow the filling of m_later, from which most of these sources are copied. The repricer
  // holds its own copies, so a change of m_later alone does not reach it.
  m_repricer->Bind({.station = m_station,
                    .send = m_send,
                    .commandHost = m_commandHost,
                    .services = m_services,
                    .appliers = m_later.appliers,
                    .quotes = m_later.quotes,
                    .credit = m_later.credit,
                    .orders = m_later.orders,
                    .spreads = m_later.spreads,
                    .ids = m_later.spreadIds,
                    .conditional = m_later.conditional});
}

// Drops the hand-over's modules and empties the repricer's sources with them. The repricer itself
// stays alive, unbound, and the roles taken in Connect are left as they are.
void DocumentBlotterLogic::TearDown() {
  m_later = Later{};
  if (m_repricer)
    m_repricer->Bind({});
}

// Adds the station's own identity to BuildOrderChangeRequest. With no station role both texts are
// empty: the request then keeps its station, but its branch is written empty.
bool DocumentBlotterLogic::BuildChangeRequest(DotOrder &order, const std::string &priceText, NewOrderRequest &request) {
  const std::string station = m_station ? m_station->Identity().stationId : std::string();
  const std::string branch = m_station ? m_station->Branch() : std::string();
  return BuildOrderChangeRequest(order, priceText, station, branch, request);
}

bool DocumentBlotterLogic::SendNewOrder(NewOrderRequest &request, const std::string &route) {
  // No rate limit; the credit and limit checks run.
  return m_send && m_send->SendNewOrder(request, route, true);
}

// Cancels without asking. Only the outcome kSent counts as true, so false tells the caller that no
// cancel went out, not why. CancelOrderAsking is the same call with the question left to the
// caller.
bool DocumentBlotterLogic::CancelOrder(DotOrder &order) {
  return m_commands && m_commands->CancelOrderOutcome(&order, false) == CancelOutcome::kSent;
}

void DocumentBlotterLogic::AddToSymbolHistory(const std::string &symbol) {
  if (m_lists)
    m_lists->AddToSymbolHistory(symbol);
}

// --- parent and child orders

SlaveOrder *DocumentBlotterLogic::ChildRecord(DotOrder &order) {
  // A child record without a parent is treated as no record at all. ChildChange and name lookups
  // rely on this: whoever gets a record from here may use GetMaster without testing it.
  if (SlaveOrder *child = order.GetSlaveOrder(); child && child->GetMaster())
    return child;
  return nullptr;
}

// For a child this is the order it works for, for a parent order its own record, and null for any
// other order. The child side is asked first, so an order that is both answers with the parent
// above it.
MasterOrder *DocumentBlotterLogic::ParentOf(DotOrder &order) {
  if (SlaveOrder *child = ChildRecord(order))
    return child->GetMaster();
  return order.GetMasterOrder();
}

// Asks the order alone and skips ChildRecord's test for a parent. A true answer is thus no promise
// that GetParentName has a name or that ChangeChildPrice finds a parent.
bool DocumentBlotterLogic::IsChildOrder(DotOrder &order) { return order.HasSlaveOrder(); }

std::string DocumentBlotterLogic::GetParentName(DotOrder &child) {
  SlaveOrder *record = ChildRecord(child);
  return record ? record->GetMaster()->GetName() : std::string();
}

// The order's "I-" item is passed whole, with its letter and dash, and as an empty text when the
// order has none. An order without a parent is never outside, so the answer is false for it.
bool DocumentBlotterLogic::IsOutsideParentPrice(DotOrder &order, const std::string &priceText) {
  MasterOrder *parent = ParentOf(order);
  return parent && parent->IsPriceOutsideLimit(priceText, FindExtraItem(order.GetCustomerExtra(), "I"));
}

bool DocumentBlotterLogic::IsParentOrderFromOms(DotOrder &order) {
  return m_commands && m_commands->IsFixMasterOrder(&order);
}

// Lets the parent change its child's price, so that the parent's own records follow. A null result
// from the parent means that no change was made, and is given back as false.
bool DocumentBlotterLogic::ChangeChildPrice(DotOrder &child, const std::string &priceText) {
  SlaveOrder *record = ChildRecord(child);
  if (!record) {
    BugOutLog(1, kBlotterLogicSource, __LINE__, "ChangeChildPrice(%s, %s): no parent order",
              child.GetOrderKey().c_str(), priceText.c_str());
    return false;
  }
  return record->GetMaster()->ChangeSlavePrice(*record, priceText) != nullptr;
}

// The mark the send path gave an order sent to STINGY comes back with the
// router's copy of it; such an order changes its price by a cancel and a
// re-send.
bool DocumentBlotterLogic::IsStingy(DotOrder &order) { return order.HasTag10072(); }

// The new price waits as a parked change of the order: its "UR OUT" sends a
// new order there for what went out, at most what was still open at the
// request, and a refused cancel drops it with the too-late box.
void DocumentBlotterLogic::StoreStingyResend(DotOrder &order, const NewOrderRequest &request) {
  if (!m_commands || !m_commandHost) {
    BugOutLog(1, kBlotterLogicSource, __LINE__, "StoreStingyResend(%s): no parked changes; the new price is not kept",
              order.GetOrderKey().c_str());
    return;
  }
  // Zero is let through here, unlike in BuildOrderChangeRequest: the order may have been filled
  // meanwhile, and the open quantity is only an upper bound for the re-send. The upper check
  // protects the cast to int32_t below.
  const long leaves = order.GetLeavesQuantity();
  if (leaves < 0 || leaves > std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kBlotterLogicSource, __LINE__,
              "StoreStingyResend(%s): leaves %ld out of range; the new price is not kept", order.GetOrderKey().c_str(),
              leaves);
    return;
  }
  const std::string &extra = order.GetCustomerExtra();
  // Cuts the letter and dash off an item, "M-100" becoming "100". The fixed 2 is right for
  // one-letter names only; a two-letter name would keep its dash. An empty item is returned as it
  // is, as substr(2) on it would throw.
  const auto value = [&extra](const char *name) {
    const std::string item = FindExtraItem(extra, name);
    return item.empty() ? item : item.substr(2);
  };
  // The change is filed under the order's key and refers to the order by address. Route and price
  // come from the new request, everything else from the order as it stands now. The price text is
  // read from a copy, which leaves the caller's const request alone.
  m_commandHost->StorePendingChange(order.GetOrderKey(), PendingDetailsChange{
                                                             .order = &order,
                                                             .route = request.GetRoute(),
                                                             .maxShow = value("M"),
                                                             .peg = value("P"),
                                                             .discretion = value("I"),
                                                             .priceText = NewOrderRequest(request).GetPriceText(),
                                                             .timeInForce = order.GetTimeInForce(),
                                                             .quantityChange = 0,
                                                             .openQuantity = static_cast<int32_t>(leaves),
                                                             .executedQuantity = order.GetWorkingExecutedQuantity(),
                                                         });
}

// --- selection, groups and cancels

bool DocumentBlotterLogic::ConfirmsCancel() { return !m_station || m_station->Settings().confirmCancel == 1; }

bool DocumentBlotterLogic::ChangesSpreadPriceFromZero() {
  return m_station && m_station->Settings().changePriceFromZero;
}

bool DocumentBlotterLogic::IsTarv6Available() { return m_services && m_services->IsTarv6Available(); }

// The user is told either way: by the credit server's state when there is one, else by this
// class's own message box.
void DocumentBlotterLogic::ReportTarv6Down(const std::string &text) {
  if (m_services)
    m_services->ReportTarv6Down(text);
  else
    ShowMessage(text);
}

// Looks at the spread book in the order commands' ports. FindCollectionSpread reads another
// source, which comes at the hand-over, so this can be true while no spread is found there.
bool DocumentBlotterLogic::HasSpreadCollection() { return m_commands && m_commands->Ports().spreads; }

// Only station and id take part in the search; the key's branch and kind are not looked at. The
// collection is asked of its source at each call and not kept, as it may be made later than its
// module.
Spread *DocumentBlotterLogic::FindCollectionSpread(const GroupKey &key) {
  SpreadCollection *spreads = m_later.spreads ? m_later.spreads->Spreads() : nullptr;
  return spreads ? spreads->Find(key.station, key.id) : nullptr;
}

// The spread book names a spread by its key and destination; the spread
// collection, when the document has one, gives its price and leaves.
std::optional<SpreadRowFacts> DocumentBlotterLogic::FindSpread(const GroupKey &key) {
  SpreadBook *book = m_commands ? m_commands->Ports().spreads : nullptr;
  if (!book)
    return std::nullopt;
  // The book decides whether the spread exists. A spread that only the collection knows gives no
  // value, since the key and destination needed for cancelling come from the book.
  const std::optional<SpreadFacts> found = book->FindSpread(key.branch, key.station, key.id);
  if (!found)
    return std::nullopt;
  SpreadRowFacts facts;
  facts.key = found->key;
  facts.branch = key.branch;
  facts.station = key.station;
  facts.groupId = key.id;
  facts.destination = found->destination;
  facts.symbol = found->symbol;
  // When the collection has no such spread, the price text and leaves keep the defaults of
  // SpreadRowFacts, and the facts are still returned.
  if (Spread *spread = FindCollectionSpread(key)) {
    facts.priceText = spread->GetPriceText();
    facts.leaves = spread->GetLeavesQuantity();
  }
  return facts;
}

// Returns the outbox's own result code. A missing send role gives kNoSession, so the caller
// handles it like a router that is not connected.
int DocumentBlotterLogic::CancelSpreadAtRouter(const RouterSpreadCancel &cancel) {
  if (!m_send)
    return RouterOutbox::kNoSession;
  return m_send->Host().Outbox().SpreadCancel(cancel);
}

void DocumentBlotterLogic::CancelSpreadLegs(const GroupKey &key) {
  // A found spread proves that both the commands and the spread book are there, since FindSpread
  // gives up without them. That is why neither pointer is tested again here.
  if (std::optional<SpreadRowFacts> spread = FindSpread(key))
    m_commands->Ports().spreads->CancelLegs(spread->key);
}

bool DocumentBlotterLogic::HasCrossCollection() { return m_commands && m_commands->Ports().crosses; }

// The cross book asks "Cancel cross order?" itself when told to.
bool DocumentBlotterLogic::CancelCross(const std::string &station, const std::string &id, bool ask) {
  CrossBook *book = m_commands ? m_commands->Ports().crosses : nullptr;
  const std::optional<std::string> key = book ? book->FindCross(station, id) : std::nullopt;
  if (!key)
    return false;
  // The answer is true once the cross is found and handed to the book. A "no" to the book's
  // question does not show in it, so true does not mean that the cross was cancelled.
  book->CancelCross(*key, ask);
  return true;
}

bool DocumentBlotterLogic::CancelOrderAsking(DotOrder &order, bool confirm) {
  return m_commands && m_commands->CancelOrderOutcome(&order, confirm) == CancelOutcome::kSent;
}

// Opens a basket or list window in two steps: the group is made current, then the command is
// posted to the main frame. The order matters because the window picks up the current group when
// it opens. If the posting fails, the group stays current all the same.
bool DocumentBlotterLogic::OpenGroupCommand(const GroupKey &key, int command) {
  // The basket and list windows preselect the document's current one.
  if ((key.kind != kOlvBasket && key.kind != kOlvLizt) || !SetCurrentGroup(key))
    return false;
  // The command is posted, not run on the spot, so true only means that it is in the frame's
  // queue. The window is not there yet when this returns.
  MainFramePost *frame = m_station ? m_station->Frame() : nullptr;
  if (!frame || !frame->PostToFrame(plat::kWmCommand, static_cast<plat::WParam>(command), 0)) {
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: command %d for group %s not posted", command,
              key.id.c_str());
    return false;
  }
  return true;
}

namespace {

// Finds the pair and also gives the collection it was looked up in. The out parameter is written
// on every path, null when there is no engine or collection, so a pair that is not null comes with
// a collection that is not null.
Arb *FindPairOf(PairEngineSource *pairs, const GroupKey &key, ArbCollection **collection) {
  DocumentPairs *engine = pairs ? pairs->Engine() : nullptr;
  *collection = engine ? engine->Collection() : nullptr;
  return *collection ? (*collection)->Find(key.branch, key.station, key.id) : nullptr;
}

} // namespace

PairFound DocumentBlotterLogic::FindPair(const GroupKey &key) {
  ArbCollection *collection = nullptr;
  Arb *pair = FindPairOf(m_later.pairs, key, &collection);
  if (!pair)
    return PairFound::kNotFound;
  // The lookup can return a pair that the collection does not count as its own, and this is
  // reported apart from "not found". Only pairs inside the collection are then told apart as
  // active or just known.
  if (!collection->Contains(*pair))
    return PairFound::kOutsideCollection;
  return pair->m_active != 0 ? PairFound::kActive : PairFound::kKnown;
}

void DocumentBlotterLogic::PairCommand(const GroupKey &key, int what) {
  ArbCollection *collection = nullptr;
  Arb *pair = FindPairOf(m_later.pairs, key, &collection);
  if (!pair)
    return;
  // 0 pauses the pair, 1 calls the same method with false, and 2 stops it. Every other number,
  // negative ones included, opens the detail window, so a new command needs its own case before
  // the default. The window is opened by the pair's own key, not by one built from the group key.
  switch (what) {
  case 0:
    pair->PauseArb(true);
    break;
  case 1:
    pair->PauseArb(false);
    break;
  case 2:
    pair->StopArb("Update status");
    break;
  default: {
    // The pair's detail window: the open one raised, else a new one.
    WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
    if (!windows || !windows->Open(kPairDetailWindowKind, pair->m_key).opened)
      BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no pair detail window for %s", key.id.c_str());
    break;
  }
  }
}

// The manager's module is connected after this one: it comes at the
// hand-over.
// A conditional row's name is the manager's key (station, "-" and the id).
bool DocumentBlotterLogic::IsForeignCurrencyFloating(olvItem &row) {
  // A row of another kind fails the cast and answers false, as does a document without the
  // manager. The order is looked up in the manager by name, so a row whose order the manager no
  // longer keeps answers false too.
  auto *conditional = dynamic_cast<olvConditionalOrder *>(&row);
  ConditionalOrderManager *manager = m_later.conditional;
  return conditional && manager &&
         FindForeignCurrencyFloatingOrder(*manager, conditional->GetConditionalOrder()->GetName());
}

// The ticket reads the order again by its key: a row may outlive it.
void DocumentBlotterLogic::OpenForeignCurrencyTrade(olvItem &row) {
  auto *conditional = dynamic_cast<olvConditionalOrder *>(&row);
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!conditional || !windows)
    return;
  const std::string key = conditional->GetConditionalOrder()->GetName();
  if (!windows->Open(kTradeInForeignCurrencyWindowKind, key).opened)
    BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no foreign-currency ticket for %s", key.c_str());
}

// The caller is not told of the result: a row of another kind or a missing manager ends this
// silently, and an order the manager does not know leaves only a log line.
void DocumentBlotterLogic::CancelConditionalOrder(olvItem &row, bool confirm) {
  auto *conditional = dynamic_cast<olvConditionalOrder *>(&row);
  ConditionalOrderManager *manager = m_later.conditional;
  if (!conditional || !manager)
    return;
  // The manager keeps its orders under the row's name: the id alone finds
  // none, and the cancel would go nowhere.
  const std::string key = conditional->GetConditionalOrder()->GetName();
  if (!manager->CancelOrder(key, confirm))
    BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: conditional order %s not known; not cancelled",
              key.c_str());
}

bool DocumentBlotterLogic::IsParentOrder(DotOrder &order) { return order.GetMasterOrder() != nullptr; }

// The answer is -1 for an order without a parent record as well as for a parent without a
// strategy. Callers that must tell the two apart can ask IsParentOrder first.
int DocumentBlotterLogic::StrategyStateOf(DotOrder &order) {
  MasterOrder *parent = order.GetMasterOrder();
  ParentStrategy *strategy = parent ? parent->zget_pStrategy() : nullptr;
  return strategy ? strategy->GetState() : -1;
}

bool DocumentBlotterLogic::IsReadyForStrategy(DotOrder &order) {
  MasterOrder *parent = order.GetMasterOrder();
  return parent && parent->IsReadyForStrategy();
}

// No value means that the list is not known, while an empty vector means a known list without
// orders. The pointers are those the list's items hold, in the order of the items; they are not
// owned by the result.
std::optional<std::vector<DotOrder *>> DocumentBlotterLogic::FindListOrders(const GroupKey &key) {
  ListBooks *lists = m_later.lists;
  LiztCollection *collection = lists ? lists->Lizts() : nullptr;
  Lizt *list = collection ? collection->Find(key.branch, key.station, key.id) : nullptr;
  if (!list)
    return std::nullopt;
  std::vector<DotOrder *> orders;
  for (const auto &entry : list->Items())
    if (entry.second)
      orders.insert(orders.end(), entry.second->m_orders.begin(), entry.second->m_orders.end());
  return orders;
}

// The key is taken from a scratch request filled from the order, so it follows the same rules as
// the key of a request that is sent. The scratch request is then dropped.
std::string DocumentBlotterLogic::SecurityKeyOf(DotOrder &order) {
  NewOrderRequest request;
  FillFromOrder(request, order);
  return request.GetSecurityKey(nullptr);
}

// --- price changes

bool DocumentBlotterLogic::IsExecutionOnlyBranch(const std::string &branch) {
  return m_send && m_send->Host().IsExecutionOnlyAccount(branch);
}

// Without dialogs the answer is false, so an order whose confirmation cannot be shown counts as
// not confirmed. AskYesNo differs here, as it falls back to a plain platform box.
bool DocumentBlotterLogic::ConfirmTransmit(const NewOrderRequest &request) {
  OrderCommandDialogs *dialogs = m_commands ? m_commands->Ports().dialogs : nullptr;
  return dialogs && dialogs->RunTransmitOrderEx(request).Ok();
}

std::string DocumentBlotterLogic::TraderId() { return m_station ? m_station->Identity().trader : std::string(); }

// Copies the text order field by field into the arguments of the order commands. The names differ
// in places: the security key travels as the symbol, and the special capacity as the market-maker
// capacity. A result of 0 means that nothing was sent.
bool DocumentBlotterLogic::SendOrderMessage(const TextOrderSend &send) {
  if (!m_commands)
    return false;
  TextOrderArgs args;
  args.orderLines = send.text;
  args.customer = send.customer;
  args.quantityText = send.quantity;
  args.side = send.side;
  args.priceText = send.price;
  args.newOrder = 0;
  args.confirm = send.confirm;
  args.branch = send.branch;
  args.route = send.route;
  args.symbol = send.securityKey;
  args.marketMakerCapacity = send.specialCapacity;
  args.timeInForce = send.timeInForce;
  args.order = send.order;
  return m_commands->SendOrderMessage(args) != 0;
}

// The booth text and the TTS mark are not kept by the order model: a change
// goes out without them.
std::optional<TextChangeFields> DocumentBlotterLogic::TextChangeFieldsOf(DotOrder &order) {
  // Takes a snapshot of the order for the text change. Open and full quantity are kept apart, so
  // the change can be made for the part still working. The basket id is read from the order's
  // clearing code, and the security key is built by SecurityKeyOf.
  TextChangeFields f;
  f.instrument = order.GetInstrumentLetter();
  f.primaryExchange = order.GetSecurityExchange();
  f.routingId = order.GetRoutingId();
  f.side = order.GetSide();
  f.openQuantity = order.GetLeavesQuantity();
  f.quantity = order.GetQuantity();
  f.symbol = order.GetSymbol();
  f.optionSeries = order.GetOptionExpiryText();
  f.priceText = order.GetPriceText();
  f.timeInForce = order.GetTimeInForce();
  f.allOrNone = order.IsAllOrNone();
  f.doNotIncrease = order.IsDoNotIncrease();
  f.doNotReduce = order.IsDoNotReduce();
  f.cash = order.IsCashSettlement();
  f.nextDay = order.IsNextDaySettlement();
  f.capacity = order.GetCapacityLetter();
  f.customerBrokerDealer = order.IsBd();
  f.openClose = order.GetOpenClose();
  f.customer = order.GetAccount();
  f.basketId = order.GetClearingCode();
  f.customerExtra = order.GetCustomerExtra();
  f.customerExtraS = order.GetExtraItemS();
  f.branch = order.GetBranch();
  f.sequence = order.GetSequence();
  f.year = order.GetYear();
  f.month = order.GetMonth();
  f.day = order.GetDay();
  f.route = order.GetRoute();
  f.securityKey = SecurityKeyOf(order);
  f.specialCapacity = order.IsMarketMakerCapacity();
  return f;
}

// Anything but the Yes button counts as no. The station's notifier is preferred; without one the
// box is shown with no owner window, so the question is still asked. An empty caption becomes
// "QEL".
bool DocumentBlotterLogic::AskYesNo(const std::string &text, const std::string &caption) {
  UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr;
  const uint32_t kind = plat::kMbYesNo | plat::kMbIconQuestion;
  const std::string shownCaption = caption.empty() ? std::string("QEL") : caption;
  const int answer =
      notifier ? notifier->MessageBox(text, shownCaption, kind) : plat::ShowMessageBox(0, text, shownCaption, kind);
  return answer == plat::kIdYes;
}

void DocumentBlotterLogic::ShowMessage(const std::string &text) {
  UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr;
  if (notifier)
    notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
  else
    plat::ShowMessageBox(0, text, "QEL", plat::kMbOk | plat::kMbIconError);
}

// The cancel questions stop every window of the station until answered, as
// an order on its way out must not be changed under them.
bool DocumentBlotterLogic::AskSystemYesNo(const std::string &text) {
  UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr;
  const uint32_t kind = plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal;
  const int answer = notifier ? notifier->MessageBox(text, "QEL", kind) : plat::ShowMessageBox(0, text, "QEL", kind);
  return answer == plat::kIdYes;
}

void DocumentBlotterLogic::ShowError(const std::string &text) { ShowMessage(text); }

bool DocumentBlotterLogic::ConfirmsOrderTransmit() { return m_commands && m_commands->Settings().confirmOrderTransmit; }

// --- share totals, allocations, customer changes and street fills

TransmissionHost *DocumentBlotterLogic::GetSendHost() { return m_send ? &m_send->Host() : nullptr; }

// With no router role the document counts as starting up. That holds before the hand-over and
// after TearDown, so rules that wait for the end of the start-up keep waiting in both cases.
bool DocumentBlotterLogic::IsStartingUp() {
  RouterRole *router = m_later.router;
  return !router || router->IsStartupMode();
}

int64_t DocumentBlotterLogic::GetSystemFileTime() { return dov::GetUtcFileTime(); }

BatchCreditChecker *DocumentBlotterLogic::GetCreditServer() { return m_later.credit; }

CustomerPositionCollection *DocumentBlotterLogic::GetCustomerPositions() {
  return m_send ? &m_send->Positions() : nullptr;
}

// An empty text means that there is no allocation store and no number was drawn. The caller must
// test for it before using the sequence.
std::string DocumentBlotterLogic::NextAllocationSequence(bool typeX) {
  AllocationStoreSource *allocations = m_later.allocations;
  CAllocations *store = allocations ? allocations->Store() : nullptr;
  return store ? store->NextSequence(typeX) : std::string();
}

void DocumentBlotterLogic::LinkAllocationSequence(const std::string &sequence, const std::string &allocationId) {
  // The text record and the dialect allocation sent for the same orders
  // are one allocation: the store links their ids both ways.
  AllocationStoreSource *allocations = m_later.allocations;
  if (CAllocations *store = allocations ? allocations->Store() : nullptr) {
    store->LinkIds(sequence, allocationId);
    return;
  }
  BugOutLog(2, kBlotterLogicSource, __LINE__, "Allocation sequence %s for allocation %s: no allocation store",
            sequence.c_str(), allocationId.c_str());
}

std::string DocumentBlotterLogic::GetFirmOnHeader() {
  return m_station ? m_station->Settings().firmOnHeader : std::string();
}

bool DocumentBlotterLogic::HasTraderPermission(const std::string &name) {
  // The trader's permission list is not kept by the document yet: no
  // permission is granted.
  BugOutLog(3, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: permission %s not known; refused", name.c_str());
  return false;
}

std::string DocumentBlotterLogic::TranslateCmsRoute(const std::string &route) {
  return m_send ? m_send->Transmission().TranslateCmsRoute(route) : route;
}

// The lookup adds a record when the account is new, so merely asking can grow the customer table.
// An empty account is turned away first, which keeps a nameless customer from being added.
std::optional<CustomerCompanyFacts> DocumentBlotterLogic::FindOrAddCustomerCompany(const std::string &account) {
  ApplierRole *appliers = m_later.appliers;
  CustomerRecord *record = appliers && !account.empty() ? appliers->FindOrAddKtwCustomer(account) : nullptr;
  if (!record)
    return std::nullopt;
  return CustomerCompanyFacts{record->ccCode, record->inHouse};
}

namespace {

// A change of customer of a whole spray or ping order: the blotter's
// multi-order dialog, its allocation and company rules and its sender.
class DocumentBlotterLogicGroupCustomer final : public RouteGroupCustomerHost {
public:
  // Lives on the stack for the length of one ChangeCustomer call and owns nothing. The two
  // references are required; the order book and the station lists may be null, and are tested
  // where they are used.
  DocumentBlotterLogicGroupCustomer(DocumentBlotterLogic &logic, olvBusinessLogic &blotter, MainOrderBook *orders,
                                    StationListsRole *lists)
      : m_logic(logic), m_blotter(blotter), m_orders(orders), m_lists(lists) {}

  // There are two levels of "nothing". No value at all means that the user cancelled or that there
  // is no such dialog, and the whole change ends. A choice whose account is empty means that the
  // customer stays while basis, rep and commission may change.
  std::optional<RouteGroupCustomerChoice> RunChangeCustomerMulti() override {
    BlotterActionDialogs *dialogs = m_blotter.ActionDialogs();
    if (!dialogs || !dialogs->changeCustomerMulti)
      return std::nullopt;
    // Spray and ping children are stock orders: no open/close choice.
    const std::optional<ChangeCustomerMultiResult> answer = dialogs->changeCustomerMulti(false);
    if (!answer)
      return std::nullopt;
    RouteGroupCustomerChoice choice{
        .account = std::nullopt, .basis = answer->basis, .rep = answer->rep, .commission = answer->commission};
    if (answer->account != kNoCustomerChange)
      choice.account = answer->account;
    return choice;
  }
  DotOrder *FindOrderByKey(const std::string &orderKey) override {
    return m_orders ? m_orders->MainOrders().FindOrderByKey(orderKey.c_str()) : nullptr;
  }
  bool IsAllocated(DotOrder &order) override { return olvBusinessLogic::IsAllocatedForCustomerChange(order); }
  std::optional<RouteGroupCustomerFacts> FindCustomer(const std::string &account) override {
    const std::optional<CustomerCompanyFacts> facts = m_logic.FindOrAddCustomerCompany(account);
    if (!facts)
      return std::nullopt;
    return RouteGroupCustomerFacts{.company = facts->companyCode, .inHouse = facts->inHouse};
  }
  // Either the house-desk branch or the trader's permission is enough. As HasTraderPermission
  // refuses every name at present, the branch alone decides.
  bool MayChangeInHouse() override {
    TransmissionHost *send = m_logic.GetSendHost();
    return (send && send->IsHouseDeskBranch()) || m_logic.HasTraderPermission("ChgInHs");
  }
  bool SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                          const std::string &rep, const std::string &commission) override {
    return m_blotter.SendCustomerChange(order, customer, basis, rep, commission, "NOEXCUST", "");
  }
  // Besides the change sent for each order, the running ping route keeps a request of its own with
  // the account in it. It is updated here, found by the group id without the station; a route that
  // no longer runs needs nothing.
  void SetPingRouteAccount(const std::string &groupId, const std::string &account) override {
    PingRouteOrder *running = m_lists ? m_lists->PingRoutes().FindOrder(groupId) : nullptr;
    if (running)
      running->request.SetCustomer(account);
  }

private:
  DocumentBlotterLogic &m_logic;
  olvBusinessLogic &m_blotter;
  MainOrderBook *m_orders;
  StationListsRole *m_lists;
};

} // namespace

// Spray and ping rows change the customer of every child order the rules
// let change; the other group rows keep their own commands.
bool DocumentBlotterLogic::ChangeGroupRowAccount(olvItem &row) {
  // Returns true once the group's change has been run, even when the user cancelled or no child
  // could be changed; the number sent goes to the log only. False means that the row is of another
  // kind, or that the group or the blotter was not found.
  const int kind = row.GetKind();
  if (kind != kOlvSpray && kind != kOlvPing) {
    BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: change of account of a kind %d row not offered",
              kind);
    return false;
  }
  // The row's model answers the book's key (station, "_" and group id).
  std::string key;
  // A row without its model leaves the key empty. The lookup below then finds no group, and the
  // method ends in the log line instead of using a null model.
  if (auto *spray = dynamic_cast<olvSpray *>(&row); spray && spray->GetSpray())
    key = spray->GetSpray()->GetOrderID();
  else if (auto *ping = dynamic_cast<olvPing *>(&row); ping && ping->GetPing())
    key = ping->GetPing()->GetOrderID();
  // The row's kind picks which half of the book is searched, so a spray and a ping order with
  // equal keys are not mixed up. Both kinds share the base type on which ChangeCustomer is called.
  RouteGroupBook *book = m_later.routeGroups;
  RouteGroupOrder *group = nullptr;
  if (book)
    group = kind == kOlvSpray ? static_cast<RouteGroupOrder *>(book->FindSprayOrder(key)) : book->FindPingOrder(key);
  olvBusinessLogic *blotter = m_later.blotterLogic ? m_later.blotterLogic->Logic() : nullptr;
  if (!group || !blotter) {
    BugOutLog(2, kBlotterLogicSource, __LINE__, "ChangeGroupRowAccount(%s): no such order or no blotter", key.c_str());
    return false;
  }
  DocumentBlotterLogicGroupCustomer host(*this, *blotter, m_later.orders, m_lists);
  const int sent = group->ChangeCustomer(host);
  BugOutLog(3, kBlotterLogicSource, __LINE__, "ChangeGroupRowAccount(%s): %d change(s) sent", key.c_str(), sent);
  return true;
}

// The vector is taken by value and moved on to the desk, so a caller that has no more use for its
// list can move it in without a copy. The answer is 0 when there is no desk.
int DocumentBlotterLogic::FillOnTheStreet(std::vector<DotOrder *> orders) {
  StreetFillDesk *desk = m_later.streetFills;
  return desk ? desk->FillOnTheStreet(std::move(orders)) : 0;
}

int DocumentBlotterLogic::FillOneOnTheStreet(DotOrder *order) {
  StreetFillDesk *desk = m_later.streetFills;
  return desk ? desk->FillOneOnTheStreet(order) : 0;
}

// The document's commands pass the key state they were given; asked here,
// the document knows of no key held.
bool DocumentBlotterLogic::IsShiftDown() { return false; }

// A new stock point-and-click window with the order embedded, through the
// document's openers (their setting and window limit).
void DocumentBlotterLogic::OpenPointNClickForOrder(DotOrder &order, uint8_t flag) {
  if (PointNClickOpening *opening = m_later.pointNClick) {
    opening->OpenStockPointNClickWithOrder(&order, flag != 0);
    return;
  }
  BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no point-and-click window for %s (%d)",
            order.GetOrderKey().c_str(), flag);
}

void DocumentBlotterLogic::OpenPointNClickForSymbol(DotOrder &order, const std::string &route, bool work) {
  if (PointNClickOpening *opening = m_later.pointNClick) {
    opening->OpenPointNClickForSymbol(&order, route, work);
    return;
  }
  BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no point-and-click window for %s",
            order.GetOrderKey().c_str());
}

// The exact key with the date is tried first. The search over all baskets of the day runs only
// when that fails, and it ignores the date.
void DocumentBlotterLogic::OpenBasketWindow(const std::string &branch, int32_t dateKey, const std::string &station,
                                            const std::string &id) {
  BasketCollection *collection = m_later.baskets ? m_later.baskets->DayBaskets() : nullptr;
  Basket *basket = collection ? collection->FindByParts(branch, dateKey, station, id) : nullptr;
  if (!basket && collection) {
    // A row whose date is not the basket's own: the one basket of the day
    // with that branch, station and id, never a guess between two.
    for (const auto &[key, candidate] : collection->Baskets()) {
      // The first match is remembered, and a second one clears it and ends the loop. Two baskets
      // with the same branch, station and id therefore open no window, and the log line below
      // tells of it.
      if (candidate->GetBranch() != branch || candidate->GetStationId() != station || candidate->GetBasketId() != id)
        continue;
      if (basket) {
        basket = nullptr;
        break;
      }
      basket = candidate.get();
    }
  }
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!basket || !windows || !windows->Open(kBasketPLKind, basket).opened)
    BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no basket P&L window for %s %d %s %s",
              branch.c_str(), dateKey, station.c_str(), id.c_str());
}

void DocumentBlotterLogic::OpenListWindow(const std::string &branch, const std::string &station,
                                          const std::string &id) {
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  // The window gets a key, not the list: branch "NY", station "12" and id "3" give "NY_12_3".
  // Whether such a list exists is not checked here.
  const LiztAnalysisRequest request{.listKey = branch + "_" + station + "_" + id};
  if (windows && windows->Open(kLiztAnalysisKind, request).opened)
    return;
  BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no list analysis window for %s %s %s",
            branch.c_str(), station.c_str(), id.c_str());
}

void DocumentBlotterLogic::OpenOptionSpreadFromOrders(const std::vector<DotOrder *> &orders) {
  // The option chain window on the orders' underlying takes them into its
  // spread ticket; the station's own ticket only where there is no chain.
  if (PointNClickOpening *opening = m_later.pointNClick; opening && opening->OpenOptionPointNClickForSpread(orders))
    return;
  // An option order's symbol is its underlying; the leg is its series.
  std::string underlying;
  // Takes the first symbol that is not empty and skips null orders on the way. The orders are not
  // compared, so the caller has to pass orders of one underlying.
  for (DotOrder *order : orders)
    if (order && underlying.empty())
      underlying = order->GetSymbol();
  std::vector<SpreadTicketOrder> legs = SpreadTicketOrdersOf(orders);
  // A spread needs at least two legs. With fewer usable orders the method ends without a window
  // and without a log line.
  if (legs.size() < 2)
    return;
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows ||
      !windows->Open(kOptionSpreadOrderKind, SpreadTicketLoad{.underlying = underlying, .orders = legs}).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no spread ticket for %zu orders of %s",
              legs.size(), underlying.c_str());
}

void DocumentBlotterLogic::OpenCrossOrder(DotOrder &first, DotOrder &second) {
  // The first order alone picks between the option and the stock ticket, so both orders should be
  // of the same sort. The ticket is handed both by address and must not use them longer than they
  // live.
  const auto &kind = first.IsOption() ? kOptionCrossOrderKind : kStockCrossOrderKind;
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows || !windows->Open(kind, CrossTicketOrders{&first, &second}).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no %s ticket for %s and %s", kind.text,
              first.GetOrderKey().c_str(), second.GetOrderKey().c_str());
}

void DocumentBlotterLogic::OpenStockOrderBarForOrder(DotOrder &order) {
  // The bar starts with the order's full quantity, not with what is left of it: 1000 with 400
  // filled shows 1000. The cover mark is read from the side's text, where it is set as soon as
  // "COVER" occurs anywhere.
  StockOrderBarFill fill{.side = order.GetSide(),
                         .symbol = order.GetSymbol(),
                         .quantity = order.GetQuantity(),
                         .account = order.GetAccount(),
                         .reference = {},
                         .fromOrder = true,
                         .priceText = order.GetPriceText(),
                         .branch = order.GetBranch(),
                         .cover = order.GetSideTextWithCover().find("COVER") != std::string::npos};
  // A parent order's bar is linked to it by the parent's key.
  if (MasterOrder *parent = order.GetMasterOrder(); parent && parent->GetOrder() == &order)
    fill.parentKey = parent->GetKey();
  // The parent's key was set above only when the parent's own order is this very one. An order
  // that merely refers to a parent opens an unlinked bar.
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows || !windows->Open(kStockOrderBarWindowKind, fill).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no stock order bar for %s",
              order.GetOrderKey().c_str());
}

void DocumentBlotterLogic::OpenStockOrderBar(const std::string &side, const std::string &symbol, int32_t quantity,
                                             const std::string &account) {
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  StockOrderBarFill fill;
  fill.side = side;
  fill.symbol = symbol;
  fill.quantity = quantity;
  fill.account = account;
  if (!windows || !windows->Open(kStockOrderBarWindowKind, fill).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no stock order bar for %s", symbol.c_str());
}

void DocumentBlotterLogic::OpenStockPointNClick(const std::string &symbol, int32_t, DotOrder *parent,
                                                const std::string &account, const std::string &) {
  PointNClickOpening *opening = m_later.pointNClick;
  if (!opening || !opening->OpenStockPointNClick({.symbol = symbol, .master = parent, .account = account}))
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no point-and-click window for %s",
              symbol.c_str());
}

void DocumentBlotterLogic::OpenOptionPointNClick(const std::string &underlying, const std::string &optionSymbol,
                                                 DotOrder *parent, bool, const std::string &account) {
  // A parent order's window comes from the document's openers, which link it
  // to the parent (their own "Reuse" setting decides, never changed from
  // here); any other opens by kind on the series.
  PointNClickOpening *opening = parent ? m_later.pointNClick : nullptr;
  // A parent order is given to the document's openers as master, so that the window is tied to it.
  // An order without a parent never gets here, as the opener was set to null for it above.
  if (opening) {
    if (!opening->OpenOptionPointNClick({.underlying = underlying,
                                         .optionSymbol = optionSymbol,
                                         .linkedId = {},
                                         .master = parent,
                                         .forceReuse = false,
                                         .account = account}))
      BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no option chain window for %s %s",
                underlying.c_str(), optionSymbol.c_str());
    // Returns even when the opener failed. Otherwise a second window without the link would open
    // in its place, and its orders would not belong to the parent.
    return;
  }
  if (parent)
    BugOutLog(2, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: %s opens the option chain without its link",
              parent->GetOrderKey().c_str());
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows ||
      !windows->Open(kOptionPointNClickKind, OptionChainOpen{.underlying = underlying, .series = optionSymbol}).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no option chain window for %s %s",
              underlying.c_str(), optionSymbol.c_str());
}

void DocumentBlotterLogic::OpenBookFxTrade() {
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows || !windows->Open(kBookFxTradeKind).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no currency booking window");
}

void DocumentBlotterLogic::OpenSingleChildOrder(DotOrder &parent, bool street) {
  MasterOrder *master = parent.GetMasterOrder();
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!master || !windows ||
      !windows->Open(kSingleChildOrderKind, {.parents = {master->GetKey()}, .street = street}).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no child ticket for %s",
              parent.GetOrderKey().c_str());
}

void DocumentBlotterLogic::ShowInOptionPointNClickLite(const std::string &symbol, const std::string &account,
                                                       DotOrder *order) {
  // The option symbol is split into underlying, base and series, since the ladder window is chosen
  // by these parts and not by the symbol as a whole.
  const LadderWindowSeries series = LadderSeriesOfSymbol(symbol);
  // A parent order's ladder works it: its ticket sends the parent's children.
  MasterOrder *master = order ? order->GetMasterOrder() : nullptr;
  OptionLadderOpen show{.underlying = series.underlying,
                        .optionBase = series.optionBase,
                        .series = series.series,
                        .account = account,
                        .masterKey = master ? master->GetKey() : std::string()};
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows || !windows->Open(kOptionPointNClickLiteKind, std::move(show)).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no option ladder for %s", symbol.c_str());
}

void DocumentBlotterLogic::OpenMultiChildOrder(const std::vector<olvItem *> &rows, bool street, int32_t value) {
  // A row takes part when it is a parent row whose order holds a parent.
  ChildTicketRequest request{.street = street, .startWithMarket = value != 0};
  // Other rows, null rows and parent rows whose order has no parent record are passed over without
  // a word. The ticket is asked for even if no parent remains, and the log line gives the number
  // of rows, not of parents.
  for (olvItem *row : rows)
    if (DotOrder *order = row && row->GetKind() == kOlvMasterOrder ? row->GetOrder() : nullptr)
      if (MasterOrder *master = order->GetMasterOrder())
        request.parents.push_back(master->GetKey());
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows || !windows->Open(kMultiChildOrderKind, request).opened)
    BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no multi child ticket for %zu rows",
              rows.size());
}

// --- Strategies of parent orders.

namespace {

// The strategy working the parent order as the engine made it; null when
// it has none or one the engine does not own.
Strategy *StrategyOf(DotOrder &order) {
  // The cast sorts out strategies that are not of the engine's own class. Such a parent still has
  // a state for StrategyStateOf and ChangeStrategyState, but the halt, commentary and adjust
  // commands do nothing for it.
  MasterOrder *parent = order.GetMasterOrder();
  return parent ? dynamic_cast<Strategy *>(parent->zget_pStrategy()) : nullptr;
}

} // namespace

std::optional<ParentStrategyFacts> DocumentBlotterLogic::ParentStrategyOf(DotOrder &order) {
  MasterOrder *parent = order.GetMasterOrder();
  if (!parent)
    return std::nullopt;
  ParentStrategyFacts facts;
  facts.name = parent->GetName();
  facts.openQuantity = parent->GetLeavesQuantity();
  facts.strategies = parent->GetStrategyCount();
  // State, kind and commentary describe the first strategy, while the count above covers all of
  // them. Kind is 0 when the strategy is not of the engine's class. With no strategy at all these
  // fields keep the defaults of ParentStrategyFacts, so the count has to be read first.
  if (ParentStrategy *first = parent->zget_pStrategy()) {
    facts.state = first->GetState();
    facts.kind = 0;
    if (auto *strategy = dynamic_cast<Strategy *>(first)) {
      facts.kind = strategy->GetStrategyType();
      facts.commentaryLines = strategy->GetCommentary().size();
      facts.hasAdjustWindow = strategy->m_pOpenDialog != 0;
    }
  }
  return facts;
}

bool DocumentBlotterLogic::IsExchangeListedSymbol(const std::string &symbol) {
  SymbolMarkets *markets = m_later.markets;
  return markets && markets->IsExchangeListedSymbol(symbol);
}

bool DocumentBlotterLogic::IsNasdaqSymbol(const std::string &symbol) {
  SymbolMarkets *markets = m_later.markets;
  return markets && markets->IsNasdaqSymbol(symbol);
}

bool DocumentBlotterLogic::IsStockQuoteConnected() {
  QuoteSources *quotes = m_later.quotes;
  CStockQuoteProcessor *stock = quotes ? quotes->Stock() : nullptr;
  return stock && stock->IsConnected();
}

std::string DocumentBlotterLogic::StrategyTemplateName(StrategyTemplate &strategyTemplate) {
  return strategyTemplate.GetName();
}

// The numbers are what the blotter's rules compare with: 1 for a VWAP template, 2 for a max-show
// template and 0 for any other. They are told by the object's class, not by its name.
int32_t DocumentBlotterLogic::StrategyTemplateKind(StrategyTemplate &strategyTemplate) {
  if (dynamic_cast<StrategyTemplate_VWAP *>(&strategyTemplate))
    return 1;
  if (dynamic_cast<StrategyTemplate_MaxShow *>(&strategyTemplate))
    return 2;
  return 0;
}

// Makes a strategy from the template, sets it up and ties it to the parent order. Everything that
// can fail is tested before the parent is touched, so a false answer leaves the parent with the
// strategy it had.
bool DocumentBlotterLogic::AttachStrategy(DotOrder &order, StrategyTemplate &strategyTemplate,
                                          const StrategyAttach &attach) {
  MasterOrder *parent = order.GetMasterOrder();
  StrategyManagerSource *strategies = m_later.strategies;
  StrategyManager *manager = strategies ? strategies->Manager() : nullptr;
  if (!parent || !manager)
    return false;
  std::unique_ptr<Strategy> created = strategyTemplate.CreateStrategy();
  // A strategy outside the manager's templates has no manager to log to.
  if (!created || !created->GetManager())
    return false;
  if (attach.driven) {
    // Only a VWAP strategy can follow a list; for others the driver is passed over.
    // SettingAdjustment is called when the value really differs, and before the strategy is
    // adopted, so it starts work with its driver in place.
    if (auto *vwap = dynamic_cast<Strategy_VWAP *>(created.get());
        vwap && vwap->m_firstSettings.m_TrackLizt_ID != attach.driver) {
      vwap->m_firstSettings.m_TrackLizt_ID = attach.driver;
      vwap->SettingAdjustment("Lizt_ID");
    }
  }
  // A partial quantity above 0 replaces the parent's present strategy. With 0 nothing is removed,
  // and the new strategy is added to whatever the parent already has.
  if (attach.partialQuantity > 0) {
    // The old strategy goes; the children it sent keep working.
    if (parent->zget_pStrategy())
      parent->RemoveStrategy(false);
    if (created->m_PartialQuantity != attach.partialQuantity) {
      created->m_PartialQuantity = attach.partialQuantity;
      created->SettingAdjustment("PartialQuantityForMaster");
    }
  }
  // Ownership passes to the manager here, and the unique_ptr is empty from now on; only the
  // returned pointer may be used. Adoption comes first so that the parent is never tied to a
  // strategy without an owner. Then the two sides are linked, parent to strategy and strategy to
  // parent.
  Strategy *strategy = manager->Adopt(std::move(created));
  parent->AddStrategy(*strategy);
  strategy->AssignMasterOrder(*parent);
  return true;
}

// The state is passed on unchecked to the first strategy. An order without a parent record or
// strategy is left alone without a log line.
void DocumentBlotterLogic::ChangeStrategyState(DotOrder &order, int32_t state) {
  MasterOrder *parent = order.GetMasterOrder();
  if (ParentStrategy *strategy = parent ? parent->zget_pStrategy() : nullptr)
    strategy->ChangeState(state);
}

void DocumentBlotterLogic::CancelAllChildren(DotOrder &order) {
  if (MasterOrder *parent = order.GetMasterOrder())
    parent->CancelAllSlaves();
}

// Uses the strategy's halt for exceptions, with "adjust window" as the reason given, so the halt
// can be told from one caused by an error.
void DocumentBlotterLogic::HaltStrategy(DotOrder &order) {
  if (Strategy *strategy = StrategyOf(order))
    strategy->HaltAfterException("adjust window");
}

void DocumentBlotterLogic::ShowStrategyCommentary(DotOrder &order) {
  if (Strategy *strategy = StrategyOf(order))
    strategy->ShowCommentary();
}

namespace {

Strategy_VWAP *VwapStrategyOf(DotOrder &order) { return dynamic_cast<Strategy_VWAP *>(StrategyOf(order)); }

} // namespace

void DocumentBlotterLogic::OpenOwnAdjustWindow(DotOrder &order) {
  if (Strategy *strategy = StrategyOf(order))
    strategy->OnAdjustStrategy();
}

void DocumentBlotterLogic::BringAdjustWindowToTop(DotOrder &order) {
  Strategy *strategy = StrategyOf(order);
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  // m_pOpenDialog holds a window id, and 0 means that no adjust window is open. The command then
  // does nothing; opening one is the task of OpenOwnAdjustWindow.
  if (strategy && strategy->m_pOpenDialog != 0 && windows)
    windows->BringToTopById(strategy->m_pOpenDialog);
}

// Both orders must be worked by VWAP strategies with equal settings. An order with any other
// strategy, or with none, can never be adjusted together with another.
bool DocumentBlotterLogic::CanAdjustTogether(DotOrder &first, DotOrder &other) {
  Strategy_VWAP *a = VwapStrategyOf(first);
  Strategy_VWAP *b = VwapStrategyOf(other);
  return a && b && a->HasSameSettings(*b);
}

// True for a VWAP strategy that uses odd lots and whose parent total is below the threshold. The
// comparison is strict: with a threshold of 500, a total of 499 leads and one of 500 does not.
bool DocumentBlotterLogic::LeadsAdjustGroup(DotOrder &order) {
  const Strategy_VWAP *strategy = VwapStrategyOf(order);
  return strategy && strategy->m_secondSettings.UseOddLotSizes &&
         strategy->m_run.m_MasterTotalQuantity < strategy->m_secondSettings.m_OddLotQuantityThreshold;
}

// All or nothing: one null order or one without a VWAP strategy ends it before any window opens.
// The strategies are gathered first for that reason. An empty group answers false as well.
bool DocumentBlotterLogic::OpenAdjustWindow(const std::vector<DotOrder *> &group) {
  std::vector<Strategy_VWAP *> strategies;
  for (DotOrder *order : group) {
    Strategy_VWAP *strategy = order ? VwapStrategyOf(*order) : nullptr;
    if (!strategy)
      return false;
    strategies.push_back(strategy);
  }
  // One strategy gets its ordinary adjust window, several get the joint one. The joint window does
  // not check the settings here; CanAdjustTogether is there for that.
  if (strategies.size() == 1)
    strategies.front()->OnAdjustStrategy();
  else if (!strategies.empty())
    Strategy_VWAP::OnAdjustStrategyMultiple(strategies);
  return !strategies.empty();
}

int32_t DocumentBlotterLogic::AdjustLimit() {
  constexpr int32_t kDefaultAdjustLimit = 20;
  // A negative or unreadable setting gives 20, and the bad text is left in the settings as it was.
  // Zero is accepted as a limit. A good value is written back, which also puts the default into
  // the settings when there was none.
  SettingValue value = ReadSettingValue("Strategy", "AdjustLimit", SettingType::kInt, "20");
  if (value.unreadable || value.number < 0) {
    BugOutLog(1, kBlotterLogicSource, __LINE__, "Strategy/AdjustLimit '%s' refused (no count); %d used",
              value.text.c_str(), kDefaultAdjustLimit);
    return kDefaultAdjustLimit;
  }
  WriteSettingValue("Strategy", "AdjustLimit", SettingType::kInt, WriteBack::kValue, value);
  return static_cast<int32_t>(value.number);
}

void DocumentBlotterLogic::OpenChangePriceEx(const std::vector<olvItem *> &rows) {
  if (!m_changePriceExSlot)
    return;
  std::vector<DotOrder *> orders;
  for (olvItem *row : rows)
    if (DotOrder *order = row ? row->GetOrder() : nullptr)
      orders.push_back(order);
  // The slot is set by the window side; without it the method has already returned. Rows without
  // an order have been left out, and the slot is called even if that leaves the list empty.
  m_changePriceExSlot(orders);
}

// Clears all three places where a current group can be kept: the basket module, the list choice
// for both lists and order lists, and the slot for pairs, spreads and crosses. A new kind of group
// with its own place has to be added here.
void DocumentBlotterLogic::ClearCurrentGroups() {
  if (DayBasketsSource *baskets = m_later.baskets)
    baskets->SetCurrentBasket(nullptr);
  if (CurrentListChoice *current = m_later.currentList) {
    current->ClearCurrentList();
    current->SetCurrentOrderList("", "", "");
  }
  m_currentDeskGroup.reset();
}

// Makes a group current if it exists. Baskets, lists and order lists are told to their own modules
// and return inside the switch; pairs, spreads and crosses break out and are stored in
// m_currentDeskGroup. A group that is not found answers false and leaves the former choice
// standing. Setting one sort does not clear the others.
bool DocumentBlotterLogic::SetCurrentGroup(const GroupKey &key) {
  ListBooks *lists = m_later.lists;
  switch (key.kind) {
  case kOlvOrderList: {
    OrderListCollection *orderLists = lists ? lists->OrderLists() : nullptr;
    if (!orderLists || !m_later.currentList || !orderLists->Find(key.branch, key.station, key.id))
      return false;
    m_later.currentList->SetCurrentOrderList(key.branch, key.station, key.id);
    return true;
  }
  case kOlvBasket: {
    DayBasketsSource *baskets = m_later.baskets;
    BasketCollection *collection = baskets ? baskets->DayBaskets() : nullptr;
    Basket *basket = collection ? collection->FindByParts(key.branch, key.dateKey, key.station, key.id) : nullptr;
    if (!basket)
      return false;
    baskets->SetCurrentBasket(basket);
    return true;
  }
  case kOlvLizt: {
    LiztCollection *collection = lists ? lists->Lizts() : nullptr;
    if (!collection || !m_later.currentList || !collection->Find(key.branch, key.station, key.id))
      return false;
    m_later.currentList->SetCurrentList(ListKey{.branch = key.branch, .station = key.station, .listId = key.id});
    return true;
  }
  case kOlvPair: {
    ArbCollection *collection = nullptr;
    if (!FindPairOf(m_later.pairs, key, &collection))
      return false;
    break;
  }
  case kOlvSpreadOrder:
    if (!FindCollectionSpread(key))
      return false;
    break;
  case kOlvCrossOrder: {
    CrossBook *book = m_commands ? m_commands->Ports().crosses : nullptr;
    if (!book || !book->FindCross(key.station, key.id))
      return false;
    break;
  }
  default:
    return false;
  }
  // Reached only by the three kinds that break out of the switch, each after its group was found.
  // The key is stored and not the object, so the group must be looked up again when it is used.
  m_currentDeskGroup = key;
  return true;
}

void DocumentBlotterLogic::OpenOrderDetails(DotOrder &order) {
  if (m_orderDetailsSlot)
    m_orderDetailsSlot(&order);
}

// Goes one step forward along the price changes of an order. The acknowledged replacement comes
// before the one only asked for, and null marks the end of the chain. PreviousInChain takes the
// steps back by the same preference, so the two must be changed together.
DotOrder *DocumentBlotterLogic::NextInChain(DotOrder &order) {
  if (DotOrder *next = order.GetReplacingOrderAck())
    return next;
  return order.GetReplacingOrder();
}

DotOrder *DocumentBlotterLogic::PreviousInChain(DotOrder &order) {
  if (DotOrder *previous = order.GetReplacedOrderAck())
    return previous;
  return order.GetReplacedOrder();
}

// --- Securities, pairs, baskets, queues and settings.

std::string DocumentBlotterLogic::UnderlyingOf(DotOrder &order) {
  if (!order.IsOption())
    return order.GetSymbol();
  // An option order names its series; its security knows the underlying.
  if (const Security *security = order.GetSecurity(); security && !security->GetUnderlyingSymbol().empty())
    return security->GetUnderlyingSymbol();
  // The last resort when the order has no security or its security names no underlying: the symbol
  // is looked up among the securities, and if that fails too, the symbol itself is the answer.
  return OptionUnderlyingOf(order.GetSymbol()).value_or(order.GetSymbol());
}

std::optional<std::pair<std::string, std::string>> DocumentBlotterLogic::PairLegSymbols(const GroupKey &key) {
  ArbCollection *collection = nullptr;
  const Arb *pair = FindPairOf(m_later.pairs, key, &collection);
  if (!pair)
    return std::nullopt;
  return std::make_pair(pair->m_item1.m_symbol, pair->m_item2.m_symbol);
}

void DocumentBlotterLogic::StepBasketPrice(const GroupKey &key, int cents, bool confirm) {
  BlotterRegistry *registry = m_later.registry;
  olvItemManager *rows = registry ? registry->Manager() : nullptr;
  // The row is found by the same key format the basket itself uses. The step is made on the
  // blotter's row, so a basket without a row cannot be stepped, even if the document has it.
  const std::string basketKey = Basket::FormatBasketKey(key.branch, key.dateKey, key.station, key.id);
  auto *basket = rows ? dynamic_cast<olvBasket *>(rows->FindGroupItem(kOlvBasket, basketKey)) : nullptr;
  if (!basket) {
    BugOutLog(2, kBlotterLogicSource, __LINE__, "StepBasketPrice(%s): no basket row", basketKey.c_str());
    return;
  }
  basket->ChangePricesByCents(cents, confirm);
}

namespace {

// A cancel of a whole spray or ping order: the blotter's question box and
// its cancel of one order without its own confirmation.
class DocumentBlotterLogicGroupCancel final : public RouteGroupCancelHost {
public:
  // Made for one ConfirmCancel call. The group puts its single question through AskYesNo and then
  // cancels its orders through CancelOrderUnconfirmed, so the user is not asked again for each
  // child.
  DocumentBlotterLogicGroupCancel(DocumentBlotterLogic &logic, MainOrderBook *orders)
      : m_logic(logic), m_orders(orders) {}
  bool AskYesNo(const std::string &question) override { return m_logic.AskYesNo(question, ""); }
  DotOrder *FindOrderByKey(const std::string &orderKey) override {
    return m_orders ? m_orders->MainOrders().FindOrderByKey(orderKey.c_str()) : nullptr;
  }
  // The outcome is dropped, so one order that cannot be cancelled does not keep the group from
  // going on to the next.
  void CancelOrderUnconfirmed(DotOrder &order) override { m_logic.CancelOrder(order); }

private:
  DocumentBlotterLogic &m_logic;
  MainOrderBook *m_orders;
};

} // namespace

void DocumentBlotterLogic::ConfirmCancelPing(const std::string &key) {
  PingOrder *ping = m_later.routeGroups ? m_later.routeGroups->FindPingOrder(key) : nullptr;
  if (!ping) {
    BugOutLog(2, kBlotterLogicSource, __LINE__, "ConfirmCancelPing(%s): no such ping order", key.c_str());
    return;
  }
  DocumentBlotterLogicGroupCancel host(*this, m_later.orders);
  ping->ConfirmCancel(host);
}

void DocumentBlotterLogic::ConfirmCancelSpray(const std::string &key) {
  SprayOrder *spray = m_later.routeGroups ? m_later.routeGroups->FindSprayOrder(key) : nullptr;
  if (!spray) {
    BugOutLog(2, kBlotterLogicSource, __LINE__, "ConfirmCancelSpray(%s): no such spray order", key.c_str());
    return;
  }
  DocumentBlotterLogicGroupCancel host(*this, m_later.orders);
  spray->ConfirmCancel(host);
}

void DocumentBlotterLogic::AddSpreadPriceChange(const GroupKey &key, const std::string &priceText) {
  // The repricer does not exist before the first hand-over, and after TearDown it is there but
  // unbound. Both cases end in the log line below, and the price is not kept.
  const std::optional<RepriceSpread> spread = m_repricer ? m_repricer->FindSpreadOf(key.station, key.id) : std::nullopt;
  if (!spread || !m_later.conditional) {
    BugOutLog(1, kBlotterLogicSource, __LINE__, "spread %s_%s: no spread or no conditional orders; price %s not kept",
              key.station.c_str(), key.id.c_str(), priceText.c_str());
    return;
  }
  m_later.conditional->AddSpreadPriceChange(*m_repricer, *spread, priceText);
}

// Null stands for both an unknown spread and a spread without legs. The legs are taken into a
// local vector, but the orders they point to belong elsewhere.
DotOrder *DocumentBlotterLogic::FirstSpreadLegOrder(const GroupKey &key) {
  Spread *spread = FindCollectionSpread(key);
  const std::vector<DotOrder *> legs = spread ? spread->Legs() : std::vector<DotOrder *>{};
  return legs.empty() ? nullptr : legs.front();
}

// The router's out-queues of the class: the child orders' queue and the
// queue the class's orders take by default (a NASDAQ stock's own queue
// when the router named one, else the stock default).
StrategyQueues DocumentBlotterLogic::OutQueuesOf(StrategyQueueClass queueClass) {
  ApplierRole *appliers = m_later.appliers;
  // Before the destination table is there both queue names are empty, and callers must not take
  // that for a real queue.
  if (!appliers)
    return {};
  const DestinationTable &table = appliers->Appliers().Destinations();
  switch (queueClass) {
  case StrategyQueueClass::kListed:
    return {.child = table.ClassQueue("SLAVELISTED"), .fallback = table.StockDefault()};
  case StrategyQueueClass::kOtc: {
    // Only the OTC class has a queue of its own in front of the stock default. If the table names
    // none for "OTC", the fallback is the same queue the listed class gets.
    const std::string otc = table.ClassQueue("OTC");
    return {.child = table.ClassQueue("SLAVEOTC"), .fallback = otc.empty() ? table.StockDefault() : otc};
  }
  case StrategyQueueClass::kOption:
    return {.child = table.ClassQueue("SLAVEOPTION"), .fallback = table.OptionDefault()};
  }
  return {};
}

std::optional<std::string> DocumentBlotterLogic::OptionUnderlyingOf(const std::string &optionSymbol) {
  Securities *securities = m_station ? m_station->GetSecurities() : nullptr;
  // The lookup is a find-or-add, so an empty symbol is kept away from it. No value comes back both
  // when there is no security and when the security has no underlying.
  const Security *security =
      securities && !optionSymbol.empty() ? securities->FindOrAdd(optionSymbol, "QEL", 0, false) : nullptr;
  if (!security || security->GetUnderlyingSymbol().empty())
    return std::nullopt;
  return security->GetUnderlyingSymbol();
}

// Every number except 0 counts as on, and "1" is the default, so the box is on until the user
// turns it off.
bool DocumentBlotterLogic::ReusesOptionPointNClick() { return ReadSetting(kBlotterLogicOptionReuseRow) != 0; }

bool DocumentBlotterLogic::ShowsOptionQuotes() {
  return m_station && m_station->Entitlements().IsOn(QuoteService::Options);
}

bool DocumentBlotterLogic::OpenFxTradeWindow(const std::string &symbol, DotOrder *order) {
  WindowOpener *windows = m_station ? m_station->Windows() : nullptr;
  if (!windows)
    return false;
  FxTradeFill fill;
  if (order) {
    namespace extra = dov::customer_extra;
    const std::string &items = order->GetCustomerExtra();
    // The amount typed into the window is the leading whole number of "FQ-".
    const std::string typed(extra::FindValue(items, "FQ", extra::kMessageRead));
    // Cuts the text at the first character that is not a digit: "2500.75" gives "2500". A text
    // that starts with another character gives nothing, and one of digits only is kept whole, as
    // find_first_not_of then returns npos.
    const std::string whole = typed.substr(0, typed.find_first_not_of("0123456789"));
    double entered = 0;
    if (!whole.empty()) {
      // A number that cannot be read is logged, and the amount stays 0; the window opens all the
      // same with the rest of the order filled in.
      const dov::NumberOr<double> read = dov::ReadNonNegativePrice(whole, "currency order amount");
      if (read)
        entered = *read;
      else
        BugOutLog(2, kBlotterLogicSource, __LINE__, "%s", read.error().Describe().c_str());
    }
    // Filled only when there is an order. Without one the window gets the default fill and the
    // pair's symbol alone. The typed amount travels beside the order's quantity, and does not
    // replace it.
    fill = {.account = order->GetAccount(),
            .fromOrder = true,
            .enteredQuantity = entered,
            .tPlus3 = extra::FindValue(items, "Z", extra::kMessageRead).find('W') != std::string_view::npos,
            .symbol = order->GetSymbol(),
            .quantity = order->GetQuantity(),
            .route = order->GetRoute(),
            .branch = order->GetBranch()};
  }
  if (windows->Open(kFxTradeWindowKind, FxTradeRequest{.pair = symbol, .fill = fill}).opened)
    return true;
  BugOutLog(1, kBlotterLogicSource, __LINE__, "DocumentBlotterLogic: no currency order window for %s", symbol.c_str());
  return false;
}

} // namespace qel
