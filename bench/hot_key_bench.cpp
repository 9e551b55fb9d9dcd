// Hot keys: a key pressed in a trading window, from its command to the
// order message handed to the router client; and the document's stored
// templates of all 84 keys read at start-up.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/testing/ScriptedSendSteps.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "app/positions/testing/FakeSecurityFacts.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/hotkeys/HotKeyMixin.h"
#include "app/trading/hotkeys/HotKeySettings.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "bench/RunFolder.h"
#include "bench/SendingDocument.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"

namespace {

// Runs the benchmark body in a working folder of the run's own (the settings
// file lives there) and goes back afterwards.
class HotKeyBenchFolder {
public:
  explicit HotKeyBenchFolder(const char *name) : m_folder(name) { dov::CreateBugFileIfMissing(); }

private:
  qel::RunFolder m_folder;
};

// A market buy of 300 for ACC1 through NYSE, the way the hot-key window
// saves one.
qel::NewOrderRequest HotKeyBenchTemplate(int quantity) {
  qel::NewOrderRequest request;
  request.SetBranch("ABC");
  request.SetSideText("BUY");
  request.SetQuantity(quantity);
  request.SetTimeInForce("DAY");
  request.SetCapacity('A');
  request.SetCustomer("ACC1");
  request.SetTrader("TRADER1");
  request.SetRoute("NYSE");
  request.SetFlag(qel::kReqMarket, 1);
  return request;
}

// A stock window on IBM whose send goes to the document.
class HotKeyBenchWindow : public qel::HotKeyMixin {
public:
  explicit HotKeyBenchWindow(qel::CBarDoc &doc) : HotKeyMixin(true), m_doc(doc) {}
  bool MayUseHotKeys() override { return true; }
  void SetHotKeySide(int) override {}
  void SetHotKeyQuantity(int) override {}
  void SetHotKeyMaxShowMinQuantity(int, int) override {}
  const qel::Security *GetHotKeySecurity() override { return nullptr; }
  void SetHotKeyPrice(const std::string &) override {}
  void SetHotKeyOB(bool) override {}
  void SetHotKeyRoute(const std::string &) override {}
  void SetHotKeyStrategy(const std::string &) override {}
  void SetHotKeyAccount(const std::string &) override {}
  void SetHotKeyTimeInForce(const std::string &) override {}
  void SetHotKeyCustomerExtra(const std::string &) override {}
  void SetHotKeyOpenClose(char) override {}
  bool SendHotKeyOrder(const std::string &key) override { return m_doc.SendHotKeyOrder(key, "IBM"); }
  void ShowHotKeyError(const std::string &, const std::string &) override { ++errors; }
  int errors = 0;

private:
  qel::CBarDoc &m_doc;
};

// Alt+B in a stock window: the three guards read from the settings file,
// the document's hot-key send, the send path and the dialect message; the
// six send checks real (scripted:0) or scripted to pass (scripted:1). The
// trader's pace (600 ms between two keys, outside the timing) keeps the rate
// limit out of the figure; only new orders count.
void BM_HotKeyCommandToRouterClient(benchmark::State &state) {
  HotKeyBenchFolder folder("qel_hot_key_bench_send");
  dov::WriteIniInt("Rir", "ConfirmOrderTransmit", 0);
  const qel::NewOrderRequest stored = HotKeyBenchTemplate(300);
  qel::SaveHotKeySettings("ALTB", {.request = &stored,
                                   .strategy = "",
                                   .securityType = 1,
                                   .description = "bench",
                                   .disabled = false,
                                   .loadOnly = false});
  qel::NewOrderTally link;
  qel::TraderPace pace;
  qel::SendingDocument sending(link, state.range(0) ? qel::SendChecks::kScriptedToPass : qel::SendChecks::kReal);
  std::unique_ptr<qel::CBarDoc> &doc = sending.doc;
  if (!doc->Tables().LoadHotKeys() || !doc->Tables().hotKeys.count("ALTB"))
    state.SkipWithError("the stored key was not read");
  HotKeyBenchWindow window(*doc);
  const int command = qel::HotKeyCommandOfKey('B', qel::HotKeyModifier::kAlt);
  for (auto _ : state) {
    state.PauseTiming();
    pace.Next();
    state.ResumeTiming();
    window.OnHotKeyCommand(command);
  }
  if (link.orders != static_cast<int64_t>(state.iterations()) || link.others != 0 || window.errors != 0)
    state.SkipWithError("a key press did not hand exactly one order to the router client");
  state.SetItemsProcessed(state.iterations());
  doc.reset();
  qel::SetActiveDocumentSource({});
}
BENCHMARK(BM_HotKeyCommandToRouterClient)->ArgName("scripted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The start-up read of a settings file holding all 84 keys with their six
// sections each: every template's image checked and decoded, its strategy
// and type read.
void BM_LoadDocumentHotKeysAtStartup(benchmark::State &state) {
  HotKeyBenchFolder folder("qel_hot_key_bench_load");
  int n = 0;
  for (const qel::HotKeyCommand &command : qel::HotKeyAccelerators()) {
    const qel::NewOrderRequest stored = HotKeyBenchTemplate(100 + n++);
    qel::SaveHotKeySettings(command.name, {.request = &stored,
                                           .strategy = "",
                                           .securityType = 1 + n % 2,
                                           .description = "key " + command.name,
                                           .disabled = false,
                                           .loadOnly = false});
  }
  size_t loaded = 0;
  for (auto _ : state) {
    qel::StartupTables tables;
    if (!tables.LoadHotKeys())
      state.SkipWithError("reading stopped at a fault");
    loaded = tables.hotKeys.size();
    benchmark::DoNotOptimize(loaded);
  }
  if (loaded != 84)
    state.SkipWithError(("not every stored key was read: " + std::to_string(loaded)).c_str());
  state.SetItemsProcessed(state.iterations() * 84);
}
BENCHMARK(BM_LoadDocumentHotKeysAtStartup)->Unit(benchmark::kMillisecond);

} // namespace
