/*
 * Builds the workbook for a new cross import as plain sheet descriptions; writing them to disk is
 * left to the caller. Route names are first filtered and sorted, then passed in to fill one of the
 * choice lists. Each list is a column of the second sheet, and a drop-down on the first sheet
 * points to it by a fixed cell range, so a list and its range must change together.
 */
#include "app/tools/crosses/CrossImportSheet.h"

#include <algorithm>

#include <fmt/printf.h>

#include "app/tools/crosses/CrossImportRows.h"

namespace qel {

namespace {

constexpr const char *kEntrySheet = "Sheet1";
constexpr const char *kListSheet = "Sheet2";
// The drop-downs reach this far down the first sheet.
constexpr int32_t kLastListedRow = 999;

bool SheetStartsWith(const std::string &text, const char *start) { return text.rfind(start, 0) == 0; }

// Grows the sheet as needed and never shrinks it, so columns of different lengths can be added in
// turn. Cells skipped on the way stay empty strings.
void PutSheetColumn(WorkbookSheetSpec &sheet, size_t column, const std::vector<std::string> &cells) {
  for (size_t row = 0; row < cells.size(); ++row) {
    if (sheet.rows.size() <= row)
      sheet.rows.resize(row + 1);
    if (sheet.rows[row].size() <= column)
      sheet.rows[row].resize(column + 1);
    sheet.rows[row][column] = cells[row];
  }
}

// Starts at row 1 because row 0 holds the titles; both columns are included.
WorkbookListValidation SheetListOver(int32_t firstColumn, int32_t lastColumn, const std::string &formula) {
  return {.range =
              CellRange{.firstRow = 1, .firstColumn = firstColumn, .lastRow = kLastListedRow, .lastColumn = lastColumn},
          .listFormula = formula};
}

} // namespace

std::vector<std::string> CrossSheetRouteNames(const std::vector<std::pair<std::string, std::string>> &routes) {
  std::vector<std::string> names;
  for (const auto &route : routes) {
    const std::string &name = route.first;
    const std::string &destination = route.second;
    if (SheetStartsWith(name, "Ping-") || SheetStartsWith(name, "Spray-"))
      continue;
    // Matched as endings, case-sensitively: a destination XCBSX passes through CBSX.
    static const char *const kCodes[] = {"CBSX", "RUZA", "TEST1", "MLMEX", "MRDX", "MRDLX", "MXMORDL", "AUTOEX"};
    const bool crossRoute = std::any_of(std::begin(kCodes), std::end(kCodes), [&](const char *code) {
      const std::string end(code);
      // The length test must come first: for a shorter destination the unsigned subtraction would
      // wrap and compare would throw.
      return destination.size() >= end.size() &&
             destination.compare(destination.size() - end.size(), end.size(), end) == 0;
    });
    if (crossRoute)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<WorkbookSheetSpec> CrossImportWorkbook(bool qvr, const std::vector<std::string> &routeNames) {
  WorkbookSheetSpec entry{.name = kEntrySheet};
  entry.rows.emplace_back();
  const std::vector<CrossImportColumnInfo> &columns = CrossImportColumnTable();
  // Takes the leading columns of the shared table, so the titles keep the order that the kCrossCol
  // positions below rely on.
  for (int i = 0; i < CrossImportColumnCount(qvr); ++i)
    entry.rows[0].push_back(columns[static_cast<size_t>(i)].title);

  WorkbookSheetSpec lists{.name = kListSheet};
  PutSheetColumn(lists, 0, {"Instr", "CROSS", "SHORT", "SHORT EXEMPT"});
  // The heading counts in the size, so the size is also the last sheet row: three routes give 4
  // and the range B2 to B4.
  std::vector<std::string> routes = {"Routes"};
  routes.insert(routes.end(), routeNames.begin(), routeNames.end());
  PutSheetColumn(lists, 1, routes);
  // The blank second cell lets the user choose no type. Eight choices under the heading fill rows
  // 2 to 9, the range used below.
  PutSheetColumn(lists, 2,
                 {"Types", "", "Average Price Trade", "Inside NBBO", "Midpoint", "Qualified", "Sweep", "VWAP Exception",
                  "TWAP Exception"});
  PutSheetColumn(lists, 3, {"Settlements", "", "CASH", "NEXT DAY", "T PLUS 2"});
  PutSheetColumn(lists, 4, {"Capacity", "", "A", "P"});
  if (qvr)
    PutSheetColumn(lists, 5, {"InfoSource", "Chat", "Email", "Phone", "Discretionary"});

  entry.validations.push_back(SheetListOver(kCrossColInstr, kCrossColInstr, fmt::sprintf("=%s!$A$2:$A$4", kListSheet)));
  // Without a cross route the list would be empty: the column stays free.
  if (!routeNames.empty())
    entry.validations.push_back(SheetListOver(
        kCrossColRoute, kCrossColRoute, fmt::sprintf("=%s!$B$2:$B$%d", kListSheet, static_cast<int>(routes.size()))));
  entry.validations.push_back(SheetListOver(kCrossColType, kCrossColType, fmt::sprintf("=%s!$C$2:$C$9", kListSheet)));
  entry.validations.push_back(
      SheetListOver(kCrossColSettlement, kCrossColSettlement, fmt::sprintf("=%s!$D$2:$D$5", kListSheet)));
  // One drop-down spans from our capacity to the contra capacity, as both take the same values.
  entry.validations.push_back(
      SheetListOver(kCrossColOurCap, kCrossColContraCap, fmt::sprintf("=%s!$E$2:$E$4", kListSheet)));
  // Column F is filled only under the same flag, so these ranges never point to an empty list.
  if (qvr) {
    entry.validations.push_back(
        SheetListOver(kCrossColInfoSourceBuy, kCrossColInfoSourceBuy, fmt::sprintf("=%s!$F$2:$F$5", kListSheet)));
    entry.validations.push_back(
        SheetListOver(kCrossColInfoSourceSell, kCrossColInfoSourceSell, fmt::sprintf("=%s!$F$2:$F$5", kListSheet)));
  }
  return {std::move(entry), std::move(lists)};
}

} // namespace qel
