// Order entry: the request a trader's order becomes, as a hot-key template
// is stored and read back; and a filled order-entry bar's Enter, through the
// document's send path, to the message handed to the router client.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/FrameOrderEntry.h"
#include "app/ui/windows/OrderBar.h"
#include "bench/RunFolder.h"
#include "bench/SendingDocument.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"

namespace {

// A filled hot-key template: an option buy with its instructions and items.
qel::NewOrderRequest FilledTemplate() {
  qel::NewOrderRequest request;
  request.SetBranch("BR1");
  request.SetSideText("BUY");
  request.SetQuantity(500);
  request.SetSymbol("IBM");
  request.SetCall(1);
  request.SetMaturity(17, 1, 2027);
  request.SetStrike(150);
  request.SetTimeInForce("DAY");
  request.SetCapacity('A');
  request.SetCustomer("ACCOUNT1");
  request.SetTrader("TRADER1");
  request.SetRoute("DEFAULT");
  request.SetPriceText("2.35");
  request.SetLocate("SELFLOC");
  request.SetMinQuantity("100");
  request.SetOrderTextField8("200");
  request.SetAllOrNone(1);
  request.SetStation("ST42");
  request.FormatCustomerExtra("ST42");
  return request;
}

// Written to its stored image and read back into another request, as the
// hot-key settings do for every key.
void BM_RequestImageWrittenAndReadBack(benchmark::State &state) {
  const qel::NewOrderRequest source = FilledTemplate();
  qel::NewOrderRequest back;
  for (auto _ : state) {
    const qel::NewOrderRequest::Image image = source.ToImage();
    benchmark::DoNotOptimize(image.data());
    if (!back.FromImage(image.data(), image.size()))
      std::abort();
    benchmark::ClobberMemory();
  }
  if (back.ToImage() != source.ToImage() || back.GetQuantity() != 500 || back.GetMinQuantity() != "100")
    state.SkipWithError("the image did not read back to the same request");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RequestImageWrittenAndReadBack);

// Enter on a filled bar (Retain Order Data checked, so the fields stay for
// the next Enter) with the confirmation off and the credit server up: the
// bar's checks, the request, the send path and the dialect message; the six
// send checks real (scripted:0: ACC1 is the trader's own account) or
// scripted to pass (scripted:1). The trader's pace (600 ms between two
// Enters, outside the timing) keeps the rate limit out of the figure; only
// new orders count.
void BM_OrderBarEnterToRouterClient(benchmark::State &state) {
  // The run's own folder: the router messages a run received are remembered
  // there, and a later or a parallel run would take them as repeats.
  const qel::RunFolder folder("qel_order_entry_bench");
  dov::CreateBugFileIfMissing();
  dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
  {
    qel::NewOrderTally link;
    qel::TraderPace pace;
    qel::SendingDocument sending(link, state.range(0) ? qel::SendChecks::kScriptedToPass : qel::SendChecks::kReal);
    std::unique_ptr<qel::CBarDoc> &doc = sending.doc;
    qel::ScriptedOrderCommandDialogs dialogs;
    qel::ScriptedOrderEntryDialogs entryDialogs;

    qel::COrderBar bar;
    const qel::FrameDocumentRoles roles = qel::FindFrameDocumentRoles(*doc);
    qel::FrameOrderEntry view(*doc, roles, bar,
                              qel::FrameOrderEntry::Links{.entryDialogs = &entryDialogs, .commandDialogs = &dialogs});
    bar.SetView(&view);
    view.AddRoute("NYSE");
    bar.SelectRoute("NYSE");
    bar.SetChecked(qel::COrderBar::kRetainOrderData, true);
    bar.TypeChar(qel::COrderBar::kSideWord, 'B', 0);
    bar.SetFieldText(qel::COrderBar::kQuantity, "300");
    bar.SetFieldText(qel::COrderBar::kSymbol, "IBM");
    bar.OnKillFocusSymbol();
    bar.SetFieldText(qel::COrderBar::kPrice, "25.5");
    bar.OnSelChangeAccount("ACC1");
    bar.SelectRoute("NYSE");
    bar.OnSelChangeRoute();

    for (auto _ : state) {
      state.PauseTiming();
      pace.Next();
      state.ResumeTiming();
      bar.m_strTif = "DAY ";
      bar.SendOrder();
    }
    if (link.orders != static_cast<int64_t>(state.iterations()) || link.others != 0 || !dialogs.confirmed.empty())
      state.SkipWithError("an Enter did not hand exactly one order to the router client");
    state.SetItemsProcessed(state.iterations());
    bar.SetView(nullptr);
    doc.reset();
    qel::SetActiveDocumentSource({});
  }
}
BENCHMARK(BM_OrderBarEnterToRouterClient)->ArgName("scripted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
