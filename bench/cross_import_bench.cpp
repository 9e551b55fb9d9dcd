// A 1,000-row cross import from an .xlsx workbook: the file read, each row's
// cells read and every row through the checks, as the import window does
// before it lists them. The run fails unless every row is accepted.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/foundation/workbook/WorkbookReader.h"
#include "app/foundation/workbook/WorkbookWriter.h"
#include "app/tools/crosses/CrossImportRows.h"

namespace {

// Writes a workbook of generated crosses once, then times reading it back and validating its rows.
// In each run WorkbookReader loads the sheet, ReadCrossSheetRow turns a sheet row into a raw
// cross, and ValidateCrossImportRow checks it against the facts and collects the rows and errors.
// The workbook is a real file in the working directory, removed after the loop.
constexpr int kCrossRows = 1000;

// Every customer known, every route a cross route.
class BenchCrossFacts : public qel::CrossImportFacts {
public:
  std::string DefaultCustomer() override { return "DEF1"; }
  std::string GetBranch() override { return "BR1"; }
  bool IsAccountStopped(const std::string &) override { return false; }
  std::optional<std::string> FindOrAddCustomerAccount(const std::string &account) override { return account; }
  // The prefix makes the destination differ from the route and never empty: CBSX becomes XCBSX.
  std::string ResolveDestination(const std::string &route, const std::string &) override { return "X" + route; }
  void FindOrAddSecurity(const std::string &) override {}
};

// A workbook of titles and 1,000 crosses of four instructions, types and
// routes.
std::string WriteCrossWorkbook() {
  const char *const instructions[] = {"Cross", "Short", "Short Exempt", "cross"};
  const char *const routes[][2] = {
      {"CBSX", "Inside NBBO"}, {"CBSX", "Sweep"}, {"MRDX", "Average Price Trade"}, {"MLMEX", "VWAP Exception"}};
  qel::WorkbookSheetSpec sheet{.name = "Sheet1"};
  sheet.rows.push_back({"Instr", "Qty", "Symbol", "Price", "BuyCust", "SellCust", "Route", "Type", "BuyBranch",
                        "SellBranch", "Settlement", "OurCap.", "ContraCap."});
  for (int i = 0; i < kCrossRows; ++i) {
    const auto &route = routes[i % 4];
    // Cells must follow the order of the titles above. Row i = 5 is Short, 105, SYM5, 15.25, BUY5,
    // SELL5, CBSX, Sweep, an empty buy branch, BR5, no settlement, A, P. Instruction and route
    // share the index i % 4, so the same pairs always occur together.
    sheet.rows.push_back({instructions[i % 4], std::to_string(100 + i), "SYM" + std::to_string(i % 97),
                          std::to_string(10 + i % 50) + ".25", "BUY" + std::to_string(i % 31),
                          "SELL" + std::to_string(i % 29), route[0], route[1], "", "BR" + std::to_string(i % 9),
                          i % 3 == 0 ? "CASH" : "", "A", "P"});
  }
  const std::string path = "cross_import_bench.xlsx";
  std::string error;
  if (!qel::WriteWorkbook(path, {sheet}, error))
    return {};
  return path;
}

void BM_ImportThousandCrossRowsFromXlsx(benchmark::State &state) {
  const std::string path = WriteCrossWorkbook();
  if (path.empty()) {
    state.SkipWithError("the workbook could not be written");
    return;
  }
  const qel::WorkbookReader reader;
  BenchCrossFacts facts;
  size_t accepted = 0;
  for (auto _ : state) {
    qel::WorkbookSheet sheet;
    std::string error;
    if (!reader.ReadFile(path, sheet, error)) {
      state.SkipWithError(error.c_str());
      // Leaves the loop instead of returning, so the workbook is still removed below.
      break;
    }
    // Errors and rows start empty in every run; carried over, they would break the exact count
    // checked below.
    qel::CrossImportErrors errors;
    std::vector<qel::CrossImportRow> rows;
    // Starts at 1 because row 0 holds the titles.
    for (int32_t r = 1; r < sheet.RowCount(); ++r) {
      const qel::CrossImportRawRow read = qel::ReadCrossSheetRow(sheet.Row(r), false);
      // A row with no raw text is passed over, counting neither as accepted nor as an error.
      if (!read.rawText.empty())
        qel::ValidateCrossImportRow(read.row, read.error, false, facts, errors, rows);
    }
    accepted = rows.size();
    if (accepted != kCrossRows || errors.Count() != 0) {
      state.SkipWithError(("rows accepted: " + std::to_string(accepted) + "; " + errors.Text()).c_str());
      break;
    }
    benchmark::DoNotOptimize(rows.data());
  }
  std::remove(path.c_str());
  state.counters["rows"] = static_cast<double>(accepted);
}
BENCHMARK(BM_ImportThousandCrossRowsFromXlsx)->Unit(benchmark::kMillisecond);

} // namespace
