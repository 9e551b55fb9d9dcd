// The blotter's share totals over a day of 100,000 orders: 80,000 stock
// orders, 10,000 options, 5,000 bonds and 5,000 currency orders; 5,000 of the
// stock orders are children and 1,000 are parents; a tenth of the rows sit
// on the done tab, a few are filtered out or foreign. Three in four orders
// have executions.
//   CalculateShareTotals: one recomputation of the totals of the open tab
//     (the change flag set before each call, the clock moved past the
//     interval), the orders' classes summed and both texts built.
//   CancelSelectedOrders: 1,000 selected open stock orders cancelled at once
//     (the group question answered Yes): each order's cancel handed to the
//     host's send path, which records it as the router client would get it.
//   CancelSelectedOrdersThroughTheSendPath: the same cancel of 1,000 selected
//     open stock orders through the document's own blotter logic: the rows
//     are the document's registry rows, each cancel runs the real send path
//     and its checks (the permission, the destination table, the credit
//     session) to the router link, which records what the router client
//     would get (a NYSE-listed stock on NYSE: the balance form, "CXL BAL"). Fresh orders are opened for each run (not
//     timed), so every run cancels open orders.
// Each run checks its end (the counted orders and the traded text; one
// cancel per selected order, in the selection's order); a wrong end fails
// the run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/blotter/document/DocumentBlotterRows.h"
#include "app/blotter/logic/BlotterLogicModule.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/logic/testing/FakeBlotterLogicHost.h"
#include "app/blotter/logic/testing/ListedOrders.h"
#include "app/blotter/olvItemManager.h"
#include "app/blotter/testing/FakeBlotter.h"
#include "app/blotter/testing/TestOrders.h"
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "bench/SendingDocument.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"

using namespace qel;

namespace {

constexpr int kOrders = 100000;
constexpr int64_t kSecond = 10'000'000;

class TabRow : public TestOrderRow {
public:
  using olvItem::SetTab;
  using TestOrderRow::TestOrderRow;
};

struct Day {
  Day() : manager(&document, &view, factory, BlotterSettings{}), logic(host.Roles()) {
    host.send.orders = &list;
    host.send.securities.Add("EUR/USD", SecurityFactsKind::kCurrency).currency = "EUR";
    host.send.rates["EUR/USD"] = 1.1;
    for (int i = 0; i < kOrders; ++i) {
      const int slot = i % 20;
      TestOrderSpec spec;
      spec.sequence = i + 1;
      spec.quantity = 100 + (i % 10) * 100;
      spec.symbol = slot == 18 ? "EUR/USD" : "S" + std::to_string(i % 500);
      spec.executed = i % 4 == 3 ? 0 : spec.quantity / (1 + i % 3);
      DotOrderImpl &order = orders.Make(spec);
      order.SetInstrumentLetter(slot < 16 ? 'S' : slot == 16 ? 'C' : slot == 17 ? 'P' : slot == 18 ? '$' : 'B');
      order.SetAveragePrice(slot == 18 ? 1.25 : 20);
      if (i % 20 == 1) {
        children.push_back(std::make_unique<SlaveOrder>(spec.quantity, nullptr, 0));
        order.SetSlaveOrder(children.back().get());
      } else if (i % 100 == 2) {
        parents.push_back(std::make_unique<MasterOrder>("P" + std::to_string(i), spec.symbol, "BUY"));
        order.SetMasterOrder(parents.back().get());
      }
      rows.push_back(std::make_unique<TabRow>(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder));
      TabRow &row = *rows.back();
      row.SetTab(i % 10 == 5 ? kTabDone : kTabOpen);
      row.SetFilteredOut(i % 500 == 7);
      row.SetForeign(i % 700 == 8);
      order.SetBlotterItem(&row);
      list.orders.push_back(&order);
    }
  }

  FakeBlotterDocument document;
  FakeBlotterView view;
  FakeItemFactory factory;
  olvItemManager manager;
  FakeBlotterLogicHost host;
  olvBusinessLogic logic;
  ListedOrders list;
  TestOrders orders;
  std::vector<std::unique_ptr<TabRow>> rows;
  std::vector<std::unique_ptr<SlaveOrder>> children;
  std::vector<std::unique_ptr<MasterOrder>> parents;
};

void CalculateShareTotals(benchmark::State &state) {
  Day day;
  uint32_t counted = 0;
  std::string open;
  std::string traded;
  for (auto _ : state) {
    day.host.fileTime += 60 * kSecond;
    day.logic.SetShareTotalsStale(true);
    counted = day.logic.CalculateShareTotals(open, traded);
    benchmark::DoNotOptimize(counted);
  }
  // Parents, filtered, foreign and done rows left out.
  uint32_t expected = 0;
  for (int i = 0; i < kOrders; ++i)
    if (!(i % 100 == 2 && i % 20 != 1) && i % 500 != 7 && i % 700 != 8 && i % 10 != 5)
      ++expected;
  if (counted != expected || traded.rfind("Equities: ", 0) != 0 || traded.find("  FX: USD ") == std::string::npos ||
      open.find("  Bonds: ") == std::string::npos)
    state.SkipWithError(("wrong totals: " + std::to_string(counted) + " " + traded + " / " + open).c_str());
  state.counters["orders"] = counted;
}
BENCHMARK(CalculateShareTotals)->Unit(benchmark::kMillisecond);

constexpr int kSelected = 1000;

void CancelSelectedOrders(benchmark::State &state) {
  FakeBlotterDocument document;
  FakeBlotterView view;
  FakeItemFactory factory;
  olvItemManager manager(&document, &view, factory, BlotterSettings{});
  FakeBlotterLogicHost host;
  olvBusinessLogic logic(host.Roles());
  TestOrders orders;
  std::vector<std::unique_ptr<TestOrderRow>> rows;
  olvRowList selection;
  for (int i = 0; i < kSelected; ++i) {
    TestOrderSpec spec;
    spec.sequence = i + 1;
    spec.quantity = 100 + (i % 10) * 100;
    spec.symbol = "S" + std::to_string(i % 500);
    spec.executed = i % 3 == 0 ? spec.quantity / 2 : 0;
    DotOrderImpl &order = orders.Make(spec);
    rows.push_back(std::make_unique<TestOrderRow>(manager, &manager.GetRoot(), &order, kOlvStandAloneOrder));
    order.SetBlotterItem(rows.back().get());
    selection.push_back(rows.back().get());
  }
  host.confirmCancel = true;
  host.answerYes = true;
  host.calls.reserve(kSelected + 1);
  for (auto _ : state) {
    state.PauseTiming();
    host.calls.clear();
    host.questions.clear();
    state.ResumeTiming();
    logic.CancelOrders(selection);
    benchmark::DoNotOptimize(host.calls.data());
  }
  size_t cancels = 0;
  bool inOrder = true;
  for (const std::string &call : host.calls) {
    if (call.rfind("cancel ", 0) != 0)
      continue;
    inOrder = inOrder && call == "cancel " + selection[cancels]->GetOrder()->GetOrderKey();
    ++cancels;
  }
  if (cancels != kSelected || !inOrder || host.questions.size() != 1)
    state.SkipWithError(("wrong cancels: " + std::to_string(cancels) + (inOrder ? "" : " out of order")).c_str());
  state.counters["cancels"] = static_cast<double>(cancels);
}
BENCHMARK(CancelSelectedOrders)->Unit(benchmark::kMillisecond);

// The router client as the send path sees it: what it is handed is kept, the
// socket is not written.
class RecordingRouterLink : public OrderRouterLink {
public:
  int Transmit(const std::string &destination, char type, const std::string &body) override {
    sent.push_back({destination, type, body});
    return 0;
  }
  void RunTimerDuty() override {}
  struct Sent {
    std::string destination;
    char type;
    std::string body;
  };
  std::vector<Sent> sent;
};

void CancelSelectedOrdersThroughTheSendPath(benchmark::State &state) {
  // The group question is not asked: the cancels go out at once.
  dov::WriteIniInt("Input", "ConfirmCancel", 0);
  RecordingRouterLink link;
  SendingDocument sending(link);
  CBarDoc &doc = *sending.doc;
  BlotterLogicModule *module = doc.Modules().Find<BlotterLogicModule>();
  DocumentBlotterRows *registry = doc.Modules().Find<DocumentBlotterRows>();
  olvBusinessLogic *logic = module ? module->Logic() : nullptr;
  if (!logic || !registry || !registry->Manager()) {
    state.SkipWithError("the document has no blotter logic or rows");
    return;
  }
  plat::SystemTime now{};
  dov::GetNewYorkSystemTime(now);
  const int32_t today = (now.wYear % 100) * 10000 + now.wMonth * 100 + now.wDay;
  int32_t sequence = 0;
  olvRowList selection;
  size_t cancels = 0;
  bool inOrder = true;
  for (auto _ : state) {
    state.PauseTiming();
    selection.clear();
    link.sent.clear();
    for (int i = 0; i < kSelected; ++i) {
      DotOrder *order = doc.Desk().MainOrders().AddNewOrder("ABC", ++sequence, today, "DAY", nullptr);
      order->SetSide("BUY");
      order->SetQuantity(100 + (i % 10) * 100);
      order->SetSymbol("IBM");
      order->SetPriceText("25.45");
      order->SetRoute("NYSE");
      order->SetAccount("ACC1");
      order->SetCapacityLetter('A');
      order->GetOrderData()->itemS = "STA1";
      order->GetOrderData()->trader = "TRADER1";
      registry->AddOrder(*order);
      olvItem *row = registry->Manager()->FindItemByOrder(order);
      if (!row) {
        state.SkipWithError("an order has no blotter row");
        return;
      }
      selection.push_back(row);
    }
    state.ResumeTiming();
    logic->CancelOrders(selection);
    benchmark::DoNotOptimize(link.sent.data());
    state.PauseTiming();
    // One cancel per selected order, in the selection's order.
    cancels = 0;
    for (const RecordingRouterLink::Sent &sent : link.sent) {
      if (sent.body.find("\nCXL BAL BUY\n") == std::string::npos)
        continue;
      const std::string key = "RE ABC " + std::to_string(sequence - kSelected + 1 + static_cast<int>(cancels)) + "/";
      inOrder = inOrder && sent.body.find(key) != std::string::npos;
      ++cancels;
    }
    if (cancels != kSelected || !inOrder)
      break;
    state.ResumeTiming();
  }
  if (cancels != kSelected || !inOrder) {
    const std::string first = link.sent.empty() ? std::string("nothing sent") : link.sent.front().body;
    state.SkipWithError(
        ("wrong cancels: " + std::to_string(cancels) + (inOrder ? "" : " out of order") + "; " + first).c_str());
  }
  state.counters["cancels"] = static_cast<double>(cancels);
}
BENCHMARK(CancelSelectedOrdersThroughTheSendPath)->Unit(benchmark::kMillisecond);

} // namespace
