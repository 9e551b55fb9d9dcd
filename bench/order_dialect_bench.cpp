// The station parses every router message of the day at start-up and writes
// every order it sends: parse and format of the order dialect, in messages
// per second on one core. The messages carry today's New York date in
// SendingTime and TransactTime, as the router's do, so the time packing runs,
// and a ClOrdID in both forms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"

namespace {

using Fields = std::vector<std::pair<int, std::string>>;

// "YYYYMMDD-" of today in New York, as the router stamps its messages.
std::string Today() { return dov::CDovFix::StartDatePrefix(); }

// An execution report of 21 fields (ClOrdID included), as the router sends it.
Fields ReportFields(int n = 0) {
  const std::string today = Today();
  const std::string seq = std::to_string(1234 + n);
  return {{dov::tag::kClOrdID, "a15-ABC-" + seq},
          {dov::tag::kMsgType, "8"},
          {dov::tag::kExecType, "1"},
          {dov::tag::kOrdStatus, "1"},
          {dov::tag::kExecID, "EX" + today.substr(0, 8) + "-" + std::to_string(123 + n)},
          {dov::tag::kSenderCompID, "ROUTER01"},
          {dov::tag::kTargetCompID, "STATION1"},
          {dov::tag::kSendingTime, today + "14:30:05.123"},
          {dov::tag::kTransactTime, today + "14:30:05"},
          {dov::tag::kSide, n % 2 ? "2" : "1"},
          {dov::tag::kOrderQty, std::to_string(1000 + 100 * (n % 7))},
          {dov::tag::kSymbol, n % 3 == 0   ? "IBM"
                              : n % 3 == 1 ? "MSFT"
                                           : "T"},
          {dov::tag::kOrdType, "2"},
          {dov::tag::kPrice, "25.500000"},
          {dov::tag::kLastShares, "300"},
          {dov::tag::kLastPx, "25.490000"},
          {dov::tag::kLeavesQty, "700"},
          {dov::tag::kTimeInForce, "0"},
          {dov::tag::kDeliverToCompID, "NYSE"},
          {dov::tag::kStatusBits, "0"},
          {dov::tag::kText, "Partial fill at the bid"}};
}

// A new order of 16 fields with its customer-extra items.
Fields OrderFields(int n = 0) {
  const std::string seq = std::to_string(1235 + n);
  return {{dov::tag::kClOrdID, "a15-ABC-" + seq},
          {dov::tag::kDeliverToCompID, "NYSE"},
          {dov::tag::kBranch, "ABC"},
          {dov::tag::kSequence, seq},
          {dov::tag::kTransactTime, Today() + "14:30:05"},
          {dov::tag::kSide, "1"},
          {dov::tag::kOrderQty, std::to_string(100 * (1 + n % 9))},
          {dov::tag::kSymbol, n % 2 ? "IBM" : "GE"},
          {dov::tag::kOrdType, "2"},
          {dov::tag::kPrice, "25.500000"},
          {dov::tag::kTimeInForce, "0"},
          {dov::tag::kRule80A, "A"},
          {dov::tag::kAccount, "ACC1"},
          {dov::tag::kAllocAccount, "ALLOC"},
          {dov::tag::kSenderSubID, "TRADER1"},
          {dov::tag::kMsgType, "D"},
          {dov::tag::kCustomerExtra, "T-ALLOC TA-TRADER1"}};
}

// An admin: a cancel confirmation (UR OUT).
Fields AdminFields(int n = 0) {
  const std::string today = Today();
  return {{dov::tag::kClOrdID, "a15-ABD-" + std::to_string(77 + n)},
          {dov::tag::kMsgType, "8"},
          {dov::tag::kExecType, "4"},
          {dov::tag::kOrdStatus, "4"},
          {dov::tag::kSenderCompID, "ROUTER01"},
          {dov::tag::kTargetCompID, "STATION1"},
          {dov::tag::kSendingTime, today + "15:01:00.250"},
          {dov::tag::kTransactTime, today + "15:01:00"},
          {dov::tag::kOrigClOrdID, "a15-ABD-" + std::to_string(76 + n)},
          {dov::tag::kSymbol, "GE"},
          {dov::tag::kSide, "2"},
          {dov::tag::kOrderQty, "500"},
          {dov::tag::kStatusBits, "1024"},
          {dov::tag::kOutQty, "500"}};
}

std::string Element(const Fields &fields) {
  std::string text = "<DOVFIX";
  for (const auto &[tag, value] : fields)
    text += " " + std::to_string(tag) + "=\"" + value + "\"";
  return text + "/>";
}

std::string Raw(const Fields &fields) {
  std::string text;
  for (const auto &[tag, value] : fields)
    text += std::to_string(tag) + "=" + value + "\x01";
  return text;
}

// Tag 11 and 11000 are kept apart from the counted fields.
int StoredCount(const Fields &fields) {
  int n = 0;
  for (const auto &field : fields)
    n += field.first != dov::tag::kClOrdID && field.first != dov::tag::kCustomerExtra;
  return n;
}

void SetRate(benchmark::State &state) {
  state.counters["msgs/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A fresh message per router message, as the document does; the report in
// the element form (raw 0) and the raw form (raw 1) is the same message.
template <Fields (*Make)(int)> void BM_Parse(benchmark::State &state) {
  const bool raw = state.range(0) != 0;
  const Fields fields = Make(0);
  const std::string text = raw ? Raw(fields) : Element(fields);
  const int expected = StoredCount(fields);
  for (auto _ : state) {
    dov::CDovFix msg;
    const int count = msg.Parse(text, raw);
    if (count != expected) {
      state.SkipWithError("Parse did not read every field");
      break;
    }
    benchmark::DoNotOptimize(count);
  }
  SetRate(state);
}

// A day's mix: reports, orders and admins of different symbols, sizes and
// identifiers one after the other, so that neither the interned texts nor
// the branch predictor see one message forever.
void BM_ParseMixed(benchmark::State &state) {
  const bool raw = state.range(0) != 0;
  std::vector<std::pair<std::string, int>> texts;
  for (int n = 0; n < 64; ++n) {
    Fields fields = n % 4 == 3 ? AdminFields(n) : n % 4 == 2 ? OrderFields(n) : ReportFields(n);
    texts.emplace_back(raw ? Raw(fields) : Element(fields), StoredCount(fields));
  }
  size_t i = 0;
  for (auto _ : state) {
    const auto &[text, expected] = texts[i++ & 63];
    dov::CDovFix msg;
    const int count = msg.Parse(text, raw);
    if (count != expected) {
      state.SkipWithError("Parse did not read every field");
      break;
    }
    benchmark::DoNotOptimize(count);
  }
  SetRate(state);
}

// The report kind with its OrdType and price normalisation.
void BM_ParseReportKind(benchmark::State &state) {
  const Fields fields = ReportFields(0);
  const std::string text = Element(fields);
  for (auto _ : state) {
    dov::CReportFIX msg;
    const int count = msg.Parse(text, false);
    if (count != StoredCount(fields)) {
      state.SkipWithError("Parse did not read every field");
      break;
    }
    benchmark::DoNotOptimize(count);
  }
  SetRate(state);
}

template <Fields (*Make)(int)> void BM_Format(benchmark::State &state) {
  const bool raw = state.range(0) != 0;
  dov::CDovFix msg;
  if (msg.Parse(Element(Make(0)), false) <= 0) {
    state.SkipWithError("the message does not parse");
    return;
  }
  std::string out;
  for (auto _ : state) {
    const int length = msg.Format(out, raw);
    if (length <= 0) {
      state.SkipWithError("Format refused the message");
      break;
    }
    benchmark::DoNotOptimize(length);
  }
  SetRate(state);
}

// Building a new order from its record and writing it, as the senders do.
void BM_LoadAndFormatOrder(benchmark::State &state) {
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
    if (msg.Format(out, false) <= 0) {
      state.SkipWithError("Format refused the order");
      break;
    }
  }
  SetRate(state);
}

} // namespace

BENCHMARK(BM_Parse<ReportFields>)->Name("BM_ParseReport")->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_Parse<OrderFields>)->Name("BM_ParseOrder")->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_ParseMixed)->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_ParseReportKind);
BENCHMARK(BM_Format<ReportFields>)->Name("BM_FormatReport")->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_Format<OrderFields>)->Name("BM_FormatOrder")->ArgName("raw")->Arg(0)->Arg(1);
BENCHMARK(BM_LoadAndFormatOrder);
