#pragma once
// The station's one spreadsheet writer: .xlsx workbooks of text cells with
// drop-down lists, written without a spreadsheet program. What it writes,
// WorkbookReader reads back.
#include <string>
#include <vector>

#include "app/foundation/workbook/WorkbookReader.h"

namespace qel {

// The cells of a range may only hold a value of the list the formula names
// ("=Lists!$A$2:$A$4"), picked from a drop-down.
struct WorkbookListValidation {
  CellRange range{};
  std::string listFormula{};
};

struct WorkbookSheetSpec {
  std::string name{};
  // Rows of text cells from A1; an empty text leaves its cell blank.
  std::vector<std::vector<std::string>> rows{};
  std::vector<WorkbookListValidation> validations{};
};

// Writes the sheets, in order, as a new workbook at the path (replacing a
// file there). False with the error text when it cannot be written; a
// workbook that fails part way leaves no file behind.
bool WriteWorkbook(const std::string &path, const std::vector<WorkbookSheetSpec> &sheets, std::string &error);

} // namespace qel
