// An import of 10,000 clipboard rows: the pasted text split into rows and
// every row through the import's checks, as the order import window does
// before it lists them. Stock, option and currency-booking rows of several
// customers and routes; the run fails unless every row is accepted and the
// options and bookings came out completed.
#include <cstdio>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/trading/fx/OrderImportRows.h"

namespace {

constexpr int kImportRows = 10000;

// Every customer known, every route resolving.
class BenchImportPorts : public qel::ImportRowPorts {
public:
  std::string DefaultCustomer() override { return "DEF1"; }
  std::string DefaultOptionCustomer() override { return "OPT1"; }
  std::optional<qel::ImportCustomer> FindCustomer(const std::string &customer) override {
    return qel::ImportCustomer{customer, false};
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override {
    return route == "DEFAULT" ? "NSDQ" : route;
  }
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR" || currency == "GBP"; }
  bool MayTradeOptions() override { return true; }
  char GetOpenCloseIndicator(const std::string &, const std::string &, int32_t, const std::string &) override {
    return 'O';
  }
};

// Nine stock rows in ten, every twentieth an option, every twentieth (offset)
// a currency booking.
std::string ImportClipboardText() {
  const char *const instructions[] = {"B", "S", "T", "C", "M", "P", "BUY", "SL"};
  const char *const routes[] = {"DEFAULT", "NSDQ", "ARCA", "MAN"};
  std::string text;
  for (int i = 0; i < kImportRows; ++i) {
    char line[200];
    if (i % 20 == 7)
      std::snprintf(line, sizeof line, "B;%d;IBM CALL 19JAN%02d %d OPEN;1.%02d;ACCT%d;DEFAULT;;GTC\n", 1 + i % 50,
                    20 + i % 9, 100 + 5 * (i % 20), i % 100, i % 37);
    else if (i % 20 == 13)
      std::snprintf(line, sizeof line, "S;%d;%s;1.%04d;CONTRA%d;FXECHO;SD-20260105\n", 100000 + i,
                    i % 2 ? "EUR" : "JPY", 1000 + i % 9000, i % 11);
    else
      std::snprintf(line, sizeof line, "%s;%d;SYM%d;%d.%02d;ACCT%d;%s;;DAY;BR%d\n", instructions[i % 8], 100 + i,
                    i % 997, 10 + i % 90, i % 100, i % 37, routes[i % 4], i % 9);
    text += line;
  }
  return text;
}

void BM_ImportTenThousandClipboardRows(benchmark::State &state) {
  const std::string text = ImportClipboardText();
  BenchImportPorts ports;
  size_t accepted = 0;
  for (auto _ : state) {
    const qel::ImportChecked checked = qel::CheckImportReading(qel::ReadImportClipboard(text, false), ports, false);
    accepted = checked.good.size();
    if (accepted != kImportRows || checked.errors != 0) {
      state.SkipWithError(
          ("rows accepted: " + std::to_string(accepted) + "; " + checked.errorText.substr(0, 400)).c_str());
      break;
    }
    const qel::ImportOrderRow &option = checked.good[7];
    const qel::ImportOrderRow &booking = checked.good[13];
    if (option.orderSymbol != "IBM" || option.type != 'C' || option.openClose != 'O' ||
        booking.lookupSymbol != "EUR/USD CURRENCY" || booking.customerExtra.find("CN-FX_DEALER") == std::string::npos) {
      state.SkipWithError("an option or a booking row was not completed");
      break;
    }
    benchmark::DoNotOptimize(checked);
  }
  state.counters["rows"] = static_cast<double>(accepted);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kImportRows);
}
BENCHMARK(BM_ImportTenThousandClipboardRows)->Unit(benchmark::kMillisecond);

} // namespace
