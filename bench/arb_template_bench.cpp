// ArbTemplate::LoadAll of a settings file holding all 3,000 template lines:
// one read of the "ArbOrder2" section, each line parsed, its legs subscribed
// and its customers offered, as the document does at start-up. The file sits
// in a scratch folder of the bench's own (the working folder while it runs),
// removed at the end.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/IniPairSettings.h"
#include "app/tools/pairs/testing/FakePairServices.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"

namespace {

class ScratchWorkingFolder {
public:
  ScratchWorkingFolder() {
    char pattern[] = "/tmp/arb_template_bench_XXXXXX";
    if (mkdtemp(pattern)) {
      m_folder = pattern;
      m_previous = std::filesystem::current_path();
      std::filesystem::current_path(m_folder);
    }
  }
  ~ScratchWorkingFolder() {
    if (m_folder.empty())
      return;
    std::error_code ignored;
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_folder, ignored);
  }
  bool Ready() const { return !m_folder.empty(); }

private:
  std::string m_folder;
  std::filesystem::path m_previous;
};

// A line as the template window writes it, different for each number.
std::string TemplateLine(int n) {
  qel::ArbTemplate t("Window" + std::to_string(n));
  t.m_item1.SetSymbol("SYM" + std::to_string(n));
  t.m_item2.SetSymbol(n % 4 == 0 ? "IBM_CALL_19JAN27_" + std::to_string(100 + n % 50) + "_OPEN"
                                 : "OTH" + std::to_string(n));
  t.m_item1.m_side = '1';
  t.m_item2.m_side = '5';
  t.m_item1.m_quantityType = 3;
  t.m_item1.m_quantityAmount = 500;
  t.m_item2.m_quantityType = 4;
  t.m_item2.m_quantityAmount = 50;
  t.m_item1.m_priceType = 4;
  t.m_item2.m_priceType = 5;
  t.m_bidAskLastSymbol1 = 1;
  t.m_bidAskLastSymbol2 = 2;
  t.m_minusDividedBy = 1;
  t.m_comparison = 4;
  t.m_requiredSpread = 0.25 * (n % 8);
  t.m_cashComponentSymbol1 = -1.5;
  t.m_customer1 = "ACC" + std::to_string(n % 40);
  t.m_customer2 = "ACC" + std::to_string(n % 30);
  t.m_route1 = "NSDQ";
  t.m_route2 = "ARCA";
  t.m_description = "Pair number " + std::to_string(n);
  t.m_fxTypeSymbol1 = 1;
  t.m_item1.m_forcedCurrency = n % 5 == 0 ? "EUR" : "";
  return t.Format();
}

// The fake station with the settings file's store.
class FileHost : public qel::FakePairHost {
public:
  qel::PairSettingsStore &GetSettings() override { return m_store; }

private:
  qel::IniPairSettings m_store;
};

void BM_LoadAll3000Templates(benchmark::State &state) {
  dov::SetBugOutTraceLevel(-1);
  ScratchWorkingFolder folder;
  if (!folder.Ready()) {
    state.SkipWithError("no scratch folder");
    return;
  }
  {
    std::ofstream file(dov::GetIniPath(), std::ios::trunc);
    file << "[Rir]\nConfirmOrderTransmit=1\n[ArbOrder2]\n";
    for (int n = 0; n < qel::kArbTemplateKeyCount; ++n)
      file << "Window" << n << "=" << TemplateLine(n) << "\n";
    file << "[ArbOrder]\nGroupID=AAAB\n";
  }
  int loaded = 0;
  for (auto _ : state) {
    FileHost host;
    qel::ArbTemplateCollection collection(host);
    loaded = qel::ArbTemplate::LoadAll(collection);
    benchmark::DoNotOptimize(collection.Templates().size());
  }
  if (loaded != qel::kArbTemplateKeyCount)
    state.SkipWithError("not every template was loaded");
}
BENCHMARK(BM_LoadAll3000Templates)->Unit(benchmark::kMillisecond);

} // namespace
