// Pasted order-import text read and checked without harm: every line is at
// most one row, a row longer than the import's line limit is bad, every row
// that passes its check has an instruction, a positive quantity, a symbol, a
// price, a customer and a route, and the row's texts keep their bounds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/fx/OrderImportRows.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace order_import_rows_fuzz {

// The station's answers: every customer has a record, routes resolve to
// themselves except "NOWHERE".
class FuzzImportPorts : public qel::ImportRowPorts {
public:
  std::string DefaultCustomer() override { return "DEF1"; }
  std::string DefaultOptionCustomer() override { return "OPT1"; }
  std::optional<qel::ImportCustomer> FindCustomer(const std::string &customer) override {
    return qel::ImportCustomer{customer, customer.size() % 2 == 0};
  }
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override {
    return route == "NOWHERE" ? std::string() : route;
  }
  bool IsUsdQuoted(const std::string &currency) override { return currency == "EUR"; }
  bool MayTradeOptions() override { return true; }
  char GetOpenCloseIndicator(const std::string &, const std::string &, int32_t, const std::string &) override {
    return 'O';
  }
};

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);
  const bool qvr = size > 0 && (data[0] & 1) != 0;
  const qel::ImportReading reading = qel::ReadImportClipboard(text, qvr);
  size_t lines = 1;
  for (const char c : text)
    lines += c == '\n' ? 1 : 0;
  if (reading.rows.size() > lines || reading.rows.size() > static_cast<size_t>(qel::kImportMaxRows))
    __builtin_trap();
  FuzzImportPorts ports;
  const qel::ImportChecked checked = qel::CheckImportReading(reading, ports, qvr);
  if (checked.good.size() + static_cast<size_t>(checked.errors) != reading.rows.size() + reading.refusedLines.size())
    __builtin_trap();
  for (const qel::ImportOrderRow &row : checked.good) {
    if (row.instruction.empty() || row.quantity < 1 || row.symbol.empty() || row.priceText.empty() ||
        row.customer.empty() || row.route.empty() || row.bad)
      __builtin_trap();
    if (row.text.size() > qel::kImportMaxLine + 1)
      __builtin_trap();
    if (row.route == "FXECHO" && row.customerExtra.find("CN-FX_DEALER") == std::string::npos)
      __builtin_trap();
    const std::string marked = qel::ImportCustomerExtraWithMarker(row.customerExtra, true);
    if (marked.size() > 95 || marked.find("Z-M") == std::string::npos)
      __builtin_trap();
  }
  return 0;
}

} // namespace order_import_rows_fuzz

QEL_FUZZ_ENTRY(order_import_rows_fuzz)
