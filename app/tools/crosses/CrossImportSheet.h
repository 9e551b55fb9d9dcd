#pragma once
// The workbook "Create New Excel Sheet" prepares for a cross import: the
// column titles on the first sheet, the choice lists on the second, and
// drop-downs over the first sheet's columns that take their values from
// those lists.
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/workbook/WorkbookWriter.h"

namespace qel {

// The names of the routes a cross may take, sorted: a route whose name does
// not begin with "Ping-" or "Spray-" and whose destination ends with one of
// the cross route codes. routes: (name, destination) pairs.
std::vector<std::string> CrossSheetRouteNames(const std::vector<std::pair<std::string, std::string>> &routes);

// The two sheets of the new workbook.
std::vector<WorkbookSheetSpec> CrossImportWorkbook(bool qvr, const std::vector<std::string> &routeNames);

} // namespace qel
