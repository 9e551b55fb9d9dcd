// Bytes pasted as cross import rows: read as UTF-8 (or Latin-1), split into
// lines and each line into a row, then checked, without harm. The text
// comes out as valid UTF-8, a line is either within the limit or marked,
// and every row the checks accept is a whole cross: a quantity, both sides,
// a symbol of the allowed length, both customers and a destination.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/crosses/CrossImportRows.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace cross_import_rows_fuzz {
namespace {

// A station that knows every customer and routes "CB" and "DEFAULT" to a
// cross route.
class FuzzCrossFacts : public qel::CrossImportFacts {
public:
  std::string DefaultCustomer() override { return "DEF1"; }
  std::string GetBranch() override { return "BR1"; }
  bool IsAccountStopped(const std::string &account) override { return account == "STOP"; }
  std::optional<std::string> FindOrAddCustomerAccount(const std::string &account) override { return account; }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    return route == "CB" || route == "DEFAULT" ? "XCBSX" : route;
  }
  void FindOrAddSecurity(const std::string &) override {}
};

size_t Characters(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  if (size == 0)
    return 0;
  // The first byte chooses the QVR branch's columns.
  const bool qvr = (data[0] & 1) != 0;
  const std::string_view raw(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::string text = qel::CrossClipboardTextToUtf8(raw);
  if (qel::CrossClipboardTextToUtf8(text) != text)
    __builtin_trap(); // what came out is UTF-8 already

  FuzzCrossFacts facts;
  qel::CrossImportErrors errors;
  std::vector<qel::CrossImportRow> accepted;
  long checked = 0;
  for (const qel::CrossClipboardLine &line : qel::SplitCrossClipboardText(text)) {
    if (line.text.find('\n') != std::string::npos)
      __builtin_trap();
    if (line.tooLong != (Characters(line.text) > qel::kCrossImportLineLimit))
      __builtin_trap();
    if (line.tooLong)
      continue;
    const qel::CrossImportRawRow read = qel::ReadCrossClipboardLine(line.text, qvr);
    if (read.rawText.empty())
      continue;
    ++checked;
    qel::ValidateCrossImportRow(read.row, read.error, qvr, facts, errors, accepted);
  }
  if (errors.Count() + static_cast<long>(accepted.size()) != checked)
    __builtin_trap();
  // Some faults (a sell customer of the wrong form, an unknown record)
  // refuse a row without a message of their own; a message always has its row.
  if (!errors.Text().empty() && errors.Count() == 0)
    __builtin_trap();
  for (const qel::CrossImportRow &row : accepted) {
    if (row.quantity < 1 || row.symbol.empty() || row.symbol.size() > 19 || row.buySide != "BUY CROSS" ||
        row.sellSide.empty() || row.buyCustomer.empty() || row.sellCustomer.empty() ||
        !qel::IsCrossRouteDestination(row.route) || row.price.empty() || row.buyBranch.size() > 4 ||
        row.sellBranch.size() > 4)
      __builtin_trap();
    for (int column = 0; column < qel::CrossImportColumnCount(qvr); ++column)
      (void)row.ColumnText(column);
  }
  (void)qel::CrossImportResultText(errors);
  return 0;
}

} // namespace cross_import_rows_fuzz

QEL_FUZZ_ENTRY(cross_import_rows_fuzz)
