// The option and currency quote path of the station: five-field update
// frames through the upstream session's receive step, into the topic and its
// option record, to the option quote processor and on to the securities,
// which post to their listening windows. Per update, on one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/testing/FakeOptionQuoteHost.h"
#include "app/marketdata/securities/OptionSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/testing/FakePriceFeed.h"
#include "app/marketdata/securities/testing/Tarv4Payload.h"
#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps4/Ps4Publisher.h"
#include "platform/loop/ManualLoop.h"

namespace {

// A type-0 frame: the topic name and five moving fields.
std::string Frame(const std::string &topic, int i) {
  const double bid = 1.05 + (i % 50) * 0.05;
  std::string frame(1, '\0');
  dov::AppendLengthPrefixed(frame, topic);
  frame += qel::Tarv4Payload()
               .Num(106, bid)
               .Num(104, bid + 0.05)
               .Whole(107, static_cast<uint32_t>(3 + i % 7))
               .Whole(105, static_cast<uint32_t>(5 + i % 3))
               .Num(111, bid + 0.02)
               .Bytes();
  return frame;
}

// Arg: the number of option series the station watches, each with two
// listening windows; the updates go round them.
void BM_OptionUpdatePath(benchmark::State &state) {
  dov::SetBugOutTraceLevel(0);
  char pattern[] = "/tmp/optfeed-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern) ? pattern : "";
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  {
    qel::FakeOptionQuoteHost host;
    qel::FakeQuoteEntitlements entitlements;
    entitlements.Set(qel::QuoteService::Options);
    entitlements.Set(qel::QuoteService::Currencies);
    qel::Securities securities;
    securities.SetEntitlements(&entitlements);
    qel::InstallOptionFeedKinds(securities);
    qel::COptionFutureQuoteProcessor processor(host, folder);
    processor.SetSecuritiesSink(&securities);
    long posts = 0;
    const plat::WindowId window = loop.CreateWindow([&posts](plat::WindowId, uint32_t, plat::WParam, plat::LParam) {
      ++posts;
      return plat::LResult{0};
    });

    const int series = static_cast<int>(state.range(0));
    std::vector<std::string> frames;
    for (int i = 0; i < series; ++i) {
      char name[48];
      std::snprintf(name, sizeof name, "R%03d_%s_JAN18_%d", i / 20, i % 2 ? "CALL" : "PUT", 100 + (i % 20) * 5);
      qel::Security *s = securities.FindOrAdd(name, nullptr, qel::kKindOption, false);
      s->Advise(window, 2 * i);
      s->Advise(window, 2 * i + 1);
    }
    for (int round = 0; round < 4; ++round)
      for (int i = 0; i < series; ++i) {
        char name[48];
        std::snprintf(name, sizeof name, "R%03d_%s_JAN18_%d", i / 20, i % 2 ? "CALL" : "PUT", 100 + (i % 20) * 5);
        frames.push_back(Frame(name, round * series + i));
      }
    dov::ps4Publisher *up = processor.Manager().CreatePublisher();

    size_t at = 0;
    for (auto _ : state) {
      const std::string &f = frames[at];
      up->Receive(f.data(), f.size());
      if (++at == frames.size()) {
        at = 0;
        // The windows take their posts between bursts, as the loop would.
        state.PauseTiming();
        loop.RunPending();
        state.ResumeTiming();
      }
    }
    loop.RunPending();
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(posts);
    processor.Manager().Shutdown();
  }
  plat::ClearLoop(&loop);
  if (!folder.empty())
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OptionUpdatePath)->Arg(1000);

} // namespace
