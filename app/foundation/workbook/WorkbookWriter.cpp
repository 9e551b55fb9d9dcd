#include "app/foundation/workbook/WorkbookWriter.h"
#include "platform/core/UserFile.h"

#include <cstdio>

#include <xlsxwriter.h>

namespace qel {

namespace {

// libxlsxwriter's row and column types are narrower than the reader's: a
// range past a sheet's edge is refused rather than wrapped.
bool FitsSheet(const CellRange &range) {
  return range.firstRow >= 0 && range.firstColumn >= 0 && range.lastRow >= range.firstRow &&
         range.lastColumn >= range.firstColumn && range.lastRow < LXW_ROW_MAX && range.lastColumn < LXW_COL_MAX;
}

bool WriteSheet(lxw_workbook *book, const WorkbookSheetSpec &spec, std::string &error) {
  lxw_worksheet *sheet = workbook_add_worksheet(book, spec.name.empty() ? nullptr : spec.name.c_str());
  if (!sheet) {
    error = "the sheet name \"" + spec.name + "\" cannot be used";
    return false;
  }
  for (size_t r = 0; r < spec.rows.size(); ++r) {
    const std::vector<std::string> &row = spec.rows[r];
    for (size_t c = 0; c < row.size(); ++c) {
      if (row[c].empty())
        continue;
      if (r >= LXW_ROW_MAX || c >= LXW_COL_MAX) {
        error = "a cell lies past the sheet's edge";
        return false;
      }
      const lxw_error written =
          worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), row[c].c_str(), nullptr);
      if (written != LXW_NO_ERROR) {
        error = lxw_strerror(written);
        return false;
      }
    }
  }
  for (const WorkbookListValidation &list : spec.validations) {
    if (!FitsSheet(list.range)) {
      error = "a list's range lies past the sheet's edge";
      return false;
    }
    lxw_data_validation validation{};
    validation.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
    // The library keeps its own copy of the formula.
    std::string formula = list.listFormula;
    validation.value_formula = formula.data();
    const lxw_error added = worksheet_data_validation_range(
        sheet, static_cast<lxw_row_t>(list.range.firstRow), static_cast<lxw_col_t>(list.range.firstColumn),
        static_cast<lxw_row_t>(list.range.lastRow), static_cast<lxw_col_t>(list.range.lastColumn), &validation);
    if (added != LXW_NO_ERROR) {
      error = lxw_strerror(added);
      return false;
    }
  }
  return true;
}

} // namespace

bool WriteWorkbook(const std::string &path, const std::vector<WorkbookSheetSpec> &sheets, std::string &error) {
  error.clear();
  if (path.empty() || sheets.empty()) {
    error = path.empty() ? "no file name" : "no sheets";
    return false;
  }
  // The writing library opens the name itself: the name is tried first
  // through the user-file opener, so a FIFO or a device there is refused
  // rather than waited on.
  {
    int failed = 0;
    std::string refusal;
    if (!plat::OpenUserFile(path, plat::UserFileMode::kReplace, failed, refusal).Valid()) {
      error = refusal;
      return false;
    }
  }
  lxw_workbook *book = workbook_new(path.c_str());
  if (!book) {
    error = "the workbook cannot be made";
    return false;
  }
  bool good = true;
  for (const WorkbookSheetSpec &spec : sheets)
    if (!(good = WriteSheet(book, spec, error)))
      break;
  // Closing writes the file; it also frees the workbook after a failure.
  const lxw_error closed = workbook_close(book);
  if (good && closed != LXW_NO_ERROR) {
    error = lxw_strerror(closed);
    good = false;
  }
  if (!good)
    std::remove(path.c_str());
  return good;
}

} // namespace qel
