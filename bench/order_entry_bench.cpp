// Order entry: the request a trader's order becomes, as a hot-key template
// is stored and read back.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/foundation/NewOrderRequest.h"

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

} // namespace
