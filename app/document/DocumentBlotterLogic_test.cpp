#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "app/ui/context/FxTradeFill.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "app/blotter/olvItem.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/appliers/AppliersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/BlotterOperations.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/ui/context/ChildOrderRequest.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

// A headless station in a folder of its own, and its blotter logic host.
class DocumentBlotterLogicTest : public testkit::DocumentFixture {
protected:
  void SetUp() override {
    MakeDocument({.ports = false});
    host = m_doc->Modules().Find<BlotterLogicHost>();
    ASSERT_NE(host, nullptr);
  }

  // The orders outlive the document's rows, which read them to the end.
  ~DocumentBlotterLogicTest() override { m_doc.reset(); }

  TestOrders orders;
  BlotterLogicHost *host = nullptr;
};

// A station without its router or credit server: nothing the blotter's
// actions send is reported as sent.
TEST_F(DocumentBlotterLogicTest, WithoutPeersNothingCountsAsSent) {
  EXPECT_NE(m_doc->Modules().Find<BlotterOperations>(), nullptr);
  EXPECT_NE(host->CancelSpreadAtRouter({.destination = "CBOE", .branch = "A", .station = "B", .groupId = "C"}), 0);
  DotOrderImpl &order = orders.Make({.quantity = 300, .basketId = "B1", .executed = 100});
  EXPECT_FALSE(host->SendOrderMessage(TextOrderSend{.text = "\n\nBUY\n", .quantity = "200", .order = &order}));
  EXPECT_FALSE(host->CancelCross("ST1", "C1", false));
}

TEST_F(DocumentBlotterLogicTest, TextChangeFieldsComeFromTheOrder) {
  DotOrderImpl &order = orders.Make({.branch = "QAB",
                                     .sequence = 42,
                                     .side = "SELL",
                                     .quantity = 300,
                                     .symbol = "IBM",
                                     .price = "10.5",
                                     .account = "A7",
                                     .basketId = "B1",
                                     .executed = 100});
  const std::optional<TextChangeFields> fields = host->TextChangeFieldsOf(order);
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->branch, "QAB");
  EXPECT_EQ(fields->sequence, 42);
  EXPECT_EQ(fields->side, "SELL");
  EXPECT_EQ(fields->openQuantity, 200);
  EXPECT_EQ(fields->quantity, 300);
  EXPECT_EQ(fields->customer, "A7");
  EXPECT_EQ(fields->basketId, "B1");
  EXPECT_EQ(fields->customerExtraS, "ST1");
  EXPECT_EQ(fields->priceText, "10.5");
  EXPECT_EQ(fields->month, 1);
  EXPECT_EQ(fields->day, 5);
}

// The adjust limit: a count from the settings, else the default with a log
// line; the value in force is written back.
TEST_F(DocumentBlotterLogicTest, AdjustLimitIsACountOrTheDefault) {
  EXPECT_EQ(host->AdjustLimit(), 20);
  EXPECT_EQ(ReadSettingValue("Strategy", "AdjustLimit", SettingType::kText, "").text, "20");
  struct Case {
    const char *text;
    int32_t limit;
  } cases[] = {{"7", 7}, {"0", 0}, {"-1", 20}, {"abc", 20}, {"99999999999", 20}};
  for (const Case &c : cases) {
    WriteSettingText("Strategy", "AdjustLimit", c.text);
    EXPECT_EQ(host->AdjustLimit(), c.limit) << c.text;
  }
}

// A plain order is no parent order; a station without quotes runs nothing.
TEST_F(DocumentBlotterLogicTest, StrategyFactsOfAPlainOrder) {
  DotOrderImpl &order = orders.Make({});
  EXPECT_FALSE(host->ParentStrategyOf(order));
  EXPECT_FALSE(host->IsStockQuoteConnected());
  host->ChangeStrategyState(order, 2); // nothing to change, nothing breaks
  host->CancelAllChildren(order);
}

// The strategy commands' enablers read the parent order's first strategy:
// none for a plain order or a parent without one; the list commands read
// the orders the document filed under the list.
TEST_F(DocumentBlotterLogicTest, StrategyStatesAndListOrdersComeFromTheDocument) {
  DotOrderImpl &plain = orders.Make({.sequence = 9});
  EXPECT_EQ(host->StrategyStateOf(plain), -1);
  EXPECT_FALSE(host->IsReadyForStrategy(plain));

  DotOrderImpl &order = orders.Make({.quantity = 1000});
  MasterOrder parent("P1", "IBM", "BUY");
  order.SetMasterOrder(&parent);
  EXPECT_EQ(host->StrategyStateOf(order), -1);
  EXPECT_EQ(host->IsReadyForStrategy(order), parent.IsReadyForStrategy());
  m_doc->Modules().RunStep(StartupStep::kStrategyManager);
  m_doc->Modules().RunStep(StartupStep::kStrategyTemplates);
  auto *strategies = m_doc->Modules().Find<StrategyManagerSource>();
  ASSERT_TRUE(strategies && strategies->Manager() && strategies->Manager()->GetTemplateManager());
  StrategyTemplate_VWAP vwap(strategies->Manager()->GetTemplateManager());
  ASSERT_TRUE(host->AttachStrategy(order, vwap, {}));
  ASSERT_NE(parent.zget_pStrategy(), nullptr);
  EXPECT_EQ(host->StrategyStateOf(order), parent.zget_pStrategy()->GetState());
  EXPECT_GE(host->StrategyStateOf(order), 0);
  host->ChangeStrategyState(order, ParentStrategy::kDone);
  EXPECT_EQ(host->StrategyStateOf(order), ParentStrategy::kDone);
  EXPECT_EQ(host->IsReadyForStrategy(order), parent.IsReadyForStrategy());
  parent.RemoveStrategy(false);

  // The lists of the day, as the start-up makes them (none read from files).
  m_doc->Modules().RunStep(FilesStep::kLizts, m_env.path());
  DotOrderImpl &ibm = orders.Make({.sequence = 21, .symbol = "IBM", .basketId = "NB"});
  DotOrderImpl &msft = orders.Make({.sequence = 22, .symbol = "MSFT", .basketId = "NB"});
  m_doc->NotifyOrderUpdate(&ibm, nullptr, nullptr);
  m_doc->NotifyOrderUpdate(&msft, nullptr, nullptr);
  const std::optional<std::vector<DotOrder *>> listed =
      host->FindListOrders({.kind = kOlvLizt, .branch = "ABC", .station = "ST1", .id = "NB"});
  ASSERT_TRUE(listed);
  EXPECT_EQ(std::set<DotOrder *>(listed->begin(), listed->end()), (std::set<DotOrder *>{&ibm, &msft}));
  EXPECT_FALSE(host->FindListOrders({.kind = kOlvLizt, .branch = "ABC", .station = "ST1", .id = "NC"}));
}

// The windows the spread ticket is opened through, keeping the orders it is
// loaded from.
class SpreadTicketWindows : public FakeDocumentWindows {
public:
  void OpenCall(const WindowCall &call) override {
    if (const auto *request = call.RequestOf(kOptionSpreadOrderKind))
      if (const auto *load = std::get_if<SpreadTicketLoad>(request))
        loads.push_back({load->underlying, load->orders});
    FakeDocumentWindows::OpenCall(call);
  }
  std::vector<std::pair<std::string, std::vector<SpreadTicketOrder>>> loads;
};

// Make Spread opens the spread ticket on the first order's underlying,
// loaded from the orders in the blotter's order.
TEST_F(DocumentBlotterLogicTest, MakeSpreadOpensTheTicketLoadedFromTheOrders) {
  SpreadTicketWindows windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  // Option orders over records of their own: the symbol is the underlying,
  // the security key the series.
  OrderData sellRecord;
  sellRecord.branch = "QAB";
  sellRecord.sequence = 7;
  sellRecord.sideWord = "SL";
  sellRecord.symbol = "IBM";
  sellRecord.instrument = 'C';
  sellRecord.securityKey = "IBM_CALL_19JAN18_160";
  OrderData buyRecord = sellRecord;
  buyRecord.sequence = 6;
  buyRecord.sideWord = "BUY";
  buyRecord.securityKey = "IBM_CALL_19JAN18_150";
  DotOrderImpl sell(&sellRecord);
  DotOrderImpl buy(&buyRecord);
  sell.SetOpenClose('C');
  host->OpenOptionSpreadFromOrders({&sell});
  EXPECT_TRUE(windows.loads.empty());
  host->OpenOptionSpreadFromOrders({&sell, nullptr, &buy});
  ASSERT_EQ(windows.loads.size(), 1u);
  EXPECT_EQ(windows.loads[0].first, "IBM");
  const std::vector<SpreadTicketOrder> &loaded = windows.loads[0].second;
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].symbol, "IBM_CALL_19JAN18_160");
  EXPECT_EQ(loaded[0].sideText, "SL");
  EXPECT_EQ(loaded[0].openClose, 'C');
  EXPECT_EQ(loaded[0].order, (SpreadCombinedOrder{.branch = "QAB", .sequence = 7, .sideLetter = 'S'}));
  EXPECT_EQ(loaded[1].order, (SpreadCombinedOrder{.branch = "QAB", .sequence = 6, .sideLetter = 'B'}));
  // The document tears down after the test's windows.
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The blotter's cross of two orders opens the ticket of the first order's
// kind, pre-filled from both orders in their order.
TEST_F(DocumentBlotterLogicTest, CrossTwoOrdersOpensTheTicketOfTheFirstOrdersKind) {
  struct CrossTicketLoad {
    std::string kind;
    DotOrder *first = nullptr;
    DotOrder *second = nullptr;
  };
  class CrossTicketKinds : public FakeDocumentWindows {
  public:
    void OpenCall(const WindowCall &call) override {
      for (const auto *kind : {&kStockCrossOrderKind, &kOptionCrossOrderKind})
        if (const auto *request = call.RequestOf(*kind))
          if (const auto *orders = std::get_if<CrossTicketOrders>(request))
            loads.push_back({std::string(call.Kind()), orders->first, orders->second});
      FakeDocumentWindows::OpenCall(call);
    }
    std::vector<CrossTicketLoad> loads;
  } windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  OrderData stockRecord;
  stockRecord.sideWord = "BUY";
  stockRecord.symbol = "IBM";
  OrderData optionRecord = stockRecord;
  optionRecord.instrument = 'C';
  optionRecord.securityKey = "IBM_CALL_19JAN18_150";
  DotOrderImpl stock(&stockRecord);
  DotOrderImpl stockContra(&stockRecord);
  DotOrderImpl option(&optionRecord);
  host->OpenCrossOrder(stock, stockContra);
  host->OpenCrossOrder(option, stock);
  ASSERT_EQ(windows.loads.size(), 2u);
  EXPECT_EQ(windows.loads[0].kind, kStockCrossOrderKind.text);
  EXPECT_EQ(windows.loads[0].first, &stock);
  EXPECT_EQ(windows.loads[0].second, &stockContra);
  EXPECT_EQ(windows.loads[1].kind, kOptionCrossOrderKind.text);
  EXPECT_EQ(windows.loads[1].first, &option);
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The blotter's child order action opens the single child ticket by kind
// with the parent's key; an order without a parent opens none.
TEST_F(DocumentBlotterLogicTest, ChildOrderActionOpensTheSingleTicketWithTheParentsKey) {
  class ChildTicketKinds : public FakeDocumentWindows {
  public:
    void OpenCall(const WindowCall &call) override {
      if (const ChildTicketRequest *asked = call.RequestOf(kSingleChildOrderKind))
        loads.emplace_back(call.Kind(), *asked);
      else if (const ChildTicketRequest *many = call.RequestOf(kMultiChildOrderKind))
        loads.emplace_back(call.Kind(), *many);
      FakeDocumentWindows::OpenCall(call);
    }
    std::vector<std::pair<std::string, ChildTicketRequest>> loads;
  } windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  DotOrderImpl &plain = orders.Make({.sequence = 9});
  host->OpenSingleChildOrder(plain, false);
  EXPECT_TRUE(windows.loads.empty());
  DotOrderImpl &order = orders.Make({.quantity = 1000});
  MasterOrder parent("P1", "IBM", "BUY");
  order.SetMasterOrder(&parent);
  host->OpenSingleChildOrder(order, true);
  ASSERT_EQ(windows.loads.size(), 1u);
  EXPECT_EQ(windows.loads[0].first, kSingleChildOrderKind.text);
  EXPECT_EQ(windows.loads[0].second.parents, std::vector<std::string>{parent.GetKey()});
  EXPECT_TRUE(windows.loads[0].second.street);
  order.SetMasterOrder(nullptr);
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The blotter's booking action opens the currency booking window by kind.
TEST_F(DocumentBlotterLogicTest, BookFxTradeOpensTheBookingWindow) {
  FakeDocumentWindows windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  host->OpenBookFxTrade();
  EXPECT_EQ(windows.openByKind["BookFxTrade"], 1);
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The blotter's option actions open the option chain by kind, on the
// underlying with the series to select.
TEST_F(DocumentBlotterLogicTest, OptionActionsOpenTheOptionChain) {
  class DocumentBlotterLogicChainKinds : public FakeDocumentWindows {
  public:
    void OpenCall(const WindowCall &call) override {
      const auto *request = call.RequestOf(kOptionPointNClickKind);
      const auto *chain = request ? std::get_if<OptionChainOpen>(request) : nullptr;
      if (chain)
        opened.push_back(std::string(call.Kind()) + " " + chain->underlying + " " + chain->series);
      FakeDocumentWindows::OpenCall(call);
    }
    std::vector<std::string> opened;
  } windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  host->OpenOptionPointNClick("IBM", "IBM_CALL_20MAR26_100", nullptr, true, "ACC1");
  host->OpenOptionPointNClick("IBM", "", nullptr, false, "");
  EXPECT_EQ(windows.opened,
            (std::vector<std::string>{"OptionPointNClick IBM IBM_CALL_20MAR26_100", "OptionPointNClick IBM "}));
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The blotter's ticket action on a currency order opens the window of its
// pair filled from the order: the typed amount, value in three days, route.
TEST_F(DocumentBlotterLogicTest, CurrencyOrderOpensItsPairsWindowFilledFromIt) {
  class FxTradeKinds : public FakeDocumentWindows {
  public:
    void OpenCall(const WindowCall &call) override {
      const auto *request = call.RequestOf(kFxTradeWindowKind);
      if (const auto *asked = request ? std::get_if<FxTradeRequest>(request) : nullptr)
        fills.emplace_back(asked->pair, asked->fill);
      FakeDocumentWindows::OpenCall(call);
    }
    std::vector<std::pair<std::string, FxTradeFill>> fills;
  } windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  DotOrderImpl &order = orders.Make({.branch = "XY99",
                                     .quantity = 999595,
                                     .symbol = "EUR/USD",
                                     .account = "FX1",
                                     .extra = "SD-20261222 FQ-1234500.5 CN-FX1 O-USD Z-W"});
  order.SetRoute("ANATFX");
  EXPECT_TRUE(host->OpenFxTradeWindow("EUR/USD", &order));
  ASSERT_EQ(windows.fills.size(), 1u);
  EXPECT_EQ(windows.fills[0].first, "EUR/USD");
  const FxTradeFill &fill = windows.fills[0].second;
  EXPECT_TRUE(fill.fromOrder);
  EXPECT_EQ(fill.enteredQuantity, 1234500);
  EXPECT_TRUE(fill.tPlus3);
  EXPECT_EQ(fill.quantity, 999595);
  EXPECT_EQ(fill.route, "ANATFX");
  EXPECT_EQ(fill.branch, "XY99");
  EXPECT_EQ(fill.account, "FX1");
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The blotter's basket row opens the P&L window of its basket by kind: the
// basket of the row's key, else the one basket of the day with its branch,
// station and id; two such baskets or none open nothing.
TEST_F(DocumentBlotterLogicTest, BasketRowOpensThePLWindowOfItsBasket) {
  class BasketPLKinds : public FakeDocumentWindows {
  public:
    void OpenCall(const WindowCall &call) override {
      if (Basket *const *basket = call.RequestOf(kBasketPLKind))
        opened.push_back({std::string(call.Kind()), *basket});
      FakeDocumentWindows::OpenCall(call);
    }
    std::vector<std::pair<std::string, Basket *>> opened;
  } windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  BasketEngineSource *source = m_doc->Modules().Find<BasketEngineSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->Engine(), nullptr);
  const std::string folder = m_env.File("baskets") + "/";
  std::filesystem::create_directories(folder);
  source->Engine()->MakeCollection(folder);
  BasketCollection *collection = source->Engine()->Collection();
  ASSERT_NE(collection, nullptr);
  const auto add = [&](const char *station, const char *id, int32_t date) {
    std::unique_ptr<Basket> made = collection->MakeBasket();
    made->SetBranch("QAB");
    made->SetStationId(station);
    made->SetBasketId(id);
    made->SetBasketDate(date);
    return collection->Add(std::move(made));
  };
  Basket *ab = add("ST1", "AB", 20260105);
  add("ST1", "AC", 20260105);
  add("ST1", "AC", 20260106);

  struct Case {
    const char *station;
    const char *id;
    int32_t date;
    Basket *opens;
  };
  const Case cases[] = {
      {"ST1", "AB", 20260105, ab}, // the row's key
      {"ST1", "AB", 0, ab},        // the one basket of that id
      {"ST1", "AC", 0, nullptr},   // two of that id: no guess
      {"ST2", "AB", 20260105, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.station) + " " + c.id + " " + std::to_string(c.date));
    windows.opened.clear();
    host->OpenBasketWindow("QAB", c.date, c.station, c.id);
    if (!c.opens) {
      EXPECT_TRUE(windows.opened.empty());
      continue;
    }
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].first, "BasketPL");
    EXPECT_EQ(windows.opened[0].second, c.opens);
  }
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The blotter's list row opens the List Analysis window on that list.
TEST_F(DocumentBlotterLogicTest, ListRowOpensTheListAnalysisWindowOnItsList) {
  class ListAnalysisKinds : public FakeDocumentWindows {
  public:
    void OpenCall(const WindowCall &call) override {
      if (const LiztAnalysisRequest *asked = call.RequestOf(kLiztAnalysisKind))
        askedFor.push_back(std::string(call.Kind()) + " " + asked->listKey + (asked->sendAll ? " send" : ""));
      FakeDocumentWindows::OpenCall(call);
    }
    std::vector<std::string> askedFor;
  } windows;
  m_doc->Side().SetPorts(DocumentPorts{.windows = &windows});
  host->OpenListWindow("QAB", "ST1", "NB");
  EXPECT_EQ(windows.askedFor, (std::vector<std::string>{"LiztAnalysis QAB_ST1_NB"}));
  m_doc->Side().SetPorts(DocumentPorts{});
}

// The chain follows the acknowledged replace links before the requested.
TEST_F(DocumentBlotterLogicTest, ChainLinksPreferAcknowledgedReplaces) {
  DotOrderImpl &middle = orders.Make({.sequence = 2});
  DotOrderImpl &requested = orders.Make({.sequence = 3});
  DotOrderImpl &acknowledged = orders.Make({.sequence = 4});
  DotOrderImpl &first = orders.Make({.sequence = 1});
  EXPECT_EQ(host->NextInChain(middle), nullptr);
  EXPECT_EQ(host->PreviousInChain(middle), nullptr);
  middle.SetReplacingOrder(&requested);
  middle.SetReplacedOrder(&first);
  EXPECT_EQ(host->NextInChain(middle), &requested);
  EXPECT_EQ(host->PreviousInChain(middle), &first);
  middle.SetReplacingOrderAck(&acknowledged);
  EXPECT_EQ(host->NextInChain(middle), &acknowledged);
}

// A stingy change waits as the order's parked change: the new price, the
// order's route and items, and what was open and done at the request, for
// the order's "UR OUT" to send.
TEST_F(DocumentBlotterLogicTest, StingyChangeIsParkedForTheOrdersOut) {
  auto *appliers = m_doc->Modules().Find<OrderAppliers>();
  ASSERT_NE(appliers, nullptr);
  DotOrderImpl &order =
      orders.Make({.sequence = 7, .quantity = 500, .extra = "S-ST1 P-0.02 I-0.05 M-100", .executed = 200});
  order.SetRoute("INET");
  order.SetTimeInForce("DAY");
  NewOrderRequest request;
  ASSERT_TRUE(host->BuildChangeRequest(order, "20.5", request));
  host->StoreStingyResend(order, request);
  const auto &parked = appliers->CustomChanges();
  ASSERT_EQ(parked.count(order.GetOrderKey()), 1u);
  const CustomChangeRecord &record = parked.at(order.GetOrderKey());
  EXPECT_EQ(record.changed, &order);
  EXPECT_EQ(record.route, "INET");
  EXPECT_EQ(record.priceText, "20.50");
  EXPECT_EQ(record.timeInForce, "DAY");
  EXPECT_EQ(record.peg, "0.02");
  EXPECT_EQ(record.discretion, "0.05");
  EXPECT_EQ(record.maxShow, "100");
  EXPECT_EQ(record.quantityChange, 0);
  EXPECT_EQ(record.leavesAtRequest, 300);
  EXPECT_EQ(record.executedAtRequest, 200);
}

// A strategy made from the template goes onto the parent through the
// strategy manager once its step made it: driven by the driver named, and
// for a partial quantity in place of the strategy the parent had.
TEST_F(DocumentBlotterLogicTest, AttachedStrategyTakesTheDriverAndThePartialQuantity) {
  DotOrderImpl &order = orders.Make({.quantity = 1000});
  MasterOrder parent("P1", "IBM", "BUY");
  order.SetMasterOrder(&parent);
  StrategyTemplate_VWAP loose(nullptr);
  EXPECT_FALSE(host->AttachStrategy(order, loose, {})) << "no strategy manager yet";
  m_doc->Modules().RunStep(StartupStep::kStrategyManager);
  m_doc->Modules().RunStep(StartupStep::kStrategyTemplates);
  auto *strategies = m_doc->Modules().Find<StrategyManagerSource>();
  ASSERT_TRUE(strategies && strategies->Manager() && strategies->Manager()->GetTemplateManager());
  EXPECT_FALSE(host->AttachStrategy(order, loose, {})) << "a template of no manager";
  StrategyTemplate_VWAP vwap(strategies->Manager()->GetTemplateManager());

  ASSERT_TRUE(host->AttachStrategy(order, vwap, {.driven = true, .driver = "P9"}));
  ASSERT_EQ(parent.GetStrategyCount(), 1u);
  auto *first = dynamic_cast<Strategy_VWAP *>(parent.zget_pStrategy());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_firstSettings.m_TrackLizt_ID, "P9");
  EXPECT_EQ(first->GetMasterOrder(), &parent);

  ASSERT_TRUE(host->AttachStrategy(order, vwap, {.partialQuantity = 600}));
  ASSERT_EQ(parent.GetStrategyCount(), 1u);
  auto *partial = dynamic_cast<Strategy *>(parent.zget_pStrategy());
  ASSERT_NE(partial, nullptr);
  EXPECT_EQ(partial->m_PartialQuantity, 600);
  parent.RemoveStrategy(false);
}

// The blotter's adjust hooks: VWAP strategies of equal settings go into one
// window, one working in odd lots leads its group, a strategy's open window
// is told in its facts, and a group is asked of the window opener.
TEST_F(DocumentBlotterLogicTest, AdjustHooksGroupEqualVwapStrategies) {
  dov::ScopedTraceLines trace;
  m_doc->Modules().RunStep(StartupStep::kStrategyManager);
  m_doc->Modules().RunStep(StartupStep::kStrategyTemplates);
  auto *strategies = m_doc->Modules().Find<StrategyManagerSource>();
  ASSERT_TRUE(strategies && strategies->Manager() && strategies->Manager()->GetTemplateManager());
  StrategyTemplate_VWAP vwap(strategies->Manager()->GetTemplateManager());
  DotOrderImpl &plain = orders.Make({.sequence = 30});
  DotOrderImpl &firstOrder = orders.Make({.sequence = 31, .quantity = 1000});
  DotOrderImpl &secondOrder = orders.Make({.sequence = 32, .quantity = 1000});
  MasterOrder firstParent("P1", "IBM", "BUY");
  MasterOrder secondParent("P2", "IBM", "BUY");
  firstOrder.SetMasterOrder(&firstParent);
  secondOrder.SetMasterOrder(&secondParent);
  ASSERT_TRUE(host->AttachStrategy(firstOrder, vwap, {}));
  ASSERT_TRUE(host->AttachStrategy(secondOrder, vwap, {}));
  auto *first = dynamic_cast<Strategy_VWAP *>(firstParent.zget_pStrategy());
  auto *second = dynamic_cast<Strategy_VWAP *>(secondParent.zget_pStrategy());
  ASSERT_TRUE(first && second);

  EXPECT_TRUE(host->CanAdjustTogether(firstOrder, secondOrder));
  EXPECT_FALSE(host->CanAdjustTogether(firstOrder, plain));
  second->m_firstSettings.PercentGoAlong = 12;
  EXPECT_FALSE(host->CanAdjustTogether(firstOrder, secondOrder));

  EXPECT_FALSE(host->LeadsAdjustGroup(firstOrder));
  first->m_secondSettings.UseOddLotSizes = true;
  first->m_run.m_MasterTotalQuantity = first->m_secondSettings.m_OddLotQuantityThreshold - 1;
  EXPECT_TRUE(host->LeadsAdjustGroup(firstOrder));
  EXPECT_FALSE(host->LeadsAdjustGroup(plain));

  EXPECT_FALSE(host->ParentStrategyOf(firstOrder)->hasAdjustWindow);
  first->m_pOpenDialog = 41;
  EXPECT_TRUE(host->ParentStrategyOf(firstOrder)->hasAdjustWindow);
  first->m_pOpenDialog = 0;

  // Until the frame's windows stand in, the document's opener says it could
  // open none.
  EXPECT_FALSE(host->OpenAdjustWindow({&firstOrder, &plain}));
  EXPECT_TRUE(host->OpenAdjustWindow({&firstOrder, &secondOrder}));
  EXPECT_TRUE(trace.Has("DoAdjustStrategy2 - Could not create dialog (2 strategies)"));
  EXPECT_TRUE(host->OpenAdjustWindow({&firstOrder}));
  EXPECT_TRUE(trace.Has("OnAdjustStrategy()  Dialog Create failed!!"));
  firstParent.RemoveStrategy(false);
  secondParent.RemoveStrategy(false);
}

} // namespace
} // namespace qel
