// The started program's order followers on its local peers: an order the
// test router books as if this station had sent it reaches the follower of
// its group (a pair, a spread, a cross, a sweep, an exercise, a basket, a
// list, an order list, a ping route, a parent order) and the blotter; the
// group collections answer the router's account changes, the order
// commands reach their neighbours, the document's areas run their dialogs
// through the frame and its timers cancel an order whose time has come.
// The table check over every port is ProgramWiringOnPeers_test.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/BlotterPorts.h"
#include "app/blotter/ExecutionExports.h"
#include "app/blotter/document/BlotterRegistry.h"
#include "app/blotter/document/BlotterRowsListeners.h"
#include "app/blotter/logic/BlotterActionDialogs.h"
#include "app/blotter/logic/BlotterGroups.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/OrderListView.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentSide.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/document/commands/OptionExercise.h"
#include "app/foundation/DialogServices.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/QvrDialog.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/alerts/StockAlert.h"
#include "app/marketdata/alerts/StockAlertManager.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/OrderDetails.h"
#include "app/orders/OrderFills.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/parents/MasterSlaveManager.h"
#include "app/orders/parents/ParentOrderManagerSource.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketsModule.h"
#include "app/tools/baskets/DayBasketsSource.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/OrderList.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbCollectionSource.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/trading/spreads/SpreadCollection.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/windows/OrderEntryAlerts.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/text/DateLetters.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/FakeSurface.h"
#include "tests/ProgramOnPeers.h"

namespace testkit {
namespace {

using namespace qel;
using T = ProgramWiringOnPeers;

} // namespace

DotOrder *Book(T &t, const Booking &booking) {
  dov::CDovFix fields;
  // The router gives the order its own id.
  fields.SetField(dov::tag::kClOrdID, dov::EncodeDateLetters(2026, 1, 5) + "-BQZ-!SEQ!");
  fields.SetField(dov::tag::kMsgType, "D");
  fields.SetField(dov::tag::kSide, booking.side);
  fields.SetField(dov::tag::kSymbol, booking.symbol);
  fields.SetField(dov::tag::kOrderQty, "500");
  fields.SetField(dov::tag::kOrdType, "2");
  fields.SetField(dov::tag::kPrice, "10.25");
  fields.SetField(dov::tag::kTimeInForce, "0");
  fields.SetField(dov::tag::kOnBehalfOfCompID, "ACC1");
  fields.SetField(dov::tag::kOnBehalfOfSubID, "TR1");
  fields.SetField(dov::tag::kTargetLocationID, booking.route);
  fields.SetField(dov::tag::kCustomerExtra, (booking.extra.empty() ? "" : booking.extra + " ") + "S-ST1");
  for (const auto &[tag, value] : booking.fields)
    fields.SetField(tag, value);
  std::string order;
  tools::RouterSideSession *session = t.m_peers.Router().Session(0);
  if (!session || fields.Format(order, false) <= 0)
    return nullptr;
  const int32_t number = t.m_peers.Router().BookOrder(session->GetQueueName(), order);
  const auto booked = t.m_peers.Router().Orders().find(number);
  if (number == 0 || booked == t.m_peers.Router().Orders().end())
    return nullptr;
  const std::string id = booked->second.id;
  DotOrder *found = nullptr;
  t.RunUntil([&] {
    found = t.m_doc->Desk().MainOrders().FindOrder(id.c_str());
    return found && found->IsFromReport();
  });
  return found;
}

namespace {

template <class Source> Source *Module(T &t) { return t.m_doc->Modules().Find<Source>(); }

// A sweep's order carries the id the next sweep would take: the sweep
// after it takes the one after.
::testing::AssertionResult SweepIdPassedOver(T &t, const std::function<Booking(const std::string &)> &sweep) {
  auto *ids = Module<HitBidIdSource>(t);
  if (!ids)
    return Answer(false, "no sweep ids");
  const std::string taken = ids->MakeHitBidTakeOfferID();
  if (taken.size() != 4 || taken[3] >= 'Y')
    return Answer(false, "the day's ids: " + taken);
  std::string next = taken;
  ++next[3];
  std::string after = next;
  ++after[3];
  if (!Book(t, sweep(next)))
    return Answer(false, "the order never came");
  const std::string then = ids->MakeHitBidTakeOfferID();
  return Answer(then == after, "after " + taken + " and the order's " + next + ": " + then);
}

// The order-update fan-out's followers, each fed a booked order of its
// group.
PortProbes FollowerProbes() {
  return {
      // The blotter shows the order's row.
      {"OrderUpdateSlots.blotter",
       [](T &t) {
         if (!Book(t, {.symbol = "WBLT", .extra = ""}))
           return Answer(false, "the order never came");
         COrderListView &blotter = t.m_app->Frame()->Blotter();
         const bool shown =
             t.RunUntil([&] { return blotter.GetShownOrdersText().find("WBLT") != std::string::npos; }, 5'000);
         return Answer(shown, "the blotter shows: " + blotter.GetShownOrdersText());
       }},
      // A pair's leg makes the pair of this station.
      {"OrderUpdateSlots.pairs",
       [](T &t) {
         if (!Book(t, {.symbol = "WPRA", .extra = "G-AAAB"}))
           return Answer(false, "the order never came");
         auto *source = Module<ArbCollectionSource>(t);
         ArbCollection *pairs = source ? source->Arbs() : nullptr;
         if (!pairs)
           return Answer(false, "no pairs");
         for (Arb *pair : pairs->GetAllPairs())
           if (pair->m_arbID == "AAAB" && pair->m_stationID == "ST1")
             return Answer(true, "");
         return Answer(false, "no pair AAAB");
       }},
      // A spread's leg makes the spread of this station.
      {"OrderUpdateSlots.spreads",
       [](T &t) {
         if (!Book(t, {.symbol = "WSPR", .extra = "G-BAAB"}))
           return Answer(false, "the order never came");
         auto *source = Module<SpreadCollectionSource>(t);
         SpreadCollection *spreads = source ? source->Spreads() : nullptr;
         return Answer(spreads && spreads->Find("ST1", "BAAB"), "no spread BAAB");
       }},
      // A cross's order makes the cross of this station.
      {"OrderUpdateSlots.crosses",
       [](T &t) {
         if (!Book(t, {.symbol = "WCRS", .extra = "G-CAAB", .side = "H"}))
           return Answer(false, "the order never came");
         CrossView *crosses = Module<CrossView>(t);
         return Answer(crosses && crosses->FindCross("ST1", "CAAB"), "no cross CAAB");
       }},
      // An option chain window's sweep order: its sweep id is passed over
      // when the next sweep takes one.
      {"OrderUpdateSlots.optionHitBidWindows",
       [](T &t) {
         return SweepIdPassedOver(t, [](const std::string &id) {
           return Booking{.symbol = "WOPT",
                          .extra = "G-" + id,
                          .fields = {{dov::tag::kSecurityType, "OPT"},
                                     {dov::tag::kPutOrCall, "1"},
                                     {dov::tag::kMaturityMonthYear, "202612"},
                                     {dov::tag::kStrikePrice, "10"}}};
         });
       }},
      {"OrderUpdateSlots.stockHitBidWindows",
       [](T &t) {
         return SweepIdPassedOver(t,
                                  [](const std::string &id) { return Booking{.symbol = "WSTK", .extra = "G-" + id}; });
       }},
      // An exercise of this station marks its id used.
      {"OrderUpdateSlots.exerciseIds",
       [](T &t) {
         if (!Book(t, {.symbol = "WEXR", .extra = "G-EAAB"}))
           return Answer(false, "the order never came");
         auto *module = Module<OptionExercisesModule>(t);
         OptionExercises *exercises = module ? module->Exercises() : nullptr;
         return Answer(exercises && exercises->IsExerciseIdUsed("EAAB"), "EAAB not used");
       }},
      // An order naming an order list makes the list.
      {"OrderUpdateSlots.orderLists",
       [](T &t) {
         if (!Book(t, {.symbol = "WOLS", .extra = "", .fields = {{dov::tag::kListID, "OLW1"}}}))
           return Answer(false, "the order never came");
         auto *books = Module<ListBooks>(t);
         OrderListCollection *lists = books ? books->OrderLists() : nullptr;
         return Answer(lists && lists->Find("BQZ", "ST1", "OLW1"), "no order list OLW1");
       }},
      // A basket's order (its id in the identity's third part) makes the
      // basket of the day.
      {"OrderUpdateSlots.baskets",
       [](T &t) {
         if (!Book(t, {.symbol = "WBSK", .extra = "", .fields = {{dov::tag::kOnBehalfOfLocation, "AB"}}}))
           return Answer(false, "the order never came");
         auto *source = Module<DayBasketsSource>(t);
         BasketCollection *baskets = source ? source->DayBaskets() : nullptr;
         return Answer(baskets && baskets->ExistsByParts("BQZ", "ST1", "AB"), "no basket AB");
       }},
      // A list's order (an id from "NA" on) makes the list of the day.
      {"OrderUpdateSlots.lists",
       [](T &t) {
         if (!Book(t, {.symbol = "WLST", .extra = "", .fields = {{dov::tag::kOnBehalfOfLocation, "NB"}}}))
           return Answer(false, "the order never came");
         auto *books = Module<ListBooks>(t);
         LiztCollection *lists = books ? books->Lizts() : nullptr;
         return Answer(lists && lists->HasListID("BQZ", "ST1", "NB"), "no list NB");
       }},
      // A ping route's order keeps its group id in use.
      {"OrderUpdateSlots.pingRoutes",
       [](T &t) {
         if (!Book(t, {.symbol = "WPNG", .extra = "G-FAAB"}))
           return Answer(false, "the order never came");
         return Answer(t.m_doc->PingRoutes().IsOrderIdInUse("FAAB"), "FAAB not in use");
       }},
      // An order of the parent queue becomes a parent with all of it free.
      {"OrderUpdateSlots.parentOrders",
       [](T &t) {
         DotOrder *order = Book(t, {.symbol = "WPAR", .extra = "", .route = "MASTER"});
         if (!order)
           return Answer(false, "the order never came");
         auto *source = Module<ParentOrderManagerSource>(t);
         MasterSlaveManager *parents = source ? source->Manager() : nullptr;
         MasterOrder *parent = order->GetMasterOrder();
         if (!parents || !parent)
           return Answer(false, "no parent");
         return Answer(parent->GetSymbol() == "WPAR" && parents->GetTotalQuantity(*parent) == 500,
                       parent->GetSymbol() + " of " + std::to_string(parents->GetTotalQuantity(*parent)));
       }},
  };
}

// A router message of today to this station.
void FromRouter(T &t, char type, const std::string &body) {
  t.m_peers.Router().Publish(t.m_peers.Router().MakeMessage("ORDERS", "RTR", type, body));
}

CrossBook *Crosses(T &t) { return t.m_doc->Commands().Ports().crosses; }

// The group collections as the router's account changes and group
// elements reach them.
PortProbes GroupProbes() {
  return {
      // The router's account change of a cross reaches the cross's row.
      {"GroupAccounts.crosses",
       [](T &t) {
         if (!Book(t, {.symbol = "WCRA", .extra = "G-CAAE", .side = "H"}) || !Crosses(t))
           return Answer(false, "no cross");
         FromRouter(t, 'L', "CC_LCL_MSG BQZ 0 Cross_CAAE_ST1 20260105 ACC3 NOEXCUST");
         std::string shown;
         const bool changed = t.RunUntil([&] {
           const std::optional<CrossRowFacts> facts = Crosses(t)->GetCrossFacts("ST1_CAAE");
           shown = facts ? facts->customerText : "no cross";
           return shown.find("ACC3") != std::string::npos;
         });
         return Answer(changed, "the cross's customer: " + shown);
       }},
      // The router's "<Cross" element files the cross.
      {"GroupAccounts.crossMessage",
       [](T &t) {
         FromRouter(t, 'X', R"(<Cross MTy="N" Sta="ST1" Grp="CAAH" Qty="300"/>)");
         CrossView *crosses = Module<CrossView>(t);
         return Answer(crosses && t.RunUntil([&] { return crosses->FindCross("ST1", "CAAH").has_value(); }),
                       "no cross CAAH");
       }},
      // With a cross of the day, its account change is offered.
      {"GroupAccounts.anyCross",
       [](T &t) {
         if (!Book(t, {.symbol = "WCRB", .extra = "G-CAAG", .side = "H"}))
           return Answer(false, "the order never came");
         return Answer(t.m_app->Frame()->IsCommandEnabled(DocumentSide::kCmdChangeCrossAccount), "greyed");
       }},
  };
}

// What the order commands reach beyond the send path.
PortProbes CommandProbes() {
  return {
      // The commands' blotter shows the booked order.
      {"OrderCommandPorts.blotter",
       [](T &t) {
         OrderBlotter *blotter = t.m_doc->Commands().Ports().blotter;
         if (!blotter || !Book(t, {.symbol = "WCBL", .extra = ""}))
           return Answer(false, "no blotter or no order");
         const bool shown =
             t.RunUntil([&] { return blotter->GetShownOrdersText().find("WCBL") != std::string::npos; }, 5'000);
         return Answer(shown && blotter->GetItemCount() > 0, "shown: " + blotter->GetShownOrdersText());
       }},
      // The commands find the spread the router's leg made.
      {"OrderCommandPorts.spreads",
       [](T &t) {
         SpreadBook *spreads = t.m_doc->Commands().Ports().spreads;
         if (!spreads || !Book(t, {.symbol = "WCSP", .extra = "G-BAAD"}))
           return Answer(false, "no spreads or no order");
         const std::optional<SpreadFacts> spread = spreads->FindSpread("BQZ", "ST1", "BAAD");
         return Answer(spread && spread->key == "ST1_BAAD", spread ? spread->key : "no spread BAAD");
       }},
      // The commands find the cross and read its row.
      {"OrderCommandPorts.crosses",
       [](T &t) {
         if (!Crosses(t) || !Book(t, {.symbol = "WCCR", .extra = "G-CAAF", .side = "H"}))
           return Answer(false, "no crosses or no order");
         const std::optional<std::string> key = Crosses(t)->FindCross("ST1", "CAAF");
         const std::optional<CrossRowFacts> facts = key ? Crosses(t)->GetCrossFacts(*key) : std::nullopt;
         return Answer(facts && facts->symbol == "WCCR" && facts->customerText == "ACC1",
                       key ? *key + " " + (facts ? facts->symbol + " " + facts->customerText : "") : "no cross CAAF");
       }},
      // The commands see a parent order's row as a parent's.
      {"OrderCommandPorts.parents",
       [](T &t) {
         ParentOrderCommands *parents = t.m_doc->Commands().Ports().parents;
         DotOrder *order = parents ? Book(t, {.symbol = "WCPA", .extra = "", .route = "MASTER"}) : nullptr;
         DotOrder *plain = parents ? Book(t, {.symbol = "WCPB", .extra = ""}) : nullptr;
         return Answer(order && plain && parents->IsParentRow(*order) && !parents->IsParentRow(*plain),
                       "the parent's row not told");
       }},
      // A hot key the trader saved is found by its name.
      {"OrderCommandPorts.hotKeys",
       [](T &t) {
         HotKeyTable *keys = t.m_doc->Commands().Ports().hotKeys;
         if (!keys)
           return Answer(false, "no hot keys");
         HotKeyEntry entry;
         entry.request = std::make_unique<NewOrderRequest>();
         entry.request->SetSymbol("WHOT");
         entry.request->SetQuantity(300);
         entry.securityType = 1;
         t.m_doc->Tables().hotKeys["F9 WIRE"] = std::move(entry);
         const std::optional<HotKeyOrder> found = keys->FindHotKey("F9 WIRE");
         return Answer(found && found->request.GetSymbol() == "WHOT" && found->instrumentKind == 1 &&
                           !keys->FindHotKey("F9 NONE"),
                       "not found");
       }},
      // A route the commands add is offered by the main order bar.
      {"OrderCommandPorts.routeBoxes",
       [](T &t) {
         RouteBoxes *boxes = t.m_doc->Commands().Ports().routeBoxes;
         if (!boxes)
           return Answer(false, "no route boxes");
         boxes->AddRoute("PINGW");
         const std::vector<std::string> &routes = t.m_app->Frame()->OrderBar().Routes();
         return Answer(std::find(routes.begin(), routes.end(), "PINGW") != routes.end(),
                       ::testing::PrintToString(routes));
       }},
  };
}

// The dialogs the document's areas run through the frame.
PortProbes DialogProbes() {
  return {
      {"OrderCommandPorts.dialogs",
       [](T &t) {
         OrderCommandDialogs *dialogs = t.m_doc->Commands().Ports().dialogs;
         if (!dialogs)
           return Answer(false, "no dialogs");
         CancelAllResult result;
         const Shown shown = DialogsOf(t, [&] { result = dialogs->RunCancelAll(); });
         return Both(Ran(shown, "Cancel All"), Answer(!result.Ok(), "closed, yet taken"));
       }},
      {"OrderMessages::SetDialogs",
       [](T &t) {
         OrderMessageDialogs *dialogs = t.m_doc->Messages().Dialogs();
         if (!dialogs)
           return Answer(false, "no dialogs");
         return Ran(DialogsOf(t, [&] { dialogs->RunCrossChangeCust(); }), "Change Customer for Cross");
       }},
      {"DocumentSide::SetDialogs",
       [](T &t) {
         DialogServices *dialogs = t.m_doc->Side().GetDialogs();
         if (!dialogs)
           return Answer(false, "no dialogs");
         return Ran(DialogsOf(t, [&] { dialogs->RunQvrDialog(0, {.title = "QVR wiring"}); }), "QVR wiring");
       }},
      {"olvBusinessLogic::SetActionDialogs",
       [](T &t) {
         auto *source = Module<BlotterLogicSource>(t);
         olvBusinessLogic *logic = source ? source->Logic() : nullptr;
         BlotterActionDialogs *dialogs = logic ? logic->ActionDialogs() : nullptr;
         if (!dialogs || !dialogs->shortLocateCode)
           return Answer(false, "no short locate question");
         // The trader finds the order's code, types another and its branch.
         std::string shownCode;
         t.m_fakes.dialogs.QueueScript([&](plat::FakeSurface &surface, plat::CDialogModel &) {
           shownCode = surface.control(CShortLocateCode::kLocateCode).text;
           surface.Type(CShortLocateCode::kLocateCode, "AB12");
           surface.Type(CShortLocateCode::kBranch, "BQZ");
           surface.Click(plat::kIdOk);
         });
         std::optional<ShortLocateCodeResult> answer;
         const Shown shown = DialogsOf(t, [&] { answer = dialogs->shortLocateCode("LOC1"); });
         return Both(Ran(shown, "Apply Short Locate Code"),
                     Answer(shownCode == "LOC1" && answer && answer->code == "AB12" && answer->branch == "BQZ",
                            "shown '" + shownCode + "', answered '" +
                                (answer ? answer->code + " " + answer->branch : "") + "'"));
       }},
      {"DocumentSide::SetOrderEntryDialogs",
       [](T &t) {
         std::string exchange, message;
         return Ran(DialogsOf(t, [&] { t.m_doc->Transmission().AskBoothRouting("", false, exchange, message); }),
                    "Booth Routing Code");
       }},
      {"DocumentBlotterLogic::SetOrderPriceSlot",
       [](T &t) {
         auto *logic = Module<BlotterLogicHost>(t);
         DotOrder *order = logic ? Book(t, {.symbol = "WCHP", .extra = ""}) : nullptr;
         if (!order)
           return Answer(false, "no logic or no order");
         std::optional<std::string> price;
         const Shown shown = DialogsOf(t, [&] { price = logic->AskOrderPrice(*order, "10.25"); });
         return Both(Ran(shown, "Change Price"), Answer(!price, "closed, yet " + price.value_or("")));
       }},
      {"DocumentBlotterLogic::SetSpreadPriceSlot",
       [](T &t) {
         auto *logic = Module<BlotterLogicHost>(t);
         if (!logic)
           return Answer(false, "no logic");
         SpreadRowFacts spread{.key = "ST1_BAAW",
                               .branch = "BQZ",
                               .station = "ST1",
                               .groupId = "BAAW",
                               .symbol = "IBM",
                               .priceText = "1.25"};
         return Ran(DialogsOf(t, [&] { logic->AskSpreadPrice(spread); }), "Change Spread Price");
       }},
      {"DocumentBlotterLogic::SetOrderDetailsSlot",
       [](T &t) {
         auto *logic = Module<BlotterLogicHost>(t);
         DotOrder *order = logic ? Book(t, {.symbol = "WDET", .extra = ""}) : nullptr;
         if (!order)
           return Answer(false, "no logic or no order");
         const Shown shown = DialogsOf(t, [&] { logic->OpenOrderDetails(*order); });
         return Answer(shown.opened == 1, "opened " + std::to_string(shown.opened));
       }},
  };
}

// The id the router gave the order it booked last.
std::string LastBookedId(T &t) {
  const auto &orders = t.m_peers.Router().Orders();
  return orders.empty() ? std::string() : orders.rbegin()->second.id;
}

// The blotter's row of the order, selected alone; null when it shows none.
olvItem *SelectRow(T &t, DotOrder &order) {
  COrderListView &blotter = t.m_app->Frame()->Blotter();
  OrderBlotter *selection = t.m_doc->Commands().Ports().blotter;
  olvItem *found = nullptr;
  t.RunUntil(
      [&] {
        for (int row = 0; selection && row < blotter.GetListItemCount() && !found; ++row) {
          blotter.SetRowSelected(row, true);
          const std::vector<olvItem *> items = blotter.SelectedRowItems();
          if (items.size() == 1 && selection->GetSelectedOrders() == OrderBlotter::OrderSet{&order})
            found = items.front();
          else
            blotter.SetRowSelected(row, false);
        }
        return found != nullptr;
      },
      5'000);
  return found;
}

} // namespace

Security *QuotedIbm(T &t) {
  Securities *securities = t.m_doc->Quotes().GetSecurities();
  Security *ibm = securities ? securities->FindOrAdd("IBM", "QEL", 0, false) : nullptr;
  if (!ibm || !t.RunUntil([&] { return t.ServerHolds("IBM"); }))
    return nullptr;
  t.m_peers.Quotes().Publish("IBM={vBp=25.40|vAp=25.50|vLp=25.45|}");
  return t.RunUntil([&] { return ibm->GetBid() == 25.40; }) ? ibm : nullptr;
}

namespace {

// Saves and files a neutralize list of the streaming desk (shown, not
// sent); what filing it opened, or nullopt when it was not filed among the
// day's lists.
std::optional<Shown> FileNeutralizeList(T &t, const std::string &description) {
  auto *baskets = Module<BasketsModule>(t);
  NeutralizeListSink *sink = baskets ? baskets->NeutralizeLists() : nullptr;
  auto *books = Module<ListBooks>(t);
  LiztCollection *lists = books ? books->Lizts() : nullptr;
  if (!sink || !lists)
    return std::nullopt;
  const size_t before = lists->Lists().size();
  const NeutralizeList list{.branch = "BQZ",
                            .stationId = "ST1",
                            .description = description,
                            .customer = "ACC1",
                            .basketReference = "NDX",
                            .items = {{.symbol = "IBM", .quantity = 100, .side = "S"}},
                            .sendAll = false};
  if (!sink->SaveList(list))
    return std::nullopt;
  // The List Analysis window opens afresh for it.
  DocumentWindows *windows = t.m_doc->Ports().windows;
  if (windows)
    windows->CloseByKind(kLiztAnalysisKind.text);
  const Shown shown = DialogsOf(t, [&] { sink->AddAndShow(list); });
  if (windows)
    windows->CloseByKind(kLiztAnalysisKind.text);
  bool filed = false;
  for (const auto &[key, lizt] : lists->Lists())
    filed = filed || (lizt && lizt->m_Description == description);
  if (!filed || lists->Lists().size() != before + 1)
    return std::nullopt;
  return shown;
}

// The main frame, the blotter's windows and the document's timers as the
// running station uses them.
PortProbes StationProbes() {
  return {
      // The document's notices reach the main window's notices pane.
      {"DocumentPorts.frame",
       [](T &t) {
         MainFrameSink *frame = t.m_doc->Ports().frame;
         if (!frame || frame->FrameWindow() != t.m_app->Frame()->GetSafeHwnd())
           return Answer(false, "not the main window");
         frame->AddNotice("The wiring notes this");
         const std::string shown = t.m_app->Frame()->NoticesView().CopyShownText();
         return Answer(shown.find("The wiring notes this") != std::string::npos, "the notices: " + shown);
       }},
      // The order's router messages are read back from the day's store.
      {"FramePorts view OrderMessagesView",
       [](T &t) {
         auto *messages = t.PortView<OrderMessagesView>();
         DotOrder *order = messages ? Book(t, {.symbol = "WOMV", .extra = ""}) : nullptr;
         if (!order || order->GetAttachedEntryCount() == 0)
           return Answer(false, "no view, no order or no message of it");
         const RouterMessageRef *entry = order->GetAttachedEntry(0);
         const std::optional<std::string> text = entry ? messages->ReadRouterMessage(entry->number) : std::nullopt;
         return Answer(text && text->find("WOMV") != std::string::npos, "read: " + text.value_or("nothing"));
       }},
      // The multi-order price change opens over the selected row.
      {"DocumentBlotterLogic::SetChangePriceExSlot",
       [](T &t) {
         auto *logic = Module<BlotterLogicHost>(t);
         DotOrder *order = logic ? Book(t, {.symbol = "WCPX", .extra = ""}) : nullptr;
         olvItem *row = order ? SelectRow(t, *order) : nullptr;
         if (!row)
           return Answer(false, "no logic, no order or no row");
         const Shown shown = DialogsOf(t, [&] { logic->OpenChangePriceEx({row}); });
         t.m_app->Frame()->Blotter().DeselectAll();
         return Answer(shown.opened == 1, "opened " + std::to_string(shown.opened));
       }},
      // A day order with a cancel time that has passed is cancelled at the
      // router without a question.
      {"DocumentTimerClients.cancelOrder",
       [](T &t) {
         // The station's own order, so that it knows the router's clock.
         if (!QuotedIbm(t))
           return Answer(false, "IBM never quoted");
         const size_t booked = t.m_peers.Router().Orders().size();
         NewOrderRequest request;
         request.SetSideText("BUY");
         request.SetQuantity(100);
         request.SetSymbol("IBM");
         request.SetPriceText("25.41");
         request.SetCustomer("ACC1");
         request.SetTimeInForce("DAY");
         request.SetStation("ST1");
         request.SetBranch("BQZ");
         request.SetTrader("TR1");
         request.SetOtherItems("E-000001");
         if (!t.m_doc->SendNewOrder(&request, {.route = "INET", .rateLimitFlag = 1, .creditCheck = false}))
           return Answer(false, "refused: " + t.m_fakes.prompt.last().text);
         if (!t.RunUntil([&] { return t.m_peers.Router().Orders().size() > booked; }))
           return Answer(false, "the router never booked it");
         const std::string id = LastBookedId(t);
         const bool cancelled = t.RunUntil([&] {
           for (const tools::StationMessage &message : t.m_peers.Router().Received())
             if (message.body.find("35=\"F\"") != std::string::npos &&
                 message.body.find("41=\"" + id + "\"") != std::string::npos)
               return true;
           return false;
         });
         return Answer(cancelled, "no cancel of " + id);
       }},
      // A price alert whose bid threshold the quote passes opens the alert
      // window.
      {"PriceAlertWindowsSlot::SetPriceAlertNotification",
       [](T &t) {
         auto *slot = Module<PriceAlertWindowsSlot>(t);
         StockAlertManager *alerts = slot ? slot->PriceAlerts() : nullptr;
         if (!alerts || !QuotedIbm(t))
           return Answer(false, "no alerts or no quote");
         StockAlert *alert = alerts->FindOrAddAlert("IBM");
         if (!alert)
           return Answer(false, "no alert");
         alert->bidPrice.greater = 25.0;
         const Shown shown = DialogsOf(t, [&] {
           const size_t open = t.m_fakes.dialogs.OpenCount();
           t.RunUntil([&] { return t.m_fakes.dialogs.OpenCount() > open; }, 5'000);
         });
         alerts->DeleteAlert("IBM");
         return Answer(shown.opened >= 1, "opened " + std::to_string(shown.opened));
       }},
      // The router's messages reach the document's own appliers: the
      // trader's account list grows.
      {"DocumentSide::SetRouterAppliers",
       [](T &t) {
         FromRouter(t, 'L', "TC_LCL_MSG BQZ TR1 ACC7");
         return Answer(t.RunUntil([&] { return t.m_doc->Appliers().CustomerSet().contains("ACC7"); }),
                       "ACC7 never added");
       }},
      // The execution export reads the blotter's tab: an open order is on
      // it.
      {"ExecutionExportModule::SetBlotter",
       [](T &t) {
         auto *exports = Module<ExecutionExports>(t);
         BlotterTabView *tab = exports ? exports->Blotter() : nullptr;
         DotOrder *order = tab ? Book(t, {.symbol = "WEXP", .extra = ""}) : nullptr;
         if (!order)
           return Answer(false, "no blotter or no order");
         return Answer(t.RunUntil([&] { return tab->IsOrderOnCurrentTab(order); }, 5'000) &&
                           !tab->IsOrderOnCurrentTab(nullptr),
                       "the open order is not on the open tab");
       }},
      // The blotter shows the document's rows, and its window takes their
      // quote notices.
      {"DocumentBlotterRows::SetRegistryListener",
       [](T &t) {
         auto *rows = Module<BlotterRegistry>(t);
         COrderListView &blotter = t.m_app->Frame()->Blotter();
         return Answer(rows && rows->Manager() && blotter.GetItemManager() == rows->Manager() &&
                           blotter.GetListItemCount() > 0,
                       "the blotter shows other rows");
       }},
      {"DocumentBlotterRows::SetQuoteWindow",
       [](T &t) {
         auto *rows = Module<BlotterRowsListeners>(t);
         const plat::WindowId window = t.m_app->Frame()->Blotter().GetSafeHwnd();
         return Answer(rows && window != 0 && rows->QuoteWindow() == window, "another window");
       }},
      // A neutralize list of the streaming desk is saved among the day's
      // lists and filed.
      {"BasketsModule::SetNeutralizeLists",
       [](T &t) {
         const std::optional<Shown> shown = FileNeutralizeList(t, "WIRE NEUTRAL");
         return Answer(shown.has_value(), "not filed");
       }},
      // The filed list opens in the List Analysis window.
      {"DocumentNeutralizeLists.sendAll",
       [](T &t) {
         const std::optional<Shown> shown = FileNeutralizeList(t, "WIRE SHOWN");
         return Answer(shown && shown->opened == 1, shown ? "opened " + std::to_string(shown->opened) : "not filed");
       }},
  };
}

} // namespace

const PortProbes &OrderFollowerProbes() {
  static const PortProbes probes = [] {
    PortProbes all = FollowerProbes();
    for (PortProbes more : {GroupProbes(), CommandProbes(), DialogProbes(), StationProbes()})
      all.merge(more);
    return all;
  }();
  return probes;
}

} // namespace testkit
