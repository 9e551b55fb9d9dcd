// The station parses every router message of the day at start-up and writes
// every order it sends: parse and format of the order dialect, in messages
// per second on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/ZovevFix.h"

namespace {

// An execution report of 20 fields, as the router sends it.
const char kReportElement[] =
    "<DOVFIX 11=\"a15-ABC-1234\" 35=\"8\" 150=\"1\" 39=\"1\" 17=\"EX20260105-000123\" 49=\"ROUTER01\" "
    "56=\"STATION1\" 52=\"20260105-14:30:05.123\" 60=\"20260105-14:30:05\" 54=\"1\" 38=\"1000\" 55=\"IBM\" "
    "40=\"2\" 44=\"25.500000\" 32=\"300\" 31=\"25.490000\" 151=\"700\" 59=\"0\" 128=\"NYSE\" 10043=\"0\" "
    "58=\"Partial fill at the bid\"/>";

const char kOrderElement[] =
    "<DOVFIX 11=\"a15-ABC-1235\" 128=\"NYSE\" 10033=\"ABC\" 10034=\"1235\" 60=\"20260105-14:30:05\" 54=\"1\" "
    "38=\"100\" 55=\"IBM\" 40=\"2\" 44=\"25.500000\" 59=\"0\" 47=\"A\" 1=\"ACC1\" 79=\"ALLOC\" 50=\"TRADER1\" "
    "35=\"D\" 11000=\"T-ALLOC TA-TRADER1\"/>";

std::string RawOf(const char* element) {
  dov::CDovFix msg;
  msg.Parse(element, false);
  std::string raw;
  msg.Format(raw, true);
  return raw;
}

void SetRate(benchmark::State& state) {
  state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A fresh message per router message, as the document does.
void BM_ParseReport(benchmark::State& state) {
  bool raw = state.range(0) != 0;
  std::string text = raw ? RawOf(kReportElement) : kReportElement;
  for (auto _ : state) {
    dov::CDovFix msg;
    benchmark::DoNotOptimize(msg.Parse(text, raw));
  }
  SetRate(state);
}

void BM_ParseOrder(benchmark::State& state) {
  bool raw = state.range(0) != 0;
  std::string text = raw ? RawOf(kOrderElement) : kOrderElement;
  for (auto _ : state) {
    dov::CDovFix msg;
    benchmark::DoNotOptimize(msg.Parse(text, raw));
  }
  SetRate(state);
}

// The report kind with its OrdType and price normalisation.
void BM_ParseReportKind(benchmark::State& state) {
  for (auto _ : state) {
    dov::CReportFIX msg;
    benchmark::DoNotOptimize(msg.Parse(kReportElement, false));
  }
  SetRate(state);
}

void BM_FormatReport(benchmark::State& state) {
  bool raw = state.range(0) != 0;
  dov::CDovFix msg;
  msg.Parse(kReportElement, false);
  std::string out;
  for (auto _ : state)
    benchmark::DoNotOptimize(msg.Format(out, raw));
  SetRate(state);
}

void BM_FormatOrder(benchmark::State& state) {
  bool raw = state.range(0) != 0;
  dov::CZovevFIX msg;
  msg.ParseOrder(kOrderElement, false);
  std::string out;
  for (auto _ : state)
    benchmark::DoNotOptimize(msg.Format(out, raw));
  SetRate(state);
}

// Building a new order from its record and writing it, as the senders do.
void BM_LoadAndFormatOrder(benchmark::State& state) {
  dov::ZovevOrder record;
  record.destination = "NYSE";
  record.branch = "ABC";
  record.sequence = 1235;
  record.date = 260105;
  record.time = 143005;
  record.side = "BUY";
  record.quantity = 100;
  record.symbol = "IBM";
  record.priceType.limit = 25.5;
  record.tif = "DAY";
  record.capacity = 'A';
  record.account = "ACC1";
  record.customerExtra = "T-ALLOC TA-TRADER1";
  std::string out;
  for (auto _ : state) {
    dov::CZovevFIX msg;
    msg.LoadFromZovevOrder(record);
    benchmark::DoNotOptimize(msg.Format(out, false));
  }
  SetRate(state);
}

}  // namespace

BENCHMARK(BM_ParseReport)->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_ParseOrder)->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_ParseReportKind);
BENCHMARK(BM_FormatReport)->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_FormatOrder)->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_LoadAndFormatOrder);
